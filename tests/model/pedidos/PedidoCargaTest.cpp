// Orders: the order bundle import and the order text export.
#include "PedidosFixture.h"

#include "foundation/connection/Erro.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <map>

namespace {

using pedidostest::Pedidos;

// Line 1 of a bundle: the order fields in the order of the load layout.
const QStringList camposPedido{
    "codPedidoFornec", "codStatusPedido", "data", "horaInicial", "horaFinal", "valorTotal", "codTipoFaturamento",
    "codTipoFaturamentoFornec", "pesoTotal", "interestadual", "codFormaCompra", "codCliente", "codFilial",
    "codUsuario", "descontoTotal", "prazoEstimado", "imp_codPedido", "imp_numItens", "imp_unidadesPedida",
    "dataAtualizacao", "codLayout", "codFilialFornec", "codFormadeCompraFornec", "tipoDesconto", "codClienteFornec",
    "formadeCompra", "tipoFaturamento", "numPedido", "codLicenca"};
// Line 2: the item fields.
const QStringList camposItem{"peso", "preco", "prazo", "desconto", "codProduto", "quantidade", "dataAtualizacao",
                             "codProdutoCliente", "codProdutoFornec"};

using Campos = std::map<QString, QString>;

// Builds a PEDIDO line from a full set of default values, replaced by name with those the test
// gives. The defaults identify order 70 of customer 1 and installation 5, the three values by
// which a stored order is matched.
QString registroPedido(const Campos &valores)
{
    Campos v{{"codPedidoFornec", "F7"}, {"codStatusPedido", "4"}, {"data", "01/03/2024"},
             {"horaInicial", "09:00:00"}, {"horaFinal", "10:00:00"}, {"valorTotal", "12.34"},
             {"codTipoFaturamento", "-1"}, {"codTipoFaturamentoFornec", "TF"}, {"pesoTotal", "1.5"},
             {"interestadual", "0"}, {"codFormaCompra", "-1"}, {"codCliente", "1"}, {"codFilial", "1"},
             {"codUsuario", "1"}, {"descontoTotal", "0.5"}, {"prazoEstimado", "30"}, {"imp_codPedido", "IMP"},
             {"imp_numItens", "2"}, {"imp_unidadesPedida", "3.25"}, {"dataAtualizacao", "01/03/2024 10:00:00"},
             {"codLayout", "0"}, {"codFilialFornec", "FF"}, {"codFormadeCompraFornec", "FC"}, {"tipoDesconto", "1"},
             {"codClienteFornec", "CF"}, {"formadeCompra", "Forma"}, {"tipoFaturamento", "Tipo"},
             {"numPedido", "70"}, {"codLicenca", "5"}};
    for (const auto &[nome, valor] : valores)
        v[nome] = valor;
    QStringList campos;
    // camposPedido alone fixes the order of the values. A field added there without a default
    // makes at() throw, while a misspelt name in valores is ignored without a sign.
    for (const QString &nome : camposPedido)
        campos << v.at(nome);
    return QStringLiteral("PEDIDO|") + campos.join(u'|');
}

QString registroItem(int produto, int quantidade, const QString &preco = QStringLiteral("10.00"))
{
    // The values follow camposItem. The product fills both %2 markers: product 2 with quantity 1
    // gives "ITEMPEDIDO|0.5|10.00|30|0|2|1|01/03/2024 10:00:00|PC|F2". The line holds no order
    // code, so an item belongs to the order read before it.
    return QStringLiteral("ITEMPEDIDO|0.5|%1|30|0|%2|%3|01/03/2024 10:00:00|PC|F%2").arg(preco).arg(produto).arg(quantidade);
}

// A response: every field of its load layout but CODPEDIDO.
QString registroRetorno(int codRetorno)
{
    QStringList f{QString::number(codRetorno), "1.50", "100.00", "1", "1", "1", "0", "01/03/2024",
                  "01/03/2024 08:00:00", "1", "01/03/2024 08:30:00", "desc", "1", "info", "01/03/2024 09:00:00",
                  "NF1", "2", "18.00"};
    // The 18 values above are filled up with "0" to 49, and the two added at the end make 51.
    while (f.size() < 49)
        f << QStringLiteral("0");
    // These positions exist only after the filling, so the assignments must come after the loop.
    f[30] = QStringLiteral("55");   // IMP_MODELONOTA
    f[35] = QStringLiteral("A");    // IMP_SERIENOTA
    f << QStringLiteral("02/03/2024") << QStringLiteral("90.50");
    return QStringLiteral("RETORNO|") + f.join(u'|');
}

// A response item: every field of its load layout.
QString registroItemRetorno(int cod, int retorno, int produto)
{
    // Unlike an order item, a response item names its parent itself, in the second value. 13
    // values are given here, zeros fill up to 28, and the last ten make 38.
    QStringList f{QString::number(cod), QString::number(retorno), "3", "0.50", "10.00", "9.00", "10.00",
                  QString::number(produto), "F1", "5", "2", "falta", "01/03/2024 09:00:00"};
    while (f.size() < 28)
        f << QStringLiteral("0");
    f << "1" << "L1" << "5" << "31/12/2025" << "" << "0" << "01/01/1900" << "" << "0" << "01/01/1900";
    return QStringLiteral("ITEMRETORNO|") + f.join(u'|');
}

// Runs whole bundles through Pedido::ImportaCarga() and then looks at the tables, the import log
// and the progress shown. The number of TMP_ tables is taken before the test acts, so a test can
// check that the import dropped those it created.
class CargaDePedidos : public Pedidos
{
protected:
    void SetUp() override
    {
        Pedidos::SetUp();
        tabelasTmp = tmp();
    }

    // A bundle file: the four header lines, then the records.
    QString pacote(const QStringList &registros)
    {
        // The first two header lines name the columns of orders and items. The lines for responses
        // and their items list no real columns, and the import stores those records all the same,
        // so their values go by position.
        QByteArray bytes = core::toWin1252(camposPedido.join(u'|')) + "\r\n" + core::toWin1252(camposItem.join(u'|'))
            + "\r\nCODRETORNO|...\r\nCODITEMRETORNO|...\r\n";
        for (const QString &r : registros)
            bytes += core::toWin1252(r) + "\r\n";
        // The counter gives each bundle of a test its own file name, so a later one does not
        // overwrite an earlier one.
        return testsupport::writeFile(dir.file(QStringLiteral("Pedido_D_%1").arg(++arquivos)), bytes);
    }

    int importa(const QString &arquivo)
    {
        // A new Pedido for each import keeps the state of one run out of the next. What tests
        // compare between runs comes from the database.
        Pedido p;
        return p.ImportaCarga(arquivo, &painel, nullptr, &barra);
    }

    // Sets the parameter that decides what happens to an order already stored. With 1 the import
    // looks for it and replaces it; without it, the same order is added again under a new key.
    void contarPedidos(bool sim)
    {
        testsupport::exec(banco(), QStringLiteral("UPDATE SYSPARAM SET QUANTIDADEPEDIDOS = %1").arg(sim ? 1 : 0));
    }

    int tmp()
    {
        // RDB$RELATIONS is Firebird's system table of tables and views, so this counts what exists
        // in the database and not what one object remembers.
        return testsupport::scalar(banco(), QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"
                                                           " WHERE RDB$RELATION_NAME STARTING WITH 'TMP_'"))
            .toInt();
    }

    QList<QVariantList> linhas(const QString &sql) { return testsupport::rows(banco(), sql); }

    modeltest::Painel painel;
    modeltest::Barra barra;
    int tabelasTmp = 0;
    int arquivos = 0;
};

TEST_F(CargaDePedidos, NothingToImport)
{
    // An empty path, a missing file and a bundle without records all count as success with nothing
    // done, not as an error.
    EXPECT_EQ(importa(QString()), 0);
    EXPECT_EQ(importa(dir.file(QStringLiteral("nao_existe"))), 0);
    EXPECT_EQ(importa(pacote({})), 0) << "four header lines, no record";
    EXPECT_EQ(tmp(), tabelasTmp) << "the four load tables were dropped";
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 0);
}

TEST_F(CargaDePedidos, NewOrdersAndItemsTakeTheNextKeys)
{
    // Order 5 and item 8 set the starting point: the keys given by the import must go on with 6
    // and 9.
    pedido(5, 1);
    item(8, 5, 1);
    // Items and responses go to the order read last. Those after order 71 must end up with it,
    // though order 70 is in the same file. The quoted price and the unknown kind OUTRO check that
    // quotes are removed and that other records are passed over.
    const QStringList registros{
        registroItem(2, 1),   // before any order: logged and skipped
        registroPedido({{"numPedido", "70"}}),
        registroItem(1, 3),
        registroItem(2, 4, QStringLiteral("'7.25'")),
        QStringLiteral("OUTRO|qualquer coisa"),
        QStringLiteral("pedido") + registroPedido({{"numPedido", "71"}}).mid(6),   // the kind in lower case
        registroItem(3, 5),
        registroRetorno(40),
        registroItemRetorno(41, 40, 3),
    };
    ASSERT_EQ(importa(pacote(registros)), 0) << logImportacao().toStdString();

    // The stored order is untouched, and the two new ones take 6 and 7 in file order.
    EXPECT_EQ(linhas(QStringLiteral("SELECT CODPEDIDO, NUMPEDIDO, CODSTATUSPEDIDO FROM PEDIDO ORDER BY CODPEDIDO")),
              (QList<QVariantList>{{5, 50, 1}, {6, 70, 4}, {7, 71, 4}}));
    // The skipped item uses up no key: the first one stored gets 9, and the item of order 71 gets
    // 11.
    EXPECT_EQ(linhas(QStringLiteral("SELECT CODITEMPEDIDO, CODPEDIDO, CODPRODUTO, QUANTIDADE, CAST(PRECO AS VARCHAR(12))"
                                    " FROM ITEMPEDIDO ORDER BY CODITEMPEDIDO")),
              (QList<QVariantList>{{8, 5, 1, 2, "10.00"}, {9, 6, 1, 3, "10.00"}, {10, 6, 2, 4, "7.25"},
                                   {11, 7, 3, 5, "10.00"}}));
    // The response line has no order code. The 7 is the new key of order 71, not the number
    // written in the bundle.
    EXPECT_EQ(linhas(QStringLiteral("SELECT CODRETORNO, CODPEDIDO FROM RETORNO")), (QList<QVariantList>{{40, 7}}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT CODITEMRETORNO, CODRETORNO, CODPRODUTO FROM ITEMRETORNO")),
              (QList<QVariantList>{{41, 40, 3}}));
    EXPECT_EQ(tmp(), tabelasTmp);
    EXPECT_TRUE(logImportacao().contains(
        QStringLiteral("[ALERTA][Pedido] [IMPORTACARGA] TABELA: ITEMPEDIDO - REGISTRO ANTES DE QUALQUER PEDIDO IGNORADO, LINHA 5")));

    // The maximum includes the header lines and the records that were skipped: 4 + 9 = 13.
    EXPECT_EQ(barra.max, 13) << "every line of the file";
    ASSERT_FALSE(painel.textos.isEmpty());
    // The pattern accepts only percentages that end in 0, such as "0%", "10%" or "100%", each with
    // the name of one of the four tables.
    const QRegularExpression passo(QStringLiteral("^Gravando (PEDIDO|ITEMPEDIDO|RETORNO|ITEMRETORNO) \\d*0%$"));
    for (const QString &t : painel.textos)
        EXPECT_TRUE(passo.match(t).hasMatch()) << t.toStdString();
    // A set drops repeated texts, so equal sizes mean that no table and percentage was shown
    // twice.
    EXPECT_EQ(painel.textos.size(), QSet<QString>(painel.textos.begin(), painel.textos.end()).size())
        << "one text per tenth";

    // Without stored orders counted, the same bundle adds its orders again.
    ASSERT_EQ(importa(pacote({registroPedido({{"numPedido", "70"}}), registroItem(1, 3)})), 0);
    // Order 70 now exists twice, under 6 from the first bundle and 8 from the second. The item
    // that came with it continues after 11.
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODPEDIDO FROM PEDIDO WHERE NUMPEDIDO = 70 ORDER BY 1")),
              (QStringList{"6", "8"}));
    EXPECT_EQ(contar(QStringLiteral("ITEMPEDIDO"), QStringLiteral("CODPEDIDO = 8 AND CODITEMPEDIDO = 12")), 1);
}

TEST_F(CargaDePedidos, StoredOrderOfTheSameNumberCustomerAndInstallationIsReplaced)
{
    contarPedidos(true);
    // This order agrees in number, customer and installation with the first record of the bundle,
    // so that record must update it. Order 4 differs only in the installation and must not be
    // touched.
    pedido(3, 1, {{"NUMPEDIDO", 70}, {"CODLICENCA", 5}});
    item(1, 3, 1);
    item(2, 3, 3);
    pedido(4, 1, {{"NUMPEDIDO", 70}, {"CODLICENCA", 6}});   // another installation
    // The number comes in quotes here, so the match has to be made on the cleaned value 70.
    const QStringList registros{
        registroPedido({{"numPedido", "'70'"}, {"codStatusPedido", "4"}, {"valorTotal", "99.90"}}),
        registroItem(1, 9),
        registroItem(2, 4),
        registroPedido({{"numPedido", "71"}}),
        registroItem(1, 1),
    };
    ASSERT_EQ(importa(pacote(registros)), 0) << logImportacao().toStdString();
    // Order 3 keeps its key but takes status 4 and the total of 99.90. Order 71 matches nothing
    // stored and takes the next key, 5.
    EXPECT_EQ(linhas(QStringLiteral("SELECT CODPEDIDO, NUMPEDIDO, CODLICENCA, CODSTATUSPEDIDO,"
                                    " CAST(VALORTOTAL AS VARCHAR(12)) FROM PEDIDO ORDER BY CODPEDIDO")),
              (QList<QVariantList>{{3, 70, 5, 4, "99.90"}, {4, 70, 6, 1, "0.00"}, {5, 71, 5, 4, "12.34"}}));
    // Items of a replaced order are matched by product. Product 1 keeps key 1 and goes from
    // quantity 2 to 9, product 2 is new and takes key 3, and product 3 keeps its quantity of 2.
    EXPECT_EQ(linhas(QStringLiteral("SELECT CODITEMPEDIDO, CODPEDIDO, CODPRODUTO, QUANTIDADE FROM ITEMPEDIDO"
                                    " ORDER BY CODITEMPEDIDO")),
              (QList<QVariantList>{{1, 3, 1, 9}, {2, 3, 3, 2}, {3, 3, 2, 4}, {4, 5, 1, 1}}))
        << "the item of the same product keeps its key, the one not mentioned stays";
    EXPECT_EQ(tmp(), tabelasTmp);
}

TEST_F(CargaDePedidos, ErrorsEndTheImport)
{
    // Its number is 10, ten times the code, and that is the "10" in the list of numbers further
    // down.
    pedido(1, 1);
    // A product code that is not an integer: nothing of the file is stored.
    EXPECT_EQ(importa(pacote({registroPedido({}), registroItem(1, 1), QStringLiteral("ITEMPEDIDO|0.5|1|30|0|x|1")})), -1);
    // The one order left is the stored one. The order and the item ahead of the bad line were well
    // formed, yet they are not stored either.
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 1);
    EXPECT_TRUE(logImportacao().contains(QStringLiteral("[ERRO][Pedido] [IMPORTACARGA] TABELA: ITEMPEDIDO - 'x'")))
        << logImportacao().toStdString();

    // A record that does not convert is logged and skipped; the rest is stored.
    ASSERT_EQ(importa(pacote({registroPedido({{"data", "31/02/2024"}}), registroPedido({{"numPedido", "72"}})})), 0);
    // 31 February is not a date, so the default order 70 is missing while 72, which follows it, is
    // stored. The import still returns 0, so only the log tells of the loss.
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT NUMPEDIDO FROM PEDIDO ORDER BY 1")),
              (QStringList{"10", "72"}));

    // A table that fails to merge fails the import and stops the tables after it.
    EXPECT_EQ(importa(pacote({registroPedido({{"numPedido", "73"}}), registroItem(1, 1), registroRetorno(50),
                              registroItemRetorno(51, 50, 999)})),
              -1);
    // Product 999 does not exist, so the last table fails. What was merged before it stays: a
    // result of -1 does not mean that the database is unchanged.
    EXPECT_EQ(contar(QStringLiteral("PEDIDO"), QStringLiteral("NUMPEDIDO = 73")), 1);
    EXPECT_EQ(contar(QStringLiteral("RETORNO"), QStringLiteral("CODRETORNO = 50")), 1);
    EXPECT_EQ(contar(QStringLiteral("ITEMRETORNO")), 0);
}

TEST_F(CargaDePedidos, StoredOrderLookUpByBundleNames)
{
    pedido(3, 1, {{"NUMPEDIDO", 70}, {"CODLICENCA", 5}});
    const QString cabecalho = camposPedido.join(u'|');
    // Cuts off the seven characters of "PEDIDO|", since the look-up takes the header and the
    // values as two strings with matching positions.
    const auto valores = [](const Campos &c) { return registroPedido(c).mid(7); };
    Pedido p;
    // Three kinds of answer are told apart: the key of the order found, 0 when no order matches,
    // and -1 when a value or a name cannot be used. A caller that tests only for zero would take
    // an error for a key.
    const struct
    {
        const char *caso;
        Campos campos;
        int esperado;
    } casos[] = {
        {"match", {}, 3},
        {"quotes and blanks", {{"numPedido", "' 70 '"}}, 3},
        {"another customer", {{"codCliente", "2"}}, 0},
        {"not an integer", {{"codLicenca", "cinco"}}, -1},
    };
    // One Pedido serves all the cases, and only the first two find an order. The 70 checked after
    // the loop was therefore kept through the two look-ups that failed.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(p.encontraNumPedido(cabecalho, valores(c.campos)), c.esperado);
    }
    EXPECT_EQ(p.getNumPedido(), 70) << "the order found is in the object";
    EXPECT_EQ(p.encontraNumPedido(QStringLiteral("a|b"), QStringLiteral("1|2")), -1) << "names absent";

    // The name stands second in the header, so the second value is taken, without its quotes and
    // blanks.
    EXPECT_EQ(p.getValueFromItemPedido(QStringLiteral("a|codProduto|c"), QStringLiteral("1|' 42 '|3"),
                                       QStringLiteral("codProduto")),
              QStringLiteral("42"));
    // Here an absent name gives an empty string, where encontraNumPedido() answers -1.
    EXPECT_EQ(p.getValueFromItemPedido(QStringLiteral("a|b"), QStringLiteral("1|2"), QStringLiteral("codProduto")),
              QString());
}

class ExportacaoDePedidos : public Pedidos
{
protected:
    QString arquivo() const { return dir.file(QStringLiteral("Pedido.ped")); }
    // Reads the file back as raw bytes, so the comparisons also cover the line ends and the
    // character encoding.
    QByteArray exporta(const QStringList &codigos)
    {
        Pedido p;
        p.exportaPedidoTxt(arquivo(), codigos);
        return testsupport::readFile(arquivo());
    }
};

// The two header lines that every export begins with, even one without orders. The order names
// stand in another sequence than in camposPedido, so whoever turns an export into a bundle must go
// by name and not by position.
const QByteArray cabecalhos =
    "interestadual,imp_unidadesPedida,codFormaCompra,numPedido,imp_numItens,codStatusPedido,codLayout,"
    "codFormadeCompraFornec,codUsuario,codPedidoFornec,codFilial,codTipoFaturamento,horaInicial,pesoTotal,"
    "codClienteFornec,formadeCompra,tipoDesconto,codLicenca,data,prazoEstimado,imp_codPedido,"
    "codTipoFaturamentoFornec,codFilialFornec,tipoFaturamento,horaFinal,codCliente,valorTotal,dataAtualizacao,"
    "descontoTotal\r\n"
    "codPedido,codProduto,codProdutoCliente,codProdutoFornec,dataAtualizacao,desconto,peso,prazo,preco,quantidade,"
    "codUnidadeVenda,fatorEstoque,fatorPreco,flagIndiceRelacaoVendaEstoque\r\n";

TEST_F(ExportacaoDePedidos, WritesTheServerLayoutByteForByte)
{
    // The values are chosen for what the export changes: 123456 cents become 1234,56, dates are
    // written day first, and status 103 comes out as 1. The quote inside the term stays as it is,
    // without an escape.
    pedido(7, 103,
           {{"VALORTOTAL", QVariant::fromValue(core::Money::fromCents(123456))}, {"PRAZOESTIMADO", "30 d'as é"},
            {"CODPEDIDOFORNEC", "PF"}, {"CODTIPOFATURAMENTO", 2}, {"CODFORMACOMPRA", 3}, {"CODUSUARIO", 4},
            {"DATAATUALIZACAO", QDateTime(QDate(2024, 3, 2), QTime(8, 5, 9))}});
    // Item 2 is stored ahead of item 1, but the export lists item 1 first. In the expected lines,
    // that is product 2 before product 1.
    item(2, 7, 1, {{"PRAZO", 28}, {"DESCONTO", QVariant::fromValue(core::Money::fromCents(250))},
                   {"DATAATUALIZACAO", QDateTime(QDate(2024, 3, 2), QTime(8, 5, 9))}, {"CODPRODUTOFORNEC", "F1"}});
    item(1, 7, 2, {{"DATAATUALIZACAO", QDateTime(QDate(2024, 3, 2), QTime(8, 5, 9))}});
    pedido(8, 1);   // not in the list
    // Old content is put in place first, to show that the export replaces the file and does not
    // append to it.
    testsupport::writeFile(arquivo(), "velho\r\n");

    // Byte E9 is the é in Windows-1252; UTF-8 would take two bytes. Most columns without a value
    // appear as '', though the layout code is written as 0.
    const QByteArray esperado = cabecalhos
        + "PEDIDO_D,'','','3','70','','1','0','','4','PF','1','2','09:00:00','','','','','5','01/03/2024','30 d'as "
        + QByteArray("\xE9", 1)
        + "','','','','','10:00:00','1','1234,56','02/03/2024 08:05:09',''\r\n"
          "ITEMPEDIDO_D,'7','2','','','02/03/2024 08:05:09','','','','10,00','2','','','',''\r\n"
          "ITEMPEDIDO_D,'7','1','','F1','02/03/2024 08:05:09','2,50','','28','10,00','2','','','',''\r\n";
    // Code 99 has no order and adds nothing to the file, and it does not make the export fail.
    EXPECT_EQ(exporta({QStringLiteral("7"), QStringLiteral("99")}), esperado);
}

TEST_F(ExportacaoDePedidos, ListsWithoutOrdersWriteTheHeadersOnly)
{
    pedido(7, 1);
    for (const QStringList &codigos : {QStringList{}, QStringList{QStringLiteral("99")}}) {
        testsupport::writeFile(arquivo(), "velho\r\n");
        EXPECT_EQ(exporta(codigos), cabecalhos);
    }
    Pedido p;
    // A code that is not a plain integer raises Erro. The file written by the loop above must then
    // be gone, so a failed export cannot pass for a finished one.
    EXPECT_THROW(p.exportaPedidoTxt(arquivo(), {QStringLiteral("7 or 1=1")}), entity::Erro);
    EXPECT_FALSE(QFile::exists(arquivo())) << "no earlier file is left to be sent";
}

// The orders exported, answered by the server as a bundle with their
// responses, come back whole under new keys.
TEST_F(ExportacaoDePedidos, ExportedOrdersComeBackInABundle)
{
    for (int cod : {1, 2}) {
        // Total and payment term differ per order (10.05 and 20.05, "prazo 1" and "prazo 2"), so
        // values swapped between the orders would show in the comparison.
        pedido(cod, 1, {{"VALORTOTAL", QVariant::fromValue(core::Money::fromCents(1000 * cod + 5))},
                        {"PRAZOESTIMADO", QStringLiteral("prazo %1").arg(cod)}, {"CODUSUARIO", 4},
                        {"DATAATUALIZACAO", QDateTime(QDate(2024, 3, 2), QTime(8, 5, 9))}});
        item(2 * cod - 1, cod, 1, {{"DATAATUALIZACAO", QDateTime(QDate(2024, 3, 2), QTime(8, 5, 9))}});
        item(2 * cod, cod, 3, {{"QUANTIDADE", 7}, {"DATAATUALIZACAO", QDateTime(QDate(2024, 3, 2), QTime(8, 5, 9))}});
    }
    // Only columns that must survive the trip are compared. The status is left out because the
    // answer changes it, and the keys are checked on their own at the end.
    const QString colunasPedido = QStringLiteral("NUMPEDIDO, CODCLIENTE, CODLICENCA, CODUSUARIO, DATA, HORAINICIAL,"
                                                 " HORAFINAL, VALORTOTAL, PRAZOESTIMADO, DATAATUALIZACAO");
    const QString colunasItem = QStringLiteral("P.NUMPEDIDO, I.CODPRODUTO, I.QUANTIDADE, I.PRECO, I.DATAATUALIZACAO");
    const auto pedidos = [&] {
        return testsupport::rows(banco(), QStringLiteral("SELECT ") + colunasPedido
                                              + QStringLiteral(" FROM PEDIDO ORDER BY NUMPEDIDO"));
    };
    const auto itens = [&] {
        return testsupport::rows(banco(), QStringLiteral("SELECT ") + colunasItem
                                              + QStringLiteral(" FROM ITEMPEDIDO I JOIN PEDIDO P ON P.CODPEDIDO ="
                                                               " I.CODPEDIDO ORDER BY P.NUMPEDIDO, I.CODPRODUTO"));
    };
    // Taken before the rows are deleted. Both lambdas run their query anew at each call, so the
    // same calls later show the imported state.
    const QList<QVariantList> antesPedidos = pedidos();
    const QList<QVariantList> antesItens = itens();

    // The server's side: every exported line, by name, into a bundle record.
    const QStringList exportado = core::fromWin1252(exporta({QStringLiteral("1"), QStringLiteral("2")}))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Two header lines, then one order line and two item lines for each of the two orders: 8.
    ASSERT_EQ(exportado.size(), 2 + 2 * 3);
    const QStringList nomesPedido = exportado[0].split(u',');
    const QStringList nomesItem = exportado[1].split(u',');
    // Quoted values, "." decimals, 0 for a number left empty.
    const QSet<QString> textos{"codPedidoFornec", "codTipoFaturamentoFornec", "prazoEstimado", "imp_codPedido",
                               "codFilialFornec", "codFormadeCompraFornec", "codClienteFornec", "formadeCompra",
                               "tipoFaturamento", "codProdutoCliente", "codProdutoFornec"};
    // Drops the record kind and splits at the three characters "','", so the comma inside '10,05'
    // does not cut the value. The quotes left at the ends are removed, the comma becomes a point,
    // and the value is quoted again: '10.05'. An empty value becomes 0 unless its name is in
    // textos, as a numeric field has to convert.
    const auto valores = [&](const QString &linha, const QStringList &nomes) {
        const QStringList v = linha.section(u',', 1).split(QStringLiteral("','"));
        Campos c;
        for (int i = 0; i < nomes.size(); ++i) {
            QString valor = QString(v.value(i)).remove(u'\'').replace(u',', u'.');
            if (valor.isEmpty() && !textos.contains(nomes[i]))
                valor = QStringLiteral("0");
            c[nomes[i]] = u'\'' + valor + u'\'';
        }
        return c;
    };
    QStringList registros;
    int retorno = 60;
    for (const QString &linha : exportado.mid(2)) {
        if (linha.startsWith(QStringLiteral("PEDIDO_D,"))) {
            Campos c = valores(linha, nomesPedido);
            // The answer sets a status other than the 1 the orders were created with, which lets
            // the count near the end prove that the imported value was stored.
            c["codStatusPedido"] = QStringLiteral("4");
            // Each response is placed between its order and that order's items, which must still
            // reach the right order. The codes are 60 with item 61, then 70 with item 71.
            registros << registroPedido(c) << registroRetorno(retorno) << registroItemRetorno(retorno + 1, retorno, 3);
            retorno += 10;
        } else {
            const Campos c = valores(linha, nomesItem);
            // The sequence is that of camposItem. The order code from the export is left out, so
            // the items find their order only by following it in the bundle.
            registros << QStringLiteral("ITEMPEDIDO|") + c.at("peso") + u'|' + c.at("preco") + u'|' + c.at("prazo") + u'|'
                    + c.at("desconto") + u'|' + c.at("codProduto") + u'|' + c.at("quantidade") + u'|'
                    + c.at("dataAtualizacao") + u'|' + c.at("codProdutoCliente") + u'|' + c.at("codProdutoFornec");
        }
    }
    // Items go first because they refer to the orders. With both tables empty, the import has
    // nothing stored to match and must bring back everything itself.
    testsupport::exec(banco(), QStringLiteral("DELETE FROM ITEMPEDIDO"));
    testsupport::exec(banco(), QStringLiteral("DELETE FROM PEDIDO"));
    const int tabelas = testsupport::scalar(banco(), QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"
                                                                    " WHERE RDB$RELATION_NAME STARTING WITH 'TMP_'"))
                            .toInt();

    // The third and fourth lines hold just "r" and "i", and the last record has no line end; the
    // import has to accept both.
    QByteArray bytes = core::toWin1252(camposPedido.join(u'|') + QStringLiteral("\r\n") + camposItem.join(u'|')
                                       + QStringLiteral("\r\nr\r\ni\r\n") + registros.join(QStringLiteral("\r\n")));
    Pedido p;
    // The panel and the progress bar are optional: here all three of those arguments are null.
    ASSERT_EQ(p.ImportaCarga(testsupport::writeFile(dir.file(QStringLiteral("Pedido_D")), bytes), nullptr, nullptr,
                             nullptr),
              0)
        << logImportacao().toStdString();

    EXPECT_EQ(pedidos(), antesPedidos);
    EXPECT_EQ(itens(), antesItens);
    // Numbering starts from what the table holds, so after the deletion the keys begin at 1 again.
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODPEDIDO FROM PEDIDO ORDER BY 1")),
              (QStringList{"1", "2"}));
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODITEMPEDIDO FROM ITEMPEDIDO ORDER BY 1")),
              (QStringList{"1", "2", "3", "4"}));
    // Joins each response to its order by number. Response 60 belongs to order 10 and 70 to order
    // 20, with one item each, so no response slipped to the neighbouring order.
    EXPECT_EQ(testsupport::rows(banco(), QStringLiteral("SELECT R.CODRETORNO, P.NUMPEDIDO, COUNT(*) FROM RETORNO R"
                                                        " JOIN PEDIDO P ON P.CODPEDIDO = R.CODPEDIDO"
                                                        " JOIN ITEMRETORNO I ON I.CODRETORNO = R.CODRETORNO"
                                                        " GROUP BY 1, 2 ORDER BY 1")),
              (QList<QVariantList>{{60, 10, 1}, {70, 20, 1}}));
    EXPECT_EQ(contar(QStringLiteral("PEDIDO"), QStringLiteral("CODSTATUSPEDIDO = 4")), 2);
    EXPECT_EQ(testsupport::scalar(banco(), QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"
                                                          " WHERE RDB$RELATION_NAME STARTING WITH 'TMP_'"))
                  .toInt(),
              tabelas);
}

} // namespace
