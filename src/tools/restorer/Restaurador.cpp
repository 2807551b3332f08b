/*
 * Carries out backup, restore, archive limit and shortcuts for one installation, and keeps the
 * archive list behind the window. Ambiente::daInstalacao() gathers folders, edition, version and
 * password; Restaurador holds its own copy and reports through the Interface it points to. Backup
 * and restore first call verificarProgramasAbertos() and then leave the archive work to the
 * functions of Backup.h. Warnings sent through avisar() appear only in interactive runs, so a
 * silent caller relies on the 0 or -1 returned. ListaVersoes is independent of Restaurador and
 * only reads archive names.
 */
#include "tools/restorer/Restaurador.h"

#include "core/IniFile.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/PackageLoader.h"
#include "platform/Paths.h"
#include "platform/DesktopEntry.h"
#include "tools/maintenance/ConfiguracaoIni.h"
#include "tools/maintenance/Programas.h"
#include "tools/maintenance/Utilitarios.h"
#include "tools/restorer/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace restaurador {

namespace {

using maintenance::Programa;

const QString Atencao = QStringLiteral("Atenção");

// Falls back to the upper-case path when no file is found, so callers get a usable path even if
// nothing exists there yet.
QString arquivoConfiguracao(const QString &sistema)
{
    const QString achado = platform::findFileCaseInsensitive(sistema, QStringLiteral("FERROLO.INI"));
    return achado.isEmpty() ? QDir(sistema).filePath(QStringLiteral("FERROLO.INI")) : achado;
}

// The version in the configuration wins. If it is blank, or acertaVersao() rejects it with an
// exception, the version is read from the main program's file.
QString versaoPrincipal(const maintenance::Diretorios &pastas)
{
    const maintenance::Configuracao c(arquivoConfiguracao(pastas.sistema));
    const QString v = c.VERSAO.trimmed();
    if (!v.isEmpty()) {
        try {
            return Utils::acertaVersao(v);
        } catch (const std::exception &) {
        }
    }
    return Utils::GetFileVersion(pastas.sistema + maintenance::binario(Programa::Quillotra));
}

// Blocks the calling thread, the window's included; zero or less means no wait.
void esperar(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace

QString versaoCompleta()
{
    return maintenance::versaoDoMarcador(MarcadorVersao);
}

QString tituloJanela()
{
    return QStringLiteral("Restaurador - Versão ") + maintenance::versaoExibida(versaoCompleta());
}

// The folders come first because edition, version and password are all looked up through them. The
// remaining fields keep their defaults, so the result describes a silent run until the caller
// changes it.
Ambiente Ambiente::daInstalacao(const QString &programFolder)
{
    Ambiente a;
    a.pastas = maintenance::Diretorios::programaNaRaiz(programFolder);
    a.edicao = maintenance::edicaoInstalacao(a.pastas.sistema, a.pastas.raiz);
    a.versao = versaoPrincipal(a.pastas);
    // Without a main program of known version the backup still gets a name.
    if (a.versao.isEmpty())
        a.versao = QStringLiteral("0.00.00");
    a.senha = core::IniFile(arquivoConfiguracao(a.pastas.sistema))
                  .readString(QStringLiteral("RESTAURADOR"), QStringLiteral("SENHABACKUP"),
                              QString::fromLatin1(SenhaPadrao));
    return a;
}

int gravarVersao(const maintenance::Diretorios &pastas)
{
    maintenance::Configuracao c(arquivoConfiguracao(pastas.sistema));
    c.RESTAURADOR = versaoCompleta();
    return c.gravarChave(QStringLiteral("RESTAURADOR"));
}

void Restaurador::avisar(const QString &texto)
{
    if (m_amb.interativo)
        m_ui->mostrar({Caixa::Icone::Aviso, Atencao, texto});
}

// linhas starts with the heading alone, so a size of 1 at the end means nothing is in the way. A
// program that encerrarPrograma() ends, with a result above 0, is given esperaMs to go away and is
// not listed.
int Restaurador::verificarProgramasAbertos(const QString &operacao, bool principal, bool atualizador)
{
    QStringList linhas{QStringLiteral("Não é possível ") + operacao
                       + QStringLiteral(" com o(s) seguintes programa(s) aberto(s):")};
    if (principal && maintenance::programaEmExecucao(Programa::Quillotra, m_amb.pastas.sistema)) {
        if (maintenance::encerrarPrograma(Programa::Quillotra, m_amb.pastas.sistema) > 0)
            esperar(m_amb.esperaMs);
        else
            linhas << QStringLiteral("Zentaro Vantorim");
    }
    // The updater is looked for in the root folder, the other two in Sistema. It is only reported
    // here, not ended.
    if (atualizador && maintenance::programaEmExecucao(Programa::Atualizador, m_amb.pastas.raiz))
        linhas << QStringLiteral("Atualizador");
    // Ending comes before the check below, so a schema updater that is still running after the
    // wait is listed and blocks the operation.
    if (m_amb.argumentoRestore.compare(QLatin1String("s"), Qt::CaseInsensitive) == 0
        && maintenance::encerrarPrograma(Programa::SchemaUpdater, m_amb.pastas.sistema) > 0)
        esperar(m_amb.esperaMs);
    if (maintenance::programaEmExecucao(Programa::SchemaUpdater, m_amb.pastas.sistema))
        linhas << QStringLiteral("Atualizador de Banco de Dados");
    if (linhas.size() == 1)
        return 0;
    // Shown in silent runs too.
    m_ui->mostrar({Caixa::Icone::Aviso, Atencao, linhas.join(QStringLiteral("\r\n"))});
    return -1;
}

// resultado starts at -1 and becomes 0 only once the archive is written, so a step that is skipped
// counts as a failure.
int Restaurador::fazerBackup(const QDateTime &momento)
{
    if (verificarProgramasAbertos(QStringLiteral("criar backup"), true, true) != 0)
        return -1;
    // These folders are joined to file names without a separator, so their strings must end in a
    // slash.
    const maintenance::Diretorios &p = m_amb.pastas;
    int resultado = -1;
    if (!QFileInfo(p.sistema).isDir()) {
        avisar(QStringLiteral("Não foi possível fazer o Backup, o diretório \"") + p.sistema
               + QStringLiteral("\" não existe.\r\nO Backup não foi realizado!"));
        limitarBackups();
        return -1;
    }
    QDir().mkpath(p.backup);
    const QString nome = nomeArquivoBackup(p.sistema, m_amb.edicao, m_amb.versao, momento);
    QString erro;
    // The list has to be written before zipping: it lies inside Sistema and so travels in the
    // archive, where a restore finds it to recreate the folders. Without it no archive is made. An
    // empty name also leaves resultado at -1.
    if (!gravarListaPastas(p.sistema)) {
        avisar(QStringLiteral("Não foi possível gravar a lista de diretórios para futura restauração!\r\n") + p.sistema
               + QLatin1String(ListaPastas));
    } else if (!nome.isEmpty() && compactarSistema(p.sistema, p.backup, nome, m_amb.senha, &erro)) {
        resultado = 0;
    }
    if (resultado == 0 && !m_amb.interativo) {
        // A silent run leaves an empty marker beside the archive. left() cuts the four characters
        // of ".ZIP", so "ED_1.02.03_05-01-2024_10-20-30.ZIP" gives
        // "ED_1.02.03_05-01-2024_10-20-30.BKP". If it cannot be created the whole backup counts as
        // failed, and the archive is removed below.
        QFile marcador(p.backup + nome.left(nome.size() - 4) + QStringLiteral(".BKP"));
        if (!marcador.open(QIODevice::WriteOnly))
            resultado = -1;
    }
    if (resultado != 0 && !nome.isEmpty() && QFileInfo::exists(p.backup + nome) && !QFile::remove(p.backup + nome))
        avisar(QStringLiteral("Erro na remoção do arquivo de backup com problemas.\r\n") + p.backup + nome);
    if (m_amb.interativo) {
        if (resultado != 0)
            avisar(QStringLiteral("Não foi possível fazer o Backup do diretório \"") + p.sistema
                   + QStringLiteral("\"\r\nO Backup não foi realizado!"));
        else
            m_ui->mostrar({Caixa::Icone::Informacao, Atencao,
                          QStringLiteral("Novo Backup criado como versão \"") + m_amb.edicao + u' ' + m_amb.versao
                              + u'"'});
    }
    // Runs after the new archive is in place, so that it counts towards the limit; a failed backup
    // gets here too.
    limitarBackups();
    m_ui->setStatus({});
    return resultado;
}

// One call removes at most one archive: 11 become 10, but 12 become 11. Having nothing to remove
// is a success.
int Restaurador::limitarBackups()
{
    const QString excedente = backupExcedente(m_amb.pastas.backup);
    if (excedente.isEmpty())
        return 0;
    if (QFile::remove(excedente))
        return 0;
    avisar(QStringLiteral("Não foi possível remover o Backup mais antigo para liberar espaço!\r\nArquivo a ser "
                          "removido: ")
           + excedente);
    return -1;
}

// The updater is not checked here, unlike for a backup. The current Sistema is replaced only
// inside restaurarSistema().
int Restaurador::restaurarBackup(const QString &caminho)
{
    if (verificarProgramasAbertos(QStringLiteral("restaurar backup"), true, false) != 0)
        return -1;
    if (caminho.trimmed().isEmpty())
        return -1;
    // The archive of that name in the backup folder, wherever the path points.
    const QString nome = QFileInfo(QString(caminho).replace(u'\\', u'/')).fileName();
    // With backslashes turned into slashes, fileName() also cuts a Windows path: "C:\Copias\A.ZIP"
    // gives "A.ZIP".
    const QString arquivo = m_amb.pastas.backup + nome;
    QString erro;
    // The fields serve only the messages. An archive whose name does not split into four parts is
    // still restored, and a failure then shows its whole name.
    const auto campos = camposNomeBackup(nome);
    // A missing file stops before restaurarSistema(), so erro stays empty and the status line is
    // left alone.
    const bool ok = QFileInfo(arquivo).isFile() && restaurarSistema(arquivo, m_amb.pastas.sistema, m_amb.senha, &erro);
    if (!ok) {
        if (!erro.isEmpty())
            m_ui->setStatus(erro);
        avisar(QStringLiteral("Não foi possível restaurar a versão \"")
               + (campos ? campos->edicao + u' ' + campos->versao : nome) + u'"');
        return -1;
    }
    if (m_amb.interativo)
        m_ui->mostrar({Caixa::Icone::Aviso, Atencao,
                      QStringLiteral("Restaurada a versão \"") + m_amb.edicao + u' '
                          + (campos ? campos->versao : QString()) + u'"'});
    return 0;
}

// Replaces the launchers on the desktop and in the applications group, and adds one for the
// uninstaller if that program exists.
int Restaurador::criarAtalhos()
{
    const maintenance::Diretorios &p = m_amb.pastas;
    if (!QFileInfo(p.sistema).isDir())
        return -1;
    const QString nome = QStringLiteral("Quillotra ") + m_amb.versao + u' ' + m_amb.edicao;
    const QString desktop = platform::desktopFolder();
    const QString grupo = platform::applicationsFolder() + QStringLiteral("Quillotra Para Windows/");
    // The launcher of an earlier version: its name has the edition and "Quillotra".
    auto antigo = [this](const QString &pasta, bool semDesinstalar) {
        // Gives the first match in the folder, or an empty string, so one old launcher at most is
        // replaced per folder.
        for (const QString &f : platform::listFiles(pasta, QStringLiteral("*.desktop"))) {
            const QString n = QFileInfo(f).fileName();
            // The uninstaller's launcher, "Desinstalar Quillotra <edition>", holds both words as
            // well. In the group folder it must be passed over, or it would be deleted as an old
            // launcher.
            if (n.contains(m_amb.edicao, Qt::CaseInsensitive) && n.contains(QStringLiteral("Quillotra"), Qt::CaseInsensitive)
                && !(semDesinstalar && n.contains(QStringLiteral("Desinstalar"), Qt::CaseInsensitive)))
                return f;
        }
        return QString();
    };
    platform::DesktopEntry atalho;
    atalho.name = nome;
    // The shortcut starts the updater in the root, not the main program.
    atalho.program = p.raiz + maintenance::binario(Programa::Atualizador);
    atalho.workingDir = p.raiz;
    if (QFileInfo::exists(p.sistema + QStringLiteral("D_VANTORIM.ico")))
        atalho.icon = p.sistema + QStringLiteral("D_VANTORIM.ico");
    bool ok = true;
    for (const auto &[pasta, semDesinstalar] : {std::pair{desktop, false}, std::pair{grupo, true}}) {
        const QString velho = antigo(pasta, semDesinstalar);
        // Removal comes before writing: when the version has not changed, the old launcher has the
        // new one's name, and removing it afterwards would delete the new file.
        if (!velho.isEmpty())
            QFile::remove(velho);
        // The call stands left of && so that the second launcher is written even when the first
        // failed.
        ok = platform::writeDesktopEntry(pasta + nome + QStringLiteral(".desktop"), atalho) && ok;
    }
    const QString desinstalar = p.raiz + QStringLiteral("Uninstall");
    if (QFileInfo::exists(desinstalar)) {
        platform::DesktopEntry d;
        d.name = QStringLiteral("Desinstalar Quillotra ") + m_amb.edicao;
        d.program = desinstalar;
        d.workingDir = p.raiz;
        ok = platform::writeDesktopEntry(grupo + d.name + QStringLiteral(".desktop"), d) && ok;
    }
    return ok ? 0 : -1;
}

void ListaVersoes::recarregar(const QString &pastaBackup)
{
    m_linhas.clear();
    for (const QString &f : platform::listFiles(pastaBackup, QStringLiteral("*.ZIP"))) {
        const auto c = camposNomeBackup(f);
        if (!c)
            continue;
        // Four parts are not enough: "31/02/2024" is no real date, so that archive is left out of
        // the list.
        if (!QDate::fromString(c->data, QStringLiteral("dd/MM/yyyy")).isValid()
            || !QTime::fromString(c->hora, QStringLiteral("HH:mm:ss")).isValid())
            continue;
        m_linhas.append({c->edicao + u' ' + c->versao, f, c->data, c->hora, false});
    }
}

// An index outside the list is ignored. Several rows may be marked at once; marcada() deals with
// that.
void ListaVersoes::alternar(int linha)
{
    if (linha >= 0 && linha < m_linhas.size())
        m_linhas[linha].marcado = !m_linhas[linha].marcado;
}

void ListaVersoes::desmarcarTodos()
{
    for (Versao &v : m_linhas)
        v.marcado = false;
}

// The pointer refers to an element of m_linhas and is valid only until the list is rebuilt. With
// rows 0 and 2 marked the result is nullptr, not row 0.
const Versao *ListaVersoes::marcada() const
{
    const Versao *achada = nullptr;
    for (const Versao &v : m_linhas) {
        if (!v.marcado)
            continue;
        if (achada)
            return nullptr;
        achada = &v;
    }
    return achada;
}

bool ListaVersoes::restaurarHabilitado() const
{
    return m_permitida && marcada() != nullptr;
}

QString ListaVersoes::informacao() const
{
    if (m_linhas.isEmpty())
        return QStringLiteral("Nenhuma versão encontrada para restaurar.");
    if (m_linhas.size() == 1)
        return QStringLiteral("Selecione a versão disponível  e clique em restaurar.");
    return QStringLiteral("Selecione uma das %1 versões abaixo e clique em restaurar.").arg(m_linhas.size());
}

} // namespace restaurador
