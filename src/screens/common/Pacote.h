#pragma once

#include <QString>

namespace screens {

// Loads the package from the package folder, calls its "IniciarProcesso" with
// the argument text and unloads it; a missing package shows the loader's box.
void abrePacote(const QString &pacote, const QString &argumento);

} // namespace screens
