/*
 * Gives the client's commands one way to reach settings, messages, the log and the server. A
 * message goes to the model's list and then to the log, and a log that cannot be written is
 * reported over the connection. Replies are converted to Windows-1252 and pass through sendRaw,
 * which also does the byte counting. Without an ini file, a log path or a connection, the matching
 * calls quietly do nothing or return a default.
 */
#include "commclient/ClientContext.h"

#include "core/RegionalFormat.h"
#include "core/Win1252.h"

#include <QDateTime>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace commclient {

Ui::~Ui() = default;

bool ClientLog::write(const QString &line) const
{
    // A log that is switched off counts as success, so callers do not report it as a write error.
    if (m_path.isEmpty())
        return true;
    return core::appendWin1252Line(m_path, line);
}

QString ClientLog::fileNameFor(const QString &folder, const QDateTime &start)
{
    const auto &rf = core::RegionalFormat::current();
    QString date = rf.formatDate(start.date());
    QString time = rf.formatTime(start.time());
    // Separators such as "/" would split the file name into folders. With "/" and ":" a start at
    // 05/03/2024 14:07:09 gives "Ferrolo_05_03_2024_14_07_09.log". The folder is joined as it is
    // and must end with its separator.
    date.replace(rf.dateSeparator, u'_');
    time.replace(rf.timeSeparator, u'_');
    return folder + QStringLiteral("Ferrolo_") + date + u'_' + time + QStringLiteral(".log");
}

ClientContext::ClientContext(const QString &folder, const Timings &t)
    : programFolder(folder), timings(t)
{
}

QString ClientContext::read(const QString &section, const QString &key, const QString &def) const
{
    return ini ? ini->readString(section, key, def) : def;
}

bool ClientContext::write(const QString &section, const QString &key, const QString &value)
{
    return ini && ini->writeString(section, key, value);
}

void ClientContext::message(const QString &text)
{
    model.addMessage(text);
    logLine(text);
}

void ClientContext::traceMessage(const QString &text)
{
    model.addMessage(QStringLiteral("DBG: ") + text);
}

void ClientContext::logLine(const QString &text)
{
    if (!log.enabled())
        return;
    // Sent directly instead of through message(), which would log again and fail again without
    // end.
    if (!log.write(text))
        sendRaw(core::toWin1252(QStringLiteral("ERROR LOG: erro gravando arquivo LOG") + log.path()
                                + QStringLiteral("\r\n")));
}

void ClientContext::notify(Ui::Kind kind, const QString &text, const QString &caption, const QString &logText)
{
    // Without a dialog the text still reaches the log, so service mode keeps a record.
    if (interactive() && ui)
        ui->showMessage(kind, text, caption);
    logLine(logText.isEmpty() ? text : logText);
}

QString ClientContext::traceText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Adding 64 gives the usual caret letter: carriage return, 13, becomes 77, "^M".
        if (c.unicode() < 32) {
            out += u'^';
            out += QChar(c.unicode() + 64);
        } else {
            out += c;
        }
    }
    return out;
}

void ClientContext::reply(const QString &text)
{
    replyMasked(text, text);
}

// Sends one text and traces another, so a caller can keep part of a reply out of the list and the
// log.
void ClientContext::replyMasked(const QString &text, const QString &trace)
{
    if (!connected)
        return;
    sendRaw(core::toWin1252(text));
    if (debug)
        message(QStringLiteral("SND:\"") + traceText(trace) + u'"');
}

void ClientContext::sendRaw(const QByteArray &bytes)
{
    if (!connected || !sendBytes)
        return;
    sendBytes(bytes);
    // Counted once handed to sendBytes, not when the bytes have left the queue.
    model.addSent(bytes.size());
}

void ClientContext::heartbeat()
{
    if (lockPath.isEmpty())
        return;
    // The file is renewed when a minute old; looking at it once a second is enough.
    if (m_heartbeatChecked.isValid() && m_heartbeatChecked.elapsed() < 1000)
        return;
    // Restarted before the file is looked at, so a missing lock file is also checked only once a
    // second.
    m_heartbeatChecked.start();
    const QFileInfo fi(lockPath);
    if (!fi.exists())
        return;
    const qint64 age = fi.lastModified().msecsTo(QDateTime::currentDateTime());
    // Null times set the file's times to now. The call does not create a file, so a lock removed
    // in the meantime stays removed.
    if (age > timings.heartbeatAgeMs)
        ::utimensat(AT_FDCWD, QFile::encodeName(lockPath).constData(), nullptr, 0);
}

std::optional<QString> ClientContext::resolve(const QString &serverPath) const
{
    return jail.resolve(serverPath, programFolder);
}

QString ClientContext::existing(const QString &serverPath) const
{
    return jail.existing(serverPath, programFolder);
}

} // namespace commclient
