/*
 * Draws a fixed-size splash window in code and serves as the view its own presenter writes to. The
 * constructor builds both labels, and setStepText followed by repaintNow puts a new step on
 * screen.
 */
#include "tools/maintenance/TSplash.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

TSplash::TSplash(const QString &caption, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::SplashScreen)
    , m_presenter(this)
{
    setWindowTitle(caption);
    setFixedSize(maintenance::SplashWidth, maintenance::SplashHeight);
    setAutoFillBackground(true);
    QPalette band = palette();
    band.setColor(QPalette::Window, QColor(0x1F, 0x1F, 0x1F));   // 2039583
    setPalette(band);

    m_logo = new QLabel(this);
    m_logo->setGeometry(0, 0, maintenance::SplashWidth, 200);
    m_logo->setAutoFillBackground(true);
    QPalette white = m_logo->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_logo->setPalette(white);
    m_logo->setAlignment(Qt::AlignCenter);
    // The logo is looked up from the current directory, not the program's folder; when none is
    // found the area stays plain white.
    const QString logo = maintenance::arquivoLogo(QDir::currentPath());
    if (!logo.isEmpty())
        m_logo->setPixmap(QPixmap(logo).scaledToHeight(200));

    m_step = new QLabel(maintenance::SplashPresenter::textoInicial(), this);
    m_step->setGeometry(10, 210, maintenance::SplashWidth - 60, 30);
    m_step->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_step->setStyleSheet(QStringLiteral("color: silver"));

    // Without a primary screen the position is left to the window system.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplash::setStepText(const QString &text)
{
    m_step->setText(text);
}

void TSplash::repaintNow()
{
    // repaint() paints at once instead of queueing an event, so the step shows even while the
    // event loop is blocked.
    repaint();
}
