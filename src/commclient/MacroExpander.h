#pragma once

#include <QString>

#include <functional>
#include <optional>

// The command-line macro language: ${SECTION,KEY} inserts a configuration
// value, ${&FUNCTION,args...} computes one; both nest; '\' escapes.
namespace UArqIni {

using Lookup = std::function<QString(const QString &section, const QString &key)>;

// Expands the line, pass after pass, while it still holds an expression.
// nullopt when the expansion exceeds the bounds on passes, nesting or length.
std::optional<QString> ExpandeMacros(const Lookup &lookup, const QString &line);

} // namespace UArqIni
