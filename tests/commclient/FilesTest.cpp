/*
 * Runs the client's file, INI, archive, block and log-in preparation code directly against a
 * temporary installation, with no network. A test builds a token list with cmd(), passes it with
 * the shared context, and compares the reply text, the files on disk and sometimes the message log
 * or dialogs. Paths named in commands go through the context's jail, so many tests pair an inside
 * path with an outside one. Calling replies() empties the buffer, so each check sees only what was
 * sent since the previous one.
 */
#include "ClientFixture.h"

#include "cipher/Criptografa.h"
#include "commclient/Crc32File.h"
#include "commclient/FileCommands.h"
#include "commclient/LoginPrep.h"
#include "commclient/PathJail.h"
#include "commclient/Transfers.h"
#include "commclient/ZipCommands.h"
#include "core/RegionalFormat.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>

using namespace commclient;

namespace {

const QString T = QStringLiteral("222");

// Builds the tokens as the handlers expect them: the tag at index 0, the command name at 1 and the
// arguments from 2 on.
QStringList cmd(const QString &name, const QStringList &args = {})
{
    return QStringList{T, name} + args;
}

// Moves the modification time into the past. The file must be open for setFileTime to work, and
// ReadWrite keeps its content. The ASSERT leaves only this helper, not the calling test.
void setAge(const QString &path, qint64 secs)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addSecs(-secs), QFileDevice::FileModificationTime);
}

QStringList zipEntries(const QString &archive)
{
    QuaZip z(archive);
    // A marker is returned instead of an empty list, so an archive that cannot be opened is not
    // mistaken for one without entries.
    if (!z.open(QuaZip::mdUnzip))
        return {QStringLiteral("<cannot open>")};
    QStringList names = z.getFileNameList();
    // Sorting frees the comparisons from the order in which files were added; capitals come before
    // small letters.
    names.sort();
    return names;
}

// ---------------------------------------------------------------- jail

class JailTest : public ClientFixture
{
};

TEST_F(JailTest, ResolvesInsideAndRefusesEscapes)
{
    testsupport::TempDir outsideDir;
    const QString outside = QFileInfo(outsideDir.path()).canonicalFilePath();
    testsupport::writeFile(root + "Upload/a.txt", "abc");
    QFile::link(outside, root + "Download/out");
    QFile::link(QStringLiteral("/etc/passwd"), root + "Download/passwd");
    // The target does not exist, yet writing through the link would create it outside, so a check
    // for existing targets alone would not be enough.
    QFile::link(outside + "/newfile", root + "Download/dangling");
    QFile::link(root + "Upload/a.txt", root + "Download/inside");

    // Backslashes count as separators and repeated ones collapse. An existing name is found
    // whatever its case and returned as spelled on disk, and a relative path starts at the root.
    // Missing tails such as new/sub/x.bin are allowed, so new files can be named. The dots are
    // resolved before the check: Upload/../Download/y stays inside, while Upload/../../x climbs
    // above the root. A link that stays inside yields its target, not its own name.
    struct Case
    {
        QString path;
        QString expected;   // empty: refused
    } cases[] = {
        {root + "Upload/a.txt", root + "Upload/a.txt"},
        {root + "Upload\\\\a.txt", root + "Upload/a.txt"},
        {root + "upload/A.TXT", root + "Upload/a.txt"},
        {"Upload/a.txt", root + "Upload/a.txt"},
        {root + "Upload//new/sub/x.bin", root + "Upload/new/sub/x.bin"},
        {root + "Upload/../Download/y", root + "Download/y"},
        {root + "Upload/../../x", {}},
        {root + "..", {}},
        {"/etc/passwd", {}},
        {"C:\\etc\\passwd", {}},
        {root + "Download/out/x", {}},
        {root + "Download/out", {}},
        {root + "Download/passwd", {}},
        {root + "Download/dangling", {}},
        {root + "Download/inside", root + "Upload/a.txt"},
    };
    for (const Case &c : cases) {
        const auto r = ctx->resolve(c.path);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(r.has_value()) << c.path.toStdString() << " -> " << r.value_or(QString()).toStdString();
        } else {
            // The substitute text makes a wrongly refused path show up as a readable mismatch.
            EXPECT_EQ(r.value_or(QStringLiteral("<refused>")), c.expected) << c.path.toStdString();
        }
    }
}

TEST_F(JailTest, OpensRegularFilesOnly)
{
    testsupport::writeFile(root + "Upload/a.txt", "abc");
    QFile::link(root + "Upload/a.txt", root + "Upload/link");
    // Opening a FIFO for reading normally waits for a writer, so it has to be refused without
    // blocking.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "Upload/fifo").constData(), 0600), 0);
    const auto R = QIODevice::ReadOnly, W = QIODevice::WriteOnly, RW = QIODevice::ReadWrite,
               New = QIODevice::NewOnly;
    // A link is refused here even though its target lies inside the root; resolving links is the
    // task of the path check, not of the opening. With NewOnly an existing file fails, while the
    // plain modes need the file to exist, as the row for "missing" shows for reading.
    struct Case
    {
        const char *name;
        QIODevice::OpenMode mode;
        bool opens;
    } cases[] = {
        {"a.txt", R, true},          {"a.txt", RW, true},       {"a.txt", W | New, false},
        {"new.txt", W | New, true},  {"link", R, false},        {"link", W, false},
        {"fifo", R, false},          {"missing", R, false},
    };
    for (const Case &c : cases) {
        QFile f;
        EXPECT_EQ(openRegularFile(f, root + "Upload/" + c.name, c.mode), c.opens) << c.name << " " << int(c.mode);
    }
    // The refused writes to a.txt and to the link pointing at it must not have truncated the file.
    EXPECT_EQ(testsupport::readFile(root + "Upload/a.txt"), "abc");
}

// ---------------------------------------------------------------- listings and files

class FileCommandTest : public ClientFixture
{
};

TEST_F(FileCommandTest, ListingsLeaveOutTheLockFile)
{
    for (const char *n : {"a.txt", "TIMEFERROLO.txt", "z.txt", ".hidden"})
        testsupport::writeFile(root + "Download/" + n, "x");
    QDir().mkpath(root + "Download/folder");
    filecmd::LISTA(*ctx, cmd("LISTA", {root + "Download"}), false);
    // The lock file loses its name but keeps its place, hence the two commas between a.txt and
    // z.txt. Hidden files and folders take no place at all.
    EXPECT_EQ(replies(), QStringLiteral("LISTAOK a.txt,,z.txt\r\n"));

    testsupport::writeFile(root + "Upload/o.ped", "x");
    filecmd::LISTA(*ctx, cmd("LISTA", {root + "Download", root + "Upload"}), false);
    // Each folder argument gets its own reply, and the list keeps growing: the second line repeats
    // the names of the first folder before adding o.ped.
    EXPECT_EQ(replies(), QStringLiteral("LISTAOK a.txt,,z.txt\r\nLISTAOK a.txt,,z.txt,o.ped\r\n"));
    // The mask is in capitals and still matches the lower-case names.
    filecmd::LISTA(*ctx, cmd("LISTAMASK", {root + "Download/*.TXT"}), true);
    EXPECT_EQ(replies(), QStringLiteral("LISTAMASKOK a.txt,,z.txt\r\n"));
    filecmd::LISTA(*ctx, cmd("LISTA"), false);
    EXPECT_EQ(replies(), QStringLiteral("ERROR LISTA: parametros insuficientes\r\n"));
    filecmd::LISTA(*ctx, cmd("LISTA", {"/etc"}), false);
    // A refused folder looks like an empty one; the reply does not say that it was outside.
    EXPECT_EQ(replies(), QStringLiteral("LISTAOK\r\n"));
}

TEST_F(FileCommandTest, FileAndFolderInformation)
{
    testsupport::writeFile(root + "Upload/a.txt", "abc");
    const auto &rf = core::RegionalFormat::current();
    const QDateTime t = QFileInfo(root + "Upload/a.txt").lastModified();
    // The expected stamp uses the same regional format as the command, so the test does not depend
    // on the machine's date settings.
    const QString stamp = rf.formatDate(t.date()) + u',' + rf.formatTime(t.time());

    filecmd::GETFILEINFO(*ctx, cmd("GETFILEINFO", {root + "Upload//a.txt"}));
    EXPECT_EQ(replies(), QStringLiteral("GETFILEINFOOK a.txt,3,") + stamp + QStringLiteral("\r\n"));
    filecmd::GETFILEINFO(*ctx, cmd("GETFILEINFO", {root + "Upload\\\\*.txt"}));
    EXPECT_EQ(replies(), QStringLiteral("GETFILEINFOOK a.txt,3,") + stamp + QStringLiteral("\r\n"));
    filecmd::GETFILEINFO(*ctx, cmd("GETFILEINFO", {"/etc/passwd"}));
    // The path is echoed as it was received, and an existing file outside the root is reported as
    // not found.
    EXPECT_EQ(replies(), QStringLiteral("ERROR GetFileInfo: not found (/etc/passwd)\r\n"));
    filecmd::GETFILEINFO(*ctx, cmd("GETFILEINFO", {"a", "b"}));
    EXPECT_EQ(replies(), QStringLiteral("ERROR GetFileInfo: parametros insuficientes\r\n"));

    // Every folder adds an item closed by a semicolon. A missing folder becomes an item of the OK
    // reply instead of turning the command into an error, and the trailing slash does not change
    // the reported name.
    filecmd::GETDIRINFO(*ctx, cmd("GETDIRINFO", {root + "Upload/", root + "Nope"}));
    const QString r = replies();
    EXPECT_TRUE(r.startsWith(QStringLiteral("GETDIRINFOOK Upload,0,"))) << r.toStdString();
    EXPECT_TRUE(r.endsWith(QStringLiteral(";not found (") + root + QStringLiteral("Nope);\r\n"))) << r.toStdString();
}

TEST_F(FileCommandTest, EraseAndRename)
{
    testsupport::writeFile(root + "Upload/a.txt", "a");
    testsupport::writeFile(root + "Upload/b.txt", "b");
    // The names arrive as one argument separated by a comma. The missing one only causes a
    // warning, and the existing one is still erased.
    filecmd::ERASEFILE(*ctx, cmd("ERASEFILE", {root + "Upload/a.txt," + root + "Upload/missing.txt"}));
    EXPECT_EQ(replies(), QStringLiteral("WARNING ERASE: [file not found]\r\n"));
    EXPECT_FALSE(QFileInfo::exists(root + "Upload/a.txt"));

    testsupport::TempDir other;
    const QString victim = testsupport::writeFile(other.file("victim.txt"), "keep");
    filecmd::ERASEFILE(*ctx, cmd("ERASEFILE", {victim}));
    // The same words as for a missing file, so the reply does not reveal that the outside file
    // exists.
    EXPECT_EQ(replies(), QStringLiteral("WARNING ERASE: [file not found]\r\n"));
    EXPECT_TRUE(QFileInfo::exists(victim));

    // Old and new name also travel as one argument, and the move may cross folders of the
    // installation.
    filecmd::RENAMEFILE(*ctx, cmd("RENAMEFILE", {root + "Upload/b.txt," + root + "Download/c.txt"}));
    EXPECT_EQ(replies(), QStringLiteral("RENAMEFILEOK\r\n"));
    EXPECT_TRUE(QFileInfo::exists(root + "Download/c.txt"));
    // An outside target is an error, whereas the missing source below is only a warning.
    filecmd::RENAMEFILE(*ctx, cmd("RENAMEFILE", {root + "Download/c.txt," + other.file("stolen.txt")}));
    EXPECT_EQ(replies(), QStringLiteral("ERROR RENAME: Não foi possível renomear o arquivo.\r\n"));
    EXPECT_FALSE(QFileInfo::exists(other.file("stolen.txt")));
    filecmd::RENAMEFILE(*ctx, cmd("RENAMEFILE", {root + "Download/zz.txt," + root + "Download/yy.txt"}));
    EXPECT_EQ(replies(), QStringLiteral("WARNING RENAME: [file not found]\r\n"));
    filecmd::RENAMEFILE(*ctx, cmd("RENAMEFILE", {root + "Download/c.txt"}));
    EXPECT_EQ(replies(), QStringLiteral("ERROR RENAME: Comando ERRADO, só chegou um nome de arquivo.\r\n"));
}

TEST_F(FileCommandTest, ConfigurationFileCommands)
{
    filecmd::WRITEINI(*ctx, cmd("WRITEINI", {ini, "NOVA", "CHAVE", "valor"}));
    EXPECT_EQ(replies(), QStringLiteral("WRITEINIOK ") + ini + QStringLiteral(" NOVA CHAVE valor\r\n"));
    // Section and key are matched without regard to case, while the reply repeats them as they
    // were asked for.
    filecmd::READINI(*ctx, cmd("READINI", {ini, "nova", "chave"}));
    EXPECT_EQ(replies(), QStringLiteral("READINIOK ") + ini + QStringLiteral(" nova chave valor\r\n"));
    filecmd::READINI(*ctx, cmd("READINI", {ini, "NOVA", "OUTRA"}));
    EXPECT_EQ(replies(), QStringLiteral("ERROR Chave nao encontrada no arquivo INI\r\n"));
    filecmd::WRITEINI(*ctx, cmd("WRITEINI", {ini, "NOVA", "CHAVE"}));
    EXPECT_EQ(replies(), QStringLiteral("ERROR numero de parametros do WRITEINI incorreto\r\n"));

    // A password goes to the server but not into the debug trace.
    ctx->debug = true;
    filecmd::READINI(*ctx, cmd("READINI", {ini, "TESTE", "PASSWORD"}));
    EXPECT_EQ(replies(), QStringLiteral("READINIOK ") + ini + QStringLiteral(" TESTE PASSWORD pw\r\n"));
    // Only the trace is masked; the reply above carried the real value. CR and LF appear as ^M^J
    // in the log.
    EXPECT_EQ(ctx->model.messages().last(),
              QStringLiteral("SND:\"READINIOK ") + ini + QStringLiteral(" TESTE PASSWORD ******^M^J\""));
    ctx->debug = false;

    // This file exists and lies inside the root, but INI commands serve only the configured file,
    // so the answer is the same as for an outside path.
    testsupport::writeFile(root + "other.ini", "[A]\r\nB=1\r\n");
    for (const QString &f : {root + "other.ini", QStringLiteral("/etc/other.ini")}) {
        filecmd::READINI(*ctx, cmd("READINI", {f, "A", "B"}));
        EXPECT_EQ(replies(), QStringLiteral("ERROR Arquivo INI nao encontrado\r\n"));
    }

    // Keys naming paths, programs or peers are not the server's to change.
    for (const char *key : {"DIR0", "dir1", "DIR5", "ERRORFILENAME", "SERVERIP", "SERVERIP2", "CMDPORT", "DATABASE",
                            "DATABASEPASSWORD", "DBANAME", "DIRETORIOBPL", "DISCADOR_NUMERO", "DialupScript"}) {
        // Several keys are given in lower or mixed case, so the comparison must ignore case.
        // Deleting is refused like writing, because removing such a key would change the setting
        // too.
        filecmd::WRITEINI(*ctx, cmd("WRITEINI", {ini, "TESTE", key, "/etc"}));
        EXPECT_EQ(replies(), QStringLiteral("ERROR Erro lendo arquivo INI\r\n")) << key;
        filecmd::DELETEINI(*ctx, cmd("DELETEINI", {ini, "TESTE", key}));
        EXPECT_EQ(replies(), QStringLiteral("ERROR Erro lendo arquivo INI\r\n")) << key;
    }
    EXPECT_EQ(ctx->read("TESTE", "DIR1"), root + "Upload/");

    ctx->write("TESTE", "DATAATUCARGA", "1");
    ctx->write("TESTE", "DATAATUPEDIDO", "2");
    ctx->write("TESTE", "MYDATAX", "3");
    ctx->write("TESTE", "DATABASE", "db");
    // The star selects every key containing the text, not just those beginning with it: MYDATAX
    // goes as well. The protected DATABASE matches but must survive. The reply repeats the pattern
    // without its star.
    filecmd::DELETEINI(*ctx, cmd("DELETEINI", {ini, "TESTE", "DATA*"}));
    EXPECT_EQ(replies(), QStringLiteral("DELETEINIOK ") + ini + QStringLiteral(" TESTE DATA\r\n"));
    EXPECT_FALSE(ctx->ini->valueExists("TESTE", "DATAATUCARGA"));
    EXPECT_FALSE(ctx->ini->valueExists("TESTE", "DATAATUPEDIDO"));
    EXPECT_FALSE(ctx->ini->valueExists("TESTE", "MYDATAX"));
    EXPECT_EQ(ctx->read("TESTE", "DATABASE"), QStringLiteral("db"));
}

// ---------------------------------------------------------------- archives

class ZipTest : public ClientFixture
{
};

TEST_F(ZipTest, ZipWithExclusionOpensWithUnzip)
{
    for (const char *n : {"a.ped", "b.ped", "c.txt"})
        testsupport::writeFile(root + "Upload/" + n, QByteArray(2000, n[0]));
    // The arguments are the archive, the sources and then -x with the masks to leave out, so *.*
    // picks three files and *.txt takes one away again.
    EXPECT_EQ(zipcmd::zip(*ctx, cmd("ZIPFILE", {root + "Upload/arc.zip", root + "Upload/*.*", "-x", "*.txt"}),
                          zipcmd::Kind::ZipFile),
              zipcmd::Outcome::Ok);
    EXPECT_TRUE(replies().endsWith(QStringLiteral("ZIPFILEOK\r\n")));
    EXPECT_EQ(zipEntries(root + "Upload/arc.zip"), (QStringList{"a.ped", "b.ped"}));
    QProcess unzip;
    // The system's unzip tool, which must be installed, tests the archive independently of the
    // library that wrote it.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), root + "Upload/arc.zip"});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();
    EXPECT_EQ(ctx->lastArchive, root + "Upload/arc.zip");

    // A plain missing name is reported and the command still succeeds.
    EXPECT_EQ(zipcmd::zip(*ctx, cmd("ZIPFILE", {root + "Upload/two.zip", root + "Upload/a.ped", root + "Upload/none.ped"}),
                          zipcmd::Kind::ZipFile),
              zipcmd::Outcome::Ok);
    EXPECT_TRUE(replies().endsWith(QStringLiteral("ZIPFILEOK\r\n")));
    EXPECT_TRUE(ctx->model.messages().join(u'|').contains(QStringLiteral("Arquivo/Diretório não encontrado!")));
    // The archive holds what could be found, so a caller that needs every file cannot rely on the
    // outcome alone.
    EXPECT_EQ(zipEntries(root + "Upload/two.zip"), (QStringList{"a.ped"}));

    // Outside the jail: neither source nor archive.
    testsupport::TempDir other;
    testsupport::writeFile(other.file("secret.txt"), "s");
    zipcmd::zip(*ctx, cmd("ZIPFILE", {root + "Upload/three.zip", other.file("secret.txt")}), zipcmd::Kind::ZipFile);
    // With its only source refused, no archive may be left behind.
    EXPECT_FALSE(QFileInfo::exists(root + "Upload/three.zip"));
    EXPECT_EQ(zipcmd::zip(*ctx, cmd("ZIPFILE", {other.file("x.zip"), root + "Upload/a.ped"}), zipcmd::Kind::ZipFile),
              zipcmd::Outcome::Failed);
    EXPECT_TRUE(replies().contains(QStringLiteral("ERROR ZIP:")));
    EXPECT_FALSE(QFileInfo::exists(other.file("x.zip")));
    zipcmd::zip(*ctx, cmd("ZIPFILE", {root + "Upload/x.zip"}), zipcmd::Kind::ZipFile);
    EXPECT_EQ(replies(), QStringLiteral("ERROR ZIP: parametros insuficientes\r\n"));
}

TEST_F(ZipTest, ZipDirRecursesAndSendsProgress)
{
    for (int i = 0; i < 10; ++i)
        testsupport::writeFile(root + QStringLiteral("Upload/tree/s%1/f%1.txt").arg(i), "x");
    ctx->currentCommand = QStringLiteral("ZIPDIR");
    zipcmd::zip(*ctx, cmd("ZIPDIR", {root + "Download/tree.zip", root + "Upload/tree"}), zipcmd::Kind::ZipDir);
    const QString r = replies();
    // With ten files each one is worth 10 percent, so the first report is 10% and the last 100%,
    // both before the final OK.
    EXPECT_TRUE(r.contains(QStringLiteral("ZIPDIR 10%\r\n"))) << r.toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("ZIPDIR 100%\r\n")));
    EXPECT_TRUE(r.endsWith(QStringLiteral("ZIPDIROK\r\n")));
    EXPECT_EQ(zipEntries(root + "Download/tree.zip").size(), 10);
    // Names in the archive start with the last folder of the source, not with the full path and
    // not with the bare file name.
    EXPECT_TRUE(zipEntries(root + "Download/tree.zip").contains(QStringLiteral("tree/s3/f3.txt")));
}

// Writes seven entries: one climbing with ../, one absolute, one in subfolders, one climbing with
// a backslash, a symbolic link, a folder, and a plain file whose name matches a link the test
// places in the target.
QByteArray evilArchive(const QString &path)
{
    QuaZip z(path);
    z.setDataDescriptorWritingEnabled(false);
    z.open(QuaZip::mdCreate);
    auto add = [&](const QString &name, const QByteArray &data, quint32 mode) {
        QuaZipNewInfo info(name);
        // The upper 16 bits of the external attributes hold the Unix mode. Without the shift the
        // link entry would be just a small text file.
        info.externalAttr = mode << 16;
        QuaZipFile f(&z);
        f.open(QIODevice::WriteOnly, info);
        f.write(data);
        // QuaZip allows one open entry per archive, so each must be closed before the next is
        // added.
        f.close();
    };
    add(QStringLiteral("../evil1.txt"), "one", S_IFREG | 0644);
    add(QStringLiteral("/tmp/q_commclient_abs_evil.txt"), "two", S_IFREG | 0644);
    add(QStringLiteral("sub/dir/ok.txt"), "three", S_IFREG | 0644);
    add(QStringLiteral("..\\win.txt"), "four", S_IFREG | 0644);
    add(QStringLiteral("link"), "/etc/passwd", S_IFLNK | 0777);
    add(QStringLiteral("d/"), {}, S_IFDIR | 0755);
    add(QStringLiteral("target.txt"), "five", S_IFREG | 0644);
    z.close();
    return {};
}

TEST_F(ZipTest, UnzipFlattensAndNeverLeavesTheTarget)
{
    testsupport::TempDir other;
    evilArchive(root + "Upload/evil.zip");
    // A link planted in the target is replaced, its target left alone.
    const QString kept = testsupport::writeFile(other.file("kept.txt"), "keep");
    QFile::link(kept, root + "Download/target.txt");

    EXPECT_EQ(zipcmd::unzip(*ctx, cmd("UNZIPFILE", {root + "Upload/evil.zip", root + "Download"}), false),
              zipcmd::Outcome::Ok);
    EXPECT_TRUE(replies().endsWith(QStringLiteral("UNZIPFILEOK\r\n")));
    QStringList got = QDir(root + "Download").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    got.sort();
    EXPECT_EQ(got, (QStringList{"evil1.txt", "ok.txt", "q_commclient_abs_evil.txt", "target.txt", "win.txt"}));
    for (const QString &n : got)
        EXPECT_FALSE(QFileInfo(root + "Download/" + n).isSymLink()) << n.toStdString();
    EXPECT_EQ(testsupport::readFile(root + "Download/target.txt"), "five");
    // Writing through the existing link would have put "five" into this file; the link itself must
    // be replaced first.
    EXPECT_EQ(testsupport::readFile(kept), "keep");
    EXPECT_FALSE(QFileInfo::exists(root + "evil1.txt"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/q_commclient_abs_evil.txt")));

    // A damaged central directory after the first entry is an error, not a short success.
    QByteArray damaged = testsupport::readFile(root + "Upload/evil.zip");
    // Each central directory record begins with PK 01 02. The search finds the second record, and
    // the assertion stops the test before an index of -1 could be used.
    const qsizetype second = damaged.indexOf("PK\x01\x02", damaged.indexOf("PK\x01\x02") + 1);
    ASSERT_GT(second, 0);
    // Changes the last byte of that signature, so the first entry can still be read and the step
    // to the second fails.
    damaged[second + 3] = 'X';
    testsupport::writeFile(root + "Upload/damaged.zip", damaged);
    EXPECT_EQ(zipcmd::unzip(*ctx, cmd("UNZIPFILE", {root + "Upload/damaged.zip", root + "Download/d"}), false),
              zipcmd::Outcome::Failed);
    EXPECT_TRUE(replies().startsWith(QStringLiteral("ERROR UNZIP: entrada inválida"))) << replies().toStdString();

    // UNZIPFILE2 acknowledges first; a target outside the installation is refused.
    zipcmd::unzip(*ctx, cmd("UNZIPFILE2", {root + "Upload/evil.zip", other.path() + "/x"}), true);
    // The acknowledgement is sent before the target is examined, so the sender sees REC even when
    // an error follows.
    EXPECT_TRUE(replies().startsWith(QStringLiteral("UNZIPFILE2REC\r\nERROR UNZIPFILE2: ")));
    EXPECT_FALSE(QFileInfo::exists(other.path() + "/x"));
    zipcmd::unzip(*ctx, cmd("UNZIPFILE", {root + "Upload/evil.zip"}), false);
    EXPECT_EQ(replies(), QStringLiteral("ERROR UNZIP: parametros insuficientes\r\n"));
}

// ---------------------------------------------------------------- blocks

class BlockTest : public ClientFixture
{
};

TEST_F(BlockTest, UploadAndDownloadBlocks)
{
    testsupport::writeFile(root + "Upload/three.bin", QByteArray::fromHex("0102FF"));
    transfer::UPLOADBLOCK(*ctx, cmd("UPLOADBLOCK", {root + "Upload/three.bin", "0", "3"}));
    // The reply gives offset, count, byte sum and Base64: 1 + 2 + 255 = 258, and 01 02 FF encodes
    // to AQL/.
    EXPECT_EQ(replies(), QStringLiteral("UPLOADBLOCKOK 0 3 258 AQL/\r\n"));
    EXPECT_EQ(ctx->blockUploadName, QStringLiteral("three.bin"));
    // Ten bytes are asked for at offset 2 of a 3-byte file; one is left, so the reply has count 1
    // and sum 255.
    transfer::UPLOADBLOCK(*ctx, cmd("UPLOADBLOCK", {root + "Upload/three.bin", "2", "10"}));
    EXPECT_EQ(replies(), QStringLiteral("UPLOADBLOCKOK 2 1 255 /w==\r\n"));   // never past the end

    const QString target = root + "Download/d.bin";
    transfer::DOWNLOADBLOCK(*ctx, cmd("DOWNLOADBLOCK", {target, "0", "3", "259", "AQL/"}));
    // The computed sum comes first and the announced one second. Checking precedes writing, so a
    // bad block does not even create the file.
    EXPECT_EQ(replies(), QStringLiteral("ERROR DOWNLOADBLOCK: checksum nao confere (258,259)\r\n"));
    EXPECT_FALSE(QFileInfo::exists(target));
    // The sum is right but four bytes are announced and three arrive. This also counts as a
    // checksum error, which is why the message shows two equal numbers.
    transfer::DOWNLOADBLOCK(*ctx, cmd("DOWNLOADBLOCK", {target, "0", "4", "258", "AQL/"}));
    EXPECT_EQ(replies(), QStringLiteral("ERROR DOWNLOADBLOCK: checksum nao confere (258,258)\r\n"));
    transfer::DOWNLOADBLOCK(*ctx, cmd("DOWNLOADBLOCK", {target, "0", "3", "258", "AQL/"}));
    EXPECT_EQ(replies(), QStringLiteral("DOWNLOADBLOCKOK 0 3\r\n"));
    // Blanks and line breaks inside the Base64 text are ignored. The offset lies beyond the 3-byte
    // file, so bytes 3 to 9 become seven zeros and the file ends at 13 bytes.
    transfer::DOWNLOADBLOCK(*ctx, cmd("DOWNLOADBLOCK", {target, "10", "3", "258", "A Q\nL/"}));
    EXPECT_EQ(replies(), QStringLiteral("DOWNLOADBLOCKOK 10 3\r\n"));
    EXPECT_EQ(testsupport::readFile(target), QByteArray::fromHex("0102FF000000000000000102FF"));

    // Bounds and the jail.
    const char *const refused[][6] = {
        {"UPLOADBLOCK", "x", "0", "99999999999", nullptr, nullptr},
        {"UPLOADBLOCK", "x", "-1", "3", nullptr, nullptr},
        {"UPLOADBLOCK", "x", "a", "3", nullptr, nullptr},
        {"DOWNLOADBLOCK", "x", "99999999999999", "3", "258", "AQL/"},
        {"DOWNLOADBLOCK", "x", "0", "9999999", "258", "AQL/"},
    };
    for (const auto &r : refused) {
        QStringList t = cmd(QString::fromLatin1(r[0]));
        // The null pointers end the shorter rows, and the index limit ends the full ones. The "x"
        // in column 1 stands for the target path, so only the numbers can cause the refusal.
        for (int i = 1; i < 6 && r[i]; ++i)
            t << (i == 1 ? target : QString::fromLatin1(r[i]));
        if (t.at(1) == u"UPLOADBLOCK")
            transfer::UPLOADBLOCK(*ctx, t);
        else
            transfer::DOWNLOADBLOCK(*ctx, t);
        EXPECT_EQ(replies(), QStringLiteral("ERROR ") + t.at(1) + QStringLiteral(": parametros insuficientes\r\n"))
            << t.join(u' ').toStdString();
    }
    transfer::UPLOADBLOCK(*ctx, cmd("UPLOADBLOCK", {"/etc/passwd", "0", "10"}));
    // A path refused by the jail is reported as a read error, in the same form as any unreadable
    // file.
    EXPECT_EQ(replies(), QStringLiteral("ERROR UPLOADBLOCK: erro lendo arquivo /etc/passwd\r\n"));
    transfer::DOWNLOADBLOCK(*ctx, cmd("DOWNLOADBLOCK", {root + "../x.bin", "0", "3", "258", "AQL/"}));
    EXPECT_TRUE(replies().startsWith(QStringLiteral("ERROR DOWNLOADBLOCK: erro gravando arquivo ")));
}

TEST_F(BlockTest, HashFile)
{
    testsupport::writeFile(root + "Upload/abc.jpg", "abc");
    transfer::HASHFILE(*ctx, cmd("HASHFILE", {root + "Upload/abc.jpg", "0", "3", "CRC32"}));
    EXPECT_EQ(replies(), QStringLiteral("HASHFILEOK ") + root + QStringLiteral("Upload/abc.jpg 0 3 CRC32 352441C2\r\n"));
    transfer::HASHFILE(*ctx, cmd("HASHFILE", {root + "Upload/abc.jpg", "0", "3", "MD5"}));
    // An unknown method gets no reply at all, not an error.
    EXPECT_EQ(replies(), QString());
    transfer::HASHFILE(*ctx, cmd("HASHFILE", {"/etc/passwd", "0", "100", "CRC32"}));
    // A refused path gives the zero checksum of a missing file inside a normal OK reply.
    EXPECT_EQ(replies(), QStringLiteral("HASHFILEOK /etc/passwd 0 100 CRC32 00000000\r\n"));
}

// ---------------------------------------------------------------- log-in preparation

class PrepTest : public ClientFixture
{
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        // Preparation is tested in the state before a connection, unlike the other tests, which
        // use the connected context of the base.
        ctx->connected = false;
        ctx->write("QUILLOTRA", "VERSAO", "5.04.03.00");
        ctx->write("QUILLOTRA", "BANCO", "31");
    }
    int prepare()
    {
        // The fields are reset so that text from an earlier run in the same test cannot satisfy a
        // later check.
        ctx->fields = {};
        return prepareLogin(*ctx);
    }
};

TEST_F(PrepTest, OrdinaryUserPacksItsOrders)
{
    testsupport::writeFile(root + "Upload/ABC1234567.ped", "pedido");
    testsupport::writeFile(root + "Upload/other.ped", "x");
    testsupport::writeFile(root + "Download/r1.txt", "1");
    testsupport::writeFile(root + "Download/r2.txt", "2");
    ASSERT_EQ(prepare(), 0);
    // For an ordinary user the archive name is the first seven characters of the login plus "u":
    // ABC1234567 gives ABC1234u.zip. Only the order file named after the full login goes in, so
    // other.ped stays out.
    const QString archive = root + "Upload/ABC1234u.zip";
    EXPECT_EQ(zipEntries(archive), (QStringList{"ABC1234567.ped"}));
    EXPECT_EQ(ctx->fields.orderMask, QStringLiteral("MASKPED=ABC1234567.ped"));
    EXPECT_EQ(ctx->fields.listing, QStringLiteral("LISTA=ABC1234567.ped"));
    EXPECT_EQ(ctx->fields.ignoredListing, QStringLiteral("LISTAIG="));
    EXPECT_EQ(ctx->fields.returnsList, QStringLiteral("DIRRETORNO=ARDIRRET.txt"));
    // The names of the files waiting in the download folder go into a list file, and the log-in
    // field carries only the name of that list.
    EXPECT_EQ(testsupport::readFile(root + "Upload/ARDIRRET.txt"), "r1.txt,r2.txt");
    // Programs that are not installed keep their place with an empty value, so the field always
    // names them in the same order.
    EXPECT_TRUE(ctx->fields.programFiles.startsWith(QStringLiteral("Main.exe= FerroloW.exe= Init.exe= Quillotra.exe= "
                                                                   "ABC1234u.zip=ABC1234u.zip,")))
        << ctx->fields.programFiles.toStdString();
    EXPECT_EQ(ctx->fields.versions, QStringLiteral("VERSAOQUILLOTRA=5.04.03.00 VERSAOBANCOQUILLOTRA=31 VERSAOBRANCHBANCO= "
                                                   "VERSAOATUALIZADOR= VERSAORESTAURADOR= VERSAOSCHEMAUPDATER= "
                                                   "FLAGATUALIZACAO="));
    EXPECT_TRUE(ctx->fields.folderInfo.startsWith(QStringLiteral("GETDIRINFO=Upload,0,")));
    EXPECT_EQ(ctx->fields.folders,
              QStringLiteral("ECHODIR=") + root + "Upload/," + root + "Download/," + root);
    // A successful preparation leaves the lock in place and marks it as ours.
    EXPECT_TRUE(QFileInfo::exists(root + "Upload/TIMEFERROLO.txt"));
    EXPECT_TRUE(ctx->lockOurs);
}

TEST_F(PrepTest, ResponseModeMakesNoArchive)
{
    testsupport::writeFile(root + "Upload/ABC1234567.ped", "pedido");
    // Options are pairs separated by semicolons. The lower-case spelling must be recognised, and
    // the unknown X=1 must not disturb it.
    ctx->options = QStringLiteral("X=1;operacao=retorno");
    ASSERT_EQ(prepare(), 0);
    EXPECT_FALSE(QFileInfo::exists(root + "Upload/ABC1234u.zip"));
    EXPECT_EQ(ctx->fields.orderMask, QStringLiteral("MASKPED="));
    EXPECT_EQ(ctx->fields.listing, QStringLiteral("LISTA="));
    EXPECT_EQ(ctx->fields.ignoredListing, QStringLiteral("LISTAIG="));
    EXPECT_EQ(ctx->fields.returnsList, QStringLiteral("DIRRETORNO="));
}

TEST_F(PrepTest, MasterUserPacksTheSellerFolders)
{
    ctx->company = QStringLiteral("SORVANENET");
    // Replaces the whole INI file, so the section name has to agree with the company set above.
    testsupport::writeFile(ini, "[SORVANENET]\r\nDIR1=" + (root + "Upload/").toLatin1() + "\r\nDIR2="
                                    + (root + "Download/").toLatin1() + "\r\nLOGIN=SORMESTRE1\r\n");
    testsupport::writeFile(root + "Upload/SOR001/a.ped", "a");
    testsupport::writeFile(root + "Upload/SOR01A/b.ped", "b");
    testsupport::writeFile(root + "Upload/generico/g.ped", "g");
    testsupport::writeFile(root + "Upload/XYZ9/x.ped", "x");
    ASSERT_EQ(prepare(), 0);
    // This login is cut to eight characters without the "u": SORMESTRE1 gives SORMESTR.zip.
    // Folders qualify when they have the prefix SOR followed by digits, or are the generic one;
    // SOR01A and XYZ9 fail that rule. The list of returns is packed into the archive too.
    EXPECT_EQ(zipEntries(root + "Upload/SORMESTR.zip"),
              (QStringList{"ARDIRRET.txt", "SOR001/a.ped", "generico/g.ped"}));
    EXPECT_EQ(ctx->fields.orderMask, QString());

    // A seller list with a wrong prefix and letters after the prefix.
    ctx->options = QStringLiteral("OPERACAO=PEDIDO;LISTAUSUARIOS=") + root + QStringLiteral("vendedores.txt");
    testsupport::writeFile(root + "vendedores.txt", "SOR001\r\nXYZ9\r\nSOR01A\r\nGENERICO\r\n");
    RecordingUi ui;
    ctx->ui = &ui;
    ctx->servico = QStringLiteral("NAO");
    // The first run left its lock, and a recent lock can make preparation stop with code 1.
    QFile::remove(root + "Upload/TIMEFERROLO.txt");
    ASSERT_EQ(prepare(), 0);
    // GENERICO in the list still finds the lower-case folder. The two bad lines cost only a dialog
    // each; the remaining sellers are packed and the result stays 0.
    EXPECT_EQ(zipEntries(root + "Upload/SORMESTR.zip"),
              (QStringList{"ARDIRRET.txt", "SOR001/a.ped", "generico/g.ped"}));
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_TRUE(ui.shown[0].contains(QStringLiteral("com o prefixo \"XYZ\" diferente do padrão da empresa \"SOR\"")));
    EXPECT_TRUE(ui.shown[1].contains(QStringLiteral("não está com o código do usuário após o prefixo \"SOR\"")));

    // The option can come from the server: a list outside the installation is never read.
    QTemporaryDir outside;
    testsupport::writeFile(outside.path() + "/vendedores.txt", "SOR001\r\n");
    ctx->options = QStringLiteral("OPERACAO=PEDIDO;LISTAUSUARIOS=") + outside.path() + QStringLiteral("/vendedores.txt");
    ui.shown.clear();
    QFile::remove(root + "Upload/TIMEFERROLO.txt");
    // The file exists with a valid seller, so code 11 shows that its location alone made it count
    // as not found.
    EXPECT_EQ(prepare(), 11);
    ASSERT_FALSE(ui.shown.isEmpty());
    EXPECT_TRUE(ui.shown[0].contains(QStringLiteral("Lista de Vendedores foi passado mas o arquivo não foi")));
}

TEST_F(PrepTest, FailuresGiveTheirCodes)
{
    RecordingUi ui;
    ctx->ui = &ui;
    ctx->servico = QStringLiteral("NAO");

    // A lock written 9 minutes ago belongs to another run; 11 minutes is stale.
    testsupport::writeFile(root + "Upload/TIMEFERROLO.txt", "");
    setAge(root + "Upload/TIMEFERROLO.txt", 9 * 60);
    EXPECT_EQ(prepare(), 1);
    setAge(root + "Upload/TIMEFERROLO.txt", 11 * 60);
    testsupport::writeFile(root + "Upload/ABC1234u.zip", "old");
    // The stale lock no longer stops the run, which then ends with 10 as the folder holds no order
    // file. On this way out both the lock and the archive of an earlier run are removed.
    EXPECT_EQ(prepare(), 10);
    EXPECT_FALSE(QFileInfo::exists(root + "Upload/TIMEFERROLO.txt"));
    EXPECT_FALSE(QFileInfo::exists(root + "Upload/ABC1234u.zip"));
    testsupport::writeFile(root + "Upload/TIMEFERROLO.txt", "");
    setAge(root + "Upload/TIMEFERROLO.txt", 25 * 60 * 60);   // yesterday
    EXPECT_EQ(prepare(), 10);

    ui.shown.clear();
    // An enciphered login is stored as "138" and 32 more characters, 35 in all. The length fits
    // here but the prefix does not, so the value is rejected with 13 instead of being used as a
    // plain login.
    ctx->write("TESTE", "LOGIN", "XYZ45678901234567890123456789012345");   // 35 characters, no "138"
    EXPECT_EQ(prepare(), 13);
    EXPECT_EQ(ui.shown.value(0), QStringLiteral("O \"código de usuário\" criptografado esta no formato incorreto.\r\n"
                                                "Favor configurar novamente!"));

    ctx->write("TESTE", "DIR1", root + "Missing/");
    ui.shown.clear();
    // The malformed login is still stored, yet the result is 2 and not 13: the upload folder is
    // checked before the login.
    EXPECT_EQ(prepare(), 2);
    EXPECT_EQ(ui.shown.value(0),
              QStringLiteral("Diretório de Upload configurado não foi encontrado: ") + root + QStringLiteral("Missing/"));
}

TEST_F(PrepTest, EncipheredLoginIsDecodedAndCleaned)
{
    const Criptografa c;
    // The login carries the 138 mark and the password does not. Both hold a blank, which must be
    // gone after decoding.
    ctx->write("TESTE", "LOGIN", QStringLiteral("138") + c.Cifrar(QStringLiteral("AB C123"), QStringLiteral("TESTE")));
    ctx->write("TESTE", "PASSWORD", c.Cifrar(QStringLiteral("se nha"), QStringLiteral("TESTE")));
    QString code, password;
    takeLogin(*ctx, code, password);
    EXPECT_EQ(code, QStringLiteral("ABC123"));
    EXPECT_EQ(password, QStringLiteral("senha"));
    // Written back cleaned, in the form it was stored in.
    const QString stored = ctx->read("TESTE", "LOGIN");
    // The cleaned code is enciphered again and keeps its mark, 3 + 32 characters, so the next run
    // can read it the same way.
    EXPECT_EQ(stored.size(), 35);
    EXPECT_EQ(c.Decifrar(stored.mid(3), QStringLiteral("TESTE")), QStringLiteral("ABC123"));
    EXPECT_NE(ctx->read("TESTE", "PASSWORD"), QStringLiteral("senha"));
    EXPECT_EQ(c.Decifrar(ctx->read("TESTE", "PASSWORD"), QStringLiteral("TESTE")), QStringLiteral("senha"));
}

} // namespace
