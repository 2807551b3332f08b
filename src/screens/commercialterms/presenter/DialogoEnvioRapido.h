#pragma once

#include "screens/order/conditions/CascataCondicoes.h"

class Configuracao;

namespace commercialterms {

// The fast-sending conditions dialog as its logic sees it.
class VisaoDialogoEnvio : public condicoes::VisaoCondicoes
{
public:
    virtual bool visivel(condicoes::Caixa c) const = 0;
    virtual bool habilitado(condicoes::Caixa c) const = 0;
    // The alert panel; shown, it hides itself on the first tick of its timer.
    virtual void mostrarPainelAlerta() = 0;
    // A balloon at the label of the box, for `ms` milliseconds.
    virtual void mostrarBalao(condicoes::Caixa c, const QString &texto, const QString &titulo, int ms) = 0;
    virtual void ocultarBaloes() = 0;
    // Yes/no with a warning icon, "no" as default.
    virtual bool perguntar(const QString &texto, const QString &titulo) = 0;
    virtual void fechar() = 0;
};

// Asks under which conditions the order files of a fast-sending run are
// billed and puts the answer into the settings object (in memory).
class CondicaoComercialImpRapida
{
public:
    CondicaoComercialImpRapida(VisaoDialogoEnvio &visao, condicoes::FonteCondicoes &fonte, Configuracao &cfg);

    void iniciaCarregamentoCombos();
    bool verificarOpcoes() { return cascata.verificarOpcoes(); }
    bool gravaOpcoesEscolhidas();

    void ativar();                // the dialog is activated
    void continuar();             // "F8 Continuar"
    void cancelar();              // "F10 Cancelar"
    void alternarAplicarTodos();  // Alt+A
    void limparCondicaoDigitada();

    condicoes::CascataCondicoes cascata;
    int confirmacao = 0;          // 1 after "F8 Continuar"
    bool cancelou = false;        // stop the run
    bool jaCarregou = false;      // choices loaded in this run
    bool ativado = false;         // activated at least once
    bool aplicarTodos = false;    // apply the choices to every file of the run
    // Armed by the run before the dialog shows.
    bool alertaPainel = false, alertaFilial = false, alertaCondicao = false;
    // Texts the run copies to the dialog.
    QString nomeArquivo, diretorio, mascara;

    static const QString Legenda;

private:
    VisaoDialogoEnvio &m_visao;
    Configuracao &m_cfg;
};

} // namespace commercialterms
