// The basket of the order form: a typed quantity puts the product into the
// items and the basket, the line prices, the discounts shown, quantity edits
// in the basket, the re-check of the items against changed conditions, the
// discount rules and estimated term, the totals and the quantity cache that
// carries typed quantities across searches.
#include "screens/order/presenter/TelaPedido.h"

#include "control/ordercontroller/controladorPedidos.h"
#include "control/ordersets/ConjuntosPedido.h"
#include "control/purchasemodecontroller/controladorFormasDeCompra.h"
#include "core/ErrorText.h"
#include "core/RegionalFormat.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/dataset/Provider.h"
#include "model/clientes/Clientes.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "screens/order/search/BuscaProdutos.h"

#include <QDateTime>
#include <QHash>

#include <exception>
#include <stdexcept>

namespace pedidotela {

namespace {

using core::Money;
using ds::FieldType;

const QString kCodProduto = QStringLiteral("CODPRODUTO");
const QString kQuantidade = QStringLiteral("QUANTIDADE");
const QString kDesconto = QStringLiteral("DESCONTO");
const QString kPreco = QStringLiteral("PRECO");
const QString kPrecoFinal = QStringLiteral("PRECOFINAL");
const QString kPrecoCalculado = QStringLiteral("PRECOCUSTOCALCULADO");
const QString kPrecoQuantidade = QStringLiteral("PRECOQUANTIDADE");
const QString kPeso = QStringLiteral("PESO");
const QString kPrazo = QStringLiteral("PRAZO");
const QString kAtualizacao = QStringLiteral("DATAATUALIZACAO");
const QString kQuantidadeItem = QStringLiteral("QUANTIDADE_ITEM");

const QString kAtualizandoCesta = QStringLiteral("Atualizando a cesta de produtos comprados...");
const QString kAguarde = QStringLiteral("Aguarde o processamento...");
const QString kInformeProduto = QStringLiteral("Informe a descrição ou o código do produto!");
const QString kRodapePadrao =
    QStringLiteral("Atenção: O valor real do pedido após o faturamento pode não ser o valor calculado pelo Quillotra!");
const QString kCorOutraCondicao = QStringLiteral("00FF0000");

// The basket's columns: the same as the basket of an order loaded for
// edition.
QList<ds::FieldDef> camposCesta()
{
    // PRECO and PESO hold one unit here, PRECOCUSTOCALCULADO one unit after discount, PRECOFINAL
    // the line after discount and PRECOQUANTIDADE the line before it. In cdsItemPedido the same
    // names PRECO and PESO hold line values, so copying between the two sets needs a conversion.
    return {ds::field("CODITEMPEDIDO", FieldType::Integer),      ds::field("PESO", FieldType::Money),
            ds::field("PRECO", FieldType::Money),                ds::field("DESCONTO", FieldType::Money),
            ds::field("CODPRODUTO", FieldType::Integer),         ds::field("QUANTIDADE", FieldType::Integer),
            ds::field("CODPEDIDO", FieldType::Integer),          ds::field("DATAATUALIZACAO", FieldType::DateTime),
            ds::field("CODPRODUTOFORNEC", FieldType::Text, 32),  ds::field("PRAZO", FieldType::Integer),
            ds::field("CODPRODUTOCLIENTE", FieldType::Text, 128), ds::field("PRODUTOCODPRODUTOFORNEC", FieldType::Text, 32),
            ds::field("PRODUTOCODPRODUTO", FieldType::Integer),  ds::field("CODCATEGORIA", FieldType::Integer),
            ds::field("PRODUTODESCRICAO", FieldType::Text, 128), ds::field("CODEAN13", FieldType::Text, 128),
            ds::field("DATADESATIVACAO", FieldType::Date),       ds::field("ESTADOATIVACAO", FieldType::Integer),
            ds::field("ESTADOPRECOPRODUTO", FieldType::Integer), ds::field("PRODUTOPESO", FieldType::Money),
            ds::field("PRODUTOCODLABORATORIO", FieldType::Integer), ds::field("CODSIMILAR", FieldType::Integer),
            ds::field("COREXIBICAO", FieldType::Text, 32),       ds::field("FLAGKIT", FieldType::Integer),
            ds::field("PRODUTODATAATUALIZACAO", FieldType::DateTime), ds::field("DATACADASTRO", FieldType::Date),
            ds::field("LABORATORIOCODLABORATORIO", FieldType::Integer), ds::field("LABORATORIODESCRICAO", FieldType::Text, 128),
            ds::field("PRECOFINAL", FieldType::Money),           ds::field("PRECOCUSTOCALCULADO", FieldType::Money),
            ds::field("GRUPOSUBSORTIMENTO", FieldType::Text, 32), ds::field("PRECOQUANTIDADE", FieldType::Money)};
}

bool aberto(const ds::DataSet &d) { return d.isActive() && !d.isEmpty(); }

// A field's value by name; null when the set has no such field.
ds::Value valor(const ds::Row &r, const ds::DataSet &d, const QString &nome)
{
    // fieldIndex gives a negative index for an unknown name; turning that into null lets the
    // caller copy a column that the source set may lack.
    const int i = d.fieldIndex(nome);
    return i < 0 ? ds::Value() : r.value(i);
}

// A missing column and a null both count as zero, so a caller cannot tell them from a stored zero.
Money dinheiro(const ds::Row &r, const ds::DataSet &d, const QString &nome)
{
    const int i = d.fieldIndex(nome);
    return i < 0 || r.isNull(i) ? Money() : r.asMoney(i);
}

qint64 inteiro(const ds::Row &r, const ds::DataSet &d, const QString &nome)
{
    const int i = d.fieldIndex(nome);
    return i < 0 || r.isNull(i) ? 0 : r.asInt64(i);
}

// Skips a column the set does not have, because the items and the basket may be opened with
// different column lists.
void setSeExiste(ds::DataSet &d, const QString &nome, const ds::Value &v)
{
    if (d.fieldIndex(nome) >= 0)
        d.fieldByName(nome).setValue(v);
}

// The bookmark of every row by product, over all rows (filter off).
QHash<int, ds::DataSet::Bookmark> porProduto(ds::DataSet &d)
{
    // Walks the set with its cursor and leaves it past the last row, so a caller must position it
    // again. It does not lift a filter itself; the caller does that first. If a product occurs
    // twice, the later row replaces the earlier one in the hash.
    QHash<int, ds::DataSet::Bookmark> r;
    const int p = d.fieldIndex(kCodProduto);
    if (!d.isActive() || p < 0)
        return r;
    for (d.first(); !d.eof(); d.next())
        r.insert(d.current().asInteger(p), d.bookmark());
    return r;
}

// The basket without its "QUANTIDADE > 0" filter while alive; the filter
// comes back at the end.
class CestaSemFiltro
{
public:
    explicit CestaSemFiltro(ds::DataSet &cesta) : m_cesta(cesta)
    {
        // Hidden rows have to take part when a product is looked up or the basket is walked. A row
        // of quantity 0 that stayed hidden would be missed, and the same product could be appended
        // a second time.
        if (m_cesta.isActive() && m_cesta.isFiltered())
            m_cesta.clearFilter();
    }
    ~CestaSemFiltro()
    {
        // The filter is built anew rather than remembered, so an open basket leaves the scope
        // filtered even if it entered it without a filter. Counts and totals meant for the screen
        // belong after this point.
        if (m_cesta.isActive())
            m_cesta.setFilter(conjuntos::comQuantidade(m_cesta));
    }
    // A copy would put the filter back when it died, while the first object still counts on seeing
    // the hidden rows.
    CestaSemFiltro(const CestaSemFiltro &) = delete;
    CestaSemFiltro &operator=(const CestaSemFiltro &) = delete;

private:
    ds::DataSet &m_cesta;
};

// Locates a product's row; false leaves the cursor anywhere.
bool localizar(ds::DataSet &d, int codProduto)
{
    return d.isActive() && d.locate(kCodProduto, ds::Value(qint64(codProduto)));
}

// Keeps the product's cache row and overwrites it with quantity 0 and discount 0, so the next
// salvaProdutosQtd has a change to write. It can throw when the cache has to be opened, which is
// why the caller wraps it.
void removerDoCache(TelaPedido &t, int codProduto)
{
    t.incluirProdutosQTD(codProduto, 0, QVariant::fromValue(Money()));
}

} // namespace

// ---- Line price and texts -------------------------------------------------------

Money TelaPedido::calculaPreco(qint64 quantidade, Money desconto, Money preco)
{
    // The discounted unit price is cut to two decimals before it is multiplied, so a line equals
    // its shown unit price times the quantity. 9.99 less 5% is 9.4905, cut to 9.49; 100 units then
    // cost 949.00, not 949.05. Passing a quantity of 1 gives the discounted unit price.
    return preco.discounted(desconto, Money::Rounding::Truncate, 2) * quantidade;
}

// Text that is not a whole number, such as an empty cell, "1,5" or a number too large for 64 bits,
// keeps the current quantity. Zero and negative numbers do parse and are returned; the callers
// take anything below 1 as removal of the item.
qint64 TelaPedido::quantidadeDoTexto(const QString &texto, qint64 atual)
{
    bool ok = false;
    const qint64 q = texto.trimmed().toLongLong(&ok);
    return ok ? q : atual;
}

// "ND" stands for a null discount, a zero discount and a discount this order may not show alike,
// so the text must not be read back as a value.
QString TelaPedido::textoDesconto(const ds::Value &desconto) const
{
    const Money d = ds::isNull(desconto) ? Money() : ds::toMoney(desconto);
    if (d.isZero() || !mostrarDesconto)
        return QStringLiteral("ND");
    return core::RegionalFormat::current().formatMoney(d) + u'%';
}

bool TelaPedido::verificarMostraDesconto()
{
    // Gives -1 for a set that is closed, empty or without the column; the test for codes above
    // zero below then rejects it together with unset codes.
    const auto chave = [](const ds::DataSet &lista, const QString &campo) {
        return aberto(lista) && lista.fieldIndex(campo) >= 0 ? lista.current().asInteger(campo) : -1;
    };
    const int codCliente = chave(cdsCliente, QStringLiteral("CODCLIENTE"));
    const int codForma = chave(cdsTV, QStringLiteral("CODFORMADECOMPRA"));
    if (codCliente <= 0 || codForma <= 0 || !formaDeCompra || !cliente)
        return false;
    // Flag 3 on the purchase form shows the discount for any customer. Flag 2 leaves it to the
    // customer, whose own flag must be 1. Other values hide it.
    const int flagForma = formaDeCompra->getFlagDesconto(codForma);
    return flagForma == 3 || (flagForma == 2 && cliente->getFlagDesconto(codCliente) == 1);
}

// Stores the answer in mostrarDesconto, which textoDesconto and insereUmProdutoComprado read
// without asking again. It therefore has to run after the customer or the purchase form changes
// and before further products are entered. Both grids are redrawn because their discount text
// depends on the flag.
void TelaPedido::atualizaVisibilidadeDesconto()
{
    mostrarDesconto = verificarMostraDesconto();
    visao.atualizarGrade(Controle::GradeProdutos);
    visao.atualizarGrade(Controle::GradeCesta);
}

// ---- Typing a quantity in the product grid ----------------------------------------

void TelaPedido::quantidadeDigitadaProdutos(const QString &texto)
{
    if (!aberto(cdsPrecoProduto) || cdsPrecoProduto.fieldIndex(kQuantidade) < 0)
        return;
    const ds::Row r = cdsPrecoProduto.current();
    const int iCache = cdsPrecoProduto.fieldIndex(kQuantidadeItem);
    // The grid shows the cached quantity when there is one.
    const qint64 atual = iCache >= 0 && !r.isNull(iCache) ? r.asInt64(iCache) : inteiro(r, cdsPrecoProduto, kQuantidade);
    // Unreadable text falls back to the quantity the user was seeing, which is the cached one if
    // present, not the one in QUANTIDADE.
    const qint64 q = quantidadeDoTexto(texto, atual);
    cdsPrecoProduto.edit();
    cdsPrecoProduto.fieldByName(kQuantidade).setInteger(q);
    // The cached column takes precedence in the grid, so leaving it at its old value would hide
    // the quantity just typed.
    if (iCache >= 0)
        cdsPrecoProduto.field(iCache).setInteger(q);
    // The row must be posted before insereUmProdutoComprado runs, since that method takes the
    // quantity from the current row of this set and not from a parameter.
    cdsPrecoProduto.post();
    const int codProduto = cdsPrecoProduto.current().asInteger(kCodProduto);
    const Money desconto = dinheiro(cdsPrecoProduto.current(), cdsPrecoProduto, kDesconto);

    insereUmProdutoComprado();
    // A failure to open or write the cache is shown as a message and does not undo the basket
    // change made just before.
    try {
        incluirProdutosQTD(codProduto, q, QVariant::fromValue(desconto));
    } catch (const std::exception &e) {
        visao.ExibeMensagem(QStringLiteral("ERRO"), core::errorText(e), visao.legenda());
    }
}

// Brings the items and the basket in line with the current row of the product grid. A quantity
// below 1 takes the product out of both; otherwise its row is created or updated in both from the
// same prices and the same timestamp, then the screen state and totals follow.
void TelaPedido::insereUmProdutoComprado()
{
    if (!aberto(cdsPrecoProduto) || !cdsItemPedido.isActive())
        return;
    // For a new order the basket does not exist yet and is set up in memory on first use. The
    // columns must be defined before it is opened, and the filter is built from the open set.
    if (!cdsItemPedidoProduto.isActive()) {
        cdsItemPedidoProduto.setFieldDefs(camposCesta());
        cdsItemPedidoProduto.open();
        cdsItemPedidoProduto.setSort({{kAtualizacao, true}, {QStringLiteral("CODITEMPEDIDO"), true}});
        cdsItemPedidoProduto.setFilter(conjuntos::comQuantidade(cdsItemPedidoProduto));
    }
    const ds::DataSet &p = cdsPrecoProduto;
    const ds::Row r = p.current();
    const int codProduto = r.asInteger(kCodProduto);
    const qint64 q = inteiro(r, p, kQuantidade);
    const QDateTime agora = QDateTime::currentDateTime();

    {
        // This scope ends before the totals are refreshed below, so that they are taken with the
        // filter back in place.
        CestaSemFiltro semFiltro(cdsItemPedidoProduto);
        const bool temItem = localizar(cdsItemPedido, codProduto);
        const bool temCesta = localizar(cdsItemPedidoProduto, codProduto);
        if (q < 1) {
            if (temItem)
                cdsItemPedido.remove();
            if (temCesta)
                cdsItemPedidoProduto.remove();
        } else {
            const Money unitario = dinheiro(r, p, QStringLiteral("PRECOCUSTO"));
            // A discount that may not be shown is not granted either: it is stored as zero and the
            // line is priced without it.
            const Money desconto = mostrarDesconto ? dinheiro(r, p, kDesconto) : Money();
            const Money linha = calculaPreco(q, desconto, unitario);
            const Money pesoUnitario = dinheiro(r, p, kPeso);
            // A product already in the order keeps its item code when its quantity changes, and
            // the basket row receives the same code, which ties the two rows together.
            int codItem = proximoCodItemPedido;
            if (temItem) {
                codItem = cdsItemPedido.current().asInteger(QStringLiteral("CODITEMPEDIDO"));
                cdsItemPedido.edit();
            } else {
                cdsItemPedido.append();
                ++proximoCodItemPedido;   // a code is taken only by a new item
            }
            const auto item = [this](const char *n) { return cdsItemPedido.fieldByName(QString::fromLatin1(n)); };
            // -1 marks items entered while there is no order row to belong to.
            const int codPedido = aberto(cdsPedido) ? cdsPedido.current().asInteger(QStringLiteral("CODPEDIDO")) : -1;
            item("CODITEMPEDIDO").setInteger(codItem);
            item("CODPEDIDO").setInteger(codPedido);
            item("CODPRODUTO").setInteger(codProduto);
            item("CODPRODUTOFORNEC").setValue(valor(r, p, QStringLiteral("CODPRODUTOFORNEC")));
            item("QUANTIDADE").setInteger(q);
            // Weight and price are stored here for the whole line. With a unit weight of 0.5 and 3
            // units PESO becomes 1.5, while the basket row below keeps 0.5.
            item("PESO").setMoney(pesoUnitario * q);
            item("DESCONTO").setMoney(desconto);
            item("PRECO").setMoney(linha);
            item("PRAZO").setInteger(inteiro(r, p, kPrazo));
            item("DATAATUALIZACAO").setDateTime(agora);
            // These columns are filled with neutral values where the item set has them, and
            // skipped where it does not.
            setSeExiste(cdsItemPedido, QStringLiteral("CODUNIDADEVENDA"), qint64(-1));
            setSeExiste(cdsItemPedido, QStringLiteral("FATORESTOQUE"), Money());
            setSeExiste(cdsItemPedido, QStringLiteral("FATORPRECO"), Money());
            setSeExiste(cdsItemPedido, QStringLiteral("FLAGINDICERELACAOVENDAESTOQUE"), qint64(0));
            cdsItemPedido.post();

            ds::DataSet &c = cdsItemPedidoProduto;
            if (temCesta)
                c.edit();
            else
                c.append();
            const auto cesta = [&c](const char *n, const ds::Value &v) { setSeExiste(c, QString::fromLatin1(n), v); };
            const ds::Value codEan = valor(r, p, QStringLiteral("CODEAN13"));
            const QString ean = ds::isNull(codEan) ? QString() : ds::toText(codEan);
            // The product row carries a value in this column when it comes from another condition;
            // the mere presence of a value counts, not what it is.
            const bool outraCondicao = !ds::isNull(valor(r, p, QStringLiteral("PRODUTOOUTRACONDICAO")));
            QString classe;
            if (cdsTipoFaturamento.isActive()) {
                const int iCod = cdsTipoFaturamento.fieldIndex(QStringLiteral("CODTIPOFATURAMENTO"));
                const int iDesc = cdsTipoFaturamento.fieldIndex(QStringLiteral("DESCRICAO"));
                // The class is found by its code, not by the set's current row. If a column is
                // missing the loop does not run, the name stays empty and the row gets no colour.
                for (int i = 0; iCod >= 0 && iDesc >= 0 && i < cdsTipoFaturamento.recordCount(); ++i) {
                    if (cdsTipoFaturamento.rowAt(i).asInteger(iCod) == classeSel)
                        classe = cdsTipoFaturamento.rowAt(i).asString(iDesc).trimmed().toUpper();
                }
            }
            const bool fixaOuNegociada = classe == u"FIXA" || classe == u"NEGOCIADA";
            cesta("CODITEMPEDIDO", qint64(codItem));
            cesta("CODPEDIDO", qint64(codPedido));
            cesta("CODPRODUTO", qint64(codProduto));
            cesta("QUANTIDADE", q);
            cesta("CODPRODUTOFORNEC", valor(r, p, QStringLiteral("CODPRODUTOFORNEC")));
            cesta("PRAZO", inteiro(r, p, kPrazo));
            cesta("DATAATUALIZACAO", agora);
            // Example of the price columns for 3 units at 10.00 with a 10% discount: PRECO 10.00,
            // PRECOCUSTOCALCULADO 9.00, PRECOFINAL 27.00 and PRECOQUANTIDADE 30.00. The item's
            // PRECO holds the same 27.00 as PRECOFINAL.
            cesta("PESO", pesoUnitario);
            cesta("PRECO", unitario);
            cesta("DESCONTO", desconto);
            cesta("PRECOCUSTOCALCULADO", calculaPreco(1, desconto, unitario));
            cesta("PRECOFINAL", linha);
            cesta("PRECOQUANTIDADE", unitario * q);
            cesta("PRODUTOCODPRODUTOFORNEC", valor(r, p, QStringLiteral("CODPRODUTOFORNEC")));
            cesta("PRODUTOCODPRODUTO", qint64(codProduto));
            cesta("CODCATEGORIA", valor(r, p, QStringLiteral("CODCATEGORIA")));
            cesta("PRODUTODESCRICAO", valor(r, p, QStringLiteral("DESCRICAO")));
            cesta("PRODUTOPESO", pesoUnitario);
            cesta("PRODUTOCODLABORATORIO", valor(r, p, QStringLiteral("CODLABORATORIO")));
            cesta("CODSIMILAR", valor(r, p, QStringLiteral("CODSIMILAR")));
            cesta("FLAGKIT", valor(r, p, QStringLiteral("FLAGKIT")));
            cesta("DATACADASTRO", valor(r, p, QStringLiteral("DATACADASTRO")));
            cesta("LABORATORIOCODLABORATORIO", valor(r, p, QStringLiteral("CODLABORATORIO")));
            cesta("LABORATORIODESCRICAO", valor(r, p, QStringLiteral("DESCRICAOLABORATORIO")));
            cesta("GRUPOSUBSORTIMENTO", valor(r, p, QStringLiteral("GRUPOSUBSORTIMENTO")));
            // A product without a bar code gets a row of zeros in place of an empty text.
            cesta("CODEAN13", ean.trimmed().isEmpty() ? QStringLiteral("000000000000") : ean);
            cesta("DATADESATIVACAO", agora.date());
            cesta("PRODUTODATAATUALIZACAO", agora);
            cesta("ESTADOATIVACAO", qint64(1));
            cesta("ESTADOPRECOPRODUTO", qint64(1));
            // The colour marks a product from another condition, and only when the billing class
            // is FIXA or NEGOCIADA; an empty text leaves the row unmarked.
            cesta("COREXIBICAO", fixaOuNegociada && outraCondicao ? kCorOutraCondicao : QString());
            c.post();
        }
    }

    const bool temItens = !cdsItemPedido.isEmpty();
    visao.setHabilitado(Controle::F9, temItens);
    // From the first item on the customer and the branch are locked, because the re-check prices
    // the items by them. The flag makes this happen once, and removing the last item here does not
    // unlock them.
    if (temItens && !combosCondicaoTravados) {
        combosCondicaoTravados = true;
        visao.setHabilitado(Controle::Cliente, false);
        visao.setHabilitado(Controle::Filial, false);
    }
    itensAlteradosPeloUsuario();
    setInformacoesPedido();
    visao.atualizarGrade(Controle::GradeCesta);
    visao.arranjarColunas();
    gravarAposAlteracaoCesta();
}

// ---- Quantity edits in the basket ---------------------------------------------------

void TelaPedido::quantidadeDigitadaCesta(const QString &texto)
{
    ds::DataSet &c = cdsItemPedidoProduto;
    if (!aberto(c))
        return;
    // Everything needed later is read from the row before it is posted. Once a quantity of 0 hides
    // the row, the basket's current row may be a different product.
    const ds::Row r = c.current();
    const int codProduto = r.asInteger(kCodProduto);
    const qint64 q = quantidadeDoTexto(texto, inteiro(r, c, kQuantidade));
    const Money desconto = dinheiro(r, c, kDesconto);
    const Money preco = dinheiro(r, c, kPreco);
    const Money pesoUnitario = dinheiro(r, c, kPeso);
    const Money linha = calculaPreco(q, desconto, preco);
    c.edit();
    c.fieldByName(kQuantidade).setInteger(q);
    c.fieldByName(kPrecoFinal).setMoney(linha);
    c.fieldByName(kPrecoCalculado).setMoney(calculaPreco(1, desconto, preco));
    c.post();   // a quantity of 0 hides the row

    try {
        incluirProdutosQTD(codProduto, q, QVariant::fromValue(desconto));
    } catch (const std::exception &e) {
        visao.ExibeMensagem(QStringLiteral("ERRO"), core::errorText(e), visao.legenda());
    }
    // With a quantity below 1 the item goes at once, but the basket row stays, hidden.
    // atualizaQuantidadeProdutos still needs it to carry the 0 to the product grid.
    if (localizar(cdsItemPedido, codProduto)) {
        if (q < 1) {
            cdsItemPedido.remove();
        } else {
            cdsItemPedido.edit();
            cdsItemPedido.fieldByName(kQuantidade).setInteger(q);
            cdsItemPedido.fieldByName(kDesconto).setMoney(desconto);
            // The item takes the line value and the basket keeps the unit price in its own PRECO,
            // so the two must not be copied into each other directly.
            cdsItemPedido.fieldByName(kPreco).setMoney(linha);
            // The weight follows the quantity (the basket's PESO is the unit weight).
            cdsItemPedido.fieldByName(kPeso).setMoney(pesoUnitario * q);
            cdsItemPedido.post();
        }
    }
    itensAlteradosPeloUsuario();
    gravarAposAlteracaoCesta();
    setInformacoesPedido();
    // The basket is filtered at this point, so a basket left with nothing but rows of quantity 0
    // disables the button.
    visao.setHabilitado(Controle::F9, !c.isEmpty());
    visao.atualizarGrade(Controle::GradeCesta);
}

// Leaving the basket is the moment when its edits spread: to the product grid and the items, to
// the order's estimated term, and from the quantity cache to the database.
void TelaPedido::sairGradeCesta()
{
    visao.setHabilitado(Controle::F12, false);
    // An edit still open in the grid must be posted first, otherwise the steps below would work on
    // a row that is not yet finished.
    if (cdsItemPedidoProduto.state() == ds::DataSet::State::Edit
        || cdsItemPedidoProduto.state() == ds::DataSet::State::Insert)
        cdsItemPedidoProduto.post();
    atualizaQuantidadeProdutos(true);
    // Kind 2 skips the discount rules and writes just the estimated term.
    aplicarDescontoPrazo(2);
    try {
        salvaProdutosQtd();
    } catch (const std::exception &e) {
        visao.ExibeMensagem(QStringLiteral("ERRO"), core::errorText(e), visao.legenda());
    }
}

// Takes the basket as the source and pushes its quantities to the product grid and, with comItens,
// to the items. Basket and grid rows are matched by product code; products missing from the basket
// are left as they are in the grid.
void TelaPedido::atualizaQuantidadeProdutos(bool comItens)
{
    ds::DataSet &c = cdsItemPedidoProduto;
    if (!c.isActive())
        return;
    CestaSemFiltro semFiltro(c);   // rows of quantity 0 count
    // Empty with the filter off means there is not even a row of quantity 0, so the order has no
    // products and any leftover items are removed. The product grid is not touched on this path.
    if (c.isEmpty()) {
        if (cdsItemPedido.isActive()) {
            cdsItemPedido.first();
            while (!cdsItemPedido.isEmpty())
                cdsItemPedido.remove();
        }
        return;
    }

    // The quantities are gathered by product first, so that each grid row needs one hash look-up
    // and not a search through the basket.
    QHash<int, qint64> quantidades;
    const int iProduto = c.fieldIndex(kCodProduto);
    const int iQuantidade = c.fieldIndex(kQuantidade);
    for (int i = 0; i < c.recordCount(); ++i)
        quantidades.insert(c.rowAt(i).asInteger(iProduto), c.rowAt(i).asInt64(iQuantidade));

    // The product grid shows the basket's quantities.
    ds::DataSet &p = cdsPrecoProduto;
    if (aberto(p) && p.fieldIndex(kQuantidade) >= 0) {
        const int pProduto = p.fieldIndex(kCodProduto);
        const int pQuantidade = p.fieldIndex(kQuantidade);
        const int pCache = p.fieldIndex(kQuantidadeItem);
        for (p.first(); !p.eof(); p.next()) {
            const ds::Row r = p.current();
            const auto it = quantidades.constFind(r.asInteger(pProduto));
            if (it == quantidades.constEnd())
                continue;
            // A null cached quantity counts as different. If basket and grid both say 5 but the
            // cached column is null, the row is still written, so that both columns agree
            // afterwards.
            const bool cacheDifere = pCache >= 0 && (r.isNull(pCache) || r.asInt64(pCache) != *it);
            // Rows that already agree are not edited, which avoids a needless change and post for
            // each product listed.
            if (!r.isNull(pQuantidade) && r.asInt64(pQuantidade) == *it && !cacheDifere)
                continue;
            p.edit();
            p.field(pQuantidade).setInteger(*it);
            if (pCache >= 0)
                p.field(pCache).setInteger(*it);
            p.post();
        }
        // The walk moved the cursor to the end; it is put on the first row, not on the row that
        // was current before.
        p.first();
    }

    if (!comItens || !cdsItemPedido.isActive())
        return;
    const QHash<int, ds::DataSet::Bookmark> itens = porProduto(cdsItemPedido);
    std::vector<ds::DataSet::Bookmark> removidos;
    const QDateTime agora = QDateTime::currentDateTime();
    for (c.first(); !c.eof(); c.next()) {
        const ds::Row r = c.current();
        const auto it = itens.constFind(r.asInteger(iProduto));
        // A basket row without an item is passed over: this method updates and removes items but
        // does not create them.
        if (it == itens.constEnd() || !cdsItemPedido.gotoBookmark(*it))
            continue;
        const qint64 q = r.asInt64(iQuantidade);
        // An unchanged quantity also leaves the item's price alone, so a discount changed on its
        // own is not picked up here.
        if (inteiro(cdsItemPedido.current(), cdsItemPedido, kQuantidade) == q)
            continue;
        if (q < 1) {
            cdsItemPedido.remove();
            // The basket row is only noted here, since removing it during the walk would move the
            // cursor that the loop advances. The noted rows are removed after the loop.
            removidos.push_back(c.bookmark());
            continue;
        }
        // Priced once, from the undiscounted unit price.
        cdsItemPedido.edit();
        cdsItemPedido.fieldByName(kPreco).setMoney(calculaPreco(q, dinheiro(r, c, kDesconto), dinheiro(r, c, kPreco)));
        cdsItemPedido.fieldByName(kQuantidade).setInteger(q);
        cdsItemPedido.fieldByName(kAtualizacao).setDateTime(agora);
        cdsItemPedido.post();
    }
    for (ds::DataSet::Bookmark b : removidos) {
        if (c.gotoBookmark(b))
            c.remove();
    }
}

// ---- Items <-> basket ------------------------------------------------------------

void TelaPedido::atualizaCestaProdutos()
{
    // Runs on items fresh from the re-check, whose PRECO is a unit price. On items holding line
    // values it would multiply twice: 3 units with a PRECO of 27.00 would come out as 81.00.
    ds::DataSet &c = cdsItemPedidoProduto;
    if (!c.isActive() || !cdsItemPedido.isActive())
        return;
    visao.exibeInformacao(kAtualizandoCesta, Icone::Verificando, kAguarde);
    {
        CestaSemFiltro semFiltro(c);
        const QHash<int, ds::DataSet::Bookmark> cesta = porProduto(c);
        std::vector<ds::DataSet::Bookmark> removidos;
        for (int i = 0; i < cdsItemPedido.recordCount(); ++i) {
            const ds::Row item = cdsItemPedido.rowAt(i);
            // Products are matched by code, and an item with no basket row is skipped, so this
            // method does not add rows to the basket.
            const auto it = cesta.constFind(item.asInteger(kCodProduto));
            if (it == cesta.constEnd())
                continue;
            const qint64 q = inteiro(item, cdsItemPedido, kQuantidade);
            if (q < 1) {
                removidos.push_back(*it);
                continue;
            }
            if (!c.gotoBookmark(*it))
                continue;
            // After the re-check the item's PRECO is the unit price.
            const Money unitario = dinheiro(item, cdsItemPedido, kPreco);
            const Money desconto = dinheiro(item, cdsItemPedido, kDesconto);
            c.edit();
            c.fieldByName(kDesconto).setMoney(desconto);
            c.fieldByName(kPrazo).setInteger(inteiro(item, cdsItemPedido, kPrazo));
            // The prices are worked out anew from the checked unit price and discount, because the
            // values the basket had belong to the earlier conditions.
            c.fieldByName(kPrecoFinal).setMoney(calculaPreco(q, desconto, unitario));
            c.fieldByName(kPrecoCalculado).setMoney(calculaPreco(1, desconto, unitario));
            // The line value without discount, as when the product entered.
            c.fieldByName(kPrecoQuantidade).setMoney(unitario * q);
            c.fieldByName(kPreco).setMoney(unitario);
            c.post();
        }
        for (ds::DataSet::Bookmark b : removidos) {
            if (c.gotoBookmark(b))
                c.remove();
        }
    }
    visao.exibeInformacao(kInformeProduto, Icone::Informacao, kRodapePadrao);
}

// The way back from basket to items. It copies the basket's PRECOFINAL into the item's PRECO and
// so turns unit prices into line values again; the basket must already be priced when it runs.
void TelaPedido::atualizaCestaItensProdutos()
{
    ds::DataSet &c = cdsItemPedidoProduto;
    if (!c.isActive() || !cdsItemPedido.isActive())
        return;
    visao.exibeInformacao(kAtualizandoCesta, Icone::Verificando, kAguarde);
    {
        CestaSemFiltro semFiltro(c);
        const QHash<int, ds::DataSet::Bookmark> itens = porProduto(cdsItemPedido);
        for (int i = 0; i < c.recordCount(); ++i) {
            const ds::Row r = c.rowAt(i);
            const auto it = itens.constFind(r.asInteger(kCodProduto));
            if (it == itens.constEnd() || !cdsItemPedido.gotoBookmark(*it))
                continue;
            const qint64 q = inteiro(r, c, kQuantidade);
            // A basket row of quantity 0 is the trace of a product the user took out, so its item
            // goes while the hidden row stays.
            if (q < 1) {
                cdsItemPedido.remove();
                continue;
            }
            cdsItemPedido.edit();
            cdsItemPedido.fieldByName(kQuantidade).setInteger(q);
            cdsItemPedido.fieldByName(kDesconto).setMoney(dinheiro(r, c, kDesconto));
            // PRECOFINAL already includes quantity and discount, so nothing is multiplied here; 3
            // units at 10.00 less 10% arrive as 27.00.
            cdsItemPedido.fieldByName(kPreco).setMoney(dinheiro(r, c, kPrecoFinal));
            cdsItemPedido.post();
        }
    }
    visao.exibeInformacao(kInformeProduto, Icone::Informacao, kRodapePadrao);
}

// ---- Re-check of the items --------------------------------------------------------

void TelaPedido::verificaItensNasCondicoes()
{
    verificaProdutosEmPromocao();
}

// Hands the order and its items to controladorPedido to be priced under the chosen conditions,
// takes the checked items back, drops the rejected products from items, cache and basket, and then
// rebuilds basket and items from the result. It needs both an order row and at least one item.
void TelaPedido::verificaProdutosEmPromocao()
{
    if (!aberto(cdsItemPedido) || !aberto(cdsPedido))
        return;
    // The basket is disabled while its items are being replaced and enabled again below. Errors
    // are caught in between, so a failed check does not leave it disabled.
    visao.setHabilitado(Controle::GradeCesta, false);
    visao.exibeInformacao(QStringLiteral("Verificando os itens comprados..."), Icone::Verificando, kAguarde);

    // The conditions the items are priced in.
    QString estadoCliente, ctgCliente, ufFilial;
    // Without a selected customer the state and price list category stay empty and are passed on
    // that way.
    if (clienteSel > 0 && cliente) {
        ds::DataSet sap;
        sap.setData(cliente->getClientesSAP(clienteSel).value<ds::DataPacket>());
        if (aberto(sap)) {
            estadoCliente = sap.current().asString(QStringLiteral("ESTADO"));
            ctgCliente = sap.current().asString(QStringLiteral("CATEGORIALISTAPRECO"));
        }
    }
    if (cdsFilial.isActive()) {
        const int iCod = cdsFilial.fieldIndex(QStringLiteral("CODFILIAL"));
        const int iUf = cdsFilial.fieldIndex(QStringLiteral("UF"));
        for (int i = 0; iCod >= 0 && iUf >= 0 && i < cdsFilial.recordCount(); ++i) {
            if (cdsFilial.rowAt(i).asInteger(iCod) == filialSel)
                ufFilial = cdsFilial.rowAt(i).asString(iUf);
        }
    }
    // If no condition is selected, the customer's default condition goes to the check, together
    // with a 1 that tells it so; a selected condition goes with a 0.
    const bool escolhida = condicaoSel > 0;

    QString erro;
    int resultado = 0;
    QStringList mensagens, codigos;
    try {
        controladorPedido verificador(&cdsPedido, &cdsItemPedido, nullptr, nullptr);
        verificador.limparRetorno();
        resultado = verificador.verificaProdutoemPromocaoSAP_OTIMIZADO(
            estadoCliente, ctgCliente, ufFilial, clienteSel, escolhida ? condicaoSel : condicaoPadraoCliente,
            escolhida ? 0 : 1, listaPropria ? 1 : 0);
        QVariant pacote;
        verificador.getItemPedidoData(pacote);
        // The items are replaced only when a data packet really came back; otherwise the present
        // rows stay.
        if (pacote.canConvert<ds::DataPacket>())
            cdsItemPedido.setData(pacote.value<ds::DataPacket>());
        mensagens = verificador.mensagensRetorno;
        codigos = verificador.produtosRetorno;
    } catch (const std::exception &e) {
        erro = core::errorText(e);
    }

    // On this result codigos and mensagens run in parallel: the message at a position gives the
    // reason for the product at that position. value(i) yields an empty text beyond the end of the
    // list, so a code without a reason is not removed.
    if (resultado == -7) {
        CestaSemFiltro semFiltro(cdsItemPedidoProduto);
        for (int i = 0; i < codigos.size(); ++i) {
            if (mensagens.value(i).isEmpty())
                continue;
            const int codProduto = codigos[i].toInt();
            if (localizar(cdsItemPedido, codProduto))
                cdsItemPedido.remove();
            // The cached quantity must go to 0 too, or a later search would show the rejected
            // product with its old quantity. A failure is reported and the loop carries on with
            // the next product.
            try {
                removerDoCache(*this, codProduto);
            } catch (const std::exception &e) {
                visao.ExibeMensagem(QStringLiteral("ERRO"), core::errorText(e), visao.legenda());
            }
            if (localizar(cdsItemPedidoProduto, codProduto))
                cdsItemPedidoProduto.remove();
        }
        try {
            // The zeros are written once after the loop rather than once per product.
            salvaProdutosQtd();
        } catch (const std::exception &e) {
            visao.ExibeMensagem(QStringLiteral("ERRO"), core::errorText(e), visao.legenda());
        }
        if (!mensagens.isEmpty())
            mensagens.removeLast();   // the count line
        visao.exibeListaMensagens(QStringLiteral("Um ou mais itens foram removidos do pedido, motivo:\r\n\r\n")
                                  + mensagens.join(QStringLiteral("\r\n")));
    }

    visao.setHabilitado(Controle::GradeCesta, true);
    visao.exibeInformacao(kInformeProduto, Icone::Informacao, kRodapePadrao);
    // The error is kept until here so that the message appears with the basket enabled and the
    // footer text restored.
    if (!erro.isEmpty())
        visao.ExibeMensagem(QStringLiteral("ERRO"), erro, visao.legenda());

    if (aberto(cdsItemPedido)) {
        // The order of these two calls matters. The first reads the item's PRECO as a unit price,
        // say 10.00, and computes 27.00 for 3 units less 10%; the second stores that 27.00 back in
        // the item. Swapped, the checked prices would be overwritten by the old ones.
        atualizaCestaProdutos();
        // The items carry line values again, as the basket shows them.
        atualizaCestaItensProdutos();
        aplicarDescontoPrazo(2);
    }
    setInformacoesPedido();
    visao.atualizarGrade(Controle::GradeCesta);
    visao.setHabilitado(Controle::F9, aberto(cdsItemPedido));
    gravarAposAlteracaoCesta();
}

// ---- Discount rules, term and totals ----------------------------------------------

void TelaPedido::aplicarDescontoPrazo(int tipo)
{
    // Kind 3 is the one that runs the discount rules, and just when a class and a condition are
    // selected. The other kinds go straight to the estimated term, which is written whenever there
    // is an order row.
    if (tipo == 3 && controladorPrazo && aberto(cdsItemPedido) && classeSel > 0 && condicaoSel > 0) {
        visao.exibeInformacao(QStringLiteral("Verificando os descontos..."), Icone::Verificando, kAguarde);
        // The permission is worked out anew here and not taken from mostrarDesconto, which may
        // date from an earlier selection.
        if (verificarMostraDesconto() && controladorDesconto && aberto(cdsPedido)) {
            controladorDesconto->aplicaDescontoSAP(
                cdsPedido.current().asString(QStringLiteral("CODFORMADECOMPRAFORNEC")));
            // Rows no rule reached lost their discount: every line is priced
            // again from its unit price and its discount now.
            ds::DataSet &c = cdsItemPedidoProduto;
            for (c.first(); !c.eof(); c.next()) {
                const ds::Row r = c.current();
                const Money desconto = dinheiro(r, c, kDesconto);
                const Money preco = dinheiro(r, c, kPreco);
                const Money linha = calculaPreco(inteiro(r, c, kQuantidade), desconto, preco);
                // A line whose total already matches its discount is left unposted. With 2 units
                // at 10.00 a lost 10% discount changes the total from 18.00 to 20.00, so that row
                // is written again.
                if (dinheiro(r, c, kPrecoFinal) == linha)
                    continue;
                c.edit();
                c.fieldByName(kPrecoFinal).setMoney(linha);
                c.fieldByName(kPrecoCalculado).setMoney(calculaPreco(1, desconto, preco));
                c.post();
            }
            c.first();
        }
    }
    if (aberto(cdsPedido)) {
        // The term is taken from the text on screen and cut to 60 characters, so the screen must
        // show the right term before this runs.
        const QString prazo = visao.texto(Controle::Prazo).left(60);
        cdsPedido.edit();
        cdsPedido.fieldByName(QStringLiteral("PRAZOESTIMADO")).setString(prazo);
        cdsPedido.post();
    }
    visao.exibeInformacao(kInformeProduto, Icone::Informacao, kRodapePadrao);
}

Money TelaPedido::valorSemDesconto() const
{
    return cdsItemPedidoProduto.isActive() ? conjuntos::valorSemDesconto(cdsItemPedidoProduto) : Money();
}

Money TelaPedido::valorTotalCesta() const
{
    // Adds up the discounted line totals of the basket, so PRECOFINAL must be current in each row;
    // a closed basket counts as zero.
    return cdsItemPedidoProduto.isActive() ? cdsItemPedidoProduto.sumMoney(kPrecoFinal) : Money();
}

qint64 TelaPedido::unidadesCesta() const
{
    return cdsItemPedidoProduto.isActive() ? conjuntos::totalUnidades(cdsItemPedidoProduto) : 0;
}

void TelaPedido::setInformacoesPedido()
{
    // An empty basket clears the three fields instead of showing zeros.
    if (!aberto(cdsItemPedidoProduto)) {
        visao.setTexto(Controle::NumItens, QString());
        visao.setTexto(Controle::Unidades, QString());
        visao.setTexto(Controle::ValorPedido, QString());
        return;
    }
    // This counts the lines, one per product, while the units below add up quantities. It relies
    // on the filter being on, or products taken out would still be counted.
    visao.setTexto(Controle::NumItens, QString::number(cdsItemPedidoProduto.recordCount()));
    visao.setTexto(Controle::Unidades, QString::number(unidadesCesta()));
    visao.setTexto(Controle::ValorPedido, core::RegionalFormat::current().formatCurrency(valorTotalCesta()));
}

// ---- Quantity cache ------------------------------------------------------------------

void TelaPedido::incluirProdutosQTD(int codProduto, qint64 quantidade, const QVariant &desconto)
{
    ds::DataSet &cache = cdsPACOTES_ITEMPEDIDO;
    // The cache opens on first use, with the quantities already stored in PACOTES_ITEMPEDIDO. The
    // provider outlives a close and is reused when the cache opens again.
    if (!cache.isActive()) {
        if (!dspPACOTES_ITEMPEDIDO) {
            dspPACOTES_ITEMPEDIDO = std::make_unique<ds::Provider>(DmQuillotra::instance().database());
            dspPACOTES_ITEMPEDIDO->setSql(QStringLiteral("SELECT CODPRODUTO, QUANTIDADE, DESCONTO FROM PACOTES_ITEMPEDIDO"));
            dspPACOTES_ITEMPEDIDO->setTableName(QStringLiteral("PACOTES_ITEMPEDIDO"));
            dspPACOTES_ITEMPEDIDO->setKeyFields({kCodProduto});
        }
        cache.setProvider(dspPACOTES_ITEMPEDIDO.get());
        cache.open();
        cache.setSort({{kCodProduto}});   // the look-up finds a product by binary search
        if (buscador) {
            // The search asks this callback for the typed quantity of a product. No value means
            // nothing was cached, which differs from a cached 0. The set is tested on each call
            // because removerProdutosQTD may have closed it. The callback holds this object's
            // pointer, so it must not be called after the object is gone.
            buscador->setQuantidadeItem([this](int cod) -> std::optional<qint64> {
                ds::DataSet &c = cdsPACOTES_ITEMPEDIDO;
                if (!c.isActive() || !c.locate(kCodProduto, ds::Value(qint64(cod))))
                    return std::nullopt;
                const ds::Row r = c.current();
                return r.isNull(kQuantidade) ? std::nullopt : std::optional<qint64>(r.asInt64(kQuantidade));
            });
        }
    }
    // Editing the row that exists keeps one row per product, which the key field CODPRODUTO
    // requires.
    if (cache.locate(kCodProduto, ds::Value(qint64(codProduto)))) {
        cache.edit();
    } else {
        cache.append();
        cache.fieldByName(kCodProduto).setInteger(codProduto);
    }
    cache.fieldByName(kQuantidade).setInteger(quantidade);
    // An empty variant stores a null discount, whereas a Money of zero is stored as zero.
    if (desconto.canConvert<Money>() && desconto.isValid())
        cache.fieldByName(kDesconto).setMoney(desconto.value<Money>());
    else
        cache.fieldByName(kDesconto).clear();
    // The change stays in the data set until salvaProdutosQtd applies it to the database.
    cache.post();
}

void TelaPedido::colocarNoCache(int codProduto, qint64 quantidade, const QVariant &desconto)
{
    incluirProdutosQTD(codProduto, quantidade, desconto);
}

// Sends the pending cache changes to the database and does nothing when there are none. If one or
// more rows fail it throws, and the callers in the basket turn that into a message.
void TelaPedido::salvaProdutosQtd()
{
    ds::DataSet &cache = cdsPACOTES_ITEMPEDIDO;
    if (!cache.isActive() || cache.changeCount() == 0)
        return;
    if (cache.applyUpdates(0) > 0)
        throw std::runtime_error("Não foi possível gravar as quantidades dos produtos comprados.");
}

void TelaPedido::salvarCacheQuantidades()
{
    // Unlike the basket's own handlers, this entry lets the exception through, so its caller has
    // to deal with a failed save.
    salvaProdutosQtd();
}

void TelaPedido::removerProdutosQTD()
{
    // The cache is closed before the search component clears the stored quantities, so that it
    // does not keep rows that no longer exist. The next incluirProdutosQTD opens it again from the
    // table.
    cdsPACOTES_ITEMPEDIDO.close();
    if (buscador)
        buscador->apagaProdutosQTDPACOTES();
}

} // namespace pedidotela
