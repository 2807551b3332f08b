/*
 * Checks the logic behind the splash screen without opening a window. SplashPresenter passes steps
 * to a SplashView, which is replaced by a recorder here. The other two tests cover plain
 * functions: one computes where the splash and the window below it go, the other chooses the logo
 * file.
 */
#include "support/TempDir.h"
#include "tools/maintenance/Splash.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Records the texts and counts the repaints, so a test can tell that a step both changed the text
// and asked for an immediate repaint.
struct Gravador : maintenance::SplashView
{
    QStringList textos;
    int repinturas = 0;
    void setStepText(const QString &text) override { textos << text; }
    void repaintNow() override { ++repinturas; }
};

} // namespace

TEST(Splash, StepsAreShownAndCounted)
{
    Gravador view;
    maintenance::SplashPresenter p(&view);
    // The initial text is known to the presenter but is not sent to the view, whose list later
    // holds just the two steps.
    EXPECT_EQ(p.stepText(), QStringLiteral("Inicializando"));
    p.step(QStringLiteral("Um"));
    p.step(QStringLiteral("Dois"));
    EXPECT_EQ(view.textos, (QStringList{QStringLiteral("Um"), QStringLiteral("Dois")}));
    EXPECT_EQ(view.repinturas, 2);
    EXPECT_EQ(p.steps(), 2);
    EXPECT_EQ(p.stepText(), QStringLiteral("Dois"));
}

TEST(Splash, WindowPlacementUnderTheSplash)
{
    // screen height, splash top, splash left, splash height, window height, log band height
    struct Case { int h, top, left, sh, wh, lh; maintenance::Posicao esperada; };
    // Row one puts the window at 300 + 250 - 1 = 549. At 701 splash and window would end at 700,
    // so it is the log band that makes them too tall: the splash moves to (701 - 250 - 150) / 2 =
    // 150 and the window to 399. At 400 the free space is exactly 0, which counts as none. At 380
    // it is negative, and the splash top still stays at 0.
    const QList<Case> cases = {
        {1080, 300, 40, 250, 150, 160, {300, 549, 40}},   // room enough: right below
        {700, 300, 40, 250, 150, 160, {150, 399, 40}},    // too low: splash moves to half the free space
        {701, 300, 40, 250, 150, 160, {150, 399, 40}},    // integer halving
        {400, 300, 40, 250, 150, 160, {0, 198, 40}},      // no free space: top, window overlaps the band
        {380, 300, 40, 250, 150, 160, {0, 198, 40}},
    };
    for (const Case &c : cases) {
        const maintenance::Posicao p = maintenance::posicionarJanela(c.h, c.top, c.left, c.sh, c.wh, c.lh);
        EXPECT_EQ(p.splashTop, c.esperada.splashTop) << c.h;
        EXPECT_EQ(p.windowTop, c.esperada.windowTop) << c.h;
        EXPECT_EQ(p.windowLeft, c.esperada.windowLeft) << c.h;
    }
}

// A splash.jpg directly in the folder takes precedence over the one in Sistema, and with neither
// the result is empty.
TEST(Splash, LogoFromTheCurrentFolderTheLaterWins)
{
    struct Case { bool sistema; bool atual; const char *esperado; };
    const QList<Case> cases = {
        {false, false, ""},
        {true, false, "Sistema/splash.jpg"},
        {false, true, "splash.jpg"},
        {true, true, "splash.jpg"},
    };
    for (const Case &c : cases) {
        testsupport::TempDir dir;
        if (c.sistema)
            testsupport::writeFile(dir.file(QStringLiteral("Sistema/splash.jpg")), "s");
        if (c.atual)
            testsupport::writeFile(dir.file(QStringLiteral("splash.jpg")), "a");
        // An empty name stands for no logo, so it must become an empty text and not the path of
        // the folder itself.
        const QString esperado = *c.esperado ? dir.file(QString::fromLatin1(c.esperado)) : QString();
        EXPECT_EQ(maintenance::arquivoLogo(dir.path()), esperado) << c.esperado;
    }
}
