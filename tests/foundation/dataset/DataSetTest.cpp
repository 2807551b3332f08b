/*
 * Drives a data set through cursor moves, editing, the change log, sorted and filtered views, and
 * aggregates. Most tests fill a small product table and merge its change log, so the records count
 * as unmodified before the steps under test begin. Field changes run through edit, insert or
 * append, then the field writes, then post, or are dropped by cancel. Within a test the steps
 * share one set, so each expectation depends on the cursor, view and log left by the steps before
 * it.
 */
#include "foundation/dataset/DataSet.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ds;
using core::Money;

namespace {

// Reads a point as the decimal mark and accepts no thousands separator, unlike the decimal comma
// the set itself uses for text. The result is dereferenced directly, so pass only well-formed
// numbers.
Money money(const char *text)
{
    return *Money::parse(QString::fromLatin1(text), u'.', QChar());
}

// ID is required, and the texts hold at most 10 characters; the tests of posting and of cutting
// rely on both.
QList<FieldDef> productDefs()
{
    return {
        {QStringLiteral("ID"), FieldType::Integer, 0, true},
        {QStringLiteral("NOME"), FieldType::Text, 10},
        {QStringLiteral("LAB"), FieldType::Text, 10},
        {QStringLiteral("PRECO"), FieldType::Money, 0, false, 10, 2},
    };
}

// ID 1..n with the given names, labs and prices.
struct Product { int id; const char *name; const char *lab; const char *price; };

// Needs a set that is still closed. Merging after the appends empties the change log, and the
// final move leaves the cursor on the first record.
void fill(DataSet &ds, std::initializer_list<Product> rows)
{
    ds.open();
    for (const Product &p : rows)
        ds.appendRecord({qint64(p.id), QString::fromUtf8(p.name), QString::fromUtf8(p.lab), money(p.price)});
    ds.mergeChangeLog();
    ds.first();
}

std::vector<int> visibleIds(DataSet &ds)
{
    std::vector<int> ids;
    for (int r = 0; r < ds.recordCount(); ++r)
        ids.push_back(ds.rowAt(r).asInteger("ID"));
    return ids;
}

// Turns the expected exception into text that can be compared; an exception of another type passes
// through and fails the test.
QString message(const std::function<void()> &f)
{
    try {
        f();
    } catch (const DataSetError &e) {
        return e.message();
    }
    // Matches no real message, so an error that was not raised shows up as a plain mismatch.
    return QStringLiteral("<no error>");
}

} // namespace

TEST(DataSetCursor, EmptySetHasNoRecordAndBothEdges)
{
    DataSet ds(productDefs());
    ds.open();
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_TRUE(ds.bof());
    EXPECT_TRUE(ds.eof());
    // Moving on an empty set is allowed and raises no error; the record number stays 0 and both
    // edges stay true.
    ds.next();
    ds.prior();
    ds.last();
    ds.first();
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_TRUE(ds.bof() && ds.eof());
    EXPECT_TRUE(ds.fieldByName("id").isNull()); // names are case-insensitive
    // A read without a record gives the type's zero instead of an error.
    EXPECT_EQ(ds.fieldByName("PRECO").asMoney(), Money());
    EXPECT_EQ(ds.bookmark(), -1);
}

TEST(DataSetCursor, MovesAsTheDelphiCursorDoes)
{
    DataSet ds(productDefs());
    fill(ds, {{1, "A", "X", "1"}, {2, "B", "X", "2"}, {3, "C", "X", "3"}});
    struct Step { const char *op; int recNo; bool bof; bool eof; };
    // Arriving at record 3 does not yet set eof; only the next attempt to go past it does, and the
    // cursor stays on 3, so prior then leads to 2. The start works the same way with bof. Record
    // number 9 is out of range and leaves the cursor on 2.
    const Step steps[] = {
        {"first", 1, true, false},  {"next", 2, false, false}, {"next", 3, false, false},
        {"next", 3, false, true},   {"next", 3, false, true},  {"prior", 2, false, false},
        {"prior", 1, false, false}, {"prior", 1, true, false}, {"prior", 1, true, false},
        {"last", 3, false, true},   {"next", 3, false, true},  {"prior", 2, false, false},
        {"setRecNo2", 2, false, false}, {"setRecNo9", 2, false, false},
    };
    for (const Step &s : steps) {
        // The digit that ends a setRecNo step is its argument.
        const QString op = QString::fromLatin1(s.op);
        if (op == u"first") ds.first();
        else if (op == u"last") ds.last();
        else if (op == u"next") ds.next();
        else if (op == u"prior") ds.prior();
        else ds.setRecNo(op.right(1).toInt());
        EXPECT_EQ(ds.recNo(), s.recNo) << s.op;
        EXPECT_EQ(ds.bof(), s.bof) << s.op;
        EXPECT_EQ(ds.eof(), s.eof) << s.op;
        // The IDs run from 1 in natural order, so one expected number serves for both the position
        // and the record.
        EXPECT_EQ(ds.fieldByName("ID").asInteger(), s.recNo) << s.op;
    }
}

TEST(DataSetCursor, RemoveKeepsPositionOrMovesToPrevious)
{
    DataSet ds(productDefs());
    fill(ds, {{1, "A", "X", "1"}, {2, "B", "X", "2"}, {3, "C", "X", "3"}});
    ds.setRecNo(2);
    ds.remove();
    // The number stays 2, but the record behind it is now the one with ID 3, which moved up.
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 3);
    ds.remove(); // the last record: the previous becomes current
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 1);
    // Stepping back after removing the last record is not an attempt to move past the end, so eof
    // stays false.
    EXPECT_FALSE(ds.eof());
    ds.remove();
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_TRUE(ds.bof() && ds.eof());
    EXPECT_EQ(message([&] { ds.remove(); }), u"Cannot perform this operation on an empty dataset");
}

TEST(DataSetState, MisusesGiveClearErrors)
{
    DataSet ds(productDefs());
    struct Case { const char *what; std::function<void()> f; const char16_t *error; };
    // The lambdas capture the set by reference and run only in the loop below, which must finish
    // before fill opens it.
    const Case closed[] = {
        {"count closed", [&] { (void)ds.recordCount(); }, u"Cannot perform this operation on a closed dataset"},
        {"next closed", [&] { ds.next(); }, u"Cannot perform this operation on a closed dataset"},
        {"read closed", [&] { (void)ds.fieldByName("ID").asInteger(); }, u"Cannot perform this operation on a closed dataset"},
    };
    for (const Case &c : closed)
        EXPECT_EQ(message(c.f), QString::fromUtf16(c.error)) << c.what;

    fill(ds, {{1, "A", "X", "1"}});
    // All cases share the one record. A double is refused as money instead of being rounded, since
    // 0.1 has no exact binary form, and 1.5 is refused as an integer instead of being cut, with
    // the message showing the regional comma.
    const Case open[] = {
        {"post in browse", [&] { ds.post(); }, u"Dataset not in edit or insert mode"},
        {"set in browse", [&] { ds.fieldByName("NOME").setString("x"); }, u"Dataset not in edit or insert mode"},
        {"unknown field", [&] { ds.fieldByName("NADA"); }, u"Field 'NADA' not found"},
        {"required", [&] { ds.append(); ds.fieldByName("NOME").setString("x"); ds.post(); }, u"Field 'ID' must have a value"},
        {"bad integer", [&] { ds.edit(); ds.fieldByName("ID").setString("12a"); }, u"'12a' is not a valid integer value"},
        {"fraction into integer", [&] { ds.edit(); ds.fieldByName("ID").setMoney(money("1.5")); }, u"'1,5' is not a valid integer value"},
        {"double into money", [&] { ds.edit(); ds.fieldByName("PRECO").setDouble(0.1); }, u"Cannot read a double value as money"},
        {"sum of text", [&] { ds.cancel(); (void)ds.sum("NOME"); }, u"Field 'NOME' cannot be summed"},
        {"fields while open", [&] { ds.setFieldDefs({}); }, u"Cannot perform this operation on an open dataset"},
        {"sort by unknown field", [&] { ds.setSort({{QStringLiteral("NADA")}}); }, u"Field 'NADA' not found"},
    };
    for (const Case &c : open) {
        EXPECT_EQ(message(c.f), QString::fromUtf16(c.error)) << c.what;
        // A failed post or field write leaves the set in edit or insert mode; cancelling returns
        // it to browse, so the next case starts from the same state.
        ds.cancel();
    }
    // None of the failures left a trace: the half-made record is gone, nothing was logged, and the
    // rejected sort was not kept.
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_TRUE(ds.sort().empty());
}

TEST(DataSetState, EditingRules)
{
    DataSet ds(productDefs());
    ds.open();
    ds.edit(); // on an empty set edit inserts
    EXPECT_EQ(ds.state(), DataSet::State::Insert);
    ds.fieldByName("ID").setInteger(7);
    ds.fieldByName("NOME").setString(QStringLiteral("ABCDEFGHIJKLMN")); // cut to the size
    ds.fieldByName("PRECO").setString(QStringLiteral("1,5"));            // regional decimal comma
    ds.post();
    EXPECT_EQ(ds.fieldByName("NOME").asString(), u"ABCDEFGHIJ");
    EXPECT_EQ(ds.fieldByName("PRECO").asMoney(), money("1.5"));
    EXPECT_EQ(ds.fieldByName("PRECO").asString(), u"1,5");

    ds.append(); // left untouched, then a move: cancelled
    ds.first();
    // Posting the blank record would have failed on the required ID, so a count of 1 without an
    // error shows that it was dropped.
    EXPECT_EQ(ds.recordCount(), 1);
    ds.edit();
    ds.fieldByName("NOME").setString(QStringLiteral("B"));
    // There is no second record to move to, yet the attempt alone is enough to post the edit.
    ds.next(); // a move posts a modified record
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_EQ(ds.fieldByName("NOME").asString(), u"B");
    ds.edit();
    ds.fieldByName("NOME").setString(QStringLiteral("C"));
    ds.cancel();
    // Cancel goes back to the last posted value, B, and not to the one the record was first stored
    // with.
    EXPECT_EQ(ds.fieldByName("NOME").asString(), u"B");
}

TEST(DataSetChangeLog, KeepsOriginalsAndReverts)
{
    DataSet ds(productDefs());
    fill(ds, {{1, "A", "X", "1"}, {2, "B", "X", "2"}, {3, "C", "X", "3"}});

    ds.setRecNo(1);
    ds.edit();
    ds.fieldByName("NOME").setString(QStringLiteral("A2"));
    ds.post();
    ds.edit(); // a second edit keeps the first originals
    ds.fieldByName("PRECO").setMoney(money("9.99"));
    ds.post();
    EXPECT_EQ(ds.updateStatus(), RowStatus::Modified);
    // After two posts the old values are still those from fill, A and 1, including the price that
    // only the second edit touched.
    EXPECT_EQ(toText(ds.fieldByName("NOME").oldValue()), u"A");
    EXPECT_EQ(toMoney(ds.fieldByName("PRECO").oldValue()), money("1"));

    ds.setRecNo(2);
    ds.remove();
    ds.append();
    ds.fieldByName("ID").setInteger(4);
    ds.post();
    EXPECT_EQ(ds.updateStatus(), RowStatus::Inserted);
    EXPECT_TRUE(isNull(ds.fieldByName("ID").oldValue()));
    // The three changes are the edited record 1, the removed record 2 and the new record 4; the
    // two edits of record 1 count once.
    EXPECT_EQ(ds.changeCount(), 3);

    // The delta lists the changes in the order they were made.
    const DataPacket delta = ds.delta();
    ASSERT_EQ(delta.rowCount(), 3);
    EXPECT_EQ(delta.rowStatus(0), RowStatus::Modified);
    EXPECT_EQ(delta.row(0).asString("NOME"), u"A2");
    EXPECT_EQ(delta.originalRow(0).asString("NOME"), u"A");
    EXPECT_EQ(delta.rowStatus(1), RowStatus::Deleted);
    // The original row is what identifies a deleted record.
    EXPECT_EQ(delta.originalRow(1).asInteger("ID"), 2);
    EXPECT_EQ(delta.rowStatus(2), RowStatus::Inserted);

    // Acts on the current record, which is still the one just appended.
    ds.revertRecord(); // the insert goes away
    EXPECT_EQ(visibleIds(ds), (std::vector<int>{1, 3}));
    ds.first();
    ds.revertRecord(); // the edit is undone
    EXPECT_EQ(ds.fieldByName("NOME").asString(), u"A");
    EXPECT_EQ(ds.fieldByName("PRECO").asMoney(), money("1"));
    // What remains in the log is the removal of record 2, which reverting another record does not
    // touch.
    EXPECT_EQ(ds.changeCount(), 1);

    ds.cancelUpdates(); // the deleted record comes back in its place
    EXPECT_EQ(visibleIds(ds), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ds.changeCount(), 0);

    ds.setRecNo(3);
    ds.remove();
    ds.first();
    ds.edit();
    ds.fieldByName("NOME").setString(QStringLiteral("Z"));
    ds.post();
    // Accepts the current state as the new baseline: record 3 is gone for good, and Z becomes the
    // original name.
    ds.mergeChangeLog();
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(ds.updateStatus(), RowStatus::Unmodified);
    ds.cancelUpdates(); // nothing left to undo
    EXPECT_EQ(visibleIds(ds), (std::vector<int>{1, 2}));
    EXPECT_EQ(ds.fieldByName("NOME").asString(), u"Z");

    ds.edit(); // an edit that changes nothing is not logged
    ds.fieldByName("NOME").setString(QStringLiteral("Z"));
    ds.post();
    EXPECT_EQ(ds.changeCount(), 0);
}

TEST(DataSetViews, FilterSortAndLocateTogether)
{
    DataSet ds(productDefs());
    fill(ds, {{1, "dipirona", "Lab B", "5.00"},
              {2, "Dorflex", "lab a", "12.50"},
              {3, "Aspirina", "Lab A", "7.25"},
              {4, "DIPIRONA G", "Lab A", "3.10"},
              {5, "Buscopan", "Lab B", "20.00"},
              {6, "Doril", "Lab C", "0.99"}});

    ds.setSort({{QStringLiteral("LAB"), false, true}, {QStringLiteral("PRECO"), true}});
    // Without case, Lab A comes first with prices 12.50, 7.25 and 3.10 (2, 3, 4), then Lab B with
    // 20.00 and 5.00 (5, 1), then Lab C (6).
    EXPECT_EQ(visibleIds(ds), (std::vector<int>{2, 3, 4, 5, 1, 6}));

    const int preco = ds.fieldIndex("PRECO");
    // Only record 6, at 0.99, falls below 3 and leaves the view; the others keep their order.
    ds.setFilter([preco](const Row &r) { return r.asMoney(preco) >= Money::fromInteger(3); });
    EXPECT_EQ(visibleIds(ds), (std::vector<int>{2, 3, 4, 5, 1}));
    EXPECT_EQ(ds.recordCount(), 5);

    // An id of 0 means that no record should be found.
    struct Case { const char *value; bool ci; bool partial; int id; };
    const Case cases[] = {
        {"DIPIRONA", false, false, 0},   // case differs
        {"DIPIRONA", true, false, 1},    // first of the sort order that matches
        {"dip", true, true, 4},          // the first partial match in sort order is id 4
        {"dor", false, true, 0},
        {"Dor", false, true, 2},
        {"Doril", false, false, 0},      // filtered out
    };
    for (const Case &c : cases) {
        // The first record of the view is ID 2, and a failed locate must leave the cursor there,
        // which is why 2 is expected when nothing matches.
        ds.first();
        const bool found = ds.locate(QStringLiteral("NOME"), QString::fromLatin1(c.value), {c.ci, c.partial});
        EXPECT_EQ(found, c.id != 0) << c.value;
        EXPECT_EQ(ds.fieldByName("ID").asInteger(), found ? c.id : 2) << c.value;
    }
    // Several fields, values converted to the fields' types.
    EXPECT_TRUE(ds.locate({QStringLiteral("LAB"), QStringLiteral("PRECO")},
                          {QStringLiteral("lab a"), QStringLiteral("7,25")}, {true, false}));
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 3);

    // A posted change moves the record to its sorted place, or out of the filter.
    ds.edit();
    ds.fieldByName("PRECO").setMoney(money("1.00"));
    ds.post();
    EXPECT_EQ(visibleIds(ds), (std::vector<int>{2, 4, 5, 1}));
    // At 1.00 record 3 no longer passes the filter, and the record that takes its position becomes
    // current.
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 4);
    ds.last();
    ds.edit();
    // A digit sorts before a letter, so "LAB 0" comes ahead of the Lab A group and the record
    // moves from last to first, taking the cursor with it.
    ds.fieldByName("LAB").setString(QStringLiteral("LAB 0"));
    ds.post();
    EXPECT_EQ(visibleIds(ds), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(ds.recNo(), 1);

    // Inserted records take their sorted place; unsorted, before the current one.
    ds.append();
    ds.fieldByName("ID").setInteger(7);
    ds.fieldByName("LAB").setString(QStringLiteral("Lab B"));
    ds.fieldByName("PRECO").setMoney(money("30"));
    ds.post();
    // Record 5 is the only one left in Lab B, and 30 sorts before its 20.00 in descending order,
    // so the new record lands at position 4.
    EXPECT_EQ(visibleIds(ds), (std::vector<int>{1, 2, 4, 7, 5}));
    EXPECT_EQ(ds.recNo(), 4);
    ds.clearFilter();
    ds.clearSort();
    // Clearing both brings back the hidden records 3 and 6. The natural order is untouched by the
    // sort, and record 7 stands at its end because it was appended.
    EXPECT_EQ(visibleIds(ds), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    ds.setRecNo(2);
    ds.insert();
    ds.fieldByName("ID").setInteger(8);
    ds.post();
    EXPECT_EQ(visibleIds(ds), (std::vector<int>{1, 8, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ds.recNo(), 2);
    // Descending by ID puts record 8 at the top, so its number changes from 2 to 1 while it stays
    // current.
    ds.setSort({{QStringLiteral("ID"), true}});
    EXPECT_EQ(ds.recNo(), 1); // the cursor stays on its record
    // The bookmark has to lead back to the same record after the cursor has moved to the other
    // end.
    const DataSet::Bookmark b = ds.bookmark();
    ds.last();
    EXPECT_TRUE(ds.gotoBookmark(b));
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 8);
}

TEST(DataSetAggregates, MoneySumsAreExact)
{
    DataSet ds({{QStringLiteral("V"), FieldType::Money},
                {QStringLiteral("Q"), FieldType::Integer},
                {QStringLiteral("D"), FieldType::Date}});
    ds.open();
    // Ten thousand times 0.1 is exactly 1000, a total where binary floating point could drift. The
    // quantities cycle through 0, 1 and 2: 3333 full cycles of 3 give 9999, and the last record
    // adds 0.
    for (int i = 0; i < 10000; ++i)
        ds.appendRecord({money("0.1"), qint64(i % 3), QDate(2024, 1, 1).addDays(i % 400)});
    // The nulls must be skipped: V still counts 10000 values, and the smallest date is a real one.
    ds.appendRecord({Value(), Value(), Value()});
    EXPECT_EQ(ds.sumMoney("V"), Money::fromInteger(1000));
    EXPECT_EQ(std::get<Money>(ds.sum("V")), Money::fromInteger(1000));
    EXPECT_EQ(std::get<qint64>(ds.sum("Q")), 9999);
    EXPECT_EQ(ds.count("V"), 10000);
    EXPECT_EQ(toDate(ds.min("D")), QDate(2024, 1, 1));
    // The day offset is i % 400, so the latest date lies 399 days after the first.
    EXPECT_EQ(toDate(ds.max("D")), QDate(2024, 1, 1).addDays(399));
    const int q = ds.fieldIndex("Q");
    ds.setFilter([q](const Row &r) { return r.asInteger(q) == 1; });
    // Aggregates cover only the visible records: Q is 1 for 3333 of them, and 3333 times 0.1 is
    // 333.3.
    EXPECT_EQ(ds.sumMoney("V"), money("333.3"));
    // Emptying the set while the filter is on also removes the hidden records' changes from the
    // log, and a minimum over no records is null, not an error.
    ds.emptyDataSet();
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_TRUE(isNull(ds.min("D")));
}
