/*
 * Splits the question text once, in the constructor, and then carries the user's answer from the
 * window back to the caller.
 */
#pragma once

#include <QString>
#include <QStringList>

namespace screens {

// A yes/no question carried in one text: "caption|header|question|line|...".
class ConfirmMessagePresenter
{
public:
    explicit ConfirmMessagePresenter(const QString &text);

    // An empty text opens no window.
    bool shouldShow() const { return !m_text.isEmpty(); }
    QString caption() const { return m_caption; }
    QString header() const { return m_header; }
    QString question() const { return m_question; }
    QStringList lines() const { return m_lines; }

    void answerYes() { m_answer = QStringLiteral("sim"); }
    void answerNo() { m_answer = QStringLiteral("nao"); }
    QString answer() const { return m_answer; }

private:
    QString m_text;
    // Kept when the text's caption part is empty.
    QString m_caption = QStringLiteral("Atenção");
    QString m_header;
    QString m_question;
    QStringList m_lines;
    // Counts as the answer when the window is closed without a choice; only answerYes() turns it
    // into "sim".
    QString m_answer = QStringLiteral("nao");
};

} // namespace screens
