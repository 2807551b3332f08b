#pragma once

#include "tools/schemaupdater/Mensagens.h"

#include <QString>

namespace schemaupdater {

// Exit codes of the database file recovery (SchemaUpdaterExitCode). The
// process status keeps the low byte (229, 230, 231), each non-zero.
namespace saida {
inline constexpr int Sucesso = 0;
inline constexpr int BancoNaoExcluido = 997;
inline constexpr int CopiaNaoExtraida = 998;
inline constexpr int CopiaInexistente = 999;
} // namespace saida

// Puts the database file of the reference copy DB/QUILLOTRADB.ZIP in the
// place of DB/QUILLOTRA.FDB, for the VANTORIM edition only (any other
// edition: nothing, 0). The copy is extracted into a folder inside the DB
// folder first; the live file is replaced only once that succeeded, by a
// rename, so a failed or killed recovery leaves it as it was.
int restaurarBancoFDB(const QString &edicao, const QString &pastaDb, Tela &tela);

} // namespace schemaupdater
