#include "foundation/utils/Progress.h"

#include <QCoreApplication>

namespace Utils {

ProgressSink &nullProgress()
{
    static ProgressSink sink;
    return sink;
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
    QCoreApplication::processEvents();
}

} // namespace Utils
