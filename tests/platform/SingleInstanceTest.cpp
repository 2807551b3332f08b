/*
 * Checks that a class and title have one holder at a time within an installation folder, and that
 * a refused newcomer can call the holder forward. This process and child processes take turns as
 * holder and newcomer. A child in instance mode answers through its exit code, where 0 means it
 * acquired and 2 means the holder replied. Children in hold mode create a ready file once they own
 * the instance, and the tests wait for that file first.
 */
#include "platform/Process.h"
#include "platform/SingleInstance.h"

#include "Helpers.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace platform;
using platformtest::ChildGuard;
using platformtest::childProgram;
using platformtest::waitUntil;

namespace {

const QString Class = QStringLiteral("TfrmPrincipal");

// The random part keeps a test apart from other tests, parallel runs and a program in real use
// under the same title.
QString uniqueTitle()
{
    return QStringLiteral("Restaurador - Versão 1.00.08 ") + QUuid::createUuid().toString(QUuid::Id128);
}

int runInstanceChild(const QString &title)
{
    return runAndWait(childProgram(), {"instance", Class, title}, {}, 20000).exitCode;
}

} // namespace

TEST(SingleInstance, SecondProcessIsRefusedAndBringsTheFirstForward)
{
    const QString title = uniqueTitle();
    SingleInstance first(Class, title);
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });
    ASSERT_TRUE(first.tryAcquire());

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(first.lockFilePath()).constData(), &st), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The child's request is served while runAndWait pumps our events.
    EXPECT_EQ(runInstanceChild(title), 2);
    EXPECT_EQ(activations, 1);

    // Same key in this process: refused too; another title is independent.
    SingleInstance again(Class, title);
    // A lock that belongs to the process as a whole would let this second object through, so the
    // refusal has to work between objects too.
    EXPECT_FALSE(again.tryAcquire());
    EXPECT_TRUE(again.isHeldElsewhere());
    SingleInstance other(Class, title + " x");
    EXPECT_TRUE(other.tryAcquire());
    // The holder itself does not count as elsewhere.
    EXPECT_FALSE(first.isHeldElsewhere());

    first.release();
    EXPECT_FALSE(again.isHeldElsewhere());
    EXPECT_EQ(runInstanceChild(title), 0);
    // Still 1, because the last child found the instance free and had nobody to call.
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstance, KilledHolderDoesNotBlock)
{
    testsupport::TempDir dir;
    const QString title = uniqueTitle();
    const QString ready = dir.file("ready");
    const qint64 pid = startDetached(childProgram(), {"hold", Class, title, ready});
    ASSERT_GT(pid, 0);
    ChildGuard guard(pid);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(ready); }));

    SingleInstance second(Class, title);
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_TRUE(second.isHeldElsewhere());
    EXPECT_TRUE(second.activateOther());

    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    // kill() returns before the process is gone, and the lock lasts until the system has closed
    // its files.
    ASSERT_TRUE(waitUntil([&] { return !isProcessRunning(pid); }));
    EXPECT_FALSE(second.isHeldElsewhere());
    ASSERT_TRUE(second.tryAcquire());

    // The dead holder's socket file was replaced by ours.
    int activations = 0;
    QObject::connect(&second, &SingleInstance::activationRequested, [&] { ++activations; });
    EXPECT_EQ(runInstanceChild(title), 2);
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstance, ChildrenDoNotInheritTheLock)
{
    const QString title = uniqueTitle();
    SingleInstance holder(Class, title);
    ASSERT_TRUE(holder.tryAcquire());
    const qint64 pid = startDetached(childProgram(), {"sleep", "30000"});
    ASSERT_GT(pid, 0);
    ChildGuard guard(pid);
    // The child started while the lock was held and sleeps on after the release. Had it inherited
    // the lock's descriptor, the lock could live on in it and the next object would be refused.
    holder.release();

    SingleInstance next(Class, title);
    EXPECT_TRUE(next.tryAcquire());
    EXPECT_TRUE(terminateProcess(pid));
}

TEST(SingleInstance, AnotherInstallationHasItsOwnInstance)
{
    testsupport::TempDir dir;
    QDir().mkpath(dir.file("a"));
    QDir().mkpath(dir.file("b"));
    const QString programA = dir.file("a/programa");
    const QString programB = dir.file("b/programa");
    // Two copies of one program, so that only the folder differs between them.
    ASSERT_TRUE(QFile::copy(childProgram(), programA));
    ASSERT_TRUE(QFile::copy(childProgram(), programB));
    const QString title = uniqueTitle();
    const QString ready = dir.file("ready");
    const qint64 pid = startDetached(programA, {"hold", Class, title, ready});
    ASSERT_GT(pid, 0);
    ChildGuard guard(pid);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(ready); }));

    // The same program in its own folder is refused and brings the holder forward.
    EXPECT_EQ(runAndWait(programA, {"instance", Class, title}, {}, 20000).exitCode, 2);
    // Class and title are the same as the holder's, yet the copy in folder b acquires: the folder
    // is part of what identifies an instance.
    EXPECT_EQ(runAndWait(programB, {"instance", Class, title}, {}, 20000).exitCode, 0);
    // This test program lives in a third folder.
    SingleInstance here(Class, title);
    EXPECT_TRUE(here.tryAcquire());
}
