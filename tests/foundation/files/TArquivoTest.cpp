/*
 * Exercises line-by-line reading and appending, copying, the choice of free file names and the
 * moving of response pages. The open file and its position belong to the process, not to the
 * object, so a second abrir redirects every TArquivo and a test that opens a file closes it again.
 * Text is Windows-1252 on disk and QString in memory. Failures are told by the return value and,
 * for opening and for moving pages, also by a recorded message.
 */
#include "foundation/files/TArquivo.h"

#include "foundation/load/TestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using files::TArquivo;
using testsupport::readFile;
using testsupport::writeFile;

TEST(TArquivo, ReadsLinesOfEveryEnding)
{
    testsupport::TempDir dir;
    // A final line ending doesn't add an empty line, but an empty line in the middle counts:
    // "a\r\n\r\nb" gives three lines. CR LF is one ending, not two.
    const struct
    {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"ab\r\nc\r\n", {"ab", "c"}},
        {"ab\nc", {"ab", "c"}},
        {"ab\rc\r", {"ab", "c"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\xc7\xe3o\r\n", {QStringLiteral("Ção")}},   // Windows-1252
        {"", {}},
    };
    for (const auto &c : cases) {
        const QString f = writeFile(dir.file("t.txt"), c.bytes);
        TArquivo a;
        ASSERT_TRUE(a.abrir(f));
        QStringList got;
        // The end must be tested before each read, because lerLinha also returns an empty text for
        // an empty line and so can't signal the end by itself.
        while (!a.fimArquivo())
            got << a.lerLinha();
        EXPECT_EQ(got, c.lines) << c.bytes.toStdString();
        EXPECT_EQ(a.linhasLidas(), c.lines.size());
        // After the last line: an empty text, and the count stays.
        EXPECT_EQ(a.lerLinha(), QString());
        EXPECT_EQ(a.linhasLidas(), c.lines.size());
        EXPECT_TRUE(a.fechar());
    }
}

TEST(TArquivo, SizeAndRewind)
{
    testsupport::TempDir dir;
    TArquivo a;
    ASSERT_TRUE(a.abrir(writeFile(dir.file("t.txt"), "ab\r\nc\r\n")));
    EXPECT_EQ(a.lerLinha(), QStringLiteral("ab"));
    // The length is that of the last line read, without its CR LF.
    EXPECT_EQ(a.tamanhoLinha(), 2);
    // Each line adds its length less one, so the result is 1 although the file holds 7 bytes.
    EXPECT_EQ(a.tamanhoArquivo(), 1);        // (2 - 1) + (1 - 1)
    // Both lines are counted even though one had already been read.
    EXPECT_EQ(a.totalLinhas(), 2);
    EXPECT_EQ(a.linhasLidas(), 0);           // rewound
    EXPECT_EQ(a.lerLinha(), QStringLiteral("ab"));
    // Returns 0 on success and goes back to the start, so the next read gives "ab" again.
    EXPECT_EQ(a.primeiraLinha(), 0);
    EXPECT_EQ(a.linhasLidas(), 0);
    EXPECT_EQ(a.lerLinha(), QStringLiteral("ab"));
    a.fechar();
}

TEST(TArquivo, OneFileForTheWholeProcess)
{
    testsupport::TempDir dir;
    TArquivo a, b;
    ASSERT_TRUE(a.abrir(writeFile(dir.file("a.txt"), "a1\r\na2\r\n")));
    EXPECT_EQ(a.lerLinha(), QStringLiteral("a1"));
    // Opening through b replaces the file that a had open at its second line; "a2" is never read.
    ASSERT_TRUE(b.abrir(writeFile(dir.file("b.txt"), "b1\r\n")));
    // a now reads b's file.
    EXPECT_EQ(a.lerLinha(), QStringLiteral("b1"));
    EXPECT_TRUE(a.fimArquivo());
    b.fechar();
    // With no file open the end is reported as reached, so a reading loop stops instead of
    // spinning.
    EXPECT_TRUE(a.fimArquivo());
    EXPECT_EQ(a.lerLinha(), QString());
}

TEST(TArquivo, AppendsWindows1252LinesWithCrLf)
{
    testsupport::TempDir dir;
    const QString f = dir.file("novo.txt");
    TArquivo a;
    ASSERT_TRUE(a.abrir(f));                 // a missing file is created empty
    EXPECT_TRUE(QFile::exists(f));
    EXPECT_TRUE(a.fimArquivo());
    EXPECT_EQ(a.GravaLinha(QStringLiteral("Ação")), 0);
    EXPECT_EQ(a.GravaLinha(QStringLiteral("2")), 0);
    // Closing comes before the bytes are read back, so the comparison doesn't depend on buffered
    // output.
    a.fechar();
    EXPECT_EQ(readFile(f), QByteArray("A\xe7\xe3o\r\n2\r\n"));
}

TEST(TArquivo, OpenFailureShowsTheMessage)
{
    testsupport::TempDir dir;
    loadtest::RecordingMessages messages;
    TArquivo a;
    // The parent folders don't exist, so here abrir can't create the file as it does for a missing
    // name in an existing folder.
    const QString f = dir.file("nao/existe/x.txt");
    EXPECT_FALSE(a.abrir(f));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first(), QStringList({"ERRO", "ERRO ao abrir o arquivo: " + f, "Arquivo"}));
    // After the failed open there is no file to write to, and the append reports -1.
    EXPECT_EQ(a.GravaLinha("x"), -1);
}

TEST(TArquivo, CopiesByteForByte)
{
    testsupport::TempDir dir;
    // The length is given because the first byte is zero: taken as a C string, the array would be
    // empty.
    const QByteArray bytes("\x00\x01\xff linha\r\n", 10);
    TArquivo a;
    EXPECT_EQ(a.copiarArquivo(writeFile(dir.file("o.bin"), bytes), dir.file("d.bin")), 0);
    EXPECT_EQ(readFile(dir.file("d.bin")), bytes);
    EXPECT_EQ(a.copiarArquivo(dir.file("falta.bin"), dir.file("e.bin")), -1);
    // A missing source must not leave an empty destination behind.
    EXPECT_FALSE(QFile::exists(dir.file("e.bin")));
}

TEST(TArquivo, FreeFileName)
{
    testsupport::TempDir dir;
    TArquivo a;
    // The name comes back without its folder. The number is the first for which neither the
    // requested file nor the option file exists, and arquivoOpcao then gives the option name with
    // that same number.
    EXPECT_EQ(a.retornaNomedeArquivoValido(dir.path(), "pedido", ".txt"), QStringLiteral("1_pedido.txt"));
    EXPECT_EQ(a.arquivoOpcao(), QStringLiteral("1_opcao.txt"));
    writeFile(dir.file("1_pedido.txt"), "x");
    // The folder may end in a slash or not.
    EXPECT_EQ(a.retornaNomedeArquivoValido(dir.path() + '/', "pedido", ".txt"), QStringLiteral("2_pedido.txt"));
    EXPECT_EQ(a.arquivoOpcao(), QStringLiteral("2_opcao.txt"));
    QFile::remove(dir.file("1_pedido.txt"));
    writeFile(dir.file("1_opcao.txt"), "x");     // the option file alone also takes the number
    // Number 1 is blocked by 1_opcao.txt alone. Number 2 is returned a second time, so asking for
    // a name reserves nothing: the caller has to create the file.
    EXPECT_EQ(a.retornaNomedeArquivoValido(dir.path(), "pedido", ".txt"), QStringLiteral("2_pedido.txt"));
}

TEST(TArquivo, MovesResponsePagesToTheHtmlFolder)
{
    loadtest::ImportLog program;    // the program folder
    loadtest::RecordingMessages messages;
    testsupport::TempDir dir;
    QDir().mkpath(program.folder() + "HTML");
    writeFile(dir.file("retornos.html"), "<html>r</html>");
    writeFile(dir.file("x.htm"), "<html>x</html>");
    writeFile(dir.file("carga.atu"), "c");
    TArquivo a;
    // The result is a status, not a count: two pages are moved and it is 1. It is 0 with no page
    // and -1 on failure.
    EXPECT_EQ(a.copiaRetornos(dir.path()), 1);
    EXPECT_EQ(readFile(program.folder() + "HTML/retornos.html"), QByteArray("<html>r</html>"));
    EXPECT_EQ(readFile(program.folder() + "HTML/x.htm"), QByteArray("<html>x</html>"));
    EXPECT_FALSE(QFile::exists(dir.file("retornos.html")));
    EXPECT_FALSE(QFile::exists(dir.file("x.htm")));
    // Files other than .html and .htm stay where they are.
    EXPECT_TRUE(QFile::exists(dir.file("carga.atu")));
    EXPECT_TRUE(messages.shown.isEmpty());

    EXPECT_EQ(a.copiaRetornos(dir.path()), 0);   // no page left

    // A page that cannot be copied stays, with the message.
    QDir(program.folder() + "HTML").removeRecursively();
    writeFile(dir.file("y.html"), "y");
    // The HTML folder is gone and isn't created again, so the copy fails. The source may be
    // removed only after a successful copy, or the page would be lost.
    EXPECT_EQ(a.copiaRetornos(dir.path()), -1);
    EXPECT_TRUE(QFile::exists(dir.file("y.html")));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first(),
              QStringList({"ERRO",
                           "Não foi possivel copiar o arquivo de retorno \"" + dir.file("y.html")
                               + "\" para a pasta de retornos",
                           "Atenção"}));
}

} // namespace
