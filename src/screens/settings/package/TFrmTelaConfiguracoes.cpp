/*
 * Shows the program's settings on tabbed pages and moves them between the controls and the
 * presenter, which holds the values and decides what is enabled. Actions that change settings run
 * through agir: coletar copies the controls into the presenter, the action works there, and exibir
 * writes the result back. While exibir fills the controls, m_exibindo is set so that the signals
 * this raises do not start another round. The presenter is loaded on the first show rather than in
 * the constructor, and closing passes through done, which informs it before the dialog ends.
 */
#include "screens/settings/package/TFrmTelaConfiguracoes.h"

#include "screens/common/ScreenHelpers.h"
#include "screens/common/SlotGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace screens {

namespace {

// Read-only rather than disabled, so the text can still be selected and copied.
QLineEdit *somenteLeitura(QWidget *parent, const QString &nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}

// Takes the punctuation of the phone mask out again: "(00011) 5555-0123" becomes "0001155550123".
// A text without digits gives an empty string.
QString digitos(const QString &texto)
{
    QString d;
    for (const QChar c : texto) {
        if (c.isDigit())
            d += c;
    }
    return d;
}

} // namespace

// Creates and connects the controls but loads no values; they stay at their defaults until
// showEvent calls exibir. The presenter is kept by reference and must outlive the form.
TFrmTelaConfiguracoes::TFrmTelaConfiguracoes(SettingsPresenter &presenter, QWidget *parent)
    : ScreenDialog(parent), m_presenter(presenter)
{
    setObjectName(QStringLiteral("FrmTelaConfiguracoes"));
    setWindowTitle(QStringLiteral("Configurações"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // Only the height can be changed, between 470 and 720.
    setFixedWidth(590);
    setMinimumHeight(470);
    setMaximumHeight(720);
    resize(590, 702);

    // The pages are addressed by index through the Pg constants of SettingsPresenter, so the order
    // of the addTab calls below has to agree with them. Moving a page means changing both.
    PaginaConfig = new QTabWidget(this);
    PaginaConfig->setObjectName(QStringLiteral("PaginaConfig"));

    // Connections.
    auto *pgConexoes = new QWidget;
    listConexao = new QTreeWidget(pgConexoes);
    // The object names of the controls matter beyond styling: gravar looks up the control to focus
    // by the name the presenter gives.
    listConexao->setObjectName(QStringLiteral("listConexao"));
    listConexao->setHeaderLabels({QStringLiteral("Tipo de Conexão"), QStringLiteral("Metodo"), QStringLiteral("Status")});
    listConexao->setRootIsDecorated(false);
    // Row 0 is the Internet and row 1 the dial-up line; coletar and exibir depend on this order.
    // The third column starts empty and is filled by exibir.
    listConexao->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Internet"), QStringLiteral("LAN"), QString()}));
    listConexao->addTopLevelItem(
        new QTreeWidgetItem({QStringLiteral("Linha Discada"), QStringLiteral("Modem"), QString()}));
    listConexao->setMaximumHeight(80);
    btDefinirPadrao = new QPushButton(QStringLiteral("Definir como padrão"), pgConexoes);
    btDefinirPadrao->setObjectName(QStringLiteral("btDefinirPadrao"));
    auto *grpServidor = new QGroupBox(QStringLiteral("Configurações do Servidor"), pgConexoes);
    EdtEnderecoIP = new QLineEdit(grpServidor);
    EdtEnderecoIP->setObjectName(QStringLiteral("EdtEnderecoIP"));
    edLogin = new QLineEdit(grpServidor);
    edLogin->setObjectName(QStringLiteral("edLogin"));
    edSenha = new QLineEdit(grpServidor);
    edSenha->setObjectName(QStringLiteral("edSenha"));
    edSenha->setEchoMode(QLineEdit::Password);
    auto *fServidor = new QFormLayout(grpServidor);
    fServidor->addRow(new QLabel(QStringLiteral("Informe o IP ou Host do servidor remoto para conexão do sistema: "
                                                "(ex.: 200.100.50.25)"), grpServidor));
    fServidor->addRow(QStringLiteral("&Endereço do servidor:"), EdtEnderecoIP);
    fServidor->addRow(QStringLiteral("&Login:"), edLogin);
    fServidor->addRow(QStringLiteral("&Senha:"), edSenha);
    grpModem = new QGroupBox(QStringLiteral("Configurações do Modem"), pgConexoes);
    grpModem->setObjectName(QStringLiteral("grpModem"));
    MedtTelefone = new QLineEdit(grpModem);
    MedtTelefone->setObjectName(QStringLiteral("MedtTelefone"));
    // Each 9 stands for a digit, and "_" marks an unfilled place. The control's text includes the
    // brackets and the dash, which is why coletar passes it through digitos.
    MedtTelefone->setInputMask(QStringLiteral("(99999) 9999-9999;_"));
    ChkPabx = new QCheckBox(QStringLiteral("&Regra de Discagem"), grpModem);
    ChkPabx->setObjectName(QStringLiteral("ChkPabx"));
    EdtPabx = new QLineEdit(grpModem);
    EdtPabx->setObjectName(QStringLiteral("EdtPabx"));
    EdtPabx->setMaxLength(1);
    // The length limit does not restrict which characters are typed, so eventFilter asks the
    // presenter about each key.
    EdtPabx->installEventFilter(this);
    LstModem = new QListWidget(grpModem);
    LstModem->setObjectName(QStringLiteral("LstModem"));
    LblModemSelecionado = new QLabel(grpModem);
    LblModemSelecionado->setObjectName(QStringLiteral("LblModemSelecionado"));
    auto *fModem = new QFormLayout(grpModem);
    fModem->addRow(QStringLiteral("Nº de &Telefone:"), MedtTelefone);
    fModem->addRow(ChkPabx);
    fModem->addRow(QStringLiteral("&Para obter linha externa devo discar:"), EdtPabx);
    fModem->addRow(LstModem);
    fModem->addRow(QStringLiteral("Modem selecionado:"), LblModemSelecionado);
    auto *lConexoes = new QVBoxLayout(pgConexoes);
    lConexoes->addWidget(listConexao);
    lConexoes->addWidget(btDefinirPadrao, 0, Qt::AlignRight);
    lConexoes->addWidget(grpServidor);
    lConexoes->addWidget(grpModem);
    lConexoes->addStretch();
    PaginaConfig->addTab(pgConexoes, QStringLiteral("Conexões"));

    // Folders.
    auto *pgDiretorios = new QWidget;
    DBLCBPrograma = new QComboBox(pgDiretorios);
    DBLCBPrograma->setObjectName(QStringLiteral("DBLCBPrograma"));
    lblProgramaPastas = new QLabel(pgDiretorios);
    lblProgramaArquivos = new QLabel(pgDiretorios);
    lblUsuarioPastas = new QLabel(pgDiretorios);
    EdtDirDicionario = somenteLeitura(pgDiretorios, QStringLiteral("EdtDirDicionario"));
    btnDiretorioDIC = new QPushButton(QStringLiteral("..."), pgDiretorios);
    btnDiretorioDIC->setObjectName(QStringLiteral("btnDiretorioDIC"));
    auto *dic = new QHBoxLayout;
    dic->addWidget(EdtDirDicionario, 1);
    dic->addWidget(btnDiretorioDIC);
    auto *fDiretorios = new QFormLayout(pgDiretorios);
    fDiretorios->addRow(QStringLiteral("&P&rograma:"), DBLCBPrograma);
    fDiretorios->addRow(QStringLiteral("Diretório dos arquivos:"), lblProgramaPastas);
    fDiretorios->addRow(QStringLiteral("Nome dos arquivos:"), lblProgramaArquivos);
    fDiretorios->addRow(QStringLiteral("Diretórios do usuário:"), lblUsuarioPastas);
    fDiretorios->addRow(QStringLiteral("Dicionário:"), dic);
    PaginaConfig->addTab(pgDiretorios, QStringLiteral("Diretórios"));

    // Automatic connection.
    auto *pgAutomatica = new QWidget;
    ChkBuscaRetorno = new QCheckBox(QStringLiteral("Buscar retorno automaticamente"), pgAutomatica);
    ChkBuscaRetorno->setObjectName(QStringLiteral("ChkBuscaRetorno"));
    EdtBuscaRetornoMin = new QLineEdit(pgAutomatica);
    EdtBuscaRetornoMin->setObjectName(QStringLiteral("EdtBuscaRetornoMin"));
    // eventFilter passes the same limit of 5 to the key check; change both together.
    EdtBuscaRetornoMin->setMaxLength(5);
    EdtBuscaRetornoMin->installEventFilter(this);
    auto *intervalo = new QHBoxLayout;
    intervalo->addWidget(new QLabel(QStringLiteral("Intervalo de conexões"), pgAutomatica));
    intervalo->addWidget(EdtBuscaRetornoMin);
    intervalo->addWidget(new QLabel(QStringLiteral("Minutos"), pgAutomatica));
    intervalo->addStretch();
    auto *lAutomatica = new QVBoxLayout(pgAutomatica);
    lAutomatica->addWidget(ChkBuscaRetorno);
    lAutomatica->addLayout(intervalo);
    lAutomatica->addStretch();
    PaginaConfig->addTab(pgAutomatica, QStringLiteral("Conexão Automática"));

    // Database.
    auto *pgBanco = new QWidget;
    auto *grpCarga = new QGroupBox(QStringLiteral("Carga Completa"), pgBanco);
    ChkcargaCompleta = new QCheckBox(QStringLiteral("Receber Carga Completa na próxima conexão."), grpCarga);
    ChkcargaCompleta->setObjectName(QStringLiteral("ChkcargaCompleta"));
    auto *lCarga = new QVBoxLayout(grpCarga);
    lCarga->addWidget(new QLabel(QStringLiteral("Atenção"), grpCarga));
    lCarga->addWidget(new QLabel(QStringLiteral("Esta opção irá apagar todos os dados do Quillotra "), grpCarga));
    lCarga->addWidget(new QLabel(QStringLiteral("na próxima conexão será feita uma carga completa. "), grpCarga));
    lCarga->addWidget(ChkcargaCompleta);
    auto *lBanco = new QVBoxLayout(pgBanco);
    lBanco->addWidget(grpCarga);
    lBanco->addStretch();
    PaginaConfig->addTab(pgBanco, QStringLiteral("Banco de Dados"));

    // Fast sending.
    auto *pgEnvio = new QWidget;
    auto *grpEnvio = new QGroupBox(QStringLiteral("Informações necessárias"), pgEnvio);
    DBLCBLayout = new QComboBox(grpEnvio);
    DBLCBLayout->setObjectName(QStringLiteral("DBLCBLayout"));
    edtMascara = new QLineEdit(grpEnvio);
    edtMascara->setObjectName(QStringLiteral("edtMascara"));
    edtPedido = new QLineEdit(grpEnvio);
    edtPedido->setObjectName(QStringLiteral("edtPedido"));
    btnDiretorio = new QPushButton(QStringLiteral("..."), grpEnvio);
    btnDiretorio->setObjectName(QStringLiteral("btnDiretorio"));
    chkIgnorarInformacoes = new QCheckBox(QStringLiteral("Ignorar configuração cadastrada para seu usuário"), grpEnvio);
    chkIgnorarInformacoes->setObjectName(QStringLiteral("chkIgnorarInformacoes"));
    auto *pasta = new QHBoxLayout;
    pasta->addWidget(edtPedido, 1);
    pasta->addWidget(btnDiretorio);
    auto *fEnvio = new QFormLayout(grpEnvio);
    fEnvio->addRow(QStringLiteral("Layout:"), DBLCBLayout);
    fEnvio->addRow(QStringLiteral("Máscara:"), edtMascara);
    fEnvio->addRow(new QLabel(QStringLiteral("Diretório dos arquivos:"), grpEnvio));
    fEnvio->addRow(QStringLiteral("Pedido:"), pasta);
    fEnvio->addRow(chkIgnorarInformacoes);
    auto *lEnvio = new QVBoxLayout(pgEnvio);
    lEnvio->addWidget(grpEnvio);
    lEnvio->addStretch();
    PaginaConfig->addTab(pgEnvio, SettingsPresenter::TituloEnvioRapido);

    // Reading level.
    auto *pgLeitura = new QWidget;
    trckLeituraBanco = new QSlider(Qt::Horizontal, pgLeitura);
    trckLeituraBanco->setObjectName(QStringLiteral("trckLeituraBanco"));
    // The positions are 0 for Alto, 1 for Médio and 2 for Baixo, left to right like the labels
    // below. negritoNivel, keyPressEvent and eventFilter use the same numbers.
    trckLeituraBanco->setRange(0, 2);
    trckLeituraBanco->setTickPosition(QSlider::TicksBelow);
    lblAlto = new QLabel(QStringLiteral("&Alto"), pgLeitura);
    lblMedio = new QLabel(QStringLiteral("&Médio"), pgLeitura);
    lblBaixo = new QLabel(QStringLiteral("&Baixo"), pgLeitura);
    // A QLabel has no click signal, so its mouse presses are caught in eventFilter.
    for (QLabel *l : {lblAlto, lblMedio, lblBaixo})
        l->installEventFilter(this);
    auto *rotulos = new QHBoxLayout;
    rotulos->addWidget(lblAlto);
    rotulos->addStretch();
    rotulos->addWidget(lblMedio);
    rotulos->addStretch();
    rotulos->addWidget(lblBaixo);
    auto *grpMaquina = new QGroupBox(QStringLiteral("Informações do computador"), pgLeitura);
    edtProcessador = somenteLeitura(grpMaquina, QStringLiteral("edtProcessador"));
    edtMemoria = somenteLeitura(grpMaquina, QStringLiteral("edtMemoria"));
    edtDisco = somenteLeitura(grpMaquina, QStringLiteral("edtDisco"));
    auto *fMaquina = new QFormLayout(grpMaquina);
    fMaquina->addRow(QStringLiteral("&Processador:"), edtProcessador);
    fMaquina->addRow(QStringLiteral("M&emória:"), edtMemoria);
    fMaquina->addRow(QStringLiteral("&Disco:"), edtDisco);
    auto *texto = new QLabel(QStringLiteral("Selecione o nível de leitura do banco de acordo com a configuração do seu "
                                            "computador."), pgLeitura);
    texto->setWordWrap(true);
    auto *lLeitura = new QVBoxLayout(pgLeitura);
    lLeitura->addWidget(trckLeituraBanco);
    lLeitura->addLayout(rotulos);
    lLeitura->addWidget(texto);
    lLeitura->addWidget(grpMaquina);
    lLeitura->addStretch();
    PaginaConfig->addTab(pgLeitura, QStringLiteral("Leitura do Banco"));

    // Order split.
    auto *pgSeparar = new QWidget;
    cbxSepararPedido = new QCheckBox(QStringLiteral("Ativado"), pgSeparar);
    cbxSepararPedido->setObjectName(QStringLiteral("cbxSepararPedido"));
    auto *explica = new QLabel(QStringLiteral("Ative esta opção ser desejar que ao finalizar um pedido os produtos que "
                                              "estiverem relacionados a outras condições de pagamento sejam separados "
                                              "em um pedido diferente."), pgSeparar);
    explica->setWordWrap(true);
    auto *lSeparar = new QVBoxLayout(pgSeparar);
    lSeparar->addWidget(cbxSepararPedido);
    lSeparar->addWidget(explica);
    lSeparar->addStretch();
    PaginaConfig->addTab(pgSeparar, QStringLiteral("Separar Pedidos"));

    spbGravar = new QPushButton(QStringLiteral("F9 &Gravar"), this);
    spbGravar->setObjectName(QStringLiteral("spbGravar"));
    spbGravar->setToolTip(QStringLiteral("Gravar configurações"));
    spbFechar = new QPushButton(QStringLiteral("F10 &Fechar"), this);
    spbFechar->setObjectName(QStringLiteral("spbFechar"));
    spbFechar->setToolTip(QStringLiteral("Fecha e retorna à tela anterior"));
    for (QPushButton *b : {spbGravar, spbFechar}) {
        // Keeps Enter in an edit field from pressing a button and so saving or closing by
        // accident.
        b->setAutoDefault(false);
        // A click on a button leaves the focus in the field being edited.
        b->setFocusPolicy(Qt::NoFocus);
    }
    bindKey(Qt::Key_F9, spbGravar);
    bindKey(Qt::Key_F10, spbFechar);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(spbGravar);
    botoes->addWidget(spbFechar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(new BrandPanel(this));
    layout->addWidget(PaginaConfig, 1);
    layout->addLayout(botoes);

    // For these two results the listed fields get a plain white background instead of the colour
    // of the style.
    if (Utils::QdeCores() == 16 || Utils::QdeCores() == 256) {
        for (QWidget *w : std::initializer_list<QWidget *>{DBLCBPrograma, MedtTelefone, EdtPabx, LstModem, EdtEnderecoIP,
                                                           EdtDirDicionario}) {
            QPalette branco = w->palette();
            branco.setColor(QPalette::Base, Qt::white);
            w->setPalette(branco);
        }
    }

    connect(spbGravar, &QPushButton::clicked, this, guardSlot(this, [this] { gravar(); }));
    // Goes through the overridden reject, as Esc does, so the presenter hears of the closing
    // either way.
    connect(spbFechar, &QPushButton::clicked, this, guardSlot(this, [this] { reject(); }));
    connect(btDefinirPadrao, &QPushButton::clicked, this, guardSlot(this, [this] {
                agir([this] { m_presenter.definirPadrao(); });
            }));
    // Also raised by setCurrentItem in exibir. Without the test, agir would collect controls that
    // are only half filled and write them over the presenter's values.
    connect(listConexao, &QTreeWidget::currentItemChanged, this, guardSlot(this, [this] {
                if (!m_exibindo)
                    agir([this] { m_presenter.selecionarLinha(listConexao->indexOfTopLevelItem(listConexao->currentItem())); });
            }));
    // Comes from a mouse click and not from setCurrentRow, so exibir can set the row without a
    // test of m_exibindo.
    connect(LstModem, &QListWidget::itemClicked, this, guardSlot(this, [this] {
                agir([this] { m_presenter.escolherModem(LstModem->currentRow()); });
            }));
    // `clicked` is not raised by setChecked, so the updates in exibir do not come back here.
    connect(ChkPabx, &QCheckBox::clicked, this, guardSlot(this, [this] {
                agir([this] { m_presenter.setRegra(ChkPabx->isChecked()); });
            }));
    connect(ChkBuscaRetorno, &QCheckBox::clicked, this, guardSlot(this, [this] {
                agir([this] { m_presenter.setRetornoAutomatico(ChkBuscaRetorno->isChecked()); });
            }));
    connect(ChkcargaCompleta, &QCheckBox::clicked, this, guardSlot(this, [this] {
                agir([this] { m_presenter.setRetornoAutomatico(ChkBuscaRetorno->isChecked()); });
            }));
    connect(DBLCBLayout, &QComboBox::activated, this, guardSlot(this, [this] {
                agir([this] { m_presenter.escolherLayout(DBLCBLayout->currentIndex()); });
            }));
    // The empty action is enough: coletar stores the new index, and exibir then shows the folders
    // and file names of that program. The test stops the same signal when exibir fills or sets the
    // combo.
    connect(DBLCBPrograma, &QComboBox::currentIndexChanged, this, guardSlot(this, [this] {
                if (!m_exibindo)
                    agir([] {});
            }));
    // The chosen folder reaches the edit field through exibir, at the end of agir.
    connect(btnDiretorio, &QPushButton::clicked, this, guardSlot(this, [this] {
                agir([this] { m_presenter.escolherPastaPedido(); });
            }));
    connect(btnDiretorioDIC, &QPushButton::clicked, this, guardSlot(this, [this] {
                agir([this] { m_presenter.escolherPastaDicionario(); });
            }));
    // Needs no test of m_exibindo, because it touches only the labels and not the presenter.
    connect(trckLeituraBanco, &QSlider::valueChanged, this, [this] { negritoNivel(); });
}

// Overwrites the presenter's editable values with what the controls show, so it may run only after
// exibir has filled them. The chosen modem and the dictionary folder are not read here; they
// change through the presenter's own methods.
void TFrmTelaConfiguracoes::coletar()
{
    SettingsPresenter &p = m_presenter;
    // Without a current row the index is -1; qMax turns it into 0, the Internet row.
    p.linhaSelecionada = qMax(0, listConexao->indexOfTopLevelItem(listConexao->currentItem()));
    p.servidor = EdtEnderecoIP->text();
    p.login = edLogin->text();
    p.senha = edSenha->text();
    p.telefone = digitos(MedtTelefone->text());
    p.regra = ChkPabx->isChecked();
    p.digito = EdtPabx->text();
    // May be -1 when no program is selected.
    p.programaIndice = DBLCBPrograma->currentIndex();
    p.retornoAutomatico = ChkBuscaRetorno->isChecked();
    p.intervalo = EdtBuscaRetornoMin->text();
    p.cargaCompleta = ChkcargaCompleta->isChecked();
    p.layoutIndice = DBLCBLayout->currentIndex();
    p.mascara = edtMascara->text();
    p.pastaPedido = edtPedido->text();
    p.ignorar = chkIgnorarInformacoes->isChecked();
    p.nivelLeitura = trckLeituraBanco->value();
    p.separarPedidos = cbxSepararPedido->isChecked();
}

// Writes the presenter's whole state into the controls, so input not yet collected is lost; agir
// therefore calls coletar first. It can be repeated at any time, as it only reads the presenter.
void TFrmTelaConfiguracoes::exibir()
{
    const SettingsPresenter &p = m_presenter;
    // Stays set until the last control is filled; the handlers of the connection list and the
    // program combo test it.
    m_exibindo = true;
    // Only the row that equals p.conexao is marked as the default. This is separate from the
    // selected row, which may be the other one.
    for (int i = 0; i < 2; ++i)
        listConexao->topLevelItem(i)->setText(2, i == p.conexao ? QStringLiteral("Padrão") : QString());
    // Any value other than Discada selects row 0.
    listConexao->setCurrentItem(listConexao->topLevelItem(p.linhaSelecionada == SettingsPresenter::Discada ? 1 : 0));
    btDefinirPadrao->setEnabled(p.definirPadraoHabilitado);
    EdtEnderecoIP->setText(p.servidor);
    edLogin->setText(p.login);
    edLogin->setEnabled(p.loginHabilitado);
    edSenha->setText(p.senha);
    grpModem->setVisible(p.grupoModemVisivel);
    MedtTelefone->setText(p.telefone);
    ChkPabx->setChecked(p.regra);
    EdtPabx->setText(p.digito);
    for (QWidget *w : std::initializer_list<QWidget *>{MedtTelefone, ChkPabx, LstModem})
        w->setEnabled(p.modemHabilitado);
    EdtPabx->setEnabled(p.digitoHabilitado);
    // The list is rebuilt only when the number of modems or one of the names differs. The
    // redisplay after each action thus keeps the items and the scroll position.
    if (LstModem->count() != p.modems.size() || [&] {
            for (int i = 0; i < LstModem->count(); ++i)
                if (LstModem->item(i)->text() != p.modems.at(i))
                    return true;
            return false;
        }()) {
        LstModem->clear();
        LstModem->addItems(p.modems);
    }
    // An index of -1 leaves no current row.
    LstModem->setCurrentRow(p.modemIndice);
    LblModemSelecionado->setText(p.modemEscolhido);

    // Filled only when the number of entries differs, so the usual redisplay leaves the combo's
    // entries in place.
    if (DBLCBPrograma->count() != p.programas.size()) {
        DBLCBPrograma->clear();
        for (const auto &prog : p.programas)
            DBLCBPrograma->addItem(prog.descricao, prog.codigo);
    }
    DBLCBPrograma->setCurrentIndex(p.programaIndice);
    // The index is read back from the combo rather than taken from the presenter, because an index
    // outside the list becomes -1 there. With 3 programs and index 5, the combo shows nothing and
    // the two labels are cleared.
    const int iProg = DBLCBPrograma->currentIndex();
    if (iProg >= 0 && iProg < p.programas.size()) {
        const auto &prog = p.programas.at(iProg);
        lblProgramaPastas->setText(prog.dirPedido + QStringLiteral("   ") + prog.dirResposta);
        lblProgramaArquivos->setText(prog.arqPedido + QStringLiteral("   ") + prog.arqResposta);
    } else {
        lblProgramaPastas->clear();
        lblProgramaArquivos->clear();
    }
    lblUsuarioPastas->setText(p.dirUsuarioPedido + QStringLiteral("   ") + p.dirUsuarioRetornos);
    EdtDirDicionario->setText(p.dirDicionario);

    // Hiding a tab keeps its index, unlike removing it, so the Pg constants of the pages behind it
    // stay valid.
    PaginaConfig->setTabVisible(SettingsPresenter::PgConexaoAutomatica, p.paginaAutomaticaVisivel);
    ChkBuscaRetorno->setChecked(p.retornoAutomatico);
    EdtBuscaRetornoMin->setText(p.intervalo);
    EdtBuscaRetornoMin->setEnabled(p.intervaloHabilitado);
    ChkcargaCompleta->setChecked(p.cargaCompleta);
    ChkcargaCompleta->setEnabled(p.cargaCompletaHabilitada);

    // Same rule as for the programs: the entries are replaced only when their number differs.
    if (DBLCBLayout->count() != p.layouts.size()) {
        DBLCBLayout->clear();
        for (const auto &l : p.layouts)
            DBLCBLayout->addItem(l.nome, l.codigo);
    }
    DBLCBLayout->setCurrentIndex(p.layoutIndice);
    edtMascara->setText(p.mascara);
    edtPedido->setText(p.pastaPedido);
    chkIgnorarInformacoes->setChecked(p.ignorar);
    for (QWidget *w : std::initializer_list<QWidget *>{edtMascara, edtPedido, btnDiretorio, chkIgnorarInformacoes})
        w->setEnabled(p.envioRapidoHabilitado);

    trckLeituraBanco->setValue(p.nivelLeitura);
    // The slider signals only a change. If the level is 0 on the first display, the slider already
    // stands there, no signal comes, and without this call no label would be bold.
    negritoNivel();
    edtProcessador->setText(p.processador);
    edtMemoria->setText(p.memoria);
    edtDisco->setText(p.disco);
    cbxSepararPedido->setChecked(p.separarPedidos);
    m_exibindo = false;
}

// Runs one action between collecting and redisplaying. Collecting first keeps what was typed: if
// the user enters a server and then ticks the dialling rule, exibir writes the new server back and
// not the old one.
template <typename Acao>
void TFrmTelaConfiguracoes::agir(Acao acao)
{
    coletar();
    // The destructor does the redisplay, so the controls match the presenter even when the action
    // throws; the exception then goes on to the caller. A destructor is noexcept by default, so
    // exibir must not let an exception out.
    struct Fim
    {
        TFrmTelaConfiguracoes *form;
        ~Fim() { form->exibir(); }
    } fim{this};
    acao();
}

// Closes the dialog only when the presenter's gravar returns true. Otherwise it opens the page and
// focuses the control that the presenter names. An exception skips both, and the dialog stays
// open.
void TFrmTelaConfiguracoes::gravar()
{
    bool fecha = false;
    // Cleared first, so that a name left from an earlier attempt does not move the focus this
    // time.
    m_presenter.foco.clear();
    agir([&] { fecha = m_presenter.gravar(); });
    if (fecha) {
        accept();
        return;
    }
    // The page comes before the focus, since a control on a hidden page cannot take it visibly.
    PaginaConfig->setCurrentIndex(m_presenter.pagina);
    if (!m_presenter.foco.isEmpty()) {
        // A name that matches no control is ignored.
        if (auto *w = findChild<QWidget *>(m_presenter.foco))
            w->setFocus();
    }
}

// Makes the label of the current level bold and the others normal; at value 1 only Médio is bold.
// All three are set each time, so the previous one need not be remembered.
void TFrmTelaConfiguracoes::negritoNivel()
{
    const QLabel *rotulos[] = {lblAlto, lblMedio, lblBaixo};
    for (int i = 0; i < 3; ++i) {
        QLabel *l = const_cast<QLabel *>(rotulos[i]);
        QFont f = l->font();
        f.setBold(i == trckLeituraBanco->value());
        l->setFont(f);
    }
}

// The way out without saving, for F10, Esc and the window's close button. The presenter's fechar
// belongs to this path alone; gravar leaves through accept instead.
void TFrmTelaConfiguracoes::reject()
{
    m_presenter.fechar();
    ScreenDialog::reject();
}

// Both accept and reject end here, so the clean-up they share belongs in this method.
void TFrmTelaConfiguracoes::done(int r)
{
    Utils::fechaClientDataSetsAtivos(this, true);
    // Called after the data sets were closed, so fechando cannot count on them being open. It has
    // its own guard because Esc reaches this point without passing through a guarded slot.
    runGuarded(this, [this] { m_presenter.fechando(); });
    ScreenDialog::done(r);
}

// The window is centred on each show, but the settings are loaded only once.
void TFrmTelaConfiguracoes::showEvent(QShowEvent *event)
{
    ScreenDialog::showEvent(event);
    centerOnDesktop(this);
    // Restoring a minimized window can send another show event; loading again would discard what
    // the user has typed since.
    if (m_mostrado)
        return;
    m_mostrado = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Has to come before exibir, which displays what is loaded here. The wait cursor covers only
    // the loading.
    runGuarded(this, [this] { m_presenter.mostrar(); });
    QApplication::restoreOverrideCursor();
    exibir();
    PaginaConfig->setCurrentIndex(SettingsPresenter::PgConexoes);
}

// Gets the keys that the focused control did not use. On the reading level page, A, M and B set
// the slider without Alt; elsewhere they go on to the base class.
void TFrmTelaConfiguracoes::keyPressEvent(QKeyEvent *event)
{
    if (PaginaConfig->currentIndex() == SettingsPresenter::PgLeituraBanco) {
        // -1 means that the key stands for no level. M gives 1, for example, which moves the
        // slider to the middle.
        const int posicao = event->key() == Qt::Key_A ? 0 : event->key() == Qt::Key_M ? 1 : event->key() == Qt::Key_B ? 2 : -1;
        if (posicao >= 0) {
            trckLeituraBanco->setValue(posicao);
            return;
        }
    }
    ScreenDialog::keyPressEvent(event);
}

// Handles the keys of the two number fields and the clicks on the level labels. Returning true
// drops an event before its control sees it.
bool TFrmTelaConfiguracoes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == EdtPabx || watched == EdtBuscaRetornoMin)) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Keys without text, such as the arrows or Shift, pass unchecked, so moving in the field
        // still works.
        if (k->text().isEmpty())
            return false;
        auto *edit = static_cast<QLineEdit *>(watched);
        // Backspace is always given as '\b', whatever text the key event carries, so the presenter
        // needs to know one form only.
        const QChar c = k->key() == Qt::Key_Backspace ? QChar(u'\b') : k->text().at(0);
        // aceitaTecla gets the text as it is before the key takes effect, and the length limit of
        // the field: 1 for EdtPabx, 5 for the interval. The result is negated because true means
        // "drop" here and "accept" there.
        return !SettingsPresenter::aceitaTecla(c, edit->text(), edit == EdtPabx ? 1 : 5);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // The press is not consumed: after moving the slider it goes on to the base class. The
        // bold label follows through the slider's valueChanged signal.
        const int posicao = watched == lblAlto ? 0 : watched == lblMedio ? 1 : watched == lblBaixo ? 2 : -1;
        if (posicao >= 0)
            trckLeituraBanco->setValue(posicao);
    }
    return ScreenDialog::eventFilter(watched, event);
}

} // namespace screens
