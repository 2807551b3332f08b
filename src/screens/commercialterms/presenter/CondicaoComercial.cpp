/*
 * Carries the logic of the imported-files conditions without touching a widget. ativar loads the
 * stored settings into the view and the cascade and starts the chain of lists with the customers;
 * processar checks the choices, writes them back to the settings and closes with result 1, while
 * finalizar closes with 0. The flag lerCondicaoDoArquivo follows the read-payment box and keeps
 * both payment boxes disabled while it is set.
 */
#include "screens/commercialterms/presenter/CondicaoComercial.h"

#include "foundation/config/Configuracao.h"

namespace commercialterms {

using condicoes::Caixa;

TelaCondicaoComercial::TelaCondicaoComercial(VisaoCondicaoComercial &visao, condicoes::FonteCondicoes &fonte,
                                             Configuracao &cfg, int modo)
    : cascata(condicoes::politicaArquivosImportados(), visao, fonte), modo(modo), m_visao(visao), m_cfg(cfg)
{
}

void TelaCondicaoComercial::ativar()
{
    resultado = 0;
    // Mode 0 or 1 reads no payment condition from the file, mode 2 no
    // customer; other modes read nothing.
    m_visao.setMarcaVisivel(Marca::LerCliente, modo == 0 || modo == 1);
    m_visao.setMarcaVisivel(Marca::LerCondicao, modo == 2);
    m_visao.setMarcaVisivel(Marca::ParaTodos, modo >= 0 && modo <= 2);
    m_visao.setMarcado(Marca::ParaTodos, m_cfg.INFORMACAOCOMERCIALPARATODOSARQUIVOS == 1);
    m_visao.setMarcado(Marca::LerCliente, m_cfg.LERCLIENTEDOARQUIVO == 1);
    // Outside mode 2 this mark is cleared whatever was stored, so processar then writes
    // LERTVARQUIVO as 0. The customer mark keeps its stored state even while hidden.
    m_visao.setMarcado(Marca::LerCondicao, modo == 2 && m_cfg.LERTVARQUIVO == 1);
    cascata.lerCondicaoDoArquivo = m_visao.marcado(Marca::LerCondicao);
    m_visao.setHabilitado(Caixa::CondicaoPagamento, !cascata.lerCondicaoDoArquivo);
    m_visao.setHabilitado(Caixa::CondicaoDigitada, !cascata.lerCondicaoDoArquivo);
    // The preferences and the flag above have to be in place before the customers are loaded,
    // since that call starts the cascade.
    cascata.preferencias = {m_cfg.CLIENTE, m_cfg.FILIAL, m_cfg.TIPOFATURAMENTOQUILLOTRA, m_cfg.FORMADECOMPRA,
                            m_cfg.FORMADECOMPRATEXTUAL};
    cascata.carregaClientes();
}

void TelaCondicaoComercial::lerTVClicado()
{
    const bool ler = m_visao.marcado(Marca::LerCondicao);
    cascata.lerCondicaoDoArquivo = ler;
    if (ler) {
        // Moves the list to code -1 where there is such a row, and has the view redraw the combo
        // from the new position.
        if (cascata.cdsTv.isActive() && !cascata.cdsTv.isEmpty()) {
            cascata.cdsTv.locate(QStringLiteral("CODFORMADECOMPRA"), ds::Value(qint64(-1)));
            cascata.condicaoSel = -1;
            m_visao.listaAlterada(Caixa::CondicaoPagamento);
        }
    }
    m_visao.setHabilitado(Caixa::CondicaoDigitada, !ler);
    m_visao.setHabilitado(Caixa::CondicaoPagamento, !ler);
    // With the box unticked the user chooses again, so the lists are reloaded from the condition
    // class on.
    if (!ler)
        cascata.carregaClasseDeCondicao();
}

void TelaCondicaoComercial::processar()
{
    if (!cascata.verificarOpcoes())
        return;
    const condicoes::Escolhas e = cascata.escolhas();
    m_cfg.CLIENTE = e.cliente;
    m_cfg.FILIAL = e.filial;
    m_cfg.TIPOFATURAMENTOQUILLOTRA = e.classe;
    m_cfg.FORMADECOMPRA = e.condicao;
    m_cfg.FORMADECOMPRATEXTUAL = e.condicaoDigitada;
    m_cfg.INFORMACAOCOMERCIALPARATODOSARQUIVOS = m_visao.marcado(Marca::ParaTodos) ? 1 : 0;
    m_cfg.LERCLIENTEDOARQUIVO = m_visao.marcado(Marca::LerCliente) ? 1 : 0;
    m_cfg.LERTVARQUIVO = m_visao.marcado(Marca::LerCondicao) ? 1 : 0;
    // A write that failed was reported; the form stays for another try.
    if (m_cfg.Gravar() != 0)
        return;
    // Set only after the settings were written, and before fechar, which reads it to accept or
    // reject.
    resultado = 1;
    m_visao.fechar();
}

void TelaCondicaoComercial::finalizar()
{
    resultado = 0;
    m_visao.fechar();
}

} // namespace commercialterms
