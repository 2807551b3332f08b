// A package without the standard exports.
#include "foundation/utils/PackageAbi.h"

Q_PACKAGE_ENTRY(OutraCoisa)
{
    call.result = 1;
}
