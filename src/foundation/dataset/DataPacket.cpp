#include "foundation/dataset/DataPacket.h"

#include <algorithm>

namespace ds {

DataPacket::DataPacket() : d(std::make_shared<detail::Table>()) {}

int DataPacket::recordCount() const
{
    return int(std::count_if(d->meta.begin(), d->meta.end(),
                             [](const detail::RecordMeta &m) { return m.status != RowStatus::Deleted; }));
}

int DataPacket::changeCount() const
{
    return int(std::count_if(d->meta.begin(), d->meta.end(),
                             [](const detail::RecordMeta &m) { return m.status != RowStatus::Unmodified; }));
}

Row DataPacket::row(int r) const
{
    if (r < 0 || r >= rowCount())
        throw DataSetError(QStringLiteral("Row %1 out of range").arg(r));
    return Row(d->fields.get(), d->record(r));
}

Row DataPacket::originalRow(int r) const
{
    if (r < 0 || r >= rowCount())
        throw DataSetError(QStringLiteral("Row %1 out of range").arg(r));
    const auto it = d->originals.find(r);
    return Row(d->fields.get(), it == d->originals.end() ? d->record(r) : it->second.data());
}

} // namespace ds

// Registered by the library that owns the type, when it is loaded: the
// process's one handling of the type is then this library's, never the copy
// of a package that is unloaded later.
[[maybe_unused]] static const int kDataPacketMetaType = qRegisterMetaType<ds::DataPacket>();
