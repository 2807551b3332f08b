/*
 * Keeps a single shared module in a file-local owning pointer, so references handed out stop being
 * valid once it is released.
 */
#include "control/paymenttermcontroller/uDmControladoraPrazos.h"

#include <memory>

namespace {
std::unique_ptr<TDmControladoraPrazos> g_dm;
}

TDmControladoraPrazos &criaDmControladoraPrazos()
{
    if (!g_dm)
        g_dm = std::make_unique<TDmControladoraPrazos>();
    return *g_dm;
}

TDmControladoraPrazos *DmControladoraPrazos()
{
    return g_dm.get();
}

void liberaDmControladoraPrazos()
{
    g_dm.reset();
}
