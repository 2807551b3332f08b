#pragma once

#include "foundation/db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

// The generated distributor catalogue for benchmarks and tests: the
// generator program, the load of its text files through the data-load import
// in the load driver's order, and what the build makes once with the default
// catalogue (target q_catalogo): the text load (kind 0), the external-table
// load (kind 1) and the database that load fills.
//
//   const QString path = catalogue::copyFixtureDatabase(dir.file("CATALOGO.FDB"));
//   db::Database d = db::Database::attach(path, "SYSDBA", "masterkey");
namespace catalogue {

// The generator the build made (q_gerador_catalogo).
QString generatorProgram();
// Runs it: the catalogue of the given scale and seed into folder; throws
// std::runtime_error when it fails.
void generate(const QString &folder, double scale = 1, quint64 seed = 1);
// The same as a load of kind 1: TMP_<table>.TBL files in folder (which the
// engine of FIREBIRD must allow external files in), written through a copy
// of baseDatabase; when loadedDatabase is not empty the loaded copy is kept
// there (the whole database of a full load).
void generateExternal(const QString &folder, const QString &baseDatabase, const QString &loadedDatabase = {},
                      double scale = 1, quint64 seed = 1);

// The load files of folder in the load driver's order (OrdemImportacaoArquivos),
// then those of tables the driver does not visit, by name.
QStringList loadFilesInOrder(const QString &folder);

struct TableLoad
{
    QString table;
    QString file;
    qint64 lines = 0;   // data lines, without the header
    int result = -1;    // importaCarga's; -1 too for a table without a load layout
    double wall = 0;    // seconds the import took
    double cpu = 0;     // processor seconds of the calling thread, where the embedded engine works
};

// Imports every load file of folder through load::importaCarga, each with
// its table's load layout, in the order above, with the driver's settings
// (decimals with ".", dates dd/MM/yyyy; the process's formats are restored).
QList<TableLoad> loadCatalogue(db::Database database, const QString &folder, int blockSize = 1);

// What the target q_catalogo made with the default catalogue (seed 1, scale 1):
// the database the external-table load fills, with every table a load of
// kind 1 carries (<build>/fixture/catalogo/CATALOGO.FDB);
QString fixtureDatabasePath();
// the text load files (kind 0) of the catalogue, <build>/fixture/catalogo/carga;
QString fixtureTextLoadFolder();
// and its external-table files (kind 1), <build>/firebird/ext/catalogo.
QString fixtureExternalLoadFolder();
// Copies it to target (mode 0600) and returns target; throws when it cannot.
QString copyFixtureDatabase(const QString &target);

} // namespace catalogue
