#pragma once

#include "control/ordercontroller/PedidoFixture.h"
#include "screens/order/presenter/TelaPedido.h"
#include "screens/order/presenter/VisaoFalsa.h"

#include <memory>

namespace telatest {

using pedidotela::Controle;

// The screen logic with the basket and search hooks recorded.
class TelaGravando : public pedidotela::TelaPedido
{
public:
    using TelaPedido::TelaPedido;

    void buscaProdutos(int tipo) override { buscas << tipo; }
    void colocarNoCache(int codProduto, qint64 quantidade, const QVariant &desconto) override
    {
        cache << QStringLiteral("%1:%2:%3").arg(codProduto).arg(quantidade).arg(desconto.value<core::Money>().toString(2));
    }
    void salvarCacheQuantidades() override { ++cacheSalvo; }
    void verificaItensNasCondicoes() override { ++reverificacoes; }

    QList<int> buscas;
    QStringList cache;
    int cacheSalvo = 0;
    int reverificacoes = 0;
};

// The order fixture's rows (user 1 with next number 10, customer 1 linked
// to branch 1 as its default branch, billing type 1) plus the lists'
// placeholder rows, and a screen over a recording form.
class TelaTest : public pedidotest::PedidoTest
{
protected:
    void SetUp() override
    {
        PedidoTest::SetUp();
        insere("CLIENTE", {{"CODCLIENTE", -1}, {"NOME", "SELECIONE UM CLIENTE"}});
        insere("FILIAL", {{"CODFILIAL", -1}, {"NOME", "SELECIONE UMA FILIAL"}});
        insere("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", -1}, {"DESCRICAO", "SELECIONE"}});
    }

    void TearDown() override
    {
        tela.reset();
        PedidoTest::TearDown();
    }

    // The screen for that order (0: a new one), activated.
    TelaGravando &abre(int codPedido = 0)
    {
        tela = std::make_unique<TelaGravando>(visao, pacotes);
        tela->codPedidoParam = codPedido;
        tela->ativar();
        return *tela;
    }

    // A mode of the customer under the billing type.
    void condicaoDoCliente(int cod, const QString &fornec, const QString &descricao, int tipo = 3, int cliente = 1,
                           int tipoFaturamento = 1)
    {
        formaDeCompra(cod, fornec, descricao, tipo);
        insere("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", cod}, {"CODCLIENTE", cliente}, {"CODFORMADECOMPRA", cod}});
        insere("FORMADECOMPRATIPOFATURAMENTO", {{"CODFORMADECOMPRATIPOFAT", cod}, {"CODFORMADECOMPRA", cod},
                                                {"CODTIPOFATURAMENTO", tipoFaturamento}});
    }

    // A stored order of user 1, customer 1, branch 1, billing type 1, with
    // its items (product, quantity) and the time stamp of its last change.
    void pedidoGravado(int codPedido, int numPedido, int codFormaCompra, const QString &formaDeCompra,
                       const std::vector<std::pair<int, int>> &itens, int status = 1,
                       const QDateTime &atualizado = QDateTime::currentDateTime())
    {
        insere("PEDIDO", {{"CODPEDIDO", codPedido}, {"NUMPEDIDO", numPedido}, {"CODSTATUSPEDIDO", status},
                          {"DATA", QDate::currentDate()}, {"HORAINICIAL", QTime(8, 0)}, {"HORAFINAL", QTime(8, 0)},
                          {"VALORTOTAL", "0"}, {"CODTIPOFATURAMENTO", 1}, {"CODFORMACOMPRA", codFormaCompra},
                          {"FORMADECOMPRA", formaDeCompra}, {"CODCLIENTE", 1}, {"CODFILIAL", 1}, {"CODUSUARIO", 1},
                          {"CODLAYOUT", 0}, {"CODLICENCA", 5}, {"DATAATUALIZACAO", atualizado}});
        int i = 0;
        for (const auto &[produto, quantidade] : itens) {
            insere("ITEMPEDIDO", {{"CODITEMPEDIDO", codPedido * 100 + i}, {"CODPEDIDO", codPedido},
                                  {"CODPRODUTO", produto}, {"QUANTIDADE", quantidade}, {"PRECO", "10.00"},
                                  {"DESCONTO", "2.50"}, {"DATAATUALIZACAO", atualizado.addSecs(i)}});
            ++i;
        }
    }

    int contar(const QString &sql) { return escalar(sql).toInt(); }

    pedidotela::VisaoFalsa visao;
    pedidotela::PacotesFalsos pacotes;
    std::unique_ptr<TelaGravando> tela;
};

} // namespace telatest
