/*
 * Declares the three dialogs that stand between the conditions logic and Qt. Each is both a
 * ScreenDialog and the view or status interface that its logic calls, so the logic needs no
 * knowledge of widgets. The two condition dialogs own their logic and a CaixasCondicoes, to which
 * a shared macro forwards the cascade's calls. The status form owns the fast-sending dialog and
 * lends it out through dialogo().
 */
#pragma once

#include "screens/commercialterms/package/CaixasCondicoes.h"
#include "screens/commercialterms/presenter/CondicaoComercial.h"
#include "screens/commercialterms/presenter/DialogoEnvioRapido.h"
#include "screens/commercialterms/presenter/EnvioRapido.h"
#include "screens/common/ScreenDialog.h"

#include <QTimer>

#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace commercialterms {

// Forwards the cascade's view calls to the boxes.
#define Q_CAIXAS_CONDICOES_VISAO                                                                              \
    void setHabilitado(condicoes::Caixa c, bool h) override { m_caixas->setHabilitado(c, h); }                \
    void setVisivel(condicoes::Caixa c, bool v) override { m_caixas->setVisivel(c, v); }                      \
    void focar(condicoes::Caixa c) override { m_caixas->focar(c); }                                           \
    void abrirLista(condicoes::Caixa c) override { m_caixas->abrirLista(c); }                                 \
    void fecharLista(condicoes::Caixa c) override { m_caixas->fecharLista(c); }                               \
    void listaAlterada(condicoes::Caixa c) override { m_caixas->listaAlterada(c); }                           \
    void setLinhasLista(condicoes::Caixa c, int l) override { m_caixas->setLinhasLista(c, l); }               \
    QString textoDigitado() const override { return m_caixas->textoDigitado(); }                              \
    void setTextoDigitado(const QString &t) override { m_caixas->setTextoDigitado(t); }                       \
    void aviso(const QString &texto) override;

// "Condições Comerciais": the conditions of imported order files.
class TFrmCondicaoComercial : public screens::ScreenDialog, public VisaoCondicaoComercial
{
    Q_OBJECT
public:
    // modo goes unchanged to the logic, which picks the check boxes to show from it.
    TFrmCondicaoComercial(condicoes::FonteCondicoes &fonte, Configuracao &cfg, int modo, QWidget *parent = nullptr);
    ~TFrmCondicaoComercial() override;
    // After exec the caller reads resultado through this, so the form must still be alive then.
    TelaCondicaoComercial &logica() { return m_logica; }

    // The macro only declares aviso; each class that uses it has to define that method itself.
    Q_CAIXAS_CONDICOES_VISAO
    void setMarcaVisivel(Marca m, bool visivel) override;
    void setMarcado(Marca m, bool marcado) override;
    bool marcado(Marca m) const override;
    void fechar() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Gives the check box that stands for a mark; the three mark methods go through it.
    QCheckBox *caixa(Marca m) const;

    // The order of these two members matters. m_caixas is built from the cascade inside m_logica,
    // and as the later member it is destroyed first, so its connections end while the lists still
    // exist.
    TelaCondicaoComercial m_logica;
    std::unique_ptr<CaixasCondicoes> m_caixas;
    QCheckBox *chkCodCliente, *chkLerTV, *chkInformacoes;
    // Set at the first show, so that ativar runs only once for a form.
    bool m_ativado = false;
};

// "Envio rápido de pedidos": the conditions of a fast-sending run.
class TFrmCondicaoComercialImpRapida : public screens::ScreenDialog, public VisaoDialogoEnvio
{
    Q_OBJECT
public:
    TFrmCondicaoComercialImpRapida(condicoes::FonteCondicoes &fonte, Configuracao &cfg, QWidget *parent = nullptr);
    ~TFrmCondicaoComercialImpRapida() override;
    CondicaoComercialImpRapida &logica() { return m_logica; }

    // This view must also answer whether a box is visible and enabled, hence the two queries after
    // the macro.
    Q_CAIXAS_CONDICOES_VISAO
    bool visivel(condicoes::Caixa c) const override { return m_caixas->visivel(c); }
    bool habilitado(condicoes::Caixa c) const override { return m_caixas->habilitado(c); }
    void mostrarPainelAlerta() override;
    void mostrarBalao(condicoes::Caixa c, const QString &texto, const QString &titulo, int ms) override;
    void ocultarBaloes() override;
    bool perguntar(const QString &texto, const QString &titulo) override;
    void fechar() override;

protected:
    void showEvent(QShowEvent *e) override;
    // Overrides the QDialog slot, so it also serves a cancel that comes from Qt itself.
    void reject() override;

private:
    // Must stay before m_caixas, for the same reason as in TFrmCondicaoComercial.
    CondicaoComercialImpRapida m_logica;
    std::unique_ptr<CaixasCondicoes> m_caixas;
    QLabel *lblNomeArquivo, *lblDiretorio, *lblMascara;
    QFrame *shapeAlerta;
    // Runs while the alert panel is on screen; reject and fechar stop it.
    QTimer tempoLeitura;
};

// The status form of the fast sending.
class TFrmCondicaoComercialImpRapidaStatus : public screens::ScreenDialog, public StatusEnvio
{
    Q_OBJECT
public:
    TFrmCondicaoComercialImpRapidaStatus(condicoes::FonteCondicoes &fonte, Configuracao &cfg, QWidget *parent = nullptr);
    ~TFrmCondicaoComercialImpRapidaStatus() override;

    // The reference is valid only as long as this form lives.
    TFrmCondicaoComercialImpRapida &dialogo() { return *m_dialogo; }

    void setDiretorio(const QString &texto) override;
    void setMascara(const QString &texto) override;
    void setNomeArquivo(const QString &texto) override;
    void setStatus(const QString &texto) override;
    void setProgresso(int posicao, int maximo) override;
    void mostrar() override;
    void mostrarAlerta(const QString &texto, bool ampliada) override;
    void processarEventos() override;
    void exibirDialogo(CondicaoComercialImpRapida &dialogo) override;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    // The dialog also has this form as its Qt parent. The pointer deletes it first, which takes it
    // off the parent's list of children, so it is not deleted twice.
    std::unique_ptr<TFrmCondicaoComercialImpRapida> m_dialogo;
    QLabel *lblDiretorio, *lblMascara, *lblCaptionNomeArquivo, *lblNomeArquivo, *lblStatusArquivo, *lblAlerta;
    QGroupBox *gbStatusEnvio;
    QProgressBar *pbarProgresso;
    QFrame *shapeAlerta;
    QPushButton *spbFechar;
};

} // namespace commercialterms
