// A database made at an older schema version and brought up to date ends with
// the pricing procedures of the reference database: the same bodies, all
// valid, whichever rows created the earlier ones and rebuilt the columns they read.

#include "support/db/TestDatabase.h"
#include "tools/schema/Schema.h"

#include <gtest/gtest.h>

namespace {

const QString Procedures =
    "'PREPARA_INDICES_PRECOPRODUTO', 'ATUALIZA_PRECOPRODUTO', 'ATUALIZA_PRECOPRODUTO_SAP', 'BUSCA_DESCONTO', "
    "'CARREGA_DESCONTOS_PEDIDOS', 'APLICA_DESCONTO_APONTADOR', 'ATU_DESC_PRECOPRODUTO_APONTADOR', "
    "'ATUDESCONTOPRAZOUNICO', 'ATUDESCONTOPRAZOUNICO_SAP', 'ATUALIZADESCONTOPRECOPRODUTO', "
    "'VERIFICAPRODUTODESCPRAZOUNICO', 'APLICA_COEFICIENTE_AUMENTO', 'ATUALIZADESCONTOTELVANO', "
    "'ATUALIZADESCONTOTELVANOITEM', 'CARREGA_PRODUTOS_CONDICAO', 'BUSCAR_PRODUTOS_OUTRA_CONDICAO', "
    "'BUSCA_DESC_PRODUTOS_CONDICAO', 'Z8_LEN', 'Z8_POS', 'Z8_TRIM', 'Z8_SUBSTRING', 'Z8_STRTOINT'";

QList<QVariantList> bodies(db::Database database)
{
    return testsupport::rows(database, "SELECT TRIM(RDB$PROCEDURE_NAME), RDB$VALID_BLR, RDB$PROCEDURE_SOURCE "
                                       "FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME IN (" + Procedures + ") ORDER BY 1");
}

TEST(ProcedureUpdatePathsTest, EveryStartingVersionEndsWithTheReferenceBodies)
{
    testsupport::TempDir dir;
    const QList<QVariantList> reference = bodies(testsupport::attachReferenceCopy(dir));
    ASSERT_EQ(reference.size(), 22);
    for (const QVariantList &r : reference)
        EXPECT_EQ(r[1].toInt(), 1) << r[0].toString().toStdString();
    // Starting points before, between and after the rows that rebuild the
    // columns the procedures read (22: price factors, 25: product lines).
    const QList<std::pair<int, QString>> starts = {{0, "VANTORIM"}, {14, QString()}, {21, "VANTORIM"},
                                                   {24, QString()}, {27, QString()}};
    for (const auto &[version, edition] : starts) {
        db::Database database = testsupport::attachVersionCopy(dir, version, edition);
        const schema::ApplyResult r = schema::applyCommands(database, edition);
        ASSERT_TRUE(r.ok) << version << ' ' << r.error.toStdString() << ' ' << r.engineMessage.toStdString();
        EXPECT_EQ(bodies(database), reference) << version;
    }
}

} // namespace
