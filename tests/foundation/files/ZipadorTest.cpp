/*
 * Packs folders into ZIP archives and unpacks them again, comparing whole trees of files and
 * contents. The first half covers masks, recursion, additions to an existing archive and
 * passwords, using one zipador whose password stays set between calls. The second half feeds
 * hand-made or patched archives to the extraction and checks that bad names, excessive totals and
 * links are handled without writing outside the target. Failures return -1 and leave a text in
 * erro.
 */
#include "foundation/files/ZipArchive.h"
#include "foundation/files/Zipador.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <QtEndian>

#include <sys/stat.h>

namespace {

using files::zipador;
using testsupport::readFile;
using testsupport::writeFile;

// A hand-made archive: entries as given, with an optional Unix mode.
void makeArchive(const QString &path, const QList<std::tuple<QString, QByteArray, quint32>> &entries)
{
    // Entries are written directly with QuaZip, so names that zipador would not produce can be
    // stored. The function returns void because the ASSERT macros need that, and a failed one
    // leaves only this helper, not the calling test.
    QuaZip z(path);
    ASSERT_TRUE(z.open(QuaZip::mdCreate));
    for (const auto &[name, data, mode] : entries) {
        QuaZipNewInfo info(name);
        // The upper 16 bits of the external attributes carry the Unix mode, file type included. A
        // mode of 0 leaves the attributes at their default.
        if (mode)
            info.externalAttr = mode << 16;
        QuaZipFile f(&z);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly, info));
        f.write(data);
        f.close();
    }
    z.close();
}

// The files below a folder, relative, with their contents.
QMap<QString, QByteArray> tree(const QString &folder)
{
    // Only files are listed, so empty subfolders don't show, and a missing folder gives an empty
    // map. QMap sorts its keys, which makes keys() comparable with a fixed list.
    QMap<QString, QByteArray> out;
    QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        out.insert(base.relativeFilePath(f), readFile(f));
    }
    return out;
}

class ZipadorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        src = dir.path() + "/origem";
        writeFile(src + "/a.txt", "alfa");
        // The upper-case extension matters to the mask test, which asks for *.tbl.
        writeFile(src + "/b.TBL", QByteArray(100000, 'b'));
        writeFile(src + "/sub/c.txt", "gama");
    }
    testsupport::TempDir dir;
    QString src;
};

TEST_F(ZipadorTest, ZipsAndUnzipsAFolder)
{
    zipador z;
    // The arguments are source, target folder, archive name, mask, recursion (1 or 0) and whether
    // to create a missing folder. Here zips doesn't exist yet, so the last one must be true.
    ASSERT_EQ(z.zip(src, dir.path() + "/zips", "/outro/lugar/carga.zip", "*.*", 1, true), 0) << z.erro.toStdString();
    EXPECT_TRUE(QFile::exists(dir.path() + "/zips/carga.zip"));    // the name's folder part is ignored
    ASSERT_EQ(z.unZip(dir.path() + "/zips", dir.path() + "/destino", "carga.zip", "*.*", true), 0)
        << z.erro.toStdString();
    // Equal trees also prove that sub/c.txt kept its relative folder.
    EXPECT_EQ(tree(dir.path() + "/destino"), tree(src));
    EXPECT_TRUE(z.erro.isEmpty());
}

TEST_F(ZipadorTest, MaskAndRecursion)
{
    zipador z;
    // The mask drops b.TBL and the missing recursion drops sub/c.txt, leaving a.txt alone.
    ASSERT_EQ(z.zip(src, dir.path(), "txt.zip", "*.txt", 0, false), 0);
    ASSERT_EQ(z.unZip(dir.path(), dir.path() + "/d1", "txt.zip", "*.*", true), 0);
    EXPECT_EQ(tree(dir.path() + "/d1").keys(), QStringList({"a.txt"}));

    ASSERT_EQ(z.zip(src, dir.path(), "all.zip", "*.*", 1, false), 0);
    // The mask applies on extraction too and ignores case: *.tbl finds b.TBL.
    ASSERT_EQ(z.unZip(dir.path(), dir.path() + "/d2", "all.zip", "*.tbl", true), 0);
    EXPECT_EQ(tree(dir.path() + "/d2").keys(), QStringList({"b.TBL"}));
}

// An existing archive keeps its other entries; a file of the same name replaces its entry.
TEST_F(ZipadorTest, AddsToAnExistingArchive)
{
    zipador z;
    ASSERT_EQ(z.zip(src, dir.path(), "x.zip", "*.*", 1, false), 0);
    const QString novo = dir.path() + "/novo";
    writeFile(novo + "/a.txt", "alfa 2");
    writeFile(novo + "/d.txt", "delta");
    ASSERT_EQ(z.zip(novo, dir.path(), "x.zip", "*.*", 0, false), 0) << z.erro.toStdString();
    ASSERT_EQ(z.unZip(dir.path(), dir.path() + "/d", "x.zip", "*.*", true), 0);
    QMap<QString, QByteArray> expected = tree(src);
    expected["a.txt"] = "alfa 2";
    expected["d.txt"] = "delta";
    EXPECT_EQ(tree(dir.path() + "/d"), expected);
}

// Encrypted entries open with the standard unzip program.
TEST_F(ZipadorTest, PasswordArchivesOpenWithUnzip)
{
    // An empty file among them: encrypted, other programs refuse its password.
    writeFile(src + "/vazio.txt", "");
    zipador z;
    // The password holds for later zip and unZip calls on this object until it is set again.
    z.setSenha("s3gr3do");
    ASSERT_EQ(z.zip(src, dir.path(), "senha.zip", "*.*", 1, false), 0) << z.erro.toStdString();

    const QString unzip = QStandardPaths::findExecutable("unzip");
    // Skipping leaves the test at once, so the checks with zipador's own unZip further down don't
    // run either.
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    QProcess p;
    // The -o option overwrites without asking; a prompt would leave the process waiting for input
    // until the time limit.
    p.start(unzip, {"-P", "s3gr3do", "-o", dir.path() + "/senha.zip", "-d", dir.path() + "/porunzip"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    EXPECT_EQ(tree(dir.path() + "/porunzip"), tree(src));

    QProcess wrong;
    wrong.start(unzip, {"-P", "errada", "-o", dir.path() + "/senha.zip", "-d", dir.path() + "/errada"});
    ASSERT_TRUE(wrong.waitForFinished(30000));
    EXPECT_NE(wrong.exitCode(), 0);

    ASSERT_EQ(z.unZip(dir.path(), dir.path() + "/nosso", "senha.zip", "*.*", true), 0) << z.erro.toStdString();
    EXPECT_EQ(tree(dir.path() + "/nosso"), tree(src));
    z.setSenha("errada");
    // The archive is the same and only the password differs, so the failure comes from decryption.
    EXPECT_EQ(z.unZip(dir.path(), dir.path() + "/nosso2", "senha.zip", "*.*", true), -1);
    EXPECT_TRUE(z.erro.startsWith("ERROR ZIP: "));

    // Adding to an encrypted archive keeps the earlier entries readable.
    z.setSenha("s3gr3do");
    writeFile(dir.path() + "/mais/e.txt", "eco");
    // The right password had to be set again first, since the object still held the wrong one. The
    // new entry is encrypted with it, so one password opens old and new entries alike.
    ASSERT_EQ(z.zip(dir.path() + "/mais", dir.path(), "senha.zip", "*.*", 0, false), 0) << z.erro.toStdString();
    QProcess again;
    again.start(unzip, {"-P", "s3gr3do", "-o", dir.path() + "/senha.zip", "-d", dir.path() + "/outra"});
    ASSERT_TRUE(again.waitForFinished(30000));
    EXPECT_EQ(again.exitCode(), 0) << again.readAll().toStdString();
    // The four files of the source, vazio.txt included, plus e.txt make five.
    EXPECT_EQ(tree(dir.path() + "/outra").size(), tree(src).size() + 1);
}

TEST_F(ZipadorTest, MissingFolders)
{
    zipador z;
    // Permission to create folders doesn't extend to the source: a missing source is an error even
    // with true.
    EXPECT_EQ(z.zip(dir.path() + "/nao", dir.path(), "x.zip", "*.*", 1, true), -1);
    EXPECT_EQ(z.zip(src, dir.path() + "/nao", "x.zip", "*.*", 1, false), -1);
    // With false, a failed call must leave no folder behind.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/nao"));

    ASSERT_EQ(z.zip(src, dir.path(), "x.zip", "*.*", 1, false), 0);
    EXPECT_EQ(z.unZip(dir.path(), dir.path() + "/falta", "x.zip", "*.*", false), -1);
    // Both folders appear in the message with a slash added at the end.
    EXPECT_EQ(z.erro, "ERROR ZIP: Diretório de origem e/ou destinos inválidos!\r\nDiretório origem: " + dir.path()
                          + "/Diretório destino: " + dir.path() + "/falta/");
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/falta"));

    // With false it only checks and returns -1 for a missing folder; with true it creates the
    // folder and returns 0.
    EXPECT_EQ(z.verificaDiretorio(dir.path() + "/criada", false), -1);
    EXPECT_EQ(z.verificaDiretorio(dir.path() + "/criada", true), 0);
    EXPECT_TRUE(QFileInfo(dir.path() + "/criada").isDir());
}

// Entries never land outside the target folder.
TEST_F(ZipadorTest, RefusesEntriesLeavingTheTarget)
{
    // The target lies one level down, so an entry such as ../x would land in alvo, still inside
    // the temporary folder, where the checks can see it.
    const QString target = dir.path() + "/alvo/dentro";
    QDir().mkpath(target);
    const struct
    {
        const char *name;
    } bad[] = {{"../x"}, {"a/../../x"}, {"/tmp/absoluto"}, {"C:\\x"}, {"..\\x"}, {"ok/..\\..\\x"}};
    for (const auto &b : bad) {
        SCOPED_TRACE(b.name);
        // The good entry comes first. If names were checked one at a time during extraction,
        // bom.txt would already be on disk when the bad one is met, so all names have to be
        // checked before the first write.
        makeArchive(dir.path() + "/mau.zip", {{"bom.txt", "bom", 0}, {QString::fromLatin1(b.name), "mau", 0}});
        zipador z;
        EXPECT_EQ(z.unZip(dir.path(), target, "mau.zip", "*.*", false), -1);
        EXPECT_TRUE(z.erro.startsWith("ERROR ZIP: "));
        // Nothing was written, inside or outside.
        EXPECT_TRUE(tree(dir.path() + "/alvo").isEmpty());
        EXPECT_FALSE(QFile::exists(dir.path() + "/alvo/x"));
        EXPECT_FALSE(QFile::exists(dir.path() + "/x"));
        EXPECT_FALSE(QFile::exists("/tmp/absoluto"));
    }
}

// The one guard on entry names, in both layouts.
TEST(ZipEntryGuard, NamesBelowTheTarget)
{
    using files::ZipLayout;
    // With KeepFolders, backslashes become slashes, "." parts vanish, and absolute, drive or
    // climbing names are refused. Flatten keeps just the last part, so "../evil" becomes "evil",
    // and a name with no usable last part, such as "dir/", is refused. "a/.." is refused in both
    // layouts although it climbs no higher than the target.
    const struct
    {
        const char *name;
        const char *kept;   // nullptr: refused
        const char *flat;
    } cases[] = {
        {"a.txt", "a.txt", "a.txt"},
        {"sub/dir/b.txt", "sub/dir/b.txt", "b.txt"},
        {"sub\\win.txt", "sub/win.txt", "win.txt"},
        {"./x/./y", "x/y", "y"},
        {"../evil", nullptr, "evil"},
        {"a/../../evil", nullptr, "evil"},
        {"..\\evil", nullptr, "evil"},
        {"/tmp/abs", nullptr, "abs"},
        {"C:\\x", nullptr, "x"},
        {"c:x", nullptr, "c:x"},
        {"dir/", "dir", nullptr},
        {"a/..", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto kept = files::zipEntryPath(QString::fromLatin1(c.name), ZipLayout::KeepFolders);
        const auto flat = files::zipEntryPath(QString::fromLatin1(c.name), ZipLayout::Flatten);
        EXPECT_EQ(kept.has_value(), c.kept != nullptr);
        // A mismatch is already reported above; this guard avoids reading an empty optional or a
        // null pointer.
        if (kept && c.kept) {
            EXPECT_EQ(*kept, QString::fromLatin1(c.kept));
        }
        EXPECT_EQ(flat.has_value(), c.flat != nullptr);
        if (flat && c.flat) {
            EXPECT_EQ(*flat, QString::fromLatin1(c.flat));
        }
    }
    // A zero character would end the path early once it reaches a C file function, so the name
    // checked and the name opened would differ.
    EXPECT_FALSE(files::zipEntryPath(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), ZipLayout::KeepFolders));
}

// Small archives whose directory claims more entries or more bytes than the
// limits allow are refused before anything is written.
TEST_F(ZipadorTest, RefusesArchivesOverTheLimits)
{
    const QString target = dir.path() + "/alvo";
    QDir().mkpath(target);
    // ZIP numbers are little-endian whatever the machine. The helpers write in place without a
    // bounds check, so the offset must come from a signature found in the same bytes.
    auto patch16 = [](QByteArray &b, qsizetype at, quint16 v) { qToLittleEndian<quint16>(v, b.data() + at); };
    auto patch32 = [](QByteArray &b, qsizetype at, quint32 v) { qToLittleEndian<quint32>(v, b.data() + at); };

    // Entry count: the end record says one more entry than allowed.
    makeArchive(dir.path() + "/muitas.zip", {{"a.txt", "a", 0}});
    QByteArray many = readFile(dir.path() + "/muitas.zip");
    // The end record closes the archive, so the search runs from the back.
    const qsizetype end = many.lastIndexOf("PK\x05\x06");
    ASSERT_GT(end, 0);
    // The count is stored twice, for this disk and for the whole archive, and both are changed to
    // agree. It is a 16-bit field, so MaxUnzipEntries + 1 must fit in it or the value would wrap.
    patch16(many, end + 8, files::MaxUnzipEntries + 1);
    patch16(many, end + 10, files::MaxUnzipEntries + 1);
    writeFile(dir.path() + "/muitas.zip", many);
    zipador z;
    EXPECT_EQ(z.unZip(dir.path(), target, "muitas.zip", "*.*", false), -1);
    EXPECT_TRUE(z.erro.startsWith("ERROR ZIP: entradas demais no arquivo")) << z.erro.toStdString();

    // Unpacked size: two entries that say 3 GiB each.
    makeArchive(dir.path() + "/grande.zip", {{"a.txt", "a", 0}, {"b.txt", "b", 0}});
    QByteArray big = readFile(dir.path() + "/grande.zip");
    // Every central directory header is patched, stepping past each signature. One size of
    // 3221225472 fits in 32 bits, but the sum of 6442450944 doesn't: added in 32 bits it would
    // shrink to 2147483648, so the total needs a wider type.
    for (qsizetype at = big.indexOf("PK\x01\x02"); at >= 0; at = big.indexOf("PK\x01\x02", at + 4))
        patch32(big, at + 24, 3u << 30);
    writeFile(dir.path() + "/grande.zip", big);
    EXPECT_EQ(z.unZip(dir.path(), target, "grande.zip", "*.*", false), -1);
    EXPECT_TRUE(z.erro.startsWith("ERROR ZIP: arquivo descompactado grande demais")) << z.erro.toStdString();
    EXPECT_TRUE(tree(target).isEmpty());

    // A lower limit given to the extraction holds as well.
    makeArchive(dir.path() + "/cem.zip", {{"a.txt", QByteArray(60, 'a'), 0}, {"b.txt", QByteArray(60, 'b'), 0}});
    files::UnzipOptions o;
    // Each entry has 60 bytes and passes alone; together they make 120, over the limit of 100. The
    // limit therefore applies to the sum.
    o.maxBytes = 100;
    const auto f = files::unzipArchive(dir.path() + "/cem.zip", target, o);
    // unzipArchive returns a value only on failure, and its step tells which check stopped it.
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->step, files::UnzipFailure::TooLarge);
    EXPECT_TRUE(tree(target).isEmpty());
}

TEST_F(ZipadorTest, LinkEntriesBecomePlainFiles)
{
    makeArchive(dir.path() + "/link.zip", {{"ln", "/etc/passwd", S_IFLNK | 0777}, {"f.sh", "#!/bin/sh\n", S_IFREG | 04755}});
    zipador z;
    ASSERT_EQ(z.unZip(dir.path(), dir.path() + "/d", "link.zip", "*.*", true), 0) << z.erro.toStdString();
    const QFileInfo ln(dir.path() + "/d/ln");
    // isFile follows links, so it alone would also accept a link to a regular file.
    EXPECT_FALSE(ln.isSymLink());
    EXPECT_TRUE(ln.isFile());
    EXPECT_EQ(readFile(ln.filePath()), QByteArray("/etc/passwd"));
    struct stat st{};
    // QFile's permission flags don't include the set-id bits, so the mode is read with stat.
    ASSERT_EQ(::stat(QFile::encodeName(dir.path() + "/d/f.sh").constData(), &st), 0);
    // The mask 07777 keeps the set-id bits visible: stored as 04755, the file must come out as
    // 0755.
    EXPECT_EQ(st.st_mode & 07777, 0755u);      // never set-id
}

// A link already in the target does not lead an entry out of it.
TEST_F(ZipadorTest, DoesNotWriteThroughLinksInTheTarget)
{
    const QString fora = dir.path() + "/fora";
    QDir().mkpath(fora);
    QDir().mkpath(dir.path() + "/alvo");
    ASSERT_TRUE(QFile::link(fora, dir.path() + "/alvo/pasta"));
    // This link points to a file that doesn't exist, so writing through it would create arquivo in
    // fora.
    ASSERT_TRUE(QFile::link(fora + "/arquivo", dir.path() + "/alvo/arquivo"));
    // One name passes through a linked folder, the other is itself a link; both must be refused
    // even though the names are harmless as text.
    for (const char *name : {"pasta/x.txt", "arquivo"}) {
        makeArchive(dir.path() + "/l.zip", {{QString::fromLatin1(name), "mau", 0}});
        zipador z;
        EXPECT_EQ(z.unZip(dir.path(), dir.path() + "/alvo", "l.zip", "*.*", false), -1) << name;
        EXPECT_TRUE(tree(fora).isEmpty()) << name;
    }
}

} // namespace
