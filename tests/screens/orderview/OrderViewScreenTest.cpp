// The _OrderListReportScreen and _OrderViewScreen_EXE packages, loaded by
// name and driven with keys.
#include "screens/orderreport/OrderFixture.h"

#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QTableView>
#include <QTest>

namespace {

using ordertest::ModalDriver;

// Drives the order picker and the order list as installed packages, through real key presses and
// mouse clicks. Each test opens a package with chama, whose callback receives the window, reads
// what it needs and must close it with a key. What was read goes into locals of the test and is
// checked after the call, together with the database and the messages kept by the sink.
class OrderViewScreen : public ordertest::OrderTest
{
protected:
    void SetUp() override
    {
        ordertest::OrderTest::SetUp();
        // The report package is installed as well because F9 in the picker opens it.
        instalaPacotes({QStringLiteral("_OrderListReportScreen"), QStringLiteral("_OrderViewScreen_EXE"),
                        QStringLiteral("_OrderReportScreen")});
    }
};

TEST_F(OrderViewScreen, PickerF9OpensTheReportOfTheChosenOrder)
{
    pedido(1, 4, {{"NUMPEDIDO", 30}});
    pedido(2, 4, {{"NUMPEDIDO", 20}});
    item(1, 1, 1);
    item(2, 2, 1);
    QString relatorio, pedidoEscolhido;
    bool habilitado = false;
    // Declared outside the callback so that the second driver outlives the block that creates it.
    std::unique_ptr<ModalDriver> segundo;
    const QString erro = chama(QStringLiteral("_OrderListReportScreen"), QString(), [&](QWidget *w) {
        auto *pedidos = w->findChild<QComboBox *>(QStringLiteral("DBLCmbPedido"));
        habilitado = pedidos->isEnabled();
        // Read before the index changes: number 20 comes first although its order was stored
        // second.
        pedidoEscolhido = Utils::detail::ownedCopy(pedidos->currentText());
        pedidos->setCurrentIndex(1);
        w->findChild<QComboBox *>(QStringLiteral("CmbOrdem"))->setCurrentIndex(1);
        // The preview of the report opens over the picker.
        segundo = std::make_unique<ModalDriver>([&](QWidget *preview) {
            // The title is taken only from a real preview, but Esc goes to whatever window came
            // up, so an unexpected one is closed too and relatorio stays empty.
            if (qobject_cast<QPrintPreviewDialog *>(preview))
                relatorio = Utils::detail::ownedCopy(preview->windowTitle());
            QTest::keyClick(preview, Qt::Key_Escape);
        });
        QTest::keyClick(w, Qt::Key_F9);
        // Back from the preview the picker may not be the active window yet:
        // Esc reaches the dialog without a shortcut.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(erro, QString());
    EXPECT_TRUE(habilitado);
    EXPECT_EQ(pedidoEscolhido, QStringLiteral("20"));
    EXPECT_EQ(relatorio, QStringLiteral("Relatório de pedido"));
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(OrderViewScreen, PickerWithoutBilledOrdersEndsF9InTheErrorBox)
{
    pedido(1, 1);
    // Starts as true, so the check below fails if the callback never ran.
    bool habilitado = true;
    const QString erro = chama(QStringLiteral("_OrderListReportScreen"), QString(), [&](QWidget *w) {
        habilitado = w->findChild<QComboBox *>(QStringLiteral("DBLCmbPedido"))->isEnabled();
        // With no order to choose, the report gets an argument without a code and fails to open.
        // The picker shows that error itself, and its own call still returns an empty text.
        QTest::keyClick(w, Qt::Key_F9);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(erro, QString());
    EXPECT_FALSE(habilitado);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].kind, QStringLiteral("ERRO"));
    EXPECT_TRUE(sink.shown[0].text.startsWith(QStringLiteral("Erro na abertura do modulo"))) << sink.shown[0].text.toStdString();
}

TEST_F(OrderViewScreen, DeleteModeMarksWithTheMouseAndDeletesWithF9)
{
    for (int c : {1, 2, 3})
        pedido(c, 1);
    QString titulo;
    bool maximizada = false;
    int linhas = 0;
    const QString erro = chama(QStringLiteral("_OrderViewScreen_EXE"), QStringLiteral("2"), [&](QWidget *w) {
        titulo = Utils::detail::ownedCopy(w->windowTitle());
        maximizada = w->isMaximized();
        auto *grade = w->findChild<QTableView *>(QStringLiteral("DbgridListaPedidosRel"));
        linhas = grade->model()->rowCount();
        for (int linha : {0, 2}) {
            // visualRect gives viewport coordinates, so the click is sent to the viewport. Rows 0
            // and 2 are orders 1 and 3.
            const QRect celula = grade->visualRect(grade->model()->index(linha, 6));
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        }
        QTest::keyClick(w, Qt::Key_F9);
        QTest::keyClick(w, Qt::Key_F10);
    });
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(titulo, QStringLiteral("Excluir Pedidos"));
    EXPECT_TRUE(maximizada);
    EXPECT_EQ(linhas, 3);
    // One question covers both marked orders.
    ASSERT_EQ(sink.asked.size(), 1);
    // Deleting sets status 3 and keeps the rows in PEDIDO.
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODPEDIDO FROM PEDIDO WHERE CODSTATUSPEDIDO = 3 ORDER BY 1")),
              (QStringList{"1", "3"}));
    EXPECT_TRUE(chama(QStringLiteral("_OrderViewScreen_EXE"), QStringLiteral("x"), [](QWidget *) {})
                    .contains(QStringLiteral("not a valid integer")));
}

} // namespace
