/*
 * Feeds a removal file to Entidade on a copy of the reference database, and checks the deleted
 * rows, the panel text and the progress maximum. The shared connection must be configured and
 * connected before Entidade runs, and is closed again at the end because it outlives the test.
 */
#include "foundation/connection/DmQuillotra.h"
#include "foundation/entidades/Entidade.h"

#include "support/db/TestDatabase.h"
#include "foundation/load/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using loadtest::Barra;
using loadtest::Painel;

TEST(Entidade, RemovesThroughTheSharedConnection)
{
    testsupport::TempDir dir;
    loadtest::ImportLog log;
    DmQuillotra::instance().configure(testsupport::copyReferenceDatabase(dir, QStringLiteral("e.fdb")),
                                      testsupport::Owner, testsupport::OwnerPassword);
    ASSERT_TRUE(DmQuillotra::instance().connect()) << DmQuillotra::instance().errorText().toStdString();
    db::Database database = DmQuillotra::instance().database();
    // Both keys lie above 960, so the later query can tell them from the lower ones. Key 961 is
    // named in the file and 962 must survive.
    for (int c : {961, 962})
        testsupport::insert(database, "CATEGORIA", {{"CODCATEGORIA", c}});

    const QString arquivo = loadtest::writeLines(dir.file("registrosremovidos.atu"), {"Categoria_D", "961"});
    Entidade entidade(arquivo);
    Painel painel;
    painel.atual = QStringLiteral("Removendo registros antigos...");
    Barra gradiente;
    EXPECT_EQ(entidade.removerRegistros(&painel, &gradiente, nullptr), 0);
    EXPECT_EQ(testsupport::column(database, "SELECT CODCATEGORIA FROM CATEGORIA WHERE CODCATEGORIA > 960"),
              QStringList({"962"}));
    // The table being removed is shown on the panel.
    EXPECT_EQ(painel.textos.filter(QStringLiteral(" de Categoria")).size(), 1) << painel.textos.join('|').toStdString();
    EXPECT_EQ(gradiente.max, 1);

    // A file that does not exist gives -1, unlike the 0 of a successful run.
    EXPECT_EQ(Entidade(dir.file("falta.atu")).removerRegistros(&painel, nullptr, &gradiente), -1);
    EXPECT_EQ(entidade.remocaoParametrizada(), 0);
    EXPECT_EQ(entidade.remocaoParametrizadaSAP(), 0);
    DmQuillotra::instance().disconnect();
}

} // namespace
