#pragma once

// The database layer over the embedded Firebird engine.
//
//   db::configureEmbeddedRoot(programFolder + "firebird");   // once, at start
//   db::Database database = db::Database::attach(path, user, password);
//   db::Transaction tr(database);                  // read committed, no wait
//   db::Statement q(tr, "SELECT NOME FROM CLIENTE WHERE CODCLIENTE = :COD");
//   q.bind("COD", 42);
//   q.execute();
//   while (q.next())
//       names << q.toTrimmedString("NOME");
//   tr.commit();                                    // else rolled back on scope exit
//
//   database.executeImmediate("CREATE PROCEDURE ... AS BEGIN ... :V ...; END", tr);
//
// Every failure is a db::Error with the engine's SQLCODE, GDS code and message.

#include "foundation/db/Database.h"
#include "foundation/db/Decimal.h"
#include "foundation/db/Error.h"
#include "foundation/db/NamedParameters.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
