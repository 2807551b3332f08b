// Prints the throughput of FMODEM and BLOCK downloads as ratios of a raw
// socket copy of the same 20 MB measured in the same run (best of three).
#include "fakeserver/Codec.h"
#include "fakeserver/FakeServer.h"
#include "fakeserver/Installation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

using namespace fakeserver;
namespace st = fakeserver::steps;

namespace {

constexpr int Size = 20 * 1024 * 1024;
constexpr int Rounds = 3;

QByteArray payload()
{
    QByteArray b(Size, '\0');
    quint32 x = 12345;
    for (int i = 0; i < Size; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<char>(x >> 16);
    }
    return b;
}

// The baseline: the server sends the bytes, a plain socket reads them and writes them to a file.
double rawCopyMs(const QByteArray &data, const QString &target)
{
    FakeServer server;
    QElapsedTimer timer;
    server.start({st::accept(), st::custom([&](Server &s) {
                      timer.start();
                      return s.connection()->send(data);
                  }),
                  st::expectClosed(60000)});
    std::thread receiver([&] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(server.port());
        ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        QFile out(target);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        qint64 got = 0;
        char buf[16384];
        while (got < data.size()) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            out.write(buf, n);
            got += n;
        }
        out.close();
        ::close(fd);
    });
    receiver.join();
    const double ms = timer.nsecsElapsed() / 1e6;
    server.wait(60000);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray data = payload();
    QTemporaryDir dir;
    Installation inst(dir.path());
    inst.setTimingScale(0.001);   // the fixed 1500 ms pause before the final reply becomes 1.5 ms
    if (!inst.installProgram()) {
        std::fprintf(stderr, "Main not found in the build's dist folder\n");
        return 2;
    }

    double raw = 1e18, fmodem = 1e18, block = 1e18;
    for (int i = 0; i < Rounds; ++i)
        raw = std::min(raw, rawCopyMs(data, dir.filePath(QStringLiteral("raw.bin"))));

    FakeServer server;
    inst.setServer(server.port());
    inst.set(inst.company(), QStringLiteral("GRAVARLOG"), QStringLiteral("NAO"));
    inst.writeIni();
    QList<Step> script{st::accept()};
    auto timed = [&](double &best, Step step) {
        return st::custom([&best, step](Server &s) {
            QElapsedTimer t;
            t.start();
            const bool ok = step(s);
            best = std::min(best, t.nsecsElapsed() / 1e6);
            return ok;
        });
    };
    for (int i = 0; i < Rounds; ++i) {
        script << timed(fmodem, st::downloadFmodem(inst.download() + QStringLiteral("f.bin"), data, false));
        script << timed(block, st::downloadBlock(inst.download() + QStringLiteral("b.bin"), data, 65536));
    }
    script << st::send(QStringLiteral("222 QUIT")) << st::expectClosed(60000);
    server.setReadTimeout(120000);
    server.start(script);
    const auto r = inst.run({}, 600000);
    server.wait(60000);
    if (!server.ok() || !r.finished) {
        std::fprintf(stderr, "benchmark session failed: %s\n", qPrintable(server.error()));
        return 1;
    }
    const double mb = Size / (1024.0 * 1024.0);
    std::printf("20 MB over loopback, best of %d\n", Rounds);
    std::printf("  raw socket copy : %8.1f ms  %7.1f MB/s  ratio 1.00\n", raw, mb / (raw / 1000));
    std::printf("  FMODEM download : %8.1f ms  %7.1f MB/s  ratio %.2f\n", fmodem, mb / (fmodem / 1000), raw / fmodem);
    std::printf("  BLOCK download  : %8.1f ms  %7.1f MB/s  ratio %.2f\n", block, mb / (block / 1000), raw / block);
    std::printf("  FMODEM reaches half of the raw copy: %s\n", raw / fmodem >= 0.5 ? "yes" : "NO");
    return 0;
}
