/*
 * Lays out a temporary installation and runs its programs as child processes with an environment
 * that points into temporary folders. The constructor writes the folders and a minimal INI, and
 * then uses configurar to add the database settings; programs, scripts and the database are copied
 * in afterwards as a test needs them. executar builds on iniciar, adding the wait, the time limit
 * and the collecting of message boxes. Those boxes pass through one record file in m_aux, which
 * the next executar deletes, so each result must be taken from its own call.
 */
#include "Instalacao.h"

#include "foundation/utils/Edition.h"
#include "support/db/TestDatabase.h"
#include "tools/maintenance/ConfiguracaoIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace maintenancetest {

Instalacao::Instalacao(const QString &edicao)
{
    for (const QString &p : {db(), backup(), sistema() + QStringLiteral("Backup")})
        QDir().mkpath(p);
    // The two lists run in parallel, so the edition's index picks its code. An unknown edition
    // gives -1 and falls back to X9999.
    const qsizetype i = Utils::CCompanyStr().indexOf(edicao);
    const QString codigo = i >= 0 ? Utils::CSubModelStr().at(i) : QStringLiteral("X9999");
    // Must come before configurar, which loads this file and saves it back.
    testsupport::writeFile(ini(), ("[SORVANE]\r\nSUBMODEL=" + codigo + "\r\n[" + edicao + "]\r\n[QUILLOTRA]\r\n").toUtf8());
    configurar([this](maintenance::Configuracao &c) {
        c.DATABASE = banco();
        c.DBANAME = Usuario;
        c.DATABASEPASSWORD = Senha;
    });
}

QString Instalacao::instalarPrograma(const QString &nome, const QString &pasta) const
{
    const QString alvo = pasta + nome;
    // QFile::copy refuses to overwrite, so without this an earlier copy would stay in place.
    QFile::remove(alvo);
    QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/") + nome, alvo);
    QFile::setPermissions(alvo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return alvo;
}

QString Instalacao::instalarScript(const QString &caminho, const QByteArray &corpo) const
{
    testsupport::writeFile(caminho, "#!/bin/sh\n" + corpo);
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return caminho;
}

void Instalacao::instalarBanco() const
{
    const QString referencia = testsupport::referenceDatabasePath();
    QFile::remove(banco());
    QFile::copy(referencia, banco());
    // The copy takes over the reference file's permissions, which may be read-only; the programs
    // need to write to it.
    QFile::setPermissions(banco(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::copy(QFileInfo(referencia).absolutePath() + QStringLiteral("/QUILLOTRA.zip"),
                db() + QStringLiteral("QUILLOTRADB.ZIP"));
}

void Instalacao::configurar(const std::function<void(maintenance::Configuracao &)> &f) const
{
    // Load, change, save: what f sets reaches the file only through Gravar, and a Configuracao
    // loaded earlier does not see it.
    maintenance::Configuracao c(ini());
    f(c);
    c.Gravar();
}

void Instalacao::iniciar(QProcess &p, const QString &programa, const QStringList &args) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(Q_TEST_DIST_DIR "/lib"));
    env.insert(QStringLiteral("FIREBIRD"), QStringLiteral(Q_TEST_FIREBIRD_ROOT));
    env.insert(QStringLiteral("Q_MAINTENANCE_BOXES"), m_aux.file(QStringLiteral("caixas.txt")));
    // Anything a program writes to its home lands in m_aux, away from the user's own and outside
    // the installation tree.
    env.insert(QStringLiteral("HOME"), m_aux.file(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_aux.file(QStringLiteral("run")));
    QDir().mkpath(m_aux.file(QStringLiteral("run")));
    // The runtime folder must be accessible to its owner only, or Qt complains about it.
    QFile::setPermissions(m_aux.file(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    p.setProcessEnvironment(env);
    // Error output shows up among the test's own, while standard output is dropped.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(programa, args);
    p.waitForStarted();
}

Instalacao::Resultado Instalacao::executar(const QString &programa, const QStringList &args, int timeoutMs) const
{
    Resultado r;
    const QString caixas = m_aux.file(QStringLiteral("caixas.txt"));
    // Otherwise boxes of an earlier run would count for this one. A program that shows none leaves
    // no file, and caixas stays empty.
    QFile::remove(caixas);
    QProcess p;
    iniciar(p, programa, args);
    // A run that is killed here or crashes keeps codigo at -1000, which no exit status can equal.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
        r.codigo = p.exitCode();
    }
    QFile f(caixas);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &l : f.readAll().split('\n'))
            if (!l.isEmpty())
                r.caixas << QString::fromUtf8(l);
    return r;
}

} // namespace maintenancetest
