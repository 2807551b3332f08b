#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/companylayout/uDmLayoutCompany.h"

// The columns of LAYOUTCOMPANY.
#define Q_LAYOUTCOMPANY_COLUMNS(X)                   \
    X(CODLAYOUTCOMPANY, CodLayoutCompany, Inteiro)   \
    X(CODLAYOUT, CodLayout, Inteiro)                 \
    X(CODCOMPANY, CodCompany, Inteiro)               \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// The layout of a company: loaded into TMP_LAYOUTCOMPANY (FLAGUPDATE 0) and
// read back by its look-ups.
class LayoutCompanys : public model::Entidade<LayoutCompanys, CriaDmLayoutCompany>
{
    Q_MODEL_COLUMNS(LayoutCompanys, "LAYOUTCOMPANY", Q_LAYOUTCOMPANY_COLUMNS)

public:
    LayoutCompanys();

    // Rows of the table.
    int quantidade();
    // -1 when the table is empty; else the first row into the object and
    // the row count.
    int buscarLayoutCompany();
    // The current row into the object.
    int dadosLayoutCompany();
};
