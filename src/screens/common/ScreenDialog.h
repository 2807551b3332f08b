#pragma once

#include <QDialog>
#include <QFrame>

class QAbstractButton;

namespace screens {

// The system's name band at the top of every screen.
class BrandPanel : public QFrame
{
    Q_OBJECT
public:
    explicit BrandPanel(QWidget *parent = nullptr);
};

// Base of the screen packages' dialogs: a function key clicks its button
// (whatever control has the focus) and Esc closes.
class ScreenDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ScreenDialog(QWidget *parent = nullptr);

    void bindKey(int key, QAbstractButton *button);
};

// Centres a window on the primary screen.
void centerOnDesktop(QWidget *window);

} // namespace screens
