/*
 * Covers the laboratory entity: the list of live laboratories, moving and searching in it, and the
 * product counts per laboratory. Entities share one list, the data set sqlLaboratorio of the
 * module from criaDmLaboratorios(), and fill their own fields from its current row. Results come
 * back as packets, which linhas() turns into short texts. The last count test builds prices, stock
 * and discounts around eight products, each there to prove one rule of the query.
 */
#include "CatalogoTestFixture.h"

#include "model/laboratorios/Laboratorios.h"

namespace {

// "CODLABORATORIO=DESCRICAO:QUANTIDADEPRODUTO" of each row of a packet;
// "<null>" for a null packet.
QStringList linhas(const QVariant &pacote)
{
    // A null packet gets a text of its own, because a valid packet without rows gives an empty
    // list and the two must not be confused.
    if (!pacote.isValid())
        return {QStringLiteral("<null>")};
    // A data set of its own, so that reading a packet does not move the cursor of the shared list.
    ds::DataSet cds;
    cds.setData(pacote.value<ds::DataPacket>());
    QStringList out;
    for (int i = 0; i < cds.recordCount(); ++i) {
        const ds::Row r = cds.rowAt(i);
        QString l = r.asString(QStringLiteral("CODLABORATORIO")) + u'=' + r.asString(QStringLiteral("DESCRICAO"));
        // The plain list has no quantity column; the test for it lets one helper serve both kinds
        // of packet.
        if (cds.fieldIndex(QStringLiteral("QUANTIDADEPRODUTO")) >= 0)
            l += u':' + r.asString(QStringLiteral("QUANTIDADEPRODUTO"));
        out << l;
    }
    return out;
}

class Laboratorios : public catalogotest::CatalogoTest
{
protected:
    void SetUp() override
    {
        catalogotest::CatalogoTest::SetUp();
        // By description the live rows come as 2, 4, 1, which differs from the order of their
        // codes. The blanks and lower case of " alfa " show which queries trim and raise the text.
        laboratorio(1, QStringLiteral("Delta"));
        laboratorio(2, QStringLiteral(" alfa "));
        laboratorio(3, QStringLiteral("Beta"), 1);   // removed
        laboratorio(4, QStringLiteral("Caxias"));
    }

    // A price-list row of laboratory `lab`: active, with no deactivation date.
    void preco(int produto, int lab, const QVariantMap &mais = {})
    {
        // The product code is also the key, so a product can have one price row per test. The date
        // of 1900 is the value for "not deactivated".
        QVariantMap v{{QStringLiteral("CODPRECOPRODUTO"), produto}, {QStringLiteral("CODPRODUTO"), produto},
                      {QStringLiteral("CODLABORATORIO"), lab}, {QStringLiteral("ESTADOATIVACAO"), 1},
                      {QStringLiteral("DATADESATIVACAO"), QDate(1900, 1, 1)}, {QStringLiteral("PROMOCAO"), 0}};
        // Inserting a map replaces the values of keys already there, so `mais` can override a
        // default such as ESTADOATIVACAO.
        v.insert(mais);
        insert(QStringLiteral("PRECOPRODUTO"), v);
    }
    void montante(const char *tabela, int codigo, int produto, const QVariantMap &chaves)
    {
        // The key column is named after the table: for "A910" it is CODA910. The columns that
        // differ between the tables come in `chaves`.
        QVariantMap v{{QStringLiteral("COD") + QLatin1String(tabela), codigo}, {QStringLiteral("CODPRODUTO"), produto},
                      {QStringLiteral("MONTANTE"), 10}, {QStringLiteral("DATAATUALIZACAO"), catalogotest::Carga}};
        v.insert(chaves);
        insert(QLatin1String(tabela), v);
    }
};

TEST_F(Laboratorios, LiveLaboratoriesByDescription)
{
    Laboratorio l;
    EXPECT_EQ(l.getCodLaboratorio(), -1);
    EXPECT_EQ(l.exibirLaboratorio(), 3);
    EXPECT_EQ(l.quantidadeLaboratorio(), 3);
    EXPECT_EQ(l.getCodLaboratorio(), -1);   // not filled
    QVariant pacote;
    l.getData(pacote);
    EXPECT_EQ(linhas(pacote), QStringList({QStringLiteral("2= alfa "), QStringLiteral("4=Caxias"), QStringLiteral("1=Delta")}));
    // The entity hands out the data set of the module itself, not a copy.
    EXPECT_EQ(l.getClientDataSet(), &criaDmLaboratorios().sqlLaboratorio.cds);

    // Without a code it fills the object from the current row and returns the position of that
    // row.
    EXPECT_EQ(l.dadosLaboratorio(), 1);
    EXPECT_EQ(l.getCodLaboratorio(), 2);
    // Moves on one row, fills the object and returns the new position. At the last row it returns
    // 0 and keeps both the row and the fields, however often it is called.
    EXPECT_EQ(l.proximo(), 2);
    EXPECT_EQ(l.getDescricao(), QStringLiteral("Caxias"));
    EXPECT_EQ(l.getCodLaboratorioFornec(), QStringLiteral("L4"));
    EXPECT_EQ(l.proximo(), 3);
    EXPECT_EQ(l.getCodLaboratorio(), 1);
    EXPECT_EQ(l.proximo(), 0);   // at the last row
    EXPECT_EQ(l.getCodLaboratorio(), 1);
    EXPECT_EQ(l.proximo(), 0);
}

TEST_F(Laboratorios, ARemovedLaboratoryIsNotFound)
{
    Laboratorio l(4);
    EXPECT_EQ(l.getDescricao(), QStringLiteral("Caxias"));
    // Unlike the look-up of a category by code, this one passes over removed rows, and the object
    // keeps the values of laboratory 4.
    EXPECT_EQ(l.dadosLaboratorio(3), 0);
    EXPECT_EQ(l.getCodLaboratorio(), 4);
    EXPECT_EQ(l.getDescricao(), QStringLiteral("Caxias"));
    EXPECT_EQ(l.dadosLaboratorio(1), 1);
    EXPECT_EQ(l.getDataAtualizacao(), QDateTime(QDate(2020, 1, 1), QTime(12, 0)));
}

TEST_F(Laboratorios, SearchByDescription)
{
    Laboratorio l;
    // Empty text gives 0 although the table has live rows.
    EXPECT_EQ(l.buscarLaboratorio(QString()), 0);
    // The result is a position, and a text that matches nothing gives 1, the first row. So 1 alone
    // does not tell a hit from a miss; the description of the current row does.
    EXPECT_EQ(l.buscarLaboratorio(QStringLiteral("nenhum")), 1);
    // Case is ignored, and Delta is third after alfa and Caxias.
    EXPECT_EQ(l.buscarLaboratorio(QStringLiteral("DELTA")), 3);
    EXPECT_EQ(l.getClientDataSet()->current().asInteger(QStringLiteral("CODLABORATORIO")), 1);
    EXPECT_EQ(l.buscarLaboratorio(QStringLiteral("beta")), 1);   // removed: not listed

    testsupport::exec(banco(), QStringLiteral("UPDATE LABORATORIO SET REMOVIDO = 1"));
    // With no live laboratory there is no row to stand on, hence 0 and not 1.
    EXPECT_EQ(l.buscarLaboratorio(QStringLiteral("Delta")), 0);
}

TEST_F(Laboratorios, WritersDoNothing)
{
    Laboratorio l(1);
    l.setDescricao(QStringLiteral("Outro"));
    // Both writers report 0 and leave the table alone, which the count and the stored description
    // confirm.
    EXPECT_EQ(l.adicionarLaboratorio(), 0);
    EXPECT_EQ(l.removerLaboratorio(), 0);
    EXPECT_EQ(count(QStringLiteral("LABORATORIO")), 4);
    EXPECT_EQ(column(QStringLiteral("SELECT DESCRICAO FROM LABORATORIO WHERE CODLABORATORIO = 1")),
              QStringList{QStringLiteral("Delta")});

    // The object goes into the list's row only while it is edited.
    l.setAtributo();
    EXPECT_EQ(l.getClientDataSet()->current().asString(QStringLiteral("DESCRICAO")), QStringLiteral("Delta"));
    // In edit state setAtributo() does write into the row; cancel() then drops the change, so the
    // shared list is left as it was.
    l.getClientDataSet()->edit();
    l.setAtributo();
    EXPECT_EQ(l.getClientDataSet()->current().asString(QStringLiteral("DESCRICAO")), QStringLiteral("Outro"));
    l.getClientDataSet()->cancel();
}

TEST_F(Laboratorios, UpperCasedListForThePicker)
{
    Laboratorio l;
    QVariant pacote;
    l.getLaboratorioSAP(pacote);
    // Trimmed and in upper case, unlike the plain list; the counts are 0 because no price row
    // exists here.
    EXPECT_EQ(linhas(pacote), QStringList({QStringLiteral("2=ALFA:0"), QStringLiteral("4=CAXIAS:0"), QStringLiteral("1=DELTA:0")}));
}

TEST_F(Laboratorios, ProductCountsOfThePriceList)
{
    preco(1, 1, {{QStringLiteral("PROMOCAO"), 1}});
    preco(2, 1);
    preco(3, 4);
    preco(4, 3);   // removed laboratory
    Laboratorio l;
    QVariant pacote;
    l.getQuantidadeProdutoPorLaboratorio(0, pacote);
    // The argument picks the price rows by PROMOCAO. With 0, product 2 counts for Delta and 3 for
    // Caxias; product 4 counts nowhere because its laboratory is removed. A laboratory without a
    // match stays in the list with 0.
    const QStringList zero{QStringLiteral("2= alfa :0"), QStringLiteral("4=Caxias:1"), QStringLiteral("1=Delta:1")};
    EXPECT_EQ(linhas(pacote), zero);
    l.getQuantidadeProdutoPorLaboratorio(1, pacote);
    const QStringList um{QStringLiteral("2= alfa :0"), QStringLiteral("4=Caxias:0"), QStringLiteral("1=Delta:1")};
    EXPECT_EQ(linhas(pacote), um);
    // The value 7 is neither 0 nor 1, so the filter from the call before stays in force and the
    // result is again that of 1.
    l.getQuantidadeProdutoPorLaboratorio(7, pacote);   // keeps the last one set
    EXPECT_EQ(linhas(pacote), um);

    testsupport::exec(banco(), QStringLiteral("UPDATE LABORATORIO SET REMOVIDO = 1"));
    l.getQuantidadeProdutoPorLaboratorio(0, pacote);
    // No live laboratory gives a null packet, not an empty one.
    EXPECT_FALSE(pacote.isValid());
}

TEST_F(Laboratorios, ProductCountsUnderTheConditionPriceTables)
{
    const QDate ontem = QDate::currentDate().addDays(-1);
    preco(1, 1, {{QStringLiteral("PROMOCAO"), 1}});                                      // A910
    preco(2, 1);                                                                          // A911
    preco(3, 1, {{QStringLiteral("CODCATEGORIAFORNEC"), QStringLiteral("2X")}});          // typed condition only
    preco(4, 1, {{QStringLiteral("ESTADOATIVACAO"), 0}});                                 // inactive
    preco(5, 1, {{QStringLiteral("DATADESATIVACAO"), ontem}});                            // deactivated
    preco(6, 4);                                                                          // A915 and A916
    preco(7, 4, {{QStringLiteral("PROMOCAO"), 1}, {QStringLiteral("GRUPOSUBSORTIMENTO"), QStringLiteral("G1")}}); // A916
    preco(8, 4);                                                                          // other customer
    for (int p : {1, 2, 3, 4, 5, 6, 7, 8})
        produto(p);
    insert(QStringLiteral("FORMADECOMPRA"), {{QStringLiteral("CODFORMADECOMPRA"), 4}});
    for (int c : {8, 9})
        insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODCLIENTE"), c}});
    // Products 4 and 5 get a condition price as well, so that their inactive state and their
    // deactivation date are all that can keep them out of the counts.
    for (int p : {1, 4, 5})
        montante("A910", p, p, {{QStringLiteral("ESTADOCLIENTE"), QStringLiteral("sp")}});
    // Written as "z1" here and asked for as "Z1" below, just as "sp" meets "SP" and "RJ" meets
    // "rj": the match ignores case.
    montante("A911", 1, 2, {{QStringLiteral("CTGLISTAPRECO"), QStringLiteral("z1")}});
    const QVariantMap a915{{QStringLiteral("ESTADOFILIAL"), QStringLiteral("RJ")}, {QStringLiteral("CODCLIENTE"), 9},
                           {QStringLiteral("CODFORMADECOMPRA"), 4}};
    montante("A915", 1, 6, a915);
    QVariantMap outro = a915;
    // The same keys but for the customer: 8 instead of the 9 asked for, so product 8 is never
    // counted.
    outro[QStringLiteral("CODCLIENTE")] = 8;
    montante("A915", 2, 8, outro);
    const QVariantMap a916{{QStringLiteral("ESTADOFILIAL"), QStringLiteral("RJ")}, {QStringLiteral("ESTADOCLIENTE"), QStringLiteral("SP")},
                           {QStringLiteral("CODFORMADECOMPRA"), 4}};
    // Product 6 now has a price in both A915 and A916 and must still count once.
    montante("A916", 1, 6, a916);
    montante("A916", 2, 7, a916);
    // Stock of group 1.
    const auto estoque = [&](int codigo, int produto, int quantidade, const QVariant &situacao) {
        insert(QStringLiteral("ESTOQUE"), {{QStringLiteral("CODESTOQUE"), codigo}, {QStringLiteral("CODPRODUTO"), produto},
                                           {QStringLiteral("CODGRUPOESTOQUE"), 1}, {QStringLiteral("ESTOQUE"), quantidade},
                                           {QStringLiteral("SITUACAOESTOQUE"), situacao}});
    };
    // With the stock filter on, product 2 falls out for its quantity of 0 and product 6 for its
    // situation "N". Products 1 ("S") and 7 (no situation) stay.
    estoque(1, 1, 5, QStringLiteral("S"));
    estoque(2, 2, 0, QStringLiteral("S"));
    estoque(3, 6, 3, QStringLiteral("N"));
    estoque(4, 7, 2, QVariant());
    // Discount list: product 1 twice, the group of product 7 once.
    const auto desconto = [&](int codigo, const QVariant &produto, const QVariant &grupo) {
        testsupport::exec(banco(), QStringLiteral("INSERT INTO LISTA_DESCONTOS (CODDESCONTO, PRIORIDADE, ITEM_CODPRODUTO,"
                                                  " GRUPO_GRUPOSUBSORTIMENTO, DESCONTO) VALUES (:C, 1, :P, :G, 5)"),
                          {{QStringLiteral("C"), codigo}, {QStringLiteral("P"), produto}, {QStringLiteral("G"), grupo}});
    };
    // Two entries for product 1 must not count it twice. The entry for G1 names no product and
    // reaches product 7 through its group.
    desconto(1, 1, QVariant());
    desconto(2, 1, QVariant());
    desconto(3, QVariant(), QStringLiteral("G1"));

    Laboratorio l;
    // Fixes the customer side (states, price list category, customer 9, purchase form 4, stock
    // group 1) and varies the rest.
    const auto contagem = [&](const QString &todos, int promocao, int modo, int filtrarEstoque) {
        QVariant pacote;
        l.getQuantidadeProdutoPorLaboratorioSAP(QStringLiteral("SP"), QStringLiteral("Z1"), QStringLiteral("rj"), todos, 9, 4,
                                                promocao, modo, 1, filtrarEstoque, pacote);
        // The packet must hold its own data: both queries have to be closed by the time the call
        // returns.
        EXPECT_FALSE(criaDmLaboratorios().qryQuantidadeProdutosPorLaboratorioSAP.cds.isActive());
        EXPECT_FALSE(criaDmLaboratorios().qryQuantidadeProdutosPorLaboratorioSAP_PROMOCAO.cds.isActive());
        return linhas(pacote);
    };
    // Builds the expected rows in the order of the descriptions, with all three live laboratories
    // present even when their count is 0.
    const auto como = [](int alfa, int caxias, int delta) {
        return QStringList{QStringLiteral("2=ALFA:%1").arg(alfa), QStringLiteral("4=CAXIAS:%1").arg(caxias),
                           QStringLiteral("1=DELTA:%1").arg(delta)};
    };
    const QString T = QStringLiteral("T");
    // In mode 0 `promocao` chooses by the discount list; in mode 1 it is compared with PROMOCAO of
    // the price row. Product 3 has no row in the condition tables, so it is missing from the first
    // case (1, 2) and appears in mode 1 (2, 3).
    const struct
    {
        int promocao, modo, estoque;
        QStringList esperado;
    } casos[] = {
        {0, 0, 0, como(0, 2, 2)},   // every product with a price: 1, 2 | 6, 7
        {1, 0, 0, como(0, 1, 1)},   // in the discount list: 1 (counted once) | 7
        {2, 0, 0, como(0, 0, 0)},
        {0, 0, 1, como(0, 1, 1)},   // with stock: 1 | 7
        {0, 1, 0, como(0, 1, 2)},   // mode 1, PROMOCAO 0: 2 and the typed condition 3 | 6
        {1, 1, 0, como(0, 1, 1)},   // mode 1, PROMOCAO 1: 1 | 7
    };
    for (const auto &c : casos) {
        // Names the three arguments of the failing case, since the helper would otherwise report
        // the same line for each.
        SCOPED_TRACE(testing::Message() << c.promocao << " " << c.modo << " " << c.estoque);
        EXPECT_EQ(contagem(T, c.promocao, c.modo, c.estoque), c.esperado);
    }
    // With "F" or an empty text in place of "T" the result is a null packet, in either mode.
    EXPECT_EQ(contagem(QStringLiteral("F"), 0, 0, 0), QStringList{QStringLiteral("<null>")});
    EXPECT_EQ(contagem(QString(), 0, 1, 0), QStringList{QStringLiteral("<null>")});
}

TEST_F(Laboratorios, DataSourcesOfTheModule)
{
    Laboratorio l;
    const auto &fontes = criaDmLaboratorios().setDataSourceProgramas();
    // ASSERT and not EXPECT: with no entry in the list, fontes[0] below would read past its end.
    ASSERT_EQ(fontes.size(), 1);
    EXPECT_EQ(fontes[0].first, QStringLiteral("DsLaboratorio"));
    // Compared by address: the source must point at the very list that the entities use.
    EXPECT_EQ(fontes[0].second, l.getClientDataSet());
}

} // namespace
