#pragma once

#include "core/Money.h"
#include "foundation/dataset/DataSet.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// The line value of an item: the unit price less the discount (per cent),
// truncated toward zero to whole cents, times the quantity.
core::Money valorItemComDesconto(int quantidade, core::Money desconto, core::Money preco);

// One discount rule of the order's condition.
struct TDesconto
{
    int quantidadeItens = 0; // items found to qualify while applying
    int codFormadeCompra = 0;
    int codDesconto = 0;
    int prioridade = 0;
    int tipoDesconto = 0;    // of the purchase mode: 1 commercial, 2 financial
    QString corExibicao;     // of the purchase mode
    int granularidade = 0;
    int quantidadeMinima = 0;
    core::Money valorMinimo;
    core::Money desconto;
    core::Money descontoFinanceiro;

    // Higher priority first: -1 when a comes first, 1 when b does, 0 when equal.
    static int compareItem(const TDesconto &a, const TDesconto &b);
};

// One discount-term rule (a discount that also fixes the term in days).
struct TDescontoPrazo
{
    int codDescontoPrazo = 0;
    QString codDescontoPrazoFornec;
    core::Money desconto;
    core::Money descontoFinanceiro;
    int intervalo = 0;
    int prazoInicial = 0;
    int quantidadeMinima = 0;
    int tipoPrazo = 0;
    int totalParcelas = 0;
    core::Money valorMinimo;
    int granularidade = 0;
    int prioridade = 0;
    int tipoDesconto = 0;    // of the purchase mode
    int quantidadeItens = 0; // working counter
    QString corExibicao;     // of the purchase mode
};

// Decides the discount of every item of an order under the order's
// condition (billing type, purchase mode) and writes discounts and
// discounted prices into the caller's sets. Never writes the database.
class controladorFormaDeCompra
{
public:
    // step, number of steps, text
    using Progresso = std::function<void(int, int, const QString &)>;

    // The sets stay the caller's; any may be null. Unless semLista the
    // rule list is built after the setting DESCONTOPRAZOUNICO.
    controladorFormaDeCompra(ds::DataSet *pedido, ds::DataSet *itens, ds::DataSet *itensAlocados,
                             ds::DataSet *itensPedidoProduto, bool semLista = false);
    ~controladorFormaDeCompra();
    controladorFormaDeCompra(const controladorFormaDeCompra &) = delete;
    controladorFormaDeCompra &operator=(const controladorFormaDeCompra &) = delete;

    int aplicaDescontos();
    int aplicaDescontoNormal();
    // TELVANO: the rule rows of BUSCA_DESCONTO straight into the items. The
    // rule rows it used (empty when none).
    std::unique_ptr<ds::DataSet> AplicarDescontoOtimizado(ds::DataSet *pedido, ds::DataSet *itens);
    int aplicaDescontoPrazoUnico();
    int aplicaDescontoSAP(const QString &codFormadeCompraFornec);

    int carregarFormasdeCompra();
    int carregarDecontoPrazoUnico();
    int eDescontoPrazoUnico();
    void desalocarDesconto();
    static int LstFormadeCompraCompare(const TDesconto &a, const TDesconto &b);

    void calcularPrecoTotalSemDesconto();
    int calcularValorQuorvelMix() { return 0; }
    int calcularValorPromocao() { return 0; }
    int calcularValorRestante() { return 0; }
    void calcularPesoTotal() {}
    void calcularPrecoTotal() {}

    void setProgresso(Progresso p) { m_progresso = std::move(p); }

    const std::vector<TDesconto> &listaDescontos() const { return m_lista; }
    const std::vector<TDescontoPrazo> &listaDescontoPrazo() const { return m_listaPrazo; }
    bool semListaDesconto() const { return m_semLista; }
    core::Money valorTotalPedido() const { return m_valorTotal; }

private:
    struct Regra; // one product row of a rule
    bool conjuntoComLinhas(const ds::DataSet *ds) const;
    bool passa(int quantidadeMinima, core::Money valorMinimo) const;
    void preparaAlocacao();
    void indexaItens();
    int bookmarkProduto(int codProduto) const; // row of the product in the item products, -1 when none
    void alocarItem(int codItemPedido, int codProduto, const QString &corExibicao, bool alocado,
                    core::Money desconto);
    void alocarItemPrazo(int codItemPedido, int codProduto, const QString &corExibicao, bool alocado,
                         core::Money desconto, int prazo);
    bool alocado(int codItemPedido) const;
    bool todosAlocados() const;
    void zeraDescontos(bool comPrazo, bool quantidadeDoProduto);
    void copiaAlocacoes(bool comPrazo);
    void granularidade1(const TDesconto &e);
    void granularidade2(const TDesconto &e);
    void granularidade3(TDesconto &e);
    void granularidade4(const TDesconto &e);
    void granularidade5(const TDesconto &e);
    template <typename Linhas, typename Chave, typename Localizar>
    void alocaPorGrupo(const TDesconto &e, Linhas &linhas, Chave chave, Localizar localizar);
    int categoriaDoProduto(int codProduto);
    int laboratorioDoProduto(int codProduto);
    void leProduto(int codProduto);
    void progresso(int &passo, int total, const QString &texto);

    core::Money m_valorTotal;
    Progresso m_progresso;
    ds::DataSet *m_pedido;
    ds::DataSet *m_itens;
    ds::DataSet *m_alocacao;
    ds::DataSet *m_itensPedidoProduto;
    std::vector<TDesconto> m_lista;
    std::vector<TDescontoPrazo> m_listaPrazo;
    bool m_semLista = false;
    int m_descontoPrazoUnico = 0;

    // Per application: items by CODITEMPEDIDO, item products and allocations
    // by code, products already read.
    std::unordered_map<int, ds::DataSet::Bookmark> m_itemPorCodigo;
    std::unordered_map<int, ds::DataSet::Bookmark> m_produtoPorCodigo;
    std::unordered_map<int, ds::DataSet::Bookmark> m_alocacaoPorItem;
    std::unordered_map<int, std::pair<int, int>> m_produtos; // category, laboratory; -1 when not found
};
