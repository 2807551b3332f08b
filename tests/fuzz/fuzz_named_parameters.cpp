#include "foundation/db/NamedParameters.h"

#include <cstddef>
#include <cstdint>

// Named parameters of a statement text become positional markers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const db::PositionalSql p = db::toPositional(sql);
    if (p.markers.size() > p.sql.count(u'?'))
        __builtin_trap(); // every marker is a "?" of the text
    if (!sql.contains(u':') && p.sql != sql)
        __builtin_trap(); // nothing to replace: the text as it was
    if (p.sql.size() > sql.size())
        __builtin_trap(); // ":NAME" and "::" only ever get shorter
    return 0;
}
