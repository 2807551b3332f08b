// The data-load import of a generated PRODUTO file, against baselines
// measured in the same process on the same rows, each loading an empty
// PRODUTO of its own copy of the reference database:
//   - the engine's object-oriented API called directly: one prepared INSERT,
//     its input message built once from the statement's metadata and reused,
//     one transaction (the speed a hand-written loop reaches);
//   - the same loop through our database layer (db::Statement bind+execute);
//   - INSERT ... SELECT from an external table holding the rows (the engine's
//     own speed, the importer's way).
// Every figure is the median of 3 runs, as wall-clock time and as processor
// time of the calling thread; after every run the table's content is read
// back and compared with the rows, not only counted.
//
//   bench_load [lines=100000] [blocksize=1, the configuration's default]

#include "core/LocalTime.h"
#include "core/RegionalFormat.h"
#include "foundation/db/Db.h"
#include "foundation/load/ImportaCarga.h"
#include "foundation/load/LayoutImport.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <firebird/Interface.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::median;
using bench::Time;
using bench::timed;

using bench::Password;
using bench::User;
// An odd number, so the median is the time of a real run.
constexpr int Runs = 3;

// Shared by rawApiLoop() and layerLoop(), so both prepare the same text. Its 17 columns are in the
// order of the fields of Row; the same order is used by loadLine(), externalRecord(), the
// parameter indexes and verify(), so a new column has to be added to each of them at the same
// place.
const char *const InsertSql =
    "INSERT INTO PRODUTO (CODPRODUTO, CODCATEGORIA, DESCRICAO, CODEAN13, CODPRODUTOFORNEC, CODLINHA, "
    "DATADESATIVACAO, DATACADASTRO, ESTADOATIVACAO, ESTADOPRECOPRODUTO, PESO, CODLABORATORIO, CODSIMILAR, "
    "COREXIBICAO, FLAGKIT, DATAATUALIZACAO, REMOVIDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// One product in native types, the common source of both files, both insert loops and the final
// comparison. makeRow() fills it by position, so the order of the fields matters.
struct Row
{
    int cod;
    int categoria;
    QString descricao;
    QString ean;
    QString fornec;
    QString linha;
    QDate desativacao;
    QDate cadastro;
    int estado;
    int estadoPreco;
    core::Money peso;
    int laboratorio;
    int similar;
    QString cor;
    int kit;
    QDateTime atualizacao;
    int removido;
};

// The row depends on i alone, so each execution loads the same data. For i = 1234: EAN
// 7890000001234, line "34" (1234 % 50), registered 234 days after 1 January 2020, weight 10 + 234
// = 244 cents, or 2.44. Category, laboratory and similar are 1, the parents inserted by
// freshCopy().
Row makeRow(int i)
{
    return Row{i,
               1,
               QStringLiteral("PRODUTO %1 COMPRIMIDOS 20MG CAIXA").arg(i),
               QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0')),
               QStringLiteral("F%1").arg(i),
               QString::number(i % 50),
               QDate(1900, 1, 1),
               QDate(2020, 1, 1).addDays(i % 1000),
               1,
               1,
               core::Money::fromCents(10 + i % 500),
               1,
               1,
               QStringLiteral("00FF00"),
               0,
               QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30)),
               0};
}

// Each arg() call fills the lowest markers still left, so the calls must follow the order of the
// fields, and no value may hold a percent sign followed by a digit. Row 1 becomes 1|1|'PRODUTO 1
// COMPRIMIDOS 20MG
// CAIXA'|7890000000001|F1|1|01/01/1900|02/01/2020|1|1|0.11|1|1|00FF00|0|31/01/2024 10:20:30|0.
QString loadLine(const Row &r)
{
    return QStringLiteral("%1|%2|'%3'|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13|%14|%15|%16|%17")
        .arg(r.cod)
        .arg(r.categoria)
        .arg(r.descricao, r.ean, r.fornec)
        .arg(r.linha)
        .arg(r.desativacao.toString(QStringLiteral("dd/MM/yyyy")), r.cadastro.toString(QStringLiteral("dd/MM/yyyy")))
        .arg(r.estado)
        .arg(r.estadoPreco)
        .arg(r.peso.toString(2, u'.', QChar()))
        .arg(r.laboratorio)
        .arg(r.similar)
        .arg(r.cor)
        .arg(r.kit)
        .arg(r.atualizacao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))
        .arg(r.removido);
}

// Fixed-width record of the external table (CHAR fields, then a line end).
QByteArray externalRecord(const Row &r)
{
    // Fills with blanks up to n and cuts what is longer, so a field has exactly n characters.
    // Latin-1 makes that n bytes too, which the engine needs, as it finds the fields by offset.
    auto pad = [](const QString &s, int n) { return s.leftJustified(n, u' ', true).toLatin1(); };
    QByteArray b;
    // The widths repeat those of the CREATE TABLE in externalRun(): 263 bytes of fields and one
    // for the line end, 264 per record. A difference of one byte would shift all the fields after
    // it, and the following records with them.
    b += pad(QString::number(r.cod), 10);
    b += pad(QString::number(r.categoria), 10);
    b += pad(r.descricao, 60);
    b += pad(r.ean, 20);
    b += pad(r.fornec, 32);
    b += pad(r.linha, 10);
    // Year first, unlike loadLine(), because the engine itself converts this text with a CAST to
    // DATE.
    b += pad(r.desativacao.toString(Qt::ISODate), 10);
    b += pad(r.cadastro.toString(Qt::ISODate), 10);
    b += pad(QString::number(r.estado), 10);
    b += pad(QString::number(r.estadoPreco), 10);
    b += pad(r.peso.toString(2, u'.', QChar()), 12);
    b += pad(QString::number(r.laboratorio), 10);
    b += pad(QString::number(r.similar), 10);
    b += pad(r.cor, 10);
    b += pad(QString::number(r.kit), 10);
    b += pad(r.atualizacao.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), 19);
    b += pad(QString::number(r.removido), 10);
    // Falls into the one-character column FIM, which the SELECT in externalRun() leaves out.
    b += '\n';
    return b;
}

// One statement, one transaction. Inside externalRun()'s timing this means that the start, the
// preparation and the commit are measured together with the INSERT.
void exec(db::Database &d, const QString &sql)
{
    db::Transaction tr(d);
    db::Statement q(tr, sql);
    q.execute();
    tr.commit();
}

// A copy of the reference database with the parents every product names.
QString freshCopy(const QString &folder, const QString &name)
{
    // The three parents get code 1, the value makeRow() puts in each product. None of this is
    // timed, and the connection is closed before the method under test opens its own.
    const QString path = bench::copyDatabase(QStringLiteral(Q_BENCH_REFDB), folder + u'/' + name);
    db::Database d = db::Database::attach(path, User, Password);
    exec(d, "INSERT INTO CATEGORIA (CODCATEGORIA, NOMECATEGORIA, DESCRICAO, DATAATUALIZACAO, REMOVIDO, CODCATEGORIAFORNEC) "
            "VALUES (1, 'C', 'C', CURRENT_TIMESTAMP, 0, 'C1')");
    exec(d, "INSERT INTO LABORATORIO (CODLABORATORIO, CODLABORATORIOFORNEC, DESCRICAO, REMOVIDO, DATAATUALIZACAO) "
            "VALUES (1, 'L1', 'L', 0, CURRENT_TIMESTAMP)");
    // SIMILAR is a reserved word of the engine, so the table name has to be quoted.
    exec(d, "INSERT INTO \"SIMILAR\" (CODSIMILAR, DESCRICAO, DATAATUALIZACAO, CODSIMILARFORNEC) "
            "VALUES (1, 'S', CURRENT_TIMESTAMP, 'S1')");
    d.detach();
    return path;
}

// Reads PRODUTO back and compares every column of every row with the rows
// written; the first difference, or an empty text.
QString verify(const QString &path, const std::vector<Row> &rows)
{
    db::Database d = db::Database::attach(path, User, Password);
    db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
    // The filter leaves out any row with code 0 or below, which is not one of those generated. The
    // ordering puts the rows in the sequence 1, 2, 3 of the vector, so the two can be compared in
    // step.
    db::Statement q(tr, QStringLiteral(
        "SELECT CODPRODUTO, CODCATEGORIA, DESCRICAO, CODEAN13, CODPRODUTOFORNEC, CODLINHA, DATADESATIVACAO, "
        "DATACADASTRO, ESTADOATIVACAO, ESTADOPRECOPRODUTO, PESO, CODLABORATORIO, CODSIMILAR, COREXIBICAO, "
        "FLAGKIT, DATAATUALIZACAO, REMOVIDO FROM PRODUTO WHERE CODPRODUTO > 0 ORDER BY CODPRODUTO"));
    q.execute();
    size_t n = 0;
    while (q.next()) {
        // Tested before the index is used: a surplus row in the table would otherwise read past
        // the end of the vector.
        if (n >= rows.size())
            return QStringLiteral("more rows than written");
        const Row &r = rows[n++];
        // Texts are compared as stored, so trailing blanks left by a load would count as a
        // difference.
        const bool same = q.toInt(0) == r.cod && q.toInt(1) == r.categoria && q.toString(2) == r.descricao
            && q.toString(3) == r.ean && q.toString(4) == r.fornec && q.toString(5) == r.linha
            && q.toDate(6) == r.desativacao && q.toDate(7) == r.cadastro && q.toInt(8) == r.estado
            && q.toInt(9) == r.estadoPreco && q.toMoney(10) == r.peso && q.toInt(11) == r.laboratorio
            && q.toInt(12) == r.similar && q.toString(13) == r.cor && q.toInt(14) == r.kit
            && q.toDateTime(15) == r.atualizacao && q.toInt(16) == r.removido;
        if (!same)
            return QStringLiteral("row %1 differs").arg(r.cod);
    }
    // Catches the opposite case, a table that ends early, for example "99990 rows of 100000". The
    // text is empty only when the count matches too.
    return n == rows.size() ? QString() : QStringLiteral("%1 rows of %2").arg(n).arg(rows.size());
}

// The loop on the engine's API: prepared once, one input message laid out
// by the statement's own metadata and refilled per row, one transaction.
Time rawApiLoop(const QString &path, const std::vector<Row> &rows)
{
    // The connection is opened outside the timing, as in the other methods. The transaction, the
    // preparation and the commit are inside it.
    bench::EngineApi api(path, User, Password);
    return timed([&] {
        api.begin();
        api.prepare(InsertSql);
        // The parameters' types as the engine describes them.
        const unsigned expected[] = {SQL_LONG, SQL_LONG, SQL_VARYING, SQL_VARYING, SQL_VARYING, SQL_VARYING,
                                     SQL_TYPE_DATE, SQL_TYPE_DATE, SQL_LONG, SQL_LONG, SQL_INT64, SQL_LONG,
                                     SQL_LONG, SQL_VARYING, SQL_LONG, SQL_TIMESTAMP, SQL_LONG};
        for (unsigned i = 0; i < 17; ++i) {
            if (api.type(i) != expected[i])
                throw std::runtime_error("unexpected parameter type");
        }
        // The message is the same one for all rows and still holds the previous row's values, so
        // each of the 17 fields is set again before execute().
        for (const Row &r : rows) {
            api.putInt32(0, r.cod);
            api.putInt32(1, r.categoria);
            api.putText(2, r.descricao);
            api.putText(3, r.ean);
            api.putText(4, r.fornec);
            api.putText(5, r.linha);
            api.putDate(6, r.desativacao);
            api.putDate(7, r.cadastro);
            api.putInt32(8, r.estado);
            api.putInt32(9, r.estadoPreco);
            api.putMoney(10, r.peso);
            api.putInt32(11, r.laboratorio);
            api.putInt32(12, r.similar);
            api.putText(13, r.cor);
            api.putInt32(14, r.kit);
            api.putTimestamp(15, r.atualizacao);
            api.putInt32(16, r.removido);
            api.execute();
        }
        api.commit();
    });
}

// The same loop through db::Statement.
Time layerLoop(const QString &path, const std::vector<Row> &rows)
{
    // Divides the work as rawApiLoop() does, with the connection outside the timing and the
    // transaction, preparation, rows and commit inside, so that the ratio of the two compares like
    // with like.
    db::Database d = db::Database::attach(path, User, Password);
    return timed([&] {
        db::Transaction tr(d);
        db::Statement q(tr, QString::fromLatin1(InsertSql));
        for (const Row &r : rows) {
            q.bind(0, r.cod);
            q.bind(1, r.categoria);
            q.bind(2, r.descricao);
            q.bind(3, r.ean);
            q.bind(4, r.fornec);
            q.bind(5, r.linha);
            q.bind(6, r.desativacao);
            q.bind(7, r.cadastro);
            q.bind(8, r.estado);
            q.bind(9, r.estadoPreco);
            // core::Money is not one of QVariant's built-in types, so it has to be wrapped
            // explicitly.
            q.bind(10, QVariant::fromValue(r.peso));
            q.bind(11, r.laboratorio);
            q.bind(12, r.similar);
            q.bind(13, r.cor);
            q.bind(14, r.kit);
            q.bind(15, r.atualizacao);
            q.bind(16, r.removido);
            q.execute();
        }
        tr.commit();
    });
}

Time importRun(const QString &path, const QString &loadFile, int block)
{
    db::Database d = db::Database::attach(path, User, Password);
    // The layout is dereferenced without a test, so one named PRODUTO must exist.
    load::LayoutImport target(*load::findLoadLayout(u"PRODUTO"), d, QStringLiteral("Produto"));
    // Has to be the separator loadLine() writes in the weight, as in 0.11.
    target.setDecimalSeparator(u'.');
    target.setBlockSize(block);
    // Starts at a value that counts as failure; only a 0 returned by the import is accepted. The
    // test comes after the timing, and the exception ends the whole benchmark.
    int result = -1;
    const Time t = timed([&] { result = load::importaCarga(target, loadFile); });
    if (result != 0)
        throw std::runtime_error("the import failed");
    return t;
}

Time externalRun(const QString &path, const QString &extFile)
{
    db::Database d = db::Database::attach(path, User, Password);
    // Creating the table is not timed, and it is not dropped afterwards because main() deletes the
    // whole database copy. The path goes between single quotes, so it must not contain one.
    exec(d, QStringLiteral("CREATE TABLE TMP_PRODUTO EXTERNAL FILE '%1' ("
                           "CODPRODUTO CHAR(10), CODCATEGORIA CHAR(10), DESCRICAO CHAR(60), CODEAN13 CHAR(20), "
                           "CODPRODUTOFORNEC CHAR(32), CODLINHA CHAR(10), DATADESATIVACAO CHAR(10), "
                           "DATACADASTRO CHAR(10), ESTADOATIVACAO CHAR(10), ESTADOPRECOPRODUTO CHAR(10), "
                           "PESO CHAR(12), CODLABORATORIO CHAR(10), CODSIMILAR CHAR(10), COREXIBICAO CHAR(10), "
                           "FLAGKIT CHAR(10), DATAATUALIZACAO CHAR(19), REMOVIDO CHAR(10), FIM CHAR(1))")
                .arg(extFile));
    return timed([&] {
        // All fields arrive as blank-padded text: the numbers and dates are cast, and the texts
        // are trimmed so that verify() finds them equal to the originals.
        exec(d, QStringLiteral(
            "INSERT INTO PRODUTO (CODPRODUTO, CODCATEGORIA, DESCRICAO, CODEAN13, CODPRODUTOFORNEC, CODLINHA, "
            "DATADESATIVACAO, DATACADASTRO, ESTADOATIVACAO, ESTADOPRECOPRODUTO, PESO, CODLABORATORIO, CODSIMILAR, "
            "COREXIBICAO, FLAGKIT, DATAATUALIZACAO, REMOVIDO) "
            "SELECT CAST(CODPRODUTO AS INTEGER), CAST(CODCATEGORIA AS INTEGER), TRIM(DESCRICAO), TRIM(CODEAN13), "
            "TRIM(CODPRODUTOFORNEC), TRIM(CODLINHA), CAST(DATADESATIVACAO AS DATE), "
            "CAST(DATACADASTRO AS DATE), CAST(ESTADOATIVACAO AS INTEGER), CAST(ESTADOPRECOPRODUTO AS INTEGER), "
            "CAST(PESO AS DECIMAL(10,2)), CAST(CODLABORATORIO AS INTEGER), CAST(CODSIMILAR AS INTEGER), "
            "TRIM(COREXIBICAO), CAST(FLAGKIT AS INTEGER), CAST(DATAATUALIZACAO AS TIMESTAMP), "
            "CAST(REMOVIDO AS INTEGER) FROM TMP_PRODUTO"));
    });
}

} // namespace

int main(int argc, char **argv)
{
    core::fixaFusoHorario();
    QCoreApplication app(argc, argv);
    // Set only if absent, so a value from the caller's environment wins. It must be in place
    // before the first connection, when the client library looks for its root folder.
    if (!qEnvironmentVariableIsSet("FIREBIRD"))
        qputenv("FIREBIRD", Q_BENCH_FIREBIRD_ROOT);
    // The arguments go by position, so a block size can be given only together with a line count.
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int block = argc > 2 ? std::atoi(argv[2]) : 1;
    // The same day-first form in which loadLine() writes its dates.
    core::RegionalFormat::current().shortDateFormat = QStringLiteral("dd/MM/yyyy");

    // External tables may live only below the engine's ext folder.
    const bench::WorkFolder trabalho(QStringLiteral(Q_BENCH_EXT_DIR), QStringLiteral("bench-load-"));
    const QString &folder = trabalho.path();

    // Built once and only read afterwards. The codes run from 1 upwards without gaps, the order in
    // which verify() expects them.
    std::vector<Row> rows;
    rows.reserve(size_t(lines));
    for (int i = 1; i <= lines; ++i)
        rows.push_back(makeRow(i));

    const QString loadFile = folder + QStringLiteral("/Produto_D_20240131235959123.atu");
    {
        // The inner block closes the file, and so flushes it, before any method reads it.
        QFile f(loadFile);
        f.open(QIODevice::WriteOnly);
        // An opening line ahead of the data; the rows proper start on the second line.
        f.write("cabecalho\r\n");
        for (const Row &r : rows)
            f.write(loadLine(r).toLatin1() + "\r\n");
    }
    const QString extFile = folder + QStringLiteral("/TMP_PRODUTO.TBL");
    {
        // No opening line here: the engine takes each 264 bytes as a record, so anything extra
        // would be read as data.
        QFile f(extFile);
        f.open(QIODevice::WriteOnly);
        for (const Row &r : rows)
            f.write(externalRecord(r));
    }

    // One way of loading. run receives the path of a fresh database and returns its time; wall and
    // cpu gain one value per run, at the same index.
    struct Method
    {
        const char *name;
        std::function<Time(const QString &)> run;
        std::vector<double> wall;
        std::vector<double> cpu;
    };
    // The order counts: the references after the loop pick the methods by index. The lambdas
    // capture by reference, so the rows and the file names must outlive this array.
    Method methods[] = {
        {"import (file -> TMP_ -> merge)", [&](const QString &p) { return importRun(p, loadFile, block); }, {}},
        {"engine API prepared INSERT", [&](const QString &p) { return rawApiLoop(p, rows); }, {}},
        {"db::Statement prepared INSERT", [&](const QString &p) { return layerLoop(p, rows); }, {}},
        {"INSERT ... SELECT external", [&](const QString &p) { return externalRun(p, extFile); }, {}},
    };
    try {
        // Runs interleaved, so that a slow moment of the machine touches every method alike.
        for (int run = 0; run < Runs; ++run) {
            for (Method &m : methods) {
                // The same file name serves for all copies; the previous one is removed at the end
                // of each pass.
                const QString path = freshCopy(folder, QStringLiteral("run.fdb"));
                const Time t = m.run(path);
                m.wall.push_back(t.wall);
                m.cpu.push_back(t.cpu);
                // Done after the clock has stopped. A difference ends the program at once without
                // printing any figures, since the speed of a wrong load has no meaning.
                const QString bad = verify(path, rows);
                if (!bad.isEmpty()) {
                    std::fprintf(stderr, "%s: %s\n", m.name, qPrintable(bad));
                    return 1;
                }
                QFile::remove(path);
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_load: %s\n", e.what());
        return 1;
    }

    // Lines per second from the median time: 100000 lines in 2.5 s give 40000. As all methods load
    // the same number of lines, a ratio of two rates is the inverse of the ratio of their times.
    auto rate = [&](const Method &m) { return lines / median(m.wall); };
    auto cpuRate = [&](const Method &m) { return lines / median(m.cpu); };
    const Method &import = methods[0], &raw = methods[1], &layer = methods[2], &external = methods[3];
    std::printf("data-load import of %d PRODUTO lines, BLOCKSIZE %d, median of %d runs\n", lines, block, Runs);
    std::printf("%-34s %8s %10s %8s %10s\n", "", "wall", "lines/s", "cpu", "lines/s");
    for (const Method &m : methods)
        std::printf("%-34s %7.2fs %10.0f %7.2fs %10.0f\n", m.name, median(m.wall), rate(m), median(m.cpu), cpuRate(m));
    // Above 1 the first method is the faster one; 36000 against 40000 lines per second gives 0.90.
    // The goal is only printed, and the exit status stays 0 whatever the figure.
    std::printf("ratio db::Statement / engine API      %.2f wall, %.2f cpu (goal >= 0.90)\n", rate(layer) / rate(raw),
                cpuRate(layer) / cpuRate(raw));
    std::printf("ratio import / engine API             %.2f wall, %.2f cpu\n", rate(import) / rate(raw),
                cpuRate(import) / cpuRate(raw));
    std::printf("ratio import / INSERT ... SELECT      %.2f wall, %.2f cpu\n", rate(import) / rate(external),
                cpuRate(import) / cpuRate(external));
    return 0;
}
