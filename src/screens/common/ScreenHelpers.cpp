/*
 * Helpers that work on forms and their controls from outside: main form and window state, column
 * widths of grids, open lists and data sets, and binding models to controls by name. The form
 * recorded by SetAsMainForm is what the taskbar functions later hide and show. Those that search a
 * form walk Qt's object tree, so they reach nested controls but nothing parented elsewhere.
 */
#include "screens/common/ScreenHelpers.h"

#include "foundation/dataset/DataSet.h"
#include "foundation/dataset/DataSetModel.h"

#include <QAbstractItemView>
#include <algorithm>
#include <QComboBox>
#include <QStandardItemModel>

#include "foundation/utils/Globals.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTreeView>
#include <QWidget>
#include <QWindow>

namespace Utils {

namespace {

// Turns null by itself when the form is deleted, so mainForm never returns a dangling pointer to
// it.
QPointer<QWidget> g_mainForm;

void fixColumns(QHeaderView *header)
{
    // Covers only the columns present now, so the model has to be set before the call.
    for (int i = 0; i < header->count(); ++i)
        header->setSectionResizeMode(i, QHeaderView::Fixed);
}

// Watches the list of one combo box for a press outside it.
class RepasseClique : public QObject
{
public:
    // Being a child of the combo box, the filter is deleted with it and m_combo stays valid.
    explicit RepasseClique(QComboBox *combo)
        : QObject(combo), m_combo(combo)
    {
    }

protected:
    // An open popup receives presses made outside it, so a click on another control would merely
    // close the list. This filter closes the list and repeats the press for the window below.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto *lista = static_cast<QWidget *>(watched);
        const auto *e = static_cast<QMouseEvent *>(event);
        if (lista->rect().contains(e->position().toPoint()))
            return false;
        const QPoint global = e->globalPosition().toPoint();
        QWidget *janela = m_combo->window();
        const QPoint ponto = janela->mapFromGlobal(global);
        QWindow *alvo = janela->windowHandle();
        // Left to Qt: no native window, a press outside the form, or one on the combo box itself,
        // where a repeated press would open the list again.
        if (!alvo || !janela->rect().contains(ponto) || m_combo->rect().contains(m_combo->mapFromGlobal(global)))
            return false;
        // Closed first, since an open popup would keep taking the mouse.
        m_combo->hidePopup();
        QMouseEvent repetido(QEvent::MouseButtonPress, QPointF(ponto), QPointF(ponto), QPointF(global), e->button(),
                             e->buttons(), e->modifiers());
        // Sent to the window, which finds the control under the point. Returning true then stops
        // the original press from being handled as well.
        QCoreApplication::sendEvent(alvo, &repetido);
        return true;
    }

private:
    QComboBox *m_combo;
};

} // namespace

void repassaCliqueForaDaLista(QComboBox *combo)
{
    // The list's window: made on first use and kept by the combo box.
    combo->view()->window()->installEventFilter(new RepasseClique(combo));
}

qint64 QdeCores()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    // Two to the power of the depth: 24 bits give 16777216. The cap at 62 keeps the shift inside a
    // signed 64-bit number.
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
    // Fallback when no form was recorded or it has been deleted; null if the global object is not
    // a widget.
    return qobject_cast<QWidget *>(pFormPrincipal.data());
}

void minimizar(QWidget *window)
{
    if (!window)
        return;
    // Minimised before hiding, because showMinimized would make a hidden window visible again.
    window->showMinimized();
    window->hide();
}

void restaurar(QWidget *window)
{
    if (!window)
        return;
    // Undoes both the hiding and the minimised state; raising alone would do neither.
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

namespace {

// The field a grid column shows: the data set's field name, else the header.
QString campoDaColuna(const QTableView *grid, int column)
{
    // Any other model, a proxy included, is known only by its header text. Both ways give upper
    // case, which the comparisons of the callers rely on.
    if (const auto *m = qobject_cast<const ds::DataSetModel *>(grid->model()); m && m->dataSet()) {
        const int field = m->fieldOfColumn(column);
        const QList<ds::FieldDef> &defs = m->dataSet()->fieldDefs();
        if (field >= 0 && field < defs.size())
            return defs.at(field).name.toUpper();
    }
    return grid->model()->headerData(column, Qt::Horizontal).toString().toUpper();
}

int larguraMinima(const QString &campo)
{
    if (campo == u"PRECOCUSTO")
        return 55;
    if (campo == u"DESCONTO")
        return 45;
    if (campo == u"PRAZO")
        return 33;
    if (campo == u"FLAGKIT")
        return 16;
    // Zero means no minimum, so the column keeps its current width.
    return 0;
}

bool restoNaDescricao(const QTableView *grid)
{
    static const QStringList grades{QStringLiteral("GrdProdutos"), QStringLiteral("GrdPedido"),
                                    QStringLiteral("GridPrecoProduto"), QStringLiteral("GridProdutosVendidos")};
    // In these grids, told apart by object name, the spare width goes to the description column
    // alone.
    return grades.contains(grid->objectName(), Qt::CaseInsensitive);
}

} // namespace

void FixDBGridColumnsWidth(QTableView *grid)
{
    if (!grid || !grid->model())
        return;
    QHeaderView *header = grid->horizontalHeader();
    QList<int> visiveis;
    int total = 0;
    int descricao = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const QString campo = campoDaColuna(grid, c);
        // Columns only grow here. The minimum applies even when the grid has no spare width to
        // share afterwards.
        const int largura = std::max(grid->columnWidth(c), larguraMinima(campo));
        header->resizeSection(c, largura);
        visiveis.append(c);
        total += largura;
        if (campo == u"DESCRICAO" && descricao < 0)
            descricao = c;
    }
    int resto = grid->viewport()->width() - total;
    // When the columns already fill the view nothing is shrunk.
    if (resto <= 0 || visiveis.isEmpty() || total <= 0)
        return;
    if (restoNaDescricao(grid)) {
        // Without a visible description column the spare width stays empty.
        if (descricao >= 0)
            header->resizeSection(descricao, grid->columnWidth(descricao) + resto);
        return;
    }
    // Shared in proportion; the last visible column takes what rounding left.
    for (qsizetype i = 0; i < visiveis.size(); ++i) {
        const int c = visiveis.at(i);
        const int largura = grid->columnWidth(c);
        // With a view of 400 and columns of 100, 100 and 101, 99 is spare: the first two get 32
        // each and the last 35, which adds up to 400. The share is computed from the full spare
        // width, not from resto, which shrinks on the way. The 64-bit product cannot overflow.
        const int extra = i + 1 == visiveis.size() ? resto : int(qint64(grid->viewport()->width() - total) * largura / total);
        header->resizeSection(c, largura + extra);
        resto -= extra;
    }
}

void fechaClientDataSetsAtivos(QObject *form, bool fecharDataSets)
{
    if (!form)
        return;
    // Lists are closed before the data sets, so none stays open over data that is gone.
    for (QComboBox *combo : form->findChildren<QComboBox *>()) {
        if (combo->view() && combo->view()->isVisible())
            combo->hidePopup();
    }
    if (!fecharDataSets)
        return;
    for (ds::DataSetModel *model : form->findChildren<ds::DataSetModel *>()) {
        // Two models may share a data set; the second then finds it inactive and leaves it alone.
        if (ds::DataSet *set = model->dataSet(); set && set->isActive())
            set->close();
    }
}

namespace {

// The popup list of a combo box is bound through the combo box itself.
bool insideComboBox(const QWidget *widget, const QWidget *form)
{
    // The search stops at the form, so a combo box further out does not count.
    for (const QObject *p = widget->parent(); p && p != form; p = p->parent()) {
        if (qobject_cast<const QComboBox *>(p))
            return true;
    }
    return false;
}

} // namespace

void setDataSource(QWidget *form, const QList<FonteDados> &lista)
{
    if (!form)
        return;
    auto fonteDe = [&](const QObject *control) -> QAbstractItemModel * {
        // The first letter of the object name is dropped and case ignored: a control "gClientes"
        // takes the entry "Clientes". The first entry with that name and a model wins.
        const QString nome = control->objectName().mid(1).toUpper();
        if (nome.isEmpty())
            return nullptr;
        for (const FonteDados &entrada : lista) {
            if (entrada.fonte && entrada.valor.toUpper() == nome)
                return entrada.fonte;
        }
        return nullptr;
    };
    for (QWidget *control : form->findChildren<QWidget *>()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(control)) {
            // A view that already has a model keeps it.
            if (view->model() || insideComboBox(view, form))
                continue;
            if (QAbstractItemModel *fonte = fonteDe(view))
                view->setModel(fonte);
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // A look-up list is bound only while it has no list of its own.
            if (combo->count() > 0 || !qobject_cast<QStandardItemModel *>(combo->model()))
                continue;
            if (QAbstractItemModel *fonte = fonteDe(combo))
                combo->setModel(fonte);
        }
    }
    form->update();
}

} // namespace Utils
