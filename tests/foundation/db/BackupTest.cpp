/*
 * Takes a database through backup and restore on disk, then attaches to the restored copy and
 * compares text, money and character set with what was stored. The failing cases expect a
 * db::Error for a missing source and for a backup that cannot be read.
 */
#include "DbFixture.h"

#include <QFileInfo>

using namespace dbtest;

namespace {

class BackupTest : public DbTest {};

TEST_F(BackupTest, BackupAndRestoreRoundTrip)
{
    exec(QStringLiteral("CREATE TABLE T (ID INTEGER, NOME VARCHAR(20), VALOR DECIMAL(10,2))"));
    {
        db::Transaction tr(database);
        db::Statement insert(tr, QStringLiteral("INSERT INTO T VALUES (1, :N, :V)"));
        // The accented letters would come back altered if a character set conversion went wrong on
        // the way.
        insert.bind(QStringLiteral("N"), QStringLiteral("DIGITAR CONDIÇÃO"));
        insert.bind(QStringLiteral("V"), QVariant::fromValue(core::Money::fromCents(123456789)));
        insert.execute();
        tr.commit();
    }
    const QString bkp = dir.file(QStringLiteral("test.fbk"));
    db::backup(path, bkp, User, Password); // while attached, as the main program does
    ASSERT_GT(QFileInfo(bkp).size(), 0);

    const QString restored = dir.file(QStringLiteral("restored.fdb"));
    // The last argument permits replacing an existing file. This first restore needs no permission
    // because the target does not exist yet.
    db::restore(bkp, restored, User, Password, false);
    EXPECT_THROW(db::restore(bkp, restored, User, Password, false), db::Error); // exists
    db::restore(bkp, restored, User, Password, true);                          // replaced

    db::Database copy = db::Database::attach(restored, User, Password);
    db::Transaction tr(copy);
    db::Statement q(tr, QStringLiteral("SELECT NOME, VALOR, (SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE) FROM T"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toString(0), QStringLiteral("DIGITAR CONDIÇÃO"));
    EXPECT_EQ(q.toMoney(1), core::Money::fromCents(123456789));
    EXPECT_EQ(q.toString(2), QStringLiteral("WIN1252"));
    EXPECT_FALSE(q.next());
}

TEST_F(BackupTest, FailuresAreErrors)
{
    const QString bkp = dir.file(QStringLiteral("x.fbk"));
    EXPECT_THROW(db::backup(dir.file(QStringLiteral("none.fdb")), bkp, User, Password), db::Error);
    // The file exists but holds no backup format, so the error has to come from the engine reading
    // it.
    testsupport::writeFile(bkp, QByteArray(4096, 'z'));
    try {
        db::restore(bkp, dir.file(QStringLiteral("r.fdb")), User, Password);
        FAIL() << "restored a broken backup";
    } catch (const db::Error &e) {
        EXPECT_NE(e.gdsCode(), 0);
        EXPECT_FALSE(e.message().isEmpty());
    }
    // A failed restore must not leave a partial database behind.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("r.fdb"))));
}

} // namespace
