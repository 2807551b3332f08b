/*
 * Asks whether to validate the order before finishing it, with a box to stop the reminder. Buttons
 * and keys lead to accept or reject, which meet in done(), where the choice and the check box are
 * handed to m_p. The caller reads validar() and valor() after the dialog has ended.
 */
#include "screens/order/form/TfrmMensagemValidacao.h"

#include "screens/common/ScreenDialog.h"
#include "screens/order/form/TfrmMensagemInformacao.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pedidotela {

TfrmMensagemValidacao::TfrmMensagemValidacao(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMensagemValidacao"));
    estiloDialogoPedido(this);
    setWindowTitle(QStringLiteral("Atenção"));
    lblTitulo = new QLabel(MensagemValidacao::titulo, this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont negrito = lblTitulo->font();
    negrito.setBold(true);
    lblTitulo->setFont(negrito);
    QString texto = MensagemValidacao::texto;
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lblTexto = new QLabel(texto, this);
    lblTexto->setObjectName(QStringLiteral("lblTexto"));
    lblTexto->setTextFormat(Qt::PlainText);
    chkNaoMostrar = new QCheckBox(MensagemValidacao::legendaCheck, this);
    chkNaoMostrar->setObjectName(QStringLiteral("chkNaoMostrar"));
    btnSim = new QPushButton(QStringLiteral("F9 &Sim"), this);
    btnSim->setObjectName(QStringLiteral("btnSim"));
    btnSim->setToolTip(QStringLiteral("O pedido será validado"));
    btnNao = new QPushButton(QStringLiteral("F11 &Não"), this);
    btnNao->setObjectName(QStringLiteral("btnNao"));
    btnNao->setToolTip(QStringLiteral("O pedido será finalizado"));
    for (QPushButton *b : {btnSim, btnNao})
        b->setAutoDefault(false);
    // m_validar is set before accept(), because accept() calls done(), which reads it.
    connect(btnSim, &QPushButton::clicked, this, [this] {
        m_validar = true;
        accept();
    });
    connect(btnNao, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSim);
    botoes->addWidget(btnNao);
    botoes->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(lblTexto, 1);
    layout->addWidget(chkNaoMostrar);
    layout->addLayout(botoes);
    // Taken after the layout is filled, so the fixed size fits the texts and buttons.
    setFixedSize(sizeHint());
}

void TfrmMensagemValidacao::showEvent(QShowEvent *event)
{
    m_p.aoMostrar();
    // The default is not to validate: closing by Não, Escape or the title bar leaves this false.
    m_validar = false;
    screens::centerOnDesktop(this);
    QDialog::showEvent(event);
}

void TfrmMensagemValidacao::keyPressEvent(QKeyEvent *event)
{
    switch (MensagemValidacao::tecla(event->key())) {
    case MensagemValidacao::Tecla::Validar:
        btnSim->click();
        break;
    case MensagemValidacao::Tecla::NaoValidar:
        btnNao->click();
        break;
    case MensagemValidacao::Tecla::Nada:
        QDialog::keyPressEvent(event);
        break;
    }
}

// QDialog routes accept(), reject() and the title bar's close through done(), so the result is
// stored once here, before the base class hides the dialog and exec() returns.
void TfrmMensagemValidacao::done(int r)
{
    m_p.fechar(m_validar, chkNaoMostrar->isChecked());
    QDialog::done(r);
}

} // namespace pedidotela
