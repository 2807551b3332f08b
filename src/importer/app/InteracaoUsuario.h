#pragma once

#include "importer/app/Entrada.h"
#include "importer/app/PortaGui.h"
#include "importer/app/Timings.h"
#include "importer/core/ProgressPort.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <functional>

namespace importerapp {

// What the window shows; the form mirrors it after every `changed`.
struct Visao
{
    QString tituloModulo;
    QString tituloProcesso;
    QString subTituloProcesso;
    bool subTituloVisivel = true;
    int progresso = 0;           // bar position, 0..100
    int percentual = 0;          // percentage counter
    QString percentualTexto = QStringLiteral("0");
    int altura = 249;            // splash part only; 399 with the progress part
    bool tempoVisivel = false;
    QString tempoTexto;
    QString logo;                // picture file; empty: the built-in picture
};

// The importer's window without widgets (TfrmInteracaoUsuario's logic):
// creation, first activation (worker created and started), the clock that
// closes the window once the worker has ended, and the close that restarts
// the main program. It is also the window side of the worker's progress port.
class InteracaoUsuario : public QObject, public importador::ProgressPort
{
    Q_OBJECT
public:
    // Creates the worker for the given port (the GUI hand-over); may throw.
    using FabricaWorker = std::function<QThread *(importador::ProgressPort &port)>;
    using Reinicio = std::function<void(const QString &programFolder, const QString &modo, int codigo)>;

    InteracaoUsuario(const Argumentos &args, const QString &pastaPrograma, Mensagens &mensagens,
                     FabricaWorker fabrica, Reinicio reinicio, const Timings &timings,
                     QObject *parent = nullptr);
    ~InteracaoUsuario() override;

    // FormCreate, FormActivate (the first one only), one clock tick, FormClose.
    void formCreate();
    void formActivate();
    void tick();
    void formClose();

    // Window operations of the worker's steps (GUI thread).
    void setTituloModulo(const QString &text) override;
    void setTituloProcesso(const QString &text) override;
    void setSubTituloProcesso(const QString &text) override;
    void setSubTituloVisivel(bool visible) override;
    void zerarProgresso() override;
    void incrementarProgresso(int n) override;
    void iniciarEtapa(const QString &nome, int total);
    void setTotalEtapas(int n) override;
    void setRetorno(int code) override;
    void registrarFalhaLog(int code) override;
    void exibirMensagem(const QString &text, const QString &kind, const QString &title) override;
    void mostrarErro(const QString &text, const QString &title) override;

    const Visao &visao() const { return m_visao; }
    int retorno() const { return m_retorno; }
    const QList<int> &falhasLog() const { return m_falhasLog; }
    bool workerAtivo() const { return m_workerAtivo; }
    bool relogioAtivo() const { return m_relogio.isActive(); }
    int tempoDecorrido() const { return m_tempoDecorrido; }
    QString etapaAtual() const { return m_etapaAtual; }
    int etapasFeitas() const { return m_etapasFeitas; }
    int totalEtapas() const { return m_totalEtapas; }
    QString arquivoRegras() const { return m_arquivoRegras; }

signals:
    void changed();
    // The window closed: the program ends with this code.
    void encerrar(int codigo);
    // An error in a window handler: the program ends at once, no restart.
    void abortar(int codigo);

private:
    void guardado(const std::function<void()> &handler);
    void iniciarWorker();
    void mostrarProgresso();
    void workerTerminou();

    Argumentos m_args;
    QString m_pastaPrograma;
    QString m_arquivoRegras;
    Modo m_modo;
    Mensagens &m_mensagens;
    FabricaWorker m_fabrica;
    Reinicio m_reinicio;
    Timings m_timings;
    PortaGui m_porta;

    Visao m_visao;
    QString m_etapaAtual;
    QString m_formatoSubtitulo;
    int m_etapasFeitas = 0;
    int m_totalEtapas = 0;
    int m_retorno = 0;
    int m_tempoDecorrido = 0; // seconds
    int m_codigoSaida = 0;    // what the window left when it closed
    QList<int> m_falhasLog;

    bool m_ativado = false;
    bool m_fechado = false;
    QPointer<QThread> m_worker;
    bool m_workerAtivo = false;
    QTimer m_relogio;
};

} // namespace importerapp
