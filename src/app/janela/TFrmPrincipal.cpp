/*
 * Builds the main window and keeps its widgets in step with m_principal, which holds the state and
 * takes the decisions. Menu choices, label clicks, tab changes, timer ticks, activation and
 * closing are forwarded to it; atualizar then copies its public fields back to the widgets in one
 * pass. The remaining methods offer it window services such as dialogs, cursor and progress
 * panels. m_atualizando marks a refresh in progress, so that signals caused by the refresh are not
 * taken for user actions.
 */
#include "app/janela/TFrmPrincipal.h"

#include "foundation/utils/Globals.h"
#include "platform/Paths.h"
#include "screens/common/ScreenHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace app {

namespace {

// Delphi colours: TColor $45CDA3 is blue $45, green $CD, red $A3; clGray.
const QColor kRealce(0xA3, 0xCD, 0x45);
const QColor kCinza(0x80, 0x80, 0x80);

// Lets long work report text through the ProgressSink interface without knowing the widget. It
// does not own the label, which must outlive it.
struct SinkRotulo : Utils::ProgressSink
{
    explicit SinkRotulo(QLabel *l) : rotulo(l) {}
    QString text() const override { return rotulo->text(); }
    void setText(const QString &t) override { rotulo->setText(t); }
    void update() override
    {
        // Draws at once: the work holds the GUI thread, so a paint event left in the queue would
        // show too late.
        rotulo->repaint();
        Utils::pumpEventsExceptInput();
    }
    QLabel *rotulo;
};

// The counterpart for a progress bar: it takes a maximum and a position instead of text, and does
// not own the bar either.
struct SinkBarra : Utils::ProgressSink
{
    explicit SinkBarra(QProgressBar *b) : barra(b) {}
    void setMaximum(int m) override { barra->setMaximum(m); }
    void setPosition(int p) override { barra->setValue(p); }
    void update() override
    {
        barra->repaint();
        Utils::pumpEventsExceptInput();
    }
    QProgressBar *barra;
};

void pintar(QLabel *rotulo, const QColor &cor)
{
    // Works on a copy of the label's own palette, so only the text colour changes.
    QPalette p = rotulo->palette();
    p.setColor(QPalette::WindowText, cor);
    rotulo->setPalette(p);
}

} // namespace

TFrmPrincipal::TFrmPrincipal(const QStringList &argumentos, QWidget *parent)
    : QMainWindow(parent), m_principal(*this, argumentos)
{
    setObjectName(QStringLiteral("TFrmPrincipal"));
    setWindowTitle(Principal::Titulo);
    resize(1024, 700);
    Utils::pFormPrincipal = this;
    // Menu and content must be built before atualizar, which uses their widgets without checking
    // for null. m_principal already exists here and supplies the lists of menu items and tabs.
    criarMenu();
    criarConteudo();
    atualizar();
}

TFrmPrincipal::~TFrmPrincipal()
{
    // Override cursors belong to the application, not to the window: without this, closing during
    // a wait would leave the wait cursor on for the whole program.
    if (m_espera)
        QApplication::restoreOverrideCursor();
}

// ---- building -------------------------------------------------------------

void TFrmPrincipal::criarMenu()
{
    // The list is walked once, so an owner must come before its items. An entry with an empty menu
    // field is a top menu; another entry goes under the component named in pai or, when pai is
    // empty, under the top menu whose caption equals its menu field.
    const QList<Principal::ItemMenu> &itens = m_principal.menu;
    QHash<QString, QMenu *> menus;   // top menus by caption, sub-menus by component
    // Looks through the whole list, since the children of an item come after it: an item named as
    // pai by another becomes a sub-menu, otherwise a plain action.
    auto temFilhos = [&](const QString &componente) {
        return std::any_of(itens.cbegin(), itens.cend(),
                           [&](const Principal::ItemMenu &i) { return i.pai == componente; });
    };
    for (const Principal::ItemMenu &item : itens) {
        if (item.menu.isEmpty()) {
            QMenu *topo = menuBar()->addMenu(item.caption);
            topo->setObjectName(item.componente);
            menus.insert(item.caption, topo);
            // A menu is registered by its menuAction, so atualizarMenu can show, hide or disable
            // it just like a single item.
            m_acoes.insert(item.componente, topo->menuAction());
            continue;
        }
        QMenu *dono = item.pai.isEmpty() ? menus.value(item.menu) : menus.value(item.pai);
        // An entry whose owner is not known yet gets no action; atualizarMenu later finds none for
        // it and passes over it.
        if (!dono)
            continue;
        if (item.separadorAntes)
            dono->addSeparator();
        QAction *acao = nullptr;
        if (temFilhos(item.componente)) {
            QMenu *sub = dono->addMenu(item.caption);
            sub->setObjectName(item.componente);
            menus.insert(item.componente, sub);
            acao = sub->menuAction();
        } else {
            acao = dono->addAction(item.caption);
            // A copy for the lambda, which runs long after this loop has ended. Sub-menus are not
            // connected, because Qt opens them by itself.
            const QString componente = item.componente;
            connect(acao, &QAction::triggered, this, [this, componente] { m_principal.executarMenu(componente); });
        }
        acao->setObjectName(item.componente);
        m_acoes.insert(item.componente, acao);
    }
}

void TFrmPrincipal::criarConteudo()
{
    // The widgets on this background have no layout manager; aplicarLayout computes their
    // positions.
    auto *fundo = new QWidget(this);
    fundo->setObjectName(QStringLiteral("imgFundo"));
    fundo->setAutoFillBackground(true);
    QPalette paleta = fundo->palette();
    paleta.setColor(QPalette::Window, Qt::white);
    fundo->setPalette(paleta);
    setCentralWidget(fundo);

    m_imgCabecalho = new QLabel(Principal::Titulo, fundo);
    m_imgCabecalho->setObjectName(QStringLiteral("imgCabecalho"));
    QFont titulo = m_imgCabecalho->font();
    titulo.setPointSize(18);
    titulo.setBold(true);
    m_imgCabecalho->setFont(titulo);
    m_imgCabecalho->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_imgCabecalho->setWordWrap(true);

    QFont grande = font();
    grande.setPointSize(14);
    grande.setBold(true);
    for (const Principal::RotuloAcao &r : Principal::rotulosAcao()) {
        auto *rotulo = new QLabel(r.caption, fundo);
        rotulo->setObjectName(r.componente);
        rotulo->setFont(grande);
        rotulo->setCursor(Qt::PointingHandCursor);
        // The size has to be settled here, because aplicarLayout takes the width of the widest
        // label.
        rotulo->adjustSize();
        // The x of 24 is final, while the 0 is provisional: aplicarLayout moves the label to its
        // row and keeps x.
        rotulo->move(24, 0);
        // QLabel has no signals for hovering or for plain clicks, so eventFilter picks them up.
        rotulo->installEventFilter(this);
        pintar(rotulo, kCinza);
        m_rotulos.insert(r.componente, rotulo);
    }
    // Without tracking, Qt reports mouse moves only while a button is held, and eventFilter needs
    // plain moves over the background to clear the highlight.
    fundo->setMouseTracking(true);
    fundo->installEventFilter(this);

    auto imagem = [fundo](const char *nome, const QString &texto, const QColor &cor) {
        auto *l = new QLabel(texto, fundo);
        l->setObjectName(QString::fromLatin1(nome));
        l->setFixedSize(32, 32);
        l->setAlignment(Qt::AlignCenter);
        // The background colour set below is painted only with this on.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, cor);
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        return l;
    };
    m_igmUsuario = imagem("igmUsuario", QStringLiteral("U"), kCinza);
    m_lblUsuario = new QLabel(fundo);
    m_lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    // The order matters: atualizarRotulos uses the numeric value of idadeCarga as the index into
    // these three.
    m_imgCarga[0] = imagem("imgCargaOK", QStringLiteral("✓"), QColor(0x2E, 0x9E, 0x4F));
    m_imgCarga[1] = imagem("imgCargaVelha", QStringLiteral("!"), QColor(0xE0, 0xA0, 0x20));
    m_imgCarga[2] = imagem("imgCargaMuitoVelha", QStringLiteral("✗"), QColor(0xC0, 0x30, 0x30));
    m_lblCarga = new QLabel(fundo);
    m_lblCarga->setObjectName(QStringLiteral("lblCarga"));
    m_imgHorario = imagem("imgHorario", QStringLiteral("◷"), kCinza);
    m_lblHora = new QLabel(fundo);
    m_lblHora->setObjectName(QStringLiteral("lblHora"));

    m_tabBar = new QTabBar(fundo);
    m_tabBar->setObjectName(QStringLiteral("tabBar"));
    m_tabBar->setTabsClosable(true);
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(false);
    m_pageList = new QStackedWidget(fundo);
    m_pageList->setObjectName(QStringLiteral("pageList"));
    static const char *nomes[] = {"WebComunicado", "WebResumo", "WebEspelho", "WebNota"};
    // Tab, browser page, m_navegadores and m_carregados share the index of m_principal.abas. Tabs
    // are hidden and not removed, which keeps these indexes valid.
    for (int i = 0; i < m_principal.abas.size(); ++i) {
        m_tabBar->addTab(m_principal.abas.at(i).titulo);
        auto *web = new NavegadorLocal(Principal::pastaHtml(), m_pageList);
        web->setObjectName(QString::fromLatin1(nomes[i < 4 ? i : 3]));
        m_pageList->addWidget(web);
        m_navegadores << web;
        // Stands for nothing loaded yet; atualizarAbas loads a page when this number differs from
        // the tab's carregamentos.
        m_carregados << -1;
    }
    // The signal is only a request, and QTabBar does not remove the tab; fecharAba decides, and a
    // refresh shows the outcome.
    connect(m_tabBar, &QTabBar::tabCloseRequested, this, [this](int i) { m_principal.fecharAba(i); });
    // Connected after the tabs were added, so the signal that addTab sends for the first one does
    // not arrive here.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int i) {
        // Skips changes made by atualizarAbas itself, and the index -1 that Qt sends when no tab
        // is current.
        if (m_atualizando || i < 0)
            return;
        m_principal.abaSelecionada = i;
        m_pageList->setCurrentIndex(i);
    });

    auto painel = [fundo](const char *nome) {
        auto *f = new QFrame(fundo);
        f->setObjectName(QString::fromLatin1(nome));
        f->setFrameShape(QFrame::StyledPanel);
        f->setAutoFillBackground(true);
        f->resize(500, 70);
        // Hidden explicitly, as a child widget would otherwise appear together with the window.
        f->hide();
        return f;
    };
    m_pnlImportar = painel("PnlImportar");
    m_lblPnlImportar = new QLabel(QStringLiteral("Importando o(s) pedido(s)...."), m_pnlImportar);
    m_lblPnlImportar->setObjectName(QStringLiteral("lblPnlImportar"));
    m_lblPnlImportar->setGeometry(10, 10, 480, 50);
    m_lblPnlImportar->setAlignment(Qt::AlignCenter);
    m_pnlManutencao = painel("PnlManutencao");
    m_lblPBarManutencao = new QLabel(m_pnlManutencao);
    m_lblPBarManutencao->setObjectName(QStringLiteral("lblPBarManutencao"));
    m_lblPBarManutencao->setGeometry(10, 6, 480, 24);
    m_pBarManutencao = new QProgressBar(m_pnlManutencao);
    m_pBarManutencao->setObjectName(QStringLiteral("PBarManutencao"));
    m_pBarManutencao->setGeometry(10, 36, 480, 22);
    // The sinks keep bare pointers to these widgets, so they are made after them.
    m_sinkImportar = std::make_unique<SinkRotulo>(m_lblPnlImportar);
    m_sinkManutencao = std::make_unique<SinkRotulo>(m_lblPBarManutencao);
    m_sinkBarra = std::make_unique<SinkBarra>(m_pBarManutencao);

    // Both timers are created stopped; atualizarTimers starts and stops them from the fields of
    // m_principal.
    m_relogio = new QTimer(this);
    m_relogio->setObjectName(QStringLiteral("TmrDataHora"));
    m_relogio->setInterval(1000);
    connect(m_relogio, &QTimer::timeout, this, [this] { m_principal.disparouRelogio(); });
    m_timerRetorno = new QTimer(this);
    m_timerRetorno->setObjectName(QStringLiteral("TimerRetorno"));
    connect(m_timerRetorno, &QTimer::timeout, this, [this] { m_principal.disparouTimerRetorno(); });
}

// ---- what the window shows ----------------------------------------------

void TFrmPrincipal::atualizar()
{
    if (m_atualizando)
        return;   // a change made while the window catches up is shown by this same pass
    m_atualizando = true;
    setWindowTitle(m_principal.caption);
    // The timers come first because disparouRelogio may run there, and whatever it changes in
    // m_principal is still shown by the steps below. The layout comes last because it measures
    // labels and tabs that those steps resize.
    atualizarTimers();
    atualizarMenu();
    atualizarRotulos();
    atualizarAbas();
    aplicarLayout();
    m_atualizando = false;
}

void TFrmPrincipal::atualizarMenu()
{
    for (const Principal::ItemMenu &item : m_principal.menu) {
        if (QAction *acao = m_acoes.value(item.componente)) {
            acao->setVisible(item.visivel);
            acao->setEnabled(item.habilitado);
        }
    }
}

void TFrmPrincipal::atualizarRotulos()
{
    for (auto it = m_rotulos.cbegin(); it != m_rotulos.cend(); ++it) {
        // Disabling also blocks clicks, since eventFilter checks isEnabled before it forwards one.
        it.value()->setEnabled(m_principal.acoesHabilitadas);
        // The keys are unique, so at most one label is highlighted and the others return to grey.
        pintar(it.value(), it.key() == m_principal.rotuloRealcado ? kRealce : kCinza);
    }
    m_lblUsuario->setText(m_principal.rotuloUsuario);
    m_lblCarga->setText(m_principal.rotuloCarga);
    m_lblHora->setText(m_principal.rotuloHora);
    // A QLabel without a layout keeps its old size when its text changes, and aplicarLayout reads
    // these widths.
    for (QLabel *l : {m_lblUsuario, m_lblCarga, m_lblHora})
        l->adjustSize();
    // Value 0, 1 or 2 shows the image at that index and hides the other two; a value outside that
    // range would hide all three.
    const int idade = static_cast<int>(m_principal.idadeCarga);
    for (int i = 0; i < 3; ++i)
        m_imgCarga[i]->setVisible(i == idade);
}

void TFrmPrincipal::atualizarAbas()
{
    const QList<Principal::Aba> &abas = m_principal.abas;
    for (int i = 0; i < abas.size() && i < m_navegadores.size(); ++i) {
        m_tabBar->setTabVisible(i, abas.at(i).visivel);
        NavegadorLocal *web = m_navegadores.at(i);
        // carregamentos acts as a version number: going from 0 to 1 loads the page again even when
        // the file name is unchanged, while an equal number leaves the reader's page alone. It is
        // noted before the search, so a missing file is not looked for again until the number
        // changes.
        if (m_carregados.at(i) != abas.at(i).carregamentos) {
            m_carregados[i] = abas.at(i).carregamentos;
            const QString arquivo = platform::findFileCaseInsensitive(web->pasta(), abas.at(i).arquivo);
            if (!arquivo.isEmpty())
                web->navegar(arquivo);
        }
    }
    // Keeps an index that is out of range on a real tab: with four tabs, 7 becomes 3 and -1
    // becomes 0.
    const int selecionada = qBound(0, m_principal.abaSelecionada, int(abas.size()) - 1);
    m_tabBar->setCurrentIndex(selecionada);
    // Set here as well, because the currentChanged handler returns early during a refresh.
    m_pageList->setCurrentIndex(selecionada);
    m_tabBar->setFixedWidth(m_principal.larguraTabBar());
}

void TFrmPrincipal::atualizarTimers()
{
    // Start-up ends by enabling the action labels; the clock starts with them.
    if (m_principal.acoesHabilitadas && !m_principal.relogioAtivo) {
        m_principal.relogioAtivo = true;
        m_principal.disparouRelogio();   // shows the time now, not a second later
    }
    // Compares the wanted state with the actual one, because starting a running QTimer begins its
    // interval anew and frequent refreshes would keep delaying the tick.
    if (m_principal.relogioAtivo != m_relogio->isActive()) {
        if (m_principal.relogioAtivo)
            m_relogio->start();
        else
            m_relogio->stop();
    }
    const bool ativo = m_principal.timerRetornoAtivo;
    const int intervalo = m_principal.intervaloTimerRetorno;
    if (!ativo) {
        m_timerRetorno->stop();
    } else if (!m_timerRetorno->isActive() || m_timerRetorno->interval() != intervalo) {
        m_timerRetorno->start(intervalo);
    }
}

void TFrmPrincipal::aplicarLayout()
{
    QWidget *fundo = centralWidget();
    // Covers a resize that comes before criarConteudo has set the central widget.
    if (!fundo)
        return;
    // rotulosAcao has to include this component, because its x is read below as the left edge of
    // the action labels.
    QLabel *conectar = m_rotulos.value(QStringLiteral("lblConectar"));
    Principal::Medidas m;
    m.largura = width();
    m.altura = height();
    m.larguraCliente = fundo->width();
    m.alturaCliente = fundo->height();
    // The user row starts 60 pixels above the bottom but never above the top: a height of 640
    // gives 580, a height of 40 gives 0.
    m.topoUsuario = qMax(0, m.alturaCliente - 60);
    m.larguraImgCarga = m_imgCarga[0]->width();
    m.larguraImgHorario = m_imgHorario->width();
    m.larguraLblCarga = m_lblCarga->width();
    m.larguraLblHora = m_lblHora->width();
    m.esquerdaConectar = conectar->x();
    // Despite the field's name, this is the width of the widest action label, so the layout
    // reckons with the longest caption. There must be at least one label.
    m.larguraConectar = std::max_element(m_rotulos.cbegin(), m_rotulos.cend(), [](QLabel *a, QLabel *b) {
                            return a->width() < b->width();
                        }).value()->width();
    m.alturaTabBar = m_tabBar->sizeHint().height();
    const Principal::Posicoes p = Principal::calcularLayout(m);

    m_igmUsuario->move(p.esquerdaUsuario, p.topoImagensCarga);
    // The three images share one place, as no more than one is visible at a time.
    for (QLabel *img : m_imgCarga)
        img->move(p.esquerdaImgCarga, p.topoImagensCarga);
    m_imgHorario->move(p.esquerdaImgHorario, p.topoImagensCarga);
    // The captions sit two pixels under the 32-pixel images: images at 580 put the captions at
    // 614.
    const int abaixo = p.topoImagensCarga + m_igmUsuario->height() + 2;
    m_lblUsuario->move(p.esquerdaLblUsuario, abaixo);
    m_lblCarga->move(p.esquerdaLblCarga, abaixo);
    m_lblHora->move(p.esquerdaLblHora, abaixo);
    m_imgCabecalho->setGeometry(p.cabecalhoEsquerda, p.cabecalhoTopo, p.cabecalhoLargura, p.cabecalhoAltura);
    m_pnlImportar->move(p.paineisEsquerda, p.paineisTopo);
    m_pnlManutencao->move(p.paineisEsquerda, p.paineisTopo);
    const QList<Principal::RotuloAcao> &ordem = Principal::rotulosAcao();
    // The rows come back in the order of rotulosAcao; the second bound covers a result with fewer
    // rows than labels.
    for (int i = 0; i < ordem.size() && i < p.topoRotulos.size(); ++i) {
        QLabel *l = m_rotulos.value(ordem.at(i).componente);
        l->move(l->x(), p.topoRotulos.at(i));
    }
    m_tabBar->move(p.tabBarEsquerda, p.tabBarTopo);
    m_tabBar->setFixedHeight(m.alturaTabBar);
    // In a very small window the computed size can drop below zero, so it is held at 0.
    m_pageList->setGeometry(p.pageListEsquerda, p.pageListTopo, qMax(0, p.pageListLargura),
                            qMax(0, p.pageListAltura));
}

// ---- VisaoPrincipal ---------------------------------------------------------

void TFrmPrincipal::processarEventos()
{
    // User input is handled here too, so other handlers of this window may run before the call
    // returns.
    QApplication::processEvents();
}

void TFrmPrincipal::cursorEspera(bool espera)
{
    // Qt stacks override cursors, so a repeated request must not push a second one: two calls with
    // true are undone by a single call with false.
    if (espera == m_espera)
        return;
    m_espera = espera;
    if (espera)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFrmPrincipal::mostrar(bool visivel)
{
    setVisible(visivel);
}

void TFrmPrincipal::habilitar(bool habilitada)
{
    setEnabled(habilitada);
}

void TFrmPrincipal::trazerParaFrente()
{
    // raise changes only the stacking order; activateWindow asks for the keyboard focus.
    raise();
    activateWindow();
}

void TFrmPrincipal::repintar()
{
    // repaint draws before returning, whereas update would wait for the event loop.
    repaint();
}

void TFrmPrincipal::tornarJanelaPrincipal()
{
    Utils::SetAsMainForm(this);
}

void TFrmPrincipal::fechar()
{
    close();
}

std::optional<QString> TFrmPrincipal::pedirTexto(const QString &titulo, const QString &rotulo)
{
    bool ok = false;
    const QString texto = QInputDialog::getText(this, titulo, rotulo, QLineEdit::Normal, QString(), &ok);
    // Tells Cancel, which gives nullopt, from OK on an empty field, which gives an empty string.
    if (!ok)
        return std::nullopt;
    return texto;
}

QString TFrmPrincipal::filtroQt(const QString &filtroDelphi)
{
    // A Delphi filter alternates descriptions and masks: "Texto|*.txt;*.csv|Tudo|*.*" becomes
    // "Texto (*.txt *.csv);;Tudo (*.*)". A last piece without a partner is dropped.
    const QStringList partes = filtroDelphi.split(u'|');
    QStringList filtros;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        const QString descricao = partes.at(i).trimmed();
        const QString mascaras = partes.at(i + 1).split(u';', Qt::SkipEmptyParts).join(u' ');
        // "Banco de dados Firebird (*.fdb)" already names its masks.
        filtros << (descricao.endsWith(u')') ? descricao : descricao + QStringLiteral(" (") + mascaras + u')');
    }
    return filtros.join(QStringLiteral(";;"));
}

QString TFrmPrincipal::escolherArquivo(const QString &filtro, const QString &pastaInicial)
{
    // Returns an empty string when the user cancels.
    return QFileDialog::getOpenFileName(this, QString(), pastaInicial, filtroQt(filtro));
}

Utils::ProgressSink &TFrmPrincipal::painelImportar()
{
    // The window owns the sink, so the reference must not be kept beyond the window's life.
    return *m_sinkImportar;
}

Utils::ProgressSink &TFrmPrincipal::painelManutencao()
{
    return *m_sinkManutencao;
}

Utils::ProgressSink &TFrmPrincipal::barraManutencao()
{
    return *m_sinkBarra;
}

void TFrmPrincipal::mostrarPainelImportar(bool visivel)
{
    m_pnlImportar->setVisible(visivel);
    // The panel shares its parent with the tab pages and may overlap them, so it has to be brought
    // to the top of its siblings.
    if (visivel)
        m_pnlImportar->raise();
}

void TFrmPrincipal::mostrarPainelManutencao(bool visivel)
{
    m_pnlManutencao->setVisible(visivel);
    if (visivel)
        m_pnlManutencao->raise();
}

bool TFrmPrincipal::outraJanelaAberta() const
{
    const QWidgetList janelas = QApplication::topLevelWidgets();
    // Open menus and tooltips are top-level widgets in Qt as well, so their types are left out.
    // Windows bearing the same title as this one are not counted either.
    return std::any_of(janelas.cbegin(), janelas.cend(), [this](QWidget *w) {
        const Qt::WindowType tipo = w->windowType();
        return w != this && w->isVisible() && w->isWindow() && tipo != Qt::Popup && tipo != Qt::ToolTip
            && w->windowTitle() != windowTitle();
    });
}

VisaoPrincipal::Geometria TFrmPrincipal::geometria() const
{
    // Includes the title bar and borders, unlike geometry(). The result is ordered left, top,
    // height, width.
    const QRect g = frameGeometry();
    return {g.left(), g.top(), g.height(), g.width()};
}

// ---- window block -------------------------------------------------------

QAction *TFrmPrincipal::acaoMenu(const QString &componente) const
{
    // Gives null for an unknown component, as do the two lookups that follow for an unknown label
    // or a tab index out of range.
    return m_acoes.value(componente);
}

QLabel *TFrmPrincipal::rotulo(const QString &componente) const
{
    return m_rotulos.value(componente);
}

NavegadorLocal *TFrmPrincipal::navegador(int aba) const
{
    return aba >= 0 && aba < m_navegadores.size() ? m_navegadores.at(aba) : nullptr;
}

void TFrmPrincipal::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // With no layout manager on the background, a new size means placing the widgets again.
    aplicarLayout();
}

void TFrmPrincipal::closeEvent(QCloseEvent *event)
{
    // FormClose runs while the window still exists, and the close is accepted whatever it did.
    m_principal.FormClose();
    event->accept();
}

void TFrmPrincipal::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Qt sends this event both on gaining and on losing activation; only the gain is passed on.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_principal.FormActivate();
}

bool TFrmPrincipal::eventFilter(QObject *objeto, QEvent *event)
{
    auto *rotulo = qobject_cast<QLabel *>(objeto);
    // The background shares this filter, so an object counts as an action label only when its name
    // is registered in m_rotulos.
    const bool eRotulo = rotulo && m_rotulos.contains(rotulo->objectName());
    switch (event->type()) {
    case QEvent::Enter:
        if (eRotulo)
            m_principal.passarSobreRotulo(rotulo->objectName());
        break;
    case QEvent::Leave:
        if (eRotulo)
            m_principal.sairDosRotulos();
        break;
    case QEvent::MouseMove:
        // A move over the bare background also clears the highlight, in addition to the Leave
        // event of the label.
        if (objeto == centralWidget())
            m_principal.sairDosRotulos();
        break;
    case QEvent::MouseButtonRelease:
        // A filter sees mouse events before the widget can refuse them, so the enabled state has
        // to be checked here. The action fires when the left button is released, and returning
        // true ends the handling of that event.
        if (eRotulo && rotulo->isEnabled() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_principal.clicarRotulo(rotulo->objectName());
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(objeto, event);
}

} // namespace app
