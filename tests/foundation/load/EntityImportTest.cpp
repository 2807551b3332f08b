// The data-load import driven through the entity base, as its ImportaCarga
// forwards to it.
#include "foundation/connection/DataModule.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/entity/EntidadeGenerica.h"
#include "foundation/load/ImportaCarga.h"
#include "foundation/load/Layouts.h"

#include "support/db/TestDatabase.h"
#include "foundation/load/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Data module with one provider and one data set over TMP_LABORATORIO. The import opens them
// through the pointers that Laboratorio::getDataSetImportacao hands to the entity base.
struct DmLaboratorios : entity::DataModule
{
    DmLaboratorios()
        : dspImportacao(addProvider(QStringLiteral("dspLaboratorioImportacao"),
                                    QStringLiteral("SELECT * FROM TMP_LABORATORIO")))
        , cdsImportacao(addDataSet(QStringLiteral("cdsLaboratorioImportacao"), &dspImportacao))
    {
        dspImportacao.setTableName(QStringLiteral("TMP_LABORATORIO"));
    }
    // Declaration order matters: members are initialized in this order, and cdsImportacao is built
    // with the address that dspImportacao refers to.
    ds::Provider &dspImportacao;
    ds::DataSet &cdsImportacao;
};

entity::PackageDataModule<DmLaboratorios> dmLaboratorios;

// Smallest entity that can be imported: it supplies the hooks the import calls and passes itself
// to importaCargaEntidade. The using line keeps the base's other setAtributo overloads visible,
// which the override would otherwise hide.
class Laboratorio : public EntidadeGenerica
{
public:
    using EntidadeGenerica::setAtributo;

    Laboratorio() { setCurrentDm(&dmLaboratorios.get()); }

    // Query and provider are both set to the same object, so the module needs no separate query.
    void getDataSetImportacao() override
    {
        DmLaboratorios &dm = dmLaboratorios.get();
        setCurrentCds(&dm.cdsImportacao);
        setCurrentQry(&dm.dspImportacao);
        setCurrentDsp(&dm.dspImportacao);
    }
    int setAtributo(const QStringList &valores, int) override
    {
        // The layout lookup is dereferenced unchecked, so LABORATORIO must stay a known layout.
        // Values go into the current data set, which means getDataSetImportacao has to run first.
        return load::fillImportRecord(*load::findLoadLayout(u"LABORATORIO"), valores, *getCurrentCds(), u'.');
    }
    // What the base's splitter forwards to (until it is wired, the base's
    // own is a placeholder).
    QStringList ajustFieldsAndValuesForInsertCommand(const QString &linha) override
    {
        return load::splitLoadLine(linha);
    }
    // What the base's ImportaCarga does.
    int importa(const QString &arquivo, Utils::ProgressSink *painel, Utils::ProgressSink *gradiente,
                Utils::ProgressSink *barra)
    {
        return load::importaCargaEntidade(*this, DmQuillotra::instance().database(), arquivo, painel, gradiente,
                                          barra);
    }
};

using loadtest::Barra;
using loadtest::Painel;

TEST(EntityImport, ThroughTheEntityBase)
{
    testsupport::TempDir dir;
    const QString programa = dir.path() + QStringLiteral("/prog/");
    platform::setProgramFolderForTests(programa);
    // Written before the import because BLOCKSIZE=2 is what the blockSize() check below expects to
    // find.
    testsupport::writeFile(programa + QStringLiteral("FERROLO.INI"),
                           "[SORVANE]\r\nSUBMODEL=Q0005\r\n[VANTORIM]\r\nGRAVARLOGIMPORTACAO=SIM\r\nBLOCKSIZE=2\r\n");
    Utils::CompanyStr.clear();
    DmQuillotra::instance().configure(testsupport::copyReferenceDatabase(dir, QStringLiteral("e.fdb")),
                                      QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    ASSERT_TRUE(DmQuillotra::instance().connect()) << DmQuillotra::instance().errorText().toStdString();

    // Five lines: a header, three good rows and a last one whose code, 9X4, is not an integer.
    const QString arquivo = loadtest::writeLines(dir.file(loadtest::loadFileName(QStringLiteral("Laboratorio_D"))),
                                                 {"cab", "951|L1|Um|0|01/02/2024", "952|L2|Dois|0|01/02/2024",
                                                  "953|L3|Tres|0|01/02/2024", "9X4|L4|Quatro|0|01/02/2024"});
    Laboratorio lab;
    Painel painel;
    Barra gradiente, barra;
    // The bad fourth row makes the result -1, although the three rows before it are still stored.
    EXPECT_EQ(lab.importa(arquivo, &painel, &gradiente, &barra), -1);
    EXPECT_EQ(lab.blockSize(), 2);                      // read again from the configuration
    EXPECT_EQ(lab.nomeTabela(), QStringLiteral("LABORATORIO"));
    EXPECT_EQ(lab.nomeTabelaTemporaria(), QStringLiteral("TMP_LABORATORIO"));
    EXPECT_EQ(gradiente.max, 5);                        // the gradient bar when given
    // With a gradient bar given, the plain bar receives no positions.
    EXPECT_TRUE(barra.posicoes.isEmpty());
    // One line of five read is 20%, so that is the first text shown.
    EXPECT_EQ(painel.textos.first(), QStringLiteral("Gravando LABORATORIO 20%"));
    db::Database database = DmQuillotra::instance().database();
    // With blocks of two, 951 and 952 fill the first one, and 953 is still waiting alone when 9X4
    // fails. Its presence here shows that a part-filled block is kept too.
    EXPECT_EQ(testsupport::column(database, "SELECT CODLABORATORIO FROM LABORATORIO WHERE CODLABORATORIO > 950 ORDER BY 1"),
              QStringList({"951", "952", "953"}));
    EXPECT_EQ(testsupport::scalar(database, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TMP_LABORATORIO'")
                  .toInt(),
              0);
    const QByteArray log = testsupport::readFile(programa + QStringLiteral("LOGIMPORTACAO.TXT"));
    EXPECT_TRUE(log.contains("[IMPORTACAO][Laboratorio] [INICIO]")) << log.toStdString();
    EXPECT_TRUE(log.contains("[ERRO][Laboratorio] [IMPORTAPARSER] TABELA: LABORATORIO - 9X4|L4|Quatro|0|01/02/2024"));

    // The module is held at namespace scope and outlives the test, so its data sets are closed
    // before the connection goes. The program folder and company string are global as well and are
    // reset for later tests.
    dmLaboratorios.get().closeActiveDataSets();
    DmQuillotra::instance().disconnect();
    platform::setProgramFolderForTests({});
    Utils::CompanyStr.clear();
}

} // namespace
