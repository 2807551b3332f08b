#include "foundation/utils/Progress.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

namespace Utils {

ProgressSink &nullProgress()
{
    static ProgressSink sink;
    return sink;
}

void pumpEventsExceptInput()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Input held back waits for the event loop's next wake-up; without one it
    // would sit in the queue until some other event came.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

void PainelEBarra::setMaximum(int m)
{
    if (m_barra) {
        m_barra->setMaximum(m);
        m_barra->update();
    }
}

void PainelEBarra::setPosition(int p)
{
    if (m_barra)
        m_barra->setPosition(p);
}

QString PainelEBarra::text() const
{
    return m_painel ? m_painel->text() : QString();
}

void PainelEBarra::setText(const QString &t)
{
    if (m_painel)
        m_painel->setText(t);
}

void PainelEBarra::update()
{
    if (m_painel)
        m_painel->update();
    if (m_barra)
        m_barra->update();
    pumpEventsExceptInput();
}

} // namespace Utils
