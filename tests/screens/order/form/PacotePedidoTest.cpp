// The real _OrderScreen package on a fixture database, driven with keys.
#include "control/ordercontroller/PedidoFixture.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/ProcessMaps.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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

    Condutor(const QString &nome, std::deque<Acao> acoes, std::function<bool(QWidget *)> pronto = {})
        : m_acoes(std::move(acoes))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, nome, pronto] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w->objectName() != nome)
                return;
            if (!w->isActiveWindow()) {
                w->activateWindow();
                return;
            }
            if (pronto && !pronto(w))
                return;
            m_timer.stop();
            const Acao acao = m_acoes.front();
            m_acoes.pop_front();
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
    return Utils::detail::ownedCopy(s);
}

const QString kForm = QStringLiteral("frmPedidosOtimizado");
const QString kPergunta = QStringLiteral("frmMensagemInformacao");

} // namespace

class PacotePedido : public pedidotest::PedidoTest
{
protected:
    void SetUp() override
    {
        PedidoTest::SetUp();
        insere("CLIENTE", {{"CODCLIENTE", -1}, {"NOME", "SELECIONE UM CLIENTE"}});
        insere("FILIAL", {{"CODFILIAL", -1}, {"NOME", "SELECIONE UMA FILIAL"}});
        insere("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", -1}, {"DESCRICAO", "SELECIONE"}});
        // The branch's state has a price list category (no warning on choosing it).
        const QString estado = escalar(QStringLiteral("SELECT FIRST 1 ESTADO FROM ESTADOALIQUOTAICMS"
                                                      " WHERE CATEGORIALISTAPRECO <> '0'")).toString();
        ASSERT_FALSE(estado.isEmpty());
        exec(QStringLiteral("UPDATE FILIAL SET UF = :UF WHERE CODFILIAL = 1"), {{QStringLiteral("UF"), estado}});
        ASSERT_TRUE(QDir().mkpath(programa + QStringLiteral("bpl")));
        arquivo = programa + QStringLiteral("bpl/_OrderScreen.Bpl");
        ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/_OrderScreen.Bpl"), arquivo));
        // The libraries beside the package folder, as installed.
        ASSERT_TRUE(QFile::link(QStringLiteral(Q_TEST_DIST_DIR "/lib"), programa + QStringLiteral("lib")));
    }

    void TearDown() override
    {
        EXPECT_FALSE(testsupport::isMapped(arquivo)); // every call unloaded it again
        PedidoTest::TearDown();
    }

    // The order form is up once its logic started the order and is idle.
    static bool pedidoAberto(QWidget *w)
    {
        const auto *numero = w->findChild<QLabel *>(QStringLiteral("lblNumeroPedidoText"));
        return numero && numero->text().contains(QStringLiteral("Nº do pedido: ")) && !w->property("ocupado").toBool();
    }

    // Calls an entry with the argument; the package is unloaded afterwards.
    std::optional<int> processo4(const QVariant &argumento, QString *erro = nullptr)
    {
        Utils::ModuleHandle h = Utils::AbreBpl(QStringLiteral("_OrderScreen"), QStringLiteral("bpl\\"));
        EXPECT_NE(h, nullptr) << mensagens.textos.join(u'\n').toStdString();
        std::optional<int> r;
        try {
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
        QString r = QStringLiteral("?");
        Utils::ExecutaBplVariant(h, argumento, QStringLiteral("IniciarProcesso5"), r);
        Utils::fechardBpl(h);
        return r;
    }

    QString arquivo;
};

TEST_F(PacotePedido, NewOrderClosedWithF10AfterTheQuestion)
{
    QString numero, legenda, pergunta;
    bool ficouAberto = false;
    Condutor form(kForm, {[&](QWidget *w) {
                      numero = copia(w->findChild<QLabel *>(QStringLiteral("lblNumeroPedidoText"))->text());
                      tecla(w, Qt::Key_F10); // answered "N": the screen stays
                      ficouAberto = w->isVisible();
                      tecla(w, Qt::Key_F10); // answered "S"
                  }},
                  pedidoAberto);
    Condutor questao(kPergunta, {[&](QWidget *w) {
                                     legenda = copia(w->windowTitle());
                                     pergunta = copia(w->findChild<QLabel *>(QStringLiteral("lblMensagem"))->text());
                                     tecla(w, Qt::Key_Escape);
                                 },
                                 [](QWidget *w) { tecla(w, Qt::Key_F8); }});

    EXPECT_EQ(processo4(QString()), 0);
    EXPECT_EQ(form.vezes, 1);
    EXPECT_EQ(questao.vezes, 2);
    EXPECT_TRUE(ficouAberto);
    EXPECT_EQ(numero, QStringLiteral("  Nº do pedido: 10"));
    EXPECT_TRUE(pergunta.startsWith(QStringLiteral("O pedido será cancelado!"))) << pergunta.toStdString();
    EXPECT_TRUE(pergunta.contains(QStringLiteral("Deseja realmente sair?")));
    EXPECT_TRUE(legenda.endsWith(QStringLiteral("Pedido")));
    // Nothing was written and no number was taken.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).toInt(), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT NUMPROXPEDIDO FROM USUARIO WHERE CODUSUARIO = 1")).toInt(), 10);
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'\n').toStdString();
}

TEST_F(PacotePedido, ResultAsTextAndTheGridKeys)
{
    QString pesquisa;
    int linhasAntes = -1, linhasDepois = -2;
    Condutor form(kForm, {[&](QWidget *w) {
                      auto *grade = w->findChild<QTableView *>(QStringLiteral("GrdProdutos"));
                      auto *busca = w->findChild<QLineEdit *>(QStringLiteral("EdtPesquisa"));
                      busca->setEnabled(true);
                      linhasAntes = grade->model()->rowCount();
                      grade->setFocus();
                      QTest::keyClick(grade, Qt::Key_Insert);
                      linhasDepois = grade->model()->rowCount();
                      grade->setFocus();
                      QTest::keyClick(grade, Qt::Key_A);
                      pesquisa = copia(busca->text());
                      tecla(w, Qt::Key_F10);
                  }},
                  pedidoAberto);
    Condutor questao(kPergunta, {[](QWidget *w) { tecla(w, Qt::Key_F8); }});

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
    EXPECT_FALSE(processo4(QStringLiteral("12a"), &erro).has_value());
    EXPECT_EQ(erro, QStringLiteral("'12a' is not a valid integer value"));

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
    exec(QStringLiteral("UPDATE TIPOFATURAMENTO SET DESCRICAO = 'FIXA' WHERE CODTIPOFATURAMENTO = 1"));
    exec(QStringLiteral("UPDATE CLIENTE SET ESTADO = (SELECT UF FROM FILIAL WHERE CODFILIAL = 1)"));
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
    modo(21, "Z200", "ORIGINAL", 2, false);
    insere("DESCONTO", {{"CODDESCONTO", 20}, {"GRANULARIDADE", 2}, {"PRIORIDADE", 1}});
    insere("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 20}, {"CODFORMADECOMPRA", 20}, {"CODDESCONTO", 20}});
    produto(2, QStringLiteral("PRODUTO DOIS"));
    produto(3, QStringLiteral("PRODUTO TRES"));
    insere("ITEMDESCONTO", {{"CODITEMDESCONTO", 1}, {"CODDESCONTO", 20}, {"CODPRODUTO", 2}, {"DESCONTO", "5.00"}});
    const QDateTime agora = QDateTime::currentDateTime();
    insere("PEDIDO", {{"CODPEDIDO", 5}, {"NUMPEDIDO", 9}, {"CODSTATUSPEDIDO", 1}, {"DATA", agora.date()},
                      {"HORAINICIAL", QTime(8, 0)}, {"HORAFINAL", QTime(8, 0)}, {"VALORTOTAL", "20.00"},
                      {"CODTIPOFATURAMENTO", 1}, {"CODFORMACOMPRA", 7}, {"CODFORMADECOMPRAFORNEC", "Z007"},
                      {"FORMADECOMPRA", " "}, {"CODCLIENTE", 1}, {"CODFILIAL", 1}, {"CODUSUARIO", 1},
                      {"CODLAYOUT", 0}, {"CODLICENCA", 5}, {"DATAATUALIZACAO", agora}});
    for (int p : {2, 3})
        insere("ITEMPEDIDO", {{"CODITEMPEDIDO", 500 + p}, {"CODPEDIDO", 5}, {"CODPRODUTO", p}, {"QUANTIDADE", 1},
                              {"PRECO", "10.00"}, {"DESCONTO", "0"}, {"DATAATUALIZACAO", agora.addSecs(p)}});

    QString condicao;
    Condutor form(kForm, {[&](QWidget *w) {
                      w->findChild<QWidget *>(QStringLiteral("spbEnviarPedidos"))->setEnabled(true);
                      tecla(w, Qt::Key_F9);
                  }},
                  pedidoAberto);
    Condutor separar(QStringLiteral("frmSepararProdutosOutrasCondicoes"), {[&](QWidget *w) {
                         condicao = copia(w->findChild<QLabel *>(QStringLiteral("lblCondicao"))->text());
                         tecla(w, Qt::Key_F9);
                     }});

    EXPECT_EQ(processo4(QStringLiteral("5")), 1);
    EXPECT_EQ(separar.vezes, 1);
    EXPECT_EQ(condicao, QStringLiteral("Será utilizada a condição de pagamento: PROMO PELUVIA"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(P, ' ') FROM (SELECT CODPEDIDO || ':' || CODFORMACOMPRA AS P FROM PEDIDO"
                                     " ORDER BY CODPEDIDO)")).toString(),
              QStringLiteral("5:7 6:21"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT CODPEDIDO FROM ITEMPEDIDO WHERE CODPRODUTO = 2")).toInt(), 6);
    EXPECT_EQ(escalar(QStringLiteral("SELECT NUMPROXPEDIDO FROM USUARIO WHERE CODUSUARIO = 1")).toInt(), 11);
}
