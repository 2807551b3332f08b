/*
 * Turns the text fields of a data load into typed column values. convert() selects the converter
 * for a Conversion, and a field that does not convert ends in fail(), which throws a
 * ConversionError quoting the text as it was given. parseTime and parseDateTime report failure by
 * their return value instead, which lets DateTimeOrZero fall back on the zero date without an
 * exception. Date format and time separator come from the process's RegionalFormat, while the
 * decimal separator is passed in by the caller.
 */
#include "foundation/load/Conversions.h"

#include "core/RegionalFormat.h"

#include <cmath>
#include <limits>

namespace load {

ConversionError::ConversionError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

namespace {

QStringView trimmed(QStringView t)
{
    return t.trimmed();
}

[[noreturn]] void fail(QStringView text, const char *what)
{
    throw ConversionError(u'\'' + text.toString() + QStringLiteral("' is not a valid ") + QLatin1String(what));
}

// Accepts just '0' to '9'. The test comes before toInt() and toLongLong(), which would also take a
// sign; an empty text is not a number.
bool allDigits(QStringView t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// h:m[:s[.z]] with the process's time separator (":" also accepted).
bool parseTime(QStringView t, QTime &out)
{
    const QChar sep = core::RegionalFormat::current().timeSeparator;
    QStringView main = t;
    QStringView fraction;
    const qsizetype dot = t.indexOf(u'.');
    if (dot >= 0) {
        main = t.left(dot);
        fraction = t.mid(dot + 1);
        if (!allDigits(fraction) || fraction.size() > 3)
            return false;
    }
    int parts[3] = {0, 0, 0};
    int count = 0;
    qsizetype start = 0;
    // Runs one step past the end so that the last part is closed like the others: "8:05" gives 8
    // and 5.
    for (qsizetype i = 0; i <= main.size(); ++i) {
        if (i < main.size() && main[i] != sep && main[i] != u':')
            continue;
        const QStringView part = main.mid(start, i - start);
        // The count is tested first, so a fourth part is refused before it could be stored past
        // the array.
        if (count == 3 || !allDigits(part) || part.size() > 2)
            return false;
        parts[count++] = part.toInt();
        start = i + 1;
    }
    // Hours and minutes are required, and a fraction needs seconds before it: "10:20.5" is
    // refused.
    if (count < 2 || (dot >= 0 && count != 3))
        return false;
    int msec = 0;
    // The digits are decimals of a second: "5" is 500 ms, "05" is 50 and "005" is 5.
    if (!fraction.isEmpty())
        msec = fraction.toInt() * (fraction.size() == 1 ? 100 : fraction.size() == 2 ? 10 : 1);
    // QTime checks the ranges, so "24:00" fails here.
    const QTime time(parts[0], parts[1], parts[2], msec);
    if (!time.isValid())
        return false;
    out = time;
    return true;
}

// A date, optionally followed by blanks and a time; or a time alone (on the
// date 0), as the system's date-and-time conversion takes it.
bool parseDateTime(QStringView text, QDateTime &out)
{
    const QStringView t = trimmed(text);
    qsizetype blank = 0;
    while (blank < t.size() && !t[blank].isSpace())
        ++blank;
    const QStringView first = t.left(blank);
    const QStringView rest = t.mid(blank).trimmed();
    QTime time(0, 0);
    // A single word is tried as a time first. parseTime() sets time just on success, so a date
    // alone keeps midnight.
    if (rest.isEmpty() && parseTime(first, time)) {
        out = QDateTime(zeroDateTime().date(), time);
        return true;
    }
    const auto date = core::RegionalFormat::current().parseDate(first);
    if (!date || !date->isValid())
        return false;
    if (!rest.isEmpty() && !parseTime(rest, time))
        return false;
    out = QDateTime(*date, time);
    return true;
}

} // namespace

qint32 toInteger(QStringView text)
{
    const QStringView t = trimmed(text);
    const bool sign = !t.isEmpty() && (t[0] == u'-' || t[0] == u'+');
    const QStringView digits = t.mid(sign ? 1 : 0);
    // Ten digits fit easily into 64 bits, so the conversion cannot overflow before the range
    // check. Leading zeros count as digits too.
    if (!allDigits(digits) || digits.size() > 10)
        fail(text, "integer value");
    // The sign is applied in 64 bits: "-2147483648" passes, while "2147483648" is refused below.
    const qint64 v = digits.toLongLong() * (t[0] == u'-' ? -1 : 1);
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        fail(text, "integer value");
    return qint32(v);
}

core::Money toMoney(QStringView text, QChar decimalSeparator)
{
    const auto m = core::Money::parse(trimmed(text), core::Money::Rounding::HalfEven, decimalSeparator, QChar());
    if (!m)
        fail(text, "floating point value");
    return *m;
}

double toFloat(QStringView text, QChar decimalSeparator)
{
    QString t = trimmed(text).toString();
    // With ',' as separator "1.5" must fail here, since after the replacement it could not be told
    // from "1,5".
    if (t.isEmpty() || (t.contains(u'.') && decimalSeparator != u'.'))
        fail(text, "floating point value");
    t.replace(decimalSeparator, u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        fail(text, "floating point value");
    return v;
}

QDate toDate(QStringView text)
{
    const auto d = core::RegionalFormat::current().parseDate(trimmed(text));
    if (!d || !d->isValid())
        fail(text, "date");
    return *d;
}

QTime toTime(QStringView text)
{
    QTime t;
    if (!parseTime(trimmed(text), t))
        fail(text, "time");
    return t;
}

QDateTime toDateTime(QStringView text)
{
    QDateTime dt;
    if (!parseDateTime(text, dt))
        fail(text, "date and time");
    return dt;
}

// Day 0 of the OLE automation date count; parseDateTime() puts a time without a date on it.
QDateTime zeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

ds::Value convert(Conversion conversion, QStringView text, QChar decimalSeparator)
{
    switch (conversion) {
    case Conversion::Text:
        return text.toString();
    case Conversion::Integer:
        return qint64(toInteger(text));
    case Conversion::IntegerText:
        // Going through the number drops a plus sign and leading zeros.
        return QString::number(toInteger(text));
    case Conversion::Money:
        return toMoney(text, decimalSeparator);
    case Conversion::Float:
        return toFloat(text, decimalSeparator);
    case Conversion::Date:
        return toDate(text);
    case Conversion::Time:
        return toTime(text);
    case Conversion::DateTime:
        return toDateTime(text);
    case Conversion::DateTimeOrZero: {
        QDateTime dt;
        return parseDateTime(text, dt) ? dt : zeroDateTime();
    }
    }
    return text.toString();
}

} // namespace load
