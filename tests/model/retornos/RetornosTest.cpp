/*
 * Exercises Retorno against a real database: loading responses from text lines, listing and
 * navigating them, writing them, and preparing the report and shortage sets. A typical test
 * inserts orders, responses and items with the fixture, calls one selection method, checks its
 * return value, then fetches the prepared rows as a packet and reads them with linhas. Return
 * conventions differ between methods: lists give a row count with 0 for none, while many report
 * methods give -1 for none. Some tests also change process-wide state, namely the decimal
 * separator, CompanyStr and codLicenca, which the fixture's TearDown puts back.
 */
#include "model/retornos/Retornos.h"

#include "RespostasFixture.h"

#include "core/Money.h"
#include "core/RegionalFormat.h"

namespace {

using core::Money;

// The point is passed explicitly, so expected amounts do not change when a test switches the
// regional separator. The parse result is dereferenced unchecked, so the text must be a valid
// number.
Money dinheiro(const char *texto)
{
    return *Money::parse(QString::fromLatin1(texto), u'.');
}

// A response line of the load: the 52 fields, PESOTOTAL as given.
QString linhaRetorno(int codPedido, int codRetorno, const QString &peso)
{
    // These are the first 19 fields, indexes 0 to 18. The 18.00 at the end is read back as
    // IMP_ALIQUOTAICMS.
    QStringList f{QString::number(codPedido), QString::number(codRetorno), peso, QStringLiteral("100.00"),
                  QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
                  QStringLiteral("01/03/2024"), QStringLiteral("01/03/2024 08:00:00"), QStringLiteral("1"),
                  QStringLiteral("01/03/2024 08:30:00"), QStringLiteral("desc"), QStringLiteral("1"),
                  QStringLiteral("info"), QStringLiteral("01/03/2024 09:00:00"), QStringLiteral("NF1"),
                  QStringLiteral("2"), QStringLiteral("18.00")};
    // Zeros fill indexes 19 to 49, so the two values appended below land at 50 and 51 and bring
    // the total to 52. Changing the number of leading values is harmless up to 50, but their order
    // is the file layout.
    while (f.size() < 50)
        f << QStringLiteral("0");
    f[31] = QStringLiteral("55");   // IMP_MODELONOTA
    f[36] = QStringLiteral("A");    // IMP_SERIENOTA
    // The closing pair is read back as IMP_DATASAIDA and VALORTOTALPRODDESC.
    f << QStringLiteral("02/03/2024") << QStringLiteral("90.50");
    return f.join(u'|');
}

// Adds nothing to the fixture; it gives the tests below their suite name.
class Retornos : public respostas::Fixture
{
};

TEST_F(Retornos, LoadKeepsPointDecimalsUnderEitherSeparatorAndRestoresIt)
{
    for (const QChar separador : {QChar(u','), QChar(u'.')}) {
        SCOPED_TRACE(QString(separador).toStdString());
        // Both passes use order key 1 and response key 9, so the previous pass has to be cleared.
        // Responses go before the order they refer to.
        testsupport::exec(banco(), QStringLiteral("DELETE FROM RETORNO"));
        testsupport::exec(banco(), QStringLiteral("DELETE FROM PEDIDO"));
        pedido(1, 501);
        core::RegionalFormat::current().decimalSeparator = separador;
        Retorno r;
        ASSERT_EQ(importa(r, arquivoCarga(QStringLiteral("Retorno_D"), {linhaRetorno(1, 9, QStringLiteral("12.50"))})), 0)
            << logImportacao().toStdString();
        // The separator is global to the process, so a load that left it changed would alter how
        // later numbers are read and shown.
        EXPECT_EQ(core::RegionalFormat::current().decimalSeparator, separador);
        ASSERT_EQ(r.recuperarRetorno(9), 1);
        EXPECT_EQ(r.getPESOTOTAL(), dinheiro("12.50"));
        EXPECT_EQ(r.getIMP_ALIQUOTAICMS(), dinheiro("18"));
        EXPECT_EQ(r.getIMP_DATASAIDA(), QDate(2024, 3, 2));
        EXPECT_EQ(r.getVALORTOTALPRODDESC(), dinheiro("90.50"));
        // The file field holds a full date and time, 01/03/2024 08:00:00; only the time part is
        // kept here.
        EXPECT_EQ(r.getHORAINICIAL(), QTime(8, 0));
        EXPECT_EQ(r.getIMP_MODELONOTA(), QStringLiteral("55"));

        // The same field with a comma fails the line; the separator is back afterwards.
        EXPECT_EQ(importa(r, arquivoCarga(QStringLiteral("Retorno_D"), {linhaRetorno(1, 10, QStringLiteral("12,50"))})), -1);
        EXPECT_EQ(core::RegionalFormat::current().decimalSeparator, separador);
        EXPECT_EQ(testsupport::count(banco(), QStringLiteral("RETORNO"), QStringLiteral("CODRETORNO = 10")), 0);
        // A line with 51 fields fails as a whole.
        QString curta = linhaRetorno(1, 11, QStringLiteral("1.00"));
        // Cutting at the last bar drops the 90.50 together with its separator, leaving 51 fields.
        curta.truncate(curta.lastIndexOf(u'|'));
        EXPECT_EQ(importa(r, arquivoCarga(QStringLiteral("Retorno_D"), {curta})), -1);
        EXPECT_EQ(testsupport::count(banco(), QStringLiteral("RETORNO"), QStringLiteral("CODRETORNO = 11")), 0);
    }
}

// Runs the load one step at a time: name the tables, create the temporary one, open the import
// set, parse lines into it, persist, index, merge, drop. Each step works on what the previous one
// left, so the order matters.
TEST_F(Retornos, BundleLoadStepsMergeTheTemporaryTableAndDropIt)
{
    pedido(1, 501);
    Retorno r;
    r.setnomeTabelas(QStringLiteral("RETORNO"), QStringLiteral("TMP_RETORNO"));
    ASSERT_EQ(r.criaTabelaTemporaria(), 0);
    r.getDataSetImportacao();
    EXPECT_EQ(r.RetornoImportaPARSER(linhaRetorno(1, 20, QStringLiteral("3.25"))), 0);
    EXPECT_EQ(r.RetornoImportaPARSER(linhaRetorno(1, 21, QStringLiteral("4.00"))), 0);
    EXPECT_EQ(r.RetornoPersisteRegistros(), 0);
    ASSERT_EQ(r.criaIndicePrimario(), 0);
    EXPECT_EQ(r.atualizaRegistros(), 0);
    EXPECT_EQ(r.apagaTabelaTemporaria(), 0);
    EXPECT_FALSE(testsupport::tableExists(banco(), QStringLiteral("TMP_RETORNO")));
    // Counted after the temporary table is gone, so both rows must have reached RETORNO itself.
    EXPECT_EQ(r.recuperarRetornos(1), 2);
    EXPECT_EQ(r.recuperarRetorno(21), 1);
    EXPECT_EQ(r.getPESOTOTAL(), dinheiro("4"));
}

TEST_F(Retornos, MainListBranches)
{
    pedido(1, 501);
    pedido(2, 502);
    retorno(1, 1, 1);
    retorno(2, 1, 2, QStringLiteral("NF-2"));
    retorno(3, 2, 2, QStringLiteral("NF-3"), 7, 1, QDate(2024, 3, 5));
    retorno(4, 2, 9);   // no such type: never listed
    Retorno r;
    // linhas is the expected return value and primeiro the CODRETORNO expected in the object
    // afterwards. A primeiro of -1 means that the call must not fill the object.
    struct Caso { const char *nome; std::function<int()> chamada; int linhas; int primeiro; };
    const std::vector<Caso> casos{
        {"order", [&] { return r.recuperarRetornos(1); }, 2, -1},
        {"response", [&] { return r.recuperarRetorno(3); }, 1, 3},
        {"missing type", [&] { return r.recuperarRetorno(4); }, 0, -1},
        {"invoice number", [&] { return r.recuperarDadosRetorno(QStringLiteral("NF-2")); }, 1, 2},
        {"customer", [&] { return r.recuperarDadosRetornoCodCliente(1); }, 2, 1},
        {"customer and date", [&] { return r.recuperarDadosRetornoCodClienteData(7, QDateTime(QDate(2024, 3, 5), QTime(15, 0))); }, 1, 3},
        {"shortages", [&] { return r.recuperarRetornoFaltas(1); }, 1, 1},
        {"every response", [&] { return r.recuperarRetornoFaltas(0); }, 3, 1},
        {"invoices", [&] { return r.recuperarRetornoNotasFiscais(); }, 2, 2},
        {"invoices of an order", [&] { return r.prepararRelatorioNotaFiscal(2, 0); }, 1, -1},
        {"no invoice of an order", [&] { return r.prepararRelatorioNotaFiscal(9, 0); }, -1, -1},
        {"invoice by response", [&] { return r.prepararRelatorioNotaFiscal(2, 1); }, 1, -1},
        {"invoices by date text", [&] { return r.prepararRelatorioNotaFiscal(7, QStringLiteral("05/03/2024")); }, 1, -1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Resets the key before each call; otherwise a value left by the previous case could pass
        // for a result of this one.
        r.setCODRETORNO(-1);
        EXPECT_EQ(c.chamada(), c.linhas);
        EXPECT_EQ(r.getCODRETORNO(), c.primeiro);
    }
    // A text that is not a date raises an exception instead of returning -1 like a search that
    // finds nothing.
    EXPECT_THROW(r.prepararRelatorioNotaFiscal(7, QStringLiteral("sem data")), std::exception);

    // modo 5 selects nothing and leaves the object as it was.
    ASSERT_EQ(r.recuperarRetorno(2), 1);
    EXPECT_EQ(r.recuperarRetornoFaltas(5), 0);
    EXPECT_EQ(r.getCODRETORNO(), 2);

    // Navigation over the main list; the object is filled only by dadoRetorno.
    ASSERT_EQ(r.recuperarRetornoFaltas(0), 3);
    EXPECT_EQ(r.quantidade(), 3);
    EXPECT_EQ(r.primeiro(), 1);
    EXPECT_EQ(r.proximo(), 2);
    // Still 1, the first row loaded when the list was opened: proximo has moved the cursor to
    // response 2 but not refreshed the fields.
    EXPECT_EQ(r.getCODRETORNO(), 1);
    EXPECT_EQ(r.dadoRetorno(), 2);
    EXPECT_EQ(r.getCODRETORNO(), 2);
    QVariant pacote;
    r.getDataRetorno(pacote);
    const auto lidas = linhas(pacote);
    ASSERT_EQ(lidas.size(), 3);
    EXPECT_EQ(ds::toText(lidas[1].at(QStringLiteral("TIPORETORNO_DESCRICAO"))), QStringLiteral("Nota"));
}

// Responses 1 and 2 are of type 1, and only response 1 has a refused quantity, 2 of 5. Response 3
// is of type 2 and must stay out of the counts.
TEST_F(Retornos, ResponsesOfOneTypeAllOrWithARefusedItem)
{
    pedido(1, 501);
    retorno(1, 1, 1);
    retorno(2, 1, 1);
    retorno(3, 1, 2);
    item(1, 1, 10, 5, 3, 2);
    item(2, 2, 10, 5, 5, 0);
    Retorno r;
    // The first argument picks the selection: 0 and 2 return both type 1 responses, 1 only those
    // with a refused item, and an unknown value such as 7 returns 0.
    EXPECT_EQ(r.recuperarRetornoOuFaltas(0, 1), 2);
    EXPECT_EQ(r.recuperarRetornoOuFaltas(2, 1), 2);
    EXPECT_EQ(r.recuperarRetornoOuFaltas(1, 1), 1);
    EXPECT_EQ(r.getCODRETORNO(), 1);
    EXPECT_EQ(r.quantidade(), 1);   // the rows are in the main list now
    EXPECT_EQ(r.recuperarRetornoOuFaltas(7, 1), 0);
}

TEST_F(Retornos, WritersInsertUpdateAndRemove)
{
    pedido(1, 501);
    Retorno r;
    r.setCODRETORNO(30);
    r.setCODPEDIDO(1);
    r.setCODTIPORETORNO(2);
    r.setCODCLIENTE(1);
    r.setCODFILIAL(1);
    r.setCODFORMACOMPRA(1);
    r.setCODTIPOFATURAMENTO(1);
    r.setDATA(dia());
    r.setHORAINICIAL(QTime(8, 0));
    r.setHORAFINAL(QTime(9, 0));
    r.setVALORTOTALPRODUTOS(dinheiro("10.25"));
    r.setIMP_ALIQUOTAICMS(dinheiro("18"));
    r.setDATAATUALIZACAO(QDateTime(dia(), QTime(10, 0)));
    r.adicionarRetorno();   // the main list closed: it opens empty first
    // The cast to text compares the stored decimals digit by digit, with no floating-point
    // conversion on the way.
    EXPECT_EQ(testsupport::scalar(banco(), QStringLiteral("SELECT CAST(VALORTOTALPRODUTOS AS VARCHAR(20)) FROM RETORNO WHERE CODRETORNO = 30"))
                  .toString(),
              QStringLiteral("10.25"));
    r.setNUMERONOTA(QStringLiteral("NF-30"));
    // Returns the number of rows changed, found by the object's CODRETORNO; key 99 below matches
    // none and gives 0.
    EXPECT_EQ(r.atualizarRetorno(), 1);
    EXPECT_EQ(testsupport::scalar(banco(), QStringLiteral("SELECT NUMERONOTA FROM RETORNO WHERE CODRETORNO = 30")).toString(),
              QStringLiteral("NF-30"));
    r.setCODRETORNO(99);
    EXPECT_EQ(r.atualizarRetorno(), 0);
    // The object still carries key 99, so response 30 is read back before it is removed.
    // removerRetorno reports success as 0, unlike the row count from atualizarRetorno.
    ASSERT_EQ(r.recuperarRetorno(30), 1);
    EXPECT_EQ(r.removerRetorno(), 0);
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("RETORNO")), 0);
}

// The first argument of GetDataRelatorioRetorno and GetDataRelatorioRetornoItens picks the
// prepared set: 0 for responses, 1 for shortages, 2 for billed items. Each set has to be prepared
// before it is fetched.
TEST_F(Retornos, ReportHeadersDescriptionShortageAndBilledSets)
{
    pedido(1, 501, 4, QStringLiteral("30/60 dias"));
    pedido(2, 502, 4, QStringLiteral(""));
    retorno(1, 1, 1, QStringLiteral("NF-1"), 1, -2);   // typed condition text
    retorno(2, 2, 1, QStringLiteral("NF-2"), 1, -2);   // empty text: the mode's name
    retorno(3, 2, 2, QStringLiteral("NF-3"), 7, 1);
    item(1, 1, 10, 5, 3, 2);   // shortage
    item(2, 1, 11, 4, 4, 0);   // fully served
    item(3, 2, 10, 2, 2, 0);
    item(4, 3, 10, 5, 4, 0);   // customer 7: no fully served item
    retorno(5, 1, 9, QStringLiteral("NF-5"));   // no such type: in no response or billed header
    item(5, 5, 10, 1, 1, 0);
    Retorno r;
    QVariant pacote;

    ASSERT_EQ(r.PreparaRelatorioRetorno(1), 1);
    r.GetDataRelatorioRetorno(0, pacote);
    auto cab = linhas(pacote);
    ASSERT_EQ(cab.size(), 1);
    EXPECT_EQ(ds::toText(cab[0].at(QStringLiteral("DESCRICAO"))), QStringLiteral("30/60 dias"));
    // Customer and branch both have a NOME column, so the branch's name arrives as NOME_1.
    EXPECT_EQ(ds::toText(cab[0].at(QStringLiteral("NOME_1"))), QStringLiteral("Filial Norte"));
    r.GetDataRelatorioRetornoItens(0, pacote);
    // The argument 1 was an order key, so items 1, 2 and 5 all count. Item 5 belongs to response
    // 5, whose type has no row, which is why there is one header but three items.
    EXPECT_EQ(linhas(pacote).size(), 3);   // the items are not narrowed by type

    // This argument is a response key, not an order key: order 2 has responses 2 and 3, yet only
    // one header comes back.
    ASSERT_EQ(r.PreparaRelatorioRetornoPorNota(2), 1);
    r.GetDataRelatorioRetorno(0, pacote);
    EXPECT_EQ(ds::toText(linhas(pacote)[0].at(QStringLiteral("DESCRICAO"))), QStringLiteral("Digitada"));
    // The text overload searches by invoice number, and the one with a date by customer and day.
    // The 18:00 does not matter, as responses 1 and 2 carry only the date.
    EXPECT_EQ(r.PreparaRelatorioRetorno(QStringLiteral("NF-3")), 1);
    EXPECT_EQ(r.PreparaRelatorioRetorno(1, QDateTime(dia(), QTime(18, 0))), 2);
    EXPECT_EQ(r.PreparaRelatorioRetorno(99), -1);

    // Response 1 (3 of 5 served) is in both sets; response 2 (all served) only in the billed one.
    EXPECT_EQ(r.PreparaRelatorioFaltas(1), 1);
    r.GetDataRelatorioRetornoItens(1, pacote);
    auto faltas = linhas(pacote);
    ASSERT_EQ(faltas.size(), 1);
    EXPECT_EQ(ds::toInteger(faltas[0].at(QStringLiteral("CODPRODUTO"))), 10);
    EXPECT_EQ(r.PreparaRelatorioFaltas(2), -1);
    EXPECT_EQ(r.PreparaRelatorioFaltas(QStringLiteral("1")), 1);
    // Both shortage responses of the customer that day, also response 2
    // without a short item (it prints its header with no lines).
    EXPECT_EQ(r.PreparaRelatorioFaltas(1, QDateTime(dia(), QTime(8, 0))), 2);
    // Returns 0 when something was found and -1 otherwise, not a count. The first argument says
    // what the key is: 0 an order, 1 a response, 2 a customer together with the date.
    EXPECT_EQ(r.preparaRetornoFaturados(1, 1, {}), 0);
    EXPECT_EQ(r.preparaRetornoFaturados(1, 2, {}), 0);
    EXPECT_EQ(r.preparaRetornoFaturados(1, 5, {}), -1);
    EXPECT_EQ(r.preparaRetornoFaturados(0, 1, {}), 0);
    r.GetDataRelatorioRetorno(2, pacote);
    // Order 1 also has response 5 with a fully served item, but its type 9 does not exist, so only
    // response 1 remains.
    EXPECT_EQ(linhas(pacote).size(), 1);
    EXPECT_EQ(r.preparaRetornoFaturados(0, 2, {}), 0);
    r.GetDataRelatorioRetorno(2, pacote);
    EXPECT_EQ(linhas(pacote).size(), 1);   // response 3 of order 2 has no fully served item
    // Customer 7 has only response 3, where 4 of 5 were served, so nothing counts as billed.
    EXPECT_EQ(r.preparaRetornoFaturados(2, 7, QDateTime(dia(), QTime())), -1);
    EXPECT_EQ(r.preparaRetornoFaturados(2, 1, QDateTime(dia(), QTime())), 0);
}

// The two responses have each other's key as invoice number. A search by invoice would also find
// exactly one row, but with CODRETORNO 999, so the key is checked and not just the count.
TEST_F(Retornos, ShortageReportTakesTheResponseKeyText)
{
    pedido(1, 501);
    retorno(123, 1, 1, QStringLiteral("999"));
    retorno(999, 1, 1, QStringLiteral("123"));
    item(1, 123, 10, 5, 1);
    item(2, 999, 11, 5, 1);
    Retorno r;
    ASSERT_EQ(r.PreparaRelatorioFaltas(QStringLiteral("123")), 1);
    QVariant pacote;
    r.GetDataRelatorioRetorno(1, pacote);
    EXPECT_EQ(ds::toInteger(linhas(pacote)[0].at(QStringLiteral("CODRETORNO"))), 123);
}

TEST_F(Retornos, ShortagesPerInvoicedOrder)
{
    pedido(1, 501, 4);
    // Its item is short just like those of order 1, so only the status can keep this order out of
    // the result.
    pedido(2, 502, 3);   // not invoiced
    retorno(1, 1, 1);
    retorno(2, 2, 1);
    item(1, 1, 10, 5, 3, 2, QStringLiteral("10.00"), QStringLiteral("10"));
    item(2, 1, 11, 4, 1, 3, QStringLiteral("2.50"), QStringLiteral("100"));
    item(3, 1, 10, 4, 4, 0);
    item(4, 2, 10, 5, 3, 2);
    Retorno r;
    ASSERT_EQ(r.BuscarFaltas(), 1);
    QVariant pacote;
    r.getDataFaltas(pacote);
    const auto l = linhas(pacote);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(ds::toInteger(l[0].at(QStringLiteral("NUMEROPEDIDO"))), 501);
    // Sums the refused quantities, 2 + 3, rather than counting the two refused lines; the served
    // item adds nothing.
    EXPECT_EQ(ds::toInteger(l[0].at(QStringLiteral("QTDEITENSREJEITADOS"))), 5);
    EXPECT_EQ(ds::toMoney(l[0].at(QStringLiteral("VALORTOTAL"))), dinheiro("18"));   // 2 x 10 x 0.9 + 3 x 2.5 x 0
    EXPECT_EQ(ds::toText(l[0].at(QStringLiteral("CHECKIN"))), QStringLiteral("N"));
    testsupport::exec(banco(), QStringLiteral("DELETE FROM ITEMRETORNO"));
    EXPECT_EQ(r.BuscarFaltas(), -1);
}

// The first argument of insertFaltasIntoNewPedido is the number of the old order, 501, and the
// second the key of the new one, 2. Only items with a refused quantity are copied.
TEST_F(Retornos, RefusedItemsBecomeItemsOfTheNewOrder)
{
    pedido(1, 501);
    pedido(2, 900, 1);
    // The two products have different terms, 28 and 56, so the test can tell that each copied item
    // takes the term of its own product in the old order.
    itemPedido(40, 1, 10, 28);
    itemPedido(41, 1, 11, 56);
    retorno(1, 1, 1);
    item(1, 1, 10, 5, 3, 2, QStringLiteral("10.00"), QStringLiteral("10"));
    item(2, 1, 11, 4, 0, 4, QStringLiteral("2.55"), QVariant());   // no discount
    item(3, 1, 10, 4, 4, 0);                                        // served
    Retorno r;

    // Finding nothing to copy still counts as success and returns 1, so the caller cannot read
    // that value as proof that items were added.
    EXPECT_EQ(r.insertFaltasIntoNewPedido(777, 2), 1);   // no such order number: nothing
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("ITEMPEDIDO"), QStringLiteral("CODPEDIDO = 2")), 0);

    EXPECT_EQ(r.insertFaltasIntoNewPedido(501, 999), -1);   // no order 999: nothing stays
    // Only the original items 40 and 41 remain, so the failed call left no partial copy behind.
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("ITEMPEDIDO")), 2);

    ASSERT_EQ(r.insertFaltasIntoNewPedido(501, 2), 1);
    const auto novos = testsupport::rows(
        banco(), QStringLiteral("SELECT CODITEMPEDIDO, CODPRODUTO, QUANTIDADE, CAST(PRECO AS VARCHAR(20)), PRAZO FROM ITEMPEDIDO"
                                " WHERE CODPEDIDO = 2 ORDER BY CODITEMPEDIDO"));
    ASSERT_EQ(novos.size(), 2);
    // New keys continue from the highest existing one, 41, giving 42 and 43.
    EXPECT_EQ(novos[0][0].toInt(), 42);
    // The refused quantity, 2, not the 5 that the response item had asked for.
    EXPECT_EQ(novos[0][2].toInt(), 2);
    EXPECT_EQ(novos[0][3].toString(), QStringLiteral("18.00"));   // 2 x (10 - 10 x 10 / 100)
    EXPECT_EQ(novos[0][4].toInt(), 28);
    EXPECT_EQ(novos[1][0].toInt(), 43);
    EXPECT_EQ(novos[1][1].toInt(), 11);
    // PRECO holds the amount for the whole line. A null discount counts as zero, so 4 x 2.55 =
    // 10.20.
    EXPECT_EQ(novos[1][3].toString(), QStringLiteral("10.20"));
    EXPECT_EQ(novos[1][4].toInt(), 56);
}

TEST_F(Retornos, InvoiceReportLinesNetValueAndSelection)
{
    pedido(1, 501, 4, QVariant(), 1, 5);
    pedido(2, 502, 4, QVariant(), 7, 6);
    retorno(1, 1, 2, QStringLiteral("NF-1"));
    retorno(2, 2, 2, QStringLiteral("NF-2"), 7);
    retorno(3, 1, 1);   // shortages: never an invoice line
    item(1, 1, 10, 5, 5, 0, QStringLiteral("10.00"), QStringLiteral("12.5"));
    item(2, 1, 11, 0, 0, 0, QStringLiteral("3.00"), QStringLiteral("100"));
    item(3, 2, 10, 1, 1);
    item(4, 3, 10, 1, 0);
    Retorno r;
    // A value of -1 means that the customer, response or order is not given. pedido is the order
    // number, 501, not its key.
    struct Caso { int cliente, retorno, pedido; QString nota; int linhas; };
    // A selection works when just one criterion is given; all of them together, or none, returns
    // -1 even though a date is passed. A note of blanks counts as not given, so the third case
    // selects by response 2.
    const std::vector<Caso> casos{
        {1, -1, -1, QString(), 2},
        {-1, -1, -1, QStringLiteral("NF-2"), 1},
        {-1, 2, -1, QStringLiteral("  "), 1},
        {-1, -1, 501, QString(), 2},
        {1, 2, 501, QStringLiteral("NF-1"), -1},   // no rule fits
        {-1, -1, -1, QString(), -1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nota.toStdString() + " " + std::to_string(c.retorno));
        EXPECT_EQ(r.geraRelatorioNotaFiscal(c.cliente, c.retorno, c.pedido, QDateTime(dia(), QTime(9, 0)), c.nota), c.linhas);
    }
    // With a response key the empty date does not narrow the result.
    ASSERT_EQ(r.geraRelatorioNotaFiscal(-1, 1, -1, {}, QString()), 2);
    QVariant pacote;
    r.getDataRelatorioNotaFiscal(pacote);
    const auto l = linhas(pacote);
    ASSERT_EQ(l.size(), 2);
    // The net value is per unit: the quantity of 5 does not enter into it.
    EXPECT_EQ(ds::toMoney(l[0].at(QStringLiteral("VALORLIQUIDO"))), dinheiro("8.75"));   // 10 - 10 x 12.5 / 100
    EXPECT_EQ(ds::toMoney(l[1].at(QStringLiteral("VALORLIQUIDO"))), Money());            // 100 % off, quantity 0
    EXPECT_EQ(ds::toText(l[0].at(QStringLiteral("DESCRICAO"))), QStringLiteral("Aspirina"));
    // Product and laboratory both have a DESCRICAO column; the laboratory's arrives as
    // DESCRICAO_1.
    EXPECT_EQ(ds::toText(l[0].at(QStringLiteral("DESCRICAO_1"))), QStringLiteral("Lab Um"));
    EXPECT_EQ(ds::toText(l[0].at(QStringLiteral("TIPOFATURAMENTO"))), QStringLiteral("Normal"));

    // One installation's orders in that edition.
    Utils::CompanyStr = QStringLiteral("QUORVELDA");
    // With this CompanyStr only orders whose CODLICENCA equals codLicenca are listed. Order 1 has
    // licence 5, so response 1 now gives -1, while order 2 has licence 6 and response 2 still
    // gives its line.
    Utils::codLicenca = 6;
    EXPECT_EQ(r.geraRelatorioNotaFiscal(-1, 1, -1, {}, QString()), -1);
    EXPECT_EQ(r.geraRelatorioNotaFiscal(-1, 2, -1, {}, QString()), 1);
}

// An order is listed only if it has both a shortage response and an invoice response, so 501 and
// 502 qualify and 503, with an invoice alone, does not.
TEST_F(Retornos, OrdersWithInvoiceAndShortageNewestNumberFirst)
{
    pedido(1, 501, 4, QVariant(), 1, 5);
    pedido(2, 502, 4, QVariant(), 1, 6);
    pedido(3, 503, 4, QVariant(), 1, 5);
    retorno(1, 1, 1);
    retorno(2, 1, 2, QStringLiteral("NF-1"));
    retorno(3, 2, 1);
    retorno(4, 2, 2, QStringLiteral("NF-2"));
    retorno(5, 3, 2, QStringLiteral("NF-3"));   // no shortage response
    Retorno r;
    ASSERT_EQ(r.getPreenchimentoLookup(), 2);
    QVariant pacote;
    r.getDataPreenchimentoLookup(pacote);
    const auto l = linhas(pacote);
    // Order 502 was inserted after 501 and still comes first, as the list runs from the highest
    // number down.
    EXPECT_EQ(ds::toInteger(l[0].at(QStringLiteral("NUMPEDIDO"))), 502);
    EXPECT_EQ(ds::toText(l[1].at(QStringLiteral("NUMERONOTA"))), QStringLiteral("NF-1"));
    // Written in mixed case here and in capitals in the invoice test; the licence filter applies
    // to both, so the comparison ignores case.
    Utils::CompanyStr = QStringLiteral("Quorvelda");
    Utils::codLicenca = 5;
    // Orders 501 and 503 share licence 5, but 503 has no shortage response, which leaves one row.
    EXPECT_EQ(r.getPreenchimentoLookup(), 1);
}

} // namespace
