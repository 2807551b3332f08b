#pragma once

#include <QString>
#include <QStringList>

// The main program as the importer sees it: waited for, then started again.
namespace importerapp {

// The main program's executable here; "Quillotra.exe" is its name on the wire.
QString nomePrincipal();

// true while this installation's main program runs: a process whose
// executable is nomePrincipal() in programFolder.
bool principalEmExecucao(const QString &programFolder);

// The restart: program folder + the main program, with the mode and the
// result code in decimal, not waited for. The full code travels here; the
// exit status keeps only its low 8 bits.
QStringList argumentosReinicio(const QString &modo, int codigo);
bool reiniciarPrincipal(const QString &programFolder, const QString &modo, int codigo);

} // namespace importerapp
