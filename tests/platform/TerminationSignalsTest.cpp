/*
 * Raises real signals in the test program and checks that they come out as Qt signals, then
 * follows who owns the handlers while an object lives and after it is gone. Signal handlers are
 * shared by the whole process, so a handler left behind by one test would affect the next ones.
 */
#include "platform/TerminationSignals.h"

#include "Helpers.h"

#include <gtest/gtest.h>

#include <csignal>

using platform::TerminationSignals;
using platformtest::waitUntil;

namespace {

extern "C" void foreignHandler(int) {}

// A function that returns a handler pointer. With a null new action, sigaction only reads the
// current one.
void (*handlerOf(int signalNumber))(int)
{
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

void setHandler(int signalNumber, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigaction(signalNumber, &action, nullptr);
}

} // namespace

TEST(TerminationSignals, EachSignalArrivesAsAQtSignal)
{
    TerminationSignals handler;
    QList<int> got;
    QObject::connect(&handler, &TerminationSignals::terminationRequested, [&](int s) { got << s; });
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
        // Without the object's handler in place, the default action would end the test program
        // here. The Qt signal arrives later through the event loop, hence the wait.
        ASSERT_EQ(std::raise(s), 0);
        ASSERT_TRUE(waitUntil([&] { return !got.isEmpty(); })) << s;
        EXPECT_EQ(got, QList<int>{s});
        EXPECT_EQ(handler.received(), s);
        got.clear();
    }
}

TEST(TerminationSignals, ReclaimTakesTheSignalsBackFromALibrary)
{
    {
        TerminationSignals handler;
        const auto ours = handlerOf(SIGTERM);
        // What the database client library does at its first attachment.
        setHandler(SIGTERM, foreignHandler);
        setHandler(SIGINT, foreignHandler);
        TerminationSignals::reclaim();
        EXPECT_EQ(handlerOf(SIGTERM), ours);
        EXPECT_EQ(handlerOf(SIGINT), ours);
    }
    // Without an object the default actions come back, so the program ends.
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_EQ(handlerOf(s), SIG_DFL) << s;
    setHandler(SIGTERM, foreignHandler);
    // With no object alive, reclaim() puts the default action back even over a foreign handler.
    TerminationSignals::reclaim();
    EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);

    // An ignored signal (nohup) stays ignored.
    setHandler(SIGHUP, SIG_IGN);
    {
        TerminationSignals handler;
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    }
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    // Puts the default back for the tests that run later in this process.
    setHandler(SIGHUP, SIG_DFL);
}
