/*
 * Drives the order screen's product search end to end: a real presenter runs its queries on a test
 * database, while a fake view and fake packages record what the user would see. The fixture seeds
 * a small catalogue, sets the purchase conditions directly on the screen object and loads the
 * filter lists. Each test then moves a list cursor or types a text, calls the matching handler and
 * compares the product codes found with those the seed rows imply. Status texts, focus, enabled
 * controls and timer state are checked through the fake view. The seeding must come before the
 * lists are loaded, since the groups are built from the category rows.
 */
#include "screens/order/presenter/TelaPedido.h"
#include "screens/order/presenter/VisaoFalsa.h"

#include "foundation/config/Configuracao.h"
#include "foundation/utils/Messages.h"
#include "model/clientes/Clientes.h"
#include "model/common/ModelTestFixture.h"
#include "screens/order/search/BuscaProdutos.h"

#include <QDate>
#include <QVariantMap>

#include <algorithm>
#include <ostream>
#include <memory>

using namespace pedidotela;

namespace {

// Replaces the application's message output during a test. Messages are kept as "kind|text",
// without the third argument, and each yes/no question is answered no, so nothing waits for a
// user. Several tests require the list to stay empty, as errors of a search are expected in the
// view's own message list instead.
struct Mensagens : Utils::MessageSink
{
    void show(const QString &kind, const QString &text, const QString &) override { textos << kind + u'|' + text; }
    bool askYesNo(const QString &, const QString &) override { return false; }
    QStringList textos;
};

// The screen with its basket hook counted.
class TelaTeste : public TelaPedido
{
public:
    using TelaPedido::TelaPedido;
    // Counts the call and does not run the base version, so the tests can see when the screen
    // wants its quantities saved without the effects of saving them.
    void salvarCacheQuantidades() override { ++cachesSalvos; }
    int cachesSalvos = 0;
};

// First day that still counts as a launch. The length of the next three months is measured and
// taken back from today: if the same day three months ahead is 92 days away, the period starts 92
// days ago. This can differ by a few days from addMonths(-3), because months differ in length, so
// products 6 and 7 depend on this exact way of counting.
QDate inicioLancamentos()
{
    const QDate hoje = QDate::currentDate();
    return hoje.addDays(-hoje.daysTo(hoje.addMonths(3)));
}

// One product of the catalogue below.
struct Produto
{
    int cod;
    const char *descricao, *fornec, *ean;
    int lab, categoria;
    QDate cadastro;
    // Defaults to 0 so that the catalogue rows can leave it out; only product 4 sets it, which
    // makes it the one product that opens the kit viewer.
    int kit = 0;
};

// Customer 1 (SP, price-list category P1) buying at branch 1 (SP, category
// P2, stock group 1) with a typed condition (the customer's default mode 5).
// Laboratories 1 ALFA and 2 BETA; category groups HIGIENE (30),
// MEDICAMENTOS (10, 11) and PERFUMARIA (20, 21); seven products priced
// through A910 for SP.
class BuscaNaTela : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        Utils::setMessageSink(&mensagens);
        // Keeps the shared configuration alive for the whole test. Tests change values through it
        // after the screen is built, and the next search already follows them. The packets are set
        // to 100 rows here and the minimum text length to 0, so that a text of any length searches
        // unless a test raises the minimum.
        cfg = std::make_unique<Configuracao::Ref>();
        (*cfg)->PRIMEIRABUSCA = 100;
        (*cfg)->DEMAISBUSCAS = 100;
        (*cfg)->MINIMOBUSCAPRODUTOS = 0;

        insere("CLIENTE", {{"CODCLIENTE", 1}, {"NOME", "FARMACIA"}, {"ESTADO", "SP"}, {"CATEGORIALISTAPRECO", "P1"},
                           {"EXIBIRESTOQUE", 0}, {"REMOVIDO", 0}});
        insere("FILIAL", {{"CODFILIAL", 1}, {"NOME", "FILIAL"}, {"UF", "SP"}, {"CODGRUPOESTOQUE", 1}});
        insere("LABORATORIO", {{"CODLABORATORIO", 1}, {"DESCRICAO", "ALFA"}, {"REMOVIDO", 0}});
        insere("LABORATORIO", {{"CODLABORATORIO", 2}, {"DESCRICAO", "BETA"}, {"REMOVIDO", 0}});
        // The names differ in case, outer spaces and a trailing TOTAL on purpose. They must fold
        // into three groups: 10 and 11 become MEDICAMENTOS, 20 and 21 PERFUMARIA, and " higiene
        // total " becomes HIGIENE.
        const struct { int cod; const char *nome, *descricao; } categorias[] = {
            {10, "MEDICAMENTOS TOTAL", "GENERICOS"}, {11, "Medicamentos", "ETICOS"}, {20, "PERFUMARIA", "SHAMPOOS"},
            {21, "PERFUMARIA TOTAL", "SABONETES"},  {30, " higiene total ", "ALGODAO"},
        };
        for (const auto &c : categorias)
            insere("CATEGORIA", {{"CODCATEGORIA", c.cod}, {"CODCATEGORIAFORNEC", QStringLiteral("C%1").arg(c.cod)},
                                 {"NOMECATEGORIA", c.nome}, {"DESCRICAO", c.descricao}, {"REMOVIDO", 0}});
        const QDate hoje = QDate::currentDate();
        // The values overlap so that each filter has something to exclude. Products 1 and 2 share
        // the DIPIRONA text but not the laboratory, the EAN codes of 1, 2 and 3 begin with 7891
        // while only product 1 has that in its supplier code, and 6 and 7 lie on either side of
        // the launch limit. Changing a row changes the expected lists of many tests.
        const Produto produtos[] = {
            {1, "DIPIRONA 500MG", "78910", "7891000000011", 1, 10, hoje.addDays(-10)},
            {2, "DIPIRONA GOTAS", "12345", "7891000000022", 2, 11, hoje.addYears(-2)},
            {3, "SHAMPOO NEUTRO", "55555", "7891555000033", 1, 20, hoje.addDays(-200)},
            {4, "SABONETE ERVAS", "44444", "7897000000044", 2, 21, hoje.addDays(-5), 1},
            {5, "AMOXICILINA", "33333", "7898000000055", 1, 11, hoje.addDays(-30)},
            {6, "LANCAMENTO LIMITE", "66666", "7895000000066", 2, 21, inicioLancamentos()},
            {7, "LANCAMENTO ANTIGO", "77777", "7895000000077", 2, 21, inicioLancamentos().addDays(-1)},
        };
        for (const Produto &p : produtos)
            produto(p);

        tela = std::make_unique<TelaTeste>(visao, pacotes);
        // Comes last because it needs the screen object and loads the groups from the categories
        // inserted above.
        condicoes();
    }

    void TearDown() override
    {
        // The screen goes first, while the configuration, the message sink and the database set up
        // for it are still there. The sink is a plain pointer to a member of this fixture, so it
        // is unset before the fixture is destroyed.
        tela.reset();
        cfg.reset();
        Utils::setMessageSink(nullptr);
        ModelTest::TearDown();
    }

    void insere(const QString &tabela, const QVariantMap &valores) { testsupport::insert(banco(), tabela, valores); }

    // Writes the three rows that make a product searchable with a price: the product, its
    // price-list entry and the A910 price for SP. All three reuse the product code as their own
    // key, so a code may be inserted only once per test.
    void produto(const Produto &p)
    {
        insere("PRODUTO", {{"CODPRODUTO", p.cod}, {"DESCRICAO", p.descricao}, {"CODCATEGORIA", p.categoria},
                           {"CODLABORATORIO", p.lab}, {"REMOVIDO", 0}});
        insere("PRECOPRODUTO", {{"CODPRECOPRODUTO", p.cod}, {"CODPRODUTO", p.cod}, {"DESCRICAO", p.descricao},
                                {"CODPRODUTOFORNEC", p.fornec}, {"CODEAN13", p.ean}, {"CODLABORATORIO", p.lab},
                                {"DESCRICAOLABORATORIO", p.lab == 1 ? "ALFA" : "BETA"}, {"CODCATEGORIA", p.categoria},
                                {"DATACADASTRO", p.cadastro}, {"ESTADOATIVACAO", 1}, {"DATADESATIVACAO", QDate(1900, 1, 1)},
                                {"FLAGKIT", p.kit}, {"COREXIBICAO", "00000000"}, {"PRECOCUSTO", "1.00"}});
        insere("A910", {{"CODA910", p.cod}, {"CODPRODUTO", p.cod}, {"ESTADOCLIENTE", "SP"}, {"MONTANTE", "10.00"},
                        {"DATAATUALIZACAO", QDateTime::currentDateTime()}});
    }

    // The chosen conditions as the condition steps leave them, and the
    // filter lists loaded.
    void condicoes(int condicao = -2, bool listaPropria = false)
    {
        tela->clienteSel = 1;
        tela->filialSel = 1;
        tela->condicaoSel = condicao;
        tela->condicaoPadraoCliente = 5;
        tela->listaPropria = listaPropria;
        ds::DataSet &f = tela->cdsFilial;
        f.close();
        f.setFieldDefs({{QStringLiteral("CODFILIAL"), ds::FieldType::Integer}, {QStringLiteral("UF"), ds::FieldType::Text, 2},
                        {QStringLiteral("CODGRUPOESTOQUE"), ds::FieldType::Integer},
                        {QStringLiteral("CATEGORIALISTAPRECO"), ds::FieldType::Text, 2}});
        f.open();
        // The list starts with a row of code -1 that is no real branch. Branch 1 follows, and its
        // P2 is the price category that the laboratory picker is expected to receive, not the
        // customer's P1.
        f.appendRecord({ds::Value(qint64(-1)), ds::Value(QString()), ds::Value(qint64(0)), ds::Value(QStringLiteral("0"))});
        f.appendRecord({ds::Value(qint64(1)), ds::Value(QStringLiteral("SP")), ds::Value(qint64(1)),
                        ds::Value(QStringLiteral("P2"))});
        tela->carregarFiltro();
    }

    // Imitates a choice in the filter list: the cursor moves first, then the handler reads the row
    // it stands on. ASSERT_TRUE leaves only this helper, so after a failed locate the handler is
    // skipped but the calling test goes on with the failure recorded. The two helpers below work
    // the same way.
    void filtro(int cod)
    {
        ASSERT_TRUE(tela->cdsFiltro.locate(QStringLiteral("CODFILTRO"), ds::Value(qint64(cod))));
        tela->verificarFiltro();
    }
    void grupo(const QString &nome)
    {
        ASSERT_TRUE(tela->cdsCategoria.locate(QStringLiteral("DESCRICAOCATEGORIA"), ds::Value(nome)));
        tela->verificarCategoria();
    }
    void subCategoria(int cod)
    {
        ASSERT_TRUE(tela->cdsSubCategoria.locate(QStringLiteral("CODSUBCATEGORIA"), ds::Value(qint64(cod))));
        tela->verificarSubCategoria();
    }
    void digitar(const QString &texto, bool ean = false)
    {
        // The EAN box is set on every call, so a search without the second argument also unticks a
        // box left over from an earlier one. Box and text must both be in place before
        // pesquisaEnter(), which reads them.
        visao.setMarcado(Controle::BuscaEAN13, ean);
        visao.setTexto(Controle::Pesquisa, texto);
        tela->pesquisaEnter();
    }

    // CODPRODUTO of the result's rows, sorted; empty when it is closed.
    QList<int> achados()
    {
        // Sorting keeps the comparisons free of the order in which the query returns its rows. A
        // closed result and an open one without rows both give an empty list, so tests that care
        // about the difference also check isActive().
        QList<int> r;
        ds::DataSet &d = tela->cdsPrecoProduto;
        if (!d.isActive())
            return r;
        for (int i = 0; i < d.recordCount(); ++i)
            r << d.rowAt(i).asInteger(QStringLiteral("CODPRODUTO"));
        std::sort(r.begin(), r.end());
        return r;
    }

    // Counts searches by the status text shown when one begins, so a search that finds nothing
    // counts too. The view keeps all its status texts, which is why tests take the number before a
    // step and compare it afterwards.
    int buscasIniciadas() const
    {
        return int(std::count_if(visao.status.begin(), visao.status.end(),
                                 [](const VisaoFalsa::Status &s) { return s.texto == u"Buscando produtos..."; }));
    }

    // The sink, configuration and fakes are declared before the screen, so they are destroyed
    // after it even if TearDown() has not reset it.
    Mensagens mensagens;
    std::unique_ptr<Configuracao::Ref> cfg;
    VisaoFalsa visao;
    PacotesFalsos pacotes;
    std::unique_ptr<TelaTeste> tela;
};

// ---- Typed searches: kind 0 by filter, EAN box and text ------------------------

struct CasoDigitado
{
    const char *nome;
    int filtro;            // -1, 1 (laboratory ALFA), 2 or 3
    const char *grupo;     // filter 3
    int sub;               // filter 3: -1 the whole group, else one category
    bool ean;
    const char *texto;
    QList<int> esperado;
};
// Lets the test framework print the case name in a failure instead of the raw contents of the
// struct.
void PrintTo(const CasoDigitado &c, std::ostream *os) { *os << c.nome; }

class BuscaDigitada : public BuscaNaTela, public ::testing::WithParamInterface<CasoDigitado>
{
};

TEST_P(BuscaDigitada, RunsTheSearchOfTheFilterAndText)
{
    const CasoDigitado &c = GetParam();
    // The answer has to be set before the filter is chosen, because choosing filter 1 asks the
    // picker at once. For the other filters it has no effect.
    pacotes.respostaLaboratorio = QStringLiteral("1");
    if (c.filtro != -1)
        filtro(c.filtro);
    if (c.filtro == 3) {
        // The group is only made the current row here, without verificarCategoria(), and the
        // sub-category is located after the last handler call. The typed search therefore has to
        // work from the rows the two lists stand on.
        ASSERT_TRUE(tela->cdsCategoria.locate(QStringLiteral("DESCRICAOCATEGORIA"), ds::Value(QString::fromLatin1(c.grupo))));
        tela->verificarFiltro();   // the sub-category list follows the group
        ASSERT_TRUE(tela->cdsSubCategoria.locate(QStringLiteral("CODSUBCATEGORIA"), ds::Value(qint64(c.sub))));
    }
    digitar(QString::fromLatin1(c.texto), c.ean);
    EXPECT_EQ(achados(), c.esperado);
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'\n').toStdString();
    EXPECT_TRUE(visao.mensagens.isEmpty());
}

// Without the EAN box, digits search the supplier code: "7891" finds only product 1 (78910),
// although three EAN codes begin with it. The match may lie inside the code, since "1" in
// MEDICAMENTOS finds both 12345 and 78910. It is not the product's own code either: "5" for
// laboratory 1 gives product 3 (55555), not product 5. For "7895" among the launches, product 7
// matches the text but is one day too old.
const CasoDigitado kCasosDigitados[] = {
    {"todos_descricao", -1, "", 0, false, "DIP", {1, 2}},
    {"todos_vazio", -1, "", 0, false, "", {1, 2, 3, 4, 5, 6, 7}},
    {"todos_codigo", -1, "", 0, false, "7891", {1}},
    {"todos_ean", -1, "", 0, true, "7891", {1, 2, 3}},
    {"laboratorio_descricao", 1, "", 0, false, "DIP", {1}},
    {"laboratorio_codigo", 1, "", 0, false, "5", {3}},
    {"laboratorio_ean", 1, "", 0, true, "7891", {1, 3}},
    {"lancamentos_descricao", 2, "", 0, false, "DIP", {1}},
    {"lancamentos_codigo", 2, "", 0, false, "3", {5}},
    {"lancamentos_ean", 2, "", 0, true, "7895", {6}},
    {"grupo_descricao", 3, "MEDICAMENTOS", -1, false, "DIP", {1, 2}},
    {"grupo_codigo", 3, "MEDICAMENTOS", -1, false, "1", {1, 2}},
    {"grupo_ean", 3, "MEDICAMENTOS", -1, true, "7891", {1, 2}},
    {"categoria_descricao", 3, "MEDICAMENTOS", 11, false, "DIP", {2}},
    {"categoria_codigo", 3, "MEDICAMENTOS", 11, false, "1", {2}},
    {"categoria_ean", 3, "MEDICAMENTOS", 10, true, "7891", {1}},
};

// The case names become part of the test names, so each must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tabela, BuscaDigitada, ::testing::ValuesIn(kCasosDigitados),
                         [](const auto &info) { return std::string(info.param.nome); });

// ---- Searches of the filters, groups and sub-categories ------------------------

TEST_F(BuscaNaTela, FilterGroupAndSubCategoryRunTheirSearches)
{
    pacotes.respostaLaboratorio = QStringLiteral("1");
    filtro(1);
    EXPECT_EQ(achados(), (QList<int>{1, 3, 5}));
    EXPECT_EQ(visao.texto(Controle::TextoFiltro), QStringLiteral(" Laboratório ALFA "));
    EXPECT_TRUE(visao.filtroDestacado);
    EXPECT_EQ(tela->filtroSel, 1);
    EXPECT_EQ(tela->codLaboratorio, 1);

    filtro(2);   // launches: the first day of the period counts, the day before does not
    EXPECT_EQ(achados(), (QList<int>{1, 4, 5, 6}));
    EXPECT_EQ(visao.texto(Controle::TextoFiltro), QStringLiteral(" Lançamentos "));
    EXPECT_EQ(tela->filtroSel, 2);

    // Filter 3 alone must not start a search, so the count has to stay equal while the group list
    // is enabled and takes the focus.
    const int antes = buscasIniciadas();
    filtro(3);   // no search until a group is chosen
    EXPECT_EQ(buscasIniciadas(), antes);
    EXPECT_TRUE(visao.habilitado(Controle::Grupo));
    EXPECT_EQ(visao.foco, Controle::Grupo);
    EXPECT_EQ(tela->filtroSel, 3);

    grupo(QStringLiteral("MEDICAMENTOS"));
    EXPECT_EQ(achados(), (QList<int>{1, 2, 5}));
    EXPECT_EQ(tela->listaCategorias, QStringLiteral("10, 11"));
    EXPECT_EQ(visao.texto(Controle::TextoFiltro), QStringLiteral(" MEDICAMENTOS "));
    EXPECT_FALSE(visao.habilitado(Controle::SubCategoria));

    // PERFUMARIA does not search by itself, so the results below come from the sub-category step.
    // Code 20 holds only product 3; the -1 row widens the list to "20, 21", which adds 4, 6 and 7.
    grupo(QStringLiteral("PERFUMARIA"));
    subCategoria(20);
    EXPECT_EQ(achados(), (QList<int>{3}));
    EXPECT_EQ(tela->listaCategorias, QStringLiteral("20"));
    EXPECT_EQ(visao.texto(Controle::TextoFiltro), QStringLiteral(" SHAMPOOS "));
    subCategoria(-1);
    EXPECT_EQ(achados(), (QList<int>{3, 4, 6, 7}));
    EXPECT_EQ(tela->listaCategorias, QStringLiteral("20, 21"));

    filtro(-1);
    EXPECT_EQ(tela->filtroSel, -1);
    EXPECT_TRUE(tela->listaCategorias.isEmpty());
    EXPECT_FALSE(visao.habilitado(Controle::Grupo));
    EXPECT_FALSE(visao.habilitado(Controle::SubCategoria));
    EXPECT_EQ(visao.texto(Controle::TextoFiltro), QStringLiteral(" Todos os produtos "));
    EXPECT_FALSE(visao.filtroDestacado);
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'\n').toStdString();
}

TEST_F(BuscaNaTela, PerfumeryGroupWaitsForItsSubCategory)
{
    filtro(3);
    // Taken after filtro(3), so that only the searches started by the group choices are counted.
    const int antes = buscasIniciadas();
    grupo(QStringLiteral("PERFUMARIA"));
    EXPECT_EQ(buscasIniciadas(), antes);
    EXPECT_TRUE(visao.habilitado(Controle::SubCategoria));
    EXPECT_EQ(visao.foco, Controle::SubCategoria);
    EXPECT_EQ(tela->cdsSubCategoria.current().asInteger(QStringLiteral("CODSUBCATEGORIA")), -1);
    EXPECT_EQ(tela->listaCategorias, QStringLiteral("20, 21"));

    // A group other than PERFUMARIA searches at once. HIGIENE has no products in the catalogue,
    // yet the count rises by one because it counts searches begun, not rows found.
    grupo(QStringLiteral("HIGIENE"));
    EXPECT_EQ(buscasIniciadas(), antes + 1);
    EXPECT_FALSE(visao.habilitado(Controle::SubCategoria));
}

TEST_F(BuscaNaTela, GroupsComeFromCategoryNamesInOrderOfDescription)
{
    // The group codes are not stored in the database: they number the cleaned names in
    // alphabetical order, so HIGIENE is 1 although its category 30 was inserted last. The
    // sub-categories below refer to their group by this number.
    QList<QPair<int, QString>> grupos;
    for (int i = 0; i < tela->cdsCategoria.recordCount(); ++i) {
        const ds::Row r = tela->cdsCategoria.rowAt(i);
        EXPECT_EQ(r.asInteger(QStringLiteral("CODFILTRO")), 3);
        grupos << qMakePair(r.asInteger(QStringLiteral("CODCATEGORIA")), r.asString(QStringLiteral("DESCRICAOCATEGORIA")));
    }
    EXPECT_EQ(grupos, (QList<QPair<int, QString>>{{1, "HIGIENE"}, {2, "MEDICAMENTOS"}, {3, "PERFUMARIA"}}));

    ds::DataSet &sub = tela->cdsSubCategoria;
    // The list is normally narrowed to the chosen group; without the filter all rows are visible,
    // including the -1 row for the whole group.
    sub.clearFilter();
    QStringList linhas;
    for (int i = 0; i < sub.recordCount(); ++i) {
        const ds::Row r = sub.rowAt(i);
        linhas << QStringLiteral("%1 %2 %3").arg(r.asInteger(QStringLiteral("CODSUBCATEGORIA")))
                      .arg(r.asInteger(QStringLiteral("CODCATEGORIA")))
                      .arg(r.asString(QStringLiteral("DESCRICAOSUBCATEGORIA")));
    }
    EXPECT_EQ(linhas, (QStringList{"-1 -1 Todos os produtos", "10 2 GENERICOS", "11 2 ETICOS", "20 3 SHAMPOOS",
                                   "21 3 SABONETES", "30 1 ALGODAO"}));

    QStringList filtros;
    for (int i = 0; i < tela->cdsFiltro.recordCount(); ++i)
        filtros << tela->cdsFiltro.rowAt(i).asString(QStringLiteral("DESCRICAOFILTRO"));
    EXPECT_EQ(filtros, (QStringList{"Todos os Produtos", "Laboratórios", "Lançamentos", "Categorias"}));
}

// ---- The typed search box ------------------------------------------------------

TEST_F(BuscaNaTela, TextShorterThanTheMinimumShowsTheBalloonAndSearchesNothing)
{
    (*cfg)->MINIMOBUSCAPRODUTOS = 3;
    // The outer spaces are removed before the length is tested: "  AB " becomes "AB", whose 2
    // characters are below 3, and the caret goes behind the last one. The trimmed text is also
    // written back to the box.
    digitar(QStringLiteral("  AB "));
    EXPECT_EQ(visao.texto(Controle::Pesquisa), QStringLiteral("AB"));
    EXPECT_EQ(visao.caret.value(Controle::Pesquisa), 2);
    ASSERT_EQ(visao.baloes.size(), 1);
    EXPECT_EQ(visao.baloes.first().controle, Controle::Pesquisa);
    EXPECT_EQ(visao.baloes.first().texto,
              QStringLiteral("Favor informar pelo menos 3 caracteres quando buscar um produto específico!"));
    EXPECT_EQ(visao.baloes.first().ms, 5000);
    EXPECT_EQ(buscasIniciadas(), 0);
    EXPECT_FALSE(tela->cdsPrecoProduto.isActive());

    // Three spaces trim to an empty text. That is exempt from the minimum and lists the whole
    // catalogue, and it also takes the balloon away.
    digitar(QStringLiteral("   "));
    EXPECT_EQ(achados(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(visao.texto(Controle::Informacao), QStringLiteral(" 7 produtos encontrados"));
    EXPECT_TRUE(visao.baloesCancelados.contains(Controle::Pesquisa));

    digitar(QStringLiteral("DIPIRONA 5"));
    EXPECT_EQ(visao.texto(Controle::Informacao), QStringLiteral(" 1 produto encontrado"));
    EXPECT_EQ(visao.destaque.value(Controle::GradeProdutos), 0);

    // A search without rows leaves the result closed rather than open and empty, puts the focus
    // back in the box and leaves the timer off.
    digitar(QStringLiteral("NADA DISSO"));
    EXPECT_FALSE(tela->cdsPrecoProduto.isActive());
    EXPECT_EQ(visao.ultimoStatus(), QStringLiteral("Nenhum produto encontrado!"));
    EXPECT_EQ(visao.status.last().icone, Icone::Informacao);
    EXPECT_EQ(visao.foco, Controle::Pesquisa);
    EXPECT_FALSE(visao.timerAtivo);
}

TEST_F(BuscaNaTela, EnteringTheSearchBoxStartsWorkOnTheOrder)
{
    // The controls and the timer are put in the opposite state first, so that the checks prove a
    // change made by entrarPesquisa().
    visao.setHabilitado(Controle::GradeCesta, false);
    visao.setHabilitado(Controle::F9, false);
    visao.timerAtivo = true;
    tela->entrarPesquisa();
    EXPECT_TRUE(visao.habilitado(Controle::GradeCesta));
    EXPECT_TRUE(visao.habilitado(Controle::F9));
    EXPECT_TRUE(tela->trabalhandoNoPedido);
    EXPECT_EQ(visao.ultimoStatus(), QStringLiteral("Informe a descrição ou o código do produto!"));
    EXPECT_EQ(visao.destaque.value(Controle::GradeCesta), -1);
    EXPECT_FALSE(visao.timerAtivo);

    tela->buscaEAN13Clicado();
    EXPECT_EQ(visao.foco, Controle::Pesquisa);
}

// ---- Packets -------------------------------------------------------------------

TEST_F(BuscaNaTela, PacketsOf100Read250RowsAndStopTheTimer)
{
    // One server-side block inserts codes 100 to 342, which is 243 products with three rows each,
    // instead of 729 separate statements. With the seven products of the fixture, an empty search
    // has 250 rows to read.
    testsupport::immediate(
        banco(),
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < 343) DO BEGIN"
                       " INSERT INTO PRODUTO (CODPRODUTO, CODCATEGORIA, DESCRICAO, CODEAN13, CODPRODUTOFORNEC,"
                       " CODLABORATORIO, REMOVIDO, DATAATUALIZACAO) VALUES (:I, 10, 'PACOTE ' || :I, '', '', 1, 0,"
                       " CURRENT_TIMESTAMP);"
                       " INSERT INTO PRECOPRODUTO (CODPRECOPRODUTO, CODPRODUTO, DESCRICAO, CODPRODUTOFORNEC, CODEAN13,"
                       " CODLABORATORIO, DESCRICAOLABORATORIO, CODCATEGORIA, ESTADOATIVACAO, DATADESATIVACAO, FLAGKIT,"
                       " PRECOCUSTO) VALUES (:I, :I, 'PACOTE ' || :I, 'P' || :I, 'E' || :I, 1, 'ALFA', 10, 1,"
                       " '1900-01-01', 0, 1);"
                       " INSERT INTO A910 (CODA910, CODPRODUTO, ESTADOCLIENTE, MONTANTE, DATAATUALIZACAO)"
                       " VALUES (:I, :I, 'SP', 10, CURRENT_TIMESTAMP); I = I + 1; END END"));

    (*cfg)->PRIMEIRABUSCA = 0;   // a packet of no rows falls back to the default
    digitar(QString());         // 7 + 243 products
    EXPECT_EQ(tela->cdsPrecoProduto.recordCount(), 100);
    (*cfg)->PRIMEIRABUSCA = 100;
    EXPECT_EQ(visao.texto(Controle::Informacao), QStringLiteral(" 100 produtos encontrados"));
    // Only the first packet is read by the search itself; the timer is left running to fetch the
    // rest. The fake view merely records its state and interval, so the test calls tickPesquisa()
    // by hand for each packet.
    EXPECT_TRUE(visao.timerAtivo);
    EXPECT_EQ(visao.intervalo, 2000);

    // No packet while the grid's row is edited or a tick runs.
    tela->cdsPrecoProduto.edit();
    tela->tickPesquisa();
    EXPECT_EQ(tela->cdsPrecoProduto.recordCount(), 100);
    tela->cdsPrecoProduto.cancel();
    // The flag marks a tick that is still running. A second tick must return without reading, or
    // two packets would be fetched into the same result at once.
    tela->tickEmAndamento = true;
    tela->tickPesquisa();
    EXPECT_EQ(tela->cdsPrecoProduto.recordCount(), 100);
    tela->tickEmAndamento = false;

    tela->tickPesquisa();
    EXPECT_EQ(tela->cdsPrecoProduto.recordCount(), 200);
    EXPECT_EQ(visao.texto(Controle::Informacao), QStringLiteral(" 200 produtos encontrados"));
    EXPECT_TRUE(visao.timerAtivo);
    EXPECT_EQ(visao.intervalo, 500);

    // The third packet brings the last 50 of 250 rows. With nothing left to read the timer stops,
    // and the highlight is on the first row.
    tela->tickPesquisa();
    EXPECT_EQ(tela->cdsPrecoProduto.recordCount(), 250);
    EXPECT_EQ(visao.texto(Controle::Informacao), QStringLiteral(" 250 produtos encontrados"));
    EXPECT_FALSE(visao.timerAtivo);
    EXPECT_EQ(visao.destaque.value(Controle::GradeProdutos), 0);
}

TEST_F(BuscaNaTela, ConditionChoosesTheQueryAndShowAllSearchesTheConditionsOwnList)
{
    // Product 8 has no price but a category code of the typed conditions;
    // product 4 is on the condition's discount list.
    insere("PRODUTO", {{"CODPRODUTO", 8}, {"DESCRICAO", "SEM PRECO"}, {"CODCATEGORIA", 10}, {"CODLABORATORIO", 1},
                       {"REMOVIDO", 0}});
    insere("PRECOPRODUTO", {{"CODPRECOPRODUTO", 8}, {"CODPRODUTO", 8}, {"DESCRICAO", "SEM PRECO"}, {"CODCATEGORIA", 10},
                            {"CODCATEGORIAFORNEC", "2X"}, {"CODLABORATORIO", 1}, {"ESTADOATIVACAO", 1},
                            {"DATADESATIVACAO", QDate(1900, 1, 1)}, {"FLAGKIT", 0}});
    insere("LISTA_DESCONTOS", {{"CODDESCONTO", 1}, {"PRIORIDADE", 1}, {"ITEM_CODPRODUTO", 4}, {"DESCONTO", "5.00"}});

    // The typed condition also lists product 8, which has no A910 row. Under condition 7 the same
    // empty search drops it, so 8 tells the two queries apart.
    digitar(QString());
    EXPECT_EQ(achados(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    condicoes(7);
    ds::DataSet &tv = tela->cdsTV;
    tv.close();
    tv.setFieldDefs({{QStringLiteral("CODFORMADECOMPRA"), ds::FieldType::Integer},
                     {QStringLiteral("DESCRICAO"), ds::FieldType::Text, 40}});
    tv.open();
    tv.appendRecord({ds::Value(qint64(7)), ds::Value(QStringLiteral("PROMOCAO"))});
    digitar(QString());
    EXPECT_EQ(achados(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));

    // Ticking the box searches at once and narrows the result to product 4, the only one on the
    // discount list. Unticking it just stores 0 in the configuration and starts no search.
    visao.setMarcado(Controle::ExibirTodos, true);
    tela->exibirTodosClicado();
    EXPECT_EQ(achados(), (QList<int>{4}));
    EXPECT_EQ((*cfg)->EXIBIRPRODUTOSPROMOCAO, 1);

    const int antes = buscasIniciadas();
    visao.setMarcado(Controle::ExibirTodos, false);
    tela->exibirTodosClicado();
    EXPECT_EQ(buscasIniciadas(), antes);
    EXPECT_EQ((*cfg)->EXIBIRPRODUTOSPROMOCAO, 0);

    // The box is unticked by now, so the single product found here is due to listaPropria alone.
    condicoes(7, true);   // a mode with its own list
    digitar(QString());
    EXPECT_EQ(achados(), (QList<int>{4}));
    EXPECT_TRUE(visao.mensagens.isEmpty());
}

TEST_F(BuscaNaTela, StockFilterBoxSetsTheEnginesFilterForTheNextSearch)
{
    // Only product 5 gets a stock row, in the stock group of branch 1, so with the filter on it is
    // the only one that can be found.
    insere("ESTOQUE", {{"CODESTOQUE", 1}, {"CODPRODUTO", 5}, {"CODGRUPOESTOQUE", 1}, {"ESTOQUE", 3},
                       {"SITUACAOESTOQUE", "D"}});
    visao.setMarcado(Controle::FiltroEstoque, true);
    // The focus is placed elsewhere first, so that its move to the search box can be seen.
    visao.foco = Controle::GradeProdutos;
    tela->filtroEstoqueClicado();
    EXPECT_EQ(visao.foco, Controle::Pesquisa);
    digitar(QString());
    EXPECT_EQ(achados(), (QList<int>{5}));

    visao.setMarcado(Controle::FiltroEstoque, false);
    tela->filtroEstoqueClicado();
    digitar(QString());
    EXPECT_EQ(achados().size(), 7);
}

TEST_F(BuscaNaTela, DatabaseErrorClosesTheResultAndTheNextSearchWorks)
{
    digitar(QStringLiteral("DIP"));
    ASSERT_EQ(achados(), (QList<int>{1, 2}));

    // Renaming a column that the search query uses makes the next search fail in the database. The
    // name is restored further down, which shows that the same screen and connection can search
    // again after the error.
    testsupport::immediate(banco(), QStringLiteral("ALTER TABLE A911 ALTER COLUMN MONTANTE TO MONTANTE_FORA"));
    digitar(QStringLiteral("AMOX"));
    EXPECT_FALSE(tela->cdsPrecoProduto.isActive());
    ASSERT_EQ(visao.mensagens.size(), 1);
    EXPECT_EQ(visao.mensagens.first().tipo, QStringLiteral("ERRO"));
    EXPECT_TRUE(visao.mensagens.first().texto.contains(QStringLiteral("MONTANTE")))
        << visao.mensagens.first().texto.toStdString();
    EXPECT_EQ(visao.ultimoStatus(), QStringLiteral("Nenhum produto encontrado!"));
    EXPECT_FALSE(visao.espera);
    EXPECT_FALSE(visao.timerAtivo);

    testsupport::immediate(banco(), QStringLiteral("ALTER TABLE A911 ALTER COLUMN MONTANTE_FORA TO MONTANTE"));
    digitar(QStringLiteral("AMOX"));
    EXPECT_EQ(achados(), (QList<int>{5}));
    // Still the one message from the failed search: the successful one added none.
    EXPECT_EQ(visao.mensagens.size(), 1);
}

// ---- Laboratory picker -------------------------------------------------------

struct CasoSeletor
{
    const char *nome;
    int condicao;
    bool listaPropria, estoque;
    QVariantList esperado;
};
// Names the case in failure output, as for the typed searches.
void PrintTo(const CasoSeletor &c, std::ostream *os) { *os << c.nome; }

class SeletorLaboratorio : public BuscaNaTela, public ::testing::WithParamInterface<CasoSeletor>
{
};

TEST_P(SeletorLaboratorio, GetsTheTenValues)
{
    // The conditions, stock box and font are set before filtro(1), since choosing that filter
    // calls the picker and passes the values as they are then.
    const CasoSeletor &c = GetParam();
    condicoes(c.condicao, c.listaPropria);
    visao.setMarcado(Controle::FiltroEstoque, c.estoque);
    visao.fonte = 10;
    filtro(1);
    ASSERT_EQ(pacotes.chamadasLaboratorio.size(), 1);
    EXPECT_EQ(pacotes.chamadasLaboratorio.first(), c.esperado);
}

// The first value is the font size and the third the branch's price category. The sixth shows how
// the condition is passed on: the typed one (-2) is replaced by the customer's default 5, while a
// chosen one goes through as 7. The flags after it change with the own list and the stock box.
INSTANTIATE_TEST_SUITE_P(
    Tabela, SeletorLaboratorio,
    ::testing::Values(CasoSeletor{"condicao_digitada", -2, false, false, {10, "SP", "P2", "SP", 1, 5, 0, 1, 1, 0}},
                      CasoSeletor{"lista_propria_com_estoque", 7, true, true, {10, "SP", "P2", "SP", 1, 7, 1, 0, 1, 1}}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(BuscaNaTela, PickerAnswerZeroClearsTheFilterAndNoAnswerKeepsIt)
{
    // Gives the screen a filter to lose. filtro(1) moves the list cursor to the laboratory row
    // before the picker answers, so with no answer the screen has to put the cursor back on row 2
    // as well as keep filtroSel.
    filtro(2);
    ASSERT_EQ(tela->filtroSel, 2);

    pacotes.respostaLaboratorio = QString();   // the package could not be opened
    filtro(1);
    EXPECT_EQ(tela->filtroSel, 2);
    EXPECT_EQ(tela->cdsFiltro.current().asInteger(QStringLiteral("CODFILTRO")), 2);
    EXPECT_EQ(visao.texto(Controle::TextoFiltro), QStringLiteral(" Lançamentos "));

    // Unlike a null answer, "0" is a real one and means no laboratory: the filter falls back to
    // -1, and the code, description, labels and list cursor follow.
    pacotes.respostaLaboratorio = QStringLiteral("0");
    filtro(1);
    EXPECT_EQ(tela->filtroSel, -1);
    EXPECT_EQ(tela->codLaboratorio, -1);
    EXPECT_TRUE(tela->descricaoLaboratorio.isEmpty());
    EXPECT_EQ(tela->cdsFiltro.current().asInteger(QStringLiteral("CODFILTRO")), -1);
    EXPECT_EQ(visao.texto(Controle::TextoFiltro), QStringLiteral(" Todos os produtos "));
    EXPECT_EQ(visao.texto(Controle::RotuloBusca), QStringLiteral("&Busca de Produtos:"));
    EXPECT_EQ(visao.foco, Controle::Pesquisa);
    EXPECT_FALSE(visao.habilitado(Controle::Grupo));
}

// ---- Stock text, kits, closing the result --------------------------------------

TEST_F(BuscaNaTela, StockTextFollowsTheCustomersSetting)
{
    insere("ESTOQUE", {{"CODESTOQUE", 1}, {"CODPRODUTO", 1}, {"CODGRUPOESTOQUE", 1}, {"ESTOQUE", 12},
                       {"SITUACAOESTOQUE", "D"}});
    // Setting 1 shows the stock situation, 2 the quantity and 0 nothing, all from the same stock
    // row.
    const struct { int exibir; const char *esperado; } casos[] = {{1, "D"}, {2, "12"}, {0, ""}};
    for (const auto &c : casos) {
        testsupport::exec(banco(), QStringLiteral("UPDATE CLIENTE SET EXIBIRESTOQUE = :E WHERE CODCLIENTE = 1"),
                          {{"E", c.exibir}});
        // Without this the screen would go on using the customer it has already read, and the
        // updated setting would not be seen.
        tela->cliente->setCodCliente(-1);   // read again
        // Finds only product 1, the one with a stock row, so the current row of the result is the
        // right one for the text.
        digitar(QStringLiteral("DIPIRONA 500"));
        tela->setTipoInformacaoEstoque();
        EXPECT_EQ(visao.texto(Controle::Estoque), QString::fromLatin1(c.esperado)) << c.exibir;
    }
    tela->fecharResultado();
    tela->setTipoInformacaoEstoque();
    EXPECT_EQ(visao.texto(Controle::Estoque), QString());
}

TEST_F(BuscaNaTela, KitProductOpensTheViewerWithFontAndCode)
{
    digitar(QStringLiteral("SABONETE"));
    visao.fonte = 10;
    tela->LoadListarKits();
    // The viewer receives "font|product code", here font 10 and product 4, the row the search has
    // just made current.
    EXPECT_EQ(pacotes.kits, QStringList{QStringLiteral("10|4")});
    EXPECT_EQ(visao.focoQuantidade.last(), Controle::GradeProdutos);
    EXPECT_FALSE(visao.espera);

    // Product 3 is no kit, so the same call must open nothing and the number of recorded calls
    // stays at 1.
    digitar(QStringLiteral("SHAMPOO"));
    tela->LoadListarKits();
    EXPECT_EQ(pacotes.kits.size(), 1);
}

TEST_F(BuscaNaTela, ClosingTheResultSavesTheCacheAndClearsTheLine)
{
    digitar(QStringLiteral("DIP"));
    // No result was open before the first search, so there was nothing to save.
    EXPECT_EQ(tela->cachesSalvos, 0);
    digitar(QStringLiteral("AMOX"));   // the search closes the result before
    EXPECT_EQ(tela->cachesSalvos, 1);
    ASSERT_TRUE(tela->cdsPrecoProduto.isActive());
    // Filled in by hand so that the checks below can show that closing clears the stock text and
    // disables F12.
    visao.setTexto(Controle::Estoque, QStringLiteral("12"));
    visao.setHabilitado(Controle::F12, true);
    tela->fecharResultado();
    EXPECT_FALSE(tela->cdsPrecoProduto.isActive());
    EXPECT_EQ(tela->cachesSalvos, 2);
    EXPECT_EQ(visao.texto(Controle::Estoque), QString());
    EXPECT_EQ(visao.texto(Controle::Informacao), QString());
    EXPECT_FALSE(visao.habilitado(Controle::F12));
    tela->fecharResultado();   // nothing open: nothing to save
    EXPECT_EQ(tela->cachesSalvos, 2);
}

} // namespace
