/*
 * Routes dial-up calls to the installed backend, or to the system's when none is installed, and
 * adds argument checks and list handling around the raw results. The choice is made at each call
 * of backend(), so setBackend() affects the calls that follow. Only a pointer is kept, so an
 * installed backend must live until it is replaced.
 */
#include "platform/dialup/Dialup.h"

namespace platform::dialup {

Dialler::~Dialler() = default;
Backend::~Backend() = default;

Backend &systemBackend();   // LinuxBackend.cpp

namespace {
Backend *g_backend = nullptr;
}

Backend &backend()
{
    return g_backend ? *g_backend : systemBackend();
}

void setBackend(Backend *b)
{
    g_backend = b;
}

int Dialbook_GetAllDevices(QStringList &list, const QString &deviceType)
{
    const QString type = deviceType.left(63);
    QStringList raw;
    if (const int rc = backend().getAllRasDevices(raw); rc != 0)
        return rc;

    // The helper hands the names as one text separated by CR LF; a quoted
    // name is one piece.
    list.clear();
    for (const QString &chunk : raw) {
        QString piece;
        bool quoted = false;
        for (const QChar c : chunk) {
            if (c == u'"')
                quoted = !quoted;
            // CR and LF each end a piece, and the empty one between them is skipped. Quotes stay
            // in the name: A, CR LF, "B CR LF C" gives two names, the second with its quotes and
            // inner line break.
            if (!quoted && (c == u'\r' || c == u'\n')) {
                if (!piece.isEmpty())
                    list << piece;
                piece.clear();
            } else {
                piece += c;
            }
        }
        if (!piece.isEmpty())
            list << piece;
    }
    if (list.isEmpty() || type.isEmpty())
        return 0;

    // The index moves only past a kept name, because removeAt() shifts the next one into place. On
    // an error the list still holds names not yet tested.
    for (int i = 0; i < list.size();) {
        QString t;
        if (const int rc = backend().getRasDeviceType(list.at(i), t); rc != 0)
            return rc;
        if (t == type)
            ++i;
        else
            list.removeAt(i);
    }
    return 0;
}

int Dialbook_SetEntry(const QString &entryName, bool flag, const QString &extra1, const QString &phone,
                      const QString &device, const QString &extra2, const QString &extra3,
                      const QString &script, const QString &user, const QString &password)
{
    if (entryName.isEmpty() || phone.isEmpty() || device.isEmpty())
        return MissingEntryData;
    return backend().setRasEntry(entryName, flag ? 1 : 0, extra1, phone, device, extra2, extra3, script,
                                 user, password);
}

} // namespace platform::dialup
