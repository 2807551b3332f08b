/*
 * Holds the settings form's state as plain values and moves them between the stored configuration
 * and the controls. criar prepares the state, then mostrar lists the modems, reads the
 * configuration into the fields and gathers the machine texts. gravar checks the fields, copies
 * them back through gravaConfiguracao and, for a dial-up connection, updates the system's entry in
 * AlterarDialUp. naoGravado links saving and closing: while it is true, fechando reads the
 * configuration again, since a refused save may already have assigned some values. pagina and foco
 * tell the form where to take the user after a failed check.
 */
#include "screens/settings/presenter/SettingsPresenter.h"

#include "core/ErrorText.h"
#include "exchange/layouttranslator/uLayoutTradutor.h"
#include "foundation/config/Configuracao.h"
#include "foundation/dataset/DataPacket.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageLoader.h"
#include "model/programas/Programas.h"
#include "model/usuarios/Usuarios.h"
#include "platform/Paths.h"
#include "platform/dialup/Dialup.h"
#include "platform/dialup/U_Cipher.h"
#include "screens/settings/presenter/InformacaoMaquina.h"

#include <QFileInfo>

#include <exception>

namespace screens {

namespace {

const QString Configuracoes = QStringLiteral("Configurações");
const QString Atencao = QStringLiteral("Atenção");
const QString Erro = QStringLiteral("ERRO");
const QString Avis = QStringLiteral("AVIS");
const QString ErroDispositivos = QStringLiteral(
    "Erro recuperando a lista de dispositivos do sistema, certifique-se de que a rede dial-up está corretamente instalada.");
const QString Rodape = QStringLiteral("\r\nFavor informar um valor válido para máscara ou escolha em Layout\r\na opção: "
                                      "NENHUM LAYOUT SELECIONADO (Isto cancelará a alteração feita)");

// Strips the punctuation of a typed number: "(11) 3333-4444" becomes "1133334444". Text without
// digits gives an empty string, which gravar takes as a missing phone number.
QString somenteDigitos(const QString &texto)
{
    QString d;
    for (const QChar c : texto) {
        if (c.isDigit())
            d += c;
    }
    return d;
}

// A blank path counts as missing, and so does a path that names a file. The path goes through
// toNative first, so the fields can keep it in the form the configuration stores.
bool pastaExiste(const QString &pasta)
{
    return !pasta.trimmed().isEmpty() && QFileInfo(platform::toNative(pasta)).isDir();
}

// Calls linha for each row not marked as deleted. A variant that holds no DataPacket yields no
// rows and no error, so the caller's list simply stays as it was.
template <typename Linha>
void linhasDo(const QVariant &pacote, Linha linha)
{
    if (!pacote.canConvert<ds::DataPacket>())
        return;
    const ds::DataPacket p = pacote.value<ds::DataPacket>();
    for (int i = 0; i < p.rowCount(); ++i) {
        if (p.rowStatus(i) != ds::RowStatus::Deleted)
            linha(p.row(i));
    }
}

} // namespace

const QString SettingsPresenter::Nenhum = QStringLiteral("Nenhum");
const QString SettingsPresenter::NenhumLayout = QStringLiteral("NENHUM LAYOUT SELECIONADO");
const QString SettingsPresenter::TituloEnvioRapido = QStringLiteral("Envio rápido de pedidos");

// Takes the folder picker as a function, so a caller can supply its own. Without one, the
// _DirectoryScreen package is loaded for each choice and closed again on both the normal and the
// throwing path. An empty answer means no choice, also when the package cannot be loaded.
SettingsPresenter::SettingsPresenter(EscolhaPasta escolhaPasta) : m_escolhaPasta(std::move(escolhaPasta))
{
    if (!m_escolhaPasta) {
        m_escolhaPasta = [](const QString &argumento) {
            QString resposta;
            Utils::ModuleHandle h = Utils::AbreBpl(QStringLiteral("_DirectoryScreen"), Utils::getDiretorioBPL());
            if (!h)
                return resposta;
            try {
                Utils::ExecutaBpl(h, argumento, QStringLiteral("IniciarProcesso"), resposta);
            } catch (...) {
                Utils::fechardBpl(h);
                throw;
            }
            Utils::fechardBpl(h);
            return resposta;
        };
    }
}

void SettingsPresenter::criar()
{
    // A positive result from exibirUsuario locks the login; lerConfiguracao applies the same test
    // before it reads the user's folders.
    Usuario usuario;
    loginHabilitado = usuario.exibirUsuario() <= 0;
    naoGravado = true;
}

void SettingsPresenter::mostrar()
{
    // The modems come first because lerConfiguracao falls back to Internet when the list is empty.
    // The modem named in the existing dial-up entry then replaces the default first one, provided
    // it is still installed.
    if (CarregarDispositivos() == 0) {
        Configuracao::Ref cfg;
        platform::dialup::EntryProperties entrada;
        if (platform::dialup::backend().readEntry(cfg->secaoEdicao(), entrada)) {
            const int i = modems.indexOf(entrada.deviceName);
            if (i >= 0) {
                modemIndice = i;
                modemEscolhido = modems.at(i);
            }
        }
    }
    // A failure here is reported and the form still opens, with whatever fields were read before
    // the throw; the machine texts are filled in either case.
    try {
        lerConfiguracao();
    } catch (const std::exception &e) {
        Utils::messageSink().show(QString(), QStringLiteral("Erro ao abrir os arquivos de configuração!\r\nMotivo: ")
                                                 + core::errorText(e), QString());
    }
    exibeInformacaoMaquina();
    pagina = PgConexoes;
}

// Returns -1 only when an exception is caught. An error code from the device query also ends in 0,
// with an empty list and the modem controls disabled, so callers must look at modems to know
// whether there is one.
int SettingsPresenter::CarregarDispositivos()
{
    try {
        QStringList lista;
        const int rc = platform::dialup::Dialbook_GetAllDevices(lista, QStringLiteral("modem"));
        modems.clear();
        modemIndice = -1;
        if (rc != 0) {
            definirPadraoHabilitado = false;
            modemHabilitado = false;
            digitoHabilitado = false;
            modemEscolhido = Nenhum;
            Utils::ExibeMsg(Erro, ErroDispositivos, Configuracoes);
        } else if (!lista.isEmpty()) {
            modems = lista;
            modemHabilitado = true;
            digitoHabilitado = regra;
            modemIndice = 0;
            modemEscolhido = modems.first();
        } else {
            // Without a modem only the dedicated connection is possible, so both the selected line
            // and the connection in force move to Internet.
            SetConexao(Internet);
            definirPadraoHabilitado = false;
            modemHabilitado = false;
            digitoHabilitado = false;
            Utils::ExibeMsg(Avis,
                            QStringLiteral("Esse computador não possui nenhum modem instalado. A configuração será "
                                           "feita para internet dedicada."),
                            Configuracoes);
            modemEscolhido = Nenhum;
        }
        return 0;
    } catch (const std::exception &e) {
        Utils::ExibeMsg(Erro, ErroDispositivos + QStringLiteral("\r\nMotivo: ") + core::errorText(e), Configuracoes);
        return -1;
    }
}

void SettingsPresenter::lerConfiguracao()
{
    Configuracao::Ref cfg;

    programas.clear();
    programaIndice = -1;
    {
        Programa programa;
        programa.listarProgramas();
        QVariant pacote;
        programa.getData(pacote);
        linhasDo(pacote, [this](const ds::Row &r) {
            programas.append({r.asInteger(QStringLiteral("CODPROGRAMA")), r.asString(QStringLiteral("DESCRICAO")),
                              r.asString(QStringLiteral("DIRPEDIDO")), r.asString(QStringLiteral("DIRRESPOSTA")),
                              r.asString(QStringLiteral("ARQPEDIDO")), r.asString(QStringLiteral("ARQRESPOSTA"))});
        });
        for (int i = 0; i < programas.size(); ++i) {
            // Compares by code, not by position, and stays at -1 when the stored program is no
            // longer listed; gravaConfiguracao writes -1 back as 0.
            if (programas.at(i).codigo == cfg->PROGRAMAEXTERNO)
                programaIndice = i;
        }
    }

    const QString fone = QString(cfg->PHONE).remove(u'-');
    // With PABX on, the first character of the stored number is the outside-line digit:
    // "9-33334444" is read as digit 9 and phone 33334444. gravaConfiguracao joins the two again.
    regra = cfg->PABX.toUpper() == u"SIM";
    if (regra) {
        digito = fone.left(1);
        telefone = fone.mid(1);
    } else {
        digito.clear();
        telefone = fone;
    }
    digitoHabilitado = regra;

    // Mode 4 is the dedicated connection and, with a modem present, all other modes are read as
    // dial-up. The visibility and enabling flags below derive from conexao, so they must follow
    // this call.
    SetConexao(modems.isEmpty() || cfg->ACCESSMODE == 4 ? Internet : Discada);
    grupoModemVisivel = conexao == Discada;
    modemHabilitado = conexao == Discada && !modems.isEmpty();
    digitoHabilitado = conexao == Discada && regra;

    servidor = cfg->SERVERIP;
    {
        Usuario usuario;
        if (usuario.exibirUsuario() > 0) {
            dirUsuarioPedido = usuario.getDiretorioPedido();
            dirUsuarioRetornos = usuario.getDiretorioRetornos();
        }
    }
    login = cfg->LOGIN;
    senha = cfg->PASSWORD;
    dirDicionario = cfg->DIR4;

    paginaAutomaticaVisivel = conexao == Internet;
    // Only the exact text "NAO" turns automatic return off; an empty setting counts as on.
    retornoAutomatico = cfg->RETORNOAUTOMATICO != u"NAO";
    intervaloHabilitado = retornoAutomatico;
    intervalo = QString::number(cfg->INTERVALORETORNOAUTOMATICO);

    cargaCompleta = cfg->APAGARDB == u"1";
    // Locked once the request is stored: gravaConfiguracao can set APAGARDB to "1" but has no step
    // that takes it back.
    cargaCompletaHabilitada = !cargaCompleta;

    mascara = cfg->ULTIMOFILTROARQUIVOIMPORTACAO;
    pastaPedido = cfg->ULTIMODIRETORIOSELECIONADO;
    // Entry 0 stands for no layout, so real layouts start at index 1, and every test for a chosen
    // layout is an index above 0.
    layouts = {{0, NenhumLayout}};
    {
        eLayout lista;
        if (lista.buscarLayouts() > 0) {
            QVariant pacote;
            lista.getData(pacote);
            linhasDo(pacote, [this](const ds::Row &r) {
                layouts.append({r.asInteger(QStringLiteral("CODLAYOUT")), r.asString(QStringLiteral("NOME"))});
            });
        }
    }
    layoutIndice = 0;
    if (cfg->CODLAYOUT > 0) {
        for (int i = 1; i < layouts.size(); ++i) {
            if (layouts.at(i).codigo == cfg->CODLAYOUT)
                layoutIndice = i;
        }
    }
    // Must run before the next line: it sets ignorar to a default, which the stored value then
    // replaces.
    verificaEnvioRapido();
    ignorar = cfg->IGNORARINFORMACOESCADASTRADAS == 1;

    // Keeps the level within the three positions 0 to 2: a stored 5 becomes 2, and -1 becomes 0.
    nivelLeitura = qBound(0, cfg->NIVELLEITURABANCO, 2);
    cfg->setParametrosPacote();
    separarPedidos = cfg->SEPARARPEDIDOS == 1;
}

// Copies the fields into the configuration and writes it only if every check passes. A failed
// check sets the result to -1 and the method goes on, so several problems can be reported in one
// attempt. Values assigned before a failure stay in cfg, and naoGravado stays true so that
// fechando reloads them.
int SettingsPresenter::gravaConfiguracao()
{
    Configuracao::Ref cfg;
    int resultado = 0;

    cfg->PROGRAMAEXTERNO = programaIndice >= 0 && programaIndice < programas.size()
        ? programas.at(programaIndice).codigo : 0;

    if (conexao == Discada) {
        const QString digitos = somenteDigitos(telefone);
        cfg->PHONE = digitos;
        if (regra) {
            cfg->PABX = QStringLiteral("SIM");
            if (!digito.isEmpty())
                cfg->PHONE = digito + digitos;
        } else {
            cfg->PABX = QStringLiteral("NAO");
        }
        // Dial-up without any modem is stored as mode 4, the same choice lerConfiguracao makes
        // when the list is empty.
        cfg->ACCESSMODE = modems.isEmpty() ? 4 : 2;
    } else {
        cfg->ACCESSMODE = 4;
    }

    cfg->SERVERIP = servidor;
    cfg->LOGIN = login;
    cfg->PASSWORD = senha;
    cfg->DIR4 = dirDicionario;
    // DIR4 keeps the path as entered and DIR3 its short form; the two are set together so that
    // they name the same folder.
    cfg->DIR3 = dirDicionario.isEmpty() ? QString() : Utils::LongToShortPath(platform::toNative(dirDicionario));

    if (conexao == Internet && retornoAutomatico) {
        const int minimo = cfg->MINIMORETORNOAUTOMATICO;
        const int maximo = cfg->MAXIMORETORNOAUTOMATICO;
        bool numero = false;
        // toInt gives 0 for text that is not a number, so the flag is needed to tell that case
        // from a typed 0. Both limits are allowed values.
        const int valor = intervalo.trimmed().toInt(&numero);
        if (!numero) {
            Utils::ExibeMsg(Avis, QStringLiteral("O valor quillotra não é válido! \r Favor informar um valor entre %1 Min e %2")
                                      .arg(minimo).arg(maximo), Atencao);
            resultado = -1;
        } else if (valor < minimo || valor > maximo) {
            Utils::ExibeMsg(Avis, QStringLiteral("O intervalo de conexão automatica de Retorno esta incorreto!\r Favor "
                                                 "informar um valor entre %1 Min e %2 Min").arg(minimo).arg(maximo),
                            Configuracoes);
            resultado = -1;
        } else {
            cfg->INTERVALORETORNOAUTOMATICO = valor;
            cfg->RETORNOAUTOMATICO = QStringLiteral("SIM");
        }
    } else {
        cfg->RETORNOAUTOMATICO = QStringLiteral("NAO");
    }

    // The question appears only if the box is ticked. The stored update dates are cleared together
    // with the flag, and only after a yes; a no leaves them all untouched.
    if (cargaCompleta
        && Utils::messageSink().askYesNo(QStringLiteral("Você receberá todos os dados novamente.\rDeseja realmente efetuar "
                                                        "carga completa no Zentaro Vantorim ?"), Atencao)) {
        cfg->APAGARDB = QStringLiteral("1");
        cfg->DATAATUCARGA.clear();
        cfg->DATAATUPEDIDO.clear();
        cfg->DATAATUCARGATMP.clear();
        cfg->DATAATUPEDIDOTMP.clear();
        cfg->ERROCONEXAOPEDIDO = 0;
    }

    // Without a layout, the mask and the folder are neither checked nor stored, so a bad value
    // there cannot block saving and the earlier ones remain.
    if (layoutIndice <= 0 || layoutIndice >= layouts.size()) {
        cfg->CODLAYOUT = 0;
        cfg->IGNORARINFORMACOESCADASTRADAS = 0;
    } else {
        cfg->CODLAYOUT = layouts.at(layoutIndice).codigo;
        cfg->IGNORARINFORMACOESCADASTRADAS = ignorar ? 1 : 0;
        if (mascara.trimmed().isEmpty()) {
            pagina = PgEnvioRapido;
            foco = QStringLiteral("edtMascara");
            Utils::ExibeMsg(Avis, QStringLiteral("Uma máscara para recuperar os arquivos deve ser definida!") + Rodape,
                            TituloEnvioRapido);
            resultado = -1;
        } else {
            cfg->ULTIMOFILTROARQUIVOIMPORTACAO = mascara;
        }
        // Checked even when the mask has failed already. With both wrong, both messages appear and
        // the focus ends on the folder, because foco is set last here.
        if (!pastaExiste(pastaPedido)) {
            pagina = PgEnvioRapido;
            foco = QStringLiteral("edtPedido");
            Utils::ExibeMsg(Avis, QStringLiteral("O diretorio informado esta incorreto ou não existe!\r\nFavor informar um "
                                                 "diretorio válido ou escolha em Layout\r\na opção: NENHUM LAYOUT "
                                                 "SELECIONADO (Isto cancelará a alteração feita)"),
                            TituloEnvioRapido);
            resultado = -1;
        } else {
            cfg->ULTIMODIRETORIOSELECIONADO = pastaPedido;
        }
    }

    cfg->NIVELLEITURABANCO = nivelLeitura;
    cfg->setParametrosPacote();
    cfg->SEPARARPEDIDOS = separarPedidos ? 1 : 0;

    if (resultado == 0) {
        naoGravado = false;
        cfg->Gravar();
    }
    return resultado;
}

// Returns true when the form may close. Login and password are checked before anything is copied,
// so a blank one leaves the configuration untouched; spaces are trimmed for the test only, not in
// the stored value.
bool SettingsPresenter::gravar()
{
    if (login.trimmed().isEmpty()) {
        Utils::messageSink().show(QString(), QStringLiteral("Campo Login obrigatorio!"), QString());
        pagina = PgConexoes;
        foco = QStringLiteral("edLogin");
        return false;
    }
    if (senha.trimmed().isEmpty()) {
        Utils::messageSink().show(QString(), QStringLiteral("Campo Senha obrigatorio!"), QString());
        pagina = PgConexoes;
        foco = QStringLiteral("edSenha");
        return false;
    }
    if (gravaConfiguracao() != 0)
        return false;
    if (conexao == Discada) {
        if (somenteDigitos(telefone).isEmpty()) {
            Utils::ExibeMsg(Avis, QStringLiteral("Falta o número do telefone"), Configuracoes);
            pagina = PgConexoes;
            foco = QStringLiteral("MedtTelefone");
            return false;
        }
        try {
            AlterarDialUp();
        } catch (const std::exception &e) {
            // The settings are written already: report and close.
            Utils::ExibeMsg(Erro, core::errorText(e), Configuracoes);
        }
    }
    return true;
}

void SettingsPresenter::fechar()
{
    // Marks the state as unsaved, so closing without saving makes fechando read the configuration
    // again.
    naoGravado = true;
}

void SettingsPresenter::fechando()
{
    if (!naoGravado)
        return;
    try {
        Configuracao::Ref cfg;
        cfg->Ler(true);
    } catch (const std::exception &) {
        // The form closes anyway.
    }
}

// Builds the number for the dial-up entry: with regra set, "3333-4444" becomes "0w33334444";
// without it, the digits stand alone.
QString SettingsPresenter::textoDiscagem() const
{
    const QString digitos = somenteDigitos(telefone);
    if (regra)
        return QStringLiteral("0w") + digitos;
    return QString(digitos).remove(QStringLiteral("0w"));
}

void SettingsPresenter::AlterarDialUp()
{
    namespace du = platform::dialup;
    Configuracao::Ref cfg;
    const QString secao = cfg->secaoEdicao();

    if (somenteDigitos(telefone).isEmpty() && modemEscolhido.isEmpty()) {
        Utils::ExibeMsg(Erro, QStringLiteral("Favor preencher os campos obrigatórios na tela. Nº de Telefone ou Selecione "
                                             "um modem."), Configuracoes);
        return;
    }
    // Plain credentials left by an older installation are enciphered first,
    // so that they are found below.
    if (!cfg->RASLOGIN.isEmpty() && !cfg->RASPASSWORD.isEmpty()) {
        // The section name is the key here and in DecryptText below, so both must use the same
        // one. The plain fields are emptied before Gravar, so one write stores the enciphered pair
        // and removes the plain one.
        cfg->CRIPTRASLOGIN = U_Cipher::EncryptText(cfg->RASLOGIN, secao);
        cfg->CRIPTRASPASSWORD = U_Cipher::EncryptText(cfg->RASPASSWORD, secao);
        cfg->RASLOGIN.clear();
        cfg->RASPASSWORD.clear();
        cfg->Gravar();
    }
    if (cfg->CRIPTRASLOGIN.isEmpty() || cfg->CRIPTRASPASSWORD.isEmpty()) {
        Utils::ExibeMsg(Erro, QStringLiteral("Não foi possível encontrar o usuário ou senha da Dial-up.\r\nSe ao instalar "
                                             "você selecionou a opção de acesso ADSL(VELOX - Speed)\r\nserá necessário "
                                             "reinstalar o programa!\r\nDúvidas, entre em contato com o responsável pelo "
                                             "suporte técnico!"), Configuracoes);
        return;
    }
    const QString usuario = U_Cipher::DecryptText(cfg->CRIPTRASLOGIN, secao);
    const QString senhaRas = U_Cipher::DecryptText(cfg->CRIPTRASPASSWORD, secao);
    const QString entrada = cfg->DIALUPNAME;
    const QString discagem = textoDiscagem();

    // The entry is written over the old one; it is never deleted first, so
    // a failed write leaves the old entry in place.
    du::Backend &b = du::backend();
    if (b.family() == du::WindowsFamily::NT) {
        du::EntryProperties props;
        // Reads the entry first so that properties not set below keep their present values; a
        // missing entry is reported, not created.
        if (!b.readEntry(entrada, props)) {
            Utils::ExibeMsg(Erro, QStringLiteral("Não encontrou a DialUP a ser alterada."), Configuracoes);
            return;
        }
        props.deviceName = modemEscolhido;
        props.localPhoneNumber = discagem;
        props.tcpIpOnly = true;
        props.ppp = true;
        if (!b.createEntry(entrada, props)) {
            Utils::ExibeMsg(Erro, QStringLiteral("Falha na Alteraçao!"), Configuracoes);
            return;
        }
        b.setDialParams(entrada, usuario, senhaRas);
        return;
    }
    // On other Windows families one call sets the entry and its credentials together.
    du::Dialbook_SetEntry(entrada, true, {}, discagem, modemEscolhido, {}, {}, {}, usuario, senhaRas);
}

// linhaSelecionada keeps the line exactly as given, while conexao becomes Internet for anything
// other than Discada.
void SettingsPresenter::SetConexao(int tipo)
{
    linhaSelecionada = tipo;
    conexao = tipo == Discada ? Discada : Internet;
}

// Selecting a line only moves the selection; this makes it the connection in force, which decides
// whether the automatic page is shown.
void SettingsPresenter::definirPadrao()
{
    SetConexao(linhaSelecionada);
    paginaAutomaticaVisivel = conexao == Internet;
}

void SettingsPresenter::selecionarLinha(int linha)
{
    linhaSelecionada = linha;
    const bool visivel = linha == Discada;
    // Lists the modems only when the group goes from hidden to visible. Another click on the
    // dial-up line must not reload them, as that would put the user's choice back to the first
    // modem. The old visibility is therefore compared before it is overwritten.
    if (visivel && !grupoModemVisivel)
        CarregarDispositivos();
    grupoModemVisivel = visivel;
}

void SettingsPresenter::escolherModem(int indice)
{
    // An index outside the list, such as the -1 of an empty combo box, leaves the present choice
    // alone. The name is kept beside the index because AlterarDialUp writes the name.
    if (indice >= 0 && indice < modems.size()) {
        modemIndice = indice;
        modemEscolhido = modems.at(indice);
    }
}

void SettingsPresenter::setRegra(bool marcada)
{
    regra = marcada;
    digitoHabilitado = marcada;
}

void SettingsPresenter::setRetornoAutomatico(bool marcado)
{
    retornoAutomatico = marcado;
    intervaloHabilitado = marcado;
}

void SettingsPresenter::escolherLayout(int indice)
{
    layoutIndice = indice;
    verificaEnvioRapido();
}

// Fast sending needs a real layout, so index 0 disables it. Choosing a layout also turns ignorar
// on as a default, which the user can still change afterwards.
void SettingsPresenter::verificaEnvioRapido()
{
    envioRapidoHabilitado = layoutIndice > 0 && layoutIndice < layouts.size();
    ignorar = envioRapidoHabilitado;
}

void SettingsPresenter::escolherPastaPedido()
{
    QString argumento = QStringLiteral("EXTENSAO=") + mascara;
    // The current folder is passed only if it exists; an empty answer below keeps the field as it
    // was.
    if (pastaExiste(pastaPedido))
        argumento += QStringLiteral("DIRETORIO=") + pastaPedido;
    const QString escolhida = m_escolhaPasta(argumento);
    if (!escolhida.isEmpty())
        pastaPedido = escolhida;
}

void SettingsPresenter::escolherPastaDicionario()
{
    const QString argumento = pastaExiste(dirDicionario) ? QStringLiteral("DIRETORIO=") + dirDicionario : QString();
    const QString escolhida = m_escolhaPasta(argumento);
    if (!escolhida.isEmpty())
        dirDicionario = escolhida + u'\\';
}

// Each figure has its own try block, so one that fails shows its reason in place of the value and
// the others still appear.
void SettingsPresenter::exibeInformacaoMaquina()
{
    try {
        processador = ResgataInfoCPU();
    } catch (const std::exception &e) {
        processador = QStringLiteral("Não foi possível recuperar a informação da CPU. Motivo:") + core::errorText(e);
    }
    try {
        // The qualifier is needed: inside the class, the field of the same name hides the free
        // function. The same holds for disco.
        memoria = screens::memoria();
    } catch (const std::exception &e) {
        memoria = QStringLiteral("Não foi possível recuperar a informação de memória. Motivo:") + core::errorText(e);
    }
    try {
        disco = screens::disco(platform::programFolder());
    } catch (const std::exception &e) {
        disco = QStringLiteral("Não foi possível recuperar a informação de espaço livre em disco. Motivo:")
            + core::errorText(e);
    }
}

// Backspace passes even in a full field, otherwise the user could not correct it. With maximo 3
// and "120" typed, a further digit is refused.
bool SettingsPresenter::aceitaTecla(QChar tecla, const QString &atual, int maximo)
{
    if (tecla == u'\b')
        return true;
    return tecla.isDigit() && atual.size() < maximo;
}

} // namespace screens
