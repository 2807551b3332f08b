/*
 * Splits "|" separated argument texts and converts their fields; text that does not convert gives
 * an empty optional instead of a default value. data and textoData share the process's
 * RegionalFormat.
 */
#include "screens/reportfilter/Argumento.h"

#include "core/RegionalFormat.h"
#include "foundation/utils/Text.h"

namespace screens::filtro {

QStringList campos(const QString &texto, int antes)
{
    QStringList r;
    QString resto = texto;
    // Gives antes + 1 fields: "1|42|0|" with 3 becomes "1", "42", "0" and "".
    for (int i = 0; i < antes; ++i) {
        r << Utils::pegaStrDelimitada(u'|', resto, QStringLiteral("BEFORE")).trimmed();
        resto = Utils::pegaStrDelimitada(u'|', resto, QStringLiteral("AFTER"));
    }
    r << resto.trimmed();
    return r;
}

std::optional<int> inteiro(const QString &texto)
{
    // Empty and overflowing texts fail too.
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<QDate> data(const QString &texto)
{
    const std::optional<QDate> d = core::RegionalFormat::current().parseDate(texto.trimmed());
    if (!d || !d->isValid())
        return std::nullopt;
    return d;
}

QString textoData(const QDate &d)
{
    return core::RegionalFormat::current().formatDate(d);
}

} // namespace screens::filtro
