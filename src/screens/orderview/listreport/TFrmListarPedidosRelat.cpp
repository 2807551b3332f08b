/*
 * Builds a small fixed-size dialog in which an order and a sort are chosen and the report is run
 * for that pair. The constructor only creates and wires the widgets; the first show has the
 * presenter load its orders and then fills the boxes. The view button passes both box indexes back
 * before it starts the report, so the positions in the boxes must match the presenter's list.
 */
#include "screens/orderview/listreport/TFrmListarPedidosRelat.h"

#include "screens/common/ScreenHelpers.h"
#include "screens/common/SlotGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace screens {

TFrmListarPedidosRelat::TFrmListarPedidosRelat(OrderPickerPresenter &presenter, QWidget *parent)
    : ScreenDialog(parent), m_presenter(presenter)
{
    setObjectName(QStringLiteral("FrmListarPedidosRelat"));
    setWindowTitle(QStringLiteral("Relatório de Pedidos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(438, 282);

    auto *grupo = new QGroupBox(QStringLiteral("Informe os dados abaixo"), this);
    DBLCmbPedido = new QComboBox(grupo);
    DBLCmbPedido->setObjectName(QStringLiteral("DBLCmbPedido"));
    DBLCmbPedido->setMaxVisibleItems(4);
    CmbOrdem = new QComboBox(grupo);
    CmbOrdem->setObjectName(QStringLiteral("CmbOrdem"));
    // The position is the value here: the index goes to setOrdem() unchanged and argumento() adds
    // 1, so "Produto", at index 1, reaches the report as 2. Reordering the items would change the
    // sort that is sent.
    CmbOrdem->addItems({QStringLiteral("Laboratório"), QStringLiteral("Produto")});
    auto *lblPedido = new QLabel(QStringLiteral("&Pedido"), grupo);
    lblPedido->setBuddy(DBLCmbPedido);
    auto *lblOrdem = new QLabel(QStringLiteral("&Ordenar por:"), grupo);
    lblOrdem->setBuddy(CmbOrdem);
    if (Utils::QdeCores() == 16 || Utils::QdeCores() == 256) {
        for (QComboBox *c : {DBLCmbPedido, CmbOrdem}) {
            QPalette p = c->palette();
            p.setColor(QPalette::Base, Qt::white);
            c->setPalette(p);
        }
    }
    auto *campos = new QFormLayout(grupo);
    campos->addRow(lblPedido, DBLCmbPedido);
    campos->addRow(lblOrdem, CmbOrdem);

    BitRelatorioOk = new QPushButton(QStringLiteral("F9 &Visualizar"), this);
    BitRelatorioOk->setObjectName(QStringLiteral("BitRelatorioOk"));
    BtnVoltar = new QPushButton(QStringLiteral("F10 &Fechar"), this);
    BtnVoltar->setObjectName(QStringLiteral("BtnVoltar"));
    for (QPushButton *b : {BitRelatorioOk, BtnVoltar}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        b->setAutoDefault(false);
        b->setFlat(true);
    }
    bindKey(Qt::Key_F9, BitRelatorioOk);
    bindKey(Qt::Key_F10, BtnVoltar);
    StbListaPedidosRel = new QStatusBar(this);
    StbListaPedidosRel->hide();

    connect(BtnVoltar, &QPushButton::clicked, this, [this] { reject(); });
    connect(BitRelatorioOk, &QPushButton::clicked, this, guardSlot(this, [this] {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                // Restores the cursor on leaving the handler, also when visualizar() throws.
                // Override cursors are stacked, so a missed restore would leave the wait cursor on
                // the whole application.
                struct Cursor
                {
                    ~Cursor() { QApplication::restoreOverrideCursor(); }
                } cursor;
                // An empty box has the index -1, which argumento() turns into an empty order code.
                m_presenter.setPedidoAtual(DBLCmbPedido->currentIndex());
                m_presenter.setOrdem(CmbOrdem->currentIndex());
                m_presenter.visualizar();
            }));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitRelatorioOk);
    botoes->addWidget(BtnVoltar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(new BrandPanel(this));
    layout->addWidget(grupo, 1);
    layout->addLayout(botoes);
    layout->addWidget(StbListaPedidosRel);
}

void TFrmListarPedidosRelat::showEvent(QShowEvent *event)
{
    ScreenDialog::showEvent(event);
    centerOnDesktop(this);
    // A window can be shown more than once. It is centred each time, but the list is filled only
    // once, so later shows neither add the orders again nor undo the user's choice. The flag is
    // set before the load, so a load that fails is not repeated.
    if (m_carregado)
        return;
    m_carregado = true;
    runGuarded(this, [this] {
        m_presenter.carregar();
        for (const OrderPickerPresenter::Pedido &p : m_presenter.pedidos())
            DBLCmbPedido->addItem(QString::number(p.numPedido));
        // The index can be set only after the items are in the box. It is 0 for a filled list and
        // -1, meaning no selection, for an empty one.
        DBLCmbPedido->setCurrentIndex(m_presenter.pedidoAtual());
        DBLCmbPedido->setEnabled(m_presenter.pedidoHabilitado());
        CmbOrdem->setCurrentIndex(m_presenter.ordem());
        StbListaPedidosRel->showMessage(m_presenter.status());
    });
}

} // namespace screens
