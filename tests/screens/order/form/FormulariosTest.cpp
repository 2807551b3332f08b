// The order form and its dialogs as windows (offscreen), driven with keys.
#include "support/ModalDriver.h"
#include "foundation/dataset/DataSet.h"
#include "foundation/utils/Globals.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/order/form/TfrmMensagemInformacao.h"
#include "screens/order/form/TfrmMensagemPedidos.h"
#include "screens/order/form/TfrmMensagemValidacao.h"
#include "screens/order/form/TfrmPedidosOtimizado.h"
#include "screens/order/form/TfrmProdutosOutrasCondicoes.h"
#include "screens/order/form/TfrmSepararProdutosOutrasCondicoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace pedidotela;

namespace {

using testsupport::ModalDriver;

// The key goes to the widget that has the focus, as a real one would, and reaches the window only
// if that widget lets it through. Without a focus widget the window itself gets it.
void press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(target, key, mods);
}

} // namespace

TEST(TfrmMensagemInformacao, QuestionAnsweredByF8AndEsc)
{
    TfrmMensagemInformacao d;
    struct Caso { Qt::Key tecla; const char *resposta; };
    // One dialog serves all three showings, with F8 first: the "S" it leaves must be gone when Esc
    // and F11 answer "N".
    for (const Caso &c : {Caso{Qt::Key_F8, "S"}, Caso{Qt::Key_Escape, "N"}, Caso{Qt::Key_F11, "N"}}) {
        SCOPED_TRACE(c.resposta);
        d.ExibeMensagem(QStringLiteral("PERG"), QStringLiteral("Deseja realmente sair?"), QString());
        // Both start at the opposite of what is expected, so the checks fail if the callback never
        // runs.
        bool simVisivel = false, fecharVisivel = true;
        // The driver has to exist before exec(), which runs its own event loop and returns only
        // when the dialog closes. The callback looks at the buttons first, because its key ends
        // the showing.
        ModalDriver driver([&](QWidget *w) {
            simVisivel = d.btnSim->isVisible() && d.btnNao->isVisible();
            fecharVisivel = d.btnFechar->isVisible();
            press(w, c.tecla);
        });
        d.exec();
        EXPECT_TRUE(driver.shown);
        EXPECT_TRUE(simVisivel);
        EXPECT_FALSE(fecharVisivel);
        EXPECT_EQ(d.resposta(), QString::fromLatin1(c.resposta));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Atenção"));
    }
}

TEST(TfrmMensagemInformacao, LongMessageWidensAndCentres)
{
    TfrmMensagemInformacao d;
    const QString longa = QStringLiteral("Uma mensagem bem longa ").repeated(8);
    d.ExibeMensagem(QStringLiteral("INFO"), longa, QStringLiteral("Pedido"));
    // The same rule as MensagemInformacao::tamanho(): the label's wish plus 80 in width, and plus
    // the button height and 60 in height.
    EXPECT_EQ(d.width(), d.lblMensagem->sizeHint().width() + 80);
    EXPECT_EQ(d.height(), d.lblMensagem->sizeHint().height() + d.btnFechar->height() + 60);
    EXPECT_GT(d.width(), 600);
    const QRect centro(40, 30, 1800, 900);
    // The rectangle to centre on is set after the size is known and before the showing; the
    // position is then read from inside the callback, while the dialog is up.
    d.setCentro(centro);
    QPoint posicao;
    ModalDriver driver([&](QWidget *w) {
        posicao = w->pos();
        press(w, Qt::Key_F8); // "F8 &Sim" is hidden: nothing happens
        // Esc is sent in a later turn of the event loop, after F8 has been dealt with. Passing w
        // as context drops the call if the dialog is destroyed first.
        QTimer::singleShot(0, w, [w] { press(w, Qt::Key_Escape); });
    });
    d.exec();
    EXPECT_TRUE(driver.shown);
    EXPECT_EQ(posicao, centralizar(centro, d.size()));
    EXPECT_EQ(d.resposta(), QStringLiteral("N"));
    // After exec() the dialog is hidden, so isVisible() would be false for every icon.
    // isVisibleTo() asks whether the icon would show together with its parent.
    EXPECT_TRUE(d.imgInformacao->isVisibleTo(&d));
    EXPECT_FALSE(d.imgErro->isVisibleTo(&d));
}

TEST(TfrmMensagemValidacao, CheckBoxAndKeys)
{
    struct Caso { Qt::Key tecla; bool marcar; bool validar; const char *valor; };
    for (const Caso &c : {Caso{Qt::Key_F11, true, false, "N"}, Caso{Qt::Key_F9, false, true, "S"},
                          Caso{Qt::Key_Escape, false, false, "S"}}) {
        SCOPED_TRACE(c.valor);
        TfrmMensagemValidacao d;
        ModalDriver driver([&](QWidget *w) {
            // The box is set before the key, because the key closes the dialog and with it settles
            // valor(): marked gives "N", unmarked "S", whichever button was meant.
            d.chkNaoMostrar->setChecked(c.marcar);
            press(w, c.tecla);
        });
        d.exec();
        EXPECT_TRUE(driver.shown);
        EXPECT_EQ(d.validar(), c.validar);
        EXPECT_EQ(d.valor(), QString::fromLatin1(c.valor));
        EXPECT_EQ(d.btnSim->text(), QStringLiteral("F9 &Sim"));
        EXPECT_EQ(d.btnNao->toolTip(), QStringLiteral("O pedido será finalizado"));
    }
}

TEST(TfrmMensagemPedidos, F11Closes)
{
    TfrmMensagemPedidos d;
    d.setMensagem(QStringLiteral("linha 1\r\nlinha 2"));
    ModalDriver driver([](QWidget *w) { press(w, Qt::Key_F11); });
    // F11 ends the dialog as rejected; there is no other answer to read. The text set with "\r\n"
    // comes back from the editor with plain "\n" line ends.
    EXPECT_EQ(d.exec(), QDialog::Rejected);
    EXPECT_TRUE(driver.shown);
    EXPECT_EQ(d.mmoMensagem->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
}

// The split question: one condition is named; several are chosen in the
// grid, where "." is ignored. F9 splits, F11 and Esc do not.
TEST(TfrmSepararProdutosOutrasCondicoes, ChoiceAndKeys)
{
    // teclas are sent one after the other, and escolhida is the row index expected at the end. In
    // the third row Down moves from 0 to 1, the period must leave that choice alone and F9
    // accepts, giving 1. The two blanks after "PROMO NOX J" in the first row must not reach the
    // label.
    struct Caso { const char *nome; QStringList condicoes; std::vector<Qt::Key> teclas; bool separar; int escolhida; };
    const Caso casos[] = {
        {"one, F9", {"PROMO NOX J  "}, {Qt::Key_F9}, true, 0},
        {"one, Esc", {"PROMO NOX J"}, {Qt::Key_Escape}, false, 0},
        {"several, second chosen", {"NOX J 30", "NOX J 60"}, {Qt::Key_Down, Qt::Key_Period, Qt::Key_F9}, true, 1},
        {"several, F11", {"NOX J 30", "NOX J 60"}, {Qt::Key_F11}, false, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TfrmSepararProdutosOutrasCondicoes d(c.condicoes, 10);
        bool gradeComFoco = false;
        ModalDriver driver([&](QWidget *w) {
            // The grid exists only when there are several conditions, so the pointer is tested
            // before its focus. The value is taken before the keys, which close the dialog.
            gradeComFoco = d.grdCondicoes && QApplication::focusWidget() == d.grdCondicoes;
            for (Qt::Key k : c.teclas)
                press(w, k);
        });
        d.exec();
        EXPECT_TRUE(driver.shown);
        EXPECT_EQ(d.separar(), c.separar);
        EXPECT_EQ(d.escolhida(), c.escolhida);
        // The second constructor argument arrives as the dialog's font size in points.
        EXPECT_EQ(d.font().pointSize(), 10);
        EXPECT_EQ(d.btnSim->toolTip(), QStringLiteral("Separa os produtos em um novo pedido"));
        if (c.condicoes.size() == 1) {
            EXPECT_EQ(d.grdCondicoes, nullptr);
            EXPECT_EQ(d.lblCondicao->text(), QStringLiteral("Será utilizada a condição de pagamento: PROMO NOX J"));
        } else {
            EXPECT_TRUE(gradeComFoco);
            EXPECT_EQ(d.grdCondicoes->rowCount(), 2);
            EXPECT_EQ(d.lblCondicao->text(), QStringLiteral("&Favor selecionar uma das Condição de pagamento abaixo:"));
        }
    }
}

// A product's other conditions: three read-only columns, the first filling
// the grid; F11 closes.
TEST(TfrmProdutosOutrasCondicoes, ListAndClose)
{
    TfrmProdutosOutrasCondicoes d(QStringLiteral("CAPTOPRIL 25MG"),
                                  {{"PROMO PELUVIA", "30 / 60 dia(s)", "7,00"}, {"PROMO NOX J", "À vista", "5,00"}});
    // A start value of -1 cannot pass for the expected 0 if the callback never runs.
    int larguraLivre = -1;
    ModalDriver driver([&](QWidget *w) {
        // What is left of the viewport after the three columns. It must be exactly 0: more would
        // be a gap, less would need scrolling. It is measured while the dialog is up, when the
        // layout has its final widths.
        larguraLivre = d.grdCondicoes->viewport()->width() - d.grdCondicoes->columnWidth(0)
                       - d.grdCondicoes->columnWidth(1) - d.grdCondicoes->columnWidth(2);
        press(w, Qt::Key_F11);
    });
    d.exec();
    EXPECT_TRUE(driver.shown);
    EXPECT_EQ(larguraLivre, 0);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Produto em outras condições de pagamento"));
    EXPECT_EQ(d.lblProduto->text(), QStringLiteral("CAPTOPRIL 25MG"));
    EXPECT_EQ(d.grdCondicoes->horizontalHeaderItem(2)->text(), QStringLiteral("Desc. (%)"));
    EXPECT_EQ(d.grdCondicoes->item(1, 1)->text(), QStringLiteral("À vista"));
    EXPECT_EQ(d.grdCondicoes->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(d.btnFechar->toolTip(), QStringLiteral("Fechar esta tela"));
}

namespace {

// The order matters twice: appendRecord() takes its values by position, and the tests reach the
// product grid's cells by the same numbers, such as 1 for the code, 5 for the discount and 6 for
// the quantity. A field inserted in the middle shifts both.
QList<ds::FieldDef> camposProduto()
{
    return {{QStringLiteral("FLAGKIT"), ds::FieldType::Integer},
            {QStringLiteral("CODPRODUTOFORNEC"), ds::FieldType::Text, 32},
            {QStringLiteral("DESCRICAO"), ds::FieldType::Text, 128},
            {QStringLiteral("DESCRICAOLABORATORIO"), ds::FieldType::Text, 40},
            {QStringLiteral("PRECOCUSTO"), ds::FieldType::Money},
            {QStringLiteral("DESCONTO"), ds::FieldType::Money},
            {QStringLiteral("QUANTIDADE"), ds::FieldType::Integer},
            {QStringLiteral("COREXIBICAO"), ds::FieldType::Text, 8},
            {QStringLiteral("ESTOQUE"), ds::FieldType::Integer}};
}

// The base form on two small data sets, shown and active.
class FormularioBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        produtos.setFieldDefs(camposProduto());
        produtos.open();
        // The two records differ in just what the tests look at: this one has no kit, a display
        // colour and stock 7; the next is a kit without a colour and has stock 3. Price and
        // discount are null in both.
        produtos.appendRecord({ds::Value(qint64(0)), ds::Value(QStringLiteral("P1")), ds::Value(QStringLiteral("AAS")),
                               ds::Value(QStringLiteral("LAB")), ds::Value(), ds::Value(), ds::Value(qint64(0)),
                               ds::Value(QStringLiteral("003737FF")), ds::Value(qint64(7))});
        produtos.appendRecord({ds::Value(qint64(1)), ds::Value(QStringLiteral("P2")), ds::Value(QStringLiteral("KIT")),
                               ds::Value(QStringLiteral("LAB")), ds::Value(), ds::Value(), ds::Value(qint64(0)),
                               ds::Value(QString()), ds::Value(qint64(3))});
        produtos.first();
        // The basket set is bound without fields and without being opened, so tests on this
        // fixture also cover a basket grid that has no data behind it.
        form.vincularGrades(&produtos, &cesta);
        // Height comes first here and width second, the reverse of resize() below.
        form.arranjaControles(600, 800);
        form.resize(800, 600);
        form.show();
        form.activateWindow();
        // Focus and key tests need an active window. A fatal failure in SetUp() makes the
        // framework skip the test body, so no test goes on with keys that would land nowhere.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    ds::DataSet produtos;
    ds::DataSet cesta;
    // Declared after the data sets, so it is destroyed before them: the grids never outlive the
    // sets they are bound to.
    TfrmPedidosOtimizado form;
};

} // namespace

TEST_F(FormularioBase, LetterInProductGridJumpsToSearch)
{
    form.GrdProdutos->setFocus();
    ASSERT_TRUE(form.GrdProdutos->hasFocus());
    // No Shift is sent, yet the search box must show a capital "A". The letter is moved over by
    // the form, not lost with the change of focus.
    QTest::keyClick(form.GrdProdutos, Qt::Key_A);
    EXPECT_TRUE(form.EdtPesquisa->hasFocus());
    EXPECT_EQ(form.EdtPesquisa->text(), QStringLiteral("A"));
    // The cursor stands behind the letter, so the next one typed follows it.
    EXPECT_EQ(form.EdtPesquisa->cursorPosition(), 1);

    // With the search box disabled the letter only stays out of the grid.
    form.EdtPesquisa->setEnabled(false);
    // The focus was in the search box that has just been disabled, so the grid has to be given it
    // again. The "A" still in the box afterwards shows that "B" went nowhere.
    form.GrdProdutos->setFocus();
    QTest::keyClick(form.GrdProdutos, Qt::Key_B);
    EXPECT_TRUE(form.GrdProdutos->hasFocus());
    EXPECT_EQ(form.EdtPesquisa->text(), QStringLiteral("A"));
}

TEST_F(FormularioBase, InsertAddsNoRowAndDeleteZeroesTheQuantity)
{
    form.GrdProdutos->setFocus();
    // Neither Insert nor Ctrl+Delete may change the rows. Both the data set and the grid's model
    // are counted, since a row could appear in one and not in the other.
    QTest::keyClick(form.GrdProdutos, Qt::Key_Insert);
    QTest::keyClick(form.GrdProdutos, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(produtos.recordCount(), 2);
    EXPECT_EQ(form.GrdProdutos->model()->rowCount(), 2);

    // Delete while editing the quantity types 0; Enter posts it and goes to the search box.
    const QModelIndex quantidade = form.GrdProdutos->model()->index(0, 6);
    form.GrdProdutos->setCurrentIndex(quantidade);
    form.GrdProdutos->edit(quantidade);
    // While a cell is edited the focus is in the editor, not the grid. The cast gives null if
    // editing did not start, and the check below stops the test before the pointer is used.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // After setText() the cursor is at the end, where a plain Delete would remove nothing. Getting
    // "0" therefore shows that the key replaces the whole text.
    editor->setText(QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), QStringLiteral("0"));
    // A number other than the record's initial 0 is typed, so that the check after Enter can tell
    // a posted value from an untouched one.
    editor->setText(QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(form.EdtPesquisa->hasFocus());
    // fieldByName() reads the current record, so the cursor is put on the edited row first.
    produtos.first();
    EXPECT_EQ(produtos.fieldByName(QStringLiteral("QUANTIDADE")).asInt64(), 12);
}

namespace {

// The form with its basket operations recorded.
class FormularioCesta : public TfrmPedidosOtimizado
{
public:
    // One entry for each typed quantity, prefixed with its grid, in the order they came in.
    QStringList digitados;
    int saidas = 0;

protected:
    // Accepts any text and writes nothing to the data set. That is what lets the test below see
    // who is responsible for storing a quantity.
    bool quantidadeDigitada(Controle grade, const QString &texto) override
    {
        digitados << (grade == Controle::GradeCesta ? QStringLiteral("cesta:") : QStringLiteral("produtos:")) + texto;
        return true;
    }
    // Null and non-null get different texts, so a cell's content tells whether this function
    // supplied it.
    QString textoDesconto(const ds::Value &valor) const override
    {
        return ds::isNull(valor) ? QStringLiteral("ND") : QStringLiteral("com desconto");
    }
    void sairGradeCesta() override { ++saidas; }
};

} // namespace

// Typed quantities of both grids go to the logic as typed, the discount
// column shows the logic's text, and leaving the basket grid is reported.
TEST(FormularioComCesta, QuantitiesDiscountTextsAndLeavingTheBasket)
{
    ds::DataSet produtos, cesta;
    // Both grids start from the same single record with quantity 3, a value that none of the typed
    // texts equals.
    for (ds::DataSet *d : {&produtos, &cesta}) {
        d->setFieldDefs(camposProduto());
        d->open();
        d->appendRecord({ds::Value(qint64(0)), ds::Value(QStringLiteral("P1")), ds::Value(QStringLiteral("AAS")),
                         ds::Value(QStringLiteral("LAB")), ds::Value(), ds::Value(), ds::Value(qint64(3)),
                         ds::Value(QString()), ds::Value(qint64(7))});
    }
    FormularioCesta form;
    form.vincularGrades(&produtos, &cesta);
    form.arranjaControles(600, 800);
    form.resize(800, 600);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    QAbstractItemModel *p = form.GrdProdutos->model();
    // The discount is null in the record, so "ND" can come only from textoDesconto().
    EXPECT_EQ(p->data(p->index(0, 5)).toString(), QStringLiteral("ND"));
    // The model makes no number check of its own: even "abc" is passed on, and the override's true
    // comes back as the result of setData().
    EXPECT_TRUE(p->setData(p->index(0, 6), QStringLiteral("abc")));
    const QModelIndex quantidadeCesta = form.GrdPedido->model()->index(0, 6);
    EXPECT_TRUE(form.GrdPedido->model()->setData(quantidadeCesta, QStringLiteral("5")));
    EXPECT_EQ(form.digitados, (QStringList{"produtos:abc", "cesta:5"}));
    EXPECT_EQ(produtos.fieldByName(QStringLiteral("QUANTIDADE")).asInt64(), 3);   // the logic writes it

    // The basket grid is disabled when the form is shown, and a disabled widget cannot take the
    // focus.
    form.GrdPedido->setEnabled(true);
    form.GrdPedido->setFocus();
    ASSERT_TRUE(form.GrdPedido->hasFocus());
    form.GrdPedido->setCurrentIndex(quantidadeCesta);
    form.GrdPedido->edit(quantidadeCesta);   // the editor inside the grid: still in the basket
    // Pending events are run before counting, so that a report made with a delay would show up
    // here too.
    QApplication::processEvents();
    EXPECT_EQ(form.saidas, 0);
    // The focus leaves from the open cell editor, not from the grid itself. It must still count as
    // one exit from the basket, not two.
    form.EdtPesquisa->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form.saidas, 1);
}

TEST_F(FormularioBase, FunctionKeysPressTheirButtons)
{
    // The spies count clicks of the buttons, so the keys are checked through what they press and
    // not through what the order logic then does.
    QSignalSpy f9(form.spbEnviarPedidos, &QPushButton::clicked);
    QSignalSpy f10(form.spbSair, &QPushButton::clicked);
    QSignalSpy f11(form.spbValidarPedido, &QPushButton::clicked);
    form.EdtPesquisa->setFocus();
    // A function key must do no more than the mouse could: a disabled button is not pressed, and
    // F9 works again as soon as it is enabled.
    form.spbEnviarPedidos->setEnabled(false);
    press(&form, Qt::Key_F9);
    EXPECT_EQ(f9.count(), 0);
    form.spbEnviarPedidos->setEnabled(true);
    press(&form, Qt::Key_F9);
    EXPECT_EQ(f9.count(), 1);
    // A hidden button is skipped in the same way, even though it is not disabled.
    form.spbValidarPedido->hide();
    press(&form, Qt::Key_F11);
    EXPECT_EQ(f11.count(), 0);
    // Alt+F4 must not close the form; leaving goes through the F10 button.
    press(&form, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(form.isVisible());
    press(&form, Qt::Key_F10);
    EXPECT_EQ(f10.count(), 1);
    EXPECT_FALSE(form.spbVerCondicoes->isEnabled()); // disabled when shown
    EXPECT_FALSE(form.GrdPedido->isEnabled());       // until the logic enables it
}

TEST_F(FormularioBase, ArrangementAndStatusPanel)
{
    // These are the sizes for the 800 by 600 arrangement made in SetUp(). The call with 1024 and
    // 1280 below must replace them on the same form: buttons from 115 to 160, font from 7 to 10
    // points and bold.
    EXPECT_EQ(form.spbValidarPedido->width(), 115);
    EXPECT_EQ(form.spbVerCondicoes->width(), 115);
    EXPECT_EQ(form.font().pointSize(), 7);
    EXPECT_EQ(form.GrdProdutos->columnWidth(0), 16);
    EXPECT_EQ(form.GrdProdutos->columnWidth(1), 50);
    form.arranjaControles(1024, 1280);
    EXPECT_EQ(form.font().pointSize(), 10);
    EXPECT_TRUE(form.font().bold());
    EXPECT_EQ(form.spbValidarPedido->width(), 160);
    EXPECT_EQ(form.GrdPedido->columnWidth(5), 90);

    // The panel lies exactly over the product grid, and the footer text gets two leading blanks.
    // Each is checked right after the call, without waiting for events.
    form.exibeInformacao(QStringLiteral("Buscando produtos..."), Icone::Carregando, QStringLiteral("Aguarde"));
    EXPECT_TRUE(form.pnlStatusUsuario->isVisible());
    EXPECT_EQ(form.pnlStatusUsuario->geometry(), form.GrdProdutos->geometry());
    EXPECT_EQ(form.lblStatusRodape->text(), QStringLiteral("  Aguarde"));
    // The footer takes 30 per cent of the panel in whole numbers: a panel 205 high gives 6150 /
    // 100 = 61.
    EXPECT_EQ(form.lblStatusRodape->height(), form.pnlStatusUsuario->height() * 30 / 100);
    // An empty message is the way to take the panel away; the icon passed with it does not matter.
    form.exibeInformacao(QString(), Icone::Informacao, QString());
    EXPECT_FALSE(form.pnlStatusUsuario->isVisible());
}

TEST_F(FormularioBase, CaptionsHintsAndUserRowChange)
{
    EXPECT_EQ(form.spbEnviarPedidos->text(), QStringLiteral("F9 Finalizar"));
    EXPECT_EQ(form.spbSair->toolTip(), QStringLiteral("Fecha a criação/edição do pedido."));
    EXPECT_EQ(form.spbVerCondicoes->toolTip(),
              QStringLiteral("Verifica em quais Condições de pagamento o produto selecionado está disponível"));
    EXPECT_EQ(form.lblCondicao->text(), QStringLiteral("C&ondição de pagamento:"));
    EXPECT_EQ(form.lblTextoFiltro->text(), QStringLiteral(" Todos os produtos "));
    EXPECT_EQ(form.texto(Controle::ValorPedido), QStringLiteral("R$ 0,00"));
    // The basket set has no fields here, so the column heading comes from the grid's own set-up
    // and not from the data.
    EXPECT_EQ(form.GrdPedido->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Preço Total"));

    // The user moves to the second product: stock shown, row highlighted,
    // the data set's cursor follows.
    form.GrdProdutos->setFocus();
    // Records count from 1 and grid rows from 0, so one step down gives recNo() 2 but row 1. The
    // stock label must change from the first product's 7 to 3.
    QTest::keyClick(form.GrdProdutos, Qt::Key_Down);
    EXPECT_EQ(produtos.recNo(), 2);
    EXPECT_EQ(form.texto(Controle::Estoque), QStringLiteral("3"));
    EXPECT_EQ(form.GrdProdutos->linhaDestacada, 1);
    EXPECT_EQ(form.GrdProdutos->currentIndex().column(), 6); // the quantity column
    // A program move of the cursor moves the grid, not the highlight.
    produtos.first();
    EXPECT_EQ(form.GrdProdutos->currentIndex().row(), 0);
    EXPECT_EQ(form.GrdProdutos->linhaDestacada, 1);
}

TEST_F(FormularioBase, GridDrawing)
{
    // Only row 1 is highlighted, which leaves row 0 as the counterexample for the frame.
    form.destacarLinha(Controle::GradeProdutos, 1);
    // The viewport is grabbed, not the whole grid, so that visualRect() and the image share their
    // origin. Pixels and coordinates match one to one only at a device pixel ratio of 1.
    const QImage imagem = form.GrdProdutos->viewport()->grab().toImage();
    const auto celula = [&](int linha, int coluna) {
        return form.GrdProdutos->visualRect(form.GrdProdutos->model()->index(linha, coluna));
    };
    // Text covers only a part of its cell, so one red pixel anywhere is enough. The limits leave
    // room for the blended edges of smoothed letters while keeping out the cream background, whose
    // green is 255.
    const auto temVermelho = [&](const QRect &r) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = imagem.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 120 && c.blue() < 120)
                    return true;
            }
        }
        return false;
    };
    // A product without a kit: the kit column in cream.
    EXPECT_EQ(imagem.pixelColor(celula(0, 0).center()), QColor(0xFF, 0xFF, 0xE1));
    // The code of the product without stock ("003737FF") is red; the other is not.
    EXPECT_TRUE(temVermelho(celula(0, 1)));
    // The second product has an empty display colour, so its code stays uncoloured.
    EXPECT_FALSE(temVermelho(celula(1, 1)));
    // The colour belongs to the code column only; the description of the same product must not
    // take it.
    EXPECT_FALSE(temVermelho(celula(0, 2)));
    // The highlighted row's blue frame.
    const QRect destacada = celula(1, 2);
    // One pixel below the cell's upper edge, halfway along it, where the frame runs and no text
    // gets in the way. The same spot in row 0 must not be blue.
    EXPECT_EQ(imagem.pixelColor(destacada.center().x(), destacada.top() + 1), QColor(Qt::blue));
    EXPECT_NE(imagem.pixelColor(celula(0, 2).center().x(), celula(0, 2).top() + 1), QColor(Qt::blue));
}

namespace {

class FormPoucasCores : public TfrmPedidosOtimizado
{
protected:
    // Makes the form believe it runs on a 256-colour screen, whatever the test machine has.
    qint64 QdeCores() const override { return 256; }
};

} // namespace

TEST(TfrmPedidosOtimizado, ComboColoursByScreenColours)
{
    FormPoucasCores poucas;
    TfrmPedidosOtimizado muitas;
    // Both forms are shown before their palettes are read. With 256 colours the combo's background
    // is white, with more it is cream.
    for (TfrmPedidosOtimizado *f : std::initializer_list<TfrmPedidosOtimizado *>{&poucas, &muitas}) {
        f->resize(800, 600);
        f->show();
    }
    EXPECT_EQ(poucas.dblCmbTV->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(muitas.dblCmbTV->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(muitas.edtTV->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xE1));
}

TEST(TfrmPedidosOtimizado, CaptionAfterTheMainWindowAndMinimiseTogether)
{
    QWidget principal;
    principal.show();
    // The main window and its caption are settings of the whole process, not of the form. They
    // have to be in place before the form is built and shown.
    Utils::SetAsMainForm(&principal);
    Utils::pFormPrincipalCaption = QStringLiteral("Quillotra de Pedidos");
    {
        // The inner block destroys the form while the main window and the caption are still set.
        TfrmPedidosOtimizado form;
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillotra de Pedidos - Pedido"));
        EXPECT_EQ(form.legenda(), form.windowTitle());
        // Minimising the order form must take the main window along. The state change is delivered
        // as an event, so it is checked only after events have run.
        form.showMinimized();
        QApplication::processEvents();
        EXPECT_TRUE(principal.isMinimized());
        form.showNormal();
        QApplication::processEvents();
        EXPECT_FALSE(form.isMinimized());
    }
    // Left in place, the caption would show up in later tests of this process, and the main form
    // pointer would outlive the local window it points to.
    Utils::pFormPrincipalCaption.clear();
    Utils::SetAsMainForm(nullptr);
}

namespace {

// The form whose choice of a customer does what the conditions' cascade
// does with the next box: its list changes, it takes the focus and, when
// asked, opens.
class FormularioCascata : public TfrmPedidosOtimizado
{
public:
    // The customers are there from the start; the second list is open but stays empty until a
    // customer is chosen.
    FormularioCascata()
    {
        for (ds::DataSet *d : {&clientes, &destinos}) {
            d->setFieldDefs({{QStringLiteral("CODIGO"), ds::FieldType::Integer},
                             {QStringLiteral("DESCRICAO"), ds::FieldType::Text, 40}});
            d->open();
        }
        for (int i = 1; i <= 3; ++i)
            clientes.appendRecord({ds::Value(qint64(i)), ds::Value(QStringLiteral("CLIENTE %1").arg(i))});
        clientes.first();
        vincularLista(Controle::Cliente, &clientes, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
        vincularLista(Controle::FilialDestino, &destinos, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    }

    ds::DataSet clientes, destinos;
    QStringList escolhas;
    bool abrirProxima = false;

protected:
    // Logs which list was used and the record its data set stands on. The cursor has therefore to
    // be on the chosen row before this is called: choosing the second customer must log
    // "cliente:2".
    void escolhido(Controle c) override
    {
        escolhas << (c == Controle::Cliente ? QStringLiteral("cliente:") : QStringLiteral("destino:"))
                        + QString::number(c == Controle::Cliente ? clientes.recNo() : destinos.recNo());
        // Only the customer's choice goes on to the next box; one in the second list is logged and
        // ends there.
        if (c != Controle::Cliente)
            return;
        destinos.close();
        destinos.open();
        destinos.appendRecord({ds::Value(qint64(1)), ds::Value(QStringLiteral("NORMAL"))});
        destinos.appendRecord({ds::Value(qint64(2)), ds::Value(QStringLiteral("ESPECIAL"))});
        destinos.first();
        // Reported after the records are in and before the box is focused and opened, so that the
        // list drops down with its new rows.
        listaAlterada(Controle::FilialDestino);
        focar(Controle::FilialDestino);
        if (abrirProxima)
            abrirLista(Controle::FilialDestino);
    }
};

// A user's click, through the window system as the platform delivers it.
void clicar(QWidget *w, const QPoint &p)
{
    // The click goes to the window, not straight to the widget, so Qt itself decides who gets it,
    // including an open popup that takes the mouse. For a row in a list, window() is the popup's
    // own window. The handle exists only once the window has been shown.
    QWidget *janela = w->window();
    QTest::mouseClick(janela->windowHandle(), Qt::LeftButton, {}, w->mapTo(janela, p));
    QApplication::processEvents();
}

// Opens the list with a click unless it is open, then clicks the row.
void escolherNaLista(QComboBox *combo, int linha)
{
    // When the list is already open, another click on the box would close it instead.
    if (!combo->view()->isVisible())
        clicar(combo, combo->rect().center());
    // A failed assertion leaves only this helper, not the test that called it; the test then fails
    // on the checks that follow.
    ASSERT_TRUE(QTest::qWaitFor([combo] { return combo->view()->isVisible(); }, 2000));
    // With a double-click interval of 400 ms this waits 450 ms. Clicking a row sooner could be
    // taken as part of the click that opened the list.
    QTest::qWait(QApplication::doubleClickInterval() + 50);   // not the opening click's own release
    QAbstractItemView *v = combo->view();
    // The row's rectangle is in viewport coordinates, so the click is aimed at the viewport, in
    // the column that the combo displays.
    clicar(v->viewport(), v->visualRect(v->model()->index(linha, combo->modelColumn())).center());
}

} // namespace

// After a choice in a combo box the user's next click acts at once, also
// when the logic opened the next list meanwhile (the click closes it too).
TEST(TfrmPedidosOtimizado, TheClickAfterAChoiceIsNotSwallowed)
{
    // Four cases, each with a fresh form: the next list opened by the logic or not, and the
    // following click on a check box or on the customer's combo box.
    for (bool abrir : {false, true}) {
        for (bool naCaixa : {true, false}) {
            SCOPED_TRACE(std::to_string(abrir) + (naCaixa ? " check box" : " combo box"));
            FormularioCascata form;
            form.abrirProxima = abrir;
            form.arranjaControles(768, 1024);
            form.resize(1024, 768);
            form.show();
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

            // Rows count from 0, so 1 is the second customer: record 2, "CLIENTE 2".
            escolherNaLista(form.DBLCmbCliente, 1);
            EXPECT_EQ(form.escolhas, QStringList{QStringLiteral("cliente:2")});
            EXPECT_EQ(form.DBLCmbCliente->currentText(), QStringLiteral("CLIENTE 2"));
            // DBLCmbPromocao is the box behind Controle::FilialDestino, despite its name. Its list
            // is open exactly when the form was told to open it.
            EXPECT_EQ(form.DBLCmbPromocao->view()->isVisible(), abrir);
            if (naCaixa) {
                // A single click must toggle the box. If the open list swallowed it, the state
                // would stay as remembered here.
                const bool marcado = form.chkBuscaEAN13->isChecked();
                clicar(form.chkBuscaEAN13, form.chkBuscaEAN13->rect().center());
                EXPECT_NE(form.chkBuscaEAN13->isChecked(), marcado);
            } else {
                clicar(form.DBLCmbCliente, form.DBLCmbCliente->rect().center());
                // The same click has to do two things: close the list the logic opened and open
                // the customer's own. The wait allows for the popup taking a moment to appear.
                EXPECT_TRUE(QTest::qWaitFor([&form] { return form.DBLCmbCliente->view()->isVisible(); }, 1000));
                form.DBLCmbCliente->hidePopup();
            }
            EXPECT_FALSE(form.DBLCmbPromocao->view()->isVisible());
        }
    }
}
