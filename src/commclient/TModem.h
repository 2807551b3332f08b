#pragma once

#include "commclient/Limits.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <functional>
#include <memory>

namespace commclient {

// The packet transfer engine: one file in numbered packets of at most 512
// bytes, one packet in flight, acknowledgements, time-outs and retries.
//
// Packet: SOH, sequence, 255 - sequence, length (high, low), type (3 data,
// 4 end, 24 cancel), data, STX. Signals: ACK, NAK, CAN.
//
// Every tick or data event runs the state machine until it waits for the
// other side or for time to pass. Deadlines use a monotonic clock. A
// download is written to a temporary file renamed over the target only when
// the end packet arrived.
class TTModem
{
public:
    enum : char { SOH = 0x01, STX = 0x02, ACK = 0x06, NAK = 0x15, CAN = 0x18 };
    enum PacketType : quint8 { Data = 3, End = 4, Cancel = 24 };
    enum class Direction { Upload, Download };
    static constexpr int MaxData = 512;
    static constexpr int BufferSize = 10240;
    static constexpr int MaxRetries = 11;

    using Send = std::function<void(const QByteArray &)>;
    using Trace = std::function<void(const QString &)>;
    using Progress = std::function<int(qint64 done, qint64 size)>;
    using Clock = std::function<qint64()>;   // milliseconds, monotonic

    TTModem(bool debug, int replyWaitMs, int packetWaitMs);

    void setDebug(bool on) { m_debug = on; }
    void setSend(Send s) { m_send = std::move(s); }
    void setTrace(Trace t) { m_trace = std::move(t); }
    void setProgress(Progress p) { m_progress = std::move(p); }
    void setClock(Clock c) { m_clock = std::move(c); }
    // Most bytes a download may write; beyond it, or on a failed write, it is cancelled.
    void setMaxDownloadBytes(qint64 n) { m_maxDownload = n; }

    // false when the file cannot be read or created: a lone CAN went out.
    bool startUpload(const QString &path);
    bool startDownload(const QString &path, qint64 size);

    // Free room in the receive buffer.
    qint64 room() const { return BufferSize - m_buffer.size(); }
    // Takes what fits and runs the engine.
    void receive(const QByteArray &bytes);
    void tick();
    // The user cancelled: idle at once, nothing sent.
    void cancel();

    bool active() const { return m_active; }
    bool succeeded() const { return m_succeeded; }
    Direction direction() const { return m_direction; }
    int state() const { return m_state; }
    qint64 done() const { return m_done; }
    qint64 size() const { return m_size; }

    static QByteArray packet(quint8 sequence, quint8 type, const QByteArray &data);

private:
    void run();
    void step();
    void stepUpload();
    void stepDownload();
    void scan();
    void trace(const QString &t) const;
    qint64 now() const;
    void finishDownloadFile(bool keep);
    QString rateText() const;

    bool m_debug;
    int m_replyWaitMs;
    int m_packetWaitMs;
    Send m_send;
    Trace m_trace;
    Progress m_progress;
    Clock m_clock;
    QElapsedTimer m_elapsed;

    bool m_active = false;
    bool m_succeeded = false;
    bool m_stopRequested = false;
    Direction m_direction = Direction::Upload;
    QString m_path;
    QFile m_in;
    std::unique_ptr<QTemporaryFile> m_out;
    qint64 m_size = 0;
    qint64 m_done = 0;
    int m_state = 0;
    quint8 m_sequence = 0;
    int m_retries = 0;
    int m_goodRun = 0;
    bool m_endSent = false;
    bool m_dataRemains = true;
    bool m_packetFound = false;
    bool m_arrived = false;
    qint64 m_lastRead = 0;
    qsizetype m_syncOffset = 0;
    QByteArray m_buffer;
    QByteArray m_sendBuffer;
    qint64 m_start = 0;
    qint64 m_deadline = 0;
    qint64 m_lastSend = 0;
    qint64 m_maxDownload = MaxTransferFileBytes;
};

} // namespace commclient
