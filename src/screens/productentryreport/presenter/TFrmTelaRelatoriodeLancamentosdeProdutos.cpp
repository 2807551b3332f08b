/*
 * Lays out a landscape A4 product list from rows and labels the caller has filled. montar sorts
 * pointers to the rows by the chosen index, gives a Paginator the bands of each page and adds one
 * detail band per row. executa hands the finished document to mostrar, which the constructor
 * points at the print preview. Rows, labels and indice therefore have to be set before executa.
 */
#include "screens/productentryreport/presenter/TFrmTelaRelatoriodeLancamentosdeProdutos.h"

#include "core/RegionalFormat.h"
#include "screens/report/ReportOutput.h"
#include "screens/reportfilter/Bandas.h"

#include <algorithm>

namespace screens {

namespace {

using filtro::LarguraPaisagem;

// Left edge and width in millimetres. Neighbours stay 1 or 2 mm apart (0 + 50 ends at 50, the next
// starts at 51) and the last ends at 249 + 28 = 277, the full LarguraPaisagem. Texts are matched
// by position, so a column moved here has to move in montar's detail list too.
constexpr report::Coluna Colunas[] = {
    {0, 50, "Laboratório", Qt::AlignLeft},     {51, 85, "Descrição", Qt::AlignLeft},
    {137, 25, "Código", Qt::AlignLeft},        {163, 20, "Pr.Venda", Qt::AlignRight},
    {185, 22, "Dt. Cadastro", Qt::AlignHCenter}, {208, 18, "Pis/Cofins", Qt::AlignLeft},
    {227, 20, "Pr.Custo", Qt::AlignRight},     {249, 28, "Código de barras", Qt::AlignLeft},
};

report::Band linhaColunas(const QStringList &textos)
{
    report::Band b;
    b.heightMm = 5;
    return report::textosNasColunas(b, Colunas, textos);
}

} // namespace

TFrmTelaRelatoriodeLancamentosdeProdutos::TFrmTelaRelatoriodeLancamentosdeProdutos(QWidget *parent)
    : ScreenDialog(parent)
    , mostrar([](const report::Document &doc) { report::preview(doc); })
{
    setObjectName(QStringLiteral("FrmTelaRelatoriodeLancamentosdeProdutos"));
    setWindowTitle(QStringLiteral("Relatório de lançamentos de produtos  "));
}

report::Document TFrmTelaRelatoriodeLancamentosdeProdutos::montar() const
{
    // Sorting pointers leaves cdsPrecoProduto in the caller's order and copies no rows.
    std::vector<const ProdutoLancado *> linhas;
    for (const ProdutoLancado &p : cdsPrecoProduto)
        linhas.push_back(&p);
    // Stable, so rows with equal keys keep the order they were filled in. QString's < compares
    // code units: "a" comes after "Z", and "É" after both.
    const auto ordena = [&linhas](auto chave) {
        std::stable_sort(linhas.begin(), linhas.end(),
                         [&chave](const ProdutoLancado *a, const ProdutoLancado *b) { return chave(*a) < chave(*b); });
    };
    if (indice == u"idxLaboratorio")
        ordena([](const ProdutoLancado &p) { return p.descricaoLaboratorio; });
    else if (indice == u"idxDescricao")
        ordena([](const ProdutoLancado &p) { return p.descricao; });
    else if (indice == u"idxPis/Cofins")
        ordena([](const ProdutoLancado &p) { return p.pisCofins; });
    else if (indice == u"idxDataCadastro")
        ordena([](const ProdutoLancado &p) { return p.dataCadastro; });

    const core::RegionalFormat &formato = core::RegionalFormat::current();
    report::Paginator p(
        QStringLiteral("Relatório de lançamentos de produtos"), report::a4(QPageLayout::Landscape, 10),
        [this] {
            // Title band, first page only. The two labels of the first line span 0 to 121 and 130
            // to 277 mm; the second line starts at 5 and ends at 10, inside the 11 mm height.
            report::Band b;
            b.heightMm = 11;
            report::rotulo(b, 0, 0, 121, QStringLiteral("Período de cadastro:"),
                           inicioPeriodo + QStringLiteral(" a ") + fimPeriodo);
            report::rotulo(b, 130, 0, 147, QStringLiteral("Filial:"), filial);
            report::rotulo(b, 0, 5, 129, QStringLiteral("Classificado por:"), classificadoPor);
            return b;
        },
        [] {
            report::Band b;
            b.heightMm = 10;
            b.text(0, LarguraPaisagem, QStringLiteral("Relatório de lançamento de produtos"), Qt::AlignHCenter, 14, true);
            return b;
        },
        [] {
            report::Band b;
            b.heightMm = 5;
            report::titulosDasColunas(b, Colunas);
            b.rules.push_back(QLineF(0, b.heightMm, LarguraPaisagem, b.heightMm));
            return b;
        },
        // After the "/" the form's page counter, counted up at the start of
        // every page: the page's own number, not the total.
        [](int pagina, int) {
            report::Band b;
            b.heightMm = 6;
            b.rules.push_back(QLineF(0, 0.5, LarguraPaisagem, 0.5));
            // The boxes run from 225 to 255, 256 to 260 and 261 to 277 mm, so the number after the
            // slash ends at the right margin.
            b.text(LarguraPaisagem - 52, 30, QStringLiteral("Página %1").arg(pagina), Qt::AlignRight)
                .text(LarguraPaisagem - 21, 4, QStringLiteral("/"), Qt::AlignHCenter)
                .text(LarguraPaisagem - 16, 16, QString::number(pagina), Qt::AlignLeft);
            return b;
        });
    for (const ProdutoLancado *l : linhas)
        p.add(linhaColunas({l->descricaoLaboratorio, l->descricao, l->codProdutoFornec, filtro::dinheiro(l->precoVenda),
                            formato.formatDate(l->dataCadastro), l->pisCofins, filtro::dinheiro(l->precoCusto),
                            l->codEan13}),
              report::Band::Kind::Detail);
    return p.finish();
}

} // namespace screens
