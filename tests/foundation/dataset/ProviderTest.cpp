/*
 * Runs a provider, its resolver and a data set against a real Firebird database that is created
 * anew for each test. The path under test goes from SELECT to rows in memory, from edits to a
 * change log, and from applyUpdates back to SQL, with the result read through a separate
 * transaction. The cases cover parameters and column metadata, whose transaction is used, what
 * stays in the log after a refusal, pending changes carried in a packet, and which tables and
 * names may be written. A provider has to be set on a data set before it is opened from SQL or
 * applied through it.
 */
#include "foundation/dataset/Provider.h"
#include "foundation/db/Db.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace ds;
using core::Money;

namespace {

// Reads '.' as the decimal mark with no grouping character. The parse result is dereferenced
// unchecked, so pass well-formed literals.
Money money(const char *text)
{
    return *Money::parse(QString::fromLatin1(text), u'.', QChar());
}

// Member order matters: destruction runs backwards, so the data set goes before the provider it
// points to, and the database handle before the directory holding its file.
struct ProviderFixture : ::testing::Test
{
    testsupport::TempDir dir;
    db::Database database;
    Provider provider;
    DataSet ds;

    void SetUp() override
    {
        database = db::Database::create(dir.file(QStringLiteral("t.fdb")), QStringLiteral("SYSDBA"),
                                        QStringLiteral("masterkey"));
        // The tables are committed by this first run() before the second one inserts, because
        // Firebird does not let a transaction use a table it has just created.
        run({QStringLiteral("CREATE TABLE LAB (CODLAB INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30))"),
             QStringLiteral("CREATE TABLE PRODUTO (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40) NOT NULL,"
                            " CODLAB INTEGER, PRECO DECIMAL(10,2), CADASTRO DATE, ATUALIZADO TIMESTAMP,"
                            " PESO DOUBLE PRECISION, OBS BLOB SUB_TYPE TEXT, GRANDE BIGINT, HORA TIME)")});
        // Product 1 fills every column, product 2 has a price but no dates, and product 3 has a
        // null price. Labs are 1, 2 and 1, which the parameter cases below rely on.
        run({QStringLiteral("INSERT INTO LAB VALUES (1, 'Lab A')"),
             QStringLiteral("INSERT INTO LAB VALUES (2, 'Lab B')"),
             QStringLiteral("INSERT INTO PRODUTO VALUES (1, 'Dipirona', 1, 12.34, '2024-03-05',"
                            " '2024-03-05 10:11:12', 1.5, 'obs 1', 9000000000, '08:30:00')"),
             QStringLiteral("INSERT INTO PRODUTO (ID, NOME, CODLAB, PRECO) VALUES (2, 'Dorflex', 2, 0.10)"),
             QStringLiteral("INSERT INTO PRODUTO (ID, NOME, CODLAB) VALUES (3, 'Aspirina', 1)")});
        provider.setDatabase(database);
        // These four columns, in this order, are what appendProduct() fills. The remaining columns
        // of PRODUTO stay unread, so a test can check that an update leaves them alone.
        provider.setSql(QStringLiteral("SELECT ID, NOME, CODLAB, PRECO FROM PRODUTO ORDER BY ID"));
        provider.setTableName(QStringLiteral("PRODUTO"));
        provider.setKeyFields({QStringLiteral("ID")});
        ds.setProvider(&provider);
    }

    // Runs the statements in one transaction of its own. If one throws, the commit is skipped and
    // the transaction's destructor rolls the whole batch back.
    void run(const QStringList &sqls)
    {
        db::Transaction tr(database);
        for (const QString &sql : sqls)
            database.executeImmediate(sql, tr);
        tr.commit();
    }

    // "ID=NOME=PRECO" of every product, by ID, as committed.
    QStringList table()
    {
        // A transaction separate from the one a test hands to the provider, so work not yet
        // committed there does not show up here.
        db::Transaction tr(database);
        db::Statement q(tr, QStringLiteral("SELECT ID, NOME, PRECO FROM PRODUTO ORDER BY ID"));
        q.execute();
        QStringList rows;
        // Product 2 gives "2=Dorflex=0.10", with two decimals kept, and product 3 gives
        // "3=Aspirina=null", so a null price cannot be mistaken for zero.
        while (q.next())
            rows << QStringLiteral("%1=%2=%3").arg(q.toInt(0)).arg(q.toString(1),
                                                                   q.isNull(2) ? QStringLiteral("null")
                                                                               : q.toMoney(2).toString(2, u'.', QChar()));
        return rows;
    }

    // Walks the data set itself, so the cursor is left at the end and a caller must position it
    // again before editing.
    std::vector<int> ids()
    {
        std::vector<int> out;
        for (ds.first(); !ds.eof(); ds.next())
            out.push_back(ds.fieldByName("ID").asInteger());
        return out;
    }

    // Leaves one pending modification in the log and writes nothing to the database. A failed
    // ASSERT returns from this helper only; the calling test goes on.
    void editName(int id, const char *name)
    {
        ASSERT_TRUE(ds.locate(QStringLiteral("ID"), qint64(id)));
        ds.edit();
        ds.fieldByName("NOME").setString(QString::fromLatin1(name));
        ds.post();
    }

    // The values follow the SELECT order ID, NOME, CODLAB, PRECO, so this needs the default SQL
    // from SetUp. Lab 1 and price 1.00 are fixed, hence "4=Novo=1.00" in the expected tables.
    void appendProduct(int id, const char *name)
    {
        ds.appendRecord({qint64(id), QString::fromLatin1(name), qint64(1), money("1.00")});
    }
};

} // namespace

TEST_F(ProviderFixture, OpensWithNamedParametersAndColumnTypes)
{
    // A parameter left unset is null, and a comparison with null is not true in SQL, so its branch
    // of the OR selects nothing. That lets one statement serve several optional filters.
    provider.setSql(QStringLiteral(
        "SELECT P.ID, P.NOME, P.PRECO, P.CADASTRO, P.ATUALIZADO, P.PESO, P.OBS, P.GRANDE, P.HORA,"
        " L.NOME AS LABNOME, L.NOME, 'N' AS CHECKIN"
        " FROM PRODUTO P LEFT JOIN LAB L ON L.CODLAB = P.CODLAB"
        " WHERE (P.ID = :P_ID) OR ((:P_TODOS) = 'T')"
        " OR (P.NOME STARTING WITH :P_NOME AND (:P_POR_NOME) = 'T')"
        " OR (P.CODLAB = :P_LAB AND L.CODLAB = :P_LAB) ORDER BY P.ID"));
    // Names come in order of first appearance, and P_LAB is listed once although the SQL uses it
    // twice.
    EXPECT_EQ(provider.params().names(),
              (QStringList{"P_ID", "P_TODOS", "P_NOME", "P_POR_NOME", "P_LAB"}));

    struct Case { const char *what; std::vector<std::pair<const char *, Value>> params; std::vector<int> ids; };
    // With P_NOME = 'D' and the flag set, Dipirona and Dorflex match, giving 1 and 2; without the
    // flag the same name gives no rows. P_LAB = 1 must reach both of its places to give 1 and 3.
    // The lower-case p_id shows that case does not matter in names.
    const Case cases[] = {
        {"none", {}, {}},
        {"key", {{"p_id", qint64(2)}}, {2}},
        {"all", {{"P_TODOS", QStringLiteral("T")}}, {1, 2, 3}},
        {"flagged branch", {{"P_NOME", QStringLiteral("D")}, {"P_POR_NOME", QStringLiteral("T")}}, {1, 2}},
        {"branch without its flag", {{"P_NOME", QStringLiteral("D")}}, {}},
        {"one name twice", {{"P_LAB", qint64(1)}}, {1, 3}},
    };
    for (const Case &c : cases) {
        ds.close();
        // Without this, values from the previous case would remain set and open further branches
        // of the WHERE.
        provider.clearParameters();
        for (const auto &[name, value] : c.params)
            provider.setParam(QString::fromLatin1(name), value);
        ds.open();
        EXPECT_EQ(ids(), c.ids) << c.what;
    }

    provider.clearParameters();
    provider.setParam(QStringLiteral("P_ID"), qint64(1));
    // The data set is still open from the last case, so refresh() has to run the query again with
    // the new parameter: two rows become one.
    ds.refresh();
    ASSERT_EQ(ds.recordCount(), 1);
    struct Def { const char *name; FieldType type; int size; int scale; bool required; const char *table; };
    // ID and NOME are required because the table declares them NOT NULL. The second column called
    // NOME is renamed NOME_1 to keep names unique, while LABNOME keeps its alias and still reports
    // LAB as its origin.
    const Def defs[] = {
        {"ID", FieldType::Integer, 0, 0, true, "PRODUTO"},   {"NOME", FieldType::Text, 40, 0, true, "PRODUTO"},
        {"PRECO", FieldType::Money, 0, 2, false, "PRODUTO"}, {"CADASTRO", FieldType::Date, 0, 0, false, "PRODUTO"},
        {"ATUALIZADO", FieldType::DateTime, 0, 0, false, "PRODUTO"},
        {"PESO", FieldType::Double, 0, 0, false, "PRODUTO"}, {"OBS", FieldType::Memo, 0, 0, false, "PRODUTO"},
        {"GRANDE", FieldType::Int64, 0, 0, false, "PRODUTO"}, {"HORA", FieldType::Time, 0, 0, false, "PRODUTO"},
        {"LABNOME", FieldType::Text, 30, 0, false, "LAB"},    {"NOME_1", FieldType::Text, 30, 0, false, "LAB"},
        {"CHECKIN", FieldType::Text, 1, 0, false, ""},
    };
    ASSERT_EQ(ds.fieldCount(), int(std::size(defs)));
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const FieldDef &f = ds.fieldDefs()[i];
        const Def &e = defs[i];
        EXPECT_EQ(f.name, QString::fromLatin1(e.name));
        EXPECT_EQ(f.type, e.type) << e.name;
        EXPECT_EQ(f.size, e.size) << e.name;
        EXPECT_EQ(f.scale, e.scale) << e.name;
        EXPECT_EQ(f.required, e.required) << e.name;
        EXPECT_EQ(f.originTable, QString::fromLatin1(e.table)) << e.name;
        // True for an entry with no origin table, which here is CHECKIN alone, the literal 'N'.
        EXPECT_EQ(f.expression, *e.table == 0) << e.name;
    }
    EXPECT_EQ(ds.fieldByName("PRECO").asMoney(), money("12.34"));
    EXPECT_EQ(ds.fieldByName("CADASTRO").asDate(), QDate(2024, 3, 5));
    EXPECT_EQ(ds.fieldByName("ATUALIZADO").asDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12)));
    EXPECT_EQ(ds.fieldByName("PESO").asDouble(), 1.5);
    EXPECT_EQ(ds.fieldByName("OBS").asString(), QStringLiteral("obs 1"));
    EXPECT_EQ(ds.fieldByName("GRANDE").asInt64(), 9000000000LL);
    EXPECT_EQ(ds.fieldByName("HORA").asTime(), QTime(8, 30));
    EXPECT_EQ(ds.fieldByName("LABNOME").asString(), QStringLiteral("Lab A"));
    EXPECT_EQ(ds.fieldByName("CHECKIN").asString(), QStringLiteral("N"));

    // Caught by hand instead of with EXPECT_THROW so that the message can be compared too.
    try {
        provider.setParam(QStringLiteral("P_NADA"), qint64(1));
        ADD_FAILURE() << "an unknown parameter was accepted";
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parameter 'P_NADA' not found"));
    }
}

TEST_F(ProviderFixture, ResolverAppliesEveryKindOfChangeInTheCallersTransaction)
{
    ds.open();
    // Two edits, one delete and one insert make four log entries, each for a different product.
    editName(1, "Dipirona 500");
    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), qint64(2)));
    ds.remove();
    appendProduct(4, "Novo");
    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), qint64(3)));
    ds.edit();
    // Rows are located by their old values, and '=' does not match null in SQL, so this edit
    // checks that a null old value still finds its row.
    ds.fieldByName("PRECO").setMoney(money("0.05")); // from null
    ds.post();
    ASSERT_EQ(ds.changeCount(), 4);

    {
        db::Transaction tr(database);
        // With a transaction set, applyUpdates works inside it and leaves the commit or rollback
        // to the caller.
        provider.setTransaction(&tr);
        EXPECT_EQ(ds.applyUpdates(), 0);
        // The log is emptied as soon as the changes are applied, before any commit. A later
        // rollback does not bring the entries back.
        EXPECT_EQ(ds.changeCount(), 0);
        tr.rollback(); // the caller decides
        // The transaction is local to this block, so the provider must let go of its pointer
        // before the block ends.
        provider.setTransaction(nullptr);
    }
    EXPECT_EQ(table(), (QStringList{"1=Dipirona=12.34", "2=Dorflex=0.10", "3=Aspirina=null"}));

    ds.cancelUpdates(); // merged: nothing to cancel; apply again from a fresh read
    // Memory still holds the rolled-back edits as if they were stored. Reading again brings back
    // products 1 to 3 as committed, so the same changes can be made anew.
    ds.refresh();
    editName(1, "Dipirona 500");
    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), qint64(2)));
    ds.remove();
    appendProduct(4, "Novo");
    db::Transaction tr(database);
    provider.setTransaction(&tr);
    EXPECT_EQ(ds.applyUpdates(), 0);
    tr.commit();
    provider.setTransaction(nullptr);
    EXPECT_EQ(table(), (QStringList{"1=Dipirona 500=12.34", "3=Aspirina=null", "4=Novo=1.00"}));
    // Columns the SELECT did not read are left alone.
    db::Transaction check(database);
    db::Statement q(check, QStringLiteral("SELECT CADASTRO, OBS FROM PRODUTO WHERE ID = 1"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toDate(0), QDate(2024, 3, 5));
    EXPECT_EQ(q.toString(1), QStringLiteral("obs 1"));
}

TEST_F(ProviderFixture, RefusedChangesAreCountedAndStayInTheLog)
{
    QStringList seen;
    ds.open();
    // Key 1 is taken, so the engine refuses this insert, while the edit of product 3 is valid.
    // Called without a limit, applyUpdates counts the one error, stores the edit and keeps just
    // the insert in the log.
    appendProduct(1, "Duplicado");
    editName(3, "Aspirina C");
    EXPECT_EQ(ds.applyUpdates(), 1);
    EXPECT_EQ(ds.changeCount(), 1);
    EXPECT_EQ(ds.delta().rowStatus(0), RowStatus::Inserted);
    EXPECT_EQ(table(), (QStringList{"1=Dipirona=12.34", "2=Dorflex=0.10", "3=Aspirina C=null"}));

    // Over maxErrors nothing is applied and the whole log stays.
    editName(2, "Dorflex X");
    // The duplicate insert is still pending and fails again. With no errors allowed, the valid
    // edit of product 2 is undone as well, so both changes remain.
    EXPECT_EQ(ds.applyUpdates(0), 1);
    EXPECT_EQ(ds.changeCount(), 2);
    EXPECT_EQ(table(), (QStringList{"1=Dipirona=12.34", "2=Dorflex=0.10", "3=Aspirina C=null"}));

    // Located by every column as read: a row changed since is refused.
    ds.cancelUpdates();
    editName(2, "Dorflex Y");
    // Changes the price from 0.10 to 0.20 behind the data set, which still remembers 0.10 as the
    // old value, so the located row no longer matches.
    run({QStringLiteral("UPDATE PRODUTO SET PRECO = 0.20 WHERE ID = 2")});
    // A handler that returns normally only observes: the refusal is still counted and the change
    // stays pending.
    provider.setOnUpdateError([&](const ApplyError &e, const Row &r) {
        seen << QStringLiteral("%1:%2").arg(r.asInteger("ID")).arg(e.message());
    });
    EXPECT_EQ(ds.applyUpdates(), 1);
    EXPECT_EQ(seen, QStringList{"2:Record not found or changed by another user"});
    // With the row found by ID alone, the same pending edit goes through. The price stays at 0.20,
    // which shows that the update sets the changed column and does not write back the stale 0.10.
    provider.resolver().setUpdateMode(UpdateMode::WhereKeyOnly);
    EXPECT_EQ(ds.applyUpdates(), 0);
    EXPECT_EQ(table(), (QStringList{"1=Dipirona=12.34", "2=Dorflex Y=0.20", "3=Aspirina C=null"}));
}

TEST_F(ProviderFixture, UpdateErrorHandlerRaisesTheEnginesMessage)
{
    // This handler throws the ApplyError out of applyUpdates instead of letting the errors be
    // counted.
    provider.setOnUpdateError(Resolver::raiseError());
    ds.open();
    // The valid edit comes first on purpose, so that there is an applied change to undo when the
    // insert fails.
    editName(3, "Aspirina C");
    appendProduct(1, "Duplicado");
    db::Transaction tr(database);
    provider.setTransaction(&tr);
    try {
        ds.applyUpdates();
        ADD_FAILURE() << "no exception";
    } catch (const ApplyError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY"))) << e.what();
        EXPECT_EQ(e.kind(), RowStatus::Inserted);
        EXPECT_NE(e.gdsCode(), 0);
    }
    // The exception leaves both entries in the log, including the edit that had gone through
    // before the failure.
    EXPECT_EQ(ds.changeCount(), 2);
    tr.commit(); // the change applied before the failure was undone with it
    EXPECT_EQ(table(), (QStringList{"1=Dipirona=12.34", "2=Dorflex=0.10", "3=Aspirina=null"}));
}

TEST_F(ProviderFixture, PacketCarriesPendingChangesThroughAVariant)
{
    ds.open();
    editName(1, "Dipirona 500");
    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), qint64(2)));
    ds.remove();
    appendProduct(4, "Novo");

    // The packet holds the log as well as the rows, so the pending edit, delete and insert travel
    // with it.
    const QVariant v = QVariant::fromValue(ds.data());
    ds.close(); // the packet is a value of its own

    DataSet other;
    other.setData(v.value<DataPacket>());
    // Three rows read, one removed and one appended leave three visible rows; the deleted one
    // survives as one of the three changes.
    EXPECT_EQ(other.recordCount(), 3);
    EXPECT_EQ(other.changeCount(), 3);
    ASSERT_TRUE(other.locate(QStringLiteral("ID"), qint64(1)));
    EXPECT_EQ(other.updateStatus(), RowStatus::Modified);
    EXPECT_EQ(toText(other.fieldByName("NOME").oldValue()), QStringLiteral("Dipirona"));
    EXPECT_EQ(other.fieldDefs()[0].originTable, QStringLiteral("PRODUTO"));

    // The receiving data set had no provider until now. Old values and origin tables came with the
    // packet, which is enough for the changes to be applied from here.
    other.setProvider(&provider);
    EXPECT_EQ(other.applyUpdates(), 0);
    EXPECT_EQ(other.changeCount(), 0);
    EXPECT_EQ(table(), (QStringList{"1=Dipirona 500=12.34", "3=Aspirina=null", "4=Novo=1.00"}));
}

TEST_F(ProviderFixture, WritesOnlyColumnsOfItsTable)
{
    provider.setSql(QStringLiteral("SELECT P.ID, P.NOME, L.NOME AS LABNOME, 'N' AS CHECKIN"
                                   " FROM PRODUTO P JOIN LAB L ON L.CODLAB = P.CODLAB ORDER BY P.ID"));
    ds.open();
    // Opening leaves the cursor on the first row, product 1, so no locate is needed.
    ds.edit();
    ds.fieldByName("NOME").setString(QStringLiteral("Dipirona 1g"));
    // LABNOME belongs to LAB and CHECKIN is an expression, so both edits are left out of the
    // UPDATE without being counted as errors.
    ds.fieldByName("LABNOME").setString(QStringLiteral("Outro"));
    ds.fieldByName("CHECKIN").setString(QStringLiteral("S"));
    ds.post();
    EXPECT_EQ(ds.applyUpdates(), 0);
    EXPECT_EQ(table().first(), QStringLiteral("1=Dipirona 1g=12.34"));
    db::Transaction tr(database);
    db::Statement q(tr, QStringLiteral("SELECT NOME FROM LAB WHERE CODLAB = 1"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toString(0), QStringLiteral("Lab A"));
}

TEST_F(ProviderFixture, NamesFromOutsideCodeAreRefused)
{
    // A table name cannot be bound as a parameter and becomes part of the SQL text, so anything
    // but a plain identifier is refused when it is set.
    for (const char *bad : {"PRODUTO; DROP TABLE LAB", "\"PRODUTO\"", "1PRODUTO", ""}) {
        EXPECT_THROW(provider.setTableName(QString::fromLatin1(bad)), DataSetError) << bad;
    }
    // A data set in memory takes its column names from the program and not from a query, so the
    // resolver has to check them itself. PRODUTO is still the table name, since the refused calls
    // above threw.
    DataSet mem({{QStringLiteral("ID"), FieldType::Integer}, {QStringLiteral("NOME OR 1=1"), FieldType::Text}});
    mem.open();
    mem.appendRecord({qint64(9), QStringLiteral("x")});
    try {
        provider.resolver().applyUpdates(mem, database);
        ADD_FAILURE() << "no exception";
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'NOME OR 1=1' is not a valid column name"));
    }
    // The refusal comes before anything is written: the appended row stays pending and the table
    // keeps its three products.
    EXPECT_EQ(mem.changeCount(), 1);
    EXPECT_EQ(table().size(), 3);
}
