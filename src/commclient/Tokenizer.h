#pragma once

#include <QString>
#include <QStringList>

namespace commclient {

// Splits a command line into tokens: runs of blanks separate; a token that
// begins with a double quote runs to the next quote, blanks included, and
// loses both quotes when that quote ends the token; a quote inside a token
// protects blanks up to the next quote and stays; an unclosed opening quote
// takes the rest of the line without that quote.
QStringList splitTokens(QStringView line);

// Splits a list at a separator (',' for file lists and server addresses); a
// double quote protects separators up to the next quote. Quotes enclosing a
// whole element are removed; blanks are kept; empty elements are kept unless
// dropEmpty.
QStringList splitList(QStringView text, QChar separator, bool dropEmpty);

// Splits the run-time options at ';', a blank inside a part protecting ';'
// up to the next blank.
QStringList splitOptions(QStringView text);

// Removes every blank; count receives the number removed.
QString removeBlanks(const QString &text, int *count = nullptr);

// A message of several lines as one log line: each CR LF becomes a blank.
QString oneLine(QString text);

} // namespace commclient
