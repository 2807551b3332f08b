/*
 * Creates a uniquely named folder for each TempDir, removes it in the destructor, and reads and
 * writes whole files for the tests.
 */
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <stdexcept>

namespace testsupport {

TempDir::TempDir()
{
    const QString base = QStringLiteral(Q_TEST_FIREBIRD_ROOT) + QStringLiteral("/ext");
    // The random UUID keeps test processes apart that run at once below the same base folder.
    m_path = base + QStringLiteral("/t-") + QUuid::createUuid().toString(QUuid::Id128);
    if (!QDir().mkpath(m_path))
        throw std::runtime_error("cannot create temporary folder");
}

TempDir::~TempDir()
{
    QDir(m_path).removeRecursively();
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file");
    f.write(bytes);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, whereas writeFile() throws.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace testsupport
