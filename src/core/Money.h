#pragma once

#include <QChar>
#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>
#include <stdexcept>

namespace core {

// Thrown when a Money operation would not fit in 64 bits.
class MoneyOverflow : public std::overflow_error
{
public:
    using std::overflow_error::overflow_error;
};

// Fixed-point money: a 64-bit integer in units of 1/10 000.
// Every operation that can lose digits takes the rounding it applies.
class Money
{
public:
    enum class Rounding {
        Truncate, // toward zero
        HalfEven, // ties to the even neighbour (banker's rounding)
        HalfUp,   // ties away from zero
    };
    static constexpr qint64 Scale = 10000;
    static constexpr int Decimals = 4;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 units) { Money m; m.m_raw = units; return m; }
    static Money fromCents(qint64 cents);
    static Money fromInteger(qint64 whole);
    // A scaled decimal (DECIMAL(p,scale) raw value): fromScaled(12345, 2) is 123,45.
    // Scales above 4 round half to even; scale must be 0..18.
    static Money fromScaled(qint64 value, int scale);
    static Money fromScaled(qint64 value, int scale, Rounding r);
    // "1.234,56", "-0,5", "12", " 7 ": optional sign, thousands separators only
    // in whole groups of three, up to 4 decimals (more are rounded half to even,
    // as the system's currency conversion does). nullopt when not a number or
    // out of range. A null thousandsSep accepts no grouping.
    static std::optional<Money> parse(QStringView text, QChar decimalSep = u',', QChar thousandsSep = u'.');
    // As parse, with the rounding of the digits past the 4th decimal named.
    static std::optional<Money> parse(QStringView text, Rounding r, QChar decimalSep = u',',
                                      QChar thousandsSep = u'.');

    constexpr qint64 raw() const { return m_raw; }
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }
    Money abs() const;

    // To a DECIMAL(p,scale) raw value (scale 0..18).
    qint64 toScaled(int scale, Rounding r) const;
    // Keeps `decimals` (0..4) digits.
    Money rounded(int decimals, Rounding r) const;
    Money truncatedToCents() const { return rounded(2, Rounding::Truncate); }

    // "1.234,56"; a null thousandsSep writes no grouping. Rounds to `decimals`
    // (0..4) with r (half away from zero by default, as the system's formatting does).
    QString toString(int decimals = 2, QChar decimalSep = u',', QChar thousandsSep = u'.',
                     Rounding r = Rounding::HalfUp) const;

    // Exact arithmetic; MoneyOverflow when the result does not fit.
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money operator-() const;
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    Money operator*(qint64 quantity) const;
    Money &operator*=(qint64 quantity) { return *this = *this * quantity; }

    // The exact product or quotient rounded to `decimals` (0..4) with r.
    // percent: this * pct / 100; discounted: this * (100 - pct) / 100;
    // multipliedBy: this * factor (factor read as a plain decimal number);
    // dividedBy: this / divisor (std::domain_error on a zero divisor).
    Money percent(Money pct, Rounding r, int decimals = 4) const;
    Money discounted(Money pct, Rounding r, int decimals = 4) const;
    Money multipliedBy(Money factor, Rounding r, int decimals = 4) const;
    Money dividedBy(qint64 divisor, Rounding r, int decimals = 4) const;
    Money dividedBy(Money divisor, Rounding r, int decimals = 4) const;

    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr std::strong_ordering operator<=>(Money a, Money b) { return a.m_raw <=> b.m_raw; }

private:
    qint64 m_raw = 0;
};

inline Money operator*(qint64 quantity, Money m) { return m * quantity; }

} // namespace core

Q_DECLARE_METATYPE(core::Money)
