/*
 * Saves orders with adicionarPedido against a test database and checks the return code, the
 * message and what is left in PEDIDO, ITEMPEDIDO and the next order number. A test first fills the
 * order and item sets through the fixture, then creates the controller, saves, and reads the
 * tables back with SQL. A second attachment to the same database plays a competing terminal, whose
 * transaction is committed, held open or rolled back around the save to force key clashes and
 * waits. After most saves the tests also check that no transaction is left open, except where the
 * test itself opened one.
 */
#include "PedidoFixture.h"

#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>

using namespace pedidotest;

namespace {

using SalvarPedidoTest = PedidoTest;

// One save and its outcome. The name does double duty: prepara branches on it and it becomes the
// suffix of the test name, so it must be unique and hold only letters, digits or underscores.
struct CasoSalvar
{
    const char *nome;
    int resultado;
    const char *mensagem;   // the last line of mensagensRetorno; empty when none
};

} // namespace

class SalvarPedidoCasos : public PedidoTest, public ::testing::WithParamInterface<CasoSalvar>
{
protected:
    // Each case breaks one write for real (or none).
    void prepara(const QString &caso)
    {
        // Products 1 and 2 are the ones the good items refer to. Code 999, used further down, is
        // deliberately not inserted.
        produto(1, QStringLiteral("DIPIRONA"));
        produto(2, QStringLiteral("AAS"));
        if (caso == u"semItens") {
            pedido(50, -1, 1, {});
        } else if (caso == u"pedidoRecusado") {
            // An order of a customer that does not exist.
            pedido(50, -1, 1, {{1, 2, "20.00"}});
            // The customer is overwritten in the posted record, so the fault lies in the order row
            // while its item stays valid. That separates this case (-3) from a bad item (-4).
            pedidos.edit();
            pedidos.fieldByName(QStringLiteral("CODCLIENTE")).setInteger(999);
            pedidos.post();
        } else if (caso == u"itemRecusado") {
            // The second item is of a product that does not exist.
            pedido(50, -1, 1, {{1, 2, "20.00"}, {999, 1, "5.00"}});
        } else if (caso == u"semUsuario") {
            // There is no WHERE, so every user row is flagged as removed. The order itself is
            // valid, and the expected -1 comes from the step that advances the next number.
            exec(QStringLiteral("UPDATE USUARIO SET REMOVIDO = 1"));
            pedido(50, -1, 1, {{1, 2, "20.00"}});
        } else {
            // Reached by "salvo", and by any name not listed above. The two items add up to 25.00
            // (20.00 + 5.00), which the test checks after a good save.
            pedido(50, -1, 1, {{1, 2, "20.00"}, {2, 1, "5.00"}});
        }
    }
};

// Whatever fails, nothing of the order stays and the next order number is
// as it was; the stored rows the case put there are untouched.
TEST_P(SalvarPedidoCasos, ResultCodesAndNothingHalfWritten)
{
    const CasoSalvar caso = GetParam();
    prepara(QString::fromLatin1(caso.nome));
    // Counted after prepara and before the save, so the later comparisons measure only what
    // adicionarPedido wrote.
    const int pedidosAntes = escalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).toInt();
    const int itensAntes = escalar(QStringLiteral("SELECT COUNT(*) FROM ITEMPEDIDO")).toInt();
    const int numeroAntes = numeroProximoPedido();

    auto c = controlador();
    EXPECT_EQ(c->adicionarPedido(), caso.resultado);
    // A non-empty text is compared with the whole list, so exactly one message is allowed. An
    // empty text demands an empty list.
    if (*caso.mensagem)
        EXPECT_EQ(c->mensagensRetorno, QStringList{QString::fromUtf8(caso.mensagem)});
    else
        EXPECT_TRUE(c->mensagensRetorno.isEmpty()) << c->mensagensRetorno.join(u'\n').toStdString();

    const int pedidosDepois = escalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).toInt();
    const int itensDepois = escalar(QStringLiteral("SELECT COUNT(*) FROM ITEMPEDIDO")).toInt();
    // The success branch is tied to the data of "salvo": two items, key 50 and a sum of 25.00.
    // Another case with result 0 would have to use the same figures.
    if (caso.resultado == 0) {
        EXPECT_EQ(pedidosDepois, pedidosAntes + 1);
        EXPECT_EQ(itensDepois, itensAntes + 2);
        // The sum is cast to text in SQL, so the comparison is on exact decimals and no
        // floating-point value comes in between.
        EXPECT_EQ(escalar(QStringLiteral("SELECT CAST(SUM(PRECO) AS VARCHAR(20)) FROM ITEMPEDIDO WHERE CODPEDIDO = 50")).toString(),
                  QStringLiteral("25.00"));
        EXPECT_EQ(numeroProximoPedido(), numeroAntes + 1);
    } else {
        EXPECT_EQ(pedidosDepois, pedidosAntes);
        EXPECT_EQ(itensDepois, itensAntes);
        EXPECT_EQ(numeroProximoPedido(), numeroAntes);
        // Looks for key 50 itself, because equal counts alone would not show which rows are there.
        EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO WHERE CODPEDIDO = 50")).toInt(), 0);
    }
    // Holds for success and failure alike: whichever step ends the save, its transaction must be
    // closed.
    EXPECT_FALSE(DmQuillotra::instance().inTransaction());
}

// The codes tell at which point the save stopped: -5 without items, -3 at the order row, -4 at an
// item, -1 at the next number. -3 and -4 share one message, so only the code distinguishes them.
INSTANTIATE_TEST_SUITE_P(
    Casos, SalvarPedidoCasos,
    ::testing::Values(
        CasoSalvar{"salvo", 0, ""},
        CasoSalvar{"semItens", -5, "Não é possível criar o pedido, pois nenhum produto foi comprado!"},
        CasoSalvar{"pedidoRecusado", -3, "Não foi possível adicionar o pedido no banco de dados!"},
        CasoSalvar{"itemRecusado", -4, "Não foi possível adicionar o pedido no banco de dados!"},
        CasoSalvar{"semUsuario", -1, "Não foi possível incrementar o número do próximo pedido na base de dados!"}),
    [](const ::testing::TestParamInfo<CasoSalvar> &i) { return std::string(i.param.nome); });

// Two orders advance the number by two.
TEST_F(SalvarPedidoTest, TheNumberAdvancesByTheOrdersWritten)
{
    produto(1, QStringLiteral("DIPIRONA"));
    pedido(50, -1, 1, {{1, 1, "1.00"}});
    // The second order is appended by hand to the set that already holds order 50, so a single
    // adicionarPedido call has two orders to write.
    pedidos.append();
    pedidos.fieldByName(QStringLiteral("CODPEDIDO")).setInteger(51);
    // These columns all get 1, a valid code for each reference; the key was set to 51 just before.
    for (const char *n : {"NUMPEDIDO", "CODSTATUSPEDIDO", "CODTIPOFATURAMENTO", "CODFORMACOMPRA", "CODCLIENTE",
                          "CODFILIAL", "CODUSUARIO", "CODLAYOUT", "CODLICENCA"})
        pedidos.fieldByName(QString::fromLatin1(n)).setInteger(1);
    pedidos.fieldByName(QStringLiteral("DATA")).setDate(QDate::currentDate());
    pedidos.fieldByName(QStringLiteral("HORAINICIAL")).setTime(QTime(9, 0));
    pedidos.fieldByName(QStringLiteral("HORAFINAL")).setTime(QTime(9, 0));
    pedidos.fieldByName(QStringLiteral("VALORTOTAL")).setMoney({});
    pedidos.fieldByName(QStringLiteral("DATAATUALIZACAO")).setDateTime(QDateTime::currentDateTime());
    pedidos.post();
    itensDoPedido(51, {{1, 3, "3.00"}}, 200);

    auto c = controlador();
    ASSERT_EQ(c->adicionarPedido(), 0);
    // The number starts at 10, so two written orders leave 12. A save that advanced it once per
    // call would leave 11.
    EXPECT_EQ(numeroProximoPedido(), 12);
    // One row for each order: the quantities 1 and 3 do not add rows.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM ITEMPEDIDO WHERE CODPEDIDO IN (50, 51)")).toInt(), 2);
}

// Inside the caller's transaction a failed save takes back only its own
// writes; the caller's earlier work stays for the caller to commit.
TEST_F(SalvarPedidoTest, InsideTheCallersTransactionOnlyItsOwnWritesAreTakenBack)
{
    produto(1, QStringLiteral("DIPIRONA"));
    // Order 7 stands for the caller's own work. Its number goes from 3 to 4 inside the caller's
    // transaction, which makes it easy to see whether that change survived.
    insere("PEDIDO", {{"CODPEDIDO", 7}, {"NUMPEDIDO", 3}});
    pedido(50, -1, 1, {{1, 2, "20.00"}, {999, 1, "5.00"}});

    DmQuillotra &conexao = DmQuillotra::instance();
    conexao.startTransaction();
    {
        // Runs on the transaction just started, not on one of its own, and is closed before the
        // save begins. Its update is therefore still uncommitted when the save fails.
        db::Statement q(*conexao.transaction(), QStringLiteral("UPDATE PEDIDO SET NUMPEDIDO = 4 WHERE CODPEDIDO = 7"));
        q.execute();
        q.close();
    }
    auto c = controlador();
    // The item of product 999 is refused after the order row was accepted, so there is something
    // to take back.
    EXPECT_EQ(c->adicionarPedido(), -4);
    // An ASSERT, because the commit below needs the transaction still open: a save that rolled
    // back everything would have ended it.
    ASSERT_TRUE(conexao.inTransaction());
    conexao.commit();
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO WHERE CODPEDIDO = 50")).toInt(), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT NUMPEDIDO FROM PEDIDO WHERE CODPEDIDO = 7")).toInt(), 4);
    // The next number is back at 10 as well, so the save's change to the user row was undone
    // together with the order.
    EXPECT_EQ(numeroProximoPedido(), 10);
}

// Another terminal on the same database: its own attachment and transaction,
// saving an order the way the controller does (user row, order, item).
class OutroTerminal
{
public:
    // Opens its own attachment to the given database file, so its uncommitted rows and locks act
    // on the controller as those of another program would.
    explicit OutroTerminal(const QString &banco)
        : m_banco(db::Database::attach(banco, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")))
        , m_tx(m_banco)
    {
    }

    // Writes the three rows and leaves the transaction open. Until commit() or rollback() is
    // called the rows stay uncommitted and the updated user row stays locked.
    void salva(int codPedido, int numPedido, int codItem)
    {
        // Stores the number after the one used: with numPedido 10 the next is 11.
        executa(QStringLiteral("UPDATE USUARIO SET NUMPROXPEDIDO = %1 WHERE CODUSUARIO = 1").arg(numPedido + 1));
        executa(QStringLiteral("INSERT INTO PEDIDO (CODPEDIDO, CODSTATUSPEDIDO, DATA, HORAINICIAL, HORAFINAL, VALORTOTAL,"
                               " CODTIPOFATURAMENTO, CODFORMACOMPRA, CODCLIENTE, CODFILIAL, CODUSUARIO, NUMPEDIDO,"
                               " CODLICENCA, DATAATUALIZACAO) VALUES (%1, 1, CURRENT_DATE, CURRENT_TIME, CURRENT_TIME,"
                               " 0, 1, -1, 1, 1, 1, %2, 5, CURRENT_TIMESTAMP)")
                    .arg(codPedido)
                    .arg(numPedido));
        executa(QStringLiteral("INSERT INTO ITEMPEDIDO (CODITEMPEDIDO, PRECO, CODPRODUTO, QUANTIDADE, CODPEDIDO,"
                               " DATAATUALIZACAO) VALUES (%1, 1, 1, 1, %2, CURRENT_TIMESTAMP)")
                    .arg(codItem)
                    .arg(codPedido));
    }
    void commit() { m_tx.commit(); }
    void rollback() { m_tx.rollback(); }

private:
    void executa(const QString &sql)
    {
        db::Statement q(m_tx, sql);
        q.execute();
    }

    // The order of these two members matters: the transaction is built on the attachment, so the
    // attachment must be constructed first and destroyed last.
    db::Database m_banco;
    db::Transaction m_tx;
};

// Which keys the other terminal takes. Those that equal 50, 101 or 102 clash with the keys the
// caller already holds.
struct CasoCorrida
{
    const char *nome;
    int codPedido, numPedido, codItem;   // what the other terminal stored first
};

class ChaveTomadaCasos : public PedidoTest, public ::testing::WithParamInterface<CasoCorrida>
{
};

// The caller took key 50, number 10 and item keys 101, 102 before another
// terminal stored some of them: the save takes new keys and the stored next
// number, and succeeds; the other terminal's order is untouched.
TEST_P(ChaveTomadaCasos, TheLosingSaveTakesNewKeysAndSucceeds)
{
    const CasoCorrida caso = GetParam();
    produto(1, QStringLiteral("DIPIRONA"));
    produto(2, QStringLiteral("AAS"));
    pedido(50, -1, 1, {{1, 2, "20.00"}, {2, 1, "5.00"}});
    pedidos.edit();
    // The order takes the current number, 10, before the other terminal stores the same one, so
    // the number in the set is stale by the time of the save.
    pedidos.fieldByName(QStringLiteral("NUMPEDIDO")).setInteger(numeroProximoPedido());
    pedidos.post();
    {
        // The inner block destroys the terminal after its commit, so the save meets stored rows
        // and not open locks.
        OutroTerminal outro(DmQuillotra::instance().databaseFile());
        outro.salva(caso.codPedido, caso.numPedido, caso.codItem);
        outro.commit();
    }

    auto c = controlador();
    ASSERT_EQ(c->adicionarPedido(), 0) << c->mensagensRetorno.join(u'\n').toStdString();
    EXPECT_TRUE(c->mensagensRetorno.isEmpty());
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).toInt(), 2);
    // One item of the other terminal plus our two.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM ITEMPEDIDO")).toInt(), 3);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(DISTINCT NUMPEDIDO) FROM PEDIDO")).toInt(), 2);
    EXPECT_EQ(escalar(QStringLiteral("SELECT NUMPEDIDO FROM PEDIDO WHERE CODPEDIDO = %1").arg(caso.codPedido)).toInt(),
              caso.numPedido);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM ITEMPEDIDO WHERE CODPEDIDO = %1").arg(caso.codPedido)).toInt(), 1);
    // Ours: the key the controller's set now holds, with both items.
    QVariant pacote;
    // The key is read back from the controller because the save may have replaced the 50 it was
    // given.
    c->getPedidoData(pacote);
    ds::DataSet nosso;
    nosso.setData(pacote.value<ds::DataPacket>());
    const int codigo = nosso.fieldByName(QStringLiteral("CODPEDIDO")).asInteger();
    EXPECT_NE(codigo, caso.codPedido);
    EXPECT_EQ(escalar(QStringLiteral("SELECT CAST(SUM(PRECO) AS VARCHAR(20)) FROM ITEMPEDIDO WHERE CODPEDIDO = %1").arg(codigo)).toString(),
              QStringLiteral("25.00"));
    // The other terminal used 10 and stored 11 as the next number, so ours gets 11 and leaves 12.
    EXPECT_EQ(escalar(QStringLiteral("SELECT NUMPEDIDO FROM PEDIDO WHERE CODPEDIDO = %1").arg(codigo)).toInt(), 11);
    EXPECT_EQ(numeroProximoPedido(), 12);
    EXPECT_FALSE(DmQuillotra::instance().inTransaction());
}

// "pedido" clashes on the order key alone, "item" on the key of our second item alone, and "ambos"
// on the order key and our first item. The number 10 clashes in all three.
INSTANTIATE_TEST_SUITE_P(Casos, ChaveTomadaCasos,
                         ::testing::Values(CasoCorrida{"pedido", 50, 10, 90}, CasoCorrida{"item", 60, 10, 102},
                                           CasoCorrida{"ambos", 50, 10, 101}),
                         [](const ::testing::TestParamInfo<CasoCorrida> &i) { return std::string(i.param.nome); });

// The other terminal's save is still open when ours starts and commits a
// moment later: ours waits for it, then takes the next key and number.
TEST_F(SalvarPedidoTest, ASaveInFlightOnAnotherTerminalIsWaitedFor)
{
    produto(1, QStringLiteral("DIPIRONA"));
    pedido(50, -1, 1, {{1, 2, "20.00"}});
    pedidos.edit();
    pedidos.fieldByName(QStringLiteral("NUMPEDIDO")).setInteger(10);
    pedidos.post();
    OutroTerminal outro(DmQuillotra::instance().databaseFile());
    outro.salva(50, 10, 101);
    // The thread uses outro by reference, so it must be joined before outro is destroyed.
    std::thread depois([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        outro.commit();
    });

    auto c = controlador();
    const int resultado = c->adicionarPedido();
    // Joined before the ASSERT, which returns on failure: leaving the function with a joinable
    // thread would terminate the whole test program.
    depois.join();
    ASSERT_EQ(resultado, 0) << c->mensagensRetorno.join(u'\n').toStdString();
    // 50/10 is the other terminal's order and 51/11 is ours, moved on by one in both key and
    // number.
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODPEDIDO || '/' || NUMPEDIDO FROM PEDIDO ORDER BY CODPEDIDO")),
              (QStringList{QStringLiteral("50/10"), QStringLiteral("51/11")}));
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM ITEMPEDIDO WHERE CODPEDIDO = 51")).toInt(), 1);
    EXPECT_EQ(numeroProximoPedido(), 12);
}

// A terminal that never lets go: the save gives up after its bounded tries,
// writes nothing and says the orders were not written.
TEST_F(SalvarPedidoTest, ARowHeldForeverEndsTheRetriesWithAFailure)
{
    produto(1, QStringLiteral("DIPIRONA"));
    pedido(50, -1, 1, {{1, 2, "20.00"}});
    OutroTerminal outro(DmQuillotra::instance().databaseFile());
    // Order 70 and item 170 are keys our order does not use, so no duplicate key stops it. What
    // both terminals write to is the user row, and it stays locked.
    outro.salva(70, 10, 170);

    QElapsedTimer tempo;
    tempo.start();
    auto c = controlador();
    EXPECT_EQ(c->adicionarPedido(), -3);
    // Bounds the complete run, creation of the controller included. Without a limit on the tries
    // the save would hang here.
    EXPECT_LT(tempo.elapsed(), 5000);
    EXPECT_EQ(c->mensagensRetorno, QStringList{QStringLiteral("Não foi possível adicionar o pedido no banco de dados!")});
    // Rolled back before the reads, so the other order is gone too: hence no orders at all, and a
    // next number of 10 rather than the 11 that terminal had set.
    outro.rollback();
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).toInt(), 0);
    EXPECT_EQ(numeroProximoPedido(), 10);
    EXPECT_FALSE(DmQuillotra::instance().inTransaction());
}
