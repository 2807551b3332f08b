#pragma once

// The one calling convention of every entry export of a screen package
// ("IniciarProcesso", "IniciarProcesso2", "IniciarProcesso4",
// "IniciarProcesso5", "retornaVersao").
//
// Rules for packages:
// - Define exports only with Q_PACKAGE_ENTRY and Q_PACKAGE_VERSION: no C++
//   exception crosses the boundary; a failure travels in `failed`/`error`.
// - Every Qt object the package creates is destroyed before the entry
//   returns (no deleteLater, no pending timers or queued calls into package
//   code, no connections left to objects that outlive the call): the caller
//   closes the package right after the call.
// - A closed package stays mapped until the process ends, so a text, vtable,
//   metatype or static it handed out stays valid. Still, the entry wrapper
//   gives the out-parameters and the error text data of their own, ExibeMsg
//   copies its texts, and a text a package stores in state it does not own
//   (settings, Utils globals, objects of the caller) is a copy.
// - A value of one of our own types travels in a QVariant only when the
//   library that owns the type registers it (Q_DECLARE_METATYPE in its header,
//   qRegisterMetaType in its .cpp): both sides then rebuild the variant from
//   the registered type, so it does not depend on the package's copy of the
//   type's handling.

#include "core/ErrorText.h"
#include "foundation/utils/Erro.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <exception>

namespace Utils {

struct PackageCall
{
    const QVariant *in = nullptr; // the argument; never null
    QString *outText = nullptr;   // the text result; never null
    QVariant *out = nullptr;      // variant result of the two-packet form; never null
    int result = 0;               // the integer result ("IniciarProcesso4")
    bool failed = false;          // the entry raised; `error` holds its message
    QString error;
};

extern "C" {
typedef void (*PackageEntry)(PackageCall *call);
}

namespace detail {

// The same value with data of its own (no static data of the package).
inline QString ownedCopy(const QString &s)
{
    return s.isNull() ? QString() : QString(s.constData(), s.size());
}

inline QVariant ownedCopy(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return QVariant(ownedCopy(v.toString()));
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return QVariant(QByteArray(b.constData(), b.size()));
    }
    case QMetaType::QStringList: {
        QStringList list;
        for (const QString &s : v.toStringList())
            list << ownedCopy(s);
        return QVariant(list);
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &item : v.toList())
            list << ownedCopy(item);
        return QVariant(list);
    }
    case QMetaType::QVariantMap: {
        QVariantMap map;
        const QVariantMap source = v.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            map.insert(ownedCopy(it.key()), ownedCopy(it.value()));
        return QVariant(map);
    }
    default:
        break;
    }
    // A type of ours is copied through the handling its owning library
    // registered, not through this module's own copy of it.
    if (const int id = v.metaType().id(); id >= QMetaType::User) {
        const QMetaType registered(id);
        if (registered.isValid())
            return QVariant(registered, v.constData());
    }
    return v;
}

template <typename Body>
void runPackageEntry(PackageCall *call, Body body) noexcept
{
    try {
        body(*call);
    } catch (const std::exception &e) {
        call->failed = true;
        call->error = core::errorText(e);
    } catch (...) {
        call->failed = true;
        call->error = QStringLiteral("Erro desconhecido");
    }
    *call->outText = ownedCopy(*call->outText);
    *call->out = ownedCopy(*call->out);
    call->error = ownedCopy(call->error);
}
} // namespace detail

} // namespace Utils

// Q_PACKAGE_ENTRY(IniciarProcesso) { *call.outText = ...; }
#define Q_PACKAGE_ENTRY(NAME)                                                        \
    static void NAME##_body(Utils::PackageCall &call);                               \
    extern "C" Q_DECL_EXPORT void NAME(Utils::PackageCall *call) noexcept           \
    {                                                                                \
        Utils::detail::runPackageEntry(call, NAME##_body);                           \
    }                                                                                \
    static void NAME##_body([[maybe_unused]] Utils::PackageCall &call)

// Q_PACKAGE_VERSION("z8VERSAO=1.5.2.12"): the marker and its "retornaVersao".
#define Q_PACKAGE_VERSION(MARKER)                                                    \
    static const char qPackageVersionMarker[] = MARKER;                              \
    Q_PACKAGE_ENTRY(retornaVersao)                                                   \
    {                                                                                \
        *call.outText = QString::fromLatin1(qPackageVersionMarker);                  \
    }
