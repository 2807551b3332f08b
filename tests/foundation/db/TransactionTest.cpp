/*
 * Checks how database transactions isolate, conflict, end and change owner, using a table T that
 * is seeded with the IDs 1 to 5 and committed before each test. The tests keep several
 * transactions open side by side on the one inherited connection, and compare what each of them
 * sees through count(). A transaction that goes out of scope without a commit is rolled back, and
 * the tests use this both for cleaning up and as behaviour to check.
 */
#include "DbFixture.h"

using namespace dbtest;

namespace {

class TransactionTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)"));
        db::Transaction tr(database);
        db::Statement insert(tr, QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
        // The statement is reused: each pass binds a new ID and executes it again.
        for (int id = 1; id <= 5; ++id) {
            insert.bind(QStringLiteral("ID"), id);
            insert.execute();
        }
        tr.commit();
    }

    // Counts in a fresh transaction, so it sees what others have committed and not what is still
    // pending. Passing a transaction instead picks the overload below, which counts from inside
    // it.
    int count(const db::TransactionOptions &options = db::TransactionOptions::readCommitted())
    {
        db::Transaction tr(database, options);
        return count(tr);
    }
    static int count(db::Transaction &tr)
    {
        db::Statement q(tr, QStringLiteral("SELECT COUNT(*) FROM T"));
        q.execute();
        EXPECT_TRUE(q.next());
        return q.toInt(0);
    }
    void insert(db::Transaction &tr, int id)
    {
        db::Statement s(tr, QStringLiteral("INSERT INTO T (ID) VALUES (?)"));
        s.bind(0, id);
        s.execute();
    }
};

TEST_F(TransactionTest, CursorStaysOpenWhileAnotherTransactionCommits)
{
    db::Transaction search(database, db::TransactionOptions::readOnlyCommitted());
    db::Statement cursor(search, QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    cursor.execute();
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(cursor.toInt(0), 1);

    for (int id = 10; id <= 12; ++id) { // saves commit while the search is open
        db::Transaction save(database);
        insert(save, id);
        save.commit();
    }
    {
        // Left uncommitted on purpose: row 20 must reach neither the open cursor nor the final
        // count.
        db::Transaction failed(database);
        insert(failed, 20);
    } // rolled back on scope exit

    QList<int> rest;
    while (cursor.next())
        rest << cursor.toInt(0);
    // Just the four seeded rows after ID 1 are compared. Whether the open cursor also returns 10
    // to 12 is left open.
    EXPECT_EQ(rest.mid(0, 4), (QList<int>{2, 3, 4, 5}));
    EXPECT_FALSE(rest.contains(20));
    EXPECT_EQ(count(search), 8); // read committed sees the saves
    search.commit();
    EXPECT_EQ(count(), 8);
}

TEST_F(TransactionTest, IsolationAndReadOnlyAsAsked)
{
    db::Transaction snapshot(database, db::TransactionOptions::concurrencyWait());
    db::Transaction committed(database, db::TransactionOptions::readCommitted());
    // The first counts are taken around the writer's commit: the snapshot stays at 5, while the
    // read committed transaction moves on to 6.
    EXPECT_EQ(count(snapshot), 5);
    db::Transaction writer(database);
    insert(writer, 6);
    writer.commit();
    EXPECT_EQ(count(snapshot), 5);
    EXPECT_EQ(count(committed), 6);

    db::Transaction readOnly(database, db::TransactionOptions::readOnlyCommitted());
    EXPECT_THROW(insert(readOnly, 7), db::Error);
}

TEST_F(TransactionTest, NoWaitConflictFailsAtOnce)
{
    db::Transaction first(database);
    db::Statement del(first, QStringLiteral("DELETE FROM T WHERE ID = 1"));
    del.execute();
    // The first transaction still holds its uncommitted delete of row 1, so updating that row has
    // to fail here instead of waiting.
    db::Transaction second(database); // read committed, no wait
    db::Statement upd(second, QStringLiteral("UPDATE T SET ID = 100 WHERE ID = 1"));
    try {
        upd.execute();
        FAIL() << "no conflict";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.gdsCode(), 335544336); // isc_deadlock
        EXPECT_EQ(e.sqlCode(), -913);
        EXPECT_TRUE(e.message().contains(QStringLiteral("update conflicts with concurrent update"))) << e.what();
    }
}

TEST_F(TransactionTest, CommitRetainingKeepsCursorsAndCommitClosesThem)
{
    db::Transaction tr(database);
    db::Statement cursor(tr, QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    cursor.execute();
    ASSERT_TRUE(cursor.next());
    insert(tr, 50);
    tr.commitRetaining();
    EXPECT_TRUE(tr.isActive());
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(cursor.toInt(0), 2);
    // This count runs in a transaction of its own, so 5 + 1 = 6 shows that the retained commit
    // really published row 50.
    EXPECT_EQ(count(), 6);

    tr.commit();
    EXPECT_FALSE(tr.isActive());
    // After the full commit the statement can neither fetch nor run again, and the ended
    // transaction refuses a second commit or rollback.
    EXPECT_THROW(cursor.next(), db::Error);
    EXPECT_THROW(cursor.execute(), db::Error);
    EXPECT_THROW(tr.commit(), db::Error);
    EXPECT_THROW(tr.rollback(), db::Error);
}

TEST_F(TransactionTest, RollbackAndMoveKeepOneOwner)
{
    db::Transaction tr(database);
    insert(tr, 60);
    db::Transaction moved(std::move(tr));
    EXPECT_FALSE(tr.isActive());
    EXPECT_TRUE(moved.isActive());
    moved.rollback();
    EXPECT_EQ(count(), 5);

    db::Transaction a(database);
    insert(a, 61);
    // Row 61 belongs to the transaction being replaced. The commit that follows acts on the new,
    // empty one, so the count stays 5.
    a = db::Transaction(database); // the old one is rolled back
    a.commit();
    EXPECT_EQ(count(), 5);
}

} // namespace
