#pragma once

#include <QDialog>
#include <QRect>

class QPlainTextEdit;
class QPushButton;

namespace pedidotela {

// The dialog that lists longer messages of the order screen.
class TfrmMensagemPedidos : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMensagemPedidos(QWidget *parent = nullptr);

    void setMensagem(const QString &texto);
    void setCentro(const QRect &r) { m_centro = r; }

    QPlainTextEdit *mmoMensagem = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect m_centro;
};

} // namespace pedidotela
