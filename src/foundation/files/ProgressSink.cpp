/*
 * Supplies the one silent sink that serves as a default, built on first use and shared by its
 * callers.
 */
#include "foundation/files/ProgressSink.h"

namespace files {

ProgressSink &nullProgress()
{
    static ProgressSink sink;
    return sink;
}

} // namespace files
