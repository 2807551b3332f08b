#pragma once

#include "model/common/ModuloDados.h"

// Statements of table CONSULTA, the record of price look-ups. A time window
// compares the date part of DATAHORACONSULTA with the date and its time part,
// inclusively, with the two times.
class TdmConsultas : public model::ModuloDados
{
public:
    TdmConsultas();

    model::Triplo qryConsulta;              // one price group, date and window; or every row (P_TODOS)
    model::Comando qryConsultaPK;           // MAX(CODCONSULTA)
    model::Triplo qryConsultaAgrupamento;   // QUANTIDADE summed per CODPRODUTOFORNEC
    model::Comando qryRemover;              // the rows of one product code in a window
};

TdmConsultas &CriaDmConsultas();
