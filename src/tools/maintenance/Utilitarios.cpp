/*
 * Gathers file listing, program launching, edition lookup, zip handling and version text as free
 * functions that keep no state between calls. descompactar and compactar answer with a text,
 * Sucesso or an error, while testarArquivoZip answers with a bool and an optional reason. Both zip
 * writers and readers share the mask helpers of the unnamed namespace, and archives are built
 * under a temporary name before they take their final one.
 */
#include "tools/maintenance/Utilitarios.h"

#include "core/IniFile.h"
#include "foundation/files/ZipArchive.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "tools/maintenance/ConfiguracaoIni.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace maintenance {

void ListaArquivosDiretorio(const QString &folder, QStringList &list, const QString &mask, bool fullPaths)
{
    list.clear();
    // An empty folder would become "/" below and list the root of the file system.
    if (folder.isEmpty())
        return;
    const QString pasta = folder.endsWith(u'/') ? folder : folder + u'/';
    const QStringList found = platform::listFiles(pasta, mask);
    for (const QString &path : found)
        list << (fullPaths ? path : QFileInfo(path).fileName());
}

bool ExecAndWait(const QString &program, const QStringList &arguments, int &exitCode,
                 const QProcessEnvironment &env)
{
    platform::SpawnOptions options;
    options.workingDir = QFileInfo(program).absolutePath();
    options.env = env;
    options.newConsole = true;
    const platform::ProcessResult r = platform::runAndWait(program, arguments, options);
    exitCode = r.started ? r.exitCode : 0;
    return r.started;
}

QString nomePastaExe(const QString &programFolder)
{
    // cleanPath drops a trailing slash first, so "/opt/q/Sistema/" gives "Sistema".
    return QDir(QDir::cleanPath(programFolder)).dirName();
}

QString edicaoInstalacao(const QString &sistema, const QString &exeFolder, const QString &subFolder)
{
    QString pasta = sistema;
    if (!subFolder.isEmpty()) {
        const QString sub = platform::findFileCaseInsensitive(sistema, subFolder);
        pasta = sub.isEmpty() ? QDir(sistema).filePath(subFolder) : sub;
    }
    const QString ini = platform::findFileCaseInsensitive(pasta, QStringLiteral("FERROLO.INI"));
    QString edicao;
    // The folder name steps in both when there is no INI and when the INI's edition is empty.
    if (!ini.isEmpty())
        edicao = Configuracao(ini).secaoEdicao;
    if (edicao.isEmpty())
        edicao = nomePastaExe(exeFolder);
    return edicao.toUpper();
}

namespace {

QString erro(const QString &mensagem)
{
    return QStringLiteral("Erro descompactando o arquivo ") + mensagem;
}

QString descreve(const QString &archive, const files::UnzipFailure &f)
{
    using F = files::UnzipFailure;
    // Steps that mean the same to the user share a text. Reading problems quote the entry's name
    // (f.name), writing problems the file on disk (f.file).
    switch (f.step) {
    case F::Open: return archive + QStringLiteral(": o arquivo não pode ser aberto");
    case F::Directory:
    case F::Damaged: return archive + QStringLiteral(": arquivo danificado");
    case F::Refused: return archive + QStringLiteral(": nome recusado \"") + f.name + u'"';
    case F::TooMany:
    case F::TooLarge: return archive + QStringLiteral(": arquivo grande demais");
    case F::ReadOpen:
    case F::Read:
    case F::Corrupt: return archive + QStringLiteral(": não foi possível ler \"") + f.name + u'"';
    case F::Folder:
    case F::Create:
    case F::Write:
    case F::Commit: return archive + QStringLiteral(": não foi possível gravar \"") + f.file + u'"';
    }
    return archive;
}

// Splits at ";" and drops blank parts, so "*.*; ;*.txt " gives "*.*" and "*.txt". An empty result
// means every file to descompactar but no file to compactar.
QStringList mascaras(const QString &masks)
{
    QStringList list;
    for (const QString &m : masks.split(u';', Qt::SkipEmptyParts)) {
        if (!m.trimmed().isEmpty())
            list << m.trimmed();
    }
    return list;
}

// An empty list matches nothing, which is why an empty exclusion in compactar leaves no file out.
bool casa(const QString &name, const QStringList &masks)
{
    for (const QString &m : masks) {
        if (platform::matchesWindowsMask(name, m))
            return true;
    }
    return false;
}

} // namespace

QString descompactar(const QString &archive, const QString &targetFolder, const QString &masks,
                     const QByteArray &password)
{
    if (!QDir().mkpath(targetFolder))
        return erro(archive + QStringLiteral(": a pasta \"") + targetFolder + QStringLiteral("\" não pode ser criada"));
    QStringList list = mascaras(masks);
    if (list.isEmpty())
        list << QString();
    // The archive is gone through once per mask, so a file matching two masks passes twice. The
    // first failure ends the loop, and files extracted for earlier masks stay in targetFolder.
    for (const QString &mask : list) {
        files::UnzipOptions o;
        o.mask = mask == QLatin1String("*.*") || mask == QLatin1String("*") ? QString() : mask;
        o.password = password;
        if (const auto f = files::unzipArchive(archive, targetFolder, o))
            return erro(descreve(archive, *f));
    }
    return QString::fromLatin1(Sucesso);
}

QString compactar(const QString &archive, const QString &baseFolder, const QString &masks,
                  const QString &exclusion, const QByteArray &password)
{
    const QStringList incluir = mascaras(masks);
    const QStringList excluir = mascaras(exclusion);
    const QDir base(baseFolder);
    QStringList arquivos;
    // Hidden files are taken and links are not. The masks below see only the bare file name, never
    // its folder.
    QDirIterator it(baseFolder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        if (casa(name, incluir) && !casa(name, excluir))
            arquivos << path;
    }
    // The directory iterator promises no order; sorting gives the entries a fixed one.
    arquivos.sort();
    const QString temporario = archive + QStringLiteral(".tmp");
    QFile::remove(temporario);
    {
        // The inner block destroys the writer before the file is renamed.
        files::ZipWriter zip(temporario);
        if (!zip.open())
            return erro(archive + QStringLiteral(": o arquivo não pode ser criado"));
        for (const QString &path : arquivos) {
            QFile in(path);
            // Entries are stored relative to the base: with base "/d", "/d/a/b.txt" becomes
            // "a/b.txt".
            if (!in.open(QIODevice::ReadOnly) || !zip.addFile(base.relativeFilePath(path), in, path, -1, password)) {
                zip.close();
                QFile::remove(temporario);
                return erro(archive + QStringLiteral(": não foi possível incluir \"") + path + u'"');
            }
        }
        // A zip's central directory is written on closing, so a write failure can still surface
        // here.
        if (!zip.close()) {
            QFile::remove(temporario);
            return erro(archive + QStringLiteral(": não foi possível gravar"));
        }
    }
    // QFile::rename does not overwrite an existing file, so the previous archive has to go first.
    QFile::remove(archive);
    if (!QFile::rename(temporario, archive)) {
        QFile::remove(temporario);
        return erro(archive + QStringLiteral(": não foi possível gravar"));
    }
    return QString::fromLatin1(Sucesso);
}

bool testarArquivoZip(const QString &archive, const QByteArray &password, QString *error)
{
    const auto falha = [&](const QString &motivo) {
        if (error)
            *error = motivo;
        return false;
    };
    QuaZip z(archive);
    if (!z.open(QuaZip::mdUnzip))
        return falha(QStringLiteral("o arquivo não pode ser aberto"));
    int entradas = 0;
    // goToNextFile answers false both at the end of the list and on an error; the getZipError
    // check after the loop tells them apart.
    for (bool more = z.goToFirstFile(); more; more = z.goToNextFile()) {
        if (++entradas > files::MaxUnzipEntries)
            return falha(QStringLiteral("entradas demais"));
        QuaZipFileInfo64 info;
        if (!z.getCurrentFileInfo(&info))
            return falha(QStringLiteral("arquivo danificado"));
        // The upper 16 bits of the external attributes hold the Unix mode: 0xA1FF0000 gives
        // 0xA1FF, octal 120777, whose type bits 120000 mark a link.
        const quint32 mode = info.externalAttr >> 16;
        if (!files::zipEntryPath(info.name, files::ZipLayout::KeepFolders) || (mode & S_IFMT) == S_IFLNK)
            return falha(QStringLiteral("nome recusado \"") + info.name + u'"');
        // Folder entries hold no data to read, but they have passed the name check and count in
        // entradas, so an archive of folders alone is not reported as empty.
        if (info.name.endsWith(u'/') || info.name.endsWith(u'\\'))
            continue;
        QuaZipFile in(&z);
        if (!in.open(QIODevice::ReadOnly, password.isEmpty() ? nullptr : password.constData()))
            return falha(QStringLiteral("não foi possível ler \"") + info.name + u'"');
        char buf[64 * 1024];
        qint64 n = 0;
        // The bytes are thrown away; reading to the end is what makes the check sum comparable.
        // The comparison happens in close(), so getZipError must be asked after it.
        while ((n = in.read(buf, sizeof buf)) > 0) {
        }
        in.close();
        if (n < 0 || in.getZipError() != UNZ_OK)
            return falha(QStringLiteral("conteúdo danificado em \"") + info.name + u'"');
    }
    if (z.getZipError() != UNZ_OK)
        return falha(QStringLiteral("arquivo danificado"));
    if (entradas == 0)
        return falha(QStringLiteral("arquivo vazio"));
    return true;
}

QString versaoDoMarcador(const char *marcador)
{
    return QString::fromLatin1(marcador).toUpper().remove(QStringLiteral("Z8VERSAO="));
}

QString versaoExibida(const QString &versao)
{
    // A version of three groups or fewer comes back unchanged.
    return versao.section(u'.', 0, 2);
}

} // namespace maintenance
