#pragma once

#include "foundation/dataset/DataSet.h"
#include "foundation/db/Statement.h"

#include <functional>
#include <vector>

namespace ds {

// The fields a SELECT's columns make in a DataSet: names (repeated ones with
// a suffix "_1", "_2", ...), types, sizes, scales and origin, as a provider
// defines them.
QList<FieldDef> fieldDefsOf(const db::Statement &statement);
// Reads the statement's current row into record (one value per column, in
// column order, of the types fieldDefsOf gave); nulls stay null.
void readRow(const db::Statement &statement, const QList<FieldDef> &defs, Value *record);

// Reads an executed SELECT into a DataSet a packet at a time, while the
// statement's cursor stays open: start() defines the data set's fields (the
// statement's columns followed by extra fields) and loads the first packet;
// fetch() appends the next rows as read records (no change log), keeping the
// cursor, the change log and any edit in progress of the data set. Each
// record read goes through the fill function first, which sets the extra
// fields. The statement and the data set must outlive the reader's use.
class PacketReader
{
public:
    using Fill = std::function<void(Value *record)>;

    // Replaces the data set's structure and rows; returns the rows read
    // (fewer than `rows` only at the end of the cursor).
    int start(DataSet &dataSet, db::Statement &statement, int rows, QList<FieldDef> extraFields = {},
              Fill fill = {});
    // Appends up to `rows` more rows; returns how many came.
    int fetch(int rows);
    // Whether the cursor was read to its end (or no reading was started).
    bool atEnd() const { return m_atEnd; }
    // Forgets the statement and the data set; reads no more.
    void stop();

private:
    void readOne(Value *record);

    DataSet *m_ds = nullptr;
    db::Statement *m_statement = nullptr;
    QList<FieldDef> m_columns; // the statement's columns
    Fill m_fill;
    bool m_atEnd = true;
};

} // namespace ds
