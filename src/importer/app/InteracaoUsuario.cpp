/*
 * Drives the importer's window without touching widgets: the state goes into one view record, and
 * a signal tells the form to read it again. After creation has set the initial texts and result,
 * the first activation creates and starts the worker. A clock then polls a flag that the worker's
 * finished signal clears, and the tick that finds it cleared closes the window, which restarts the
 * main program where the mode asks for it and announces the exit code. The worker reaches the
 * setters through the port member, which runs them on this object's thread, so the fields need no
 * lock.
 */
#include "importer/app/InteracaoUsuario.h"

#include "importer/core/ExitCodes.h"

#include <QDir>
#include <QFileInfo>
#include <QTime>

#include <cstdio>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

namespace importerapp {

namespace {

QString nomeClasse(const std::exception &e)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                 std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(e).name());
}

} // namespace

// The folder is stored with a trailing slash because formCreate appends file names to it directly.
// The clock is only configured here; it starts together with the progress part.
InteracaoUsuario::InteracaoUsuario(const Argumentos &args, const QString &pastaPrograma, Mensagens &mensagens,
                                   FabricaWorker fabrica, Reinicio reinicio, const Timings &timings,
                                   QObject *parent)
    : QObject(parent)
    , m_args(args)
    , m_pastaPrograma(pastaPrograma.endsWith(u'/') ? pastaPrograma : pastaPrograma + u'/')
    , m_modo(modoDe(args.modo))
    , m_mensagens(mensagens)
    , m_fabrica(std::move(fabrica))
    , m_reinicio(std::move(reinicio))
    , m_timings(timings)
    , m_porta(this, *this)
{
    m_relogio.setInterval(m_timings.tickMs);
    connect(&m_relogio, &QTimer::timeout, this, [this] { guardado([this] { tick(); }); });
}

InteracaoUsuario::~InteracaoUsuario() = default;

// Exceptions must not escape from a handler into Qt's event loop, so the activation and timer
// handlers run through here. Stopping the clock keeps a later tick from closing the window and
// restarting the main program. The code sent is still 0 unless formClose has already stored the
// result.
void InteracaoUsuario::guardado(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Importador: %s\n", e.what());
        m_relogio.stop();
        emit abortar(m_codigoSaida);
    }
}

void InteracaoUsuario::formCreate()
{
    m_etapasFeitas = 0;
    m_etapaAtual.clear();
    m_visao.altura = 249;
    m_tempoDecorrido = 0;
    m_retorno = importador::codigo::Sucesso;

    const QString splash = m_pastaPrograma + QStringLiteral("splash.jpg");
    const QString splashSistema = m_pastaPrograma + QStringLiteral("Sistemasplash.jpg");
    // The first picture that exists wins; with neither, the path stays empty and the built-in
    // picture is used.
    if (QFileInfo(splash).isFile())
        m_visao.logo = splash;
    else if (QFileInfo(splashSistema).isFile())
        m_visao.logo = splashSistema;

    if (m_modo == Modo::CargaExterna) {
        m_arquivoRegras = m_args.argumento5;
        m_visao.tituloModulo = QStringLiteral("Aguardando término do processo do Quillotra de Pedidos");
        m_formatoSubtitulo.clear();
        m_visao.subTituloProcesso.clear();
        m_visao.tituloProcesso.clear();
    }
    emit changed();
}

void InteracaoUsuario::formActivate()
{
    // A window can be activated many times, but a second worker must not be started.
    if (m_ativado)
        return;
    m_ativado = true;
    guardado([this] { iniciarWorker(); });
}

void InteracaoUsuario::iniciarWorker()
{
    const bool temTrabalho = m_modo == Modo::CargaExterna || m_modo == Modo::ExportarDump
                             || m_modo == Modo::ImportarDump || m_modo == Modo::ApagarBanco;
    if (temTrabalho) {
        try {
            m_worker = m_fabrica(m_porta);
        } catch (const std::exception &e) {
            m_mensagens.mostrar({QStringLiteral("Erro inicializando importação"),
                                 QStringLiteral("Ocorreu um erro inicializando o processo de importação entre em "
                                                "contato com suporte técnico informando o erro ocorrido: ")
                                     + QStringLiteral("\r\n\r\n") + nomeClasse(e) + u' '
                                     + QString::fromLocal8Bit(e.what()),
                                 Caixa::Icone::Erro, false});
            m_retorno = importador::codigo::FalhaCriarWorker;
        }
    }

    QString motivo;
    // A null worker means either a mode without work here or a creation that failed above.
    if (!m_worker) {
        motivo = QStringLiteral("Não há processo de importação para o modo \"%1\".").arg(m_args.modo);
    } else {
        // Connected before the start, so that even a very short run cannot end unnoticed. The
        // queued call clears the flag on this object's thread, where tick reads it.
        connect(m_worker, &QThread::finished, this, [this] { workerTerminou(); }, Qt::QueuedConnection);
        m_workerAtivo = true;
        m_worker->start();
        // Neither running nor finished means the thread never started. A run that is already over
        // counts as started.
        if (!m_worker->isRunning() && !m_worker->isFinished()) {
            m_workerAtivo = false;
            motivo = QStringLiteral("O processo de importação não pôde ser iniciado.");
        }
    }
    if (!motivo.isEmpty()) {
        m_mensagens.mostrar({QStringLiteral("Erro executando importação"),
                             QStringLiteral("Ocorreu um erro na execução do processo de importação entre em contato "
                                            "com suporte técnico informando o erro ocorrido: ")
                                 + QStringLiteral("\r\n\r\n") + motivo,
                             Caixa::Icone::Erro, false});
        m_retorno = importador::codigo::FalhaIniciarWorker;
    }
    // Scheduled after a failure as well: the clock must run for the window to close, and with no
    // active worker its first tick does that.
    QTimer::singleShot(m_timings.activationPauseMs, this, [this] { guardado([this] { mostrarProgresso(); }); });
}

void InteracaoUsuario::mostrarProgresso()
{
    m_visao.altura = 399;
    m_visao.tempoVisivel = true;
    m_relogio.start();
    emit changed();
}

void InteracaoUsuario::workerTerminou()
{
    // Only the flag changes here; the next tick does the closing. The pointer is dropped because
    // the thread object may delete itself after finishing.
    m_workerAtivo = false;
    m_worker = nullptr;
}

void InteracaoUsuario::tick()
{
    ++m_tempoDecorrido;
    // Seconds are added to midnight, so 3725 shows as 01:02:05, and a run of 24 hours starts again
    // at 00:00:00.
    m_visao.tempoTexto = QTime(0, 0).addSecs(m_tempoDecorrido).toString(QStringLiteral("HH:mm:ss"));
    emit changed();
    if (!m_workerAtivo) {
        m_relogio.stop();
        formClose();
    }
}

void InteracaoUsuario::formClose()
{
    // Closing twice must not restart the main program a second time.
    if (m_fechado)
        return;
    m_fechado = true;
    // The restart comes before the exit signal, since the program may end in response to that
    // signal.
    if (reiniciaPrincipal(m_modo))
        m_reinicio(m_pastaPrograma, m_args.modo, m_retorno);
    m_codigoSaida = m_retorno;
    emit encerrar(m_codigoSaida);
}

void InteracaoUsuario::setTituloModulo(const QString &text)
{
    m_visao.tituloModulo = text;
    emit changed();
}

void InteracaoUsuario::setTituloProcesso(const QString &text)
{
    m_visao.tituloProcesso = text;
    emit changed();
}

void InteracaoUsuario::setSubTituloProcesso(const QString &text)
{
    m_visao.subTituloProcesso = text;
    emit changed();
}

void InteracaoUsuario::setSubTituloVisivel(bool visible)
{
    m_visao.subTituloVisivel = visible;
    emit changed();
}

void InteracaoUsuario::zerarProgresso()
{
    m_visao.progresso = 0;
    m_visao.percentual = 0;
    m_visao.percentualTexto = QStringLiteral("0");
    emit changed();
}

void InteracaoUsuario::incrementarProgresso(int n)
{
    // Landing exactly on 100 is a normal step: 90 plus 10 moves the bar and the percentage
    // together. Going past it, as 95 plus 10 does, pins the bar at 100 and leaves the percentage
    // and its text at 95.
    if (m_visao.progresso + n > 100) {
        m_visao.progresso = 100;
    } else {
        m_visao.progresso += n;
        m_visao.percentual += n;
        m_visao.percentualTexto = QString::number(m_visao.percentual);
    }
    emit changed();
}

void InteracaoUsuario::iniciarEtapa(const QString &nome, int total)
{
    Q_UNUSED(total);
    // Repeating the current step's name advances the bar by 10; only a change of name resets the
    // bar and counts as another step.
    if (nome == m_etapaAtual) {
        incrementarProgresso(10);
        return;
    }
    m_etapaAtual = nome;
    zerarProgresso();
    setTituloProcesso(QStringLiteral("Processando ") + nome);
    // The subtitle pattern is always empty, so the step counters never show.
    setSubTituloProcesso(m_formatoSubtitulo);
    ++m_etapasFeitas;
}

void InteracaoUsuario::setTotalEtapas(int n)
{
    m_totalEtapas = n;
    m_etapasFeitas = 0;
}

void InteracaoUsuario::setRetorno(int code) { m_retorno = code; }

void InteracaoUsuario::registrarFalhaLog(int code)
{
    m_falhasLog << code;
    std::fprintf(stderr, "Importador: falha no arquivo de log (código %d)\n", code);
}

void InteracaoUsuario::exibirMensagem(const QString &text, const QString &kind, const QString &title)
{
    // Other kinds are dropped without a box. The box offers Cancel, but no answer is returned to
    // the caller.
    if (kind == QLatin1String("W") || kind == QLatin1String("E") || kind == QLatin1String("I"))
        m_mensagens.mostrar({title, text, Caixa::Icone::Nenhum, true});
}

void InteracaoUsuario::mostrarErro(const QString &text, const QString &title)
{
    m_mensagens.mostrar({title, text, Caixa::Icone::Erro, false});
}

} // namespace importerapp
