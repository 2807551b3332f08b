// The real dialog packages, loaded by name and driven with keys and clicks.
#include "foundation/utils/Package.h"
#include "foundation/utils/ProgramFolder.h"
#include "foundation/utils/RecordingSink.h"

#include "foundation/utils/PackageLoader.h"
#include "screens/dialogs/FrmMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace Utils;

namespace {

// Acts on the modal window as soon as it shows; stops with the object.
class ModalDriver
{
public:
    // Must exist before the blocking call that opens the window, as the ticks arrive through that
    // window's event loop. It takes whichever modal window is active, without checking its name,
    // so only one driver should be waiting at a time.
    explicit ModalDriver(std::function<void(QWidget *)> action)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, action] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            if (!w->isActiveWindow()) {
                w->activateWindow();   // what the window manager does for a new window
                return;
            }
            // Stopping before the action keeps it to one run, even if the action itself processes
            // events.
            m_timer.stop();
            shown = true;
            action(w);
        });
        m_timer.start(10);
    }

    // Tells a window that was answered from one that never opened; the result text alone could be
    // the same for both.
    bool shown = false;

private:
    QTimer m_timer;
};

// Compares the whole text, including the & of a shortcut and trailing blanks, so "&Sim" and "Não "
// have to be given exactly so. Hidden buttons are passed over, because panels that are not in use
// may hold one with the same text. Gives null when nothing matches.
QPushButton *buttonWithText(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>()) {
        if (b->text() == text && b->isVisible())
            return b;
    }
    return nullptr;
}

// Texts read from a package's widgets may share the package's static data,
// kept apart from it: copies of our own.
QString own(const QString &s)
{
    return Utils::detail::ownedCopy(s);
}

// Presses a key where the user's keystroke would go.
void press(QWidget *w, Qt::Key key)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(target, key);
}

} // namespace

// Gives each test its own program folder with fresh copies of the three packages.
class DialogPackages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(prog.root + QStringLiteral("bpl"));
        for (const char *name : kPackages) {
            const QString file = QString::fromUtf8(name) + QStringLiteral(".Bpl");
            ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/") + file, prog.root + QStringLiteral("bpl/") + file));
        }
        diretorioBpl = QStringLiteral("bpl\\");
    }

    // Every package the test opened is closed again.
    void TearDown() override
    {
        // The count is asked for by the full path of the copy, built the same way as in SetUp.
        for (const char *name : kPackages) {
            const QString file = prog.root + QStringLiteral("bpl/") + QString::fromUtf8(name) + QStringLiteral(".Bpl");
            EXPECT_EQ(Utils::Package::openCount(file), 0) << name;
        }
    }

    // Drives both the copying and the check for open packages, so a package added here is covered
    // by both.
    static constexpr const char *kPackages[] = {"_ConfirmMessageScreen", "_OrderSendConfirmScreen",
                                                "_MessageBoxScreen"};

    // Runs _OrderSendConfirmScreen for `count` orders, pressing `key`.
    QString sendConfirm(const QVariant &count, Qt::Key key, QString *label = nullptr, QString *caption = nullptr)
    {
        // The texts are taken before the key is pressed, since the key closes the window. A null
        // pointer means the caller does not want that text.
        ModalDriver driver([&](QWidget *w) {
            if (label)
                *label = own(w->findChild<QLabel *>(QStringLiteral("lblPergunta"))->text());
            if (caption)
                *caption = own(w->windowTitle());
            press(w, key);
        });
        const ModuleHandle h = AbreBpl(QStringLiteral("_OrderSendConfirmScreen"), getDiretorioBPL());
        EXPECT_NE(h, nullptr);
        // A placeholder that is no valid answer, so an entry point that stores nothing is noticed.
        QString result = QStringLiteral("?");
        ExecutaBplVariant(h, count, QStringLiteral("IniciarProcesso"), result);
        fechardBpl(h);
        EXPECT_TRUE(driver.shown);
        return result;
    }

    // A member, so the folder and its settings exist before SetUp copies files into it.
    testsupport::ProgramFolder prog{"DIRETORIOBPL=bpl\\\r\n"};
    // Records messages that would be shown to the user; an empty list at the end of a test means
    // no error was reported on the way.
    testsupport::ScopedRecordingSink sink;
};

TEST_F(DialogPackages, ConfirmationShowsThePartsAndAnswersSim)
{
    QString caption, header, question, memo;
    ModalDriver driver([&](QWidget *w) {
        caption = own(w->windowTitle());
        header = own(w->findChild<QLabel *>(QStringLiteral("pnlCabecalho"))->text());
        question = own(w->findChild<QLabel *>(QStringLiteral("lblPergunta"))->text());
        memo = own(w->findChild<QPlainTextEdit *>(QStringLiteral("mnoDescricao"))->toPlainText());
        // A simulated mouse click, unlike click(), goes through the button's position and needs it
        // visible.
        QTest::mouseClick(buttonWithText(w, QStringLiteral("&Sim")), Qt::LeftButton);
    });
    // The parts are caption, header, question and then the memo's lines. The empty caption before
    // the first bar is replaced by "Atenção".
    EXPECT_EQ(abrirTelaMensagemConfirmacao(QStringLiteral("|Cabeçalho|Deseja continuar?|linha 1|linha 2")),
              QStringLiteral("sim"));
    EXPECT_TRUE(driver.shown);
    EXPECT_EQ(caption, QStringLiteral("Atenção"));
    EXPECT_EQ(header, QStringLiteral("Cabeçalho"));
    EXPECT_EQ(question, QStringLiteral("Deseja continuar?"));
    EXPECT_EQ(memo, QStringLiteral("linha 1\nlinha 2"));
    EXPECT_TRUE(sink.shown.isEmpty());
}

// Escape, the No button and an empty text all answer "nao"; shown is what separates the last case,
// where no window opens, from the first two.
TEST_F(DialogPackages, ConfirmationOtherAnswers)
{
    {
        ModalDriver driver([](QWidget *w) { press(w, Qt::Key_Escape); });
        EXPECT_EQ(abrirTelaMensagemConfirmacao(QStringLiteral("Título|C|P")), QStringLiteral("nao"));
        EXPECT_TRUE(driver.shown);
    }
    {
        ModalDriver driver([](QWidget *w) { buttonWithText(w, QStringLiteral("&Não"))->click(); });
        EXPECT_EQ(abrirTelaMensagemConfirmacao(QStringLiteral("Título|C|P")), QStringLiteral("nao"));
        EXPECT_TRUE(driver.shown);
    }
    {
        // An empty text opens nothing (a window would be closed by the driver).
        ModalDriver driver([](QWidget *w) { w->close(); });
        EXPECT_EQ(abrirTelaMensagemConfirmacao(QString()), QStringLiteral("nao"));
        EXPECT_FALSE(driver.shown);
    }
}

TEST_F(DialogPackages, SendConfirmationKeys)
{
    QString label, caption;
    // F9 is the only key here that confirms; Escape and F10 both answer "N".
    EXPECT_EQ(sendConfirm(QVariant(3), Qt::Key_F9, &label, &caption), QStringLiteral("S"));
    EXPECT_EQ(label, QStringLiteral("Confirma o envio de 3 pedido(s) selecionado(s)?"));
    EXPECT_EQ(caption, QStringLiteral("Confirmação de Envio"));
    EXPECT_EQ(sendConfirm(QVariant(3), Qt::Key_Escape), QStringLiteral("N"));
    // The count may also arrive as text, with the same wording as for a number. The label variable
    // is reused, so the next check sees this run's text.
    EXPECT_EQ(sendConfirm(QVariant(QStringLiteral("12")), Qt::Key_F10, &label), QStringLiteral("N"));
    EXPECT_EQ(label, QStringLiteral("Confirma o envio de 12 pedido(s) selecionado(s)?"));
}

TEST_F(DialogPackages, VersionMarkers)
{
    EXPECT_EQ(extraiVersao(QStringLiteral("_ConfirmMessageScreen.Bpl")), QStringLiteral("1.5.2.12"));
    EXPECT_EQ(extraiVersao(QStringLiteral("_OrderSendConfirmScreen.Bpl")), QStringLiteral("1.20.2.12"));
    EXPECT_EQ(extraiVersao(QStringLiteral("_MessageBoxScreen.Bpl")), QStringLiteral("1.22.2.12"));
    EXPECT_TRUE(sink.shown.isEmpty());
}

// Builds the form directly instead of loading its package, and reuses one form for three runs to
// show how the answer carries over.
TEST(MessageBoxForm, PanelsAndAnswer)
{
    screens::TFrmMessageBox form;
    EXPECT_EQ(form.resposta(), 0);
    EXPECT_EQ(form.size(), QSize(304, 196));
    form.setWindowTitle(QStringLiteral("Pergunta"));
    form.LblMsg->setText(QStringLiteral("Continuar?"));
    // Chooses the set of buttons for the run. The buttons become visible only when exec shows the
    // form, which is when buttonWithText looks for them.
    form.Panel3->show();
    {
        ModalDriver driver([](QWidget *w) { buttonWithText(w, QStringLiteral("Não "))->click(); });
        form.exec();
        EXPECT_TRUE(driver.shown);
    }
    EXPECT_EQ(form.resposta(), 1);
    {
        // Closing another way leaves the answer as it was.
        ModalDriver driver([](QWidget *w) { press(w, Qt::Key_Escape); });
        form.exec();
    }
    EXPECT_EQ(form.resposta(), 1);
    // Swaps the button panel while the answer is still 1, so the 0 expected at the end has to come
    // from the Ok button and not from the starting value.
    form.Panel3->hide();
    form.Panel2->show();
    {
        ModalDriver driver([](QWidget *w) { QTest::mouseClick(buttonWithText(w, QStringLiteral("Ok")), Qt::LeftButton); });
        form.exec();
    }
    EXPECT_EQ(form.resposta(), 0);
}
