/*
 * Transfers one file at a time in numbered packets, waiting for the peer between packets without
 * blocking the thread. A start call resets the state and takes the first steps; afterwards
 * receive() brings bytes, tick() lets deadlines expire, and both drive the same state machine. The
 * state numbers mean different things for upload and download, and 0 ends either. Bytes to the
 * peer, progress and traces leave through callbacks, which may already be called before a start
 * call returns. A download is collected in a temporary file that takes the target name only at the
 * end.
 */
#include "commclient/TModem.h"

#include "commclient/PathJail.h"

#include <QFileInfo>

#include <cstdio>

namespace commclient {

namespace {
// The clock of the original protocol ticks 18.2044444 times a second; traces keep its unit.
qint64 ticks(qint64 ms)
{
    // Integer division rounds down: 1000 ms give 18 ticks, and anything under 55 ms gives 0, which
    // rateText() relies on.
    return (ms * 182044) / 10000000;
}
} // namespace

TTModem::TTModem(bool debug, int replyWaitMs, int packetWaitMs)
    : m_debug(debug), m_replyWaitMs(replyWaitMs), m_packetWaitMs(packetWaitMs)
{
    m_elapsed.start();
}

// Deadlines and rates all come from here, so a clock put in place of the timer must count
// milliseconds too.
qint64 TTModem::now() const
{
    return m_clock ? m_clock() : m_elapsed.elapsed();
}

void TTModem::trace(const QString &t) const
{
    if (m_debug && m_trace)
        m_trace(t);
}

// Wraps data in seven bytes: SOH, sequence, its complement, length high byte first, type, and STX
// at the end. Sequence 3 with 300 bytes of data gives 3, 252, 1, 44 after SOH. The length field
// has 16 bits, so data must stay within 65535 bytes. scan() reads the same layout, and the two
// must change together.
QByteArray TTModem::packet(quint8 sequence, quint8 type, const QByteArray &data)
{
    QByteArray p;
    p.reserve(data.size() + 7);
    p.append(SOH);
    p.append(static_cast<char>(sequence));
    p.append(static_cast<char>(255 - sequence));
    p.append(static_cast<char>((data.size() >> 8) & 0xFF));
    p.append(static_cast<char>(data.size() & 0xFF));
    p.append(static_cast<char>(type));
    p.append(data);
    p.append(STX);
    return p;
}

bool TTModem::startUpload(const QString &path)
{
    m_in.close();
    m_succeeded = false;
    m_direction = Direction::Upload;
    m_path = path;
    if (path.isEmpty() || !openRegularFile(m_in, path, QIODevice::ReadOnly)) {
        trace(QStringLiteral("erro lendo ") + path);
        // The peer is told at once, so it need not wait for a transfer that will not begin.
        if (m_send)
            m_send(QByteArray(1, CAN));
        return false;
    }
    m_size = m_in.size();
    m_done = 0;
    m_sequence = 0;
    m_retries = 0;
    m_goodRun = 0;
    m_endSent = false;
    m_dataRemains = true;
    m_buffer.clear();
    m_arrived = false;
    m_stopRequested = false;
    m_start = now();
    m_lastSend = m_start;
    m_state = 1;
    m_active = true;
    trace(QStringLiteral("inicio upload TModem"));
    run();
    return true;
}

bool TTModem::startDownload(const QString &path, qint64 size)
{
    m_out.reset();
    m_succeeded = false;
    m_direction = Direction::Download;
    m_path = path;
    bool ok = !path.isEmpty() && !QFileInfo(path).isDir();
    if (ok) {
        // The temporary file sits in the target's own directory so that the final rename stays
        // within one file system and can replace the target in one step.
        m_out = std::make_unique<QTemporaryFile>(QFileInfo(path).absolutePath() + QStringLiteral("/.")
                                                 + QFileInfo(path).fileName() + QStringLiteral(".XXXXXX"));
        ok = m_out->open();
    }
    if (!ok) {
        m_out.reset();
        trace(QStringLiteral("erro gravando ") + QFileInfo(path).fileName());
        if (m_send)
            m_send(QByteArray(1, CAN));
        return false;
    }
    m_size = size;
    m_done = 0;
    // scan() expects m_sequence + 1 in eight bits, so 255 makes the first expected packet number
    // 0.
    m_sequence = 255;
    m_retries = 0;
    m_goodRun = 0;
    m_buffer.clear();
    m_arrived = false;
    m_stopRequested = false;
    m_start = now();
    m_lastSend = m_start;
    m_state = 1;
    m_active = true;
    trace(QStringLiteral("inicio download TModem"));
    run();
    return true;
}

void TTModem::receive(const QByteArray &bytes)
{
    if (!m_active)
        return;
    // Whatever exceeds room() is not kept, and the caller is not told, so it must not hand over
    // more than that.
    const QByteArray take = bytes.left(room());
    m_buffer.append(take);
    m_lastRead = take.size();
    // An empty call leaves the flag alone and so acts like tick().
    if (!take.isEmpty())
        m_arrived = true;
    run();
}

// Deadlines are compared only while a step runs, so a silent peer is noticed only if this is
// called regularly.
void TTModem::tick()
{
    if (m_active)
        run();
}

// Sends nothing to the peer. A partial download disappears with its temporary file.
void TTModem::cancel()
{
    if (!m_active)
        return;
    m_in.close();
    finishDownloadFile(false);
    m_state = 0;
    m_active = false;
}

// Steps until a state stays the same, which means it is waiting for input or time. An ACK during
// an upload runs through 7, 5, 2, 4, 1 and back to 7 in one call. The guard bounds the work of a
// single call.
void TTModem::run()
{
    for (int guard = 0; guard < 64 && m_active; ++guard) {
        const int before = m_state;
        step();
        if (!m_active || m_state == before)
            break;
    }
}

void TTModem::step()
{
    if (m_direction == Direction::Upload)
        stepUpload();
    else
        stepDownload();
    // A stop asked for by the progress callback takes effect here, after the current step has
    // completed.
    if (m_state != 0 && !m_stopRequested)
        return;
    if (m_stopRequested)
        trace(QStringLiteral("TModem cancelado pelo usuário"));
    trace(QStringLiteral("fim TModem"));
    m_in.close();
    // A completed download has already released m_out, so this discards only an unfinished one.
    if (m_direction == Direction::Download && m_out)
        finishDownloadFile(false);
    m_state = 0;
    m_active = false;
}

// The rate uses m_size, the size of the whole file: 20000 bytes in 2500 ms give "20000 bytes em
// 2.50s, 8000 B/s". Below one tick the rate is 0, which also avoids dividing by zero.
QString TTModem::rateText() const
{
    const qint64 ms = now() - m_start;
    const double secs = ms / 1000.0;
    const qint64 rate = ticks(ms) < 1 ? 0 : static_cast<qint64>(m_size / secs);
    return QString::number(m_size) + QStringLiteral(" bytes em ") + QString::number(secs, 'f', 2)
        + QStringLiteral("s, ") + QString::number(rate) + QStringLiteral(" B/s");
}

// State 1 reports progress and sets the deadline, 7 waits for the reply, 2 builds a packet, 4
// sends it, 3 handles a timeout, 5 an ACK and 6 a cancellation. Building and sending are separate
// so that a timeout can send m_sendBuffer again unchanged.
void TTModem::stepUpload()
{
    switch (m_state) {
    case 1:
        if (m_progress && m_progress(m_done, m_size) != 0)
            m_stopRequested = true;
        m_deadline = now() + m_replyWaitMs;
        m_state = 7;
        break;
    case 7:
        if (m_arrived) {
            // Only the first byte of a reply counts and the rest is dropped. An unknown byte
            // leaves the state and the deadline as they were.
            const char b = m_buffer.isEmpty() ? 0 : m_buffer.at(0);
            m_buffer.clear();
            m_arrived = false;
            if (b == ACK)
                m_state = 5;
            else if (b == NAK)
                m_state = 2;
            else if (b == CAN)
                m_state = 6;
        } else if (now() > m_deadline) {
            m_state = 3;
        }
        break;
    case 2:
        if (m_dataRemains) {
            const QByteArray data = m_in.read(MaxData);
            trace(QStringLiteral("lendo e env ") + QString::number(data.size()) + QStringLiteral(" bytes"));
            m_done += data.size();
            // A short read marks the end of the file. A file whose size is an exact multiple of
            // MaxData therefore ends with an empty Data packet before the End packet.
            if (data.size() < MaxData)
                m_dataRemains = false;
            m_sendBuffer = packet(m_sequence, Data, data);
        } else {
            m_sendBuffer = packet(m_sequence, End, {});
            m_endSent = true;
        }
        m_state = 4;
        break;
    case 4:
        trace(QStringLiteral("env PKT=") + QString::number(m_sequence) + QStringLiteral(" delay=")
              + QString::number(ticks(now() - m_lastSend)));
        if (m_send)
            m_send(m_sendBuffer);
        m_lastSend = now();
        m_state = 1;
        break;
    case 3:
        trace(QStringLiteral("timeout pkt=") + QString::number(m_sequence));
        ++m_retries;
        m_goodRun = 0;
        // The count is raised before the test, so the timeout that brings it to MaxRetries cancels
        // instead of sending again.
        if (m_retries < MaxRetries) {
            m_state = 4;
        } else {
            trace(QStringLiteral("maximo de timeouts, cancelando"));
            if (m_send)
                m_send(packet(m_sequence, Cancel, {}));
            m_state = 6;
        }
        break;
    case 5:
        trace(QStringLiteral("recebeu ACK"));
        // Success needs the ACK that follows the End packet; earlier ones merely move on to the
        // next packet.
        if (m_endSent) {
            trace(QStringLiteral("ACK de EOT (fim)"));
            m_in.close();
            trace(QStringLiteral("envio OK, ") + rateText());
            m_succeeded = true;
            m_state = 0;
        } else {
            // The cast wraps 255 to 0, so long files reuse the numbers.
            m_sequence = static_cast<quint8>(m_sequence + 1);
            // The fourth ACK without a timeout in between clears the retry count, so scattered
            // timeouts in a long transfer do not add up to a cancellation.
            if (++m_goodRun > 3)
                m_retries = 0;
            m_state = 2;
        }
        break;
    case 6:
        trace(QStringLiteral("cancelado PKT=") + QString::number(m_sequence));
        m_in.close();
        m_state = 0;
        break;
    default:
        m_state = 0;
        break;
    }
}

// Looks for the expected packet at any offset, stepping over other bytes one at a time. A packet
// that has only partly arrived fails the test and stays in the buffer, to be tried again when more
// bytes come.
void TTModem::scan()
{
    m_packetFound = false;
    const quint8 expect = static_cast<quint8>(m_sequence + 1);
    qsizetype pos = 0;
    while (pos < m_buffer.size()) {
        // Fetched anew on each pass because removing a packet below changes the buffer and its
        // size.
        const auto *b = reinterpret_cast<const quint8 *>(m_buffer.constData());
        const qsizetype n = m_buffer.size();
        if (b[pos] != static_cast<quint8>(SOH) || n - pos < 7) {
            ++pos;
            continue;
        }
        const quint8 seq = b[pos + 1];
        const int len = (b[pos + 3] << 8) | b[pos + 4];
        const quint8 type = b[pos + 5];
        // The order matters: the length is checked against the bytes present before the closing
        // STX is read at an offset that depends on it.
        const bool valid = seq == expect && b[pos + 2] == static_cast<quint8>(255 - expect) && len <= MaxData
            && pos + len + 7 <= n && b[pos + 6 + len] == static_cast<quint8>(STX);
        if (!valid) {
            ++pos;
            continue;
        }
        m_packetFound = true;
        trace(QStringLiteral("rcv pkt=") + QString::number(seq) + QStringLiteral(" oper=") + QString::number(type)
              + QStringLiteral(" size=") + QString::number(len) + QStringLiteral(" lixo=") + QString::number(pos));
        // Counted before the write, so the size limit is tested before the bytes that would exceed
        // it reach the file.
        m_done += len;
        if (++m_goodRun > 3)
            m_retries = 0;
        if (type == Data) {
            m_sequence = seq;
            const QByteArray data = m_buffer.mid(pos + 6, len);
            // A file missing bytes must never be kept as complete: cancel instead.
            if (m_done > m_maxDownload || m_out->write(data) != data.size()) {
                trace(QStringLiteral("erro de gravação"));
                m_buffer.clear();
                m_state = 6;
                return;
            }
            // Drops the packet together with any stray bytes in front of it.
            m_buffer.remove(0, pos + len + 7);
            pos = 0;
            m_state = 3;
        } else if (type == End) {
            m_buffer.clear();
            m_state = 5;
        } else if (type == Cancel) {
            m_buffer.clear();
            m_state = 6;
        } else {
            trace(QStringLiteral("operacao invalida (") + QString::number(type) + u')');
            ++pos;
        }
    }
    if (!m_packetFound) {
        const qsizetype sync = m_buffer.indexOf("222 SYNC ");
        if (sync >= 0) {
            m_syncOffset = sync;
            m_state = 7;
        } else {
            // Keeps the buffer from filling up with bytes that form no packet; the oldest 576 go
            // and the newest stay.
            if (m_buffer.size() >= 1152) {
                m_buffer.remove(0, 576);
                trace(QStringLiteral("buffer cheio, limpando"));
            }
            // Going through state 2 rather than back to 8 sets a new deadline, so the timeout
            // counts from the last arrival.
            m_state = 2;
        }
    }
}

// State 1 sends the opening NAK, 2 reports progress and sets the deadline, 8 waits for bytes, 3
// acknowledges data, 4 handles a timeout, 5 completes the file, 6 cancels and 7 ends on a SYNC
// text.
void TTModem::stepDownload()
{
    switch (m_state) {
    case 1:
        if (m_retries < MaxRetries) {
            trace(QStringLiteral("enviando NACK"));
            m_goodRun = 0;
            if (m_send)
                m_send(QByteArray(1, NAK));
            m_state = 2;
        } else {
            m_state = 6;
        }
        break;
    case 2:
        m_packetFound = false;
        if (m_progress && m_progress(m_done, m_size) != 0)
            m_stopRequested = true;
        m_deadline = now() + m_packetWaitMs;
        m_state = 8;
        break;
    case 8:
        if (m_arrived) {
            m_arrived = false;
            trace(QStringLiteral("recv lidos=") + QString::number(m_lastRead) + QStringLiteral(" nobuffer=")
                  + QString::number(m_buffer.size()));
            scan();
        } else if (now() > m_deadline) {
            m_state = 4;
        }
        break;
    case 3:
        // Reached only after scan() has handed the data to the file, so a failed write is never
        // acknowledged.
        trace(QStringLiteral("enviando ACK"));
        if (m_send)
            m_send(QByteArray(1, ACK));
        m_state = 2;
        break;
    case 4:
        trace(QStringLiteral("timeout pkt=") + QString::number(m_sequence));
        // Tested before counting, unlike in the upload: MaxRetries timeouts are tolerated and the
        // next one cancels.
        if (m_retries < MaxRetries) {
            m_goodRun = 0;
            ++m_retries;
            m_state = 2;
        } else {
            m_state = 6;
        }
        break;
    case 5:
        trace(QStringLiteral("EOT recebido"));
        if (m_send)
            m_send(QByteArray(1, ACK));
        finishDownloadFile(true);
        trace(QStringLiteral("download OK, ") + rateText());
        m_state = 0;
        break;
    case 6:
        trace(QStringLiteral("cancelado pkt=") + QString::number(m_sequence));
        if (m_send)
            m_send(QByteArray(1, CAN));
        finishDownloadFile(false);
        m_state = 0;
        break;
    case 7:
        trace(QStringLiteral("recebeu SYNC lixo=") + QString::number(m_syncOffset) + QStringLiteral(" pkt=")
              + QString::number(m_sequence));
        // Discards the file as state 6 does, but sends no CAN to the peer.
        finishDownloadFile(false);
        m_state = 0;
        break;
    default:
        m_state = 0;
        break;
    }
}

// Does nothing once m_out is released, so the ending paths may call it repeatedly. m_succeeded is
// set only after the rename has worked; in every other case releasing m_out deletes the temporary
// file.
void TTModem::finishDownloadFile(bool keep)
{
    if (!m_out)
        return;
    if (keep && m_out->flush()) {
        // A temporary file is created for its owner alone; this lets group and others read the
        // finished file.
        m_out->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                              | QFileDevice::ReadOther);
        // The POSIX rename replaces an existing target, which QFile::rename would refuse to do.
        if (std::rename(QFile::encodeName(m_out->fileName()).constData(), QFile::encodeName(m_path).constData()) == 0) {
            m_out->setAutoRemove(false);
            m_succeeded = true;
        }
    }
    m_out.reset();
}

} // namespace commclient
