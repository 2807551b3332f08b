#pragma once

#include <QString>

namespace platform {

// The user's font folder: $XDG_DATA_HOME/fonts, else ~/.local/share/fonts;
// created when missing. Empty when it cannot be made.
QString userFontFolder();

// Refreshes fontconfig's cache of folder (fc-cache, argument vector, no
// shell). true when it ran and ended with 0.
bool refreshFontCache(const QString &folder);

} // namespace platform
