#pragma once

#include <QString>

namespace commclient {

// CRC-32 (the zip polynomial) of a file range, read in blocks of 256 bytes:
// in every block the bytes from position start (within the block) to its
// end are taken; reading goes on while the last block held more than 254
// bytes and fewer than length bytes were read. Whole blocks only: a length
// of 100 covers the first 256 bytes. A file that cannot be opened gives the
// CRC of no bytes.
quint32 crc32Range(const QString &path, qint64 start, qint64 length);

// The same as 8 upper-case hexadecimal digits.
QString crc32file(const QString &path, qint64 start, qint64 length);

QString crcHex(quint32 crc);

} // namespace commclient
