/*
 * Opens the laboratory rows of one discount rule and finds a laboratory among them; the
 * constructor taking a rule delegates to the plain one, so the statement is bound before the rows
 * are read.
 */
#include "model/laboratorydiscount/LaboratorioDesconto.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_LaboratoryDiscount", "z8VERSAO=1.0.0.0")

LaboratorioDesconto::LaboratorioDesconto()
{
    setImportacao(m_dm.qryLaboratorioDescontoImportacao, "LABORATORIODESCONTO");
    usar(m_dm.sqlLaboratorioDesconto);
}

LaboratorioDesconto::LaboratorioDesconto(int codDesconto)
    : LaboratorioDesconto()
{
    abrirLinhas(*this, m_dm.sqlLaboratorioDesconto, {{"P_CODDESCONTO", codDesconto}});
}

bool LaboratorioDesconto::localizarLaboratorio(int codLaboratorio)
{
    return localizarLinha(*this, "CODLABORATORIO", codLaboratorio);
}
