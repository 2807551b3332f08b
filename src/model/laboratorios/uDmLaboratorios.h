#pragma once

#include "model/common/ModuloDados.h"

#include <QList>
#include <QPair>

// Statements of table LABORATORIO and its product counts.
class TdmLaboratorios : public model::ModuloDados
{
public:
    TdmLaboratorios();

    model::Triplo sqlLaboratorio;                                // live, by P_CODLABORATORIO or P_TODOS, by DESCRICAO
    model::Triplo sqlQuantidadeProdutosPorLaboratorio;           // + QUANTIDADEPRODUTO of PRECOPRODUTO with P_PROMOCAO
    model::Triplo qryQuantidadeProdutosPorLaboratorioSAP;        // + products under the condition price tables (mode 1)
    model::Triplo qryQuantidadeProdutosPorLaboratorioSAP_PROMOCAO; // the same, promotion from LISTA_DESCONTOS
    model::Triplo qryLaboratorioSAP;                             // every live laboratory, upper-cased, count 0
    model::Triplo qryLaboratorioImportacao;                      // TMP_LABORATORIO

    // The module's data sources: (component name, data set), refilled on each call.
    const QList<QPair<QString, ds::DataSet *>> &setDataSourceProgramas();

private:
    QList<QPair<QString, ds::DataSet *>> m_dataSources;
};

TdmLaboratorios &criaDmLaboratorios();
