#pragma once

#include "core/Money.h"
#include "model/common/EntidadeModelo.h"
#include "model/orderitemproducts/uDmItemPedidoProdutos.h"

#include <QVariant>

// The item columns the views copy into the object.
#define Q_ITEMPEDIDOPRODUTO_COLUMNS(X)           \
    X(CODPEDIDO, CodPedido, Inteiro)             \
    X(CODITEMPEDIDO, CodItemPedido, Inteiro)     \
    X(QUANTIDADE, Quantidade, Inteiro)

// An order's items with their product and laboratory, for the order screen.
// The object keeps the order it was made for; the list view reads that one.
class ItemPedidoProduto : public model::Entidade<ItemPedidoProduto, criaDmItemPedidoProdutos>
{
    Q_MODEL_COLUMNS(ItemPedidoProduto, "ITEMPEDIDO", Q_ITEMPEDIDOPRODUTO_COLUMNS)

public:
    explicit ItemPedidoProduto(int codPedido = 0);
    int codPedidoAtual() const { return m_codPedidoAtual; }

    // The editing view (unit price PRECO = line price / quantity, 0 for a
    // quantity 0; PRECOFINAL the line price): its rows; errors reach the caller.
    int recuperItemPedidoProdutoEdicao(int codPedido, QVariant &pacote);
    // The same over the price list: rows, -1 on error.
    int recuperItemPedidoProdutoVantorim(int codPedido, QVariant &pacote);

    // The list view of the kept order: rows, 0 when empty.
    int recuperaItemPedidoProdutos();
    // The list view's statement set back to its own text for that order
    // (the next refresh of the list reads it); its rows are not fetched.
    void resetSQL(int codPedido);
    void recalculaTodosItens(int codPedido);
    int recalcularItemPedidoProdutos();   // the auxiliary statement for the kept order: rows
    void close();
    int quantidade();
    int buscaCodItemPedido();
    int recuperacodProdutoCliente();
    int selectionItemPedido(int recNo);
    int indiceItemPedido();

    void getAtributo() override;   // current row of the list -> order, item, quantity
    void setAtributo() override;   // while the list is editing or inserting
    using model::Entidade<ItemPedidoProduto, criaDmItemPedidoProdutos>::setAtributo;
    int dadosItemPedidoProduto();
    void setAdoQryItemPedidosProdutosQuantidade(int quantidade, int codItemPedido);
    int atualizaPedidoProduto(int quantidade, int codProduto);

    // SUM(PRECO), SUM(PESO) of the order's items; 0 when it has none.
    core::Money getValorTotalPedido(int codPedido);
    core::Money getPesoTotalPedido(int codPedido);
    void getData(QVariant &pacote);

private:
    void prepara(const QString &sql, int codPedido);

    int m_codPedidoAtual;
};
