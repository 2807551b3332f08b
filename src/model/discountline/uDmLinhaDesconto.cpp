/*
 * Builds the line-discount list and its import set. The list selects one rule by P_CODDESCONTO,
 * the only parameter LinhaDescontos sets, or every row through P_TODOS. The selected columns come
 * from the entity's column list, while the filter and sort columns are spelled out here and must
 * be renamed by hand.
 */
#include "model/discountline/uDmLinhaDesconto.h"

#include "model/common/Sql.h"
#include "model/discountline/LinhaDesconto.h"

Q_MODEL_DATA_MODULE(TdmLinhaDesconto, CriaDmLinhaDesconto)

TdmLinhaDesconto::TdmLinhaDesconto()
    : sqlLinhaDesconto(triplo(QStringLiteral("LinhaDesconto"),
                              model::selectDe<LinhaDescontos>() + QStringLiteral(" WHERE ")
                                  + model::sql::chaveOuTodos(QStringLiteral("CODDESCONTO"), QStringLiteral("P_CODDESCONTO"))
                                  // The first row of a rule is copied: the same one every time.
                                  + QStringLiteral(" ORDER BY CODLINHADESCONTO"),
                              {QStringLiteral("LINHADESCONTO"), {QStringLiteral("CODLINHADESCONTO")}}))
    , qryLinhaDescontoImportacao(importacao(
          {QStringLiteral("dspLinhaDescontoImportacao"), QStringLiteral("cdsLinhaDescontoImportacao")},
          QStringLiteral("LINHADESCONTO")))
{
}
