/*
 * Fuzzer bytes are decoded into at most 64 operations on one five-field data set, and a refused
 * operation is caught on its own so that the next one still runs. When steps or bytes run out, an
 * open edit is posted or cancelled, the data and delta packets are read through, and their counts
 * are held against those of the set. The full packet is then loaded into a second set, which must
 * show the same rows before its change log is cancelled down to zero.
 */
#include "foundation/dataset/DataSet.h"

#include <fuzzer/FuzzedDataProvider.h>

// A data set driven through edits, cursor moves, sorts, filters and change
// log operations; its packets must read whole and carry over to another data
// set unchanged.
namespace {

// Half of the draws ignore the type: 0 gives an empty Value and 1 gives text, so a Date field can
// be handed letters. Draws 2 and 3 go on to the value of the field's own type.
ds::Value valueFor(FuzzedDataProvider &in, ds::FieldType type)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return {};
    case 1:
        // c_str() ends the text at its first zero byte, so a draw of "A", zero, "B" becomes just
        // "A".
        return ds::Value(QString::fromLatin1(in.ConsumeRandomLengthString(12).c_str()));
    default:
        break;
    }
    switch (type) {
    case ds::FieldType::Integer:
        return ds::Value(qint64(in.ConsumeIntegral<qint32>()));
    case ds::FieldType::Money:
        return ds::Value(core::Money::fromRaw(in.ConsumeIntegral<qint64>()));
    case ds::FieldType::Double:
        return ds::Value(in.ConsumeFloatingPoint<double>());
    case ds::FieldType::Date:
        // The range reaches from before year 1 to well past year 9999.
        return ds::Value(QDate::fromJulianDay(in.ConsumeIntegralInRange<qint64>(-1000000, 10000000)));
    default:
        return ds::Value(QString::fromLatin1(in.ConsumeRandomLengthString(12).c_str()));
    }
}

// Fields are drawn with repetition: one may be set twice, the later value following the earlier,
// and others not at all. If setValue throws, the post after it in the same step is skipped.
void setFields(FuzzedDataProvider &in, ds::DataSet &d)
{
    const int n = in.ConsumeIntegralInRange(0, d.fieldCount());
    for (int i = 0; i < n; ++i) {
        const int f = in.ConsumeIntegralInRange(0, d.fieldCount() - 1);
        d.field(f).setValue(valueFor(in, d.fieldDefs().at(f).type));
    }
}

// The results are dropped on purpose: the reads themselves are the test, touching each value of a
// row and of its original.
void readAll(const ds::DataPacket &p)
{
    for (int r = 0; r < p.rowCount(); ++r) {
        const ds::Row row = p.row(r);
        const ds::Row old = p.originalRow(r);
        for (int f = 0; f < row.fieldCount(); ++f) {
            ds::compareValues(row.value(f), old.value(f));
            row.asString(f);
        }
    }
}

// Sizes are compared first, so that the indexes taken from a are also valid in b. Field names and
// types are not compared.
bool sameRows(const ds::DataPacket &a, const ds::DataPacket &b)
{
    if (a.rowCount() != b.rowCount() || a.fieldDefs().size() != b.fieldDefs().size())
        return false;
    for (int r = 0; r < a.rowCount(); ++r) {
        if (a.rowStatus(r) != b.rowStatus(r))
            return false;
        for (int f = 0; f < int(a.fieldDefs().size()); ++f)
            if (ds::compareValues(a.row(r).value(f), b.row(r).value(f)) != 0
                || ds::compareValues(a.originalRow(r).value(f), b.originalRow(r).value(f)) != 0)
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    ds::DataSet d({{QStringLiteral("ID"), ds::FieldType::Integer, 0, true},
                   {QStringLiteral("NOME"), ds::FieldType::Text, 5},
                   {QStringLiteral("VALOR"), ds::FieldType::Money, 0, false, 15, 4},
                   {QStringLiteral("QUANDO"), ds::FieldType::Date},
                   {QStringLiteral("TAXA"), ds::FieldType::Double}});
    d.open();
    // Same order as the field definitions, so one index picks a name here and its type in
    // fieldDefs().
    const QStringList names = {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("VALOR"),
                               QStringLiteral("QUANDO"), QStringLiteral("TAXA")};
    // An exhausted provider returns the low end of a range, so without the byte check the
    // remaining steps would all be appends.
    for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
        try {
            switch (in.ConsumeIntegralInRange(0, 15)) {
            case 0: d.append(); setFields(in, d); d.post(); break;
            case 1: d.insert(); setFields(in, d); d.post(); break;
            // No post here: the record stays in edit, so later steps meet a set with an edit
            // pending.
            case 2: d.edit(); setFields(in, d); break;
            case 3: d.post(); break;
            case 4: d.cancel(); break;
            case 5: d.remove(); break;
            // With 3 records the draw is 0 to 4, which goes past the count too.
            case 6: d.setRecNo(in.ConsumeIntegralInRange(0, d.recordCount() + 1)); break;
            case 7: in.ConsumeBool() ? d.next() : d.prior(); break;
            case 8: in.ConsumeBool() ? d.first() : d.last(); break;
            case 9: d.mergeChangeLog(); break;
            case 10: d.cancelUpdates(); break;
            case 11: d.revertRecord(); break;
            case 12: {
                const int f = in.ConsumeIntegralInRange(0, 4);
                if (in.ConsumeBool())
                    d.setSort({{names.at(f), in.ConsumeBool(), in.ConsumeBool()}});
                else
                    d.clearSort();
                break;
            }
            case 13: {
                const int f = in.ConsumeIntegralInRange(0, 4);
                d.locate(names.at(f), valueFor(in, d.fieldDefs().at(f).type),
                         {in.ConsumeBool(), in.ConsumeBool()});
                break;
            }
            case 14: {
                if (in.ConsumeBool()) {
                    // Starts at 1 so that the remainder below never divides by zero; 1 keeps every
                    // row, 3 keeps IDs such as 3 and 6.
                    const qint64 m = in.ConsumeIntegralInRange<qint64>(1, 5);
                    // m is captured by value because the filter outlives this block.
                    d.setFilter([m](const ds::Row &r) { return r.asInt64(0) % m == 0; });
                } else {
                    d.clearFilter();
                }
                break;
            }
            case 15: {
                const int b = d.bookmark();
                d.first();
                d.gotoBookmark(b);
                break;
            }
            }
        } catch (const ds::DataSetError &) {
        }
    }
    try {
        // The packets are taken with no edit pending. A refused post falls back to cancel, whose
        // own errors are not caught and would end the run as a failure.
        if (d.state() != ds::DataSet::State::Browse)
            d.post();
    } catch (const ds::DataSetError &) {
        d.cancel();
    }

    const ds::DataPacket all = d.data();
    const ds::DataPacket delta = d.delta();
    readAll(all);
    readAll(delta);
    // With 2 changes logged, both packets must report 2 and the delta must hold exactly 2 rows.
    // The full packet may hold more rows than records, never fewer.
    if (all.changeCount() != d.changeCount() || delta.changeCount() != d.changeCount()
        || delta.rowCount() != d.changeCount() || all.recordCount() > all.rowCount())
        __builtin_trap();

    ds::DataSet copy;
    copy.setData(all);
    // Records are counted against the packet and not against d, where a filter may still be set.
    if (copy.recordCount() != all.recordCount() || copy.changeCount() != d.changeCount()
        || !sameRows(copy.data(), all))
        __builtin_trap();
    copy.cancelUpdates();
    if (copy.changeCount() != 0)
        __builtin_trap();
    return 0;
}
