#pragma once

#include "platform/dialup/Dialup.h"

#include <QList>
#include <QMap>
#include <QPair>

namespace platform::dialup {

// Scripted backend for tests: devices with types, phone-book entries kept in
// memory, and a queue of dial outcomes (0 connects, anything else is the
// error code of a failed dial; an empty queue connects).
class FakeBackend final : public Backend
{
public:
    struct SetEntryCall
    {
        QString entry, extra1, phone, device, extra2, extra3, script, user, password;
        int flag = 0;
    };

    QStringList deviceText;                  // as the helper returns them (CR LF separated pieces)
    QMap<QString, QString> deviceTypes;      // device -> type
    int devicesResult = 0;
    int setRasEntryResult = 0;
    WindowsFamily windowsFamily = WindowsFamily::NT;
    QMap<QString, EntryProperties> entries;
    bool createFails = false;
    QList<int> dialOutcomes;
    QString currentDeviceName;

    // Recorded calls.
    QList<SetEntryCall> setEntryCalls;
    QMap<QString, QPair<QString, QString>> dialParams;
    QStringList operations;
    int dials = 0;
    QString lastDialUser, lastDialPassword, lastDialEntry;

    int getAllRasDevices(QStringList &names) override;
    int getRasDeviceType(const QString &device, QString &type) override;
    int setRasEntry(const QString &entry, int flag, const QString &extra1, const QString &phone,
                    const QString &device, const QString &extra2, const QString &extra3, const QString &script,
                    const QString &user, const QString &password) override;
    WindowsFamily family() const override { return windowsFamily; }
    bool readEntry(const QString &name, EntryProperties &props) override;
    bool deleteEntry(const QString &name) override;
    bool isEntryNameFree(const QString &name) override;
    bool createEntry(const QString &name, const EntryProperties &props) override;
    bool setDialParams(const QString &name, const QString &user, const QString &password) override;
    std::unique_ptr<Dialler> createDialler(QObject *parent = nullptr) override;
};

// Installs a backend for the lifetime of the object.
class ScopedBackend
{
public:
    explicit ScopedBackend(Backend &b) { setBackend(&b); }
    ~ScopedBackend() { setBackend(nullptr); }
    ScopedBackend(const ScopedBackend &) = delete;
    ScopedBackend &operator=(const ScopedBackend &) = delete;
};

} // namespace platform::dialup
