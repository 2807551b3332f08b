/*
 * Runs the updater inside the test process against a temporary installation and checks what it
 * moves, starts, logs and reports. The schema updater, the main program and the restorer are
 * scripts that append their name and arguments to a shared call log, so the order of starts can be
 * compared as a list. A test prepares the INI dates and the version file, stages files in the
 * folder of new files, runs the update, then looks at the result, the folders and the call log.
 * Window and message box are replaced by recorders. The message sink and the environment are
 * process-wide, so they have to be set before a run.
 */
#include "Instalacao.h"

#include "foundation/utils/Messages.h"
#include "platform/Process.h"
#include "support/TempDir.h"
#include "tools/maintenance/VersoesArq.h"
#include "tools/updater/Atualizacao.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

using testsupport::readFile;
using updater::Fim;
using updatertest::Instalacao;

namespace {

// Records what the updater asks of its window. The counters tell a quiet run, where mostrada stays
// 0, from one that had to show itself or its log.
struct Janela : updater::JanelaAtualizador
{
    QStringList passos;
    int mostrada = 0;
    int logMostrado = 0;
    void passo(const QString &t) override { passos << t; }
    void mostrar() override { ++mostrada; }
    void mostrarLog() override { ++logMostrado; }
};

// Keeps each message as kind and text joined by a colon, for example "AVIS:...", and drops the
// third argument. Questions are answered with no and are not recorded.
struct Mensagens : Utils::MessageSink
{
    QStringList textos;
    void show(const QString &kind, const QString &text, const QString &) override { textos << kind + u':' + text; }
    bool askYesNo(const QString &, const QString &) override { return false; }
};

class AtualizacaoTest : public ::testing::Test
{
protected:
    // The updater runs in this process, so the data and cache folders are redirected through the
    // process environment. Without that, fonts would be looked up and installed in the real user's
    // folder.
    void SetUp() override
    {
        Utils::setMessageSink(&mensagens);
        qputenv("XDG_DATA_HOME", inst.pastaDados().toUtf8());
        qputenv("XDG_CACHE_HOME", inst.pastaDados().toUtf8());
    }
    // The sink points at a member of the fixture, which is destroyed after this call, so it is
    // detached here to leave no dangling pointer behind.
    void TearDown() override { Utils::setMessageSink(nullptr); }

    // Copies the log out before the updater object goes out of scope. The window and message
    // recorders belong to the fixture and keep adding up when a test calls this twice.
    updater::Resultado executar(bool finalize = false)
    {
        updater::Atualizacao a(inst.raiz(), finalize, janela);
        const updater::Resultado r = a.executarAtualizacao();
        log = a.log();
        return r;
    }

    Instalacao inst;
    Janela janela;
    Mensagens mensagens;
    QStringList log;
};

// Starts a real process whose executable has the given path, by copying sleep there. QFile::copy
// does not overwrite, so callers remove the script at that path first. The wait of up to 3 seconds
// lets the process become visible to findProcesses before the updater looks for it. The argument
// 30 ends a forgotten process by itself after half a minute.
qint64 rodando(const QString &path)
{
    QFile::copy(QStringLiteral("/bin/sleep"), path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const qint64 pid = platform::startDetached(path, {QStringLiteral("30")});
    QDeadlineTimer prazo(3000);
    while (platform::findProcesses(path).isEmpty() && !prazo.hasExpired())
        QThread::msleep(20);
    return pid;
}

} // namespace

// The plain case needs both preparations: stored dates equal to the files' dates, so that the
// restorer is not asked, and an existing version file, which must then stay untouched.
TEST_F(AtualizacaoTest, NothingStagedRunsTheSchemaUpdaterAndStartsTheMainProgram)
{
    inst.fixarDatas();
    inst.versoesPresentes();
    const updater::Resultado r = executar();
    EXPECT_EQ(r.fim, Fim::ProgramaIniciado);
    EXPECT_EQ(r.codigoSaida, 0);
    EXPECT_EQ(janela.mostrada, 0);
    // The main program may write its line after the run has returned, so the log is polled for up
    // to 3 seconds until it has two lines. The trailing space in "Quillotra " comes from the
    // script, which prints a space before an empty argument list.
    EXPECT_EQ(inst.chamadas(2, 3000), (QStringList{QStringLiteral("SchemaUpdater finalize2"), QStringLiteral("Quillotra ")}));
    EXPECT_EQ(readFile(inst.sistema() + QStringLiteral("VersoesArq.txt")), QByteArray("antigo=1\r\n"));   // not rewritten
    EXPECT_EQ(inst.lerIni(QStringLiteral("QUILLOTRA"), QStringLiteral("ATUALIZADOR")), QStringLiteral("1.11.00.00"));
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'|').toStdString();
}

// Covers in one run which staged entries are moved, which are copied and which are left alone: the
// updater's and restorer's own programs, hidden files, subfolders and symbolic links stay where
// they are.
TEST_F(AtualizacaoTest, StagedFilesAreInstalledWhereTheyBelong)
{
    inst.fixarDatas();
    const QByteArray banco = updatertest::arquivoZip(QStringLiteral("QUILLOTRA.FDB"), QByteArray(5000, 'q'));
    inst.novo(QStringLiteral("QuillotraDB.zip"), banco);
    inst.novo(QStringLiteral("Importador"), "novo importador");
    inst.novo(QStringLiteral("leiame.txt"), "texto");
    inst.novo(QStringLiteral("Restaurador.exe"), "fica");
    inst.novo(QStringLiteral("atualizador"), "fica");
    inst.novo(QStringLiteral("outra.ttf"), "fonte");
    inst.novo(QStringLiteral(".oculto"), "fica");
    inst.novo(QStringLiteral("sub/dentro.txt"), "fica");
    testsupport::writeFile(inst.raiz() + QStringLiteral("segredo.txt"), "segredo");
    // The link leads to a file outside the staging folder. If it were followed, the content of
    // segredo.txt would end up among the installed programs.
    QFile::link(inst.raiz() + QStringLiteral("segredo.txt"), inst.novos() + QStringLiteral("link.txt"));

    const updater::Resultado r = executar();
    EXPECT_EQ(r.fim, Fim::ProgramaIniciado) << log.join(u'\n').toStdString();
    EXPECT_EQ(r.codigoSaida, 0);
    EXPECT_GE(janela.mostrada, 1);

    struct Case { const char *onde; const char *nome; bool existe; };
    // The rows check both ends of a move. A file that must move is expected at its destination and
    // no longer in the staging folder; one that must stay is expected the other way round.
    const QList<Case> cases = {
        {"db", "QuillotraDB.zip", true},   {"sistema", "QuillotraDB.zip", false}, {"novos", "QuillotraDB.zip", false},
        {"sistema", "Importador", true},   {"novos", "Importador", false},
        {"sistema", "leiame.txt", true},   {"novos", "leiame.txt", false},
        {"novos", "Restaurador.exe", true}, {"sistema", "Restaurador.exe", false},
        {"novos", "atualizador", true},    {"sistema", "atualizador", false},
        {"sistema", "outra.ttf", true},    {"novos", "outra.ttf", true},   // fonts stay staged
        {"novos", ".oculto", true},        {"sistema", ".oculto", false},
        {"novos", "sub/dentro.txt", true}, {"sistema", "dentro.txt", false},
        {"novos", "link.txt", true},       {"sistema", "link.txt", false},
    };
    for (const Case &c : cases) {
        const QString pasta = QString::fromLatin1(c.onde) == QLatin1String("db") ? inst.sistema() + QStringLiteral("DB/")
                            : QString::fromLatin1(c.onde) == QLatin1String("sistema") ? inst.sistema()
                                                                                     : inst.novos();
        EXPECT_EQ(QFileInfo::exists(pasta + QString::fromLatin1(c.nome)), c.existe) << c.onde << "/" << c.nome;
    }
    EXPECT_EQ(readFile(inst.sistema() + QStringLiteral("DB/QuillotraDB.zip")), banco);
    EXPECT_EQ(readFile(inst.sistema() + QStringLiteral("Importador")), QByteArray("novo importador"));

    // Installed: the version file is rewritten and the main program will add its lines.
    const QString versoes = QString::fromLatin1(readFile(inst.sistema() + QStringLiteral("VersoesArq.txt")));
    // The expected text is computed from the folders as they are after the run, so this also fails
    // if the version file was written before the last file was in place.
    EXPECT_EQ(versoes, maintenance::linhasVersoes(inst.sistema(), inst.raiz()).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The staged content "novo importador" is 15 bytes long, and the entry carries .exe although
    // the installed file has no suffix.
    EXPECT_TRUE(versoes.contains(QStringLiteral("Importador.exe=15\r\n")));
    EXPECT_EQ(inst.lerIni(QStringLiteral("VANTORIM"), QStringLiteral("GRAVARARQUIVOVERSOES")), QStringLiteral("SIM"));
    EXPECT_EQ(inst.lerIni(QStringLiteral("VANTORIM"), QStringLiteral("ATUALIZACAOAUTOMATICA")), QStringLiteral("1"));
    EXPECT_EQ(inst.chamadas(2, 3000), (QStringList{QStringLiteral("SchemaUpdater finalize2"), QStringLiteral("Quillotra ")}));
}

TEST_F(AtualizacaoTest, FirstFailureRestoresTheOlderBackupAndStops)
{
    // Failures at the first staged file (in name order); the files after it stay staged.
    struct Case { const char *nome; int restaurador; const char *logEsperado; };
    const QList<Case> cases = {
        {"damaged database archive", 0, "O módulo \"<novos>QUILLOTRADB.ZIP\" está danificado, ele não será atualizado!"},
        {"destination cannot be replaced", 0, "O módulo antigo \"Alfa\" não pode ser removido, ele não será atualizado!"},
        {"the restorer fails", 3, "O Backup \"<arquivo>\" não pode ser restaurado!"},
    };
    for (const Case &c : cases) {
        // Each case gets its own installation and recorders, which hide the fixture's members of
        // the same names, so calls and messages of one case cannot satisfy the checks of the next.
        Instalacao inst;
        qputenv("XDG_DATA_HOME", inst.pastaDados().toUtf8());
        inst.fixarDatas();
        inst.versoesPresentes();
        inst.doisBackups();
        if (c.restaurador)
            inst.codigoRestaurador(c.restaurador);
        if (QByteArray(c.nome).startsWith("damaged")) {
            QByteArray zip = updatertest::arquivoZip(QStringLiteral("QUILLOTRA.FDB"), QByteArray(5000, 'q'));
            // XOR with a non-zero value always changes the byte, and the length stays the same, so
            // the archive is damaged without being shortened.
            zip[zip.size() / 3] = char(zip[zip.size() / 3] ^ 0x5A);
            inst.novo(QStringLiteral("QUILLOTRADB.ZIP"), zip);
        } else {
            inst.novo(QStringLiteral("Alfa"), "novo");
            // The inner folder keeps Alfa from being empty, so neither deleting it as a file nor
            // removing it as an empty folder clears the way.
            QDir().mkpath(inst.sistema() + QStringLiteral("Alfa/dentro"));   // a folder where the file goes
        }
        // Sorts after both Alfa and QUILLOTRADB.ZIP, so it would be handled next if the run went
        // on after the failure.
        inst.novo(QStringLiteral("Zeta.txt"), "depois");
        Janela janela;
        Mensagens mensagens;
        Utils::setMessageSink(&mensagens);
        updater::Atualizacao a(inst.raiz(), false, janela);
        const updater::Resultado r = a.executarAtualizacao();
        // This marker is five days old and the other one a day, so the older backup is expected
        // although it comes second by name.
        const QString arquivo = inst.backup() + QStringLiteral("Backup_B_antigo.ZIP");

        EXPECT_EQ(r.fim, Fim::JanelaAberta) << c.nome;
        EXPECT_NE(r.codigoSaida, 0) << c.nome;
        const QString esperado = QString::fromUtf8(c.logEsperado)
                                     .replace(QStringLiteral("<novos>"), inst.novos())
                                     .replace(QStringLiteral("<arquivo>"), arquivo);
        EXPECT_TRUE(std::any_of(a.log().cbegin(), a.log().cend(), [&](const QString &l) { return l.startsWith(esperado); }))
            << c.nome << "\n" << a.log().join(u'\n').toStdString();
        // Comparing the whole list shows that neither the schema updater nor the main program was
        // started after the failure.
        EXPECT_EQ(inst.chamadas(), QStringList{QStringLiteral("Restaurador restore ") + arquivo}) << c.nome;
        EXPECT_TRUE(QFile::exists(inst.novos() + QStringLiteral("Zeta.txt"))) << c.nome;
        EXPECT_FALSE(QFile::exists(inst.sistema() + QStringLiteral("Zeta.txt"))) << c.nome;
        EXPECT_TRUE(mensagens.textos.contains(QStringLiteral(
            "AVIS:Alguns problemas foram encontrados durante a atualização!\r\nFavor verificar o log de atualização "
            "e entrar em contato com o suporte técnico.")))
            << c.nome;
        EXPECT_GE(janela.logMostrado, 1) << c.nome;
    }
    // The sink still holds the address of the last case's recorder, which ended with the loop
    // body, so it is pointed back at the fixture's.
    Utils::setMessageSink(&mensagens);
}

// Both cases block the file Alfa in the same way and differ in the backup folder: present but
// without a marker, or impossible to create.
TEST_F(AtualizacaoTest, FailureWithoutBackupMarkerOrFolder)
{
    struct Case { bool pasta; const char *log; };
    const QList<Case> cases = {
        {true, "Não foi encontrado a informação de onde está o Backup para restaurar!"},
        {false, "Não foi possível criar o diretório de restauração, atualização cancelada!"},
    };
    for (const Case &c : cases) {
        Instalacao inst;
        inst.fixarDatas();
        inst.versoesPresentes();
        inst.novo(QStringLiteral("Alfa"), "novo");
        QDir().mkpath(inst.sistema() + QStringLiteral("Alfa/dentro"));
        if (!c.pasta) {
            QDir(inst.backup()).removeRecursively();
            // A plain file under the folder's name makes creating the folder fail whatever rights
            // the tests run with.
            testsupport::writeFile(inst.raiz() + QStringLiteral("BACKUP"), "um arquivo no lugar da pasta");
        }
        Janela janela;
        updater::Atualizacao a(inst.raiz(), false, janela);
        EXPECT_EQ(a.executarAtualizacao().fim, Fim::JanelaAberta);
        EXPECT_TRUE(a.log().contains(QString::fromUtf8(c.log))) << a.log().join(u'\n').toStdString();
        EXPECT_TRUE(inst.chamadas().isEmpty());
    }
}

TEST_F(AtualizacaoTest, FinalizeEndsTheMainProgramOrStops)
{
    // Not running: the warning, and nothing else runs.
    inst.fixarDatas();
    inst.versoesPresentes();
    updater::Resultado r = executar(true);
    EXPECT_EQ(r.fim, Fim::Encerrado);
    EXPECT_NE(r.codigoSaida, 0);
    EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("AVIS:Não foi possível fechar o Quillotra de Pedidos antes de atualizar!")});
    EXPECT_TRUE(inst.chamadas().isEmpty());

    // Running from this installation: it is ended and the run goes on.
    const QString programa = inst.sistema() + QStringLiteral("Quillotra");
    QFile::remove(programa);
    const qint64 pid = rodando(programa);
    // The warning from the first half is still in the recorder and would break the check for an
    // empty list below.
    mensagens.textos.clear();
    r = executar(true);
    EXPECT_FALSE(platform::isProcessRunning(pid));
    EXPECT_EQ(r.fim, Fim::ProgramaIniciado);
    // Only the schema updater is logged, because the main program's script was replaced by the
    // copy of sleep, which writes nothing to the call log.
    EXPECT_EQ(inst.chamadas(), QStringList{QStringLiteral("SchemaUpdater finalize2")});
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'|').toStdString();
}

// A program running from the installation folder must stop the run before anything is moved, so
// the staged file has to be there afterwards. The message names the program by its display text,
// not by its file name.
TEST_F(AtualizacaoTest, OpenProgramsRefuseTheInstallation)
{
    inst.fixarDatas();
    inst.novo(QStringLiteral("leiame.txt"), "texto");
    const QString programa = inst.sistema() + QStringLiteral("SchemaUpdater");
    QFile::remove(programa);
    const qint64 pid = rodando(programa);
    const updater::Resultado r = executar();
    // Ended before the checks, so the process does not linger in the temporary installation.
    platform::terminateProcess(pid);
    EXPECT_EQ(r.fim, Fim::Encerrado);
    EXPECT_NE(r.codigoSaida, 0);
    EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral(
        "AVIS:Não é possível atualizar programas com o(s) seguintes programa(s) aberto(s):\r\nAtualizador de Banco de Dados")});
    EXPECT_TRUE(QFile::exists(inst.novos() + QStringLiteral("leiame.txt")));
}

// A package of one byte is kept and only the empty one is deleted. The log names the module
// without its suffix, and the run still goes on to both starts.
TEST_F(AtualizacaoTest, ZeroBytePackagesAreRemoved)
{
    inst.fixarDatas();
    inst.versoesPresentes();
    testsupport::writeFile(inst.sistema() + QStringLiteral("bpl/Vazio.Bpl"), "");
    testsupport::writeFile(inst.sistema() + QStringLiteral("bpl/Cheio.Bpl"), "x");
    const updater::Resultado r = executar();
    EXPECT_EQ(r.fim, Fim::ProgramaIniciado);
    EXPECT_FALSE(QFile::exists(inst.sistema() + QStringLiteral("bpl/Vazio.Bpl")));
    EXPECT_TRUE(QFile::exists(inst.sistema() + QStringLiteral("bpl/Cheio.Bpl")));
    EXPECT_TRUE(log.contains(QStringLiteral("O módulo \"Vazio\", será removido pois ocupa 0 bytes")));
    EXPECT_EQ(inst.chamadas(2, 3000).size(), 2);
}

// A font the user lacks is copied, while one already present keeps its content. Both leave the
// staging folder, unlike outra.ttf in the test of the staged files.
TEST_F(AtualizacaoTest, FontsGoToTheUsersFontFolder)
{
    inst.fixarDatas();
    inst.versoesPresentes();
    // The fixture sets XDG_DATA_HOME to this data folder, which makes its fonts subfolder the
    // user's font folder for the run.
    const QString fontes = inst.pastaDados() + QStringLiteral("fonts/");
    testsupport::writeFile(fontes + QStringLiteral("SrBd____.ttf"), "ja instalada");
    inst.novo(QStringLiteral("micross.ttf"), "nova");
    inst.novo(QStringLiteral("SrBd____.ttf"), "outra");
    const updater::Resultado r = executar();
    EXPECT_EQ(r.fim, Fim::ProgramaIniciado) << log.join(u'\n').toStdString();
    EXPECT_EQ(readFile(fontes + QStringLiteral("micross.ttf")), QByteArray("nova"));
    EXPECT_EQ(readFile(fontes + QStringLiteral("SrBd____.ttf")), QByteArray("ja instalada"));
    EXPECT_FALSE(QFile::exists(inst.novos() + QStringLiteral("micross.ttf")));
    EXPECT_FALSE(QFile::exists(inst.novos() + QStringLiteral("SrBd____.ttf")));
    EXPECT_TRUE(QFile::exists(inst.sistema() + QStringLiteral("micross.ttf")));
}

// fixarDatas is left out on purpose: with no dates stored, the tools count as changed and the
// restorer is asked first, ahead of the two usual starts.
TEST_F(AtualizacaoTest, ChangedToolDatesAskTheRestorerAndAreStored)
{
    inst.versoesPresentes();
    const updater::Resultado r = executar();
    EXPECT_EQ(r.fim, Fim::ProgramaIniciado);
    EXPECT_EQ(inst.chamadas(3, 3000).first(), QStringLiteral("Restaurador gravarversao"));
    // The text must have the very format the updater stores, down to the second, since the INI
    // value is compared as a string.
    const QString data = QFileInfo(inst.sistema() + QStringLiteral("SchemaUpdater"))
                             .lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    EXPECT_EQ(inst.lerIni(QStringLiteral("QUILLOTRA"), QStringLiteral("DATASCHEMAUPDATER")), data);
    EXPECT_FALSE(inst.lerIni(QStringLiteral("QUILLOTRA"), QStringLiteral("DATARESTAURADOR")).isEmpty());
    EXPECT_FALSE(inst.lerIni(QStringLiteral("QUILLOTRA"), QStringLiteral("DATAATUALIZADOR")).isEmpty());
    // The dates changed: the version file is written anew.
    EXPECT_NE(readFile(inst.sistema() + QStringLiteral("VersoesArq.txt")), QByteArray("antigo=1\r\n"));
}
