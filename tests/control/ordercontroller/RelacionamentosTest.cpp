/*
 * Runs validarRelacionamentosComerciais on an order whose customer, branch, billing type or
 * purchase mode lacks a link, and expects -13 with a single message, or 0 with none. SetUp writes
 * the links once for all the cases, and a case picks the combination that breaks one of them.
 * Customer 2 lacks billing types and modes as well as a branch, yet only the branch is reported,
 * so the order of the checks matters.
 */
#include "PedidoFixture.h"

using namespace pedidotest;

namespace {

struct CasoRelacao
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *nome;
    int cliente;
    int filial;
    int tipoFaturamento;
    int formaDeCompra;
    const char *mensagem;   // empty: the order passes
};

} // namespace

// Customer 1 at branch 1 under billing type 1 may use modes 5, 6 (both for
// the destination CENTRO) and 7 (NORTE); mode 9 (CENTRO) is not the
// customer's; customer 2 has no branch, customer 3 branch 2 without a
// billing type.
class RelacionamentosCasos : public PedidoTest, public ::testing::WithParamInterface<CasoRelacao>
{
protected:
    void SetUp() override
    {
        PedidoTest::SetUp();
        cliente(2);
        cliente(3);
        filial(2);
        filial(3);
        // Customer 3 needs this link to get past the branch checks and fail on the billing type
        // instead.
        clienteFilial(2, 3, 2, 1);
        insere("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 2}, {"DESCRICAO", "OUTRO"}});
        insere("CLIENTETIPOFATURAMENTO", {{"CODCLIENTETIPOFATURAMENTO", 1}, {"CODCLIENTE", 1}, {"CODTIPOFATURAMENTO", 1}});
        insere("FILIALTIPOFATURAMENTO", {{"CODFILIALTIPOFATURAMENTO", 1}, {"CODFILIAL", 1}, {"CODTIPOFATURAMENTO", 1}});
        // The destination is the text after the "*". NORTE has blanks around it, and the case that
        // uses mode 7 still passes.
        const std::pair<int, const char *> modos[] = {
            {5, "PROMO A *CENTRO"}, {6, "PROMO B *CENTRO"}, {7, "PROMO C * NORTE "}, {8, "PROMO D *SUL"}, {9, "PROMO E *CENTRO"}};
        int chave = 1;
        for (const auto &[cod, descricao] : modos) {
            formaDeCompra(cod, QStringLiteral("Z%1").arg(cod), QString::fromLatin1(descricao));
            // Mode 8 gets no links, so nothing is available for SUL. Mode 9 lacks only the
            // customer's link, and 5 and 6 remain for CENTRO, so its message is about the order's
            // own condition.
            if (cod != 8 && cod != 9)
                insere("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", chave}, {"CODCLIENTE", 1}, {"CODFORMADECOMPRA", cod}});
            if (cod != 8) {
                insere("FILIALFORMADECOMPRA", {{"CODFILIALFORMADECOMPRA", chave}, {"CODFILIAL", 1}, {"CODFORMADECOMPRA", cod}});
                insere("FORMADECOMPRATIPOFATURAMENTO", {{"CODFORMADECOMPRATIPOFAT", chave}, {"CODFORMADECOMPRA", cod},
                                                        {"CODTIPOFATURAMENTO", 1}});
            }
            ++chave;
        }
    }
};

TEST_P(RelacionamentosCasos, FirstFailureWithItsMessage)
{
    const CasoRelacao &caso = GetParam();
    pedido(50, caso.formaDeCompra, caso.tipoFaturamento, {});
    // pedido writes customer 1 and branch 1, so the case's values are put in before controlador
    // copies the set.
    pedidos.edit();
    pedidos.fieldByName(QStringLiteral("CODCLIENTE")).setInteger(caso.cliente);
    pedidos.fieldByName(QStringLiteral("CODFILIAL")).setInteger(caso.filial);
    pedidos.post();
    auto c = controlador();
    // Old entries are planted to show that the validation clears both lists, even when the order
    // passes.
    c->mensagensRetorno << QStringLiteral("antiga");
    c->produtosRetorno << QStringLiteral("1");
    // An empty message has the terminating zero as its first character, which counts as false and
    // selects 0.
    EXPECT_EQ(c->validarRelacionamentosComerciais(), *caso.mensagem ? -13 : 0);
    EXPECT_EQ(c->mensagensRetorno, *caso.mensagem ? QStringList{QString::fromUtf8(caso.mensagem)} : QStringList{});
    EXPECT_TRUE(c->produtosRetorno.isEmpty());
}

// In semCondicao mode -1 has no row in the table and the order still passes, so an order with no
// condition chosen is not refused.
INSTANTIATE_TEST_SUITE_P(
    Casos, RelacionamentosCasos,
    ::testing::Values(
        CasoRelacao{"disponivel", 1, 1, 1, 5, ""},
        CasoRelacao{"outroDestino", 1, 1, 1, 7, ""},
        CasoRelacao{"semCondicao", 1, 1, 1, -1, ""},
        CasoRelacao{"clienteSemFilial", 2, 1, 1, 5, "Nenhuma filial disponível para o cliente do pedido!"},
        CasoRelacao{"filialDeOutro", 1, 2, 1, 5, "Filial do pedido não está mais disponível para o cliente do pedido!"},
        CasoRelacao{"semTipoFaturamento", 3, 2, 1, 5, "Nenhuma filial de destino disponível para o cliente do pedido!"},
        CasoRelacao{"tipoFaturamentoDeOutro", 1, 1, 2, 5,
                    "Filial de destino do pedido não está mais disponível para o cliente do pedido!"},
        CasoRelacao{"destinoSemCondicoes", 1, 1, 1, 8,
                    "Nenhuma condição de pagamento disponível para o cliente do pedido!"},
        CasoRelacao{"condicaoDeOutro", 1, 1, 1, 9,
                    "A condição de pagamento do pedido não está mais disponível para o cliente do pedido!"}),
    [](const ::testing::TestParamInfo<CasoRelacao> &i) { return std::string(i.param.nome); });
