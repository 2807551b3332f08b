/*
 * Holds shared QString constants for column names; being inline, they are the same objects in
 * every unit that includes them.
 */
#pragma once

#include <QString>

// Column names of the order sets that the controllers read and write.
namespace conjuntos::campos {

inline const QString kCodPedido = QStringLiteral("CODPEDIDO");
inline const QString kCodItemPedido = QStringLiteral("CODITEMPEDIDO");
inline const QString kCodProduto = QStringLiteral("CODPRODUTO");
inline const QString kQuantidade = QStringLiteral("QUANTIDADE");
inline const QString kPreco = QStringLiteral("PRECO");
inline const QString kDesconto = QStringLiteral("DESCONTO");
inline const QString kPrazo = QStringLiteral("PRAZO");
inline const QString kPeso = QStringLiteral("PESO");
inline const QString kDataAtualizacao = QStringLiteral("DATAATUALIZACAO");
// Present in the allocation and product-joined sets, but not in the plain item or SAP set.
inline const QString kCorExibicao = QStringLiteral("COREXIBICAO");

} // namespace conjuntos::campos
