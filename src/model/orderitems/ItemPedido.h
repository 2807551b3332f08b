#pragma once

#include "core/Money.h"
#include "model/common/EntidadeModelo.h"
#include "model/orderitems/uDmItemPedidos.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The columns of ITEMPEDIDO that the entity holds. QUANTIDADE and PRAZO
// have setters of their own (setQuantidade, setPrazo keep the previous value).
#define Q_ITEMPEDIDO_COLUMNS(X)                         \
    X(CODITEMPEDIDO, CodItemPedido, Inteiro)            \
    X(PESO, Peso, Dinheiro)                             \
    X(PRECO, Preco, Dinheiro)                           \
    X(DESCONTO, Desconto, Dinheiro)                     \
    X(CODPRODUTO, CodProduto, Inteiro)                  \
    X(QUANTIDADE, QuantidadeItem, Inteiro)              \
    X(CODPEDIDO, CodPedido, Inteiro)                    \
    X(CODPRODUTOFORNEC, CodProdutoFornec, Texto)        \
    X(PRAZO, PrazoItem, Inteiro)                        \
    X(CODPRODUTOCLIENTE, CodProdutoCliente, Texto)      \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// One line of an order. The item list (qryItemPedido) is shared by every
// object: adicionarItemPedido() empties it, so rows another object left
// unapplied are lost.
class ItemPedido : public model::Entidade<ItemPedido, CriaDmItemPedidos>
{
    Q_MODEL_COLUMNS(ItemPedido, "ITEMPEDIDO", Q_ITEMPEDIDO_COLUMNS)

public:
    ItemPedido();               // a new item (flagNovoItem true)
    explicit ItemPedido(int);   // the same, flagNovoItem false; the argument is not used

    // Fields the callers read directly.
    int quantidadeAnterior = 0;
    int prazoAnterior = 0;
    QDate data;
    core::Money descontoQuorvelMixOperador;
    QString corExibicao;
    bool alocadoEmPromocao = false;
    bool flagOperadorPedido = false;
    bool flagNovoItem = false;
    int totalItensPedido = 0;       // COUNT of the order's items (totalItens)
    int totalUnidadesPedido = 0;    // SUM of their QUANTIDADE (totalItens)
    QString companyStr;             // the edition section name

    void setQuantidade(int quantidade);   // keeps the previous one first
    int getQuantidade() const { return m_QuantidadeItem; }
    void setPrazo(int prazo);             // keeps the previous one first
    int getPrazo() const { return m_PrazoItem; }
    void setData(const QDate &d) { data = d; }
    void setdescontoQuorvelMixOperador(core::Money v) { descontoQuorvelMixOperador = v; }
    void setcorExibicao(const QString &v) { corExibicao = v; }
    void setalocadoEmPromocao(bool v) { alocadoEmPromocao = v; }
    void setflagOperadorPedido(bool v) { flagOperadorPedido = v; }
    void setflagNovoItem(bool v) { flagNovoItem = v; }

    // The object into the current row of the list (a browsing row is put into
    // edit first); a time stamp of 0 is today at midnight. The four columns
    // the object does not hold are left as they are.
    void setAtributo() override;
    using model::Entidade<ItemPedido, CriaDmItemPedidos>::setAtributo;

    // Look-ups on the item list: rows, 0 for none, -1 on error; the first
    // row goes into the object.
    int recuperaItemPedido(int codPedido);   // closes the module's lists first
    int quantItemPedido(int codPedido);
    int recuperarUmItemPedido(int codItemPedido);
    int recuperarUmItemPedido(int codProduto, int codPedido);
    int dadosItem();          // current row -> object: its record number, 0 when closed
    int primeiro();           // record number after the move; 0 when not browsing
    int itemProximo();
    int itemAnterior();
    bool localizaItemPedido(int codItemPedido);
    void FiltraItens(int codPedido);   // 0 or less: no filter
    int getQtdeItensCDS();
    // The running totals SUM(PRECO), SUM(PESO) of the list's visible rows.
    core::Money getValorTotalPedido();
    core::Money getPesoTotalPedido();
    void getDataItemPedido(QVariant &pacote);
    int buscaPedidoEdicao(int codPedido, QVariant &pacote);
    int recuperaItemPedidoRelat(int codPedido, int = 0);

    // Counts.
    int totalItens(int codPedido);          // fills totalItensPedido / totalUnidadesPedido: 0, -1 on error
    int getQuantidadeItens(int codPedido);  // items with QUANTIDADE > 0; errors reach the caller
    int buscaTotalUnidades(int codPedido);  // errors reach the caller
    int proximoCodItemPedido();             // MAX + 1 over the table, 1 when empty; errors reach the caller
    int proximoCodItemPedido(bool);

    // Writers.
    int adicionarItemPedido();                          // into the list only
    int atualizarItem();                                // into the list only; 0 also when not found
    void applyUpdate();                                 // raises a refused change with its message
    int adicionarItemPedido(const QVariant &pacote);    // applies a packet's pending changes
    // The same, but a refused change is raised (ds::ApplyError with the
    // engine's code), so a caller can tell a key another terminal took.
    void gravarItens(const QVariant &pacote);
    int apagarItensDoPedido(int codPedido);
    int atualizarPrazos(int codPedido, int prazo);
    int removeItemPedidoCDS();
    void limpaCDS();
    void setConteudoData(const ds::DataSet &origem);
    int clonarItens(int codPedidoOrigem, int codPedidoDestino);
    // One row from a comma-separated list of column names and the matching
    // list of values: every name must be a column of ITEMPEDIDO, the values
    // are bound. 0, -1 on failure or an unknown name.
    int adicionarItemPedido(const QString &campos, const QString &valores);

    // Order text export.
    void BuscacamposItem(QString &campos);
    int BuscaItemPedido_Temp(int codPedido);
    int RetornaNumCdsItemPedido_Temp();
    void DadoPedidoCdsItemPedido_Temp(QString &linha);  // "ITEMPEDIDO_D,'v1','v2',..."
    void ProximoCdsItemPedido_Temp();

    // Term sums.
    int calcularPrazoPonderado(int codPedido, core::Money &total);
    core::Money CalcularPrazoDireto(int codPedido, int &prazoMedio);
    core::Money CalcularPrazoVendaDividida(int codPedido);

    // Load (the order bundle import).
    void setnomeTabelas(const QString &tabela, const QString &tabelaTemporaria);
    int ItemPedidoImportaPARSER(const QString &linha);
    int ItemPedidoPersisteRegistros();
    int retornaEstadoCdsImportacao();

private:
    int copiaSeAchou(int linhas);
};
