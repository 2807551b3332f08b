/*
 * Checks how Configuracao picks the edition section of an INI file, reads its table of keys and
 * writes them back. The helpers prepare the input: codigo gives the SUBMODEL value that leads to a
 * section, cifrado enciphers with the section name, and iniCompleto puts both into a full file. A
 * test then builds a Configuracao on a path in a temporary folder, and construction alone already
 * reads the values. Results are checked in its public fields or on disk through a separate
 * IniFile. The writing calls answer 0 on success and -1 on failure.
 */
#include "cipher/Criptografa.h"
#include "core/IniFile.h"
#include "foundation/utils/Edition.h"
#include "support/TempDir.h"
#include "tools/maintenance/ConfiguracaoIni.h"

#include <gtest/gtest.h>

#include <QFile>

using maintenance::Configuracao;

namespace {

// The two lists run in parallel: the position of a section in CCompanyStr selects its code in
// CSubModelStr. The section must be in the first list, because indexOf gives -1 for an unknown
// name and at(-1) is out of range.
QString codigo(const QString &secao)
{
    return Utils::CSubModelStr().at(Utils::CCompanyStr().indexOf(secao));
}

// The section name acts as the key, so the text can only be expected back when it is deciphered
// with that same name.
QString cifrado(const QString &text, const QString &secao)
{
    return Criptografa().Cifrar(text, secao);
}

// A FERROLO.INI of the edition with every key of the table set.
QString iniCompleto(const testsupport::TempDir &dir, const QString &secao, const QString &tentativas = QStringLiteral("2"))
{
    const QString path = dir.file(QStringLiteral("FERROLO.INI"));
    core::IniFile ini(path);
    // SUBMODEL must lead to the same section that receives the edition keys below, or Configuracao
    // would look for them elsewhere.
    ini.writeString(QStringLiteral("SORVANE"), QStringLiteral("SUBMODEL"), codigo(secao));
    // The database path, user names and passwords go in enciphered and the other values as plain
    // text. The lower-case "nao" makes the upper-casing done by the reader visible.
    const QList<std::pair<QString, QString>> edicao = {
        {QStringLiteral("DATABASE"), cifrado(QStringLiteral("C:\\Q\\DB\\QUILLOTRA.FDB"), secao)},
        {QStringLiteral("DATABASEPASSWORD"), cifrado(QStringLiteral("senha"), secao)},
        {QStringLiteral("DBANAME"), cifrado(QStringLiteral("Z8DATABASE"), secao)},
        {QStringLiteral("DIRETORIOBPL"), QStringLiteral("bpl")},
        {QStringLiteral("NEWDATABASEPASSWORD"), cifrado(QStringLiteral("nova"), secao)},
        {QStringLiteral("NEWDBANAME"), cifrado(QStringLiteral("NOVO"), secao)},
        {QStringLiteral("DATAATUCARGA"), QStringLiteral("2026-01-02")},
        {QStringLiteral("DATAATUPEDIDO"), QStringLiteral("2026-01-03")},
        {QStringLiteral("DATAATUCARGATMP"), QStringLiteral("2026-01-04")},
        {QStringLiteral("DATAATUPEDIDOTMP"), QStringLiteral("2026-01-05")},
        {QStringLiteral("GRAVARARQUIVOVERSOES"), QStringLiteral("nao")},
        {QStringLiteral("ATUALIZACAOAUTOMATICA"), QStringLiteral("1")},
    };
    for (const auto &[k, v] : edicao)
        ini.writeString(secao, k, v);
    // These keys belong to the fixed section [QUILLOTRA] whatever the edition is, and none of them
    // is enciphered. Only the number of attempts can be varied by the caller, for example "abc" to
    // make the integer conversion fail.
    const QList<std::pair<QString, QString>> quillotra = {
        {QStringLiteral("VERSAO"), QStringLiteral("5.4.3")},
        {QStringLiteral("BANCO"), QStringLiteral("31")},
        {QStringLiteral("BRANCH"), QStringLiteral("main")},
        {QStringLiteral("ATUALIZADOR"), QStringLiteral("1.11.00.00")},
        {QStringLiteral("RESTAURADOR"), QStringLiteral("1.2")},
        {QStringLiteral("SCHEMAUPDATER"), QStringLiteral("1.3")},
        {QStringLiteral("FLAGATAULIZACAOBANCO"), QStringLiteral("SIM")},
        {QStringLiteral("TENTATIVASDEATUALIZACAO"), tentativas},
        {QStringLiteral("DATAATUALIZADOR"), QStringLiteral("01/02/2026 10:00:00")},
        {QStringLiteral("DATARESTAURADOR"), QStringLiteral("02/02/2026 10:00:00")},
        {QStringLiteral("DATASCHEMAUPDATER"), QStringLiteral("03/02/2026 10:00:00")},
        {QStringLiteral("DATAUNINSTALL"), QStringLiteral("04/02/2026 10:00:00")},
    };
    for (const auto &[k, v] : quillotra)
        ini.writeString(QStringLiteral("QUILLOTRA"), k, v);
    return path;
}

} // namespace

// A SUBMODEL code leads back to a section name, and a missing or unknown code leaves secaoEdicao
// empty without making VerificaIni fail.
TEST(ConfiguracaoIni, EditionSectionFromSubModel)
{
    struct Case { const char *subModel; QString esperada; };
    const QList<Case> cases = {
        {"VANTORIM", QStringLiteral("VANTORIM")},     // the code of the edition (filled below)
        {"Z8TARGET", QStringLiteral("Z8TARGET")},
        {nullptr, QString()},                          // SUBMODEL missing
        {"X9999", QString()},                          // unknown code
    };
    for (const Case &c : cases) {
        testsupport::TempDir dir;
        const QString path = dir.file(QStringLiteral("FERROLO.INI"));
        core::IniFile ini(path);
        // An unrelated key brings the file into existence. Without it the row lacking SUBMODEL
        // would test a missing file, for which VerificaIni is false.
        ini.writeString(QStringLiteral("RUNTIME"), QStringLiteral("X"), QStringLiteral("1"));
        if (c.subModel) {
            const QString v = QString::fromLatin1(c.subModel);
            // A known section name is replaced by its code here, while X9999 is not in the list
            // and goes into the file as it stands.
            ini.writeString(QStringLiteral("SORVANE"), QStringLiteral("SUBMODEL"),
                            Utils::CCompanyStr().contains(v) ? codigo(v) : v);
        }
        const Configuracao config(path);
        EXPECT_TRUE(config.VerificaIni());
        EXPECT_EQ(config.secaoEdicao, c.esperada) << (c.subModel ? c.subModel : "(none)");
        // The ini object was opened before config existed, so this check also depends on IniFile
        // seeing what another object wrote.
        EXPECT_TRUE(ini.sectionExists(QStringLiteral("QUILLOTRA")));   // created when missing
    }
}

// With no file, reading and writing both answer -1, the fields keep empty or zero values, and no
// call creates the file as a side effect.
TEST(ConfiguracaoIni, MissingFileReadsAndWritesNothing)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("FERROLO.INI"));
    Configuracao config(path);
    EXPECT_FALSE(config.VerificaIni());
    EXPECT_EQ(config.Ler(), -1);
    // A changed field gives the three writers below something to save, and they must still refuse.
    config.VERSAO = QStringLiteral("9");
    EXPECT_EQ(config.Gravar(), -1);
    EXPECT_EQ(config.gravarChave(QStringLiteral("VERSAO")), -1);
    EXPECT_EQ(config.gravarAtualizar(), -1);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(config.DATABASE, QString());
    EXPECT_EQ(config.TENTATIVASDEATUALIZACAO, 0);
}

// No call to Ler appears here: the constructor has filled the fields. Comparing with the plain
// texts shows that the enciphered values were deciphered with VANTORIM, the name found through
// SUBMODEL.
TEST(ConfiguracaoIni, ReadsEveryKeyDecipheringWithTheSectionName)
{
    testsupport::TempDir dir;
    const Configuracao c(iniCompleto(dir, QStringLiteral("VANTORIM")));
    EXPECT_EQ(c.DATABASE, QStringLiteral("C:\\Q\\DB\\QUILLOTRA.FDB"));
    EXPECT_EQ(c.DATABASEPASSWORD, QStringLiteral("senha"));
    EXPECT_EQ(c.DBANAME, QStringLiteral("Z8DATABASE"));
    EXPECT_EQ(c.DIRETORIOBPL, QStringLiteral("bpl"));
    EXPECT_EQ(c.NEWDATABASEPASSWORD, QStringLiteral("nova"));
    EXPECT_EQ(c.NEWDBANAME, QStringLiteral("NOVO"));
    EXPECT_EQ(c.DATAATUPEDIDOTMP, QStringLiteral("2026-01-05"));
    EXPECT_EQ(c.GRAVARARQUIVOVERSOES, QStringLiteral("NAO"));   // upper-cased
    EXPECT_EQ(c.ATUALIZACAOAUTOMATICA, 1);
    EXPECT_EQ(c.FLAGATAULIZACAOBANCO, QStringLiteral("SIM"));
    EXPECT_EQ(c.TENTATIVASDEATUALIZACAO, 2);
    EXPECT_EQ(c.DATAUNINSTALL, QStringLiteral("04/02/2026 10:00:00"));
}

// Reading follows a fixed key order and stops at the first integer that does not convert. With
// "abc" as the number of attempts, the key read before it keeps its value and the date read after
// it stays empty, so a -1 can leave the object partly filled.
TEST(ConfiguracaoIni, NonNumericIntegerStopsTheReading)
{
    testsupport::TempDir dir;
    Configuracao c(iniCompleto(dir, QStringLiteral("VANTORIM"), QStringLiteral("abc")));
    EXPECT_EQ(c.Ler(), -1);
    EXPECT_EQ(c.FLAGATAULIZACAOBANCO, QStringLiteral("SIM"));   // read before the bad key
    EXPECT_EQ(c.DATAATUALIZADOR, QString());                    // after it: not read
}

// Gravar must give back the same values it read, while keys marked as read-only keep their text on
// disk even if the fields were changed in memory.
TEST(ConfiguracaoIni, GravarRewritesWhatWasReadAndNeverTheReadOnlyKeys)
{
    testsupport::TempDir dir;
    const QString path = iniCompleto(dir, QStringLiteral("VANTORIM"));
    // This snapshot is taken before any write and is the reference for the comparison at the end.
    const Configuracao before(path);
    {
        Configuracao c(path);
        c.DIRETORIOBPL = QStringLiteral("outro");
        c.NEWDBANAME = QStringLiteral("OUTRO");
        // Changed read-only fields do not make Gravar fail, it just leaves them out. Asking for
        // one of them by name through gravarChave does give -1.
        EXPECT_EQ(c.Gravar(), 0);
        EXPECT_EQ(c.gravarChave(QStringLiteral("DIRETORIOBPL")), -1);
        EXPECT_EQ(c.gravarChave(QStringLiteral("NEWDBANAME")), -1);
    }
    const core::IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("VANTORIM"), QStringLiteral("DIRETORIOBPL")), QStringLiteral("bpl"));
    EXPECT_EQ(Criptografa().Decifrar(ini.readString(QStringLiteral("VANTORIM"), QStringLiteral("NEWDBANAME")),
                                     QStringLiteral("VANTORIM")),
              QStringLiteral("NOVO"));
    // The enciphered keys are written enciphered with the section's name.
    EXPECT_EQ(ini.readString(QStringLiteral("VANTORIM"), QStringLiteral("DATABASE")),
              cifrado(QStringLiteral("C:\\Q\\DB\\QUILLOTRA.FDB"), QStringLiteral("VANTORIM")));
    // The file held "nao". The reader upper-cased it in memory, so saving also normalises the text
    // on disk.
    EXPECT_EQ(ini.readString(QStringLiteral("VANTORIM"), QStringLiteral("GRAVARARQUIVOVERSOES")), QStringLiteral("NAO"));
    const Configuracao again(path);
    for (const Configuracao::Chave &k : Configuracao::chaves()) {
        // An entry of the table points to either a text member or an integer member. The null test
        // on texto decides which of the two pointers may be followed.
        if (k.texto)
            EXPECT_EQ(again.*k.texto, before.*k.texto) << k.nome;
        else
            EXPECT_EQ(again.*k.inteiro, before.*k.inteiro) << k.nome;
    }
}

// The file starts with nothing but SUBMODEL, so the values found after Gravar are the defaults:
// SIM, NAO and 0 for these three keys.
TEST(ConfiguracaoIni, GravarWritesMissingKeysWithTheirDefaults)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("FERROLO.INI"));
    core::IniFile ini(path);
    ini.writeString(QStringLiteral("SORVANE"), QStringLiteral("SUBMODEL"), codigo(QStringLiteral("LUMBRERA")));
    Configuracao c(path);
    EXPECT_EQ(c.Gravar(), 0);
    EXPECT_EQ(ini.readString(QStringLiteral("LUMBRERA"), QStringLiteral("GRAVARARQUIVOVERSOES")), QStringLiteral("SIM"));
    EXPECT_EQ(ini.readString(QStringLiteral("QUILLOTRA"), QStringLiteral("FLAGATAULIZACAOBANCO")), QStringLiteral("NAO"));
    EXPECT_EQ(ini.readString(QStringLiteral("QUILLOTRA"), QStringLiteral("TENTATIVASDEATUALIZACAO")), QStringLiteral("0"));
    EXPECT_EQ(Criptografa().Decifrar(ini.readString(QStringLiteral("LUMBRERA"), QStringLiteral("DATABASE")),
                                     QStringLiteral("LUMBRERA")),
              QString());
    // A read-only key is not created either, so its absence survives a save.
    EXPECT_FALSE(ini.valueExists(QStringLiteral("LUMBRERA"), QStringLiteral("DIRETORIOBPL")));
}

// The adjustment adds fixed keys for VANTORIM. For another edition it still answers 0 but must add
// none of them. The full file from iniCompleto contains none of these keys, so finding one means
// the call wrote it.
TEST(ConfiguracaoIni, EditionAdjustmentOnlyForVantorim)
{
    struct Esperado { QString secao; QString chave; QString valor; };
    const QList<Esperado> vantorim = {
        {QStringLiteral("VANTORIM"), QStringLiteral("DESCONTOPRAZOUNICO"), QStringLiteral("1")},
        {QStringLiteral("VANTORIM"), QStringLiteral("CARGAFDB"), QStringLiteral("1")},
        {QStringLiteral("VANTORIM"), QStringLiteral("RETORNOAUTOMATICO"), QStringLiteral("NAO")},
        {QStringLiteral("VANTORIM"), QStringLiteral("INTERVALORETORNOAUTOMATICO"), QStringLiteral("60")},
        {QStringLiteral("VANTORIM"), QStringLiteral("MINIMORETORNOAUTOMATICO"), QStringLiteral("60")},
        {QStringLiteral("VANTORIM"), QStringLiteral("MAXIMORETORNOAUTOMATICO"), QStringLiteral("1440")},
        {QStringLiteral("ATUALIZAR"), QStringLiteral("CORMENSAGEMIMPORTARPEDIDO"), QStringLiteral("$0054711A")},
        {QStringLiteral("ATUALIZAR"), QStringLiteral("CORPROGRESSSOIMPORTARPEDIDO"), QStringLiteral("clGreen")},
        {QStringLiteral("ATUALIZAR"), QStringLiteral("ATUALIZARINI"), QStringLiteral("SIM")},
    };
    for (const QString &edicao : {QStringLiteral("VANTORIM"), QStringLiteral("CORVATTO")}) {
        testsupport::TempDir dir;
        const QString path = iniCompleto(dir, edicao);
        Configuracao c(path);
        EXPECT_EQ(c.ajustarConfiguracaoEdicao(), 0) << edicao.toStdString();
        const core::IniFile ini(path);
        for (const Esperado &e : vantorim) {
            // For CORVATTO the edition rows are looked up in its own section, which would reveal
            // the adjustment being applied to the wrong edition. The ATUALIZAR rows keep their
            // section in both runs.
            const QString secao = e.secao == QLatin1String("VANTORIM") ? edicao : e.secao;
            if (edicao == QLatin1String("VANTORIM"))
                EXPECT_EQ(ini.readString(secao, e.chave), e.valor) << e.chave.toStdString();
            else
                EXPECT_FALSE(ini.valueExists(secao, e.chave)) << e.chave.toStdString();
        }
    }
}

// Without an edition section the writers answer -1, but that result does not mean the file is
// unchanged: Gravar still saves the [QUILLOTRA] part.
TEST(ConfiguracaoIni, WritersFailWithoutAnEditionSection)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("FERROLO.INI"));
    // "nenhum" is no known code, so the file exists and yet no edition section can be chosen.
    core::IniFile(path).writeString(QStringLiteral("SORVANE"), QStringLiteral("SUBMODEL"), QStringLiteral("nenhum"));
    Configuracao c(path);
    c.VERSAO = QStringLiteral("5.4");
    EXPECT_EQ(c.gravarCargaFdb(), -1);
    EXPECT_EQ(c.Gravar(), -1);
    // [QUILLOTRA] is written all the same.
    EXPECT_EQ(core::IniFile(path).readString(QStringLiteral("QUILLOTRA"), QStringLiteral("VERSAO")), QStringLiteral("5.4"));
}
