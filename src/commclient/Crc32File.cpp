/*
 * Computes the CRC-32 of selected bytes of a file and formats it as text. The file is read in
 * chunks of 64 KiB to save calls, but each chunk is walked in 256-byte blocks, because start and
 * length act on blocks.
 */
#include "commclient/Crc32File.h"

#include <QFile>

#include <vector>

#include <zlib.h>

namespace commclient {

quint32 crc32Range(const QString &path, qint64 start, qint64 length)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return static_cast<quint32>(crc);

    constexpr qint64 Block = 256;
    constexpr qint64 Chunk = Block * 256;
    const qint64 from = std::max<qint64>(0, start);
    std::vector<char> buf(Chunk);
    qint64 total = 0;
    for (;;) {
        const qint64 got = f.read(buf.data(), Chunk);
        if (got < 0)
            break;
        // Walk the chunk as the 256-byte blocks a file read would return.
        qint64 pos = 0;
        bool more = true;
        do {
            const qint64 n = std::min(Block, got - pos);
            // With start 10 a full block gives its bytes 10 to 255, and a last block of 8 bytes
            // gives none.
            if (n > from)
                crc = crc32(crc, reinterpret_cast<const Bytef *>(buf.data() + pos + from), static_cast<uInt>(n - from));
            total += n;
            pos += n;
            // With length 300 the first block leaves total at 256 and reading goes on; the second
            // makes it 512 and ends it.
            more = n > 254 && total < length;
        } while (more && pos < got);
        if (!more || got < Chunk)
            break;
    }
    return static_cast<quint32>(crc);
}

QString crcHex(quint32 crc)
{
    // Padded with zeros to eight digits: 0x1A2B gives "00001A2B".
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

QString crc32file(const QString &path, qint64 start, qint64 length)
{
    return crcHex(crc32Range(path, start, length));
}

} // namespace commclient
