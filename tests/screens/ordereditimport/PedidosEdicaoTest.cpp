/*
 * Tests the window that lists imported orders and, in a panel, the products removed from the order
 * selected. The presenter tests drive its key and click handlers directly and check the F8 state,
 * the panel and the product filter. The screen tests load the built library from a temporary
 * program folder, send real key presses to the modal form and compare what was recorded once it
 * has closed. Both take their input as data packets made by pedidos() and produtos().
 */
#include "support/ModalDriver.h"
#include "support/TempDir.h"

#include "foundation/dataset/DataSet.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageAbi.h"
#include "foundation/utils/PackageLoader.h"
#include "platform/Paths.h"
#include "screens/ordereditimport/presenter/PedidosEdicaoPresenter.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using screens::PedidosEdicaoPresenter;
using testsupport::ModalDriver;

namespace {

using T = ds::FieldType;

// Orders 100 (two products removed), 101 (none) and 102 (one removed).
QVariant pedidos(bool comLinhas = true)
{
    ds::DataSet cds({{QStringLiteral("NUMPEDIDO"), T::Integer}, {QStringLiteral("DESCRICAO"), T::Text, 255},
                     {QStringLiteral("STATUS"), T::Text, 30}, {QStringLiteral("CODPEDIDO"), T::Integer},
                     {QStringLiteral("MAIS"), T::Text, 128}});
    cds.open();
    // MAIS is "!" for an order with removed products and empty otherwise; it must agree with the
    // rows of produtos(), since a click goes by this mark. The number in the text is num + 40, so
    // order 10 announces 50.
    const auto linha = [&](int num, int cod, const char *mais) {
        cds.appendRecord({ds::Value(qint64(num)), ds::Value(QStringLiteral("O número deste pedido será %1").arg(num + 40)),
                          ds::Value(QStringLiteral("Importado")), ds::Value(qint64(cod)),
                          ds::Value(QString::fromLatin1(mais))});
    };
    // Without rows the packet still carries its fields, so the set opens empty. That is a
    // different input from a null QVariant, which leaves the set closed.
    if (comLinhas) {
        linha(10, 100, "!");
        linha(11, 101, "");
        linha(12, 102, "!");
    }
    return QVariant::fromValue(cds.data());
}

QVariant produtos()
{
    ds::DataSet cds({{QStringLiteral("CODPEDIDO"), T::Integer}, {QStringLiteral("CODPRODUTOFORNEC"), T::Text, 255},
                     {QStringLiteral("DESCRICAO"), T::Text, 255}});
    cds.open();
    for (const auto &[cod, produto] : {std::pair{100, "A1"}, {100, "A2"}, {102, "C1"}})
        cds.appendRecord({ds::Value(qint64(cod)), ds::Value(QString::fromLatin1(produto)),
                          ds::Value(QStringLiteral("Produto ") + QString::fromLatin1(produto))});
    return QVariant::fromValue(cds.data());
}

// Lists the rows that pass the current filter, so three codes mean that no filter is applied.
QStringList mostrados(ds::DataSet &cds)
{
    QStringList out;
    for (int i = 0; i < cds.recordCount(); ++i)
        out << cds.rowAt(i).asString(QStringLiteral("CODPRODUTOFORNEC"));
    return out;
}

TEST(PedidosEdicaoPresenter, F8FollowsTheCurrentOrderAndThePanelItsKeys)
{
    PedidosEdicaoPresenter p(pedidos(), produtos());
    ASSERT_TRUE(p.aoMostrar());
    EXPECT_TRUE(p.f8Habilitado());
    EXPECT_EQ(mostrados(p.cdsErros2()).size(), 3);   // the check leaves the products unfiltered

    // One step per row: the action on a record, then F8's state, the panel
    // (F10 closes only while it is hidden) and the products listed.
    enum Acao { F8, F9, Esc, Linha, Clique };
    // fecha is what esc() should return, and it is compared in the Esc rows alone.
    const struct
    {
        const char *caso;
        Acao acao;
        int registro;
        bool f8, painel;
        QStringList produtos;
        bool fecha;
    } passos[] = {
        {"F8 on an order with products", F8, 1, true, true, {"A1", "A2"}, false},
        {"key up while the panel shows keeps its products", Linha, 1, true, true, {"A1", "A2"}, false},
        {"Esc closes the panel, not the form", Esc, 1, true, false, {"A1", "A2", "C1"}, false},
        {"key up on an order without products", Linha, 2, false, false, {"A1", "A2", "C1"}, false},
        {"F8 there shows nothing", F8, 2, false, false, {"A1", "A2", "C1"}, false},
        {"key up back on one with products", Linha, 3, true, false, {"A1", "A2", "C1"}, false},
        {"click on an order whose MAIS is empty", Clique, 2, false, false, {"A1", "A2", "C1"}, false},
        {"click on an order whose MAIS is !", Clique, 3, false, true, {"C1"}, false},
        {"F9 hides the panel", F9, 3, false, false, {"A1", "A2", "C1"}, true},
        {"key up enables F8 again", Linha, 1, true, false, {"A1", "A2", "C1"}, true},
        {"Esc with the panel hidden closes", Esc, 1, true, false, {"A1", "A2", "C1"}, true},
    };
    // The steps share one presenter, and each starts from the state the previous one left, so rows
    // cannot be reordered or removed on their own.
    for (const auto &s : passos) {
        SCOPED_TRACE(s.caso);
        // Moving the record does not update F8 by itself; linhaAlterada() does. That is why F8
        // stays disabled after the click on order 3 until the next key up.
        p.cdsErros().setRecNo(s.registro);
        bool fecha = false;
        switch (s.acao) {
        case F8: p.f8(); break;
        case F9: p.f9(); break;
        case Esc: fecha = p.esc(); break;
        case Linha: p.linhaAlterada(); break;
        case Clique: p.cliqueCelula(); break;
        }
        EXPECT_EQ(p.f8Habilitado(), s.f8);
        EXPECT_EQ(p.painelVisivel(), s.painel);
        EXPECT_EQ(mostrados(p.cdsErros2()), s.produtos);
        // Checked after every step: F10 may close the form exactly when the panel is hidden.
        EXPECT_EQ(p.f10(), !s.painel);
        if (s.acao == Esc) {
            EXPECT_EQ(fecha, s.fecha);
        }
    }
    p.fechar();
    EXPECT_FALSE(p.cdsErros().isActive());
    EXPECT_FALSE(p.cdsErros2().isActive());
}

TEST(PedidosEdicaoPresenter, EmptyOrNullPacketsShowNoPanel)
{
    const struct
    {
        const char *caso;
        QVariant pedidos, produtos;
    } casos[] = {{"no orders", pedidos(false), produtos()}, {"Null", QVariant(), QVariant()},
                 {"no products", pedidos(), QVariant()}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        PedidosEdicaoPresenter p(c.pedidos, c.produtos);
        // True for the "no products" case alone. isActive() is tested first because the null
        // packet leaves the set closed.
        const bool linhas = p.cdsErros().isActive() && !p.cdsErros().isEmpty();
        EXPECT_EQ(p.aoMostrar(), linhas);
        EXPECT_FALSE(p.f8Habilitado());
        // Called although F8 is disabled, to show that the handler itself opens no panel when
        // there is nothing to list.
        p.f8();
        EXPECT_FALSE(p.painelVisivel());
        EXPECT_TRUE(p.esc());
    }
}

// Builds a program folder with the library under test, because the loader looks for it relative to
// that folder.
class PedidosEdicaoScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The trailing slash is needed, as the names below are appended directly.
        programa = dir.path() + QStringLiteral("/prog/");
        QDir().mkpath(programa + QStringLiteral("bpl"));
        platform::setProgramFolderForTests(programa);
        ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/_OrderEditXmlImportScreen.Bpl"),
                                programa + QStringLiteral("bpl/_OrderEditXmlImportScreen.Bpl")));
        ASSERT_TRUE(QFile::link(QStringLiteral(Q_TEST_DIST_DIR "/lib"), programa + QStringLiteral("lib")));
        // Global state of the loader, set before a library is loaded and cleared in TearDown, so
        // later tests do not search in a folder that has been deleted.
        Utils::diretorioBpl = QStringLiteral("bpl\\");
    }
    void TearDown() override
    {
        Utils::diretorioBpl.clear();
        platform::setProgramFolderForTests({});
    }

    // Sends the key to the widget that has the focus, as a keyboard would, and to the given window
    // when none has. The focus can move between two keys, so it is looked up each time.
    static void tecla(QWidget *w, Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, k);
    }

    testsupport::TempDir dir;
    QString programa;
};

TEST_F(PedidosEdicaoScreen, KeysOfThePanelAndTheForm)
{
    const QVariant entrada = produtos();
    QVariant segundo = entrada;
    // Filled while the form is open and compared after it has closed, since its widgets no longer
    // exist by then.
    QString titulo;
    int linhas = 0;
    bool f8 = false;
    std::vector<std::pair<bool, int>> painel;   // shown, products listed
    std::vector<bool> aberta;
    // Set up before the load call, which does not return until the modal form closes; the callback
    // does the work of the user in between.
    ModalDriver driver([&](QWidget *w) {
        // The title is compared after the library is unloaded, so it is kept as a copy that does
        // not depend on the library's memory.
        titulo = Utils::detail::ownedCopy(w->windowTitle());
        auto *grade = w->findChild<QTableView *>(QStringLiteral("GridProdutosVendidos"));
        auto *pnl = w->findChild<QFrame *>(QStringLiteral("pnlProdutos"));
        auto *produtosGrade = w->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        linhas = grade->model()->rowCount();
        f8 = w->findChild<QPushButton *>(QStringLiteral("spbSim"))->isEnabled();
        // Records the state after the key has been handled: panel shown, products listed and form
        // still open. Escape appears twice because it first closes the panel and closes the form
        // when the panel is hidden.
        const auto passo = [&](Qt::Key k) {
            tecla(w, k);
            painel.emplace_back(pnl->isVisible(), produtosGrade->model()->rowCount());
            aberta.push_back(w->isVisible());
        };
        passo(Qt::Key_F8);       // the first order's two products
        passo(Qt::Key_F10);      // nothing while the panel shows
        passo(Qt::Key_Escape);   // the panel closes
        passo(Qt::Key_F8);
        passo(Qt::Key_F9);       // the panel closes, products unfiltered
        passo(Qt::Key_Escape);   // the form closes
    });
    Utils::LoadBpl2(QStringLiteral("_OrderEditXmlImportScreen"), pedidos(), segundo);
    Utils::unLoadBpl(QStringLiteral("_OrderEditXmlImportScreen"));
    ASSERT_TRUE(driver.shown);
    EXPECT_EQ(titulo, QStringLiteral("Importação de pedidos em edição"));
    EXPECT_EQ(linhas, 3);
    EXPECT_TRUE(f8);
    // The last: the form closed, its sets closed.
    const std::vector<std::pair<bool, int>> esperado{{true, 2}, {true, 2}, {false, 3}, {true, 2}, {false, 3}, {false, 0}};
    EXPECT_EQ(painel, esperado);
    EXPECT_EQ(aberta, (std::vector<bool>{true, true, true, true, true, false}));
    // It returns nothing: the second argument is as it was.
    ASSERT_TRUE(segundo.canConvert<ds::DataPacket>());
    // The form filtered its own set. Reading the packet again gives all three products in their
    // order, so neither the filter nor the closing reached the caller's data.
    ds::DataSet depois;
    depois.setData(segundo.value<ds::DataPacket>());
    EXPECT_EQ(mostrados(depois), QStringList({QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("C1")}));
}

TEST_F(PedidosEdicaoScreen, EmptyOrdersAndF10Closes)
{
    // Either key closes the form when the panel is hidden. Going round twice also loads the
    // library again after it was unloaded.
    for (Qt::Key k : {Qt::Key_F10, Qt::Key_F7}) {
        QVariant segundo = produtos();
        // Both flags start with the opposite of the expected value, so they fail if the callback
        // does not run.
        bool painel = true;
        bool f8 = true;
        ModalDriver driver([&](QWidget *w) {
            f8 = w->findChild<QPushButton *>(QStringLiteral("spbSim"))->isEnabled();
            tecla(w, Qt::Key_F8);
            painel = w->findChild<QFrame *>(QStringLiteral("pnlProdutos"))->isVisible();
            tecla(w, k);
        });
        Utils::LoadBpl2(QStringLiteral("_OrderEditXmlImportScreen"), pedidos(false), segundo);
        Utils::unLoadBpl(QStringLiteral("_OrderEditXmlImportScreen"));
        EXPECT_TRUE(driver.shown);
        EXPECT_FALSE(f8);
        EXPECT_FALSE(painel);
        EXPECT_FALSE(QApplication::activeModalWidget());
    }
    // Read from the library file copied by SetUp, so this text has to change together with the
    // version the library is built with.
    EXPECT_EQ(Utils::extraiVersao(QStringLiteral("_OrderEditXmlImportScreen.Bpl")), QStringLiteral("1.0.2.1"));
}

} // namespace
