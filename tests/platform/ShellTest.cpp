/*
 * Swaps the system's document opener for a child that records its arguments, so that openDocument
 * can be judged by what reaches the opener.
 */
#include "platform/Shell.h"

#include "Helpers.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace platform;
using platformtest::childProgram;
using platformtest::readRecord;
using platformtest::waitUntil;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// The destructor clears the opener, so the replacement ends with the test even when an ASSERT
// leaves it early.
struct RecordingOpener
{
    explicit RecordingOpener(const QString &out) { setDocumentOpener(childProgram(), {"record", out}); }
    ~RecordingOpener() { setDocumentOpener({}); }
};

} // namespace

TEST(Shell, OpensOnlyExistingDocuments)
{
    TempDir dir;
    const QString out = dir.file("opened.bin");
    RecordingOpener opener(out);

    writeFile(dir.file("tool.exe"), "x");
    writeFile(dir.file("run.sh"), "x");
    writeFile(dir.file("page.html.sh"), "x");
    QDir().mkpath(dir.file("folder.html"));
    QFile::link("/bin/sh", dir.file("shell.txt"));
    // The last suffix counts, so page.html.sh is a script. shell.txt has an accepted ending but
    // links to /bin/sh.
    const QString refused[] = {
        {}, dir.file("missing.html"), dir.file("tool.exe"), dir.file("run.sh"), dir.file("page.html.sh"),
        dir.file("folder.html"), dir.file("shell.txt"), "http://example.com/a.html",
    };
    for (const QString &p : refused)
        EXPECT_FALSE(openDocument(p)) << p.toStdString();

    for (const char *name : {"retornos_cli.HTML", "a.htm", "b.Pdf", "-n.txt"}) {
        // Without this, the wait below could be satisfied by the record of the previous document.
        QFile::remove(out);
        const QString path = writeFile(dir.file(name), "x");
        ASSERT_TRUE(openDocument(path)) << name;
        QStringList rec;
        ASSERT_TRUE(waitUntil([&] { return !(rec = readRecord(out, 3)).isEmpty(); })) << name;
        // The canonical path is absolute, so "-n.txt" cannot be read as an option.
        EXPECT_EQ(rec.mid(2), QStringList{QFileInfo(path).canonicalFilePath()}) << name;
    }
}
