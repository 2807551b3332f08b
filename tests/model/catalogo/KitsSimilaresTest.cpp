/*
 * Tests two entities that work on a list and a set of own fields. For kits, a look-up opens the
 * list and getAtributo() then copies the current row into the object. For similar groups, the
 * setters change the object, and alterarSimilar() carries it into the current row and on to the
 * table. Several writers return 0 whether or not they changed a row, so the tests read the table
 * back after them.
 */
#include "CatalogoTestFixture.h"

#include "model/kits/Kits.h"
#include "model/similares/Similares.h"

namespace {

class Kits : public catalogotest::CatalogoTest
{
protected:
    // CODKIT is the key of one component row; the kit as a whole is known by the product in
    // CODPRODUTOKIT. The discount 2.5 is read back as 250 cents.
    void componente(int codKit, int produto, int kitProduto, int quantidade = 1)
    {
        insert(QStringLiteral("KIT"), {{QStringLiteral("CODKIT"), codKit}, {QStringLiteral("CODPRODUTO"), produto},
                                       {QStringLiteral("CODPRODUTOKIT"), kitProduto}, {QStringLiteral("QUANTIDADE"), quantidade},
                                       {QStringLiteral("DESCONTO"), QStringLiteral("2.5")}});
    }
    // "3:11>20" is row 3, product 11 as a component of kit 20.
    QStringList kits() { return column(QStringLiteral("SELECT CODKIT || ':' || CODPRODUTO || '>' || CODPRODUTOKIT FROM KIT ORDER BY CODKIT")); }
};

TEST_F(Kits, TheKitOfAProductAndItsComponents)
{
    for (int p : {10, 11, 12, 20, 30})
        produto(p);
    // Rows go in as 3, 1, 2, so that a list in the order of insertion would not pass for one
    // ordered by CODKIT.
    componente(3, 11, 10, 2);
    componente(1, 12, 10);
    componente(2, 11, 20);
    kit k;
    EXPECT_EQ(k.getCodKit(), -1);
    EXPECT_EQ(k.recuperaKit(30), 0);        // in no kit
    EXPECT_EQ(k.recuperaKitProdutos(30), 0);   // a kit without components
    // Product 11 is in rows 2 and 3, that is in kits 20 and 10.
    EXPECT_EQ(k.recuperaKit(11), 2);
    EXPECT_EQ(k.getCodKit(), -1);   // the object is not filled by the look-up
    k.getAtributo();
    EXPECT_EQ(k.getCodKit(), 2);   // the first row by CODKIT
    EXPECT_EQ(k.getCodProdutoKit(), 20);
    // The opposite look-up, from the kit to its components: rows 1 and 3 belong to kit 10.
    EXPECT_EQ(k.recuperaKitProdutos(10), 2);
    EXPECT_EQ(k.quantProdKit(), 2);
    k.getAtributo();
    EXPECT_EQ(k.getCodKit(), 1);
    EXPECT_EQ(k.getCodProduto(), 12);
    // The supplier code and the description belong to the product; componente() stores neither in
    // KIT.
    EXPECT_EQ(k.getCodProdutoFornec(), QStringLiteral("P12"));
    EXPECT_EQ(k.getDescricao(), QStringLiteral("Produto 12"));
    EXPECT_EQ(k.getDesconto(), core::Money::fromCents(250));

    QVariant pacote = k.getResultSet();   // the kit list is the current data set
    EXPECT_EQ(pacote.value<ds::DataPacket>().recordCount(), 2);
    k.getData(pacote);
    EXPECT_EQ(pacote.value<ds::DataPacket>().recordCount(), 2);

    // The constructor takes the product code of the kit and opens its components, here row 2
    // alone.
    kit outro(20);
    EXPECT_EQ(outro.quantProdKit(), 1);
}

TEST_F(Kits, AddUpdateAndRemoveAWholeKit)
{
    for (int p : {10, 11, 12, 20})
        produto(p);
    componente(1, 11, 10);
    componente(2, 12, 10);
    componente(3, 11, 20);
    kit k;
    k.recuperaKitProdutos(20);
    k.setCodKit(4);
    k.setCodProduto(12);
    k.setCodProdutoKit(20);
    k.setQuantidade(3);
    k.setDesconto(core::Money::fromCents(1050));
    k.setDataAtualizacao(catalogotest::Carga);
    EXPECT_EQ(k.adicionarKit(), 0) << logImportacao().toStdString();
    // 1050 cents are stored as 10.50.
    EXPECT_EQ(column(QStringLiteral("SELECT QUANTIDADE || '/' || DESCONTO FROM KIT WHERE CODKIT = 4")),
              QStringList{QStringLiteral("3/10.50")});

    k.setQuantidade(5);
    EXPECT_EQ(k.alterarKit(), 1);   // the row of its CODKIT
    EXPECT_EQ(column(QStringLiteral("SELECT QUANTIDADE FROM KIT WHERE CODKIT = 4")), QStringList{QStringLiteral("5")});
    // The update looks for the code now in the object; no row has 40, so none is changed.
    k.setCodKit(40);
    EXPECT_EQ(k.alterarKit(), 0);

    EXPECT_EQ(k.removerKit(99), 0);
    // The argument is the product code of the kit, not a CODKIT: rows 1 and 2 go in one call. The
    // result is the same 0 as for the unknown kit 99, hence the check of the rows left.
    EXPECT_EQ(k.removerKit(10), 0);   // every component of kit 10
    EXPECT_EQ(kits(), QStringList({QStringLiteral("3:11>20"), QStringLiteral("4:12>20")}));
}

TEST_F(Kits, DiscountWithEitherDecimalSeparator)
{
    for (int p : {10, 11})
        produto(p);
    // The discount in the file is written with the separator in force, and both spellings must end
    // as the same stored value.
    const struct
    {
        QChar separador;
        QString desconto;
    } casos[] = {{u',', QStringLiteral("10,5")}, {u'.', QStringLiteral("10.5")}};
    for (const auto &c : casos) {
        SCOPED_TRACE(QString(c.separador).toStdString());
        // Both passes load CODKIT 1, so the row of the first one has to go.
        testsupport::exec(banco(), QStringLiteral("DELETE FROM KIT"));
        // Set before the load, which reads the discount by it; the check at the end of the pass
        // shows that the entity did not change it.
        core::RegionalFormat::current().decimalSeparator = c.separador;
        kit k;
        EXPECT_EQ(importa(k, arquivoCarga(QStringLiteral("Kit_D"), {QStringLiteral("1|11|10|K1|2|%1|01/03/2024").arg(c.desconto)})), 0)
            << logImportacao().toStdString();
        // Cast to text so that the two decimals are compared too.
        EXPECT_EQ(column(QStringLiteral("SELECT CAST(DESCONTO AS VARCHAR(20)) FROM KIT")), QStringList{QStringLiteral("10.50")});
        EXPECT_EQ(core::RegionalFormat::current().decimalSeparator, c.separador);
    }
}

class Similares : public catalogotest::CatalogoTest
{
protected:
    QStringList grupos()
    {
        // The table name is a reserved word of SQL and needs its quotes.
        return column(QStringLiteral("SELECT CODSIMILAR || '=' || DESCRICAO || '/' || CODSIMILARFORNEC FROM \"SIMILAR\" ORDER BY CODSIMILAR"));
    }
};

TEST_F(Similares, EmptyGroupAddedWhenMissing)
{
    Similar s;
    EXPECT_EQ(s.getCodSimilar(), -1);
    // No group 0 yet: the look-up finds nothing, and the add that follows starts from an empty
    // list.
    EXPECT_EQ(s.dadosSimilar(0), 0);
    s.setCodSimilar(0);
    s.setCodSimilarFornec(QStringLiteral("0"));
    s.setDescricao(QStringLiteral("Nenhum"));
    // One second early, so that a stored time with fewer decimals than the clock does not fall
    // before it.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_EQ(s.adicionarSimilar(), 0);
    // The group -1 was there before the test and is left as it was.
    EXPECT_EQ(grupos(), QStringList({QStringLiteral("-1=Nenhum/-1"), QStringLiteral("0=Nenhum/0")}));
    EXPECT_EQ(s.adicionarSimilar(), -1);   // the key exists

    Similar lido(0);
    EXPECT_EQ(lido.getDescricao(), QStringLiteral("Nenhum"));
    EXPECT_GE(lido.getDataAtualizacao(), antes);   // the time of the insert
    // The result 0 is not a row count; quantidadeSimilar() gives that.
    EXPECT_EQ(lido.exibirSimilar(), 0);
    EXPECT_EQ(lido.quantidadeSimilar(), 2);
    // The result is the position in the list: of the codes -1 and 0, the second is now current,
    // and dadosSimilar() without a code fills the object from it.
    EXPECT_EQ(lido.next(), 2);
    EXPECT_EQ(lido.dadosSimilar(), 2);
    EXPECT_EQ(lido.getCodSimilar(), 0);
    EXPECT_EQ(lido.getCodSimilarFornec(), QStringLiteral("0"));
}

TEST_F(Similares, AddWhileInsertingDoesNothing)
{
    Similar s;
    s.dadosSimilar(0);
    s.setCodSimilar(0);
    s.setDescricao(QStringLiteral("Nenhum"));
    // Puts the list into insert state, which adicionarSimilar() finds and leaves alone.
    s.getCurrentCds()->insert();
    // The same 0 as for a successful add; that the table still holds just the group -1 shows that
    // nothing was written.
    EXPECT_EQ(s.adicionarSimilar(), 0);
    s.getCurrentCds()->cancel();
    EXPECT_EQ(grupos(), QStringList{QStringLiteral("-1=Nenhum/-1")});
}

TEST_F(Similares, UpdateTheCurrentGroup)
{
    Similar s;
    EXPECT_EQ(s.dadosSimilar(-1), 1);
    s.setDescricao(QStringLiteral("Sem grupo"));
    s.setSimilar();   // browsing: the row is not touched
    EXPECT_EQ(s.getCurrentCds()->current().asString(QStringLiteral("DESCRICAO")), QStringLiteral("Nenhum"));
    // Edits the current row with the values of the object and applies it; 0 is success here, not a
    // count.
    EXPECT_EQ(s.alterarSimilar(), 0);
    EXPECT_EQ(grupos(), QStringList{QStringLiteral("-1=Sem grupo/-1")});
    // Removing reports 0 too but deletes nothing, as the unchanged list shows.
    EXPECT_EQ(s.removerSimilar(), 0);
    EXPECT_EQ(grupos(), QStringList{QStringLiteral("-1=Sem grupo/-1")});

    // A refused change (a key that exists): -1, and the list takes the next one.
    insert(QStringLiteral("\"SIMILAR\""), {{QStringLiteral("CODSIMILAR"), 0}});
    // The current row is still -1, so this asks for its key to become 0, which the row just
    // inserted already holds.
    s.setCodSimilar(0);
    EXPECT_EQ(s.alterarSimilar(), -1);
    // An empty list after the refusal: it opens normally, and the next alterarSimilar() returns 0
    // instead of repeating the -1.
    EXPECT_EQ(s.dadosSimilar(7), 0);
    EXPECT_EQ(s.alterarSimilar(), 0);   // nothing to edit
    // The refused change left both rows whole. "Nenhum" and "S" were not given for group 0; they
    // are what the insert with a code alone leaves.
    EXPECT_EQ(grupos(), QStringList({QStringLiteral("-1=Sem grupo/-1"), QStringLiteral("0=Nenhum/S")}));
}

} // namespace
