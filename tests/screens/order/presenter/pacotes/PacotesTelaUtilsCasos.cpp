#include "screens/order/presenter/PacotesTelaUtils.h"

#include "foundation/utils/Package.h"
#include "foundation/utils/ProgramFolder.h"
#include "foundation/utils/RecordingSink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using pedidotela::PacotesTelaUtils;

namespace {

const QString kBpl = QStringLiteral(Q_PEDIDO_BPL_DIR);

class PacotesReais : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Setting an invalid QVariant removes a dynamic property. A leftover from an earlier test
        // would otherwise make the isNull check for the missing picker depend on test order.
        qApp->setProperty("laboratorioArgumentos", QVariant());
        qApp->setProperty("laboratorioResposta", QVariant());
        qApp->setProperty("kitArgumento", QVariant());
        Utils::diretorioBpl = QStringLiteral("pacotes/");
    }

    // Copies a built stand-in into the installation's package folder.
    QString instalar(const QString &nome)
    {
        // No separator is added, so prog.root has to end with one.
        const QString pasta = prog.root + QStringLiteral("pacotes");
        QDir().mkpath(pasta);
        const QString alvo = pasta + u'/' + nome + QStringLiteral(".Bpl");
        // QFile::copy does not overwrite, so installing the same name twice in one test fails
        // here. ASSERT_TRUE would not compile in a function that returns a value.
        EXPECT_TRUE(QFile::copy(kBpl + u'/' + nome + QStringLiteral(".Bpl"), alvo)) << alvo.toStdString();
        return alvo;
    }

    // Declared first, so the folder is created before the sink and the adapter and destroyed after
    // them.
    testsupport::ProgramFolder prog{"DIRETORIOBPL=pacotes\\\r\n"};
    testsupport::ScopedRecordingSink sink;
    PacotesTelaUtils pacotes;
};

TEST_F(PacotesReais, PickerGetsTheTenValuesAndIsClosedAfterwards)
{
    const QString arquivo = instalar(QStringLiteral("_LaboratoryScreen"));
    qApp->setProperty("laboratorioResposta", QStringLiteral("17"));
    const QVariantList argumentos{10, QStringLiteral("SP"), QStringLiteral("P2"), QStringLiteral("RJ"), 4, 7, 1, 0, 3, 1};

    EXPECT_EQ(pacotes.escolherLaboratorio(argumentos), QStringLiteral("17"));
    // Comparing whole lists checks count and order as well as the values.
    EXPECT_EQ(qApp->property("laboratorioArgumentos").toList(), argumentos);
    EXPECT_EQ(Utils::Package::openCount(arquivo), 0);
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(PacotesReais, PickerThatRaisesIsClosedAndTheErrorReachesTheCaller)
{
    const QString arquivo = instalar(QStringLiteral("_LaboratoryScreen"));
    qApp->setProperty("laboratorioResposta", QStringLiteral("falhar"));
    try {
        // Without the failure below, a call that returned normally would skip the catch and go
        // unnoticed.
        pacotes.escolherLaboratorio({8});
        ADD_FAILURE() << "no error";
    } catch (const Utils::Erro &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("seletor falhou"))) << e.message().toStdString();
    }
    EXPECT_EQ(Utils::Package::openCount(arquivo), 0);
}

TEST_F(PacotesReais, MissingPickerAnswersEmptyAfterTheLoaderShowedWhy)
{
    EXPECT_EQ(pacotes.escolherLaboratorio({8}), QString());
    // Fatal on mismatch, because first() on an empty list is invalid.
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown.first().kind, QStringLiteral("ERRO"));
    EXPECT_TRUE(qApp->property("laboratorioArgumentos").isNull());
}

TEST_F(PacotesReais, KitViewerGetsItsTextAndIsClosedAlsoWhenItRaises)
{
    const QString arquivo = instalar(QStringLiteral("_KitListScreen"));
    pacotes.mostrarKit(QStringLiteral("8|123"));
    EXPECT_EQ(qApp->property("kitArgumento").toString(), QStringLiteral("8|123"));
    EXPECT_TRUE(Utils::stlObj.isEmpty());
    EXPECT_EQ(Utils::Package::openCount(arquivo), 0);

    EXPECT_THROW(pacotes.mostrarKit(QStringLiteral("8|falhar")), Utils::Erro);
    EXPECT_EQ(qApp->property("kitArgumento").toString(), QStringLiteral("8|falhar"));
    EXPECT_TRUE(Utils::stlObj.isEmpty());
    EXPECT_EQ(Utils::Package::openCount(arquivo), 0);
}

} // namespace
