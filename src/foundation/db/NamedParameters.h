#pragma once

#include <QString>
#include <QStringList>

namespace db {

// DSQL text with its named parameters replaced by positional markers.
struct PositionalSql
{
    QString sql;         // ":NAME" replaced by "?"
    QStringList markers; // one entry per "?" in order: the upper-cased name, empty for a plain "?"
};

// Maps ":NAME" (letters, digits, '_', '$') to "?". Text inside '...' and
// q'{...}' literals, "quoted identifiers", -- line and /* block */ comments is
// copied untouched; "::" outside them stands for one literal ':'. A ':' not
// followed by a name character is copied as it is. Used only for DSQL, never
// for texts sent through Database::executeImmediate.
PositionalSql toPositional(const QString &sql);

} // namespace db
