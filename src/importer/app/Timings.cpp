/*
 * Shortens the importer's waits by a common factor, leaving the number of look-ups unchanged.
 */
#include "importer/app/Timings.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace importerapp {

Timings Timings::scaled(double factor) const
{
    // The negated test also rejects NaN, which fails both comparisons.
    if (!(factor > 0 && factor <= 1))
        return *this;
    // A tiny factor could round to 0, so each wait keeps at least 1 ms.
    const auto scale = [factor](int ms) { return std::max(1, static_cast<int>(std::lround(ms * factor))); };
    Timings t = *this;
    t.mainProgramCheckMs = scale(mainProgramCheckMs);
    t.activationPauseMs = scale(activationPauseMs);
    // The clock repaints the window: never faster than ten times a second.
    t.tickMs = std::max(std::min(tickMs, 100), scale(tickMs));
    t.replacementPauseMs = scale(replacementPauseMs);
    return t;
}

Timings Timings::fromEnvironment()
{
    bool ok = false;
    const double factor = qEnvironmentVariable("Q_IMPORTER_TIMING_SCALE").toDouble(&ok);
    // An unset or non-numeric variable gives the default waits.
    return ok ? Timings{}.scaled(factor) : Timings{};
}

} // namespace importerapp
