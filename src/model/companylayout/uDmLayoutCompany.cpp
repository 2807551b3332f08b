/*
 * Builds the triples behind LayoutCompanys. The select has neither WHERE nor ORDER BY, so which
 * row comes first is up to the database.
 */
#include "model/companylayout/uDmLayoutCompany.h"

#include "model/companylayout/LayoutCompany.h"

Q_MODEL_DATA_MODULE(TdmLayoutCompany, CriaDmLayoutCompany)

TdmLayoutCompany::TdmLayoutCompany()
    : sqlLayoutCompany(triplo(QStringLiteral("LayoutCompany"), model::selectDe<LayoutCompanys>(),
                              {QStringLiteral("LAYOUTCOMPANY"), {QStringLiteral("CODLAYOUTCOMPANY")}}))
    , qryLayoutImportacao(importacao({QStringLiteral("dspLayoutImportacao"), QStringLiteral("cdsLayoutImportacao")},
                                     QStringLiteral("LAYOUTCOMPANY")))
{
}
