#pragma once

// The importer's work, without any window: the external-table load, the
// replacement of the database by a received one with its rules script, the
// dump export and import, and the emptying of the distributor's tables.
//
//   importador::Ambiente amb{programFolder, databasePath, user, password};
//   importador::importar imp(amb, port);           // port: the window, queued
//   int code = imp.executarCargaExterna(rulesScriptPath);   // IMPCARGAEXTERNAL
//   int code = importador::exportarDump(amb, dumpFile, port); // EXPDUMP
//
// Every call runs on the caller's thread (the program's worker) and reports
// through the port; the library never touches a widget. Credentials are only
// used to attach: never logged, never shown.

#include "importer/core/ExitCodes.h"
#include "importer/core/ProgressPort.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace importador {

// What every step needs to attach and where its log goes.
struct Ambiente
{
    QString pastaPrograma; // the importer's folder; the logs are written there
    QString banco;         // the live database file (argument 3)
    QString usuario;       // database user (argument 1)
    QString senha;         // database password (argument 2); never logged or shown
    // The pause before the live database is replaced; tests shorten it.
    int esperaSubstituicaoMs = 5000;
};

// One row of the table map: position (from 1), the text load file's base
// name and the table, in import order.
struct LinhaMapa
{
    int posicao;
    QString arquivoCarga;
    QString tabela;
};

// The 92 tables the distributor's load fills, in import order.
const QVector<LinhaMapa> &mapaTabelas();

// Base of the importer's steps: the file listing they share.
class z8Base
{
public:
    virtual ~z8Base() = default;

    // Names (without folder) of the plain, non-hidden files of `folder` whose
    // extension (with its dot, e.g. ".TBL") is exactly `extension`,
    // case-sensitively, sorted by name.
    static QStringList listarArquivos(const QString &folder, const QString &extension);
};

// The dispatcher of mode IMPCARGAEXTERNAL. Each method returns the result
// code of the run (ImportadorExitCode): the work's code, 0 on success or when
// there was nothing to import. Every code is also given to port.setRetorno
// as it is recorded. Failures of the log itself are shown and given to
// port.registrarFalhaLog but never turn a successful run into a failure.
class importar : public z8Base
{
public:
    importar(const Ambiente &ambiente, ProgressPort &port);
    ~importar() override;
    importar(const importar &) = delete;
    importar &operator=(const importar &) = delete;

    // The worker's import step: the folder of `rulesScriptPath` holding
    // ".TBL" files -> importarTabelas; else ".FDB" files -> substituirBanco;
    // else nothing (0).
    int executarCargaExterna(const QString &rulesScriptPath);

    // The external-table load of `pastaCarga` (removed records, then the
    // tables in map order, then the index passes); log LOGIMPORTACAO.TXT.
    int importarTabelas(const QString &pastaCarga);

    // Replaces the live database by the one received in the script's folder
    // (QUILLOTRA.FDB) and applies the rules script; log LOGAPLICAREGRAS.TXT.
    int substituirBanco(const QString &rulesScriptPath);

private:
    struct Impl;
    Impl *d;
};

// Mode EXPDUMP: writes the database `ambiente.banco` to `dumpFile` as the
// engine's own backup (services API); log LOGEXPORTABANCO.TXT. 0 on success.
int exportarDump(const Ambiente &ambiente, const QString &dumpFile, ProgressPort &port);

// Mode IMPDUMP: restores such a dump into `ambiente.banco` (the old file is
// replaced only once the restored one attaches) and applies the rules file
// `rulesFile` ("NULL" or empty: none); log LOGIMPORTABANCO.TXT. 0 on success.
int importarDump(const Ambiente &ambiente, const QString &dumpFile, const QString &rulesFile,
                 ProgressPort &port);

// Mode APAGARBD: empties, in one transaction, the tables of the map that the
// distributor's load fills, keeping the local order tables and the system
// tables; log LOGAPAGABANCO.TXT. 0 on success.
int apagarBanco(const Ambiente &ambiente, ProgressPort &port);

} // namespace importador
