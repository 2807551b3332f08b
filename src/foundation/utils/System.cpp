/*
 * Answers with a fixed Windows version, without asking the system.
 */
#include "foundation/utils/System.h"

namespace Utils {

TWinVersion GetWinVersion()
{
    return wvWinVista;
}

} // namespace Utils
