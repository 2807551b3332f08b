#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The restorer's work on files: backup archives of Sistema/, their names,
// the folder list, the archive limit and the restore through a sibling
// folder. No window and no message here: callers report.
namespace restaurador {

// The archive password when the configuration names none.
inline constexpr char SenhaPadrao[] = "*qbmxtrelvo*";
// At most this many archives stay in the backup folder.
inline constexpr int LimiteBackups = 10;
inline constexpr char ListaPastas[] = "ListadePastas.txt";

// "<EDITION>_<version>_<dd-mm-yyyy>_<hh-mm-ss>.ZIP"; empty when the folder
// does not exist or a part is empty.
QString nomeArquivoBackup(const QString &pasta, const QString &edicao, const QString &versao,
                          const QDateTime &momento);

// The four parts of an archive's name: edition, version, date ("dd/mm/yyyy")
// and time ("hh:mm:ss"). nullopt unless the name (without extension) splits
// at "_" into four non-empty parts.
struct CamposNome
{
    QString edicao, versao, data, hora;
};
std::optional<CamposNome> camposNomeBackup(const QString &arquivo);

// Sub-folders of `pasta`, depth-first in name order, as full paths (or
// relative ones), never following links.
QStringList listarPastas(const QString &pasta, bool recursivo, bool caminhoCompleto);

// Writes Sistema/ListadePastas.txt anew: one line per sub-folder, full path
// in the Windows form. Written also when there is none, so that a restore
// finds it. false on a write failure.
bool gravarListaPastas(const QString &sistema);

// Creates below `destino` the folders that `lista` (a folder list written
// for `sistemaOriginal`) names. Lines outside sistemaOriginal or with ".."
// name nothing of the installation and are skipped. false when the list
// cannot be read or a folder cannot be created.
bool recriarPastas(const QString &lista, const QString &sistemaOriginal, const QString &destino);

// The archive to delete when the folder holds more than LimiteBackups
// "*.ZIP" files: the oldest by modification time (the first in name order
// among equals); empty when there are not too many.
QString backupExcedente(const QString &pastaBackup);

// Zips every file of `sistema` (recursively, paths relative to it) into
// pastaBackup/nome with the password. The archive appears complete or not
// at all. false with the reason in erro.
bool compactarSistema(const QString &sistema, const QString &pastaBackup, const QString &nome,
                      const QString &senha, QString *erro);

// Restores the archive into `sistema`: extracted with the password into
// the sibling folder "<root>/.Sistema.restaurando", the folders of its list
// recreated there, the links of the old tree that the archive cannot hold
// carried over, and only then exchanged with `sistema` in one rename;
// the old tree is removed after. Entries with "..", absolute names or links
// refuse the archive. A run killed at any moment leaves `sistema` complete,
// old or new. false with the reason in erro.
bool restaurarSistema(const QString &arquivo, const QString &sistema, const QString &senha, QString *erro);

// Removes what an interrupted restore left beside `sistema`, and puts the
// old folder back when an interrupted two-step swap left none.
void limparRestauracaoInterrompida(const QString &sistema);

} // namespace restaurador
