/*
 * Tests values for emptiness, converts numbers, dates and codes to text, cuts strings and sorts
 * key codes into groups. The functions do not call each other; what some share is the process-wide
 * core::RegionalFormat, which FormatarPrecos, formataData and dataAmericana read and dataAmericana
 * also changes. Unusable input mostly gives an empty result, but FormatarPrecos throws.
 */
#include "foundation/utils/Text.h"

#include "core/Money.h"
#include "core/RegionalFormat.h"
#include "foundation/utils/Erro.h"

#include <QDateTime>

namespace Utils {

bool Empty(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    const QMetaType type = value.metaType();
    // Compared apart from the switch because the id of a custom type is given at run time and
    // cannot be a case label.
    if (type == QMetaType::fromType<core::Money>())
        return value.value<core::Money>().isZero();
    switch (type.id()) {
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toLongLong() == 0;
    case QMetaType::ULongLong:
        return value.toULongLong() == 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() == 0.0;
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QByteArray:
        return value.toByteArray().isEmpty();
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        // 30 December 1899, the zero day of OLE Automation dates, counts as empty like an invalid
        // date.
        return !d.isValid() || d == QDate(1899, 12, 30);
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // The zero day is empty only at midnight; with 08:00 it carries a time of day and counts
        // as filled.
        return !dt.isValid() || (dt.date() == QDate(1899, 12, 30) && dt.time() == QTime(0, 0));
    }
    default:
        // A valid value of a type not listed counts as filled.
        return false;
    }
}

QString StrZero(qint64 value, int width)
{
    // The width is a minimum: 7 with width 2 gives "07", 123 stays "123".
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

QString RemoverZeros(const QString &text, int side, int mode)
{
    // Mode 0 strips zeros; any other mode strips blanks and control characters, which lie below
    // code 33.
    const auto strip = [mode](QChar c) { return mode == 0 ? c == u'0' : c.unicode() < 33; };
    if (side == 2) {
        qsizetype from = 0;
        // Stops before the last character, so "000" becomes "0" and not an empty text.
        while (from < text.size() - 1 && strip(text.at(from)))
            ++from;
        return text.mid(from);
    }
    qsizetype to = text.size();
    // This side has no such stop: "000" becomes empty. "0070" gives "007" here and "70" with side
    // 2.
    while (to > 0 && strip(text.at(to - 1)))
        --to;
    return text.left(to);
}

QString pegaStrDelimitada(QChar delimiter, const QString &text, const QString &position)
{
    // Splits at the first delimiter only: "A=B=C" gives "A" for BEFORE and "B=C" for AFTER.
    const qsizetype at = text.indexOf(delimiter);
    if (at < 0)
        return {};
    if (position.compare(u"BEFORE", Qt::CaseInsensitive) == 0)
        return text.left(at);
    if (position.compare(u"AFTER", Qt::CaseInsensitive) == 0)
        return text.mid(at + 1);
    return {};
}

QChar StrToChar(const QString &text, int position)
{
    // Positions count from 1; one outside the text gives the null character.
    if (position < 1 || position > text.size())
        return QChar(0);
    return text.at(position - 1);
}

QString FormatarPrecos(const QString &value)
{
    const core::RegionalFormat &rf = core::RegionalFormat::current();
    // Parsing follows the current regional formats, so the same text can be valid or not depending
    // on what SetConfiguracoesRegionais has set.
    const std::optional<core::Money> m = rf.parseMoney(value);
    if (!m)
        throw Erro(u'\'' + value + QStringLiteral("' não é um valor numérico válido"));
    return rf.formatCurrency(*m).remove(QStringLiteral("R$ "));
}

QString acertaFormadeCompraDigitada(const QString &code)
{
    // Brings codes of one to three characters to four: "7" becomes "Z007", "12" becomes "Z012".
    // Empty and longer codes stay as they are.
    switch (code.size()) {
    case 1:
        return QStringLiteral("Z00") + code;
    case 2:
        return QStringLiteral("Z0") + code;
    case 3:
        return u'Z' + code;
    default:
        return code;
    }
}

QString formataData(const QDate &date)
{
    return core::RegionalFormat::current().format(u"dd/mm/yyyy", date);
}

QString dataAmericana(const QDate &date)
{
    core::RegionalFormat &rf = core::RegionalFormat::current();
    const QString text = rf.format(u"mm/dd/yyyy", date);
    // A lasting side effect: after this call the whole process has this short date format,
    // whatever was set before. The returned text is built from its own pattern.
    rf.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    return text;
}

QString converteCardinalparaOrdinal(const QString &number)
{
    static const char16_t *const units[] = {u"PRIMEIRA", u"SEGUNDA", u"TERCEIRA", u"QUARTA", u"QUINTA",
                                            u"SEXTA", u"SÉTIMA", u"OITAVA", u"NONA"};
    static const char16_t *const tens[] = {u"DÉCIMA", u"VIGÉSIMA", u"TRIGÉSIMA", u"QUADRIGÉSIMA",
                                           u"QUINQUAGÉSIMA", u"SEXAGÉSIMA", u"SEPTUAGÉSIMA",
                                           u"OCTOAGÉSIMA", u"NONAGÉSIMA"};
    static const char16_t *const hundreds[] = {u"CENTÉSIMA", u"DUCENTÉSIMA", u"TRECENTÉSIMA",
                                               u"QUADRINGENTÉSIMA", u"QÜINGENTÉSIMA", u"SEXCENTÉSIMA",
                                               u"SEPTINGENTÉSIMA", u"OCTINGENTÉSIMA", u"NONINGENTÉSIMA"};
    static const char16_t *const thousands[] = {u"UM milésima", u"DOIS milésima", u"TRÊS milésima",
                                                u"QUATRO milésima", u"CINCO milésima", u"SEIS milésima",
                                                u"SETE milésima", u"OITO milésima", u"NOVE milésima"};
    static const char16_t *const *const places[] = {units, tens, hundreds, thousands};

    const qsizetype n = number.size();
    if (n < 1 || n > 4)
        return {};
    QStringList words;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = number.at(i);
        // One character that is not a digit discards the words already collected.
        if (c < u'0' || c > u'9')
            return {};
        const int digit = c.unicode() - u'0';
        // The table is chosen by the distance from the right end: in "21" the 2 picks tens[1] and
        // the 1 picks units[0], giving "VIGÉSIMA PRIMEIRA". Zeros add no word, so "105" gives
        // "CENTÉSIMA QUINTA" and "0" an empty text.
        if (digit > 0)
            words << QString::fromUtf16(places[n - 1 - i][digit - 1]);
    }
    return words.join(u' ');
}

QStringList mergeLists(const QList<QStringList> &lists)
{
    QStringList merged;
    for (const QStringList &list : lists)
        merged += list;
    return merged;
}

bool isNumericKey(int key)
{
    return (key >= 48 && key <= 57) || (key >= 96 && key <= 105);
}

bool isDirecionalOuTab(int key)
{
    return key == 9 || key == 33 || key == 34 || (key >= 37 && key <= 40);
}

bool isDirecionalOperador(int key)
{
    // Takes the same codes as isDirecionalOuTab except 37 and 39.
    return key == 9 || key == 33 || key == 34 || key == 38 || key == 40;
}

} // namespace Utils
