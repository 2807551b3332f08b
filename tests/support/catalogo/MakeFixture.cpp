// Builds the catalogue database of the target q_catalogo:
//   q_catalogo_fixture <folder> <reference database> [scale=1] [seed=1]
// writes the catalogue's load files into <folder>/carga and imports them into
// a copy of the reference database, <folder>/CATALOGO.FDB (written under a
// temporary name and renamed only when every table loaded).

#include "core/LocalTime.h"
#include "foundation/load/ImportLock.h"
#include "support/catalogo/Catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    core::fixaFusoHorario();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: q_catalogo_fixture <folder> <reference database> [scale] [seed]\n");
        return 2;
    }
    const QString folder = args[1];
    const double scale = args.size() > 3 ? args[3].toDouble() : 1.0;
    const quint64 seed = args.size() > 4 ? args[4].toULongLong() : 1;
    const QString files = folder + QStringLiteral("/carga");
    const QString target = folder + QStringLiteral("/CATALOGO.FDB");
    const QString part = target + QStringLiteral(".part");
    try {
        QDir(files).removeRecursively();
        QDir().mkpath(files);
        catalogue::generate(files, scale, seed);
        QFile::remove(part);
        if (!QFile::copy(args[2], part))
            throw std::runtime_error("cannot copy the reference database");
        QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QElapsedTimer timer;
        timer.start();
        int failed = 0;
        qint64 lines = 0;
        {
            db::Database d = db::Database::attach(part, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
            for (const catalogue::TableLoad &t : catalogue::loadCatalogue(d, files)) {
                lines += t.lines;
                if (t.result != 0) {
                    std::fprintf(stderr, "q_catalogo_fixture: %s did not load\n", qPrintable(t.file));
                    ++failed;
                }
            }
            d.detach();
        }
        QFile::remove(load::ImportLock::lockFilePath(part));
        if (failed) {
            QFile::remove(part);
            return 1;
        }
        QFile::remove(target);
        if (!QFile::rename(part, target))
            throw std::runtime_error("cannot rename the loaded database");
        std::printf("catalogue of %lld rows loaded into %s in %.1f s\n", lines, qPrintable(target),
                    double(timer.elapsed()) / 1000);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "q_catalogo_fixture: %s\n", e.what());
        QFile::remove(part);
        return 1;
    }
    return 0;
}
