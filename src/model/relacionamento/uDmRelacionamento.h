#pragma once

#include "model/common/ModuloDados.h"

// Statements of table RELACIONAMENTO, the translations of values read from
// imported files into local keys.
class TdmRelacionamento : public model::ModuloDados
{
public:
    TdmRelacionamento();

    model::Triplo sqlRelacionamento;             // by P_CODRELACIONAMENTO or every row (P_TODOS)
    model::Triplo qryRelacionamentoImportacao;   // TMP_RELACIONAMENTO
    QString sqlChavePrimaria;                    // the statement of the last translation
};

TdmRelacionamento &CriaDmRelacionamento();
