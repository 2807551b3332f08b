/*
 * Checks how the configuration object carries settings between FERROLO.INI, the CONFIGURACAO table
 * and its own fields. The tests write the file and usually some table rows before they make a
 * Configuracao::Ref, because creation already reads both stores. With a known edition and an empty
 * table, creation first fills the table from the file, so a single row put in beforehand is enough
 * to keep that step out of a test. Later calls such as Ler(true) and Gravar work on the same
 * object, and their outcome is judged by the return code, the messages kept in the sink and a
 * fresh read of the stores.
 */
#include "ConfigFixture.h"

#include "cipher/Criptografa.h"
#include "foundation/config/ChavesConfiguracao.h"
#include "core/RegionalFormat.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace configtest;

namespace {

const QString NaoLer = QStringLiteral("Não foi possível ler as informações do Quillotra de Pedido no arquivo de configuração!");
const QString NaoGravar =
    QStringLiteral("Não foi possível gravar as informações do Quillotra de Pedido no arquivo de configuração!");
const QString SemArquivo =
    QStringLiteral("Motivo: Arquivo Ferrolo.ini não encontrado ou não foi possível abrir em modo de gravação!");

// Passes the edition's section name along with the text, so the result is what a configuration of
// the VANTORIM edition deciphers. The same input gives the same cipher text, which lets tests
// compare stored values directly.
QString cifrar(const QString &texto)
{
    return Criptografa().Cifrar(texto, QStringLiteral("VANTORIM"));
}

// Uses EXPECT and not ASSERT, so one run reports a wrong type, text and title together. Callers
// must make sure the message exists before they index the list.
void esperaMensagem(const Mensagem &m, const QString &tipo, const QString &texto, const QString &titulo)
{
    EXPECT_EQ(m.tipo, tipo);
    EXPECT_EQ(m.texto, texto);
    EXPECT_EQ(m.titulo, titulo);
}

} // namespace

TEST_F(ConfigTest, ReferencesShareOneObjectUntilTheLastRelease)
{
    escreverIni("[VANTORIM]\r\n");
    linhas({{QStringLiteral("CLIENTE"), QStringLiteral("5")}});
    Configuracao *a = Configuracao::Create();
    // A second Create while the first object lives returns the same pointer and raises the count
    // to 2. Each Create needs its own Free.
    Configuracao *b = Configuracao::Create();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->RefCount(), 2);
    EXPECT_EQ(a->CLIENTE, 5);
    // Changed in memory only, without Gravar. The other pointer sees 9 at once, while the table
    // row keeps 5, which is what the object made after the last release reads.
    b->CLIENTE = 9;
    b->Free();
    EXPECT_EQ(a->RefCount(), 1);
    EXPECT_EQ(a->CLIENTE, 9);
    a->Free();

    Configuracao::Ref c;   // a new object reads the stores again
    EXPECT_EQ(c->RefCount(), 1);
    EXPECT_EQ(c->CLIENTE, 5);
    {
        // An inner Ref joins the living object, and leaving the block gives back just that one
        // reference, so the count goes from 2 to 1 and the outer Ref stays usable.
        Configuracao::Ref d;
        EXPECT_EQ(d.get(), c.get());
        EXPECT_EQ(c->RefCount(), 2);
    }
    EXPECT_EQ(c->RefCount(), 1);
}

TEST_F(ConfigTest, MissingFileLeavesAnObjectThatCannotReadOrWrite)
{
    // No escreverIni comes before this, so the program folder has no FERROLO.INI. Creation warns
    // but does not throw, and the object can still be called.
    Configuracao::Ref cfg;
    ASSERT_EQ(sink.mensagens.size(), 1);
    esperaMensagem(sink.mensagens[0], QStringLiteral("AVIS"),
                   QStringLiteral("Arquivo de configuração do Quillotra de Pedidos não foi encontrado!") + QL + Verifique,
                   QStringLiteral("Atenção"));
    EXPECT_FALSE(cfg->VerificaIni());
    // With false, the missing file is not a failure and the result is 0; with true, the same state
    // gives -1 and a message.
    EXPECT_EQ(cfg->Ler(false), 0);
    EXPECT_EQ(cfg->Ler(true), -1);
    esperaMensagem(sink.mensagens.last(), QStringLiteral("AVIS"), NaoLer + QL + Verifique + QL + SemArquivo,
                   QStringLiteral("Atenção"));
    EXPECT_EQ(cfg->Gravar(), -1);
    esperaMensagem(sink.mensagens.last(), QStringLiteral("AVIS"), NaoGravar + QL + Verifique + QL + SemArquivo,
                   QStringLiteral("Atenção"));
    // The expected title has two blanks before the hyphen. The same call refusing an over-long
    // log-in uses a single blank, and both titles are compared exactly.
    EXPECT_EQ(cfg->Gravar_Antes_Conectar(), -1);
    esperaMensagem(sink.mensagens.last(), QStringLiteral("AVIS"), NaoGravar + QL + Verifique + QL + SemArquivo,
                   QStringLiteral("Atenção  - Conectando no servidor de faturamento"));
    EXPECT_EQ(cfg->AtualizarConfiguracao(), -1);
    // The program's regional settings whatever happened.
    EXPECT_EQ(cfg->DECIMALSEPARATORCLIENTE, QStringLiteral(","));
    EXPECT_EQ(cfg->SHORTDATEFORMATCLIENTE, QStringLiteral("dd/MM/yyyy"));
}

TEST_F(ConfigTest, UnknownEditionIsReportedAndNothingIsLoaded)
{
    // X9999 matches no edition, so the [VANTORIM] section that is present must not be picked up
    // either.
    escreverIni("[VANTORIM]\r\nDIR1=x\r\n", "X9999");
    Configuracao::Ref cfg;
    ASSERT_EQ(sink.mensagens.size(), 1);
    esperaMensagem(sink.mensagens[0], QStringLiteral("AVIS"),
                   QStringLiteral("Empresa não identificado no arquivo de configuração do Quillotra de Pedidos!") + QL
                       + Verifique,
                   QStringLiteral("Atenção"));
    // VerificaIni answers for the file alone, so it is true even though the edition is unknown.
    // The code read from the file also stays in SUBMODEL.
    EXPECT_TRUE(cfg->VerificaIni());
    EXPECT_TRUE(cfg->secaoEdicao().isEmpty());
    EXPECT_EQ(cfg->SUBMODEL, QStringLiteral("X9999"));
    // The table was empty, yet the first filling did not run: it needs a known edition.
    EXPECT_TRUE(tabela().isEmpty());
    // No edition section: nothing is read or written.
    EXPECT_EQ(cfg->Ler(true), -1);
    EXPECT_EQ(sink.mensagens.last().texto, NaoLer + QL + Verifique + QL + SemArquivo);
    EXPECT_EQ(cfg->Gravar(), -1);
    EXPECT_EQ(cfg->Gravar_Antes_Conectar(), -1);
    EXPECT_TRUE(tabela().isEmpty());
}

TEST_F(ConfigTest, FirstCreationCopiesTheWholeFileIntoAnEmptyTable)
{
    // The folder must exist, since canonicalFilePath gives an empty string for a path that does
    // not.
    QDir().mkpath(dir.path() + QStringLiteral("/Download"));
    const QString download = QFileInfo(dir.path() + QStringLiteral("/Download")).canonicalFilePath();
    // DIR2 takes a detour through /../Download, so that the copied form (DIR3) and the resolved
    // form (DIR4) are different strings and cannot be mistaken for each other.
    escreverIni("[VANTORIM]\r\nDIR2=" + download.toUtf8() + "/../Download\r\nCLIENTE=3\r\n[OUTRA]\r\nX=um valor\r\n");
    Configuracao::Ref cfg;
    EXPECT_TRUE(sink.mensagens.isEmpty());
    const auto t = tabela();
    EXPECT_EQ(t.value(QStringLiteral("SORVANE/SUBMODEL")), QStringLiteral("Q0005"));
    EXPECT_EQ(t.value(QStringLiteral("OUTRA/X")), QStringLiteral("um valor"));
    EXPECT_EQ(t.value(QStringLiteral("VANTORIM/CLIENTE")), QStringLiteral("3"));
    // The four file keys: SUBMODEL, DIR2, CLIENTE and X. DIR3 and DIR4, which creation also sets,
    // appear in the file but not as rows.
    EXPECT_EQ(t.size(), 4);
    // Rows of the edition now exist: the table keys were read.
    EXPECT_EQ(cfg->tipoCarga, 1);
    EXPECT_EQ(cfg->CLIENTE, 3);
    // The file has no such key, so no row was copied for it. The 1 is the default given when the
    // edition's rows are read.
    EXPECT_EQ(cfg->SALVARPEDIDOEDICAO, 1);
    // VANTORIM: DIR3 = DIR2, DIR4 its long form.
    core::IniFile f(ini());
    EXPECT_EQ(f.readString(QStringLiteral("VANTORIM"), QStringLiteral("DIR3")), download + QStringLiteral("/../Download"));
    EXPECT_EQ(f.readString(QStringLiteral("VANTORIM"), QStringLiteral("DIR4")), download);
    EXPECT_EQ(cfg->DIR4, download);
    EXPECT_TRUE(f.sectionExists(QStringLiteral("QUILLOTRA")));   // made at first creation, empty
}

// The process is to end: main gets the exit code, the table stays empty and
// the next start tries again.
TEST_F(ConfigTest, AFailedFirstFillingEndsTheProcessAndLeavesTheTableEmpty)
{
    // The trigger refuses just the key RUIM, which makes the filling fail partway, with a reason
    // text the test can look for in the message.
    exec({QStringLiteral("CREATE EXCEPTION E_RUIM 'chave recusada'"),
          QStringLiteral("CREATE TRIGGER CONFIGURACAO_RUIM FOR CONFIGURACAO BEFORE INSERT AS BEGIN"
                         " IF (NEW.SUBCHAVE = 'RUIM') THEN EXCEPTION E_RUIM; END")});
    // A is a valid key placed before RUIM. The empty table checked below shows that the filling is
    // all or nothing: no accepted row stays when a later one is refused.
    escreverIni("[VANTORIM]\r\nA=1\r\nRUIM=2\r\n");
    EXPECT_EQ(encerramento(), EXIT_FAILURE);
    ASSERT_FALSE(sink.mensagens.isEmpty());
    const Mensagem &m = sink.mensagens.first();
    EXPECT_EQ(m.tipo, QStringLiteral("AVIS"));
    EXPECT_TRUE(m.texto.startsWith(
        QStringLiteral("Não foi possível carregar as informações do Quillotra de Pedido do arquivo de configuração!") + QL
        + Verifique + QL + QStringLiteral("Motivo: ")));
    EXPECT_TRUE(m.texto.contains(QStringLiteral("chave recusada")));
    EXPECT_TRUE(m.texto.endsWith(QL + QStringLiteral("Valor:  [CHAVE] VANTORIM [SUBCHAVE] RUIM [VALOR] 2")));
    EXPECT_TRUE(tabela().isEmpty());

    // Without the table nothing was attempted.
    sink.mensagens.clear();
    // From here on tabela() cannot be used, as its SELECT needs the table. The next failure comes
    // before any key is tried, so the message has no key or value to show.
    exec({QStringLiteral("DROP TABLE CONFIGURACAO")});
    EXPECT_EQ(encerramento(), EXIT_FAILURE);
    ASSERT_FALSE(sink.mensagens.isEmpty());
    EXPECT_TRUE(sink.mensagens.first().texto.endsWith(QL + QStringLiteral("Valor: Nenhum valor foi recuperado!")));
}

// The last value attempted is shown and logged, but never a password or log-in.
TEST_F(ConfigTest, AFailedFirstFillingHidesTheValueOfASecretKey)
{
    exec({QStringLiteral("CREATE EXCEPTION E_RUIM 'chave recusada'"),
          QStringLiteral("CREATE TRIGGER CONFIGURACAO_RUIM FOR CONFIGURACAO BEFORE INSERT AS BEGIN"
                         " IF (NEW.SUBCHAVE = 'RASPASSWORD') THEN EXCEPTION E_RUIM; END")});
    // The trigger refuses this key, which makes it the last value attempted and therefore the one
    // the message would print.
    escreverIni("[VANTORIM]\r\nRASPASSWORD=segredo\r\n");
    EXPECT_EQ(encerramento(), EXIT_FAILURE);
    ASSERT_FALSE(sink.mensagens.isEmpty());
    const QString &texto = sink.mensagens.first().texto;
    // The seven letters of segredo appear as six asterisks. The section and key names stay
    // readable, so the failing entry can still be found.
    EXPECT_TRUE(texto.endsWith(QL + QStringLiteral("Valor:  [CHAVE] VANTORIM [SUBCHAVE] RASPASSWORD [VALOR] ******")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("segredo")));
}

TEST_F(ConfigTest, TableRowsOfAnotherSectionOnlyAreNotRead)
{
    escreverIni("[VANTORIM]\r\n");
    // These rows make the table non-empty, so the file is not copied into it, but they belong to
    // OUTRA. The edition itself still has no rows, and its table keys are not read at all.
    linhas({{QStringLiteral("CLIENTE"), QStringLiteral("5")}, {QStringLiteral("LOGIN"), QStringLiteral("9")}},
           QStringLiteral("OUTRA"));
    Configuracao::Ref cfg;
    EXPECT_EQ(cfg->tipoCarga, 0);
    // Fields keep their initial 0 or empty text here. Defaults such as -1 or S are given only when
    // the edition has at least one row, as the next test shows.
    EXPECT_EQ(cfg->CLIENTE, 0);
    EXPECT_EQ(cfg->TIPOFATURAMENTOQUILLOTRA, 0);   // not its default -1
    EXPECT_TRUE(cfg->LOGIN.isEmpty());
    EXPECT_TRUE(cfg->MOSTRARMENSAGEMVALIDACAO.isEmpty());
    EXPECT_TRUE(cfg->INTERVALODIACARGA.isEmpty());
    EXPECT_EQ(cfg->BLOCKSIZE, 0);
}

TEST_F(ConfigTest, MissingNullAndEmptyValuesTakeTheDefault)
{
    escreverIni("[VANTORIM]\r\n");
    // The four letters NULL stored as text count as a missing value, just like a real NULL or an
    // empty string, so FORMADECOMPRA becomes -1.
    linhas({{QStringLiteral("FORMADECOMPRA"), QStringLiteral("NULL")},
            {QStringLiteral("TIPOFATURAMENTOQUILLOTRA"), QVariant()},
            {QStringLiteral("MOSTRARMENSAGEMVALIDACAO"), QStringLiteral("")},
            {QStringLiteral("COMPACTAR"), QStringLiteral(" ")},
            {QStringLiteral("CLIENTE"), QStringLiteral("12")}});
    Configuracao::Ref cfg;
    EXPECT_EQ(cfg->tipoCarga, 1);
    EXPECT_EQ(cfg->FORMADECOMPRA, -1);
    EXPECT_EQ(cfg->TIPOFATURAMENTOQUILLOTRA, -1);
    EXPECT_EQ(cfg->MOSTRARMENSAGEMVALIDACAO, QStringLiteral("S"));
    EXPECT_EQ(cfg->COMPACTAR, QStringLiteral(" "));   // a blank is a value
    EXPECT_EQ(cfg->CLIENTE, 12);
    EXPECT_EQ(cfg->SALVARPEDIDOEDICAO, 1);
    EXPECT_EQ(cfg->BLOCKSIZE, 1);
    EXPECT_EQ(cfg->LOGIN, QStringLiteral("0"));
    EXPECT_EQ(cfg->CORMENSAGEMIMPORTARPEDIDO, QStringLiteral("$00000000"));
    // No row for this key either; the default is a list of three numbers and not an empty list.
    EXPECT_EQ(cfg->INTERVALODIACARGA, (QList<int>{0, 1, 4}));
    // File keys: missing ones take their defaults.
    EXPECT_EQ(cfg->GRAVARARQUIVOVERSOES, QStringLiteral("SIM"));
    EXPECT_EQ(cfg->FLAGATAULIZACAOBANCO, QStringLiteral("NAO"));
    EXPECT_EQ(cfg->APAGARDB, QStringLiteral("0"));
    EXPECT_EQ(cfg->PACOTES_ALTO_PRIMEIRABUSCA, 500);
    EXPECT_EQ(cfg->PACOTES_BAIXO_DEMAISBUSCAS, 10);
}

TEST_F(ConfigTest, AStrictIntegerThatIsNotANumberFailsLerAfterTheKeysBeforeIt)
{
    escreverIni("[VANTORIM]\r\nGRAVARARQUIVOVERSOES=sim\r\n");
    linhas({{QStringLiteral("NIVELLEITURABANCO"), QStringLiteral("2")},
            {QStringLiteral("PRIMEIRABUSCA"), QStringLiteral("abc")},
            {QStringLiteral("DEMAISBUSCAS"), QStringLiteral("7")}});
    // A failed read during creation gives one message but no exception; the object comes up partly
    // loaded.
    Configuracao::Ref cfg;
    ASSERT_EQ(sink.mensagens.size(), 1);
    const QString esperado = NaoLer + QL + Verifique + QL + QStringLiteral("Motivo: 'abc' is not a valid integer value");
    esperaMensagem(sink.mensagens[0], QStringLiteral("AVIS"), esperado, QStringLiteral("Atenção"));
    EXPECT_EQ(cfg->Ler(true), -1);
    EXPECT_EQ(cfg->NIVELLEITURABANCO, 2);
    EXPECT_EQ(cfg->DEMAISBUSCAS, 0);
    EXPECT_TRUE(cfg->GRAVARARQUIVOVERSOES.isEmpty());   // file keys come after the table keys

    // Repairing the single row is enough, because the next Ler starts over from the first key and
    // then reaches the file keys too.
    exec({QStringLiteral("UPDATE CONFIGURACAO SET VALOR = '80' WHERE SUBCHAVE = 'PRIMEIRABUSCA'")});
    EXPECT_EQ(cfg->Ler(true), 0);
    EXPECT_EQ(cfg->DEMAISBUSCAS, 10);   // replaced from PACOTES_BAIXO at level 2
    // The rows now say 80 and 7, but level 2 sets the pair to 50 and 10 after the keys are read,
    // so the stored numbers do not show.
    EXPECT_EQ(cfg->PRIMEIRABUSCA, 50);
    EXPECT_EQ(cfg->GRAVARARQUIVOVERSOES, QStringLiteral("SIM"));
}

TEST(ConfigKeys, StrictAndLenientIntegers)
{
    // An empty optional marks text that the strict reader refuses. Blanks around the number, a
    // sign and the prefixes $ and 0x are accepted, as $1F = 1 * 16 + 15 = 31 shows; one past the
    // largest int is refused and does not wrap.
    const struct { const char *texto; std::optional<int> valor; } casos[] = {
        {"12", 12}, {" 12 ", 12}, {"-3", -3}, {"+4", 4}, {"$1F", 31}, {"0x10", 16}, {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"2147483648", std::nullopt}, {"abc", std::nullopt}, {"1 2", std::nullopt},
        {"", std::nullopt}, {"--1", std::nullopt}, {"1.5", std::nullopt},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(config::inteiroEstrito(QString::fromLatin1(c.texto)), c.valor) << c.texto;
        // The lenient reader agrees on each accepted text and turns each refused one into 0,
        // including the overflowing 2147483648.
        EXPECT_EQ(config::inteiroTolerante(QString::fromLatin1(c.texto)), c.valor.value_or(0)) << c.texto;
    }
}

TEST_F(ConfigTest, IntervaloDiaCargaParsingAndWriting)
{
    escreverIni("[VANTORIM]\r\n");
    // The row must exist from the start, because the loop below changes it with UPDATE, which
    // would do nothing without one.
    linhas({{QStringLiteral("INTERVALODIACARGA"), QStringLiteral("x")}});
    Configuracao::Ref cfg;
    // A text without a comma is not taken as a list, so 5 gives the default 0, 1, 4. Once there is
    // a comma, each part is read leniently: 1,x,3 becomes 1, 0, 3, and the empty part after 7,
    // becomes 0.
    const struct { const char *texto; QList<int> dias; } casos[] = {
        {"5", {0, 1, 4}}, {" 1 , 3 ", {1, 3}}, {"", {0, 1, 4}}, {"1,x,3", {1, 0, 3}}, {"2,4,6", {2, 4, 6}},
        {"7,", {7, 0}},
    };
    for (const auto &c : casos) {
        exec({QStringLiteral("UPDATE CONFIGURACAO SET VALOR = '%1' WHERE SUBCHAVE = 'INTERVALODIACARGA'")
                  .arg(QLatin1String(c.texto))});
        ASSERT_EQ(cfg->Ler(true), 0);
        EXPECT_EQ(cfg->INTERVALODIACARGA, c.dias) << c.texto;
    }
    cfg->INTERVALODIACARGA = {1, 3};
    ASSERT_EQ(cfg->Gravar(), 0);
    EXPECT_EQ(tabela().value(QStringLiteral("VANTORIM/INTERVALODIACARGA")), QStringLiteral("1,3"));
    // An empty list is saved as empty text. Ler would turn that into 0, 1, 4 again, as the empty
    // case above does.
    cfg->INTERVALODIACARGA.clear();
    ASSERT_EQ(cfg->Gravar(), 0);
    EXPECT_EQ(tabela().value(QStringLiteral("VANTORIM/INTERVALODIACARGA")), QString());
}

TEST_F(ConfigTest, MarkedLoginRoundTripAndPlainLoginWrittenMarked)
{
    escreverIni("[VANTORIM]\r\n");
    // The mark 138 in front tells the reader that the rest is cipher text. The password carries no
    // mark of its own.
    const QString login = QStringLiteral("138") + cifrar(QStringLiteral("12345"));
    const QString senha = cifrar(QStringLiteral("segredo"));
    // Three characters of mark plus 32 of cipher text, although the log-in has only five
    // characters.
    ASSERT_EQ(login.size(), 35);
    linhas({{QStringLiteral("LOGIN"), login}, {QStringLiteral("PASSWORD"), senha}});
    Configuracao::Ref cfg;
    EXPECT_EQ(cfg->LOGIN, QStringLiteral("12345"));
    EXPECT_EQ(cfg->PASSWORD, QStringLiteral("segredo"));
    EXPECT_TRUE(cfg->loginCifrado);
    // Nothing was changed in between, so saving must give back exactly the texts that were read,
    // mark included.
    ASSERT_EQ(cfg->Gravar(), 0);
    EXPECT_EQ(tabela().value(QStringLiteral("VANTORIM/LOGIN")), login);
    EXPECT_EQ(tabela().value(QStringLiteral("VANTORIM/PASSWORD")), senha);

    // A plain log-in is read as it is and written back marked.
    exec({QStringLiteral("UPDATE CONFIGURACAO SET VALOR = '777' WHERE SUBCHAVE = 'LOGIN'"),
          QStringLiteral("UPDATE CONFIGURACAO SET VALOR = 'abc' WHERE SUBCHAVE = 'PASSWORD'")});
    ASSERT_EQ(cfg->Ler(true), 0);
    EXPECT_EQ(cfg->LOGIN, QStringLiteral("777"));
    EXPECT_EQ(cfg->PASSWORD, QStringLiteral("abc"));
    EXPECT_FALSE(cfg->loginCifrado);
    ASSERT_EQ(cfg->Gravar(), 0);
    EXPECT_EQ(tabela().value(QStringLiteral("VANTORIM/LOGIN")), QStringLiteral("138") + cifrar(QStringLiteral("777")));
    EXPECT_EQ(tabela().value(QStringLiteral("VANTORIM/PASSWORD")), cifrar(QStringLiteral("abc")));
    // Reads the saved pair again to show that the new mark is recognised, so plain values are
    // converted by one save and load normally afterwards.
    ASSERT_EQ(cfg->Ler(true), 0);
    EXPECT_EQ(cfg->LOGIN, QStringLiteral("777"));
    EXPECT_TRUE(cfg->loginCifrado);

    // For the communication client, in the edition section of the file.
    cfg->PROGRAMAEXTERNO = 3;
    cfg->DATAATUCARGA = QStringLiteral("2024-05-06");
    // Stores the same enciphered pair as Gravar, but in the file, together with plain keys such as
    // PROGRAMAEXTERNO and DATAATUCARGA.
    ASSERT_EQ(cfg->Gravar_Antes_Conectar(), 0);
    core::IniFile f(ini());
    EXPECT_EQ(f.readString(QStringLiteral("VANTORIM"), QStringLiteral("LOGIN")),
              QStringLiteral("138") + cifrar(QStringLiteral("777")));
    EXPECT_EQ(f.readString(QStringLiteral("VANTORIM"), QStringLiteral("PASSWORD")), cifrar(QStringLiteral("abc")));
    EXPECT_EQ(f.readString(QStringLiteral("VANTORIM"), QStringLiteral("PROGRAMAEXTERNO")), QStringLiteral("3"));
    EXPECT_EQ(f.readString(QStringLiteral("VANTORIM"), QStringLiteral("DATAATUCARGA")), QStringLiteral("2024-05-06"));
}

// The marked form holds 16 characters; a longer log-in is refused rather
// than stored in a form no reader deciphers.
TEST_F(ConfigTest, ALogInTooLongForTheMarkedFormIsRefused)
{
    escreverIni("[VANTORIM]\r\n");
    linhas({{QStringLiteral("LOGIN"), QStringLiteral("1")}});
    Configuracao::Ref cfg;
    // Seventeen characters, one more than the marked form can hold.
    cfg->LOGIN = QStringLiteral("12345678901234567");
    cfg->CLIENTE = 8;
    EXPECT_EQ(cfg->Gravar(), -1);
    ASSERT_FALSE(sink.mensagens.isEmpty());
    EXPECT_EQ(sink.mensagens.last().texto,
              NaoGravar + QL + Verifique + QL
                  + QStringLiteral("Motivo: O código de usuário tem mais de 16 caracteres e não pode ser gravado cifrado."));
    EXPECT_EQ(tabela().value(QStringLiteral("VANTORIM/LOGIN")), QStringLiteral("1"));
    // The refusal concerns the log-in alone. CLIENTE is still saved as 8 and the old LOGIN row
    // keeps its 1, so a return of -1 does not mean that nothing was written.
    EXPECT_EQ(tabela().value(QStringLiteral("VANTORIM/CLIENTE")), QStringLiteral("8"));
    EXPECT_EQ(cfg->Gravar_Antes_Conectar(), -1);
    EXPECT_EQ(sink.mensagens.last().titulo, QStringLiteral("Atenção - Conectando no servidor de faturamento"));
    // The file had no LOGIN before, and the refused call must not leave a partial or plain one
    // behind.
    EXPECT_FALSE(core::IniFile(ini()).valueExists(QStringLiteral("VANTORIM"), QStringLiteral("LOGIN")));
}

// Gravar writes exactly the keys marked "W"; the others keep what the store had.
TEST_F(ConfigTest, GravarWritesTheWrittenKeysAndLeavesTheReadOnlyOnes)
{
    // Both stores are built from the list returned by config::chaves(), with 1 as the old value of
    // each key, so a key added there is covered without touching this test. The text 1 suits
    // integer and text fields alike.
    QByteArray arquivo = "[SORVANE]\r\nSUBMODEL=Q0005\r\n";
    QList<QPair<QString, QVariant>> valores;
    QString secaoAtual = QStringLiteral("SORVANE");
    for (const config::Chave &c : config::chaves()) {
        if (c.armazem == config::Armazem::Tabela) {
            valores.append({c.chave(), QStringLiteral("1")});
            continue;
        }
        // Keys with this flag are left out, since a 1 in SUBMODEL would replace the code Q0005
        // that selects the edition. The check below expects Q0005 for them.
        if (c.flags & config::SoNaCriacao)
            continue;
        const QString secao = config::secao(c.armazem, QStringLiteral("VANTORIM"));
        // A header is added only when the section changes. The tracking starts at SORVANE because
        // its header is already in the text.
        if (secao != secaoAtual)
            arquivo += "[" + secao.toUtf8() + "]\r\n";
        secaoAtual = secao;
        arquivo += c.chave().toUtf8() + "=1\r\n";
    }
    testsupport::writeFile(ini(), arquivo);
    linhas(valores);
    Configuracao::Ref cfg;
    // Stops here if loading complained, since a partly loaded object would make the comparison
    // after Gravar meaningless.
    ASSERT_TRUE(sink.mensagens.isEmpty()) << sink.mensagens.first().texto.toStdString();

    // Gives each plain text or integer field a value different from the stored 1. Here campo holds
    // a pointer to member, and std::get throws if its type does not match tipo.
    for (const config::Chave &c : config::chaves()) {
        if (c.tipo == config::Tipo::Texto)
            cfg.get()->*std::get<QString Configuracao::*>(c.campo) = QStringLiteral("novo");
        else if (c.tipo == config::Tipo::Inteiro || c.tipo == config::Tipo::InteiroIni)
            cfg.get()->*std::get<int Configuracao::*>(c.campo) = 2;
    }
    ASSERT_EQ(cfg->Gravar(), 0);

    const auto t = tabela();
    core::IniFile f(ini());
    int gravadas = 0;
    for (const config::Chave &c : config::chaves()) {
        // Must skip the same kinds as the loop that set the fields. Those of other kinds were not
        // changed, so there is no known new value to expect.
        if (c.tipo != config::Tipo::Texto && c.tipo != config::Tipo::Inteiro && c.tipo != config::Tipo::InteiroIni)
            continue;
        const QString novo = c.tipo == config::Tipo::Texto ? QStringLiteral("novo") : QStringLiteral("2");
        // Three outcomes: a written key shows the new value, a read-only key still shows 1, and a
        // creation-only key still shows Q0005.
        const QString esperado = c.gravada() ? novo : (c.flags & config::SoNaCriacao ? QStringLiteral("Q0005") : QStringLiteral("1"));
        const QString obtido = c.armazem == config::Armazem::Tabela
            ? t.value(QStringLiteral("VANTORIM/") + c.chave())
            : f.readString(config::secao(c.armazem, QStringLiteral("VANTORIM")), c.chave());
        EXPECT_EQ(obtido, esperado) << c.nome;
        gravadas += c.gravada();
    }
    // Guards the loop itself: if the list or its flags shrank, the comparisons above could pass
    // while checking very little.
    EXPECT_GT(gravadas, 70);

    // A few keys as the settings table has them.
    const auto gravada = [](const char *nome) {
        for (const config::Chave &c : config::chaves())
            if (qstrcmp(c.nome, nome) == 0)
                return c.gravada();
        return false;
    };
    // Fixed names, independent of the flags the loop relied on, so that a flag changed by mistake
    // is noticed. INTERVALODIACARGA is checked only here, as its list type is skipped above.
    for (const char *w : {"CLIENTE", "DATAATUCARGA", "DIR3", "DIR4", "GRAVARARQUIVOVERSOES", "ATUALIZACAOAUTOMATICA",
                          "OPTIONS", "ERRORFILENAME", "FLAGATAULIZACAOBANCO", "INTERVALODIACARGA", "APAGARDB"})
        EXPECT_TRUE(gravada(w)) << w;
    for (const char *ro : {"TIPOPROGRAMA", "DESCONTOPRAZOUNICO", "BLOCKSIZE", "SUBEMPRESA", "DIR1", "DIR2", "DATABASE",
                           "DIRETORIOBPL", "NUMDIASUSUARIODESATUALIZADO", "ARMAZENARCONFIGURACAOREGIONAL",
                           "MINIMOBUSCAPRODUTOS", "PACOTES_ALTO_PRIMEIRABUSCA", "SUBMODEL"})
        EXPECT_FALSE(gravada(ro)) << ro;
}

TEST_F(ConfigTest, EncipheredFileValuesAreDecipheredAndVersionsFlagUpperCased)
{
    // Only DATABASE and DBANAME are given as cipher text. DATABASEPASSWORD is absent and must load
    // as empty text, not fail to decipher.
    escreverIni("[VANTORIM]\r\nDATABASE=" + cifrar(QStringLiteral("C:\\Q\\DB\\QUILLOTRA.FDB")).toUtf8()
                + "\r\nDBANAME=" + cifrar(QStringLiteral("SYSDBA")).toUtf8() + "\r\nGRAVARARQUIVOVERSOES=sim\r\n"
                + "NUMDIASUSUARIODESATUALIZADO=abc\r\n");
    linhas({{QStringLiteral("SUBEMPRESA"), cifrar(QStringLiteral("0042"))}});
    Configuracao::Ref cfg;
    EXPECT_TRUE(sink.mensagens.isEmpty());
    EXPECT_EQ(cfg->DATABASE, QStringLiteral("C:\\Q\\DB\\QUILLOTRA.FDB"));
    EXPECT_EQ(cfg->DBANAME, QStringLiteral("SYSDBA"));
    EXPECT_TRUE(cfg->DATABASEPASSWORD.isEmpty());
    EXPECT_EQ(cfg->SUBEMPRESA, QStringLiteral("0042"));
    EXPECT_EQ(cfg->GRAVARARQUIVOVERSOES, QStringLiteral("SIM"));
    EXPECT_EQ(cfg->NUMDIASUSUARIODESATUALIZADO, 0);   // the INI reader's own reading

    // A value that is not cipher text fails Ler with its reason.
    core::IniFile(ini()).writeString(QStringLiteral("VANTORIM"), QStringLiteral("DBANAME"), QStringLiteral("ZZ"));
    EXPECT_EQ(cfg->Ler(true), -1);
    EXPECT_TRUE(sink.mensagens.last().texto.startsWith(NaoLer + QL + Verifique + QL + QStringLiteral("Motivo: ")));
}

// Another program writes FERROLO.INI while this one saves: no key is lost.
TEST_F(ConfigTest, KeysWrittenByAnotherProcessMeanwhileSurviveGravar)
{
    escreverIni("[VANTORIM]\r\nSERVERIP=1.2.3.4\r\n");
    Configuracao::Ref cfg;
    QProcess escritor;
    // The arguments are the file, the section, the key prefix and the number of keys. The helper
    // program writes OUTRO0 to OUTRO149, each with the text valor and its number.
    escritor.start(QStringLiteral(Q_TEST_INI_WRITER),
                   {ini(), QStringLiteral("VANTORIM"), QStringLiteral("OUTRO"), QStringLiteral("150")});
    ASSERT_TRUE(escritor.waitForStarted());
    int gravacoes = 0;
    bool terminou = false;
    do {
        cfg->SERVERIP = QStringLiteral("10.0.0.%1").arg(gravacoes);
        ASSERT_EQ(cfg->Gravar(), 0);
        ++gravacoes;
        // The call waitForFinished(0) does not block, but lets QProcess notice the end without an
        // event loop. Once true, terminou stays true.
        terminou = terminou || escritor.state() == QProcess::NotRunning || escritor.waitForFinished(0);
    } while (!terminou || gravacoes < 2);
    ASSERT_EQ(escritor.exitStatus(), QProcess::NormalExit);
    // A writer that failed would leave keys out by itself, so its success is settled before
    // missing keys are blamed on Gravar.
    ASSERT_EQ(escritor.exitCode(), 0);

    core::IniFile f(ini());
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(f.readString(QStringLiteral("VANTORIM"), QStringLiteral("OUTRO%1").arg(i)),
                  QStringLiteral("valor %1").arg(i));
    EXPECT_EQ(f.readString(QStringLiteral("VANTORIM"), QStringLiteral("SERVERIP")),
              QStringLiteral("10.0.0.%1").arg(gravacoes - 1));
    EXPECT_EQ(f.readString(QStringLiteral("SORVANE"), QStringLiteral("SUBMODEL")), QStringLiteral("Q0005"));
}

// Table writes the database refuses make Gravar fail; the file is still written.
TEST_F(ConfigTest, ARefusedTableWriteIsAFailure)
{
    escreverIni("[VANTORIM]\r\n");
    linhas({{QStringLiteral("CLIENTE"), QStringLiteral("1")}});
    // The trigger covers INSERT as well as UPDATE because COMPACTAR has no row yet and Gravar has
    // to add one.
    exec({QStringLiteral("CREATE EXCEPTION E_RUIM 'valor recusado'"),
          QStringLiteral("CREATE TRIGGER CONFIGURACAO_RUIM FOR CONFIGURACAO BEFORE INSERT OR UPDATE AS BEGIN"
                         " IF (NEW.SUBCHAVE = 'COMPACTAR') THEN EXCEPTION E_RUIM; END")});
    Configuracao::Ref cfg;
    cfg->CLIENTE = 4;
    cfg->MASKPED = QStringLiteral("*.*");
    EXPECT_EQ(cfg->Gravar(), -1);
    ASSERT_FALSE(sink.mensagens.isEmpty());
    EXPECT_TRUE(sink.mensagens.last().texto.startsWith(NaoGravar + QL + Verifique + QL + QStringLiteral("Motivo: ")));
    EXPECT_TRUE(sink.mensagens.last().texto.contains(QStringLiteral("valor recusado")));
    // Unlike the first filling, a refused key does not undo the others: CLIENTE is saved as 4
    // although Gravar returns -1.
    EXPECT_EQ(tabela().value(QStringLiteral("VANTORIM/CLIENTE")), QStringLiteral("4"));
    EXPECT_EQ(core::IniFile(ini()).readString(QStringLiteral("VANTORIM"), QStringLiteral("MASKPED")), QStringLiteral("*.*"));
}

TEST_F(ConfigTest, GetExitCodeCases)
{
    escreverIni("[VANTORIM]\r\n");
    linhas({{QStringLiteral("CLIENTE"), QStringLiteral("1")}});
    Configuracao::Ref cfg;
    const QString pasta = dir.path() + QStringLiteral("/retorno");
    // A folder with a file's name is a path that exists but cannot be opened for reading, and it
    // needs no special permissions.
    QDir().mkpath(pasta + QStringLiteral("/diretorio.txt"));
    testsupport::writeFile(pasta + QStringLiteral("/doze.txt"), "12\r\nresto\r\n");
    testsupport::writeFile(pasta + QStringLiteral("/letras.txt"), "abc\r\n");
    // Only the first line counts. It is empty here, so the result is 0 and the 99 below it is
    // ignored, as is resto after the 12.
    testsupport::writeFile(pasta + QStringLiteral("/vazio.txt"), "\r\n99\r\n");
    testsupport::writeFile(pasta + QStringLiteral("/nada.txt"), "");
    testsupport::writeFile(pasta + QStringLiteral("/brancos.txt"), " 30 \n");
    // No name, or only blanks, means 0; a named file that is absent means 9999; text that is not a
    // number means 44 with a message. Blanks around the name and around the number are dropped.
    const struct { QString nome; int codigo; QString mensagem; } casos[] = {
        {QString(), 0, {}},
        {QStringLiteral("   "), 0, {}},
        {pasta + QStringLiteral("/falta.txt"), 9999, {}},
        {pasta + QStringLiteral("/doze.txt"), 12, {}},
        {QStringLiteral(" ") + pasta + QStringLiteral("/doze.txt "), 12, {}},
        {pasta + QStringLiteral("/brancos.txt"), 30, {}},
        {pasta + QStringLiteral("/vazio.txt"), 0, {}},
        {pasta + QStringLiteral("/nada.txt"), 0, {}},
        {pasta + QStringLiteral("/letras.txt"), 44,
         QStringLiteral("Não foi possível ler \"%1\"").arg(pasta + QStringLiteral("/letras.txt"))},
        // Exists but cannot be read: 44, never 0 (which would count as success).
        {pasta + QStringLiteral("/diretorio.txt"), 44,
         QStringLiteral("Não foi possível ler \"%1\"").arg(pasta + QStringLiteral("/diretorio.txt")) + QL
             + QStringLiteral("Motivo: ")},
    };
    for (const auto &c : casos) {
        sink.mensagens.clear();
        cfg->ERRORFILENAME = c.nome;
        EXPECT_EQ(cfg->getExitCode(), c.codigo) << c.nome.toStdString();
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(sink.mensagens.isEmpty()) << c.nome.toStdString();
        } else {
            ASSERT_EQ(sink.mensagens.size(), 1) << c.nome.toStdString();
            EXPECT_EQ(sink.mensagens[0].tipo, QStringLiteral("ERRO"));
            EXPECT_EQ(sink.mensagens[0].titulo, QStringLiteral("Atenção"));
            EXPECT_TRUE(sink.mensagens[0].texto.startsWith(c.mensagem)) << sink.mensagens[0].texto.toStdString();
            // For the folder, the text after Motivo is not known here, so only the beginning is
            // compared. The other message is fixed and must match in full.
            if (!c.mensagem.contains(QStringLiteral("Motivo"))) {
                EXPECT_EQ(sink.mensagens[0].texto, c.mensagem);
            }
        }
    }
}

TEST_F(ConfigTest, CargaExpiradaAsksOnlyForAStaleLoad)
{
    // DATAATUCARGATMP gets a value so that its clearing can be seen in the file at the end.
    escreverIni("[VANTORIM]\r\nNUMDIASUSUARIODESATUALIZADO=10\r\nDATAATUCARGATMP=x\r\n");
    linhas({{QStringLiteral("CLIENTE"), QStringLiteral("1")}});
    Configuracao::Ref cfg;
    const QDate hoje = QDate::currentDate();
    // Gives a date relative to today as text, so the cases do not age. Negative numbers lie in the
    // past.
    const auto data = [&](int dias) { return hoje.addDays(dias).toString(QStringLiteral("yyyy-MM-dd")); };
    // With a limit of 10, a distance of 11 days asks and one of 10 does not, and a date 11 days
    // ahead counts like one 11 days back. A limit of 0, APAGARDB at 1, a connection error or a
    // blank date each suppress the question.
    const struct { int limite; QString carga; QString apagar; int erro; bool pergunta; } casos[] = {
        {10, data(-11), QStringLiteral("0"), 0, true},
        {10, data(11), QStringLiteral("0"), 0, true},
        {10, data(-10), QStringLiteral("0"), 0, false},
        {0, data(-400), QStringLiteral("0"), 0, false},
        {10, data(-11), QStringLiteral("1"), 0, false},
        {10, data(-11), QStringLiteral("0"), 1, false},
        {10, QStringLiteral(" "), QStringLiteral("0"), 0, false},
    };
    // Answering no keeps cargaCompletaAceita false, while cargaExpirada still returns true: its
    // result tells that the load is stale, not what the user chose.
    sink.sim = false;
    for (const auto &c : casos) {
        sink.perguntas.clear();
        cfg->NUMDIASUSUARIODESATUALIZADO = c.limite;
        cfg->DATAATUCARGA = c.carga;
        cfg->APAGARDB = c.apagar;
        cfg->ERROCONEXAOPEDIDO = c.erro;
        EXPECT_EQ(cfg->cargaExpirada(), c.pergunta) << c.carga.toStdString();
        // The flag must also return to false when no question is asked, since the same object runs
        // through the cases and an earlier one set it.
        EXPECT_EQ(cfg->cargaExpiradaAviso, c.pergunta);
        EXPECT_FALSE(cfg->cargaCompletaAceita);
        EXPECT_EQ(sink.perguntas.size(), c.pergunta ? 1 : 0);
    }
    sink.perguntas.clear();
    // Now the answer is yes, which asks for a full load: APAGARDB becomes 1, the load dates are
    // emptied and the change is saved at once, without a call to Gravar here.
    sink.sim = true;
    cfg->NUMDIASUSUARIODESATUALIZADO = 10;
    cfg->APAGARDB = QStringLiteral("0");
    cfg->ERROCONEXAOPEDIDO = 0;
    cfg->DATAATUCARGA = data(-30);
    cfg->DATAATUPEDIDO = data(-30);
    EXPECT_TRUE(cfg->cargaExpirada());
    ASSERT_EQ(sink.perguntas.size(), 1);
    EXPECT_EQ(sink.perguntas[0].titulo, QStringLiteral("Alerta de carga desatualizada"));
    EXPECT_EQ(sink.perguntas[0].texto,
              QStringLiteral("Caro cliente, sua base de dados está desatualizada por mais de 10 dia(s), portanto ") + QL
                  + QStringLiteral("será necessário efetuar uma carga completa para atualizar a base de dados") + QL
                  + QStringLiteral("antes de criar ou importar novos pedidos") + QL
                  + QStringLiteral("Deseja efetuar uma nova conexão neste momento?"));
    EXPECT_TRUE(cfg->cargaCompletaAceita);
    EXPECT_EQ(cfg->APAGARDB, QStringLiteral("1"));
    EXPECT_TRUE(cfg->DATAATUCARGA.isEmpty());
    EXPECT_TRUE(cfg->DATAATUPEDIDOTMP.isEmpty());
    // Saved.
    core::IniFile f(ini());
    EXPECT_EQ(f.readString(QStringLiteral("VANTORIM"), QStringLiteral("APAGARDB")), QStringLiteral("1"));
    // The fallback ? would be returned if the key were gone, so an empty result shows that the key
    // is still there with no value.
    EXPECT_EQ(f.readString(QStringLiteral("VANTORIM"), QStringLiteral("DATAATUCARGATMP"), QStringLiteral("?")), QString());
    EXPECT_EQ(tabela().value(QStringLiteral("VANTORIM/DATAATUCARGA")), QString());
}

TEST_F(ConfigTest, CargaExpiradaTextOfTheOtherEditions)
{
    // Code Q0012 selects the section QUORVELDA, so the table row has to carry that name instead of
    // the fixture's default. Five days against a limit of 1 makes the load stale.
    escreverIni("[QUORVELDA]\r\nNUMDIASUSUARIODESATUALIZADO=1\r\n", "Q0012");
    linhas({{QStringLiteral("DATAATUCARGA"), QDate::currentDate().addDays(-5).toString(QStringLiteral("yyyy-MM-dd"))}},
           QStringLiteral("QUORVELDA"));
    Configuracao::Ref cfg;
    sink.sim = false;
    EXPECT_TRUE(cfg->cargaExpirada());
    ASSERT_EQ(sink.perguntas.size(), 1);
    // This edition's question also mentions sending orders, where the VANTORIM text speaks only of
    // creating or importing them.
    EXPECT_TRUE(sink.perguntas[0].texto.contains(QL + QStringLiteral("antes de criar, importar ou enviar novos pedidos") + QL));
}

TEST_F(ConfigTest, AtualizarConfiguracaoCopiesPushedKeysOnce)
{
    // ATUALIZARINI=SIM switches the copy on. CLIENTE has a row to be replaced, and NOVACHAVE has
    // none and must be added.
    escreverIni("[VANTORIM]\r\n[ATUALIZAR]\r\nATUALIZARINI=SIM\r\nCLIENTE=7\r\nNOVACHAVE=valor novo\r\n");
    linhas({{QStringLiteral("CLIENTE"), QStringLiteral("1")}});
    Configuracao::Ref cfg;
    // The object already holds 7 and not the row's old 1, so the pushed keys take effect in the
    // very creation that copies them.
    EXPECT_EQ(cfg->CLIENTE, 7);
    const auto t = tabela();
    EXPECT_EQ(t.value(QStringLiteral("VANTORIM/CLIENTE")), QStringLiteral("7"));
    EXPECT_EQ(t.value(QStringLiteral("VANTORIM/NOVACHAVE")), QStringLiteral("valor novo"));
    // The switch itself is not a setting and must not become a row. Removing the whole section is
    // what keeps the copy from happening again.
    EXPECT_FALSE(t.contains(QStringLiteral("VANTORIM/ATUALIZARINI")));
    EXPECT_FALSE(core::IniFile(ini()).sectionExists(QStringLiteral("ATUALIZAR")));

    // With NAO the call succeeds without doing anything: the 9 is not copied and the section is
    // left in the file.
    core::IniFile(ini()).writeString(QStringLiteral("ATUALIZAR"), QStringLiteral("ATUALIZARINI"), QStringLiteral("NAO"));
    core::IniFile(ini()).writeString(QStringLiteral("ATUALIZAR"), QStringLiteral("CLIENTE"), QStringLiteral("9"));
    EXPECT_EQ(cfg->AtualizarConfiguracao(), 0);
    EXPECT_EQ(tabela().value(QStringLiteral("VANTORIM/CLIENTE")), QStringLiteral("7"));
    EXPECT_TRUE(core::IniFile(ini()).sectionExists(QStringLiteral("ATUALIZAR")));
}

TEST_F(ConfigTest, DumpSurvivesANewDatabase)
{
    escreverIni("[VANTORIM]\r\n");
    Configuracao::Ref cfg;
    sink.mensagens.clear();
    // Creation filled the empty table from the file, so the rows have to be removed again before
    // the export can meet an empty table.
    exec({QStringLiteral("DELETE FROM CONFIGURACAO")});
    // An empty table is refused.
    EXPECT_EQ(cfg->ExportarDumpConfiguracao(), -1);
    ASSERT_EQ(sink.mensagens.size(), 1);
    esperaMensagem(sink.mensagens[0], QStringLiteral("AVIS"),
                   QStringLiteral("Não foi possível exportar as informações do Quillotra de Pedido referente ao arquivo de "
                                  "configuração!")
                       + QL + Verifique + QL + QStringLiteral("Motivo: Tabela de configurações vazia!"),
                   QStringLiteral("Atenção - Exportar tabela de configuração"));

    // Values that an XML dump could damage: a NULL that must not turn into empty text, markup
    // characters, a line break, accented letters, and blanks at both ends.
    linhas({{QStringLiteral("CLIENTE"), QStringLiteral("6")},
            {QStringLiteral("NULO"), QVariant()},
            {QStringLiteral("ESPECIAL"), QStringLiteral(" <a & \"b\">\r\nçã ")}});
    // A row of another section, because the dump covers the whole table and not just the edition.
    linhas({{QStringLiteral("X"), QStringLiteral("1")}}, QStringLiteral("OUTRA"));
    const auto antes = tabela();
    EXPECT_EQ(cfg->ExportarDumpConfiguracao(), 0);
    EXPECT_TRUE(QFile::exists(programa + QStringLiteral("Backup/DUMPCONFIGURACAO.XML")));
    // Gives up the last reference, so that the next Ref makes a new object and runs the steps of
    // creation, the restore among them.
    cfg.reset();

    // The full load brings an empty table; APAGARDB=1 restores the dump.
    exec({QStringLiteral("DELETE FROM CONFIGURACAO")});
    // One row with an old value keeps creation from filling the table from the file. It must give
    // way to the 6 in the dump.
    linhas({{QStringLiteral("CLIENTE"), QStringLiteral("0")}});
    core::IniFile(ini()).writeString(QStringLiteral("VANTORIM"), QStringLiteral("APAGARDB"), QStringLiteral("1"));
    sink.mensagens.clear();
    Configuracao::Ref novo;
    EXPECT_TRUE(sink.mensagens.isEmpty());
    EXPECT_EQ(tabela(), antes);
    EXPECT_EQ(novo->CLIENTE, 6);
    // The dump is removed once restored, so a later start cannot put old settings over newer ones.
    EXPECT_FALSE(QFile::exists(programa + QStringLiteral("Backup/DUMPCONFIGURACAO.XML")));
    EXPECT_EQ(novo->ImportarDumpConfiguracao(), 0);   // nothing left to import

    // A dump that is not a packet fails with its message and stays.
    testsupport::writeFile(programa + QStringLiteral("Backup/DUMPCONFIGURACAO.XML"), "lixo");
    EXPECT_EQ(novo->ImportarDumpConfiguracao(), -1);
    EXPECT_EQ(sink.mensagens.last().titulo, QStringLiteral("Atenção - Importar tabela de configuração"));
    EXPECT_TRUE(QFile::exists(programa + QStringLiteral("Backup/DUMPCONFIGURACAO.XML")));
    // A well-formed packet without rows is refused as well.
    testsupport::writeFile(programa + QStringLiteral("Backup/DUMPCONFIGURACAO.XML"),
                           "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>");
    EXPECT_EQ(novo->ImportarDumpConfiguracao(), -1);
    EXPECT_TRUE(sink.mensagens.last().texto.endsWith(QStringLiteral("Motivo: Arquivos de configuração vazia!")));
}

TEST_F(ConfigTest, PacketSizesFollowTheReadingLevel)
{
    escreverIni("[VANTORIM]\r\n");
    linhas({{QStringLiteral("CLIENTE"), QStringLiteral("1")}});
    Configuracao::Ref cfg;
    // Levels 0, 1 and 2 each set a fixed pair. Other levels, such as 3 and -1, leave the fields as
    // they were, at 33 and 44.
    const struct { int nivel; int primeira; int demais; } casos[] = {
        {0, 500, 200}, {1, 100, 100}, {2, 50, 10}, {3, 33, 44}, {-1, 33, 44},
    };
    for (const auto &c : casos) {
        // Both fields are set again in each round, or levels 3 and -1 would show what the round
        // before had left.
        cfg->PRIMEIRABUSCA = 33;
        cfg->DEMAISBUSCAS = 44;
        cfg->NIVELLEITURABANCO = c.nivel;
        cfg->setParametrosPacote();
        EXPECT_EQ(cfg->PRIMEIRABUSCA, c.primeira) << c.nivel;
        EXPECT_EQ(cfg->DEMAISBUSCAS, c.demais) << c.nivel;
    }
}

TEST_F(ConfigTest, RegionalSettingsAreKeptAndGivenBack)
{
    // Both stores hold settings that differ from the program's own, so the values checked after
    // creation cannot have come from them.
    escreverIni("[VANTORIM]\r\nARMAZENARCONFIGURACAOREGIONAL=2\r\n");
    linhas({{QStringLiteral("DECIMALSEPARATORCLIENTE"), QStringLiteral(";")}});
    Configuracao::Ref cfg;
    // The first creation forces the program's settings whatever the stores hold.
    EXPECT_EQ(cfg->DECIMALSEPARATORCLIENTE, QStringLiteral(","));
    EXPECT_EQ(cfg->THOUSANDERSEPARATORCLIENTE, QStringLiteral("."));
    EXPECT_EQ(cfg->DATESEPARATORCLIENTE, QStringLiteral("/"));
    EXPECT_EQ(cfg->ARMAZENARCONFIGURACAOREGIONAL, 0);

    // With a last argument of 1 only that number is kept and the separators are ignored, so the
    // decimal separator is still a comma. With 0 the given settings are taken over and saved to
    // the table.
    cfg->gravaConfiguracoesRegionaisCliente(u'.', u',', u'-', QStringLiteral("yyyy-MM-dd"), 1);
    EXPECT_EQ(cfg->ARMAZENARCONFIGURACAOREGIONAL, 1);
    EXPECT_EQ(cfg->DECIMALSEPARATORCLIENTE, QStringLiteral(","));
    cfg->gravaConfiguracoesRegionaisCliente(u'.', u',', u'-', QStringLiteral("yyyy-MM-dd"), 0);
    EXPECT_EQ(cfg->DECIMALSEPARATORCLIENTE, QStringLiteral("."));
    EXPECT_EQ(tabela().value(QStringLiteral("VANTORIM/SHORTDATEFORMATCLIENTE")), QStringLiteral("yyyy-MM-dd"));

    // A reference to the format shared by the whole process, so the calls below change it for
    // other tests too. The copy taken next is used to put it back.
    core::RegionalFormat &rf = core::RegionalFormat::current();
    const core::RegionalFormat antes = rf;
    cfg->voltaConfiguracoesRegionaisCliente();
    EXPECT_EQ(rf.decimalSeparator, QChar(u'.'));
    EXPECT_EQ(rf.dateSeparator, QChar(u'-'));
    EXPECT_EQ(rf.shortDateFormat, QStringLiteral("yyyy-MM-dd"));
    // Puts the earlier format back before the second half, so that any change made by the next
    // call would show.
    rf = antes;
    // With 1 the client's settings are not given back: the decimal separator stays as it was,
    // although the object still holds a full stop.
    cfg->ARMAZENARCONFIGURACAOREGIONAL = 1;
    cfg->voltaConfiguracoesRegionaisCliente();
    EXPECT_EQ(rf.decimalSeparator, antes.decimalSeparator);
}
