/*
 * Checks the numbered gates that a menu action must pass before its screen opens. Settings in cfg
 * decide whether a gate is open; a closed one may ask a question through msgs, which records the
 * text and takes its answer from a queue filled beforehand. passarPortoes() runs the given gates
 * and returns whether the action may go on, while executarMenu() runs those listed by
 * portoesDaAcao() and then calls a package, recorded in pacotes. Every round therefore resets the
 * settings, clears the recorders and queues the answers before it acts.
 */
#include "JanelaFixture.h"

#include <functional>

namespace janelatest {
namespace {

// Closing question shared by the texts of gates 1, 2 and 4. All of these texts are compared whole,
// so line breaks and blanks count.
const QString kPergunta = QStringLiteral("Deseja efetuar nova conexão neste momento?");
const QString kSuporte = QStringLiteral("Dúvidas, entre em contato como responsável pelo suporte técnico!");

const QString kPortao1 =
    QStringLiteral("A última conexão para envio de pedidos não foi bem sucedida, será necessário efetuar uma nova") + QL
    + QStringLiteral("conexão para buscar retornos antes de criar um novo pedido!") + QL + QL
    + QStringLiteral("Se você escolher não efetuar nova conexão para buscar retornos, clique posteriormente no botão "
                     "\"Buscar Retorno\"!")
    + QL + kSuporte + QL + QL + kPergunta;

// Common ending of both gate 2 texts; only the reason given before it differs.
const QString kFimPortao2 = QStringLiteral("Se você escolher não efetuar nova conexão para atualizar a base de dados, "
                                           "clique posteriormente no botão \"Conectar\"!")
    + QL + kSuporte + QL + QL + kPergunta;

// Expected when APAGARBANCOATUALIZACAOAUTOMATICA is 1 together with APAGARDB "1". It adds a
// warning that unsent orders are discarded.
const QString kPortao2Atualizacao =
    QStringLiteral("Foi identificada a atualização do Zentaro Vantorim para uma versão mais recente. Será necessário "
                   "efetuar uma nova")
    + QL + QStringLiteral("conexão para atualizar a base de dados!") + QL + QL
    + QStringLiteral("Atenção: Os pedidos que não foram enviados serão descartados!") + QL + QL + kFimPortao2;

// Expected when APAGARDB is "1" and the automatic update mark is 0.
const QString kPortao2Opcao =
    QStringLiteral("Foi selecionada a opção \"Receber carga completa na próxima conexão\", será necessário efetuar uma "
                   "nova")
    + QL + QStringLiteral("conexão para atualizar a base de dados!") + QL + QL + kFimPortao2;

// The long run of blanks in the second line belongs to the expected text; trimming it would make
// the comparison fail.
const QString kPortao4 =
    QStringLiteral("A Vantorim recomenda que você atualize a carga do VANTORIMEXA antes do envio de qualquer pedido.")
    + QL + QStringLiteral("                                       Os descontos exibidos podem estar desatualizados.")
    + QL + QL + kPergunta;

// One row of the gate table: what to change in the settings, how to answer, and what gate and
// question must do.
struct CasoPortao
{
    const char *nome;
    int portao;
    // Runs after the settings are reset to open gates, so a row states just its own deviation.
    std::function<void(Configuracao &)> preparar;
    std::optional<bool> resposta;   // nullopt: no question expected
    // Not looked at when resposta is nullopt.
    QString pergunta;
    bool passa;
};

class PortoesTest : public JanelaTest
{
};

TEST_F(PortoesTest, TextosERespostasPorPortao)
{
    // Gates 1 and 2 refuse whatever the answer once they have asked: NO stops the action, and YES
    // leads to a connection instead. Gate 4 only recommends, so NO passes and YES refuses. With
    // yesterday's load, for example, NO gives true and YES gives false.
    const QList<CasoPortao> casos = {
        {"1 sem erro", 1, [](Configuracao &) {}, std::nullopt, {}, true},
        {"1 erro, nao", 1, [](Configuracao &c) { c.ERROCONEXAOPEDIDO = 1; }, false, kPortao1, false},
        {"1 erro, sim", 1, [](Configuracao &c) { c.ERROCONEXAOPEDIDO = 1; }, true, kPortao1, false},
        {"2 sem carga pendente", 2, [](Configuracao &) {}, std::nullopt, {}, true},
        {"2 opcao, nao", 2, [](Configuracao &c) { c.APAGARDB = QStringLiteral("1"); }, false, kPortao2Opcao, false},
        {"2 opcao, sim", 2, [](Configuracao &c) { c.APAGARDB = QStringLiteral("1"); }, true, kPortao2Opcao, false},
        {"2 atualizacao", 2,
         [](Configuracao &c) {
             // APAGARDB has the same value as in the two rows above; the second mark alone selects
             // the other wording.
             c.APAGARDB = QStringLiteral("1");
             c.APAGARBANCOATUALIZACAOAUTOMATICA = 1;
         },
         false, kPortao2Atualizacao, false},
        {"4 carga de hoje", 4, [](Configuracao &) {}, std::nullopt, {}, true},
        {"4 carga futura", 4, [](Configuracao &c) { c.DATAATUCARGA = hoje(3); }, std::nullopt, {}, true},
        {"4 carga de ontem, nao", 4, [](Configuracao &c) { c.DATAATUCARGA = hoje(-1); }, false, kPortao4, true},
        {"4 carga de ontem, sim", 4, [](Configuracao &c) { c.DATAATUCARGA = hoje(-1); }, true, kPortao4, false},
        {"4 sem carga", 4, [](Configuracao &c) { c.DATAATUCARGA.clear(); }, false, kPortao4, true},
        {"4 carga completa pendente", 4,
         [](Configuracao &c) {
             // An empty load date alone would make gate 4 ask, as in the row before. With a full
             // load pending it refuses without a question.
             c.DATAATUCARGA.clear();
             c.APAGARDB = QStringLiteral("1");
         },
         std::nullopt, {}, false},
        {"4 atualizacao automatica", 4,
         [](Configuracao &c) {
             // The update mark has the same effect here although APAGARDB stays "0".
             c.DATAATUCARGA.clear();
             c.APAGARBANCOATUALIZACAOAUTOMATICA = 2;
         },
         std::nullopt, {}, false},
    };
    for (const CasoPortao &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // These values open gates 1, 2 and 4. They are set for each row because all rows share one
        // cfg and must not inherit the previous row's changes.
        cfg->APAGARDB = QStringLiteral("0");
        cfg->APAGARBANCOATUALIZACAOAUTOMATICA = 0;
        cfg->ERROCONEXAOPEDIDO = 0;
        cfg->DATAATUCARGA = hoje(0);
        caso.preparar(*cfg);
        msgs->perguntas.clear();
        msgs->mostradas.clear();
        // An answer left unused by one row would otherwise be given to the next row's question.
        msgs->respostas.clear();
        if (caso.resposta)
            msgs->respostas.push_back(*caso.resposta);
        EXPECT_EQ(principal->passarPortoes({caso.portao}), caso.passa);
        if (caso.resposta) {
            // A fetch that leaves the failed-order mark set asks gate 1 again afterwards.
            const bool buscou = caso.portao == 1 && *caso.resposta;
            // Must be an ASSERT, as the checks below index into the list.
            ASSERT_EQ(msgs->perguntas.size(), buscou ? 2 : 1);
            EXPECT_EQ(msgs->perguntas.at(0).at(0), caso.pergunta);
            EXPECT_EQ(msgs->perguntas.at(0).at(1), principal->caption);
        } else {
            EXPECT_TRUE(msgs->perguntas.isEmpty());
        }
        EXPECT_TRUE(msgs->mostradas.isEmpty());
        // Both flags must have these values after every row, also after the fetch that YES starts
        // at gate 1, so no row affects the next.
        EXPECT_TRUE(principal->perguntarPedidosAoConectar);
        EXPECT_FALSE(principal->conectarAoIniciar);
    }
}

TEST_F(PortoesTest, ErroAoVerificarMostraOMotivoEDeixaSeguir)
{
    // The configuration is released before the pointer is cleared, since afterwards nothing here
    // could reach it. The null pointer then plays the part of settings that were not loaded.
    principal->configuracao->Free();
    principal->configuracao = nullptr;
    const QString motivo = QStringLiteral("Motivo: As configurações não foram carregadas.");
    const QString suporte = QStringLiteral("Dúvidas, favor entrar em contato com o responsável pelo suporte técnico!");
    // A check that cannot be made does not block the user: both calls report the reason and still
    // return true.
    EXPECT_TRUE(principal->verificaErroConexaoPedido());
    EXPECT_TRUE(principal->verificaApagarBanco());
    ASSERT_EQ(msgs->mostradas.size(), 2);
    // Each recorded message holds kind, text and title, in this order.
    EXPECT_EQ(msgs->mostradas.at(0),
              (QStringList{QStringLiteral("ERRO"),
                           QStringLiteral("Não foi possível identificar se a última conexão teve sucesso!") + QL
                               + motivo + QL + suporte,
                           principal->caption}));
    EXPECT_EQ(msgs->mostradas.at(1),
              (QStringList{QStringLiteral("ERRO"),
                           QStringLiteral("Não foi possível identificar opção \"Receber carga completa na próxima "
                                          "conexão\"")
                               + QL + motivo + QL + suporte,
                           principal->caption}));
}

TEST_F(PortoesTest, CargaExpiradaRecusaSempreQuePerguntou)
{
    // The limit is 5 days and the load is 10 days old, so the question is due.
    cfg->NUMDIASUSUARIODESATUALIZADO = 5;
    cfg->DATAATUCARGA = hoje(-10);
    msgs->respostas = {false};
    EXPECT_FALSE(principal->verificaCargaExpirada());
    EXPECT_EQ(msgs->perguntas.size(), 1);
    EXPECT_EQ(cfg->APAGARDB, QStringLiteral("0"));

    // Accepted: the full load is marked and the load status shows it.
    msgs->respostas = {true};
    // YES is refused as well, because the load has only been marked and not yet received.
    EXPECT_FALSE(principal->verificaCargaExpirada());
    EXPECT_EQ(cfg->APAGARDB, QStringLiteral("1"));
    EXPECT_EQ(principal->rotuloCarga, QStringLiteral("Banco vazio!"));

    // The accepted answer left the mark at "1", so it is put back before the next check. A load 2
    // days old is within the limit of 5 and passes in silence.
    cfg->APAGARDB = QStringLiteral("0");
    cfg->DATAATUCARGA = hoje(-2);
    msgs->perguntas.clear();
    EXPECT_TRUE(principal->verificaCargaExpirada());
    EXPECT_TRUE(msgs->perguntas.isEmpty());
}

TEST_F(PortoesTest, UsuarioCadastrado)
{
    EXPECT_TRUE(principal->verificaUsuario());
    EXPECT_TRUE(msgs->mostradas.isEmpty());
    // The data sets are closed before their rows are deleted, so the second check has to read the
    // table again.
    DmQuillotra::instance().closeAllDataSets();
    exec({QStringLiteral("DELETE FROM USUARIO")});
    EXPECT_FALSE(principal->verificaUsuario());
    ASSERT_EQ(msgs->mostradas.size(), 1);
    // The title is a fixed "Atenção" here, not the window caption used by the error messages.
    EXPECT_EQ(msgs->mostradas.at(0),
              (QStringList{QStringLiteral("AVIS"),
                           QStringLiteral("Usuário não está cadastrado no banco de dados!") + QL
                               + QStringLiteral("Entre em contato com o responsável pelo suporte técnico."),
                           QStringLiteral("Atenção")}));
}

TEST_F(PortoesTest, ListaDePortoesPorAcao)
{
    using L = QList<int>;
    // The order in the list counts as well as its content, since QList compares element by
    // element.
    EXPECT_EQ(Principal::portoesDaAcao(QStringLiteral("mnuNovo")), (L{1, 2, 3, 4, 5}));
    for (const char *c : {"mnuAlterar", "mnuCopiarPedido", "mnuArquivar", "LayoutQuillotra1", "OutrosLayouts1",
                          "mnuGerarPedidoConsulta", "mnuGerarPedidodeFaltas"})
        EXPECT_EQ(Principal::portoesDaAcao(QString::fromLatin1(c)), (L{1, 2, 3, 4})) << c;
    EXPECT_EQ(Principal::portoesDaAcao(QStringLiteral("mnuTransmitir")), (L{1, 2, 3}));
    EXPECT_EQ(Principal::portoesDaAcao(QStringLiteral("MenuItem2")), (L{1, 3}));
    EXPECT_EQ(Principal::portoesDaAcao(QStringLiteral("mnuImportacaorapida")), (L{1, 2}));
    // An empty list means that no gate stands before this action.
    EXPECT_TRUE(Principal::portoesDaAcao(QStringLiteral("Faltas1")).isEmpty());
}

// Each gated menu action, with one gate closed at a time: does the action ask
// that gate's question and stop before its screen?
TEST_F(PortoesTest, CadaAcaoParaNoPortaoQueLheCabe)
{
    // An action together with the first package call that shows it got past its gates.
    struct Acao
    {
        const char *componente;
        const char *pacote;   // the first package call when the action goes on
    };
    const QList<Acao> acoes = {
        {"mnuNovo", "abrir _OrderScreen"},
        {"mnuAlterar", "carregar _OrderListScreen 1"},
        {"mnuCopiarPedido", "base _OrderListReportScreen"},
        {"mnuArquivar", "base _OrderListReportScreen"},
        {"OutrosLayouts1", "abrir _OrderImportScreen"},
        {"mnuGerarPedidoConsulta", "abrir _QueryScreen"},
        {"mnuGerarPedidodeFaltas", "abrir _ResponseScreen"},
        {"mnuTransmitir", "carregar _OrderListScreen ''"},
        {"MenuItem2", "base _OrderListScreen"},
        {"mnuImportacaorapida", "abrir _CommercialTermsScreen"},
    };
    // A gate and the single setting that closes it while the others stay open.
    struct Fechado
    {
        int portao;
        std::function<void(Configuracao &)> fechar;
    };
    const QList<Fechado> fechados = {
        {1, [](Configuracao &c) { c.ERROCONEXAOPEDIDO = 1; }},
        {2, [](Configuracao &c) { c.APAGARDB = QStringLiteral("1"); }},
        {4, [](Configuracao &c) { c.DATAATUCARGA = hoje(-1); }},
    };
    // Three closed gates times ten actions give 30 rounds, each starting from open gates.
    for (const Fechado &f : fechados) {
        for (const Acao &a : acoes) {
            const QString componente = QString::fromLatin1(a.componente);
            SCOPED_TRACE(QStringLiteral("%1 gate %2").arg(componente).arg(f.portao).toStdString());
            cfg->APAGARDB = QStringLiteral("0");
            cfg->ERROCONEXAOPEDIDO = 0;
            cfg->DATAATUCARGA = hoje(0);
            f.fechar(*cfg);
            msgs->perguntas.clear();
            msgs->respostas = {false};   // gate 4: NO lets the action go on
            pacotes.chamadas.clear();
            principal->executarMenu(componente);
            // The expectation comes from the production list itself; the test above pins the
            // content of that list.
            const bool temPortao = Principal::portoesDaAcao(componente).contains(f.portao);
            EXPECT_EQ(msgs->perguntas.size(), temPortao ? 1 : 0);
            // Examples: MenuItem2 has gates 1 and 3, so a closed gate 2 asks nothing and the
            // action goes on, while a closed gate 1 asks and stops it. With gate 4, mnuNovo asks
            // once, gets NO and goes on.
            const bool segue = !temPortao || f.portao == 4;
            // Just the first call is compared, so whatever a screen calls later does not matter.
            // The empty check comes first because at(0) needs an element.
            EXPECT_EQ(!pacotes.chamadas.isEmpty() && pacotes.chamadas.at(0) == QString::fromLatin1(a.pacote), segue)
                << pacotes.chamadas.join(QStringLiteral(" | ")).toStdString();
        }
    }
}

TEST_F(PortoesTest, ErroNaConexaoDePedidoNuncaAbreOPedido)
{
    // conexoes and the questions are not cleared between the two rounds, so the checks after the
    // loop see the sum of both.
    for (const bool resposta : {false, true}) {
        cfg->ERROCONEXAOPEDIDO = 1;
        msgs->respostas = {resposta};
        pacotes.chamadas.clear();
        principal->novoPedido();
        EXPECT_TRUE(pacotes.chamadas.isEmpty()) << resposta;
    }
    // YES fetched the responses; the mark is still set after that fetch, so
    // the processing after it asks once more.
    EXPECT_EQ(conexoes, QStringList{QStringLiteral("OPERACAO=retorno")});
    // One question from the NO round and two from the YES round, before and after the fetch.
    EXPECT_EQ(perguntas(), (QStringList{kPortao1, kPortao1, kPortao1}));
}

} // namespace
} // namespace janelatest
