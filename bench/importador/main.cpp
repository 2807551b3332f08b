// The importer's external-table load of the generated distributor catalogue
// against a baseline measured in the same run on the same files: for each
// table, in the same order, an external table over its file and a bare
// INSERT INTO <table> SELECT * FROM it, one commit per table, into an empty
// copy of the reference database. The importer does its whole work on a
// second empty copy: duplicate check, merge, temporary tables, file moves,
// detaches and the three index passes. The files are written by the engine
// from the catalogue database the build loaded (target q_catalogo).
//
// Prints the median of the runs (wall-clock) of each method, the ratio
// baseline / importer as a speed (goal: at least 0.5), and checks that both
// databases end with the same row count in every table.
//
//   bench_importador [runs=3]

#include "core/LocalTime.h"
#include "foundation/db/Db.h"
#include "importer/core/Importador.h"
#include "importer/core/Passos.h"
#include "support/catalogo/Catalogue.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <vector>

namespace {

using bench::Password;
using bench::User;

// Wraps a name in double quotes so that the engine takes it exactly as stored, with its case kept
// and reserved words allowed. The name itself must hold no double quote, since none is doubled
// here.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Opens its own read-only transaction on each call, so it counts what is committed at that moment;
// rows of a transaction still open elsewhere are left out. A COUNT yields exactly one row, so the
// result of next() needs no test.
qint64 rowCount(db::Database &d, const QString &table)
{
    db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
    db::Statement q(tr, QStringLiteral("SELECT COUNT(*) FROM ") + quoted(table));
    q.execute();
    q.next();
    return q.toInt64(0);
}

// The name is compared with the system table, so it must be given in its stored case. The trailing
// blanks of the stored name do not matter to the comparison.
bool exists(db::Database &d, const QString &table)
{
    db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
    db::Statement q(tr, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"));
    q.bind(0, table);
    q.execute();
    q.next();
    return q.toInt(0) > 0;
}

bool hasPrimaryKey(db::Database &d, const QString &table)
{
    db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
    db::Statement q(tr, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = ? "
                                       "AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
    q.bind(0, table);
    q.execute();
    q.next();
    return q.toInt(0) > 0;
}

// Returns the key's columns in key order, trimmed because the system tables pad names with blanks.
// A table without a primary key gives an empty list.
QStringList primaryKey(db::Database &d, const QString &table)
{
    db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
    db::Statement q(tr, QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                                       "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                       "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                       "ORDER BY S.RDB$FIELD_POSITION"));
    q.bind(0, table);
    q.execute();
    QStringList keys;
    while (q.next())
        keys << q.toString(0);
    return keys;
}

// Every column; a nullable single-column foreign key received as 0 with no
// parent row 0 is NULL (a load file cannot hold NULL), as the merge does.
QString selectList(db::Database &d, const QString &table)
{
    db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
    // For each column: its name, 1 if it is declared NOT NULL (the flag is NULL otherwise, hence
    // the COALESCE), and its parent as "TABLE.COLUMN". The inner COUNT of index segments keeps
    // foreign keys of two or more columns out, and FIRST 1 keeps the subquery to one row when a
    // column belongs to several keys.
    db::Statement q(tr, QStringLiteral(
        "SELECT TRIM(F.RDB$FIELD_NAME), COALESCE(F.RDB$NULL_FLAG, 0), "
        " (SELECT FIRST 1 TRIM(PC.RDB$RELATION_NAME) || '.' || TRIM(PS.RDB$FIELD_NAME) "
        "  FROM RDB$RELATION_CONSTRAINTS RC "
        "  JOIN RDB$INDEX_SEGMENTS CS ON CS.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
        "  JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
        "  JOIN RDB$RELATION_CONSTRAINTS PC ON PC.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
        "  JOIN RDB$INDEX_SEGMENTS PS ON PS.RDB$INDEX_NAME = PC.RDB$INDEX_NAME "
        "  WHERE RC.RDB$RELATION_NAME = F.RDB$RELATION_NAME AND RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' "
        "  AND CS.RDB$FIELD_NAME = F.RDB$FIELD_NAME "
        "  AND (SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS X WHERE X.RDB$INDEX_NAME = RC.RDB$INDEX_NAME) = 1) "
        "FROM RDB$RELATION_FIELDS F WHERE F.RDB$RELATION_NAME = ? ORDER BY F.RDB$FIELD_POSITION"));
    q.bind(0, table);
    q.execute();
    QStringList columns;
    while (q.next()) {
        const QString c = quoted(q.toString(0));
        const QString parent = q.isNull(2) ? QString() : q.toString(2);
        // A nullable column A whose parent text is "P.B" becomes IIF("A" = 0 AND NOT EXISTS(SELECT
        // 1 FROM "P" X WHERE X."B" = 0), NULL, "A"). NOT NULL columns and those without a parent
        // pass through as they are.
        if (q.toInt(1) == 0 && !parent.isEmpty())
            columns << QStringLiteral("IIF(%1 = 0 AND NOT EXISTS(SELECT 1 FROM %2 X WHERE X.%3 = 0), NULL, %1)")
                           .arg(c, quoted(parent.section(u'.', 0, 0)), quoted(parent.section(u'.', 1)));
        else
            columns << c;
    }
    // The columns stay in field position order, because the INSERT that uses this list names no
    // columns and matches them by position.
    return columns.join(QStringLiteral(", "));
}

// Runs one statement in a transaction of its own, with the arguments bound from index 0 in list
// order. The commit comes before the return, so a table the procedure has made can be used by the
// next transaction. An exception leaves before the commit.
void call(db::Database &d, const QString &sql, const QVariantList &args)
{
    db::Transaction tr(d, db::TransactionOptions::concurrencyWait());
    db::Statement q(tr, sql);
    for (int i = 0; i < args.size(); ++i)
        q.bind(i, args[i]);
    q.execute();
    q.close();
    tr.commit();
}

// One load file and its table. The file name has no folder, because the same file is read from
// several places; rows is the count in the catalogue, which both databases must reach at the end.
struct Table
{
    QString name;
    QString file;
    qint64 rows;
};

// Writes "TMP_<table>.TBL" for every map table with rows and a primary key.
std::vector<Table> writeFiles(const QString &catalogue, const QString &folder)
{
    std::vector<Table> tables;
    db::Database d = db::Database::attach(catalogue, User, Password);
    for (const importador::LinhaMapa &l : importador::mapaTabelas()) {
        // Tables that are absent or empty in the catalogue get no file and no entry, so neither
        // method is checked on them.
        if (!exists(d, l.tabela))
            continue;
        const qint64 rows = rowCount(d, l.tabela);
        if (rows == 0)
            continue;
        // baseline() may have to tell rows apart by their key, and without key columns its
        // condition would be empty. Such a table is named in the output because its rows are
        // missing from the total.
        if (!hasPrimaryKey(d, l.tabela)) {
            std::printf("  skipped %s: %lld rows, no primary key\n", qPrintable(l.tabela), rows);
            continue;
        }
        const QString file = QStringLiteral("TMP_") + l.tabela + QStringLiteral(".TBL");
        const QString tmp = importador::tabelaTemporaria(l.tabela);
        call(d, QStringLiteral("EXECUTE PROCEDURE CRIATABELAEXTERNA(?, ?, ?)"), {tmp, l.tabela, folder + u'/' + file});
        {
            // Inserting into the external table is what writes the file. The transaction is closed
            // by the end of this block, before the procedure below removes the table; the file
            // stays behind for copyFiles().
            db::Transaction tr(d, db::TransactionOptions::concurrencyWait());
            d.executeImmediate(QStringLiteral("INSERT INTO ") + quoted(tmp) + QStringLiteral(" SELECT * FROM ")
                                   + quoted(l.tabela),
                               tr);
            tr.commit();
        }
        call(d, QStringLiteral("EXECUTE PROCEDURE REMOVETABELATEMPORARIA(?)"), {tmp});
        tables.push_back({l.tabela, file, rows});
    }
    d.detach();
    return tables;
}

void copyFiles(const QString &from, const QString &to, const std::vector<Table> &tables)
{
    // The folder is emptied first because QFile::copy() refuses to overwrite: without this, the
    // second run would fail on any file the first one left there.
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const Table &t : tables) {
        if (!QFile::copy(from + u'/' + t.file, to + u'/' + t.file))
            throw std::runtime_error("cannot copy a load file");
    }
}

// Loads the tables in the order of the vector, which is the order of the map. The external table
// is laid over a file that already exists, so here it is read, where writeFiles() filled it.
void baseline(const QString &database, const QString &folder, const std::vector<Table> &tables)
{
    db::Database d = db::Database::attach(database, User, Password);
    for (const Table &t : tables) {
        const QString tmp = importador::tabelaTemporaria(t.name);
        call(d, QStringLiteral("EXECUTE PROCEDURE CRIATABELAEXTERNA(?, ?, ?)"), {tmp, t.name, folder + u'/' + t.file});
        // The reference database's placeholder rows are in the files too.
        QString guard;
        // For a key of A and B the guard reads: S WHERE NOT EXISTS (SELECT 1 FROM "T" D WHERE
        // D."A" = S."A" AND D."B" = S."B"). It starts with the alias S because it is appended
        // right after the external table's name. Without it the rows already present would break
        // the primary key; an empty table skips it and keeps the plain INSERT.
        if (rowCount(d, t.name) > 0) {
            QStringList on;
            for (const QString &k : primaryKey(d, t.name))
                on << QStringLiteral("D.") + quoted(k) + QStringLiteral(" = S.") + quoted(k);
            guard = QStringLiteral(" S WHERE NOT EXISTS (SELECT 1 FROM ") + quoted(t.name) + QStringLiteral(" D WHERE ")
                    + on.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
        db::Transaction tr(d, db::TransactionOptions::concurrencyWait());
        d.executeImmediate(QStringLiteral("INSERT INTO ") + quoted(t.name) + QStringLiteral(" SELECT ")
                               + selectList(d, t.name) + QStringLiteral(" FROM ") + quoted(tmp) + guard,
                           tr);
        // Must come before the call below, which removes the external table this transaction has
        // read.
        tr.commit();
        call(d, QStringLiteral("EXECUTE PROCEDURE REMOVETABELATEMPORARIA(?)"), {tmp});
    }
    d.detach();
}

// A progress port that shows nothing and only keeps the latest code. main() takes the outcome from
// importarTabelas() instead.
class Silent : public importador::ProgressPort
{
public:
    void setRetorno(int code) override { last = code; }
    int last = 0;
};

} // namespace

int main(int argc, char **argv)
{
    core::fixaFusoHorario();
    QCoreApplication app(argc, argv);
    db::configureEmbeddedRoot(QStringLiteral(Q_BENCH_FIREBIRD_ROOT));
    // Text that is no number converts to 0 and is raised to 1, so at least one run is made and the
    // medians have a value.
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    const bench::WorkFolder trabalho(QStringLiteral(Q_BENCH_EXT_DIR), QStringLiteral("bench-importador-"));
    const QString &work = trabalho.path();
    int status = 0;
    try {
        // A copy, because writeFiles() creates and removes tables in the database it reads.
        const QString source = bench::copyDatabase(catalogue::fixtureDatabasePath(), work + QStringLiteral("/CATALOGO.FDB"));
        const QString files = work + QStringLiteral("/arquivos");
        QDir().mkpath(files);
        // The files are written once, outside the timing; each run gets its own copies of them.
        const std::vector<Table> tables = writeFiles(source, files);
        qint64 total = 0;
        for (const Table &t : tables)
            total += t.rows;
        std::printf("catalogue: %zu tables, %lld rows\n", tables.size(), total);

        std::vector<double> importer, bare;
        for (int run = 0; run < runs; ++run) {
            // Both databases are made anew for each run, so neither method meets rows loaded by an
            // earlier one.
            const QString a = bench::copyDatabase(QStringLiteral(Q_BENCH_REFDB), work + QStringLiteral("/IMPORTADOR.FDB"));
            const QString b = bench::copyDatabase(QStringLiteral(Q_BENCH_REFDB), work + QStringLiteral("/BASE.FDB"));
            const QString folderA = work + QStringLiteral("/Retorno");
            const QString folderB = work + QStringLiteral("/base");
            // Each method has its own folder, since the importer moves files and the baseline
            // still needs them afterwards.
            copyFiles(files, folderA, tables);
            copyFiles(files, folderB, tables);

            Silent port;
            importador::Ambiente amb{work, a, User, Password, 0};
            int code = 0;
            importer.push_back(bench::timed([&] { code = importador::importar(amb, port).importarTabelas(folderA); }).wall);
            if (code != 0)
                throw std::runtime_error("the importer ended with code " + std::to_string(code));
            bare.push_back(bench::timed([&] { baseline(b, folderB, tables); }).wall);

            db::Database da = db::Database::attach(a, User, Password), dbb = db::Database::attach(b, User, Password);
            for (const Table &t : tables) {
                const qint64 ra = rowCount(da, t.name), rb = rowCount(dbb, t.name);
                // A difference sets the status but does not stop the loop, so one run lists all
                // the tables that differ. An exception later on replaces this 1 with 2.
                if (ra != t.rows || rb != t.rows) {
                    std::printf("  %s: %lld rows in the files, importer %lld, baseline %lld\n", qPrintable(t.name),
                                t.rows, ra, rb);
                    status = 1;
                }
            }
            std::printf("run %d: importer %.2f s, INSERT ... SELECT %.2f s\n", run + 1, importer.back(), bare.back());
        }
        // The ratio is baseline time over importer time: 6 s against 10 s gives 0.60, and 0.50
        // means the importer takes twice as long. It is only printed; missing the goal does not
        // change the exit status.
        const double mi = bench::median(importer), mb = bench::median(bare);
        std::printf("median: importer %.2f s, INSERT ... SELECT %.2f s; ratio (speed) %.2f (goal >= 0.5)\n", mi, mb,
                    mb / mi);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_importador: %s\n", e.what());
        status = 2;
    }
    // Reached after success and after a caught exception alike, so the database copies are not
    // left on the disk.
    QDir(work).removeRecursively();
    return status;
}
