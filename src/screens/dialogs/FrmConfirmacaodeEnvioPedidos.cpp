/*
 * Asks whether an order should be sent and records the choice in the presenter. F9 or its button
 * confirms and then accepts the dialog; the other ways out run through reject(), which cancels.
 * The question is fetched at each showing, not at construction.
 */
#include "screens/dialogs/FrmConfirmacaodeEnvioPedidos.h"

#include "screens/common/SlotGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace screens {

TFrmConfirmacaodeEnvioPedidos::TFrmConfirmacaodeEnvioPedidos(OrderSendConfirmPresenter &presenter, QWidget *parent)
    : ScreenDialog(parent), m_presenter(presenter)
{
    setObjectName(QStringLiteral("FrmConfirmacaodeEnvioPedidos"));
    setWindowTitle(QStringLiteral("Confirmação de Envio"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The size is fixed, so the layout has no resizing to follow.
    setFixedSize(623, 256);

    lblPergunta = new QLabel(this);
    lblPergunta->setObjectName(QStringLiteral("lblPergunta"));
    lblPergunta->setAlignment(Qt::AlignCenter);
    QFont f = lblPergunta->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    lblPergunta->setFont(f);

    BitEnviar = new QPushButton(QStringLiteral("F9 &Confirma"), this);
    BitEnviar->setObjectName(QStringLiteral("BitEnviar"));
    BitEnviar->setToolTip(QStringLiteral("Confirma o envio do pedido"));
    BitCancelar = new QPushButton(QStringLiteral("F10 &Fechar"), this);
    BitCancelar->setObjectName(QStringLiteral("BitCancelar"));
    BitCancelar->setToolTip(QStringLiteral("Fecha e retorna à tela anterior"));
    // Neither button reacts to Enter by default, so a stray key press does not send the order.
    BitEnviar->setAutoDefault(false);
    BitCancelar->setAutoDefault(false);
    // Confirms before closing: if confirm() throws, guardSlot() shows the error and the dialog
    // stays open for another try.
    connect(BitEnviar, &QPushButton::clicked, this, guardSlot(this, [this] {
                m_presenter.confirm();
                accept();
            }));
    connect(BitCancelar, &QPushButton::clicked, this, guardSlot(this, [this] { reject(); }));
    bindKey(Qt::Key_F9, BitEnviar);
    bindKey(Qt::Key_F10, BitCancelar);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitEnviar);
    buttons->addWidget(BitCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(new BrandPanel(this));
    layout->addWidget(lblPergunta, 1);
    layout->addLayout(buttons);
}

// QDialog calls this for Escape and for the title bar's close button as well, so cancelling here,
// rather than in the button's slot, covers those too. accept() does not pass through it, so a
// confirmation is not undone.
void TFrmConfirmacaodeEnvioPedidos::reject()
{
    m_presenter.cancel();
    ScreenDialog::reject();
}

void TFrmConfirmacaodeEnvioPedidos::showEvent(QShowEvent *event)
{
    // Set before the window is centred and seen, so it opens with the current text.
    lblPergunta->setText(m_presenter.question());
    ScreenDialog::showEvent(event);
    centerOnDesktop(this);
}

} // namespace screens
