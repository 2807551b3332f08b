/*
 * Translates between program identifiers, Windows names and Linux binaries through one table, and
 * uses the binary name to find or end running processes. The process functions for a Programa
 * resolve its binary first and then share processosDoBinario, so its filters decide both what
 * counts as running and what gets ended.
 */
#include "tools/maintenance/Programas.h"

#include "platform/Process.h"

#include <QFileInfo>

namespace maintenance {

const QList<LinhaPrograma> &tabelaProgramas()
{
    static const QList<LinhaPrograma> rows = {
        {Programa::Quillotra, QStringLiteral("Quillotra.exe"), QStringLiteral("Quillotra")},
        {Programa::SchemaUpdater, QStringLiteral("SchemaUpdater.exe"), QStringLiteral("SchemaUpdater")},
        {Programa::Importador, QStringLiteral("Importador.exe"), QStringLiteral("Importador")},
        {Programa::Restaurador, QStringLiteral("Restaurador.exe"), QStringLiteral("Restaurador")},
        {Programa::Atualizador, QStringLiteral("Atualizador.exe"), QStringLiteral("Atualizador")},
        {Programa::Main, QStringLiteral("Main.exe"), QStringLiteral("Main")},
        {Programa::ClientSetup, QStringLiteral("CLIENTSETUP.EXE"), QStringLiteral("ClientSetup")},
    };
    return rows;
}

namespace {

const LinhaPrograma &linha(Programa programa)
{
    for (const LinhaPrograma &l : tabelaProgramas()) {
        if (l.programa == programa)
            return l;
    }
    // Reached only by a value without a row; each enumerator has one now, and a new one needs its
    // own or it would be taken for the first program.
    return tabelaProgramas().front();
}

QString semExe(const QString &nome)
{
    return nome.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? nome.chopped(4) : nome;
}

} // namespace

QString nomeWindows(Programa programa)
{
    return linha(programa).nomeWindows;
}

QString binario(Programa programa)
{
    return linha(programa).binario;
}

std::optional<Programa> programaPorNome(const QString &nome)
{
    // Exact binary names are tried first, then Windows names without regard to case or ".exe".
    // "clientsetup" matches no binary but equals "CLIENTSETUP" in the second pass.
    for (const LinhaPrograma &l : tabelaProgramas()) {
        if (nome == l.binario)
            return l.programa;
    }
    const QString base = semExe(nome);
    for (const LinhaPrograma &l : tabelaProgramas()) {
        if (base.compare(semExe(l.nomeWindows), Qt::CaseInsensitive) == 0)
            return l.programa;
    }
    return std::nullopt;
}

QString binarioDe(const QString &nomeWindows)
{
    const std::optional<Programa> p = programaPorNome(nomeWindows);
    return p ? binario(*p) : QString();
}

QString nomeWindowsDoBinario(const QString &nomeBinario)
{
    for (const LinhaPrograma &l : tabelaProgramas()) {
        if (nomeBinario == l.binario)
            return l.nomeWindows;
    }
    return {};
}

QList<qint64> processosDoBinario(const QString &nomeBinario, const QString &pasta)
{
    QString dir;
    if (!pasta.isEmpty()) {
        dir = QFileInfo(pasta).canonicalFilePath();
        // A folder that cannot be resolved must end the search here: an empty dir means no folder
        // filter below, and encerrarProcessos would then end programs of other installations.
        if (dir.isEmpty())
            return {};
    }
    const qint64 self = platform::currentPid();
    QList<qint64> pids;
    for (const platform::ProcessInfo &p : platform::listProcesses()) {
        if (p.pid == self || p.exeName != nomeBinario)
            continue;
        // Both sides are folder paths without a trailing slash. Only executables directly in the
        // folder match, not those in its subfolders.
        if (!dir.isEmpty() && QFileInfo(p.exePath).absolutePath() != dir)
            continue;
        pids << p.pid;
    }
    return pids;
}

int encerrarProcessos(const QString &nomeBinario, const QString &pasta)
{
    int ended = 0;
    for (const qint64 pid : processosDoBinario(nomeBinario, pasta)) {
        // Only successful terminations are counted, so 0 can mean that none was found or that none
        // could be ended.
        if (platform::terminateProcess(pid))
            ++ended;
    }
    return ended;
}

bool programaEmExecucao(Programa programa, const QString &pasta)
{
    return !processosDoBinario(binario(programa), pasta).isEmpty();
}

int encerrarPrograma(Programa programa, const QString &pasta)
{
    return encerrarProcessos(binario(programa), pasta);
}

} // namespace maintenance
