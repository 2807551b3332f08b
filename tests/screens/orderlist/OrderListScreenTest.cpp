// The _OrderListScreen and _OrderExportScreen packages, loaded by name and
// driven with the mouse and keys.
#include "screens/orderlist/OrderListFixture.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using ordertest::ModalDriver;
using Utils::detail::ownedCopy;

// Runs the real packages instead of the presenter. The confirmation package is installed as well,
// because F5 on the list screen opens it.
class OrderListScreen : public orderlisttest::OrderListTest
{
protected:
    void SetUp() override
    {
        OrderListTest::SetUp();
        instalar(envio(), {QStringLiteral("_OrderListScreen"), QStringLiteral("_OrderExportScreen"),
                           QStringLiteral("_OrderSendConfirmScreen")});
    }

    // "IniciarProcesso" as the main program calls it: the error of a failed
    // call, the text result in `resultado`.
    QString abre(const QString &pacote, const QVariant &argumento, const std::function<void(QWidget *)> &acao,
                 QString &resultado)
    {
        // The driver has to exist before the call: the screen runs modally inside
        // ExecutaBplVariant, so the action must already be waiting when it appears.
        ModalDriver driver(acao);
        const Utils::ModuleHandle h = Utils::AbreBpl(pacote, Utils::getDiretorioBPL());
        EXPECT_NE(h, nullptr);
        QString erro;
        // A marker that no test expects. A test that then finds an empty result knows the package
        // wrote it.
        resultado = QStringLiteral("?");
        try {
            Utils::ExecutaBplVariant(h, argumento, QStringLiteral("IniciarProcesso"), resultado);
        } catch (const std::exception &e) {
            // The text is copied while the package is still loaded, and the catch lets fechardBpl
            // run after a failed call too.
            erro = QString::fromUtf8(e.what());
        }
        Utils::fechardBpl(h);
        EXPECT_TRUE(driver.shown);
        return erro;
    }

    // Column 8 is the last of the nine and holds the mark. visualRect gives viewport coordinates,
    // so the click goes to the viewport and not to the table itself.
    static void clicaMarca(QWidget *w, int linha)
    {
        auto *grade = w->findChild<QTableView *>(QStringLiteral("dbgPedidos"));
        const QRect celula = grade->visualRect(grade->model()->index(linha, 8));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    }

    // A string from a package can point at literal data inside its library, which is gone after
    // the unload. ownedCopy keeps the text usable for the checks made after abre returns.
    static QString painel(QWidget *w) { return ownedCopy(w->findChild<QLabel *>(QStringLiteral("PnlQtdedeIntens"))->text()); }

    // "<name>" per visible button, followed by "+" when enabled.
    static QStringList botoes(QWidget *w)
    {
        QStringList r;
        for (const char *nome : {"BtnEnviar", "spbNovoPedido", "spbEditar", "spbRelatorio", "spbArquivar", "BitVoltar"}) {
            auto *b = w->findChild<QPushButton *>(QLatin1String(nome));
            // Visibility is asked relative to the screen, so a button hidden by the screen is left
            // out. The export screen thus yields just BtnEnviar and BitVoltar.
            if (b->isVisibleTo(w))
                r << QLatin1String(nome) + (b->isEnabled() ? QStringLiteral("+") : QString());
        }
        return r;
    }

    // Gives one "code:status" text per order. The sort is on that text, so code 10 would come
    // before 2; the tests here use single digits.
    QStringList status()
    {
        return testsupport::column(banco(), QStringLiteral("SELECT CODPEDIDO || ':' || CODSTATUSPEDIDO FROM PEDIDO ORDER BY 1"));
    }
};

TEST_F(OrderListScreen, MarksWithMouseAndSpaceRefusesTheSendAndDeletes)
{
    pedido(1, 1, {{"NUMPEDIDO", 10}});
    pedido(2, 7, {{"NUMPEDIDO", 20}});
    // Status 4 is not among those the list screen shows, so three orders give two rows.
    pedido(3, 4, {{"NUMPEDIDO", 30}});
    QString titulo, resultado;
    int linhas = 0;
    QStringList paineis, estados;
    const QString erro = abre(QStringLiteral("_OrderListScreen"), QVariant(), [&](QWidget *w) {
        titulo = ownedCopy(w->windowTitle());
        auto *grade = w->findChild<QTableView *>(QStringLiteral("dbgPedidos"));
        linhas = grade->model()->rowCount();
        paineis << painel(w);
        estados << botoes(w).join(u' ');
        clicaMarca(w, 0);
        paineis << painel(w);
        estados << botoes(w).join(u' ');
        // Space toggles the current row, so the row is made current first. Column 0 shows that the
        // key works outside the mark column.
        grade->setCurrentIndex(grade->model()->index(1, 0));
        QTest::keyClick(grade, Qt::Key_Space);
        paineis << painel(w);
        estados << botoes(w).join(u' ');
        QTest::keyClick(w, Qt::Key_F7);   // disabled: nothing
        QTest::keyClick(w, Qt::Key_F5);   // refused: awaiting invoicing
        // Asks once and deletes both marked orders. The refused F5 before it must have kept the
        // marks, or there would be nothing to delete.
        QTest::keyClick(w, Qt::Key_F9);
        paineis << painel(w);
        estados << botoes(w).join(u' ');
        // Packs both counts into one number: 2 rows before and 0 after give 2 + 10 * 0 = 2, while
        // one row left over would give 12.
        linhas += 10 * grade->model()->rowCount();
        QTest::keyClick(w, Qt::Key_F10);
    }, resultado);
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(resultado, QString());
    EXPECT_EQ(titulo, QStringLiteral("Enviar Pedidos"));
    EXPECT_EQ(linhas, 2) << "two rows, none after the delete";
    EXPECT_EQ(paineis, (QStringList{"Nenhum pedido selecionado", "1 pedido selecionado", "2 pedidos selecionados",
                                    "Nenhum pedido selecionado"}));
    EXPECT_EQ(estados, (QStringList{"BtnEnviar spbNovoPedido+ spbEditar spbRelatorio spbArquivar BitVoltar+",
                                    "BtnEnviar+ spbNovoPedido+ spbEditar+ spbRelatorio+ spbArquivar+ BitVoltar+",
                                    "BtnEnviar+ spbNovoPedido+ spbEditar spbRelatorio spbArquivar+ BitVoltar+",
                                    "BtnEnviar spbNovoPedido+ spbEditar spbRelatorio spbArquivar BitVoltar+"}));
    // The single message is the F5 refusal; neither the disabled F7 nor the delete adds one.
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Não é possível enviar pedidos que estão aguardando o faturamento!"));
    ASSERT_EQ(sink.asked.size(), 1);
    // Deleting sets status 3 and keeps the row, even for order 2, which was at 7. The unlisted
    // order 3 keeps its 4.
    EXPECT_EQ(status(), (QStringList{"1:3", "2:3", "3:4"}));
}

// The main program's edit label passes the integer 1: the caption changes.
TEST_F(OrderListScreen, IntegerOneOpensForEdition)
{
    pedido(1, 1);
    QString titulo;
    int linhas = 0;
    {
        // The inner block ends the driver before the package is unloaded below.
        ModalDriver driver([&](QWidget *w) {
            titulo = ownedCopy(w->windowTitle());
            linhas = w->findChild<QTableView *>(QStringLiteral("dbgPedidos"))->model()->rowCount();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        Utils::LoadBpl(QStringLiteral("_OrderListScreen"), QVariant(1));
        EXPECT_TRUE(driver.shown);
    }
    Utils::unLoadBpl(QStringLiteral("_OrderListScreen"));
    EXPECT_EQ(titulo, QStringLiteral("Editar Pedidos"));
    EXPECT_EQ(linhas, 1);
}

// F5 through the confirmation package and the communication client of the
// program folder: cancelled first, then confirmed; the screen then closes.
TEST_F(OrderListScreen, SendRunsTheClientWithPedidoPed)
{
    usuario(7);
    pedido(1, 1, {{"NUMPEDIDO", 20}});
    pedido(2, 102, {{"NUMPEDIDO", 10}});
    item(1, 1, 1);
    item(2, 2, 2);
    const QString cliente = programa + QStringLiteral("Main");
    // The script stands in for the client and copies the upload file and the INI file while it
    // runs, so the checks see exactly what a client would find at that moment.
    testsupport::writeFile(cliente, "#!/bin/sh\n"
                                    "cp \"" + envio().toUtf8() + "Pedido.ped\" \"" + programa.toUtf8() + "enviado.ped\"\n"
                                    "cp \"" + programa.toUtf8() + "FERROLO.INI\" \"" + programa.toUtf8() + "ini.txt\"\n"
                                    "exit 0\n");
    // Without the execute permission the script could not be started as a program.
    QFile::setPermissions(cliente, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QString resultado, confirmacao;
    bool abertaDepoisDoCancelamento = false, fechou = false;
    // Declared outside the action so that the driver outlives the lambda that arms it, and can be
    // replaced for the second attempt.
    std::unique_ptr<ModalDriver> segundo;
    const QString erro = abre(QStringLiteral("_OrderListScreen"), QVariant(), [&](QWidget *w) {
        clicaMarca(w, 0);
        clicaMarca(w, 1);
        // Armed before F5 is sent, because the key click does not return until the confirmation
        // dialog has closed.
        segundo = std::make_unique<ModalDriver>([&](QWidget *d) {
            confirmacao = ownedCopy(d->windowTitle());
            // The key goes to the focused widget, as a real key press would, and to the dialog
            // itself when nothing has the focus. F10 cancels here and F9 confirms below.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_F10);
        });
        QTest::keyClick(w, Qt::Key_F5);
        // A cancelled send must leave the list open and no Pedido.ped in the upload folder.
        abertaDepoisDoCancelamento = w->isVisible() && !QFileInfo::exists(envio() + QStringLiteral("Pedido.ped"));
        segundo = std::make_unique<ModalDriver>([&](QWidget *d) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_F9);
        });
        QTest::keyClick(w, Qt::Key_F5);
        fechou = !w->isVisible();
    }, resultado);
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(resultado, QString());
    EXPECT_FALSE(confirmacao.isEmpty());
    EXPECT_TRUE(abertaDepoisDoCancelamento);
    EXPECT_TRUE(fechou);
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.shown.value(0).text.toStdString();

    const QByteArray enviado = testsupport::readFile(programa + QStringLiteral("enviado.ped"));
    // A direct export of the same two orders serves as the reference, so the test needs no copy of
    // the file format.
    Pedido().exportaPedidoTxt(dir.file(QStringLiteral("referencia.ped")), {QStringLiteral("2"), QStringLiteral("1")});
    EXPECT_EQ(enviado, testsupport::readFile(dir.file(QStringLiteral("referencia.ped"))));
    // Order 2 carries number 10 and so comes before order 1, which carries 20: the number decides,
    // not the code.
    EXPECT_LT(enviado.indexOf("PEDIDO_D,'','','1','10'"), enviado.indexOf("PEDIDO_D,'','','1','20'"))
        << enviado.toStdString();
    // Read from the copy the script made, which holds the options as they were during the run.
    EXPECT_TRUE(core::IniFile(programa + QStringLiteral("ini.txt"))
                    .readString(QStringLiteral("RUNTIME"), QStringLiteral("OPTIONS"))
                    .startsWith(QStringLiteral("OPERACAO=pedido;NUMPROXPEDIDO=7;DESCONTOPRAZOUNICO=0;")));
}

TEST_F(OrderListScreen, ExportMarksChoosesTheFileAndWritesIt)
{
    pedido(1, 4, {{"NUMPEDIDO", 30}});
    pedido(2, 0, {{"NUMPEDIDO", 10}});
    // Status 3 marks a deleted order. It is not listed, so it must not reach the XML either.
    pedido(3, 3, {{"NUMPEDIDO", 20}});
    item(1, 1, 1);
    item(2, 2, 2);
    const QString arquivo = dir.file(QStringLiteral("exportados.xml"));
    QString titulo, resultado, dialogo;
    QStringList paineis, estados;
    int linhas = 0;
    std::unique_ptr<ModalDriver> segundo;
    const QString erro = abre(QStringLiteral("_OrderExportScreen"), QVariant(), [&](QWidget *w) {
        titulo = ownedCopy(w->windowTitle());
        linhas = w->findChild<QTableView *>(QStringLiteral("dbgPedidos"))->model()->rowCount();
        paineis << painel(w);
        estados << botoes(w).join(u' ');
        estados << ownedCopy(w->findChild<QPushButton *>(QStringLiteral("BtnEnviar"))->text());
        for (int k : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
            QTest::keyClick(w, Qt::Key(k));   // nothing: no order marked
        clicaMarca(w, 0);
        clicaMarca(w, 1);
        paineis << painel(w);
        estados << botoes(w).join(u' ');
        segundo = std::make_unique<ModalDriver>([&](QWidget *d) {
            // Another modal window could trigger the driver, so anything but a file dialog is left
            // alone.
            auto *salvar = qobject_cast<QFileDialog *>(d);
            if (!salvar)
                return;
            dialogo = ownedCopy(salvar->windowTitle());
            // This is the name of the line edit in Qt's own file dialog, so the test depends on
            // the non-native dialog being used.
            auto *nome = salvar->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            nome->setText(arquivo);
            QTest::keyClick(nome, Qt::Key_Return);
        });
        QTest::keyClick(w, Qt::Key_F9);
        paineis << painel(w);
        estados << botoes(w).join(u' ');
        // The export leaves the screen open, unlike a completed send, so it has to be closed here.
        QTest::keyClick(w, Qt::Key_Escape);
    }, resultado);
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(resultado, QString());
    EXPECT_EQ(titulo, QStringLiteral("Exportar XML"));
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(dialogo, QStringLiteral("Exportar pedido"));
    // The export screen's own wording appears just at the start. Once marks have been set and
    // cleared, the panel uses the same text as the list screen.
    EXPECT_EQ(paineis, (QStringList{"Está prestes a exportar 0 pedido(s).", "2 pedidos selecionados",
                                    "Nenhum pedido selecionado"}));
    // The second entry is the caption of BtnEnviar, which serves as the export button here. The
    // others are the button states at the start, after marking and after the export.
    EXPECT_EQ(estados, (QStringList{"BtnEnviar BitVoltar+", "F9 &Exportar", "BtnEnviar+ BitVoltar+", "BtnEnviar BitVoltar+"}));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].kind, QStringLiteral("INFO"));
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Pedido(s) exportado(s) com sucesso!"));
    const QString xml = QString::fromUtf8(testsupport::readFile(arquivo));
    EXPECT_GE(xml.indexOf(QStringLiteral("NUMPEDIDO=\"10\"")), 0) << xml.toStdString();
    EXPECT_GT(xml.indexOf(QStringLiteral("NUMPEDIDO=\"30\"")), xml.indexOf(QStringLiteral("NUMPEDIDO=\"10\"")));
    EXPECT_EQ(xml.indexOf(QStringLiteral("NUMPEDIDO=\"20\"")), -1);
    EXPECT_EQ(status(), (QStringList{"1:4", "2:0", "3:3"})) << "statuses unchanged";
}

} // namespace
