/*
 * Works out which discount, and in one mode which payment term, each order item gets, and writes
 * it with the resulting price into the order's data sets. The configuration chooses between two
 * rule lists, loaded by the constructor and applied by aplicaDescontos. A run clears the
 * allocation set, indexes the items, resets their discounts, takes the order total, lets the rules
 * allocate in list order and at last copies the allocations to the items. That order matters, as
 * the rules share m_valorTotal and the index maps. AplicarDescontoOtimizado and aplicaDescontoSAP
 * skip the allocation set and write their results directly.
 */
#include "control/purchasemodecontroller/controladorFormasDeCompra.h"

#include "control/ordersets/CamposPedido.h"
#include "control/ordersets/ConjuntosPedido.h"
#include "control/purchasemodecontroller/uDmControladorFormasDeCompra.h"
#include "foundation/config/Configuracao.h"
#include "foundation/dataset/DataPacket.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "model/categorydiscount/CategoriaDesconto.h"
#include "model/common/Pacotes.h"
#include "model/desconto/Descontos.h"
#include "model/discountitems/ItemDescontos.h"
#include "model/discountrangeitems/IntervaloDescontoItens.h"
#include "model/discountsearch/PesquisaDescontos.h"
#include "model/laboratorydiscount/LaboratorioDesconto.h"
#include "model/produtos/Produtos.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "model/termdiscount/DescontoPrazo.h"
#include "model/termdiscountitems/ItemDescontoPrazo.h"

#include <algorithm>
#include <exception>
#include <optional>

Q_MODEL_PACKAGE("_purchaseModeController", "z8VERSAO=1.29.2.11")

using core::Money;

using namespace conjuntos::campos;

namespace {


// The comparison is exact and case-sensitive, and means something only once
// Utils::prepareCompanyStr has run, as the constructor sees to.
bool edicao(const char *nome) { return Utils::CompanyStr == QLatin1String(nome); }
bool vantorim() { return edicao("VANTORIM"); }
bool telvano() { return edicao("TELVANO"); }

// The discount a rule or row gives under the purchase mode's kind.
Money descontoPorTipo(int tipoDesconto, Money desconto, Money descontoFinanceiro)
{
    // Kind 1 takes the first discount and kind 2 the financial one. Another kind gives zero, and
    // an item allocated with that zero still counts as allocated.
    if (tipoDesconto == 1)
        return desconto;
    if (tipoDesconto == 2)
        return descontoFinanceiro;
    return {};
}

// A discount as a number is written: no trailing zeros, "," for decimals.
QString numero(Money m)
{
    // Four decimals are written first and then trimmed: 12.5 goes from "12,5000" to "12,5", and 10
    // from "10,0000" to "10". The test for a comma keeps the zeros of a whole number from being
    // cut.
    QString s = m.toString(4, u',', QChar());
    if (s.contains(u',')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u','))
            s.chop(1);
    }
    return s;
}

// A column the set does not have comes as index -1 and reads as zero here and in dinheiro, so
// optional columns need no check by the caller.
int inteiro(const ds::Row &r, int c) { return c >= 0 ? r.asInteger(c) : 0; }
Money dinheiro(const ds::Row &r, int c) { return c >= 0 ? r.asMoney(c) : Money(); }

} // namespace

Money valorItemComDesconto(int quantidade, Money desconto, Money preco)
{
    // The unit price is cut to two decimals before it is multiplied. A discounted unit of 1.791
    // becomes 1.79, so 100 units cost 179.00 and not 179.10. Changing the order of the two steps
    // changes order totals. A zero discount gives the plain value by the same path.
    return preco.discounted(desconto, Money::Rounding::Truncate, 2) * quantidade;
}

int TDesconto::compareItem(const TDesconto &a, const TDesconto &b)
{
    // The higher priority sorts first: 9 against 5 gives -1. Equal priorities give 0 and leave the
    // tie to the caller.
    if (a.prioridade > b.prioridade)
        return -1;
    if (a.prioridade < b.prioridade)
        return 1;
    return 0;
}

// One product row of a rule of granularity 2 or 3 (ITEMDESCONTO).
struct controladorFormaDeCompra::Regra
{
    // Key for the quantity bands, which granularidade3 looks up for the row.
    int codItemDesconto = 0;
    // Counts in the first pass of granularidade3, where it decides whether the whole rule holds.
    int quantidadeMinimaObrigatoria = 0;
    // Decides whether a single item gets the row's discount; an item below it is passed over while
    // the rest of the rule goes on.
    int quantidadeMinima = 0;
    Money desconto;
    Money descontoFinanceiro;
};

controladorFormaDeCompra::controladorFormaDeCompra(ds::DataSet *pedido, ds::DataSet *itens, ds::DataSet *itensAlocados,
                                                   ds::DataSet *itensPedidoProduto, bool semLista)
    : m_pedido(pedido)
    , m_itens(itens)
    , m_alocacao(itensAlocados)
    , m_itensPedidoProduto(itensPedidoProduto)
{
    // The data sets passed in stay the caller's and have to outlive this object, which keeps plain
    // pointers to them and does not delete them.
    DmControladorFormasDeCompra();
    Utils::prepareCompanyStr();
    // Kept for the object's whole life, since aplicaDescontos chooses its path by the same value:
    // 0 for the list of discount rules, 1 for the single discount and term. With another value no
    // list is loaded and applying does nothing.
    m_descontoPrazoUnico = eDescontoPrazoUnico();
    if (semLista)
        return;
    if (m_descontoPrazoUnico == 0) {
        carregarFormasdeCompra();
    } else if (m_descontoPrazoUnico == 1) {
        carregarDecontoPrazoUnico();
    } else {
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Tipo de desconto e prazo não informado nas configurações do programa!\n"
                                       "Entre em contato com o responsável pelo suporte técnico!"),
                        QStringLiteral("Aplica descontos e prazos"));
    }
}

controladorFormaDeCompra::~controladorFormaDeCompra() = default;

int controladorFormaDeCompra::eDescontoPrazoUnico()
{
    try {
        Configuracao::Ref configuracao;
        return configuracao->DESCONTOPRAZOUNICO;
    } catch (const std::exception &) {
        // An unreadable configuration counts as a mode that is not set, so the constructor shows
        // its message instead of throwing.
        return -1;
    }
}

void controladorFormaDeCompra::desalocarDesconto()
{
    // Clears the discount rules alone; the list of the single discount-term mode is cleared by its
    // own loader.
    m_lista.clear();
}

int controladorFormaDeCompra::LstFormadeCompraCompare(const TDesconto &a, const TDesconto &b)
{
    return TDesconto::compareItem(a, b);
}

void controladorFormaDeCompra::calcularPrecoTotalSemDesconto()
{
    // Just sets the total back to zero. The sum itself is taken by the methods that apply
    // discounts, once the items are back to their undiscounted values.
    m_valorTotal = {};
}

bool controladorFormaDeCompra::conjuntoComLinhas(const ds::DataSet *ds) const
{
    return ds && ds->isActive() && !ds->isEmpty();
}

bool controladorFormaDeCompra::passa(int quantidadeMinima, Money valorMinimo) const
{
    // The first test counts item rows, not units: 3 rows of 10 units meet a minimum of 3 but not
    // one of 5. A total equal to the minimum value passes. m_valorTotal must have been taken for
    // the current run before this is called.
    return m_itens->recordCount() >= quantidadeMinima && valorMinimo <= m_valorTotal;
}

// ---------------------------------------------------------------- the lists

int controladorFormaDeCompra::carregarFormasdeCompra()
{
    calcularPrecoTotalSemDesconto();
    // Without an open order that has a row, the list loaded earlier is kept and the result is
    // still 0.
    if (!m_pedido || !m_itens || !m_pedido->isActive() || m_pedido->isEmpty())
        return 0;
    desalocarDesconto();
    try {
        const int fc = m_pedido->fieldByName(QStringLiteral("CODFORMACOMPRA")).asInteger();
        const int tf = m_pedido->fieldByName(QStringLiteral("CODTIPOFATURAMENTO")).asInteger();
        FormadeCompra forma;
        forma.dadosFormadeCompra(fc);
        // The code is compared with the one asked for to make sure the mode was really found
        // before its type is believed.
        const bool semDesconto = forma.getCodFormadeCompra() == fc && forma.getTipoFormaDeCompra() == tfcSemDescontoPrazo;

        // Copies a rule's values out of the cursor object, which moves on with the next row. The
        // kind of discount and the colour come from the purchase mode, not from the rule, hence
        // the extra arguments.
        auto entrada = [](int codFc, const Desconto &d, int tipoDesconto, const QString &cor) {
            TDesconto e;
            e.codFormadeCompra = codFc;
            e.codDesconto = d.getCodDesconto();
            e.prioridade = d.getPrioridade();
            e.tipoDesconto = tipoDesconto;
            e.corExibicao = cor;
            e.granularidade = d.getGranularidade();
            e.quantidadeMinima = d.getQuantidadeMinima();
            e.valorMinimo = d.getValorMinimo();
            e.desconto = d.getDesconto();
            e.descontoFinanceiro = d.getDescontoFinanceiro();
            return e;
        };

        // This test ignores case and needs a real purchase mode. An order of the same edition
        // without one goes on to the general branch, where the rules are searched by billing type
        // alone.
        if (Utils::CompanyStr.toUpper() == QLatin1String("QUORVELDA") && fc > 0) {
            if (semDesconto) {
                m_semLista = true;
            } else {
                PesquisaDesconto pesquisa;
                // Just a result of exactly 1 is used; with none or several the list stays empty.
                if (pesquisa.buscarPesquisaDescontoPorFormadeCompra(fc) == 1) {
                    Desconto d;
                    if (d.dadosDesconto(pesquisa.getCodDesconto()) > 0)
                        m_lista.push_back(entrada(fc, d, forma.getTipoDesconto(), forma.getCorExibicao()));
                }
            }
        } else {
            if (semDesconto) {
                // Lets aplicaDescontoNormal tell a mode that gives no discount from one for which
                // no rule was found.
                m_semLista = true;
                return 0;
            }
            PesquisaDesconto pesquisa;
            Desconto regras;
            int linhas = 0;
            bool porRegra = false;
            if (edicao("QUORVELDA")) {
                linhas = pesquisa.buscarPesquisaDescontoPorTipoFaturamento(tf);
            } else if (telvano()) {
                linhas = regras.buscarDescontoTF_FC(tf, fc);
                // Rules of the order's own billing type come first, and those stored under -1 are
                // a fallback. One rule found for type 3 is enough to leave the -1 rules out.
                if (linhas <= 0)
                    linhas = regras.buscarDescontoTF_FC(-1, fc);
                porRegra = linhas > 0;
            } else {
                linhas = pesquisa.buscarPesquisaDesconto(tf, fc);
            }
            if (porRegra) {
                for (int i = 0; i < linhas; ++i) {
                    if ((i == 0 ? regras.primeiro() : regras.Proximo()) <= 0)
                        break;
                    m_lista.push_back(entrada(fc, regras, forma.getTipoDesconto(), forma.getCorExibicao()));
                }
            } else {
                // The rules of the search rows' pair, read once rather than
                // one look-up per row.
                std::unordered_map<int, TDesconto> regrasDoPar;
                if (linhas > 0) {
                    // The mode is passed as -1 in the edition whose search above went by billing
                    // type alone, so that both queries cover the same rules.
                    const int n = regras.buscarDesconto(edicao("QUORVELDA") ? -1 : fc, tf);
                    for (int i = 0; i < n; ++i) {
                        if ((i == 0 ? regras.primeiro() : regras.Proximo()) <= 0)
                            break;
                        // Stored with mode 0, kind 0 and no colour. These three depend on the
                        // search row and are filled in on the copy made below, so one stored rule
                        // can serve several rows.
                        regrasDoPar.emplace(regras.getCodDesconto(), entrada(0, regras, 0, QString()));
                    }
                }
                // The mode object holds FC for the first accepted row, then the
                // previous accepted row's mode.
                int carregado = fc;
                std::unordered_map<int, bool> permitido; // mode -> allowed for TF
                for (int i = 0; i < linhas; ++i) {
                    if (i > 0 && pesquisa.Proximo() <= 0)
                        break;
                    const int modo = pesquisa.getCodFormaDeCompra();
                    // Asked once per mode, so 40 search rows of one mode cost one query. Codes of
                    // 0 or less are not looked up.
                    if (modo > 0 && !permitido.count(modo))
                        permitido[modo] = FormadeCompra().existeFormadeCompraGlobalporTipoFaturamento(modo, tf) > 0;
                    // A row for mode -1 is taken when its billing type is the order's own, and a
                    // row for a real mode when that mode is allowed for the type. With type 3, a
                    // row (-1, 3) passes and (-1, 4) does not. A mode of 0 or below -1 is refused.
                    const bool aceita = (modo == -1 && pesquisa.getCodTipoFaturamento() == tf) || (modo > 0 && permitido[modo]);
                    if (!aceita)
                        continue;
                    std::optional<TDesconto> e;
                    if (const auto it = regrasDoPar.find(pesquisa.getCodDesconto()); it != regrasDoPar.end()) {
                        e = it->second;
                        e->codFormadeCompra = modo;
                        e->tipoDesconto = forma.getTipoDesconto();
                        e->corExibicao = forma.getCorExibicao();
                    } else if (Desconto d; d.dadosDesconto(pesquisa.getCodDesconto()) > 0) {
                        e = entrada(modo, d, forma.getTipoDesconto(), forma.getCorExibicao());
                    }
                    if (e) {
                        m_lista.push_back(*e);
                        // Loaded after the entry is stored, so a new mode takes effect from the
                        // next row on. With fc 5 and rows of modes 5, 8 and 8, the first two
                        // entries carry the kind and colour of mode 5 and the third those of mode
                        // 8.
                        if (modo != carregado)
                            forma.dadosFormadeCompra(modo);
                        carregado = modo;
                    }
                }
            }
        }
        // Equal priorities by rule code, so a run never depends on the order read.
        std::stable_sort(m_lista.begin(), m_lista.end(), [](const TDesconto &a, const TDesconto &b) {
            const int c = TDesconto::compareItem(a, b);
            // Two rules of priority 9 with codes 12 and 7 come out as 7, then 12. The order
            // matters because granularities 1 and 2 leave an item to the rule that reached it
            // first.
            return c != 0 ? c < 0 : a.codDesconto < b.codDesconto;
        });
        return 0;
    } catch (const std::exception &) {
        return -1;
    }
}

int controladorFormaDeCompra::carregarDecontoPrazoUnico()
{
    // Here a missing or empty order gives -1, and the former list is kept because it is cleared
    // below this test.
    if (!m_pedido || !m_itens || !m_pedido->isActive() || m_pedido->isEmpty())
        return -1;
    m_listaPrazo.clear();
    try {
        const int fc = m_pedido->fieldByName(QStringLiteral("CODFORMACOMPRA")).asInteger();
        const int tf = m_pedido->fieldByName(QStringLiteral("CODTIPOFATURAMENTO")).asInteger();
        FormadeCompra forma;
        forma.dadosFormadeCompra(fc);
        DescontoPrazo regras;
        const int n = regras.getPesquisaDescontoPrazo(fc, tf);
        for (int i = 0; i < n; ++i) {
            // The query already stands on its first row, so moving before reading it would lose
            // that row.
            if (i > 0)
                regras.proximo();
            TDescontoPrazo e;
            e.codDescontoPrazo = regras.getCodDescontoPrazo();
            e.codDescontoPrazoFornec = regras.getCodDescontoPrazoFornec();
            e.desconto = regras.getDesconto();
            e.descontoFinanceiro = regras.getDescontoFinanceiro();
            e.intervalo = regras.getIntervalo();
            e.prazoInicial = regras.getPrazoInicial();
            e.quantidadeMinima = regras.getQuantidadeMinima();
            e.tipoPrazo = regras.getTipoPrazo();
            e.totalParcelas = regras.getTotalParcelas();
            e.valorMinimo = regras.getValorMinimo();
            e.granularidade = regras.getGranularidade();
            e.prioridade = regras.getPrioridade();
            // Kind and colour are those of the order's purchase mode for the whole list. The
            // entries are not sorted here: they are applied in the order the query gives them.
            e.tipoDesconto = forma.getTipoDesconto();
            e.corExibicao = forma.getCorExibicao();
            m_listaPrazo.push_back(e);
        }
        return 0;
    } catch (const std::exception &) {
        return -1;
    }
}

// ------------------------------------------------------------ the sets

void controladorFormaDeCompra::preparaAlocacao()
{
    // The maps hold bookmarks and product data of the previous run, and indexaItens adds with
    // emplace, which does not replace an existing key. Entries left over would point to old rows.
    m_alocacaoPorItem.clear();
    m_itemPorCodigo.clear();
    m_produtoPorCodigo.clear();
    m_produtos.clear();
    if (!m_alocacao)
        return;
    // An open set that has the ALOCADOEMPROMOCAO field is taken as already having the right
    // structure and is just emptied; otherwise the structure is created.
    if (m_alocacao->isActive() && m_alocacao->fieldIndex(QStringLiteral("ALOCADOEMPROMOCAO")) >= 0)
        m_alocacao->emptyDataSet();
    else
        conjuntos::criaAlocacao(*m_alocacao);
}

void controladorFormaDeCompra::indexaItens()
{
    // Maps item and product codes to bookmarks, so the rules and the final copy jump to a row
    // without a search. When a code occurs twice, emplace keeps the first row. Both sets are left
    // at their end.
    const int codItem = m_itens->fieldIndex(kCodItemPedido);
    for (m_itens->first(); !m_itens->eof(); m_itens->next())
        m_itemPorCodigo.emplace(m_itens->current().asInteger(codItem), m_itens->bookmark());
    if (conjuntoComLinhas(m_itensPedidoProduto)) {
        const int codProduto = m_itensPedidoProduto->fieldIndex(kCodProduto);
        for (m_itensPedidoProduto->first(); !m_itensPedidoProduto->eof(); m_itensPedidoProduto->next())
            m_produtoPorCodigo.emplace(m_itensPedidoProduto->current().asInteger(codProduto),
                                       m_itensPedidoProduto->bookmark());
    }
}

int controladorFormaDeCompra::bookmarkProduto(int codProduto) const
{
    const auto it = m_produtoPorCodigo.find(codProduto);
    // -1 stands for a product that is not among the item products, which is also the answer for
    // every product when that set is absent or empty.
    return it == m_produtoPorCodigo.end() ? -1 : it->second;
}

bool controladorFormaDeCompra::alocado(int codItemPedido) const
{
    return m_alocacaoPorItem.count(codItemPedido) > 0;
}

bool controladorFormaDeCompra::todosAlocados() const
{
    // Used to leave the rule loops early. From that point on, later rules are not run at all,
    // including those that would replace an allocation. Without an allocation set nothing is
    // recorded, so the answer stays false.
    return m_alocacao && int(m_alocacaoPorItem.size()) >= m_itens->recordCount();
}

void controladorFormaDeCompra::alocarItemPrazo(int codItemPedido, int codProduto, const QString &corExibicao,
                                              bool alocadoEmPromocao, Money desconto, int prazo)
{
    if (!m_alocacao)
        return;
    // One allocation row is kept per item: a second rule for the same item edits the row of the
    // first, and the last one written is what copiaAlocacoes sees.
    const auto it = m_alocacaoPorItem.find(codItemPedido);
    if (it != m_alocacaoPorItem.end() && m_alocacao->gotoBookmark(it->second))
        m_alocacao->edit();
    else
        m_alocacao->append();
    m_alocacao->fieldByName(kCodItemPedido).setInteger(codItemPedido);
    m_alocacao->fieldByName(kCodProduto).setInteger(codProduto);
    m_alocacao->fieldByName(kDesconto).setMoney(desconto);
    m_alocacao->fieldByName(kCorExibicao).setString(corExibicao.left(32));
    m_alocacao->fieldByName(QStringLiteral("ALOCADOEMPROMOCAO")).setBoolean(alocadoEmPromocao);
    // A negative term means that the rule gives none, and leaves the field as it is; 0 is a real
    // term and is written.
    if (prazo >= 0)
        m_alocacao->fieldByName(kPrazo).setInteger(prazo);
    m_alocacao->post();
    // The bookmark is taken after the post, when the new row has its place in the set.
    m_alocacaoPorItem[codItemPedido] = m_alocacao->bookmark();
}

void controladorFormaDeCompra::alocarItem(int codItemPedido, int codProduto, const QString &corExibicao,
                                         bool alocadoEmPromocao, Money desconto)
{
    // Passes -1 so that the term field is not touched.
    alocarItemPrazo(codItemPedido, codProduto, corExibicao, alocadoEmPromocao, desconto, -1);
}

// Every item back to no discount and, when its product is among the item
// products, to its undiscounted value: a rule that no longer reaches an
// item leaves no discounted price behind.
void controladorFormaDeCompra::zeraDescontos(bool comPrazo, bool quantidadeDoProduto)
{
    const int quantidade = m_itens->fieldIndex(kQuantidade);
    const int produto = m_itens->fieldIndex(kCodProduto);
    const int ipQuantidade = m_itensPedidoProduto ? m_itensPedidoProduto->fieldIndex(kQuantidade) : -1;
    const int ipPreco = m_itensPedidoProduto ? m_itensPedidoProduto->fieldIndex(kPreco) : -1;
    for (m_itens->first(); !m_itens->eof(); m_itens->next()) {
        const ds::Row item = m_itens->current();
        m_itens->edit();
        const int b = bookmarkProduto(item.asInteger(produto));
        // An item whose product is not found keeps its price and loses just the discount, as there
        // is no unit price to work from.
        if (b >= 0 && m_itensPedidoProduto->gotoBookmark(b)) {
            const ds::Row ip = m_itensPedidoProduto->current();
            // The normal mode multiplies by the item's own quantity, the single discount-term mode
            // by that of the product row. Either way the result is the value of the whole line,
            // not a unit price.
            const int q = quantidadeDoProduto ? inteiro(ip, ipQuantidade) : item.asInteger(quantidade);
            m_itens->fieldByName(kPreco).setMoney(valorItemComDesconto(q, {}, dinheiro(ip, ipPreco)));
        }
        m_itens->fieldByName(kDesconto).setMoney({});
        if (comPrazo)
            m_itens->fieldByName(kPrazo).setInteger(0);
        m_itens->post();
    }
    m_itens->first();
    if (m_itensPedidoProduto && m_itensPedidoProduto->isActive())
        m_itensPedidoProduto->last();
}

void controladorFormaDeCompra::copiaAlocacoes(bool comPrazo)
{
    if (!m_alocacao || !m_alocacao->isActive())
        return;
    const bool comProdutos = conjuntoComLinhas(m_itensPedidoProduto);
    const int ipPreco = comProdutos ? m_itensPedidoProduto->fieldIndex(kPreco) : -1;
    const int ipCor = comProdutos ? m_itensPedidoProduto->fieldIndex(kCorExibicao) : -1;
    const int quantidade = m_itens->fieldIndex(kQuantidade);
    const int produto = m_itens->fieldIndex(kCodProduto);
    for (m_alocacao->first(); !m_alocacao->eof(); m_alocacao->next()) {
        const ds::Row a = m_alocacao->current();
        // Joins the allocation to its item by the item code, and passes over one whose item is not
        // indexed. Items without an allocation keep the zero discount and the value set by
        // zeraDescontos.
        const auto it = m_itemPorCodigo.find(a.asInteger(kCodItemPedido));
        if (it == m_itemPorCodigo.end() || !m_itens->gotoBookmark(it->second))
            continue;
        const Money desconto = a.asMoney(kDesconto);
        m_itens->edit();
        m_itens->fieldByName(kDesconto).setMoney(desconto);
        if (comPrazo)
            m_itens->fieldByName(kPrazo).setInteger(a.asInteger(kPrazo));
        const int b = comProdutos ? bookmarkProduto(m_itens->current().asInteger(produto)) : -1;
        if (b >= 0 && m_itensPedidoProduto->gotoBookmark(b)) {
            // The price is worked out again from the product's unit price, not from the item's
            // current value, which is already a line total. A discounted unit of 9.49 and 3 units
            // give 28.47.
            const Money unitario = dinheiro(m_itensPedidoProduto->current(), ipPreco);
            m_itens->fieldByName(kPreco).setMoney(
                valorItemComDesconto(m_itens->current().asInteger(quantidade), desconto, unitario));
            // The colour goes to the product row, not to the item, and just when that set has the
            // column.
            if (ipCor >= 0) {
                m_itensPedidoProduto->edit();
                m_itensPedidoProduto->field(ipCor).setString(a.asString(kCorExibicao));
                m_itensPedidoProduto->post();
            }
        }
        m_itens->post();
    }
    if (comProdutos)
        m_itensPedidoProduto->last();
}

// ------------------------------------------------------- the normal allocation

int controladorFormaDeCompra::aplicaDescontos()
{
    // A mode other than 0 or 1 changes nothing, and the result is 0 in that case too.
    if (m_descontoPrazoUnico == 0)
        aplicaDescontoNormal();
    else if (m_descontoPrazoUnico == 1)
        aplicaDescontoPrazoUnico();
    return 0;
}

int controladorFormaDeCompra::aplicaDescontoNormal()
{
    // Comes before the checks, so that an order without rows leaves an empty allocation set and
    // not the one of the previous order.
    preparaAlocacao();
    if (!m_pedido || !m_itens || !conjuntoComLinhas(m_pedido) || !conjuntoComLinhas(m_itens))
        return 0;
    if (telvano()) {
        // A mode of type 4 gives no discount here either; PRECO keeps the
        // unit price this edition's items hold.
        if (m_semLista) {
            for (m_itens->first(); !m_itens->eof(); m_itens->next()) {
                m_itens->edit();
                m_itens->fieldByName(kDesconto).setMoney({});
                m_itens->post();
            }
            m_itens->first();
        } else {
            // This path writes straight into the items; the allocation set stays empty, and the
            // returned rule rows are dropped.
            AplicarDescontoOtimizado(m_pedido, m_itens);
        }
        return 0;
    }
    indexaItens();
    // The reset goes before the sum, so that discounts of an earlier run do not lower the total
    // against which minimum values are tested.
    zeraDescontos(false, false);
    if (!vantorim())
        m_valorTotal = conjuntos::valorTotalItens(*m_itens);

    for (TDesconto &e : m_lista) {
        // Granularities 1 and 2 pass over items that already have an allocation, while 3, 4 and 5
        // replace it. A granularity 4 rule of priority 5 can therefore override a granularity 2
        // rule of priority 9, unless the loop has ended because the whole order is allocated.
        switch (e.granularidade) {
        case 1: granularidade1(e); break;
        case 2: granularidade2(e); break;
        case 3: granularidade3(e); break;
        case 4: granularidade4(e); break;
        case 5: granularidade5(e); break;
        default: break;
        }
        if (todosAlocados())
            break;
    }
    // Copied once, after the rules have run, so an item takes just the last allocation it was
    // given.
    copiaAlocacoes(false);
    m_itens->first();
    return 0;
}

void controladorFormaDeCompra::granularidade1(const TDesconto &e)
{
    // Under vantorim() just the minimum value counts, and the number of item rows is not looked
    // at.
    const bool vale = vantorim() ? e.valorMinimo <= m_valorTotal : passa(e.quantidadeMinima, e.valorMinimo);
    if (!vale)
        return;
    const Money desconto = descontoPorTipo(e.tipoDesconto, e.desconto, e.descontoFinanceiro);
    const int codItem = m_itens->fieldIndex(kCodItemPedido);
    const int produto = m_itens->fieldIndex(kCodProduto);
    for (m_itens->first(); !m_itens->eof(); m_itens->next()) {
        const ds::Row item = m_itens->current();
        // Items taken by an earlier rule keep it; this rule fills the rest of the order.
        if (!alocado(item.asInteger(codItem)))
            alocarItem(item.asInteger(codItem), item.asInteger(produto), e.corExibicao, true, desconto);
    }
}

namespace {

// The rule's product rows (first row by key per product) from the module's
// copy of its ITEMDESCONTO rows.
template<typename R>
std::unordered_map<int, R> linhasPorProduto(ds::DataSet &linhas)
{
    std::unordered_map<int, R> porProduto;
    // A closed set counts as no rows, which is how a failed load by carregaItensDesconto reaches
    // the callers.
    const int n = linhas.isActive() ? linhas.recordCount() : 0;
    if (n == 0)
        return porProduto;
    const int p = linhas.fieldIndex(kCodProduto);
    const int cod = linhas.fieldIndex(QStringLiteral("CODITEMDESCONTO"));
    const int qmo = linhas.fieldIndex(QStringLiteral("QUANTIDADEMINIMAOBRIGATORIA"));
    const int qm = linhas.fieldIndex(QStringLiteral("QUANTIDADEMINIMA"));
    const int d = linhas.fieldIndex(kDesconto);
    const int df = linhas.fieldIndex(QStringLiteral("DESCONTOFINANCEIRO"));
    for (int i = 0; i < n; ++i) {
        const ds::Row r = linhas.rowAt(i);
        R linha;
        linha.codItemDesconto = inteiro(r, cod);
        linha.quantidadeMinimaObrigatoria = inteiro(r, qmo);
        linha.quantidadeMinima = inteiro(r, qm);
        linha.desconto = dinheiro(r, d);
        linha.descontoFinanceiro = dinheiro(r, df);
        // A later row of the same product is ignored, as emplace does not replace the first.
        porProduto.emplace(r.asInteger(p), linha);
    }
    return porProduto;
}

void carregaItensDesconto(int codDesconto)
{
    ds::DataSet &cds = DmControladorFormasDeCompra().cdsItemsDesconto;
    ItemDesconto itens;
    if (itens.BuscaItemsDesconto(codDesconto) < 0) {
        // The set is shared between rules. Closing it keeps the rows of the previous rule from
        // being taken for those of this one.
        cds.close();
        return;
    }
    QVariant pacote;
    itens.getItemsDescontos(pacote);
    cds.setData(pacote.value<ds::DataPacket>());
}

} // namespace

void controladorFormaDeCompra::granularidade2(const TDesconto &e)
{
    // The rule's own minimums apply except under vantorim() and telvano(), where the minimum of
    // the product row is the sole test.
    if (!passa(e.quantidadeMinima, e.valorMinimo) && !vantorim() && !telvano())
        return;
    carregaItensDesconto(e.codDesconto);
    const auto linhas = linhasPorProduto<Regra>(DmControladorFormasDeCompra().cdsItemsDesconto);
    if (linhas.empty())
        return;
    const int codItem = m_itens->fieldIndex(kCodItemPedido);
    const int produto = m_itens->fieldIndex(kCodProduto);
    const int quantidade = m_itens->fieldIndex(kQuantidade);
    for (m_itens->first(); !m_itens->eof(); m_itens->next()) {
        const ds::Row item = m_itens->current();
        if (alocado(item.asInteger(codItem)))
            continue;
        const auto it = linhas.find(item.asInteger(produto));
        // An item below the row's minimum is left unallocated, so a later rule can still take it:
        // with a minimum of 10, an item of 8 units goes on to the next rules.
        if (it == linhas.end() || item.asInteger(quantidade) < it->second.quantidadeMinima)
            continue;
        alocarItem(item.asInteger(codItem), item.asInteger(produto), e.corExibicao, true,
                   descontoPorTipo(e.tipoDesconto, it->second.desconto, it->second.descontoFinanceiro));
    }
}

void controladorFormaDeCompra::granularidade3(TDesconto &e)
{
    // When true, the rule works product by product and the check that its products are complete is
    // skipped.
    const bool livre = vantorim() || telvano();
    if (!passa(e.quantidadeMinima, e.valorMinimo) && !livre)
        return;
    carregaItensDesconto(e.codDesconto);
    ds::DataSet &cds = DmControladorFormasDeCompra().cdsItemsDesconto;
    const int linhasDaRegra = cds.isActive() ? cds.recordCount() : 0;
    const auto linhas = linhasPorProduto<Regra>(cds);
    const int codItem = m_itens->fieldIndex(kCodItemPedido);
    const int produto = m_itens->fieldIndex(kCodProduto);
    const int quantidade = m_itens->fieldIndex(kQuantidade);
    if (!livre) {
        // Every product of the rule must be in the order, each with its
        // mandatory quantity.
        e.quantidadeItens = 0;
        for (m_itens->first(); !m_itens->eof(); m_itens->next()) {
            const ds::Row item = m_itens->current();
            // An item already taken by an earlier rule does not count towards this one, so one
            // such item can keep the whole rule from holding.
            if (alocado(item.asInteger(codItem)))
                continue;
            const auto it = linhas.find(item.asInteger(produto));
            if (it != linhas.end() && item.asInteger(quantidade) >= it->second.quantidadeMinimaObrigatoria)
                ++e.quantidadeItens;
        }
        // With 3 rows in the rule and 2 items that meet their mandatory quantity, the count of 2
        // is below 3 and no item gets the discount. An empty rule stops here too.
        if (linhasDaRegra < 1 || e.quantidadeItens < 1 || e.quantidadeItens < linhasDaRegra)
            return;
    }
    IntervaloDescontoItem faixas;
    for (m_itens->first(); !m_itens->eof(); m_itens->next()) {
        const ds::Row item = m_itens->current();
        // This pass does not ask whether the item is allocated, so the rule replaces what earlier
        // ones gave.
        const auto it = linhas.find(item.asInteger(produto));
        const int q = item.asInteger(quantidade);
        if (it == linhas.end() || q < it->second.quantidadeMinima)
            continue;
        Money desconto = descontoPorTipo(e.tipoDesconto, it->second.desconto, it->second.descontoFinanceiro);
        // A band that fits the quantity takes the place of the row's own discount and is not added
        // to it. Without one, the row's discount stands.
        if (faixas.recuperarDesconto(it->second.codItemDesconto, q) > 0)
            desconto = descontoPorTipo(e.tipoDesconto, faixas.getDesconto(), faixas.getDescontoFinanceiro());
        alocarItem(item.asInteger(codItem), item.asInteger(produto), e.corExibicao, true, desconto);
    }
}

void controladorFormaDeCompra::leProduto(int codProduto)
{
    // A product is read once per run; preparaAlocacao empties this cache.
    if (m_produtos.count(codProduto))
        return;
    // The item products carry the product's category and laboratory; a
    // product they lack is read from the catalogue.
    const int b = bookmarkProduto(codProduto);
    const int categoria = b >= 0 ? m_itensPedidoProduto->fieldIndex(QStringLiteral("CODCATEGORIA")) : -1;
    const int laboratorio = b >= 0 ? m_itensPedidoProduto->fieldIndex(QStringLiteral("LABORATORIOCODLABORATORIO")) : -1;
    if (categoria >= 0 && laboratorio >= 0 && m_itensPedidoProduto->gotoBookmark(b)) {
        const ds::Row r = m_itensPedidoProduto->current();
        // Both values have to be present, otherwise the pair is read from the catalogue as a
        // whole.
        if (!r.isNull(categoria) && !r.isNull(laboratorio)) {
            m_produtos.emplace(codProduto, std::make_pair(r.asInteger(categoria), r.asInteger(laboratorio)));
            return;
        }
    }
    Produto p;
    if (p.dadosProduto(codProduto) > 0)
        m_produtos.emplace(codProduto, std::make_pair(p.getCodCategoria(), p.getCodLaboratorio()));
    else
        m_produtos.emplace(codProduto, std::make_pair(-1, -1));
}

int controladorFormaDeCompra::categoriaDoProduto(int codProduto)
{
    // Makes sure that the entry exists. Without this call, operator[] would insert a pair of
    // zeros, and 0 would pass as a known category.
    leProduto(codProduto);
    return m_produtos[codProduto].first;
}

int controladorFormaDeCompra::laboratorioDoProduto(int codProduto)
{
    leProduto(codProduto);
    return m_produtos[codProduto].second;
}

// Granularities 4 and 5: every item whose product's category (laboratory) has
// a row of the rule and whose quantity reaches its minimum; replaces earlier
// allocations. `chave` gives the product's category or laboratory, -1 when
// unknown; `localizar` makes the rule's row of that key current.
template <typename Linhas, typename Chave, typename Localizar>
void controladorFormaDeCompra::alocaPorGrupo(const TDesconto &e, Linhas &linhas, Chave chave, Localizar localizar)
{
    // The rule's general minimums are not tested in this method: the minimum quantity of the
    // category or laboratory row decides.
    if (linhas.quantidade() <= 0)
        return;
    const int codItem = m_itens->fieldIndex(kCodItemPedido);
    const int produto = m_itens->fieldIndex(kCodProduto);
    const int quantidade = m_itens->fieldIndex(kQuantidade);
    for (m_itens->first(); !m_itens->eof(); m_itens->next()) {
        const ds::Row item = m_itens->current();
        const int grupo = chave(item.asInteger(produto));
        // The order of the tests matters: localizar moves to the row from which
        // getQuantidadeMinima and the discounts below are read, and it is not called for an
        // unknown group.
        if (grupo < 0 || !localizar(grupo) || item.asInteger(quantidade) < linhas.getQuantidadeMinima())
            continue;
        alocarItem(item.asInteger(codItem), item.asInteger(produto), e.corExibicao, true,
                   descontoPorTipo(e.tipoDesconto, linhas.getDesconto(), linhas.getDescontoFinanceiro()));
    }
}

void controladorFormaDeCompra::granularidade4(const TDesconto &e)
{
    CategoriaDesconto categorias(e.codDesconto);
    // The lambda has to search the same object that is passed as linhas, because the discount is
    // read from the row it makes current.
    alocaPorGrupo(e, categorias, [this](int p) { return categoriaDoProduto(p); },
                  [&](int c) { return categorias.localizarCategoria(c); });
}

void controladorFormaDeCompra::granularidade5(const TDesconto &e)
{
    // Same path as granularity 4, with the product's laboratory as the key.
    LaboratorioDesconto laboratorios(e.codDesconto);
    alocaPorGrupo(e, laboratorios, [this](int p) { return laboratorioDoProduto(p); },
                  [&](int l) { return laboratorios.localizarLaboratorio(l); });
}

// ------------------------------------------------- the single discount-term mode

int controladorFormaDeCompra::aplicaDescontoPrazoUnico()
{
    preparaAlocacao();
    if (!m_pedido || !m_itens || !conjuntoComLinhas(m_pedido) || !conjuntoComLinhas(m_itens))
        return 0;
    indexaItens();
    // Both flags are set here: the terms go back to 0 together with the discounts, and the line
    // values use the quantity of the product rows.
    zeraDescontos(true, true);
    m_valorTotal = conjuntos::valorTotalItens(*m_itens);

    const int codItem = m_itens->fieldIndex(kCodItemPedido);
    const int produto = m_itens->fieldIndex(kCodProduto);
    const int quantidade = m_itens->fieldIndex(kQuantidade);
    // The entries come in the order they were read, and both granularities pass over allocated
    // items, so the first entry that fits an item decides its discount and its term. Entries of
    // other granularities are ignored.
    for (TDescontoPrazo &e : m_listaPrazo) {
        const bool vale = vantorim() ? e.valorMinimo <= m_valorTotal : passa(e.quantidadeMinima, e.valorMinimo);
        if (e.granularidade == 1 && vale) {
            const Money desconto = descontoPorTipo(e.tipoDesconto, e.desconto, e.descontoFinanceiro);
            for (m_itens->first(); !m_itens->eof(); m_itens->next()) {
                const ds::Row item = m_itens->current();
                if (!alocado(item.asInteger(codItem)))
                    alocarItemPrazo(item.asInteger(codItem), item.asInteger(produto), e.corExibicao, true, desconto,
                                    e.prazoInicial);
            }
        } else if (e.granularidade == 2 && (passa(e.quantidadeMinima, e.valorMinimo) || vantorim())) {
            // A shared set that is overwritten for each such rule, so its rows are copied into a
            // local map before the items are walked.
            ds::DataSet &cds = DmControladorFormasDeCompra().cdsItemDescontoPrazo;
            ItemDescontoPrazo linhasRegra;
            linhasRegra.getItemDescontoPrazo(e.codDescontoPrazo);
            QVariant pacote;
            linhasRegra.getDataSet(pacote);
            cds.setData(pacote.value<ds::DataPacket>());
            struct Linha { int quantidadeMinima; Money desconto; Money descontoFinanceiro; int prazo; };
            std::unordered_map<int, Linha> linhas;
            for (int i = 0; i < cds.recordCount(); ++i) {
                const ds::Row r = cds.rowAt(i);
                // The first row of a product is the one kept. Its own term goes with the discount,
                // where granularity 1 uses the initial term of the rule.
                linhas.emplace(r.asInteger(kCodProduto),
                               Linha{r.asInteger(QStringLiteral("QUANTIDADEMINIMA")), r.asMoney(kDesconto),
                                     r.asMoney(QStringLiteral("DESCONTOFINANCEIRO")), r.asInteger(kPrazo)});
            }
            for (m_itens->first(); !m_itens->eof(); m_itens->next()) {
                const ds::Row item = m_itens->current();
                if (alocado(item.asInteger(codItem)))
                    continue;
                const auto it = linhas.find(item.asInteger(produto));
                if (it == linhas.end() || item.asInteger(quantidade) < it->second.quantidadeMinima)
                    continue;
                alocarItemPrazo(item.asInteger(codItem), item.asInteger(produto), e.corExibicao, true,
                                descontoPorTipo(e.tipoDesconto, it->second.desconto, it->second.descontoFinanceiro),
                                it->second.prazo);
            }
        }
        if (todosAlocados())
            break;
    }
    // The flag makes the copy carry the terms to the items along with the discounts.
    copiaAlocacoes(true);
    m_itens->first();
    return 0;
}

// ------------------------------------------------------- the optimised mode

void controladorFormaDeCompra::progresso(int &passo, int total, const QString &texto)
{
    // The callback is optional; the step is counted with or without it, through the reference, so
    // the caller's number goes on.
    if (m_progresso)
        m_progresso(passo, total, texto);
    ++passo;
}

std::unique_ptr<ds::DataSet> controladorFormaDeCompra::AplicarDescontoOtimizado(ds::DataSet *pedido, ds::DataSet *itens)
{
    // The caller owns the returned set. It holds the rule rows that were read, and stays empty
    // when the order has no rows or no rule is found.
    auto regras = std::make_unique<ds::DataSet>();
    if (!conjuntoComLinhas(pedido) || !conjuntoComLinhas(itens))
        return regras;
    const int tf = pedido->fieldByName(QStringLiteral("CODTIPOFATURAMENTO")).asInteger();
    const int fc = pedido->fieldByName(QStringLiteral("CODFORMACOMPRA")).asInteger();
    const int produto = itens->fieldIndex(kCodProduto);
    const int quantidade = itens->fieldIndex(kQuantidade);
    const int preco = itens->fieldIndex(kPreco);
    const int nItens = itens->recordCount();
    const int passos = 2 * nItens;
    int passo = 1;

    progresso(passo, passos, QStringLiteral("Iniciando tratamento de desconto."));
    // The items in their natural order while the mode runs.
    const std::vector<ds::SortField> ordem = itens->sort();
    itens->clearSort();
    QStringList lista;
    for (itens->first(); !itens->eof(); itens->next()) {
        const QString cod = QString::number(itens->current().asInteger(produto));
        lista << cod;
        progresso(passo, passos, QStringLiteral("(Motando lista de produto) PRODUTO: ") + cod);
    }

    Desconto desconto;
    QVariant pacote;
    progresso(passo, passos, QStringLiteral("Buscando desconto do tipo de faturamento ") + QString::number(tf)
                                 + QStringLiteral(" é forma de compra ") + QString::number(fc));
    int linhas = desconto.buscaDescontoProduto(tf, fc, lista.join(u','), pacote);
    // Rules for the order's own billing type come first; those stored under type -1 are asked for
    // when there are none.
    if (linhas <= 0) {
        progresso(passo, passos, QStringLiteral("Buscando desconto do tipo de faturamento -1 é forma de compra ")
                                     + QString::number(fc));
        linhas = desconto.buscaDescontoProduto(-1, fc, lista.join(u','), pacote);
    }
    if (linhas <= 0) {
        // Nothing has been written at this point, so without rules the items keep the discounts
        // and prices they came with.
        itens->setSort(ordem);
        itens->first();
        return regras;
    }
    regras->setData(pacote.value<ds::DataPacket>());
    // Has to come before the rows are numbered below, as the stored indexes refer to this order
    // and the first row that fits an item wins.
    regras->setSort({{QStringLiteral("R_PRIORIDADE"), true}, {QStringLiteral("R_QUANTIDADEMINIMA"), true}});

    const int rProduto = regras->fieldIndex(QStringLiteral("R_CODPRODUTO"));
    const int rGranularidade = regras->fieldIndex(QStringLiteral("R_GRANULARIDADE"));
    const int rQuantidade = regras->fieldIndex(QStringLiteral("R_QUANTIDADEMINIMA"));
    const int rValor = regras->fieldIndex(QStringLiteral("R_VALORMINIMO"));
    const int rDesconto = regras->fieldIndex(QStringLiteral("R_DESCONTO"));
    // The rows of each product in index order, and the first row of
    // granularity 1.
    std::unordered_map<int, std::vector<int>> porProduto;
    int todos = -1;
    for (int i = 0; i < regras->recordCount(); ++i) {
        const ds::Row r = regras->rowAt(i);
        porProduto[r.asInteger(rProduto)].push_back(i);
        // Set aside for the second pass, since a rule for the whole order must not compete with
        // the product rows.
        if (todos < 0 && r.asInteger(rGranularidade) == 1)
            todos = i;
    }

    m_valorTotal = {};
    for (itens->first(); !itens->eof(); itens->next()) {
        const ds::Row item = itens->current();
        // PRECO holds a unit price at this stage and is multiplied by the quantity. The sum must
        // be complete before the next loop, where the minimum values are tested against it.
        m_valorTotal += valorItemComDesconto(item.asInteger(quantidade), {}, item.asMoney(preco));
        itens->edit();
        itens->fieldByName(kDesconto).setMoney({});
        itens->post();
    }

    int granularidade = 0;
    for (itens->first(); !itens->eof(); itens->next()) {
        const ds::Row item = itens->current();
        const int q = item.asInteger(quantidade);
        const auto it = porProduto.find(item.asInteger(produto));
        if (it != porProduto.end()) {
            for (int i : it->second) {
                const ds::Row r = regras->rowAt(i);
                granularidade = r.asInteger(rGranularidade);
                const int minimo = r.asInteger(rQuantidade);
                const bool valor = r.asMoney(rValor) <= m_valorTotal;
                int unidades = 0; // 0: the next row
                // A row of granularity 0 ends the search for this item, even when other rows
                // follow.
                if (granularidade == 0)
                    break;
                // Granularity 2 asks for the quantity alone, 3 to 5 also for the minimum order
                // value. A row of granularity 1 matches none of these and is left for the second
                // pass.
                if (granularidade == 2 && q >= minimo)
                    unidades = q;
                else if (granularidade == 3 && q >= minimo && valor)
                    unidades = q;
                else if ((granularidade == 4 || granularidade == 5) && q >= minimo && valor)
                    unidades = 1;
                // A row whose minimums are not met lets the next one try: for 8 units, a row with
                // minimum 10 is passed over and one with minimum 5 is taken.
                if (unidades == 0)
                    continue;
                const Money d = r.asMoney(rDesconto);
                itens->edit();
                itens->fieldByName(kDesconto).setMoney(d);
                itens->fieldByName(kPreco).setMoney(valorItemComDesconto(unidades, d, item.asMoney(preco)));
                itens->post();
                break;
            }
        }
        // Read again after the edit, so that the progress text shows the discount just given.
        const ds::Row depois = itens->current();
        progresso(passo, passos, QStringLiteral("Aplicando desconto no Produto: ") + QString::number(depois.asInteger(produto))
                                     + QStringLiteral(" - Desconto: ") + numero(depois.asMoney(kDesconto))
                                     + QStringLiteral(" - Granularidade: ") + QString::number(granularidade));
    }

    if (todos >= 0) {
        const Money d = regras->rowAt(todos).asMoney(rDesconto);
        for (itens->first(); !itens->eof(); itens->next()) {
            const ds::Row item = itens->current();
            // A discount given by the product pass stands, and the order-wide one goes to the
            // items still at zero. This is why it has to run second.
            if (item.asMoney(kDesconto) > Money())
                continue;
            itens->edit();
            itens->fieldByName(kDesconto).setMoney(d);
            itens->fieldByName(kPreco).setMoney(valorItemComDesconto(item.asInteger(quantidade), d, item.asMoney(preco)));
            itens->post();
        }
    }
    itens->setSort(ordem);
    itens->first();
    regras->first();
    return regras;
}

// ------------------------------------------------------------ the VANTORIM mode

int controladorFormaDeCompra::aplicaDescontoSAP(const QString &codFormadeCompraFornec)
{
    if (!conjuntoComLinhas(m_pedido) || !conjuntoComLinhas(m_itensPedidoProduto))
        return 0;
    ds::DataSet &ip = *m_itensPedidoProduto;
    // Taken from the undiscounted product rows, and used twice: as an argument of the query and
    // for the minimum value test below.
    m_valorTotal = conjuntos::valorSemDesconto(ip);
    const int n = ip.recordCount();

    ds::DataSet &regras = DmControladorFormasDeCompra().cdsDescontoSAP;
    Desconto desconto;
    const QVariant pacote = desconto.buscarDescontoSAP(
        codFormadeCompraFornec, m_valorTotal, n, m_pedido->fieldByName(QStringLiteral("CODCLIENTE")).asInteger());
    if (!pacote.canConvert<ds::DataPacket>()) {
        // Without this, the rows of the previous order would stay in the shared set.
        regras.close();
        return 0;
    }
    regras.setData(pacote.value<ds::DataPacket>());
    // Equal priorities keep the order read (rule code).
    regras.setSort({{QStringLiteral("PRIORIDADE"), true}});
    if (regras.isEmpty())
        return 0;

    // The first row (in index order) of each product, laboratory and group.
    const int cProduto = regras.fieldIndex(QStringLiteral("ITEM_CODPRODUTO"));
    const int cLaboratorio = regras.fieldIndex(QStringLiteral("LAB_CODLABORATORIO"));
    const int cGrupo = regras.fieldIndex(QStringLiteral("GRUPO_GRUPOSUBSORTIMEBTO"));
    std::unordered_map<int, int> porProduto, porLaboratorio;
    std::unordered_map<QString, int> porGrupo;
    for (int i = 0; i < regras.recordCount(); ++i) {
        const ds::Row r = regras.rowAt(i);
        // A null key means that the row does not aim at a product. It is left out, since reading
        // it as a number could match it to code 0. As the rows come in priority order, emplace
        // keeps the best row for each key.
        if (!r.isNull(cProduto))
            porProduto.emplace(r.asInteger(cProduto), i);
        if (!r.isNull(cLaboratorio))
            porLaboratorio.emplace(r.asInteger(cLaboratorio), i);
        if (!r.isNull(cGrupo))
            porGrupo.emplace(r.asString(cGrupo), i);
    }

    const int ipProduto = ip.fieldIndex(kCodProduto);
    const int ipLaboratorio = ip.fieldIndex(QStringLiteral("LABORATORIOCODLABORATORIO"));
    const int ipGrupo = ip.fieldIndex(QStringLiteral("GRUPOSUBSORTIMENTO"));
    const int ipQuantidade = ip.fieldIndex(kQuantidade);
    const int ipPreco = ip.fieldIndex(kPreco);
    // A separate pass, so that a product for which no rule is found or accepted below ends with a
    // zero discount and not with an old one.
    for (ip.first(); !ip.eof(); ip.next()) {
        ip.edit();
        ip.fieldByName(kDesconto).setMoney({});
        ip.post();
    }
    for (ip.first(); !ip.eof(); ip.next()) {
        const ds::Row linha = ip.current();
        int melhor = -1;
        // The lowest index is the best priority, whichever key led to it. With row 4 for the
        // product and row 1 for its laboratory, row 1 wins.
        auto considera = [&](int i) {
            if (i >= 0 && (melhor < 0 || i < melhor))
                melhor = i;
        };
        if (const auto it = porProduto.find(linha.asInteger(ipProduto)); it != porProduto.end())
            considera(it->second);
        if (const auto it = porLaboratorio.find(inteiro(linha, ipLaboratorio)); it != porLaboratorio.end())
            considera(it->second);
        if (ipGrupo >= 0)
            if (const auto it = porGrupo.find(linha.asString(ipGrupo)); it != porGrupo.end())
                considera(it->second);
        if (melhor < 0)
            continue;
        const ds::Row r = regras.rowAt(melhor);
        const int granularidade = r.asInteger(QStringLiteral("GRANULARIDADE"));
        // Just the best row is tested; when it fails, the product gets no discount and the next
        // best is not tried. The minimum quantity is compared with the number of product rows in
        // the order: 4 rows miss a minimum of 5, however many units they hold.
        if ((granularidade != 2 && granularidade != 5 && granularidade != 7)
            || n < r.asInteger(QStringLiteral("QUANTIDADEMINIMA")) || r.asMoney(QStringLiteral("VALORMINIMO")) > m_valorTotal)
            continue;
        const Money d = r.asMoney(kDesconto);
        const Money unitario = dinheiro(linha, ipPreco);
        ip.edit();
        ip.fieldByName(kDesconto).setMoney(d);
        // The unit price and the line value go into fields of their own and PRECO stays as it was,
        // so a second run starts from the same base. A discounted unit of 9.49 and 3 units store
        // 9.49 here and 28.47 in the final price.
        ip.fieldByName(QStringLiteral("PRECOCUSTOCALCULADO")).setMoney(valorItemComDesconto(1, d, unitario));
        ip.fieldByName(QStringLiteral("PRECOFINAL")).setMoney(valorItemComDesconto(inteiro(linha, ipQuantidade), d, unitario));
        ip.post();
    }
    ip.first();
    return 0;
}
