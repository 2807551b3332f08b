#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Helpers shared by the maintenance programs.
namespace maintenance {

// Clears list and fills it with the plain files of folder matching mask
// (Windows mask, case-insensitive), sorted by name: full paths or bare names.
// An unreadable folder leaves the list empty.
void ListaArquivosDiretorio(const QString &folder, QStringList &list, const QString &mask, bool fullPaths);

// Runs program with its folder as working folder (argument vector, no shell)
// and waits without limit. env adds variables (credentials travel there,
// never in the arguments). false, exit code 0, when it could not start.
bool ExecAndWait(const QString &program, const QStringList &arguments, int &exitCode,
                 const QProcessEnvironment &env = {});

// Last component of the program's folder ("Sistema" for <root>/Sistema/Quillotra).
QString nomePastaExe(const QString &programFolder);

// The installation's edition: the edition section of <sistema>/FERROLO.INI
// (of <sistema>/<subFolder>/FERROLO.INI when subFolder is given), or the
// name of exeFolder when no edition matches; upper-cased.
QString edicaoInstalacao(const QString &sistema, const QString &exeFolder, const QString &subFolder = {});

inline constexpr char Sucesso[] = "SUCESSO";

// Extracts the files matching masks ("*.*;*.txt", on the file name) into
// targetFolder, keeping the stored folders; entry names are checked as
// everywhere (no "..", absolute paths or links). "SUCESSO" or
// "Erro descompactando o arquivo <message>".
QString descompactar(const QString &archive, const QString &targetFolder, const QString &masks,
                     const QByteArray &password = {});

// A new archive of the files below baseFolder (sub-folders included, stored
// relative to it) whose names match masks and not exclusion; written to a
// temporary name and renamed when complete. "SUCESSO" or the error text.
QString compactar(const QString &archive, const QString &baseFolder, const QString &masks,
                  const QString &exclusion = {}, const QByteArray &password = {});

// Reads every entry of the archive through its check sum, with the entry
// name checks of descompactar. true when the archive is whole; otherwise
// false with the reason in error.
bool testarArquivoZip(const QString &archive, const QByteArray &password, QString *error = nullptr);

// The version a "z8VERSAO=..." marker carries ("1.11.00.00"), and its first
// three groups as windows show it ("1.11.00").
QString versaoDoMarcador(const char *marcador);
QString versaoExibida(const QString &versao);

} // namespace maintenance
