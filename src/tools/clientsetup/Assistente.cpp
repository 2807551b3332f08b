/*
 * Drives a setup wizard without drawing it: public state says which pages, groups and buttons to
 * show, and each user action updates that state. abrir must run first, as it lists the modems,
 * reads the INI section and settles the first page. Choosing internet or telephone goes through
 * aplicarOpcao, which works out again what is hidden, while irPara handles page changes and the
 * button text. finalizar checks the input, then writes folders, credentials and the dial-up entry;
 * fechar undoes the INI changes if the wizard did not finish. Most settings live in the section
 * named by m_inicio.secao(), whose name also selects edition-specific behaviour.
 */
#include "tools/clientsetup/Assistente.h"

#include "cipher/Criptografa.h"
#include "foundation/utils/Messages.h"
#include "platform/Paths.h"
#include "platform/dialup/Dialup.h"
#include "platform/dialup/U_Cipher.h"
#include "screens/settings/presenter/SettingsPresenter.h"

#include <QDir>
#include <QFileInfo>

namespace clientsetup {

namespace {

namespace du = platform::dialup;

const QString Erro = QStringLiteral("ERRO");
const QString Avis = QStringLiteral("AVIS");
const QString Info = QStringLiteral("INFO");
const QString TituloRetorno = QStringLiteral("Buscar retorno automaticamente");

QString erroGravacao(const std::exception &e)
{
    return QStringLiteral("Erro: gravando arquivo INI: ") + QString::fromStdString(e.what());
}

} // namespace

// The button text doubles as state: avancar compares it with Finalizar to decide between the next
// page and finishing.
const QString Assistente::Avancar = QStringLiteral("&Avançar >");
const QString Assistente::Finalizar = QStringLiteral("&Finalizar");
const QString Assistente::Titulo = QStringLiteral("Configuração");

// Reads nothing from the INI yet; that is left to abrir.
Assistente::Assistente(const Inicio &inicio, ArquivoConfiguracao &ini, EscolhaPasta escolhaPasta)
    : m_inicio(inicio), m_ini(ini), m_escolhaPasta(std::move(escolhaPasta))
{
}

QString Assistente::chave(const QString &nome, const QString &padrao) const
{
    return m_ini.ler(m_inicio.secao(), nome, padrao);
}

// Only the whole word SIM in any letter case counts as yes; "S" or "1" is a no.
bool Assistente::sim(const QString &nome, const QString &padrao) const
{
    return chave(nome, padrao).toUpper() == QLatin1String("SIM");
}

// The section name identifies the edition, and the comparison is case-sensitive.
bool Assistente::edicao(const char *nome) const
{
    return m_inicio.secao() == QLatin1String(nome);
}

// Can throw ErroGravacao; aplicarOpcao and finalizar catch it and turn it into a message.
void Assistente::gravar(const QString &nome, const QString &valor)
{
    m_ini.gravar(m_inicio.secao(), nome, valor);
}

QString Assistente::semBrancos(const QString &valor, const QString &campo)
{
    const qsizetype n = valor.count(u' ');
    if (n == 0)
        return valor;
    Utils::ExibeMsg(Avis, QStringLiteral("Foram encontrados %1 caracteres de espaço no campo: %2. \r\nE os mesmos foram "
                                         "já removidos.\r\nAgora o campo %2 está correto.").arg(n).arg(campo), Titulo);
    return QString(valor).remove(u' ');
}

// Returns Concluido, or ErroDispositivos when the modem list cannot be read. Having no modem is
// not an error: the wizard then goes on with internet only.
int Assistente::abrir()
{
    // Comes before anything that writes, since aplicarOpcao below may already change SERVERIP and
    // fechar has to be able to undo that.
    m_ini.registrar();
    QStringList lista;
    if (du::Dialbook_GetAllDevices(lista, QStringLiteral("modem")) != 0) {
        Utils::ExibeMsg(Erro, mensagemSaida(ErroDispositivos), tituloAplicacao());
        return ErroDispositivos;
    }
    modems = lista;
    // A sole modem is preselected; with several, the user has to pick one before finalizar accepts
    // the telephone option.
    if (modems.size() == 1)
        modem = modems.first();
    // Starting password for the dial-up entry, kept unless finalizar takes a new one from the
    // boxes.
    m_senhaEntrada = m_inicio.rasPassword;
    if (presente(QStringLiteral("RETORNOAUTOMATICO"))) {
        // The box starts at the lowest permitted interval, held as text because the user edits it.
        intervalo = chave(QStringLiteral("MINIMORETORNOAUTOMATICO"), QStringLiteral("0"));
        minimo = m_ini.lerInteiro(m_inicio.secao(), QStringLiteral("MINIMORETORNOAUTOMATICO"), 0);
        maximo = m_ini.lerInteiro(m_inicio.secao(), QStringLiteral("MAXIMORETORNOAUTOMATICO"), 0);
    }

    pagina = DialUp;
    if (modems.isEmpty()) {
        Utils::ExibeMsg(Avis, QStringLiteral("Esse computador não possui nenhum modem instalado. A configuração será "
                                             "feita para internet dedicada."), Titulo);
        oculta[DialUp] = true;
        pagina = Diretorios;
        aplicarOpcao(Internet);
    }
    ocultarDiretorios();
    // Without a modem the wizard would start on the folders page, so if that is hidden as well it
    // starts on Usuarios.
    if (oculta[Diretorios] && pagina == Diretorios)
        pagina = Usuarios;
    mascaraVisivel = edicao("TELVANO") && m_inicio.args.modo == Modo::Ferrolo;
    mascara = chave(QStringLiteral("MASKPED"), QStringLiteral("*.*"));
    lerPastas();
    retornoOferecido = presente(QStringLiteral("RETORNOAUTOMATICO"));
    // Must precede ocultarGrupoSorvane, which hides the whole user page when it finds both groups
    // hidden.
    ocultarGrupoDialup();
    if (edicao("QUORVELDA")) {
        if (modems.isEmpty())
            senhaSorvaneVisivel = false;
        else
            confirmacaoVisivel = true;
    }
    ocultarGrupoSorvane();
    marcarPabxDoArquivo();
    irPara(pagina);
    // Taken after irPara, which may have landed on another page than the one asked for. The
    // comparison irPara made used the earlier value, hence the explicit reset of voltarVisivel.
    primeiraPagina = pagina;
    voltarVisivel = false;
    return Concluido;
}

// Any value other than Internet counts as the telephone line. Copies the address for that option
// into SERVERIP at once, before the user finishes, then refreshes folders, groups and button.
void Assistente::aplicarOpcao(int novaOpcao)
{
    opcao = novaOpcao == Internet ? Internet : LinhaTelefonica;
    const QString ip = chave(opcao == Internet ? QStringLiteral("IP_ADSL") : QStringLiteral("IP_MODEM"));
    if (opcao == Internet) {
        listaModemsHabilitada = false;
        // An empty modem makes finalizar skip the dial-up entry and write ACCESSMODE instead.
        // Going back to the telephone option does not restore it, so a modem must be picked again.
        modem.clear();
        retornoOferecido = presente(QStringLiteral("RETORNOAUTOMATICO"));
    } else {
        retornoOferecido = false;
        listaModemsHabilitada = true;
        // Shown again provisionally; ocultarGrupoDialup below hides it if a login was supplied or
        // RADIUS is on.
        grupoDialupVisivel = true;
    }
    if (!ip.isEmpty()) {
        try {
            gravar(QStringLiteral("SERVERIP"), semBrancos(ip, QStringLiteral("Ip de conexão")));
        } catch (const ErroGravacao &e) {
            // A failed write is reported but does not stop the switch of option.
            Utils::ExibeMsg(Erro, erroGravacao(e), Titulo);
        }
    }
    ocultarDiretorios();
    lerPastas();
    ocultarGrupoDialup();
    const int antes = pagina;
    ocultarGrupoSorvane();
    marcarPabxDoArquivo();
    // If ocultarGrupoSorvane moved off the user page, irPara has already set the button, possibly
    // to a Finalizar that atualizarBotao would replace.
    if (pagina == antes)
        atualizarBotao();
}

void Assistente::escolherOpcao(int novaOpcao)
{
    aplicarOpcao(novaOpcao);
}

// Ignores the choice while the list is disabled or the index is out of range, such as -1 for no
// selection.
void Assistente::escolherModem(int indice)
{
    if (!listaModemsHabilitada || indice < 0 || indice >= modems.size())
        return;
    modem = modems.at(indice);
    aplicarOpcao(opcao);
}

// Only ever hides the page. Mode Quillotra always does; mode Ferrolo does when
// CONFIGURARDIRETORIOS is NAO, and a missing key counts as SIM.
void Assistente::ocultarDiretorios()
{
    const Modo modo = m_inicio.args.modo;
    if (modo == Modo::Quillotra
        || (modo == Modo::Ferrolo && chave(QStringLiteral("CONFIGURARDIRETORIOS"), QStringLiteral("SIM")).toUpper()
                                         == QLatin1String("NAO")))
        oculta[Diretorios] = true;
}

void Assistente::lerPastas()
{
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        // Group indexes start at 0 and keys at 1, so pastas[0] comes from DIR1, with DEFAULTDIR1
        // as its fallback.
        pastas[i] = chave(QStringLiteral("DIR") + n, chave(QStringLiteral("DEFAULTDIR") + n));
    }
    grupoVisivel[Cadastros] = presente(QStringLiteral("DIRTAG3"));
    grupoVisivel[Relatorios] = presente(QStringLiteral("DIRTAG4"));
}

// A login supplied at the start, RADIUS or the internet option each make the separate dial-up
// credentials unnecessary.
void Assistente::ocultarGrupoDialup()
{
    if (!m_inicio.rasLogin.isEmpty() || sim(QStringLiteral("RADIUS"), QStringLiteral("NAO")) || opcao == Internet)
        grupoDialupVisivel = false;
}

void Assistente::ocultarGrupoSorvane()
{
    if (presente(QStringLiteral("LOGIN")))
        grupoSorvaneVisivel = false;
    if (grupoSorvaneVisivel || grupoDialupVisivel)
        return;
    oculta[Usuarios] = true;   // never shown again
    if (pagina == Usuarios)
        irPara(Pabx);
}

// Only ticks the box, never clears it. Ticking goes through marcarPabx, so the outside-line digit
// returns to 0.
void Assistente::marcarPabxDoArquivo()
{
    if (sim(QStringLiteral("PABX"), QStringLiteral("NAO")))
        marcarPabx(true);
}

// Gives -1 when no earlier page is visible; callers then stay where they are.
int Assistente::anteriorVisivel(int p) const
{
    for (int q = p - 1; q >= 0; --q) {
        if (!oculta[q])
            return q;
    }
    return -1;
}

int Assistente::proximaVisivel(int p) const
{
    for (int q = p + 1; q < NumPaginas; ++q) {
        if (!oculta[q])
            return q;
    }
    return -1;
}

// Page p is a request: with the internet option, Pabx becomes ConexaoAutomatica when automatic
// return is offered, otherwise the nearest visible page before it.
void Assistente::irPara(int p)
{
    pagina = p;
    // The internet option never shows the PABX page.
    if (opcao == Internet && pagina == Pabx) {
        if (retornoOferecido) {
            pagina = ConexaoAutomatica;
        } else {
            const int anterior = anteriorVisivel(Pabx);
            if (anterior >= 0)
                pagina = anterior;
            // Landing back on an earlier page means nothing is left to show, so the button becomes
            // Finalizar. Returning here keeps atualizarBotao from undoing that. With the user page
            // hidden, one press changes the button and the next one finishes.
            textoAvancar = Finalizar;
            voltarVisivel = pagina != primeiraPagina;
            return;
        }
    }
    atualizarBotao();
    voltarVisivel = pagina != primeiraPagina;
}

// The last page is Pabx for a telephone line. For internet it is ConexaoAutomatica, or Usuarios
// when automatic return is not offered.
void Assistente::atualizarBotao()
{
    const bool fim = opcao == LinhaTelefonica
        ? pagina == Pabx
        : (pagina == Usuarios && !retornoOferecido) || pagina == ConexaoAutomatica;
    textoAvancar = fim ? Finalizar : Avancar;
}

void Assistente::avancar()
{
    foco.clear();
    if (textoAvancar == Finalizar) {
        finalizar();
        return;
    }
    const int proxima = proximaVisivel(pagina);
    if (proxima >= 0)
        irPara(proxima);
}

void Assistente::voltar()
{
    foco.clear();
    if (!voltarVisivel)
        return;
    int alvo = anteriorVisivel(pagina);
    // Pabx is never shown with the internet option, so stepping back from this page passes over it
    // and prefers Usuarios, then DialUp.
    if (pagina == ConexaoAutomatica)
        alvo = !oculta[Usuarios] ? int(Usuarios) : !oculta[DialUp] ? int(DialUp) : anteriorVisivel(Pabx);
    if (alvo >= 0)
        irPara(alvo);
}

// Returns whether the window may close. After a successful finish nothing is undone; otherwise the
// user confirms, unless finalizar has switched the question off, and the INI changes are rolled
// back.
bool Assistente::fechar()
{
    if (m_concluido)
        return true;
    if (m_perguntar
        && !Utils::messageSink().askYesNo(QStringLiteral("Caso a instalação seja cancelada, o programa não será "
                                                         "instalado corretamente. Deseja cancelar?"), Titulo))
        return false;
    m_ini.desfazer();
    m_cancelado = true;
    return true;
}

// Each tick resets the outside-line digit to 0, replacing whatever was typed; clearing the box
// empties it.
void Assistente::marcarPabx(bool marcado)
{
    pabx = marcado;
    linhaExternaHabilitada = marcado;
    if (marcado) {
        linhaExterna = QStringLiteral("0");
        foco = QStringLiteral("linhaExterna");
    } else {
        linhaExterna.clear();
    }
}

void Assistente::marcarRetorno(bool marcado)
{
    retorno = marcado;
    intervaloHabilitado = marcado;
    if (marcado)
        foco = QStringLiteral("intervalo");
}

void Assistente::alterarPasta(Grupo grupo)
{
    // Must keep the order of Grupo, which indexes both this table and pastas.
    static const char *const titulos[] = {"Diretório de envio", "Diretório de recepção", "Diretório de cadastros",
                                          "Diretório de relatórios"};
    if (!m_escolhaPasta)
        return;
    const std::optional<QString> escolhida = m_escolhaPasta(QString::fromUtf8(titulos[grupo]), pastas[grupo]);
    // No value means the user cancelled, and the old folder stays. The choice is held in memory
    // until gravarPastas writes it.
    if (escolhida)
        pastas[grupo] = *escolhida;
}

// Returning false keeps the user in the confirmation box. The check applies only to the QUORVELDA
// edition while that box is shown.
bool Assistente::sairConfirmacao()
{
    if (!edicao("QUORVELDA") || !confirmacaoVisivel || confirmacao == senha)
        return true;
    Utils::ExibeMsg(Erro, QStringLiteral("Senha não foi confirmada, favor digitar novamente"),
                    QStringLiteral("Senha Incorreta"));
    foco = QStringLiteral("confirmacao");
    return false;
}

// Names the control that gets the focus next, skipping hidden boxes: from usuario to senha if it
// is visible, else to the advance button. An empty result means no move.
QString Assistente::focoAposEnter(const QString &caixa) const
{
    const QString avancar = QStringLiteral("avancar");
    if (caixa == QLatin1String("usuario"))
        return senhaSorvaneVisivel ? QStringLiteral("senha") : avancar;
    if (caixa == QLatin1String("senha"))
        return grupoDialupVisivel ? QStringLiteral("usuarioDialup") : avancar;
    if (caixa == QLatin1String("usuarioDialup"))
        return QStringLiteral("senhaDialup");
    if (caixa == QLatin1String("senhaDialup") || caixa == QLatin1String("linhaExterna"))
        return avancar;
    return {};
}

QString Assistente::focoTeclaMenos() const
{
    return pagina == Diretorios && mascaraVisivel ? QStringLiteral("mascara") : QString();
}

bool Assistente::aceitaTeclaIntervalo(QChar tecla) const
{
    return screens::SettingsPresenter::aceitaTecla(tecla, intervalo, 5);
}

// Returns true only after everything is written and the success message shown. A failed check
// returns to the page concerned; a failed write leaves m_concluido unset, so closing still rolls
// the INI back.
bool Assistente::finalizar()
{
    // The log-in checks look at the boxes that are shown.
    if (!oculta[Usuarios] && grupoSorvaneVisivel) {
        if (usuario.isEmpty() || (senhaSorvaneVisivel && senha.isEmpty())) {
            const bool semUsuario = usuario.isEmpty();
            irPara(Usuarios);
            foco = semUsuario ? QStringLiteral("usuario") : QStringLiteral("senha");
            if (semUsuario)
                Utils::ExibeMsg(Avis, QStringLiteral("O campo \"Usuário\" não foi preenchido. Favor preencher com o seu "
                                                     "usuário de conexão."), QStringLiteral("Usuário inválido"));
            else
                Utils::ExibeMsg(Avis, QStringLiteral("O campo \"Senha\" não foi preenchido. Favor preencher com o sua "
                                                     "senha de conexão."), QStringLiteral("Senha inválida"));
            return false;
        }
    }
    if (!modems.isEmpty() && modem.isEmpty() && opcao == LinhaTelefonica) {
        irPara(DialUp);
        Utils::ExibeMsg(Erro, QStringLiteral("Selecione um modem para a criação da rede dial-up"), Titulo);
        return false;
    }
    // The required fields are filled in, so from here on closing no longer asks for confirmation,
    // even if a later step fails.
    m_perguntar = false;

    try {
        // The interval is checked first, so a bad value stops the process before any folder is
        // created.
        if (!gravarRetorno() || !gravarPastas())
            return false;
    } catch (const ErroGravacao &) {
        irPara(Diretorios);
        Utils::ExibeMsg(Erro, QStringLiteral("Erro: criando subdiretórios\r\nSelecione novamente os subdiretórios"), Titulo);
        return false;
    }

    try {
        if (mascaraVisivel) {
            const QString m = semBrancos(mascara, QStringLiteral("Extensão dos arquivos de pedidos"));
            gravar(QStringLiteral("MASKPED"), m.isEmpty() ? QStringLiteral("*.*") : m);
        }
        const QString secao = m_inicio.secao();
        // Records that credentials came from the boxes. Testing usuarioEntrada for emptiness would
        // not do, because the user may leave the dial-up name blank.
        bool escreveuUsuario = false;
        QString usuarioEntrada;
        if (!oculta[Usuarios] && grupoSorvaneVisivel) {
            usuario = semBrancos(usuario, QStringLiteral("Login"));
            senha = semBrancos(senha, QStringLiteral("Senha"));
            const Criptografa cifra;
            // LOGIN carries the fixed prefix 138 before the enciphered text and PASSWORD does not,
            // so readers must treat the two differently.
            gravar(QStringLiteral("LOGIN"), QStringLiteral("138") + cifra.Cifrar(usuario, secao));
            gravar(QStringLiteral("PASSWORD"), cifra.Cifrar(senha, secao));
            if (sim(QStringLiteral("RADIUS"), QStringLiteral("NAO"))) {
                // The domain is added after LOGIN is written, so only the dial-up login has it:
                // "loja" with DOMAIN "@rede" gives RASLOGIN "loja@rede".
                usuario += chave(QStringLiteral("DOMAIN"));
                gravar(QStringLiteral("RASLOGIN"), usuario);
                gravar(QStringLiteral("RASPASSWORD"), senha);
                m_senhaEntrada = senha;
                usuarioEntrada = usuario;
                escreveuUsuario = true;
            }
        }
        // Does not overlap with the RADIUS case above, since ocultarGrupoDialup hides this group
        // when RADIUS is on.
        if (!oculta[Usuarios] && grupoDialupVisivel) {
            gravar(QStringLiteral("RASLOGIN"), usuarioDialup);
            gravar(QStringLiteral("RASPASSWORD"), senhaDialup);
            m_senhaEntrada = senhaDialup;
            usuarioEntrada = usuarioDialup;
            escreveuUsuario = true;
        }
        QString telefone = m_inicio.phone;
        if (pabx) {
            if (linhaExterna.isEmpty())
                linhaExterna = QStringLiteral("0");
            // Built from the number given at the start, not from PHONE in the file, so repeating
            // the step does not stack prefixes: "0" and "5550100" give "05550100".
            telefone = semBrancos(linhaExterna + m_inicio.phone, QStringLiteral("Número de Telefone"));
            gravar(QStringLiteral("PHONE"), telefone);
        }
        if (!modem.isEmpty()) {
            criarEntradaDialup(escreveuUsuario ? usuarioEntrada : m_inicio.rasLogin, telefone);
            gravarCredenciais();
        } else {
            gravar(QStringLiteral("ACCESSMODE"), QStringLiteral("4"));
            // Without a modem there is no entry to create, but dial-up credentials in the file
            // still have to be converted.
            if (presente(QStringLiteral("RASLOGIN")) || presente(QStringLiteral("RASPASSWORD")))
                gravarCredenciais();
        }
    } catch (const ErroGravacao &e) {
        Utils::ExibeMsg(Erro, erroGravacao(e), Titulo);
        return false;
    }
    Utils::ExibeMsg(Info, QStringLiteral("Instalação concluída com sucesso!"), Titulo);
    m_concluido = true;
    return true;
}

// False means the interval was refused and the user is already back on its page. When automatic
// return is not offered, the file is left as it is.
bool Assistente::gravarRetorno()
{
    if (!retornoOferecido)
        return true;
    if (!retorno) {
        gravar(QStringLiteral("RETORNOAUTOMATICO"), QStringLiteral("NAO"));
        return true;
    }
    bool numero = false;
    const int valor = intervalo.toInt(&numero);
    // Text that is not a number gets its own message; an empty box falls through to the limits
    // message below.
    if (!intervalo.isEmpty() && !numero) {
        irPara(ConexaoAutomatica);
        foco = QStringLiteral("intervalo");
        Utils::ExibeMsg(Erro, QStringLiteral("Digite um valor válido para a opção \"Intervalo de Conexões (minutos)\""),
                        TituloRetorno);
        return false;
    }
    // Both limits are allowed: with 15 and 120, "15" and "120" pass while "14" and "121" are
    // refused.
    if (intervalo.isEmpty() || valor < minimo || valor > maximo) {
        irPara(ConexaoAutomatica);
        foco = QStringLiteral("intervalo");
        Utils::ExibeMsg(Avis, QStringLiteral("Intervalo de conexões fora dos limites permitidos!\r\n\r\nInforme um valor "
                                             "entre %1 e %2 minutos.").arg(minimo).arg(maximo), TituloRetorno);
        return false;
    }
    gravar(QStringLiteral("INTERVALORETORNOAUTOMATICO"), intervalo);
    gravar(QStringLiteral("RETORNOAUTOMATICO"), QStringLiteral("SIM"));
    return true;
}

// Saves and creates the folders of visible groups only. A failure leaves as ErroGravacao, which
// sends the user back to the folders page.
bool Assistente::gravarPastas()
{
    for (int g = 0; g < 4; ++g) {
        if (!grupoVisivel[g])
            continue;
        gravar(QStringLiteral("DIR%1").arg(g + 1), pastas[g]);
        // The file keeps the path as chosen; the native form serves only for the disk checks.
        const QString nativa = pastas[g].isEmpty() ? QString() : platform::toNative(pastas[g]);
        // mkpath also creates missing parents. Its result is not used, because the check below
        // looks at the disk itself.
        if (!nativa.isEmpty() && !QFileInfo(nativa).isDir())
            QDir().mkpath(nativa);
        // Mode 1 passes over a folder that cannot be made.
        if (m_inicio.args.modo == Modo::Quillotra && (nativa.isEmpty() || !QFileInfo(nativa).isDir()))
            throw ErroGravacao("pasta não criada");
    }
    return true;
}

// Reads the plain values back from the file, so RASLOGIN and RASPASSWORD must be written before
// this call. They are blanked only after both enciphered copies are stored.
void Assistente::gravarCredenciais()
{
    // The communication client's form of the dial-up credentials.
    const QString secao = m_inicio.secao();
    const QString login = chave(QStringLiteral("RASLOGIN"));
    const QString senhaRas = chave(QStringLiteral("RASPASSWORD"));
    gravar(QStringLiteral("CRIPTRASLOGIN"), U_Cipher::EncryptText(login, secao));
    gravar(QStringLiteral("CRIPTRASPASSWORD"), U_Cipher::EncryptText(senhaRas, secao));
    gravar(QStringLiteral("RASLOGIN"), QString());
    gravar(QStringLiteral("RASPASSWORD"), QString());
}

// Problems are shown to the user here and not passed on to finalizar. The Win9x family takes a
// separate path, the only one that uses the log-on script.
void Assistente::criarEntradaDialup(const QString &usuarioEntrada, const QString &telefone)
{
    du::Backend &b = du::backend();
    const QString nome = m_inicio.dialupName;
    if (b.family() == du::WindowsFamily::Win9x) {
        const QString script = m_inicio.dialupScript.isEmpty() ? QString() : m_inicio.pastaCurta + m_inicio.dialupScript;
        du::Dialbook_SetEntry(nome, true, {}, telefone, modem, {}, {}, script, usuarioEntrada, m_senhaEntrada);
        return;
    }
    // The new entry is written over the old one, which stays until then.
    du::EntryProperties atual;
    // A name that can be read belongs to an existing entry and may be reused. One that is neither
    // readable nor free cannot be used.
    if (!b.readEntry(nome, atual) && !b.isEntryNameFree(nome)) {
        Utils::ExibeMsg(Erro, QStringLiteral("O nome do DialUp é inválido."), Titulo);
        return;
    }
    du::EntryProperties nova;
    nova.localPhoneNumber = telefone;
    nova.deviceName = modem;
    nova.deviceType = QStringLiteral("modem");
    nova.tcpIpOnly = true;
    nova.ppp = true;
    if (!b.createEntry(nome, nova)) {
        Utils::ExibeMsg(Erro, QStringLiteral("Falha na inclusão da DialUp!"), Titulo);
        return;
    }
    // The user name and password are set apart from the entry's properties, once the entry exists.
    b.setDialParams(nome, usuarioEntrada, m_senhaEntrada);
}

} // namespace clientsetup
