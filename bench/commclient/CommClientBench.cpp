// Prints the throughput of FMODEM and BLOCK downloads of 20 MB by the real
// Main against the fake server, as ratios of a raw socket copy of the same
// bytes (1 MiB buffers) measured in the same process. FMODEM runs twice: with
// the protocol's real 1500 ms pause before its final reply and with the
// pause cut to almost nothing. Every figure is the median of three runs.
#include "fakeserver/Codec.h"
#include "fakeserver/FakeServer.h"
#include "fakeserver/Installation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

using namespace fakeserver;
namespace st = fakeserver::steps;

namespace {

constexpr int Size = 20 * 1024 * 1024;
constexpr int Rounds = 3;
constexpr int CopyBuffer = 1024 * 1024;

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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The baseline: the server sends the bytes, a plain socket reads them and
// writes them to a file, 1 MiB at a time; the file must hold the bytes sent.
double rawCopyMs(const QByteArray &data, const QString &target, bool &same)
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
        std::vector<char> buf(CopyBuffer);
        qint64 got = 0;
        while (got < data.size()) {
            const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
            if (n <= 0)
                break;
            out.write(buf.data(), n);
            got += n;
        }
        out.close();
        ::close(fd);
    });
    receiver.join();
    const double ms = timer.nsecsElapsed() / 1e6;
    server.wait(60000);
    QFile check(target);
    same = check.open(QIODevice::ReadOnly) && check.readAll() == data;
    return ms;
}

// One run of Main with the given timing scale: each step timed Rounds times.
bool session(Installation &inst, double scale, const QList<std::pair<std::vector<double> *, Step>> &steps)
{
    FakeServer server;
    inst.setTimingScale(scale);
    inst.setServer(server.port());
    inst.set(inst.company(), QStringLiteral("GRAVARLOG"), QStringLiteral("NAO"));
    inst.writeIni();
    // A service run refuses to start within five minutes of the last one: this is a new run of the same test.
    QFile::remove(inst.root() + QStringLiteral("FerroloTimeLog.log"));
    QList<Step> script{st::accept()};
    for (int i = 0; i < Rounds; ++i) {
        for (const auto &[times, step] : steps) {
            script << st::custom([times, step](Server &s) {
                QElapsedTimer t;
                t.start();
                const bool ok = step(s);
                times->push_back(t.nsecsElapsed() / 1e6);
                return ok;
            });
        }
    }
    script << st::send(QStringLiteral("222 QUIT")) << st::expectClosed(60000);
    server.setReadTimeout(120000);
    server.start(script);
    const auto r = inst.run({}, 600000);
    server.wait(60000);
    if (!server.ok() || !r.finished) {
        std::fprintf(stderr, "benchmark session failed: %s\n%s\n", qPrintable(server.error()),
                     r.output.constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray data = payload();
    QTemporaryDir dir;
    Installation inst(dir.path());
    if (!inst.installProgram()) {
        std::fprintf(stderr, "Main not found in the build's dist folder\n");
        return 2;
    }

    std::vector<double> raw, fmodemPaused, fmodemQuick, block;
    bool same = true;
    for (int i = 0; i < Rounds; ++i) {
        bool s = false;
        raw.push_back(rawCopyMs(data, dir.filePath(QStringLiteral("raw.bin")), s));
        same = same && s;
    }
    if (!same) {
        std::fprintf(stderr, "the raw copy differs from the bytes sent\n");
        return 1;
    }
    // The downloads' content is checked by the steps themselves (the client's CRC must match).
    const QString f = inst.download() + QStringLiteral("f.bin");
    const QString b = inst.download() + QStringLiteral("b.bin");
    if (!session(inst, 1.0, {{&fmodemPaused, st::downloadFmodem(f, data, false)}}))
        return 1;
    if (!session(inst, 0.001,
                 {{&fmodemQuick, st::downloadFmodem(f, data, false)}, {&block, st::downloadBlock(b, data, 65536)}}))
        return 1;

    const double mb = Size / (1024.0 * 1024.0);
    const double r = median(raw);
    auto line = [&](const char *name, double ms) {
        std::printf("  %-36s %8.1f ms  %7.1f MB/s  ratio to raw %.2f\n", name, ms, mb / (ms / 1000), r / ms);
    };
    std::printf("20 MB over loopback, median of %d runs each\n", Rounds);
    line("raw socket copy (1 MiB buffers)", r);
    line("FMODEM download, real 1500 ms pause", median(fmodemPaused));
    line("FMODEM download, pause cut to 1.5 ms", median(fmodemQuick));
    line("BLOCK download (64 KiB blocks)", median(block));
    std::printf("  FMODEM speed with the pause / without it: %.2f\n", median(fmodemQuick) / median(fmodemPaused));
    std::printf("  BLOCK speed / FMODEM speed without the pause: %.2f\n", median(fmodemQuick) / median(block));
    return 0;
}
