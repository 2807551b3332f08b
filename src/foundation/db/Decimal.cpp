/*
 * Turns binary floating values into decimal text and then into Money. std::to_chars writes
 * scientific notation, plain() moves the decimal point to get ordinary notation, and toMoney()
 * parses that text with the caller's rounding. Going through text means the rounding works on
 * decimal digits, not on the binary remainder behind them.
 */
#include "foundation/db/Decimal.h"

#include <charconv>
#include <cmath>
#include <string>

namespace db {

namespace {

// "-1.2345e-03" -> "-0.0012345"
QString plain(const char *first, const char *last)
{
    const bool negative = first != last && *first == '-';
    if (negative)
        ++first;
    std::string digits;
    const char *p = first;
    for (; p != last && *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    int exponent = 0;
    if (p != last) {
        ++p;
        if (p != last && *p == '+')
            ++p;
        std::from_chars(p, last, exponent);
    }
    // Zeros at the end carry no value here since the exponent is held apart; a zero value loses
    // all its digits and returns "0" without a sign.
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty())
        return QStringLiteral("0");
    // For "1.2345e-03" the digits are "12345" and point is -2, giving "0." + "00" + "12345"; for
    // "1.2e+03" point is 4, so "12" is padded to "1200".
    const int point = 1 + exponent; // digits before the decimal point
    std::string out;
    if (point <= 0)
        out = "0." + std::string(size_t(-point), '0') + digits;
    else if (size_t(point) >= digits.size())
        out = digits + std::string(size_t(point) - digits.size(), '0');
    else
        out = digits.substr(0, size_t(point)) + '.' + digits.substr(size_t(point));
    return QString::fromLatin1((negative ? "-" : "") + out);
}

std::optional<core::Money> toMoney(const QString &text, core::Money::Rounding r)
{
    if (text.isEmpty())
        return std::nullopt;
    return core::Money::parse(text, r, u'.', QChar());
}

} // namespace

QString decimalText(float value)
{
    if (!std::isfinite(value))
        return {};
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    return plain(buffer, end);
}

QString decimalText(double value)
{
    if (!std::isfinite(value))
        return {};
    char buffer[64];
    // Precision 14 counts the digits after the first one, hence 15 significant digits.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
    return plain(buffer, end);
}

std::optional<core::Money> moneyFromDecimal(float value, core::Money::Rounding r)
{
    return toMoney(decimalText(value), r);
}

std::optional<core::Money> moneyFromDecimal(double value, core::Money::Rounding r)
{
    return toMoney(decimalText(value), r);
}

} // namespace db
