/*
 * Converts cells between the kinds a Value can hold, and to and from QVariant. The typed readers
 * switch on the variant's index, give a default for null and throw DataSetError for a kind or text
 * they cannot read; text follows the current regional format. coerce() builds on these readers to
 * fit a value to a field but is stricter about fractions and keeps null as null. compareValues()
 * orders two cells, across kinds too. The case numbers follow the order of alternatives in Value,
 * so a change there must be carried through every switch here.
 */
#include "foundation/dataset/Value.h"

#include "core/RegionalFormat.h"
#include "foundation/db/Decimal.h"

#include <cmath>
#include <limits>

namespace ds {

// The base class gets a UTF-8 copy for what(), while message() returns the text as a QString
// without converting it back.
DataSetError::DataSetError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {

[[noreturn]] void cannotRead(const Value &v, const char *as)
{
    // Indexed by v.index(), so the names must stay in the order of Value's alternatives.
    static const char *const kinds[] = {"null", "integer", "money", "double", "text",
                                        "boolean", "date", "time", "date-time", "bytes"};
    throw DataSetError(QStringLiteral("Cannot read a %1 value as %2")
                           .arg(QLatin1StringView(kinds[v.index()]), QLatin1StringView(as)));
}

[[noreturn]] void notValid(const QString &text, const char *what)
{
    throw DataSetError(QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1StringView(what)));
}

qint64 doubleToInt64(double d)
{
    // The bound is 2^63, the first double above the qint64 range; casting such a value would be
    // undefined behaviour. NaN is caught by isfinite(), since it would pass both comparisons. The
    // lower test also refuses exactly -2^63.
    if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d <= -9.2233720368547758e18)
        throw DataSetError(QStringLiteral("%1 is out of range for an integer").arg(d));
    // The fraction is dropped toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<qint64>(std::trunc(d));
}

QString localNumber(const QString &text)
{
    QString t = text.trimmed();
    const QChar dec = core::RegionalFormat::current().decimalSeparator;
    if (dec != u'.')
        t.replace(dec, u'.');
    return t;
}

// Money as the system's plain conversion writes it: no grouping, no
// trailing zero decimals ("1,5", "10").
QString moneyText(core::Money m)
{
    const QChar dec = core::RegionalFormat::current().decimalSeparator;
    QString s = m.toString(core::Money::Decimals, dec, QChar());
    // Zeros are cut only while a separator is present, so the zeros of a whole number survive:
    // "10,00" shrinks to "10," and the next step leaves "10".
    while (s.endsWith(u'0') && s.contains(dec))
        s.chop(1);
    if (s.endsWith(dec))
        s.chop(1);
    return s;
}

// Ranks the kinds that compareValues() may compare by amount; 0 means not a number, and a boolean
// counts as such.
int numericRank(const Value &v)
{
    switch (v.index()) {
    case 1: return 1; // qint64
    case 2: return 2; // Money
    case 3: return 3; // double
    default: return 0;
    }
}

template<typename T>
int threeWay(const T &a, const T &b)
{
    // Uses only operator<, so it serves dates and times as well as numbers.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

qint64 toInt64(const Value &v)
{
    switch (v.index()) {
    case 0: return 0;
    case 1: return std::get<qint64>(v);
    case 2: {
        const core::Money m = std::get<core::Money>(v);
        // A fraction is refused rather than cut, because this overload has no rounding to apply;
        // the caller must choose one through the other overload.
        if (m.raw() % core::Money::Scale != 0)
            throw DataSetError(QStringLiteral("%1 has decimals: read it as an integer with a named rounding")
                                   .arg(moneyText(m)));
        return m.raw() / core::Money::Scale;
    }
    case 3: return doubleToInt64(std::get<double>(v));
    case 4: {
        bool ok = false;
        const QString &s = std::get<QString>(v);
        // Only whole numbers pass: " 42 " gives 42, while "1.5", grouped digits and empty text end
        // in an error.
        const qint64 n = s.trimmed().toLongLong(&ok);
        if (!ok)
            notValid(s, "integer");
        return n;
    }
    case 5: return std::get<bool>(v) ? 1 : 0;
    default: cannotRead(v, "an integer");
    }
}

qint64 toInt64(const Value &v, core::Money::Rounding r)
{
    // The rounding matters for Money alone; the other kinds take the plain reading.
    if (const auto *m = std::get_if<core::Money>(&v))
        return m->toScaled(0, r);
    return toInt64(v);
}

qint32 toInteger(const Value &v)
{
    // Reads at 64 bits first, so that a value too large for 32 bits is reported instead of
    // wrapping: 2147483648 is refused, 2147483647 passes.
    const qint64 n = toInt64(v);
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw DataSetError(QStringLiteral("%1 is out of range for a 32-bit integer").arg(n));
    return static_cast<qint32>(n);
}

core::Money toMoney(const Value &v)
{
    switch (v.index()) {
    case 0: return {};
    case 1: return core::Money::fromInteger(std::get<qint64>(v));
    case 2: return std::get<core::Money>(v);
    case 4: {
        const QString &s = std::get<QString>(v);
        // Text with more decimals than Money keeps is rounded half to even. The empty QChar stands
        // for no grouping separator.
        const auto m = core::Money::parse(s, core::Money::Rounding::HalfEven,
                                          core::RegionalFormat::current().decimalSeparator, QChar());
        if (!m)
            notValid(s, "number");
        return *m;
    }
    default: cannotRead(v, "money"); // a double too: toMoney(v, rounding)
    }
}

core::Money toMoney(const Value &v, core::Money::Rounding r)
{
    switch (v.index()) {
    // Adds the one kind that plain toMoney() refuses. The result is empty when the double does not
    // fit into Money, which becomes an error here.
    case 3: {
        const auto m = db::moneyFromDecimal(std::get<double>(v), r);
        if (!m)
            throw DataSetError(QStringLiteral("%1 is out of range for money").arg(toText(v)));
        return *m;
    }
    case 4: {
        const QString &s = std::get<QString>(v);
        const auto m = core::Money::parse(s, r, core::RegionalFormat::current().decimalSeparator, QChar());
        if (!m)
            notValid(s, "number");
        return *m;
    }
    // Null, integer and Money need no rounding, and the remaining kinds are refused there.
    default: return toMoney(v);
    }
}

double toDouble(const Value &v)
{
    switch (v.index()) {
    case 0: return 0.0;
    case 1: return static_cast<double>(std::get<qint64>(v));
    // The raw count is made a double before the division, so the fraction is kept. A raw count
    // beyond 2^53 may lose its last digits.
    case 2: return static_cast<double>(std::get<core::Money>(v).raw()) / core::Money::Scale;
    case 3: return std::get<double>(v);
    case 4: {
        bool ok = false;
        const QString &s = std::get<QString>(v);
        const double d = localNumber(s).toDouble(&ok);
        if (!ok)
            notValid(s, "floating point");
        return d;
    }
    default: cannotRead(v, "a floating point number");
    }
}

QString toText(const Value &v)
{
    const auto &rf = core::RegionalFormat::current();
    switch (v.index()) {
    case 0: return {};
    case 1: return QString::number(std::get<qint64>(v));
    case 2: return moneyText(std::get<core::Money>(v));
    case 3: {
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as 0.3. Very large or
        // small values come out with an exponent.
        QString s = QString::number(std::get<double>(v), 'g', 15);
        if (rf.decimalSeparator != u'.')
            s.replace(u'.', rf.decimalSeparator);
        return s;
    }
    case 4: return std::get<QString>(v);
    case 5: return std::get<bool>(v) ? QStringLiteral("True") : QStringLiteral("False");
    case 6: return rf.formatDate(std::get<QDate>(v));
    case 7: return rf.formatTime(std::get<QTime>(v));
    case 8: {
        const QDateTime &dt = std::get<QDateTime>(v);
        // A date-time at midnight is written as a date alone; toDateTime() reads such text back as
        // midnight.
        if (dt.isValid() && dt.time() == QTime(0, 0))
            return rf.formatDate(dt.date());
        return rf.formatDateTime(dt);
    }
    case 9: return QString::fromUtf8(std::get<QByteArray>(v));
    }
    return {};
}

// Accepts a boolean, an integer (anything but 0 is true) and a few words in either case, with
// blanks around them ignored. Empty text is an error, unlike null, which reads as false; Money and
// double are refused.
bool toBoolean(const Value &v)
{
    switch (v.index()) {
    case 0: return false;
    case 1: return std::get<qint64>(v) != 0;
    case 5: return std::get<bool>(v);
    case 4: {
        const QString s = std::get<QString>(v).trimmed().toUpper();
        if (s == u"TRUE" || s == u"T" || s == u"1")
            return true;
        if (s == u"FALSE" || s == u"F" || s == u"0")
            return false;
        notValid(std::get<QString>(v), "boolean");
    }
    default: cannotRead(v, "a boolean");
    }
}

QDate toDate(const Value &v)
{
    switch (v.index()) {
    case 0: return {};
    case 6: return std::get<QDate>(v);
    case 8: return std::get<QDateTime>(v).date();
    case 4: {
        const QString &s = std::get<QString>(v);
        // Blank text means no date, not a bad one; coerce() then stores it as null.
        if (s.trimmed().isEmpty())
            return {};
        const auto d = core::RegionalFormat::current().parseDate(s.trimmed());
        if (!d)
            notValid(s, "date");
        return *d;
    }
    default: cannotRead(v, "a date");
    }
}

QTime toTime(const Value &v)
{
    switch (v.index()) {
    case 0: return {};
    case 7: return std::get<QTime>(v);
    case 8: return std::get<QDateTime>(v).time();
    case 4: {
        const QString s = std::get<QString>(v).trimmed();
        if (s.isEmpty())
            return {};
        const QChar sep = core::RegionalFormat::current().timeSeparator;
        // Both placeholders take the regional separator, giving for example "h:m:s". Text such as
        // "9:05" fails this pattern and is tried again without seconds.
        QTime t = QTime::fromString(s, QStringLiteral("h%1m%1s").arg(sep));
        if (!t.isValid())
            t = QTime::fromString(s, QStringLiteral("h%1m").arg(sep));
        if (!t.isValid())
            notValid(s, "time");
        return t;
    }
    default: cannotRead(v, "a time");
    }
}

QDateTime toDateTime(const Value &v)
{
    switch (v.index()) {
    case 0: return {};
    case 6: return QDateTime(std::get<QDate>(v), QTime(0, 0));
    case 8: return std::get<QDateTime>(v);
    case 4: {
        const QString s = std::get<QString>(v).trimmed();
        if (s.isEmpty())
            return {};
        // The first space parts date from time, so "<date> 10:30" gives that date at 10:30 and a
        // date alone gives midnight. Each part is read by its own function, so an error quotes
        // only the part that failed.
        const qsizetype space = s.indexOf(u' ');
        const QDate d = toDate(Value(space < 0 ? s : s.left(space)));
        const QTime t = space < 0 ? QTime(0, 0) : toTime(Value(s.mid(space + 1)));
        return QDateTime(d, t);
    }
    default: cannotRead(v, "a date-time");
    }
}

QByteArray toBytes(const Value &v)
{
    switch (v.index()) {
    case 0: return {};
    // Text is stored as UTF-8, the encoding toText() expects when it reads bytes.
    case 4: return std::get<QString>(v).toUtf8();
    case 9: return std::get<QByteArray>(v);
    default: cannotRead(v, "bytes");
    }
}

Value coerce(const Value &v, const FieldDef &def)
{
    // Null has to leave first: the readers below would turn it into 0, false or empty text. The
    // field's required flag is not looked at here.
    if (isNull(v))
        return v;
    switch (def.type) {
    case FieldType::Integer:
    case FieldType::Int64: {
        // Writing is exact: a fraction is refused, never cut.
        if (const auto *m = std::get_if<core::Money>(&v); m && m->raw() % core::Money::Scale != 0)
            throw DataSetError(QStringLiteral("'%1' is not a valid integer value").arg(toText(v)));
        // toInt64() alone would cut 2.5 to 2. NaN is refused here as well, since it differs from
        // itself; an infinity passes this test and is refused in toInt64().
        if (const auto *d = std::get_if<double>(&v); d && std::trunc(*d) != *d)
            throw DataSetError(QStringLiteral("'%1' is not a valid integer value").arg(toText(v)));
        // An Integer is range-checked at 32 bits and then widened again, because both integer
        // types are held as qint64.
        return def.type == FieldType::Integer ? Value(qint64(toInteger(v))) : Value(toInt64(v));
    }
    case FieldType::Money:
        // Without a rounding a double is refused, so the caller must convert it to Money
        // beforehand.
        return toMoney(v);
    case FieldType::Double:
        return toDouble(v);
    case FieldType::Text: {
        QString s = toText(v);
        // Text that is too long is shortened without an error, in contrast to numbers out of
        // range. A size of 0 sets no limit.
        if (def.size > 0 && s.size() > def.size)
            s.truncate(def.size);
        return s;
    }
    case FieldType::Memo:
        return toText(v);
    case FieldType::Boolean:
        return toBoolean(v);
    case FieldType::Date: {
        const QDate d = toDate(v);
        // An invalid date, as blank text gives, becomes null, so that no cell holds a date that is
        // not one. Time and DateTime do the same.
        return d.isValid() ? Value(d) : Value();
    }
    case FieldType::Time: {
        const QTime t = toTime(v);
        return t.isValid() ? Value(t) : Value();
    }
    case FieldType::DateTime: {
        const QDateTime dt = toDateTime(v);
        return dt.isValid() ? Value(dt) : Value();
    }
    case FieldType::Blob:
        return toBytes(v);
    }
    return v;
}

// Returns -1, 0 or 1. Two nulls are equal and a null sorts before anything else. Values of one
// kind compare directly, numbers of different kinds by amount, and a date against a date-time as
// midnight of that day.
int compareValues(const Value &a, const Value &b, bool caseInsensitive)
{
    const bool an = isNull(a), bn = isNull(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (a.index() == b.index()) {
        switch (a.index()) {
        case 1: return threeWay(std::get<qint64>(a), std::get<qint64>(b));
        // Raw counts can be compared directly because all Money values share one scale.
        case 2: return threeWay(std::get<core::Money>(a).raw(), std::get<core::Money>(b).raw());
        case 3: return threeWay(std::get<double>(a), std::get<double>(b));
        case 4: {
            const int c = std::get<QString>(a).compare(
                std::get<QString>(b), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        case 5: return threeWay(int(std::get<bool>(a)), int(std::get<bool>(b)));
        case 6: return threeWay(std::get<QDate>(a), std::get<QDate>(b));
        case 7: return threeWay(std::get<QTime>(a), std::get<QTime>(b));
        case 8: return threeWay(std::get<QDateTime>(a), std::get<QDateTime>(b));
        case 9: {
            const int c = std::get<QByteArray>(a).compare(std::get<QByteArray>(b));
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        }
        return 0;
    }
    const int ra = numericRank(a), rb = numericRank(b);
    if (ra && rb) {
        // As soon as one side is a double both are compared as doubles, so integers beyond 2^53
        // may lose their last digits and compare equal to a near neighbour.
        if (ra == 3 || rb == 3)
            return threeWay(toDouble(a), toDouble(b));
        if (ra == rb)
            return 0; // not reached: same kinds compare above
        // An integer against money: whole units first, then the fraction.
        const bool intFirst = ra == 1;
        // Splitting the money avoids scaling the integer up, which could overflow.
        const qint64 i = std::get<qint64>(intFirst ? a : b);
        const qint64 raw = std::get<core::Money>(intFirst ? b : a).raw();
        const qint64 whole = raw / core::Money::Scale, frac = raw % core::Money::Scale;
        // 5 against 5.25 has equal whole parts and a positive fraction, giving -1. For -5 against
        // -5.25 the remainder is negative, as it takes the sign of raw, giving 1.
        const int c = i != whole ? threeWay(i, whole) : (frac > 0 ? -1 : (frac < 0 ? 1 : 0));
        // c was worked out with the integer on the left, so it is negated when the integer was b.
        return intFirst ? c : -c;
    }
    if ((a.index() == 6 || a.index() == 8) && (b.index() == 6 || b.index() == 8))
        return threeWay(toDateTime(a), toDateTime(b));
    // Kinds with no common measure are ordered by their place in Value, without converting: the
    // integer 5 sorts before the text "5", and any text before any boolean.
    return threeWay(a.index(), b.index());
}

QVariant toVariant(const Value &v)
{
    switch (v.index()) {
    case 1: return QVariant::fromValue(std::get<qint64>(v));
    case 2: return QVariant::fromValue(std::get<core::Money>(v));
    case 3: return std::get<double>(v);
    case 4: return std::get<QString>(v);
    case 5: return std::get<bool>(v);
    case 6: return std::get<QDate>(v);
    case 7: return std::get<QTime>(v);
    case 8: return std::get<QDateTime>(v);
    case 9: return std::get<QByteArray>(v);
    }
    // Null has no case above and ends here as an invalid QVariant.
    return {};
}

Value fromVariant(const QVariant &v)
{
    if (!v.isValid())
        return {};
    const int id = v.metaType().id();
    // Money's type id is given out at run time and cannot be a case label, so it is tested ahead
    // of the switch. Otherwise it would fall to the default and become text.
    if (id == qMetaTypeId<core::Money>())
        return v.value<core::Money>();
    switch (id) {
    case QMetaType::Nullptr: return {};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Every integer width widens to qint64, the single integer kind of Value, so a value bound
        // as int comes back as qint64.
        return qint64(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QTime: return v.toTime();
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QByteArray: return v.toByteArray();
    // Other types are kept as the text QVariant makes of them, which is empty when it has no
    // conversion.
    default: return v.toString();
    }
}

QString fieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::Int64: return QStringLiteral("Int64");
    case FieldType::Money: return QStringLiteral("Money");
    case FieldType::Double: return QStringLiteral("Double");
    case FieldType::Text: return QStringLiteral("Text");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Blob: return QStringLiteral("Blob");
    }
    // Reached only by a number that is not a declared FieldType; leaving out a default lets the
    // compiler warn about a new type not named here.
    return {};
}

} // namespace ds
