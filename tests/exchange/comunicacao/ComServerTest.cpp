// The bridge to the communication client, run against a stub client that
// records its arguments, folder and environment and the operation string
// FERROLO.INI holds while it runs, then exits with a chosen code.
#include "exchange/comunicacao/comunicacao.h"

#include "core/IniFile.h"
#include "foundation/config/Configuracao.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Messages.h"
#include "model/common/ModelTestFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <sys/resource.h>
#include <sys/stat.h>

#include <memory>

namespace {

// Stands in for the message boxes: each one becomes a line "kind|caption|text" in textos, so a
// test can check the exact wording or that nothing was shown at all.
struct Mensagens : Utils::MessageSink
{
    void show(const QString &kind, const QString &text, const QString &caption) override
    {
        textos << kind + u'|' + caption + u'|' + text;
    }
    // A question is answered with no and leaves no trace in textos.
    bool askYesNo(const QString &, const QString &) override { return false; }
    QStringList textos;
};

// The SUBMODEL code stands at the same position as the edition's name in the other list. The name
// must be in that list exactly as written: indexOf gives -1 for an unknown one, which is no valid
// position for at().
QString codigoEdicao(const QString &edicao)
{
    return Utils::CSubModelStr().at(Utils::CCompanyStr().indexOf(edicao));
}

// A test calls instalar() before it touches cfg or builds a ComServer, and cliente() before a run
// that is meant to start. The stub leaves args.txt, cwd.txt, env.txt and ini.txt beside itself,
// and registro(), noMomento() and opcoes() read them afterwards.
class ComServerTest : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        Utils::setMessageSink(&mensagens);
        dir2 = dir.path() + QStringLiteral("/carga");
        dir3 = dir.path() + QStringLiteral("/carga2");
        QDir().mkpath(dir2);
        QDir().mkpath(dir3);
    }

    void TearDown() override
    {
        // Members are destroyed only after TearDown, so without this the settings would outlive
        // the base fixture's tear-down.
        cfg.reset();
        // The sink is a member of this fixture and must not stay registered once the object is
        // gone.
        Utils::setMessageSink(nullptr);
        ModelTest::TearDown();
    }

    // FERROLO.INI of the edition (mode 0644, as an older installation left
    // it) and the settings made from it. (VANTORIM would take DIR3 and DIR4
    // from DIR2.)
    void instalar(const QString &nome = QStringLiteral("PELLINOR"), const QByteArray &mais = {})
    {
        edicao = nome;
        // programa ends with a slash, so file names are appended directly; dir2 and dir3 end
        // without one.
        const QString ini = programa + QStringLiteral("FERROLO.INI");
        // DIR4 has spaces in it so that the operation string shows how they are escaped.
        testsupport::writeFile(
            ini, "[SORVANE]\r\nSUBMODEL=" + codigoEdicao(edicao).toLatin1() + "\r\nERRORFILENAME=" + programa.toUtf8()
                     + "retorno.txt\r\n[" + edicao.toLatin1() + "]\r\nDIR1=" + dir.path().toUtf8() + "/envio\r\nDIR2="
                     + dir2.toUtf8() + "\r\nDIR3=" + dir3.toUtf8() + "\r\nDIR4=C:\\Arquivos de Programas\\X\r\n" + mais);
        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        // The edition and the file must both be in place before the settings are made.
        Utils::CompanyStr = edicao;
        cfg = std::make_unique<Configuracao::Ref>();
    }

    // The stub client Main in `pasta`.
    void cliente(const QString &pasta, int codigo)
    {
        // `pasta` must end with a slash, here and in registro() and noMomento().
        const QString script = pasta + QStringLiteral("Main");
        // The quoted "$@" writes one argument per line even if it holds spaces. FERROLO.INI is
        // copied before the sleep, so ini.txt shows it as it stood when the client started. ESPERA
        // comes from the inherited environment and is 0 when unset.
        testsupport::writeFile(
            script,
            "#!/bin/sh\n"
            "printf '%s\\n' \"$@\" > \"" + pasta.toUtf8() + "args.txt\"\n"
            "pwd > \"" + pasta.toUtf8() + "cwd.txt\"\n"
            "env > \"" + pasta.toUtf8() + "env.txt\"\n"
            "cp \"" + programa.toUtf8() + "FERROLO.INI\" \"" + pasta.toUtf8() + "ini.txt\"\n"
            "sleep ${ESPERA:-0}\n"
            "exit " + QByteArray::number(codigo) + "\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Dropping empty parts removes the piece after the last line break, but also any empty
    // argument the client was given.
    QStringList registro(const QString &pasta, const char *nome)
    {
        return QString::fromUtf8(testsupport::readFile(pasta + QLatin1String(nome))).split(u'\n', Qt::SkipEmptyParts);
    }

    // A key of FERROLO.INI as the client found it.
    QString noMomento(const QString &pasta, const QString &secao, const QString &chave)
    {
        return core::IniFile(pasta + QStringLiteral("ini.txt")).readString(secao, chave);
    }
    // Reads the stub's copy in the program folder, so it tells what the last run there saw, not
    // what FERROLO.INI holds now.
    QString opcoes() { return noMomento(programa, QStringLiteral("RUNTIME"), QStringLiteral("OPTIONS")); }

    // This row gives the operation string its NUMPROXPEDIDO part; a test that leaves it out gets a
    // string that goes straight on to the discount.
    void usuario(int proximo)
    {
        testsupport::insert(banco(), QStringLiteral("USUARIO"),
                            {{"CODUSUARIO", 1}, {"CODLICENCA", 5}, {"NUMPROXPEDIDO", proximo}, {"REMOVIDO", 0}});
    }

    // Asks the database and not the settings object, so it sees what was really stored for the
    // edition.
    int erroConexaoPedido()
    {
        return testsupport::scalar(banco(), QStringLiteral("SELECT VALOR FROM CONFIGURACAO WHERE CHAVE = :E "
                                                            "AND SUBCHAVE = 'ERROCONEXAOPEDIDO'"),
                                   {{"E", edicao}})
            .toInt();
    }

    Mensagens mensagens;
    QString edicao;
    QString dir2, dir3;
    std::unique_ptr<Configuracao::Ref> cfg;
};

TEST(ComServerOpcoes, OperationStringInItsOrder)
{
    using comunicacao::DadosOpcoes;
    // The user part brings its own semicolon, so an empty one leaves no stray separator. In the
    // second case each space of the last folder becomes two backslashes and an underscore, while
    // the backslashes already there stay single. The third has the edition in lower case and still
    // gets the partner code, spaces included; in the fourth a code of blanks alone drops the whole
    // part.
    const struct
    {
        DadosOpcoes dados;
        const char *esperado;
    } casos[] = {
        {{"pedido", "VANTORIM", "ABC", ";NUMPROXPEDIDO=15", 0, 1, "0", "C:\\Loads2", "C:\\Loads2"},
         "OPERACAO=pedido;NUMPROXPEDIDO=15;DESCONTOPRAZOUNICO=0;EXTRA_CARGAFDB=1;EXTRA_APAGARDB=0;"
         "DIRETORIODICIONARIO=C:\\Loads2;DIRETORIOCOMPLETODICIONARIO=C:\\Loads2"},
        // No user: straight from the operation to the discount.
        {{"carga", "VANTORIM", "", "", 2, 0, "1", "D3", "C:\\Arquivos de Programas\\X"},
         "OPERACAO=carga;DESCONTOPRAZOUNICO=2;EXTRA_CARGAFDB=0;EXTRA_APAGARDB=1;"
         "DIRETORIODICIONARIO=D3;DIRETORIOCOMPLETODICIONARIO=C:\\Arquivos\\\\_de\\\\_Programas\\X"},
        // The partner code goes as stored, in the QUORVELDA edition only.
        {{"retorno", "quorvelda", " V1 ", ";NUMPROXPEDIDO=3", 0, 1, "0", "", ""},
         "OPERACAO=retorno;VESPERCLUBE= V1 ;NUMPROXPEDIDO=3;DESCONTOPRAZOUNICO=0;EXTRA_CARGAFDB=1;"
         "EXTRA_APAGARDB=0;DIRETORIODICIONARIO=;DIRETORIOCOMPLETODICIONARIO="},
        {{"retorno", "QUORVELDA", "   ", "", 0, 1, "0", "", ""},
         "OPERACAO=retorno;DESCONTOPRAZOUNICO=0;EXTRA_CARGAFDB=1;EXTRA_APAGARDB=0;DIRETORIODICIONARIO=;"
         "DIRETORIOCOMPLETODICIONARIO="},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(comunicacao::montaOpcoes(c.dados), QString::fromLatin1(c.esperado));
    }
}

// One order run: load files of the other kind stay, the client gets its
// argument vector in the program folder and finds the operation string in
// FERROLO.INI, its exit code is the result, the order run is marked pending,
// and the file holding the log-in is the owner's only.
TEST_F(ComServerTest, OrderRunThroughTheClient)
{
    usuario(15);
    instalar();
    cliente(programa, 7);
    (*cfg)->DATAATUCARGA = QStringLiteral("2024-05-06");
    (*cfg)->PASSWORD = QStringLiteral("s3nha");
    // An order run clears what mode 1 of apagaArquivosCarga() clears: the .TBL file goes and the
    // .atu file stays.
    testsupport::writeFile(dir2 + QStringLiteral("/velho.TBL"), "x");
    testsupport::writeFile(dir2 + QStringLiteral("/fica.atu"), "x");

    ComServer com(programa);
    EXPECT_EQ(com.empresa, QStringLiteral("PELLINOR"));
    EXPECT_EQ(com.dir2, dir2);
    com.ConectarServidor(com, QStringLiteral("pedido"));

    // The client is given the resolved path, which differs from programa when the temporary folder
    // is reached through a symbolic link.
    const QString ini = QFileInfo(programa + QStringLiteral("FERROLO.INI")).canonicalFilePath();
    EXPECT_EQ(registro(programa, "args.txt"),
              QStringList({QStringLiteral("-servico=nao"), QStringLiteral("-ini=") + ini,
                           QStringLiteral("-company=PELLINOR")}));
    // pwd prints no closing slash, so the one in programa is cut off.
    EXPECT_EQ(registro(programa, "cwd.txt"), QStringList(programa.chopped(1)));
    const QString esperadas = QStringLiteral("OPERACAO=pedido;NUMPROXPEDIDO=15;DESCONTOPRAZOUNICO=0;"
                                          "EXTRA_CARGAFDB=1;EXTRA_APAGARDB=0;DIRETORIODICIONARIO=")
        + dir3 + QStringLiteral(";DIRETORIOCOMPLETODICIONARIO=C:\\Arquivos\\\\_de\\\\_Programas\\X");
    EXPECT_EQ(opcoes(), esperadas);
    // The keys written for the client before it starts.
    EXPECT_EQ(noMomento(programa, edicao, QStringLiteral("DATAATUCARGA")), QStringLiteral("2024-05-06"));
    EXPECT_TRUE(noMomento(programa, edicao, QStringLiteral("LOGIN")).startsWith(QStringLiteral("138")));
    // Two checks, since either alone could pass wrongly: something was written, and it is not the
    // plain text.
    EXPECT_FALSE(noMomento(programa, edicao, QStringLiteral("PASSWORD")).isEmpty());
    EXPECT_NE(noMomento(programa, edicao, QStringLiteral("PASSWORD")), QStringLiteral("s3nha"));
    // 7 cannot be mistaken for a result left at 0.
    EXPECT_EQ(com.codigoSaida, 7);
    EXPECT_TRUE(com.concluido);
    EXPECT_EQ(erroConexaoPedido(), 1);
    EXPECT_FALSE(QFile::exists(dir2 + QStringLiteral("/velho.TBL")));
    EXPECT_TRUE(QFile::exists(dir2 + QStringLiteral("/fica.atu")));
    // The mask keeps the bits of group and others alone. instalar() gave both the right to read,
    // so the run itself must have taken it away.
    EXPECT_EQ(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'\n').toStdString();
}

// Only "pedido" exactly marks an order run pending.
TEST_F(ComServerTest, CapitalisedOrderRunIsNotMarked)
{
    instalar();
    cliente(programa, 0);
    ComServer com(programa);
    com.ConectarServidor(com, QStringLiteral("Pedido"));
    EXPECT_EQ(erroConexaoPedido(), 0);
    EXPECT_TRUE(opcoes().startsWith(QStringLiteral("OPERACAO=Pedido;DESCONTO")));
}

// Mode 0 removes the .atu files of both folders. Mode 1 removes .TBL, .SQL and .FDB from dir2 but
// only .TBL from dir3, so i.SQL stays there. Mode 2 removes nothing. The case of the extension
// does not count: g.ATU goes in mode 0 and e.tbl in mode 1.
TEST_F(ComServerTest, OldLoadFilesByLoadKind)
{
    instalar();
    const QStringList dir2Arquivos = {"a.atu", "b.TBL", "c.SQL", "d.FDB", "e.tbl", "f.txt"};
    const QStringList dir3Arquivos = {"g.ATU", "h.TBL", "i.SQL"};
    const struct
    {
        int modo;
        QStringList ficam2, ficam3;
    } casos[] = {
        {0, {"b.TBL", "c.SQL", "d.FDB", "e.tbl", "f.txt"}, {"h.TBL", "i.SQL"}},
        {1, {"a.atu", "f.txt"}, {"g.ATU", "i.SQL"}},
        {2, dir2Arquivos, dir3Arquivos},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modo);
        // Written again for each mode, because the one before has removed some of them.
        for (const QString &n : dir2Arquivos)
            testsupport::writeFile(dir2 + u'/' + n, "x");
        for (const QString &n : dir3Arquivos)
            testsupport::writeFile(dir3 + u'/' + n, "x");
        ComServer com(programa);
        com.apagaArquivosCarga(c.modo);
        QStringList ficam2 = c.ficam2, ficam3 = c.ficam3;
        // Brings the expected names into the order of entryList. Their first letters all differ,
        // so it does not matter how capitals are sorted.
        ficam2.sort();
        ficam3.sort();
        EXPECT_EQ(QDir(dir2).entryList(QDir::Files, QDir::Name), ficam2);
        EXPECT_EQ(QDir(dir3).entryList(QDir::Files, QDir::Name), ficam3);
    }
}

// Enrolment without a usable password ends with 44 whatever the client said.
TEST_F(ComServerTest, EnrolmentWithoutPasswordIs44)
{
    instalar();
    // A lone dash between spaces counts as no password, and the operation matches in either case.
    // 44 replaces the client's 0 as well as its 3. With a password the 3 comes through, and a
    // "retorno" run keeps its 5 even without one.
    const struct
    {
        const char *operacao;
        const char *senha;
        int cliente;
        int esperado;
    } casos[] = {
        {"registro", " - ", 0, 44}, {"REGISTRO", "", 3, 44}, {"registro", "s3nha", 3, 3}, {"retorno", "", 5, 5},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.operacao + std::string(" [") + c.senha + "]");
        (*cfg)->PASSWORD = QString::fromLatin1(c.senha);
        // The stub is rewritten in each round to carry that round's exit code.
        cliente(programa, c.cliente);
        ComServer com(programa);
        com.ConectarServidor(com, QString::fromLatin1(c.operacao));
        EXPECT_EQ(com.codigoSaida, c.esperado);
        // The password never reaches the client's command line or environment.
        if (qstrlen(c.senha) > 3) {
            // Only the real password is longer than three characters. The empty one has to be left
            // out, as every string contains it.
            EXPECT_FALSE(registro(programa, "args.txt").join(u' ').contains(QLatin1String(c.senha)));
            EXPECT_FALSE(registro(programa, "env.txt").join(u' ').contains(QLatin1String(c.senha)));
        }
    }
}

// The partner code goes with one run of the QUORVELDA edition, then it is cleared.
TEST_F(ComServerTest, PartnerCodeIsSentOnce)
{
    instalar(QStringLiteral("QUORVELDA"));
    (*cfg)->VESPERCLUBE = QStringLiteral("VC9");
    cliente(programa, 0);
    {
        ComServer com(programa);
        com.ConectarServidor(com, QStringLiteral("carga"));
    }
    // Has to be read before the second run, whose stub overwrites ini.txt.
    EXPECT_TRUE(opcoes().startsWith(QStringLiteral("OPERACAO=carga;VESPERCLUBE=VC9;DESC")));
    // value() gives an empty string if the client recorded fewer arguments, so the check fails
    // without stopping the program.
    EXPECT_EQ(registro(programa, "args.txt").value(2), QStringLiteral("-company=QUORVELDA"));
    EXPECT_TRUE((*cfg)->VESPERCLUBE.isEmpty());
    {
        ComServer com(programa);
        com.ConectarServidor(com, QStringLiteral("carga"));
    }
    EXPECT_TRUE(opcoes().startsWith(QStringLiteral("OPERACAO=carga;DESC")));
}

// A folder without FERROLO.INI: the box names it and the client gets an empty -ini=.
TEST_F(ComServerTest, MissingConfigurationFile)
{
    instalar();
    // The stub is put in this folder too, while FERROLO.INI exists only in programa.
    const QString outra = dir.path() + QStringLiteral("/outra/");
    QDir().mkpath(outra);
    cliente(outra, 0);
    ComServer com(outra);
    EXPECT_TRUE(com.arquivoIni.isEmpty());
    // Must stop the test here, since first() needs a list that is not empty.
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_EQ(mensagens.textos.first(),
              QStringLiteral("ERRO|Erro|Arquivo INI nao encontrado: ") + outra + QStringLiteral("FERROLO.INI"));
    com.ConectarServidor(com, QStringLiteral("carga"));
    // The argument is kept with nothing after the equals sign, so the edition stays in third
    // place.
    EXPECT_EQ(registro(outra, "args.txt"),
              QStringList({QStringLiteral("-servico=nao"), QStringLiteral("-ini="), QStringLiteral("-company=PELLINOR")}));
}

TEST_F(ComServerTest, ClientThatCannotStartRaises)
{
    // No cliente() here, so the folder has no Main to start.
    instalar();
    ComServer com(programa);
    EXPECT_THROW(com.ConectarServidor(com, QStringLiteral("carga")), Utils::Erro);
    EXPECT_FALSE(com.concluido);
}

// While the client runs, timers keep firing and the wait costs no processor.
TEST_F(ComServerTest, WaitKeepsEventsFlowingWithoutSpinning)
{
    instalar();
    cliente(programa, 0);
    qputenv("ESPERA", "0.6");
    int disparos = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++disparos; });
    timer.start(50);
    ComServer com(programa);
    rusage antes {}, depois {};
    // RUSAGE_SELF counts this process alone; the stub's own processor time stays out of it.
    getrusage(RUSAGE_SELF, &antes);
    QElapsedTimer relogio;
    relogio.start();
    com.ConectarServidor(com, QStringLiteral("carga"));
    const qint64 decorrido = relogio.elapsed();
    getrusage(RUSAGE_SELF, &depois);
    // The variable belongs to the whole test process, and the stubs of later tests would wait as
    // well.
    qunsetenv("ESPERA");
    // User and system time together in milliseconds: 1 s and 250000 µs give 1250.
    const auto ms = [](const rusage &r) {
        return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000;
    };
    EXPECT_GE(decorrido, 600);
    // A 50 ms timer could fire about 12 times in 600 ms; 5 leaves room for a slow machine, yet a
    // wait that blocks the event loop would give none.
    EXPECT_GE(disparos, 5);
    // A loop that spins would use about as much processor time as the 600 ms it waits, twice this
    // limit.
    EXPECT_LT(ms(depois) - ms(antes), 300);
}

} // namespace
