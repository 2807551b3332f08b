#include "model/company/Company.h"

#include "foundation/connection/Erro.h"
#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Company", "z8VERSAO=1.5.2.11")

const model::Campo<Company> Company::campos[] = {
    {"CODCOMPANY", &Company::m_codCompany},
    {"COMPANY", &Company::m_company},
    {"NUMCONTRATO", &Company::m_numContrato},
    {"RAZAOSOCIAL", &Company::m_razaoSocial},
    {"ENDERECO", &Company::m_endereco},
    {"BAIRRO", &Company::m_bairro},
    {"CIDADE", &Company::m_cidade},
    {"UF", &Company::m_uf},
    {"CEP", &Company::m_cep},
    {"CNPJ", &Company::m_cnpj},
    {"INSCRICAOESTADUAL", &Company::m_inscricaoEstadual},
    {"PREFIX", &Company::m_prefix},
    {"DOMAIN", &Company::m_domain},
    {"LOGO", &Company::m_logo},
    {"BLOCK", &Company::m_block},
    {"NOSPY", &Company::m_noSpy},
    {"ANEXO", &Company::m_anexo},
    {"HASH", &Company::m_hash},
    {"PREFIXUSER", &Company::m_prefixUser},
    {"CODSIZE", &Company::m_codSize},
    {"INTERFACE", &Company::m_interface},
    {"MESTRE", &Company::m_mestre},
    {"USERCELULAR", &Company::m_userCelular},
    {"USERDIAL", &Company::m_userDial},
    {"USERDIALMINUTO", &Company::m_userDialMinuto},
    {"DATAATUALIZACAO", &Company::m_dataAtualizacao},
};

Company::Company()
    : model::EntidadeModelo(CriaDmCompany())
    , m_dm(CriaDmCompany())
{
    usar(m_dm.sqlCompany);
}

void Company::setAtributo()
{
    model::gravarRegistro<Company>(*this, *getCurrentCds(), campos);
}

void Company::getAtributo()
{
    model::lerRegistro<Company>(*this, getCurrentCds()->current(), campos);
}

int Company::recuperarCompany(int codCompany)
{
    return model::capturando([&] { return pesquisar(m_dm.sqlCompany, {{"P_CODCOMPANY", codCompany}}); });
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
    return alterarEm(m_dm.sqlCompany, {"P_CODCOMPANY", m_codCompany});
}

int Company::removerCompany(int codCompany)
{
    return removerEm(m_dm.sqlCompany, {"P_CODCOMPANY", codCompany});
}

QList<QPair<QString, ds::DataSet *>> Company::getListDataSourceCompany()
{
    try {
        return m_dm.fontesDeDados();
    } catch (const std::exception &) {
        throw entity::Erro(QStringLiteral("Erro devolvendo lista de DataSource."));
    }
}

int Company::applyUpdate()
{
    usar(m_dm.sqlCompany);
    return EntidadeGenerica::applyUpdate();
}

ICompany::ICompany()
    : model::EntidadeModelo(CriaDmCompany())
{
    setImportacao(CriaDmCompany().sqlCompanyImportacao, "COMPANY");
}
