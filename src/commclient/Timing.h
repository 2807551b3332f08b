#pragma once

#include <QtGlobal>

namespace commclient {

// Every wait of the client in one place. Waits may be shortened as a whole
// (never lengthened) through the environment variable
// Q_COMMCLIENT_TIMING_SCALE, a factor in (0, 1]; tests use it. Ages of files
// (lock, start time) are not waits and are never scaled.
struct Timings
{
    // Command watchdog.
    int watchdogStartMs = 300000;
    int watchdogCommandMs = 600000;
    int watchdogLoginMs = 60000;
    int watchdogStreamMs = 300000;
    // One-second timers: connect delay, exit countdown, clock, banner, choice dialog.
    int secondMs = 1000;
    // Packet transfer: engine tick, sender's reply wait (364 ticks of the
    // 18.2 Hz clock) and receiver's packet wait (546 ticks).
    int transferTickMs = 100;
    int tmodemReplyWaitMs = 19995;
    int tmodemPacketWaitMs = 29993;
    // Pause before the final reply of a stream transfer.
    int streamFinalPauseMs = 1500;
    // Automatic update: banners (shown in seconds, counted by secondMs ticks)
    // and the longest wait for the restorer.
    int backupBannerMs = 10000;
    int backupDoneBannerMs = 15000;
    int backupWaitMs = 150000;
    int backupPollMs = 100;

    // Ages (not scaled).
    qint64 lockStaleMs = 10 * 60 * 1000;
    qint64 heartbeatAgeMs = 60 * 1000;
    qint64 minRunIntervalMs = 5 * 60 * 1000;

    Timings scaled(double factor) const;
    // Defaults, shortened by Q_COMMCLIENT_TIMING_SCALE when it holds a factor in (0, 1].
    static Timings fromEnvironment();
};

} // namespace commclient
