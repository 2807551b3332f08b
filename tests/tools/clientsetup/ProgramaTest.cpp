// The built ClientSetup as the installation package starts it.
#include "support/TempDir.h"

#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct Resultado
{
    // Stays -1 unless the program ends normally, so a timeout or a crash can't pass for a real
    // exit code.
    int codigo = -1;
    QString caixas;
};

Resultado executar(const testsupport::TempDir &pasta, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Names the file in which the program's boxes are read back after the run; the offscreen
    // platform removes the need for a display.
    env.insert(QStringLiteral("Q_MAINTENANCE_BOXES"), pasta.file(QStringLiteral("caixas.txt")));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(Q_TEST_DIST_DIR "/ClientSetup"), args);
    Resultado r;
    // A false result covers both a failed start and a run longer than 30 seconds. The second wait
    // lets the killed process end before its QProcess is destroyed.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    if (p.exitStatus() == QProcess::NormalExit)
        r.codigo = p.exitCode();
    r.caixas = QString::fromUtf8(testsupport::readFile(pasta.file(QStringLiteral("caixas.txt"))));
    return r;
}

} // namespace

TEST(ClientSetupPrograma, ExitsAtOnceWithTheCodeOfItsSwitches)
{
    testsupport::TempDir pasta;
    Resultado r = executar(pasta, {});
    EXPECT_EQ(r.codigo, 9);
    EXPECT_EQ(r.caixas, QStringLiteral("ClientSetup|Erro: o programa não foi especificado\n"));

    const QString ini = pasta.file(QStringLiteral("Ferrolo.INI"));
    core::IniFile(ini).writeString(QStringLiteral("SORVANENET"), QStringLiteral("PHONE"), QStringLiteral("1"));
    // Drops the first run's box, so that the text compared below comes from the second run alone.
    QFile::remove(pasta.file(QStringLiteral("caixas.txt")));
    r = executar(pasta, {QStringLiteral("-QUILLOTRA"), QStringLiteral("-cli=SorvaneNet"), QStringLiteral("-dir=") + pasta.path(),
                         QStringLiteral("-ini=") + ini, QStringLiteral("-ver=5.4")});
    // PHONE was written but DIALUPNAME was not, hence code 2.
    EXPECT_EQ(r.codigo, 2);
    EXPECT_EQ(r.caixas, QStringLiteral("ClientSetup|Erro: o nome da rede dial-up não foi especificado\n"));
    // The start-up keys are already in the file although the start failed. The canonical path is
    // expected because the temporary folder may be reached through a symbolic link.
    EXPECT_EQ(core::IniFile(ini).readString(QStringLiteral("SORVANENET"), QStringLiteral("DIR0")),
              QFileInfo(pasta.path()).canonicalFilePath() + u'/');
}
