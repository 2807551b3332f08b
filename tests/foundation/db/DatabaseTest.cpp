/*
 * Exercises the database wrapper against a real Firebird engine: creating, attaching and
 * detaching, running statements directly, and turning engine failures into db::Error. Settings are
 * confirmed by querying the engine's own RDB$ and MON$ tables, not by trusting the wrapper. Copies
 * of a Database share one attachment, and that attachment cannot be closed while a transaction is
 * active, so the order of release matters. The last two tests need no database and cover the
 * engine's root variable and the recognition of remote paths.
 */
#include "DbFixture.h"

#include <QFile>

#include <functional>
#include <memory>

using namespace dbtest;

namespace {

class DatabaseTest : public DbTest {};

TEST_F(DatabaseTest, CreatesDialect3WithWin1252AndAttachesAgain)
{
    ASSERT_TRUE(database.isAttached());
    EXPECT_EQ(database.path(), path);
    database.detach();
    EXPECT_FALSE(database.isAttached());

    db::Database again = db::Database::attach(path, User, Password);
    db::Transaction tr(again);
    db::Statement q(tr, QStringLiteral(
        "SELECT TRIM(RDB$CHARACTER_SET_NAME), MON$SQL_DIALECT FROM RDB$DATABASE, MON$DATABASE"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toString(0), QStringLiteral("WIN1252"));
    EXPECT_EQ(q.toInt(1), 3);
    // The database stores text as WIN1252 while this connection talks UTF8; the engine converts
    // between the two, so they are checked separately.
    db::Statement cs(tr, QStringLiteral(
        "SELECT TRIM(C.RDB$CHARACTER_SET_NAME) FROM MON$ATTACHMENTS A JOIN RDB$CHARACTER_SETS C "
        "ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    cs.execute();
    ASSERT_TRUE(cs.next());
    EXPECT_EQ(cs.toString(0), QStringLiteral("UTF8"));
}

TEST_F(DatabaseTest, AttachesWithOrWithoutGarbageCollection)
{
    database.detach();
    using Gc = db::Database::GarbageCollection;
    // MON$GARBAGE_COLLECTION is a property of the attachment, so each mode needs a new one and the
    // query picks out its own row.
    for (const auto &[gc, expected] : {std::pair{Gc::Cooperative, 1}, std::pair{Gc::Off, 0}}) {
        db::Database d = db::Database::attach(path, User, Password, gc);
        db::Transaction tr(d);
        db::Statement q(tr, QStringLiteral("SELECT MON$GARBAGE_COLLECTION FROM MON$ATTACHMENTS "
                                           "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        q.execute();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.toInt(0), expected);
    }
}

TEST_F(DatabaseTest, CreatesWithTheAskedPageSize)
{
    const QString other = path + QStringLiteral(".16k");
    for (const int size : {0, 16384}) {
        // Creating over an existing file is an error, so the file of the previous round has to go
        // first. By then that round's handles have been destroyed at the end of the loop body.
        QFile::remove(other);
        db::Database d = db::Database::create(other, User, Password, size);
        db::Transaction tr(d);
        db::Statement q(tr, QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE"));
        q.execute();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.toInt(0), size ? size : 8192) << size; // 8192: the engine's default
    }
    QFile::remove(other);
}

TEST_F(DatabaseTest, OpenFailuresAreErrorsWithEngineCodes)
{
    // A missing file, a file that is no database, creating over an existing file.
    const QString notDb = testsupport::writeFile(dir.file(QStringLiteral("junk.fdb")), QByteArray(8192, 'x'));
    // The calls are wrapped in lambdas so that each runs inside the try block of the loop and not
    // while the table is being built.
    const struct {
        const char *what;
        std::function<void()> open;
    } cases[] = {
        {"missing", [&] { db::Database::attach(dir.file(QStringLiteral("none.fdb")), User, Password); }},
        {"not a database", [&] { db::Database::attach(notDb, User, Password); }},
        {"exists", [&] { db::Database::create(path, User, Password); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.open();
            ADD_FAILURE() << "no error";
        } catch (const db::Error &e) {
            EXPECT_NE(e.gdsCode(), 0);
            EXPECT_NE(e.sqlCode(), 0);
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    EXPECT_THROW(db::Database::attach(QString(), User, Password), db::Error);
}

TEST_F(DatabaseTest, SyntaxErrorCarriesCodeAndMessage)
{
    db::Transaction tr(database);
    try {
        // The statement is prepared in its constructor, so a temporary is enough to raise the
        // error; execute() is not needed.
        db::Statement(tr, QStringLiteral("SELEC 1 FROM RDB$DATABASE"));
        FAIL() << "prepared";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.sqlCode(), -104);
        EXPECT_EQ(e.gdsCode(), 335544569); // isc_dsql_error
        EXPECT_TRUE(e.message().contains(QStringLiteral("Token unknown"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("SELEC"))) << e.what();
    }
    // The same through executeImmediate, and a constraint violation's text.
    EXPECT_THROW(database.executeImmediate(QStringLiteral("CREATE TABLEX T (A INT)"), tr), db::Error);
    database.executeImmediate(QStringLiteral("CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY)"), tr);
    // Makes the new table usable for the INSERT while the same transaction object carries on.
    tr.commitRetaining();
    database.executeImmediate(QStringLiteral("INSERT INTO T VALUES (1)"), tr);
    try {
        // The key 1 was inserted just above in this same transaction, and the duplicate is refused
        // at once, without waiting for a commit.
        database.executeImmediate(QStringLiteral("INSERT INTO T VALUES (1)"), tr);
        FAIL() << "duplicate accepted";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.gdsCode(), 335544665); // isc_unique_key_violation
        EXPECT_TRUE(e.message().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY"))) << e.what();
    }
}

TEST_F(DatabaseTest, ExecuteImmediateSendsProcedureBodiesUntouched)
{
    exec(QStringLiteral("CREATE TABLE T (ID INTEGER, NOME VARCHAR(20))"));
    // :variables, ';' inside the body, a ':' in a literal and a comment
    exec(QStringLiteral(
        "CREATE PROCEDURE DOBRO (P_VALOR INTEGER) RETURNS (O_VALOR INTEGER, O_TEXTO VARCHAR(20)) AS\n"
        "DECLARE VARIABLE V INTEGER;\n"
        "BEGIN\n"
        "  V = :P_VALOR * 2; /* :P_VALOR; */\n"
        "  O_VALOR = :V;\n"
        "  O_TEXTO = 'a:b;' || :V;\n"
        "  SUSPEND;\n"
        "END"));
    db::Transaction tr(database);
    db::Statement q(tr, QStringLiteral("SELECT O_VALOR, O_TEXTO FROM DOBRO(:P)"));
    q.bind(QStringLiteral("P"), 21);
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toInt(0), 42);
    EXPECT_EQ(q.toString(1), QStringLiteral("a:b;42"));
    EXPECT_FALSE(q.next());

    // Positional parameters are counted from 0. The procedure's output is read like a single row,
    // here 5 * 2 = 10, and the next call to next() reports the end.
    db::Statement ep(tr, QStringLiteral("EXECUTE PROCEDURE DOBRO(?)"));
    ep.bind(0, 5);
    ep.execute();
    ASSERT_TRUE(ep.next());
    EXPECT_EQ(ep.toInt(QStringLiteral("O_VALOR")), 10);
    EXPECT_FALSE(ep.next());
}

TEST_F(DatabaseTest, DetachRefusedWhileATransactionIsActive)
{
    // Held by pointers so that the test can end the transaction first and keep the statement
    // beyond the detach.
    auto tr = std::make_unique<db::Transaction>(database);
    auto q = std::make_unique<db::Statement>(*tr, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    q->execute();
    EXPECT_THROW(database.detach(), db::Error);
    EXPECT_TRUE(database.isAttached());
    tr.reset(); // rolls back and closes the cursor
    const db::Database copy = database;
    database.detach();
    EXPECT_FALSE(copy.isAttached()); // copies share the attachment
    // A handle whose attachment is gone gives an error for new transactions, and so does the old
    // statement when executed.
    EXPECT_THROW(db::Transaction{copy}, db::Error);
    EXPECT_THROW(q->execute(), db::Error);
    q.reset(); // a statement may outlive its attachment
}

TEST(EmbeddedRoot, SetsTheRootOnlyWhenUnset)
{
    // The environment belongs to the whole process, so the value is saved here and put back at the
    // end for the tests that follow.
    const QByteArray before = qgetenv("FIREBIRD");
    ASSERT_FALSE(before.isEmpty()); // the test main sets it
    // A root already set wins: the argument is ignored and the existing value is returned.
    EXPECT_EQ(db::configureEmbeddedRoot(QStringLiteral("/elsewhere")), QString::fromLocal8Bit(before));
    EXPECT_EQ(qgetenv("FIREBIRD"), before);

    qunsetenv("FIREBIRD"); // no engine call in between
    EXPECT_EQ(db::configureEmbeddedRoot(QStringLiteral("/opt/app/firebird")), QStringLiteral("/opt/app/firebird"));
    EXPECT_EQ(qgetenv("FIREBIRD"), QByteArray("/opt/app/firebird"));
    qputenv("FIREBIRD", before);
}

// A server's database goes to the engine as written; a file path (also a
// Windows one) does not.
TEST(RemotePath, TellsAServersDatabaseFromAFile)
{
    const struct { const char *path; bool remote; } cases[] = {
        {"localhost:/srv/db/QUILLOTRA.FDB", true},
        {"servidor/3051:/srv/db/QUILLOTRA.FDB", true},
        {"servidor:C:\\DB\\QUILLOTRA.FDB", true},
        {"[::1]/3051:/srv/q.fdb", true},
        {"inet://servidor/srv/q.fdb", true},
        {"/srv/db/QUILLOTRA.FDB", false},
        {"C:\\ZENTARO\\DB\\QUILLOTRA.FDB", false},
        {"c:/zentaro/db/q.fdb", false},
        {"DB/QUILLOTRA.FDB", false},
        {"/srv/a:b/q.fdb", false},
        {"./a:b.fdb", false},
        {"servidor/:/q.fdb", false},
        {"a/b/c:/q.fdb", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db::isRemotePath(QString::fromLatin1(c.path)), c.remote) << c.path;
}

} // namespace
