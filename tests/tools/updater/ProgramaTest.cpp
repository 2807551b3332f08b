/*
 * Each case builds its own temporary installation, stages what it needs, runs the built program
 * there and then checks the exit code, the files left behind and the calls logged by the stubs.
 * Staging has to come before executar. Where two calls are expected, chamadas waits up to five
 * seconds, because a started program may log its line after the updater has ended.
 */
#include "Instalacao.h"

#include "tools/maintenance/VersoesArq.h"

#include <gtest/gtest.h>

#include <QFile>

using testsupport::readFile;
using updatertest::Instalacao;

// The built Atualizador on a laid-out installation.
TEST(AtualizadorPrograma, RunsTheSchemaUpdaterAndStartsTheMainProgram)
{
    Instalacao inst(true);
    inst.fixarDatas();
    inst.versoesPresentes();
    EXPECT_EQ(inst.executar(), 0);
    // A stub started without arguments still logs the separating space, hence "Quillotra ".
    EXPECT_EQ(inst.chamadas(2, 5000), (QStringList{QStringLiteral("SchemaUpdater finalize2"), QStringLiteral("Quillotra ")}));
}

TEST(AtualizadorPrograma, InstallsStagedFilesAndWritesTheVersionFile)
{
    Instalacao inst(true);
    inst.fixarDatas();
    inst.novo(QStringLiteral("Main"), "cliente novo");
    // A staged Restaurador must stay in NOVOS while Main is moved to Sistema.
    inst.novo(QStringLiteral("Restaurador"), "fica");
    EXPECT_EQ(inst.executar(), 0);
    EXPECT_EQ(readFile(inst.sistema() + QStringLiteral("Main")), QByteArray("cliente novo"));
    EXPECT_FALSE(QFile::exists(inst.novos() + QStringLiteral("Main")));
    EXPECT_TRUE(QFile::exists(inst.novos() + QStringLiteral("Restaurador")));
    EXPECT_EQ(readFile(inst.sistema() + QStringLiteral("VersoesArq.txt")),
              (maintenance::linhasVersoes(inst.sistema(), inst.raiz()).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    // "cliente novo" is 12 bytes long, which gives Main.exe=12.
    EXPECT_TRUE(readFile(inst.sistema() + QStringLiteral("VersoesArq.txt")).contains("\r\nMain.exe=12\r\n"));
    EXPECT_EQ(inst.chamadas(2, 5000), (QStringList{QStringLiteral("SchemaUpdater finalize2"), QStringLiteral("Quillotra ")}));
}

TEST(AtualizadorPrograma, GravarVersaoWritesOnlyItsVersion)
{
    // A new installation per spelling keeps the second pass from reading the key written by the
    // first.
    for (const char *arg : {"gravarversao", "GravarVersao"}) {
        Instalacao inst(true);
        EXPECT_EQ(inst.executar(QString::fromLatin1(arg)), 0) << arg;
        EXPECT_EQ(inst.lerIni(QStringLiteral("QUILLOTRA"), QStringLiteral("ATUALIZADOR")), QStringLiteral("1.11.00.00")) << arg;
        EXPECT_TRUE(inst.chamadas().isEmpty()) << arg;
    }
}
