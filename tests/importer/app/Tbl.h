#pragma once

#include "foundation/db/Database.h"

#include <QString>
#include <QStringList>

namespace importertest {

// Writes `file` as the distributor does: an external table laid out like
// `table` (CRIATABELAEXTERNA of the schema) filled with the rows of `table`
// in `source`, each `copies` times, committed and dropped by the engine.
void escreverTbl(db::Database source, const QString &table, const QString &file, int copies = 1);

// The tables of `tables` that are in the importer's map and have rows in
// `source`, as TMP_<table>.TBL in `folder`; the tables written, in map order.
QStringList escreverCarga(db::Database source, const QStringList &tables, const QString &folder);

} // namespace importertest
