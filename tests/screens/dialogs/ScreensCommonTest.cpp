// The Qt message sink and the window helpers shared by the screens.
#include "foundation/utils/Messages.h"
#include "screens/common/Aparencia.h"
#include "screens/common/QtMessageSink.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/common/SlotGuard.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/RecordingSink.h"
#include "foundation/dataset/DataSet.h"
#include "foundation/dataset/DataSetModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Reads the message box as soon as it shows, then presses `button`.
struct BoxReader
{
    // Construct it before the call that opens the box: that call blocks in its own event loop, and
    // the timer fires inside that loop. The reader must also outlive the call, because the lambda
    // writes to its fields through `this`.
    explicit BoxReader(QMessageBox::StandardButton button)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Until the box is the active modal window the cast gives null, and the next tick, 10
            // ms later, tries again.
            if (!box)
                return;
            timer.stop();
            icon = box->icon();
            text = box->text();
            caption = box->windowTitle();
            modality = box->windowModality();
            buttons = box->buttons().size();
            // Buttons stand in an order that depends on the platform, so the texts are sorted
            // below before a test compares them. The accelerator goes too: "&Sim" is kept as
            // "Sim".
            for (QAbstractButton *b : box->buttons())
                texts << b->text().remove(u'&');
            texts.sort();
            // The click ends the box's event loop, so whatever a test needs has to be read above.
            // `button` must be one the box really has, as box->button() returns null for others.
            box->button(button)->click();
        });
        timer.start(10);
    }

    QTimer timer;
    // The starting values differ from what the tests expect of a real box, so a box that did not
    // show fails the comparisons instead of passing them by chance.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text, caption;
    Qt::WindowModality modality = Qt::NonModal;
    qsizetype buttons = 0;
    QStringList texts;   // the buttons' texts without their accelerators, sorted
};

class QtSink : public ::testing::Test
{
protected:
    // The sink is shared by the whole process, so it is installed before each test and taken out
    // again afterwards, to keep later tests from opening real boxes.
    void SetUp() override { screens::installQtMessageSink(); }
    void TearDown() override { Utils::setMessageSink(nullptr); }
};

} // namespace

TEST_F(QtSink, MessageBoxesPerKind)
{
    const struct { const char *kind; QMessageBox::Icon icon; } cases[] = {
        {"ERRO", QMessageBox::Critical}, {"AVIS", QMessageBox::Warning}, {"INFO", QMessageBox::Information},
    };
    for (const auto &c : cases) {
        BoxReader reader(QMessageBox::Ok);
        // ExibeMsg returns after the reader has pressed OK. The text mixes "\r\n" with a lone
        // "\r", and both must arrive as one "\n", so three lines come out with no blank line
        // between them.
        Utils::ExibeMsg(QString::fromUtf8(c.kind), QStringLiteral("linha 1\r\nlinha 2\rfim"), QStringLiteral("Erro"));
        EXPECT_EQ(reader.icon, c.icon) << c.kind;
        EXPECT_EQ(reader.text, QStringLiteral("linha 1\nlinha 2\nfim"));
        EXPECT_EQ(reader.caption, QStringLiteral("Erro"));
        EXPECT_EQ(reader.modality, Qt::ApplicationModal);
        EXPECT_EQ(reader.buttons, 1);
    }
}

TEST_F(QtSink, YesNoQuestion)
{
    {
        BoxReader reader(QMessageBox::Yes);
        // The call blocks until the reader answers; Yes must come back as true and, below, No as
        // false. The first reader has its own scope, so the second starts with fresh fields.
        EXPECT_TRUE(Utils::messageSink().askYesNo(QStringLiteral("Deseja?"), QStringLiteral("Q")));
        EXPECT_EQ(reader.buttons, 2);
        EXPECT_EQ(reader.icon, QMessageBox::Question);
    }
    BoxReader reader(QMessageBox::No);
    EXPECT_FALSE(Utils::messageSink().askYesNo(QStringLiteral("Deseja?"), QStringLiteral("Q")));
}

// Qt's standard buttons in Portuguese, as every program sets its application up.
TEST_F(QtSink, StandardButtonsSpeakPortuguese)
{
    // The setup has to come before the boxes are built, since a box takes its button texts when
    // the buttons are created.
    screens::prepararAplicacao();
    {
        BoxReader reader(QMessageBox::Yes);
        EXPECT_TRUE(Utils::messageSink().askYesNo(QStringLiteral("Deseja?"), QStringLiteral("Q")));
        EXPECT_EQ(reader.texts, (QStringList{QStringLiteral("Não"), QStringLiteral("Sim")}));
    }
    BoxReader reader(QMessageBox::Cancel);
    // This box is opened directly and not through the sink, which shows that the translation holds
    // for the application and not just for the sink's own questions.
    EXPECT_EQ(QMessageBox::question(nullptr, QStringLiteral("Q"), QStringLiteral("Deseja?"),
                                    QMessageBox::Ok | QMessageBox::Cancel),
              QMessageBox::Cancel);
    EXPECT_EQ(reader.texts, (QStringList{QStringLiteral("Cancelar"), QStringLiteral("OK")}));
}

TEST(ScreenHelpers, ColoursAndFixedColumns)
{
    EXPECT_GE(Utils::QdeCores(), 256);

    QStandardItemModel model(2, 3);
    QTreeView view;
    view.setModel(&model);
    // A header's sections start out Interactive, so finding Fixed on the three columns proves that
    // the call changed them.
    Utils::ResizeList(&view);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view.header()->sectionResizeMode(i), QHeaderView::Fixed);

    QWidget window;
    window.show();
    // Minimising here means hiding: the window must no longer be visible. Restoring must bring it
    // back in its normal state, hence the second check on isMinimized().
    Utils::minimizar(&window);
    EXPECT_FALSE(window.isVisible());
    Utils::restaurar(&window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());

    // The next two calls take no window; they act on the one registered here.
    Utils::SetAsMainForm(&window);
    Utils::escondeDaBarra();
    EXPECT_FALSE(window.isVisible());
    Utils::mostraNaBarra();
    EXPECT_TRUE(window.isVisible());
    // The window lives on the stack, so the registration is cleared before it goes, or the helpers
    // would keep a pointer to a destroyed window.
    Utils::SetAsMainForm(nullptr);
}

TEST(ScreenHelpers, SetDataSourceBindsByNameWithoutFirstCharacter)
{
    QWidget form;
    auto *grid = new QTreeView(&form);
    grid->setObjectName(QStringLiteral("GrdPedidos"));
    auto *bound = new QTreeView(&form);
    bound->setObjectName(QStringLiteral("GrdItens"));
    QStandardItemModel own;
    bound->setModel(&own);
    auto *lookup = new QComboBox(&form);
    lookup->setObjectName(QStringLiteral("CmbCliente"));
    auto *filled = new QComboBox(&form);
    filled->setObjectName(QStringLiteral("CmbFilial"));
    filled->addItem(QStringLiteral("própria"));

    QStandardItemModel pedidos, itens, clientes, filiais;
    // A control matches when its object name without the first character equals the entry's second
    // text, ignoring case: "GrdPedidos" gives "rdPedidos", which matches "rdpedidos". The form has
    // no object name here, and the entries still bind, so the first text need not match it.
    Utils::setDataSource(&form, {
        {QStringLiteral("FrmPedido"), QStringLiteral("rdpedidos"), &pedidos},
        {QStringLiteral("FrmPedido"), QStringLiteral("RDITENS"), &itens},
        {QStringLiteral("FrmPedido"), QStringLiteral("mbCliente"), &clientes},
        {QStringLiteral("FrmPedido"), QStringLiteral("mbFilial"), &filiais},
    });

    // Two controls take the new model and two keep theirs, although the four names match. A view
    // that already has a model and a combo box that already has items are left alone.
    EXPECT_EQ(grid->model(), &pedidos);
    EXPECT_EQ(bound->model(), &own);       // already had a data source
    EXPECT_EQ(lookup->model(), &clientes);
    EXPECT_NE(filled->model(), &filiais);  // has a list of its own
}

TEST(ScreenHelpers, FechaClientDataSetsAtivosClosesOwnedDataSets)
{
    QWidget form;
    ds::DataSet set;
    set.setFieldDefs({ds::FieldDef{QStringLiteral("COD"), ds::FieldType::Integer}});
    set.open();
    set.append();
    set.fieldByName(QStringLiteral("COD")).setInteger(1);
    set.post();
    // The data set is no child of the form. The model, which the form owns and deletes, is the
    // link through which the helper can reach the set.
    new ds::DataSetModel(&set, &form);

    // With false the call must leave the set open; the same call with true closes it.
    Utils::fechaClientDataSetsAtivos(&form, false);
    EXPECT_TRUE(set.isActive());
    Utils::fechaClientDataSetsAtivos(&form, true);
    EXPECT_FALSE(set.isActive());
}

TEST(ScreenHelpers, FixDBGridColumnsWidthFillsTheGrid)
{
    ds::DataSet set;
    set.setFieldDefs({ds::FieldDef{QStringLiteral("CODPRODUTO"), ds::FieldType::Integer},
                      ds::FieldDef{QStringLiteral("DESCRICAO"), ds::FieldType::Text, 60},
                      ds::FieldDef{QStringLiteral("DESCONTO"), ds::FieldType::Integer},
                      ds::FieldDef{QStringLiteral("FLAGKIT"), ds::FieldType::Integer}});
    set.open();
    ds::DataSetModel model(&set);

    // The same columns are fitted under two object names, because the name decides who gets the
    // spare width: "GrdProdutos" gives it to DESCRICAO, while another name shares it among the
    // columns.
    for (const char *nome : {"GrdProdutos", "OutraGrade"}) {
        QTableView grid;
        grid.setObjectName(QString::fromLatin1(nome));
        grid.setModel(&model);
        grid.resize(600, 200);
        grid.show();
        // The header's minimum is set below the starting width of 10, so that it neither replaces
        // that width nor hides the minimums the helper applies itself.
        grid.horizontalHeader()->setMinimumSectionSize(5);
        for (int c = 0; c < 4; ++c)
            grid.setColumnWidth(c, 10);
        Utils::FixDBGridColumnsWidth(&grid);
        // The viewport is measured and not the 600 pixels of the grid, since frame and row header
        // take part of that width.
        const int vista = grid.viewport()->width();
        int soma = 0;
        for (int c = 0; c < 4; ++c)
            soma += grid.columnWidth(c);
        EXPECT_EQ(soma, vista) << nome;
        EXPECT_GE(grid.columnWidth(2), 45) << nome;   // DESCONTO's minimum
        EXPECT_GE(grid.columnWidth(3), 16) << nome;   // FLAGKIT's
        if (QString::fromLatin1(nome) == u"GrdProdutos") {
            // The columns start at 10 each. DESCONTO rises to 45, FLAGKIT to 16, and CODPRODUTO
            // keeps its 10, so DESCRICAO gets the viewport width less 71.
            EXPECT_EQ(grid.columnWidth(0), 10);          // the rest went to DESCRICAO
            EXPECT_EQ(grid.columnWidth(2), 45);
            EXPECT_EQ(grid.columnWidth(1), vista - 10 - 45 - 16);
        } else {
            // Sharing takes CODPRODUTO above its starting 10 and DESCONTO above its minimum of 45.
            EXPECT_GT(grid.columnWidth(0), 10);          // shared among all
            EXPECT_GT(grid.columnWidth(2), 45);
        }
        // Already filled: nothing changes, nothing is narrowed.
        const int antes = grid.columnWidth(1);
        // A second call on a filled grid must be harmless, so that a screen can repeat it without
        // the columns drifting.
        Utils::FixDBGridColumnsWidth(&grid);
        EXPECT_EQ(grid.columnWidth(1), antes);
    }
}

TEST(SlotGuard, AnErrorInASlotIsShownNotThrownIntoTheEventLoop)
{
    // Messages are recorded and not shown, so no modal box blocks the test.
    testsupport::ScopedRecordingSink sink;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Pedidos"));
    auto *button = new QPushButton(&window);
    std::function<void()> body;
    int ran = 0;
    // The guarded slot captures `body` by reference, so one connection serves all the cases:
    // assigning a new body changes what the next click runs.
    QObject::connect(button, &QPushButton::clicked, &window, screens::guardSlot(&window, [&] {
                         // Counted before the body runs, because three of the four bodies throw
                         // and would skip anything after them.
                         ++ran;
                         body();
                     }));

    // The cases cover the program's own exception, a standard one, a thrown value that is no
    // exception object and so has no text to show, and a body that ends normally. An empty `shown`
    // marks the last.
    const struct { std::function<void()> body; QString shown; } cases[] = {
        {[] { throw Utils::Erro(QStringLiteral("Pedido já enviado")); }, QStringLiteral("Pedido já enviado")},
        {[] { throw std::runtime_error("falha padrão"); }, QStringLiteral("falha padrão")},
        {[] { throw 42; }, QStringLiteral("Erro desconhecido")},
        {[] {}, QString()},
    };
    for (const auto &c : cases) {
        sink.shown.clear();
        body = c.body;
        // click() runs the slot before it returns, so the recorded message can be checked on the
        // next lines.
        button->click();
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(sink.shown.isEmpty());
            continue;
        }
        // ASSERT and not EXPECT, because the lines below index the first message and need it to
        // exist.
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.shown[0].kind, QStringLiteral("ERRO"));
        EXPECT_EQ(sink.shown[0].text, c.shown);
        EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Pedidos"));
    }
    // Four clicks gave four runs: an error in one did not disconnect the slot or stop the later
    // ones.
    EXPECT_EQ(ran, 4);

    // A window without a title: the caption is "Erro".
    window.setWindowTitle(QString());
    sink.shown.clear();
    body = [] { throw std::runtime_error("x"); };
    button->click();
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Erro"));
}
