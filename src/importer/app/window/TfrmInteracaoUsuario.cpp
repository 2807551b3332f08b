/*
 * Builds the importer's window and the message boxes. Display state flows one way: the presenter
 * emits changed(), and atualizar() copies its Visao into the labels, the bar and the window size.
 * In the other direction the form only reports being shown or activated, through formActivate().
 * Minimising is handled here without the presenter, by an event filter on a label.
 */
#include "importer/app/window/TfrmInteracaoUsuario.h"

#include "importer/app/InteracaoUsuario.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace importerapp {

namespace {
constexpr int Largura = 590;
}

TfrmInteracaoUsuario::TfrmInteracaoUsuario(InteracaoUsuario &presenter, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_presenter(presenter)
{
    setObjectName(QStringLiteral("frmInteracaoUsuario"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_logo = new QLabel(this);
    m_logo->setGeometry(0, 0, Largura, 249);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setText(QStringLiteral("<h1>Quillotra</h1>"));

    auto *info = new QLabel(QStringLiteral("Aguarde o final do processo de atualização!"), this);
    info->setGeometry(10, 220, Largura - 120, 20);

    // A QLabel has no clicked signal, so this one works as a button through the event filter
    // installed below, which eventFilter() answers.
    m_btMinimizar = new QLabel(QStringLiteral("<u>Minimizar</u>"), this);
    m_btMinimizar->setObjectName(QStringLiteral("btMinimizar"));
    m_btMinimizar->setGeometry(Largura - 100, 220, 90, 20);
    m_btMinimizar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_btMinimizar->setCursor(Qt::PointingHandCursor);
    m_btMinimizar->installEventFilter(this);

    // This part starts at y = 249, directly under the splash, and is 150 high. The window's height
    // decides whether it shows: at 249 it is cut off completely, at 399 it is fully visible.
    auto *progressPart = new QWidget(this);
    progressPart->setGeometry(0, 249, Largura, 150);
    auto *layout = new QVBoxLayout(progressPart);
    m_lbTituloModulo = new QLabel(progressPart);
    m_lbTituloModulo->setObjectName(QStringLiteral("lbTituloModulo"));
    QFont bold = m_lbTituloModulo->font();
    bold.setBold(true);
    m_lbTituloModulo->setFont(bold);
    m_lbTituloProcesso = new QLabel(progressPart);
    m_lbTituloProcesso->setObjectName(QStringLiteral("lbTituloProcesso"));
    m_lbSubTituloProcesso = new QLabel(progressPart);
    m_lbSubTituloProcesso->setObjectName(QStringLiteral("lbSubTituloProcesso"));
    auto *barRow = new QHBoxLayout;
    m_z8Progress = new QProgressBar(progressPart);
    m_z8Progress->setObjectName(QStringLiteral("z8Progress"));
    m_z8Progress->setRange(0, 100);
    m_z8Progress->setTextVisible(false);
    m_lbPercentual = new QLabel(progressPart);
    m_lbPercentual->setObjectName(QStringLiteral("lbPercentual"));
    m_lbPercentual->setMinimumWidth(40);
    barRow->addWidget(m_z8Progress, 1);
    barRow->addWidget(m_lbPercentual);
    m_lbTempo = new QLabel(progressPart);
    m_lbTempo->setObjectName(QStringLiteral("lbTempo"));
    m_lbTempo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_lbTituloModulo);
    layout->addWidget(m_lbTituloProcesso);
    layout->addWidget(m_lbSubTituloProcesso);
    layout->addLayout(barRow);
    layout->addWidget(m_lbTempo);

    // The direct call after connecting fills the widgets and sets the first size, without waiting
    // for the presenter's first change.
    connect(&m_presenter, &InteracaoUsuario::changed, this, &TfrmInteracaoUsuario::atualizar);
    atualizar();
}

void TfrmInteracaoUsuario::atualizar()
{
    const Visao &v = m_presenter.visao();
    // The picture is loaded only when its path changes, not on each progress update. The path is
    // remembered even if loading fails, so a bad file is not retried every time and the text or
    // earlier picture stays.
    if (v.logo != m_logoMostrado) {
        m_logoMostrado = v.logo;
        const QPixmap picture(v.logo);
        if (!picture.isNull())
            m_logo->setPixmap(picture.scaledToHeight(m_logo->height(), Qt::SmoothTransformation));
    }
    m_lbTituloModulo->setText(v.tituloModulo);
    m_lbTituloProcesso->setText(v.tituloProcesso);
    m_lbSubTituloProcesso->setText(v.subTituloProcesso);
    m_lbSubTituloProcesso->setVisible(v.subTituloVisivel);
    m_z8Progress->setValue(v.progresso);
    m_lbPercentual->setText(v.percentualTexto);
    m_lbTempo->setText(v.tempoTexto);
    m_lbTempo->setVisible(v.tempoVisivel);
    // Size and position are touched only when the height changes. On a 1920x1080 screen at the
    // origin, a height of 399 puts the form at x = (1920 - 590) / 2 = 665 and y = (1080 - 399) / 2
    // = 340.
    if (height() != v.altura) {
        setFixedSize(Largura, v.altura);
        if (const QScreen *screen = this->screen()) {
            const QRect area = screen->geometry();
            move(area.x() + (area.width() - Largura) / 2, area.y() + (area.height() - v.altura) / 2);
        }
    }
    // Paints at once instead of queueing an update, so the new state is visible even if the event
    // loop is not reached soon.
    repaint();
}

// Both this handler and event() call formActivate(), and activation can happen many times, so the
// presenter must cope with repeated calls.
void TfrmInteracaoUsuario::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_presenter.formActivate();
}

bool TfrmInteracaoUsuario::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_presenter.formActivate();
    return QWidget::event(event);
}

// Acts on the release of the mouse button and consumes it; other events go on to the base class.
bool TfrmInteracaoUsuario::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_btMinimizar && event->type() == QEvent::MouseButtonRelease) {
        showMinimized();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Blocks until the user closes the box. The button pressed is not reported back, so Cancel and Ok
// look the same to the caller.
void CaixasDeMensagem::mostrar(const Caixa &caixa)
{
    QMessageBox box(caixa.icone == Caixa::Icone::Erro ? QMessageBox::Critical : QMessageBox::NoIcon, caixa.titulo,
                    caixa.texto, caixa.comCancelar ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    box.exec();
}

} // namespace importerapp
