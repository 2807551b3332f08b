#pragma once

#include "core/Money.h"
#include "foundation/dataset/DataSet.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class FormadeCompra;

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
};
