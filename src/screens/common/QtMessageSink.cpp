/*
 * Shows the program's messages and questions as Qt boxes. Both calls run their own event loop and
 * return only once the box is closed. Installing the sink routes the messages of Utils here.
 */
#include "screens/common/QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace screens {

namespace {

QMessageBox::Icon iconOf(const QString &kind)
{
    if (kind == u"ERRO")
        return QMessageBox::Critical;
    if (kind == u"AVIS")
        return QMessageBox::Warning;
    return QMessageBox::Information;
}

} // namespace

QString displayText(const QString &text)
{
    // Pairs go first: "a\r\nb" becomes "a\nb", whereas replacing lone "\r" first would give two
    // breaks.
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

void QtMessageSink::show(const QString &kind, const QString &text, const QString &caption)
{
    QMessageBox box(iconOf(kind), caption, displayText(text), QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool QtMessageSink::askYesNo(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Question, caption, displayText(text), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // Closing the box without choosing counts as no.
    return box.exec() == QMessageBox::Yes;
}

void installQtMessageSink()
{
    // Static because it is handed over by address and must outlive this call.
    static QtMessageSink sink;
    Utils::setMessageSink(&sink);
}

} // namespace screens
