#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Opens an existing document with the desktop's viewer. Only files whose
// name (and, through links, whose target) ends in .html, .htm, .pdf or .txt,
// any case, are opened; everything else (folders, programs, web addresses,
// missing files) is refused with false. The opener gets the canonical path
// as its last argument, started detached with an argument vector.
bool openDocument(const QString &path);

// The opener program and its leading arguments; default "xdg-open" with none.
// Tests put a recorder here so that no viewer is started.
void setDocumentOpener(const QString &program, const QStringList &leadingArgs = {});

} // namespace platform
