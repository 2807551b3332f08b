/*
 * Runs the company entity against a copy of the reference database: loading from a file, look-up,
 * adding, updating and removing by key. ICompany carries the file into the table and Company reads
 * it back, so the two are checked against each other. A look-up must come before an add, because
 * it opens the shared data set that the add writes to. Results are mostly confirmed by querying
 * the table directly, since 0 can mean success as well as nothing done.
 */
#include "model/company/Company.h"

#include "model/common/ModelTestFixture.h"

namespace {

class Companies : public modeltest::ModelTest
{
protected:
    QStringList tabela()
    {
        // BLOCK is quoted in the query. A row reads as key=name/block, for example "-1=Nenhum/-1".
        return testsupport::column(banco(), QStringLiteral("SELECT CODCOMPANY || '=' || COMPANY || '/' || \"BLOCK\""
                                                       " FROM COMPANY ORDER BY CODCOMPANY"));
    }

    // The placeholder row as the start-up maintenance makes it.
    static void nenhum(Company &c)
    {
        c.setCodCompany(-1);
        c.setCompany(QStringLiteral("Nenhum"));
        c.setNumContrato(QStringLiteral("-1"));
        c.setBlock(-1);
        c.setNoSpy(-1);
        c.setAnexo(-1);
        c.setDataAtualizacao(QDateTime::currentDateTime());
    }
};

TEST_F(Companies, LoadFileThroughICompany)
{
    // The amounts in the file use a point, whatever the regional setting says. The fixture saves
    // the separator in SetUp() and puts it back in TearDown(), so other tests are not affected.
    core::RegionalFormat::current().decimalSeparator = u'.';   // as the load driver sets it for its run
    const QString arquivo = arquivoCarga(
        QStringLiteral("Company"),
        {QStringLiteral("7|DISTRIB|C-123|Distribuidora Ltda|Rua A, 1|Centro|Recife|PE|50000-000|12.345.678/0001-90|"
                        "ISENTO|PRE|dist.com.br|logo.jpg|1|2|abc|3|10.50|0.25|1|2.5|3.75|01/03/2024 08:00:00|4|PU")});
    ICompany carga;
    ASSERT_EQ(importa(carga, arquivo), 0) << logImportacao().toStdString();

    // A separate object, so the values checked can only have come from the table.
    Company c;
    ASSERT_EQ(c.recuperarCompany(7), 1);
    EXPECT_EQ(c.getCompany(), QStringLiteral("DISTRIB"));
    EXPECT_EQ(c.getNumContrato(), QStringLiteral("C-123"));
    EXPECT_EQ(c.getRazaoSocial(), QStringLiteral("Distribuidora Ltda"));
    EXPECT_EQ(c.getEndereco(), QStringLiteral("Rua A, 1"));
    EXPECT_EQ(c.getUf(), QStringLiteral("PE"));
    EXPECT_EQ(c.getCnpj(), QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(c.getDomain(), QStringLiteral("dist.com.br"));
    EXPECT_EQ(c.getBlock(), 1);
    EXPECT_EQ(c.getAnexo(), 2);
    EXPECT_EQ(c.getHash(), QStringLiteral("abc"));
    EXPECT_EQ(c.getCodSize(), 3);
    // Amounts may have fewer than two decimals: 10.50 is 1050 cents, 2.5 is 250 and a bare 1 is
    // 100.
    EXPECT_EQ(c.getInterface(), core::Money::fromCents(1050));
    EXPECT_EQ(c.getMestre(), core::Money::fromCents(25));
    EXPECT_EQ(c.getUserCelular(), core::Money::fromCents(100));
    EXPECT_EQ(c.getUserDial(), core::Money::fromCents(250));
    EXPECT_EQ(c.getUserDialMinuto(), core::Money::fromCents(375));
    EXPECT_EQ(c.getDataAtualizacao(), QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    EXPECT_EQ(c.getNoSpy(), 4);
    EXPECT_EQ(c.getPrefixUser(), QStringLiteral("PU"));
}

TEST_F(Companies, PlaceholderRowIsAddedWhenMissing)
{
    Company c;
    // No row yet, but the data set is now open, as adicionarCompany() needs.
    EXPECT_EQ(c.recuperarCompany(-1), 0);
    nenhum(c);
    EXPECT_EQ(c.adicionarCompany(), 0);
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("-1=Nenhum/-1")});
    EXPECT_EQ(c.adicionarCompany(), -1);   // refused: the key exists
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("-1=Nenhum/-1")});

    Company outra;
    EXPECT_EQ(outra.recuperarCompany(-1), 1);
    EXPECT_EQ(outra.getCompany(), QStringLiteral("Nenhum"));
    EXPECT_EQ(outra.dadosCompany(), 1);
}

TEST_F(Companies, AddWhileEditingDoesNothing)
{
    Company c;
    c.recuperarCompany(-1);
    nenhum(c);
    // Puts the data set into insert state by hand. The add then leaves it alone and still returns
    // 0, so the empty table is the real proof.
    c.getCurrentCds()->append();
    EXPECT_EQ(c.adicionarCompany(), 0);
    c.getCurrentCds()->cancel();
    EXPECT_TRUE(tabela().isEmpty());
}

TEST_F(Companies, UpdateAndRemoveByKey)
{
    Company c;
    c.recuperarCompany(-1);
    nenhum(c);
    ASSERT_EQ(c.adicionarCompany(), 0);

    c.setCompany(QStringLiteral("Outro"));
    c.setBlock(9);
    // The object still holds key -1, so that row is changed; the result is 1 for a saved row.
    EXPECT_EQ(c.atualizarCompany(), 1);
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("-1=Outro/9")});
    c.setCodCompany(5);
    EXPECT_EQ(c.atualizarCompany(), 0);   // no such row: nothing saved
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("-1=Outro/9")});

    EXPECT_EQ(c.removerCompany(5), 0);
    // The key comes from the argument, not from the object, which holds 5 at this point. Both
    // calls return 0, whether or not a row was there.
    EXPECT_EQ(c.removerCompany(-1), 0);
    EXPECT_TRUE(tabela().isEmpty());
}

TEST_F(Companies, DataSourcesOfTheModule)
{
    Company c;
    QStringList nomes;
    for (const auto &[nome, cds] : c.getListDataSourceCompany()) {
        nomes << nome;
        // The client data set is named after its source with a "c" in front: dsCompany belongs to
        // cdsCompany.
        EXPECT_EQ(cds, c.getCurrentDm()->dataSet(QStringLiteral("c") + nome));
    }
    EXPECT_EQ(nomes, QStringList({QStringLiteral("dsCompany"), QStringLiteral("dsCompanyImportacao"),
                                  QStringLiteral("dsCampos")}));
}

TEST_F(Companies, ALookUpThatFailsYieldsMinusOne)
{
    Company c;
    // Points the shared connection at a file that does not exist. The look-up must turn the
    // failure into -1, distinct from the 0 of a missing row, and let no exception out.
    DmQuillotra::instance().configure(dir.file(QStringLiteral("nao-existe.fdb")), QStringLiteral("SYSDBA"),
                                      QStringLiteral("masterkey"));
    EXPECT_EQ(c.recuperarCompany(1), -1);
}

} // namespace
