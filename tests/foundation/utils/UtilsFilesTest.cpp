/*
 * Exercises the file, version, process and program-running helpers of Utils against real files and
 * processes. Each test builds its own tree in a TempDir, calls a helper, then checks the return
 * value together with what is left on disk. Where a helper reports through messages, a
 * ScopedRecordingSink collects them and the test checks their number, kind and text. The process
 * tests share a fixture that copies /bin/sleep under a name of its own, so a process must be
 * started and seen running before it can be killed.
 */
#include "foundation/utils/RecordingSink.h"
#include "foundation/utils/ProgramFolder.h"

#include "foundation/utils/Files.h"
#include "foundation/utils/Processes.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

using namespace Utils;
using testsupport::ScopedRecordingSink;
using testsupport::TempDir;
using testsupport::writeFile;

TEST(UtilsFiles, ListaArquivosDiretorio)
{
    // The tree mixes cases and adds a folder whose name also fits the mask: the match must ignore
    // case, and "pasta.atu" must be left out because it is not a file.
    TempDir d;
    writeFile(d.file(QStringLiteral("b.ATU")), "1");
    writeFile(d.file(QStringLiteral("a.atu")), "1");
    writeFile(d.file(QStringLiteral("c.txt")), "1");
    QDir().mkpath(d.file(QStringLiteral("pasta.atu")));

    // The stale entry shows that a call replaces the list instead of appending to it.
    QStringList list{QStringLiteral("velho")};
    EXPECT_EQ(ListaArquivosDiretorio(d.path(), list, QStringLiteral("*.atu")), 0);
    EXPECT_EQ(list, QStringList({d.file(QStringLiteral("a.atu")), d.file(QStringLiteral("b.ATU"))}));

    // A trailing slash on the folder is accepted. No match and a missing folder both count as
    // success with an empty list, so a caller cannot tell them apart by the result.
    EXPECT_EQ(ListaArquivosDiretorio(d.path() + u'/', list, QStringLiteral("*.zip")), 0);
    EXPECT_TRUE(list.isEmpty());
    list = QStringList{QStringLiteral("velho")};
    EXPECT_EQ(ListaArquivosDiretorio(d.file(QStringLiteral("nao-existe")), list, QStringLiteral("*.*")), 0);
    EXPECT_TRUE(list.isEmpty());
    // A folder that cannot be listed is an error, not an empty success.
    list = QStringList{QStringLiteral("velho")};
    // c.txt exists but is a plain file, which gives -1, and the old list is emptied even so.
    EXPECT_EQ(ListaArquivosDiretorio(d.file(QStringLiteral("c.txt")), list, QStringLiteral("*.*")), -1);
    EXPECT_TRUE(list.isEmpty());
}

TEST(UtilsFiles, CopyZapAndSize)
{
    TempDir d;
    const QString a = writeFile(d.file(QStringLiteral("origem/a.ped")), "novo");
    writeFile(d.file(QStringLiteral("origem/b.ped")), "b");
    writeFile(d.file(QStringLiteral("origem/c.txt")), "c");
    writeFile(d.file(QStringLiteral("destino/a.ped")), "antigo");

    EXPECT_EQ(copiarArquivo(a, d.file(QStringLiteral("copia.ped"))), 0);
    EXPECT_EQ(copiarArquivo(a, d.file(QStringLiteral("destino/a.ped"))), 0);   // replaces
    EXPECT_EQ(testsupport::readFile(d.file(QStringLiteral("destino/a.ped"))), QByteArray("novo"));
    EXPECT_EQ(copiarArquivo(d.file(QStringLiteral("nada")), d.file(QStringLiteral("x"))), -1);

    // copiarArquivo has just overwritten this file with "novo". The old text goes back so that the
    // next calls can show that copiaArquivos, unlike copiarArquivo, keeps an existing target.
    writeFile(d.file(QStringLiteral("destino/a.ped")), "antigo");
    // "destino/sub" does not exist yet, so the copy has to create it.
    copiaArquivos(d.file(QStringLiteral("origem/")), d.file(QStringLiteral("destino/sub")), QStringLiteral(".ped"));
    copiaArquivos(d.file(QStringLiteral("origem/")), d.file(QStringLiteral("destino")), QStringLiteral(".ped"));
    EXPECT_EQ(testsupport::readFile(d.file(QStringLiteral("destino/a.ped"))), QByteArray("antigo"));   // kept
    EXPECT_TRUE(QFile::exists(d.file(QStringLiteral("destino/b.ped"))));
    EXPECT_TRUE(QFile::exists(d.file(QStringLiteral("destino/sub/a.ped"))));
    EXPECT_FALSE(QFile::exists(d.file(QStringLiteral("destino/c.txt"))));

    ScopedRecordingSink sink;
    EXPECT_EQ(TamanhoArquivo(a), 4);
    // The upper-case mask must catch the lower-case names, and the file in "destino/sub" must
    // survive: removal does not go down into subfolders.
    EXPECT_EQ(ZapFiles(d.file(QStringLiteral("destino/*.PED"))), 0);
    EXPECT_FALSE(QFile::exists(d.file(QStringLiteral("destino/a.ped"))));
    EXPECT_FALSE(QFile::exists(d.file(QStringLiteral("destino/b.ped"))));
    EXPECT_TRUE(QFile::exists(d.file(QStringLiteral("destino/sub/a.ped"))));
    EXPECT_TRUE(sink.shown.isEmpty());

    // A size of 0 alone would look like an empty file; the message is what marks the missing one.
    EXPECT_EQ(TamanhoArquivo(d.file(QStringLiteral("nada"))), 0);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].kind, QStringLiteral("ERRO"));
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Tamanho do arquivo"));
}

TEST(UtilsFiles, ZapFilesReportsWhatItCouldNotRemove)
{
    // Files of /proc cannot be removed, not even by root.
    ScopedRecordingSink sink;
    // The "?" stands for one character, so the mask finds "comm". The message is expected to name
    // the mask as it was passed, not the file found.
    const QString path = QStringLiteral("/proc/self/com?");
    EXPECT_EQ(ZapFiles(path), -1);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].kind, QStringLiteral("ERRO"));
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Não foi possível remover os arquivos abaixo:\r\n") + path
                                      + QStringLiteral("\r\nDúvidas, entre em contato como responsável pelo suporte técnico!"));
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Apagar arquivos"));
}

TEST(UtilsFiles, GetDatasImportarCargaTxt)
{
    TempDir d;
    ScopedRecordingSink sink;
    // Filled beforehand to show that both outputs are cleared when the INI file is missing.
    QString carga = QStringLiteral("x"), pedido = QStringLiteral("y");
    getDatasImportarCargaTxt(carga, pedido, d.path(), QStringLiteral("Quillotra"));
    EXPECT_TRUE(carga.isEmpty() && pedido.isEmpty());
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Importar carga (*.atu)"));
    EXPECT_EQ(sink.shown[0].text,
              QStringLiteral("Não foi possível localizer o aquivo \"") + d.path()
                  + QStringLiteral("\\ARQDATAS.INI\" as datas de carga e pedidos a serem registradas nas configurações do "
                                   "Quillotra\r\nEntre em contato com o responsável pelo suporte técnico!"));

    // The name is in lower case here although the message spells it ARQDATAS.INI, and it must
    // still be found. One empty date is enough for the second message, yet the date that is
    // present is still returned.
    writeFile(d.file(QStringLiteral("arqdatas.ini")), "[QUILLOTRA]\r\nDATAATUCARGA=01/02/2024\r\nDATAATUPEDIDO=\r\n");
    getDatasImportarCargaTxt(carga, pedido, d.path(), QStringLiteral("Quillotra"));
    EXPECT_EQ(carga, QStringLiteral("01/02/2024"));
    EXPECT_TRUE(pedido.isEmpty());
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_TRUE(sink.shown[1].text.startsWith(QStringLiteral("As datas de carga e/ou pedidos estão vazias!")));

    writeFile(d.file(QStringLiteral("arqdatas.ini")),
              "[QUILLOTRA]\r\nDATAATUCARGA=01/02/2024\r\nDATAATUPEDIDO=03/02/2024\r\n");
    getDatasImportarCargaTxt(carga, pedido, d.path(), QStringLiteral("Quillotra"));
    EXPECT_EQ(pedido, QStringLiteral("03/02/2024"));
    // Still two messages: with both dates present nothing is shown.
    EXPECT_EQ(sink.shown.size(), 2);
}

TEST(UtilsFiles, FileVersionFromTheEmbeddedMarker)
{
    // The same marker gives three forms: without the build number, with it, and with all four
    // numbers stripped of leading zeros.
    const QString package = QStringLiteral(Q_TEST_PACKAGE_DIR "/_TestPackage.Bpl");
    EXPECT_EQ(GetFileVersion(package), QStringLiteral("1.05.02"));
    EXPECT_EQ(GetFileVersion(package, true), QStringLiteral("1.05.02.11"));
    EXPECT_EQ(GetFileVersionCompleta(package), QStringLiteral("1.5.2.11"));

    TempDir d;
    // The explicit length keeps the embedded NULs, where a plain literal would end after "xx". The
    // 34 bytes include the literal's own terminator. The first marker has no value and must be
    // passed over for the second; its build 00 is dropped by GetFileVersion but kept as ".0" by
    // GetFileVersionCompleta.
    const QString zeroBuild = writeFile(d.file(QStringLiteral("p")), QByteArray("xx\0z8VERSAO=\0z8VERSAO=5.04.03.00\0", 34));
    EXPECT_EQ(GetFileVersion(zeroBuild, true), QStringLiteral("5.04.03"));
    EXPECT_EQ(GetFileVersionCompleta(zeroBuild), QStringLiteral("5.4.3.0"));
    const QString none = writeFile(d.file(QStringLiteral("q")), "sem marca");
    EXPECT_EQ(GetFileVersion(none), QString());
    EXPECT_EQ(GetFileVersionCompleta(d.file(QStringLiteral("nao-existe"))), QString());
}

// A program of our own under a unique name, so that no other process matches.
class UtilsProcesses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        name = QStringLiteral("qsleep%1").arg(QCoreApplication::applicationPid());
        program = dir.file(name);
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    }
    void TearDown() override
    {
        // The test sets pid back to -1 once its own kill has worked, so this ends only a process
        // that a failed check left behind.
        if (pid > 0)
            platform::terminateProcess(pid);
    }
    // Starting and ending a process take time, so the state is polled up to 100 times, 20 ms
    // apart: about two seconds before giving up.
    bool waitUntil(bool running)
    {
        for (int i = 0; i < 100; ++i) {
            if (FindTask(program) == running)
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    TempDir dir;
    QString name;
    QString program;
    qint64 pid = -1;
};

TEST_F(UtilsProcesses, FindAndKillByNameOrPath)
{
    // Nothing runs yet, so killing must report false rather than success.
    EXPECT_FALSE(FindTask(program));
    EXPECT_FALSE(KillTask(program));
    pid = platform::startDetached(program, {QStringLiteral("30")});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitUntil(true));

    EXPECT_TRUE(FindTask(name));
    EXPECT_TRUE(FindTask(name.toUpper()));
    // A path of another folder naming the same file, in other case.
    EXPECT_TRUE(FindTask(QStringLiteral("/outra/pasta/") + name.toUpper()));
    // A whole command line is accepted too: the quoted program is taken out and its argument
    // ignored.
    EXPECT_TRUE(FindTask(QStringLiteral("\"") + program + QStringLiteral("\" 30")));
    EXPECT_EQ(FindCountTask(program), 1);
    // One extra character at either end must not match, so names are compared whole and not as
    // substrings. An empty name matches nothing.
    EXPECT_FALSE(FindTask(name + u'x'));
    EXPECT_FALSE(FindTask(u'x' + name));
    EXPECT_FALSE(FindTask(QString()));

    EXPECT_TRUE(KillTask(program));
    EXPECT_TRUE(waitUntil(false));
    EXPECT_EQ(FindCountTask(name), 0);
    pid = -1;
}

TEST(UtilsExec, RunsWithArgumentsInTheProgramsFolder)
{
    TempDir d;
    // The script writes to "../saida.txt", which lands in the temporary folder only if the working
    // folder is the script's own "bin". The printed pwd confirms it, and exit code 3 cannot be
    // mistaken for a default.
    const QString script = writeFile(d.file(QStringLiteral("bin/eco.sh")),
                                     "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > ../saida.txt\nexit 3\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);

    const QString longArg(300, u'x');
    int code = -1;
    // Each argument must arrive as one piece: the space does not split it, "$HOME;ls" stays
    // literal because no shell reads it, and 300 characters are not cut.
    EXPECT_TRUE(ExecAndWait(script, QStringList{QStringLiteral("a b"), QStringLiteral("$HOME;ls"), longArg}, 1, code));
    EXPECT_EQ(code, 3);
    EXPECT_EQ(testsupport::readFile(d.file(QStringLiteral("saida.txt"))),
              (d.file(QStringLiteral("bin")) + QStringLiteral("\na b\n$HOME;ls\n") + longArg + u'\n').toUtf8());

    code = -1;
    // The overload taking one string splits it itself: quotes hold "a b" together, and the double
    // space adds no empty argument.
    EXPECT_TRUE(ExecAndWait(script, QStringLiteral("\"a b\"  c"), 1, code));
    EXPECT_EQ(code, 3);
    EXPECT_EQ(testsupport::readFile(d.file(QStringLiteral("saida.txt"))),
              (d.file(QStringLiteral("bin")) + QStringLiteral("\na b\nc\n")).toUtf8());

    code = -1;
    EXPECT_FALSE(ExecAndWait(d.file(QStringLiteral("nao-existe")), QStringList(), 1, code));
    // A program that cannot start leaves 0 in the code, so only the returned false tells it from a
    // clean exit.
    EXPECT_EQ(code, 0);
}
