/*
 * Provides the database, data module and sample entities that the entity tests run on. Each test
 * gets a fresh copy of the reference database, set up as the process-wide connection, while the
 * data module lives on from test to test. Its data sets are therefore closed before and after each
 * test. Teste moves values between its own fields and whichever data set is current, and Vazia
 * overrides nothing, to show the base class behaviour.
 */
#pragma once

#include "foundation/db/Db.h"
#include "foundation/connection/DataModule.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/entity/EntidadeGenerica.h"
#include "foundation/utils/Globals.h"
#include "platform/Paths.h"
#include "support/db/TestDatabase.h"

#include <QDir>

#include <gtest/gtest.h>

namespace entitytest {

// The package data module of the test entity: a key-or-all look-up and a
// plain list of table TESTE.
struct DmTeste : entity::DataModule
{
    // The members are initialised in the order they are declared, so each provider exists before
    // the data set that takes its address. The order of the add calls is also the component order
    // in which an active data set is searched for.
    DmTeste()
        : dspTeste(addProvider(QStringLiteral("dspTeste"),
                               QStringLiteral("SELECT CODIGO, NOME FROM TESTE"
                                              " WHERE (CODIGO = :P_CODIGO OR (:P_TODOS) = 'T') ORDER BY CODIGO")))
        , cdsTeste(addDataSet(QStringLiteral("cdsTeste"), &dspTeste))
        , dspLista(addProvider(QStringLiteral("dspLista"), QStringLiteral("SELECT CODIGO, NOME FROM TESTE ORDER BY CODIGO")))
        , cdsLista(addDataSet(QStringLiteral("cdsLista"), &dspLista))
    {
        dspTeste.setTableName(QStringLiteral("TESTE"));
        dspTeste.setKeyFields({QStringLiteral("CODIGO")});
        dspLista.setTableName(QStringLiteral("TESTE"));
    }

    // These are references to the components the base class hands out, not copies, so changes made
    // through them reach the module's own objects.
    ds::Provider &dspTeste;
    ds::DataSet &cdsTeste;
    ds::Provider &dspLista;
    ds::DataSet &cdsLista;
};

// Inline, so that the test files including this header share one holder and with it one data
// module.
inline entity::PackageDataModule<DmTeste> dmTeste;

inline DmTeste &criaDmTeste()
{
    return dmTeste.get();
}

// An entity of table TESTE.
class Teste : public EntidadeGenerica
{
public:
    using EntidadeGenerica::setAtributo;

    Teste()
    {
        DmTeste &dm = criaDmTeste();
        setCurrentDm(&dm);
        usar(dm.cdsTeste, dm.dspTeste);
    }

    // Makes a data set and its provider the working set. The provider also stands in as the query,
    // so the three always change together.
    void usar(ds::DataSet &cds, ds::Provider &provider)
    {
        setCurrentCds(&cds);
        setCurrentQry(&provider);
        setCurrentDsp(&provider);
    }

    // Key-or-all look-up: the row count, the first row copied.
    int recuperarTeste(int cod, bool todos = false)
    {
        DmTeste &dm = criaDmTeste();
        // Returns to the look-up pair, as a test may have switched to the list.
        usar(dm.cdsTeste, dm.dspTeste);
        // Clearing comes first: a P_TODOS of 'T' left from an earlier call would turn a look-up by
        // key into a list of the whole table.
        clearParameters(&dm.dspTeste);
        if (todos)
            dm.dspTeste.setParam(QStringLiteral("P_TODOS"), ds::Value(QStringLiteral("T")));
        else
            dm.dspTeste.setParam(QStringLiteral("P_CODIGO"), ds::Value(qint64(cod)));
        entity::reopen(dm.cdsTeste);
        // With no row found, codigo and nome keep their former values. Tests rely on this to
        // prepare a record before opening an empty table.
        const int n = dm.cdsTeste.recordCount();
        if (n > 0)
            getAtributo();
        return n;
    }

    // Copies the fields into the current record, which must already be open for insert or edit;
    // the save methods of the base class see to that.
    void setAtributo() override
    {
        getCurrentCds()->fieldByName(QStringLiteral("CODIGO")).setInteger(codigo);
        getCurrentCds()->fieldByName(QStringLiteral("NOME")).setString(nome);
    }
    void getAtributo() override
    {
        const ds::Row r = getCurrentCds()->current();
        codigo = r.asInteger(QStringLiteral("CODIGO"));
        nome = r.asString(QStringLiteral("NOME"));
    }

    int codigo = -1;
    QString nome;
};

// An entity that overrides nothing.
class Vazia : public EntidadeGenerica
{
};

inline const QString Usuario = testsupport::Owner;
inline const QString Senha = testsupport::OwnerPassword;

// A copy of the reference database with a table TESTE, connected as the
// process's shared connection; a program folder with FERROLO.INI (VANTORIM).
class EntityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        programa = dir.path() + QStringLiteral("/prog/");
        QDir().mkpath(programa);
        // The program folder and its FERROLO.INI are in place before any entity is created.
        platform::setProgramFolderForTests(programa);
        testsupport::writeFile(programa + QStringLiteral("FERROLO.INI"),
                               "[SORVANE]\r\nSUBMODEL=Q0005\r\n[VANTORIM]\r\n");
        // Filled in beforehand, because an entity created with an empty edition reads the
        // configuration.
        Utils::CompanyStr = QStringLiteral("VANTORIM");

        // A copy of the reference database, plus a table of our own.
        const QString arquivo = testsupport::copyReferenceDatabase(dir, QStringLiteral("entity.fdb"));
        DmQuillotra::instance().configure(arquivo, Usuario, Senha);
        ASSERT_TRUE(DmQuillotra::instance().connect()) << DmQuillotra::instance().errorText().toStdString();
        // The constraint gives the tests a simple way to have a SYSPARAM row refused: a negative
        // GRUPOPRECO.
        exec({QStringLiteral("CREATE TABLE TESTE (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))"),
              QStringLiteral("ALTER TABLE SYSPARAM ADD CONSTRAINT CHK_TESTE_GRUPOPRECO CHECK (GRUPOPRECO >= 0)")});
        criaDmTeste().closeActiveDataSets();
    }

    void TearDown() override
    {
        // Data sets are closed while the connection still exists. The disconnect in turn comes
        // before dir is destroyed, which happens after this method.
        criaDmTeste().closeActiveDataSets();
        DmQuillotra::instance().disconnect();
        platform::setProgramFolderForTests({});
        Utils::CompanyStr.clear();
        Utils::codLicenca = 0;
    }

    // Runs statements in one committed transaction of their own.
    void exec(const QStringList &sqls) { testsupport::immediate(DmQuillotra::instance().database(), sqls); }

    // "CODIGO=NOME" of every committed row of TESTE.
    QStringList tabela()
    {
        // COALESCE keeps a row whose NOME is null visible as "1=", because joining text with null
        // would make the whole result null.
        return testsupport::column(DmQuillotra::instance().database(),
                                   QStringLiteral("SELECT CODIGO || '=' || COALESCE(NOME, '') FROM TESTE ORDER BY CODIGO"));
    }

    testsupport::TempDir dir;
    // Program folder with a trailing slash, as file names are appended to it directly.
    QString programa;
};

} // namespace entitytest
