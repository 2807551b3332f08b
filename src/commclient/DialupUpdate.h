#pragma once

#include "commclient/ClientContext.h"
#include "platform/dialup/Dialup.h"

namespace commclient {

// Rewrites the dial-up phone-book entry from the configuration (telephone,
// TCP/IP and PPP, credentials); the known credentials (switches or
// RASLOGIN/RASPASSWORD) are stored enciphered in CRIPTRASLOGIN and
// CRIPTRASPASSWORD and the plain keys emptied. true on success.
bool updateDialupEntry(ClientContext &ctx, platform::dialup::Dialler &dialler, const QString &knownUser,
                       const QString &knownPassword);

} // namespace commclient
