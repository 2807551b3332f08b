// The schema updater's rebuild of the generated catalogue's database (the
// engine's backup and restore through the services API into a copy that
// replaces the file once it attaches) against the engine's backup tool run
// directly on the same file: "gbak -b" then "gbak -rep" over it.
//
// Prints the median of the runs (wall-clock) of each and the ratio
// gbak / rebuild as a speed (1 = as fast as the tool).
//
//   bench_rebuild [runs=3]

#include "core/LocalTime.h"
#include "foundation/db/Db.h"
#include "platform/Process.h"
#include "support/catalogo/Catalogue.h"
#include "tools/schemaupdater/Reconstrucao.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace {

using bench::Password;
using bench::User;

// The tool's credentials travel in its environment.
void gbak(const QStringList &args)
{
    platform::SpawnOptions o;
    o.env.insert(QStringLiteral("ISC_USER"), User);
    o.env.insert(QStringLiteral("ISC_PASSWORD"), Password);
    o.env.insert(QStringLiteral("FIREBIRD"), QStringLiteral(Q_BENCH_FIREBIRD_ROOT));
    const platform::ProcessResult r = platform::runAndWait(QStringLiteral("gbak"), args, o);
    if (!r.exitedNormally() || r.exitCode != 0)
        throw std::runtime_error("gbak failed: " + args.join(u' ').toStdString());
}

} // namespace

int main(int argc, char **argv)
{
    core::fixaFusoHorario();
    QCoreApplication app(argc, argv);
    db::configureEmbeddedRoot(QStringLiteral(Q_BENCH_FIREBIRD_ROOT));
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    const bench::WorkFolder trabalho(QStringLiteral(Q_BENCH_EXT_DIR), QStringLiteral("bench-rebuild-"));
    const QString &work = trabalho.path();
    int status = 0;
    try {
        const QString fonte = catalogue::fixtureDatabasePath();
        std::printf("catalogue database: %.1f MB\n", double(QFileInfo(fonte).size()) / (1024 * 1024));
        std::vector<double> nossa, ferramenta;
        for (int run = 0; run < runs; ++run) {
            const QString a = bench::copyDatabase(fonte, work + QStringLiteral("/REBUILD.FDB"));
            const QString b = bench::copyDatabase(fonte, work + QStringLiteral("/GBAK.FDB"));
            schemaupdater::Reconstrucao r{a, User, Password};
            QString erro;
            int codigo = 0;
            nossa.push_back(bench::timed([&] { codigo = r.executar(&erro, nullptr); }).wall);
            if (codigo != 0)
                throw std::runtime_error("rebuild failed: " + erro.toStdString());
            const QString gbk = work + QStringLiteral("/GBAK.GBK");
            ferramenta.push_back(bench::timed([&] {
                                     gbak({QStringLiteral("-b"), b, gbk});
                                     gbak({QStringLiteral("-rep"), gbk, b});
                                 }).wall);
            QFile::remove(gbk);
            std::printf("run %d: rebuild %.2f s, gbak %.2f s\n", run + 1, nossa.back(), ferramenta.back());
        }
        const double mn = bench::median(nossa), mf = bench::median(ferramenta);
        std::printf("median: rebuild %.2f s, gbak %.2f s; ratio (speed) %.2f\n", mn, mf, mf / mn);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_rebuild: %s\n", e.what());
        status = 2;
    }
    QDir(work).removeRecursively();
    return status;
}
