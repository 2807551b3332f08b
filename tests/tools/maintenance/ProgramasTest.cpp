/*
 * Checks the translation between Windows program names and binary names, and the search for
 * running processes by name. The two directions differ: names coming from Windows are matched in
 * any case, while binary names must match exactly. The process test starts real copies of a small
 * system program under special names, so it needs a system with /bin/sleep.
 */
#include "platform/Process.h"
#include "support/TempDir.h"
#include "tools/maintenance/Programas.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

using maintenance::Programa;

// The .exe ending is optional and the result has the table's own spelling, whatever the input's
// case. The whole name must match: an added .bak, a shortened Quillo or a longer MainX gives an
// empty text.
TEST(Programas, WindowsNamesToBinaries)
{
    struct Case { const char *nome; const char *binario; };
    const QList<Case> cases = {
        {"Quillotra.exe", "Quillotra"},
        {"QUILLOTRA.EXE", "Quillotra"},
        {"SchemaUpdater.exe", "SchemaUpdater"},
        {"Importador", "Importador"},
        {"importador.exe", "Importador"},
        {"Restaurador.exe", "Restaurador"},
        {"Atualizador.exe", "Atualizador"},
        {"Main.exe", "Main"},
        {"CLIENTSETUP.EXE", "ClientSetup"},
        {"ClientSetup", "ClientSetup"},
        {"Quillotra.exe.bak", ""},
        {"Quillo", ""},
        {"MainX.exe", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(maintenance::binarioDe(QString::fromLatin1(c.nome)), QString::fromLatin1(c.binario)) << c.nome;
}

// Here case matters and an ending is not accepted, so main and Main.exe both give an empty text.
// ClientSetup shows that the Windows name cannot be made by just adding .exe.
TEST(Programas, BinariesToWindowsNamesExactly)
{
    struct Case { const char *binario; const char *nome; };
    const QList<Case> cases = {
        {"Main", "Main.exe"},
        {"Importador", "Importador.exe"},
        {"ClientSetup", "CLIENTSETUP.EXE"},
        {"main", ""},
        {"Main.exe", ""},
        {"Mainx", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(maintenance::nomeWindowsDoBinario(QString::fromLatin1(c.binario)), QString::fromLatin1(c.nome))
            << c.binario;
}

TEST(Programas, ProcessesMatchTheExactNameInTheGivenFolder)
{
    testsupport::TempDir dir;
    // A name no other process on the machine carries, a longer one sharing
    // its start, and the same name in another folder.
    const QString nome = QStringLiteral("qmaint%1").arg(platform::currentPid());
    // With a pid of seven digits the longest name, including the X, has 14 characters, within the
    // 15 that Linux keeps for a process name.
    const QString a = dir.file(QStringLiteral("a/")), b = dir.file(QStringLiteral("b/"));
    QDir().mkpath(a);
    QDir().mkpath(b);
    const QStringList programas = {a + nome, a + nome + QStringLiteral("X"), b + nome};
    QList<qint64> pids;
    for (const QString &p : programas) {
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), p));
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Sleeping for 30 seconds outlasts the checks, and the processes end by themselves if the
        // test stops early.
        pids << platform::startDetached(p, {QStringLiteral("30")});
        ASSERT_GT(pids.last(), 0);
    }
    // A process that was just started may not yet appear under its new name, so the search is
    // repeated for at most five seconds. Two matches are expected, since the name ending in X must
    // not count.
    QDeadlineTimer prazo(5000);
    while (maintenance::processosDoBinario(nome).size() < 2 && !prazo.hasExpired())
        QThread::msleep(20);

    EXPECT_EQ(maintenance::processosDoBinario(nome).size(), 2);
    EXPECT_EQ(maintenance::processosDoBinario(nome, a), QList<qint64>{pids[0]});
    // Only the copy in folder a may be ended. Its process must be gone when the call returns,
    // because the next line checks it without waiting.
    EXPECT_EQ(maintenance::encerrarProcessos(nome, a), 1);
    EXPECT_FALSE(platform::isProcessRunning(pids[0]));
    EXPECT_TRUE(platform::isProcessRunning(pids[1]));
    EXPECT_TRUE(platform::isProcessRunning(pids[2]));
    for (const qint64 pid : {pids[1], pids[2]})
        EXPECT_TRUE(platform::terminateProcess(pid));
}
