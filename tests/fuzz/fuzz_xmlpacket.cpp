/*
 * Bytes are parsed as an XML packet within set limits, and a PacketError ends the run normally. An
 * accepted document is written and parsed again, and both must agree in fields, row values,
 * parameters and nested part.
 */
#include "foundation/dataset/DataSet.h"
#include "foundation/xmlpacket/XmlPacket.h"

#include <QByteArray>

// Any bytes: the reader refuses or reads, never crashes; what it read is
// written again and reads back equal.
namespace {

// Sizes come first so that indexes into a also hold for b. Row status and original rows are not
// compared.
bool same(const ds::DataPacket &a, const ds::DataPacket &b)
{
    if (a.rowCount() != b.rowCount() || a.fieldDefs().size() != b.fieldDefs().size())
        return false;
    for (int f = 0; f < a.fieldDefs().size(); ++f)
        if (a.fieldDefs().at(f).type != b.fieldDefs().at(f).type || a.fieldDefs().at(f).name != b.fieldDefs().at(f).name)
            return false;
    for (int r = 0; r < a.rowCount(); ++r)
        for (int f = 0; f < a.fieldDefs().size(); ++f)
            if (ds::compareValues(a.row(r).value(f), b.row(r).value(f)) != 0)
                return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    xmlpacket::ReadOptions options;
    options.maxBytes = 1 << 20;
    options.maxValueChars = 4096;
    options.maxRows = 10000;
    xmlpacket::Document doc;
    try {
        doc = xmlpacket::read(xml, options);
    } catch (const xmlpacket::PacketError &) {
        return 0;
    }
    // Outside the try and without the limits above: a refusal of the writer's own output counts as
    // a failure.
    const xmlpacket::Document back = xmlpacket::read(xmlpacket::write(doc));
    if (!same(doc.rows, back.rows) || bool(doc.nested) != bool(back.nested) || doc.params != back.params)
        __builtin_trap();
    // The check above has shown both nested parts present or both absent, so testing one allows
    // reading both.
    if (doc.nested && (!same(doc.nested->rows, back.nested->rows) || doc.nested->owner != back.nested->owner))
        __builtin_trap();
    return 0;
}
