/*
 * Runs the product object against a PRODUTO table of six rows that SetUp inserts before each test.
 * Products 1, 5 and 6 are available, while 2, 3 and 4 are each shut out for a different reason, so
 * one table serves look-ups, searches, deactivation and writers. The tests check the returned code
 * and also which row was copied into the object, because a look-up that finds nothing must leave
 * the object unchanged. Return codes differ by method: an alteration returns the rows changed, an
 * insert returns 0 on success, and -1 stands for an error or, in some searches, for no match.
 */
#include "CatalogoFixture.h"

#include "model/produtos/Produtos.h"

#include <functional>

namespace {

using produtostest::SemData;

class Produtos : public produtostest::Catalogo
{
protected:
    void SetUp() override
    {
        Catalogo::SetUp();
        const QDate hoje = QDate::currentDate();
        // The registration dates of products 1, 5 and 6 (1, 5 and 6 March) are the limits that the
        // registration search is tried on.
        produto(1, QStringLiteral("AB10"), {{QStringLiteral("DATACADASTRO"), QDate(2024, 3, 1)}});
        produto(2, QStringLiteral("AB30"), {{QStringLiteral("DATADESATIVACAO"), hoje}});   // deactivated today
        produto(3, QStringLiteral("AB40"), {{QStringLiteral("ESTADOATIVACAO"), 0}});
        produto(4, QStringLiteral("AB50"), {{QStringLiteral("REMOVIDO"), 1}});
        // The deactivation date is one day ahead, the boundary opposite product 2: today already
        // shuts a product out, tomorrow does not yet. The code AB20 also makes this the second
        // match for the prefix AB.
        produto(5, QStringLiteral("AB20"), {{QStringLiteral("DATADESATIVACAO"), hoje.addDays(1)},
                                            {QStringLiteral("DATACADASTRO"), QDate(2024, 3, 5)},
                                            {QStringLiteral("FLAGKIT"), 2}});
        // The underscore is there on purpose. In a SQL LIKE pattern it matches any single
        // character, so a search for A_ that did not escape it would also find AB10 and AB20.
        produto(6, QStringLiteral("A_9"), {{QStringLiteral("DATACADASTRO"), QDate(2024, 3, 6)}});
    }

    // Gives one "key=state" text per product in key order, so that a single comparison covers the
    // whole table, including the rows that must not change.
    QStringList estados()
    {
        return coluna(QStringLiteral("SELECT CODPRODUTO || '=' || ESTADOATIVACAO FROM PRODUTO ORDER BY CODPRODUTO"));
    }
};

TEST_F(Produtos, LookUpsSeeOnlyAvailableProductsButTheOriginalOne)
{
    Produto p;
    EXPECT_EQ(p.dadosProduto(1), 1);
    EXPECT_EQ(p.getCodProdutoFornec(), QStringLiteral("AB10"));
    // Product 2 fails by date, 3 by state, 4 by the removed mark, and 99 has no row. The four give
    // 0, not -1, since none of them is an error.
    for (int indisponivel : {2, 3, 4, 99}) {
        SCOPED_TRACE(indisponivel);
        EXPECT_EQ(p.dadosProduto(indisponivel), 0);
        EXPECT_EQ(p.getCodProduto(), 1);   // the object is left as it was
    }
    // This look-up skips the availability filter, so product 3 is found and copied although its
    // state is 0. A key without a row still gives 0.
    EXPECT_EQ(p.dadosProdutoOriginal(3), 1);
    EXPECT_EQ(p.getCodProdutoFornec(), QStringLiteral("AB40"));
    EXPECT_EQ(p.getEstadoAtivacao(), 0);
    EXPECT_EQ(p.dadosProdutoOriginal(99), 0);

    Produto kit(5);   // deactivated tomorrow: still available
    EXPECT_EQ(kit.getCodProduto(), 5);
    EXPECT_TRUE(kit.kit());
    EXPECT_FALSE(Produto(1).kit());
    // The constructor goes through the availability filter too: for a product deactivated today
    // the object keeps key 0.
    EXPECT_EQ(Produto(2).getCodProduto(), 0);
}

TEST_F(Produtos, SearchesByDistributorCodeAndRegistrationDate)
{
    struct Caso
    {
        const char *nome;
        std::function<int(Produto &)> busca;
        int esperado;
        // Key the object holds after the search. 0 means that nothing was copied, as each case
        // starts from a new object.
        int primeiro;
    };
    // Finding nothing is reported in two ways that callers must tell apart: the prefix search
    // gives 0, while getProduto and filtrarProdutos give -1.
    const Caso casos[] = {
        {"prefix", [](Produto &p) { return p.dadosProdutoporCodCliente(QStringLiteral("AB")); }, 2, 1},
        {"prefix no product has", [](Produto &p) { return p.dadosProdutoporCodCliente(QStringLiteral("ZZ")); }, 0, 0},
        {"prefix with _ taken as typed", [](Produto &p) { return p.dadosProdutoporCodCliente(QStringLiteral("A_")); }, 1, 6},
        {"prefix with %", [](Produto &p) { return p.dadosProdutoporCodCliente(QStringLiteral("%")); }, 0, 0},
        {"code", [](Produto &p) { return p.getProduto(QStringLiteral("AB20")); }, 1, 5},
        {"code no product has", [](Produto &p) { return p.getProduto(QStringLiteral("ZZ")); }, -1, 0},
        {"code of a product not available", [](Produto &p) { return p.getProduto(QStringLiteral("AB30")); }, -1, 0},
        {"code is not a prefix", [](Produto &p) { return p.getProduto(QStringLiteral("AB")); }, -1, 0},
        {"registration, whole days at both ends",
         [](Produto &p) {
             // The times would exclude product 1 if they counted, since its date of 1 March lies
             // before 15:00 that day. Products 1 and 5 are both expected, and product 6,
             // registered on 6 March, stays out.
             return p.filtrarProdutos(QDateTime(QDate(2024, 3, 1), QTime(15, 0)), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
         },
         2, 1},
        {"registration with none",
         [](Produto &p) { return p.filtrarProdutos(QDateTime(QDate(2024, 3, 2), QTime()), QDateTime(QDate(2024, 3, 4), QTime())); },
         -1, 0},
        {"every available product", [](Produto &p) { return p.recuperaTodosProdutos(); }, 3, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new object for each case keeps a key left by an earlier search from passing as the
        // result of this one.
        Produto p;
        EXPECT_EQ(c.busca(p), c.esperado);
        EXPECT_EQ(p.getCodProduto(), c.primeiro);
    }
    Produto p;
    p.recuperaTodosProdutos();
    QVariant pacote;
    p.getData(pacote);
    EXPECT_EQ(pacote.value<ds::DataPacket>().recordCount(), 3);
}

TEST_F(Produtos, CategoryAndLaboratoryOfTheAvailableProductsAmongManyCodes)
{
    insere(QStringLiteral("CATEGORIA"), {{QStringLiteral("CODCATEGORIA"), 2}});
    insere(QStringLiteral("LABORATORIO"), {{QStringLiteral("CODLABORATORIO"), 2}});
    testsupport::exec(banco(), QStringLiteral("UPDATE PRODUTO SET CODCATEGORIA = 1, CODLABORATORIO = 2"));
    // Product 6 gets the reverse of the pair given to the others, {2, 1} against {1, 2}, so
    // exchanging category and laboratory in the result would show.
    testsupport::exec(banco(), QStringLiteral("UPDATE PRODUTO SET CODCATEGORIA = 2, CODLABORATORIO = 1 WHERE CODPRODUTO = 6"));
    // Codes 1 to 450 take several statements; 2, 3 and 4 are unavailable,
    // 7 and above do not exist.
    std::vector<int> codigos;
    for (int c = 450; c >= 1; --c)
        codigos.push_back(c);
    std::unordered_map<int, std::pair<int, int>> grupos;
    Produto p;
    // The result counts the products found, not the codes asked for: 450 codes go in and 3 come
    // out, and the unavailable ones get no entry in the map.
    EXPECT_EQ(p.categoriaELaboratorio(codigos, grupos), 3);
    const std::unordered_map<int, std::pair<int, int>> esperado{{1, {1, 2}}, {5, {1, 2}}, {6, {2, 1}}};
    EXPECT_EQ(grupos, esperado);

    semBanco();
    // The map is emptied first, so that the check after the failed call proves the call added
    // nothing.
    grupos.clear();
    EXPECT_EQ(p.categoriaELaboratorio({1}, grupos), -1);
    EXPECT_TRUE(grupos.empty());
}

// Separates a failed query from an empty result: without the database these calls give -1, where a
// missing row would give 0.
TEST_F(Produtos, LookUpErrorsGiveMinusOne)
{
    Produto p;
    semBanco();
    EXPECT_EQ(p.dadosProduto(1), -1);
    EXPECT_EQ(p.dadosProdutoOriginal(1), -1);
    EXPECT_EQ(p.dadosProdutoporCodCliente(QStringLiteral("AB")), -1);
    EXPECT_EQ(p.recuperaTodosProdutos(), -1);
    EXPECT_EQ(p.desativarProdutos(), -1);
}

TEST_F(Produtos, DeactivationDateTodayDeactivates)
{
    // Products 1 and 5 start inactive so that their return to 1 is visible.
    testsupport::exec(banco(), QStringLiteral("UPDATE PRODUTO SET ESTADOATIVACAO = 0 WHERE CODPRODUTO IN (1, 5)"));
    // State 7 is a value the run writes to no row, and today's date would deactivate product 4 if
    // it were not removed. Finding 7 afterwards shows that the row was skipped.
    testsupport::exec(banco(), QStringLiteral("UPDATE PRODUTO SET ESTADOATIVACAO = 7, DATADESATIVACAO = :D WHERE CODPRODUTO = 4"),
                      {{QStringLiteral("D"), QDate::currentDate()}});
    Produto p;
    // Success is 0, not the number of rows changed. Product 3 is set up with state 0 and is
    // expected back as 1, so that state alone does not keep a product inactive.
    EXPECT_EQ(p.desativarProdutos(), 0);
    // 2: today; 4: removed, left alone; 1 (never) and 5 (tomorrow) active again.
    EXPECT_EQ(estados(), QStringList({QStringLiteral("1=1"), QStringLiteral("2=0"), QStringLiteral("3=1"), QStringLiteral("4=7"),
                                      QStringLiteral("5=1"), QStringLiteral("6=1")}));
}

TEST_F(Produtos, WritersSaveTheObjectByItsKey)
{
    testsupport::exec(banco(), QStringLiteral("UPDATE PRODUTO SET CODLINHA = '12' WHERE CODPRODUTO = 3"));
    Produto p;
    ASSERT_EQ(p.dadosProdutoOriginal(3), 1);
    EXPECT_EQ(p.getCodLinha(), QStringLiteral("12"));

    // The alteration goes to the object's row even after a list look-up.
    Produto lista;
    ASSERT_EQ(lista.recuperaTodosProdutos(), 3);
    p.setDescricao(QStringLiteral("Alterado"));
    p.setCodLinha(QStringLiteral("99"));   // only the load writes it
    EXPECT_EQ(p.alterarProdutos(), 1);
    // The condition would pick up a second row that received the new description, or one that
    // received a CODLINHA. The single row 3=Alterado=12 shows that only product 3 was written and
    // that the 99 set on the object was not saved.
    EXPECT_EQ(coluna(QStringLiteral("SELECT CODPRODUTO || '=' || DESCRICAO || '=' || CODLINHA FROM PRODUTO"
                                    " WHERE DESCRICAO = 'Alterado' OR CODLINHA IS NOT NULL")),
              QStringList{QStringLiteral("3=Alterado=12")});

    Produto novo;
    novo.setCodProduto(7);
    novo.setCodCategoria(1);
    novo.setCodLaboratorio(1);
    novo.setDescricao(QStringLiteral("Novo"));
    novo.setCodEan13(QStringLiteral("789"));
    novo.setCodProdutoFornec(QStringLiteral("N7"));
    novo.setEstadoAtivacao(1);
    novo.setDataDesativacao(SemData);
    novo.setPeso(core::Money::fromCents(125));
    novo.setDataAtualizacao(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    EXPECT_EQ(novo.adicionarProdutos(), 0);
    // Reading the product back passes the availability filter, which is why state 1 and an empty
    // deactivation date were set above. The weight of 125 cents must return exactly.
    EXPECT_EQ(Produto(7).getPeso(), core::Money::fromCents(125));
    EXPECT_EQ(novo.adicionarProdutos(), -1);   // the key exists

    novo.setCodProduto(70);
    EXPECT_EQ(novo.alterarProdutos(), 0);   // no such row: nothing saved

    // The call first loads the product, so p changes from key 3 to key 7. It returns 0 whether or
    // not a row is deleted, and only the query at the end tells the cases apart.
    EXPECT_EQ(p.removerProdutos(7), 0);
    EXPECT_EQ(p.getCodProduto(), 7);
    EXPECT_EQ(p.removerProdutos(7), 0);   // gone already
    EXPECT_EQ(p.removerProdutos(3), 0);   // not available: not removed
    EXPECT_EQ(coluna(QStringLiteral("SELECT CODPRODUTO FROM PRODUTO WHERE CODPRODUTO IN (3, 7)")), QStringList{QStringLiteral("3")});
}

} // namespace
