/*
 * Checks that text handed to WidgetUi is shown as plain text, markup and all. Each dialog call
 * blocks in its own modal loop, so whenModal() has to be called first: it queues an inspection
 * that copies out the text format and then closes the window.
 */
#include "commclient/window/MainWindow.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs `inspect` on the modal window once it is up, then closes it.
void whenModal(std::function<void(QWidget *)> inspect)
{
    // The callback is captured by value because whenModal() returns before the timer fires; that
    // happens inside the dialog's event loop.
    QTimer::singleShot(0, [inspect] {
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        inspect(w);
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    });
}

} // namespace

// Texts that reach the dialogs may come from the server: never rendered as rich text.
TEST(ClientWidgets, ServerTextsAreShownAsPlainText)
{
    QWidget parent;
    commclient::WidgetUi ui(&parent, 1000);
    const QString html = QStringLiteral("<b>negrito</b><img src=\"x.png\">");

    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    whenModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        format = box->textFormat();
    });
    ui.showMessage(commclient::Ui::Kind::Warning, html, QStringLiteral("Aviso"));
    EXPECT_EQ(shown, html);
    EXPECT_EQ(format, Qt::PlainText);

    QList<Qt::TextFormat> formats;
    whenModal([&](QWidget *w) {
        for (QLabel *label : w->findChildren<QLabel *>())
            if (label->text() == html)
                formats << label->textFormat();
    });
    ui.openListBox(QStringLiteral("Escolha"), html, 5, {QStringLiteral("um"), QStringLiteral("dois")});
    // Exactly one label must carry the text; stopping here also keeps first() off an empty list.
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats.first(), Qt::PlainText);
}
