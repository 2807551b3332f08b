/*
 * Checks how dates, times and amounts are turned into text and back under a set of regional
 * settings. A default-constructed object carries the Brazilian forms, and its public fields can be
 * changed to alter separators and patterns. Formatting walks a pattern in which the meaning of a
 * letter group can depend on what precedes it. One shared instance serves the whole process, so a
 * test that changes it has to put it back.
 */
#include "core/RegionalFormat.h"

#include <gtest/gtest.h>

namespace {

using core::Money;
using core::RegionalFormat;

// Day and month are different single digits, so swapped fields and missing zero padding both show;
// 45 ms has to print as 045.
const QDateTime kWhen(QDate(2024, 3, 5), QTime(14, 7, 9, 45));   // a Tuesday

TEST(RegionalFormat, DefaultsAreTheSystemsForcedSettings)
{
    const RegionalFormat f;
    EXPECT_EQ(f.formatDate(kWhen.date()), "05/03/2024");
    EXPECT_EQ(f.formatTime(kWhen.time()), "14:07:09");
    EXPECT_EQ(f.formatDateTime(kWhen), "05/03/2024 14:07:09");
    EXPECT_EQ(f.formatMoney(Money::fromRaw(12345600)), "1.234,56");
    EXPECT_EQ(f.formatMoney(Money::fromRaw(12345678), 4), "1.234,5678");
    EXPECT_EQ(f.formatCurrency(Money::fromRaw(12345600)), "R$ 1.234,56");
    // The minus sign goes in front of the currency symbol, not between symbol and digits.
    EXPECT_EQ(f.formatCurrency(Money::fromRaw(-10000)), "-R$ 1,00");
    EXPECT_EQ(f.parseMoney(u"1.234,56"), Money::fromRaw(12345600));
    EXPECT_EQ(f.formatDate(QDate()), "");
}

TEST(RegionalFormat, FormatTexts)
{
    struct Case { const char *format; const char *expected; };
    // In hh:mm mm only the first mm follows the hour, giving minutes 07 and then month 03. Five
    // d's expand to the short date format, and quoted text is copied as it stands.
    const Case cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"dd/MM/yyyy", "05/03/2024"},
        {"mm/dd/yyyy", "03/05/2024"},
        {"d/m/yy", "5/3/24"},
        {"yyyy-mm-dd hh:mm:ss", "2024-03-05 14:07:09"},   // mm after an hour is minutes
        {"HH:MM:SS:ZZZ", "14:07:09:045"},
        {"hh:nn", "14:07"},
        {"hh:mm mm", "14:07 03"},
        {"ddd, d mmm", "ter, 5 mar"},
        {"dddd, d 'de' mmmm", "terça-feira, 5 de março"},
        {"\"dia\" dd", "dia 05"},
        {"ddddd", "05/03/2024"},
        {"yyyymmdd", "20240305"},
    };
    const RegionalFormat f;
    for (const Case &c : cases)
        EXPECT_EQ(f.format(QString::fromUtf8(c.format), kWhen), QString::fromUtf8(c.expected)) << c.format;

    RegionalFormat dashed;
    // A slash or colon in a pattern is a placeholder for the configured separator, not a literal
    // character.
    dashed.dateSeparator = u'-';
    dashed.timeSeparator = u'.';
    EXPECT_EQ(dashed.format(u"dd/mm/yyyy hh:nn", kWhen), "05-03-2024 14.07");
}

TEST(RegionalFormat, ParseDate)
{
    const RegionalFormat f;
    // A date typed without a year takes the current one, so the expected value has to come from
    // the clock.
    const int year = QDate::currentDate().year();
    struct Case { const char *text; const char *format; QDate expected; };
    const Case cases[] = {
        {"05/03/2024", "dd/MM/yyyy", QDate(2024, 3, 5)},
        {" 5/3/2024 ", "dd/MM/yyyy", QDate(2024, 3, 5)},
        {"03/05/2024", "mm/dd/yyyy", QDate(2024, 3, 5)},
        {"2024-03-05", "yyyy-mm-dd", QDate(2024, 3, 5)},
        {"29/02/2024", "dd/mm/yyyy", QDate(2024, 2, 29)},
        {"05/03", "dd/mm/yyyy", QDate(year, 3, 5)},
        {"05/03/00", "dd/mm/yyyy", QDate(2000, 3, 5)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(f.parseDate(QString::fromUtf8(c.text), QString::fromUtf8(c.format)), c.expected) << c.text;
    EXPECT_EQ(f.parseDate(u"05/03/2024"), QDate(2024, 3, 5));
    // A bad date gives an empty optional. This covers impossible days, a separator other than the
    // one in the format, empty fields and trailing text.
    for (const char *bad : {"", "31/02/2024", "abc", "05-03-2024", "1/2/3/4", "05/13/2024", "5//2024", "05/03/2024 10:00"})
        EXPECT_FALSE(f.parseDate(QString::fromUtf8(bad)).has_value()) << bad;

    // Two-digit years fall within 50 years of this year.
    const auto near = f.parseDate(QString("01/01/%1").arg((year + 10) % 100, 2, 10, QChar(u'0')));
    ASSERT_TRUE(near.has_value());
    EXPECT_EQ(near->year(), year + 10);
    // With 2024 as the current year this types 84, and 2084 would be 60 years away, so 1984 is
    // chosen, 40 years back. Padding to two digits keeps a year such as 05 from being typed as 5.
    const auto past = f.parseDate(QString("01/01/%1").arg((year + 60) % 100, 2, 10, QChar(u'0')));
    ASSERT_TRUE(past.has_value());
    EXPECT_EQ(past->year(), year - 40);
}

TEST(RegionalFormat, CurrentIsOneProcessInstance)
{
    RegionalFormat &a = RegionalFormat::current();
    // Takes a copy, because the reference above writes straight into the shared instance. Without
    // the restore below, later tests in the same process would see month-first dates.
    const RegionalFormat saved = a;
    a.shortDateFormat = QStringLiteral("mm/dd/yyyy");
    EXPECT_EQ(RegionalFormat::current().formatDate(kWhen.date()), "03/05/2024");
    a = saved;
    EXPECT_EQ(RegionalFormat::current().formatDate(kWhen.date()), "05/03/2024");
}

} // namespace
