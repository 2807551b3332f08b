#pragma once

#include <QString>

namespace Utils {

// Forces the process's regional formats (never the machine's). With `ask`,
// the stored choice ARMAZENARCONFIGURACAOREGIONAL decides whether the user is
// asked once whether to keep them.
void SetConfiguracoesRegionais(bool ask, const QString &decimalSeparator,
                               const QString &thousandsSeparator,
                               const QString &dateSeparator,
                               const QString &shortDateFormat);

// Remembers the user's formats (restored at exit when the choice is 0).
void GravaConfiguracoesRegionaisVar(const QString &decimalSeparator,
                                    const QString &thousandsSeparator,
                                    const QString &dateSeparator,
                                    const QString &shortDateFormat);

} // namespace Utils
