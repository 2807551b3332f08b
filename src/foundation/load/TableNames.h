#pragma once

#include <QString>

#include <optional>

namespace load {

// Characters the server appends to the stem of every load file name.
inline constexpr int LoadFileSuffixLength = 22;
// Longest name the database takes for a table.
inline constexpr int MaxTableNameLength = 31;

// The table of a load file: the file name without folder and blanks, less
// its last 22 characters, every "_D" removed (any case), trimmed, upper-cased.
// "Categoria_D" + 22 characters -> "CATEGORIA".
QString tableNameFromFile(const QString &filePath);

// "TMP_" + table when that fits in 31 characters; "TMP_FORMADECOMPRATIPOFAT"
// for FORMADECOMPRATIPOFATURAMENTO; nullopt for any other longer name.
std::optional<QString> tempTableName(const QString &table);

} // namespace load
