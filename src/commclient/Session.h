#pragma once

#include "commclient/ClientContext.h"
#include "commclient/TModem.h"
#include "commclient/Transfers.h"
#include "platform/dialup/Dialup.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

namespace platform {
class SingleInstance;
}

namespace commclient {

class Banner;

// One run of the communication client: start-up checks, connection to the
// server (directly or after dialling), the server's line commands, and the
// end of the run with its exit code. Runs on the GUI thread and never blocks
// it: transfers follow the connection's signals and every pause is a timer,
// during which the session takes no command line. The window (when there is
// one) only shows the model.
class Session : public QObject
{
    Q_OBJECT
public:
    enum State { NotStarted = 0, Configured = 1, WaitingTcpFirst = 3, Tcp = 4, Cancelled = 5, Dialling = 7,
                 HangingUp = 8, DialCancelled = 9 };

    Session(const QStringList &arguments, const Timings &timings, QObject *parent = nullptr);
    ~Session() override;

    ClientContext &context() { return *m_ctx; }
    ClientModel &model() { return m_ctx->model; }
    Banner &banner() { return *m_banner; }
    void setUi(Ui *ui) { m_ctx->ui = ui; }

    // Service mode shows no window.
    bool showsWindow() const { return m_ctx->servico != u"SIM"; }
    int state() const { return m_state; }
    bool finished() const { return m_finished; }
    int exitCode() const { return m_ctx->exitCode; }

public slots:
    // The first paint: the configuration steps, once.
    void start();
    // The Cancel button and the window's close button.
    void cancel();
    // A double click on the message list while the countdown runs.
    void stopCountdown();

signals:
    // The window applies pictures and colours now.
    void configured();
    // The process ends with this code.
    void ended(int exitCode);

private:
    // Start-up.
    void refuse(const QString &text);
    void endWithCode(int code);
    bool singleInstanceAccepts();
    void startConnection();

    // Connection.
    void openSocket();
    void closeConnection();
    void dial();
    void connectTick();
    void onSocketStateChanged(QAbstractSocket::SocketState s);
    void onSocketConnected();
    void onSocketDisconnected();
    void onSocketError(QAbstractSocket::SocketError e);
    void onDialConnected();
    void onDialError(int code);
    void watchdogFired();
    void restartWatchdog(int ms);
    void startClock();
    void stopClock(bool reset);

    // End of the run.
    void startCountdown();
    void countdownTick();
    void finish(int code);
    void cleanUp();
    void writeReturnCode(int code);

    // Protocol.
    void onReadyRead();
    void pump();
    void pull(qint64 max, bool commandMode);
    bool processOneLine();
    void handleLine(const QByteArray &raw);
    void dispatch(const QString &line, const QStringList &tokens);
    void transferTick();
    bool holdsLines() const;
    void onBytesWritten();
    void after(int ms, std::function<void()> then);
    void pauseEnded();

    // Commands of this unit.
    void cmdLogin();
    void cmdSetError(const QStringList &tokens);
    void cmdShowMessage(const QStringList &tokens);
    void cmdSetProgress(const QStringList &tokens);
    void cmdOpenListBox(const QStringList &tokens);
    void cmdOpenBrowser(const QStringList &tokens);
    void cmdBackupAll();
    void backupStart(const QString &product);
    void backupPoll();
    void backupEnd();
    void showBannerThen(const QString &text, int ms, std::function<void()> then);
    void cmdQuit();
    void cmdTmodem(const QStringList &tokens, bool upload);
    void afterArchiveCommand();
    transfer::StreamHooks streamHooks();

    std::unique_ptr<ClientContext> m_ctx;
    std::unique_ptr<Banner> m_banner;
    TTModem m_tmodem;
    transfer::StreamDownload m_stream;
    transfer::StreamUpload m_upload;
    QTcpSocket m_socket;
    std::unique_ptr<platform::dialup::Dialler> m_dialler;
    std::unique_ptr<platform::SingleInstance> m_instance;
    std::unique_ptr<platform::SingleInstance> m_secondInstance;

    QTimer m_connectTimer;
    QTimer m_countdownTimer;
    QTimer m_clockTimer;
    QTimer m_transferTimer;
    QTimer m_watchdog;
    QTimer m_pauseTimer;
    QTimer m_backupTimer;
    std::function<void()> m_pauseThen;
    std::function<void()> m_bannerThen;

    // Run settings.
    QString m_iniSwitch;
    QString m_rasUser, m_rasPassword;
    bool m_rasUserGiven = false, m_rasPasswordGiven = false;
    QString m_gravarLogSwitch;
    bool m_gravarLogGiven = false;
    int m_dialAttempts = 10;
    QDateTime m_startTime;
    QStringList m_startMessages;
    QString m_startTimeFile;
    int m_accessMode = 1;
    int m_dialDelay = 0;
    QString m_dialupName;
    QStringList m_servers;
    quint16 m_port = 0;

    // Run state.
    int m_state = NotStarted;
    int m_serverIndex = 0;
    int m_connectDelay = 0;
    bool m_socketUp = false;
    bool m_attemptConnected = false;
    int m_tcpConnections = 0;
    bool m_quitOnDisconnect = true;
    int m_watchdogFirings = 0;
    bool m_dialStarted = false;
    bool m_dialCompleted = false;
    bool m_countdownRunning = false;
    int m_countdown = 0;
    bool m_closingNow = false;
    bool m_finished = false;
    bool m_tmodemRunning = false;
    bool m_tmodemUpload = false;
    bool m_reading = false;
    bool m_readPending = false;
    bool m_discarding = false;
    bool m_backupRunning = false;
    qint64 m_backupPid = -1;
    QString m_backupProduct;
    QElapsedTimer m_backupWaited;
    QByteArray m_buffer;
};

} // namespace commclient
