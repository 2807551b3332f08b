/*
 * Logic of the dialog that asks under which conditions a fast-sending run is billed. The run first
 * calls iniciaCarregamentoCombos, which offers the choices kept in the settings, then arms the
 * alerts and shows the dialog. Activation points the user to the box that needs an answer, and
 * continuing copies the accepted choices back into the settings. The run reads the outcome from
 * confirmacao and cancelou once the dialog has closed.
 */
#include "screens/commercialterms/presenter/DialogoEnvioRapido.h"

#include "foundation/config/Configuracao.h"

namespace commercialterms {

using condicoes::Caixa;

const QString CondicaoComercialImpRapida::Legenda = QStringLiteral("Envio rápido de pedidos");

namespace {
const QString Atencao = QStringLiteral("Atenção");
constexpr int MsBalao = 20000;
} // namespace

CondicaoComercialImpRapida::CondicaoComercialImpRapida(VisaoDialogoEnvio &visao, condicoes::FonteCondicoes &fonte,
                                                       Configuracao &cfg)
    : cascata(condicoes::politicaEnvioRapido(), visao, fonte), m_visao(visao), m_cfg(cfg)
{
}

void CondicaoComercialImpRapida::iniciaCarregamentoCombos()
{
    confirmacao = 0;
    jaCarregou = true;
    // Filled by position, so the order here must follow the members of the preference type; a swap
    // of two texts would compile.
    cascata.preferencias = {m_cfg.CLIENTE, m_cfg.FILIAL, m_cfg.TIPOFATURAMENTOQUILLOTRA, m_cfg.FORMADECOMPRA,
                            m_cfg.FORMADECOMPRATEXTUAL};
    cascata.carregaClientes();
}

bool CondicaoComercialImpRapida::gravaOpcoesEscolhidas()
{
    // Refused choices leave the settings untouched; accepted ones replace all five values
    // together.
    if (!cascata.verificarOpcoes())
        return false;
    const condicoes::Escolhas e = cascata.escolhas();
    m_cfg.CLIENTE = e.cliente;
    m_cfg.FILIAL = e.filial;
    m_cfg.TIPOFATURAMENTOQUILLOTRA = e.classe;
    m_cfg.FORMADECOMPRA = e.condicao;
    m_cfg.FORMADECOMPRATEXTUAL = e.condicaoDigitada;
    return true;
}

void CondicaoComercialImpRapida::ativar()
{
    // Closing the window by any other way therefore counts as a cancel.
    cancelou = true;   // only "F8 Continuar" clears it
    ativado = true;
    if (alertaPainel)
        m_visao.mostrarPainelAlerta();
    // The branch alert is disarmed when used and goes first. With both armed, the condition alert
    // gets its turn at the next activation.
    if (alertaFilial) {
        alertaFilial = false;
        m_visao.mostrarBalao(Caixa::Filial, QStringLiteral("Selecione uma das filiais disponíveis para compra!"), Atencao,
                             MsBalao);
        m_visao.focar(Caixa::Filial);
        m_visao.abrirLista(Caixa::Filial);
    } else if (alertaCondicao) {
        m_visao.setTextoDigitado(QString());
        m_visao.mostrarBalao(Caixa::CondicaoPagamento, QStringLiteral("Selecione a condição de pagamento!"), Atencao,
                             MsBalao);
        // The typed box is preferred when both can be used; with neither usable the focus stays
        // where it is.
        if (m_visao.visivel(Caixa::CondicaoDigitada) && m_visao.habilitado(Caixa::CondicaoDigitada)) {
            m_visao.focar(Caixa::CondicaoDigitada);
        } else if (m_visao.visivel(Caixa::CondicaoPagamento) && m_visao.habilitado(Caixa::CondicaoPagamento)) {
            m_visao.focar(Caixa::CondicaoPagamento);
            m_visao.abrirLista(Caixa::CondicaoPagamento);
        }
    }
}

void CondicaoComercialImpRapida::continuar()
{
    if (!gravaOpcoesEscolhidas())
        return;
    // Both flags are set before closing, because the run reads them as soon as the modal call
    // returns.
    cancelou = false;
    confirmacao = 1;
    m_visao.fechar();
}

void CondicaoComercialImpRapida::cancelar()
{
    if (!m_visao.perguntar(QStringLiteral("Ao cancelar o envio rápido de pedidos os arquivos identificados que restam não "
                                          "serão enviados.\r\nDeseja cancelar o envio rápido de pedidos?"),
                           Legenda))
        return;
    cancelou = true;
    confirmacao = 0;
    m_visao.fechar();
}

void CondicaoComercialImpRapida::limparCondicaoDigitada()
{
    m_visao.setTextoDigitado(QString());
}

void CondicaoComercialImpRapida::alternarAplicarTodos()
{
    aplicarTodos = !aplicarTodos;
}

} // namespace commercialterms
