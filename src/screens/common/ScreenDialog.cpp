#include "screens/common/ScreenDialog.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QShortcut>

namespace screens {

BrandPanel::BrandPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlMarca"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x68));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    auto *label = new QLabel(QStringLiteral("Quillotra de Pedidos"), this);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    label->setFont(f);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(label);
    setFixedHeight(48);
}

ScreenDialog::ScreenDialog(QWidget *parent)
    : QDialog(parent)
{
}

void ScreenDialog::bindKey(int key, QAbstractButton *button)
{
    auto *shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

void centerOnDesktop(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace screens
