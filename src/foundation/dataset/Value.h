#pragma once

#include "core/Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include <stdexcept>
#include <variant>
#include <vector>

namespace ds {

// A failure of the data-set layer (bad state, unknown field, bad value).
class DataSetError : public std::runtime_error
{
public:
    explicit DataSetError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

enum class FieldType {
    Integer,  // 32-bit
    Int64,
    Money,    // core::Money (NUMERIC/DECIMAL)
    Double,   // FLOAT / DOUBLE PRECISION only
    Text,     // CHAR/VARCHAR, `size` characters (0 = unlimited)
    Boolean,
    Date,
    Time,
    DateTime,
    Memo,     // text BLOB
    Blob,     // binary BLOB
};

// One cell. Integer and Int64 columns hold qint64; Text and Memo hold QString.
using Value = std::variant<std::monostate, qint64, core::Money, double, QString, bool,
                           QDate, QTime, QDateTime, QByteArray>;

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;          // characters of a Text field
    bool required = false; // post refuses a null value
    int precision = 0;     // DECIMAL(precision, scale)
    int scale = 0;
    // Where a provider read the column from: the table and the column's own
    // name. A field with no table is an expression (never written back)
    // when `expression` is set, else a column of the resolver's table.
    QString originTable;
    QString originColumn;
    bool expression = false;
};

// A field by name and type (and, for text, its size in characters).
inline FieldDef field(const char *name, FieldType type, int size = 0)
{
    FieldDef d;
    d.name = QString::fromLatin1(name);
    d.type = type;
    d.size = size;
    return d;
}

inline bool isNull(const Value &v) { return std::holds_alternative<std::monostate>(v); }

// Typed readings. A null value reads as 0, an empty text, false or an
// invalid date; values of another kind are converted where that is exact
// or obvious, else DataSetError.
// Money reads as an integer only when it has no decimals, and a double never
// reads as Money: the variants with a rounding convert those, saying how
// (a double through its decimal of 15 significant digits, db::decimalText).
qint64 toInt64(const Value &v);
qint64 toInt64(const Value &v, core::Money::Rounding r);
qint32 toInteger(const Value &v);
core::Money toMoney(const Value &v);
core::Money toMoney(const Value &v, core::Money::Rounding r);
double toDouble(const Value &v);
QString toText(const Value &v);   // with the process's regional formats
bool toBoolean(const Value &v);
QDate toDate(const Value &v);
QTime toTime(const Value &v);
QDateTime toDateTime(const Value &v);
QByteArray toBytes(const Value &v);

// The value as the field stores it (text cut to the field's size); a null
// value stays null. DataSetError when it cannot be converted.
Value coerce(const Value &v, const FieldDef &def);

// Ordering for sorts and searches: null first, numbers across kinds,
// texts by code point (optionally ignoring case).
int compareValues(const Value &a, const Value &b, bool caseInsensitive = false);

QVariant toVariant(const Value &v);   // Money as QVariant<core::Money>, null as an invalid QVariant
Value fromVariant(const QVariant &v);

QString fieldTypeName(FieldType t);

} // namespace ds
