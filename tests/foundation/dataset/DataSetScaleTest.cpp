// The structures that keep per-record work off the whole set: the record
// sequence, the sorted view kept in order by edits, locate by binary search,
// bookmarks and the mirror that follows another data set record by record.

#include "foundation/dataset/DataSetMirror.h"
#include "foundation/dataset/RecordSequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using namespace ds;
using core::Money;

namespace {

QList<FieldDef> defs()
{
    return {
        {QStringLiteral("ID"), FieldType::Integer, 0, true},
        {QStringLiteral("NOME"), FieldType::Text, 20},
        {QStringLiteral("LAB"), FieldType::Text, 10},
        {QStringLiteral("PRECO"), FieldType::Money, 0, false, 10, 2},
    };
}

// Spellings that differ only in case give ties under a case-insensitive sort, and give different
// answers to locate depending on its options.
const char *const Labs[] = {"Lab A", "lab a", "LAB B", "Lab C", "lab c"};
const char *const Names[] = {"Dipirona", "dipirona g", "Doril", "DORFLEX", "Aspirina", "Buscopan"};

// The test's own copy of a record's values, against which the data set is compared.
struct Rec
{
    QString nome;
    QString lab;
    Money preco;
};

// Reads by row position through a const reference, so the cursor stays where the test left it.
std::vector<int> visibleIds(const DataSet &ds)
{
    std::vector<int> ids;
    for (int r = 0; r < ds.recordCount(); ++r)
        ids.push_back(ds.rowAt(r).asInteger("ID"));
    return ids;
}

// Position of the first visible record that locate must find, by a plain scan.
int firstMatch(const DataSet &ds, const QStringList &fields, const std::vector<Value> &values, LocateOptions o)
{
    const Qt::CaseSensitivity cs = o.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < ds.recordCount(); ++r) {
        const Row row = ds.rowAt(r);
        // Turns false at the first field that differs, which also ends the inner loop; a record
        // matches only if all its fields do.
        bool all = true;
        for (qsizetype i = 0; i < fields.size() && all; ++i) {
            const Value &cell = row.value(fields[i]);
            const Value &v = values[size_t(i)];
            // Text follows the options, and a partial key applies to every text field given, not
            // just the last. A null cell holds no text, so it fails here even against an empty
            // search text.
            if (const QString *text = std::get_if<QString>(&v)) {
                const QString *s = std::get_if<QString>(&cell);
                all = s && (o.partialKey ? s->startsWith(*text, cs) : s->compare(*text, cs) == 0);
            } else {
                // Other types must hold the same kind of value before they are compared, so an
                // integer does not match a money amount of the same size, and a null matches only
                // a null.
                all = cell.index() == v.index() && compareValues(cell, v) == 0;
            }
        }
        if (all)
            return r;
    }
    return -1;
}

} // namespace

// Runs the same random operations on the sequence and on a plain vector. Six draws in ten insert
// and four erase, so the size grows by about one every five steps, to roughly 4000 after 20000
// steps, with plenty of erasing on the way.
TEST(RecordSequence, AgreesWithAPlainVectorThroughSplitsAndEmptiedChunks)
{
    std::mt19937 rng(11);
    detail::RecordSequence seq;
    std::vector<int> ref;
    int nextId = 0;
    for (int step = 0; step < 20000; ++step) {
        const unsigned op = rng() % 10;
        // An empty vector forces an insert, which keeps the modulo by its size in the other
        // branches from dividing by zero.
        if (op < 6 || ref.empty()) {
            // The extra one allows an insert at the very end and keeps the divisor above zero when
            // the vector is empty.
            const int pos = int(rng() % (ref.size() + 1));
            seq.insert(pos, nextId);
            // The id advances only after both containers have taken it. Ids are not reused, so
            // each value occurs once and erasing by id or looking up a position has one right
            // answer.
            ref.insert(ref.begin() + pos, nextId++);
        } else if (op < 9) {
            const int pos = int(rng() % ref.size());
            seq.erase(pos);
            ref.erase(ref.begin() + pos);
        } else {
            const int id = ref[rng() % ref.size()];
            ASSERT_TRUE(seq.eraseId(id));
            std::erase(ref, id);
        }
        ASSERT_EQ(seq.size(), int(ref.size()));
        // The size is compared at each step, but the full walk over every position and id only at
        // each 500th, since it costs far more.
        if (step % 500 == 0) {
            ASSERT_EQ(seq.toVector(), ref);
            for (size_t i = 0; i < ref.size(); ++i) {
                ASSERT_EQ(seq.at(int(i)), ref[i]);
                ASSERT_EQ(seq.positionOf(ref[i]), int(i));
            }
        }
    }
    // This id was never handed out, so the lookup must report -1 and the erase must report that
    // nothing was removed.
    EXPECT_EQ(seq.positionOf(nextId), -1);
    EXPECT_FALSE(seq.eraseId(nextId));
    const int third = int(ref.size()) / 3;
    // The search starts at the given position and returns an absolute one. The wanted id sits at
    // third + 1, so starting at third finds it, while starting at third + 2 has already passed it.
    EXPECT_EQ(seq.findFrom(third, [&](int id) { return id == ref[size_t(third + 1)]; }), third + 1);
    EXPECT_EQ(seq.findFrom(third + 2, [&](int id) { return id == ref[size_t(third + 1)]; }), -1);
}

// Random edits of the sort keys, inserts, deletes and reverts on a sorted
// and filtered set; after each step the view holds exactly the accepted
// records in sort order, every bookmark finds its record, and locate on the
// sort keys finds what a scan finds.
TEST(DataSetAtScale, SortedFilteredViewStaysRightThroughEdits)
{
    std::mt19937 rng(5);
    DataSet ds(defs());
    ds.open();
    // Holds each record that should exist, including those the filter hides. The bookmarks are
    // kept even for deleted records, so the end of the test can try a stale one.
    std::map<int, Rec> live;
    std::map<int, DataSet::Bookmark> marks;
    auto randomRec = [&] {
        return Rec{QString::fromLatin1(Names[rng() % 6]), QString::fromLatin1(Labs[rng() % 5]),
                   Money::fromCents(qint64(rng() % 600))};
    };
    for (int id = 1; id <= 3000; ++id) {
        const Rec r = randomRec();
        ds.appendRecord({qint64(id), r.nome, r.lab, r.preco});
        live[id] = r;
        // Taken right after the append, while the new record is current and no filter can hide it
        // yet.
        marks[id] = ds.bookmark();
    }
    // Makes the 3000 records the unmodified baseline, so that later reverts undo only the random
    // edits.
    ds.mergeChangeLog();
    // LAB ascending without case, then PRECO descending, then the unique ID. The last key breaks
    // every tie, so there is exactly one right order to compare with.
    ds.setSort({{QStringLiteral("LAB"), false, true}, {QStringLiteral("PRECO"), true}, {QStringLiteral("ID")}});
    // Prices run from 0 to 599 cents, so about one record in six starts out hidden, and price
    // edits move records across this limit in both directions.
    const Money floor = Money::fromCents(100);
    const int preco = ds.fieldIndex("PRECO");
    ds.setFilter([=](const Row &r) { return r.asMoney(preco) >= floor; });

    auto check = [&](int step) {
        // Builds the expected view independently: the folded lab stands for the case-insensitive
        // key, and the negated price turns an ascending sort into a descending one. With equal
        // labs, 5.00 comes before 3.00 because -5 is less than -3.
        std::vector<std::pair<std::tuple<QString, qint64, int>, int>> expected;
        for (const auto &[id, r] : live)
            if (r.preco >= floor)
                expected.push_back({{r.lab.toCaseFolded(), -r.preco.raw(), id}, id});
        std::sort(expected.begin(), expected.end());
        std::vector<int> ids;
        for (const auto &e : expected)
            ids.push_back(e.second);
        // A failed ASSERT leaves only this lambda, not the test, so the outer loop goes on; the
        // step in the message tells where it first went wrong.
        ASSERT_EQ(visibleIds(ds), ids) << "step " << step;
        for (int k = 0; k < 5; ++k) {
            // With nothing visible, record 1 stands in, and its bookmark must then be refused
            // because the record is hidden or gone.
            const int id = ids.empty() ? 1 : ids[rng() % ids.size()];
            const bool visible = !ids.empty();
            ASSERT_EQ(ds.gotoBookmark(marks[id]), visible) << "step " << step;
            if (visible) {
                ASSERT_EQ(ds.fieldByName("ID").asInteger(), id) << "step " << step;
            }
        }
        const Rec probe = randomRec();
        struct Probe { QStringList fields; std::vector<Value> values; LocateOptions options; };
        // The options are case-insensitive, then partial. The second probe names the sort keys in
        // another order than the sort does. The labs are five characters long, so left(5) is a
        // whole value, while left(4) cuts them to the shared "Lab " and matches each visible
        // record.
        const Probe probes[] = {
            {{QStringLiteral("LAB")}, {probe.lab}, {true, false}},
            {{QStringLiteral("PRECO"), QStringLiteral("LAB")}, {probe.preco, probe.lab}, {true, false}},
            {{QStringLiteral("LAB")}, {probe.lab.left(5)}, {false, false}}, // case matters: scan inside the range
            {{QStringLiteral("LAB")}, {probe.lab.left(4)}, {true, true}},
        };
        for (const Probe &p : probes) {
            const int want = firstMatch(ds, p.fields, p.values, p.options);
            ASSERT_EQ(ds.locate(p.fields, p.values, p.options), want >= 0) << "step " << step;
            if (want >= 0) {
                // The scan returns a row from 0, while record numbers count from 1.
                ASSERT_EQ(ds.recNo(), want + 1) << "step " << step;
            }
        }
    };

    int nextId = 3001;
    for (int step = 0; step < 600; ++step) {
        const unsigned op = rng() % 6;
        if (op <= 1 && !ds.isEmpty()) { // edit a sort key
            ds.setRecNo(1 + int(rng() % unsigned(ds.recordCount())));
            // The ID is read before the edit, because posting a new key may move the record or
            // filter it out, and another record may then be current.
            const int id = ds.fieldByName("ID").asInteger();
            const Rec r = randomRec();
            ds.edit();
            if (op == 0) {
                ds.fieldByName("LAB").setString(r.lab);
                live[id].lab = r.lab;
            } else {
                ds.fieldByName("PRECO").setMoney(r.preco);
                live[id].preco = r.preco;
            }
            ds.post();
        } else if (op == 2 && !ds.isEmpty()) {
            ds.setRecNo(1 + int(rng() % unsigned(ds.recordCount())));
            // The expected record goes first, while the current record still tells which ID is
            // about to be removed.
            live.erase(ds.fieldByName("ID").asInteger());
            ds.remove();
        } else if (op == 3) { // visible, so that its bookmark can be taken
            Rec r = randomRec();
            r.preco = std::max(r.preco, floor);
            ds.appendRecord({qint64(nextId), r.nome, r.lab, r.preco});
            live[nextId] = r;
            marks[nextId++] = ds.bookmark();
        } else if (op == 4 && !ds.isEmpty()) { // undo a pending edit of the current record
            ds.setRecNo(1 + int(rng() % unsigned(ds.recordCount())));
            const int id = ds.fieldByName("ID").asInteger();
            // An unmodified record has nothing to undo and is left alone; the other two cases need
            // different bookkeeping in the expected records.
            const RowStatus status = ds.updateStatus();
            if (status == RowStatus::Modified) {
                // The originals must be read before the revert discards the pending change. NOME
                // is not restored because no step edits it.
                live[id].lab = toText(ds.fieldByName("LAB").oldValue());
                live[id].preco = toMoney(ds.fieldByName("PRECO").oldValue());
                ds.revertRecord();
            } else if (status == RowStatus::Inserted) {
                // Reverting an insert takes the record away altogether, so its expected entry goes
                // as well.
                ds.revertRecord();
                live.erase(id);
            }
        } else if (op == 5 && step % 50 == 0) {
            // Only 12 of the 600 steps are multiples of 50, and such a step must also draw a 5, so
            // changes pile up for long stretches between merges.
            ds.mergeChangeLog();
            ASSERT_EQ(ds.changeCount(), 0);
        }
        check(step);
    }
    // Deleted records are gone from locate and bookmarks alike.
    ds.first();
    const int id = ds.fieldByName("ID").asInteger();
    // The key values are copied before the removal. With the ID among them, another record of the
    // same lab and price cannot be taken for the deleted one.
    const Value lab = ds.fieldByName("LAB").value();
    const Value price = ds.fieldByName("PRECO").value();
    ds.remove();
    EXPECT_FALSE(ds.gotoBookmark(marks[id]));
    if (ds.locate({QStringLiteral("LAB"), QStringLiteral("PRECO"), QStringLiteral("ID")}, {lab, price, qint64(id)}))
        ADD_FAILURE() << "a deleted record was located";
}

// Each case sets its own sort and compares locate with the plain scan, both where the sort order
// can narrow the search and where it cannot.
TEST(DataSetAtScale, LocateOnTheSortKeysFindsTheFirstMatchOfTheView)
{
    DataSet ds(defs());
    ds.open();
    // Record 7 has no name, which gives the null search a match, and the labs mix cases so that
    // several records tie without case.
    const struct { int id; const char *nome; const char *lab; qint64 cents; } rows[] = {
        {1, "dipirona", "Lab B", 500}, {2, "Dorflex", "lab a", 1250}, {3, "Aspirina", "Lab A", 725},
        {4, "DIPIRONA G", "Lab A", 310}, {5, "Buscopan", "Lab B", 2000}, {6, "Doril", "LAB B", 99},
        {7, nullptr, "Lab C", 100},
    };
    for (const auto &r : rows)
        ds.appendRecord({qint64(r.id), r.nome ? Value(QString::fromLatin1(r.nome)) : Value(),
                         QString::fromLatin1(r.lab), Money::fromCents(r.cents)});
    struct Case { std::vector<SortField> sort; QStringList fields; std::vector<Value> values; LocateOptions o; };
    const QString nome = QStringLiteral("NOME"), lab = QStringLiteral("LAB"), preco = QStringLiteral("PRECO");
    // In the sixth case the sorted view is 2, 3, 4, 5, 1, 6, so 5.00 in "lab b" is record 1 at
    // position 5, although the fields are named in the opposite order to the sort.
    const Case cases[] = {
        {{{nome, true, false}}, {nome}, {QStringLiteral("Dipirona")}, {true, false}},   // descending, case ignored
        {{{nome, false, true}}, {nome}, {QStringLiteral("dip")}, {true, true}},         // partial
        {{{nome, false, true}}, {nome}, {QStringLiteral("DIP")}, {false, true}},        // case matters
        {{{nome, false, false}}, {nome}, {QStringLiteral("dip")}, {true, true}},        // a case-sensitive sort: scan
        {{{nome, false, false}}, {nome}, {Value()}, {false, false}},                    // null
        {{{lab, false, true}, {preco, true}}, {preco, lab}, {Money::fromCents(500), QStringLiteral("lab b")}, {true, false}},
        {{{lab, true, true}, {preco, true}}, {lab}, {QStringLiteral("lab")}, {true, true}},
        {{{lab, false, true}, {nome}}, {lab, nome}, {QStringLiteral("lab a"), QStringLiteral("D")}, {true, true}}, // partial before the last key: scan
        {{{preco, true}}, {preco}, {QStringLiteral("7,25")}, {}},                       // converted to the field's type
        {{{preco, false}}, {preco}, {Money::fromCents(1)}, {}},                          // absent
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        ds.setSort(c.sort);
        // The scan compares types strictly, so it gets "7,25" already turned into money, while
        // locate receives the original text and has to convert it itself.
        std::vector<Value> typed = c.values;
        for (size_t k = 0; k < typed.size(); ++k)
            if (c.fields[qsizetype(k)] == preco && !isNull(typed[k]))
                typed[k] = toMoney(typed[k]);
        const int want = firstMatch(ds, c.fields, typed, c.o);
        // Starting on the last record catches a search that only looks forward from the cursor.
        ds.last();
        EXPECT_EQ(ds.locate(c.fields, c.values, c.o), want >= 0) << "case " << i;
        if (want >= 0) {
            EXPECT_EQ(ds.recNo(), want + 1) << "case " << i;
        }
    }
}

namespace {

// Counts the notifications that the whole set changed, which tells a full copy from a
// record-by-record update.
struct ResetCounter : DataSetObserver
{
    int resets = 0;
    void reset() override { ++resets; }
};

// What a full copy gives: the same records, change log and visible order.
void expectSameAsFullCopy(const DataSet &source, const DataSet &mirror, int step)
{
    // Takes the mirror's sort instead of the source's, since the two may show the same records in
    // different orders.
    DataSet copy;
    copy.setData(source.data());
    copy.setSort(mirror.sort());
    ASSERT_EQ(visibleIds(mirror), visibleIds(copy)) << "step " << step;
    // Both the order of the changes and their original values must agree, otherwise a later revert
    // or delta from the mirror would differ from one made on the source.
    const DataPacket a = mirror.delta(), b = copy.delta();
    ASSERT_EQ(a.rowCount(), b.rowCount()) << "step " << step;
    for (int r = 0; r < a.rowCount(); ++r) {
        ASSERT_EQ(a.rowStatus(r), b.rowStatus(r)) << "step " << step;
        ASSERT_EQ(a.originalRow(r).asInteger("ID"), b.originalRow(r).asInteger("ID")) << "step " << step;
        ASSERT_EQ(a.originalRow(r).asMoney("PRECO"), b.originalRow(r).asMoney("PRECO")) << "step " << step;
        ASSERT_EQ(a.row(r).asMoney("PRECO"), b.row(r).asMoney("PRECO")) << "step " << step;
    }
}

} // namespace

TEST(DataSetMirror, FollowsRecordByRecordAsAFullCopyWould)
{
    // The empty sort keeps the natural order, where an inserted record's place depends on its
    // neighbours; the second orders by price, with the ID to break ties.
    const std::vector<SortField> sorts[] = {{}, {{QStringLiteral("PRECO"), true}, {QStringLiteral("ID")}}};
    for (const std::vector<SortField> &sort : sorts) {
        std::mt19937 rng(3);
        DataSet source(defs());
        source.open();
        // Prices repeat every 37 records, so the sorted run has many ties to keep in order.
        for (int id = 1; id <= 400; ++id)
            source.appendRecord({qint64(id), QStringLiteral("n"), QString::fromLatin1(Labs[id % 5]),
                                 Money::fromCents(id % 37)});
        source.mergeChangeLog();

        DataSet mirror;
        mirror.setSort(sort);
        ResetCounter resets;
        mirror.addObserver(&resets);
        DataSetMirror follower;
        follower.copyAll(source, mirror);
        // The first copy may itself reset the mirror, so only resets after this point count
        // against the follower.
        const int afterCopy = resets.resets;

        // Passes each stored-record event on to the follower. It owns none of the three pointers,
        // and they must be set before it is added as an observer.
        struct Forward : DataSetObserver
        {
            DataSet *from = nullptr, *to = nullptr;
            DataSetMirror *mirror = nullptr;
            void recordStored(int b) override { mirror->copyRecord(*from, *to, b); }
        } forward;
        forward.from = &source;
        forward.to = &mirror;
        forward.mirror = &follower;
        source.addObserver(&forward);

        int nextId = 401;
        for (int step = 0; step < 300; ++step) {
            // The lower bound of 1 avoids a modulo by zero once the source has no records.
            source.setRecNo(1 + int(rng() % unsigned(std::max(1, source.recordCount()))));
            const unsigned op = rng() % 5;
            if (op == 0 && !source.isEmpty()) {
                source.edit();
                source.fieldByName("PRECO").setMoney(Money::fromCents(qint64(rng() % 50)));
                source.post();
            } else if (op == 1 && !source.isEmpty()) {
                source.remove();
            } else if (op == 2) {
                source.insert(); // before the current record, in natural order
                source.fieldByName("ID").setInteger(nextId++);
                source.fieldByName("PRECO").setMoney(Money::fromCents(qint64(rng() % 50)));
                source.post();
            } else if (op == 3) {
                // Called whatever the record's status is, so reverting an unmodified record must
                // leave the two sets equal too.
                source.revertRecord();
            } else if (step % 40 == 0) {
                // Merging clears the source's change log, and the forwarder listens only to stored
                // records, so the mirror has to learn of the merge through those events.
                source.mergeChangeLog();
            }
            expectSameAsFullCopy(source, mirror, step);
        }
        EXPECT_EQ(resets.resets, afterCopy); // no copy of the whole set per record

        mirror.appendRecord({qint64(9999)}); // a change of its own: the next event copies all
        source.first();
        source.remove();
        // The reset shows that the follower noticed the foreign record and fell back to a full
        // copy, and the comparison below shows that record 9999 is gone.
        EXPECT_GT(resets.resets, afterCopy);
        expectSameAsFullCopy(source, mirror, -1);
        // Both observers are destroyed before the sets they watch, because they were declared
        // later, so they are detached while still alive.
        source.removeObserver(&forward);
        mirror.removeObserver(&resets);
    }
}
