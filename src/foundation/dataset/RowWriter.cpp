/*
 * Writes records to one table through prepared INSERT statements that name just the non-null
 * columns. insert() turns a record into a mask of 0s and 1s, statementFor() finds or builds the
 * statement for that mask, and bindValue() fills its parameters in the same column order. The
 * writer keeps a reference to the transaction, which must outlive it.
 */
#include "foundation/dataset/RowWriter.h"

#include "foundation/dataset/Provider.h"

namespace ds {

void bindValue(db::Statement &statement, int index, const Value &value, FieldType type)
{
    if (type == FieldType::Integer)
        if (const auto *i = std::get_if<qint64>(&value)) {
            // The cast checks no range; a value that went through coerce() for an Integer field
            // already fits.
            statement.bind(index, QVariant(int(*i)));
            return;
        }
    statement.bind(index, toVariant(value));
}

namespace {

QString quoted(const QString &name)
{
    return u'"' + name.toUpper() + u'"';
}

} // namespace

RowWriter::RowWriter(db::Transaction &transaction, const QString &table, std::vector<Column> columns)
    : m_transaction(transaction), m_table(table.toUpper()), m_columns(std::move(columns))
{
    // Names become part of the SQL text, where no parameter can stand for them, so bad ones are
    // refused before a statement is built.
    if (!isPlainIdentifier(table))
        throw DataSetError(QStringLiteral("'%1' is not a valid table name").arg(table));
    for (const Column &c : m_columns) {
        if (!isPlainIdentifier(c.name))
            throw DataSetError(QStringLiteral("'%1' is not a valid column name").arg(c.name));
    }
}

bool RowWriter::insert(const Value *record)
{
    m_mask.assign(m_columns.size(), '0');
    bool any = false;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (!isNull(record[m_columns[c].field])) {
            m_mask[c] = '1';
            any = true;
        }
    }
    if (!any)
        return false;
    db::Statement &q = statementFor(m_mask);
    int p = 0;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        // p advances for bound columns alone: mask 101 binds column 0 to parameter 0 and column 2
        // to parameter 1.
        if (m_mask[c] == '1')
            bindValue(q, p++, record[m_columns[c].field], m_columns[c].type);
    }
    q.execute();
    return true;
}

db::Statement &RowWriter::statementFor(const std::string &mask)
{
    // A new mask gets an empty slot first; if building the statement throws, the slot stays empty
    // and the next call tries again.
    auto &slot = m_statements[mask];
    if (!slot) {
        QStringList names, marks;
        for (size_t c = 0; c < m_columns.size(); ++c) {
            if (mask[c] == '1') {
                names << quoted(m_columns[c].name);
                marks << QStringLiteral("?");
            }
        }
        slot = std::make_unique<db::Statement>(
            m_transaction, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoted(m_table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    }
    return *slot;
}

} // namespace ds
