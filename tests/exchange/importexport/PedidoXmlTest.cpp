/*
 * Drives the order export and import end to end against the test database. Orders are stored or
 * written to a file, passed through Exportar or Importar, and then read back with SQL and through
 * the import's own result set. The tests fix which keys, numbers and licences an imported order
 * receives, what happens to orders that are empty or fail, and which files are refused. Exportar
 * and Importar work on one current module, reached through dmImportarExportar, so their lifetimes
 * matter: constructing one replaces the module and destroying one releases it unless deixarModulo
 * was called.
 */
#include "ImportExportFixture.h"

#include "foundation/utils/Erro.h"
#include "foundation/utils/Text.h"

#include <QFileInfo>

using namespace importexporttest;

namespace {

// The columns an import must carry over unchanged. Key, number, status and licence are left out
// because the import may replace them; chaves reads those instead.
const QString kColunasPedido = QStringLiteral(
    "DATA, HORAINICIAL, HORAFINAL, VALORTOTAL, CODTIPOFATURAMENTO, PESOTOTAL, INTERESTADUAL, CODFORMACOMPRA,"
    " CODCLIENTE, CODFILIAL, CODUSUARIO, DESCONTOTOTAL, PRAZOESTIMADO, IMP_CODPEDIDO, IMP_NUMITENS, CODLAYOUT,"
    " CODCLIENTEFORNEC, CODFILIALFORNEC, CODFORMADECOMPRAFORNEC, CODTIPOFATURAMENTOFORNEC, TIPODESCONTO,"
    " FORMADECOMPRA, TIPOFATURAMENTO, IMP_UNIDADESPEDIDA, CODPEDIDOFORNEC, DATAATUALIZACAO");
// The item's own key and its order key are missing here for the same reason: both are new after an
// import.
const QString kColunasItem = QStringLiteral(
    "PESO, PRECO, DESCONTO, CODPRODUTO, QUANTIDADE, CODPRODUTOFORNEC, PRAZO, CODPRODUTOCLIENTE, DATAATUALIZACAO,"
    " CODUNIDADEVENDA, FATORESTOQUE, FATORPRECO, FLAGINDICERELACAOVENDAESTOQUE");

class PedidoXml : public ImportExportTest
{
protected:
    void SetUp() override
    {
        ImportExportTest::SetUp();
        // The company text is global and alters how the purchase mode is stored, so each test
        // starts from the same value. This also undoes the change made by the test that sets
        // another one.
        Utils::CompanyStr = QStringLiteral("QUORVELDA");
        // Products 1 to 3 must exist before any item can refer to them.
        for (int p = 1; p <= 3; ++p)
            produto(p, QStringLiteral("PRODUTO %1").arg(p));
    }

    QList<QVariantList> pedido(int codigo)
    {
        return linhas(QStringLiteral("SELECT %1 FROM PEDIDO WHERE CODPEDIDO = %2").arg(kColunasPedido).arg(codigo));
    }
    QList<QVariantList> itens(int codigo)
    {
        // Sorting by item key lets the lists of an original and its imported copy be compared
        // position by position.
        return linhas(QStringLiteral("SELECT %1 FROM ITEMPEDIDO WHERE CODPEDIDO = %2 ORDER BY CODITEMPEDIDO")
                          .arg(kColunasItem)
                          .arg(codigo));
    }
    // (CODPEDIDO, NUMPEDIDO, CODSTATUSPEDIDO, CODLICENCA) of every order, by key.
    QList<QVariantList> chaves()
    {
        return linhas(QStringLiteral("SELECT CODPEDIDO, NUMPEDIDO, CODSTATUSPEDIDO, CODLICENCA FROM PEDIDO ORDER BY CODPEDIDO"));
    }
    // Values stand in the column order of the query in chaves.
    static QVariantList chave(int codigo, int numero, int status, int licenca) { return {codigo, numero, status, licenca}; }

    // The rows of the result set as "NUMPEDIDO|DESCRICAO|STATUS|CODPEDIDO|CODSTATUS".
    QStringList resultado(Importar &imp)
    {
        // The result set leaves the import as a data packet inside a QVariant. Each row is
        // flattened to one string with null fields as empty parts, so a failed order without a key
        // shows two adjacent bars.
        QVariant v;
        imp.getDataCdsErros(v);
        const ds::DataPacket p = v.value<ds::DataPacket>();
        QStringList l;
        for (int r = 0; r < p.rowCount(); ++r) {
            QStringList c;
            for (int f = 0; f < p.fieldDefs().size(); ++f)
                c << p.row(r).asString(f);
            l << c.join(u'|');
        }
        return l;
    }
};

TEST_F(PedidoXml, ExportedOrdersComeBackAsNewOrdersWithNewKeys)
{
    // Order 3 is not exported but holds the highest order key and the highest item key, 301, which
    // decides where the new keys start.
    noBanco({{1, 21, 1, 5, {{1, 2, "24.68"}, {2, 1, "7.50"}}},
             {2, 22, 4, 9, {{3, 3, "22.50"}}},
             {3, 23, 1, 5, {{1, 1, "1.00"}}}});
    const QString arq = dir.file(QStringLiteral("exportados.xml"));
    {
        // The block ends the Exportar before the Importar below is built, because its destructor
        // releases the current module.
        Exportar exportar;
        exportar.datasetToXMLPedido({QStringLiteral("2"), QStringLiteral("1")}, arq);
    }

    // The file: the 30 order fields and the 15 item fields in their order.
    const xmlpacket::Document doc = xmlpacket::readFile(arq);
    QStringList nomes, esperados;
    for (const auto &f : doc.rows.fieldDefs())
        nomes << f.name;
    for (const auto &f : importexport::camposPedidoXML())
        esperados << f.name;
    EXPECT_EQ(nomes, esperados);
    ASSERT_TRUE(doc.nested);
    EXPECT_EQ(doc.nested->rows.fieldDefs().size(), 15);
    EXPECT_EQ(doc.rows.recordCount(), 2);
    // Rows 0, 0, 1 mean that the order with two items, order 1, comes first, although the call
    // listed 2 before 1.
    EXPECT_EQ(doc.nested->owner, (std::vector<int>{0, 0, 1}));
    EXPECT_FALSE(QString::fromUtf8(testsupport::readFile(arq)).contains(QStringLiteral("RowState")));

    const auto origem1 = pedido(1), origem2 = pedido(2);
    const auto itens1 = itens(1), itens2 = itens(2);
    Importar importar(arq);
    ASSERT_EQ(importar.importarPedidos(), 0);

    // New keys after the highest (3); status 1 takes the user's number and
    // licence, status 4 keeps its own.
    EXPECT_EQ(chaves(), (QList<QVariantList>{chave(1, 21, 1, 5), chave(2, 22, 4, 9), chave(3, 23, 1, 5),
                                             chave(4, 10, 1, 5), chave(5, 22, 4, 9)}));
    EXPECT_EQ(pedido(4), origem1);
    EXPECT_EQ(pedido(5), origem2);
    EXPECT_EQ(itens(4), itens1);
    EXPECT_EQ(itens(5), itens2);
    // Items 101, 102, 201 and 301 were stored, so the three imported ones continue after 301.
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODITEMPEDIDO FROM ITEMPEDIDO WHERE CODPEDIDO > 3"
                                                          " ORDER BY CODITEMPEDIDO")),
              (QStringList{"302", "303", "304"}));
    // The user's next number was 10. Only the order in status 1 used one, so it moves by a single
    // step.
    EXPECT_EQ(numeroProximoPedido(), 11);
    EXPECT_EQ(resultado(importar),
              (QStringList{"10|Importado|EM EDICAO|4|1", "22|Importado|FATURADO|5|4"}));
}

// One order of the file and what the import must make of it; the position in the table supplies
// its key and its number in the file.
struct CasoNumeracao
{
    // The status in the file, which the import may turn into statusFinal.
    int status;
    int numero;       // stored NUMPEDIDO (the file has 70 + position)
    int statusFinal;
    // Every order in the file carries licence 9, so a 5 here means that the user's own licence was
    // applied.
    int licenca;
};

TEST_F(PedidoXml, RunningNumbersForStatusesInEditionOnly)
{
    // Statuses 1, 101, 2 and 104 end as 1 and take 10, 11, 12 and 13 in turn, leaving 14 as the
    // next number. Statuses 4, 7 and 3 keep their status, licence and file numbers 72, 75 and 77,
    // and use up nothing in between.
    const CasoNumeracao casos[] = {
        {1, 10, 1, 5}, {4, 72, 4, 9}, {101, 11, 1, 5}, {2, 12, 1, 5}, {7, 75, 7, 9}, {104, 13, 1, 5}, {3, 77, 3, 9},
    };
    std::vector<PedidoArq> arq;
    int c = 0;
    for (const CasoNumeracao &k : casos) {
        ++c;
        arq.push_back({c, 70 + c, k.status, 9, {{1, 1, "1.00"}}});
    }
    Importar importar(arquivo(arq));
    ASSERT_EQ(importar.importarPedidos(), 0);
    QList<QVariantList> esperado;
    // Counting starts again because the tables were empty, so the new keys run from 1 in file
    // order.
    c = 0;
    for (const CasoNumeracao &k : casos)
        esperado << chave(++c, k.numero, k.statusFinal, k.licenca);
    EXPECT_EQ(chaves(), esperado);
    EXPECT_EQ(numeroProximoPedido(), 14);
}

TEST_F(PedidoXml, AnOrderWithoutItemsIsSkippedAndGivesUpItsNumber)
{
    exec(QStringLiteral("UPDATE USUARIO SET NUMPROXPEDIDO = 7"));
    // The empty order stands in the middle to expose gaps: the third order must get key 2 and
    // number 8, the result set lists two orders, and 9 is left as the next number.
    Importar importar(arquivo({{1, 1, 1, 5, {{1, 1, "1.00"}}}, {2, 2, 1, 5, {}}, {3, 3, 1, 5, {{2, 2, "3.00"}}}}));
    ASSERT_EQ(importar.importarPedidos(), 0);
    EXPECT_EQ(chaves(), (QList<QVariantList>{chave(1, 7, 1, 5), chave(2, 8, 1, 5)}));
    EXPECT_EQ(resultado(importar).size(), 2);
    EXPECT_EQ(numeroProximoPedido(), 9);
}

TEST_F(PedidoXml, AFailedOrderLeavesNothingAndTheNextTakesItsNumber)
{
    // The second order's item names a sales unit that does not exist.
    Importar importar(arquivo({{1, 31, 1, 5, {{1, 1, "1.00"}}},
                               {2, 32, 1, 5, {{1, 1, "1.00"}, {2, 1, "2.00", 999}}},
                               {3, 33, 1, 5, {{3, 1, "3.00"}}}}));
    ASSERT_EQ(importar.importarPedidos(), 0);
    // The third order takes key 2 and number 11, just as if the second had never been tried.
    EXPECT_EQ(chaves(), (QList<QVariantList>{chave(1, 10, 1, 5), chave(2, 11, 1, 5)}));
    // The failing item is the second of its order. The first, for product 1, must be undone with
    // it, so just one row for product 1 remains, from the first order.
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODPRODUTO FROM ITEMPEDIDO ORDER BY CODITEMPEDIDO")),
              (QStringList{"1", "3"}));
    EXPECT_EQ(numeroProximoPedido(), 12);
    const QStringList r = resultado(importar);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.at(0), QStringLiteral("10|Importado|EM EDICAO|1|1"));
    // A failed order is reported under its number from the file, 32, with an error text in place
    // of "Importado" and an empty key, since no row was kept.
    const QStringList falha = r.at(1).split(u'|');
    EXPECT_EQ(falha.at(0), QStringLiteral("32"));
    EXPECT_FALSE(falha.at(1).isEmpty());
    EXPECT_EQ(falha.mid(2), (QStringList{"EM EDICAO", "", "1"}));
    EXPECT_EQ(r.at(2), QStringLiteral("11|Importado|EM EDICAO|2|1"));
}

TEST_F(PedidoXml, TheVantorimEditionAdjustsTheTypedPurchaseMode)
{
    // SetUp has already stored another company, so this must come before the import reads it.
    Utils::CompanyStr = QStringLiteral("VANTORIM");
    Importar importar(arquivo({{1, 1, 1, 5, {{1, 1, "1.00"}}}, {2, 2, 4, 5, {{1, 1, "1.00"}}}}));
    ASSERT_EQ(importar.importarPedidos(), 0);
    // Both orders carry Z999_A. The one in status 1 goes through the adjustment, and the one in
    // status 4 keeps the text from the file.
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT FORMADECOMPRA FROM PEDIDO ORDER BY CODPEDIDO")),
              (QStringList{Utils::acertaFormadeCompraDigitada(QStringLiteral("Z999_A")), QStringLiteral("Z999_A")}));
}

TEST_F(PedidoXml, NoFileForNoOrderAndCodesOnlyAsIntegers)
{
    noBanco({{1, 21, 1, 5, {{1, 1, "1.00"}}}});
    Exportar exportar;
    const QString arq = dir.file(QStringLiteral("nada.xml"));
    // Neither an empty list nor a code without an order may create a file, not even an empty
    // packet.
    exportar.datasetToXMLPedido({}, arq);
    exportar.datasetToXMLPedido({QStringLiteral("99")}, arq);
    EXPECT_FALSE(QFileInfo::exists(arq));
    // The return value counts item rows, and the unknown code 99 adds none without being an error.
    EXPECT_EQ(exportar.recuperaItemPedidoXML({QStringLiteral("1"), QStringLiteral("99")}), 1);
    // Anything but a whole number is rejected with an exception. The first two texts would change
    // the meaning of a statement if they were joined into it, and the count below confirms that
    // the order is still there.
    for (const char *codigo : {"1) OR (1=1", "1;DELETE FROM PEDIDO", "x", "1.5"})
        EXPECT_THROW(exportar.recuperaItemPedidoXML({QString::fromLatin1(codigo)}), Utils::Erro) << codigo;
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 1);
}

TEST_F(PedidoXml, ItemsOfExactlyTheListedOrders)
{
    // Close codes are read as a range, scattered ones by list: neither
    // brings the items of an order left out.
    std::vector<PedidoArq> pedidos;
    // The gaps are chosen on purpose: 5 lies inside the run 1 to 12 and 30 lies next to 31, and
    // neither is requested below.
    for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 30, 31, 60})
        pedidos.push_back({c, c, 1, 5, {{1, 1, "1.00"}, {2, 1, "1.00"}}});
    noBanco(pedidos);
    Exportar exportar;
    const QStringList codigos{"12", "1", "2", "3", "4", "6", "7", "8", "9", "10", "11", "31", "60", "1", "99"};
    // Thirteen different stored orders are listed with two items each, hence 26. The repeated 1
    // must not double its items, and 99 matches nothing.
    ASSERT_EQ(exportar.recuperaItemPedidoXML(codigos), 26);
    QSet<int> lidos;
    ds::DataSet *itens = exportar.getDataCdsItemPedidoXML();
    for (int r = 0; r < itens->recordCount(); ++r)
        lidos.insert(itens->rowAt(r).asInteger(QStringLiteral("CODPEDIDO")));
    EXPECT_EQ(lidos, (QSet<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 31, 60}));
}

TEST_F(PedidoXml, HostileFilesAreRefusedAndNothingIsStored)
{
    // Every case below is a small change to this valid file, so each refusal can be put down to
    // that one change.
    const QString bom = arquivo({{1, 1, 1, 5, {{1, 1, "1.00"}}}, {2, 2, 1, 5, {{1, 1, "1.00"}}}});
    const QByteArray xml = testsupport::readFile(bom);
    const auto variante = [&](const char *nome, QByteArray bytes) {
        return testsupport::writeFile(dir.file(QString::fromLatin1(nome)), bytes);
    };
    // Each entity repeats the one before ten times, so the 10 letters of a grow to 100,000 in e.
    // The file must be refused for its DOCTYPE, before any such expansion matters.
    QByteArray laughs = R"(<?xml version="1.0"?><!DOCTYPE DATAPACKET [<!ENTITY a "aaaaaaaaaa">)"
                        R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">)"
                        R"(<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">]>)";
    // The valid document is attached from its root element on, because the text above already
    // brings its own XML declaration.
    laughs += xml.mid(xml.indexOf("<DATAPACKET")).replace(R"(PRAZOESTIMADO="30/60 dias")", R"(PRAZOESTIMADO="&e;")");
    // 3 << 20 makes a value of 3,145,728 characters, which is far beyond an ordinary payment term
    // and must trip the length limit.
    const QByteArray enorme = QByteArray(xml).replace(R"(PRAZOESTIMADO="30/60 dias")",
                                                      "PRAZOESTIMADO=\"" + QByteArray(3 << 20, 'x') + '"');
    // Orders are read back and written again without their items, which gives a well-formed packet
    // that lacks only the nested set.
    xmlpacket::Document soPedidos = xmlpacket::read(xml);
    soPedidos.nested.reset();
    const QByteArray semItens = xmlpacket::write(soPedidos);
    // motivo is a part of the expected message, so a file refused for some other reason fails its
    // case. If a replacement finds nothing, the file stays valid, loads, and is reported as
    // loaded. Item keys must be unique over the whole file: 201 of order 2 becomes 101, which
    // belongs to order 1.
    const struct { const char *nome; QString arquivo; const char *motivo; } casos[] = {
        {"truncated", variante("truncado.xml", xml.left(xml.size() / 2)), "Fim prematuro"},   // Qt's own text, in Portuguese
        {"huge attribute", variante("enorme.xml", enorme), "longer than"},
        {"billion laughs", variante("laughs.xml", laughs), "DOCTYPE"},
        {"wrong type", variante("tipo.xml", QByteArray(xml).replace(R"(DATA="20240301")", R"(DATA="01/03/2024")")),
         "not a valid Date"},
        {"duplicated keys", variante("chaves.xml", QByteArray(xml).replace(R"(<ROW CODPEDIDO="2")", R"(<ROW CODPEDIDO="1")")),
         "repeats the key"},
        {"duplicated item keys",
         variante("itens.xml", QByteArray(xml).replace(R"(ROWITENS CODITEMPEDIDO="201")", R"(ROWITENS CODITEMPEDIDO="101")")),
         "repeats the key"},
        {"nested set missing", variante("semitens.xml", semItens), "nested set ITENS is missing"},
        {"unknown field type",
         variante("tipos.xml", QByteArray(xml).replace(R"(fieldtype="nested")", R"(fieldtype="nestedx")")), "unknown type"},
        {"not an order file", variante("outro.xml", QByteArray(xml).replace("PRAZOESTIMADO", "PRAZOESTIMADX")),
         "não é um XML de pedidos"},
    };
    for (const auto &c : casos) {
        try {
            // Reading and checking happen in the constructor, so a refused file never yields an
            // object on which importarPedidos could be called.
            Importar importar(c.arquivo);
            ADD_FAILURE() << c.nome << ": loaded";
        } catch (const xmlpacket::PacketError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.motivo))) << c.nome << ": " << e.message().toStdString();
        }
    }
    // One check after the loop is enough, since rows left by any of the cases would still be
    // there.
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 0);
    EXPECT_EQ(contar(QStringLiteral("ITEMPEDIDO")), 0);
}

TEST_F(PedidoXml, EachConstructionMakesAFreshCurrentModule)
{
    {
        Exportar exportar;
        ASSERT_NE(dmImportarExportar, nullptr);
        // The file name serves as a mark: a module that still shows it is the same one, and an
        // empty name means a new one.
        dmImportarExportar->XMLPedidos.arquivo = QStringLiteral("marca");
        Importar outro;
        EXPECT_TRUE(dmImportarExportar->XMLPedidos.arquivo.isEmpty()) << "a new module replaced the marked one";
        // outro is destroyed first and leaves the module alone because of this call. exportar
        // follows and releases it, which is why the pointer is null after the block.
        outro.deixarModulo();
    }
    EXPECT_EQ(dmImportarExportar, nullptr) << "the Exportar ended through its destructor released it";
    {
        Importar importar;
        dmImportarExportar->XMLPedidos.arquivo = QStringLiteral("marca");
        importar.deixarModulo();
    }
    // Here the module outlives its Importar with the mark intact, and TearDown releases it later.
    ASSERT_NE(dmImportarExportar, nullptr);
    EXPECT_EQ(dmImportarExportar->XMLPedidos.arquivo, QStringLiteral("marca"));
}

TEST_F(PedidoXml, TheXmlDocumentToggles)
{
    Importar importar(arquivo({{1, 1, 1, 5, {{1, 1, "1.00"}}}}));
    // The first call opens the document, so constructing the Importar does not leave it open. The
    // next call closes it, and both report 0.
    EXPECT_EQ(importar.abrirFecharDocumentoXML(), 0);
    EXPECT_TRUE(dmImportarExportar->XMLPedidos.ativo());
    EXPECT_EQ(importar.abrirFecharDocumentoXML(), 0);
    EXPECT_FALSE(dmImportarExportar->XMLPedidos.ativo());
    // The path is changed while the document is closed, so that the next toggle has to open the
    // malformed file. That attempt returns -1 and must leave the document closed.
    dmImportarExportar->XMLPedidos.arquivo = testsupport::writeFile(dir.file(QStringLiteral("ruim.xml")), "<a><b></a>");
    EXPECT_EQ(importar.abrirFecharDocumentoXML(), -1);
    EXPECT_FALSE(dmImportarExportar->XMLPedidos.ativo());
}

} // namespace
