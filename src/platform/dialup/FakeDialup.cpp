/*
 * A dial-up backend held in memory, whose answers are set through public fields and whose calls
 * are recorded in others. The diallers it creates keep a reference to it, take their outcomes from
 * its shared queue and write to its record, so it must outlive them. Outcomes are delivered by a
 * timer, so a caller sees them only while an event loop runs.
 */
#include "platform/dialup/FakeDialup.h"

#include <QPointer>
#include <QTimer>

namespace platform::dialup {

namespace {

// Entry, user and password stay in the dialler until dial() copies them to the backend, so the
// record shows the values in force at the last dial.
class FakeDialler final : public Dialler
{
public:
    FakeDialler(FakeBackend &b, QObject *parent) : Dialler(parent), m_b(b) {}

    void setEntryName(const QString &name) override { m_entry = name; }
    void setUserName(const QString &user) override { m_user = user; }
    void setPassword(const QString &password) override { m_password = password; }
    void setHangUpOnExit(bool on) override { m_hangUpOnExit = on; }
    bool hangUpOnExit() const override { return m_hangUpOnExit; }
    void dial() override
    {
        ++m_b.dials;
        m_b.lastDialEntry = m_entry;
        m_b.lastDialUser = m_user;
        m_b.lastDialPassword = m_password;
        // The outcome is taken now, not when the timer fires, so outcomes follow the order of the
        // dial() calls: with {0, 633} the first connects, the second fails with 633 and a third
        // connects.
        const int outcome = m_b.dialOutcomes.isEmpty() ? 0 : m_b.dialOutcomes.takeFirst();
        QPointer<FakeDialler> self(this);
        // The zero delay lets dial() return before any signal. With this as context, the timer
        // does nothing once the dialler is destroyed.
        QTimer::singleShot(0, this, [self, outcome] {
            if (!self)
                return;
            if (outcome == 0) {
                self->m_connected = true;
                emit self->connected();
            } else {
                emit self->dialError(outcome);
            }
        });
    }
    void hangUp() override
    {
        // The call is recorded even without a connection, but disconnected() is emitted only when
        // there was one.
        m_b.operations << QStringLiteral("hangUp");
        if (m_connected) {
            m_connected = false;
            emit disconnected();
        }
    }
    bool isConnected() const override { return m_connected; }
    QString errorText(int code) const override
    {
        return code == 0 ? QString() : QStringLiteral("erro simulado %1").arg(code);
    }
    QString currentDevice() const override { return m_b.currentDeviceName; }

private:
    FakeBackend &m_b;
    QString m_entry, m_user, m_password;
    bool m_hangUpOnExit = true;
    bool m_connected = false;
};

} // namespace

int FakeBackend::getAllRasDevices(QStringList &names)
{
    names = deviceText;
    // The names are filled in even when a non-zero result is set.
    return devicesResult;
}

int FakeBackend::getRasDeviceType(const QString &device, QString &type)
{
    if (!deviceTypes.contains(device))
        return NotAvailable;
    type = deviceTypes.value(device);
    return 0;
}

int FakeBackend::setRasEntry(const QString &entry, int flag, const QString &extra1, const QString &phone,
                             const QString &device, const QString &extra2, const QString &extra3,
                             const QString &script, const QString &user, const QString &password)
{
    // The values follow the field order of SetEntryCall, which puts flag last. Nearly all are
    // strings, so a swapped pair would still compile. Nothing is added to entries, so readEntry()
    // does not find this name afterwards.
    setEntryCalls << SetEntryCall{entry, extra1, phone, device, extra2, extra3, script, user, password, flag};
    return setRasEntryResult;
}

bool FakeBackend::readEntry(const QString &name, EntryProperties &props)
{
    // Recorded before the lookup, so failed attempts appear in operations too.
    operations << QStringLiteral("read ") + name;
    if (!entries.contains(name))
        return false;
    props = entries.value(name);
    return true;
}

bool FakeBackend::deleteEntry(const QString &name)
{
    operations << QStringLiteral("delete ") + name;
    return entries.remove(name) > 0;
}

bool FakeBackend::isEntryNameFree(const QString &name)
{
    return !entries.contains(name);
}

bool FakeBackend::createEntry(const QString &name, const EntryProperties &props)
{
    operations << QStringLiteral("create ") + name;
    if (createFails)
        return false;
    // An existing entry of the same name is replaced.
    entries.insert(name, props);
    return true;
}

bool FakeBackend::setDialParams(const QString &name, const QString &user, const QString &password)
{
    operations << QStringLiteral("params ") + name;
    // The name need not exist in entries.
    dialParams.insert(name, {user, password});
    return true;
}

std::unique_ptr<Dialler> FakeBackend::createDialler(QObject *parent)
{
    return std::make_unique<FakeDialler>(*this, parent);
}

} // namespace platform::dialup
