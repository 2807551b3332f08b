// Several order terminals on one database served by a Firebird server: the
// distribution's server runs here as this user, on a private port of the
// loopback address with its own configuration root and security database,
// and two terminal processes save orders through it at the same moment.
#include "cipher/Criptografa.h"
#include "foundation/db/Database.h"
#include "support/db/TestDatabase.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Also the section in which instalaTerminal() stores the values ciphered with it. The header is
// spelled out there, so the two have to change together.
const QString kSecao = QStringLiteral("VANTORIM");
const QString kSenha = QStringLiteral("terminal-8d2f");   // Z8DATABASE's on this server only
constexpr int kPedidosPorTerminal = 15;
// preparaBanco() stores this as the user's next number. With 2 x 15 orders the numbers run from
// 100 to 129, and the counter ends at 130.
constexpr int kPrimeiroNumero = 100;

QString primeiroExistente(const QStringList &caminhos)
{
    // The order of the list is the order of preference; an empty result means that none of the
    // paths is executable.
    for (const QString &c : caminhos)
        if (QFileInfo(c).isExecutable())
            return c;
    return {};
}

int portaLivre()
{
    // Port 0 lets the system pick an unused port. The listener closes on return, so that the
    // Firebird server can bind the number itself; 0 is returned when listening fails.
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

// A Firebird server of its own: configuration root, security database with
// the user Z8DATABASE, lock folder, all inside `pasta`; stopped on destruction.
class ServidorFirebird
{
public:
    // Only the path is set here. preparar() has to succeed before iniciar(), which needs its
    // configuration, port and security database.
    explicit ServidorFirebird(const QString &pasta) : m_raiz(pasta + QStringLiteral("/raiz")) {}

    ~ServidorFirebird()
    {
        if (m_processo.state() == QProcess::NotRunning)
            return;
        // A polite request comes first, so the server can close its databases in order; it is
        // killed only after 10 seconds without ending.
        m_processo.terminate();
        if (!m_processo.waitForFinished(10000)) {
            m_processo.kill();
            m_processo.waitForFinished(5000);
        }
    }

    int porta() const { return m_porta; }

    // The configuration root and the security database: empty when done,
    // else what failed.
    QString preparar(const QString &isql)
    {
        // Both folders must exist before use: the script below receives ext as an argument, and
        // ambiente() points the lock and temporary files at lock.
        QDir().mkpath(m_raiz + QStringLiteral("/lock"));
        QDir().mkpath(m_raiz + QStringLiteral("/ext"));
        QProcess raiz;
        raiz.start(QStringLiteral("bash"), {QStringLiteral(Q_TEST_SOURCE_DIR "/tools/make-firebird-root.sh"), m_raiz,
                                            QStringLiteral(Q_FIREBIRD_SYSTEM_DIR),
                                            m_raiz + QStringLiteral("/ext")});
        if (!raiz.waitForFinished(30000) || raiz.exitCode() != 0)
            return QStringLiteral("configuration root: ") + QString::fromLocal8Bit(raiz.readAllStandardError());
        // Chosen once and kept, because firebird.conf and the connection attempts in iniciar()
        // must name the same port.
        m_porta = portaLivre();
        const QString seguranca = m_raiz + QStringLiteral("/security3.fdb");
        // The security database named here does not exist yet; isql creates it below. Srp is set
        // both for managing users and for authentication, so the user created through isql is one
        // the server can authenticate.
        testsupport::writeFile(m_raiz + QStringLiteral("/firebird.conf"),
                               QStringLiteral("ServerMode = Super\n"
                                              "Providers = Engine12\n"
                                              "RemoteServicePort = %1\n"
                                              "RemoteBindAddress = 127.0.0.1\n"
                                              "SecurityDatabase = %2\n"
                                              "AuthServer = Srp\n"
                                              "UserManager = Srp\n")
                                   .arg(m_porta)
                                   .arg(seguranca)
                                   .toUtf8());

        // No server runs yet. With FIREBIRD pointing at the new root, isql reads the configuration
        // just written and its embedded engine opens the local file directly, which is why SYSDBA
        // needs no password.
        QProcess usuarios;
        usuarios.setProcessEnvironment(ambiente());
        usuarios.setProcessChannelMode(QProcess::MergedChannels);
        usuarios.start(isql, {QStringLiteral("-q")});
        usuarios.write(QStringLiteral("CREATE DATABASE '%1' USER SYSDBA;\n"
                                      "CREATE USER Z8DATABASE PASSWORD '%2';\n"
                                      "COMMIT;\n")
                           .arg(seguranca, kSenha)
                           .toUtf8());
        // The end of input makes isql finish after the last statement; with the channel open it
        // would wait for more until the time-out.
        usuarios.closeWriteChannel();
        // Success takes three things: an end within 30 seconds, exit code 0 and the database file
        // in place.
        if (!usuarios.waitForFinished(30000) || usuarios.exitCode() != 0 || !QFile::exists(seguranca))
            return QStringLiteral("security database: ") + QString::fromLocal8Bit(usuarios.readAll());
        return {};
    }

    // Empty when the server listens; else why it could not be started.
    QString iniciar(const QString &programa)
    {
        m_processo.setProcessEnvironment(ambiente());
        m_processo.setProcessChannelMode(QProcess::MergedChannels);
        m_processo.start(programa, {});
        if (!m_processo.waitForStarted(10000))
            return programa + QStringLiteral(" did not start: ") + m_processo.errorString();
        QElapsedTimer tempo;
        tempo.start();
        // A started process may not be listening yet, so connections are tried for up to 15
        // seconds. Each round uses a fresh socket, waits at most 200 ms for it and pauses for 50
        // ms.
        while (tempo.elapsed() < 15000) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(m_porta));
            if (s.waitForConnected(200))
                return {};
            // A server that has already ended will never listen, so the loop stops early and the
            // message below carries its output.
            if (m_processo.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        // The two texts go in through one arg() call, which replaces both in a single pass; a
        // percent sign followed by a digit in the server's output is then left alone. Only the
        // last 2000 bytes of the log are shown.
        return QStringLiteral("the server does not listen on port %1: %2 %3")
            .arg(m_porta)
            .arg(QString::fromLocal8Bit(m_processo.readAll()),
                 QString::fromLocal8Bit(testsupport::readFile(m_raiz + QStringLiteral("/firebird.log")).right(2000)));
    }

private:
    // Shared by isql and the server, so both work on the same root and lock folder. The values
    // replace the FIREBIRD and FIREBIRD_LOCK that the test program's main() may have set for its
    // own process.
    QProcessEnvironment ambiente() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("FIREBIRD"), m_raiz);
        e.insert(QStringLiteral("FIREBIRD_LOCK"), m_raiz + QStringLiteral("/lock"));
        e.insert(QStringLiteral("FIREBIRD_TMP"), m_raiz + QStringLiteral("/lock"));
        return e;
    }

    QString m_raiz;
    int m_porta = 0;
    QProcess m_processo;
};

// The terminal processes, ended when the test stops early.
struct Terminais : std::vector<std::unique_ptr<QProcess>>
{
    // A failed ASSERT returns from the test at once, possibly with terminals still running. Those
    // that have ended are left alone.
    ~Terminais()
    {
        for (auto &p : *this) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }
};

QByteArray cifrado(const QString &texto)
{
    return Criptografa().Cifrar(texto, kSecao).toLatin1();
}

// The rows an order refers to: the installation's user (next number 100),
// customer 1 with branch 1, billing type 1, products 1 and 2.
void preparaBanco(const QString &arquivo)
{
    // Attaches to the file directly, before any server runs. The detach at the end matters: a
    // server in Super mode wants the database file to itself.
    db::Database banco = db::Database::attach(arquivo, testsupport::Owner, testsupport::OwnerPassword);
    testsupport::insert(banco, QStringLiteral("USUARIO"), {{"CODUSUARIO", 1}, {"CODLICENCA", 5},
                                                           {"NUMPROXPEDIDO", kPrimeiroNumero}, {"REMOVIDO", 0}});
    testsupport::insert(banco, QStringLiteral("CLIENTE"), {{"CODCLIENTE", 1}, {"NOME", "CLIENTE 1"}});
    testsupport::insert(banco, QStringLiteral("FILIAL"), {{"CODFILIAL", 1}, {"NOME", "FILIAL 1"}});
    testsupport::insert(banco, QStringLiteral("TIPOFATURAMENTO"), {{"CODTIPOFATURAMENTO", 1}, {"DESCRICAO", "FATURA"}});
    // The category and the laboratory go in before the products that carry their codes.
    testsupport::insert(banco, QStringLiteral("CATEGORIA"), {{"CODCATEGORIA", 1}});
    testsupport::insert(banco, QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 1}});
    for (int produto : {1, 2})
        testsupport::insert(banco, QStringLiteral("PRODUTO"), {{"CODPRODUTO", produto}, {"DESCRICAO", "PRODUTO"},
                                                               {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1}});
    banco.detach();
}

// A terminal's folder: the program and its FERROLO.INI.
QString instalaTerminal(const QString &pasta, const QString &database)
{
    // The folder must exist before the copy, since QFile::copy() does not create it.
    QDir().mkpath(pasta);
    const QString programa = pasta + QStringLiteral("/q_terminal");
    QFile::copy(QStringLiteral(Q_TERMINAL), programa);
    // The database path, user and password are stored ciphered, while the section and key names
    // stay plain. GRAVARLOGIMPORTACAO=SIM goes with the log that the test counts lost races in.
    const QString ini = testsupport::writeFile(
        pasta + QStringLiteral("/FERROLO.INI"),
        "[SORVANE]\r\nSUBMODEL=Q0005\r\n[VANTORIM]\r\nGRAVARLOGIMPORTACAO=SIM\r\nDATABASE=" + cifrado(database)
            + "\r\nDBANAME=" + cifrado(QStringLiteral("Z8DATABASE")) + "\r\nDATABASEPASSWORD=" + cifrado(kSenha)
            + "\r\n");
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return programa;
}

} // namespace

// Two terminals type their first order before either saves (same key, same
// number) and then save 15 orders each at the same moment: every save
// succeeds, each order is stored once with its two items, and the user's
// order numbers are 100..129 without a repeat.
TEST(TerminaisTest, TwoTerminalsSaveAtOnceThroughAServer)
{
    // Both tools are optional on a machine: without either one the test is skipped, not failed.
    const QString programa = primeiroExistente({QStringLiteral("/usr/sbin/firebird"),
                                                QStringLiteral(Q_FIREBIRD_SYSTEM_DIR "/bin/firebird")});
    const QString isql = primeiroExistente({QStringLiteral("/usr/bin/isql-fb")});
    if (programa.isEmpty() || isql.isEmpty())
        GTEST_SKIP() << "Firebird server or isql-fb missing: install firebird3.0-server and firebird3.0-utils "
                        "(tools/deps.sh lists them)";

    // Declared before the server and the terminals, so it is destroyed after them: terminals end
    // first, then the server, and only then does the folder go.
    testsupport::TempDir dir;
    const QString arquivo = testsupport::copyReferenceDatabase(dir, QStringLiteral("QUILLOTRA.FDB"));
    preparaBanco(arquivo);

    ServidorFirebird servidor(dir.path());
    // A failed preparation fails the test, whereas a server that cannot start in this environment
    // only skips it.
    ASSERT_EQ(servidor.preparar(isql), QString());
    const QString motivo = servidor.iniciar(programa);
    if (!motivo.isEmpty())
        GTEST_SKIP() << "The Firebird server could not be started here: " << motivo.toStdString();
    // The form host/port:path sends the client through TCP, for example
    // localhost/40123:/tmp/x/QUILLOTRA.FDB. The assertion below guards this, because a path taken
    // as local would bypass the server and the test would prove nothing about it.
    const QString database = QStringLiteral("localhost/%1:%2").arg(servidor.porta()).arg(arquivo);
    ASSERT_TRUE(db::isRemotePath(database));

    // The meeting point of the processes: each terminal gets this folder as its second argument,
    // announces itself with a pronto- file and is released by the file vai.
    const QString barreira = dir.path() + QStringLiteral("/barreira");
    QDir().mkpath(barreira);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(Q_TEST_DIST_DIR "/lib"));
    Terminais terminais;
    for (int i = 1; i <= 2; ++i) {
        const QString pasta = dir.path() + QStringLiteral("/terminal%1").arg(i);
        auto p = std::make_unique<QProcess>();
        p->setWorkingDirectory(pasta);
        p->setProcessEnvironment(ambiente);
        // instalaTerminal() runs while the arguments are evaluated, so the folder set as working
        // directory above exists by the time the process starts.
        p->start(instalaTerminal(pasta, database), {QString::number(kPedidosPorTerminal), barreira});
        ASSERT_TRUE(p->waitForStarted(10000)) << p->errorString().toStdString();
        terminais.push_back(std::move(p));
    }
    QElapsedTimer tempo;
    tempo.start();
    // The 5 ms wait serves twice: it paces the polling and notices a terminal that ends before
    // reaching the barrier, which would otherwise show only as a time-out after 20 seconds.
    while (QDir(barreira).entryList({QStringLiteral("pronto-*")}, QDir::Files).size() < 2) {
        for (auto &p : terminais)
            ASSERT_FALSE(p->waitForFinished(5)) << "a terminal ended (" << p->exitCode() << "): "
                                                << p->readAllStandardError().toStdString();
        ASSERT_LT(tempo.elapsed(), 20000) << "the terminals did not attach";
    }
    // Written only once both pronto- files are there, so neither terminal gets ahead of the other.
    testsupport::writeFile(barreira + QStringLiteral("/vai"), "");

    QStringList salvos;
    for (auto &p : terminais) {
        // The terminals work in parallel, so waiting for them one after the other does not put
        // their saves in sequence.
        ASSERT_TRUE(p->waitForFinished(60000));
        const QString saida = QString::fromLocal8Bit(p->readAllStandardOutput());
        EXPECT_EQ(p->exitCode(), 0) << saida.toStdString() << p->readAllStandardError().toStdString();
        // A line such as "salvo 7 104" loses its first six characters and becomes "7/104", the
        // form the query below builds from CODPEDIDO and NUMPEDIDO.
        for (const QString &l : saida.split(u'\n', Qt::SkipEmptyParts))
            if (l.startsWith(QStringLiteral("salvo ")))
                salvos << l.mid(6).replace(u' ', u'/');
    }
    constexpr int total = 2 * kPedidosPorTerminal;
    ASSERT_EQ(salvos.size(), total);

    // What the server stored, read as the terminals' user.
    db::Database banco = db::Database::attach(database, testsupport::SystemUser, kSenha);
    QStringList armazenados = testsupport::column(banco, QStringLiteral("SELECT CODPEDIDO || '/' || NUMPEDIDO FROM PEDIDO"));
    // Neither side has a fixed order, so both lists are sorted as text; "10/109" comes before
    // "9/108", but equally in both.
    armazenados.sort();
    salvos.sort();
    // Equality works both ways: each order reported as saved is in the database, and the database
    // holds no order that was not reported.
    EXPECT_EQ(armazenados, salvos);
    // 30 distinct whole numbers with minimum 100 and maximum 129 fill the range, so this one row
    // rules out both repeats and gaps.
    EXPECT_EQ(testsupport::rows(banco, QStringLiteral("SELECT COUNT(DISTINCT NUMPEDIDO), MIN(NUMPEDIDO), MAX(NUMPEDIDO)"
                                                      " FROM PEDIDO WHERE CODUSUARIO = 1")),
              (QList<QVariantList>{{total, kPrimeiroNumero, kPrimeiroNumero + total - 1}}));
    // The counter must stand at 130, one step for each stored order; a save that lost its race may
    // not use up a number.
    EXPECT_EQ(testsupport::scalar(banco, QStringLiteral("SELECT NUMPROXPEDIDO FROM USUARIO WHERE CODUSUARIO = 1")).toInt(),
              kPrimeiroNumero + total);
    // 30 orders with two items each make 60 rows. The total alone would also accept one order with
    // a single item and another with three, so the next check looks for orders whose own count
    // differs from 2.
    EXPECT_EQ(testsupport::count(banco, QStringLiteral("ITEMPEDIDO")), 2 * total);
    EXPECT_EQ(testsupport::count(banco, QStringLiteral("PEDIDO P"),
                                 QStringLiteral("(SELECT COUNT(*) FROM ITEMPEDIDO I WHERE I.CODPEDIDO = P.CODPEDIDO) <> 2")),
              0);
    banco.detach();

    // The first orders met: one terminal lost at least one race and saved again.
    int corridas = 0;
    // Each terminal writes its log in its own folder, and each mention of the method name in it
    // counts as one lost race.
    for (int i = 1; i <= 2; ++i)
        corridas += QString::fromLatin1(testsupport::readFile(dir.path() + QStringLiteral("/terminal%1/LOGIMPORTACAO.TXT").arg(i)))
                        .count(QStringLiteral("controladorPedido::adicionarPedido"));
    // Only a lower bound can be asserted, because how often later orders collide depends on
    // timing.
    EXPECT_GE(corridas, 1);
    // The properties go into the test report and do not affect the outcome. The time runs from the
    // moment both terminals had started, so it includes the wait at the barrier and the checks.
    RecordProperty("lost_races", corridas);
    RecordProperty("milliseconds", int(tempo.elapsed()));
}
