// The session in this process, against the fake server: the event loop keeps
// turning while stream transfers and their final pauses run.
#include "QtPrinters.h"
#include "commclient/Session.h"
#include "fakeserver/FakeServer.h"
#include "fakeserver/Installation.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace fakeserver;
namespace st = fakeserver::steps;

namespace {

// Stands in for the windows, so that no dialog waits for a user while the loop is being timed.
class SilentUi : public commclient::Ui
{
public:
    void showMessage(Kind, const QString &, const QString &) override {}
    int openListBox(const QString &, const QString &, int, const QStringList &) override { return -2; }
};

// Repeatable content from a linear congruential generator. The byte comes from bits 16 to 23,
// because the lowest bits of such a generator repeat after a short cycle.
QByteArray bytes(int n)
{
    QByteArray b(n, '\0');
    quint32 x = 7;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<char>(x >> 16);
    }
    return b;
}

TEST(SessionResponsiveness, EventLoopTurnsDuringTransfersAndPauses)
{
    testsupport::TempDir dir;
    Installation inst(dir.path());
    // This setting belongs to the whole process, as does XDG_RUNTIME_DIR below; both are put back
    // at the end so that later tests do not inherit them.
    platform::setProgramFolderForTests(inst.root());
    const QString run = inst.root() + ".run";
    QDir().mkpath(run);
    // A runtime directory has to belong to its user alone, with mode 0700.
    QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", run.toLocal8Bit());

    const QByteArray up = bytes(8 << 20);
    ASSERT_TRUE(writeAll(inst.upload() + "big.bin", up));
    const QByteArray down = bytes(4 << 20);
    FakeServer server;
    inst.setServer(server.port());
    inst.set(inst.company(), "GRAVARLOG", "NAO");
    ASSERT_TRUE(inst.writeIni());
    server.setReadTimeout(30000);
    server.start({st::accept(), st::uploadFmodem(inst.upload() + "big.bin", "up"),
                  st::downloadFmodem(inst.download() + "down.bin", down, false), st::send("222 BACKUPALL"),
                  st::expect("ERROR Erro 2 no backup"), st::send("222 ECHO fim"),
                  st::expect("ECHOOK fim"), st::send("222 QUIT"), st::expectClosed()});

    // Short waits, but the pause before each final reply is long enough to show a stall.
    commclient::Timings timings = commclient::Timings{}.scaled(0.05);
    // Set after scaling on purpose: scaled by 0.05, a value of 600 would shrink to 30 ms and hide
    // a stall.
    timings.streamFinalPauseMs = 600;
    commclient::Session session({QStringLiteral("-servico=nao"), QStringLiteral("-company=") + inst.company(),
                                 QStringLiteral("-ini=") + inst.iniPath()},
                                timings);
    SilentUi ui;
    session.setUi(&ui);

    QEventLoop loop;
    // Stays -1 if the session never reports its end, which then fails the check for 0.
    int ended = -1;
    QObject::connect(&session, &commclient::Session::ended, &loop, [&](int code) {
        ended = code;
        loop.quit();
    });
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    int ticks = 0;
    QTimer ticker;
    // Measures the gap between neighbouring ticks. A blocked loop delivers no timeout, so its
    // standstill shows up as one long gap at the next tick.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
        ++ticks;
    });
    // Ends a hanging run after 60 seconds.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // The zero timer delays the start until loop.exec() runs, so the start-up work is measured as
    // well.
    QTimer::singleShot(0, &session, &commclient::Session::start);
    clock.start();
    ticker.start(10);
    loop.exec();
    ticker.stop();
    const qint64 total = clock.elapsed();

    EXPECT_TRUE(server.wait(15000));
    EXPECT_TRUE(server.ok()) << server.error().toStdString();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(server.captured("up"), up);
    EXPECT_EQ(readAll(inst.download() + "down.bin"), down);
    // Two pauses of 600 ms and the update banner ran, and the loop never stood still for a large part of one.
    EXPECT_GE(total, 1200);
    // 200 ms is a third of one pause, so a pause that blocked the loop would exceed it clearly.
    EXPECT_LT(longest, 200) << "the event loop stalled for " << longest << " ms";
    // Asks for a quarter of the ideal rate: 1200 ms would bring about 120 ticks at 10 ms, and more
    // than 30 are required.
    EXPECT_GT(ticks, total / 40);

    platform::setProgramFolderForTests({});
    // An unset variable and an empty one both read as empty here, and both end up unset.
    if (oldRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

} // namespace
