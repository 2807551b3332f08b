// The update with its rebuild killed at random moments: the live database
// always attaches whole, at the old version or the new one, and the next
// run finishes and leaves nothing of the killed one behind.

#include "Instalacao.h"

#include "support/db/TestDatabase.h"
#include "tools/maintenance/ConfiguracaoIni.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

using maintenancetest::Instalacao;

namespace {

struct Estado
{
    int versao = -1;
    int procedimentos = -1;
};

Estado ler(const QString &banco)
{
    Estado e;
    db::Database b = db::Database::attach(banco, maintenancetest::Usuario, maintenancetest::Senha);
    e.versao = testsupport::scalar(b, QStringLiteral("SELECT VERSAO FROM VERSAOFDB")).toInt();
    e.procedimentos = testsupport::scalar(b, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES")).toInt();
    b.detach();
    return e;
}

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
    const int procedimentos = ler(inst.banco()).procedimentos;

    // How long one whole run takes here.
    versao30(inst.banco());
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_EQ(inst.executar(programa, {}).codigo, 0);
    const qint64 duracao = relogio.elapsed();

    const unsigned semente = std::random_device{}();
    std::mt19937 gerador(semente);
    std::uniform_int_distribution<qint64> momento(0, duracao);
    for (int i = 0; i < 10; ++i) {
        versao30(inst.banco());
        const qint64 ms = momento(gerador);
        QProcess p;
        inst.iniciar(p, programa, {});
        if (!p.waitForFinished(static_cast<int>(ms))) {
            p.kill();
            p.waitForFinished();
        }
        const Estado e = ler(inst.banco());
        EXPECT_TRUE(e.versao == 30 || e.versao == 31) << "seed " << semente << " kill at " << ms << " ms";
        EXPECT_EQ(e.procedimentos, procedimentos) << "seed " << semente << " kill at " << ms << " ms";
        // A kill among the rows leaves the flag set; the next run restores instead of going on.
        inst.configurar([](maintenance::Configuracao &c) { c.FLAGATAULIZACAOBANCO = QStringLiteral("NAO"); });
    }

    versao30(inst.banco());
    ASSERT_EQ(inst.executar(programa, {}).codigo, 0);
    EXPECT_EQ(ler(inst.banco()).versao, 31);
    EXPECT_FALSE(QFileInfo::exists(inst.db() + QStringLiteral("QUILLOTRA.GBK")));
    EXPECT_FALSE(QFileInfo::exists(inst.banco() + QStringLiteral(".reconstruindo")));
}

} // namespace
