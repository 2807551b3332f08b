// Whole runs of the real Main program against the fake distributor server.
#include "QtPrinters.h"
#include "fakeserver/Codec.h"
#include "fakeserver/FakeServer.h"
#include "fakeserver/Installation.h"
#include "support/TempDir.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace fakeserver;
namespace st = fakeserver::steps;

namespace {

// Repeatable content that differs by seed, so that a test notices when one file's bytes land in
// another. The arithmetic wraps modulo 2^32, and the byte comes from bits 16 to 23 because the
// lowest bits of such a generator have a short cycle.
QByteArray bytes(int n, int seed = 1)
{
    QByteArray b(n, '\0');
    quint32 x = static_cast<quint32>(seed) * 2654435761u;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<char>(x >> 16);
    }
    return b;
}

// Lists hidden entries too, so that a partial file left under a dot name would not go unnoticed.
QStringList hiddenAndAll(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Gives each test a fresh installation in its own temporary folder and a server on its own port.
// The members are destroyed in reverse order: the server goes first, and the folder outlives the
// installation placed in it.
class SessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        inst = std::make_unique<Installation>(dir.path());
        inst->setServer(server.port());
        // ASSERT is possible here because SetUp returns void; a failure stops the test before it
        // runs a program that is not there.
        ASSERT_TRUE(inst->installProgram());
    }

    // Plays one script against one run of the program. The INI file is written here, so a test
    // must make its inst->set() calls first, and the server starts before the client so that the
    // connection finds it. The result of wait() is not returned; tests look at server.ok()
    // afterwards. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    Installation::Result run(const QList<Step> &script, const QStringList &args = {}, int timeoutMs = 60000)
    {
        EXPECT_TRUE(inst->writeIni());
        server.start(script);
        const auto r = inst->run(args, timeoutMs);
        server.wait(15000);
        return r;
    }

    QString up() const { return inst->upload(); }
    QString down() const { return inst->download(); }

    testsupport::TempDir dir;
    std::unique_ptr<Installation> inst;
    FakeServer server;
};

// A macro rather than a function, so that a failure is reported at the line of the test that used
// it.
#define EXPECT_SERVER_OK() EXPECT_TRUE(server.ok()) << server.error().toStdString()

// Logs in, uploads the orders as an archive, downloads by stream, by block and by packet, then
// checks what each side and the disk hold. The settings made first come back as fields of the
// LOGINOK line.
TEST_F(SessionTest, WholeSessionWithEveryDownloadMode)
{
    const QString company = inst->company();
    testsupport::writeFile(up() + "ABC1234567.ped", "PEDIDO 1\r\n");
    // Does not fit the order mask ABC1234567.ped, so it must appear neither in the LISTA field nor
    // in the archive.
    testsupport::writeFile(up() + "outro.ped", "nao vai");
    // Both lines return unchanged as fields near the end of the login line, in the same order.
    testsupport::writeFile(inst->root() + "VersoesArq.txt", "firebird.conf=-1\r\nx.dll=1.2.3.4\r\n");
    inst->set("QUILLOTRA", "VERSAO", "5.04.03.00");
    inst->set("QUILLOTRA", "FLAGATUALIZACAO", "S");
    inst->set("RUNTIME", "OPTIONS", "OPERACAO=PEDIDO");
    // The blank is dropped and the field reads TELEFONE=080055; a blank inside a value would split
    // it into two fields.
    inst->set(company, "PHONE", "0800 55");
    inst->set(company, "DATAATUCARGA", "15/12/2026");

    const QByteArray c1 = bytes(100000, 1), c2 = bytes(70000, 2), c3 = bytes(3000, 3);
    const auto r = run({st::accept(), st::send("222 LOGIN"), st::expect("LOGINOK .*", "login"),
                        st::uploadFmodem(up() + "ABC1234u.zip", "zip"), st::downloadFmodem(down() + "carga1.txt", c1),
                        st::downloadBlock(down() + "carga2.txt", c2, 16384),
                        st::downloadTmodem(down() + "carga3.txt", c3),
                        st::send("222 ECHO ${" + company + ",PASSWORD}"), st::expect("ECHOOK segredo"),
                        st::send("222 SETERROR 12"),
                        st::expect("SETERROROK"), st::send("222 QUIT"), st::expectClosed()});
    EXPECT_SERVER_OK();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);   // QUIT closes at once

    // The LOGINOK line, field by field.
    const QStringList w = QString::fromLatin1(server.captured("login")).split(u' ');
    // The size is asserted before the fields are compared, since one missing or extra field would
    // shift all that follow and fail them for the wrong reason.
    ASSERT_EQ(w.size(), 35) << w.join(u' ').toStdString();
    const QString root = inst->root();
    const QString rootName = QDir(root).dirName();
    // Date and time are joined by a comma, so a stamp stays within one blank-separated field.
    const QString stamp = QStringLiteral("\\d\\d/\\d\\d/\\d{4},\\d\\d:\\d\\d:\\d\\d");
    const QString mainSize = QString::number(QFileInfo(root + "Main").size());
    const QStringList expected = {
        "LOGINOK", "ABC1234567", "segredo", "2.00.13", "W32", "D", "PLATAFORMA=6",
        "RECURSOS=0:1;1:4;2:4;3:1;5:3;6:1;7:1;8:5;9:3;10:3;11:2;12:2;13:4;14:2;15:2;16:1;17:3;22:2;24:1;25:1;26:2;30:2;31:1;49:4",
        "SERVERIP=127.0.0.1", "SERVERIPIDX=0", "OPTIONS=OPERACAO=PEDIDO",
        "ECHODIR=" + up() + "," + down() + "," + root,
        "Main.exe=Main.exe," + mainSize + "," + stamp, "FerroloW.exe=", "Init.exe=", "Quillotra.exe=",
        "ABC1234u.zip=ABC1234u.zip,\\d+," + stamp, "LISTA=ABC1234567.ped", "LISTAIG=",
        "GETDIRINFO=Upload,0," + stamp + ";Download,0," + stamp + ";" + rootName + ",0," + stamp,
        "VERSAOQUILLOTRA=5.04.03.00", "VERSAOBANCOQUILLOTRA=", "VERSAOBRANCHBANCO=", "VERSAOATUALIZADOR=",
        "VERSAORESTAURADOR=", "VERSAOSCHEMAUPDATER=", "FLAGATUALIZACAO=S", "DIRRETORNO=ARDIRRET.txt",
        "MASKPED=ABC1234567.ped", "CONTCP=1", "DATAATUCARGA=15/12/2026", "DATAATUPEDIDO=", "firebird.conf=-1",
        "x.dll=1.2.3.4", "TELEFONE=080055"};
    for (int i = 0; i < expected.size(); ++i) {
        const bool pattern = expected[i].contains(stamp) || expected[i].contains(QLatin1String("\\d"));
        if (pattern) {
            EXPECT_TRUE(QRegularExpression("\\A" + expected[i] + "\\z").match(w.value(i)).hasMatch())
                << i << ": " << w.value(i).toStdString();
        } else {
            EXPECT_EQ(w.value(i), expected[i]) << i;
        }
    }

    // The uploaded archive holds the user's orders only and opens with unzip.
    const QString zipCopy = dir.file("uploaded.zip");
    testsupport::writeFile(zipCopy, server.captured("zip"));
    QuaZip z(zipCopy);
    ASSERT_TRUE(z.open(QuaZip::mdUnzip));
    EXPECT_EQ(z.getFileNameList(), (QStringList{"ABC1234567.ped"}));
    // Reads the archive with a second program, so that a fault shared by QuaZip on both sides
    // could not pass. The unzip command has to be installed; -p writes the bare content to
    // standard output.
    QProcess unzip;
    unzip.start("unzip", {"-p", zipCopy, "ABC1234567.ped"});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    EXPECT_EQ(unzip.readAllStandardOutput(), "PEDIDO 1\r\n");

    EXPECT_EQ(testsupport::readFile(down() + "carga1.txt"), c1);
    EXPECT_EQ(testsupport::readFile(down() + "carga2.txt"), c2);
    EXPECT_EQ(testsupport::readFile(down() + "carga3.txt"), c3);

    // Result files of SETERROR; lock, archive and returns list removed at the end.
    EXPECT_EQ(inst->returnCode(), 12);
    EXPECT_EQ(inst->returnCodeLines().value(1), QString::fromLatin1("Pedido armazenado e o retorno recebido"));
    const QByteArray page = testsupport::readFile(root + "retornos_cli.html");
    EXPECT_TRUE(page.contains("<b>12</b>"));
    EXPECT_TRUE(page.contains("entre em contato com o seu fornecedor."));
    EXPECT_FALSE(QFileInfo::exists(up() + "TIMEFERROLO.txt"));
    EXPECT_FALSE(QFileInfo::exists(up() + "ABC1234u.zip"));
    EXPECT_FALSE(QFileInfo::exists(up() + "ARDIRRET.txt"));
    // The log masks the password, also where a macro read it.
    const QString log = inst->logText();
    // The ECHO command is logged as it arrived, before expansion, so the name PASSWORD may appear
    // but the value may not.
    EXPECT_TRUE(log.contains("COMANDOS RECEBIDOS:222 LOGIN"));
    EXPECT_TRUE(log.contains("COMANDOS RECEBIDOS:222 ECHO ${" + company + ",PASSWORD}"));
    EXPECT_TRUE(log.contains("LOGINOK ABC1234567 ******"));
    EXPECT_FALSE(log.contains("segredo"));
}

// Sends the same order by two methods and compares both captures with the original, the second
// with a late acknowledgement. The script ends with a dropped connection instead of QUIT, and then
// the SETERROR code also becomes the exit code: 6 here, where QUIT would give 0.
TEST_F(SessionTest, UploadsByBlockAndPacketsThenDisconnectEndsWithTheCode)
{
    const QByteArray order = bytes(5000, 7);
    testsupport::writeFile(up() + "ABC1234567.ped", order);
    const auto r = run({st::accept(), st::send("222 LOGIN"), st::expect("LOGINOK .*"),
                        st::uploadBlock(up() + "ABC1234567.ped", order.size(), 1024, "block"),
                        st::send("222 SETPROGRESS UPLOAD 50"), st::expect("SETPROGRESSOK"),
                        st::uploadTmodem(up() + "ABC1234567.ped", "tmodem", TmodemFault::LateAck),
                        st::send("222 SETERROR 6"), st::expect("SETERROROK"), st::drop()});
    EXPECT_SERVER_OK();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(server.captured("block"), order);
    EXPECT_EQ(server.captured("tmodem"), order);
    EXPECT_EQ(r.exitCode, 6);   // the disconnect ends the run through the countdown
    EXPECT_EQ(inst->returnCode(), 6);
    EXPECT_TRUE(inst->logText().contains("Encerrando em 1 segundos"));
}

// Covers how bytes become lines, words and replies. The first send holds two whole lines and the
// start of a third, whose number is completed by the next send: 1 and then 2 must be read as SYNC
// 12.
TEST_F(SessionTest, LinesFramingQuotesAndMacros)
{
    // Quotes around a whole word are removed, while quotes inside a word stay, as in x"a b"y.
    // Macros expand from the inside: the version 2.00.13 has seven characters, so &LEN yields 7.
    // No reply is expected to the line starting with 111 or to the MD5 request; the next expected
    // reply belongs to the command after each. SETERROR abc brings an error line and still its OK.
    const auto r = run({st::accept(),
                        st::sendRaw("222 ECHO \"a b\"\r\n222 ECHO x\"a b\"y\r\n222 SYNC 1"), st::silent(100),
                        st::sendRaw("2\r\n"), st::expect("ECHOOK a b"), st::expect("ECHOOK x\"a b\"y"),
                        st::expect("SYNCACK 12"), st::send("222 ECHO ${SORVANE,MODEL}-${&LEN,${SORVANE,VERSION}}"),
                        st::expect("ECHOOK WIN32-7"), st::send("111 ECHO ignored"), st::send("lonely"),
                        st::expect("ERROR Comando inválido: \"lonely\""), st::send("222 NOSUCH x"),
                        st::expect("Main: comando invalido: \"222 NOSUCH x\""), st::send("222 OPTIONS"),
                        st::expect("OPTIONSOK "), st::send("222 ECHODIR"),
                        st::expect("ECHODIROK " + QRegularExpression::escape(up() + "," + down() + "," + inst->root())),
                        st::send("222 OPENLISTBOX t h 5 a b"), st::expect("ERROR OPENLISTBOX: O FerroloW esta como servico"),
                        st::send("222 SETERROR abc"), st::expect("ERROR: O comando SETERROR esta errado\\."),
                        st::expect("SETERROROK"), st::send("222 SETEMAILDOMAIN x"), st::expect("SETEMAILDOMAINOK"),
                        st::send("222 HASHFILE " + inst->iniPath() + " 0 10 MD5"), st::send("222 ECHO after"),
                        st::expect("ECHOOK after"), st::send("222 QUIT"), st::expectClosed()});
    EXPECT_SERVER_OK();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(inst->returnCode(), 20);   // the earlier code stayed
}

// Pairs a fault in the packet transfer with whether the complete file must exist afterwards.
struct TmodemFaultCase
{
    TmodemFault fault;
    bool fileArrives;
};

class TmodemFaultTest : public SessionTest, public ::testing::WithParamInterface<TmodemFaultCase>
{
};

// Runs once per fault. Either the file arrives byte for byte or the folder stays empty, with no
// partial file between the two.
TEST_P(TmodemFaultTest, ClientRecoversOrDropsThePartialFile)
{
    const QByteArray data = bytes(2000, 9);
    const TmodemFaultCase c = GetParam();
    QList<Step> script = {st::accept(), st::downloadTmodem(down() + "carga.txt", data, c.fault)};
    // The ECHO shows that the client reads commands again after the transfer and does not take the
    // line for packet data. After DropMidway there is no connection left to send it on.
    if (c.fault != TmodemFault::DropMidway)
        script << st::send("222 ECHO alive") << st::expect("ECHOOK alive") << st::send("222 QUIT") << st::expectClosed();
    const auto r = run(script);
    EXPECT_SERVER_OK();
    ASSERT_TRUE(r.finished);
    if (c.fileArrives) {
        EXPECT_EQ(testsupport::readFile(down() + "carga.txt"), data);
    } else {
        EXPECT_TRUE(hiddenAndAll(down()).isEmpty()) << hiddenAndAll(down()).join(u',').toStdString();
    }
    // A lost connection without an earlier SETERROR ends with 20. A cancelled transfer loses the
    // file but not the session, so QUIT still gives 0.
    EXPECT_EQ(r.exitCode, c.fault == TmodemFault::DropMidway ? 20 : 0);
}

// Damaged or repeated packets must be recovered from; a cancel or a lost connection must leave
// nothing.
INSTANTIATE_TEST_SUITE_P(Faults, TmodemFaultTest,
                         ::testing::Values(TmodemFaultCase{TmodemFault::None, true},
                                           TmodemFaultCase{TmodemFault::BadComplement, true},
                                           TmodemFaultCase{TmodemFault::BadEndByte, true},
                                           TmodemFaultCase{TmodemFault::OversizeLength, true},
                                           TmodemFaultCase{TmodemFault::RepeatedPacket, true},
                                           TmodemFaultCase{TmodemFault::CancelPacket, false},
                                           TmodemFaultCase{TmodemFault::DropMidway, false}));

TEST_F(SessionTest, StreamCutShortLeavesNoFile)
{
    // SETERROR comes first to give the run a code of its own: 5 must win over the 20 that a lost
    // connection gives otherwise. The stream then breaks off after 50000 of 200000 bytes.
    const auto r = run({st::accept(), st::send("222 SETERROR 5"), st::expect("SETERROROK"),
                        st::downloadFmodemThenDrop(down() + "carga.txt", bytes(200000), 50000)});
    EXPECT_SERVER_OK();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_EQ(inst->returnCode(), 5);
    EXPECT_TRUE(hiddenAndAll(down()).isEmpty()) << hiddenAndAll(down()).join(u',').toStdString();
}

TEST_F(SessionTest, BadBlockChecksumWritesNothing)
{
    // The script goes on to QUIT, so a wrong checksum costs the block and not the connection.
    const auto r = run({st::accept(), st::downloadBlock(down() + "carga.txt", bytes(100), 100, BlockFault::BadSum),
                        st::send("222 QUIT"), st::expectClosed()});
    EXPECT_SERVER_OK();
    ASSERT_TRUE(r.finished);
    EXPECT_FALSE(QFileInfo::exists(down() + "carga.txt"));
}

TEST_F(SessionTest, SilentServerIsReconnectedThreeTimesThenTheRunEnds)
{
    inst->setTimingScale(0.002);   // watchdog of 300 s becomes 0.6 s
    // The accept limit of 1500 ms is longer than the shortened watchdog of 600 ms, so a
    // reconnecting client is met in time. The loop ends once no connection has come for 1.5
    // seconds.
    const auto r = run({st::accept(), st::custom([](Server &s) {
                            // Stay silent; take every reconnection until the client gives up.
                            while (s.accept(1500)) {
                            }
                            return true;
                        })});
    ASSERT_TRUE(r.finished);
    // One first connection and three reconnections make four; a fifth is tolerated.
    EXPECT_GE(server.connectionsAccepted(), 4);
    EXPECT_LE(server.connectionsAccepted(), 5);
    EXPECT_EQ(r.exitCode, 20);
    EXPECT_EQ(inst->returnCode(), 20);
}

// Sends commands that reach outside the installation's folders, exceed limits or change protected
// settings. Each must get its reply, and the session must still work at the end. The disk is
// checked afterwards, because a refusal in the reply alone would not prove that nothing was
// written.
TEST_F(SessionTest, AbuseIsRefusedAndTheClientKeepsRunning)
{
    const QString root = inst->root();
    testsupport::TempDir outsideDir;
    // Resolves links in the temporary path itself, so that the commands name the folder's real
    // location.
    const QString outside = QFileInfo(outsideDir.path()).canonicalFilePath();
    testsupport::writeFile(outside + "/secret.txt", "secret");
    // A path through this link begins with the download folder but ends outside it, so comparing
    // the start of the text is not enough.
    QFile::link(outside, down() + "link");
    testsupport::writeFile(up() + "ok.txt", "abc");
    // The value names itself, so expansion without a limit would never end.
    inst->set(inst->company(), "LOOP", "${TESTE,LOOP}");
    {
        // An archive with entries that try to leave the target.
        QuaZip z(up() + "evil.zip");
        z.open(QuaZip::mdCreate);
        // Two names climb with ../ and one is absolute. When the target is the download folder,
        // the first must end up inside it as plain escape.txt.
        for (const char *name : {"../escape.txt", "../../escape2.txt", "/tmp/q_commclient_session_abs.txt"}) {
            QuaZipFile f(&z);
            f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name)));
            f.write("evil");
            f.close();
        }
        z.close();
    }
    const QString ini = inst->iniPath();
    // Pairs a command with the expression its reply must match. Several refusals look like
    // ordinary answers: GETFILEINFO says not found, HASHFILE gives a zero sum, LISTA gives an
    // empty list and OPENBROWSER says OK. An empty reply marks the one command that sends progress
    // lines before its final line.
    const QList<QPair<QString, QString>> abuse = {
        {"222 DOWNLOADBLOCK " + root + "../x.bin 0 3 258 AQL/", "ERROR DOWNLOADBLOCK: erro gravando arquivo .*"},
        {"222 DOWNLOADBLOCK " + down() + "link/x.bin 0 3 258 AQL/", "ERROR DOWNLOADBLOCK: erro gravando arquivo .*"},
        {"222 DOWNLOADBLOCK /tmp/q_commclient_x.bin 0 3 258 AQL/", "ERROR DOWNLOADBLOCK: erro gravando arquivo .*"},
        {"222 UPLOADBLOCK /etc/passwd 0 10", "ERROR UPLOADBLOCK: erro lendo arquivo /etc/passwd"},
        {"222 UPLOADBLOCK " + up() + "../../../../etc/passwd 0 10", "ERROR UPLOADBLOCK: erro lendo arquivo .*"},
        {"222 UPLOADBLOCK " + down() + "link/secret.txt 0 10", "ERROR UPLOADBLOCK: erro lendo arquivo .*"},
        {"222 UPLOADBLOCK " + up() + "ok.txt 0 99999999999", "ERROR UPLOADBLOCK: parametros insuficientes"},
        {"222 DOWNLOADBLOCK " + up() + "x 99999999999999 3 258 AQL/", "ERROR DOWNLOADBLOCK: parametros insuficientes"},
        {"222 DOWNLOADFMODEM " + down() + "x 999999999999999", "ERROR DOWNLOADFMODEM: parametros insuficientes"},
        {"222 DOWNLOADFMODEM /tmp/q_commclient_y 0", "ERROR DOWNLOADFMODEM: erro gravando arquivo .*"},
        {"222 UPLOADFMODEM /etc/passwd", "ERROR UPLOADFMODEM: erro lendo arquivo /etc/passwd"},
        {"222 GETFILEINFO /etc/passwd", "ERROR GetFileInfo: not found \\(/etc/passwd\\)"},
        {"222 HASHFILE /etc/passwd 0 100 CRC32", "HASHFILEOK /etc/passwd 0 100 CRC32 00000000"},
        {"222 HASHFILE " + down() + "link/secret.txt 0 100 CRC32", "HASHFILEOK .* CRC32 00000000"},
        {"222 ERASEFILE " + outside + "/secret.txt", "WARNING ERASE: \\[file not found\\]"},
        {"222 RENAMEFILE " + up() + "ok.txt," + outside + "/stolen.txt", "ERROR RENAME: .*"},
        {"222 LISTA " + down() + "link", "LISTAOK"},
        {"222 WRITEINI " + ini + " TESTE DIR1 /etc", "ERROR Erro lendo arquivo INI"},
        {"222 WRITEINI " + ini + " TESTE SERVERIP1 10.9.9.9", "ERROR Erro lendo arquivo INI"},
        {"222 WRITEINI " + ini + " SORVANE ERRORFILENAME /etc/x", "ERROR Erro lendo arquivo INI"},
        {"222 DELETEINI " + ini + " TESTE CMDPORT", "ERROR Erro lendo arquivo INI"},
        {"222 WRITEINI /etc/q.ini A B C", "ERROR Arquivo INI nao encontrado"},
        {"222 ZIPFILE " + outside + "/x.zip " + up() + "ok.txt", "ERROR ZIP:.*"},
        {"222 UNZIPFILE " + up() + "evil.zip " + outside, "ERROR UNZIP: .*"},
        {"222 UNZIPFILE " + up() + "evil.zip " + down(), {}},   // progress lines, then UNZIPFILEOK
        {"222 OPENBROWSER /etc/passwd", "OPENBROWSEROK"},
        {"222 OPENBROWSER " + up() + "ok.sh", "OPENBROWSEROK"},
        {"222 ECHO ${TESTE,LOOP}", "ERROR Comando inválido: .*"},
        {"222 ECHO ${&REPL,abcdefgh,99999999}", "ERROR Comando inválido: .*"},
        {"222 ECHO " + QString(300, u'x').replace(u'x', QStringLiteral("${&UPPER,")), "ERROR Comando inválido: .*"},
    };
    // Commands and replies alternate, so a missing or additional reply fails at the command that
    // caused it. The endless line at the end is answered before its line feed comes, with its text
    // cut short; its remainder must be skipped so that the ECHO behind it is read as a new
    // command.
    QList<Step> script = {st::accept()};
    for (const auto &[line, reply] : abuse)
        script << st::send(line) << (reply.isEmpty() ? st::expectPrefix("UNZIPFILEOK") : st::expect(reply));
    // A line of several megabytes without a line feed.
    script << st::sendRaw(QByteArray(3 * 1024 * 1024, 'A')) << st::expect("ERROR Comando inválido: \"A+\\.\\.\\.\"")
           << st::sendRaw("\r\n222 ECHO alive\r\n") << st::expect("ECHOOK alive")
           << st::send("222 READINI " + ini + " TESTE DIR1") << st::expect("READINIOK .* " + QRegularExpression::escape(up()))
           << st::send("222 SETERROR 3") << st::expect("SETERROROK") << st::send("222 QUIT") << st::expectClosed();
    const auto r = run(script);
    EXPECT_SERVER_OK();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(inst->returnCode(), 3);
    // The file is still there and nothing has joined it, which covers the erase, rename, zip and
    // unzip attempts together.
    EXPECT_EQ(hiddenAndAll(outside), QStringList{"secret.txt"});
    EXPECT_FALSE(QFileInfo::exists(root + "../x.bin"));
    EXPECT_FALSE(QFileInfo::exists(root + "escape.txt"));
    EXPECT_FALSE(QFileInfo::exists("/tmp/q_commclient_x.bin"));
    EXPECT_FALSE(QFileInfo::exists("/tmp/q_commclient_session_abs.txt"));
    EXPECT_EQ(testsupport::readFile(down() + "escape.txt"), "evil");
    // The server address in the INI file must have survived the WRITEINI attempts.
    EXPECT_TRUE(testsupport::readFile(inst->iniPath()).contains("SERVERIP=127.0.0.1"));
}

// Finds a port on which nobody listens. The zeroed address asks for port 0, so the system picks a
// free one; the socket never calls listen(), and a connection to the port is refused.
quint16 closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    // getsockname() reads this length as the size of the buffer, so it has to be set before the
    // call.
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Makes a file look secs seconds old. Qt sets the time on an open file only; opening for reading
// and writing leaves the content as it is, and nothing is written afterwards that would renew the
// time.
void setAge(const QString &path, qint64 secs)
{
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTime().addSecs(-secs), QFileDevice::FileModificationTime);
}

// Runs the program once for each condition that must stop it early, and compares the exit code,
// the return-code file and the log.
TEST_F(SessionTest, StartUpChecks)
{
    struct Case
    {
        const char *name;
        std::function<void(Installation &)> prepare;
        int exitCode;
        int returnCode;   // -1: no return-code file
        const char *logged;
    };
    // The rows that exit with 0 leave no return-code file, while in the others the file holds the
    // same number as the exit code. A null log text skips the log check.
    const QList<Case> cases = {
        {"no server address", [](Installation &i) { i.remove(i.company(), "SERVERIP"); }, 0, -1,
         "O IP DO SERVIDOR NÃO FOI ESPECIFICADO"},
        {"no company", [](Installation &i) { i.set("X", "unused", "1"); }, 0, -1, nullptr},
        {"mode 3", [](Installation &i) { i.set(i.company(), "ACCESSMODE", "3"); }, 0, -1,
         "MODO DE ACESSO TTY AINDA NÃO ESTÁ IMPLEMENTADO"},
        {"upload folder missing", [](Installation &i) { i.set(i.company(), "DIR1", i.root() + "Nope/"); }, 19, 19,
         "Diretório de Upload configurado não foi encontrado"},
        {"fresh lock",
         [](Installation &i) {
             testsupport::writeFile(i.upload() + "TIMEFERROLO.txt", "");
             // Nine minutes is below the limit of ten, so the lock counts as held by a running
             // program and gives 47.
             setAge(i.upload() + "TIMEFERROLO.txt", 9 * 60);
         },
         47, 47, "Verificar se existe outro Ferrolo sendo executado."},
        {"stale lock",
         [](Installation &i) {
             testsupport::writeFile(i.upload() + "TIMEFERROLO.txt", "");
             // Eleven minutes is past the limit, so the same file is reported as out of date, with
             // 48.
             setAge(i.upload() + "TIMEFERROLO.txt", 11 * 60);
         },
         48, 48, "TIMEFERROLO.txt não é atualizado a mais de 10 minutos."},
        {"five minutes",
         [](Installation &i) {
             // Three minutes ago, written as a bare clock time; the file's own date is today
             // because it has just been created.
             testsupport::writeFile(i.root() + "FerroloTimeLog.log",
                                    QTime::currentTime().addSecs(-180).toString("HH:mm:ss").toLatin1());
         },
         47, 47, "Um Ferrolo foi executado com menos de 5 minutos."},
        {"connection refused", [](Installation &i) { i.setServer(closedPort()); }, 20, 20,
         "Erro(10061) de conexão com o servidor"},
        {"dial-up unavailable",
         [](Installation &i) {
             // The address is closed as well, so no session can start while dialling is tested.
             i.setServer(closedPort());
             i.set(i.company(), "ACCESSMODE", "1");
             i.set(i.company(), "DIALUPNAME", "Sorvane");
         },
         20, 20, "Tentativas de discagem esgotadas, encerrando FerroloW"},
    };
    for (const Case &c : cases) {
        // Every case gets its own folder and installation, so a lock or log left by one cannot
        // decide the next.
        testsupport::TempDir d;
        Installation i(d.path());
        i.setServer(server.port());
        ASSERT_TRUE(i.installProgram());
        // Runs after the default address is set, so a case can replace it, and before writeIni(),
        // so its settings reach the file.
        c.prepare(i);
        ASSERT_TRUE(i.writeIni());
        QStringList args = i.defaultArguments();
        // Removes the company switch by its position, the second argument; a change in the order
        // of defaultArguments() would break this.
        if (QString::fromLatin1(c.name) == u"no company")
            args.removeAt(1);
        // Two attempts instead of the default ten keep the case short.
        if (QString::fromLatin1(c.name) == u"dial-up unavailable")
            args << "-DIALRETRY=2";
        const auto r = i.run(args, 30000);
        // Leaves the whole test at a run that did not finish; the checks below report a wrong case
        // and go on to the next.
        ASSERT_TRUE(r.finished) << c.name;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(i.returnCode(), c.returnCode) << c.name;
        if (c.logged) {
            EXPECT_TRUE(i.logText().contains(QString::fromUtf8(c.logged)))
                << c.name << "\n" << i.logText().toStdString();
        }
    }
}

// The restorer runs from the folder DIR0 names, never from the program folder.
TEST_F(SessionTest, BackupAllRunsTheInstallationsRestorer)
{
    const QString installation = dir.path() + "/instalacao/";
    QDir().mkpath(installation);
    inst->set(inst->company(), "DIR0", installation);
    // Writes a small executable that records its mark, its arguments and its working directory.
    // The record has a relative name, so the place where it appears also shows where the script
    // ran.
    auto script = [](const QString &path, const QByteArray &mark) {
        testsupport::writeFile(path, "#!/bin/sh\necho " + mark + " \"$@\" > restorer-ran.txt\npwd >> restorer-ran.txt\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    const QString restorer = installation + "Restaurador";
    script(restorer, "dir0");
    // Same name in the program folder, with another mark; if it ran, its record would say decoy.
    script(inst->root() + "Restaurador", "decoy");
    // The second BACKUPALL comes after the restorer in DIR0 has been erased. It must answer error
    // 2, although the decoy still exists and could have been taken as a substitute.
    const auto r = run({st::accept(), st::send("222 BACKUPALL"), st::expect("BACKUPALLOK"),
                        st::send("222 ERASEFILE " + restorer), st::expect("ERASEFILEOK"), st::send("222 BACKUPALL"),
                        st::expect("ERROR Erro 2 no backup"), st::send("222 QUIT"), st::expectClosed()});
    EXPECT_SERVER_OK();
    ASSERT_TRUE(r.finished);
    // The script was called with the single argument backup. The path is compared in canonical
    // form, since the temporary folder may itself be reached through a link.
    EXPECT_EQ(testsupport::readFile(installation + "restorer-ran.txt"),
              "dir0 backup\n" + QDir(installation).canonicalPath().toLatin1() + "\n");
    EXPECT_FALSE(QFileInfo::exists(inst->root() + "restorer-ran.txt"));
}

// A restorer in DIR0 that is a link to a program elsewhere is not the installation's own.
TEST_F(SessionTest, BackupAllRefusesARestorerLinkedFromElsewhere)
{
    const QString installation = dir.path() + "/instalacao/";
    QDir().mkpath(installation);
    testsupport::TempDir other;
    const QString elsewhere = testsupport::writeFile(other.file("Restaurador"), "#!/bin/sh\ntouch ran\n");
    QFile::setPermissions(elsewhere, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(QFile::link(elsewhere, installation + "Restaurador"));
    inst->set(inst->company(), "DIR0", installation);
    // Error 5 keeps a refused restorer apart from a missing one, which gives error 2.
    const auto r = run({st::accept(), st::send("222 BACKUPALL"), st::expect("ERROR Erro 5 no backup"),
                        st::send("222 QUIT"), st::expectClosed()});
    EXPECT_SERVER_OK();
    ASSERT_TRUE(r.finished);
    // The script would create its file in the working directory, which could be either folder, so
    // both are checked.
    EXPECT_FALSE(QFileInfo::exists(installation + "ran"));
    EXPECT_FALSE(QFileInfo::exists(other.file("ran")));
}

TEST_F(SessionTest, MissingIniSwitchFileFallsBackAndMissingResultFolderIsSkipped)
{
    // The folder does not exist and must not be created just to hold the result. The results page
    // is skipped along with it, while SETERROR is still answered with OK.
    inst->set("SORVANE", "ERRORFILENAME", inst->root() + "nofolder/retorno.txt");
    QStringList args = inst->defaultArguments();
    // Replaces the third default argument, the INI switch. That the client still reaches the
    // server shows that it found the address in the installation's own INI file.
    args[2] = "-INI=/nonexistent/FERROLO.INI";
    const auto r = run({st::accept(), st::send("222 SETERROR 4"), st::expect("SETERROROK"), st::send("222 QUIT"),
                        st::expectClosed()},
                       args);
    EXPECT_SERVER_OK();
    ASSERT_TRUE(r.finished);
    EXPECT_FALSE(QFileInfo::exists(inst->root() + "nofolder"));
    EXPECT_FALSE(QFileInfo::exists(inst->root() + "retornos_cli.html"));
}

TEST_F(SessionTest, InteractiveChoiceDialogTimesOut)
{
    QStringList args = inst->defaultArguments();
    // The first argument selects interactive mode; as a service the client answers OPENLISTBOX
    // with an error instead of a dialog.
    args[0] = "-servico=nao";
    // The time of 0 lets the dialog run out without a user, and its result -1 is passed on to the
    // server. The quoted title counts as one word, so the 0 stays in its place.
    const auto r = run({st::accept(), st::send("222 OPENLISTBOX Escolha \"Escolha um item\" 0 um dois"),
                        st::expect("OPENLISTBOXOK -1"), st::send("222 QUIT"), st::expectClosed()},
                       args);
    EXPECT_SERVER_OK();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
}

} // namespace
