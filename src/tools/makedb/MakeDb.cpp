// Builds the installation's reference database: the base database with every
// row of the command table, at the current schema version.
//
//   q_makedb <database file> [<zip file> [<test copy>]]
//
// The embedded engine is taken from the FIREBIRD environment variable. The
// file is built under a temporary name and moved into place only when
// complete; the zip holds it as "QUILLOTRA.FDB". The test copy is the same
// database with forced writes off: tests copy it many times and never need
// it to survive a power failure.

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
    if (args.isEmpty() || args.size() > 3) {
        err << "usage: q_makedb <database file> [<zip file> [<test copy>]]\n";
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
    if (args.size() >= 2) {
        QString error;
        if (!zipDatabase(target, QFileInfo(args[1]).absoluteFilePath(), error)) {
            err << "q_makedb: " << error << '\n';
            return 1;
        }
    }
    if (args.size() == 3) {
        const QString copy = QFileInfo(args[2]).absoluteFilePath();
        const QString copyPartial = copy + QStringLiteral(".part");
        QFile::remove(copyPartial);
        try {
            if (!QFile::copy(target, copyPartial))
                throw db::Error(QStringLiteral("cannot copy the database to ") + copyPartial);
            QFile::setPermissions(copyPartial, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
            db::setForcedWrites(copyPartial, false, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        } catch (const db::Error &e) {
            err << "q_makedb: " << e.message() << '\n';
            QFile::remove(copyPartial);
            return 1;
        }
        QFile::remove(copy);
        if (!QFile::rename(copyPartial, copy)) {
            err << "q_makedb: cannot move the test copy to " << copy << '\n';
            return 1;
        }
    }
    return 0;
}
