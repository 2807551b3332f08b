/*
 * Checks how the list of file versions is produced, from single values up to the finished text
 * file. A line has the form name=value, where the value is a version found after the marker
 * z8VERSAO=, a file size or a CRC-32, depending on the kind of file. linhasVersoes collects the
 * lines in a fixed order of groups and gerarArquivoVersoes writes them to VersoesArq.txt.
 * anexarVersoesPrograma then adds the lines of the main program, so the file must be generated
 * first.
 */
#include "support/TempDir.h"
#include "tools/maintenance/VersoesArq.h"

#include <gtest/gtest.h>

#include <QFile>

#include <stdexcept>

using testsupport::readFile;
using testsupport::writeFile;

TEST(VersoesArq, Crc32OfWholeFiles)
{
    testsupport::TempDir dir;
    struct Case { QByteArray bytes; const char *crc; };
    // The result always has eight upper-case hexadecimal digits. CBF43926 is the well-known check
    // value of CRC-32 for the text 123456789.
    const QList<Case> cases = {
        {QByteArray(), "00000000"},
        {QByteArray("abc"), "352441C2"},
        {QByteArray("123456789"), "CBF43926"},
        {QByteArray(1000, 'a'), "9A38DA03"},   // more than one block
    };
    for (const Case &c : cases) {
        const QString f = writeFile(dir.file(QStringLiteral("f.bin")), c.bytes);
        EXPECT_EQ(maintenance::crc32Arquivo(f), QString::fromLatin1(c.crc)) << c.bytes.size();
    }
    // A missing file gives the same text as an empty one, so the CRC cannot tell the two apart.
    EXPECT_EQ(maintenance::crc32Arquivo(dir.file(QStringLiteral("nada"))), QStringLiteral("00000000"));
}

TEST(VersoesArq, VersionFilterAndVersionInformation)
{
    struct Case { const char *in; const char *out; };
    // Only digits and dots are kept, wherever they stand. This is no real parsing: "v2, rev 7"
    // becomes 27.
    const QList<Case> cases = {
        {"1.11.0.0", "1.11.0.0"},
        {"5.4.3.2 (build)", "5.4.3.2"},
        {"v2, rev 7", "27"},
        {"beta", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(maintenance::filtrarVersao(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;

    testsupport::TempDir dir;
    // The literal is split because \x7f would otherwise take the E as one more hexadecimal digit.
    // The length is given since the data contains a zero byte: 27 characters plus the closing zero
    // make 28.
    const QString f = writeFile(dir.file(QStringLiteral("p.bpl")), QByteArray("\x7f" "ELF..z8VERSAO=1.30.2.11\0..", 28));
    struct Campo { const char *campo; QString valor; };
    const QList<Campo> campos = {
        {"FileVersion", QStringLiteral("1.30.2.11")}, {"ProductVersion", QStringLiteral("1.30.2.11")},
        {"MajorVersion", QStringLiteral("1")},        {"MinorVersion", QStringLiteral("30")},
        {"Release", QStringLiteral("2")},             {"Build", QStringLiteral("11")},
        {"FileName", QStringLiteral("p.bpl")},        {"PrivateBuild", QString()},
        {"Qualquer", QString()},
    };
    for (const Campo &c : campos)
        EXPECT_EQ(maintenance::informacaoVersao(f, QString::fromLatin1(c.campo)), c.valor) << c.campo;
    EXPECT_EQ(maintenance::tamanhoArquivo(f), 28);
    // -1 marks a missing file, which keeps it distinct from an empty one of size 0.
    EXPECT_EQ(maintenance::tamanhoArquivo(dir.file(QStringLiteral("nada"))), -1);
}

// Fills the folders with files of each group plus some that must not be listed, then compares the
// complete list, so both the order and the omissions are checked.
TEST(VersoesArq, GroupsInTheirOrder)
{
    testsupport::TempDir dir;
    const QString raiz = dir.path() + u'/';
    const QString sis = raiz + QStringLiteral("Sistema/");
    const QByteArray marcador("..z8VERSAO=2.1.0.7..");   // 20 bytes
    writeFile(raiz + QStringLiteral("Uninstall.exe"), QByteArray(11, 'u'));
    // Group 1 and 3..8, each with one file that belongs elsewhere or nowhere.
    writeFile(sis + QStringLiteral("zeta.bpl"), marcador);
    writeFile(sis + QStringLiteral("Alfa.BPL"), QByteArray(5, 'b'));      // no marker: its size
    // The marker gives this package a readable version, so its absence from the list can only come
    // from its name.
    writeFile(sis + QStringLiteral("_IniSettings.bpl"), marcador);       // the main program's line
    writeFile(sis + QStringLiteral("gds32.dll"), QByteArray(7, 'd'));
    writeFile(sis + QStringLiteral("Main"), marcador);                    // binary of the table
    writeFile(sis + QStringLiteral("Importador"), QByteArray(3, 'i'));
    writeFile(sis + QStringLiteral("gbak.exe"), QByteArray(4, 'g'));
    // These also carry a version and are left out because of their names.
    for (const char *fora : {"Quillotra", "SchemaUpdater", "ClientSetup", "quillotra.exe", "LEIAME"})
        writeFile(sis + QString::fromLatin1(fora), marcador);
    writeFile(sis + QStringLiteral("micross.ttf"), QByteArray(9, 'f'));
    writeFile(sis + QStringLiteral("splash.jpg"), "abc");
    writeFile(sis + QStringLiteral("Q.ico"), "123456789");
    // Only the folder itself is searched, so a library in a sub-folder adds no line.
    writeFile(sis + QStringLiteral("sub/outro.dll"), "x");

    // firebird.conf is listed even when missing, with -1. Inside a group the order ignores case:
    // gbak.exe comes before Importador.exe, which a comparison by character code would reverse.
    // Binaries without an ending appear under their Windows names, and the two images have a CRC
    // instead of a size.
    const QStringList esperadas = {
        QStringLiteral("firebird.conf=-1"),
        QStringLiteral("Uninstall.exe=11"),
        QStringLiteral("Alfa.BPL=5"),
        QStringLiteral("zeta.bpl=2.1.0.7"),
        QStringLiteral("gds32.dll=7"),
        QStringLiteral("gbak.exe=4"),
        QStringLiteral("Importador.exe=3"),
        QStringLiteral("Main.exe=2.1.0.7"),
        QStringLiteral("micross.ttf=9"),
        QStringLiteral("splash.jpg=352441C2"),
        QStringLiteral("Q.ico=CBF43926"),
    };
    EXPECT_EQ(maintenance::linhasVersoes(sis, raiz), esperadas);

    // The engine's configuration counts, and the file is written with CR LF.
    writeFile(sis + QStringLiteral("firebird/firebird.conf"), QByteArray(13, 'c'));
    maintenance::gerarArquivoVersoes(sis, raiz);
    const QByteArray texto = readFile(sis + QStringLiteral("VersoesArq.txt"));
    EXPECT_TRUE(texto.startsWith("firebird.conf=13\r\nUninstall.exe=11\r\nAlfa.BPL=5\r\n")) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith("Q.ico=CBF43926\r\n"));
    // As many line ends as lines means that the last line is terminated too, which lets later
    // lines be appended directly.
    EXPECT_EQ(texto.count("\r\n"), esperadas.size());
}

// The database line comes first and the packages follow sorted by name, with the marker removed
// from their versions. _Vazio has no version text and gets no line.
TEST(VersoesArq, MainProgramLines)
{
    const QList<maintenance::VersaoPacote> pacotes = {
        {QStringLiteral("_Usuarios"), QStringLiteral("z8VERSAO=1.30.2.11")},
        {QStringLiteral("_Clientes"), QStringLiteral("z8VERSAO=1.5.2.12")},
        {QStringLiteral("_Vazio"), QString()},
    };
    const QStringList esperadas = {QStringLiteral("QUILLOTRADB.ZIP=31"), QStringLiteral("_Clientes.bpl=1.5.2.12"),
                                   QStringLiteral("_Usuarios.bpl=1.30.2.11")};
    EXPECT_EQ(maintenance::linhasPrograma(31, pacotes), esperadas);

    testsupport::TempDir dir;
    const QString arquivo = dir.file(QStringLiteral("VersoesArq.txt"));
    EXPECT_THROW(maintenance::anexarVersoesPrograma(arquivo, 31, pacotes), std::runtime_error);   // must exist
    writeFile(arquivo, "firebird.conf=-1\r\n");
    // An empty package list is refused as well. The final comparison finds each line once, which
    // shows that this failed call added nothing to the file.
    EXPECT_THROW(maintenance::anexarVersoesPrograma(arquivo, 31, {}), std::runtime_error);
    maintenance::anexarVersoesPrograma(arquivo, 31, pacotes);
    EXPECT_EQ(readFile(arquivo),
              QByteArray("firebird.conf=-1\r\nQUILLOTRADB.ZIP=31\r\n_Clientes.bpl=1.5.2.12\r\n_Usuarios.bpl=1.30.2.11\r\n"));
}
