/*
 * Puts a confirmation question on a dialog with a description box and two buttons, working through
 * a ConfirmMessagePresenter that the caller supplies.
 */
#pragma once

#include "screens/common/ScreenDialog.h"
#include "screens/dialogs/ConfirmMessagePresenter.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace screens {

class TfrmMensagemConfirmacao : public ScreenDialog
{
    Q_OBJECT
public:
    explicit TfrmMensagemConfirmacao(ConfirmMessagePresenter &presenter, QWidget *parent = nullptr);

    QLabel *pnlCabecalho = nullptr;
    QPlainTextEdit *mnoDescricao = nullptr;
    QLabel *lblPergunta = nullptr;
    QPushButton *spbNao = nullptr;
    QPushButton *spbSim = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Held by reference, so the presenter must outlive the dialog.
    ConfirmMessagePresenter &m_presenter;
};

} // namespace screens
