// Backup and restore of the database through the engine's services, the full
// load (the importer erases the database, the backup comes back on any
// failure), the reset by the schema updater, the two manual imports and the
// password of the day.
#include "app/principal/Principal.h"

#include "app/principal/VisaoPrincipal.h"
#include "core/ErrorText.h"
#include "core/IniFile.h"
#include "exchange/importexport/ImportarExportar.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Database.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/Processes.h"
#include "model/usuarios/Usuarios.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace app {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kRotinaBackup = QStringLiteral("Rotina de reindexação e coleta de lixo");
const QString kImportarBanco = QStringLiteral("Importar banco de dados");

// Connection data for the database services: the native path of the database file, the user and
// the password.
struct Credenciais
{
    QString banco, usuario, senha;
};

// Returns copies, so the settings reference ends with this call and is not held during the long
// backup or restore that follows.
Credenciais credenciais()
{
    Configuracao::Ref cfg;
    return {platform::toNative(cfg->DATABASE), cfg->DBANAME, cfg->DATABASEPASSWORD};
}

// Shows the wait cursor for the life of a scope, so that early returns and exceptions also switch
// it off. The destructor passes false without looking at what was set before, so an inner guard
// ends the wait of an outer one as far as this class is concerned.
class CursorEspera
{
public:
    explicit CursorEspera(VisaoPrincipal &visao) : m_visao(visao) { m_visao.cursorEspera(true); }
    ~CursorEspera() { m_visao.cursorEspera(false); }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;

private:
    VisaoPrincipal &m_visao;
};

} // namespace

// Reads the constant from the ini file and falls back to ConstanteSenhaPadrao when the file is
// absent, the text is not a number or the value is not four digits long.
int Principal::constanteSenhaDoDia()
{
    const QString arquivo = Utils::arquivoFerroloIni();
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return ConstanteSenhaPadrao;
    const QString texto =
        core::IniFile(arquivo).readString(QStringLiteral("QUILLOTRA"), QStringLiteral("CONSTANTESENHADIA")).trimmed();
    bool ok = false;
    const int k = texto.toInt(&ok);
    // Both tests count: "01000" converts to 1000 but has five characters, and "+123" has four
    // characters but converts to 123, so each gives the default.
    return ok && texto.size() == 4 && k >= 1000 && k <= 9999 ? k : ConstanteSenhaPadrao;
}

QString Principal::senhaDoDia() const
{
    return senhaDoDia(QDate::currentDate(), constanteSenhaDoDia());
}

// Calculates the password from a date and the constant, without touching any state, so the same
// inputs give the same text. For 15 March 2024 and k = 1000: 2024 * 15 = 30360, the remainder by
// 1000 is 360, and 360 * 3 gives "1080". The result is not padded, so its length varies.
QString Principal::senhaDoDia(const QDate &data, int k)
{
    // Zero would make the remainder below a division by zero; a negative constant is replaced as
    // well.
    if (k <= 0)
        k = ConstanteSenhaPadrao;
    const qint64 ano = data.year(), mes = data.month(), dia = data.day();
    return QString::number(((ano * dia) % k) * mes);
}

// Puts the backup beside the database, with the suffix replaced: "/dados/base.fdb" gives
// "/dados/base.GBK", and "/dados/base" without a suffix gives the same name. Backup, restore and
// the final removal all derive the name here, so they must be given the same database path to meet
// at the same file.
QString Principal::arquivoBackupBanco(const QString &banco)
{
    const QString extensao = QFileInfo(banco).suffix();
    if (extensao.isEmpty())
        return banco + QStringLiteral(".GBK");
    // suffix() leaves out the dot, so cutting its length keeps the dot in place and only the three
    // letters are added.
    return banco.left(banco.size() - extensao.size()) + QStringLiteral("GBK");
}

// Returns 0 when the backup was written and -1 when it failed. efetuarCargaCompleta() relies on
// this result to stop before the importer gets to erase anything.
int Principal::backupBanco()
{
    const Credenciais c = credenciais();
    const QString gbk = arquivoBackupBanco(c.banco);
    // An old backup that cannot be removed is reported, but the backup is still attempted, and
    // db::backup() then decides the outcome.
    if (QFileInfo::exists(gbk) && !QFile::remove(gbk))
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível remover o backup antigo do banco de dados antes de criar um "
                                       "novo!")
                            + kCRLF + QStringLiteral("Favor entrar em contado com o suporte técnico!"),
                        kRotinaBackup);
    CursorEspera espera(m_visao);
    try {
        db::backup(c.banco, gbk, c.usuario, c.senha);
        return 0;
    } catch (const std::exception &e) {
        // Drops whatever a failed backup left behind, since restaurarBanco() only checks that the
        // file exists and would take a partial one for usable.
        QFile::remove(gbk);
        Utils::gravarLog(QStringLiteral("[ERRO][BACKUP DO BANCO DE DADOS] ") + core::errorText(e));
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível fazer o backup do banco de dados!") + kCRLF
                            + QStringLiteral("Motivo: ") + core::errorText(e),
                        kRotinaBackup);
        return -1;
    }
}

// Rebuilds the database from the backup in a temporary file, attaches to it as a test and only
// then renames it over the live file. Any failure before the rename leaves the live file as it was
// and returns -1. The caller must have closed the shared connection, because the file under that
// path is replaced.
int Principal::restaurarBanco()
{
    const Credenciais c = credenciais();
    const QString gbk = arquivoBackupBanco(c.banco);
    if (!QFileInfo::exists(gbk)) {
        Utils::gravarLog(QStringLiteral("[ERRO][RESTAURAR BANCO DE DADOS] backup inexistente: ") + gbk);
        return -1;
    }
    // The live file is replaced only by a restored copy that attaches.
    const QString temporario = c.banco + QStringLiteral(".restaurando");
    CursorEspera espera(m_visao);
    try {
        // A leftover from an interrupted attempt would otherwise be in the way of the new restore.
        QFile::remove(temporario);
        db::restore(gbk, temporario, c.usuario, c.senha, true);
        // Attaching and detaching at once proves that the copy opens with the configured
        // credentials, and leaves no connection on the file before it is renamed.
        db::Database::attach(temporario, c.usuario, c.senha).detach();
        // std::rename replaces an existing target on POSIX systems, whereas QFile::rename refuses
        // one. The temporary name only adds a suffix to the database path, so both files lie in
        // the same folder and no copying between file systems is involved.
        if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(c.banco).constData()) != 0)
            throw std::runtime_error(QStringLiteral("%1: %2")
                                         .arg(c.banco, QString::fromLocal8Bit(std::strerror(errno)))
                                         .toStdString());
    } catch (const std::exception &e) {
        QFile::remove(temporario);
        // The backup stays for a later attempt.
        Utils::gravarLog(QStringLiteral("[ERRO][RESTAURAR BANCO DE DADOS] ") + core::errorText(e));
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível restaurar o backup do banco de dados!") + kCRLF
                            + QStringLiteral("Motivo: ") + core::errorText(e) + kCRLF + QStringLiteral("Backup: ")
                            + gbk,
                        kRotinaBackup);
        return -1;
    }
    // The database is already in place at this point, so a backup that cannot be removed is
    // reported but the result remains 0.
    if (!QFile::remove(gbk))
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível remover o backup do banco de dados após sua utilização!")
                            + kCRLF + QStringLiteral("Favor entrar em contado com o suporte técnico!"),
                        kRotinaBackup);
    return 0;
}

// Asks for the password of the day and then for a confirmation before running the full load.
// Nothing is closed or changed until both have passed.
void Principal::cargaCompleta()
{
    const std::optional<QString> senha =
        m_visao.pedirTexto(QStringLiteral("Autenticação"), QStringLiteral("Informe a senha do dia:"));
    if (!senha)
        return;
    // The comparison is exact: the typed text is not trimmed, so a blank before or after the
    // digits makes it wrong.
    if (*senha != senhaDoDia()) {
        Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Senha incorreta!"),
                        QStringLiteral("Configurações - Senha do dia"));
        return;
    }
    if (!Utils::messageSink().askYesNo(
            QStringLiteral("Toda as informações base de dados serão apagadas, inclusive os pedidos não enviados para "
                           "faturamento.")
                + kCRLF + QStringLiteral("Deseja realmente efetuar carga completa no ") + Titulo + u'?',
            QStringLiteral("Atenção")))
        return;
    // The shared connection must be closed first, because the importer erases the database in
    // another process and restaurarBanco() may replace its file.
    fecharBancoCompartilhado();
    try {
        efetuarCargaCompleta();
    } catch (const std::exception &e) {
        Utils::gravarLog(QStringLiteral("[ERRO][CARGA COMPLETA] ") + core::errorText(e));
        Utils::ExibeMsg(QStringLiteral("ERRO"), core::errorText(e), caption);
    }
    // Reached after success, after an early return inside efetuarCargaCompleta() and after an
    // exception, so the program does not continue on the connection closed above.
    abrirBancoCompartilhado();
}

// Runs backup, importer, default records, settings and removal of the backup, in that order. A
// nonzero importer code leads to the restore and ends the method, so the settings are touched only
// after the importer step has passed.
void Principal::efetuarCargaCompleta()
{
    if (backupBanco() != 0)
        return;
    const Credenciais c = credenciais();
    const QString programa = Utils::pegaPath();
    const QString importador = programa + QStringLiteral("Importador");
    int codigo = 0;
    if (QFileInfo(importador).isFile()) {
        // The importer reads the credentials from its environment when their
        // arguments are empty: never on the command line.
        platform::SpawnOptions opcoes;
        // The path ends in a separator, as the file name is appended to it directly; chopped(1)
        // turns "/opt/app/" into "/opt/app".
        opcoes.workingDir = programa.chopped(1);
        opcoes.env.insert(QStringLiteral("ISC_USER"), c.usuario);
        opcoes.env.insert(QStringLiteral("ISC_PASSWORD"), c.senha);
        // The arguments are read by position: the two empty strings hold the places of the
        // credentials, so removing them would shift the database path and the words after it.
        const platform::ProcessResult r = platform::runAndWait(
            importador,
            {QString(), QString(), c.banco, QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("APAGARBD")},
            opcoes);
        // A process that did not start has no exit code of its own; -1 stands for it, so that the
        // restore below also covers this case.
        codigo = r.started ? r.exitCode : -1;
        if (!r.started || r.crashed)
            Utils::gravarLog(QStringLiteral("[ERRO][CARGA COMPLETA][IMPORTADOR] ") + r.error);
    }
    if (codigo != 0) {
        Utils::gravarLog(QStringLiteral("[CARGA COMPLETA][IMPORTADOR][CODIGO] ") + QString::number(codigo)
                         + QStringLiteral(" [RESTAURANDO BACKUP]"));
        restaurarBanco();
        return;
    }
    // The default records are written through the shared connection, which cargaCompleta() had
    // closed for the importer.
    abrirBancoCompartilhado();
    if (!adicionarRegistrosDefault()) {
        Utils::gravarLog(QStringLiteral("[ERRO][CARGA COMPLETA][ADICIONAR REGISTROS DEFAULT]"));
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível adicionar os registros default necessários para o "
                                       "funcionando da base de dados!")
                            + kCRLF + kCRLF + QStringLiteral("Entre em contato com o responsável pelo suporte técnico!"),
                        caption);
    }
    {
        Configuracao::Ref cfg;
        cfg->DATAATUPEDIDO.clear();
        // conectar() compares this field with "0"; with any other value it skips its questions
        // about pending orders and connects straight away.
        cfg->APAGARDB = QStringLiteral("0");
        cfg->Gravar();
    }
    // The backup goes last, once the steps that could still send the code into restaurarBanco()
    // are behind. A failure to remove it is only logged, and the next backupBanco() tries again.
    const QString gbk = arquivoBackupBanco(c.banco);
    if (QFileInfo::exists(gbk) && !QFile::remove(gbk))
        Utils::gravarLog(QStringLiteral("[ERRO][CARGA COMPLETA] backup não removido: ") + gbk);
}

// Has the external updater rebuild the database and waits for it. Returns false when the program
// is absent, cannot be run or throws. It does not touch the shared connection: the callers in
// importarCargaComunicacaoTexto() close it before the call and open it again afterwards.
bool Principal::restaurarBancoAtualizador()
{
    const QString atualizador = Utils::pegaPath() + QStringLiteral("SchemaUpdater");
    if (!QFileInfo(atualizador).isFile()) {
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Não foi possível localizar o sistema de atualização do banco de dados em:")
                            + kCRLF + atualizador,
                        QStringLiteral("Atenção"));
        return false;
    }
    try {
        // Only this installation's updater, found by its full path: a match
        // by name would end the updaters of other installations.
        bool encerrou = false;
        // The call stands on the left of the || on purpose: with the operands swapped, the first
        // process ended would short-circuit the expression and the others would keep running.
        for (const platform::ProcessInfo &p : platform::findProcesses(atualizador))
            encerrou = platform::terminateProcess(p.pid) || encerrou;
        // The pause is needed only if a process was really ended. The test for a positive value
        // also keeps a negative setting from becoming a huge number in the unsigned cast.
        if (encerrou && esperaAtualizadorMs > 0)
            QThread::msleep(static_cast<unsigned long>(esperaAtualizadorMs));
        int codigo = 0;
        if (!Utils::ExecAndWait(atualizador, QStringList{QStringLiteral("RESTOREFDB")}, 1, codigo))
            return false;
        return true;
    } catch (const std::exception &e) {
        Utils::gravarLog(QStringLiteral("[ERRO][RESTAURAR BANCO ATUALIZADOR] ") + core::errorText(e));
        return false;
    }
}

// Tells whether the database has a user and shows or hides the import menu accordingly. A failed
// query counts as no user, so the import entry stays available when the database cannot be read,
// and the error is reported after the menu has been updated.
bool Principal::verificaUsuarioCadastrado()
{
    CursorEspera espera(m_visao);
    bool cadastrado = false;
    QString erro;
    try {
        Usuario usuario;
        const int n = usuario.exibirUsuario();
        if (n < 0)
            erro = QStringLiteral("exibirUsuario");
        // Only a positive count means a registered user; zero is a valid answer without one, and a
        // negative count has been noted as an error above.
        cadastrado = n > 0;
    } catch (const std::exception &e) {
        erro = core::errorText(e);
    }
    menuImportarVisivel = !cadastrado;
    // The item may not exist in the menu, so the pointer is tested; menuImportarVisivel holds the
    // state in either case.
    if (ItemMenu *item = itemMenu(QStringLiteral("mnuImportarCargaBanco")))
        item->visivel = menuImportarVisivel;
    m_visao.atualizar();
    if (!erro.isEmpty()) {
        Utils::gravarLog(QStringLiteral("[ERRO][VERIFICAR USUARIO CADASTRADO] ") + erro);
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível verificar a existência de usuário cadastrado no banco de "
                                       "dados!")
                            + kCRLF + QStringLiteral("Entre em contato com o responsável pelo suporte técnico!"),
                        caption);
    }
    return cadastrado;
}

// Imports a whole database file chosen by the user. A cancelled choice, a wrong suffix, an
// exception or a nonzero result all end the method before the version and maintenance steps, which
// are meant for an imported database.
void Principal::importarBancoDeDados()
{
    // The last folder is offered only while it still exists, since it may have been removed or
    // unmounted since the previous import.
    const QString inicial = !ultimaPastaImportacao.isEmpty() && QDir(ultimaPastaImportacao).exists()
                                ? ultimaPastaImportacao
                                : QString();
    const QString arquivo =
        m_visao.escolherArquivo(QStringLiteral("Banco de dados Firebird (*.fdb)|*.fdb"), inicial);
    if (arquivo.isEmpty())
        return;
    // The dialog's filter does not settle what comes back, so the suffix is checked again. Raising
    // it to upper case accepts "base.fdb" and "base.FDB" alike.
    if (QFileInfo(arquivo).suffix().toUpper() != u"FDB") {
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Arquivo selecionado não é um banco de dados Firebird válido!") + kCRLF + arquivo,
                        kImportarBanco);
        return;
    }
    int resultado = -1;
    try {
        Importar importar;
        resultado = importar.importarBancodeDados(ultimaPastaImportacao, arquivo, &DmQuillotra::instance(), caption);
    } catch (const std::exception &e) {
        Utils::ExibeMsg(QStringLiteral("ERRO"), core::errorText(e), kImportarBanco);
        return;
    }
    if (resultado != 0)
        return;
    gravarVersaoBanco();
    ManutBasededados();
    // The call also updates the import menu, which is why the message for a registered user says
    // that the option is being disabled.
    if (verificaUsuarioCadastrado())
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Banco de dados importado com sucesso!") + kCRLF
                            + QStringLiteral("Neste caso a opção no menu para esta importação e a importação dos "
                                             "arquivos de carga (*.atu) será desabilitada!")
                            + kCRLF
                            + QStringLiteral("Se necessário efetue uma nova conexão com o servidor de faturamento "
                                             "para baixar mais atualizações."),
                        kImportarBanco);
    else
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Banco de dados importado com sucesso, porém nenhum usuário foi encontrado no "
                                       "banco de dados ")
                            + kCRLF + QStringLiteral("Favor verificar a base de dados ou efetuar outra importação!"),
                        kImportarBanco);
}

// Imports a chosen zip of load files. Only result 0 goes on to importarCargaComunicacao(), the
// same step that follows a connection, and then to the maintenance.
void Principal::importarArquivosCargaZip()
{
    const QString arquivo = m_visao.escolherArquivo(QStringLiteral("Arquivos de carga (*.zip)|*.zip"), QString());
    if (arquivo.isEmpty())
        return;
    int resultado = -1;
    try {
        Importar importar;
        resultado = importar.importarArquivosCargaAtuZIP(arquivo, caption);
    } catch (const std::exception &e) {
        Utils::ExibeMsg(QStringLiteral("ERRO"), core::errorText(e), QStringLiteral("Importar carga (*.atu)"));
        return;
    }
    if (resultado == 0) {
        importarCargaComunicacao();
        ManutBasededados();
    }
    // Evaluated after the import steps, so that users which came with the load are already counted
    // when the menu is updated.
    if (verificaUsuarioCadastrado())
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Os aquivos de carga já foram importados para o banco de dados, neste caso a "
                                       "opção no menu para esta importação de carga ")
                            + kCRLF + QStringLiteral("e a do banco de dados foi desabilitada!") + kCRLF
                            + QStringLiteral("Se necessário, efetue uma nova conexão com o servidor de faturamento "
                                             "para baixar mais atualizações."),
                        QStringLiteral("Importar carga (*.atu)"));
}

} // namespace app
