/*
 * Takes the main window from creation to destruction and prepares the program around it.
 * FormCreate swaps the user's regional formats for fixed ones, opens the database and loads the
 * configuration; FormActivate then runs inicializarSistema, which brings folders, version, load
 * status and timers up to date before enabling the actions. FormClose undoes this by restoring the
 * formats, saving and disconnecting, and FormDestroy releases the configuration. The methods share
 * configuracao, which stays null until the database has opened, and encerrarProcesso, which a
 * failed opening sets so that activation does nothing.
 */
#include "app/principal/Principal.h"
#include "foundation/db/Database.h"

#include "app/principal/VisaoPrincipal.h"
#include "cipher/Criptografa.h"
#include "core/ErrorText.h"
#include "core/IniFile.h"
#include "core/RegionalFormat.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/entity/EntidadeGenerica.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/Regional.h"
#include "foundation/utils/System.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace app {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A null character becomes an empty string, not a one-character string holding U+0000; caractere
// below turns it back into a null character.
QString texto(QChar c)
{
    return c.isNull() ? QString() : QString(c);
}

// Keeps only the first character and tests for empty first, since at(0) must not be called on an
// empty string.
QChar caractere(const QString &s)
{
    return s.isEmpty() ? QChar() : s.at(0);
}

// A folder below the program folder: an existing one found without regard
// to case ("BACKUP" and "Backup" are one folder), else created as named.
// False when it neither exists nor could be created.
bool garantirPasta(const QString &pastaPrograma, const QString &nome, QString *caminho = nullptr)
{
    const QString existente = platform::findFileCaseInsensitive(pastaPrograma, nome);
    if (!existente.isEmpty()) {
        if (caminho)
            *caminho = existente;
        // A plain file with this name counts as a failure: no folder can be made over it, so
        // mkpath is not tried.
        return QFileInfo(existente).isDir();
    }
    const QString nova = pastaPrograma + nome;
    // Filled in before the creation is tried, so the caller can name the folder even when mkpath
    // fails.
    if (caminho)
        *caminho = nova;
    return QDir().mkpath(nova);
}

} // namespace

const QString Principal::VersaoMarcador = QStringLiteral("z8VERSAO=5.04.03.00");
const QString Principal::Titulo = QStringLiteral("Zentaro VANTORIMEXA");

Principal::Principal(VisaoPrincipal &visao, QStringList args)
    : argumentos(std::move(args)), caption(Titulo), m_visao(visao)
{
}

Principal::~Principal()
{
    FormDestroy();
}

QString Principal::versaoPrograma()
{
    return VersaoMarcador.toUpper().remove(QStringLiteral("Z8VERSAO="));
}

QString Principal::versaoExibida()
{
    return Utils::acertaVersao(versaoPrograma());
}

QString Principal::tituloCompleto()
{
    // Built from the constant Titulo and not from caption, to which inicializarSistema appends the
    // version as well.
    return Titulo + QStringLiteral(" - Versão ") + versaoExibida();
}

void Principal::FormCreate()
{
    // A second run would save the program's own formats as if they were the user's, and the
    // originals would be lost.
    if (m_criado)
        return;
    // Set before the work starts, so that FormClose restores the formats even when the database
    // cannot be opened.
    m_criado = true;

    rotuloHora = QStringLiteral("Hoje: ") + core::RegionalFormat::current().formatDateTime(QDateTime::currentDateTime());
    acoesHabilitadas = false;
    Utils::pFormPrincipalCaption = caption + QStringLiteral(" - Versão ") + versaoExibida();

    // The user's formats are the process's own: the machine's locale is
    // never changed, so only this process's formatter is set and given back.
    const core::RegionalFormat &rf = core::RegionalFormat::current();
    // Must come before SetConfiguracoesRegionais: after that call the current formatter no longer
    // holds the user's values.
    Utils::GravaConfiguracoesRegionaisVar(texto(rf.decimalSeparator), texto(rf.thousandsSeparator),
                                          texto(rf.dateSeparator), rf.shortDateFormat);
    Utils::SetConfiguracoesRegionais(true, QStringLiteral(","), QStringLiteral("."), QStringLiteral("/"),
                                     QStringLiteral("dd/MM/yyyy"));
    atualizarDataCarga = true;

    m_visao.cursorEspera(true);
    modoConexao.clear();
    ultimaPastaImportacao.clear();
    perguntarPedidosAoConectar = true;
    conectarAoIniciar = false;
    Utils::stlObj.clear();

    // AbrirBanco has already shown the reason and set encerrarProcesso; configuracao stays null
    // and FormActivate will return at once.
    if (AbrirBanco() != 0) {
        m_visao.cursorEspera(false);
        return;
    }

    configuracao = Configuracao::Create();
    gravarConfiguracoesRegionais();
    Utils::diretorioBpl = configuracao->DIRETORIOBPL;
    tipoPrograma = configuracao->TIPOPROGRAMA;
    configuracao->DESCONTOPRAZOUNICO = 0;
    configuracao->Gravar();

    EntidadeGenerica entidade;
    QString versao;
    entidade.retornaVersaoInternaDB(versao);
    // Text that is not a whole number gives 0: " 42 " becomes 42, but "4.2" or an empty answer
    // becomes 0.
    versaoInternaDB = versao.trimmed().toInt();

    // Needs tipoPrograma, read from the configuration above, because each menu item is looked up
    // with it.
    aplicarFuncionalidades();
    verificaInstalacao();
    m_visao.cursorEspera(false);
    m_visao.atualizar();
}

void Principal::FormActivate()
{
    // A close (the window or a signal) may come before the queued start-up.
    if (ativado || encerrarProcesso || m_fechado)
        return;
    // Set before the call, because inicializarSistema processes events and an activation delivered
    // there must not start it a second time.
    ativado = true;
    try {
        inicializarSistema();
    } catch (const std::exception &e) {
        // What the start-up raises (the versions file) ends the sequence.
        m_visao.cursorEspera(false);
        Utils::ExibeMsg(QStringLiteral("ERRO"), core::errorText(e), Titulo);
    }
}

void Principal::FormClose()
{
    // Runs once, and only after FormCreate; without it there would be no saved formats to give
    // back.
    if (m_fechado || !m_criado)
        return;
    m_fechado = true;
    restaurarConfiguracoesRegionais();
    if (configuracao)
        configuracao->Gravar();
    FecharBanco();
}

void Principal::FormDestroy()
{
    if (configuracao) {
        configuracao->Free();
        configuracao = nullptr;
    }
}

// Returns 0 with the connection open, or -1 after showing the reason. Every failure inside the try
// is thrown, so one catch collects the reason and one message reports it.
int Principal::AbrirBanco()
{
    QString motivo;
    try {
        // Must run before CompanyStr is read. That string then serves both as the INI section and
        // as the second argument of Decifrar.
        Utils::prepareCompanyStr();
        const QString secao = Utils::CompanyStr;
        const QString ini = Utils::arquivoFerroloIni();
        QString banco, usuario, senha;
        if (QFileInfo(ini).isFile()) {
            const core::IniFile arquivo(ini);
            const Criptografa cifra;
            const auto decifrado = [&](const char *chave) {
                const QString valor = arquivo.readString(secao, QString::fromLatin1(chave));
                return valor.isEmpty() ? QString() : cifra.Decifrar(valor, secao);
            };
            banco = decifrado("DATABASE");
            usuario = decifrado("DBANAME");
            senha = decifrado("DATABASEPASSWORD");
        }
        // A server path ("host:/path", "host/port:/path") is attached as it is.
        const QString caminho = banco.isEmpty() ? QString() : DmQuillotra::caminhoBanco(banco);
        // Only a local path can be checked on disk; for a remote one, a wrong path shows up when
        // connect fails.
        if (!db::isRemotePath(caminho) && (caminho.isEmpty() || !QFileInfo(caminho).isFile()))
            throw Utils::Erro(QStringLiteral("Banco de dados não encontrado em: ") + banco);
        DmQuillotra &dm = DmQuillotra::instance();
        dm.configure(caminho, usuario, senha);
        if (!dm.connect())
            throw Utils::Erro(dm.errorText());
        // The connection is closed and opened again, so 0 means that two connects succeeded and
        // the second is the one left open.
        dm.disconnect();
        if (!dm.connect())
            throw Utils::Erro(dm.errorText());
        return 0;
    } catch (const std::exception &e) {
        motivo = core::errorText(e);
    }
    Utils::ExibeMsg(QStringLiteral("ERRO"),
                    QStringLiteral("Não foi possível acessar a base de dados do programa!") + CRLF + CRLF
                        + QStringLiteral("Verifique está sendo feita a atualização da base de dados, se estiver aguarde o "
                                         "término do processo, pois ")
                        + CRLF + QStringLiteral("este programa será aberto automaticamente!") + CRLF + CRLF
                        + QStringLiteral("O Quillotra será fechado agora, se tiver dúvidas, entre em contato com o "
                                         "responsável pelo suporte técnico!")
                        + CRLF + CRLF + QStringLiteral("Motivo: ") + motivo,
                    QStringLiteral("Conexão com banco de dados"));
    // Only this process ends (the program block leaves): other processes of
    // the same name are left alone.
    encerrarProcesso = true;
    codigoSaida = 1;
    return -1;
}

void Principal::FecharBanco()
{
    // An error while disconnecting is dropped, so that it cannot stop the window from closing.
    try {
        DmQuillotra::instance().closeAllDataSets();
        DmQuillotra::instance().disconnect();
    } catch (...) {
    }
}

void Principal::verificaInstalacao()
{
    // The exchange folders the communication client and the imports use.
    if (!configuracao)
        return;
    for (const QString *pasta : {&configuracao->DIR1, &configuracao->DIR2, &configuracao->DIR3, &configuracao->DIR4}) {
        // A blank entry means that no folder is configured, and is skipped. A folder that cannot
        // be created only causes a warning, and the loop goes on to the next.
        if (pasta->trimmed().isEmpty())
            continue;
        const QString caminho = platform::toNative(pasta->trimmed());
        if (!QFileInfo(caminho).isDir() && !QDir().mkpath(caminho))
            Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Não foi possível criar o diretório:") + CRLF + caminho,
                            QStringLiteral("Verificando estruturas de diretório"));
    }
}

void Principal::inicializarSistema()
{
    m_visao.processarEventos();
    // A tag of 1 marks the window as hidden or replaced by another screen, which the events just
    // processed may have brought about.
    if (tag == 1)
        return;

    m_visao.cursorEspera(true);
    m_visao.mostrar(true);
    // Appends to the member itself, so a second run would show the version twice; ativado in
    // FormActivate prevents that.
    caption = caption + QStringLiteral(" - Versão ") + versaoExibida();
    Utils::flagGravaLogQuillotra = 1;
    m_visao.atualizar();

    m_visao.repintar();
    criarDiretorios();
    verificaVersaoWindows();
    m_visao.cursorEspera(false);
    m_visao.processarEventos();
    m_visao.trazerParaFrente();

    Utils::pFormPrincipalCaption = caption;
    Utils::pFormPrincipalTaskButtonOFF = 0;

    // Must precede gravarVersaoBanco: it compares the stored VERSAO with the running one, and
    // gravarVersaoBanco overwrites the stored value.
    verificaAtualizacaoPrograma();
    gravarVersaoBanco();
    statusCarga();
    m_visao.processarEventos();

    // Has its own guard so that a page that cannot be shown is reported without ending the
    // start-up.
    try {
        exibirComunicado();
        exibirRetornosRecebidos();
    } catch (const std::exception &e) {
        Utils::ExibeMsg(QStringLiteral("ERRO"), core::errorText(e), caption);
    }

    configurarTimerRetorno();
    if (configuracao) {
        // The result is not used here, unlike in verificaCargaExpirada, so the start-up goes on
        // whatever it is.
        configuracao->cargaExpirada();
        rotuloUsuario = QStringLiteral("Usuário: ") + configuracao->LOGIN;
    }

    m_visao.repintar();
    if (configuracao)
        configuracao->Gravar();
    ManutBasededados();

    relogioAtivo = true;
    m_visao.atualizar();
    m_visao.cursorEspera(false);
    statusCarga();

    // Without a requested connection, the first two gates run just for the questions they ask;
    // their results are ignored because no action is waiting.
    if (conectarAoIniciar) {
        conectar();
    } else {
        verificaErroConexaoPedido();
        verificaApagarBanco();
    }
    perguntarPedidosAoConectar = true;
    conectarAoIniciar = false;

    // Comes last: until here clicarRotulo ignores clicks, so no label action can run in a
    // half-prepared window.
    acoesHabilitadas = true;
    m_visao.atualizar();
}

void Principal::criarDiretorios()
{
    const QString pasta = platform::programFolder();
    for (const char *nome : {"NOVOS", "BACKUP"}) {
        if (!garantirPasta(pasta, QString::fromLatin1(nome)))
            Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Não foi possível criar o diretório:") + CRLF + pasta,
                            QStringLiteral("Atenção"));
    }
    // "Backup" is the "BACKUP" above when that one exists in any case.
    QString backup;
    if (!garantirPasta(pasta, QStringLiteral("Backup"), &backup))
        Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Não foi possível criar o diretório:") + CRLF + backup,
                        QStringLiteral("Verificando estruturas de diretório"));
}

void Principal::verificaVersaoWindows()
{
    try {
        // ocultarFormPrincipal depends on this value. If the call throws, the member keeps what it
        // held and the start-up goes on.
        versaoWindows = Utils::GetWinVersion();
    } catch (const std::exception &e) {
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Erro ao recuperar a versão do Windows, motivo:") + core::errorText(e), caption);
    }
}

// Despite the name, true shows the window and false hides it. On any version code other than
// wvWinVista it does nothing, so callers can use it unconditionally in pairs.
void Principal::ocultarFormPrincipal(bool mostrar)
{
    if (versaoWindows != Utils::wvWinVista)
        return;
    m_visao.mostrar(mostrar);
    tag = mostrar ? 0 : 1;
}

void Principal::verificaAtualizacaoPrograma()
{
    // Acts only when an automatic update was flagged and the stored version differs from the
    // running one.
    if (!configuracao || configuracao->ATUALIZACAOAUTOMATICA != 1 || configuracao->VERSAO == versaoPrograma())
        return;
    // Prepares a full load: APAGARDB "1" makes verificaApagarBanco ask for a connection, and the
    // cleared DATAATUCARGA makes statusCarga report an empty database. Resetting
    // ATUALIZACAOAUTOMATICA keeps this from repeating at the next start.
    configuracao->SALVARPEDIDOEDICAO = 1;
    configuracao->APAGARDB = QStringLiteral("1");
    configuracao->DATAATUCARGA.clear();
    configuracao->DATAATUPEDIDO.clear();
    configuracao->ERROCONEXAOPEDIDO = 0;
    configuracao->ATUALIZACAOAUTOMATICA = 0;
    configuracao->Gravar();
}

void Principal::gravarVersaoBanco()
{
    if (!configuracao)
        return;
    EntidadeGenerica entidade;
    QString banco;
    entidade.retornaVersaoDB(banco);
    configuracao->VERSAO = versaoPrograma();
    configuracao->BRANCH = QStringLiteral("default");
    configuracao->BANCO = banco;
    configuracao->Gravar();
}

void Principal::gravarVersaoPrograma()
{
    if (!configuracao)
        return;
    configuracao->VERSAO = versaoPrograma();
    configuracao->Gravar();
}

void Principal::exibirComunicado()
{
    const QString pagina = platform::findFileCaseInsensitive(platform::programFolder(), QStringLiteral("html/index.htm"));
    if (pagina.isEmpty() || !QFileInfo(pagina).isFile())
        return;
    paginaComunicado = pagina;
    abas[0].visivel = true;
    // Rises on every display, even when the tab was already visible.
    ++abas[0].carregamentos;
    abaSelecionada = 0;
    m_visao.atualizar();
}

void Principal::gravarConfiguracoesRegionais()
{
    if (!configuracao)
        return;
    configuracao->gravaConfiguracoesRegionaisCliente(
        caractere(Utils::DECIMALSEPARATORCLIENTEVar), caractere(Utils::THOUSANDERSEPARATORCLIENTEVar),
        caractere(Utils::DATESEPARATORCLIENTEVar), Utils::SHORTDATEFORMATCLIENTEVar,
        Utils::ARMAZENARCONFIGURACAOREGIONALvar);
}

void Principal::restaurarConfiguracoesRegionais()
{
    // With a configuration, the restoring is left to it. Without one, as after a failed opening of
    // the database, the saved formats are set here, and only if ARMAZENARCONFIGURACAOREGIONALvar
    // is 0.
    if (configuracao) {
        configuracao->voltaConfiguracoesRegionaisCliente();
    } else if (Utils::ARMAZENARCONFIGURACAOREGIONALvar == 0) {
        Utils::SetConfiguracoesRegionais(true, Utils::DECIMALSEPARATORCLIENTEVar, Utils::THOUSANDERSEPARATORCLIENTEVar,
                                         Utils::DATESEPARATORCLIENTEVar, Utils::SHORTDATEFORMATCLIENTEVar);
    }
}

} // namespace app
