/*
 * Turns one field of a row into export text, choosing the format by the column's declared type and
 * not by the value held.
 */
#include "model/common/Exportacao.h"

#include "core/RegionalFormat.h"

namespace model {

QString valorExportado(const ds::Row &r, int indice)
{
    if (indice < 0)
        return {};
    const ds::Value &v = r.value(indice);
    if (ds::isNull(v))
        return {};
    const ds::FieldDef &def = r.fieldDef(indice);
    const core::RegionalFormat &fmt = core::RegionalFormat::current();
    switch (def.type) {
    case ds::FieldType::Money:
        // A scale of 0 or less falls back to two decimals, so 7 becomes 7,00 where the separator
        // is a comma.
        return ds::toMoney(v).toString(def.scale > 0 ? def.scale : 2, fmt.decimalSeparator, QChar());
    case ds::FieldType::Date:
        return fmt.format(u"dd/mm/yyyy", ds::toDate(v));
    case ds::FieldType::Time:
        // The date only carries the time into the formatter; the pattern prints none of it.
        return fmt.format(u"hh:mm:ss", QDateTime(QDate(1899, 12, 30), ds::toTime(v)));
    case ds::FieldType::DateTime:
        return fmt.format(u"dd/mm/yyyy hh:mm:ss", ds::toDateTime(v));
    default:
        return ds::toText(v);
    }
}

} // namespace model
