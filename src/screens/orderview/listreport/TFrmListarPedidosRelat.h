/*
 * Declares the dialog that chooses an order and a sort for the report. It holds the presenter by
 * reference, so the caller must keep that object alive for as long as the dialog exists.
 */
#pragma once

#include "screens/common/ScreenDialog.h"
#include "screens/orderview/presenter/OrderPickerPresenter.h"

class QComboBox;
class QPushButton;
class QStatusBar;

namespace screens {

class TFrmListarPedidosRelat : public ScreenDialog
{
    Q_OBJECT
public:
    explicit TFrmListarPedidosRelat(OrderPickerPresenter &presenter, QWidget *parent = nullptr);

    QComboBox *DBLCmbPedido = nullptr;
    QComboBox *CmbOrdem = nullptr;
    QPushButton *BitRelatorioOk = nullptr;
    QPushButton *BtnVoltar = nullptr;
    QStatusBar *StbListaPedidosRel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    OrderPickerPresenter &m_presenter;
    bool m_carregado = false;
};

} // namespace screens
