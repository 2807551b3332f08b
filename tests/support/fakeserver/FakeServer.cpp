/*
 * Plays a script of steps against one client at a time over a loopback TCP socket. A worker thread
 * runs the steps in order; each works on the current connection and returns false to end the
 * script. Connection buffers whatever arrives, so that lines, fixed-size pieces and marked streams
 * can be cut from the same input. The failure, captures and transcript are guarded by one mutex,
 * through which the controlling thread reads them. The expected order is to build the server,
 * start the script, let the client connect to the port, wait, and then ask for the result.
 */
#include "fakeserver/FakeServer.h"

#include "fakeserver/Codec.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace fakeserver {

// ---------------------------------------------------------------- connection

Connection::Connection(int fd) : m_fd(fd)
{
    // Sends short command lines and single reply bytes at once instead of holding them back to be
    // joined with later data.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Marks the socket as gone, so that a second close, such as the destructor's, does nothing and
    // the readers and senders refuse to work.
    m_fd = -1;
}

// Ends the traffic but keeps the descriptor open. A thread blocked in poll or recv wakes up, and
// the descriptor's number cannot be reused while that thread still holds it.
void Connection::shutdownNow()
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

// Repeats until everything is handed over, since the kernel may take just part of a large buffer.
// MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE could end
// the whole process.
bool Connection::send(const QByteArray &bytes)
{
    qsizetype off = 0;
    while (off < bytes.size() && m_fd >= 0) {
        const ssize_t n = ::send(m_fd, bytes.constData() + off, static_cast<size_t>(bytes.size() - off), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        off += n;
    }
    return off == bytes.size();
}

bool Connection::sendLine(const QString &line)
{
    return send(line.toLatin1() + "\r\n");
}

// Does at most one poll and one read, adding up to 64 KiB to the buffer. False can mean a timeout,
// a failure or the end of the stream; m_eof tells the last read's end or error apart from a
// timeout.
bool Connection::fill(int timeoutMs)
{
    if (m_fd < 0 || m_eof)
        return false;
    pollfd p{m_fd, POLLIN, 0};
    const int r = ::poll(&p, 1, std::max(0, timeoutMs));
    if (r <= 0)
        return false;
    char buf[65536];
    const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
    if (n <= 0) {
        m_eof = true;
        return false;
    }
    m_pending.append(buf, n);
    return true;
}

// Hands out one line without its LF or CR LF. The time limit covers the whole call: with 1000 ms
// allowed and 300 gone, the next wait gets 700. On a timeout an unfinished line stays buffered for
// the next reader.
std::optional<QByteArray> Connection::readLine(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        const qsizetype lf = m_pending.indexOf('\n');
        if (lf >= 0) {
            QByteArray line = m_pending.left(lf);
            m_pending.remove(0, lf + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            return line;
        }
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0 || !fill(static_cast<int>(left)))
            return std::nullopt;
    }
}

// Takes exactly n bytes or none: when time runs out, what has arrived stays in the buffer. Bytes
// beyond n are kept for the next call.
std::optional<QByteArray> Connection::readExact(qint64 n, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (m_pending.size() < n) {
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0 || !fill(static_cast<int>(left)))
            return std::nullopt;
    }
    QByteArray out = m_pending.left(n);
    m_pending.remove(0, n);
    return out;
}

std::optional<char> Connection::readByte(int timeoutMs)
{
    const auto b = readExact(1, timeoutMs);
    if (!b)
        return std::nullopt;
    return b->at(0);
}

// Returns everything up to and including the marker and leaves what follows it buffered.
std::optional<QByteArray> Connection::readUntil(const QByteArray &marker, int timeoutMs, qint64 maxBytes)
{
    QElapsedTimer t;
    t.start();
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = m_pending.indexOf(marker, from);
        if (at >= 0) {
            QByteArray out = m_pending.left(at + marker.size());
            m_pending.remove(0, at + marker.size());
            return out;
        }
        // The next search steps back by the marker's length, because a marker may arrive split
        // over two reads. With 1000 bytes buffered and a marker of 26, it resumes at 974 instead
        // of scanning from the start.
        from = std::max<qsizetype>(0, m_pending.size() - marker.size());
        // Tested after the search, so a marker that is already buffered is still found when the
        // buffer exceeds the limit.
        if (m_pending.size() > maxBytes)
            return std::nullopt;
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0 || !fill(static_cast<int>(left)))
            return std::nullopt;
    }
}

// Bytes left over from earlier reads count as data. A client that closes without sending anything
// counts as quiet.
bool Connection::quiet(int ms)
{
    if (!m_pending.isEmpty())
        return false;
    return !fill(ms) && m_pending.isEmpty();
}

// Data that arrives meanwhile is buffered and does not end the wait. If the socket was closed on
// this side before an end of stream was seen, the result is false.
bool Connection::waitClosed(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!m_eof) {
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0)
            return false;
        if (!fill(static_cast<int>(left)) && !m_eof)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- server

FakeServer::FakeServer()
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, so several servers can run side by side;
    // getsockname then tells which one it was.
    a.sin_port = 0;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(m_listenFd, 8) == 0) {
        socklen_t len = sizeof a;
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
}

// The order matters: raise the stop flag, wake the worker from the connection or from the
// listening socket, join it, and close the listening descriptor last, when the worker can no
// longer use it.
FakeServer::~FakeServer()
{
    m_stop = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_conn)
            m_conn->shutdownNow();
    }
    if (m_listenFd >= 0)
        ::shutdown(m_listenFd, SHUT_RDWR);
    if (m_thread.joinable())
        m_thread.join();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

// The script moves into the worker thread, so the caller keeps no share in it. A previous worker
// must have been joined through wait() before another start, because assigning over a joinable
// std::thread terminates the program.
void FakeServer::start(QList<Step> script)
{
    m_thread = std::thread([this, script = std::move(script)]() mutable { run(std::move(script)); });
}

void FakeServer::run(QList<Step> script)
{
    for (int i = 0; i < script.size(); ++i) {
        if (m_stop)
            break;
        // The first step to return false ends the script. Its own message is kept if it gave one;
        // otherwise the third step, for example, is reported as "step 3 failed".
        if (!script[i](*this)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_failed) {
                m_failed = true;
                m_error = QStringLiteral("step %1 failed").arg(i + 1);
            }
            break;
        }
    }
    // The connection is closed before the end is announced, so the client has lost its connection
    // by the time wait() returns. The lock is held to the end, as the flag and the connection are
    // shared.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_conn)
        m_conn->close();
    m_finished = true;
    m_done.notify_all();
}

// Returns whether the script ended in time, and joins the worker in either case. On a timeout it
// records a failure and shuts both sockets down, so that a step blocked on one of them gives up.
bool FakeServer::wait(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool done = m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_finished; });
    if (!done) {
        m_stop = true;
        if (!m_failed) {
            m_failed = true;
            m_error = QStringLiteral("script did not end in time");
        }
        if (m_conn)
            m_conn->shutdownNow();
        ::shutdown(m_listenFd, SHUT_RDWR);
    }
    // The worker needs this mutex to record its end, so joining while holding it would deadlock.
    lock.unlock();
    if (m_thread.joinable())
        m_thread.join();
    return done;
}

// False while the script is still running, so it is meaningful after wait().
bool FakeServer::ok() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished && !m_failed;
}

// Adds the transcript after the message, so a failed test shows the dialogue that led to it. With
// no failure the first line is blank.
QString FakeServer::error() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error + QStringLiteral("\n") + m_transcript.join(u'\n');
}

QByteArray FakeServer::captured(const QString &name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_captures.value(name);
}

QStringList FakeServer::transcript() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_transcript;
}

// Polls first, so that a client that does not come ends the step after the timeout. A new
// connection replaces the previous one, whose destructor closes its socket; a script can thus
// accept several clients in turn.
bool FakeServer::accept(int timeoutMs)
{
    pollfd p{m_listenFd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return fail(QStringLiteral("no connection within %1 ms").arg(timeoutMs));
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("accept failed"));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_conn = std::make_unique<Connection>(fd);
    ++m_accepted;
    m_transcript << QStringLiteral("-- connection %1").arg(m_accepted.load());
    return true;
}

// Keeps the first failure, since later ones tend to be its consequences. It returns false so that
// a step can report and end in one statement. Callers must not hold the mutex, which is not
// recursive.
bool FakeServer::fail(const QString &why)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_failed) {
        m_failed = true;
        m_error = why;
    }
    return false;
}

void FakeServer::capture(const QString &name, const QByteArray &value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_captures.insert(name, value);
}

void FakeServer::note(const QString &line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_transcript << line;
}

// ---------------------------------------------------------------- steps

namespace steps {

namespace {

// Gives the open connection, or records a failure and returns null, so steps can just return false
// on null.
Connection *conn(Server &s)
{
    Connection *c = s.connection();
    if (!c || !c->isOpen())
        s.fail(QStringLiteral("no connection"));
    return c && c->isOpen() ? c : nullptr;
}

bool sendLine(Server &s, Connection &c, const QString &line)
{
    // Noted before sending, so the transcript also shows a line that could not be sent. The text
    // is cut to 200 characters because block commands can be long.
    s.note(QStringLiteral("S: ") + line.left(200));
    if (!c.sendLine(line))
        return s.fail(QStringLiteral("could not send: ") + line.left(200));
    return true;
}

std::optional<QByteArray> nextLine(Server &s, Connection &c)
{
    auto l = c.readLine(s.readTimeoutMs);
    if (l)
        s.note(QStringLiteral("C: ") + QString::fromLatin1(l->left(300)));
    return l;
}

// Reads one line and requires the expression to match all of it. The line is copied to out just on
// a match.
bool expectLine(Server &s, Connection &c, const QString &regex, QByteArray *out = nullptr)
{
    const auto l = nextLine(s, c);
    if (!l)
        return s.fail(QStringLiteral("no line (expected ") + regex + u')');
    // The group keeps both anchors valid for alternatives: without it, "A|B" would accept any line
    // that starts with A or ends with B.
    const QRegularExpression re(QStringLiteral("\\A(?:") + regex + QStringLiteral(")\\z"));
    if (!re.match(QString::fromLatin1(*l)).hasMatch())
        return s.fail(QStringLiteral("line \"") + QString::fromLatin1(l->left(300)) + QStringLiteral("\" does not match ")
                      + regex);
    if (out)
        *out = *l;
    return true;
}

bool expectByte(Server &s, Connection &c, char want, const char *what)
{
    const auto b = c.readByte(s.readTimeoutMs);
    if (!b)
        return s.fail(QStringLiteral("no ") + QLatin1String(what));
    if (*b != want)
        return s.fail(QStringLiteral("got byte %1 instead of ").arg(static_cast<unsigned char>(*b)) + QLatin1String(what));
    return true;
}

} // namespace

Step accept(int timeoutMs)
{
    return [timeoutMs](Server &s) { return s.accept(timeoutMs); };
}

Step send(const QString &line)
{
    return [line](Server &s) {
        Connection *c = conn(s);
        return c && sendLine(s, *c, line);
    };
}

// Sends bytes exactly as given, with no line end added, for malformed or partial input. The
// transcript records their number instead of their content.
Step sendRaw(const QByteArray &bytes)
{
    return [bytes](Server &s) {
        Connection *c = conn(s);
        s.note(QStringLiteral("S: <%1 raw bytes>").arg(bytes.size()));
        return c && (c->send(bytes) || s.fail(QStringLiteral("could not send raw bytes")));
    };
}

Step expect(const QString &regex, const QString &captureName)
{
    return [regex, captureName](Server &s) {
        Connection *c = conn(s);
        QByteArray line;
        if (!c || !expectLine(s, *c, regex, &line))
            return false;
        if (!captureName.isEmpty())
            s.capture(captureName, line);
        return true;
    };
}

// Reads up to maxSkip + 1 lines: with 2, the prefix may be on the first, second or third. Skipped
// lines still reach the transcript, and each read has the full read timeout to itself. The prefix
// is plain text, not an expression.
Step expectPrefix(const QString &prefix, const QString &captureName, int maxSkip)
{
    return [prefix, captureName, maxSkip](Server &s) {
        Connection *c = conn(s);
        if (!c)
            return false;
        for (int i = 0; i <= maxSkip; ++i) {
            const auto l = nextLine(s, *c);
            if (!l)
                return s.fail(QStringLiteral("no line starting with ") + prefix);
            if (QString::fromLatin1(*l).startsWith(prefix)) {
                if (!captureName.isEmpty())
                    s.capture(captureName, *l);
                return true;
            }
        }
        return s.fail(QStringLiteral("too many lines before ") + prefix);
    };
}

Step expectNothing(int ms)
{
    return [ms](Server &s) {
        Connection *c = conn(s);
        return c && (c->quiet(ms) || s.fail(QStringLiteral("unexpected data")));
    };
}

Step expectClosed(int timeoutMs)
{
    return [timeoutMs](Server &s) {
        // Takes the connection directly, without conn(). If there has been none, the step fails
        // with no message of its own and run() reports its number.
        Connection *c = s.connection();
        return c && (c->waitClosed(timeoutMs) || s.fail(QStringLiteral("client did not close the connection")));
    };
}

// Closes the server's side and succeeds even with no connection. A later step that goes through
// conn() fails until another client is accepted.
Step drop()
{
    return [](Server &s) {
        if (Connection *c = s.connection())
            c->close();
        s.note(QStringLiteral("-- dropped"));
        return true;
    };
}

// Keeps the connection open without reading or sending, to try the client's timeouts. The sleep
// cannot be cut short, so wait() and the destructor may have to sit it out.
Step silent(int ms)
{
    return [ms](Server &s) {
        s.note(QStringLiteral("-- silent %1 ms").arg(ms));
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    };
}

// Announces a size, streams that many raw bytes and expects the client to answer with the CRC of
// what it received.
Step downloadFmodem(const QString &remote, const QByteArray &data, bool sameSegment)
{
    // Everything the server computes is prepared before the step runs, so a
    // timed step measures the transfer only.
    const QByteArray cmd = (QStringLiteral("222 DOWNLOADFMODEM ") + remote + u' ' + QString::number(data.size())
                            + QStringLiteral("\r\n"))
                               .toLatin1();
    const QString reply = QStringLiteral("DOWNLOADFMODEMOK ") + crcText(crc32(data));
    return [remote, data, sameSegment, cmd, reply](Server &s) {
        Connection *c = conn(s);
        if (!c)
            return false;
        s.note(QStringLiteral("S: DOWNLOADFMODEM %1 (%2 bytes)").arg(remote).arg(data.size()));
        // In one piece, the end of the command and the start of the data can reach the client in a
        // single read, so it must keep what follows the line end. Otherwise they are handed over
        // in two sends.
        const bool sent = sameSegment ? c->send(cmd + data) : (c->send(cmd) && c->send(data));
        if (!sent)
            return s.fail(QStringLiteral("could not send the stream"));
        return expectLine(s, *c, reply);
    };
}

// Announces the full size but sends less: with 1000 bytes of data and sendBytes at 300, the client
// is left 700 short. Send results are ignored because losing the connection is the purpose here.
Step downloadFmodemThenDrop(const QString &remote, const QByteArray &data, qint64 sendBytes)
{
    return [remote, data, sendBytes](Server &s) {
        Connection *c = conn(s);
        if (!c)
            return false;
        s.note(QStringLiteral("S: DOWNLOADFMODEM %1, %2 of %3 bytes, then drop").arg(remote).arg(sendBytes).arg(data.size()));
        c->send((QStringLiteral("222 DOWNLOADFMODEM ") + remote + u' ' + QString::number(data.size())
                 + QStringLiteral("\r\n"))
                    .toLatin1());
        c->send(data.left(sendBytes));
        // Gives the client time to take in the partial data before it sees the connection end.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        c->close();
        return true;
    };
}

// Asks the client for a file whose length is not announced; the stream ends at the marker sent
// twice in a row. The data is captured after its CRC has matched the client's.
Step uploadFmodem(const QString &remote, const QString &captureName)
{
    return [remote, captureName](Server &s) {
        Connection *c = conn(s);
        if (!c || !sendLine(s, *c, QStringLiteral("222 UPLOADFMODEM ") + remote))
            return false;
        const QByteArray marker("\r\n*^#END:-!\r\n");
        const auto stream = c->readUntil(marker + marker, s.readTimeoutMs, qint64(1) << 31);
        if (!stream)
            return s.fail(QStringLiteral("no end marker"));
        // Cuts off both markers, 26 bytes in all, to leave the file's content.
        const QByteArray data = stream->left(stream->size() - 2 * marker.size());
        QByteArray line;
        if (!expectLine(s, *c, QStringLiteral("UPLOADFMODEMOK [0-9A-F]{8}"), &line))
            return false;
        // The CRC starts at position 15, after "UPLOADFMODEMOK" and a blank.
        if (line.mid(15) != crcText(crc32(data)).toLatin1())
            return s.fail(QStringLiteral("stream CRC differs: ") + QString::fromLatin1(line));
        s.capture(captureName, data);
        return true;
    };
}

// Sends the file as base64 blocks, each confirmed before the next, then has the client hash the
// whole. 1000 bytes in blocks of 400 give offsets 0, 400 and 800, the last with 200 bytes.
// blockSize must be positive, or the offset would not advance.
Step downloadBlock(const QString &remote, const QByteArray &data, int blockSize, BlockFault fault)
{
    // Command lines and replies are prepared before the step runs.
    QList<QByteArray> lines;
    QStringList replies;
    // The second condition lets empty data through once, so an empty file is still announced with
    // one block of size 0.
    for (qint64 off = 0; off < data.size() || (off == 0 && data.isEmpty()); off += blockSize) {
        const QByteArray block = data.mid(off, blockSize);
        qint32 sum = byteSum(block);
        // The sum sent is one too high, and the client must refuse the block, naming the true sum
        // first and the received one second.
        if (fault == BlockFault::BadSum)
            ++sum;
        lines << "222 DOWNLOADBLOCK " + remote.toLatin1() + ' ' + QByteArray::number(off) + ' '
                + QByteArray::number(block.size()) + ' ' + QByteArray::number(sum) + ' ' + base64Encode(block) + "\r\n";
        replies << (fault == BlockFault::BadSum
                        ? QStringLiteral("ERROR DOWNLOADBLOCK: checksum nao confere \\(%1,%2\\)").arg(byteSum(block)).arg(sum)
                        : QStringLiteral("DOWNLOADBLOCKOK %1 %2").arg(off).arg(block.size()));
        if (data.isEmpty() || fault == BlockFault::BadSum)
            break;
    }
    const QString hash = QStringLiteral("222 HASHFILE %1 0 %2 CRC32").arg(remote).arg(data.size());
    // The replies are used as expressions, so the name is escaped; a dot in it would otherwise
    // match any character.
    const QString hashReply = QStringLiteral("HASHFILEOK %1 0 %2 CRC32 %3")
                                  .arg(QRegularExpression::escape(remote))
                                  .arg(data.size())
                                  .arg(crcText(crc32(data)));
    return [lines, replies, hash, hashReply, fault](Server &s) {
        Connection *c = conn(s);
        if (!c)
            return false;
        for (int i = 0; i < lines.size(); ++i) {
            if (!c->send(lines[i]))
                return s.fail(QStringLiteral("could not send a block"));
            if (!expectLine(s, *c, replies[i]))
                return false;
        }
        // The refused block was the one block sent, so there is no complete file to hash.
        if (fault == BlockFault::BadSum)
            return true;
        return sendLine(s, *c, hash) && expectLine(s, *c, hashReply);
    };
}

// Requests the file piece by piece and joins the answers. The size must be known beforehand; with
// 0 nothing is requested and the capture is empty.
Step uploadBlock(const QString &remote, qint64 size, int blockSize, const QString &captureName)
{
    return [remote, size, blockSize, captureName](Server &s) {
        Connection *c = conn(s);
        if (!c)
            return false;
        QByteArray all;
        for (qint64 off = 0; off < size; off += blockSize) {
            // The last piece may be shorter: for 1000 bytes by 400 it asks for 200 at offset 800.
            const qint64 n = std::min<qint64>(blockSize, size - off);
            if (!sendLine(s, *c, QStringLiteral("222 UPLOADBLOCK %1 %2 %3").arg(remote).arg(off).arg(n)))
                return false;
            QByteArray line;
            if (!expectLine(s, *c, QStringLiteral("UPLOADBLOCKOK \\d+ \\d+ -?\\d+ [A-Za-z0-9+/=]*"), &line))
                return false;
            // Word 1 is the offset, word 3 the byte sum and word 4 the base64 text. An empty block
            // leaves no fourth word, and value() then gives an empty string.
            const QStringList w = words(QString::fromLatin1(line));
            const QByteArray block = base64Decode(w.value(4).toLatin1());
            if (w.value(1).toLongLong() != off || block.size() != n || w.value(3).toInt() != byteSum(block))
                return s.fail(QStringLiteral("bad block reply: ") + QString::fromLatin1(line.left(100)));
            all += block;
        }
        s.capture(captureName, all);
        return true;
    };
}

// The client opens with a NAK, then acknowledges packets of up to 512 bytes one by one; a packet
// of type 4 ends the transfer. A fault is played around the first or second packet.
Step downloadTmodem(const QString &remote, const QByteArray &data, TmodemFault fault)
{
    return [remote, data, fault](Server &s) {
        Connection *c = conn(s);
        if (!c || !sendLine(s, *c, QStringLiteral("222 DOWNLOADTMODEM %1 %2").arg(remote).arg(data.size())))
            return false;
        if (!expectByte(s, *c, 0x15, "NAK"))
            return false;
        // Waits for the ACK of a packet, resending it when the receiver stays silent.
        auto deliver = [&](const QByteArray &packet) {
            // Each of the 20 tries waits a tenth of the read timeout, so a silent client is given
            // about twice that timeout in all. A byte other than ACK fails at once.
            for (int attempt = 0; attempt < 20; ++attempt) {
                if (!c->send(packet))
                    return s.fail(QStringLiteral("send failed"));
                const auto b = c->readByte(s.readTimeoutMs / 10);
                if (!b)
                    continue;
                if (*b == 0x06)
                    return true;
                return s.fail(QStringLiteral("got %1 instead of ACK").arg(static_cast<unsigned char>(*b)));
            }
            return s.fail(QStringLiteral("no ACK"));
        };
        quint8 seq = 0;
        qint64 off = 0;
        int index = 0;
        // The body runs before the test, so empty data still goes out as one data packet of length
        // 0.
        do {
            const QByteArray chunk = data.mid(off, 512);
            const QByteArray good = tmodemPacket(seq, 3, chunk);
            // A damaged packet goes out just ahead of the good one and no answer is read for it.
            // Whatever the client replies to it is taken as the answer to the good packet, so a
            // NAK would fail the step.
            if (index == 0 && fault == TmodemFault::OversizeLength) {
                QByteArray bad = tmodemPacket(seq, 3, QByteArray(600, 'x'));
                c->send(bad);
            }
            if (index == 0 && fault == TmodemFault::BadComplement) {
                QByteArray bad = good;
                // Breaks the rule that sequence and complement add up to 255: for sequence 0 the
                // complement 0xFF becomes 0xAA.
                bad[2] = static_cast<char>(bad[2] ^ 0x55);
                c->send(bad);
            }
            if (index == 0 && fault == TmodemFault::BadEndByte) {
                QByteArray bad = good;
                bad[bad.size() - 1] = 'Z';
                c->send(bad);
            }
            // Needs more than 512 bytes of data; with less there is no second packet and the
            // transfer ends normally.
            if (index == 1 && fault == TmodemFault::CancelPacket) {
                c->send(tmodemPacket(seq, 24, {}));
                return expectByte(s, *c, 0x18, "CAN") && expectLine(s, *c, QStringLiteral("DOWNLOADTMODEMOK"));
            }
            if (!deliver(good))
                return false;
            if (index == 0 && fault == TmodemFault::DropMidway) {
                c->close();
                return true;
            }
            // Sends an acknowledged packet again with its old number, which the client must not
            // store twice. An answer to it would be read by the next delivery.
            if (index == 0 && fault == TmodemFault::RepeatedPacket)
                c->send(good);
            off += chunk.size();
            // The number is one byte and wraps from 255 to 0, so long files reuse numbers.
            seq = static_cast<quint8>(seq + 1);
            ++index;
        } while (off < data.size());
        return deliver(tmodemPacket(seq, 4, {})) && expectLine(s, *c, QStringLiteral("DOWNLOADTMODEMOK"));
    };
}

// Receives packets until one of type 4, checking each number and length and acknowledging each one
// accepted. The data is captured after the client's closing line.
Step uploadTmodem(const QString &remote, const QString &captureName, TmodemFault fault)
{
    return [remote, captureName, fault](Server &s) {
        Connection *c = conn(s);
        if (!c || !sendLine(s, *c, QStringLiteral("222 UPLOADTMODEM ") + remote))
            return false;
        // This NAK is the receiver's signal to begin.
        c->send(QByteArray(1, 0x15));
        QByteArray all;
        quint8 expectSeq = 0;
        bool withheld = false;
        for (int packets = 0; packets < 1000000; ++packets) {
            // The header is six bytes: start, sequence, complement, two length bytes and type. The
            // length must be known before the rest can be read.
            const auto head = c->readExact(6, s.readTimeoutMs);
            if (!head)
                return s.fail(QStringLiteral("no packet"));
            const auto *h = reinterpret_cast<const unsigned char *>(head->constData());
            if (h[0] != 0x01 || h[1] != expectSeq || h[2] != 0xFF - expectSeq)
                return s.fail(QStringLiteral("bad packet header (seq %1, expected %2)").arg(h[1]).arg(expectSeq));
            const int len = h[3] * 256 + h[4];
            // One byte more than the data, for the end byte 0x02.
            const auto rest = c->readExact(len + 1, s.readTimeoutMs);
            if (!rest || rest->back() != 0x02 || len > 512)
                return s.fail(QStringLiteral("bad packet body"));
            // One packet is read and dropped without an ACK. Neither the data nor the expected
            // number changes, so a repeat under the same number is accepted and a client that
            // moves on fails the header check.
            if (fault == TmodemFault::LateAck && !withheld) {
                withheld = true;   // the client must send the same packet again
                continue;
            }
            if (h[5] == 4) {
                c->send(QByteArray(1, 0x06));
                break;
            }
            if (h[5] != 3)
                return s.fail(QStringLiteral("packet type %1").arg(h[5]));
            all += rest->left(len);
            c->send(QByteArray(1, 0x06));
            expectSeq = static_cast<quint8>(expectSeq + 1);
        }
        if (!expectLine(s, *c, QStringLiteral("UPLOADTMODEMOK")))
            return false;
        s.capture(captureName, all);
        return true;
    };
}

// Lets a script include its own function as a step; it runs on the worker thread, and returning
// false ends the script as with the others.
Step custom(std::function<bool(Server &)> f)
{
    return f;
}

} // namespace steps

} // namespace fakeserver
