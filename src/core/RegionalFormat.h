#pragma once

#include "core/Money.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

namespace core {

// The process's regional formats (the machine's locale is never changed).
//
// Date and time formats are format texts as the system writes them,
// case-insensitive: d dd (day), ddd dddd (day name), ddddd (short date),
// m mm (month; minutes right after an hour field), mmm mmmm (month name),
// yy yyyy, h hh, n nn (minutes), s ss, z zzz, "/" the date separator,
// ":" the time separator, text in '...' or "..." copied as is.
// So "dd/mm/yyyy", "dd/MM/yyyy", "mm/dd/yyyy" and "HH:MM:SS:ZZZ" all work.
class RegionalFormat
{
public:
    QChar decimalSeparator = u',';
    QChar thousandsSeparator = u'.';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
    QString timeFormat = QStringLiteral("hh:mm:ss");
    QString currencySymbol = QStringLiteral("R$");

    static RegionalFormat &current();   // the process's one instance

    QString formatDate(const QDate &d) const;                 // with shortDateFormat
    QString formatDateTime(const QDateTime &dt) const;        // short date + " " + timeFormat
    QString formatTime(const QTime &t) const;                 // with timeFormat
    QString format(QStringView format, const QDateTime &dt) const;
    QString format(QStringView format, const QDate &d) const;

    QString formatMoney(Money m, int decimals = 2) const;     // "1.234,56"
    QString formatCurrency(Money m) const;                    // "R$ 1.234,56", "-R$ 1,00"
    std::optional<Money> parseMoney(QStringView text) const;

    // Day, month and year in the order of shortDateFormat (or of the given
    // format), split at dateSeparator; two-digit years fall within 50 years
    // of today's year; a date without year is in the current year.
    std::optional<QDate> parseDate(QStringView text) const;
    std::optional<QDate> parseDate(QStringView text, QStringView format) const;
};

} // namespace core
