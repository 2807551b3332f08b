#include "commclient/TModem.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// The first byte chooses the direction and the time step; the rest arrives
// in chunks whose sizes come from the input too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f.bin"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QByteArray(1500, 'u'));
    }
    qint64 now = 0;
    qint64 sent = 0;
    commclient::TTModem engine(false, 100, 150);
    engine.setClock([&now] { return now; });
    engine.setSend([&sent](const QByteArray &b) { sent += b.size(); });
    const bool upload = data[0] & 1;
    const int step = data[0] >> 1;
    if (upload)
        engine.startUpload(file);
    else
        engine.startDownload(dir.filePath(QStringLiteral("d.bin")), 1500);
    size_t i = 1;
    while (i < size && engine.active()) {
        const size_t chunk = std::min<size_t>(1 + (data[i] % 64), size - i);
        engine.receive(QByteArray(reinterpret_cast<const char *>(data + i), static_cast<qsizetype>(chunk)));
        i += chunk;
        now += step;
        engine.tick();
    }
    for (int k = 0; k < 40 && engine.active(); ++k) {
        now += 200;
        engine.tick();
    }
    if (engine.active())
        __builtin_trap();   // every transfer ends once time passes
    if (engine.room() < 0)
        __builtin_trap();
    return 0;
}
