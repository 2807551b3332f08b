/*
 * Loads the rows of a database statement into a data set in batches. start() derives the field
 * definitions from the statement's columns and brings in the first batch as a bulk load; fetch()
 * then adds later rows one by one to the open data set, respecting its filter and sort. Between
 * calls the reader holds plain pointers to both objects, so they must outlive it or stop() must be
 * called first.
 */
#include "foundation/dataset/PacketReader.h"

namespace ds {

QList<FieldDef> fieldDefsOf(const db::Statement &statement)
{
    const int n = statement.columnCount();
    QList<FieldDef> defs;
    // Upper-cased names taken so far, so names differing only in case clash as well. Columns A,
    // A_1, A become A, A_1, A_2, because A_1 is already taken when the third is named.
    QStringList seen;
    for (int i = 0; i < n; ++i) {
        const db::ColumnInfo c = statement.column(i);
        FieldDef d;
        d.name = c.name;
        // Repeated names get a suffix, as a client dataset gives them.
        for (int k = 1; seen.contains(d.name.toUpper()); ++k)
            d.name = c.name + QLatin1Char('_') + QString::number(k);
        seen << d.name.toUpper();
        d.originTable = c.relation;
        d.originColumn = c.field;
        d.expression = c.relation.isEmpty();
        // A column without a source relation is an expression and is not marked required, even if
        // it is reported as not nullable.
        d.required = !c.nullable && !c.relation.isEmpty();
        switch (c.type) {
        case db::ColumnType::Integer: d.type = c.length == 8 ? FieldType::Int64 : FieldType::Integer; break;
        case db::ColumnType::Decimal:
            d.type = FieldType::Money;
            d.scale = c.scale;
            // Length 8 gives 18 digits, length 4 gives 9 and any other length 4.
            d.precision = c.length == 8 ? 18 : (c.length == 4 ? 9 : 4);
            break;
        case db::ColumnType::Float: d.type = FieldType::Double; break;
        case db::ColumnType::Text: d.type = FieldType::Text; d.size = c.length; break;
        case db::ColumnType::Date: d.type = FieldType::Date; break;
        case db::ColumnType::Time: d.type = FieldType::Time; break;
        case db::ColumnType::Timestamp: d.type = FieldType::DateTime; break;
        case db::ColumnType::TextBlob: d.type = FieldType::Memo; break;
        case db::ColumnType::Blob: d.type = FieldType::Blob; break;
        case db::ColumnType::Boolean: d.type = FieldType::Boolean; break;
        case db::ColumnType::Other: d.type = FieldType::Text; break;
        }
        defs << d;
    }
    return defs;
}

void readRow(const db::Statement &q, const QList<FieldDef> &defs, Value *rec)
{
    const int n = int(defs.size());
    for (int i = 0; i < n; ++i) {
        // Null columns are left untouched, so the caller must pass a record whose values are null
        // already.
        if (q.isNull(i))
            continue;
        switch (defs[i].type) {
        case FieldType::Integer:
        case FieldType::Int64: rec[i] = q.toInt64(i); break;
        case FieldType::Money: rec[i] = q.toMoney(i); break;
        case FieldType::Double: rec[i] = q.toDouble(i); break;
        case FieldType::Text:
        case FieldType::Memo: rec[i] = q.toString(i); break;
        case FieldType::Date: rec[i] = q.toDate(i); break;
        case FieldType::Time: rec[i] = q.toTime(i); break;
        case FieldType::DateTime: rec[i] = q.toDateTime(i); break;
        case FieldType::Blob: rec[i] = q.toBytes(i); break;
        case FieldType::Boolean: rec[i] = q.value(i).toBool(); break;
        }
    }
}

void PacketReader::readOne(Value *record)
{
    // Reads just the statement's own columns; the extra fields lie behind them and are left to the
    // fill callback.
    readRow(*m_statement, m_columns, record);
    if (m_fill)
        m_fill(record);
}

int PacketReader::start(DataSet &dataSet, db::Statement &statement, int rows, QList<FieldDef> extraFields,
                        Fill fill)
{
    stop();
    m_columns = fieldDefsOf(statement);
    QList<FieldDef> defs = m_columns;
    defs += extraFields;
    m_fill = std::move(fill);
    m_atEnd = false;

    m_statement = &statement;
    int read = 0;
    dataSet.loadBegin(defs);
    try {
        // Stopping at the row limit does not probe for the end. With 3 rows in the result, a limit
        // of 3 leaves m_atEnd false and the next fetch() returns 0; a limit of 5 finds the end
        // here.
        while (read < rows && !m_atEnd) {
            if (statement.next()) {
                readOne(dataSet.loadRow());
                ++read;
            } else {
                m_atEnd = true;
            }
        }
    } catch (...) {
        // A failure in the first batch throws away the rows loaded so far before the error goes on
        // to the caller.
        dataSet.discardAll();
        stop();
        throw;
    }
    dataSet.loadEnd();
    // With the end reached, m_ds stays null and fetch() has nothing to continue.
    if (m_atEnd)
        m_statement = nullptr;
    else
        m_ds = &dataSet;
    return read;
}

int PacketReader::fetch(int rows)
{
    if (m_atEnd || !m_ds || !m_statement)
        return 0;
    DataSet &d = *m_ds;
    if (!d.isActive()) {
        stop();
        return 0;
    }
    int read = 0;
    std::vector<Value> record(size_t(d.fieldCount()));
    while (read < rows) {
        if (!m_statement->next()) {
            m_atEnd = true;
            m_statement = nullptr;
            break;
        }
        // Read aside first: a failing row leaves the data set as it was.
        std::fill(record.begin(), record.end(), Value());
        readOne(record.data());
        // The count before loadRow() adds the record is the new record's index.
        const int rid = d.m_t.recordCount();
        std::move(record.begin(), record.end(), d.loadRow());
        d.stored(rid);
        if (d.accepts(rid)) {
            // Unsorted rows go to the end; sorted ones are placed among the view, which must not
            // contain the record yet.
            const int pos = d.m_sortKeys.empty() ? d.m_view.size() : d.sortedPosition(rid);
            d.viewInsert(pos, rid);
            // The first visible row becomes current only in Browse, so a record being entered
            // keeps its state.
            if (d.m_pos < 0 && d.m_state == DataSet::State::Browse) {
                d.setPos(0);
                d.setEdges(true, false);
            }
        }
        ++read;
    }
    return read;
}

void PacketReader::stop()
{
    m_ds = nullptr;
    m_statement = nullptr;
    m_fill = {};
    // Makes later fetch() calls return 0; rows already loaded stay in the data set.
    m_atEnd = true;
}

} // namespace ds
