#pragma once

#include "support/TempDir.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// A program folder holding a copy of the built Importador, a Retorno/
// folder and a stand-in main program that records how it was started.
namespace importertest {

class Instalacao
{
public:
    Instalacao();

    QString pasta() const { return m_dir.path() + u'/'; }
    QString arquivo(const QString &name) const { return m_dir.file(name); }
    QString retorno(const QString &name = {}) const { return m_dir.file(QStringLiteral("Retorno/") + name); }

    // Starts the importer with the six arguments (user and password through
    // the environment) and returns its process, already started.
    QProcess *iniciar(const QString &banco, const QString &arg4, const QString &arg5, const QString &modo);
    // Runs it to its end; its 8-bit exit status, or -1000 when it did not end in time.
    int executar(const QString &banco, const QString &arg4, const QString &arg5, const QString &modo,
                 int timeoutMs = 60000);

    // "<mode>|<code>|<ISC_PASSWORD as the main program saw it>" once the
    // stand-in main program ran; empty when it did not run within waitMs.
    QByteArray reinicio(int waitMs = 5000) const;

    // The external-table load's log, for failure messages.
    QString log() const;

private:
    testsupport::TempDir m_dir;
    QProcess m_processo;
};

} // namespace importertest
