// Restaurador run as a process on a laid-out installation.

#include "../schemaupdater/Instalacao.h"

#include "core/IniFile.h"
#include "foundation/files/ZipArchive.h"
#include "platform/Paths.h"
#include "tools/maintenance/ConfiguracaoIni.h"
#include "tools/restorer/Backup.h"
#include "tools/restorer/Restaurador.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

using maintenancetest::Instalacao;

namespace {

// Files (with contents) and folders below a folder, relative; folders end in '/'.
QMap<QString, QByteArray> arvore(const QString &pasta)
{
    // The map sorts its keys, so two snapshots compare equal whatever order the disk lists its
    // entries in. The trailing '/' gives an empty folder an entry of its own and tells it from a
    // file of the same name.
    QMap<QString, QByteArray> out;
    // Hidden entries count too, so a leftover whose name starts with a dot shows up. Without
    // FollowSymlinks the iterator lists a linked folder but does not enter it.
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir base(pasta);
    while (it.hasNext()) {
        const QString f = it.next();
        const QFileInfo fi(f);
        // isDir() follows links: a link to a folder is recorded as a folder, and a link to a file
        // with the bytes of its target. A snapshot therefore cannot tell a link from the real
        // thing; tests that care must check the link itself.
        if (fi.isDir())
            out.insert(base.relativeFilePath(f) + u'/', {});
        else
            out.insert(base.relativeFilePath(f), testsupport::readFile(f));
    }
    return out;
}

// Makes a file look `minutos` minutes old. setFileTime needs an open file, and ReadWrite opens it
// without truncating the contents.
void idade(const QString &arquivo, int minutos)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutos), QFileDevice::FileModificationTime);
}

// Googletest builds a new fixture for each test, so every test starts from its own installation
// and may damage it freely.
class RestauradorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program goes into the root, beside the Sistema/ tree it archives and replaces, not
        // inside it.
        programa = inst.instalarPrograma(QStringLiteral("Restaurador"), inst.raiz());
        // This version appears as 5.04.03 in archive and launcher names: the second and third
        // parts are padded to two digits and the fourth is dropped.
        inst.configurar([](maintenance::Configuracao &c) { c.VERSAO = QStringLiteral("5.4.3.0"); });
        testsupport::writeFile(inst.sistema() + QStringLiteral("a.txt"), "alpha");
        // The length is given because the first byte is zero; a plain C string would end there and
        // the file would be empty.
        testsupport::writeFile(inst.sistema() + QStringLiteral("sub/deep/b.bin"), QByteArray("\0\1\2", 3));
        // Two empty folders, one at the top and one nested: file entries alone would not bring
        // them back, so they need the archive's folder list.
        QDir().mkpath(inst.sistema() + QStringLiteral("vazia"));
        QDir().mkpath(inst.sistema() + QStringLiteral("sub/vazia2"));
    }

    // Names without their folder, so that archives and markers can be compared by base name.
    QStringList arquivos(const QString &mascara) const
    {
        QStringList nomes;
        for (const QString &f : platform::listFiles(inst.backup(), mascara))
            nomes << QFileInfo(f).fileName();
        return nomes;
    }

    Instalacao inst;
    QString programa;
};

TEST_F(RestauradorTest, BackupNamesTheArchiveLeavesAMarkerAndKeepsTheLimit)
{
    // Eleven archives; the oldest by date is not the first by name.
    for (int i = 0; i < 11; ++i) {
        // The padding gives versions 5.04.00 to 5.04.10, all in the form the program itself uses.
        const QString nome = QStringLiteral("VANTORIM_5.04.%1_01-01-2026_10-00-00.ZIP").arg(i, 2, 10, QLatin1Char('0'));
        testsupport::writeFile(inst.backup() + nome, "old");
        // Number 4 is 5000 minutes old, about three and a half days, and the others 100 to 110
        // minutes. Deleting by name would take 5.04.00 instead, and the check on maisAntigo would
        // fail.
        idade(inst.backup() + nome, i == 4 ? 5000 : 100 + i);
    }
    const QString maisAntigo = QStringLiteral("VANTORIM_5.04.04_01-01-2026_10-00-00.ZIP");

    const auto r = inst.executar(programa, {QStringLiteral("backup")});
    ASSERT_EQ(r.codigo, 0) << r.caixasJuntas().toStdString();
    const QStringList zips = arquivos(QStringLiteral("*.ZIP"));
    // Eleven old archives and the new one make twelve, so 11 left means that exactly one was
    // removed.
    EXPECT_EQ(zips.size(), 11);
    EXPECT_FALSE(zips.contains(maisAntigo));
    const QStringList marcadores = arquivos(QStringLiteral("*.BKP"));
    // Asserted, since first() below needs a non-empty list.
    ASSERT_EQ(marcadores.size(), 1);
    // The marker shares the base name of its archive: dropping the four characters of ".BKP" and
    // adding ".ZIP" leads from one to the other.
    const QString novo = marcadores.first().chopped(4) + QStringLiteral(".ZIP");
    // The date and time depend on when the test runs, so only their form is checked, while the
    // edition and version are fixed.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^VANTORIM_5\\.04\\.03_\\d\\d-\\d\\d-\\d{4}_\\d\\d-\\d\\d-\\d\\d\\.ZIP$"))
                    .match(novo).hasMatch()) << novo.toStdString();
    ASSERT_TRUE(zips.contains(novo));

    // The archive opens with the default password and holds the tree and its folder list.
    testsupport::TempDir destino;
    files::UnzipOptions o;
    o.password = QByteArray(restaurador::SenhaPadrao);
    // The result holds a value only on failure, so an empty one means the archive was extracted.
    ASSERT_FALSE(files::unzipArchive(inst.backup() + novo, destino.path(), o).has_value());
    const auto conteudo = arvore(destino.path());
    EXPECT_EQ(conteudo.value(QStringLiteral("a.txt")), QByteArray("alpha"));
    EXPECT_EQ(conteudo.value(QStringLiteral("sub/deep/b.bin")), QByteArray("\0\1\2", 3));
    const QString lista = QString::fromUtf8(conteudo.value(QStringLiteral("ListadePastas.txt")));
    // The list holds full Windows-style paths, one to a line. Including the CR LF pins the end of
    // the path.
    EXPECT_TRUE(lista.contains(platform::toWindows(inst.sistema() + QStringLiteral("sub/vazia2")) + QStringLiteral("\r\n")))
        << lista.toStdString();
    // Without the line end, the entry for sub\vazia2 would satisfy this check as well.
    EXPECT_TRUE(lista.contains(QStringLiteral("\\vazia\r\n")));
}

TEST_F(RestauradorTest, RestoreBringsBackTheTreeWithItsEmptyFolders)
{
    // The installation's own links, as in its engine root: a folder and a file elsewhere.
    testsupport::TempDir fora;
    QDir().mkpath(fora.file(QStringLiteral("plugins")));
    testsupport::writeFile(fora.file(QStringLiteral("firebird.msg")), "msg");
    QDir().mkpath(inst.sistema() + QStringLiteral("firebird"));
    ASSERT_TRUE(QFile::link(fora.file(QStringLiteral("plugins")), inst.sistema() + QStringLiteral("firebird/plugins")));
    ASSERT_TRUE(QFile::link(fora.file(QStringLiteral("firebird.msg")), inst.sistema() + QStringLiteral("firebird/firebird.msg")));

    ASSERT_EQ(inst.executar(programa, {QStringLiteral("backup")}).codigo, 0);
    // value(0) yields an empty string when nothing matches, where at(0) would be out of range.
    const QString arquivo = platform::listFiles(inst.backup(), QStringLiteral("*.ZIP")).value(0);
    // Taken after the backup and before the damage, so it is the state the archive has to bring
    // back.
    const auto original = arvore(inst.sistema());

    // Three kinds of damage: a file gone, a file too many and an empty folder gone. Extracting
    // over the existing tree would leave novo.txt behind and fail the comparison below.
    QFile::remove(inst.sistema() + QStringLiteral("a.txt"));
    testsupport::writeFile(inst.sistema() + QStringLiteral("novo.txt"), "junk");
    QDir(inst.sistema() + QStringLiteral("vazia")).removeRecursively();

    // The archive's folder in the path is not where it is read from.
    const auto r = inst.executar(programa, {QStringLiteral("restore"),
                                            QStringLiteral("/another/place/") + QFileInfo(arquivo).fileName()});
    ASSERT_EQ(r.codigo, 0) << r.caixasJuntas().toStdString();
    EXPECT_EQ(arvore(inst.sistema()), original);
    // The snapshot shows a linked folder and a real one alike, so the link and its target are
    // checked here.
    EXPECT_EQ(QFileInfo(inst.sistema() + QStringLiteral("firebird/plugins")).symLinkTarget(),
              fora.file(QStringLiteral("plugins")));
    // This path is a sibling of Sistema/, outside the tree just compared, so it needs its own
    // check.
    EXPECT_FALSE(QFileInfo::exists(inst.raiz() + QStringLiteral(".Sistema.restaurando")));
}

// Archives whose entries could write outside Sistema/ or plant links.
struct CasoInseguro
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char *nome;
    // The path exactly as it is stored in the archive.
    const char *entrada;
    // Unix file mode of the entry; 0 leaves the attributes as QuaZip sets them.
    quint32 modo;
};

// Googletest finds this overload through the argument's type and prints the case's name instead of
// its raw bytes.
void PrintTo(const CasoInseguro &c, std::ostream *os)
{
    *os << c.nome;
}

class ArquivoInseguroTest : public RestauradorTest, public ::testing::WithParamInterface<CasoInseguro>
{
};

TEST_P(ArquivoInseguroTest, IsRefusedAndSistemaStays)
{
    const CasoInseguro c = GetParam();
    // The name has the same form as a real backup's, so a refusal comes from the entries.
    const QString nome = QStringLiteral("VANTORIM_5.04.03_01-01-2026_10-00-00.ZIP");
    {
        QuaZip z(inst.backup() + nome);
        ASSERT_TRUE(z.open(QuaZip::mdCreate));
        // A harmless entry goes first. A restore that extracts until it meets the bad one would
        // already have written ok.txt, and the listing below would show it if it stayed.
        for (const auto &[entrada, modo] : {std::pair<QString, quint32>{QStringLiteral("ok.txt"), 0},
                                            std::pair<QString, quint32>{QString::fromUtf8(c.entrada), c.modo}}) {
            QuaZipNewInfo info(entrada);
            // The upper 16 bits of the external attributes hold the Unix mode: S_IFLNK | 0777 is
            // 0xA1FF, stored as 0xA1FF0000.
            if (modo)
                info.externalAttr = modo << 16;
            QuaZipFile f(&z);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly, info));
            // The data of a link entry is its target, so extracting this one as a link would point
            // into /etc.
            f.write(modo & S_IFLNK ? QByteArray("/etc") : QByteArray("x"));
            f.close();
        }
        // Closing writes the archive's central directory, without which the program could not read
        // it.
        z.close();
    }
    // Taken once the archive is written, so the archive appears in both listings.
    const auto antes = arvore(inst.raiz());
    const auto r = inst.executar(programa, {QStringLiteral("restore"), nome});
    EXPECT_EQ(r.codigo, 1);
    // The whole root is compared, not just Sistema/, because "../fora.txt" would land beside it.
    // Joined strings make a failure print both listings.
    EXPECT_EQ(arvore(inst.raiz()).keys().join(u' ').toStdString(), antes.keys().join(u' ').toStdString());
    EXPECT_EQ(arvore(inst.sistema()).value(QStringLiteral("a.txt")), QByteArray("alpha"));
}

// The last argument names each case, as in
// Casos/ArquivoInseguroTest.IsRefusedAndSistemaStays/Subida.
INSTANTIATE_TEST_SUITE_P(Casos, ArquivoInseguroTest,
                         ::testing::Values(CasoInseguro{"Subida", "../fora.txt", 0},
                                           CasoInseguro{"Absoluto", "/tmp/absoluto.txt", 0},
                                           CasoInseguro{"Link", "ln", S_IFLNK | 0777}),
                         [](const auto &info) { return std::string(info.param.nome); });

// Switches: case and completeness.
struct CasoChave
{
    const char *nome;
    QStringList args;
    int codigo;
};

void PrintTo(const CasoChave &c, std::ostream *os)
{
    *os << c.nome;
}

class ChaveTest : public RestauradorTest, public ::testing::WithParamInterface<CasoChave>
{
};

TEST_P(ChaveTest, ExitCode)
{
    const auto r = inst.executar(programa, GetParam().args);
    EXPECT_EQ(r.codigo, GetParam().codigo);
    // No switch here makes a backup.
    EXPECT_TRUE(platform::listFiles(inst.backup(), QStringLiteral("*.ZIP")).isEmpty());
}

// The switches differ in how they treat case: "Backup" is refused although "backup" works, while
// "GravarVersao" here and "gravarversao" in the next test both succeed.
INSTANTIATE_TEST_SUITE_P(
    Casos, ChaveTest,
    ::testing::Values(CasoChave{"BackupOutraCaixa", {QStringLiteral("Backup")}, 1},
                      CasoChave{"RestoreMaiusculo", {QStringLiteral("RESTORE"), QStringLiteral("x.ZIP")}, 1},
                      CasoChave{"RestoreSemCaminho", {QStringLiteral("restore")}, 1},
                      CasoChave{"Desconhecida", {QStringLiteral("outra")}, 1},
                      CasoChave{"GravarVersao", {QStringLiteral("GravarVersao")}, 0}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(RestauradorTest, GravarVersaoWritesTheFullVersion)
{
    ASSERT_EQ(inst.executar(programa, {QStringLiteral("gravarversao")}).codigo, 0);
    // The file is read afresh after the program has ended. The value is the program's own version
    // with all four parts, not the VERSAO set in the fixture.
    EXPECT_EQ(core::IniFile(inst.ini()).readString(QStringLiteral("QUILLOTRA"), QStringLiteral("RESTAURADOR")),
              QStringLiteral("1.00.08.00"));
}

TEST_F(RestauradorTest, AtalhosReplacesTheOldLaunchers)
{
    const QString desktop = inst.home() + QStringLiteral("Desktop/");
    const QString grupo = inst.home() + QStringLiteral(".local/share/applications/Quillotra Para Windows/");
    // A launcher of the same edition at an earlier version, which has to go, next to one of
    // another program, which has to stay.
    testsupport::writeFile(desktop + QStringLiteral("Quillotra 5.04.02 VANTORIM.desktop"), "old");
    testsupport::writeFile(desktop + QStringLiteral("Outro programa.desktop"), "other");
    testsupport::writeFile(inst.raiz() + QStringLiteral("Uninstall"), "");

    ASSERT_EQ(inst.executar(programa, {QStringLiteral("atalhos")}).codigo, 0);
    // The exact list proves three things at once: the 5.04.02 launcher is gone, the new one exists
    // and the foreign one was left alone.
    EXPECT_EQ(QDir(desktop).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Outro programa.desktop"), QStringLiteral("Quillotra 5.04.03 VANTORIM.desktop")}));
    const QString atalho = QString::fromUtf8(testsupport::readFile(desktop + QStringLiteral("Quillotra 5.04.03 VANTORIM.desktop")));
    // The leading newline ties the match to the start of a line, so a key that merely ends in
    // "Exec" does not count. The program path is quoted here, whereas Path below is not.
    EXPECT_TRUE(atalho.contains(QStringLiteral("\nExec=\"") + inst.raiz() + QStringLiteral("Atualizador\"\n"))) << atalho.toStdString();
    EXPECT_TRUE(atalho.contains(QStringLiteral("\nPath=") + inst.raiz() + u'\n')) << atalho.toStdString();
    EXPECT_EQ(QDir(grupo).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Desinstalar Quillotra VANTORIM.desktop"), QStringLiteral("Quillotra 5.04.03 VANTORIM.desktop")}));
}

// Programs of the installation running during a backup: the main program
// is ended and the backup goes on; the program updater refuses it.
struct CasoPrograma
{
    // The binary's name and naRaiz place the fake program; encerrado says whether the backup is
    // expected to end it.
    const char *nome;
    const char *binario;
    bool naRaiz;
    int codigo;
    bool encerrado;
};

void PrintTo(const CasoPrograma &c, std::ostream *os)
{
    *os << c.nome;
}

class ProgramaAbertoTest : public RestauradorTest, public ::testing::WithParamInterface<CasoPrograma>
{
};

TEST_P(ProgramaAbertoTest, Backup)
{
    const CasoPrograma c = GetParam();
    const QString exe = (c.naRaiz ? inst.raiz() : inst.sistema()) + QString::fromLatin1(c.binario);
    // A copy of sleep gives a real process whose executable lies at the path of an installation
    // program, without needing that program.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), exe));
    QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess rodando;
    rodando.start(exe, {QStringLiteral("60")});
    ASSERT_TRUE(rodando.waitForStarted());

    const auto r = inst.executar(programa, {QStringLiteral("backup")});
    EXPECT_EQ(r.codigo, c.codigo) << r.caixasJuntas().toStdString();
    // Left alone the process sleeps for 60 seconds, so an exit within these 3 means the backup
    // ended it. In the refused case the call waits out its full 3 seconds.
    EXPECT_EQ(rodando.waitForFinished(3000), c.encerrado);
    // A refused backup must not leave an archive, not even a partial one.
    EXPECT_EQ(platform::listFiles(inst.backup(), QStringLiteral("*.ZIP")).size(), c.codigo == 0 ? 1 : 0);
    if (c.codigo != 0) {
        // The line break is matched as a backslash and an n: the record keeps one box to a line,
        // so breaks inside a text are stored escaped.
        EXPECT_TRUE(r.caixasJuntas().contains(QStringLiteral("Não é possível criar backup com o(s) seguintes "
                                                             "programa(s) aberto(s):\\nAtualizador")))
            << r.caixasJuntas().toStdString();
    }
    // Does nothing if the backup already ended the process; otherwise it must be gone before the
    // QProcess is destroyed.
    rodando.kill();
    rodando.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(Casos, ProgramaAbertoTest,
                         ::testing::Values(CasoPrograma{"Principal", "Quillotra", false, 0, true},
                                           CasoPrograma{"AtualizadorDeProgramas", "Atualizador", true, 1, false}),
                         [](const auto &info) { return std::string(info.param.nome); });

// The window's list, without the window.
TEST(ListaVersoesTest, RowsMarksAndTheRestoreButton)
{
    testsupport::TempDir dir;
    // Two good names and three to skip: 99-99 is no date, semPartes has no separators, and A__B_C
    // splits into four parts like a good name, but with an empty version and no date.
    for (const char *n : {"VANTORIM_5.04.03_01-02-2026_10-11-12.ZIP", "VANTORIM_5.04.02_31-01-2026_09-00-00.ZIP",
                          "VANTORIM_5.04.01_99-99-2026_10-00-00.ZIP", "semPartes.ZIP", "A__B_C.ZIP"})
        testsupport::writeFile(dir.file(QString::fromLatin1(n)), "z");
    restaurador::ListaVersoes lista;
    lista.recarregar(dir.path());
    ASSERT_EQ(lista.linhas().size(), 2);
    // 31 January comes before 1 February; comparing the dates as text would put "01-02" first.
    EXPECT_EQ(lista.linhas().at(0).versao, QStringLiteral("VANTORIM 5.04.02"));
    EXPECT_EQ(lista.linhas().at(1).data, QStringLiteral("01/02/2026"));
    EXPECT_EQ(lista.linhas().at(1).hora, QStringLiteral("10:11:12"));
    // The count covers the listed rows, not the five files in the folder.
    EXPECT_EQ(lista.informacao(), QStringLiteral("Selecione uma das 2 versões abaixo e clique em restaurar."));

    // The button needs exactly one marked row. Toggling -1 marks nothing, 0 marks the first row, 1
    // makes two marks and disables it, and 0 again unmarks the first, leaving only the second.
    struct Passo { int alternar; bool habilitado; } passos[] = {{-1, false}, {0, true}, {1, false}, {0, true}};
    for (const Passo &p : passos) {
        lista.alternar(p.alternar);
        EXPECT_EQ(lista.restaurarHabilitado(), p.habilitado) << p.alternar;
    }
    // The second row is still marked here, so the missing permission alone disables the button.
    lista.setRestauracaoPermitida(false);
    EXPECT_FALSE(lista.restaurarHabilitado());
    lista.desmarcarTodos();
    EXPECT_EQ(lista.marcada(), nullptr);
}

} // namespace
