/*
 * Packs folders and unpacks archives through ZipWriter and unzipArchive, adding folder checks and
 * error texts in Portuguese. Both operations clear erro, bring the caller's folders and file name
 * into one form, and test the folders before an archive is opened. zip() builds a complete new
 * archive in a QSaveFile, old entries first and new files after them, and commits it when all
 * steps have succeeded. unZip() hands the walk over the entries to unzipArchive and turns the
 * failure it returns into a message. The password is read from m_senha in each call, so it has to
 * be set beforehand.
 */
#include "foundation/files/Zipador.h"

#include "core/Win1252.h"
#include "foundation/files/ZipArchive.h"
#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace files {

namespace {

constexpr int FastestLevel = 1;

QString erroZip(const QString &motivo)
{
    return QStringLiteral("ERROR ZIP: ") + motivo;
}

// A folder from the caller (Windows or Linux form) as a native path with a trailing '/'.
QString preparaPasta(const QString &pasta)
{
    QString p = platform::toNative(pasta);
    // The '/' lets callers append a file name directly. An empty folder stays empty, so that they
    // can refuse it instead of working on the root "/".
    if (!p.isEmpty() && !p.endsWith(u'/'))
        p += u'/';
    return p;
}

// Drops any folder part in Windows or Linux form: "C:\cargas\a.zip" gives "a.zip". A name that
// ends in a separator gives an empty text, which zip() refuses.
QString soNome(const QString &nome)
{
    QString n = nome;
    n.replace(u'\\', u'/');
    return n.section(u'/', -1);
}

// One file to pack. The entry name is also the key by which an entry of the old archive is
// replaced.
struct Origem
{
    QString caminho; // file on disk
    QString nome;    // entry name
};

// Lists the files below base whose file name, not path, matches the mask. excluido is the archive
// being built: it may lie in the source folder and must not be packed into itself. Sorting by
// entry name makes the order independent of the file system.
QList<Origem> arquivosDe(const QString &base, const QString &mascara, bool recursivo, const QString &excluido)
{
    QList<Origem> out;
    QDirIterator it(base, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    recursivo ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    const QDir dir(base);
    // Compared as an absolute path, as are the files found, so a relative base does not hide a
    // match.
    const QString excluidoCanonico = QFileInfo(excluido).absoluteFilePath();
    while (it.hasNext()) {
        const QString f = it.next();
        const QFileInfo fi(f);
        // The System filter also lists things such as sockets and FIFOs; isFile() drops them.
        if (!fi.isFile() || fi.absoluteFilePath() == excluidoCanonico)
            continue;
        if (!platform::matchesWindowsMask(fi.fileName(), mascara))
            continue;
        // With base "/dados/" the file "/dados/a/b.txt" becomes the entry "a/b.txt".
        out.append({f, dir.relativeFilePath(f)});
    }
    std::sort(out.begin(), out.end(), [](const Origem &a, const Origem &b) { return a.nome < b.nome; });
    return out;
}

} // namespace

int zipador::verificaDiretorio(const QString &pasta, bool criar)
{
    const QString p = preparaPasta(pasta);
    if (p.isEmpty())
        return -1;
    const QFileInfo fi(p);
    if (fi.isDir())
        return 0;
    // Something that exists here is not a folder, so it fails even with criar.
    if (fi.exists() || !criar)
        return -1;
    return QDir().mkpath(p) ? 0 : -1;
}

int zipador::zip(const QString &pastaOrigem, const QString &pastaDestino, const QString &nomeArquivo,
                 const QString &mascara, int recursivo, bool criarDestino)
{
    erro.clear();
    const QString nome = soNome(nomeArquivo);
    const QString origem = preparaPasta(pastaOrigem);
    const QString destino = preparaPasta(pastaDestino);
    // The source is tested before verificaDiretorio(), which may create the target: a wrong source
    // leaves no new folder behind.
    if (origem.isEmpty() || !QFileInfo(origem).isDir() || verificaDiretorio(destino, criarDestino) != 0
        || nome.isEmpty())
        return -1;

    const QByteArray senha = core::toWin1252(m_senha);
    const QString arquivo = destino + nome;
    const QList<Origem> novos = arquivosDe(origem, mascara, recursivo != 0, arquivo);
    // Entries of the old archive with these names are not copied, so a replaced file does not
    // appear twice.
    QSet<QString> nomesNovos;
    for (const Origem &o : novos)
        nomesNovos.insert(o.nome);

    // A new archive is written beside the target and takes its place at the end.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly)) {
        erro = erroZip(QStringLiteral("não foi possível criar o arquivo ") + arquivo);
        return -1;
    }
    ZipWriter z(&saida);   // the save file is committed or cancelled below
    // Entries of 4 GiB or more need the zip64 extensions.
    for (const Origem &o : novos) {
        // The limit is 4294967295, one byte below 4 GiB, because the zip format uses that value in
        // its 32-bit size fields as the mark for zip64.
        if (QFileInfo(o.caminho).size() >= 0xFFFFFFFFLL) {
            z.setZip64(true);
            break;
        }
    }
    if (!z.open()) {
        saida.cancelWriting();
        erro = erroZip(QStringLiteral("não foi possível criar o arquivo ") + arquivo);
        return -1;
    }

    QString motivo;
    bool ok = true;
    // The old archive can still be read under its own name, since the save file goes to a
    // temporary file until commit().
    if (QFileInfo(arquivo).isFile()) {
        QString entrada;
        ok = z.copyEntriesFrom(arquivo, [&](const QString &n) { return nomesNovos.contains(n); }, senha, entrada);
        if (!ok)
            motivo = entrada.isEmpty() ? QStringLiteral("não foi possível abrir o arquivo ") + arquivo
                                       : QStringLiteral("erro copiando ") + entrada;
    }
    // ok in the condition ends the loop at the first failure and skips it when the copy has
    // already failed.
    for (qsizetype i = 0; ok && i < novos.size(); ++i) {
        const Origem &o = novos.at(i);
        QFile src(o.caminho);
        if (!src.open(QIODevice::ReadOnly)) {
            ok = false;
            motivo = QStringLiteral("não foi possível abrir o arquivo ") + o.caminho;
        } else if (!z.addFile(o.nome, src, o.caminho, FastestLevel, senha)) {
            ok = false;
            motivo = QStringLiteral("erro compactando ") + o.caminho;
        }
    }
    // The writer is closed after a failure too, but its own error counts just when there is no
    // earlier one, so motivo keeps the first cause.
    if (!z.close() && ok) {
        ok = false;
        motivo = QStringLiteral("erro gravando o arquivo ") + arquivo;
    }
    if (!ok) {
        // Without a commit the archive that was there before stays as it was.
        saida.cancelWriting();
        erro = erroZip(motivo);
        return -1;
    }
    if (!saida.commit()) {
        erro = erroZip(QStringLiteral("erro gravando o arquivo ") + arquivo);
        return -1;
    }
    return 0;
}

int zipador::unZip(const QString &pastaArquivo, const QString &pastaDestino, const QString &nomeArquivo,
                   const QString &mascara, bool criarDestino)
{
    erro.clear();
    const QString nome = soNome(nomeArquivo);
    const QString origem = preparaPasta(pastaArquivo);
    const QString destino = preparaPasta(pastaDestino);
    if (origem.isEmpty() || !QFileInfo(origem).isDir() || verificaDiretorio(destino, criarDestino) != 0) {
        erro = QStringLiteral("ERROR ZIP: Diretório de origem e/ou destinos inválidos!\r\nDiretório origem: ")
            + origem + QStringLiteral("Diretório destino: ") + destino;
        return -1;
    }
    // Resolves links in the target's own path. It gives an empty text for a missing folder, so it
    // has to come after verificaDiretorio().
    const QString alvo = QFileInfo(destino).canonicalFilePath();
    const QString arquivo = origem + nome;

    UnzipOptions o;
    o.layout = ZipLayout::KeepFolders;
    o.mask = mascara;
    o.password = core::toWin1252(m_senha);
    o.linksAsFiles = true;
    o.keepModes = true;
    const auto falha = unzipArchive(arquivo, alvo, o);
    if (!falha)
        return 0;
    using F = UnzipFailure;
    const UnzipFailure &f = *falha;
    QString motivo;
    // The step decides what the message names: the archive, the stored entry name, the relative
    // path or the file on disk.
    switch (f.step) {
    case F::Open: motivo = QStringLiteral("não foi possível abrir o arquivo ") + arquivo; break;
    case F::Directory: motivo = QStringLiteral("entrada inválida no arquivo ") + arquivo; break;
    case F::Damaged: motivo = QStringLiteral("arquivo corrompido: ") + arquivo; break;
    case F::Refused: motivo = QStringLiteral("entrada recusada: ") + f.name; break;
    case F::TooMany: motivo = QStringLiteral("entradas demais no arquivo ") + arquivo; break;
    case F::TooLarge:
        // Without an entry name the limit was passed in the check up front, so the archive itself
        // is named.
        motivo = QStringLiteral("arquivo descompactado grande demais: ") + (f.name.isEmpty() ? arquivo : f.name);
        break;
    case F::Folder: motivo = QStringLiteral("não foi possível criar a pasta ") + f.file; break;
    case F::ReadOpen: motivo = QStringLiteral("não foi possível ler ") + f.path; break;
    case F::Create: motivo = QStringLiteral("não foi possível gravar ") + f.file; break;
    case F::Read:
    case F::Corrupt:
    case F::Write: motivo = QStringLiteral("erro descompactando ") + f.path; break;
    case F::Commit: motivo = QStringLiteral("erro gravando ") + f.file; break;
    }
    erro = erroZip(motivo);
    return -1;
}

} // namespace files
