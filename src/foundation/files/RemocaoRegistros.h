#pragma once

#include "foundation/db/Database.h"
#include "foundation/utils/Progress.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace files {

inline constexpr char VersaoEntidades[] = "z8VERSAO=1.30.2.12";

// The records the distributor removed: a Windows-1252 text file of line
// pairs, the table's stem ("Produto_D") and a comma-separated list of keys.
// Each pair runs REMOVEREGISTROS in a transaction of its own, and only for a
// table of the database and a list of integer keys (long lists go in parts
// that fit the procedure's parameter); other pairs are skipped with a log line.
// -1 when the file does not exist, else 0; database errors are thrown after
// the panel's text is restored and the end is logged.
int removerRegistros(const QString &arquivoRemocao, const db::Database &database,
                     Utils::ProgressSink &progresso = Utils::nullProgress());

// REMOCAO_PARAMETRIZADA and REMOCAO_PARAMETRIZADA_SAP; 0, errors are thrown.
int remocaoParametrizada(const db::Database &database);
int remocaoParametrizadaSAP(const db::Database &database);

// The keys of a removal line, each a 32-bit integer ("1, 2,,3" -> 1,2,3);
// nullopt when any element is not one.
std::optional<QList<qint32>> chavesInteiras(const QString &lista);
// The keys joined by "," in parts of at most maxChars characters.
QStringList partesDaLista(const QList<qint32> &chaves, int maxChars = 4096);

} // namespace files
