// The real _ContactUs and _AboutScreen packages, loaded by name.
#include "foundation/config/ConfigFixture.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/PackageLoader.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

// Receives the addresses that would otherwise go to the desktop's browser or mail program.
// QDesktopServices calls the slot by its name, so the class needs Q_OBJECT, and the .moc include
// at the end of the file goes with it.
class Abridor : public QObject
{
    Q_OBJECT
public slots:
    void abrir(const QUrl &url) { abertos << url.toString(); }

public:
    QStringList abertos;
};

class ContactScreens : public configtest::ConfigTest
{
protected:
    void SetUp() override
    {
        configtest::ConfigTest::SetUp();
        // Written before any package runs: the phone keys become the rows of the contact list, and
        // the second section supplies the about panel's version and addresses.
        escreverIni("[VANTORIM]\r\nDIRETORIOBPL=bpl\\\r\nTELEFONESP=(11) 3333-4444\r\nTELEFONESPINT=0800 1\r\n"
                    "[QUILLOTRA]\r\nVERSAO=5.4.3.0\r\nSITEFABRICANTE=https://www.exemplo.com.br/\r\n"
                    "EMAILFABRICANTE=contato@exemplo.com.br\r\n");
        QDir().mkpath(programa + QStringLiteral("bpl"));
        for (const char *p : {"_ContactUs", "_AboutScreen"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/%1.Bpl").arg(QLatin1String(p)),
                                    programa + QStringLiteral("bpl/%1.Bpl").arg(QLatin1String(p))));
        ASSERT_TRUE(QFile::link(QStringLiteral(Q_TEST_DIST_DIR "/lib"), programa + QStringLiteral("lib")));
        // The name must match the slot abrir(QUrl). The handler keeps a pointer to abridor, which
        // is why TearDown removes it while the fixture still exists.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &abridor, "abrir");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &abridor, "abrir");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        configtest::ConfigTest::TearDown();
    }

    // Runs a package's form and performs acao on it once it is the active modal window. Returns
    // whether a window came up at all; an error thrown by the package ends up in erro instead of
    // leaving this method.
    bool abrir(const QString &pacote, const QString &argumento, const std::function<void(QWidget *)> &acao)
    {
        bool mostrada = false;
        QTimer timer;
        // Capturing by reference works because the timer is a local too, so it cannot tick after
        // this method has returned.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            if (!w->isActiveWindow()) {
                w->activateWindow();
                return;
            }
            // Stopped first, so that an action running the event loop is not entered twice.
            timer.stop();
            mostrada = true;
            acao(w);
        });
        // Started before the package is called, since that call blocks until the form closes.
        timer.start(10);
        const Utils::ModuleHandle h = Utils::AbreBpl(pacote, QStringLiteral("bpl\\"));
        EXPECT_NE(h, nullptr);
        QString resultado;
        try {
            Utils::ExecutaBpl(h, argumento, QStringLiteral("IniciarProcesso"), resultado);
        } catch (const Utils::Erro &e) {
            // Caught here so that the handle is still closed below. A later run without an error
            // does not clear the text.
            erro = e.message();
        }
        Utils::fechardBpl(h);
        return mostrada;
    }

    Abridor abridor;
    QString erro;
};

TEST_F(ContactScreens, ContactListAndF10)
{
    QStringList filiais;
    EXPECT_TRUE(abrir(QStringLiteral("_ContactUs"), QString(), [&](QWidget *w) {
        const QAbstractItemModel *m = w->findChild<QTableView *>(QStringLiteral("dbgFaleConosco"))->model();
        // Collected while the form is up, as name|phone|state, before F10 closes it.
        for (int i = 0; i < m->rowCount(); ++i)
            filiais << m->index(i, 0).data().toString() + u'|' + m->index(i, 1).data().toString() + u'|'
                    + m->index(i, 2).data().toString();
        QTest::keyClick(w, Qt::Key_F10);
    }));
    const QString sp = Utils::getDescricaoUf(QStringLiteral("SP"));
    EXPECT_EQ(filiais, (QStringList{sp + QStringLiteral("|(11) 3333-4444|SP"),
                                    sp + QStringLiteral(" - Interior|0800 1|SP")}));

    // Without the file the loader gets the package's error.
    QFile::remove(ini());
    // No window is expected, but the action still sends F10: should one appear, it gets closed and
    // the test fails instead of hanging.
    EXPECT_FALSE(abrir(QStringLiteral("_ContactUs"), QString(), [](QWidget *w) { QTest::keyClick(w, Qt::Key_F10); }));
    EXPECT_TRUE(erro.contains(QStringLiteral("Erro criando resultSet Fale Conosco")));
}

TEST_F(ContactScreens, AboutPanelPlacesItselfAndOpensTheWebPage)
{
    QPoint posicao;
    QString versao;
    bool emailVisivel = true;
    EXPECT_TRUE(abrir(QStringLiteral("_AboutScreen"), QStringLiteral("100,50,600,800"), [&](QWidget *w) {
        posicao = w->pos();
        // Read through the property system, so the test need not know the label's class.
        versao = w->findChild<QWidget *>(QStringLiteral("lbVersao"))->property("text").toString();
        // Must be read while the panel is up, because children of a hidden window always report
        // false. The variable starts as true, so an action that never ran cannot pass.
        emailVisivel = w->findChild<QWidget *>(QStringLiteral("jvImgEmail"))->isVisible();
        // click() runs the handlers before it returns, so the address is recorded before Escape
        // closes the panel.
        w->findChild<QPushButton *>(QStringLiteral("jvImgAcessar"))->click();
        QTest::keyClick(w, Qt::Key_Escape);
    }));
    // The caller's rectangle from the argument leads to this point: 100 + 100 across and 50 + 135
    // down.
    EXPECT_EQ(posicao, QPoint(200, 185));
    EXPECT_EQ(versao, QStringLiteral("Versão: 5.04.03"));
    EXPECT_FALSE(emailVisivel);
    EXPECT_EQ(abridor.abertos, QStringList{QStringLiteral("https://www.exemplo.com.br/")});
}

} // namespace

#include "ContactScreensTest.moc"
