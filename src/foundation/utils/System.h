#pragma once

namespace Utils {

enum TWinVersion {
    wvUnknown, wvWin95, wvWin98, wvWin98SE, wvWinNT, wvWinME, wvWin2000, wvWinXP, wvWinVista
};

// Always wvWinVista: as on the newest system the screens knew, every
// top-level window has its own taskbar entry.
TWinVersion GetWinVersion();

} // namespace Utils
