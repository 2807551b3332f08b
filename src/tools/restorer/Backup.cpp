/*
 * Names, creates and restores zip backups of an installation folder, and picks the backup to drop
 * when there are too many. Since the folder list inside the archive is needed for a restore,
 * gravarListaPastas must run before compactarSistema. restaurarSistema unpacks into a hidden
 * sibling folder, completes that tree with the listed folders and the old tree's links, and only
 * then puts it in the installation's place. The sibling names are fixed, so
 * limparRestauracaoInterrompida can find and settle what an interrupted run left behind.
 */
#include "tools/restorer/Backup.h"

#include "core/Win1252.h"
#include "foundation/files/ZipArchive.h"
#include "foundation/files/Zipador.h"
#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace restaurador {

namespace {

QString semBarra(QString p)
{
    // A lone "/" is kept. The slash matters because QFileInfo takes "/q/Sistema/" as a nameless
    // entry inside Sistema, and the sibling folders would then land within the installation
    // instead of beside it.
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

QString restaurando(const QString &sistema)
{
    const QFileInfo fi(semBarra(sistema));
    return fi.absolutePath() + QStringLiteral("/.Sistema.restaurando");
}

QString antigo(const QString &sistema)
{
    const QFileInfo fi(semBarra(sistema));
    return fi.absolutePath() + QStringLiteral("/.Sistema.antigo");
}

bool renomear(const QString &de, const QString &para)
{
    const QByteArray a = QFile::encodeName(de), b = QFile::encodeName(para);
    return std::rename(a.constData(), b.constData()) == 0;
}

// Both paths change places in one step; false when the file system cannot.
bool trocar(const QString &a, const QString &b)
{
    const QByteArray x = QFile::encodeName(a), y = QFile::encodeName(b);
    return ::renameat2(AT_FDCWD, x.constData(), AT_FDCWD, y.constData(), RENAME_EXCHANGE) == 0;
}

// The installation's own links (an engine root's links to the system's
// folders) are not in the archives, which may hold none: those of the old
// tree come over to the new one where it has nothing at their place.
bool preservarLinks(const QString &antigoTree, const QString &novoTree)
{
    // Links whose target is missing are listed only with QDir::System. The iterator does not
    // descend into linked folders.
    QDirIterator it(antigoTree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(antigoTree);
    while (it.hasNext()) {
        const QString f = it.next();
        const QFileInfo fi(f);
        if (!fi.isSymLink())
            continue;
        const QString alvo = novoTree + u'/' + base.relativeFilePath(f);
        const QFileInfo destino(alvo);
        // exists() follows a link and is false for a dangling one, so isSymLink() is asked as
        // well. A link whose parent folder is absent from the new tree is dropped.
        if (destino.exists() || destino.isSymLink() || !QFileInfo(destino.absolutePath()).isDir())
            continue;
        char texto[4096];
        // readlink adds no terminator, so one byte is held back for it. The link's text is copied
        // as it stands, which keeps a relative link relative to its new place.
        const ssize_t n = ::readlink(QFile::encodeName(f).constData(), texto, sizeof texto - 1);
        if (n < 0)
            return false;
        texto[n] = 0;
        if (::symlink(texto, QFile::encodeName(alvo).constData()) != 0)
            return false;
    }
    return true;
}

void falha(QString *erro, const QString &texto)
{
    if (erro)
        *erro = texto;
}

} // namespace

// Gives a name such as "ED_1.30_05-03-2024_14-07-09.ZIP", or an empty text when the folder does
// not exist, a part is empty or the moment is invalid. camposNomeBackup splits at "_", so an
// edition or version containing one could not be read back.
QString nomeArquivoBackup(const QString &pasta, const QString &edicao, const QString &versao,
                          const QDateTime &momento)
{
    if (!QFileInfo(pasta).isDir() || edicao.isEmpty() || versao.isEmpty() || !momento.isValid())
        return {};
    return edicao + u'_' + versao + u'_' + momento.toString(QStringLiteral("dd-MM-yyyy")) + u'_'
           + momento.toString(QStringLiteral("HH-mm-ss")) + QStringLiteral(".ZIP");
}

std::optional<CamposNome> camposNomeBackup(const QString &arquivo)
{
    // Backslashes are turned first so that a Windows path also yields its last component.
    QString nome = QFileInfo(QString(arquivo).replace(u'\\', u'/')).fileName();
    const qsizetype ponto = nome.lastIndexOf(u'.');
    if (ponto >= 0)
        nome.truncate(ponto);
    const QStringList partes = nome.split(u'_');
    if (partes.size() != 4)
        return std::nullopt;
    for (const QString &p : partes)
        if (p.isEmpty())
            return std::nullopt;
    // The dashes return to the usual separators: "05-03-2024" becomes "05/03/2024" and "14-07-09"
    // becomes "14:07:09".
    return CamposNome{partes[0], partes[1], QString(partes[2]).replace(u'-', u'/'),
                      QString(partes[3]).replace(u'-', u':')};
}

// Each folder comes before its own sub-folders. Without full paths every level puts its name in
// front, so "c" found below "b" becomes "b/c". Links are left out, so the recursion cannot run in
// a circle.
QStringList listarPastas(const QString &pasta, bool recursivo, bool caminhoCompleto)
{
    QStringList out;
    const QString base = semBarra(pasta);
    const QStringList nomes =
        QDir(base).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString &n : nomes) {
        out << (caminhoCompleto ? base + u'/' + n : n);
        if (recursivo) {
            for (const QString &sub : listarPastas(base + u'/' + n, true, caminhoCompleto))
                out << (caminhoCompleto ? sub : n + u'/' + sub);
        }
    }
    return out;
}

bool gravarListaPastas(const QString &sistema)
{
    const QString base = semBarra(sistema);
    QSaveFile f(base + u'/' + QLatin1String(ListaPastas));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&f);
    for (const QString &p : listarPastas(base, true, true))
        out << platform::toWindows(p) << "\r\n";
    // The stream buffers its text, so it must be flushed before commit(); until the commit an
    // earlier list stays in place.
    out.flush();
    return out.status() == QTextStream::Ok && f.commit();
}

bool recriarPastas(const QString &lista, const QString &sistemaOriginal, const QString &destino)
{
    QFile f(lista);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The list holds full paths of the original installation, so this prefix is cut off: with
    // "/q/Sistema" as the original, "\q\Sistema\Dados" becomes "Dados" below destino. Lines
    // outside that folder are skipped.
    const QString prefixo = semBarra(sistemaOriginal) + u'/';
    const QString alvo = semBarra(destino) + u'/';
    while (!f.atEnd()) {
        const QString linha = QString::fromUtf8(f.readLine()).trimmed().replace(u'\\', u'/');
        if (linha.isEmpty() || !linha.startsWith(prefixo, Qt::CaseInsensitive))
            continue;
        const QString relativo = linha.mid(prefixo.size());
        // A ".." component could lead out of destino, so such lines are passed over.
        if (relativo.isEmpty() || relativo.split(u'/').contains(QStringLiteral("..")))
            continue;
        if (!QDir().mkpath(alvo + relativo))
            return false;
    }
    return true;
}

QString backupExcedente(const QString &pastaBackup)
{
    const QStringList zips = platform::listFiles(pastaBackup, QStringLiteral("*.ZIP"));
    // Exactly LimiteBackups files are still allowed. One call names a single file and deletes
    // nothing.
    if (zips.size() <= LimiteBackups)
        return {};
    QString candidato;
    QDateTime data;
    for (const QString &z : zips) {
        const QDateTime d = QFileInfo(z).lastModified();
        // Age is the modification time, not the date in the name; on a tie the first one listed
        // stays the candidate.
        if (candidato.isEmpty() || d < data) {
            candidato = z;
            data = d;
        }
    }
    return candidato;
}

bool compactarSistema(const QString &sistema, const QString &pastaBackup, const QString &nome,
                      const QString &senha, QString *erro)
{
    files::zipador z;
    z.setSenha(senha);
    if (z.zip(sistema, pastaBackup, nome, QStringLiteral("*.*"), 1, true) != 0) {
        falha(erro, z.erro);
        return false;
    }
    return true;
}

void limparRestauracaoInterrompida(const QString &sistema)
{
    const QString base = semBarra(sistema);
    // A missing installation beside an existing old folder means the two-step replacement stopped
    // halfway, so the old folder returns. This must come before the loop, which deletes both
    // siblings.
    if (!QFileInfo::exists(base) && QFileInfo(antigo(base)).isDir())
        renomear(antigo(base), base);
    for (const QString &sobra : {restaurando(base), antigo(base)})
        if (QFileInfo(sobra).isDir())
            platform::removeTree(sobra);
}

bool restaurarSistema(const QString &arquivo, const QString &sistema, const QString &senha, QString *erro)
{
    const QString base = semBarra(sistema);
    // The work folders are created in the parent and the installation's tree is replaced whole, so
    // an empty, root or relative path is refused before anything is touched.
    if (base.isEmpty() || QFileInfo(base).isRoot() || QDir::isRelativePath(base)) {
        falha(erro, QStringLiteral("pasta inválida: ") + sistema);
        return false;
    }
    // Leftovers of an earlier run would otherwise mix with the newly unpacked files.
    limparRestauracaoInterrompida(base);
    const QString novo = restaurando(base);
    if (!QDir().mkpath(novo)) {
        falha(erro, QStringLiteral("não foi possível criar ") + novo);
        return false;
    }
    files::UnzipOptions o;
    o.layout = files::ZipLayout::KeepFolders;
    o.password = core::toWin1252(senha);
    o.keepModes = true;
    bool temLink = false;
    QString link;
    // The callback only notes the link; once unpacking has ended, a single noted link rejects the
    // whole archive.
    o.skippedLink = [&](const QString &nome) {
        temLink = true;
        link = nome;
    };
    const auto f = files::unzipArchive(arquivo, novo, o);
    QString motivo;
    // The first failing step gives the reason and the later ones do not run. An archive without
    // the folder list fails in recriarPastas. Up to here the installation itself is unchanged, so
    // giving up only means deleting the new tree.
    if (f)
        motivo = QStringLiteral("erro descompactando ") + (f->name.isEmpty() ? arquivo : f->name);
    else if (temLink)
        motivo = QStringLiteral("entrada recusada: ") + link;
    else if (!recriarPastas(novo + u'/' + QLatin1String(ListaPastas), base, novo))
        motivo = QStringLiteral("Um ou mais diretórios não puderam ser restaurados!");
    else if (QFileInfo(base).isDir() && !preservarLinks(base, novo))
        motivo = QStringLiteral("não foi possível recriar os links de ") + base;
    if (!motivo.isEmpty()) {
        platform::removeTree(novo);
        falha(erro, motivo);
        return false;
    }
    // With no installation in place there is nothing to exchange, and a plain rename is enough.
    if (!QFileInfo::exists(base)) {
        if (!renomear(novo, base)) {
            platform::removeTree(novo);
            falha(erro, QStringLiteral("não foi possível mover ") + novo);
            return false;
        }
        return true;
    }
    if (!trocar(novo, base)) {
        // Without an exchanging rename: the old folder steps aside first and
        // comes back (limparRestauracaoInterrompida) when a kill came between.
        if (errno != EINVAL && errno != ENOSYS) {
            // EINVAL and ENOSYS mean that the exchange is not supported; any other error is final,
            // and the new tree is dropped.
            platform::removeTree(novo);
            falha(erro, QStringLiteral("não foi possível substituir ") + base);
            return false;
        }
        if (!renomear(base, antigo(base)) || !renomear(novo, base)) {
            // If the first rename failed, this only removes the new tree; if the second failed, it
            // also brings the old folder back.
            limparRestauracaoInterrompida(base);
            falha(erro, QStringLiteral("não foi possível substituir ") + base);
            return false;
        }
        platform::removeTree(antigo(base));
        return true;
    }
    // After the exchange this path holds the old installation, so this deletes the old tree and
    // not the restored one.
    platform::removeTree(novo);
    return true;
}

} // namespace restaurador
