/*
 * Builds the instalment plan statement, the import and the category description query. One
 * statement serves both searches, by term or by key, because its two conditions are joined by OR;
 * callers set just one of them. The description is a separate command, so reading it does not move
 * the list.
 */
#include "model/categoryterm/uDmCategoriaPrazo.h"

#include "model/categoryterm/CategoriaPrazos.h"

Q_MODEL_DATA_MODULE(TdmCategoriaPrazo, CriaDmCategoriaPrazos)

TdmCategoriaPrazo::TdmCategoriaPrazo()
    : sqlCategoriaPrazo(triplo(QStringLiteral("CategoriaPrazo"),
                               model::selectDe<CategoriaPrazo>()
                                   + QStringLiteral(" WHERE CODPRAZO = :P_CODPRAZO"
                                                    " OR CODCATEGORIAPRAZO = :P_CODCATEGORIAPRAZO"
                                                    " ORDER BY CODCATEGORIAPRAZO"),
                               {QStringLiteral("CATEGORIAPRAZO"), {QStringLiteral("CODCATEGORIAPRAZO")}}))
    , qryCategoriaPrazoImportacao(importacao(
          {QStringLiteral("dspCategoriaPrazoImportacao"), QStringLiteral("cdsCategoriaPrazoImportacao")},
          QStringLiteral("CATEGORIAPRAZO")))
    , qryDescricaoCategoria(QStringLiteral("SELECT DESCRICAO FROM CATEGORIA WHERE CODCATEGORIA = :P_CODCATEGORIA"))
{
}
