/*
 * Shows a yes/no question with a header, a scrollable description and the question itself, stacked
 * in white bands. All texts are taken from the presenter in the constructor, so later changes
 * there do not reach the window. The buttons store the answer in the presenter before closing, and
 * the caller reads it from there rather than from the result of exec().
 */
#include "screens/dialogs/FrmMensagemConfirmacao.h"

#include "screens/common/SlotGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace screens {

namespace {

// Child widgets such as labels do not fill their own background unless told to. Window is the
// colour used by labels and plain widgets, Base the one used by the text edit, so setting both
// serves either kind.
void paintWhite(QWidget *w)
{
    w->setAutoFillBackground(true);
    // Works on a copy of the palette, so the other colours stay as they were.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Base, Qt::white);
    w->setPalette(p);
}

} // namespace

TfrmMensagemConfirmacao::TfrmMensagemConfirmacao(ConfirmMessagePresenter &presenter, QWidget *parent)
    : ScreenDialog(parent), m_presenter(presenter)
{
    setObjectName(QStringLiteral("frmMensagemConfirmacao"));
    setWindowTitle(presenter.caption());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(542, 373);

    pnlCabecalho = new QLabel(presenter.header(), this);
    pnlCabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    pnlCabecalho->setWordWrap(true);
    pnlCabecalho->setMargin(8);
    QFont bold = pnlCabecalho->font();
    bold.setBold(true);
    pnlCabecalho->setFont(bold);
    paintWhite(pnlCabecalho);

    mnoDescricao = new QPlainTextEdit(this);
    mnoDescricao->setObjectName(QStringLiteral("mnoDescricao"));
    mnoDescricao->setReadOnly(true);
    mnoDescricao->setFrameShape(QFrame::NoFrame);
    // Each remaining part of the message becomes a line: "Aviso|Pedido|Continuar?|a|b" shows "a"
    // above "b". Plain text keeps markup in the message from being interpreted.
    mnoDescricao->setPlainText(presenter.lines().join(u'\n'));
    paintWhite(mnoDescricao);

    auto *pnlPergunta = new QWidget(this);
    paintWhite(pnlPergunta);
    lblPergunta = new QLabel(presenter.question(), pnlPergunta);
    lblPergunta->setObjectName(QStringLiteral("lblPergunta"));
    lblPergunta->setWordWrap(true);
    auto *questionLayout = new QHBoxLayout(pnlPergunta);
    questionLayout->addWidget(lblPergunta);

    spbNao = new QPushButton(QStringLiteral("&Não"), this);
    spbNao->setObjectName(QStringLiteral("spbNao"));
    spbSim = new QPushButton(QStringLiteral("&Sim"), this);
    spbSim->setObjectName(QStringLiteral("spbSim"));
    // With autoDefault off on both, Enter does not pick an answer by itself; the user has to
    // choose one.
    spbSim->setAutoDefault(false);
    spbNao->setAutoDefault(false);
    // The answer is stored first, because accept() ends exec() and the caller then reads it.
    connect(spbSim, &QPushButton::clicked, this, guardSlot(this, [this] {
                m_presenter.answerYes();
                accept();
            }));
    // Closing with Escape or the title bar skips this slot, yet gives the same result, as the
    // presenter starts with "nao".
    connect(spbNao, &QPushButton::clicked, this, guardSlot(this, [this] {
                m_presenter.answerNo();
                reject();
            }));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spbNao);
    buttons->addWidget(spbSim);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(new BrandPanel(this));
    layout->addWidget(pnlCabecalho);
    // The description takes the spare height; the header and the question keep what they need.
    layout->addWidget(mnoDescricao, 1);
    layout->addWidget(pnlPergunta);
    layout->addLayout(buttons);
}

void TfrmMensagemConfirmacao::showEvent(QShowEvent *event)
{
    ScreenDialog::showEvent(event);
    // Centred at each showing, after the base class has handled the event.
    centerOnDesktop(this);
}

} // namespace screens
