/*
 * Checks the term discounts: the rules, their product rows and the search rows that tie a rule to
 * a billing type and a purchase mode. The helpers insert rows directly, a look-up of
 * DescontoPrazo, ItemDescontoPrazo or PesquisaDescontoPrazo opens a list, and the getters then
 * read the row copied into the object. The walking calls need a list opened before them. The last
 * test deletes by plain SQL, to show that the schema itself removes the dependent rows.
 */
#include "DescontosFixture.h"

#include "model/termdiscount/DescontoPrazo.h"
#include "model/termdiscountitems/ItemDescontoPrazo.h"
#include "model/termdiscountsearch/PesquisaDescontoPrazo.h"

namespace {

class DescontosPrazo : public descontostest::DescontosTest
{
protected:
    // The discount is the same 10.5 for all rules, so tests tell them apart by key, priority and
    // first term.
    void regraPrazo(int cod, int prioridade, int prazoInicial = 0)
    {
        inserir(QStringLiteral("DESCONTOPRAZO"),
                {{QStringLiteral("CODDESCONTOPRAZO"), cod}, {QStringLiteral("PRIORIDADE"), prioridade},
                 {QStringLiteral("TIPOPRAZO"), 1}, {QStringLiteral("GRANULARIDADE"), 1},
                 {QStringLiteral("PRAZOINICIAL"), prazoInicial}, {QStringLiteral("DESCONTO"), QStringLiteral("10.5")}});
    }
    // Takes the billing type before the purchase mode, the reverse of getPesquisaDescontoPrazo,
    // where (12, 5) means mode 12 and type 5.
    void pesquisaPrazo(int cod, int tipoFat, int forma, int regra)
    {
        inserir(QStringLiteral("PESQUISADESCONTOPRAZO"),
                {{QStringLiteral("CODPESQUISADESCONTOPRAZO"), cod}, {QStringLiteral("CODTIPOFATURAMENTO"), tipoFat},
                 {QStringLiteral("CODFORMADECOMPRA"), forma}, {QStringLiteral("CODDESCONTOPRAZO"), regra}});
    }
    void itemPrazo(int cod, int regra, int produto, int prazo)
    {
        inserir(QStringLiteral("ITEMDESCONTOPRAZO"),
                {{QStringLiteral("CODITEMDESCONTOPRAZO"), cod}, {QStringLiteral("CODDESCONTOPRAZO"), regra},
                 {QStringLiteral("CODPRODUTO"), produto}, {QStringLiteral("PRAZO"), prazo},
                 {QStringLiteral("QUANTIDADEMINIMA"), 0}, {QStringLiteral("DESCONTO"), 0},
                 {QStringLiteral("DESCONTOFINANCEIRO"), 0}});
    }
};

TEST_F(DescontosPrazo, RulesOfAPairHighestPriorityFirst)
{
    regraPrazo(1, 5, 30);
    regraPrazo(2, 9, 60);
    regraPrazo(3, 7);
    pesquisaPrazo(1, 5, 12, 1);
    pesquisaPrazo(2, 5, 12, 2);
    pesquisaPrazo(3, 5, -1, 3);   // -1 is no wildcard here
    DescontoPrazo d;
    EXPECT_EQ(d.primeiro(), -1);   // no list yet
    EXPECT_EQ(d.getAtributo(), -1);
    // Rules 1 and 2 match. Rule 3 hangs on mode -1 and stays out, although its priority 7 would
    // place it between them.
    ASSERT_EQ(d.getPesquisaDescontoPrazo(12, 5), 2);
    EXPECT_EQ(d.getQuantidade(), 2);
    EXPECT_EQ(d.getCodDescontoPrazo(), 2);   // the first row copied
    EXPECT_EQ(d.primeiro(), 0);
    EXPECT_EQ(d.getPrioridade(), 9);
    EXPECT_EQ(d.getPrazoInicial(), 60);
    EXPECT_EQ(d.getDesconto(), centavos(1050));
    EXPECT_EQ(d.proximo(), 0);
    EXPECT_EQ(d.getPrioridade(), 5);
    // Spoils the object's copy on purpose: only a fresh copy of the row can bring the 5 back.
    d.setPrioridade(0);
    EXPECT_EQ(d.proximo(), 0);               // on the last row: stays and copies it again
    EXPECT_EQ(d.getPrioridade(), 5);
    EXPECT_FALSE(CriaDmDescontoPrazo().qryDescontoPrazoUnico.cds.isActive());
    QVariant pacote;
    d.getDataSet(pacote);
    EXPECT_EQ(pacote.value<ds::DataPacket>().recordCount(), 2);

    // A pair with no rule: 0, the list and the object as they were.
    EXPECT_EQ(d.getPesquisaDescontoPrazo(12, -1), 0);
    // The count belongs to the latest look-up, not to the list, which still holds two rows and can
    // be walked again.
    EXPECT_EQ(d.getQuantidade(), 0);
    EXPECT_EQ(d.getCodDescontoPrazo(), 1);
    EXPECT_EQ(d.primeiro(), 0);
    EXPECT_EQ(d.getCodDescontoPrazo(), 2);

    // One rule by its key.
    EXPECT_EQ(d.getDescontoPrazo(3), 1);
    EXPECT_EQ(d.getQuantidade(), 1);
    EXPECT_EQ(d.getPrioridade(), 7);
    EXPECT_EQ(d.getDescontoPrazo(99), 0);
}

TEST_F(DescontosPrazo, ProductRowsAndSearchRows)
{
    regraPrazo(1, 5);
    regraPrazo(2, 6);
    // Item 11 goes in before item 10, and search row 2 before search row 1, so that the order
    // expected below cannot be that of insertion.
    itemPrazo(11, 1, 2, 45);
    itemPrazo(10, 1, 1, 30);
    pesquisaPrazo(2, 5, 12, 1);
    pesquisaPrazo(1, 5, 12, 2);
    pesquisaPrazo(3, -1, 12, 2);

    ItemDescontoPrazo i;
    EXPECT_EQ(i.getAtributo(), -1);
    // Rule 2 has no product rows. The answer is 0 and there is still no row to copy, hence the -1
    // that follows.
    EXPECT_EQ(i.getItemDescontoPrazo(2), 0);
    EXPECT_EQ(i.getAtributo(), -1);
    EXPECT_EQ(i.getItemDescontoPrazo(1), 2);
    EXPECT_EQ(i.getQuantidade(), 2);
    EXPECT_EQ(i.getAtributo(), 0);
    EXPECT_EQ(i.getCodItemDescontoPrazo(), 10);
    EXPECT_EQ(i.getPrazo(), 30);
    QVariant pacote;
    i.getDataSet(pacote);
    EXPECT_EQ(pacote.value<ds::DataPacket>().recordCount(), 2);

    PesquisaDescontoPrazo p;
    EXPECT_EQ(p.getPesquisaDescontoPrazo(12, 5), 2);
    EXPECT_EQ(p.getQuantidade(), 2);
    EXPECT_EQ(p.primeiro(), 0);
    EXPECT_EQ(p.getCodPesquisaDescontoPrazo(), 1);
    EXPECT_EQ(p.proximo(), 0);
    EXPECT_EQ(p.getCodPesquisaDescontoPrazo(), 2);
    EXPECT_EQ(p.proximo(), 0);
    EXPECT_EQ(p.getCodPesquisaDescontoPrazo(), 2);
    EXPECT_EQ(p.getPesquisaDescontoPrazo(12, 7), 0);
    // Here an empty look-up leaves nothing to walk, whereas DescontoPrazo keeps its former list.
    EXPECT_EQ(p.primeiro(), -1);
}

TEST_F(DescontosPrazo, DeletingARuleDeletesItsSearchAndProductRows)
{
    regraPrazo(1, 5);
    regraPrazo(2, 5);
    itemPrazo(10, 1, 1, 30);
    itemPrazo(20, 2, 1, 30);
    pesquisaPrazo(1, 5, 12, 1);
    pesquisaPrazo(2, 5, 12, 2);
    // No model class takes part: the rows of rule 1 must go through the database alone, and those
    // of rule 2 must stay.
    executar(QStringLiteral("DELETE FROM DESCONTOPRAZO WHERE CODDESCONTOPRAZO = 1"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT CODITEMDESCONTOPRAZO FROM ITEMDESCONTOPRAZO")), QStringList{QStringLiteral("20")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT CODPESQUISADESCONTOPRAZO FROM PESQUISADESCONTOPRAZO")),
              QStringList{QStringLiteral("2")});
    DescontoPrazo d;
    EXPECT_EQ(d.getPesquisaDescontoPrazo(12, 5), 1);
}

} // namespace
