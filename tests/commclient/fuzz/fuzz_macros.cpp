/*
 * Feeds arbitrary Latin-1 lines to the macro expander and traps if a result exceeds the limit by
 * more than the line's own length.
 */
#include "commclient/Limits.h"
#include "commclient/MacroExpander.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromLatin1(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto lookup = [](const QString &section, const QString &key) -> QString {
        if (key == u"SELF")
            return QStringLiteral("${") + section + QStringLiteral(",SELF}");
        // Doubles at each expansion: 1, 2, 4, 8 copies, so only a limit ends it.
        if (key == u"TWICE")
            return QStringLiteral("${A,TWICE}${A,TWICE}");
        return section + key;
    };
    const auto r = UArqIni::ExpandeMacros(lookup, line);
    if (r && r->size() > commclient::MaxExpandedChars + line.size())
        __builtin_trap();
    return 0;
}
