/*
 * Prepares what the payment term tests share, on top of the model database fixture. SetUp stores
 * the rows that terms refer to and installs a message sink that records; a test then adds terms
 * and search rows, picks the edition, builds the order with pedido() and calls controlador(). The
 * controller gets pointers to data sets that are members of the fixture, so its results are read
 * from these same sets and it must not outlive the test.
 */
#pragma once

#include "control/paymenttermcontroller/controladoraPrazos.h"
#include "foundation/config/Configuracao.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Messages.h"
#include "model/common/ModelTestFixture.h"

#include <QVariantMap>

#include <memory>
#include <vector>

namespace prazotest {

// Records messages instead of showing them, so that a test can check that none was raised.
struct Mensagens : Utils::MessageSink
{
    void show(const QString &kind, const QString &text, const QString &) override { textos << kind + u':' + text; }
    // Answers no at once, so no test waits for a user.
    bool askYesNo(const QString &, const QString &) override { return false; }
    QStringList textos;
};

// One order item: product, units, line value, days.
struct Item
{
    int produto;
    int quantidade;
    // Text with a decimal comma, such as "10,25", as dinheiro() reads it.
    const char *preco;
    int prazo = 0;
};

// The result of the parse is taken unchecked, so the text must be a valid amount.
inline core::Money dinheiro(const char *texto)
{
    return core::Money::parse(QString::fromLatin1(texto)).value();
}

// The model fixture with categories, laboratories, products 1-4, billing
// types -1..2, purchase modes -1, 5 and 6 (6 has no term list), the order
// sets in memory and the settings object held with DESCONTOPRAZOUNICO 0.
class PrazoTest : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        // Comes first because the inserts below need the database that the base class prepares.
        ModelTest::SetUp();
        Utils::setMessageSink(&mensagens);
        insere("CATEGORIA", {{"CODCATEGORIA", 1}, {"DESCRICAO", "GENERICOS"}});
        insere("CATEGORIA", {{"CODCATEGORIA", 2}, {"DESCRICAO", "ETICOS"}});
        insere("CATEGORIA", {{"CODCATEGORIA", 3}, {"DESCRICAO", "PERFUMARIA"}});
        insere("LABORATORIO", {{"CODLABORATORIO", 1}, {"DESCRICAO", "LAB UM"}});
        insere("LABORATORIO", {{"CODLABORATORIO", 2}, {"DESCRICAO", "LAB DOIS"}});
        // product -> (category, laboratory)
        const int produtos[][3] = {{1, 1, 1}, {2, 2, 2}, {3, 1, 2}, {4, 2, 1}};
        // Categories and laboratories cross on purpose: category 1 holds products 1 and 3,
        // laboratory 1 holds 1 and 4, so grouping by the wrong one changes the result.
        for (const auto &p : produtos)
            insere("PRODUTO", {{"CODPRODUTO", p[0]}, {"CODCATEGORIA", p[1]}, {"CODLABORATORIO", p[2]}});
        for (int t : {-1, 1, 2})
            insere("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", t}});
        formaDeCompra(-1, -1);
        formaDeCompra(5, 3);
        formaDeCompra(6, 4);
        // Kept as a member so that a setting changed in a test is still in force when the
        // controller is created.
        configuracao = std::make_unique<Configuracao::Ref>();
        (*configuracao)->DESCONTOPRAZOUNICO = 0;
    }

    void TearDown() override
    {
        configuracao.reset();
        // The sink is a member of this object, so the global pointer to it must be cleared before
        // the object goes away.
        Utils::setMessageSink(nullptr);
        // The flag is global and would otherwise stay on for later tests.
        Utils::flagGravaLogQuillotra = 0;
        ModelTest::TearDown();
    }

    // A purchase mode of that kind that never expires.
    void formaDeCompra(int cod, int tipo)
    {
        insere("FORMADECOMPRA", {{"CODFORMADECOMPRA", cod}, {"CODTIPOFORMADECOMPRA", tipo}, {"DATAINICIAL", QDate(1900, 1, 1)},
                                 {"DATAFINAL", QDate(1900, 1, 1)}});
    }

    void insere(const QString &tabela, const QVariantMap &valores) { testsupport::insert(banco(), tabela, valores); }

    // The edition the next controller reads from FERROLO.INI, with DIR1 as
    // the log folder.
    void edicao(const QString &nome)
    {
        // The position is also used in the list of submodels. An unknown name gives -1, and the
        // fatal check then leaves only this helper, not the test that called it.
        const int i = int(Utils::CCompanyStr().indexOf(nome));
        ASSERT_GE(i, 0);
        // The log folder has to exist before a controller writes to it.
        QDir().mkpath(programa + QStringLiteral("log"));
        testsupport::writeFile(programa + QStringLiteral("FERROLO.INI"),
                               QStringLiteral("[SORVANE]\r\nSUBMODEL=%1\r\n[%2]\r\nDIR1=%3\r\n")
                                   .arg(Utils::CSubModelStr().at(i), nome, programa + QStringLiteral("log"))
                                   .toLatin1());
        // Follows the write, so that the edition is taken from the new file.
        Utils::prepareCompanyStr();
    }

    void prazo(int cod, const QVariantMap &valores)
    {
        QVariantMap v{{"CODPRAZO", cod}};
        // Values given by the caller replace equal keys, so even CODPRAZO could be overridden.
        v.insert(valores);
        insere("PRAZO", v);
    }

    void pesquisa(int cod, int tf, int fc, int codPrazo)
    {
        insere("PESQUISAPRAZO", {{"CODPESQUISAPRAZO", cod}, {"CODTIPOFATURAMENTO", tf}, {"CODFORMADECOMPRA", fc},
                                 {"CODPRAZO", codPrazo}});
    }

    // The order row and its items.
    void pedido(int formaDeCompra, int tipoFaturamento, const std::vector<Item> &lista)
    {
        // Closing first allows several calls in one test: each call defines the fields anew and
        // starts with an empty set.
        pedidoSet.close();
        pedidoSet.setFieldDefs({{QStringLiteral("CODFORMACOMPRA"), ds::FieldType::Integer},
                                {QStringLiteral("CODTIPOFATURAMENTO"), ds::FieldType::Integer}});
        pedidoSet.open();
        pedidoSet.appendRecord({ds::Value(qint64(formaDeCompra)), ds::Value(qint64(tipoFaturamento))});
        itens.close();
        itens.setFieldDefs({{QStringLiteral("CODITEMPEDIDO"), ds::FieldType::Integer},
                            {QStringLiteral("CODPRODUTO"), ds::FieldType::Integer},
                            {QStringLiteral("QUANTIDADE"), ds::FieldType::Integer},
                            {QStringLiteral("PRECO"), ds::FieldType::Money},
                            {QStringLiteral("PRAZO"), ds::FieldType::Integer}});
        itens.open();
        // Incremented before use, so the items are numbered 101, 102 and so on.
        qint64 cod = 100;
        for (const Item &i : lista)
            itens.appendRecord({ds::Value(++cod), ds::Value(qint64(i.produto)), ds::Value(qint64(i.quantidade)),
                                ds::Value(dinheiro(i.preco)), ds::Value(qint64(i.prazo))});
        // The appends move the position, and the controller is to start at the first item.
        itens.first();
    }

    std::unique_ptr<ControladorPrazo> controlador()
    {
        return std::make_unique<ControladorPrazo>(&pedidoSet, &itens, &alocacao, nullptr);
    }

    // PRAZO of the items, in order.
    std::vector<int> prazos()
    {
        std::vector<int> v;
        // Leaves the item set positioned after its last row.
        for (itens.first(); !itens.eof(); itens.next())
            v.push_back(itens.fieldByName(QStringLiteral("PRAZO")).asInteger());
        return v;
    }

    ds::DataSet pedidoSet;
    ds::DataSet itens;
    // Has neither fields nor rows here; it is the controller that opens it.
    ds::DataSet alocacao;
    Mensagens mensagens;
    std::unique_ptr<Configuracao::Ref> configuracao;
};

} // namespace prazotest
