#include "PedidoFixture.h"

#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Statement.h"

using namespace pedidotest;

namespace {

using SalvarPedidoTest = PedidoTest;

struct CasoSalvar
{
    const char *nome;
    int resultado;
    const char *mensagem;   // the last line of mensagensRetorno; empty when none
};

} // namespace

class SalvarPedidoCasos : public PedidoTest, public ::testing::WithParamInterface<CasoSalvar>
{
protected:
    // Each case breaks one write for real (or none).
    void prepara(const QString &caso)
    {
        produto(1, QStringLiteral("DIPIRONA"));
        produto(2, QStringLiteral("AAS"));
        if (caso == u"semItens") {
            pedido(50, -1, 1, {});
        } else if (caso == u"pedidoRepetido") {
            // A stored order of the same key: the insert of the new one fails.
            pedido(50, -1, 1, {{1, 2, "20.00"}});
            insere("PEDIDO", {{"CODPEDIDO", 50}, {"NUMPEDIDO", 3}, {"CODCLIENTE", 1}, {"CODFILIAL", 1}});
        } else if (caso == u"itemRepetido") {
            // A stored item holds the second item's key.
            insere("PEDIDO", {{"CODPEDIDO", 7}, {"NUMPEDIDO", 3}});
            insere("ITEMPEDIDO", {{"CODITEMPEDIDO", 102}, {"CODPEDIDO", 7}, {"CODPRODUTO", 2}});
            pedido(50, -1, 1, {{1, 2, "20.00"}, {2, 1, "5.00"}});
        } else if (caso == u"semUsuario") {
            exec(QStringLiteral("UPDATE USUARIO SET REMOVIDO = 1"));
            pedido(50, -1, 1, {{1, 2, "20.00"}});
        } else {
            pedido(50, -1, 1, {{1, 2, "20.00"}, {2, 1, "5.00"}});
        }
    }
};

// Whatever fails, nothing of the order stays and the next order number is
// as it was; the stored rows the case put there are untouched.
TEST_P(SalvarPedidoCasos, ResultCodesAndNothingHalfWritten)
{
    const CasoSalvar caso = GetParam();
    prepara(QString::fromLatin1(caso.nome));
    const int pedidosAntes = escalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).toInt();
    const int itensAntes = escalar(QStringLiteral("SELECT COUNT(*) FROM ITEMPEDIDO")).toInt();
    const int numeroAntes = numeroProximoPedido();

    auto c = controlador();
    EXPECT_EQ(c->adicionarPedido(), caso.resultado);
    if (*caso.mensagem)
        EXPECT_EQ(c->mensagensRetorno, QStringList{QString::fromUtf8(caso.mensagem)});
    else
        EXPECT_TRUE(c->mensagensRetorno.isEmpty()) << c->mensagensRetorno.join(u'\n').toStdString();

    const int pedidosDepois = escalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).toInt();
    const int itensDepois = escalar(QStringLiteral("SELECT COUNT(*) FROM ITEMPEDIDO")).toInt();
    if (caso.resultado == 0) {
        EXPECT_EQ(pedidosDepois, pedidosAntes + 1);
        EXPECT_EQ(itensDepois, itensAntes + 2);
        EXPECT_EQ(escalar(QStringLiteral("SELECT CAST(SUM(PRECO) AS VARCHAR(20)) FROM ITEMPEDIDO WHERE CODPEDIDO = 50")).toString(),
                  QStringLiteral("25.00"));
        EXPECT_EQ(numeroProximoPedido(), numeroAntes + 1);
    } else {
        EXPECT_EQ(pedidosDepois, pedidosAntes);
        EXPECT_EQ(itensDepois, itensAntes);
        EXPECT_EQ(numeroProximoPedido(), numeroAntes);
        if (QByteArray(caso.nome) == "pedidoRepetido")
            EXPECT_EQ(escalar(QStringLiteral("SELECT NUMPEDIDO FROM PEDIDO WHERE CODPEDIDO = 50")).toInt(), 3);
        else
            EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO WHERE CODPEDIDO = 50")).toInt(), 0);
    }
    EXPECT_FALSE(DmQuillotra::instance().inTransaction());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SalvarPedidoCasos,
    ::testing::Values(
        CasoSalvar{"salvo", 0, ""},
        CasoSalvar{"semItens", -5, "Não é possível criar o pedido, pois nenhum produto foi comprado!"},
        CasoSalvar{"pedidoRepetido", -3, "Não foi possível adicionar o pedido no banco de dados!"},
        CasoSalvar{"itemRepetido", -4, "Não foi possível adicionar o pedido no banco de dados!"},
        CasoSalvar{"semUsuario", -1, "Não foi possível incrementar o número do próximo pedido na base de dados!"}),
    [](const ::testing::TestParamInfo<CasoSalvar> &i) { return std::string(i.param.nome); });

// Two orders advance the number by two.
TEST_F(SalvarPedidoTest, TheNumberAdvancesByTheOrdersWritten)
{
    produto(1, QStringLiteral("DIPIRONA"));
    pedido(50, -1, 1, {{1, 1, "1.00"}});
    pedidos.append();
    pedidos.fieldByName(QStringLiteral("CODPEDIDO")).setInteger(51);
    for (const char *n : {"NUMPEDIDO", "CODSTATUSPEDIDO", "CODTIPOFATURAMENTO", "CODFORMACOMPRA", "CODCLIENTE",
                          "CODFILIAL", "CODUSUARIO", "CODLAYOUT", "CODLICENCA"})
        pedidos.fieldByName(QString::fromLatin1(n)).setInteger(1);
    pedidos.fieldByName(QStringLiteral("DATA")).setDate(QDate::currentDate());
    pedidos.fieldByName(QStringLiteral("HORAINICIAL")).setTime(QTime(9, 0));
    pedidos.fieldByName(QStringLiteral("HORAFINAL")).setTime(QTime(9, 0));
    pedidos.fieldByName(QStringLiteral("VALORTOTAL")).setMoney({});
    pedidos.fieldByName(QStringLiteral("DATAATUALIZACAO")).setDateTime(QDateTime::currentDateTime());
    pedidos.post();
    itensDoPedido(51, {{1, 3, "3.00"}}, 200);

    auto c = controlador();
    ASSERT_EQ(c->adicionarPedido(), 0);
    EXPECT_EQ(numeroProximoPedido(), 12);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM ITEMPEDIDO WHERE CODPEDIDO IN (50, 51)")).toInt(), 2);
}

// Inside the caller's transaction a failed save takes back only its own
// writes; the caller's earlier work stays for the caller to commit.
TEST_F(SalvarPedidoTest, InsideTheCallersTransactionOnlyItsOwnWritesAreTakenBack)
{
    produto(1, QStringLiteral("DIPIRONA"));
    insere("PEDIDO", {{"CODPEDIDO", 7}, {"NUMPEDIDO", 3}});
    insere("ITEMPEDIDO", {{"CODITEMPEDIDO", 101}, {"CODPEDIDO", 7}, {"CODPRODUTO", 1}});
    pedido(50, -1, 1, {{1, 2, "20.00"}});

    DmQuillotra &conexao = DmQuillotra::instance();
    conexao.startTransaction();
    {
        db::Statement q(*conexao.transaction(), QStringLiteral("UPDATE PEDIDO SET NUMPEDIDO = 4 WHERE CODPEDIDO = 7"));
        q.execute();
        q.close();
    }
    auto c = controlador();
    EXPECT_EQ(c->adicionarPedido(), -4);
    ASSERT_TRUE(conexao.inTransaction());
    conexao.commit();
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO WHERE CODPEDIDO = 50")).toInt(), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT NUMPEDIDO FROM PEDIDO WHERE CODPEDIDO = 7")).toInt(), 4);
    EXPECT_EQ(numeroProximoPedido(), 10);
}
