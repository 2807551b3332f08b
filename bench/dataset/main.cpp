// DataSet, Provider and Resolver against the same work done directly
// through the database layer in the same run. Ratio = baseline time /
// data-set time (1.0: as fast as the baseline; higher is better).
//
//   bench_dataset [rows=100000] [changes=10000]

#include "foundation/dataset/Provider.h"
#include "foundation/db/Db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

using namespace ds;
using core::Money;

namespace {

constexpr int Runs = 3;

struct Plain
{
    int id = 0;
    QString nome;
    QString lab;
    Money preco;
    bool precoNull = true;
    int estoque = 0;
    QDateTime atualizado;
};

// Best of Runs; `prepare` runs untimed before each run.
double bestMs(const std::function<void()> &work, const std::function<void()> &prepare = {})
{
    double best = 1e300;
    for (int i = 0; i < Runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

double report(const char *what, double baseline, double ours)
{
    const double ratio = baseline / ours;
    std::printf("%-40s baseline %9.2f ms   dataset %9.2f ms   ratio %5.2f\n", what, baseline, ours, ratio);
    return ratio;
}

QString nameOf(int id)
{
    return QStringLiteral("Produto %1 comprimido").arg(id, 6, 10, QLatin1Char('0'));
}

const char *const Labs[] = {"Lab Norte", "lab sul", "Lab Leste", "LAB OESTE", "Lab Centro"};

const QString SelectAll = QStringLiteral("SELECT ID, NOME, LAB, PRECO, ESTOQUE, ATUALIZADO FROM PRODUTO ORDER BY ID");

std::vector<Plain> readPlain(db::Database &database)
{
    std::vector<Plain> rows;
    db::Transaction tr(database);
    db::Statement q(tr, SelectAll);
    q.execute();
    while (q.next()) {
        Plain p;
        p.id = q.toInt(0);
        p.nome = q.toString(1);
        p.lab = q.toString(2);
        p.precoNull = q.isNull(3);
        if (!p.precoNull)
            p.preco = q.toMoney(3);
        p.estoque = q.toInt(4);
        p.atualizado = q.toDateTime(5);
        rows.push_back(std::move(p));
    }
    tr.commit();
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    const int changes = argc > 2 ? std::max(100, atoi(argv[2])) : 10000;
    db::configureEmbeddedRoot(QStringLiteral(Q_BENCH_FIREBIRD_ROOT));

    QTemporaryDir dir;
    db::Database database = db::Database::create(dir.filePath(QStringLiteral("bench.fdb")),
                                                 QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    {
        db::Transaction tr(database);
        database.executeImmediate(QStringLiteral(
            "CREATE TABLE PRODUTO (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60) NOT NULL,"
            " LAB VARCHAR(30), PRECO DECIMAL(10,2), ESTOQUE INTEGER, ATUALIZADO TIMESTAMP)"), tr);
        tr.commit();
    }
    {
        std::mt19937 rng(7);
        db::Transaction tr(database);
        db::Statement ins(tr, QStringLiteral("INSERT INTO PRODUTO VALUES (?, ?, ?, ?, ?, ?)"));
        const QDateTime stamp(QDate(2024, 1, 2), QTime(3, 4, 5));
        for (int id = 1; id <= rows; ++id) {
            ins.bind(0, id);
            ins.bind(1, nameOf(id));
            ins.bind(2, QString::fromLatin1(Labs[rng() % 5]));
            ins.bind(3, QVariant::fromValue(Money::fromCents(qint64(rng() % 100000))));
            ins.bind(4, int(rng() % 500));
            ins.bind(5, stamp);
            ins.execute();
        }
        tr.commit();
    }
    std::printf("DataSet benchmark: %d rows, %d changes, best of %d runs\n", rows, changes, Runs);

    // Open
    std::vector<Plain> plain;
    const double openBase = bestMs([&] { plain = readPlain(database); });
    Provider provider(database);
    provider.setSql(SelectAll);
    provider.setTableName(QStringLiteral("PRODUTO"));
    provider.setKeyFields({QStringLiteral("ID")});
    provider.resolver().setUpdateMode(UpdateMode::WhereKeyOnly);
    DataSet ds;
    ds.setProvider(&provider);
    const double openOurs = bestMs([&] { ds.open(); }, [&] { ds.close(); });
    report("open (SELECT into memory)", openBase, openOurs);

    // Locate by a partial, case-insensitive name, from the far half.
    std::vector<QString> keys;
    for (int i = 0; i < 50; ++i)
        keys.push_back(nameOf(rows / 2 + (i * 7919) % (rows / 2)).toUpper().left(14));
    int found = 0;
    const double locBase = bestMs([&] {
        for (const QString &k : keys)
            for (const Plain &p : plain)
                if (p.nome.startsWith(k, Qt::CaseInsensitive)) {
                    ++found;
                    break;
                }
    });
    const double locOurs = bestMs([&] {
        for (const QString &k : keys)
            found += ds.locate(QStringLiteral("NOME"), k, {true, true}) ? 1 : 0;
    });
    report("locate x50 (partial, case-insensitive)", locBase, locOurs);

    // Sort by laboratory (case-insensitive), then price descending.
    std::vector<int> order;
    const double sortBase = bestMs([&] {
        order.resize(plain.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = plain[size_t(a)].lab.compare(plain[size_t(b)].lab, Qt::CaseInsensitive);
            if (c != 0)
                return c < 0;
            return plain[size_t(b)].preco < plain[size_t(a)].preco;
        });
    });
    const double sortOurs = bestMs([&] {
        ds.setSort({{QStringLiteral("LAB"), false, true}, {QStringLiteral("PRECO"), true}});
    }, [&] { ds.clearSort(); });
    if (ds.rowAt(0).asInteger("ID") != plain[size_t(order[0])].id)
        std::printf("  (sort orders differ!)\n");
    report("sort (2 fields, one descending)", sortBase, sortOurs);

    // Sum
    Money totalBase, totalOurs;
    const double sumBase = bestMs([&] {
        for (int r = 0; r < 20; ++r) {
            totalBase = Money();
            for (const Plain &p : plain)
                if (!p.precoNull)
                    totalBase += p.preco;
        }
    });
    const double sumOurs = bestMs([&] {
        for (int r = 0; r < 20; ++r)
            totalOurs = ds.sumMoney(QStringLiteral("PRECO"));
    });
    if (totalBase != totalOurs)
        std::printf("  (sums differ!)\n");
    report("sum x20 (money)", sumBase, sumOurs);

    // Apply: updates, inserts and deletes in equal thirds, in one
    // transaction rolled back after each run so every run starts alike.
    const int updates = changes / 3, deletes = changes / 3, inserts = changes - updates - deletes;
    const QDateTime stamp(QDate(2024, 5, 6), QTime(7, 8, 9));
    auto newPrice = [](int id) { return Money::fromCents(qint64(id % 9973)); };
    const double applyBase = bestMs([&] {
        db::Transaction tr(database);
        db::Statement upd(tr, QStringLiteral("UPDATE PRODUTO SET PRECO = ?, ESTOQUE = ? WHERE ID = ?"));
        db::Statement del(tr, QStringLiteral("DELETE FROM PRODUTO WHERE ID = ?"));
        db::Statement ins(tr, QStringLiteral(
            "INSERT INTO PRODUTO (ID, NOME, LAB, PRECO, ESTOQUE, ATUALIZADO) VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < updates; ++i) {
            const int id = 1 + i * 2;
            upd.bind(0, QVariant::fromValue(newPrice(id)));
            upd.bind(1, id % 77);
            upd.bind(2, id);
            upd.execute();
        }
        for (int i = 0; i < deletes; ++i) {
            del.bind(0, 2 + i * 2);
            del.execute();
        }
        for (int i = 0; i < inserts; ++i) {
            const int id = rows + 1 + i;
            ins.bind(0, id);
            ins.bind(1, nameOf(id));
            ins.bind(2, QString::fromLatin1(Labs[id % 5]));
            ins.bind(3, QVariant::fromValue(newPrice(id)));
            ins.bind(4, id % 77);
            ins.bind(5, stamp);
            ins.execute();
        }
        tr.rollback();
    });

    ds.clearSort();
    auto makeChanges = [&] {
        ds.close();
        ds.open();
        // ORDER BY ID: record number = ID.
        for (int i = 0; i < updates; ++i) {
            const int id = 1 + i * 2;
            ds.setRecNo(id);
            ds.edit();
            ds.fieldByName(QStringLiteral("PRECO")).setMoney(newPrice(id));
            ds.fieldByName(QStringLiteral("ESTOQUE")).setInteger(id % 77);
            ds.post();
        }
        // Deleting record 2k shifts later records down by one each time.
        for (int i = 0; i < deletes; ++i) {
            ds.setRecNo(2 + i);
            ds.remove();
        }
        for (int i = 0; i < inserts; ++i) {
            const int id = rows + 1 + i;
            ds.appendRecord({qint64(id), nameOf(id), QString::fromLatin1(Labs[id % 5]), newPrice(id),
                             qint64(id % 77), stamp});
        }
    };
    int failures = -1;
    db::Transaction *current = nullptr;
    const double applyOurs = bestMs([&] {
        failures = provider.applyUpdates(ds, changes);
        current->rollback();
    }, [&] {
        provider.setTransaction(nullptr);
        makeChanges();
        delete current;
        current = new db::Transaction(database);
        provider.setTransaction(current);
    });
    provider.setTransaction(nullptr);
    delete current;
    if (failures != 0)
        std::printf("  (%d changes failed!)\n", failures);
    const QByteArray label = QStringLiteral("apply %1 changes (Resolver)").arg(changes).toLatin1();
    const double ratio = report(label.constData(), applyBase, applyOurs);
    std::printf("Resolver ratio %.2f (target >= 0.80)\n", ratio);
    return 0;
}
