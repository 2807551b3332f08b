// The update with its rebuild killed at random moments: the live database
// always attaches whole, at the old version or the new one, and the next
// run finishes and leaves nothing of the killed one behind.

#include "Instalacao.h"

#include "core/IniFile.h"
#include "support/db/TestDatabase.h"
#include "tools/schema/Schema.h"
#include "tools/maintenance/ConfiguracaoIni.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

using maintenancetest::Instalacao;

namespace {

// What tells a whole database from a damaged one: its version and its number of stored procedures.
// The -1 defaults match no real state.
struct Estado
{
    int versao = -1;
    int procedimentos = -1;
};

// Attaching is itself part of the check, since a broken file would not open. The connection is
// closed before returning, so the next program run finds the database free.
Estado ler(const QString &banco)
{
    Estado e;
    db::Database b = db::Database::attach(banco, maintenancetest::Usuario, maintenancetest::Senha);
    e.versao = testsupport::scalar(b, QStringLiteral("SELECT VERSAO FROM VERSAOFDB")).toInt();
    e.procedimentos = testsupport::scalar(b, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES")).toInt();
    b.detach();
    return e;
}

// Lowers only the stored version number. The schema stays as it was, yet the updater sees an older
// database and does its whole run again.
void versao30(const QString &banco)
{
    db::Database b = db::Database::attach(banco, maintenancetest::Usuario, maintenancetest::Senha);
    testsupport::immediate(b, QStringLiteral("UPDATE VERSAOFDB SET VERSAO = 30"));
    b.detach();
}

TEST(RebuildKillTest, LiveDatabaseIsAlwaysWhole)
{
    Instalacao inst;
    inst.instalarBanco();
    const QString programa = inst.instalarPrograma(QStringLiteral("SchemaUpdater"), inst.sistema());
    // The reference database's count is the yardstick for every later check.
    const int procedimentos = ler(inst.banco()).procedimentos;

    // How long one whole run takes here.
    versao30(inst.banco());
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_EQ(inst.executar(programa, {}).codigo, 0);
    const qint64 duracao = relogio.elapsed();

    const unsigned semente = std::random_device{}();
    std::mt19937 gerador(semente);
    // Measured on this machine, so the kills spread over the whole run whether it is fast or slow.
    std::uniform_int_distribution<qint64> momento(0, duracao);
    for (int i = 0; i < 10; ++i) {
        // Needed in each round, because a run that finished before its kill leaves the current
        // version behind.
        versao30(inst.banco());
        const qint64 ms = momento(gerador);
        QProcess p;
        inst.iniciar(p, programa, {});
        // False means the program was still running when the time was up; it is killed and waited
        // for, so that nothing holds the database when ler attaches.
        if (!p.waitForFinished(static_cast<int>(ms))) {
            p.kill();
            p.waitForFinished();
        }
        const Estado e = ler(inst.banco());
        EXPECT_TRUE(e.versao == 30 || e.versao == schema::CurrentVersion) << "seed " << semente << " kill at " << ms << " ms";
        // The count must match at either version, as versao30 leaves the procedures alone; a
        // half-built database put in place would have fewer.
        EXPECT_EQ(e.procedimentos, procedimentos) << "seed " << semente << " kill at " << ms << " ms";
        // A kill among the rows leaves the flag set; the next run restores instead of going on.
        inst.configurar([](maintenance::Configuracao &c) { c.FLAGATAULIZACAOBANCO = QStringLiteral("NAO"); });
    }

    versao30(inst.banco());
    ASSERT_EQ(inst.executar(programa, {}).codigo, 0);
    EXPECT_EQ(ler(inst.banco()).versao, schema::CurrentVersion);
    // Neither the backup file nor the half-built database may remain, whether from this run or
    // from one of the ten killed before it.
    EXPECT_FALSE(QFileInfo::exists(inst.db() + QStringLiteral("QUILLOTRA.GBK")));
    EXPECT_FALSE(QFileInfo::exists(inst.banco() + QStringLiteral(".reconstruindo")));
}

// The update killed among its rows: the next run either finds nothing
// begun and finishes, or finds the run interrupted and brings back the
// backup without running a row.
TEST(UpdateKillTest, NextRunNeverGoesOnWithAHalfUpdatedDatabase)
{
    Instalacao inst;
    inst.instalarBanco();
    const QString programa = inst.instalarPrograma(QStringLiteral("SchemaUpdater"), inst.sistema());
    // Stands in for the real Restaurador and appends its first three arguments to a file beside
    // itself. Since it appends, a second call would add a line and fail the comparison below.
    inst.instalarScript(inst.raiz() + QStringLiteral("Restaurador"),
                        "printf '%s|%s|%s\\n' \"$1\" \"$2\" \"$3\" >> \"$(dirname \"$0\")/restaurador.txt\"\n");
    testsupport::TempDir modelo;
    const QString v17 = modelo.file(QStringLiteral("V17.FDB"));
    // Built once and copied for each round. It is detached at once, so the file is complete and
    // closed before the first copy.
    schema::buildDatabase(v17, 17, QStringLiteral("VANTORIM"), maintenancetest::Usuario, maintenancetest::Senha).detach();
    const QString marcador = inst.backup() + QStringLiteral("VANTORIM_5.04.03_01-01-2026_10-00-00.BKP");
    const QString restaurador = inst.raiz() + QStringLiteral("restaurador.txt");
    // Brings back everything a round can change: the database at version 17, the flag, the backup
    // marker and the record of restore calls. The old database is removed first because
    // QFile::copy does not overwrite.
    auto preparar = [&] {
        QFile::remove(inst.banco());
        QFile::copy(v17, inst.banco());
        QFile::setPermissions(inst.banco(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        inst.configurar([](maintenance::Configuracao &c) { c.FLAGATAULIZACAOBANCO = QStringLiteral("NAO"); });
        testsupport::writeFile(marcador, {});
        QFile::remove(restaurador);
    };

    preparar();
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_EQ(inst.executar(programa, {}).codigo, 0);
    const qint64 duracao = relogio.elapsed();

    const unsigned semente = std::random_device{}();
    std::mt19937 gerador(semente);
    std::uniform_int_distribution<qint64> momento(0, duracao);
    // Chance decides how many of the five kills fall among the rows, so the number is only
    // reported with the test's results, not checked.
    int interrompidas = 0;
    for (int i = 0; i < 5; ++i) {
        preparar();
        const qint64 ms = momento(gerador);
        QProcess p;
        inst.iniciar(p, programa, {});
        if (!p.waitForFinished(static_cast<int>(ms))) {
            p.kill();
            p.waitForFinished();
        }
        // Read before the next run, which may change the flag. It decides which of the two
        // outcomes below is expected.
        const bool interrompida = core::IniFile(inst.ini()).readString(QStringLiteral("QUILLOTRA"),
                                                                       QStringLiteral("FLAGATAULIZACAOBANCO")) == QLatin1String("SIM");
        // The version the kill left behind, which shows later whether the second run executed any
        // row.
        const int depoisDoKill = ler(inst.banco()).versao;
        // The second run needs the marker, whatever the first one did with it.
        testsupport::writeFile(marcador, {});
        const auto r = inst.executar(programa, {});
        const QString contexto = QStringLiteral("seed %1 kill at %2 ms").arg(semente).arg(ms);
        if (interrompida) {
            ++interrompidas;
            EXPECT_EQ(r.codigo, 1) << contexto.toStdString();
            // An unchanged version means that no row ran on the half-updated database.
            EXPECT_EQ(ler(inst.banco()).versao, depoisDoKill) << contexto.toStdString();
            // One call with three arguments: "restore", the marker's path with ".BKP" replaced by
            // ".ZIP", and "s". trimmed() drops the newline the script prints.
            EXPECT_EQ(QString::fromUtf8(testsupport::readFile(restaurador)).trimmed(),
                      QStringLiteral("restore|") + marcador.chopped(4) + QStringLiteral(".ZIP|s"))
                << contexto.toStdString();
        } else {
            EXPECT_EQ(r.codigo, 0) << contexto.toStdString();
            EXPECT_EQ(ler(inst.banco()).versao, schema::CurrentVersion) << contexto.toStdString();
            // The script creates this file on its first call, so its absence means that no restore
            // was asked for.
            EXPECT_FALSE(QFileInfo::exists(restaurador)) << contexto.toStdString();
        }
    }
    ::testing::Test::RecordProperty("interrupted", interrompidas);
}

} // namespace
