/*
 * Tests db::Statement against a real database: binding values, executing, fetching rows and
 * reading columns through typed getters. Most tests create a table T, write through one statement
 * and read back through another in the same transaction, so no commit is needed in between. The
 * getters are strict about type, and much of the file fixes which conversions are allowed, which
 * round and which throw. A statement must be executed and next() must return true before a column
 * is read.
 */
#include "DbFixture.h"

#include <QPoint>

#include <cmath>
#include <limits>
#include <memory>

using namespace dbtest;
using core::Money;

namespace {

// Adds a helper for the tests that send one value at a time through a column of a chosen type.
class StatementTest : public DbTest
{
protected:
    // Inserts one value into a fresh table with one column of `type`, returns
    // a statement positioned on "SELECT C, <extra> FROM T".
    std::unique_ptr<db::Statement> roundTrip(db::Transaction &tr, const QString &type, const QVariant &value,
                                             const QString &extra = QStringLiteral("1"))
    {
        // RECREATE drops the table of the previous case, so one loop can try many column types
        // under the same name.
        database.executeImmediate(QStringLiteral("RECREATE TABLE T (C %1)").arg(type), tr);
        // The new table becomes usable once its DDL is committed. The retaining form does that and
        // leaves tr open for the statements below.
        tr.commitRetaining();
        db::Statement insert(tr, QStringLiteral("INSERT INTO T (C) VALUES (:C)"));
        insert.bind(QStringLiteral("C"), value);
        insert.execute();
        // The ASSERT macros work only in functions returning void, so this helper has to use
        // EXPECT and carry on after a failure.
        EXPECT_EQ(insert.rowsAffected(), 1);
        auto q = std::make_unique<db::Statement>(tr, QStringLiteral("SELECT C, %1 FROM T").arg(extra));
        q->execute();
        EXPECT_TRUE(q->next());
        // The first row is already fetched, so callers read columns at once; another next() would
        // move past it. The statement works in the caller's transaction, which has to outlive it.
        return q;
    }
};

TEST_F(StatementTest, MoneyIsStoredExactlyInEveryDecimalShape)
{
    // Raw 12350 is 1.235, halfway between 1.23 and 1.24, and goes to the even 1.24; 12450 is 1.245
    // and also ends at 1.24, while 12451 is past the half and gives 1.25. DECIMAL(9,3) turns
    // -123.4567 into -123.457, which reads back as -1234570. In an INTEGER column raw 70000 is
    // stored as plain 7.
    const struct {
        const char *type;
        qint64 raw;          // Money units of 1/10000
        const char *stored;  // the engine's own text of the stored value
        qint64 readRaw;      // what comes back
    } cases[] = {
        {"DECIMAL(10,2)", 700, "0.07", 700},
        {"DECIMAL(10,2)", 12345678900, "1234567.89", 12345678900},
        {"DECIMAL(10,2)", -12345678900, "-1234567.89", -12345678900},
        {"DECIMAL(11,2)", 99999999999900, "9999999999.99", 99999999999900},
        {"DECIMAL(10,2)", -100, "-0.01", -100},
        {"DECIMAL(10,2)", 0, "0.00", 0},
        // more decimals than the column keeps: half to even
        {"DECIMAL(10,2)", 12350, "1.24", 12400},
        {"DECIMAL(10,2)", 12450, "1.24", 12400},
        {"DECIMAL(10,2)", -12450, "-1.24", -12400},
        {"DECIMAL(10,2)", 12451, "1.25", 12500},
        {"NUMERIC(10,4)", 123456789, "12345.6789", 123456789},
        {"NUMERIC(10,4)", -1, "-0.0001", -1},
        {"NUMERIC(18,4)", 922337203685477580, "92233720368547.7580", 922337203685477580},
        {"NUMERIC(18,4)", -700, "-0.0700", -700},
        {"NUMERIC(4,2)", 995000, "99.50", 995000},    // SMALLINT storage
        {"DECIMAL(9,3)", -1234567, "-123.457", -1234570}, // INTEGER storage
        {"INTEGER", 70000, "7", 70000},
        {"BIGINT", -1234560000, "-123456", -1234560000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.type)).arg(c.raw).toStdString());
        db::Transaction tr(database);
        auto q = roundTrip(tr, QLatin1String(c.type), QVariant::fromValue(Money::fromRaw(c.raw)),
                           QStringLiteral("CAST(C AS VARCHAR(30))"));
        // The engine's own text is checked apart from toMoney(), because a wrong scale used in
        // both writing and reading would cancel out and go unnoticed.
        EXPECT_EQ(q->toString(1), QLatin1String(c.stored));
        EXPECT_EQ(q->toMoney(0).raw(), c.readRaw);
        EXPECT_EQ(q->toMoney(QStringLiteral("C")).raw(), c.readRaw);
        tr.commit();
    }
}

TEST_F(StatementTest, ValuesComeBackAsTheirNaturalTypes)
{
    const QDateTime stamp(QDate(2024, 2, 29), QTime(13, 45, 12, 345));
    // INTEGER comes back as int and BIGINT as qlonglong, though both report ColumnType::Integer.
    // The BIGINT value is one beyond 2^53 in size, so a detour through double would change it. An
    // integer 7 bound to DECIMAL(10,2) means 7.00, that is 700 cents, and a plain date bound to a
    // TIMESTAMP gets midnight.
    const struct {
        const char *type;
        QVariant value;
        QVariant expected;
        db::ColumnType columnType;
    } cases[] = {
        {"INTEGER", 2147483647, 2147483647, db::ColumnType::Integer},
        {"SMALLINT", -5, -5, db::ColumnType::Integer},
        {"BIGINT", qlonglong(-9007199254740993LL), qlonglong(-9007199254740993LL), db::ColumnType::Integer},
        {"DECIMAL(10,2)", QVariant::fromValue(Money::fromCents(-1999)), QVariant::fromValue(Money::fromCents(-1999)), db::ColumnType::Decimal},
        {"DECIMAL(10,2)", 7, QVariant::fromValue(Money::fromCents(700)), db::ColumnType::Decimal},
        {"DOUBLE PRECISION", 0.1, 0.1, db::ColumnType::Float},
        {"DATE", QDate(2024, 2, 29), QDate(2024, 2, 29), db::ColumnType::Date},
        {"DATE", QDate(1900, 1, 1), QDate(1900, 1, 1), db::ColumnType::Date},
        {"TIMESTAMP", stamp, stamp, db::ColumnType::Timestamp},
        {"TIMESTAMP", QDate(2001, 12, 31), QDateTime(QDate(2001, 12, 31), QTime(0, 0)), db::ColumnType::Timestamp},
        {"TIME", QTime(23, 59, 59, 999), QTime(23, 59, 59, 999), db::ColumnType::Time},
        {"VARCHAR(30)", QStringLiteral("DIGITAR CONDIÇÃO"), QStringLiteral("DIGITAR CONDIÇÃO"), db::ColumnType::Text},
        {"VARCHAR(30)", QString(""), QString(""), db::ColumnType::Text},
        {"BLOB SUB_TYPE TEXT", QStringLiteral("ação\r\nlinha 2"), QStringLiteral("ação\r\nlinha 2"), db::ColumnType::TextBlob},
        {"BLOB", QByteArray("\x00\x01\xff\x80", 4), QByteArray("\x00\x01\xff\x80", 4), db::ColumnType::Blob},
        {"BOOLEAN", true, true, db::ColumnType::Boolean},
        {"VARCHAR(10)", 12, QStringLiteral("12"), db::ColumnType::Text},
        {"INTEGER", QStringLiteral("12"), 12, db::ColumnType::Integer},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.type), c.value.toString()).toStdString());
        db::Transaction tr(database);
        auto q = roundTrip(tr, QLatin1String(c.type), c.value);
        EXPECT_EQ(q->column(0).type, c.columnType);
        EXPECT_FALSE(q->isNull(0));
        // QVariant can call an int and a qlonglong of the same number equal, so the type is
        // compared on its own.
        EXPECT_EQ(q->value(0).metaType(), c.expected.metaType());
        EXPECT_EQ(q->value(0), c.expected);
        tr.commit();
    }
}

TEST_F(StatementTest, NullsInEveryDirection)
{
    // Covers four sources of NULL: an empty variant, a typed variant without a value, an invalid
    // date or time stamp, and a parameter that was never bound.
    exec(QStringLiteral("CREATE TABLE T (I INTEGER, M DECIMAL(10,2), D DATE, TS TIMESTAMP, S VARCHAR(5), "
                        "C CHAR(3), B BLOB SUB_TYPE TEXT, F DOUBLE PRECISION)"));
    db::Transaction tr(database);
    db::Statement insert(tr, QStringLiteral("INSERT INTO T VALUES (:I, :M, :D, :TS, :S, :C, :B, :F)"));
    insert.bind(QStringLiteral("I"), QVariant());
    insert.bind(QStringLiteral("M"), QVariant(QMetaType::fromType<Money>()));
    insert.bind(QStringLiteral("D"), QDate());        // an invalid date is NULL
    insert.bind(QStringLiteral("TS"), QDateTime());
    // S, C, B and F are never bound
    insert.execute();
    db::Statement q(tr, QStringLiteral("SELECT I, M, D, TS, S, C, B, F, "
                                       "(SELECT COUNT(*) FROM T WHERE S IS NULL AND :P IS NULL) FROM T"));
    // Here the parameter is compared with no column, so the statement must be able to send a NULL
    // that has no column type to follow.
    q.bind(QStringLiteral("P"), QVariant());
    q.execute();
    ASSERT_TRUE(q.next());
    // Columns 0 to 7 are the table's own; column 8 is the count and is not null.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(q.isNull(i));
        EXPECT_FALSE(q.value(i).isValid());
    }
    // On NULL the typed getters return an empty or zero value instead of throwing. Code that must
    // tell 0 from NULL has to ask isNull() first.
    EXPECT_EQ(q.toInt(0), 0);
    EXPECT_EQ(q.toMoney(1), Money());
    EXPECT_FALSE(q.toDate(2).isValid());
    EXPECT_FALSE(q.toDateTime(3).isValid());
    EXPECT_TRUE(q.toString(4).isEmpty());
    EXPECT_TRUE(q.toString(6).isEmpty());
    EXPECT_EQ(q.toDouble(7), 0.0);
    // The one row has S NULL and :P is NULL too, so both conditions hold and the count is 1.
    EXPECT_EQ(q.toInt(8), 1);
}

TEST_F(StatementTest, Win1252TextCountsCharacters)
{
    exec(QStringLiteral("CREATE TABLE T (V VARCHAR(16), C CHAR(6), V4 VARCHAR(4))"));
    db::Transaction tr(database);
    db::Statement insert(tr, QStringLiteral("INSERT INTO T (V, C, V4) VALUES (:V, :C, :V4)"));
    insert.bind(QStringLiteral("V"), QStringLiteral("DIGITAR CONDIÇÃO")); // 16 characters, 19 UTF-8 bytes
    insert.bind(QStringLiteral("C"), QStringLiteral("ação"));
    insert.bind(QStringLiteral("V4"), QStringLiteral("ação"));
    insert.execute();

    // CHAR_LENGTH counts characters and OCTET_LENGTH bytes. The cast fixes the character set for
    // the byte count of C and keeps its padding, so the result is 6 and not 4.
    db::Statement q(tr, QStringLiteral("SELECT V, C, V4, CHAR_LENGTH(V), OCTET_LENGTH(V), CHAR_LENGTH(C), "
                                       "OCTET_LENGTH(CAST(C AS VARCHAR(6) CHARACTER SET WIN1252)) FROM T"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toString(0), QStringLiteral("DIGITAR CONDIÇÃO"));
    EXPECT_EQ(q.toString(1), QStringLiteral("ação  ")); // CHAR(6) padded to six characters
    EXPECT_EQ(q.toTrimmedString(1), QStringLiteral("ação"));
    EXPECT_EQ(q.toString(2), QStringLiteral("ação"));
    EXPECT_EQ(q.toInt(3), 16);
    EXPECT_EQ(q.toInt(4), 16); // one byte per character in the file: WIN1252
    EXPECT_EQ(q.toInt(5), 6);
    EXPECT_EQ(q.toInt(6), 6);

    // Lengths are reported in characters as declared, 6 and 16, whatever number of bytes the text
    // takes on its way to the client.
    const db::ColumnInfo c = q.column(1);
    EXPECT_EQ(c.name, QStringLiteral("C"));
    EXPECT_EQ(c.relation, QStringLiteral("T"));
    EXPECT_EQ(c.type, db::ColumnType::Text);
    EXPECT_TRUE(c.fixed);
    EXPECT_EQ(c.length, 6);
    EXPECT_EQ(q.column(0).length, 16);

    // Five characters do not fit VARCHAR(4); a search with an accent finds the row.
    insert.bind(QStringLiteral("V4"), QStringLiteral("açãoX"));
    // V and C are still bound from the first insert, so only V4 is at fault. The transaction stays
    // usable after the error.
    EXPECT_THROW(insert.execute(), db::Error);
    db::Statement find(tr, QStringLiteral("SELECT COUNT(*) FROM T WHERE C = :C AND V LIKE :L"));
    // The column holds "ação" plus two blanks. SQL comparison ignores trailing blanks, so the
    // unpadded text matches.
    find.bind(QStringLiteral("C"), QStringLiteral("ação"));
    find.bind(QStringLiteral("L"), QStringLiteral("%CONDIÇÃO"));
    find.execute();
    ASSERT_TRUE(find.next());
    // A row left behind by the failed insert would match as well and make this 2.
    EXPECT_EQ(find.toInt(0), 1);
}

TEST_F(StatementTest, LongTextBlobRoundTrip)
{
    QString text;
    // Each piece has 12 fixed characters plus the digits of i: 240,000 + 88,890 = 328,890
    // characters. That is far more than the 64 KB one blob segment can hold, so writing and
    // reading both need several pieces.
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("linha %1 ação;").arg(i);
    db::Transaction tr(database);
    auto q = roundTrip(tr, QStringLiteral("BLOB SUB_TYPE TEXT"), text, QStringLiteral("CHAR_LENGTH(C)"));
    EXPECT_EQ(q->toString(0), text);
    // Every letter used here is one UTF-16 unit, so the engine's character count and
    // QString::size() must agree.
    EXPECT_EQ(q->toInt64(1), text.size());
}

TEST_F(StatementTest, OneNameBindsEveryOccurrenceAndBindingsStay)
{
    exec(QStringLiteral("CREATE TABLE T (A INTEGER, B INTEGER)"));
    db::Transaction tr(database);
    db::Statement insert(tr, QStringLiteral("INSERT INTO T (A, B) VALUES (:V, :V * 10)"));
    // parameterCount() counts markers and parameterNames() counts distinct names: :V occurs twice
    // but is listed once.
    EXPECT_EQ(insert.parameterCount(), 2);
    EXPECT_EQ(insert.parameterNames(), QStringList{QStringLiteral("V")});
    for (int v = 1; v <= 3; ++v) {
        // Names are matched without regard to case. One bind fills both markers, which gives the
        // rows (1,10), (2,20) and (3,30).
        insert.bind(QStringLiteral("v"), v);
        insert.execute();
    }
    db::Statement update(tr, QStringLiteral("UPDATE T SET B = B + 1 WHERE A >= :MIN OR :TODOS = 1"));
    update.bind(QStringLiteral("MIN"), 2);
    update.bind(QStringLiteral("TODOS"), 0);
    update.execute();
    EXPECT_EQ(update.rowsAffected(), 2);
    update.bind(QStringLiteral("TODOS"), 1); // MIN stays bound
    update.execute();
    EXPECT_EQ(update.rowsAffected(), 3);

    db::Statement q(tr, QStringLiteral("SELECT SUM(A), SUM(B) FROM T"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toInt64(0), 6);
    // The first update added 2 and the second 3 to the original 60, giving 65.
    EXPECT_EQ(q.toInt64(1), 60 + 2 + 3);
    EXPECT_FALSE(q.next());

    EXPECT_THROW(update.bind(QStringLiteral("NOPE"), 1), db::Error);
    // Positions start at 0, so with two markers index 2 is already out of range.
    EXPECT_THROW(update.bind(2, 1), db::Error);
}

TEST_F(StatementTest, InsertReturningGivesOneRow)
{
    exec(QStringLiteral("CREATE TABLE T (ID INTEGER GENERATED BY DEFAULT AS IDENTITY, N VARCHAR(5))"));
    db::Transaction tr(database);
    db::Statement insert(tr, QStringLiteral("INSERT INTO T (N) VALUES (:N) RETURNING ID"));
    for (int expected = 1; expected <= 2; ++expected) {
        insert.bind(QStringLiteral("N"), QStringLiteral("x"));
        // The returned row is fetched with next(), as in a query. Reaching its end does not use up
        // the statement: the second round binds and executes it again.
        insert.execute();
        ASSERT_TRUE(insert.next());
        EXPECT_EQ(insert.toInt(QStringLiteral("ID")), expected);
        EXPECT_FALSE(insert.next());
    }
}

TEST_F(StatementTest, MisuseIsReportedAsErrors)
{
    exec(QStringLiteral("CREATE TABLE T (I INTEGER, M DECIMAL(10,2), F DOUBLE PRECISION, S VARCHAR(5))"));
    exec(QStringLiteral("INSERT INTO T VALUES (1, 2.5, 0.5, 'x')"));
    db::Transaction tr(database);

    db::Statement insert(tr, QStringLiteral("INSERT INTO T (I, M, F) VALUES (:I, :M, :F)"));
    // bind() accepts the value without complaint; a wrong kind shows up in execute(), when it has
    // to fit the column.
    insert.bind(QStringLiteral("I"), QStringLiteral("abc")); // the engine refuses the conversion
    EXPECT_THROW(insert.execute(), db::Error);
    insert.bind(QStringLiteral("I"), 1);
    insert.bind(QStringLiteral("M"), 2.5); // a double never goes into a decimal column
    EXPECT_THROW(insert.execute(), db::Error);
    insert.bind(QStringLiteral("M"), QVariant::fromValue(Money::fromCents(250)));
    insert.bind(QStringLiteral("F"), 2.5); // but into a floating one
    insert.execute();
    // QPoint stands for a type with no SQL counterpart. It too is accepted by bind() and rejected
    // by execute().
    insert.bind(QStringLiteral("F"), QVariant::fromValue(QPoint(1, 2)));
    EXPECT_THROW(insert.execute(), db::Error);

    db::Statement q(tr, QStringLiteral("SELECT I, M, F, S FROM T"));
    EXPECT_THROW(q.toInt(0), db::Error); // no row yet
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_THROW(q.toInt(1), db::Error);      // a decimal is not an integer
    EXPECT_THROW(q.toMoney(2), db::Error);    // a double is not money
    EXPECT_THROW(q.toDate(0), db::Error);
    EXPECT_THROW(q.toString(0), db::Error);
    EXPECT_THROW(q.value(4), db::Error);
    EXPECT_THROW(q.toInt(QStringLiteral("NOPE")), db::Error);
    // Reading a decimal as double is a conversion that is allowed, unlike toInt() and toMoney()
    // above.
    EXPECT_EQ(q.toDouble(1), 2.5);
    EXPECT_EQ(q.columnIndex(QStringLiteral("s")), 3);

    // The constructor itself throws, so transaction control cannot be slipped in as SQL text and
    // has to go through db::Transaction.
    EXPECT_THROW(db::Statement(tr, QStringLiteral("COMMIT")), db::Error);
}

TEST_F(StatementTest, FloatingColumnsBecomeMoneyOnlyWithANamedRounding)
{
    using R = Money::Rounding;
    // The value 2.67505 is 26750.5 units: half-even keeps 26750, half-up gives 26751 and
    // truncation 26750. Half-up moves away from zero, so -0.00005, which is -0.5 units, becomes
    // -1, while the other two give 0. The sum of 0.1 and 0.2 comes out as exactly 3000, although
    // in binary it is slightly above 0.3.
    const struct {
        const char *expr; // a FLOAT or DOUBLE PRECISION expression
        qint64 halfEven, halfUp, truncate; // Money units read with each rounding
    } cases[] = {
        {"CAST(0.1 AS DOUBLE PRECISION) + CAST(0.2 AS DOUBLE PRECISION)", 3000, 3000, 3000},
        {"CAST(2.675 AS DOUBLE PRECISION)", 26750, 26750, 26750},
        {"CAST(2.675 AS FLOAT)", 26750, 26750, 26750},
        {"CAST(12345.67 AS FLOAT)", 123456700, 123456700, 123456700},
        {"CAST(2.67505 AS FLOAT)", 26750, 26751, 26750},
        {"CAST(1.00015 AS DOUBLE PRECISION)", 10002, 10002, 10001},
        {"CAST(-0.00005 AS DOUBLE PRECISION)", 0, -1, 0},
        {"CAST(-2.00005 AS DOUBLE PRECISION)", -20000, -20001, -20000},
        {"CAST(-2.00015 AS FLOAT)", -20002, -20002, -20001},
        {"CAST(1e-9 AS DOUBLE PRECISION)", 0, 0, 0},
        {"CAST(NULL AS FLOAT)", 0, 0, 0},
    };
    db::Transaction tr(database);
    for (const auto &c : cases) {
        // RDB$DATABASE has exactly one row, so the expression is evaluated once.
        db::Statement q(tr, QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(QLatin1String(c.expr)));
        q.execute();
        ASSERT_TRUE(q.next());
        // The column's type decides this, not its content: the NULL case throws here too, and
        // reads as 0 once a rounding is named.
        EXPECT_THROW(q.toMoney(0), db::Error) << c.expr; // no rounding named
        EXPECT_EQ(q.toMoney(0, R::HalfEven).raw(), c.halfEven) << c.expr;
        EXPECT_EQ(q.toMoney(0, R::HalfUp).raw(), c.halfUp) << c.expr;
        EXPECT_EQ(q.toMoney(0, R::Truncate).raw(), c.truncate) << c.expr;
    }

    // A FLOAT reads as its decimal: 2.675 stays 2.675 and rounds to cents as a decimal does.
    db::Statement q(tr, QStringLiteral("SELECT CAST(2.675 AS FLOAT), CAST(1.234565 AS NUMERIC(18,6)), "
                                       "CAST(1e30 AS DOUBLE PRECISION) FROM RDB$DATABASE"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toDouble(0), 2.675);
    EXPECT_EQ(q.value(0).toDouble(), 2.675);
    // As a decimal, 2.675 is 267.5 cents and goes to the even 268. The nearest binary float lies
    // just below 2.675, so rounding that value directly would give 267.
    EXPECT_EQ(q.toMoney(0, R::HalfEven).rounded(2, R::HalfEven), Money::fromCents(268));
    EXPECT_THROW(q.toMoney(1), db::Error); // six decimals do not fit without a rounding
    // 1.234565 is 12345.65 units, past the half, so it rounds to 12346.
    EXPECT_EQ(q.toMoney(1, R::HalfEven).raw(), 12346);
    EXPECT_EQ(q.toMoney(1, R::Truncate).raw(), 12345);
    EXPECT_THROW(q.toMoney(2, R::HalfEven), db::Error); // out of range
}

TEST_F(StatementTest, DecimalTextOfFloatingValues)
{
    // The text never uses an exponent, and a double is cut to 15 significant digits:
    // 123456789012345678 becomes 123456789012346 followed by three zeros. The same limit turns
    // 0.30000000000000004 into 0.3.
    const struct {
        double value;
        const char *text;
    } doubles[] = {
        {0.1 + 0.2, "0.3"}, {2.675, "2.675"}, {-0.00005, "-0.00005"}, {1200, "1200"},
        {1e-7, "0.0000001"}, {0, "0"}, {123456789012345678.0, "123456789012346000"},
    };
    for (const auto &c : doubles)
        EXPECT_EQ(db::decimalText(c.value), QLatin1String(c.text)) << c.text;
    // A float must be handled as a float. Widened to double first, 2.675f would show the digits of
    // its binary error.
    EXPECT_EQ(db::decimalText(2.675f), u"2.675");
    EXPECT_EQ(db::decimalText(0.1f), u"0.1");
    EXPECT_EQ(db::decimalText(-1234.5677f), u"-1234.5677");
    // Values with no decimal form give an empty text here and an empty optional from
    // moneyFromDecimal(), so callers have to test for both.
    EXPECT_TRUE(db::decimalText(std::numeric_limits<double>::infinity()).isEmpty());
    EXPECT_FALSE(db::moneyFromDecimal(std::nan(""), Money::Rounding::HalfEven).has_value());
}

// execute() keeps one input message while the values keep their shape; texts
// of other lengths, nulls and a value of another kind must still land right.
TEST_F(StatementTest, RepeatedExecutesWithChangingValues)
{
    exec(QStringLiteral("CREATE TABLE T (N INTEGER, I INTEGER, S VARCHAR(40), M DECIMAL(10,2))"));
    const QString longText = QString(40, u'x');
    const struct {
        QVariant i, s, m;
        const char *expected; // I|S|M as read back
    } rows[] = {
        {1, QStringLiteral("a"), QVariant::fromValue(Money::fromCents(150)), "1|a|1.50"},
        {QVariant(), longText, QVariant(), "-|" "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx" "|-"},
        {QStringLiteral("7"), QStringLiteral("çã"), QVariant::fromValue(Money::fromCents(-1)), "7|çã|-0.01"},
        {qlonglong(8), QVariant(), 3, "8|-|3.00"},
        {9, QStringLiteral("bb"), QVariant::fromValue(Money::fromCents(25)), "9|bb|0.25"},
    };
    db::Transaction tr(database);
    db::Statement insert(tr, QStringLiteral("INSERT INTO T (N, I, S, M) VALUES (:N, :I, :S, :M)"));
    int n = 0;
    for (const auto &r : rows) {
        // N numbers the rows 1 to 5, so the read below can ask for them in insertion order.
        insert.bind(QStringLiteral("n"), ++n);
        insert.bind(QStringLiteral("I"), r.i);
        insert.bind(QStringLiteral("S"), r.s);
        insert.bind(QStringLiteral("M"), r.m);
        insert.execute();
        EXPECT_EQ(insert.rowsAffected(), 1);
    }
    // The other parameters keep the values of the last row, so the 41st character is the only
    // reason to fail.
    insert.bind(QStringLiteral("S"), longText + u'y'); // one character too many
    EXPECT_THROW(insert.execute(), db::Error);

    db::Statement q(tr, QStringLiteral("SELECT I, S, M FROM T ORDER BY N"));
    q.execute();
    for (const auto &r : rows) {
        ASSERT_TRUE(q.next());
        // NULL is written as "-", which keeps it apart from 0 and from an empty text in the
        // compared line.
        const QString got = (q.isNull(0) ? QStringLiteral("-") : QString::number(q.toInt(0))) + u'|'
            + (q.isNull(1) ? QStringLiteral("-") : q.toString(1)) + u'|'
            + (q.isNull(2) ? QStringLiteral("-") : q.toMoney(2).toString(2, u'.', QChar()));
        EXPECT_EQ(got, QString::fromUtf8(r.expected));
    }
    // A sixth row would mean that the failed insert had left something behind.
    EXPECT_FALSE(q.next());
}

} // namespace
