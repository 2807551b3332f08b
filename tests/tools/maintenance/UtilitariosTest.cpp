/*
 * Checks the file tools used for maintenance: packing and unpacking with masks and a password,
 * testing an archive, listing a folder and running a program. compactar and descompactar report
 * through a text, SUCESSO or an error message, while testarArquivoZip returns a bool with an
 * optional reason. Archives with unusual entry names are built directly with ZipWriter by the
 * helper arquivoCom. Each test works on real files in temporary folders.
 */
#include "foundation/files/ZipArchive.h"
#include "support/TempDir.h"
#include "tools/maintenance/Utilitarios.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// An archive with one entry of the given name and bytes.
QString arquivoCom(const QString &zip, const QString &entrada, const QByteArray &bytes)
{
    // The checks use EXPECT because the ASSERT macros of GoogleTest can only be used in functions
    // returning void. The archive must be closed before the path is returned, since a ZIP file
    // gets its directory of entries at the end.
    files::ZipWriter w(zip);
    EXPECT_TRUE(w.open());
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    EXPECT_TRUE(w.addFile(entrada, b, QString(), -1));
    EXPECT_TRUE(w.close());
    return zip;
}

} // namespace

// Packs a small tree once and unpacks it with several masks, each time into a new folder so that
// files of an earlier case cannot hide a missing one.
TEST(Utilitarios, ZipAndUnzipKeepFoldersMasksAndPassword)
{
    testsupport::TempDir dir;
    const QString base = dir.file(QStringLiteral("base/"));
    writeFile(base + QStringLiteral("a.txt"), "um");
    writeFile(base + QStringLiteral("sub/b.TXT"), "dois");
    writeFile(base + QStringLiteral("sub/c.log"), "tres");
    writeFile(base + QStringLiteral("sub/d.tmp.txt"), "quatro");
    const QString zip = dir.file(QStringLiteral("x.zip"));
    // Masks are separated by semicolons and ignore case, so b.TXT is packed by *.txt. The
    // exclusion wins over the inclusion: d.tmp.txt matches *.txt too and is still left out.
    EXPECT_EQ(maintenance::compactar(zip, base, QStringLiteral("*.txt;*.log"), QStringLiteral("*.tmp.txt"), "segredo"),
              QStringLiteral("SUCESSO"));
    // No temporary file may remain beside the archive after success.
    EXPECT_FALSE(QFile::exists(zip + QStringLiteral(".tmp")));

    struct Case { const char *masks; QStringList presentes; QStringList ausentes; };
    const QList<Case> cases = {
        {"*.*", {QStringLiteral("a.txt"), QStringLiteral("sub/b.TXT"), QStringLiteral("sub/c.log")},
         {QStringLiteral("sub/d.tmp.txt")}},
        {"*.log", {QStringLiteral("sub/c.log")}, {QStringLiteral("a.txt"), QStringLiteral("sub/b.TXT")}},
        {"*.log;a.*", {QStringLiteral("sub/c.log"), QStringLiteral("a.txt")}, {QStringLiteral("sub/b.TXT")}},
    };
    for (const Case &c : cases) {
        testsupport::TempDir out;
        EXPECT_EQ(maintenance::descompactar(zip, out.path(), QString::fromLatin1(c.masks), "segredo"),
                  QStringLiteral("SUCESSO"))
            << c.masks;
        for (const QString &f : c.presentes)
            EXPECT_EQ(readFile(out.file(f)), readFile(base + f)) << c.masks << " " << f.toStdString();
        for (const QString &f : c.ausentes)
            EXPECT_FALSE(QFile::exists(out.file(f))) << c.masks << " " << f.toStdString();
    }
    // A wrong password has to be reported as an error text by the unpacking and as false by the
    // test function.
    testsupport::TempDir wrong;
    EXPECT_TRUE(maintenance::descompactar(zip, wrong.path(), QStringLiteral("*.*"), "errada")
                    .startsWith(QStringLiteral("Erro descompactando o arquivo ")));
    EXPECT_TRUE(maintenance::testarArquivoZip(zip, "segredo"));
    EXPECT_FALSE(maintenance::testarArquivoZip(zip, "errada"));
}

// An archive is refused either because its bytes are damaged or because an entry name would lead
// outside the target folder. The reason is filled in exactly when the answer is false.
TEST(Utilitarios, ArchiveChecksRefuseBadNamesAndDamage)
{
    testsupport::TempDir dir;
    QByteArray dados;
    // The changing digits keep the data from shrinking to almost nothing, so the middle of the
    // archive falls inside the packed content. For i = 2 the number is 15838 % 10007 = 5831.
    for (int i = 0; i < 20000; ++i)
        dados += QByteArray::number(i * 7919 % 10007);
    const QString bom = arquivoCom(dir.file(QStringLiteral("bom.zip")), QStringLiteral("QUILLOTRA.FDB"), dados);
    QByteArray bytes = readFile(bom);
    // XOR with a value other than zero is certain to change the byte, whatever it was.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
    const QString danificado = writeFile(dir.file(QStringLiteral("danificado.zip")), bytes);
    // This archive and the next are undamaged, so only the parent path and the absolute path of
    // their entries can make the check fail.
    const QString fora = arquivoCom(dir.file(QStringLiteral("fora.zip")), QStringLiteral("../fora.txt"), "x");
    const QString absoluto = arquivoCom(dir.file(QStringLiteral("abs.zip")), QStringLiteral("/tmp/abs.txt"), "x");
    // The first 100 bytes lack the directory of entries, which a ZIP file keeps at its end.
    const QString truncado = writeFile(dir.file(QStringLiteral("truncado.zip")), readFile(bom).left(100));

    struct Case { QString zip; bool inteiro; };
    const QList<Case> cases = {{bom, true}, {danificado, false}, {fora, false}, {absoluto, false}, {truncado, false},
                               {dir.file(QStringLiteral("nenhum.zip")), false}};
    for (const Case &c : cases) {
        QString motivo;
        EXPECT_EQ(maintenance::testarArquivoZip(c.zip, {}, &motivo), c.inteiro) << c.zip.toStdString();
        EXPECT_EQ(motivo.isEmpty(), c.inteiro) << c.zip.toStdString();
    }
    const QString alvo = dir.file(QStringLiteral("alvo/"));
    EXPECT_TRUE(maintenance::descompactar(fora, alvo, QStringLiteral("*.*"))
                    .startsWith(QStringLiteral("Erro descompactando o arquivo ")));
    // From alvo/ the entry ../fora.txt would land here, so this shows that nothing was written
    // before the error.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("fora.txt"))));
}

TEST(Utilitarios, FileListsByNameOrFullPath)
{
    testsupport::TempDir dir;
    for (const char *f : {"b.BPL", "a.bpl", "c.dll"})
        writeFile(dir.file(QString::fromLatin1(f)), "x");
    QDir().mkpath(dir.file(QStringLiteral("pasta.bpl")));
    QStringList list{QStringLiteral("velho")};
    maintenance::ListaArquivosDiretorio(dir.path(), list, QStringLiteral("*.bpl"), false);
    EXPECT_EQ(list, (QStringList{QStringLiteral("a.bpl"), QStringLiteral("b.BPL")}));
    maintenance::ListaArquivosDiretorio(dir.path(), list, QStringLiteral("*.bpl"), true);
    EXPECT_EQ(list, (QStringList{dir.file(QStringLiteral("a.bpl")), dir.file(QStringLiteral("b.BPL"))}));
    maintenance::ListaArquivosDiretorio(dir.file(QStringLiteral("nenhuma")), list, QStringLiteral("*.*"), true);
    EXPECT_TRUE(list.isEmpty());
}

// The return value tells whether the program could be run, and its exit code comes back
// separately: the script ends with 7 and the call is still true.
TEST(Utilitarios, ExecAndWaitRunsInTheProgramsFolder)
{
    testsupport::TempDir dir;
    // The script writes its results with relative names, so they appear in prog only if that is
    // the working folder.
    const QString script = writeFile(dir.file(QStringLiteral("prog/run.sh")),
                                     "#!/bin/sh\npwd -P > onde.txt\nprintf '%s' \"$SEGREDO\" > env.txt\nexit 7\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    QProcessEnvironment env;
    env.insert(QStringLiteral("SEGREDO"), QStringLiteral("s3"));
    int code = -1;
    EXPECT_TRUE(maintenance::ExecAndWait(script, {}, code, env));
    EXPECT_EQ(code, 7);
    // pwd -P prints the path with links resolved, hence the canonical path on the other side.
    // trimmed removes the line end that pwd adds.
    EXPECT_EQ(readFile(dir.file(QStringLiteral("prog/onde.txt"))).trimmed(),
              QFileInfo(dir.file(QStringLiteral("prog"))).canonicalFilePath().toUtf8());
    EXPECT_EQ(readFile(dir.file(QStringLiteral("prog/env.txt"))), QByteArray("s3"));
    code = -1;
    EXPECT_FALSE(maintenance::ExecAndWait(dir.file(QStringLiteral("nada")), {}, code));
    // When the start fails the code is set to 0 and does not keep the earlier -1, so a caller must
    // look at the return value and not at the code.
    EXPECT_EQ(code, 0);
}
