/*
 * Reads a file in blocks and hands out lines without their terminator, accepting LF, CR LF and a
 * lone CR. m_buf holds the bytes read and m_pos the first one not yet handed out; fill adds more
 * when they run out. A read failure is remembered, and reading yields nothing until the state is
 * reset.
 */
#include "foundation/files/LineReader.h"

#include "core/Win1252.h"

namespace files {

namespace {
// 65536 bytes per read; not a limit on line length, since the buffer grows.
constexpr qint64 Chunk = 1 << 16;
}

bool LineReader::open(const QString &path)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_failed = true;
        return false;
    }
    return true;
}

void LineReader::close()
{
    if (m_file.isOpen())
        m_file.close();
    m_buf.clear();
    m_pos = 0;
    m_eof = false;
    m_failed = false;
}

// Reads the whole file and ends back at the start, so a count in mid-reading loses the position.
// "a\nb" and "a\nb\n" both count 2, an empty file 0.
int LineReader::countLines()
{
    if (!rewind())
        return -1;
    int total = 0;
    while (!atEnd()) {
        bool ok = false;
        readRawLine(&ok);
        if (!ok)
            break;
        ++total;
    }
    if (m_failed || !rewind())
        return -1;
    return total;
}

bool LineReader::rewind()
{
    m_buf.clear();
    m_pos = 0;
    m_eof = false;
    m_failed = false;
    if (!m_file.isOpen() || !m_file.seek(0)) {
        m_failed = true;
        return false;
    }
    return true;
}

// Moves the unread bytes to the front, so indexes and pointers into m_buf taken before the call
// are stale. False means end or failure; m_failed tells which.
bool LineReader::fill()
{
    if (m_eof || m_failed || !m_file.isOpen())
        return false;
    if (m_pos > 0) {
        m_buf.remove(0, m_pos);
        m_pos = 0;
    }
    const qsizetype old = m_buf.size();
    m_buf.resize(old + Chunk);
    const qint64 n = m_file.read(m_buf.data() + old, Chunk);
    if (n < 0) {
        m_buf.resize(old);
        m_failed = true;
        return false;
    }
    // Cuts the buffer to what arrived: 10 bytes left over and 500 read make 510.
    m_buf.resize(old + n);
    if (n == 0) {
        m_eof = true;
        return false;
    }
    return true;
}

bool LineReader::atEnd()
{
    if (m_failed || !m_file.isOpen())
        return true;
    while (m_pos >= m_buf.size()) {
        if (!fill())
            return true;
    }
    return false;
}

QByteArray LineReader::readRawLine(bool *ok)
{
    *ok = false;
    if (atEnd())
        return {};
    qsizetype scan = m_pos;
    for (;;) {
        const char *data = m_buf.constData();
        const qsizetype size = m_buf.size();
        qsizetype i = scan;
        while (i < size && data[i] != '\n' && data[i] != '\r')
            ++i;
        if (i < size) {
            QByteArray line(data + m_pos, i - m_pos);
            if (data[i] == '\r') {
                // CR LF is one terminator: look at the next byte, reading more when needed.
                if (i + 1 >= size) {
                    // With the line at 100 and CR at 105, CR moves to 5; an LF at 6 puts m_pos at
                    // 7.
                    const qsizetype lineStart = m_pos;
                    const qsizetype crAt = i;
                    if (fill()) {
                        // fill() moved the unread part, which starts with this line, to the front.
                        const qsizetype cr = crAt - lineStart;
                        if (cr + 1 < m_buf.size() && m_buf.at(cr + 1) == '\n')
                            m_pos = cr + 2;
                        else
                            m_pos = cr + 1;
                    } else {
                        // The CR was the last byte available; the line is still returned.
                        m_pos = m_buf.size();
                    }
                } else {
                    m_pos = data[i + 1] == '\n' ? i + 2 : i + 1;
                }
            } else {
                m_pos = i + 1;
            }
            *ok = true;
            return line;
        }
        // No terminator yet: read more, keeping the part already scanned.
        const qsizetype scanned = size - m_pos;
        if (!fill()) {
            if (m_failed)
                return {};
            // A last line without terminator still counts as a line.
            QByteArray line = m_buf.mid(m_pos);
            m_pos = m_buf.size();
            *ok = true;
            return line;
        }
        // Resumes after the bytes already searched, so a long line is not rescanned at each block.
        scan = m_pos + scanned;
    }
}

bool LineReader::readLine(QString &line)
{
    bool ok = false;
    const QByteArray raw = readRawLine(&ok);
    if (!ok)
        return false;
    line = core::fromWin1252(raw);
    return true;
}

} // namespace files
