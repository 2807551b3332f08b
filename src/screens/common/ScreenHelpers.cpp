#include "screens/common/ScreenHelpers.h"

#include "foundation/utils/Globals.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

namespace Utils {

namespace {

QPointer<QWidget> g_mainForm;

void fixColumns(QHeaderView *header)
{
    for (int i = 0; i < header->count(); ++i)
        header->setSectionResizeMode(i, QHeaderView::Fixed);
}

} // namespace

qint64 QdeCores()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    return qint64(1) << qMin(screen->depth(), 62);
}

void SetAsMainForm(QWidget *form)
{
    g_mainForm = form;
}

QWidget *mainForm()
{
    if (g_mainForm)
        return g_mainForm;
    return qobject_cast<QWidget *>(pFormPrincipal.data());
}

void minimizar(QWidget *window)
{
    if (!window)
        return;
    window->showMinimized();
    window->hide();
}

void restaurar(QWidget *window)
{
    if (!window)
        return;
    window->showNormal();
    window->raise();
    window->activateWindow();
}

void escondeDaBarra()
{
    if (QWidget *main = mainForm())
        main->hide();
}

void mostraNaBarra()
{
    if (QWidget *main = mainForm()) {
        main->show();
        main->raise();
        main->activateWindow();
    }
}

void ResizeList(QTreeView *list)
{
    if (list)
        fixColumns(list->header());
}

void ResizeList(QTableView *list)
{
    if (list)
        fixColumns(list->horizontalHeader());
}

} // namespace Utils
