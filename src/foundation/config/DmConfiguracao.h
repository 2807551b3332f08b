#pragma once

#include "foundation/connection/DataModule.h"

#include <QString>

// The data module of Configuracao: table CONFIGURACAO and the rows of the
// dump file. Created with the first reference, freed with the last.
class TDmConfiguracaoSingleton : public entity::DataModule
{
public:
    TDmConfiguracaoSingleton();

    ds::Provider &dspConfiguracao;    // every row, ordered by SUBCHAVE
    ds::DataSet &cdsConfiguracao;
    ds::DataSet &cdsConfiguracaoTMP;  // the dump file's rows (in memory)

    // Inserts one row from P_CHAVE, P_SUBCHAVE and P_VALOR.
    static QString qryCarregaConfiguracao();
};
