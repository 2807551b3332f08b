// The built program started as a process in a program folder of its own:
// FERROLO.INI, a copy of the reference database, its boxes written to a file.
#include "cipher/Criptografa.h"
#include "core/IniFile.h"
#include "platform/Process.h"
#include "support/TempDir.h"
#include "support/db/TestDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>

#include <gtest/gtest.h>

namespace {

// Serves both as the section of FERROLO.INI and as the second argument when connection values are
// enciphered, so the two uses must stay equal.
const QString Secao = QStringLiteral("VANTORIM");
// Matched literally against box captions and texts, so it has to follow the title the program
// shows, version included.
const QString Titulo = QStringLiteral("Zentaro VANTORIMEXA - Versão 5.04.03");
// The program under another file name, so that nothing that looks for
// "Quillotra" by name meets these.
const QString Executavel = QStringLiteral("QuillotraEmTeste");

// Each test has its own temporary folder with the program, its settings and a database copy. A
// test adjusts the settings with escreverIni(), runs the program to its end with executar() or
// leaves it running with iniciar(), and judges it from outside by exit code, settings file,
// folders and recorded boxes.
class Programa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ends in a slash, because file names are appended to it directly.
        pasta = dir.path() + QStringLiteral("/Sistema/");
        QDir().mkpath(pasta + QStringLiteral("DB"));
        QDir().mkpath(dir.path() + QStringLiteral("/run"));
        // The folder becomes XDG_RUNTIME_DIR, which by its specification must be accessible to the
        // owner alone.
        QFile::setPermissions(dir.path() + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/Quillotra"), pasta + Executavel));
        QFile::setPermissions(pasta + Executavel,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        banco = testsupport::copyReferenceDatabase(dir, QStringLiteral("Sistema/DB/QUILLOTRA.FDB"));
        const Criptografa cifra;
        // Lines end in CR LF and the connection values are enciphered, the form the program reads.
        // VERSAO equals the version the program itself stores, so a plain start does not look like
        // an update; tests about updates lower it.
        const QByteArray ini = "[SORVANE]\r\nSUBMODEL=Q0005\r\n[" + Secao.toLatin1() + "]\r\nDATABASE="
                               + cifra.Cifrar(banco, Secao).toLatin1() + "\r\nDBANAME="
                               + cifra.Cifrar(QStringLiteral("SYSDBA"), Secao).toLatin1() + "\r\nDATABASEPASSWORD="
                               + cifra.Cifrar(QStringLiteral("masterkey"), Secao).toLatin1()
                               + "\r\nDIRETORIOBPL=bpl\\\r\nARMAZENARCONFIGURACAOREGIONAL=1\r\nGRAVARARQUIVOVERSOES=NAO\r\n"
                                 "[QUILLOTRA]\r\nVERSAO=5.04.03.00\r\n";
        testsupport::writeFile(pasta + QStringLiteral("FERROLO.INI"), ini);
    }

    void TearDown() override
    {
        for (QProcess *p : processos) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
            delete p;
        }
    }

    // Starts the program and returns while it runs. The fixture keeps ownership and deletes the
    // process in TearDown(), so callers must not.
    QProcess *iniciar(const QStringList &args)
    {
        auto *p = new QProcess;
        // Registered before the start, so a test that ends early on a failed assertion still has
        // its process cleaned up.
        processos << p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets Qt run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The executable was copied away from its distribution folder, so the libraries there have
        // to be named explicitly.
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(Q_TEST_DIST_DIR "/lib"));
        env.insert(QStringLiteral("FIREBIRD"), QStringLiteral(Q_TEST_FIREBIRD_ROOT));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path() + QStringLiteral("/run"));
        env.insert(QStringLiteral("Q_MAINTENANCE_BOXES"), caixasArquivo());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(pasta + Executavel, args);
        // A failed start is not reported here. It shows up later: executar() returns -1000 and
        // iniciou() returns false.
        p->waitForStarted();
        return p;
    }

    // The exit code, -1000 when it did not end in time.
    int executar(const QStringList &args, int ms = 60000)
    {
        QProcess *p = iniciar(args);
        // A process that runs over the limit is left alone here and killed in TearDown().
        if (!p->waitForFinished(ms))
            return -1000;
        // A crash also gives -1000, since exitCode() has meaning only after a normal exit.
        return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1000;
    }

    QString caixasArquivo() const { return dir.path() + QStringLiteral("/caixas.txt"); }
    QStringList caixas() const
    {
        // Each box takes one line, with breaks inside its text written as a backslash and an n, so
        // splitting at real line ends gives one entry per box.
        return QString::fromUtf8(testsupport::readFile(caixasArquivo())).split(u'\n', Qt::SkipEmptyParts);
    }
    QString ini(const QString &secao, const QString &chave) const
    {
        return core::IniFile(pasta + QStringLiteral("FERROLO.INI")).readString(secao, chave);
    }
    void escreverIni(const QString &secao, const QString &chave, const QString &valor)
    {
        core::IniFile(pasta + QStringLiteral("FERROLO.INI")).writeString(secao, chave, valor);
    }

    // Waits for the start-up of a running program: it stores the database
    // version, BRANCH last.
    bool iniciou(QProcess *p, int ms = 60000)
    {
        QDeadlineTimer prazo(ms);
        // Stops as soon as the process ends, so a refused start gives false at once and not after
        // the full minute.
        while (!prazo.hasExpired() && p->state() == QProcess::Running) {
            // SetUp() writes no BRANCH, so its appearance marks a finished start. In a folder
            // where a start has already completed, this would be true immediately.
            if (ini(QStringLiteral("QUILLOTRA"), QStringLiteral("BRANCH")) == u"default")
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // A process named as the importer, running from this program folder.
    void importadorRodando()
    {
        const QString caminho = pasta + QStringLiteral("Importador");
        // A copy of sleep is enough, because the program only has to find a running process at
        // this path.
        QFile::copy(QStringLiteral("/bin/sleep"), caminho);
        QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        auto *p = new QProcess;
        processos << p;
        p->start(caminho, {QStringLiteral("60")});
        ASSERT_TRUE(p->waitForStarted());
        QDeadlineTimer prazo(3000);
        // Polls until the process search finds the importer, for at most three seconds, so the
        // program is not started before it can be seen.
        while (platform::findProcesses(caminho).isEmpty() && !prazo.hasExpired())
            QThread::msleep(20);
    }

    testsupport::TempDir dir;
    QString pasta, banco;
    QList<QProcess *> processos;
};

// The argument, in either letter case, makes the program store its own version and exit with 0
// before any of the normal start-up.
TEST_F(Programa, GravarVersaoStoresTheVersionAndEnds)
{
    escreverIni(QStringLiteral("QUILLOTRA"), QStringLiteral("VERSAO"), QStringLiteral("1.00.00.00"));
    for (const char *arg : {"GravarVersao", "gravarversao"}) {
        EXPECT_EQ(executar({QString::fromLatin1(arg)}), 0) << arg;
        EXPECT_EQ(ini(QStringLiteral("QUILLOTRA"), QStringLiteral("VERSAO")), QStringLiteral("5.04.03.00"));
        // Puts the old version back, so the second spelling has to do the write itself.
        escreverIni(QStringLiteral("QUILLOTRA"), QStringLiteral("VERSAO"), QStringLiteral("1.00.00.00"));
    }
    // A normal start fills BANCO, as the importer test shows with 14, and creates NOVOS. Both must
    // be absent here.
    EXPECT_TRUE(ini(QStringLiteral("QUILLOTRA"), QStringLiteral("BANCO")).isEmpty()) << "no start-up ran";
    EXPECT_TRUE(caixas().isEmpty()) << caixas().join(u'\n').toStdString();
    EXPECT_FALSE(QDir(pasta + QStringLiteral("NOVOS")).exists());
}

// While the importer runs, a start without arguments shows one box and exits with 0, before the
// database is touched. With the IMPCARGA arguments the start goes ahead.
TEST_F(Programa, TheRunningImporterRefusesAStartWithoutArguments)
{
    importadorRodando();
    EXPECT_EQ(executar({}), 0);
    EXPECT_EQ(caixas(), (QStringList{Titulo + QStringLiteral("|Está sendo feita a atualização da base de dados, espere o "
                                                            "término do processo!\\nO ")
                                     + Titulo + QStringLiteral(" será aberto automaticamente!")}));
    EXPECT_TRUE(ini(QStringLiteral("QUILLOTRA"), QStringLiteral("BANCO")).isEmpty());

    // The importer's restart goes past it.
    QProcess *p = iniciar({QStringLiteral("IMPCARGA"), QStringLiteral("0")});
    // Nothing has stopped the importer in between, so the arguments alone make the difference.
    EXPECT_TRUE(iniciou(p)) << caixas().join(u'\n').toStdString();
    // BRANCH is stored last, so BANCO is already in the file once iniciou() returns true.
    EXPECT_EQ(ini(QStringLiteral("QUILLOTRA"), QStringLiteral("BANCO")), QStringLiteral("14"));
}

TEST_F(Programa, ASecondInstanceNamesTheFirstAndEnds)
{
    QProcess *primeira = iniciar({});
    // The first instance must be fully up; otherwise the second could start before there is
    // anything to detect.
    ASSERT_TRUE(iniciou(primeira)) << caixas().join(u'\n').toStdString();

    EXPECT_EQ(executar({}), 0);
    // The first one's start-up may still write its own boxes.
    EXPECT_EQ(caixas().filter(QStringLiteral("Atenção|Já")),
              (QStringList{QStringLiteral("Atenção|Já existe uma instância ativa do \"") + Titulo
                           + QStringLiteral("\" em execução!")}));
    // The refused start must leave the first instance running.
    EXPECT_EQ(primeira->state(), QProcess::Running);
}

TEST_F(Programa, AMissingDatabaseIsNamedAndNothingIsWritten)
{
    const Criptografa cifra;
    const QString falta = pasta + QStringLiteral("DB/NADA.FDB");
    escreverIni(Secao, QStringLiteral("DATABASE"), cifra.Cifrar(falta, Secao));
    // Taken after the path was changed above, since that write alters the file too.
    const QByteArray antes = testsupport::readFile(pasta + QStringLiteral("FERROLO.INI"));
    // Lists only the top level of the program folder. The file of recorded boxes lies outside it
    // and does not disturb the comparison.
    const QStringList arquivos = QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    EXPECT_NE(executar({}), 0);

    const QStringList c = caixas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_TRUE(c[0].startsWith(QStringLiteral("Conexão com banco de dados|Não foi possível acessar a base de dados do "
                                               "programa!\\n\\n")));
    EXPECT_TRUE(c[0].endsWith(QStringLiteral("\\n\\nMotivo: Banco de dados não encontrado em: ") + falta)) << c[0].toStdString();
    EXPECT_EQ(testsupport::readFile(pasta + QStringLiteral("FERROLO.INI")), antes);
    // A normal start creates folders such as NOVOS and BACKUP, so an unchanged list shows that it
    // stopped before that.
    EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), arquivos);
}

// A stored version older than the program's counts as an update. The start then sets APAGARDB to
// 1, turns ATUALIZACAOAUTOMATICA off and stores the new version.
TEST_F(Programa, AnUpdatedProgramAsksForAFullLoad)
{
    escreverIni(QStringLiteral("QUILLOTRA"), QStringLiteral("VERSAO"), QStringLiteral("5.04.02.00"));
    // Both settings start at the opposite of the expected result, so each check below proves a
    // write.
    escreverIni(Secao, QStringLiteral("ATUALIZACAOAUTOMATICA"), QStringLiteral("1"));
    escreverIni(Secao, QStringLiteral("APAGARDB"), QStringLiteral("0"));
    QProcess *p = iniciar({});
    ASSERT_TRUE(iniciou(p)) << caixas().join(u'\n').toStdString();
    EXPECT_EQ(ini(Secao, QStringLiteral("APAGARDB")), QStringLiteral("1"));
    EXPECT_EQ(ini(Secao, QStringLiteral("ATUALIZACAOAUTOMATICA")), QStringLiteral("0"));
    EXPECT_EQ(ini(QStringLiteral("QUILLOTRA"), QStringLiteral("VERSAO")), QStringLiteral("5.04.03.00"));
    EXPECT_EQ(ini(QStringLiteral("QUILLOTRA"), QStringLiteral("BRANCH")), QStringLiteral("default"));
    EXPECT_TRUE(QDir(pasta + QStringLiteral("NOVOS")).exists());
    EXPECT_TRUE(QDir(pasta + QStringLiteral("BACKUP")).exists());
    EXPECT_FALSE(QDir(pasta + QStringLiteral("Backup")).exists()) << "one backup folder, found ignoring case";
}

TEST_F(Programa, SigtermClosesLikeTheWindowWhileTheDatabaseIsStillAttached)
{
    QProcess *p = iniciar({});
    // The signal may be sent only once the start-up is complete, since the test is about closing a
    // running program.
    ASSERT_TRUE(iniciou(p)) << caixas().join(u'\n').toStdString();
    // The close path writes the configuration back: a value changed meanwhile
    // is overwritten with the program's own.
    escreverIni(Secao, QStringLiteral("MASKPED"), QStringLiteral("ALTERADO"));

    ASSERT_EQ(::kill(static_cast<pid_t>(p->processId()), SIGTERM), 0);
    // The engine's detach at the end may take a while on a busy machine.
    ASSERT_TRUE(p->waitForFinished(90000)) << "SIGTERM was ignored";
    // An unhandled SIGTERM would end the process as a crash, so a normal exit shows that the
    // program handled the signal itself.
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
    // MASKPED was not in the file when the program started, so its own value is blank. Finding
    // ALTERADO would mean the settings were not written back.
    EXPECT_EQ(ini(Secao, QStringLiteral("MASKPED")), QString()) << "the close path did not run";
    // The configuration table is written before the file, on the attachment
    // the engine would have shut down: a failure there shows this box.
    EXPECT_EQ(caixas().filter(QStringLiteral("Não foi possível gravar")), QStringList());
}

} // namespace
