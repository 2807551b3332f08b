// The hand-over of a generated catalogue's load from a stand-in main program
// to the real importer and back, whole and with the importer killed at
// random moments.
#include "Tbl.h"
#include "cipher/Criptografa.h"
#include "core/IniFile.h"
#include "platform/Process.h"
#include "support/TempDir.h"
#include "support/catalogo/Catalogue.h"
#include "support/db/TestDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>

namespace {

// SetUpTestSuite gives the typed orders the codes 1 to kPedidos and pedidosPerdidos() counts that
// same range, so both follow this number.
const int kPedidos = 5;
const QString kSecao = QStringLiteral("VANTORIM");

// The value is ciphered with the name of the section it is then written under in FERROLO.INI.
QString cifrar(const QString &texto) { return Criptografa().Cifrar(texto, kSecao); }

// The row count of each table, as a map that can be compared whole. It stands for the state of a
// database: two with equal counts in all these tables are taken as the same.
QMap<QString, int> contagens(const QString &banco, const QStringList &tabelas)
{
    db::Database d = db::Database::attach(banco, testsupport::Owner, testsupport::OwnerPassword);
    QMap<QString, int> m;
    for (const QString &t : tabelas)
        m[t] = testsupport::count(d, QLatin1Char('"') + t + QLatin1Char('"'));
    return m;
}

// The orders typed before the connection that are no longer there.
int pedidosPerdidos(const QString &banco)
{
    db::Database d = db::Database::attach(banco, testsupport::Owner, testsupport::OwnerPassword);
    // BETWEEN includes both ends, so with all five there the result is 0 and with three left it is
    // 2. Codes are counted, not contents: a changed order is not a lost one.
    return kPedidos - testsupport::count(d, QStringLiteral("PEDIDO"),
                                         QStringLiteral("CODPEDIDO BETWEEN 1 AND %1").arg(kPedidos));
}

// The engine's validation (gfix -v -full): its error lines, plus "exit n"
// when it failed; empty for a sound database.
QStringList validar(const QString &banco)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // gfix gets the engine's folder and the log-in through its environment, which keeps the
    // password off the command line.
    env.insert(QStringLiteral("FIREBIRD"), QStringLiteral(Q_TEST_FIREBIRD_ROOT));
    env.insert(QStringLiteral("ISC_USER"), testsupport::Owner);
    env.insert(QStringLiteral("ISC_PASSWORD"), testsupport::OwnerPassword);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), banco});
    // A gfix that cannot start, crashes or takes over two minutes yields a line of its own. An
    // empty list here would pass for a sound database.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return {QStringLiteral("gfix did not run")};
    QStringList erros;
    // Drops only the summaries that count zero warnings; one that ends in "warnings : 3" does not
    // match and is reported.
    static const QRegularExpression semAvisos(QStringLiteral("^Number of .* warnings : 0$"));
    for (const QString &l : QString::fromLocal8Bit(p.readAll()).split(u'\n', Qt::SkipEmptyParts))
        if (!l.simplified().isEmpty() && !semAvisos.match(l.simplified()).hasMatch())
            erros << l.simplified();
    if (p.exitCode() != 0)
        erros << QStringLiteral("exit %1").arg(p.exitCode());
    return erros;
}

// A program folder with the importer, the stand-in main program as
// "Quillotra", FERROLO.INI, the load in Retorno/, the database before the
// load in DB/ and the communication client's return code 0.
class Instalacao
{
public:
    // `antes` is the database file to begin with and `carga` the folder of load files. Both are
    // copied, so a run can leave its folder in any state without spoiling the next one.
    Instalacao(const QString &antes, const QString &carga)
    {
        QDir().mkpath(retorno());
        QDir().mkpath(m_dir.file(QStringLiteral("DB")));
        QDir().mkpath(bloqueios());
        // The programs are copied so that they run from a path inside this folder, by which
        // processos() tells them from those of other installations.
        for (const auto &[origem, nome] : {std::pair{QStringLiteral(Q_TEST_DIST_DIR "/Importador"), "Importador"},
                                           std::pair{QStringLiteral(Q_HANDOVER_PRINCIPAL), "Quillotra"}}) {
            const QString alvo = arquivo(QString::fromLatin1(nome));
            QFile::copy(origem, alvo);
            QFile::setPermissions(alvo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        QFile::copy(antes, banco());
        QFile::setPermissions(banco(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        for (const QString &f : QDir(carga).entryList(QDir::Files))
            QFile::copy(QDir(carga).filePath(f), retorno(f));
        // DIR2 and DIR3 both name Retorno/. The single arg() call with five values fills all
        // places in one pass, so a percent sign inside a ciphered value is not taken for another
        // placeholder.
        testsupport::writeFile(
            arquivo(QStringLiteral("FERROLO.INI")),
            QStringLiteral("[SORVANE]\r\nSUBMODEL=Q0005\r\nERRORFILENAME=%1\r\n[VANTORIM]\r\nGRAVARLOGIMPORTACAO=SIM\r\n"
                           "DIR2=%2\r\nDIR3=%2\r\nDATABASE=%3\r\nDBANAME=%4\r\nDATABASEPASSWORD=%5\r\n"
                           "DATAATUCARGA=01/03/2024\r\nDATAATUCARGATMP=04/03/2024\r\n")
                .arg(arquivo(QStringLiteral("retorno.txt")), retorno(), cifrar(banco()), cifrar(testsupport::Owner),
                     cifrar(testsupport::OwnerPassword))
                .toUtf8());
        QFile::setPermissions(arquivo(QStringLiteral("FERROLO.INI")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        testsupport::writeFile(arquivo(QStringLiteral("retorno.txt")), "0\r\n");
    }

    QString arquivo(const QString &nome) const { return m_dir.file(nome); }
    // Without a name this is the folder itself.
    QString retorno(const QString &nome = {}) const { return m_dir.file(QStringLiteral("Retorno/") + nome); }
    QString banco() const { return m_dir.file(QStringLiteral("DB/QUILLOTRA.FDB")); }
    // The tests look for this file only to see that it is gone once a load has been finished or
    // undone.
    QString backup() const { return m_dir.file(QStringLiteral("DB/IMP_QUILLOTRA.BKP")); }
    // The engine's lock files of this folder's programs: a killed importer
    // leaves its shared state here, never in the machine's common folder.
    QString bloqueios() const { return m_dir.file(QStringLiteral("lock")); }

    // A normal start of the main program, connecting when asked; its line of the report.
    QString iniciar(bool conectar)
    {
        if (conectar)
            testsupport::writeFile(arquivo(QStringLiteral("conectar")), "");
        // The number of lines so far is the index of the line this start will add. value() below
        // gives an empty string if none was added.
        const int antes = relatorio().size();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(Q_TEST_DIST_DIR "/lib"));
        env.insert(QStringLiteral("FIREBIRD"), QStringLiteral(Q_TEST_FIREBIRD_ROOT));
        env.insert(QStringLiteral("FIREBIRD_LOCK"), bloqueios());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("Q_IMPORTER_TIMING_SCALE"), QStringLiteral("0.01"));
        // Taken out so that a log-in set on the test machine cannot stand in for the one in
        // FERROLO.INI.
        env.remove(QStringLiteral("ISC_USER"));
        env.remove(QStringLiteral("ISC_PASSWORD"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(arquivo(QStringLiteral("Quillotra")), {});
        if (!p.waitForFinished(60000)) {
            p.kill();
            // Waits for the killed process to end before its QProcess is destroyed.
            p.waitForFinished();
        }
        return relatorio().value(antes);
    }

    QStringList relatorio() const
    {
        return QString::fromUtf8(testsupport::readFile(arquivo(QStringLiteral("relatorio.txt"))))
            .split(u'\n', Qt::SkipEmptyParts);
    }

    // The report's line `n`, once written within waitMs.
    QString linha(int n, int waitMs) const
    {
        QDeadlineTimer prazo(waitMs);
        do {
            const QStringList r = relatorio();
            if (r.size() > n)
                return r.at(n);
            QThread::msleep(10);
        } while (!prazo.hasExpired());
        return {};
    }

    QList<platform::ProcessInfo> processos(const char *programa) const
    {
        return platform::findProcesses(arquivo(QString::fromLatin1(programa)));
    }

    // Waits until none of the two programs of this folder runs.
    bool parado(int waitMs) const
    {
        // Both programs are watched, since the importer starts the main program again when it
        // ends: waiting for the importer alone would return too early.
        QDeadlineTimer prazo(waitMs);
        while (!processos("Quillotra").isEmpty() || !processos("Importador").isEmpty()) {
            if (prazo.hasExpired())
                return false;
            QThread::msleep(10);
        }
        return true;
    }

    // Reads the file afresh at each call, because the programs change it in between. The tests
    // expect "0" once a load has been finished or undone.
    QString pendente() const
    {
        return core::IniFile(arquivo(QStringLiteral("FERROLO.INI"))).readString(kSecao, QStringLiteral("ERROIMPORTANDOCARGABINARIO"));
    }

private:
    testsupport::TempDir m_dir;
};

// Prepares once for the suite what takes longest: the load files, the database before the load,
// and the row counts before and after it. The tests copy the files into an Instalacao and only
// read the counts.
class Cadeia : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        bool ok = false;
        // Unset, unreadable, zero and negative values all fall back to 0.005.
        double escala = qEnvironmentVariable("Q_HANDOVER_SCALE").toDouble(&ok);
        if (!ok || escala <= 0)
            escala = 0.005;
        dir = new testsupport::TempDir;
        const QString texto = dir->file(QStringLiteral("texto"));
        carga = dir->file(QStringLiteral("tbl"));
        QDir().mkpath(texto);
        QDir().mkpath(carga);
        catalogue::generate(texto, escala, 1);
        // The generated catalogue is loaded straight into this copy. It serves as the source of
        // the load files and, through its row counts, as the result the importer has to reach.
        const QString fonte = testsupport::copyReferenceDatabase(*dir, QStringLiteral("FONTE.FDB"));
        int cliente = 0;
        {
            db::Database d = db::Database::attach(fonte, testsupport::Owner, testsupport::OwnerPassword);
            QStringList carregadas;
            for (const catalogue::TableLoad &t : catalogue::loadCatalogue(d, texto))
                if (t.result == 0 && t.lines > 0)
                    carregadas << t.table;
            tabelas = new QStringList(importertest::escreverCarga(d, carregadas, carga));
            // The lowest code among the loaded customers. Using it for the typed orders means
            // their customer exists before the load and after it.
            cliente = testsupport::scalar(d, QStringLiteral("SELECT MIN(CODCLIENTE) FROM CLIENTE")).toInt();
        }
        depois = new QMap<QString, int>(contagens(fonte, *tabelas));

        // Before the load: a customer the load brings too, and the orders typed for it.
        antes = testsupport::copyReferenceDatabase(*dir, QStringLiteral("ANTES.FDB"));
        {
            db::Database d = db::Database::attach(antes, testsupport::Owner, testsupport::OwnerPassword);
            testsupport::insert(d, QStringLiteral("CLIENTE"), {{"CODCLIENTE", cliente}, {"NOME", "CLIENTE"}});
            for (int i = 1; i <= kPedidos; ++i)
                testsupport::insert(d, QStringLiteral("PEDIDO"),
                                    {{"CODPEDIDO", i}, {"NUMPEDIDO", i}, {"CODSTATUSPEDIDO", 1}, {"CODCLIENTE", cliente}});
        }
        // Counted after the inserts, so the typed customer and orders belong to the state a
        // restored database must show.
        anteriores = new QMap<QString, int>(contagens(antes, *tabelas));
        std::printf("catalogue scale %.3f: %lld load files\n", escala, static_cast<long long>(tabelas->size()));
    }

    static void TearDownTestSuite()
    {
        delete tabelas;
        delete depois;
        delete anteriores;
        delete dir;
    }

    static inline testsupport::TempDir *dir = nullptr;
    static inline QString carga;
    static inline QString antes;
    static inline QStringList *tabelas = nullptr;
    static inline QMap<QString, int> *depois = nullptr;
    static inline QMap<QString, int> *anteriores = nullptr;
};

TEST_F(Cadeia, HandOverImportAndRestartKeepTheOrdersAndSurviveAKilledImporter)
{
    ASSERT_FALSE(tabelas->isEmpty());
    // With equal counts the test could not tell a restored database from a loaded one.
    ASSERT_NE(*anteriores, *depois);

    // The whole chain: how long the importer takes from its start to the restart.
    qint64 duracao = 0;
    {
        Instalacao inst(antes, carga);
        ASSERT_EQ(inst.iniciar(true), QStringLiteral("inicio 0 | carga 1 encerrar"));
        // The clock starts once the main program has handed over and ended. The kills below are
        // timed from the same point, so duracao fits as their upper limit.
        QElapsedTimer t;
        t.start();
        bool visto = false;
        QString restart;
        while (restart.isEmpty() && t.elapsed() < 300000) {
            for (const platform::ProcessInfo &p : inst.processos("Importador")) {
                // Empty when the process ended after it was listed; such a round is skipped, and
                // `visto` makes sure that at least one was read.
                const QByteArray linha = testsupport::readFile(QStringLiteral("/proc/%1/cmdline").arg(p.pid));
                if (!linha.isEmpty()) {
                    visto = true;
                    EXPECT_FALSE(linha.contains(testsupport::OwnerPassword.toUtf8())) << linha.toStdString();
                    const QList<QByteArray> args = linha.split('\0');
                    // In /proc the arguments are separated by null bytes and the first is the
                    // program itself. The next two are empty, and the third is the path of the
                    // database.
                    EXPECT_EQ(args.mid(1, 3), (QList<QByteArray>{QByteArray(), QByteArray(), inst.banco().toUtf8()}));
                }
            }
            restart = inst.linha(1, 10);
        }
        duracao = t.elapsed();
        EXPECT_TRUE(visto);
        EXPECT_EQ(restart, QStringLiteral("reinicio 1"));
        // The restarted program may still be at work when its line appears; the database is
        // examined only after both have ended.
        ASSERT_TRUE(inst.parado(30000));
        EXPECT_EQ(contagens(inst.banco(), *tabelas), *depois);
        EXPECT_EQ(pedidosPerdidos(inst.banco()), 0);
        EXPECT_EQ(validar(inst.banco()), QStringList());
        EXPECT_FALSE(QFileInfo::exists(inst.backup()));
        EXPECT_EQ(inst.pendente(), QStringLiteral("0"));
    }
    std::printf("whole chain: the importer ran %lld ms until the restart\n", static_cast<long long>(duracao));

    // The fixed seed repeats the same series of draws, though the moments still stretch with the
    // measured duracao.
    std::mt19937 gerador(17);
    // Both ends are included, so a kill can fall right at the start or just as the importer
    // finishes.
    std::uniform_int_distribution<qint64> momento(0, duracao);
    // Q_HANDOVER_KILLS changes the number of kills when the test is run apart.
    const int execucoes =
        qEnvironmentVariableIsSet("Q_HANDOVER_KILLS") ? qEnvironmentVariableIntValue("Q_HANDOVER_KILLS") : 30;
    int restauradas = 0, carregadas = 0, perdidos = 0;
    for (int i = 0; i < execucoes; ++i) {
        const qint64 ms = momento(gerador);
        SCOPED_TRACE(QStringLiteral("kill %1 at %2 ms").arg(i).arg(ms).toStdString());
        Instalacao inst(antes, carga);
        ASSERT_EQ(inst.iniciar(true), QStringLiteral("inicio 0 | carga 1 encerrar"));
        QElapsedTimer t;
        t.start();
        QList<platform::ProcessInfo> importador;
        // Ends when the importer is seen, when a second report line shows that it has already
        // finished, or after 10 s. In the last two cases the list stays empty and nothing is
        // killed.
        while ((importador = inst.processos("Importador")).isEmpty() && inst.relatorio().size() < 2 &&
               t.elapsed() < 10000)
            QThread::msleep(2);
        // Time spent finding the importer counts: for a kill at 200 ms found after 150 it sleeps
        // 50, and for one at 100 ms not at all.
        QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, ms - t.elapsed())));
        // SIGKILL cannot be caught, so the importer gets no chance to tidy up. If it has already
        // ended the call merely fails and the run goes on as a finished load.
        for (const platform::ProcessInfo &p : importador)
            ::kill(static_cast<pid_t>(p.pid), SIGKILL);
        // Nothing of the first round may still be running when the next start opens the same
        // database.
        ASSERT_TRUE(inst.parado(120000));

        // A plain start without connecting has to put things right, so the counts are taken after
        // it and not straight after the kill.
        const QString inicio = inst.iniciar(false);
        const QMap<QString, int> agora = contagens(inst.banco(), *tabelas);
        // From here to the end of the round this name hides the suite's path of the same name,
        // which inst has already used. The two states differ, so at most one flag is true; neither
        // is when the load was left half done.
        const bool antes = agora == *anteriores;
        const bool depoisDaCarga = agora == *depois;
        EXPECT_TRUE(antes || depoisDaCarga);
        // A true flag adds 1 and a false one 0.
        restauradas += antes;
        carregadas += depoisDaCarga;
        const int perdidosAqui = pedidosPerdidos(inst.banco());
        perdidos += perdidosAqui;
        EXPECT_EQ(perdidosAqui, 0);
        EXPECT_EQ(validar(inst.banco()), QStringList());
        EXPECT_FALSE(QFileInfo::exists(inst.backup()));
        EXPECT_EQ(inst.pendente(), QStringLiteral("0"));
        std::printf("kill %2d at %5lld ms: %s; %s\n", i, static_cast<long long>(ms),
                    antes ? "restored to before the load" : (depoisDaCarga ? "loaded" : "MIXED"),
                    qPrintable(inst.relatorio().mid(1).join(QStringLiteral(" / "))));
        if (antes) {
            // A restored database must not go unmentioned: either this start reports the failure,
            // or the report has over two lines, which means that another start came between the
            // first and this one.
            EXPECT_TRUE(inicio.startsWith(QStringLiteral("inicio falha: Código de erro: 1 [IDENTIFICAÇÃO")) ||
                        inst.relatorio().size() > 2)
                << inicio.toStdString();
        }
    }
    std::printf("%d runs: %d restored to the database before the load, %d with the load; %d orders lost\n",
                execucoes, restauradas, carregadas, perdidos);
    if (execucoes >= 10) {
        // With only a few kills chance could put all of them after the load was complete, so a
        // restored run is demanded from ten on.
        EXPECT_GT(restauradas, 0);
    }
}

} // namespace
