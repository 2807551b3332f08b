// Bills: the load, the look-ups and their orders, the open-bill list, the
// overdue rule, the totals and the writers.
#include "model/titulos/Titulos.h"

#include "model/common/ModelTestFixture.h"

namespace {

// Runs the bill class Titulo against a test database and checks both what its calls return and
// what the TITULO table then holds. A test inserts customers and bills straight into the tables,
// calls Titulo, and reads the result through its data set, its getters or plain SQL. Titulo
// objects in a test work on one shared data set, so a list made through one object can be read
// through another, and the last search decides what it shows. The searches return a row count,
// with 0 for nothing found and -1 for a failure. Money texts follow the process-wide decimal
// separator, which two tests switch on purpose.
class Titulos : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, and TITULO is then emptied, because the tests compare exact
        // counts and key lists that a leftover bill would change.
        ModelTest::SetUp();
        testsupport::exec(banco(), QStringLiteral("DELETE FROM TITULO"));
        // Customer 1 is the one with credit figures: 120.25 used of a limit of 500.00, from which
        // the open-bill test expects a balance of -379.75. Customers 1 and 2 share network 10,
        // customer 4 has network 0, and customer 7 is given no bills in these tests, so searches
        // on it show the empty result.
        cliente(1, 10, QStringLiteral("500.00"), QStringLiteral("120.25"));
        cliente(2, 10);
        cliente(3, 20);
        cliente(4, 0);
        cliente(7, 30);
    }

    // An omitted limit or used credit is stored as NULL, not as 0.
    void cliente(int cod, int rede, const QVariant &limite = QVariant(), const QVariant &utilizado = QVariant())
    {
        testsupport::insert(banco(), QStringLiteral("CLIENTE"),
                            {{QStringLiteral("CODCLIENTE"), cod},
                             {QStringLiteral("CODCLIENTEFORNEC"), QStringLiteral("C%1").arg(cod)},
                             {QStringLiteral("NOME"), QStringLiteral("Cliente %1").arg(cod)},
                             {QStringLiteral("CIDADE"), QStringLiteral("Recife")},
                             {QStringLiteral("REDE"), rede},
                             {QStringLiteral("NIVEL"), 2},
                             {QStringLiteral("STATUS"), 1},
                             {QStringLiteral("LIMITECREDITO"), limite},
                             {QStringLiteral("CREDITOUTILIZADO"), utilizado}});
    }

    // A bill of `cliente`; money as decimal texts with a point.
    void titulo(int cod, int cliente, const QDate &vencimento, const QDate &emissao, const QString &valor,
                const QVariant &credito = QVariant(), const QVariant &quitado = 0,
                const QString &numero = QString())
    {
        // The defaults make an unpaid bill without a return credit: QUITADO is 0 and
        // VALORCREDITODEVOLUCAO is NULL. Passing QVariant() for `quitado` stores NULL instead,
        // which the tests expect to count as unpaid. An empty `numero` becomes "T" and the key, so
        // bill 4 is numbered T4.
        testsupport::insert(banco(), QStringLiteral("TITULO"),
                            {{QStringLiteral("CODTITULO"), cod},
                             {QStringLiteral("CODCLIENTE"), cliente},
                             {QStringLiteral("CODNOTAFISCAL"), QStringLiteral("NF%1").arg(cod)},
                             {QStringLiteral("NUMEROTITULO"), numero.isEmpty() ? QStringLiteral("T%1").arg(cod) : numero},
                             {QStringLiteral("VALOR"), valor},
                             {QStringLiteral("VALORCREDITODEVOLUCAO"), credito},
                             {QStringLiteral("QUITADO"), quitado},
                             {QStringLiteral("DATAVENCIMENTO"), vencimento},
                             {QStringLiteral("DATAEMISSAO"), emissao},
                             {QStringLiteral("CODRETORNO"), 1},
                             {QStringLiteral("DATAATUALIZACAO"), QDateTime(QDate(2024, 3, 1), QTime(8, 0))}});
    }

    // The keys of a data set's visible rows, in order.
    static QList<int> chaves(const ds::DataSet &cds)
    {
        // The order is part of the result: the tests compare whole lists, so a wrong sort fails
        // just as a missing bill does.
        QList<int> out;
        for (int i = 0; i < cds.recordCount(); ++i)
            out << int(ds::toInteger(cds.rowAt(i).value(QStringLiteral("CODTITULO"))));
        return out;
    }

    QString valorGravado(int cod)
    {
        // The database makes the text, so it has a point and two decimals whatever separator the
        // process uses: 7 reads back as "7.00".
        return testsupport::scalar(banco(), QStringLiteral("SELECT CAST(VALOR AS VARCHAR(20)) FROM TITULO WHERE CODTITULO = %1")
                                                .arg(cod))
            .toString();
    }

    int quantos() { return testsupport::count(banco(), QStringLiteral("TITULO")); }

    // A line of the load with VALOR and DATAPAGAMENTO / DATAVENCIMENTO as given.
    static QString linha(int cod, const QString &valor, const QString &pagamento = QString(),
                         const QString &vencimento = QStringLiteral("10/04/2024"))
    {
        // The first arg() puts the key in all three %1 places; the second fills %2 to %5 in one
        // pass with value, payment date, due date and the decimals of the credit. The credit is
        // written with the separator in force at the time of the call, "10,25" or "10.25", so the
        // separator must be set before the line is built. The line has 24 fields: the update time
        // is the 23rd, and "sobra" is one extra at the end.
        return QStringLiteral("%1|1|NF9|NC9|4|F%1|01/03/2024 09:30:00||%4|%3|23790.00009|T%1|TC9|%2|1|3|S1|S2|10%5|5|0|0|"
                              "02/03/2024 10:00:00|sobra")
            .arg(cod)
            .arg(valor, pagamento, vencimento, core::RegionalFormat::current().decimalSeparator + QStringLiteral("25"));
    }

    // Read once per test, so the bills of a test are placed around the same day and the relative
    // dates hold whenever the tests run.
    const QDate hoje = QDate::currentDate();
};

TEST_F(Titulos, LoadReadsMoneyWithTheProcessSeparatorAndLeavesItAsItWas)
{
    struct Caso
    {
        QChar separador;
        QString valor;
        int resultado;
    };
    // A value is accepted just when its decimal sign is the current separator; the other sign
    // makes the load return -1 rather than store a wrong amount.
    const Caso casos[] = {
        {u',', QStringLiteral("150,75"), 0},
        {u',', QStringLiteral("150.75"), -1},
        {u'.', QStringLiteral("150.75"), 0},
        {u'.', QStringLiteral("150,75"), -1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((QString(c.separador) + QStringLiteral(" ") + c.valor).toStdString());
        // Bill 5 is loaded in every round, so the table is emptied first; otherwise a row from an
        // earlier round would spoil the count of 0 expected after a refused load.
        testsupport::exec(banco(), QStringLiteral("DELETE FROM TITULO"));
        core::RegionalFormat::current().decimalSeparator = c.separador;
        Titulo t;
        EXPECT_EQ(importa(t, arquivoCarga(QStringLiteral("Titulo_D"), {linha(5, c.valor)})), c.resultado)
            << logImportacao().toStdString();
        // Checked after refused loads as well: a failure must not leave another separator behind
        // for the rest of the process.
        EXPECT_EQ(core::RegionalFormat::current().decimalSeparator, c.separador);
        if (c.resultado == 0) {
            EXPECT_EQ(valorGravado(5), QStringLiteral("150.75"));
            const QVariantList r = testsupport::rows(banco(), QStringLiteral(
                                                                   "SELECT VALORCREDITODEVOLUCAO, CODCLIENTE, CODRETORNO,"
                                                                   " LINHADIGITAVELBOLETO, PARCELATOTAL, DATAEMISSAO,"
                                                                   " DATAATUALIZACAO FROM TITULO"))
                                       .value(0);
            // Stops here when no row came back, since value(0) then gives an empty list and the
            // indexes below would run past its end.
            ASSERT_EQ(r.size(), 7);
            // 1025 at scale 2 is 10.25, the credit that linha() wrote with the current separator.
            EXPECT_EQ(ds::toMoney(ds::fromVariant(r[0])), core::Money::fromScaled(1025, 2));
            EXPECT_EQ(r[1].toInt(), 1);
            EXPECT_EQ(r[2].toInt(), 4);
            EXPECT_EQ(r[3].toString(), QStringLiteral("23790.00009"));
            EXPECT_EQ(r[4].toInt(), 3);
            EXPECT_EQ(r[5].toDate(), QDate(2024, 3, 1));
            EXPECT_EQ(r[6].toDateTime(), QDateTime(QDate(2024, 3, 2), QTime(10, 0)));
        } else {
            EXPECT_EQ(quantos(), 0);
        }
    }
}

// Bill 5 has an empty payment date and bill 6 an unreadable one, "xx/yy"; both load and get
// 1899-12-30. The credit date is empty in both lines.
TEST_F(Titulos, LoadStoresEmptyPaymentAndCreditDatesAsDateZero)
{
    Titulo t;
    ASSERT_EQ(importa(t, arquivoCarga(QStringLiteral("Titulo_D"), {linha(5, QStringLiteral("1,00")),
                                                                  linha(6, QStringLiteral("1,00"), QStringLiteral("xx/yy"))})),
              0)
        << logImportacao().toStdString();
    // In SQL, joining with NULL gives NULL, so the full text also proves that neither date was
    // left NULL.
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT DATAPAGAMENTO || ' ' || DATAEMISAOCREDITO FROM TITULO"
                                                          " ORDER BY CODTITULO")),
              QStringList({QStringLiteral("1899-12-30 1899-12-30"), QStringLiteral("1899-12-30 1899-12-30")}));
    // The search copies the found bill into the object, from which the getters below read; they
    // give dates as dd/MM/yyyy, and the update time loses its 10:00.
    ASSERT_EQ(t.buscaCodTitulo(5), 1);
    EXPECT_EQ(t.getDataPagamento(), QStringLiteral("30/12/1899"));
    EXPECT_EQ(t.getDataVencimento(), QStringLiteral("10/04/2024"));
    EXPECT_EQ(t.getDataAtualizacao(), QStringLiteral("02/03/2024"));
    EXPECT_EQ(t.getValor(), core::Money::fromInteger(1));
}

// Unlike the payment date, the due date is required: an empty one refuses the line.
TEST_F(Titulos, LoadLineThatCannotBeReadFailsAsAWhole)
{
    // Sections 0 to 21 keep 22 fields, which cuts the line just before its update time.
    const QString curta = linha(5, QStringLiteral("1,00")).section(u'|', 0, 21);   // 22 fields
    for (const QString &l : {linha(5, QStringLiteral("1,00"), QString(), QString()), curta}) {
        SCOPED_TRACE(l.toStdString());
        Titulo t;
        EXPECT_EQ(importa(t, arquivoCarga(QStringLiteral("Titulo_D"), {l})), -1);
        EXPECT_EQ(quantos(), 0);
    }
}

// Bill 1 is paid and bill 3 has a NULL paid flag, yet both are overdue. Bill 2, due today, is not,
// and neither is bill 5, due in three days.
TEST_F(Titulos, OverdueMeansDueBeforeTodayPaidOrNot)
{
    titulo(1, 1, hoje.addDays(-1), hoje.addDays(-30), QStringLiteral("10.00"), QVariant(), 1);
    titulo(2, 1, hoje, hoje.addDays(-30), QStringLiteral("20.00"));
    titulo(3, 1, hoje.addDays(-5), hoje.addDays(-20), QStringLiteral("30.00"), QVariant(), QVariant());
    titulo(4, 2, hoje.addDays(-2), hoje.addDays(-10), QStringLiteral("40.00"));
    titulo(5, 2, hoje.addDays(3), hoje.addDays(-10), QStringLiteral("50.00"));
    Titulo t;   // issue date, newest first
    ASSERT_EQ(t.buscarTitulosVencidos(1), 2);
    EXPECT_EQ(chaves(*t.getClientDataSet()), QList<int>({3, 1}));
    // -1 stands for every customer, which adds bill 4 of customer 2.
    ASSERT_EQ(t.buscarTitulosVencidos(-1), 3);
    EXPECT_EQ(chaves(*t.getClientDataSet()), QList<int>({4, 3, 1}));
    // An object built with a bill's key lists by due date, one built without by issue date. Due 1,
    // 2 and 5 days ago, the bills come out as 1, 4, 3.
    Titulo porVencimento(4);   // due date, newest first
    ASSERT_EQ(porVencimento.buscarTitulosVencidos(-1), 3);
    // Read through `t` although `porVencimento` searched: the two objects share the data set,
    // which now holds the latter's list.
    EXPECT_EQ(chaves(*t.getClientDataSet()), QList<int>({1, 4, 3}));
    EXPECT_EQ(t.buscarTitulosVencidos(7), 0);
}

// Bills 3 and 4 tie on both dates, so their place shows the second sort key, the bill key
// ascending: 1, 3, 4, 2 by issue date and 2, 3, 4, 1 by due date.
TEST_F(Titulos, ListsRunByTheSortFlagAndKeepTheirOrderAfterAReset)
{
    titulo(1, 1, QDate(2024, 5, 1), QDate(2024, 1, 3), QStringLiteral("1.00"));
    titulo(2, 1, QDate(2024, 7, 1), QDate(2024, 1, 1), QStringLiteral("1.00"));
    titulo(3, 2, QDate(2024, 6, 1), QDate(2024, 1, 2), QStringLiteral("1.00"));
    titulo(4, 1, QDate(2024, 6, 1), QDate(2024, 1, 2), QStringLiteral("1.00"));   // ties 3 on both dates

    Titulo emissao;
    EXPECT_FALSE(emissao.ordenaPorVencimento());
    ASSERT_EQ(emissao.buscarTitulos(), 4);
    const QList<int> porEmissao{1, 3, 4, 2};
    EXPECT_EQ(chaves(*emissao.getClientDataSet()), porEmissao);
    EXPECT_EQ(emissao.quantidade(), 4);
    ASSERT_EQ(emissao.buscarTitulos(1), 3);
    EXPECT_EQ(chaves(*emissao.getClientDataSet()), QList<int>({1, 4, 2}));

    Titulo vencimento(3);
    EXPECT_TRUE(vencimento.ordenaPorVencimento());
    // The constructor has already loaded bill 3, which belongs to customer 2.
    EXPECT_EQ(vencimento.getCodCliente(), 2);
    const QList<int> porVencimento{2, 3, 4, 1};
    ASSERT_EQ(vencimento.buscarTitulos(), 4);
    EXPECT_EQ(chaves(*vencimento.getClientDataSet()), porVencimento);

    // The reset adds its ORDER BY; the next list reads the same.
    ASSERT_EQ(vencimento.buscarTitulosVencidos(-1), 4);
    EXPECT_TRUE(vencimento.getClientDataSet()->provider()->sql().endsWith(
        QStringLiteral(" ORDER BY T.DATAVENCIMENTO DESC, T.CODTITULO ")));
    ASSERT_EQ(vencimento.buscarTitulos(), 4);
    EXPECT_EQ(chaves(*vencimento.getClientDataSet()), porVencimento);
    // The other object's due-date order must not stick to the shared data set: a list made through
    // `emissao` goes back to issue date.
    ASSERT_EQ(emissao.buscarTitulos(), 4);
    EXPECT_EQ(chaves(*emissao.getClientDataSet()), porEmissao);

    EXPECT_EQ(emissao.buscaCodTitulo(9), 0);
    // Network 10 covers customers 1 and 2, who own the four bills. An unknown network gives 0, the
    // same as a known one without bills.
    EXPECT_EQ(emissao.buscaTitulosPorRedeCliente(10), 4);
    EXPECT_EQ(emissao.buscaTitulosPorRedeCliente(20), 0);   // customer 3 has none
    EXPECT_EQ(emissao.buscaTitulosPorRedeCliente(99), 0);
}

TEST_F(Titulos, OpenBillListAndItsOrders)
{
    titulo(1, 1, QDate(2024, 5, 1), QDate(2024, 1, 3), QStringLiteral("100.00"), QStringLiteral("15.50"), 0, QStringLiteral("B"));
    titulo(2, 1, QDate(2024, 7, 1), QDate(2024, 1, 1), QStringLiteral("70.00"), QVariant(), QVariant(), QStringLiteral("C"));
    titulo(3, 1, QDate(2024, 6, 1), QDate(2024, 1, 2), QStringLiteral("80.00"), QStringLiteral("5.00"), 0, QStringLiteral("A"));
    titulo(4, 1, QDate(2024, 6, 1), QDate(2024, 1, 2), QStringLiteral("90.00"), QVariant(), 1);
    titulo(5, 2, QDate(2024, 6, 1), QDate(2024, 1, 2), QStringLiteral("60.00"));
    titulo(6, 4, QDate(2024, 6, 1), QDate(2024, 1, 2), QStringLiteral("50.00"));
    titulo(7, 3, QDate(2024, 6, 1), QDate(2024, 1, 2), QStringLiteral("40.00"));

    Titulo t;
    const ds::DataSet &aberto = CriaDmTitulos().sqlQryTituloAberto.cds;
    // With neither customer nor network given, the search returns 0 without opening the data set,
    // instead of listing everybody's open bills.
    EXPECT_EQ(t.buscarTitulosEmAberto(-1, 0, 0, 0), 0);
    EXPECT_FALSE(aberto.isActive());

    struct Caso
    {
        int ordem;
        QList<int> chaves;
    };
    // Bill 4 is paid and so missing from every list; bill 2, with a NULL paid flag, is in. Order 1
    // goes by bill number: A, B, C are bills 3, 1, 2. A number such as 9 falls back to the same
    // list as order 3.
    const Caso casos[] = {{0, {2, 3, 1}}, {1, {3, 1, 2}}, {2, {2, 3, 1}}, {3, {1, 3, 2}}, {9, {1, 3, 2}}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ordem);
        ASSERT_EQ(t.buscarTitulosEmAberto(1, 0, 0, c.ordem), 3);
        EXPECT_EQ(chaves(aberto), c.chaves);
    }
    // The packet carries the rows of the last search into a separate data set, where they can be
    // located and read without touching the shared one.
    ds::DataSet copia;
    QVariant pacote;
    t.getDataTituloAberto(pacote);
    copia.setData(pacote.value<ds::DataPacket>());
    ASSERT_TRUE(copia.locate(QStringLiteral("CODTITULO"), qint64(1)));
    // Amount to pay is value less return credit: 100.00 - 15.50 = 84.50. The balance below is used
    // credit less limit, 120.25 - 500.00 = -379.75, so a negative balance means credit is still
    // free.
    EXPECT_EQ(copia.current().asMoney(QStringLiteral("VALORPAGAR")), core::Money::fromScaled(8450, 2));
    EXPECT_EQ(copia.current().asMoney(QStringLiteral("SALDOCREDITO")), core::Money::fromScaled(-37975, 2));
    EXPECT_EQ(copia.current().asString(QStringLiteral("NOME")), QStringLiteral("Cliente 1"));
    EXPECT_EQ(copia.current().asString(QStringLiteral("CIDADE")), QStringLiteral("Recife"));
    EXPECT_EQ(copia.current().asInteger(QStringLiteral("NIVEL")), 2);
    ASSERT_TRUE(copia.locate(QStringLiteral("CODTITULO"), qint64(2)));
    EXPECT_EQ(copia.current().asMoney(QStringLiteral("VALORPAGAR")), core::Money::fromInteger(70));   // no credit

    // Bills 3 and 5 share their dates and come in key order, also across customers.
    EXPECT_EQ(t.buscarTitulosEmAberto(-1, 10, 0, 4), 4);   // customers 1 and 2
    EXPECT_EQ(chaves(aberto), QList<int>({1, 3, 5, 2}));
    // A network of 0 normally means none was given; the third argument set to 1 makes it a real
    // network to search.
    EXPECT_EQ(t.buscarTitulosEmAberto(-1, 0, 1, 0), 1);    // network 0: customer 4
    EXPECT_EQ(chaves(aberto), QList<int>({6}));
    EXPECT_EQ(t.buscarTitulosEmAberto(7, 0, 0, 0), 0);
}

// These totals add VALOR without taking off the credit: for customer 1, 100.50 + 20.25 + 30.00 =
// 150.75, although bill 1 has a credit of 10.00. The open total leaves out paid bill 1 and counts
// bill 3 with its NULL flag: 50.25. With the day flag set, bill 3, due in four days, drops out:
// 120.75 and 20.25.
TEST_F(Titulos, TotalsInBothSeparatorContexts)
{
    titulo(1, 1, hoje, hoje.addDays(-9), QStringLiteral("100.50"), QStringLiteral("10.00"), 1);
    titulo(2, 1, hoje, hoje.addDays(-9), QStringLiteral("20.25"), QVariant(), 0);
    titulo(3, 1, hoje.addDays(4), hoje.addDays(-9), QStringLiteral("30.00"), QVariant(), QVariant());
    titulo(4, 2, hoje, hoje.addDays(-9), QStringLiteral("5.00"), QVariant(), 0);

    struct Caso
    {
        int cliente;
        bool hoje;
        const char *total;   // with "," for the separator
        const char *aberto;
    };
    const Caso casos[] = {
        {1, false, "150,75", "50,25"}, {1, true, "120,75", "20,25"}, {-1, false, "155,75", "55,25"},
        {-1, true, "125,75", "25,25"}, {7, false, "0", "0"},         {7, true, "0", "0"},
    };
    for (const QChar separador : {u',', u'.'}) {
        core::RegionalFormat::current().decimalSeparator = separador;
        for (const Caso &c : casos) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(separador).arg(c.cliente).arg(c.hoje).toStdString());
            Titulo t;
            ASSERT_EQ(t.calculaValorTotal(c.cliente, c.hoje), 0);
            // The expected texts are written with a comma and converted to the separator of the
            // round; "0" has none and stays as it is.
            EXPECT_EQ(t.valorTotal(), QString::fromLatin1(c.total).replace(u',', separador));
            EXPECT_EQ(t.valorTotalAberto(), QString::fromLatin1(c.aberto).replace(u',', separador));
        }
        EXPECT_EQ(core::RegionalFormat::current().decimalSeparator, separador);
    }
}

TEST_F(Titulos, TotalsReportAFailureAndKeepTheirValues)
{
    titulo(1, 1, hoje, hoje, QStringLiteral("100.50"), QStringLiteral("10.00"));
    titulo(2, 1, hoje, hoje, QStringLiteral("20.00"));
    Titulo t;
    ASSERT_EQ(t.calculaValorTotal(1, false), 0);
    // Here the credit does come off: 100.50 - 10.00 + 20.00 = 110.50, against the 120.50 that
    // calculaValorTotal gives for the same bills.
    EXPECT_EQ(t.valorTotalTitulos(1), core::Money::fromScaled(11050, 2));   // VALOR - credit, none as 0
    EXPECT_EQ(t.valorTotalTitulos(7), core::Money());

    // A statement the database refuses.
    t.getClientDataSet()->provider()->setSql(QStringLiteral("SELECT X FROM NO_SUCH_TABLE"));
    EXPECT_EQ(t.calculaValorTotal(-1, false), -1);
    // The failed call leaves both totals of the earlier successful one in place, so a caller has
    // to look at the return value. The text drops the trailing zero of 120.50.
    EXPECT_EQ(t.valorTotal(), QStringLiteral("120,5"));
    EXPECT_EQ(t.valorTotalAberto(), QStringLiteral("120,5"));
    // This method returns an amount, so it reports failure as an amount of -1, distinct from the
    // zero for a customer without bills.
    EXPECT_EQ(t.valorTotalTitulos(1), core::Money::fromInteger(-1));
    EXPECT_EQ(t.buscarTitulos(), -1);
    EXPECT_EQ(t.buscaCodTitulo(2), 1);   // the reset brings the list back
}

// The setters fill the object alone; adicionarTitulos and alterarTitulos carry it to the table and
// need an open list. Searching with buscarTitulos in between does not replace the object's own
// fields, which is why bill 9 can still be added after it.
TEST_F(Titulos, WritersWorkOnTheObjectsBill)
{
    titulo(1, 1, QDate(2024, 5, 1), QDate(2024, 1, 3), QStringLiteral("10.00"));
    titulo(2, 1, QDate(2024, 5, 2), QDate(2024, 1, 3), QStringLiteral("20.00"));
    Titulo t;
    t.setCodTitulo(9);
    t.setCodCliente(2);
    t.setCodNotaFiscal(QStringLiteral("NF9"));
    t.setNumeroTitulo(QStringLiteral("T9"));
    t.setValor(core::Money::fromScaled(12345, 2));
    t.setParcela(1);
    t.setParcelaTotal(2);
    t.setDataVencimento(QStringLiteral("10/06/2024"));
    t.setDataEmissao(QStringLiteral("01/06/2023"));   // older than the others: listed last
    t.setDataPagamento(QStringLiteral("30/12/1899"));
    t.setDataEmisaoCredito(QStringLiteral("30/12/1899"));
    t.setDataAtualizacao(QStringLiteral("02/06/2024"));
    t.setCodRetorno(3);
    EXPECT_EQ(t.adicionarTitulos(), -1);   // nothing opened the list
    ASSERT_EQ(t.buscarTitulos(), 2);
    EXPECT_EQ(t.adicionarTitulos(), 0);
    EXPECT_EQ(t.adicionarTitulos(), -1);   // the key exists

    Titulo lido(9);
    EXPECT_EQ(lido.getValor(), core::Money::fromScaled(12345, 2));
    EXPECT_EQ(lido.getDataVencimento(), QStringLiteral("10/06/2024"));
    EXPECT_EQ(lido.getDataEmissao(), QStringLiteral("01/06/2023"));
    EXPECT_EQ(lido.getParcelaTotal(), 2);

    // The list holds other bills first; only the object's bill changes.
    ASSERT_EQ(lido.buscarTitulos(), 3);
    lido.setValor(core::Money::fromInteger(7));
    // Success is 1 here, the number of bills changed, while adicionarTitulos and removerTitulo
    // answer 0.
    EXPECT_EQ(lido.alterarTitulos(), 1);
    EXPECT_EQ(valorGravado(9), QStringLiteral("7.00"));
    EXPECT_EQ(valorGravado(1), QStringLiteral("10.00"));
    EXPECT_EQ(valorGravado(2), QStringLiteral("20.00"));

    // An empty date text cannot be written.
    lido.setDataVencimento(QString());
    EXPECT_EQ(lido.alterarTitulos(), -1);
    EXPECT_EQ(testsupport::scalar(banco(), QStringLiteral("SELECT DATAVENCIMENTO FROM TITULO WHERE CODTITULO = 9")).toDate(),
              QDate(2024, 6, 10));

    // Outside insert and edit the object is not copied into the row.
    ASSERT_EQ(lido.buscaCodTitulo(1), 1);
    lido.setValor(core::Money::fromInteger(99));
    lido.setAtributo();
    EXPECT_EQ(lido.getClientDataSet()->current().asMoney(QStringLiteral("VALOR")), core::Money::fromInteger(10));

    EXPECT_EQ(lido.removerTitulo(), 0);
    EXPECT_EQ(quantos(), 2);
    // Removing a bill that no longer exists counts as success, so the call can be repeated.
    EXPECT_EQ(lido.removerTitulo(), 0);   // gone already
    EXPECT_EQ(quantos(), 2);
    EXPECT_EQ(Titulo(1).buscaCodTitulo(1), 0);
}

TEST_F(Titulos, PacketsTagAndTheUnusedTemporaryList)
{
    titulo(1, 1, QDate(2024, 5, 1), QDate(2024, 1, 3), QStringLiteral("10.00"));
    titulo(2, 1, QDate(2024, 5, 2), QDate(2024, 1, 3), QStringLiteral("20.00"));
    Titulo t;
    ASSERT_EQ(t.buscarTitulos(), 2);
    QVariant pacote;
    t.getdata(pacote);
    EXPECT_EQ(pacote.value<ds::DataPacket>().recordCount(), 2);

    t.setTituloslinhaDigitavelBoletoTag(3);
    // The tag set through the object lands in the shared data module, not in the object.
    EXPECT_EQ(CriaDmTitulos().tagLinhaDigitavelBoleto, 3);

    // No customer given: nothing listed, the order set.
    EXPECT_EQ(t.criaTitulosTemporario(1), 0);
    EXPECT_EQ(t.quantidade(), 0);
    // Guards front() below, which must not be called on an empty sort list.
    ASSERT_FALSE(t.getClientDataSet()->sort().empty());
    EXPECT_EQ(t.getClientDataSet()->sort().front().field, QStringLiteral("DATAEMISSAO"));
}

} // namespace
