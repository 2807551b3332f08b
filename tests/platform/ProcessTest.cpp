/*
 * Starts a helper program as real child processes and checks how their exit, crash, timeout,
 * listing and termination are reported. The first argument given to the child is a mode word that
 * selects its behaviour. Short runs go through runAndWait, which blocks until the child ends or
 * its time limit passes. Long-lived children come from startDetached; their pid goes to a
 * ChildGuard, and the tests wait for them to show up in the process list before acting on them.
 * The last test needs no process and feeds a table to the command line splitter.
 */
#include "platform/Process.h"

#include "Helpers.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

using namespace platform;
using platformtest::ChildGuard;
using platformtest::childProgram;
using platformtest::readRecord;
using platformtest::waitUntil;
using testsupport::TempDir;

TEST(Process, ArgumentsTravelVerbatimWithoutShell)
{
    TempDir dir;
    const QString out = dir.file("record.bin");
    // Each entry would be split, expanded, redirected or dropped if a shell saw it; the last one
    // checks that text outside ASCII survives the encoding.
    const QStringList args = {"with blank", "\"quoted\"", "a;b", "$HOME", "`id`", "x > y", "", "'single'", "João"};
    SpawnOptions opts;
    opts.workingDir = dir.path();
    opts.env.insert("Q_PLATFORM_TEST_VAR", "v a;l");
    const ProcessResult r = runAndWait(childProgram(), QStringList{"record", out} + args, opts);
    ASSERT_TRUE(r.started) << r.error.toStdString();
    EXPECT_EQ(r.exitCode, 0);
    // The working directory and the variable come before the arguments, so the nine arguments make
    // a record of eleven fields.
    const QStringList rec = readRecord(out, 2 + int(args.size()));
    ASSERT_EQ(rec.size(), 2 + args.size());
    // The child reports its directory with links resolved, so the expected path has to be
    // canonical too.
    EXPECT_EQ(rec.at(0), QFileInfo(dir.path()).canonicalFilePath());
    EXPECT_EQ(rec.at(1), "v a;l");
    EXPECT_EQ(rec.mid(2), args);
}

TEST(Process, ExitCodes)
{
    // Codes travel in 8 bits: 256 arrives as 0.
    const int cases[][2] = {{0, 0}, {3, 3}, {255, 255}, {256, 0}};
    for (const auto &c : cases) {
        const ProcessResult r = runAndWait(childProgram(), {"exit", QString::number(c[0])});
        EXPECT_TRUE(r.exitedNormally());
        EXPECT_EQ(r.exitCode, c[1]) << c[0];
    }
}

TEST(Process, CrashAndMissingProgramAreReportedDistinctly)
{
    const ProcessResult crash = runAndWait(childProgram(), {"crash"});
    EXPECT_TRUE(crash.started);
    EXPECT_TRUE(crash.crashed);
    EXPECT_FALSE(crash.exitedNormally());
    // abort() ends the child by SIGABRT. A process ended by a signal has no exit code, which is
    // reported as -1.
    EXPECT_EQ(crash.signal, SIGABRT);
    EXPECT_EQ(crash.exitCode, -1);

    const ProcessResult missing = runAndWait("/nonexistent/program", {});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.crashed);
    // A program that never started also leaves exitCode at 0, so a caller must look at started
    // before it takes 0 for success.
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_FALSE(missing.error.isEmpty());
}

TEST(Process, TimeoutEndsTheChild)
{
    QElapsedTimer clock;
    clock.start();
    // The child ignores SIGTERM and would sleep for 20 s, so the 200 ms limit works only if
    // runAndWait ends it by force. An elapsed time under 10 s shows that it did not wait the sleep
    // out.
    const ProcessResult r = runAndWait(childProgram(), {"stubborn", "20000"}, {}, 200);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.exitedNormally());
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(Process, WaitKeepsEventsFlowing)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    // The timer can fire only while this thread handles events. At 20 ms a tick, 500 ms allows
    // about 25 ticks; asking for 5 leaves room for a loaded machine.
    const ProcessResult r = runAndWait(childProgram(), {"sleep", "500"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_GE(ticks, 5);
}

TEST(Process, ListFindAndTerminate)
{
    const qint64 pid = startDetached(childProgram(), {"sleep", "30000"});
    ASSERT_GT(pid, 0);
    ChildGuard guard(pid);
    const QString exe = QFileInfo(childProgram()).canonicalFilePath();
    // Compares pids because other processes running the same program may be in the list.
    auto has = [pid](const QList<ProcessInfo> &list) {
        for (const ProcessInfo &p : list)
            if (p.pid == pid)
                return true;
        return false;
    };
    EXPECT_TRUE(waitUntil([&] { return has(findProcesses("q_platform_child")); }));
    EXPECT_TRUE(has(findProcesses(exe)));
    // A shortened name and one in another case must not match: names are compared whole and
    // case-sensitively.
    EXPECT_FALSE(has(findProcesses("q_platform_chil")));
    EXPECT_FALSE(has(findProcesses("Q_PLATFORM_CHILD")));
    for (const ProcessInfo &p : listProcesses()) {
        EXPECT_FALSE(p.exePath.isEmpty());
        EXPECT_FALSE(p.exeName.isEmpty());
        if (p.pid == pid) {
            EXPECT_EQ(p.exePath, exe);
            EXPECT_EQ(p.exeName, "q_platform_child");
        }
    }

    EXPECT_TRUE(terminateProcess(pid));
    EXPECT_FALSE(isProcessRunning(pid));
    EXPECT_FALSE(has(findProcesses("q_platform_child")));
    // The pid was ended just above, so a second request finds nothing to end and returns false.
    EXPECT_FALSE(terminateProcess(pid));
}

TEST(Process, TerminateEscalatesAndRefusesOddPids)
{
    const qint64 pid = startDetached(childProgram(), {"stubborn", "30000"});
    ASSERT_GT(pid, 0);
    ChildGuard guard(pid);
    // Being listed shows that the program runs, not that it has already reached its signal setup,
    // so a short pause follows.
    ASSERT_TRUE(waitUntil([&] { return !findProcesses("q_platform_child").isEmpty(); }));
    QThread::msleep(100);   // let it install its SIGTERM handler
    TerminateOptions quick;
    // SIGTERM has no effect on this child, so success after the 200 ms of grace needs a signal
    // that cannot be ignored.
    quick.graceMs = 200;
    EXPECT_TRUE(terminateProcess(pid, quick));
    EXPECT_FALSE(isProcessRunning(pid));

    // For kill(), 0 means the caller's own process group and -1 each process it may signal, so
    // neither may pass as a pid. The own pid would end the test program.
    EXPECT_FALSE(terminateProcess(0));
    EXPECT_FALSE(terminateProcess(-1));
    EXPECT_FALSE(terminateProcess(currentPid()));
    EXPECT_TRUE(isProcessRunning(currentPid()));
}

TEST(Process, DeletedExecutableKeepsItsPath)
{
    TempDir dir;
    const QString copy = dir.file("q_platform_copy");
    ASSERT_TRUE(QFile::copy(childProgram(), copy));
    const qint64 pid = startDetached(copy, {"sleep", "30000"});
    ASSERT_GT(pid, 0);
    ChildGuard guard(pid);
    ASSERT_TRUE(waitUntil([&] { return !findProcesses("q_platform_copy").isEmpty(); }));
    // Removed only once the child is seen running, since a start still in progress would need the
    // file. Linux then adds " (deleted)" to the link target in /proc, which must not end up in the
    // reported path.
    QFile::remove(copy);
    // Built from the folder's canonical path, because canonicalFilePath() returns an empty string
    // for a file that no longer exists.
    const QList<ProcessInfo> found = findProcesses(QFileInfo(dir.path()).canonicalFilePath() + "/q_platform_copy");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().pid, pid);
    EXPECT_TRUE(terminateProcess(pid));
}

TEST(Process, SplitWindowsCommandLine)
{
    struct Case { const char *in; QStringList out; };
    // Backslashes are literal unless they run up to a quote; there each pair gives one, so four
    // before a quote leave two. A doubled quote inside quotes gives one quote. An empty quoted
    // pair is one empty argument, while blank input gives none.
    const Case cases[] = {
        {"a b  c", {"a", "b", "c"}},
        {"x\t y", {"x", "y"}},
        {"\"a b\" c", {"a b", "c"}},
        {"C:\\dir\\x.fdb", {"C:\\dir\\x.fdb"}},
        {"\"a\\\"b\"", {"a\"b"}},
        {"a\\\\\\\\\"b c\"", {"a\\\\b c"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"\"\"", {""}},
        {"-user=\"JOÃO SILVA\" 2", {"-user=JOÃO SILVA", "2"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitWindowsCommandLine(QString::fromUtf8(c.in)), c.out) << c.in;
}
