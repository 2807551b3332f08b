#pragma once

#include "commclient/ClientContext.h"

#include <QFile>
#include <QTemporaryFile>

#include <functional>
#include <memory>

// BLOCK transfers, FMODEM streams and HASHFILE.
namespace commclient::transfer {

inline constexpr char StreamEndMarker[] = "\r\n*^#END:-!\r\n";
inline constexpr qint64 StreamChunk = 16384;

// Sum of the bytes taken as unsigned values, in a 32-bit signed integer.
qint32 byteSum(const QByteArray &bytes);

void UPLOADBLOCK(ClientContext &ctx, const QStringList &tokens);
void DOWNLOADBLOCK(ClientContext &ctx, const QStringList &tokens);
void HASHFILE(ClientContext &ctx, const QStringList &tokens);

// Hooks of the session used while a stream runs.
struct StreamHooks
{
    std::function<void(int ms)> restartWatchdog;
    // Runs then after ms without blocking; the session takes no command line meanwhile.
    // Without this hook then runs at once.
    std::function<void(int ms, std::function<void()> then)> after;
};

// The sending side of UPLOADFMODEM. The bytes go out as the connection takes
// them (pump() on every "bytes written" of the connection); while it is
// active the session takes no command line.
class StreamUpload
{
public:
    // Largest backlog of the connection the upload fills up to.
    static constexpr qint64 Backlog = 4 * StreamChunk;

    bool active() const { return m_active; }
    // Checks the command and starts (errors are replied here), then pumps.
    void start(ClientContext &ctx, const QStringList &tokens, const StreamHooks &hooks);
    // Sends while the connection's backlog (ctx.sendBacklog) has room; at the
    // end of the file sends the end markers and the reply.
    void pump(ClientContext &ctx, const StreamHooks &hooks);
    // The connection was lost: nothing more is sent.
    void abort();

private:
    void finish(ClientContext &ctx, const StreamHooks &hooks);

    bool m_active = false;
    QFile m_file;
    QString m_path;
    QString m_row;
    QString m_crc;
    qint64 m_size = 0;
    qint64 m_sent = 0;
};

// The receiving side of DOWNLOADFMODEM. Bytes go to a temporary file in the
// target's folder, renamed over the target once the announced size arrived;
// an aborted stream leaves no partial file behind.
class StreamDownload
{
public:
    ~StreamDownload();
    bool active() const { return m_active; }
    qint64 remaining() const { return m_size - m_received; }

    // Starts from the command; the bytes of buffer that follow the command
    // line are the first bytes of the file (consumed up to the size).
    void start(ClientContext &ctx, const QStringList &tokens, QByteArray &buffer, const StreamHooks &hooks);
    // Writes data (never more than remaining()).
    void feed(ClientContext &ctx, const QByteArray &data, const StreamHooks &hooks);
    // The connection was lost: the partial file is dropped.
    void abort();

private:
    void write(ClientContext &ctx, const QByteArray &data);
    void finishIfComplete(ClientContext &ctx, const StreamHooks &hooks);
    void stop(ClientContext &ctx, const QString &reply);

    bool m_active = false;
    QString m_target;
    QString m_shown;
    QString m_row;
    qint64 m_size = 0;
    qint64 m_received = 0;
    quint32 m_crc = 0;   // CRC-32 of the bytes written so far
    std::unique_ptr<QTemporaryFile> m_file;
};

} // namespace commclient::transfer
