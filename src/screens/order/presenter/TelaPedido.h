#pragma once

#include "core/Money.h"
#include "foundation/dataset/DataSet.h"
#include "screens/order/presenter/VisaoPedido.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <stdexcept>

class Categoria;
class Cliente;
class Configuracao;
class ControladorPrazo;
class controladorFormaDeCompra;
class controladorPedido;
class Desconto;
class Filial;
class FormadeCompra;
class ItemPedido;
class ItemPedidoProduto;
class Laboratorio;
class Pedido;
class PrecoProduto;
class TBuscarProdutos;
class Usuario;

namespace ds { class Provider; }

namespace pedidotela {

class CondicoesTela;

// The packages the order screen opens; tests give a fake.
class PacotesTela
{
public:
    virtual ~PacotesTela() = default;
    // _LaboratoryScreen's "IniciarProcesso2" with the ten values; the result
    // text, or nullopt-like empty text when the package could not be opened.
    virtual QString escolherLaboratorio(const QVariantList &argumentos) = 0;
    // _KitListScreen with "<font size>|<product code>".
    virtual void mostrarKit(const QString &argumento) = 0;
};

// The logic of the order form (new order or edition): its lifecycle, the
// commercial conditions and the product search. The form forwards user
// events here and draws what the VisaoPedido calls ask.
class TelaPedido
{
public:
    TelaPedido(VisaoPedido &visao, PacotesTela &pacotes);
    virtual ~TelaPedido();
    TelaPedido(const TelaPedido &) = delete;
    TelaPedido &operator=(const TelaPedido &) = delete;

    // ---- Entry and lifecycle --------------------------------------------
    int codPedidoParam = 0;    // order to edit; 0 for a new order
    int flagEnviarPedido = 0;  // 1 when finished and saved
    bool _flagDividirPedido = false;

    void ativar();             // first activation of the modal form
    void F10();                // close button
    bool podeFechar();         // close query
    void aoFechar();           // the form closes
    void iniciarPedidoNovo();      // a new order row with its defaults
    void carregarPedidoEdicao();   // the order codPedidoParam, its items and basket
    // An order loaded for edition that the user has not yet worked on.
    bool emEdicaoSemTrabalho() const;
    // Totals of the item set.
    core::Money valorTotalItens() const;   // SUM(PRECO)
    qint64 totalUnidades() const;          // SUM(QUANTIDADE)
    core::Money pesoTotalItens() const;    // SUM(PESO)
    qint64 somaPrazos() const;             // SUM(PRAZO)

    // ---- Commercial conditions --------------------------------------------
    // Loads, choices and resets run on the shared cascade (CondicoesTela);
    // the payment condition's handling is the screen's own.
    virtual void carregarClientes();
    virtual void carregarFilialDestino();
    virtual void carregarFiliais();
    virtual void carregarClassedeCondicao();
    virtual void carregarCondicaoPagamento();
    virtual void carregarTV() {}
    virtual void verificarCliente();
    virtual void verificarFilialDestino();
    virtual void verificarFilial();
    virtual void verificarClassedeCondicao();
    virtual void verificarCondicaoPagamento();
    virtual void verificarTV() {}
    virtual void prepararPesquisa();
    void setCondicoesComerciaisNoPedido();
    void verificarCliente_CondicaoDefault();
    void setUltimosSelecionados(int nivel);
    // Combo events: the user chose the row with this key (the list's cursor
    // is on it); runs the combo's check.
    void escolhido(Controle combo);
    // Typed condition code box.
    void condicaoDigitadaEnter();
    void entrarCondicaoDigitada();
    void sairCondicaoDigitada();
    // The typed code as stored in FORMADECOMPRA and checked at saving
    // ("5" -> "Z005"); empty when the box is empty.
    QString condicaoDigitadaNormalizada() const;

    // ---- Product search ---------------------------------------------------
    virtual void buscaProdutos(int tipo);
    virtual int getMinimoBuscaProdutos();
    void getInformacoesProdutos();
    virtual void verificarFiltro();
    virtual void verificarCategoria();
    virtual void verificarSubCategoria();
    virtual void carregarCategoria();
    void carregarFiltro();
    void atualizarStringCategorias();
    void setInformacaoTipoFiltro(const QString &texto);
    void setTipoInformacaoEstoque();
    virtual void LoadListarKits();
    void pesquisaEnter();        // Enter in the search box
    void entrarPesquisa();       // the search box gets the focus
    void tickPesquisa();         // packet timer
    void exibirTodosClicado();   // "show all products of the condition" clicked by the user
    void filtroEstoqueClicado(); // stock filter clicked
    void buscaEAN13Clicado();    // EAN-13 box clicked
    void fecharResultado();      // closes the product result (saves the quantity cache)

    // ---- Basket hooks (the basket's logic fills these) ----------------------
    virtual void atualizaVisibilidadeDesconto();
    virtual void verificaItensNasCondicoes();       // re-check of the items
    virtual void colorirProdutosOutrasCondicoes();
    virtual void salvarCacheQuantidades();
    virtual void limparCacheQuantidades();          // PACOTES_ITEMPEDIDO emptied
    virtual void colocarNoCache(int codProduto, qint64 quantidade, const QVariant &desconto);

    // basket
    // Line value: the quantity times the unit price less the discount (%),
    // the discounted unit price truncated to whole cents first.
    static core::Money calculaPreco(qint64 quantidade, core::Money desconto, core::Money preco);
    // A typed quantity: the integer of the text, else the current value.
    static qint64 quantidadeDoTexto(const QString &texto, qint64 atual);
    // The discount column's text: "ND" for 0 or while discounts are hidden,
    // else "1.234,56%".
    QString textoDesconto(const ds::Value &desconto) const;
    // Discounts are shown: customer and purchase mode chosen, the mode's
    // FLAGDESCONTO 3, or 2 with the customer's FLAGDESCONTO 1.
    bool verificarMostraDesconto();
    // User events of the grids' quantity columns (Delete is the text "0").
    void quantidadeDigitadaProdutos(const QString &texto); // current product row
    void quantidadeDigitadaCesta(const QString &texto);    // current basket row
    void sairGradeCesta();
    virtual void insereUmProdutoComprado();
    virtual void atualizaQuantidadeProdutos(bool comItens);
    void atualizaCestaProdutos();        // items -> basket
    virtual void atualizaCestaItensProdutos();   // basket -> items
    void verificaProdutosEmPromocao();
    virtual void aplicarDescontoPrazo(int tipo);
    virtual void setInformacoesPedido();
    void incluirProdutosQTD(int codProduto, qint64 quantidade, const QVariant &desconto);
    void salvaProdutosQtd();
    void removerProdutosQTD();
    // Basket aggregates (visible rows).
    core::Money valorSemDesconto() const;   // SUM(PRECOQUANTIDADE)
    core::Money valorTotalCesta() const;    // SUM(PRECOFINAL)
    qint64 unidadesCesta() const;           // SUM(QUANTIDADE)
    // After the basket changed the items: the automatic save of the order;
    // false when it failed.
    virtual bool gravarAposAlteracaoCesta();
    // A user's change of an item (not validation's nor the split's): ends
    // the validated state and the split offer.
    virtual void itensAlteradosPeloUsuario();
    ds::DataSet cdsPACOTES_ITEMPEDIDO;      // quantity cache
    std::unique_ptr<ds::Provider> dspPACOTES_ITEMPEDIDO;
    bool mostrarDesconto = false;           // last verificarMostraDesconto
    bool combosCondicaoTravados = false;    // customer and branch locked by the first item

    // validation and saving
    // Stages of a save; a failed one names its reason.
    enum class EtapaGravacao { Pedido, Numero, Itens, Confirmacao };
    // A stage that failed; what() is the reason shown to the user.
    class FalhaGravacao : public std::runtime_error
    {
    public:
        FalhaGravacao(EtapaGravacao etapa, const QString &motivo)
            : std::runtime_error(motivo.toStdString()), etapa(etapa) {}
        EtapaGravacao etapa;
    };

    bool pedidoOK(const QString &verbo);     // "validar", "finalizar", "salvar"
    void atualizaInformacoesPedido();        // header totals
    bool passouValorMinimo(bool mostrarMensagens); // limit check: CODSTATUSPEDIDO 1, 101-104
    void F11();                              // validate
    void F9();                               // finish
    bool salvarPedidoAutomatico();
    // Writes the pending changes of the order rows and then of their items,
    // and advances the user's next order number by `pedidosNovos`, inside the
    // connection's open transaction, which the caller owns. Throws
    // FalhaGravacao naming the stage; the caller rolls back.
    void gravarPedidosNaTransacao(ds::DataSet &pedidos, ds::DataSet &itens, int pedidosNovos);
    // The same in a transaction of its own: committed when every stage
    // succeeded; otherwise rolled back, the database as it was before and the
    // data sets with their pending changes as they were. Throws FalhaGravacao.
    void gravarPedidos(ds::DataSet &pedidos, ds::DataSet &itens, int pedidosNovos);
    // The chosen payment condition is a typed code (no purchase mode of the list).
    bool condicaoDigitadaEscolhida() const;
    // Called as each stage of a save begins; tests throw here to fail a stage.
    std::function<void(EtapaGravacao)> aoIniciarEtapa;
    bool pedidoValidado = false;   // F11 ran and no item changed since
    bool postsDoPrograma = false;  // item posts made by validation or the split

    // ---- other payment conditions -----------------------------------------
    // Under the classes "FIXA" and "NEGOCIADA" products may also be sold in
    // promotional conditions: marks, F12, and the split into a second order.
    // colorirProdutosOutrasCondicoes (above) colours the basket rows.
    enum EstadoSeparacao { SeparacaoNaoPerguntada = 0, SeparacaoFeita = 1, SeparacaoRecusada = 2 };
    // Back to "not asked" whenever the user changes an item.
    int estadoSeparacao = SeparacaoNaoPerguntada;
    // The split question over the conditions offered; the list's current row
    // is the condition chosen. True answers "Sim"; unset answers "Não".
    std::function<bool(ds::DataSet &condicoes)> perguntarSeparacao;
    // The second order of a split and its items, until they join cdsPedido
    // and cdsItemPedido.
    ds::DataSet cdsPedidoOutrasCondicoes;
    ds::DataSet cdsItemPedidoOutrasCondicoes;

    bool classeOutrasCondicoes() const;                // the chosen class is FIXA or NEGOCIADA
    bool linhaProdutoEmOutraCondicao(int linha) const; // a product grid row is marked
    void linhaProdutosAlterada();                      // F12 follows the product grid's row
    void linhaCestaAlterada();                         // F12 follows the basket's row (move or click)
    void spbVerCondicoesClick();                       // F12
    // The split at F9; false only when it failed (F9 stops).
    virtual bool separaProdutosOutrasCondicoes();
    // Saves the orders of a split in one transaction and closes the screen;
    // true when everything was saved (flagEnviarPedido 1).
    virtual bool salvarPedidoseFecharTela();
    // The order row of `pedido` takes the purchase mode and billing type
    // that a promotional code belongs to.
    void tomarCondicao(ds::DataSet &pedido, const QString &codFormaDeCompraFornec);
    // Prices `itens` in the condition of the order row of `pedido`.
    void reprecificar(ds::DataSet &pedido, ds::DataSet &itens);

    // ---- State --------------------------------------------------------------
    // Order and its items, as they will be written.
    ds::DataSet cdsPedido;
    ds::DataSet cdsItemPedido;
    ds::DataSet cdsItemPedidoProduto; // basket
    // The conditions cascade; the condition lists and remembered choices
    // below are its own.
    std::unique_ptr<CondicoesTela> cascataCondicoes;
    ds::DataSet &cdsCliente, &cdsPromocao, &cdsFilial, &cdsTipoFaturamento, &cdsTV;
    // Search lists and result.
    ds::DataSet cdsFiltro, cdsCategoria, cdsSubCategoria;
    ds::DataSet cdsPrecoProduto;

    // Order flags (lifecycle).
    bool pedidoNaoGravado = false;   // order row not yet in PEDIDO
    bool pedidoNovoNestaTela = false;
    bool numeroAvancado = false;     // this screen advanced the user's next number
    bool aguardandoPrimeiroItem = false;
    bool trabalhandoNoPedido = false;
    int proximoCodItemPedido = 0;

    // Remembered choices (-1: none).
    int &clienteSel, &destinoSel, &filialSel, &classeSel, &condicaoSel;
    int condicaoPadraoCliente = -1;
    bool listaPropria = false;                 // purchase mode of type 2
    bool marcaClienteFilialAlterado = false;
    bool marcaCondicaoAlterada = false;
    bool marcaCondicoesAplicadas = false;
    bool marcaCondicaoPadrao = false;          // take the customer's default condition
    QString ultimaCondicaoDigitada;            // last typed code accepted, normalised
    bool condicaoMudouDesdeDigitada = true;    // payment condition changed or cleared since

    // Search state.
    int filtroSel = -1;
    int codLaboratorio = -1;
    QString descricaoLaboratorio;
    QString listaCategorias;
    bool _buscou = false;
    bool tickEmAndamento = false;

    // Owned objects.
    VisaoPedido &visao;
    PacotesTela &pacotes;
    std::unique_ptr<FormadeCompra> formaDeCompra;
    std::unique_ptr<Pedido> pedido;
    std::unique_ptr<Categoria> categoria;
    std::unique_ptr<ItemPedidoProduto> itemPedidoProduto;
    std::unique_ptr<ItemPedido> itemPedido;
    std::unique_ptr<PrecoProduto> precoProduto;
    std::unique_ptr<Laboratorio> laboratorio;
    std::unique_ptr<Filial> filial;
    std::unique_ptr<Cliente> cliente;
    std::unique_ptr<Desconto> desconto;
    std::unique_ptr<controladorPedido> controlador;
    std::unique_ptr<Usuario> usuario;
    std::unique_ptr<TBuscarProdutos> buscador;
    std::unique_ptr<ControladorPrazo> controladorPrazo;
    std::unique_ptr<controladorFormaDeCompra> controladorDesconto;
    // Readers and writers of cdsPedido (PEDIDO) and cdsItemPedido (ITEMPEDIDO).
    std::unique_ptr<ds::Provider> dspPedido;
    std::unique_ptr<ds::Provider> dspItemPedido;
};

} // namespace pedidotela
