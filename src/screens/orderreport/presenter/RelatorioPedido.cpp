/*
 * Builds the printed report of one order and hands it to a callback for display. exibeRelatorio
 * drives it: carregarRelatorio copies header and lines from the query into a RelatorioPedido and
 * sorts them, then montarRelatorio describes the page bands and lays them out. The bands read that
 * record by reference and the totals are summed from its lines, so it must be complete before the
 * layout starts and stay alive until it ends. A missing order or an exception ends in a message
 * and a false result.
 */
#include "screens/orderreport/presenter/RelatorioPedido.h"

#include "core/RegionalFormat.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/Text.h"
#include "model/pedidos/Pedidos.h"

#include <algorithm>
#include <exception>

namespace screens {

namespace {

QString dinheiro(core::Money m)
{
    return core::RegionalFormat::current().formatMoney(m);
}

// Columns of the landscape page (277 mm wide inside the margins).
constexpr report::Coluna Colunas[] = {
    {0, 30, "Código", Qt::AlignLeft},          {31, 95, "Descrição", Qt::AlignLeft},
    {127, 50, "Fabricante", Qt::AlignLeft},    {178, 22, "Pr. Custo", Qt::AlignRight},
    {201, 14, "Qtde.", Qt::AlignRight},        {216, 14, "Desc.", Qt::AlignRight},
    {231, 22, "Pr. Líquido", Qt::AlignRight},  {254, 23, "Pr. Total", Qt::AlignRight},
};
// A4 landscape is 297 mm wide, less 10 mm margin on each side. The last column ends there too: 254
// + 23 = 277.
constexpr double Largura = 277;

report::Band cabecalho(const CabecalhoRelatorio &c, bool porLaboratorio)
{
    report::Band b;
    b.heightMm = 5;
    report::rotulo(b, 0, 0, 50, QStringLiteral("Nº Pedido:"), QString::number(c.numPedido));
    report::rotulo(b, 60, 0, 92, QStringLiteral("Classe de condição:"), c.tipoFaturamento);
    report::rotulo(b, 160, 0, 117, QStringLiteral("Condição de pagamento:"), c.formaDeCompra);
    report::rotulo(b, 0, 5, 50, QStringLiteral("Emissão:"), c.emissao);
    report::rotulo(b, 60, 5, 215, QStringLiteral("Cliente:"), c.cliente);
    report::rotulo(b, 0, 10, 160, QStringLiteral("Endereco:"), c.endereco);
    report::rotulo(b, 160, 10, 55, QStringLiteral("CGC:"), c.cnpj);
    report::rotulo(b, 215, 10, 62, QStringLiteral("Alvará:"), c.alvara);
    report::rotulo(b, 0, 15, 100, QStringLiteral("Cidade:"), c.cidade);
    report::rotulo(b, 100, 15, 92, QStringLiteral("Filial:"), c.filial);
    report::rotulo(b, 0, 20, 100, QStringLiteral("Itens classificados por:"),
                   porLaboratorio ? QStringLiteral("Laboratório") : QStringLiteral("Produto"));
    // The last label row starts at 20 mm, so the band is set to its full height once the labels
    // are in.
    b.heightMm = 27;
    return b;
}

// The texts are matched to Colunas by position: eight of them, in the order of the titles.
report::Band linhaColunas(const QStringList &textos)
{
    report::Band b;
    b.heightMm = 5;
    report::textosNasColunas(b, Colunas, textos);
    return b;
}

// The titles, ruled between the columns and underneath.
report::Band titulosColunas()
{
    report::Band b;
    b.heightMm = 5;
    report::titulosDasColunas(b, Colunas);
    // Starts at 1 because nothing is ruled left of the first column. Each rule stands in the
    // middle of the 1 mm gap: the first column ends at 30, the second starts at 31, the rule is at
    // 30.5.
    for (size_t i = 1; i < std::size(Colunas); ++i)
        b.rules.push_back(QLineF(Colunas[i].x - 0.5, 0, Colunas[i].x - 0.5, b.heightMm));
    b.rules.push_back(QLineF(0, b.heightMm, Largura, b.heightMm));
    return b;
}

} // namespace

// The text is "<code> | <sorting>": "4711 | 1" gives order 4711 sorted by laboratory.
ArgumentoRelatorio ArgumentoRelatorio::fromText(const QString &texto)
{
    ArgumentoRelatorio a;
    a.codPedido = Utils::StrToInt(Utils::pegaStrDelimitada(u'|', texto, QStringLiteral("BEFORE")));
    a.ordenacao = Utils::StrToInt(Utils::pegaStrDelimitada(u'|', texto, QStringLiteral("AFTER")));
    return a;
}

// Adds quantities, not lines: two lines of 3 and 5 units give 8. The summary prints it as "Total
// de Unidades", while "Total de Itens" comes from totalProdutos().
qint64 RelatorioPedido::totalItens() const
{
    qint64 n = 0;
    for (const ItemRelatorio &i : itens)
        n += i.quantidade;
    return n;
}

core::Money RelatorioPedido::totalDescontos() const
{
    core::Money m;
    for (const ItemRelatorio &i : itens)
        m += i.custo - i.liquido;
    return m;
}

// Uses each line's total as the query delivered it; nothing is recalculated from price and
// quantity.
core::Money RelatorioPedido::valorTotalPedido() const
{
    core::Money m;
    for (const ItemRelatorio &i : itens)
        m += i.total;
    return m;
}

bool carregarRelatorio(int codPedido, int ordenacao, RelatorioPedido &r)
{
    // Cleared first, so a reused record keeps no lines of an earlier order, also when the query
    // fails.
    r = {};
    // 1 sorts by laboratory, every other value by product.
    r.porLaboratorio = ordenacao == 1;
    Pedido pedido;
    if (pedido.getRelatorioPedidoCompleto(codPedido, 0) < 0)
        return false;
    const ds::DataSet &linhas = *pedido.getCurrentCds();
    const core::RegionalFormat &formato = core::RegionalFormat::current();
    for (int i = 0; i < linhas.recordCount(); ++i) {
        const ds::Row l = linhas.rowAt(i);
        // The header fields are read from the first row only; each row, the first included, adds
        // an item line.
        if (i == 0)
            r.cabecalho = {l.asInteger(QStringLiteral("NUMPEDIDO")),
                           l.asString(QStringLiteral("DESCRICAOTIPOFAT")),
                           l.asString(QStringLiteral("DESCRICAOFORMADECOMPRA")),
                           formato.formatDate(l.asDate(QStringLiteral("DATA"))),
                           l.asString(QStringLiteral("NOME_CLIENTE")),
                           l.asString(QStringLiteral("ENDERECO")),
                           l.asString(QStringLiteral("CNPJ")),
                           l.asString(QStringLiteral("NUMEROALVARA")),
                           l.asString(QStringLiteral("CIDADE")),
                           l.asString(QStringLiteral("NOME_FILIAL"))};
        // The values are assigned by position, so their order must follow the members of
        // ItemRelatorio, as the header's must follow CabecalhoRelatorio.
        r.itens.push_back({l.asString(QStringLiteral("CODPRODUTOFORNEC")), l.asString(QStringLiteral("DESCRICAOPRODUTO")),
                           l.asString(QStringLiteral("DESCRICAOLABORATORIO")), l.asMoney(QStringLiteral("PRECOCUSTO")),
                           l.asInt64(QStringLiteral("QUANTIDADE")), l.asMoney(QStringLiteral("DESCONTO")),
                           l.asMoney(QStringLiteral("PRECOLIQUIDO")), l.asMoney(QStringLiteral("PRECOTOTAL"))});
    }
    // linhas refers to this data set, so everything needed is copied into r before it is closed.
    pedido.getCurrentCds()->close();
    // Ascending on the one column; lines of one name keep the order's item order.
    const bool porLaboratorio = r.porLaboratorio;
    std::stable_sort(r.itens.begin(), r.itens.end(), [porLaboratorio](const ItemRelatorio &a, const ItemRelatorio &b) {
        // QString's < compares character codes, not the local alphabet: "Zinco" comes before
        // "Álcool".
        return porLaboratorio ? a.fabricante < b.fabricante : a.descricao < b.descricao;
    });
    return true;
}

// Describes each band as a function and lets report::layout combine them with the sorted lines.
// The title band and the summary capture r by reference and take their values when they are
// called.
report::Document montarRelatorio(const RelatorioPedido &r)
{
    report::Definition<ItemRelatorio> d;
    d.title = TituloRelatorio;
    d.layout = report::a4(QPageLayout::Landscape, 10);
    d.titleBand = [&r] { return cabecalho(r.cabecalho, r.porLaboratorio); };
    d.pageHeader = [] {
        report::Band b;
        b.heightMm = 10;
        b.text(0, Largura, TituloRelatorio, Qt::AlignHCenter, 14, true);
        return b;
    };
    d.columnHeader = [] { return titulosColunas(); };
    d.detail = [](const ItemRelatorio &i) {
        return linhaColunas({i.codigo, i.descricao, i.fabricante, dinheiro(i.custo), QString::number(i.quantidade),
                             dinheiro(i.desconto), dinheiro(i.liquido), dinheiro(i.total)});
    };
    // Two text rows of 5 mm start at 2 and 7 mm and fill the 12 mm band under the rule. The right
    // pair starts at 180 and is 97 wide, so it ends at the right margin.
    d.summary = [&r] {
        report::Band b;
        b.heightMm = 12;
        b.rules.push_back(QLineF(0, 1, Largura, 1));
        b.texts.push_back({QRectF(0, 2, 60, 5), QStringLiteral("Total de Itens : ") + QString::number(r.totalProdutos()),
                           Qt::AlignLeft | Qt::AlignVCenter, 8, true});
        b.texts.push_back({QRectF(0, 7, 60, 5), QStringLiteral("Total de Unidades: ") + QString::number(r.totalItens()),
                           Qt::AlignLeft | Qt::AlignVCenter, 8, true});
        b.texts.push_back({QRectF(180, 2, 97, 5), QStringLiteral("Valor descontos R$ ") + dinheiro(r.totalDescontos()),
                           Qt::AlignRight | Qt::AlignVCenter, 8, true});
        b.texts.push_back({QRectF(180, 7, 97, 5), QStringLiteral("Valor Pedido R$ ") + dinheiro(r.valorTotalPedido()),
                           Qt::AlignRight | Qt::AlignVCenter, 8, true});
        return b;
    };
    d.pageFooter = [](int pagina, int total) {
        report::Band b;
        b.heightMm = 6;
        b.rules.push_back(QLineF(0, 0.5, Largura, 0.5));
        // The three pieces stand side by side: the page text ends at 255, the slash takes 256 to
        // 260 and the page count starts at 261, which reads as "Página 2 / 5".
        b.text(225, 30, QStringLiteral("Página %1").arg(pagina), Qt::AlignRight)
            .text(256, 4, QStringLiteral("/"), Qt::AlignHCenter)
            .text(261, 16, QString::number(total), Qt::AlignLeft);
        return b;
    };
    return report::layout(d, r.itens);
}

// True means that mostrar was called and returned. The callback runs inside the try, so a
// std::exception from the preview gets the same message as one from loading or layout.
bool exibeRelatorio(int codPedido, int ordenacao, const std::function<void(const report::Document &)> &mostrar)
{
    try {
        RelatorioPedido r;
        // A negative query result is reported as an order not found, with its own message, and
        // mostrar is not called.
        if (!carregarRelatorio(codPedido, ordenacao, r)) {
            Utils::ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("Não foi possivel encontrar o Pedido!"), QStringLiteral("Pedido"));
            return false;
        }
        mostrar(montarRelatorio(r));
        return true;
    } catch (const std::exception &) {
        Utils::ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("Erro processando o relatório de pedidos"), TituloRelatorio);
        return false;
    }
}

} // namespace screens
