/*
 * Shows the update run in a window placed together with the splash. The run calls the overridden
 * methods directly on the main thread, before main enters its event loop, so several of them pump
 * events to get the window painted. Step texts go to the splash and the rest to the window's own
 * widgets. The log stays hidden until the user asks for it or the run reports problems.
 */
#include "tools/updater/TfrmPrincipal.h"

#include "foundation/utils/Messages.h"
#include "foundation/utils/Progress.h"
#include "tools/maintenance/TSplash.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int LogHeight = 160;
}

TfrmPrincipal::TfrmPrincipal(TSplash *splash, QWidget *parent)
    : QWidget(parent)
    , m_splash(splash)
{
    setObjectName(QStringLiteral("TfrmPrincipal"));
    setWindowTitle(updater::titulo());
    auto *layout = new QVBoxLayout(this);
    m_cabecalho = new QLabel(this);
    m_informacao = new QLabel(this);
    m_barra = new QProgressBar(this);
    m_tempo = new QLabel(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), this);
    m_mostrarLog = new QPushButton(QStringLiteral("Exibir log da atualização"), this);
    m_fechar = new QPushButton(QStringLiteral("Fechar"), this);
    m_log = new QPlainTextEdit(this);
    m_log->setReadOnly(true);
    m_log->setFixedHeight(LogHeight);
    m_log->hide();
    m_fechar->hide();
    auto *links = new QHBoxLayout;
    links->addWidget(m_tempo);
    links->addStretch();
    links->addWidget(m_mostrarLog);
    links->addWidget(m_fechar);
    layout->addWidget(m_cabecalho);
    layout->addWidget(m_informacao);
    layout->addWidget(m_barra);
    layout->addLayout(links);
    layout->addWidget(m_log);
    setFixedWidth(maintenance::SplashWidth);

    auto *relogio = new QTimer(this);
    // The clock moves only while events are processed, so it can stand still during a long step.
    connect(relogio, &QTimer::timeout, this,
            [this] { m_tempo->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); });
    relogio->start(1000);
    connect(m_mostrarLog, &QPushButton::clicked, this, [this] {
        if (m_log->toPlainText().isEmpty()) {
            Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Nenhum log foi criado!"), QStringLiteral("Atenção"));
            return;
        }
        mostrarLog();
    });
    connect(m_fechar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmPrincipal::passo(const QString &text)
{
    if (m_splash)
        m_splash->presenter().step(text);
    Utils::pumpEventsExceptInput();
}

void TfrmPrincipal::cabecalho(const QString &text)
{
    m_cabecalho->setText(text);
}

void TfrmPrincipal::informacao(const QString &text)
{
    m_informacao->setText(text);
    Utils::pumpEventsExceptInput();
}

void TfrmPrincipal::adicionarLog(const QString &line)
{
    m_log->appendPlainText(line);
}

void TfrmPrincipal::progresso(int maximo, int posicao)
{
    // With a single staged file the run passes n - 1 = 0, and Qt draws a range of 0 to 0 as a busy
    // bar.
    m_barra->setMaximum(qMax(0, maximo));
    m_barra->setValue(posicao);
    Utils::pumpEventsExceptInput();
}

void TfrmPrincipal::mostrar()
{
    posicionarJanela();
    show();
    Utils::pumpEventsExceptInput();
}

void TfrmPrincipal::mostrarLog()
{
    m_log->show();
    m_fechar->show();
    // The size has to include the log before the window is placed, because posicionarJanela works
    // with height().
    adjustSize();
    posicionarJanela();
    show();
    raise();
}

void TfrmPrincipal::posicionarJanela()
{
    // Without a splash there is nothing to align with. A splash that was closed still exists in
    // main, so its position can still be read.
    if (!m_splash)
        return;
    const QScreen *screen = QApplication::primaryScreen();
    const int h = screen ? screen->availableGeometry().height() : 768;
    // The last argument is 160 while the log is not visible and 0 once it is, because height()
    // then includes the band.
    const maintenance::Posicao p = maintenance::posicionarJanela(h, m_splash->y(), m_splash->x(), m_splash->height(),
                                                                 height(), m_log->isVisible() ? 0 : LogHeight);
    m_splash->move(m_splash->x(), p.splashTop);
    move(p.windowLeft, p.windowTop);
}
