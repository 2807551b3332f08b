// The real _OrderScreen package on a fixture database, driven with keys.
#include "control/ordercontroller/PedidoFixture.h"
#include "core/RegionalFormat.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/Package.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Acts, in turn, on each showing of the modal window of that name once it is
// active (and `pronto` holds); stops when its actions are used up.
class Condutor
{
public:
    using Acao = std::function<void(QWidget *)>;

    // Needs at least one action, since the handler takes the front of the queue without asking
    // whether there is one. Build it before the call that opens the window: that call blocks, and
    // the timer fires from inside the window's own event loop.
    Condutor(const QString &nome, std::deque<Acao> acoes, std::function<bool(QWidget *)> pronto = {})
        : m_acoes(std::move(acoes))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, nome, pronto] {
            QWidget *w = QApplication::activeModalWidget();
            // While another modal window is on top this one just waits, so several drivers can run
            // side by side, each answering its own window.
            if (!w || w->objectName() != nome)
                return;
            // An inactive window would not get the keys where a user's would go. Activation takes
            // effect later, so the action waits for a coming tick.
            if (!w->isActiveWindow()) {
                w->activateWindow();
                return;
            }
            if (pronto && !pronto(w))
                return;
            // Stopped first, because an action such as F10 may open a question and run its event
            // loop before returning. A timer still running would take the next action in the
            // middle of this one.
            m_timer.stop();
            // Copied out of the queue, because removing the front entry destroys the original.
            const Acao acao = m_acoes.front();
            m_acoes.pop_front();
            // Counted before the action, so the number is right even if the action never gets to
            // its end.
            ++vezes;
            acao(w);   // may run a nested modal window
            if (!m_acoes.empty())
                m_timer.start(10);
        });
        m_timer.start(10);
    }

    int vezes = 0;

private:
    std::deque<Acao> m_acoes;
    QTimer m_timer;
};

void tecla(QWidget *w, Qt::Key key)
{
    QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(alvo, key);
}

// Texts read from the package's widgets may share its static data: own copies.
QString copia(const QString &s)
{
    // A text literal's data may live in the package's own memory, and an ordinary QString copy
    // only shares it. These texts are compared after the package is closed, so they need memory of
    // their own.
    return Utils::detail::ownedCopy(s);
}

// These are object names, which the driver compares with the active modal window; the class names
// carry a "T" in front.
const QString kForm = QStringLiteral("frmPedidosOtimizado");
const QString kPergunta = QStringLiteral("frmMensagemInformacao");

} // namespace

class PacotePedido : public pedidotest::PedidoTest
{
protected:
    void SetUp() override
    {
        // The base part comes first: the database and the program folder used below are its work.
        PedidoTest::SetUp();
        insere("CLIENTE", {{"CODCLIENTE", -1}, {"NOME", "SELECIONE UM CLIENTE"}});
        insere("FILIAL", {{"CODFILIAL", -1}, {"NOME", "SELECIONE UMA FILIAL"}});
        insere("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", -1}, {"DESCRICAO", "SELECIONE"}});
        // The branch's state has a price list category (no warning on choosing it).
        const QString estado = escalar(QStringLiteral("SELECT FIRST 1 ESTADO FROM ESTADOALIQUOTAICMS"
                                                      " WHERE CATEGORIALISTAPRECO <> '0'")).toString();
        // Without such a state the update below would write an empty one, and every later failure
        // would point in the wrong direction.
        ASSERT_FALSE(estado.isEmpty());
        exec(QStringLiteral("UPDATE FILIAL SET UF = :UF WHERE CODFILIAL = 1"), {{QStringLiteral("UF"), estado}});
        // The package is placed under the test's own program folder, which is where AbreBpl()
        // finds it when given "bpl\\". The same path serves as the key for openCount() in
        // TearDown().
        ASSERT_TRUE(QDir().mkpath(programa + QStringLiteral("bpl")));
        arquivo = programa + QStringLiteral("bpl/_OrderScreen.Bpl");
        ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/_OrderScreen.Bpl"), arquivo));
        // The libraries beside the package folder, as installed.
        ASSERT_TRUE(QFile::link(QStringLiteral(Q_TEST_DIST_DIR "/lib"), programa + QStringLiteral("lib")));
    }

    void TearDown() override
    {
        // Checked before the base part takes the environment down. A count above 0 means that some
        // path, perhaps one that raised an error, left the package open.
        EXPECT_EQ(Utils::Package::openCount(arquivo), 0); // every call closed it again
        PedidoTest::TearDown();
    }

    // The order form is up once its logic started the order and is idle.
    static bool pedidoAberto(QWidget *w)
    {
        // Used as the driver's readiness test, so it is asked again every 10 ms. The number label
        // alone is not enough: the form may still be working, which it tells through its "ocupado"
        // property.
        const auto *numero = w->findChild<QLabel *>(QStringLiteral("lblNumeroPedidoText"));
        return numero && numero->text().contains(QStringLiteral("Nº do pedido: ")) && !w->property("ocupado").toBool();
    }

    // Calls an entry with the argument; the package is closed afterwards.
    std::optional<int> processo4(const QVariant &argumento, QString *erro = nullptr)
    {
        Utils::ModuleHandle h = Utils::AbreBpl(QStringLiteral("_OrderScreen"), QStringLiteral("bpl\\"));
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return nothing.
        EXPECT_NE(h, nullptr) << mensagens.textos.join(u'\n').toStdString();
        std::optional<int> r;
        try {
            // An error is caught inside the function, so the package is closed on that path too.
            // The result then stays empty, which callers can tell from a returned 0.
            r = Utils::ExecutaBplInteiro(h, argumento, QStringLiteral("IniciarProcesso4"));
        } catch (const Utils::Erro &e) {
            if (erro)
                *erro = e.message();
        }
        Utils::fechardBpl(h);
        return r;
    }

    QString processo5(const QVariant &argumento)
    {
        Utils::ModuleHandle h = Utils::AbreBpl(QStringLiteral("_OrderScreen"), QStringLiteral("bpl\\"));
        EXPECT_NE(h, nullptr);
        // A start value that no call is expected to return, so a result that was never filled in
        // is noticed.
        QString r = QStringLiteral("?");
        Utils::ExecutaBplVariant(h, argumento, QStringLiteral("IniciarProcesso5"), r);
        Utils::fechardBpl(h);
        return r;
    }

    void catalogo();
    bool digitaPedido(QWidget *w, QString &erro);

    QString arquivo;
};

TEST_F(PacotePedido, NewOrderClosedWithF10AfterTheQuestion)
{
    QString numero, legenda, pergunta;
    bool ficouAberto = false;
    // One action presses F10 twice. Each press returns only after its question has been answered
    // by the other driver, so ficouAberto is read exactly between the "N" and the "S".
    Condutor form(kForm, {[&](QWidget *w) {
                      numero = copia(w->findChild<QLabel *>(QStringLiteral("lblNumeroPedidoText"))->text());
                      tecla(w, Qt::Key_F10); // answered "N": the screen stays
                      ficouAberto = w->isVisible();
                      tecla(w, Qt::Key_F10); // answered "S"
                  }},
                  pedidoAberto);
    // Two answers for two showings: Esc gives "N" and the order goes on, F8 gives "S" and the form
    // closes. The texts are taken at the first.
    Condutor questao(kPergunta, {[&](QWidget *w) {
                                     legenda = copia(w->windowTitle());
                                     pergunta = copia(w->findChild<QLabel *>(QStringLiteral("lblMensagem"))->text());
                                     tecla(w, Qt::Key_Escape);
                                 },
                                 [](QWidget *w) { tecla(w, Qt::Key_F8); }});

    // An empty argument starts a new order, and 0 is the result when it is given up.
    EXPECT_EQ(processo4(QString()), 0);
    EXPECT_EQ(form.vezes, 1);
    // Two showings prove that the first "N" led back to the form and that the second F10 asked
    // again.
    EXPECT_EQ(questao.vezes, 2);
    EXPECT_TRUE(ficouAberto);
    EXPECT_EQ(numero, QStringLiteral("  Nº do pedido: 10"));
    EXPECT_TRUE(pergunta.startsWith(QStringLiteral("O pedido será cancelado!"))) << pergunta.toStdString();
    EXPECT_TRUE(pergunta.contains(QStringLiteral("Deseja realmente sair?")));
    EXPECT_TRUE(legenda.endsWith(QStringLiteral("Pedido")));
    // Nothing was written and no number was taken.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).toInt(), 0);
    // The form showed 10 as the order's number, but the user's next number is still 10: showing it
    // does not use it up.
    EXPECT_EQ(escalar(QStringLiteral("SELECT NUMPROXPEDIDO FROM USUARIO WHERE CODUSUARIO = 1")).toInt(), 10);
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'\n').toStdString();
}

TEST_F(PacotePedido, ResultAsTextAndTheGridKeys)
{
    QString pesquisa;
    // Different start values, so that the comparison of the row counts cannot succeed if the
    // action never ran.
    int linhasAntes = -1, linhasDepois = -2;
    Condutor form(kForm, {[&](QWidget *w) {
                      auto *grade = w->findChild<QTableView *>(QStringLiteral("GrdProdutos"));
                      auto *busca = w->findChild<QLineEdit *>(QStringLiteral("EdtPesquisa"));
                      // Enabled by hand, because a letter typed in the grid goes to the search box
                      // only if that box is enabled.
                      busca->setEnabled(true);
                      linhasAntes = grade->model()->rowCount();
                      grade->setFocus();
                      QTest::keyClick(grade, Qt::Key_Insert);
                      linhasDepois = grade->model()->rowCount();
                      // The focus is put back on the grid so that the letter starts from there,
                      // whatever Insert did with it.
                      grade->setFocus();
                      QTest::keyClick(grade, Qt::Key_A);
                      pesquisa = copia(busca->text());
                      tecla(w, Qt::Key_F10);
                  }},
                  pedidoAberto);
    Condutor questao(kPergunta, {[](QWidget *w) { tecla(w, Qt::Key_F8); }});

    // The same kind of cancelled order through the other entry point: here both the argument and
    // the result are text.
    EXPECT_EQ(processo5(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(form.vezes, 1);
    EXPECT_EQ(linhasDepois, linhasAntes);
    // An empty result turns every key into Enter: the search box, without the letter.
    EXPECT_TRUE(pesquisa.isEmpty());
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).toInt(), 0);
}

TEST_F(PacotePedido, ArgumentThatIsNotANumberRaises)
{
    QString erro;
    // The error has to cross from the package into this program with its text intact, and the call
    // must end without a result instead of with 0.
    EXPECT_FALSE(processo4(QStringLiteral("12a"), &erro).has_value());
    EXPECT_EQ(erro, QStringLiteral("'12a' is not a valid integer value"));

    // The package is opened again after the error, which also shows that the failed call left it
    // usable. This entry returns its text through the last parameter.
    Utils::ModuleHandle h = Utils::AbreBpl(QStringLiteral("_OrderScreen"), QStringLiteral("bpl\\"));
    ASSERT_NE(h, nullptr);
    QString versao;
    Utils::ExecutaBpl(h, QString(), QStringLiteral("retornaVersao"), versao);
    Utils::fechardBpl(h);
    EXPECT_EQ(versao, QStringLiteral("z8VERSAO=1.24.2.17"));
}

// A stored order under the class FIXA whose product 2 is also sold in a
// promotional condition: F9 asks through the split dialog, "F9 Sim" makes
// the second order in that condition and the screen returns 1.
TEST_F(PacotePedido, F9SplitsThroughItsDialog)
{
    (*configuracao)->SEPARARPEDIDOS = 1;
    // Classes and modes of this test: class 1 is renamed to FIXA and holds the stored order's mode
    // 7. The promotion is mode 20, which has no class, and class 2 holds mode 21.
    exec(QStringLiteral("UPDATE TIPOFATURAMENTO SET DESCRICAO = 'FIXA' WHERE CODTIPOFATURAMENTO = 1"));
    exec(QStringLiteral("UPDATE CLIENTE SET ESTADO = (SELECT UF FROM FILIAL WHERE CODFILIAL = 1)"));
    // Creates a purchase mode and, as asked, ties it to customer 1 and to a billing class. A
    // tipoFaturamento of 0 means no class row at all.
    const auto modo = [this](int cod, const char *fornec, const char *descricao, int tipoFaturamento, bool doCliente) {
        formaDeCompra(cod, QString::fromLatin1(fornec), QString::fromLatin1(descricao));
        if (doCliente)
            insere("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", cod}, {"CODCLIENTE", 1}, {"CODFORMADECOMPRA", cod}});
        if (tipoFaturamento > 0)
            insere("FORMADECOMPRATIPOFATURAMENTO", {{"CODFORMADECOMPRATIPOFAT", cod}, {"CODFORMADECOMPRA", cod},
                                                    {"CODTIPOFATURAMENTO", tipoFaturamento}});
    };
    modo(7, "Z007", "A PRAZO", 1, true);
    modo(20, "Z200_P", "PROMO PELUVIA", 0, true);
    insere("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 2}, {"DESCRICAO", "PROMOCIONAL"}});
    // Its code is that of mode 20 without the "_P", and it is not tied to the customer. The dialog
    // will name mode 20, but the second order must be stored under this one.
    modo(21, "Z200", "ORIGINAL", 2, false);
    insere("DESCONTO", {{"CODDESCONTO", 20}, {"GRANULARIDADE", 2}, {"PRIORIDADE", 1}});
    // The link that makes the split possible: mode 20 leads to discount 20, and the item row below
    // gives product 2 a discount of 5.00 there. Product 3 has no such row and so stays where it
    // is.
    insere("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 20}, {"CODFORMADECOMPRA", 20}, {"CODDESCONTO", 20}});
    produto(2, QStringLiteral("PRODUTO DOIS"));
    produto(3, QStringLiteral("PRODUTO TRES"));
    insere("ITEMDESCONTO", {{"CODITEMDESCONTO", 1}, {"CODDESCONTO", 20}, {"CODPRODUTO", 2}, {"DESCONTO", "5.00"}});
    const QDateTime agora = QDateTime::currentDateTime();
    // Both products are sold in the customer's state: the stored order's
    // items stay when the screen re-checks them.
    for (int p : {2, 3})
        insere("A910", {{"CODA910", p}, {"CODPRODUTO", p},
                        {"ESTADOCLIENTE", escalar(QStringLiteral("SELECT UF FROM FILIAL WHERE CODFILIAL = 1"))},
                        {"MONTANTE", "10.00"}, {"DATAATUALIZACAO", agora}});
    // The stored order: mode 7, two items of 10.00 and so a total of 20.00. The argument passed to
    // the screen is its CODPEDIDO, 5, not its number 9.
    insere("PEDIDO", {{"CODPEDIDO", 5}, {"NUMPEDIDO", 9}, {"CODSTATUSPEDIDO", 1}, {"DATA", agora.date()},
                      {"HORAINICIAL", QTime(8, 0)}, {"HORAFINAL", QTime(8, 0)}, {"VALORTOTAL", "20.00"},
                      {"CODTIPOFATURAMENTO", 1}, {"CODFORMACOMPRA", 7}, {"CODFORMADECOMPRAFORNEC", "Z007"},
                      {"FORMADECOMPRA", " "}, {"CODCLIENTE", 1}, {"CODFILIAL", 1}, {"CODUSUARIO", 1},
                      {"CODLAYOUT", 0}, {"CODLICENCA", 5}, {"DATAATUALIZACAO", agora}});
    // Items 502 and 503, one unit each. Their times are a second apart, so they have a definite
    // order.
    for (int p : {2, 3})
        insere("ITEMPEDIDO", {{"CODITEMPEDIDO", 500 + p}, {"CODPEDIDO", 5}, {"CODPRODUTO", p}, {"QUANTIDADE", 1},
                              {"PRECO", "10.00"}, {"DESCONTO", "0"}, {"DATAATUALIZACAO", agora.addSecs(p)}});

    QString condicao;
    Condutor form(kForm, {[&](QWidget *w) {
                      // F9 does nothing while its button is disabled, so it is enabled by hand
                      // before the key.
                      w->findChild<QWidget *>(QStringLiteral("spbEnviarPedidos"))->setEnabled(true);
                      tecla(w, Qt::Key_F9);
                  }},
                  pedidoAberto);
    Condutor separar(QStringLiteral("frmSepararProdutosOutrasCondicoes"), {[&](QWidget *w) {
                         condicao = copia(w->findChild<QLabel *>(QStringLiteral("lblCondicao"))->text());
                         tecla(w, Qt::Key_F9);
                     }});

    // The call returns only after both windows are done: F9 in the form opens the dialog inside
    // its own action, and F9 there lets the form finish.
    EXPECT_EQ(processo4(QStringLiteral("5")), 1);
    EXPECT_EQ(separar.vezes, 1);
    EXPECT_EQ(condicao, QStringLiteral("Será utilizada a condição de pagamento: PROMO PELUVIA"));
    // Mode before and after in one text: order 5 keeps mode 7, and the new order 6 has mode 21.
    // The inner ORDER BY gives the list a fixed sequence.
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(P, ' ') FROM (SELECT CODPEDIDO || ':' || CODFORMACOMPRA AS P FROM PEDIDO"
                                     " ORDER BY CODPEDIDO)")).toString(),
              QStringLiteral("5:7 6:21"));
    // The product was moved, not copied: a second row left in order 5 would make this query
    // ambiguous.
    EXPECT_EQ(escalar(QStringLiteral("SELECT CODPEDIDO FROM ITEMPEDIDO WHERE CODPRODUTO = 2")).toInt(), 6);
}

// A whole order through the window: conditions, a search, two quantities,
// the search again (the grid shows the typed quantities), F11 and F9; what
// is stored is what the basket showed.
// The customer's purchase mode "A PRAZO" and three products priced for its
// state, two of them found by "DIPIRONA".
void PacotePedido::catalogo()
{
    // The customer gets the branch's state, and the price rows below are made for that same state,
    // so all three have to agree.
    const QString estado = escalar(QStringLiteral("SELECT UF FROM FILIAL WHERE CODFILIAL = 1")).toString();
    exec(QStringLiteral("UPDATE CLIENTE SET ESTADO = :UF, EXIBIRESTOQUE = 0 WHERE CODCLIENTE = 1"),
         {{QStringLiteral("UF"), estado}});
    formaDeCompra(7, QStringLiteral("Z007"), QStringLiteral("A PRAZO"));
    insere("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", 7}, {"CODCLIENTE", 1}, {"CODFORMADECOMPRA", 7}});
    // The mode is tied to the customer above and to billing class 1 here. digitaPedido() later
    // looks for it in the combo box by its description.
    insere("FORMADECOMPRATIPOFATURAMENTO", {{"CODFORMADECOMPRATIPOFAT", 7}, {"CODFORMADECOMPRA", 7},
                                            {"CODTIPOFATURAMENTO", 1}});
    insere("UNIDADEVENDA", {{"CODUNIDADEVENDA", -1}, {"CODUNIDADEESTOQUE", -1},
                            {"DATAATUALIZACAO", QDateTime::currentDateTime()}});
    // Prices are kept as text, so they reach the database without passing through binary
    // fractions. The third product exists to be left out: the search has to find two rows, not
    // three.
    const struct { int cod; const char *descricao, *preco; } produtos[] = {
        {5, "DIPIRONA 500MG", "12.34"}, {6, "DIPIRONA GOTAS", "0.99"}, {7, "ENO SAL DE FRUTAS", "3.00"}};
    for (const auto &p : produtos) {
        produto(p.cod, QString::fromLatin1(p.descricao), p.preco);
        // Gives each product a supplier code of its own, such as F5 for product 5. The grids show
        // that code, and the test compares by it.
        exec(QStringLiteral("UPDATE PRECOPRODUTO SET CODPRODUTOFORNEC = :F, DATACADASTRO = CURRENT_DATE"
                            " WHERE CODPRODUTO = :C"),
             {{QStringLiteral("F"), QStringLiteral("F%1").arg(p.cod)}, {QStringLiteral("C"), p.cod}});
        insere("A910", {{"CODA910", p.cod}, {"CODPRODUTO", p.cod}, {"ESTADOCLIENTE", estado},
                        {"MONTANTE", QString::fromLatin1(p.preco)}, {"DATAATUALIZACAO", QDateTime::currentDateTime()}});
    }
}

// Chooses "A PRAZO", searches "DIPIRONA" and gives the two products 2 and 3
// units; false (and F10) when the screen does not get there.
bool PacotePedido::digitaPedido(QWidget *w, QString &erro)
{
    auto *condicoes = w->findChild<QComboBox *>(QStringLiteral("dblCmbTV"));
    // Gives -1 when the text is missing. Each failure here presses F10, because the caller is
    // blocked until the form closes and the test would otherwise hang.
    const int linha = condicoes->findText(QStringLiteral("A PRAZO"));
    if (linha < 0) {
        erro = QStringLiteral("no condition");
        tecla(w, Qt::Key_F10);
        return false;
    }
    condicoes->setCurrentIndex(linha);
    // Setting the index from code does not send activated(), which Qt keeps for a user's choice.
    // It is sent by hand so that the form reacts as to a real selection.
    emit condicoes->activated(linha);

    auto *busca = w->findChild<QLineEdit *>(QStringLiteral("EdtPesquisa"));
    busca->setFocus();
    busca->setText(QStringLiteral("DIPIRONA"));
    QTest::keyClick(busca, Qt::Key_Return);
    auto *grade = w->findChild<QTableView *>(QStringLiteral("GrdProdutos"));
    // The wait keeps processing events, so a search that finishes later still counts. After five
    // seconds the number of rows found goes into the error text.
    if (!QTest::qWaitFor([&] { return grade->model()->rowCount() == 2; }, 5000)) {
        erro = QStringLiteral("search found %1 rows").arg(grade->model()->rowCount());
        tecla(w, Qt::Key_F10);
        return false;
    }
    // The quantities as the grid's editor commits them.
    for (int r = 0; r < 2; ++r) {
        // The quantity is the last column of the product grid. Row 0 gets 0 + 2 = 2 units and row
        // 1 gets 3, so a mix-up of the rows would show.
        const QModelIndex q = grade->model()->index(r, grade->model()->columnCount() - 1);
        grade->setCurrentIndex(q);
        // A refused quantity is only noted in erro and the function still returns true. The caller
        // has to check that text as well as the result.
        if (!grade->model()->setData(q, QString::number(r + 2)))
            erro += QStringLiteral(" quantity refused");
    }
    return true;
}

TEST_F(PacotePedido, NewOrderTypedValidatedAndFinished)
{
    catalogo();

    // What the screen showed: per product code the quantity and the line
    // value, and the order's value label.
    QStringList cesta, quantidadesNaGrade;
    QString valorMostrado, erro;
    // The whole dialogue with the form is one action. The messages it brings up are closed by
    // another driver while the key that caused them has not yet returned.
    Condutor form(kForm, {[&](QWidget *w) {
                      if (!digitaPedido(w, erro))
                          return;
                      // A new search shows the quantities already typed.
                      auto *busca = w->findChild<QLineEdit *>(QStringLiteral("EdtPesquisa"));
                      auto *grade = w->findChild<QTableView *>(QStringLiteral("GrdProdutos"));
                      busca->setFocus();
                      busca->setText(QStringLiteral("DIPIRONA"));
                      QTest::keyClick(busca, Qt::Key_Return);
                      // The old result also has two rows, so this wait can pass at once; it guards
                      // against an empty or different result and does not prove that a new search
                      // ran.
                      if (!QTest::qWaitFor([&] { return grade->model()->rowCount() == 2; }, 5000))
                          erro += QStringLiteral(" second search found %1 rows").arg(grade->model()->rowCount());
                      // In the product grid the supplier code is column 1 and the quantity column
                      // 6.
                      for (int r = 0; r < grade->model()->rowCount(); ++r)
                          quantidadesNaGrade << copia(grade->model()->index(r, 1).data().toString()) + u' '
                                                    + copia(grade->model()->index(r, 6).data().toString());
                      tecla(w, Qt::Key_F11);

                      auto *itens = w->findChild<QTableView *>(QStringLiteral("GrdPedido"));
                      QAbstractItemModel *m = itens->model();
                      // The basket has its own layout: the code is in column 0, the line's value
                      // in 5 and the quantity in 6. Each line becomes one text, such as "F5 2
                      // 24,68".
                      for (int r = 0; r < m->rowCount(); ++r)
                          cesta << copia(m->index(r, 0).data().toString()) + u' '
                                       + copia(m->index(r, 6).data().toString()) + u' '
                                       + copia(m->index(r, 5).data().toString());
                      // Neither the basket nor the query below promises a sequence, so both lists
                      // are sorted before they are compared.
                      cesta.sort();
                      // The label is found through the title of the box around it.
                      for (QGroupBox *g : w->findChildren<QGroupBox *>())
                          if (g->title() == QStringLiteral("Valor do Pedido"))
                              valorMostrado = copia(g->findChild<QLabel *>()->text());
                      tecla(w, Qt::Key_F9);
                      // If F9 did not finish the order, the form would stay open and block the
                      // test. It is noted and left with F10; the question that follows is answered
                      // "S" by the message driver.
                      if (w->isVisible()) {
                          erro += QStringLiteral(" F9 did not finish");
                          tecla(w, Qt::Key_F10);
                      }
                  }},
                  pedidoAberto);
    // The messages shown (the limit check's after F11), each closed.
    QStringList mostradas;
    // Used for every message. A plain one is closed with Esc; for the question about leaving, Esc
    // would mean "N" and keep the form open, so it gets F8.
    const Condutor::Acao fecha = [&](QWidget *w) {
        mostradas << copia(w->findChild<QLabel *>(QStringLiteral("lblMensagem"))->text());
        // A question is the one to leave a screen that did not finish: "S".
        tecla(w, mostradas.last().contains(QStringLiteral("Deseja realmente sair?")) ? Qt::Key_F8 : Qt::Key_Escape);
    };
    // Room for up to four messages, more than the one expected, so that an unexpected one is
    // closed and reported by the count below instead of blocking the run.
    Condutor avisos(kPergunta, {fecha, fecha, fecha, fecha});
    // The condition list drops down by itself: the choice is made without it.
    QTimer popups;
    QObject::connect(&popups, &QTimer::timeout, [] {
        // Looks for an open popup every 10 ms, also inside the form's event loop. Left open, the
        // list would take the keys meant for the form.
        if (QWidget *p = QApplication::activePopupWidget())
            p->close();
    });
    popups.start(10);

    // Here 1 is the result of a finished order, against the 0 of a cancelled one.
    EXPECT_EQ(processo4(QString()), 1) << erro.toStdString();
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    // Only F11's word on the limits (the mode has none).
    ASSERT_EQ(mostradas.size(), 1) << mostradas.join(u'\n').toStdString();
    EXPECT_TRUE(mostradas[0].startsWith(QStringLiteral("Não foram definidas as informações de quantidade")));

    QStringList gravados;
    // Amounts are read as text with a point, parsed without loss and written in the regional
    // format, so they can be compared with the screen's. PRECO holds the line's value: for F5 it
    // is 24.68, not the unit price 12.34.
    for (const QVariantList &v : testsupport::rows(
             banco(), QStringLiteral("SELECT P.CODPRODUTOFORNEC, I.QUANTIDADE, CAST(I.PRECO AS VARCHAR(20)) FROM ITEMPEDIDO I"
                                     " JOIN PRECOPRODUTO P ON P.CODPRODUTO = I.CODPRODUTO")))
        gravados << v[0].toString().trimmed() + u' ' + v[1].toString() + u' '
                        + core::RegionalFormat::current().formatMoney(core::Money::parse(v[2].toString(), u'.', QChar()).value());
    gravados.sort();
    // 2 x 12,34 and 3 x 0,99 as the basket showed them.
    EXPECT_EQ(quantidadesNaGrade, QStringList({"F5 2", "F6 3"}));
    EXPECT_EQ(cesta, QStringList({"F5 2 24,68", "F6 3 2,97"}));
    // The sum of the two lines: 24,68 + 2,97 = 27,65.
    EXPECT_EQ(valorMostrado, QStringLiteral("R$ 27,65"));
    EXPECT_EQ(gravados, cesta);
    const QList<QVariantList> pedido = testsupport::rows(
        banco(), QStringLiteral("SELECT NUMPEDIDO, CODFORMACOMPRA, CAST(VALORTOTAL AS VARCHAR(20)), CODSTATUSPEDIDO FROM PEDIDO"));
    ASSERT_EQ(pedido.size(), 1);
    EXPECT_EQ(pedido[0][0].toInt(), 10);
    EXPECT_EQ(pedido[0][1].toInt(), 7);
    // Only contained, not equal, because the label has the currency sign in front of the amount.
    EXPECT_TRUE(valorMostrado.contains(core::RegionalFormat::current().formatMoney(
        core::Money::parse(pedido[0][2].toString(), u'.', QChar()).value())))
        << valorMostrado.toStdString() << " " << pedido[0][2].toString().toStdString();
    // A finished order uses up its number: it was stored with 10, so the user's next one is 11.
    EXPECT_EQ(escalar(QStringLiteral("SELECT NUMPROXPEDIDO FROM USUARIO WHERE CODUSUARIO = 1")).toInt(), 11);
}

// F9 on an order never validated shows the reminder; "F11 Não" finishes the
// order and stores the answer in the process's settings. The package is
// closed when its screen closes; the settings are written afterwards.
TEST_F(PacotePedido, ReminderAnsweredNoThenTheSettingsAreWritten)
{
    catalogo();
    (*configuracao)->MOSTRARMENSAGEMVALIDACAO = QStringLiteral("S");
    QString erro;
    Condutor form(kForm, {[&](QWidget *w) {
                      if (!digitaPedido(w, erro))
                          return;
                      // F9 straight after the quantities, without the F11 that validates the
                      // order. This is what brings up the reminder.
                      tecla(w, Qt::Key_F9);
                      if (w->isVisible()) {
                          erro += QStringLiteral(" F9 did not finish");
                          tecla(w, Qt::Key_F10);
                      }
                  }},
                  pedidoAberto);
    // F11 means no validation, and the check box stays unmarked, so the answer to be stored is
    // "S".
    Condutor lembrete(QStringLiteral("frmMensagemValidacao"), {[](QWidget *w) { tecla(w, Qt::Key_F11); }});
    QStringList mostradas;
    const Condutor::Acao fecha = [&](QWidget *w) {
        mostradas << copia(w->findChild<QLabel *>(QStringLiteral("lblMensagem"))->text());
        tecla(w, mostradas.last().contains(QStringLiteral("Deseja realmente sair?")) ? Qt::Key_F8 : Qt::Key_Escape);
    };
    Condutor avisos(kPergunta, {fecha, fecha, fecha, fecha});
    QTimer popups;
    QObject::connect(&popups, &QTimer::timeout, [] {
        if (QWidget *p = QApplication::activePopupWidget())
            p->close();
    });
    popups.start(10);

    EXPECT_EQ(processo4(QString()), 1) << erro.toStdString() << mostradas.join(u'\n').toStdString();
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    // The reminder must have come up exactly once; an order finished without it would still return
    // 1.
    EXPECT_EQ(lembrete.vezes, 1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).toInt(), 1);
    // Fatal on purpose: what follows tests text that outlives the package, which means nothing
    // while the package is still open.
    ASSERT_EQ(Utils::Package::openCount(arquivo), 0);

    // The package is closed: the answer is read, copied and written again.
    const QString resposta = (*configuracao)->MOSTRARMENSAGEMVALIDACAO;
    EXPECT_EQ(resposta, QStringLiteral("S"));
    // Emptied so that a failure message below shows only what Gravar() itself reported. 0 is its
    // result when all was written.
    mensagens.textos.clear();
    EXPECT_EQ((*configuracao)->Gravar(), 0) << mensagens.textos.join(u'\n').toStdString();
    EXPECT_EQ(escalar(QStringLiteral("SELECT VALOR FROM CONFIGURACAO WHERE SUBCHAVE = 'MOSTRARMENSAGEMVALIDACAO'"))
                  .toString(),
              QStringLiteral("S"));
    (*configuracao)->MOSTRARMENSAGEMVALIDACAO = QStringLiteral("N");
    EXPECT_EQ((*configuracao)->Gravar(), 0) << mensagens.textos.join(u'\n').toStdString();
    // Replacing the setting must not touch the copy taken before: it still reads "S" after the
    // setting has become "N" and been saved.
    EXPECT_EQ(resposta, QStringLiteral("S"));
}
