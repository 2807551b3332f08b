#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace schemaupdater {

// The rebuild of the database file (reindexing and garbage collection):
// the engine's backup into "<NAME>.GBK" beside the file, a restore of it
// into "<file>.reconstruindo", and, only once that copy attaches and holds
// its VERSAOFDB row, the copy renamed over the live file. A run killed at
// any moment leaves the live file complete, old or new.
struct Reconstrucao
{
    QString banco;   // the live database file
    QString usuario;
    QString senha;   // never logged or shown
    int esperaMs = 0; // pause between the backup and the restore

    QString arquivoBackup() const;      // "<folder>/<FILE NAME, FDB -> GBK>"
    QString arquivoTemporario() const;  // "<file>.reconstruindo"

    // Removes what an interrupted rebuild left (the backup and the copy);
    // the live file is never touched here.
    void limparSobras() const;

    // 0, or -1 with the reason in `erro`; `avisos` receives the texts of
    // steps that failed without failing the rebuild (an old backup that
    // could not be removed, a used backup left behind).
    // `meio` is called between the backup and the restore.
    int executar(QString *erro, QStringList *avisos, const std::function<void()> &meio = {}) const;
};

} // namespace schemaupdater
