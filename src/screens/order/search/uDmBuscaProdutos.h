#pragma once

#include "foundation/dataset/PacketReader.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "model/common/ModuloDados.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// A price query of the search: the template text and the working text the
// search runs (the template, with the category list condition inserted when
// the search type uses one), and the values of its named parameters (absent
// ones bind as NULL).
struct ConsultaPreco
{
    QString nome;
    QString modelo;
    QString sql;
    QHash<QString, QVariant> parametros;

    void preparar(); // working text := template; every parameter cleared
    void setParam(const QString &nome, const QVariant &valor) { parametros.insert(nome.toUpper(), valor); }
};

// The price search's data module: the three price queries, the look-ups of
// other payment conditions, terms, the last order in edition and the
// quantity cache, and the in-memory lists of the split. One per process
// (dmBuscaProdutos), made by the first TBuscarProdutos and freed by the last.
class TdmBuscaProdutos : public model::ModuloDados
{
public:
    TdmBuscaProdutos();
    ~TdmBuscaProdutos() override;

    // Typed or no payment condition: products with a price, and with
    // F_CONDDIGITADA those of categories whose supplier code begins with "2"
    // at 0.00; the product's own discount.
    ConsultaPreco qryPrecoProdutoSAP;
    // A purchase mode, all its products: the discount of the discount list;
    // PROMOCAO = P_PROMOCAO unless P_TODOS.
    ConsultaPreco qryPrecoProdutoSAP_DESC;
    // The purchase mode's own list: only products the discount list names.
    ConsultaPreco qryPrecoProdutoSAP_FECHADA;

    model::Triplo qryUltimoPedidoEdicao;       // last order in edition
    model::Triplo qryProdutos;                 // products of other conditions of the customer
    model::Triplo qryProdutosDesconto;         // other conditions of one product, to show
    model::Triplo qryOutrasCondicoesProdutos;  // the same with FLAGNOXJ, for the split
    model::Triplo qryProdutoOutraCondicao;     // is the product in another promotional condition
    model::Triplo qryPrazo;                    // terms of the promotional conditions
    model::Triplo qryCondicaoOriginal;         // purchase mode and billing type of a code
    model::Comando qryPACOTES_ITEMPEDIDO_APAGAR;

    // In memory, for the split of the order.
    ds::DataSet &cdsOutrasCondicoesPagamento;    // conditions offered
    ds::DataSet &cdsItemPedidoCondicaoPagamento; // items with the condition they belong to

    // The products of qryProdutos, for the look-up of PRODUTOOUTRACONDICAO:
    // read by the first search after the list was pointed at a condition and
    // customer (esquecerProdutosOutraCondicao), then kept for the searches
    // that follow, since the procedure behind it takes a while on a large
    // catalogue and its tables change only with a load.
    const QSet<int> &produtosOutraCondicao();
    void esquecerProdutosOutraCondicao();

    // The open search: its own read-only transaction, the statement and the
    // reader that appends packets to the result.
    struct Busca
    {
        std::optional<db::Transaction> transacao;
        std::unique_ptr<db::Statement> cursor;
        ds::PacketReader leitor;
        ds::DataSet *resultado = nullptr;
    };
    Busca busca;
    // Closes the search's cursor and transaction (the result stays as it is).
    void fecharCursor();

    // SQL of the category list condition for `quantidade` codes, bound as
    // :CAT_1 .. :CAT_n; with no code it matches nothing.
    static QString condicaoListaCategorias(int quantidade);
    // Where the list condition goes in a price query's working text.
    static const QString &criterioCategoria();

private:
    QSet<int> m_produtosOutraCondicao;
    bool m_produtosLidos = false;
};

// The module of the process; null while no TBuscarProdutos holds it.
extern TdmBuscaProdutos *dmBuscaProdutos;
