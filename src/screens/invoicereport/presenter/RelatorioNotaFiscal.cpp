/*
 * Loads the invoices that match a filter and lays them out as a printable document.
 * exibeRelatorioNotaFiscal() drives it: the argument text is split into fields,
 * carregarRelatorioNotaFiscal() checks them and fills a RelatorioNotaFiscal, and
 * montarRelatorioNotaFiscal() turns that into bands for the paginator. Invoices and items are held
 * in two separate lists joined by codRetorno, so the layout step needs no database access. Only a
 * load that ends in Pronto reaches the viewer callback; the other results show a message.
 */
#include "screens/invoicereport/presenter/RelatorioNotaFiscal.h"

#include "core/RegionalFormat.h"
#include "foundation/dataset/DataSet.h"
#include "foundation/utils/Messages.h"
#include "model/billingtypes/TipoFaturamentos.h"
#include "model/clientes/Clientes.h"
#include "model/filiais/Filiais.h"
#include "model/pedidos/Pedidos.h"
#include "model/responseitems/ItemRetornos.h"
#include "model/retornos/Retornos.h"
#include "screens/reportfilter/Argumento.h"
#include "screens/reportfilter/Bandas.h"
#include "screens/reportfilter/FiltroRelatorio.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace screens {

namespace {

using filtro::LarguraPaisagem;
using filtro::dinheiro;

// Each entry gives the left edge, width, title and alignment, with a gap of 1 between columns. The
// last one ends at 256 + 21 = 277, the same right edge as the header labels (215 + 62) and the
// footer amounts (221 + 56). linha() fills the columns by position, so a change of order here must
// be repeated there.
constexpr report::Coluna Colunas[] = {
    {0, 22, "Código", Qt::AlignLeft},         {23, 70, "Descrição", Qt::AlignLeft},
    {94, 40, "Fabricante", Qt::AlignLeft},    {135, 18, "PMC R$", Qt::AlignRight},
    {154, 11, "Prazo", Qt::AlignRight},       {166, 11, "Qtde.", Qt::AlignRight},
    {178, 12, "Desc.", Qt::AlignRight},       {191, 20, "Vr. Unit. R$", Qt::AlignRight},
    {212, 20, "Vr. Liq. R$", Qt::AlignRight}, {233, 22, "Vr. Total R$", Qt::AlignRight},
    {256, 21, "ICMS", Qt::AlignRight},
};

// A code-to-text table of a data set.
QHash<int, QString> tabela(const ds::DataSet &dados, const QString &chave, const QString &texto)
{
    QHash<int, QString> r;
    for (int i = 0; i < dados.recordCount(); ++i) {
        const ds::Row l = dados.rowAt(i);
        // insert() replaces an existing entry, so for a repeated code the last row wins.
        r.insert(l.asInteger(chave), l.asString(texto));
    }
    return r;
}

QHash<int, QString> tabela(const QVariant &pacote, const QString &chave, const QString &texto)
{
    // The data set can be local because the table holds copies of the values.
    ds::DataSet dados;
    filtro::lerPacote(dados, pacote);
    return tabela(dados, chave, texto);
}

// Builds the block printed above the items of one invoice. The customer comes from the report and
// not from the invoice, so all headers show the same one. The column titles start at 25, the rule
// lies at 30 and the height of 31 leaves 1 below it.
report::Band cabecalho(const RelatorioNotaFiscal &r, const NotaFiscal &n)
{
    const ClienteNotaFiscal &c = r.cliente;
    report::Band b;
    b.texts.push_back({QRectF(0, 0, LarguraPaisagem, 8), TituloNotaFiscal, Qt::AlignHCenter | Qt::AlignVCenter, 14, true});
    report::rotulo(b, 0, 9, 81, QStringLiteral("Nota Fiscal:"), n.numeroNota);
    report::rotulo(b, 90, 9, 59, QStringLiteral("Nº Pedido:"), n.numPedido);
    report::rotulo(b, 160, 9, 56, QStringLiteral("Emissão:"), n.emissao);
    report::rotulo(b, 0, 14, 155, QStringLiteral("Cliente:"), c.nome);
    report::rotulo(b, 160, 14, 56, QStringLiteral("CGC:"), c.cnpj);
    report::rotulo(b, 215, 14, 62, QStringLiteral("Alvará:"), c.alvara);
    report::rotulo(b, 0, 19, 159, QStringLiteral("Endereco.:"), c.endereco);
    report::rotulo(b, 160, 19, 53, QStringLiteral("Bairro:"), c.bairro);
    report::rotulo(b, 215, 19, 62, QStringLiteral("Cidade:"), c.cidade);
    report::titulosDasColunas(b, Colunas, 25);
    b.rules.push_back(QLineF(0, 30, LarguraPaisagem, 30));
    b.heightMm = 31;
    return b;
}

report::Band linha(const ItemNotaFiscal &i)
{
    // One text for each entry of Colunas, in the same order.
    const QStringList textos = {i.codigo,
                              i.descricao,
                              i.fabricante,
                              dinheiro(i.pmc),
                              QString::number(i.prazo),
                              QString::number(i.quantidade),
                              dinheiro(i.desconto),
                              dinheiro(i.preco),
                              dinheiro(i.liquido),
                              dinheiro(i.total),
                              dinheiro(i.icms)};
    report::Band b;
    b.heightMm = 5;
    return report::textosNasColunas(b, Colunas, textos);
}

// Takes the PMC total as a parameter because it is summed while the document is built and is no
// field of the invoice.
report::Band rodapeNota(const NotaFiscal &n, core::Money pmc)
{
    report::Band b;
    b.heightMm = 38;
    b.rules.push_back(QLineF(0, 1, LarguraPaisagem, 1));
    // The two arrays are printed side by side, so entry k on the left shares a line with entry k
    // on the right.
    const std::pair<QString, QString> esquerda[] = {
        {QStringLiteral("Total de Unidades:"), QString::number(n.unidades)},
        {QStringLiteral("Total de Itens:"), QString::number(n.itens)},
        {QStringLiteral("Nota Fiscal:"), n.numeroNota},
        {QStringLiteral("Emissão:"), n.emissao},
        {QStringLiteral("Condição de Pagamento:"), n.condicao},
        {QStringLiteral("Filial:"), n.filial},
        {QStringLiteral("Outras despesas:"), QStringLiteral("R$ ") + dinheiro(n.outrasDespesas)},
    };
    const std::pair<QString, core::Money> direita[] = {
        {QStringLiteral("Valor total da nota fiscal:"), n.valorTotalNota},
        {QStringLiteral("Valor total dos produtos: "), n.valorTotalProdutos},
        {QStringLiteral("Valor total dos produtos PMC:"), pmc},
        {QStringLiteral("Valor total dos descontos:"), n.descontos},
        {QStringLiteral("Valor do ICMS:"), n.icms},
        {QStringLiteral("Valor do ICMS substituição:"), n.icmsSubstituicao},
        {QStringLiteral("Base de cálculo ICMS:"), n.baseIcms},
    };
    // The loop runs over the left array and uses the same index on the right one, so both must
    // keep the same length. Lines are 5 apart starting at 2: the seventh begins at 2 + 5 * 6 = 32
    // and ends at 37, just inside the band height of 38. A further line needs a taller band.
    for (size_t k = 0; k < std::size(esquerda); ++k) {
        const double y = 2 + 5 * double(k);
        report::rotulo(b, 0, y, 141, esquerda[k].first, esquerda[k].second);
        b.texts.push_back({QRectF(170, y, 50, 5), direita[k].first, Qt::AlignRight | Qt::AlignVCenter, 8, true});
        b.texts.push_back({QRectF(221, y, 56, 5), QStringLiteral("R$ ") + dinheiro(direita[k].second),
                           Qt::AlignRight | Qt::AlignVCenter, 8});
    }
    return b;
}

} // namespace

ArgumentoNotaFiscal ArgumentoNotaFiscal::fromText(const QString &texto)
{
    // Four entries are read by index below, so campos() has to return at least that many here.
    const QStringList c = filtro::campos(texto, 3);
    return {c[0], c[1], c[2], c[3]};
}

// Works in stages: check the argument, run the two queries, then copy their rows and the looked-up
// names into r. The checks come first so that a malformed argument never reaches the database.
CargaNotaFiscal carregarRelatorioNotaFiscal(const ArgumentoNotaFiscal &a, RelatorioNotaFiscal &r)
{
    // Clears results of an earlier load, so that r is empty when one of the early returns is
    // taken.
    r = {};
    // The filter is tested before the other fields, so "7|x|y|" counts as nothing found although
    // its key is no number either.
    if (a.filtro != u"0" && a.filtro != u"1" && a.filtro != u"2")
        return CargaNotaFiscal::NadaEncontrado;
    const std::optional<int> chave = filtro::inteiro(a.chave);
    const std::optional<int> ordem = filtro::inteiro(a.ordenacao);
    // The sort must be 0 (description) or 1 (manufacturer), for all three filters.
    if (!chave || !ordem || *ordem < 0 || *ordem > 1)
        return CargaNotaFiscal::ArgumentoInvalido;
    // The date matters only when filtering by customer; for the other two filters it may be empty
    // or malformed. The parsed value is used just for this check, and the queries get the text
    // itself.
    if (a.filtro == u"2" && !filtro::data(a.data))
        return CargaNotaFiscal::ArgumentoInvalido;

    Retorno retorno;
    ItemRetorno itemRetorno;
    int notas = -1, itens = -1;
    // The key changes its meaning with the filter: an order code for "0", an invoice for "1", a
    // customer for "2". Both queries must use the same selection, because the items are later
    // matched to the invoices found here.
    if (a.filtro == u"0") {
        notas = retorno.prepararRelatorioNotaFiscal(*chave, 0);
        itens = itemRetorno.BuscaItemRetornoNotaFiscalCodPedido(*chave);
    } else if (a.filtro == u"1") {
        notas = retorno.prepararRelatorioNotaFiscal(*chave, 1);
        itens = itemRetorno.BuscaItemRetornoNotaFiscalNumeroNota(*chave);
    } else {
        notas = retorno.prepararRelatorioNotaFiscal(*chave, a.data);
        itens = itemRetorno.BuscaItemRetornoNotaFiscalCliente(*chave, a.data, *ordem);
    }
    // Only negative results stop the load. Zero passes, so a selection without rows still ends in
    // Pronto, with empty lists.
    if (notas < 0 || itens < 0)
        return CargaNotaFiscal::NadaEncontrado;

    // One variable carries both packets in turn, so the first has to be unpacked before the second
    // call overwrites it.
    QVariant pacote;
    retorno.getDataRetorno(pacote);
    ds::DataSet cabecalhos, linhas;
    filtro::lerPacote(cabecalhos, pacote);
    itemRetorno.getDataItemRetornoNotaFiscal(pacote);
    filtro::lerPacote(linhas, pacote);

    // The customer is taken from the first invoice alone. If there is no invoice or the customer
    // is not found, r.cliente keeps its empty fields and the report is still built.
    if (cabecalhos.recordCount() > 0) {
        Cliente cliente;
        if (cliente.recuperarCliente(cabecalhos.rowAt(0).asInteger(QStringLiteral("CODCLIENTE"))) > 0) {
            ds::DataSet c;
            filtro::lerPacote(c, cliente.getData());
            const ds::Row l = c.rowAt(0);
            // The separators are added even when a part is empty: street "Rua A", number "10" and
            // no complement give "Rua A, 10-".
            r.cliente = {l.asString(QStringLiteral("NOME")),
                         l.asString(QStringLiteral("ENDERECO")) + QStringLiteral(", ") + l.asString(QStringLiteral("NUMERO"))
                             + QStringLiteral("-") + l.asString(QStringLiteral("COMPLEMENTO")),
                         l.asString(QStringLiteral("CNPJ")),
                         l.asString(QStringLiteral("NUMEROALVARA")),
                         l.asString(QStringLiteral("BAIRRO")),
                         l.asString(QStringLiteral("CIDADE")) + QStringLiteral("-") + l.asString(QStringLiteral("ESTADO"))};
        }
    }
    // Code-to-name tables read once before the loop, which saves a query for each invoice. A table
    // stays empty when its query finds nothing.
    QHash<int, QString> pedidos, faturamentos, filiais;
    {
        ::Pedido pedido;
        if (pedido.BuscaPedidosComRetorno() > 0)
            pedidos = tabela(*pedido.getCurrentCds(), QStringLiteral("CODPEDIDO"), QStringLiteral("NUMPEDIDO"));
        TipoFaturamento tipo;
        if (tipo.exibirTipoFaturamento() > 0)
            faturamentos =
                tabela(tipo.getData(), QStringLiteral("CODTIPOFATURAMENTO"), QStringLiteral("DESCRICAO"));
        Filial filial;
        if (filial.exibirFiliais() > 0)
            filiais = tabela(filial.getData(), QStringLiteral("CODFILIAL"), QStringLiteral("NOME"));
    }

    const core::RegionalFormat &formato = core::RegionalFormat::current();
    for (int i = 0; i < cabecalhos.recordCount(); ++i) {
        const ds::Row l = cabecalhos.rowAt(i);
        NotaFiscal n;
        n.codRetorno = l.asInteger(QStringLiteral("CODRETORNO"));
        n.numeroNota = l.asString(QStringLiteral("NUMERONOTA"));
        // value() returns an empty text for an unknown code, so a missing order, billing type or
        // branch prints as blank instead of failing.
        n.numPedido = pedidos.value(l.asInteger(QStringLiteral("CODPEDIDO")));
        n.emissao = formato.formatDate(l.asDate(QStringLiteral("DATA")));
        n.condicao = faturamentos.value(l.asInteger(QStringLiteral("CODTIPOFATURAMENTO")));
        n.filial = filiais.value(l.asInteger(QStringLiteral("CODFILIAL")));
        n.unidades = l.asInt64(QStringLiteral("IMP_UNIDADESACEITAS"));
        n.itens = l.asInt64(QStringLiteral("IMP_ITENSACEITOS"));
        n.outrasDespesas = l.asMoney(QStringLiteral("IMP_OUTRASDESPESAS"));
        n.valorTotalNota = l.asMoney(QStringLiteral("IMP_VALORTOTALNOTA"));
        n.valorTotalProdutos = l.asMoney(QStringLiteral("VALORTOTALPRODUTOS"));
        n.descontos = l.asMoney(QStringLiteral("IMP_DESCONTOPRODUTO"));
        n.icms = l.asMoney(QStringLiteral("IMP_TOTALICMS"));
        n.icmsSubstituicao = l.asMoney(QStringLiteral("IMP_BASEICMSSUBTRIBUTARIA"));
        n.baseIcms = l.asMoney(QStringLiteral("IMP_BASECALCULOICMS"));
        r.notas.push_back(std::move(n));
    }
    for (int i = 0; i < linhas.recordCount(); ++i) {
        const ds::Row l = linhas.rowAt(i);
        ItemNotaFiscal it;
        it.codRetorno = l.asInteger(QStringLiteral("CODRETORNO"));
        it.codigo = l.asString(QStringLiteral("CODPRODUTOFORNEC"));
        it.descricao = l.asString(QStringLiteral("DESCRICAOPRODUTO"));
        it.fabricante = l.asString(QStringLiteral("DESCRICAOLABORATORIO"));
        it.pmc = l.asMoney(QStringLiteral("VALORPMC"));
        it.prazo = l.asInt64(QStringLiteral("IMP_PRAZOPRODUTO"));
        it.quantidade = l.asInt64(QStringLiteral("QUANTIDADE"));
        it.desconto = l.asMoney(QStringLiteral("DESCONTO"));
        it.preco = l.asMoney(QStringLiteral("PRECO"));
        // The net price is worked out here from price and discount, whereas the line total below
        // is taken as stored.
        it.liquido = filtro::valorLiquido(it.preco, it.desconto);
        it.total = l.asMoney(QStringLiteral("IMP_VALORTOTAL"));
        it.icms = l.asMoney(QStringLiteral("IMP_VALORICMS"));
        r.itens.push_back(std::move(it));
    }
    const bool porLaboratorio = *ordem == 1;
    // Sorting here applies the chosen order to all filters, since only the customer query receives
    // it. The sort is stable, so items with equal names keep the order of the query. QString
    // compares by character code, so upper case precedes lower case: "Zinco" comes before
    // "aspirina".
    std::stable_sort(r.itens.begin(), r.itens.end(), [porLaboratorio](const ItemNotaFiscal &x, const ItemNotaFiscal &y) {
        return porLaboratorio ? x.fabricante < y.fabricante : x.descricao < y.descricao;
    });
    return CargaNotaFiscal::Pronto;
}

report::Document montarRelatorioNotaFiscal(const RelatorioNotaFiscal &r)
{
    // The footer is a callback because the total number of pages is known only once all bands have
    // been placed.
    report::Paginator p(TituloNotaFiscal, report::a4(QPageLayout::Landscape, 10), {}, {}, {},
                        [](int pagina, int total) { return filtro::rodape(pagina, total, LarguraPaisagem); });
    core::Money pmc;   // over the whole report, as the footer of every invoice shows it
    // Each invoice becomes a header, its items and a footer, and is printed even if it has no
    // items.
    for (const NotaFiscal &n : r.notas) {
        p.add(cabecalho(r, n), report::Band::Kind::GroupHeader);
        for (const ItemNotaFiscal &i : r.itens) {
            // Joins items to their invoice by scanning the whole list each time. As the list is
            // already sorted, the items of each invoice come out in the chosen order; an item
            // whose codRetorno matches no invoice is not printed.
            if (i.codRetorno != n.codRetorno)
                continue;
            pmc += i.pmc;
            p.add(linha(i), report::Band::Kind::Detail);
        }
        // The sum is not reset between invoices: if the items of the first add up to 10 and those
        // of the second to 5, the footers show 10 and 15.
        p.add(rodapeNota(n, pmc), report::Band::Kind::GroupFooter);
    }
    return p.finish();
}

// Returns true only after mostrar has been called, which happens once at most. The document is a
// temporary, so a callback that needs it after returning has to copy it.
bool exibeRelatorioNotaFiscal(const QString &argumento, const std::function<void(const report::Document &)> &mostrar)
{
    RelatorioNotaFiscal r;
    switch (carregarRelatorioNotaFiscal(ArgumentoNotaFiscal::fromText(argumento), r)) {
    case CargaNotaFiscal::ArgumentoInvalido:
        // The message quotes the argument as received, so that a malformed call can be traced from
        // it.
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Parâmetros inválidos para o relatório: \"%1\"").arg(argumento),
                        QStringLiteral("Nota Fiscal"));
        return false;
    // Covers an unknown filter and a failed query as well.
    case CargaNotaFiscal::NadaEncontrado:
        Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Nenhuma nota fiscal ou itens da nota encontrados!"),
                        QStringLiteral("Nota Fiscal"));
        return false;
    case CargaNotaFiscal::Pronto:
        break;
    }
    mostrar(montarRelatorioNotaFiscal(r));
    return true;
}

} // namespace screens
