/*
 * Builds the name index of a record's fields, refusing empty and repeated names, and gives
 * range-checked access to a record's cells.
 */
#include "foundation/dataset/Row.h"

namespace ds {

namespace detail {

Fields::Fields(QList<FieldDef> d) : defs(std::move(d))
{
    for (int i = 0; i < defs.size(); ++i) {
        const QString key = defs[i].name.toUpper();
        if (key.isEmpty())
            throw DataSetError(QStringLiteral("A field has no name"));
        // Names that differ only in case collide here, since lookups ignore case.
        if (byUpperName.contains(key))
            throw DataSetError(QStringLiteral("Duplicate field name '%1'").arg(defs[i].name));
        byUpperName.insert(key, i);
    }
}

int Fields::indexOf(const QString &name) const
{
    // Tries the name as given first, which saves the conversion for upper-case names.
    auto it = byUpperName.constFind(name);
    if (it == byUpperName.cend())
        it = byUpperName.constFind(name.toUpper());
    return it == byUpperName.cend() ? -1 : *it;
}

int Fields::require(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

} // namespace detail

const Value &Row::value(int index) const
{
    // Checked here because m_cells is a bare pointer that knows no length.
    if (index < 0 || index >= fieldCount())
        throw DataSetError(QStringLiteral("Field index %1 out of range").arg(index));
    return m_cells[index];
}

} // namespace ds
