#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace files {

// Reads a Windows-1252 text file line by line. A line ends at CR LF, LF or
// CR; a final terminator gives no empty last line.
class LineReader
{
public:
    LineReader() = default;
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    bool open(const QString &path); // false when the file cannot be read
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    bool rewind();                  // back to the first line; false on error
    // Counts the lines from the start and goes back to the first one; -1 on error.
    int countLines();

    bool atEnd();                   // true at the end and after an error
    bool readLine(QString &line);   // false at the end (line untouched) or on error
    QByteArray readRawLine(bool *ok); // the line's bytes, undecoded
    bool failed() const { return m_failed; }
    QString errorString() const { return m_file.errorString(); }

private:
    bool fill(); // false when nothing more could be read

    QFile m_file;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    bool m_eof = false;
    bool m_failed = false;
};

} // namespace files
