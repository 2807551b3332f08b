// Layout headers, and the command-line check of an order file.
#include "LayoutFixture.h"

#include "exchange/layouttranslator/uLayoutTradutor.h"
#include "foundation/dataset/DataPacket.h"

#include <QProcess>

namespace {

using Cabecalhos = LayoutTest;

// Looks up one layout by code, then lists them all. A code that isn't found leaves an object with
// code 0, an empty name and a count of 0, while a listing that finds nothing returns -1.
TEST_F(Cabecalhos, AHeaderNamesItsLayoutAndTheListComesByName)
{
    eLayout existente(10);
    EXPECT_EQ(existente.getCodLayout(), 10);
    EXPECT_EQ(existente.getNome(), QStringLiteral("Farmácia Alfa"));
    EXPECT_EQ(existente.quantidade(), 1);

    eLayout ausente(99);
    EXPECT_EQ(ausente.getCodLayout(), 0);
    EXPECT_EQ(ausente.getNome(), QString());
    EXPECT_EQ(ausente.quantidade(), 0);

    // Inserted last but expected first, so a list in insertion order would fail.
    insere("LAYOUT", {{"CODLAYOUT", 5}, {"NOME", QStringLiteral("Drogaria Beta")}});
    eLayout lista;
    EXPECT_EQ(lista.buscarLayouts(), 2);
    EXPECT_EQ(lista.getNome(), QStringLiteral("Drogaria Beta"));
    // The whole list travels as a data packet inside a QVariant; loading it into a separate data
    // set shows the rows without moving the position of lista.
    QVariant pacote;
    lista.getData(pacote);
    ds::DataSet d;
    d.setData(pacote.value<ds::DataPacket>());
    QStringList nomes;
    for (d.first(); !d.eof(); d.next())
        nomes << d.fieldByName(QStringLiteral("NOME")).asString();
    EXPECT_EQ(nomes, QStringList({"Drogaria Beta", "Farmácia Alfa"}));
    // Index 0 fails as well: the column has to exist and not be the first.
    EXPECT_GT(d.fieldIndex(QStringLiteral("FORNECEDOR")), 0);

    testsupport::exec(banco(), QStringLiteral("DELETE FROM LAYOUT"));
    EXPECT_EQ(lista.buscarLayouts(), -1);
    EXPECT_EQ(lista.getNome(), QStringLiteral("Drogaria Beta"));   // left as it was
}

TEST_F(Cabecalhos, TheCommandLineCheckPrintsTheLogAndTheResult)
{
    const QString arquivo = arquivoPedido(QStringLiteral("PEDIDO.TXT"),
                                          {cabecalho(), item(QStringLiteral("P001"), QStringLiteral("2")), rodape(1)});
    const QString curto = arquivoPedido(QStringLiteral("CURTO.TXT"), {QStringLiteral("1C00007")});
    // The path is read and the test's own connection closed before another process opens the same
    // database. This local name hides the fixture's banco() for the rest of the test.
    const QString banco = DmQuillotra::instance().databaseFile();
    DmQuillotra::instance().disconnect();
    const auto roda = [&](const QStringList &args, int esperado) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The Firebird client takes its login from these two variables when the program passes
        // none.
        env.insert(QStringLiteral("ISC_USER"), testsupport::Owner);
        env.insert(QStringLiteral("ISC_PASSWORD"), testsupport::OwnerPassword);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(Q_VERIFICA_PEDIDO), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), esperado) << p.readAllStandardError().toStdString();
        // Blank lines are dropped, among them the empty piece after the final line feed.
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    };
    QStringList saida = roda({banco, arquivo}, 0);
    // Guards first() and the last two lines below. Log lines between them are not compared, so
    // their wording can change freely.
    ASSERT_GE(saida.size(), 3);
    EXPECT_EQ(saida.first(), QStringLiteral("Importando arquivo \"PEDIDO.TXT\""));
    EXPECT_EQ(saida.mid(saida.size() - 2),
              QStringList({QStringLiteral("Layout do arquivo identificado com sucesso! Identificado(s) 1 pedido(s) e 1 produto(s)."),
                           QStringLiteral("resultado=1")}));

    // Here the layout is named by its code. The header has 7 characters where record 1001 wants
    // 30, giving resultado=2 and exit code 1; the accepted file gave resultado=1 and exit code 0.
    saida = roda({banco, curto, QStringLiteral("10"), QStringLiteral("vantorim")}, 1);
    EXPECT_EQ(saida, QStringList({QStringLiteral("Importando arquivo \"CURTO.TXT\""),
                                  QStringLiteral("Layout incompatível: Farmácia Alfa"),
                                  QStringLiteral("*ERRO: O cabeçalho: 1C00007 possui tamanho:7 sendo diferente do valor"
                                                 " especificado no layout: 30"),
                                  QStringLiteral("resultado=2")}));
    // Without an order file the program ends with code 2 and prints nothing on standard output.
    EXPECT_EQ(roda({banco}, 2), QStringList());
}

} // namespace
