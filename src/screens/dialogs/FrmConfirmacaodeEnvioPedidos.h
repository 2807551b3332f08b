/*
 * Declares the order sending confirmation, a dialog that reports its outcome through the presenter
 * it is given.
 */
#pragma once

#include "screens/common/ScreenDialog.h"
#include "screens/dialogs/OrderSendConfirmPresenter.h"

class QLabel;
class QPushButton;

namespace screens {

class TFrmConfirmacaodeEnvioPedidos : public ScreenDialog
{
    Q_OBJECT
public:
    explicit TFrmConfirmacaodeEnvioPedidos(OrderSendConfirmPresenter &presenter, QWidget *parent = nullptr);

    QLabel *lblPergunta = nullptr;
    QPushButton *BitEnviar = nullptr;
    QPushButton *BitCancelar = nullptr;

    // Cancels in the presenter before closing.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Borrowed, not owned: the presenter must outlive the dialog.
    OrderSendConfirmPresenter &m_presenter;
};

} // namespace screens
