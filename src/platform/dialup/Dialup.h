#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// Dial-up networking (phone-book entries, devices, dialling). Linux has no
// such facility: the system backend lists no devices, finds no entries and
// reports every dial as failed, so callers take their "no modem" paths.
namespace platform::dialup {

enum class WindowsFamily { NT, Win9x };

struct EntryProperties
{
    QString localPhoneNumber;
    QString deviceName;
    QString deviceType;
    bool tcpIpOnly = false;
    bool ppp = false;
};

// Dialler reporting through signals on the thread that owns it.
class Dialler : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Dialler() override;

    virtual void setEntryName(const QString &name) = 0;
    virtual void setUserName(const QString &user) = 0;
    virtual void setPassword(const QString &password) = 0;
    // Hang up when the dialler is destroyed (the client ends).
    virtual void setHangUpOnExit(bool on) = 0;
    virtual bool hangUpOnExit() const = 0;
    // Returns at once; connected() or dialError() follows.
    virtual void dial() = 0;
    virtual void hangUp() = 0;
    virtual bool isConnected() const = 0;
    virtual QString errorText(int code) const = 0;
    virtual QString currentDevice() const = 0;

signals:
    void connected();
    void dialError(int code);
    void dialStatus(int code);
    void disconnected();
};

class Backend
{
public:
    virtual ~Backend();

    // The three functions of the dial-up helper library.
    virtual int getAllRasDevices(QStringList &names) = 0;
    virtual int getRasDeviceType(const QString &device, QString &type) = 0;
    virtual int setRasEntry(const QString &entry, int flag, const QString &extra1, const QString &phone,
                            const QString &device, const QString &extra2, const QString &extra3,
                            const QString &script, const QString &user, const QString &password) = 0;

    // Phone book.
    virtual WindowsFamily family() const = 0;
    virtual bool readEntry(const QString &name, EntryProperties &props) = 0;
    virtual bool deleteEntry(const QString &name) = 0;
    virtual bool isEntryNameFree(const QString &name) = 0;
    virtual bool createEntry(const QString &name, const EntryProperties &props) = 0;
    virtual bool setDialParams(const QString &name, const QString &user, const QString &password) = 0;

    virtual std::unique_ptr<Dialler> createDialler(QObject *parent = nullptr) = 0;
};

// The process's backend: the system's, unless a test installed another.
Backend &backend();
// Installs a backend (not owned); nullptr restores the system's.
void setBackend(Backend *b);

// Error code the system backend gives for everything it cannot do.
inline constexpr int NotAvailable = 633;
// Result of Dialbook_SetEntry when the name, phone or device is empty.
inline constexpr int MissingEntryData = 604;

// Names of the installed devices whose type equals deviceType exactly
// (all of them when deviceType is empty). 0 or the helper's error code.
int Dialbook_GetAllDevices(QStringList &list, const QString &deviceType);

// Creates or replaces a phone-book entry. 604 when entryName, phone or
// device is empty (nothing is called); otherwise the helper's result.
int Dialbook_SetEntry(const QString &entryName, bool flag, const QString &extra1, const QString &phone,
                      const QString &device, const QString &extra2, const QString &extra3,
                      const QString &script, const QString &user, const QString &password);

} // namespace platform::dialup
