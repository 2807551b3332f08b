/*
 * Shows the wizard as a window and turns clicks and keys into calls on Assistente, which holds the
 * state and makes the decisions. Most actions go through executar: the typed texts are copied in,
 * the wizard acts, and the whole window is refreshed from its state. Enter, closing and leaving
 * the confirmation box copy the texts but skip the refresh. Widgets are built once in montar and
 * afterwards only shown, hidden, enabled or filled. Focus moves by object name, so these names
 * must match the ones Assistente uses.
 */
#include "tools/clientsetup/TFrmPrincipal.h"

#include "platform/Paths.h"
#include "screens/common/QtMessageSink.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using clientsetup::Assistente;

namespace {

// The name given here is what focar searches for and what focoAposEnter receives, so renaming a
// box also affects the focus rules.
QLineEdit *caixa(const char *nome, QWidget *pai, bool senha = false)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (senha)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

// With a companion, the letter marked by "&" in the text becomes a shortcut that moves the focus
// to that widget.
QLabel *rotulo(const QString &texto, QWidget *pai, QWidget *companheiro = nullptr)
{
    auto *l = new QLabel(screens::displayText(texto), pai);
    if (companheiro)
        l->setBuddy(companheiro);
    return l;
}

} // namespace

TFrmPrincipal::TFrmPrincipal(Assistente &assistente, QWidget *parent) : QDialog(parent), m_a(assistente)
{
    setObjectName(QStringLiteral("TFrmPrincipal"));
    setWindowTitle(Assistente::Titulo);
    // The widgets must exist before the first refresh, which uses their pointers without checking
    // them.
    montar();
    mostrarEstado();
}

std::optional<QString> TFrmPrincipal::escolherPasta(const QString &titulo, const QString &pasta)
{
    // The dialog should open somewhere useful even if the configured folder is gone, so the path
    // is climbed to its nearest existing parent. With only "/dados" present, "/dados/envio/novo"
    // opens at "/dados".
    QString inicio = pasta.isEmpty() ? QString() : QDir::cleanPath(platform::toNative(pasta));
    while (!inicio.isEmpty() && !QFileInfo(inicio).isDir()) {
        const QString pai = QFileInfo(inicio).path();
        // A path that is its own parent can't be climbed further. Clearing it ends the loop and
        // leaves the starting folder to the dialog.
        inicio = pai == inicio ? QString() : pai;
    }
    const QString escolhida = QFileDialog::getExistingDirectory(nullptr, titulo, inicio);
    // An empty result means the dialog was cancelled; the caller gets no value instead of an empty
    // folder.
    if (escolhida.isEmpty())
        return std::nullopt;
    // Chosen folders carry a final slash. The root already ends in one and must not get a second.
    return escolhida.endsWith(u'/') ? escolhida : escolhida + u'/';
}

void TFrmPrincipal::montar()
{
    auto *imagem = new QLabel(this);
    imagem->setObjectName(QStringLiteral("imagem"));
    imagem->setFixedWidth(120);
    imagem->setStyleSheet(QStringLiteral("background-color: #1f4e79;"));

    m_paginas = new QStackedWidget(this);
    m_paginas->setObjectName(QStringLiteral("paginas"));

    // Dial-Up
    auto *pgDialup = new QWidget;
    {
        auto *opcoes = new QGroupBox(QStringLiteral("&Opções de acesso"), pgDialup);
        opcoes->setToolTip(screens::displayText(
            QStringLiteral("ADSL= Velox, Speed, etc.\r\nCABO= Net Vírtua, Way, etc.\r\nREDE= Empresa local, etc.")));
        m_opcaoDialup = new QRadioButton(QStringLiteral("Linha Telefônica ( Dial-Up )"), opcoes);
        m_opcaoDialup->setObjectName(QStringLiteral("opcaoDialup"));
        m_opcaoInternet = new QRadioButton(QStringLiteral("ADSL / CABO / REDE"), opcoes);
        m_opcaoInternet->setObjectName(QStringLiteral("opcaoInternet"));
        auto *lo = new QVBoxLayout(opcoes);
        lo->addWidget(m_opcaoDialup);
        lo->addWidget(m_opcaoInternet);
        m_modems = new QListWidget(pgDialup);
        m_modems->setObjectName(QStringLiteral("modems"));
        // The list is filled only here and not in mostrarEstado, so the wizard's modems must be
        // known before the form is constructed.
        for (const QString &m : m_a.modems)
            m_modems->addItem(m);
        auto *grupoModem = new QGroupBox(QStringLiteral("Modem"), pgDialup);
        m_modem = new QLabel(grupoModem);
        m_modem->setObjectName(QStringLiteral("modem"));
        QFont negrito = m_modem->font();
        negrito.setBold(true);
        m_modem->setFont(negrito);
        (new QVBoxLayout(grupoModem))->addWidget(m_modem);
        auto *l = new QVBoxLayout(pgDialup);
        l->addWidget(opcoes);
        l->addWidget(rotulo(QStringLiteral("&Selecione um modem abaixo para criar a rede Dial-Up:"), pgDialup, m_modems));
        l->addWidget(m_modems);
        l->addWidget(grupoModem);
        // The clicked signal comes from the user and not from setChecked, so refreshing the window
        // doesn't start the action again. The 0 and 1 passed here are LinhaTelefonica and
        // Internet.
        connect(m_opcaoDialup, &QRadioButton::clicked, this, [this] { executar([this] { m_a.escolherOpcao(0); }); });
        connect(m_opcaoInternet, &QRadioButton::clicked, this, [this] { executar([this] { m_a.escolherOpcao(1); }); });
        connect(m_modems, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
            // Items were added in the order of the wizard's modems, so the row serves directly as
            // the index.
            const int linha = m_modems->row(item);
            executar([this, linha] { m_a.escolherModem(linha); });
        });
    }

    // Diretórios
    auto *pgDiretorios = new QWidget;
    {
        auto *l = new QVBoxLayout(pgDiretorios);
        l->addWidget(rotulo(QStringLiteral("Selecione os diretórios para transmissão de arquivos:"), pgDiretorios));
        // The order must follow Assistente::Grupo, because the loop index is cast to it when a
        // button is clicked. Each button marks a different letter, which keeps the four shortcuts
        // on this page apart.
        const char *const grupos[] = {"Envio", "Recepção", "Cadastros", "Relatórios"};
        const char *const botoes[] = {"Alt&erar", "Altera&r", "Al&terar", "A&lterar"};
        for (int g = 0; g < 4; ++g) {
            m_grupoPasta[g] = new QGroupBox(QString::fromUtf8(grupos[g]), pgDiretorios);
            m_pasta[g] = new QLabel(m_grupoPasta[g]);
            // Object names count from 1 while the arrays count from 0: group 0 owns "pasta1" and
            // "alterar1".
            m_pasta[g]->setObjectName(QStringLiteral("pasta%1").arg(g + 1));
            auto *botao = new QPushButton(QString::fromUtf8(botoes[g]), m_grupoPasta[g]);
            botao->setObjectName(QStringLiteral("alterar%1").arg(g + 1));
            // A dialog button would otherwise answer Enter pressed elsewhere on the page.
            botao->setAutoDefault(false);
            auto *lg = new QHBoxLayout(m_grupoPasta[g]);
            lg->addWidget(m_pasta[g], 1);
            lg->addWidget(botao);
            l->addWidget(m_grupoPasta[g]);
            connect(botao, &QPushButton::clicked, this,
                    [this, g] { executar([this, g] { m_a.alterarPasta(Assistente::Grupo(g)); }); });
        }
        m_mascara = caixa("mascara", pgDiretorios);
        m_mascara->setMaxLength(5);
        m_rotuloMascara = rotulo(QStringLiteral("&Máscara dos arquivos de pedidos:"), pgDiretorios, m_mascara);
        l->addWidget(m_rotuloMascara);
        l->addWidget(m_mascara);
        // Key presses go to the widget that has the focus, so the keypad minus has to be watched
        // on the page and on its children. This must stay after the controls are created, since
        // findChildren returns only those that exist at that moment.
        pgDiretorios->installEventFilter(this);
        for (QWidget *w : pgDiretorios->findChildren<QWidget *>())
            w->installEventFilter(this);
    }

    // Usuários
    auto *pgUsuarios = new QWidget;
    {
        auto *l = new QVBoxLayout(pgUsuarios);
        l->addWidget(rotulo(QStringLiteral("Entre com a sua identificação:"), pgUsuarios));
        m_grupoSorvane = new QGroupBox(QStringLiteral("SorvaneNet"), pgUsuarios);
        m_usuario = caixa("usuario", m_grupoSorvane);
        m_senha = caixa("senha", m_grupoSorvane, true);
        m_confirmacao = caixa("confirmacao", m_grupoSorvane, true);
        m_rotuloSenha = rotulo(QStringLiteral("&Senha:"), m_grupoSorvane, m_senha);
        m_rotuloConfirmacao = rotulo(QStringLiteral("Confirmar Senha:"), m_grupoSorvane, m_confirmacao);
        auto *ls = new QVBoxLayout(m_grupoSorvane);
        ls->addWidget(rotulo(QStringLiteral("&Usuário:"), m_grupoSorvane, m_usuario));
        ls->addWidget(m_usuario);
        ls->addWidget(m_rotuloSenha);
        ls->addWidget(m_senha);
        ls->addWidget(m_rotuloConfirmacao);
        ls->addWidget(m_confirmacao);
        m_grupoDialup = new QGroupBox(QStringLiteral("Dial-Up"), pgUsuarios);
        m_usuarioDialup = caixa("usuarioDialup", m_grupoDialup);
        m_senhaDialup = caixa("senhaDialup", m_grupoDialup, true);
        auto *ld = new QVBoxLayout(m_grupoDialup);
        ld->addWidget(rotulo(QStringLiteral("U&suário:"), m_grupoDialup, m_usuarioDialup));
        ld->addWidget(m_usuarioDialup);
        ld->addWidget(rotulo(QStringLiteral("S&enha:"), m_grupoDialup, m_senhaDialup));
        ld->addWidget(m_senhaDialup);
        l->addWidget(m_grupoSorvane);
        l->addWidget(m_grupoDialup);
        // Needed to notice the focus leaving this box, which is when the two passwords are
        // compared.
        m_confirmacao->installEventFilter(this);
    }

    // PABX
    auto *pgPabx = new QWidget;
    {
        auto *l = new QVBoxLayout(pgPabx);
        l->addWidget(rotulo(QStringLiteral("Forma de discagem"), pgPabx));
        m_pabx = new QCheckBox(QStringLiteral("&Discar através de um PABX"), pgPabx);
        m_pabx->setObjectName(QStringLiteral("pabx"));
        m_linhaExterna = caixa("linhaExterna", pgPabx);
        l->addWidget(m_pabx);
        l->addWidget(rotulo(QStringLiteral("&Linha externa PABX :"), pgPabx, m_linhaExterna));
        l->addWidget(m_linhaExterna);
        l->addWidget(rotulo(QStringLiteral("Selecione a opção acima caso a sua linha de telefone seja\r\n"
                                           "um ramal de PABX e seja necessário a discagem de um 0\r\n"
                                           "para obtenção de uma linha externa."), pgPabx));
        // The new check mark is passed on to the wizard, and the refresh then enables or disables
        // the external line box according to its answer.
        connect(m_pabx, &QCheckBox::clicked, this, [this](bool b) { executar([this, b] { m_a.marcarPabx(b); }); });
    }

    // Conexão automatica
    auto *pgRetorno = new QWidget;
    {
        auto *l = new QVBoxLayout(pgRetorno);
        l->addWidget(rotulo(QStringLiteral("Conexão automática"), pgRetorno));
        m_retorno = new QCheckBox(QStringLiteral("&Buscar retorno automaticamente"), pgRetorno);
        m_retorno->setObjectName(QStringLiteral("retorno"));
        m_intervalo = caixa("intervalo", pgRetorno);
        m_intervalo->setMaxLength(5);
        // Lets eventFilter judge each typed character before the box receives it.
        m_intervalo->installEventFilter(this);
        l->addWidget(m_retorno);
        l->addWidget(rotulo(QStringLiteral("&Intervalo de conexões (minutos):"), pgRetorno, m_intervalo));
        l->addWidget(m_intervalo);
        l->addWidget(rotulo(QStringLiteral("Selecione a opção acima se você deseja conexões automáticas \r\npara "
                                           "buscar os retornos dos pedidos enviados. "), pgRetorno));
        l->addWidget(rotulo(QStringLiteral("Atenção: As conexões são efetuadas enquanto o programa estiver \r\nsendo "
                                           "executado."), pgRetorno));
        connect(m_retorno, &QCheckBox::clicked, this, [this](bool b) { executar([this, b] { m_a.marcarRetorno(b); }); });
    }

    // The order must match Assistente::Pagina: the wizard's page number is used directly as the
    // stack index. Adding the pages also gives them their parent, which they were created without.
    for (QWidget *p : {pgDialup, pgDiretorios, pgUsuarios, pgPabx, pgRetorno})
        m_paginas->addWidget(p);

    // Enter moves the focus instead of pressing a button. The texts are copied first so that the
    // wizard can decide from what is in the boxes now. No refresh is needed, as the focus is set
    // directly from the returned name.
    for (QLineEdit *e : {m_usuario, m_senha, m_usuarioDialup, m_senhaDialup, m_linhaExterna}) {
        connect(e, &QLineEdit::returnPressed, this, [this, e] {
            copiarTextos();
            focar(m_a.focoAposEnter(e->objectName()));
        });
    }

    m_voltar = new QPushButton(QStringLiteral("< &Voltar"), this);
    m_voltar->setObjectName(QStringLiteral("voltar"));
    m_avancar = new QPushButton(this);
    m_avancar->setObjectName(QStringLiteral("avancar"));
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    // Keeps Enter in a text box from also pressing one of these buttons.
    for (QPushButton *b : {m_voltar, m_avancar, m_cancelar})
        b->setAutoDefault(false);
    connect(m_voltar, &QPushButton::clicked, this, [this] { executar([this] { m_a.voltar(); }); });
    connect(m_avancar, &QPushButton::clicked, this, [this] {
        // The same button moves forward and finishes, so the result is tested after the action.
        // While the wizard isn't concluded the window stays open and shows the updated state.
        executar([this] { m_a.avancar(); });
        if (m_a.concluido())
            accept();
    });
    // Goes through the overridden reject, the same way out that Esc and the window's close button
    // take in a QDialog.
    connect(m_cancelar, &QPushButton::clicked, this, &TFrmPrincipal::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_voltar);
    botoes->addWidget(m_avancar);
    botoes->addWidget(m_cancelar);
    auto *direita = new QVBoxLayout;
    direita->addWidget(m_paginas, 1);
    direita->addLayout(botoes);
    auto *raiz = new QHBoxLayout(this);
    raiz->addWidget(imagem);
    raiz->addLayout(direita, 1);
}

// The order matters: the refresh writes wizard values back into several boxes, so text that wasn't
// copied first would be lost.
template <typename Acao>
void TFrmPrincipal::executar(Acao acao)
{
    copiarTextos();
    acao();
    mostrarEstado();
}

// Copies every text box, including those on hidden pages, so the wizard can use any of them
// whichever page is open. This overwrites the wizard's fields; a value set there must reach its
// box through mostrarEstado to survive the next copy.
void TFrmPrincipal::copiarTextos()
{
    m_a.usuario = m_usuario->text();
    m_a.senha = m_senha->text();
    m_a.confirmacao = m_confirmacao->text();
    m_a.usuarioDialup = m_usuarioDialup->text();
    m_a.senhaDialup = m_senhaDialup->text();
    m_a.linhaExterna = m_linhaExterna->text();
    m_a.intervalo = m_intervalo->text();
    m_a.mascara = m_mascara->text();
}

void TFrmPrincipal::mostrarEstado()
{
    // The page is switched first and the focus set last, so that the target is already on the
    // visible page when it receives the focus.
    m_paginas->setCurrentIndex(m_a.pagina);
    m_voltar->setVisible(m_a.voltarVisivel);
    m_avancar->setText(m_a.textoAvancar);

    {
        // Keeps these buttons silent while they mirror the state; the blockers end with this
        // block. Checking one radio button is enough, because the two share a parent and exclude
        // each other.
        const QSignalBlocker b1(m_opcaoDialup), b2(m_opcaoInternet), b3(m_pabx), b4(m_retorno);
        (m_a.opcao == Assistente::Internet ? m_opcaoInternet : m_opcaoDialup)->setChecked(true);
        m_pabx->setChecked(m_a.pabx);
        m_retorno->setChecked(m_a.retorno);
    }
    m_modems->setEnabled(m_a.listaModemsHabilitada);
    m_modem->setText(m_a.modem);

    for (int g = 0; g < 4; ++g) {
        m_grupoPasta[g]->setVisible(m_a.grupoVisivel[g]);
        m_pasta[g]->setText(m_a.pastas[g]);
    }
    // The label is hidden along with its box, otherwise the caption would remain on the page
    // alone.
    m_rotuloMascara->setVisible(m_a.mascaraVisivel);
    m_mascara->setVisible(m_a.mascaraVisivel);
    m_mascara->setText(m_a.mascara);

    m_grupoSorvane->setVisible(m_a.grupoSorvaneVisivel);
    m_rotuloSenha->setVisible(m_a.senhaSorvaneVisivel);
    m_senha->setVisible(m_a.senhaSorvaneVisivel);
    m_rotuloConfirmacao->setVisible(m_a.confirmacaoVisivel);
    m_confirmacao->setVisible(m_a.confirmacaoVisivel);
    m_grupoDialup->setVisible(m_a.grupoDialupVisivel);
    // Of this page's texts only the user name is written back. The passwords and the dial-up user
    // travel one way, from the box to the wizard.
    m_usuario->setText(m_a.usuario);

    m_linhaExterna->setText(m_a.linhaExterna);
    m_linhaExterna->setEnabled(m_a.linhaExternaHabilitada);
    m_intervalo->setText(m_a.intervalo);
    m_intervalo->setEnabled(m_a.intervaloHabilitado);

    // Done after visibility and enabling are settled, since a disabled box can't take the focus.
    // The request is cleared once served, or the next refresh would pull the focus back to the
    // same control.
    if (!m_a.foco.isEmpty()) {
        focar(m_a.foco);
        m_a.foco.clear();
    }
}

void TFrmPrincipal::focar(const QString &nome)
{
    if (nome.isEmpty())
        return;
    // Searches the whole form by object name, for example "senha". An unknown name leaves the
    // focus where it is.
    if (auto *w = findChild<QWidget *>(nome))
        w->setFocus(Qt::OtherFocusReason);
}

void TFrmPrincipal::reject()
{
    // The wizard decides whether the window may close, and on a cancel it restores the keys it
    // wrote. When it answers false the base class isn't called and the dialog stays open.
    copiarTextos();
    if (m_a.fechar())
        QDialog::reject();
}

bool TFrmPrincipal::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // Only printable characters are checked. Backspace, the arrows and other control keys pass
        // on, so the box can still be edited.
        if (objeto == m_intervalo && !tecla->text().isEmpty() && tecla->text().at(0).isPrint()) {
            // Typing replaces selected text, so a box with a selection is presented to the wizard
            // as empty. The field is set before the question because the call itself passes only
            // the key. The next copiarTextos puts the real text back.
            m_a.intervalo = m_intervalo->hasSelectedText() ? QString() : m_intervalo->text();
            // Returning true swallows the key, so a refused character never appears in the box.
            if (!m_a.aceitaTeclaIntervalo(tecla->text().at(0)))
                return true;
        } else if (tecla->key() == Qt::Key_Minus && (tecla->modifiers() & Qt::KeypadModifier)
                   && m_paginas->currentIndex() == Assistente::Diretorios) {
            // Applies to the keypad minus alone; the one on the main keyboard is typed normally.
            // With a target the key is consumed and no "-" reaches the mask box. Without one it
            // continues to the control that has the focus.
            const QString alvo = m_a.focoTeclaMenos();
            if (!alvo.isEmpty()) {
                focar(alvo);
                return true;
            }
        }
    } else if (evento->type() == QEvent::FocusOut && objeto == m_confirmacao && !m_verificandoConfirmacao
               && m_confirmacao->isVisible()) {
        // The check may show a message, which takes the focus itself and could raise this event
        // again; the flag stops a second check inside the first. The visibility test above skips
        // the check when the box lost the focus because it was hidden.
        m_verificandoConfirmacao = true;
        copiarTextos();
        if (!m_a.sairConfirmacao()) {
            // The box gets the focus back here, so a pending request from the wizard must not move
            // it again at the next refresh.
            m_a.foco.clear();
            // The focus is still changing while this event is handled, so the return waits until
            // control is back in the event loop. Tying the timer to the box cancels it if the box
            // is destroyed first.
            QTimer::singleShot(0, m_confirmacao, [this] { m_confirmacao->setFocus(Qt::OtherFocusReason); });
        }
        m_verificandoConfirmacao = false;
    }
    // Events that weren't consumed continue to their widget. The confirmation box receives its
    // focus-out too, whatever the comparison said.
    return QDialog::eventFilter(objeto, evento);
}
