#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ds { class DataSet; }

class TdmBuscaProdutos;

// Price search of the order screen: products priced for the chosen commercial
// conditions (condition tables A910, A911, A915, A916), with stock and the
// discount of the condition's discount list, plus the smaller look-ups the
// screen needs. Reads in a read-only transaction of its own, so saves commit
// while a search cursor is open. One data module per process, shared by every
// TBuscarProdutos alive.
class TBuscarProdutos
{
public:
    TBuscarProdutos();
    ~TBuscarProdutos(); // closes the module's data sets and frees the module

    TBuscarProdutos(const TBuscarProdutos &) = delete;
    TBuscarProdutos &operator=(const TBuscarProdutos &) = delete;

    // The data set a search fills (the screen's product grid); set before
    // every search. Its rows have the price search columns in order, then
    // QUANTIDADE_ITEM and PRODUTOOUTRACONDICAO.
    void setResultado(ds::DataSet *resultado);
    ds::DataSet *resultado() const;
    // 0 or 1: only products with stock.
    void setFiltroEstoque(int filtro);
    int filtroEstoque() const;
    // Rows of the first packet (PRIMEIRABUSCA).
    void setTamanhoPacote(int linhas);

    // Look-up of QUANTIDADE_ITEM by CODPRODUTO (the quantity cache); unset
    // leaves the column empty.
    using QuantidadeItem = std::function<std::optional<qint64>(int codProduto)>;
    void setQuantidadeItem(QuantidadeItem lookup);

    // Runs a search and opens the result with its first packet. Database
    // errors raise (db::Error); the result is then closed.
    void buscarPrecoProdutosSAP(quint8 tipoBusca, const QString &estadoCliente, const QString &ctgListaPreco,
                                const QString &estadoFilial, int codCliente, int codFormaDeCompra,
                                int codGrupoEstoque, const QDate &dataInicial, const QDate &dataFinal,
                                const QString &descricao, const QString &codProdutoFornec,
                                const QString &codEAN13, int codLaboratorio, int codCategoria,
                                const QString &listaCategorias, int condicaoDigitada,
                                const QString &descricaoLaboratorio, int promocao);
    // Appends the next `linhas` rows of the open search to the result; false
    // when none was left (the cursor is then closed).
    bool buscarProximoPacote(int linhas);
    bool temMaisLinhas() const;
    // Closes the result and the search cursor.
    void fecharBusca();

    void buscarProdutosOutrasCondicoes(const QString &codFormaDeCompraFornec, int codCliente);
    bool produtoEmOutraCondicao(const QString &codFormaDeCompraFornec, int codCliente, int codProduto);
    // Opens the other conditions of a product for the split (module data set
    // cdsOutrasCondicoesProdutos, with FLAGNOXJ); false, closed, when none;
    // else the caller closes it.
    bool buscaOutraCondicaoProduto(const QString &codFormaDeCompraFornec, int codCliente, int codProduto);
    // Shows the terms and other conditions of a product (the screen's dialog
    // of other payment conditions); unset shows nothing.
    using MostrarCondicoes = std::function<void(const QString &descricaoProduto, ds::DataSet &prazos,
                                                ds::DataSet &condicoes)>;
    void setMostrarCondicoes(MostrarCondicoes mostrar);
    bool buscaDescontos(const QString &codFormaDeCompraFornec, int codCliente, int codProduto,
                        const QString &descricaoProduto);
    void buscaCodigoCondicaoPagamentoOriginal(const QString &codigo, int &codFormaDeCompra,
                                              QString &codFormaDeCompraFornec, int &codTipoFaturamento,
                                              QString &codTipoFaturamentoFornec);
    int getUltimoPedidoEdicao();
    // The "Prazo" text of an other condition: its code's first four
    // characters looked up among the terms (the module's qryPrazo, open):
    // empty when absent, "À vista" when no term is >= 1, else the terms > 0
    // joined by " / " and " dia(s)".
    static QString textoPrazo(ds::DataSet &prazos, const QString &codFormaDeCompraFornec);
    void apagaProdutosQTDPACOTES();
    static void fechaClientDataSetsAtivos(TdmBuscaProdutos &module);

    TdmBuscaProdutos &modulo();

private:
    struct Estado;
    std::unique_ptr<Estado> d;
};
