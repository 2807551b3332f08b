#pragma once

#include "model/common/ModuloDados.h"

// Statements of link table CLIENTEFILIALGRUPOPRECO.
class TdmClienteFilialGrupoPreco : public model::ModuloDados
{
public:
    TdmClienteFilialGrupoPreco();

    model::Triplo sqlClienteFilialGrupoPreco;            // the whole table, by key
    model::Triplo qryClienteFilialGrupoPrecoImportacao;  // TMP_CLIENTEFILIALGRUPOPRECO
};

TdmClienteFilialGrupoPreco &CriaDmClienteFilialGrupoPreco();
