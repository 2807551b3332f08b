/*
 * Builds a dialog of two grids, one per data set of the presenter, with the second grid on a panel
 * that starts hidden, and forwards what the user does to the presenter. Most handlers have the
 * same two steps: call the presenter, then atualizar() to copy its F8 and panel answers onto the
 * widgets, so the decisions stay out of the form. Selecting a row also moves the data set's
 * current record, which the presenter's look-ups depend on. F7, F10 and the close button go
 * through fechar(), which the presenter can refuse; Esc has its own path, and done() closes the
 * data sets at the end.
 */
#include "screens/ordereditimport/package/TfrmPedidosEdicao.h"

#include "foundation/dataset/DataSetModel.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/common/SlotGuard.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace screens {

namespace {

// Makes a read-only, single-row grid over a data set. The model is a child of the grid and goes
// with it, but it only points at the data set, which must stay alive as long as the grid.
QTableView *grade(QWidget *pai, const char *nome, ds::DataSet &cds, QList<ds::DataSetModel::Column> colunas,
                  std::initializer_list<int> larguras)
{
    auto *g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    auto *model = new ds::DataSetModel(&cds, g);
    model->setColumns(std::move(colunas));
    g->setModel(model);
    // Widths go to the columns in order, and only after setModel(), because the header has no
    // sections to resize until a model supplies columns.
    int i = 0;
    for (int largura : larguras)
        g->setColumnWidth(i++, largura);
    // Keeps the data set's current record on the selected row. The presenter reads the current
    // order from the set, not from the grid, so without this link F8 and the panel would answer
    // for the wrong order.
    QObject::connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
                     [model](const QModelIndex &atual) {
                         if (atual.isValid())
                             model->setCurrentRow(atual.row());
                     });
    return g;
}

QPushButton *botao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // In a Qt dialog push buttons take Enter by default; this keeps Enter in a grid from pressing
    // one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The presenter is held by reference and its sets feed both grids, so it has to outlive the form.
TfrmPedidosEdicao::TfrmPedidosEdicao(PedidosEdicaoPresenter &presenter, QWidget *parent)
    : ScreenDialog(parent), m_presenter(presenter)
{
    setObjectName(QStringLiteral("frmPedidosEdicao"));
    setWindowTitle(QStringLiteral("Importação de pedidos em edição"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(650, 423);

    GridProdutosVendidos = grade(this, "GridProdutosVendidos", presenter.cdsErros(),
                                 {{QStringLiteral("NUMPEDIDO"), QStringLiteral("Nº Pedido")},
                                  {QStringLiteral("STATUS"), QStringLiteral("Situação")},
                                  {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
                                 {68, 102, 441});
    // Lets eventFilter() see the keys released in the orders grid; mouse clicks arrive through the
    // signal below.
    GridProdutosVendidos->installEventFilter(this);
    connect(GridProdutosVendidos, &QTableView::clicked, this, guardSlot(this, [this] {
                m_presenter.cliqueCelula();
                atualizar();
            }));

    pnlProdutos = new QFrame(this);
    pnlProdutos->setObjectName(QStringLiteral("pnlProdutos"));
    pnlProdutos->setFrameShape(QFrame::StyledPanel);
    auto *titulo = new QLabel(QStringLiteral("Produtos removidos"), pnlProdutos);
    titulo->setObjectName(QStringLiteral("lblProdutosRemovidos"));
    DBGrid1 = grade(pnlProdutos, "DBGrid1", presenter.cdsErros2(),
                    {{QStringLiteral("CODPRODUTOFORNEC"), QStringLiteral("Código")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
                    {96, 361});
    spbFecharProdutos = botao(pnlProdutos, "spbFecharProdutos", QStringLiteral("F9 F&echar"));
    connect(spbFecharProdutos, &QPushButton::clicked, this, guardSlot(this, [this] {
                m_presenter.f9();
                atualizar();
            }));
    bindKey(Qt::Key_F9, spbFecharProdutos);
    auto *painel = new QVBoxLayout(pnlProdutos);
    painel->addWidget(titulo);
    painel->addWidget(DBGrid1, 1);
    auto *fecharPainel = new QHBoxLayout;
    fecharPainel->addStretch();
    fecharPainel->addWidget(spbFecharProdutos);
    painel->addLayout(fecharPainel);
    pnlProdutos->hide();

    spbSim = botao(this, "spbSim", QStringLiteral("F8 &Produtos removidos"));
    // Stays off until showEvent() has the presenter look for removed products of the first order.
    spbSim->setEnabled(false);
    connect(spbSim, &QPushButton::clicked, this, guardSlot(this, [this] {
                m_presenter.f8();
                atualizar();
            }));
    // The key runs the same handling, which itself looks for products.
    auto *f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    f8->setContext(Qt::WindowShortcut);
    connect(f8, &QShortcut::activated, this, guardSlot(this, [this] {
                m_presenter.f8();
                atualizar();
            }));

    spbFinalizar = botao(this, "spbFinalizar", QStringLiteral("F10 &Fechar"));
    connect(spbFinalizar, &QPushButton::clicked, this, [this] { fechar(); });
    bindKey(Qt::Key_F10, spbFinalizar);
    bindKey(Qt::Key_F7, spbFinalizar);

    auto *obs = new QLabel(QStringLiteral("Obs: Os pedidos em edição não importados foram descartados."), this);
    obs->setObjectName(QStringLiteral("lblObs"));

    auto *barra = new QHBoxLayout;
    barra->addWidget(obs, 1);
    barra->addWidget(spbSim);
    barra->addWidget(spbFinalizar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GridProdutosVendidos, 1);
    layout->addWidget(pnlProdutos, 1);
    layout->addLayout(barra);
}

// Copies the presenter's state to the widgets. It has to follow each presenter call that can
// change F8 or the panel, since nothing notifies the form.
void TfrmPedidosEdicao::atualizar()
{
    spbSim->setEnabled(m_presenter.f8Habilitado());
    pnlProdutos->setVisible(m_presenter.painelVisivel());
}

// The presenter answers false while the products panel shows, so F10 then does nothing and the
// panel has to be hidden first.
void TfrmPedidosEdicao::fechar()
{
    if (m_presenter.f10())
        ScreenDialog::reject();
}

void TfrmPedidosEdicao::keyPressEvent(QKeyEvent *event)
{
    // Esc hides the panel first, then closes the form.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Starts true so that, if esc() fails before giving an answer, the key still closes the
        // form.
        bool fecha = true;
        runGuarded(this, [&] { fecha = m_presenter.esc(); });
        atualizar();
        if (fecha)
            reject();
        // The key is consumed here. Passed on to the base dialog, Esc could close the form even
        // when it was meant just to hide the panel.
        event->accept();
        return;
    }
    ScreenDialog::keyPressEvent(event);
}

// aoMostrar() puts the data set on its first order before row 0 is selected, so grid and set start
// on the same record. With no orders it returns false and neither focus nor selection is touched.
void TfrmPedidosEdicao::showEvent(QShowEvent *event)
{
    ScreenDialog::showEvent(event);
    centerOnDesktop(this);
    bool focar = false;
    runGuarded(this, [&] { focar = m_presenter.aoMostrar(); });
    if (focar) {
        GridProdutosVendidos->setFocus();
        GridProdutosVendidos->selectRow(0);
    }
    atualizar();
}

// Acts on key release, not press: a filter sees a press before the grid handles it, while by the
// release the selection and the data set have moved to the new row. The event is then passed on,
// so the grid keeps its normal key handling.
bool TfrmPedidosEdicao::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridProdutosVendidos && event->type() == QEvent::KeyRelease) {
        runGuarded(this, [this] { m_presenter.linhaAlterada(); });
        atualizar();
    }
    return ScreenDialog::eventFilter(watched, event);
}

// Closes the presenter's sets before the base class ends the dialog, whatever the result code.
void TfrmPedidosEdicao::done(int r)
{
    m_presenter.fechar();
    Utils::fechaClientDataSetsAtivos(this, false);
    ScreenDialog::done(r);
}

} // namespace screens
