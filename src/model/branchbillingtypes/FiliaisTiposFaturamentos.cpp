/*
 * Supplies a new branch and billing type link with key -1.
 */
#include "model/branchbillingtypes/FiliaisTiposFaturamentos.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_BranchBillingTypes", "z8VERSAO=1.5.2.11")

FilialTipoFaturamento::FilialTipoFaturamento()
{
    m_CodFilialTipoFaturamento = -1;
}
