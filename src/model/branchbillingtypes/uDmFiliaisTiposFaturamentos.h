#pragma once

#include "model/common/TabelaLigacao.h"

// Statements of link table FILIALTIPOFATURAMENTO.
class TdmFiliaisTiposFaturamentos : public model::ModuloLigacao
{
public:
    TdmFiliaisTiposFaturamentos();
};

TdmFiliaisTiposFaturamentos &CriaDmFiliaisTiposFaturamentos();
