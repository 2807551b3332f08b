// Builds databases at older schema versions once per build, for the tests
// that start from them (forced writes off: throw-away copies).
//
//   q_makeversiondbs <folder> <version>[:<edition>] ...
//
// Each lands as <folder>/v<version>[_<edition>].fdb, built under a temporary
// name and moved into place only when complete.

#include "tools/schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        err << "usage: q_makeversiondbs <folder> <version>[:<edition>] ...\n";
        return 2;
    }
    const QDir folder(args[0]);
    for (const QString &versaoPedida : args.mid(1)) {
        const QStringList parts = versaoPedida.split(u':');
        bool ok = false;
        const int version = parts[0].toInt(&ok);
        if (!ok || parts.size() > 2) {
            err << "q_makeversiondbs: bad version " << versaoPedida << '\n';
            return 2;
        }
        const QString edition = parts.value(1);
        const QString name = QStringLiteral("v%1%2.fdb").arg(version).arg(edition.isEmpty() ? QString() : u'_' + edition);
        const QString target = folder.absoluteFilePath(name);
        const QString partial = target + QStringLiteral(".part");
        QFile::remove(partial);
        try {
            schema::buildDatabase(partial, version, edition, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"),
                                  db::Database::ForcedWrites::Off)
                .detach();
        } catch (const db::Error &e) {
            err << "q_makeversiondbs: " << name << ": " << e.message() << '\n';
            QFile::remove(partial);
            return 1;
        }
        QFile::remove(target);
        if (!QFile::rename(partial, target)) {
            err << "q_makeversiondbs: cannot move " << partial << '\n';
            return 1;
        }
    }
    return 0;
}
