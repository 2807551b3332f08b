#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/orderitems/ItemPedido.h"
#include "model/orderstatus/StatusPedido.h"
#include "model/pedidos/uDmPedidos.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// The columns of PEDIDO that the entity holds (ORIGEM is not one of them).
#define Q_PEDIDO_COLUMNS(X)                                          \
    X(CODPEDIDO, CodPedido, Inteiro)                                 \
    X(CODSTATUSPEDIDO, CodStatusPedido, Inteiro)                     \
    X(DATA, Data, Data)                                              \
    X(HORAINICIAL, HoraInicial, Hora)                                \
    X(HORAFINAL, HoraFinal, Hora)                                    \
    X(VALORTOTAL, ValorTotal, Dinheiro)                              \
    X(CODTIPOFATURAMENTO, CodTipoFaturamento, Inteiro)               \
    X(PESOTOTAL, PesoTotal, Dinheiro)                                \
    X(INTERESTADUAL, Interestadual, Inteiro)                         \
    X(CODFORMACOMPRA, CodFormaCompra, Inteiro)                       \
    X(CODCLIENTE, CodCliente, Inteiro)                               \
    X(CODFILIAL, CodFilial, Inteiro)                                 \
    X(CODUSUARIO, CodUsuario, Inteiro)                               \
    X(DESCONTOTOTAL, DescontoTotal, Dinheiro)                        \
    X(PRAZOESTIMADO, PrazoEstimado, Texto)                           \
    X(IMP_CODPEDIDO, Imp_CodPedido, Texto)                           \
    X(IMP_NUMITENS, Imp_NumItens, Inteiro)                           \
    X(CODLAYOUT, CodLayout, Inteiro)                                 \
    X(CODCLIENTEFORNEC, CodClienteFornec, Texto)                     \
    X(CODFILIALFORNEC, CodFilialFornec, Texto)                       \
    X(CODFORMADECOMPRAFORNEC, CodFormaCompraFornec, Texto)           \
    X(CODTIPOFATURAMENTOFORNEC, CodTipoFaturamentoFornec, Texto)     \
    X(TIPODESCONTO, TipoDesconto, Inteiro)                           \
    X(FORMADECOMPRA, FormadeCompra, Texto)                           \
    X(TIPOFATURAMENTO, TipoFaturamento, Texto)                       \
    X(IMP_UNIDADESPEDIDA, Imp_UnidadesPedida, Dinheiro)              \
    X(CODPEDIDOFORNEC, CodPedidoFornec, Texto)                       \
    X(NUMPEDIDO, NumPedido, Inteiro)                                 \
    X(CODLICENCA, Codlicenca, Inteiro)                               \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// An order header (PEDIDO). Statuses: 1 new or in edition, 2 made from a
// response's shortages, 3 deleted by the user, 4 invoiced, 7 awaiting
// invoicing, 101 to 104 in edition outside the condition's limits (these
// leave the installation as 1).
//
// The data module is shared by every Pedido: a look-up by one object
// replaces the lists every other object reads, and every look-up closes the
// module's other data sets first.
class Pedido : public model::Entidade<Pedido, CriaDmPedidos>
{
    Q_MODEL_COLUMNS(Pedido, "PEDIDO", Q_PEDIDO_COLUMNS)

public:
    Pedido();                          // the defaults
    explicit Pedido(int codPedido);    // the defaults, then dadoPedido(codPedido)
    ~Pedido() override;

    // Fields no column receives.
    QString getCodFormadeCompraFornec() const { return m_CodFormadeCompraFornec; }
    void setCodFormadeCompraFornec(const QString &v) { m_CodFormadeCompraFornec = v; }
    int getCodTipoDesconto() const { return m_CodTipoDesconto; }
    void setCodTipoDesconto(int v) { m_CodTipoDesconto = v; }
    StatusPedido *getStatPed() const { return m_statPed.get(); }
    void setStatPed(StatusPedido *status);   // takes the object

    // Key -1, status 1, codes -1, NUMPEDIDO 1, CODCLIENTEFORNEC "-1", other
    // numbers 0, texts empty, today and now; a new status object.
    void setDefault();

    // Look-ups: the row count (0 for none), -1 on error. Those marked
    // "first row" copy it into the object when there are rows.
    // The orders whose status is in the selector's set (0: every order).
    int recuperaPedidosStatus(int selector, int codUsuario);
    // The installation's own orders (Utils::codLicenca) by selector.
    int recuperaPedidosStatus(int selector, int, int);
    int dadoPedido(int codPedido);                              // first row
    int dadoPedidoPorNumPedido(int numPedido);                  // first row; any customer or installation
    int dadoPedidoPorImpCodPedido(const QString &impCodPedido); // statuses 1 and 4; first row
    // Orders of that date opened before and closed after hora; first row.
    int recuperaPedidosPorData(const QDateTime &data, const QDateTime &hora);
    int dadosPedido();                                          // statuses 1 and 4
    int BuscaPedidosFaturados();                                // status 4
    int BuscaPedidosFaturados(int, int);
    int BuscaPedidosComRetorno();                               // statuses 4 and 1 with a response
    int BuscaPedidosComRetorno(int codUsuario, int codLicenca);
    int buscarPedidosComFaltas();    // invoiced orders with an item served short
    int buscarPedidosFaturados();    // invoiced orders with an item fully served
    int buscarPedidosPorTipoRetorno(int codTipoRetorno);
    int getPreenchimentoLookup(int codTipoRetorno);
    // The orders of a comma-separated list of integer codes: -1 for an empty
    // list or an item that is not an integer.
    int buscaPedidosXML(const QString &codigos);
    // One line per item of the order; -1 when it has none. The report
    // becomes the working data set; errors reach the caller.
    int getRelatorioPedidoCompleto(int codPedido, int);
    int verificaCodigo(int codPedido);
    int criarPedidosTemp();

    // Navigation over the order list.
    int dadoPedido();   // current row into the object: its record number, 0 when not browsing
    int primeiro();
    int proximo();
    int pedProximo();
    int pedAnterior();
    int quantidade();
    int getQtdePedidosCDS();
    void limpaCDS();
    int setConteudoData(ds::DataSet *origem);

    // Data packets.
    void getDataCdsPedido(QVariant &pacote);
    void getDataCdsPedidoXML(QVariant &pacote);
    ds::DataSet *retornaCDSPedidoXML();

    // Writers: 0, -1 on failure. The buffer keeps what was posted until it
    // is applied or the next adicionarPedido() empties it.
    int adicionarPedido();                          // posts only
    int atualizarPedido();                          // posts only
    void applyUpdate();                             // raises the database's message
    int adicionarPedido(const QVariant &pacote);    // applies
    // The same, but a refused change is raised (ds::ApplyError with the
    // engine's code), so a caller can tell a key another terminal took.
    void gravarPedidos(const QVariant &pacote);
    int atualizarPedido(const QVariant &pacote);    // applies
    int removerPedido();                            // applies
    int removerPedidoCds();                         // the list only
    void apagarPedido();                            // status 3; errors reach the caller
    int apagarPedido(int codPedido);                // DELETE with its items
    void removerPedidosSemItens();                  // errors reach the caller
    int copiarPedido();                             // a new order in edition, posted only
    int copiarPedido(int numPedido);                // header and items, in one transaction
    int copiarItens(int codPedidoOrigem);
    int updateTipoFaturamento(const QString &texto);
    int updateFormadeCompra(const QString &texto);
    int setaEstadoPedido(int codStatus);
    int gravaPedidoConsulta(ds::DataSet *origem);
    // One row from column names (checked against PEDIDO) and SQL-style
    // values: numbers, 'quoted texts' ('' for a quote) or NULL, all bound.
    int adicionarPedido(const QString &campos, const QString &valores);

    // MAX(CODPEDIDO) + 1; 1 on an empty table; -1 on error.
    int proximoCodPedido();

    void ImportaPedidoArquivo(const QString &, const QString &);   // does nothing

    // The order bundle: four header lines (the names of the order, item,
    // response and response item fields), then records "<kind>|<fields>"
    // into PEDIDO, ITEMPEDIDO, RETORNO and ITEMRETORNO through their TMP_
    // tables. New orders and items get the next keys; with stored orders
    // counted in SYSPARAM, an order of the same number, customer and
    // installation (and its item of the same product) keeps its key and is
    // overwritten. A record that does not convert is logged and skipped, and
    // so is an item or response met before any order. 0 when every table
    // was stored (also for an empty name or a missing file); -1 when an
    // error ends the import or a table fails to merge (the tables after it
    // are then not merged).
    int ImportaCarga(const QString &arquivo, Utils::ProgressSink *painel, Utils::ProgressSink *barraGradiente,
                     Utils::ProgressSink *barra) override;
    // The stored order of the number, customer and installation named
    // "numPedido", "codCliente" and "codLicenca" in the header (copied into
    // the object): its key; 0 when there is none; -1 on error or a value that
    // is not an integer.
    int encontraNumPedido(const QString &cabecalho, const QString &valores);
    // The value paired by position with the name in the header ("|"
    // separated), single quotes removed and trimmed; empty when absent.
    QString getValueFromItemPedido(const QString &cabecalho, const QString &valores, const QString &nome);
    // The order text export (Windows-1252, CR LF): the two name lines, then
    // per order of the codes its line and its items' lines. An earlier file
    // is deleted first; errors raise, and no half-written file is left.
    void exportaPedidoTxt(const QString &arquivo, const QStringList &codigos);

    // The item list in memory, ordered by product description (its bytes,
    // letter case counting); the list owns its items. Null / no effect
    // when the list was never created.
    void adicionaItem(ItemPedido *item);                          // takes the item
    void removeItem(int index);                                   // frees the item
    // Takes the first item of the same product out of the list and hands it
    // back to the caller; null when there is none.
    std::unique_ptr<ItemPedido> removeItem(ItemPedido *item);
    // Weight, price, new-item and promotion flags, quantity, discount and
    // term of the item into the list's item of the same product.
    void atualizaItem(ItemPedido *item);
    ItemPedido *buscaItem(int codProduto) const;
    ItemPedido *buscaItem(ItemPedido *item) const;
    // "<product> <quantity> " per item; "Sem ítens no pedido." without a list.
    QString toString() const;

private:
    void fecharListas(bool importacaoTambem = true);
    int clonarItens(int origem, int destino);
    int abrirLista(const model::Parametros &parametros, bool copia);
    int abrirOutra(const model::Triplo &t, const model::Parametros &parametros);
    void abrirBuffer();
    void carregarBuffer();
    int atualizarTexto(const char *coluna, const QString &texto);
    int aplicar(const QVariant &pacote, bool recriar);
    void aplicarPacote(const QVariant &pacote, bool recriar);
    void novoEmEdicao();

    QString m_CodFormadeCompraFornec;
    int m_CodTipoDesconto = 0;
    std::unique_ptr<StatusPedido> m_statPed;
    std::unique_ptr<std::vector<std::unique_ptr<ItemPedido>>> m_itens;
};
