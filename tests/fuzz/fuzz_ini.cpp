#include "core/IniFile.h"
#include "core/Win1252.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

// An INI file of any content: every read, then one write that must read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString dir = [] {
        // In memory where there is such a folder: every write is synced.
        char shm[] = "/dev/shm/fuzz_ini.XXXXXX";
        char tmp[] = "/tmp/fuzz_ini.XXXXXX";
        const char *made = mkdtemp(shm);
        if (!made)
            made = mkdtemp(tmp);
        if (!made)
            std::abort();
        return QString::fromLocal8Bit(made);
    }();
    const QString path = dir + QStringLiteral("/FUZZ.INI");

    FuzzedDataProvider in(data, size);
    const std::string value = in.ConsumeRandomLengthString(32);
    const std::string content = in.ConsumeRemainingBytesAsString();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(content.data(), qint64(content.size()));
    }

    core::IniFile ini(path);
    const core::IniFile::Snapshot s = ini.snapshot();
    for (const QString &section : s.readSections()) {
        for (const auto &[key, v] : s.readSectionValues(section)) {
            if (!s.valueExists(section, key))
                __builtin_trap(); // a listed key reads
            s.readString(section, key);
            s.readInteger(section, key, 0);
        }
        s.readSection(section);
    }

    // The file is Windows-1252: any value it can hold.
    const QString written = core::fromWin1252(QByteArrayView(value.data(), qsizetype(value.size())));
    if (ini.writeString(QStringLiteral("FUZZ"), QStringLiteral("KEY"), written)
        && ini.readString(QStringLiteral("fuzz"), QStringLiteral("key")) != written)
        __builtin_trap(); // a value written reads back as it was
    return 0;
}
