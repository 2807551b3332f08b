#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace fakeserver {

// A client installation in a folder: the Main program (linked from the
// build), FERROLO.INI, the folders DIR0..DIR2 and a return-code file.
class Installation
{
public:
    // root must exist; company is the edition section.
    Installation(const QString &root, const QString &company = QStringLiteral("TESTE"));

    QString root() const { return m_root; }            // program folder and DIR0, with a trailing '/'
    QString upload() const { return m_root + QStringLiteral("Upload/"); }
    QString download() const { return m_root + QStringLiteral("Download/"); }
    QString iniPath() const { return m_root + QStringLiteral("FERROLO.INI"); }
    QString returnCodeFile() const { return m_root + QStringLiteral("retorno.txt"); }
    QString company() const { return m_company; }

    // Keys of the configuration file, written by writeIni().
    void set(const QString &section, const QString &key, const QString &value);
    void remove(const QString &section, const QString &key);
    void setServer(quint16 port, const QString &address = QStringLiteral("127.0.0.1"));
    bool writeIni() const;

    // Links (or copies) the built Main into the program folder.
    bool installProgram() const;

    struct Result
    {
        bool finished = false;
        int exitCode = -1;
        QByteArray output;
    };
    // Runs Main with the arguments (the default ones when empty) and waits.
    Result run(const QStringList &arguments = {}, int timeoutMs = 60000) const;
    QStringList defaultArguments() const;
    QProcessEnvironment environment() const;
    void setTimingScale(double scale) { m_scale = scale; }

    // First line of the return-code file; -1 when missing.
    int returnCode() const;
    QStringList returnCodeLines() const;
    QString logText() const;   // every "Ferrolo_*.log" of the program folder

private:
    QString m_root;
    QString m_company;
    QList<QPair<QString, QList<QPair<QString, QString>>>> m_sections;
    double m_scale = 0.02;
};

QByteArray readAll(const QString &path);
bool writeAll(const QString &path, const QByteArray &bytes);

} // namespace fakeserver
