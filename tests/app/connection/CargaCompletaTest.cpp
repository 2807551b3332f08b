// The password of the day, the backup's name, the full load with the real
// importer (success and restore) and the import of a database file.
#include "ConexaoFixture.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace conexaotest {
namespace {

// The value expected is year times day, modulo k, times month, as decimal text without padding. 1
// January 2025 with k 1000 gives 2025 mod 1000 = 25, times 1, so "25". A k of 0 must not reach the
// modulo: that case expects the same 8307 as k 7351.
TEST(SenhaDoDia, DecimalTextOfTheFormula)
{
    const struct
    {
        QDate data;
        int k;
        const char *senha;
    } casos[] = {
        {{2024, 3, 5}, 7351, "8307"},    // 2024*5 = 10120; mod 7351 = 2769; *3
        {{2023, 12, 31}, 7351, "46860"}, // 62713 mod 7351 = 3905; *12
        {{2025, 1, 1}, 1000, "25"},
        {{2024, 1, 1}, 1012, "0"},       // 2024 mod 1012 = 0
        {{2024, 2, 29}, 9999, "17402"},  // 58696 mod 9999 = 8701; *2
        {{2024, 3, 5}, 0, "8307"},       // no constant: the default one
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(app::Principal::senhaDoDia(c.data, c.k), QString::fromLatin1(c.senha));
    }
}

TEST(ArquivoBackup, ExtensionChangedToGbk)
{
    const struct
    {
        const char *banco;
        const char *backup;
    } casos[] = {
        {"/dados/QUILLOTRA.FDB", "/dados/QUILLOTRA.GBK"},
        {"/dados/quillotra.fdb", "/dados/quillotra.GBK"},
        {"/srv/fdb.fdb/Base.Fdb", "/srv/fdb.fdb/Base.GBK"},
        {"/home/Fdb/db/base", "/home/Fdb/db/base.GBK"},
        {"/a.b/c.d.fdb", "/a.b/c.d.GBK"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(app::Principal::arquivoBackupBanco(QString::fromLatin1(c.banco)), QString::fromLatin1(c.backup));
}

// Runs full loads and database imports on the fixture's database. The load tests put one row in
// LABORATORIO first, so a count of 0 afterwards means erased and 1 means kept or restored.
class CargaCompletaTest : public ConexaoTest
{
protected:
    int laboratorios() { return testsupport::count(banco(), QStringLiteral("LABORATORIO")); }
    QString backup() const { return app::Principal::arquivoBackupBanco(bancoArquivo); }

    // The importer built with the system, in the program folder.
    void instalarImportador()
    {
        // QFile::copy does not overwrite, so a test can call this once for its program folder.
        const QString alvo = programa + QStringLiteral("Importador");
        ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/Importador"), alvo));
        QFile::setPermissions(alvo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The copy no longer lies beside its libraries, so the loader needs their folder. Both
        // variables are set in the test process and inherited by the programs it starts.
        qputenv("LD_LIBRARY_PATH", QByteArrayLiteral(Q_TEST_DIST_DIR "/lib"));
        qputenv("Q_IMPORTER_TIMING_SCALE", "0.01");
    }

    void pedirCargaCompleta()
    {
        // Assigning the queues drops answers left from an earlier call. The dialog takes today's
        // password, then the question takes the yes; without a queued yes the fake answers no and
        // the load stops.
        visao.textos = {principal->senhaDoDia()};
        mensagens.respostas = {true};
        principal->cargaCompleta();
    }

    // Tells whether a file was replaced: a new file put in its place has another inode number,
    // while writing into the old one keeps it. A file that cannot be examined gives 0.
    static ino_t inode(const QString &arquivo)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? st.st_ino : 0;
    }
};

// The password is compared as text: blanks and leading zeros do not match;
// a wrong one stops before the question, a cancel stops silently.
TEST_F(CargaCompletaTest, PasswordOfTheDayIsExactText)
{
    const QString senha = principal->senhaDoDia();
    EXPECT_EQ(senha, app::Principal::senhaDoDia(QDate::currentDate(), app::Principal::ConstanteSenhaPadrao));
    // Each variant equals the password once trimmed or read as a number, so a looser comparison
    // would let it through: 8307 would become " 8307", "8307 ", "08307" and "008307".
    for (const QString &errada : {u' ' + senha, senha + u' ', u'0' + senha, QStringLiteral("00") + senha}) {
        mensagens.mostradas.clear();
        visao.textos = {errada};
        principal->cargaCompleta();
        EXPECT_EQ(mensagens.mostradas, QList<QStringList>({{QStringLiteral("AVIS"), QStringLiteral("Senha incorreta!"),
                                                            QStringLiteral("Configurações - Senha do dia")}}));
    }
    EXPECT_TRUE(mensagens.perguntas.isEmpty());
    mensagens.mostradas.clear();
    visao.textos = {std::nullopt};
    principal->cargaCompleta();
    EXPECT_TRUE(mensagens.mostradas.isEmpty());

    // The right one reaches the question; NO stops with nothing erased.
    visao.textos = {senha};
    // No answer is queued for the question, so the fake answers no.
    principal->cargaCompleta();
    ASSERT_EQ(mensagens.perguntas.size(), 1);
    EXPECT_EQ(mensagens.perguntas[0][0],
              QStringLiteral("Toda as informações base de dados serão apagadas, inclusive os pedidos não enviados para "
                             "faturamento.\r\nDeseja realmente efetuar carga completa no Zentaro VANTORIMEXA?"));
    EXPECT_FALSE(QFile::exists(backup()));
}

// K comes from FERROLO.INI when it holds a four-digit number.
TEST_F(CargaCompletaTest, ConstantFromTheSettings)
{
    // 0123 has four digits but still gives the default, so a leading zero does not make a
    // four-digit number. An empty or non-numeric value falls back as well instead of reaching the
    // formula as 0.
    const struct
    {
        const char *valor;
        int k;
    } casos[] = {{"1234", 1234}, {"0123", app::Principal::ConstanteSenhaPadrao},
                 {"12345", app::Principal::ConstanteSenhaPadrao}, {"abcd", app::Principal::ConstanteSenhaPadrao},
                 {"", app::Principal::ConstanteSenhaPadrao}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        core::IniFile(programa + QStringLiteral("FERROLO.INI"))
            .writeString(QStringLiteral("QUILLOTRA"), QStringLiteral("CONSTANTESENHADIA"), QString::fromLatin1(c.valor));
        EXPECT_EQ(app::Principal::constanteSenhaDoDia(), c.k);
    }
}

// The importer erases the distributor's tables: the settings are updated,
// the backup goes, the shared connection is open again.
TEST_F(CargaCompletaTest, FullLoadWithTheImporter)
{
    instalarImportador();
    testsupport::insert(banco(), QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 5}});
    config().APAGARDB = QStringLiteral("1");
    config().DATAATUPEDIDO = QStringLiteral("01/03/2024");
    config().Gravar();

    pedirCargaCompleta();

    ASSERT_TRUE(DmQuillotra::instance().isConnected());
    EXPECT_EQ(laboratorios(), 0);
    EXPECT_EQ(config().APAGARDB, QStringLiteral("0"));
    EXPECT_TRUE(config().DATAATUPEDIDO.isEmpty());
    EXPECT_FALSE(QFile::exists(backup()));
    EXPECT_FALSE(QFile::exists(bancoArquivo + QStringLiteral(".restaurando")));
}

// The importer fails (a trigger refuses the erase): the backup is restored
// over the database, the settings stay, the backup goes.
TEST_F(CargaCompletaTest, ImporterFailureRestoresTheBackup)
{
    instalarImportador();
    // The trigger fires per deleted row, so without this row the erase would succeed and nothing
    // would be restored.
    testsupport::insert(banco(), QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 5}});
    // The exception has to exist before the trigger whose body names it.
    testsupport::immediate(banco(), QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado'"));
    testsupport::immediate(banco(), QStringLiteral("CREATE TRIGGER T_RECUSA FOR LABORATORIO BEFORE DELETE AS BEGIN "
                                                   "EXCEPTION E_RECUSA; END"));
    config().APAGARDB = QStringLiteral("1");
    config().DATAATUPEDIDO = QStringLiteral("01/03/2024");
    config().Gravar();
    // Taken before the load, since the row count alone cannot tell a restored database from one
    // that was never touched.
    const ino_t antes = inode(bancoArquivo);

    pedirCargaCompleta();

    ASSERT_TRUE(DmQuillotra::instance().isConnected());
    EXPECT_NE(inode(bancoArquivo), antes);   // the restored copy took the database's place
    EXPECT_EQ(laboratorios(), 1);
    config().Ler(true);
    EXPECT_EQ(config().APAGARDB, QStringLiteral("1"));
    EXPECT_EQ(config().DATAATUPEDIDO, QStringLiteral("01/03/2024"));
    EXPECT_FALSE(QFile::exists(backup()));
    // The failed load ends without a message to the user, unlike a failed backup, which shows an
    // ERRO.
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.mostradas.value(0).join(u'|').toStdString();
}

// Without a backup nothing is erased.
TEST_F(CargaCompletaTest, NoBackupNothingErased)
{
    // The importer is installed so that the missing backup is the one thing that stops the load.
    instalarImportador();
    testsupport::insert(banco(), QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 5}});
    config().APAGARDB = QStringLiteral("1");
    config().Gravar();
    // A folder where the backup must go: the engine cannot write it.
    QDir().mkpath(backup());
    pedirCargaCompleta();
    ASSERT_TRUE(DmQuillotra::instance().isConnected());
    EXPECT_EQ(laboratorios(), 1);
    EXPECT_EQ(config().APAGARDB, QStringLiteral("1"));
    ASSERT_FALSE(mensagens.mostradas.isEmpty());
    EXPECT_EQ(mensagens.mostradas.last()[0], QStringLiteral("ERRO"));
}

// Without the importer nothing is erased and the full load ends as done.
TEST_F(CargaCompletaTest, WithoutTheImporterNothingIsErased)
{
    testsupport::insert(banco(), QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 5}});
    config().APAGARDB = QStringLiteral("1");
    config().Gravar();
    pedirCargaCompleta();
    ASSERT_TRUE(DmQuillotra::instance().isConnected());
    EXPECT_EQ(laboratorios(), 1);
    // The setting changes as after a successful load, although the row is still there; a failed
    // backup leaves it at 1.
    EXPECT_EQ(config().APAGARDB, QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(backup()));
}

// After a zip of load files the menu of the manual imports follows whether
// a user exists; with one, the user is told the menu is gone.
TEST_F(CargaCompletaTest, ZipImportHidesTheImportMenuOnceAUserExists)
{
    // The test never creates this zip, so no load data comes in and the menu depends on the
    // USUARIO row alone.
    const QString zip = dir.path() + QStringLiteral("/nenhum.zip");
    visao.arquivos = {zip};
    principal->importarArquivosCargaZip();
    EXPECT_TRUE(principal->menuImportarVisivel);
    EXPECT_TRUE(principal->itemMenu(QStringLiteral("mnuImportarCargaBanco"))->visivel);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());

    testsupport::insert(banco(), QStringLiteral("USUARIO"),
                        {{"CODUSUARIO", 1}, {"CODLICENCA", 5}, {"NUMPROXPEDIDO", 3}, {"REMOVIDO", 0}});
    visao.arquivos = {zip};
    principal->importarArquivosCargaZip();
    EXPECT_FALSE(principal->menuImportarVisivel);
    EXPECT_FALSE(principal->itemMenu(QStringLiteral("mnuImportarCargaBanco"))->visivel);
    EXPECT_EQ(mensagens.mostradas,
              QList<QStringList>({{QStringLiteral("AVIS"),
                                   QStringLiteral("Os aquivos de carga já foram importados para o banco de dados, neste "
                                                  "caso a opção no menu para esta importação de carga \r\ne a do "
                                                  "banco de dados foi desabilitada!\r\nSe necessário, efetue uma nova "
                                                  "conexão com o servidor de faturamento para baixar mais "
                                                  "atualizações."),
                                   QStringLiteral("Importar carga (*.atu)")}}));
    // Cancelled: nothing at all.
    mensagens.mostradas.clear();
    // The file queue is empty by now, and the fake then returns an empty name, which stands for
    // cancel.
    principal->importarArquivosCargaZip();
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

// A database file chosen for import: the extension is compared in upper
// case; anything else is refused before the database is touched.
TEST_F(CargaCompletaTest, DatabaseImportChecksTheExtension)
{
    const QString escolha = dir.path() + QStringLiteral("/escolha/");
    testsupport::writeFile(escolha + QStringLiteral("ARQDATAS.INI"),
                           "[QUILLOTRA]\r\nDATAATUCARGA=04/03/2024\r\nDATAATUPEDIDO=04/03/2024\r\n");
    // Inserted before the copies are made, so an imported file brings a user with it and the
    // import menu is expected to be hidden afterwards.
    testsupport::insert(banco(), QStringLiteral("USUARIO"),
                        {{"CODUSUARIO", 1}, {"CODLICENCA", 5}, {"NUMPROXPEDIDO", 3}, {"REMOVIDO", 0}});
    // The database is closed while its file is copied, as a copy taken under an open connection
    // could be inconsistent. It is opened again before the imports start.
    DmQuillotra::instance().closeAllDataSets();
    DmQuillotra::instance().disconnect();
    for (const char *nome : {"nova.fdb", "NOVA2.FDB", "nova.txt", "nova.fdb.bak"})
        ASSERT_TRUE(QFile::copy(bancoArquivo, escolha + QLatin1String(nome)));
    ASSERT_TRUE(DmQuillotra::instance().connect());

    const QString sucesso = QStringLiteral(
        "Banco de dados importado com sucesso!\r\nNeste caso a opção no menu para esta importação e a importação dos "
        "arquivos de carga (*.atu) será desabilitada!\r\nSe necessário efetue uma nova conexão com o servidor de "
        "faturamento para baixar mais atualizações.");
    // All four files are copies of the same database, so the name alone decides. nova.fdb.bak is
    // refused because its last extension is .bak, although .fdb occurs in the name.
    const struct
    {
        const char *nome;
        bool aceito;
    } casos[] = {{"nova.fdb", true}, {"NOVA2.FDB", true}, {"nova.txt", false}, {"nova.fdb.bak", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.mostradas.clear();
        const QString arquivo = escolha + QLatin1String(c.nome);
        visao.arquivos = {arquivo};
        // Read again in each pass, because an accepted import replaces the file and so changes the
        // number the next case starts from.
        const ino_t antes = inode(bancoArquivo);
        principal->importarBancoDeDados();
        ASSERT_FALSE(mensagens.mostradas.isEmpty());
        if (c.aceito) {
            // Just the last message is compared here, so earlier ones do not fail the case; a
            // refusal must show exactly one.
            EXPECT_EQ(mensagens.mostradas.last(),
                      QStringList({QStringLiteral("AVIS"), sucesso, QStringLiteral("Importar banco de dados")}));
            EXPECT_NE(inode(bancoArquivo), antes);
            // The path in escolha ends with a slash, so absolutePath gives that folder itself
            // without the slash, not its parent.
            EXPECT_EQ(principal->ultimaPastaImportacao, QFileInfo(escolha).absolutePath());
            EXPECT_FALSE(principal->menuImportarVisivel);
        } else {
            EXPECT_EQ(mensagens.mostradas,
                      QList<QStringList>({{QStringLiteral("ERRO"),
                                           QStringLiteral("Arquivo selecionado não é um banco de dados Firebird "
                                                          "válido!\r\n")
                                               + arquivo,
                                           QStringLiteral("Importar banco de dados")}}));
            EXPECT_EQ(inode(bancoArquivo), antes);
        }
        EXPECT_TRUE(DmQuillotra::instance().isConnected());
    }
}

} // namespace
} // namespace conexaotest
