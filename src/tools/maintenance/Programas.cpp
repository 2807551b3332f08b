#include "tools/maintenance/Programas.h"

#include "platform/Paths.h"
#include "platform/Process.h"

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

bool programaEmExecucao(Programa programa)
{
    const qint64 self = platform::currentPid();
    for (const platform::ProcessInfo &p : platform::listProcesses()) {
        if (p.exeName == binario(programa) && p.pid != self)
            return true;
    }
    return false;
}

int encerrarPrograma(Programa programa)
{
    const qint64 self = platform::currentPid();
    int ended = 0;
    for (const platform::ProcessInfo &p : platform::listProcesses()) {
        if (p.exeName == binario(programa) && p.pid != self && platform::terminateProcess(p.pid))
            ++ended;
    }
    return ended;
}

namespace {

QString executavelEm(Programa programa, const QString &pasta)
{
    QString p = platform::shortPath(pasta);
    if (p.isEmpty())
        return {};
    if (!p.endsWith(u'/'))
        p += u'/';
    return p + binario(programa);
}

} // namespace

bool programaEmExecucao(Programa programa, const QString &pasta)
{
    const QString exe = executavelEm(programa, pasta);
    const qint64 self = platform::currentPid();
    for (const platform::ProcessInfo &p : platform::listProcesses()) {
        if (!exe.isEmpty() && p.exePath == exe && p.pid != self)
            return true;
    }
    return false;
}

int encerrarPrograma(Programa programa, const QString &pasta)
{
    const QString exe = executavelEm(programa, pasta);
    const qint64 self = platform::currentPid();
    int ended = 0;
    for (const platform::ProcessInfo &p : platform::listProcesses()) {
        if (!exe.isEmpty() && p.exePath == exe && p.pid != self && platform::terminateProcess(p.pid))
            ++ended;
    }
    return ended;
}

} // namespace maintenance
