#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Looks name up in folder with every component matched without regard to
// case ("Ferrolo.ini" finds FERROLO.INI; "db\\quillotra.fdb" finds DB/QUILLOTRA.FDB).
// An exact match wins over a case-insensitive one; among several of those the
// first in sorted order. Full path of the existing entry (file or folder), or empty.
QString findFileCaseInsensitive(const QString &folder, const QString &name);

// Windows file mask, case-insensitive: '*' any run of characters, '?' exactly
// one; a mask ending in ".*" also matches names without that dot ("*.*"
// matches "README"). A mask without wildcards is an exact case-insensitive
// match; an empty mask matches nothing.
bool matchesWindowsMask(const QString &fileName, const QString &mask);

// Plain files of folder (hidden ones too) matching mask, as full paths,
// sorted by name without regard to case, then by code point. Empty when the
// folder cannot be read.
QStringList listFiles(const QString &folder, const QString &mask);

// Canonical path when the path exists, else empty; a trailing '/' is kept.
QString shortPath(const QString &path);
// Canonical path when the path exists, else the path unchanged; a trailing '/' is kept.
QString longPath(const QString &path);

// Windows-style path from the configuration to a Linux path:
//  - '\\' becomes '/' and repeated separators collapse ("\\\\server\\share\\x" -> "/server/share/x");
//  - a drive prefix "X:" is dropped and the rest taken from the root ("C:\\Q\\DB" -> "/Q/DB");
//  - a relative path is resolved against baseFolder (empty: programFolder());
//  - "." and ".." are folded by text;
//  - each component is matched without regard to case against existing
//    entries, as far as they exist; the rest is kept as written;
//  - a trailing separator is kept. An empty path gives an empty path.
QString toNative(const QString &windowsPath, const QString &baseFolder = {});

// A Linux path written back Windows-style: '/' becomes '\\' (no drive is invented).
QString toWindows(const QString &nativePath);

// Folder of the running executable with a trailing '/'.
QString programFolder();
// Replaces programFolder() for tests; an empty text restores the real one.
void setProgramFolderForTests(const QString &folder);

// Deletes a folder and everything below it, never following symbolic links
// (a link is removed, not its target). Refuses empty, relative and root paths
// and paths that are not folders. true when nothing remains at the path.
bool removeTree(const QString &folder);

} // namespace platform
