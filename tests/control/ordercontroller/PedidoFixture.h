/*
 * Gives the order controller tests a database with the rows an order refers to, order and item
 * sets in memory, and a sink that records messages. A test adds its own rows with the small
 * writers, fills the sets with pedido and then calls controlador, which hands them over. The
 * controller works on copies, so results are read through dm or itensCampo, and changes to pedidos
 * or itens must be made before the controller is built.
 */
#pragma once

#include "control/ordercontroller/controladorPedidos.h"
#include "control/ordercontroller/uDmControladorPedidos.h"
#include "control/ordersets/ConjuntosPedido.h"
#include "foundation/config/Configuracao.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "model/common/ModelTestFixture.h"

#include <QVariantMap>

#include <memory>
#include <vector>

namespace pedidotest {

// Collects messages as kind|caption|text so that tests can compare them, as in "AVIS|Atenção|...".
// Questions are answered with no and leave no trace in the list.
struct Mensagens : Utils::MessageSink
{
    void show(const QString &kind, const QString &text, const QString &caption) override
    {
        textos << kind + u'|' + caption + u'|' + text;
    }
    bool askYesNo(const QString &, const QString &) override { return false; }
    QStringList textos;
};

// Test amounts are written with a decimal point, whereas the texts compared after toString have a
// comma: "5.00" here, "5,00" there.
inline core::Money dinheiro(const char *texto)
{
    return core::Money::parse(QString::fromLatin1(texto), u'.', u',').value();
}

// Stands for "no date": as the start or end of a purchase mode it sets no limit, and produto uses
// it as the deactivation date of an active price row.
inline const QDate SemData{1900, 1, 1};

// One order item: product, units, line value, weight.
struct Item
{
    int produto;
    int quantidade;
    const char *preco = "0";
    const char *peso = "0";
};

// The model fixture with the settings held (DESCONTOPRAZOUNICO 0), a
// message sink, and writers of the rows an order refers to: the user 1
// (next order number 10), customer 1 with branch 1 in price group 1,
// billing type 1.
class PedidoTest : public modeltest::ModelTest
{
protected:
    // The base class goes first because the inserts need its database. Rows are written ahead of
    // those that refer to them: customer and branch, then their link, then the link's price group.
    void SetUp() override
    {
        ModelTest::SetUp();
        // The sink is a member of this fixture and only its address is handed over, so TearDown
        // has to take it back before the object goes.
        Utils::setMessageSink(&mensagens);
        // The reference is held for the whole test, so a value written through it is the one the
        // controller reads later.
        configuracao = std::make_unique<Configuracao::Ref>();
        (*configuracao)->DESCONTOPRAZOUNICO = 0;
        insere("USUARIO", {{"CODUSUARIO", 1}, {"CODLICENCA", 5}, {"NUMPROXPEDIDO", 10}, {"REMOVIDO", 0}});
        cliente(1);
        filial(1);
        clienteFilial(1, 1, 1, 1);
        insere("GRUPOPRECO", {{"CODGRUPOPRECO", 1}});
        insere("CLIENTEFILIALGRUPOPRECO", {{"CODCLIENTEFILIALGRUPOPRECO", 1}, {"CODCLIENTEFILIAL", 1}, {"CODGRUPOPRECO", 1}});
        insere("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}, {"DESCRICAO", "FATURA"}});
        insere("CATEGORIA", {{"CODCATEGORIA", 1}});
        insere("LABORATORIO", {{"CODLABORATORIO", 1}});
    }

    void TearDown() override
    {
        configuracao.reset();
        Utils::setMessageSink(nullptr);
        ModelTest::TearDown();
    }

    // The edition FERROLO.INI names (read again by the term controller).
    void edicao(const QString &nome)
    {
        // The position of the name in the company list picks the submodel at the same position. An
        // unknown name gives -1 and stops here, before the file is written; the assertion leaves
        // only this function, so the calling test goes on.
        const int i = int(Utils::CCompanyStr().indexOf(nome));
        ASSERT_GE(i, 0);
        testsupport::writeFile(programa + QStringLiteral("FERROLO.INI"),
                               QStringLiteral("[SORVANE]\r\nSUBMODEL=%1\r\n").arg(Utils::CSubModelStr().at(i)).toLatin1());
        // The edition is kept in memory, so the changed file counts only after this call.
        Utils::prepareCompanyStr();
    }

    void insere(const QString &tabela, const QVariantMap &valores) { testsupport::insert(banco(), tabela, valores); }
    void exec(const QString &sql, const QVariantMap &p = {}) { testsupport::exec(banco(), sql, p); }
    QVariant escalar(const QString &sql, const QVariantMap &p = {}) { return testsupport::scalar(banco(), sql, p); }

    void cliente(int cod) { insere("CLIENTE", {{"CODCLIENTE", cod}, {"NOME", QStringLiteral("CLIENTE %1").arg(cod)}}); }
    void filial(int cod) { insere("FILIAL", {{"CODFILIAL", cod}, {"NOME", QStringLiteral("FILIAL %1").arg(cod)}}); }
    void clienteFilial(int cod, int cliente, int filial, int padrao)
    {
        insere("CLIENTEFILIAL", {{"CODCLIENTEFILIAL", cod}, {"CODCLIENTE", cliente}, {"CODFILIAL", filial},
                                 {"FILIALPADRAO", padrao}});
    }

    // A purchase mode current today unless dates are given.
    void formaDeCompra(int cod, const QString &fornec, const QString &descricao, int tipo = 3,
                       QDate inicio = SemData, QDate fim = SemData)
    {
        // With the defaults a mode is of kind 3 and has no limit at either end of its period.
        insere("FORMADECOMPRA", {{"CODFORMADECOMPRA", cod}, {"CODFORMADECOMPRAFORNEC", fornec}, {"DESCRICAO", descricao},
                                 {"CODTIPOFORMADECOMPRA", tipo}, {"DATAINICIAL", inicio}, {"DATAFINAL", fim}});
    }

    // A product and its row in price group 1 (promotion flag as given).
    void produto(int cod, const QString &descricao, const char *precoCusto = "10.00", const char *peso = "0",
                 int promocao = 0, const char *desconto = "0")
    {
        // The product code is also the key of its price row, so one call per product is the limit.
        // The sale price is fixed at 1.00; tests vary the cost price, weight, promotion flag and
        // discount.
        insere("PRODUTO", {{"CODPRODUTO", cod}, {"DESCRICAO", descricao}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1}});
        insere("PRECOPRODUTO", {{"CODPRECOPRODUTO", cod}, {"CODPRODUTO", cod}, {"DESCRICAO", descricao},
                                {"CODGRUPOPRECO", 1}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1},
                                {"PRECOCUSTO", QString::fromLatin1(precoCusto)}, {"PRECOVENDA", "1.00"},
                                {"PESO", QString::fromLatin1(peso)}, {"PROMOCAO", promocao},
                                {"DESCONTO", QString::fromLatin1(desconto)}, {"PRAZO", 0}, {"QUANTIDADE", 0},
                                {"ESTADOATIVACAO", 1}, {"DATADESATIVACAO", SemData}});
    }

    // A product outside every price list.
    void produtoSemPreco(int cod, const QString &descricao)
    {
        insere("PRODUTO", {{"CODPRODUTO", cod}, {"DESCRICAO", descricao}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1}});
    }

    // The order set with one order of customer 1, branch 1 and the given
    // condition, and its items.
    void pedido(int codPedido, int formaDeCompra, int tipoFaturamento, const std::vector<Item> &lista,
                const QString &textoForma = QStringLiteral(" "))
    {
        // The columns must exist before a row can be appended. Tests that loop over cases call
        // pedido again to get a fresh order.
        conjuntos::criaPedido(pedidos);
        pedidos.append();
        const auto f = [&](const char *n) { return pedidos.fieldByName(QString::fromLatin1(n)); };
        f("CODPEDIDO").setInteger(codPedido);
        f("NUMPEDIDO").setInteger(codPedido);
        f("CODSTATUSPEDIDO").setInteger(1);
        f("DATA").setDate(QDate::currentDate());
        f("HORAINICIAL").setTime(QTime(8, 0));
        f("HORAFINAL").setTime(QTime(8, 0));
        f("VALORTOTAL").setMoney({});
        f("CODTIPOFATURAMENTO").setInteger(tipoFaturamento);
        f("CODFORMACOMPRA").setInteger(formaDeCompra);
        f("FORMADECOMPRA").setString(textoForma);
        f("PRAZOESTIMADO").setString(QStringLiteral(" "));
        // Customer and branch are fixed at 1, matching the rows from SetUp; a test that needs
        // others edits the row before it builds the controller.
        f("CODCLIENTE").setInteger(1);
        f("CODFILIAL").setInteger(1);
        f("CODUSUARIO").setInteger(1);
        f("CODLAYOUT").setInteger(0);
        f("CODLICENCA").setInteger(5);
        f("DATAATUALIZACAO").setDateTime(QDateTime::currentDateTime());
        pedidos.post();
        conjuntos::criaItemPedido(itens);
        itensDoPedido(codPedido, lista, 100);
    }

    void itensDoPedido(int codPedido, const std::vector<Item> &lista, int primeiro)
    {
        // The counter is raised before use, so primeiro itself is not given out: from 100 the
        // items get 101, 102 and so on. A further call for the same set needs a start no lower
        // than the last code used, or keys repeat.
        int cod = primeiro;
        for (const Item &i : lista) {
            itens.append();
            const auto f = [&](const char *n) { return itens.fieldByName(QString::fromLatin1(n)); };
            f("CODITEMPEDIDO").setInteger(++cod);
            f("CODPEDIDO").setInteger(codPedido);
            f("CODPRODUTO").setInteger(i.produto);
            f("QUANTIDADE").setInteger(i.quantidade);
            f("PRECO").setMoney(dinheiro(i.preco));
            f("PESO").setMoney(dinheiro(i.peso));
            f("DESCONTO").setMoney({});
            f("PRAZO").setInteger(0);
            f("DATAATUALIZACAO").setDateTime(QDateTime::currentDateTime());
            itens.post();
        }
    }

    // The promotion and item-product sets are passed as null and so start out empty. A test that
    // needs them filled constructs the controller itself.
    std::unique_ptr<controladorPedido> controlador()
    {
        return std::make_unique<controladorPedido>(&pedidos, &itens, nullptr, nullptr);
    }

    // This is the module that holds the controller's copies, not the fixture's pedidos and itens.
    TdmControladorPedidos &dm() { return CriaDmControladorPedidos(); }

    // The item field of each item of the controller's copy, in order.
    QStringList itensCampo(const char *nome)
    {
        // The loop moves the cursor of the controller's own set and leaves it past the last row,
        // so code that reads a field afterwards must position it again.
        QStringList v;
        ds::DataSet &s = dm().cdsItemPedido;
        for (s.first(); !s.eof(); s.next()) {
            const ds::Field f = s.fieldByName(QString::fromLatin1(nome));
            v << (f.type() == ds::FieldType::Money ? f.asMoney().toString(2) : f.asString());
        }
        return v;
    }

    // Read from the database on each call: 10 after SetUp, until the user's row is changed.
    int numeroProximoPedido() { return escalar(QStringLiteral("SELECT NUMPROXPEDIDO FROM USUARIO WHERE CODUSUARIO = 1")).toInt(); }

    ds::DataSet pedidos;
    ds::DataSet itens;
    Mensagens mensagens;
    std::unique_ptr<Configuracao::Ref> configuracao;
};

} // namespace pedidotest
