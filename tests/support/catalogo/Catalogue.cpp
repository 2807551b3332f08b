/*
 * Runs the catalogue generator as a separate process, imports the files it writes, and hands out
 * paths to the catalogue the build made beforehand. loadCatalogue() takes the files from
 * loadFilesInOrder(), finds the layout for each table, and times its import in wall and processor
 * seconds. The regional formats are shared by the whole process, so they are switched for the
 * length of a load and put back afterwards. Failures of the generator or of a copy are thrown as
 * std::runtime_error, while a table without a layout just keeps the result -1.
 */
#include "support/catalogo/Catalogue.h"

#include "core/RegionalFormat.h"
#include "foundation/load/ImportaCarga.h"
#include "foundation/load/LayoutImport.h"
#include "foundation/load/Layouts.h"
#include "foundation/load/OrdemImportacao.h"
#include "foundation/load/TableNames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <ctime>
#include <stdexcept>

namespace catalogue {

QString generatorProgram()
{
    return QStringLiteral(Q_CATALOGUE_GENERATOR);
}

void generate(const QString &folder, double scale, quint64 seed)
{
    QProcess p;
    // 17 significant digits carry a double over as text without loss, so the generator works with
    // exactly the scale given here.
    p.start(generatorProgram(), {folder, QStringLiteral("--escala"), QString::number(scale, 'g', 17),
                                 QStringLiteral("--semente"), QString::number(seed)});
    // Waits up to ten minutes. A program that cannot start, runs too long, crashes or returns a
    // nonzero code ends in the same exception, with its error output attached.
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("the catalogue generator failed: " + p.readAllStandardError().toStdString());
}

void generateExternal(const QString &folder, const QString &baseDatabase, const QString &loadedDatabase, double scale,
                      quint64 seed)
{
    QStringList args{folder, QStringLiteral("--escala"), QString::number(scale, 'g', 17), QStringLiteral("--semente"),
                     QString::number(seed), QStringLiteral("--tipo"), QStringLiteral("1"), QStringLiteral("--base"),
                     baseDatabase};
    // Without this option the generator is not asked to keep the loaded copy.
    if (!loadedDatabase.isEmpty())
        args << QStringLiteral("--banco") << loadedDatabase;
    QProcess p;
    p.start(generatorProgram(), args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("the catalogue generator failed: " + p.readAllStandardError().toStdString());
}

QStringList loadFilesInOrder(const QString &folder)
{
    // Sorted by name, so which file an entry matches first does not depend on the file system.
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    QStringList ordered;
    for (const load::EntradaOrdemImportacao &e : load::ordemImportacaoArquivos()) {
        for (const QString &f : std::as_const(files)) {
            if (load::arquivoDaEntrada(f, e)) {
                ordered << f;
                break; // the driver takes the first match
            }
        }
    }
    // Adds what no entry took, including further files that match an entry already served by its
    // first match.
    for (const QString &f : std::as_const(files)) {
        if (!ordered.contains(f))
            ordered << f;
    }
    return ordered;
}

namespace {

double threadCpuSeconds()
{
    // This clock counts the calling thread alone; work done in other threads shows up in the wall
    // time but not here.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

qint64 dataLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Counts newlines and takes off the header: a header and three rows, each ended by a newline,
    // give 4 - 1 = 3. An empty file gives 0, not -1.
    return std::max<qint64>(0, f.readAll().count('\n') - 1);
}

// The driver's formats for the time of a load.
class DriverFormats
{
public:
    // Copies the current formats before the body changes them through the reference; the
    // destructor writes that copy back.
    DriverFormats() : m_saved(core::RegionalFormat::current())
    {
        core::RegionalFormat &f = core::RegionalFormat::current();
        f.decimalSeparator = u'.';
        f.dateSeparator = u'/';
        f.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    }
    ~DriverFormats() { core::RegionalFormat::current() = m_saved; }
    DriverFormats(const DriverFormats &) = delete;
    DriverFormats &operator=(const DriverFormats &) = delete;

private:
    core::RegionalFormat m_saved;
};

} // namespace

QList<TableLoad> loadCatalogue(db::Database database, const QString &folder, int blockSize)
{
    // Lives until the function is left, so the old formats return even when an import throws.
    const DriverFormats formats;
    QList<TableLoad> loads;
    for (const QString &file : loadFilesInOrder(folder)) {
        const QString path = folder + u'/' + file;
        // The -1 stays when there is no layout for the table; the file is still listed, with its
        // line count.
        TableLoad t{load::tableNameFromFile(file), file, dataLines(path), -1};
        if (const load::LoadLayout *layout = load::findLoadLayout(t.table)) {
            load::LayoutImport target(*layout, database);
            target.setDecimalSeparator(u'.');
            target.setBlockSize(blockSize);
            QElapsedTimer timer;
            // Both clocks start after the target is set up, so finding the layout and preparing it
            // are not part of the measured time.
            const double cpu = threadCpuSeconds();
            timer.start();
            t.result = load::importaCarga(target, path);
            t.wall = double(timer.nsecsElapsed()) / 1e9;
            t.cpu = threadCpuSeconds() - cpu;
        }
        loads << t;
    }
    return loads;
}

QString fixtureDatabasePath()
{
    return QStringLiteral(Q_CATALOGUE_FIXTURE_DB);
}

QString fixtureTextLoadFolder()
{
    return QStringLiteral(Q_CATALOGUE_TEXT_LOAD);
}

QString fixtureExternalLoadFolder()
{
    return QStringLiteral(Q_CATALOGUE_EXTERNAL_LOAD);
}

QString copyFixtureDatabase(const QString &target)
{
    // QFile::copy() does not overwrite, so an older copy has to go first.
    QFile::remove(target);
    if (!QFile::copy(fixtureDatabasePath(), target))
        throw std::runtime_error(("cannot copy the catalogue database " + fixtureDatabasePath()
                                  + " (build the target q_catalogo)").toStdString());
    // The copy takes over the permissions of its source, which may be read-only, and the tests
    // need to write to it.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

} // namespace catalogue
