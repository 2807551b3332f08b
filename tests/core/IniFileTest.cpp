/*
 * Tests IniFile on temporary files: what it makes of untidy input, which bytes a write leaves,
 * what it refuses to store and what happens when two writers share a file. Most tests put raw
 * bytes in place, act through IniFile, then compare values or the whole file. Reads follow the
 * file as it is now, while a snapshot keeps the state it was taken in. A write that changes
 * something stores the file with CRLF endings in Windows-1252.
 */
#include "core/IniFile.h"

#include "support/TempDir.h"

#include <QFile>
#include <QProcess>

#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using core::IniFile;

// Gives the permission bits without the file type, or -1 if stat fails, which no expected mode can
// equal.
int fileMode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// A file with the shapes that occur in the wild; LF endings and a last line
// without terminator, Windows-1252 bytes.
const QByteArray kSample =
    "; configuration\n"
    "TOPKEY=outside any section\n"
    "\n"
    "[SORVANE]\n"
    "  SUBMODEL =  V0001  \n"
    "Quoted=\"  spaced  \"\n"
    "Single='x'\n"
    "HalfQuote=\"abc\n"
    "Inner=a b  c\n"
    "Empty=\n"
    "NoEquals\n"
    "Eq=a=b\n"
    "; a comment=not a key\n"
    "\n"
    "[ vantorim ]\n"
    "DATABASE=C:\\Quillotra\\DB\\QUILLOTRA.FDB\n"
    "num=42\n"
    "hex=$1F\n"
    "hex2=0x10\n"
    "bad=12abc\n"
    "neg=-7\n"
    "big=99999999999\n"
    "Acento=a\xE7\xE3o\n"
    "[VANTORIM]\n"
    "extra=1\n"
    "num=99\n"
    "[Truncated\n"
    "K=v";

class IniFileTest : public ::testing::Test
{
protected:
    // Tests that loop over cases call this again with the same name to start each case from the
    // given bytes.
    QString write(const QByteArray &bytes, const QString &name = "FERROLO.INI")
    {
        return testsupport::writeFile(dir.file(name), bytes);
    }
    testsupport::TempDir dir;
};

TEST_F(IniFileTest, Reads)
{
    const IniFile ini(write(kSample));
    struct Case { const char *section, *key, *expected; };
    // Names match without regard to case or outer blanks, and a value loses its quotes only as a
    // matching pair, so HalfQuote keeps its one. The first equals sign splits a line, and a line
    // without one is no key. TOPKEY stands before any section and cannot be reached, even with an
    // empty section name.
    const Case cases[] = {
        {"sorvane", "submodel", "V0001"},
        {"SORVANE", "QUOTED", "  spaced  "},
        {"SORVANE", "Single", "x"},
        {"SORVANE", "HalfQuote", "\"abc"},
        {"SORVANE", "Inner", "a b  c"},
        {"SORVANE", "Empty", ""},
        {"SORVANE", "NoEquals", "<def>"},
        {"SORVANE", "Eq", "a=b"},
        {"SORVANE", "; a comment", "<def>"},
        {" SORVANE ", " SUBMODEL ", "V0001"},
        {"VANTORIM", "database", "C:\\Quillotra\\DB\\QUILLOTRA.FDB"},
        {"VANTORIM", "Acento", "ação"},
        {"VANTORIM", "extra", "1"},          // second section of the same name
        {"VANTORIM", "num", "42"},           // the first one wins
        {"Truncated", "K", "v"},
        {"", "TOPKEY", "<def>"},
        {"MISSING", "x", "<def>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "<def>"), QString::fromUtf8(c.expected)) << c.section << "/" << c.key;

    struct IntCase { const char *key; int expected; };
    // A dollar sign or 0x marks hexadecimal, so $1F is 31. Text with trailing letters and a number
    // too large for an int give the default, not a partial or wrapped value.
    for (const IntCase &c : {IntCase{"num", 42}, IntCase{"hex", 31}, IntCase{"hex2", 16}, IntCase{"bad", -1},
                             IntCase{"neg", -7}, IntCase{"big", -1}, IntCase{"missing", -1}, IntCase{"database", -1}})
        EXPECT_EQ(ini.readInteger("vantorim", c.key, -1), c.expected) << c.key;

    // Sections that differ only in case are listed once, in the spelling met first, and a header
    // without its closing bracket still counts.
    EXPECT_EQ(ini.readSections(), QStringList({"SORVANE", "vantorim", "Truncated"}));
    EXPECT_EQ(ini.readSection("sorvane"),
              QStringList({"SUBMODEL", "Quoted", "Single", "HalfQuote", "Inner", "Empty", "Eq"}));
    const auto values = ini.readSectionValues("VANTORIM");
    // The first section has 8 keys and the second adds extra; its num repeats an earlier key and
    // is not listed again, so 9.
    ASSERT_EQ(values.size(), 9);
    EXPECT_EQ(values[0], qMakePair(QString("DATABASE"), QString("C:\\Quillotra\\DB\\QUILLOTRA.FDB")));
    EXPECT_EQ(values.back(), qMakePair(QString("extra"), QString("1")));
    EXPECT_TRUE(ini.sectionExists("truncated"));
    EXPECT_FALSE(ini.sectionExists("RUNTIME"));
    // An empty value still counts as present, unlike a line with no equals sign.
    EXPECT_TRUE(ini.valueExists("sorvane", "EMPTY"));
    EXPECT_FALSE(ini.valueExists("sorvane", "NoEquals"));
}

TEST_F(IniFileTest, WritesChangeOneThingAndKeepTheRest)
{
    // LF endings in the input show whether a step rewrote the file, as a rewrite turns them into
    // CRLF.
    const QByteArray start = "; top\n\n[A]\nk1=1\n; mid\n  k2 = 2\n\n[B]\nx=1\n";
    struct Step { std::function<bool(IniFile &)> op; QByteArray expected; };
    // Only the changed line loses its spacing: k2=new is normalised, while an untouched k2 keeps
    // its blanks. A new key goes after the section's last key, ahead of the blank line, and a new
    // section gets a blank line before it. Erasing a section takes its comments along. The euro
    // sign is the single byte 80 in Windows-1252.
    const Step steps[] = {
        {[](IniFile &i) { return i.writeString("a", "K2", "new"); },
         "; top\r\n\r\n[A]\r\nk1=1\r\n; mid\r\nk2=new\r\n\r\n[B]\r\nx=1\r\n"},
        {[](IniFile &i) { return i.writeString("A", "k3", "3"); },
         "; top\r\n\r\n[A]\r\nk1=1\r\n; mid\r\n  k2 = 2\r\nk3=3\r\n\r\n[B]\r\nx=1\r\n"},
        {[](IniFile &i) { return i.writeInteger("C", "y", -5); },
         "; top\r\n\r\n[A]\r\nk1=1\r\n; mid\r\n  k2 = 2\r\n\r\n[B]\r\nx=1\r\n\r\n[C]\r\ny=-5\r\n"},
        {[](IniFile &i) { return i.deleteKey("a", "K1"); },
         "; top\r\n\r\n[A]\r\n; mid\r\n  k2 = 2\r\n\r\n[B]\r\nx=1\r\n"},
        {[](IniFile &i) { return i.eraseSection("a"); }, "; top\r\n\r\n[B]\r\nx=1\r\n"},
        {[](IniFile &i) { return i.addSection("b"); }, start},   // present: the file is not rewritten
        {[](IniFile &i) { return i.addSection("C"); },
         "; top\r\n\r\n[A]\r\nk1=1\r\n; mid\r\n  k2 = 2\r\n\r\n[B]\r\nx=1\r\n\r\n[C]\r\n"},
        {[](IniFile &i) { return i.writeString("B", "x", "ação €"); },
         "; top\r\n\r\n[A]\r\nk1=1\r\n; mid\r\n  k2 = 2\r\n\r\n[B]\r\nx=a\xE7\xE3o \x80\r\n"},
    };
    for (const Step &s : steps) {
        // Each step works on a fresh copy of start, not on the result of the step before.
        IniFile ini(write(start));
        EXPECT_TRUE(s.op(ini));
        EXPECT_EQ(testsupport::readFile(ini.path()), s.expected);
    }
}

TEST_F(IniFileTest, ValuesReadBackAsWritten)
{
    IniFile ini(dir.file("x.ini"));
    // Reading trims blanks and strips a pair of quotes, so a value that has them itself must be
    // stored in a form that survives this. The last value is stored in Windows-1252 as bytes C3
    // A7, which also form a valid UTF-8 letter, and must not be read back as that letter.
    for (const char *v : {"plain", "  lead and trail  ", "\"quoted\"", "'single'", "a=b", "ação €", "", "\"",
                          "C:\\Program Files\\Quillotra\\", "; not a comment", "[not a section]",
                          "Ã§ looks like UTF-8"}) {
        ASSERT_TRUE(ini.writeString("S", "k", QString::fromUtf8(v))) << v;
        EXPECT_EQ(ini.readString("S", "k"), QString::fromUtf8(v)) << v;
    }
    EXPECT_EQ(ini.readSection("S"), QStringList({"k"}));
}

TEST_F(IniFileTest, RefusesWhatCannotBeStored)
{
    IniFile ini(write("[S]\r\nk=v\r\n"));
    // Each refused text would change the structure of the file when read again: a=b would become
    // key a, a leading semicolon a comment, a leading bracket a header, and a line break would
    // start a line of its own.
    EXPECT_FALSE(ini.writeString("S", "a=b", "1"));
    EXPECT_FALSE(ini.writeString("S", "", "1"));
    EXPECT_FALSE(ini.writeString("S", ";c", "1"));
    EXPECT_FALSE(ini.writeString("S", "[k", "1"));
    EXPECT_FALSE(ini.writeString("", "k", "1"));
    EXPECT_FALSE(ini.writeString("x]y", "k", "1"));
    EXPECT_FALSE(ini.writeString("S", "k", "a\r\nINJECTED=1"));
    EXPECT_FALSE(ini.writeString("S\n[T", "k", "1"));
    EXPECT_FALSE(ini.writeString("S", "k", QString("a") + QChar(0) + "b"));
    // A refusal leaves the file as it was, byte for byte.
    EXPECT_EQ(testsupport::readFile(ini.path()), "[S]\r\nk=v\r\n");
}

TEST_F(IniFileTest, MissingEmptyAndDamagedFiles)
{
    // Missing: defaults, and a write creates a private file.
    IniFile missing(dir.file("FERROLO.INI"));
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.readString("S", "k", "d"), "d");
    EXPECT_EQ(missing.readInteger("S", "k", 7), 7);
    EXPECT_TRUE(missing.readSections().isEmpty());
    EXPECT_FALSE(missing.snapshot().fileExisted());
    // Deleting a key that is not there counts as success and does not create the file.
    EXPECT_TRUE(missing.deleteKey("S", "k"));
    EXPECT_FALSE(missing.exists());
    ASSERT_TRUE(missing.writeString("S", "k", "v"));
    EXPECT_EQ(testsupport::readFile(missing.path()), "[S]\r\nk=v\r\n");
    EXPECT_EQ(fileMode(missing.path()), 0600);
    // A missing folder is not created; the write fails.
    EXPECT_FALSE(IniFile(dir.file("no/folder/x.ini")).writeString("S", "k", "v"));

    // An existing file keeps its mode.
    const QString shared = write("[S]\r\n", "shared.ini");
    ::chmod(QFile::encodeName(shared).constData(), 0644);
    ASSERT_TRUE(IniFile(shared).writeString("S", "k", "v"));
    EXPECT_EQ(fileMode(shared), 0644);

    struct Case { QByteArray bytes; const char *section, *key, *value; QByteArray afterWrite; };
    // The last column is the file after w=1 has been added. A header cut short gets its bracket,
    // and UTF-8 input is converted, with its BOM dropped. In the last case [] ends section S, so k
    // is not found there, and w goes straight below the header because =orphan is not a key.
    const Case cases[] = {
        {"", "S", "k", "<def>", "[S]\r\nw=1\r\n"},
        {"[S]\r\nk=1", "S", "k", "1", "[S]\r\nk=1\r\nw=1\r\n"},                 // no final newline
        {"[A]\r\nk=1\r\n[S", "S", "k", "<def>", "[A]\r\nk=1\r\n[S]\r\nw=1\r\n"}, // header cut short
        {"[S]\nk=a\xC3\xA7\xC3\xA3o\n", "S", "k", "ação", "[S]\r\nk=a\xE7\xE3o\r\nw=1\r\n"},   // UTF-8
        {"\xEF\xBB\xBF[S]\nk=\xE2\x82\xAC\n", "S", "k", "€", "[S]\r\nk=\x80\r\nw=1\r\n"},       // UTF-8 BOM
        {"[S]\nk=a\xE7\xE3o\n", "S", "k", "ação", "[S]\r\nk=a\xE7\xE3o\r\nw=1\r\n"},            // Latin-1
        {"[S]\r\n=orphan\r\n[]\r\nk=2\r\n", "S", "k", "<def>", "[S]\r\nw=1\r\n=orphan\r\n[]\r\nk=2\r\n"},
    };
    for (const Case &c : cases) {
        IniFile ini(write(c.bytes, "case.ini"));
        EXPECT_EQ(ini.readString(c.section, c.key, "<def>"), QString::fromUtf8(c.value)) << c.bytes.toStdString();
        ASSERT_TRUE(ini.writeString("S", "w", "1"));
        EXPECT_EQ(testsupport::readFile(ini.path()), c.afterWrite) << c.bytes.toStdString();
    }

    // Binary garbage does not crash and stays writable.
    QByteArray junk;
    // As 7919 is odd, each run of 256 steps yields every byte value once, among them zero, line
    // breaks and brackets. The sequence is fixed, so a failure can be repeated.
    for (int i = 0; i < 4096; ++i)
        junk += char((i * 7919 + 13) % 256);
    IniFile ini(write(junk, "junk.ini"));
    (void)ini.readSections();
    ASSERT_TRUE(ini.writeString("S", "k", "v"));
    EXPECT_EQ(ini.readString("S", "k"), "v");
}

TEST_F(IniFileTest, ReadsSeeOtherWritersButSnapshotsDoNot)
{
    IniFile a(write("[S]\r\nk=1\r\n"));
    IniFile b(a.path());
    const IniFile::Snapshot before = a.snapshot();
    // Different case on purpose: b must change the existing k and not add a second key, or a would
    // still read 1.
    ASSERT_TRUE(b.writeString("s", "K", "2"));
    EXPECT_EQ(a.readString("S", "k"), "2");
    EXPECT_EQ(before.readString("S", "k"), "1");
    EXPECT_TRUE(before.fileExisted());
}

// Two processes write different keys at once; none is lost.
TEST_F(IniFileTest, ConcurrentWritersLoseNothing)
{
    constexpr int kCount = 150;
    IniFile ini(write("; shared\r\n[SHARED]\r\n"));
    QProcess child;
    // The child is expected to write child0 to child149 into the same section, each with its
    // number in the value.
    child.start(QStringLiteral(Q_TEST_INI_WRITER), {ini.path(), "SHARED", "child", QString::number(kCount)});
    ASSERT_TRUE(child.waitForStarted());
    for (int i = 0; i < kCount; ++i) {
        // Odd numbers go to the section the child is filling and even ones to another, so both
        // kinds of overlap occur. A write based on an outdated copy of the file would drop the
        // child's latest keys.
        ASSERT_TRUE(ini.writeString(i % 2 ? "SHARED" : "PARENT", QStringLiteral("parent%1").arg(i),
                                    QStringLiteral("valor %1").arg(i)));
    }
    ASSERT_TRUE(child.waitForFinished(60000));
    // Checked before the exit code, which means nothing after a crash.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    // One snapshot serves all the checks below, so they look at a single state of the file.
    const IniFile::Snapshot s = ini.snapshot();
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(s.readString("SHARED", QStringLiteral("child%1").arg(i)), QStringLiteral("valor %1").arg(i));
        EXPECT_EQ(s.readString(i % 2 ? "SHARED" : "PARENT", QStringLiteral("parent%1").arg(i)),
                  QStringLiteral("valor %1").arg(i));
    }
    // All 150 child keys plus the 75 odd ones of the parent make 225; a lost or doubled key would
    // change the count.
    EXPECT_EQ(s.readSection("SHARED").size(), kCount + kCount / 2);
    // The comment and the header written first must still open the file after 300 writes by two
    // processes.
    EXPECT_TRUE(testsupport::readFile(ini.path()).startsWith("; shared\r\n[SHARED]\r\n"));
}

} // namespace
