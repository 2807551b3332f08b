#pragma once

#include "screens/order/form/DialogosPedido.h"

#include <QDialog>
#include <QRect>

class QLabel;
class QPushButton;

namespace pedidotela {

// Light background, fixed border, no themed background of the parent.
void estiloDialogoPedido(QDialog *dialogo);

// The information/question dialog of the order screen.
class TfrmMensagemInformacao : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMensagemInformacao(QWidget *parent = nullptr);

    void ExibeMensagem(const QString &tipo, const QString &texto, const QString &legenda);
    void setCentro(const QRect &r) { m_centro = r; }
    QString resposta() const { return m_p.resposta; }

    QLabel *lblMensagem = nullptr;
    QLabel *imgAviso = nullptr, *imgInformacao = nullptr, *imgErro = nullptr, *imgPergunta = nullptr;
    QPushButton *btnFechar = nullptr, *btnSim = nullptr, *btnNao = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    MensagemInformacao m_p;
    QRect m_centro;
};

} // namespace pedidotela
