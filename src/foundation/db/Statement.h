#pragma once

#include "core/Money.h"
#include "foundation/db/Transaction.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <memory>

namespace db {

enum class ColumnType {
    Integer,   // SMALLINT, INTEGER, BIGINT (scale 0)
    Decimal,   // NUMERIC/DECIMAL with decimals
    Float,     // FLOAT, DOUBLE PRECISION
    Text,      // CHAR, VARCHAR
    Date,
    Time,
    Timestamp,
    TextBlob,  // BLOB SUB_TYPE TEXT
    Blob,      // other BLOB sub-types
    Boolean,
    Other,
};

struct ColumnInfo
{
    QString name;     // the alias (the column name when there is none)
    QString field;    // the underlying column name
    QString relation; // the table or procedure, empty for an expression
    ColumnType type = ColumnType::Other;
    int scale = 0;    // decimals of Decimal columns
    int length = 0;   // characters of Text columns, bytes otherwise
    bool fixed = false; // CHAR (blank padded)
    bool nullable = true;
};

// A prepared DSQL statement in one transaction.
//
// Parameters: ":NAME" markers (see toPositional) or "?"; bind by name (every
// occurrence, case-insensitive) or by position (0-based, in marker order).
// Values are QVariants: invalid or null -> NULL; int/uint/short -> INTEGER,
// qlonglong/qulonglong -> BIGINT; double only into FLOAT/DOUBLE parameters;
// core::Money into integer/NUMERIC/DECIMAL parameters at the parameter's
// scale, exactly (more than the parameter's decimals are rounded half to
// even), elsewhere as a value of scale 4 that the engine converts; QDate,
// QTime, QDateTime (its own date and time fields; an invalid one is NULL);
// QString as UTF-8 text, which the engine converts to the parameter's type
// (so "12" binds into an INTEGER and "abc" fails there) or writes as a text
// BLOB; QByteArray as bytes or a binary BLOB; bool as 1/0 (BOOLEAN: true/false).
// Unbound parameters are NULL; bindings stay until changed.
//
// Results: execute() runs the statement; for a SELECT next() fetches rows,
// for EXECUTE PROCEDURE or ... RETURNING the one output row is fetched by the
// first next(). Getters of a NULL column give 0, an empty text or an invalid
// date; a getter on a column of another kind throws db::Error. FLOAT and
// DOUBLE PRECISION columns never become Money unnoticed: toMoney(index)
// refuses them; toMoney(index, rounding) converts their decimal.
class Statement
{
public:
    Statement(Transaction &transaction, const QString &sql);
    ~Statement();
    Statement(Statement &&) noexcept;
    Statement &operator=(Statement &&) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Parameters
    int parameterCount() const;          // markers
    QStringList parameterNames() const;  // distinct names, upper-cased, in first-use order
    bool hasParameter(const QString &name) const;
    void bind(int index, const QVariant &value);
    void bind(const QString &name, const QVariant &value);
    void clearBindings();

    // Execution
    void execute();
    bool next();
    void close();                         // closes an open cursor
    qint64 rowsAffected() const;          // of the last execute() of an INSERT/UPDATE/DELETE
    bool isSelect() const;

    // Columns
    int columnCount() const;
    ColumnInfo column(int index) const;
    QString columnName(int index) const;
    int columnIndex(const QString &name) const; // case-insensitive; -1 when absent

    // Values of the current row (index 0-based, or the column's name)
    bool isNull(int index) const;
    QVariant value(int index) const; // natural type: int/qlonglong/core::Money/double/QString/QDate/QTime/QDateTime/QByteArray/bool; invalid for NULL
    int toInt(int index) const;
    qint64 toInt64(int index) const;
    core::Money toMoney(int index) const;   // NUMERIC/DECIMAL of scale 0..4 and integer columns, exact
    // Also FLOAT/DOUBLE PRECISION, through their decimal (db::decimalText), and
    // NUMERIC/DECIMAL of any scale; digits past the 4th decimal are rounded with r.
    core::Money toMoney(int index, core::Money::Rounding r) const;
    double toDouble(int index) const;       // FLOAT/DOUBLE (and integer/decimal columns); a FLOAT as its decimal
    QDate toDate(int index) const;          // DATE and TIMESTAMP
    QDateTime toDateTime(int index) const;  // TIMESTAMP and DATE
    QTime toTime(int index) const;          // TIME and TIMESTAMP
    QString toString(int index) const;      // CHAR (blanks as the engine gives them), VARCHAR, text BLOB
    QString toTrimmedString(int index) const; // trailing blanks removed
    QByteArray toBytes(int index) const;    // BLOB and text columns, raw

    bool isNull(const QString &name) const { return isNull(indexOf(name)); }
    QVariant value(const QString &name) const { return value(indexOf(name)); }
    int toInt(const QString &name) const { return toInt(indexOf(name)); }
    qint64 toInt64(const QString &name) const { return toInt64(indexOf(name)); }
    core::Money toMoney(const QString &name) const { return toMoney(indexOf(name)); }
    core::Money toMoney(const QString &name, core::Money::Rounding r) const { return toMoney(indexOf(name), r); }
    double toDouble(const QString &name) const { return toDouble(indexOf(name)); }
    QDate toDate(const QString &name) const { return toDate(indexOf(name)); }
    QDateTime toDateTime(const QString &name) const { return toDateTime(indexOf(name)); }
    QTime toTime(const QString &name) const { return toTime(indexOf(name)); }
    QString toString(const QString &name) const { return toString(indexOf(name)); }
    QString toTrimmedString(const QString &name) const { return toTrimmedString(indexOf(name)); }
    QByteArray toBytes(const QString &name) const { return toBytes(indexOf(name)); }

private:
    int indexOf(const QString &name) const; // throws when absent
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
