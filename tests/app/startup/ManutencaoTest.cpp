// The start-up maintenance over a copy of the reference database, with the
// window faked and the messages and questions recorded.
#include "app/VisaoFalsa.h"
#include "app/principal/Principal.h"
#include "cipher/Criptografa.h"
#include "core/IniFile.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Database.h"
#include "foundation/config/Configuracao.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Globals.h"
#include "model/pedidos/PedidosFixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Compared as a whole string in TheOutOfDateQuestion, so the leading spaces and both CR LF pairs
// are part of the expected text.
const QString Pergunta = QStringLiteral("         Caro cliente, sua base de dados está desatualizada!\r\n\r\n"
                                        "Deseja efetuar uma nova conexão para atualizar a base de dados?");

// The form used for the load date, DATAATUCARGA: 9 March 2024 gives 2024-03-09. The maintenance
// and verification dates take curta() instead, and the two are not interchangeable.
QString iso(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The form of DATAULTIMAMANUTENCAO and DATAULTIMAVERIFICACAO, both when a test sets them and when
// it checks what the start-up stored: 9 March 2024 gives 09/03/2024.
QString curta(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Drives the start-up object directly, without its window. The database, the program folder and
// the order helpers come from the base fixture. A test changes settings in memory through cfg(),
// calls ManutBasededados(), then looks at three places: the database, the recorded boxes and
// window texts, and the settings, either in memory or, through ini(), as stored in the file.
class Manutencao : public pedidostest::Pedidos
{
protected:
    // The base fixture has to run first, because the settings are saved into its program folder.
    // The defaults below switch off each optional step, so a test turns on just the one it is
    // about.
    void SetUp() override
    {
        Pedidos::SetUp();
        principal = std::make_unique<app::Principal>(visao, QStringList{});
        // FormCreate() is not run here, so the settings object is attached by hand. cfg()
        // dereferences this pointer and may not be used before this line.
        principal->configuracao = Configuracao::Create();
        Configuracao &c = cfg();
        // A load of today, maintained today: nothing to do unless a test says so.
        c.DATAATUCARGA = iso(hoje);
        // Any one of APAGARDB, APAGARBANCOATUALIZACAOAUTOMATICA and ERROCONEXAOPEDIDO set to 1
        // suppresses the out-of-date question, so all three start at zero.
        c.DATAULTIMAMANUTENCAO = curta(hoje);
        c.DATAULTIMAVERIFICACAO = curta(hoje);
        c.APAGARDB = QStringLiteral("0");
        c.APAGARBANCOATUALIZACAOAUTOMATICA = 0;
        c.ERROCONEXAOPEDIDO = 0;
        c.GRAVARARQUIVOVERSOES = QStringLiteral("NAO");
        c.ERRORFILENAME.clear();
        // Saves the defaults as well, so that ini() and cfg() agree when the test begins.
        c.Gravar();
    }

    // The start-up object goes before the base fixture takes down what it works on.
    // Utils::diretorioBpl is global and would otherwise carry its value into the next test.
    void TearDown() override
    {
        principal.reset();
        Utils::diretorioBpl.clear();
        Pedidos::TearDown();
    }

    Configuracao &cfg() { return *principal->configuracao; }
    // Opens the file again on each call, so it returns what was really saved and not what the
    // settings object holds in memory.
    QString ini(const QString &chave) const
    {
        return core::IniFile(programa + QStringLiteral("FERROLO.INI")).readString(QStringLiteral("VANTORIM"), chave);
    }

    // Read once for each test, so all the offsets in a test count from the same day.
    const QDate hoje = QDate::currentDate();
    // Collects the boxes shown and the questions asked over the whole test, so tests that loop
    // clear it between cases. A question with no answer queued in respostas counts as a no.
    testsupport::MensagensFalsas mensagens;
    testsupport::VisaoFalsa visao;
    std::unique_ptr<app::Principal> principal;
};

// Of the orders without items, those with status 1 or 101 to 104 are removed and the one with
// status 2 stays. An item protects an order whose status would otherwise send it away.
TEST_F(Manutencao, OrdersWithoutItemsGoByStatus)
{
    // The order code equals the status, so the codes left in the table can be read as the statuses
    // that survive.
    for (int status : {1, 2, 101, 102, 103, 104})
        pedido(status, status);
    // Same status as order 1, which is removed. The item added next is the only difference between
    // the two, so its survival shows that the item decides.
    pedido(5, 1);
    item(1, 5, 1);

    principal->ManutBasededados();

    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODPEDIDO FROM PEDIDO ORDER BY CODPEDIDO")),
              (QStringList{"2", "5"}));
    EXPECT_TRUE(visao.importar.textos.contains(QStringLiteral("Executando remoção de pedidos inválidos...")));
    // The text above proves the panel was used; it must be hidden again by the time the call
    // returns.
    EXPECT_FALSE(visao.painelImportarVisivel);
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.mostradas.value(0).join(u'|').toStdString();
}

TEST_F(Manutencao, PlaceholderRowsOnAnEmptyTableSet)
{
    // Emptied so that the single rows expected below can only come from the call under test.
    testsupport::exec(banco(), QStringLiteral("DELETE FROM SYSPARAM"));
    testsupport::exec(banco(), QStringLiteral("DELETE FROM \"SIMILAR\""));
    // Called directly rather than through ManutBasededados(), so a failure prints its own reason
    // and the daily dates play no part.
    ASSERT_TRUE(principal->adicionarRegistrosDefault()) << principal->erroRegistrosDefault.toStdString();

    struct Caso { const char *sql; QStringList esperado; };
    // Each query glues the columns of a row into one string with colons. In SQL a NULL operand
    // makes the whole result NULL, so a column left unset fails the comparison too. The '|' after
    // SENHACONTRATO makes its single blank visible. Where a table may hold real rows, a filter on
    // negative codes picks out the placeholder. The first query sorts by number and gives -2
    // before -1; the second sorts the built text and gives -1 first.
    const Caso casos[] = {
        {"SELECT CODFORMADECOMPRA || ':' || CODFORMADECOMPRAFORNEC || ':' || DESCRICAO || ':' || CODTIPOFORMADECOMPRA"
         " || ':' || COREXIBICAO || ':' || SENHACONTRATO || '|' FROM FORMADECOMPRA ORDER BY CODFORMADECOMPRA",
         {"-2:-2:DIGITAR CONDIÇÃO:-1:00000000: |", "-1:-1:SELECIONE UMA CONDIÇÃO DE PAGAMENTO:-1:00000000: |"}},
        {"SELECT CODFORMADECOMPRA || ':' || DATEDIFF(DAY FROM DATAINICIAL TO DATAFINAL) || ':' || IIF(DATAINICIAL ="
         " CURRENT_DATE, 'T', 'F') || ':' || EXTRACT(YEAR FROM DATAATUALIZACAO) FROM FORMADECOMPRA ORDER BY 1",
         {"-1:365:T:1900", "-2:365:T:1900"}},
        {"SELECT CODTIPOFORMADECOMPRA || ':' || DESCRICAO || ':' || CODTIPOFORMADECOMPRAFORNEC FROM TIPOFORMADECOMPRA",
         {"-1:Nenhum:-1"}},
        {"SELECT CODCATEGORIA || ':' || CODCATEGORIAFORNEC || ':' || NOMECATEGORIA || ':' || DESCRICAO FROM CATEGORIA"
         " WHERE CODCATEGORIA < 0",
         {"-1:-1:Todos os produtos:Todos os produtos"}},
        {"SELECT CODREPRESENTANTE || ':' || CODREPRESENTANTEFORNEC || ':' || NOME || ':' || TELEFONE || ':' || EMAIL"
         " FROM REPRESENTANTE",
         {"-1:-1:Nenhum:Nenhum:Nenhum"}},
        {"SELECT CODCLIENTE || ':' || NOME FROM CLIENTE WHERE CODCLIENTE < 0", {"-1:SELECIONE UM CLIENTE"}},
        {"SELECT CODCOMPANY || ':' || COMPANY || ':' || NUMCONTRATO || ':' || BLOCK || ':' || NOSPY || ':' || ANEXO"
         " FROM COMPANY",
         {"-1:Nenhum:-1:-1:-1:-1"}},
        {"SELECT CODGRUPOPRECO || ':' || CODGRUPOPRECOFORNEC || ':' || CAST(ALIQUOTA AS NUMERIC(18,4)) FROM GRUPOPRECO",
         {"-1:-1:1.0000"}},
        {"SELECT CODFILIAL || ':' || CODFILIALFORNEC || ':' || CODCOMPANY || ':' || NOME || ':' || CNPJ || ':' ||"
         " SISTEMAFATURAMENTO || ':' || BLOQINTERESTADUAL || ':' || CODGRUPOPRECO FROM FILIAL WHERE CODFILIAL < 0",
         {"-1:-1:-1:SELECIONE UMA FILIAL:-1:-1:-1:-1"}},
        {"SELECT CODTIPOFATURAMENTO || ':' || DESCRICAO || ':' || CODTIPOFATURAMENTOFORNEC || ':' ||"
         " EXTRACT(YEAR FROM DATADESATIVACAO) FROM TIPOFATURAMENTO",
         {"-1:SELECIONE UMA CLASSE DE CONDIÇÃO:-1:1900"}},
        {"SELECT CODSIMILAR || ':' || CODSIMILARFORNEC || ':' || DESCRICAO FROM \"SIMILAR\"", {"0:0:Nenhum"}},
        {"SELECT CODSTATUSPEDIDO FROM STATUSPEDIDO WHERE CODSTATUSPEDIDO > 100 ORDER BY 1",
         {"101", "102", "103", "104"}},
        {"SELECT COUNT(*) FROM SYSPARAM", {"1"}},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(testsupport::column(banco(), QString::fromUtf8(caso.sql)), caso.esperado) << caso.sql;

    // A second run finds every row and adds nothing.
    const auto contagens = [&] {
        QStringList r;
        // The name SIMILAR carries its quotes inside the string because it is a reserved word in
        // Firebird.
        for (const char *t : {"FORMADECOMPRA", "TIPOFORMADECOMPRA", "CATEGORIA", "REPRESENTANTE", "CLIENTE", "COMPANY",
                              "GRUPOPRECO", "FILIAL", "TIPOFATURAMENTO", "\"SIMILAR\"", "STATUSPEDIDO", "SYSPARAM"})
            r << QString::number(testsupport::count(banco(), QString::fromLatin1(t)));
        return r;
    };
    // Taken after the first run. Counts are kept per table, so one extra row in any of the twelve
    // tables shows up.
    const QStringList antes = contagens();
    EXPECT_TRUE(principal->adicionarRegistrosDefault());
    EXPECT_EQ(contagens(), antes);
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.mostradas.value(0).join(u'|').toStdString();
    EXPECT_FALSE(visao.espera);
}

// A trigger makes every insert into CATEGORIA fail, which breaks the placeholder step partway. The
// start-up must report this in two boxes and go on without throwing, leave the maintenance date
// alone and keep the rows already added.
TEST_F(Manutencao, AFailedPlaceholderStepIsReportedAndTheDailyBlockRunsAgain)
{
    // The exception has to exist before the trigger that raises it can be created.
    testsupport::immediate(banco(), QStringLiteral("CREATE EXCEPTION E_FALHA 'sem categorias'"));
    testsupport::immediate(banco(), QStringLiteral("CREATE TRIGGER T_FALHA FOR CATEGORIA BEFORE INSERT AS BEGIN"
                                                   " EXCEPTION E_FALHA; END"));
    // Makes the daily block due; with today's date from SetUp the placeholder step would not run
    // at all.
    cfg().DATAULTIMAMANUTENCAO = curta(hoje.addDays(-1));

    principal->ManutBasededados();

    // Stops the test here if a box is absent, since the lines below index into the list.
    ASSERT_EQ(mensagens.mostradas.size(), 2);
    EXPECT_EQ(mensagens.mostradas[0][0], QStringLiteral("ERRO"));
    EXPECT_TRUE(mensagens.mostradas[0][1].startsWith(
        QStringLiteral("Ocorreu o seguinte erro ao fazer a atualização na base de dados:\r\n")));
    EXPECT_EQ(mensagens.mostradas[0][2], QStringLiteral("Manutenção na base de dados"));
    EXPECT_TRUE(mensagens.mostradas[1][1].startsWith(
        QStringLiteral("Não foi possível adicionar os registros default necessários para o funcionando da base de dados!")));
    // A run that succeeds stores today's date, as TheDailyBlockRunsOnceADay checks. Keeping
    // yesterday's is what makes the block due again.
    EXPECT_EQ(cfg().DATAULTIMAMANUTENCAO, curta(hoje.addDays(-1))) << "the block runs again at the next start";
    // The two rows are the placeholders -1 and -2, added before the step reached CATEGORIA.
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("FORMADECOMPRA")), 2) << "the steps before the failure stay";
}

// The question is asked when the load date is anything but today, a future or blank date included,
// provided that none of the three suppressing settings is on. The answer is left in two flags:
// conectarAoIniciar and perguntarPedidosAoConectar.
TEST_F(Manutencao, TheOutOfDateQuestion)
{
    struct Caso
    {
        int diasCarga;          // load date relative to today; 99: blank
        const char *apagarDb;
        int apagarAtualizacao, erroConexao;
        bool pergunta;
    };
    // The first four rows vary only the load date. The last three keep yesterday's date, which on
    // its own would ask, and turn on one suppressing setting each.
    const Caso casos[] = {
        {0, "0", 0, 0, false},  {-1, "0", 0, 0, true}, {1, "0", 0, 0, true}, {99, "0", 0, 0, true},
        {-1, "1", 0, 0, false}, {-1, "0", 1, 0, false}, {-1, "0", 0, 1, false},
    };
    for (const Caso &caso : casos) {
        Configuracao &c = cfg();
        // An offset of -1 gives yesterday's date in ISO form, while 99 gives an empty string and
        // not a day 99 days ahead.
        c.DATAATUCARGA = caso.diasCarga == 99 ? QString() : iso(hoje.addDays(caso.diasCarga));
        c.APAGARDB = QString::fromLatin1(caso.apagarDb);
        c.APAGARBANCOATUALIZACAOAUTOMATICA = caso.apagarAtualizacao;
        c.ERROCONEXAOPEDIDO = caso.erroConexao;
        mensagens.perguntas.clear();
        // Both flags start at the opposite of what a yes produces, so a change made without one
        // would be seen.
        principal->conectarAoIniciar = false;
        principal->perguntarPedidosAoConectar = true;

        principal->ManutBasededados();

        const QString nome = QStringLiteral("load %1 APAGARDB %2 %3 %4")
                                 .arg(caso.diasCarga).arg(QLatin1String(caso.apagarDb))
                                 .arg(caso.apagarAtualizacao).arg(caso.erroConexao);
        if (caso.pergunta) {
            ASSERT_EQ(mensagens.perguntas.size(), 1) << nome.toStdString();
            EXPECT_EQ(mensagens.perguntas[0], (QStringList{Pergunta, QStringLiteral("Banco desatualizado")}));
        } else {
            EXPECT_TRUE(mensagens.perguntas.isEmpty()) << nome.toStdString();
        }
        EXPECT_FALSE(principal->conectarAoIniciar) << "answered no";
        EXPECT_TRUE(principal->perguntarPedidosAoConectar);
    }

    // YES: connect at the end of start-up, without the orders question.
    cfg().DATAATUCARGA = iso(hoje.addDays(-3));
    cfg().APAGARDB = QStringLiteral("0");
    cfg().APAGARBANCOATUALIZACAOAUTOMATICA = 0;
    // The last row of the table left this at 1, which would suppress the question and make the yes
    // case pass through nothing.
    cfg().ERROCONEXAOPEDIDO = 0;
    mensagens.respostas = {true};
    principal->ManutBasededados();
    EXPECT_TRUE(principal->conectarAoIniciar);
    EXPECT_FALSE(principal->perguntarPedidosAoConectar);

    // The stale-load question of this start answered YES takes the place of this one.
    principal->conectarAoIniciar = false;
    principal->perguntarPedidosAoConectar = true;
    mensagens.perguntas.clear();
    // The load date is still three days back, so the question would normally be due. With both
    // flags set it is skipped, yet the outcome equals a yes.
    cfg().cargaExpiradaAviso = true;
    cfg().cargaCompletaAceita = true;
    principal->ManutBasededados();
    EXPECT_TRUE(mensagens.perguntas.isEmpty());
    EXPECT_TRUE(principal->conectarAoIniciar);
    EXPECT_FALSE(principal->perguntarPedidosAoConectar);
}

// The daily block runs whenever the stored maintenance date differs from today, whether blank,
// past or future. Inside it, the removal of old records has its own date and is skipped if that is
// already today.
TEST_F(Manutencao, TheDailyBlockRunsOnceADay)
{
    struct Caso { QString ultimaManutencao, ultimaVerificacao; bool diario, remocao; };
    const QString ontem = curta(hoje.addDays(-1)), amanha = curta(hoje.addDays(1));
    const Caso casos[] = {
        {curta(hoje), curta(hoje), false, false},
        {ontem, ontem, true, true},
        {QString(), ontem, true, true},
        {amanha, ontem, true, true},            // the system date moved back
        {amanha, curta(hoje), true, false},     // the removal already ran today
    };
    for (const Caso &caso : casos) {
        // With the table emptied before each case, the one SYSPARAM row counted later shows that
        // the placeholder step ran, and zero that it did not.
        testsupport::exec(banco(), QStringLiteral("DELETE FROM SYSPARAM"));
        cfg().DATAULTIMAMANUTENCAO = caso.ultimaManutencao;
        cfg().DATAULTIMAVERIFICACAO = caso.ultimaVerificacao;
        // The fake window keeps its texts between calls, so those of the previous case would count
        // for this one.
        visao.manutencao.textos.clear();

        principal->ManutBasededados();

        const std::string nome = (caso.ultimaManutencao + u' ' + caso.ultimaVerificacao).toStdString();
        EXPECT_EQ(visao.manutencao.textos.contains(QStringLiteral("Verificando registros default...")), caso.diario) << nome;
        EXPECT_EQ(visao.manutencao.textos.contains(QStringLiteral("Executando remoção de registros antigos ...")),
                  caso.remocao) << nome;
        EXPECT_EQ(testsupport::count(banco(), QStringLiteral("SYSPARAM")), caso.diario ? 1 : 0) << nome;
        EXPECT_EQ(cfg().DATAULTIMAMANUTENCAO, curta(hoje)) << nome;
        // Without the daily block the verification date must stay as it was; with it, the date
        // becomes today even where the removal itself was skipped.
        EXPECT_EQ(cfg().DATAULTIMAVERIFICACAO, caso.diario ? curta(hoje) : caso.ultimaVerificacao) << nome;
        EXPECT_FALSE(visao.painelManutencaoVisivel);
        EXPECT_EQ(visao.barra.posicao, caso.diario ? 100 : 0) << nome;
        // The fake bar keeps its last position, so a 100 from this case would hide a bar that
        // never moves in the next.
        visao.barra.posicao = 0;
    }
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.mostradas.value(0).join(u'|').toStdString();
    // A second start of the same day.
    visao.manutencao.textos.clear();
    // The last case left today's date stored, so this call must show no maintenance text.
    principal->ManutBasededados();
    EXPECT_TRUE(visao.manutencao.textos.isEmpty());
}

// With GRAVARARQUIVOVERSOES at SIM the start-up appends to an existing VersoesArq.txt: first the
// database version, then a line for each package that has a version. The setting then returns to
// NAO, so the work is done once per request.
TEST_F(Manutencao, TheVersionsFileGetsTheDatabaseAndThePackages)
{
    QDir().mkpath(programa + QStringLiteral("bpl"));
    for (const char *pacote : {Q_STARTUP_PACKAGE_BARE, Q_STARTUP_PACKAGE})
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(pacote),
                                programa + QStringLiteral("bpl/") + QFileInfo(QString::fromUtf8(pacote)).fileName()));
    // One byte of content, so there is no version to read. Like the bare package, it must leave no
    // line in the result.
    testsupport::writeFile(programa + QStringLiteral("bpl/Outro.Bpl"), "x");
    // FormCreate() normally fills this global from DIRETORIOBPL. It is not called here, so the
    // global and the setting are given the same value by hand.
    Utils::diretorioBpl = QStringLiteral("bpl\\");
    cfg().DIRETORIOBPL = QStringLiteral("bpl\\");
    // The file has to exist beforehand, as its absence is an error, and its old line must still
    // come first afterwards.
    const QString versoes = testsupport::writeFile(programa + QStringLiteral("VersoesArq.txt"), "antigo=1\r\n");
    cfg().GRAVARARQUIVOVERSOES = QStringLiteral("SIM");

    principal->ManutBasededados();

    // Compares the exact bytes, line ends included. The 32 is the same number that the FormCreate
    // test finds in versaoInternaDB.
    EXPECT_EQ(testsupport::readFile(versoes),
              QByteArray("antigo=1\r\nQUILLOTRADB.ZIP=32\r\n_TestPackage.Bpl=1.5.2.11\r\n"))
        << "packages in name order, an empty version left out";
    EXPECT_EQ(cfg().GRAVARARQUIVOVERSOES, QStringLiteral("NAO"));
    EXPECT_EQ(ini(QStringLiteral("GRAVARARQUIVOVERSOES")), QStringLiteral("NAO"));
    EXPECT_TRUE(visao.manutencao.textos.contains(QStringLiteral("Verificando versão dos módulos...")));
    EXPECT_EQ(visao.barra.maximo, 100);
}

// Two failures are covered: VersoesArq.txt absent, and the file present with no package to list.
// In both, Utils::Erro leaves ManutBasededados() and the request stays SIM in the file, so the
// next start tries again.
TEST_F(Manutencao, AVersionsFileErrorEndsTheStartUpAndIsTriedAgain)
{
    struct Caso { bool arquivo; const char *motivo; };
    const Caso casos[] = {{false, "VersoesArq.txt"}, {true, "Nenhum módulo encontrado, nenhuma versão será gravada!"}};
    for (const Caso &caso : casos) {
        QFile::remove(programa + QStringLiteral("VersoesArq.txt"));
        if (caso.arquivo)
            testsupport::writeFile(programa + QStringLiteral("VersoesArq.txt"), "");
        // No test step creates this folder, so once the versions file exists the search for
        // packages comes up empty.
        cfg().DIRETORIOBPL = QStringLiteral("vazio\\");
        cfg().GRAVARARQUIVOVERSOES = QStringLiteral("SIM");
        // SetUp saved NAO; saving SIM now lets the later look at the file show that the failed run
        // did not reset it.
        cfg().Gravar();
        // An order with status 1 and no items is one the clean-up would delete, so its survival
        // shows that the clean-up was not reached.
        pedido(1, 1);

        QString erro;
        // If nothing is thrown, erro stays empty and the first check below fails.
        try {
            principal->ManutBasededados();
        } catch (const Utils::Erro &e) {
            erro = e.message();
        }
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro gerando arquivo de versões!\r\n"))) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QString::fromUtf8(caso.motivo))) << erro.toStdString();
        EXPECT_TRUE(erro.endsWith(QStringLiteral("\r\nEntre em contato com o responsável pelo suporte técnico!")));
        EXPECT_EQ(ini(QStringLiteral("GRAVARARQUIVOVERSOES")), QStringLiteral("SIM"));
        EXPECT_EQ(testsupport::count(banco(), QStringLiteral("PEDIDO")), 1) << "the later steps did not run";
        // Clears the way for the second case, which adds order 1 again.
        testsupport::exec(banco(), QStringLiteral("DELETE FROM PEDIDO"));
    }
}

// When the folder in ERRORFILENAME does not exist, the setting is pointed at the same file name
// under DIR2, and DISCADOR_OPT receives the new path.
TEST_F(Manutencao, AnErrorFileInAMissingFolderMovesToTheReturnFolder)
{
    cfg().ERRORFILENAME = programa + QStringLiteral("sumiu/ERRO.TXT");
    cfg().DIR2 = programa + QStringLiteral("Retorno/");
    principal->ManutBasededados();
    // replace() works in place, so it is applied to a copy and programa keeps its slashes. The
    // start-up writes the new path with backslashes.
    const QString esperado = QString(programa).replace(u'/', u'\\') + QStringLiteral("Retorno\\ERRO.TXT");
    EXPECT_EQ(cfg().ERRORFILENAME, esperado);
    EXPECT_EQ(cfg().DISCADOR_OPT, QStringLiteral("-BLOQ -ERRO=") + esperado);
    EXPECT_TRUE(cfg().DISCADOR_PRG.endsWith(QStringLiteral("\\FerroloW.exe")));

    // A file whose folder exists stays.
    cfg().ERRORFILENAME = programa + QStringLiteral("ERRO.TXT");
    principal->ManutBasededados();
    // ERRO.TXT was not created by this test: the existing folder is what counts. The path also
    // keeps its forward slashes.
    EXPECT_EQ(cfg().ERRORFILENAME, programa + QStringLiteral("ERRO.TXT"));
}

// The one test here that goes through FormCreate() and FormClose(), with a second start-up object
// that reads its connection from the saved file.
TEST_F(Manutencao, FormCreateAttachesAndPreparesTheSettings)
{
    const Criptografa cifra;
    core::IniFile ferrolo(programa + QStringLiteral("FERROLO.INI"));
    const QString secao = QStringLiteral("VANTORIM");
    // Points the start-up at the database file the fixture already uses. Connection values are
    // stored enciphered, with the section name as the second argument.
    ferrolo.writeString(secao, QStringLiteral("DATABASE"), cifra.Cifrar(DmQuillotra::instance().databaseFile(), secao));
    ferrolo.writeString(secao, QStringLiteral("DBANAME"), cifra.Cifrar(QStringLiteral("SYSDBA"), secao));
    ferrolo.writeString(secao, QStringLiteral("DATABASEPASSWORD"), cifra.Cifrar(QStringLiteral("masterkey"), secao));
    cfg().DIRETORIOBPL = QStringLiteral("bpl\\");
    // Saved as 1 so that the 0 expected later can only come from the start-up.
    cfg().DESCONTOPRAZOUNICO = 1;
    cfg().Gravar();

    app::Principal outra(visao, {});
    outra.FormCreate();
    ASSERT_FALSE(outra.encerrarProcesso) << mensagens.mostradas.value(0).join(u'|').toStdString();
    // Because both objects share the settings, cfg(), which goes through principal, sees what
    // outra changed.
    ASSERT_EQ(outra.configuracao, principal->configuracao) << "the process's one settings object";
    EXPECT_EQ(cfg().DESCONTOPRAZOUNICO, 0);
    EXPECT_EQ(outra.versaoInternaDB, 32);
    EXPECT_EQ(Utils::diretorioBpl, QStringLiteral("bpl\\"));
    EXPECT_TRUE(DmQuillotra::instance().isConnected());
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    outra.FormClose();
    EXPECT_FALSE(DmQuillotra::instance().isConnected());
}

// A host before the colon, with or without a port, marks a server path, even when a drive path
// follows it. A lone drive letter does not, and an empty path counts as local.
TEST(BancoRemoto, AServerPathIsNotLookedUpAsAFile)
{
    for (const char *remoto : {"servidor:/dados/QUILLOTRA.FDB", "10.0.0.5/3051:/dados/Q.FDB", "srv:C:\\Q\\Q.FDB"})
        EXPECT_TRUE(db::isRemotePath(QString::fromLatin1(remoto))) << remoto;
    for (const char *local : {"C:\\Quillotra\\DB\\Q.FDB", "/opt/q/DB/Q.FDB", "DB\\Q.FDB", ""})
        EXPECT_FALSE(db::isRemotePath(QString::fromLatin1(local))) << local;
}

// Separators are not checked and text after the day is ignored. A date written day first fails
// because its first four characters, 09/0, are no year; impossible months and days give an empty
// result as well.
TEST(ConverteData, TakesYearMonthAndDayByPosition)
{
    EXPECT_EQ(app::Principal::converteData(QStringLiteral("2024-03-09")), QDate(2024, 3, 9));
    EXPECT_EQ(app::Principal::converteData(QStringLiteral("2024/03/09 10:00")), QDate(2024, 3, 9));
    EXPECT_EQ(app::Principal::converteData(QStringLiteral("1900-01-01")), QDate(1900, 1, 1));
    for (const char *ruim : {"", "2024-13-01", "09/03/2024", "2024-02-30"})
        EXPECT_FALSE(app::Principal::converteData(QString::fromLatin1(ruim)).has_value()) << ruim;
}

} // namespace
