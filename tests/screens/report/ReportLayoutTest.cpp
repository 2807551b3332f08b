// The banded engine: placement, page breaks, the total page count, groups
// with their filter and footers, and the text of the PDF it writes.
#include "PdfText.h"
#include "screens/report/ReportOutput.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using report::Band;

// A minimal row: the number identifies it in the output, and the group stays empty in the tests
// that don't group.
struct Linha
{
    QString grupo;
    int numero = 0;
};

// Builds a band with one text that starts at the left edge and is 150 mm wide. The height is what
// matters to the page break arithmetic.
Band faixa(double altura, const QString &texto)
{
    Band b;
    b.heightMm = altura;
    b.text(0, 150, texto);
    return b;
}

// A4 portrait, 10 mm margins: 277 mm printable, 272 above the 5 mm footer.
// Page 1: title 20 + header 10 + column header 5 leave room for 47 lines of
// 5 mm; the next pages (15 mm of headers) for 51.
report::Definition<Linha> definicao()
{
    report::Definition<Linha> d;
    d.title = QStringLiteral("Teste");
    d.titleBand = [] { return faixa(20, QStringLiteral("Titulo")); };
    d.pageHeader = [] { return faixa(10, QStringLiteral("Cabecalho")); };
    d.columnHeader = [] { return faixa(5, QStringLiteral("Colunas")); };
    d.detail = [](const Linha &l) { return faixa(5, QStringLiteral("Linha %1").arg(l.numero)); };
    d.summary = [] { return faixa(5, QStringLiteral("Resumo")); };
    // The footer is made of three separate texts, which lines() joins with blanks into "Página 1 /
    // 3". It receives the total, so it can only be built once the number of pages is known.
    d.pageFooter = [](int n, int total) {
        Band b;
        b.heightMm = 5;
        b.text(0, 40, QStringLiteral("Página %1").arg(n)).text(40, 5, QStringLiteral("/")).text(45, 10, QString::number(total));
        return b;
    };
    return d;
}

// Rows are numbered from 1, so the number on a detail line is also its position in the whole
// report.
std::vector<Linha> linhas(int n)
{
    std::vector<Linha> r;
    for (int i = 1; i <= n; ++i)
        r.push_back({QString(), i});
    return r;
}

TEST(ReportLayout, ThreePagesKnowTheirTotalAndRepeatTheirHeaders)
{
    const report::Document doc = report::layout(definicao(), linhas(100));
    ASSERT_EQ(doc.pageCount(), 3);
    // 47 rows fill page 1 and 51 fill page 2, which makes 98; the last 2 of the 100 go to page 3.
    const int porPagina[] = {47, 51, 2};
    int primeira = 1;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QStringList detalhe = doc.lines(n, Band::Kind::Detail);
        ASSERT_EQ(detalhe.size(), porPagina[n - 1]);
        EXPECT_EQ(detalhe.first(), QStringLiteral("Linha %1").arg(primeira));
        // Moves on to the first row number expected on the next page: 1, then 48, then 99. This
        // catches rows lost or repeated at a break.
        primeira += porPagina[n - 1];
        EXPECT_EQ(doc.lines(n, Band::Kind::PageFooter), QStringList{QStringLiteral("Página %1 / 3").arg(n)});
        EXPECT_EQ(doc.lines(n, Band::Kind::ColumnHeader).size(), 1);
        EXPECT_EQ(doc.lines(n, Band::Kind::Title).size(), n == 1 ? 1 : 0);
        EXPECT_EQ(doc.lines(n, Band::Kind::Summary).size(), n == 3 ? 1 : 0);
        // The footer sits at the bottom; nothing runs into it.
        const auto &bands = doc.pages[size_t(n - 1)].bands;
        // The footer is the last band in the page's list and starts at 277 - 5 = 272 mm even on
        // page 3, where two rows leave most of the page empty.
        EXPECT_DOUBLE_EQ(bands.back().topMm, 272);
        // The last band is left out because it is the footer itself. The small tolerance absorbs
        // rounding in the summed heights.
        for (size_t i = 0; i + 1 < bands.size(); ++i)
            EXPECT_LE(bands[i].topMm + bands[i].band.heightMm, 272 + 1e-9);
    }
    EXPECT_EQ(doc.lines(1).mid(0, 3), (QStringList{"Titulo", "Cabecalho", "Colunas"}));
}

TEST(ReportLayout, TheSummaryBreaksToANewPageWhenTheLastOneIsFull)
{
    const struct
    {
        // The summary takes one 5 mm line like a row. With 46 rows it is the 47th line of page 1
        // and still fits; with 47 it moves to page 2. With 98 rows pages 1 and 2 are both full, so
        // it opens page 3. No rows at all still give one page with the summary.
        int linhas, paginas;
    } casos[] = {{0, 1}, {46, 1}, {47, 2}, {98, 3}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linhas);
        const report::Document doc = report::layout(definicao(), linhas(c.linhas));
        EXPECT_EQ(doc.pageCount(), c.paginas);
        EXPECT_EQ(doc.lines(c.paginas, Band::Kind::Summary), QStringList{"Resumo"});
        EXPECT_EQ(doc.lines(c.paginas, Band::Kind::PageFooter).first(),
                  QStringLiteral("Página %1 / %1").arg(c.paginas));
    }
}

TEST(ReportLayout, GroupsFilterTheirRowsAndEachFooterStartsFromZero)
{
    report::Definition<Linha> d = definicao();
    report::Definition<Linha>::Group g;
    g.key = [](const Linha &l) { return l.grupo; };
    g.filter = [](const Linha &l) { return l.numero % 10 != 0; };   // tens are left out
    g.header = [](const Linha &l) { return faixa(5, QStringLiteral("Grupo ") + l.grupo); };
    // The footer gets pointers to the rows of its own group that passed the filter, so both the
    // sum and the count leave out the tens.
    g.footer = [](std::span<const Linha *const> rows) {
        int soma = 0;
        for (const Linha *l : rows)
            soma += l->numero;
        return faixa(5, QStringLiteral("Soma %1 em %2").arg(soma).arg(rows.size()));
    };
    d.group = g;
    // Rows of one group stand next to each other. Group A loses row 10 and sums 1 + 2 = 3 over 2
    // rows. Group C has just row 20, which the filter drops, so neither its header nor its footer
    // is expected. D sums 4 + 5 = 9, with nothing carried over from A or B.
    const std::vector<Linha> rows{{"A", 1}, {"A", 2}, {"A", 10}, {"B", 3}, {"C", 20}, {"D", 4}, {"D", 5}};
    const report::Document doc = report::layout(d, rows);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList esperado{"Titulo", "Cabecalho", "Colunas", "Grupo A", "Linha 1", "Linha 2", "Soma 3 em 2",
                               "Grupo B", "Linha 3", "Soma 3 em 1", "Grupo D", "Linha 4", "Linha 5", "Soma 9 em 2",
                               "Resumo", "Página 1 / 1"};
    EXPECT_EQ(doc.lines(1), esperado);
}

TEST(ReportLayout, ThePdfCarriesTheTextOfEveryPage)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("r.pdf"));
    ASSERT_TRUE(report::writePdf(report::layout(definicao(), linhas(100)), arquivo));
    const QString texto = reporttest::pdfText(arquivo);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext (poppler-utils) failed or is missing";
    // pdftotext ends a page with a form feed, so the split would leave an empty last part; it is
    // skipped.
    const QStringList paginas = texto.split(QChar(u'\f'), Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 3);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QString pagina = paginas.at(n - 1);
        EXPECT_TRUE(pagina.contains(QRegularExpression(QStringLiteral("Página %1\\s+/\\s+3").arg(n))));
        // The title text must be on page 1 and absent from pages 2 and 3, so one comparison covers
        // both directions.
        EXPECT_EQ(pagina.contains(QStringLiteral("Titulo")), n == 1);
    }
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("Linha 47")));
    EXPECT_FALSE(paginas.at(0).contains(QStringLiteral("Linha 48")));
    EXPECT_TRUE(paginas.at(2).contains(QStringLiteral("Linha 100")));
    EXPECT_TRUE(paginas.at(2).contains(QStringLiteral("Resumo")));
    // The folder "nada" does not exist in the temporary directory; writePdf() reports that by
    // returning false.
    EXPECT_FALSE(report::writePdf(report::layout(definicao(), linhas(1)), dir.filePath(QStringLiteral("nada/r.pdf"))));
}

TEST(ReportColumns, TextsAndTitlesStandInTheirColumns)
{
    // A column is its left edge and width in mm, its title and its alignment. The three calls
    // below append to the same band, two texts each, so indexes 0-1, 2-3 and 4-5 belong to one
    // call apiece.
    constexpr report::Coluna colunas[] = {{0, 30, "Código", Qt::AlignLeft}, {31, 20, "Qtde.", Qt::AlignRight}};
    Band b;
    report::textosNasColunas(b, colunas, {QStringLiteral("A1"), QStringLiteral("7")}, 4);
    report::titulosDasColunas(b, colunas, 9);
    report::textosNasColunas(b, colunas, {QStringLiteral("só um")});

    ASSERT_EQ(b.texts.size(), 6u);
    EXPECT_EQ(b.texts[0].mm, QRectF(0, 4, 30, 5));
    // The left edge and width come from the column, the top from the argument 4, and the text
    // height is 5 mm.
    EXPECT_EQ(b.texts[1].mm, QRectF(31, 4, 20, 5));
    EXPECT_EQ(b.texts[1].text, QStringLiteral("7"));
    EXPECT_EQ(b.texts[1].align, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_FALSE(b.texts[1].bold);
    EXPECT_EQ(b.texts[1].points, 8);

    EXPECT_EQ(b.texts[2].text, QStringLiteral("Código"));
    EXPECT_EQ(b.texts[3].text, QStringLiteral("Qtde."));
    EXPECT_EQ(b.texts[3].mm, QRectF(31, 9, 20, 5));
    EXPECT_TRUE(b.texts[2].bold && b.texts[3].bold);

    EXPECT_EQ(b.texts[4].text, QStringLiteral("só um"));
    EXPECT_TRUE(b.texts[5].text.isEmpty());   // a missing text stays blank
}

} // namespace
