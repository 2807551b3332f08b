// Loads carried by hand: a zip or a folder of "*.atu" files with their dates,
// and a whole database file put in the place of the current one.
#include "exchange/importexport/ImportarExportar.h"

#include "core/RegionalFormat.h"
#include "foundation/config/Configuracao.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageAbi.h"
#include "model/common/ModelTestFixture.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <memory>

namespace {

struct Mensagens : Utils::MessageSink
{
    void show(const QString &kind, const QString &text, const QString &caption) override
    {
        textos << kind + u'|' + caption + u'|' + text;
    }
    bool askYesNo(const QString &, const QString &) override { return false; }
    QStringList textos;
};

// Records the bar's positions and repaints.
struct Barra : Utils::ProgressSink
{
    void setMaximum(int m) override { maximo = m; }
    void setPosition(int p) override { posicoes << p; }
    // Notes the position at which the bar was repainted; a repaint before the first move is noted
    // as 0, because value() gives the default for an index outside the list.
    void update() override { repintadas << posicoes.value(posicoes.size() - 1); }
    int maximo = 0;
    QList<int> posicoes, repintadas;
};

struct Painel : Utils::ProgressSink
{
    void setText(const QString &t) override { textos << t; }
    QStringList textos;
};

// Writes the entries in the given order and with their names as they are, so a test can make a
// name such as ../evil.atu. A failed assertion here ends this function alone and not the calling
// test.
void zip(const QString &caminho, const QList<QPair<QString, QByteArray>> &entradas)
{
    QuaZip z(caminho);
    ASSERT_TRUE(z.open(QuaZip::mdCreate));
    for (const auto &[nome, dados] : entradas) {
        QuaZipFile f(&z);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(nome)));
        f.write(dados);
        f.close();
    }
    z.close();
}

// A full ARQDATAS.INI with both dates. They differ from the dates SetUp() puts into the
// configuration, so a date that was taken over can be told from one left alone.
const QByteArray Datas = "[QUILLOTRA]\r\nDATAATUCARGA=2024-03-01\r\nDATAATUPEDIDO=2024-03-02\r\n";

// Base of the manual loads: DIR2 is a folder of the test's own, and the configuration starts with
// known dates in memory. An import is judged by three traces: the files in DIR2, these dates and
// the values in the table CONFIGURACAO.
class CargaManualTest : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        Utils::setMessageSink(&mensagens);
        dir2 = dir.path() + QStringLiteral("/carga/");
        QDir().mkpath(dir2);
        testsupport::writeFile(programa + QStringLiteral("FERROLO.INI"),
                               "[SORVANE]\r\nSUBMODEL=Q0005\r\n[VANTORIM]\r\nDIRETORIOBPL=bpl\\\r\nDIR2=" + dir2.toUtf8()
                                   + "\r\n");
        cfg = std::make_unique<Configuracao::Ref>();
        (*cfg)->DATAATUCARGA = QStringLiteral("2020-01-01");
        (*cfg)->DATAATUPEDIDO = QStringLiteral("2020-01-02");
        // The importer records the day before the load as the last maintenance and the last check,
        // in the regional date form, so the expected text is made the same way.
        ontem = core::RegionalFormat::current().formatDate(QDate::currentDate().addDays(-1));
    }

    void TearDown() override
    {
        // The importer goes before the configuration, the reverse of their creation. falhaNoPasso
        // is static and may hold references to locals of a finished test, so it must be emptied
        // here too.
        importar.reset();
        cfg.reset();
        Importar::falhaNoPasso = nullptr;
        Utils::setMessageSink(nullptr);
        Utils::diretorioBpl.clear();
        ModelTest::TearDown();
    }

    Importar &imp()
    {
        // The importer is made at the first use, after the SetUp() of a derived fixture has
        // finished, so it finds the package folder or the database that fixture prepared. Later
        // calls in the test share it.
        if (!importar)
            importar = std::make_unique<Importar>();
        return *importar;
    }

    QStringList emDir2() { return QDir(dir2).entryList(QDir::Files, QDir::Name); }

    // Table CONFIGURACAO's value of a key of the edition.
    QString gravado(const char *chave)
    {
        // Reads the database and not the object in memory, so a test can tell a stored date from
        // one merely set. A key without a row gives an empty string.
        return testsupport::scalar(banco(),
                                   QStringLiteral("SELECT VALOR FROM CONFIGURACAO WHERE CHAVE = 'VANTORIM' AND "
                                                  "SUBCHAVE = :S"),
                                   {{"S", QString::fromLatin1(chave)}})
            .toString();
    }

    Mensagens mensagens;
    QString dir2;
    QString ontem;
    std::unique_ptr<Configuracao::Ref> cfg;
    std::unique_ptr<Importar> importar;
};

// The zip's load files replace those of DIR2 and its dates are taken over,
// with or without ARQDATAS.INI.
TEST_F(CargaManualTest, ZipOfLoadFiles)
{
    // The case without dates must run first: it expects the old date and no stored value, and the
    // other case writes both. Without ARQDATAS.INI the files are still replaced, but the result is
    // -1.
    const struct
    {
        const char *caso;
        bool comDatas;
        int resultado;
        const char *carga;
        const char *manutencao;   // "ontem" or the value before
    } casos[] = {
        {"without ARQDATAS.INI", false, -1, "2020-01-01", ""},
        {"with ARQDATAS.INI", true, 0, "2024-03-01", "ontem"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        (*cfg)->DATAULTIMAMANUTENCAO.clear();
        // A file from an earlier load that is not in the zip; it must be gone afterwards.
        testsupport::writeFile(dir2 + QStringLiteral("VELHA.atu"), "velha");
        QList<QPair<QString, QByteArray>> entradas = {{"PRODUTO.atu", "p"}, {"CLIENTE.atu", "c"}};
        if (c.comDatas)
            entradas.append({"ARQDATAS.INI", Datas});
        zip(dir.file("carga.zip"), entradas);

        EXPECT_EQ(imp().importarArquivosCargaAtuZIP(dir.file("carga.zip"), QStringLiteral("Quillotra")), c.resultado);
        EXPECT_EQ(emDir2(), QStringList({"CLIENTE.atu", "PRODUTO.atu"}));
        EXPECT_EQ((*cfg)->DATAATUCARGA, QString::fromLatin1(c.carga));
        EXPECT_EQ((*cfg)->DATAULTIMAMANUTENCAO, qstrcmp(c.manutencao, "ontem") == 0 ? ontem : QString());
        EXPECT_EQ(gravado("DATAATUCARGA"), c.comDatas ? QStringLiteral("2024-03-01") : QString());
    }
    // Both cases share the list, so the one message comes from the zip without dates, and the good
    // one was silent.
    ASSERT_EQ(mensagens.textos.size(), 1);
    EXPECT_TRUE(mensagens.textos[0].startsWith(QStringLiteral("ERRO|Importar carga (*.atu)|Não foi possível localizer")));
}

// An entry that would leave DIR2 refuses the whole zip: nothing is written
// anywhere and no date changes.
TEST_F(CargaManualTest, ZipEntryLeavingTheLoadFolderIsRefused)
{
    // The names climb with a leading "..", give an absolute path, and go down one folder to climb
    // two. From DIR2 the third ends at evil.atu beside it, the same place as the first.
    for (const char *mau : {"../evil.atu", "/tmp/evil_absoluto.atu", "sub/../../evil.atu"}) {
        SCOPED_TRACE(mau);
        mensagens.textos.clear();
        // The good entry stands before the bad one, so extracting entry by entry until the bad one
        // is met would leave BOM.atu behind and fail the check of DIR2.
        zip(dir.file("mau.zip"), {{"BOM.atu", "b"}, {QString::fromLatin1(mau), "mal"}, {"ARQDATAS.INI", Datas}});
        EXPECT_EQ(imp().importarArquivosCargaAtuZIP(dir.file("mau.zip"), QStringLiteral("Quillotra")), -1);
        EXPECT_TRUE(emDir2().isEmpty());
        EXPECT_FALSE(QFile::exists(dir.file("evil.atu")));
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/evil_absoluto.atu")));
        EXPECT_EQ((*cfg)->DATAATUCARGA, QStringLiteral("2020-01-01"));
        ASSERT_EQ(mensagens.textos.size(), 1);
        EXPECT_TRUE(mensagens.textos[0].startsWith(QStringLiteral(
            "ERRO|Importar arquivos de carga|Erro ao descompactar os arquivos de carga.\r\nMotivo: ERROR ZIP")));
    }
    // A zip that is not there changes nothing.
    EXPECT_EQ(imp().importarArquivosCargaAtuZIP(dir.file("nao.zip"), QStringLiteral("Quillotra")), 0);
}

// The folder variant, through the folder picker and the message screen packages.
class CargaPastaTest : public CargaManualTest
{
protected:
    void SetUp() override
    {
        CargaManualTest::SetUp();
        QDir().mkpath(programa + QStringLiteral("bpl"));
        // The picker is a test package installed under the name of the picker screen. It needs no
        // user: it returns the folder in the application property pastaEscolhida and leaves its
        // request in pedidoPasta. The message screen is the one from the distribution folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_PASTA_ESCOLHIDA), programa + QStringLiteral("bpl/_DirectoryScreen.Bpl")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/_MessageScreen.Bpl"),
                                programa + QStringLiteral("bpl/_MessageScreen.Bpl")));
        ASSERT_TRUE(QFile::link(QStringLiteral(Q_TEST_DIST_DIR "/lib"), programa + QStringLiteral("lib")));
        Utils::diretorioBpl = QStringLiteral("bpl\\");
        origem = dir.path() + QStringLiteral("/pendrive");
        for (const char *n : {"A.atu", "B.atu", "C.atu"})
            testsupport::writeFile(origem + u'/' + QLatin1String(n), n);
        qApp->setProperty("pastaEscolhida", origem);
    }

    // Closes each message screen with F10 and keeps its text.
    void fecharTelas()
    {
        // A modal screen holds the test inside its own event loop, so a timer must close it.
        // fecharTelas() therefore has to be called before the import that opens the screen.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            // A key sent to a window that is not yet active might be lost, so this tick activates
            // it and a later one sends F10.
            if (!w->isActiveWindow()) {
                w->activateWindow();
                return;
            }
            if (auto *m = w->findChild<QPlainTextEdit *>(QStringLiteral("mnoMensagem")))
                telas << Utils::detail::ownedCopy(m->toPlainText());
            QTest::keyClick(w, Qt::Key_F10);
        });
        timer.start(20);
    }

    QString origem;
    QTimer timer;
    QStringList telas;
};

TEST_F(CargaPastaTest, FolderOfLoadFiles)
{
    testsupport::writeFile(origem + QStringLiteral("/ARQDATAS.INI"), Datas);
    // pasta goes in as the folder where the picker starts and comes back as the chosen one; the
    // request below shows the first, the comparison with origem the second.
    QString pasta = dir.path();
    int quantidade = -1;
    Painel painel;
    Barra barra, gradiente;
    EXPECT_EQ(imp().importarArquivosCargaAtu(pasta, quantidade, QStringLiteral("Quillotra"), &painel, &barra, &gradiente), 0);
    EXPECT_EQ(qApp->property("pedidoPasta").toString(), QStringLiteral("EXTENSAO=*.atu\r\nDIRETORIO=") + dir.path());
    EXPECT_EQ(pasta, origem);
    EXPECT_EQ(quantidade, 3);
    EXPECT_EQ(emDir2(), QStringList({"A.atu", "B.atu", "C.atu"}));
    EXPECT_EQ(painel.textos, QStringList("Copiando arquivos de carga..."));
    // With both bars given, the gradient bar alone moves. It is repainted when the percentage is a
    // multiple of ten: 3 of 3 is 100, so there is one repaint.
    EXPECT_EQ(gradiente.maximo, 3);
    EXPECT_EQ(gradiente.posicoes, QList<int>({1, 2, 3}));
    EXPECT_EQ(gradiente.repintadas, QList<int>({3}));   // 33 % and 66 % are not tens
    EXPECT_TRUE(barra.posicoes.isEmpty());
    EXPECT_EQ(gravado("DATAATUCARGA"), QStringLiteral("2024-03-01"));
    EXPECT_EQ((*cfg)->DATAULTIMAVERIFICACAO, ontem);
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'\n').toStdString();
}

// Here missing dates stop the import before the first copy, unlike the zip without dates, whose
// files still replace those of DIR2.
TEST_F(CargaPastaTest, FolderWithoutDatesCopiesNothing)
{
    QString pasta;
    int quantidade = -1;
    EXPECT_EQ(imp().importarArquivosCargaAtu(pasta, quantidade, QStringLiteral("Quillotra"), nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(quantidade, 0);
    EXPECT_TRUE(emDir2().isEmpty());
    EXPECT_EQ((*cfg)->DATAATUCARGA, QStringLiteral("2020-01-01"));
    ASSERT_EQ(mensagens.textos.size(), 1);
}

// One file that cannot be copied: the screen lists it, and DIR2 keeps none of the set.
TEST_F(CargaPastaTest, FailedCopyTakesTheSetBack)
{
    testsupport::writeFile(origem + QStringLiteral("/ARQDATAS.INI"), Datas);
    QDir().mkpath(dir2 + QStringLiteral("B.atu"));   // a folder where B.atu should go
    fecharTelas();
    QString pasta;
    int quantidade = -1;
    Painel painel;
    Barra barra;
    EXPECT_EQ(imp().importarArquivosCargaAtu(pasta, quantidade, QStringLiteral("Quillotra"), &painel, &barra, nullptr), -1);
    EXPECT_EQ(quantidade, 0);
    // Copying goes on after B.atu fails, which lets the screen list the failed files together.
    // Without a gradient bar the plain one gets the positions.
    EXPECT_EQ(barra.posicoes, QList<int>({1, 2, 3}));
    EXPECT_TRUE(emDir2().isEmpty());
    EXPECT_EQ(painel.textos, QStringList({"Copiando arquivos de carga...", "Removendo arquivos de carga..."}));
    // The folder in the way cannot be removed as a file: the second screen names it.
    EXPECT_EQ(telas,
              QStringList({"Não foi possível copiar o(s) arquivo(s) abaixo para o diretório de importação de carga!\nB.atu",
                           "Não foi possível remover o(s) arquivo(s) abaixo que já foram copiados para o diretório de "
                           "importação de carga!\nB.atu"}));
    EXPECT_EQ((*cfg)->DATAATUCARGA, QStringLiteral("2020-01-01"));
    EXPECT_NE(gravado("DATAATUCARGA"), QStringLiteral("2024-03-01"));
}

// The database import: the current file is the shared connection's, marked
// by user 1; the chosen one sits in its own folder with its dates, marked by user 77.
class ImportarBancoTest : public CargaManualTest
{
protected:
    void SetUp() override
    {
        CargaManualTest::SetUp();
        // A folder with "FDB" in its name: only the file's extension changes.
        QDir().mkpath(dir.file("DadosFDB"));
        DmQuillotra &con = DmQuillotra::instance();
        // The connection is closed and set up anew on a copy inside DadosFDB, so that the import
        // replaces a file of this test and sobras() sees what is left next to it.
        con.disconnect();
        atual = testsupport::copyReferenceDatabase(dir, QStringLiteral("DadosFDB/QUILLOTRA.FDB"));
        con.configure(atual, testsupport::Owner, testsupport::OwnerPassword);
        ASSERT_TRUE(con.connect());
        testsupport::insert(banco(), QStringLiteral("USUARIO"), {{"CODUSUARIO", 1}, {"NUMPROXPEDIDO", 1}, {"CODLICENCA", 1}});
        (*cfg)->DATABASE = atual;
        (*cfg)->DBANAME = testsupport::Owner;
        (*cfg)->DATABASEPASSWORD = testsupport::OwnerPassword;

        QDir().mkpath(dir.file("novo"));
        escolhido = testsupport::copyReferenceDatabase(dir, QStringLiteral("novo/BANCO.FDB"));
        testsupport::writeFile(dir.file("novo/ARQDATAS.INI"), Datas);
        db::Database novo = db::Database::attach(escolhido, testsupport::Owner, testsupport::OwnerPassword);
        testsupport::insert(novo, QStringLiteral("USUARIO"), {{"CODUSUARIO", 77}, {"NUMPROXPEDIDO", 1}, {"CODLICENCA", 1}});
        novo.detach();
    }

    int importarBanco()
    {
        ultima.clear();
        return imp().importarBancodeDados(ultima, escolhido, &DmQuillotra::instance(), QStringLiteral("Quillotra"));
    }

    // The users of the database now at DATABASE.
    QStringList usuarios()
    {
        return testsupport::column(banco(), QStringLiteral("SELECT CODUSUARIO FROM USUARIO ORDER BY 1"));
    }

    // The files of the database folder, whatever their names: a .OLD file or a half-made copy
    // would show here.
    QStringList sobras() { return QDir(dir.file("DadosFDB")).entryList(QDir::Files, QDir::Name); }

    QString atual, escolhido, ultima;
};

TEST_F(ImportarBancoTest, GoodFileTakesThePlace)
{
    bool antigoEsperando = false;
    // The hook is called with the name of a step as the import reaches it; returning false lets
    // the step go on. Here it is used to look at the disk: when the new file is about to be
    // opened, the old one must still be there as QUILLOTRA.OLD.
    Importar::falhaNoPasso = [&](QStringView passo) {
        if (passo == u"conectar")
            antigoEsperando = QFile::exists(dir.file("DadosFDB/QUILLOTRA.OLD"));
        return false;
    };
    EXPECT_EQ(importarBanco(), 0);
    EXPECT_TRUE(antigoEsperando);
    EXPECT_EQ(ultima, dir.file("novo"));
    EXPECT_TRUE(DmQuillotra::instance().isConnected());
    EXPECT_EQ(usuarios(), QStringList({"77"}));
    EXPECT_EQ(sobras(), QStringList({"QUILLOTRA.FDB"}));
    EXPECT_EQ(QFile::permissions(atual) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // gravado() reads the connected database, so the dates were written into the new file after
    // the switch.
    EXPECT_EQ(gravado("DATAATUCARGA"), QStringLiteral("2024-03-01"));
    EXPECT_EQ(gravado("DATAULTIMAMANUTENCAO"), ontem);
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'\n').toStdString();
}

// Whatever step fails, the old database is at DATABASE again, the
// connection is open, nothing is left behind and the dates stay.
TEST_F(ImportarBancoTest, FailedStepPutsTheOldFileBack)
{
    const QString aviso = QStringLiteral("AVIS|Importar banco de dados|Apesar de existir algum problema");
    const struct
    {
        const char *passo;
        const char *mensagem;
    } casos[] = {
        {"copiar", "ERRO|Importar banco de dados|Não foi possível copiar o banco de dados novo para \"\r\n"},
        {"renomear", "ERRO|Importar banco de dados|Não foi possível renomear o banco de dados atual para \"\r\n"},
        {"substituir", "ERRO|Importar banco de dados|Não foi possível copiar o banco de dados novo para \"\r\n"},
        {"conectar", "ERRO|Importar banco de dados|Não foi possível abrir o banco de dados novo em \"\r\n"},
    };
    // The cases run on the same database one after the other, so a later one also needs the
    // restoration done by the one before it.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.passo);
        mensagens.textos.clear();
        // True makes the named step fail, while the others run as usual.
        Importar::falhaNoPasso = [&](QStringView passo) { return passo == QLatin1String(c.passo); };
        EXPECT_EQ(importarBanco(), 1);
        EXPECT_TRUE(DmQuillotra::instance().isConnected());
        EXPECT_EQ(usuarios(), QStringList({"1"}));
        EXPECT_EQ(sobras(), QStringList({"QUILLOTRA.FDB"}));
        EXPECT_EQ((*cfg)->DATAATUCARGA, QStringLiteral("2020-01-01"));
        ASSERT_EQ(mensagens.textos.size(), 2);
        EXPECT_TRUE(mensagens.textos[0].startsWith(QString::fromUtf8(c.mensagem))) << mensagens.textos[0].toStdString();
        EXPECT_TRUE(mensagens.textos[1].startsWith(aviso));
    }
    EXPECT_NE(gravado("DATAATUCARGA"), QStringLiteral("2024-03-01"));
}

// A file that is no usable database is refused before anything moves.
TEST_F(ImportarBancoTest, UnusableFileIsRefusedFirst)
{
    const struct
    {
        const char *caso;
        const char *sql;   // run on the chosen file; nullptr: the file is no database
    } casos[] = {
        {"newer schema", "UPDATE VERSAOFDB SET VERSAO = 99"},
        {"no version row", "DELETE FROM VERSAOFDB"},
        {"not a database", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens.textos.clear();
        // A fresh copy for each case, since the case before has spoiled the file; this way a case
        // has its own defect alone.
        escolhido = testsupport::copyReferenceDatabase(dir, QStringLiteral("novo/BANCO.FDB"));
        if (c.sql) {
            db::Database novo = db::Database::attach(escolhido, testsupport::Owner, testsupport::OwnerPassword);
            testsupport::exec(novo, QString::fromLatin1(c.sql));
            novo.detach();
        } else {
            testsupport::writeFile(escolhido, QByteArray(8192, 'x'));
        }
        EXPECT_EQ(importarBanco(), 1);
        EXPECT_EQ(usuarios(), QStringList({"1"}));
        EXPECT_EQ(sobras(), QStringList({"QUILLOTRA.FDB"}));
        ASSERT_EQ(mensagens.textos.size(), 2);
        EXPECT_TRUE(mensagens.textos[0].startsWith(
            QStringLiteral("ERRO|Importar banco de dados|O banco de dados selecionado não pode ser utilizado: \"\r\n")
            + escolhido));
    }
}

// Without both dates nothing happens; a failed removal of the old file leaves the new one in place.
TEST_F(ImportarBancoTest, MissingDatesAndOldFileLeft)
{
    // First half: without the dates file the import ends with 1 and the old database stays in
    // place, yet ultima already holds the chosen folder.
    QFile::remove(dir.file("novo/ARQDATAS.INI"));
    EXPECT_EQ(importarBanco(), 1);
    EXPECT_EQ(ultima, dir.file("novo"));
    EXPECT_EQ(usuarios(), QStringList({"1"}));
    ASSERT_EQ(mensagens.textos.size(), 1);

    testsupport::writeFile(dir.file("novo/ARQDATAS.INI"), Datas);
    mensagens.textos.clear();
    // Second half: by the time the old file is to be removed the new one is in use, so this
    // failure does not bring the old one back. The result is still 1, and the date in memory stays
    // as it was.
    Importar::falhaNoPasso = [](QStringView passo) { return passo == u"remover"; };
    EXPECT_EQ(importarBanco(), 1);
    EXPECT_EQ(usuarios(), QStringList({"77"}));
    EXPECT_EQ(sobras(), QStringList({"QUILLOTRA.FDB", "QUILLOTRA.OLD"}));
    ASSERT_EQ(mensagens.textos.size(), 2);
    EXPECT_TRUE(mensagens.textos[0].startsWith(
        QStringLiteral("ERRO|Importar banco de dados|Não foi possível remover o banco de dados antigo em \"\r\n")
        + dir.file("DadosFDB/QUILLOTRA.OLD") + QStringLiteral("\"\r\nVerifique")));
    EXPECT_EQ((*cfg)->DATAATUCARGA, QStringLiteral("2020-01-01"));
}

// No database at DATABASE: nothing is copied anywhere and the caller hears of it.
TEST_F(ImportarBancoTest, NoCurrentDatabaseRaises)
{
    (*cfg)->DATABASE = dir.file("DadosFDB/FALTA.FDB");
    // The shared connection was opened on QUILLOTRA.FDB; the configuration alone points to a
    // missing file. The importer raises instead of returning 1, and the existing database file
    // must keep its name.
    EXPECT_THROW(importarBanco(), Utils::Erro);
    EXPECT_EQ(sobras(), QStringList({"QUILLOTRA.FDB"}));
    EXPECT_EQ((*cfg)->DATAATUCARGA, QStringLiteral("2020-01-01"));
    // The message shows how the old file's name is derived: FALTA.FDB becomes FALTA.OLD, and the
    // FDB in the folder name DadosFDB is kept.
    ASSERT_EQ(mensagens.textos.size(), 1);
    EXPECT_TRUE(mensagens.textos[0].startsWith(
        QStringLiteral("ERRO|Importar banco de dados|Não foi possível renomear o banco de dados atual para \"\r\n")
        + dir.file("DadosFDB/FALTA.OLD")));
}

} // namespace
