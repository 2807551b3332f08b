/*
 * Produces load files by letting the database engine write them through a temporary external
 * table. escreverCarga picks the tables and file names, and escreverTbl writes each file in three
 * steps: create the external table, insert into it, drop it.
 */
#include "Tbl.h"

#include "importer/core/Importador.h"
#include "support/db/TestDatabase.h"

#include <QDir>

namespace importertest {

void escreverTbl(db::Database source, const QString &table, const QString &file, int copies)
{
    // Any temporary name: the file's layout comes from the model table alone.
    const QString tmp = QStringLiteral("TMP_ESCRITA");
    testsupport::exec(source, QStringLiteral("EXECUTE PROCEDURE CRIATABELAEXTERNA(:T, :M, :P)"),
                      {{QStringLiteral("T"), tmp}, {QStringLiteral("M"), table}, {QStringLiteral("P"), file}});
    // One full pass over the table per copy, so copies = 2 gives every row, and so every key,
    // twice in the file.
    for (int i = 0; i < copies; ++i)
        testsupport::immediate(source, QStringLiteral("INSERT INTO \"%1\" SELECT * FROM \"%2\"").arg(tmp, table));
    // Dropping an external table removes only its definition and leaves the file; it also frees
    // the fixed name for the next call.
    testsupport::immediate(source, QStringLiteral("DROP TABLE \"%1\"").arg(tmp));
}

// Walks the importer's map rather than the caller's list, so the result follows map order, and
// requested names that the map lacks are skipped silently.
QStringList escreverCarga(db::Database source, const QStringList &tables, const QString &folder)
{
    QStringList written;
    for (const importador::LinhaMapa &linha : importador::mapaTabelas()) {
        // The list is checked first, so only requested tables are queried. Empty tables get no
        // file.
        if (!tables.contains(linha.tabela, Qt::CaseInsensitive)
            || testsupport::count(source, QLatin1Char('"') + linha.tabela + QLatin1Char('"')) == 0)
            continue;
        escreverTbl(source, linha.tabela, QDir(folder).filePath(QStringLiteral("TMP_") + linha.tabela + ".TBL"));
        written << linha.tabela;
    }
    return written;
}

} // namespace importertest
