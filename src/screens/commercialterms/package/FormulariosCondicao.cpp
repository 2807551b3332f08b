/*
 * Holds the Qt side of three dialogs: the conditions of imported files, the conditions of a fast
 * sending and the status of that sending. The constructors lay out the widgets and wire buttons
 * and keys to a logic object, which works back on the form through its view interface. The first
 * two start their logic from showEvent and end in fechar, which turns the result stored in the
 * logic into accept or reject. The status form owns the fast-sending dialog and opens it modally
 * on request.
 */
#include "screens/commercialterms/package/FormulariosCondicao.h"

#include "foundation/utils/Messages.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/common/SlotGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolTip>
#include <QVBoxLayout>

namespace commercialterms {

using condicoes::Caixa;

namespace {

const QString Atencao = QStringLiteral("Atenção");

// Without autoDefault, Enter in another field does not press the button, and without a focus
// policy a click leaves the focus in the box where the user was working.
QPushButton *botao(const char *texto, const char *nome, QWidget *pai)
{
    auto *b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel *rotulo(const QString &texto, const char *nome, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// Turns Windows line ends into single line feeds: "a\r\nb" becomes "a\nb". A lone carriage return
// stays as it is.
QString linhasQt(QString t)
{
    return t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

// ---- Conditions of imported files ----------------------------------------------

TFrmCondicaoComercial::TFrmCondicaoComercial(condicoes::FonteCondicoes &fonte, Configuracao &cfg, int modo, QWidget *parent)
    : ScreenDialog(parent), m_logica(*this, fonte, cfg, modo)
{
    setObjectName(QStringLiteral("FrmCondicaoComercial"));
    setWindowTitle(QStringLiteral("Condições Comerciais"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *grupo = new QGroupBox(QStringLiteral(" Informe as Condições Comerciais "), this);
    auto *grade = new QGridLayout(grupo);
    // m_logica already holds this form as its view, but the view calls go through m_caixas, so
    // none may be made before this line. The boxes in turn need the cascade's lists, which is why
    // the logic is built first.
    m_caixas = std::make_unique<CaixasCondicoes>(this, grade, m_logica.cascata);
    chkCodCliente = new QCheckBox(QStringLiteral("&Ler o código do cliente no arquivo que será importado."), this);
    chkCodCliente->setObjectName(QStringLiteral("chkCodCliente"));
    chkLerTV = new QCheckBox(QStringLiteral("Ler Co&ndição de pagamento do arquivo que será importado."), this);
    chkLerTV->setObjectName(QStringLiteral("chkLerTV"));
    chkInformacoes = new QCheckBox(
        QStringLiteral("&Usar as informações comerciais selecionadas para todos os arquivos carregados."), this);
    chkInformacoes->setObjectName(QStringLiteral("chkInformacoes"));
    auto *processar = botao("F8 P&rocessar", "BtnGerarPedido", this);
    auto *finalizar = botao("F10 &Finalizar", "spbEnviarPedidos", this);
    bindKey(Qt::Key_F8, processar);
    bindKey(Qt::Key_F10, finalizar);
    connect(processar, &QPushButton::clicked, this, guardSlot(this, [this] { m_logica.processar(); }));
    connect(finalizar, &QPushButton::clicked, this, guardSlot(this, [this] { m_logica.finalizar(); }));
    // clicked, unlike toggled, is not sent by setChecked, so ticking the box from ativar does not
    // run lerTVClicado.
    connect(chkLerTV, &QCheckBox::clicked, this, guardSlot(this, [this] { m_logica.lerTVClicado(); }));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(processar);
    botoes->addWidget(finalizar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    // Mode 2 shows the apply-to-all box above the read-payment box.
    layout->addWidget(chkCodCliente);
    layout->addWidget(chkInformacoes);
    layout->addWidget(chkLerTV);
    layout->addLayout(botoes);
    // The form keeps to its size hint, so it shrinks or grows when the logic hides or shows boxes,
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TFrmCondicaoComercial::~TFrmCondicaoComercial() = default;

void TFrmCondicaoComercial::showEvent(QShowEvent *e)
{
    ScreenDialog::showEvent(e);
    screens::centerOnDesktop(this);
    // A form can get more than one show event. Running ativar again would put the stored settings
    // back over what the user has chosen, so later shows only centre the form.
    if (m_ativado)
        return;
    m_ativado = true;
    screens::runGuarded(this, [this] { m_logica.ativar(); });
}

QCheckBox *TFrmCondicaoComercial::caixa(Marca m) const
{
    // A mark other than the first two falls through to the apply-to-all box, so a new Marca value
    // needs its own case here.
    return m == Marca::LerCliente ? chkCodCliente : m == Marca::LerCondicao ? chkLerTV : chkInformacoes;
}

void TFrmCondicaoComercial::setMarcaVisivel(Marca m, bool visivel) { caixa(m)->setVisible(visivel); }
void TFrmCondicaoComercial::setMarcado(Marca m, bool marcado) { caixa(m)->setChecked(marcado); }
bool TFrmCondicaoComercial::marcado(Marca m) const { return caixa(m)->isChecked(); }

void TFrmCondicaoComercial::aviso(const QString &texto)
{
    Utils::ExibeMsg(QStringLiteral("AVIS"), texto, Atencao);
}

// The logic must set resultado before it calls this: 1, as processar leaves it, ends the dialog as
// accepted, and another value, such as the 0 of finalizar, as rejected.
void TFrmCondicaoComercial::fechar()
{
    Utils::fechaClientDataSetsAtivos(this, false);
    m_logica.resultado == 1 ? accept() : reject();
}

// ---- Fast-sending conditions -----------------------------------------------------

TFrmCondicaoComercialImpRapida::TFrmCondicaoComercialImpRapida(condicoes::FonteCondicoes &fonte, Configuracao &cfg,
                                                               QWidget *parent)
    : ScreenDialog(parent), m_logica(*this, fonte, cfg)
{
    setObjectName(QStringLiteral("FrmCondicaoComercialImpRapida"));
    setWindowTitle(CondicaoComercialImpRapida::Legenda);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *arquivo = new QGridLayout;
    // The three file labels start empty; showEvent fills them from the logic.
    lblNomeArquivo = rotulo(QString(), "lblNomeArquivo", this);
    lblDiretorio = rotulo(QString(), "lblDiretorio", this);
    lblMascara = rotulo(QString(), "lblMascara", this);
    arquivo->addWidget(new QLabel(QStringLiteral("Nome do arquivo:"), this), 0, 0);
    arquivo->addWidget(lblNomeArquivo, 0, 1);
    arquivo->addWidget(new QLabel(QStringLiteral("Diretório:"), this), 1, 0);
    arquivo->addWidget(lblDiretorio, 1, 1);
    arquivo->addWidget(new QLabel(QStringLiteral("Máscara utilizada:"), this), 2, 0);
    arquivo->addWidget(lblMascara, 2, 1);
    auto *grade = new QGridLayout;
    // As in the other form, the view calls work only from here on, since they go through m_caixas.
    m_caixas = std::make_unique<CaixasCondicoes>(this, grade, m_logica.cascata);

    shapeAlerta = new QFrame(this);
    shapeAlerta->setObjectName(QStringLiteral("shapeAlerta"));
    shapeAlerta->setFrameShape(QFrame::Box);
    auto *alerta = new QVBoxLayout(shapeAlerta);
    alerta->addWidget(rotulo(QStringLiteral("O arquivo de pedido não possui condição de pagamento.\nFavor selecionar ou "
                                            "confirmar as condições \npré-selecionadas e clique no botão \"Continuar\""),
                             "lblAlerta", shapeAlerta));
    shapeAlerta->hide();
    // The alert panel hides itself once, 10000 ms or 10 seconds after it was last shown.
    tempoLeitura.setInterval(10000);
    tempoLeitura.setSingleShot(true);
    connect(&tempoLeitura, &QTimer::timeout, shapeAlerta, &QWidget::hide);

    auto *continuar = botao("F8 Continuar", "BtnGerarPedido", this);
    auto *cancelar = botao("F10 Cancelar", "spbCancelar", this);
    bindKey(Qt::Key_F8, continuar);
    bindKey(Qt::Key_F10, cancelar);
    connect(continuar, &QPushButton::clicked, this, guardSlot(this, [this] { m_logica.continuar(); }));
    connect(cancelar, &QPushButton::clicked, this, guardSlot(this, [this] { m_logica.cancelar(); }));
    // Alt+A has no button of its own; the shortcut goes straight to the logic.
    auto *todos = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_A), this);
    connect(todos, &QShortcut::activated, this, guardSlot(this, [this] { m_logica.alternarAplicarTodos(); }));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(continuar);
    botoes->addWidget(cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(arquivo);
    layout->addLayout(grade);
    layout->addWidget(shapeAlerta);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TFrmCondicaoComercialImpRapida::~TFrmCondicaoComercialImpRapida() = default;

void TFrmCondicaoComercialImpRapida::showEvent(QShowEvent *e)
{
    ScreenDialog::showEvent(e);
    screens::centerOnDesktop(this);
    // File name, directory and mask are read at each show, so the logic must hold them before the
    // dialog is opened.
    lblNomeArquivo->setText(m_logica.nomeArquivo);
    lblDiretorio->setText(m_logica.diretorio);
    lblMascara->setText(m_logica.mascara);
    // Unlike the imported-files form, this one runs ativar at every show: the status form opens
    // the same dialog object each time, and each opening starts afresh.
    screens::runGuarded(this, [this] { m_logica.ativar(); });
}

// QDialog sends Escape here, so a cancel that does not pass through fechar still stops the timer
// and takes the balloon off the screen.
void TFrmCondicaoComercialImpRapida::reject()
{
    tempoLeitura.stop();
    ocultarBaloes();
    ScreenDialog::reject();
}

void TFrmCondicaoComercialImpRapida::aviso(const QString &texto)
{
    Utils::ExibeMsg(QStringLiteral("AVIS"), texto, Atencao);
}

void TFrmCondicaoComercialImpRapida::mostrarPainelAlerta()
{
    shapeAlerta->show();
    // Starting a running timer restarts it: an alert repeated after 6 seconds stays for 10 more,
    // not 4.
    tempoLeitura.start();
}

// The balloon is a tooltip at the lower left corner of the box's label. The last argument, the
// time in ms, is not used; Qt decides how long the tip stays.
void TFrmCondicaoComercialImpRapida::mostrarBalao(Caixa c, const QString &texto, const QString &titulo, int)
{
    QWidget *w = m_caixas->rotulo(c);
    QToolTip::showText(w->mapToGlobal(QPoint(0, w->height())),
                       QStringLiteral("<b>%1</b><br>%2").arg(titulo.toHtmlEscaped(), texto.toHtmlEscaped()), w);
}

void TFrmCondicaoComercialImpRapida::ocultarBaloes()
{
    QToolTip::hideText();
}

bool TFrmCondicaoComercialImpRapida::perguntar(const QString &texto, const QString &titulo)
{
    return Utils::messageSink().askYesNo(texto, titulo);
}

void TFrmCondicaoComercialImpRapida::fechar()
{
    tempoLeitura.stop();
    ocultarBaloes();
    Utils::fechaClientDataSetsAtivos(this, false);
    // The clean-up is already done above, so the base reject is called directly instead of the
    // override in this class. confirmacao must be set beforehand, as only 1 accepts.
    m_logica.confirmacao == 1 ? accept() : ScreenDialog::reject();
}

// ---- Status of the fast sending ----------------------------------------------------

TFrmCondicaoComercialImpRapidaStatus::TFrmCondicaoComercialImpRapidaStatus(condicoes::FonteCondicoes &fonte,
                                                                           Configuracao &cfg, QWidget *parent)
    : ScreenDialog(parent), m_dialogo(std::make_unique<TFrmCondicaoComercialImpRapida>(fonte, cfg, this))
{
    setObjectName(QStringLiteral("FrmCondicaoComercialImpRapidaStatus"));
    setWindowTitle(CondicaoComercialImpRapida::Legenda);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblDiretorio = rotulo(QString(), "lblDiretorio", this);
    lblMascara = rotulo(QString(), "lblMascara", this);
    lblCaptionNomeArquivo = rotulo(QStringLiteral("Nome do arquivo:"), "lblCaptionNomeArquivo", this);
    lblNomeArquivo = rotulo(QString(), "lblNomeArquivo", this);
    gbStatusEnvio = new QGroupBox(QStringLiteral(" Estatus de envio  "), this);
    gbStatusEnvio->setObjectName(QStringLiteral("gbStatusEnvio"));
    pbarProgresso = new QProgressBar(gbStatusEnvio);
    pbarProgresso->setObjectName(QStringLiteral("pbarProgresso"));
    pbarProgresso->setTextVisible(false);
    lblStatusArquivo = rotulo(QStringLiteral("Arquivo 0 de 0 identificado(s)"), "lblStatusArquivo", gbStatusEnvio);
    auto *status = new QVBoxLayout(gbStatusEnvio);
    status->addWidget(pbarProgresso);
    status->addWidget(lblStatusArquivo);
    shapeAlerta = new QFrame(this);
    shapeAlerta->setObjectName(QStringLiteral("shapeAlerta"));
    shapeAlerta->setFrameShape(QFrame::Box);
    shapeAlerta->setFrameShadow(QFrame::Plain);
    lblAlerta = rotulo(QStringLiteral("Nenhum arquivo de pedido encontrado para enviar."), "lblAlerta", shapeAlerta);
    spbFechar = botao("F10 Fechar", "spbFechar", shapeAlerta);
    auto *alerta = new QVBoxLayout(shapeAlerta);
    alerta->addWidget(lblAlerta);
    alerta->addWidget(spbFechar, 0, Qt::AlignRight);
    // Panel and close button stay out of sight until mostrarAlerta.
    shapeAlerta->hide();
    auto *fechar = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // The close button lies in the alert panel, so F10 does nothing until the alert is on screen;
    // a run in progress cannot be closed with it.
    connect(fechar, &QShortcut::activated, this, [this] {
        if (spbFechar->isVisible())
            spbFechar->click();
    });
    connect(spbFechar, &QPushButton::clicked, this, &QDialog::accept);

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Diretório:"), this), 0, 0);
    grade->addWidget(lblDiretorio, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Máscara utilizada:"), this), 1, 0);
    grade->addWidget(lblMascara, 1, 1);
    grade->addWidget(lblCaptionNomeArquivo, 2, 0);
    grade->addWidget(lblNomeArquivo, 2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addWidget(gbStatusEnvio);
    layout->addWidget(shapeAlerta);
    // The form is not fixed in size like the other two; it only keeps a least width of 460 pixels.
    setMinimumWidth(460);
}

TFrmCondicaoComercialImpRapidaStatus::~TFrmCondicaoComercialImpRapidaStatus() = default;

void TFrmCondicaoComercialImpRapidaStatus::setDiretorio(const QString &t) { lblDiretorio->setText(t); }
void TFrmCondicaoComercialImpRapidaStatus::setMascara(const QString &t) { lblMascara->setText(t); }
void TFrmCondicaoComercialImpRapidaStatus::setNomeArquivo(const QString &t) { lblNomeArquivo->setText(t); }
void TFrmCondicaoComercialImpRapidaStatus::setStatus(const QString &t) { lblStatusArquivo->setText(t); }

void TFrmCondicaoComercialImpRapidaStatus::setProgresso(int posicao, int maximo)
{
    // The maximum goes first because QProgressBar ignores a value outside its range: going from 3
    // of 5 to 12 of 20, the 12 would be lost against the old 5. A negative maximum becomes 0,
    // which with the minimum of 0 shows the bar as busy.
    pbarProgresso->setMaximum(qMax(maximo, 0));
    pbarProgresso->setValue(posicao);
}

void TFrmCondicaoComercialImpRapidaStatus::mostrar()
{
    show();
    // show only queues the painting, so events are processed at once to get the form drawn before
    // the caller goes on with its work.
    processarEventos();
}

// Swaps the progress display for the alert. The enlarged form gives the text at least 240 pixels
// of panel height and sets it from the top left, which suits long lists; the plain one centres it.
// Nothing in this class brings the progress group or the file name back.
void TFrmCondicaoComercialImpRapidaStatus::mostrarAlerta(const QString &texto, bool ampliada)
{
    lblAlerta->setText(linhasQt(texto));
    lblAlerta->setAlignment(ampliada ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter);
    shapeAlerta->setMinimumHeight(ampliada ? 240 : 0);
    shapeAlerta->show();
    gbStatusEnvio->hide();
    lblCaptionNomeArquivo->hide();
    lblNomeArquivo->hide();
}

void TFrmCondicaoComercialImpRapidaStatus::processarEventos()
{
    // Repaints and timers run, but clicks and keys stay queued, so the user cannot start another
    // action in the middle of a run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The argument is not used: the dialog opened is the one owned here, so the caller must work with
// the logic of dialogo(). exec blocks until the dialog ends, and its return value is dropped, as
// the outcome stays in that logic.
void TFrmCondicaoComercialImpRapidaStatus::exibirDialogo(CondicaoComercialImpRapida &)
{
    m_dialogo->exec();
}

void TFrmCondicaoComercialImpRapidaStatus::closeEvent(QCloseEvent *e)
{
    // The call is given the owned dialog, not this form, because the cascade and its boxes belong
    // to that dialog.
    Utils::fechaClientDataSetsAtivos(m_dialogo.get(), false);
    ScreenDialog::closeEvent(e);
}

} // namespace commercialterms
