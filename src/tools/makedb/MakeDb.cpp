// Builds the installation's reference database: the base database with every
// row of the command table, at schema version 31.
//
//   q_makedb <database file> [<zip file>]
//
// The embedded engine is taken from the FIREBIRD environment variable. The
// file is built under a temporary name and moved into place only when
// complete; the zip holds it as "QUILLOTRA.FDB".

#include "tools/schema/Schema.h"

#include "foundation/files/Zipador.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The zipped reference copy: one entry, the database file under its own name.
bool zipDatabase(const QString &database, const QString &zipPath, QString &error)
{
    const QFileInfo db(database);
    const QFileInfo zip(zipPath);
    files::zipador zipper;
    if (zipper.zip(db.absolutePath(), zip.absolutePath(), zip.fileName(), db.fileName(), 0, true) != 0) {
        error = zipper.erro;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() > 2) {
        err << "usage: q_makedb <database file> [<zip file>]\n";
        return 2;
    }
    const QString target = QFileInfo(args[0]).absoluteFilePath();
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        db::Database database = schema::buildDatabase(partial, schema::CurrentVersion, QString(),
                                                      QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        database.detach();
    } catch (const db::Error &e) {
        err << "q_makedb: " << e.message() << '\n';
        QFile::remove(partial);
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        err << "q_makedb: cannot move the database to " << target << '\n';
        return 1;
    }
    if (args.size() == 2) {
        QString error;
        if (!zipDatabase(target, QFileInfo(args[1]).absoluteFilePath(), error)) {
            err << "q_makedb: " << error << '\n';
            return 1;
        }
    }
    return 0;
}
