/*
 * Turns dates, times and Money into text and back, using the separators, patterns and currency
 * symbol held in a RegionalFormat. Date and time output all runs through the format overload that
 * takes a QDateTime, which reads the pattern token by token; money is handed to Money with the
 * separators. Date parsing takes just the field order and separator from a pattern, not its
 * widths. Invalid dates and times format as empty text, and unreadable input gives nullopt.
 */
#include "core/RegionalFormat.h"

#include <QStringList>

namespace core {

namespace {

const char *const kShortMonths[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                      "jul", "ago", "set", "out", "nov", "dez"};
// UTF-16 because of names like "março"; the short month names are plain ASCII and are read as
// Latin-1.
const char16_t *const kLongMonths[12] = {u"janeiro", u"fevereiro", u"março", u"abril",
                                         u"maio", u"junho", u"julho", u"agosto",
                                         u"setembro", u"outubro", u"novembro", u"dezembro"};
// Monday first, as QDate::dayOfWeek counts.
const char16_t *const kShortDays[7] = {u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb", u"dom"};
const char16_t *const kLongDays[7] = {u"segunda-feira", u"terça-feira", u"quarta-feira",
                                      u"quinta-feira", u"sexta-feira", u"sábado", u"domingo"};
// The quotes keep the d of "de" from being read as a day token.
constexpr char16_t kLongDateFormat[] = u"dddd, d 'de' mmmm 'de' yyyy";

char16_t upperAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
}

QString number(int value, int width)
{
    // The width is a minimum and cuts nothing: 5 at width 2 gives "05", 12 at width 1 gives "12".
    return QString::number(value).rightJustified(width, u'0');
}

enum class Order { DMY, MDY, YMD };

Order dateOrder(QStringView format)
{
    // Collects D, M and Y in order of first appearance, so "yyyy-mm-dd" gives "YMD". Just the
    // first letter decides, and a pattern with none of them counts as DMY.
    QString seen;
    for (QChar c : format) {
        const char16_t u = upperAscii(c);
        if ((u == u'D' || u == u'M' || u == u'Y') && !seen.contains(QChar(u)))
            seen += QChar(u);
    }
    if (seen.startsWith(u'M'))
        return Order::MDY;
    if (seen.startsWith(u'Y'))
        return Order::YMD;
    return Order::DMY;
}

} // namespace

RegionalFormat &RegionalFormat::current()
{
    // Built on the first call and shared from then on, so a change made through the reference
    // affects later callers.
    static RegionalFormat instance;
    return instance;
}

QString RegionalFormat::format(QStringView fmt, const QDateTime &dt) const
{
    if (!dt.isValid())
        return {};
    const QDate date = dt.date();
    const QTime time = dt.time();
    QString out;
    // Last letter token seen; quoted text and separators leave it alone. This is how "dd/mm hh:mm"
    // prints the month first and the minutes second.
    char16_t lastToken = 0;
    qsizetype i = 0;
    while (i < fmt.size()) {
        const QChar c = fmt[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype close = fmt.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            const qsizetype stop = close < 0 ? fmt.size() : close;
            out += fmt.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'/') {
            out += dateSeparator;
            ++i;
            continue;
        }
        if (c == u':') {
            out += timeSeparator;
            ++i;
            continue;
        }
        char16_t token = upperAscii(c);
        if (token >= u'A' && token <= u'Z') {
            // An m right after an hour token means minutes. Storing it as N makes a further m a
            // month again.
            if (token == u'M' && lastToken == u'H')
                token = u'N';
            lastToken = token;
        }
        qsizetype count = 1;
        // A run is made of identical characters, so "Dd" counts as two tokens of one letter.
        while (i + count < fmt.size() && fmt[i + count] == c)
            ++count;
        const int n = int(qMin<qsizetype>(count, 9));
        switch (token) {
        case u'Y':
            out += n <= 2 ? number(date.year() % 100, 2) : number(date.year(), 4);
            break;
        case u'M':
            if (n <= 2)
                out += number(date.month(), n);
            else if (n == 3)
                out += QLatin1StringView(kShortMonths[date.month() - 1]);
            else
                out += QStringView(kLongMonths[date.month() - 1]);
            break;
        case u'D':
            if (n <= 2)
                out += number(date.day(), n);
            else if (n == 3)
                out += QStringView(kShortDays[date.dayOfWeek() - 1]);
            else if (n == 4)
                out += QStringView(kLongDays[date.dayOfWeek() - 1]);
            else
                out += format(n == 5 ? QStringView(shortDateFormat) : QStringView(kLongDateFormat), dt);
            break;
        case u'H':
            out += number(time.hour(), qMin(n, 2));
            break;
        case u'N':
            out += number(time.minute(), qMin(n, 2));
            break;
        case u'S':
            out += number(time.second(), qMin(n, 2));
            break;
        case u'Z':
            out += number(time.msec(), qMin(n, 3));
            break;
        default:
            // Copies punctuation, spaces and letters without a meaning here unchanged, using the
            // full uncapped count.
            out += fmt.mid(i, count);
            break;
        }
        i += count;
    }
    return out;
}

QString RegionalFormat::format(QStringView fmt, const QDate &d) const
{
    // Midnight is filled in, so time tokens in a date pattern print zeros.
    return d.isValid() ? format(fmt, QDateTime(d, QTime(0, 0))) : QString();
}

QString RegionalFormat::formatDate(const QDate &d) const
{
    return format(shortDateFormat, d);
}

QString RegionalFormat::formatDateTime(const QDateTime &dt) const
{
    // The joined pattern must be a QString that lives until the call returns, because format only
    // views it.
    return format(QString(shortDateFormat + u' ' + timeFormat), dt);
}

QString RegionalFormat::formatTime(const QTime &t) const
{
    // The date is a placeholder needed to build a QDateTime; it shows only if timeFormat holds
    // date tokens.
    return t.isValid() ? format(timeFormat, QDateTime(QDate(2000, 1, 1), t)) : QString();
}

QString RegionalFormat::formatMoney(Money m, int decimals) const
{
    return m.toString(decimals, decimalSeparator, thousandsSeparator);
}

QString RegionalFormat::formatCurrency(Money m) const
{
    const QString s = formatMoney(m);
    // Moves the sign ahead of the symbol: "-5,00" with the symbol R$ becomes "-R$ 5,00".
    if (s.startsWith(u'-'))
        return u'-' + currencySymbol + u' ' + s.mid(1);
    return currencySymbol + u' ' + s;
}

std::optional<Money> RegionalFormat::parseMoney(QStringView text) const
{
    return Money::parse(text, decimalSeparator, thousandsSeparator);
}

std::optional<QDate> RegionalFormat::parseDate(QStringView text) const
{
    return parseDate(text, shortDateFormat);
}

std::optional<QDate> RegionalFormat::parseDate(QStringView text, QStringView fmt) const
{
    QChar sep = dateSeparator;
    // A pattern without '/' names its own separator, the first character that is neither a letter
    // nor a quote: '-' for "yyyy-mm-dd".
    if (!fmt.contains(u'/')) {
        for (QChar c : fmt) {
            if (!c.isLetter() && c != u'\'' && c != u'"') {
                sep = c;
                break;
            }
        }
    }
    const QList<QStringView> parts = text.trimmed().split(sep);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int values[3] = {0, 0, 0};
    int yearDigits = 4;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const QStringView p = parts[k].trimmed();
        if (p.isEmpty() || p.size() > 4)
            return std::nullopt;
        for (QChar c : p) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        values[k] = p.toInt();
    }
    const Order order = dateOrder(fmt);
    // Today only for a missing or two-digit year: reading the clock per value
    // costs more than the rest of the parse.
    const auto thisYear = [] { return QDate::currentDate().year(); };
    int day, month, year;
    // Two parts are day and month of the current year. DMY puts the day first, the other orders
    // the month. yearDigits stays 4, so the century step below is skipped.
    if (parts.size() == 2) {
        year = thisYear();
        day = order == Order::DMY ? values[0] : values[1];
        month = order == Order::DMY ? values[1] : values[0];
    } else {
        const int yi = order == Order::YMD ? 0 : 2;
        year = values[yi];
        // Counts the digits typed, not the value, so "0024" stays year 24 while "24" gets a
        // century.
        yearDigits = int(parts[yi].trimmed().size());
        day = order == Order::DMY ? values[0] : order == Order::MDY ? values[1] : values[2];
        month = order == Order::DMY ? values[1] : order == Order::MDY ? values[0] : values[1];
    }
    if (yearDigits <= 2 && year <= 99) {
        // Picks the one year with these last two digits in the 100 years starting 50 years ago. If
        // this year is 2030, base is 1980: 85 becomes 1985, and 40 gives 1940, then 2040.
        const int base = thisYear() - 50;
        year += base / 100 * 100;
        if (year < base)
            year += 100;
    }
    // QDate checks the combination, which rejects 31 February or month 13.
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace core
