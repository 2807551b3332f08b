/*
 * Builds the statement for the category rows of a discount rule, and the import. Rows are sorted
 * by category and then by key: category 5 with keys 9 and 2, and category 3 with key 11, arrive as
 * 3/11, 5/2, 5/9. The key column alone identifies a row.
 */
#include "model/categorydiscount/uDmCategoriaDesconto.h"

#include "model/categorydiscount/CategoriaDesconto.h"

Q_MODEL_DATA_MODULE(TdmCategoriaDesconto, CriaDmCategoriaDesconto)

TdmCategoriaDesconto::TdmCategoriaDesconto()
    : sqlCategoriaDesconto(triplo(QStringLiteral("CategoriaDesconto"),
                                  model::selectDe<CategoriaDesconto>()
                                      + QStringLiteral(" WHERE CODDESCONTO = :P_CODDESCONTO"
                                                       // Two rows of one category: the first by key is the one found.
                                                       " ORDER BY CODCATEGORIA, CODCATEGORIADESCONTO"),
                                  {QStringLiteral("CATEGORIADESCONTO"), {QStringLiteral("CODCATEGORIADESCONTO")}}))
    , qryCategoriaDescontoImportacao(importacao(
          {QStringLiteral("dspCategoriaDescontoImportacao"), QStringLiteral("cdsCategoriaDescontoImportacao")},
          QStringLiteral("CATEGORIADESCONTO")))
{
}
