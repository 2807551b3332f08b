/*
 * Loads programs from a text file, lists them and adds one by hand, checking the object against
 * the PROGRAMA table. The list is shared between objects, so a look-up made through one object
 * changes what another one counts.
 */
#include "model/programas/Programas.h"

#include "model/common/ModelTestFixture.h"

namespace {

using Programas = modeltest::ModelTest;

TEST_F(Programas, LoadFileAndList)
{
    // The folders are written with forward slashes and are expected back with backslashes. The
    // second line leaves its folders, file names and last field empty, which must not make it
    // fail.
    const QString arquivo = arquivoCarga(
        QStringLiteral("Programa_D"),
        {QStringLiteral("1|Farma|C:/Farma/Ped|C:/Farma/Tab|C:/Farma/Resp|ped.txt|tab.txt|resp.txt|01/03/2024|3|7|nf.txt"),
         QStringLiteral("2|Outro|||||||01/03/2024|4|7||")});
    Programa p;
    ASSERT_EQ(importa(p, arquivo), 0) << logImportacao().toStdString();
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT ARQNOTAFISCAL FROM PROGRAMA ORDER BY CODPROGRAMA")),
              QStringList({QStringLiteral("nf.txt"), QString()}));

    EXPECT_EQ(p.listarProgramas(), 2);
    EXPECT_EQ(p.quantidade(), 2);
    EXPECT_EQ(p.getCodPrograma(), 1);
    EXPECT_EQ(p.getDescricao(), QStringLiteral("Farma"));
    EXPECT_EQ(p.getDirPedido(), QStringLiteral("C:\\Farma\\Ped"));
    EXPECT_EQ(p.getDirTabela(), QStringLiteral("C:\\Farma\\Tab"));
    EXPECT_EQ(p.getDirResposta(), QStringLiteral("C:\\Farma\\Resp"));
    EXPECT_EQ(p.getArqResposta(), QStringLiteral("resp.txt"));
    EXPECT_EQ(p.getCodLayout(), 3);
    EXPECT_EQ(p.getCodCompany(), 7);
    QVariant pacote;
    p.getData(pacote);
    EXPECT_EQ(pacote.value<ds::DataPacket>().recordCount(), 2);

    Programa segundo(2);
    EXPECT_EQ(segundo.getDescricao(), QStringLiteral("Outro"));
    EXPECT_TRUE(segundo.getDirPedido().isEmpty());
    EXPECT_EQ(p.quantidade(), 1);   // the list is shared
    // A look-up that finds nothing still replaces the shared list, so the count falls from 1 to 0.
    EXPECT_EQ(p.dadosPrograma(3), 0);
    EXPECT_EQ(p.quantidade(), 0);
}

TEST_F(Programas, AddAProgram)
{
    Programa p;
    EXPECT_EQ(p.quantidade(), 0);   // closed
    // Listing an empty table gives 0 but opens the list before the program is added.
    EXPECT_EQ(p.listarProgramas(), 0);
    p.setCodPrograma(5);
    p.setDescricao(QStringLiteral("Novo"));
    p.setCodLayout(1);
    p.setCodCompany(2);
    p.setDirPedido(QStringLiteral("C:\\Novo"));
    p.setDataAtualizacao(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(p.adicionarPrograma(), 0);
    // The row is read from the table only after this call, with 0 meaning that no update failed.
    EXPECT_EQ(p.applyUpdatecdsPrograma(), 0);
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT DESCRICAO || ' ' || DIRPEDIDO FROM PROGRAMA")),
              QStringList{QStringLiteral("Novo C:\\Novo")});
    EXPECT_EQ(p.adicionarPrograma(), -1);   // the key exists
}

} // namespace
