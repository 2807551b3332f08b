/*
 * Shows a long text in a read-only, scrolling box of fixed size. The caller sets the text and the
 * rectangle to centre on before running the dialog, and the position is applied when it is shown.
 * The button and the keys accepted by MensagemPedidos::fecha both close it through reject().
 */
#include "screens/order/form/TfrmMensagemPedidos.h"

#include "screens/common/ScreenDialog.h"
#include "screens/order/form/DialogosPedido.h"
#include "screens/order/form/TfrmMensagemInformacao.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pedidotela {

TfrmMensagemPedidos::TfrmMensagemPedidos(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMensagemPedidos"));
    estiloDialogoPedido(this);
    setWindowTitle(QStringLiteral("Atenção"));
    setFixedSize(520, 360);
    auto *logo = new screens::BrandPanel(this);
    mmoMensagem = new QPlainTextEdit(this);
    mmoMensagem->setObjectName(QStringLiteral("mmoMensagem"));
    mmoMensagem->setReadOnly(true);
    mmoMensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnFechar = new QPushButton(QStringLiteral("F11 &Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setToolTip(QStringLiteral("Esta mensagem será fechada"));
    btnFechar->setAutoDefault(false);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(logo);
    layout->addWidget(mmoMensagem, 1);
    layout->addWidget(btnFechar, 0, Qt::AlignHCenter);
}

void TfrmMensagemPedidos::setMensagem(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    mmoMensagem->setPlainText(t);
}

void TfrmMensagemPedidos::showEvent(QShowEvent *event)
{
    // Without a valid rectangle from setCentro the dialog keeps the place Qt gives it.
    if (m_centro.isValid())
        move(centralizar(m_centro, size()));
    QDialog::showEvent(event);
}

void TfrmMensagemPedidos::keyPressEvent(QKeyEvent *event)
{
    // Keys not taken here go to QDialog, so Escape still closes this dialog.
    if (MensagemPedidos::fecha(event->key()))
        reject();
    else
        QDialog::keyPressEvent(event);
}

} // namespace pedidotela
