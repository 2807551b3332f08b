/*
 * Gives typed, read-only access to one record by field index or name. Fields turns a name into an
 * index, and Row uses that index on an array of cells laid out in the same order. The typed
 * getters all go through value, so a wrong index or unknown name throws DataSetError before any
 * conversion.
 */
#pragma once

#include "foundation/dataset/Value.h"

#include <QHash>

#include <memory>

namespace ds {

namespace detail {

// Field definitions with a case-insensitive name index.
struct Fields
{
    QList<FieldDef> defs;
    // Holds the position in defs, so defs must not be reordered or renamed after construction.
    QHash<QString, int> byUpperName;

    explicit Fields(QList<FieldDef> d = {});
    int indexOf(const QString &name) const; // -1 when absent
    int require(const QString &name) const; // DataSetError when absent
};

} // namespace detail

// Read-only view of one record, given to filters and to readers of packets.
// Valid while the record it shows is not changed.
class Row
{
public:
    // Both pointers are borrowed: the definitions and the cells must outlive the Row, and there
    // must be one cell per definition.
    Row(const detail::Fields *fields, const Value *cells) : m_fields(fields), m_cells(cells) {}

    int fieldCount() const { return int(m_fields->defs.size()); }
    const FieldDef &fieldDef(int index) const { return m_fields->defs.at(index); }
    int fieldIndex(const QString &name) const { return m_fields->indexOf(name); }

    const Value &value(int index) const;
    // Indexing this pointer directly skips the range check that value makes.
    const Value *values() const { return m_cells; } // fieldCount() of them
    const Value &value(const QString &name) const { return value(m_fields->require(name)); }

    // K selects the overload of value: an integer goes straight to the cell, a QString is looked
    // up by name first.
    template<typename K> bool isNull(const K &k) const { return ds::isNull(value(k)); }
    template<typename K> qint32 asInteger(const K &k) const { return toInteger(value(k)); }
    template<typename K> qint64 asInt64(const K &k) const { return toInt64(value(k)); }
    template<typename K> core::Money asMoney(const K &k) const { return toMoney(value(k)); }
    template<typename K> core::Money asMoney(const K &k, core::Money::Rounding r) const { return toMoney(value(k), r); }
    template<typename K> double asDouble(const K &k) const { return toDouble(value(k)); }
    template<typename K> QString asString(const K &k) const { return toText(value(k)); }
    template<typename K> bool asBoolean(const K &k) const { return toBoolean(value(k)); }
    template<typename K> QDate asDate(const K &k) const { return toDate(value(k)); }
    template<typename K> QTime asTime(const K &k) const { return toTime(value(k)); }
    template<typename K> QDateTime asDateTime(const K &k) const { return toDateTime(value(k)); }
    template<typename K> QByteArray asBytes(const K &k) const { return toBytes(value(k)); }

private:
    const detail::Fields *m_fields;
    const Value *m_cells;
};

} // namespace ds
