#pragma once

#include "foundation/dataset/DataSet.h"

#include <QString>

namespace model {

// A value of a line of the order text export: empty when null; decimals at
// the column's scale with the process's decimal separator and no thousands
// separator; dates "dd/mm/yyyy", times "hh:mm:ss", time stamps both with a
// blank between; integers and texts as they are. Empty for an index < 0.
QString valorExportado(const ds::Row &r, int indice);

} // namespace model
