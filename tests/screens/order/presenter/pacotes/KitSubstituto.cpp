// Stands in for the kit viewer: keeps the text it was given; "falhar" as the
// product code makes the entry raise.
#include "foundation/utils/PackageAbi.h"

#include <QCoreApplication>

Q_PACKAGE_VERSION("z8VERSAO=0.0.0.1")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    const QString texto = call.in->toString();
    qApp->setProperty("kitArgumento", texto);
    if (texto.endsWith(u"|falhar"))
        throw Utils::Erro(QStringLiteral("kit falhou"));
}
