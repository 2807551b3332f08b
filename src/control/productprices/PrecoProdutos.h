#pragma once

#include "control/productprices/uDmPrecoProduto.h"
#include "core/Money.h"
#include "model/common/EntidadeModelo.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

#include <optional>
#include <vector>

// The current row of a list as the object keeps it.
#define Q_PRECOPRODUTO_COLUMNS(X)                                 \
    X(CODPRODUTO, CodProduto, Inteiro)                            \
    X(CODPRODUTOFORNEC, CodProdutoFornec, Texto)                  \
    X(QUANTIDADE, Quantidade, Inteiro)                            \
    X(PRECOCUSTO, PrecoCusto, Dinheiro)                           \
    X(PRECOCUSTOANTERIOR, PrecoCustoAnterior, Dinheiro)           \
    X(PRECOVENDA, PrecoVenda, Dinheiro)                           \
    X(PRECOVENDAANTERIOR, PrecoVendaAnterior, Dinheiro)           \
    X(DESCRICAO, Descricao, Texto)                                \
    X(DESCONTO, Desconto, Dinheiro)                               \
    X(CODSIMILAR, CodSimilar, Inteiro)                            \
    X(CODCATEGORIA, CodCategoria, Inteiro)                        \
    X(SITUACAOESTOQUE, SituacaoEstoque, Texto)                    \
    X(ESTOQUE, Estoque, Inteiro)                                  \
    X(PESO, Peso, Dinheiro)                                       \
    X(PRAZO, Prazo, Inteiro)                                      \
    X(DESCONTOQUORVELMIX, DescontoQuorvelMix, Dinheiro)           \
    X(DATACADASTRO, DataCadastro, Data)                           \
    X(CODPRECO, CodPreco, Inteiro)                                \
    X(CODEAN13, CodEan13, Texto)                                  \
    X(ESTADOATIVACAO, EstadoAtivacao, Inteiro)                    \
    X(DATADESATIVACAO, DataDesativacao, Data)                     \
    X(ESTADOPRECOPRODUTO, EstadoPrecoProduto, Inteiro)            \
    X(DATAATUALIZACAOPRECO, DataAtualizacaoPreco, DataHora)       \
    X(CODGRUPOPRECO, CodGrupoPrecoLinha, Inteiro)                 \
    X(DATAATUALIZACAOPRODUTO, DataAtualizacaoProduto, DataHora)   \
    X(CODLABORATORIO, CodLaboratorio, Inteiro)                    \
    X(FLAGKIT, FlagKit, Inteiro)

// The price list PRECOPRODUTO: how it is filled (the price-group list and
// the product dictionary), the discount list LISTA_DESCONTOS, the discount
// and term updates, and the searches over it.
class PrecoProduto : public model::Entidade<PrecoProduto, CriaDmPrecoProduto>
{
    Q_MODEL_COLUMNS(PrecoProduto, "PRECOPRODUTO", Q_PRECOPRODUTO_COLUMNS)

public:
    PrecoProduto();

    // Current condition
    void setCodFormadeCompra(int codFormaDeCompra);   // also keeps the mode's type
    void setCodTipoFaturamento(int codTipoFaturamento) { m_codTipoFaturamento = codTipoFaturamento; }
    int codFormadeCompra() const { return m_codFormaDeCompra; }
    int tipoFormadeCompra() const { return m_tipoFormaDeCompra; }   // 255 for the placeholder type -1
    int codTipoFaturamento() const { return m_codTipoFaturamento; }

    // Filling the list
    // The valid price group of (customer, branch), -1 when none; raises
    // when the database cannot tell it.
    int getCodGrupoPreco(int codCliente, int codFilial);
    // The price-group list of (branch, customer), rebuilt when the cache in
    // SYSPARAM does not fit: its row count, -1 when empty and warn is set.
    int PrepararPrecoProduto(int codFilial, int codCliente, bool avisar);
    // Rebuilds the price-group list: its row count. A failed rebuild leaves
    // the list empty (count 0) with its indexes active, and raises.
    int carregarPrecoProduto(int codFilial, int codCliente);
    // Rebuilds the product dictionary; 0.
    int atualizaPrecoProdutoSAP();
    // LISTA_DESCONTOS of the purchase-mode code for the customer; 0, -1 on failure.
    int montarListaDescontoSAP(const QString &codFormaDeCompraFornec, int codCliente);

    // Discounts and terms of the current condition into the list; 0.
    int atualizaDescontoPrecoProduto();
    int atualizaPrazoPrecoProduto();
    int atualizaDescontoePrazoJuntos();
    int atualizaDescontoApontador(int nivelCliente);
    void atualizaDescontoPrazoUnico();
    int atualizaDescontoPrazoUnicoSAP(int codCliente);

    // Searches over the price list: the row count
    int recuperarListaPrecoProduto(int codGrupoPreco);
    int exibirListaPrecoProduto(int codGrupoPreco);
    int quantidadePrecoProduto(int codGrupoPreco);
    int quantidadePrecoProdutosVendidos(int codGrupoPreco);
    int exibirListaPrecoProdutosVendidos(int codGrupoPreco);
    int ativarPrecoProdutoVendidos();
    int filtroDataAtualizacao(const QDateTime &de, const QDateTime &ate, int ordem, bool porGrupo);
    int filtroCategoria(int codGrupoPreco, int codCategoria);
    int filtroLaboratorio(int codLaboratorio, int codGrupoPreco);
    int filtroSimilar(int codSimilar);
    int filtroDescontoQuorvelMix();
    int buscaPrecoProduto(int codProduto);
    int buscarQuantidade(int codProduto);
    int buscarPrazo(int codProduto);
    core::Money buscarDesconto(int codProduto);
    core::Money buscarDescontoQuorvelMix(int codProduto);
    core::Money buscarPrecoCustoProduto(int codProduto);
    int recuperarDadosPrecoProduto(const QString &codProdutoFornec, int codGrupoPreco);
    int recuperarLancamentoPrecoProduto(int codGrupoPreco, int naoUsado, const QDateTime &de, const QDateTime &ate);
    int buscarProdutosLancados(int meses, int codGrupoPreco);
    int buscarProdutosLancados(int modo, const QString &texto, int meses, int codGrupoPreco);
    int buscarPrecoProduto(int modo, const QString &texto, int codGrupoPreco);
    int buscarPrecoProduto(int modo, const QString &texto, int codLaboratorio, int codGrupoPreco);
    int buscarPrecoProduto(const QString &codEan13, int codGrupoPreco);
    int buscarPrecoProduto(const QString &texto, int modo, int codCategoria, int codGrupoPreco);
    int buscarPrecoProduto(int codProduto, int codLaboratorio, int codGrupoPreco);
    int buscarPrecoProduto(core::Money valor, int modo, int codGrupoPreco, int codCategoria, const QString &texto);
    int buscarPrecoProduto(int modo, const QString &texto, const std::vector<int> &categorias, int codGrupoPreco,
                           int codCategoria);
    int buscarPrecoProdutoFilial(int codGrupoPreco);

    // Consultation and promotion lists
    int recuperarListaPrecoProdutoPromocao(int codGrupoPreco, int promocao);
    // Whether the price group's list has a row (with PROMOCAO = promocao when given).
    bool temPrecoProduto(int codGrupoPreco, std::optional<int> promocao = std::nullopt);
    // The rows of the listed products, as the whole list's searches give them
    // (with PROMOCAO = promocao when given), into `destino`: read a block of
    // codes at a time, or the whole list when the products are many for its
    // length; the row count.
    int precosDosProdutos(int codGrupoPreco, std::optional<int> promocao, const std::vector<int> &produtos,
                          ds::DataSet &destino);
    enum class TTipoBuscaConsulta { bDescricao, bEAN, bCodigo };
    int buscarPrecoProdutoConsulta(TTipoBuscaConsulta tipo, const QString &texto, int codGrupoPreco);
    int filtroPromocao(int codFormaDeCompra, int naoUsado, int codTipoFaturamento, int codGrupoPreco);
    int verificarProdutoemPromocao(const std::vector<int> &produtos, int naoUsado1, int naoUsado2, int codGrupoPreco);
    int LocateProdutoemPromocao(int codProduto);
    int verificarProdutoemPromocao(int codProduto, int naoUsado1, int naoUsado2);
    int BuscaGranularidade(int codFormaDeCompra);
    int BuscaTipoDesconto(int codFormaDeCompra);

    // Hand PRECOPRODUTO (excluirPrecoProduto only) and PRECOPRODUTOTEMP, when
    // the catalogue knows them, to the load-table removal, which drops only
    // load tables: the schema's tables stay. 0.
    int excluirPrecoProduto();
    int excluirPrecoProdutoTEMP();

    // The open list's rows, and its current row into the object
    QVariant getData();
    void dadosPrecoProduto();
    bool clonar(const PrecoProduto &outro);
    bool getKit() const { return m_kit; }
    int ultimaQuantidade() const { return m_quantidade; }
    int quantidadeVendidos() const { return m_quantidadeVendidos; }

    // Edits of the price list's current row, kept in the data set only
    int atualizaDescontoeQuantidade(core::Money desconto, int quantidade);
    int atualizaDescontoeQuantidadePrazo(core::Money desconto, int quantidade, int prazo);
    void atualizaDescontodaConsultadePrecos(core::Money desconto);
    void AnulaDescontoOperador(int percentual);
    void AnulaQuantidade(int naoUsado);
    void AnulaPrazoOperador(int naoUsado);
    void atualizaPrazo(int prazo);

    // The condition-price searches over the product dictionary: a data packet.
    QVariant buscarPrecoProdutosSAP(quint8 tipo, const QString &estadoCliente, const QString &categoriaListaPreco,
                                    const QString &estadoFilial, int codCliente, int codFormaDeCompra,
                                    int codGrupoEstoque, const QDateTime &dataDe, const QDateTime &dataAte,
                                    const QString &descricao, const QString &codProdutoFornec,
                                    const QString &codEan13, int codLaboratorio, int codCategoria,
                                    const std::vector<int> &categorias, int condicaoDigitada,
                                    const QString &descricaoLaboratorio, int filtroPromocao);
    QVariant buscarPrecoProdutosSAPSimuladorTroco(quint8 tipo, const QString &estadoCliente,
                                                  const QString &categoriaListaPreco, const QString &estadoFilial,
                                                  int codCliente, int codFormaDeCompra, int codGrupoEstoque,
                                                  const QDateTime &dataDe, const QDateTime &dataAte,
                                                  const QString &descricao, const QString &codProdutoFornec,
                                                  const QString &codEan13, int codLaboratorio, int codCategoria,
                                                  const QString &naoUsado, core::Money icms);

private:
    void removerTabela(const QString &tabela);
    // Runs a search on its list: every list closed, the statement written
    // and opened, sorted; the row count.
    int buscar(const precos::Busca &busca);
    // The group search of one sub-branch in a price group.
    precos::Busca grupo(precos::Ramo ramo, int codGrupoPreco, model::Parametros parametros, QString ordem = {});
    // The promotion join of the current condition in a price group, ORed with a branch.
    precos::Busca promocao(int codGrupoPreco, std::vector<precos::Ramo> outros = {}, model::Parametros parametros = {},
                           QString ordem = {});
    // The first open list among those given, or nullptr.
    const model::Triplo *abertaEntre(std::initializer_list<precos::Lista> listas) const;
    // The price list's current row in edit, when it is open and browsing.
    ds::DataSet *edicao();
    // A discount or term procedure in transaction 999.
    void executarCondicao(const QString &procedimento, model::Parametros extra = {});
    // Gives the object's kept count.
    int contar(int linhas) { m_quantidade = linhas; return linhas; }

    int m_codFormaDeCompra = -1;
    int m_tipoFormaDeCompra = 0;
    int m_codTipoFaturamento = -1;
    int m_codGrupoPreco = -1;
    int m_quantidade = 0;
    int m_quantidadeVendidos = 0;
    bool m_kit = false;
};
