// The table map, the names derived from file names and the file listing.

#include "Fixture.h"

#include "importer/core/Passos.h"

#include <QDir>
#include <QFile>

namespace importadortest {
namespace {

using namespace importador;

TEST(MapaTest, NinetyTwoTablesInImportOrder)
{
    const auto &mapa = mapaTabelas();
    // Stops the test on a wrong size, because the samples below index the map directly, up to
    // entry 91.
    ASSERT_EQ(mapa.size(), 92);
    for (int i = 0; i < mapa.size(); ++i)
        EXPECT_EQ(mapa[i].posicao, i + 1);
    struct Caso
    {
        int posicao;
        const char *tabela;
        const char *arquivo;
    };
    // `posicao` counts from 1 and the list from 0, hence the minus one. The samples include both
    // ends of the map and two tables with no load file name, A910 and DESCONTOF.
    for (const Caso &c : {Caso{1, "COMPANY", "Company"}, Caso{2, "CATEGORIA", "Categoria_D"},
                          Caso{43, "FORMADECOMPRATIPOFATURAMENTO", "FormadeCompraTipoFaturamento_D"},
                          Caso{78, "PEDIDO", "Pedido_D"}, Caso{79, "ITEMPEDIDO", "ItemPedido_D"},
                          Caso{85, "A910", ""}, Caso{92, "DESCONTOF", ""}}) {
        EXPECT_EQ(mapa[c.posicao - 1].tabela, QString::fromLatin1(c.tabela));
        EXPECT_EQ(mapa[c.posicao - 1].arquivoCarga, QString::fromLatin1(c.arquivo));
    }
}

TEST(MapaTest, NamesFromFiles)
{
    struct Caso
    {
        const char *entrada, *esperado;
    };
    // The first four characters are dropped whatever they are, so "XYZWCLIENTE.TBL" also gives
    // CLIENTE. A name too short for that, such as "A.TBL", gives an empty string.
    for (const Caso &c : {Caso{"TMP_CLIENTE.TBL", "CLIENTE"}, Caso{"XYZWCLIENTE.TBL", "CLIENTE"},
                          Caso{"TMP_ITEMPEDIDO.TBL", "ITEMPEDIDO"}, Caso{"A.TBL", ""}})
        EXPECT_EQ(tabelaDoArquivo(QString::fromLatin1(c.entrada)), QString::fromLatin1(c.esperado)) << c.entrada;
    // Long names are cut: the 28 letters of FORMADECOMPRATIPOFATURAMENTO keep their first 20,
    // which with "TMP_" makes 24 characters.
    for (const Caso &c : {Caso{"CLIENTE", "TMP_CLIENTE"},
                          Caso{"FORMADECOMPRATIPOFATURAMENTO", "TMP_FORMADECOMPRATIPOFAT"}})
        EXPECT_EQ(tabelaTemporaria(QString::fromLatin1(c.entrada)), QString::fromLatin1(c.esperado));
}

TEST(MapaTest, ListingTakesPlainFilesWithTheExactExtension)
{
    testsupport::TempDir dir;
    // Each near miss breaks one rule: extension in the other case, a longer extension, a hidden
    // file, no extension at all. The folder PASTA.TBL, made below, has the right name but is not a
    // file.
    for (const char *nome : {"TMP_A.TBL", "TMP_B.tbl", "TMP_C.TBLX", ".TMP_D.TBL", "X.FDB", "Y.atu", "SEMPONTO"})
        testsupport::writeFile(dir.file(QString::fromLatin1(nome)), "x");
    QDir().mkpath(dir.file(QStringLiteral("PASTA.TBL")));
    EXPECT_EQ(z8Base::listarArquivos(dir.path(), QStringLiteral(".TBL")), QStringList{"TMP_A.TBL"});
    EXPECT_EQ(z8Base::listarArquivos(dir.path(), QStringLiteral(".atu")), QStringList{"Y.atu"});
    EXPECT_EQ(z8Base::listarArquivos(dir.path(), QStringLiteral(".FDB")), QStringList{"X.FDB"});
}

} // namespace
} // namespace importadortest
