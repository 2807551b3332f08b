/*
 * Builds the surroundings an importer test runs in and reads back what the run left behind. The
 * constructor copies the reference database and creates the load and program folders, and
 * `ambiente` then names the program folder and the copy. Received files go into the load folder
 * through escreverTbl, where the engine itself writes the rows, and logs are read from the program
 * folder after the run. Database access goes through abrir, which attaches anew at each call
 * instead of keeping a handle in the fixture.
 */
#include "Fixture.h"

#include "core/Win1252.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace importadortest {

ImportadorTest::ImportadorTest()
{
    banco = testsupport::copyReferenceDatabase(dir);
    pasta = dir.file(QStringLiteral("Retorno"));
    pastaPrograma = dir.file(QStringLiteral("programa"));
    QDir().mkpath(pasta);
    QDir().mkpath(pastaPrograma);
    ambiente = {pastaPrograma, banco, testsupport::Owner, testsupport::OwnerPassword, 0};
    // The embedded engine takes any password; a distinctive one shows
    // whether it leaks into a log.
    ambiente.senha = QStringLiteral("senha-que-nao-se-grava");
}

db::Database ImportadorTest::abrir() const
{
    return db::Database::attach(banco, testsupport::Owner, testsupport::OwnerPassword);
}

void ImportadorTest::escreverTbl(const QString &arquivo, const QString &tabela, const QList<QVariantMap> &linhas) const
{
    const QString path = QDir(pasta).filePath(arquivo);
    QFile::remove(path);
    // Creating the file afresh leaves no rows of an earlier call in it, so it holds only `linhas`.
    QFile vazio(path);
    ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    vazio.close();
    db::Database d = abrir();
    testsupport::exec(d, QStringLiteral("EXECUTE PROCEDURE CRIATABELAEXTERNA('TMP_ESCRITA', :T, :P)"),
                      {{"T", tabela}, {"P", path}});
    for (const QVariantMap &l : linhas)
        testsupport::insert(d, QStringLiteral("TMP_ESCRITA"), l, tabela);
    testsupport::exec(d, QStringLiteral("EXECUTE PROCEDURE REMOVETABELATEMPORARIA('TMP_ESCRITA')"));
    // TMP_ESCRITA is a fixed name, so it is dropped before the next call can create it again.
    d.detach();
}

QStringList ImportadorTest::linhasLog(const QString &nome) const
{
    QFile f(QDir(pastaPrograma).filePath(nome));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 maps each byte to one character, so the line ends are checked on the raw bytes
    // before decoding.
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(QString::fromLatin1(bytes).contains(QRegularExpression(QStringLiteral("[^\r]\n"))))
        << "every line ends with CR LF";
    QStringList linhas;
    static const QRegularExpression carimbo(QStringLiteral("^\\[\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\] - "));
    for (QString l : core::fromWin1252(bytes).split(QStringLiteral("\r\n"))) {
        // "[01/02/24 10:11:12] - [LINHA]" becomes "[LINHA]". A line without a stamp passes
        // unchanged and empty lines are dropped, so a missing log and an empty one both give an
        // empty list.
        l.remove(carimbo);
        if (!l.isEmpty())
            linhas << l;
    }
    return linhas;
}

void ImportadorTest::senhaForaDosLogs() const
{
    for (const QString &nome : QDir(pastaPrograma).entryList(QDir::Files | QDir::NoSymLinks)) {
        QFile f(QDir(pastaPrograma).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        EXPECT_FALSE(f.readAll().contains(ambiente.senha.toUtf8())) << nome.toStdString();
    }
}

QStringList ImportadorTest::arquivosCarga() const
{
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
}

void ImportadorTest::cadastrarPais() const
{
    insert(QStringLiteral("CLIENTE"), {{"CODCLIENTE", 1}});
    insert(QStringLiteral("CATEGORIA"), {{"CODCATEGORIA", 1}});
    insert(QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 1}});
    insert(QStringLiteral("PRODUTO"), {{"CODPRODUTO", 1}});
    insert(QStringLiteral("PRODUTO"), {{"CODPRODUTO", 2}});
}

} // namespace importadortest
