/*
 * Shows a short message or question with an icon and the matching buttons, sized around its text.
 * ExibeMensagem must run before the dialog is executed: it hands the arguments to m_p, then copies
 * the caption, text and visibility flags that m_p holds into the widgets. Clicks and keys both end
 * in accept or reject, and resposta() reads the answer from m_p afterwards.
 */
#include "screens/order/form/TfrmMensagemInformacao.h"

#include "screens/common/ScreenDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace pedidotela {

void estiloDialogoPedido(QDialog *dialogo)
{
    dialogo->setModal(true);
    // CustomizeWindowHint drops the default title bar buttons, so just the title and the close
    // button listed here remain.
    dialogo->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                            | Qt::MSWindowsFixedSizeDialogHint);
    dialogo->setAutoFillBackground(true);
    QPalette p = dialogo->palette();
    p.setColor(QPalette::Window, QColor(0xF4, 0xF8, 0xFC));
    dialogo->setPalette(p);
}

namespace {

// A lone CR becomes a line break too. CRLF pairs go first, or each would turn into two breaks.
QString textoDeTela(QString t)
{
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

QLabel *icone(QWidget *pai, const char *nome, QStyle::StandardPixmap figura)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setPixmap(pai->style()->standardIcon(figura).pixmap(32, 32));
    l->setGeometry(15, 15, 32, 32);
    l->hide();
    return l;
}

} // namespace

TfrmMensagemInformacao::TfrmMensagemInformacao(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMensagemInformacao"));
    estiloDialogoPedido(this);
    setWindowTitle(m_p.legenda);
    imgAviso = icone(this, "imgAviso", QStyle::SP_MessageBoxWarning);
    imgInformacao = icone(this, "imgInformacao", QStyle::SP_MessageBoxInformation);
    imgErro = icone(this, "imgErro", QStyle::SP_MessageBoxCritical);
    imgPergunta = icone(this, "imgPergunta", QStyle::SP_MessageBoxQuestion);
    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setTextFormat(Qt::PlainText);
    const auto botao = [this](const QString &texto, const char *nome) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(QStringLiteral("Esta mensagem será fechada"));
        b->setAutoDefault(false);
        b->resize(b->sizeHint().width(), 28);   // as wide as its text needs
        return b;
    };
    btnFechar = botao(QStringLiteral("F11 &Fechar"), "btnFechar");
    btnSim = botao(QStringLiteral("F8 &Sim"), "btnSim");
    btnNao = botao(QStringLiteral("F11 &Não"), "btnNao");
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNao, &QPushButton::clicked, this, &QDialog::reject);
    // The answer is recorded before accept() ends the dialog, so the caller finds it once exec()
    // returns.
    connect(btnSim, &QPushButton::clicked, this, [this] {
        m_p.sim();
        accept();
    });
}

void TfrmMensagemInformacao::ExibeMensagem(const QString &tipo, const QString &texto, const QString &legenda)
{
    m_p.ExibeMensagem(tipo, texto, legenda);
    setWindowTitle(m_p.legenda);
    lblMensagem->setText(textoDeTela(m_p.mensagem));
    imgAviso->setVisible(m_p.iconeAviso);
    imgInformacao->setVisible(m_p.iconeInformacao);
    imgErro->setVisible(m_p.iconeErro);
    imgPergunta->setVisible(m_p.iconePergunta);
    btnFechar->setVisible(m_p.botaoFechar);
    btnSim->setVisible(m_p.botaoSim);
    btnNao->setVisible(m_p.botaoNao);

    const QSize mensagem = lblMensagem->sizeHint();
    lblMensagem->setGeometry(60, 15, mensagem.width(), mensagem.height());
    const QSize total = MensagemInformacao::tamanho(mensagem, btnFechar->height());
    setFixedSize(total);
    const int y = total.height() - btnFechar->height() - 15;
    if (m_p.botaoFechar) {
        btnFechar->move((total.width() - btnFechar->width()) / 2, y);
    } else {
        // The pair straddles the centre with a gap of 10: in a width of 300, a Sim 80 wide starts
        // at 65 and ends at 145, and Não starts at 155.
        btnSim->move(total.width() / 2 - btnSim->width() - 5, y);
        btnNao->move(total.width() / 2 + 5, y);
    }
}

void TfrmMensagemInformacao::showEvent(QShowEvent *event)
{
    QApplication::processEvents();
    if (m_centro.isValid())
        move(centralizar(m_centro, size()));
    m_p.aoMostrar();
    QDialog::showEvent(event);
}

void TfrmMensagemInformacao::keyPressEvent(QKeyEvent *event)
{
    switch (m_p.tecla(event->key())) {
    case MensagemInformacao::Tecla::Sim:
        btnSim->click();
        break;
    case MensagemInformacao::Tecla::Fechar:
        reject();
        break;
    case MensagemInformacao::Tecla::Nada:
        // QDialog would reject on Escape, so that key is held back here unless m_p.tecla maps it
        // to an action.
        if (event->key() != Qt::Key_Escape)
            QDialog::keyPressEvent(event);
        break;
    }
}

} // namespace pedidotela
