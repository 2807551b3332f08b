// The product entry report form: the labels its caller fills, the sort by
// each index definition, the page counter and the PDF text.
#include "screens/productentryreport/presenter/TFrmTelaRelatoriodeLancamentosdeProdutos.h"
#include "screens/report/PdfText.h"
#include "screens/report/ReportOutput.h"
#include "support/TempDir.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using report::Band;
using screens::ProdutoLancado;

void formulario(screens::TFrmTelaRelatoriodeLancamentosdeProdutos &f)
{
    const auto dinheiro = [](qint64 c) { return core::Money::fromCents(c); };
    // Rows go in as B1, C1, A1, an order none of the four named indexes gives, so an unsorted list
    // cannot pass for a sorted one. Laboratory and Pis/Cofins both lead to C1, A1, B1; description
    // and date both lead to A1, B1, C1.
    f.cdsPrecoProduto = {
        {"Zeta", "Buscopan", "B1", dinheiro(1250), QDate(2024, 3, 2), "Positiva", dinheiro(900), "789000000002"},
        {"Alfa", "Cálcio", "C1", dinheiro(500), QDate(2024, 3, 3), "Negativa", dinheiro(300), "789000000003"},
        {"Meio", "Aspirina", "A1", dinheiro(123456), QDate(2024, 3, 1), "Neutra", dinheiro(100000), "789000000001"},
    };
    f.inicioPeriodo = QStringLiteral("01/03/2024");
    f.fimPeriodo = QStringLiteral("31/03/2024");
    f.filial = QStringLiteral("Filial Norte");
    f.classificadoPor = QStringLiteral("Laboratório");
}

TEST(ProductEntryReport, LabelsColumnsAndEachIndex)
{
    screens::TFrmTelaRelatoriodeLancamentosdeProdutos f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de lançamentos de produtos  "));
    formulario(f);
    // The row with an empty index comes last on purpose of the check: after four sorted layouts of
    // the same form it still expects the entry order B1, C1, A1. It would fail if montar() sorted
    // cdsPrecoProduto in place.
    const struct
    {
        const char *indice;
        QStringList codigos;
    } casos[] = {
        {"idxLaboratorio", {"C1", "A1", "B1"}},  {"idxDescricao", {"A1", "B1", "C1"}},
        {"idxPis/Cofins", {"C1", "A1", "B1"}},   {"idxDataCadastro", {"A1", "B1", "C1"}},
        {"", {"B1", "C1", "A1"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.indice);
        f.indice = QString::fromUtf8(c.indice);
        QStringList codigos;
        // The product code is cut out of the joined detail line by the blanks around it. A line
        // without such a code adds an empty string, so it shows up as a difference in the list
        // instead of being skipped.
        for (const QString &l : f.montar().lines(1, Band::Kind::Detail))
            codigos << QRegularExpression(QStringLiteral(" ([ABC]1) ")).match(l).captured(1);
        EXPECT_EQ(codigos, c.codigos);
    }
    f.indice = QStringLiteral("idxDescricao");
    const report::Document doc = f.montar();
    EXPECT_EQ(doc.lines(1, Band::Kind::Title),
              QStringList{"Período de cadastro: 01/03/2024 a 31/03/2024 Filial: Filial Norte Classificado por: Laboratório"});
    EXPECT_EQ(doc.lines(1, Band::Kind::PageHeader), QStringList{"Relatório de lançamento de produtos"});
    EXPECT_EQ(doc.lines(1, Band::Kind::ColumnHeader),
              QStringList{"Laboratório Descrição Código Pr.Venda Dt. Cadastro Pis/Cofins Pr.Custo Código de barras"});
    // Prices print with a thousands point and two decimals: 123456 cents become 1.234,56 and
    // 100000 cents become 1.000,00. The description index puts Aspirina first.
    EXPECT_EQ(doc.lines(1, Band::Kind::Detail).value(0),
              QStringLiteral("Meio Aspirina A1 1.234,56 01/03/2024 Neutra 1.000,00 789000000001"));
    EXPECT_EQ(doc.lines(1, Band::Kind::PageFooter), QStringList{"Página 1 / 1"});
}

// The counter after the slash counts the pages so far, not the total.
TEST(ProductEntryReport, PageCounterAndPdfText)
{
    screens::TFrmTelaRelatoriodeLancamentosdeProdutos f;
    formulario(f);
    // Sixty rows on top of the three from formulario() make 63 detail lines, enough to spill onto
    // a second page but not a third.
    for (int i = 0; i < 60; ++i)
        f.cdsPrecoProduto.push_back({"Lab", QStringLiteral("Produto %1").arg(i, 2, 10, QChar(u'0')), "X",
                                     core::Money::fromCents(100), QDate(2024, 3, 4), "Neutra", core::Money(), "0"});
    std::optional<report::Document> doc;
    // The callback gets the document by reference, so the test keeps its own copy to examine after
    // executa() returns.
    f.mostrar = [&doc](const report::Document &d) { doc = d; };
    f.executa();
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pageCount(), 2);
    EXPECT_EQ(doc->lines(1, Band::Kind::PageFooter), QStringList{"Página 1 / 1"});
    EXPECT_EQ(doc->lines(2, Band::Kind::PageFooter), QStringList{"Página 2 / 2"});
    // The title band belongs to the first page and is not repeated.
    EXPECT_TRUE(doc->lines(2, Band::Kind::Title).isEmpty());

    testsupport::TempDir dir;
    const QString arquivo = dir.file(QStringLiteral("produtos.pdf"));
    ASSERT_TRUE(report::writePdf(*doc, arquivo));
    const QString texto = reporttest::pdfText(arquivo);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext (poppler-utils) failed or is missing";
    // pdftotext pads with a varying number of blanks to keep the layout, hence \s+ between the
    // label and its value.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Período de cadastro:\\s+01/03/2024 a 31/03/2024")))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Meio\\s+Aspirina\\s+A1\\s+1\\.234,56\\s+01/03/2024"))));
}

} // namespace
