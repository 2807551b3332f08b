#include "importer/app/Principal.h"

#include "platform/Process.h"

#include <QDir>

namespace importerapp {

QString nomePrincipal() { return QStringLiteral("Quillotra"); }

bool principalEmExecucao() { return !platform::findProcesses(nomePrincipal()).isEmpty(); }

QStringList argumentosReinicio(const QString &modo, int codigo) { return {modo, QString::number(codigo)}; }

bool reiniciarPrincipal(const QString &programFolder, const QString &modo, int codigo)
{
    return platform::startDetached(QDir(programFolder).filePath(nomePrincipal()), argumentosReinicio(modo, codigo))
           > 0;
}

} // namespace importerapp
