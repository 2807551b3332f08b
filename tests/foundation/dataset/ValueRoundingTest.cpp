/*
 * Checks conversions between double, Money and integer under three roundings, first on bare values
 * and then through the field and row accessors of a data set. A conversion that could lose digits
 * throws unless the caller names a rounding. Money counts in units of 1/10000, so 2.675 is 26750.
 */
#include "foundation/dataset/DataSet.h"

#include <gtest/gtest.h>

using namespace ds;
using core::Money;
using R = Money::Rounding;

namespace {

// A double never becomes Money, nor Money an integer, without a rounding named.
TEST(ValueRounding, DoubleToMoneyAndMoneyToIntegerNameTheirRounding)
{
    // 2.67505 is 26750.5 units: half-even gives 26750, half-up 26751. Half-up moves away from zero
    // for negatives, so -0.5 units becomes -1.
    const struct {
        double value;
        qint64 halfEven, halfUp, truncate; // Money units
    } cases[] = {
        {0.1 + 0.2, 3000, 3000, 3000},
        {2.675, 26750, 26750, 26750},
        {2.67505, 26750, 26751, 26750},
        {2.67515, 26752, 26752, 26751},
        {-2.67505, -26750, -26751, -26750},
        {-0.00005, 0, -1, 0},
    };
    for (const auto &c : cases) {
        const Value v(c.value);
        EXPECT_THROW(toMoney(v), DataSetError) << c.value;
        EXPECT_EQ(toMoney(v, R::HalfEven).raw(), c.halfEven) << c.value;
        EXPECT_EQ(toMoney(v, R::HalfUp).raw(), c.halfUp) << c.value;
        EXPECT_EQ(toMoney(v, R::Truncate).raw(), c.truncate) << c.value;
    }
    // Naming a rounding does not help when the value is beyond Money's range.
    EXPECT_THROW(toMoney(Value(1e300), R::HalfEven), DataSetError);

    const struct {
        qint64 raw;
        qint64 halfEven, halfUp, truncate;
    } toInteger[] = {
        {25000, 2, 3, 2}, {35000, 4, 4, 3}, {-25000, -2, -3, -2}, {-25001, -3, -3, -2}, {70000, 7, 7, 7},
    };
    for (const auto &c : toInteger) {
        const Value v(Money::fromRaw(c.raw));
        EXPECT_EQ(toInt64(v, R::HalfEven), c.halfEven) << c.raw;
        EXPECT_EQ(toInt64(v, R::HalfUp), c.halfUp) << c.raw;
        EXPECT_EQ(toInt64(v, R::Truncate), c.truncate) << c.raw;
    }
    // A whole amount converts without a rounding, while 2.5 throws.
    EXPECT_EQ(toInt64(Value(Money::fromInteger(7))), 7);
    EXPECT_THROW(toInt64(Value(Money::fromRaw(25000))), DataSetError);

    // The accessors of a data set offer the same.
    DataSet ds;
    ds.setFieldDefs({{QStringLiteral("D"), FieldType::Double}});
    ds.open();
    ds.append();
    ds.fieldByName(QStringLiteral("D")).setDouble(2.675);
    ds.post();
    EXPECT_THROW(ds.fieldByName(QStringLiteral("D")).asMoney(), DataSetError);
    // 2.675 lies midway between 267 and 268 cents, and half-even picks the even 268.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("D")).asMoney(R::HalfEven).rounded(2, R::HalfEven), Money::fromCents(268));
    EXPECT_EQ(ds.rowAt(0).asMoney(QStringLiteral("D"), R::Truncate), Money::fromRaw(26750));
}

} // namespace
