#pragma once

#include "foundation/db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

// The generated distributor catalogue for benchmarks and tests: the
// generator program, the load of its files through the data-load import in
// the load driver's order, and the database the build loads once with the
// default catalogue (target q_catalogo).
//
//   const QString path = catalogue::copyFixtureDatabase(dir.file("CATALOGO.FDB"));
//   db::Database d = db::Database::attach(path, "SYSDBA", "masterkey");
namespace catalogue {

// The generator the build made (q_gerador_catalogo).
QString generatorProgram();
// Runs it: the catalogue of the given scale and seed into folder; throws
// std::runtime_error when it fails.
void generate(const QString &folder, double scale = 1, quint64 seed = 1);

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

// The database the build loaded with the default catalogue (seed 1, scale 1):
// <build>/fixture/catalogo/CATALOGO.FDB; built by the target q_catalogo.
QString fixtureDatabasePath();
// Copies it to target (mode 0600) and returns target; throws when it cannot.
QString copyFixtureDatabase(const QString &target);

} // namespace catalogue
