/*
 * Checks the items of order responses: loading them from text lines, listing them by shortage, in
 * a temporary list or by invoice, and writing single items. The fixture provides two orders with
 * three responses, and each test adds the items it needs. Lists are opened by a look-up and then
 * walked with primeiro() and proximo(), which copy the current row into the object. The load also
 * depends on the global decimal separator, which it must leave as it found it.
 */
#include "model/responseitems/ItemRetornos.h"

#include "RespostasFixture.h"

#include "core/Money.h"
#include "core/RegionalFormat.h"

namespace {

using core::Money;

// The dot is passed explicitly, so the expected amounts do not follow the regional separator that
// one of the tests changes. The text must be a valid amount, since the parsed result is
// dereferenced directly.
Money dinheiro(const char *texto)
{
    return *Money::parse(QString::fromLatin1(texto), u'.');
}

// An item line of the load: the 38 fields; the three expiry dates as given.
QString linhaItem(int cod, int retorno, const QString &preco, const QString &venc1 = QStringLiteral("31/12/2025"),
                  const QString &venc2 = QStringLiteral("01/01/1900"))
{
    QStringList f{QString::number(cod), QString::number(retorno), QStringLiteral("3"), QStringLiteral("0.50"), preco,
                  QStringLiteral("9.00"), QStringLiteral("10.00"), QStringLiteral("10"), QStringLiteral("F10"),
                  QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("falta"), QStringLiteral("01/03/2024 09:00:00")};
    // Thirteen fields are given above, and zeros fill the line up to 28. The status and three lots
    // of three fields add the last ten, which makes 38.
    while (f.size() < 28)
        f << QStringLiteral("0");
    f << QStringLiteral("1")                                                       // 29 CODSTATUSITEMRETORNO
      << QStringLiteral("L1") << QStringLiteral("5") << venc1                      // lot 1
      << QStringLiteral("") << QStringLiteral("0") << venc2                        // lot 2
      << QStringLiteral("") << QStringLiteral("0") << QStringLiteral("01/01/1900");   // lot 3
    return f.join(u'|');
}

// Responses 1 and 2 belong to order 1 and response 3 to order 2. Responses 2 and 3 carry an
// invoice number, which decides what the invoice searches can list.
class ItemRetornos : public respostas::Fixture
{
protected:
    void SetUp() override
    {
        respostas::Fixture::SetUp();
        pedido(1, 501);
        pedido(2, 502);
        retorno(1, 1, 1);
        retorno(2, 1, 2, QStringLiteral("NF-2"), 7, 1, QDate(2024, 3, 5));
        retorno(3, 2, 2, QStringLiteral("NF-3"));
    }
};

TEST_F(ItemRetornos, LoadFileUnderEitherSeparatorAndItsFailingLines)
{
    for (const QChar separador : {QChar(u','), QChar(u'.')}) {
        SCOPED_TRACE(QString(separador).toStdString());
        // The second round loads item 1 again and counts the rows, so it has to start from an
        // empty table.
        testsupport::exec(banco(), QStringLiteral("DELETE FROM ITEMRETORNO"));
        // The file always uses a dot. The load must read 12.50 correctly under a comma setting
        // too, and then restore the setting, which is checked after success and after failure.
        core::RegionalFormat::current().decimalSeparator = separador;
        ItemRetorno i;
        ASSERT_EQ(importa(i, arquivoCarga(QStringLiteral("ItemRetorno_D"), {linhaItem(1, 1, QStringLiteral("12.50"))})), 0)
            << logImportacao().toStdString();
        EXPECT_EQ(core::RegionalFormat::current().decimalSeparator, separador);
        ASSERT_EQ(i.exibirItenRetorno(1), 1);
        ASSERT_EQ(i.primeiro(), 1);
        EXPECT_EQ(i.getPRECO(), dinheiro("12.50"));
        EXPECT_EQ(i.getPRECOLIQUIDO(), dinheiro("9"));
        EXPECT_EQ(i.getCODPRODUTOFORNEC(), QStringLiteral("F10"));
        EXPECT_EQ(i.getVENCIMENTOLOTE1(), QDate(2025, 12, 31));
        EXPECT_EQ(i.getQUANTIDADEREJEITADA(), 2);
        EXPECT_EQ(i.VALORLIQUIDO, dinheiro("11.25"));   // 12.50 - 12.50 x 10 / 100
        // Neither name appears in the loaded line, so both must come from the product data.
        EXPECT_EQ(i.DESCRICAOPRODUTO, QStringLiteral("Aspirina"));
        EXPECT_EQ(i.DESCRICAOLABORATORIO, QStringLiteral("Lab Um"));

        struct Falha { const char *nome; QString linha; };
        QString curta = linhaItem(3, 1, QStringLiteral("1.00"));
        // Cutting at the last bar removes the final field and leaves 37 of the 38.
        curta.truncate(curta.lastIndexOf(u'|'));
        // A missing expiry date is an error even for an unused lot. The lines that load write
        // 01/01/1900 there.
        const std::vector<Falha> falhas{
            {"comma decimals", linhaItem(2, 1, QStringLiteral("12,50"))},
            {"empty expiry of lot 1", linhaItem(2, 1, QStringLiteral("1.00"), QString())},
            {"empty expiry of lot 2", linhaItem(2, 1, QStringLiteral("1.00"), QStringLiteral("31/12/2025"), QString())},
            {"37 fields", curta},
        };
        for (const Falha &f : falhas) {
            SCOPED_TRACE(f.nome);
            EXPECT_EQ(importa(i, arquivoCarga(QStringLiteral("ItemRetorno_D"), {f.linha})), -1);
            EXPECT_EQ(core::RegionalFormat::current().decimalSeparator, separador);
            // Only the item loaded at the start of the round remains, so a failing line leaves
            // nothing behind in the table.
            EXPECT_EQ(testsupport::count(banco(), QStringLiteral("ITEMRETORNO")), 1);
        }
    }
}

// Takes the steps of a load one by one, and their order matters: the table names come first, then
// the temporary table, the lines, their saving, the primary index, the merge into ITEMRETORNO and
// finally the removal of the temporary table.
TEST_F(ItemRetornos, BundleLoadStepsMergeAndDropTheTemporaryTable)
{
    ItemRetorno i;
    i.setnomeTabelas(QStringLiteral("ITEMRETORNO"), QStringLiteral("TMP_ITEMRETORNO"));
    ASSERT_EQ(i.criaTabelaTemporaria(), 0);
    i.getDataSetImportacao();
    EXPECT_EQ(i.ItemRetornoImportaPARSER(linhaItem(5, 1, QStringLiteral("2.00"))), 0);
    EXPECT_EQ(i.ItemRetornoImportaPARSER(linhaItem(6, 2, QStringLiteral("3.00"))), 0);
    EXPECT_EQ(i.ItemRetornoPersisteRegistros(), 0);
    ASSERT_EQ(i.criaIndicePrimario(), 0);
    EXPECT_EQ(i.atualizaRegistros(), 0);
    EXPECT_EQ(i.apagaTabelaTemporaria(), 0);
    EXPECT_FALSE(testsupport::tableExists(banco(), QStringLiteral("TMP_ITEMRETORNO")));
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("ITEMRETORNO")), 2);
    // The next key is the highest one plus one, 6 + 1 = 7, and not the number of rows plus one,
    // which would be 3.
    EXPECT_EQ(i.proximoCodItemRetorno(), 7);
}

TEST_F(ItemRetornos, MissingItemsWalkedInTurn)
{
    item(1, 1, 10, 5, 2);
    item(2, 1, 11, 5, 5, 2);   // refused units but nothing missing
    item(3, 1, 10, 4, 0);
    item(4, 1, 11, 3, 1);
    item(5, 2, 10, 5, 5);
    ItemRetorno i;
    EXPECT_EQ(i.primeiro(), 0);   // the list is not open yet
    // Response 2 exists, but its only item is fully served (5 of 5), so it has no shortage to
    // list.
    EXPECT_EQ(i.exibirItemFaltante(2), 0);
    ASSERT_EQ(i.exibirItemFaltante(1), 3);
    EXPECT_EQ(i.getCODITEMRETORNO(), -1);   // not filled by the look-up
    std::vector<std::pair<int, int>> vistos;   // item, quantity still missing
    EXPECT_EQ(i.primeiro(), 1);
    vistos.emplace_back(i.getCODITEMRETORNO(), i.getQUANTIDADE() - i.getQUANTIDADEATENDIDA());
    // Three moves are made although only two rows follow the first. The last proximo() stays on
    // the final row, so the pair for item 4 is expected twice.
    for (int n = 0; n < 3; ++n) {
        i.proximo();
        vistos.emplace_back(i.getCODITEMRETORNO(), i.getQUANTIDADE() - i.getQUANTIDADEATENDIDA());
    }
    // Quantity minus quantity served: 5 - 2 = 3, 4 - 0 = 4 and 3 - 1 = 2. Item 2 has 5 - 5 = 0 and
    // is absent.
    const std::vector<std::pair<int, int>> esperado{{1, 3}, {3, 4}, {4, 2}, {4, 2}};
    EXPECT_EQ(vistos, esperado);
    EXPECT_EQ(i.dadosItemRetorno(), 3);
    QVariant pacote;
    i.getDataProdutoItemRetorno(pacote);
    EXPECT_EQ(linhas(pacote).size(), 3);
    // This counts all items of response 1, including item 2, which the shortage list leaves out.
    EXPECT_EQ(i.quantidadeItemRetorno(1), 4);
}

TEST_F(ItemRetornos, TemporaryListOrderAndServedOnly)
{
    item(1, 1, 11, 5, 0);   // Buscopan
    item(2, 1, 10, 5, 2);   // Aspirina
    item(3, 2, 11, 5, 5);
    ItemRetorno i;
    // Reads the keys from the shared temporary list in their current order, so each call shows the
    // result of the latest rebuild.
    const auto chaves = [&] {
        QVariant p;
        p = model::pacote(CriaDmItemRetornos().qryItemRetornoTemp);
        QList<int> r;
        for (const auto &l : linhas(p))
            r << ds::toInteger(l.at(QStringLiteral("CODITEMRETORNO")));
        return r;
    };
    // The first argument selects the order. With 0 Aspirina comes before Buscopan, so item 2
    // precedes item 1, while 7 gives the order 1, 2, 3.
    EXPECT_EQ(i.criaIntemRetornoTemporario(0, 0), 3);
    EXPECT_EQ(chaves(), (QList<int>{2, 1, 3}));
    EXPECT_EQ(i.criaIntemRetornoTemporario(7, 0), 3);
    EXPECT_EQ(chaves(), (QList<int>{1, 2, 3}));
    // The second argument set to 1 keeps only items with a served quantity, so item 1, with 0 of 5
    // served, drops out.
    EXPECT_EQ(i.criaIntemRetornoTemporario(-1, 1), 2);
    EXPECT_EQ(chaves(), (QList<int>{2, 3}));
}

TEST_F(ItemRetornos, InvoiceItemsByCustomerResponseAndOrder)
{
    item(1, 1, 10, 5, 2);   // shortages: never listed
    item(2, 2, 10, 5, 5);
    item(3, 2, 11, 5, 5);
    item(4, 3, 10, 1, 1);
    ItemRetorno i;
    EXPECT_EQ(i.BuscaItemRetornoNotaFiscalCliente(7, QStringLiteral("05/03/2024"), 0), 2);
    EXPECT_EQ(i.BuscaItemRetornoNotaFiscalCliente(1, QStringLiteral("05/03/2024"), 0), -1);
    // A text that is not a date throws, unlike a search without a match, which gives -1. Callers
    // have to handle both.
    EXPECT_THROW(i.BuscaItemRetornoNotaFiscalCliente(1, QStringLiteral("ontem"), 0), std::exception);
    EXPECT_EQ(i.BuscaItemRetornoNotaFiscalNumeroNota(3), 1);   // the response key, not the number
    EXPECT_EQ(i.BuscaItemRetornoNotaFiscalNumeroNota(1), -1);
    // Order 1 has responses 1 and 2, but only items 2 and 3 of response 2 are listed.
    EXPECT_EQ(i.BuscaItemRetornoNotaFiscalCodPedido(1), 2);
    QVariant pacote;
    i.getDataItemRetornoNotaFiscal(pacote);
    const auto l = linhas(pacote);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(ds::toText(l[1].at(QStringLiteral("DESCRICAOPRODUTO"))), QStringLiteral("Buscopan"));
}

TEST_F(ItemRetornos, WritersAddUpdateRemove)
{
    ItemRetorno i;
    // On an empty table the first key is 1.
    EXPECT_EQ(i.proximoCodItemRetorno(), 1);
    i.setCODITEMRETORNO(i.proximoCodItemRetorno());
    i.setCODRETORNO(1);
    i.setCODPRODUTO(10);
    i.setQUANTIDADE(4);
    i.setQUANTIDADEATENDIDA(1);
    i.setPRECO(dinheiro("7.35"));
    i.setCODSTATUSITEMRETORNO(1);
    i.setDATAATUALIZACAO(QDateTime(dia(), QTime(9, 0)));
    i.DESCRICAOPRODUTO = QStringLiteral("Aspirina");
    EXPECT_EQ(i.adicionar(), 0);
    // The price is turned into text by the database, so the check sees the exact stored decimal
    // and not a value rounded on the way back.
    EXPECT_EQ(testsupport::scalar(banco(), QStringLiteral("SELECT CAST(PRECO AS VARCHAR(20)) FROM ITEMRETORNO")).toString(),
              QStringLiteral("7.35"));
    i.setQUANTIDADEATENDIDA(4);
    // An update returns the number of rows changed, whereas adding and removing return 0 on
    // success.
    EXPECT_EQ(i.atualizar(), 1);
    EXPECT_EQ(testsupport::scalar(banco(), QStringLiteral("SELECT QUANTIDADEATENDIDA FROM ITEMRETORNO")).toInt(), 4);
    EXPECT_EQ(i.proximoCodItemRetorno(), 2);
    EXPECT_EQ(i.remover(), 0);
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("ITEMRETORNO")), 0);
}

} // namespace
