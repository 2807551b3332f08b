/*
 * Exercises EntidadeGenerica through the small entities of the fixture: navigation, saves,
 * parameters, error reporting, transactions and configuration. Attribute values go from the entity
 * into its working data set, and from there through the provider to table TESTE, which tabela()
 * reads back independently. That second look matters because several methods answer 0 both when
 * they succeed and when they do nothing. Entities of the same kind share one data module, so a
 * look-up by one changes what another sees.
 */
#include "tools/schema/CommandTable.h"
#include "EntityFixture.h"

#include "core/Win1252.h"
#include "foundation/entity/DmClasseGenerica.h"

using namespace entitytest;

namespace {

// One navigation step and the value it must return: the record number reached, or 0 when nothing
// moved.
struct Navegacao
{
    const char *passo;
    int esperado;
};

// A name other than first, last or next runs prior().
int mover(Teste &t, const std::string &passo)
{
    if (passo == "first") return t.first();
    if (passo == "last") return t.last();
    if (passo == "next") return t.next();
    return t.prior();
}

} // namespace

TEST_F(EntityTest, NavigationAndRecordCountFollowTheCursorRules)
{
    Teste t;
    // Closed working data set: nothing moves, no count.
    EXPECT_EQ(t.getRecordCount(), -1);
    for (const char *p : {"first", "last", "next", "prior"})
        EXPECT_EQ(mover(t, p), 0) << p;

    // Open but empty.
    EXPECT_EQ(t.recuperarTeste(0, true), 0);
    // An open data set without rows answers -1, the same as a closed one, not 0.
    EXPECT_EQ(t.getRecordCount(), -1);
    EXPECT_EQ(t.next(), 0);

    exec({QStringLiteral("INSERT INTO TESTE VALUES (1, 'um')"), QStringLiteral("INSERT INTO TESTE VALUES (2, 'dois')"),
          QStringLiteral("INSERT INTO TESTE VALUES (3, 'tres')")});
    ASSERT_EQ(t.recuperarTeste(0, true), 3);
    EXPECT_EQ(t.getRecordCount(), 3);
    // The steps form one sequence: each expected value depends on where the step before left the
    // cursor. It starts on record 1, so the first next gives 2.
    const Navegacao passos[] = {
        {"next", 2}, {"next", 3}, {"prior", 2}, {"first", 1}, {"next", 2}, {"next", 3},
        {"next", 3},   // onto the end: the cursor stays on the last record
        {"next", 0},   // past the end: nothing moves any more
        {"first", 0}, {"prior", 0},
    };
    for (const Navegacao &p : passos)
        EXPECT_EQ(mover(t, p.passo), p.esperado) << p.passo;
    // Although the last steps answered 0, the cursor is still on record 3. The refresh lifts that
    // blocked state, after which first() works again and returns 1.
    EXPECT_EQ(t.getCurrentCds()->recNo(), 3);
    EXPECT_EQ(t.refresh(), 0);
    EXPECT_EQ(t.first(), 1);
}

TEST_F(EntityTest, AdicionarInsertsOnlyFromBrowseAndFailsOnAClosedDataSet)
{
    Teste t;
    t.codigo = 1;
    t.nome = QStringLiteral("um");
    EXPECT_THROW(t.adicionar(), std::exception);   // inactive
    EXPECT_TRUE(tabela().isEmpty());

    // The table is empty, so this opens the data set without loading a row, and codigo and nome
    // keep the values set above.
    t.recuperarTeste(0, true);
    EXPECT_EQ(t.adicionar(), 0);
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("1=um")});
    EXPECT_EQ(t.getCurrentCds()->changeCount(), 0);

    // While the data set is being edited nothing happens.
    t.getCurrentCds()->edit();
    // The 0 returned below is the same answer as for a successful insert; the unchanged table is
    // what shows that row 2 was not saved.
    t.codigo = 2;
    EXPECT_EQ(t.adicionar(), 0);
    t.getCurrentCds()->cancel();
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("1=um")});
}

TEST_F(EntityTest, AdicionarMemoriaPostsWithoutApplying)
{
    Teste t;
    t.recuperarTeste(0, true);
    t.codigo = 5;
    t.nome = QStringLiteral("cinco");
    EXPECT_EQ(t.adicionarMemoria(), 0);
    // The new record waits in the change log: one pending change, and nothing in the database
    // until applyUpdate() sends it. The 0 returned there is the number of refused changes.
    EXPECT_EQ(t.getCurrentCds()->changeCount(), 1);
    EXPECT_TRUE(tabela().isEmpty());
    EXPECT_EQ(t.applyUpdate(), 0);
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("5=cinco")});
}

TEST_F(EntityTest, AlterarSavesTheFirstRowFoundAndNothingWhenNoneIsFound)
{
    exec({QStringLiteral("INSERT INTO TESTE VALUES (1, 'um')")});
    Teste t;
    // With no row found, alterar() has nothing to edit and answers 0. After the successful look-up
    // of key 1 it answers 1 for the row saved.
    EXPECT_EQ(t.recuperarTeste(9), 0);
    t.codigo = 9;
    t.nome = QStringLiteral("nove");
    EXPECT_EQ(t.alterar(), 0);
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("1=um")});

    ASSERT_EQ(t.recuperarTeste(1), 1);
    t.nome = QStringLiteral("UM");
    EXPECT_EQ(t.alterar(), 1);
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("1=UM")});
}

TEST_F(EntityTest, RemoverDeletesOnlyWhileBrowsing)
{
    exec({QStringLiteral("INSERT INTO TESTE VALUES (1, 'um')"), QStringLiteral("INSERT INTO TESTE VALUES (2, 'dois')")});
    Teste t;
    ASSERT_EQ(t.recuperarTeste(0, true), 2);
    // remover() is tried in the edit state and then in the insert state. Both times it answers 0
    // and leaves the two rows alone.
    t.getCurrentCds()->edit();
    EXPECT_EQ(t.remover(), 0);
    t.getCurrentCds()->cancel();
    t.getCurrentCds()->insert();
    EXPECT_EQ(t.remover(), 0);
    t.getCurrentCds()->cancel();
    EXPECT_EQ(tabela().size(), 2);

    // Puts the cursor on row 1, the one to be deleted. A successful removal also answers 0, so the
    // table is checked afterwards.
    t.first();
    EXPECT_EQ(t.remover(), 0);
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("2=dois")});

    // This entity never gets a working data set, which remover() reports as -1.
    Vazia semTriplice;
    EXPECT_EQ(semTriplice.remover(), -1);
}

TEST_F(EntityTest, RecuperarClearsTheParametersAndLoadsTheFirstRow)
{
    exec({QStringLiteral("INSERT INTO TESTE VALUES (4, 'quatro')"), QStringLiteral("INSERT INTO TESTE VALUES (7, 'sete')")});
    Teste t;
    DmTeste &dm = criaDmTeste();
    // The key-or-all query with every parameter cleared finds nothing.
    dm.dspTeste.setParam(QStringLiteral("P_TODOS"), ds::Value(QStringLiteral("T")));
    // recuperar() clears the P_TODOS value set just before. With both parameters null neither side
    // of the OR is true, so no row matches; had 'T' survived, the answer would be 2.
    EXPECT_EQ(t.recuperar(), 0);

    // The plain list has no parameters to lose, so the same call now finds both rows and copies
    // the first, 4 and "quatro", into the entity.
    t.usar(dm.cdsLista, dm.dspLista);
    EXPECT_EQ(t.recuperar(), 2);
    EXPECT_EQ(t.codigo, 4);
    EXPECT_EQ(t.nome, QStringLiteral("quatro"));
}

// A save the database refuses is a failure, not a success: the writer raises
// (entity wrappers return -1) and the refused change leaves the data set.
TEST_F(EntityTest, RefusedSavesAreReportedAndUndone)
{
    exec({QStringLiteral("INSERT INTO TESTE VALUES (1, 'um')"), QStringLiteral("INSERT INTO TESTE VALUES (2, 'dois')")});
    Teste t;
    ASSERT_EQ(t.recuperarTeste(0, true), 2);

    // Key 1 is already taken, so the insert must be refused by the primary key.
    t.codigo = 1;
    t.nome = QStringLiteral("repetido");
    try {
        t.adicionar();
        ADD_FAILURE() << "adicionar accepted a duplicate key";
    } catch (const entity::Erro &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY"))) << e.what();
        EXPECT_EQ(EntidadeGenerica::DetectarErrosBD(e), EntidadeGenerica::TErrosFBEnum::efbPKUK);
    }
    // The refused record has been taken out again: no pending change and still the two rows loaded
    // at the start.
    EXPECT_EQ(t.getCurrentCds()->changeCount(), 0);
    EXPECT_EQ(t.getCurrentCds()->recordCount(), 2);

    // alterar onto an existing key
    ASSERT_EQ(t.recuperarTeste(2), 1);
    // Renumbers row 2 to the existing key 1. After the refusal the current record must show 2
    // again, not the value that failed.
    t.codigo = 1;
    EXPECT_THROW(t.alterar(), entity::Erro);
    EXPECT_EQ(t.getCurrentCds()->current().asInteger(QStringLiteral("CODIGO")), 2);

    // remover of a row someone else deleted meanwhile
    ASSERT_EQ(t.recuperarTeste(0, true), 2);
    // Deletes the row behind the back of the data set, which still holds the two rows it loaded.
    exec({QStringLiteral("DELETE FROM TESTE WHERE CODIGO = 1")});
    t.first();
    EXPECT_EQ(t.remover(), -1);
    // The refused removal is undone in memory, so the data set goes back to two rows although the
    // table has just one.
    EXPECT_EQ(t.getCurrentCds()->recordCount(), 2);
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("2=dois")});
}

// A setAtributo that fails half-way must not leave the record open: the
// next save would otherwise answer 0 and save nothing.
TEST_F(EntityTest, AFailedSetAtributoLeavesNoOpenRecord)
{
    struct Falha : Teste
    {
        void setAtributo() override
        {
            // The fields are filled before the exception, so the failure hits a record that is
            // already open and changed.
            Teste::setAtributo();
            if (falhar)
                throw entity::Erro(QStringLiteral("falhou"));
        }
        bool falhar = true;
    };
    exec({QStringLiteral("INSERT INTO TESTE VALUES (1, 'um')")});
    Falha t;
    ASSERT_EQ(t.recuperarTeste(0, true), 1);

    using Salvar = int (EntidadeGenerica::*)();
    // Each of the three save methods goes through the overridden setAtributo(). After the
    // exception the data set must be browsing, with its one row and no pending change.
    for (Salvar salvar : {&EntidadeGenerica::adicionar, &EntidadeGenerica::adicionarMemoria, &EntidadeGenerica::alterar}) {
        t.falhar = true;
        t.codigo = 2;
        t.nome = QStringLiteral("dois");
        EXPECT_THROW((t.*salvar)(), entity::Erro);
        EXPECT_EQ(t.getCurrentCds()->state(), ds::DataSet::State::Browse);
        EXPECT_EQ(t.getCurrentCds()->recordCount(), 1);
        EXPECT_EQ(t.getCurrentCds()->changeCount(), 0);
    }
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("1=um")});

    t.falhar = false;
    // The same object saves normally once the failure is switched off, which an insert or edit
    // left open would have prevented.
    EXPECT_EQ(t.adicionar(), 0);
    EXPECT_EQ(tabela(), (QStringList{QStringLiteral("1=um"), QStringLiteral("2=dois")}));
}

TEST_F(EntityTest, ApplyUpdateCountsRefusalsUnlessTheUpdateErrorHandlerIsHooked)
{
    Vazia vazia;
    // Without a working data set there is nothing to apply, and the answer is -1.
    EXPECT_EQ(vazia.applyUpdate(), -1);

    exec({QStringLiteral("INSERT INTO TESTE VALUES (1, 'um')")});
    Teste t;
    t.recuperarTeste(0, true);
    // Queues two inserts: key 1 collides with the stored row and key 2 is valid. The first
    // applyUpdate() therefore reports one refusal and still stores row 2.
    t.codigo = 1;
    t.adicionarMemoria();
    t.codigo = 2;
    t.adicionarMemoria();
    EXPECT_EQ(t.applyUpdate(), 1);
    EXPECT_TRUE(t.ultimoErroAplicacao().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY")));
    EXPECT_EQ(tabela().size(), 2);   // the other change was applied
    // The refused change stays pending and is refused again. Were row 2 sent a second time, it
    // would collide as well and the result would be 2.
    EXPECT_EQ(t.applyUpdate(), 1);   // an applied change is not applied again

    // With the import handler hooked, the same pending refusal is raised as an exception instead
    // of being counted. The default handler brings the count of 1 back.
    t.setFunctionsProviderImportacao();
    try {
        t.applyUpdate();
        ADD_FAILURE() << "the hooked handler did not raise";
    } catch (const ds::ApplyError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY")));
    }
    t.defaultProviderImportacao();
    EXPECT_EQ(t.applyUpdate(), 1);
}

TEST_F(EntityTest, ResultSetRoundTripAndFailure)
{
    exec({QStringLiteral("INSERT INTO TESTE VALUES (1, 'um')"), QStringLiteral("INSERT INTO TESTE VALUES (2, 'dois')")});
    Teste t;
    t.recuperarTeste(0, true);
    const QVariant pacote = t.getResultSet();
    ASSERT_TRUE(pacote.canConvert<ds::DataPacket>());
    EXPECT_EQ(pacote.value<ds::DataPacket>().recordCount(), 2);

    // The receiving entity gets a data set of its own, since by default it would load the packet
    // into the one it shares with t.
    ds::DataSet outro;
    Teste u;
    u.setCurrentCds(&outro);
    EXPECT_EQ(u.setResultSet(pacote), 0);
    EXPECT_EQ(outro.recordCount(), 2);
    // A variant that holds no data packet gives -1, and so does an entity without a data set.
    EXPECT_EQ(u.setResultSet(QVariant(42)), -1);
    Vazia vazia;
    EXPECT_EQ(vazia.setResultSet(pacote), -1);
}

// An error turned into -1 leaves a line with the operation in the import log.
TEST_F(EntityTest, AnErrorTurnedIntoMinusOneIsLogged)
{
    // Replaces the fixture's FERROLO.INI with one that turns the import log on.
    testsupport::writeFile(programa + QStringLiteral("FERROLO.INI"),
                           "[SORVANE]\r\nSUBMODEL=Q0005\r\n[VANTORIM]\r\nGRAVARLOGIMPORTACAO=SIM\r\n");
    Teste t;
    EXPECT_EQ(t.setResultSet(QVariant(42)), -1);
    EXPECT_EQ(Vazia().remover(), -1);
    // The log is stored as Windows-1252 and must be decoded before it is compared with accented
    // text.
    QStringList linhas = core::fromWin1252(testsupport::readFile(programa + QStringLiteral("LOGIMPORTACAO.TXT")))
                             .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Keeps what follows the first "] ". A line such as "[stamp] [ERRO] text" becomes "[ERRO]
    // text", as later separators stay in place.
    for (QString &l : linhas)
        l = l.section(QStringLiteral("] "), 1);   // without the time stamp
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0], QStringLiteral("[ERRO] EntidadeGenerica::setResultSet: O valor não é um pacote de dados"));
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("[ERRO] EntidadeGenerica::remover: "))) << linhas[1].toStdString();
}

TEST_F(EntityTest, WorkingTripleHelpers)
{
    Teste t;
    DmTeste &dm = criaDmTeste();
    EXPECT_EQ(t.getCurrentCds(QStringLiteral("cdsLista")), &dm.cdsLista);
    // Component names are compared with case, so the lower-case spelling finds nothing.
    EXPECT_EQ(t.getCurrentCds(QStringLiteral("cdslista")), nullptr);

    // The first active data set in component order becomes the working one.
    entity::reopen(dm.cdsLista);
    // Empties the working set, so that verificaClientDataSetAtivo() has to find it again from the
    // data module. cdsLista is the one open at this point.
    t.setCurrentCds(nullptr);
    t.setCurrentDsp(nullptr);
    t.verificaClientDataSetAtivo();
    EXPECT_EQ(t.getCurrentCds(), &dm.cdsLista);
    EXPECT_EQ(t.getCurrentDsp(), &dm.dspLista);
    EXPECT_EQ(t.getCurrentQry(), &dm.dspLista);
    // Now both data sets are open. cdsTeste is chosen because DmTeste adds it before cdsLista.
    t.recuperarTeste(0, true);
    t.verificaClientDataSetAtivo();
    EXPECT_EQ(t.getCurrentCds(), &dm.cdsTeste);

    // fechar() closes the working data set alone; the static call afterwards closes what is still
    // open on the module.
    t.fechar();
    EXPECT_FALSE(dm.cdsTeste.isActive());
    EXPECT_TRUE(dm.cdsLista.isActive());
    EntidadeGenerica::fechaClientDataSetsAtivos(&dm);
    EXPECT_FALSE(dm.cdsLista.isActive());
}

TEST_F(EntityTest, ObjectsOfOneEntityShareOneDataModuleAndItsCursor)
{
    exec({QStringLiteral("INSERT INTO TESTE VALUES (1, 'um')"), QStringLiteral("INSERT INTO TESTE VALUES (2, 'dois')")});
    DmTeste *antes = &criaDmTeste();
    Teste a;
    Teste b;
    EXPECT_EQ(a.getCurrentDm(), antes);
    EXPECT_EQ(b.getCurrentDm(), antes);
    EXPECT_EQ(a.recuperarTeste(0, true), 2);
    EXPECT_EQ(b.recuperarTeste(2), 1);   // b's look-up replaces what a sees
    // a still holds codigo 1 from its own look-up, but its data set is now b's single row.
    // getAtributo() copies that row, hence the 2 below.
    EXPECT_EQ(a.getRecordCount(), 1);
    a.getAtributo();
    EXPECT_EQ(a.codigo, 2);
}

TEST_F(EntityTest, MirrorDataSetFollowsTheWorkingDataSetWhileEnabled)
{
    exec({QStringLiteral("INSERT INTO TESTE VALUES (1, 'um')"), QStringLiteral("INSERT INTO TESTE VALUES (2, 'dois')")});
    Teste t;
    ds::DataSet espelho;
    t.setCurrentInterfaceCds(&espelho);
    t.recuperarTeste(0, true);
    EXPECT_FALSE(espelho.isActive());   // the data source starts disabled

    t.ativaDataSource(true);
    // Enabling comes before the refresh, which then brings the two loaded rows into the mirror.
    t.refresh();
    ASSERT_TRUE(espelho.isActive());
    EXPECT_EQ(espelho.recordCount(), 2);
    t.codigo = 3;
    t.nome = QStringLiteral("tres");
    t.adicionarMemoria();
    // A record posted in memory reaches the mirror too, before anything is applied to the
    // database: 2 + 1 = 3 rows.
    EXPECT_EQ(espelho.recordCount(), 3);
    EXPECT_EQ(espelho.recNo(), t.getCurrentCds()->recNo());

    t.ativaDataSource(false);
    // Once disabled, the mirror keeps its last three rows; it is neither closed nor updated.
    t.refresh();
    EXPECT_EQ(espelho.recordCount(), 3);
}

TEST_F(EntityTest, TransactionNineNineNineSpansSavesUntilCommitOrRollback)
{
    Teste t;
    t.recuperarTeste(0, true);
    t.iniciaTransacao();
    // Transactions do not nest: a second start raises, and the first one stays open for the save
    // below.
    EXPECT_THROW(t.iniciaTransacao(), std::exception);
    t.codigo = 1;
    t.nome = QStringLiteral("um");
    t.adicionar();
    t.rollBackTransacao();
    EXPECT_TRUE(tabela().isEmpty());

    // Reopens the data set after the rollback. The table is empty, so codigo and nome keep 1 and
    // "um" for the second save.
    t.recuperarTeste(0, true);
    t.iniciaTransacao();
    t.adicionar();
    t.comitTransacao();
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("1=um")});
    EXPECT_FALSE(DmQuillotra::instance().inTransaction());
}

TEST_F(EntityTest, SysParamsReadWriteAndTheDatabaseOwnedCount)
{
    exec({QStringLiteral("DELETE FROM SYSPARAM")});
    Teste t;
    // A stale value to be overwritten: with no row in SYSPARAM, the read answers 0 and sets the
    // seven fields to 0.
    t.CLIENTE = 9;
    EXPECT_EQ(t.readSysParams(), 0);
    for (int v : {t.CLIENTE, t.FILIAL, t.TIPOFATURAMENTO, t.FORMADECOMPRA, t.GRUPOPRECO, t.QUANTIDADEPRECOPRODUTO,
                  t.QUANTIDADEPEDIDOS})
        EXPECT_EQ(v, 0);

    t.CLIENTE = 11;
    t.FILIAL = 12;
    t.TIPOFATURAMENTO = 13;
    t.FORMADECOMPRA = 14;
    t.GRUPOPRECO = 15;
    t.QUANTIDADEPRECOPRODUTO = 16;
    t.QUANTIDADEPEDIDOS = 17;
    // The table has no row yet, so this write has to create it.
    EXPECT_EQ(t.writeSysParams(), 0);
    {
        db::Transaction tr(DmQuillotra::instance().database());
        db::Statement q(tr, QStringLiteral("SELECT CLIENTE, GRUPOPRECO, QUANTIDADEPRECOPRODUTO, QUANTIDADEPEDIDOS FROM SYSPARAM"));
        q.execute();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.toInt(0), 11);
        EXPECT_EQ(q.toInt(1), 15);
        // QUANTIDADEPRECOPRODUTO was 16 in the entity, but the write leaves that column alone, so
        // it is null in the new row.
        EXPECT_TRUE(q.isNull(2));
        EXPECT_EQ(q.toInt(3), 17);
        EXPECT_FALSE(q.next());
    }
    // Gives the count a value from the database side. The read must return 500, and the later
    // write with 1 in the entity must not replace it, although GRUPOPRECO does change to 20.
    exec({QStringLiteral("UPDATE SYSPARAM SET QUANTIDADEPRECOPRODUTO = 500")});
    Teste u;
    EXPECT_EQ(u.readSysParams(), 1);
    EXPECT_EQ(u.QUANTIDADEPRECOPRODUTO, 500);
    EXPECT_EQ(u.FORMADECOMPRA, 14);
    u.QUANTIDADEPRECOPRODUTO = 1;
    u.GRUPOPRECO = 20;
    EXPECT_EQ(u.writeSysParams(), 0);
    EXPECT_EQ(u.readSysParams(), 1);
    EXPECT_EQ(u.QUANTIDADEPRECOPRODUTO, 500);
    EXPECT_EQ(u.GRUPOPRECO, 20);

    // A row the database refuses is a failure.
    u.GRUPOPRECO = -5;
    EXPECT_EQ(u.writeSysParams(), -1);
    EXPECT_EQ(u.readSysParams(), 1);
    EXPECT_EQ(u.GRUPOPRECO, 20);

    // No database: every error becomes -1.
    DmQuillotra::instance().configure(dir.file(QStringLiteral("nao-existe.fdb")), Usuario, Senha);
    EXPECT_EQ(u.readSysParams(), -1);
    EXPECT_EQ(u.writeSysParams(), -1);
}

TEST_F(EntityTest, SchemaVersionOfTheReferenceDatabaseAndZeroWithoutARow)
{
    Teste t;
    QString v;
    t.retornaVersaoInternaDB(v);
    EXPECT_EQ(v, QString::number(schema::CurrentVersion));
    exec({QStringLiteral("DELETE FROM VERSAOFDB")});
    t.retornaVersaoDB(v);
    EXPECT_EQ(v, QStringLiteral("0"));
    t.retornaVersaoInternaDB(v);
    EXPECT_EQ(v, QStringLiteral("0"));
    // The two columns get different numbers, so that a mix-up would show: retornaVersaoDB() reads
    // VERSAOSERVIDOR and retornaVersaoInternaDB() reads VERSAO.
    exec({QStringLiteral("INSERT INTO VERSAOFDB (VERSAOSERVIDOR, VERSAO) VALUES (31, 8)")});
    t.retornaVersaoDB(v);
    EXPECT_EQ(v, QStringLiteral("31"));
    t.retornaVersaoInternaDB(v);
    EXPECT_EQ(v, QStringLiteral("8"));
}

TEST_F(EntityTest, CatalogueListsTheColumnsOfATable)
{
    Teste t;
    // Returns the number of columns, 2, and loads the first one into the O_ fields.
    // proximoDescricao() then moves on to NOME, whose size 40 comes from VARCHAR(40).
    EXPECT_EQ(t.buscaDescricao(QStringLiteral("TESTE")), 2);
    EXPECT_EQ(t.O_CAMPO, QStringLiteral("CODIGO"));
    EXPECT_EQ(t.O_TIPO, QStringLiteral("INTEGER"));
    EXPECT_EQ(t.O_NULABILIDADE, QStringLiteral("N"));
    EXPECT_EQ(t.O_INDICE, QStringLiteral("PRIMARY KEY"));
    EXPECT_EQ(t.proximoDescricao(), 2);
    EXPECT_EQ(t.O_CAMPO, QStringLiteral("NOME"));
    EXPECT_EQ(t.O_TAMANHO, 40);
    EXPECT_EQ(t.buscaDescricao(QStringLiteral("NAOEXISTE")), 0);
    // With the catalogue data set closed, asking for the next column answers 0 instead of raising.
    dmClasseGenerica().cdsDescricao.close();
    EXPECT_EQ(t.proximoDescricao(), 0);
}

TEST(EntityErrors, ClassesAndMessages)
{
    using E = EntidadeGenerica::TErrosFBEnum;
    // Maps database error texts to the class and the user message expected for them. A text
    // without a known phrase, such as "deadlock", ends in the unknown class.
    const struct { const char *texto; E classe; const char *mensagem; } casos[] = {
        {"validation error for column \"X\", value \"*** null ***\"", E::efbConstraint,
         "Valor inválidos ou nulos foram encontrados em campos com restrições."},
        {"violation of PRIMARY or UNIQUE KEY constraint \"PK_T\" on table \"T\"", E::efbPKUK,
         "O registro não pode ser importado, campos que não aceitam valores duplicados possuem valores duplicados."},
        {"violation of FOREIGN KEY constraint \"FK_T\"", E::efbFK,
         "O registro não pode ser importado, ocorreu um erro na restrição de chave estrangeira."},
        {"Record not found or changed by another user", E::efbConflito,
         "O registro foi modificado ou deletado por outro usuário. Os dados do registro serão recarregados."},
        {"deadlock", E::efbDesconhecido, "Erro desconhecido!"},
        // The first class in the list wins.
        {"violation of FOREIGN KEY ... validation error", E::efbConstraint,
         "Valor inválidos ou nulos foram encontrados em campos com restrições."},
    };
    for (const auto &c : casos) {
        // The same two codes are used for each case, so the class can come from nothing but the
        // message text.
        const db::Error erro(QString::fromUtf8(c.texto), -530, 335544466);
        EXPECT_EQ(EntidadeGenerica::DetectarErrosBD(erro), c.classe) << c.texto;
        QString mensagem;
        EntidadeGenerica::verificaError(erro, mensagem);
        EXPECT_EQ(mensagem, QString::fromUtf8(c.mensagem)) << c.texto;
    }
}

TEST_F(EntityTest, ConstructionDefaultsAndSharedGlobals)
{
    Teste t;
    EXPECT_EQ(t.RetornasubClassName(), QStringLiteral("Teste"));
    EXPECT_EQ(t.RetornanumLinhasASaltar(), 1);
    EXPECT_EQ(t.tipoImportacao(), EntidadeGenerica::TTipoImportacao::PARSER);
    EXPECT_EQ(t.tipoExportacao(), EntidadeGenerica::TTipoExportacao::TXT);
    EXPECT_TRUE(t.nomeTabela().isEmpty());
    EXPECT_EQ(t.blockSize(), 1);
    EXPECT_TRUE(dmClasseGenericaExiste());
    // Creating another entity must not replace the shared module, so its address is compared
    // before and after.
    TdmClasseGenerica *dm = &dmClasseGenerica();
    Teste u;
    EXPECT_EQ(&dmClasseGenerica(), dm);

    QString company;
    t.getCompanyGlobal(company);
    EXPECT_EQ(company, QStringLiteral("VANTORIM"));
    // The licence code is a global: set through t, it is read back through u and directly from
    // Utils. TearDown() resets it for the next test.
    t.setCodLicencaUtils(77);
    EXPECT_EQ(u.getCodLicencaUtils(), 77);
    EXPECT_EQ(Utils::codLicenca, 77);
}

TEST_F(EntityTest, AbstractSlotsRaiseWhenNotOverridden)
{
    Vazia v;
    EXPECT_THROW(v.setAtributo(), entity::Erro);
    EXPECT_THROW(v.getAtributo(), entity::Erro);
    // This is the overload that takes a list of texts and a position; it raises just like the one
    // without arguments.
    EXPECT_THROW(v.setAtributo(QStringList{QStringLiteral("1")}, 0), entity::Erro);
    EXPECT_THROW(v.getDataSetImportacao(), entity::Erro);
    EXPECT_EQ(v.RetornasubClassName(), QStringLiteral("Vazia"));
}

// getIniDefs reads the edition and BLOCKSIZE from the configuration; a new
// entity still starts with block size 1.
TEST_F(EntityTest, BlockSizeComesFromTheConfigurationOnlyWhenAsked)
{
    exec({QStringLiteral("INSERT INTO CONFIGURACAO (CHAVE, SUBCHAVE, VALOR) VALUES ('VANTORIM', 'BLOCKSIZE', '7')")});
    Utils::CompanyStr.clear();
    Teste t;   // the empty edition makes the constructor read the configuration
    EXPECT_EQ(Utils::CompanyStr, QStringLiteral("VANTORIM"));
    EXPECT_EQ(t.blockSize(), 1);
    // With false the configured BLOCKSIZE is ignored and the size stays 1; with true the stored 7
    // is taken.
    t.getIniDefs(false);
    EXPECT_EQ(t.blockSize(), 1);
    t.getIniDefs(true);
    EXPECT_EQ(t.blockSize(), 7);
}
