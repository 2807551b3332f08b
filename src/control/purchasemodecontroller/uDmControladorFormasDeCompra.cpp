/*
 * Hands out one process-wide holder, built on the first call.
 */
#include "control/purchasemodecontroller/uDmControladorFormasDeCompra.h"

TDmControladorFormasDeCompra &DmControladorFormasDeCompra()
{
    static TDmControladorFormasDeCompra dm;
    return dm;
}
