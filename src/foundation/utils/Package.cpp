/*
 * Opens screen packages below the program folder, calls their exports and closes them, keeping a
 * count of opens per loaded object. A path is checked and resolved by locate, loaded with dlopen
 * and counted; call then looks up the export, runs it and rebuilds its results on this side. The
 * count table is shared by all Package objects and guarded by a mutex, and a handle moved out with
 * release stays counted until it is adopted and closed.
 */
#include "foundation/utils/Package.h"

#include "platform/Paths.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <dlfcn.h>

#include <utility>

namespace Utils {

namespace {

PackageStatus failure(PackageFault fault, const QString &message)
{
    return PackageStatus{fault, message};
}

// Compares whole path parts: "a/../b" is refused, "a..b" is not. Backslashes must already be
// turned into "/".
bool leavesFolder(const QString &relative)
{
    return relative.split(u'/').contains(QStringLiteral(".."));
}

// The path of the file, or why the folder or the name was refused.
PackageStatus locate(const QString &folder, const QString &fileName, QString &path)
{
    const QString f = folder.trimmed().replace(u'\\', u'/');
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (f.startsWith(u'/') || f.contains(drive) || leavesFolder(f))
        return failure(PackageFault::Refused, QStringLiteral("A pasta de módulos \"") + folder.trimmed()
                                                  + QStringLiteral("\" não é uma subpasta da pasta do programa."));
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\') || fileName == u".."
        || fileName == u".")
        return failure(PackageFault::Refused,
                       QStringLiteral("O nome de módulo \"") + fileName + QStringLiteral("\" não é válido."));
    // Joined without adding a separator, so a non-blank folder must end with one: "mod/" and
    // "x.so" give "mod/x.so", while "mod" would give "modx.so".
    const QString relative = f + fileName;
    const QString found = platform::findFileCaseInsensitive(platform::programFolder(), relative);
    // A file not found still gets a path, which open names in its message.
    path = found.isEmpty() ? platform::programFolder() + relative : found;
    return {};
}

// dlerror clears the error as it returns it, so call this once, straight after the failing call.
QString dlError()
{
    const char *e = dlerror();
    return e ? QString::fromLocal8Bit(e) : QStringLiteral("erro desconhecido");
}

// Objects a package scheduled with deleteLater go before its code does.
void flushDeferredDeletes()
{
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

PackageEntry entry(ModuleHandle h, const QString &exportName)
{
    return reinterpret_cast<PackageEntry>(dlsym(h, exportName.toLatin1().constData()));
}

// Opens not closed yet, per loaded object.
struct OpenPackage
{
    QString file; // canonical path
    int opens = 0;
};

QMutex openMutex;
QHash<ModuleHandle, OpenPackage> openPackages;

void countOpen(ModuleHandle h, const QString &path)
{
    const QMutexLocker lock(&openMutex);
    // dlopen gives the same handle for an object already loaded, so two opens share one entry with
    // opens at 2.
    OpenPackage &p = openPackages[h];
    if (p.file.isEmpty())
        p.file = QFileInfo(path).canonicalFilePath();
    ++p.opens;
}

void countClose(ModuleHandle h)
{
    const QMutexLocker lock(&openMutex);
    const auto it = openPackages.find(h);
    // The entry goes with its last open; an unknown handle is ignored.
    if (it != openPackages.end() && --it->opens <= 0)
        openPackages.erase(it);
}

} // namespace

Package::~Package()
{
    close();
}

// The source is left without a handle, so only one object closes it.
Package::Package(Package &&other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)),
      m_path(std::move(other.m_path)),
      m_status(std::move(other.m_status))
{
}

Package &Package::operator=(Package &&other) noexcept
{
    // Without this check a self-move would close the very handle it is meant to keep.
    if (this != &other) {
        close();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_status = std::move(other.m_status);
    }
    return *this;
}

Package Package::open(const QString &folder, const QString &fileName)
{
    Package p;
    p.m_status = locate(folder, fileName, p.m_path);
    if (!p.m_status.ok())
        return p;
    if (!QFileInfo(p.m_path).isFile()) {
        p.m_status = failure(PackageFault::NotFound,
                             QStringLiteral("O arquivo ") + p.m_path + QStringLiteral(" não foi encontrado."));
        return p;
    }
    // Never unmapped: texts, vtables, metatypes and statics a package handed
    // out stay valid after it is closed; a reopen finds the same object.
    p.m_handle = dlopen(QFile::encodeName(p.m_path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!p.m_handle)
        p.m_status = failure(PackageFault::NotLoadable, dlError());
    else
        countOpen(p.m_handle, p.m_path);
    return p;
}

// Does not count a new open: the one made by the original open is still in the table and is taken
// off by close.
Package Package::adopt(ModuleHandle handle)
{
    Package p;
    p.m_handle = handle;
    return p;
}

bool Package::hasExport(const QString &exportName) const
{
    return m_handle && entry(m_handle, exportName);
}

PackageStatus Package::call(const QString &exportName, PackageCall &call) const
{
    // Qualified because the parameter named call hides the member function.
    return Package::call(m_handle, exportName, call);
}

// The out pointers must not be null, as they are read after every run. Use a fresh PackageCall
// each time: neither this nor the entry wrapper resets `failed`, so an old failure would be
// reported again.
PackageStatus Package::call(ModuleHandle handle, const QString &exportName, PackageCall &call)
{
    const PackageEntry fn = handle ? entry(handle, exportName) : nullptr;
    if (!fn)
        return failure(PackageFault::NoExport, QStringLiteral("O módulo não tem a função ") + exportName
                                                   + QStringLiteral("."));
    fn(&call);
    // Rebuilt here while the package is still loaded.
    *call.outText = detail::ownedCopy(*call.outText);
    *call.out = detail::ownedCopy(*call.out);
    call.error = detail::ownedCopy(call.error);
    if (call.failed)
        return failure(PackageFault::Raised, call.error);
    return {};
}

PackageStatus Package::close()
{
    if (!m_handle)
        return {};
    // Must run before dlclose, while the destructors of the waiting objects still belong to an
    // open package.
    flushDeferredDeletes();
    // The handle and its count are given up before the result of dlclose is known, so a second
    // close does nothing and returns ok, even after NotClosed.
    const ModuleHandle h = std::exchange(m_handle, nullptr);
    countClose(h);
    if (dlclose(h) != 0)
        return failure(PackageFault::NotClosed, dlError());
    return {};
}

int Package::openCount(const QString &file)
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    const QMutexLocker lock(&openMutex);
    int n = 0;
    // A file that does not exist has an empty canonical path and gives 0.
    for (const OpenPackage &p : std::as_const(openPackages))
        if (!canonical.isEmpty() && p.file == canonical)
            n += p.opens;
    return n;
}

ModuleHandle Package::release()
{
    return std::exchange(m_handle, nullptr);
}

} // namespace Utils
