#include "Programa.h"
#include "Tbl.h"
#include "support/db/TestDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using importertest::Instalacao;

// The built program end to end, without a load to import.
TEST(ImporterProgram, GateRestartAndExitStatus)
{
    struct Case
    {
        QStringList retorno; // files in Retorno/
        QString modo;
        // A process status keeps only the low 8 bits of the code, so -1 is seen here as 255.
        int saida;           // 8-bit exit status
        QByteArray reinicio; // empty: the main program is not started
    };
    const Case cases[] = {
        {{}, "IMPCARGAEXTERNAL", 255, ""},                               // -1: no load file
        {{"carga.tbl"}, "IMPCARGAEXTERNAL", 255, ""},                    // wrong letter case
        {{"carga.atu"}, "IMPCARGAEXTERNAL", 0, "IMPCARGAEXTERNAL|0|\n"}, // nothing to import
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.modo + " " + c.retorno.join(',')).toStdString());
        // A new installation for each case, so no load file or restart record from the previous
        // one can satisfy the next.
        Instalacao inst;
        for (const QString &f : c.retorno)
            testsupport::writeFile(inst.retorno(f), "x");
        const int saida = inst.executar(inst.arquivo(QStringLiteral("QUILLOTRA.FDB")), inst.retorno(),
                                        inst.retorno(QStringLiteral("QUILLOTRA.SQL")), c.modo);
        EXPECT_EQ(saida, c.saida);
        // Absence can only be shown by waiting, so a case that expects no restart waits 300 ms,
        // while one that expects it may take up to 5000 ms.
        EXPECT_EQ(inst.reinicio(c.reinicio.isEmpty() ? 300 : 5000), c.reinicio);
    }
}

// A main program running from another installation does not hold this one's load.
TEST(ImporterProgram, WaitsOnlyForItsOwnInstallationsMainProgram)
{
    testsupport::TempDir outra;
    const QString principal = outra.file(QStringLiteral("Quillotra"));
    // A copy of sleep under the main program's file name gives a live process that matches by name
    // but runs from another folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), principal));
    QProcess rodando;
    rodando.start(principal, {QStringLiteral("60")});
    ASSERT_TRUE(rodando.waitForStarted());

    Instalacao inst;
    testsupport::writeFile(inst.retorno(QStringLiteral("carga.atu")), "x");
    // The other process is still alive during this call, so success shows that the importer did
    // not count it as its own main program.
    EXPECT_EQ(inst.executar(inst.arquivo(QStringLiteral("QUILLOTRA.FDB")), inst.retorno(),
                            inst.retorno(QStringLiteral("QUILLOTRA.SQL")), QStringLiteral("IMPCARGAEXTERNAL")),
              0);
    EXPECT_EQ(inst.reinicio(5000), QByteArray("IMPCARGAEXTERNAL|0|\n"));
    rodando.kill();
    rodando.waitForFinished();
}

namespace {

// Holds two separate copies of the reference database: fonte is attached and supplies rows, banco
// is only a path that the importer opens by itself.
class ImporterProgramDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fonte = testsupport::attachReferenceCopy(dirFonte, QStringLiteral("FONTE.FDB"));
        banco = testsupport::copyReferenceDatabase(dirBanco);
    }

    testsupport::TempDir dirFonte;
    testsupport::TempDir dirBanco;
    db::Database fonte;
    QString banco;
    Instalacao inst;
};

} // namespace

TEST_F(ImporterProgramDb, ExternalTableLoadImportsAndRestartsWithTheWholeCode)
{
    struct Case
    {
        int copias;          // a row twice is a duplicated key
        // The status loses the high bits: 423 & 0xFF is 167, which is why the full code is checked
        // through the restart argument.
        int saida;           // 8-bit exit status
        QByteArray reinicio; // the full code
        int linhas;
    };
    const Case cases[] = {
        {1, 0, "IMPCARGAEXTERNAL|0|\n", 1},
        {2, 423 & 0xFF, "IMPCARGAEXTERNAL|423|\n", 0},
    };
    // Inserted once, outside the loop, because both cases export this same row and differ only in
    // how often it is written.
    testsupport::insert(fonte, QStringLiteral("LABORATORIO"),
                        {{QStringLiteral("CODLABORATORIO"), 77}, {QStringLiteral("DESCRICAO"), QStringLiteral("LAB 77")}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.copias);
        Instalacao local;
        testsupport::TempDir dir;
        // Each case loads into its own fresh copy; otherwise the row imported by the first case
        // would still be there when the second expects 0.
        const QString alvo = testsupport::copyReferenceDatabase(dir);
        importertest::escreverTbl(fonte, QStringLiteral("LABORATORIO"), local.retorno(QStringLiteral("TMP_LABORATORIO.TBL")),
                                  c.copias);
        const int saida = local.executar(alvo, local.retorno(), local.retorno(QStringLiteral("QUILLOTRA.SQL")),
                                         QStringLiteral("IMPCARGAEXTERNAL"));
        EXPECT_EQ(saida, c.saida);
        EXPECT_EQ(local.reinicio(), c.reinicio);
        db::Database d = db::Database::attach(alvo, testsupport::Owner, testsupport::OwnerPassword);
        EXPECT_EQ(testsupport::count(d, QStringLiteral("LABORATORIO"), QStringLiteral("CODLABORATORIO = 77")), c.linhas);
        EXPECT_TRUE(QFileInfo::exists(local.arquivo(QStringLiteral("LOGIMPORTACAO.TXT"))));
    }
}

TEST_F(ImporterProgramDb, EraseModeEmptiesTheDistributorsTablesWithoutLoadFileOrRestart)
{
    {
        // The inner block ends this attachment's scope before the program is started on the same
        // database.
        db::Database d = db::Database::attach(banco, testsupport::Owner, testsupport::OwnerPassword);
        testsupport::insert(d, QStringLiteral("LABORATORIO"), {{QStringLiteral("CODLABORATORIO"), 5}});
    }
    // Retorno/ is empty: the caller of this mode puts nothing there.
    EXPECT_EQ(inst.executar(banco, QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("APAGARBD")), 0);
    // An empty result after the short wait means that this mode did not start the main program.
    EXPECT_EQ(inst.reinicio(300), QByteArray());
    db::Database d = db::Database::attach(banco, testsupport::Owner, testsupport::OwnerPassword);
    EXPECT_EQ(testsupport::count(d, QStringLiteral("LABORATORIO")), 0);
}
