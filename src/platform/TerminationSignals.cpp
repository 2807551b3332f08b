/*
 * Carries signals from an asynchronous handler into the Qt event loop: onSignal() writes one byte
 * to a pipe, and the notifier wakes readPipe(), which emits the Qt signal. The pipe and the
 * pointer to the active object are process-wide; the pipe outlives the object and serves the next
 * one. The constructor opens the pipe before installing the handlers, so they have a descriptor to
 * write to.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

int pipeFds[2] = {-1, -1};
std::atomic<TerminationSignals *> active{nullptr};

extern "C" void onSignal(int signalNumber)
{
    // The interrupted code may be about to read errno, which write() can change.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}

// A signal ignored when the program started (nohup) stays ignored.
void install(bool ours)
{
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = ours ? onSignal : SIG_DFL;
    action.sa_flags = ours ? SA_RESTART : 0;
    for (const int s : Signals) {
        struct sigaction current {};
        if (::sigaction(s, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        ::sigaction(s, &action, nullptr);
    }
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    TerminationSignals *none = nullptr;
    if (!active.compare_exchange_strong(none, this))
        qFatal("TerminationSignals: only one object at a time");
    if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        qFatal("TerminationSignals: no pipe");
    m_notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    install(true);
}

TerminationSignals::~TerminationSignals()
{
    install(false);
    active.store(nullptr);
}

void TerminationSignals::reclaim()
{
    install(active.load() != nullptr);
}

void TerminationSignals::readPipe()
{
    unsigned char bytes[16];
    ssize_t n;
    // The non-blocking read returns -1 once the pipe is drained. SIGTERM and SIGINT arriving
    // together give bytes 15 and 2, and so two emissions.
    while ((n = ::read(pipeFds[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            m_received = bytes[i];
            emit terminationRequested(m_received);
        }
    }
}

} // namespace platform
