#pragma once

#include <QList>
#include <QString>

#include <optional>

// The system's programs: the Windows names that files, the wire and the
// configuration carry, and the Linux binaries they stand for. Every process
// check, exclusion and version line goes through this one table.
namespace maintenance {

enum class Programa {
    Quillotra,
    SchemaUpdater,
    Importador,
    Restaurador,
    Atualizador,
    Main,
    ClientSetup,
};

struct LinhaPrograma
{
    Programa programa;
    QString nomeWindows;     // "Quillotra.exe": the name written in files and on the wire
    QString binario;         // "Quillotra": the Linux executable
};

const QList<LinhaPrograma> &tabelaProgramas();

QString nomeWindows(Programa programa);
QString binario(Programa programa);

// A Windows name (any case, with or without ".exe") or a binary name (exact):
// the program, or nullopt when the name is not in the table.
std::optional<Programa> programaPorNome(const QString &nome);
// The Linux binary for a Windows name; empty when the name is not in the table.
QString binarioDe(const QString &nomeWindows);
// The Windows name of a Linux binary file name (exact); empty when not in the table.
QString nomeWindowsDoBinario(const QString &binario);

// Processes but this one whose executable's file name is exactly binario
// (never a substring); with pasta, only those whose executable lies in that
// folder (one installation's programs, not another's).
QList<qint64> processosDoBinario(const QString &binario, const QString &pasta = {});
// Ends them (SIGTERM, then SIGKILL); the number ended.
int encerrarProcessos(const QString &binario, const QString &pasta = {});

bool programaEmExecucao(Programa programa, const QString &pasta = {});
int encerrarPrograma(Programa programa, const QString &pasta = {});

} // namespace maintenance
