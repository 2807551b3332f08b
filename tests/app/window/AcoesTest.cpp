/*
 * Runs menu items and clickable labels of the main window and checks what happens around them:
 * which screen packages are called, in what order and with what argument, and which messages,
 * questions and connections result. An action goes through Principal to the fake packages, which
 * log a text line per call and answer from tables the test filled beforehand. At the moment a
 * screen runs they also note the window's tag, its visibility and whether the labels are enabled,
 * so the tests can check the state during the action as well as after it. The tables must
 * therefore be set before the action, and the logs cleared between runs within one test.
 */
#include "JanelaFixture.h"

#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageLoader.h"
#include "exchange/importexport/uDmImportarExportar.h"
#include "foundation/xmlpacket/XmlPacket.h"

#include <QFile>

namespace janelatest {
namespace {

// Adds nothing to JanelaTest except a suite name of its own. GoogleTest builds a new object for
// each test, so the logs and result tables start empty and the settings start with no gate
// refusing.
class AcoesTest : public JanelaTest
{
};

// The text a screen leaves in its result decides what follows: "-2" from the import screen starts
// a connection run, seen here as one recorded operation in order mode.
TEST_F(AcoesTest, OutrosLayoutsMenosDoisConectaEmModoPedido)
{
    pacotes.textos.insert(QStringLiteral("_OrderImportScreen"), QStringLiteral("-2"));
    principal->executarMenu(QStringLiteral("OutrosLayouts1"));
    EXPECT_EQ(conexoes, QStringList{QStringLiteral("OPERACAO=pedido")});
    // Text arguments are logged in quotes and numbers bare, so '' means that an empty string was
    // passed, not that the argument was left out.
    EXPECT_EQ(pacotes.chamadas, (QStringList{QStringLiteral("abrir _OrderImportScreen"),
                                             QStringLiteral("executar _OrderImportScreen IniciarProcesso2 ''"),
                                             QStringLiteral("fechar _OrderImportScreen")}));
}

// A result opens the order screen only when it is a positive number. Zero, a lone separator, an
// empty string and letters are all refused, and "-2" has no special meaning for these two menu
// items.
TEST_F(AcoesTest, ResultadoDeOutraTelaAbrePedidoSoComCodigo)
{
    struct Caso
    {
        const char *pacote, *componente, *resultado;
        // Whether the order screen is expected to open with the result as its argument.
        bool abre;
    };
    const QList<Caso> casos = {
        {"_QueryScreen", "mnuGerarPedidoConsulta", "37", true},
        {"_ResponseScreen", "mnuGerarPedidodeFaltas", "12", true},
        {"_OrderImportScreen", "OutrosLayouts1", "5", true},
        {"_QueryScreen", "mnuGerarPedidoConsulta", "0", false},
        {"_QueryScreen", "mnuGerarPedidoConsulta", "|", false},
        {"_QueryScreen", "mnuGerarPedidoConsulta", "", false},
        {"_QueryScreen", "mnuGerarPedidoConsulta", "-2", false},   // only Outros Layouts connects
        {"_ResponseScreen", "mnuGerarPedidodeFaltas", "abc", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.componente) + " " + c.resultado);
        // The checks below search the whole log, so a call left over from the previous case would
        // make a refused result look accepted.
        pacotes.chamadas.clear();
        principal->modoConexao.clear();
        // Inserting replaces the entry of the previous case for the same package, so the
        // "_QueryScreen" cases don't affect each other.
        pacotes.textos.insert(QString::fromLatin1(c.pacote), QString::fromLatin1(c.resultado));
        principal->executarMenu(QString::fromLatin1(c.componente));
        // The code is handed on as text, not as a number: for "37" the expected line is inteiro
        // _OrderScreen IniciarProcesso4 '37', quotes included.
        const QString pedido = QStringLiteral("inteiro _OrderScreen IniciarProcesso4 '%1'").arg(QString::fromLatin1(c.resultado));
        EXPECT_EQ(pacotes.chamadas.contains(pedido), c.abre) << pacotes.chamadas.join(u'|').toStdString();
        // Needed beside the previous check, which looks for one exact argument: in a refused case
        // it would still pass if the order screen ran with a different one.
        EXPECT_EQ(pacotes.chamadas.contains(QStringLiteral("abrir _OrderScreen")), c.abre);
        // Matters most for "-2", which must not leave a connection mode set when it comes from the
        // query screen.
        EXPECT_TRUE(principal->modoConexao.isEmpty());
    }
}

// No result is stored for "_OrderScreen", so the fake returns 0 and the sequence has to end with
// the package being closed, without the send list.
TEST_F(AcoesTest, NovoPedidoRetornandoZeroNaoAbreALista)
{
    // Turned off by hand so that the last check can only pass if the action recomputes the item.
    principal->itemMenu(QStringLiteral("mnuTransmitir"))->habilitado = false;
    principal->executarMenu(QStringLiteral("mnuNovo"));
    EXPECT_EQ(pacotes.chamadas, (QStringList{QStringLiteral("abrir _OrderScreen"),
                                             QStringLiteral("inteiro _OrderScreen IniciarProcesso4 ''"),
                                             QStringLiteral("fechar _OrderScreen")}));
    // The order screen runs in place of the hidden window, disabled around it.
    EXPECT_EQ(pacotes.estados, (QStringList{QStringLiteral("tag=1 visivel=0 acoes=1")}));
    // The window is disabled before it is hidden and enabled only after it is shown again and
    // brought back as the main one, so the two steps are undone in reverse order.
    EXPECT_EQ(visao.eventos, (QStringList{QStringLiteral("habilitar 0"), QStringLiteral("mostrar 0"),
                                          QStringLiteral("mostrar 1"), QStringLiteral("principal"),
                                          QStringLiteral("habilitar 1")}));
    EXPECT_EQ(principal->tag, 0);
    // After "Novo" every item's Enabled comes from the feature table again.
    EXPECT_TRUE(principal->itemMenu(QStringLiteral("mnuTransmitir"))->habilitado);
}

// With 1 as the result the order package is closed first, and then the send list is loaded with
// the same empty argument that mnuTransmitir gives it.
TEST_F(AcoesTest, NovoPedidoRetornandoUmAbreAListaDeEnvio)
{
    pacotes.inteiros.insert(QStringLiteral("_OrderScreen"), 1);
    principal->novoPedido();
    EXPECT_EQ(pacotes.chamadas, (QStringList{QStringLiteral("abrir _OrderScreen"),
                                             QStringLiteral("inteiro _OrderScreen IniciarProcesso4 ''"),
                                             QStringLiteral("fechar _OrderScreen"),
                                             QStringLiteral("carregar _OrderListScreen ''"),
                                             QStringLiteral("descarregar _OrderListScreen")}));
    // Opening and closing a package records no state, so entry 0 belongs to the order screen and
    // entry 1 to the list. Using value() yields an empty string if the list never ran, which fails
    // the check instead of indexing past the end.
    EXPECT_EQ(pacotes.estados.value(1), QStringLiteral("tag=1 visivel=0 acoes=1"));
    EXPECT_TRUE(visao.visivel);
    EXPECT_TRUE(visao.habilitada);
    EXPECT_FALSE(visao.espera);
}

// Table of menu items with the exact calls expected from them. Where a base package is involved it
// is loaded before the screen and unloaded after it, so the screen never outlives what it was
// loaded on.
TEST_F(AcoesTest, TelasComSeusArgumentosEPacotesBase)
{
    // The About screen receives this geometry as one text, '10,20,700,1024', so the four distinct
    // values also prove their order.
    visao.geo = {10, 20, 700, 1024};
    struct Caso
    {
        const char *componente;
        // The complete log expected, in order; an empty list means that the item opens no screen
        // at all.
        QStringList chamadas;
        // True when the window is hidden and its tag is 1 while the screen runs; false when it
        // stays visible with tag 0.
        bool oculta;
    };
    const QList<Caso> casos = {
        {"mnuCopiarPedido",
         {"base _OrderListReportScreen", "carregar _OrderViewScreen_EXE 3", "descarregar _OrderViewScreen_EXE",
          "descarregar _OrderListReportScreen"},
         true},
        {"mnuArquivar",
         {"base _OrderListReportScreen", "carregar _OrderViewScreen_EXE 2", "descarregar _OrderViewScreen_EXE",
          "descarregar _OrderListReportScreen"},
         true},
        {"MenuItem2",
         {"base _OrderListScreen", "carregar _OrderExportScreen", "descarregar _OrderExportScreen",
          "descarregar _OrderListScreen"},
         true},
        {"mnuAlterar", {"carregar _OrderListScreen 1", "descarregar _OrderListScreen"}, true},
        {"mnuTransmitir", {"carregar _OrderListScreen ''", "descarregar _OrderListScreen"}, true},
        {"Faltas1",
         {"carregar _ShortageReportBuilderScreen 1", "descarregar _ShortageReportBuilderScreen"}, false},
        {"Pedidos1",
         {"carregar _ShortageReportBuilderScreen 2", "descarregar _ShortageReportBuilderScreen"}, false},
        {"MenuItem7",
         {"carregar _ShortageReportBuilderScreen 0", "descarregar _ShortageReportBuilderScreen"}, false},
        {"MenuItem6", {"carregar _InvoiceReportBuilderScreen", "descarregar _InvoiceReportBuilderScreen"}, false},
        {"mnuSobre", {"carregar _AboutScreen '10,20,700,1024'", "descarregar _AboutScreen"}, false},
        {"Dicionriodepreos1",
         {"carregar _PriceDictionaryExportScreen", "descarregar _PriceDictionaryExportScreen"}, false},
        {"tulosAbertos1", {"carregar _CustomerBills", "descarregar _CustomerBills"}, false},
        {"MenuItem5", {"carregar _CustomerReportScreen", "descarregar _CustomerReportScreen"}, false},
        {"LanamentosdeProdutos1", {"carregar _ProductEntryScreen", "descarregar _ProductEntryScreen"}, false},
        {"mnuPedidoCompra", {}, false},
        {"mnuConsultaPreco", {}, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.componente);
        pacotes.chamadas.clear();
        pacotes.estados.clear();
        principal->executarMenu(QString::fromLatin1(c.componente));
        EXPECT_EQ(pacotes.chamadas, c.chamadas);
        // Items that open no screen record no state, so there is nothing to compare.
        if (!c.chamadas.isEmpty()) {
            // Loading a base package records no state either, so entry 0 is the screen itself even
            // when a base line comes first in the log.
            EXPECT_EQ(pacotes.estados.value(0),
                      c.oculta ? QStringLiteral("tag=1 visivel=0 acoes=1") : QStringLiteral("tag=0 visivel=1 acoes=1"));
        }
        // Whether or not the window was hidden, it must end visible, with tag 0 and without a
        // message.
        EXPECT_EQ(principal->tag, 0);
        EXPECT_TRUE(visao.visivel);
        EXPECT_TRUE(msgs->mostradas.isEmpty());
    }
}

// The same kind of failure is reported in two ways: the send list shows the loader's own reason
// under the window caption, while mnuFaleConosco shows a fixed text.
TEST_F(AcoesTest, PacoteQueFalhaMostraOErroEAJanelaVolta)
{
    pacotes.faltando = {QStringLiteral("_OrderListScreen"), QStringLiteral("_ContactUs")};
    principal->executarMenu(QStringLiteral("mnuTransmitir"));
    principal->executarMenu(QStringLiteral("mnuFaleConosco"));
    // An assertion that stops the test, because the at() calls below need both messages to exist.
    ASSERT_EQ(msgs->mostradas.size(), 2);
    EXPECT_EQ(msgs->mostradas.at(0),
              (QStringList{QStringLiteral("ERRO"), QStringLiteral("Erro na abertura do modulo\rMotivo: _OrderListScreen faltando"),
                           principal->caption}));
    EXPECT_EQ(msgs->mostradas.at(1).at(1), QStringLiteral("Erro fazendo load no fale Conosco."));
    // The fake logs the load and then throws, so this line shows that the unload runs even when
    // the load failed.
    EXPECT_TRUE(pacotes.chamadas.contains(QStringLiteral("descarregar _OrderListScreen")));
    EXPECT_TRUE(visao.visivel);
    EXPECT_EQ(principal->tag, 0);
    EXPECT_FALSE(visao.espera);
}

// The real loader: the package file does not exist.
TEST_F(AcoesTest, PacoteDeVerdadeAusente)
{
    // Replaces the fake set by the fixture, so nothing is logged in pacotes here and the checks
    // rely on the view's events and on the messages.
    principal->pacotes = &Principal::pacotesPadrao();
    // Points the loader at a folder that exists but is empty, so what fails is finding the package
    // and not finding its folder.
    Utils::diretorioBpl = QStringLiteral("bpl");
    QDir().mkpath(programa + QStringLiteral("bpl"));
    principal->executarMenu(QStringLiteral("mnuTransmitir"));
    // This setting is global. It is cleared right after the action and before the first ASSERT,
    // which could leave the test early and pass the value on to later tests.
    Utils::diretorioBpl.clear();
    ASSERT_EQ(msgs->mostradas.size(), 1);
    EXPECT_EQ(msgs->mostradas.at(0).at(0), QStringLiteral("ERRO"));
    // Only the beginning and the package name are compared, since the rest of the reason comes
    // from the real loader.
    EXPECT_TRUE(msgs->mostradas.at(0).at(1).startsWith(QStringLiteral("Erro na abertura do modulo\rMotivo: ")))
        << msgs->mostradas.at(0).at(1).toStdString();
    EXPECT_TRUE(msgs->mostradas.at(0).at(1).contains(QStringLiteral("_OrderListScreen")));
    // Hiding and showing must stay paired although the load failed. Unlike a new order, this path
    // does not disable the window.
    EXPECT_EQ(visao.eventos, (QStringList{QStringLiteral("mostrar 0"), QStringLiteral("mostrar 1"),
                                          QStringLiteral("principal")}));
    EXPECT_TRUE(visao.visivel);
    EXPECT_EQ(principal->tag, 0);
    // The loader's shared list must not keep an entry for a package that failed to load.
    EXPECT_TRUE(Utils::stlObj.isEmpty());
}

// A result of "1" deletes PEDIDO.PED from DIR1 and asks whether to send; a yes starts an order
// connection. The second half repeats the run with "0" to show that all of this depends on the
// result.
TEST_F(AcoesTest, EnvioRapidoApagaPedidoPedEPerguntaPeloEnvio)
{
    const QString ped = testsupport::writeFile(dir1 + QStringLiteral("/PEDIDO.PED"), "x");
    pacotes.textos.insert(QStringLiteral("_CommercialTermsScreen"), QStringLiteral("1"));
    // The yes goes to the first question, the one about sending now; without it no connection
    // would be expected.
    msgs->respostas = {true};
    principal->executarMenu(QStringLiteral("mnuImportacaorapida"));
    EXPECT_EQ(pacotes.chamadas, (QStringList{QStringLiteral("abrir _CommercialTermsScreen"),
                                             QStringLiteral("executar _CommercialTermsScreen IniciarProcesso2 '2'"),
                                             QStringLiteral("fechar _CommercialTermsScreen")}));
    // Compares just the first five characters, "tag=1", leaving visibility and label state out of
    // this check.
    EXPECT_EQ(pacotes.estados.value(0).left(5), QStringLiteral("tag=1"));
    EXPECT_EQ(principal->tag, 0);
    EXPECT_FALSE(QFile::exists(ped));
    ASSERT_EQ(perguntas().size(), 2);
    EXPECT_EQ(perguntas().at(0), QStringLiteral("Os arquivos foram disponibilizados para envio com sucesso.") + QL
                                     + QStringLiteral("Deseja enviar os arquivos de pedidos agora?"));
    EXPECT_TRUE(perguntas().at(1).startsWith(
        QStringLiteral("A última conexão para envio de pedidos não foi bem sucedida")));
    // The order run marks the connection as failed until its responses come
    // back; the stub client leaves it so, and gate 1 asks after the run.
    EXPECT_EQ(conexoes, QStringList{QStringLiteral("OPERACAO=pedido")});
    EXPECT_EQ(cfg->ERROCONEXAOPEDIDO, 1);

    // Any other result: nothing is deleted or asked.
    const QString outro = testsupport::writeFile(dir1 + QStringLiteral("/Pedido.ped"), "x");
    pacotes.textos.insert(QStringLiteral("_CommercialTermsScreen"), QStringLiteral("0"));
    conexoes.clear();
    msgs->perguntas.clear();
    // The first run left this at 1. Unless it is reset, the question about the failed connection
    // could appear again and hide what the "0" result does.
    cfg->ERROCONEXAOPEDIDO = 0;
    principal->executarMenu(QStringLiteral("mnuImportacaorapida"));
    EXPECT_TRUE(QFile::exists(outro));
    EXPECT_TRUE(msgs->perguntas.isEmpty());
    EXPECT_TRUE(conexoes.isEmpty());
}

// Files and links directly in the folder go when their name has an underscore. Names without one,
// subfolders and whatever a link points to must survive.
TEST_F(AcoesTest, SobrasDoEnvioRapidoSoDentroDeDir1)
{
    // A sibling of DIR1, outside the folder being cleaned. The names inside it contain underscores
    // too, so they would be removed if a link were followed.
    const QString fora = dir.path() + QStringLiteral("/fora");
    QDir().mkpath(fora);
    const QString alvo = testsupport::writeFile(fora + QStringLiteral("/a_b.txt"), "alvo");
    testsupport::writeFile(fora + QStringLiteral("/dentro_da.pasta"), "alvo");
    // The first four have an underscore and must go, among them one without an extension and one
    // hidden; "pedido.ped" and "semtraco.txt" have none and must stay.
    for (const char *n : {"123_opcao.txt", "PED_001.PED", "x_y", ".oculto_z.txt", "pedido.ped", "semtraco.txt"})
        testsupport::writeFile(dir1 + u'/' + QString::fromLatin1(n), "x");
    QDir().mkpath(dir1 + QStringLiteral("/sub_pasta.d"));
    // Matches by name but lies one level down, so it shows that the cleanup does not descend into
    // subfolders.
    testsupport::writeFile(dir1 + QStringLiteral("/sub_pasta.d/c_d.txt"), "x");
    // Both links have an underscore in their own name: the link itself is to be removed, its
    // target kept.
    ASSERT_TRUE(QFile::link(alvo, dir1 + QStringLiteral("/link_arquivo.txt")));
    ASSERT_TRUE(QFile::link(fora, dir1 + QStringLiteral("/link_pasta.d")));

    EXPECT_TRUE(Principal::removerArquivosEnvioRapido(dir1).isEmpty());
    // Hidden entries must be listed, or a surviving ".oculto_z.txt" would go unnoticed; the System
    // flag does the same for links whose target is gone.
    QStringList restam = QDir(dir1).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    EXPECT_EQ(restam, (QStringList{QStringLiteral("pedido.ped"), QStringLiteral("semtraco.txt"),
                                   QStringLiteral("sub_pasta.d")}));
    EXPECT_TRUE(QFile::exists(dir1 + QStringLiteral("/sub_pasta.d/c_d.txt")));
    EXPECT_TRUE(QFile::exists(alvo));
    EXPECT_TRUE(QFile::exists(fora + QStringLiteral("/dentro_da.pasta")));
    // QDir takes an empty path as the current directory, so a missing DIR1 setting is a case of
    // its own; here it must give an empty result.
    EXPECT_TRUE(Principal::removerArquivosEnvioRapido(QString()).isEmpty());
}

// A file that is not XML must end in a single error message naming the file, with the progress
// panel hidden again and no result screen opened.
TEST_F(AcoesTest, ImportarLayoutXmlComArquivoInvalido)
{
    const QString arquivo = testsupport::writeFile(dir.path() + QStringLiteral("/pedidos.xml"), "isto nao e xml");
    // One file for one dialog; the second run below finds none left, which stands for a cancelled
    // dialog.
    visao.arquivos = {arquivo};
    principal->executarMenu(QStringLiteral("LayoutQuillotra1"));
    EXPECT_EQ(visao.filtrosArquivo, (QStringList{QStringLiteral("Documento XML|*.xml")}));
    ASSERT_EQ(msgs->mostradas.size(), 1);
    EXPECT_EQ(msgs->mostradas.at(0),
              (QStringList{QStringLiteral("ERRO"),
                           QStringLiteral("Não foi possível importar o(s) pedido(s)!") + QL
                               + QStringLiteral("Verifique se o arquivo \"") + arquivo
                               + QStringLiteral("\" foi aberto por outro programa em modo exclusivo!"),
                           QStringLiteral("Erro")}));
    EXPECT_FALSE(visao.painelImportarVisivel);
    EXPECT_TRUE(pacotes.chamadas.isEmpty());

    // Cancelled dialog: nothing.
    msgs->mostradas.clear();
    principal->executarMenu(QStringLiteral("LayoutQuillotra1"));
    EXPECT_TRUE(msgs->mostradas.isEmpty());
}

// An order file without orders imports cleanly: the result screen gets the
// result packet and its "1" runs "Enviar" (with Enviar's gates).
TEST_F(AcoesTest, ImportarLayoutXmlAbreOResultadoEEnvia)
{
    const QString arquivo = dir.path() + QStringLiteral("/vazio.xml");
    {
        // Both tables are opened without adding a record, so the file carries the order and item
        // fields but no rows. The inner block ends their life before the import reads the file.
        ds::DataSet pedidos(importexport::camposPedidoXML()), itens(importexport::camposItemPedidoXML());
        pedidos.open();
        itens.open();
        xmlpacket::Document doc;
        doc.rows = pedidos.data();
        doc.nested = xmlpacket::Nested{importexport::kItens, itens.data(), {}};
        xmlpacket::writeFile(doc, arquivo);
    }
    ASSERT_TRUE(QFile::exists(arquivo));
    visao.arquivos = {arquivo};
    pacotes.textos.insert(QStringLiteral("_XmlImportScreen"), QStringLiteral("1"));
    principal->executarMenu(QStringLiteral("LayoutQuillotra1"));
    EXPECT_TRUE(msgs->mostradas.isEmpty()) << (msgs->mostradas.isEmpty() ? "" : msgs->mostradas.at(0).join(u'|').toStdString());
    // Stops the test if the count differs, because the lines below index into the log.
    ASSERT_EQ(pacotes.chamadas.size(), 5) << pacotes.chamadas.join(u'|').toStdString();
    EXPECT_EQ(pacotes.chamadas.at(0), QStringLiteral("abrir _XmlImportScreen"));
    // The argument is the result packet, whose content is not fixed here, so only the start of the
    // line is compared.
    EXPECT_TRUE(pacotes.chamadas.at(1).startsWith(QStringLiteral("executar _XmlImportScreen IniciarProcesso2 ")));
    // The import screen is closed before the send list opens, and the list gets the same empty
    // argument as from mnuTransmitir.
    EXPECT_EQ(pacotes.chamadas.mid(2), (QStringList{QStringLiteral("fechar _XmlImportScreen"),
                                                    QStringLiteral("carregar _OrderListScreen ''"),
                                                    QStringLiteral("descarregar _OrderListScreen")}));
    EXPECT_EQ(pacotes.estados.value(0), QStringLiteral("tag=1 visivel=0 acoes=1"));
    EXPECT_FALSE(visao.painelImportarVisivel);
}

// Neither a wrong password nor a cancelled prompt may open the settings screen, yet the user label
// and the response timer are refreshed both times.
TEST_F(AcoesTest, ConfiguracoesPedemASenhaDoDia)
{
    cfg->ACCESSMODE = 4;
    // Automatic return is switched on with an interval, so a refresh has a visible effect: the
    // timer becomes active.
    cfg->RETORNOAUTOMATICO = QStringLiteral("SIM");
    cfg->INTERVALORETORNOAUTOMATICO = 30;
    // One answer per run: the first is a wrong password, the second, nullopt, a cancelled prompt.
    visao.textos = {QString(QStringLiteral("errada")), std::nullopt};
    principal->executarMenu(QStringLiteral("mnuExibirConfig"));
    EXPECT_EQ(visao.perguntasTexto, (QStringList{QStringLiteral("Autenticação|Informe a senha do dia:")}));
    EXPECT_EQ(msgs->mostradas, (QList<QStringList>{{QStringLiteral("AVIS"), QStringLiteral("Senha incorreta!"),
                                                     QStringLiteral("Configurações - Senha do dia")}}));
    EXPECT_TRUE(pacotes.chamadas.isEmpty());
    // Refreshed in every case: the load status and the response timer.
    EXPECT_EQ(principal->rotuloUsuario, QStringLiteral("Usuário: fulano"));
    EXPECT_TRUE(principal->timerRetornoAtivo);

    // Cancelled: no message, still refreshed.
    principal->timerRetornoAtivo = false;
    principal->executarMenu(QStringLiteral("mnuExibirConfig"));
    // The message list is not cleared between the runs, so a count still at 1 means that
    // cancelling added none.
    EXPECT_EQ(msgs->mostradas.size(), 1);
    EXPECT_TRUE(principal->timerRetornoAtivo);
}

// A label click disables the labels while its action runs and enables them afterwards, even when
// the action fails. The same actions started from the menu leave them enabled.
TEST_F(AcoesTest, RotulosDesabilitadosDuranteAAcao)
{
    principal->rotuloRealcado = QStringLiteral("lblEnvioRapido");
    principal->clicarRotulo(QStringLiteral("lblEnvioRapido"));
    // acoes=0 is the state seen from inside the screen call. The quick send also sets the tag but,
    // unlike the order list, keeps the window visible.
    EXPECT_EQ(pacotes.estados, (QStringList{QStringLiteral("tag=1 visivel=1 acoes=0")}));
    EXPECT_TRUE(principal->acoesHabilitadas);
    EXPECT_TRUE(principal->rotuloRealcado.isEmpty());

    // Editar Pedido runs its action, with its gates.
    pacotes.chamadas.clear();
    principal->clicarRotulo(QStringLiteral("lblEditarPedido"));
    // The bare 1 is the argument that mnuAlterar passes as well, so the label and the menu item
    // open the list in the same way.
    EXPECT_EQ(pacotes.chamadas.value(0), QStringLiteral("carregar _OrderListScreen 1"));

    // A failing action still enables the labels again.
    pacotes.faltando = {QStringLiteral("_OrderListScreen")};
    principal->clicarRotulo(QStringLiteral("lblEditarPedido"));
    EXPECT_TRUE(principal->acoesHabilitadas);
    EXPECT_EQ(msgs->mostradas.size(), 1);

    // While disabled a click does nothing.
    principal->acoesHabilitadas = false;
    principal->clicarRotulo(QStringLiteral("lblSair"));
    EXPECT_FALSE(visao.fechada);
    principal->acoesHabilitadas = true;
    // The same click now closes the window, which proves that the earlier one was ignored because
    // of the flag and not because of the label name.
    principal->clicarRotulo(QStringLiteral("lblSair"));
    EXPECT_TRUE(visao.fechada);
}

// At most one label is highlighted: moving straight from one to another replaces the name without
// a leave in between, and leaving the labels empties it.
TEST_F(AcoesTest, RealceDosRotulos)
{
    principal->passarSobreRotulo(QStringLiteral("lblConectar"));
    EXPECT_EQ(principal->rotuloRealcado, QStringLiteral("lblConectar"));
    principal->passarSobreRotulo(QStringLiteral("lblSair"));
    EXPECT_EQ(principal->rotuloRealcado, QStringLiteral("lblSair"));
    principal->sairDosRotulos();
    EXPECT_TRUE(principal->rotuloRealcado.isEmpty());
}

// executarMenu checks the item's enabled flag itself, so a call by name cannot bypass a disabled
// item. The second half enables the item again to show that the name does lead to closing the
// window.
TEST_F(AcoesTest, MenuDesabilitadoNaoExecuta)
{
    principal->itemMenu(QStringLiteral("mnuSair"))->habilitado = false;
    principal->executarMenu(QStringLiteral("mnuSair"));
    EXPECT_FALSE(visao.fechada);
    principal->itemMenu(QStringLiteral("mnuSair"))->habilitado = true;
    principal->executarMenu(QStringLiteral("mnuSair"));
    EXPECT_TRUE(visao.fechada);
}

} // namespace
} // namespace janelatest
