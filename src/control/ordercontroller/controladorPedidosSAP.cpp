#include "control/ordercontroller/controladorPedidos.h"

#include "control/ordercontroller/uDmControladorPedidos.h"

// The VANTORIM edition's checks, discounts and limit statuses.
