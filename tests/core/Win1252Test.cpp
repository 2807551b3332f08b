/*
 * Checks the conversion between Unicode text and Windows-1252 bytes, and the line and whole-file
 * helpers built around it. Expected bytes are spelled out as hex escapes and file contents are
 * compared raw, so line endings and encoding are tested apart from the reader. The file tests work
 * in a temporary directory.
 */
#include "core/Win1252.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace core;

// Returns the permission bits, including set-id and sticky, without the file type, or -1 if the
// file cannot be examined. The -1 equals no real mode, so a missing file fails the comparison.
int fileMode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

TEST(Win1252, KnownTexts)
{
    struct Case { const char *utf8; QByteArray bytes; };
    const Case cases[] = {
        {"ação", QByteArray("a\xE7\xE3o")},
        {"DIGITAR CONDIÇÃO", QByteArray("DIGITAR CONDI\xC7\xC3O")},
        {"€", QByteArray("\x80")},
        {"“Ž” — ™ Ÿ", QByteArray("\x93\x8E\x94 \x97 \x99 \x9F")},
        {"", QByteArray()},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(toWin1252(text), c.bytes) << c.utf8;
        EXPECT_EQ(fromWin1252(c.bytes), text) << c.utf8;
    }
    // Not in the code page: one '?' per character, surrogate pairs included.
    EXPECT_EQ(toWin1252(QString::fromUtf8("a→b😀c\u0080")), QByteArray("a?b?c?"));
}

TEST(Win1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = fromWin1252(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(toWin1252(text), all);
    // The code page leaves these five bytes undefined; they map to the control characters of the
    // same number, so arbitrary bytes survive a round trip. U+0080 gets no such treatment, since
    // byte 0x80 is the euro sign.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text[b].unicode(), b);
}

TEST(Win1252, AgreesWithQtCodecOnDefinedBytes)
{
    // The codec depends on how Qt was built, so its absence skips the comparison instead of
    // failing it.
    QStringDecoder qt("windows-1252");
    if (!qt.isValid())
        GTEST_SKIP() << "Qt has no windows-1252 codec here";
    for (int b = 0; b < 256; ++b) {
        // Undefined bytes are left out, as codecs may differ on them; the round-trip test covers
        // them.
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        const QByteArray one(1, char(b));
        EXPECT_EQ(fromWin1252(one), QString(qt.decode(one))) << b;
    }
}

TEST(Win1252, LineFiles)
{
    testsupport::TempDir dir;
    const QString path = dir.file("Pedido.ped");
    // Every line is ended with CR LF, the last one included, so an empty line becomes a bare CR
    // LF.
    ASSERT_TRUE(writeWin1252Lines(path, {QString::fromUtf8("ação"), "", "€ 1"}));
    EXPECT_EQ(testsupport::readFile(path), QByteArray("a\xE7\xE3o\r\n\r\n\x80 1\r\n"));
    EXPECT_EQ(readWin1252Lines(path), QStringList({QString::fromUtf8("ação"), "", QString::fromUtf8("€ 1")}));

    ASSERT_TRUE(appendWin1252Line(path, QString::fromUtf8("ç")));
    EXPECT_EQ(testsupport::readFile(path).right(3), QByteArray("\xE7\r\n"));
    // Appending creates the file when it does not exist yet.
    ASSERT_TRUE(appendWin1252Line(dir.file("new.log"), u"x"));
    EXPECT_EQ(testsupport::readFile(dir.file("new.log")), QByteArray("x\r\n"));

    struct Case { QByteArray bytes; QStringList lines; };
    // CR LF, LF and a lone CR each end a line. A final line ending adds no empty line, so "a\r\n"
    // has one line and "a\r\n\r\n" has two. An empty file is an empty list, unlike a missing file,
    // which gives no value at all.
    const Case cases[] = {
        {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"", {}},
    };
    for (const Case &c : cases) {
        testsupport::writeFile(path, c.bytes);
        EXPECT_EQ(readWin1252Lines(path), c.lines) << c.bytes.toStdString();
    }
    EXPECT_FALSE(readWin1252Lines(dir.file("missing")).has_value());
    EXPECT_FALSE(writeWin1252Lines(dir.file("no/such/folder/x.txt"), {"a"}));
}

TEST(Win1252, AtomicWriteKeepsModeAndLinks)
{
    testsupport::TempDir dir;
    const QString path = dir.file("FERROLO.INI");
    ASSERT_TRUE(writeFileAtomic(path, "one", 0600));
    EXPECT_EQ(fileMode(path), 0600);
    ::chmod(QFile::encodeName(path).constData(), 0640);
    // The mode argument applies only when the file is created; an existing file keeps its own
    // 0640.
    ASSERT_TRUE(writeFileAtomic(path, "two", 0600));
    EXPECT_EQ(fileMode(path), 0640);
    EXPECT_EQ(testsupport::readFile(path), "two");

    const QString link = dir.file("link.ini");
    ASSERT_TRUE(QFile::link(path, link));
    // The write has to land in the link's target. Renaming a new file onto the link path would
    // replace the link with a regular file and leave the target at "two". The link counts as one
    // of the two directory entries expected at the end.
    ASSERT_TRUE(writeFileAtomic(link, "three"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(testsupport::readFile(path), "three");

    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

} // namespace
