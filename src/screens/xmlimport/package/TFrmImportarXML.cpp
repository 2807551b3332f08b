/*
 * Shows the imported orders in a read-only grid and lets the user send them with F9 or leave with
 * F10. The rows come from the presenter's data set through a model, and the sending itself is left
 * to the presenter; the dialog closes after it only when enviar() returns true. The presenter must
 * outlive the dialog, since the model is given the address of its data set.
 */
#include "screens/xmlimport/package/TFrmImportarXML.h"

#include "foundation/dataset/DataSetModel.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/common/SlotGuard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace screens {

TFrmImportarXML::TFrmImportarXML(XmlImportPresenter &presenter, QWidget *parent)
    : ScreenDialog(parent), m_presenter(presenter)
{
    setObjectName(QStringLiteral("FrmImportarXML"));
    setWindowTitle(QStringLiteral("Pedidos Importados"));
    // These flags replace the default ones, so each title bar button has to be named; there is no
    // maximise button, and the width is fixed below.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedWidth(650);
    setMinimumHeight(360);

    GridProdutosVendidos = new QTableView(this);
    GridProdutosVendidos->setObjectName(QStringLiteral("GridProdutosVendidos"));
    GridProdutosVendidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridProdutosVendidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridProdutosVendidos->verticalHeader()->hide();
    // A view does not take ownership of its model, so the grid is passed as the parent that will
    // delete it.
    auto *model = new ds::DataSetModel(&presenter.cdsErros(), GridProdutosVendidos);
    model->setColumns({{QStringLiteral("NUMPEDIDO"), QStringLiteral("Nº Pedido")},
                       {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                       {QStringLiteral("STATUS"), QStringLiteral("Estado")}});
    GridProdutosVendidos->setModel(model);
    GridProdutosVendidos->setColumnWidth(0, 68);
    GridProdutosVendidos->setColumnWidth(1, 359);
    GridProdutosVendidos->horizontalHeader()->setStretchLastSection(true);

    lblObs = new QLabel(QStringLiteral("Obs: Os pedidos faturados ou que estão aguardando faturamento não poderão "
                                       "ser enviado(s) e editado(s)."),
                        this);
    lblObs->setObjectName(QStringLiteral("lblObs"));
    lblObs->setWordWrap(true);

    BtnEnviar = new QPushButton(QStringLiteral("F9 &Enviar"), this);
    BtnEnviar->setObjectName(QStringLiteral("BtnEnviar"));
    // Push buttons in a QDialog are auto-default, so Enter could press this one; switching that
    // off keeps Enter from sending the orders.
    BtnEnviar->setAutoDefault(false);
    // The state is read once, here, so the presenter must be ready before the dialog is built.
    BtnEnviar->setEnabled(presenter.enviarHabilitado());
    connect(BtnEnviar, &QPushButton::clicked, this, guardSlot(this, [this] {
                if (m_presenter.enviar())
                    close();
            }));
    // A disabled button ignores its key too.
    bindKey(Qt::Key_F9, BtnEnviar);

    spbFinalizar = new QPushButton(QStringLiteral("F10 &Fechar"), this);
    spbFinalizar->setObjectName(QStringLiteral("spbFinalizar"));
    spbFinalizar->setAutoDefault(false);
    connect(spbFinalizar, &QPushButton::clicked, this, [this] { close(); });
    bindKey(Qt::Key_F10, spbFinalizar);

    auto *barra = new QHBoxLayout;
    barra->addWidget(lblObs, 1);
    barra->addWidget(BtnEnviar);
    barra->addWidget(spbFinalizar);
    auto *layout = new QVBoxLayout(this);
    // No margin at the left and top lets the brand panel reach the window's edges.
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(new BrandPanel(this));
    layout->addWidget(GridProdutosVendidos, 1);
    layout->addLayout(barra);
}

void TFrmImportarXML::showEvent(QShowEvent *event)
{
    ScreenDialog::showEvent(event);
    // Centring waits until the dialog is shown, as the layout has not yet settled its height in
    // the constructor.
    centerOnDesktop(this);
}

void TFrmImportarXML::done(int r)
{
    // QDialog's accept() and reject() both end in done(), so the data sets are closed here, before
    // the base class hides the dialog and ends exec().
    Utils::fechaClientDataSetsAtivos(this, false);
    ScreenDialog::done(r);
}

} // namespace screens
