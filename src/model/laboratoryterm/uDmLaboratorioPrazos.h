#pragma once

#include "model/common/ModuloDados.h"

// Statements of table LABORATORIOPRAZO.
class TdmLaboratorioPrazos : public model::ModuloDados
{
public:
    TdmLaboratorioPrazos();

    model::Triplo sqlLaboratorioPrazo;             // rows of P_CODPRAZO or every one (P_TODOS); by key
    model::Triplo qryLaboratorioPrazoImportacao;   // TMP_LABORATORIOPRAZO
    model::Comando qryDescricaoLaboratorio;        // DESCRICAO of laboratory P_CODLABORATORIO
};

TdmLaboratorioPrazos &CriaDmLaboratorioPrazos();
