/*
 * Tests how the order screen checks, validates, saves and finishes an order, against a real test
 * database and a recording view. The fixture stores master data and one discount rule, opens a
 * screen with conditions chosen, and puts products into its in-memory datasets. The tests then
 * call the screen's save, F11 or F9 and compare three things: messages in the view, flags and
 * dataset state, and a text snapshot of the stored rows. Basket and split steps are replaced by
 * recorders, so their order can be compared without running them. The view outlives the screens,
 * so loops reset it before opening the next one.
 */
#include "TelaFixture.h"

#include "foundation/config/Configuracao.h"

using namespace telatest;
using pedidotela::TelaPedido;
using Etapa = TelaPedido::EtapaGravacao;

namespace {

// Shared by the two error boxes tested here, the one for the commercial conditions and the one for
// saving; both put it between the headline and the reason.
const QString kFechar = QStringLiteral("Clique no botão \"F10 Fechar\" e edite ou crie um novo pedido novamente!");
// Starts with its own line break because the tests append it directly to the sentence that names
// the failed limit.
const QString kRecusa = QStringLiteral("\r\nO pedido poderá ser recusado pelo faturamento e os descontos e os prazos "
                                       "não serão válidos.");
const QString kAtende = QStringLiteral("O pedido atende a quantidade e valores mínimos e máximos da condição de "
                                       "pagamento!\r\nOs descontos e os prazos do pedido serão válidos!");

// The screen with the steps of the basket and of the split recorded.
class TelaValidando : public TelaGravando
{
public:
    using TelaGravando::TelaGravando;

    void salvarCacheQuantidades() override { passos << QStringLiteral("cache"); }
    void atualizaCestaItensProdutos() override { passo(QStringLiteral("cesta->itens")); }
    // The flag becomes part of the recorded name, so "quantidades:1" also proves that the call was
    // made with items.
    void atualizaQuantidadeProdutos(bool comItens) override { passo(QStringLiteral("quantidades:%1").arg(comItens)); }
    void aplicarDescontoPrazo(int tipo) override { passo(QStringLiteral("descontos:%1").arg(tipo)); }
    // Stands in for the split: separou sets the flag F9 looks at afterwards, and separacaoOk is
    // the result F9 gets. No order row is added here.
    bool separaProdutosOutrasCondicoes() override
    {
        passos << QStringLiteral("separa");
        _flagDividirPedido = separou;
        return separacaoOk;
    }
    // Records the call and stores nothing, sends no close request and leaves flagEnviarPedido
    // alone. A test that reaches it therefore still expects zero orders in the database.
    bool salvarPedidoseFecharTela() override
    {
        passos << QStringLiteral("salva separados");
        return true;
    }

    void passo(const QString &nome) { passos << nome; }

    // Steps in call order. Nothing in this class clears the list, so a test that runs a second
    // action on the same screen must clear it first.
    QStringList passos;
    // The defaults describe a split that succeeded without dividing anything, which lets F9 go on
    // to the normal save.
    bool separou = false;
    bool separacaoOk = true;
};

// Fixture for the save tests. Each test gets customer conditions, three products and one limit
// rule, and picks its own limits with limites().
class GravacaoTest : public TelaTest
{
protected:
    // The base set-up runs first because the UPDATE on FILIAL needs branch 1 to exist already;
    // without the row it would change nothing and raise no error.
    void SetUp() override
    {
        TelaTest::SetUp();
        // Unit -1 is the one poeItem writes into its items.
        insere("UNIDADEVENDA", {{"CODUNIDADEVENDA", -1}, {"CODUNIDADEESTOQUE", -1}, {"DATAATUALIZACAO", QDateTime::currentDateTime()}});
        exec("UPDATE FILIAL SET UF = 'AC' WHERE CODFILIAL = 1");
        produto(5, "DIPIRONA");
        produto(6, "DORFLEX");
        produto(7, "ENO");
        // Mode 7 of the customer; its limits come from the rule of mode "Z007_1".
        condicaoDoCliente(7, "Z007", "A PRAZO");
        formaDeCompra(17, "Z007_1", "REGRA");
        // The limits are found through two rows: PESQUISADESCONTO ties mode 17 ("Z007_1") to
        // discount 1, and DESCONTO holds the values. Deleting the first is how a test gets a mode
        // without limits.
        insere("DESCONTO", {{"CODDESCONTO", 1}, {"PRIORIDADE", 1}});
        insere("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 1}, {"CODTIPOFATURAMENTO", -1}, {"CODFORMADECOMPRA", 17},
                                    {"CODDESCONTO", 1}});
    }

    // Rewrites the limits of the discount rule; 0 switches a limit off, so (0, 0, "300.00", "0")
    // leaves just a minimum value of 300.00. There is no WHERE, so a second DESCONTO row would get
    // the same limits.
    void limites(int qMin, int qMax, const char *vMin, const char *vMax)
    {
        exec("UPDATE DESCONTO SET QUANTIDADEMINIMA = :A, QUANTIDADEMAXIMA = :B, VALORMINIMO = :C, VALORMAXIMO = :D",
             {{"A", qMin}, {"B", qMax}, {"C", QString::fromLatin1(vMin)}, {"D", QString::fromLatin1(vMax)}});
    }

    // The screen (0: a new order) with the conditions chosen down to mode 7,
    // or to a typed code when `digitada` is given.
    TelaValidando &abreComCondicao(int codPedido = 0, const char *digitada = nullptr)
    {
        // Kept in its derived type so that the recorders stay reachable after the screen is handed
        // to tela. That assignment replaces the previous screen, so a reference from an earlier
        // call must not be used again.
        auto nova = std::make_unique<TelaValidando>(visao, pacotes);
        TelaValidando &t = *nova;
        tela = std::move(nova);
        // Must be set before ativar(), which opens the order this code selects.
        t.codPedidoParam = codPedido;
        t.ativar();
        // Row -2 of the condition list is the entry for a typed code; 7 is the customer's mode
        // from SetUp.
        const qint64 cod = digitada ? -2 : 7;
        // escolhido() acts on the current row, so the list has to stand on the wanted condition
        // first. A failed locate is reported here instead of showing up later as a wrong order.
        EXPECT_TRUE(t.cdsTV.locate(QStringLiteral("CODFORMADECOMPRA"), ds::Value(cod)));
        t.escolhido(Controle::CondicaoPagamento);
        if (digitada) {
            // The text goes in before Enter is simulated, because the handler reads it from the
            // view.
            visao.setTexto(Controle::CondicaoDigitada, QString::fromLatin1(digitada));
            t.condicaoDigitadaEnter();
        }
        visao.setTexto(Controle::Prazo, QStringLiteral("30 / 60 dia(s)"));
        // Drops whatever opening and choosing may have shown, so tests can count just the messages
        // of the action under test.
        visao.mensagens.clear();
        return t;
    }

    // A product put into the items and, unless `soItens`, into the basket as
    // the basket does it.
    void poeItem(TelaPedido &t, int produto, int quantidade, const char *linha, const char *peso = "0",
                 bool soItens = false)
    {
        // Takes the code from the screen's own counter, as the screen does for its items. A test
        // can therefore force a duplicate key by changing the counter beforehand.
        const int cod = t.proximoCodItemPedido++;
        const core::Money valor = pedidotest::dinheiro(linha);
        ds::DataSet &itens = t.cdsItemPedido;
        itens.append();
        const auto f = [&](const char *n) { return itens.fieldByName(QString::fromLatin1(n)); };
        f("CODITEMPEDIDO").setInteger(cod);
        f("CODPEDIDO").setInteger(t.cdsPedido.fieldByName("CODPEDIDO").asInteger());
        f("CODPRODUTO").setInteger(produto);
        f("QUANTIDADE").setInteger(quantidade);
        // PRECO holds the price of the whole line, not of one unit: 3 units given as "33.30" add
        // 33.30 to the order, not 99.90. PESO works the same way.
        f("PRECO").setMoney(valor);
        f("DESCONTO").setMoney(core::Money());
        f("PESO").setMoney(pedidotest::dinheiro(peso));
        f("PRAZO").setInteger(0);
        f("DATAATUALIZACAO").setDateTime(QDateTime::currentDateTime());
        f("CODUNIDADEVENDA").setInteger(-1);
        itens.post();
        // With soItens the basket is left untouched, even closed if it was closed, so the item has
        // no matching basket row.
        if (soItens)
            return;
        ds::DataSet &cesta = t.cdsItemPedidoProduto;
        // The basket is defined on first use with just four fields. Later calls append to the open
        // dataset, since redefining it would lose the rows already there.
        if (!cesta.isActive()) {
            QList<ds::FieldDef> defs;
            for (const auto &[nome, tipo] : std::initializer_list<std::pair<const char *, ds::FieldType>>{
                     {"CODITEMPEDIDO", ds::FieldType::Integer}, {"CODPRODUTO", ds::FieldType::Integer},
                     {"QUANTIDADE", ds::FieldType::Integer}, {"PRECOFINAL", ds::FieldType::Money}}) {
                ds::FieldDef d;
                d.name = QString::fromLatin1(nome);
                d.type = tipo;
                defs << d;
            }
            cesta.setFieldDefs(defs);
            cesta.open();
        }
        cesta.append();
        // Same item code as in the items dataset, which links the two rows.
        cesta.fieldByName("CODITEMPEDIDO").setInteger(cod);
        cesta.fieldByName("CODPRODUTO").setInteger(produto);
        cesta.fieldByName("QUANTIDADE").setInteger(quantidade);
        // The order total is taken from this field, so it gets the same line price as PRECO;
        // otherwise header and items would disagree.
        cesta.fieldByName("PRECOFINAL").setMoney(valor);
        cesta.post();
    }

    // Filters the shown messages by type ("AVIS", "INFO", "ERRO") and keeps their order, so
    // unrelated boxes do not disturb a comparison.
    QStringList mensagensDoTipo(const char *tipo) const
    {
        QStringList r;
        for (const auto &m : visao.mensagens)
            if (m.tipo == QLatin1String(tipo))
                r << m.texto;
        return r;
    }

    // What is stored: the next number, the order rows and their items.
    QString gravado()
    {
        // Builds one comparable line. Order 1 with 3 units of product 5 for 33.30 under a 300.00
        // minimum gives "next=11|P1 n10 s101 33.30 f7 ''|I1 p5 q3 33.30". With no orders just
        // "next=10" is left.
        QStringList r{QStringLiteral("next=%1").arg(numeroProximoPedido())};
        // The cast makes the database format the amount, so the text keeps its two decimals.
        // FORMADECOMPRA is trimmed later because a blank typed code is stored as a space in some
        // tests.
        for (const QVariantList &v : testsupport::rows(
                 banco(), QStringLiteral("SELECT CODPEDIDO, NUMPEDIDO, CODSTATUSPEDIDO, CAST(VALORTOTAL AS VARCHAR(20)),"
                                         " CODFORMACOMPRA, FORMADECOMPRA FROM PEDIDO ORDER BY CODPEDIDO")))
            r << QStringLiteral("P%1 n%2 s%3 %4 f%5 '%6'").arg(v[0].toInt()).arg(v[1].toInt()).arg(v[2].toInt())
                     .arg(v[3].toString()).arg(v[4].toInt()).arg(v[5].toString().trimmed());
        // Sorted by product, so the order in which items were saved does not matter. Item codes
        // are left out of the snapshot.
        for (const QVariantList &v : testsupport::rows(
                 banco(), QStringLiteral("SELECT CODPEDIDO, CODPRODUTO, QUANTIDADE, CAST(PRECO AS VARCHAR(20))"
                                         " FROM ITEMPEDIDO ORDER BY CODPEDIDO, CODPRODUTO")))
            r << QStringLiteral("I%1 p%2 q%3 %4").arg(v[0].toInt()).arg(v[1].toInt()).arg(v[2].toInt()).arg(v[3].toString());
        return r.join(u'|');
    }
};

} // namespace

// The first failing rule gives its message with the verb; the order of the
// rules is customer, branch, class, payment condition.
TEST_F(GravacaoTest, RequiredConditionsInOrder)
{
    TelaGravando &t = abre();
    struct Caso { int cliente, filial, classe, modo; const char *digitado; const char *verbo; const char *mensagem; };
    // A null message means the order must pass. Both -1 and 0 count as missing, as the class case
    // shows, and a typed code of blanks counts as empty. With mode -1, typing "Z005" is enough to
    // satisfy the payment condition.
    const Caso casos[] = {
        {-1, -1, -1, -1, " ", "validar", "É necessário selecionar um Cliente antes de validar o pedido!"},
        {1, -1, -1, -1, " ", "finalizar", "É necessário selecionar uma Filial antes de finalizar o pedido!"},
        {1, 1, 0, 7, " ", "salvar", "É necessário selecionar uma Classe de condição antes de salvar o pedido!"},
        {1, 1, 1, -1, "  ", "validar",
         "É necessário selecionar ou digitar uma Condição de pagamento antes de validar o pedido!"},
        {1, 1, 1, -1, "Z005", "validar", nullptr},
        {1, 1, 1, 7, " ", "salvar", nullptr},
    };
    for (const Caso &c : casos) {
        visao.mensagens.clear();
        t.cdsPedido.edit();
        t.cdsPedido.fieldByName("CODCLIENTE").setInteger(c.cliente);
        t.cdsPedido.fieldByName("CODFILIAL").setInteger(c.filial);
        t.cdsPedido.fieldByName("CODTIPOFATURAMENTO").setInteger(c.classe);
        t.cdsPedido.fieldByName("CODFORMACOMPRA").setInteger(c.modo);
        t.cdsPedido.fieldByName("FORMADECOMPRA").setString(QString::fromLatin1(c.digitado));
        t.cdsPedido.post();
        // The verb is the caller's word and appears unchanged in the message, so one check serves
        // validating, finishing and saving.
        EXPECT_EQ(t.pedidoOK(QString::fromLatin1(c.verbo)), c.mensagem == nullptr) << c.verbo << c.cliente;
        if (!c.mensagem) {
            EXPECT_TRUE(visao.mensagens.isEmpty());
            continue;
        }
        ASSERT_EQ(visao.mensagens.size(), 1);
        EXPECT_EQ(visao.mensagens[0].tipo, QStringLiteral("AVIS"));
        EXPECT_EQ(visao.mensagens[0].texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(visao.mensagens[0].legenda, visao.legenda());
    }

    // An order row that cannot take the totals: the error box with the reason.
    visao.mensagens.clear();
    // The dataset is reopened with CODPEDIDO as its sole field, so writing the header totals must
    // fail on a missing field. The dataset has to be closed before its fields can be replaced.
    t.cdsPedido.close();
    ds::FieldDef codigo;
    codigo.name = QStringLiteral("CODPEDIDO");
    codigo.type = ds::FieldType::Integer;
    t.cdsPedido.setFieldDefs({codigo});
    t.cdsPedido.open();
    t.cdsPedido.appendRecord({ds::Value(qint64(1))});
    EXPECT_FALSE(t.pedidoOK(QStringLiteral("finalizar")));
    ASSERT_EQ(visao.mensagens.size(), 1);
    EXPECT_EQ(visao.mensagens[0].tipo, QStringLiteral("ERRO"));
    const QString prefixo = QStringLiteral("Erro ao finalizar as Condições comerciais do pedido!\r\r\n") + kFechar
                            + QStringLiteral("\r\r\nMotivo: ");
    // Just the beginning is compared, because the reason is the text of the underlying error; the
    // next check makes sure that it is not empty.
    EXPECT_TRUE(visao.mensagens[0].texto.startsWith(prefixo)) << visao.mensagens[0].texto.toStdString();
    EXPECT_GT(visao.mensagens[0].texto.size(), prefixo.size()); // the reason follows

    // No order row at all: false and nothing shown.
    visao.mensagens.clear();
    t.cdsPedido.close();
    EXPECT_FALSE(t.pedidoOK(QStringLiteral("salvar")));
    EXPECT_TRUE(visao.mensagens.isEmpty());
}

// Header totals: with basket rows the conditions, the items' weight, the
// basket's value and the term's first 60 characters; without, zeros.
TEST_F(GravacaoTest, HeaderTotals)
{
    TelaValidando &t = abreComCondicao();
    // 58 letters plus "yz-cortado" make 68 characters; the cut at 60 must keep "yz" and drop the
    // rest.
    const QString prazo = QString(58, u'x') + QStringLiteral("yz-cortado");
    visao.setTexto(Controle::Prazo, prazo);
    // Expected sums: 33.30 + 0.66 = 33.96 for the value and 1.50 + 0.25 = 1.75 for the weight. The
    // quantities 3 and 1 do not multiply anything.
    poeItem(t, 5, 3, "33.30", "1.50");
    poeItem(t, 6, 1, "0.66", "0.25");
    t.atualizaInformacoesPedido();
    const auto f = [&](const char *n) { return t.cdsPedido.fieldByName(QString::fromLatin1(n)); };
    EXPECT_EQ(f("VALORTOTAL").asMoney(), pedidotest::dinheiro("33.96"));
    EXPECT_EQ(f("PESOTOTAL").asMoney(), pedidotest::dinheiro("1.75"));
    EXPECT_EQ(f("PRAZOESTIMADO").asString(), prazo.left(60));
    EXPECT_EQ(f("CODCLIENTE").asInteger(), 1);
    EXPECT_EQ(f("CODFORMACOMPRA").asInteger(), 7);
    EXPECT_EQ(f("CODFORMADECOMPRAFORNEC").asString(), QStringLiteral("Z007"));

    // The items dataset still holds both products with their weight. The zeros that follow show
    // that an empty basket alone decides.
    t.cdsItemPedidoProduto.emptyDataSet();
    t.atualizaInformacoesPedido();
    EXPECT_EQ(f("VALORTOTAL").asMoney(), core::Money());
    EXPECT_EQ(f("PESOTOTAL").asMoney(), core::Money());
    EXPECT_EQ(f("PRAZOESTIMADO").asString(), QString());
}

// The first failing limit sets the status 101-104 and says why; the check
// informs and never fails the order.
TEST_F(GravacaoTest, LimitStatusesAndMessages)
{
    TelaValidando &t = abreComCondicao();
    poeItem(t, 5, 1, "100.00");
    poeItem(t, 6, 1, "150.00");
    // The limit check reads the header, so the totals have to be brought up to date before it is
    // called directly.
    t.atualizaInformacoesPedido(); // VALORTOTAL 250.00, two items
    struct Caso { int qMin, qMax; const char *vMin, *vMax; int status; const char *mensagem; };
    // Value limits are checked before quantity limits: the second case breaks all of minimum
    // value, minimum quantity 5 and maximum quantity 1 with two items, and reports 101. Limits are
    // inclusive, as 250.00 against 250.00 and 2 items against 2 pass. The text uses "item" for 1
    // and "itens" for 3, and 1234.5 appears as 1.234,50.
    const Caso casos[] = {
        {0, 0, "300.00", "0", 101, "O valor do pedido é inferior ao valor mínimo da fatura que é de R$ 300,00."},
        {5, 1, "1234.5", "0", 101, "O valor do pedido é inferior ao valor mínimo da fatura que é de R$ 1.234,50."},
        {0, 0, "0", "200.00", 102, "O valor do pedido é superior ao valor máximo da fatura que é de R$ 200,00."},
        {3, 0, "0", "0", 103, "A quantidade de itens do pedido é inferior a quantidade mínima de 3 itens da fatura."},
        {0, 1, "0", "0", 104, "A quantidade de itens do pedido é superior a quantidade máxima de 1 item da fatura."},
        {1, 0, "250.00", "250.00", 1, nullptr},
        {2, 2, "0", "0", 1, nullptr},
    };
    for (const Caso &c : casos) {
        // The limits change while the screen is open and must take effect at the next check, so
        // they may not be kept from an earlier one.
        limites(c.qMin, c.qMax, c.vMin, c.vMax);
        visao.mensagens.clear();
        // True even for the statuses 101 to 104: the result tells that the check ran, the status
        // tells how it ended.
        EXPECT_TRUE(t.passouValorMinimo(true)) << c.status;
        EXPECT_EQ(t.cdsPedido.fieldByName("CODSTATUSPEDIDO").asInteger(), c.status) << c.vMin;
        ASSERT_EQ(visao.mensagens.size(), 1);
        EXPECT_EQ(visao.mensagens[0].tipo, QStringLiteral("AVIS"));
        EXPECT_EQ(visao.mensagens[0].texto, c.mensagem ? QString::fromUtf8(c.mensagem) + kRecusa : kAtende);
        // Silent: the same status, nothing shown.
        visao.mensagens.clear();
        // Status 0 is none of the expected results, so the silent call has to write the status
        // itself for the next comparison to hold.
        t.cdsPedido.edit();
        t.cdsPedido.fieldByName("CODSTATUSPEDIDO").setInteger(0);
        t.cdsPedido.post();
        EXPECT_TRUE(t.passouValorMinimo(false));
        EXPECT_EQ(t.cdsPedido.fieldByName("CODSTATUSPEDIDO").asInteger(), c.status);
        EXPECT_TRUE(visao.mensagens.isEmpty());
    }

    // A mode without limits: said, status 1.
    exec("DELETE FROM PESQUISADESCONTO");
    visao.mensagens.clear();
    EXPECT_TRUE(t.passouValorMinimo(true));
    EXPECT_EQ(t.cdsPedido.fieldByName("CODSTATUSPEDIDO").asInteger(), 1);
    EXPECT_EQ(mensagensDoTipo("AVIS"),
              QStringList{QStringLiteral("Não foram definidas as informações de quantidade e valores mínimos e máximos "
                                         "da condição de pagamento!\r\r\nDúvidas, entre em contato com o responsável "
                                         "pelo suporte técnico!")});

    // No items: nothing to validate, status 1, false.
    t.cdsItemPedido.emptyDataSet();
    visao.mensagens.clear();
    EXPECT_FALSE(t.passouValorMinimo(true));
    EXPECT_EQ(t.cdsPedido.fieldByName("CODSTATUSPEDIDO").asInteger(), 1);
    EXPECT_EQ(mensagensDoTipo("INFO"), QStringList{QStringLiteral("Não é possível validar o pedido, pois nenhum produto "
                                                                  "foi adicionado a cesta de compras!")});
}

// A typed condition has no limits: status 1, nothing said.
TEST_F(GravacaoTest, TypedConditionHasNoLimits)
{
    // An order of 10.00 would get 101 under this minimum, so status 1 proves that the rule was not
    // applied to the typed code.
    limites(0, 0, "300.00", "0");
    TelaValidando &t = abreComCondicao(0, "12");
    poeItem(t, 5, 1, "10.00");
    t.atualizaInformacoesPedido();
    EXPECT_TRUE(t.passouValorMinimo(true));
    EXPECT_EQ(t.cdsPedido.fieldByName("CODSTATUSPEDIDO").asInteger(), 1);
    EXPECT_TRUE(visao.mensagens.isEmpty());
}

// The first save of a new order stores the order and its items and takes
// the user's number; later saves update them; a new order without items
// stores nothing.
TEST_F(GravacaoTest, AutomaticSaveStoresTheOrderAndTakesTheNumberOnce)
{
    limites(0, 0, "300.00", "0");
    TelaValidando &t = abreComCondicao();
    const int cod = t.cdsPedido.fieldByName("CODPEDIDO").asInteger();
    // Without items the call still reports success; the snapshot shows that neither an order nor a
    // number was used up.
    EXPECT_TRUE(t.salvarPedidoAutomatico());
    EXPECT_EQ(gravado(), QStringLiteral("next=10"));

    poeItem(t, 5, 3, "33.30");
    EXPECT_TRUE(t.salvarPedidoAutomatico());
    const QString p = QStringLiteral("P%1 n10 s101 ").arg(cod);
    // 33.30 is below the 300.00 minimum, so the order carries status 101 and is stored all the
    // same.
    EXPECT_EQ(gravado(), QStringLiteral("next=11|") + p + QStringLiteral("33.30 f7 ''|I%1 p5 q3 33.30").arg(cod));
    EXPECT_TRUE(t.numeroAvancado);
    EXPECT_FALSE(t.pedidoNaoGravado || t.aguardandoPrimeiroItem || t.trabalhandoNoPedido);
    // No pending changes may remain after a successful save, or the next one would try to insert
    // the same rows again.
    EXPECT_EQ(t.cdsPedido.changeCount(), 0);
    EXPECT_EQ(t.cdsItemPedido.changeCount(), 0);

    // A second product and a changed quantity: updated, the number stays.
    poeItem(t, 6, 1, "300.00");
    // poeItem leaves the dataset on the product just added, so the first one has to be found again
    // before editing.
    ASSERT_TRUE(t.cdsItemPedido.locate(QStringLiteral("CODPRODUTO"), ds::Value(qint64(5))));
    t.cdsItemPedido.edit();
    t.cdsItemPedido.fieldByName("QUANTIDADE").setInteger(2);
    t.cdsItemPedido.post();
    EXPECT_TRUE(t.salvarPedidoAutomatico());
    // The total is 33.30 + 300.00 = 333.30, which meets the minimum and turns the status to 1. The
    // new quantity 2 leaves the line price as it was.
    EXPECT_EQ(gravado(), QStringLiteral("next=11|P%1 n10 s1 333.30 f7 ''|I%1 p5 q2 33.30|I%1 p6 q1 300.00").arg(cod));
    EXPECT_TRUE(visao.mensagens.isEmpty());
}

// A failure at any stage leaves the database as it was and the order in
// memory with its pending changes, so that the next save stores it all.
TEST_F(GravacaoTest, FailureAtEachStageChangesNothing)
{
    const QString numero = QStringLiteral("Não foi possível incrementar o número do próximo pedido na base de dados!");
    struct Caso { Etapa etapa; QString motivo; };
    const Caso casos[] = {
        {Etapa::Pedido, QStringLiteral("falha no pedido")},
        {Etapa::Numero, numero},
        {Etapa::Itens, QStringLiteral("falha nos itens")},
        {Etapa::Confirmacao, QStringLiteral("falha ao confirmar")},
    };
    for (const Caso &c : casos) {
        exec("DELETE FROM PEDIDO");
        // The successful retry at the end of each round moves the number to 11, so every round has
        // to start again from 10.
        exec("UPDATE USUARIO SET NUMPROXPEDIDO = 10");
        visao = {};
        TelaValidando &t = abreComCondicao();
        const int cod = t.cdsPedido.fieldByName("CODPEDIDO").asInteger();
        poeItem(t, 5, 3, "33.30");
        poeItem(t, 6, 1, "2.00");
        // The hook runs as a stage begins, and throwing from it simulates a fault there. At
        // Confirmacao the order, number and items have already been written, so the rollback must
        // undo all of them.
        t.aoIniciarEtapa = [&](Etapa e) {
            if (e == c.etapa)
                throw std::runtime_error(c.motivo.toStdString());
        };
        EXPECT_FALSE(t.salvarPedidoAutomatico());
        EXPECT_EQ(gravado(), QStringLiteral("next=10")) << int(c.etapa);
        ASSERT_EQ(mensagensDoTipo("ERRO").size(), 1);
        EXPECT_EQ(mensagensDoTipo("ERRO")[0], QStringLiteral("Erro ao salvar o pedido no banco de dados\r\r\n") + kFechar
                                                  + QStringLiteral("\r\r\nMotivo: ") + c.motivo);
        EXPECT_EQ(visao.mensagens.last().legenda, visao.legenda());
        // The flags must still describe an unsaved new order; otherwise the retry would skip the
        // insert or the number.
        EXPECT_TRUE(t.pedidoNaoGravado && t.aguardandoPrimeiroItem && !t.numeroAvancado);
        // Both inserted items are still pending, which is what lets the retry store them.
        EXPECT_EQ(t.cdsItemPedido.changeCount(), 2);

        // With the hook removed, the same screen saves everything: 33.30 + 2.00 = 35.30 under
        // number 10, and the next number becomes 11.
        t.aoIniciarEtapa = nullptr;
        EXPECT_TRUE(t.salvarPedidoAutomatico());
        EXPECT_EQ(gravado(), QStringLiteral("next=11|P%1 n10 s1 35.30 f7 ''|I%1 p5 q3 33.30|I%1 p6 q1 2.00").arg(cod));
    }
}

// An order stored before the edit survives a failed save with its items as
// they were, whether the fault is injected or comes from the database.
TEST_F(GravacaoTest, StoredOrderSurvivesAFailedSave)
{
    pedidoGravado(50, 4, 7, " ", {{5, 2}});
    pedidoGravado(60, 5, 7, " ", {{7, 1}});
    exec("UPDATE PEDIDO SET VALORTOTAL = 10");
    // Snapshot of both orders; order 60 is included so that damage to a neighbouring order would
    // be noticed too.
    const QString antes = gravado();
    struct Caso { Etapa etapa; bool chaveRepetida; };
    // Two faults are thrown by the hook, before the items and before the commit; the third is a
    // real key violation raised while the items are being written.
    for (const Caso c : {Caso{Etapa::Itens, false}, Caso{Etapa::Confirmacao, false}, Caso{Etapa::Itens, true}}) {
        visao = {};
        TelaValidando &t = abreComCondicao(50);
        ASSERT_EQ(t.cdsItemPedido.recordCount(), 1);
        t.cdsItemPedido.edit();
        t.cdsItemPedido.fieldByName("QUANTIDADE").setInteger(9);
        t.cdsItemPedido.post();
        if (c.chaveRepetida)
            t.proximoCodItemPedido = 6000; // the item of order 60
        // Goes into the items alone, leaving the basket out; the successful save below keeps the
        // order's total at 10.00.
        poeItem(t, 6, 1, "2.00", "0", true);
        if (!c.chaveRepetida)
            t.aoIniciarEtapa = [&](Etapa e) {
                if (e == c.etapa)
                    throw std::runtime_error("falhou");
            };
        EXPECT_FALSE(t.salvarPedidoAutomatico());
        EXPECT_EQ(gravado(), antes);
        EXPECT_EQ(mensagensDoTipo("ERRO").size(), 1);
        EXPECT_EQ(numeroProximoPedido(), 10);
    }

    // Without a fault the edit is stored; a stored order takes no number.
    visao = {};
    // A fresh screen reads order 50 from the database again, so the edits that failed above are
    // not part of this save.
    TelaValidando &t = abreComCondicao(50);
    t.cdsItemPedido.edit();
    t.cdsItemPedido.fieldByName("QUANTIDADE").setInteger(9);
    t.cdsItemPedido.post();
    poeItem(t, 6, 1, "2.00", "0", true);
    EXPECT_TRUE(t.salvarPedidoAutomatico());
    EXPECT_TRUE(visao.mensagens.isEmpty());
    EXPECT_FALSE(t.numeroAvancado);
    EXPECT_EQ(gravado(), QStringLiteral("next=10|P50 n4 s1 10.00 f7 ''|P60 n5 s1 10.00 f7 ''|I50 p5 q9 10.00|"
                                        "I50 p6 q1 2.00|I60 p7 q1 10.00"));
}

// A typed condition is checked on its normalised code before anything is
// stored; a refused code stores nothing and F9 keeps the screen open.
TEST_F(GravacaoTest, TypedConditionCodeCheckedBeforeSaving)
{
    // Ties "Z001" to customer 1, which is the setting in which "01" is accepted below although the
    // warning names that code.
    formaDeCompra(30, "Z001", "CLIENTE Z001");
    insere("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", 30}, {"CODCLIENTE", 1}, {"CODFORMADECOMPRA", 30}});
    const QString aviso = QStringLiteral("Favor utilizar uma condição de pagamento válida (valores diferentes de "
                                         "\"Z000\" e \"Z001\")");
    struct Caso { const char *digitado; bool aceito; const char *gravado; };
    // Digits are padded to a full code before the check: "12" becomes "Z012" and "01" becomes
    // "Z001". "z000", "00" and "0000" all count as "Z000" and are refused.
    const Caso casos[] = {
        {"z000", false, nullptr}, {"00", false, nullptr}, {"0000", false, nullptr},
        {"01", true, "Z001"},     {"12", true, "Z012"},
    };
    for (const Caso &c : casos) {
        exec("DELETE FROM PEDIDO");
        visao = {};
        TelaValidando &t = abreComCondicao(0, c.digitado);
        poeItem(t, 5, 1, "10.00");
        EXPECT_EQ(t.salvarPedidoAutomatico(), c.aceito) << c.digitado;
        if (!c.aceito) {
            ASSERT_EQ(visao.mensagens.size(), 1) << c.digitado;
            EXPECT_EQ(visao.mensagens[0].tipo, QStringLiteral("AVIS"));
            EXPECT_EQ(visao.mensagens[0].texto, aviso);
            EXPECT_EQ(visao.mensagens[0].legenda, QStringLiteral("Atenção"));
            EXPECT_EQ(contar("SELECT COUNT(*) FROM PEDIDO"), 0);
            // F9 is enabled by hand so that the refusal, and not a disabled button, is what keeps
            // the screen open.
            visao.setHabilitado(Controle::F9, true);
            t.F9();
            EXPECT_EQ(visao.pedidosFechar, 0);
            EXPECT_EQ(t.flagEnviarPedido, 0);
            EXPECT_EQ(contar("SELECT COUNT(*) FROM PEDIDO"), 0);
            continue;
        }
        EXPECT_EQ(escalar("SELECT FORMADECOMPRA FROM PEDIDO").toString(), QString::fromLatin1(c.gravado));
        // A typed condition is stored as text alone: the mode stays -1 and the supplier code is
        // empty.
        EXPECT_EQ(escalar("SELECT CODFORMACOMPRA FROM PEDIDO").toInt(), -1);
        EXPECT_EQ(escalar("SELECT CODFORMADECOMPRAFORNEC FROM PEDIDO").toString(), QString());
    }
}

// F11: the required conditions first; then the cache, basket -> items,
// totals, discount rules and the limit check with its message; the order is
// validated.
TEST_F(GravacaoTest, ValidateRunsTheChain)
{
    limites(0, 0, "300.00", "0");
    TelaValidando &t = abreComCondicao();
    poeItem(t, 5, 1, "250.00");
    // The search timer and F12 are switched on first, so that the checks after F11 can tell that
    // it turned them off.
    visao.iniciarTimerPesquisa(100);
    visao.setHabilitado(Controle::F12, true);

    // A disabled key must do nothing even when its handler is called directly.
    visao.setHabilitado(Controle::F11, false);
    t.F11();
    EXPECT_TRUE(t.passos.isEmpty());

    visao.setHabilitado(Controle::F11, true);
    t.F11();
    // F11 does not include the split or the quantity update; those steps belong to F9.
    EXPECT_EQ(t.passos, QStringList({"cache", "cesta->itens", "descontos:3"}));
    // The order counts as validated although 250.00 is under the minimum of 300.00 and its status
    // is 101.
    EXPECT_TRUE(t.pedidoValidado);
    EXPECT_FALSE(visao.timerPesquisaAtivo());
    EXPECT_FALSE(visao.habilitado(Controle::F12));
    EXPECT_EQ(t.cdsPedido.fieldByName("CODSTATUSPEDIDO").asInteger(), 101);
    EXPECT_EQ(mensagensDoTipo("AVIS"),
              QStringList{QStringLiteral("O valor do pedido é inferior ao valor mínimo da fatura que é de R$ 300,00.")
                          + kRecusa});

    // Missing conditions: only the warning.
    t.passos.clear();
    t.pedidoValidado = false;
    // With basket rows the header update would write the chosen customer back over the -1 set
    // below, and the missing condition would not be seen.
    t.cdsItemPedidoProduto.emptyDataSet();
    t.cdsPedido.edit();
    t.cdsPedido.fieldByName("CODCLIENTE").setInteger(-1);
    t.cdsPedido.post();
    t.F11();
    EXPECT_TRUE(t.passos.isEmpty());
    EXPECT_FALSE(t.pedidoValidado);
    EXPECT_EQ(visao.mensagens.last().texto, QStringLiteral("É necessário selecionar um Cliente antes de validar o pedido!"));
}

// F9 on an order never validated shows the reminder while the setting says
// "S"; its check box stores the setting, "Sim" validates first; the order
// is saved (its status informs, never blocks) and the screen closes.
TEST_F(GravacaoTest, FinishWithTheValidationReminder)
{
    limites(0, 0, "300.00", "0");
    Configuracao::Ref configuracao;
    struct Caso { bool validado; const char *ajuste; bool validar, naoMostrar; int lembretes; const char *ajusteDepois; };
    // The check box and the answer are independent inputs: the first turns "S" into "N", the
    // second decides about validating. No reminder appears with "N", nor for an order already
    // validated even with "S".
    const Caso casos[] = {
        {false, "S", true, true, 1, "N"},
        {false, "S", false, false, 1, "S"},
        {false, "N", false, false, 0, "N"},
        {true, "S", false, false, 0, "S"},
    };
    for (const Caso &c : casos) {
        exec("DELETE FROM PEDIDO");
        exec("UPDATE USUARIO SET NUMPROXPEDIDO = 10");
        configuracao->MOSTRARMENSAGEMVALIDACAO = QString::fromLatin1(c.ajuste);
        visao = {};
        // The answers are set after the view is reset, which would otherwise wipe them.
        visao.lembreteValidar = c.validar;
        visao.lembreteNaoMostrar = c.naoMostrar;
        TelaValidando &t = abreComCondicao();
        const int cod = t.cdsPedido.fieldByName("CODPEDIDO").asInteger();
        poeItem(t, 5, 1, "250.00");
        t.pedidoValidado = c.validado;
        visao.setHabilitado(Controle::F9, true);
        t.F9();
        EXPECT_EQ(visao.lembretes, c.lembretes) << c.ajuste << c.validar;
        EXPECT_EQ(configuracao->MOSTRARMENSAGEMVALIDACAO, QString::fromLatin1(c.ajusteDepois));
        if (c.lembretes) {
            EXPECT_EQ(escalar("SELECT VALOR FROM CONFIGURACAO WHERE SUBCHAVE = 'MOSTRARMENSAGEMVALIDACAO'").toString(),
                      QString::fromLatin1(c.ajusteDepois));
        }
        const QStringList validacao{"cache", "cesta->itens", "descontos:3"};
        // F9 saves the cache itself and the validation saves it again, so "Sim" gives "separa",
        // "cache", "cache", "cesta->itens", "descontos:3", "quantidades:1", "cesta->itens".
        const QStringList esperados = QStringList({"separa", "cache"}) + (c.validar ? validacao : QStringList())
                                      + QStringList({"quantidades:1", "cesta->itens"});
        EXPECT_EQ(t.passos, esperados);
        EXPECT_EQ(t.flagEnviarPedido, 1);
        EXPECT_EQ(visao.pedidosFechar, 1);
        // 250.00 is below 300.00, so the finished order is stored with status 101 and still takes
        // number 10.
        EXPECT_EQ(gravado(), QStringLiteral("next=11|P%1 n10 s101 250.00 f7 ''|I%1 p5 q1 250.00").arg(cod));
    }
}

// F9 stops at missing conditions, at a failed split, and without items; a
// split order set is saved by the split.
TEST_F(GravacaoTest, FinishStopsOrHandsOverToTheSplit)
{
    struct Caso { bool comItem, separacaoOk, separou; const char *ultimo; const char *info; };
    // The last recorded step shows where F9 stopped: at the failed split, at the save of the
    // separated orders, or after the cache when there are no items. Just the last case shows a
    // message.
    const Caso casos[] = {
        {true, false, false, "separa", nullptr},
        {true, true, true, "salva separados", nullptr},
        {false, true, false, "cache", "Nenhum produto adicionado a cesta de compras!"},
    };
    for (const Caso &c : casos) {
        visao = {};
        TelaValidando &t = abreComCondicao();
        // Marks the order as validated so that the reminder stays out of these cases.
        t.pedidoValidado = true;
        t.separacaoOk = c.separacaoOk;
        t.separou = c.separou;
        if (c.comItem)
            poeItem(t, 5, 1, "10.00");
        else
            t.prepararPesquisa(); // the conditions reach the order with the search
        visao.setHabilitado(Controle::F9, true);
        t.F9();
        EXPECT_EQ(t.passos.last(), QString::fromLatin1(c.ultimo));
        EXPECT_EQ(t.flagEnviarPedido, 0) << c.ultimo;
        EXPECT_EQ(visao.pedidosFechar, 0);
        // Zero also in the split case, because the recorder that replaces the saving of the
        // separated orders writes nothing.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM PEDIDO"), 0);
        EXPECT_EQ(mensagensDoTipo("INFO"), c.info ? QStringList{QString::fromUtf8(c.info)} : QStringList{});
    }
}
