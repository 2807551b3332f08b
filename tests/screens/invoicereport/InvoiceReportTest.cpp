// The invoice report: its argument, headers per invoice, items, running PMC
// total, messages and PDF text; its filter; both packages driven with keys.
#include "screens/reportfilter/RelatoriosFixture.h"
#include "screens/invoicereport/presenter/FiltroNotaFiscal.h"
#include "screens/invoicereport/presenter/RelatorioNotaFiscal.h"
#include "screens/report/PdfText.h"
#include "screens/report/ReportOutput.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

using report::Band;
using screens::CargaNotaFiscal;

// Fills a small order database and follows the invoice report from its argument text to printed
// lines, messages, PDF text and the two packages. duasNotas() supplies the rows and has to run
// before relatorio(), which parses an argument, loads the data and returns the composed document
// for the tests to compare band by band. Arguments that must fail go through
// exibeRelatorioNotaFiscal instead, because relatorio() expects the load to succeed. Messages land
// in the shared sink, where the tests count them, so an extra one fails as surely as a missing
// one.
class InvoiceReport : public relatoriostest::Relatorios
{
protected:
    // Order 1 (number 57) with two invoices: NF-1 (branch 1, billing type 1)
    // with Aspirina (PMC 12,50) and Buscopan (PMC 7,25), NF-2 (branch 2,
    // billing type 2) with Zinco of laboratory "Acme" (PMC 1,00); response 3
    // lists shortages.
    void duasNotas()
    {
        // An UPDATE, so customer 1 must already exist when this runs. The group header joins these
        // fields: street, number and complement become "Rua A, 10-Sala 2", city and state become
        // "Lins-SP".
        executa(QStringLiteral("UPDATE CLIENTE SET ENDERECO = 'Rua A', NUMERO = '10', COMPLEMENTO = 'Sala 2',"
                               " BAIRRO = 'Centro', CIDADE = 'Lins', ESTADO = 'SP', CNPJ = '123', NUMEROALVARA = 'AV9'"
                               " WHERE CODCLIENTE = 1"));
        // The second branch and billing type differ from those of the first invoice, so a footer
        // that went on printing the first invoice's data would be noticed.
        testsupport::insert(banco(), QStringLiteral("FILIAL"), {{"CODFILIAL", 2}, {"NOME", "Filial Sul"}});
        testsupport::insert(banco(), QStringLiteral("TIPOFATURAMENTO"), {{"CODTIPOFATURAMENTO", 2}, {"DESCRICAO", "Prazo Longo"}});
        // Acme comes before "Lab Um" by name, while its product Zinco is last by code and by
        // description. The two sort orders therefore put Zinco at opposite ends of an invoice.
        testsupport::insert(banco(), QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 2}, {"DESCRICAO", "Acme"}});
        testsupport::insert(banco(), QStringLiteral("PRODUTO"),
                            {{"CODPRODUTO", 12}, {"DESCRICAO", "Zinco"}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 2}});
        pedido(1, 57);
        // The third value tells the responses apart: 2 for the two invoices, 1 for the shortage
        // response, which the report must leave out even though it belongs to the same order.
        retorno(1, 1, 2, QStringLiteral("NF-1"));
        retorno(2, 1, 2, QStringLiteral("NF-2"));
        retorno(3, 1, 1, QStringLiteral("F-3"));
        executa(QStringLiteral("UPDATE RETORNO SET CODFILIAL = 2, CODTIPOFATURAMENTO = 2 WHERE CODRETORNO = 2"));
        // These totals are printed as stored. The product total of 20 differs on purpose from the
        // 17,50 + 0,00 of the two item lines, so a footer that added up the lines would fail.
        executa(QStringLiteral("UPDATE RETORNO SET IMP_UNIDADESACEITAS = 3, IMP_ITENSACEITOS = 2,"
                               " IMP_VALORTOTALNOTA = 1234.5, VALORTOTALPRODUTOS = 20, IMP_OUTRASDESPESAS = 1.5"
                               " WHERE CODRETORNO = 1"));
        // No price is given, so the line prints the helper's 10,00. The stored total of 17,50
        // agrees with 2 x the net value of 8,75.
        itemCompleto(1, 1, 10, {{"QUANTIDADE", 2}, {"QUANTIDADEATENDIDA", 2}, {"DESCONTO", QStringLiteral("12.5")},
                                {"VALORPMC", QStringLiteral("12.50")}, {"IMP_PRAZOPRODUTO", 28},
                                {"IMP_VALORTOTAL", QStringLiteral("17.50")}, {"IMP_VALORICMS", QStringLiteral("1.20")}});
        // IMP_VALORTOTAL is left out here, and the line prints a total of 0,00 although its net
        // value is 2,50: the total column is read, not calculated.
        itemCompleto(2, 1, 11, {{"VALORPMC", QStringLiteral("7.25")}, {"PRECO", QStringLiteral("2.50")}});
        itemCompleto(3, 2, 12, {{"VALORPMC", QStringLiteral("1.00")}});
        // An item of the shortage response with a PMC large enough to stand out: if it slipped
        // into the report, the last PMC total would be 119,75 instead of 20,75.
        itemCompleto(4, 3, 10, {{"VALORPMC", QStringLiteral("99.00")}});
    }

    // The check is an EXPECT because an ASSERT needs a function that returns void. After a failed
    // load the document is still composed from whatever r holds, so later failures in the same
    // test may only follow from this one.
    report::Document relatorio(const char *argumento)
    {
        screens::RelatorioNotaFiscal r;
        EXPECT_EQ(screens::carregarRelatorioNotaFiscal(
                      screens::ArgumentoNotaFiscal::fromText(QString::fromUtf8(argumento)), r),
                  CargaNotaFiscal::Pronto)
            << argumento;
        return screens::montarRelatorioNotaFiscal(r);
    }

    // Looks up each part on its own, so neither their order nor the text between them is checked.
    // A failure prints the whole band, which shows what was there instead.
    static void contem(const QString &texto, std::initializer_list<const char *> partes)
    {
        for (const char *parte : partes)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
    }
};

// A field counts only once its bar has been read. In "0|57" no bar follows the 57, so it is
// neither the key nor the date and everything after the filter stays empty. Spaces around a field
// are dropped, and the date is kept as text.
TEST(InvoiceReportArgument, ThreeFieldsBeforeBarsAndTheDate)
{
    const struct
    {
        const char *texto, *filtro, *chave, *ordem, *data;
    } casos[] = {
        {"1|345|0|", "1", "345", "0", ""},
        {"2|12|0|05/03/2009", "2", "12", "0", "05/03/2009"},
        {" 0 | 57 | 1 | ", "0", "57", "1", ""},
        {"0|57", "0", "", "", ""},
    };
    for (const auto &c : casos) {
        const auto a = screens::ArgumentoNotaFiscal::fromText(QString::fromUtf8(c.texto));
        EXPECT_EQ(QStringList({a.filtro, a.chave, a.ordenacao, a.data}), QStringList({c.filtro, c.chave, c.ordem, c.data}))
            << c.texto;
    }
}

TEST_F(InvoiceReport, TwoInvoicesOfOneOrderPrintTwoHeadersAndARunningPmcTotal)
{
    duasNotas();
    // Filter 0 takes the order's code, 1, not the number 57 that the header prints.
    const report::Document doc = relatorio("0|1|0|");
    EXPECT_EQ(doc.title, QStringLiteral("Relatório Nota Fiscal"));
    // Both headers are expected on page 1: a new invoice begins a new group, not a new page, which
    // the page footer "Página 1 / 1" confirms.
    const QStringList cabecalhos = doc.lines(1, Band::Kind::GroupHeader);
    ASSERT_EQ(cabecalhos.size(), 2);
    contem(cabecalhos[0], {"Relatório Nota Fiscal", "Nota Fiscal: NF-1", "Nº Pedido: 57", "Emissão: 01/03/2024",
                           "Cliente: Farmacia Sol", "CGC: 123", "Alvará: AV9", "Endereco.: Rua A, 10-Sala 2",
                           "Bairro: Centro", "Cidade: Lins-SP",
                           "Código Descrição Fabricante PMC R$ Prazo Qtde. Desc. Vr. Unit. R$ Vr. Liq. R$ Vr. Total R$ ICMS"});
    contem(cabecalhos[1], {"Nota Fiscal: NF-2", "Nº Pedido: 57"});
    // Net value 10,00 - 10,00 x 12,5 / 100 = 8,75.
    EXPECT_EQ(doc.lines(1, Band::Kind::Detail),
              (QStringList{"F10 Aspirina Lab Um 12,50 28 2 12,50 10,00 8,75 17,50 1,20",
                           "F11 Buscopan Lab Um 7,25 0 1 0,00 2,50 2,50 0,00 0,00",
                           "F12 Zinco Acme 1,00 0 1 0,00 10,00 10,00 0,00 0,00"}));
    const QStringList rodapes = doc.lines(1, Band::Kind::GroupFooter);
    ASSERT_EQ(rodapes.size(), 2);
    // The PMC total adds one PMC per item line without the quantity: 12,50 + 7,25 = 19,75, where
    // counting the two units of Aspirina would give 32,25. The second footer adds Zinco's 1,00 to
    // that and reaches 20,75.
    contem(rodapes[0], {"Total de Unidades: 3", "Total de Itens: 2", "Nota Fiscal: NF-1", "Emissão: 01/03/2024",
                        "Condição de Pagamento: Normal", "Filial: Filial Norte", "Outras despesas: R$ 1,50",
                        "Valor total da nota fiscal: R$ 1.234,50", "Valor total dos produtos:  R$ 20,00",
                        "Valor total dos produtos PMC: R$ 19,75"});
    // The PMC total runs on over the second invoice.
    contem(rodapes[1], {"Nota Fiscal: NF-2", "Condição de Pagamento: Prazo Longo", "Filial: Filial Sul",
                        "Valor total dos produtos PMC: R$ 20,75"});
    EXPECT_EQ(doc.lines(1, Band::Kind::PageFooter), QStringList{"Página 1 / 1"});
}

TEST_F(InvoiceReport, SelectionsAndSorts)
{
    duasNotas();
    // The first field decides what the key means: 0 an order, 1 a single response, 2 a customer
    // together with the date in the fourth field. The third field sorts by laboratory when it is
    // 1.
    const struct
    {
        const char *argumento;
        QStringList codigos;
        int cabecalhos;
    } casos[] = {
        {"1|2|0|", {"F12"}, 1},
        {"1|1|1|", {"F10", "F11"}, 1},
        {"2|1|0|01/03/2024", {"F10", "F11", "F12"}, 2},
        {"0|1|1|", {"F10", "F11", "F12"}, 2},   // per invoice: NF-1's items, then Acme's Zinco of NF-2
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.argumento);
        const report::Document doc = relatorio(c.argumento);
        QStringList codigos;
        // The text before the first space is the product code, so the order of the lines can be
        // compared without their figures.
        for (const QString &l : doc.lines(1, Band::Kind::Detail))
            codigos << l.section(u' ', 0, 0);
        EXPECT_EQ(codigos, c.codigos);
        EXPECT_EQ(doc.lines(1, Band::Kind::GroupHeader).size(), c.cabecalhos);
    }
    // By laboratory inside one invoice: Acme before Lab Um.
    executa(QStringLiteral("UPDATE ITEMRETORNO SET CODRETORNO = 1 WHERE CODITEMRETORNO = 3"));
    // Item 3 now belongs to NF-1, which gives one invoice items of both laboratories. Until this
    // move no invoice had two, so sort 1 had nothing to rearrange.
    const report::Document doc = relatorio("1|1|1|");
    // value(0) yields an empty string when there are no lines, so an empty report fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(doc.lines(1, Band::Kind::Detail).value(0).section(u' ', 0, 0), QStringLiteral("F12"));
    EXPECT_EQ(relatorio("1|1|0|").lines(1, Band::Kind::Detail).value(0).section(u' ', 0, 0), QStringLiteral("F10"));
}

TEST_F(InvoiceReport, NothingFoundAndBadArgumentsShowAMessage)
{
    // With the tables filled, an empty result can only come from the argument.
    duasNotas();
    // A readable argument that selects nothing gives a notice, and so does the unknown filter 5. A
    // key that is no number, a sort other than 0 or 1, an empty sort or an impossible date gives
    // an error that quotes the argument.
    const struct
    {
        const char *argumento, *tipo, *texto;
    } casos[] = {
        {"0|99|0|", "AVIS", "Nenhuma nota fiscal ou itens da nota encontrados!"},
        {"1|3|0|", "AVIS", "Nenhuma nota fiscal ou itens da nota encontrados!"},   // a shortage response
        {"2|1|0|02/03/2024", "AVIS", "Nenhuma nota fiscal ou itens da nota encontrados!"},
        {"5|1|0|", "AVIS", "Nenhuma nota fiscal ou itens da nota encontrados!"},
        {"0|x|0|", "ERRO", "Parâmetros inválidos para o relatório: \"0|x|0|\""},
        {"0|1|2|", "ERRO", "Parâmetros inválidos para o relatório: \"0|1|2|\""},
        {"0|1||", "ERRO", "Parâmetros inválidos para o relatório: \"0|1||\""},
        {"2|1|0|31/02/2024", "ERRO", "Parâmetros inválidos para o relatório: \"2|1|0|31/02/2024\""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.argumento);
        // The sink keeps its messages from case to case, so without this the count of one would
        // fail from the second case on.
        sink.shown.clear();
        bool mostrou = false;
        EXPECT_FALSE(screens::exibeRelatorioNotaFiscal(QString::fromUtf8(c.argumento),
                                                       [&](const report::Document &) { mostrou = true; }));
        EXPECT_FALSE(mostrou);
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.shown[0].kind, QString::fromUtf8(c.tipo));
        EXPECT_EQ(sink.shown[0].text, QString::fromUtf8(c.texto));
        EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Nota Fiscal"));
    }
}

TEST_F(InvoiceReport, PdfText)
{
    duasNotas();
    const QString arquivo = dir.file(QStringLiteral("notas.pdf"));
    ASSERT_TRUE(report::writePdf(relatorio("0|1|0|"), arquivo));
    const QString texto = reporttest::pdfText(arquivo);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext (poppler-utils) failed or is missing";
    // The title stands in the group header, hence once for each of the two invoices.
    EXPECT_EQ(texto.count(QStringLiteral("Relatório Nota Fiscal")), 2);
    // The gaps between columns in the extracted text are not fixed, so the pattern accepts any run
    // of white space.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("F10\\s+Aspirina\\s+Lab Um\\s+12,50\\s+28\\s+2\\s+12,50\\s+10,00\\s+8,75"))));
    // The dollar sign is escaped because a bare one would match the end of the text and the total
    // would never be found.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Valor total dos produtos PMC:\\s+R\\$ 19,75"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Página 1\\s+/\\s+1"))));
}

TEST_F(InvoiceReport, FilterListsPreselectionAndArguments)
{
    duasNotas();
    // Code 2 with number 12 against code 1 with number 57: sorting by number and sorting by code
    // give opposite lists.
    pedido(2, 12);
    retorno(4, 2, 2, QStringLiteral("NF-4"), 7);
    QStringList chamadas;
    // The callback only records the argument, so no report is opened.
    screens::FiltroNotaFiscal f([&](const QString &a) { chamadas << a; });
    ASSERT_TRUE(f.carregar());
    ASSERT_EQ(f.pedidos().size(), 2u);
    EXPECT_EQ(f.pedidos()[0].texto, QStringLiteral("12"));   // the lowest number, chosen
    EXPECT_EQ(f.selecao(), screens::filtro::FiltroRelatorio::PorPedido);
    ASSERT_EQ(f.notas().size(), 3u);   // every invoice response
    EXPECT_EQ(f.notas()[0].texto, QStringLiteral("NF-1"));

    // Index 1 is order 57, whose code is 1, so the argument carries that code and not the index or
    // the number.
    f.fechaPedidos(1);
    f.setOrdem(1);
    EXPECT_EQ(f.argumento(), QStringLiteral("0|1|1|"));
    // Closing the invoice list with a choice also switches the filter from 0 to 1. Index 1 is
    // NF-2, response 2.
    f.fechaNotas(1);
    EXPECT_EQ(f.argumento(), QStringLiteral("1|2|1|"));
    // Closing a list without a choice changes nothing here.
    f.fechaPedidos(-1);
    EXPECT_EQ(f.argumento(), QStringLiteral("1|2|1|"));
    f.fechaClientes(0);
    f.setOrdem(0);
    f.setData(QDate(2009, 3, 5));
    EXPECT_TRUE(f.dataHabilitada());
    f.visualizar();
    EXPECT_EQ(chamadas, QStringList{QStringLiteral("2|1|0|05/03/2009")});
    // For customers an index of -1 does have an effect: the date field is disabled again.
    f.fechaClientes(-1);
    EXPECT_FALSE(f.dataHabilitada());
}

TEST_F(InvoiceReport, PackagesF9OpensTheReportAndAnEmptyFilterStaysOpen)
{
    duasNotas();
    instalaPacotes({QStringLiteral("_InvoiceReportBuilderScreen"), QStringLiteral("_InvoiceReportScreen")});
    QString titulo, pedidoEscolhido, relatorio;
    // Declared out here so that the second driver outlives the handler that creates it.
    std::unique_ptr<relatoriostest::ModalDriver> segundo;
    EXPECT_EQ(chama(QStringLiteral("_InvoiceReportBuilderScreen"), QVariant(), [&](QWidget *w) {
                  titulo = Utils::detail::ownedCopy(w->windowTitle());
                  pedidoEscolhido = Utils::detail::ownedCopy(
                      w->findChild<QComboBox *>(QStringLiteral("DBLCmbNumeroPedido"))->currentText());
                  // Has to be ready before F9 is sent, because the modal preview holds up that
                  // call until it is closed.
                  segundo = std::make_unique<relatoriostest::ModalDriver>([&](QWidget *preview) {
                      if (qobject_cast<QPrintPreviewDialog *>(preview))
                          relatorio = Utils::detail::ownedCopy(preview->windowTitle());
                      // Esc is sent to whatever window came up, but only a real preview sets the
                      // title, so another dialog fails the comparison below.
                      QTest::keyClick(preview, Qt::Key_Escape);
                  });
                  QTest::keyClick(w, Qt::Key_F9);
                  // Back from the preview the filter may not be the active window yet:
        // Esc reaches the dialog without a shortcut.
        QTest::keyClick(w, Qt::Key_Escape);
              }),
              QString());
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Nota Fiscal"));
    EXPECT_EQ(pedidoEscolhido, QStringLiteral("57"));
    EXPECT_EQ(relatorio, QStringLiteral("Relatório Nota Fiscal"));
    EXPECT_TRUE(sink.shown.isEmpty());

    // Nothing to choose: the dialog stays open and F9 does nothing.
    executa(QStringLiteral("DELETE FROM ITEMRETORNO"));
    // Rows go from the items up to the customers, so none is left pointing at one already deleted.
    executa(QStringLiteral("DELETE FROM RETORNO"));
    executa(QStringLiteral("DELETE FROM PEDIDO"));
    executa(QStringLiteral("DELETE FROM CLIENTE"));
    bool mostrou = false, vazio = false;
    EXPECT_EQ(chama(QStringLiteral("_InvoiceReportBuilderScreen"), QVariant(),
                    [&](QWidget *w) {
                        vazio = w->findChild<QComboBox *>(QStringLiteral("DBLCmbCliente"))->count() == 0;
                        QTest::keyClick(w, Qt::Key_F9);
                        // F9 leaves the dialog open, so another key has to end it.
                        QTest::keyClick(w, Qt::Key_F10);
                    },
                    &mostrou),
              QString());
    EXPECT_TRUE(mostrou);
    EXPECT_TRUE(vazio);
    EXPECT_TRUE(sink.shown.isEmpty());
}

} // namespace
