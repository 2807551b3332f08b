#pragma once

#include "screens/order/form/DialogosPedido.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace pedidotela {

// The reminder to validate the order before finishing it.
class TfrmMensagemValidacao : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMensagemValidacao(QWidget *parent = nullptr);

    bool validar() const { return m_p.validar; }
    QString valor() const { return m_p.valor; } // "N": do not show again

    QLabel *lblTitulo = nullptr, *lblTexto = nullptr;
    QCheckBox *chkNaoMostrar = nullptr;
    QPushButton *btnSim = nullptr, *btnNao = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int r) override;

private:
    MensagemValidacao m_p;
    bool m_validar = false;
};

} // namespace pedidotela
