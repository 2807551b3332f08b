// The real _SettingsScreen package, loaded by name and driven with keys.
#include "SettingsFixture.h"

#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageLoader.h"
#include "support/TextFit.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs the real settings package inside a modal loop. SetUp builds a program folder holding the
// package and its libraries, and abrir loads the package from there, starts it and blocks until
// its window closes. Meanwhile a timer hands the window to the test's callback, which fills fields
// and sends keys. The tests then compare the INI file, the loaded configuration, the table and the
// message sink with what the closing key should have left.
class SettingsScreen : public settingstest::SettingsTest
{
protected:
    void SetUp() override
    {
        settingstest::SettingsTest::SetUp();
        core::IniFile(ini()).writeString(QStringLiteral("VANTORIM"), QStringLiteral("DIRETORIOBPL"), QStringLiteral("bpl\\"));
        QDir().mkpath(programa + QStringLiteral("bpl"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/_SettingsScreen.Bpl"),
                                programa + QStringLiteral("bpl/_SettingsScreen.Bpl")));
        ASSERT_TRUE(QFile::link(QStringLiteral(Q_TEST_DIST_DIR "/lib"), programa + QStringLiteral("lib")));
        // Global state shared by the whole process, so TearDown clears it again for the next test.
        Utils::diretorioBpl = QStringLiteral("bpl\\");
    }
    void TearDown() override
    {
        Utils::diretorioBpl.clear();
        settingstest::SettingsTest::TearDown();
    }

    // Opens the screen as the main program does; `acao` drives the window.
    bool abrir(const std::function<void(QWidget *)> &acao)
    {
        bool mostrada = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            // Activation takes effect later, through the event loop, and shortcuts need an active
            // window, so the callback waits for another tick.
            if (!w->isActiveWindow()) {
                w->activateWindow();
                return;
            }
            // Stopped before acao runs: a key that opens a nested event loop would otherwise let
            // the next tick run acao again.
            timer.stop();
            mostrada = true;
            acao(w);
        });
        timer.start(10);
        const Utils::ModuleHandle h = Utils::AbreBpl(QStringLiteral("_SettingsScreen"), Utils::getDiretorioBPL());
        EXPECT_NE(h, nullptr);
        QString resultado;
        Utils::ExecutaBpl(h, QString(), QStringLiteral("IniciarProcesso"), resultado);
        Utils::fechardBpl(h);
        return mostrada;
    }

    static void tecla(QWidget *w, Qt::Key k) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, k); }
};

TEST_F(SettingsScreen, F10DropsChangesAndF9Writes)
{
    const struct
    {
        const char *caso;
        Qt::Key tecla;
        const char *servidor;
    } casos[] = {{"F10", Qt::Key_F10, "10.0.0.1"}, {"Esc", Qt::Key_Escape, "10.0.0.1"}, {"F9", Qt::Key_F9, "172.16.0.2"}};
    QStringList naoCabem;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_TRUE(abrir([&](QWidget *w) {
            for (const QString &l : testsupport::naoCabem(w))
                naoCabem << Utils::detail::ownedCopy(l);
            auto *ip = w->findChild<QLineEdit *>(QStringLiteral("EdtEnderecoIP"));
            ip->setText(QStringLiteral("172.16.0.2"));
            w->findChild<QLineEdit *>(QStringLiteral("edLogin"))->setText(QStringLiteral("farmacia"));
            w->findChild<QLineEdit *>(QStringLiteral("edSenha"))->setText(QStringLiteral("x"));
            tecla(w, c.tecla);
            // A window that is still open would keep the modal loop running and abrir would not
            // return.
            if (w->isVisible())
                tecla(w, Qt::Key_Escape);
        }));
        EXPECT_EQ(iniValor(QStringLiteral("SERVERIP")), QString::fromUtf8(c.servidor));
        EXPECT_EQ(cfg->get()->SERVERIP, QString::fromUtf8(c.servidor));
    }
    EXPECT_TRUE(sink.mensagens.isEmpty()) << sink.mensagens.value(0).texto.toStdString();
    EXPECT_TRUE(naoCabem.isEmpty()) << naoCabem.join(u'\n').toStdString();
}

TEST_F(SettingsScreen, ARefusedSaveStaysOpenOnItsPage)
{
    int pagina = -1;
    int nivel = -1;
    EXPECT_TRUE(abrir([&](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("edLogin"))->setText(QStringLiteral("farmacia"));
        w->findChild<QLineEdit *>(QStringLiteral("edSenha"))->setText(QStringLiteral("x"));
        w->findChild<QLineEdit *>(QStringLiteral("edtMascara"))->clear();   // layout 9 is chosen
        auto *paginas = w->findChild<QTabWidget *>(QStringLiteral("PaginaConfig"));
        // Starts away from the mask's page, so ending on index 4 shows that the refused F9 changed
        // the page.
        paginas->setCurrentIndex(5);
        tecla(w, Qt::Key_B);
        nivel = w->findChild<QSlider *>(QStringLiteral("trckLeituraBanco"))->value();
        tecla(w, Qt::Key_F9);
        pagina = paginas->currentIndex();
        EXPECT_TRUE(w->isVisible());
        tecla(w, Qt::Key_F10);
    }));
    EXPECT_EQ(nivel, 2);
    EXPECT_EQ(pagina, 4);
    ASSERT_FALSE(sink.mensagens.isEmpty());
    EXPECT_TRUE(sink.mensagens[0].texto.startsWith(QStringLiteral("Uma máscara")));
    // The slider had reached 2, yet neither the refused F9 nor the closing F10 stored it.
    EXPECT_EQ(tabelaValor(QStringLiteral("NIVELLEITURABANCO")), QString());
}

} // namespace
