// Time to make the version-31 database from the base and all 622 rows,
// beside the time of a services-API restore of the same database from a
// backup, measured in the same run.
//
//   q_bench_schema [repetitions]

#include "foundation/db/Database.h"
#include "tools/schema/Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

const QString User = QStringLiteral("SYSDBA");
const QString Password = QStringLiteral("masterkey");

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("FIREBIRD"))
        db::configureEmbeddedRoot(QStringLiteral(Q_BENCH_FIREBIRD_ROOT));
    QTextStream out(stdout);
    const int repetitions = std::max(1, argc > 1 ? QString(argv[1]).toInt() : 3);

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::vector<double> build;
    std::vector<double> restore;
    try {
        for (int i = 0; i < repetitions; ++i) {
            const QString built = dir.filePath(QStringLiteral("built%1.fdb").arg(i));
            QElapsedTimer t;
            t.start();
            schema::buildDatabase(built, schema::CurrentVersion, QString(), User, Password).detach();
            build.push_back(t.nsecsElapsed() / 1e6);

            const QString backupFile = dir.filePath(QStringLiteral("built%1.fbk").arg(i));
            db::backup(built, backupFile, User, Password);
            const QString restored = dir.filePath(QStringLiteral("restored%1.fdb").arg(i));
            t.restart();
            db::restore(backupFile, restored, User, Password, false);
            restore.push_back(t.nsecsElapsed() / 1e6);
        }
    } catch (const db::Error &e) {
        out << "q_bench_schema: " << e.message() << '\n';
        return 1;
    }
    const double b = median(build);
    const double r = median(restore);
    out << "schema build (base + 622 rows): " << QString::number(b, 'f', 1) << " ms\n"
        << "restore of the same database:   " << QString::number(r, 'f', 1) << " ms\n"
        << "ratio build / restore:          " << QString::number(b / r, 'f', 2) << '\n';
    return 0;
}
