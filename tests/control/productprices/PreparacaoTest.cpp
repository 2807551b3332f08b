/*
 * Exercises how PrecoProduto prepares the price list for a customer and branch: when the cached
 * PRECOPRODUTO can be served, when it must be rebuilt, and what a failure leaves behind. SYSPARAM
 * records whom the cached list was built for and how many rows it has, so the tests set or read it
 * to steer and observe that choice. Some tests run the database procedures as they are; others
 * replace one with a version that raises, which shows that a path avoids it or how its error is
 * handled. The discount updates and the product dictionary are checked through the same two
 * tables.
 */
#include "PrecoProdutoFixture.h"

#include "foundation/connection/DmQuillotra.h"

#include <functional>

namespace {

// Price group 1 for branches 1 and 2 (stock group 1) and branch 3 (stock
// group 3); customers 1 and 2 linked to every branch.
class Preparacao : public precostest::PrecoProdutoTest
{
protected:
    void SetUp() override
    {
        PrecoProdutoTest::SetUp();
        insere(QStringLiteral("GRUPOPRECO"), {{"CODGRUPOPRECO", 1}});
        // Branches 1 and 2 are interchangeable for the cache, while branch 3 differs from them
        // only in its stock group.
        const struct { int filial, grupoEstoque; } filiais[] = {{1, 1}, {2, 1}, {3, 3}};
        for (const auto &f : filiais)
            insere(QStringLiteral("FILIAL"), {{"CODFILIAL", f.filial}, {"CODGRUPOESTOQUE", f.grupoEstoque}});
        // Numbers the links from 1 to 6, customer by customer: link 1 is customer 1 at branch 1,
        // link 6 is customer 2 at branch 3. The price-group row reuses the number of its link.
        int ligacao = 0;
        for (int cliente : {1, 2}) {
            insere(QStringLiteral("CLIENTE"), {{"CODCLIENTE", cliente}});
            for (const auto &f : filiais) {
                ++ligacao;
                insere(QStringLiteral("CLIENTEFILIAL"), {{"CODCLIENTEFILIAL", ligacao}, {"CODCLIENTE", cliente},
                                                         {"CODFILIAL", f.filial}});
                insere(QStringLiteral("CLIENTEFILIALGRUPOPRECO"), {{"CODCLIENTEFILIALGRUPOPRECO", ligacao},
                                                                   {"CODCLIENTEFILIAL", ligacao}, {"CODGRUPOPRECO", 1}});
            }
        }
    }

    // The cache as a rebuild for (customer, branch) with `linhas` rows leaves it.
    void cache(int cliente, int filial, int linhas)
    {
        // Products are numbered from 1, so a second call needs an empty list first. With 0 rows
        // the list stays empty and the recorded count is 0.
        for (int i = 1; i <= linhas; ++i)
            linha(i, QStringLiteral("P%1").arg(i));
        exec(QStringLiteral("UPDATE SYSPARAM SET GRUPOPRECO = 1, CLIENTE = :C, FILIAL = :F, QUANTIDADEPRECOPRODUTO = :N"),
             {{"C", cliente}, {"F", filial}, {"N", linhas}});
    }

    // The list can no longer be rebuilt.
    void rebuildFalha()
    {
        // The replacement deletes a row before it raises, so a failure happens with work already
        // done. It keeps the parameter list of the call, and stays in place for the rest of the
        // test.
        testsupport::immediate(banco(), QStringLiteral(
            "ALTER PROCEDURE ATUALIZA_PRECOPRODUTO (P_CODCLIENTE INTEGER, P_CODFILIAL INTEGER, P_CODFORMADECOMPRA INTEGER,"
            " P_EXISTEQUORVELMIX INTEGER, P_TIPODESCONTO INTEGER) AS BEGIN"
            " DELETE FROM PRECOPRODUTO WHERE CODPRODUTO = 1;"
            " EXCEPTION PROCEDIMENTOINDISPONIVEL 'FALHA NO TESTE'; END"));
    }

    // Products 1 and 2 with a price in group 1.
    void precos()
    {
        // Product and price share their number, and both prices are in group 1, so a full rebuild
        // gives 2 rows.
        for (int produto : {1, 2}) {
            insere(QStringLiteral("PRODUTO"), {{"CODPRODUTO", produto}, {"CODPRODUTOFORNEC", QStringLiteral("F%1").arg(produto)}});
            insere(QStringLiteral("PRECO"), {{"CODPRECO", produto}, {"CODPRECOFORNEC", QStringLiteral("PR%1").arg(produto)},
                                             {"CODGRUPOPRECO", 1}, {"CODPRODUTO", produto}, {"PRECOVENDA", "10.00"},
                                             {"PRECOCUSTO", "8.00"}, {"PISCOFINS", 0}});
        }
    }

    // Looks up by SUBCHAVE alone; the key is put into the statement as text, so pass only plain
    // literals.
    QString configuracao(const char *chave)
    {
        return escalar(QStringLiteral("SELECT VALOR FROM CONFIGURACAO WHERE SUBCHAVE = '%1'").arg(QLatin1String(chave)))
            .toString();
    }

    // The row count recorded in SYSPARAM, which can be compared with the rows really present.
    int quantidadeCache() { return escalar(QStringLiteral("SELECT QUANTIDADEPRECOPRODUTO FROM SYSPARAM")).toInt(); }
};

TEST_F(Preparacao, GrupoDePrecoValido)
{
    PrecoProduto p;
    // Customer first, branch second: the reverse of PrepararPrecoProduto, which takes the branch
    // first.
    EXPECT_EQ(p.getCodGrupoPreco(2, 3), 1);
    // Customer 9 has no link to a branch, which gives -1 and not an exception.
    EXPECT_EQ(p.getCodGrupoPreco(9, 1), -1);
    insere(QStringLiteral("GRUPOPRECO"), {{"CODGRUPOPRECO", 2}});
    // Link 1 is customer 1 at branch 1, which now has groups 1 and 2. Two valid groups leave no
    // single answer, so the call must raise.
    insere(QStringLiteral("CLIENTEFILIALGRUPOPRECO"), {{"CODCLIENTEFILIALGRUPOPRECO", 99}, {"CODCLIENTEFILIAL", 1},
                                                       {"CODGRUPOPRECO", 2}});
    try {
        p.getCodGrupoPreco(1, 1);
        FAIL() << "two valid price groups";
    } catch (const std::exception &e) {
        // Only the beginning and the end of the message are compared, which leaves the text
        // between them free.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("Erro ao recuperar a informação de preços, possivelmente\r\n")));
        EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(QStringLiteral("Entre em contato com o responsável pelo suporte técnico!")));
    }
}

// The cached list serves another customer and branch of the same price
// group and stock group without a rebuild (which would fail here).
TEST_F(Preparacao, CacheServeOutroClienteDoMesmoGrupo)
{
    cache(1, 1, 3);
    rebuildFalha();
    PrecoProduto p;
    // Branch 2, customer 2, while the cache was written for branch 1, customer 1. Both branches
    // are in stock group 1 and both pairs have price group 1, so the 3 cached rows fit.
    EXPECT_EQ(p.PrepararPrecoProduto(2, 2, true), 3);
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("PRECOPRODUTO")), 3);
    EXPECT_TRUE(mensagens.textos.isEmpty());
    // The requested branch is saved even though the list was not rebuilt for it.
    EXPECT_EQ(configuracao("FILIAL"), QStringLiteral("2"));
    EXPECT_EQ(configuracao("COMPACTAR"), QStringLiteral("SIM"));
}

// What makes the cache unfit: another price group, no rows, another stock
// group (branch 3), a zeroed SYSPARAM. Each asks for a rebuild, which fails:
// the list is left empty with count 0, the box shown, the branch saved.
TEST_F(Preparacao, RebuildQueFalhaDeixaListaVazia)
{
    // The cases start from a cache that would fit and spoil it in one respect. In the first the
    // cache claims group 7 while the customer has 1; in the third the list belongs to branch 1 but
    // branch 3 is asked for.
    const struct { const char *caso; int grupoCache, linhasCache, filial; } casos[] = {
        {"outro grupo", 7, 3, 1}, {"sem linhas", 1, 0, 1}, {"outro estoque", 1, 3, 3}, {"zerado", 0, 3, 1},
    };
    rebuildFalha();
    for (const auto &c : casos) {
        // cache inserts products from 1 again, so no row of the case before may remain.
        exec(QStringLiteral("DELETE FROM PRECOPRODUTO"));
        // The zeroed case also records customer 0, not just price group 0.
        cache(1, c.grupoCache == 0 ? 0 : 1, c.linhasCache);
        // Has to follow cache, which itself writes price group 1 and would overwrite the value of
        // the case.
        exec(QStringLiteral("UPDATE SYSPARAM SET GRUPOPRECO = :G"), {{"G", c.grupoCache}});
        // Cleared so that the single message expected below can only come from this case.
        mensagens.textos.clear();
        PrecoProduto p;
        // The failure is both shown and raised, so a caller must be ready for an exception after
        // the box.
        EXPECT_THROW(p.PrepararPrecoProduto(c.filial, 2, true), std::exception) << c.caso;
        EXPECT_EQ(testsupport::count(banco(), QStringLiteral("PRECOPRODUTO")), 0) << c.caso;
        // A recorded count of 0 makes the cache unfit, as the case without rows shows, so a later
        // preparation will ask for a rebuild again.
        EXPECT_EQ(quantidadeCache(), 0) << c.caso;
        EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("ERRO:Não foi possível atualizar a informação de estoque!")})
            << c.caso;
        EXPECT_EQ(configuracao("FILIAL"), QString::number(c.filial)) << c.caso;
        // In Firebird's system table a 1 marks an inactive index. None may be left that way on the
        // list after the failure.
        EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'PRECOPRODUTO'"
                                         " AND RDB$INDEX_INACTIVE = 1")).toInt(), 0)
            << c.caso;
    }
}

// With the procedures of the database: the list of branch 1 serves
// branch 2 (same price and stock groups) for another customer; branch 3
// shares the price group but not the stock group and rebuilds.
TEST_F(Preparacao, CacheEntreClientesEFiliais)
{
    precos();
    // Product 1 has 4 units in stock group 1 and 9 in group 3, so the stock in the list tells
    // which branch it was built for.
    insere(QStringLiteral("ESTOQUE"), {{"CODESTOQUE", 1}, {"CODESTOQUEFORNEC", "E1"}, {"CODPRODUTO", 1},
                                       {"CODGRUPOESTOQUE", 1}, {"ESTOQUE", 4}, {"SITUACAOESTOQUE", "S"}});
    insere(QStringLiteral("ESTOQUE"), {{"CODESTOQUE", 2}, {"CODESTOQUEFORNEC", "E2"}, {"CODPRODUTO", 1},
                                       {"CODGRUPOESTOQUE", 3}, {"ESTOQUE", 9}, {"SITUACAOESTOQUE", "S"}});
    // Values other than zero, so that the zeros expected after the rebuild show a real reset.
    exec(QStringLiteral("UPDATE SYSPARAM SET TIPOFATURAMENTO = 4, FORMADECOMPRA = 5, QUANTIDADEPEDIDOS = 6"));
    const auto estoque = [&] {
        return escalar(QStringLiteral("SELECT ESTOQUE FROM PRECOPRODUTO WHERE CODPRODUTO = 1")).toInt();
    };
    // Seven values in one text: customer, branch, price group, billing type, purchase mode, number
    // of orders and number of list rows.
    const auto sysparam = [&] {
        return testsupport::column(banco(), QStringLiteral(
            "SELECT CLIENTE || ' ' || FILIAL || ' ' || GRUPOPRECO || ' ' || TIPOFATURAMENTO || ' ' || FORMADECOMPRA"
            " || ' ' || QUANTIDADEPEDIDOS || ' ' || QUANTIDADEPRECOPRODUTO FROM SYSPARAM"));
    };

    PrecoProduto p;
    EXPECT_EQ(p.PrepararPrecoProduto(1, 1, true), 2);
    // Customer 1, branch 1 and price group 1, then the former 4, 5 and 6 set back to zero, and 2
    // rows.
    EXPECT_EQ(sysparam(), QStringList{QStringLiteral("1 1 1 0 0 0 2")});
    EXPECT_EQ(estoque(), 4);

    // A third price would show in a rebuild; the cached list is served.
    insere(QStringLiteral("PRODUTO"), {{"CODPRODUTO", 3}, {"CODPRODUTOFORNEC", "F3"}});
    // From here on a rebuild would give 3 rows, so a result of 2 proves that the cached list was
    // used.
    insere(QStringLiteral("PRECO"), {{"CODPRECO", 3}, {"CODPRECOFORNEC", "PR3"}, {"CODGRUPOPRECO", 1}, {"CODPRODUTO", 3},
                                     {"PRECOVENDA", "1.00"}, {"PRECOCUSTO", "1.00"}, {"PISCOFINS", 0}});
    EXPECT_EQ(p.PrepararPrecoProduto(2, 2, true), 2);
    // SYSPARAM still names customer 1 and branch 1: it describes whom the list was built for, not
    // who asked last.
    EXPECT_EQ(sysparam(), QStringList{QStringLiteral("1 1 1 0 0 0 2")});

    // Branch 3 has stock group 3, so the list is rebuilt: the third price comes in and the stock
    // of product 1 changes from 4 to 9.
    EXPECT_EQ(p.PrepararPrecoProduto(3, 2, true), 3);
    EXPECT_EQ(sysparam(), QStringList{QStringLiteral("2 3 1 0 0 0 3")});
    EXPECT_EQ(estoque(), 9);

    // A zeroed SYSPARAM rebuilds, also for the pair of the last rebuild.
    exec(QStringLiteral("UPDATE SYSPARAM SET CLIENTE = 0, FILIAL = 0, GRUPOPRECO = 0"));
    // With the prices gone a rebuild finds nothing, while a served cache would still return 3.
    exec(QStringLiteral("DELETE FROM PRECO"));
    EXPECT_EQ(p.PrepararPrecoProduto(3, 2, true), -1);
    // The messages were not cleared during this test, so this also shows that the earlier
    // preparations displayed none.
    EXPECT_EQ(mensagens.textos,
              QStringList{QStringLiteral("AVIS:Nenhum produto disponível para a condição comercial selecionada!")});
    // With false as the last argument the same empty result is returned as 0 instead of -1.
    EXPECT_EQ(p.PrepararPrecoProduto(3, 2, false), 0);
}

// The mix purchase mode's discounts reach the rebuilt list: the items'
// financial discount for discount type 1, their commercial one for 2.
TEST_F(Preparacao, DescontosDaFormaDeCompraMix)
{
    precos();
    insere(QStringLiteral("DESCONTO"), {{"CODDESCONTO", 1}, {"GRANULARIDADE", 2}});
    // The two discounts differ, so the value found tells which column was used.
    insere(QStringLiteral("ITEMDESCONTO"), {{"CODITEMDESCONTO", 1}, {"CODDESCONTO", 1}, {"CODPRODUTO", 1},
                                            {"DESCONTO", "3.00"}, {"DESCONTOFINANCEIRO", "4.00"}});
    insere(QStringLiteral("FORMADECOMPRA"), {{"CODFORMADECOMPRA", 8}, {"DESCRICAO", "Quorvel Mix"}, {"TIPODESCONTO", 1}});
    insere(QStringLiteral("TIPOFATURAMENTO"), {{"CODTIPOFATURAMENTO", 1}});
    // Links the discount to purchase mode 8; without it the discount would belong to no mode.
    insere(QStringLiteral("PESQUISADESCONTO"), {{"CODPESQUISADESCONTO", 1}, {"CODDESCONTO", 1}, {"CODFORMADECOMPRA", 8},
                                                {"CODTIPOFATURAMENTO", 1}});
    const struct { int tipo; const char *produto1; } casos[] = {{1, "4.00"}, {2, "3.00"}};
    for (const auto &c : casos) {
        exec(QStringLiteral("UPDATE FORMADECOMPRA SET TIPODESCONTO = :T WHERE CODFORMADECOMPRA = 8"), {{"T", c.tipo}});
        PrecoProduto p;
        // The second round asks for the same customer and branch but expects the other discount,
        // so the list of the first round must not be served again.
        EXPECT_EQ(p.carregarPrecoProduto(1, 1), 2) << c.tipo;
        EXPECT_EQ(p.buscarDescontoQuorvelMix(1), *core::Money::parse(QString::fromUtf8(c.produto1), u'.')) << c.tipo;
        // Product 2 has no discount item, which reads as zero and not as an error.
        EXPECT_EQ(p.buscarDescontoQuorvelMix(2), core::Money()) << c.tipo;
        // Only product 1 has a mix discount, so the filter finds one row.
        EXPECT_EQ(p.filtroDescontoQuorvelMix(), 1) << c.tipo;
    }
}

// Each discount update passes the object's purchase mode and billing type
// (and the customer) to its procedure, which remembers them in SYSPARAM; a
// failing one rolls back and raises.
TEST_F(Preparacao, AtualizacoesDeDescontoDaCondicaoAtual)
{
    insere(QStringLiteral("FORMADECOMPRA"), {{"CODFORMADECOMPRA", 5}, {"FLAGDESCONTO", 2}});
    insere(QStringLiteral("TIPOFATURAMENTO"), {{"CODTIPOFATURAMENTO", 4}});
    // The expected text holds customer, billing type and purchase mode. Only the last operation is
    // given a customer, 2; the others leave the zero written before the call.
    const struct { const char *operacao; std::function<void(PrecoProduto &)> executar; const char *sysparam; } casos[] = {
        {"desconto", [](PrecoProduto &p) { p.atualizaDescontoPrecoProduto(); }, "0 4 5"},
        {"apontador", [](PrecoProduto &p) { p.atualizaDescontoApontador(1); }, "0 4 5"},
        {"prazo unico", [](PrecoProduto &p) { p.atualizaDescontoPrazoUnico(); }, "0 4 5"},
        {"prazo unico SAP", [](PrecoProduto &p) { p.atualizaDescontoPrazoUnicoSAP(2); }, "2 4 5"},
    };
    for (const auto &c : casos) {
        // Reset before each operation, so the values found were written by this one and not by the
        // one before.
        exec(QStringLiteral("UPDATE SYSPARAM SET CLIENTE = 0, TIPOFATURAMENTO = 0, FORMADECOMPRA = 0"));
        PrecoProduto p;
        // Mode and type must be set before the update, which takes them from the object and not as
        // arguments.
        p.setCodFormadeCompra(5);
        p.setCodTipoFaturamento(4);
        c.executar(p);
        EXPECT_EQ(testsupport::column(banco(), QStringLiteral(
                      "SELECT CLIENTE || ' ' || TIPOFATURAMENTO || ' ' || FORMADECOMPRA FROM SYSPARAM")),
                  QStringList{QString::fromUtf8(c.sysparam)})
            << c.operacao;
        // The operation has to end its own transaction, since the test does not commit for it.
        EXPECT_FALSE(DmQuillotra::instance().inTransaction()) << c.operacao;
    }
    // The replacement writes 99 before it raises. That value could be read afterwards if the work
    // were not rolled back.
    testsupport::immediate(banco(), QStringLiteral(
        "ALTER PROCEDURE ATUALIZADESCONTOPRECOPRODUTO (P_CODFORMADECOMPRA INTEGER, P_CODTIPOFATURAMENTO INTEGER)"
        " AS BEGIN UPDATE SYSPARAM SET TIPOFATURAMENTO = 99; EXCEPTION PROCEDIMENTOINDISPONIVEL 'FALHA NO TESTE'; END"));
    // The loop above left 4 here; starting from 0 makes the check after the failure clear.
    exec(QStringLiteral("UPDATE SYSPARAM SET TIPOFATURAMENTO = 0"));
    PrecoProduto p;
    EXPECT_THROW(p.atualizaDescontoPrecoProduto(), std::exception);
    EXPECT_FALSE(DmQuillotra::instance().inTransaction());
    // Still 0, so the 99 went away with the rollback.
    EXPECT_EQ(escalar(QStringLiteral("SELECT TIPOFATURAMENTO FROM SYSPARAM")).toInt(), 0);
}

TEST_F(Preparacao, ListaDeDescontosQueFalhaAvisa)
{
    testsupport::immediate(banco(), QStringLiteral(
        "ALTER PROCEDURE CARREGA_DESCONTOS_PEDIDOS (I_CODCLIENTE INTEGER, I_CODFORMADECOMPRAFORNEC VARCHAR(128))"
        " AS BEGIN EXCEPTION PROCEDIMENTOINDISPONIVEL 'FALHA NO TESTE'; END"));
    PrecoProduto p;
    // Unlike the discount updates, this call does not let the error through: it shows a box and
    // returns -1, so callers must look at the result.
    EXPECT_EQ(p.montarListaDescontoSAP(QStringLiteral("Z001"), 1), -1);
    // An ASSERT, because the next line reads the first message and needs it to exist.
    ASSERT_EQ(mensagens.textos.size(), 1);
    // Only the start is compared, as the reason that follows comes from the raised error.
    EXPECT_TRUE(mensagens.textos[0].startsWith(
        QStringLiteral("ERRO:Não foi possível recuperar os descontos da condição de pagamento do pedido!Motivo: ")));
}

// The dictionary of the condition-price edition replaces the list: every
// available product, once, without prices; the count goes to SYSPARAM.
TEST_F(Preparacao, DicionarioDeProdutosSubstituiALista)
{
    // Product 9 has a list row but no PRODUTO row, so it must disappear when the list is replaced.
    linha(9, QStringLiteral("DA LISTA ANTERIOR"));
    const QDate hoje = QDate::currentDate();
    // No deactivation date, tomorrow and yesterday: the first two products are still available
    // today, the third is not.
    const struct { int produto; QDate desativacao; } produtos[] = {
        {1, precostest::SemData}, {2, hoje.addDays(1)}, {3, hoje.addDays(-1)}};
    for (const auto &p : produtos)
        insere(QStringLiteral("PRODUTO"), {{"CODPRODUTO", p.produto}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1},
                                           {"ESTADOATIVACAO", 1}, {"REMOVIDO", 0}, {"DATADESATIVACAO", p.desativacao}});
    PrecoProduto p;
    // Returns 0 on success, not the number of rows; that is read from SYSPARAM below.
    EXPECT_EQ(p.atualizaPrecoProdutoSAP(), 0);
    // Products 1 and 2 appear once each with cost 0.00, and neither the expired product 3 nor the
    // old row 9 is left.
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODPRODUTO || ' ' || CAST(PRECOCUSTO AS VARCHAR(12)) "
                                                         "FROM PRECOPRODUTO ORDER BY CODPRODUTO")),
              (QStringList{QStringLiteral("1 0.00"), QStringLiteral("2 0.00")}));
    EXPECT_EQ(escalar(QStringLiteral("SELECT QUANTIDADEPRECOPRODUTO FROM SYSPARAM")).toInt(), 2);
}

} // namespace
