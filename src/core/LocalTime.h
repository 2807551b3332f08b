#pragma once

namespace core {

// Without TZ the C library checks /etc/localtime with a stat() on every
// local-time conversion, and a data load converts a date and time per value.
// Naming that file in TZ lets the library read the zone once. A TZ already
// set is left alone. Programs call it first in main, before any thread.
void fixaFusoHorario();

} // namespace core
