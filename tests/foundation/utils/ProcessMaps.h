#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

namespace testsupport {

// Whether the file is mapped into this process (a loaded package is).
inline bool isMapped(const QString &file)
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (canonical.isEmpty() || !maps.open(QIODevice::ReadOnly))
        return false;
    return QString::fromLocal8Bit(maps.readAll()).contains(canonical);
}

} // namespace testsupport
