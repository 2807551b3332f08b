#pragma once

#include <QtGlobal>

class QTableView;
class QTreeView;
class QWidget;

// Window helpers shared by the programs and the screen packages.
namespace Utils {

// Colours of the primary screen: 2 to the power of its depth; 0 without a screen.
qint64 QdeCores();
// The window that restaurar and mostraNaBarra bring back to the front.
void SetAsMainForm(QWidget *form);
QWidget *mainForm();
void minimizar(QWidget *window);
void restaurar(QWidget *window);
// Hide / show again the application's main window (and its taskbar entry).
void escondeDaBarra();
void mostraNaBarra();
// Fixes every column at its current width.
void ResizeList(QTreeView *list);
void ResizeList(QTableView *list);

} // namespace Utils
