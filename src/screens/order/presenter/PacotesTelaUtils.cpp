/*
 * Runs two screens that live in packages: the laboratory picker is opened by handle and returns
 * text, the kit viewer is loaded by name and returns nothing.
 */
#include "screens/order/presenter/PacotesTelaUtils.h"

#include "foundation/utils/PackageLoader.h"

namespace pedidotela {

namespace {

const QString kLaboratorios = QStringLiteral("_LaboratoryScreen");
const QString kKits = QStringLiteral("_KitListScreen");

} // namespace

QString PacotesTelaUtils::escolherLaboratorio(const QVariantList &argumentos)
{
    const Utils::ModuleHandle pacote = Utils::AbreBpl(kLaboratorios, Utils::getDiretorioBPL());
    if (!pacote)
        return {};
    QString resultado;
    try {
        Utils::ExecutaBplVariant(pacote, QVariant(argumentos), QStringLiteral("IniciarProcesso2"), resultado);
    } catch (...) {
        // The package is closed before the exception goes on to the caller, which has no handle to
        // close it with.
        Utils::fechardBpl(pacote);
        throw;
    }
    Utils::fechardBpl(pacote);
    return resultado;
}

void PacotesTelaUtils::mostrarKit(const QString &argumento)
{
    try {
        Utils::LoadBpl(kKits, QVariant(argumento));
    } catch (...) {
        Utils::unLoadBpl(kKits);   // a failed entry call leaves the load registered
        throw;
    }
    Utils::unLoadBpl(kKits);
}

} // namespace pedidotela
