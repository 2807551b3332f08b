// The response, shortage and billed report: its argument, selections,
// figures, messages and PDF text; its filter's lists and arguments; both
// packages driven with keys.
#include "screens/reportfilter/RelatoriosFixture.h"
#include "screens/report/PdfText.h"
#include "screens/report/ReportOutput.h"
#include "screens/reportfilter/Argumento.h"
#include "screens/shortagereport/presenter/FiltroFaltas.h"
#include "screens/shortagereport/presenter/RelatorioFaltas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QTest>

namespace {

using report::Band;
using screens::CargaFaltas;

// Turns a short argument text into a report and checks each stage on rows built in a test
// database. The text is parsed into ArgumentoFaltas, loaded into RelatorioFaltas and laid out as a
// Document, which is read back by band or as PDF text. Its first field picks responses (0),
// shortages (1) or billed items (2). The second says whether the key is an order (0), a response
// (1) or a customer with a date (2). FiltroFaltas produces the same text from the user's choices,
// and the last tests join both halves through the packages.
class ShortageReport : public relatoriostest::Relatorios
{
protected:
    // Order 1 (number 57) with two shortage responses, only the first one
    // short: 3 of Aspirina refused at 10,00 less 15 % and 1 of Buscopan at
    // 2,50; response 3, an invoice, served everything.
    void pedidoComFaltas()
    {
        // The first number is the key that arguments use, the second the number that is printed:
        // "1|0|1|0|" selects this order, and its header shows 57.
        pedido(1, 57);
        retorno(1, 1, 1, QStringLiteral("NF-1"));
        retorno(2, 1, 1, QStringLiteral("NF-2"));
        retorno(3, 1, 2, QStringLiteral("NF-3"));
        // No PRECO is given here, so the price is the helper's 10,00. At 15 % off a unit is worth
        // 8,50: the 3 refused make 25,50 and the 2 served 17,00.
        itemCompleto(1, 1, 10, {{"QUANTIDADE", 5}, {"QUANTIDADEATENDIDA", 2}, {"QUANTIDADEREJEITADA", 3},
                                {"DESCONTO", QStringLiteral("15")}, {"DESCRICAORETORNO", QStringLiteral("Sem estoque")}});
        itemCompleto(2, 1, 11, {{"QUANTIDADE", 4}, {"QUANTIDADEATENDIDA", 3}, {"QUANTIDADEREJEITADA", 1},
                                {"PRECO", QStringLiteral("2.50")}, {"DESCRICAORETORNO", QStringLiteral("Bloqueado")}});
        // Items 3 and 4 are the only ones served in full, which makes NF-2 and NF-3 the responses
        // of the billed report.
        itemCompleto(3, 2, 10, {{"QUANTIDADE", 2}, {"QUANTIDADEATENDIDA", 2}});
        itemCompleto(4, 3, 11, {{"QUANTIDADE", 6}, {"QUANTIDADEATENDIDA", 6}, {"PRECO", QStringLiteral("3.00")},
                                {"DESCONTO", QStringLiteral("10")}});
    }

    report::Document relatorio(const char *argumento)
    {
        // A failed load is only recorded, since a function that returns a value cannot use ASSERT.
        // Arguments that are meant to fail go through exibeRelatorioFaltas instead.
        screens::RelatorioFaltas r;
        EXPECT_EQ(screens::carregarRelatorioFaltas(screens::ArgumentoFaltas::fromText(QString::fromUtf8(argumento)), r),
                  CargaFaltas::Pronto)
            << argumento;
        return screens::montarRelatorioFaltas(r);
    }
};

TEST(ShortageReportArgument, FieldsAreTakenBeforeEachBarAndTrimmed)
{
    // Each of the first four fields needs a bar after it, and the fifth takes all that remains. In
    // "1|0|57" the 57 has no closing bar, so it is dropped, while "x|y" keeps its inner bar.
    // Parsing does not judge the values: letters in the key or an impossible date are refused
    // later, on loading.
    const struct
    {
        const char *texto, *tipo, *filtro, *chave, *ordem, *data;
    } casos[] = {
        {"2|0|57|1|", "2", "0", "57", "1", ""},
        {"1|2|12|0|05/03/2009", "1", "2", "12", "0", "05/03/2009"},
        {" 1 | 1 | 345 | 0 |  ", "1", "1", "345", "0", ""},
        {"1|0|57", "1", "0", "", "", ""},   // a missing bar empties the rest
        {"0|0|5|2|x|y", "0", "0", "5", "2", "x|y"},
    };
    for (const auto &c : casos) {
        const auto a = screens::ArgumentoFaltas::fromText(QString::fromUtf8(c.texto));
        EXPECT_EQ(QStringList({a.tipo, a.filtro, a.chave, a.ordenacao, a.data}),
                  QStringList({c.tipo, c.filtro, c.chave, c.ordem, c.data}))
            << c.texto;
    }
}

TEST_F(ShortageReport, ShortagesOfAnOrderWithValuesAndAnEmptyResponse)
{
    pedidoComFaltas();
    const report::Document doc = relatorio("1|0|1|0|");
    EXPECT_EQ(doc.title, QStringLiteral("Relatório de Faltas"));
    // One header is printed per response. NF-2 has one although nothing in it is short, and NF-3
    // is left out because it is a type 2 response.
    const QStringList cabecalhos = doc.lines(1, Band::Kind::GroupHeader);
    ASSERT_EQ(cabecalhos.size(), 2);
    for (const char *parte : {"Relatório de Faltas", "Nota Fiscal: NF-1", "Nº Pedido: 57", "Emissão: 01/03/2024",
                              "Condição de pagamento: Boleto", "Filial: Filial Norte", "Cliente: Farmacia Sol",
                              "Código Descrição Fabricante Qtde. Pr.Custo (R$) Motivo da falta"})
        EXPECT_TRUE(cabecalhos[0].contains(QString::fromUtf8(parte))) << parte << "\n" << cabecalhos[0].toStdString();
    EXPECT_TRUE(cabecalhos[1].contains(QStringLiteral("Nota Fiscal: NF-2")));
    // 3 x (10,00 - 15 %) = 25,50; 1 x 2,50; the second response has no short item.
    EXPECT_EQ(doc.lines(1, Band::Kind::Detail),
              (QStringList{"F10 Aspirina Lab Um 3 10,00 Sem estoque", "F11 Buscopan Lab Um 1 2,50 Bloqueado"}));
    // The detail lines print the price before discount, but the total uses the net value: 25,50 +
    // 2,50 = 28,00 for 3 + 1 units. A group without items still closes with a footer of zeros.
    EXPECT_EQ(doc.lines(1, Band::Kind::GroupFooter),
              (QStringList{"Total de Itens : 2 Valor total das faltas: R$ 28,00 Total de Unidades : 4",
                           "Total de Itens : 0 Valor total das faltas: R$ 0,00 Total de Unidades : 0"}));
    EXPECT_EQ(doc.lines(1, Band::Kind::PageFooter), QStringList{"Página 1 / 1"});

    // Loaded again without the layout, to check the amount itself and not only its printed form.
    screens::RelatorioFaltas r;
    ASSERT_EQ(screens::carregarRelatorioFaltas(screens::ArgumentoFaltas::fromText(QStringLiteral("1|0|1|0|")), r),
              CargaFaltas::Pronto);
    ASSERT_EQ(r.itens.size(), 2u);
    EXPECT_EQ(r.itens[0].valor, core::Money::fromCents(2550));
}

// The value keeps four decimals and is rounded once, when printed:
// 3 x (0,99 - 50 %) = 3 x 0,495 = 1,485, printed 1,49 (cents per unit would give 1,50).
TEST_F(ShortageReport, ValueIsRoundedOnceWhenPrinted)
{
    pedido(1, 57);
    retorno(1, 1, 1, QStringLiteral("NF-1"));
    itemCompleto(1, 1, 10, {{"QUANTIDADE", 3}, {"QUANTIDADEATENDIDA", 0}, {"QUANTIDADEREJEITADA", 3},
                            {"PRECO", QStringLiteral("0.99")}, {"DESCONTO", QStringLiteral("50")}});
    screens::RelatorioFaltas r;
    ASSERT_EQ(screens::carregarRelatorioFaltas(screens::ArgumentoFaltas::fromText(QStringLiteral("1|0|1|0|")), r),
              CargaFaltas::Pronto);
    ASSERT_EQ(r.itens.size(), 1u);
    // The raw unit is a ten-thousandth: 1,485 is 14850. Whole cents could not hold the half cent
    // that decides the rounding.
    EXPECT_EQ(r.itens[0].valor, core::Money::fromRaw(14850));
    EXPECT_EQ(screens::montarRelatorioFaltas(r).lines(1, Band::Kind::GroupFooter),
              QStringList{"Total de Itens : 1 Valor total das faltas: R$ 1,49 Total de Unidades : 3"});
}

TEST_F(ShortageReport, KindsSelectionsAndSorts)
{
    pedidoComFaltas();
    // The totals follow from the fixture. Responses of order 1 start with NF-1: 2 x 8,50 + 3 x
    // 2,50 = 24,50 for 5 units. NF-3 alone gives 6 x (3,00 - 10 %) = 16,20. Billed starts with
    // NF-2: 2 x 10,00 = 20,00. With sort 2 F11 comes before F10, because "Bloqueado" precedes "Sem
    // estoque". Sort -1 is accepted, unlike 3, which the message test expects to be refused.
    const struct
    {
        const char *argumento;
        QStringList cabecalhos;   // the invoice number of each header
        QStringList codigos;      // the item lines' first column
        const char *rodape;       // the first group footer
    } casos[] = {
        // Responses: every type, served units at the net price.
        {"0|0|1|0|", {"NF-1", "NF-2", "NF-3"}, {"F10", "F11", "F10", "F11"},
         "Total de Itens : 2 Valor total de retorno: R$ 24,50 Total de Unidades : 5"},
        {"0|1|3|0|", {"NF-3"}, {"F11"}, "Total de Itens : 1 Valor total de retorno: R$ 16,20 Total de Unidades : 6"},
        {"0|2|1|0|01/03/2024", {"NF-1", "NF-2", "NF-3"}, {"F10", "F11", "F10", "F11"}, nullptr},
        // Billed: responses with a fully served item, only those items.
        {"2|0|1|0|", {"NF-2", "NF-3"}, {"F10", "F11"},
         "Total de Itens : 1 Valor total Faturado: R$ 20,00 Total de Unidades : 2"},
        {"2|1|3|0|", {"NF-3"}, {"F11"}, nullptr},
        {"2|2|1|0|01/03/2024", {"NF-2", "NF-3"}, {"F10", "F11"}, nullptr},
        // Shortages by customer and date; sorted by reason, then by manufacturer.
        {"1|2|1|2|01/03/2024", {"NF-1", "NF-2"}, {"F11", "F10"}, nullptr},
        {"1|0|1|-1|", {"NF-1", "NF-2"}, {"F10", "F11"}, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.argumento);
        const report::Document doc = relatorio(c.argumento);
        QStringList notas, codigos;
        // The invoice number is cut out of the header text, so this check does not depend on the
        // other header fields.
        for (const QString &l : doc.lines(1, Band::Kind::GroupHeader))
            notas << QRegularExpression(QStringLiteral("Nota Fiscal: (\\S+)")).match(l).captured(1);
        for (const QString &l : doc.lines(1, Band::Kind::Detail))
            codigos << l.section(u' ', 0, 0);
        EXPECT_EQ(notas, c.cabecalhos);
        EXPECT_EQ(codigos, c.codigos);
        // A null footer means the row does not check it. Converted to a QString it would be empty
        // and fail against the real footer.
        if (c.rodape) {
            EXPECT_EQ(doc.lines(1, Band::Kind::GroupFooter).value(0), QString::fromUtf8(c.rodape));
        }
    }
}

TEST_F(ShortageReport, NothingFoundAndBadArgumentsShowAMessage)
{
    pedidoComFaltas();
    // AVIS goes with a valid request that finds no rows, ERRO with an argument that cannot be
    // used: a key that is not a number, a date such as 31/02/2024, or sort 3. An unknown selection
    // depends on the kind: shortages answer 7 with "nothing found", billed answers 5 with an
    // error. The caption follows the kind in both cases.
    const struct
    {
        const char *argumento, *tipo, *texto, *titulo;
    } casos[] = {
        {"1|0|99|0|", "AVIS", "Nenhum registro de falta foi encontrado!", "Relatório de Faltas"},
        {"0|0|99|0|", "AVIS", "Nenhum registro de retorno foi encontrado!", "Relatório de Retorno"},
        {"2|0|99|0|", "AVIS", "Nenhum registro de pedido faturado foi encontrado!", "Relatório de Faturados"},
        {"1|7|1|0|", "AVIS", "Nenhum registro de falta foi encontrado!", "Relatório de Faltas"},
        // The filter offers invoices (type 2) for the shortage report, whose
        // selection by response holds type-1 responses only.
        {"1|1|3|0|", "AVIS", "Nenhum registro de falta foi encontrado!", "Relatório de Faltas"},
        {"1|0|x|0|", "ERRO", "Parâmetros inválidos para o relatório: \"1|0|x|0|\"", "Relatório de Faltas"},
        {"0|2|1|0|31/02/2024", "ERRO", "Parâmetros inválidos para o relatório: \"0|2|1|0|31/02/2024\"",
         "Relatório de Retorno"},
        {"2|5|1|0|", "ERRO", "Parâmetros inválidos para o relatório: \"2|5|1|0|\"", "Relatório de Faturados"},
        {"1|0|1|3|", "ERRO", "Parâmetros inválidos para o relatório: \"1|0|1|3|\"", "Relatório de Faltas"},
        {"2|x|1|0|", "ERRO", "Parâmetros inválidos para o relatório: \"2|x|1|0|\"", "Relatório de Faturados"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.argumento);
        // The sink keeps messages from earlier rows, and the check for exactly one message needs
        // it empty.
        sink.shown.clear();
        bool mostrou = false;
        // The callback receives the finished document, so it must not run when there is nothing to
        // show.
        EXPECT_FALSE(screens::exibeRelatorioFaltas(QString::fromUtf8(c.argumento),
                                                   [&](const report::Document &) { mostrou = true; }));
        EXPECT_FALSE(mostrou);
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.shown[0].kind, QString::fromUtf8(c.tipo));
        EXPECT_EQ(sink.shown[0].text, QString::fromUtf8(c.texto));
        EXPECT_EQ(sink.shown[0].caption, QString::fromUtf8(c.titulo));
    }
    // Another kind shows nothing at all.
    sink.shown.clear();
    // An unknown kind fails silently, whereas an unknown selection within a known kind gives a
    // message.
    EXPECT_FALSE(screens::exibeRelatorioFaltas(QStringLiteral("5|0|1|0|"), [](const report::Document &) {}));
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(ShortageReport, PdfText)
{
    pedidoComFaltas();
    const QString arquivo = dir.file(QStringLiteral("faltas.pdf"));
    ASSERT_TRUE(report::writePdf(relatorio("1|0|1|0|"), arquivo));
    const QString texto = reporttest::pdfText(arquivo);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext (poppler-utils) failed or is missing";
    // The gap between columns in extracted PDF text varies, so the patterns accept any run of
    // white space there.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Nota Fiscal:\\s+NF-1")))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("F10\\s+Aspirina\\s+Lab Um\\s+3\\s+10,00\\s+Sem estoque"))));
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor total das faltas: R$ 28,00")));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Página 1\\s+/\\s+1"))));
}

TEST_F(ShortageReport, FilterListsPreselectionAndArguments)
{
    pedidoComFaltas();
    pedido(2, 58);
    retorno(4, 2, 1, QStringLiteral("NF-4"));
    itemCompleto(5, 4, 10, {{"QUANTIDADE", 2}, {"QUANTIDADEATENDIDA", 0}, {"QUANTIDADEREJEITADA", 2}});
    // Distinct update times make the order of the list certain: order 2 is a day newer than order
    // 1 and has to come first.
    executa(QStringLiteral("UPDATE PEDIDO SET DATAATUALIZACAO = CASE CODPEDIDO WHEN 1 THEN TIMESTAMP '2024-03-01 10:00'"
                           " ELSE TIMESTAMP '2024-03-02 10:00' END"));

    QStringList chamadas;
    // Kind 1 is the shortage report. The callback stands where the report would open and records
    // each argument that visualizar sends.
    screens::FiltroFaltas faltas(1, [&](const QString &a) { chamadas << a; });
    ASSERT_TRUE(faltas.carregar());
    EXPECT_EQ(faltas.titulo(), QStringLiteral("Relatório de Faltas"));
    ASSERT_EQ(faltas.pedidos().size(), 2u);
    EXPECT_EQ(faltas.pedidos()[0].texto, QStringLiteral("58"));   // the newest update first, and chosen
    EXPECT_EQ(faltas.selecao(), screens::filtro::FiltroRelatorio::PorPedido);
    EXPECT_FALSE(faltas.dataHabilitada());
    EXPECT_TRUE(faltas.notas().empty());   // the one invoice has no refused unit
    // The argument carries the order's key, 2, not the number 58 shown in the list. The date stays
    // empty because this selection does not use one.
    EXPECT_EQ(faltas.argumento(), QStringLiteral("1|0|2|0|"));

    // A customer after an order: by customer and date.
    faltas.fechaClientes(0);
    EXPECT_TRUE(faltas.dataHabilitada());
    faltas.setData(QDate(2009, 3, 5));
    EXPECT_EQ(faltas.argumento(), QStringLiteral("1|2|1|0|05/03/2009"));
    // Closing the order list, also without a new choice, clears the customer.
    faltas.fechaPedidos(-1);
    EXPECT_EQ(faltas.cliente(), -1);
    EXPECT_FALSE(faltas.dataHabilitada());
    // With neither an order, an invoice nor a customer chosen the argument is empty, and
    // visualizar then does not call back.
    EXPECT_EQ(faltas.argumento(), QString());
    faltas.visualizar();
    EXPECT_TRUE(chamadas.isEmpty());
    faltas.fechaNotas(-1);
    // The close methods take a position in the list, while the argument holds the key: position 1
    // is customer 7. The date set earlier is still in use.
    faltas.fechaClientes(1);
    faltas.visualizar();
    EXPECT_EQ(chamadas, QStringList{QStringLiteral("1|2|7|0|05/03/2009")});

    screens::FiltroFaltas faturados(2);
    ASSERT_TRUE(faturados.carregar());
    EXPECT_EQ(faturados.titulo(), QStringLiteral("Relatório de Faturados"));
    // Order 2 is missing because none of its units were served. NF-2 has a fully served item but
    // is a type 1 response, so only NF-3 is offered as an invoice.
    ASSERT_EQ(faturados.pedidos().size(), 1u);
    ASSERT_EQ(faturados.notas().size(), 1u);
    EXPECT_EQ(faturados.notas()[0].texto, QStringLiteral("NF-3"));
    faturados.fechaPedidos(0);
    faturados.setOrdem(1);
    EXPECT_EQ(faturados.argumento(), QStringLiteral("2|0|1|1|"));
}

TEST_F(ShortageReport, FilterWithOnlyCustomersChoosesTheFirstAndNothingClosesIt)
{
    // No order or response is created in this test, so the customers of the base fixture are the
    // only choice left. The first is preselected and the date starts at today.
    screens::FiltroFaltas retornos(0);
    ASSERT_TRUE(retornos.carregar());
    EXPECT_EQ(retornos.selecao(), screens::filtro::FiltroRelatorio::PorCliente);
    EXPECT_TRUE(retornos.dataHabilitada());
    EXPECT_EQ(retornos.argumento(),
              QStringLiteral("0|2|1|0|") + screens::filtro::textoData(QDate::currentDate()));
    // Without customers all the lists are empty, and carregar reports this by returning false.
    executa(QStringLiteral("DELETE FROM CLIENTE"));
    EXPECT_FALSE(retornos.carregar());
}

TEST_F(ShortageReport, PackagesF9OpensTheReportOfTheChoice)
{
    pedidoComFaltas();
    // Both packages are needed, since F9 in the filter opens the report package.
    instalaPacotes({QStringLiteral("_ShortageReportBuilderScreen"), QStringLiteral("_ShortageReportScreen")});
    QString titulo, pedidoEscolhido, relatorio;
    // Both flags start opposite to the expected result, so a callback that never ran fails the
    // test.
    bool dataHabilitada = true, maximizada = false;
    std::unique_ptr<relatoriostest::ModalDriver> segundo;
    const QString erro = chama(QStringLiteral("_ShortageReportBuilderScreen"), 1, [&](QWidget *w) {
        titulo = Utils::detail::ownedCopy(w->windowTitle());
        auto *pedidos = w->findChild<QComboBox *>(QStringLiteral("DBLCmbNumeroPedido"));
        // The text is used after the packages have done their work, so an owned copy is kept. A
        // string literal inside a package would point into that package's memory.
        pedidoEscolhido = Utils::detail::ownedCopy(pedidos->currentText());
        dataHabilitada = w->findChild<QDateEdit *>(QStringLiteral("jvData"))->isEnabled();
        w->findChild<QComboBox *>(QStringLiteral("CmbOrdem"))->setCurrentIndex(2);
        // Created before F9 is sent, because that key click returns only after the preview has
        // closed. If a message box came up instead, the title would stay empty and fail the test,
        // while Esc would still close the box and prevent a hang.
        segundo = std::make_unique<relatoriostest::ModalDriver>([&](QWidget *preview) {
            if (qobject_cast<QPrintPreviewDialog *>(preview)) {
                relatorio = Utils::detail::ownedCopy(preview->windowTitle());
                maximizada = preview->isMaximized();
            }
            QTest::keyClick(preview, Qt::Key_Escape);
        });
        QTest::keyClick(w, Qt::Key_F9);
        // Back from the preview the filter may not be the active window yet:
        // Esc reaches the dialog without a shortcut.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Faltas"));
    // Order 57 is the only one in the list, so it is preselected. That makes the selection one by
    // order, which is why the date field is disabled.
    EXPECT_EQ(pedidoEscolhido, QStringLiteral("57"));
    EXPECT_FALSE(dataHabilitada);
    EXPECT_EQ(relatorio, QStringLiteral("Relatório de Faltas"));
    EXPECT_TRUE(maximizada);
    EXPECT_TRUE(sink.shown.isEmpty());

    // The report package alone: nothing found is a message, no preview.
    bool mostrou = true;
    // The report package takes the argument text directly, where the filter package takes the kind
    // as a number. The callback is there only to close a window that should not appear, so a
    // failure does not block the run.
    EXPECT_EQ(chama(QStringLiteral("_ShortageReportScreen"), QStringLiteral("2|0|99|0|"),
                    [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); }, &mostrou),
              QString());
    EXPECT_FALSE(mostrou);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Nenhum registro de pedido faturado foi encontrado!"));
}

TEST_F(ShortageReport, BuilderWithNothingToChooseClosesByItself)
{
    // No orders exist here either, so carregar has nothing to offer. The package must then end
    // without a window and without an error text.
    executa(QStringLiteral("DELETE FROM CLIENTE"));
    instalaPacotes({QStringLiteral("_ShortageReportBuilderScreen")});
    bool mostrou = true;
    EXPECT_EQ(chama(QStringLiteral("_ShortageReportBuilderScreen"), 2,
                    [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); }, &mostrou),
              QString());
    EXPECT_FALSE(mostrou);
}

} // namespace
