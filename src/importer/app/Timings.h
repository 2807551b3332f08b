#pragma once

namespace importerapp {

// Every wait of the importer in one place. Waits may be shortened as a whole
// (never lengthened) through the environment variable
// Q_IMPORTER_TIMING_SCALE, a factor in (0, 1]; tests use it.
struct Timings
{
    // The look-ups for a running main program: this many, this far apart.
    int mainProgramChecks = 30;
    int mainProgramCheckMs = 2000;
    // The pause after the worker was started, before the progress part shows.
    int activationPauseMs = 3000;
    // The window's clock (a scale shortens it to no less than 100 ms).
    int tickMs = 1000;
    // The pause before the live database is replaced by a received one.
    int replacementPauseMs = 5000;

    Timings scaled(double factor) const;
    static Timings fromEnvironment();
};

} // namespace importerapp
