/*
 * Builds the category statement shared by all look-ups, and the import. The branches are joined by
 * OR, so a caller switches one on by giving its parameter a value; a comparison with a null
 * parameter is not true in SQL and selects nothing.
 */
#include "model/categorias/uDmCategorias.h"

#include "model/categorias/Categorias.h"

Q_MODEL_DATA_MODULE(TdmCategorias, CriaDmCategorias)

namespace {

// A text parameter compared upper-cased.
QString maiusculo(const char *parametro)
{
    // The cast gives the bare parameter a text type before UPPER is applied; both sides are then
    // compared in upper case.
    return QStringLiteral("UPPER(CAST(:%1 AS VARCHAR(130)))").arg(QLatin1String(parametro));
}

} // namespace

// The last branch repeats the code test without REMOVIDO = 0, which is what lets a removed
// category still be found by its code.
TdmCategorias::TdmCategorias()
    : sqlQryCategoria(triplo(
          {QStringLiteral("dspCategoria"), QStringLiteral("cdsCategoria"), QStringLiteral("DsCategoria")},
          model::selectDe<Categoria>() + QStringLiteral(" WHERE (REMOVIDO = 0 AND (UPPER(NOMECATEGORIA) <> ")
              + maiusculo("P_NOMECATEGORIA") + QStringLiteral(" OR (:P_TODOS) = 'T'))"
                                                              " OR (REMOVIDO = 0 AND (CODCATEGORIA = :P_CODCATEGORIA"
                                                              " OR (:P_TODOS_COD) = 'T'))"
                                                              " OR (REMOVIDO = 0 AND (UPPER(NOMECATEGORIA) LIKE ")
              + maiusculo("P_LIKECATEGORIA")
              + QStringLiteral(" || '%' OR (:P_TODOS_LIKE) = 'T'))"
                               " OR CODCATEGORIA = :P_CODCATEGORIA"
                               " ORDER BY CODCATEGORIA"),
          {QStringLiteral("CATEGORIA"), {QStringLiteral("CODCATEGORIA")}}))
    , qryCategoriaImportacao(importacao({QStringLiteral("dspCategoriaImportacao"), QStringLiteral("cdsCategoriaImportacao")},
                                        QStringLiteral("CATEGORIA")))
{
}
