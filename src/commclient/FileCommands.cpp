#include "commclient/FileCommands.h"

#include "commclient/Tokenizer.h"
#include "core/RegionalFormat.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace commclient::filecmd {

namespace {

bool hasWildcard(const QString &s)
{
    return s.contains(u'*') || s.contains(u'?');
}

// Splits a local path into folder and last element.
void splitPath(const QString &local, QString &folder, QString &name)
{
    QString p = local;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    const qsizetype cut = p.lastIndexOf(u'/');
    folder = cut <= 0 ? QStringLiteral("/") : p.left(cut);
    name = p.mid(cut + 1);
}

QString shownPath(const QString &serverPath, const QString &base)
{
    return PathJail::toLocal(serverPath, base);
}

} // namespace

QString entryInfo(const QFileInfo &fi, const QString &name)
{
    const auto &rf = core::RegionalFormat::current();
    const QDateTime t = fi.lastModified();
    const qint64 size = fi.isDir() ? 0 : fi.size();
    return (name.isEmpty() ? fi.fileName() : name) + u',' + QString::number(size) + u',' + rf.formatDate(t.date())
        + u',' + rf.formatTime(t.time());
}

QStringList matchFiles(const ClientContext &ctx, const QString &serverPath)
{
    const QString local = PathJail::toLocal(serverPath, ctx.programFolder);
    if (local.isEmpty())
        return {};
    QString folder, mask;
    splitPath(local, folder, mask);
    if (!hasWildcard(mask)) {
        const QString e = ctx.existing(serverPath);
        const QFileInfo fi(e);
        if (e.isEmpty() || !fi.isFile() || fi.fileName().startsWith(u'.'))
            return {};
        return {e};
    }
    const QString dir = ctx.existing(folder);
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return {};
    QStringList out;
    for (const QString &f : platform::listFiles(dir, mask)) {
        const QFileInfo fi(f);
        if (fi.fileName().startsWith(u'.') || !fi.isFile())
            continue;
        const QString c = fi.canonicalFilePath();
        if (ctx.jail.isInside(c))
            out << f;
    }
    return out;
}

void LISTA(ClientContext &ctx, const QStringList &tokens, bool eachTokenIsMask)
{
    if (tokens.size() < 3) {
        ctx.reply(QStringLiteral("ERROR LISTA: parametros insuficientes\r\n"));
        return;
    }
    QString acc;
    int entries = 0;
    for (qsizetype t = 2; t < tokens.size(); ++t) {
        const QString path = eachTokenIsMask ? tokens.at(t) : tokens.at(t) + QStringLiteral("\\*.*");
        for (const QString &f : matchFiles(ctx, path)) {
            const QString name = QFileInfo(f).fileName();
            acc += entries++ == 0 ? u' ' : u',';
            if (!name.contains(QLatin1String("TIMEFERROLO.txt"), Qt::CaseInsensitive))
                acc += name;
        }
        ctx.reply((eachTokenIsMask ? QStringLiteral("LISTAMASKOK") : QStringLiteral("LISTAOK")) + acc
                  + QStringLiteral("\r\n"));
    }
    if (!ctx.connected)
        ctx.fields.listing += acc.mid(1);
}

void GETFILEINFO(ClientContext &ctx, const QStringList &tokens)
{
    if (tokens.size() != 3) {
        ctx.reply(QStringLiteral("ERROR GetFileInfo: parametros insuficientes\r\n"));
        return;
    }
    const QStringList found = matchFiles(ctx, tokens.at(2));
    if (found.isEmpty()) {
        ctx.reply(QStringLiteral("ERROR GetFileInfo: not found (") + shownPath(tokens.at(2), ctx.programFolder)
                  + QStringLiteral(")\r\n"));
        return;
    }
    const QString info = entryInfo(QFileInfo(found.first()));
    if (ctx.connected)
        ctx.reply(QStringLiteral("GETFILEINFOOK ") + info + QStringLiteral("\r\n"));
    else
        ctx.fields.programFiles += info;
}

void appendProgramFileInfo(ClientContext &ctx, const QString &localPath, const QString &wireName)
{
    const QFileInfo fi(localPath);
    if (fi.isFile())
        ctx.fields.programFiles += entryInfo(fi, wireName);
}

void GETDIRINFO(ClientContext &ctx, const QStringList &tokens)
{
    if (tokens.size() < 3) {
        ctx.reply(QStringLiteral("ERROR GetDirInfo: parametros insuficientes\r\n"));
        return;
    }
    static const char *const prepNames[] = {"UPLOAD", "DOWNLOAD", "EXE"};
    static const int prepCodes[] = {2, 3, 4};
    QString acc;
    for (qsizetype t = 2; t < tokens.size(); ++t) {
        acc += t == 2 ? u' ' : u';';
        const QString local = PathJail::toLocal(tokens.at(t), ctx.programFolder);
        QString found;
        QString folder, name;
        splitPath(local, folder, name);
        if (hasWildcard(name)) {
            const QString dir = ctx.existing(folder);
            if (!dir.isEmpty()) {
                const QFileInfoList l = QDir(dir).entryInfoList(
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
                for (const QFileInfo &fi : l) {
                    if (platform::matchesWindowsMask(fi.fileName(), name) && ctx.jail.isInside(fi.canonicalFilePath())) {
                        found = fi.absoluteFilePath();
                        break;
                    }
                }
            }
        } else {
            found = ctx.existing(tokens.at(t));
        }
        if (!found.isEmpty()) {
            const QFileInfo fi(found);
            acc += entryInfo(fi, fi.fileName());
        } else if (ctx.connected) {
            acc += QStringLiteral("not found (") + local + QStringLiteral(");");
        } else if (t - 2 < 3) {
            acc += QLatin1String(prepNames[t - 2]) + QStringLiteral("=notfound (") + local + u')';
            ctx.prepCode += prepCodes[t - 2];
        }
    }
    if (ctx.connected)
        ctx.reply(QStringLiteral("GETDIRINFOOK") + acc + QStringLiteral("\r\n"));
    else
        ctx.fields.folderInfo += acc.mid(1);
}

void ERASEFILE(ClientContext &ctx, const QStringList &tokens)
{
    bool error = false, missing = false;
    for (qsizetype t = 2; t < tokens.size(); ++t) {
        for (const QString &name : splitList(tokens.at(t), u',', true)) {
            const QString path = ctx.existing(name);
            if (path.isEmpty()) {
                missing = true;
                continue;
            }
            if (!QFileInfo(path).isFile() || !QFile::remove(path))
                error = true;
        }
    }
    if (error)
        ctx.reply(QStringLiteral("ERROR ERASE: [generico]\r\n"));
    else if (missing)
        ctx.reply(QStringLiteral("WARNING ERASE: [file not found]\r\n"));
    else
        ctx.reply(QStringLiteral("ERASEFILEOK\r\n"));
}

void RENAMEFILE(ClientContext &ctx, const QStringList &tokens)
{
    QString error;
    bool missing = false;
    for (qsizetype t = 2; t < tokens.size(); ++t) {
        const QStringList names = splitList(tokens.at(t), u',', false);
        if (names.size() != 2) {
            error = QStringLiteral("ERROR RENAME: Comando ERRADO, só chegou um nome de arquivo.\r\n");
            continue;
        }
        const QString from = ctx.existing(names.at(0));
        if (from.isEmpty()) {
            missing = true;
            continue;
        }
        const auto to = ctx.resolve(names.at(1));
        if (!to || !QFileInfo(from).isFile() || !QFile::rename(from, *to))
            error = QStringLiteral("ERROR RENAME: Não foi possível renomear o arquivo.\r\n");
    }
    if (!error.isEmpty())
        ctx.reply(error);
    else if (missing)
        ctx.reply(QStringLiteral("WARNING RENAME: [file not found]\r\n"));
    else
        ctx.reply(QStringLiteral("RENAMEFILEOK\r\n"));
}

namespace {

// The client's own configuration file named by the token, else empty.
bool isOwnIni(const ClientContext &ctx, const QString &token)
{
    const QString local = PathJail::toLocal(token, ctx.programFolder);
    const QString given = local.isEmpty() ? QString() : QFileInfo(local).canonicalFilePath();
    const QString own = QFileInfo(ctx.iniPath).canonicalFilePath();
    return !given.isEmpty() && given == own;
}

bool iniReadable(const ClientContext &ctx)
{
    QFile f(ctx.iniPath);
    return ctx.ini && f.open(QIODevice::ReadOnly);
}

const QString &notFound()
{
    static const QString s = QStringLiteral("ERROR Arquivo INI nao encontrado\r\n");
    return s;
}

const QString &readError()
{
    static const QString s = QStringLiteral("ERROR Erro lendo arquivo INI\r\n");
    return s;
}

} // namespace

bool isProtectedIniKey(const QString &key)
{
    const QString k = key.trimmed().toUpper();
    static const QStringList exact = {QStringLiteral("DIR0"), QStringLiteral("DIR1"), QStringLiteral("DIR2"),
                                      QStringLiteral("DIR3"), QStringLiteral("DIR4"), QStringLiteral("DIR5"),
                                      QStringLiteral("ERRORFILENAME"), QStringLiteral("CMDPORT"),
                                      QStringLiteral("DBANAME"), QStringLiteral("DIRETORIOBPL"),
                                      QStringLiteral("DIALUPSCRIPT")};
    static const QStringList prefixes = {QStringLiteral("SERVERIP"), QStringLiteral("DATABASE"),
                                         QStringLiteral("DISCADOR_")};
    if (exact.contains(k))
        return true;
    for (const QString &p : prefixes)
        if (k.startsWith(p))
            return true;
    return false;
}

bool isSecretIniKey(const QString &key)
{
    return key.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive)
        || key.contains(QLatin1String("SENHA"), Qt::CaseInsensitive);
}

void READINI(ClientContext &ctx, const QStringList &tokens)
{
    if (tokens.size() < 3 || !isOwnIni(ctx, tokens.at(2))) {
        ctx.reply(notFound());
        return;
    }
    if (!iniReadable(ctx)) {
        ctx.reply(readError());
        return;
    }
    const QString section = tokens.value(3), key = tokens.value(4);
    const QString value = (section.isEmpty() || key.isEmpty()) ? QString() : ctx.read(section, key);
    if (value.isEmpty()) {
        ctx.reply(QStringLiteral("ERROR Chave nao encontrada no arquivo INI\r\n"));
        return;
    }
    const QString head = QStringLiteral("READINIOK ") + tokens.at(2) + u' ' + section + u' ' + key + u' ';
    const QString text = head + value + QStringLiteral("\r\n");
    ctx.replyMasked(text, isSecretIniKey(key) ? head + QStringLiteral("******\r\n") : text);
}

void WRITEINI(ClientContext &ctx, const QStringList &tokens)
{
    if (tokens.size() < 3 || !isOwnIni(ctx, tokens.at(2))) {
        ctx.reply(notFound());
        return;
    }
    if (tokens.size() != 6) {
        ctx.reply(QStringLiteral("ERROR numero de parametros do WRITEINI incorreto\r\n"));
        return;
    }
    const QString section = tokens.at(3), key = tokens.at(4), value = tokens.at(5);
    if (!iniReadable(ctx) || isProtectedIniKey(key) || !ctx.write(section, key, value)) {
        ctx.reply(readError());
        return;
    }
    ctx.reply(QStringLiteral("WRITEINIOK ") + tokens.at(2) + u' ' + section + u' ' + key + u' ' + value
              + QStringLiteral("\r\n"));
}

void DELETEINI(ClientContext &ctx, const QStringList &tokens)
{
    if (tokens.size() < 3 || !isOwnIni(ctx, tokens.at(2))) {
        ctx.reply(notFound());
        return;
    }
    if (tokens.size() < 5 || !iniReadable(ctx)) {
        ctx.reply(readError());
        return;
    }
    const QString section = tokens.at(3);
    QString key = tokens.at(4);
    bool ok = true;
    if (key.endsWith(u'*')) {
        key.chop(1);
        for (const QString &k : ctx.ini->readSection(section))
            if (k.contains(key, Qt::CaseInsensitive) && !isProtectedIniKey(k))
                ok = ctx.ini->deleteKey(section, k) && ok;
    } else if (isProtectedIniKey(key)) {
        ok = false;
    } else {
        ok = ctx.ini->deleteKey(section, key);
    }
    if (!ok) {
        ctx.reply(readError());
        return;
    }
    ctx.reply(QStringLiteral("DELETEINIOK ") + tokens.at(2) + u' ' + section + u' ' + key + QStringLiteral("\r\n"));
}

} // namespace commclient::filecmd
