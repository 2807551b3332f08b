// The hand-over of a received load to the importer and the restart after it.
#include "exchange/importexport/ImportarExportar.h"

#include "core/ErrorText.h"
#include "core/IniFile.h"
#include "core/RegionalFormat.h"
#include "exchange/resultcodes/USorvaneErr.h"
#include "foundation/files/TArquivo.h"
#include "foundation/config/Configuracao.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Statement.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageLoader.h"
#include "model/pedidos/Pedidos.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kTag = QStringLiteral("[IMPORTAR CARGA COMUNICACAO]");
const QString kRetorno = QStringLiteral("[IMPORTAR CARGA COMUNICACAO][RETORNO MODULO DE IMPORTACAO DE CARGA]");
const QString kTituloCarga = QStringLiteral("Importar carga Comunicação");
const QString kSuporte = QStringLiteral("Dúvidas, entrar em contato com o responsável pelo suporte técnico!");
const QString kIdentificacao = QStringLiteral(
    "1 [IDENTIFICAÇÃO AUTOMÁTICA DE ERRO NA ATUALIZAÇÃO DA BASE DE DADOS, DEVIDO A TRAVAMENTO/PROBLEMAS NO "
    "COMPUTADOR E/OU ATUALIZADOR DA BASE DE DADOS]");
const QString kEmUso = QStringLiteral("Verifique se este ele está sendo usado por outro programa!");

// Holds what `setPrograma` supplied. The static lives inside the function, so it is built on first
// use; while it is empty, the helpers below fall back to the Qt application.
std::optional<Importar::Programa> &programaDefinido()
{
    static std::optional<Importar::Programa> p;
    return p;
}

QStringList argumentosPrograma()
{
    if (programaDefinido())
        return programaDefinido()->argumentos;
    // The program path is dropped, so index 0 is the first real argument. A list given through
    // `setPrograma` must follow the same convention, because `retorno_ModuloImportacao` reads both
    // alike.
    return QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
}

// Qt's `quit` only asks the event loop to end, so control comes back here and the callers still
// run to their own returns.
void encerrarPrograma()
{
    if (programaDefinido() && programaDefinido()->encerrar)
        programaDefinido()->encerrar();
    else if (QCoreApplication::instance())
        QCoreApplication::quit();
}

bool codigoSucesso(int c) { return c == 0 || c == 1 || c == 4 || c == 6 || c == 12 || c == 16; }

// Consulted only when the load is not handed over. Code 1 is in both lists, so it is shown only
// when no load files were found; code 0 without files, or a code such as 2, ends silently.
bool codigoExibido(int c)
{
    return c == 1 || c == 5 || c == 9 || c == 13 || c == 17 || (c >= 20 && c <= 24) || (c >= 30 && c <= 49);
}

// A folder of the settings as a native path ending in '/'.
QString pasta(const QString &configurada)
{
    QString p = platform::toNative(configurada);
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

QString bancoDe(const Configuracao &cfg) { return platform::toNative(cfg.DATABASE); }

QString arquivoRetorno(const Configuracao &cfg)
{
    QString nome = cfg.ERRORFILENAME;
    // All white space goes, also inside the name. A setting of blanks therefore gives an empty
    // result, which `apagarArquivoRetorno` takes as nothing to delete.
    nome.removeIf([](QChar c) { return c.isSpace(); });
    return nome.isEmpty() ? QString() : platform::toNative(nome);
}

// Deletes the communication client's return-code file; a failure is shown
// and the caller goes on.
void apagarArquivoRetorno(const Configuracao &cfg, bool registrar)
{
    const QString arquivo = arquivoRetorno(cfg);
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo) || QFile::remove(arquivo))
        return;
    const QString texto = QStringLiteral("Não foi possível remover o arquivo: ") + kCRLF + arquivo;
    Utils::ExibeMsg(QStringLiteral("ERRO"), texto, QStringLiteral("Importar carga comunicação"));
    if (registrar)
        Utils::gravarLog(QStringLiteral("[ERRO][IMPORTAR CARGA COMUNICACAO][REMOVER ERRORFILENAME] ") + texto);
}

// Reads `errno` at the moment of the call, so it must follow the failing system call before
// anything else can overwrite it.
QString textoErrno() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Puts a copy of `origem` at `destino` (mode 0600): written to a temporary
// file beside it, flushed to disk, then renamed over it, so `destino` is
// always either the old file or the whole copy. The reason of a failure, or
// empty.
QString substituir(const QString &origem, const QString &destino)
{
    const QString temporario = destino + QStringLiteral(".tmp");
    // A leftover of an interrupted copy is removed first, so the new file does not inherit its
    // permissions.
    QFile::remove(temporario);
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly))
        return origem + QStringLiteral(": ") + entrada.errorString();
    QFile saida(temporario);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return temporario + QStringLiteral(": ") + saida.errorString();
    // Access is narrowed before the first byte is written, so the data is at no time readable
    // under wider default permissions.
    saida.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString erro;
    QByteArray bloco;
    // Copies in blocks of up to 1 MiB, so a large database never has to fit in memory. A file of
    // 2.5 MiB takes three reads with data and a fourth, empty one that ends the loop.
    while (erro.isEmpty() && !(bloco = entrada.read(1 << 20)).isEmpty())
        if (saida.write(bloco) != bloco.size())
            erro = temporario + QStringLiteral(": ") + saida.errorString();
    // An empty block means either end of file or a read error; without this test a truncated copy
    // would pass as complete.
    if (erro.isEmpty() && entrada.error() != QFileDevice::NoError)
        erro = origem + QStringLiteral(": ") + entrada.errorString();
    // `flush` empties Qt's buffer into the system and `fsync` forces it to disk. Both must precede
    // the rename, or a power cut could leave the final name on incomplete data.
    if (erro.isEmpty() && (!saida.flush() || ::fsync(saida.handle()) != 0))
        erro = temporario + QStringLiteral(": ") + textoErrno();
    saida.close();
    if (erro.isEmpty() && std::rename(QFile::encodeName(temporario).constData(),
                                      QFile::encodeName(destino).constData()) != 0)
        erro = destino + QStringLiteral(": ") + textoErrno();
    if (!erro.isEmpty()) {
        // Up to here only the temporary file was touched, so removing it undoes everything and
        // `destino` keeps its old contents.
        QFile::remove(temporario);
        return erro;
    }
    // Syncing the folder makes the rename itself durable. A failure is ignored, because the new
    // file is already in place.
    const int d = ::open(QFile::encodeName(QFileInfo(destino).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return {};
}

// Needed before the database file is copied or replaced. Open data sets are closed before the
// connection they depend on.
void fecharBanco()
{
    DmQuillotra::instance().closeAllDataSets();
    DmQuillotra::instance().disconnect();
}

// The pending flag lives in FERROLO.INI: written alone, it leaves the
// database closed.
void marcarPendente(Configuracao &cfg, int valor)
{
    // The value in memory changes before the write, so after the exception the object already
    // holds the new flag although the file may not.
    cfg.ERROIMPORTANDOCARGABINARIO = valor;
    if (!core::IniFile(cfg.arquivoIni())
             .writeString(cfg.secaoEdicao(), QStringLiteral("ERROIMPORTANDOCARGABINARIO"), QString::number(valor)))
        throw Utils::Erro(QStringLiteral("Não foi possível gravar o arquivo %1").arg(cfg.arquivoIni()));
}

// Deletes the backup once the database in place attaches; false when the
// backup is still there.
bool apagarBackup(const QString &backup)
{
    // No backup counts as success, so callers can use this without checking first.
    if (!QFileInfo::exists(backup))
        return true;
    // The backup may be the last usable copy, so it goes only after the database in place has
    // proved that it can be opened. The connection is left open.
    if (!DmQuillotra::instance().connect()) {
        Utils::gravarLog(kRetorno + QStringLiteral("[BANCO DE DADOS NAO ABRIU][BACKUP MANTIDO] ")
                         + DmQuillotra::instance().errorText());
        return false;
    }
    return QFile::remove(backup);
}

void removerBackupAposRetorno(const QString &backup)
{
    // False covers both a database that did not open and a file that could not be deleted. The
    // user sees one message for both; the extra log line of `apagarBackup` tells them apart.
    if (apagarBackup(backup))
        return;
    Utils::ExibeMsg(QStringLiteral("ERRO"),
                    QStringLiteral("Não foi possível remover o backup do banco de dados após importação!") + kCRLF
                        + kEmUso + kCRLF + QStringLiteral("Arquivo: ") + backup,
                    QStringLiteral("Remover arquivo de backup"));
    Utils::gravarLog(QStringLiteral("[ERRO][IMPORTAR CARGA COMUNICACAO][RETORNO MODULO DE IPORTACAO DE CARGA]"
                                    "[ERRO APAGANDO BACKUP][ARQUIVO BACKUP] ")
                     + backup);
}

// Puts the backup in place of the database; the reason of a failure, or empty.
QString colocarBackup(const QString &banco, const QString &backup)
{
    if (!QFileInfo(backup).isFile())
        return QStringLiteral("Não foi possível localizar o arquivo de banco de dados após importação da carga!") + kCRLF
               + QStringLiteral("Verifique se estes arquivos existem:") + kCRLF + banco + kCRLF + backup;
    // The backup is copied, not moved, so it survives a successful restore until the caller has
    // had the database tested and deletes it.
    const QString erro = substituir(backup, banco);
    if (!erro.isEmpty())
        return QStringLiteral("Não foi possível voltar o arquivo de backup do banco de dados!") + kCRLF + kEmUso
               + kCRLF + erro;
    return {};
}

// Restores the backup and gives the failure message the user sees;
// `restaurado` tells whether the backup is now in place.
Utils::Erro restaurarBackup(const Configuracao &cfg, const QString &codigo, const QString &identificacao,
                            bool &restaurado)
{
    // The database is replaced as a file, so it must be closed first; it is opened again below
    // even when the restore failed.
    fecharBanco();
    Utils::gravarLog(kRetorno + QStringLiteral("[RESTAURANDO ARQUIVO DE BACKUP]"));
    const QString erro = colocarBackup(bancoDe(cfg), Importar::arquivoBackupDB(cfg));
    restaurado = erro.isEmpty();
    Utils::gravarLog(QStringLiteral("[ERRO]") + kRetorno + QStringLiteral("[CÓDIGO DE ERRO] ") + codigo + identificacao
                     + QStringLiteral(" \"") + erro + u'"');
    DmQuillotra::instance().connect();
    // The error is returned rather than thrown, so the caller can settle the pending flag and the
    // backup before raising it.
    return Utils::Erro(QStringLiteral("Não foi possível importar a atualização da carga após a comunicação com o "
                                     "servidor,")
                      + kCRLF + QStringLiteral("favor efetuar uma nova conexão!") + kCRLF
                      + QStringLiteral("Código de erro: ") + codigo + identificacao + kCRLF + kCRLF
                      + (erro.isEmpty() ? QString() : QStringLiteral("Erro:") + erro + kCRLF + kCRLF) + kSuporte);
}

// The load files of the load folder for the settings' load kind.
QStringList arquivosCarga(const Configuracao &cfg)
{
    // Kind 0 looks for "*.atu". Kind 1 looks for "*.TBL" when a load date is set and APAGARDB is
    // not "1", otherwise for "*.FDB". Another kind leaves the mask empty and gives an empty list,
    // which stops the hand-over.
    QString mascara;
    if (cfg.tipoCarga == 0)
        mascara = QStringLiteral("*.atu");
    else if (cfg.tipoCarga == 1)
        mascara = !cfg.DATAATUCARGA.isEmpty() && cfg.APAGARDB != u"1" ? QStringLiteral("*.TBL")
                                                                        : QStringLiteral("*.FDB");
    QStringList arquivos;
    if (!mascara.isEmpty())
        Utils::ListaArquivosDiretorio(cfg.DIR2, arquivos, mascara);
    return arquivos;
}

bool produtosChegaram(const Configuracao &cfg)
{
    const QString arquivo = platform::findFileCaseInsensitive(pasta(cfg.DIR2), QStringLiteral("TMP_PRODUTO.TBL"));
    // The name is matched without regard to case, and an empty file counts as no products.
    return !arquivo.isEmpty() && Utils::TamanhoArquivo(arquivo) >= 1;
}

} // namespace

void Importar::setPrograma(Programa programa)
{
    // Only a program with an `encerrar` function is kept. Arguments without one are discarded and
    // the Qt application is used again.
    if (programa.encerrar)
        programaDefinido() = std::move(programa);
    else
        programaDefinido().reset();
}

QString Importar::arquivoBackupDB(const Configuracao &configuracao)
{
    // The path depends on the settings alone, so the process started after the import finds the
    // backup again without being told. The name is fixed: each new backup replaces the one before.
    return QFileInfo(bancoDe(configuracao)).absolutePath() + QStringLiteral("/IMP_QUILLOTRA.BKP");
}

// Takes the communication's exit code, looks for load files, prepares the settings for a full or
// partial load and hands over to the importer. The result gains one when `copiaRetornos` returns 1
// and one more once the hand-over has been tried, whatever it returned, so it lies between 0 and
// 2.
int Importar::call_importar_carga()
{
    int resultado = 0;
    {
        // The block ends the life of `pedido` before the database is closed further down. A
        // negative count is stored as zero.
        Pedido pedido;
        const int quantidade = pedido.recuperaPedidosStatus(0, -1);
        pedido.readSysParams();
        pedido.QUANTIDADEPEDIDOS = std::max(quantidade, 0);
        pedido.writeSysParams();
    }
    Configuracao::Ref ref;
    Configuracao &cfg = *ref;
    // The exit code is taken before the return-code file is deleted on the next line.
    const int codigo = cfg.getExitCode();
    apagarArquivoRetorno(cfg, false);
    if (files::TArquivo().copiaRetornos(pasta(cfg.DIR2)) == 1)
        resultado = 1;
    // The mask depends on DATAATUCARGA and APAGARDB, so the list must be made before both are
    // changed below.
    const QStringList arquivos = arquivosCarga(cfg);
    Utils::gravarLog(kTag + QStringLiteral("[EXITCODE][SETERROR]") + QString::number(codigo));

    if (!codigoSucesso(codigo) || arquivos.isEmpty()) {
        if (codigoExibido(codigo)) {
            Utils::ExibeMsg(QStringLiteral("AVIS"), USorvaneErr::GetSorvaneErrorCodeStr(codigo),
                            QStringLiteral("Comunicação"));
            if (codigo == 20 && cfg.OPTIONS.contains(QLatin1String("OPERACAO=pedido"), Qt::CaseInsensitive)) {
                cfg.ERROCONEXAOPEDIDO = 0;
                cfg.Gravar();
            }
        }
        return resultado;
    }

    fecharBanco();
    struct Reabrir
    {
        // The destructor reconnects on the way out, also on an exception or on the early return
        // after a failed export.
        ~Reabrir() { DmQuillotra::instance().connect(); }
    } reabrir;

    if ((Utils::CompanyStr == u"VANTORIM" || Utils::CompanyStr == u"Z8TARGET") && cfg.EXIBIRTELAIMPORTACAO == u"SIM") {
        const QString tela = QStringLiteral("_ImportInfoScreen");
        Utils::LoadBpl(tela);
        Utils::unLoadBpl(tela);
    }
    // Without a date of an earlier load there is nothing to update, so the load is treated as a
    // full one.
    if (cfg.DATAATUCARGA.trimmed().isEmpty())
        cfg.APAGARDB = QStringLiteral("1");
    // The condition covers the whole chain of alternatives: prices are rebuilt for a full load or
    // when a product table came along. With a date set, APAGARDB "0" and no TMP_PRODUTO.TBL the
    // value is 0. It must be worked out before the full-load branch clears the date.
    cfg.REFAZERPRECOPRODUTO =
        cfg.DATAATUCARGA.trimmed().isEmpty() || cfg.APAGARDB == u"1" || produtosChegaram(cfg) ? 1 : 0;
    // Both dates become yesterday, so neither of the two tasks counts as done today.
    cfg.DATAULTIMAMANUTENCAO = core::RegionalFormat::current().formatDate(QDate::currentDate().addDays(-1));
    cfg.DATAULTIMAVERIFICACAO = cfg.DATAULTIMAMANUTENCAO;
    cfg.Gravar();

    if (cfg.APAGARDB == u"1") {
        // The options are rewritten because `retorno_ModuloImportacao` reads them after the
        // restart to decide which update date to take over.
        cfg.OPTIONS = QStringLiteral("OPERACAO=carga");
        cfg.DATAATUCARGA.clear();
        cfg.DATAATUPEDIDO.clear();
        cfg.Gravar();
        Utils::gravarLog(kTag + QStringLiteral("[OPERACAO ALTERADA PARA CARGA, DATA DE CARGA E PEDIDO ALTERADA]"));
        Utils::gravarLog(kTag + QStringLiteral("[EXPORTAR DUMP CONFIGURACOES][INICIO]"));
        cfg.ExportarDumpConfiguracao();
        Utils::gravarLog(kTag + QStringLiteral("[EXPORTAR DUMP CONFIGURACOES][FIM]"));
        if (cfg.SALVARPEDIDOEDICAO == 1) {
            Utils::gravarLog(kTag + QStringLiteral("[EXPORTAR PEDIDO EM EDICAO][INICIO]"));
            // A nonzero result and an exception both end up as text in `motivo`, so one branch
            // handles the two kinds of failure.
            QString motivo;
            try {
                Exportar exportar;
                if (exportar.exportarPedidoEdicao() != 0)
                    motivo = QStringLiteral("Os pedidos em edição não puderam ser salvos.");
            } catch (const std::exception &e) {
                motivo = core::errorText(e);
            }
            if (!motivo.isEmpty()) {
                // The full load would erase them: nothing is handed over.
                Utils::gravarLog(kTag + QStringLiteral("[ERRO AO EXPORTAR PEDIDO EM EDICAO] ") + motivo);
                Utils::ExibeMsg(QStringLiteral("ERRO"),
                                QStringLiteral("Não foi possível salvar os pedidos em edição antes da carga completa!")
                                    + kCRLF + QStringLiteral("Motivo: ") + motivo + kCRLF
                                    + QStringLiteral("A atualização da carga não foi importada!") + kCRLF + kSuporte,
                                kTituloCarga);
                return resultado;
            }
            Utils::gravarLog(kTag + QStringLiteral("[EXPORTAR PEDIDO EM EDICAO][FIM]"));
        } else {
            Utils::gravarLog(kTag + QStringLiteral("[EXPORTAR PEDIDO EM EDICAO][IGNORADO]"));
        }
    }

    importar_carga_ModuloImportacao(int(arquivos.size()), cfg);
    ++resultado;
    if (cfg.ERROIMPORTANDOCARGA == 0) {
        cfg.ERROCONEXAOPEDIDO = 0;
        cfg.Gravar();
    }
    return resultado;
}

// Returns 0 or -1 and lets no standard exception out. The database stays closed afterwards, and
// reopening it is left to the caller.
int Importar::fazBackupDB()
{
    Configuracao::Ref cfg;
    Utils::gravarLog(kTag + QStringLiteral("[FAZENDO BACKUP]"));
    try {
        // Closed, the database file holds everything the engine wrote.
        fecharBanco();
        const QString erro = substituir(bancoDe(*cfg), arquivoBackupDB(*cfg));
        if (!erro.isEmpty()) {
            Utils::gravarLog(QStringLiteral("[ERRO][IMPORTAR CARGA COMUNICACAO][FAZENDO BACKUP] ") + erro);
            // Caught just below, so a failed copy leaves two log lines: first the detailed reason,
            // then this general text.
            throw Utils::Erro(QStringLiteral("Não foi possivel cópiar o banco de dados!"));
        }
        return 0;
    } catch (const std::exception &e) {
        Utils::gravarLog(QStringLiteral("[ERRO][IMPORTAR CARGA COMUNICACAO][FAZENDO BACKUP] ") + core::errorText(e));
        return -1;
    }
}

// The order matters: backup, search for the importer, removal of the old return code, pending
// flag, start, and only then the end of this program. Returns 0 when the importer was started or
// there are no files, and -1 on failure.
int Importar::importar_carga_ModuloImportacao(int quantidade, Configuracao &configuracao)
{
    const QString chamando = kTag + QStringLiteral("[CHAMANDO MODULO DE IMPORTACAO]");
    Utils::gravarLog(chamando + QStringLiteral("[BANCO DE DADOS IGUAL OU SUPERIOR A VERSÃO 8]"));
    if (quantidade <= 0)
        return 0;
    if (fazBackupDB() != 0) {
        Utils::gravarLog(chamando + QStringLiteral("[NAO FOI POSSÍVEL FAZER BACKUP DO BANCO DE DADOS]"));
        Utils::ExibeMsg(
            QStringLiteral("ERRO"),
            QStringLiteral("Não foi possível fazer o backup do banco de dados antes de efetuar a importação da carga!")
                + kCRLF
                + QStringLiteral("Verifique se o banco de dados não está sendo utilizado ou se já existe um arquivo de "
                                 "backup no diretório do banco de dados.")
                + kCRLF + QStringLiteral("A atualização da carga não foi importada!") + kCRLF + kSuporte,
            kTituloCarga);
        return -1;
    }
    const QString backup = arquivoBackupDB(configuracao);
    const QString executavel = Utils::pegaPath() + QStringLiteral("Importador");
    if (!QFileInfo(executavel).isFile()) {
        // The database has not been touched yet, so the backup can go without being restored.
        QFile::remove(backup);
        Utils::gravarLog(chamando + QStringLiteral("[MODULO DE IMPORTAÇÃO DE CARGA NÃO FOI ENCONTRADO]"));
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("O módulo de importação de carga não foi encontrado.") + kCRLF
                            + QStringLiteral("Verifique se este programa não foi removido: ") + executavel + kCRLF
                            + QStringLiteral("A atualização da carga não foi importada!") + kCRLF + kSuporte,
                        kTituloCarga);
        return -1;
    }
    try {
        apagarArquivoRetorno(configuracao, true);
        // Set before the start, so if the importer never reports back, the next start finds the
        // flag together with the backup and restores it.
        marcarPendente(configuracao, 1);
        const QString banco = bancoDe(configuracao);
        QStringList argumentos;
        // The importer takes six arguments by position, so the two empty ones must stay. The last
        // word is one of the two that `retorno_ModuloImportacao` looks for as the first argument
        // after the restart. Another load kind throws, and the code after the catch takes the flag
        // back.
        if (configuracao.tipoCarga == 0)
            argumentos = {QString(), QString(), banco, pasta(configuracao.DIR2), pasta(configuracao.DIR3),
                          QStringLiteral("IMPCARGA")};
        else if (configuracao.tipoCarga == 1)
            argumentos = {QString(), QString(), banco, pasta(configuracao.DIR2),
                          pasta(configuracao.DIR2) + QStringLiteral("QUILLOTRA.SQL"), QStringLiteral("IMPCARGAEXTERNAL")};
        else
            throw Utils::Erro(QStringLiteral("Tipo de importação de carga não definido corretamente!"));
        // The credentials travel in the environment, never on the command line.
        platform::SpawnOptions opcoes;
        // Firebird's client library reads the user name and password from these two variables.
        opcoes.env.insert(QStringLiteral("ISC_USER"), configuracao.DBANAME);
        opcoes.env.insert(QStringLiteral("ISC_PASSWORD"), configuracao.DATABASEPASSWORD);
        if (platform::startDetached(executavel, argumentos, opcoes) <= 0)
            throw Utils::Erro(QStringLiteral("O programa não pôde ser executado: ") + executavel);
        // Reached only when the importer is running; ending earlier would leave a failed start
        // without its restore.
        encerrarPrograma();
        return 0;
    } catch (const std::exception &e) {
        const QString motivo = core::errorText(e);
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível iniciar o módulo de importação de carga!") + kCRLF
                            + QStringLiteral("Motivo: ") + motivo,
                        kTituloCarga);
        Utils::gravarLog(
            QStringLiteral("[ERRO][IMPORTAR CARGA COMUNICACAO][IMPORTAR CARGA MODULO DE IMPORTACAO DE CARGA] ")
            + motivo);
    }
    // Nothing was started: the database goes back to the backup at once, so
    // no later start finds a pending hand-over.
    const QString erro = colocarBackup(bancoDe(configuracao), backup);
    // The backup is deleted only after it has been copied back, and the flag is cleared only after
    // both steps worked. Otherwise the flag stays at 1 and the next start tries the restore again
    // while the backup exists.
    if (erro.isEmpty() && apagarBackup(backup)) {
        try {
            marcarPendente(configuracao, 0);
        } catch (const std::exception &e) {
            Utils::gravarLog(kTag + QStringLiteral("[ERRO] ") + core::errorText(e));
        }
    } else {
        // The reason may be empty here: the copy then worked, but the backup could not be deleted.
        Utils::gravarLog(kRetorno + QStringLiteral("[RESTAURANDO ARQUIVO DE BACKUP] ") + erro);
    }
    return -1;
}

void Importar::ajustarFormadeCompraPedido()
{
    TransacaoCorrente tr;
    // Empties the typed purchase mode wherever a coded one exists. Rows whose code is zero,
    // negative or null do not match and keep their text.
    db::Statement(tr.get(), QStringLiteral("UPDATE PEDIDO SET FORMADECOMPRA = '' WHERE CODFORMACOMPRA > 0")).execute();
    tr.commit();
}

// Handles three kinds of start: after a successful import it takes over the new dates and the
// saved orders, after a failed one it restores the backup, and on an ordinary start it restores
// only when a hand-over is still pending. Anything else returns 0 with nothing done.
int Importar::retorno_ModuloImportacao(int &reiniciado)
{
    int resultado = 0;
    reiniciado = 0;
    try {
        Configuracao::Ref ref;
        Configuracao &cfg = *ref;
        const QStringList args = argumentosPrograma();
        // `value` gives an empty string for a missing argument, so a start without parameters
        // needs no separate check.
        const QString primeiro = args.value(0);
        const QString codigo = args.value(1);
        const QString backup = arquivoBackupDB(cfg);
        const QString parametros = QStringLiteral("[PARAMCOUNT] ") + QString::number(args.size())
                                   + QStringLiteral(" [PARAMSTR(1)] ") + primeiro + QStringLiteral(" [EXITCODE] ")
                                   + codigo;

        if (!args.isEmpty() && (primeiro == u"IMPCARGA" || primeiro == u"IMPCARGAEXTERNAL")) {
            // Set before any step that can throw, so the caller knows of the restart through
            // `reiniciado` even when an exception takes the place of the result.
            resultado = reiniciado = 1;
            Utils::gravarLog(kTag + parametros);
            Utils::gravarLog(kRetorno + QStringLiteral("[INICIO]"));
            std::optional<Utils::Erro> falha;
            // Only the exact text "0" is success; a missing code is treated as a failed import and
            // leads to the restore.
            if (codigo == u"0") {
                try {
                    const bool carga = cfg.OPTIONS.contains(QLatin1String("OPERACAO=carga"), Qt::CaseInsensitive)
                                       || cfg.OPTIONS.contains(QLatin1String("OPERACAO=registro"), Qt::CaseInsensitive);
                    const bool quorvelda = Utils::CompanyStr == u"QUORVELDA";
                    // QUORVELDA takes over both dates, other companies just one. With
                    // "OPERACAO=pedido" in the options another company changes only DATAATUPEDIDO;
                    // after a full load it changes only DATAATUCARGA.
                    if (quorvelda || carga)
                        cfg.DATAATUCARGA = cfg.DATAATUCARGATMP;
                    if (quorvelda || !carga)
                        cfg.DATAATUPEDIDO = cfg.DATAATUPEDIDOTMP;
                    cfg.ERROCONEXAOPEDIDO = 0;
                    cfg.ERROIMPORTANDOCARGABINARIO = 0;
                    cfg.SALVARPEDIDOEDICAO = 1;
                    cfg.APAGARBANCOATUALIZACAOAUTOMATICA = 0;
                    // A nonzero result is turned into an exception so that it shares the handling
                    // below, which shows its own text instead of this one.
                    if (cfg.Gravar() != 0)
                        throw Utils::Erro(QStringLiteral("Gravar"));
                } catch (const std::exception &) {
                    const QString texto =
                        QStringLiteral("Não foi possível gravar as datas de atualização de carga e/ou pedidos!");
                    Utils::ExibeMsg(QStringLiteral("AVIS"), texto, QStringLiteral("Aviso"));
                    Utils::gravarLog(QStringLiteral("[ERRO]") + kRetorno + u' ' + texto);
                }
                try {
                    ajustarFormadeCompraPedido();
                } catch (const std::exception &e) {
                    Utils::ExibeMsg(QStringLiteral("ERRO"),
                                    QStringLiteral("Não foi possível ajustar os campos de promoção dos registros de "
                                                   "pedidos após a importação de carga!")
                                        + kCRLF + QStringLiteral("Motivo: ") + core::errorText(e),
                                    QStringLiteral("Ajustar Promoções dos pedidos"));
                    Utils::gravarLog(QStringLiteral("[ERRO][AJUSTAR PROMOÇÕES DOS PEDIDOS] ") + core::errorText(e));
                }
                if (cfg.APAGARDB == u"1") {
                    Utils::gravarLog(kTag + QStringLiteral("[IMPORTAR PEDIDO EM EDICAO][INICIO]"));
                    try {
                        importarPedidoEdicao();
                        // Reset only after the import of the orders has returned; an exception
                        // skips this and APAGARDB keeps its "1".
                        cfg.APAGARDB = QStringLiteral("0");
                        cfg.Gravar();
                    } catch (const std::exception &e) {
                        Utils::gravarLog(kTag + QStringLiteral("[ERRO AO IMPORTAR PEDIDO EM EDICAO] ")
                                         + core::errorText(e));
                    }
                    Utils::gravarLog(kTag + QStringLiteral("[IMPORTAR PEDIDO EM EDICAO][FIM]"));
                }
            } else {
                bool restaurado = false;
                falha = restaurarBackup(cfg, codigo, QString(), restaurado);
                // The restored database holds the settings of before; the flag
                // is in FERROLO.INI alone. A backup that could not be put back
                // stays pending for the next start.
                cfg.Ler(true);
                // Without a backup file there is nothing left to restore, so the flag is cleared
                // in that case too instead of staying pending for good.
                if (restaurado || !QFileInfo::exists(backup))
                    marcarPendente(cfg, 0);
            }
            // The flag decides whether the backup may go. It is still 1 when a failed restore left
            // the backup on disk, and the file is then kept for the next start.
            if (cfg.ERROIMPORTANDOCARGABINARIO == 0)
                removerBackupAposRetorno(backup);
            Utils::gravarLog(kRetorno + QStringLiteral("[FIM]"));
            // Thrown last, so the flag, the backup and the closing log line are settled before the
            // error leaves.
            if (falha)
                throw *falha;
        } else if (cfg.ERROIMPORTANDOCARGABINARIO == 1 && QFileInfo::exists(backup)) {
            // A hand-over that never came back.
            Utils::gravarLog(QStringLiteral("[IDENTIFICACAO DE ERRO AO IMPORTAR CARGA COMUNICACAO]") + parametros
                             + kIdentificacao + QStringLiteral(" (O BACKUP SERÁ RESTAURADO)"));
            bool restaurado = false;
            const Utils::Erro falha = restaurarBackup(cfg, codigo, kIdentificacao, restaurado);
            if (restaurado) {
                cfg.Ler(true);
                // The flag is cleared before the backup is deleted. If this write throws, the
                // backup is still there and the next start can restore it again.
                marcarPendente(cfg, 0);
                apagarBackup(backup);
            }
            // Raised after a good restore as well, because the user has to know that the load was
            // not imported.
            throw falha;
        }
    } catch (const std::exception &e) {
        // Standard exceptions, the restore errors above included, leave as `Utils::Erro`, so the
        // caller has one type to handle.
        throw Utils::Erro(core::errorText(e));
    }
    return resultado;
}
