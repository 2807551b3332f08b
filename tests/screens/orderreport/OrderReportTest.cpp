// The order report: its argument, figures, sort, pages, PDF text and the
// _OrderReportScreen package driven with keys.
#include "OrderFixture.h"
#include "screens/orderreport/presenter/RelatorioPedido.h"
#include "screens/report/PdfText.h"
#include "screens/report/ReportOutput.h"

#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QTest>

namespace {

using report::Band;
using screens::RelatorioPedido;

// Checks the order report from its text argument to the finished window. The layout tests store
// orders and items through the fixture, let carregarRelatorio fill a RelatorioPedido, turn it into
// a paged document with montarRelatorio and read the printed lines back by page and band. One of
// them also writes the document to a PDF and extracts its text. The last test drives the installed
// package with keys, its messages being caught in the fixture's sink.
class OrderReport : public ordertest::OrderTest
{
};

TEST(OrderReportArgument, TakesTheCodeAndTheSortOrRaises)
{
    // Blanks around either number are dropped, so " 57|0 " reads as 57 and 0. A sort of 0 is
    // accepted here and left for the report to interpret.
    const struct
    {
        const char *texto;
        int cod, ordem;
    } validos[] = {{"57 | 1", 57, 1}, {"57 | 2", 57, 2}, {" 57|0 ", 57, 0}};
    for (const auto &c : validos) {
        const auto a = screens::ArgumentoRelatorio::fromText(QString::fromUtf8(c.texto));
        EXPECT_EQ(a.codPedido, c.cod) << c.texto;
        EXPECT_EQ(a.ordenacao, c.ordem) << c.texto;
    }
    // A missing code, a lone number, a non-number on either side and empty text must all raise.
    for (const char *texto : {" | 1", "57", "x | 1", "57 | y", ""})
        EXPECT_THROW(screens::ArgumentoRelatorio::fromText(QString::fromUtf8(texto)), std::exception) << texto;
}

TEST_F(OrderReport, FiguresOfTwoItemsAndSafeDivisions)
{
    pedido(1, 4, {{"NUMPEDIDO", 70}});
    // PRECO holds the total of the line and DESCONTO a percentage, so the unit figures are
    // derived: 30,00 / 3 = 10,00 net, and 10,00 / 0,90 = 11,11 before the discount.
    item(1, 1, 1, {{"QUANTIDADE", 3}, {"PRECO", ordertest::dinheiro(3000)}, {"DESCONTO", ordertest::dinheiro(1000)}});
    item(2, 1, 2, {{"QUANTIDADE", 1}, {"PRECO", ordertest::dinheiro(500)}, {"DESCONTO", ordertest::dinheiro(0)}});
    pedido(2, 4);
    item(3, 2, 1, {{"QUANTIDADE", 2}, {"PRECO", ordertest::dinheiro(0)}, {"DESCONTO", ordertest::dinheiro(0)}});
    item(4, 2, 2, {{"QUANTIDADE", 2}, {"PRECO", ordertest::dinheiro(800)}, {"DESCONTO", ordertest::dinheiro(10000)}});
    item(5, 2, 3, {{"QUANTIDADE", 0}, {"PRECO", ordertest::dinheiro(800)}, {"DESCONTO", ordertest::dinheiro(0)}});

    RelatorioPedido r;
    ASSERT_TRUE(screens::carregarRelatorio(1, 2, r));
    EXPECT_EQ(r.totalProdutos(), 2);
    // Lines and units are counted apart: two lines, 3 + 1 = 4 units. The summary prints
    // totalProdutos as "Total de Itens" and totalItens as "Total de Unidades".
    EXPECT_EQ(r.totalItens(), 4);
    EXPECT_EQ(r.valorTotalPedido(), core::Money::fromCents(3500));
    // The discount is taken per unit and not multiplied by the quantity: 11,11 - 10,00 = 1,11 from
    // the first item and nothing from the second.
    EXPECT_EQ(r.totalDescontos(), core::Money::fromCents(111));
    const report::Document doc = screens::montarRelatorio(r);
    EXPECT_EQ(doc.lines(1, Band::Kind::Detail),
              (QStringList{"F1 Produto 1 Lab 11,11 3 10,00 10,00 30,00", "F2 Produto 2 Lab 5,00 1 0,00 5,00 5,00"}));
    EXPECT_EQ(doc.lines(1, Band::Kind::Summary),
              QStringList{"Total de Itens : 2 Valor descontos R$ 1,11 Total de Unidades: 4 Valor Pedido R$ 35,00"});
    const QString titulo = doc.lines(1, Band::Kind::Title).join(u' ');
    for (const char *parte : {"Nº Pedido: 70", "Cliente: C1 - Drogaria", "Filial: Filial Um", "Alvará: AV9",
                              "Emissão: 01/03/2024", "Itens classificados por: Produto"})
        EXPECT_TRUE(titulo.contains(QString::fromUtf8(parte))) << parte << "\n" << titulo.toStdString();

    // Price 0, discount 100 % and quantity 0: cost and net print 0,00.
    ASSERT_TRUE(screens::carregarRelatorio(2, 2, r));
    // The second line keeps its net of 8,00 / 2 = 4,00; only the price before discount falls to
    // 0,00, since 100 % leaves a zero divisor. The third has no units to divide by, yet its line
    // total stays 8,00.
    EXPECT_EQ(screens::montarRelatorio(r).lines(1, Band::Kind::Detail),
              (QStringList{"F1 Produto 1 Lab 0,00 2 0,00 0,00 0,00", "F2 Produto 2 Lab 0,00 2 100,00 4,00 8,00",
                           "F3 Produto 3 Lab 0,00 0 0,00 0,00 8,00"}));
    // No order 3 was stored, which loading reports by returning false.
    EXPECT_FALSE(screens::carregarRelatorio(3, 1, r));
}

TEST_F(OrderReport, SortOneIsByLaboratoryAnyOtherByProduct)
{
    // Acme sorts before Lab while Zinco sorts after Produto 1, so the two sorts must give opposite
    // sequences.
    testsupport::insert(banco(), QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 2}, {"DESCRICAO", "Acme"}});
    produto(10, 2, QStringLiteral("Zinco"));
    pedido(1, 4);
    item(1, 1, 1);
    item(2, 1, 10);
    const struct
    {
        int ordem;
        QStringList codigos;
        const char *rotulo;
    } casos[] = {{1, {"F10", "F1"}, "Laboratório"}, {2, {"F1", "F10"}, "Produto"}, {0, {"F1", "F10"}, "Produto"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ordem);
        RelatorioPedido r;
        ASSERT_TRUE(screens::carregarRelatorio(1, c.ordem, r));
        QStringList codigos;
        for (const auto &i : r.itens)
            codigos << i.codigo;
        EXPECT_EQ(codigos, c.codigos);
        EXPECT_TRUE(screens::montarRelatorio(r).lines(1, Band::Kind::Title).join(u' ').endsWith(QString::fromUtf8(c.rotulo)));
    }
}

// 70 items on landscape A4: 28 lines fit under the first page's title and
// headers, 33 on the next; the third page holds 9 and the totals.
TEST_F(OrderReport, ThreePagesInTheLayoutAndInThePdf)
{
    pedido(1, 4, {{"NUMPEDIDO", 57}});
    for (int i = 1; i <= 70; ++i) {
        // The number is padded to three digits so that the sort by description follows the order
        // of insertion, with F101 first.
        produto(100 + i, 1, QStringLiteral("Item %1").arg(i, 3, 10, QChar(u'0')));
        item(i, 1, 100 + i, {{"QUANTIDADE", 1}, {"PRECO", ordertest::dinheiro(123456)}, {"DESCONTO", ordertest::dinheiro(0)}});
    }
    RelatorioPedido r;
    ASSERT_TRUE(screens::carregarRelatorio(1, 2, r));
    const report::Document doc = screens::montarRelatorio(r);
    ASSERT_EQ(doc.pageCount(), 3);
    const int linhas[] = {28, 33, 9};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(doc.lines(n, Band::Kind::Detail).size(), linhas[n - 1]) << n;
        EXPECT_EQ(doc.lines(n, Band::Kind::PageFooter), QStringList{QStringLiteral("Página %1 / 3").arg(n)});
    }
    EXPECT_EQ(doc.lines(3, Band::Kind::Summary).size(), 1);

    const QString arquivo = dir.file(QStringLiteral("pedido.pdf"));
    ASSERT_TRUE(report::writePdf(doc, arquivo));
    // pdftotext ends each page with a form feed, so the split gives one entry per page and the
    // empty one after the last is skipped.
    const QStringList paginas = reporttest::pdfText(arquivo).split(QChar(u'\f'), Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 3) << "pdftotext (poppler-utils) failed or is missing";
    // The extracted text may space the cells differently from the layout, hence \s+ between them.
    EXPECT_TRUE(paginas[0].contains(QRegularExpression(QStringLiteral("Página 1\\s+/\\s+3"))));
    EXPECT_TRUE(paginas[0].contains(QRegularExpression(QStringLiteral("Nº Pedido:\\s+57"))));
    EXPECT_TRUE(paginas[0].contains(QRegularExpression(QStringLiteral("F101\\s+Item 001\\s+Lab\\s+1\\.234,56"))));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Pr. Líquido")));
    // 70 lines of 1.234,56 make 86.419,20.
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Valor Pedido R$ 86.419,20")));
    EXPECT_TRUE(paginas[2].contains(QRegularExpression(QStringLiteral("Página 3\\s+/\\s+3"))));
}

TEST_F(OrderReport, ThePackageShowsThePreviewOrItsErrors)
{
    pedido(1, 4);
    item(1, 1, 1);
    instalaPacotes({QStringLiteral("_OrderReportScreen")});
    QString titulo;
    bool maximizada = false;
    bool mostrou = false;
    EXPECT_EQ(chama(QStringLiteral("_OrderReportScreen"), QStringLiteral("1 | 1"),
                    [&](QWidget *w) {
                        titulo = Utils::detail::ownedCopy(w->windowTitle());
                        // True only if the window is both maximized and a print preview, so the
                        // one flag checks the two.
                        maximizada = w->isMaximized() && qobject_cast<QPrintPreviewDialog *>(w);
                        QTest::keyClick(w, Qt::Key_Escape);
                    },
                    &mostrou),
              QString());
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(titulo, QStringLiteral("Relatório de pedido"));
    EXPECT_TRUE(maximizada);
    EXPECT_TRUE(sink.shown.isEmpty());

    const auto fecha = [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); };
    // An order that does not exist is reported through the sink: the call itself returns no error
    // and no window appears. The fecha action is there only to close a window that should not have
    // opened.
    EXPECT_EQ(chama(QStringLiteral("_OrderReportScreen"), QStringLiteral("99 | 2"), fecha, &mostrou), QString());
    EXPECT_FALSE(mostrou);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].kind, QStringLiteral("ERRO"));
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Não foi possivel encontrar o Pedido!"));
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Pedido"));

    // A malformed argument takes the other path: its error comes back as the returned text.
    const QString erro = chama(QStringLiteral("_OrderReportScreen"), QStringLiteral(" | 1"), fecha, &mostrou);
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro na abertura do modulo"))) << erro.toStdString();
    EXPECT_FALSE(mostrou);
}

} // namespace
