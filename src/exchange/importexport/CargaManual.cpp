// Loads carried by hand: a zip or a folder of "*.atu" files, and a whole
// database file.
#include "exchange/importexport/ImportarExportar.h"

#include "core/ErrorText.h"
#include "core/RegionalFormat.h"
#include "foundation/config/Configuracao.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Db.h"
#include "foundation/files/Zipador.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/Progress.h"
#include "platform/Paths.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Empty unless set from outside. Returning true for "copiar", "renomear", "substituir", "conectar"
// or "remover" makes importarBancodeDados treat that step as failed without carrying it out.
std::function<bool(QStringView passo)> Importar::falhaNoPasso;

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kAspas = QStringLiteral("\"");
const QString TituloCarga = QStringLiteral("Importar arquivos de carga");
const QString TituloBanco = QStringLiteral("Importar banco de dados");
const QString Suporte =
    QStringLiteral("Verifique a instalação do sistema ou entre em contato com o responsável pelo suporte técnico");

// Yesterday as text in the short date format: on 01/03/2024 the default format gives "29/02/2024".
QString ontem()
{
    return core::RegionalFormat::current().formatDate(QDate::currentDate().addDays(-1));
}

// Callers append a bare file name to the result, so the separator must be there; one already
// present is not doubled.
QString comBarra(const QString &pasta)
{
    return pasta.endsWith(u'/') ? pasta : pasta + u'/';
}

// Tested before the call, since calling an empty std::function throws.
bool falhou(QStringView passo)
{
    return Importar::falhaNoPasso && Importar::falhaNoPasso(passo);
}

// Shows a list of file names through the message screen package; when it
// cannot be loaded, as a message box.
void mostraLista(const QString &texto, const QString &titulo)
{
    // The unload is tried after a failure too, as the package may have loaded before something
    // raised. Its own exception is swallowed, so that the list still reaches the user in the
    // message box.
    try {
        Utils::LoadBpl(QStringLiteral("_MessageScreen"), QVariant(texto));
        Utils::unLoadBpl(QStringLiteral("_MessageScreen"));
    } catch (const std::exception &e) {
        try {
            Utils::unLoadBpl(QStringLiteral("_MessageScreen"));
        } catch (const std::exception &) {
        }
        Utils::ExibeMsg(QStringLiteral("ERRO"), texto + kCRLF + core::errorText(e), titulo);
    }
}

// The file copied under a name of its own, owner-only, on disk before it returns.
bool copiaSegura(const QString &origem, const QString &destino)
{
    // The source is opened first, so one that cannot be read leaves no empty target behind.
    QFile de(origem);
    if (!de.open(QIODevice::ReadOnly))
        return false;
    const QByteArray nome = QFile::encodeName(destino);
    // O_EXCL fails when the name is taken. That exit does not unlink, because the file found there
    // was not created by this call.
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    QByteArray bloco;
    // Copies blocks of up to 1 MiB: a file of 2.5 MiB takes three reads with data and an empty
    // one. Empty means either the end or a read error, told apart after the loop.
    while (ok && !(bloco = de.read(1 << 20)).isEmpty()) {
        const char *p = bloco.constData();
        qsizetype falta = bloco.size();
        while (ok && falta > 0) {
            const ssize_t n = ::write(fd, p, size_t(falta));
            if (n < 0 && errno == EINTR)
                continue;
            // A short write leaves the rest for the next round; zero or an error ends both loops.
            ok = n > 0;
            p += n;
            falta -= n;
        }
    }
    // The sync needs the descriptor still open, and its result counts: the caller renames this
    // copy over the database on the strength of true.
    ok = ok && de.error() == QFileDevice::NoError && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(nome.constData());
    return ok;
}

// rename replaces an existing target in one step, which QFile::rename refuses to do; putting the
// old database back relies on that. It works within one file system only, so the names used in the
// swap share a folder.
bool renomeia(const QString &de, const QString &para)
{
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
}

// VERSAO of VERSAOFDB; raises when the table has no row.
int versaoBanco(db::Database banco)
{
    db::Transaction tr(banco, db::TransactionOptions::readOnlyCommitted());
    db::Statement q(tr, QStringLiteral("SELECT FIRST 1 VERSAO FROM VERSAOFDB"));
    q.execute();
    // Turns a table without rows into an exception instead of a version number, so the callers'
    // catch blocks handle it like a failed query.
    if (!q.next())
        throw Utils::Erro(QStringLiteral("A tabela VERSAOFDB está vazia."));
    const int versao = q.toInt(0);
    q.close();
    tr.commit();
    return versao;
}

// Why the database file cannot replace the current one, or empty.
QString motivoBancoInutil(const QString &arquivo, const QString &usuario, const QString &senha,
                          std::optional<int> versaoAtual)
{
    // Attaching proves that the file opens as a database with these credentials; what it raises
    // becomes the reason.
    try {
        db::Database banco = db::Database::attach(arquivo, usuario, senha);
        const int versao = versaoBanco(banco);
        // Detached before returning, since the caller goes on to rename or delete the file.
        banco.detach();
        // With a current version of 12, 11 and 12 pass and 13 is refused. When the current version
        // is unknown there is no upper limit, and only a value below 1 is refused.
        if (versao < 1 || (versaoAtual && versao > *versaoAtual))
            return QStringLiteral("Versão do banco de dados selecionado: %1; versão do banco de dados atual: %2.")
                .arg(versao)
                .arg(versaoAtual ? QString::number(*versaoAtual) : QStringLiteral("desconhecida"));
        return {};
    } catch (const std::exception &e) {
        return core::errorText(e);
    }
}

QString mensagemBanco(const QString &primeira, const QString &caminho, const QString &ultima)
{
    // The opening quote ends the first line and the path stands on a line of its own with the
    // closing one, so primeira has to end where the path belongs.
    return primeira + kAspas + kCRLF + caminho + kAspas + kCRLF + ultima;
}

// Takes over the dates of a load set in memory; a set that is not put in
// place gives the earlier ones back, so no later save stores the set's.
class DatasGuardadas
{
public:
    // The initialisers store the earlier dates before the body overwrites them. The TMP dates must
    // be filled by then, as they are copied as they stand. Destruction gives nothing back: a
    // caller that drops the set calls devolver itself.
    explicit DatasGuardadas(Configuracao &cfg)
        : m_cfg(cfg), m_carga(cfg.DATAATUCARGA), m_pedido(cfg.DATAATUPEDIDO)
    {
        cfg.DATAATUCARGA = cfg.DATAATUCARGATMP;
        cfg.DATAATUPEDIDO = cfg.DATAATUPEDIDOTMP;
    }
    void devolver()
    {
        m_cfg.DATAATUCARGA = m_carga;
        m_cfg.DATAATUPEDIDO = m_pedido;
    }

private:
    // A reference, so the settings must outlive this object; both callers declare their
    // Configuracao::Ref earlier, which destroys it later.
    Configuracao &m_cfg;
    QString m_carga;
    QString m_pedido;
};

void erroBanco(const QString &texto)
{
    Utils::ExibeMsg(QStringLiteral("ERRO"), texto, TituloBanco);
}

} // namespace

// 0 means the set is unpacked and its dates saved, or that the path is no file; -1 means the
// unpacking failed or a date is missing.
int Importar::importarArquivosCargaAtuZIP(const QString &arquivoZip, const QString &nomePrograma)
{
    const QFileInfo zip(platform::toNative(arquivoZip));
    if (!zip.isFile())
        return 0;
    Configuracao::Ref cfg;
    const QString dir2 = comBarra(platform::toNative(cfg->DIR2));
    int resultado = 0;

    // Emptying the folder first keeps two sets from mixing. It also lets the failure branch delete
    // every "*.atu" there as part of this zip.
    QStringList antigos;
    Utils::ListaArquivosDiretorio(dir2, antigos, QStringLiteral("*.atu"));
    for (const QString &arquivo : antigos)
        QFile::remove(arquivo);

    files::zipador zipador;
    if (zipador.unZip(zip.absolutePath(), dir2, zip.fileName(), QStringLiteral("*.*"), false) != 0) {
        resultado = -1;
        // A set cut short is no load: what was written goes again.
        QStringList parte;
        Utils::ListaArquivosDiretorio(dir2, parte, QStringLiteral("*.atu"));
        for (const QString &arquivo : parte)
            QFile::remove(arquivo);
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Erro ao descompactar os arquivos de carga.") + kCRLF
                            + QStringLiteral("Motivo: ") + zipador.erro,
                        TituloCarga);
    } else {
        // The dates are read from the unpacked files, so this has to follow the extraction.
        Utils::getDatasImportarCargaTxt(cfg->DATAATUCARGATMP, cfg->DATAATUPEDIDOTMP, dir2, nomePrograma);
        // A set without both dates is refused; the dates in force stay untouched and nothing is
        // saved.
        if (cfg->DATAATUCARGATMP.isEmpty() || cfg->DATAATUPEDIDOTMP.isEmpty()) {
            resultado = -1;
        } else {
            cfg->DATAATUCARGA = cfg->DATAATUCARGATMP;
            cfg->DATAATUPEDIDO = cfg->DATAATUPEDIDOTMP;
            cfg->DATAULTIMAMANUTENCAO = ontem();
            cfg->DATAULTIMAVERIFICACAO = ontem();
            cfg->Gravar();
        }
    }

    // Done after success and failure alike, once the dates have been read. The search ignores
    // case, as the zip may spell the name differently; a failed removal is shown but leaves the
    // result as it is.
    const QString datas = platform::findFileCaseInsensitive(dir2, QStringLiteral("ARQDATAS.INI"));
    if (!datas.isEmpty() && !QFile::remove(datas))
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível remover o arquivo ") + kAspas + datas + kAspas, TituloCarga);
    Utils::pumpEventsExceptInput();
    return resultado;
}

// Copies the set as a whole or not at all. 0 with quantidade 0 means no folder was chosen or it
// held no load files; -1 means a missing date or a failed copy. quantidade is filled only after
// every file has been copied.
int Importar::importarArquivosCargaAtu(QString &pasta, int &quantidade, const QString &nomePrograma,
                                       Utils::ProgressSink *painel, Utils::ProgressSink *barra,
                                       Utils::ProgressSink *barraGradiente)
{
    quantidade = 0;
    const QString escolhida = Utils::retornaDiretorio(QStringLiteral("*.atu"), pasta);
    const QString origem = platform::toNative(escolhida);
    if (escolhida.isEmpty() || !QFileInfo(origem).isDir())
        return 0;

    Configuracao::Ref cfg;
    Utils::ProgressSink &status = painel ? *painel : Utils::nullProgress();
    // The gradient bar goes before the plain one; with neither, a null sink takes the calls, so
    // the loop needs no tests.
    Utils::ProgressSink &progresso = barraGradiente ? *barraGradiente : barra ? *barra : Utils::nullProgress();
    QStringList lista;
    Utils::ListaArquivosDiretorio(origem, lista, QStringLiteral("*.atu"));
    status.setText(QStringLiteral("Copiando arquivos de carga..."));
    status.update();

    // Read from the source folder before anything is copied, so a set without dates leaves DIR2 as
    // it was.
    Utils::getDatasImportarCargaTxt(cfg->DATAATUCARGATMP, cfg->DATAATUPEDIDOTMP, origem, nomePrograma);
    if (cfg->DATAATUCARGATMP.isEmpty() || cfg->DATAATUPEDIDOTMP.isEmpty())
        return -1;
    DatasGuardadas datas(*cfg);

    const QString dir2 = comBarra(platform::toNative(cfg->DIR2));
    // At least 1, so an empty set does not give the bar a maximum of zero.
    const int maximo = std::max(int(lista.size()), 1);
    progresso.setMaximum(maximo);
    QStringList naoCopiados;
    for (int i = 1; i <= int(lista.size()); ++i) {
        const QString arquivo = lista.at(i - 1);
        const QString nome = QFileInfo(arquivo).fileName();
        // A failed copy does not stop the loop, so the message can name all the files concerned.
        if (Utils::copiarArquivo(arquivo, dir2 + nome) != 0)
            naoCopiados << nome;
        progresso.setPosition(i);
        // Repaints only where the whole percentage is a multiple of ten: with 50 files each adds
        // 2, so every fifth one does.
        if ((i * 100 / maximo) % 10 == 0)
            progresso.update();
    }

    // One missing file voids the set, since a later import would otherwise load part of it. The
    // copies already made are taken out of DIR2 again.
    if (!naoCopiados.isEmpty()) {
        mostraLista(QStringLiteral("Não foi possível copiar o(s) arquivo(s) abaixo para o diretório de importação de carga!")
                        + kCRLF + naoCopiados.join(kCRLF),
                    TituloCarga);
        status.setText(QStringLiteral("Removendo arquivos de carga..."));
        status.update();
        QStringList naoRemovidos;
        for (const QString &arquivo : lista) {
            const QString nome = QFileInfo(arquivo).fileName();
            // When the source is gone, the file in DIR2 may be the last one left, so it is kept.
            if (!QFileInfo::exists(arquivo))
                continue;
            // Searched without regard to case, so a copy stored under another spelling is found; a
            // name never copied gives an empty path and is passed over.
            const QString copia = platform::findFileCaseInsensitive(dir2, nome);
            if (!copia.isEmpty() && !QFile::remove(copia))
                naoRemovidos << nome;
        }
        if (!naoRemovidos.isEmpty())
            mostraLista(QStringLiteral("Não foi possível remover o(s) arquivo(s) abaixo que já foram copiados para o "
                                       "diretório de importação de carga!")
                            + kCRLF + naoRemovidos.join(kCRLF),
                        TituloCarga);
        datas.devolver();
        return -1;
    }

    quantidade = int(lista.size());
    // With no files there is nothing to record, so the settings are not saved.
    if (quantidade > 0) {
        cfg->DATAULTIMAMANUTENCAO = ontem();
        cfg->DATAULTIMAVERIFICACAO = ontem();
        cfg->Gravar();
    }
    return 0;
}

// Copies the chosen file to ".novo", checks it, closes the connection, renames the current file to
// ".OLD", puts the copy in its place, connects and deletes ".OLD". Until the first rename a
// failure leaves the current database alone; after it, going back is a rename. Returns 0 on
// success and 1 when a date is missing or a step failed but a database is still usable; with no
// database file, or one that will not open, it raises.
int Importar::importarBancodeDados(QString &ultimaPasta, const QString &arquivoBanco, DmQuillotra *conexao,
                                   const QString &nomePrograma)
{
    const QFileInfo escolhido(platform::toNative(arquivoBanco));
    // Set before any test, so the caller gets the folder even when the import fails.
    ultimaPasta = escolhido.absolutePath();
    Configuracao::Ref cfg;
    Utils::getDatasImportarCargaTxt(cfg->DATAATUCARGATMP, cfg->DATAATUPEDIDOTMP, escolhido.absolutePath(),
                                    nomePrograma);
    if (cfg->DATAATUCARGATMP.isEmpty() || cfg->DATAATUPEDIDOTMP.isEmpty())
        return 1;
    DatasGuardadas datas(*cfg);

    const QString banco = platform::toNative(cfg->DATABASE);
    const QFileInfo atual(banco);
    // Only the extension changes: "DB.FDB" waits as "DB.OLD".
    const QString antigo = atual.dir().filePath(atual.completeBaseName() + QStringLiteral(".OLD"));
    // "DB.FDB" is copied to "DB.FDB.novo" in the same folder, so the slow copying is over before
    // the swap and the swap is renames alone.
    const QString novo = banco + QStringLiteral(".novo");

    // Nothing on disk has changed yet; the dates taken over in memory are given back before
    // raising.
    if (banco.isEmpty() || !atual.isFile()) {
        datas.devolver();
        erroBanco(mensagemBanco(QStringLiteral("Não foi possível renomear o banco de dados atual para "), antigo,
                                QStringLiteral("O banco de dados selecionado não será copiado!")));
        throw Utils::Erro(QStringLiteral("Banco de dados não encontrado!"));
    }

    // The copy is checked before anything is swapped.
    std::optional<int> versaoAtual;
    // Read while the connection is still open. Without a connection, or when the query fails, it
    // stays empty and the check drops its upper limit.
    if (conexao && conexao->isConnected()) {
        try {
            versaoAtual = versaoBanco(conexao->database());
        } catch (const std::exception &) {
        }
    }
    bool falha = false;
    // A leftover of an interrupted import would make the exclusive create in copiaSegura fail.
    QFile::remove(novo);
    // The check opens the copy, not the chosen file: the user's original is not touched, and what
    // was checked is what gets swapped in.
    if (falhou(u"copiar") || !copiaSegura(escolhido.absoluteFilePath(), novo)) {
        falha = true;
        erroBanco(mensagemBanco(QStringLiteral("Não foi possível copiar o banco de dados novo para "), banco,
                                QStringLiteral("O banco de dados antigo irá retornar!")));
    } else if (const QString motivo = motivoBancoInutil(novo, cfg->DBANAME, cfg->DATABASEPASSWORD, versaoAtual);
               !motivo.isEmpty()) {
        falha = true;
        QFile::remove(novo);
        erroBanco(QStringLiteral("O banco de dados selecionado não pode ser utilizado: ") + kAspas + kCRLF
                  + escolhido.absoluteFilePath() + kAspas + kCRLF + QStringLiteral("Motivo: ") + motivo + kCRLF
                  + QStringLiteral("O banco de dados atual foi mantido!"));
    }

    if (!falha) {
        // Closed before the rename: an open file keeps its handle under a new name, and the
        // connection would go on working in ".OLD".
        if (conexao)
            conexao->disconnect();
        // On failure the current database still has its own name, so removing the copy is all
        // there is to undo.
        if (falhou(u"renomear") || !renomeia(banco, antigo)) {
            falha = true;
            QFile::remove(novo);
            erroBanco(mensagemBanco(QStringLiteral("Não foi possível renomear o banco de dados atual para "), antigo,
                                    QStringLiteral("O banco de dados selecionado não será copiado!")));
        } else {
            // From here the old database exists only as ".OLD", so both failures below must lead
            // to the rename back.
            bool voltar = false;
            if (falhou(u"substituir") || !renomeia(novo, banco)) {
                voltar = true;
                QFile::remove(novo);
                erroBanco(mensagemBanco(QStringLiteral("Não foi possível copiar o banco de dados novo para "), banco,
                                        QStringLiteral("O banco de dados antigo irá retornar!")));
            } else if (conexao && (falhou(u"conectar") || !conexao->connect())) {
                voltar = true;
                // Lets go of the new file before the old one is renamed over it.
                conexao->disconnect();
                erroBanco(mensagemBanco(QStringLiteral("Não foi possível abrir o banco de dados novo em "), banco,
                                        QStringLiteral("O banco de dados antigo irá retornar!")));
            }
            if (voltar) {
                falha = true;
                // One rename puts the old file back over whatever is there.
                if (!renomeia(antigo, banco))
                    erroBanco(mensagemBanco(QStringLiteral("Não foi possível renomear o banco de dados antigo para "),
                                            banco, Suporte));
            } else if (falhou(u"remover") || !QFile::remove(antigo)) {
                // The new database is already in place and open, so nothing is renamed back; falha
                // only brings the closing warning and the result 1.
                falha = true;
                erroBanco(mensagemBanco(QStringLiteral("Não foi possível remover o banco de dados antigo em "), antigo,
                                        Suporte));
            }
        }
    }

    // One place for all the failures of the swap; it must come before the raises below, which
    // leave the function.
    if (falha)
        datas.devolver();
    if (!QFileInfo::exists(banco))
        throw Utils::Erro(QStringLiteral("Banco de dados não encontrado!"));
    // Reopens the database after a rename back or a failed first rename, as the connection was
    // closed for the swap.
    if (conexao && !conexao->connect())
        throw Utils::Erro(conexao->errorText());
    // The failed step has shown its own message, and the database in place opens, so this warns
    // and returns 1 instead of raising.
    if (falha) {
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Apesar de existir algum problema durante a importação, foi possível acessar o banco dados!")
                            + kCRLF + QStringLiteral("Favor tentar utilizar o ") + nomePrograma
                            + QStringLiteral(" verificando se as informações estão corretas,") + kCRLF
                            + QStringLiteral("senão estiver, favor importar novamente o banco de dados!"),
                        TituloBanco);
        return 1;
    }
    // The first save in this function: until here the new dates existed in memory only, so an
    // import that failed has left the settings file as it was.
    cfg->DATAULTIMAMANUTENCAO = ontem();
    cfg->DATAULTIMAVERIFICACAO = ontem();
    cfg->Gravar();
    return 0;
}
