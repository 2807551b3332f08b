#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/discountitems/uDmItemDescontos.h"

#include <QVariant>

// The columns of ITEMDESCONTO that the entity holds (not the distributor's
// code, which the load does not fill).
#define Q_ITEMDESCONTO_COLUMNS(X)                                    \
    X(CODITEMDESCONTO, CodItemDesconto, Inteiro)                     \
    X(CODDESCONTO, CodDesconto, Inteiro)                             \
    X(CODPRODUTO, CodProduto, Inteiro)                               \
    X(QUANTIDADEMINIMAOBRIGATORIA, QuantidadeMinimaObrigatoria, Inteiro) \
    X(QUANTIDADEMINIMA, QuantidadeMinima, Inteiro)                   \
    X(DESCONTO, Desconto, Dinheiro)                                  \
    X(DESCONTOFINANCEIRO, DescontoFinanceiro, Dinheiro)              \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// The row of a product in a discount rule of granularity 2 or 3.
class ItemDesconto : public model::Entidade<ItemDesconto, CriaDmItemDescontos>
{
    Q_MODEL_COLUMNS(ItemDesconto, "ITEMDESCONTO", Q_ITEMDESCONTO_COLUMNS)

public:
    using EntidadeGenerica::remover;

    ItemDesconto();   // every number 0, DATAATUALIZACAO now

    // Look-ups of the row list; the first row goes into the object (not for
    // BuscaItemsDesconto). The count; -1 on failure.
    int dadosItemDesconto(int codItemDesconto);
    int buscarItemDesconto(int codDesconto, int codProduto);
    int quantidadeItemDesconto(int codDesconto);
    int BuscaItemsDesconto(int codDesconto);
    // Every parameter cleared: selects nothing; 0.
    int listarItemDesconto();
    // Current row into the object while the list is browsing or being
    // edited: its record number; else 0; -1 on failure.
    int dadosItemDesconto();
    void getItemsDescontos(QVariant &pacote);

    // QUANTIDADEMINIMA of the product's first row (by key) whose rule a
    // search row attaches to the mode; 0 when none; -1 on failure.
    int pesquisaQuantidadeMinima(int codFormadeCompra, int codProduto);

    // Writers on the row list, applied at once: 0; -1 on failure.
    int adicionar() override;            // a new row from the object
    int alterar() override;              // the current row, only while browsing
    int remover(int codItemDesconto);    // that row, when found and browsing
    // The object into the record being inserted or edited.
    void setAtributos();
    // The list's changes through its provider: the number refused.
    int applyUpdate();
};
