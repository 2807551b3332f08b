/*
 * Checks the packet engine of a file transfer in both directions, with no connection and no real
 * waiting. Bytes go in through receive(), replies come back through a callback that appends to a
 * list, and time passes when a test moves a number and calls tick(). An upload waits for a NAK
 * before its first packet and for an ACK before the next one; a download opens with a NAK and
 * acknowledges what it accepts. Files live in temporary directories, so the tests can also check
 * that a failed download leaves nothing behind.
 */
#include "QtPrinters.h"
#include "commclient/TModem.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using commclient::TTModem;

namespace {

// Both are in milliseconds: the sender's wait for an answer, and the receiver's wait for the next
// packet.
constexpr int ReplyWait = 20000;
constexpr int PacketWait = 30000;

// Drives the engine with a fake clock and records what it sends.
struct Harness
{
    TTModem engine{true, ReplyWait, PacketWait};
    QList<QByteArray> sent;
    QStringList traces;
    qint64 now = 1000;

    // The callbacks capture this, so a Harness must stay where it was built and not be copied or
    // moved.
    Harness()
    {
        engine.setSend([this](const QByteArray &b) { sent << b; });
        engine.setTrace([this](const QString &t) { traces << t; });
        engine.setClock([this] { return now; });
    }
    // The clock moves before tick(), so that the engine sees the new time when it checks its wait.
    void advance(qint64 ms)
    {
        now += ms;
        engine.tick();
    }
    // Removes what it returns, so an old reply can't be mistaken for a new one. Empty if nothing
    // was sent.
    QByteArray takeLast()
    {
        return sent.isEmpty() ? QByteArray() : sent.takeLast();
    }
};

// The pattern repeats every 251 bytes, which doesn't divide 512, so neighbouring blocks differ:
// the second starts with 10, not 0. A swapped or repeated block therefore shows up when contents
// are compared.
QByteArray data(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>(i % 251);
    return b;
}

// Layout: SOH, sequence, its complement, length with the high byte first, type, data, end byte 02.
// For "AB" with sequence 0 that is 01, 00, FF, 00 02, 03, 41 42, 02. The length counts the data
// alone, so 512 bytes give 02 00.
TEST(TModemPacket, Framing)
{
    struct Case
    {
        quint8 seq, type;
        QByteArray data;
        QByteArray bytes;
    } cases[] = {
        {0, TTModem::Data, "AB", QByteArray::fromHex("0100FF000203414202")},
        {1, TTModem::End, {}, QByteArray::fromHex("0101FE00000402")},
        {255, TTModem::Cancel, {}, QByteArray::fromHex("01FF0000001802")},
        {7, TTModem::Data, QByteArray(512, 'x'), QByteArray::fromHex("0107F8020003") + QByteArray(512, 'x') + "\x02"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TTModem::packet(c.seq, c.type, c.data), c.bytes) << int(c.seq);
}

// Sizes of the data packets an upload sends, acknowledging every packet.
QList<int> uploadPacketSizes(int fileSize)
{
    testsupport::TempDir dir;
    const QString f = testsupport::writeFile(dir.file("up.bin"), data(fileSize));
    Harness h;
    EXPECT_TRUE(h.engine.startUpload(f));
    // Nothing is sent until the receiving side asks with a NAK.
    h.engine.receive(QByteArray(1, TTModem::NAK));
    QList<int> sizes;
    QByteArray received;
    // The guard turns an engine that never finishes into a failed check below instead of an
    // endless loop.
    for (int guard = 0; guard < 100 && h.engine.active(); ++guard) {
        const QByteArray p = h.takeLast();
        EXPECT_EQ(p.at(0), TTModem::SOH);
        // The casts stop bytes from 0x80 up from being sign-extended where char is signed: 488 is
        // 01 E8, and E8 must count as 232, not -24.
        const int len = (static_cast<unsigned char>(p.at(3)) << 8) | static_cast<unsigned char>(p.at(4));
        if (p.at(5) == TTModem::End) {
            EXPECT_EQ(len, 0);
            // -1 marks the End packet, which would otherwise look like an empty data packet of
            // length 0.
            sizes << -1;
        } else {
            sizes << len;
            received += p.mid(6, len);
        }
        h.engine.receive(QByteArray(1, TTModem::ACK));
    }
    EXPECT_FALSE(h.engine.active());
    EXPECT_TRUE(h.engine.succeeded());
    EXPECT_EQ(received, data(fileSize));
    return sizes;
}

// A data packet shorter than 512 bytes closes the data. 1000 bytes end with one of 488, but 1024
// fill two packets exactly and need an extra empty one, as does an empty file.
TEST(TModemUpload, PacketSizes)
{
    EXPECT_EQ(uploadPacketSizes(1024), (QList<int>{512, 512, 0, -1}));
    EXPECT_EQ(uploadPacketSizes(1000), (QList<int>{512, 488, -1}));
    EXPECT_EQ(uploadPacketSizes(0), (QList<int>{0, -1}));
}

TEST(TModemUpload, ResendsAfterTimeoutAndCancelsAfterEleven)
{
    testsupport::TempDir dir;
    const QString f = testsupport::writeFile(dir.file("up.bin"), data(100));
    Harness h;
    ASSERT_TRUE(h.engine.startUpload(f));
    h.engine.receive(QByteArray(1, TTModem::NAK));
    // Read without removing it, because the total number of packets sent is checked later.
    const QByteArray first = h.sent.last();
    for (int i = 0; i < 10; ++i) {
        h.advance(ReplyWait + 1);
        EXPECT_EQ(h.sent.last(), first) << "resend " << i;
    }
    EXPECT_EQ(h.sent.size(), 11);
    // One sending and ten resends are used up, so the eleventh timeout gives up. The Cancel packet
    // carries sequence 0, that of the packet still unanswered.
    h.advance(ReplyWait + 1);
    EXPECT_EQ(h.sent.last(), TTModem::packet(0, TTModem::Cancel, {}));
    EXPECT_FALSE(h.engine.active());
    EXPECT_FALSE(h.engine.succeeded());
}

// A failed start answers with the single byte CAN, not with a framed Cancel packet, and leaves the
// engine idle.
TEST(TModemUpload, UnreadableFileSendsLoneCan)
{
    Harness h;
    EXPECT_FALSE(h.engine.startUpload(QStringLiteral("/nonexistent/file")));
    EXPECT_EQ(h.sent, (QList<QByteArray>{QByteArray(1, TTModem::CAN)}));
    EXPECT_FALSE(h.engine.active());
}

TEST(TModemDownload, ReceivesAndRenamesAtTheEnd)
{
    testsupport::TempDir dir;
    const QString target = dir.file("down.bin");
    const QByteArray content = data(1300);
    Harness h;
    ASSERT_TRUE(h.engine.startDownload(target, content.size()));
    EXPECT_EQ(h.sent, (QList<QByteArray>{QByteArray(1, TTModem::NAK)}));
    quint8 seq = 0;
    // 1300 bytes arrive as 512, 512 and 276 with sequences 0 to 2, which leaves 3 for the End
    // packet.
    for (int off = 0; off < content.size(); off += 512) {
        // Garbage before a packet is skipped.
        h.engine.receive(QByteArray("junk") + TTModem::packet(seq++, TTModem::Data, content.mid(off, 512)));
        EXPECT_EQ(h.takeLast(), QByteArray(1, TTModem::ACK));
        EXPECT_FALSE(QFileInfo::exists(target)) << "no partial file under the target's name";
    }
    h.engine.receive(TTModem::packet(seq, TTModem::End, {}));
    EXPECT_EQ(h.takeLast(), QByteArray(1, TTModem::ACK));
    EXPECT_FALSE(h.engine.active());
    EXPECT_TRUE(h.engine.succeeded());
    EXPECT_EQ(testsupport::readFile(target), content);
}

// Each bad packet breaks one rule: complement, end byte, the 512 byte limit, expected sequence, or
// completeness. None may be answered or end the transfer. The truncated one lacks its last data
// byte and end byte, so the good packet must be found even though its first bytes could fill that
// gap.
TEST(TModemDownload, MalformedPacketsAreIgnored)
{
    const QByteArray good = TTModem::packet(0, TTModem::Data, "hello");
    QByteArray badComplement = good;
    badComplement[2] = 0x00;
    QByteArray badEnd = good;
    badEnd[badEnd.size() - 1] = 'Z';
    QByteArray oversize = TTModem::packet(0, TTModem::Data, QByteArray(513, 'x'));
    const QByteArray wrongSeq = TTModem::packet(5, TTModem::Data, "hello");
    const QByteArray truncated = good.left(good.size() - 2);

    for (const QByteArray &bad : {badComplement, badEnd, oversize, wrongSeq, truncated}) {
        testsupport::TempDir dir;
        Harness h;
        ASSERT_TRUE(h.engine.startDownload(dir.file("x"), 5));
        h.sent.clear();
        h.engine.receive(bad);
        EXPECT_TRUE(h.sent.isEmpty()) << bad.toHex().toStdString();
        EXPECT_TRUE(h.engine.active());
        // The good packet after it is still taken.
        h.engine.receive(good);
        EXPECT_EQ(h.takeLast(), QByteArray(1, TTModem::ACK));
    }
}

// A repeated packet gets no second ACK and doesn't end the transfer. The receiver sits through
// eleven timeouts in silence, and the twelfth cancels with CAN.
TEST(TModemDownload, RepeatedPacketTimesOutAndElevenWaitsCancel)
{
    testsupport::TempDir dir;
    const QString target = dir.file("x");
    Harness h;
    ASSERT_TRUE(h.engine.startDownload(target, 10));
    const QByteArray p0 = TTModem::packet(0, TTModem::Data, "12345");
    h.engine.receive(p0);
    EXPECT_EQ(h.takeLast(), QByteArray(1, TTModem::ACK));
    // Drops the opening NAK, which is still in the list, so that any new reply would show.
    h.sent.clear();
    h.engine.receive(p0);   // the same sequence again
    EXPECT_TRUE(h.sent.isEmpty());
    for (int i = 0; i < 11; ++i) {
        h.advance(PacketWait + 1);
        EXPECT_TRUE(h.engine.active()) << i;
        EXPECT_TRUE(h.sent.isEmpty()) << "the receiver never resends";
    }
    h.advance(PacketWait + 1);
    EXPECT_FALSE(h.engine.active());
    EXPECT_EQ(h.sent, (QList<QByteArray>{QByteArray(1, TTModem::CAN)}));
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST(TModemDownload, CancelPacketAndSyncEndTheTransferWithoutAFile)
{
    {
        testsupport::TempDir dir;
        Harness h;
        ASSERT_TRUE(h.engine.startDownload(dir.file("x"), 10));
        h.engine.receive(TTModem::packet(0, TTModem::Data, "12345"));
        h.engine.receive(TTModem::packet(1, TTModem::Cancel, {}));
        EXPECT_EQ(h.takeLast(), QByteArray(1, TTModem::CAN));
        EXPECT_FALSE(h.engine.active());
        EXPECT_FALSE(QFileInfo::exists(dir.file("x")));
        // Looks at the whole directory, hidden files included, since the partial file has a name
        // other than the target's.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    {
        testsupport::TempDir dir;
        Harness h;
        ASSERT_TRUE(h.engine.startDownload(dir.file("x"), 10));
        h.sent.clear();
        // A plain text line in the middle of a download ends it, unlike the junk before a packet,
        // which is skipped.
        h.engine.receive("222 SYNC abc\r\n");
        EXPECT_FALSE(h.engine.active());
        EXPECT_TRUE(h.sent.isEmpty()) << "no CAN after the server abandoned";
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// The limit applies to bytes received, not to the announced size: 10 is accepted at the start
// although the limit is 8. The first 5 bytes fit, the next 5 would make 10, and the transfer is
// cancelled.
TEST(TModemDownload, BytesBeyondTheLimitCancelAndKeepNoFile)
{
    testsupport::TempDir dir;
    const QString target = dir.file("x");
    Harness h;
    h.engine.setMaxDownloadBytes(8);
    ASSERT_TRUE(h.engine.startDownload(target, 10));
    h.engine.receive(TTModem::packet(0, TTModem::Data, "12345"));
    EXPECT_EQ(h.takeLast(), QByteArray(1, TTModem::ACK));
    h.engine.receive(TTModem::packet(1, TTModem::Data, "67890"));
    EXPECT_EQ(h.takeLast(), QByteArray(1, TTModem::CAN));
    EXPECT_FALSE(h.engine.active());
    EXPECT_FALSE(h.engine.succeeded());
    // A late End packet must not complete a transfer that was already cancelled.
    h.engine.receive(TTModem::packet(2, TTModem::End, {}));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Here CAN takes the place of the opening NAK, so the sender is never invited to begin.
TEST(TModemDownload, UncreatableFileSendsLoneCan)
{
    Harness h;
    EXPECT_FALSE(h.engine.startDownload(QStringLiteral("/nonexistent/dir/x"), 10));
    EXPECT_EQ(h.sent, (QList<QByteArray>{QByteArray(1, TTModem::CAN)}));
}

// Unlike a timeout or an exceeded limit, cancel() sends nothing, but the partial file is still
// removed.
TEST(TModemDownload, UserCancelStopsAtOnceSilently)
{
    testsupport::TempDir dir;
    Harness h;
    ASSERT_TRUE(h.engine.startDownload(dir.file("x"), 10));
    h.sent.clear();
    h.engine.cancel();
    EXPECT_FALSE(h.engine.active());
    EXPECT_TRUE(h.sent.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
