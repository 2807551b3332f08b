// The real _LaboratoryScreen package, loaded by name and driven with keys.
#include "support/ModalDriver.h"
#include "support/TextFit.h"
#include "LaboratoryFixture.h"

#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageAbi.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/Package.h"
#include "foundation/utils/RecordingSink.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using testsupport::ModalDriver;

// Sends the key to whatever widget holds the focus at that moment, so a sequence of presses
// follows the focus as the form moves it. A widget must have the focus, hence its use from actions
// that run while the picker is open.
void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

class LaboratoryScreen : public labtest::LaboratoryTest
{
protected:
    void SetUp() override
    {
        labtest::LaboratoryTest::SetUp();
        testsupport::writeFile(programa + QStringLiteral("FERROLO.INI"),
                               "[SORVANE]\r\nSUBMODEL=Q0005\r\n[VANTORIM]\r\nDIRETORIOBPL=bpl\\\r\n");
        // QFile::copy does not create folders, so bpl has to exist before the package is copied
        // into it.
        QDir().mkpath(programa + QStringLiteral("bpl"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/_LaboratoryScreen.Bpl"), pacote()));
        // The installed layout: the package finds the libraries in <program>/lib.
        ASSERT_TRUE(QFile::link(QStringLiteral(Q_TEST_DIST_DIR "/lib"), programa + QStringLiteral("lib")));
        // This global outlives the fixture, so TearDown clears it. It has to name the same folder
        // as DIRETORIOBPL above, because escolher loads the package through getDiretorioBPL.
        Utils::diretorioBpl = QStringLiteral("bpl\\");
    }

    void TearDown() override
    {
        // Every open must have been matched by a close, including any made by extraiVersao in the
        // last test. The check comes before the base TearDown.
        EXPECT_EQ(Utils::Package::openCount(pacote()), 0);
        Utils::diretorioBpl.clear();
        labtest::LaboratoryTest::TearDown();
    }

    QString pacote() const { return programa + QStringLiteral("bpl/_LaboratoryScreen.Bpl"); }

    // Opens the picker as the order screen does and lets `action` drive it.
    QString escolher(const std::function<void(QWidget *)> &action, const QVariantList &args = argumentos())
    {
        // The driver has to exist before the package is run: the call below does not return until
        // the picker closes, so `action` can only act from inside it.
        ModalDriver driver(action);
        const Utils::ModuleHandle h = Utils::AbreBpl(QStringLiteral("_LaboratoryScreen"), Utils::getDiretorioBPL());
        EXPECT_NE(h, nullptr) << (sink.shown.isEmpty() ? std::string() : sink.shown.last().text.toStdString());
        // Starts as a value the picker does not give, so a call that leaves it unwritten is not
        // mistaken for "0", the answer to a cancelled choice.
        QString result = QStringLiteral("?");
        Utils::ExecutaBplVariant(h, QVariant(args), QStringLiteral("IniciarProcesso2"), result);
        Utils::fechardBpl(h);
        EXPECT_TRUE(driver.shown);
        return result;
    }

    testsupport::ScopedRecordingSink sink;
};

TEST_F(LaboratoryScreen, KeysGiveTheChosenCodeOrZero)
{
    const struct
    {
        const char *caso;
        std::function<void(QWidget *)> teclas;
        const char *resultado;
    } casos[] = {
        {"Esc", [](QWidget *) { press(Qt::Key_Escape); }, "0"},
        {"F10", [](QWidget *) { press(Qt::Key_F10); }, "0"},
        {"F9 on the first row", [](QWidget *) { press(Qt::Key_F9); }, "1"},
        {"typed search, F9",
         [](QWidget *) {
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cax"));
             press(Qt::Key_F9);
         },
         "5"},
        {"Down, Enter in the grid",
         [](QWidget *) {
             // The first row is code 1, as the F9 case shows, so one Down reaches the second row,
             // code 4.
             press(Qt::Key_Down);
             press(Qt::Key_Return);
         },
         "4"},
        {"counts, then Down and F9",
         [](QWidget *w) {
             // The click goes near the left edge, on the box itself, since the middle of a wide
             // check box can fall outside its clickable area. Turning the counts on drops code 4
             // from the list 1, 4, 5, so the same single Down now lands on 5.
             QTest::mouseClick(w->findChild<QCheckBox *>(QStringLiteral("chkQuantidade")), Qt::LeftButton, {}, QPoint(4, 4));
             press(Qt::Key_Down);
             press(Qt::Key_F9);
         },
         "5"},
    };
    // Each case opens and closes the package anew, so no search text or selected row carries over
    // to the next.
    for (const auto &c : casos)
        EXPECT_EQ(escolher(c.teclas), QString::fromUtf8(c.resultado)) << c.caso;
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(LaboratoryScreen, TheFormShowsTheListItsBoxesAndFonts)
{
    QString titulo, pesquisa;
    QStringList naoCabem;   // with the counts shown
    // Each flag starts at the opposite of the value expected below, so the checks fail if the
    // action does not run.
    bool negrito = false, segundaCaixa = true, colunaQuantidade = true, segundaDepois = false;
    int linhas = 0, linhasComQuantidade = 0, fonteInformacao = 0;
    QVariantList argumentos = labtest::LaboratoryTest::argumentos();
    argumentos[0] = 10;
    const QString resultado = escolher(
        [&](QWidget *w) {
            // The checks run after escolher has closed the package. A QStringLiteral keeps its
            // text in the image of its library, so strings that outlive the package go through
            // ownedCopy.
            titulo = Utils::detail::ownedCopy(w->windowTitle());
            negrito = w->font().bold();
            fonteInformacao = w->findChild<QLabel *>(QStringLiteral("lblInformacao"))->font().pointSize();
            auto *grade = w->findChild<QTableView *>(QStringLiteral("GridLaboratorios"));
            auto *segunda = w->findChild<QCheckBox *>(QStringLiteral("chrExibirLaboratorios"));
            segundaCaixa = segunda->isVisible();
            colunaQuantidade = !grade->isColumnHidden(1);
            linhas = grade->model()->rowCount();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("b"));
            pesquisa = Utils::detail::ownedCopy(w->findChild<QLineEdit *>(QStringLiteral("EdtLaboratorio"))->text());
            // The state without counts has been read by now. The new row count is read straight
            // after the click, so the list must be refreshed within it.
            w->findChild<QCheckBox *>(QStringLiteral("chkQuantidade"))->click();
            linhasComQuantidade = grade->model()->rowCount();
            segundaDepois = segunda->isVisible() && !grade->isColumnHidden(1);
            naoCabem = testsupport::naoCabem(w);
            for (QString &l : naoCabem)
                l = Utils::detail::ownedCopy(l);
            // Closes the picker; without it the modal call in escolher would not return.
            press(Qt::Key_Escape);
        },
        argumentos);
    EXPECT_EQ(resultado, QStringLiteral("0"));
    EXPECT_EQ(titulo, QStringLiteral("Laboratório"));
    EXPECT_TRUE(negrito);
    EXPECT_EQ(fonteInformacao, 9);
    EXPECT_FALSE(segundaCaixa);
    EXPECT_FALSE(colunaQuantidade);
    EXPECT_EQ(linhas, 3);
    EXPECT_EQ(pesquisa, QStringLiteral("B"));   // upper case only
    EXPECT_EQ(linhasComQuantidade, 2);          // BETA has no product
    EXPECT_TRUE(segundaDepois);
    EXPECT_TRUE(naoCabem.isEmpty()) << naoCabem.join(u'\n').toStdString();
}

TEST_F(LaboratoryScreen, VersionMarker)
{
    EXPECT_EQ(Utils::extraiVersao(QStringLiteral("_LaboratoryScreen.Bpl")), QStringLiteral("1.22.2.13"));
    EXPECT_TRUE(sink.shown.isEmpty());
}

} // namespace
