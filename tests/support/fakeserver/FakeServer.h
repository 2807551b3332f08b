#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace fakeserver {

// One accepted connection, read and written with blocking calls bounded by time.
class Connection
{
public:
    explicit Connection(int fd);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool send(const QByteArray &bytes);
    bool sendLine(const QString &line);   // Latin-1, followed by CR LF
    // A line up to LF, without its CR LF; nullopt on time-out or end of stream.
    std::optional<QByteArray> readLine(int timeoutMs);
    std::optional<QByteArray> readExact(qint64 n, int timeoutMs);
    std::optional<char> readByte(int timeoutMs);
    // Everything up to and including marker.
    std::optional<QByteArray> readUntil(const QByteArray &marker, int timeoutMs, qint64 maxBytes);
    // true when nothing at all arrives within ms.
    bool quiet(int ms);
    // true when the peer closed the connection within timeoutMs.
    bool waitClosed(int timeoutMs);
    void close();
    void shutdownNow();
    bool isOpen() const { return m_fd >= 0; }

private:
    bool fill(int timeoutMs);
    int m_fd;
    QByteArray m_pending;
    bool m_eof = false;
};

class Server;
// A step of a script: false fails the script (after calling fail()).
using Step = std::function<bool(Server &)>;

// What a step sees of the server.
class Server
{
public:
    virtual ~Server() = default;
    virtual Connection *connection() = 0;      // the current connection (null before the first accept)
    virtual bool accept(int timeoutMs) = 0;    // waits for the next connection
    virtual bool fail(const QString &why) = 0; // records the failure, returns false
    virtual void capture(const QString &name, const QByteArray &value) = 0;
    virtual void note(const QString &line) = 0;
    int readTimeoutMs = 15000;
};

enum class TmodemFault {
    None,
    BadComplement,    // the first data packet goes out once with a wrong complement byte
    BadEndByte,       // the first data packet goes out once without its STX
    RepeatedPacket,   // the first data packet is sent again after its ACK
    OversizeLength,   // a packet claiming more than 512 bytes goes out before the first one
    CancelPacket,     // a cancel packet instead of the second data packet
    DropMidway,       // the connection is closed after the first data packet
    LateAck,          // upload: the first packet is not acknowledged; the client resends it
};

enum class BlockFault { None, BadSum };

namespace steps {
Step accept(int timeoutMs = 15000);
Step send(const QString &line);
Step sendRaw(const QByteArray &bytes);
// The next line must match the regular expression (whole line); optional capture.
Step expect(const QString &regex, const QString &captureName = {});
// A line must arrive whose text starts with prefix; earlier lines are skipped (at most maxSkip).
Step expectPrefix(const QString &prefix, const QString &captureName = {}, int maxSkip = 50);
Step expectNothing(int ms);
Step expectClosed(int timeoutMs = 15000);
Step drop();
Step silent(int ms);
Step downloadFmodem(const QString &remote, const QByteArray &data, bool sameSegment = true);
Step downloadFmodemThenDrop(const QString &remote, const QByteArray &data, qint64 sendBytes);
Step uploadFmodem(const QString &remote, const QString &captureName);
Step downloadBlock(const QString &remote, const QByteArray &data, int blockSize, BlockFault fault = BlockFault::None);
Step uploadBlock(const QString &remote, qint64 size, int blockSize, const QString &captureName);
Step downloadTmodem(const QString &remote, const QByteArray &data, TmodemFault fault = TmodemFault::None);
Step uploadTmodem(const QString &remote, const QString &captureName, TmodemFault fault = TmodemFault::None);
Step custom(std::function<bool(Server &)> f);
} // namespace steps

// Listens on 127.0.0.1 (ephemeral port) and runs a script of steps on its own thread.
class FakeServer : private Server
{
public:
    FakeServer();
    ~FakeServer() override;

    quint16 port() const { return m_port; }
    void start(QList<Step> script);
    // Waits for the script to end; on time-out the connections are shut and false returned.
    bool wait(int timeoutMs);
    bool ok() const;
    QString error() const;
    QByteArray captured(const QString &name) const;
    QStringList transcript() const;
    int connectionsAccepted() const { return m_accepted; }
    void setReadTimeout(int ms) { readTimeoutMs = ms; }

private:
    Connection *connection() override { return m_conn.get(); }
    bool accept(int timeoutMs) override;
    bool fail(const QString &why) override;
    void capture(const QString &name, const QByteArray &value) override;
    void note(const QString &line) override;
    void run(QList<Step> script);

    int m_listenFd = -1;
    quint16 m_port = 0;
    std::unique_ptr<Connection> m_conn;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    bool m_failed = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    QString m_error;
    QMap<QString, QByteArray> m_captures;
    QStringList m_transcript;
};

} // namespace fakeserver
