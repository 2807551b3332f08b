#pragma once

#include <span>

namespace schema {

// Schema version that the last row of the command table brings.
inline constexpr int CurrentVersion = 32;
// Scope of the rows that run for every edition.
inline constexpr const char *EveryEdition = "TODAS";

// One row of the command table: the statement is sent to the engine exactly
// as written.
struct CommandRow
{
    int row;          // from 1, table order
    int version;      // schema version that introduced it
    const char *scope; // EveryEdition or an edition section name
    const char *sql;  // UTF-8; may be empty
};

// The rows in table order, compiled in from db/commands.
std::span<const CommandRow> commandRows();
// The statements of the base database (schema version 0), compiled in from
// db/base, in the order they run.
std::span<const char *const> baseStatements();
// The statements run after every update, whatever the version (placeholder
// rows and the database user's rights), compiled in from db/final. Each one
// is idempotent.
std::span<const char *const> finalStatements();

} // namespace schema
