#pragma once

#include "commclient/ClientModel.h"
#include "commclient/PathJail.h"
#include "commclient/Timing.h"
#include "core/IniFile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace commclient {

// The client's log file: one line per message, appended.
class ClientLog
{
public:
    void open(const QString &path) { m_path = path; }
    bool enabled() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    // Appends a line; false when the file could not be written.
    bool write(const QString &line) const;
    // "Ferrolo_<date>_<time>.log" in folder, separators replaced by "_".
    static QString fileNameFor(const QString &folder, const QDateTime &start);

private:
    QString m_path;
};

// Dialogs of interactive mode.
class Ui
{
public:
    enum class Kind { Error, Warning, Information };
    virtual ~Ui();
    virtual void showMessage(Kind kind, const QString &text, const QString &caption) = 0;
    // The timed choice: 1-based item, 0 cancelled, -1 timed out, -2 closed otherwise.
    virtual int openListBox(const QString &caption, const QString &help, int seconds, const QStringList &items) = 0;
};

// Fields of the LOGINOK line, filled by the log-in preparation.
struct LoginFields
{
    QString folders;
    QString programFiles;
    QString listing;
    QString ignoredListing;
    QString folderInfo;
    QString versions;
    QString returnsList;
    QString orderMask;
    QString loadDate;
    QString orderDate;
    QString versionLines;
};

// State shared by the client's commands for one run.
class ClientContext
{
public:
    ClientContext(const QString &programFolder, const Timings &timings);

    // Settings.
    QString programFolder;          // canonical, with a trailing '/'
    QString installationFolder;     // DIR0 as it was at start-up, canonical when it exists, trailing '/'; empty when unset
    QString iniPath;
    std::unique_ptr<core::IniFile> ini;
    QString company;
    QString servico = QStringLiteral("NAO");
    bool debug = false;
    bool execDelphi = false;
    Timings timings;
    PathJail jail;
    ClientLog log;
    ClientModel model;
    Ui *ui = nullptr;

    // Connection: raw bytes to the server (queued, never blocking), and the bytes queued not yet written.
    std::function<void(const QByteArray &)> sendBytes;
    std::function<qint64()> sendBacklog;
    bool connected = false;

    // Run state.
    int exitCode = 20;
    QString options;                // [RUNTIME] OPTIONS read at start
    QString switchUserId, switchPassword;
    bool userIdGiven = false;
    QString uploadFolder, downloadFolder;   // canonical, trailing '/', empty when missing
    LoginFields fields;
    int prepCode = 0;
    QString lastArchive;
    bool zipRecurse = false;
    int progressMemory = -1;
    QString currentCommand;
    QString blockUploadName, blockDownloadName;
    QString lockPath;
    bool lockOurs = false;
    QString returnCodeFile;         // empty: no return-code file this run
    bool interruptRequested = false; // a fatal archive error asked the run to close

    bool interactive() const { return servico == u"NAO"; }
    QString read(const QString &section, const QString &key, const QString &def = {}) const;
    bool write(const QString &section, const QString &key, const QString &value);

    // The message list (and the log).
    void message(const QString &text);
    // Debug traces of the packet engine: the list only.
    void traceMessage(const QString &text);
    // The log only; a failed write is reported to the server.
    void logLine(const QString &text);
    // A dialog of interactive mode, its text logged (logText when given).
    void notify(Ui::Kind kind, const QString &text, const QString &caption = {}, const QString &logText = {});
    // A reply: Windows-1252, counted, traced; nothing when not connected.
    void reply(const QString &text);
    void replyMasked(const QString &text, const QString &traceText);
    void sendRaw(const QByteArray &bytes);

    // The lock file's last-write time is renewed when older than a minute.
    void heartbeat();

    // Paths from the server, confined to the jail; relative to the program folder.
    std::optional<QString> resolve(const QString &serverPath) const;
    QString existing(const QString &serverPath) const;

    static QString traceText(const QString &text);   // control characters as "^M"

private:
    QElapsedTimer m_heartbeatChecked;
};

} // namespace commclient
