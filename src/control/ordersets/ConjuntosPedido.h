#pragma once

#include "core/Money.h"
#include "foundation/dataset/DataSet.h"
#include "foundation/dataset/DataSetModel.h"

#include <QList>
#include <QString>

#include <memory>

// The in-memory order sets the order controllers share with the screens:
// their typed columns, their totals and the row selections they use.
namespace conjuntos {

// Column lists.
QList<ds::FieldDef> camposPedido();               // the columns of PEDIDO
QList<ds::FieldDef> camposItemPedido();           // cdsItemPedido
QList<ds::FieldDef> camposAlocacao();             // the allocation set (cdsItemPromocao)
QList<ds::FieldDef> camposItemPedidoProduto();    // items with their product data
QList<ds::FieldDef> camposItemPedidoProdutoSAP(); // VANTORIM: items with their cost prices

// Each closes the set, gives it its columns and opens it empty.
void criaPedido(ds::DataSet &ds);
void criaItemPedido(ds::DataSet &ds);
void criaAlocacao(ds::DataSet &ds);
void criaItemPedidoProduto(ds::DataSet &ds);
void criaItemPedidoProdutoSAP(ds::DataSet &ds);

// Totals over the visible rows; nulls count as nothing. A set without the
// column gives 0.
core::Money valorTotalItens(const ds::DataSet &ds);  // PRECO; PRECOFINAL in a set that has it
core::Money valorSemDesconto(const ds::DataSet &ds); // PRECOQUANTIDADE; else QUANTIDADE x PRECO per row
core::Money pesoTotal(const ds::DataSet &ds);        // PESO
qint64 somaPrazos(const ds::DataSet &ds);            // PRAZO
qint64 totalUnidades(const ds::DataSet &ds);         // QUANTIDADE

// Row selections for DataSet::setFilter; field positions are taken from
// the given set when the predicate is made.
ds::DataSet::Filter itensDoPedido(const ds::DataSet &itens, int codPedido); // CODPEDIDO
ds::DataSet::Filter comQuantidade(const ds::DataSet &itens);                // QUANTIDADE > 0
// VANTORIM rule rows of a product, of its laboratory or of its group
// (ITEM_CODPRODUTO, LAB_CODLABORATORIO, GRUPO_GRUPOSUBSORTIMEBTO).
ds::DataSet::Filter regraDoProduto(const ds::DataSet &regras, int codProduto, int codLaboratorio,
                                   const QString &grupo);

// Grid columns with their captions.
QList<ds::DataSetModel::Column> colunasGradePedidos();
QList<ds::DataSetModel::Column> colunasGradeItens();
// A grid model over the set with those columns.
std::unique_ptr<ds::DataSetModel> modeloPedidos(ds::DataSet *pedidos, QObject *parent = nullptr);
std::unique_ptr<ds::DataSetModel> modeloItens(ds::DataSet *itens, QObject *parent = nullptr);

} // namespace conjuntos
