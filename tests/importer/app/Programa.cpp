/*
 * Builds a throwaway installation and runs the real importer in it as a separate process. The
 * constructor copies the program and puts a script in the main program's place; iniciar or
 * executar then starts a run, and reinicio and log read what it left in the folder. All runs go
 * through the one process member, so a run must end before the next begins.
 */
#include "Programa.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

namespace importertest {

Instalacao::Instalacao()
{
    QDir().mkpath(retorno());
    QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/Importador"), arquivo(QStringLiteral("Importador")));
    // Records the mode, the code and the ISC_PASSWORD it inherited, which is left blank when
    // unset. The rename at the end keeps reinicio() from reading a half-written file.
    testsupport::writeFile(arquivo(QStringLiteral("Quillotra")),
                           "#!/bin/sh\n"
                           "d=$(dirname \"$0\")\n"
                           "printf '%s|%s|%s\\n' \"$1\" \"$2\" \"${ISC_PASSWORD:-}\" > \"$d/reinicio.tmp\"\n"
                           "mv \"$d/reinicio.tmp\" \"$d/reinicio.txt\"\n");
    for (const char *exe : {"Importador", "Quillotra"})
        QFile::setPermissions(arquivo(QString::fromLatin1(exe)),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The returned pointer refers to a member, so the caller must not delete it or use it after this
// object is gone.
QProcess *Instalacao::iniciar(const QString &banco, const QString &arg4, const QString &arg5, const QString &modo)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(Q_TEST_DIST_DIR "/lib"));
    env.insert(QStringLiteral("FIREBIRD"), QStringLiteral(Q_TEST_FIREBIRD_ROOT));
    env.insert(QStringLiteral("Q_IMPORTER_TIMING_SCALE"), QStringLiteral("0.01"));
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), QStringLiteral("masterkey"));
    m_processo.setProcessEnvironment(env);
    m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_processo.setStandardOutputFile(QProcess::nullDevice());
    // User and password go in empty, so the importer has to take them from the two ISC variables
    // set above.
    m_processo.start(arquivo(QStringLiteral("Importador")), {QString(), QString(), banco, arg4, arg5, modo});
    m_processo.waitForStarted();
    return &m_processo;
}

int Instalacao::executar(const QString &banco, const QString &arg4, const QString &arg5, const QString &modo,
                         int timeoutMs)
{
    QProcess *p = iniciar(banco, arg4, arg5, modo);
    if (!p->waitForFinished(timeoutMs)) {
        p->kill();
        p->waitForFinished();
        // Stands for a timeout, a failed start or a crash. It lies outside the 0 to 255 a process
        // can return, which also means a code of 427 is seen here as 171.
        return -1000;
    }
    return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1000;
}

QByteArray Instalacao::reinicio(int waitMs) const
{
    QDeadlineTimer prazo(waitMs);
    // Tries at least once, even with a wait of 0. An empty result means no restart was recorded
    // within waitMs, so proving that none happened costs the full wait.
    do {
        QFile f(arquivo(QStringLiteral("reinicio.txt")));
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
        QThread::msleep(20);
    } while (!prazo.hasExpired());
    return {};
}

QString Instalacao::log() const
{
    // Latin-1 maps each byte to one character, so accented letters in the log do not break the
    // decoding.
    return QString::fromLatin1(testsupport::readFile(arquivo(QStringLiteral("LOGIMPORTACAO.TXT"))));
}

} // namespace importertest
