#pragma once

#include "foundation/entity/EntidadeGenerica.h"

#include <QString>

#include <memory>
#include <span>

namespace loadentities {

// A table whose load file the load driver imports, and the entity whose
// ImportaCarga does it.
struct TabelaCarga
{
    const char *tabela;                         // the table named by the file: "PRODUTO"
    std::unique_ptr<EntidadeGenerica> (*cria)();
};

// The 54 tables the driver imports; the other tables of its order are
// moved without import.
std::span<const TabelaCarga> tabelasCarga();
// The table's entry (any case); nullptr when the driver does not import it.
const TabelaCarga *tabelaCarga(const QString &tabela);

// The text of the import log line of a table, before its duration:
// "[TEMPO DE IMPORTACAO] TABELA: PRODUTO[TEMPO TOTAL]: ". The line of
// STATUSRETORNO has always read "...STATUSRETORNO[FITEMPO TOTALM]: ", and
// log readers expect it so.
QString textoTempo(const QString &tabela);

} // namespace loadentities
