/*
 * Sets up one module for two uses of LAYOUT: eLayout reads its list through sqlLayout, whose
 * columns come from ILayout, and the data load goes through sqlLayoutImportacao, which ILayout
 * registers as its import target.
 */
#include "exchange/layouttranslator/uDmLayout.h"

#include "exchange/layouttranslator/uLayoutTradutor.h"
#include "model/common/Sql.h"

Q_MODEL_DATA_MODULE(TdmLayout, CriaDmLayout)

TdmLayout::TdmLayout()
    : sqlLayout(triplo(QStringLiteral("Layout"),
                       model::selectDe<ILayout>() + QStringLiteral(" WHERE ")
                           + model::sql::chaveOuTodos(QStringLiteral("CODLAYOUT"), QStringLiteral("P_CODLAYOUT"))
                           + QStringLiteral(" ORDER BY NOME"),
                       {QStringLiteral("LAYOUT"), {QStringLiteral("CODLAYOUT")}}))
    , sqlLayoutImportacao(importacao({QStringLiteral("dspLayoutImportacao"), QStringLiteral("cdsLayoutImportacao")},
                                     QStringLiteral("LAYOUT")))
{
}
