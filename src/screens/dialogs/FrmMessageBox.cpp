/*
 * Builds a fixed-size message dialog and turns a button click into a number that the caller reads
 * after exec(). The constructor leaves all three button panels hidden, so the caller has to show
 * the one it wants before running the dialog. The buttons all come from button(), which ties each
 * to a Botao value; a click hands that value to m_presenter first and then ends the dialog.
 */
#include "screens/dialogs/FrmMessageBox.h"

#include "screens/common/ScreenDialog.h"
#include "screens/common/SlotGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace screens {

TFrmMessageBox::TFrmMessageBox(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMessageBox"));
    // CustomizeWindowHint drops the default window decorations, so with only the title hint added
    // the window gets a caption but no close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("FrmMessageBox"));
    setFixedSize(304, 196);

    ImageList = {style()->standardIcon(QStyle::SP_MessageBoxInformation),
                 style()->standardIcon(QStyle::SP_MessageBoxWarning),
                 style()->standardIcon(QStyle::SP_MessageBoxCritical),
                 style()->standardIcon(QStyle::SP_MessageBoxQuestion)};

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The information icon is the default until the caller picks another entry.
    Image1->setPixmap(ImageList.first().pixmap(32, 32));
    LblMsg = new QLabel(QStringLiteral("LblMsg"), this);
    LblMsg->setObjectName(QStringLiteral("LblMsg"));
    LblMsg->setWordWrap(true);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    using B = MessageBoxPresenter::Botao;
    BtnOk1 = button(QStringLiteral("Ok"), QStringLiteral("BtnOk1"), B::Ok, Panel1);
    BtnCancelar = button(QStringLiteral("Cancelar"), QStringLiteral("BtnCancelar"), B::Cancelar, Panel1);
    BtnOk2 = button(QStringLiteral("Ok"), QStringLiteral("BtnOk2"), B::Ok, Panel2);
    BtnSim = button(QStringLiteral("Sim"), QStringLiteral("BtnSim"), B::Sim, Panel3);
    BtnNao = button(QStringLiteral("Não "), QStringLiteral("BtnNao"), B::Nao, Panel3);
    // findChildren returns the buttons in the order they were created, so the order of the
    // button() calls above decides their order from left to right. The stretches on both sides
    // keep the row centred.
    for (QWidget *panel : {Panel1, Panel2, Panel3}) {
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        for (QPushButton *b : panel->findChildren<QPushButton *>())
            row->addWidget(b);
        row->addStretch();
        // An explicitly hidden panel stays hidden when the dialog is shown and takes no room in
        // the layout.
        panel->hide();
    }

    auto *message = new QHBoxLayout;
    message->addWidget(Image1, 0, Qt::AlignTop);
    message->addWidget(LblMsg, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(message, 1);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    layout->addWidget(Panel3);
}

QPushButton *TFrmMessageBox::button(const QString &text, const QString &name, MessageBoxPresenter::Botao b,
                                    QWidget *panel)
{
    auto *button = new QPushButton(text, panel);
    button->setObjectName(name);
    // Without this, QDialog would let Enter press a button that does not have the focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, guardSlot(this, [this, b] {
                // The answer is stored before done(), because done() picks its result code from it
                // and exec() returns afterwards.
                m_presenter.responder(b);
                done(m_presenter.resposta == 0 ? QDialog::Accepted : QDialog::Rejected);
            }));
    return button;
}

void TFrmMessageBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centerOnDesktop(this);
}

} // namespace screens
