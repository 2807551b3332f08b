// The Qt message sink and the window helpers shared by the screens.
#include "foundation/utils/Messages.h"
#include "screens/common/QtMessageSink.h"
#include "screens/common/ScreenHelpers.h"

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Reads the message box as soon as it shows, then presses `button`.
struct BoxReader
{
    explicit BoxReader(QMessageBox::StandardButton button)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            timer.stop();
            icon = box->icon();
            text = box->text();
            caption = box->windowTitle();
            modality = box->windowModality();
            buttons = box->buttons().size();
            box->button(button)->click();
        });
        timer.start(10);
    }

    QTimer timer;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text, caption;
    Qt::WindowModality modality = Qt::NonModal;
    qsizetype buttons = 0;
};

class QtSink : public ::testing::Test
{
protected:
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
        EXPECT_TRUE(Utils::messageSink().askYesNo(QStringLiteral("Deseja?"), QStringLiteral("Q")));
        EXPECT_EQ(reader.buttons, 2);
        EXPECT_EQ(reader.icon, QMessageBox::Question);
    }
    BoxReader reader(QMessageBox::No);
    EXPECT_FALSE(Utils::messageSink().askYesNo(QStringLiteral("Deseja?"), QStringLiteral("Q")));
}

TEST(ScreenHelpers, ColoursAndFixedColumns)
{
    EXPECT_GE(Utils::QdeCores(), 256);

    QStandardItemModel model(2, 3);
    QTreeView view;
    view.setModel(&model);
    Utils::ResizeList(&view);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view.header()->sectionResizeMode(i), QHeaderView::Fixed);

    QWidget window;
    window.show();
    Utils::minimizar(&window);
    EXPECT_FALSE(window.isVisible());
    Utils::restaurar(&window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());

    Utils::SetAsMainForm(&window);
    Utils::escondeDaBarra();
    EXPECT_FALSE(window.isVisible());
    Utils::mostraNaBarra();
    EXPECT_TRUE(window.isVisible());
    Utils::SetAsMainForm(nullptr);
}
