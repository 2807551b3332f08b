/*
 * Creates, checks, prices and saves orders with their items, and fills the lists of the screens
 * where an order's conditions are chosen. The work is done on the data sets of m_dm, which
 * setClientDataSets() loads from the caller's sets and the packet getters hand back. The checks
 * rewrite prices and totals in those sets, and explain a failure through a negative code and texts
 * in mensagensRetorno. Saving writes the same sets in one transaction and tries again when another
 * terminal got in the way. The model objects are shared between methods, so state set on one of
 * them lasts until it is changed.
 */
#include "control/ordercontroller/controladorPedidos.h"

#include "control/ordercontroller/uDmControladorPedidos.h"
#include "control/ordersets/CamposPedido.h"
#include "control/ordersets/ConjuntosPedido.h"
#include "control/paymenttermcontroller/controladoraPrazos.h"
#include "control/productprices/PrecoProdutos.h"
#include "control/purchasemodecontroller/controladorFormasDeCompra.h"
#include "core/RegionalFormat.h"
#include "foundation/config/Configuracao.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/dataset/DataPacket.h"
#include "foundation/dataset/Provider.h"
#include "foundation/db/Error.h"
#include "foundation/entity/Capturando.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/Text.h"
#include "model/billingtypes/TipoFaturamentos.h"
#include "model/clientes/Clientes.h"
#include "model/common/Pacotes.h"
#include "model/desconto/Descontos.h"
#include "model/filiais/Filiais.h"
#include "model/orderitems/ItemPedido.h"
#include "model/pedidos/Pedidos.h"
#include "model/produtos/Produtos.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "model/termdiscount/DescontoPrazo.h"
#include "model/usuarios/Usuarios.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

Q_MODEL_PACKAGE("_OrderController", "z8VERSAO=1.29.2.13")

using namespace conjuntos::campos;

namespace {

const QString kCodPromocao = QStringLiteral("CODPROMOCAO");
const QString kDescricao = QStringLiteral("DESCRICAO");
const QString kCodFormaDeCompra = QStringLiteral("CODFORMADECOMPRA");

// The set reloaded from the source's packet; without a source it stays closed.
void copia(ds::DataSet &destino, ds::DataSet *origem)
{
    // A source that exists but is not active also leaves the target closed. The filter goes as
    // well, so that one set for earlier data cannot hide rows of the new data.
    destino.close();
    destino.clearFilter();
    if (origem && origem->isActive())
        destino.setData(origem->data());
}

bool edicao(const char *nome)
{
    // The comparison is exact and case-sensitive. The result changes which price rows
    // verificaProdutoemPromocao() reads and how it words its messages.
    return Utils::CompanyStr == QLatin1String(nome);
}

ds::Field campo(ds::DataSet &set, const QString &nome)
{
    return set.fieldByName(nome);
}

ds::Field campo(ds::DataSet &set, const char *nome)
{
    return set.fieldByName(QString::fromLatin1(nome));
}

// The order's fields read by the checks.
int inteiro(ds::DataSet &set, const char *nome)
{
    return campo(set, nome).asInteger();
}

// A weight as a whole number (to the nearest, ties to even).
qint64 pesoInteiro(core::Money peso)
{
    return peso.toScaled(0, core::Money::Rounding::HalfEven);
}

// The target of a screen list emptied, or created with the columns, and
// unfiltered.
void preparaLista(ds::DataSet &destino, bool comCor)
{
    // A list that is already open keeps the columns it has, whatever comCor says. That is why
    // linhaLista() looks for the colour column before writing to it.
    if (destino.isActive()) {
        destino.clearFilter();
        destino.emptyDataSet();
        return;
    }
    QList<ds::FieldDef> campos{{kCodPromocao, ds::FieldType::Integer},
                               {kDescricao, ds::FieldType::Text},
                               {kCodFormaDeCompra, ds::FieldType::Integer}};
    if (comCor)
        campos.append({kCorExibicao, ds::FieldType::Text});
    destino.setFieldDefs(campos);
    destino.open();
}

void linhaLista(ds::DataSet &destino, int codPromocao, const QString &descricao, int codFormaDeCompra,
                const std::optional<QString> &cor = std::nullopt)
{
    destino.append();
    campo(destino, kCodPromocao).setInteger(codPromocao);
    campo(destino, kDescricao).setString(descricao);
    campo(destino, kCodFormaDeCompra).setInteger(codFormaDeCompra);
    // Both conditions are needed: the fixed rows at the top of a list pass no colour, and a list
    // opened earlier without the colour column must still accept rows.
    if (cor && destino.fieldIndex(kCorExibicao) >= 0)
        campo(destino, kCorExibicao).setString(*cor);
    destino.post();
}

// A packet's rows in a data set of its own.
std::unique_ptr<ds::DataSet> abrePacote(const QVariant &pacote)
{
    auto set = std::make_unique<ds::DataSet>();
    // A variant that holds no packet gives a closed set instead of an error, so callers test
    // isActive() before they read rows.
    if (pacote.canConvert<ds::DataPacket>())
        set->setData(pacote.value<ds::DataPacket>());
    return set;
}

// Whether a packet has a row whose field holds the value.
bool pacoteTem(const QVariant &pacote, const QString &nome, const ds::Value &valor)
{
    auto set = abrePacote(pacote);
    // The order of the tests matters: locate() is reached only with an open set that has rows, so
    // a missing or empty packet simply answers false.
    return set->isActive() && !set->isEmpty() && set->locate(nome, valor);
}

// The object made when the controller was built without it.
template<typename T>
T &objeto(std::unique_ptr<T> &p)
{
    // The default constructor makes no model objects, so they are created here on first use. Later
    // calls get the same object back, with whatever codes or record an earlier method left in it.
    if (!p)
        p = std::make_unique<T>();
    return *p;
}

} // namespace

controladorPedido::controladorPedido()
    : m_dm(CriaDmControladorPedidos())
{
}

controladorPedido::controladorPedido(ds::DataSet *pedido, ds::DataSet *itens, ds::DataSet *itensPromocao,
                                     ds::DataSet *itensPedidoProduto)
    : m_dm(CriaDmControladorPedidos())
    , m_pedido(std::make_unique<Pedido>())
    , m_itemPedido(std::make_unique<ItemPedido>())
    , m_desconto(std::make_unique<Desconto>())
    , m_usuario(std::make_unique<Usuario>())
    , m_precoProduto(std::make_unique<PrecoProduto>())
    , m_produto(std::make_unique<Produto>())
    , m_formadeCompra(std::make_unique<FormadeCompra>())
    , m_tipoFaturamento(std::make_unique<TipoFaturamento>())
{
    setClientDataSets(pedido, itens, itensPromocao, itensPedidoProduto);
}

controladorPedido::~controladorPedido() = default;

void controladorPedido::setClientDataSets(ds::DataSet *pedido, ds::DataSet *itens, ds::DataSet *itensPromocao,
                                          ds::DataSet *itensPedidoProduto)
{
    // Missing orders or items leave their sets closed, and the checks test for that. Missing
    // allocations or product lines give an empty set with its columns instead.
    copia(m_dm.cdsPedido, pedido);
    copia(m_dm.cdsItemPedido, itens);
    m_dm.cdsItemPromocao.close();
    if (itensPromocao && itensPromocao->isActive())
        m_dm.cdsItemPromocao.setData(itensPromocao->data());
    else
        conjuntos::criaAlocacao(m_dm.cdsItemPromocao);
    ds::DataSet &produtos = m_dm.cdsItemPedidoProduto;
    produtos.close();
    produtos.clearFilter();
    if (itensPedidoProduto && itensPedidoProduto->isActive())
        produtos.setData(itensPedidoProduto->data());
    else
        conjuntos::criaItemPedidoProduto(produtos);
    // The caller's data set decides which columns are loaded, so the quantity filter is set only
    // when its column is there.
    if (produtos.fieldIndex(kQuantidade) >= 0)
        produtos.setFilter(conjuntos::comQuantidade(produtos));
}

void controladorPedido::getPedidoData(QVariant &pacote)
{
    // setClientDataSets() keeps no pointer to the caller's sets, so this is how the caller gets
    // the totals, the term text and any new keys and numbers that were written here.
    pacote = QVariant::fromValue(m_dm.cdsPedido.data());
}

void controladorPedido::getItemPedidoData(QVariant &pacote)
{
    pacote = QVariant::fromValue(m_dm.cdsItemPedido.data());
}

void controladorPedido::limparRetorno()
{
    // validarInformacoesComerciais() and adicionarPedido() add to the messages without clearing
    // them. A caller that wants only the messages of its next call runs this first.
    mensagensRetorno.clear();
    produtosRetorno.clear();
}

int controladorPedido::eDescontoPrazoUnico()
{
    Configuracao::Ref configuracao;
    return configuracao->DESCONTOPRAZOUNICO;
}

// Defaults

namespace {

// The key of a new row: the entity's next key when the set is closed
// (created then) or empty, else the last row's key plus 1.
template<typename Proximo>
int novaChave(ds::DataSet &set, const QString &chave, void (*cria)(ds::DataSet &), Proximo proximo)
{
    if (!set.isActive())
        cria(set);
    if (set.isEmpty())
        return proximo();
    // Rows not saved yet are unknown to the database, so the key follows the set itself: after a
    // last row with key 41 the new row gets 42. This relies on the last row having the highest key
    // of the set.
    set.last();
    return campo(set, chave).asInteger() + 1;
}

void criaItemPedidoSAP(ds::DataSet &set)
{
    // The usual item columns plus four more, which novoItem() fills when sap is true. The two
    // places must name the same fields. The function runs only for a closed set, so an open one
    // given to itemDefaultSAP() must already have these columns.
    QList<ds::FieldDef> campos = conjuntos::camposItemPedido();
    campos.append({QStringLiteral("LABORATORIOCODLABORATORIO"), ds::FieldType::Integer});
    campos.append({QStringLiteral("GRUPOSUBSORTIMENTO"), ds::FieldType::Text});
    campos.append({QStringLiteral("PRECOCUSTOCALCULADO"), ds::FieldType::Money});
    campos.append({QStringLiteral("PRECOFINAL"), ds::FieldType::Money});
    set.close();
    set.clearFilter();
    set.setFieldDefs(campos);
    set.open();
}

} // namespace

// Appends an order with starting values and returns its key, -2 when no user record can be read,
// or -1 when the set is null or no key can be had. The row exists only in the caller's set, and
// saving may still change both its key and its number.
int controladorPedido::pedidoDefault(ds::DataSet *pedido)
{
    Usuario &usuario = objeto(m_usuario);
    if (usuario.exibirUsuario() <= 0)
        return -2;
    return entity::capturando("controladorPedido::pedidoDefault", [&] {
        if (!pedido)
            return -1;
        const int codigo = novaChave(*pedido, kCodPedido, conjuntos::criaPedido,
                                     [&] { return objeto(m_pedido).proximoCodPedido(); });
        if (codigo < 0)
            return -1;
        // One reading of the clock serves all four fields. Separate readings could disagree, for
        // example with a date from before midnight and a time from after it.
        const QDateTime agora = QDateTime::currentDateTime();
        const core::Money zero;
        entity::editando(*pedido, [&] {
            pedido->append();
            campo(*pedido, kCodPedido).setInteger(codigo);
            // The number is provisional: the user's row is not locked here, and numerosAPartirDe()
            // moves the number up on saving if others were handed out in the meantime.
            campo(*pedido, "NUMPEDIDO").setInteger(usuario.getNumProxPedido());
            campo(*pedido, "CODUSUARIO").setInteger(usuario.getCodUsuario());
            campo(*pedido, "CODLICENCA").setInteger(usuario.getCodLicenca());
            campo(*pedido, "CODSTATUSPEDIDO").setInteger(1);
            campo(*pedido, "DATA").setDate(agora.date());
            campo(*pedido, "HORAINICIAL").setTime(agora.time());
            campo(*pedido, "HORAFINAL").setTime(agora.time());
            campo(*pedido, kDataAtualizacao).setDateTime(agora);
            for (const char *nome : {"VALORTOTAL", "PESOTOTAL", "DESCONTOTOTAL", "IMP_UNIDADESPEDIDA"})
                campo(*pedido, nome).setMoney(zero);
            for (const char *nome : {"IMP_NUMITENS", "TIPODESCONTO", "INTERESTADUAL", "CODLAYOUT"})
                campo(*pedido, nome).setInteger(0);
            // With -1 in CODFORMACOMPRA and only blanks in FORMADECOMPRA, validarUmPedido()
            // rejects the order with -8, so a new order cannot pass before a payment condition is
            // given.
            for (const char *nome : {"CODTIPOFATURAMENTO", "CODFORMACOMPRA", "CODCLIENTE", "CODFILIAL"})
                campo(*pedido, nome).setInteger(-1);
            // These fields hold one space rather than nothing. Code that tests them for content
            // has to trim first, as validarUmPedido() does with FORMADECOMPRA.
            for (const char *nome : {"TIPOFATURAMENTO", "FORMADECOMPRA", "PRAZOESTIMADO", "IMP_CODPEDIDO",
                                     "CODPEDIDOFORNEC"})
                campo(*pedido, nome).setString(QStringLiteral(" "));
            pedido->post();
        });
        return codigo;
    });
}

namespace {

// Shared by both item defaults. It returns the key of the new row, or -1 for a null set. The cria
// function is used only when the set is closed, and it must create every column that is written
// below.
int novoItem(ds::DataSet *itens, ItemPedido &item, void (*cria)(ds::DataSet &), bool sap)
{
    if (!itens)
        return -1;
    const int codigo = novaChave(*itens, kCodItemPedido, cria, [&] { return item.proximoCodItemPedido(); });
    const core::Money zero;
    entity::editando(*itens, [&] {
        itens->append();
        campo(*itens, kCodItemPedido).setInteger(codigo);
        for (const QString &nome : {kPeso, kPreco, kDesconto})
            campo(*itens, nome).setMoney(zero);
        // The item belongs to no order yet. The caller has to set its CODPEDIDO, because
        // validarInformacoesComerciais() picks out the items of each order by that key.
        for (const QString &nome : {kCodProduto, kQuantidade, kCodPedido, kPrazo})
            campo(*itens, nome).setInteger(0);
        campo(*itens, kDataAtualizacao).setDateTime(QDateTime::currentDateTime());
        if (sap) {
            campo(*itens, "LABORATORIOCODLABORATORIO").setInteger(0);
            campo(*itens, "GRUPOSUBSORTIMENTO").setString(QString());
            campo(*itens, "PRECOCUSTOCALCULADO").setMoney(zero);
            campo(*itens, "PRECOFINAL").setMoney(zero);
        }
        itens->post();
    });
    return codigo;
}

} // namespace

int controladorPedido::itemDefault(ds::DataSet *itens)
{
    return entity::capturando("controladorPedido::itemDefault",
                              [&] { return novoItem(itens, objeto(m_itemPedido), conjuntos::criaItemPedido, false); });
}

int controladorPedido::itemDefaultSAP(ds::DataSet *itens)
{
    return entity::capturando("controladorPedido::itemDefaultSAP",
                              [&] { return novoItem(itens, objeto(m_itemPedido), criaItemPedidoSAP, true); });
}

core::Money controladorPedido::calculaPreco(int quantidade, core::Money desconto, core::Money preco)
{
    return valorItemComDesconto(quantidade, desconto, preco);
}

// Checks

int controladorPedido::validarInformacoesComerciais()
{
    // Runs validarUmPedido() on one order after another and returns the first code that is not 0,
    // leaving later orders unchecked. No orders at all, or an order without items, counts as
    // passed.
    ds::DataSet &pedidos = m_dm.cdsPedido;
    ds::DataSet &itens = m_dm.cdsItemPedido;
    if (!pedidos.isActive() || pedidos.isEmpty())
        return 0;
    // The order that fails stays the current one.
    for (pedidos.first(); !pedidos.eof(); pedidos.next()) {
        if (!itens.isActive() || itens.isEmpty())
            continue;
        // From here on, the item set shows only the current order's rows. validarUmPedido() and
        // verificaProdutoemPromocao() take their totals and product codes from the visible rows,
        // so they depend on this filter.
        itens.setFilter(conjuntos::itensDoPedido(itens, inteiro(pedidos, "CODPEDIDO")));
        int resultado = 0;
        try {
            if (!itens.isEmpty())
                resultado = validarUmPedido();
        } catch (...) {
            // The filter has to go on this path too. Otherwise the item set would keep showing one
            // order's rows to whichever method reads it next.
            itens.clearFilter();
            throw;
        }
        itens.clearFilter();
        if (resultado != 0)
            return resultado;
    }
    return 0;
}

// Expects the cursor on the order and the items filtered to it. Besides 0 it returns -8 without a
// payment condition, -10 when the customer and branch have no priced product, -7 or -11 from the
// product check, and -6 below the minimum value.
int controladorPedido::validarUmPedido()
{
    ds::DataSet &pedidos = m_dm.cdsPedido;
    ds::DataSet &itens = m_dm.cdsItemPedido;
    const int fc = inteiro(pedidos, "CODFORMACOMPRA");
    const int tf = inteiro(pedidos, "CODTIPOFATURAMENTO");
    // A code of -1 together with text in FORMADECOMPRA passes, and so does any other code. When
    // the code is not positive, the minimum value further down is not tested either.
    if (fc == -1 && campo(pedidos, "FORMADECOMPRA").asString().trimmed().isEmpty()) {
        mensagensRetorno << QStringLiteral("Pedido sem Condição de pagamento!");
        return -8;
    }
    PrecoProduto &preco = objeto(m_precoProduto);
    const int grupo = preco.getCodGrupoPreco(inteiro(pedidos, "CODCLIENTE"), inteiro(pedidos, "CODFILIAL"));
    if (!preco.temPrecoProduto(grupo)) {
        mensagensRetorno << QStringLiteral("Nenhum produto disponível para o cliente e filial selecionada!");
        return -10;
    }
    const int resultado = verificaProdutoemPromocao();
    if (resultado != 0)
        return resultado;
    // The totals come after the product check because that check has just rewritten the price and
    // weight of the items. Adding them up earlier would store sums of the old values.
    const core::Money valorItens = conjuntos::valorTotalItens(itens);
    pedidos.edit();
    campo(pedidos, "IMP_UNIDADESPEDIDA").setMoney(core::Money::fromInteger(conjuntos::totalUnidades(itens)));
    campo(pedidos, "VALORTOTAL").setMoney(valorItens);
    campo(pedidos, "PESOTOTAL").setMoney(conjuntos::pesoTotal(itens));
    pedidos.post();
    // The totals are already posted at this point, so an order rejected with -6 still shows them.
    // The comparison is strict: with a minimum of 100.00, a total of 100.00 passes and 99.99 does
    // not.
    if (fc > 0) {
        const core::Money minimo = getValorMinimo(fc, tf);
        if (minimo > valorItens) {
            mensagensRetorno << QStringLiteral("O pedido não contempla o valor mínimo para a compra que é de ")
                                    + core::RegionalFormat::current().formatCurrency(minimo);
            return -6;
        }
    }
    return 0;
}

// Brings the current item into line with its row of the price list. The quantity stays as ordered,
// while discount, term, weight and price are replaced, so running it again with the same row gives
// the same values.
void controladorPedido::atualizaItemDaLista(const ds::Row &linha)
{
    ds::DataSet &itens = m_dm.cdsItemPedido;
    const core::Money desconto = linha.asMoney(kDesconto);
    const int quantidade = campo(itens, kQuantidade).asInteger();
    itens.edit();
    campo(itens, kDesconto).setMoney(desconto);
    campo(itens, kPrazo).setInteger(linha.asInteger(kPrazo));
    // The unit weight is rounded before it is multiplied: 2.5 with a quantity of 3 gives 2 * 3 =
    // 6, not 7.5 or 8.
    campo(itens, kPeso).setMoney(core::Money::fromInteger(pesoInteiro(linha.asMoney(kPeso)) * quantidade));
    campo(itens, kPreco).setMoney(calculaPreco(quantidade, desconto, linha.asMoney(QStringLiteral("PRECOCUSTO"))));
    campo(itens, kDataAtualizacao).setDateTime(QDateTime::currentDateTime());
    itens.post();
}

// Reprices every visible item that has a row in the price list and reports the others. It returns
// -7 if an item has no row, -11 if the payment condition offers no products at all, and otherwise
// 0. After -7 the items that were found keep their new prices.
int controladorPedido::verificaProdutoemPromocao()
{
    ds::DataSet &pedidos = m_dm.cdsPedido;
    ds::DataSet &itens = m_dm.cdsItemPedido;
    if (!itens.isActive() || itens.isEmpty())
        return 0;
    produtosRetorno.clear();
    PrecoProduto &preco = objeto(m_precoProduto);
    const int fc = inteiro(pedidos, "CODFORMACOMPRA");
    const int tf = inteiro(pedidos, "CODTIPOFATURAMENTO");
    const int cliente = inteiro(pedidos, "CODCLIENTE");
    const int filial = inteiro(pedidos, "CODFILIAL");
    const bool vantorim = edicao("VANTORIM");
    // When true, prices are looked up for the order's own payment condition and billing type. When
    // false, both codes are set to -1 before the lookup.
    const bool porCondicao = fc > 0 && !edicao("TELVANO");
    // Only the price rows of the order's products are read.
    std::vector<int> doPedido;
    {
        // The set removes repeats and sorts, so items with products 7, 3 and 7 ask for the prices
        // of 3 and 7 only.
        std::set<int> codigos;
        for (itens.first(); !itens.eof(); itens.next())
            codigos.insert(campo(itens, kCodProduto).asInteger());
        doPedido.assign(codigos.begin(), codigos.end());
    }
    ds::DataSet &lista = m_dm.cdsPrecoProduto;
    int resultado = 0;
    // The body is a lambda so that its early returns leave only the body. The cursor and the
    // shared price object are still reset below before the method returns.
    [&] {
        QString descricaoForma;
        if (porCondicao) {
            // The price object keeps these codes as state, so they must be set before the group,
            // the availability test and the price rows are asked for.
            preco.setCodTipoFaturamento(tf);
            preco.setCodFormadeCompra(fc);
            FormadeCompra &forma = objeto(m_formadeCompra);
            forma.dadosFormadeCompra(fc);
            descricaoForma = forma.getDescricao();
            const int grupo = preco.getCodGrupoPreco(cliente, filial);
            if (!preco.temPrecoProduto(grupo, 1)) {
                mensagensRetorno << QStringLiteral("Nenhum produto disponível para a compra nas condições informadas!");
                resultado = -11;
                return;
            }
            preco.precosDosProdutos(grupo, 1, doPedido, lista);
        } else {
            preco.setCodTipoFaturamento(-1);
            preco.setCodFormadeCompra(-1);
            const int grupo = preco.getCodGrupoPreco(cliente, filial);
            preco.precosDosProdutos(grupo, edicao("TELVANO") ? std::optional<int>(1) : std::nullopt, doPedido, lista);
        }
        // Product -> row of the list (the first of the product).
        QHash<int, int> linhaDoProduto;
        if (lista.isActive()) {
            const int c = lista.fieldIndex(kCodProduto);
            // Running backwards makes the first row win, since insert() replaces an earlier entry:
            // for a product in rows 5 and 2, row 5 goes in first and row 2 then takes its place.
            for (int i = lista.recordCount() - 1; i >= 0; --i)
                linhaDoProduto.insert(lista.rowAt(i).asInteger(c), i);
        }
        Produto &produto = objeto(m_produto);
        int faltando = 0;
        for (itens.first(); !itens.eof(); itens.next()) {
            const int codProduto = campo(itens, kCodProduto).asInteger();
            const auto achado = linhaDoProduto.constFind(codProduto);
            if (achado != linhaDoProduto.constEnd()) {
                atualizaItemDaLista(lista.rowAt(*achado));
                continue;
            }
            // Read for the description used in the message; items that were found never need this
            // lookup.
            produto.dadosProduto(codProduto);
            if (porCondicao)
                mensagensRetorno << QStringLiteral("O produto ") + produto.getDescricao()
                                        + (vantorim ? QStringLiteral(" não faz parte da Condição de pagamento ")
                                                    : QStringLiteral(" não faz parte da promoção "))
                                        + descricaoForma;
            else
                mensagensRetorno << QStringLiteral("O produto ") + produto.getDescricao()
                                        + QStringLiteral(" não está disponivel para as condições informadas");
            // The count goes by item, not by product. A missing product on two items is listed
            // twice and adds 2 to faltando.
            produtosRetorno << QString::number(codProduto);
            ++faltando;
        }
        if (faltando < 1)
            return;
        if (!porCondicao)
            mensagensRetorno << QString::number(faltando)
                                    + QStringLiteral(" produto(s) não estão disponíveis para as condições informadas!");
        else if (vantorim)
            mensagensRetorno << QString::number(faltando)
                                    + (faltando == 1 ? QStringLiteral(" produto não está na Condição de pagamento informada!")
                                                     : QStringLiteral(" produtos não estão na Condição de pagamento informada!"));
        else
            mensagensRetorno << QString::number(faltando)
                                    + (faltando == 1 ? QStringLiteral(" produto não está na promoção informada!")
                                                     : QStringLiteral(" produtos não estão na promoção informada!"));
        resultado = -7;
    }();
    itens.first();
    // m_precoProduto is shared, and validarUmPedido() uses it for the next order before any codes
    // are set again. Without this reset, that order's availability test would run with the codes
    // of this one.
    preco.setCodTipoFaturamento(-1);
    preco.setCodFormadeCompra(-1);
    return resultado;
}

core::Money controladorPedido::getValorMinimo(int codFormadeCompra, int codTipoFaturamento)
{
    // The setting chooses where the minimum is looked up: 0 uses Desconto and 1 uses
    // DescontoPrazo. With another setting, or when the search finds nothing, the result is zero,
    // which no order with a total of zero or more falls below.
    switch (eDescontoPrazoUnico()) {
    case 0: {
        Desconto &desconto = objeto(m_desconto);
        return desconto.buscarDesconto(codFormadeCompra, codTipoFaturamento) > 0 ? desconto.getValorMinimo()
                                                                                 : core::Money();
    }
    case 1: {
        DescontoPrazo regra;
        return regra.getPesquisaDescontoPrazo(codFormadeCompra, codTipoFaturamento) > 0 ? regra.getValorMinimo()
                                                                                       : core::Money();
    }
    default:
        return {};
    }
}

// Checks only the order at the cursor of cdsPedido. Each failure returns -13, so the message is
// what tells them apart. The earlier messages are cleared first, which leaves just the one from
// this run.
int controladorPedido::validarRelacionamentosComerciais()
{
    limparRetorno();
    ds::DataSet &pedidos = m_dm.cdsPedido;
    const int cliente = inteiro(pedidos, "CODCLIENTE");
    const int filial = inteiro(pedidos, "CODFILIAL");
    const int fc = inteiro(pedidos, "CODFORMACOMPRA");
    const int tf = inteiro(pedidos, "CODTIPOFATURAMENTO");
    const auto falha = [&](const char *texto) {
        mensagensRetorno << QString::fromUtf8(texto);
        return -13;
    };

    Filial filiais;
    // Each relation is tested in two steps, so that the message can tell a customer with no
    // choices at all from one whose saved choice has gone. The list must be read first, because
    // getData() returns what that read found.
    if (filiais.dadosFilialPorCliente(cliente, false) < 1)
        return falha("Nenhuma filial disponível para o cliente do pedido!");
    if (!pacoteTem(filiais.getData(), QStringLiteral("CODFILIAL"), ds::Value(qint64(filial))))
        return falha("Filial do pedido não está mais disponível para o cliente do pedido!");

    QString destino;
    FormadeCompra &forma = objeto(m_formadeCompra);
    if (fc > 0) {
        forma.dadosFormadeCompra(fc);
        // The destination is cut from the condition's description, so the record must be loaded
        // before this line. It is needed only for the last check, which runs under the same fc > 0
        // test.
        destino = Utils::pegaStrDelimitada(u'*', forma.getDescricao(), QStringLiteral("AFTER")).trimmed();
    }

    TipoFaturamento &tipos = objeto(m_tipoFaturamento);
    if (tipos.exibirTipoFaturamentoClienteFilial(cliente, filial) < 1)
        return falha("Nenhuma filial de destino disponível para o cliente do pedido!");
    if (!pacoteTem(tipos.getData(), QStringLiteral("CODTIPOFATURAMENTO"), ds::Value(qint64(tf))))
        return falha("Filial de destino do pedido não está mais disponível para o cliente do pedido!");

    // An order without a positive condition code has no entry to look for in the list, so it
    // passes on its branches alone.
    if (fc > 0) {
        if (forma.listaPromocoesPorFilialDestino(filial, cliente, tf, destino) < 1)
            return falha("Nenhuma condição de pagamento disponível para o cliente do pedido!");
        if (!pacoteTem(forma.getDataListaPorFilialDestino(), kCodFormaDeCompra, ds::Value(qint64(fc))))
            return falha("A condição de pagamento do pedido não está mais disponível para o cliente do pedido!");
    }
    return 0;
}

// Returns 0 when the record is found and -1 when it is not, so the result must not be read as a
// boolean. A standard exception during the search also gives -1.
int controladorPedido::existeRegistro(const QVariant &pacote, const QString &nome, const QVariant &valor)
{
    try {
        return pacoteTem(pacote, nome, ds::fromVariant(valor)) ? 0 : -1;
    } catch (const std::exception &) {
        return -1;
    }
}

// Discounts and terms

int controladorPedido::aplicarDesconto()
{
    controladorFormaDeCompra desconto(&m_dm.cdsPedido, &m_dm.cdsItemPedido, &m_dm.cdsItemPromocao,
                                      &m_dm.cdsItemPedidoProduto, false);
    desconto.aplicaDescontos();
    return 0;
}

int controladorPedido::aplicarPrazo()
{
    ControladorPrazo prazo(&m_dm.cdsPedido, &m_dm.cdsItemPedido, &m_dm.cdsItemPromocao, &m_dm.cdsItemPedidoProduto);
    prazo.calcularPrazos(true);
    // The lines exist only after calcularPrazos() has run. If they give no text, the order keeps
    // the PRAZOESTIMADO it had.
    const QString texto = textoPrazoEstimado(prazo.linhasPrazo());
    if (!texto.isEmpty()) {
        m_dm.cdsPedido.edit();
        campo(m_dm.cdsPedido, "PRAZOESTIMADO").setString(texto);
        m_dm.cdsPedido.post();
    }
    return 0;
}

// Saving

namespace {

// A save that lost a race with another terminal runs again, at most this
// many times in all, after a pause that doubles up to the last one.
constexpr int kTentativasSalvar = 8;
// Eight attempts have seven pauses between them: 10, 20, 40, 80, 160, 320 and 320 ms, or 950 ms of
// waiting at most.
constexpr int kPausaInicialMs = 10;
constexpr int kPausaMaximaMs = 320;

// Every record of the set through f (unfiltered, in its order); the set's
// pending inserts stay pending inserts.
template<typename F>
void alterarTodos(ds::DataSet &set, F f)
{
    if (!set.isActive())
        return;
    // The loop runs on an unfiltered copy, so a row cannot drop out of it when f changes a field
    // that the set is filtered by. The set is replaced only at the end, so it stays as it was if f
    // throws.
    ds::DataSet copia;
    copia.setData(set.data());
    for (int i = 1; i <= copia.recordCount(); ++i) {
        copia.setRecNo(i);
        copia.edit();
        f(copia);
        copia.post();
    }
    set.setData(copia.data());
}

} // namespace

controladorPedido::Corrida controladorPedido::corridaDe(const std::exception &e)
{
    // Two exception types carry a database error code. For others the code stays 0, so they are
    // not taken for a race. After ChaveTomada the next attempt takes new keys, while after
    // Bloqueio alone it repeats with the old ones.
    qint64 codigo = 0;
    if (const auto *a = dynamic_cast<const ds::ApplyError *>(&e))
        codigo = a->gdsCode();
    else if (const auto *d = dynamic_cast<const db::Error *>(&e))
        codigo = d->gdsCode();
    if (db::isDuplicateKey(codigo))
        return Corrida::ChaveTomada;
    if (db::isLockConflict(codigo))
        return Corrida::Bloqueio;
    return Corrida::Nenhuma;
}

void controladorPedido::novasChaves()
{
    const int primeiro = objeto(m_pedido).proximoCodPedido();
    // salvarUmaVez() catches this, undoes its work and returns -3. It is not classed as a race, so
    // no further attempt follows.
    if (primeiro < 0)
        throw std::runtime_error("MAX(CODPEDIDO) não pôde ser lido");
    int codigo = primeiro;
    int item = objeto(m_itemPedido).proximoCodItemPedido();
    QHash<int, int> novos;
    // Orders go first, because the items need the map from old keys to new. With orders 10 and 11
    // and a next key of 15, they become 15 and 16, and the items of order 10 then point to 15.
    alterarTodos(m_dm.cdsPedido, [&](ds::DataSet &p) {
        novos.insert(campo(p, kCodPedido).asInteger(), codigo);
        campo(p, kCodPedido).setInteger(codigo++);
    });
    alterarTodos(m_dm.cdsItemPedido, [&](ds::DataSet &i) {
        const int antigo = campo(i, kCodPedido).asInteger();
        // An item whose order is not in the set keeps the key it had.
        campo(i, kCodPedido).setInteger(novos.value(antigo, antigo));
        campo(i, kCodItemPedido).setInteger(item++);
    });
}

// Moves all order numbers up by the same amount until the lowest one is at least proximo. With
// numbers 7 and 8 and proximo 10, the shift is 3 and they become 10 and 11. Numbers that are
// already high enough stay as they are.
void controladorPedido::numerosAPartirDe(int proximo)
{
    ds::DataSet &pedidos = m_dm.cdsPedido;
    if (!pedidos.isActive())
        return;
    ds::DataSet lidos;
    lidos.setData(pedidos.data());
    std::optional<int> menor;
    for (int i = 1; i <= lidos.recordCount(); ++i) {
        lidos.setRecNo(i);
        const int n = campo(lidos, "NUMPEDIDO").asInteger();
        menor = menor ? std::min(*menor, n) : n;
    }
    if (!menor || *menor >= proximo)
        return;
    const int avanco = proximo - *menor;
    alterarTodos(pedidos, [&](ds::DataSet &p) {
        campo(p, "NUMPEDIDO").setInteger(campo(p, "NUMPEDIDO").asInteger() + avanco);
    });
}

// Saves the loaded orders and items and returns 0, or -5 without items, -1 when the user's next
// number cannot be reserved or advanced, -4 when the items fail, and -3 for other failures. Only
// the last attempt adds a message, so attempts that were repeated leave no text behind.
int controladorPedido::adicionarPedido()
{
    ds::DataSet &itens = m_dm.cdsItemPedido;
    if (!itens.isActive() || itens.isEmpty()) {
        mensagensRetorno << QStringLiteral("Não é possível criar o pedido, pois nenhum produto foi comprado!");
        return -5;
    }
    int pausa = kPausaInicialMs;
    bool chavesNovas = false;
    for (int tentativa = 1;; ++tentativa) {
        Corrida corrida = Corrida::Nenhuma;
        const int resultado = salvarUmaVez(chavesNovas, corrida);
        // The loop ends on success, on a failure that is no race with another terminal, or after
        // the last attempt. In each case, the result of this attempt is the final one.
        if (corrida == Corrida::Nenhuma || tentativa == kTentativasSalvar) {
            if (resultado == -1)
                mensagensRetorno << QStringLiteral("Não foi possível incrementar o número do próximo pedido na base de dados!");
            else if (resultado != 0)
                mensagensRetorno << QStringLiteral("Não foi possível adicionar o pedido no banco de dados!");
            return resultado;
        }
        // Another terminal stored a key first or holds the user's row: the
        // keys are taken again after what it stored.
        chavesNovas = chavesNovas || corrida == Corrida::ChaveTomada;
        std::this_thread::sleep_for(std::chrono::milliseconds(pausa));
        pausa = std::min(pausa * 2, kPausaMaximaMs);
    }
}

// Makes one attempt and leaves nothing half stored: each failure after the start goes through
// desfaz(). The corrida argument is written only when an exception is caught, so the caller must
// set it to Nenhuma beforehand.
int controladorPedido::salvarUmaVez(bool chavesNovas, Corrida &corrida)
{
    ds::DataSet &pedidos = m_dm.cdsPedido;
    ds::DataSet &itens = m_dm.cdsItemPedido;
    DmQuillotra &conexao = DmQuillotra::instance();
    const auto registra = [](const std::exception &e) {
        Utils::gravarLog(QStringLiteral("[ERRO] controladorPedido::adicionarPedido: ") + core::errorText(e));
    };

    // One transaction: the caller's, inside a savepoint, or one of our own.
    const bool propria = !conexao.inTransaction();
    // Inside a caller's transaction, a failed save goes back only to this savepoint, and the work
    // the caller did before it is kept.
    const QString pontoDeRetorno = QStringLiteral("Q_ADICIONAR_PEDIDO");
    try {
        if (propria)
            conexao.startTransaction();
        else
            conexao.database().executeImmediate(QStringLiteral("SAVEPOINT ") + pontoDeRetorno, *conexao.transaction());
    } catch (const std::exception &e) {
        // Nothing has been started at this point, so there is nothing to undo. With corrida
        // unchanged, the caller does not try again.
        registra(e);
        return -3;
    }
    const auto desfaz = [&] {
        // An error during the rollback is only logged, so the result of the step that really
        // failed still reaches the caller.
        try {
            if (propria)
                conexao.rollback();
            else
                conexao.database().executeImmediate(QStringLiteral("ROLLBACK TO SAVEPOINT ") + pontoDeRetorno,
                                                    *conexao.transaction());
        } catch (const std::exception &e) {
            registra(e);
        }
    };

    // The step that failed gives the result; a race lost to another terminal
    // is told to the caller, who tries again.
    int resultado = -3;
    try {
        // The user's row first: its next order number is then the stored one
        // and no other terminal numbers orders from it until this commits.
        Usuario &usuario = objeto(m_usuario);
        if (usuario.reservaNumeroPedido() < 0) {
            desfaz();
            return -1;
        }
        // New keys and numbers must be in the sets before their packets are taken below. They are
        // also taken after the user's row is reserved, so that the next number is the one just
        // read.
        if (chavesNovas)
            novasChaves();
        numerosAPartirDe(usuario.getNumProxPedido());
        const int quantidadePedidos = pedidos.isActive() ? pedidos.recordCount() : 0;
        resultado = -3;
        // Orders are written before items because the items refer to them by CODPEDIDO.
        objeto(m_pedido).gravarPedidos(QVariant::fromValue(pedidos.data()));
        resultado = -4;
        objeto(m_itemPedido).gravarItens(QVariant::fromValue(itens.data()));
        resultado = -1;
        // The next number moves on by as many orders as were written: after saving two orders
        // numbered 10 and 11, the following one is 12. This happens in the same transaction, so a
        // rollback takes the step back too.
        if (usuario.atualizaProximoNumeropedido(quantidadePedidos) != 0) {
            desfaz();
            return -1;
        }
        // A failure of the commit or the release is reported as -3 again, not as the -1 of the
        // step before.
        resultado = -3;
        // With a caller's transaction, 0 does not yet mean stored for good: the rows stay or go
        // with that transaction's own commit or rollback.
        if (propria)
            conexao.commit();
        else
            conexao.database().executeImmediate(QStringLiteral("RELEASE SAVEPOINT ") + pontoDeRetorno,
                                                *conexao.transaction());
    } catch (const std::exception &e) {
        registra(e);
        corrida = corridaDe(e);
        desfaz();
        return resultado;
    } catch (...) {
        // Exceptions not derived from std::exception are undone as well, but they go on to the
        // caller and get no result code.
        desfaz();
        throw;
    }
    return 0;
}

// Purchase modes

int controladorPedido::getcodFormadeCompraOriginal(const QString &codigo, int &codFormadeCompra, QString &codFornec)
{
    // Set first, so that both outputs have a defined value when the search finds no row.
    codFormadeCompra = -1;
    codFornec = QStringLiteral("-1");
    // Only the part before the first underscore is searched for: AB_1_2 looks for AB. A code
    // without an underscore is not searched for whole; the parameter is then an empty string.
    const qsizetype corte = codigo.indexOf(u'_');
    const QString original = corte < 0 ? QString() : codigo.left(corte);
    const model::Triplo &t = m_dm.qryFormadeCompraOriginal;
    const int linhas = model::abrir(t, {{"P_CODFORMADECOMPRAFORNEC", original}});
    if (linhas > 0) {
        codFormadeCompra = t.cds.fieldByName(kCodFormaDeCompra).asInteger();
        codFornec = t.cds.fieldByName(QStringLiteral("CODFORMADECOMPRAFORNEC")).asString();
    }
    // The query's data set belongs to m_dm and is used again by later calls, so the values are
    // copied out before it is closed.
    t.cds.close();
    return linhas;
}

void controladorPedido::getCdsFormadeCompraSAP(int codFormadeCompra, QVariant &pacote)
{
    FormadeCompra &forma = objeto(m_formadeCompra);
    // This loads the condition into the shared m_formadeCompra, which keeps it after the call. The
    // packet is taken from that object.
    forma.dadosFormadeCompra(codFormadeCompra);
    pacote = forma.getData();
}

void controladorPedido::getCdsFormadeCompra(int codFormadeCompra, QVariant &pacote)
{
    pacote = objeto(m_formadeCompra).retornaDescricaoFormadeCompra(codFormadeCompra);
}

// Lists of the commercial-condition screens

void controladorPedido::carregarClientes(QVariant &pacote)
{
    Cliente cliente;
    cliente.recuperarListaClientes(true);
    pacote = cliente.getData();
}

void controladorPedido::carregarClientesConcatenado(QVariant &pacote)
{
    Cliente cliente;
    pacote = cliente.getClientesConcatenado();
}

void controladorPedido::carregarFilial(int codCliente, QVariant &pacote)
{
    Filial filial;
    filial.dadosFilialPorCliente(codCliente, true);
    pacote = filial.getData();
}

void controladorPedido::buscaFilialPadrao(int codCliente, QVariant &pacote)
{
    Filial filial;
    pacote = filial.buscaFilialPadrao(codCliente);
}

void controladorPedido::carregarClasseDeCondicao(int, int, QVariant &pacote)
{
    TipoFaturamento tipo;
    tipo.exibirTipoFaturamento();
    pacote = tipo.getData();
}

int controladorPedido::carregarFilialDestino(ds::DataSet *destino, int codCliente, int)
{
    preparaLista(*destino, false);
    // The prompt is added first and first() is called at the end, so a screen bound to the list
    // starts on it. Its code of -1 matches the value that pedidoDefault() gives to fields not
    // chosen yet.
    linhaLista(*destino, -1, QStringLiteral("SELECIONE UMA FILIAL DE DESTINO"), -1);
    const model::Triplo &t = m_dm.qryFilialDestino;
    model::abrir(t, {{"P_CODCLIENTE", codCliente}});
    // The flags reduce the rows to at most one entry of each kind, in the order in which the kinds
    // first appear. FILIALPADRAO values of 0, 0 and 1 give the prompt, then ESPECIAL, then NORMAL.
    bool normal = false;
    bool outra = false;
    for (t.cds.first(); !t.cds.eof(); t.cds.next()) {
        if (t.cds.fieldByName(QStringLiteral("FILIALPADRAO")).asInteger() == 1) {
            if (!normal)
                linhaLista(*destino, 1, QStringLiteral("NORMAL"), 1);
            normal = true;
        } else {
            if (!outra)
                linhaLista(*destino, 0, QStringLiteral("ESPECIAL"), 0);
            outra = true;
        }
    }
    t.cds.close();
    destino->first();
    return 0;
}

int controladorPedido::carregarCondicaoPagamento(ds::DataSet *destino, int codCliente, int, int codTipoFaturamento,
                                                 const QString &)
{
    preparaLista(*destino, true);
    FormadeCompra forma;
    // The stored description is preferred, and the text given here is used when the packet has no
    // row. The two fixed entries therefore appear in either case.
    const auto descricao = [&](int cod, const char *padrao) {
        auto set = abrePacote(forma.retornaDescricaoFormadeCompra(cod));
        return set->isActive() && !set->isEmpty() ? set->fieldByName(kDescricao).asString() : QString::fromUtf8(padrao);
    };
    linhaLista(*destino, -1, descricao(-1, "SELECIONE UMA CONDIÇÃO DE PAGAMENTO"), -1);
    linhaLista(*destino, -2, descricao(-2, "DIGITAR CONDIÇÃO"), -2);
    int quantidade = 0;
    auto modos = abrePacote(forma.listaPromocoesVantorimSAP(codCliente, codTipoFaturamento, quantidade));
    if (modos->isActive()) {
        for (modos->first(); !modos->eof(); modos->next()) {
            if (modos->fieldByName(QStringLiteral("CODTIPOFORMADECOMPRA")).asInteger() == 1)
                continue;
            const int cod = modos->fieldByName(kCodFormaDeCompra).asInteger();
            // The purchase mode's code fills both code columns, as in the fixed entries above, so
            // a screen can read the choice from either one.
            linhaLista(*destino, cod, modos->fieldByName(kDescricao).asString(), cod,
                       modos->fieldByName(kCorExibicao).asString());
        }
    }
    destino->first();
    return 0;
}

bool controladorPedido::verificaCondicaoPagamentoValida(int codCliente, const QString &codigo, bool mostrarMensagem)
{
    // The code is normalised and put in upper case before the comparison, so z000 is treated like
    // Z000.
    const QString codigoCompleto = Utils::acertaFormadeCompraDigitada(codigo).toUpper();
    static const QStringList testados{QStringLiteral("Z000"), QStringLiteral("Z001"), QStringLiteral("0000"),
                                      QStringLiteral("0001")};
    // Only these four codes depend on the customer. Any other code is accepted here without a
    // query, so true does not mean that the code exists.
    if (!testados.contains(codigoCompleto))
        return true;
    const model::Triplo &t = m_dm.qryCondicaoPagamentoValida;
    // The answer starts as false, so a customer without a row for this code is refused just like
    // one whose row holds something other than S.
    bool valida = false;
    if (model::abrir(t, {{"P_CODCLIENTE", codCliente}, {"P_CODFORMADECOMPRAFORNEC", codigoCompleto}}) > 0)
        valida = t.cds.fieldByName(QStringLiteral("CONDICAO_VALIDA")).asString() == u"S";
    t.cds.close();
    // With mostrarMensagem false the method only answers, which lets a caller test a code without
    // opening a dialog.
    if (!valida && mostrarMensagem)
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Favor utilizar uma condição de pagamento válida (valores diferentes de "
                                       "\"Z000\" e \"Z001\")"),
                        QStringLiteral("Atenção"));
    return valida;
}
