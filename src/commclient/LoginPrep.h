#pragma once

#include "commclient/ClientContext.h"

namespace commclient {

// Program names on the wire and their files in the program folder.
QString localProgramName(const QString &wireName);

// A folder as the client reports it: '\' turned into '/', runs of '/'
// reduced to one, a trailing '/' added.
QString slashFolder(const QString &path);

bool isMasterUser(const QString &company, const QString &loginCode);
QString companyPrefix(const QString &loginCode);
QString userArchivePath(const QString &uploadFolder, const QString &loginCode, bool master);

// Log-in code and password: the switches first, else LOGIN and PASSWORD of
// the company section ("138" + cipher text when enciphered); blanks removed
// (and written back to the file in the form they were stored in).
void takeLogin(ClientContext &ctx, QString &code, QString &password);

// The lock file in the upload folder: 0 taken, 1 held by a fresh run or not
// creatable, 10 a stale lock (and the user's archive) removed.
int checkLockFile(ClientContext &ctx, const QString &uploadFolder, const QString &userArchive);

// The log-in preparation: folders, program files, listings, versions and the
// orders packed into the user's archive. 0 when the run may go on; -1 when a
// file to pack could not be opened (the run closes).
int prepareLogin(ClientContext &ctx);

// The answer to LOGIN.
QString loginOkLine(const ClientContext &ctx, const QString &code, const QString &password,
                    const QString &serverAddress, int serverIndex, int tcpConnections);

} // namespace commclient
