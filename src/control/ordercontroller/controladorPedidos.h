#pragma once

#include "core/Money.h"
#include "foundation/dataset/DataSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

class TdmControladorPedidos;
class Pedido;
class ItemPedido;
class Desconto;
class Usuario;
class PrecoProduto;
class Produto;
class FormadeCompra;
class TipoFaturamento;

// What an order needs between typing and saving: defaults of new orders and
// items, the checks of its commercial information and relations (result
// codes and the two message lists), discounts and terms, the VANTORIM
// checks and limit statuses, and the saving of the orders with their items.
// Also the lists of the commercial-condition screens.
//
// The in-memory sets live in the package's data module and are shared by
// every controller of the process: a caller copies its results out
// (getPedidoData, getItemPedidoData) before another controller works.
//
// Result codes: 0 done; -1 error / a VANTORIM check failed / the order
// number did not advance; -2 no valid user; -3 the orders were not written;
// -4 the items were not written; -5 no items; -6 below the minimum value;
// -7 some products unavailable; -8 no payment condition; -10 no product for
// the customer and branch; -11 no product under the condition; -13 branch,
// destination or condition no longer available.
class controladorPedido
{
public:
    // Only the data module, for the loaders and verificaCondicaoPagamentoValida.
    controladorPedido();
    // Over copies of the given sets (setClientDataSets).
    controladorPedido(ds::DataSet *pedido, ds::DataSet *itens, ds::DataSet *itensPromocao,
                      ds::DataSet *itensPedidoProduto);
    ~controladorPedido();
    controladorPedido(const controladorPedido &) = delete;
    controladorPedido &operator=(const controladorPedido &) = delete;

    // Data
    // Each set closed and loaded from the given set's packet; a missing
    // allocation or item-products set leaves that set created empty, a
    // missing order or items set leaves it closed.
    void setClientDataSets(ds::DataSet *pedido, ds::DataSet *itens, ds::DataSet *itensPromocao,
                           ds::DataSet *itensPedidoProduto);
    void getPedidoData(QVariant &pacote);
    void getItemPedidoData(QVariant &pacote);
    void limparRetorno();
    int eDescontoPrazoUnico();   // the setting DESCONTOPRAZOUNICO

    // Defaults: the new key, -1 on an error (-2 no valid user).
    int pedidoDefault(ds::DataSet *pedido);
    int itemDefault(ds::DataSet *itens);
    int itemDefaultSAP(ds::DataSet *itens);

    // quantity x (unit price less the discount, truncated to whole cents)
    core::Money calculaPreco(int quantidade, core::Money desconto, core::Money preco);

    // Checks
    int validarInformacoesComerciais();
    int verificaProdutoemPromocao();
    core::Money getValorMinimo(int codFormadeCompra, int codTipoFaturamento);
    int validarRelacionamentosComerciais();
    // 0 when the packet has a row whose field equals the value, else -1.
    int existeRegistro(const QVariant &pacote, const QString &campo, const QVariant &valor);

    // Discounts and terms of the in-memory order: 0.
    int aplicarDesconto();
    int aplicarPrazo();

    // Orders, items and the user's next order number in one transaction.
    // Several terminals may save at once: a key another terminal stored
    // first is taken again after the table's maximum, and orders numbered
    // from a next order number another terminal used get the stored one;
    // the save is then tried again, a bounded number of times.
    int adicionarPedido();

    // Purchase modes
    // The mode whose distributor code is the part of codigo before its
    // first "_": rows found; both outputs -1 first.
    int getcodFormadeCompraOriginal(const QString &codigo, int &codFormadeCompra, QString &codFornec);
    void getCdsFormadeCompraSAP(int codFormadeCompra, QVariant &pacote);
    void getCdsFormadeCompra(int codFormadeCompra, QVariant &pacote);

    // Lists of the commercial-condition screens
    void carregarClientes(QVariant &pacote);
    void carregarClientesConcatenado(QVariant &pacote);
    void carregarFilial(int codCliente, QVariant &pacote);
    void buscaFilialPadrao(int codCliente, QVariant &pacote);
    void carregarClasseDeCondicao(int codCliente, int codFilial, QVariant &pacote);
    int carregarFilialDestino(ds::DataSet *destino, int codCliente, int codFilial);
    int carregarCondicaoPagamento(ds::DataSet *destino, int codCliente, int codFilial, int codTipoFaturamento,
                                  const QString &filialDestino);
    // A typed condition code: valid unless it is Z000, Z001, 0000 or 0001
    // and the customer has no current mode of that code.
    bool verificaCondicaoPagamentoValida(int codCliente, const QString &codigo, bool mostrarMensagem);

    // VANTORIM edition (controladorPedidosSAP.cpp)
    int validarCondicoesComerciaisVantorimSAP(QString &mensagem);
    int validarCondicoesComerciaisVantorim(QString &mensagem);
    int verificaProdutoEmPromocaoVantorim(int codTipoFaturamento, int codFormadeCompra, int codProduto);
    int verificaProdutoDescontoPrazoUnico(int codTipoFaturamento, int codFormadeCompra, int codProduto);
    int verificaProdutoemPromocaoSAP(const QString &estadoCliente, const QString &ctgListaPreco,
                                     const QString &estadoFilial, int codCliente, int codFormadeCompra,
                                     int semCondicao, int promocao);
    int verificaProdutoemPromocaoSAP_OTIMIZADO(const QString &estadoCliente, const QString &ctgListaPreco,
                                               const QString &estadoFilial, int codCliente, int codFormadeCompra,
                                               int semCondicao, int promocao);
    int verificaProdutoemPromocaoSAP_OUTRASCONDICOES(ds::DataSet *pedido, ds::DataSet *itens,
                                                     const QString &estadoCliente, const QString &ctgListaPreco,
                                                     const QString &estadoFilial, int codCliente,
                                                     int codFormadeCompra, int promocao);
    void montarItemPedidoProdutoSAP();
    bool verificarMostraDesconto();
    int aplicarDescontoSAP(const QVariant &pedido, const QVariant &itens);
    void atualizaStatusPedidoSAP(ds::DataSet *pedido, ds::DataSet *itens);

    // Lines for the user; codes (as text) of the products found unavailable.
    QStringList mensagensRetorno;
    QStringList produtosRetorno;
    // Asks the VANTORIM checks to build cdsItemPedidoProdutoSAP.
    bool gerarItensProdutoSAP = false;

private:
    // What made a save fail, when it was another terminal: a key it stored
    // first, or a row it holds.
    enum class Corrida { Nenhuma, ChaveTomada, Bloqueio };
    static Corrida corridaDe(const std::exception &e);
    // One attempt of adicionarPedido: its result; `corrida` tells whether it
    // failed on a key or row of another terminal.
    int salvarUmaVez(bool chavesNovas, Corrida &corrida);
    // New keys for the orders and items in memory, after the tables' maxima.
    void novasChaves();
    // The orders' numbers moved up so the lowest is `proximo`, when below it.
    void numerosAPartirDe(int proximo);
    // The checks of the current order over its (filtered) items.
    int validarUmPedido();
    // The current item from a price-list row.
    void atualizaItemDaLista(const ds::Row &linha);

    TdmControladorPedidos &m_dm;
    std::unique_ptr<Pedido> m_pedido;
    std::unique_ptr<ItemPedido> m_itemPedido;
    std::unique_ptr<Desconto> m_desconto;
    std::unique_ptr<Usuario> m_usuario;
    std::unique_ptr<PrecoProduto> m_precoProduto;
    std::unique_ptr<Produto> m_produto;
    std::unique_ptr<FormadeCompra> m_formadeCompra;
    std::unique_ptr<TipoFaturamento> m_tipoFaturamento;
};
