#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The server side's own codecs (kept apart from the client's code on purpose).
namespace fakeserver {

quint32 crc32(const QByteArray &data);          // bit by bit, reflected 0xEDB88320
QString crcText(quint32 crc);                   // 8 upper-case hex digits
QByteArray base64Encode(const QByteArray &data);
QByteArray base64Decode(const QByteArray &text);  // characters outside the alphabet are skipped
qint32 byteSum(const QByteArray &data);
QStringList words(const QString &line);         // blank separated; "..." groups

// One packet of the packet protocol.
QByteArray tmodemPacket(quint8 sequence, quint8 type, const QByteArray &data);

} // namespace fakeserver
