/*
 * Checks a timed notice at three levels. The presenter's countdown and its clock are tested
 * without a window, the stored setting is tested against a configuration file, and the real
 * package is loaded and driven as a user would. In the last part a helper shows the notice, lets
 * the test act on it and returns the button captions that appeared, while the setting is read back
 * from the configuration table.
 */
#include "support/ModalDriver.h"

#include "foundation/config/ConfigFixture.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageAbi.h"
#include "foundation/utils/PackageLoader.h"
#include "screens/importinfo/presenter/ImportInfoPresenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using screens::ImportInfoPresenter;
using screens::ImportInfoTimings;
using testsupport::ModalDriver;

namespace {

// Builds the expected caption: legenda(true, 3) is "&F10 Fechar", a line break and "(3 segundos)".
// The accelerator mark belongs to the first caption alone; later ones come without it.
QString legenda(bool primeira, int segundos)
{
    return (primeira ? QStringLiteral("&F10 Fechar") : QStringLiteral("F10 Fechar")) + QStringLiteral("\r\n(")
           + QString::number(segundos) + QStringLiteral(" segundos)");
}

TEST(ImportInfoCountdown, CaptionOfEachTickUntilItCloses)
{
    const struct
    {
        int tempoMs;
        std::vector<int> segundos;   // the caption before the first tick, then after each tick
    } casos[] = {
        {0, {0}},                    // the first tick closes
        {5000, {5, 4, 3, 2, 1, 0}},
        {2500, {2, 1, 0, 0}},        // truncated: 1500, 500, -500
        {999, {0, 0}},
        {-1000, {-1}},
    };
    // With 2500 the captions show 2, 1, 0 and 0, as integer division cuts 1500, 500 and -500 down
    // towards zero. A tick closes once the time left is zero or less, so the fourth one ends it.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tempoMs);
        ImportInfoPresenter p(c.tempoMs);
        std::vector<QString> vistas{p.legenda()};
        // Starts at 1 to count the closing tick, the one where passo() returns true and the loop
        // body does not run.
        int ticks = 1;
        while (!p.passo()) {
            vistas.push_back(p.legenda());
            // A countdown that did not end would loop for good; the limit turns that into a
            // failure.
            ASSERT_LT(++ticks, 20);
        }
        std::vector<QString> esperadas;
        for (size_t i = 0; i < c.segundos.size(); ++i)
            esperadas.push_back(legenda(i == 0, c.segundos[i]));
        EXPECT_EQ(vistas, esperadas);
        EXPECT_EQ(ticks, int(c.segundos.size()));   // it closes at the tick after the last caption
    }
}

TEST(ImportInfoCountdown, TheClockIsShortenedNeverLengthened)
{
    // Factors between 0 and 1 shorten the normal tick of 1000 ms. With 2.0, 0.0 and -1.0 it stays
    // at 1000, and 0.0001 would give 0.1 ms but yields 1, so the timer interval does not drop to
    // zero.
    const struct
    {
        double fator;
        int tickMs;
    } casos[] = {{0.01, 10}, {0.5, 500}, {1.0, 1000}, {2.0, 1000}, {0.0, 1000}, {-1.0, 1000}, {0.0001, 1}};
    for (const auto &c : casos)
        EXPECT_EQ(ImportInfoTimings{}.scaled(c.fator).tickMs, c.tickMs) << c.fator;
}

class ImportInfoSetting : public configtest::ConfigTest
{
};

TEST_F(ImportInfoSetting, StoresWhetherTheNoticeShowsAgain)
{
    escreverIni("[VANTORIM]\r\n");
    Configuracao::Ref cfg;
    // The meaning is turned round: true stands for the checked box, "do not show again", and
    // stores NAO; false stores SIM.
    EXPECT_EQ(screens::gravaExibicao(*cfg, true), 0);
    EXPECT_EQ(tabela().value(QStringLiteral("VANTORIM/EXIBIRTELAIMPORTACAO")), QStringLiteral("NAO"));
    EXPECT_EQ(screens::gravaExibicao(*cfg, false), 0);
    EXPECT_EQ(tabela().value(QStringLiteral("VANTORIM/EXIBIRTELAIMPORTACAO")), QStringLiteral("SIM"));
    EXPECT_TRUE(sink.mensagens.isEmpty());
}

TEST_F(ImportInfoSetting, AFailedWriteIsReported)
{
    Configuracao::Ref cfg;   // no FERROLO.INI: nothing can be written
    // Messages from before the write do not count, so the list is emptied and the one checked
    // below comes from gravaExibicao.
    sink.mensagens.clear();
    EXPECT_EQ(screens::gravaExibicao(*cfg, true), -1);
    ASSERT_FALSE(sink.mensagens.isEmpty());
    const configtest::Mensagem &m = sink.mensagens.last();
    EXPECT_EQ(m.tipo, QStringLiteral("AVIS"));
    EXPECT_EQ(m.texto, QStringLiteral("Nao foi possível gravar as configurações"));
    EXPECT_EQ(m.titulo, QStringLiteral("Erro gravando no FERROLO.INI"));
}

// The real package, loaded as the load hand-over does, with a clock of 100 ms.
class ImportInfoScreen : public configtest::ConfigTest
{
protected:
    void SetUp() override
    {
        // The base comes first, since it prepares the program folder and the configuration helpers
        // used below.
        configtest::ConfigTest::SetUp();
        escreverIni("[VANTORIM]\r\nDIRETORIOBPL=bpl\\\r\n");
        // The notice lasts 3000 ms and is switched on; the tests below count on both values.
        linhas({{QStringLiteral("TEMPOEXIBICAOTELAIMPORTACAO"), QStringLiteral("3000")},
                {QStringLiteral("EXIBIRTELAIMPORTACAO"), QStringLiteral("SIM")}});
        QDir().mkpath(programa + QStringLiteral("bpl"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/_ImportInfoScreen.Bpl"),
                                programa + QStringLiteral("bpl/_ImportInfoScreen.Bpl")));
        ASSERT_TRUE(QFile::link(QStringLiteral(Q_TEST_DIST_DIR "/lib"), programa + QStringLiteral("lib")));
        Utils::diretorioBpl = QStringLiteral("bpl\\");
        // Set before the package is loaded. The factor shortens the tick from 1000 to 100 ms, but
        // each tick still takes a full second off the countdown, so the captions stay the same.
        qputenv("Q_SCREEN_TIMING_SCALE", "0.1");
        cfg = std::make_unique<Configuracao::Ref>();
    }
    void TearDown() override
    {
        // The configuration is released before the base class removes what it was built on, in the
        // reverse order of SetUp.
        cfg.reset();
        qunsetenv("Q_SCREEN_TIMING_SCALE");
        Utils::diretorioBpl.clear();
        configtest::ConfigTest::TearDown();
    }

    // Shows the notice; `acao` drives it. The button's captions as they change.
    QStringList mostrar(const std::function<void(QWidget *)> &acao)
    {
        QStringList legendas;
        QTimer observador;
        // A QPointer turns null when the dialog deletes its button, so a late tick of the observer
        // does not touch a destroyed object.
        QPointer<QPushButton> botao;
        QObject::connect(&observador, &QTimer::timeout, [&] {
            if (botao && (legendas.isEmpty() || legendas.last() != botao->text()))
                legendas << Utils::detail::ownedCopy(botao->text());
        });
        // The driver must exist before LoadBpl, which shows the notice and comes back after it has
        // closed.
        ModalDriver driver([&](QWidget *w) {
            botao = w->findChild<QPushButton *>(QStringLiteral("spbSair"));
            legendas << Utils::detail::ownedCopy(botao->text());
            // One millisecond is far below the 100 ms tick, so no caption is missed; the
            // comparison above drops the repeats.
            observador.start(1);
            acao(w);
        });
        Utils::LoadBpl(QStringLiteral("_ImportInfoScreen"));
        Utils::unLoadBpl(QStringLiteral("_ImportInfoScreen"));
        EXPECT_TRUE(driver.shown);
        EXPECT_FALSE(QApplication::activeModalWidget());
        return legendas;
    }

    QString exibir() { return tabela().value(QStringLiteral("VANTORIM/EXIBIRTELAIMPORTACAO")); }

    std::unique_ptr<Configuracao::Ref> cfg;
};

TEST_F(ImportInfoScreen, ClosesByItselfAndStoresTheCheckedBox)
{
    QString aposClique;
    const QStringList legendas = mostrar([&](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Atualização da base de dados"));
        QTest::mouseClick(w->findChild<QCheckBox *>(QStringLiteral("chkMensagem")), Qt::LeftButton);
        aposClique = exibir();   // the click writes at once
    });
    EXPECT_EQ(aposClique, QStringLiteral("NAO"));
    // From 3000 ms the captions run 3, 2, 1, 0, and the next tick closes the notice.
    EXPECT_EQ(legendas, QStringList({legenda(true, 3), legenda(false, 2), legenda(false, 1), legenda(false, 0)}));
    EXPECT_EQ(exibir(), QStringLiteral("NAO"));
    EXPECT_TRUE(sink.mensagens.isEmpty());
    EXPECT_EQ(Utils::extraiVersao(QStringLiteral("_ImportInfoScreen.Bpl")), QStringLiteral("1.0.2.1"));
}

TEST_F(ImportInfoScreen, F10AndTheCloseBoxCloseAtOnce)
{
    const struct
    {
        const char *caso;
        bool marcar;
        std::function<void(QWidget *)> fechar;
        const char *exibir;
    } casos[] = {
        {"F10", false, [](QWidget *w) { QTest::keyClick(w, Qt::Key_F10); }, "SIM"},
        {"F10 with the box checked", true, [](QWidget *w) { QTest::keyClick(w, Qt::Key_F10); }, "NAO"},
        {"the button", false,
         [](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("spbSair")), Qt::LeftButton); },
         "SIM"},
        {"the close box with the box checked", true, [](QWidget *w) { w->close(); }, "NAO"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Starts as true so that the check below fails if the driver did not run at all.
        bool escFecha = true;
        const QStringList legendas = mostrar([&](QWidget *w) {
            if (c.marcar)
                QTest::mouseClick(w->findChild<QCheckBox *>(QStringLiteral("chkMensagem")), Qt::LeftButton);
            QTest::keyClick(w, Qt::Key_Escape);   // not a way out
            escFecha = !w->isVisible();
            c.fechar(w);
        });
        EXPECT_FALSE(escFecha);
        // A single caption proves that the notice closed before the first tick and did not run out
        // by itself.
        EXPECT_EQ(legendas, QStringList({legenda(true, 3)}));
        // The cases share one configuration file. The second leaves NAO behind, yet the third
        // expects SIM without touching the box, so closing has to store the state of the box as
        // well.
        EXPECT_EQ(exibir(), QString::fromLatin1(c.exibir));
    }
    EXPECT_TRUE(sink.mensagens.isEmpty());
}

} // namespace
