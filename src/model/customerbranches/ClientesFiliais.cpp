/*
 * Gives a new link key -1, because 0 selects every row.
 */
#include "model/customerbranches/ClientesFiliais.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_CustomerBranches", "z8VERSAO=1.6.2.11")

ClienteFilial::ClienteFilial()
{
    m_CodClienteFilial = -1;
}
