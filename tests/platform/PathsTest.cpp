/*
 * Checks the path functions that let Windows-style names and masks work on a file system that
 * distinguishes case. Real files, folders and links are made in a temporary folder, and the
 * results are compared with the spelling on disk. The program folder can be replaced for a test;
 * that setting is global and must be cleared afterwards.
 */
#include "platform/Paths.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::TempDir;
using testsupport::writeFile;

TEST(Mask, Table)
{
    struct Case { const char *name; const char *mask; bool match; };
    // The mask must cover the whole name, ignoring case, also for accented letters. A final ".*"
    // accepts a name without a dot, so "abc.*" takes "abc" but not "abcd". A "?" needs exactly one
    // character, brackets are ordinary characters, and an empty mask matches nothing.
    const Case cases[] = {
        {"README", "*.*", true},
        {"readme.txt", "*.*", true},
        {"TMP_PRODUTO.TBL", "*.TBL", true},
        {"tmp_produto.tbl", "*.TBL", true},
        {"x.TBLX", "*.TBL", false},
        {"x.TBL.bak", "*.TBL", false},
        {"TBL", "*.TBL", false},
        {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false},
        {".txt", "?.txt", false},
        {"FERROLO.INI", "ferrolo.ini", true},
        {"FERROLO.INI2", "ferrolo.ini", false},
        {"Ferrolo.ini", "FERROLO.IN?", true},
        {"abc", "abc.*", true},
        {"abcd", "abc.*", false},
        {"a.b.c", "*.c", true},
        {"aXYZb", "a*b", true},
        {"ab", "a*b", true},
        {"aXYZbc", "a*b", false},
        {"file[1].txt", "file[1].txt", true},
        {"file1.txt", "file[1].txt", false},
        {"AÇÃO.TXT", "ação.txt", true},
        {"x", "", false},
        {"anything", "*", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(matchesWindowsMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.match)
            << c.name << " vs " << c.mask;
    }
}

TEST(Paths, FindFileCaseInsensitive)
{
    TempDir dir;
    writeFile(dir.file("FERROLO.INI"), "a");
    writeFile(dir.file("DB/QUILLOTRA.FDB"), "b");
    writeFile(dir.file("Sub/Deep/File.TXT"), "c");
    const QString root = dir.path() + '/';
    struct Case { const char *name; QString expected; };
    // Both kinds of slash separate folders, and "." parts, doubled slashes and a final slash
    // disappear from the result. A file used as a folder, as in "ferrolo.ini/x", gives an empty
    // text like a missing name.
    const Case cases[] = {
        {"Ferrolo.ini", root + "FERROLO.INI"},
        {"FERROLO.INI", root + "FERROLO.INI"},
        {"db\\quillotra.fdb", root + "DB/QUILLOTRA.FDB"},
        {"sub/DEEP/file.txt", root + "Sub/Deep/File.TXT"},
        {"./sub//deep/", root + "Sub/Deep"},
        {"missing.ini", {}},
        {"db/missing.fdb", {}},
        {"ferrolo.ini/x", {}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(findFileCaseInsensitive(dir.path(), QString::fromUtf8(c.name)), c.expected) << c.name;
    EXPECT_EQ(findFileCaseInsensitive(dir.file("nofolder"), "FERROLO.INI"), QString());

    // Exact spelling first; otherwise the first in sorted order.
    writeFile(dir.file("Ferrolo.ini"), "d");
    EXPECT_EQ(findFileCaseInsensitive(dir.path(), "Ferrolo.ini"), root + "Ferrolo.ini");
    // Neither file has this exact spelling; "FERROLO.INI" wins because capital E sorts before
    // small e.
    EXPECT_EQ(findFileCaseInsensitive(dir.path(), "ferrolo.INI"), root + "FERROLO.INI");
}

TEST(Paths, ListFilesSortedPlainFilesOnly)
{
    TempDir dir;
    for (const char *n : {"b.txt", "a.txt", "A.txt", "C.TXT", "notes.doc", ".hidden.txt", "README"})
        writeFile(dir.file(n), "x");
    // This folder and the broken link below fit "*.txt" by name but must not be listed.
    QDir().mkpath(dir.file("folder.txt"));
    QFile::link(dir.file("missing-target"), dir.file("broken.txt"));

    const QString r = dir.path() + '/';
    // The order ignores case, so C.TXT follows b.txt; names equal but for case, such as A.txt and
    // a.txt, put the capital first.
    EXPECT_EQ(listFiles(dir.path(), "*.txt"),
              QStringList({r + ".hidden.txt", r + "A.txt", r + "a.txt", r + "b.txt", r + "C.TXT"}));
    // Seven is the number of files written above, including README, which has no dot, and the
    // hidden one.
    EXPECT_EQ(listFiles(dir.path(), "*.*").size(), 7);
    EXPECT_EQ(listFiles(dir.path(), "readme"), QStringList({r + "README"}));
    EXPECT_TRUE(listFiles(dir.path(), "*.pdf").isEmpty());
    EXPECT_TRUE(listFiles(dir.file("nofolder"), "*.*").isEmpty());
}

TEST(Paths, ShortAndLongPath)
{
    TempDir dir;
    writeFile(dir.file("real/f.txt"), "x");
    QFile::link(dir.file("real"), dir.file("link"));
    // The expected path is made canonical too, because the temporary folder may itself lie behind
    // a link.
    const QString canonical = QFileInfo(dir.file("real")).canonicalFilePath();

    EXPECT_EQ(shortPath(dir.file("link/f.txt")), canonical + "/f.txt");
    EXPECT_EQ(shortPath(dir.file("link/")), canonical + "/");
    // The two functions differ on a missing path: shortPath() gives an empty text, longPath()
    // hands the path back as it came.
    EXPECT_EQ(shortPath(dir.file("missing")), QString());
    EXPECT_EQ(shortPath(QString()), QString());
    EXPECT_EQ(longPath(dir.file("link")), canonical);
    EXPECT_EQ(longPath(dir.file("missing/x")), dir.file("missing/x"));
}

TEST(Paths, ToNativeTable)
{
    TempDir dir;
    writeFile(dir.file("Sistema/DB/QUILLOTRA.FDB"), "x");
    QDir().mkpath(dir.file("Upload"));
    const QString n = QFileInfo(dir.path()).absoluteFilePath();
    const QString w = toWindows(n);

    struct Case { QString in; QString base; QString expected; };
    // The drive letter is dropped and each existing part takes its spelling on disk. Parts that do
    // not exist keep the given spelling, so "sistema\novo\X.txt" becomes "Sistema/novo/X.txt". A
    // final separator is kept, ".." is resolved, and the base serves relative paths.
    const Case cases[] = {
        {"C:" + w + "\\sistema\\db\\quillotra.fdb", {}, n + "/Sistema/DB/QUILLOTRA.FDB"},
        {"d:" + w + "\\UPLOAD\\", {}, n + "/Upload/"},
        {w + "\\\\sistema", {}, n + "/Sistema"},
        {w + "\\sistema\\novo\\X.txt", {}, n + "/Sistema/novo/X.txt"},
        {w + "\\sistema\\..\\upload", {}, n + "/Upload"},
        {"db\\QUILLOTRA.fdb", n + "/Sistema", n + "/Sistema/DB/QUILLOTRA.FDB"},
        {"..\\upload\\", n + "/Sistema/", n + "/Upload/"},
        {"\\\\server\\share\\x", {}, "/server/share/x"},
        {"C:\\", {}, "/"},
        {n + "/sistema", {}, n + "/Sistema"},
        {{}, {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toNative(c.in, c.base), c.expected) << c.in.toStdString();

    // Without a base, a relative path starts from the program folder. The empty value afterwards
    // restores the real one for later tests.
    setProgramFolderForTests(n + "/Sistema");
    EXPECT_EQ(toNative("DB\\quillotra.fdb"), n + "/Sistema/DB/QUILLOTRA.FDB");
    setProgramFolderForTests({});

    EXPECT_EQ(toWindows("/a/b/"), "\\a\\b\\");
}

TEST(Paths, ProgramFolder)
{
    const QString real = programFolder();
    EXPECT_EQ(real, QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath() + '/');
    // The folder is given without a final slash but returned with one, so callers can append a
    // file name directly.
    setProgramFolderForTests("/some/where");
    EXPECT_EQ(programFolder(), "/some/where/");
    setProgramFolderForTests({});
    EXPECT_EQ(programFolder(), real);
}

TEST(Paths, RemoveTree)
{
    TempDir dir;
    writeFile(dir.file("outside/keep.txt"), "k");
    writeFile(dir.file("tree/a/b/c.txt"), "x");
    writeFile(dir.file("tree/.hidden"), "x");
    // This link inside the tree and the one below lead to a folder that must survive: removal
    // deletes the links without following them.
    QFile::link(dir.file("outside"), dir.file("tree/a/linkdir"));
    QFile::link(dir.file("outside"), dir.file("linktree"));
    writeFile(dir.file("plain.txt"), "x");

    // Refused are an empty path, the root, a path that resolves to the root ("/tmp/.."), a
    // relative path and a plain file.
    for (const QString &bad : {QString(), QString("/"), QString("/tmp/.."), QString("relative/x"), dir.file("plain.txt")})
        EXPECT_FALSE(removeTree(bad)) << bad.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.file("plain.txt")));

    EXPECT_TRUE(removeTree(dir.file("tree")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("tree")));
    // Given a link to a folder, the call removes just the link; keep.txt behind it remains.
    EXPECT_TRUE(removeTree(dir.file("linktree")));
    EXPECT_FALSE(QFileInfo(dir.file("linktree")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(dir.file("outside/keep.txt")));
    // A path that is already gone counts as success, so a removal can be repeated.
    EXPECT_TRUE(removeTree(dir.file("missing")));
}
