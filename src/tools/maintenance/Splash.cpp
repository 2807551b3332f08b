/*
 * Passes step texts to an optional view, places a program's window under the splash and finds the
 * logo file.
 */
#include "tools/maintenance/Splash.h"

#include <QFileInfo>

namespace maintenance {

void SplashPresenter::step(const QString &text)
{
    m_text = text;
    ++m_steps;
    if (m_view) {
        m_view->setStepText(text);
        m_view->repaintNow();
    }
}

Posicao posicionarJanela(int screenHeight, int splashTop, int splashLeft, int splashHeight,
                         int windowHeight, int logHeight)
{
    Posicao p;
    p.splashTop = splashTop;
    p.windowLeft = splashLeft;
    // With a screen of 768, splash top 100 and heights 250, 300 and 200, 748 < 850 holds: livre is
    // 218, the splash moves to 109 and the window to 358.
    if (screenHeight - 20 < splashTop + splashHeight + windowHeight + logHeight) {
        const int livre = screenHeight - splashHeight - windowHeight;
        // With no room for both, the splash goes to the top and the window covers its last 52
        // pixels.
        if (livre <= 0) {
            p.splashTop = 0;
            p.windowTop = splashHeight - 52;
            return p;
        }
        p.splashTop = livre / 2;
    }
    p.windowTop = p.splashTop + splashHeight - 1;
    return p;
}

QString arquivoLogo(const QString &currentFolder)
{
    QString logo;
    const QString base = currentFolder.endsWith(u'/') ? currentFolder : currentFolder + u'/';
    for (const QString &candidate : {base + QStringLiteral("Sistema/splash.jpg"), base + QStringLiteral("splash.jpg")}) {
        if (QFileInfo(candidate).isFile())
            logo = candidate;
    }
    return logo;
}

} // namespace maintenance
