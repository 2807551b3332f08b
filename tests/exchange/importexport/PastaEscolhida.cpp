// Stands for the folder picker _DirectoryScreen: answers the folder the test
// put in the application property "pastaEscolhida" and keeps the request.
#include "foundation/utils/PackageAbi.h"

#include <QCoreApplication>

Q_PACKAGE_VERSION("z8VERSAO=1.0.0.0")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    qApp->setProperty("pedidoPasta", Utils::detail::ownedCopy(call.in->toString()));
    *call.outText = qApp->property("pastaEscolhida").toString();
}
