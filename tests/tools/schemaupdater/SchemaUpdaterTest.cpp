// SchemaUpdater run as a process on a laid-out installation, with a stand-in
// restorer and importer that record how they were started.

#include "Instalacao.h"

#include "core/IniFile.h"
#include "platform/Paths.h"
#include "support/db/TestDatabase.h"
#include "tools/maintenance/ConfiguracaoIni.h"
#include "tools/schema/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using maintenancetest::Instalacao;

namespace {

QString ler(const QString &arquivo)
{
    return QString::fromUtf8(testsupport::readFile(arquivo)).trimmed();
}

class SchemaUpdaterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        inst.instalarBanco();
        programa = inst.instalarPrograma(QStringLiteral("SchemaUpdater"), inst.sistema());
        inst.instalarScript(inst.raiz() + QStringLiteral("Restaurador"),
                            "printf '%s|%s|%s\\n' \"$1\" \"$2\" \"$3\" >> \"$(dirname \"$0\")/restaurador.txt\"\n");
    }

    // Opens a new connection on each call, and the caller has to detach it. sql() and versao() do
    // so before returning, so the fixture holds no connection of its own while the program under
    // test works on the file.
    db::Database banco() const
    {
        return db::Database::attach(inst.banco(), maintenancetest::Usuario, maintenancetest::Senha);
    }
    void sql(const QString &texto) const
    {
        db::Database b = banco();
        testsupport::immediate(b, texto);
        b.detach();
    }
    int versao() const
    {
        db::Database b = banco();
        const int v = testsupport::scalar(b, QStringLiteral("SELECT VERSAO FROM VERSAOFDB")).toInt();
        b.detach();
        return v;
    }
    // The INI file is opened anew for each read, because the program changes it from another
    // process and an object made before the run could not be relied on to show that.
    QString chave(const QString &secao, const QString &nome) const
    {
        return core::IniFile(inst.ini()).readString(secao, nome);
    }
    // An empty marker with its file date `minutos` minutes ago.
    void marcador(const QString &nome, int minutos) const
    {
        // The date is set after the content is written, since writing would move it to the
        // present. Opening with ReadWrite does not truncate the file. With minutos = 60 the date
        // becomes now minus 3600 seconds.
        const QString m = testsupport::writeFile(inst.backup() + nome, {});
        QFile f(m);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutos), QFileDevice::FileModificationTime);
    }
    QString restaurador() const { return ler(inst.raiz() + QStringLiteral("restaurador.txt")); }

    Instalacao inst;
    QString programa;
};

// The installed database is already at the current version, so a normal run must end without a
// message box, leave the restorer alone and still tidy up the backup marker.
TEST_F(SchemaUpdaterTest, CurrentVersionRunsNothingAndDeletesTheMarkers)
{
    marcador(QStringLiteral("VANTORIM_5.04.03_01-01-2026_10-00-00.BKP"), 5);
    const auto r = inst.executar(programa, {});
    EXPECT_EQ(r.codigo, 0) << r.caixasJuntas().toStdString();
    EXPECT_TRUE(r.caixas.isEmpty()) << r.caixasJuntas().toStdString();
    EXPECT_EQ(versao(), schema::CurrentVersion);
    EXPECT_EQ(chave(QStringLiteral("QUILLOTRA"), QStringLiteral("FLAGATAULIZACAOBANCO")), QStringLiteral("NAO"));
    EXPECT_EQ(chave(QStringLiteral("QUILLOTRA"), QStringLiteral("SCHEMAUPDATER")), QStringLiteral("1.23.00.00"));
    EXPECT_FALSE(QFileInfo::exists(inst.backup() + QStringLiteral("VANTORIM_5.04.03_01-01-2026_10-00-00.BKP")));
    EXPECT_TRUE(restaurador().isEmpty());
}

// The attempt counter starts at 2, the last value below the refused 3, so this run is still let
// through, and success has to set it back to 0.
TEST_F(SchemaUpdaterTest, UpdateStoresTheVersionAndRebuildsTheFile)
{
    sql(QStringLiteral("UPDATE VERSAOFDB SET VERSAO = 30"));
    inst.configurar([](maintenance::Configuracao &c) { c.TENTATIVASDEATUALIZACAO = 2; });
    // The inode taken here is compared after the run. A file rewritten in place keeps its inode,
    // whereas a rebuilt copy moved over the live name brings its own.
    struct stat antes {};
    ASSERT_EQ(::stat(QFile::encodeName(inst.banco()).constData(), &antes), 0);

    const auto r = inst.executar(programa, {QStringLiteral("finalize2")});
    EXPECT_EQ(r.codigo, 0) << r.caixasJuntas().toStdString();
    EXPECT_TRUE(r.caixas.isEmpty()) << r.caixasJuntas().toStdString();
    EXPECT_EQ(versao(), schema::CurrentVersion);
    EXPECT_EQ(chave(QStringLiteral("QUILLOTRA"), QStringLiteral("TENTATIVASDEATUALIZACAO")), QStringLiteral("0"));
    EXPECT_EQ(chave(QStringLiteral("QUILLOTRA"), QStringLiteral("FLAGATAULIZACAOBANCO")), QStringLiteral("NAO"));
    EXPECT_EQ(chave(QStringLiteral("ATUALIZAR"), QStringLiteral("ATUALIZARINI")), QStringLiteral("SIM"));
    // The rebuilt copy took the live file's place; nothing of the rebuild stays.
    struct stat depois {};
    ASSERT_EQ(::stat(QFile::encodeName(inst.banco()).constData(), &depois), 0);
    EXPECT_NE(antes.st_ino, depois.st_ino);
    EXPECT_FALSE(QFileInfo::exists(inst.db() + QStringLiteral("QUILLOTRA.GBK")));
    EXPECT_FALSE(QFileInfo::exists(inst.banco() + QStringLiteral(".reconstruindo")));
}

// A stored counter of 3 is refused before any row runs: the version stays 30, and the counter
// stays 3, so the refusal does not count as a further attempt.
TEST_F(SchemaUpdaterTest, RefusesFromTheThirdFailedAttempt)
{
    sql(QStringLiteral("UPDATE VERSAOFDB SET VERSAO = 30"));
    inst.configurar([](maintenance::Configuracao &c) { c.TENTATIVASDEATUALIZACAO = 3; });
    const auto r = inst.executar(programa, {});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.caixasJuntas().contains(QStringLiteral("o limite de tentativas foi atingido"))) << r.caixasJuntas().toStdString();
    EXPECT_EQ(versao(), 30);
    EXPECT_EQ(chave(QStringLiteral("QUILLOTRA"), QStringLiteral("TENTATIVASDEATUALIZACAO")), QStringLiteral("3"));
}

// Nothing runs from this installation, so there is no main program to close. That stops
// "finalize", while "finalize2" in the update test above goes through in the same situation.
TEST_F(SchemaUpdaterTest, FinalizeWithoutARunningMainProgramIsRefused)
{
    sql(QStringLiteral("UPDATE VERSAOFDB SET VERSAO = 30"));
    const auto r = inst.executar(programa, {QStringLiteral("finalize")});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.caixasJuntas().contains(QStringLiteral("Não foi possível fechar o Quillotra de Pedidos antes de atualizar!")));
    EXPECT_EQ(versao(), 30);
}

// The names and the file dates of the two markers disagree on purpose: the one named 02-01 is 60
// minutes old, the one named 01-01 only 5. Choosing the first by name would hand the wrong archive
// to the restorer.
TEST_F(SchemaUpdaterTest, FailingRowRestoresTheArchiveOfTheOldestMarker)
{
    // Row 621 alters a procedure that is gone: the run fails there.
    sql(QStringLiteral("DROP PROCEDURE BUSCAR_PRODUTOS_OUTRA_CONDICAO"));
    sql(QStringLiteral("UPDATE VERSAOFDB SET VERSAO = 30"));
    marcador(QStringLiteral("VANTORIM_5.04.03_01-01-2026_10-00-00.BKP"), 5);
    marcador(QStringLiteral("VANTORIM_5.04.03_02-01-2026_10-00-00.BKP"), 60);

    const auto r = inst.executar(programa, {});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.caixasJuntas().contains(QStringLiteral("Alguns problemas foram encontrados"))) << r.caixasJuntas().toStdString();
    // The archive is the marker's path with .BKP turned into .ZIP. Comparing the whole record also
    // proves that the restorer was started just once.
    EXPECT_EQ(restaurador(), QStringLiteral("restore|") + inst.backup()
                                 + QStringLiteral("VANTORIM_5.04.03_02-01-2026_10-00-00.ZIP|s"));
    EXPECT_EQ(versao(), 30);
    EXPECT_EQ(chave(QStringLiteral("QUILLOTRA"), QStringLiteral("TENTATIVASDEATUALIZACAO")), QStringLiteral("1"));
    EXPECT_EQ(chave(QStringLiteral("QUILLOTRA"), QStringLiteral("FLAGATAULIZACAOBANCO")), QStringLiteral("NAO"));
    // Both markers must go, not only the one whose archive was used.
    EXPECT_TRUE(platform::listFiles(inst.backup(), QStringLiteral("*.BKP")).isEmpty());
}

// The database itself is intact and version 30 can be updated, as the update test shows. Only the
// flag left at SIM makes this run fail and turn to the backup.
TEST_F(SchemaUpdaterTest, AnInterruptedRunBringsBackTheBackupInsteadOfGoingOn)
{
    // A run killed among its rows leaves the flag set and the old version stored.
    sql(QStringLiteral("UPDATE VERSAOFDB SET VERSAO = 30"));
    inst.configurar([](maintenance::Configuracao &c) { c.FLAGATAULIZACAOBANCO = QStringLiteral("SIM"); });
    marcador(QStringLiteral("VANTORIM_5.04.03_01-01-2026_10-00-00.BKP"), 5);

    const auto r = inst.executar(programa, {});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(versao(), 30);
    EXPECT_EQ(restaurador(), QStringLiteral("restore|") + inst.backup()
                                 + QStringLiteral("VANTORIM_5.04.03_01-01-2026_10-00-00.ZIP|s"));
}

TEST_F(SchemaUpdaterTest, TransitionStopsWhenTheImporterFails)
{
    // A database of schema 7: the commands bring it to the current version, then the
    // transition starts with the importer's dump, which fails.
    QFile::remove(inst.banco());
    // The database put there by SetUp is removed first to make room for the old schema. The
    // connection returned by the builder is detached at once, before the program needs the file.
    schema::buildDatabase(inst.banco(), 7, QStringLiteral("VANTORIM"), maintenancetest::Usuario,
                          maintenancetest::Senha)
        .detach();
    inst.configurar([](maintenance::Configuracao &c) { c.DATAATUCARGATMP = QStringLiteral("01/02/2026"); });
    // The script records arguments 1, 2 and 6 and two environment variables, then exits with 3.
    // The program still ends with 1, so the importer's code is not passed on.
    inst.instalarScript(inst.sistema() + QStringLiteral("Importador"),
                        "printf '%s|%s|%s|%s|%s\\n' \"$1\" \"$2\" \"$6\" \"$ISC_USER\" \"$ISC_PASSWORD\" "
                        ">> \"$(dirname \"$0\")/importador.txt\"\nexit 3\n");
    marcador(QStringLiteral("VANTORIM_5.04.03_01-01-2026_10-00-00.BKP"), 5);

    const auto r = inst.executar(programa, {});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(versao(), schema::CurrentVersion);
    // Credentials reach the importer through its environment only.
    EXPECT_EQ(ler(inst.sistema() + QStringLiteral("importador.txt")),
              QStringLiteral("||EXPDUMP|SYSDBA|masterkey"));
    EXPECT_FALSE(QFileInfo::exists(inst.db() + QStringLiteral("_QUILLOTRA.FDB")));
    EXPECT_TRUE(QFileInfo::exists(inst.db() + QStringLiteral("QUILLOTRADB.ZIP")));
    // The date waiting in DATAATUCARGATMP must not be taken over as DATAATUCARGA when the
    // transition did not finish.
    EXPECT_TRUE(chave(QStringLiteral("VANTORIM"), QStringLiteral("DATAATUCARGA")).isEmpty());
    EXPECT_EQ(restaurador(), QStringLiteral("restore|") + inst.backup()
                                 + QStringLiteral("VANTORIM_5.04.03_01-01-2026_10-00-00.ZIP|s"));
}

// RESTOREFDB: the exit codes and what happens to the live file.
struct CasoRestore
{
    const char *nome;
    const char *edicao;
    bool comCopia;      // DB/QUILLOTRADB.ZIP present
    bool copiaValida;   // ... and a zip holding the database
    bool comBanco;      // DB/QUILLOTRA.FDB present
    int codigo;         // full code; the process status keeps its low byte
    bool substituido;   // the live file now holds the reference database
};

// GoogleTest finds this overload through the namespace of the type and prints the case name in
// failure messages instead of a dump of the raw bytes.
void PrintTo(const CasoRestore &c, std::ostream *os)
{
    *os << c.nome;
}

class RestoreFdbTest : public ::testing::TestWithParam<CasoRestore>
{
};

TEST_P(RestoreFdbTest, ExitCodeAndLiveFile)
{
    const CasoRestore c = GetParam();
    Instalacao inst{QString::fromLatin1(c.edicao)};
    // A complete installation is laid out first, then single pieces are removed or spoiled to
    // match the row. The live file becomes the text OLD, so an untouched file can be told from a
    // replaced one.
    inst.instalarBanco();
    const QString programa = inst.instalarPrograma(QStringLiteral("SchemaUpdater"), inst.sistema());
    const QString copia = inst.db() + QStringLiteral("QUILLOTRADB.ZIP");
    if (!c.comCopia)
        QFile::remove(copia);
    else if (!c.copiaValida)
        testsupport::writeFile(copia, "not a zip");
    QFile::remove(inst.banco());
    if (c.comBanco)
        testsupport::writeFile(inst.banco(), "OLD");

    const auto r = inst.executar(programa, {QStringLiteral("restorefdb")});
    // A process status carries eight bits: 999 arrives as 231, 998 as 230 and 997 as 229.
    EXPECT_EQ(r.codigo, c.codigo % 256);
    EXPECT_EQ(r.caixas.isEmpty(), c.codigo == 0) << r.caixasJuntas().toStdString();
    // Exit code 0 does not imply a replaced file. The OutraEdicao row ends with 0 and no message
    // box while OLD stays in place.
    if (c.substituido) {
        EXPECT_EQ(testsupport::readFile(inst.banco()), testsupport::readFile(testsupport::installedReferenceDatabasePath()));
    } else if (c.comBanco) {
        EXPECT_EQ(testsupport::readFile(inst.banco()), QByteArray("OLD"));
    }
    // Hidden folders are listed too, so a leftover working folder under DB fails the test whatever
    // the outcome of the row.
    EXPECT_EQ(QDir(inst.db()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RestoreFdbTest,
    ::testing::Values(CasoRestore{"OutraEdicao", "ORVALLE", true, true, true, 0, false},
                      CasoRestore{"Sucesso", "VANTORIM", true, true, true, 0, true},
                      CasoRestore{"SemCopia", "VANTORIM", false, false, true, 999, false},
                      CasoRestore{"SemBanco", "VANTORIM", true, true, false, 997, false},
                      CasoRestore{"CopiaDanificada", "VANTORIM", true, false, true, 998, false}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
