/*
 * Runs a table of texts through load::convert and compares each result, written as a short tagged
 * text, with the expected one. The tag shows the type as well as the value, so a number returned
 * as text would not pass for an integer. Dates and times follow the process-wide regional formats,
 * which are set before the loop and put back after it. A text that doesn't convert throws
 * ConversionError, whose message must name the offending text.
 */
#include "core/RegionalFormat.h"
#include "foundation/load/Conversions.h"

#include <gtest/gtest.h>

namespace {

using load::Conversion;

// The expected value as text, or "!" for a conversion error.
struct ConvCase
{
    // The conversion to run. The decimal separator is passed with every case, but the expected
    // results depend on it just for Money and Float.
    Conversion conversion;
    QString text;
    QChar separator;
    QString expected;
};

QString show(const ds::Value &v)
{
    // Null is tested first. Each later branch asks for one exact type held by the variant and
    // gives it its own prefix, so 007 as Integer shows I7 and as IntegerText shows T7.
    if (ds::isNull(v))
        return QStringLiteral("null");
    // Four fixed decimals and no thousands separator keep the text independent of the regional
    // formats.
    if (const auto *m = std::get_if<core::Money>(&v))
        return QStringLiteral("M") + m->toString(4, u'.', QChar());
    if (const auto *i = std::get_if<qint64>(&v))
        return QStringLiteral("I") + QString::number(*i);
    if (const auto *d = std::get_if<double>(&v))
        return QStringLiteral("F") + QString::number(*d);
    if (const auto *s = std::get_if<QString>(&v))
        return QStringLiteral("T") + *s;
    if (const auto *d = std::get_if<QDate>(&v))
        return QStringLiteral("D") + d->toString(Qt::ISODate);
    if (const auto *t = std::get_if<QTime>(&v))
        return QStringLiteral("H") + t->toString(QStringLiteral("HH:mm:ss.zzz"));
    if (const auto *dt = std::get_if<QDateTime>(&v))
        return QStringLiteral("DT") + dt->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // No case expects this mark, so a value of a type not handled above fails the comparison.
    return QStringLiteral("?");
}

TEST(Conversions, Table)
{
    // The process's formats as the system forces them.
    core::RegionalFormat &rf = core::RegionalFormat::current();
    // A copy, not a reference: rf is the shared object itself, and its fields are about to change.
    const core::RegionalFormat saved = rf;
    rf.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    rf.dateSeparator = u'/';
    rf.timeSeparator = u':';

    const QChar dot = u'.', comma = u',';
    // Integers are limited to 32 bits, so 2147483648 fails while 2147483647 passes. Money rounds
    // to four decimals: 1.23465 lies halfway between 1.2346 and 1.2347 and goes to the even digit
    // 6, where rounding half up would give 1.2347. A DateTime without a time means midnight, and a
    // time alone falls on 1899-12-30. DateTimeOrZero gives that zero date for the same unreadable
    // text that makes DateTime fail.
    const ConvCase cases[] = {
        {Conversion::Text, " a b ", dot, "T a b "},
        {Conversion::Integer, "42", dot, "I42"},
        {Conversion::Integer, " -7 ", dot, "I-7"},
        {Conversion::Integer, "+7", dot, "I7"},
        {Conversion::Integer, "007", dot, "I7"},
        {Conversion::Integer, "2147483647", dot, "I2147483647"},
        {Conversion::Integer, "2147483648", dot, "!"},
        {Conversion::Integer, "-2147483648", dot, "I-2147483648"},
        {Conversion::Integer, "", dot, "!"},
        {Conversion::Integer, "abc", dot, "!"},
        {Conversion::Integer, "1.5", dot, "!"},
        {Conversion::Integer, "17.5", dot, "!"},             // a fractional rate fails the line
        {Conversion::Integer, "1 2", dot, "!"},
        {Conversion::IntegerText, "007", dot, "T7"},
        {Conversion::IntegerText, "A12", dot, "!"},
        {Conversion::Money, "12.50", dot, "M12.5000"},
        {Conversion::Money, "12,50", dot, "!"},               // a comma where "." is the separator
        {Conversion::Money, "12,50", comma, "M12.5000"},
        {Conversion::Money, "12.50", comma, "!"},
        {Conversion::Money, "-0.5", dot, "M-0.5000"},
        {Conversion::Money, "1.23456", dot, "M1.2346"},       // beyond 4 decimals: half to even
        {Conversion::Money, "1.23465", dot, "M1.2346"},
        {Conversion::Money, "1,234.5", dot, "!"},             // no thousands separators
        {Conversion::Money, "7", dot, "M7.0000"},
        {Conversion::Money, "", dot, "!"},
        {Conversion::Float, "1.5", dot, "F1.5"},
        {Conversion::Float, "1,5", comma, "F1.5"},
        {Conversion::Float, "1.5", comma, "!"},
        {Conversion::Float, "2e3", dot, "F2000"},
        {Conversion::Float, "x", dot, "!"},
        {Conversion::Date, "31/01/2024", dot, "D2024-01-31"},
        {Conversion::Date, "31/02/2024", dot, "!"},
        {Conversion::Date, "2024-01-31", dot, "!"},
        {Conversion::Time, "10:20:30", dot, "H10:20:30.000"},
        {Conversion::Time, "10:20", dot, "H10:20:00.000"},
        {Conversion::Time, "10:20:30.5", dot, "H10:20:30.500"},
        {Conversion::Time, "25:00:00", dot, "!"},
        {Conversion::Time, "10", dot, "!"},
        {Conversion::DateTime, "31/01/2024 10:20:30", dot, "DT2024-01-31 10:20:30"},
        {Conversion::DateTime, "31/01/2024", dot, "DT2024-01-31 00:00:00"},
        {Conversion::DateTime, "01/01/1900", dot, "DT1900-01-01 00:00:00"},
        {Conversion::DateTime, "10:20:30", dot, "DT1899-12-30 10:20:30"},   // a time alone: on the date 0
        {Conversion::DateTime, "31/01/2024 99:00", dot, "!"},
        {Conversion::DateTime, "", dot, "!"},
        {Conversion::DateTime, "ontem", dot, "!"},
        {Conversion::DateTimeOrZero, "", dot, "DT1899-12-30 00:00:00"},
        {Conversion::DateTimeOrZero, "xx", dot, "DT1899-12-30 00:00:00"},
        {Conversion::DateTimeOrZero, "05/06/2023", dot, "DT2023-06-05 00:00:00"},
    };
    for (const ConvCase &c : cases) {
        QString got;
        // The try block is inside the loop, so a failed conversion ends only its own case.
        try {
            got = show(load::convert(c.conversion, c.text, c.separator));
        } catch (const load::ConversionError &e) {
            got = QStringLiteral("!");
            // For an empty text this holds trivially, since every string contains the empty one.
            EXPECT_TRUE(e.message().contains(c.text)) << e.message().toStdString();
        }
        EXPECT_EQ(got, c.expected) << "conversion " << int(c.conversion) << " of '" << c.text.toStdString() << "'";
    }
    // Other tests in the same process read the same object, so the saved formats go back.
    rf = saved;
}

TEST(Conversions, ErrorNamesTheValue)
{
    try {
        load::toInteger(u"abc");
        // Reached only if nothing was thrown; without it, a conversion that accepted "abc" would
        // let the test pass.
        FAIL();
    } catch (const load::ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'abc' is not a valid integer value"));
    }
}

} // namespace
