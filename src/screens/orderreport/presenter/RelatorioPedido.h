#pragma once

#include "core/Money.h"
#include "screens/report/Report.h"

#include <QString>

#include <functional>
#include <vector>

namespace screens {

// "<order code> | <sort>": 1 sorts the items by laboratory, anything else by
// product. Raises Utils::Erro when either part is not an integer.
struct ArgumentoRelatorio
{
    int codPedido = 0;
    int ordenacao = 1;
    static ArgumentoRelatorio fromText(const QString &texto);
};

struct CabecalhoRelatorio
{
    int numPedido = 0;
    QString tipoFaturamento, formaDeCompra, emissao, cliente, endereco, cnpj, alvara, cidade, filial;
};

struct ItemRelatorio
{
    QString codigo, descricao, fabricante;
    core::Money custo;      // unit price before the discount; 0 when it cannot be worked out
    qint64 quantidade = 0;
    core::Money desconto;   // percent
    core::Money liquido;    // unit price paid
    core::Money total;      // the line's stored price
};

struct RelatorioPedido
{
    CabecalhoRelatorio cabecalho;
    std::vector<ItemRelatorio> itens;
    bool porLaboratorio = true;

    int totalProdutos() const { return int(itens.size()); }
    qint64 totalItens() const;
    // The per-unit differences of cost and net price, summed (not times the quantity).
    core::Money totalDescontos() const;
    core::Money valorTotalPedido() const;
};

// Reads the order's lines (one query through Pedido) and sorts them:
// false when the order has no line.
bool carregarRelatorio(int codPedido, int ordenacao, RelatorioPedido &r);

inline const QString TituloRelatorio = QStringLiteral("Relatório de pedido");

// The report's bands: A4 landscape in millimetres, money as "1.234,56".
report::Document montarRelatorio(const RelatorioPedido &r);

// ExibeRelatorio: loads and lays out the order's report and hands it to
// `mostrar` (the preview); the failures go to the message box. True when
// the report was shown.
bool exibeRelatorio(int codPedido, int ordenacao, const std::function<void(const report::Document &)> &mostrar);

} // namespace screens
