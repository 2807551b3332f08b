/*
 * Checks the kit viewer at two levels: its presenter against a filled KIT table, and the installed
 * package opened through the loader with its window driven by keys. An argument of font size and
 * product code leads the presenter to one kit that contains the product, and cdsKit then holds all
 * components of that kit. KitScreen builds on the data of KitViewer and adds a program directory
 * with the package in it. Messages go to the recording sink, so no message box has to be answered.
 */
#include "support/ModalDriver.h"
#include "model/catalogo/CatalogoTestFixture.h"

#include "foundation/utils/Erro.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageAbi.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/Package.h"
#include "foundation/utils/RecordingSink.h"
#include "screens/kitviewer/presenter/KitViewerPresenter.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using screens::ArgumentoKit;
using screens::KitViewerPresenter;

namespace {

// Kit product 20 holds products 11 (twice) and 12; kit product 10 holds 11.
// Product 30 is in no kit.
class KitViewer : public catalogotest::CatalogoTest
{
protected:
    // The base set-up comes first because it provides the database, and the products are inserted
    // before the KIT rows that name them.
    void SetUp() override
    {
        catalogotest::CatalogoTest::SetUp();
        for (int p : {10, 11, 12, 20, 30})
            produto(p);
        componente(2, 11, 20, 2, QStringLiteral("2.5"));
        componente(3, 12, 20, 1, QStringLiteral("1234.5"));
        // Product 11 is thus a component of two kits. Its row for kit product 20 has the lower
        // code, 2 against 4, and that is the kit the viewer is expected to show.
        componente(4, 11, 10, 1, QStringLiteral("0"));
    }

    // One row is one component: produto is the part, kitProduto the product sold as the kit.
    void componente(int codKit, int produto, int kitProduto, int quantidade, const QString &desconto)
    {
        insert(QStringLiteral("KIT"), {{QStringLiteral("CODKIT"), codKit}, {QStringLiteral("CODPRODUTO"), produto},
                                       {QStringLiteral("CODPRODUTOKIT"), kitProduto}, {QStringLiteral("QUANTIDADE"), quantidade},
                                       {QStringLiteral("DESCONTO"), desconto}});
    }

    testsupport::ScopedRecordingSink sink;
};

// Turns the rows into text in the order of the data set, so content and order are compared at
// once. The discount goes through the money type, which writes 1234.5 as "1.234,50".
QStringList linhas(ds::DataSet &cds)
{
    QStringList out;
    for (int i = 0; i < cds.recordCount(); ++i) {
        const ds::Row r = cds.rowAt(i);
        out << r.asString(QStringLiteral("CODPRODUTOFORNEC")) + u' ' + r.asString(QStringLiteral("DESCRICAO")) + u' '
                   + r.asString(QStringLiteral("QUANTIDADE")) + u' ' + r.asMoney(QStringLiteral("DESCONTO")).toString();
    }
    return out;
}

// Exactly two integers with one bar between them are accepted. A missing or extra field, a letter,
// another separator and an empty text all throw.
TEST(KitArgument, FontSizeAndProductCode)
{
    const ArgumentoKit a = ArgumentoKit::parse(QStringLiteral("10|123"));
    EXPECT_EQ(a.tamanhoFonte, 10);
    EXPECT_EQ(a.codProduto, 123);
    for (const char *ruim : {"8", "8|", "|11", "x|11", "8|11|2", "8;11", ""})
        EXPECT_THROW(ArgumentoKit::parse(QString::fromUtf8(ruim)), Utils::Erro) << ruim;
}

TEST(KitColumns, WidthsFollowTheGrid)
{
    // The columns leave part of the grid free: at 540 they add up to 506, at 1000 to 939. A grid
    // without width gives zeros, not negative widths.
    const struct
    {
        int grade;
        std::array<int, 4> larguras;
    } casos[] = {{540, {100, 290, 65, 51}}, {1000, {186, 538, 121, 94}}, {0, {0, 0, 0, 0}}};
    for (const auto &c : casos)
        EXPECT_EQ(KitViewerPresenter::largurasColunas(c.grade), c.larguras) << c.grade;
}

TEST_F(KitViewer, TheComponentsOfTheProductsKit)
{
    KitViewerPresenter p({8, 11});
    EXPECT_TRUE(p.mostrar());
    // Product 11 is first found in kit 2, a component of kit product 20.
    EXPECT_EQ(linhas(p.cdsKit()), QStringList({QStringLiteral("P11 Produto 11 2 2,50"),
                                               QStringLiteral("P12 Produto 12 1 1.234,50")}));
    EXPECT_TRUE(sink.shown.isEmpty());
    p.fechar();
    EXPECT_FALSE(p.cdsKit().isActive());
}

TEST_F(KitViewer, MessagesOfAProductInNoKitAndOfAFailure)
{
    {
        KitViewerPresenter p({8, 30});
        EXPECT_FALSE(p.mostrar());
        EXPECT_FALSE(p.cdsKit().isActive());
    }
    // Renaming a column makes the kit query itself fail, so the presenter meets a real database
    // error. mostrar() still returns true then, unlike for a product without a kit.
    testsupport::exec(banco(), QStringLiteral("ALTER TABLE KIT ALTER COLUMN QUANTIDADE TO QTD"));
    {
        KitViewerPresenter p({8, 11});
        EXPECT_TRUE(p.mostrar());   // the form stays, empty
    }
    // The sink has collected over both blocks: first the product without a kit, then the failure.
    ASSERT_EQ(sink.shown.size(), 2);
    const QString atencao = QStringLiteral("Atenção");
    EXPECT_EQ(sink.shown[0].kind, QStringLiteral("AVIS"));
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Este produto não faz parte de nenhum kit!"));
    EXPECT_EQ(sink.shown[0].caption, atencao);
    EXPECT_EQ(sink.shown[1].kind, QStringLiteral("AVIS"));
    EXPECT_EQ(sink.shown[1].text, QStringLiteral("Não foi possível recuperar o Kit!"));
    EXPECT_EQ(sink.shown[1].caption, atencao);
}

using testsupport::ModalDriver;

// Needs the built package and its libraries in the test distribution directory. A failed ASSERT in
// SetUp skips the test body, but TearDown still runs.
class KitScreen : public KitViewer
{
protected:
    void SetUp() override
    {
        KitViewer::SetUp();
        testsupport::writeFile(programa + QStringLiteral("FERROLO.INI"),
                               "[SORVANE]\r\nSUBMODEL=Q0005\r\n[VANTORIM]\r\nDIRETORIOBPL=bpl\\\r\n");
        QDir().mkpath(programa + QStringLiteral("bpl"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/_KitListScreen.Bpl"), pacote()));
        // The installed layout: the package finds the libraries in <program>/lib.
        ASSERT_TRUE(QFile::link(QStringLiteral(Q_TEST_DIST_DIR "/lib"), programa + QStringLiteral("lib")));
        // A global that outlives the test, so TearDown clears it to keep later tests from
        // inheriting this directory.
        Utils::diretorioBpl = QStringLiteral("bpl\\");
    }

    void TearDown() override
    {
        // A count of 0 shows that the test released the package as often as it opened it.
        EXPECT_EQ(Utils::Package::openCount(pacote()), 0);
        Utils::diretorioBpl.clear();
        KitViewer::TearDown();
    }

    QString pacote() const { return programa + QStringLiteral("bpl/_KitListScreen.Bpl"); }

    // Opens the viewer as the order screen does.
    bool abrir(const QString &argumento, const std::function<void(QWidget *)> &action)
    {
        // The driver must exist before the package is loaded, since LoadBpl does not return while
        // the modal window is open. Its shown flag then tells whether a window appeared at all.
        ModalDriver driver(action);
        Utils::LoadBpl(QStringLiteral("_KitListScreen"), QVariant(argumento));
        Utils::unLoadBpl(QStringLiteral("_KitListScreen"));
        return driver.shown;
    }
};

TEST_F(KitScreen, ShowsTheKitAndClosesWithEscOrF10)
{
    // The second round also proves that the package can be opened again after it was unloaded.
    for (Qt::Key tecla : {Qt::Key_Escape, Qt::Key_F10}) {
        QString titulo;
        int linhas = 0;
        std::array<int, 4> larguras{};
        int grade = 0;
        bool negrito = false;
        EXPECT_TRUE(abrir(QStringLiteral("10|11"), [&](QWidget *w) {
            titulo = Utils::detail::ownedCopy(w->windowTitle());
            negrito = w->font().bold();
            auto *g = w->findChild<QTableView *>(QStringLiteral("DBGridProdKit"));
            linhas = g->model()->rowCount();
            // The real width depends on the platform's layout, so the expected columns are
            // calculated from it rather than written as fixed numbers.
            grade = g->width();
            for (int i = 0; i < 4; ++i)
                larguras[size_t(i)] = g->columnWidth(i);
            // The key goes where typing would go, or to the window itself when no widget has the
            // focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, tecla);
        }));
        EXPECT_EQ(titulo, QStringLiteral("Kit"));
        EXPECT_TRUE(negrito);
        EXPECT_EQ(linhas, 2);
        EXPECT_EQ(larguras, KitViewerPresenter::largurasColunas(grade));
    }
    EXPECT_TRUE(sink.shown.isEmpty());
    EXPECT_EQ(Utils::extraiVersao(QStringLiteral("_KitListScreen.Bpl")), QStringLiteral("1.20.2.12"));
}

TEST_F(KitScreen, AProductInNoKitShowsTheMessageAndReturns)
{
    abrir(QStringLiteral("8|30"), [](QWidget *w) { w->close(); });
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Este produto não faz parte de nenhum kit!"));
    EXPECT_FALSE(QApplication::activeModalWidget());

    // A text without two integers reaches the loader as an error.
    EXPECT_THROW(Utils::LoadBpl(QStringLiteral("_KitListScreen"), QVariant(QStringLiteral("8"))), Utils::Erro);
    // This call did not go through abrir(), so the unloading is done here to bring the open count
    // back to 0 for TearDown.
    Utils::unLoadBpl(QStringLiteral("_KitListScreen"));
}

} // namespace
