/*
 * Reads and edits COMPANY rows through the module's sqlCompany triple, with P_CODCOMPANY choosing
 * the row. ICompany works on the same module but only sets up the import side.
 */
#include "model/company/Company.h"

#include "foundation/connection/Erro.h"
#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Company", "z8VERSAO=1.5.2.11")

Company::Company()
{
    m_CodCompany = -1;
    usar(m_dm.sqlCompany);
}

int Company::recuperarCompany(int codCompany)
{
    return entity::capturando("Company::recuperarCompany", [&] { return pesquisar(m_dm.sqlCompany, {{"P_CODCOMPANY", codCompany}}); });
}

int Company::dadosCompany()
{
    return registroAtual(m_dm.sqlCompany);
}

int Company::adicionarCompany()
{
    return adicionarEm(m_dm.sqlCompany);
}

int Company::atualizarCompany()
{
    // The key comes from the object, so load a row or set the key first; a new object would look
    // for row -1.
    return alterarEm(m_dm.sqlCompany, {"P_CODCOMPANY", m_CodCompany});
}

int Company::removerCompany(int codCompany)
{
    return removerEm(m_dm.sqlCompany, {"P_CODCOMPANY", codCompany});
}

QList<QPair<QString, ds::DataSet *>> Company::getListDataSourceCompany()
{
    return m_dm.listaDataSource();
}

int Company::applyUpdate()
{
    // The base call takes no triple, so sqlCompany has to be the one in use before it.
    usar(m_dm.sqlCompany);
    return EntidadeGenerica::applyUpdate();
}

ICompany::ICompany()
    : model::EntidadeModelo(CriaDmCompany())
{
    setImportacao(CriaDmCompany().sqlCompanyImportacao, "COMPANY");
}
