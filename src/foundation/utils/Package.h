#pragma once

#include "foundation/utils/PackageAbi.h"

#include <QString>

namespace Utils {

// A loaded package (dlopen handle); nullptr is "0", the failed load.
using ModuleHandle = void *;

// Why an operation on a package failed.
enum class PackageFault {
    None,
    Refused,     // the folder or the name would leave the program folder
    NotFound,    // no such file
    NotLoadable, // the file is not a package the system can load
    NoExport,    // the package has no such export
    Raised,      // the export raised; `message` holds its text
    NotClosed,   // the system refused to close it
};

struct PackageStatus
{
    PackageFault fault = PackageFault::None;
    QString message;

    bool ok() const { return fault == PackageFault::None; }
};

// One opened screen package, closed when the object goes. Nothing here
// throws: every failure comes back as a PackageStatus.
//
// Closing gives the open up, but the object stays mapped until the process
// ends (a reopen finds the same object): a text, vtable, metatype or static
// a package handed out never dangles.
//
// Values an export returns are rebuilt on this side before the call returns:
// texts get data of their own and a variant of one of our registered types
// is copied through the type's registered handling, so the results outlive
// the package.
class Package
{
public:
    Package() = default;
    ~Package();
    Package(Package &&other) noexcept;
    Package &operator=(Package &&other) noexcept;
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    // <program folder><folder trimmed, '\' read as '/'><fileName>, the file
    // found without regard to case. A blank folder is the program folder.
    static Package open(const QString &folder, const QString &fileName);
    // Takes over a handle that an earlier Package released.
    static Package adopt(ModuleHandle handle);

    bool isOpen() const { return m_handle != nullptr; }
    // Why open failed.
    const PackageStatus &status() const { return m_status; }
    // The file opened, or the one that was looked for.
    const QString &path() const { return m_path; }
    ModuleHandle handle() const { return m_handle; }

    bool hasExport(const QString &exportName) const;
    PackageStatus call(const QString &exportName, PackageCall &call) const;
    // Closes now; objects the package scheduled for deletion go first.
    PackageStatus close();
    // Gives the handle up without closing.
    ModuleHandle release();

    // The same for a handle kept by its caller.
    static PackageStatus call(ModuleHandle handle, const QString &exportName, PackageCall &call);
    // How many opens of the file are not closed yet, whoever holds them.
    static int openCount(const QString &file);

private:
    ModuleHandle m_handle = nullptr;
    QString m_path;
    PackageStatus m_status;
};

} // namespace Utils
