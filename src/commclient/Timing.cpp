/*
 * Builds the client's set of waits from the defaults and one environment factor; an empty,
 * unreadable or out-of-range factor leaves the defaults as they are.
 */
#include "commclient/Timing.h"

#include <QByteArray>

#include <cmath>
#include <cstdlib>

namespace commclient {

Timings Timings::scaled(double factor) const
{
    // Written as a negation so that NaN, for which both comparisons are false, is rejected too.
    if (!(factor > 0.0 && factor <= 1.0))
        return *this;
    // The floor of 1 keeps a wait from becoming zero: 100 ms at 0.001 rounds to 0 and is raised to
    // 1.
    auto s = [factor](int ms) { return std::max(1, static_cast<int>(std::lround(ms * factor))); };
    Timings t = *this;
    t.watchdogStartMs = s(watchdogStartMs);
    t.watchdogCommandMs = s(watchdogCommandMs);
    t.watchdogLoginMs = s(watchdogLoginMs);
    t.watchdogStreamMs = s(watchdogStreamMs);
    t.secondMs = s(secondMs);
    t.transferTickMs = s(transferTickMs);
    t.tmodemReplyWaitMs = s(tmodemReplyWaitMs);
    t.tmodemPacketWaitMs = s(tmodemPacketWaitMs);
    t.streamFinalPauseMs = s(streamFinalPauseMs);
    t.backupWaitMs = s(backupWaitMs);
    t.backupPollMs = s(backupPollMs);
    return t;
}

Timings Timings::fromEnvironment()
{
    const QByteArray v = qgetenv("Q_COMMCLIENT_TIMING_SCALE");
    if (v.isEmpty())
        return {};
    bool ok = false;
    const double f = v.toDouble(&ok);
    return ok ? Timings{}.scaled(f) : Timings{};
}

} // namespace commclient
