/*
 * Runs one client connection from start-up to exit, driven by socket, timer and dialler events.
 * start() reads the configuration, checks that the run may go on and begins connecting. Received
 * bytes pass through pump(), which feeds a running transfer or cuts lines for handleLine() and
 * dispatch(). While an upload, pause or backup is going on, lines wait, and onReadyRead() is
 * called again when it ends. Closing down leads to finish(), which stops the timers, drops the
 * socket, cleans up and emits ended().
 */
#include "commclient/Session.h"

#include "commclient/ClientModel.h"
#include "commclient/DialupUpdate.h"
#include "commclient/FileCommands.h"
#include "commclient/Limits.h"
#include "commclient/LoginPrep.h"
#include "commclient/MacroExpander.h"
#include "commclient/Startup.h"
#include "commclient/Tokenizer.h"
#include "commclient/ZipCommands.h"
#include "exchange/resultcodes/USorvaneErr.h"
#include "core/RegionalFormat.h"
#include "core/Win1252.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Shell.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <utility>

namespace commclient {

namespace {

// The trailing '/' lets file names be appended directly. canonicalFilePath() is empty for a path
// that does not exist, and then the folder is used as given.
QString canonicalProgramFolder()
{
    const QString f = platform::programFolder();
    QString c = QFileInfo(f).canonicalFilePath();
    if (c.isEmpty())
        c = f;
    return c.endsWith(u'/') ? c : c + u'/';
}

// Windows socket error numbers, as the messages show them.
int socketErrorCode(QAbstractSocket::SocketError e)
{
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    case QAbstractSocket::HostNotFoundError:
        return 11001;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10055;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::NetworkError:
        return 10051;
    case QAbstractSocket::AddressInUseError:
        return 10048;
    default:
        return 10004;
    }
}

QString nowText()
{
    return core::RegionalFormat::current().formatDateTime(QDateTime::currentDateTime());
}

} // namespace

// Copies the switches, makes the working folders and wires the signals, but opens no connection;
// that waits for start(). The callbacks given to the context and the transfer engine hold this
// object, so they must not be called once it is gone.
Session::Session(const QStringList &arguments, const Timings &timings, QObject *parent)
    : QObject(parent),
      m_ctx(std::make_unique<ClientContext>(canonicalProgramFolder(), timings)),
      m_banner(std::make_unique<Banner>(timings.secondMs)),
      m_tmodem(false, timings.tmodemReplyWaitMs, timings.tmodemPacketWaitMs)
{
    ClientContext &ctx = *m_ctx;
    m_startTime = QDateTime::currentDateTime();
    // Cuts the start time down to the whole second: 10:15:30.750 becomes 10:15:30.000.
    m_startTime = m_startTime.addMSecs(-m_startTime.time().msec());

    const Switches sw = parseSwitches(arguments);
    ctx.company = sw.company;
    m_iniSwitch = sw.ini;
    ctx.servico = sw.servico;
    ctx.switchUserId = sw.userId;
    ctx.switchPassword = sw.password;
    ctx.userIdGiven = sw.userIdGiven;
    m_rasUser = sw.rasUserId;
    m_rasPassword = sw.rasPassword;
    m_rasUserGiven = sw.rasUserGiven;
    m_rasPasswordGiven = sw.rasPasswordGiven;
    m_dialAttempts = sw.dialRetry;
    m_gravarLogSwitch = sw.gravarLog;
    m_gravarLogGiven = sw.gravarLogGiven;
    ctx.debug = sw.debug;
    ctx.execDelphi = sw.execDelphi;
    for (const QString &m : sw.messages)
        ctx.model.addMessage(m);

    m_tmodem.setDebug(ctx.debug);

    for (const char *sub : {"Upload", "Download", "Backup", "Upgrade"})
        QDir(ctx.programFolder).mkpath(QLatin1String(sub));

    // Opens the log this early only when the switch says SIM. When the switch was given, with
    // whatever value, start() no longer looks at GRAVARLOG in the file.
    if (m_gravarLogGiven && m_gravarLogSwitch == u"SIM") {
        ctx.log.open(ClientLog::fileNameFor(ctx.programFolder, m_startTime));
        const auto &rf = core::RegionalFormat::current();
        ctx.logLine(QStringLiteral("Inicio Ferrolo:") + rf.formatDate(m_startTime.date()) + u' '
                    + rf.formatTime(m_startTime.time()));
    }

    // Bytes for a socket that is not connected are dropped silently, so a command may reply
    // without checking the connection first.
    ctx.sendBytes = [this](const QByteArray &b) {
        if (m_socket.state() == QAbstractSocket::ConnectedState)
            m_socket.write(b);
    };
    ctx.sendBacklog = [this] { return m_socket.bytesToWrite(); };

    m_tmodem.setSend([this](const QByteArray &b) { m_ctx->sendRaw(b); });
    m_tmodem.setTrace([this](const QString &t) { m_ctx->traceMessage(t); });

    // Limits what Qt reads ahead. While pump() leaves bytes unread, for example during a pause,
    // the buffer fills up and TCP slows the sender down.
    m_socket.setReadBufferSize(MaxLineBytes);
    connect(&m_socket, &QTcpSocket::stateChanged, this, &Session::onSocketStateChanged);
    connect(&m_socket, &QTcpSocket::connected, this, &Session::onSocketConnected);
    connect(&m_socket, &QTcpSocket::disconnected, this, &Session::onSocketDisconnected);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &Session::onSocketError);
    connect(&m_socket, &QTcpSocket::readyRead, this, &Session::onReadyRead);
    connect(&m_socket, &QTcpSocket::bytesWritten, this, &Session::onBytesWritten);

    m_connectTimer.setInterval(timings.secondMs);
    m_countdownTimer.setInterval(timings.secondMs);
    m_clockTimer.setInterval(timings.secondMs);
    m_transferTimer.setInterval(timings.transferTickMs);
    connect(&m_connectTimer, &QTimer::timeout, this, &Session::connectTick);
    connect(&m_countdownTimer, &QTimer::timeout, this, &Session::countdownTick);
    connect(&m_clockTimer, &QTimer::timeout, this,
            [this] { m_ctx->model.setClockSeconds(m_ctx->model.clockSeconds() + 1); });
    connect(&m_transferTimer, &QTimer::timeout, this, &Session::transferTick);
    connect(&m_watchdog, &QTimer::timeout, this, &Session::watchdogFired);
    connect(&m_backupTimer, &QTimer::timeout, this, &Session::backupPoll);
    m_pauseTimer.setSingleShot(true);
    connect(&m_pauseTimer, &QTimer::timeout, this, &Session::pauseEnded);
    connect(m_banner.get(), &Banner::closed, this, [this] {
        // Taken out before it is called, so the continuation may show another banner and store its
        // own follow-up. After the end of the run it is dropped.
        auto then = std::exchange(m_bannerThen, nullptr);
        if (then && !m_finished)
            then();
    });

    m_dialler = platform::dialup::backend().createDialler(this);
    connect(m_dialler.get(), &platform::dialup::Dialler::connected, this, &Session::onDialConnected);
    connect(m_dialler.get(), &platform::dialup::Dialler::dialError, this, &Session::onDialError);
    connect(m_dialler.get(), &platform::dialup::Dialler::dialStatus, this,
            [this](int) { m_ctx->message(m_dialler->errorText(0)); });
    connect(m_dialler.get(), &platform::dialup::Dialler::disconnected, this, [this] {
        if (m_ctx->debug)
            m_ctx->message(QStringLiteral("DBG: dial-up desconectado"));
        m_ctx->message(QStringLiteral("Dial-up desconectado"));
    });
}

// finish() has already cleaned up when m_finished is set. The signals are cut before abort(),
// which would otherwise run onSocketDisconnected() during destruction.
Session::~Session()
{
    if (!m_finished)
        cleanUp();
    m_socket.disconnect(this);
    m_socket.abort();
}

// ---------------------------------------------------------------- start-up

void Session::refuse(const QString &text)
{
    // The run ends here with code 0 and no return-code file is written, so callers have to return
    // right after it.
    ClientContext &ctx = *m_ctx;
    if (ctx.interactive() && ctx.ui)
        ctx.ui->showMessage(Ui::Kind::Error, text, {});
    ctx.logLine(text.toUpper());
    finish(0);
}

// Writes the return-code file before finishing, so a listener to ended() can already read it.
void Session::endWithCode(int code)
{
    m_ctx->exitCode = code;
    writeReturnCode(code);
    finish(code);
}

// Works once, since m_state leaves NotStarted at the first call. The order matters: the
// configuration comes first, then the jail, the checks against other runs, the log-in preparation
// and finally the connection. A step that fails ends the run and returns.
void Session::start()
{
    if (m_state != NotStarted || m_finished)
        return;
    m_state = Configured;
    ClientContext &ctx = *m_ctx;
    ctx.model.resetCounters();

    // Configuration file.
    QString ini;
    // A path from the switch is relative to the current folder. When it names no file, Ferrolo.ini
    // in the program folder is tried instead.
    if (!m_iniSwitch.isEmpty()) {
        const QString local = platform::toNative(m_iniSwitch, QDir::currentPath());
        ini = QFileInfo(local).isFile() ? QFileInfo(local).canonicalFilePath() : QString();
    }
    QString shownIni = ctx.programFolder + QStringLiteral("Ferrolo.ini");
    if (ini.isEmpty()) {
        const QString found = platform::findFileCaseInsensitive(ctx.programFolder, QStringLiteral("Ferrolo.ini"));
        if (!found.isEmpty() && QFileInfo(found).isFile())
            ini = QFileInfo(found).canonicalFilePath();
    }
    if (ini.isEmpty()) {
        refuse(QStringLiteral("Arquivo INI nao encontrado: ") + shownIni);
        return;
    }
    {
        // Opened just to learn whether it can be read and to have the error text; the end of the
        // block closes it again before IniFile gets the path.
        QFile f(ini);
        if (!f.open(QIODevice::ReadOnly)) {
            refuse(QStringLiteral("Erro lendo arquivo INI: ") + f.errorString());
            return;
        }
    }
    ctx.iniPath = ini;
    ctx.ini = std::make_unique<core::IniFile>(ini);
    if (ctx.company.isEmpty()) {
        refuse(QStringLiteral("A empresa não foi especificada"));
        return;
    }

    // [SORVANE]
    const QString sorvane = QStringLiteral("SORVANE");
    if (!ctx.debug)
        ctx.debug = ctx.read(sorvane, QStringLiteral("DEBUG")).toUpper() == u"SIM";
    // Told a second time, because DEBUG in the file may have turned tracing on after the
    // constructor passed on the switch.
    m_tmodem.setDebug(ctx.debug);
    const QString errorFile = ctx.read(sorvane, QStringLiteral("ERRORFILENAME"));
    if (!errorFile.isEmpty()) {
        const QString local = platform::toNative(errorFile, ctx.programFolder);
        // The file may not exist yet, so the test is on the folder that is to hold it.
        if (QFileInfo(QFileInfo(local).absolutePath()).isDir())
            ctx.returnCodeFile = local;
    }
    ctx.write(sorvane, QStringLiteral("VERSION"), QLatin1String(ClientVersion));
    ctx.write(sorvane, QStringLiteral("MODEL"), QStringLiteral("WIN32"));

    // A listener may end the run from inside this signal, hence the test right after it.
    emit configured();
    if (m_finished)
        return;

    ctx.options = ctx.read(QStringLiteral("RUNTIME"), QStringLiteral("OPTIONS"));

    // Company section.
    m_accessMode = ctx.ini->readInteger(ctx.company, QStringLiteral("ACCESSMODE"), 1);
    m_dialDelay = ctx.ini->readInteger(ctx.company, QStringLiteral("DIALDELAY"), 0);
    if (!m_rasUserGiven)
        m_rasUser = ctx.read(ctx.company, QStringLiteral("RASLOGIN"));
    if (!m_rasPasswordGiven)
        m_rasPassword = ctx.read(ctx.company, QStringLiteral("RASPASSWORD"));
    QString teste5 = ctx.read(ctx.company, QStringLiteral("TESTE5MIN"));
    if (!ctx.ini->valueExists(ctx.company, QStringLiteral("TESTE5MIN")))
        ctx.write(ctx.company, QStringLiteral("TESTE5MIN"), QStringLiteral("NAO"));
    if (!m_gravarLogGiven) {
        if (!ctx.ini->valueExists(ctx.company, QStringLiteral("GRAVARLOG")))
            ctx.write(ctx.company, QStringLiteral("GRAVARLOG"), QStringLiteral("NAO"));
        if (ctx.read(ctx.company, QStringLiteral("GRAVARLOG")).toUpper() == u"SIM")
            ctx.log.open(ClientLog::fileNameFor(ctx.programFolder, m_startTime));
    }
    // Service mode turns the five-minute rule on even when TESTE5MIN is not SIM. An empty
    // m_startTimeFile means that the rule is skipped further down.
    const bool service = ctx.servico == u"SIM";
    if (teste5.toUpper() == u"SIM" || service)
        m_startTimeFile = ctx.programFolder + QStringLiteral("FerroloTimeLog.log");

    if (m_accessMode == 3) {
        refuse(QStringLiteral("Modo de acesso TTY ainda não está implementado"));
        return;
    }

    // Telephone and the dial-up entry.
    {
        int removed = 0;
        const QString phone = removeBlanks(ctx.read(ctx.company, QStringLiteral("PHONE")), &removed);
        if (removed > 0)
            ctx.write(ctx.company, QStringLiteral("PHONE"), phone);
    }
    if (m_accessMode == 1 || m_accessMode == 2) {
        const bool known = !m_rasUser.isEmpty() || !m_rasPassword.isEmpty();
        const bool asked = ctx.read(ctx.company, QStringLiteral("ALTERARDIALUP"), QStringLiteral("NAO")).toUpper() == u"SIM";
        if (known || asked) {
            if (updateDialupEntry(ctx, *m_dialler, m_rasUser, m_rasPassword))
                ctx.write(ctx.company, QStringLiteral("ALTERARDIALUP"), QStringLiteral("NAO"));
        }
    }
    // A value outside 1..4 acts as mode 1, which tries TCP first and dials once the addresses have
    // failed.
    if (m_accessMode < 1 || m_accessMode > 4)
        m_accessMode = 1;

    // Servers.
    m_servers = serverAddresses(ctx);
    {
        int removed = 0;
        const QString port = removeBlanks(ctx.read(ctx.company, QStringLiteral("CMDPORT"), QStringLiteral("0")), &removed);
        if (removed > 0)
            ctx.write(ctx.company, QStringLiteral("CMDPORT"), port);
        bool ok = false;
        const uint p = port.toUInt(&ok);
        // Checked against 65535 before narrowing, so 70000 becomes 0 and not 4464.
        m_port = ok && p <= 65535 ? static_cast<quint16>(p) : 0;
    }
    m_dialupName = ctx.read(ctx.company, QStringLiteral("DIALUPNAME"));
    if (m_servers.isEmpty()) {
        refuse(QStringLiteral("O IP do servidor não foi especificado"));
        return;
    }
    if ((m_accessMode == 1 || m_accessMode == 2) && m_dialupName.isEmpty()) {
        refuse(QStringLiteral("O dial-up não foi especificado"));
        return;
    }

    // The folders the server may reach, as they are now.
    QStringList roots{ctx.programFolder};
    for (int i = 0; i <= 5; ++i) {
        const QString dir = ctx.read(ctx.company, QStringLiteral("DIR") + QString::number(i));
        if (!dir.isEmpty())
            roots << platform::toNative(dir, ctx.programFolder);
        // DIR0 also names the installation folder for backupStart(). It is fixed here in canonical
        // form, so a later change in the configuration does not move it. The trailing '/' is
        // needed because backupStart() compares folders as text.
        if (i == 0 && !dir.isEmpty()) {
            QString c = QFileInfo(roots.last()).canonicalFilePath();
            if (c.isEmpty())
                c = roots.last();   // missing: nothing will be found there
            ctx.installationFolder = c.endsWith(u'/') ? c : c + u'/';
        }
    }
    // Roots are taken once and missing folders are skipped, so one created later can be reached
    // only if it lies under another root.
    ctx.jail.setRoots(roots);

    // One run at a time; five minutes between runs.
    if (!singleInstanceAccepts()) {
        const QString m = QStringLiteral("Já existe um Ferrolo sendo executado !\r\nAguarde o término da outra conexão, "
                                         "antes de executar o Ferrolo novamente.");
        if (!service && ctx.ui)
            ctx.ui->showMessage(Ui::Kind::Warning, m, {});
        ctx.logLine(oneLine(m));
        endWithCode(47);
        return;
    }
    if (!m_startTimeFile.isEmpty()) {
        QString error;
        const bool accepted = fiveMinuteRuleAccepts(m_startTimeFile, m_startTime, ctx.timings.minRunIntervalMs, &error);
        // An error text is logged but does not refuse the run by itself; that is decided by
        // accepted alone.
        if (!error.isEmpty())
            ctx.logLine(QStringLiteral("ERROR Calculo Hora: ") + error);
        if (!accepted) {
            const QString m = QStringLiteral("Um Ferrolo foi executado com menos de 5 minutos.\r\nAguarde até que passe 5 "
                                             "minutos após a última execução.");
            if (!service && ctx.ui)
                ctx.ui->showMessage(Ui::Kind::Warning, m, {});
            ctx.logLine(oneLine(m));
            endWithCode(47);
            return;
        }
    }

    // Log-in preparation.
    ctx.logLine(QStringLiteral("Inicio OtimizaLogin:") + nowText());
    const int prep = prepareLogin(ctx);
    ctx.logLine(QStringLiteral("Fim OtimizaLogin:") + nowText());
    if (m_finished)
        return;
    // Turns the result into the end of the run: -1 ends with 0 and no return-code file, 1 gives 47
    // as for a second instance, 10 gives 48, and another non-zero value gives 19.
    if (prep == -1) {
        finish(0);
        return;
    }
    if (prep == 1) {
        endWithCode(47);
        return;
    }
    if (prep == 10) {
        endWithCode(48);
        return;
    }
    if (prep != 0) {
        endWithCode(19);
        return;
    }

    // Armed before connecting, so a server that does not answer at all is covered too.
    restartWatchdog(ctx.timings.watchdogStartMs);
    startConnection();
}

// Uses two instance names, the caption and the caption with " (2)". A normal run needs the first
// and nobody holding the second. A run with execDelphi ignores the second while the first is free
// and falls back on it otherwise, so it can stand beside a normal run already going.
bool Session::singleInstanceAccepts()
{
    const QString cls = QStringLiteral("TfrmMain");
    const QString title = windowCaption();
    m_instance = std::make_unique<platform::SingleInstance>(cls, title);
    m_secondInstance = std::make_unique<platform::SingleInstance>(cls, title + QStringLiteral(" (2)"));
    if (m_instance->tryAcquire()) {
        if (!m_ctx->execDelphi && m_secondInstance->isHeldElsewhere()) {
            m_instance->release();
            return false;
        }
        return true;
    }
    return m_ctx->execDelphi && m_secondInstance->tryAcquire();
}

// Mode 2 dials first and opens TCP in onDialConnected(). Mode 4 opens TCP at once and leaves the
// line up at exit. The others try TCP after a short delay, and for mode 1 onSocketError() may turn
// to dialling later.
void Session::startConnection()
{
    switch (m_accessMode) {
    case 2:
        m_state = Dialling;
        if (m_dialDelay < 1) {
            dial();
        } else {
            m_connectDelay = m_dialDelay;
            m_connectTimer.start();
        }
        break;
    case 4:
        m_dialler->setHangUpOnExit(false);
        m_state = Tcp;
        openSocket();
        break;
    default:
        m_connectDelay = 1;
        m_state = WaitingTcpFirst;
        m_connectTimer.start();
        break;
    }
}

// ---------------------------------------------------------------- connection

void Session::openSocket()
{
    if (m_finished)
        return;
    // The index runs past the end once the last address has failed; a later attempt then starts
    // again at the first.
    if (m_serverIndex >= m_servers.size())
        m_serverIndex = 0;
    const QString address = m_servers.value(m_serverIndex);
    // Lets onSocketError() tell a failed attempt, which moves on to the next address, from a
    // connection that broke after it was up.
    m_attemptConnected = false;
    m_socket.abort();
    // A QHostAddress needs no name lookup. Characters other than digits and dots are dropped
    // before it is built.
    if (isNumericAddress(address)) {
        QString numeric;
        for (const QChar c : address)
            if (c.isDigit() || c == u'.')
                numeric += c;
        m_socket.connectToHost(QHostAddress(numeric), m_port);
    } else {
        m_socket.connectToHost(address, m_port);
    }
}

void Session::closeConnection()
{
    // What the kernel takes now goes out; nothing waits.
    if (m_socket.state() == QAbstractSocket::ConnectedState && m_socket.bytesToWrite() > 0)
        m_socket.flush();
    // abort() on a connected socket emits disconnected(), which normally clears m_socketUp. The
    // direct call covers the case where it is still set, so the state of the lost connection is
    // dropped before this method returns.
    const bool wasUp = m_socketUp;
    m_socket.abort();
    if (wasUp && m_socketUp)
        onSocketDisconnected();
}

void Session::dial()
{
    ClientContext &ctx = *m_ctx;
    // Stays set for the rest of the run, so mode 1 turns from TCP to dialling no more than once.
    m_dialStarted = true;
    ctx.message(QStringLiteral("Discando para o servidor"));
    ctx.message(QStringLiteral("Dial-up: ") + m_dialupName);
    m_dialler->setEntryName(m_dialupName);
    if (!m_rasUser.isEmpty()) {
        m_dialler->setUserName(m_rasUser);
        ctx.message(ctx.debug ? QStringLiteral("DBG: conectando utilizando Usuario: ") + m_rasUser
                              : QStringLiteral("Usuario: ") + m_rasUser);
    }
    if (!m_rasPassword.isEmpty())
        m_dialler->setPassword(m_rasPassword);
    m_dialler->dial();
    startClock();
}

void Session::connectTick()
{
    if (m_ctx->debug)
        m_ctx->message(QStringLiteral("DBG: ConnectTimer ") + QString::number(m_connectDelay));
    // Counts down on one tick and acts on a later one: a delay of 1 becomes 0 on the first tick,
    // and the second tick opens the socket or dials.
    if (m_connectDelay > 0) {
        --m_connectDelay;
        return;
    }
    m_connectTimer.stop();
    if (m_state == WaitingTcpFirst || m_state == Tcp)
        openSocket();
    else if (m_state == Dialling)
        dial();
}

void Session::onSocketStateChanged(QAbstractSocket::SocketState s)
{
    if (s == QAbstractSocket::ConnectingState)
        m_ctx->message(QStringLiteral("Conectando com o servidor."));
}

void Session::onSocketConnected()
{
    ClientContext &ctx = *m_ctx;
    m_socketUp = true;
    m_attemptConnected = true;
    ctx.connected = true;
    ctx.message(QStringLiteral("Conexão com servidor aberta."));
    startClock();
    ++m_tcpConnections;
}

// Reached from the signal and from closeConnection(); m_socketUp turns a second call into nothing.
// Transfers, the pending pause and unread bytes belong to the lost connection and are dropped
// first, even when the run is closing on purpose.
void Session::onSocketDisconnected()
{
    ClientContext &ctx = *m_ctx;
    if (!m_socketUp)
        return;
    m_socketUp = false;
    ctx.connected = false;
    if (m_tmodemRunning) {
        m_tmodem.cancel();
        m_tmodemRunning = false;
        m_transferTimer.stop();
    }
    m_stream.abort();
    m_upload.abort();
    // The continuation goes with the timer, or it would later send into a new connection.
    m_pauseTimer.stop();
    m_pauseThen = nullptr;
    m_buffer.clear();
    m_discarding = false;
    // Set around a deliberate close, so that no disconnect message appears and no countdown or
    // hang-up starts beside the one the caller arranges.
    if (m_closingNow || m_finished)
        return;
    // A line dialled by this run is hung up when the server goes away, and the countdown ends the
    // run.
    if (m_accessMode != 4 && m_dialCompleted) {
        m_state = HangingUp;
        m_dialler->hangUp();
        startCountdown();
    }
    ctx.message(QStringLiteral("Desconectado do servidor"));
    ctx.model.setCancelCaption(QStringLiteral("          Sair"));
    stopClock(false);
    if (m_quitOnDisconnect)
        startCountdown();
}

void Session::onSocketError(QAbstractSocket::SocketError e)
{
    ClientContext &ctx = *m_ctx;
    if (m_finished || m_closingNow)
        return;
    const int code = socketErrorCode(e);
    // Nothing was connected yet, so the next address gets its turn. With two servers the first
    // failure moves the index to 1 and retries there; the second moves it to 2, past the list, and
    // dialling or the countdown takes over.
    if (!m_attemptConnected) {
        if (ctx.debug)
            ctx.message(QStringLiteral("DBG: erro na conexao TCP(") + QString::number(code)
                        + QStringLiteral("), tentando novamente"));
        ++m_serverIndex;
        if (m_serverIndex < m_servers.size()) {
            ctx.message(QStringLiteral("Erro na conexao TCP(") + QString::number(code) + QStringLiteral(")."));
            ctx.message(QStringLiteral("Tentando conexao TCP em outro IP: ") + m_servers.at(m_serverIndex));
            m_quitOnDisconnect = false;
            m_socket.abort();
            m_state = Tcp;
            // The retry goes through the timer, so the new attempt starts from a fresh event and
            // not inside the error signal of the old one.
            m_connectDelay = 1;
            m_connectTimer.start();
            return;
        }
        m_quitOnDisconnect = true;
        // Mode 1 dials once every address failed, however many there were.
        if (m_accessMode == 1 && !m_dialStarted) {
            if (ctx.debug)
                ctx.message(QStringLiteral("DBG: iniciando discagem"));
            m_state = Dialling;
            if (m_dialDelay < 1) {
                dial();
            } else {
                m_connectDelay = m_dialDelay;
                m_connectTimer.start();
            }
            return;
        }
        ctx.message(QStringLiteral("Erro(") + QString::number(code) + QStringLiteral(") de conexão com o servidor"));
        startCountdown();
        return;
    }
    if (e == QAbstractSocket::RemoteHostClosedError)
        return;   // the disconnect handling ends the run
    ctx.message(QStringLiteral("Erro(") + QString::number(code) + QStringLiteral(") de comunicação com o servidor"));
    startCountdown();
}

void Session::onDialConnected()
{
    ClientContext &ctx = *m_ctx;
    m_dialCompleted = true;
    ctx.message(QStringLiteral("Conectado via PPP"));
    // In mode 1 the addresses had failed before dialling and left the index past the end, so the
    // new link begins again with the first server.
    if (m_serverIndex >= m_servers.size())
        m_serverIndex = 0;
    if (ctx.debug)
        ctx.message(QStringLiteral("DBG: conectando em ") + m_servers.value(m_serverIndex) + u':' + QString::number(m_port));
    m_state = Tcp;
    openSocket();
}

void Session::onDialError(int code)
{
    ClientContext &ctx = *m_ctx;
    // An error that arrives after a cancel or a change of state must not start a redial.
    if (m_finished || m_state != Dialling)
        return;
    const QString text = m_dialler->errorText(code);
    if (ctx.debug)
        ctx.message(QStringLiteral("DBG: RAS error (") + QString::number(code) + QStringLiteral("): ") + text);
    ctx.message(text);
    ctx.message(QStringLiteral("Erro do dial-up \"") + text + u'"');
    stopClock(true);
    // Counts the dials left, this one included: with 3, the first two errors lead to a redial and
    // the third ends the run.
    --m_dialAttempts;
    if (m_dialAttempts <= 0) {
        ctx.message(QStringLiteral("Tentativas de discagem esgotadas, encerrando FerroloW"));
        startCountdown();
        return;
    }
    ctx.message(QStringLiteral("Rediscando, ") + QString::number(m_dialAttempts) + QStringLiteral(" tentativa restantes"));
    // At least 1, so even a delay of 0 leaves a gap between two dials.
    m_connectDelay = std::max(1, m_dialDelay);
    m_state = Dialling;
    m_connectTimer.start();
}

void Session::watchdogFired()
{
    if (m_finished)
        return;
    // Tested before the count grows: a count of 2 still leaves the flag false, a count of 3 sets
    // it. With the flag set, losing an open connection starts the countdown.
    m_quitOnDisconnect = m_watchdogFirings > 2;
    ++m_watchdogFirings;
    closeConnection();
    if (m_finished)
        return;
    m_dialler->setHangUpOnExit(false);
    m_state = Tcp;
    openSocket();
}

// Starting a running QTimer restarts it, so a call gives the full new span whatever was left of
// the old one.
void Session::restartWatchdog(int ms)
{
    m_watchdog.start(ms);
}

void Session::startClock()
{
    m_clockTimer.start();
}

void Session::stopClock(bool reset)
{
    m_clockTimer.stop();
    if (reset)
        m_ctx->model.setClockSeconds(0);
}

void Session::cancel()
{
    ClientContext &ctx = *m_ctx;
    if (m_finished)
        return;
    ctx.model.showPage(ClientModel::Page::Status);
    // m_state is set after closeConnection() in these branches, because onSocketDisconnected()
    // runs inside it and may set HangingUp, which would otherwise be the state that stays.
    if (m_tmodemRunning && m_tmodem.active()) {
        m_tmodem.cancel();
        ctx.message(QStringLiteral("Transmissão cancelada pelo usuário"));
        closeConnection();
        m_state = Cancelled;
    } else {
        stopClock(false);
        // A further cancel, with the connection already gone: what remains is to hang up the line,
        // except in mode 4.
        if (m_state == Cancelled) {
            if (m_accessMode != 4)
                m_dialler->hangUp();
            m_state = HangingUp;
        } else if (m_state == Dialling) {
            ctx.message(QStringLiteral("Discagem cancelada pelo usuário"));
            if (m_accessMode != 4)
                m_dialler->hangUp();
            m_connectTimer.stop();
            closeConnection();
            m_state = DialCancelled;
        } else {
            ctx.message(QStringLiteral("FerroloW cancelado pelo usuário"));
            m_connectTimer.stop();
            closeConnection();
            m_state = Cancelled;
        }
    }
    startCountdown();
}

// ---------------------------------------------------------------- end of the run

void Session::startCountdown()
{
    // Several events may ask for the end, such as an error followed by a disconnect; the first one
    // starts the countdown and the others change nothing.
    if (m_countdownRunning || m_finished)
        return;
    m_countdownRunning = true;
    m_countdown = 1;
    m_countdownTimer.start();
}

void Session::countdownTick()
{
    ClientContext &ctx = *m_ctx;
    // Starts at 1, so it takes two ticks: the first shows the text and closes the connection, the
    // second writes the return code and finishes.
    if (m_countdown > 0) {
        ctx.model.addMessage(QStringLiteral("Encerrando em ") + QString::number(m_countdown) + QStringLiteral(" segundos"));
        ctx.logLine(QStringLiteral("Encerrando em ") + QString::number(m_countdown) + QStringLiteral(" segundos"));
        if (m_countdown == 1) {
            m_closingNow = true;
            closeConnection();
            m_closingNow = false;
        }
        --m_countdown;
        return;
    }
    m_countdownTimer.stop();
    m_countdownRunning = false;
    writeReturnCode(ctx.exitCode);
    finish(ctx.exitCode);
}

void Session::stopCountdown()
{
    if (!m_countdownRunning)
        return;
    m_countdownTimer.stop();
    m_countdownRunning = false;
    m_ctx->message(QStringLiteral("Encerramento cancelado pelo usuário"));
}

// Without a configured file there is nothing to write. A failure is shown and logged, but the exit
// code stays as it is and the run goes on ending.
void Session::writeReturnCode(int code)
{
    ClientContext &ctx = *m_ctx;
    if (ctx.returnCodeFile.isEmpty())
        return;
    if (!USorvaneErr::WriteExitCodeFile(code, ctx.returnCodeFile, USorvaneErr::MessageTable::Client)) {
        if (ctx.interactive() && ctx.ui)
            ctx.ui->showMessage(Ui::Kind::Error,
                                QStringLiteral("Erro gravando código de retorno\r\n(") + ctx.returnCodeFile + u')', {});
        ctx.logLine(QStringLiteral("ERRO GRAVANDO CODIGO DE RETORNO\r\n(") + ctx.returnCodeFile + u')');
    }
}

// Removes the lock file only when this run took it, so the lock of another run stays. The fields
// are cleared along the way, which leaves a second call nothing to remove.
void Session::cleanUp()
{
    ClientContext &ctx = *m_ctx;
    if (ctx.lockOurs && !ctx.lockPath.isEmpty())
        QFile::remove(ctx.lockPath);
    ctx.lockOurs = false;
    if (!ctx.lastArchive.isEmpty() && QFileInfo(ctx.lastArchive).isFile())
        QFile::remove(ctx.lastArchive);
    ctx.lastArchive.clear();
    m_stream.abort();
    if (m_dialler && m_dialler->hangUpOnExit() && m_dialler->isConnected())
        m_dialler->hangUp();
}

// m_finished is set before anything else, because closing the socket calls slots that test it, and
// a nested call returns at once. The instance names are released after cleanUp(), so the next run
// can start only when this one has removed its lock file. ended() comes last, when nothing is left
// running.
void Session::finish(int code)
{
    if (m_finished)
        return;
    m_finished = true;
    m_connectTimer.stop();
    m_countdownTimer.stop();
    m_clockTimer.stop();
    m_transferTimer.stop();
    m_watchdog.stop();
    m_pauseTimer.stop();
    m_backupTimer.stop();
    m_closingNow = true;
    closeConnection();
    cleanUp();
    if (m_instance)
        m_instance->release();
    if (m_secondInstance)
        m_secondInstance->release();
    emit ended(code);
}

// ---------------------------------------------------------------- protocol

void Session::onReadyRead()
{
    // A command can get back here while it is being handled, for example through a dialog with its
    // own event loop or through pauseEnded(). The nested call just leaves a note and the outer
    // loop pumps once more, so commands are not handled inside one another.
    if (m_reading) {
        m_readPending = true;
        return;
    }
    m_reading = true;
    do {
        m_readPending = false;
        pump();
    } while (m_readPending && !m_finished);
    m_reading = false;
}

// Moves up to max bytes from the socket to the end of m_buffer; the rest stays in the socket.
// Outside command mode the bytes count as a heartbeat, and for a packet transfer the first six are
// traced in hex, so "A" and a line feed show as " 41 0A".
void Session::pull(qint64 max, bool commandMode)
{
    ClientContext &ctx = *m_ctx;
    const qint64 n = std::min<qint64>(max, m_socket.bytesAvailable());
    if (n <= 0)
        return;
    const QByteArray b = m_socket.read(n);
    if (b.isEmpty())
        return;
    ctx.model.addReceived(b.size());
    if (commandMode) {
        if (ctx.debug)
            ctx.message(QStringLiteral("RCV:\"") + ClientContext::traceText(core::fromWin1252(b)) + u'"');
    } else {
        ctx.heartbeat();
        if (ctx.debug && m_tmodemRunning) {
            QString hex;
            for (int i = 0; i < std::min<int>(6, static_cast<int>(b.size())); ++i)
                hex += u' ' + QString::number(static_cast<unsigned char>(b.at(i)), 16).rightJustified(2, u'0').toUpper();
            ctx.traceMessage(QStringLiteral("rcv ") + QString::number(b.size()) + QStringLiteral(" B:") + hex);
        }
    }
    m_buffer.append(b);
}

// True while an earlier command is still at work. Taking the next line then would let its reply
// overtake the one still owed.
bool Session::holdsLines() const
{
    return m_upload.active() || m_pauseTimer.isActive() || m_backupRunning;
}

// Looks at the mode anew in each round, since one chunk can end a transfer and one line can start
// one. What follows in m_buffer is then read in the new mode.
void Session::pump()
{
    for (int guard = 0; guard < 100000 && !m_finished; ++guard) {
        if (holdsLines())
            return;   // the end of the upload, pause or update goes on
        if (m_tmodemRunning) {
            if (!m_tmodem.active())
                return;   // the next tick sends the end reply
            // Bytes already buffered, perhaps read together with the command line, go first; the
            // socket is read only when they are used up, which keeps the order.
            if (m_buffer.isEmpty())
                pull(m_tmodem.room(), false);
            if (m_buffer.isEmpty())
                return;
            // Takes no more than the engine has room for. What is left stays in m_buffer, and
            // transferTick() comes back for it.
            const QByteArray chunk = m_buffer.left(m_tmodem.room());
            if (chunk.isEmpty())
                return;
            m_buffer.remove(0, chunk.size());
            m_tmodem.receive(chunk);
            continue;
        }
        if (m_stream.active()) {
            if (m_buffer.isEmpty())
                pull(std::min<qint64>(transfer::StreamChunk, m_stream.remaining()), false);
            if (m_buffer.isEmpty())
                return;
            // Stops at the end of the file: with 100 bytes remaining and 130 buffered, 100 are fed
            // and the other 30 are read as command lines.
            const QByteArray chunk = m_buffer.left(std::min<qint64>(transfer::StreamChunk, m_stream.remaining()));
            m_buffer.remove(0, chunk.size());
            m_stream.feed(*m_ctx, chunk, streamHooks());
            continue;
        }
        if (processOneLine())
            continue;
        if (m_socket.bytesAvailable() <= 0)
            return;
        // Asks for one byte beyond the limit. That extra byte lets processOneLine() tell a line
        // that is too long from one that just fills the limit.
        pull(MaxLineBytes + 1 - m_buffer.size(), true);
    }
}

// Returns true when a line was used up, handled or dropped, so pump() tries the next one; false
// means that more bytes are needed.
bool Session::processOneLine()
{
    ClientContext &ctx = *m_ctx;
    const qsizetype lf = m_buffer.indexOf('\n');
    // The rest of an overlong line is thrown away up to its line feed, over as many reads as it
    // takes, so its tail is not mistaken for a command.
    if (m_discarding) {
        if (lf < 0) {
            m_buffer.clear();
            return false;
        }
        m_buffer.remove(0, lf + 1);
        m_discarding = false;
        return true;
    }
    if (lf < 0) {
        if (m_buffer.size() > MaxLineBytes) {
            const QString head = core::fromWin1252(m_buffer.left(64));
            ctx.reply(QStringLiteral("ERROR Comando inválido: \"") + head + QStringLiteral("...\"\r\n"));
            ctx.logLine(QStringLiteral("Linha longa demais descartada: ") + head);
            m_buffer.clear();
            m_discarding = true;
        }
        return false;
    }
    QByteArray raw = m_buffer.left(lf);
    m_buffer.remove(0, lf + 1);
    handleLine(raw);
    return true;
}

void Session::handleLine(const QByteArray &bytes)
{
    ClientContext &ctx = *m_ctx;
    QByteArray raw = bytes;
    // Drops the carriage return and other control bytes at the end; a trailing blank stays, since
    // it is 32.
    while (!raw.isEmpty() && static_cast<unsigned char>(raw.back()) < 32)
        raw.chop(1);
    // Stray signal bytes of a packet transfer may precede the next command.
    qsizetype lead = 0;
    while (lead < raw.size() && static_cast<unsigned char>(raw.at(lead)) < 32)
        ++lead;
    raw.remove(0, lead);
    const QString received = core::fromWin1252(raw);
    bool secretRead = false;
    // Notes whether a secret key was read during the expansion, nested expressions included,
    // because the expanded line would then show its value.
    const auto lookup = [&ctx, &secretRead](const QString &section, const QString &key) {
        secretRead = secretRead || filecmd::isSecretIniKey(key);
        return ctx.read(section, key);
    };
    const auto expanded = UArqIni::ExpandeMacros(lookup, received);
    // The expansion went past its bounds. At most 256 characters are echoed and logged, since the
    // line itself may be very long.
    if (!expanded) {
        ctx.logLine(QStringLiteral("COMANDOS RECEBIDOS:") + received.left(256));
        ctx.reply(QStringLiteral("ERROR Comando inválido: \"") + received.left(256) + QStringLiteral("\"\r\n"));
        return;
    }
    const QString line = *expanded;
    // A line that read a password from the configuration is logged as it came.
    ctx.logLine(QStringLiteral("COMANDOS RECEBIDOS:") + (secretRead ? received : line));
    const QStringList tokens = splitTokens(line);
    if (tokens.size() < 2) {
        ctx.reply(QStringLiteral("ERROR Comando inválido: \"") + line + QStringLiteral("\"\r\n"));
        return;
    }
    // A command line starts with "222". One with another first token is ignored without a reply,
    // and it leaves the watchdog as it was.
    if (tokens.at(0) != u"222")
        return;
    ctx.currentCommand = tokens.at(1);
    ctx.heartbeat();
    // A recognised line gives the watchdog a new span, so it measures the silence since the last
    // command and not the length of the run.
    restartWatchdog(ctx.timings.watchdogCommandMs);
    dispatch(line, tokens);
}

// Names are compared exactly, in upper case. t.at(1) is there because handleLine() asked for two
// tokens; further arguments are read here through value(), which gives the empty text when one is
// missing. The commands send their own replies, and transfers and the backup do so later, from
// timers or socket events.
void Session::dispatch(const QString &line, const QStringList &t)
{
    ClientContext &ctx = *m_ctx;
    const QString &c = t.at(1);
    if (c == u"LOGIN") {
        cmdLogin();
    } else if (c == u"OPTIONS") {
        ctx.reply(QStringLiteral("OPTIONSOK ") + ctx.options + QStringLiteral("\r\n"));
    } else if (c == u"SYNC") {
        ctx.reply(QStringLiteral("SYNCACK ") + t.value(2) + QStringLiteral("\r\n"));
    } else if (c == u"LISTA") {
        filecmd::LISTA(ctx, t, false);
    } else if (c == u"LISTAMASK") {
        filecmd::LISTA(ctx, t, true);
    } else if (c == u"GETFILEINFO") {
        filecmd::GETFILEINFO(ctx, t);
    } else if (c == u"GETDIRINFO") {
        filecmd::GETDIRINFO(ctx, t);
    } else if (c == u"OPENBROWSER") {
        cmdOpenBrowser(t);
    } else if (c == u"ECHODIR") {
        // One replace turns "////" into "//", so it is repeated until no pair is left.
        auto norm = [](QString s) {
            s.replace(u'\\', u'/');
            while (s.contains(QLatin1String("//")))
                s.replace(QLatin1String("//"), QLatin1String("/"));
            return s;
        };
        ctx.reply(QStringLiteral("ECHODIROK ") + norm(ctx.read(ctx.company, QStringLiteral("DIR1"))) + u','
                  + norm(ctx.read(ctx.company, QStringLiteral("DIR2"))) + u',' + norm(ctx.programFolder)
                  + QStringLiteral("\r\n"));
    } else if (c == u"SETERROR") {
        cmdSetError(t);
    } else if (c == u"ZIPFILE" || c == u"ZIPDIR" || c == u"ZIPFILE2") {
        const auto kind = c == u"ZIPFILE" ? zipcmd::Kind::ZipFile
            : c == u"ZIPDIR"              ? zipcmd::Kind::ZipDir
                                          : zipcmd::Kind::ZipFile2;
        zipcmd::zip(ctx, t, kind);
        afterArchiveCommand();
    } else if (c == u"UNZIPFILE" || c == u"UNZIPFILE2") {
        zipcmd::unzip(ctx, t, c == u"UNZIPFILE2");
    } else if (c == u"UPLOADTMODEM") {
        cmdTmodem(t, true);
    } else if (c == u"DOWNLOADTMODEM") {
        cmdTmodem(t, false);
    } else if (c == u"UPLOADBLOCK") {
        transfer::UPLOADBLOCK(ctx, t);
    } else if (c == u"DOWNLOADBLOCK") {
        transfer::DOWNLOADBLOCK(ctx, t);
    } else if (c == u"UPLOADFMODEM") {
        m_upload.start(ctx, t, streamHooks());
    } else if (c == u"DOWNLOADFMODEM") {
        // m_buffer goes along because it may already hold bytes that came right behind the command
        // line.
        m_stream.start(ctx, t, m_buffer, streamHooks());
    } else if (c == u"ERASEFILE") {
        filecmd::ERASEFILE(ctx, t);
    } else if (c == u"RENAMEFILE") {
        filecmd::RENAMEFILE(ctx, t);
    } else if (c == u"SHOWMESSAGE") {
        cmdShowMessage(t);
    } else if (c == u"SETPROGRESS") {
        cmdSetProgress(t);
    } else if (c == u"ECHO") {
        ctx.reply(QStringLiteral("ECHOOK ") + t.value(2) + QStringLiteral("\r\n"));
    } else if (c == u"READINI") {
        filecmd::READINI(ctx, t);
    } else if (c == u"WRITEINI") {
        filecmd::WRITEINI(ctx, t);
    } else if (c == u"DELETEINI") {
        filecmd::DELETEINI(ctx, t);
    } else if (c == u"HASHFILE") {
        transfer::HASHFILE(ctx, t);
    } else if (c == u"SETEMAILDOMAIN") {
        ctx.reply(QStringLiteral("SETEMAILDOMAINOK\r\n"));
    } else if (c == u"SETEMAILUSERNAME") {
        ctx.reply(QStringLiteral("SETEMAILUSERNAMEOK\r\n"));
    } else if (c == u"OPENLISTBOX") {
        cmdOpenListBox(t);
    } else if (c == u"BACKUPALL") {
        cmdBackupAll();
    } else if (c == u"QUIT") {
        cmdQuit();
    } else {
        ctx.reply(QStringLiteral("Main: comando invalido: \"") + line + QStringLiteral("\"\r\n"));
    }
}

// An interrupt asked for while packing ends the run with code 0. m_closingNow keeps the disconnect
// handling from starting a countdown before finish() is reached.
void Session::afterArchiveCommand()
{
    if (!m_ctx->interruptRequested)
        return;
    stopClock(false);
    m_closingNow = true;
    closeConnection();
    finish(0);
}

transfer::StreamHooks Session::streamHooks()
{
    transfer::StreamHooks h;
    h.restartWatchdog = [this](int ms) { restartWatchdog(ms); };
    h.after = [this](int ms, std::function<void()> then) { after(ms, std::move(then)); };
    return h;
}

// The upload moves on as the socket takes its bytes. When it ends here, the lines held back are
// pumped by hand, because readyRead need not come again for bytes that have already arrived.
void Session::onBytesWritten()
{
    if (!m_upload.active() || m_finished)
        return;
    m_upload.pump(*m_ctx, streamHooks());
    if (!holdsLines())
        onReadyRead();
}

// There is one slot: a second call replaces a continuation that has not run yet. While the timer
// is active, holdsLines() keeps further commands waiting.
void Session::after(int ms, std::function<void()> then)
{
    m_pauseThen = std::move(then);
    m_pauseTimer.start(std::max(0, ms));
}

void Session::pauseEnded()
{
    // Taken out before the call, so the continuation can arm the next pause through after()
    // without losing it.
    auto then = std::exchange(m_pauseThen, nullptr);
    if (m_finished)
        return;
    if (then)
        then();
    onReadyRead();   // the lines that came meanwhile
}

// Handles three cases. An active engine gets its tick; an engine that has ended while
// m_tmodemRunning is still set gets the one closing reply; with neither, the timer stops.
void Session::transferTick()
{
    if (m_tmodem.active()) {
        m_tmodem.tick();
        if (!m_buffer.isEmpty() || m_socket.bytesAvailable() > 0)
            onReadyRead();   // bytes that did not fit the engine's buffer before
        return;
    }
    if (!m_tmodemRunning) {
        m_transferTimer.stop();
        return;
    }
    m_transferTimer.stop();
    // Cleared before onReadyRead(), so pump() treats the bytes that follow as command lines again.
    m_tmodemRunning = false;
    m_ctx->reply(m_tmodemUpload ? QStringLiteral("UPLOADTMODEMOK\r\n") : QStringLiteral("DOWNLOADTMODEMOK\r\n"));
    onReadyRead();
}

void Session::cmdTmodem(const QStringList &t, bool upload)
{
    ClientContext &ctx = *m_ctx;
    if (upload ? t.size() != 3 : t.size() != 4) {
        ctx.reply(upload ? QStringLiteral("ERROR UPLOADTMODEM: parametros insuficientes\r\n")
                         : QStringLiteral("ERROR DOWNLOADTMODEM: parametros insuficientes\r\n"));
        return;
    }
    // The file name without its folder is the key of the row in the transfer list: "a\b/c.txt"
    // gives "c.txt".
    QString row = t.at(2);
    row.replace(u'\\', u'/');
    row = row.section(u'/', -1);
    TTransferList &list = upload ? ctx.model.uploads() : ctx.model.downloads();
    list.AddFile(row, 1000);
    // row is captured by value, since the engine calls this long after the command has returned.
    m_tmodem.setProgress([this, row, upload](qint64 done, qint64 size) {
        TTransferList &l = upload ? m_ctx->model.uploads() : m_ctx->model.downloads();
        l.SetProgressTotal(row, done, size);
        return 0;
    });
    m_tmodemUpload = upload;
    // Set before the engine starts. If the engine is not active after that, the next tick finds
    // the flag and sends the closing reply.
    m_tmodemRunning = true;
    m_transferTimer.start();
    ctx.model.showPage(upload ? ClientModel::Page::Upload : ClientModel::Page::Download);
    if (upload) {
        m_tmodem.startUpload(ctx.existing(t.at(2)));
    } else {
        bool ok = false;
        const qint64 size = t.at(3).toLongLong(&ok);
        const auto path = ctx.resolve(t.at(2));
        // A path outside the jail, an unreadable size or one outside 0..MaxTransferFileBytes is
        // passed on as an empty path, so the engine is not given a file to write.
        m_tmodem.startDownload(path && ok && size >= 0 && size <= MaxTransferFileBytes ? *path : QString(),
                               ok ? size : 0);
    }
}

void Session::cmdLogin()
{
    ClientContext &ctx = *m_ctx;
    restartWatchdog(ctx.timings.watchdogLoginMs);
    ctx.message(QStringLiteral("Enviando código de usuário"));
    QString code, password;
    takeLogin(ctx, code, password);
    const QString address = m_servers.value(m_serverIndex);
    const QString line = loginOkLine(ctx, code, password, address, m_serverIndex, m_tcpConnections);
    // Built by the same function, so it differs from the real answer in the password alone. This
    // form goes to the log and is handed along with the reply.
    const QString masked = loginOkLine(ctx, code, QStringLiteral("******"), address, m_serverIndex, m_tcpConnections);
    ctx.logLine(masked.trimmed());
    ctx.replyMasked(line, masked);
}

void Session::cmdSetError(const QStringList &t)
{
    ClientContext &ctx = *m_ctx;
    bool ok = false;
    const int code = t.value(2).toInt(&ok);
    if (ok)
        ctx.exitCode = code;
    else
        ctx.reply(QStringLiteral("ERROR: O comando SETERROR esta errado.\r\n"));
    if (ctx.returnCodeFile.isEmpty()) {
        ctx.reply(QStringLiteral("SETERROROK\r\n"));
        return;
    }
    // The second file is written only after the first succeeded, since && stops at a failure;
    // either failure leads to the error reply.
    const bool written = USorvaneErr::WriteExitCodeFile(ctx.exitCode, ctx.returnCodeFile, USorvaneErr::MessageTable::Client)
        && USorvaneErr::WriteExitCodeHTML(ctx.exitCode, ctx.programFolder + QStringLiteral("retornos_cli.html"),
                                          supportText(ctx), USorvaneErr::MessageTable::Client);
    if (!written) {
        ctx.message(QStringLiteral("Erro gravando código de retorno ") + QString::number(ctx.exitCode));
        ctx.reply(QStringLiteral("ERROR\r\n"));
        return;
    }
    ctx.reply(QStringLiteral("SETERROROK\r\n"));
}

void Session::cmdShowMessage(const QStringList &t)
{
    ClientContext &ctx = *m_ctx;
    // The text starts at the fourth token, and its parts are joined again with one blank between
    // them. Empty text shows nothing, and no reply is sent in either case.
    const QString text = t.mid(3).join(u' ');
    if (text.isEmpty())
        return;
    const QString kind = t.value(2);
    if (kind == u"USER" || kind == u"STATUS")
        ctx.message(text);
    else if (kind == u"PROGRESS")
        ctx.model.setProgressLabel(text);
}

// The row is named by the current block transfer, not by the command; without such a name the
// lists stay untouched. A number that cannot be read still brings up the page, and the reply is
// sent regardless.
void Session::cmdSetProgress(const QStringList &t)
{
    ClientContext &ctx = *m_ctx;
    bool ok = false;
    const qint64 done = t.value(3).toLongLong(&ok);
    const QString which = t.value(2);
    if (which == u"UPLOAD" && !ctx.blockUploadName.isEmpty()) {
        ctx.model.uploads().AddFile(ctx.blockUploadName, 100);
        if (ok)
            ctx.model.uploads().SetProgress(ctx.blockUploadName, done);
        ctx.model.showPage(ClientModel::Page::Upload);
    } else if (which == u"DOWNLOAD" && !ctx.blockDownloadName.isEmpty()) {
        ctx.model.downloads().AddFile(ctx.blockDownloadName, 100);
        if (ok)
            ctx.model.downloads().SetProgress(ctx.blockDownloadName, done);
        ctx.model.showPage(ClientModel::Page::Download);
    }
    ctx.reply(QStringLiteral("SETPROGRESSOK\r\n"));
}

void Session::cmdOpenListBox(const QStringList &t)
{
    ClientContext &ctx = *m_ctx;
    if (ctx.servico != u"NAO") {
        ctx.reply(QStringLiteral("ERROR OPENLISTBOX: O FerroloW esta como servico\r\n"));
        ctx.logLine(QStringLiteral("ERROR OPENLISTBOX: O FERROLOW ESTÁ COMO SERVICO"));
        return;
    }
    // Negative or unreadable seconds count as 0.
    const int seconds = std::max(0, t.value(4).toInt());
    const int result = ctx.ui ? ctx.ui->openListBox(t.value(2), t.value(3), seconds, t.mid(5)) : -2;
    // The list box can stay open for a while and the run may end meanwhile; no reply is sent then.
    if (m_finished)
        return;
    ctx.reply(QStringLiteral("OPENLISTBOXOK ") + QString::number(result) + QStringLiteral("\r\n"));
}

void Session::cmdOpenBrowser(const QStringList &t)
{
    ClientContext &ctx = *m_ctx;
    const QString path = ctx.existing(t.value(2));
    int failure = 0;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        failure = 2;
    } else {
        // Just these document types are opened, so the server cannot start a program this way.
        // Another type gets the same message as a missing file, and the reply is the same whatever
        // the outcome.
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != u"html" && suffix != u"htm" && suffix != u"pdf" && suffix != u"txt")
            failure = 2;
        else if (!platform::openDocument(path))
            failure = 31;
    }
    if (failure == 2)
        ctx.notify(Ui::Kind::Error, QStringLiteral("O arquivo especificado não foi encontrado."));
    else if (failure == 31)
        ctx.notify(Ui::Kind::Error,
                   QStringLiteral("Não há nenhuma aplicação associada com a extensão do nome de arquivo."));
    ctx.reply(QStringLiteral("OPENBROWSEROK\r\n"));
}

void Session::showBannerThen(const QString &text, int ms, std::function<void()> then)
{
    // Stored before the banner is shown, so it is in place whenever closed() arrives.
    m_bannerThen = std::move(then);
    m_banner->show(text, ms);
}

void Session::cmdBackupAll()
{
    ClientContext &ctx = *m_ctx;
    const QString product = ctx.company.toUpper() == u"Z8TARGET" ? QStringLiteral("Orvalent")
                                                                : QStringLiteral("Quillotra de Pedidos");
    // Holds back further command lines from the first banner until backupEnd(), so the reply to
    // this command goes out before the next one is handled.
    m_backupRunning = true;
    showBannerThen(QStringLiteral("Atualização automática disponível.\r\nO ") + product
                       + QStringLiteral(" será fechado."),
                   ctx.timings.backupBannerMs, [this, product] { backupStart(product); });
}

void Session::backupStart(const QString &product)
{
    ClientContext &ctx = *m_ctx;
    // The installation's own restorer: the program in DIR0 as it was at start-up (the program
    // folder when the installation names no DIR0), started there; a link leading out of that
    // folder is refused.
    const QString folder = ctx.installationFolder.isEmpty() ? ctx.programFolder : ctx.installationFolder;
    const QString program = platform::findFileCaseInsensitive(folder,
                                                              localProgramName(QStringLiteral("restaurador.exe")));
    // The number goes into the error reply: 2 when the program was not found, 5 when the file
    // behind the name is refused, 1 when it could not be started.
    int failure = program.isEmpty() ? 2 : 0;
    if (!failure) {
        const QFileInfo real(QFileInfo(program).canonicalFilePath());
        if (real.filePath().isEmpty() || real.absolutePath() + u'/' != folder || !real.isFile()
            || !real.isExecutable())
            failure = 5;
    }
    qint64 pid = -1;
    if (!failure) {
        platform::SpawnOptions opts;
        opts.workingDir = folder;
        pid = platform::startDetached(program, {QStringLiteral("backup")}, opts);
        if (pid <= 0)
            failure = 1;
    }
    if (failure) {
        ctx.reply(QStringLiteral("ERROR Erro ") + QString::number(failure) + QStringLiteral(" no backup\r\n"));
        backupEnd();
        return;
    }
    m_backupPid = pid;
    m_backupProduct = product;
    m_backupWaited.start();
    m_backupTimer.start(ctx.timings.backupPollMs);
}

void Session::backupPoll()
{
    const QString &product = m_backupProduct;
    ClientContext &ctx = *m_ctx;
    // The end of the process is what counts as done. If it still runs after backupWaitMs, an error
    // is sent and the polling stops, but the process is left alone.
    if (platform::isProcessRunning(m_backupPid)) {
        if (m_backupWaited.elapsed() >= ctx.timings.backupWaitMs) {
            m_backupTimer.stop();
            ctx.reply(QStringLiteral("ERROR timeout aguardando backup\r\n"));
            backupEnd();
        }
        return;
    }
    // Stopped before the banner, or the next poll would show it again. The reply waits until the
    // banner has closed.
    m_backupTimer.stop();
    showBannerThen(QStringLiteral("Favor aguardar o download da atualização automática.\r\nApós o término da "
                                  "conexão abrir novamente o ")
                       + product + u'.',
                   ctx.timings.backupDoneBannerMs, [this] {
                       m_ctx->reply(QStringLiteral("BACKUPALLOK\r\n"));
                       backupEnd();
                   });
}

void Session::backupEnd()
{
    m_backupRunning = false;
    onReadyRead();   // the lines that came meanwhile
}

void Session::cmdQuit()
{
    ClientContext &ctx = *m_ctx;
    stopClock(false);
    m_closingNow = true;
    closeConnection();
    m_closingNow = false;
    // Removed here as well as in cleanUp(), because with debug on the run lasts until the
    // countdown is over and the lock file would stay until then. Clearing lockOurs keeps cleanUp()
    // from removing a lock that another run took in between.
    if (!ctx.lockPath.isEmpty() && ctx.lockOurs) {
        QFile::remove(ctx.lockPath);
        ctx.lockOurs = false;
    }
    if (!ctx.uploadFolder.isEmpty())
        QFile::remove(ctx.uploadFolder + QStringLiteral("ARDIRRET.txt"));
    if (ctx.debug)
        startCountdown();
    else
        finish(0);
}

} // namespace commclient
