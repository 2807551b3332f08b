#pragma once

#include <QString>

#include <chrono>

namespace core {

// An exclusive flock on a lock file, held while the object lives (or until
// unlock()). The kernel drops it when the holder ends, even by a crash. The
// lock file is created when missing and never removed: removing it would let
// a waiting opener lock a file that is no longer in the folder. Links are not
// followed.
class FileLock
{
public:
    enum class Result { Locked, Busy, Failed };

    FileLock() = default;
    ~FileLock() { unlock(); }
    FileLock(FileLock &&other) noexcept : m_fd(other.m_fd), m_errno(other.m_errno) { other.m_fd = -1; }
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock, trying again for up to `wait` while another holder has
    // it (zero: one try). Busy: still held elsewhere; Failed: the file could
    // not be opened or locked (errorText() says why).
    Result lock(const QString &path, std::chrono::milliseconds wait = std::chrono::milliseconds(0),
                int mode = 0600);
    void unlock();
    bool locked() const { return m_fd >= 0; }
    QString errorText() const;

    // Whether another open file holds the lock on `path` (a missing file: no).
    static bool heldElsewhere(const QString &path);

private:
    int m_fd = -1;
    int m_errno = 0;
};

} // namespace core
