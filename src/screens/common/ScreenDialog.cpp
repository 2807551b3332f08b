/*
 * Common building blocks of the screens: the name band, a dialog base that ties keys to buttons, a
 * wait cursor bound to a scope, and helpers that give buttons, grids and windows one look and
 * place. The widgets created here belong to their Qt parent, which deletes them.
 */
#include "screens/common/ScreenDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableView>

namespace screens {

BrandPanel::BrandPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlMarca"));
    // Without this a child widget would not paint the background colour set below.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x68));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    auto *label = new QLabel(QStringLiteral("Quillotra de Pedidos"), this);
    QFont f = label->font();
    f.setBold(true);
    // Relative to the application font: 8 points become 12.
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
    // Going through click makes the key obey the button's state, so a disabled button ignores it.
    connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

void centerOnDesktop(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // The frame includes the title bar, so the whole window is centred and not just its
        // contents.
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

Ampulheta::Ampulheta()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Ampulheta::~Ampulheta()
{
    solta();
}

void Ampulheta::solta()
{
    // Qt keeps override cursors on a stack. The flag makes the destructor skip its turn after an
    // early release, which would otherwise take away the cursor of an enclosing Ampulheta.
    if (m_ativa)
        QApplication::restoreOverrideCursor();
    m_ativa = false;
}

QPushButton *botaoDaBarra(QWidget *parent, const char *nome, const char *texto)
{
    auto *b = new QPushButton(QString::fromUtf8(texto), parent);
    b->setObjectName(QString::fromUtf8(nome));
    // Buttons in a dialog are auto-default otherwise, and Enter could trigger them.
    b->setAutoDefault(false);
    b->setFlat(true);
    // A click leaves the focus in the field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void gradeDeLinhas(QTableView *grade)
{
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
}

} // namespace screens
