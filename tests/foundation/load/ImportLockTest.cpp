#include "core/RegionalFormat.h"
#include "foundation/load/ImportLock.h"
#include "foundation/load/ImportaCarga.h"
#include "foundation/load/LayoutImport.h"

#include "support/db/TestDatabase.h"
#include "foundation/load/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using loadtest::loadFileName;
using loadtest::writeLines;

const QString header = QStringLiteral("cabecalho");
const QString refused = QStringLiteral(
    "[ERRO][Laboratorio] [IMPORTACARGA] TABELA: LABORATORIO - IMPORTACAO RECUSADA: OUTRA IMPORTACAO ESTA EM "
    "ANDAMENTO NESTE BANCO DE DADOS");

class ImportLockTest : public loadtest::LoadTest
{
protected:
    QStringList codes(const QString &sql) { return testsupport::column(database, sql); }
};

// An import that stops inside its first line until it is let go.
class PausingImport : public load::LayoutImport
{
public:
    using load::LayoutImport::LayoutImport;
    int setAtributo(const QStringList &valores, int ultimo) override
    {
        std::unique_lock lock(mutex);
        if (!inside) {
            inside = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        }
        lock.unlock();
        return load::LayoutImport::setAtributo(valores, ultimo);
    }
    void waitUntilInside()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return inside; });
    }
    void release()
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool released = false;
};

// Two imports of one table at once, each through its own attachment: the
// second is refused while the first runs, and leaves the first's TMP_ table
// and rows alone.
TEST_F(ImportLockTest, ASecondImportOfTheDatabaseIsRefused)
{
    const QString first = file("Laboratorio_D", {header, "901|L1|Primeiro|0|01/02/2024", "902|L2|Segundo|0|01/02/2024"});
    db::Database other = db::Database::attach(database.path(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    PausingImport running(*load::findLoadLayout(u"LABORATORIO"), other, QStringLiteral("Laboratorio"));
    int result = 99;
    std::thread worker([&] { result = load::importaCarga(running, first); });
    running.waitUntilInside();

    const QString second = writeLines(dir.file(QStringLiteral("outra/") + loadFileName("Laboratorio_D")),
                                      {header, "903|L3|Terceiro|0|01/02/2024"});
    load::LayoutImport target(*load::findLoadLayout(u"LABORATORIO"), database, QStringLiteral("Laboratorio"));
    const int refusal = load::importaCarga(target, second);
    const int tempTables = count("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TMP_LABORATORIO'");
    running.release();
    worker.join();

    EXPECT_EQ(refusal, -1);
    EXPECT_EQ(tempTables, 1);   // the running import's, untouched
    EXPECT_EQ(result, 0) << log.lines().join("\n").toStdString();
    EXPECT_EQ(codes("SELECT CODLABORATORIO FROM LABORATORIO WHERE CODLABORATORIO >= 901 ORDER BY 1"),
              QStringList({"901", "902"}));
    EXPECT_TRUE(log.lines().contains(refused)) << log.lines().join("\n").toStdString();

    // Once the first is done, the second goes through.
    EXPECT_EQ(load::importaCarga(target, second), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LABORATORIO WHERE CODLABORATORIO = 903"), 1);
}

// The lock belongs to a process: one that dies holding it (here killed)
// leaves the database free.
TEST_F(ImportLockTest, AProcessThatDiesReleasesTheLock)
{
    const QString path = database.path();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        load::ImportLock lock(path);
        const char c = lock.isHeld() ? '1' : '0';
        (void)!::write(ready[1], &c, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(c, '1');

    load::LayoutImport target(*load::findLoadLayout(u"LABORATORIO"), database, QStringLiteral("Laboratorio"));
    const QString f = file("Laboratorio_D", {header, "904|L4|Quarto|0|01/02/2024"});
    EXPECT_EQ(load::importaCarga(target, f), -1);
    EXPECT_FALSE(load::ImportLock(path).isHeld());

    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(load::importaCarga(target, f), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LABORATORIO WHERE CODLABORATORIO = 904"), 1);
    EXPECT_TRUE(QFileInfo(load::ImportLock::lockFilePath(path)).absolutePath()
                == QFileInfo(path).canonicalPath());   // beside the database
}

// The thread that holds the database's lock may import inside it (a bundle
// driving several tables); the lock is still held afterwards.
TEST_F(ImportLockTest, TheHolderMayImportInsideItsLock)
{
    load::ImportLock outer(database.path());
    ASSERT_TRUE(outer.isHeld());
    load::LayoutImport target(*load::findLoadLayout(u"LABORATORIO"), database, QStringLiteral("Laboratorio"));
    EXPECT_EQ(load::importaCarga(target, file("Laboratorio_D", {header, "905|L5|Quinto|0|01/02/2024"})), 0);
    bool heldElsewhere = false;
    std::thread([&] { heldElsewhere = !load::ImportLock(database.path()).isHeld(); }).join();
    EXPECT_TRUE(heldElsewhere);
}

// The engine's log files this machine may write ("Deleting procedure ...
// which is currently in use" goes there), with their sizes now.
QList<QPair<QString, qint64>> engineLogs()
{
    QList<QPair<QString, qint64>> out;
    const QString root = QString::fromLocal8Bit(qgetenv("FIREBIRD"));
    for (const QString &p : {root + QStringLiteral("/firebird.log"), QStringLiteral("/var/log/firebird/firebird3.0.log"),
                             QStringLiteral("/var/log/firebird/firebird.log")}) {
        if (QFileInfo(p).isFile())
            out.append({p, QFileInfo(p).size()});
    }
    return out;
}

QString writtenSince(const QList<QPair<QString, qint64>> &logs)
{
    QString text;
    for (const auto &[path, size] : logs) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.seek(size))
            text += QString::fromLocal8Bit(f.readAll());
    }
    return text;
}

// The generated merge procedure is made, run and dropped without the engine
// dropping a procedure in use, and a second import in the same attachment
// runs its own merge, not the first one's.
TEST_F(ImportLockTest, TheMergeProcedureIsNotDroppedWhileInUse)
{
    const auto logs = engineLogs();
    load::LayoutImport target(*load::findLoadLayout(u"STATUSRETORNO"), database, QStringLiteral("StatusRetorno"));
    ASSERT_EQ(load::importaCarga(target, file("StatusRetorno_D", {header, "71|Um|01/02/2024", "72|Dois|01/02/2024"})), 0)
        << log.lines().join("\n").toStdString();
    ASSERT_EQ(load::importaCarga(target, file("StatusRetorno_D", {header, "72|Dois novo|02/02/2024", "73|Tres|01/02/2024"})),
              0)
        << log.lines().join("\n").toStdString();
    EXPECT_EQ(codes("SELECT CODSTATUSRETORNO || ' ' || DESCRICAO FROM STATUSRETORNO WHERE CODSTATUSRETORNO IN (71, 72, 73) "
                    "ORDER BY 1"),
              QStringList({"71 Um", "72 Dois novo", "73 Tres"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'SP_STATUSRETORNO'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TMP_STATUSRETORNO'"), 0);
    const QString written = writtenSince(logs);
    EXPECT_FALSE(written.contains(QStringLiteral("SP_STATUSRETORNO"))) << written.toStdString();
}

// A merge that fails is undone and takes its procedure with it.
TEST_F(ImportLockTest, AFailedMergeLeavesNoProcedure)
{
    const auto logs = engineLogs();
    testsupport::immediate(database, "ALTER TABLE STATUSRETORNO ADD CONSTRAINT CK_STATUSRETORNO CHECK (CODSTATUSRETORNO < 80)");
    load::LayoutImport target(*load::findLoadLayout(u"STATUSRETORNO"), database, QStringLiteral("StatusRetorno"));
    EXPECT_EQ(load::importaCarga(target, file("StatusRetorno_D", {header, "74|Quatro|01/02/2024", "81|Alto|01/02/2024"})),
              -1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STATUSRETORNO WHERE CODSTATUSRETORNO IN (74, 81)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'SP_STATUSRETORNO'"), 0);
    bool logged = false;
    for (const QString &l : log.lines())
        logged = logged || (l.startsWith("[ERRO][StatusRetorno] [ATUALIZAREGISTROS] TABELA: STATUSRETORNO - ")
                            && l.contains("CK_STATUSRETORNO"));
    EXPECT_TRUE(logged) << log.lines().join("\n").toStdString();
    const QString written = writtenSince(logs);
    EXPECT_FALSE(written.contains(QStringLiteral("SP_STATUSRETORNO"))) << written.toStdString();
}

} // namespace
