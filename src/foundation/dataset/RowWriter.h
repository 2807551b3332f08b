#pragma once

#include "foundation/dataset/Value.h"
#include "foundation/db/Statement.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ds {

// Binds a value of a field of the given type to a statement's parameter
// (0-based): an Integer field as a 32-bit integer, any other value as
// toVariant() gives it, null as NULL.
void bindValue(db::Statement &statement, int index, const Value &value, FieldType type);

// Inserts records into one table of the transaction's database: one
// prepared INSERT per set of non-null columns, kept while the writer lives,
// so a null column is left to the table's default.
class RowWriter
{
public:
    struct Column
    {
        QString name; // a plain identifier (DataSetError otherwise)
        int field;    // index of the column's value in a record
        FieldType type;
    };

    RowWriter(db::Transaction &transaction, const QString &table, std::vector<Column> columns);

    // Inserts one record; false, and nothing written, when every column is
    // null. A refusal of the engine comes as db::Error.
    bool insert(const Value *record);

    const QString &table() const { return m_table; }
    const std::vector<Column> &columns() const { return m_columns; }

private:
    db::Statement &statementFor(const std::string &mask);

    db::Transaction &m_transaction;
    QString m_table;
    std::vector<Column> m_columns;
    std::string m_mask;
    std::unordered_map<std::string, std::unique_ptr<db::Statement>> m_statements;
};

} // namespace ds
