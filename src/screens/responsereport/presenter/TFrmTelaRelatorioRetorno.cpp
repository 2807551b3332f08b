/*
 * Reads the missing items of one response and lays them out, with the summary held in the public
 * fields, as a paginated document. preparaRelatorio copies the rows out of the data set, has
 * montar build the document and passes it to `mostrar`. montar gives the paginator its title, page
 * header, column titles and footer, adds one band for each item and writes the page numbers once
 * the page count is known. The fields must be filled before preparaRelatorio is called, since
 * montar reads them directly.
 */
#include "screens/responsereport/presenter/TFrmTelaRelatorioRetorno.h"

#include "core/RegionalFormat.h"
#include "foundation/dataset/DataSet.h"
#include "foundation/dataset/Value.h"
#include "foundation/utils/Messages.h"
#include "model/responseitems/ItemRetornos.h"
#include "screens/report/ReportOutput.h"
#include "screens/reportfilter/Bandas.h"

namespace screens {

namespace {

// The column table has to fit this width: its last column starts at 151 and is 39 wide, which ends
// exactly at 190. Widening one column means taking the space from another.
constexpr double Largura = 190;   // A4 portrait inside 10 mm margins

// The titles stand on two rows, written where the band is made.
constexpr report::Coluna Colunas[] = {
    {0, 58, "", Qt::AlignLeft},    {59, 18, "", Qt::AlignRight},  {78, 18, "", Qt::AlignRight},
    {97, 18, "", Qt::AlignRight},  {116, 16, "", Qt::AlignRight}, {133, 16, "", Qt::AlignRight},
    {151, 39, "", Qt::AlignLeft},
};

} // namespace

// The preview is only the default target; a caller may replace `mostrar` before it calls
// preparaRelatorio.
TFrmTelaRelatorioRetorno::TFrmTelaRelatorioRetorno(QWidget *parent)
    : QDialog(parent)
    , mostrar([](const report::Document &doc) { report::preview(doc); })
{
    setObjectName(QStringLiteral("FrmTelaRelatorioRetorno"));
    setWindowTitle(QStringLiteral("Relatório de Retornos"));
    setMinimumSize(640, 480);
    setWindowState(Qt::WindowMaximized);
}

// False means that nothing was sent to `mostrar`.
bool TFrmTelaRelatorioRetorno::preparaRelatorio()
{
    std::vector<ItemRetornoFaltante> itens;
    {
        // The inner block ends the life of `item` and its data set before the report is shown;
        // `itens` holds its own copies by then.
        ItemRetorno item;
        if (item.exibirItemFaltante(codRetorno) > 0) {
            // A reference to the data set of `item`, so closing has to wait until the rows have
            // been read.
            const ds::DataSet &lista = *item.getCurrentCds();
            for (int i = 0; i < lista.recordCount(); ++i) {
                const ds::Row l = lista.rowAt(i);
                // The values are matched to ItemRetornoFaltante by position. Price, weight and
                // discount share one type, so swapping two of them would still compile and print
                // under the wrong title.
                itens.push_back({l.asString(QStringLiteral("DESCRICAOPRODUTO")), l.asInt64(QStringLiteral("QUANTIDADE")),
                                 l.asInt64(QStringLiteral("QUANTIDADEATENDIDA")), l.asMoney(QStringLiteral("PRECO")),
                                 l.asMoney(QStringLiteral("PESO")), l.asMoney(QStringLiteral("DESCONTO")),
                                 l.asString(QStringLiteral("DESCRICAORETORNO"))});
            }
            item.getCurrentCds()->close();
        }
    }
    // Covers both a result of 0 or less and a data set without rows.
    if (itens.empty()) {
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Não foram encontrados itens de retorno para o pedido selecionado!"),
                        QStringLiteral("Atenção"));
        return false;
    }
    mostrar(montar(itens, QDateTime::currentDateTime()));
    return true;
}

// Reads the fields but changes none, and takes the time as a parameter, so equal input gives an
// equal document under the same regional format.
report::Document TFrmTelaRelatorioRetorno::montar(const std::vector<ItemRetornoFaltante> &itens,
                                                  const QDateTime &agora) const
{
    const core::RegionalFormat &formato = core::RegionalFormat::current();
    // Captures by reference, here and in the page header, so these builders are valid only while
    // montar runs.
    const auto titulo = [&] {
        report::Band b;
        b.texts.push_back({QRectF(0, 0, Largura, 9), QStringLiteral("Relatório de Retornos"),
                           Qt::AlignHCenter | Qt::AlignVCenter, 14, true});
        b.texts.push_back({QRectF(0, 10, Largura, 5), cliente, Qt::AlignLeft | Qt::AlignVCenter, 9, true});
        report::rotulo(b, 0, 15, 93, QStringLiteral("CNPJ"), cnpj);
        b.texts.push_back({QRectF(0, 21, Largura, 5), QStringLiteral("Resumo"), Qt::AlignLeft | Qt::AlignVCenter, 9, true});
        // Totals in the plain number text: regional decimal separator, no
        // grouping, no trailing zero decimals.
        const std::pair<QString, QString> campos[] = {
            {QStringLiteral("Data:"), formato.formatDate(data.date())},
            {QStringLiteral("Valor Total:"), ds::toText(valorTotal)},
            {QStringLiteral("Descrição:"), descricao},
            {QStringLiteral("Interestadual:"), interestadual == 1 ? QStringLiteral("Sim") : QStringLiteral("Não")},
            {QStringLiteral("Hora Inicial:"), horaInicial},
            {QStringLiteral("Hora Final:"), horaFinal},
            {QStringLiteral("Peso Total:"), ds::toText(pesoTotal)},
            {QStringLiteral("Filial:"), filial},
            {QStringLiteral("Código do Usuário:"), usuario},
            {QStringLiteral("Tipo de Faturamento:"), tipoFaturamento},
            {QStringLiteral("Forma de Compra:"), formadeCompra},
            {QStringLiteral("Outras Informações:"), informacoesExtras},
        };
        // Even entries go left at 0 and odd ones right at 95, and `y` moves down only after a
        // right one. The 12 entries make 6 rows, from 26 to 56, so the total stands at 57 and the
        // band is 64 high. With an odd number of entries the last row would not be counted, and
        // the total would overlap it.
        double y = 26;
        for (size_t i = 0; i < std::size(campos); ++i) {
            const bool direita = i % 2 == 1;
            report::rotulo(b, direita ? 95 : 0, y, 95, campos[i].first, campos[i].second);
            if (direita)
                y += 5;
        }
        report::rotulo(b, 0, y + 1, 79, QStringLiteral("Total de Itens Encontrados:"), QString::number(itens.size()));
        b.heightMm = y + 8;
        return b;
    };
    const auto cabecalhoPagina = [&] {
        report::Band b;
        b.heightMm = 6;
        report::rotulo(b, 0, 0, 55, QStringLiteral("Pedido:"), QString::number(codPedido));
        // The print time takes 70 to 120; the space from 150 on stays free for the page number
        // added at the end.
        b.text(70, 50, formato.formatDateTime(agora), Qt::AlignHCenter);
        return b;
    };
    const auto colunas = [] {
        report::Band b;
        b.texts.push_back({QRectF(0, 0, Largura, 5), QStringLiteral("Itens"), Qt::AlignLeft | Qt::AlignVCenter, 9, true});
        // The two calls share the column positions, so the third column reads "Quantidade" above
        // "atendida", while the second has only the upper word. An empty text leaves its place
        // blank.
        report::textosNasColunas(b, Colunas,
                                 {QString(), QStringLiteral("Quantidade"), QStringLiteral("Quantidade"), QString(),
                                  QString(), QString(), QString()},
                                 5, true);
        report::textosNasColunas(b, Colunas,
                                 {QStringLiteral("Produto"), QString(), QStringLiteral("atendida"),
                                  QStringLiteral("Preço"), QStringLiteral("Peso"), QStringLiteral("Desconto"),
                                  QStringLiteral("Descrição")},
                                 9, true);
        b.rules.push_back(QLineF(0, 14, Largura, 14));
        b.heightMm = 15;
        return b;
    };
    // The footer ignores the two numbers it is given, as the page number goes into the header.
    report::Paginator p(QStringLiteral("Relatório de Retornos"), report::a4(QPageLayout::Portrait, 10), titulo,
                        cabecalhoPagina, colunas, [](int, int) {
                            report::Band b;
                            b.heightMm = 6;
                            b.rules.push_back(QLineF(0, 0.5, Largura, 0.5));
                            b.text(0, Largura, RotuloProdutoRetorno);
                            return b;
                        });
    for (const ItemRetornoFaltante &i : itens) {
        report::Band b;
        // One text for each column, in the order of Colunas. Quantities are plain digits without
        // grouping; the weight uses the same format as the amounts.
        report::textosNasColunas(b, Colunas,
                                 {i.descricao, QString::number(i.quantidade), QString::number(i.quantidadeAtendida),
                                  filtro::dinheiro(i.preco), filtro::dinheiro(i.peso), filtro::dinheiro(i.desconto),
                                  i.descricaoRetorno});
        b.heightMm = 5;
        p.add(std::move(b), report::Band::Kind::Detail);
    }
    // Must come before the numbering, because the pages exist only now. Pages count from 1 and the
    // vector from 0, so page 1 is pages[0]; its number ends at 150 + 40 = 190, the right edge.
    report::Document doc = p.finish();
    // The page number is in the page header; known once the pages are laid out.
    for (int n = 1; n <= doc.pageCount(); ++n)
        for (report::PlacedBand &pb : doc.pages[size_t(n - 1)].bands)
            if (pb.band.kind == report::Band::Kind::PageHeader)
                pb.band.text(150, 40, QStringLiteral("Página ") + QString::number(n), Qt::AlignRight);
    return doc;
}

} // namespace screens
