// The response report form: its fields on the page, the response's missing
// items, the message when there are none, its PDF text and its package.
#include "screens/reportfilter/RelatoriosFixture.h"
#include "screens/report/PdfText.h"
#include "screens/report/ReportOutput.h"
#include "screens/responsereport/presenter/TFrmTelaRelatorioRetorno.h"

#include "core/RegionalFormat.h"

#include <QRegularExpression>
#include <QTest>

#include <optional>

namespace {

using report::Band;

// Adds one order with two responses to the shared report fixture, and a place to catch the
// document the form shows.
class ResponseReport : public relatoriostest::Relatorios
{
protected:
    // Both responses belong to order 1. In response 1, product 10 was asked for 5 times and met 2
    // times, so it counts as missing, while product 11 was met in full. Response 2 holds just a
    // fully met item, which gives the case with nothing to report.
    void SetUp() override
    {
        relatoriostest::Relatorios::SetUp();
        pedido(1, 57);
        retorno(1, 1, 1, QStringLiteral("NF-1"));
        retorno(2, 1, 1, QStringLiteral("NF-2"));
        itemCompleto(1, 1, 10, {{"QUANTIDADE", 5}, {"QUANTIDADEATENDIDA", 2}, {"PESO", QStringLiteral("0.5")},
                                {"DESCONTO", QStringLiteral("15")}, {"DESCRICAORETORNO", QStringLiteral("Sem estoque")}});
        itemCompleto(2, 1, 11, {{"QUANTIDADE", 3}, {"QUANTIDADEATENDIDA", 3}});
        itemCompleto(3, 2, 11, {{"QUANTIDADE", 3}, {"QUANTIDADEATENDIDA", 3}});
    }

    // Fills the fields a caller sets before preparaRelatorio(). codPedido and codRetorno select
    // the items; the rest is printed in the title and header bands.
    void preenche(screens::TFrmTelaRelatorioRetorno &f)
    {
        f.codPedido = 1;
        f.codRetorno = 1;
        f.cliente = QStringLiteral("Farmacia Sol");
        f.cnpj = QStringLiteral("123");
        f.data = QDateTime(QDate(2024, 3, 1), QTime(9, 30));
        // The second argument is the number of decimals: 12345 with 1 is 1234.5, and 225 with 2
        // below is 2.25.
        f.valorTotal = core::Money::fromScaled(12345, 1);
        f.interestadual = 1;
        f.pesoTotal = core::Money::fromScaled(225, 2);
        f.filial = QStringLiteral("Filial Norte");
        f.tipoFaturamento = QStringLiteral("Normal");
        f.mostrar = [this](const report::Document &d) { documento = d; };
    }

    // Stays empty until the form calls mostrar, so a test can tell "nothing shown" from an empty
    // report.
    std::optional<report::Document> documento;
};

TEST_F(ResponseReport, FieldsAndTheMissingItemsOfTheResponse)
{
    screens::TFrmTelaRelatorioRetorno f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Retornos"));
    preenche(f);
    // The form reads the items from the database, builds the document and hands it to mostrar
    // before it returns true.
    ASSERT_TRUE(f.preparaRelatorio());
    ASSERT_TRUE(documento);
    const QString titulo = documento->lines(1, Band::Kind::Title).join(u' ');
    // The title band holds many separate texts, so its lines are joined and searched piece by
    // piece. The item total of 1 confirms that the fully met product 11 is not counted.
    for (const char *parte : {"Relatório de Retornos", "Farmacia Sol", "CNPJ 123", "Resumo", "Data: 01/03/2024",
                              "Valor Total: 1234,5", "Interestadual: Sim", "Peso Total: 2,25", "Filial: Filial Norte",
                              "Tipo de Faturamento: Normal", "Total de Itens Encontrados: 1"})
        EXPECT_TRUE(titulo.contains(QString::fromUtf8(parte))) << parte << "\n" << titulo.toStdString();
    EXPECT_TRUE(documento->lines(1, Band::Kind::PageHeader).value(0).startsWith(QStringLiteral("Pedido: 1 ")));
    EXPECT_TRUE(documento->lines(1, Band::Kind::PageHeader).value(0).endsWith(QStringLiteral("Página 1")));
    // Price, weight and discount keep two decimals here (0.5 prints as 0,50), unlike the totals in
    // the title, which drop trailing zeros.
    EXPECT_EQ(documento->lines(1, Band::Kind::Detail), QStringList{"Aspirina 5 2 10,00 0,50 15,00 Sem estoque"});
    EXPECT_EQ(documento->lines(1, Band::Kind::PageFooter), QStringList{screens::RotuloProdutoRetorno});

    const QString arquivo = dir.file(QStringLiteral("retorno.pdf"));
    ASSERT_TRUE(report::writePdf(*documento, arquivo));
    const QString texto = reporttest::pdfText(arquivo);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext (poppler-utils) failed or is missing";
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Aspirina\\s+5\\s+2\\s+10,00\\s+0,50\\s+15,00\\s+Sem estoque"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Interestadual:\\s+Sim"))));
}

TEST_F(ResponseReport, TotalsArePlainNumbersInTheRegionalFormat)
{
    struct Caso
    {
        QChar separador;
        core::Money valor, peso;
        const char *valorTexto, *pesoTexto;
    };
    // No thousands separator is used and trailing zeros go: 1050 with 2 decimals prints as 10,5,
    // and -5500 with 3 as -5,5. Zero prints as 0, and a value below one keeps its leading zero, as
    // in 0,03.
    const Caso casos[] = {
        {u',', core::Money::fromScaled(123456789, 2), core::Money::fromScaled(123456789, 2), "1234567,89", "1234567,89"},
        {u',', core::Money::fromInteger(10), core::Money::fromScaled(1050, 2), "10", "10,5"},
        {u',', core::Money(), core::Money::fromScaled(3, 2), "0", "0,03"},
        {u',', core::Money::fromScaled(-5500, 3), core::Money(), "-5,5", "0"},
        {u'.', core::Money::fromScaled(123456789, 2), core::Money::fromScaled(225, 2), "1234567.89", "2.25"},
    };
    const std::vector<screens::ItemRetornoFaltante> itens{{QStringLiteral("Aspirina"), 5, 2}};
    // The separator is state of the whole process. It is saved here and put back after the loop,
    // so later tests don't inherit the point from the last case. The loop uses EXPECT rather than
    // ASSERT, since a failed ASSERT would return before the restore.
    const QChar separadorDoProcesso = core::RegionalFormat::current().decimalSeparator;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valorTexto);
        core::RegionalFormat::current().decimalSeparator = c.separador;
        screens::TFrmTelaRelatorioRetorno f;
        f.valorTotal = c.valor;
        f.pesoTotal = c.peso;
        // montar() takes the items and the date directly, so this test needs neither the stored
        // rows nor the mostrar callback.
        const QString titulo =
            f.montar(itens, QDateTime(QDate(2024, 3, 1), QTime(9, 30))).lines(1, Band::Kind::Title).join(u' ');
        // The value must be followed by a blank or the end of the text; otherwise "10" would also
        // match "10,5" and "0" would match "0,03". Escaping keeps the decimal point from matching
        // any character.
        for (const QString &esperado : {QStringLiteral("Valor Total: ") + QString::fromUtf8(c.valorTexto),
                                        QStringLiteral("Peso Total: ") + QString::fromUtf8(c.pesoTexto)})
            EXPECT_TRUE(titulo.contains(QRegularExpression(QRegularExpression::escape(esperado) + QStringLiteral("(\\s|$)"))))
                << esperado.toStdString() << "\n" << titulo.toStdString();
    }
    core::RegionalFormat::current().decimalSeparator = separadorDoProcesso;
}

TEST_F(ResponseReport, NoMissingItemIsAMessage)
{
    screens::TFrmTelaRelatorioRetorno f;
    preenche(f);
    // Response 2 has no item short of its quantity, so the form must answer false, leave mostrar
    // uncalled and show one notice.
    f.codRetorno = 2;
    EXPECT_FALSE(f.preparaRelatorio());
    EXPECT_FALSE(documento);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].kind, QStringLiteral("AVIS"));
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Não foram encontrados itens de retorno para o pedido selecionado!"));
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Atenção"));
}

TEST_F(ResponseReport, PackageShowsTheFormAndEscClosesIt)
{
    instalaPacotes({QStringLiteral("_ResponseReportScreen")});
    QString titulo;
    bool mostrou = false;
    // The title is read inside the action, while the form is open; the Escape key then closes it
    // so that the call can return.
    EXPECT_EQ(chama(QStringLiteral("_ResponseReportScreen"), QVariant(),
                    [&](QWidget *w) {
                        titulo = Utils::detail::ownedCopy(w->windowTitle());
                        QTest::keyClick(w, Qt::Key_Escape);
                    },
                    &mostrou),
              QString());
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Retornos"));
}

} // namespace
