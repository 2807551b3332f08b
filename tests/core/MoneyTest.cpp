/*
 * Checks a fixed-point money value that holds a signed 64-bit count of ten-thousandths, so 1,5 is
 * raw 15000. Most tests walk a table of cases, and a failing row is named by the text streamed
 * after the check. Expected values are largely written as decimal literals that go through the
 * parser, so a parsing error would show up in the arithmetic tests too; the parse tests therefore
 * compare raw integers instead. Ties, signs and the two ends of the 64-bit range get the closest
 * attention.
 */
#include "core/Money.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <limits>

namespace core {
// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in the namespace of
// Money. It shows all four decimals plus the raw count, because two amounts that look alike at two
// decimals may still differ.
void PrintTo(Money m, std::ostream *os)
{
    *os << m.toString(4).toStdString() << " (raw " << m.raw() << ")";
}
} // namespace core

namespace {

using core::Money;
using R = Money::Rounding;

// Turns a literal into an amount with the default separators and half-to-even rounding. Digits
// past the fourth decimal are rounded here, before the operation under test sees the value. A
// malformed literal throws, which fails the test instead of dereferencing an empty optional.
Money m(const char *text)
{
    const auto v = Money::parse(QString::fromUtf8(text));
    if (!v)
        throw std::runtime_error(std::string("bad literal ") + text);
    return *v;
}

TEST(Money, Parse)
{
    struct Case { const char *text; qint64 raw; };
    // One raw unit is 0,0001, so 0,00015 is 1.5 units, a tie that goes to the even 2, while
    // 0,00005 is 0.5 and goes to 0. The last entry has no positive counterpart in 64 bits: reading
    // the digits into a positive qint64 and negating afterwards would overflow.
    const Case ok[] = {
        {"1.234,56", 12345600},
        {"-0,5", -5000},
        {"12", 120000},
        {" 7 ", 70000},
        {"+3,1", 31000},
        {",5", 5000},
        {"5,", 50000},
        {"0001,2345", 12345},
        {"1.234.567,8912", 12345678912},
        {"-1.000", -10000000},
        // Past the 4th decimal: half to even.
        {"0,00005", 0},
        {"0,00015", 2},
        {"0,000150", 2},
        {"0,000151", 2},
        {"0,00014999", 1},
        {"-0,00015", -2},
        {"922.337.203.685.477,5807", std::numeric_limits<qint64>::max()},
        {"-922337203685477,5808", std::numeric_limits<qint64>::min()},
    };
    for (const Case &c : ok) {
        const auto v = Money::parse(QString::fromUtf8(c.text));
        // Stops the test on an empty result, since the next line dereferences it.
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->raw(), c.raw) << c.text;
    }
    // Malformed text gives an empty optional, not an exception. A dot is accepted only in front of
    // full groups of three digits, so 1.5 and 1.2345 are refused rather than read as decimals.
    // 922337203685477,5808 is one raw unit above the maximum.
    for (const char *bad : {"", " ", "-", "+", ",", "abc", "12a", "1,2,3", "1.5", "1.23,4", "1..234", ".123",
                            "1.2345", "12.", "1 234", "922337203685477,5808", "99999999999999999999", "1e5",
                            "R$ 1,00"})
        EXPECT_FALSE(Money::parse(QString::fromUtf8(bad)).has_value()) << bad;

    // Other separators, and no grouping at all.
    EXPECT_EQ(Money::parse(u"1,234.5", u'.', u',')->raw(), 12345000);
    // A null QChar as the thousands separator switches grouping off, and any grouping character in
    // the text then makes it invalid.
    EXPECT_EQ(Money::parse(u"12.34", u'.', QChar())->raw(), 123400);
    EXPECT_FALSE(Money::parse(u"1,234.5", u'.', QChar()).has_value());
}

TEST(Money, ToString)
{
    struct Case { qint64 raw; int decimals; QChar dec, thou; const char *text; };
    // Raw 1250 is 0,125 and is shown as 0,13 by the default rounding. Raw -40 is -0,004, which
    // rounds to zero and must lose its sign.
    const Case cases[] = {
        {12345600, 2, u',', u'.', "1.234,56"},
        {-5000, 2, u',', u'.', "-0,50"},
        {0, 2, u',', u'.', "0,00"},
        {1234567890000, 2, u',', u'.', "123.456.789,00"},
        {1000000, 2, u',', u'.', "100,00"},
        {12345678, 4, u',', u'.', "1.234,5678"},
        {12345678, 0, u',', u'.', "1.235"},
        {12345600, 2, u'.', QChar(), "1234.56"},
        {1250, 2, u',', u'.', "0,13"},       // display rounding: half away from zero
        {-1250, 2, u',', u'.', "-0,13"},
        {-40, 2, u',', u'.', "0,00"},        // no negative zero
        {std::numeric_limits<qint64>::min(), 4, u',', u'.', "-922.337.203.685.477,5808"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Money::fromRaw(c.raw).toString(c.decimals, c.dec, c.thou), QString::fromUtf8(c.text)) << c.raw;
    // The same 0,125 with an explicit mode goes to the even cent, so display and calculation can
    // round differently.
    EXPECT_EQ(Money::fromRaw(1250).toString(2, u',', u'.', R::HalfEven), "0,12");
}

TEST(Money, Rounding)
{
    struct Case { const char *value; int decimals; R r; const char *expected; };
    // At two decimals 0,125 is 12.5 cents and goes to 12, while 0,135 is 13.5 and goes to 14.
    // HalfUp moves ties away from zero, so -0,125 becomes -0,13, and Truncate moves toward zero
    // for both signs.
    const Case cases[] = {
        {"0,125", 2, R::HalfEven, "0,12"},
        {"0,135", 2, R::HalfEven, "0,14"},
        {"-0,125", 2, R::HalfEven, "-0,12"},
        {"-0,135", 2, R::HalfEven, "-0,14"},
        {"0,1251", 2, R::HalfEven, "0,13"},
        {"2,5", 0, R::HalfEven, "2"},
        {"3,5", 0, R::HalfEven, "4"},
        {"0,125", 2, R::HalfUp, "0,13"},
        {"-0,125", 2, R::HalfUp, "-0,13"},
        {"0,1249", 2, R::HalfUp, "0,12"},
        {"0,129", 2, R::Truncate, "0,12"},
        {"-0,129", 2, R::Truncate, "-0,12"},
        {"1,23456", 4, R::Truncate, "1,2346"},   // the literal itself rounds on parse
        {"7,99", 4, R::Truncate, "7,99"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(m(c.value).rounded(c.decimals, c.r), m(c.expected)) << c.value << " -> " << c.decimals;
    EXPECT_EQ(m("10,999").truncatedToCents(), m("10,99"));
    EXPECT_EQ(m("-10,999").truncatedToCents(), m("-10,99"));
    // Four decimals are all the value stores, so asking for a fifth is an argument error, not a
    // no-op.
    EXPECT_THROW(m("1").rounded(5, R::HalfEven), std::invalid_argument);
}

TEST(Money, ParseNamesItsRounding)
{
    struct Case { const char *text; qint64 halfEven, halfUp, truncate; };
    // 2,67505 is 26750.5 raw units: 26750 to even, 26751 half up, 26750 cut. In 2,675050001 the
    // far digit lifts the value above the tie, so every digit has to count before the mode is
    // applied.
    const Case cases[] = {
        {"2,67505", 26750, 26751, 26750},
        {"2,67515", 26752, 26752, 26751},
        {"2,675050001", 26751, 26751, 26750},
        {"-2,67505", -26750, -26751, -26750},
        {"-0,00005", 0, -1, 0},
        {"0,00004999", 0, 0, 0},
        {"2,675", 26750, 26750, 26750},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Money::parse(QString::fromLatin1(c.text), R::HalfEven)->raw(), c.halfEven) << c.text;
        EXPECT_EQ(Money::parse(QString::fromLatin1(c.text), R::HalfUp)->raw(), c.halfUp) << c.text;
        EXPECT_EQ(Money::parse(QString::fromLatin1(c.text), R::Truncate)->raw(), c.truncate) << c.text;
    }
    EXPECT_EQ(Money::parse(u"2,67505")->raw(), 26750); // without a rounding: half to even
}

TEST(Money, ScaledDecimals)
{
    // The second argument is the number of decimals in the integer: 12345 with 2 means 123,45.
    EXPECT_EQ(Money::fromScaled(12345, 2), m("123,45"));
    EXPECT_EQ(Money::fromScaled(-5, 1), m("-0,5"));
    EXPECT_EQ(Money::fromScaled(7, 0), m("7"));
    EXPECT_EQ(Money::fromScaled(123456785, 6), m("123,4568"));
    // 123,456750 is 1234567.5 raw units and goes to the even 1234568; the next case, 1234566.5,
    // goes down to 1234566.
    EXPECT_EQ(Money::fromScaled(123456750, 6), m("123,4568"));      // ties to even
    EXPECT_EQ(Money::fromScaled(123456650, 6), m("123,4566"));
    EXPECT_EQ(Money::fromScaled(123456775, 6, R::Truncate), m("123,4567"));
    EXPECT_EQ(Money::fromCents(-199), m("-1,99"));
    EXPECT_EQ(Money::fromInteger(3), m("3"));

    EXPECT_EQ(m("123,45").toScaled(2, R::Truncate), 12345);
    // 123.5 cents goes to 124, and 124.5 in the next check also goes to 124; only HalfUp takes the
    // latter to 125.
    EXPECT_EQ(m("1,235").toScaled(2, R::HalfEven), 124);
    EXPECT_EQ(m("1,245").toScaled(2, R::HalfEven), 124);
    EXPECT_EQ(m("1,245").toScaled(2, R::HalfUp), 125);
    EXPECT_EQ(m("-1,245").toScaled(2, R::HalfUp), -125);
    EXPECT_EQ(m("1,2345").toScaled(6, R::Truncate), 1234500);
    // A scale of 19 is refused as an argument. The scale of 18 two checks below is accepted, and
    // there it is the result, 10 to the 24th, that does not fit.
    EXPECT_THROW(Money::fromScaled(1, 19), std::invalid_argument);
    EXPECT_THROW(Money::fromScaled(std::numeric_limits<qint64>::max() / 10, 2), core::MoneyOverflow);
    EXPECT_THROW(m("1000000").toScaled(18, R::Truncate), core::MoneyOverflow);
}

TEST(Money, ArithmeticIsExact)
{
    EXPECT_EQ(m("0,1") + m("0,2"), m("0,3"));
    EXPECT_EQ(m("1") - m("1,0001"), m("-0,0001"));
    EXPECT_EQ(-m("2,5"), m("-2,5"));
    EXPECT_EQ(m("10,99") * 3, m("32,97"));
    EXPECT_EQ(3 * m("10,99"), m("32,97"));
    // A default-constructed amount is zero, so it can start a sum. Ten times 0,1 gives exactly 1,
    // which binary floating point would miss.
    Money total;
    for (int i = 0; i < 10; ++i)
        total += m("0,1");
    EXPECT_EQ(total, m("1"));
    EXPECT_LT(m("-1"), m("0,0001"));
    EXPECT_GE(m("2"), m("2,0000"));
    EXPECT_EQ(m("-3").abs(), m("3"));
    const QVariant v = QVariant::fromValue(m("1,5"));
    EXPECT_EQ(v.value<Money>(), m("1,5"));
}

TEST(Money, PercentAndDivision)
{
    struct Case { Money value; Money result; const char *what; };
    // The amounts are computed while the table is built; the loop only compares them. The optional
    // last argument is the number of decimals of the result: half of 0,05 is 0,025, which at two
    // decimals is 0,02 to even and 0,03 half up.
    const Case cases[] = {
        {m("200").percent(m("12,5"), R::HalfEven), m("25"), "200 x 12,5%"},
        {m("0,07").percent(m("50"), R::HalfEven), m("0,035"), "exact at 4 decimals"},
        {m("0,05").percent(m("50"), R::HalfEven, 2), m("0,02"), "tie to even"},
        {m("0,05").percent(m("50"), R::HalfUp, 2), m("0,03"), "tie up"},
        {m("0,07").percent(m("50"), R::HalfEven, 2), m("0,04"), "tie to even (up)"},
        {m("0,0001").percent(m("50"), R::HalfEven), m("0"), "0,00005 to even"},
        {m("0,0003").percent(m("50"), R::HalfEven), m("0,0002"), "0,00015 to even"},
        {m("-0,0003").percent(m("50"), R::HalfEven), m("-0,0002"), "negative tie"},
        {m("-0,0003").percent(m("50"), R::Truncate), m("-0,0001"), "truncate toward zero"},
        {m("10,99").discounted(m("7,5"), R::HalfEven), m("10,1658"), "10,16575 to even"},
        {m("10,99").discounted(m("7,5"), R::Truncate, 2), m("10,16"), ""},
        {m("100").discounted(m("100"), R::HalfEven), m("0"), ""},
        {m("12,34").multipliedBy(m("1,5"), R::HalfEven), m("18,51"), ""},
        {m("10").dividedBy(3, R::HalfEven), m("3,3333"), ""},
        {m("2").dividedBy(3, R::HalfEven, 2), m("0,67"), ""},
        {m("-2").dividedBy(3, R::Truncate, 2), m("-0,66"), ""},
        {m("1").dividedBy(m("8"), R::HalfEven), m("0,125"), ""},
        {m("1").dividedBy(m("-0,5"), R::HalfEven), m("-2"), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.value, c.result) << c.what;
    // The integer and the Money divisor both report zero with the same exception type.
    EXPECT_THROW(m("1").dividedBy(0, R::HalfEven), std::domain_error);
    EXPECT_THROW(m("1").dividedBy(Money(), R::HalfEven), std::domain_error);
}

// A discounted unit price is cut to whole cents before it is multiplied by
// the quantity; rounding the line total instead gives another (wrong) value.
TEST(Money, DiscountedUnitPriceIsTruncatedBeforeQuantity)
{
    const Money price = m("10,99");
    const Money discount = m("7,5");
    const qint64 quantity = 3;
    // 10,99 less 7,5% is 10,16575, kept as 10,1658 and cut to 10,16; times 3 that is 30,48.
    // Without the cut, 10,1658 times 3 is 30,4974, which rounds to 30,50.
    const Money unit = price.discounted(discount, R::HalfEven).truncatedToCents();
    EXPECT_EQ(unit, m("10,16"));
    EXPECT_EQ(unit * quantity, m("30,48"));
    EXPECT_EQ(price.discounted(discount, R::HalfEven).multipliedBy(Money::fromInteger(quantity), R::HalfEven, 2),
              m("30,5"));
}

TEST(Money, OverflowIsGuarded)
{
    // The largest DECIMAL(10,2) price times a large quantity.
    const Money maxPrice = m("99.999.999,99");
    EXPECT_EQ(maxPrice * 100000, m("9.999.999.999.000"));
    // The price is 999999999900 raw units; times ten million that is about 9.99e18, above the
    // 64-bit limit of about 9.22e18.
    EXPECT_THROW(maxPrice * 10000000, core::MoneyOverflow);
    EXPECT_THROW(maxPrice * std::numeric_limits<qint64>::min(), core::MoneyOverflow);
    const Money max = Money::fromRaw(std::numeric_limits<qint64>::max());
    EXPECT_THROW(max + Money::fromRaw(1), core::MoneyOverflow);
    // The negated maximum is one above the minimum, so subtracting 1 would still fit and 2 is the
    // first step that does not.
    EXPECT_THROW(-max - Money::fromRaw(2), core::MoneyOverflow);
    EXPECT_THROW(-Money::fromRaw(std::numeric_limits<qint64>::min()), core::MoneyOverflow);
    EXPECT_THROW(Money::fromCents(std::numeric_limits<qint64>::max()), core::MoneyOverflow);
    // Intermediate products are wide: no overflow before the division.
    EXPECT_EQ(max.percent(m("100"), R::HalfEven), max);
    // The raw product with 5000 is far beyond 64 bits, yet the halved result fits. Only the final
    // value decides whether overflow is thrown, as the doubling below shows.
    EXPECT_EQ(max.multipliedBy(m("0,5"), R::Truncate), Money::fromRaw(std::numeric_limits<qint64>::max() / 2));
    EXPECT_THROW(max.multipliedBy(m("2"), R::Truncate), core::MoneyOverflow);
}

} // namespace
