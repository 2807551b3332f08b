/*
 * Checks how the main program is found and restarted, using real processes in temporary
 * installations. One test runs a copy of the system's sleep under the main program's name and asks
 * whether it is seen from each folder. The other puts a shell script in its place, which writes
 * the arguments it was given to a file that the test then polls for.
 */
#include "importer/app/Principal.h"
#include "support/TempDir.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

using namespace importerapp;
using testsupport::TempDir;

namespace {

// Waits until path exists with content; its content, or empty.
QByteArray aguardarArquivo(const QString &path)
{
    // Gives up after ten seconds, polling every 20 ms. The final newline marks complete content;
    // an empty result means none came in time.
    QDeadlineTimer prazo(10000);
    while (!prazo.hasExpired()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            if (bytes.endsWith('\n'))
                return bytes;
        }
        QThread::msleep(20);
    }
    return {};
}

} // namespace

TEST(ImporterMainProgram, IsLookedForInItsOwnInstallationOnly)
{
    TempDir outra, esta;
    const QString exe = outra.file(nomePrincipal());
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), exe));
    // Both folders hold the same program name, so a search by name alone would wrongly report esta
    // as running.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), esta.file(nomePrincipal())));
    QProcess p;
    p.start(exe, {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_TRUE(principalEmExecucao(outra.path()));
    // The same folder spelled with a detour through its parent and a final slash, so the paths
    // cannot be compared as plain text.
    EXPECT_TRUE(principalEmExecucao(outra.path() + QStringLiteral("/../") + QFileInfo(outra.path()).fileName() + u'/'));
    EXPECT_FALSE(principalEmExecucao(esta.path())) << "another installation's main program";
    p.kill();
    // Waits for the killed process to be gone, or the last check could still find it.
    p.waitForFinished();
    EXPECT_FALSE(principalEmExecucao(outra.path()));
}

TEST(ImporterMainProgram, RestartCarriesTheModeAndTheWholeCode)
{
    struct Case
    {
        QString modo;
        int codigo;
        QByteArray args;
    };
    const Case cases[] = {
        {"IMPCARGAEXTERNAL", 0, "IMPCARGAEXTERNAL|0\n"},
        {"IMPCARGAEXTERNAL", 427, "IMPCARGAEXTERNAL|427\n"},
        {"IMPCARGA", 102, "IMPCARGA|102\n"},
        {"IMPCARGAEXTERNAL", -1, "IMPCARGAEXTERNAL|-1\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codigo);
        TempDir dir;
        const QString out = dir.file(QStringLiteral("args.txt"));
        // The script writes to args.tmp and then renames it, so args.txt appears with its full
        // line.
        testsupport::writeFile(dir.file(nomePrincipal()),
                               "#!/bin/sh\nprintf '%s|%s\\n' \"$1\" \"$2\" > \"$(dirname \"$0\")/args.tmp\" && mv "
                               "\"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
        QFile::setPermissions(dir.file(nomePrincipal()), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(reiniciarPrincipal(dir.path() + u'/', c.modo, c.codigo));
        EXPECT_EQ(aguardarArquivo(out), c.args);
    }
}
