#pragma once

#include <QString>

namespace files {

inline constexpr char VersaoZip[] = "z8VERSAO=1.5.2.11";

// Packs the files of a folder into a zip archive and unpacks an archive into
// a folder. Entries are deflated at the fastest level; with a password they
// use the traditional zip encryption, readable by any unzip program.
// Extraction never writes outside the target folder: an archive with an
// absolute entry name, a ".." component or a path through a link is refused
// as a whole; link entries become plain files holding the link's text. An
// archive of more than MaxUnzipEntries entries or MaxUnzipBytes unpacked
// bytes (ZipArchive.h) is refused too.
class zipador
{
public:
    zipador() = default;

    // Archives of the next operations (empty: none).
    void setSenha(const QString &senha) { m_senha = senha; }

    // Adds every file of pastaOrigem matching mascara (also in sub-folders
    // when recursivo is not 0) to pastaDestino/nomeArquivo, named relative to
    // pastaOrigem; an existing archive keeps its other entries and a file of
    // the same name replaces its entry. 0, or -1 with erro set.
    int zip(const QString &pastaOrigem, const QString &pastaDestino, const QString &nomeArquivo,
            const QString &mascara, int recursivo, bool criarDestino);
    // Extracts the entries of pastaArquivo/nomeArquivo whose file name matches
    // mascara into pastaDestino, with their folders. 0, or -1 with erro set.
    int unZip(const QString &pastaArquivo, const QString &pastaDestino, const QString &nomeArquivo,
              const QString &mascara, bool criarDestino);
    // 0 when the folder exists or, with criar, was created; else -1.
    int verificaDiretorio(const QString &pasta, bool criar);

    QString erro; // text of the last failure; cleared by each operation

private:
    QString m_senha;
};

} // namespace files
