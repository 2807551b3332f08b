// Detection of an order file's layout and its import through that layout.
#include "LayoutFixture.h"

#include "exchange/orderimport/Controladorimportarpedidos.h"
#include "exchange/orderimport/LeitorArquivoPedido.h"
#include "foundation/dataset/DataPacket.h"

namespace {

// Runs imports through one controller and reads back the log and the packets of its latest run; a
// test that imports twice must collect the results of the first run before the second.
class Importacao : public LayoutTest
{
protected:
    // The result tells how far the file got: 1 is imported, 0 is a layout accepted but the reading
    // stopped by an error, 2 is a file turned away before its import. A layout of -1 means none
    // was chosen.
    QStringList importa(const QString &arquivo, int layout = -1, int esperado = 1)
    {
        EXPECT_EQ(controlador.realizaImportacao(arquivo, layout), esperado);
        return controlador.textosLog();
    }
    // Column values of the order or item packet, one text per row.
    static QStringList coluna(const QVariant &pacote, const char *nome)
    {
        QStringList valores;
        // No packet at all and a packet without rows both give an empty list, so tests for
        // "nothing imported" need not tell them apart.
        if (!pacote.isValid())
            return valores;
        ds::DataSet d;
        d.setData(pacote.value<ds::DataPacket>());
        for (d.first(); !d.eof(); d.next())
            valores << d.fieldByName(QLatin1String(nome)).asString();
        return valores;
    }
    QStringList pedidos(const char *nome)
    {
        QVariant p;
        controlador.getPedidoData(p);
        return coluna(p, nome);
    }
    QStringList itens(const char *nome)
    {
        QVariant p;
        controlador.getItemPedidoData(p);
        return coluna(p, nome);
    }

    // These tests run without a configuration, which importing therefore does not require.
    ControladorImportarPedido controlador{nullptr};
};

// The log shows the values as the file gives them, the packets show them translated: C00007 is
// logged as such and becomes customer 7, and P001 becomes product 501.
TEST_F(Importacao, HeaderItemsAndTrailerOfTwoOrdersBecomeOrdersAndItemsWithTheirLog)
{
    // The second item of the first order overrides the default price, so both prices occur. Each
    // trailer gives the number of items since its own header, 2 and then 1, not a running total.
    const QString arquivo = arquivoPedido(QStringLiteral("PEDIDO.TXT"),
                                          {cabecalho(), item(QStringLiteral("P001"), QStringLiteral("2")),
                                           item(QStringLiteral("P002"), QStringLiteral("3"), QStringLiteral("001,00")), rodape(2),
                                           cabecalho(QStringLiteral("C00008"), QStringLiteral("01012024"), QStringLiteral("PED-2")),
                                           item(QStringLiteral("P001"), QStringLiteral("1")), rodape(1)});
    const QStringList log = importa(arquivo);
    const QString achou = QStringLiteral("Informação encontrada : ");
    const auto pedido = [&](const char *cliente, const char *data, const char *codigo) {
        return QStringList{achou + QStringLiteral("codcliente com o valor: ") + QLatin1String(cliente),
                           achou + QStringLiteral("data com o valor: ") + QLatin1String(data),
                           achou + QStringLiteral("horainicial com o valor: 0930"),
                           achou + QStringLiteral("IMP_CODPEDIDO com o valor: ") + QLatin1String(codigo)};
    };
    // Padding is gone by the time a value is logged: quantity 00002 appears as 2 and price 012,50
    // as 12,50.
    const auto produto = [&](const char *codigo, const char *quantidade, const char *preco) {
        return QStringList{achou + QStringLiteral("codproduto com o valor: ") + QLatin1String(codigo),
                           achou + QStringLiteral("QUANTIDADE com o valor: ") + QLatin1String(quantidade),
                           achou + QStringLiteral("PRECO com o valor: ") + QLatin1String(preco)};
    };
    QStringList esperado{QStringLiteral("Importando arquivo \"PEDIDO.TXT\""),
                         QStringLiteral("Importando com layout: Farmácia Alfa")};
    // The entries follow the file line by line and, within a line, field by field. The whole log
    // is compared, so one extra or missing entry fails the test.
    esperado << pedido("C00007", "25122023", "PED-1") << produto("P001", "2", "12,50") << produto("P002", "3", "1,00")
             << achou + QStringLiteral("imp_numitens com o valor: 2") << pedido("C00008", "01012024", "PED-2")
             << produto("P001", "1", "12,50") << achou + QStringLiteral("imp_numitens com o valor: 1")
             << QStringLiteral("Layout do arquivo identificado com sucesso! Identificado(s) 2 pedido(s) e 3 produto(s).");
    EXPECT_EQ(log, esperado);

    EXPECT_EQ(pedidos("CODPEDIDO"), QStringList({"1", "2"}));
    EXPECT_EQ(pedidos("CODCLIENTE"), QStringList({"7", "8"}));
    // The customer's code from the file is kept beside the translated one, so an order can still
    // be traced to its source.
    EXPECT_EQ(pedidos("CODCLIENTEFORNEC"), QStringList({"C00007", "C00008"}));
    EXPECT_EQ(pedidos("IMP_CODPEDIDO"), QStringList({"PED-1", "PED-2"}));
    EXPECT_EQ(pedidos("IMP_NUMITENS"), QStringList({"2", "1"}));
    EXPECT_EQ(pedidos("CODSTATUSPEDIDO"), QStringList({"1", "1"}));
    QVariant p;
    controlador.getPedidoData(p);
    // Date, time and price are read as typed values, because coluna returns text and a text
    // comparison would depend on formatting.
    ds::DataSet d;
    d.setData(p.value<ds::DataPacket>());
    d.first();
    EXPECT_EQ(d.fieldByName(QStringLiteral("DATA")).asDate(), QDate(2023, 12, 25));
    EXPECT_EQ(d.fieldByName(QStringLiteral("HORAINICIAL")).asTime(), QTime(9, 30));
    d.next();
    EXPECT_EQ(d.fieldByName(QStringLiteral("DATA")).asDate(), QDate(2024, 1, 1));

    // The same product in two orders; items numbered across the orders.
    EXPECT_EQ(itens("CODITEMPEDIDO"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(itens("CODPEDIDO"), QStringList({"1", "1", "2"}));
    EXPECT_EQ(itens("CODPRODUTO"), QStringList({"501", "502", "501"}));
    EXPECT_EQ(itens("CODPRODUTOFORNEC"), QStringList({"P001", "P002", "P001"}));
    EXPECT_EQ(itens("QUANTIDADE"), QStringList({"2", "3", "1"}));
    controlador.getItemPedidoData(p);
    // The same set is loaded again and now holds items in place of the orders, so it has to be
    // moved to the first row anew.
    d.setData(p.value<ds::DataPacket>());
    d.first();
    // 012,50 is 1250 cents; comparing in whole cents leaves no room for rounding.
    EXPECT_EQ(d.fieldByName(QStringLiteral("PRECO")).asMoney(), core::Money::fromCents(1250));
}

// One line of the first order changed, and what the log ends with.
struct Falha
{
    const char *nome;
    int linha;             // 1-based line of the standard file replaced
    const char *novaLinha;
    // Compared with the same number of lines at the end of the log, so list everything from the
    // first line of interest to the very last.
    QStringList fim;       // last lines of the log
};

// Each replaced line keeps its record's type and length, so detection accepts the layout and the
// error arises during the import; that is why 0 is expected and not 2.
TEST_F(Importacao, ErrorsInTheBodyStopTheReadingWithTheirMessage)
{
    const QString interrompida = QStringLiteral("Importação interrompida!");
    // Most rows end with the interruption line; the trailer mismatch does not, as its own message
    // is the last one. Dates and times are logged raw but quoted in the error with separators:
    // 32132023 becomes 32/13/2023 and 2561 becomes 25:61. The removed product P003 is reported
    // just like the unknown P009.
    const Falha casos[] = {
        {"trailer count differs", 4, "90003     ",
         {QStringLiteral("Informação encontrada : imp_numitens com o valor: 3"),
          QStringLiteral("*ERRO: O Total de itens de pedido importados é diferente do informado no arquivo!")}},
        {"product twice in one order", 3, "2P001    00003001,00",
         {QStringLiteral("Informação encontrada : codproduto com o valor: P001"),
          QStringLiteral("*ERRO: Produto duplicado no arquivo com o código: P001"), interrompida}},
        {"decimal in an integer column", 2, "2P001    02,50012,50",
         {QStringLiteral("Informação encontrada : QUANTIDADE com o valor: 2,50"),
          QStringLiteral("*ERRO: Falta valor para o campo \"QUANTIDADE\" do item que está sendo importado!"), interrompida}},
        {"letter in a numeric field", 2, "2P001    0000A012,50",
         {QStringLiteral("*ERRO linha: 2 - O campo \"QUANTIDADE\" aceita somente números, mas foi encontrado letra(s) ou"
                         " outro(s) símbolo(s)"),
          interrompida}},
        {"unknown product", 2, "2P009    00002012,50",
         {QStringLiteral("Informação encontrada : codproduto com o valor: P009"),
          QStringLiteral("*ERRO: Produto não econtrado: P009"), interrompida}},
        {"removed product", 2, "2P003    00002012,50",
         {QStringLiteral("Informação encontrada : codproduto com o valor: P003"),
          QStringLiteral("*ERRO: Produto não econtrado: P003"), interrompida}},
        {"unknown customer", 1, "1C00009251220230930PED-1      ",
         {QStringLiteral("Informação encontrada : codcliente com o valor: C00009"),
          QStringLiteral("*ERRO: O valor \"C00009\" é inválido para o campo \"CODCLIENTE\""), interrompida}},
        {"no such date", 1, "1C00007321320230930PED-1      ",
         {QStringLiteral("Informação encontrada : data com o valor: 32132023"),
          QStringLiteral("*ERRO: O valor \"32/13/2023\" é inválido para o campo \"DATA\""), interrompida}},
        {"no such time", 1, "1C00007251220232561PED-1      ",
         {QStringLiteral("Informação encontrada : horainicial com o valor: 2561"),
          QStringLiteral("*ERRO: O valor \"25:61\" é inválido para o campo \"HORAINICIAL\""), interrompida}},
    };
    for (const Falha &c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList linhas{cabecalho(), item(QStringLiteral("P001"), QStringLiteral("2")),
                           item(QStringLiteral("P002"), QStringLiteral("3"), QStringLiteral("001,00")), rodape(2)};
        linhas[c.linha - 1] = QLatin1String(c.novaLinha);
        const QStringList log = importa(arquivoPedido(QStringLiteral("PEDIDO.TXT"), linhas), -1, 0);
        // A log shorter than the expected ending would give mid a negative start and a misleading
        // comparison.
        ASSERT_GE(log.size(), c.fim.size());
        EXPECT_EQ(log.mid(log.size() - c.fim.size()), c.fim) << log.join(u'\n').toStdString();
        EXPECT_TRUE(pedidos("CODPEDIDO").isEmpty());   // closed after a failed candidate
    }
}

TEST_F(Importacao, DateAndTimeFollowTheFieldsFormatsAndTheProcessFormatsAreRestored)
{
    struct Caso
    {
        const char *formatoData;
        const char *valor;
        const char *formatoHora;
        const char *hora;
        QDate data;
        QTime horaEsperada;
    };
    // A stands for the year, and the letters work in either case. MMHH reads 3009 as 09:30. In the
    // last row the format has hyphens and the file slashes, and 07/03/24 still becomes 7 March
    // 2024. Values keep eight and four characters so that the header length does not change.
    const Caso casos[] = {
        {"DDMMAAAA", "25122023", "HHMM", "0930", QDate(2023, 12, 25), QTime(9, 30)},
        {"aaaammdd", "20231225", "MMHH", "3009", QDate(2023, 12, 25), QTime(9, 30)},
        {"DD-MM-AA", "07/03/24", "hhmm", "1745", QDate(2024, 3, 7), QTime(17, 45)},
    };
    // A reference to the format in force for the whole process: changes made through it reach the
    // import, and later reads show what the import left behind.
    core::RegionalFormat &formato = core::RegionalFormat::current();
    // Copies the format when constructed and puts it back when the test ends, even when an ASSERT
    // returns early. It must therefore be created before the assignments below, or it would save
    // the altered format.
    struct Restaura
    {
        core::RegionalFormat salvo = core::RegionalFormat::current();
        ~Restaura() { core::RegionalFormat::current() = salvo; }
    } restaura;
    // None of these settings agrees with a row of the table, so a format that the import set for
    // itself and did not put back would show up in the checks.
    formato.shortDateFormat = QStringLiteral("yyyy-mm-dd");
    formato.dateSeparator = u'-';
    formato.timeFormat = QStringLiteral("hh.nn.ss");
    formato.timeSeparator = u'.';
    // A copy, not a reference, since formato itself changes with the live settings and would
    // always equal itself.
    const core::RegionalFormat antes = formato;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.formatoData);
        // Both formats are written to both fields, the date and the time; each field uses the one
        // that suits its column.
        atualiza(QStringLiteral("UPDATE CAMPO SET FORMATODATA = '%1', FORMATOHORA = '%2', FORMATO = 2 WHERE CODCAMPO IN (2, 3)")
                     .arg(QLatin1String(c.formatoData), QLatin1String(c.formatoHora)));
        // Put together by hand because the time varies too: 1 + 6 + 8 + 4 + 11 gives the 30
        // characters the layout demands.
        const QString linha = u'1' + QStringLiteral("C00007") + QLatin1String(c.valor) + QLatin1String(c.hora)
                              + QStringLiteral("PED-1").leftJustified(11);
        importa(arquivoPedido(QStringLiteral("PEDIDO.TXT"), {linha, item(QStringLiteral("P001"), QStringLiteral("2")), rodape(1)}));
        QVariant p;
        controlador.getPedidoData(p);
        ds::DataSet d;
        d.setData(p.value<ds::DataPacket>());
        // Without exactly one order the field checks below would have no proper row to read, so
        // the case stops here.
        ASSERT_EQ(d.recordCount(), 1);
        EXPECT_EQ(d.fieldByName(QStringLiteral("DATA")).asDate(), c.data);
        EXPECT_EQ(d.fieldByName(QStringLiteral("HORAINICIAL")).asTime().toString(u"hh:mm"),
                  c.horaEsperada.toString(u"hh:mm"));
        // Checked after every import, not just at the end, so a format left behind is reported
        // with the row that caused it.
        EXPECT_EQ(formato.shortDateFormat, antes.shortDateFormat);
        EXPECT_EQ(formato.dateSeparator, antes.dateSeparator);
        EXPECT_EQ(formato.timeFormat, antes.timeFormat);
        EXPECT_EQ(formato.timeSeparator, antes.timeSeparator);
    }
}

// Trailers count only items with a quantity: the first order has two zero items and a trailer of
// 0, the second has one zero item, one of 4 and a trailer of 1. A count that included the zero
// items would fail as a mismatch.
TEST_F(Importacao, ItemsOfQuantityZeroAreRemovedAndAnOrderLeftWithoutItemsToo)
{
    const QString arquivo = arquivoPedido(QStringLiteral("PEDIDO.TXT"),
                                          {cabecalho(), item(QStringLiteral("P001"), QStringLiteral("0")),
                                           item(QStringLiteral("P002"), QStringLiteral("0")), rodape(0),
                                           cabecalho(QStringLiteral("C00008")), item(QStringLiteral("P001"), QStringLiteral("0")),
                                           item(QStringLiteral("P002"), QStringLiteral("4")), rodape(1)});
    const QStringList log = importa(arquivo);
    // Each order gets its own warning, in the plural for the two items of the first and in the
    // singular for the one item of the second.
    EXPECT_TRUE(log.contains(QStringLiteral("*ATENÇÃO: Encontrados 2 itens com quantidade zero, estes itens serão removidos do pedido!")));
    EXPECT_TRUE(log.contains(QStringLiteral("*ATENÇÃO: Encontrado 1 item com quantidade zero, este item será removido do pedido!")));
    // The totals are those after the removal: one order and one product out of the two orders and
    // four items read.
    EXPECT_EQ(log.last(), QStringLiteral("Layout do arquivo identificado com sucesso! Identificado(s) 1 pedido(s) e 1 produto(s)."));
    // The survivor is the second order, C00008, with its P002 line, which shows that the removal
    // took the right rows.
    EXPECT_EQ(pedidos("CODCLIENTE"), QStringList({"8"}));
    EXPECT_EQ(itens("CODPRODUTO"), QStringList({"502"}));
}

// Detection gives the layout's name, then one reason, and stops. The log is compared in full, so
// no import line may follow, and the result is 2 because no candidate is left.
TEST_F(Importacao, FilesThatNoCandidateFitsAreRejectedAtDetection)
{
    const QString incompativel = QStringLiteral("Layout incompatível: Farmácia Alfa");
    struct Caso
    {
        const char *nome;
        const char *arquivo;
        QStringList linhas;
        QStringList log;
    };
    // Has the right record type but only 7 of the 30 characters, so it is the length check that
    // rejects it.
    const QString curta = QStringLiteral("1C00007");
    // Ends after the quantity, 14 characters instead of 20.
    const QString itemCurto = QStringLiteral("2P001    00002");
    // The header with X keeps its 30 characters, so only the type is wrong. The file in the last
    // row is named pedido.txt and still gets as far as the item check, which shows that the
    // extension .TXT is compared without regard to case.
    const Caso casos[] = {
        {"extension", "PED001.PED", {cabecalho(), rodape(0)},
         {incompativel, QStringLiteral("*ERRO: A extensão do arquivo não corresponde a extensão cadastrada no layout: \".TXT\"")}},
        {"header type", "PEDIDO.TXT", {QStringLiteral("X") + cabecalho().mid(1)},
         {incompativel, QStringLiteral("*ERRO: O cabeçalho do arquivo não está de acordo com o layout. Linha [1] X")
                            + cabecalho().mid(1)}},
        {"header length", "PEDIDO.TXT", {curta},
         {incompativel, QStringLiteral("*ERRO: O cabeçalho: 1C00007 possui tamanho:7 sendo diferente do valor"
                                       " especificado no layout: 30")}},
        {"item length", "pedido.txt", {cabecalho(), item(QStringLiteral("P001"), QStringLiteral("2")), itemCurto, rodape(2)},
         {incompativel, QStringLiteral("*ERRO: O registro: 2P001    00002 possui tamanho:14 sendo diferente do valor"
                                       " especificado no layout: 20")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList log = importa(arquivoPedido(QLatin1String(c.arquivo), c.linhas), -1, 2);
        EXPECT_EQ(log, QStringList{QStringLiteral("Importando arquivo \"%1\"").arg(QLatin1String(c.arquivo))} + c.log);
    }
}

TEST_F(Importacao, ACandidateWhoseRecordsDoNotBeginTheFirstLineIsRejectedAndAnotherImports)
{
    insere("LAYOUT", {{"CODLAYOUT", 20}, {"NOME", QStringLiteral("Drogaria Beta")}});
    arquivoLayout(200, 20, 1, 1, QString());
    // Records of type A cannot match a first line that begins with 1, which rules this layout out
    // while the standard one still fits.
    registro(2001, 200, QStringLiteral("A"), 30, 0);
    const QString linha1 = cabecalho();
    const QStringList log = importa(arquivoPedido(QStringLiteral("PEDIDO.TXT"),
                                                  {linha1, item(QStringLiteral("P001"), QStringLiteral("2")), rodape(1)}));
    // The rejection is searched for rather than expected at a fixed place, so the test does not
    // depend on which candidate is tried first.
    const qsizetype i = log.indexOf(QStringLiteral("Layout incompatível: Drogaria Beta"));
    ASSERT_GE(i, 0) << log.join(u'\n').toStdString();
    // The reason must follow its rejection directly. Reading with value returns an empty text when
    // the log ends there, so the check fails instead of running past the end.
    EXPECT_EQ(log.value(i + 1),
              QStringLiteral("*ERRO: O cabeçalho do arquivo não está de acordo com o layout. Linha [1] ") + linha1);
    EXPECT_FALSE(log.contains(QStringLiteral("Importando com layout: Drogaria Beta")));
    EXPECT_EQ(log.last(), QStringLiteral("Layout do arquivo identificado com sucesso! Identificado(s) 1 pedido(s) e 1 produto(s)."));
}

TEST_F(Importacao, TheBodyScanStopsAtTheClosingRecordAndSeesOnlyOneCharacterTypes)
{
    // After the trailer (REPETE 1) a short item line goes unexamined; the
    // import then skips it as a line of no record.
    const QString curto = QStringLiteral("2P002");
    // This import has to come before the UPDATE below, which changes the item type for the rest of
    // the test.
    QStringList log = importa(arquivoPedido(QStringLiteral("PEDIDO.TXT"),
                                            {cabecalho(), item(QStringLiteral("P001"), QStringLiteral("2")), rodape(1), curto}));
    EXPECT_EQ(log.last(), QStringLiteral("Layout do arquivo identificado com sucesso! Identificado(s) 1 pedido(s) e 1 produto(s)."));

    // A two-character item type is not length-checked by the scan.
    atualiza(QStringLiteral("UPDATE REGISTRO SET TIPOREGISTRO = '2P' WHERE CODREGISTRO = 1002"));
    // Here the short line stands before the trailer, within reach of the scan, so its acceptance
    // comes from the longer type and not from the scan having ended.
    log = importa(arquivoPedido(QStringLiteral("PEDIDO.TXT"),
                                {cabecalho(), item(QStringLiteral("P001"), QStringLiteral("2")), curto, rodape(1)}));
    EXPECT_EQ(log.last(), QStringLiteral("Layout do arquivo identificado com sucesso! Identificado(s) 1 pedido(s) e 1 produto(s)."));
}

TEST_F(Importacao, ALineLongerThanTheLimitIsAnErrorOfThatFile)
{
    // 64 * 1024 + 1 is 65537, one character above the limit. It begins with 2 like an item, yet no
    // layout is mentioned in the log: the error comes before a candidate is tried.
    const QString longa = QString(64 * 1024 + 1, u'2');
    const QStringList log = importa(arquivoPedido(QStringLiteral("PEDIDO.TXT"), {cabecalho(), longa, rodape(0)}), -1, 2);
    EXPECT_EQ(log, QStringList({QStringLiteral("Importando arquivo \"PEDIDO.TXT\""),
                                QStringLiteral("*ERRO: A linha 2 do arquivo passa de 65536 caracteres.")}));
}

TEST_F(Importacao, AFileOfMoreLinesThanTheLimitIsRefusedBeforeAnyCandidate)
{
    QStringList linhas;
    // The <= adds one line more than the limit, 100001 for a limit of 100000, the smallest file
    // that must be refused.
    for (int i = 0; i <= orderimport::LeitorArquivoPedido::LimiteLinhas; ++i)
        linhas << cabecalho();
    // The log names no layout, so the number of lines was judged before the content, which would
    // not have made a valid order anyway.
    const QStringList log = importa(arquivoPedido(QStringLiteral("PEDIDO.TXT"), linhas), -1, 2);
    EXPECT_EQ(log, QStringList({QStringLiteral("Importando arquivo \"PEDIDO.TXT\""),
                                QStringLiteral("*ERRO: O arquivo passa de 100000 linhas, o limite de um arquivo de"
                                               " pedidos.")}));
    EXPECT_TRUE(pedidos("CODPEDIDO").isEmpty());
}

// The same file gives 2 without a layout and 1 with layout 10. In the first case the log holds
// just the opening line: the layout is not searched for and no error is added.
TEST_F(Importacao, EditionsThatChooseTheLayoutUseTheGivenOneOnly)
{
    Utils::CompanyStr = QStringLiteral("VANTORIM");
    const QString arquivo = arquivoPedido(QStringLiteral("PEDIDO.TXT"),
                                          {cabecalho(), item(QStringLiteral("P001"), QStringLiteral("2")), rodape(1)});
    EXPECT_EQ(importa(arquivo, -1, 2), QStringList{QStringLiteral("Importando arquivo \"PEDIDO.TXT\"")});
    EXPECT_EQ(importa(arquivo, 10, 1).last(),
              QStringLiteral("Layout do arquivo identificado com sucesso! Identificado(s) 1 pedido(s) e 1 produto(s)."));
}

// The folder in the path does not exist either. The result is 2, as for a rejected file, but the
// log ends after the opening line, so callers cannot learn the reason from it.
TEST_F(Importacao, AFileThatCannotBeReadTriesNoCandidate)
{
    EXPECT_EQ(importa(dir.file(QStringLiteral("nenhum/PEDIDO.TXT")), -1, 2),
              QStringList{QStringLiteral("Importando arquivo \"PEDIDO.TXT\"")});
}

} // namespace
