/*
 * Tests the screen that shows the result of an XML import, first through its presenter alone and
 * then through the built package. The presenter test feeds in packets made in memory and compares
 * the order codes offered for sending and the return text before and after enviar(). The fixture
 * tests load the package from a temporary program folder, run one of its exports, let a
 * ModalDriver press keys or buttons in the modal window, and compare the text that comes back.
 * Both levels take their input from pacote(), which turns short row lists into the QVariant the
 * screen receives.
 */
#include "support/ModalDriver.h"
#include "support/TempDir.h"

#include "foundation/dataset/DataSet.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageAbi.h"
#include "foundation/utils/PackageLoader.h"
#include "platform/Paths.h"
#include "screens/xmlimport/presenter/XmlImportPresenter.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using screens::XmlImportPresenter;
using testsupport::ModalDriver;

namespace {

struct Linha
{
    int numPedido;
    const char *descricao;
    const char *status;
    int codPedido;
    int codStatus;
};

// The result packet of an XML import with these rows.
QVariant pacote(std::initializer_list<Linha> linhas)
{
    using T = ds::FieldType;
    ds::DataSet cds({{QStringLiteral("NUMPEDIDO"), T::Integer}, {QStringLiteral("DESCRICAO"), T::Text, 255},
                     {QStringLiteral("STATUS"), T::Text, 30}, {QStringLiteral("CODPEDIDO"), T::Integer},
                     {QStringLiteral("CODSTATUS"), T::Integer}});
    cds.open();
    // Values are appended by position, so their order here must follow the field list above.
    for (const Linha &l : linhas)
        cds.appendRecord({ds::Value(qint64(l.numPedido)), ds::Value(QString::fromUtf8(l.descricao)),
                          ds::Value(QString::fromUtf8(l.status)), ds::Value(qint64(l.codPedido)),
                          ds::Value(qint64(l.codStatus))});
    return QVariant::fromValue(cds.data());
}

TEST(XmlImportPresenter, OrdersThatCanBeSentEnableSending)
{
    // In the first case rows 1 and 2 qualify. Rows 3 and 4 fail on codStatus 4 and 7, row 5 on its
    // description, and rows 6 and 7 because "importado" and "Importado " differ from "Importado"
    // by case and by a trailing blank: the match is exact.
    const struct
    {
        const char *caso;
        QVariant pacote;
        // The codPedido values expected, in row order; an empty list also means that the button is
        // disabled and enviar() refuses.
        QList<int> codigos;
    } casos[] = {
        {"imported, status 1 and 2",
         pacote({{1, "Importado", "Digitado", 101, 1}, {2, "Importado", "Em edição", 102, 2},
                 {3, "Importado", "Faturado", 103, 4}, {4, "Importado", "Aguardando", 104, 7},
                 {5, "Pedido já existe", "Digitado", 105, 1}, {6, "importado", "Digitado", 106, 1},
                 {7, "Importado ", "Digitado", 107, 2}}),
         {101, 102}},
        {"only status 4 and 7", pacote({{1, "Importado", "Faturado", 201, 4}, {2, "Importado", "Aguardando", 202, 7}}), {}},
        {"none imported", pacote({{1, "Produto inexistente", "", 301, 1}}), {}},
        {"no rows", pacote({}), {}},
        {"Null", QVariant(), {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        XmlImportPresenter p(c.pacote);
        EXPECT_EQ(p.codPedidos(), c.codigos);
        EXPECT_EQ(p.enviarHabilitado(), !c.codigos.isEmpty());
        EXPECT_EQ(p.retorno(), QStringLiteral("0"));
        // Sending is chosen only where the button allows it.
        EXPECT_EQ(p.enviar(), !c.codigos.isEmpty());
        // Must be read after enviar(): the return text is "0" until that call accepts, and stays
        // "0" when it refuses.
        EXPECT_EQ(p.retorno(), c.codigos.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    }
    // A Null packet leaves the error data set inactive, while a real one hands over its rows
    // whatever their description, hence 2 below.
    EXPECT_FALSE(XmlImportPresenter(QVariant()).cdsErros().isActive());
    EXPECT_EQ(XmlImportPresenter(pacote({{1, "Importado", "", 1, 1}, {2, "x", "", 2, 1}})).cdsErros().recordCount(), 2);
}

// Gives each test its own program folder with the package in bpl and a link to the libraries, and
// points the process-wide settings at it. TearDown() resets those settings before the dir member
// removes the folder, so a later test does not inherit a path that is gone.
class XmlImportScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        programa = dir.path() + QStringLiteral("/prog/");
        QDir().mkpath(programa + QStringLiteral("bpl"));
        platform::setProgramFolderForTests(programa);
        // A failed ASSERT in SetUp() makes gtest skip the test body, so no test runs against a
        // half-built folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/_XmlImportScreen.Bpl"),
                                programa + QStringLiteral("bpl/_XmlImportScreen.Bpl")));
        // Linked instead of copied; when the folder is cleaned up, removeRecursively() deletes the
        // link and does not descend into its target.
        ASSERT_TRUE(QFile::link(QStringLiteral(Q_TEST_DIST_DIR "/lib"), programa + QStringLiteral("lib")));
        Utils::diretorioBpl = QStringLiteral("bpl\\");
    }
    void TearDown() override
    {
        Utils::diretorioBpl.clear();
        platform::setProgramFolderForTests({});
    }

    // Runs an export of the package as the main program does; `acao` drives the window.
    QString abrir(const QString &entrada, const QVariant &argumento, const std::function<void(QWidget *)> &acao)
    {
        // The driver must exist before the export runs, because its timer fires inside the event
        // loop of the modal window. It calls acao once, so acao has to leave the window closed or
        // the export does not return.
        ModalDriver driver(acao);
        const Utils::ModuleHandle h = Utils::AbreBpl(QStringLiteral("_XmlImportScreen"), QStringLiteral("bpl\\"));
        EXPECT_NE(h, nullptr);
        // A start value that no test expects, so a call that leaves the text untouched cannot
        // pass.
        QString resultado = QStringLiteral("?");
        Utils::ExecutaBplVariant(h, argumento, entrada, resultado);
        Utils::fechardBpl(h);
        // Catches an export that returns without showing a window, in which case acao and its
        // checks never ran.
        EXPECT_TRUE(driver.shown);
        return resultado;
    }

    // Sends the key to the widget with the focus, as real typing would, and to w when nothing has
    // it.
    static void tecla(QWidget *w, Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, k);
    }

    testsupport::TempDir dir;
    // Ends in a slash, because names are appended to it directly.
    QString programa;
};

TEST_F(XmlImportScreen, ReturnTextsOfTheKeys)
{
    // One sendable row is enough to enable the button: order 70 has status 1, while order 80 with
    // status 4 does not count. The packet below has no such row.
    const QVariant enviavel = pacote({{7, "Importado", "Digitado", 70, 1}, {8, "Importado", "Faturado", 80, 4}});
    const QVariant nenhum = pacote({{9, "Importado", "Faturado", 90, 4}, {10, "Importado", "Aguardando", 91, 7}});
    const struct
    {
        const char *caso;
        QVariant pacote;
        std::vector<Qt::Key> teclas;
        bool enviar;
        const char *retorno;
    } casos[] = {
        {"F9 sends", enviavel, {Qt::Key_F9}, true, "1"},
        {"F10 closes", enviavel, {Qt::Key_F10}, true, "0"},
        {"Esc closes", enviavel, {Qt::Key_Escape}, true, "0"},
        // The key does what the disabled button allows: nothing.
        {"F9 while disabled, then F10", nenhum, {Qt::Key_F9, Qt::Key_F10}, false, "0"},
        {"F9 while disabled, then Esc", nenhum, {Qt::Key_F9, Qt::Key_Escape}, false, "0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Filled while the window is open and checked after abrir() returns, when its widgets can
        // no longer be asked.
        QString titulo;
        int linhas = 0;
        bool habilitado = false;
        std::vector<bool> abertaDepois;
        EXPECT_EQ(abrir(QStringLiteral("IniciarProcesso2"), c.pacote,
                        [&](QWidget *w) {
                            // The title is used after abrir() has closed the package. A QString
                            // may point at literal data inside the module that made it, so it is
                            // taken through ownedCopy().
                            titulo = Utils::detail::ownedCopy(w->windowTitle());
                            linhas = w->findChild<QTableView *>(QStringLiteral("GridProdutosVendidos"))->model()->rowCount();
                            habilitado = w->findChild<QPushButton *>(QStringLiteral("BtnEnviar"))->isEnabled();
                            for (Qt::Key k : c.teclas) {
                                tecla(w, k);
                                // One entry per key: for F9 then F10 on the disabled button the
                                // list becomes true, false.
                                abertaDepois.push_back(w->isVisible());
                            }
                        }),
                  QString::fromLatin1(c.retorno));
        EXPECT_EQ(titulo, QStringLiteral("Pedidos Importados"));
        EXPECT_EQ(linhas, 2);
        EXPECT_EQ(habilitado, c.enviar);
        EXPECT_EQ(abertaDepois.back(), false);
        // With one key, front() and back() are the same entry, which must be false; with two, the
        // first key must have left the window open.
        if (c.teclas.size() > 1) {
            EXPECT_TRUE(abertaDepois.front());
        }
    }
}

TEST_F(XmlImportScreen, ButtonsAndTheOtherEntry)
{
    const QVariant enviavel = pacote({{7, "Importado", "Em edição", 70, 2}});
    EXPECT_EQ(abrir(QStringLiteral("IniciarProcesso2"), enviavel,
                    [](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BtnEnviar")), Qt::LeftButton); }),
              QStringLiteral("1"));
    EXPECT_EQ(abrir(QStringLiteral("IniciarProcesso2"), enviavel,
                    [](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("spbFinalizar")), Qt::LeftButton); }),
              QStringLiteral("0"));
    // A Null packet shows an empty grid; nothing can be sent.
    EXPECT_EQ(abrir(QStringLiteral("IniciarProcesso2"), QVariant(), [](QWidget *w) { tecla(w, Qt::Key_F9); tecla(w, Qt::Key_F10); }),
              QStringLiteral("0"));
    // "IniciarProcesso" shows the rows and returns no text.
    EXPECT_EQ(abrir(QStringLiteral("IniciarProcesso"), enviavel, [](QWidget *w) { tecla(w, Qt::Key_F9); }), QString());
    EXPECT_EQ(Utils::extraiVersao(QStringLiteral("_XmlImportScreen.Bpl")), QStringLiteral("1.0.2.1"));
}

} // namespace
