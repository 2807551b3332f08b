#pragma once

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Utils {

// True for an invalid or null variant, numeric zero, zero money, an empty
// text, false, and the zero date (30/12/1899) or an invalid date.
bool Empty(const QVariant &value);
QString StrZero(qint64 value, int width);
// mode 0 strips '0', other modes every character below code 33; side 2
// strips from the left keeping the last character, other sides from the right.
QString RemoverZeros(const QString &text, int side, int mode);
// "BEFORE" / "AFTER" (any case) the first delimiter; empty when it is absent.
QString pegaStrDelimitada(QChar delimiter, const QString &text, const QString &position);
// Character at the 1-based position; QChar(0) outside the text.
QChar StrToChar(const QString &text, int position);
// "1.234,56" in the process's format; throws Utils::Erro when not a number.
QString FormatarPrecos(const QString &value);
QString acertaFormadeCompraDigitada(const QString &code);
// "dd/mm/yyyy" with the process's date separator.
QString formataData(const QDate &date);
// "mm/dd/yyyy"; afterwards the process's short date format is "dd/mm/yyyy".
QString dataAmericana(const QDate &date);
// "21" -> "VIGÉSIMA PRIMEIRA"; empty for anything but one to four digits.
QString converteCardinalparaOrdinal(const QString &number);
QStringList mergeLists(const QList<QStringList> &lists);

// Windows virtual-key codes.
bool isNumericKey(int key);
bool isDirecionalOuTab(int key);
bool isDirecionalOperador(int key);

} // namespace Utils
