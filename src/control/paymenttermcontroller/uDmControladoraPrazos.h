#pragma once

#include "foundation/dataset/DataSet.h"

// The term controllers' shared in-memory list of a term's product rows
// (the columns of ITEMPRAZO). Created by the first controller that finds it
// absent; freed by the destruction of any controller.
class TDmControladoraPrazos
{
public:
    ds::DataSet cdsControladoraPrazos;
};

// The module, created when absent.
TDmControladoraPrazos &criaDmControladoraPrazos();
// The module when present, else nullptr.
TDmControladoraPrazos *DmControladoraPrazos();
// Frees the module; the next criaDmControladoraPrazos() creates it again.
void liberaDmControladoraPrazos();
