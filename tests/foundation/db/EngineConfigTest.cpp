/*
 * Checks which external table files the engine opens, how two processes share one database file,
 * and what a failed engine load reports. The first two tests run against the fixture's database
 * inside this process. The other three start a separate probe program through runProbe, which can
 * hand it another engine root by environment variable, and judge it by exit code and printed text.
 * Expected probe codes are 0 for success and 2 for a reported database error.
 */
#include "DbFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

using namespace dbtest;

namespace {

// exitCode stays -1 unless the probe ended normally, so neither a crash nor a timeout can be
// mistaken for the 0 or 2 that the tests expect.
struct ProbeResult
{
    int exitCode = -1;
    QString output;
};

// With an empty firebirdRoot the probe inherits this process's environment. Otherwise it gets a
// copy in which only FIREBIRD is replaced, so this process keeps its own root.
ProbeResult runProbe(const QStringList &args, const QString &firebirdRoot = {})
{
    QProcess p;
    if (!firebirdRoot.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), firebirdRoot);
        p.setProcessEnvironment(env);
    }
    // readAll() reads standard output, so the channels are merged to catch error text wherever the
    // probe prints it.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(Q_DB_PROBE), args);
    // The limit is one minute. waitForFinished() also returns false when the program could not be
    // started, so that case ends here as well.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QStringLiteral("timed out")};
    }
    // exitCode() has no meaning after a crash, hence the check of exitStatus() first.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll()).trimmed()};
}

class EngineConfigTest : public DbTest {};

TEST_F(EngineConfigTest, ExternalTableInsideTheLoadFolderWorks)
{
    // A received file: fixed-width WIN1252 records with CR LF.
    const QString file = dir.file(QStringLiteral("TMP_PRODUTO.TBL"));
    // Each record is 12 bytes, matching CHAR(4) + CHAR(6) + CHAR(2) in the table below. Names are
    // padded with blanks to six bytes; one byte too many or too few would shift every later
    // record.
    testsupport::writeFile(file, QByteArray("0001a\xe7\xe3o  \r\n0002p\xf3    \r\n"));
    exec(QStringLiteral("CREATE TABLE TMP_PRODUTO EXTERNAL FILE '%1' (COD CHAR(4), NOME CHAR(6), EOL CHAR(2))").arg(file));
    {
        // The inner scope destroys the statement before its transaction, and both before the
        // writing part starts.
        db::Transaction tr(database);
        db::Statement q(tr, QStringLiteral("SELECT CAST(COD AS INTEGER), TRIM(NOME) FROM TMP_PRODUTO ORDER BY 1"));
        q.execute();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.toInt(0), 1);
        EXPECT_EQ(q.toString(1), QStringLiteral("ação"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.toString(1), QStringLiteral("pó"));
        EXPECT_FALSE(q.next());
    }
    db::Transaction tr(database);
    // The engine adds no line ends to an external file. CR LF is just the content of the third
    // column, so the insert has to supply it.
    db::Statement insert(tr, QStringLiteral("INSERT INTO TMP_PRODUTO VALUES ('0003', :N, ASCII_CHAR(13) || ASCII_CHAR(10))"));
    insert.bind(QStringLiteral("N"), QStringLiteral("É"));
    insert.execute();
    tr.commit();
    database.detach(); // the engine closes the file
    // É must arrive as the single byte C9, followed by five blanks to fill CHAR(6).
    EXPECT_TRUE(testsupport::readFile(file).endsWith(QByteArray("0003\xc9     \r\n")));
}

TEST_F(EngineConfigTest, ExternalTableOutsideTheLoadFolderIsRefused)
{
    // The random name keeps runs on the same machine apart, and the folder lies outside the test's
    // own temporary folder.
    const QString outside = QDir::tempPath() + QStringLiteral("/q-ext-") + QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(QDir().mkpath(outside));
    const QString file = outside + QStringLiteral("/TMP_X.TBL");
    testsupport::writeFile(file, QByteArray("abcd"));
    bool refused = false;
    // The block goes from CREATE TABLE through the first fetch, so the test passes whichever of
    // these steps the engine refuses.
    try {
        exec(QStringLiteral("CREATE TABLE TMP_X EXTERNAL FILE '%1' (A CHAR(4))").arg(file));
        db::Transaction tr(database);
        db::Statement q(tr, QStringLiteral("SELECT A FROM TMP_X"));
        q.execute();
        q.next();
    } catch (const db::Error &e) {
        refused = true;
        EXPECT_TRUE(e.message().contains(QStringLiteral("not allowed"))) << e.what();
        EXPECT_NE(e.gdsCode(), 0);
    }
    EXPECT_TRUE(refused);
    // ".." out of the load folder is refused too
    try {
        exec(QStringLiteral("CREATE TABLE TMP_Y EXTERNAL FILE '%1/../../../TMP_Y.TBL' (A CHAR(4))").arg(dir.path()));
        db::Transaction tr(database);
        db::Statement(tr, QStringLiteral("INSERT INTO TMP_Y VALUES ('x')")).execute();
        ADD_FAILURE() << "escaped the load folder";
    } catch (const db::Error &) {
    }
    // An error alone is not enough: the engine must not have created the file before reporting it.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/../../../TMP_Y.TBL")));
    QDir(outside).removeRecursively();
}

TEST_F(EngineConfigTest, RestrictAllowsSeveralFoldersAndTheirSubfolders)
{
    // A root as the installation makes it, with two load folders (one with a space).
    const QString root = dir.file(QStringLiteral("root"));
    const QString first = dir.file(QStringLiteral("load one")), second = dir.file(QStringLiteral("load2"));
    const QString other = dir.file(QStringLiteral("other"));
    // mkpath() creates missing parents, so making "load one/sub" also makes "load one".
    for (const QString &f : {first + QStringLiteral("/sub"), second, other})
        ASSERT_TRUE(QDir().mkpath(f));
    QProcess make;
    // The script takes the new root, the system engine folder and then the load folders. Each is
    // an argument of its own, so the blank in "load one" needs no quoting here.
    make.start(QStringLiteral("bash"), {QStringLiteral(Q_TEST_SOURCE_DIR "/tools/make-firebird-root.sh"), root,
                                        QStringLiteral(Q_DB_FIREBIRD_SYSTEM_DIR), first, second});
    ASSERT_TRUE(make.waitForFinished(30000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    const struct {
        QString table;
        bool allowed;
    } cases[] = {
        {first + QStringLiteral("/TMP_A.TBL"), true},
        {first + QStringLiteral("/sub/TMP_A.TBL"), true},
        {second + QStringLiteral("/TMP_A.TBL"), true},
        {other + QStringLiteral("/TMP_A.TBL"), false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        // Each case gets a database file of its own, r1.fdb to r4.fdb. They lie in the folder that
        // is closed to external tables, so the allowed cases also show that the restriction does
        // not cover database files.
        const QString dbFile = other + QStringLiteral("/r%1.fdb").arg(++n);
        const ProbeResult r = runProbe({QStringLiteral("external"), dbFile, c.table}, root);
        EXPECT_EQ(r.exitCode, c.allowed ? 0 : 2) << r.output.toStdString();
        // The table file must exist after an allowed case and be absent after a refused one, which
        // checks the probe's exit code against the disk.
        EXPECT_EQ(QFileInfo::exists(c.table), c.allowed);
    }
}

TEST_F(EngineConfigTest, TwoProcessesUseOneDatabase)
{
    exec(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    // The transaction starts, and reads T, before the other process inserts its row.
    db::Transaction open(database); // this process keeps the file open and a transaction running
    db::Statement before(open, QStringLiteral("SELECT COUNT(*) FROM T"));
    before.execute();

    const ProbeResult r = runProbe({QStringLiteral("insert"), path, QStringLiteral("7")});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();

    // The query runs in the transaction opened before the insert. Finding 7 shows that a default
    // transaction sees what others commit while it runs; a snapshot would still find T empty.
    db::Statement q(open, QStringLiteral("SELECT ID FROM T"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toInt(0), 7);
}

TEST_F(EngineConfigTest, MissingEnginePluginGivesAClearError)
{
    // This engine build loads plugins from its own folder whatever FIREBIRD says;
    // a root whose plugins.conf names a module that is not there is what a
    // missing engine plugin looks like.
    database.detach();
    const QString root = dir.file(QStringLiteral("noengine"));
    testsupport::writeFile(root + QStringLiteral("/firebird.conf"), "Providers = Engine12\nServerMode = SuperClassic\n");
    testsupport::writeFile(root + QStringLiteral("/plugins.conf"),
                           "Plugin = Engine12 {\n  Module = $(root)/plugins/libEngine12\n}\n");
    const ProbeResult r = runProbe({QStringLiteral("attach"), path}, root);
    EXPECT_EQ(r.exitCode, 2) << r.output.toStdString();
    // The probe prints the SQL code, the engine's own code and then the message. The checks below
    // also want the root path in it, which tells the reader which installation failed.
    EXPECT_TRUE(r.output.startsWith(QStringLiteral("error -904 335544375 unavailable database"))) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("engine could not be loaded"))) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(root)) << r.output.toStdString();

    // The same probe with the build's root attaches.
    const ProbeResult ok = runProbe({QStringLiteral("attach"), path}, QStringLiteral(Q_TEST_FIREBIRD_ROOT));
    // This is the control run: success here puts the failure above down to the root, not to the
    // database file or the probe.
    EXPECT_EQ(ok.exitCode, 0) << ok.output.toStdString();
}

} // namespace
