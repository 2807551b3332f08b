/*
 * Answers dial-up calls on a system that has no such facility: the device list is empty, no entry
 * is found, changes are refused and a dial ends in NotAvailable. These are ordinary results, so
 * callers need no special case. One shared instance, handed out by systemBackend(), serves the
 * whole process.
 */
#include "platform/dialup/Dialup.h"

#include <QTimer>

namespace platform::dialup {

namespace {

class LinuxDialler final : public Dialler
{
public:
    using Dialler::Dialler;

    void setEntryName(const QString &) override {}
    void setUserName(const QString &) override {}
    void setPassword(const QString &) override {}
    void setHangUpOnExit(bool on) override { m_hangUpOnExit = on; }
    bool hangUpOnExit() const override { return m_hangUpOnExit; }
    void dial() override
    {
        // The error comes from the event loop after dial() has returned, as with a real attempt,
        // so callers can finish their own setup first.
        QTimer::singleShot(0, this, [this] { emit dialError(NotAvailable); });
    }
    void hangUp() override {}
    bool isConnected() const override { return false; }
    QString errorText(int code) const override
    {
        if (code == NotAvailable)
            return QStringLiteral("Discagem não disponível: nenhum dispositivo de dial-up neste sistema");
        if (code == 0)
            return {};
        return QStringLiteral("Erro de dial-up %1").arg(code);
    }
    QString currentDevice() const override { return {}; }

private:
    bool m_hangUpOnExit = true;
};

class LinuxBackend final : public Backend
{
public:
    int getAllRasDevices(QStringList &names) override
    {
        names.clear();
        // No devices is a valid answer, not an error, so Dialbook_GetAllDevices() also returns 0
        // with an empty list.
        return 0;
    }
    int getRasDeviceType(const QString &, QString &type) override
    {
        type.clear();
        return NotAvailable;
    }
    int setRasEntry(const QString &, int, const QString &, const QString &, const QString &, const QString &,
                    const QString &, const QString &, const QString &, const QString &) override
    {
        return NotAvailable;
    }
    WindowsFamily family() const override { return WindowsFamily::NT; }
    bool readEntry(const QString &, EntryProperties &) override { return false; }
    bool deleteEntry(const QString &) override { return false; }
    // No entry exists that could clash, yet createEntry() still fails: a free name does not
    // promise that it can be created.
    bool isEntryNameFree(const QString &) override { return true; }
    bool createEntry(const QString &, const EntryProperties &) override { return false; }
    bool setDialParams(const QString &, const QString &, const QString &) override { return false; }
    std::unique_ptr<Dialler> createDialler(QObject *parent) override
    {
        // With a parent given, the returned pointer must be destroyed before that parent, which
        // would otherwise delete the dialler as its child too.
        return std::make_unique<LinuxDialler>(parent);
    }
};

} // namespace

Backend &systemBackend()
{
    // Built at the first call, so it does not depend on the initialization order of other static
    // objects.
    static LinuxBackend b;
    return b;
}

} // namespace platform::dialup
