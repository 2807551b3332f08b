/*
 * Converts, lists, copies, deletes and measures files, and reads import dates from an INI file and
 * version numbers from a file's raw bytes. The functions that open, list, copy or delete pass the
 * caller's folder through platform::toNative first and leave mask and case-insensitive matching to
 * the platform layer. Failures come back as return codes or empty texts. Deleting, measuring and
 * the date import also report through ExibeMsg, so the user sees them only when a visible message
 * sink is installed.
 */
#include "foundation/utils/Files.h"

#include "core/IniFile.h"
#include "foundation/utils/Messages.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Utils {

namespace {

// Unifies the separators first, so mixed runs such as "/\" also become doubles that the loop can
// shrink.
QString collapse(QString path, QChar from, QChar to)
{
    path.replace(from, to);
    const QString twice(2, to);
    // One pass only halves a run (four separators become two), so it repeats until no pair is
    // left. A leading pair shrinks as well.
    while (path.contains(twice))
        path.replace(twice, QString(to));
    return path;
}

// An empty text becomes "/", the root, so callers must rule out an empty folder beforehand.
QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdString());
}

// Parts of the first marker "z8VERSAO=a.b.c.d" in the file, or empty.
QList<int> markerVersion(const QString &file)
{
    QFile f(platform::toNative(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The whole file is loaded, since the marker may sit anywhere in a binary.
    const QByteArray bytes = f.readAll();
    static const QByteArray tag("z8VERSAO=");
    static const QRegularExpression version(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)"));
    // An occurrence of the tag without four dotted numbers right after it is skipped and the
    // search goes on, so a bare "z8VERSAO=" text inside a program does not hide the real marker.
    for (qsizetype at = bytes.indexOf(tag); at >= 0; at = bytes.indexOf(tag, at + 1)) {
        // Latin-1 maps each byte to one character, so binary data after the marker cannot break
        // the decoding. The numbers must fit within these 48 bytes.
        const QString rest = QString::fromLatin1(bytes.mid(at + tag.size(), 48));
        const QRegularExpressionMatch m = version.match(rest);
        if (m.hasMatch())
            return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
    }
    return {};
}

} // namespace

QString pegaPath()
{
    return platform::programFolder();
}

QString ConvertUnixFn2Dos(const QString &path)
{
    return collapse(path, u'/', u'\\');
}

// "a\\b\c" with a doubled first separator gives "a/b/c".
QString ConvertDosFn2Unix(const QString &path)
{
    return collapse(path, u'\\', u'/');
}

QString LongToShortPath(const QString &folder)
{
    return platform::shortPath(folder);
}

QString WinAPI_GetLongPathName(const QString &folder)
{
    return platform::longPath(folder);
}

int ListaArquivosDiretorio(const QString &folder, QStringList &list, const QString &mask)
{
    list.clear();
    const QString native = platform::toNative(folder);
    const QFileInfo info(native);
    // A missing folder counts as an empty one: the result is 0 with an empty list, so 0 does not
    // prove that the folder exists.
    if (!info.exists())
        return 0;
    // Entering a folder needs the execute permission besides the read one.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return -1;
    list = platform::listFiles(native, mask);
    return 0;
}

int copiarArquivo(const QString &source, const QString &target)
{
    // With an error_code, copy_file reports failures here instead of throwing filesystem_error.
    std::error_code ec;
    std::filesystem::copy_file(fsPath(platform::toNative(source)), fsPath(platform::toNative(target)),
                               std::filesystem::copy_options::overwrite_existing, ec);
    return ec ? -1 : 0;
}

void copiaArquivos(const QString &sourceFolder, const QString &targetFolder, const QString &extension)
{
    // Must come before withSlash, which would turn an empty target into the root folder.
    if (targetFolder.isEmpty() || extension.isEmpty())
        return;
    const QString source = platform::toNative(sourceFolder);
    const QString target = withSlash(platform::toNative(targetFolder));
    QDir().mkpath(target);
    // The extension is put straight after "*", so it carries its own dot: ".txt" gives the mask
    // "*.txt".
    for (const QString &file : platform::listFiles(source, u'*' + extension)) {
        const QString name = QFileInfo(file).fileName();
        // The check ignores case: an existing "A.TXT" in the target keeps "a.txt" from being
        // copied beside it.
        if (platform::findFileCaseInsensitive(target, name).isEmpty())
            QFile::copy(file, target + name);
    }
}

int ZapFiles(const QString &pathWithMask)
{
    // For "C:\tmp\*.txt" the cut is 6, giving folder "C:\tmp\" and mask "*.txt". Without a
    // separator it is -1, so the folder part is empty, the whole text is the mask and the current
    // directory is used.
    const qsizetype cut = std::max(pathWithMask.lastIndexOf(u'/'), pathWithMask.lastIndexOf(u'\\'));
    const QString folderPart = pathWithMask.left(cut + 1);
    const QString mask = pathWithMask.mid(cut + 1);
    const QString folder = folderPart.isEmpty() ? QDir::currentPath() : platform::toNative(folderPart);

    bool failed = false;
    // A file that cannot be removed does not stop the others; one box at the end covers them all.
    // No match at all counts as success.
    for (const QString &file : platform::listFiles(folder, mask)) {
        if (!QFile::remove(file))
            failed = true;
    }
    if (!failed)
        return 0;
    ExibeMsg(QStringLiteral("ERRO"),
             QStringLiteral("Não foi possível remover os arquivos abaixo:\r\n") + pathWithMask
                 + QStringLiteral("\r\nDúvidas, entre em contato como responsável pelo suporte técnico!"),
             QStringLiteral("Apagar arquivos"));
    return -1;
}

// An empty file also gives 0, but without a box.
qint64 TamanhoArquivo(const QString &file)
{
    QFile f(platform::toNative(file));
    if (!f.open(QIODevice::ReadOnly)) {
        ExibeMsg(QStringLiteral("ERRO"),
                 QStringLiteral("Não foi possível abrir o arquivo \"") + file + QStringLiteral("\": ")
                     + f.errorString(),
                 QStringLiteral("Tamanho do arquivo"));
        return 0;
    }
    return f.size();
}

void getDatasImportarCargaTxt(QString &dataCarga, QString &dataPedido,
                              const QString &folder, const QString &programa)
{
    // Cleared first, so that an early return never leaves the caller's old dates in place.
    dataCarga.clear();
    dataPedido.clear();
    const QString caption = QStringLiteral("Importar carga (*.atu)");
    const QString file = platform::findFileCaseInsensitive(platform::toNative(folder), QStringLiteral("ARQDATAS.INI"));
    if (file.isEmpty()) {
        ExibeMsg(QStringLiteral("ERRO"),
                 QStringLiteral("Não foi possível localizer o aquivo \"") + folder
                     + QStringLiteral("\\ARQDATAS.INI\" as datas de carga e pedidos a serem registradas nas configurações do ")
                     + programa + QStringLiteral("\r\nEntre em contato com o responsável pelo suporte técnico!"),
                 caption);
        return;
    }
    if (!QFileInfo(file).isReadable() || !QFileInfo(file).isFile()) {
        ExibeMsg(QStringLiteral("ERRO"),
                 QStringLiteral("Não foi possível recuperar as datas de carga e pedidos a serem registradas nas configurações do ")
                     + programa + QStringLiteral("\r\nEntre em contato com o responsável pelo suporte técnico!"),
                 caption);
        return;
    }
    const core::IniFile::Snapshot ini = core::IniFile(file).snapshot();
    dataCarga = ini.readString(QStringLiteral("QUILLOTRA"), QStringLiteral("DATAATUCARGA"));
    dataPedido = ini.readString(QStringLiteral("QUILLOTRA"), QStringLiteral("DATAATUPEDIDO"));
    // One missing date is enough for the warning; the other one, if read, is still handed back.
    if (dataCarga.isEmpty() || dataPedido.isEmpty()) {
        ExibeMsg(QStringLiteral("ERRO"),
                 QStringLiteral("As datas de carga e/ou pedidos estão vazias! Na próxima conexão você irá receber uma carga completa!\r\n"
                                "Para maiores informações, favor entrar em contato com o responsável pelo suporte técnico!"),
                 caption);
    }
}

QString GetFileVersion(const QString &file, bool comBuild)
{
    const QList<int> v = markerVersion(file);
    if (v.isEmpty())
        return {};
    QString text = QStringLiteral("%1.%2.%3").arg(v[0]).arg(v[1], 2, 10, QChar(u'0')).arg(v[2], 2, 10, QChar(u'0'));
    if (comBuild && v[3] != 0)
        text += QStringLiteral(".%1").arg(v[3], 2, 10, QChar(u'0'));
    return text;
}

QString GetFileVersionCompleta(const QString &file)
{
    const QList<int> v = markerVersion(file);
    if (v.isEmpty())
        return {};
    return QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

} // namespace Utils
