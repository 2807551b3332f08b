// The data-load import of a generated PRODUTO file, against two baselines
// measured in the same run on the same rows:
//   - a bare loop of one prepared INSERT per row through the database layer
//     (the rows already converted, in one transaction);
//   - INSERT ... SELECT from an external table holding the rows (the engine's
//     own speed, the importer's way).
// Each method loads an empty PRODUTO of its own copy of the reference
// database. Ratio = import lines/s divided by the baseline's lines/s.
//
//   bench_load [lines=200000] [blocksize=1, the configuration's default]

#include "core/RegionalFormat.h"
#include "foundation/db/Db.h"
#include "foundation/load/ImportaCarga.h"
#include "foundation/load/LayoutImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUuid>

#include <cstdio>
#include <functional>

namespace {

const QString User = QStringLiteral("SYSDBA");
const QString Password = QStringLiteral("masterkey");

struct Row
{
    int cod;
    int categoria;
    QString descricao;
    QString ean;
    QString fornec;
    int linha;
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

Row makeRow(int i)
{
    return Row{i,
               1,
               QStringLiteral("PRODUTO %1 COMPRIMIDOS 20MG CAIXA").arg(i),
               QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0')),
               QStringLiteral("F%1").arg(i),
               i % 50,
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
    auto pad = [](const QString &s, int n) { return s.leftJustified(n, u' ', true).toLatin1(); };
    QByteArray b;
    b += pad(QString::number(r.cod), 10);
    b += pad(QString::number(r.categoria), 10);
    b += pad(r.descricao, 60);
    b += pad(r.ean, 20);
    b += pad(r.fornec, 32);
    b += pad(QString::number(r.linha), 10);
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
    b += '\n';
    return b;
}

void exec(db::Database &d, const QString &sql)
{
    db::Transaction tr(d);
    db::Statement q(tr, sql);
    q.execute();
    tr.commit();
}

// A copy of the reference database with the parents every product names.
db::Database freshCopy(const QString &folder, const QString &name)
{
    const QString path = folder + u'/' + name;
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(Q_BENCH_REFDB), path))
        throw std::runtime_error("cannot copy the reference database");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db::Database d = db::Database::attach(path, User, Password);
    exec(d, "INSERT INTO CATEGORIA (CODCATEGORIA, NOMECATEGORIA, DESCRICAO, DATAATUALIZACAO, REMOVIDO, CODCATEGORIAFORNEC) "
            "VALUES (1, 'C', 'C', CURRENT_TIMESTAMP, 0, 'C1')");
    exec(d, "INSERT INTO LABORATORIO (CODLABORATORIO, CODLABORATORIOFORNEC, DESCRICAO, REMOVIDO, DATAATUALIZACAO) "
            "VALUES (1, 'L1', 'L', 0, CURRENT_TIMESTAMP)");
    exec(d, "INSERT INTO \"SIMILAR\" (CODSIMILAR, DESCRICAO, DATAATUALIZACAO, CODSIMILARFORNEC) "
            "VALUES (1, 'S', CURRENT_TIMESTAMP, 'S1')");
    return d;
}

int count(db::Database &d)
{
    db::Transaction tr(d);
    db::Statement q(tr, QStringLiteral("SELECT COUNT(*) FROM PRODUTO WHERE CODPRODUTO > 0"));
    q.execute();
    q.next();
    return q.toInt(0);
}

double seconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!qEnvironmentVariableIsSet("FIREBIRD"))
        qputenv("FIREBIRD", Q_BENCH_FIREBIRD_ROOT);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int block = argc > 2 ? std::atoi(argv[2]) : 1;
    core::RegionalFormat::current().shortDateFormat = QStringLiteral("dd/MM/yyyy");

    // External tables may live only below the engine's ext folder.
    const QString folder = QStringLiteral(Q_BENCH_EXT_DIR) + QStringLiteral("/bench-load-")
        + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(folder);
    struct Cleanup
    {
        QString f;
        ~Cleanup() { QDir(f).removeRecursively(); }
    } cleanup{folder};

    std::vector<Row> rows;
    rows.reserve(size_t(lines));
    for (int i = 1; i <= lines; ++i)
        rows.push_back(makeRow(i));

    const QString loadFile = folder + QStringLiteral("/Produto_D_20240131235959123.atu");
    {
        QFile f(loadFile);
        f.open(QIODevice::WriteOnly);
        f.write("cabecalho\r\n");
        for (const Row &r : rows)
            f.write(loadLine(r).toLatin1() + "\r\n");
    }
    const QString extFile = folder + QStringLiteral("/TMP_PRODUTO.TBL");
    {
        QFile f(extFile);
        f.open(QIODevice::WriteOnly);
        for (const Row &r : rows)
            f.write(externalRecord(r));
    }

    // 1. The import.
    db::Database di = freshCopy(folder, QStringLiteral("import.fdb"));
    load::LayoutImport target(*load::findLoadLayout(u"PRODUTO"), di, QStringLiteral("Produto"));
    target.setDecimalSeparator(u'.');
    target.setBlockSize(block);
    int result = -1;
    const double tImport = seconds([&] { result = load::importaCarga(target, loadFile); });
    if (result != 0 || count(di) != lines) {
        std::fprintf(stderr, "import failed: result %d, %d rows\n", result, count(di));
        return 1;
    }

    // 2. The bare prepared-insert loop.
    db::Database db2 = freshCopy(folder, QStringLiteral("bare.fdb"));
    const double tBare = seconds([&] {
        db::Transaction tr(db2);
        db::Statement q(tr, QStringLiteral(
            "INSERT INTO PRODUTO (CODPRODUTO, CODCATEGORIA, DESCRICAO, CODEAN13, CODPRODUTOFORNEC, CODLINHA, "
            "DATADESATIVACAO, DATACADASTRO, ESTADOATIVACAO, ESTADOPRECOPRODUTO, PESO, CODLABORATORIO, CODSIMILAR, "
            "COREXIBICAO, FLAGKIT, DATAATUALIZACAO, REMOVIDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const Row &r : rows) {
            q.bind(0, r.cod);
            q.bind(1, r.categoria);
            q.bind(2, r.descricao);
            q.bind(3, r.ean);
            q.bind(4, r.fornec);
            q.bind(5, r.linha);
            q.bind(6, QDateTime(r.desativacao, QTime(0, 0)));
            q.bind(7, QDateTime(r.cadastro, QTime(0, 0)));
            q.bind(8, r.estado);
            q.bind(9, r.estadoPreco);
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
    if (count(db2) != lines) {
        std::fprintf(stderr, "bare loop failed\n");
        return 1;
    }

    // 3. INSERT ... SELECT from an external table.
    db::Database db3 = freshCopy(folder, QStringLiteral("external.fdb"));
    exec(db3, QStringLiteral("CREATE TABLE TMP_PRODUTO EXTERNAL FILE '%1' ("
                             "CODPRODUTO CHAR(10), CODCATEGORIA CHAR(10), DESCRICAO CHAR(60), CODEAN13 CHAR(20), "
                             "CODPRODUTOFORNEC CHAR(32), CODLINHA CHAR(10), DATADESATIVACAO CHAR(10), "
                             "DATACADASTRO CHAR(10), ESTADOATIVACAO CHAR(10), ESTADOPRECOPRODUTO CHAR(10), "
                             "PESO CHAR(12), CODLABORATORIO CHAR(10), CODSIMILAR CHAR(10), COREXIBICAO CHAR(10), "
                             "FLAGKIT CHAR(10), DATAATUALIZACAO CHAR(19), REMOVIDO CHAR(10), FIM CHAR(1))")
                  .arg(extFile));
    const double tExternal = seconds([&] {
        exec(db3, QStringLiteral(
            "INSERT INTO PRODUTO (CODPRODUTO, CODCATEGORIA, DESCRICAO, CODEAN13, CODPRODUTOFORNEC, CODLINHA, "
            "DATADESATIVACAO, DATACADASTRO, ESTADOATIVACAO, ESTADOPRECOPRODUTO, PESO, CODLABORATORIO, CODSIMILAR, "
            "COREXIBICAO, FLAGKIT, DATAATUALIZACAO, REMOVIDO) "
            "SELECT CAST(CODPRODUTO AS INTEGER), CAST(CODCATEGORIA AS INTEGER), TRIM(DESCRICAO), TRIM(CODEAN13), "
            "TRIM(CODPRODUTOFORNEC), TRIM(CODLINHA), CAST(DATADESATIVACAO AS TIMESTAMP), "
            "CAST(DATACADASTRO AS TIMESTAMP), CAST(ESTADOATIVACAO AS INTEGER), CAST(ESTADOPRECOPRODUTO AS INTEGER), "
            "CAST(PESO AS DECIMAL(10,2)), CAST(CODLABORATORIO AS INTEGER), CAST(CODSIMILAR AS INTEGER), "
            "TRIM(COREXIBICAO), CAST(FLAGKIT AS INTEGER), CAST(DATAATUALIZACAO AS TIMESTAMP), "
            "CAST(REMOVIDO AS INTEGER) FROM TMP_PRODUTO"));
    });
    if (count(db3) != lines) {
        std::fprintf(stderr, "external-table load failed\n");
        return 1;
    }
    di.detach();
    db2.detach();
    db3.detach();

    const double rImport = lines / tImport, rBare = lines / tBare, rExternal = lines / tExternal;
    std::printf("data-load import of %d PRODUTO lines, BLOCKSIZE %d\n", lines, block);
    std::printf("%-34s %8.2f s %10.0f lines/s\n", "import (file -> TMP_ -> merge)", tImport, rImport);
    std::printf("%-34s %8.2f s %10.0f lines/s   ratio %.2f (goal >= 0.50)\n", "baseline: bare prepared INSERT", tBare,
                rBare, rImport / rBare);
    std::printf("%-34s %8.2f s %10.0f lines/s   ratio %.2f\n", "baseline: INSERT ... SELECT external", tExternal,
                rExternal, rImport / rExternal);
    return 0;
}
