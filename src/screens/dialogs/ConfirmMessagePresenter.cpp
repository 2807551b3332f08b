#include "screens/dialogs/ConfirmMessagePresenter.h"

namespace screens {

namespace {

// The text before the first '|' (all of it when there is none); removes
// through that '|'.
QString takePart(QString &rest)
{
    const qsizetype bar = rest.indexOf(u'|');
    if (bar < 0) {
        const QString part = rest;
        rest.clear();
        return part;
    }
    const QString part = rest.left(bar);
    rest.remove(0, bar + 1);
    return part;
}

} // namespace

ConfirmMessagePresenter::ConfirmMessagePresenter(const QString &text)
    : m_text(text)
{
    if (m_text.isEmpty())
        return;
    QString rest = m_text;
    if (!rest.endsWith(u'|'))
        rest += u'|';
    const QString caption = takePart(rest);
    if (!caption.isEmpty())
        m_caption = caption;
    m_header = takePart(rest);
    m_question = takePart(rest);
    while (!rest.isEmpty())
        m_lines << takePart(rest);
}

} // namespace screens
