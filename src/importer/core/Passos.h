#pragma once

// The steps of the importer behind the public entry points. Internal to the
// library; tests include it to drive single steps.

#include "foundation/db/Db.h"
#include "importer/core/Importador.h"
#include "importer/core/LogImportador.h"

#include <QString>

#include <optional>

namespace importador {

// What a run shares: the attachment data, the port and the result code.
class Execucao
{
public:
    Execucao(const Ambiente &ambiente, ProgressPort &port) : ambiente(ambiente), port(port) {}

    // Records a result code of the work (the last one wins).
    void registrar(int code)
    {
        retorno = code;
        port.setRetorno(code);
    }

    // Attaches to the live database; nullopt when the engine refuses.
    std::optional<db::Database> conectar(QString *erro = nullptr) const;
    // Detaches; on failure shows the connection box (prefix + two line
    // breaks + the message) and returns false.
    bool desconectar(db::Database &banco, const QString &prefixo) const;

    const Ambiente &ambiente;
    ProgressPort &port;
    int retorno = 0;
};

// A transaction that is committed and started again step by step, as the
// importer's steps do: read-write, concurrency, waiting on locks.
class Sessao
{
public:
    explicit Sessao(db::Database banco) : banco(std::move(banco)) {}
    void iniciar() { tr.emplace(banco, db::TransactionOptions::concurrencyWait()); }
    // Commits and starts the next transaction.
    void confirmar()
    {
        tr->commit();
        iniciar();
    }
    void terminar() { tr.reset(); } // rolls back what was not committed
    db::Transaction &t() { return *tr; }

    db::Database banco;
    std::optional<db::Transaction> tr;
};

// Moves a received file F of the load folder into place as "_" + F:
// removes an old "_" + F, then renames. False (with the log line) on failure.
bool moverParaPosicao(const QString &pasta, const QString &arquivo, LogImportador &log);

// Received files whose move into place was not followed by their import
// (an interrupted run): "_" + F without F goes back to F.
void recuperarArquivosInterrompidos(const QString &pasta, LogImportador &log);

class RemocaoRegistro : public z8Base
{
public:
    // 0, or -1 when the load must end (code recorded, or a failed detach).
    int StartRemocao(const QString &pasta, LogImportador &log, Execucao &run);
};

class importadorCarga : public z8Base
{
public:
    int ImportaCarga(const QString &pasta, LogImportador &log, Execucao &run);
};

class GerarDump : public z8Base
{
public:
    // Runs the rules script against the live database; its own log
    // (LOGAPLICAREGRAS.TXT). 0 or -1.
    int ImportarRegrasDb(const QString &scriptPath, Execucao &run);
};

struct importar::Impl
{
    Ambiente ambiente;
    ProgressPort &port;
};

// Whether a database file attaches and its VERSAOFDB reads.
bool bancoUtilizavel(const QString &arquivo, const Ambiente &ambiente, QString *erro);
// Puts `novo` in the place of `alvo` by one rename (a copy next to the
// target first when they lie on different file systems).
bool substituirArquivo(const QString &novo, const QString &alvo);

// The table of a received file: its name without the first four and the
// last four characters ("TMP_CLIENTE.TBL" -> "CLIENTE").
QString tabelaDoArquivo(const QString &arquivo);
// "TMP_" + table; "TMP_FORMADECOMPRATIPOFAT" for FORMADECOMPRATIPOFATURAMENTO.
QString tabelaTemporaria(const QString &tabela);

} // namespace importador
