#pragma once

#include <QString>

namespace testsupport {

// A fresh folder removed with its contents when the object dies.
// Made below <build>/firebird/ext so the embedded engine may use external
// tables inside it.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    QString path() const { return m_path; }
    QString file(const QString &name) const { return m_path + '/' + name; }

private:
    QString m_path;
};

// Writes bytes to a file, creating its folder; returns the full path.
QString writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

} // namespace testsupport
