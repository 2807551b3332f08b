#pragma once

#include "commclient/ClientContext.h"

#include <QFileInfo>
#include <QStringList>

// Listings, file information, deletion, renaming and configuration-file
// commands. Each takes the command's tokens ("222", the command, its
// arguments). Connected, they reply; during the log-in preparation they
// fill the LOGINOK fields instead.
namespace commclient::filecmd {

// Plain, visible files matching a server path whose last element may be a
// mask, inside the jail, sorted.
QStringList matchFiles(const ClientContext &ctx, const QString &serverPath);
// "<name>,<size>,<dd/mm/yyyy>,<hh:nn:ss>" of an entry (folders have size 0).
QString entryInfo(const QFileInfo &fi, const QString &name = {});

void LISTA(ClientContext &ctx, const QStringList &tokens, bool eachTokenIsMask);
void GETFILEINFO(ClientContext &ctx, const QStringList &tokens);
// The preparation's form for one of the program's files, under its name on the wire.
void appendProgramFileInfo(ClientContext &ctx, const QString &localPath, const QString &wireName);
void GETDIRINFO(ClientContext &ctx, const QStringList &tokens);
void ERASEFILE(ClientContext &ctx, const QStringList &tokens);
void RENAMEFILE(ClientContext &ctx, const QStringList &tokens);
void READINI(ClientContext &ctx, const QStringList &tokens);
void WRITEINI(ClientContext &ctx, const QStringList &tokens);
void DELETEINI(ClientContext &ctx, const QStringList &tokens);

// Keys the server may neither write nor delete: they name paths, programs or peers.
bool isProtectedIniKey(const QString &key);
// Keys holding passwords: their values stay out of the log and the debug traces.
bool isSecretIniKey(const QString &key);

} // namespace commclient::filecmd
