/*
 * Builds the company module's triples in its constructor. The select takes its columns from
 * Company's own list, so a column added there reaches the statement without a change here. The
 * parameter name P_CODCOMPANY must stay the same as the one Company passes.
 */
#include "model/company/uDmCompany.h"

#include "model/common/Sql.h"
#include "model/company/Company.h"

Q_MODEL_DATA_MODULE(TdmCompany, CriaDmCompany)

TdmCompany::TdmCompany()
    : sqlCompany(triplo(QStringLiteral("Company"),
                        model::selectDe<Company>() + QStringLiteral(" WHERE ")
                            + model::sql::chaveOuTodos(QStringLiteral("CODCOMPANY"), QStringLiteral("P_CODCOMPANY")),
                        {QStringLiteral("COMPANY"), {QStringLiteral("CODCOMPANY")}}))
    , sqlCompanyImportacao(importacao({QStringLiteral("dspCompanyImportacao"), QStringLiteral("cdsCompanyImportacao"),
                                       QStringLiteral("dsCompanyImportacao")},
                                      QStringLiteral("COMPANY")))
    , sqlCampos(triplo(QStringLiteral("Campos"), QStringLiteral("SELECT * FROM CAMPO"),
                       {QStringLiteral("CAMPO"), {QStringLiteral("CODCAMPO")}}))
{
}
