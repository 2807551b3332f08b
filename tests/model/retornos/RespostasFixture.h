/*
 * Seeds the reference copy with a small set of parent rows and gives tests short inserters for
 * orders, order items, responses and response items that hang on those rows. SetUp runs before
 * each test, so a test body starts with the parents in place but no order or response added by
 * this fixture. The inserters write straight to the tables through banco(), bypassing the model
 * classes, so expectations do not depend on the code being tested. Results come back through
 * linhas, which turns a packet into plain rows.
 */
#pragma once

#include "model/common/ModelTestFixture.h"

#include <QDate>
#include <QDateTime>

#include <map>

namespace respostas {

// Orders, responses and their items on a reference copy: customer 1 and
// branch 1, purchase modes 1 ("Boleto") and -2 ("Digitada"), billing type 1,
// response types 1 and 2, products 10 and 11 of laboratory 1.
class Fixture : public modeltest::ModelTest
{
protected:
    // The base SetUp has to run first: it configures and opens the shared connection that banco()
    // hands out. The rows then go in parents first, because the products name category 1 and
    // laboratory 1.
    void SetUp() override
    {
        modeltest::ModelTest::SetUp();
        db::Database b = banco();
        testsupport::insert(b, QStringLiteral("CATEGORIA"), {{"CODCATEGORIA", 1}});
        testsupport::insert(b, QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 1}, {"DESCRICAO", "Lab Um"}});
        testsupport::insert(b, QStringLiteral("PRODUTO"),
                            {{"CODPRODUTO", 10}, {"DESCRICAO", "Aspirina"}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1}});
        testsupport::insert(b, QStringLiteral("PRODUTO"),
                            {{"CODPRODUTO", 11}, {"DESCRICAO", "Buscopan"}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1}});
        testsupport::insert(b, QStringLiteral("CLIENTE"), {{"CODCLIENTE", 1}, {"NOME", "Farmacia Sol"}});
        // A second customer, so that a test can check that a filter on customer 1 leaves other
        // rows out.
        testsupport::insert(b, QStringLiteral("CLIENTE"), {{"CODCLIENTE", 7}, {"NOME", "Farmacia Lua"}});
        testsupport::insert(b, QStringLiteral("FILIAL"), {{"CODFILIAL", 1}, {"NOME", "Filial Norte"}});
        testsupport::insert(b, QStringLiteral("FORMADECOMPRA"), {{"CODFORMADECOMPRA", 1}, {"DESCRICAO", "Boleto"}});
        testsupport::insert(b, QStringLiteral("FORMADECOMPRA"), {{"CODFORMADECOMPRA", -2}, {"DESCRICAO", "Digitada"}});
        testsupport::insert(b, QStringLiteral("TIPOFATURAMENTO"), {{"CODTIPOFATURAMENTO", 1}, {"DESCRICAO", "Normal"}});
        testsupport::insert(b, QStringLiteral("TIPORETORNO"), {{"CODTIPORETORNO", 1}, {"DESCRICAO", "Faltas"}});
        testsupport::insert(b, QStringLiteral("TIPORETORNO"), {{"CODTIPORETORNO", 2}, {"DESCRICAO", "Nota"}});
    }

    static QDate dia() { return QDate(2024, 3, 1); }

    // cod is the key that responses refer to, numero the separate order number. The defaults give
    // status 4, a null condition text, customer 1 and licence 0; branch, billing type and purchase
    // mode stay fixed at 1.
    void pedido(int cod, int numero, int status = 4, const QVariant &formaTexto = QVariant(), int cliente = 1,
                int licenca = 0)
    {
        testsupport::insert(banco(), QStringLiteral("PEDIDO"),
                            {{"CODPEDIDO", cod}, {"NUMPEDIDO", numero}, {"CODSTATUSPEDIDO", status},
                             {"CODCLIENTE", cliente}, {"CODFILIAL", 1}, {"CODTIPOFATURAMENTO", 1},
                             {"CODFORMACOMPRA", 1}, {"FORMADECOMPRA", formaTexto}, {"CODLICENCA", licenca}});
    }

    void itemPedido(int cod, int pedido, int produto, int prazo = 28)
    {
        testsupport::insert(banco(), QStringLiteral("ITEMPEDIDO"),
                            {{"CODITEMPEDIDO", cod}, {"CODPEDIDO", pedido}, {"CODPRODUTO", produto}, {"PRECO", 1},
                             {"QUANTIDADE", 1}, {"PRAZO", prazo}});
    }

    // A null nota is stored as SQL NULL, while an empty but non-null string is stored as text.
    // tipo is passed on unchecked, so a test can use 9, which has no TIPORETORNO row.
    void retorno(int cod, int pedido, int tipo, const QString &nota = QString(), int cliente = 1, int forma = 1,
                 const QDate &data = dia())
    {
        testsupport::insert(banco(), QStringLiteral("RETORNO"),
                            {{"CODRETORNO", cod}, {"CODPEDIDO", pedido}, {"CODTIPORETORNO", tipo},
                             {"NUMERONOTA", nota.isNull() ? QVariant() : QVariant(nota)}, {"CODCLIENTE", cliente},
                             {"CODFILIAL", 1}, {"CODFORMACOMPRA", forma}, {"CODTIPOFATURAMENTO", 1}, {"DATA", data}});
    }

    // The refused quantity is stored as given, not worked out from the other two. Price and
    // discount travel as text, which keeps decimals such as 2.55 exact, and a null QVariant stores
    // no discount.
    void item(int cod, int retorno, int produto, int quantidade, int atendida, const QVariant &rejeitada = 0,
              const QString &preco = QStringLiteral("10.00"), const QVariant &desconto = QStringLiteral("0"))
    {
        testsupport::insert(banco(), QStringLiteral("ITEMRETORNO"),
                            {{"CODITEMRETORNO", cod}, {"CODRETORNO", retorno}, {"CODPRODUTO", produto},
                             {"QUANTIDADE", quantidade}, {"QUANTIDADEATENDIDA", atendida},
                             {"QUANTIDADEREJEITADA", rejeitada}, {"PRECO", preco}, {"DESCONTO", desconto}});
    }

    using Linha = std::map<QString, ds::Value>;
    // The rows of a data packet (a ds::DataPacket in the variant), by column name.
    static QList<Linha> linhas(const QVariant &pacote)
    {
        ds::DataSet cds;
        cds.setData(pacote.value<ds::DataPacket>());
        QList<Linha> r;
        for (cds.first(); !cds.eof(); cds.next()) {
            const ds::Row row = cds.current();
            Linha l;
            // Keyed by name, so a repeated column name would keep only its last value.
            for (int i = 0; i < row.fieldCount(); ++i)
                l[row.fieldDef(i).name] = row.value(i);
            r << l;
        }
        return r;
    }
};

} // namespace respostas
