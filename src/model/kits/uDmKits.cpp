/*
 * Builds the kit query, whose three alternatives are chosen by parameter: by component, by kit
 * product or by CODKIT. The first two need their flag, P_PRODUTO or P_PRODUTOKIT, as well as the
 * code. The inner join drops a component that has no PRODUTO row, while COALESCE turns a null code
 * or description into empty text.
 */
#include "model/kits/uDmKits.h"

#include "model/common/Sql.h"
#include "model/kits/Kits.h"

Q_MODEL_DATA_MODULE(TdmKits, criaDmKits)

TdmKits::TdmKits()
    // By CODKIT: the first row of a product's kits names its kit.
    : sqlQryKit(triplo(
          QStringLiteral("Kit"),
          QStringLiteral("SELECT COALESCE(P.CODPRODUTOFORNEC, '') AS CODPRODUTOFORNEC, COALESCE(P.DESCRICAO, '') AS DESCRICAO, K.CODKIT, K.CODPRODUTO, K.CODPRODUTOKIT, K.CODKITFORNEC,"
                         " K.QUANTIDADE, K.DESCONTO, K.DATAATUALIZACAO"
                         " FROM KIT K JOIN PRODUTO P ON P.CODPRODUTO = K.CODPRODUTO WHERE ")
              + model::sql::ramo(QStringLiteral("K.CODPRODUTO = :P_CODPRODUTO"), QStringLiteral("P_PRODUTO"))
              + QStringLiteral(" OR ")
              + model::sql::ramo(QStringLiteral("K.CODPRODUTOKIT = :P_CODPRODUTOKIT"), QStringLiteral("P_PRODUTOKIT"))
              + QStringLiteral(" OR K.CODKIT = :P_CODKIT ORDER BY K.CODKIT"),
          {QStringLiteral("KIT"), {QStringLiteral("CODKIT")}}))
    , sqlQryKitImportacao(importacao({QStringLiteral("dspKitImportacao"), QStringLiteral("cdsKitImportacao")}, QStringLiteral("KIT")))
{
}
