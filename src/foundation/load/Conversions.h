#pragma once

#include "core/Money.h"
#include "foundation/dataset/Value.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <stdexcept>

namespace load {

// A load field that does not convert; the message names the value.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// How a load field becomes a column value.
enum class Conversion {
    Text,            // as it is
    Integer,         // a 32-bit decimal integer
    IntegerText,     // an integer stored as its decimal text ("007" -> "7")
    Money,           // a decimal number with the decimal separator, fixed point of 4 decimals
    Float,           // a decimal number with the decimal separator (exponent allowed)
    Date,            // the short date format
    Time,            // hh:mm[:ss[.zzz]]
    DateTime,        // a date, optionally followed by blanks and a time
    DateTimeOrZero,  // as DateTime, but an empty or invalid text is the date 0 (30/12/1899)
};

// Leading and trailing blanks are ignored by every conversion but Text.
qint32 toInteger(QStringView text);
core::Money toMoney(QStringView text, QChar decimalSeparator);
double toFloat(QStringView text, QChar decimalSeparator);
// Dates use the process's short date format (core::RegionalFormat).
QDate toDate(QStringView text);
QTime toTime(QStringView text);
QDateTime toDateTime(QStringView text);

// The date-time the system writes for "no date" where a load gives none.
QDateTime zeroDateTime();

// The field converted; ConversionError when it does not convert.
ds::Value convert(Conversion conversion, QStringView text, QChar decimalSeparator);

} // namespace load
