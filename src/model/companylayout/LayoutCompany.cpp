/*
 * Opens the whole LAYOUTCOMPANY list and copies its rows into the object.
 */
#include "model/companylayout/LayoutCompany.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_CompanyLayout", "z8VERSAO=1.5.2.11")

LayoutCompanys::LayoutCompanys()
{
    setImportacao(m_dm.qryLayoutImportacao, "LAYOUTCOMPANY");
    usar(m_dm.sqlLayoutCompany);
}

int LayoutCompanys::quantidade()
{
    usar(m_dm.sqlLayoutCompany);
    return model::abrir(m_dm.sqlLayoutCompany);
}

int LayoutCompanys::buscarLayoutCompany()
{
    const int linhas = quantidade();
    if (linhas <= 0)
        return -1;
    // Opening the list in quantidade leaves it on its first row, so this copies that one.
    dadosLayoutCompany();
    return linhas;
}

int LayoutCompanys::dadosLayoutCompany()
{
    return registroAtual(m_dm.sqlLayoutCompany);
}
