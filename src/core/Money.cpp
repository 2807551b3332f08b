/*
 * Implements Money's arithmetic, scaling, parsing and printing on a 64-bit count of 1/10 000
 * units. Operations that may lose digits compute in 128 bits, round once in divRound, and return
 * to 64 bits through narrow; exact ones use checked 64-bit arithmetic. Results out of range throw
 * MoneyOverflow, except in parse, which returns nullopt. Wrong decimals or scale arguments throw
 * std::invalid_argument, and a zero divisor std::domain_error.
 */
#include "core/Money.h"

#include <limits>

namespace core {

namespace {

// Wide enough for the product of two raw values, so rounding sees the exact result before it is
// narrowed.
__extension__ typedef __int128 Wide;

// Entry n is 10 to the power n; the last, 10^18, is the largest that fits a qint64.
constexpr qint64 kPow10[] = {
    1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
    1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
    100000000000000LL, 1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
    1000000000000000000LL,
};

[[noreturn]] void overflow()
{
    throw MoneyOverflow("money value out of range");
}

qint64 narrow(Wide v)
{
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        overflow();
    return static_cast<qint64>(v);
}

qint64 checkedMul(qint64 a, qint64 b)
{
    qint64 out;
    if (__builtin_mul_overflow(a, b, &out))
        overflow();
    return out;
}

// num / den rounded to an integer with r.
Wide divRound(Wide num, Wide den, Money::Rounding r)
{
    if (den == 0)
        throw std::domain_error("division by zero");
    // A positive den lets the tie test below compare magnitudes; flipping both signs keeps the
    // quotient.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    Wide q = num / den;
    const Wide rem = num % den;
    if (rem == 0 || r == Money::Rounding::Truncate)
        return q;
    // Comparing twice the remainder with den finds the nearer neighbour without fractions. With
    // HalfEven, 25/10 has q 2 and a tie, so it stays 2, while 35/10 goes from 3 to 4.
    const Wide twice = (rem < 0 ? -rem : rem) * 2;
    bool away = twice > den;
    if (twice == den)
        away = r == Money::Rounding::HalfUp || (q % 2 != 0);
    if (away)
        q += num < 0 ? -1 : 1;
    return q;
}

void checkDecimals(int decimals)
{
    if (decimals < 0 || decimals > Money::Decimals)
        throw std::invalid_argument("decimals must be 0..4");
}

void checkScale(int scale)
{
    if (scale < 0 || scale > 18)
        throw std::invalid_argument("scale must be 0..18");
}

// num / den in units of 1/10 000, rounded to `decimals` digits.
Money fromRatio(Wide num, Wide den, Money::Rounding r, int decimals)
{
    checkDecimals(decimals);
    // Dividing by den and step together rounds only once. For 1,2345 to 2 decimals, step is 100:
    // 12345/100 gives 123, and times 100 is raw 12300.
    const qint64 step = kPow10[Money::Decimals - decimals];
    return Money::fromRaw(narrow(divRound(num, den * step, r) * step));
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

Money Money::fromCents(qint64 cents)
{
    return fromRaw(checkedMul(cents, 100));
}

Money Money::fromInteger(qint64 whole)
{
    return fromRaw(checkedMul(whole, Scale));
}

Money Money::fromScaled(qint64 value, int scale)
{
    return fromScaled(value, scale, Rounding::HalfEven);
}

Money Money::fromScaled(qint64 value, int scale, Rounding r)
{
    checkScale(scale);
    if (scale <= Decimals)
        return fromRaw(checkedMul(value, kPow10[Decimals - scale]));
    return fromRaw(narrow(divRound(value, kPow10[scale - Decimals], r)));
}

std::optional<Money> Money::parse(QStringView text, QChar decimalSep, QChar thousandsSep)
{
    return parse(text, Rounding::HalfEven, decimalSep, thousandsSep);
}

std::optional<Money> Money::parse(QStringView text, Rounding r, QChar decimalSep, QChar thousandsSep)
{
    qsizetype i = 0, end = text.size();
    while (i < end && isBlank(text[i]))
        ++i;
    while (end > i && isBlank(text[end - 1]))
        --end;
    // When both separators are the same character it counts as the decimal one, and grouping is
    // off.
    if (thousandsSep == decimalSep)
        thousandsSep = QChar();

    bool negative = false;
    if (i < end && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }

    Wide whole = 0;
    int digits = 0, groupLen = 0;
    bool grouped = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            whole = whole * 10 + (c.unicode() - '0');
            // Checked at every digit, so a long run of digits cannot overflow Wide either.
            if (whole > std::numeric_limits<qint64>::max())
                return std::nullopt;
            ++digits;
            ++groupLen;
        } else if (!thousandsSep.isNull() && c == thousandsSep) {
            // The first group has 1..3 digits, every later one exactly 3.
            if (groupLen == 0 || groupLen > 3 || (grouped && groupLen != 3))
                return std::nullopt;
            grouped = true;
            groupLen = 0;
        } else {
            break;
        }
    }
    // The last group is closed by the end of the loop, not by a separator, so its length is
    // checked here.
    if (grouped && groupLen != 3)
        return std::nullopt;

    qint64 frac = 0;
    int fracDigits = 0;
    int roundDigit = -1;   // first digit past the 4th decimal
    // Tells an exact half from more than a half. With HalfEven "0,12345" is a tie and stays at
    // 1234 units, but "0,123451" sets this flag and becomes 1235.
    bool stickyNonZero = false;
    if (i < end && text[i] == decimalSep) {
        for (++i; i < end; ++i) {
            const QChar c = text[i];
            if (!(c.isDigit() && c.unicode() < 128))
                return std::nullopt;
            const int d = c.unicode() - '0';
            if (fracDigits < Decimals)
                frac = frac * 10 + d;
            else if (roundDigit < 0)
                roundDigit = d;
            else if (d != 0)
                stickyNonZero = true;
            ++fracDigits;
            ++digits;
        }
    }
    // Rejects leftover characters and text without digits, such as "-" or ","; "5," and ",5" both
    // pass.
    if (i != end || digits == 0)
        return std::nullopt;
    // Scales short fractions to units: "0,5" has frac 5, which becomes 5000.
    for (int k = fracDigits; k < Decimals; ++k)
        frac *= 10;

    Wide units = whole * Scale + frac;
    // The magnitude is rounded, so HalfUp goes away from zero and Truncate toward it.
    bool up = false;
    switch (r) {
    case Rounding::Truncate: break;
    case Rounding::HalfUp: up = roundDigit >= 5; break;
    case Rounding::HalfEven: up = roundDigit > 5 || (roundDigit == 5 && (stickyNonZero || units % 2 != 0)); break;
    }
    if (up)
        ++units;
    if (negative)
        units = -units;
    // Tested after the sign is applied, since the negative range reaches one unit further than the
    // positive.
    if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return fromRaw(static_cast<qint64>(units));
}

Money Money::abs() const
{
    // Throws MoneyOverflow for the smallest raw value, through the unary minus.
    return m_raw < 0 ? -*this : *this;
}

qint64 Money::toScaled(int scale, Rounding r) const
{
    checkScale(scale);
    if (scale >= Decimals)
        return checkedMul(m_raw, kPow10[scale - Decimals]);
    return narrow(divRound(m_raw, kPow10[Decimals - scale], r));
}

Money Money::rounded(int decimals, Rounding r) const
{
    // Rounding away from zero close to the 64-bit limits can leave the range and throw; toString
    // shares this.
    return fromRatio(m_raw, 1, r, decimals);
}

QString Money::toString(int decimals, QChar decimalSep, QChar thousandsSep, Rounding r) const
{
    const qint64 v = rounded(decimals, r).raw();
    // Unsigned subtraction gives the magnitude even of the smallest qint64, which has no positive
    // counterpart.
    quint64 mag = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    const quint64 whole = mag / Scale;
    // Drops the zeros that rounding left: with 2 decimals, a remainder of 5600 becomes 56.
    const quint64 frac = (mag % Scale) / quint64(kPow10[Decimals - decimals]);

    const QString digits = QString::number(whole);
    QString out;
    out.reserve(digits.size() * 2 + decimals + 2);
    // Tests the rounded value, so -0,001 at 2 decimals prints "0,00" without a sign.
    if (v < 0)
        out += u'-';
    for (qsizetype k = 0; k < digits.size(); ++k) {
        // A separator goes where the digits left are a multiple of three: "1234" gets one before
        // the 2.
        if (k > 0 && !thousandsSep.isNull() && (digits.size() - k) % 3 == 0)
            out += thousandsSep;
        out += digits[k];
    }
    if (decimals > 0) {
        out += decimalSep;
        // Restores leading zeros, so 1,05 does not print as "1,5".
        out += QString::number(frac).rightJustified(decimals, u'0');
    }
    return out;
}

Money Money::operator+(Money o) const
{
    qint64 out;
    if (__builtin_add_overflow(m_raw, o.m_raw, &out))
        overflow();
    return fromRaw(out);
}

Money Money::operator-(Money o) const
{
    qint64 out;
    if (__builtin_sub_overflow(m_raw, o.m_raw, &out))
        overflow();
    return fromRaw(out);
}

Money Money::operator-() const
{
    if (m_raw == std::numeric_limits<qint64>::min())
        overflow();
    return fromRaw(-m_raw);
}

Money Money::operator*(qint64 quantity) const
{
    return fromRaw(checkedMul(m_raw, quantity));
}

Money Money::percent(Money pct, Rounding r, int decimals) const
{
    // Both operands carry Scale; dividing by 100 * Scale removes one and the percentage. 200,00 at
    // 12,5 is 2000000 * 125000 / 1000000 = 250000, or 25,00.
    return fromRatio(Wide(m_raw) * pct.m_raw, Wide(100) * Scale, r, decimals);
}

Money Money::discounted(Money pct, Rounding r, int decimals) const
{
    // Applies the remaining percentage in one step, so there is one rounding rather than a rounded
    // discount and then a subtraction.
    return fromRatio(Wide(m_raw) * (Wide(100) * Scale - pct.m_raw), Wide(100) * Scale, r, decimals);
}

Money Money::multipliedBy(Money factor, Rounding r, int decimals) const
{
    return fromRatio(Wide(m_raw) * factor.m_raw, Scale, r, decimals);
}

Money Money::dividedBy(qint64 divisor, Rounding r, int decimals) const
{
    return fromRatio(m_raw, divisor, r, decimals);
}

Money Money::dividedBy(Money divisor, Rounding r, int decimals) const
{
    // Scale is multiplied in first because the two units cancel: 10,00 / 4,00 is 100000 * 10000 /
    // 40000 = 25000, or 2,5.
    return fromRatio(Wide(m_raw) * Scale, divisor.m_raw, r, decimals);
}

} // namespace core

// Registered by the library that owns the type, when it is loaded: the
// process's one handling of the type is then this library's, never the copy
// of a package that is unloaded later.
[[maybe_unused]] static const int kMoneyMetaType = qRegisterMetaType<core::Money>();
