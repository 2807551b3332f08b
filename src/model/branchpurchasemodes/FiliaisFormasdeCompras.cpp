/*
 * Supplies a new branch and purchase mode link with key -1.
 */
#include "model/branchpurchasemodes/FiliaisFormasdeCompras.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_BranchPurchaseModes", "z8VERSAO=1.5.2.11")

FilialFormadeCompra::FilialFormadeCompra()
{
    m_CodFilialFormadeCompra = -1;
}
