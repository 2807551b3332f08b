/*
 * Moves files to and from the server and answers checksum requests. The block commands each carry
 * one Base64 piece with an explicit offset, opening and closing the file every time, so no
 * position is kept between them. The stream classes hold their file open over many calls: start()
 * checks the command and moves the first bytes, pump() or feed() goes on as the connection
 * delivers its events, and a finishing step sends the reply after a pause. Both clear their active
 * flag before that pause, so a late event can't finish a stream twice.
 */
#include "commclient/Transfers.h"

#include "commclient/Crc32File.h"
#include "commclient/Limits.h"

#include <QFileInfo>

#include <cstdio>

#include <zlib.h>
#include <optional>

namespace commclient::transfer {

namespace {

// Gives no value for text that isn't a whole number, is negative or exceeds max, so callers need
// just one test for all of these.
std::optional<qint64> number(const QString &text, qint64 max)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < 0 || v > max)
        return std::nullopt;
    return v;
}

// The path as worded in error replies; files are opened through ctx.existing() or ctx.resolve()
// instead.
QString shown(const ClientContext &ctx, const QString &serverPath)
{
    return PathJail::toLocal(serverPath, ctx.programFolder);
}

QString fileNameOf(const QString &serverPath)
{
    QString p = serverPath;
    // Both kinds of separator count, so dir\sub/a.txt gives a.txt.
    p.replace(u'\\', u'/');
    return p.section(u'/', -1);
}

} // namespace

qint32 byteSum(const QByteArray &bytes)
{
    quint32 s = 0;
    // Plain char may be signed; without the cast a byte 0xFF would add -1 instead of 255. The sum
    // is unsigned, where wrapping is well defined.
    for (const char c : bytes)
        s += static_cast<unsigned char>(c);
    return static_cast<qint32>(s);
}

void UPLOADBLOCK(ClientContext &ctx, const QStringList &tokens)
{
    const QString insufficient = QStringLiteral("ERROR UPLOADBLOCK: parametros insuficientes\r\n");
    if (tokens.size() != 5) {
        ctx.reply(insufficient);
        return;
    }
    // Recorded before the numbers are checked, so a command refused below has already changed the
    // name.
    ctx.blockUploadName = fileNameOf(tokens.at(2));
    const auto offset = number(tokens.at(3), MaxTransferFileBytes);
    const auto count = number(tokens.at(4), MaxBlockBytes);
    if (!offset || !count) {
        ctx.reply(insufficient);
        return;
    }
    QFile f;
    const QString path = ctx.existing(tokens.at(2));
    if (path.isEmpty() || !openRegularFile(f, path, QIODevice::ReadOnly) || !f.seek(*offset)) {
        ctx.reply(QStringLiteral("ERROR UPLOADBLOCK: erro lendo arquivo ") + shown(ctx, tokens.at(2))
                  + QStringLiteral("\r\n"));
        return;
    }
    // Near the end of the file fewer bytes come back: offset 900 and count 200 in a file of 1000
    // give 100. The reply therefore reports block.size(), not the requested count.
    const QByteArray block = f.read(*count);
    f.close();
    ctx.reply(QStringLiteral("UPLOADBLOCKOK ") + QString::number(*offset) + u' ' + QString::number(block.size()) + u' '
              + QString::number(byteSum(block)) + u' ' + QString::fromLatin1(block.toBase64())
              + QStringLiteral("\r\n"));
}

void DOWNLOADBLOCK(ClientContext &ctx, const QStringList &tokens)
{
    const QString insufficient = QStringLiteral("ERROR DOWNLOADBLOCK: parametros insuficientes\r\n");
    if (tokens.size() != 7) {
        ctx.reply(insufficient);
        return;
    }
    ctx.blockDownloadName = fileNameOf(tokens.at(2));
    const auto offset = number(tokens.at(3), MaxTransferFileBytes);
    const auto count = number(tokens.at(4), MaxBlockBytes);
    // Offset and count may each be in range while the end of the block is not, so their sum is
    // tested as well.
    if (!offset || !count || *offset + *count > MaxTransferFileBytes) {
        ctx.reply(insufficient);
        return;
    }
    // Qt skips invalid Base64 characters by default instead of failing; damage shows up in the
    // size and sum comparison below.
    const QByteArray block = QByteArray::fromBase64(tokens.at(6).toLatin1());
    const qint32 sum = byteSum(block);
    bool givenOk = false;
    const qint32 given = tokens.at(5).toInt(&givenOk);
    // Checked before the file is opened, so a damaged block leaves the target untouched.
    if (block.size() != *count || !givenOk || given != sum) {
        ctx.reply(QStringLiteral("ERROR DOWNLOADBLOCK: checksum nao confere (") + QString::number(sum) + u','
                  + tokens.at(5) + QStringLiteral(")\r\n"));
        return;
    }
    const auto path = ctx.resolve(tokens.at(2));
    QFile f;
    // ReadWrite doesn't truncate as WriteOnly alone would, which keeps the blocks written by
    // earlier commands.
    if (!path || !openRegularFile(f, *path, QIODevice::ReadWrite)) {
        ctx.reply(QStringLiteral("ERROR DOWNLOADBLOCK: erro gravando arquivo ") + shown(ctx, tokens.at(2))
                  + QStringLiteral("\r\n"));
        return;
    }
    if (!f.seek(*offset) || f.write(block) != block.size()) {
        const QString err = f.errorString();
        ctx.reply(QStringLiteral("ERROR DOWNLOADBLOCK: ") + err + QStringLiteral("\r\n"));
        return;
    }
    f.close();
    ctx.reply(QStringLiteral("DOWNLOADBLOCKOK ") + QString::number(*offset) + u' ' + QString::number(*count)
              + QStringLiteral("\r\n"));
}

void HASHFILE(ClientContext &ctx, const QStringList &tokens)
{
    // value() gives an empty string for a short list; passing this test therefore proves that
    // tokens 2 to 4 exist for the at() calls below.
    if (tokens.value(5) != u"CRC32")
        return;
    const qint64 start = tokens.value(3).toLongLong();
    const qint64 length = tokens.value(4).toLongLong();
    const QString path = ctx.existing(tokens.at(2));
    // A missing file or a folder is answered with the CRC value 0 under HASHFILEOK, not with an
    // ERROR reply.
    const QString crc = path.isEmpty() || !QFileInfo(path).isFile() ? crcHex(0) : crc32file(path, start, length);
    ctx.reply(QStringLiteral("HASHFILEOK ") + tokens.at(2) + u' ' + tokens.at(3) + u' ' + tokens.at(4)
              + QStringLiteral(" CRC32 ") + crc + QStringLiteral("\r\n"));
}

void StreamUpload::start(ClientContext &ctx, const QStringList &tokens, const StreamHooks &hooks)
{
    // A stream still running is dropped first, because a QFile that is already open can't be
    // opened again.
    abort();
    if (tokens.size() != 3) {
        ctx.reply(QStringLiteral("ERROR UPLOADFMODEM: parametros insuficientes\r\n"));
        return;
    }
    const QString path = ctx.existing(tokens.at(2));
    if (path.isEmpty() || !openRegularFile(m_file, path, QIODevice::ReadOnly)) {
        ctx.reply(QStringLiteral("ERROR UPLOADFMODEM: erro lendo arquivo ") + shown(ctx, tokens.at(2))
                  + QStringLiteral("\r\n"));
        return;
    }
    m_path = path;
    m_size = m_file.size();
    m_sent = 0;
    m_row = QFileInfo(path).fileName();
    ctx.model.uploads().AddFile(m_row, m_size);
    ctx.model.showPage(ClientModel::Page::Upload);
    // Computed over the whole file before the first byte goes out, and kept for the final reply.
    m_crc = crc32file(path, 0, m_size);
    ctx.model.uploads().SetProgress(m_row, 0);
    m_active = true;
    pump(ctx, hooks);
}

void StreamUpload::pump(ClientContext &ctx, const StreamHooks &hooks)
{
    while (m_active) {
        if (!ctx.connected) {
            abort();
            return;
        }
        // The test comes before the chunk, so the backlog can pass the limit of 65536 by almost
        // one chunk: 65535 + 16384 = 81919. Without the sendBacklog hook the whole file goes out
        // in this one call.
        if (ctx.sendBacklog && ctx.sendBacklog() >= Backlog)
            return;   // the next "bytes written" goes on
        // Restarted for each chunk, so the watchdog limits the time without progress, not the
        // length of the transfer.
        if (hooks.restartWatchdog)
            hooks.restartWatchdog(ctx.timings.watchdogStreamMs);
        const QByteArray buf = m_file.read(StreamChunk);
        // An empty read means either the end of the file or a read error; finish() tells them
        // apart by comparing the bytes sent with the size.
        if (buf.isEmpty()) {
            finish(ctx, hooks);
            return;
        }
        ctx.sendRaw(buf);
        m_sent += buf.size();
        ctx.model.uploads().SetProgress(m_row, m_sent);
    }
}

void StreamUpload::finish(ClientContext &ctx, const StreamHooks &hooks)
{
    m_active = false;
    m_file.close();
    const QByteArray marker(StreamEndMarker);
    // The size was taken at the start, so a file that shrank or grew since then ends here too. The
    // markers still go out to end the stream before the error text.
    if (m_sent != m_size) {
        ctx.sendRaw(marker);
        ctx.sendRaw(marker);
        ctx.reply(QStringLiteral("ERROR UPLOADFMODEM erro na leitura do arquivo ") + m_path + QStringLiteral("\r\n"));
        return;
    }
    // May run after this method has returned, so marker and CRC are copied; a new start() can't
    // change them. The context is held by reference and must outlive the pause.
    auto end = [&ctx, marker, crc = m_crc] {
        ctx.sendRaw(marker);
        ctx.sendRaw(marker);
        ctx.reply(QStringLiteral("UPLOADFMODEMOK ") + crc + QStringLiteral("\r\n"));
    };
    if (hooks.after)
        hooks.after(ctx.timings.streamFinalPauseMs, end);
    else
        end();
}

void StreamUpload::abort()
{
    m_active = false;
    m_file.close();
}

StreamDownload::~StreamDownload()
{
    abort();
}

void StreamDownload::start(ClientContext &ctx, const QStringList &tokens, QByteArray &buffer,
                           const StreamHooks &hooks)
{
    if (tokens.size() != 4) {
        ctx.reply(QStringLiteral("ERROR DOWNLOADFMODEM: parametros insuficientes\r\n"));
        return;
    }
    const auto size = number(tokens.at(3), MaxTransferFileBytes);
    if (!size) {
        ctx.reply(QStringLiteral("ERROR DOWNLOADFMODEM: parametros insuficientes\r\n"));
        return;
    }
    m_shown = shown(ctx, tokens.at(2));
    m_size = *size;
    m_received = 0;
    // With a null buffer zlib returns the starting value for a running CRC.
    m_crc = static_cast<quint32>(crc32(0L, Z_NULL, 0));
    m_row = fileNameOf(tokens.at(2));
    ctx.model.downloads().AddFile(m_row, m_size);
    ctx.model.showPage(ClientModel::Page::Download);
    if (hooks.restartWatchdog)
        hooks.restartWatchdog(ctx.timings.watchdogStreamMs);

    const auto target = ctx.resolve(tokens.at(2));
    // Folders and links are refused up front; the final rename would replace a link itself, not
    // the file it points to.
    bool ok = target && !QFileInfo(*target).isDir() && !QFileInfo(*target).isSymLink();
    if (ok) {
        // The temporary file lies in the target's own folder because rename() can't move a file
        // across file systems.
        const QString folder = QFileInfo(*target).absolutePath();
        m_file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.") + QFileInfo(*target).fileName()
                                                  + QStringLiteral(".XXXXXX"));
        ok = m_file->open();
    }
    if (!ok) {
        m_file.reset();
        ctx.reply(QStringLiteral("ERROR DOWNLOADFMODEM: erro gravando arquivo ") + m_shown + QStringLiteral("\r\n"));
        return;
    }
    m_target = *target;
    m_active = true;
    // File bytes may have arrived together with the command line. With a size of 1000 and 1200
    // bytes waiting, 1000 are written and 200 stay in the buffer.
    if (!buffer.isEmpty()) {
        const qint64 take = std::min<qint64>(buffer.size(), m_size);
        write(ctx, buffer.left(take));
        buffer.remove(0, take);
    }
    // Also completes an announced size of 0, which creates an empty file at once. If the write
    // above failed, the stream is no longer active and this does nothing.
    finishIfComplete(ctx, hooks);
}

void StreamDownload::feed(ClientContext &ctx, const QByteArray &data, const StreamHooks &hooks)
{
    if (!m_active)
        return;
    if (hooks.restartWatchdog)
        hooks.restartWatchdog(ctx.timings.watchdogStreamMs);
    // Bytes past the announced size are cut off here, so a caller that needs them must look at
    // remaining() first.
    write(ctx, data.left(remaining()));
    finishIfComplete(ctx, hooks);
}

void StreamDownload::write(ClientContext &ctx, const QByteArray &data)
{
    if (!m_active || data.isEmpty())
        return;
    if (m_file->write(data) != data.size()) {
        stop(ctx, QStringLiteral("ERROR DOWNLOADFMODEM: erro gravando arquivo ") + m_shown + QStringLiteral("\r\n"));
        return;
    }
    // Count and CRC advance only after a full write, so both describe the same bytes.
    m_received += data.size();
    m_crc = static_cast<quint32>(crc32(m_crc, reinterpret_cast<const Bytef *>(data.constData()),
                                       static_cast<uInt>(data.size())));
    ctx.model.downloads().SetProgress(m_row, m_received);
}

void StreamDownload::stop(ClientContext &ctx, const QString &reply)
{
    // The temporary file is gone before the error reply is sent.
    abort();
    ctx.reply(reply);
}

void StreamDownload::abort()
{
    m_active = false;
    m_file.reset();   // removes the temporary file
}

void StreamDownload::finishIfComplete(ClientContext &ctx, const StreamHooks &hooks)
{
    if (!m_active || m_received < m_size)
        return;
    m_active = false;
    // Pushes out Qt's buffer so that a full disk is noticed before the old target is replaced.
    bool ok = m_file->flush();
    // QTemporaryFile creates its file for the owner alone; the finished file is made readable for
    // others too.
    m_file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                           | QFileDevice::ReadOther);
    // Unlike QFile::rename(), which refuses an existing target, rename() replaces it in one step
    // on POSIX systems.
    if (ok)
        ok = std::rename(QFile::encodeName(m_file->fileName()).constData(), QFile::encodeName(m_target).constData())
            == 0;
    // After a failure auto-remove stays on, so the reset below deletes the temporary file.
    if (ok)
        m_file->setAutoRemove(false);
    m_file.reset();
    if (!ok) {
        ctx.reply(QStringLiteral("ERROR DOWNLOADFMODEM: erro gravando arquivo ") + m_shown + QStringLiteral("\r\n"));
        return;
    }
    // The file holds exactly the bytes written, so their running CRC is the file's.
    auto end = [&ctx, crc = m_crc] { ctx.reply(QStringLiteral("DOWNLOADFMODEMOK ") + crcHex(crc) + QStringLiteral("\r\n")); };
    // The file is already in place under its final name; only the reply waits.
    if (hooks.after)
        hooks.after(ctx.timings.streamFinalPauseMs, end);
    else
        end();
}

} // namespace commclient::transfer
