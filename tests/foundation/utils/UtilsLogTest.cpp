/*
 * Checks the parts of Utils that depend on process-wide state: messages, the edition, the two logs
 * and the regional formats. A ProgramFolder supplies the program's folder and its INI content, and
 * a ScopedRecordingSink stands in for the user by recording messages and answering questions. A
 * test sets up the folder first, then the sink where messages matter, then calls the function and
 * checks the globals, the files and the sink. The regional tests run on a fixture that puts the
 * shared format back afterwards.
 */
#include "foundation/utils/RecordingSink.h"
#include "foundation/utils/ProgramFolder.h"

#include "core/IniFile.h"
#include "core/RegionalFormat.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/Regional.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Utils;
using testsupport::ProgramFolder;
using testsupport::ScopedRecordingSink;

TEST(UtilsMessages, OnlyErroAvisInfoReachTheSink)
{
    ScopedRecordingSink sink;
    // Six calls, three messages: an unknown kind, a kind in lower case and an empty one are
    // dropped without any sign to the caller.
    for (const char *kind : {"ERRO", "AVIS", "INFO", "PERG", "erro", ""})
        ExibeMsg(QString::fromUtf8(kind), QStringLiteral("texto"), QStringLiteral("título"));
    ASSERT_EQ(sink.shown.size(), 3);
    EXPECT_EQ(sink.shown[0].kind, QStringLiteral("ERRO"));
    EXPECT_EQ(sink.shown[1].kind, QStringLiteral("AVIS"));
    EXPECT_EQ(sink.shown[2].kind, QStringLiteral("INFO"));
    EXPECT_EQ(sink.shown[2].text, QStringLiteral("texto"));
    EXPECT_EQ(sink.shown[2].caption, QStringLiteral("título"));
}

TEST(UtilsEdition, PrepareCompanyStrMapsTheCodeToItsSection)
{
    ProgramFolder prog;
    prepareCompanyStr();
    EXPECT_EQ(CompanyStr, QStringLiteral("VANTORIM"));

    core::IniFile ini(prog.root + QStringLiteral("FERROLO.INI"));
    // A code that is in no table must empty CompanyStr, not leave the earlier VANTORIM in place.
    ini.writeString(QStringLiteral("SORVANE"), QStringLiteral("SUBMODEL"), QStringLiteral("X9999"));
    prepareCompanyStr();
    EXPECT_EQ(CompanyStr, QString());

    QStringList codes = defaultEditionCodes();
    // Index 13 is the last of the 14 codes. Once the unknown code from the INI file is put there,
    // the same file resolves to Z8TARGET.
    codes[13] = QStringLiteral("X9999");
    ASSERT_TRUE(setEditionCodes(codes));
    prepareCompanyStr();
    EXPECT_EQ(CompanyStr, QStringLiteral("Z8TARGET"));
    // A list of the wrong length is refused and the table in use keeps its 14 entries.
    EXPECT_FALSE(setEditionCodes({QStringLiteral("A0001")}));
    EXPECT_EQ(CSubModelStr().size(), 14);
}

TEST(UtilsEdition, FuncionalidadeAtiva)
{
    // The table lists what is withheld. A pair that is not in it, a name in other case, or a type
    // outside 1 to 3 therefore comes out as offered.
    const struct { const char *form, *component; int type; bool offered; } cases[] = {
        {"FrmPrincipal", "BitConsultarPrecos", 2, false},
        {"FrmPrincipal", "BitConsultarPrecos", 1, true},
        {"FrmPrincipal", "BitConsultarPrecos", 3, false},
        {"FrmPrincipal", "Enviar1", 3, true},
        {"FrmPrincipal", "BitNovoPedido", 3, false},
        {"FrmImportarPedido", "BitEditar", 2, true},
        {"FrmPrincipal", "NaoExiste", 2, true},
        {"FrmPrincipal", "bitconsultarprecos", 2, true},   // names are compared exactly
        {"FrmPrincipal", "BitConsultarPrecos", 4, true},
        {"FrmPrincipal", "BitConsultarPrecos", 0, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(funcionalidadeAtiva(QString::fromUtf8(c.form), QString::fromUtf8(c.component), c.type), c.offered)
            << c.form << "." << c.component << " type " << c.type;
    EXPECT_EQ(listaFuncionalidades().size(), 34);
}

TEST(UtilsLog, GravarLogWritesOnlyWhenTheFlagIsExactlySim)
{
    // The value is trimmed before the comparison, so "SIM " still writes, but case counts and
    // "sim" does not. The null entry stands for an INI file without the key.
    const struct { const char *value; bool writes; } cases[] = {
        {"SIM", true}, {"sim", false}, {"NAO", false}, {"SIM ", true}, {nullptr, false},
    };
    for (const auto &c : cases) {
        ProgramFolder prog(c.value ? QByteArray("GRAVARLOGIMPORTACAO=") + c.value + "\r\n" : QByteArray());
        ScopedRecordingSink sink;
        gravarLog(QStringLiteral("[IMPORTAR CARGA] ação"));
        const QString log = prog.root + QStringLiteral("LOGIMPORTACAO.TXT");
        EXPECT_EQ(QFile::exists(log), c.writes) << (c.value ? c.value : "(missing)");
        // Not logging is a normal outcome and must not produce a message.
        EXPECT_TRUE(sink.shown.isEmpty());
    }
}

TEST(UtilsLog, GravarLogLineFormat)
{
    ProgramFolder prog("GRAVARLOGIMPORTACAO=SIM\r\n");
    gravarLog(QStringLiteral("primeira ação"));
    gravarLog(QStringLiteral("segunda"));
    const QByteArray bytes = testsupport::readFile(prog.root + QStringLiteral("LOGIMPORTACAO.TXT"));
    // Windows-1252 ("ç" is one byte 0xE7, "ã" 0xE3), CR LF after each line.
    const QRegularExpression line(QStringLiteral(
        "^\\[\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\] primeira a\\x{E7}\\x{E3}o\\r\\n"
        "\\[\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\] segunda\\r\\n$"));
    // fromLatin1 turns each byte into the character of the same number, so the pattern checks
    // bytes. In UTF-8 "ç" would be two characters here and the match would fail.
    EXPECT_TRUE(line.match(QString::fromLatin1(bytes)).hasMatch()) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("a\xE7\xE3o"));
    // The date follows the regional format in force, so the expected start is built with the same
    // formatter.
    const QString today = core::RegionalFormat::current().formatDate(QDate::currentDate());
    EXPECT_TRUE(bytes.startsWith('[' + today.toLatin1() + ' '));
}

TEST(UtilsLog, GravarLogReportsAWriteFailure)
{
    ProgramFolder prog("GRAVARLOGIMPORTACAO=SIM\r\n");
    // Opening a path that is a folder for writing fails, which forces the error without touching
    // permissions.
    QDir().mkpath(prog.root + QStringLiteral("LOGIMPORTACAO.TXT"));   // a folder where the file should be
    ScopedRecordingSink sink;
    gravarLog(QStringLiteral("linha"));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].kind, QStringLiteral("ERRO"));
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("ERRO"));
    // Compared only up to "Motivo: ", since the reason after it comes from the failed write. The
    // log line itself is part of the message, so it is not lost.
    EXPECT_TRUE(sink.shown[0].text.startsWith(
        QStringLiteral("ERRO: Não foi possível gravar o log da importação\r\r\nARQUIVO: ") + prog.root
        + QStringLiteral("LOGIMPORTACAO.TXT\r\nLOG: linha\r\r\nMotivo: ")));
}

TEST(UtilsLog, GravarLogQuillotraWritesOneLinePerArming)
{
    testsupport::TempDir upload;
    ProgramFolder prog("DIR1=" + upload.path().toUtf8() + "\r\n");
    // With the flag at 0 this must write nothing. The pattern below is anchored at both ends, so a
    // line from here or from "segunda" would break the match.
    gravarLogQuillotra(QStringLiteral("não armado"));
    flagGravaLogQuillotra = 1;
    // One second of slack on each side, because the stamp in the file has whole seconds only.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    gravarLogQuillotra(QStringLiteral("Inconsistência na carga"));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    // Writing clears the flag, so each further line needs the flag set again.
    EXPECT_EQ(flagGravaLogQuillotra, 0);
    gravarLogQuillotra(QStringLiteral("segunda"));

    const QByteArray bytes = testsupport::readFile(upload.file(QStringLiteral("QUILLOTRA.LOG")));
    const QRegularExpression line(QStringLiteral(
        "^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) 1 \\[quillotra\\] Inconsist\\x{EA}ncia na carga\\r\\n$"));
    const QRegularExpressionMatch m = line.match(QString::fromLatin1(bytes));
    ASSERT_TRUE(m.hasMatch()) << bytes.toStdString();
    // Stamped 24 hours after the moment of the write.
    const QDateTime stamp = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The milliseconds are taken off the lower bound because the stamp has none. With before at
    // 10:00:00.700, the bound is 10:00:00.000 on the next day.
    EXPECT_GE(stamp, before.addDays(1).addMSecs(-before.time().msec()));
    EXPECT_LE(stamp, after.addDays(1));
}

TEST(UtilsLog, GravarLogQuillotraDisarmsWithoutTheFolder)
{
    ProgramFolder prog("DIR1=/nao/existe/envio\r\n");
    flagGravaLogQuillotra = 1;
    gravarLogQuillotra(QStringLiteral("x"));
    // The flag is cleared although nothing could be written, so a missing folder does not leave
    // the log armed.
    EXPECT_EQ(flagGravaLogQuillotra, 0);
}

class UtilsRegionalSettings : public ::testing::Test
{
protected:
    // Starts from formats that differ from those of force() in all four values, so a call has
    // something to change. AsksOnceAndStoresTheAnswer also calls this between its rounds.
    void SetUp() override
    {
        auto &rf = core::RegionalFormat::current();
        rf.decimalSeparator = u'.';
        rf.thousandsSeparator = u',';
        rf.dateSeparator = u'-';
        rf.shortDateFormat = QStringLiteral("yyyy-MM-dd");
        pFormPrincipalCaption = QStringLiteral("Quillotra");
    }
    // Both the format and these globals outlive the test, so they are put back for the tests that
    // follow in the same process.
    void TearDown() override
    {
        core::RegionalFormat::current() = saved;
        pFormPrincipalCaption.clear();
        ARMAZENARCONFIGURACAOREGIONALvar = 0;
    }
    void force(bool ask)
    {
        SetConfiguracoesRegionais(ask, QStringLiteral(","), QStringLiteral("."), QStringLiteral("/"),
                                  QStringLiteral("dd/MM/yyyy"));
    }
    // A copy taken when the fixture is constructed, before SetUp changes the shared format.
    core::RegionalFormat saved = core::RegionalFormat::current();
};

TEST_F(UtilsRegionalSettings, AsksOnceAndStoresTheAnswer)
{
    for (const bool yes : {true, false}) {
        // A new folder for each round: the answer stored in the first would otherwise count as
        // already given in the second.
        ProgramFolder prog;
        ScopedRecordingSink sink;
        sink.yes = yes;
        force(true);
        ASSERT_EQ(sink.asked.size(), 1);
        EXPECT_EQ(sink.asked[0].caption, QStringLiteral("Quillotra - Configurações regionais"));
        EXPECT_EQ(sink.asked[0].text,
                  QStringLiteral("É necessário ajustar as configurações regionais do computador para \r\n"
                                 "o correto funcionamento do programa.\r\r\n"
                                 "Deseja alterar a configuração atual e não exibir esta mensagem novamente?"));
        EXPECT_EQ(ARMAZENARCONFIGURACAOREGIONALvar, yes ? 1 : 0);
        // Read through a new IniFile, which shows that the answer reached the file and not just
        // the global.
        EXPECT_EQ(core::IniFile(prog.root + QStringLiteral("FERROLO.INI"))
                      .readString(QStringLiteral("VANTORIM"), QStringLiteral("ARMAZENARCONFIGURACAOREGIONAL")),
                  yes ? QStringLiteral("1") : QStringLiteral("0"));
        // Applied whatever the answer.
        const auto &rf = core::RegionalFormat::current();
        EXPECT_EQ(rf.decimalSeparator, QChar(u','));
        EXPECT_EQ(rf.thousandsSeparator, QChar(u'.'));
        EXPECT_EQ(rf.dateSeparator, QChar(u'/'));
        EXPECT_EQ(rf.shortDateFormat, QStringLiteral("dd/MM/yyyy"));
        // Without this the second round would find the formats already equal and would ask
        // nothing.
        SetUp();
    }
}

TEST_F(UtilsRegionalSettings, NoQuestionWhenChosenBeforeOrAlreadyEqual)
{
    {
        // A stored 0 is an earlier "no": it stops the question, but the formats are applied all
        // the same.
        ProgramFolder prog("ARMAZENARCONFIGURACAOREGIONAL=0\r\n");
        ScopedRecordingSink sink;
        force(true);
        EXPECT_TRUE(sink.asked.isEmpty());
        EXPECT_EQ(ARMAZENARCONFIGURACAOREGIONALvar, 0);
        EXPECT_EQ(core::RegionalFormat::current().decimalSeparator, QChar(u','));
    }
    {
        // The first block left the formats as force() wants them, so nothing is asked although
        // this folder holds no answer. The global then reads 2, neither yes nor no.
        ProgramFolder prog;
        ScopedRecordingSink sink;
        force(true);   // already equal after the first call
        EXPECT_TRUE(sink.asked.isEmpty());
        EXPECT_EQ(ARMAZENARCONFIGURACAOREGIONALvar, 2);
    }
}

TEST_F(UtilsRegionalSettings, RestoringTheUsersFormatsAsksNothing)
{
    ProgramFolder prog;
    ScopedRecordingSink sink;
    // Keeps the user's formats in the CLIENTE globals. The program's own are then applied, and the
    // last call passes the kept ones back in to restore them.
    GravaConfiguracoesRegionaisVar(QStringLiteral("."), QStringLiteral(","), QStringLiteral("-"),
                                   QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(ARMAZENARCONFIGURACAOREGIONALvar, 2);
    EXPECT_EQ(SHORTDATEFORMATCLIENTEVar, QStringLiteral("yyyy-MM-dd"));
    force(false);
    SetConfiguracoesRegionais(false, DECIMALSEPARATORCLIENTEVar, THOUSANDERSEPARATORCLIENTEVar,
                              DATESEPARATORCLIENTEVar, SHORTDATEFORMATCLIENTEVar);
    EXPECT_TRUE(sink.asked.isEmpty());
    EXPECT_EQ(core::RegionalFormat::current().decimalSeparator, QChar(u'.'));
    EXPECT_EQ(core::RegionalFormat::current().shortDateFormat, QStringLiteral("yyyy-MM-dd"));
}

TEST(UtilsEdition, GetDiretorioBplReadsTheEditionSection)
{
    // The value in the file is bpl followed by one backslash, which must come back untouched.
    // CompanyStr is also expected to be set, though the test never calls prepareCompanyStr itself.
    ProgramFolder prog("DIRETORIOBPL=bpl\\\r\n");
    EXPECT_EQ(getDiretorioBPL(), QStringLiteral("bpl\\"));
    EXPECT_EQ(CompanyStr, QStringLiteral("VANTORIM"));
}
