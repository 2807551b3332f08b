#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// SIGTERM, SIGINT and SIGHUP as a Qt signal in the thread that created the
// object: the handler only writes the signal's number to a pipe that a
// QSocketNotifier reads. Window programs create it when their event loop is
// about to run and connect it to their window's close, so a logout or
// shutdown runs their normal close path; runs without a window keep the
// default actions and end on the signal. One object at a time; destroying
// it puts the default actions back.
//
// The Firebird client library installs its own SIGINT and SIGTERM handlers
// at the first attachment (it shuts the engine down and the program goes on),
// so the database layer calls reclaim() after every attachment.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Installs the handlers again: ours while an object exists, else the
    // default actions (the program ends on the signal instead of ignoring it).
    static void reclaim();

    // The last signal received, 0 when none.
    int received() const { return m_received; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
    int m_received = 0;
};

} // namespace platform
