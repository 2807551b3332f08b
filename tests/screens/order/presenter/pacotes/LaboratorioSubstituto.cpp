// Stands in for the laboratory picker: keeps the values it was given and
// answers with the code the test set.
#include "foundation/utils/PackageAbi.h"

#include <QCoreApplication>

Q_PACKAGE_VERSION("z8VERSAO=0.0.0.1")

Q_PACKAGE_ENTRY(IniciarProcesso2)
{
    qApp->setProperty("laboratorioArgumentos", *call.in);
    const QString resposta = qApp->property("laboratorioResposta").toString();
    if (resposta == u"falhar")
        throw Utils::Erro(QStringLiteral("seletor falhou"));
    *call.outText = resposta;
}
