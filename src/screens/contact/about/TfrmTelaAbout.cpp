/*
 * Builds the about panel as a label that fills the whole dialog with flat buttons laid over it.
 * The X button and a click on the label both end the dialog through reject(). The site and mail
 * buttons ask for their address at the moment of the click, not when the panel is built, and pass
 * it to abrir(), which opens it only if enderecoPermitido() accepts it. An exception on that path
 * is shown by guardSlot().
 */
#include "screens/contact/about/TfrmTelaAbout.h"

#include "screens/common/SlotGuard.h"
#include "screens/contact/presenter/ContactPresenter.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace screens {

namespace {

QPushButton *botaoImagem(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // The buttons take no keyboard focus, neither by click nor by Tab.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TfrmTelaAbout::TfrmTelaAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTelaAbout"));
    setWindowTitle(QStringLiteral("Sobre"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // posicaoSobre() centres the panel with half of this size, 300 and 165, so both places must
    // change together.
    setFixedSize(600, 330);

    // Created before the buttons and the version label, so these later siblings are stacked above
    // it and receive their own clicks.
    imgSobre = new QLabel(this);
    imgSobre->setObjectName(QStringLiteral("imgSobre"));
    imgSobre->setGeometry(0, 0, 600, 330);
    imgSobre->setAutoFillBackground(true);
    QPalette p = imgSobre->palette();
    p.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x68));
    p.setColor(QPalette::WindowText, Qt::white);
    imgSobre->setPalette(p);
    imgSobre->setText(QStringLiteral("Quillotra de Pedidos"));
    imgSobre->setAlignment(Qt::AlignCenter);
    QFont titulo = imgSobre->font();
    titulo.setPointSize(titulo.pointSize() + 10);
    titulo.setBold(true);
    imgSobre->setFont(titulo);
    imgSobre->installEventFilter(this);

    JvImage1 = botaoImagem(this, QStringLiteral("JvImage1"), QStringLiteral("X"));
    JvImage1->setGeometry(566, 6, 28, 24);
    jvImgAcessar = botaoImagem(this, QStringLiteral("jvImgAcessar"), QStringLiteral("Acessar o site"));
    jvImgAcessar->setGeometry(20, 280, 160, 30);
    jvImgEmail = botaoImagem(this, QStringLiteral("jvImgEmail"), QStringLiteral("Enviar e-mail"));
    jvImgEmail->setGeometry(200, 280, 160, 30);
    jvImgEmail->hide();
    lbVersao = new QLabel(textoVersao(m_configuracao->VERSAO), this);
    lbVersao->setObjectName(QStringLiteral("lbVersao"));
    lbVersao->setGeometry(400, 285, 190, 24);
    lbVersao->setPalette(p);
    for (QWidget *w : std::initializer_list<QWidget *>{JvImage1, jvImgAcessar, jvImgEmail})
        w->setPalette(p);

    connect(JvImage1, &QPushButton::clicked, this, &QDialog::reject);
    connect(jvImgAcessar, &QPushButton::clicked, this, guardSlot(this, [this] {
                abrir(enderecosFabricante(m_configuracao->arquivoIni()).site, false);
            }));
    connect(jvImgEmail, &QPushButton::clicked, this, guardSlot(this, [this] {
                abrir(enderecosFabricante(m_configuracao->arquivoIni()).email, true);
            }));
}

void TfrmTelaAbout::abrir(const QString &endereco, bool email)
{
    // A refused address comes back as an empty URL, which is not valid, so the click does nothing.
    const QUrl url = enderecoPermitido(endereco, email);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

// QLabel has no clicked signal, so the dialog watches the label's mouse releases. Other events go
// on to the base class, and the label handles them as usual.
bool TfrmTelaAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgSobre && event->type() == QEvent::MouseButtonRelease) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace screens
