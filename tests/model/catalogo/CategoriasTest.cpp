/*
 * Runs the category entity through its lists, its look-up by code and its writers. The open list
 * lives in the data set of the module that CriaDmCategorias() returns, apart from the fields of
 * the entity: opening a list or searching by name leaves the fields alone, while a look-up by code
 * fills them. Writes are checked by a second entity or by SQL, so that the stored row is compared
 * and not the object that wrote it.
 */
#include "CatalogoTestFixture.h"

#include "model/categorias/Categorias.h"

namespace {

class Categorias : public catalogotest::CatalogoTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, before the first row is inserted.
        catalogotest::CatalogoTest::SetUp();
        // "medic" occurs in the names of 1, 7 and 5, so a search for it shows both that case is
        // ignored and that the removed row 5 stays out.
        categoria(1, QStringLiteral("Medicamentos"));
        categoria(2, QStringLiteral("DESCONTO"));
        categoria(7, QStringLiteral("Perfumaria e medicinais"));
        categoria(5, QStringLiteral("Medicamentos antigos"), 1);   // removed
    }

    // The codes of the open list, in its order.
    static QStringList codigos()
    {
        // Read from the module and not from an entity; rowAt() takes an index, so the list is
        // walked without calls that move the cursor.
        const ds::DataSet &cds = CriaDmCategorias().sqlQryCategoria.cds;
        QStringList out;
        for (int i = 0; i < cds.recordCount(); ++i)
            out << cds.rowAt(i).asString(QStringLiteral("CODCATEGORIA"));
        return out;
    }
};

TEST_F(Categorias, ListsOfLiveCategories)
{
    Categoria c;
    EXPECT_EQ(c.quantidade(), 0);
    EXPECT_EQ(c.proximoCodigo(), 0);
    // Counting also opens the list: codigos() finds the rows right after this call.
    EXPECT_EQ(c.quantidadeCategoria(), 3);
    EXPECT_EQ(codigos(), QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7")}));
    EXPECT_EQ(c.exibirCategoria(), 3);
    EXPECT_EQ(c.getCurrentCds(), &CriaDmCategorias().sqlQryCategoria.cds);
    EXPECT_EQ(c.getCodCategoria(), -1);   // not filled
    EXPECT_EQ(c.quantidade(), 3);
    // One more than 7, the highest code listed; an empty or unopened list gives 0.
    EXPECT_EQ(c.proximoCodigo(), 8);
    EXPECT_EQ(c.getCurrentCds()->recNo(), 1);   // the cursor stays

    EXPECT_EQ(c.exibirCategoriasDiferentesDesconto(), 2);
    EXPECT_EQ(codigos(), QStringList({QStringLiteral("1"), QStringLiteral("7")}));

    EXPECT_EQ(c.recuperaCategoria(QStringLiteral("medic")), 2);   // contains, any case; live only
    EXPECT_EQ(codigos(), QStringList({QStringLiteral("1"), QStringLiteral("7")}));
    EXPECT_EQ(c.getCodCategoria(), -1);
    EXPECT_EQ(c.recuperaCategoria(QStringLiteral("xyz")), 0);
    EXPECT_EQ(c.quantidade(), 0);
    EXPECT_EQ(c.proximoCodigo(), 0);
}

TEST_F(Categorias, ByCodeRemovedOnesToo)
{
    Categoria c(5);
    EXPECT_EQ(c.getNomeCategoria(), QStringLiteral("Medicamentos antigos"));
    EXPECT_EQ(c.getRemovido(), 1);
    // The overload with a number looks up by code and fills the object; the one with text searches
    // the names.
    EXPECT_EQ(c.recuperaCategoria(7), 1);
    EXPECT_EQ(c.getCodCategoriaFornec(), QStringLiteral("C7"));
    EXPECT_EQ(c.recuperaCategoria(9), 0);
    // A code that is not found leaves the object as the last hit filled it.
    EXPECT_EQ(c.getCodCategoria(), 7);
}

TEST_F(Categorias, AddUpdateAndRemove)
{
    Categoria c;
    c.exibirCategoria();
    c.setCodCategoria(-1);
    c.setCodCategoriaFornec(QStringLiteral("-1"));
    c.setNomeCategoria(QStringLiteral("Todos os produtos"));
    c.setDataAtualizacao(catalogotest::Carga);
    // Adding gives 0 for success and -1 for a refusal, while alterarCategoria() gives the number
    // of rows changed.
    EXPECT_EQ(c.adicionarCategoria(), 0);
    EXPECT_EQ(c.adicionarCategoria(), -1);   // the key exists
    Categoria lida(-1);
    EXPECT_EQ(lida.getNomeCategoria(), QStringLiteral("Todos os produtos"));
    EXPECT_EQ(lida.getDataAtualizacao(), catalogotest::Carga);

    lida.setDescricao(QStringLiteral("todas"));
    EXPECT_EQ(lida.alterarCategoria(), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT DESCRICAO FROM CATEGORIA WHERE CODCATEGORIA = -1")), QStringList{QStringLiteral("todas")});
    lida.setCodCategoria(99);
    EXPECT_EQ(lida.alterarCategoria(), 0);

    // The result is 0 with or without a row to delete, so the count below is what proves the
    // removal of 5.
    EXPECT_EQ(lida.removerCategoria(), 0);   // none of code 99
    lida.setCodCategoria(5);
    EXPECT_EQ(lida.removerCategoria(), 0);
    EXPECT_EQ(count(QStringLiteral("CATEGORIA"), QStringLiteral("CODCATEGORIA = 5")), 0);

    QVariant pacote;
    c.exibirCategoria();
    c.getData(pacote);
    // Codes -1, 1, 2 and 7: the new row is in, and 5 is gone.
    EXPECT_EQ(pacote.value<ds::DataPacket>().recordCount(), 4);
}

} // namespace
