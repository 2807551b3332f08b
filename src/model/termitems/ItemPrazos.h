#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/termitems/uDmItemPrazos.h"

// The columns of ITEMPRAZO.
#define Q_ITEMPRAZO_COLUMNS(X)                                           \
    X(CODITEMPRAZO, CodItemPrazo, Inteiro)                               \
    X(CODITEMPRAZOFORNEC, CodItemPrazoFornec, Texto)                     \
    X(CODPRAZO, CodPrazo, Inteiro)                                       \
    X(CODPRODUTO, CodProduto, Inteiro)                                   \
    X(PRAZO, Prazo, Inteiro)                                             \
    X(QUANTIDADEMINIMAOBRIGATORIA, QuantidadeMinimaObrigatoria, Inteiro) \
    X(QUANTIDADEMINIMA, QuantidadeMinima, Inteiro)                       \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// The days one product earns under a term of granularity 2 or 3: PRAZO from
// QUANTIDADEMINIMA units; the order must hold QUANTIDADEMINIMAOBRIGATORIA
// units of it for the product to count as present.
class ItemPrazo : public model::Entidade<ItemPrazo, criaDmItemPrazos>
{
    Q_MODEL_COLUMNS(ItemPrazo, "ITEMPRAZO", Q_ITEMPRAZO_COLUMNS)

public:
    ItemPrazo();   // numbers 0, DATAATUALIZACAO today

    // Look-ups: the count (0 for none), the first row into the object; -1 on
    // error.
    int buscarItemPrazo(int codPrazo);                  // by PRAZO
    int buscarItemPrazo(int codPrazo, int codProduto);
    int listarItemPrazo();
    // The current row into the object while the list is browsing or being
    // edited: its record number; else 0.
    int dadosItemPrazo();
    // The list as a data packet.
    QVariant getItemsPrazo();

    // Inserts the object into the open list and applies it: 0; errors (a
    // closed list, a row the database refuses) reach the caller.
    int adicionar() override;
    // Deletes the current row while the list is browsing and applies it: 0
    // (also when not browsing); -1 on error.
    int remover() override;
};
