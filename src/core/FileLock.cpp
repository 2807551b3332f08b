/*
 * Wraps flock on a file descriptor: lock() opens the file and polls until it gets the lock or the
 * wait ends, and the open descriptor is the proof of holding it. Only a successful lock() stores
 * the descriptor, so m_fd at -1 means nothing is held.
 */
#include "core/FileLock.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace core {

FileLock &FileLock::operator=(FileLock &&other) noexcept
{
    if (this != &other) {
        // Releases the lock held so far; the source then gives up its descriptor, so its
        // destructor cannot release the moved lock.
        unlock();
        m_fd = other.m_fd;
        m_errno = other.m_errno;
        other.m_fd = -1;
    }
    return *this;
}

FileLock::Result FileLock::lock(const QString &path, std::chrono::milliseconds wait, int mode)
{
    unlock();
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
        m_errno = errno;
        return Result::Failed;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // The pause doubles from 200 microseconds (400, 800 and so on) up to 20 milliseconds.
    auto pause = std::chrono::microseconds(200);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because close() may overwrite errno.
        const int e = errno;
        if (e == EINTR)
            continue;
        if (e != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            m_errno = e;
            return e == EWOULDBLOCK ? Result::Busy : Result::Failed;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    m_fd = fd;
    m_errno = 0;
    return Result::Locked;
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

QString FileLock::errorText() const
{
    return m_errno ? QString::fromLocal8Bit(std::strerror(m_errno)) : QString();
}

bool FileLock::heldElsewhere(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Opened without O_CREAT, so probing creates no file.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);   // drops the probe's lock if it got one
    return held;
}

} // namespace core
