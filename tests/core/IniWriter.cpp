// Writes keys into an IniFile from a second process:
// IniWriter <file> <section> <key prefix> <count>
#include "core/IniFile.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    core::IniFile ini(QString::fromLocal8Bit(argv[1]));
    const QString section = QString::fromLocal8Bit(argv[2]);
    const QString prefix = QString::fromLocal8Bit(argv[3]);
    const int count = QString::fromLatin1(argv[4]).toInt();
    for (int i = 0; i < count; ++i) {
        if (!ini.writeString(section, prefix + QString::number(i), QStringLiteral("valor %1").arg(i))) {
            std::fprintf(stderr, "write %d failed\n", i);
            return 1;
        }
    }
    return 0;
}
