/*
 * Checks that a file lock keeps out a second holder until it is released, stays held when its
 * object is moved, and fails on a path it cannot use.
 */
#include "core/FileLock.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using core::FileLock;
using namespace std::chrono_literals;

TEST(FileLock, ASecondHolderIsBusyUntilTheFirstLetsGo)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("x.lock"));
    FileLock first;
    ASSERT_EQ(first.lock(path, 0ms, 0640), FileLock::Result::Locked);
    EXPECT_EQ(QFileInfo(path).permissions() & QFile::ReadOther, 0);

    FileLock second;
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(second.lock(path, 150ms), FileLock::Result::Busy);
    // Slightly under the 150 ms asked for, to allow for timer rounding.
    EXPECT_GE(waited.elapsed(), 140);
    EXPECT_FALSE(second.locked());
    EXPECT_TRUE(FileLock::heldElsewhere(path));

    // Moving hands the lock over without a release: first no longer holds it, moved does and has
    // to unlock it.
    FileLock moved = std::move(first);
    EXPECT_FALSE(first.locked());
    EXPECT_TRUE(moved.locked());
    moved.unlock();
    EXPECT_FALSE(FileLock::heldElsewhere(path));
    EXPECT_EQ(second.lock(path), FileLock::Result::Locked);
    EXPECT_TRUE(QFile::exists(path));   // the lock file stays
}

TEST(FileLock, AnUnusablePathFailsWithItsReasonAndALinkIsNotFollowed)
{
    testsupport::TempDir dir;
    FileLock lock;
    EXPECT_EQ(lock.lock(dir.file(QStringLiteral("missing/x.lock"))), FileLock::Result::Failed);
    EXPECT_FALSE(lock.errorText().isEmpty());

    const QString target = dir.file(QStringLiteral("target"));
    const QString link = dir.file(QStringLiteral("link.lock"));
    // The link points at nothing, so following it while creating the lock file would make target
    // appear.
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(lock.lock(link), FileLock::Result::Failed);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(FileLock::heldElsewhere(dir.file(QStringLiteral("none.lock"))));
}
