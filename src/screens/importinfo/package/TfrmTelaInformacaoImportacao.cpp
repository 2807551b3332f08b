/*
 * Shows the database update notice with a countdown on its button and stores whether the user
 * wants to see it again. Showing the dialog starts Timer; each timeout runs tick(), which asks
 * m_presenter to advance and either refreshes the caption or closes the window. The button and the
 * countdown both end in close(), which QDialog turns into a call of done(). There the timer is
 * stopped and the state of the check box is saved.
 */
#include "screens/importinfo/package/TfrmTelaInformacaoImportacao.h"

#include "foundation/config/Configuracao.h"
#include "screens/common/SlotGuard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace screens {

TfrmTelaInformacaoImportacao::TfrmTelaInformacaoImportacao(Configuracao &cfg, const ImportInfoTimings &timings,
                                                           QWidget *parent)
    : ScreenDialog(parent), m_cfg(cfg), m_presenter(cfg.TEMPOEXIBICAOTELAIMPORTACAO)
{
    setObjectName(QStringLiteral("frmTelaInformacaoImportacao"));
    setWindowTitle(QStringLiteral("Atualização da base de dados"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(377, 232);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    LblInformacao = new QLabel(QStringLiteral("Por favor, aguarde o término da atualização da base de dados.\r\n\r\n"
                                              "Este programa será iniciado automaticamente..."),
                               this);
    LblInformacao->setObjectName(QStringLiteral("LblInformacao"));
    LblInformacao->setAlignment(Qt::AlignCenter);
    LblInformacao->setWordWrap(true);
    QFont negrito = LblInformacao->font();
    negrito.setBold(true);
    LblInformacao->setFont(negrito);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(100, 100);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(64, 64));
    Image1->setAlignment(Qt::AlignCenter);

    chkMensagem = new QCheckBox(QStringLiteral("&Não exibir novamente esta mensagem!"), this);
    chkMensagem->setObjectName(QStringLiteral("chkMensagem"));
    // clicked is emitted for user actions but not for setChecked(), so only the user's own changes
    // are written at once. done() writes the state again when the notice closes.
    connect(chkMensagem, &QCheckBox::clicked, this,
            guardSlot(this, [this] { gravaExibicao(m_cfg, chkMensagem->isChecked()); }));

    // The first caption already shows the full time, before any tick has run.
    spbSair = new QPushButton(m_presenter.legenda(), this);
    spbSair->setObjectName(QStringLiteral("spbSair"));
    // Keeps Enter from pressing the button while the focus is elsewhere, which would end the
    // notice early.
    spbSair->setAutoDefault(false);
    spbSair->setMinimumHeight(40);
    connect(spbSair, &QPushButton::clicked, this, [this] { close(); });
    bindKey(Qt::Key_F10, spbSair);

    // This sets only how often tick() runs; the amount counted down per tick is fixed in the
    // presenter, so a shorter interval makes the same countdown run faster.
    Timer.setInterval(timings.tickMs);
    connect(&Timer, &QTimer::timeout, this, [this] { tick(); });

    auto *meio = new QHBoxLayout;
    meio->addWidget(Image1);
    meio->addWidget(LblInformacao, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(chkMensagem, 1);
    rodape->addWidget(spbSair);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(meio, 1);
    layout->addLayout(rodape);
}

void TfrmTelaInformacaoImportacao::showEvent(QShowEvent *event)
{
    ScreenDialog::showEvent(event);
    centerOnDesktop(this);
    // Started here and not in the constructor, so that no time is counted before the notice is
    // visible.
    Timer.start();
}

void TfrmTelaInformacaoImportacao::keyPressEvent(QKeyEvent *event)
{
    // Only F10, the button and the window's close box end the notice early.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key without calling the base class keeps QDialog from rejecting the dialog
        // on Escape.
        event->accept();
        return;
    }
    ScreenDialog::keyPressEvent(event);
}

void TfrmTelaInformacaoImportacao::tick()
{
    if (m_presenter.passo())
        close();
    else
        spbSair->setText(m_presenter.legenda());
}

void TfrmTelaInformacaoImportacao::done(int r)
{
    // Stopped before anything is written, so no further tick can arrive while the settings are
    // being saved.
    Timer.stop();
    // However the notice closes, the box's state is stored once.
    if (!m_fechado) {
        // Set before the write, so that a second call of done() during it does not save again.
        m_fechado = true;
        // Copied into a member so that naoExibirNovamente() still reports it after exec() has
        // returned.
        m_naoExibir = chkMensagem->isChecked();
        runGuarded(this, [this] { gravaExibicao(m_cfg, m_naoExibir); });
    }
    ScreenDialog::done(r);
}

} // namespace screens
