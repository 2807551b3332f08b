#pragma once

#include "core/Money.h"
#include "foundation/dataset/DataSet.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

// One term entry the order's condition grants.
struct TPrazo
{
    int codTipoFaturamento = -1;
    int codFormadeCompra = -1;
    int prioridade = 0;
    int granularidade = 0;
    int codPrazo = 0;        // term code; term-discount rule code in the single discount-term mode
    int quantidadeItens = 0; // items found to qualify while applying
    core::Money valorMinimo;
    int tipoPrazo = 0;
    int prazoInicial = 0;
    int intervalo = 0;
    int totalParcelas = 0;

    // Higher priority first: negative when a comes first, 0 when equal.
    static int compareItem(const TPrazo &a, const TPrazo &b);
};

// View of the order set (one row).
class TPedido
{
public:
    explicit TPedido(ds::DataSet *pedido) : m_pedido(pedido) {}
    bool Active() const { return m_pedido && m_pedido->isActive(); }
    int codFormadeCompra() const;
    int codTipoFaturamento() const;
    bool IsEmpty() const { return Active() && m_pedido->isEmpty(); }
    bool IsNil() const { return m_pedido == nullptr; }

private:
    ds::DataSet *m_pedido;
};

// The payment terms of an order under its condition (billing type, purchase
// mode): the entries by priority, the days of each item (PRAZO) and the
// estimated term as text lines of days and amounts. Writes nothing to the
// database, only into the caller's sets. Built without sets it serves only
// the short term text (calculaPrazoSAP).
class ControladorPrazo
{
public:
    // Any set may be null; the sets stay the caller's. With the order and the
    // items set the entries are loaded.
    ControladorPrazo(ds::DataSet *pedido, ds::DataSet *itens, ds::DataSet *itensDesconto,
                     ds::DataSet *itensPedidoProduto);
    ~ControladorPrazo();
    ControladorPrazo(const ControladorPrazo &) = delete;
    ControladorPrazo &operator=(const ControladorPrazo &) = delete;

    void carregaFaturamentos();
    void aplicaPrazo();
    void calcularPrazos(bool aplicar);
    void calculaPrazoSAP(int codFormadeCompra);

    void calcularPrazoVendaDividida(int prazoInicial, int totalParcelas, int intervalo);
    void calcularPrazoPonderado(int totalParcelas, int prazoInicial, int intervalo);
    void calcularPrazoDireto(int prazoInicial, int granularidade);
    void calcularPrazoVendaFixa();
    void calcularPrazoMedioPonderado(int totalParcelas, int prazoInicial, int intervalo);
    // Appends N lines "prefix d days amount" of one category or laboratory.
    void calcularPrazoNormal(int prazoInicial, int totalParcelas, int intervalo, core::Money valor,
                             const QString &prefixo);
    void calcularPrecoTotalSemDesconto();

    // DESCONTOPRAZOUNICO; after a failure (error box shown) -1, which loads
    // no entries.
    int eDescontoPrazoUnico();

    const std::vector<TPrazo> &listaPrazos() const { return m_listaPrazos; }
    bool semPrazo() const { return m_semPrazo; }
    core::Money valorTotalItens() const { return m_valorTotalItens; }
    void setValorTotalItens(core::Money v) { m_valorTotalItens = v; }
    const QStringList &linhasPrazo() const { return m_linhasPrazo; }
    const QString &prazoSAP() const { return m_prazoSAP; }

private:
    bool itensComLinhas() const;
    void zeraPrazos();
    void gravaPrazoItem(int codItemPedido, int codProduto, int prazo);
    void aplicaProdutos(TPrazo &e, int n, bool faixas);
    void aplicaCategorias(const TPrazo &e);
    void aplicaLaboratorios(const TPrazo &e);
    void adicionaEntrada(int codPrazo, int codTF, int codFC, int prioridade, core::Money valorMinimo);
    QString linha(int dia, core::Money valor, bool vistaComBranco) const;

    std::vector<TPrazo> m_listaPrazos;
    bool m_semPrazo = false;
    ds::DataSet *m_pedidoSet;
    ds::DataSet *m_itens;
    ds::DataSet *m_itensDesconto;
    ds::DataSet *m_itensPedidoProduto;
    std::unique_ptr<TPedido> m_pedido;
    core::Money m_valorTotalItens;
    QStringList m_linhasPrazo;
    QString m_prazoSAP;
    // Allocation rows by CODITEMPEDIDO while item terms are applied.
    std::unordered_map<int, ds::DataSet::Bookmark> m_linhaAlocada;
};

// PRAZOESTIMADO from the term lines: joined with ", ", cut to 63 characters
// (the column holds 64), then every "," turned into a blank.
QString textoPrazoEstimado(const QStringList &linhas);
