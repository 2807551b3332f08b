// Order items: the item entity's look-ups, counts, writers, copy, export
// helpers, term sums, report and load, and the product views of an order.
#include "model/common/ModelTestFixture.h"
#include "model/orderitemproducts/ItemPedidoProduto.h"
#include "model/orderitems/ItemPedido.h"

#include <QDateTime>

namespace {

using core::Money;

// The separators are passed in, so the expected amounts parse the same while comSeparadores
// changes the process separator. The result is dereferenced unchecked: the text must be a valid
// number with '.' for decimals.
Money m(const char *texto)
{
    return *Money::parse(QString::fromLatin1(texto), u'.', QChar());
}

// Tests write their rows with item() and read results back with coluna() and contar(), which use
// plain SQL. That way a mistake in the entity's own reading cannot hide one in its writing.
class ItensTest : public modeltest::ModelTest
{
protected:
    // Gives the tests the parent rows their items refer to: products 1 to 3 and orders 1 to 4,
    // with no items. Item codes are chosen by each test.
    void SetUp() override
    {
        ModelTest::SetUp();
        const db::Database b = banco();
        // A row is added only where the table is still empty, so one already there is not doubled.
        // The key column is built from the table name, for example CODCLIENTE = 1.
        for (const char *t : {"CATEGORIA", "LABORATORIO", "CLIENTE", "GRUPOPRECO", "FILIAL", "TIPOFATURAMENTO"})
            if (testsupport::count(b, QLatin1String(t)) == 0)
                testsupport::insert(b, QLatin1String(t), {{QStringLiteral("COD") + QLatin1String(t), 1}});
        for (int p : {1, 2, 3})
            testsupport::insert(b, QStringLiteral("PRODUTO"),
                                {{QStringLiteral("CODPRODUTO"), p}, {QStringLiteral("DESCRICAO"), QStringLiteral("PROD %1").arg(p)}});
        for (int p : {1, 2, 3, 4})
            testsupport::insert(b, QStringLiteral("PEDIDO"), {{QStringLiteral("CODPEDIDO"), p}, {QStringLiteral("NUMPEDIDO"), p}});
    }

    // One item through the test's own SQL.
    void item(int cod, int pedido, int produto, const char *preco, int quantidade, const char *desconto = "0",
              int prazo = 0, QVariantMap extra = {})
    {
        // These inserts replace an equal key already in extra, so a caller can add columns through
        // extra but cannot change the ones set here, such as PESO.
        extra.insert(QStringLiteral("CODITEMPEDIDO"), cod);
        extra.insert(QStringLiteral("CODPEDIDO"), pedido);
        extra.insert(QStringLiteral("CODPRODUTO"), produto);
        extra.insert(QStringLiteral("PRECO"), QString::fromLatin1(preco));
        extra.insert(QStringLiteral("QUANTIDADE"), quantidade);
        extra.insert(QStringLiteral("DESCONTO"), QString::fromLatin1(desconto));
        extra.insert(QStringLiteral("PRAZO"), prazo);
        // The same weight for every item makes weight totals a multiple of 1.5: two items give 3,
        // whatever their quantities.
        extra.insert(QStringLiteral("PESO"), QStringLiteral("1.5"));
        // A fixed moment, because the export test compares it as the text 01/03/2024 10:20:30.
        extra.insert(QStringLiteral("DATAATUALIZACAO"), QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));
        testsupport::insert(banco(), QStringLiteral("ITEMPEDIDO"), extra);
    }

    QStringList coluna(const QString &sql) { return testsupport::column(banco(), sql); }
    int contar(const QString &where) { return testsupport::count(banco(), QStringLiteral("ITEMPEDIDO"), where); }

    // Runs f under each process decimal separator, restoring it after.
    template<typename F>
    void comSeparadores(F f)
    {
        // A reference into the shared format, so assigning to sep changes the separator for all
        // code that reads it. antes has to be a copy, or the old value would be lost at the first
        // assignment.
        QChar &sep = core::RegionalFormat::current().decimalSeparator;
        const QChar antes = sep;
        for (QChar s : {u',', u'.'}) {
            SCOPED_TRACE(std::string(1, char(s.unicode())));
            sep = s;
            f(s);
        }
        // Reached even when an ASSERT inside f fails, since that returns from f alone. Without the
        // restore, later code in the process would go on with '.'.
        sep = antes;
    }
};

TEST_F(ItensTest, ClonarItensNumeraAsCopiasAPartirDoMaiorCodigoDaTabela)
{
    // Order 1 gets one item with optional columns filled, one without them and one with quantity
    // 0, so the copy is checked for all three.
    item(10, 1, 1, "10.00", 1, "0", 0, {{QStringLiteral("FATORPRECO"), QStringLiteral("2.5")}, {QStringLiteral("CODPRODUTOCLIENTE"), QStringLiteral("X1")}});
    item(11, 1, 2, "20.00", 2);
    item(12, 1, 3, "30.00", 0);
    // Belongs to another order but holds the largest code, so the copies must start at 41.
    // Numbering from the source order's own maximum, 12, would give 13.
    item(40, 2, 1, "5.00", 1);
    ItemPedido i;
    EXPECT_EQ(i.clonarItens(4, 3), 0);   // the source has no item: nothing saved
    EXPECT_EQ(contar(QStringLiteral("CODPEDIDO = 3")), 0);

    // The result is a status and not a count: 0 again, though three items are copied this time.
    EXPECT_EQ(i.clonarItens(1, 3), 0);
    // COALESCE is needed because joining a NULL with || makes the whole text NULL. FATORPRECO
    // reads back with four decimals, so 2.5 appears as 2.5000.
    EXPECT_EQ(coluna(QStringLiteral("SELECT CODITEMPEDIDO || ':' || CODPRODUTO || ':' || PRECO || ':' || QUANTIDADE || ':'"
                                    " || COALESCE(FATORPRECO, '-') || ':' || COALESCE(CODPRODUTOCLIENTE, '-')"
                                    " FROM ITEMPEDIDO WHERE CODPEDIDO = 3 ORDER BY CODITEMPEDIDO")),
              (QStringList{QStringLiteral("41:1:10.00:1:2.5000:X1"), QStringLiteral("42:2:20.00:2:-:-"),
                           QStringLiteral("43:3:30.00:0:-:-")}));
    EXPECT_EQ(contar(QStringLiteral("CODPEDIDO = 1")), 3);   // the source is untouched
}

TEST_F(ItensTest, ProximoCodigoEContagens)
{
    ItemPedido i;
    EXPECT_EQ(i.proximoCodItemPedido(), 1);   // empty table
    item(7, 1, 1, "10.00", 0);
    item(8, 1, 2, "10.00", 0);
    item(9, 2, 1, "10.00", 4);
    // The largest code is 9, in order 2, so the next is 10: the number runs over the whole table
    // and not per order.
    EXPECT_EQ(i.proximoCodItemPedido(true), 10);

    // comQuantidade counts the items whose quantity is not 0, itens counts them all and unidades
    // adds up the quantities. Order 3 has no items and expects zeros.
    struct Caso { int pedido, comQuantidade, itens, unidades; } casos[] = {
        {1, 0, 2, 0},   // every quantity 0: none counted, both items are
        {2, 1, 1, 4},
        {3, 0, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pedido);
        EXPECT_EQ(i.getQuantidadeItens(c.pedido), c.comQuantidade);
        // Returns a status and leaves its results in the two public fields read next, so it must
        // be called before them. The object is reused, so order 3 also shows that the 1 and 4 left
        // by order 2 are replaced.
        EXPECT_EQ(i.totalItens(c.pedido), 0);
        EXPECT_EQ(i.totalItensPedido, c.itens);
        EXPECT_EQ(i.totalUnidadesPedido, c.unidades);
        EXPECT_EQ(i.buscaTotalUnidades(c.pedido), c.unidades);
    }
}

TEST_F(ItensTest, LookUpsCopiamAPrimeiraLinhaENavegam)
{
    item(20, 1, 1, "10.00", 1, "5", 30, {{QStringLiteral("CODPRODUTOFORNEC"), QStringLiteral("F1")}});
    item(21, 1, 2, "20.00", 2);
    item(22, 2, 2, "7.00", 3);
    ItemPedido i;
    // Returns the number of rows found and fills the object from the first one, item 20.
    EXPECT_EQ(i.recuperaItemPedido(1), 2);
    EXPECT_EQ(i.getCodItemPedido(), 20);
    EXPECT_EQ(i.getPrazo(), 30);
    EXPECT_EQ(i.getDesconto(), m("5"));
    EXPECT_EQ(i.getCodProdutoFornec(), QStringLiteral("F1"));
    // The sum of the prices, 10 + 20. Neither the quantity 2 of item 21 nor the discount of item
    // 20 enters; with quantities it would be 50.
    EXPECT_EQ(i.getValorTotalPedido(), m("30"));
    EXPECT_EQ(i.getPesoTotalPedido(), m("3"));
    // The navigation calls return the row's position counted from 1, so moving on from the first
    // of two rows gives 2.
    EXPECT_EQ(i.itemProximo(), 2);
    EXPECT_EQ(i.getCodItemPedido(), 20);   // moving does not fill the object
    // This is the step that copies the current row into the object; after a move the getters keep
    // the old values until it is called.
    EXPECT_EQ(i.dadosItem(), 2);
    EXPECT_EQ(i.getCodItemPedido(), 21);
    EXPECT_EQ(i.primeiro(), 1);
    // Moves the cursor to the row with that item code, which the position 2 returned next
    // confirms.
    EXPECT_TRUE(i.localizaItemPedido(21));
    EXPECT_EQ(i.dadosItem(), 2);

    EXPECT_EQ(i.recuperarUmItemPedido(22), 1);
    EXPECT_EQ(i.getPreco(), m("7"));
    // With two arguments the search is by product and then order: (2, 1) finds item 21. Item 22
    // has the same product but is in order 2.
    EXPECT_EQ(i.recuperarUmItemPedido(2, 1), 1);
    EXPECT_EQ(i.getCodItemPedido(), 21);
    // Order 1 has no item of product 3, so the result is 0 rows and not an error.
    EXPECT_EQ(i.recuperarUmItemPedido(3, 1), 0);
    EXPECT_EQ(i.quantItemPedido(9), 0);
}

TEST_F(ItensTest, FiltraItensZeroTiraOFiltro)
{
    item(30, 1, 1, "10.00", 1);
    item(31, 1, 2, "20.00", 1);
    item(32, 2, 3, "4.00", 1);
    // Loads the items of all orders into the shared query, so that the filter below has more than
    // one order to choose from.
    model::abrir(CriaDmItemPedidos().qryItemPedido_Temp, {{"P_TODOS", model::Sim}});
    ItemPedido i;
    i.setConteudoData(CriaDmItemPedidos().qryItemPedido_Temp.cds);
    EXPECT_EQ(i.getQtdeItensCDS(), 3);
    // The filter takes an order code. With order 2 in force the count and the total cover its
    // single row, 4.00, and the other rows stay in the data set, as the filter 0 brings them back.
    i.FiltraItens(2);
    EXPECT_EQ(i.getQtdeItensCDS(), 1);
    EXPECT_EQ(i.getValorTotalPedido(), m("4"));
    i.FiltraItens(0);
    EXPECT_EQ(i.getQtdeItensCDS(), 3);
    // The 0 is a status: the current row is gone, and the count falls from 3 to 2.
    EXPECT_EQ(i.removeItemPedidoCDS(), 0);
    EXPECT_EQ(i.getQtdeItensCDS(), 2);
    i.limpaCDS();
    EXPECT_EQ(i.getQtdeItensCDS(), 0);
}

TEST_F(ItensTest, AdicionarNoBufferEAplicarGravaComDataDeHojeQuandoZero)
{
    item(50, 2, 1, "1.00", 1);
    ItemPedido().recuperaItemPedido(2);   // the shared list's rows are dropped by the add
    ItemPedido i;
    i.setCodItemPedido(51);
    i.setCodPedido(1);
    i.setCodProduto(2);
    i.setQuantidade(3);
    // The second call is what gives quantidadeAnterior its value: the setter keeps the quantity it
    // replaces, here 3, while 5 becomes the current one.
    i.setQuantidade(5);
    EXPECT_EQ(i.quantidadeAnterior, 3);
    i.setPreco(m("12.34"));
    i.setPrazo(28);
    EXPECT_EQ(i.adicionarItemPedido(), 0);
    EXPECT_EQ(i.getQtdeItensCDS(), 1);
    EXPECT_EQ(contar(QStringLiteral("CODITEMPEDIDO = 51")), 0);   // in memory only
    // Sends the buffered row to the table. Until this call the new item exists only in the data
    // set.
    i.applyUpdate();
    // No date was set on the object, so the column must hold today's date at midnight. The
    // quantity is 5, the last one set.
    EXPECT_EQ(coluna(QStringLiteral("SELECT CODPEDIDO || ':' || QUANTIDADE || ':' || PRECO || ':' || PRAZO || ':'"
                                    " || CAST(DATAATUALIZACAO AS VARCHAR(30)) FROM ITEMPEDIDO WHERE CODITEMPEDIDO = 51")),
              QStringList{QStringLiteral("1:5:12.34:28:") + QDate::currentDate().toString(u"yyyy-MM-dd")
                          + QStringLiteral(" 00:00:00.0000")});

    // atualizarItem edits the row of the object's key; a missing key is no error
    i.setPreco(m("9.99"));
    // Changes the buffered row only, so applyUpdate is needed again before the new price can be
    // read from the table.
    EXPECT_EQ(i.atualizarItem(), 0);
    i.applyUpdate();
    EXPECT_EQ(coluna(QStringLiteral("SELECT CODITEMPEDIDO || ':' || PRECO FROM ITEMPEDIDO WHERE CODITEMPEDIDO = 51")), QStringList{QStringLiteral("51:9.99")});
    i.setCodItemPedido(999);
    EXPECT_EQ(i.atualizarItem(), 0);
}

TEST_F(ItensTest, PacoteRecusadoDa_1ESemGravarNada)
{
    item(60, 1, 1, "1.00", 1);
    ItemPedido i;
    i.recuperaItemPedido(1);
    QVariant pacote;
    // A packet taken from a real load supplies the column layout. The records appended below give
    // their values by position and must follow that column order.
    i.getDataItemPedido(pacote);
    ds::DataSet d;
    d.setData(pacote.value<ds::DataPacket>());
    d.appendRecord({qint64(61), Money(), m("2"), Money(), qint64(2), qint64(1), qint64(1), {}, {}, {},
                    QDateTime(QDate(2024, 1, 1), QTime()), {}, {}, {}, {}});
    d.appendRecord({qint64(60), Money(), m("3"), Money(), qint64(3), qint64(1), qint64(1), {}, {}, {},
                    QDateTime(QDate(2024, 1, 1), QTime()), {}, {}, {}, {}});   // the key is taken
    // Item 61 would be valid by itself, but item 60 is a duplicate key and the packet is refused
    // as a whole. The count stays at 1, so 61 was not kept either.
    EXPECT_EQ(i.adicionarItemPedido(QVariant::fromValue(d.data())), -1);
    EXPECT_EQ(contar(QStringLiteral("1 = 1")), 1);
}

TEST_F(ItensTest, PrazosApagarEAtualizaPedidoProduto)
{
    item(70, 1, 1, "1.00", 1, "0", 10);
    item(71, 1, 2, "1.00", 1, "0", 10);
    item(72, 2, 1, "1.00", 1, "0", 10);
    ItemPedido i;
    // Changes the term of every item of order 1, from 10 to 45; item 72 of order 2 keeps 10.
    EXPECT_EQ(i.atualizarPrazos(1, 45), 0);
    EXPECT_EQ(coluna(QStringLiteral("SELECT PRAZO FROM ITEMPEDIDO ORDER BY CODITEMPEDIDO")),
              (QStringList{QStringLiteral("45"), QStringLiteral("45"), QStringLiteral("10")}));

    ItemPedidoProduto p(1);
    // The new quantity comes first, then the product; the order is the one given to the
    // constructor. Only item 70 becomes 9: item 71 has another product and item 72 another order.
    EXPECT_EQ(p.atualizaPedidoProduto(9, 1), 0);
    EXPECT_EQ(coluna(QStringLiteral("SELECT QUANTIDADE FROM ITEMPEDIDO ORDER BY CODITEMPEDIDO")),
              (QStringList{QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("1")}));

    EXPECT_EQ(i.apagarItensDoPedido(1), 0);
    EXPECT_EQ(coluna(QStringLiteral("SELECT CODITEMPEDIDO FROM ITEMPEDIDO")), QStringList{QStringLiteral("72")});
}

TEST_F(ItensTest, InsercaoPorListasConfereAsColunasELigaOsValores)
{
    ItemPedido i;
    // Columns and values come as two comma-separated texts matched by position. The first case has
    // a space after a comma, which must not become part of the column name.
    struct Caso { const char *campos, *valores; int resultado; } casos[] = {
        {"CODITEMPEDIDO, CODPEDIDO,CODPRODUTO,PRECO,QUANTIDADE,DATAATUALIZACAO,CODPRODUTOCLIENTE",
         "80,1,1,3.25,2,'2024-03-01 10:00:00','x'') OR 1=1, --'", 0},
        {"CODITEMPEDIDO,CODPEDIDO,CODPRODUTO,PRECO,QUANTIDADE,DATAATUALIZACAO,NAOEXISTE", "81,1,1,1,1,'2024-03-01',1", -1},
        {"CODITEMPEDIDO,CODPEDIDO,CODPRODUTO,PRECO,QUANTIDADE,\"DATAATUALIZACAO\"; DROP TABLE PEDIDO", "82,1,1,1,1,'2024-03-01'", -1},
        {"CODITEMPEDIDO,CODPEDIDO", "83", -1},   // lists of different sizes
        {"CODITEMPEDIDO,CODPEDIDO", "84,1 OR 1=1", -1},   // a value that is no number and not quoted
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campos);
        EXPECT_EQ(i.adicionarItemPedido(QString::fromLatin1(c.campos), QString::fromLatin1(c.valores)), c.resultado);
    }
    // The table holds just item 80, so the refused cases saved nothing. The text with a quote and
    // SQL words is stored as plain data.
    EXPECT_EQ(coluna(QStringLiteral("SELECT CODITEMPEDIDO || ':' || PRECO || ':' || CODPRODUTOCLIENTE FROM ITEMPEDIDO")),
              QStringList{QStringLiteral("80:3.25:x') OR 1=1, --")});   // '' is a quote, "," stays inside
    // The third case carried a DROP TABLE in its column list; the table must still exist.
    EXPECT_TRUE(testsupport::tableExists(banco(), QStringLiteral("PEDIDO")));
}

TEST_F(ItensTest, ExportaLinhaDeItemComOSeparadorDoProcesso)
{
    item(90, 2, 3, "1234.50", 2, "10", 28,
         {{QStringLiteral("CODPRODUTOFORNEC"), QStringLiteral("F3")}, {QStringLiteral("FATORESTOQUE"), QStringLiteral("1.25")}});
    item(91, 2, 1, "3.00", 1);
    ItemPedido i;
    QString campos;
    // Gives the column names in the same order as the values of the exported line, so the two must
    // be changed together.
    i.BuscacamposItem(campos);
    EXPECT_EQ(campos, QStringLiteral("codPedido,codProduto,codProdutoCliente,codProdutoFornec,dataAtualizacao,desconto,peso,"
                                     "prazo,preco,quantidade,codUnidadeVenda,fatorEstoque,fatorPreco,"
                                     "flagIndiceRelacaoVendaEstoque"));
    // Nothing has been loaded yet: the row count is -1, and the line below is emptied instead of
    // keeping its old "x".
    EXPECT_EQ(i.RetornaNumCdsItemPedido_Temp(), -1);
    QString linha = QStringLiteral("x");
    i.DadoPedidoCdsItemPedido_Temp(linha);
    EXPECT_EQ(linha, QString());

    comSeparadores([&](QChar s) {
        // Loading again inside each pass puts the cursor back on item 90; the pass before left it
        // on item 91.
        EXPECT_EQ(i.BuscaItemPedido_Temp(2), 2);
        EXPECT_EQ(i.RetornaNumCdsItemPedido_Temp(), 2);
        i.DadoPedidoCdsItemPedido_Temp(linha);
        // The '#' stands for the separator under test. Discount, weight and price have two
        // decimals and the factor has four, and columns without a value come out as empty quotes.
        EXPECT_EQ(linha, QStringLiteral("ITEMPEDIDO_D,'2','3','','F3','01/03/2024 10:20:30','10#00','1#50','28','1234#50',"
                                        "'2','','1#2500','',''")
                             .replace(u'#', s));
        i.ProximoCdsItemPedido_Temp();
        // Item 91 has product 1 and still comes after item 90 with product 3, so the rows are not
        // in product order.
        i.DadoPedidoCdsItemPedido_Temp(linha);
        EXPECT_TRUE(linha.startsWith(QStringLiteral("ITEMPEDIDO_D,'2','1',")));
    });
}

TEST_F(ItensTest, SomasDePrazo)
{
    item(100, 1, 1, "100.00", 2, "10", 30);
    item(101, 1, 2, "50.00", 1, "0", 30);
    item(102, 1, 3, "40.00", 4, "50", 60);
    ItemPedido i;
    int prazoMedio = -1;
    // Items 100 and 101 share the shortest term, 30, so the result is 100 + 50. Quantities and
    // discounts are left out, and the term itself comes back through prazoMedio.
    EXPECT_EQ(i.CalcularPrazoDireto(1, prazoMedio), m("150"));   // the shortest term's group
    EXPECT_EQ(prazoMedio, 30);
    // Each price less its own discount: 100 less 10%, 50 less nothing and 40 less 50%. The
    // quantities do not enter.
    EXPECT_EQ(i.CalcularPrazoVendaDividida(1), m("160"));        // 90 + 50 + 20
    EXPECT_EQ(i.CalcularPrazoVendaDividida(2), Money());

    // 2 x 30 x 10 + 1 x 30 x 0 + 4 x 60 x 20 = 5400
    struct Caso { const char *edicao; const char *total; } casos[] = {{"VANTORIM", "150"}, {"Z8TARGET", "140"}};
    for (const Caso &c : casos) {
        // Set before the object is created. The weighted sum is 5400 under both editions; only the
        // total depends on this string.
        Utils::CompanyStr = QLatin1String(c.edicao);
        ItemPedido e;
        Money total;
        EXPECT_EQ(e.calcularPrazoPonderado(1, total), 5400) << c.edicao;
        EXPECT_EQ(total, m(c.total)) << c.edicao;
    }
    Money total = m("1");
    EXPECT_EQ(i.calcularPrazoPonderado(2, total), 0);
}

TEST_F(ItensTest, RelatorioDeItensPrecoTotalELiquido)
{
    testsupport::insert(banco(), QStringLiteral("PRECO"),
                        {{QStringLiteral("CODPRECO"), 1}, {QStringLiteral("CODPRECOFORNEC"), QStringLiteral("P")},
                         {QStringLiteral("CODGRUPOPRECO"), 1}, {QStringLiteral("CODPRODUTO"), 2},
                         {QStringLiteral("PRECOVENDA"), QStringLiteral("20")}, {QStringLiteral("PRECOCUSTO"), QStringLiteral("10.01")},
                         {QStringLiteral("PISCOFINS"), 0}});
    // 30.00 less 12.5% is 26.25, so PRECOTOTAL covers the discount but not the quantity 3.
    // PRECOLIQUIDO takes the same percentage off the cost price, 10.01.
    item(110, 1, 2, "30.00", 3, "12.5");
    ItemPedido i;
    ASSERT_EQ(i.recuperaItemPedidoRelat(1), 1);
    const ds::Row r = CriaDmItemPedidos().qryItemPedidoRelat.cds.current();
    EXPECT_EQ(r.asMoney(QStringLiteral("PRECOTOTAL")), m("26.25"));
    EXPECT_EQ(r.asMoney(QStringLiteral("PRECOLIQUIDO")), m("8.7588"));   // 10.01 - 1.25125, four decimals
    EXPECT_EQ(r.asInteger(QStringLiteral("PRECOCODFILIAL")), 1);
    EXPECT_EQ(r.asString(QStringLiteral("PRODUTODESCRICAO")), QStringLiteral("PROD 2"));
    EXPECT_EQ(r.asInteger(QStringLiteral("PEDIDONUMPEDIDO")), 1);
}

TEST_F(ItensTest, VisaoDeEdicaoDivideOPrecoPelaQuantidade)
{
    // The stored price is that of the whole line: 25.00 for 2 units gives PRECO 12.50, while
    // PRECOFINAL keeps 25.00. The discount does not enter in this view.
    item(120, 1, 1, "25.00", 2, "10");
    item(121, 1, 2, "8.00", 0);   // a quantity 0 gives 0, not an error
    ItemPedidoProduto p(1);
    QVariant pacote;
    EXPECT_EQ(p.recuperItemPedidoProdutoEdicao(1, pacote), 2);
    ds::DataSet d;
    d.setData(pacote.value<ds::DataPacket>());
    struct Caso { int item; const char *preco, *precoFinal; } casos[] = {{120, "12.50", "25.00"}, {121, "0", "8.00"}};
    for (const Caso &c : casos) {
        ASSERT_TRUE(d.locate(QStringLiteral("CODITEMPEDIDO"), ds::Value(qint64(c.item))));
        EXPECT_EQ(d.current().asMoney(QStringLiteral("PRECO")), m(c.preco)) << c.item;
        EXPECT_EQ(d.current().asMoney(QStringLiteral("PRECOFINAL")), m(c.precoFinal)) << c.item;
        EXPECT_EQ(d.current().asMoney(QStringLiteral("PRECOQUANTIDADE")), Money());
    }

    // the list view skips the quantity 0 and takes the discount off PRECOFINAL
    EXPECT_EQ(p.recuperaItemPedidoProdutos(), 1);
    EXPECT_EQ(p.quantidade(), 1);
    EXPECT_EQ(p.buscaCodItemPedido(), 120);
    const ds::Row r = criaDmItemPedidoProdutos().qryItemPedidoProduto.cds.current();
    // 25.00 less 10%. PRECOCUSTOCALCULADO, checked next, is 25.00 / 2, without the discount.
    EXPECT_EQ(r.asMoney(QStringLiteral("PRECOFINAL")), m("22.5"));
    EXPECT_EQ(r.asMoney(QStringLiteral("PRECOCUSTOCALCULADO")), m("12.5"));
    // Copies the current row into p and returns its position; the getters below read that copy.
    EXPECT_EQ(p.dadosItemPedidoProduto(), 1);
    EXPECT_EQ(p.getCodItemPedido(), 120);
    EXPECT_EQ(p.getQuantidade(), 2);
    EXPECT_EQ(p.indiceItemPedido(), 1);
    EXPECT_EQ(p.recalcularItemPedidoProdutos(), 1);

    // The quantity comes first and the item code second. The code works as a guard: the row
    // changes only if it is the current item.
    p.setAdoQryItemPedidosProdutosQuantidade(7, 999);   // not the current item: unchanged
    EXPECT_EQ(r.asInteger(QStringLiteral("QUANTIDADE")), 2);
    p.setAdoQryItemPedidosProdutosQuantidade(7, 120);
    EXPECT_EQ(criaDmItemPedidoProdutos().qryItemPedidoProduto.cds.current().asInteger(QStringLiteral("QUANTIDADE")), 7);

    // 25 + 8: the total includes the item with quantity 0 that the list leaves out, and ignores
    // the discount. The weight is 1.5 for each of the two items.
    EXPECT_EQ(p.getValorTotalPedido(1), m("33"));
    EXPECT_EQ(p.getPesoTotalPedido(1), m("3"));
    EXPECT_EQ(p.getValorTotalPedido(2), Money());
    EXPECT_EQ(criaDmItemPedidoProdutos().getFormadeCompra(1), 1);
    p.close();
    // On a closed list both look-ups return 0 instead of failing.
    EXPECT_EQ(p.quantidade(), 0);
    EXPECT_EQ(p.buscaCodItemPedido(), 0);
}

TEST_F(ItensTest, VisoesDaListaDePrecosLeemOCustoAtual)
{
    // Only product 1 gets a price list row. Both views below therefore return one row and leave
    // out item 161.
    testsupport::insert(banco(), QStringLiteral("PRECOPRODUTO"),
                        {{QStringLiteral("CODPRECOPRODUTO"), 1}, {QStringLiteral("CODPRODUTO"), 1},
                         {QStringLiteral("PRECOCUSTO"), QStringLiteral("9.90")}, {QStringLiteral("PESO"), QStringLiteral("0.25")},
                         {QStringLiteral("DESCRICAOLABORATORIO"), QStringLiteral("LAB")}});
    item(160, 1, 1, "30.00", 3);
    item(161, 1, 2, "5.00", 1);   // not in the price list
    QVariant pacote;
    ItemPedido i;
    EXPECT_EQ(i.buscaPedidoEdicao(1, pacote), 1);
    ds::DataSet d;
    d.setData(pacote.value<ds::DataPacket>());
    EXPECT_EQ(d.current().asMoney(QStringLiteral("PRECOFINAL")), m("30"));
    // In this view the column holds the cost from the price list.
    EXPECT_EQ(d.current().asMoney(QStringLiteral("PRECOCUSTOCALCULADO")), m("9.9"));
    EXPECT_EQ(d.current().asString(QStringLiteral("LABORATORIODESCRICAO")), QStringLiteral("LAB"));

    ItemPedidoProduto p(1);
    EXPECT_EQ(p.recuperItemPedidoProdutoVantorim(1, pacote), 1);
    d.setData(pacote.value<ds::DataPacket>());
    EXPECT_EQ(d.current().asMoney(QStringLiteral("PRECO")), m("9.9"));   // the current cost price
    // The weight comes from the price list, not the 1.5 stored in the item.
    EXPECT_EQ(d.current().asMoney(QStringLiteral("PESO")), m("0.25"));
    EXPECT_EQ(d.current().asMoney(QStringLiteral("PRECOFINAL")), m("30"));
    // Here the same column name holds the item's price divided by its quantity, 30 / 3, unlike in
    // the view above.
    EXPECT_EQ(d.current().asMoney(QStringLiteral("PRECOCUSTOCALCULADO")), m("10"));
}

TEST_F(ItensTest, ListaDaVisaoSegueOPedidoDoResetENavega)
{
    item(170, 1, 1, "1.00", 1);
    item(171, 2, 1, "1.00", 1);
    item(172, 2, 2, "1.00", 1);
    ItemPedidoProduto p(1);
    EXPECT_EQ(p.codPedidoAtual(), 1);
    EXPECT_EQ(p.recuperaItemPedidoProdutos(), 1);
    // Only changes which order the list belongs to; refresh() is what fetches the rows, so the
    // count goes from 1 to 2 after it.
    p.resetSQL(2);
    EXPECT_EQ(p.quantidade(), 1);   // the rows are not fetched by the reset
    p.refresh();
    EXPECT_EQ(p.quantidade(), 2);
    // Points the list back at order 1, again with a refresh() before the rows are read.
    p.recalculaTodosItens(1);
    p.refresh();
    EXPECT_EQ(p.quantidade(), 1);
    EXPECT_EQ(p.recuperaItemPedidoProdutos(), 1);

    ItemPedidoProduto q(2);
    q.recuperaItemPedidoProdutos();
    // Returns a status, 0, and moves to the second row, as the index read next shows.
    EXPECT_EQ(q.selectionItemPedido(2), 0);
    EXPECT_EQ(q.indiceItemPedido(), 2);
    q.close();
    // Unlike quantidade(), this opens a closed list again, and the position starts over at the
    // first row.
    EXPECT_EQ(q.indiceItemPedido(), 1);   // opened again

    // The constructor used decides the flag, not the code: an object made with code 0 does not
    // count as new.
    ItemPedido novo, carregado(0);
    EXPECT_TRUE(novo.flagNovoItem);
    EXPECT_FALSE(carregado.flagNovoItem);
    EXPECT_EQ(novo.companyStr, QStringLiteral("VANTORIM"));
}

TEST_F(ItensTest, TextoDoDesconto)
{
    const ds::Value desconto(m("1234.5"));
    Utils::CompanyStr = QStringLiteral("VANTORIM");
    // Under this edition the text is fixed and the amount is not shown. The other one formats it
    // with '.' for thousands, ',' for decimals and a percent sign.
    EXPECT_EQ(TdmItemPedidoProdutos::ADOQryItemPedidoProdutodescontoGetText(desconto), QStringLiteral("ND"));
    Utils::CompanyStr = QStringLiteral("Z8TARGET");
    EXPECT_EQ(TdmItemPedidoProdutos::ADOQryItemPedidoProdutodescontoGetText(desconto), QStringLiteral("1.234,50%"));
}

TEST_F(ItensTest, CodigoDoProdutoDoClienteComoNumero)
{
    item(130, 1, 1, "1.00", 1, "0", 0, {{QStringLiteral("CODPRODUTOCLIENTE"), QStringLiteral("00123")}});
    item(131, 2, 1, "1.00", 1, "0", 0, {{QStringLiteral("CODPRODUTOCLIENTE"), QStringLiteral("AB12")}});
    // "00123" loses its leading zeros and "AB12" is no number, so it gives 0. Order 3 has no items
    // and gives 0 too, so 0 does not tell the two cases apart.
    struct Caso { int pedido, codigo; } casos[] = {{1, 123}, {2, 0}, {3, 0}};
    for (const Caso &c : casos) {
        ItemPedidoProduto p(c.pedido);
        p.recuperaItemPedidoProdutos();
        EXPECT_EQ(p.recuperacodProdutoCliente(), c.codigo) << c.pedido;
    }
}

TEST_F(ItensTest, CargaDeItensComOsDoisSeparadores)
{
    comSeparadores([&](QChar s) {
        // Both passes load item 140, so the row of the first must be gone before the second.
        testsupport::exec(banco(), QStringLiteral("DELETE FROM ITEMPEDIDO"));
        ItemPedido i;
        // The fields are order, item, weight, price, term, discount, product, quantity, date,
        // customer's code and supplier's code. Decimals use '.' in the file under both process
        // separators, so 1234.56 must give the same price each time.
        ASSERT_EQ(importa(i, arquivoCarga(QStringLiteral("ITEMPEDIDO_D"),
                                          {QStringLiteral("2|140|1.25|1234.56|30|7.5|3|4|01/03/2024 10:20:30|C9|F9")})),
                  0)
            << logImportacao().toStdString();
        EXPECT_EQ(coluna(QStringLiteral("SELECT CODPEDIDO || ':' || PESO || ':' || PRECO || ':' || PRAZO || ':' || DESCONTO"
                                        " || ':' || CODPRODUTO || ':' || QUANTIDADE || ':' || CODPRODUTOCLIENTE || ':'"
                                        " || CODPRODUTOFORNEC FROM ITEMPEDIDO WHERE CODITEMPEDIDO = 140")),
                  QStringList{QStringLiteral("2:1.25:1234.56:30:7.50:3:4:C9:F9")});
        // The load must leave the process separator as it found it.
        EXPECT_EQ(core::RegionalFormat::current().decimalSeparator, s);
    });
}

TEST_F(ItensTest, PassosDaCargaDoPacoteDePedidos)
{
    ItemPedido i;
    // Names the target table and the temporary one. The steps below depend on each other: the
    // temporary table is created, lines are parsed into the data set, its rows are saved and
    // indexed, then carried to the target, and the temporary table is dropped last.
    i.setnomeTabelas(QStringLiteral("ITEMPEDIDO"), QStringLiteral("TMP_ITEMPEDIDO"));
    EXPECT_EQ(i.nomeTabela(), QStringLiteral("ITEMPEDIDO"));
    ASSERT_EQ(i.criaTabelaTemporaria(), 0) << logImportacao().toStdString();
    i.getDataSetImportacao();
    // The state is 0 while no line has been parsed and 1 after the first.
    EXPECT_EQ(i.retornaEstadoCdsImportacao(), 0);
    EXPECT_EQ(i.ItemPedidoImportaPARSER(QStringLiteral("1|150|0|2.50|0|0|1|1|01/03/2024 08:00:00|C|F")), 0)
        << logImportacao().toStdString();
    EXPECT_EQ(i.retornaEstadoCdsImportacao(), 1);
    EXPECT_EQ(i.ItemPedidoPersisteRegistros(), 0);
    EXPECT_EQ(i.criaIndicePrimario(), 0);
    EXPECT_EQ(i.atualizaRegistros(), 0) << logImportacao().toStdString();
    EXPECT_EQ(i.apagaTabelaTemporaria(), 0);
    // Read after the temporary table was dropped, so the row must have reached the real table.
    EXPECT_EQ(coluna(QStringLiteral("SELECT CODPEDIDO || ':' || PRECO FROM ITEMPEDIDO WHERE CODPRODUTO = 1")),
              QStringList{QStringLiteral("1:2.50")});
    EXPECT_FALSE(testsupport::tableExists(banco(), QStringLiteral("TMP_ITEMPEDIDO")));
}

} // namespace
