/*
 * Computes checksums and converts data between raw bytes and the text or packet forms that the
 * scripted server exchanges. The functions share no changing state: the CRC table and the base64
 * alphabet are constants, so calls may come in any order. The server's steps join them, for
 * instance by summing a block and then encoding it for the same command line.
 */
#include "fakeserver/Codec.h"

#include <array>
#include <cstring>

namespace fakeserver {

// Works a byte at a time through a table built on the first call. Empty input gives 0, because the
// start value and the final inversion cancel out; the ASCII text "123456789" gives CBF43926.
quint32 crc32(const QByteArray &data)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data)
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QString crcText(quint32 crc)
{
    static const char hex[] = "0123456789ABCDEF";
    QString s;
    for (int shift = 28; shift >= 0; shift -= 4)
        s += QLatin1Char(hex[(crc >> shift) & 0xF]);
    return s;
}

namespace {
const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

QByteArray base64Encode(const QByteArray &data)
{
    QByteArray out;
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const qsizetype n = data.size();
    qsizetype i = 0;
    for (; i + 2 < n; i += 3) {
        const quint32 v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes may be left over; they are padded with zero bits and "=" signs. The single
    // byte "M" (77) splits into 19 and 16 and becomes "TQ==".
    if (n - i == 1) {
        const quint32 v = p[i] << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (n - i == 2) {
        const quint32 v = (p[i] << 16) | (p[i + 1] << 8);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

QByteArray base64Decode(const QByteArray &text)
{
    QByteArray out;
    quint32 acc = 0;
    int bits = 0;
    for (const char c : text) {
        // strchr would also match the terminating zero of the alphabet, so a zero byte is ruled
        // out first.
        const char *pos = (c == 0) ? nullptr : std::strchr(alphabet, c);
        if (!pos)
            continue;
        acc = (acc << 6) | static_cast<quint32>(pos - alphabet);
        bits += 6;
        // A byte is taken as soon as 8 bits have gathered. Bits left at the end are dropped, which
        // is what disposes of the padding.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

qint32 byteSum(const QByteArray &data)
{
    qint64 s = 0;
    for (const char c : data)
        s += static_cast<unsigned char>(c);
    return static_cast<qint32>(s);
}

QStringList words(const QString &line)
{
    QStringList out;
    QString cur;
    bool inQuotes = false, have = false;
    for (const QChar c : line) {
        if (c == u'"') {
            inQuotes = !inQuotes;
            // A quote alone starts a word, so "" yields an empty word, while a run of blanks
            // yields none.
            have = true;
        } else if (c == u' ' && !inQuotes) {
            if (have)
                out << cur;
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have)
        out << cur;
    return out;
}

QByteArray tmodemPacket(quint8 sequence, quint8 type, const QByteArray &data)
{
    QByteArray p;
    p += char(0x01);
    p += static_cast<char>(sequence);
    p += static_cast<char>(0xFF - sequence);
    // The length is two bytes, high byte first, and counts the data without the type and end
    // bytes: 600 is sent as 2 and 88.
    p += static_cast<char>(data.size() / 256);
    p += static_cast<char>(data.size() % 256);
    p += static_cast<char>(type);
    p += data;
    p += char(0x02);
    return p;
}

} // namespace fakeserver
