#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace core {

// Windows-1252 text. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 controls of the same value and back, so every
// byte string survives fromWin1252 -> toWin1252 unchanged.
// Inline, so that the cipher can use them without linking this library.
inline QByteArray toWin1252(QStringView s);   // unmappable characters become '?'
inline QString fromWin1252(QByteArrayView bytes);

// Reads a Windows-1252 text file into lines (CR LF, LF or CR endings; no
// trailing empty line for a final terminator). nullopt when it cannot be read.
std::optional<QStringList> readWin1252Lines(const QString &path);
// Writes lines with CR LF after each, Windows-1252; atomic; false on failure.
bool writeWin1252Lines(const QString &path, const QStringList &lines);
// Appends one line + CR LF, Windows-1252, flushed; false on failure.
bool appendWin1252Line(const QString &path, QStringView line);

// Splits text at CR LF, LF or CR; a final terminator gives no empty last line.
QStringList splitLines(QStringView text);

// Replaces a file's content as a whole: a temporary file in the same folder is
// written, synced and renamed over the target, so readers see the old or the
// new content, never a part. An existing file keeps its mode; a new one gets
// newFileMode (-1: 0666 less the umask). A symbolic link is written through.
bool writeFileAtomic(const QString &path, QByteArrayView data, int newFileMode = -1);

namespace win1252detail {
// 0x80..0x9F; the undefined five keep their own value.
inline constexpr char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

inline char encode(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        if (high[i] == c)
            return char(0x80 + i);
    }
    return '?';
}
} // namespace win1252detail

inline QByteArray toWin1252(QStringView s)
{
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i].unicode(), s[i + 1].unicode());
            ++i;
        }
        out += win1252detail::encode(c);
    }
    return out;
}

inline QString fromWin1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(win1252detail::high[b - 0x80]) : QChar(b);
    }
    return out;
}

} // namespace core
