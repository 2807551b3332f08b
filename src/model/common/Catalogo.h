#pragma once

#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "model/common/ModuloDados.h"

#include <QString>

#include <optional>

// Names and statements that come from loaded data. Such data never changes
// what a statement does: table and column names are checked against the
// system tables and quoted, values are bound as parameters, and an SQL
// template runs only as a single SELECT in a read-only transaction.
namespace model {

// The stored name of a user table (not a view, not a system table) of that
// name, as procedure LOCALIZATABELA finds it; nullopt when there is none.
std::optional<QString> tabelaDoCatalogo(db::Transaction &tr, const QString &nome);
// The stored name of a column of that table (any case); nullopt when there is none.
std::optional<QString> colunaDoCatalogo(db::Transaction &tr, const QString &tabela, const QString &coluna);
// A checked name as a quoted identifier.
QString identificador(const QString &nome);

// An SQL template made ready to run: every `marcador` becomes the named
// parameter `parametro` (inside a text literal too: '%$VALOR' becomes
// ('%' || :P)), and a single trailing ";" is dropped. entity::Erro when the
// template is not one SELECT statement.
QString selectDoModelo(const QString &modelo, const QString &marcador, const QString &parametro);

// Runs a SELECT in a read-only transaction of its own on the shared
// connection: the first row's column `coluna` as an integer, 0 when there is
// no row or it is null. entity::Erro when the statement is not a SELECT or
// has no such column; database errors are db::Error.
int primeiroInteiro(const QString &select, const QString &coluna, const Parametros &parametros);
// Column i of the statement's current row as a key: an integer, a decimal
// rounded half to even, or a text of digits; entity::Erro for anything else
// or a value beyond 32 bits (never wrapped).
int inteiroDaColuna(const db::Statement &q, int i);

// INSERT INTO <tabela> (a name of our own) (<campos>) VALUES (<valores>)
// from the two texts as callers write them: names separated by "," and checked against the
// table's columns (an unknown or repeated name refuses the insert); values
// separated by "," as numbers, 'texts' ('' for a quote, "," allowed
// inside), NULL or nothing (null), every one bound. 0, or -1 when the lists
// are refused; database errors raise. Runs in tr; the caller commits.
int inserirDeTexto(db::Transaction &tr, const QString &tabela, const QString &campos, const QString &valores);

} // namespace model
