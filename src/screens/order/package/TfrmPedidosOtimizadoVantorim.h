/*
 * Connects the base form's virtual event operations to a TelaPedido, which in turn drives the form
 * through the VisaoPedido interface. The form owns the logic, and the overrides are plain
 * forwards, so the decisions are made in TelaPedido. Each forward dereferences m_tela, so they may
 * run only between its creation in the constructor and its reset in the destructor.
 */
#pragma once

#include "screens/order/form/TfrmPedidosOtimizado.h"
#include "screens/order/presenter/PacotesTelaUtils.h"
#include "screens/order/presenter/TelaPedido.h"

#include <memory>

namespace pedidotela {

// The order form of the package: the base form with the screen's logic
// behind it. Every user event goes to the logic.
class TfrmPedidosOtimizadoVantorim : public TfrmPedidosOtimizado
{
    Q_OBJECT
public:
    // codPedido: the order to edit, 0 for a new one.
    explicit TfrmPedidosOtimizadoVantorim(int codPedido, QWidget *parent = nullptr);
    ~TfrmPedidosOtimizadoVantorim() override;

    // Read it while the form still exists, as abreFormulario does after exec() and before the form
    // is freed.
    int flagEnviarPedido() const { return m_tela->flagEnviarPedido; }
    TelaPedido &tela() { return *m_tela; }

protected:
    void ativar() override { m_tela->ativar(); }
    void F9() override { m_tela->F9(); }
    void F10() override { m_tela->F10(); }
    void F11() override { m_tela->F11(); }
    bool podeFechar() override { return m_tela->podeFechar(); }
    void aoFechar() override { m_tela->aoFechar(); }
    void escolhido(Controle combo) override { m_tela->escolhido(combo); }
    void pesquisaEnter() override { m_tela->pesquisaEnter(); }
    void entrarPesquisa() override { m_tela->entrarPesquisa(); }
    void tickPesquisa() override { m_tela->tickPesquisa(); }
    void exibirTodosClicado() override { m_tela->exibirTodosClicado(); }
    void filtroEstoqueClicado() override { m_tela->filtroEstoqueClicado(); }
    void buscaEAN13Clicado() override { m_tela->buscaEAN13Clicado(); }
    void condicaoDigitadaEnter() override { m_tela->condicaoDigitadaEnter(); }
    void entrarCondicaoDigitada() override { m_tela->entrarCondicaoDigitada(); }
    void sairCondicaoDigitada() override { m_tela->sairCondicaoDigitada(); }
    // The logic ignores the call unless the current product has FLAGKIT 1.
    void mostrarKit() override { m_tela->LoadListarKits(); }
    QString classeCondicao() const override;
    bool quantidadeDigitada(Controle grade, const QString &texto) override;
    QString textoDesconto(const ds::Value &valor) const override { return m_tela->textoDesconto(valor); }
    void sairGradeCesta() override { m_tela->sairGradeCesta(); }

private:
    // Must stay declared before m_tela: members are built in declaration order, and the logic's
    // constructor receives this object.
    PacotesTelaUtils m_pacotes;
    std::unique_ptr<TelaPedido> m_tela;
};

} // namespace pedidotela
