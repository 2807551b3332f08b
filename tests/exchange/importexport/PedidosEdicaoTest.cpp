/*
 * Exercises the round trip of orders in edition: the exporter writes them to an XML file under
 * BACKUP, a full load replaces the database, and the importer reads the file back, stores the
 * orders with new numbers and prices and deletes the file. Controle and Aguarde act as the screen
 * and record what the importer reports, so that captions and progress can be compared afterwards.
 * The order of calls matters: the orders are stored and exported before cargaCompleta, and the
 * import comes after it, because the expected codes and numbers are those of the loaded database.
 */
#include "ImportExportFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using namespace importexporttest;

namespace {

// A label, a bar or a panel of the main window, recording what it shows.
struct Controle : Utils::ProgressSink
{
    void setMaximum(int m) override { maximo = m; }
    void setPosition(int p) override
    {
        // The throw comes before the recording, so a failing position is missing from posicoes.
        // The default of -1 lies outside the positions a run reports, which start at 0, so nothing
        // fails until a test sets falharEm.
        if (p == falharEm)
            throw std::runtime_error("progresso interrompido");
        posicoes << p;
    }
    QString text() const override { return texto; }
    // The current text is kept apart from the history: the importer can read the caption through
    // text(), replace it and put it back, and a test can check both the caption shown meanwhile
    // and the one left at the end.
    void setText(const QString &t) override { texto = t; textos << t; }
    QString texto;
    QStringList textos;
    QList<int> posicoes;
    int maximo = 0;
    int falharEm = -1;
};

class PedidosEdicao : public ImportExportTest
{
protected:
    void SetUp() override
    {
        ImportExportTest::SetUp();
        condicoesComerciais();
        importar = comControles();
        // Assigned to the field and not through setText, so textos stays empty and its first entry
        // is the first caption the import sets.
        rotulo.texto = QStringLiteral("Pronto");
    }

    // Orders in edition (statuses 1, 101, 102, 104), one invoiced order.
    void pedidosDoBanco()
    {
        // The stored prices differ from the conditions': the re-import reprices.
        noBanco({{1, 21, 1, 5, {{1, 2, "1.00"}}, 6},
                 {2, 22, 101, 5, {{1, 1, "12.34"}, {3, 1, "5.00"}}, 6},
                 {3, 23, 4, 5, {{1, 1, "12.34"}}, 6},
                 {4, 24, 104, 5, {}, 6},
                 {5, 25, 1, 5, {{3, 4, "20.00"}}, 6},
                 {6, 26, 102, 5, {{1, 3, "2.00"}}, 6}});
    }

    // Rows of a result set as "field|field|...".
    static QStringList resultado(ds::DataSet &ds)
    {
        QStringList l;
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList c;
            for (int f = 0; f < ds.fieldCount(); ++f)
                c << ds.rowAt(r).asString(f);
            l << c.join(u'|');
        }
        return l;
    }

    std::unique_ptr<Importar> comControles()
    {
        auto i = std::make_unique<Importar>();
        i->painelPrincipal = &painel;
        i->barraPrincipal = &barra;
        i->rotuloPrincipal = &rotulo;
        return i;
    }

    // The importer holds plain pointers to these three. They are declared before importar, so they
    // are destroyed after it and the pointers stay valid for its whole life.
    Controle painel, barra, rotulo;
    std::unique_ptr<Importar> importar;
};

TEST_F(PedidosEdicao, ExportWritesTheOrdersInEditionOnly)
{
    const QString arquivo = importexport::arquivoPedidosEdicao();
    {
        Exportar exportar;
        // Having nothing to export counts as success, so a result of 0 does not prove that a file
        // exists.
        EXPECT_EQ(exportar.exportarPedidoEdicao(), 0);
        EXPECT_FALSE(QFileInfo::exists(arquivo)) << "no order in edition: no file";
    }
    pedidosDoBanco();
    Exportar exportar;
    ASSERT_EQ(exportar.exportarPedidoEdicao(), 0);
    EXPECT_EQ(arquivo, programa + QStringLiteral("BACKUP/PEDIDOSEDICAO.XML"));
    const xmlpacket::Document doc = xmlpacket::readFile(arquivo);
    QStringList numeros;
    for (int r = 0; r < doc.rows.rowCount(); ++r)
        numeros << doc.rows.row(r).asString(QStringLiteral("NUMPEDIDO"));
    // Order 23 is left out because its status is 4; order 24 is written although it has no items.
    EXPECT_EQ(numeros, (QStringList{"21", "22", "24", "25", "26"}));
    // Each entry is the row of the order that owns the item: order 21 is row 0 with one item, 22
    // is row 1 with two, 24 is row 2 with none and so does not appear, and 25 and 26 are rows 3
    // and 4.
    EXPECT_EQ(doc.nested->owner, (std::vector<int>{0, 1, 1, 3, 4}));
}

TEST_F(PedidosEdicao, ExportFailureGivesItsMessage)
{
    struct Caso
    {
        const char *bloqueio; // a plain file or a folder where the export writes
        bool pasta;
        const char *motivo;
    };
    // The first case puts a plain file where the folder should be, so the folder cannot be
    // created. The second makes PEDIDOSEDICAO.XML a folder with another folder inside, which
    // cannot be removed as a file.
    const Caso casos[] = {
        {"BACKUP", false, "Não foi possível criar o diretório \""},
        {"BACKUP/PEDIDOSEDICAO.XML/preso", true, "Não foi possível remover o arquivo \""},
    };
    pedidosDoBanco();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.bloqueio);
        // The previous case may have left BACKUP as a folder or as a plain file, and each call
        // removes only one of the two kinds.
        QDir(programa + QStringLiteral("BACKUP")).removeRecursively();
        QFile::remove(programa + QStringLiteral("BACKUP"));
        const QString bloqueio = programa + QString::fromUtf8(c.bloqueio);
        if (c.pasta)
            ASSERT_TRUE(QDir().mkpath(bloqueio));
        else
            testsupport::writeFile(bloqueio, "x");
        mensagens.textos.clear();
        Exportar exportar;
        EXPECT_EQ(exportar.exportarPedidoEdicao(), -1);
        ASSERT_EQ(mensagens.textos.size(), 1);
        EXPECT_TRUE(mensagens.textos.at(0).startsWith(
            QStringLiteral("ERRO|Exportar pedidos em edição|Problemas ao exportar pedidos em edição, motivo:\r\n")
            + QString::fromUtf8(c.motivo)))
            << mensagens.textos.at(0).toStdString();
    }
}

TEST_F(PedidosEdicao, ReimportRenumbersRepricesAndReportsEachOrder)
{
    pedidosDoBanco();
    {
        Exportar exportar;
        exportar.deixarModulo();
        ASSERT_EQ(exportar.exportarPedidoEdicao(), 0);
    }
    // Must follow the export, which reads the old database. The argument becomes the next order
    // number, so the first order that returns gets 40.
    cargaCompleta(40);

    ASSERT_EQ(importar->importarPedidoEdicao(), 0);

    ds::DataSet &pedidos = dmImportarExportar->cdsErros3;
    // The columns are the old number, the message, the status, the position in the file and a mark
    // for removed products. Orders that are not imported take a position but no new number: 24 and
    // 25 hold positions 2 and 3, yet 26 gets 42, right after 41.
    EXPECT_EQ(resultado(pedidos),
              (QStringList{"21|O número deste pedido será 40|Importado|0|",
                           "22|O número deste pedido será 41|Importado|1|!",
                           "24|Este pedido não tem itens.|Não importado|2|",
                           "25|Todos os itens do pedido estão fora das condições comerciais.|Não importado|3|!",
                           "26|O número deste pedido será 42|Importado|4|"}));
    // Removed products, linked to their order's position.
    ds::DataSet &removidos = dmImportarExportar->cdsErros2;
    ASSERT_GT(removidos.recordCount(), 0);
    QSet<int> posicoes;
    for (int r = 0; r < removidos.recordCount(); ++r)
        posicoes.insert(removidos.rowAt(r).asInteger(0));
    EXPECT_EQ(posicoes, (QSet<int>{1, 3}));

    // Stored with new codes and numbers, repriced by the conditions; the
    // user's next number advanced for each.
    EXPECT_EQ(numerosGravados(), (QStringList{"40", "41", "42"}));
    EXPECT_EQ(numeroProximoPedido(), 43);
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODPEDIDO FROM PEDIDO ORDER BY CODPEDIDO")),
              (QStringList{"1", "2", "3"}));
    // The stored price is that of the condition times the quantity: 2 x 12.34 = 24.68 for order 21
    // and 3 x 12.34 = 37.02 for order 26. Order 22 keeps a single row because its product 3 was
    // removed.
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODPRODUTO || ':' || PRECO FROM ITEMPEDIDO"
                                                          " ORDER BY CODITEMPEDIDO")),
              (QStringList{"1:24.68", "1:12.34", "1:37.02"}));
    EXPECT_EQ(testsupport::scalar(banco(), QStringLiteral("SELECT COUNT(*) FROM PEDIDO WHERE DATA = CURRENT_DATE")).toInt(), 3);

    // The file is gone; the progress went back; without the result screen's
    // package the loader's message shows and the import is still complete.
    EXPECT_FALSE(QFileInfo::exists(importexport::arquivoPedidosEdicao()));
    EXPECT_EQ(rotulo.textos.value(0), QStringLiteral("Aguarde... importando pedidos em edição!"));
    EXPECT_EQ(rotulo.texto, QStringLiteral("Pronto"));
    EXPECT_EQ(barra.maximo, 5);
    // The bar starts at 0 and moves after each of the five orders, including the two that were not
    // imported.
    EXPECT_EQ(barra.posicoes, (QList<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(mensagens.textos.size(), 1);
    EXPECT_TRUE(mensagens.textos.at(0).startsWith(QStringLiteral("ERRO|Importar pedidos em edição|")));
}

TEST_F(PedidosEdicao, AStoppedReimportStillDeletesTheFile)
{
    pedidosDoBanco();
    Exportar().exportarPedidoEdicao();
    cargaCompleta(40);

    barra.falharEm = 1; // after the first order
    EXPECT_THROW(importar->importarPedidoEdicao(), std::runtime_error);
    // Position 1 is reported once order 21 is stored, so that order stays under number 40 and the
    // other four are not imported.
    EXPECT_EQ(numerosGravados(), (QStringList{"40"}));
    EXPECT_FALSE(QFileInfo::exists(importexport::arquivoPedidosEdicao()));
    EXPECT_EQ(rotulo.texto, QStringLiteral("Pronto"));

    // Nothing comes back a second time.
    barra.falharEm = -1;
    // A fresh importer finds no file and still returns 0; the count of stored orders must not
    // grow.
    ASSERT_EQ(comControles()->importarPedidoEdicao(), 0);
    EXPECT_EQ(numerosGravados(), (QStringList{"40"}));
}

TEST_F(PedidosEdicao, AnUnreadableFileIsDeletedToo)
{
    // The name is in another letter case than the one the exporter writes, and the next line
    // expects it to be found all the same. The content breaks off inside the first tag, so the
    // reader throws.
    const QString arquivo = testsupport::writeFile(programa + QStringLiteral("Backup/pedidosedicao.xml"), "<DATAPACKET");
    EXPECT_EQ(importexport::arquivoPedidosEdicao(), arquivo);
    EXPECT_THROW(importar->importarPedidoEdicao(), xmlpacket::PacketError);
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    EXPECT_EQ(rotulo.texto, QStringLiteral("Pronto"));
}

// Whatever an older file holds, the export leaves only the orders in edition
// of now, and no file when there are none.
TEST_F(PedidosEdicao, AnExportReplacesAnOlderFile)
{
    struct Caso
    {
        const char *nome;
        bool valido; // the older file is an order XML
        bool emEdicao;
        QStringList numeros; // in the file; none: no file
    };
    const Caso casos[] = {
        {"order XML, orders in edition", true, true, {"21", "26"}},
        {"order XML, none in edition", true, false, {}},
        {"unreadable, orders in edition", false, true, {"21", "26"}},
        {"unreadable, none in edition", false, false, {}},
    };
    // The older file carries numbers 77 and 78, which no case stores in the database, so any
    // remnant would show in the list read back.
    const QString antigo = arquivo({{7, 77, 1, 5, {{1, 1, "1.00"}}, 6}, {8, 78, 1, 5, {{3, 1, "1.00"}}, 6}});
    ASSERT_TRUE(QDir().mkpath(programa + QStringLiteral("BACKUP")));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts each case from a database without the orders of the previous one, so the cases
        // without orders in edition really have none.
        cargaCompleta(10);
        if (c.emEdicao)
            noBanco({{1, 21, 1, 5, {{1, 2, "1.00"}}, 6}, {6, 26, 102, 5, {{1, 3, "2.00"}}, 6}});
        const QString destino = programa + QStringLiteral("BACKUP/PEDIDOSEDICAO.XML");
        // QFile::copy does not overwrite, so the file of the previous case has to go first.
        QFile::remove(destino);
        if (c.valido)
            ASSERT_TRUE(QFile::copy(antigo, destino));
        else
            testsupport::writeFile(destino, "<DATAPACKET");

        ASSERT_EQ(Exportar().exportarPedidoEdicao(), 0);

        const QString arquivoAtual = importexport::arquivoPedidosEdicao();
        ASSERT_EQ(QFileInfo::exists(arquivoAtual), !c.numeros.isEmpty());
        if (!c.numeros.isEmpty()) {
            const xmlpacket::Document doc = xmlpacket::readFile(arquivoAtual);
            QStringList numeros;
            for (int r = 0; r < doc.rows.rowCount(); ++r)
                numeros << doc.rows.row(r).asString(QStringLiteral("NUMPEDIDO"));
            EXPECT_EQ(numeros, c.numeros);
        }
        // Listing the whole folder also catches temporary files left beside the result.
        EXPECT_EQ(QDir(programa + QStringLiteral("BACKUP")).entryList(QDir::Files),
                  c.numeros.isEmpty() ? QStringList() : QStringList{"PEDIDOSEDICAO.XML"});
    }
}

// Outside VANTORIM the wait form shows the progress.
struct Aguarde : FormAguarde
{
    void setText(const QString &t) override { textos() << t; }
    void setMaximum(int m) override { textos() << QStringLiteral("max %1").arg(m); }
    // Static because the importer creates and destroys the form itself, so the record has to
    // outlive the instance. It is shared by all instances, hence the clear() before use.
    static QStringList &textos()
    {
        static QStringList t;
        return t;
    }
};

TEST_F(PedidosEdicao, OtherEditionsShowTheWaitForm)
{
    Utils::CompanyStr = QStringLiteral("QUORVELDA");
    Importar::setFabricaFormAguarde([] { return std::make_unique<Aguarde>(); });
    Aguarde::textos().clear();
    noBanco({{4, 24, 104, 5, {}, 6}});
    Exportar().exportarPedidoEdicao();
    Importar semControles;
    EXPECT_EQ(semControles.importarPedidoEdicao(), 0);
    // The factory is static and would otherwise keep serving this form to later tests.
    Importar::setFabricaFormAguarde({});
    EXPECT_EQ(Aguarde::textos(), (QStringList{"Aguarde... estão sendo importandos os pedidos em edição!", "max 1", "max 1"}));
    EXPECT_EQ(semControles.formAguarde, nullptr);
    EXPECT_EQ(resultado(dmImportarExportar->cdsErros3), (QStringList{"24|Este pedido não tem itens.|Não importado|0|"}));
    EXPECT_FALSE(QFileInfo::exists(importexport::arquivoPedidosEdicao()));
}

} // namespace
