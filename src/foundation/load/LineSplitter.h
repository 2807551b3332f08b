#pragma once

#include <QStringList>
#include <QStringView>

namespace load {

// Splits one data-load line into its fields.
//
// Fields are separated by "|". A field that begins with a single quote runs
// to a quote followed by "|" (a "|" met inside the quotes still ends the
// field and stays in it as its last character, and the quoted state goes on
// into the next field). An unquoted field begins with "-", a digit or a
// letter A-Z/a-z and runs to the next "|". A field that begins with any
// other character (but a blank) keeps only that character, and every later
// field of the line comes out empty. Every single quote is removed from a
// field; a final "|" gives no empty last field.
QStringList splitLoadLine(QStringView line);

} // namespace load
