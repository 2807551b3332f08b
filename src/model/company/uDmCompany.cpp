#include "model/company/uDmCompany.h"

#include "model/common/Sql.h"

entity::PackageDataModule<TdmCompany> dmCompany;

TdmCompany &CriaDmCompany()
{
    return dmCompany.get();
}

TdmCompany::TdmCompany()
    : sqlCompany(triplo(QStringLiteral("Company"),
                        QStringLiteral("SELECT CODCOMPANY, COMPANY, NUMCONTRATO, RAZAOSOCIAL, ENDERECO, BAIRRO, CIDADE,"
                                       " UF, CEP, CNPJ, INSCRICAOESTADUAL, PREFIX, \"DOMAIN\", LOGO, \"BLOCK\", NOSPY,"
                                       " ANEXO, HASH, PREFIXUSER, CODSIZE, INTERFACE, MESTRE, USERCELULAR, USERDIAL,"
                                       " USERDIALMINUTO, DATAATUALIZACAO FROM COMPANY WHERE ")
                            + model::sql::chaveOuTodos(QStringLiteral("CODCOMPANY"), QStringLiteral("P_CODCOMPANY")),
                        {QStringLiteral("COMPANY"), {QStringLiteral("CODCOMPANY")}}))
    , sqlCompanyImportacao(importacao({QStringLiteral("dspCompanyImportacao"), QStringLiteral("cdsCompanyImportacao"),
                                       QStringLiteral("dsCompanyImportacao")},
                                      QStringLiteral("COMPANY")))
    , sqlCampos(triplo(QStringLiteral("Campos"), QStringLiteral("SELECT * FROM CAMPO"),
                       {QStringLiteral("CAMPO"), {QStringLiteral("CODCAMPO")}}))
{
}
