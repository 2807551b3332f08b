/*
 * Checks two ways of running a package. In the handle style AbreBpl returns a handle that
 * ExecutaBpl and its relatives use until fechardBpl closes it, and opening problems go to the
 * message sink. In the registered style LoadBpl and LoadBpl2 take the folder from diretorioBpl,
 * append an entry to stlObj that unLoadBpl removes by name, and throw Erro on failure. The fixture
 * builds a temporary program folder, copies packages into it and records messages, so a test can
 * compare what was shown, thrown, returned and left registered.
 */
#include "foundation/utils/RecordingSink.h"
#include "foundation/utils/ProgramFolder.h"
#include "foundation/utils/Package.h"

#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Utils;
using testsupport::ProgramFolder;
using testsupport::ScopedRecordingSink;

namespace {

const QString kPackageDir = QStringLiteral(Q_TEST_PACKAGE_DIR);

// Copies a built test package into a folder of the test installation.
void install(const QString &folder, const QString &package, const QString &as = {})
{
    QDir().mkpath(folder);
    const QString target = folder + u'/' + (as.isEmpty() ? package : as) + QStringLiteral(".Bpl");
    // QFile::copy refuses to overwrite, so a target may be installed once per program folder. A
    // failed assertion here leaves just this helper; the calling test goes on.
    ASSERT_TRUE(QFile::copy(kPackageDir + u'/' + package + QStringLiteral(".Bpl"), target)) << target.toStdString();
}

QString message(const Erro &e)
{
    return e.message();
}

} // namespace

class PackageLoader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        install(prog.root + QStringLiteral("bpl"), QStringLiteral("_TestPackage"));
        install(prog.root + QStringLiteral("bpl"), QStringLiteral("_TestPackageBare"));
        // The application object outlives a single test, so its property does too. An invalid
        // QVariant removes it, which lets a test take an invalid property as proof that
        // IniciarProcesso was not called.
        qApp->setProperty("testPackageIn", QVariant());
    }

    // The key lands in the [VANTORIM] section of FERROLO.INI. ProgramFolder starts with
    // diretorioBpl empty, so tests of the registered style set it themselves;
    // ScreensOpenedByTheUnit leaves it empty and still expects files below bpl. Being declared
    // before the sink, the folder is destroyed after it, so packages still registered are unloaded
    // once the sink is gone.
    ProgramFolder prog{"DIRETORIOBPL=bpl\\\r\n"};
    ScopedRecordingSink sink;
};

TEST_F(PackageLoader, HandleStyleCallsEveryEntryForm)
{
    // The blanks around the folder must be trimmed and the backslash taken as a separator, or the
    // file below bpl would not be found.
    const ModuleHandle h = AbreBpl(QStringLiteral("_TestPackage"), QStringLiteral("  bpl\\  "));
    ASSERT_NE(h, nullptr);
    QString result = QStringLiteral("antes");
    ExecutaBpl(h, QStringLiteral("abc"), QStringLiteral("IniciarProcesso2"), result);
    EXPECT_EQ(result, QStringLiteral("2:abc"));
    ExecutaBplVariant(h, QVariant(21), QStringLiteral("IniciarProcesso5"), result);
    EXPECT_EQ(result, QStringLiteral("42"));
    // IniciarProcesso4 answers through call.result, 21 * 2 = 42, whereas IniciarProcesso5 above
    // writes the same number as text. The optional keeps a missing export, nullopt, apart from a
    // genuine 0.
    EXPECT_EQ(ExecutaBplInteiro(h, QVariant(21), QStringLiteral("IniciarProcesso4")), std::optional<int>(42));
    EXPECT_EQ(ExecutaBplInteiro(h, QVariant(21), QStringLiteral("NaoExiste")), std::nullopt);
    ExecutaBpl(h, QStringLiteral("x"), QStringLiteral("retornaVersao"), result);
    EXPECT_EQ(result, QStringLiteral("z8VERSAO=1.5.2.11"));

    // A missing export is skipped and leaves an empty result.
    ExecutaBpl(h, QStringLiteral("abc"), QStringLiteral("NaoExiste"), result);
    EXPECT_EQ(result, QString());
    fechardBpl(h);
    EXPECT_TRUE(stlObj.isEmpty());
    EXPECT_TRUE(sink.shown.isEmpty());

    // Handle 0 leaves the result as it was.
    result = QStringLiteral("intacto");
    ExecutaBpl(nullptr, QStringLiteral("abc"), QStringLiteral("IniciarProcesso2"), result);
    EXPECT_EQ(result, QStringLiteral("intacto"));
    EXPECT_EQ(ExecutaBplInteiro(nullptr, QVariant(1), QStringLiteral("IniciarProcesso4")), std::nullopt);
    fechardBpl(nullptr);
}

// A QStringLiteral made in a package keeps its characters in that package's memory. The test
// therefore collects a result, a shown message and an error text first, closes the package, and
// reads them afterwards.
TEST_F(PackageLoader, ResultsOutliveThePackage)
{
    QString text;
    ModuleHandle h = AbreBpl(QStringLiteral("_TestPackage"), QStringLiteral("bpl\\"));
    ASSERT_NE(h, nullptr);
    ExecutaBpl(h, QString(), QStringLiteral("Literal"), text);
    QString ignored;
    ExecutaBpl(h, QString(), QStringLiteral("Mensagem"), ignored);
    QString error;
    try {
        ExecutaBpl(h, QStringLiteral("falhar"), QStringLiteral("Literal"), text);
    } catch (const Erro &e) {
        error = e.message();
    }
    fechardBpl(h);
    EXPECT_EQ(text, QStringLiteral("literal do pacote"));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("mensagem do pacote"));
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Pacote"));
    EXPECT_EQ(error, QStringLiteral("Erro na abertura do modulo\rMotivo: erro literal do pacote\r"));

    diretorioBpl = QStringLiteral("bpl\\");
    QVariant out;
    try {
        LoadBpl2(QStringLiteral("_TestPackage"), QVariant(QStringLiteral("falhar")), out);
    } catch (const Erro &e) {
        error = e.message();
    }
    // LoadBpl2 registered the package before its entry threw, so it has to be unloaded by name;
    // the error is compared after that.
    unLoadBpl(QStringLiteral("_TestPackage"));
    EXPECT_EQ(error, QStringLiteral("falhou de propósito"));
}

TEST_F(PackageLoader, ErrorsInsideAnExportAreWrapped)
{
    const ModuleHandle h = AbreBpl(QStringLiteral("_TestPackage"), QStringLiteral("bpl\\"));
    ASSERT_NE(h, nullptr);
    // One row per kind of throw: an Erro, a std::exception and a plain int. The int carries no
    // message, so the reason becomes the fixed "Erro desconhecido".
    const struct { const char *entry, *parameter, *reason; } cases[] = {
        {"IniciarProcesso", "falhar", "falhou de propósito"},
        {"FalharStd", "", "falha padrão"},
        {"FalharDesconhecido", "", "Erro desconhecido"},
    };
    for (const auto &c : cases) {
        QString result;
        try {
            ExecutaBpl(h, QString::fromUtf8(c.parameter), QString::fromUtf8(c.entry), result);
            ADD_FAILURE() << c.entry << " did not raise";
        } catch (const Erro &e) {
            // ExecutaBpl puts a heading before the reason and a closing carriage return after it.
            // The wrapping done by LoadBpl has the same heading but no closing \r.
            EXPECT_EQ(message(e), QStringLiteral("Erro na abertura do modulo\rMotivo: ") + QString::fromUtf8(c.reason)
                                      + u'\r');
        }
    }
    try {
        // The integer form passes the reason on without the heading, unlike ExecutaBpl for the
        // same entry.
        ExecutaBplInteiro(h, QVariant(QStringLiteral("x")), QStringLiteral("FalharStd"));
        ADD_FAILURE() << "no exception";
    } catch (const Erro &e) {
        EXPECT_EQ(message(e), QStringLiteral("falha padrão"));
    }
    fechardBpl(h);
}

TEST_F(PackageLoader, MissingPackageFile)
{
    // AbreBpl reports a missing file through the sink and returns null, while LoadBpl below throws
    // the same first sentence as an Erro, without the support line.
    EXPECT_EQ(AbreBpl(QStringLiteral("_Nada"), QStringLiteral("bpl\\")), nullptr);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].kind, QStringLiteral("ERRO"));
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Erro"));
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("O arquivo ") + prog.root
                                      + QStringLiteral("bpl/_Nada.Bpl não foi encontrado.\r\n"
                                                       "Favor entrar em contato com o suporte técnico."));

    diretorioBpl = QStringLiteral("bpl\\");
    try {
        LoadBpl(QStringLiteral("_Nada"));
        ADD_FAILURE() << "no exception";
    } catch (const Erro &e) {
        EXPECT_EQ(message(e), QStringLiteral("Erro na abertura do modulo\rMotivo: O arquivo ") + prog.root
                                  + QStringLiteral("bpl/_Nada.Bpl não foi encontrado."));
    }
    // A file that cannot be opened is not registered, in contrast to a package whose entry throws,
    // which stays in stlObj.
    EXPECT_TRUE(stlObj.isEmpty());
}

TEST_F(PackageLoader, AFileThatIsNotAPackage)
{
    testsupport::writeFile(prog.root + QStringLiteral("bpl/_Falso.Bpl"), "nao sou biblioteca");
    EXPECT_EQ(AbreBpl(QStringLiteral("_Falso"), QStringLiteral("bpl\\")), nullptr);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Ocorreu um erro na abertura do arquivo ") + prog.root
                                      + QStringLiteral("bpl/_Falso.Bpl\r\nFavor entrar em contato com o suporte técnico."));
}

TEST_F(PackageLoader, RegisteredStyleAndItsBookkeeping)
{
    diretorioBpl = QStringLiteral(" bpl\\ ");
    LoadBpl(QStringLiteral("_TestPackage"));
    // Without a parameter the entry receives an empty string, not an invalid QVariant; the two
    // differ in this comparison.
    EXPECT_EQ(qApp->property("testPackageIn"), QVariant(QString()));
    LoadBpl(QStringLiteral("_TestPackage"), QVariant(7));
    EXPECT_EQ(qApp->property("testPackageIn"), QVariant(7));
    LoadBpl(QStringLiteral("_TestPackageBare"));   // no "IniciarProcesso": loaded, nothing called
    // Loading the same package twice adds two entries, so each load needs its own unLoadBpl.
    ASSERT_EQ(stlObj.size(), 3);
    EXPECT_EQ(stlObj[0].nome, QStringLiteral("_TestPackage"));
    EXPECT_EQ(stlObj[1].nome, QStringLiteral("_TestPackage"));
    EXPECT_EQ(stlObj[2].nome, QStringLiteral("_TestPackageBare"));

    unLoadBpl(QStringLiteral("_NuncaCarregado"));
    EXPECT_EQ(stlObj.size(), 3);
    // The name is matched without regard to case and one entry goes per call: of the three, one
    // _TestPackage and _TestPackageBare remain.
    unLoadBpl(QStringLiteral("_testpackage"));
    ASSERT_EQ(stlObj.size(), 2);
    EXPECT_EQ(stlObj[0].nome, QStringLiteral("_TestPackage"));
    unLoadBpl(QStringLiteral("_TestPackage"));
    unLoadBpl(QStringLiteral("_TestPackageBare"));
    EXPECT_TRUE(stlObj.isEmpty());
}

TEST_F(PackageLoader, RegisteredStyleErrors)
{
    diretorioBpl = QStringLiteral("bpl\\");
    try {
        LoadBpl(QStringLiteral("_TestPackage"), QVariant(QStringLiteral("falhar")));
        ADD_FAILURE() << "no exception";
    } catch (const Erro &e) {
        EXPECT_EQ(message(e), QStringLiteral("Erro na abertura do modulo\rMotivo: falhou de propósito"));
    }
    EXPECT_EQ(stlObj.size(), 1);   // registered: the caller unloads it in its finally step
    unLoadBpl(QStringLiteral("_TestPackage"));

    QVariant out;
    LoadBpl2(QStringLiteral("_TestPackage"), QVariant(QStringLiteral("pacote")), out);
    EXPECT_EQ(out, QVariant(QStringLiteral("pacote!")));
    try {
        LoadBpl2(QStringLiteral("_TestPackage"), QVariant(QStringLiteral("falhar")), out);
        ADD_FAILURE() << "no exception";
    } catch (const Erro &e) {
        EXPECT_EQ(message(e), QStringLiteral("falhou de propósito"));   // not wrapped
    }
    // Both LoadBpl2 calls stay registered, the failed one included. The destructor of
    // ProgramFolder unloads them by name.
    EXPECT_EQ(stlObj.size(), 2);
}

TEST_F(PackageLoader, LoadOnlyAndOpenWithAParameter)
{
    diretorioBpl = QStringLiteral("bpl\\");
    const QString file = prog.root + QStringLiteral("bpl/_TestPackage.Bpl");

    // Loaded only: nothing registered, no entry called.
    ModuleHandle h = LoadBpl_inherit(QStringLiteral("_TestPackage"));
    ASSERT_NE(h, nullptr);
    // openCount takes the full path of the file and shows whether an open is still held, which
    // stlObj cannot tell for this style.
    EXPECT_EQ(Utils::Package::openCount(file), 1);
    EXPECT_TRUE(stlObj.isEmpty());
    EXPECT_FALSE(qApp->property("testPackageIn").isValid());
    fechardBpl(h);
    EXPECT_EQ(Utils::Package::openCount(file), 0);
    try {
        LoadBpl_inherit(QStringLiteral("_Nada"));
        ADD_FAILURE() << "no exception";
    } catch (const Erro &e) {
        EXPECT_TRUE(message(e).startsWith(QStringLiteral("Erro na abertura do modulo\rMotivo: "))) << message(e).toStdString();
    }

    // Opened with a parameter: "IniciarProcesso" gets it as text.
    h = AbreBpl(QStringLiteral("_TestPackage"), QStringLiteral("dado"), QStringLiteral(" bpl\\ "));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(qApp->property("testPackageIn"), QVariant(QStringLiteral("dado")));
    fechardBpl(h);
    h = AbreBpl(QStringLiteral("_TestPackageBare"), QStringLiteral("dado"), QStringLiteral("bpl\\"));
    EXPECT_NE(h, nullptr);   // no entry: opened, nothing called
    fechardBpl(h);
    EXPECT_EQ(AbreBpl(QStringLiteral("_Nada"), QStringLiteral("dado"), QStringLiteral("bpl\\")), nullptr);
    EXPECT_EQ(sink.shown.size(), 1);
    // A failing entry: the error is wrapped and the package is not left loaded.
    try {
        AbreBpl(QStringLiteral("_TestPackage"), QStringLiteral("falhar"), QStringLiteral("bpl\\"));
        ADD_FAILURE() << "no exception";
    } catch (const Erro &e) {
        EXPECT_EQ(message(e), QStringLiteral("Erro na abertura do modulo\rMotivo: falhou de propósito"));
    }
    // The caller got an exception and no handle to close, so AbreBpl itself has to close the
    // package before the error leaves it.
    EXPECT_EQ(Utils::Package::openCount(file), 0);
}

TEST_F(PackageLoader, BlankPackageFolderMeansTheProgramFolder)
{
    // SetUp fills bpl alone, so a copy directly in the program folder is needed for the blank
    // folder to find.
    install(prog.root, QStringLiteral("_TestPackage"));
    diretorioBpl = QStringLiteral("   ");
    LoadBpl(QStringLiteral("_TestPackage"), QVariant(1));
    EXPECT_EQ(qApp->property("testPackageIn"), QVariant(1));
    const ModuleHandle h = AbreBpl(QStringLiteral("_TestPackage"), QString());
    EXPECT_NE(h, nullptr);
    fechardBpl(h);
}

TEST_F(PackageLoader, PackagesComeOnlyFromBelowTheProgramFolder)
{
    // A package that exists outside the program folder is still refused.
    install(prog.dir.path() + QStringLiteral("/fora"), QStringLiteral("_TestPackage"));
    const QString outside = prog.dir.path() + QStringLiteral("/fora/");
    // The program folder is prog below the temporary directory, and the refused copy lies in fora
    // beside it. The rows try to reach it by climbing from the start, climbing after a valid bpl,
    // an absolute path, a drive path, and a climb inside the package name with either separator.
    const struct { const char *name; QString folder; } cases[] = {
        {"_TestPackage", QStringLiteral("..\\fora\\")},
        {"_TestPackage", QStringLiteral("bpl/../../fora/")},
        {"_TestPackage", outside},
        {"_TestPackage", QStringLiteral("C:\\fora\\")},
        {"../fora/_TestPackage", QStringLiteral("bpl\\")},
        {"..\\fora\\_TestPackage", QString()},
    };
    for (const auto &c : cases) {
        sink.shown.clear();
        EXPECT_EQ(AbreBpl(QString::fromUtf8(c.name), c.folder), nullptr) << c.name << " " << c.folder.toStdString();
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Erro"));
        EXPECT_TRUE(sink.shown[0].text.endsWith(QStringLiteral("\r\nFavor entrar em contato com o suporte técnico.")));

        diretorioBpl = c.folder;
        EXPECT_THROW(LoadBpl(QString::fromUtf8(c.name)), Erro);
    }
    diretorioBpl = QStringLiteral("../fora/");
    try {
        LoadBpl(QStringLiteral("_TestPackage"));
        ADD_FAILURE() << "no exception";
    } catch (const Erro &e) {
        EXPECT_EQ(message(e), QStringLiteral("Erro na abertura do modulo\rMotivo: A pasta de módulos \"../fora/\" "
                                             "não é uma subpasta da pasta do programa."));
    }
    EXPECT_TRUE(stlObj.isEmpty());
    EXPECT_FALSE(qApp->property("testPackageIn").isValid());
}

TEST_F(PackageLoader, ExtraiVersao)
{
    diretorioBpl = QStringLiteral("bpl\\");
    EXPECT_EQ(extraiVersao(QStringLiteral("_TestPackage.Bpl")), QStringLiteral("1.5.2.11"));
    EXPECT_TRUE(sink.shown.isEmpty());

    // A package without a version yields an empty string and two messages rather than an
    // exception. A missing file, further down, shows one message and also throws.
    EXPECT_EQ(extraiVersao(QStringLiteral("_TestPackageBare.Bpl")), QString());
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Não foi possível pegar a versão do Módulo \r\n"
                                                 "Entre em contato com o suporte técnico!_TestPackageBare.Bpl"));
    EXPECT_EQ(sink.shown[1].text, QStringLiteral("Não foi encontrada a versão do módulo _TestPackageBare.Bpl\r\n"
                                                 "Entre em contato com o suporte técnico!"));
    EXPECT_EQ(sink.shown[1].caption, QStringLiteral("Atenção"));

    sink.shown.clear();
    EXPECT_THROW(extraiVersao(QStringLiteral("_Nada.Bpl")), Erro);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("O arquivo ") + prog.root
                                      + QStringLiteral("bpl/_Nada.Bpl não foi encontrado.\r\n"
                                                       "Entre em contato com o suporte técnico!"));
}

TEST_F(PackageLoader, ScreensOpenedByTheUnit)
{
    // Without the confirmation package the answer is "nao".
    EXPECT_EQ(abrirTelaMensagemConfirmacao(QStringLiteral("|Cabeçalho|Pergunta?")), QStringLiteral("nao"));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.shown[0].text.startsWith(QStringLiteral("O arquivo ") + prog.root
                                              + QStringLiteral("bpl/_ConfirmMessageScreen.Bpl não foi encontrado.")));

    // The folder picker gets "EXTENSAO=..." and, for an existing folder, "DIRETORIO=...".
    install(prog.root + QStringLiteral("bpl"), QStringLiteral("_TestPackage"), QStringLiteral("_DirectoryScreen"));
    QString folder = prog.root;
    // The installed _DirectoryScreen is a renamed _TestPackage, so the answer is "eco:" plus the
    // parameter that retornaDiretorio built. For an existing folder that is two lines joined by
    // \r\n.
    EXPECT_EQ(retornaDiretorio(QStringLiteral("txt"), folder),
              QStringLiteral("eco:EXTENSAO=txt\r\nDIRETORIO=") + prog.root);
    EXPECT_EQ(folder, QStringLiteral("eco:EXTENSAO=txt\r\nDIRETORIO=") + prog.root);
    folder = QStringLiteral("/nao/existe");
    retornaDiretorio(QStringLiteral("xml"), folder);
    // folder is both input and output. The path passed in does not exist, so the DIRETORIO line
    // and the \r\n before it are left out.
    EXPECT_EQ(folder, QStringLiteral("eco:EXTENSAO=xml"));
    EXPECT_TRUE(stlObj.isEmpty());
}
