#pragma once

#include <QDialog>
#include <QFrame>

class QAbstractButton;
class QPushButton;
class QTableView;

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

// The hourglass for as long as it lives.
class Ampulheta
{
public:
    Ampulheta();
    ~Ampulheta();
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;
    // Gives the cursor back before the end of the scope (once).
    void solta();

private:
    bool m_ativa = true;
};

// A flat button of a form's button bar, out of the focus chain and never the default.
QPushButton *botaoDaBarra(QWidget *parent, const char *nome, const char *texto);

// A read-only grid picked a whole row at a time, one row at most, without the row header.
void gradeDeLinhas(QTableView *grade);

// Centres a window on the primary screen.
void centerOnDesktop(QWidget *window);

} // namespace screens
