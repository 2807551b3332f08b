#include "Instalacao.h"

#include "cipher/Criptografa.h"
#include "core/IniFile.h"
#include "foundation/files/ZipArchive.h"
#include "foundation/utils/Edition.h"

#include <QBuffer>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace updatertest {

namespace {

const QString Secao = QStringLiteral("VANTORIM");

// setPermissions replaces the whole set, so read and write are listed too: the shell has to read
// the script, and later code may rewrite the file.
void executavel(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Writes a script that logs its name and arguments. With codigo set, it also looks for
// codigo_restaurador at run time, so the exit code can be chosen after the script was created;
// without that file it exits with 0.
QString stub(const QString &path, const QString &raiz, const QString &nome, bool codigo = false)
{
    QByteArray script = "#!/bin/sh\necho \"" + nome.toUtf8() + " $*\" >> '" + raiz.toUtf8() + "chamadas.txt'\n";
    if (codigo)
        script += "[ -f '" + raiz.toUtf8() + "codigo_restaurador' ] && exit $(cat '" + raiz.toUtf8()
                  + "codigo_restaurador')\nexit 0\n";
    testsupport::writeFile(path, script);
    executavel(path);
    return path;
}

QString data(const QString &path)
{
    return QFileInfo(path).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

Instalacao::Instalacao(bool comPrograma)
{
    // Resolves symbolic links in the temporary path, so paths built from it match the real ones
    // the system reports for running programs.
    m_raiz = QFileInfo(m_tmp.path()).canonicalFilePath() + QStringLiteral("/inst/");
    for (const QString &f : {sistema() + QStringLiteral("bpl"), sistema() + QStringLiteral("DB"), novos(), backup(),
                             pastaDados(), pastaRuntime()})
        QDir().mkpath(f);
    // The XDG rules require the runtime folder to be accessible to its owner alone.
    QFile::setPermissions(pastaRuntime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    stub(sistema() + QStringLiteral("SchemaUpdater"), m_raiz, QStringLiteral("SchemaUpdater"));
    stub(sistema() + QStringLiteral("Quillotra"), m_raiz, QStringLiteral("Quillotra"));
    stub(m_raiz + QStringLiteral("Restaurador"), m_raiz, QStringLiteral("Restaurador"), true);
    if (comPrograma) {
        QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/Atualizador"), m_raiz + QStringLiteral("Atualizador"));
        executavel(m_raiz + QStringLiteral("Atualizador"));
    } else {
        // Tests that run the updater in their own process need only a file here whose date can be
        // read, not a program that starts.
        testsupport::writeFile(m_raiz + QStringLiteral("Atualizador"), "programa");
    }

    core::IniFile f(ini());
    // The two lists run in parallel: the position of the edition's name in one selects its
    // submodel in the other.
    f.writeString(QStringLiteral("SORVANE"), QStringLiteral("SUBMODEL"),
                  Utils::CSubModelStr().at(Utils::CCompanyStr().indexOf(Secao)));
    f.writeString(Secao, QStringLiteral("DATABASE"),
                  Criptografa().Cifrar(sistema() + QStringLiteral("DB/QUILLOTRA.FDB"), Secao));
    f.writeString(Secao, QStringLiteral("DIRETORIOBPL"), QStringLiteral("bpl"));
}

QString Instalacao::novo(const QString &name, const QByteArray &bytes)
{
    return testsupport::writeFile(novos() + name, bytes);
}

// Stores the present file dates of the three tools, so the updater sees no change. It has to be
// called after those files have their final content, because rewriting one later moves its date.
void Instalacao::fixarDatas()
{
    core::IniFile f(ini());
    const QString q = QStringLiteral("QUILLOTRA");
    f.writeString(q, QStringLiteral("SCHEMAUPDATER"), QStringLiteral("1.0"));
    f.writeString(q, QStringLiteral("RESTAURADOR"), QStringLiteral("1.0"));
    f.writeString(q, QStringLiteral("DATASCHEMAUPDATER"), data(sistema() + QStringLiteral("SchemaUpdater")));
    f.writeString(q, QStringLiteral("DATARESTAURADOR"), data(m_raiz + QStringLiteral("Restaurador")));
    f.writeString(q, QStringLiteral("DATAATUALIZADOR"), data(m_raiz + QStringLiteral("Atualizador")));
}

void Instalacao::versoesPresentes()
{
    // This content is one the updater would not produce, so a test can tell a rewritten file from
    // an untouched one.
    testsupport::writeFile(sistema() + QStringLiteral("VersoesArq.txt"), "antigo=1\r\n");
}

void Instalacao::codigoRestaurador(int code)
{
    testsupport::writeFile(m_raiz + QStringLiteral("codigo_restaurador"), QByteArray::number(code));
}

void Instalacao::doisBackups()
{
    const QDateTime agora = QDateTime::currentDateTime();
    // Name order and age order disagree: the older marker comes second by name.
    const QList<std::pair<QString, QDateTime>> marcadores = {
        {QStringLiteral("Backup_A_novo"), agora.addDays(-1)},
        {QStringLiteral("Backup_B_antigo"), agora.addDays(-5)},
    };
    for (const auto &[nome, quando] : marcadores) {
        testsupport::writeFile(backup() + nome + QStringLiteral(".ZIP"), "zip");
        // The marker is written first and dated afterwards, as writing would reset its date to
        // now.
        QFile marca(testsupport::writeFile(backup() + nome + QStringLiteral(".BKP"), ""));
        marca.open(QIODevice::ReadWrite);
        marca.setFileTime(quando, QFileDevice::FileModificationTime);
    }
}

// Returns as soon as minimo lines are there, or whatever was logged when the time is up, so a
// caller must still check the count. With a wait of 0 the file is read just once.
QStringList Instalacao::chamadas(int minimo, int waitMs) const
{
    QDeadlineTimer prazo(waitMs);
    QStringList lines;
    for (;;) {
        const QByteArray bytes = testsupport::readFile(m_raiz + QStringLiteral("chamadas.txt"));
        lines = QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
        if (lines.size() >= minimo || prazo.hasExpired())
            return lines;
        QThread::msleep(20);
    }
}

QString Instalacao::lerIni(const QString &section, const QString &key) const
{
    return core::IniFile(ini()).readString(section, key);
}

// A timeout or a crash gives -1000, which no exit code from 0 to 255 can equal. The offscreen
// platform lets the program run without a display.
int Instalacao::executar(const QString &argumento, int timeoutMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(Q_TEST_DIST_DIR "/lib"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), pastaRuntime());
    env.insert(QStringLiteral("XDG_DATA_HOME"), pastaDados());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), pastaDados());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(m_raiz + QStringLiteral("Atualizador"), argumento.isEmpty() ? QStringList() : QStringList{argumento});
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return -1000;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1000;
}

QByteArray arquivoZip(const QString &entrada, const QByteArray &bytes)
{
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    {
        // The inner block ends the writer's life before the buffer's bytes are returned, so
        // nothing can still be written to them.
        files::ZipWriter w(&out);
        w.open();
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        w.addFile(entrada, in, QString(), -1);
        w.close();
    }
    return out.data();
}

} // namespace updatertest
