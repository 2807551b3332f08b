#pragma once

#include "foundation/dataset/Row.h"

#include <QMetaType>

#include <memory>
#include <unordered_map>
#include <vector>

namespace ds {

// Status of a record in the change log.
enum class RowStatus { Unmodified, Inserted, Modified, Deleted };

namespace detail {

struct RecordMeta
{
    RowStatus status = RowStatus::Unmodified;
    bool dead = false;  // gone for good (an insert deleted again, a merged deletion)
    quint32 seq = 0;    // order of the record's first pending change
};

// Records stored row after row in one vector of cells.
struct Table
{
    std::shared_ptr<const Fields> fields = std::make_shared<Fields>();
    std::vector<Value> cells;
    std::vector<RecordMeta> meta;
    std::unordered_map<int, std::vector<Value>> originals; // as read, of modified and deleted records

    int fieldCount() const { return int(fields->defs.size()); }
    int recordCount() const { return int(meta.size()); }
    Value *record(int r) { return cells.data() + size_t(r) * size_t(fieldCount()); }
    const Value *record(int r) const { return cells.data() + size_t(r) * size_t(fieldCount()); }
};

} // namespace detail

// The field definitions, rows and pending change log of a DataSet as one
// value: what crosses package boundaries inside a QVariant. Copies share
// their contents.
class DataPacket
{
public:
    DataPacket();

    bool isNull() const { return d->fields->defs.isEmpty(); }
    const QList<FieldDef> &fieldDefs() const { return d->fields->defs; }

    int rowCount() const { return d->recordCount(); } // deleted rows included
    int recordCount() const;                          // rows not deleted
    int changeCount() const;
    RowStatus rowStatus(int row) const { return d->meta.at(size_t(row)).status; }
    Row row(int row) const;
    // Values as read of a modified or deleted row; the row itself otherwise.
    Row originalRow(int row) const;

private:
    friend class DataSet;
    explicit DataPacket(std::shared_ptr<const detail::Table> t) : d(std::move(t)) {}
    std::shared_ptr<const detail::Table> d;
};

} // namespace ds

Q_DECLARE_METATYPE(ds::DataPacket)
