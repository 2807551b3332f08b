// The data-load import of the generated distributor catalogue (every table,
// through load::importaCarga in the load driver's order) against two
// baselines measured in the same process on the same rows: for each table,
// one prepared INSERT of the table's load columns on the engine's API, its
// message refilled per row, one transaction per table; and the engine's own
// bulk path, INSERT ... SELECT from an external table holding the rows as
// fixed-width text (written, and the table declared, outside the timed
// part). The rows are read from the same files with the import's own
// splitter and conversions, outside the timed part. Each method loads its
// own copy of the reference database; the copies are compared table by
// table (row count and a checksum of the loaded columns) and against the
// files' line counts.
//
// Prints, per size, the median of the runs (wall-clock and thread processor
// time), the ratios import / engine API and import / INSERT ... SELECT as
// speeds (goal: at least 0.7 of the latter), the seconds per 100 000 rows,
// and the growth of that figure between the sizes (about 1.0 when the load
// grows linearly); then the slowest tables.
//
//   bench_catalogo [scales=1,4] [runs=3] [blocksize=1, the configuration's default]

#include "core/LocalTime.h"
#include "core/RegionalFormat.h"
#include "core/Win1252.h"
#include "foundation/db/Db.h"
#include "foundation/load/Conversions.h"
#include "foundation/load/Layouts.h"
#include "foundation/load/LineSplitter.h"
#include "foundation/load/TableNames.h"
#include "support/catalogo/Catalogue.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <firebird/Interface.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using bench::Password;
using bench::User;

using bench::Time;

QString freshCopy(const QString &folder, const QString &name)
{
    const QString path = bench::copyDatabase(QStringLiteral(Q_BENCH_REFDB), folder + u'/' + name);
    return path;
}

QString quoted(const char *name)
{
    return u'"' + QLatin1StringView(name) + u'"';
}

// The rows of one load file as the import converts them.
std::vector<std::vector<ds::Value>> readRows(const QString &path, const load::LoadLayout &layout,
                                             const bench::EngineApi &api)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    std::vector<std::vector<ds::Value>> rows;
    bool header = true;
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (header) {
            header = false;
            continue;
        }
        const QStringList fields = load::splitLoadLine(core::fromWin1252(line));
        std::vector<ds::Value> row;
        for (size_t i = 0; i < layout.columns.size(); ++i) {
            const load::LoadColumn &c = layout.columns[i];
            const QString text = qsizetype(i) < fields.size() ? fields.at(qsizetype(i)) : QString();
            if (c.optional && text.trimmed().isEmpty()) {
                row.emplace_back();
                continue;
            }
            // A decimal number for an exact column stays exact, as in the import.
            const bool exact = api.type(unsigned(i)) != SQL_DOUBLE && api.type(unsigned(i)) != SQL_FLOAT;
            const load::Conversion conversion =
                c.conversion == load::Conversion::Float && exact ? load::Conversion::Money : c.conversion;
            row.push_back(load::convert(conversion, text, u'.'));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

struct TableTime
{
    qint64 rows = 0;
    Time import;
    Time engine;
    Time external;
};

// A value as the external file holds it, for CAST to the column's type.
QString externalText(const ds::Value &v)
{
    const QVariant q = ds::toVariant(v);
    if (q.metaType() == QMetaType::fromType<core::Money>())
        return q.value<core::Money>().toString(4, u'.', QChar());
    if (q.metaType() == QMetaType::fromType<QDateTime>())
        return q.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    if (q.metaType() == QMetaType::fromType<QDate>())
        return q.toDate().toString(Qt::ISODate);
    if (q.metaType() == QMetaType::fromType<QTime>())
        return q.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    if (q.metaType() == QMetaType::fromType<double>())
        return QString::number(q.toDouble(), 'g', 17);
    return q.toString();
}

// The SQL type a parameter of the INSERT casts to.
QString castType(const bench::EngineApi &api, unsigned i)
{
    switch (api.type(i)) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return api.scale(i) < 0 ? QStringLiteral("NUMERIC(18,%1)").arg(-api.scale(i))
                                : QString::fromLatin1(api.type(i) == SQL_INT64 ? "BIGINT" : "INTEGER");
    case SQL_DOUBLE:
    case SQL_FLOAT:
        return QStringLiteral("DOUBLE PRECISION");
    case SQL_TYPE_DATE:
        return QStringLiteral("DATE");
    case SQL_TYPE_TIME:
        return QStringLiteral("TIME");
    case SQL_TIMESTAMP:
        return QStringLiteral("TIMESTAMP");
    default:
        return {};   // text: the field itself, trailing blanks cut
    }
}

// Every file through an external table: its rows written as fixed-width
// text (a null flag and the value per column), the table declared, then
// INSERT ... SELECT into the table, one transaction per table; the time of
// the INSERT ... SELECT and its commit only.
Time externalLoad(const QString &path, const QString &files, const QString &extFolder,
                  std::map<QString, TableTime> &tables)
{
    bench::EngineApi api(path, User, Password);
    db::Database d = db::Database::attach(path, User, Password);
    Time total;
    int n = 0;
    for (const QString &file : catalogue::loadFilesInOrder(files)) {
        const QString table = load::tableNameFromFile(file);
        const load::LoadLayout *layout = load::findLoadLayout(table);
        QStringList columns, markers;
        for (const load::LoadColumn &c : layout->columns) {
            columns << quoted(c.column);
            markers << QStringLiteral("?");
        }
        api.begin();
        api.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(quoted(layout->table), columns.join(u','), markers.join(u','))
                        .toUtf8()
                        .constData());
        const auto rows = readRows(files + u'/' + file, *layout, api);
        std::vector<QStringList> texts(rows.size());
        std::vector<int> widths(layout->columns.size(), 1);
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                texts[r] << (ds::isNull(rows[r][c]) ? QString() : externalText(rows[r][c]));
                widths[c] = std::max(widths[c], int(texts[r].last().size()));
            }
        }
        const QString extFile = extFolder + QStringLiteral("/ext%1.txt").arg(++n);
        {
            QFile f(extFile);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw std::runtime_error("cannot write " + extFile.toStdString());
            QByteArray record;
            for (size_t r = 0; r < rows.size(); ++r) {
                record.clear();
                for (size_t c = 0; c < rows[r].size(); ++c) {
                    record += ds::isNull(rows[r][c]) ? 'N' : ' ';
                    record += core::toWin1252(texts[r].at(qsizetype(c)).leftJustified(widths[c], u' '));
                }
                record += '\n';
                f.write(record);
            }
        }
        QStringList declared, selected;
        for (size_t c = 0; c < layout->columns.size(); ++c) {
            declared << QStringLiteral("N%1 CHAR(1), C%1 CHAR(%2) CHARACTER SET WIN1252").arg(c).arg(widths[c]);
            const QString type = castType(api, unsigned(c));
            // A date column may be given a date-time: the date part is stored.
            const QString value = type.isEmpty()     ? QStringLiteral("TRIM(TRAILING FROM C%1)").arg(c)
                : type == u"DATE" ? QStringLiteral("CAST(CAST(C%1 AS TIMESTAMP) AS DATE)").arg(c)
                                  : QStringLiteral("CAST(C%1 AS %2)").arg(c).arg(type);
            selected << QStringLiteral("IIF(N%1 = 'N', NULL, %2)").arg(c).arg(value);
        }
        api.commit();
        {
            db::Transaction tr(d);
            d.executeImmediate(QStringLiteral("CREATE TABLE EXT_CARGA EXTERNAL FILE '%1' (%2, FIM CHAR(1))")
                                   .arg(extFile, declared.join(QStringLiteral(", "))),
                               tr);
            tr.commit();
        }
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM EXT_CARGA")
                                   .arg(quoted(layout->table), columns.join(u','), selected.join(u','));
        Time t;
        try {
            t = bench::timed([&] {
                db::Transaction tr(d);
                db::Statement q(tr, insert);
                q.execute();
                tr.commit();
            });
        } catch (const std::exception &e) {
            throw std::runtime_error(table.toStdString() + ": " + e.what());
        }
        {
            db::Transaction tr(d);
            d.executeImmediate(QStringLiteral("DROP TABLE EXT_CARGA"), tr);
            tr.commit();
        }
        QFile::remove(extFile);
        tables[table].external += t;
        total += t;
    }
    d.detach();
    return total;
}

// Every file through the engine's API; the time of the inserts only.
Time engineLoad(const QString &path, const QString &files, std::map<QString, TableTime> &tables)
{
    bench::EngineApi api(path, User, Password);
    Time total;
    for (const QString &file : catalogue::loadFilesInOrder(files)) {
        const QString table = load::tableNameFromFile(file);
        const load::LoadLayout *layout = load::findLoadLayout(table);
        if (!layout)
            throw std::runtime_error("no layout for " + file.toStdString());
        QStringList columns, markers;
        for (const load::LoadColumn &c : layout->columns) {
            columns << quoted(c.column);
            markers << QStringLiteral("?");
        }
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(quoted(layout->table), columns.join(u','), markers.join(u','))
                                   .toUtf8();
        // The statement's metadata tells how the rows are read; prepared again in the timed part.
        api.begin();
        api.prepare(sql.constData());
        const auto rows = readRows(files + u'/' + file, *layout, api);
        api.commit();
        Time t;
        try {
        t = bench::timed([&] {
            api.begin();
            api.prepare(sql.constData());
            for (const auto &row : rows) {
                for (unsigned i = 0; i < unsigned(row.size()); ++i)
                    api.put(i, row[i]);
                api.execute();
            }
            api.commit();
        });
        } catch (const std::exception &e) {
            throw std::runtime_error(table.toStdString() + ": " + e.what());
        }
        tables[table].engine += t;
        total += t;
    }
    return total;
}

Time importLoad(const QString &path, const QString &files, int block, std::map<QString, TableTime> &tables)
{
    db::Database d = db::Database::attach(path, User, Password);
    Time total;
    for (const catalogue::TableLoad &t : catalogue::loadCatalogue(d, files, block)) {
        if (t.result != 0)
            throw std::runtime_error("the import of " + t.file.toStdString() + " failed");
        tables[t.table].import += Time{t.wall, t.cpu};
        tables[t.table].rows = t.lines;
        total += Time{t.wall, t.cpu};
    }
    d.detach();
    return total;
}

// Per table: its row count and a checksum of its loaded columns.
std::map<QString, QPair<qint64, qint64>> contents(const QString &path, const QString &files)
{
    std::map<QString, QPair<qint64, qint64>> out;
    db::Database d = db::Database::attach(path, User, Password);
    db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
    for (const QString &file : catalogue::loadFilesInOrder(files)) {
        const load::LoadLayout *layout = load::findLoadLayout(load::tableNameFromFile(file));
        QStringList parts;
        for (const load::LoadColumn &c : layout->columns)
            parts << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(300)), '~')").arg(quoted(c.column));
        db::Statement q(tr, QStringLiteral("SELECT COUNT(*), SUM(MOD(HASH(%1), 1000000007)) FROM %2")
                                .arg(parts.join(QStringLiteral(" || '|' || ")), quoted(layout->table)));
        q.execute();
        q.next();
        out[QString::fromLatin1(layout->table)] = {q.toInt64(0), q.isNull(1) ? 0 : q.toInt64(1)};
        q.close();
    }
    tr.commit();
    d.detach();
    return out;
}

struct Result
{
    double scale;
    qint64 rows = 0;
    std::vector<double> importWall, importCpu, engineWall, engineCpu, externalWall, externalCpu;
    std::map<QString, TableTime> tables; // of the first run
};

double per100k(double seconds, qint64 rows)
{
    return seconds * 100000.0 / double(rows);
}

} // namespace

int main(int argc, char **argv)
{
    core::fixaFusoHorario();
    QCoreApplication app(argc, argv);
    if (!qEnvironmentVariableIsSet("FIREBIRD"))
        qputenv("FIREBIRD", Q_BENCH_FIREBIRD_ROOT);
    const std::vector<double> scales = bench::scales(argc, argv);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const int block = argc > 3 ? std::atoi(argv[3]) : 1;
    core::RegionalFormat::current().shortDateFormat = QStringLiteral("dd/MM/yyyy");

    const bench::WorkFolder trabalho(QStringLiteral(Q_BENCH_WORK_DIR), QStringLiteral("bench-catalogo-"));
    const QString &folder = trabalho.path();
    // External tables may live only below the engine's ext folder.
    const bench::WorkFolder extFolder(QStringLiteral(Q_BENCH_EXT_DIR), QStringLiteral("bench-catalogo-"));

    std::vector<Result> results;
    try {
        for (double scale : scales) {
            Result r;
            r.scale = scale;
            const QString files = folder + QStringLiteral("/carga-") + QString::number(scale);
            catalogue::generate(files, scale);
            const auto empty = contents(freshCopy(folder, QStringLiteral("empty.fdb")), files);
            for (int run = 0; run < runs; ++run) {
                std::map<QString, TableTime> tables;
                const QString importDb = freshCopy(folder, QStringLiteral("import.fdb"));
                const Time imp = importLoad(importDb, files, block, tables);
                const QString engineDb = freshCopy(folder, QStringLiteral("engine.fdb"));
                const Time eng = engineLoad(engineDb, files, tables);
                const QString externalDb = freshCopy(folder, QStringLiteral("external.fdb"));
                const Time ext = externalLoad(externalDb, files, extFolder.path(), tables);
                if (run == 0) {
                    const auto a = contents(importDb, files), b = contents(engineDb, files),
                               c = contents(externalDb, files);
                    for (const auto &[table, t] : tables) {
                        if (a.at(table).first != empty.at(table).first + t.rows || a != b || a != c) {
                            std::fprintf(stderr, "bench_catalogo: %s differs (%lld rows, %lld by import, %lld by the engine)\n",
                                         qPrintable(table), t.rows, a.at(table).first, b.at(table).first);
                            return 1;
                        }
                        r.rows += t.rows;
                    }
                    r.tables = tables;
                }
                r.importWall.push_back(imp.wall);
                r.importCpu.push_back(imp.cpu);
                r.engineWall.push_back(eng.wall);
                r.engineCpu.push_back(eng.cpu);
                r.externalWall.push_back(ext.wall);
                r.externalCpu.push_back(ext.cpu);
                QFile::remove(importDb);
                QFile::remove(engineDb);
                QFile::remove(externalDb);
            }
            results.push_back(std::move(r));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_catalogo: %s\n", e.what());
        return 1;
    }

    std::printf("generated catalogue: import (file -> TMP_ -> merge, BLOCKSIZE %d) against the engine API "
                "(prepared INSERT per table) and INSERT ... SELECT from an external table, median of %d runs\n",
                block, runs);
    std::printf("%6s %9s | %9s %9s %10s | %9s %9s %10s | %9s %9s %10s | %13s | %13s\n", "scale", "rows", "import", "cpu",
                "s/100k", "engine", "cpu", "s/100k", "external", "cpu", "s/100k", "/API wall/cpu", "/ext wall/cpu");
    for (const Result &r : results) {
        const double iw = bench::median(r.importWall), ic = bench::median(r.importCpu);
        const double ew = bench::median(r.engineWall), ec = bench::median(r.engineCpu);
        const double xw = bench::median(r.externalWall), xc = bench::median(r.externalCpu);
        std::printf("%6.2f %9lld | %8.2fs %8.2fs %10.3f | %8.2fs %8.2fs %10.3f | %8.2fs %8.2fs %10.3f | %5.2f / %5.2f |"
                    " %5.2f / %5.2f\n",
                    r.scale, r.rows, iw, ic, per100k(iw, r.rows), ew, ec, per100k(ew, r.rows), xw, xc,
                    per100k(xw, r.rows), ew / iw, ec / ic, xw / iw, xc / ic);
    }
    if (results.size() >= 2) {
        const Result &a = results.front(), &b = results.back();
        std::printf("growth of the seconds per 100 000 rows, scale %.2f -> %.2f: import %.2f wall, %.2f cpu; "
                    "engine %.2f wall, %.2f cpu; external %.2f wall, %.2f cpu (1.00 = linear)\n",
                    a.scale, b.scale,
                    per100k(bench::median(b.importWall), b.rows) / per100k(bench::median(a.importWall), a.rows),
                    per100k(bench::median(b.importCpu), b.rows) / per100k(bench::median(a.importCpu), a.rows),
                    per100k(bench::median(b.engineWall), b.rows) / per100k(bench::median(a.engineWall), a.rows),
                    per100k(bench::median(b.engineCpu), b.rows) / per100k(bench::median(a.engineCpu), a.rows),
                    per100k(bench::median(b.externalWall), b.rows) / per100k(bench::median(a.externalWall), a.rows),
                    per100k(bench::median(b.externalCpu), b.rows) / per100k(bench::median(a.externalCpu), a.rows));
    }
    // Where the time goes, at the first size (first run).
    const Result &first = results.front();
    std::vector<std::pair<QString, TableTime>> byTime(first.tables.begin(), first.tables.end());
    std::sort(byTime.begin(), byTime.end(),
              [](const auto &x, const auto &y) { return x.second.import.wall > y.second.import.wall; });
    std::printf("slowest tables at scale %.2f: %-26s %8s %9s %9s %9s %7s\n", first.scale, "table", "rows", "import",
                "engine", "external", "/ext");
    for (size_t i = 0; i < std::min<size_t>(byTime.size(), 10); ++i) {
        const auto &[table, t] = byTime[i];
        std::printf("%38s %-26s %8lld %8.3fs %8.3fs %8.3fs %7.2f\n", "", qPrintable(table), t.rows, t.import.wall,
                    t.engine.wall, t.external.wall, t.external.wall / t.import.wall);
    }
    return 0;
}
