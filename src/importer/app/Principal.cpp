/*
 * Finds and starts the main program by its path inside the given program folder.
 */
#include "importer/app/Principal.h"

#include "platform/Process.h"

#include <QDir>
#include <QFileInfo>

namespace importerapp {

QString nomePrincipal() { return QStringLiteral("Quillotra"); }

bool principalEmExecucao(const QString &programFolder)
{
    // By full path: the main program of another installation is no concern here.
    const QString caminho = QFileInfo(QDir(programFolder).filePath(nomePrincipal())).canonicalFilePath();
    // The canonical path resolves symbolic links and is empty when the file does not exist, in
    // which case nothing can count as running.
    return !caminho.isEmpty() && !platform::findProcesses(caminho).isEmpty();
}

QStringList argumentosReinicio(const QString &modo, int codigo) { return {modo, QString::number(codigo)}; }

bool reiniciarPrincipal(const QString &programFolder, const QString &modo, int codigo)
{
    // Only a positive result from the launch counts as started.
    return platform::startDetached(QDir(programFolder).filePath(nomePrincipal()), argumentosReinicio(modo, codigo))
           > 0;
}

} // namespace importerapp
