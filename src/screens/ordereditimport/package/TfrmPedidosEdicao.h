/*
 * Declares a dialog that keeps widgets and a reference to a presenter; overridden Qt events feed
 * the presenter, and atualizar() brings its answers back to the widgets.
 */
#pragma once

#include "screens/common/ScreenDialog.h"
#include "screens/ordereditimport/presenter/PedidosEdicaoPresenter.h"

class QFrame;
class QLabel;
class QPushButton;
class QTableView;

namespace screens {

// The re-imported orders in edition and, on a panel, the products removed
// from the chosen order.
class TfrmPedidosEdicao : public ScreenDialog
{
    Q_OBJECT
public:
    explicit TfrmPedidosEdicao(PedidosEdicaoPresenter &presenter, QWidget *parent = nullptr);

    // The widgets are owned through their Qt parents, so these pointers are not deleted by hand.
    QTableView *GridProdutosVendidos = nullptr;
    QFrame *pnlProdutos = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *spbFinalizar = nullptr;
    QPushButton *spbSim = nullptr;
    QPushButton *spbFecharProdutos = nullptr;

    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void atualizar();
    void fechar();

    // Not owned; it must outlive the form.
    PedidosEdicaoPresenter &m_presenter;
};

} // namespace screens
