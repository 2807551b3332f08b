#pragma once

#include "core/Money.h"

#include <QString>

#include <optional>

namespace db {

// The decimal a FLOAT or DOUBLE PRECISION value stands for, in plain
// notation with '.' ("2.675", "-0.0001", "1200"):
//   - a FLOAT (single precision): the shortest text that reads back as the
//     same float, so a stored 2.675 gives "2.675", not 2.67499995;
//   - a DOUBLE PRECISION: 15 significant digits, as many as every decimal of
//     that length keeps through a double, so 0.1 + 0.2 gives "0.3".
// Empty for infinities and NaN.
QString decimalText(float value);
QString decimalText(double value);

// That decimal as Money, the digits past the 4th decimal rounded with r.
// nullopt when the value is not finite or out of Money's range.
std::optional<core::Money> moneyFromDecimal(float value, core::Money::Rounding r);
std::optional<core::Money> moneyFromDecimal(double value, core::Money::Rounding r);

} // namespace db
