// Builds what the target q_catalogo makes:
//   q_catalogo_fixture <folder> <reference database> <external folder> [scale=1] [seed=1]
// writes the catalogue's text load files into <folder>/carga, its
// external-table files into <external folder> (where the engine allows
// external files) and keeps the copy of the reference database they were
// written through, loaded with the whole catalogue: <folder>/CATALOGO.FDB
// (renamed into place only when everything was written).

#include "core/LocalTime.h"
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
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: q_catalogo_fixture <folder> <reference database> <external folder> [scale] [seed]\n");
        return 2;
    }
    const QString folder = args[1];
    const QString external = args[3];
    const double scale = args.size() > 4 ? args[4].toDouble() : 1.0;
    const quint64 seed = args.size() > 5 ? args[5].toULongLong() : 1;
    const QString files = folder + QStringLiteral("/carga");
    const QString target = folder + QStringLiteral("/CATALOGO.FDB");
    const QString part = target + QStringLiteral(".carregado");
    try {
        QElapsedTimer timer;
        timer.start();
        QDir(files).removeRecursively();
        QDir().mkpath(files);
        catalogue::generate(files, scale, seed);
        QDir(external).removeRecursively();
        QDir().mkpath(external);
        catalogue::generateExternal(external, args[2], part, scale, seed);
        QFile::remove(target);
        if (!QFile::rename(part, target))
            throw std::runtime_error("cannot rename the loaded database");
        std::printf("catalogue written to %s and %s, loaded into %s in %.1f s\n", qPrintable(files),
                    qPrintable(external), qPrintable(target), double(timer.elapsed()) / 1000);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "q_catalogo_fixture: %s\n", e.what());
        QFile::remove(part);
        return 1;
    }
    return 0;
}
