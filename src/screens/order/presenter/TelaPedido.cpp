/*
 * Sets up, opens and closes the order screen. The constructor creates the models, providers and
 * list bindings; ativar() then starts a new order or loads a stored one, depending on
 * codPedidoParam. Unless they stop early, both paths leave an order row in cdsPedido and end with
 * carregarClientes(). They also set trabalhandoNoPedido and pedidoNaoGravado, which later decide
 * about the question in podeFechar() and about the codes of a split. aoFechar() releases
 * everything and may run before the destructor, which calls it as well.
 */
#include "screens/order/presenter/TelaPedido.h"

#include "control/ordercontroller/controladorPedidos.h"
#include "control/paymenttermcontroller/controladoraPrazos.h"
#include "control/productprices/PrecoProdutos.h"
#include "control/purchasemodecontroller/controladorFormasDeCompra.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/dataset/Provider.h"
#include "model/categorias/Categorias.h"
#include "model/clientes/Clientes.h"
#include "model/desconto/Descontos.h"
#include "model/filiais/Filiais.h"
#include "model/laboratorios/Laboratorios.h"
#include "model/orderitemproducts/ItemPedidoProduto.h"
#include "model/orderitems/ItemPedido.h"
#include "model/pedidos/Pedidos.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "model/usuarios/Usuarios.h"
#include "screens/order/presenter/CondicoesTela.h"
#include "screens/order/search/BuscaProdutos.h"

#include <exception>

namespace pedidotela {

namespace {

using ds::FieldType;

// Used twice: as the structure of the empty cdsPedido and as the column list of the SELECT on
// PEDIDO. A field added here must therefore exist as a column of that table.
QList<ds::FieldDef> camposPedido()
{
    return {ds::field("CODPEDIDO", FieldType::Integer),
            ds::field("CODSTATUSPEDIDO", FieldType::Integer),
            ds::field("DATA", FieldType::Date),
            ds::field("HORAINICIAL", FieldType::Time),
            ds::field("HORAFINAL", FieldType::Time),
            ds::field("VALORTOTAL", FieldType::Money),
            ds::field("CODTIPOFATURAMENTO", FieldType::Integer),
            ds::field("PESOTOTAL", FieldType::Money),
            ds::field("INTERESTADUAL", FieldType::Integer),
            ds::field("CODFORMACOMPRA", FieldType::Integer),
            ds::field("CODCLIENTE", FieldType::Integer),
            ds::field("CODFILIAL", FieldType::Integer),
            ds::field("CODUSUARIO", FieldType::Integer),
            ds::field("DESCONTOTOTAL", FieldType::Money),
            ds::field("PRAZOESTIMADO", FieldType::Text, 64),
            ds::field("IMP_CODPEDIDO", FieldType::Text, 64),
            ds::field("IMP_NUMITENS", FieldType::Integer),
            ds::field("CODLAYOUT", FieldType::Integer),
            ds::field("CODCLIENTEFORNEC", FieldType::Text, 32),
            ds::field("CODFILIALFORNEC", FieldType::Text, 32),
            ds::field("CODFORMADECOMPRAFORNEC", FieldType::Text, 32),
            ds::field("CODTIPOFATURAMENTOFORNEC", FieldType::Text, 32),
            ds::field("TIPODESCONTO", FieldType::Integer),
            ds::field("FORMADECOMPRA", FieldType::Text, 32),
            ds::field("TIPOFATURAMENTO", FieldType::Text, 32),
            ds::field("IMP_UNIDADESPEDIDA", FieldType::Money),
            ds::field("CODPEDIDOFORNEC", FieldType::Text, 32),
            ds::field("NUMPEDIDO", FieldType::Integer),
            ds::field("CODLICENCA", FieldType::Integer),
            ds::field("DATAATUALIZACAO", FieldType::DateTime)};
}

// The same double use for ITEMPEDIDO. Fields that only the basket shows, such as COREXIBICAO,
// don't belong here, because the SELECT would ask the table for them.
QList<ds::FieldDef> camposItemPedido()
{
    return {ds::field("CODITEMPEDIDO", FieldType::Integer),
            ds::field("PESO", FieldType::Money),
            ds::field("PRECO", FieldType::Money),
            ds::field("DESCONTO", FieldType::Money),
            ds::field("CODPRODUTO", FieldType::Integer),
            ds::field("QUANTIDADE", FieldType::Integer),
            ds::field("CODPEDIDO", FieldType::Integer),
            ds::field("CODPRODUTOFORNEC", FieldType::Text, 32),
            ds::field("PRAZO", FieldType::Integer),
            ds::field("CODPRODUTOCLIENTE", FieldType::Text, 128),
            ds::field("DATAATUALIZACAO", FieldType::DateTime),
            ds::field("CODUNIDADEVENDA", FieldType::Integer),
            ds::field("FATORESTOQUE", FieldType::Money),
            ds::field("FATORPRECO", FieldType::Money),
            ds::field("FLAGINDICERELACAOVENDAESTOQUE", FieldType::Integer)};
}

// Keeps the order of the definitions, giving "CODITEMPEDIDO, PESO, PRECO" and so on.
QString listaColunas(const QList<ds::FieldDef> &campos)
{
    QStringList nomes;
    for (const ds::FieldDef &c : campos)
        nomes << c.name;
    return nomes.join(QStringLiteral(", "));
}

// Rows are selected by order but identified by chave. For ITEMPEDIDO that means all rows of one
// CODPEDIDO, each with its own CODITEMPEDIDO as key. The field list must hold the key.
std::unique_ptr<ds::Provider> provedor(const QString &tabela, const QList<ds::FieldDef> &campos,
                                       const QString &chave)
{
    auto p = std::make_unique<ds::Provider>(DmQuillotra::instance().database());
    p->setSql(QStringLiteral("SELECT ") + listaColunas(campos) + QStringLiteral(" FROM ") + tabela
              + QStringLiteral(" WHERE CODPEDIDO = :P_CODPEDIDO"));
    p->setTableName(tabela);
    p->setKeyFields({chave});
    return p;
}

// A set that is already open keeps its structure and rows, so calling this again does no harm to
// an order in progress.
void criaVazio(ds::DataSet &cds, QList<ds::FieldDef> campos)
{
    if (cds.isActive())
        return;
    cds.setFieldDefs(std::move(campos));
    cds.open();
}


const QString kAtencao = QStringLiteral("Atenção");

} // namespace

// Several members are initialised through cascataCondicoes, so it has to be constructed before
// them. C++ follows the declaration order in the class, not the order of this list, so moving the
// declaration would read an empty pointer. CondicoesTela also receives a presenter that is still
// being built at that point.
TelaPedido::TelaPedido(VisaoPedido &visao_, PacotesTela &pacotes_)
    : cascataCondicoes(std::make_unique<CondicoesTela>(*this))
    , cdsCliente(cascataCondicoes->cdsCliente)
    , cdsPromocao(cascataCondicoes->cdsPromocao)
    , cdsFilial(cascataCondicoes->cdsFilial)
    , cdsTipoFaturamento(cascataCondicoes->cdsTipoFaturamento)
    , cdsTV(cascataCondicoes->cdsTv)
    , clienteSel(cascataCondicoes->clienteSel)
    , destinoSel(cascataCondicoes->destinoSel)
    , filialSel(cascataCondicoes->filialSel)
    , classeSel(cascataCondicoes->classeSel)
    , condicaoSel(cascataCondicoes->condicaoSel)
    , visao(visao_)
    , pacotes(pacotes_)
    , formaDeCompra(std::make_unique<FormadeCompra>())
    , pedido(std::make_unique<Pedido>())
    , categoria(std::make_unique<Categoria>())
    , itemPedidoProduto(std::make_unique<ItemPedidoProduto>(-1))
    , itemPedido(std::make_unique<ItemPedido>())
    , precoProduto(std::make_unique<PrecoProduto>())
    , laboratorio(std::make_unique<Laboratorio>())
    , filial(std::make_unique<Filial>())
    , cliente(std::make_unique<Cliente>())
    , desconto(std::make_unique<Desconto>())
    , controlador(std::make_unique<controladorPedido>())
    , usuario(std::make_unique<Usuario>())
    , buscador(std::make_unique<TBuscarProdutos>())
    , dspPedido(provedor(QStringLiteral("PEDIDO"), camposPedido(), QStringLiteral("CODPEDIDO")))
    , dspItemPedido(provedor(QStringLiteral("ITEMPEDIDO"), camposItemPedido(), QStringLiteral("CODITEMPEDIDO")))
{
    // Remembered choices are -1 (the cascade's) and the split state is "not
    // asked" by their initialisers. The quantity cache starts empty.
    visao.vincularLista(Controle::Cliente, &cdsCliente, QStringLiteral("CODCLIENTE"), QStringLiteral("NOMECONCATENADO"));
    visao.vincularLista(Controle::FilialDestino, &cdsPromocao, QStringLiteral("CODPROMOCAO"), QStringLiteral("DESCRICAO"));
    visao.vincularLista(Controle::Filial, &cdsFilial, QStringLiteral("CODFILIAL"), QStringLiteral("NOME"));
    visao.vincularLista(Controle::ClasseCondicao, &cdsTipoFaturamento, QStringLiteral("CODTIPOFATURAMENTO"),
                        QStringLiteral("DESCRICAO"));
    visao.vincularLista(Controle::CondicaoPagamento, &cdsTV, QStringLiteral("CODFORMADECOMPRA"),
                        QStringLiteral("DESCRICAO"));
    // Comes last because it needs buscador, and an error here is shown through visao.
    limparCacheQuantidades();
}

// Does nothing more if the screen was already closed through aoFechar(). The view is still used
// here, so it must outlive the presenter.
TelaPedido::~TelaPedido()
{
    aoFechar();
}

// Runs during construction and, through aoFechar(), during destruction, so a standard exception is
// shown rather than passed on. After closing, buscador is null and the call returns at once.
void TelaPedido::limparCacheQuantidades()
{
    if (!buscador)
        return;
    try {
        removerProdutosQTD();
    } catch (const std::exception &e) {
        visao.ExibeMensagem(QStringLiteral("ERRO"), QString::fromUtf8(e.what()), kAtencao);
    }
}

// True for a stored order that has been opened but not worked on yet. It also holds after the user
// agrees to continue the last order, because ativar() puts its code into codPedidoParam.
bool TelaPedido::emEdicaoSemTrabalho() const
{
    return codPedidoParam > 0 && !trabalhandoNoPedido;
}

core::Money TelaPedido::valorTotalItens() const
{
    return cdsItemPedido.isActive() ? cdsItemPedido.sumMoney(QStringLiteral("PRECO")) : core::Money();
}

qint64 TelaPedido::totalUnidades() const
{
    return cdsItemPedido.isActive() ? ds::toInt64(cdsItemPedido.sum(QStringLiteral("QUANTIDADE"))) : 0;
}

// Like the price total, this adds the stored PESO of each row and ignores the quantity.
core::Money TelaPedido::pesoTotalItens() const
{
    return cdsItemPedido.isActive() ? cdsItemPedido.sumMoney(QStringLiteral("PESO")) : core::Money();
}

// A plain sum, not an average: items with 30 and 60 give 90. A caller that wants a mean has to
// divide by the number of items.
qint64 TelaPedido::somaPrazos() const
{
    return cdsItemPedido.isActive() ? ds::toInt64(cdsItemPedido.sum(QStringLiteral("PRAZO"))) : 0;
}

// Entry point after construction. It locks the basket and the search controls, makes sure both
// order sets are open, settles which order to work on and passes control to one of the two start
// methods.
void TelaPedido::ativar()
{
    visao.setHabilitado(Controle::GradeCesta, false);
    visao.setHabilitado(Controle::F9, false);
    visao.setHabilitado(Controle::Pesquisa, false);
    visao.setHabilitado(Controle::BuscaEAN13, false);
    criaVazio(cdsPedido, camposPedido());
    criaVazio(cdsItemPedido, camposItemPedido());
    visao.exibeInformacao(QStringLiteral("Selecione as condições comerciais!"), Icone::Aviso,
                          QStringLiteral("Atenção: O valor real do pedido após o faturamento pode não ser o valor "
                                         "calculado pelo Quillotra!"));
    // Read once here and then advanced in memory, as the split of an order does for each moved
    // item. Items added on this screen thus get distinct codes before anything is stored.
    proximoCodItemPedido = itemPedido->proximoCodItemPedido();
    // Assumes a new order for any code below 1; the answer to the question below may turn this
    // back.
    pedidoNovoNestaTela = aguardandoPrimeiroItem = codPedidoParam < 1;

    // Only an exact 0 leads to the question. A negative code starts a new order without asking.
    if (codPedidoParam == 0) {
        const int ultimo = buscador->getUltimoPedidoEdicao();
        if (ultimo > 0
            && visao.ExibeMensagem(QStringLiteral("PERG"), QStringLiteral("Deseja continuar editando o último pedido?"),
                                   visao.legenda())
                   == QLatin1String("S")) {
            // Changing the parameter itself sends the rest of this method, and later
            // emEdicaoSemTrabalho(), down the path of a stored order.
            codPedidoParam = ultimo;
            pedidoNovoNestaTela = aguardandoPrimeiroItem = false;
        }
    }
    // The constructor built this object with -1. It is replaced after the question, when the final
    // code is known, and before carregarPedidoEdicao() loads the basket through it.
    if (codPedidoParam > 0)
        itemPedidoProduto = std::make_unique<ItemPedidoProduto>(codPedidoParam);

    if (codPedidoParam < 1)
        iniciarPedidoNovo();
    else
        carregarPedidoEdicao();
}

// Appends one order row with its defaults. Nothing is stored here, which is why pedidoNaoGravado
// is set.
void TelaPedido::iniciarPedidoNovo()
{
    trabalhandoNoPedido = true;
    pedidoNaoGravado = true;
    // Must come before the getters of usuario used below; a result of 0 or less means there is no
    // user to take number and licence from.
    if (usuario->exibirUsuario() <= 0) {
        visao.ExibeMensagem(QStringLiteral("AVIS"),
                            QStringLiteral("Usuário não encontrado no banco de dados.\r\nEfetue uma nova conexão com o "
                                           "servidor de faturamento para atualizar a base de dados!"),
                            kAtencao);
        // Nothing to cancel: the close must not ask about an order that never began.
        trabalhandoNoPedido = false;
        visao.fechar();
        return;
    }

    const QDateTime agora = QDateTime::currentDateTime();
    // These texts hold one space and are not empty, so code that looks for a missing value has to
    // trim them first.
    const QString branco = QStringLiteral(" ");
    const auto f = [this](const char *nome) { return cdsPedido.fieldByName(QString::fromLatin1(nome)); };
    cdsPedido.append();
    // The code comes from the orders, the number from the user. While the order is not stored its
    // code can still equal proximoCodPedido(), and the split relies on that to see whether the
    // next code is taken.
    f("CODPEDIDO").setInteger(pedido->proximoCodPedido());
    f("NUMPEDIDO").setInteger(usuario->getNumProxPedido());
    f("CODUSUARIO").setInteger(usuario->getCodUsuario());
    f("CODLICENCA").setInteger(usuario->getCodLicenca());
    f("CODSTATUSPEDIDO").setInteger(1);
    f("DATA").setDate(agora.date());
    f("HORAINICIAL").setTime(agora.time());
    f("HORAFINAL").setTime(agora.time());
    f("DATAATUALIZACAO").setDateTime(agora);
    for (const char *n : {"VALORTOTAL", "PESOTOTAL", "DESCONTOTOTAL"})
        f(n).setMoney(core::Money());
    // -1 stands for not chosen yet. The split, for example, treats any CODFORMACOMPRA below 1 as
    // an order without a condition.
    for (const char *n : {"CODTIPOFATURAMENTO", "CODFORMACOMPRA", "CODCLIENTE", "CODFILIAL"})
        f(n).setInteger(-1);
    for (const char *n : {"TIPOFATURAMENTO", "FORMADECOMPRA", "PRAZOESTIMADO", "IMP_CODPEDIDO", "CODPEDIDOFORNEC"})
        f(n).setString(branco);
    for (const char *n : {"CODLAYOUT", "INTERESTADUAL", "IMP_NUMITENS", "TIPODESCONTO"})
        f(n).setInteger(0);
    f("IMP_UNIDADESPEDIDA").setMoney(core::Money());
    cdsPedido.post();
    marcaCondicoesAplicadas = true;

    visao.setTexto(Controle::NumeroPedido, QStringLiteral("  Nº do pedido: ") + f("NUMPEDIDO").asString());
    carregarClientes();
}

// Loads the order row, its items and then the basket, and fills the quantity cache from the
// basket. A missing order row ends the method, while an empty basket or a cache error is shown and
// loading goes on.
void TelaPedido::carregarPedidoEdicao()
{
    // Nothing has been changed yet, so podeFechar() lets the user leave without a question.
    trabalhandoNoPedido = false;
    pedidoNaoGravado = false;

    QVariant pacote;
    pedido->dadoPedido(codPedidoParam);
    pedido->getDataCdsPedido(pacote);
    // If no packet comes back, cdsPedido stays as ativar() opened it, and the check for an empty
    // set below catches that.
    if (pacote.canConvert<ds::DataPacket>())
        cdsPedido.setData(pacote.value<ds::DataPacket>());
    QVariant pacoteItens;
    itemPedido->recuperaItemPedido(codPedidoParam);
    itemPedido->getDataItemPedido(pacoteItens);
    if (pacoteItens.canConvert<ds::DataPacket>())
        cdsItemPedido.setData(pacoteItens.value<ds::DataPacket>());

    // Must stay ahead of the code below, which reads and edits the current row.
    if (!cdsPedido.isActive() || cdsPedido.isEmpty()) {
        visao.ExibeMensagem(QStringLiteral("ERRO"),
                            QStringLiteral("Não foi possível abrir o pedido as ser editado, pois ele não foi recuperado "
                                           "da base de dados!\r\nEntre em contato com o resposável pelo suporte técnico!"),
                            visao.legenda());
        return;
    }
    const auto f = [this](const char *nome) { return cdsPedido.fieldByName(QString::fromLatin1(nome)); };
    visao.setTexto(Controle::NumeroPedido, QStringLiteral("  Nº do pedido: ") + f("NUMPEDIDO").asString());

    QVariant cesta;
    itemPedidoProduto->recuperItemPedidoProdutoEdicao(f("CODPEDIDO").asInteger(), cesta);
    if (cesta.canConvert<ds::DataPacket>())
        cdsItemPedidoProduto.setData(cesta.value<ds::DataPacket>());
    if (cdsItemPedidoProduto.isActive()) {
        // DESC_DATAATUALIZACAO: the newest item first.
        cdsItemPedidoProduto.setSort({{QStringLiteral("DATAATUALIZACAO"), true},
                                      {QStringLiteral("CODITEMPEDIDO"), true}});
    }
    visao.atualizarGrade(Controle::GradeCesta);
    visao.arranjarColunas();

    if (cdsItemPedidoProduto.isActive() && !cdsItemPedidoProduto.isEmpty()) {
        try {
            // Field positions are looked up once for the whole loop. DESCONTO may be absent,
            // giving -1, and an absent or null discount goes to the cache as an empty QVariant,
            // which keeps it distinct from a discount of zero.
            const int p = cdsItemPedidoProduto.fieldIndex(QStringLiteral("CODPRODUTO"));
            const int q = cdsItemPedidoProduto.fieldIndex(QStringLiteral("QUANTIDADE"));
            const int d = cdsItemPedidoProduto.fieldIndex(QStringLiteral("DESCONTO"));
            for (int i = 0; i < cdsItemPedidoProduto.recordCount(); ++i) {
                const ds::Row r = cdsItemPedidoProduto.rowAt(i);
                colocarNoCache(r.asInteger(p), r.asInt64(q),
                               d >= 0 && !r.isNull(d) ? QVariant::fromValue(r.asMoney(d)) : QVariant());
            }
            // Saved once after all rows are in; an exception on any row skips it.
            salvarCacheQuantidades();
        } catch (const std::exception &e) {
            visao.ExibeMensagem(QStringLiteral("ERRO"), QString::fromUtf8(e.what()), kAtencao);
        }
        cdsItemPedidoProduto.last();
    } else {
        visao.ExibeMensagem(QStringLiteral("ERRO"),
                            QStringLiteral("Nenhum item encontrado ou ocorreu algum problema interno!\r\nFavor entrar "
                                           "em contato com o responsável pelo suporte técnico"),
                            kAtencao);
    }

    const QDateTime agora = QDateTime::currentDateTime();
    // Both times are set to the moment of opening, so the stored start time is replaced. DATA is
    // not touched and keeps the day of the order.
    cdsPedido.edit();
    f("HORAINICIAL").setTime(agora.time());
    f("HORAFINAL").setTime(agora.time());
    f("DATAATUALIZACAO").setDateTime(agora);
    cdsPedido.post();
    marcaCondicoesAplicadas = true;

    carregarClientes();
}

// Closes the screen at the user's request. The quantities are saved before visao.fechar(), and a
// failure to save is shown but doesn't keep the screen open.
void TelaPedido::F10()
{
    fecharResultado();
    visao.pararTimerPesquisa();
    visao.setHabilitado(Controle::F12, false);
    try {
        salvarCacheQuantidades();
    } catch (const std::exception &e) {
        visao.ExibeMensagem(QStringLiteral("ERRO"), QString::fromUtf8(e.what()), kAtencao);
    }
    visao.fechar();
}

// Answers whether the screen may close, and cancels an order without items when the user agrees.
// It therefore has effects of its own and is not a plain query.
bool TelaPedido::podeFechar()
{
    const bool semItens = !cdsItemPedido.isActive() || cdsItemPedido.isEmpty();
    // The question appears only when all three hold: not sent, being worked on and without items.
    // One item in cdsItemPedido is enough to close without asking.
    if (flagEnviarPedido != 0 || !trabalhandoNoPedido || !semItens)
        return true;
    const QString brancos(42, u' ');
    const QString resposta = visao.ExibeMensagem(
        QStringLiteral("PERG"), QStringLiteral("O pedido será cancelado!\r\r\n") + brancos
                                    + QStringLiteral("Deseja realmente sair?") + brancos,
        visao.legenda());
    // Only "N" keeps the screen open; any other answer goes on to cancel the order.
    if (resposta == QLatin1String("N"))
        return false;
    if (cdsPedido.isActive() && !cdsPedido.isEmpty()) {
        pedido->apagarPedido(cdsPedido.fieldByName(QStringLiteral("CODPEDIDO")).asInteger());
        // The number is given back only if this screen began the order and had advanced it: 57
        // advanced to 58 returns to 57. Clearing the flag keeps a second call from stepping back
        // again.
        if (pedidoNovoNestaTela && numeroAvancado) {
            usuario->decrementaProximoNumeroPedido();
            numeroAvancado = false;
        }
    }
    return true;
}

// A null buscador marks the screen as closed, which makes a second call harmless.
void TelaPedido::aoFechar()
{
    if (!buscador)
        return;   // already closed
    // Has to run before buscador is released, because without it the cache would be left as it is.
    limparCacheQuantidades();
    for (ds::DataSet *cds : {&cdsPedido, &cdsItemPedido, &cdsItemPedidoProduto, &cdsCliente, &cdsPromocao,
                             &cdsFilial, &cdsTipoFaturamento, &cdsTV, &cdsFiltro, &cdsCategoria, &cdsSubCategoria,
                             &cdsPrecoProduto})
        cds->close();
    controladorDesconto.reset();
    controladorPrazo.reset();
    // From here on the presenter is finished: the models below become null too, so no method that
    // uses them may be called afterwards.
    buscador.reset();
    controlador.reset();
    usuario.reset();
    desconto.reset();
    cliente.reset();
    filial.reset();
    laboratorio.reset();
    precoProduto.reset();
    itemPedido.reset();
    itemPedidoProduto.reset();
    categoria.reset();
    pedido.reset();
    formaDeCompra.reset();
}

} // namespace pedidotela
