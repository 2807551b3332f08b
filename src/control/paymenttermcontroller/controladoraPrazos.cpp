/*
 * Works out the payment terms of one order: which term entries its billing type and purchase mode
 * grant, how many days each item gets, and the text lines of days and amounts shown as the
 * estimate. The constructor loads the entries and sorts them by priority; from then on only the
 * front entry is used. calcularPrazos drives the rest: it fixes the total, has aplicaPrazo write
 * PRAZO into the items by way of the allocation set, then picks one calculation by the entry's
 * granularity. The calculations share m_valorTotalItens and m_linhasPrazo and read the PRAZO
 * values just written, so the days must be applied before the lines are built. The short term text
 * of calculaPrazoSAP is separate and needs no sets.
 */
#include "control/paymenttermcontroller/controladoraPrazos.h"

#include "control/ordersets/CamposPedido.h"
#include "control/paymenttermcontroller/uDmControladoraPrazos.h"
#include "core/RegionalFormat.h"
#include "foundation/config/Configuracao.h"
#include "foundation/dataset/DataPacket.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "model/categoryterm/CategoriaPrazos.h"
#include "model/common/Pacotes.h"
#include "model/desconto/Descontos.h"
#include "model/laboratoryterm/LaboratorioPrazos.h"
#include "model/prazos/Prazos.h"
#include "model/produtos/Produtos.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "model/termdiscount/DescontoPrazo.h"
#include "model/termitems/ItemPrazos.h"
#include "model/termrangeitems/IntervaloItemPrazos.h"
#include "model/termsearch/PesquisaPrazos.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

Q_MODEL_PACKAGE("_PaymentTermController", "z8VERSAO=1.29.2.11")

using core::Money;

using namespace conjuntos::campos;

namespace {


// Exact, case-sensitive match against the global company string, which the constructor prepares
// before anything here asks for the edition.
bool edicao(const char *nome)
{
    return Utils::CompanyStr == QLatin1String(nome);
}

bool vantorim() { return edicao("VANTORIM"); }
bool telvano() { return edicao("TELVANO"); }

// num / den to the nearest integer, ties to even.
qint64 arredonda(qint64 num, qint64 den)
{
    // Moves the sign to the numerator, so that the remainder test below can rely on a positive
    // divisor. den must not be zero.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    qint64 q = num / den;
    qint64 r = num % den;
    // C++ division truncates toward zero; this turns it into a floor with a remainder from 0 to
    // den - 1. For -7 / 2, q = -3 and r = -1 become q = -4 and r = 1.
    if (r < 0) {
        --q;
        r += den;
    }
    // Compares twice the remainder with den to avoid fractions. On a tie only an odd q moves up: 5
    // / 2 stays 2, 7 / 2 goes from 3 to 4.
    const qint64 dobro = 2 * r;
    if (dobro > den || (dobro == den && (q % 2 != 0)))
        ++q;
    return q;
}

// Money to the nearest integer, ties to even.
qint64 arredonda(Money m)
{
    return m.toScaled(0, Money::Rounding::HalfEven);
}

// One instalment's share of m. Callers reach this only with n above zero, having tested the number
// of instalments first.
Money divide(Money m, qint64 n)
{
    return m.dividedBy(n, Money::Rounding::HalfEven);
}

// Day text for the category and laboratory lines. The trailing blank separates it from the amount
// that follows. Only 0 reads as cash here, whereas linha treats negative days as cash too.
QString diaNormal(int d)
{
    if (d == 0)
        return QStringLiteral("À vista ");
    if (d > 1)
        return QString::number(d) + QStringLiteral(" dias ");
    return QString::number(d) + QStringLiteral(" dia ");
}

QString dinheiro(Money m)
{
    return core::RegionalFormat::current().formatMoney(m, 2);
}

// Only records the ambiguity; loading goes on with the entries found, and the sort in
// carregaFaturamentos decides which one leads.
void logInconsistencia(int pf, int tf)
{
    Utils::gravarLogQuillotra(QStringLiteral("Inconsistência na carga: mais de um prazo possível para codFormadeCompra: ")
                              + QString::number(pf) + QStringLiteral(" e codTipoFaturamento: ") + QString::number(tf));
}

// The first visible row of each CODITEMPEDIDO, as a bookmark (what a locate
// by item code finds).
std::unordered_map<int, ds::DataSet::Bookmark> primeiraLinhaPorItem(ds::DataSet *set)
{
    std::unordered_map<int, ds::DataSet::Bookmark> linhas;
    if (!set || !set->isActive() || set->isEmpty())
        return linhas;
    const int campo = set->fieldIndex(kCodItemPedido);
    // emplace ignores a key it already holds, so of several rows with the same item code the first
    // one wins. The walk moves the set's cursor, which is then put back on the first row, not
    // where it was before.
    for (set->first(); !set->eof(); set->next())
        linhas.emplace(set->current().asInteger(campo), set->bookmark());
    set->first();
    return linhas;
}

} // namespace

// Descending order through a plain difference: priorities 5 and 3 give 3 - 5 = -2, so the entry
// with 5 comes first.
int TPrazo::compareItem(const TPrazo &a, const TPrazo &b)
{
    return b.prioridade - a.prioridade;
}

// Gives 0 when there is no open order row. carregaFaturamentos accepts only -1 or a positive code
// in the separate discount and term mode, so 0 loads no entries there.
int TPedido::codFormadeCompra() const
{
    if (!Active() || m_pedido->isEmpty())
        return 0;
    return m_pedido->fieldByName(QStringLiteral("CODFORMACOMPRA")).asInteger();
}

int TPedido::codTipoFaturamento() const
{
    if (!Active() || m_pedido->isEmpty())
        return 0;
    return m_pedido->fieldByName(QStringLiteral("CODTIPOFATURAMENTO")).asInteger();
}

// The company string has to be prepared before carregaFaturamentos runs, because the edition tests
// there read it. Entries load only when both the order and the items set are given. The data
// module created here is released by the destructor.
ControladorPrazo::ControladorPrazo(ds::DataSet *pedido, ds::DataSet *itens, ds::DataSet *itensDesconto,
                                   ds::DataSet *itensPedidoProduto)
    : m_pedidoSet(pedido)
    , m_itens(itens)
    , m_itensDesconto(itensDesconto)
    , m_itensPedidoProduto(itensPedidoProduto)
    , m_pedido(std::make_unique<TPedido>(pedido))
{
    criaDmControladoraPrazos();
    Utils::prepareCompanyStr();
    if (m_pedidoSet && m_itens)
        carregaFaturamentos();
}

ControladorPrazo::~ControladorPrazo()
{
    liberaDmControladoraPrazos();
}

// Read while loading and again by calcularPrazos when terms are to be applied, so a lasting
// failure can show the box each time. The -1 equals neither mode, which also makes calcularPrazos
// skip aplicaPrazo.
int ControladorPrazo::eDescontoPrazoUnico()
{
    try {
        Configuracao::Ref configuracao;
        return configuracao->DESCONTOPRAZOUNICO;
    } catch (const std::exception &e) {
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível verificar qual tipo de desconto e prazo será aplicado ao pedido!\n"
                                       "Entre em contato com o responsável pelo suporte técnico!\nMotivo: ")
                            + QString::fromUtf8(e.what()),
                        QStringLiteral("Aplica descontos e prazos"));
        return -1;
    }
}

// Adds an entry for a term code, or nothing when the term can't be found. The days, instalments
// and granularity come from the term itself; priority and minimum value come from the discount
// rule the caller looked up.
void ControladorPrazo::adicionaEntrada(int codPrazo, int codTF, int codFC, int prioridade, Money valorMinimo)
{
    Prazo prazo;
    if (prazo.dadosPrazo(codPrazo) <= 0)
        return;
    TPrazo e;
    e.codTipoFaturamento = codTF;
    e.codFormadeCompra = codFC;
    e.codPrazo = prazo.getCodPrazo();
    e.tipoPrazo = prazo.getTipoPrazo();
    e.prazoInicial = prazo.getPrazoInicial();
    e.intervalo = prazo.getIntervalo();
    e.totalParcelas = prazo.getTotalParcelas();
    e.granularidade = prazo.getGranularidade();
    e.prioridade = prioridade;
    e.valorMinimo = valorMinimo;
    m_listaPrazos.push_back(e);
}

// Appends to m_listaPrazos without clearing it first. In mode 1 the discount-term rules are the
// entries themselves; in mode 0 they come from a term search combined with a discount rule; any
// other value loads nothing.
void ControladorPrazo::carregaFaturamentos()
{
    const int pf = m_pedido->codFormadeCompra();
    const int tf = m_pedido->codTipoFaturamento();
    const int unico = eDescontoPrazoUnico();

    if (unico == 1) {
        DescontoPrazo regras;
        const int n = regras.getPesquisaDescontoPrazo(pf, tf);
        for (int i = 0; i < n; ++i) {
            // The search already stands on its first row, so the cursor moves only from the second
            // pass on.
            if (i > 0)
                regras.proximo();
            TPrazo e;
            e.codTipoFaturamento = tf;
            e.codFormadeCompra = pf;
            e.codPrazo = regras.getCodDescontoPrazo();
            e.tipoPrazo = regras.getTipoPrazo();
            e.prazoInicial = regras.getPrazoInicial();
            e.intervalo = regras.getIntervalo();
            e.totalParcelas = regras.getTotalParcelas();
            e.granularidade = regras.getGranularidade();
            e.valorMinimo = regras.getValorMinimo();
            e.prioridade = regras.getPrioridade();
            m_listaPrazos.push_back(e);
        }
        if (n > 1)
            logInconsistencia(pf, tf);
    } else if (unico == 0) {
        FormadeCompra forma;
        // A purchase mode of this type takes no term at all: the flag tells callers so, and the
        // entry list stays as it was.
        if (forma.dadosFormadeCompra(pf) > 0 && forma.getTipoFormaDeCompra() == tfcSemDescontoPrazo) {
            m_semPrazo = true;
            return;
        }
        if (pf == -1 || pf > 0) {
            PesquisaPrazo pesquisa;
            // Only VANTORIM with a real purchase mode searches by both codes. The other search
            // goes by billing type alone, so its rows may belong to other purchase modes and are
            // filtered below.
            const int c = (pf > 0 && vantorim()) ? pesquisa.buscarPesquisaPrazo(tf, pf)
                                                 : pesquisa.dadosPesquisaPrazoTipoFaturamento(tf);
            int prioridade = 0;
            Money valorMinimo;
            Desconto desconto;
            int regras = -1;
            if (pf == -1)
                regras = desconto.buscarDesconto(-1);
            else if (vantorim())
                regras = desconto.buscarDesconto(pf, tf);
            else if (!telvano())
                regras = desconto.buscarDesconto(pf);
            // One discount rule supplies the priority and minimum value for each entry of this
            // mode. TELVANO with a positive purchase mode looks up no rule, and both then stay 0.
            if (regras > 0) {
                prioridade = desconto.getPrioridade();
                valorMinimo = desconto.getValorMinimo();
            }
            for (int i = 0; i < c; ++i) {
                if (i > 0 && pesquisa.proximo() <= 0)
                    break;
                // Without a specific purchase mode (pf is -1) a positive billing type is enough.
                // Otherwise the row must have the order's billing type, and its purchase mode must
                // be the order's or -1, which fits them all.
                const bool vale = pf == -1
                                      ? tf > 0
                                      : pesquisa.getCodTipoFaturamento() == tf
                                            && (pesquisa.getCodFormadeCompra() == -1 || pesquisa.getCodFormadeCompra() == pf);
                if (vale)
                    adicionaEntrada(pesquisa.getCodPrazo(), tf, pf, prioridade, valorMinimo);
            }
            // c counts the rows found by the search, including those the test above turned down.
            if (c > 1)
                logInconsistencia(pf, tf);
        }
    }

    // Stability matters: entries added in mode 0 share one priority, so they keep the order of the
    // search and the first accepted row leads.
    if (m_listaPrazos.size() >= 2)
        std::stable_sort(m_listaPrazos.begin(), m_listaPrazos.end(),
                         [](const TPrazo &a, const TPrazo &b) { return TPrazo::compareItem(a, b) < 0; });
}

bool ControladorPrazo::itensComLinhas() const
{
    return m_itens && m_itens->isActive() && !m_itens->isEmpty();
}

// Sets PRAZO to 0 on the rows the walk reaches and returns to the first. m_itens is used
// unchecked, so callers must have made sure that it is open.
void ControladorPrazo::zeraPrazos()
{
    for (m_itens->first(); !m_itens->eof(); m_itens->next()) {
        m_itens->edit();
        m_itens->fieldByName(kPrazo).setInteger(0);
        m_itens->post();
    }
    m_itens->first();
}

// Keeps one allocation row per item code: a known item has its row overwritten, a new one is
// appended. The new bookmark is stored only after post, once the row exists. Without an allocation
// set nothing is recorded, and the item days then stay 0.
void ControladorPrazo::gravaPrazoItem(int codItemPedido, int codProduto, int prazo)
{
    if (!m_itensDesconto)
        return;
    const auto achado = m_linhaAlocada.find(codItemPedido);
    if (achado != m_linhaAlocada.end() && m_itensDesconto->gotoBookmark(achado->second))
        m_itensDesconto->edit();
    else
        m_itensDesconto->append();
    m_itensDesconto->fieldByName(kCodItemPedido).setInteger(codItemPedido);
    m_itensDesconto->fieldByName(kCodProduto).setInteger(codProduto);
    m_itensDesconto->fieldByName(kPrazo).setInteger(prazo);
    m_itensDesconto->post();
    if (achado == m_linhaAlocada.end())
        m_linhaAlocada.emplace(codItemPedido, m_itensDesconto->bookmark());
}

// Writes the front entry's days into the items in two stages: the aplica methods fill the
// allocation set, then its rows are copied to the items by item code. Items that no rule reaches
// keep the 0 set at the start.
void ControladorPrazo::aplicaPrazo()
{
    if (m_itensDesconto) {
        if (m_itensDesconto->isActive()) {
            m_itensDesconto->emptyDataSet();
        } else {
            // A closed set gets these three columns only if it has none, so a caller's own layout
            // is kept.
            if (m_itensDesconto->fieldCount() == 0)
                m_itensDesconto->setFieldDefs({{kCodItemPedido, ds::FieldType::Integer},
                                               {kCodProduto, ds::FieldType::Integer},
                                               {kPrazo, ds::FieldType::Integer}});
            m_itensDesconto->open();
        }
    }
    // Bookmarks from an earlier run may point to rows just removed, so the map is rebuilt from
    // what the set holds now.
    m_linhaAlocada = primeiraLinhaPorItem(m_itensDesconto);
    if (!m_pedidoSet || !itensComLinhas())
        return;

    zeraPrazos();

    if (!m_listaPrazos.empty() && m_listaPrazos.front().codPrazo > 0) {
        TPrazo &e = m_listaPrazos.front();
        const int n = m_itens->recordCount();
        if (vantorim() && m_valorTotalItens < e.valorMinimo) {
            m_itens->clearFilter();
            zeraPrazos();
        }
        // 2 is by product, 3 by product with quantity bands, 4 by category and 5 by laboratory.
        // Granularities 1 and 6 give no days to single items; their term belongs to the order as a
        // whole.
        switch (e.granularidade) {
        case 2: aplicaProdutos(e, n, false); break;
        case 3: aplicaProdutos(e, n, true); break;
        case 4: aplicaCategorias(e); break;
        case 5: aplicaLaboratorios(e); break;
        default: break;
        }
    }

    if (m_itensDesconto && m_itensDesconto->isActive() && !m_itensDesconto->isEmpty()) {
        // Built before the copy loop because it walks the items itself. Allocation rows whose item
        // code isn't among the items are passed over.
        const auto linhaDoItem = primeiraLinhaPorItem(m_itens);
        for (m_itensDesconto->first(); !m_itensDesconto->eof(); m_itensDesconto->next()) {
            const auto achado = linhaDoItem.find(m_itensDesconto->fieldByName(kCodItemPedido).asInteger());
            if (achado != linhaDoItem.end() && m_itens->gotoBookmark(achado->second)) {
                m_itens->edit();
                m_itens->fieldByName(kPrazo).setInteger(m_itensDesconto->fieldByName(kPrazo).asInteger());
                m_itens->post();
            }
        }
    }
}

// Gives days to each item whose product the term lists. Without faixas the item must reach the
// row's minimum quantity; with faixas its quantity picks a band. The entry isn't const because the
// qualifying items are counted in it.
void ControladorPrazo::aplicaProdutos(TPrazo &e, int n, bool faixas)
{
    // The term's rows read once, in their order (days, then key); each
    // product's first row is the one a look-up by product finds.
    ItemPrazo itemPrazo;
    const int r = itemPrazo.buscarItemPrazo(e.codPrazo);
    ds::DataSet &lista = criaDmControladoraPrazos().cdsControladoraPrazos;
    std::unordered_map<int, int> linhaDoProduto;
    if (r > 0) {
        lista.close();
        lista.setData(itemPrazo.getItemsPrazo().value<ds::DataPacket>());
        const int p = lista.fieldIndex(kCodProduto);
        for (int i = 0; i < lista.recordCount(); ++i)
            linhaDoProduto.emplace(lista.rowAt(i).asInteger(p), i);
    }
    const auto linhaDe = [&](int produto) -> std::optional<ds::Row> {
        const auto achada = linhaDoProduto.find(produto);
        if (achada == linhaDoProduto.end())
            return std::nullopt;
        return lista.rowAt(achada->second);
    };

    bool aplica = true;
    // Outside VANTORIM and TELVANO the term is all or nothing: the count of items reaching their
    // mandatory minimum must be at least the number of rows in the term. With r = 3, a count of 2
    // blocks the term for the whole order and 3 lets it through.
    if (!vantorim() && !telvano()) {
        for (m_itens->first(); !m_itens->eof(); m_itens->next()) {
            const auto linha = linhaDe(m_itens->fieldByName(kCodProduto).asInteger());
            if (linha
                && m_itens->fieldByName(kQuantidade).asInteger()
                       >= linha->asInteger(QStringLiteral("QUANTIDADEMINIMAOBRIGATORIA")))
                ++e.quantidadeItens;
        }
        aplica = r >= 1 && e.quantidadeItens >= 1 && e.quantidadeItens >= r;
    }
    if (!aplica || r <= 0) {
        if (r > 0)
            lista.close();
        return;
    }

    // The bands of every item of the term, largest threshold first: the
    // first one an item's quantity reaches applies.
    std::unordered_map<int, std::vector<std::pair<int, int>>> faixasDoItem;
    if (faixas) {
        IntervaloItemPrazo intervalos;
        if (intervalos.buscarIntervalosDoPrazo(e.codPrazo) > 0) {
            ds::DataSet bandas;
            bandas.setData(intervalos.getIntervalos().value<ds::DataPacket>());
            const int item = bandas.fieldIndex(QStringLiteral("CODITEMPRAZO"));
            const int minima = bandas.fieldIndex(QStringLiteral("QUANTIDADEMINIMA"));
            const int prazo = bandas.fieldIndex(kPrazo);
            // The bands keep the order in which the query delivers them. Nothing here sorts them,
            // and the find_if below depends on that order.
            for (int i = 0; i < bandas.recordCount(); ++i) {
                const ds::Row b = bandas.rowAt(i);
                faixasDoItem[b.asInteger(item)].emplace_back(b.asInteger(minima), b.asInteger(prazo));
            }
        }
    }

    m_itens->first();
    for (int i = 0; i < n && !m_itens->eof(); ++i, m_itens->next()) {
        const int produto = m_itens->fieldByName(kCodProduto).asInteger();
        const auto linha = linhaDe(produto);
        if (!linha)
            continue;
        const int item = m_itens->fieldByName(kCodItemPedido).asInteger();
        const int quantidade = m_itens->fieldByName(kQuantidade).asInteger();
        const int prazoLinha = linha->asInteger(kPrazo);
        // An item under the minimum gets no allocation row, so its days stay 0.
        if (!faixas) {
            if (quantidade >= linha->asInteger(QStringLiteral("QUANTIDADEMINIMA")))
                gravaPrazoItem(item, produto, prazoLinha);
            continue;
        }
        // The product row's own days serve as the fallback when the row has no bands or the
        // quantity is below them all. With thresholds 100, 50 and 10, a quantity of 60 takes the
        // days of 50, and a quantity of 5 falls back.
        int prazo = prazoLinha;
        const auto doItem = faixasDoItem.find(linha->asInteger(QStringLiteral("CODITEMPRAZO")));
        if (doItem != faixasDoItem.end()) {
            const auto faixa = std::find_if(doItem->second.begin(), doItem->second.end(),
                                            [quantidade](const std::pair<int, int> &f) {
                                                return f.first <= quantidade;
                                            });
            if (faixa != doItem->second.end())
                prazo = faixa->second;
        }
        gravaPrazoItem(item, produto, prazo);
    }
    lista.close();
}

// Shared walk for category and laboratory terms: records each group's days on its items and adds
// the group's instalment lines. It stands outside the class, so the private gravaPrazoItem is
// handed in as grava, while calcularPrazoNormal is public and called through c.
template<typename Linhas, typename Nome>
static void aplicaGrupos(ControladorPrazo &c, ds::DataSet &itens, Linhas &linhas, bool porCategoria, Nome nome,
                         const std::function<void(int, int, int)> &grava)
{
    const int q = linhas.quantidade();
    if (q > 0) {
        // The items in order, grouped by their product's category or
        // laboratory; the products are read once, all together.
        struct Item
        {
            int codItem;
            int codProduto;
            Money preco;
        };
        std::vector<Item> lidos;
        std::vector<int> codigos;
        const int codItem = itens.fieldIndex(kCodItemPedido);
        const int codProduto = itens.fieldIndex(kCodProduto);
        const int preco = itens.fieldIndex(kPreco);
        for (itens.first(); !itens.eof(); itens.next()) {
            const ds::Row r = itens.current();
            lidos.push_back({r.asInteger(codItem), r.asInteger(codProduto), r.asMoney(preco)});
            codigos.push_back(r.asInteger(codProduto));
        }
        // unique removes only neighbouring duplicates, hence the sort. Each product is then asked
        // for once, however many items carry it.
        std::sort(codigos.begin(), codigos.end());
        codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
        std::unordered_map<int, std::pair<int, int>> grupos;
        Produto produto;
        produto.categoriaELaboratorio(codigos, grupos);
        // Holds pointers into lidos, so lidos must not grow or be reordered from here on. Items
        // whose product wasn't returned belong to no group and get no days.
        std::unordered_map<int, std::vector<const Item *>> itensDoGrupo;
        for (const Item &i : lidos) {
            const auto g = grupos.find(i.codProduto);
            if (g != grupos.end())
                itensDoGrupo[porCategoria ? g->second.first : g->second.second].push_back(&i);
        }
        for (int i = 0; i < q; ++i) {
            if (i > 0 && linhas.proximo() == -1)
                break;
            Money soma;
            const auto doGrupo = itensDoGrupo.find(linhas.getCodGrupo());
            if (doGrupo != itensDoGrupo.end()) {
                for (const Item *item : doGrupo->second) {
                    grava(item->codItem, item->codProduto, linhas.getPrazoInicial());
                    soma += item->preco;
                }
            }
            // A group with no items, or whose prices add up to nothing, gets no lines, though any
            // items it has were already given their days.
            if (soma > Money())
                c.calcularPrazoNormal(linhas.getPrazoInicial(), linhas.getTotalParcelas(), linhas.getIntervalo(), soma,
                                      nome(linhas));
        }
    }
    itens.first();
}

namespace {
// The category and laboratory rows seen alike by the group walk.
struct Categorias : CategoriaPrazo
{
    using CategoriaPrazo::CategoriaPrazo;
    int getCodGrupo() const { return getCodCategoria(); }
};
struct Laboratorios : LaboratorioPrazo
{
    using LaboratorioPrazo::LaboratorioPrazo;
    int getCodGrupo() const { return getCodLaboratorio(); }
};
} // namespace

// Clears the lines because the group walk appends to them; they are the final text for this
// granularity, since calcularPrazos builds none of its own for it.
void ControladorPrazo::aplicaCategorias(const TPrazo &e)
{
    m_linhasPrazo.clear();
    Categorias linhas(e.codPrazo);
    aplicaGrupos(*this, *m_itens, linhas, true,
                 [](Categorias &l) { return l.getCategoria(); },
                 [this](int item, int produto, int prazo) { gravaPrazoItem(item, produto, prazo); });
}

void ControladorPrazo::aplicaLaboratorios(const TPrazo &e)
{
    m_linhasPrazo.clear();
    Laboratorios linhas(e.codPrazo);
    aplicaGrupos(*this, *m_itens, linhas, false,
                 [](Laboratorios &l) { return l.getLaboratorio(); },
                 [this](int item, int produto, int prazo) { gravaPrazoItem(item, produto, prazo); });
}

void ControladorPrazo::calcularPrazoNormal(int prazoInicial, int totalParcelas, int intervalo, Money valor,
                                           const QString &prefixo)
{
    QString p = prefixo + u' ';
    p.replace(QStringLiteral("  "), QString());
    // Each instalment is one interval later than the last: 300 in 3 instalments from day 30 with
    // interval 15 gives 100 at 30, 45 and 60 days. With no instalments nothing is added.
    for (int i = 0; i < totalParcelas; ++i)
        m_linhasPrazo << p + u' ' + diaNormal(prazoInicial + i * intervalo) + dinheiro(divide(valor, totalParcelas));
}

// vistaComBranco only puts a blank before the cash text; the lines with days look the same either
// way.
QString ControladorPrazo::linha(int dia, Money valor, bool vistaComBranco) const
{
    QString texto;
    if (dia <= 0)
        texto = vistaComBranco ? QStringLiteral(" À vista ") : QStringLiteral("À vista ");
    else if (dia == 1)
        texto = QStringLiteral("1 dia ");
    else
        texto = QString::number(dia) + QStringLiteral(" dias ");
    return texto + dinheiro(valor);
}

// Rebuilds m_linhasPrazo from the front entry. With aplicar the item days are recomputed first,
// but only in mode 0; otherwise the calculations use the PRAZO values already in the items.
void ControladorPrazo::calcularPrazos(bool aplicar)
{
    m_linhasPrazo.clear();
    if (!m_itens || !m_itens->isActive())
        return;
    // VANTORIM and TELVANO keep the total given through setValorTotalItens, so their callers must
    // set it beforehand. Elsewhere the total is the sum of PRECO over the items.
    if (!vantorim() && !telvano())
        m_valorTotalItens = itensComLinhas() ? m_itens->sumMoney(kPreco) : Money();
    if (aplicar && eDescontoPrazoUnico() == 0)
        aplicaPrazo();
    if (itensComLinhas())
        m_itens->clearFilter();
    if (m_listaPrazos.empty())
        return;

    const TPrazo &e = m_listaPrazos.front();
    int k = 0;
    // Chooses the calculation. VANTORIM takes it from the low byte of tipoPrazo for granularities
    // 1 to 3, so 261 (0x105) gives 5; the other editions use a fixed one. Calculations 5 and 6 can
    // thus be reached only in VANTORIM.
    switch (e.granularidade) {
    case 1: k = vantorim() ? (e.tipoPrazo & 0xFF) : 1; break;
    case 2:
    case 3: k = vantorim() ? (e.tipoPrazo & 0xFF) : 2; break;
    case 6: k = 3; break;
    // Granularities 4 and 5 end here, which keeps the lines that aplicaCategorias or
    // aplicaLaboratorios built during aplicaPrazo.
    default: return;
    }
    // Granularity 6 is always cash: day 0 makes calcularPrazoDireto write a single cash line with
    // the total.
    const int p0 = e.granularidade == 6 ? 0 : e.prazoInicial;
    switch (k) {
    case 1: calcularPrazoVendaDividida(p0, e.totalParcelas, e.intervalo); break;
    case 2: calcularPrazoPonderado(e.totalParcelas, p0, e.intervalo); break;
    case 3: calcularPrazoDireto(p0, e.granularidade); break;
    case 5: calcularPrazoVendaFixa(); break;
    case 6: calcularPrazoMedioPonderado(e.totalParcelas, p0, e.intervalo); break;
    default: break;
    }
}

// Splits the total evenly: 300 in 3 instalments from day 30 with interval 30 gives 100 at 30, 60
// and 90 days. Without instalments the whole total falls on the first day, and a total of zero or
// less gives no lines.
void ControladorPrazo::calcularPrazoVendaDividida(int prazoInicial, int totalParcelas, int intervalo)
{
    m_linhasPrazo.clear();
    const Money t = m_valorTotalItens;
    if (t <= Money())
        return;
    if (totalParcelas <= 0) {
        m_linhasPrazo << linha(prazoInicial, t, false);
        return;
    }
    for (int i = 0; i < totalParcelas; ++i)
        m_linhasPrazo << linha(prazoInicial + i * intervalo, divide(t, totalParcelas), false);
}

void ControladorPrazo::calcularPrazoPonderado(int totalParcelas, int prazoInicial, int intervalo)
{
    m_linhasPrazo.clear();
    const Money t = m_valorTotalItens;
    qint64 s = 0;
    if (itensComLinhas()) {
        for (m_itens->first(); !m_itens->eof(); m_itens->next()) {
            // Widened before multiplying, so that quantity times days can't overflow an int.
            const qint64 qp = qint64(m_itens->fieldByName(kQuantidade).asInteger())
                              * m_itens->fieldByName(kPrazo).asInteger();
            s += arredonda(m_itens->fieldByName(kPreco).asMoney() * qp);
        }
        m_itens->first();
    }
    // Average days weighted by price: items of 100 at 30 days and 200 at 60, one unit each, give s
    // = 15000, and 15000 / 300 = 50. A total of zero or less can't be a divisor, so s is used as
    // it is.
    qint64 m = t > Money() ? arredonda(Money::fromInteger(s).dividedBy(t, Money::Rounding::HalfEven, 0)) : s;
    // The term's first day is a ceiling as well as the default: an average of 50 becomes 45 when
    // prazoInicial is 45, and an average of 0 takes prazoInicial.
    if (m > prazoInicial || m <= 0)
        m = prazoInicial;
    const int n = totalParcelas;
    const Money v = n > 0 ? divide(t, n) : t;
    const int dia = int(m);
    if (dia == 0 || n <= 1) {
        for (int i = 0; i <= n; ++i)
            m_linhasPrazo << linha(dia + i * intervalo, v, true);
    } else if (n == 2) {
        // Places the two days half an interval either side of the average. Interval 15 halves to
        // 7.5, which rounds to 8, so day 30 gives 22 and 38.
        const int meio = int(arredonda(intervalo, 2));
        m_linhasPrazo << linha(dia - meio, divide(v, 2), true) << linha(dia + meio, divide(v, 2), true);
    } else if (n == 3) {
        for (int d : {dia - intervalo, dia, dia + intervalo})
            m_linhasPrazo << linha(d, divide(v, 3), true);
    }
}

// One line with the whole total. For granularities 2 and 3 the day is the plain average of the
// items' PRAZO, cut to a whole number: 30 and 45 give 37. Otherwise it is prazoInicial.
void ControladorPrazo::calcularPrazoDireto(int prazoInicial, int granularidade)
{
    m_linhasPrazo.clear();
    int m = 0;
    if (itensComLinhas()) {
        const qint64 soma = ds::toInt64(m_itens->sum(kPrazo));
        if (soma > 0)
            m = int(soma / m_itens->recordCount());
    }
    const int dia = (granularidade == 2 || granularidade == 3) ? m : prazoInicial;
    if (m_valorTotalItens <= Money())
        return;
    m_linhasPrazo << linha(dia, m_valorTotalItens, true);
}

// One line per distinct PRAZO with the price sum of its items: 100 at 30 days, 50 at 60 and 20 at
// 30 give 120 at 30 days and 50 at 60.
void ControladorPrazo::calcularPrazoVendaFixa()
{
    m_linhasPrazo.clear();
    if (!itensComLinhas())
        return;
    std::set<QString> valores;   // as texts, so "10" comes before "5"
    for (m_itens->first(); !m_itens->eof(); m_itens->next())
        valores.insert(m_itens->fieldByName(kPrazo).asString());
    for (const QString &v : valores) {
        const qint64 dias = v.toLongLong();
        // sumMoney sees only the rows the filter lets through, so each pass totals one value of
        // PRAZO. The filter must be cleared after the loop, or the items would stay limited to the
        // last value.
        m_itens->setFilter([dias](const ds::Row &r) { return r.asInt64(kPrazo) == dias; });
        m_linhasPrazo << linha(int(dias), m_itens->sumMoney(kPreco), true);
    }
    m_itens->clearFilter();
    m_itens->first();
}

// Like calcularPrazoPonderado, but weighted by quantity instead of price and with no ceiling. 10
// units at 30 days and 30 at 60 give 2100 / 40 = 52.5, rounded to the even 52. An average of zero
// falls back to prazoInicial.
void ControladorPrazo::calcularPrazoMedioPonderado(int totalParcelas, int prazoInicial, int intervalo)
{
    m_linhasPrazo.clear();
    qint64 s = 0;
    qint64 unidades = 0;
    if (itensComLinhas()) {
        for (m_itens->first(); !m_itens->eof(); m_itens->next()) {
            const qint64 q = m_itens->fieldByName(kQuantidade).asInteger();
            s += q * m_itens->fieldByName(kPrazo).asInteger();
        }
        m_itens->clearFilter();
        unidades = ds::toInt64(m_itens->sum(kQuantidade));
        m_itens->first();
    }
    qint64 m = (s >= 1 && unidades != 0) ? arredonda(s, unidades) : 0;
    if (m <= 0)
        m = prazoInicial;
    const Money t = m_valorTotalItens;
    const Money v = totalParcelas >= 1 ? divide(t, totalParcelas) : t;
    for (int i = 0; i <= totalParcelas; ++i)
        m_linhasPrazo << linha(int(m) + i * intervalo, v, true);
}

void ControladorPrazo::calcularPrecoTotalSemDesconto()
{
    m_valorTotalItens = Money();
}

// Builds the short term text from the first term found for the purchase mode, using up to five day
// values. When no term is found or a look-up throws, the text stays empty.
void ControladorPrazo::calculaPrazoSAP(int codFormadeCompra)
{
    m_prazoSAP.clear();
    try {
        PesquisaPrazo pesquisa;
        if (pesquisa.dadosPesquisaPrazoPorFormadeCompra(codFormadeCompra) <= 0)
            return;
        Prazo prazo;
        if (prazo.dadosPrazo(pesquisa.getCodPrazo()) <= 0)
            return;
        const int dias[] = {prazo.getPrazoInicial(), prazo.getPrazo2(), prazo.getPrazo3(), prazo.getPrazo4(),
                            prazo.getPrazo5()};
        if (std::all_of(std::begin(dias), std::end(dias), [](int d) { return d == 0; })) {
            m_prazoSAP = QStringLiteral("À vista");
            return;
        }
        // Zero days are unused slots and are left out: 30, 60, 0, 0, 0 reads "30 / 60 dia(s)".
        QStringList partes;
        for (int d : dias)
            if (d > 0)
                partes << QString::number(d);
        m_prazoSAP = partes.join(QStringLiteral(" / ")) + QStringLiteral(" dia(s)");
    } catch (const std::exception &e) {
        m_prazoSAP.clear();
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível calcular os prazos!\nMotivo: ") + QString::fromUtf8(e.what()),
                        QStringLiteral("Calcula Prazo"));
    }
}

QString textoPrazoEstimado(const QStringList &linhas)
{
    // The cut comes first, but replacing one character by one keeps the length, so the limit still
    // holds. Commas inside amounts are turned into blanks too, not only those between lines.
    QString texto = linhas.join(QStringLiteral(", ")).left(63);
    texto.replace(u',', u' ');
    return texto;
}
