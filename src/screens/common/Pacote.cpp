/*
 * Runs one package from loading to unloading, with a guard that unloads it even when the call
 * throws.
 */
#include "screens/common/Pacote.h"

#include "foundation/utils/PackageLoader.h"

namespace screens {

void abrePacote(const QString &pacote, const QString &argumento)
{
    const Utils::ModuleHandle h = Utils::AbreBpl(pacote, Utils::getDiretorioBPL());
    if (!h)
        return;   // the loader showed why
    struct Fecha
    {
        Utils::ModuleHandle h;
        ~Fecha() { Utils::fechardBpl(h); }
    } fecha{h};
    // Declared after the guard, so it is destroyed before the package that may have filled it is
    // unloaded.
    QString resultado;
    Utils::ExecutaBpl(h, argumento, QStringLiteral("IniciarProcesso"), resultado);
}

} // namespace screens
