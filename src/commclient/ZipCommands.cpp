/*
 * Packs and unpacks ZIP archives for the client's commands, within the folders the jail accepts.
 * zip splits its tokens into pairs of base folder and mask, collect turns these into a list of
 * entries without repeated names, and the writer then adds them one by one. unzip checks the
 * archive and the target, then leaves extraction to unzipArchive, which reports back through
 * callbacks. Both send replies, log lines and percentages through the shared ClientContext, whose
 * zipRecurse and progressMemory outlive a single call. A packing run that breaks off after the
 * archive was opened removes the partial file before it returns.
 */
#include "commclient/ZipCommands.h"

#include "commclient/Limits.h"
#include "foundation/files/ZipArchive.h"
#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace commclient::zipcmd {

namespace {

struct Entry
{
    QString source;   // canonical path
    QString name;     // name in the archive, relative to its base folder
};

// Indexed by the numeric value of Kind, so the order must match that enum; zip appends "OK" to the
// word for its final reply.
const char *const kindWords[] = {"ZIPFILE", "ZIPDIR", "ZIPFILE2"};
constexpr int DefaultLevel = -1;   // zlib's default compression

// The meter moves on each call, but a reply and a log line go out just for multiples of ten that
// differ from the previous percentage. With 3 files the steps are 33, 66 and 100, so a single line
// is sent; with 200 files 10% comes up twice in a row and is sent once.
void progress(ClientContext &ctx, int percent)
{
    ctx.model.setArchivePercent(percent);
    if (percent % 10 == 0 && percent != ctx.progressMemory) {
        const QString line = ctx.currentCommand + u' ' + QString::number(percent) + u'%';
        ctx.reply(line + QStringLiteral("\r\n"));
        ctx.logLine(line);
    }
    ctx.progressMemory = percent;
}

QString relativeName(const QString &base, const QString &file)
{
    return QDir(base).relativeFilePath(file);
}

// Files below base matched by mask (which may name subfolders), as archive entries.
void collect(const ClientContext &ctx, const QString &base, const QString &mask, bool recurse,
             const QString &exclusion, const QString &archive, QList<Entry> &out, QSet<QString> &names)
{
    // Leading slashes are stripped because the mask is always appended to base, never taken as an
    // absolute path.
    QString rel = mask;
    rel.replace(u'\\', u'/');
    while (rel.startsWith(u'/'))
        rel.remove(0, 1);
    QString dirPart = rel.section(u'/', 0, -2);
    QString namePart = rel.section(u'/', -1);
    QString folder = dirPart.isEmpty() ? base : base + u'/' + dirPart;
    const bool wild = namePart.contains(u'*') || namePart.contains(u'?');
    // A mask without wildcards that names a folder stands for the contents of that folder: "docs"
    // becomes the folder base/docs with the mask "*.*".
    if (!wild && !namePart.isEmpty() && QFileInfo(folder + u'/' + namePart).isDir()) {
        folder += u'/' + namePart;
        namePart = QStringLiteral("*.*");
    }
    // Reached when the mask is empty or ends in a slash, which also means the whole folder.
    if (namePart.isEmpty())
        namePart = QStringLiteral("*.*");
    const QString dir = ctx.existing(folder);
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return;

    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    recurse ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    QStringList found;
    while (it.hasNext()) {
        const QString f = it.next();
        const QFileInfo fi(f);
        // Names starting with a dot are left out even though the iterator lists hidden files. The
        // test looks at the file's own name, not at the folders above it.
        if (!fi.isFile() || fi.fileName().startsWith(u'.'))
            continue;
        if (!platform::matchesWindowsMask(fi.fileName(), namePart))
            continue;
        if (!exclusion.isEmpty() && platform::matchesWindowsMask(fi.fileName(), exclusion))
            continue;
        found << f;
    }
    // Directory iteration has no guaranteed order; sorting makes the entry order, and with it the
    // log, repeatable.
    found.sort(Qt::CaseInsensitive);
    const QString baseCanon = QFileInfo(base).canonicalFilePath();
    for (const QString &f : found) {
        const QString c = QFileInfo(f).canonicalFilePath();
        // The canonical path has links resolved, so a link that leads outside the jail is dropped
        // here, and a broken link yields an empty path. The archive being written is skipped so
        // that it cannot pack itself.
        if (c.isEmpty() || !ctx.jail.isInside(c) || c == archive)
            continue;
        // Names relative to the base as written (links inside the jail keep their own name).
        QString name = relativeName(base, f);
        // A leading "../" means the file does not appear to lie below base as written, which can
        // happen when links or folder spelling differ. The second attempt compares canonical paths
        // on both sides.
        if (name.startsWith(QLatin1String("../")) && !baseCanon.isEmpty())
            name = relativeName(baseCanon, c);
        if (name.startsWith(QLatin1String("../")) || name.isEmpty())
            continue;
        // The set is shared by the masks of one command, so overlapping masks add a file once.
        // Since names are relative to their own base, /a/x.txt and /b/x.txt given as separate
        // tokens both become "x.txt", and the first one wins.
        if (names.contains(name))
            continue;
        names.insert(name);
        out << Entry{c, name};
    }
}

// Gives "/a" for both "/a/b.txt" and "/a/", and "/" when the path has no slash or just a leading
// one.
QString folderOf(const QString &local)
{
    QString p = local;
    if (p.endsWith(u'/'))
        return p.size() > 1 ? p.left(p.size() - 1) : p;
    const qsizetype cut = p.lastIndexOf(u'/');
    return cut <= 0 ? QStringLiteral("/") : p.left(cut);
}

// A trailing slash yields an empty name, which collect later reads as the whole folder.
QString nameOf(const QString &local)
{
    return local.endsWith(u'/') ? QString() : local.mid(local.lastIndexOf(u'/') + 1);
}

// Also hides the meter, so it suits errors after showArchiveMeter; checks made earlier reply
// directly. It leaves the archive file alone, which callers remove themselves.
void fail(ClientContext &ctx, const QString &prefix, const QString &text)
{
    ctx.reply(prefix + text + QStringLiteral("\r\n"));
    ctx.logLine(prefix + text);
    ctx.model.hideArchiveMeter();
}

} // namespace

// Token 2 is the archive. For ZipFile2 token 3 is the base folder and the masks follow from token
// 4; for the other kinds each token from 3 on carries its own folder and mask.
Outcome zip(ClientContext &ctx, const QStringList &tokens, Kind kind)
{
    QStringList toks = tokens;
    QString exclusion;
    // The exclusion is taken from the last two tokens and cut off before the count is checked, so
    // "-X" and its mask do not count towards the four required tokens. Just the name part of the
    // mask is kept, since collect compares it with bare file names.
    if (toks.size() >= 2 && toks.at(toks.size() - 2).compare(QLatin1String("-X"), Qt::CaseInsensitive) == 0) {
        exclusion = nameOf(PathJail::toLocal(toks.last(), ctx.programFolder));
        toks.resize(toks.size() - 2);
    }
    if (toks.size() < 4) {
        ctx.reply(QStringLiteral("ERROR ZIP: parametros insuficientes\r\n"));
        return Outcome::Failed;
    }
    ctx.model.showArchiveMeter(QStringLiteral("Compactação:"));
    ctx.logLine(QStringLiteral("Recurso utilizado no arquivo ZIP:") + QString::number(static_cast<int>(kind)));
    ctx.logLine(QStringLiteral("Nome Arquivo ZIP:") + toks.at(2));

    const auto archive = ctx.resolve(toks.at(2));
    if (!archive || QFileInfo(*archive).isDir()) {
        fail(ctx, QStringLiteral("ERROR ZIP:"),
             QStringLiteral("arquivo fora das pastas da instalação: ") + PathJail::toLocal(toks.at(2), ctx.programFolder));
        return Outcome::Failed;
    }
    // exists() follows links and is false for a dangling one, hence the extra isSymLink test. The
    // old archive goes before any mask is examined, so a command that matches nothing leaves no
    // archive behind.
    if (QFileInfo::exists(*archive) || QFileInfo(*archive).isSymLink()) {
        QFile::remove(*archive);
        ctx.logLine(QStringLiteral("Arquivo ZIP existe e foi apagado."));
    }
    ctx.message(QStringLiteral("Aguarde"));
    ctx.message(QStringLiteral("Compactando arquivos"));
    ctx.logLine(QStringLiteral("Adicionando ao arquivo ZIP para compactação:"));
    // The flag is kept in the context and not cleared here, so later zip calls on the same context
    // search subfolders too.
    if (kind == Kind::ZipDir)
        ctx.zipRecurse = true;
    ctx.lastArchive = *archive;

    // Base folder and masks.
    QList<QPair<QString, QString>> masks;
    if (kind == Kind::ZipFile2) {
        // folderOf drops the last part unless the path ends in a slash: "/d/x/" gives the base
        // "/d/x", but "/d/x" gives "/d".
        const QString base = folderOf(PathJail::toLocal(toks.at(3), ctx.programFolder));
        for (qsizetype t = 4; t < toks.size(); ++t)
            masks << qMakePair(base, toks.at(t));
    } else {
        for (qsizetype t = 3; t < toks.size(); ++t) {
            const QString local = PathJail::toLocal(toks.at(t), ctx.programFolder);
            masks << qMakePair(folderOf(local), nameOf(local));
        }
    }

    QList<Entry> entries;
    QSet<QString> names;
    for (const auto &[base, mask] : masks) {
        QString m = mask;
        m.replace(QLatin1String("/*.*"), QString());
        const QString path = base + u'/' + m;
        // This block just reports: a missing path adds a message and a log line, but collect still
        // runs and the command goes on with the other masks. Masks containing ARDIRRET may be
        // missing without notice.
        if (!path.contains(u'*')) {
            const QString e = ctx.existing(path);
            const QFileInfo fi(e);
            if (!e.isEmpty() && fi.isDir()) {
                ctx.logLine(mask);
            } else if ((e.isEmpty() || !fi.isFile()) && !mask.contains(QLatin1String("ARDIRRET"), Qt::CaseInsensitive)) {
                ctx.model.addMessage(QStringLiteral("Arquivo/Diretório não encontrado!\r\n") + mask
                                     + QStringLiteral("\r\nNão será adicionando ao arquivo ZIP: ") + path);
                ctx.logLine(QStringLiteral("Arquivo/Diretório não encontrado e não será adicionando ao arquivo ZIP: ")
                            + mask);
            }
        }
        collect(ctx, base, mask, ctx.zipRecurse, exclusion, *archive, entries, names);
    }

    // With nothing to pack no file is created, yet the command still ends with its OK reply.
    if (!entries.isEmpty()) {
        files::ZipWriter z(*archive);
        for (const Entry &e : entries) {
            // 0xFFFFFFFF is the largest value of the classic 32-bit size field and is reserved as
            // the Zip64 marker, hence >= rather than >. One such file switches the whole archive,
            // before it is opened.
            if (QFileInfo(e.source).size() >= 0xFFFFFFFFLL) {
                z.setZip64(true);
                break;
            }
        }
        if (!z.open()) {
            fail(ctx, QStringLiteral("ERROR ZIP:"), QStringLiteral("não foi possível criar o arquivo ") + *archive);
            return Outcome::Failed;
        }
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const Entry &e = entries.at(i);
            QFile src;
            // A source that cannot be opened ends the whole run, not just this command:
            // interruptRequested is set and FatalOpen returned. The writer is closed before the
            // removal so that the file is no longer in use.
            if (!openRegularFile(src, e.source, QIODevice::ReadOnly)) {
                z.close();
                QFile::remove(*archive);
                const QString text = QStringLiteral("Não foi possível abrir o arquivo ") + e.source
                    + QStringLiteral("\rFeche o arquivo de pedido e trasmita novamente.");
                if (ctx.interactive() && ctx.ui)
                    ctx.ui->showMessage(Ui::Kind::Error, text, {});
                ctx.logLine(text);
                ctx.reply(QStringLiteral("ERROR ZIP:") + text + QStringLiteral("\r\n"));
                ctx.model.hideArchiveMeter();
                ctx.interruptRequested = true;
                return Outcome::FatalOpen;
            }
            if (!z.addFile(e.name, src, e.source, DefaultLevel)) {
                z.close();
                QFile::remove(*archive);
                fail(ctx, QStringLiteral("ERROR ZIP:"), QStringLiteral("erro compactando ") + e.source);
                return Outcome::Failed;
            }
            ctx.heartbeat();
            ctx.logLine(e.name);
            progress(ctx, static_cast<int>((i + 1) * 100 / entries.size()));
        }
        ctx.logLine(QStringLiteral("Arquivos Compactados:"));
        // Closing can still fail while the archive is being finished, so success is reported only
        // after this check.
        if (!z.close()) {
            QFile::remove(*archive);
            fail(ctx, QStringLiteral("ERROR ZIP:"), QStringLiteral("erro gravando o arquivo ") + *archive);
            return Outcome::Failed;
        }
    } else {
        ctx.logLine(QStringLiteral("Arquivos Compactados:"));
    }
    ctx.model.hideArchiveMeter();
    ctx.message(QStringLiteral("Arquivos compactados."));
    ctx.logLine(QStringLiteral("Terminou Compactacao:") + *archive);
    ctx.reply(QLatin1String(kindWords[static_cast<int>(kind)]) + QStringLiteral("OK\r\n"));
    return Outcome::Ok;
}

// Needs exactly four tokens, with the archive in 2 and the target folder in 3. The second flag
// changes the reply words, sends an early receipt and resets the progress memory; extraction is
// the same.
Outcome unzip(ClientContext &ctx, const QStringList &tokens, bool second)
{
    const QString prefix = second ? QStringLiteral("ERROR UNZIPFILE2: ") : QStringLiteral("ERROR UNZIP: ");
    if (tokens.size() != 4) {
        ctx.reply(prefix + QStringLiteral("parametros insuficientes\r\n"));
        return Outcome::Failed;
    }
    // The receipt goes out before the paths are checked, so an error reply may still follow it.
    // Setting -1 makes the first multiple of ten count as new even if the previous command ended
    // on the same value.
    if (second) {
        ctx.reply(QStringLiteral("UNZIPFILE2REC\r\n"));
        ctx.progressMemory = -1;
    }
    const QString archive = ctx.existing(tokens.at(2));
    const auto target = ctx.resolve(tokens.at(3));
    if (archive.isEmpty() || !QFileInfo(archive).isFile()) {
        ctx.reply(prefix + QStringLiteral("arquivo não encontrado ") + PathJail::toLocal(tokens.at(2), ctx.programFolder)
                  + QStringLiteral("\r\n"));
        return Outcome::Failed;
    }
    // The tests run left to right: an existing non-folder is refused before mkpath, which creates
    // missing parents and also succeeds when the folder is already there.
    if (!target || (QFileInfo::exists(*target) && !QFileInfo(*target).isDir()) || !QDir().mkpath(*target)) {
        ctx.reply(prefix + QStringLiteral("pasta de destino inválida ")
                  + PathJail::toLocal(tokens.at(3), ctx.programFolder) + QStringLiteral("\r\n"));
        return Outcome::Failed;
    }
    // The folder may have been created just now: check it again.
    const QString dir = QFileInfo(*target).canonicalFilePath();
    // canonicalFilePath resolves links but returns an empty string for a missing path, so this
    // test can only come after mkpath.
    if (!ctx.jail.isInside(dir)) {
        ctx.reply(prefix + QStringLiteral("pasta de destino inválida ") + *target + QStringLiteral("\r\n"));
        return Outcome::Failed;
    }

    ctx.model.showArchiveMeter(QStringLiteral("Descompactação:"));
    // Every entry lands in the target itself, without its stored folders.
    files::UnzipOptions o;
    o.layout = files::ZipLayout::Flatten;
    o.maxBytes = MaxTransferFileBytes;
    o.skippedLink = [&ctx](const QString &name) { ctx.logLine(QStringLiteral("Entrada ignorada (link): ") + name); };
    o.written = [&ctx](const QString &name, int index, int count) {
        ctx.heartbeat();
        ctx.logLine(name);
        // index counts from 0, so the third of 4 entries gives 75. A count of 0 is shown as 100
        // instead of dividing by zero.
        progress(ctx, count > 0 ? static_cast<int>((index + 1) * 100 / count) : 100);
    };
    // An empty result means success; otherwise the failed step selects the text, and fail sends it
    // and hides the meter.
    if (const auto f = files::unzipArchive(archive, dir, o)) {
        using F = files::UnzipFailure;
        QString error;
        switch (f->step) {
        case F::Open: error = QStringLiteral("não foi possível abrir o arquivo ") + archive; break;
        case F::Directory:
        case F::Damaged: error = QStringLiteral("entrada inválida no arquivo ") + archive; break;
        case F::Refused: error = QStringLiteral("entrada recusada: ") + f->name; break;
        case F::TooMany: error = QStringLiteral("entradas demais no arquivo ") + archive; break;
        case F::TooLarge:
            // The name may be empty here, in which case the message names the archive instead.
            error = QStringLiteral("arquivo descompactado grande demais: ") + (f->name.isEmpty() ? archive : f->name);
            break;
        case F::Folder:
        case F::Create: error = QStringLiteral("não foi possível gravar em ") + dir; break;
        case F::ReadOpen: error = QStringLiteral("não foi possível ler ") + f->name; break;
        case F::Read: error = QStringLiteral("erro lendo ") + f->name; break;
        case F::Write: error = QStringLiteral("erro gravando ") + f->path; break;
        case F::Corrupt: error = QStringLiteral("arquivo corrompido: ") + f->name; break;
        case F::Commit: error = QStringLiteral("erro gravando ") + f->file; break;
        }
        fail(ctx, prefix, error);
        return Outcome::Failed;
    }
    ctx.reply(second ? QStringLiteral("UNZIPFILE2OK\r\n") : QStringLiteral("UNZIPFILEOK\r\n"));
    ctx.model.hideArchiveMeter();
    return Outcome::Ok;
}

} // namespace commclient::zipcmd
