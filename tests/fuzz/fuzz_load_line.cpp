#include "foundation/load/Conversions.h"
#include "foundation/load/LineSplitter.h"

#include <fuzzer/FuzzedDataProvider.h>

// A load line split into fields, each field put through every conversion.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QChar separator = in.ConsumeBool() ? u',' : u'.';
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const QString line = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));

    const QStringList fields = load::splitLoadLine(line);
    qsizetype total = 0;
    for (const QString &f : fields) {
        if (f.contains(u'\''))
            __builtin_trap(); // quotes never stay in a field
        total += f.size();
    }
    if (total > line.size())
        __builtin_trap(); // fields only hold characters of the line

    using load::Conversion;
    for (const QString &f : fields) {
        for (Conversion c : {Conversion::Text, Conversion::Integer, Conversion::IntegerText, Conversion::Money,
                             Conversion::Float, Conversion::Date, Conversion::Time, Conversion::DateTime,
                             Conversion::DateTimeOrZero}) {
            try {
                load::convert(c, f, separator);
            } catch (const load::ConversionError &) {
            }
        }
    }
    return 0;
}
