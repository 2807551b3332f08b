#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QAbstractItemModel;
class QComboBox;
class QObject;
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

// Widens the grid's visible columns to fill its viewport. First the minimum
// widths of the fields PRECOCUSTO (55), DESCONTO (45), PRAZO (33) and FLAGKIT
// (16); then, in the grids GrdProdutos, GrdPedido, GridPrecoProduto and
// GridProdutosVendidos, the rest goes to the DESCRICAO column (when shown),
// in any other grid it is shared among the columns in proportion to their
// widths. Columns are never narrowed.
void FixDBGridColumnsWidth(QTableView *grid);

// Closes the open list of every combo box the form owns; with fecharDataSets
// also closes every open data set shown through a DataSetModel it owns.
void fechaClientDataSetsAtivos(QObject *form, bool fecharDataSets);

// A click outside the combo box's open list closes the list and also acts
// where it was made, in the combo box's window, as on Windows (Qt on Linux
// only closes the list, so the click is lost). A click on the combo box
// itself only closes its list.
void repassaCliqueForaDaLista(QComboBox *combo);

// One entry of setDataSource: "<nome>=<valor>" with its data source.
struct FonteDados
{
    QString nome;
    QString valor;
    QAbstractItemModel *fonte = nullptr;
};
// Binds each entry's model to the item views and combo boxes of the form, in
// child order, whose name without its first character equals the entry's
// value (case-insensitive) and that have no data source yet. Repaints the form.
void setDataSource(QWidget *form, const QList<FonteDados> &lista);

} // namespace Utils
