// Builds the installation's reference database: the base database with every
// row of the command table, at schema version 31.
//
//   q_makedb <database file> [<zip file>]
//
// The embedded engine is taken from the FIREBIRD environment variable. The
// file is built under a temporary name and moved into place only when
// complete; the zip holds it as "QUILLOTRA.FDB".

#include "tools/schema/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace {

// Packs the finished database into a zip built beside its destination as zipPath + ".part", so an
// existing zip is replaced only once the new one is complete. On failure it returns false with the
// reason in `error`.
bool zipDatabase(const QString &database, const QString &zipPath, QString &error)
{
    const QString partial = zipPath + QStringLiteral(".part");
    QFile::remove(partial);
    QFile in(database);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    {
        // The inner block ends the life of `out` and `zip` before the rename below, so neither
        // object still holds the partial file when it is moved.
        QuaZip zip(partial);
        zip.setDataDescriptorWritingEnabled(false);
        if (!zip.open(QuaZip::mdCreate)) {
            error = QStringLiteral("cannot create %1").arg(partial);
            return false;
        }
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("QUILLOTRA.FDB"), database))) {
            error = QStringLiteral("cannot add the database to %1").arg(partial);
            return false;
        }
        while (!in.atEnd()) {
            // Blocks of 1 MiB keep memory use independent of the database size: a file of 2.5 MiB
            // goes out as 1, 1 and 0.5 MiB.
            const QByteArray block = in.read(1 << 20);
            if (out.write(block) != block.size()) {
                error = QStringLiteral("cannot write %1").arg(partial);
                return false;
            }
        }
        // The entry is closed before the archive, because closing the archive writes the central
        // directory that lists it.
        out.close();
        zip.close();
        if (zip.getZipError() != 0) {
            error = QStringLiteral("cannot finish %1").arg(partial);
            return false;
        }
    }
    // QFile::rename does not overwrite, so the old zip has to go first.
    QFile::remove(zipPath);
    if (!QFile::rename(partial, zipPath)) {
        error = QStringLiteral("cannot move %1 into place").arg(partial);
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
        // An empty edition matches no scope name, so just the "TODAS" rows run.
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
    // The zip is made from the moved file; if that fails, the exit code is 1 but the new database
    // stays in place.
    if (args.size() == 2) {
        QString error;
        if (!zipDatabase(target, QFileInfo(args[1]).absoluteFilePath(), error)) {
            err << "q_makedb: " << error << '\n';
            return 1;
        }
    }
    return 0;
}
