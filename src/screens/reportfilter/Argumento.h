#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The argument texts of the report packages: "a|b|c|d" fields.
namespace screens::filtro {

// The first `antes` fields are each the text before the next "|", trimmed;
// the text after the last of them, trimmed, is one more field. A missing "|"
// leaves that field and every later one empty.
QStringList campos(const QString &texto, int antes);

// A plain integer (blanks around it allowed); none when the text is not one.
std::optional<int> inteiro(const QString &texto);
// A date in the process's short date format; none when the text is not one.
std::optional<QDate> data(const QString &texto);
// The date as the short date text of the process.
QString textoData(const QDate &d);

// Runs a report package with its argument text.
using AbreRelatorio = std::function<void(const QString &argumento)>;
// The real one is screens::abrePacote.

} // namespace screens::filtro
