/*
 * Exercises the lists and lookups the controller offers for filling in an order: destination
 * branches, payment conditions, typed and composite condition codes, and packets for the screens.
 * A test inserts its rows through the fixture, calls the controller and compares the outcome as
 * text. Some loaders fill a data set passed by pointer, others return a packet in a QVariant that
 * the test loads into a set of its own. Customer 1, branch 1 and billing type 1 already exist from
 * the fixture, so expected lists can include them.
 */
#include "PedidoFixture.h"

using namespace pedidotest;

namespace {

using ListasTest = PedidoTest;

// (CODPROMOCAO, DESCRICAO, CODFORMADECOMPRA) of every row, and the row the
// cursor is on.
QStringList linhasDe(ds::DataSet &s)
{
    // Rows are read by index, so the cursor stays where the loader left it. Its position goes last
    // as "@n", counted from 1: "@1" means the first row is current.
    QStringList v;
    const int atual = s.recNo();
    for (int i = 0; i < s.recordCount(); ++i) {
        const ds::Row r = s.rowAt(i);
        v << QStringLiteral("%1 %2 %3")
                 .arg(r.asInteger(QStringLiteral("CODPROMOCAO")))
                 .arg(r.asString(QStringLiteral("DESCRICAO")))
                 .arg(r.asInteger(QStringLiteral("CODFORMADECOMPRA")));
    }
    v << QStringLiteral("@%1").arg(atual);
    return v;
}

} // namespace

// Rows -1, then NORMAL and ESPECIAL once each, in the order the first branch
// link of each kind comes.
TEST_F(ListasTest, DestinationBranchesOncePerKindInTheOrderMet)
{
    struct Caso
    {
        int cliente;
        std::vector<int> padroes;   // FILIALPADRAO of the customer's links, in key order
        QStringList esperado;
    };
    // A link with FILIALPADRAO 0 gives the row ESPECIAL and one with 1 gives NORMAL. For customer
    // 2 the links 0, 1, 0, 1, 0 put ESPECIAL first and the three repeats add nothing; customer 5
    // has no links and keeps just the placeholder.
    const std::vector<Caso> casos = {
        {2, {0, 1, 0, 1, 0}, {"-1 SELECIONE UMA FILIAL DE DESTINO -1", "0 ESPECIAL 0", "1 NORMAL 1", "@1"}},
        {3, {1, 1, 0, 0, 0}, {"-1 SELECIONE UMA FILIAL DE DESTINO -1", "1 NORMAL 1", "0 ESPECIAL 0", "@1"}},
        {4, {1, 1}, {"-1 SELECIONE UMA FILIAL DE DESTINO -1", "1 NORMAL 1", "@1"}},
        {5, {}, {"-1 SELECIONE UMA FILIAL DE DESTINO -1", "@1"}},
    };
    // Keys start at 10, clear of the fixture's branch 1 and link 1, and rise with each link, so
    // key order is the order of padroes.
    int chave = 10;
    for (const Caso &c : casos) {
        cliente(c.cliente);
        for (int padrao : c.padroes) {
            filial(chave);
            clienteFilial(chave, c.cliente, chave, padrao);
            ++chave;
        }
    }
    // One controller and one target set serve all the cases, so rows left over from the previous
    // customer would show in the comparison.
    controladorPedido controlador;
    ds::DataSet destino;   // closed: created by the load
    for (const Caso &c : casos) {
        // An open target with a filter hiding everything: emptied and unfiltered.
        if (destino.isActive())
            destino.setFilter([](const ds::Row &) { return false; });
        EXPECT_EQ(controlador.carregarFilialDestino(&destino, c.cliente, 0), 0);
        EXPECT_FALSE(destino.isFiltered());
        EXPECT_EQ(linhasDe(destino), c.esperado) << "customer " << c.cliente;
    }
}

// Rows -1 and -2 from purchase modes -1 and -2 or their default texts, then
// the customer's modes for the billing type but those of kind 1.
TEST_F(ListasTest, PaymentConditionsWithTheirPlaceholderRows)
{
    formaDeCompra(7, QStringLiteral("Z007"), QStringLiteral("PRAZO 30"), 3);
    formaDeCompra(8, QStringLiteral("Z008"), QStringLiteral("GLOBAL"), 1);
    formaDeCompra(9, QStringLiteral("Z009"), QStringLiteral("A VISTA"), 2);
    // All three modes are linked to customer 1 and to billing type 1, so only its kind can keep
    // mode 8 out. The expected list has 9 (A VISTA) ahead of 7 (PRAZO 30), which is not key order.
    int chave = 1;
    for (int fc : {7, 8, 9}) {
        insere("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", chave}, {"CODCLIENTE", 1}, {"CODFORMADECOMPRA", fc}});
        insere("FORMADECOMPRATIPOFATURAMENTO", {{"CODFORMADECOMPRATIPOFAT", chave}, {"CODFORMADECOMPRA", fc},
                                                {"CODTIPOFATURAMENTO", 1}});
        ++chave;
    }
    controladorPedido controlador;
    ds::DataSet destino;
    EXPECT_EQ(controlador.carregarCondicaoPagamento(&destino, 1, 1, 1, QStringLiteral("X")), 0);
    EXPECT_EQ(linhasDe(destino), QStringList({"-1 SELECIONE UMA CONDIÇÃO DE PAGAMENTO -1", "-2 DIGITAR CONDIÇÃO -2",
                                              "9 A VISTA 9", "7 PRAZO 30 7", "@1"}));

    // With modes -1 and -2 in the table their descriptions replace the default texts. No mode is
    // linked to billing type 2, asked for this time, so the rows of 7 and 9 from the first load
    // must be gone.
    formaDeCompra(-1, QStringLiteral("-1"), QStringLiteral("ESCOLHA"), -1);
    formaDeCompra(-2, QStringLiteral("-2"), QStringLiteral("OUTRA"), -1);
    EXPECT_EQ(controlador.carregarCondicaoPagamento(&destino, 1, 1, 2, QString()), 0);
    EXPECT_EQ(linhasDe(destino), QStringList({"-1 ESCOLHA -1", "-2 OUTRA -2", "@1"}));
}

// Typed codes are completed to four characters and upper-cased; only
// Z000, Z001, 0000 and 0001 are looked up, among the customer's current modes.
TEST_F(ListasTest, TypedPaymentConditionCodes)
{
    // Dates are counted from today, so mode 9 has ended and mode 10 has not begun on whatever day
    // the test runs. SemData leaves the other end of the period open.
    const QDate hoje = QDate::currentDate();
    formaDeCompra(7, QStringLiteral("Z001"), QStringLiteral("CONDICAO 1"));
    formaDeCompra(8, QStringLiteral("z000"), QStringLiteral("CONDICAO 0"));
    formaDeCompra(9, QStringLiteral("Z001"), QStringLiteral("VENCIDA"), 3, SemData, hoje.addDays(-1));
    formaDeCompra(10, QStringLiteral("Z000"), QStringLiteral("FUTURA"), 3, hoje.addDays(1), SemData);
    cliente(2);
    // Customer 1 gets the two current modes and customer 2 the two outside their dates, so Z001 is
    // accepted for one and refused for the other.
    const int ligacoes[][2] = {{1, 7}, {1, 8}, {2, 9}, {2, 10}};
    int chave = 1;
    for (const auto &l : ligacoes)
        insere("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", chave++}, {"CODCLIENTE", l[0]},
                                        {"CODFORMADECOMPRA", l[1]}});
    struct Caso
    {
        int cliente;
        const char *codigo;
        bool mostrar;
        bool valida;
    };
    // Short codes are filled up on the left from "Z000": "1" becomes Z001 and "01" does too.
    // "0001" already has four characters, stays as it is and matches no mode. Customer 99 has no
    // row at all, yet Z002 passes because it is not looked up.
    const Caso casos[] = {
        {1, "1", true, true},       // Z001
        {1, "z001", true, true},
        {1, "0", true, true},       // Z000, stored in lower case
        {1, "0001", true, false},   // no mode of that code
        {2, "01", true, false},     // Z001 ended yesterday
        {2, "000", false, false},   // Z000 starts tomorrow; no message asked
        {2, "Z100", true, true},    // not looked up
        {99, "Z002", true, true},
    };
    const QString aviso = QStringLiteral("AVIS|Atenção|Favor utilizar uma condição de pagamento válida (valores "
                                         "diferentes de \"Z000\" e \"Z001\")");
    controladorPedido controlador;
    for (const Caso &c : casos) {
        // The sink keeps adding to its list, so a warning from the case before would be counted
        // here if it were not cleared.
        mensagens.textos.clear();
        EXPECT_EQ(controlador.verificaCondicaoPagamentoValida(c.cliente, QString::fromLatin1(c.codigo), c.mostrar), c.valida)
            << c.codigo;
        EXPECT_EQ(mensagens.textos, (!c.valida && c.mostrar) ? QStringList{aviso} : QStringList{}) << c.codigo;
    }
}

// The part before the first "_" is the distributor code; both outputs are
// -1 when nothing is found.
TEST_F(ListasTest, OriginalPurchaseModeOfACompositeCode)
{
    formaDeCompra(7, QStringLiteral("Z007"), QStringLiteral("PRAZO"));
    formaDeCompra(8, QStringLiteral("Z007_A"), QStringLiteral("PRAZO A"));
    struct Caso
    {
        const char *codigo;
        int linhas;
        int cod;
        const char *fornec;
    };
    // The result is the number of rows found. Z007_A exists as mode 8, yet 7 is expected, since
    // only the text before the first "_" is searched.
    const Caso casos[] = {
        {"Z007_A", 1, 7, "Z007"},
        {"Z007_A_B", 1, 7, "Z007"},
        {"Z007", 0, -1, "-1"},     // no "_": nothing to look up
        {"Z009_X", 0, -1, "-1"},
    };
    controladorPedido controlador;
    for (const Caso &c : casos) {
        // Both outputs start with values no case expects, so a -1 proves that the call wrote it.
        int cod = 0;
        QString fornec;
        EXPECT_EQ(controlador.getcodFormadeCompraOriginal(QString::fromLatin1(c.codigo), cod, fornec), c.linhas) << c.codigo;
        EXPECT_EQ(cod, c.cod) << c.codigo;
        EXPECT_EQ(fornec, QString::fromLatin1(c.fornec)) << c.codigo;
    }
}

TEST_F(ListasTest, ExisteRegistroInAPacket)
{
    ds::DataSet s({{QStringLiteral("CODFILIAL"), ds::FieldType::Integer}, {QStringLiteral("NOME"), ds::FieldType::Text}});
    s.open();
    s.appendRecord({ds::Value(qint64(3)), ds::Value(QStringLiteral("CENTRO"))});
    // This packet has to keep its row after the set is emptied below; the cases that expect 0
    // depend on it.
    const QVariant cheio = QVariant::fromValue(s.data());
    s.emptyDataSet();
    const QVariant vazio = QVariant::fromValue(s.data());
    struct Caso
    {
        QVariant pacote;
        const char *campo;
        QVariant valor;
        int resultado;
    };
    // 0 means the value was found. The same -1 answers a missing value, a missing field, a packet
    // without rows and a variant that holds no packet.
    const Caso casos[] = {
        {cheio, "CODFILIAL", 3, 0},
        {cheio, "NOME", QStringLiteral("CENTRO"), 0},
        {cheio, "CODFILIAL", 4, -1},
        {cheio, "SEMCAMPO", 3, -1},
        {vazio, "CODFILIAL", 3, -1},
        {QVariant(QStringLiteral("texto")), "CODFILIAL", 3, -1},
    };
    controladorPedido controlador;
    for (const Caso &c : casos)
        EXPECT_EQ(controlador.existeRegistro(c.pacote, QString::fromLatin1(c.campo), c.valor), c.resultado) << c.campo;
}

// The loaders hand over the entities' lists.
TEST_F(ListasTest, LoadersForTheScreens)
{
    cliente(2);
    filial(2);
    filial(-1);
    // Customer 1 now has branch 1 as default and branch 2 as a plain link. Branch -1 has no link
    // and is still expected in the list.
    clienteFilial(2, 1, 2, 0);
    insere("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", -1}, {"DESCRICAO", "SELECIONE"}});
    const auto linhas = [](const QVariant &pacote, const char *campo) {
        ds::DataSet s;
        s.setData(pacote.value<ds::DataPacket>());
        QStringList v;
        for (s.first(); !s.eof(); s.next())
            v << s.fieldByName(QString::fromLatin1(campo)).asString();
        return v;
    };
    controladorPedido controlador;
    QVariant pacote;
    controlador.carregarFilial(1, pacote);
    EXPECT_EQ(linhas(pacote, "CODFILIAL"), QStringList({"-1", "1", "2"}));
    controlador.carregarClasseDeCondicao(1, 1, pacote);
    EXPECT_EQ(linhas(pacote, "CODTIPOFATURAMENTO"), QStringList({"-1", "1"}));
    controlador.carregarClientesConcatenado(pacote);
    EXPECT_TRUE(linhas(pacote, "CODCLIENTE").contains(QStringLiteral("2")));
    controlador.carregarClientes(pacote);
    EXPECT_TRUE(linhas(pacote, "CODCLIENTE").contains(QStringLiteral("1")));
    // Of the customer's two links, with FILIALPADRAO 1 and 0, only the default one may come back.
    controlador.buscaFilialPadrao(1, pacote);
    EXPECT_EQ(linhas(pacote, "FILIALPADRAO"), QStringList({"1"}));
}

// The mode's list row and its description; an unknown code gives no row.
TEST_F(ListasTest, PurchaseModePackets)
{
    formaDeCompra(7, QStringLiteral("Z007"), QStringLiteral("PRAZO 30"));
    // Unlike the reader in the test above, this one accepts a variant without a packet and gives
    // an empty list for it, so an unknown mode may answer either way.
    const auto linhas = [](const QVariant &pacote, const char *campo) {
        ds::DataSet s;
        if (pacote.canConvert<ds::DataPacket>())
            s.setData(pacote.value<ds::DataPacket>());
        QStringList v;
        if (s.isActive())
            for (s.first(); !s.eof(); s.next())
                v << s.fieldByName(QString::fromLatin1(campo)).asString();
        return v;
    };
    controladorPedido c;
    QVariant pacote;
    c.getCdsFormadeCompraSAP(7, pacote);
    EXPECT_EQ(linhas(pacote, "CODFORMADECOMPRAFORNEC"), QStringList{"Z007"});
    c.getCdsFormadeCompra(7, pacote);
    EXPECT_EQ(linhas(pacote, "DESCRICAO"), QStringList{"PRAZO 30"});
    // The variant still holds the packet of mode 7, so the call must replace it even when it finds
    // nothing.
    c.getCdsFormadeCompra(8, pacote);
    EXPECT_EQ(linhas(pacote, "DESCRICAO"), QStringList{});
    // The controller was built before these changes, so the setting has to be read at the time of
    // the call.
    for (int valor : {0, 1, 2}) {
        (*configuracao)->DESCONTOPRAZOUNICO = valor;
        EXPECT_EQ(c.eDescontoPrazoUnico(), valor);
    }
}
