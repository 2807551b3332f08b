#include "TelaFixture.h"

#include "screens/order/search/BuscaProdutos.h"
#include "screens/order/search/uDmBuscaProdutos.h"

using namespace telatest;

namespace {

const QString kFixa = QStringLiteral("FIXA");

// Customer 1 (SP) at branch 1 (SP) buys in its mode 7 ("Z007") under
// billing type 1. Promotional conditions of the customer, each the child
// of an original mode under its own billing type:
//   20 "Z200_P" PROMO PELUVIA (original 21 "Z200", billing type 2): products 1, 2, 4
//   30 "Z300_N" PROMO NOX J   (original 31 "Z300", billing type 3): product 1
//   40 "Z400_B" BONUS PELUVIA (original 41 "Z400", billing type 4): product 4
// Products 1..4 cost 10.00, 20.00, 30.00, 40.00 through A910 for SP;
// product 3 is in no other condition.
class OutrasCondicoesTest : public TelaTest
{
protected:
    void SetUp() override
    {
        TelaTest::SetUp();
        (*configuracao)->SEPARARPEDIDOS = 1;
        exec("UPDATE CLIENTE SET ESTADO = 'SP', CATEGORIALISTAPRECO = '01' WHERE CODCLIENTE = 1");
        exec("UPDATE FILIAL SET UF = 'SP' WHERE CODFILIAL = 1");
        condicaoDoCliente(7, "Z007", "A PRAZO");
        for (int p = 1; p <= 4; ++p) {
            produto(p, QStringLiteral("PRODUTO %1").arg(p));
            insere("A910", {{"CODA910", p}, {"CODPRODUTO", p}, {"ESTADOCLIENTE", "SP"},
                            {"MONTANTE", QStringLiteral("%1.00").arg(p * 10)}});
        }
        promocional(20, "Z200_P", "PROMO PELUVIA", {1, 2, 4});
        promocional(30, "Z300_N", "PROMO NOX J", {1});
        promocional(40, "Z400_B", "BONUS PELUVIA", {4});
        original(21, "Z200", 2);
        original(31, "Z300", 3);
        original(41, "Z400", 4);
    }

    // A promotional mode of customer 1 giving 5 % on the products.
    void promocional(int cod, const char *fornec, const char *descricao, std::initializer_list<int> produtos)
    {
        formaDeCompra(cod, QString::fromLatin1(fornec), QString::fromLatin1(descricao));
        insere("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", cod}, {"CODCLIENTE", 1}, {"CODFORMADECOMPRA", cod}});
        insere("DESCONTO", {{"CODDESCONTO", cod}, {"GRANULARIDADE", 2}, {"PRIORIDADE", 1}});
        insere("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", cod}, {"CODFORMADECOMPRA", cod}, {"CODDESCONTO", cod}});
        for (int p : produtos)
            insere("ITEMDESCONTO", {{"CODITEMDESCONTO", cod * 10 + p}, {"CODDESCONTO", cod}, {"CODPRODUTO", p},
                                    {"DESCONTO", "5.00"}});
    }

    // The mode a promotional code belongs to, under its billing type.
    void original(int cod, const char *fornec, int tipoFaturamento)
    {
        formaDeCompra(cod, QString::fromLatin1(fornec), QStringLiteral("ORIGINAL %1").arg(cod));
        insere("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", tipoFaturamento},
                                   {"CODTIPOFATURAMENTOFORNEC", QStringLiteral("T%1").arg(tipoFaturamento)},
                                   {"DESCRICAO", "PROMOCIONAL"}});
        insere("FORMADECOMPRATIPOFATURAMENTO", {{"CODFORMADECOMPRATIPOFAT", cod}, {"CODFORMADECOMPRA", cod},
                                                {"CODTIPOFATURAMENTO", tipoFaturamento}});
    }

    // A new order (code 1, number 10) in mode 7 with one unit of each
    // product, not yet stored.
    TelaGravando &pedidoNovo(const QString &classe, const std::vector<int> &produtos)
    {
        exec("UPDATE TIPOFATURAMENTO SET DESCRICAO = :D WHERE CODTIPOFATURAMENTO = 1", {{"D", classe}});
        TelaGravando &t = abre();
        t.classeSel = 1;
        t.cdsPedido.edit();
        for (const char *n : {"CODCLIENTE", "CODFILIAL", "CODTIPOFATURAMENTO"})
            t.cdsPedido.fieldByName(QString::fromLatin1(n)).setInteger(1);
        t.cdsPedido.fieldByName("CODFORMACOMPRA").setInteger(7);
        t.cdsPedido.fieldByName("CODFORMADECOMPRAFORNEC").setString("Z007");
        t.cdsPedido.post();
        for (int p : produtos) {
            t.cdsItemPedido.append();
            t.cdsItemPedido.fieldByName("CODITEMPEDIDO").setInteger(t.proximoCodItemPedido++);
            t.cdsItemPedido.fieldByName("CODPEDIDO").setInteger(1);
            t.cdsItemPedido.fieldByName("CODPRODUTO").setInteger(p);
            t.cdsItemPedido.fieldByName("QUANTIDADE").setInteger(1);
            t.cdsItemPedido.fieldByName("PRECO").setMoney(core::Money::fromInteger(p * 10));
            t.cdsItemPedido.fieldByName("PESO").setMoney(core::Money::fromInteger(p));
            t.cdsItemPedido.fieldByName("DATAATUALIZACAO").setDateTime(QDateTime::currentDateTime());
            t.cdsItemPedido.post();
        }
        return t;
    }

    // The stored order 5 (number 9) in mode 7 with two units of each
    // product, opened for edition.
    TelaGravando &pedidoGravado5(const QString &classe, const std::vector<std::pair<int, int>> &itens)
    {
        exec("UPDATE TIPOFATURAMENTO SET DESCRICAO = :D WHERE CODTIPOFATURAMENTO = 1", {{"D", classe}});
        pedidoGravado(5, 9, 7, " ", itens);
        exec("UPDATE PEDIDO SET CODFORMADECOMPRAFORNEC = 'Z007' WHERE CODPEDIDO = 5");
        TelaGravando &t = abre(5);
        EXPECT_EQ(t.classeSel, 1);
        return t;
    }

    // Answers the split question, recording the conditions offered; with
    // "Sim" the condition of that description is chosen.
    void responde(TelaGravando &t, bool sim, const QString &escolha = QStringLiteral("PROMO PELUVIA"))
    {
        t.perguntarSeparacao = [this, sim, escolha](ds::DataSet &condicoes) {
            oferecidas.clear();
            for (int i = 0; i < condicoes.recordCount(); ++i) {
                oferecidas << condicoes.rowAt(i).asString(QStringLiteral("FCOMPRA_DESCRICAO"));
                if (oferecidas.last() == escolha)
                    condicoes.setRecNo(i + 1);
            }
            ++perguntas;
            return sim;
        };
    }

    // "<order>:<product>x<quantity>=<price>" of each item, in order.
    static QStringList itens(ds::DataSet &d)
    {
        QStringList r;
        for (int i = 0; i < d.recordCount(); ++i) {
            const ds::Row l = d.rowAt(i);
            r << QStringLiteral("%1:%2x%3=%4")
                     .arg(l.asInteger(QStringLiteral("CODPEDIDO")))
                     .arg(l.asInteger(QStringLiteral("CODPRODUTO")))
                     .arg(l.asInteger(QStringLiteral("QUANTIDADE")))
                     .arg(l.asMoney(QStringLiteral("PRECO")).toString(2, u'.', QChar()));
        }
        return r;
    }

    // "<code>/<number> mode <mode> (<supplier code>) billing <type> '<typed>'" of each order row.
    static QStringList pedidos(ds::DataSet &d)
    {
        QStringList r;
        for (int i = 0; i < d.recordCount(); ++i) {
            const ds::Row l = d.rowAt(i);
            r << QStringLiteral("%1/%2 mode %3 (%4) billing %5 '%6'")
                     .arg(l.asInteger(QStringLiteral("CODPEDIDO")))
                     .arg(l.asInteger(QStringLiteral("NUMPEDIDO")))
                     .arg(l.asInteger(QStringLiteral("CODFORMACOMPRA")))
                     .arg(l.asString(QStringLiteral("CODFORMADECOMPRAFORNEC")).trimmed())
                     .arg(l.asInteger(QStringLiteral("CODTIPOFATURAMENTO")))
                     .arg(l.asString(QStringLiteral("FORMADECOMPRA")).trimmed());
        }
        return r;
    }

    // What the database holds: orders "<code>|<number>|<mode>|<billing type>|<total>",
    // items "<code>|<order>|<product>|<quantity>|<price>", and the user's next number.
    QStringList estadoDoBanco()
    {
        db::Database d = banco();
        return testsupport::column(d, QStringLiteral("SELECT CODPEDIDO || '|' || NUMPEDIDO || '|' || CODFORMACOMPRA"
                                                     " || '|' || CODTIPOFATURAMENTO || '|' || CAST(VALORTOTAL AS"
                                                     " NUMERIC(15, 2)) FROM PEDIDO ORDER BY CODPEDIDO"))
               + testsupport::column(d, QStringLiteral("SELECT CODITEMPEDIDO || '|' || CODPEDIDO || '|' || CODPRODUTO"
                                                       " || '|' || QUANTIDADE || '|' || CAST(PRECO AS NUMERIC(15, 2))"
                                                       " FROM ITEMPEDIDO ORDER BY CODITEMPEDIDO"))
               + QStringList{QStringLiteral("next %1").arg(numeroProximoPedido())};
    }

    QStringList oferecidas;
    int perguntas = 0;
};

struct CasoSeparacao
{
    const char *nome;
    const char *classe;
    int separar;                  // SEPARARPEDIDOS
    std::vector<int> produtos;
    bool sim;                     // the answer when asked
    const char *escolha;          // the condition chosen with "Sim"
    QStringList oferecidas;       // empty: not asked
    int estado;                   // split state afterwards
    QStringList pedidos, itens;   // the order set afterwards
    QStringList totais;           // VALORTOTAL of each order
};

} // namespace

// The split of a new order: who is asked, which conditions are offered
// ("NOX J" wins), and what each order holds afterwards. The second order
// takes the next code and number after the order's own (1 and 10), the
// mode its promotional code belongs to, and prices of that condition.
TEST_F(OutrasCondicoesTest, SplitPlanner)
{
    const QString proprio = QStringLiteral("1/10 mode 7 (Z007) billing 1 ''");
    const CasoSeparacao casos[] = {
        {"two of three in PELUVIA", "FIXA", 1, {2, 3, 4}, true, "PROMO PELUVIA", {"BONUS PELUVIA", "PROMO PELUVIA"}, 1,
         {proprio, "2/11 mode 21 (Z200) billing 2 ''"}, {"1:3x1=30.00", "2:2x1=20.00", "2:4x1=40.00"},
         {"30.00", "60.00"}},
        {"the other condition chosen", "FIXA", 1, {2, 3, 4}, true, "BONUS PELUVIA",
         {"BONUS PELUVIA", "PROMO PELUVIA"}, 1, {proprio, "2/11 mode 41 (Z400) billing 4 ''"},
         {"1:2x1=20.00", "1:3x1=30.00", "2:4x1=40.00"}, {"50.00", "40.00"}},
        {"NOX J beats PELUVIA", "negociada ", 1, {1, 2, 3}, true, "PROMO NOX J", {"PROMO NOX J"}, 1,
         {proprio, "2/11 mode 31 (Z300) billing 3 ''"}, {"1:2x1=20.00", "1:3x1=30.00", "2:1x1=10.00"},
         {"50.00", "10.00"}},
        {"declined", "FIXA", 1, {2, 3}, false, "", {"PROMO PELUVIA"}, 2, {proprio}, {"1:2x1=20.00", "1:3x1=30.00"},
         {"0.00"}},
        {"nothing to split", "FIXA", 1, {3}, true, "", {}, 2, {proprio}, {"1:3x1=30.00"}, {"0.00"}},
        {"class NORMAL", "NORMAL", 1, {2, 3}, true, "", {}, 0, {proprio}, {"1:2x1=20.00", "1:3x1=30.00"}, {"0.00"}},
        {"SEPARARPEDIDOS 0", "FIXA", 0, {2, 3}, true, "", {}, 0, {proprio}, {"1:2x1=20.00", "1:3x1=30.00"}, {"0.00"}},
    };
    for (const CasoSeparacao &c : casos) {
        SCOPED_TRACE(c.nome);
        (*configuracao)->SEPARARPEDIDOS = c.separar;
        visao = {};
        perguntas = 0;
        oferecidas.clear();
        TelaGravando &t = pedidoNovo(QString::fromLatin1(c.classe), c.produtos);
        responde(t, c.sim, QString::fromLatin1(c.escolha));
        const int primeiroCodItem = t.proximoCodItemPedido;
        EXPECT_TRUE(t.separaProdutosOutrasCondicoes());
        EXPECT_EQ(perguntas, c.oferecidas.isEmpty() ? 0 : 1);
        EXPECT_EQ(oferecidas, c.oferecidas);
        EXPECT_EQ(t.estadoSeparacao, c.estado);
        EXPECT_EQ(t._flagDividirPedido, c.pedidos.size() == 2);
        EXPECT_EQ(pedidos(t.cdsPedido), c.pedidos);
        EXPECT_EQ(itens(t.cdsItemPedido), c.itens);
        QStringList totais;
        for (int i = 0; i < t.cdsPedido.recordCount(); ++i)
            totais << t.cdsPedido.rowAt(i).asMoney(QStringLiteral("VALORTOTAL")).toString(2, u'.', QChar());
        EXPECT_EQ(totais, c.totais);
        // The moved items get the screen's next item codes.
        QList<int> codigos;
        for (int i = 0; i < t.cdsItemPedido.recordCount(); ++i) {
            if (t.cdsItemPedido.rowAt(i).asInteger(QStringLiteral("CODPEDIDO")) == 2)
                codigos << t.cdsItemPedido.rowAt(i).asInteger(QStringLiteral("CODITEMPEDIDO"));
        }
        QList<int> esperados;
        for (int cod = primeiroCodItem; cod < t.proximoCodItemPedido; ++cod)
            esperados << cod;
        EXPECT_EQ(codigos, esperados);
        // Asked once: F9 again without a change does not ask again.
        EXPECT_TRUE(t.separaProdutosOutrasCondicoes());
        EXPECT_EQ(perguntas, c.oferecidas.isEmpty() ? 0 : 1);
        EXPECT_FALSE(t.buscador->modulo().cdsOutrasCondicoesPagamento.isActive());
        EXPECT_FALSE(t.buscador->modulo().cdsItemPedidoCondicaoPagamento.isActive());
    }
}

// F9 on a stored order: its second order takes the next code (6) and the
// user's next number (10) as they are; both orders are saved in one go, the
// number advances once and the screen closes finished.
TEST_F(OutrasCondicoesTest, F9SplitsAStoredOrderAndSavesBoth)
{
    TelaGravando &t = pedidoGravado5(kFixa, {{2, 2}, {3, 2}});
    responde(t, true);
    visao.setHabilitado(Controle::F9, true);
    t.F9();
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(pedidos(t.cdsPedido),
              (QStringList{"5/9 mode 7 (Z007) billing 1 ''", "6/10 mode 21 (Z200) billing 2 ''"}));
    EXPECT_EQ(t.flagEnviarPedido, 1);
    EXPECT_EQ(visao.pedidosFechar, 1);
    EXPECT_EQ(estadoDoBanco(), (QStringList{"5|9|7|1|60.00", "6|10|21|2|40.00", "501|5|3|2|60.00",
                                            QStringLiteral("%1|6|2|2|40.00").arg(t.proximoCodItemPedido - 1),
                                            "next 11"}));
}

// Every product belongs to the chosen condition: the order itself moves,
// with the warning, and is priced there; no second order. Saved, a stored
// order still advances the user's number by one, so that number is
// skipped.
TEST_F(OutrasCondicoesTest, WholeOrderMoves)
{
    TelaGravando &t = pedidoGravado5(kFixa, {{2, 2}, {4, 1}});
    responde(t, true);
    ASSERT_TRUE(t.separaProdutosOutrasCondicoes());
    EXPECT_EQ(oferecidas, (QStringList{"BONUS PELUVIA", "PROMO PELUVIA"}));
    ASSERT_FALSE(visao.mensagens.isEmpty());
    EXPECT_EQ(visao.mensagens.last().tipo, QStringLiteral("AVIS"));
    EXPECT_EQ(visao.mensagens.last().texto,
              QStringLiteral("A condição de pagamento do pedido atual será alterada para \"PROMO PELUVIA\", pois "
                             "todos os produtos\r\nda cesta de compras pertencem a esta condição.\r\r\nObservação: O "
                             "pedido não será separado!"));
    EXPECT_EQ(visao.mensagens.last().legenda, QStringLiteral("Pedido"));
    EXPECT_EQ(pedidos(t.cdsPedido), QStringList{"5/9 mode 21 (Z200) billing 2 ''"});
    EXPECT_EQ(itens(t.cdsItemPedido), (QStringList{"5:2x2=40.00", "5:4x1=40.00"}));
    EXPECT_EQ(t.cdsPedido.fieldByName("CODTIPOFATURAMENTOFORNEC").asString(), QStringLiteral("T2"));
    EXPECT_TRUE(t._flagDividirPedido);

    EXPECT_TRUE(t.salvarPedidoseFecharTela());
    EXPECT_EQ(estadoDoBanco(), (QStringList{"5|9|21|2|80.00", "500|5|2|2|40.00", "501|5|4|1|40.00", "next 11"}));
}

// A failure at any step of saving a split leaves the database as it was,
// shows that step's message and closes the screen unfinished; a new
// order's split advances the number by two when it succeeds.
TEST_F(OutrasCondicoesTest, FailedSaveChangesNothing)
{
    testsupport::immediate(banco(), QStringLiteral("CREATE EXCEPTION FALHA_TESTE 'falha no teste'"));
    const struct { const char *nome, *gatilho, *mensagem; } casos[] = {
        {"orders", "CREATE TRIGGER FALHA FOR PEDIDO ACTIVE BEFORE INSERT AS BEGIN"
                   " IF (NEW.CODPEDIDO = 2) THEN EXCEPTION FALHA_TESTE; END",
         "Não foi possível gravar o pedido no banco de dados!\r\nPedido não finalizado!"},
        {"items", "CREATE TRIGGER FALHA FOR ITEMPEDIDO ACTIVE BEFORE INSERT AS BEGIN"
                  " IF (NEW.CODPRODUTO = 4) THEN EXCEPTION FALHA_TESTE; END",
         "Não foi possível gravar os itens do pedido no banco de dados!\r\nPedido não finalizado!"},
        {"number", "CREATE TRIGGER FALHA FOR USUARIO ACTIVE BEFORE UPDATE AS BEGIN EXCEPTION FALHA_TESTE; END",
         "Não foi possível incrementar o número do próximo pedido na base de dados!\r\nPedido não finalizado!"},
        {"none", nullptr, nullptr},
    };
    const QStringList antes = estadoDoBanco();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.gatilho)
            testsupport::immediate(banco(), QString::fromLatin1(c.gatilho));
        visao = {};
        TelaGravando &t = pedidoNovo(kFixa, {2, 3, 4});
        responde(t, true);
        ASSERT_TRUE(t.separaProdutosOutrasCondicoes());
        ASSERT_EQ(t.cdsPedido.recordCount(), 2);
        EXPECT_EQ(t.salvarPedidoseFecharTela(), c.gatilho == nullptr);
        EXPECT_EQ(visao.pedidosFechar, 1);
        if (c.gatilho) {
            EXPECT_EQ(t.flagEnviarPedido, 0);
            EXPECT_EQ(estadoDoBanco(), antes);
            ASSERT_EQ(visao.mensagens.size(), 1);
            EXPECT_EQ(visao.mensagens[0].tipo, QStringLiteral("ERRO"));
            EXPECT_EQ(visao.mensagens[0].texto, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(visao.mensagens[0].legenda, QStringLiteral("Pedidos"));
            testsupport::immediate(banco(), QStringLiteral("DROP TRIGGER FALHA"));
        } else {
            EXPECT_EQ(t.flagEnviarPedido, 1);
            const QStringList b = estadoDoBanco();
            EXPECT_EQ(b.mid(0, 2), (QStringList{"1|10|7|1|30.00", "2|11|21|2|60.00"}));
            EXPECT_EQ(b.size(), 6);
            EXPECT_EQ(b.last(), QStringLiteral("next 12"));
        }
    }
}

// Basket marks and F12: under FIXA a product sold in another condition is
// coloured and F12 follows the basket's row while the product result is
// closed, and the product grid's mark while it is open; F12 shows the
// product's other conditions. Under NORMAL nothing is marked.
TEST_F(OutrasCondicoesTest, MarksAndF12)
{
    struct Caso { const char *classe; QStringList cores; bool f12; };
    for (const Caso &c : {Caso{"FIXA", {"00FF0000", ""}, true}, Caso{"NORMAL", {"", ""}, false}}) {
        SCOPED_TRACE(c.classe);
        visao = {};
        TelaGravando &t = pedidoNovo(QString::fromLatin1(c.classe), {2, 3});
        QStringList mostrados;
        t.buscador->setMostrarCondicoes([&](const QString &descricao, ds::DataSet &, ds::DataSet &condicoes) {
            mostrados << descricao;
            for (int i = 0; i < condicoes.recordCount(); ++i)
                mostrados << condicoes.rowAt(i).asString(QStringLiteral("FCOMPRA_DESCRICAO"));
        });
        ds::DataSet &cesta = t.cdsItemPedidoProduto;
        cesta.close();
        cesta.setFieldDefs({{QStringLiteral("CODPRODUTO"), ds::FieldType::Integer},
                            {QStringLiteral("PRODUTODESCRICAO"), ds::FieldType::Text},
                            {QStringLiteral("COREXIBICAO"), ds::FieldType::Text}});
        cesta.open();
        cesta.appendRecord({qint64(2), QStringLiteral("PRODUTO 2"), QStringLiteral("00FF0000")});
        cesta.appendRecord({qint64(3), QStringLiteral("PRODUTO 3"), QStringLiteral("00FF0000")});
        t.colorirProdutosOutrasCondicoes();
        QStringList cores;
        for (int i = 0; i < cesta.recordCount(); ++i)
            cores << cesta.rowAt(i).asString(QStringLiteral("COREXIBICAO"));
        EXPECT_EQ(cores, c.cores);
        EXPECT_EQ(cesta.currentRow(), 1);
        EXPECT_TRUE(visao.habilitado(Controle::GradeCesta));

        cesta.first();
        t.linhaCestaAlterada();
        EXPECT_EQ(visao.habilitado(Controle::F12), c.f12);
        t.spbVerCondicoesClick();
        EXPECT_EQ(mostrados, c.f12 ? QStringList({"PRODUTO 2", "PROMO PELUVIA"}) : QStringList());
        cesta.last();
        t.linhaCestaAlterada();
        EXPECT_FALSE(visao.habilitado(Controle::F12));

        // An open product result leads: its row's mark decides.
        ds::DataSet &produtos = t.cdsPrecoProduto;
        produtos.close();
        produtos.setFieldDefs({{QStringLiteral("CODPRODUTO"), ds::FieldType::Integer},
                               {QStringLiteral("DESCRICAO"), ds::FieldType::Text},
                               {QStringLiteral("PRODUTOOUTRACONDICAO"), ds::FieldType::Integer}});
        produtos.open();
        produtos.appendRecord({qint64(1), QStringLiteral("PRODUTO 1"), qint64(1)});
        produtos.appendRecord({qint64(3), QStringLiteral("PRODUTO 3"), ds::Value()});
        produtos.first();
        t.linhaProdutosAlterada();
        EXPECT_EQ(visao.habilitado(Controle::F12), c.f12);
        EXPECT_EQ(t.linhaProdutoEmOutraCondicao(0), true);
        EXPECT_EQ(t.linhaProdutoEmOutraCondicao(1), false);
        mostrados.clear();
        t.spbVerCondicoesClick();
        EXPECT_EQ(mostrados, c.f12 ? QStringList({"PRODUTO 1", "PROMO NOX J", "PROMO PELUVIA"}) : QStringList());
        t.linhaCestaAlterada(); // the basket does not decide while the result is open
        EXPECT_EQ(visao.habilitado(Controle::F12), c.f12);
        produtos.last();
        t.linhaProdutosAlterada();
        EXPECT_FALSE(visao.habilitado(Controle::F12));
    }
}

// A database error while the split looks for other conditions: the error
// box, F9 stops, nothing was split and the lists are closed.
TEST_F(OutrasCondicoesTest, FailedSplitStopsF9)
{
    testsupport::immediate(banco(), QStringLiteral("CREATE EXCEPTION FALHA_TESTE 'falha no teste'"));
    testsupport::immediate(
        banco(), QStringLiteral("ALTER PROCEDURE BUSCA_DESC_PRODUTOS_CONDICAO (I_CODFORMADECOMPRAFORNEC VARCHAR(256),"
                                " I_CODCLIENTE INTEGER = 0, I_CODPRODUTO INTEGER = 0) RETURNS (CODPRODUTO INTEGER,"
                                " FCOMPRA_CODFORMADECOMPRA INTEGER, FCOMPRA_CODFORMADECOMPRAFORNEC VARCHAR(256),"
                                " FCOMPRA_DESCRICAO VARCHAR(256), DESCONTO DECIMAL(10,2)) AS BEGIN"
                                " EXCEPTION FALHA_TESTE; SUSPEND; END"));
    TelaGravando &t = pedidoNovo(kFixa, {2, 3});
    responde(t, true);
    EXPECT_FALSE(t.separaProdutosOutrasCondicoes());
    EXPECT_EQ(perguntas, 0);
    EXPECT_FALSE(t._flagDividirPedido);
    EXPECT_FALSE(t.postsDoPrograma);
    EXPECT_EQ(t.cdsPedido.recordCount(), 1);
    ASSERT_EQ(visao.mensagens.size(), 1);
    EXPECT_EQ(visao.mensagens[0].tipo, QStringLiteral("ERRO"));
    EXPECT_TRUE(visao.mensagens[0].texto.startsWith(
        QStringLiteral("Erro ao separar os produtos em outras Condições de pagamento num novo pedido!\r\r\nClique no "
                       "botão \"F10 Fechar\" e edite ou crie um novo pedido novamente!\r\r\nMotivo: ")));
    EXPECT_TRUE(visao.mensagens[0].texto.contains(QStringLiteral("falha no teste")));
    EXPECT_FALSE(t.buscador->modulo().qryOutrasCondicoesProdutos.cds.isActive());
}
