/*
 * Shows a modal window of fixed size with a read-only grid of a kit's products. The constructor
 * only builds the widgets and ties the grid to the presenter's dataset, which is still without
 * rows. The first show event asks the presenter to load, and the grid then shows what the dataset
 * received. If the presenter refuses, the dialog closes itself through the same reject path as the
 * button, which ends in done, where the dataset is released.
 */
#include "screens/kitviewer/package/TFrmVisualizarKit.h"

#include "foundation/dataset/DataSetModel.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/common/SlotGuard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace screens {

// The grid's model works on the presenter's own dataset, so the presenter must outlive the dialog.
TFrmVisualizarKit::TFrmVisualizarKit(KitViewerPresenter &presenter, QWidget *parent)
    : ScreenDialog(parent), m_presenter(presenter)
{
    setObjectName(QStringLiteral("FrmVisualizarKit"));
    setWindowTitle(QStringLiteral("Kit"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(524, 289);
    QFont fonte = font();
    // A size of zero or less keeps the dialog's current point size.
    fonte.setPointSize(presenter.tamanhoFonte() > 0 ? presenter.tamanhoFonte() : fonte.pointSize());
    fonte.setBold(presenter.negrito());
    setFont(fonte);

    auto *titulo = new QLabel(QStringLiteral("Produtos inclusos neste Kit"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fonteTitulo = fonte;
    fonteTitulo.setBold(true);
    titulo->setFont(fonteTitulo);

    auto *grupo = new QGroupBox(this);
    DBGridProdKit = new QTableView(grupo);
    DBGridProdKit->setObjectName(QStringLiteral("DBGridProdKit"));
    DBGridProdKit->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridProdKit->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridProdKit->verticalHeader()->hide();
    auto *model = new ds::DataSetModel(&presenter.cdsKit(), DBGridProdKit);
    model->setColumns({{QStringLiteral("CODPRODUTOFORNEC"), QStringLiteral("Código")},
                       {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                       {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde.")},
                       {QStringLiteral("DESCONTO"), QStringLiteral("Desc."), 2}});
    DBGridProdKit->setModel(model);
    DBGridProdKit->horizontalHeader()->setFont(fonte);
    auto *grupoLayout = new QVBoxLayout(grupo);
    grupoLayout->setContentsMargins(0, 0, 0, 0);
    grupoLayout->addWidget(DBGridProdKit);

    btnFechar = new QPushButton(QStringLiteral("F10 &Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // Without this, Qt could make it the dialog's default button, and Enter would close the
    // window.
    btnFechar->setAutoDefault(false);
    connect(btnFechar, &QPushButton::clicked, this, guardSlot(this, [this] { reject(); }));
    bindKey(Qt::Key_F10, btnFechar);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnFechar);
    auto *top = new QVBoxLayout;
    top->setContentsMargins(8, 4, 8, 0);
    top->addWidget(titulo);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(new BrandPanel(this));
    layout->addLayout(top);
    layout->addWidget(grupo, 1);
    layout->addLayout(buttons);
}

void TFrmVisualizarKit::ajustarColunas()
{
    // Column i takes width i, so the order of setColumns must match that of largurasColunas.
    const auto larguras = KitViewerPresenter::largurasColunas(DBGridProdKit->width());
    for (int i = 0; i < int(larguras.size()); ++i)
        DBGridProdKit->setColumnWidth(i, larguras[size_t(i)]);
}

void TFrmVisualizarKit::showEvent(QShowEvent *event)
{
    ScreenDialog::showEvent(event);
    if (QWidget *principal = Utils::mainForm(); principal && principal != this) {
        QRect frame = frameGeometry();
        frame.moveCenter(principal->frameGeometry().center());
        move(frame.topLeft());
    } else {
        centerOnDesktop(this);
    }
    ajustarColunas();
    // Position and widths are renewed on each show, but the kit is loaded once.
    if (m_mostrado)
        return;
    m_mostrado = true;
    // Stays true unless mostrar returns false, so a load that ends without a result does not close
    // the dialog.
    bool manter = true;
    runGuarded(this, [&] { manter = m_presenter.mostrar(); });
    ajustarColunas();
    // Closed from the dialog's own loop, which has not started yet.
    if (!manter)
        QMetaObject::invokeMethod(this, &TFrmVisualizarKit::reject, Qt::QueuedConnection);
}

void TFrmVisualizarKit::done(int r)
{
    // QDialog's reject ends here too, so the presenter's data is released whether the button, Esc
    // or the title bar closes the dialog.
    m_presenter.fechar();
    Utils::fechaClientDataSetsAtivos(this, true);
    ScreenDialog::done(r);
}

} // namespace screens
