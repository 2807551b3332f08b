/*
 * Tests the payment terms and the entities that hang on them: search rows, product items with
 * quantity bands, terms by category, line and laboratory, and the retention periods. The fixture
 * fills the parent tables first, and the tests add their own rows straight to the database or load
 * them from text lines through the import. The entities read rows into data sets that the tests
 * also reach directly, and a look-up copies its first row into the object. Since those data sets
 * are shared, a new look-up replaces what the one before left there, and the order of calls
 * matters.
 */
#include "model/categoryterm/CategoriaPrazos.h"
#include "model/itemvalidityterm/PrazoValidadeItens.h"
#include "model/laboratoryterm/LaboratorioPrazos.h"
#include "model/prazos/Prazos.h"
#include "model/termitems/ItemPrazos.h"
#include "model/termline/LinhaPrazos.h"
#include "model/termrangeitems/IntervaloItemPrazos.h"
#include "model/termsearch/PesquisaPrazos.h"

#include "model/common/ModelTestFixture.h"
#include "foundation/dataset/DataPacket.h"

#include <functional>
#include <memory>

namespace {

// Rows go in with plain inserts and not through the entities, so the look-ups are tested apart
// from the writers.
class Prazos : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The description with two blanks in a row, the one of 40 characters and the null one are
        // the cases that the category text test needs.
        inserir("CATEGORIA", {{"CODCATEGORIA", 1}, {"DESCRICAO", "ANTIBIOTICOS  GENERICOS"}});
        inserir("CATEGORIA", {{"CODCATEGORIA", 2}, {"DESCRICAO", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD"}});
        inserir("CATEGORIA", {{"CODCATEGORIA", 3}, {"DESCRICAO", QVariant()}});
        inserir("LABORATORIO", {{"CODLABORATORIO", 1}, {"DESCRICAO", "LAB UM"}});
        inserir("LABORATORIO", {{"CODLABORATORIO", 2}, {"DESCRICAO", "LAB DOIS"}});
        for (int p : {1, 2, 3})
            inserir("PRODUTO", {{"CODPRODUTO", p}});
        // Here -1 is stored as a real billing type, and below as a real purchase form, because
        // search rows carry it in these columns to mean "any".
        for (int t : {-1, 1, 2})
            inserir("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", t}});
        for (int f : {-1, 5, 6})
            inserir("FORMADECOMPRA", {{"CODFORMADECOMPRA", f}});
    }

    void inserir(const QString &tabela, const QVariantMap &valores) { testsupport::insert(banco(), tabela, valores); }

    void prazo(int cod, int parcelas, const QVariantMap &outros = {})
    {
        // The extra values are merged last, so a caller can add columns and also replace the
        // instalment count.
        QVariantMap v{{"CODPRAZO", cod}, {"TOTALPARCELAS", parcelas}};
        v.insert(outros);
        inserir("PRAZO", v);
    }
    void pesquisa(int cod, int tipo, int forma, int codPrazo)
    {
        inserir("PESQUISAPRAZO", {{"CODPESQUISAPRAZO", cod}, {"CODTIPOFATURAMENTO", tipo}, {"CODFORMADECOMPRA", forma},
                                  {"CODPRAZO", codPrazo}});
    }

    QStringList chaves(const QString &sql) { return testsupport::column(banco(), sql); }
};

QString linha(const QVariantList &valores)
{
    QStringList l;
    // Null is written as a word of its own, otherwise it would look the same as an empty text in
    // the comparison.
    for (const QVariant &v : valores)
        l << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return l.join(u'|');
}

// Codes of the rows of a data set, in its order, from the current row's
// position kept.
QStringList codigos(ds::DataSet &cds, const char *coluna)
{
    QStringList out;
    const int aqui = cds.recNo();
    for (cds.first(); !cds.eof(); cds.next())
        out << cds.current().asString(QLatin1String(coluna));
    cds.setRecNo(aqui);
    return out;
}

// One load line per table, in the driver's order (parents first), and the
// row it leaves in the table, in the layout's field order.
struct Carga
{
    const char *tabela;
    // A factory and not an object, so each entity is created when its case runs, after the rows of
    // the cases before it were loaded.
    std::function<std::unique_ptr<EntidadeGenerica>()> entidade;
    QString linha;
    QString colunas;
    QString esperado;
};

template<typename E>
std::function<std::unique_ptr<EntidadeGenerica>()> cria()
{
    return [] { return std::make_unique<E>(); };
}

// Sends one line per table through the import and compares the stored row field by field. The
// cases depend on each other: term 10 comes first because the item, search, category, line and
// laboratory rows refer to it, and band 30 refers to item 20.
TEST_F(Prazos, EachTableLoadsThroughImportaCarga)
{
    // The thirteenth field of the term line, "sobra", is surplus and does not stop the load; a
    // field too few does, as the next test shows.
    const Carga cargas[] = {
        // Twelve fields: PRAZO2 to PRAZO5 too; the supplier code comes eighth.
        {"PRAZO", cria<Prazo>(), "10|3|30|28|1|01/03/2024 10:00:00|5|P-10|56|84|112|0|sobra",
         "CODPRAZO, TOTALPARCELAS, INTERVALO, PRAZOINICIAL, GRANULARIDADE, TIPOPRAZO, CODPRAZOFORNEC, PRAZO2, PRAZO3,"
         " PRAZO4, PRAZO5",
         "10|3|30|28|1|5|P-10|56|84|112|0"},
        {"ITEMPRAZO", cria<ItemPrazo>(), "20|10|1|45|2|5|01/03/2024|IP-20",
         "CODITEMPRAZO, CODPRAZO, CODPRODUTO, PRAZO, QUANTIDADEMINIMAOBRIGATORIA, QUANTIDADEMINIMA, CODITEMPRAZOFORNEC",
         "20|10|1|45|2|5|IP-20"},
        // The supplier code comes second.
        {"INTERVALOITEMPRAZO", cria<IntervaloItemPrazo>(), "30|IV-30|20|10|60|7|01/03/2024",
         "CODINTERVALOITEMPRAZO, CODINTERVALOITEMPRAZOFORNEC, CODITEMPRAZO, QUANTIDADEMINIMA, PRAZO, PRAZOFINANCEIRO",
         "30|IV-30|20|10|60|7"},
        {"PESQUISAPRAZO", cria<PesquisaPrazo>(), "40|1|-1|10|01/03/2024",
         "CODPESQUISAPRAZO, CODTIPOFATURAMENTO, CODFORMADECOMPRA, CODPRAZO", "40|1|-1|10"},
        // TIPOPRAZO comes before TOTALPARCELAS.
        {"CATEGORIAPRAZO", cria<CategoriaPrazo>(), "50|1|10|30|28|2|3|01/03/2024",
         "CODCATEGORIAPRAZO, CODCATEGORIA, CODPRAZO, INTERVALO, PRAZOINICIAL, TIPOPRAZO, TOTALPARCELAS",
         "50|1|10|30|28|2|3"},
        // The line code is stored as its decimal text.
        {"LINHAPRAZO", cria<LinhaPrazos>(), "60|007|10|2|3|30|28|6|01/03/2024",
         "CODLINHAPRAZO, CODLINHA, CODPRAZO, NIVEL, TOTALPARCELAS, INTERVALO, PRAZOINICIAL, TIPOPRAZO",
         "60|7|10|2|3|30|28|6"},
        // Counts in the order purchase mode, order, product, response, billing type, bill.
        {"PRAZOVALIDADEITEM", cria<PrazoValidadeItem>(), "11|4|10|20|30|40|50|60|01/03/2024",
         "CODPRAZOVALIDADEITEM, CODCOMPANY, NUMDIASFORMADECOMPRA, NUMDIASPEDIDO, NUMDIASPRODUTO, NUMDIASRETORNO,"
         " NUMDIASTIPOFATURAMENTO, NUMDIASTITULO",
         "11|4|10|20|30|40|50|60"},
        {"LABORATORIOPRAZO", cria<LaboratorioPrazo>(), "70|1|10|30|28|3|1|01/03/2024",
         "CODLABORATORIOPRAZO, CODLABORATORIO, CODPRAZO, INTERVALO, PRAZOINICIAL, TOTALPARCELAS, TIPOPRAZO",
         "70|1|10|30|28|3|1"},
    };
    // A term read before the load: the load leaves the working list as it was.
    prazo(9, 1);
    Prazo antes;
    ASSERT_EQ(antes.dadosPrazo(9), 1);
    for (const Carga &c : cargas) {
        SCOPED_TRACE(c.tabela);
        const QString tabela = QString::fromLatin1(c.tabela);
        const std::unique_ptr<EntidadeGenerica> entidade = c.entidade();
        ASSERT_EQ(importa(*entidade, arquivoCarga(tabela + QStringLiteral("_D"), {c.linha})), 0)
            << logImportacao().toStdString();
        const QString chave = c.colunas.section(u',', 0, 0);
        // The condition on the key leaves out term 9, which was inserted by hand, so just the
        // loaded row is compared.
        const QList<QVariantList> linhas = testsupport::rows(
            banco(), QStringLiteral("SELECT %1, DATAATUALIZACAO FROM %2 WHERE %3 > 9").arg(c.colunas, tabela, chave));
        ASSERT_EQ(linhas.size(), 1);
        // The update date has no fixed place in the lines and sometimes carries an hour, so it is
        // selected last, taken off and compared by day alone.
        QVariantList valores = linhas[0];
        EXPECT_EQ(valores.takeLast().toDateTime().date(), QDate(2024, 3, 1));
        EXPECT_EQ(linha(valores), c.esperado);
    }
    // Reads the current row again without a new search: it is still term 9, although the load
    // wrote term 10 to the same table.
    EXPECT_EQ(antes.dadosPrazo(), 1);
    EXPECT_EQ(antes.getCodPrazo(), 9);

    // What the entities read of the loaded rows.
    Prazo p;
    ASSERT_EQ(p.dadosPrazo(10), 1);
    EXPECT_EQ(p.getCodPrazoFornec(), QStringLiteral("P-10"));
    EXPECT_EQ(p.getPrazo4(), 112);
    // The line code came in as "007" and is stored as the text "7"; the entity gives it back as a
    // number.
    LinhaPrazos l(10);
    EXPECT_EQ(l.getCodLinha(), 7);
    EXPECT_EQ(l.getNivel(), 2);
    LaboratorioPrazo lab(10);
    EXPECT_EQ(lab.quantidade(), 1);
    EXPECT_EQ(lab.getTotalParcelas(), 3);
}

TEST_F(Prazos, ALineThatDoesNotConvertOrIsShortStopsTheLoad)
{
    prazo(10, 1);
    const struct
    {
        const char *tabela;
        std::function<std::unique_ptr<EntidadeGenerica>()> entidade;
        QStringList linhas;
        QStringList gravados;
    } casos[] = {
        // A line code with a letter is refused, as an integer would be.
        {"LINHAPRAZO", cria<LinhaPrazos>(),
         {"61|8|10|2|3|30|28|6|01/03/2024", "62|A7|10|2|3|30|28|6|01/03/2024", "63|9|10|2|3|30|28|6|01/03/2024"},
         {"61"}},
        // Eleven fields: PRAZO5 is missing.
        {"PRAZO", cria<Prazo>(), {"11|3|30|28|1|01/03/2024|5|P-11|56|84|112"}, {"10"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tabela);
        const QString tabela = QString::fromLatin1(c.tabela);
        const std::unique_ptr<EntidadeGenerica> entidade = c.entidade();
        EXPECT_EQ(importa(*entidade, arquivoCarga(tabela + QStringLiteral("_D"), c.linhas)), -1);
        EXPECT_EQ(chaves(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1")
                             .arg(tabela == QStringLiteral("PRAZO") ? QStringLiteral("CODPRAZO")
                                                                     : QStringLiteral("CODLINHAPRAZO"),
                                  tabela)),
                  c.gravados);
    }
}

TEST_F(Prazos, TermByCodeAndBySearchRows)
{
    Prazo vazio;
    EXPECT_EQ(vazio.getCodPrazo(), 0);
    EXPECT_EQ(vazio.getDataAtualizacao(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(vazio.dadosPrazo(10), -1);
    EXPECT_EQ(vazio.buscarPrazo(1), -1);

    prazo(10, 3, {{"PRAZOINICIAL", 28}, {"PRAZO2", 56}});
    prazo(11, 1);
    prazo(12, 2);
    Prazo p;
    // Found once also with no search row, and with several.
    EXPECT_EQ(p.dadosPrazo(10), 1);
    pesquisa(1, 1, -1, 10);
    pesquisa(2, 1, 5, 10);
    pesquisa(3, 1, 5, 11);
    pesquisa(4, 2, -1, 12);
    pesquisa(5, 1, 6, 12);
    EXPECT_EQ(p.dadosPrazo(10), 1);
    EXPECT_EQ(p.getPrazoInicial(), 28);
    EXPECT_EQ(p.getPrazo2(), 56);

    // One row per search row, by number of instalments.
    EXPECT_EQ(p.buscarPrazo(1), 4);
    // The instalment counts are 3 for term 10, 1 for 11 and 2 for 12, which gives this order. Term
    // 10 appears twice because two search rows of type 1 name it.
    EXPECT_EQ(codigos(criaDmPrazos().sqlPrazo.cds, "CODPRAZO"), (QStringList{"11", "12", "10", "10"}));
    EXPECT_EQ(p.getCodPrazo(), 11);
    // With a purchase form the match is exact: search rows 2 and 3 count, row 1 with -1 does not.
    // So type 2 with form 5 finds nothing, though type 2 has a row for any form.
    EXPECT_EQ(p.buscarPrazo(1, 5), 2);
    EXPECT_EQ(codigos(criaDmPrazos().sqlPrazo.cds, "CODPRAZO"), (QStringList{"11", "10"}));
    EXPECT_EQ(p.buscarPrazo(2, 5), -1);
    EXPECT_EQ(p.buscarPrazo(2), 1);
    EXPECT_EQ(p.getCodPrazo(), 12);

    ASSERT_EQ(p.buscarPrazo(1), 4);
    criaDmPrazos().sqlPrazo.cds.last();
    // Without an argument the method copies the row the data set stands on and returns its
    // position, here 4.
    EXPECT_EQ(p.dadosPrazo(), 4);
    EXPECT_EQ(p.getCodPrazo(), 10);
}

TEST_F(Prazos, TermItemsLookUpsAndWriters)
{
    prazo(10, 1);
    prazo(11, 1);
    const auto item = [&](int cod, int codPrazo, int produto, int dias) {
        inserir("ITEMPRAZO", {{"CODITEMPRAZO", cod}, {"CODPRAZO", codPrazo}, {"CODPRODUTO", produto}, {"PRAZO", dias}});
    };
    item(1, 10, 1, 60);
    item(2, 10, 2, 30);
    item(3, 11, 1, 90);
    ItemPrazo i;
    EXPECT_EQ(i.getDataAtualizacao().date(), QDate::currentDate());
    EXPECT_EQ(i.dadosItemPrazo(), 0);   // nothing open
    EXPECT_EQ(i.buscarItemPrazo(10), 2);
    EXPECT_EQ(codigos(criaDmItemPrazos().sqlItemPrazo.cds, "CODITEMPRAZO"), (QStringList{"2", "1"}));   // by days
    EXPECT_EQ(i.getPrazo(), 30);
    EXPECT_EQ(i.buscarItemPrazo(10, 1), 1);
    EXPECT_EQ(i.getCodItemPrazo(), 1);
    // No match gives 0 here, whereas the look-ups of the term itself give -1.
    EXPECT_EQ(i.buscarItemPrazo(11, 2), 0);
    EXPECT_EQ(i.listarItemPrazo(), 3);
    EXPECT_EQ(i.getItemsPrazo().value<ds::DataPacket>().recordCount(), 3);
    criaDmItemPrazos().sqlItemPrazo.cds.last();
    EXPECT_EQ(i.dadosItemPrazo(), 3);
    EXPECT_EQ(i.getCodItemPrazo(), 3);

    ItemPrazo novo;
    novo.setCodItemPrazo(4);
    novo.setCodPrazo(11);
    novo.setCodProduto(3);
    novo.setPrazo(15);
    novo.setQuantidadeMinima(2);
    EXPECT_EQ(novo.adicionar(), 0);
    EXPECT_EQ(chaves(QStringLiteral("SELECT PRAZO FROM ITEMPRAZO WHERE CODITEMPRAZO = 4")), QStringList{"15"});
    // A row the database refuses is not reported as saved.
    ItemPrazo repetido;
    repetido.setCodItemPrazo(4);
    repetido.setCodPrazo(11);
    repetido.setCodProduto(2);
    // Key 4 is taken, and in the next case term 99 does not exist. Both refusals come out as
    // exceptions, so a 0 from adicionar means that the row was written.
    EXPECT_THROW(repetido.adicionar(), std::exception);
    ItemPrazo orfao;
    orfao.setCodItemPrazo(5);
    orfao.setCodPrazo(99);
    orfao.setCodProduto(1);
    EXPECT_THROW(orfao.adicionar(), std::exception);
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("ITEMPRAZO")), 4);

    ASSERT_EQ(i.buscarItemPrazo(10, 2), 1);
    // Removes the row that the look-up left current, item 2, without taking a code.
    EXPECT_EQ(i.remover(), 0);
    EXPECT_EQ(chaves(QStringLiteral("SELECT CODITEMPRAZO FROM ITEMPRAZO ORDER BY 1")), (QStringList{"1", "3", "4"}));
}

TEST_F(Prazos, QuantityBandsTheLargestThresholdNotAboveTheQuantityApplies)
{
    prazo(10, 1);
    inserir("ITEMPRAZO", {{"CODITEMPRAZO", 20}, {"CODPRAZO", 10}, {"CODPRODUTO", 1}});
    inserir("ITEMPRAZO", {{"CODITEMPRAZO", 21}, {"CODPRAZO", 10}, {"CODPRODUTO", 2}});
    int cod = 0;
    // Codes follow the order of insertion, not the threshold: band 1 starts at 10, 2 at 1, 3 at 50
    // and 4 at 20. PRAZO is three times the threshold, so it tells which band was read.
    for (int minimo : {10, 1, 50, 20})
        inserir("INTERVALOITEMPRAZO", {{"CODINTERVALOITEMPRAZO", ++cod}, {"CODITEMPRAZO", 20},
                                       {"QUANTIDADEMINIMA", minimo}, {"PRAZO", minimo * 3}});
    inserir("INTERVALOITEMPRAZO", {{"CODINTERVALOITEMPRAZO", 9}, {"CODITEMPRAZO", 21}, {"QUANTIDADEMINIMA", 1}});

    IntervaloItemPrazo b;
    EXPECT_EQ(b.getCodItemPrazo(), 0);
    // For 25 the bands from 1, 10 and 20 qualify, hence 3, and the object takes the highest, 20,
    // with 60 days. A quantity equal to a threshold qualifies too: 50 brings in the fourth band.
    EXPECT_EQ(b.dadosIntervaloItemPrazo(20, 25), 3);
    EXPECT_EQ(b.getQuantidadeMinima(), 20);
    EXPECT_EQ(b.getPrazo(), 60);
    EXPECT_EQ(b.dadosIntervaloItemPrazo(20, 0), -1);
    EXPECT_EQ(b.dadosIntervaloItemPrazo(20, 50), 4);
    EXPECT_EQ(b.getQuantidadeMinima(), 50);
    EXPECT_EQ(b.dadosIntervaloItemPrazo(22, 50), -1);

    EXPECT_EQ(b.buscarIntervaloItemPrazo(20), 4);
    EXPECT_EQ(codigos(criaDMIntervaloItemPrazos().sqlIntervaloItemPrazo.cds, "QUANTIDADEMINIMA"),
              (QStringList{"50", "20", "10", "1"}));
    EXPECT_EQ(b.dadosIntervaloItemPrazo(21), 1);
    EXPECT_EQ(b.getCodIntervaloItemPrazo(), 9);
    EXPECT_EQ(b.listarIntervaloItemPrazo(), 5);
    criaDMIntervaloItemPrazos().sqlIntervaloItemPrazo.cds.last();
    EXPECT_EQ(b.dadosIntervaloItemPrazo(), 5);
    EXPECT_EQ(b.getQuantidadeMinima(), 1);

    // The bands of every item of a term, and of no other term.
    prazo(11, 1);
    inserir("ITEMPRAZO", {{"CODITEMPRAZO", 30}, {"CODPRAZO", 11}, {"CODPRODUTO", 1}});
    inserir("INTERVALOITEMPRAZO", {{"CODINTERVALOITEMPRAZO", 10}, {"CODITEMPRAZO", 30}, {"QUANTIDADEMINIMA", 5}});
    EXPECT_EQ(b.buscarIntervalosDoPrazo(10), 5);
    ds::DataSet todas;
    todas.setData(b.getIntervalos().value<ds::DataPacket>());
    // Ordered by item, then by falling threshold: item 20 gives 50, 20, 10 and 1 (bands 3, 4, 1,
    // 2), and item 21 its band 9.
    EXPECT_EQ(codigos(todas, "CODINTERVALOITEMPRAZO"), (QStringList{"3", "4", "1", "2", "9"}));
    EXPECT_EQ(b.buscarIntervalosDoPrazo(11), 1);
    EXPECT_EQ(b.getCodIntervaloItemPrazo(), 10);
    EXPECT_EQ(b.buscarIntervalosDoPrazo(12), -1);
}

TEST_F(Prazos, SearchRowsByEachKey)
{
    for (int p : {10, 11, 12, 13, 14})
        prazo(p, 1);
    pesquisa(1, 1, -1, 12);
    pesquisa(2, 1, -1, 11);
    pesquisa(3, -1, 5, 13);
    pesquisa(4, 1, 5, 14);
    pesquisa(5, 2, -1, 10);
    pesquisa(6, -1, -1, 10);
    PesquisaPrazo s;
    // Each look-up is wrapped in a function so that one loop can check the count, the terms listed
    // and the first row copied. Exact pairs are not widened: (2, 5) finds nothing although row 5
    // holds type 2 with -1, and (-1, -1) finds row 6 alone.
    const struct
    {
        const char *busca;
        std::function<int()> chamada;
        QStringList prazos;
    } casos[] = {
        {"key", [&] { return s.dadosPesquisaPrazo(4); }, {"14"}},
        {"billing type, any mode", [&] { return s.dadosPesquisaPrazoTipoFaturamento(1); }, {"11", "12"}},
        {"mode, any billing type", [&] { return s.dadosPesquisaPrazoPorFormadeCompra(5); }, {"13"}},
        {"exact pair", [&] { return s.buscarPesquisaPrazo(1, 5); }, {"14"}},
        {"exact pair of anys", [&] { return s.buscarPesquisaPrazo(-1, -1); }, {"10"}},
        {"every row", [&] { return s.listarPesquisaPrazo(); }, {"10", "10", "11", "12", "13", "14"}},
        {"nothing", [&] { return s.buscarPesquisaPrazo(2, 5); }, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.busca);
        EXPECT_EQ(c.chamada(), c.prazos.size());
        EXPECT_EQ(codigos(criaDmPesquisaPrazos().sqlPesquisaPrazo.cds, "CODPRAZO"), c.prazos);
        if (!c.prazos.isEmpty()) {
            EXPECT_EQ(s.getCodPrazo(), c.prazos.first().toInt());
        }
    }
}

TEST_F(Prazos, SearchRowsFirstCopiesTheFirstRow)
{
    for (int p : {10, 11, 12})
        prazo(p, 1);
    pesquisa(1, 1, -1, 12);
    pesquisa(2, 1, -1, 10);
    pesquisa(3, 1, -1, 11);
    PesquisaPrazo s;
    EXPECT_EQ(s.primeiro(), 0);   // nothing open
    ASSERT_EQ(s.dadosPesquisaPrazoTipoFaturamento(1), 3);
    // Rows come ordered by term, 10, 11, 12, which are keys 2, 3 and 1. A step with proximo also
    // fills the object and returns the position, counted from 1.
    EXPECT_EQ(s.proximo(), 2);
    EXPECT_EQ(s.getCodPrazo(), 11);
    EXPECT_EQ(s.proximo(), 3);
    EXPECT_EQ(s.dadosPesquisaPrazo(), 3);
    EXPECT_EQ(s.primeiro(), 1);
    EXPECT_EQ(s.getCodPrazo(), 10);
    EXPECT_EQ(s.getCodPesquisaPrazo(), 2);
}

// Term 10 gets rows 1, 3 and 4, and term 11 gets row 2. Category 1 appears under both, with 42 and
// 35 days, so a search that ignores the term shows in the number of days.
class CategoriasDoPrazo : public Prazos
{
protected:
    void SetUp() override
    {
        Prazos::SetUp();
        prazo(10, 1);
        prazo(11, 1);
        const auto linha = [&](int cod, int categoria, int codPrazo, int inicial) {
            inserir("CATEGORIAPRAZO", {{"CODCATEGORIAPRAZO", cod}, {"CODCATEGORIA", categoria}, {"CODPRAZO", codPrazo},
                                       {"PRAZOINICIAL", inicial}, {"TOTALPARCELAS", 2}, {"INTERVALO", 30}});
        };
        linha(1, 2, 10, 28);
        linha(2, 1, 11, 35);
        linha(3, 1, 10, 42);
        linha(4, 3, 10, 0);
    }
};

TEST_F(CategoriasDoPrazo, OnlyTheRowsOfTheTermAndNavigation)
{
    CategoriaPrazo vazio;
    EXPECT_EQ(vazio.quantidade(), 0);
    EXPECT_EQ(vazio.primeiro(), 0);

    CategoriaPrazo c(10);
    EXPECT_EQ(c.quantidade(), 3);
    EXPECT_EQ(codigos(CriaDmCategoriaPrazos().sqlCategoriaPrazo.cds, "CODCATEGORIAPRAZO"), (QStringList{"1", "3", "4"}));
    EXPECT_EQ(c.getCodCategoriaPrazo(), 1);
    // In this entity proximo and primeiro answer 0 after a move, not the position;
    // dadosCategoriaPrazo() gives the position, 2 after one step.
    EXPECT_EQ(c.proximo(), 0);
    EXPECT_EQ(c.getCodCategoriaPrazo(), 3);
    EXPECT_EQ(c.dadosCategoriaPrazo(), 2);
    EXPECT_EQ(c.primeiro(), 0);
    EXPECT_EQ(c.getPrazoInicial(), 28);

    // The search stays within the rows loaded for term 10, so it stops at row 3 and not at row 2,
    // which belongs to term 11.
    EXPECT_TRUE(c.localizarCategoria(1));
    EXPECT_EQ(c.getCodCategoriaPrazo(), 3);
    EXPECT_EQ(c.getPrazoInicial(), 42);
    EXPECT_FALSE(c.localizarCategoria(7));

    // With an argument the method looks up a row by its own key and replaces the list, whatever
    // term was loaded before.
    EXPECT_EQ(c.dadosCategoriaPrazo(2), 1);
    EXPECT_EQ(c.getCodPrazo(), 11);
    EXPECT_EQ(c.buscarCategoriaPrazo(12), 0);
}

TEST_F(CategoriasDoPrazo, CategoryDescriptionCutAndWithoutDoubleBlanks)
{
    CategoriaPrazo c(10);
    const struct
    {
        int categoria;
        QString descricao;
    } casos[] = {
        {1, QStringLiteral("ANTIBIOTICOSGENERICOS")},          // the pair of blanks deleted
        {2, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123")},  // 40 characters cut to 30
        {3, QString()},                                         // no description
        {9, QString()},                                         // no category
    };
    for (const auto &caso : casos) {
        // The text is looked up from the code set in the object, so no row has to be loaded for
        // it. In category 1 both blanks go, which joins the words; category 2 keeps its 26 letters
        // and the digits 0123.
        c.setCodCategoria(caso.categoria);
        EXPECT_EQ(c.getCategoria(), caso.descricao) << caso.categoria;
    }
}

TEST_F(CategoriasDoPrazo, WritersTouchOnlyTheirRow)
{
    CategoriaPrazo c;
    EXPECT_THROW(c.adicionar(), std::exception);   // the list is closed
    // The writers work through the open list, so a look-up has to come before adicionar.
    ASSERT_EQ(c.buscarCategoriaPrazo(11), 1);
    c.setCodCategoriaPrazo(5);
    c.setCodCategoria(2);
    c.setCodPrazo(11);
    c.setPrazoInicial(14);
    c.setTipoPrazo(1);
    c.setDataAtualizacao(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(c.adicionar(), 0);
    EXPECT_EQ(chaves(QStringLiteral("SELECT PRAZOINICIAL FROM CATEGORIAPRAZO WHERE CODCATEGORIAPRAZO = 5")),
              QStringList{"14"});
    c.setCodCategoria(99);   // no such category: refused, and said so
    c.setCodCategoriaPrazo(6);
    EXPECT_THROW(c.adicionar(), std::exception);

    c.setCodCategoriaPrazo(5);
    c.setCodCategoria(1);
    c.setPrazoInicial(21);
    // The row to change is found by the code in the object: row 5 goes from 2/14 to 1/21 and the
    // others keep their values. A code that is not stored changes nothing and still gives 0.
    EXPECT_EQ(c.alterar(), 0);
    EXPECT_EQ(chaves(QStringLiteral("SELECT CODCATEGORIA || '/' || PRAZOINICIAL FROM CATEGORIAPRAZO ORDER BY CODCATEGORIAPRAZO")),
              (QStringList{"2/28", "1/35", "1/42", "3/0", "1/21"}));
    c.setCodCategoriaPrazo(8);
    EXPECT_EQ(c.alterar(), 0);   // nothing to change

    EXPECT_EQ(c.remover(3), 0);
    EXPECT_EQ(c.remover(3), 0);   // nothing left to remove
    EXPECT_EQ(chaves(QStringLiteral("SELECT CODCATEGORIAPRAZO FROM CATEGORIAPRAZO ORDER BY 1")),
              (QStringList{"1", "2", "4", "5"}));
}

TEST_F(Prazos, LineTermsOfATermAndEveryOne)
{
    prazo(10, 1);
    prazo(11, 1);
    const auto linha = [&](int cod, const QString &linha, int codPrazo, int nivel) {
        inserir("LINHAPRAZO", {{"CODLINHAPRAZO", cod}, {"CODLINHA", linha}, {"CODPRAZO", codPrazo}, {"NIVEL", nivel}});
    };
    linha(3, QStringLiteral("12"), 10, 2);
    linha(1, QStringLiteral("7"), 10, 1);
    linha(2, QStringLiteral("8"), 11, 1);

    LinhaPrazos vazio;
    EXPECT_EQ(vazio.getCodLinha(), 0);
    EXPECT_EQ(vazio.getDataAtualizacao().date(), QDate::currentDate());
    EXPECT_EQ(vazio.buscarLinhaPrazo(12), 0);
    EXPECT_EQ(vazio.dadosLinhaPrazo(10), -1);   // reopened for term 12

    LinhaPrazos l(10);
    EXPECT_EQ(l.getCodLinhaPrazo(), 1);
    EXPECT_EQ(l.getCodLinha(), 7);
    criaDmLinhaPrazos().sqlLinhaPrazo.cds.next();
    EXPECT_EQ(l.dadosLinhaPrazo(), 2);
    EXPECT_EQ(l.getCodLinha(), 12);
    // Reopened with the term last set; the argument does not count.
    EXPECT_EQ(l.dadosLinhaPrazo(11), 2);
    // Term 11 has one row, so the count of 2 just before shows that term 10 was read again, and
    // the object is back on its first row.
    EXPECT_EQ(l.getCodLinhaPrazo(), 1);

    EXPECT_EQ(l.listarLinhaPrazos(), 3);
    // The line codes are text in the table; compared as text, 12 would come before 7.
    EXPECT_EQ(codigos(criaDmLinhaPrazos().sqlLinhaPrazo.cds, "CODLINHA"), (QStringList{"7", "8", "12"}));
    l.Default();
    EXPECT_EQ(l.getNivel(), 0);
}

// These calls take no key and treat the table as holding a single record. An empty table gives 0
// on reading and on removal alike.
TEST_F(Prazos, RetentionPeriodsReadWrittenAndRemoved)
{
    PrazoValidadeItem r;
    EXPECT_EQ(r.recuperarPrazoValidade(), 0);
    EXPECT_EQ(r.removerPrazoValidade(), 0);
    r.setCodPrazoValidadeItem(1);
    r.setCodCompany(4);
    r.setNumDiasPedido(90);
    r.setNumDiasTitulo(30);
    r.setDataAtualizacao(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(r.adicionarPrazoValidade(), 0);

    PrazoValidadeItem lido;
    EXPECT_EQ(lido.recuperarPrazoValidade(), 1);
    EXPECT_EQ(lido.getNumDiasPedido(), 90);
    EXPECT_EQ(lido.getNumDiasTitulo(), 30);
    EXPECT_EQ(lido.getCodCompany(), 4);
    lido.setNumDiasPedido(0);   // keeps every order
    // Only the order period changes; the 30 days that were read go back as they were. Success is 1
    // here, while adding and removing answer 0.
    EXPECT_EQ(lido.alterarPrazoValidade(), 1);
    EXPECT_EQ(chaves(QStringLiteral("SELECT NUMDIASPEDIDO || '/' || NUMDIASTITULO FROM PRAZOVALIDADEITEM")),
              QStringList{"0/30"});

    EXPECT_EQ(lido.removerPrazoValidade(), 0);
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("PRAZOVALIDADEITEM")), 0);
}

TEST_F(Prazos, LaboratoryTermsOfATerm)
{
    prazo(10, 1);
    prazo(11, 1);
    const auto linha = [&](int cod, int laboratorio, int codPrazo, int inicial, int parcelas, int intervalo) {
        inserir("LABORATORIOPRAZO", {{"CODLABORATORIOPRAZO", cod}, {"CODLABORATORIO", laboratorio}, {"CODPRAZO", codPrazo},
                                     {"PRAZOINICIAL", inicial}, {"TOTALPARCELAS", parcelas}, {"INTERVALO", intervalo}});
    };
    linha(2, 2, 10, 30, 3, 15);
    linha(1, 1, 10, 28, 2, 30);
    linha(3, 2, 11, 0, 1, 0);

    LaboratorioPrazo vazio;
    EXPECT_EQ(vazio.quantidade(), 0);

    LaboratorioPrazo l(10);
    ASSERT_EQ(l.quantidade(), 2);
    QStringList vistos;
    // The constructor has already placed the object on the first row, so the loop reads first and
    // moves after. A move past the last row does not give -1 either, so the count has to end the
    // loop.
    for (int i = 0; i < l.quantidade(); ++i) {
        vistos << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(l.getLaboratorio())
                      .arg(l.getCodLaboratorio())
                      .arg(l.getPrazoInicial())
                      .arg(l.getTotalParcelas())
                      .arg(l.getIntervalo());
        ASSERT_NE(l.proximo(), -1);
    }
    EXPECT_EQ(vistos, (QStringList{"LAB UM 1 28 2 30", "LAB DOIS 2 30 3 15"}));
    EXPECT_EQ(LaboratorioPrazo(12).quantidade(), 0);
    // The name follows the code set in the object and not the loaded row; 9 is no laboratory, so
    // it is empty.
    l.setCodLaboratorio(9);
    EXPECT_TRUE(l.getLaboratorio().isEmpty());
}

} // namespace
