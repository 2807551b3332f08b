// Procedures and triggers of the base database whose logic the calling code
// relies on: the column catalogue, table look-up, price and stock groups,
// discount pointers, terms, the derived condition table, the price-list
// numbering and the cascading triggers.

#include "support/db/TestDatabase.h"
#include "foundation/db/Error.h"

#include <gtest/gtest.h>

namespace {

using BaseProceduresTest = testsupport::DatabaseTest;

// BUSCADESCRICAO returns one row per column of the named table, and the name is matched regardless
// of case. Key kind and default are null when the column has none, and the yes/no results are the
// letters S and N.
TEST_F(BaseProceduresTest, CatalogueOfATable)
{
    // The price-list code asks with its own spelling of the name.
    const QList<QVariantList> r = rows(
        "SELECT O_CAMPO, O_TIPO, O_INDICE, O_TAMANHO, O_VALORPADRAO, O_PRECISAO, O_NULABILIDADE, O_RESERVADO "
        "FROM BUSCADESCRICAO('PrecoProduto')");
    // Must stop the test on a mismatch, because fixed positions in the list are read next. Those
    // positions also pin the order of the rows.
    ASSERT_EQ(r.size(), 42);
    EXPECT_EQ(r[0], QVariantList({"CODPRECOPRODUTO", "INTEGER", "PRIMARY KEY", 4, QVariant(), 0, "N", "N"}));
    // For a DECIMAL the size is the total number of digits and the precision column holds the
    // decimals, so 10 and 2 describe DECIMAL(10,2). For the INTEGER above, the size is 4 bytes.
    EXPECT_EQ(r[2], QVariantList({"PRECOCUSTO", "DECIMAL", QVariant(), 10, QVariant(), 2, "S", "N"}));
    EXPECT_EQ(r[10], QVariantList({"DESCRICAO", "VARCHAR", QVariant(), 128, QVariant(), 0, "S", "N"}));
    // The default comes back as the bare value -1, without the DEFAULT keyword.
    EXPECT_EQ(rows("SELECT O_CAMPO, O_TIPO, O_VALORPADRAO, O_NULABILIDADE FROM BUSCADESCRICAO('PRODUTO') "
                   "WHERE O_CAMPO = 'CODUNIDADEESTOQUE'"),
              QList<QVariantList>({{"CODUNIDADEESTOQUE", "INTEGER", "-1", "N"}}));
    EXPECT_EQ(rows("SELECT O_CAMPO, O_TIPO, O_INDICE FROM BUSCADESCRICAO('RELACIONAMENTO') "
                   "WHERE O_CAMPO = 'CONSULTAIMPORTACAO'"),
              QList<QVariantList>({{"CONSULTAIMPORTACAO", "BLOB SUB_TYPE 1", QVariant()}}));
    EXPECT_EQ(rows("SELECT O_CAMPO, O_INDICE FROM BUSCADESCRICAO('ITEMPEDIDO') WHERE O_CAMPO = 'CODPEDIDO'"),
              QList<QVariantList>({{"CODPEDIDO", "FOREIGN KEY"}}));
    EXPECT_EQ(scalar("SELECT O_RESERVADO FROM BUSCADESCRICAO('SIMILAR') WHERE O_CAMPO = 'CODSIMILAR'").toString(),
              QStringLiteral("N"));
    // These names give an empty result rather than an error, and that includes a system table, so
    // a caller has to check for zero rows.
    EXPECT_TRUE(rows("SELECT * FROM BUSCADESCRICAO('PrecoProdutoTemp')").isEmpty());
    EXPECT_TRUE(rows("SELECT * FROM BUSCADESCRICAO('RDB$RELATIONS')").isEmpty());

    // LOCALIZATABELA also ignores case. Text that is not the name of a table is answered with N,
    // not with an SQL error.
    EXPECT_EQ(scalar("SELECT O_EXISTE FROM LOCALIZATABELA('usuario')").toString(), QStringLiteral("S"));
    EXPECT_EQ(scalar("SELECT O_EXISTE FROM LOCALIZATABELA('USUARIO; DROP TABLE X')").toString(),
              QStringLiteral("N"));
}

TEST_F(BaseProceduresTest, ReservedWordsAreMarked)
{
    // The quotes are what allow reserved words as column names here.
    immediate("CREATE TABLE TMP_PALAVRAS (\"VALUE\" INTEGER, \"POSITION\" INTEGER, NOME INTEGER)");
    // The flag is glued to the name: VALUE plus S reads VALUES, and NOME plus N reads NOMEN.
    EXPECT_EQ(column("SELECT O_CAMPO || O_RESERVADO FROM BUSCADESCRICAO('TMP_PALAVRAS')"),
              QStringList({"VALUES", "POSITIONS", "NOMEN"}));
}

// The lookup follows customer and branch to their link row and from there to the price groups. It
// gives null for no group, the group if all rows agree, and an error if they differ.
TEST_F(BaseProceduresTest, ValidPriceGroupOfACustomerBranch)
{
    insert("CLIENTE", {{"CODCLIENTE", 1}});
    // Only this branch has a stock group; the 33 is what the stock group lookup returns near the
    // end.
    insert("FILIAL", {{"CODFILIAL", 1}, {"CODGRUPOESTOQUE", 33}});
    insert("FILIAL", {{"CODFILIAL", 2}});
    insert("GRUPOPRECO", {{"CODGRUPOPRECO", 11}});
    insert("GRUPOPRECO", {{"CODGRUPOPRECO", 12}});
    insert("CLIENTEFILIAL", {{"CODCLIENTEFILIAL", 1}, {"CODCLIENTE", 1}, {"CODFILIAL", 1}});
    insert("CLIENTEFILIAL", {{"CODCLIENTEFILIAL", 2}, {"CODCLIENTE", 1}, {"CODFILIAL", 2}});
    const QString call = "EXECUTE PROCEDURE BUSCACODGRUPOPRECOVALIDO(1, :F)";
    EXPECT_FALSE(scalar(call, {{"F", 1}}).isValid());
    insert("CLIENTEFILIALGRUPOPRECO", {{"CODCLIENTEFILIALGRUPOPRECO", 1}, {"CODCLIENTEFILIAL", 1},
                                                 {"CODGRUPOPRECO", 11}});
    // A second row with the same group is not a conflict: different groups matter, not the number
    // of rows.
    insert("CLIENTEFILIALGRUPOPRECO", {{"CODCLIENTEFILIALGRUPOPRECO", 2}, {"CODCLIENTEFILIAL", 1},
                                                 {"CODGRUPOPRECO", 11}});
    EXPECT_EQ(scalar(call, {{"F", 1}}).toInt(), 11);
    insert("CLIENTEFILIALGRUPOPRECO", {{"CODCLIENTEFILIALGRUPOPRECO", 3}, {"CODCLIENTEFILIAL", 1},
                                                 {"CODGRUPOPRECO", 12}});
    // Uses try and catch because the message is checked as well as the type; callers can recognise
    // the conflict by the exception name in it. ADD_FAILURE records a failure without throwing, so
    // the handler does not swallow it.
    try {
        scalar(call, {{"F", 1}});
        ADD_FAILURE() << "two valid price groups must fail";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().contains("GRUPOPRECOINVALIDO")) << e.message().toStdString();
    }
    // Branch 2 has a link row but no price group. It still gives null while branch 1 is in
    // conflict, so the error stays confined to the branch asked for.
    EXPECT_FALSE(scalar(call, {{"F", 2}}).isValid());
    EXPECT_EQ(scalar("EXECUTE PROCEDURE BUSCAGRUPOESTOQUEVALIDO(1, 1)").toInt(), 33);
    // No customer or branch has key 9, and the result is null rather than an error.
    EXPECT_FALSE(scalar("EXECUTE PROCEDURE BUSCAGRUPOESTOQUEVALIDO(9, 1)").isValid());
}

// The discounts are inserted out of priority order, so the order of the result has to come from
// the procedure.
TEST_F(BaseProceduresTest, DiscountPointersByPriority)
{
    insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", -1}});
    insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}});
    insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 2}});
    insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 1}, {"TIPODESCONTO", 2}});
    insert("DESCONTO", {{"CODDESCONTO", 1}, {"PRIORIDADE", 5}, {"GRANULARIDADE", 4}});
    insert("DESCONTO", {{"CODDESCONTO", 2}, {"PRIORIDADE", 2}, {"GRANULARIDADE", 2}});
    insert("DESCONTO", {{"CODDESCONTO", 3}, {"PRIORIDADE", 0}, {"GRANULARIDADE", 1}});
    insert("DESCONTO", {{"CODDESCONTO", 4}, {"PRIORIDADE", 9}, {"GRANULARIDADE", 1}});
    insert("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 1}, {"CODDESCONTO", 1}, {"CODFORMADECOMPRA", 1},
                                          {"CODTIPOFATURAMENTO", 1}});
    // Billing type -1 acts as a wildcard: this discount is returned for billing type 1 as well.
    // Discount 4 below is tied to type 2 and must not appear.
    insert("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 2}, {"CODDESCONTO", 2}, {"CODFORMADECOMPRA", 1},
                                          {"CODTIPOFATURAMENTO", -1}});
    insert("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 3}, {"CODDESCONTO", 3}, {"CODFORMADECOMPRA", 1},
                                          {"CODTIPOFATURAMENTO", 1}});
    insert("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 4}, {"CODDESCONTO", 4}, {"CODFORMADECOMPRA", 1},
                                          {"CODTIPOFATURAMENTO", 2}});
    // Rows come in ascending priority 0, 2, 5, which puts discounts 3, 2, 1 in that order.
    // Priority 0 is labelled SEM_PRIORIDADE and still comes first. The middle column matches the
    // TIPODESCONTO of the purchase form.
    EXPECT_EQ(rows("SELECT * FROM MOSTRA_DESCONTO_APONTADOR(1, 1)"),
              QList<QVariantList>({{3, 1, 2, 0, "SEM_PRIORIDADE"}, {2, 2, 2, 2, "COM_PRIORIDADE"},
                                   {1, 4, 2, 5, "COM_PRIORIDADE"}}));
}

TEST_F(BaseProceduresTest, TermsAndDiscountsIntoThePriceList)
{
    insert("CATEGORIA", {{"CODCATEGORIA", 1}});
    insert("CATEGORIA", {{"CODCATEGORIA", 2}});
    insert("LABORATORIO", {{"CODLABORATORIO", 1}});
    insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}});
    insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 1}, {"TIPODESCONTO", 1}});
    for (int p = 1; p <= 3; ++p) {
        // Product 3 alone is in category 2, so a term set for that category can reach only this
        // row.
        insert("PRODUTO", {{"CODPRODUTO", p}, {"CODCATEGORIA", p == 3 ? 2 : 1}});
        // The starting term of 99 is used by no rule below, so a row that the procedure skipped
        // would stand out.
        insert("PRECOPRODUTO", {{"CODPRODUTO", p}, {"CODCATEGORIA", p == 3 ? 2 : 1}, {"CODLABORATORIO", 1},
                                          {"PRAZO", 99}, {"DESCONTO", 0}});
    }
    // Whole list 30 days, product 2 at 60, category 2 at 45.
    insert("PRAZO", {{"CODPRAZO", 1}, {"GRANULARIDADE", 1}, {"PRAZOINICIAL", 30}});
    // The granularity tells where the term is kept: 1 uses the value on the PRAZO row itself, 2
    // the rows per product in ITEMPRAZO, and 4 the rows per category in CATEGORIAPRAZO.
    insert("PRAZO", {{"CODPRAZO", 2}, {"GRANULARIDADE", 2}});
    insert("PRAZO", {{"CODPRAZO", 3}, {"GRANULARIDADE", 4}});
    insert("ITEMPRAZO", {{"CODITEMPRAZO", 1}, {"CODPRAZO", 2}, {"CODPRODUTO", 2}, {"PRAZO", 60}});
    insert("CATEGORIAPRAZO", {{"CODCATEGORIAPRAZO", 1}, {"CODCATEGORIA", 2}, {"CODPRAZO", 3},
                                        {"PRAZOINICIAL", 45}, {"TIPOPRAZO", 1}});
    // Gives each of the three terms its own search row, so that all of them apply in the same run.
    for (int t = 1; t <= 3; ++t)
        insert("PESQUISAPRAZO", {{"CODPESQUISAPRAZO", t}, {"CODPRAZO", t}});
    insert("DESCONTO", {{"CODDESCONTO", 1}, {"GRANULARIDADE", 2}});
    insert("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 1}, {"CODDESCONTO", 1}, {"CODFORMADECOMPRA", 1},
                                          {"CODTIPOFATURAMENTO", 1}});
    insert("ITEMDESCONTO", {{"CODITEMDESCONTO", 1}, {"CODDESCONTO", 1}, {"CODPRODUTO", 3}, {"DESCONTO", 12}});

    exec("EXECUTE PROCEDURE ATUPRAZODESCONTOPRECOPRODUTO(1, 1)");
    // Product 1 gets only the general 30 days. For product 2 the 60 replaces the 30, and for
    // product 3 the category's 45 does, so the narrower rule wins. The discount of 12 also sets
    // PROMOCAO to 1 on product 3.
    EXPECT_EQ(column("SELECT CODPRODUTO || ' ' || PRAZO || ' ' || PROMOCAO || ' ' || "
                     "CAST(DESCONTO AS VARCHAR(10)) FROM PRECOPRODUTO ORDER BY CODPRODUTO"),
              QStringList({"1 30 0 0.00", "2 60 0 0.00", "3 45 1 12.00"}));
    // After the run SYSPARAM holds a single row with the billing type and purchase form.
    EXPECT_EQ(rows("SELECT TIPOFATURAMENTO, FORMADECOMPRA FROM SYSPARAM"), QList<QVariantList>({{1, 1}}));
}

TEST_F(BaseProceduresTest, PriceListRowsAreNumberedByTheGenerator)
{
    // Generators lie outside transaction control in Firebird, so values used up earlier would
    // persist even after a rollback. Resetting to 0 makes the numbers below predictable.
    exec("SET GENERATOR GEN_PRECOPRODUTO TO 0");
    // The keys 101 to 103 passed here are replaced on insert, which is why 1 to 3 are expected.
    // Code that needs the key of a new row cannot rely on the one it supplied.
    for (int p = 1; p <= 3; ++p)
        insert("PRECOPRODUTO", {{"CODPRECOPRODUTO", 100 + p}, {"CODPRODUTO", p}});
    EXPECT_EQ(column("SELECT CODPRECOPRODUTO FROM PRECOPRODUTO ORDER BY 1"),
              QStringList({"1", "2", "3"}));
    // A step of 0 reads the generator without advancing it. The value 3 shows that each insert
    // used exactly one number.
    EXPECT_EQ(scalar("SELECT GEN_ID(GEN_PRECOPRODUTO, 0) FROM RDB$DATABASE").toInt(), 3);
}

// A combination is allowed only if the customer and the branch both accept the purchase form and
// the billing type, and the form is linked to that type. Everything is set up for both branches
// except one billing link.
TEST_F(BaseProceduresTest, AllowedConditionsOfCustomerAndBranch)
{
    // Fifty characters, so that the cut to 40 in the derived table shows.
    insert("CLIENTE", {{"CODCLIENTE", 1}, {"NOME", QString(50, QChar('N'))}});
    insert("FILIAL", {{"CODFILIAL", 1}});
    insert("FILIAL", {{"CODFILIAL", 2}});
    insert("CLIENTEFILIAL", {{"CODCLIENTEFILIAL", 1}, {"CODCLIENTE", 1}, {"CODFILIAL", 1}});
    insert("CLIENTEFILIAL", {{"CODCLIENTEFILIAL", 2}, {"CODCLIENTE", 1}, {"CODFILIAL", 2}});
    insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}});
    insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 1}, {"CODTIPOFORMADECOMPRA", 4}});
    insert("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", 1}, {"CODCLIENTE", 1}, {"CODFORMADECOMPRA", 1}});
    insert("FILIALFORMADECOMPRA", {{"CODFILIALFORMADECOMPRA", 1}, {"CODFILIAL", 1}, {"CODFORMADECOMPRA", 1}});
    insert("FILIALFORMADECOMPRA", {{"CODFILIALFORMADECOMPRA", 2}, {"CODFILIAL", 2}, {"CODFORMADECOMPRA", 1}});
    insert("FORMADECOMPRATIPOFATURAMENTO", {{"CODFORMADECOMPRATIPOFAT", 1}, {"CODFORMADECOMPRA", 1},
                                                      {"CODTIPOFATURAMENTO", 1}});
    insert("CLIENTETIPOFATURAMENTO", {{"CODCLIENTETIPOFATURAMENTO", 1}, {"CODCLIENTE", 1},
                                                {"CODTIPOFATURAMENTO", 1}});
    // Branch 2 does not bill under the billing type.
    insert("FILIALTIPOFATURAMENTO", {{"CODFILIALTIPOFATURAMENTO", 1}, {"CODFILIAL", 1},
                                               {"CODTIPOFATURAMENTO", 1}});
    exec("EXECUTE PROCEDURE ATUALIZARCLIENTEFILIALFCOMPRATF('ClienteFilialFCompraTFat')");
    // Only branch 1 is left. The final 4 is the CODTIPOFORMADECOMPRA of the purchase form, copied
    // into the derived row.
    EXPECT_EQ(rows("SELECT CHAR_LENGTH(TRIM(NOMECLIENTE)), CODCLIENTE, CODFILIAL, CODFORMADECOMPRA, "
                   "CODTIPOFATURAMENTO, CODTIPOFORMADECOMPRA FROM CLIENTEFILIALFCOMPRATFAT"),
              QList<QVariantList>({{40, 1, 1, 1, 1, 4}}));
    // A second run must leave one row, not two: the procedure rebuilds the table's content instead
    // of adding to it.
    exec("EXECUTE PROCEDURE ATUALIZARCLIENTEFILIALFCOMPRATF('ClienteFilialFCompraTFat')");
    EXPECT_EQ(count("CLIENTEFILIALFCOMPRATFAT"), 1);
}

// Follows the steps of a data load: create a working table modelled on the real one, fill it, flag
// the keys that already exist, then copy the new rows.
TEST_F(BaseProceduresTest, LoadFlagsAndCopyOfNewRows)
{
    insert("CATEGORIA", {{"CODCATEGORIA", 1}, {"NOMECATEGORIA", "ANTIGA"}});
    exec("EXECUTE PROCEDURE CRIATABELATEMPORARIA('TMP_CATEGORIA', 'CATEGORIA')");
    // Key 1 exists in CATEGORIA under another name and key 2 does not; both start with flag 0, so
    // any 1 seen later was set by the procedure.
    insert("TMP_CATEGORIA", {{"CODCATEGORIA", 1}, {"NOMECATEGORIA", "NOVA"}, {"FLAGUPDATE", 0}}, "CATEGORIA");
    insert("TMP_CATEGORIA", {{"CODCATEGORIA", 2}, {"FLAGUPDATE", 0}}, "CATEGORIA");
    // Runs before the copy, so that known keys are already marked when rows are transferred.
    exec("EXECUTE PROCEDURE UPDATEFLAG('TMP_CATEGORIA', 'CATEGORIA')");
    EXPECT_EQ(column("SELECT CODCATEGORIA || ':' || FLAGUPDATE FROM TMP_CATEGORIA ORDER BY 1"),
              QStringList({"1:1", "2:0"}));
    exec("EXECUTE PROCEDURE COPIAREGISTROS('TMP_CATEGORIA', 'CATEGORIA')");
    // Key 1 keeps ANTIGA although the working table says NOVA: the copy adds missing rows and does
    // not update existing ones.
    EXPECT_EQ(column("SELECT CODCATEGORIA || ' ' || NOMECATEGORIA FROM CATEGORIA ORDER BY 1"),
              QStringList({"1 ANTIGA", "2 CATEGORIA"}));
}

TEST_F(BaseProceduresTest, CascadingTriggers)
{
    // Deleting a layout removes its files, their records, the records' fields
    // and the layout's company links.
    insert("COMPANY", {{"CODCOMPANY", 1}});
    insert("LAYOUT", {{"CODLAYOUT", 1}});
    insert("LAYOUTCOMPANY", {{"CODLAYOUTCOMPANY", 1}});
    insert("ARQUIVO", {{"CODARQUIVO", 1}});
    insert("REGISTRO", {{"CODREGISTRO", 1}});
    insert("CAMPO", {{"CODCAMPO", 1}});
    insert("CAMPO", {{"CODCAMPO", 2}});
    exec("DELETE FROM LAYOUT");
    // Counts cannot be negative, so a sum of 0 means that each of the four tables is empty.
    EXPECT_EQ(count("ARQUIVO") + count("REGISTRO") + count("CAMPO") + count("LAYOUTCOMPANY"), 0);

    // Deleting a product marked as a kit deletes every row of its kits.
    insert("CATEGORIA", {{"CODCATEGORIA", 1}});
    insert("LABORATORIO", {{"CODLABORATORIO", 1}});
    // Only product 1 carries the kit flag.
    for (int p = 1; p <= 4; ++p)
        insert("PRODUTO", {{"CODPRODUTO", p}, {"FLAGKIT", p == 1 ? 1 : 0}});
    // Rows 1 and 2 share CODPRODUTOKIT 4, while row 3 has 3. Deleting product 1 therefore removes
    // row 2 as well, although that row names product 2: the trigger goes by the shared kit number,
    // not just by the deleted product.
    insert("KIT", {{"CODKIT", 1}, {"CODPRODUTO", 1}, {"CODPRODUTOKIT", 4}});
    insert("KIT", {{"CODKIT", 2}, {"CODPRODUTO", 2}, {"CODPRODUTOKIT", 4}});
    insert("KIT", {{"CODKIT", 3}, {"CODPRODUTO", 3}, {"CODPRODUTOKIT", 3}});
    exec("DELETE FROM PRODUTO WHERE CODPRODUTO = 1");
    EXPECT_EQ(column("SELECT CODKIT FROM KIT"), QStringList({"3"}));
}

} // namespace
