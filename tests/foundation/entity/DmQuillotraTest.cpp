#include "EntityFixture.h"

using namespace entitytest;

TEST_F(EntityTest, ConnectionFailureIsReportedWithItsText)
{
    DmQuillotra &dm = DmQuillotra::instance();
    dm.configure(dir.file(QStringLiteral("nao-existe.fdb")), Usuario, Senha);
    EXPECT_FALSE(dm.isConnected());
    EXPECT_FALSE(dm.connect());
    EXPECT_FALSE(dm.errorText().isEmpty());
    EXPECT_THROW(dm.database(), db::Error);

    dm.configure({}, {}, {});
    EXPECT_FALSE(dm.connect());
    EXPECT_FALSE(dm.errorText().isEmpty());
}

TEST_F(EntityTest, DisconnectRollsBackTheOpenTransaction)
{
    DmQuillotra &dm = DmQuillotra::instance();
    const QString arquivo = dm.databaseFile();
    dm.startTransaction();
    {
        db::Statement q(*dm.transaction(), QStringLiteral("INSERT INTO TESTE VALUES (1, 'um')"));
        q.execute();
    }
    dm.disconnect();
    EXPECT_FALSE(dm.isConnected());
    EXPECT_EQ(dm.transaction(), nullptr);
    ASSERT_TRUE(dm.connect());
    EXPECT_EQ(dm.databaseFile(), arquivo);
    EXPECT_TRUE(tabela().isEmpty());
}

// Providers of data modules follow the holder: into the open transaction and
// out of it, and onto another database when it is configured.
TEST_F(EntityTest, DataModuleProvidersFollowTheConnectionAndTheTransaction)
{
    DmQuillotra &dm = DmQuillotra::instance();
    DmTeste &modulo = criaDmTeste();
    dm.startTransaction();
    EXPECT_EQ(modulo.dspLista.transaction(), dm.transaction());
    {
        db::Statement q(*dm.transaction(), QStringLiteral("INSERT INTO TESTE VALUES (1, 'um')"));
        q.execute();
    }
    modulo.cdsLista.refresh();   // reads inside the transaction: sees its own insert
    EXPECT_EQ(modulo.cdsLista.recordCount(), 1);
    dm.rollback();
    EXPECT_EQ(modulo.dspLista.transaction(), nullptr);
    modulo.cdsLista.refresh();
    EXPECT_EQ(modulo.cdsLista.recordCount(), 0);

    // Another database: the same module reads there.
    const QString outro = dir.file(QStringLiteral("outro.fdb"));
    {
        db::Database d = db::Database::create(outro, Usuario, Senha);
        db::Transaction tr(d);
        d.executeImmediate(QStringLiteral("CREATE TABLE TESTE (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))"), tr);
        tr.commit();
        db::Transaction tr2(d);
        db::Statement(tr2, QStringLiteral("INSERT INTO TESTE VALUES (5, 'cinco')")).execute();
        tr2.commit();
    }
    dm.configure(outro, Usuario, Senha);
    ASSERT_TRUE(dm.connect());
    entity::reopen(modulo.cdsLista);
    EXPECT_EQ(modulo.cdsLista.recordCount(), 1);

    // A provider of no module is pointed at it by bind.
    ds::Provider solto;
    solto.setSql(QStringLiteral("SELECT CODIGO FROM TESTE"));
    dm.bind(solto);
    ds::DataSet lista;
    lista.setProvider(&solto);
    lista.open();
    EXPECT_EQ(lista.recordCount(), 1);
}

// DATABASE as configured: a server's database is attached as written, a file
// (Windows-style or not) becomes a native path.
TEST(DmQuillotraCaminho, AServersDatabaseIsTakenAsItIs)
{
    EXPECT_EQ(DmQuillotra::caminhoBanco(QStringLiteral("servidor/3051:/srv/db/QUILLOTRA.FDB")),
              QStringLiteral("servidor/3051:/srv/db/QUILLOTRA.FDB"));
    EXPECT_EQ(DmQuillotra::caminhoBanco(QStringLiteral(" localhost:/srv/q.fdb ")), QStringLiteral("localhost:/srv/q.fdb"));
    EXPECT_EQ(DmQuillotra::caminhoBanco(QStringLiteral("C:\\NAO-EXISTE\\DB\\QUILLOTRA.FDB")),
              QStringLiteral("/NAO-EXISTE/DB/QUILLOTRA.FDB"));
    EXPECT_EQ(DmQuillotra::caminhoBanco(QStringLiteral("/srv/db/q.fdb")), QStringLiteral("/srv/db/q.fdb"));
}
