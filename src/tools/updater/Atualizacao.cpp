/*
 * Applies the files staged for an installation and then starts its main program.
 * executarAtualizacao drives the run: it opens the configuration, clears out empty packages,
 * records the updater's version, compares program dates, installs files and fonts, regenerates the
 * version file and ends with the schema updater and the main program. m_config must be open before
 * the steps that write keys, and m_arquivos must be filled before aplicarArquivosNovos reads it.
 * Failures reach the user through the log and message boxes, while m_continuar decides whether the
 * run goes on to the main program or leaves the window open with its log.
 */
#include "tools/updater/Atualizacao.h"

#include "foundation/utils/Messages.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "tools/maintenance/Programas.h"
#include "tools/maintenance/Utilitarios.h"
#include "tools/maintenance/VersoesArq.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <stdexcept>

namespace updater {

using maintenance::Programa;

namespace {

const QString Atencao = QStringLiteral("Atenção");
const QString Erro = QStringLiteral("ERRO");
const QString Aviso = QStringLiteral("AVIS");
// Resolution is one second. Dates are written and parsed with this one pattern, so changing it
// makes dates already stored fail to parse and count as changed.
const QString FormatoData = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// The file's modification time as the configuration stores it; empty when missing.
QString dataArquivo(const QString &path)
{
    const QFileInfo fi(path);
    return fi.isFile() ? fi.lastModified().toString(FormatoData) : QString();
}

// A stored date equals the file's when both read as the same second. A
// stored text that does not read as a date differs.
bool mesmaData(const QString &armazenada, const QString &arquivo)
{
    // A stored " 05/03/2024 14:07:09 " equals a file saved at 14:07:09.750 that day, because
    // dataArquivo has already cut the file's time to seconds. A missing file gives an empty text,
    // which is no valid date, so it counts as different.
    const QDateTime a = QDateTime::fromString(armazenada.trimmed(), FormatoData);
    const QDateTime b = QDateTime::fromString(arquivo, FormatoData);
    return a.isValid() && b.isValid() && a == b;
}

// A staged name that is a plain file name: no folder, no leading dot, no control character.
bool nomeSimples(const QString &name)
{
    // The backslash is an ordinary character in Unix file names, so it can turn up inside a single
    // name and has to be refused here.
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'\\'))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

// std::rename replaces an existing target in one step on POSIX systems, while QFile::rename
// refuses when the target exists. encodeName turns both paths into the bytes the file system
// expects.
bool renomear(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Copies source next to target under a temporary name and puts it in place
// in one rename, so the target is always the old or the new file.
enum class Copia { Ok, Copiar, Substituir };
// Copiar means the temporary copy failed and Substituir means the rename failed;
// aplicarArquivosNovos logs a different text for each. In both cases the target is left as it was.
// The temporary has to sit in the target's folder, because a rename across file systems fails.
Copia copiarSobre(const QString &source, const QString &target)
{
    const QString tmp = target + QStringLiteral(".novo");
    // QFile::copy does not overwrite, so a .novo file left by an interrupted run would block later
    // copies to this target.
    QFile::remove(tmp);
    if (!QFile::copy(source, tmp)) {
        QFile::remove(tmp);
        return Copia::Copiar;
    }
    if (!renomear(tmp, target)) {
        QFile::remove(tmp);
        return Copia::Substituir;
    }
    return Copia::Ok;
}

} // namespace

// Cuts the version out of the marker text, so VersaoAtualizador is the one place to change when
// the version moves on.
QString versaoCompleta()
{
    return maintenance::versaoDoMarcador(VersaoAtualizador);
}

QString versaoExibida()
{
    return maintenance::versaoExibida(versaoCompleta());
}

// The window title and the text main gives to SingleInstance both come from here, so they stay
// identical when the version changes.
QString titulo()
{
    return QStringLiteral("Atualizador - Versão ") + versaoExibida();
}

// m_config stays null until abrirConfiguracao runs. The window is held by reference and must
// outlive this object.
Atualizacao::Atualizacao(const QString &programFolder, bool finalize, JanelaAtualizador &janela)
    : m_dirs(maintenance::Diretorios::programaNaRaiz(programFolder))
    , m_finalize(finalize)
    , m_janela(janela)
{
}

Atualizacao::~Atualizacao() = default;

// Keeps the line in m_log and passes it to the window at once, so both receive the same lines in
// the same order.
void Atualizacao::log(const QString &line)
{
    m_log << line;
    m_janela.adicionarLog(line);
}

void Atualizacao::abrirConfiguracao()
{
    // The name is looked up without regard to case; when nothing is found, the upper-case name in
    // Sistema/ serves as the path.
    const QString found = platform::findFileCaseInsensitive(m_dirs.sistema, QStringLiteral("FERROLO.INI"));
    m_config = std::make_unique<maintenance::Configuracao>(
        found.isEmpty() ? m_dirs.sistema + QStringLiteral("FERROLO.INI") : found);
    // The database archive goes beside the configured database; without one, to Sistema/DB/.
    const QString banco = m_config->DATABASE.trimmed();
    // Both branches end in a slash because destinations are built as folder plus name: a database
    // at /dados/loja.fdb gives /dados/, and the archive goes to /dados/QUILLOTRADB.ZIP.
    m_pastaBanco = banco.isEmpty() ? m_dirs.sistema + QStringLiteral("DB/")
                                   : QFileInfo(platform::toNative(banco, m_dirs.sistema)).absolutePath() + u'/';
}

// Takes the enum as an int, so the class declaration does not have to name Programa.
QString Atualizacao::binarioSistema(int programa) const
{
    return m_dirs.sistema + maintenance::binario(static_cast<Programa>(programa));
}

// Ends early with Encerrado and code 1 when the main program cannot be closed, Sistema/ is missing
// or a program is still open. Failures while installing or while writing the version file only
// clear m_continuar, so the steps in between still run before the window is left open. Code 0
// means the main program was started.
Resultado Atualizacao::executarAtualizacao()
{
    m_janela.passo(QStringLiteral("Localizando arquivos de configuração..."));
    abrirConfiguracao();
    // The result is held back until the end: a package that could not be removed does not stop the
    // staged files from being installed, but it keeps the main program from being started.
    const int modulos = removerModulosInvalidos();

    m_janela.passo(QStringLiteral("Reiniciando aplicativo por segurança..."));
    if (!fecharProgramaPrincipal())
        return {Fim::Encerrado, 1};

    m_janela.cabecalho(QStringLiteral("Quillotra de Pedidos"));
    m_janela.passo(QStringLiteral("Verificando versão atual do sistema..."));
    gravarVersao();
    const bool datas = verificarDatasProgramas();

    if (!QFileInfo(m_dirs.sistema).isDir()) {
        Utils::ExibeMsg(Aviso,
                        QStringLiteral("Não foi possível localizar o diretório do Quillotra de Pedidos em:\r\n")
                            + m_dirs.sistema + QStringLiteral("\r\nVerifique a instalação do sistema!"),
                        Atencao);
        return {Fim::Encerrado, 1};
    }
    // A failure here is reported but does not end the run; without the folder the listing below is
    // simply empty.
    if (!QDir().mkpath(m_dirs.novos)) {
        Utils::ExibeMsg(Aviso, QStringLiteral("Não foi possível criar o diretório de atualização em:\r\n") + m_dirs.novos,
                        Atencao);
    }

    m_continuar = true;
    m_arquivos = listarArquivosNovos();
    bool aplicados = false;
    if (!m_arquivos.isEmpty()) {
        m_janela.passo(QStringLiteral("Executando atualização do sistema..."));
        m_janela.mostrar();
        // The flag is saved before the check for open programs, so it stays at 1 even when the run
        // ends there. A later run with nothing staged sets it back to 0. The key is written only
        // when the value changes.
        if (m_config->ATUALIZACAOAUTOMATICA == 0) {
            m_config->ATUALIZACAOAUTOMATICA = 1;
            m_config->gravarChave(QStringLiteral("ATUALIZACAOAUTOMATICA"));
        }
        if (verificarProgramasAbertos(QStringLiteral("atualizar programas")) != 0)
            return {Fim::Encerrado, 1};
        // instalarFontes takes the .ttf files that aplicarArquivosNovos leaves in NOVOS/, so it
        // has to come second, and it is skipped when the installation failed.
        if (aplicarArquivosNovos() == -1)
            m_continuar = false;
        else if (instalarFontes() == -1)
            m_continuar = false;
        aplicados = true;
    } else if (m_config->ATUALIZACAOAUTOMATICA == 1) {
        m_config->ATUALIZACAOAUTOMATICA = 0;
        m_config->gravarChave(QStringLiteral("ATUALIZACAOAUTOMATICA"));
    }

    const QString versoes = m_dirs.sistema + QString::fromLatin1(maintenance::ArquivoVersoes);
    // aplicados is also true after a failed installation, so the version file is written again in
    // that case too, after any restore has finished.
    if (aplicados || datas || !QFileInfo::exists(versoes)) {
        m_config->GRAVARARQUIVOVERSOES = QStringLiteral("SIM");
        m_config->gravarChave(QStringLiteral("GRAVARARQUIVOVERSOES"));
        try {
            gerarArquivoVersoes();
        } catch (const std::exception &e) {
            log(QString::fromUtf8(e.what()));
            Utils::ExibeMsg(Erro, QString::fromUtf8(e.what()), Atencao);
            m_continuar = false;
        }
    }

    if (modulos != 0)
        m_continuar = false;
    if (!m_continuar) {
        m_janela.mostrarLog();
        return {Fim::JanelaAberta, 1};
    }

    atualizarBanco();
    m_janela.passo(QStringLiteral("Aguarde!"));
    return iniciarProgramaPrincipal() ? Resultado{Fim::ProgramaIniciado, 0} : Resultado{Fim::Encerrado, 1};
}

// Deletes the zero-byte *.bpl files of one folder and returns 0, or -1 when at least one of them
// could not be deleted. With no open configuration, or with a DIRETORIOBPL that is refused, the
// folder is Sistema/ itself.
int Atualizacao::removerModulosInvalidos()
{
    // The package folder: Sistema/ followed by DIRETORIOBPL, never outside Sistema/.
    QString pasta = m_dirs.sistema;
    const QString bpl = m_config ? m_config->DIRETORIOBPL.trimmed() : QString();
    if (!bpl.isEmpty()) {
        // Pacotes\Extra becomes Pacotes/Extra and is accepted, while C:\Pacotes is refused for its
        // colon and ../Pacotes for its parent step. Whole segments are compared, so a folder named
        // a..b still passes.
        const QString rel = QString(bpl).replace(u'\\', u'/');
        if (!QDir::isAbsolutePath(rel) && !rel.contains(u':') && !rel.split(u'/').contains(QStringLiteral("..")))
            pasta = platform::toNative(rel, m_dirs.sistema);
    }
    int problemas = 0;
    for (const QString &path : platform::listFiles(pasta, QStringLiteral("*.bpl"))) {
        const QFileInfo fi(path);
        const QString nome = fi.completeBaseName();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.size() != 0)
            continue;   // a size that cannot be read counts as not empty
        f.close();
        log(QStringLiteral("O módulo \"%1\", será removido pois ocupa 0 bytes").arg(nome));
        if (!QFile::remove(path)) {
            log(QStringLiteral("Não foi possível remover o módulo \"%1\", pois ele é inválido!").arg(nome));
            ++problemas;
        }
    }
    if (problemas == 0)
        return 0;
    Utils::ExibeMsg(Aviso,
                    QStringLiteral("Alguns problemas foram encontrados durante a remoção de modúlos inválidos!\r\n"
                                   "Favor verificar o log e entrar em contato com o suporte técnico."),
                    Atencao);
    m_janela.mostrarLog();
    return -1;
}

// Without finalize nothing is closed and the run goes on. A main program that is still open is
// then caught by verificarProgramasAbertos, provided there are files to install.
bool Atualizacao::fecharProgramaPrincipal()
{
    if (!m_finalize)
        return true;
    // Zero counts as a failure, just like a negative result. After a success the run pauses for
    // two seconds before it continues.
    if (maintenance::encerrarPrograma(Programa::Quillotra, m_dirs.sistema) > 0) {
        QThread::msleep(2000);
        return true;
    }
    Utils::ExibeMsg(Aviso, QStringLiteral("Não foi possível fechar o Quillotra de Pedidos antes de atualizar!"), Atencao);
    return false;
}

// Saves the key at once. verificarDatasProgramas may read the file again afterwards, and a value
// held only in memory would be lost then.
void Atualizacao::gravarVersao()
{
    m_config->ATUALIZADOR = versaoCompleta();
    m_config->gravarChave(QStringLiteral("ATUALIZADOR"));
}

// Compares the stored program dates with the files on disk and returns true when something
// differs, which makes the run regenerate the version file. The new dates are collected first and
// saved together at the end. A missing schema updater, restorer or updater gives an empty date and
// so counts as a change in each run.
bool Atualizacao::verificarDatasProgramas()
{
    maintenance::Configuracao &c = *m_config;
    bool mudou = false;

    QString novoUninstall;
    bool temUninstall = false;
    const QString uninstall = platform::findFileCaseInsensitive(m_dirs.raiz, QStringLiteral("Uninstall.exe"));
    // Unlike the other programs, an absent uninstaller is no change, and its stored date is left
    // alone.
    if (!uninstall.isEmpty() && QFileInfo(uninstall).isFile()) {
        temUninstall = true;
        novoUninstall = dataArquivo(uninstall);
        if (c.DATAUNINSTALL.isEmpty() || !mesmaData(c.DATAUNINSTALL, novoUninstall))
            mudou = true;
    }

    const QString schema = binarioSistema(int(Programa::SchemaUpdater));
    const QString novoSchema = dataArquivo(schema);
    if (c.SCHEMAUPDATER.isEmpty() || c.DATASCHEMAUPDATER.isEmpty() || !mesmaData(c.DATASCHEMAUPDATER, novoSchema))
        mudou = true;

    const QString restaurador = m_dirs.raiz + maintenance::binario(Programa::Restaurador);
    const QString novoRestaurador = dataArquivo(restaurador);
    if (c.RESTAURADOR.isEmpty() || c.DATARESTAURADOR.isEmpty() || !mesmaData(c.DATARESTAURADOR, novoRestaurador)) {
        int codigo = 0;
        if (!QFileInfo(restaurador).isFile()) {
            Utils::ExibeMsg(Erro, QStringLiteral("Programa solicitado para gravar a versão não encontrado!\r\n") + restaurador,
                            QStringLiteral("Gravar versões dos Programas"));
        } else {
            // The call has to finish before c.Ler below, which must see whatever the restorer
            // wrote.
            maintenance::ExecAndWait(restaurador, {QStringLiteral("gravarversao")}, codigo);
        }
        mudou = true;
    }

    const QString atualizador = m_dirs.raiz + maintenance::binario(Programa::Atualizador);
    const QString novoAtualizador = dataArquivo(atualizador);
    if (c.DATAATUALIZADOR.isEmpty() || !mesmaData(c.DATAATUALIZADOR, novoAtualizador))
        mudou = true;

    if (mudou) {
        // The restorer may have written the file: read it again first.
        c.Ler();
        // The new dates are assigned only after the reload, which would otherwise replace them
        // with the stored ones.
        if (temUninstall) {
            c.DATAUNINSTALL = novoUninstall;
            c.gravarChave(QStringLiteral("DATAUNINSTALL"));
        }
        c.DATASCHEMAUPDATER = novoSchema;
        c.DATARESTAURADOR = novoRestaurador;
        c.DATAATUALIZADOR = novoAtualizador;
        for (const char *k : {"DATASCHEMAUPDATER", "DATARESTAURADOR", "DATAATUALIZADOR"})
            c.gravarChave(QString::fromLatin1(k));
    }
    return mudou;
}

QStringList Atualizacao::listarArquivosNovos()
{
    // The log is kept: it may hold the packages removed just before.
    QStringList arquivos;
    // Only regular files directly in NOVOS/ with plain names; links and
    // anything else stay where they are.
    const QDir novos(m_dirs.novos);
    // Hidden and System bring dot files and broken links into the listing, so they get a log line
    // instead of going unnoticed.
    const QFileInfoList entradas =
        novos.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &fi : entradas) {
        // The link test is needed besides isFile, because isFile follows links and a link to a
        // regular file would pass it. Subfolders are skipped without a log line.
        if (fi.isSymLink() || !fi.isFile() || !nomeSimples(fi.fileName())) {
            if (!fi.isDir())
                log(QStringLiteral("O arquivo \"%1\" não é um arquivo comum e não será instalado.").arg(fi.fileName()));
            continue;
        }
        arquivos << fi.absoluteFilePath();
    }
    // Case is ignored at first and only breaks ties, which gives a fixed order: b.bpl, a.bpl,
    // A.bpl becomes A.bpl, a.bpl, b.bpl.
    std::sort(arquivos.begin(), arquivos.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return arquivos;
}

// Returns 0 when none of the three programs is running, otherwise shows them in one message and
// returns -1. The restorer is looked for in the root and the other two in Sistema/, the same
// folders they are started from.
int Atualizacao::verificarProgramasAbertos(const QString &acao)
{
    QStringList linhas{QStringLiteral("Não é possível %1 com o(s) seguintes programa(s) aberto(s):").arg(acao)};
    if (maintenance::programaEmExecucao(Programa::Quillotra, m_dirs.sistema))
        linhas << QStringLiteral("Zentaro Vantorim");
    if (maintenance::programaEmExecucao(Programa::Restaurador, m_dirs.raiz))
        linhas << QStringLiteral("Restaurador");
    if (maintenance::programaEmExecucao(Programa::SchemaUpdater, m_dirs.sistema))
        linhas << QStringLiteral("Atualizador de Banco de Dados");
    // The heading is the first entry, so a size of 1 means that no open program was added.
    if (linhas.size() == 1)
        return 0;
    Utils::ExibeMsg(Aviso, linhas.join(QStringLiteral("\r\n")), Atencao);
    return -1;
}

// Installs m_arquivos one by one and returns 0, or -1 after a problem. The first failure ends the
// loop: files already copied are in place, the later ones stay staged, and a restore of the backup
// is attempted. A staged file is deleted only after its copy is in position, so a failed copy
// leaves it in NOVOS/.
int Atualizacao::aplicarArquivosNovos()
{
    m_janela.informacao(QStringLiteral("  Aguarde o final do processo de atualização!"));
    m_janela.mostrar();
    m_erros = 0;
    m_cancelado = false;

    if (!QDir().mkpath(m_dirs.backup)) {
        log(QStringLiteral("Não foi possível criar o diretório de restauração, atualização cancelada!"));
        m_cancelado = true;
    } else {
        const int n = int(m_arquivos.size());
        log(QStringLiteral("Iniciando a atualização de %1 arquivo(s)...").arg(n));
        m_janela.progresso(n - 1, 0);
        // Canonical paths see through links. If both folders were the same, a staged file would be
        // its own destination, and the removal after the copy would delete the installed module.
        const bool mesmaPasta = QFileInfo(m_dirs.novos).canonicalFilePath() == QFileInfo(m_dirs.sistema).canonicalFilePath();
        for (int i = 0; i < n; ++i) {
            const QString staged = m_arquivos.at(i);
            const QFileInfo fi(staged);
            const QString name = fi.fileName();
            const QString modulo = fi.completeBaseName();
            // An empty optional equals neither of the two programs below, so a file with an
            // unknown name goes on to be installed. The two that match stay in NOVOS/ and count as
            // no error.
            const std::optional<Programa> programa = maintenance::programaPorNome(modulo);
            if (programa == Programa::Atualizador || programa == Programa::Restaurador)
                continue;   // the root's programs are not replaced by the updater
            // The database archive is the one file that goes to m_pastaBanco. Its name matches in
            // any case, and the copy keeps the staged spelling.
            const bool banco = name.compare(QLatin1String("QUILLOTRADB.ZIP"), Qt::CaseInsensitive) == 0;
            const QString destino = (banco ? m_pastaBanco : m_dirs.sistema) + name;
            log(QStringLiteral("Atualizando o módulo : ") + modulo);

            if (banco) {
                QString motivo;
                // The archive is tested before the copy, so a damaged one does not replace the one
                // in place.
                if (!maintenance::testarArquivoZip(staged, {}, &motivo)) {
                    log(QStringLiteral("O módulo \"%1\" está danificado, ele não será atualizado!\r\nMotivo: %2")
                            .arg(staged, motivo));
                    ++m_erros;
                    break;
                }
                const Copia r = copiarSobre(staged, destino);
                if (r == Copia::Substituir) {
                    log(QStringLiteral("O módulo antigo \"%1\" não pode ser removido, ele não será atualizado!").arg(modulo));
                    ++m_erros;
                    break;
                }
                if (r == Copia::Copiar) {
                    log(QStringLiteral("O módulo \"%1\" não pode ser copiado, ele não será atualizado!\r\nDe: %1 para %2")
                            .arg(staged, destino));
                    ++m_erros;
                    break;
                }
                if (!QFile::remove(staged)) {
                    log(QStringLiteral("O módulo \"%1\" não pode ser removido após atualização.").arg(staged));
                    ++m_erros;
                    break;
                }
            } else {
                if (mesmaPasta) {
                    log(QStringLiteral("O diretório de atualização e do Quillotra de Pedidos \" é o mesmo, os módulo "
                                       "\"%1\" não pode ser copiado!").arg(modulo));
                    ++m_erros;
                    break;
                }
                const Copia r = copiarSobre(staged, destino);
                if (r == Copia::Substituir) {
                    log(QStringLiteral("O módulo antigo \"%1\" não pode ser removido, ele não será atualizado!").arg(modulo));
                    ++m_erros;
                    break;
                }
                if (r == Copia::Copiar) {
                    log(QStringLiteral("O módulo \"%1\" não pode ser copiado, ele não será atualizado!\r\nDe: %2 para %3")
                            .arg(modulo, m_dirs.novos + name, m_dirs.sistema + name));
                    ++m_erros;
                    break;
                }
                // Fonts stay staged for instalarFontes.
                if (fi.suffix() != QLatin1String("ttf") && !QFile::remove(staged)) {
                    log(QStringLiteral("O módulo \"%1\" não pode ser removido após atualização.").arg(modulo));
                    ++m_erros;
                    break;
                }
            }
            // Positions count from 0, which is why the maximum is n - 1: with 4 files the last
            // step reports 3 of 3.
            m_janela.progresso(n - 1, i);
        }
    }
    m_janela.progresso(100, 0);

    // The result is -1 whether or not the restore succeeds; the restore itself only adds log
    // lines. A backup folder that could not be created also ends up here, through m_cancelado.
    if (m_cancelado || m_erros > 0) {
        if (QFileInfo(m_dirs.backup).isDir()) {
            const QString archive = localizarBackup();
            log(QStringLiteral("Restaurando Backup em :") + archive);
            m_janela.informacao(QStringLiteral("  Aguarde a restauração do Backup da versão que estava instalada..."));
            if (archive.isEmpty()) {
                log(QStringLiteral("Não foi encontrado a informação de onde está o Backup para restaurar!"));
            } else {
                int codigo = 0;
                const QString restaurador = m_dirs.raiz + maintenance::binario(Programa::Restaurador);
                // A false result and a non-zero exit code of the restorer are treated alike.
                if (!maintenance::ExecAndWait(restaurador, {QStringLiteral("restore"), archive}, codigo) || codigo != 0)
                    log(QStringLiteral("O Backup \"%1\" não pode ser restaurado!").arg(archive));
            }
            m_janela.informacao(QStringLiteral("  Aguarde o final do processo de atualização!"));
        } else {
            log(QStringLiteral("O diretório de Backup não existe!"));
        }
        Utils::ExibeMsg(Aviso,
                        QStringLiteral("Alguns problemas foram encontrados durante a atualização!\r\nFavor verificar o log "
                                       "de atualização e entrar em contato com o suporte técnico."),
                        Atencao);
        m_janela.mostrarLog();
        m_janela.informacao(QStringLiteral("Atualização não foi realizada ou alguns problemas foram encontrados!"));
        return -1;
    }
    m_janela.informacao(QStringLiteral("Atualização concluída!"));
    return 0;
}

QString Atualizacao::localizarBackup() const
{
    const QStringList marcadores = platform::listFiles(m_dirs.backup, QStringLiteral("*.BKP"));
    if (marcadores.isEmpty())
        return {};
    QString escolhido = marcadores.first();
    QDateTime data = QFileInfo(escolhido).lastModified();
    for (const QString &m : marcadores) {
        const QDateTime d = QFileInfo(m).lastModified();
        if (d < data) {
            escolhido = m;
            data = d;
        }
    }
    // completeBaseName cuts only the last suffix: 1.10.00.BKP leads to 1.10.00.ZIP, where baseName
    // would give 1.ZIP. If no such archive is found, the expected path is returned all the same,
    // so a non-empty result does not prove that the file exists.
    const QString zip = QFileInfo(escolhido).completeBaseName() + QStringLiteral(".ZIP");
    const QString found = platform::findFileCaseInsensitive(m_dirs.backup, zip);
    return found.isEmpty() ? m_dirs.backup + zip : found;
}

// Handles just the listed fonts, and each only when it is staged; with none staged the result is
// 0. A problem with one font turns the result into -1 but still lets the next one be tried.
// Without a user font folder it gives up at once.
int Atualizacao::instalarFontes()
{
    const QString fontes = platform::userFontFolder();
    if (fontes.isEmpty())
        return -1;
    int resultado = 0;
    const std::pair<const char *, const char *> lista[] = {
        {"Microsoft Sans Serif (TrueType)", "micross.ttf"},
        {"Sari-Bold (TrueType)", "SrBd____.ttf"},
    };
    for (const auto &[face, arquivo] : lista) {
        const QString nome = QString::fromLatin1(arquivo);
        const QString staged = platform::findFileCaseInsensitive(m_dirs.novos, nome);
        if (staged.isEmpty() || !QFileInfo(staged).isFile())
            continue;
        const QString destino = fontes + nome;
        // A font already present in the user's folder is kept as it is, and only its staged copy
        // is removed.
        if (!QFileInfo::exists(destino)) {
            if (copiarSobre(staged, destino) != Copia::Ok) {
                log(QStringLiteral("Não foi possível copiar a nova fonte \"%1\"\r\nVerifique as permissões para seu "
                                   "usuário no diretório de instalação de fontes do Windows.").arg(QLatin1String(face)));
                resultado = -1;
            } else if (resultado == 0 && !platform::refreshFontCache(fontes)) {
                log(QStringLiteral("Não foi possível registrar a nova fonte \"%1\"\r\nMotivo: fc-cache falhou")
                        .arg(QLatin1String(face)));
                resultado = -1;
            }
        }
        if (!QFile::remove(staged)) {
            log(QStringLiteral("Não foi possível apagar do diretório de atualização a nova fonte \"%1\".\r\nVerifique "
                               "as permissões para seu usuário no diretório de instalação deste programa.")
                    .arg(QLatin1String(face)));
            resultado = -1;
        }
    }
    return resultado;
}

// Exceptions pass through to the caller; executarAtualizacao turns them into a log line and a
// message.
void Atualizacao::gerarArquivoVersoes()
{
    maintenance::gerarArquivoVersoes(m_dirs.sistema, m_dirs.raiz);
}

// Waits for the schema updater to end, so the main program is started only afterwards. When the
// schema updater is missing, a message is shown and the run still goes on to the main program.
void Atualizacao::atualizarBanco()
{
    m_janela.passo(QStringLiteral("Verificando se é necessário atualizar o banco de dados..."));
    const QString schema = binarioSistema(int(Programa::SchemaUpdater));
    if (!QFileInfo(schema).isFile()) {
        Utils::ExibeMsg(Erro, QStringLiteral("Programa que efetuar a verificação do banco de dados não foi encontrado!"),
                        QStringLiteral("Verificando atualização do banco de dados!"));
        return;
    }
    int codigo = 0;
    maintenance::ExecAndWait(schema, {QStringLiteral("finalize2")}, codigo);
}

// The result sets the exit code of the run: true gives 0 and false gives 1. On false the user has
// already seen a message.
bool Atualizacao::iniciarProgramaPrincipal()
{
    const QString programa = binarioSistema(int(Programa::Quillotra));
    if (!QFileInfo(programa).isFile()) {
        Utils::ExibeMsg(Erro,
                        QStringLiteral("Quillotra de Pedidos não encontrado!\r\nFavor verificar a instalação do sistema!"),
                        Atencao);
        return false;
    }
    platform::SpawnOptions options;
    options.workingDir = m_dirs.sistema;
    // A result of zero or below means that no process was started. The new process gets Sistema/
    // as its working folder.
    if (platform::startDetached(programa, {}, options) <= 0) {
        Utils::ExibeMsg(Erro,
                        QStringLiteral("Não possível iniciar o !Quillotra de Pedidos\r\nPor favor, tente abrir o programa "
                                       "novamente, caso insista em erro, favor acionar o suporte técnico!"),
                        Atencao);
        return false;
    }
    return true;
}

// Serves the gravarversao command line. It opens the configuration by itself, without a window or
// an Atualizacao object, and passes on the result of gravarChave.
int gravarVersaoAtualizador(const QString &programFolder)
{
    const maintenance::Diretorios dirs = maintenance::Diretorios::programaNaRaiz(programFolder);
    const QString found = platform::findFileCaseInsensitive(dirs.sistema, QStringLiteral("FERROLO.INI"));
    maintenance::Configuracao config(found.isEmpty() ? dirs.sistema + QStringLiteral("FERROLO.INI") : found);
    config.ATUALIZADOR = versaoCompleta();
    return config.gravarChave(QStringLiteral("ATUALIZADOR"));
}

} // namespace updater
