/*
 * Prepares a program folder in which a test can run Main, and reads back what the run left there.
 * Settings live in memory as ordered sections of key and value pairs; the constructor fills in
 * defaults, and nothing reaches the disk until writeIni(). A test therefore changes its settings
 * first, then calls writeIni() and installProgram(), and only then run(). The results come from
 * the process itself and from the return-code and log files in the same folder.
 */
#include "fakeserver/Installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace fakeserver {

// A file that cannot be opened gives the same empty array as an empty file, so callers cannot tell
// the two apart.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// canonicalFilePath() returns an empty string for a path that does not exist, which would turn
// m_root into "/"; hence the need for an existing root.
Installation::Installation(const QString &root, const QString &company)
    : m_root(QFileInfo(root).canonicalFilePath() + u'/'), m_company(company)
{
    QDir().mkpath(upload());
    QDir().mkpath(download());
    set(QStringLiteral("SORVANE"), QStringLiteral("ERRORFILENAME"), returnCodeFile());
    set(company, QStringLiteral("ACCESSMODE"), QStringLiteral("4"));
    set(company, QStringLiteral("DIR0"), m_root);
    set(company, QStringLiteral("DIR1"), upload());
    set(company, QStringLiteral("DIR2"), download());
    set(company, QStringLiteral("LOGIN"), QStringLiteral("ABC1234567"));
    set(company, QStringLiteral("PASSWORD"), QStringLiteral("segredo"));
    set(company, QStringLiteral("GRAVARLOG"), QStringLiteral("SIM"));
    set(company, QStringLiteral("TESTE5MIN"), QStringLiteral("NAO"));
}

void Installation::set(const QString &section, const QString &key, const QString &value)
{
    // Names match without regard to case. A known key keeps its place and spelling and takes the
    // new value; a new key goes to the end of its section, and a new section to the end of the
    // file.
    for (auto &s : m_sections) {
        if (s.first.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (auto &kv : s.second) {
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
                kv.second = value;
                return;
            }
        }
        s.second.append({key, value});
        return;
    }
    m_sections.append({section, {{key, value}}});
}

void Installation::remove(const QString &section, const QString &key)
{
    // A section stays in the list after losing its last key, so writeIni() still writes its
    // header.
    for (auto &s : m_sections)
        if (s.first.compare(section, Qt::CaseInsensitive) == 0)
            s.second.removeIf([&](const auto &kv) { return kv.first.compare(key, Qt::CaseInsensitive) == 0; });
}

void Installation::setServer(quint16 port, const QString &address)
{
    set(m_company, QStringLiteral("SERVERIP"), address);
    set(m_company, QStringLiteral("CMDPORT"), QString::number(port));
}

bool Installation::writeIni() const
{
    QByteArray text;
    for (const auto &s : m_sections) {
        text += '[' + s.first.toLatin1() + "]\r\n";
        for (const auto &kv : s.second)
            text += kv.first.toLatin1() + '=' + kv.second.toLatin1() + "\r\n";
        text += "\r\n";
    }
    return writeAll(iniPath(), text);
}

bool Installation::installProgram() const
{
    const QString from = QStringLiteral(Q_FAKESERVER_DIST_DIR) + QStringLiteral("/Main");
    const QString to = m_root + QStringLiteral("Main");
    // Both link() and QFile::copy() refuse an existing target, so an earlier Main has to go first.
    QFile::remove(to);
    // A hard link shares its content with the built program, so nothing may write into the
    // installed one. Linking fails across file systems, and then a real copy is made.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return QFile::copy(from, to);
}

QStringList Installation::defaultArguments() const
{
    return {QStringLiteral("-servico=sim"), QStringLiteral("-company=") + m_company,
            QStringLiteral("-ini=") + iniPath()};
}

QProcessEnvironment Installation::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces the caller's library path instead of extending it.
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(Q_FAKESERVER_DIST_DIR) + QStringLiteral("/lib"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("Q_COMMCLIENT_TIMING_SCALE"), QString::number(m_scale));
    // Each installation gets its own single-instance namespace.
    const QString run = m_root + QStringLiteral(".run");
    QDir().mkpath(run);
    QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    return env;
}

Installation::Result Installation::run(const QStringList &arguments, int timeoutMs) const
{
    Result r;
    QProcess p;
    p.setProcessEnvironment(environment());
    p.setWorkingDirectory(m_root);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(m_root + QStringLiteral("Main"), arguments.isEmpty() ? defaultArguments() : arguments);
    // A program that cannot start leaves the default Result: not finished, exit code -1, no
    // output.
    if (!p.waitForStarted(10000))
        return r;
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        // The second wait lets the killed process end before its output and exit status are read.
        p.kill();
        p.waitForFinished(5000);
    }
    r.output = p.readAll();
    // A crash and a kill after the time-out both give -1; finished is true only for the crash.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

QStringList Installation::returnCodeLines() const
{
    const QByteArray text = readAll(returnCodeFile());
    // The text "0\r\nOK\r\n" splits into "0", "OK" and an empty last part, which is dropped.
    QStringList lines = QString::fromLatin1(text).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return text.isEmpty() ? QStringList() : lines;
}

int Installation::returnCode() const
{
    const QStringList lines = returnCodeLines();
    bool ok = false;
    // value(0) is an empty string when there are no lines, so a missing file and a first line that
    // is not a number both end as -1.
    const int v = lines.value(0).toInt(&ok);
    return ok ? v : -1;
}

QString Installation::logText() const
{
    QString all;
    for (const QString &f : QDir(m_root).entryList({QStringLiteral("Ferrolo_*.log")}, QDir::Files))
        all += QString::fromLatin1(readAll(m_root + f));
    return all;
}

} // namespace fakeserver
