// Long work lets events run but holds user input back until it is done.
#include "foundation/utils/QueuedInput.h"

#include "foundation/utils/Processes.h"
#include "foundation/utils/Progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A window that counts the clicks and keys it receives.
class InputCounter : public QWidget
{
public:
    int mousePresses = 0;
    int keyPresses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++mousePresses; }
    void keyPressEvent(QKeyEvent *) override { ++keyPresses; }
};

TEST(EventPump, UserInputWaitsUntilTheWorkIsDone)
{
    // Work that pumps now and then, as a long loop does.
    const auto often = [](const std::function<void()> &pump) {
        for (int i = 0; i < 20; ++i) {
            pump();
            QThread::msleep(2);
        }
    };
    const struct { const char *name; std::function<void()> work; } pumps[] = {
        {"pump", [&] { often([] { Utils::pumpEventsExceptInput(); }); }},
        {"progress", [&] { often([] { Utils::PainelEBarra(nullptr, nullptr).update(); }); }},
        {"process wait", [] {
             int code = -1;
             ASSERT_TRUE(Utils::ExecAndWait(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"),
                                                                                  QStringLiteral("sleep 0.2")},
                                            1, code));
             EXPECT_EQ(code, 0);
         }},
    };
    for (const auto &p : pumps) {
        SCOPED_TRACE(p.name);
        InputCounter window;
        window.setFocusPolicy(Qt::StrongFocus);
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        bool timerRan = false;
        QTimer::singleShot(0, &window, [&] { timerRan = true; });
        testsupport::queueMousePress(window.windowHandle(), QPointF(10, 10));
        testsupport::queueKeyPress(window.windowHandle(), Qt::Key_A, QStringLiteral("a"));

        p.work();
        EXPECT_TRUE(timerRan);   // other events ran during the work
        EXPECT_EQ(window.mousePresses, 0);
        EXPECT_EQ(window.keyPresses, 0);

        // The work is done: the input arrives.
        QElapsedTimer clock;
        clock.start();
        while ((window.mousePresses == 0 || window.keyPresses == 0) && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(window.mousePresses, 1);
        EXPECT_EQ(window.keyPresses, 1);
    }
}

} // namespace
