/*
 * Pins down the text, version, key, emptiness, price, date and password helpers of Utils by exact
 * results. Most tests walk a table of inputs and expected outputs and print the input when a case
 * fails. Bad input is answered in two ways, an empty result or an Erro exception, and the tables
 * record which helper does which. Tests that change the shared regional format restore it through
 * a fixture, and the password test clears its own settings at the end.
 */
#include "core/Money.h"
#include "core/RegionalFormat.h"
#include "foundation/utils/Utils.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Utils;

TEST(UtilsText, AcertaFormadeCompraDigitada)
{
    // One to three digits are padded to three and given a "Z", so "7" becomes "Z007". Longer codes
    // and the empty text pass through unchanged.
    const struct { const char *in, *out; } cases[] = {
        {"7", "Z007"}, {"12", "Z012"}, {"123", "Z123"}, {"1234", "1234"}, {"12345", "12345"}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(acertaFormadeCompraDigitada(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(UtilsText, RemoverZeros)
{
    // Side 2 strips from the left and side 1 from the right; mode 0 strips zeros and mode 1 white
    // space.
    const struct { const char *in; int side, mode; const char *out; } cases[] = {
        {"000", 2, 0, "0"},      // from the left the last character stays
        {"00120", 2, 0, "120"},
        {"1200", 1, 0, "12"},
        {"000", 1, 0, ""},       // from the right it may empty the text
        {"  \tx \n", 2, 1, "x \n"},
        {"  x \t\n", 1, 1, "  x"},
        {"", 2, 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RemoverZeros(QString::fromUtf8(c.in), c.side, c.mode), QString::fromUtf8(c.out))
            << c.in << " side " << c.side << " mode " << c.mode;
}

TEST(UtilsText, PegaStrDelimitada)
{
    // The text is cut at the first delimiter, so "A*B*C" gives "B*C" after it. The word is matched
    // without regard to case. Without a delimiter even BEFORE is empty rather than the whole text.
    const struct { char delim; const char *text, *word, *out; } cases[] = {
        {'|', "12 | 3", "BEFORE", "12 "},
        {'|', "12 | 3", "after", " 3"},
        {'*', "A*B*C", "AFTER", "B*C"},
        {'*', "sem asterisco", "AFTER", ""},
        {'*', "sem asterisco", "BEFORE", ""},
        {'|', "a|b", "MEIO", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pegaStrDelimitada(QChar(c.delim), QString::fromUtf8(c.text), QString::fromUtf8(c.word)),
                  QString::fromUtf8(c.out)) << c.text << " " << c.word;
}

TEST(UtilsText, ConverteCardinalparaOrdinal)
{
    // Built digit by digit, with zeros skipped: 9509 gives the thousands, the hundreds and the
    // units, and no word for the tens. More than four digits, or any character that is not a
    // digit, gives an empty text.
    const struct { const char *in, *out; } cases[] = {
        {"21", "VIGÉSIMA PRIMEIRA"},
        {"10", "DÉCIMA"},
        {"1", "PRIMEIRA"},
        {"1000", "UM milésima"},
        {"1234", "UM milésima DUCENTÉSIMA TRIGÉSIMA QUARTA"},
        {"9509", "NOVE milésima QÜINGENTÉSIMA NONA"},
        {"12345", ""},
        {"", ""},
        {"1a", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(converteCardinalparaOrdinal(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(UtilsText, AcertaVersao)
{
    // The fourth number is dropped, the first loses its leading zero and the middle two are padded
    // to two digits.
    EXPECT_EQ(acertaVersao(QStringLiteral("1.29.2.13")), QStringLiteral("1.29.02"));
    EXPECT_EQ(acertaVersao(QStringLiteral("5.4.3.0")), QStringLiteral("5.04.03"));
    EXPECT_EQ(acertaVersao(QStringLiteral("05.04.03.00")), QStringLiteral("5.04.03"));
    // Exactly four numbers are required; "1.2.3." fails because its fourth part is empty.
    for (const char *bad : {"5.4.3", "5.x.3.0", "", "1.2.3."})
        EXPECT_THROW(acertaVersao(QString::fromUtf8(bad)), Erro) << bad;
}

TEST(UtilsText, ConvertPathSeparators)
{
    // A run of separators of either kind becomes a single one, and that includes the pair at the
    // start of a network path.
    EXPECT_EQ(ConvertUnixFn2Dos(QStringLiteral("\\\\servidor\\pasta//x/y")), QStringLiteral("\\servidor\\pasta\\x\\y"));
    EXPECT_EQ(ConvertUnixFn2Dos(QStringLiteral("C:/a///b/")), QStringLiteral("C:\\a\\b\\"));
    EXPECT_EQ(ConvertDosFn2Unix(QStringLiteral("C:\\a\\\\\\b/\\c")), QStringLiteral("C:/a/b/c"));
}

TEST(UtilsText, SmallHelpers)
{
    // The width is a minimum: a longer number is never cut.
    EXPECT_EQ(StrZero(7, 3), QStringLiteral("007"));
    EXPECT_EQ(StrZero(1234, 2), QStringLiteral("1234"));
    // Positions count from 1, and one outside the text gives the null character instead of
    // failing.
    EXPECT_EQ(StrToChar(QStringLiteral("abc"), 2), QChar(u'b'));
    EXPECT_EQ(StrToChar(QStringLiteral("abc"), 4), QChar(0));
    EXPECT_EQ(StrToChar(QStringLiteral("abc"), 0), QChar(0));
    EXPECT_EQ(getDescricaoUf(QStringLiteral("SP")), QStringLiteral("São Paulo"));
    EXPECT_EQ(getDescricaoUf(QStringLiteral("RO")), QStringLiteral("Rondônia"));
    EXPECT_EQ(getDescricaoUf(QStringLiteral("XX")), QString());
    EXPECT_EQ(CModelUF().size(), 27);
    EXPECT_EQ(CSubModelUFStr().size(), 27);
    // Lists are joined in order, and the repeated "a" is kept.
    EXPECT_EQ(mergeLists({{QStringLiteral("a")}, {}, {QStringLiteral("b"), QStringLiteral("a")}}),
              QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}));
}

TEST(UtilsText, KeyClasses)
{
    // Going through all 256 codes also proves that nothing else is accepted. The operator set is
    // the directional one without 37 and 39.
    for (int key = 0; key < 256; ++key) {
        const bool numeric = (key >= 48 && key <= 57) || (key >= 96 && key <= 105);
        const bool directional = key == 9 || key == 33 || key == 34 || (key >= 37 && key <= 40);
        const bool operatorKey = key == 9 || key == 33 || key == 34 || key == 38 || key == 40;
        EXPECT_EQ(isNumericKey(key), numeric) << key;
        EXPECT_EQ(isDirecionalOuTab(key), directional) << key;
        EXPECT_EQ(isDirecionalOperador(key), operatorKey) << key;
    }
}

TEST(UtilsText, Empty)
{
    EXPECT_TRUE(Empty(QVariant()));
    EXPECT_TRUE(Empty(QVariant(0)));
    EXPECT_TRUE(Empty(QVariant(qint64(0))));
    EXPECT_TRUE(Empty(QVariant(0.0)));
    EXPECT_TRUE(Empty(QVariant(QString())));
    EXPECT_TRUE(Empty(QVariant(false)));
    // 30 December 1899 is day zero of the Delphi and OLE date count, so it is treated as an unset
    // date.
    EXPECT_TRUE(Empty(QVariant(QDate(1899, 12, 30))));
    EXPECT_TRUE(Empty(QVariant::fromValue(core::Money())));
    EXPECT_FALSE(Empty(QVariant(1)));
    EXPECT_FALSE(Empty(QVariant(QStringLiteral(" "))));
    EXPECT_FALSE(Empty(QVariant(true)));
    EXPECT_FALSE(Empty(QVariant(0.5)));
    EXPECT_FALSE(Empty(QVariant(QDate(2024, 1, 2))));
    EXPECT_FALSE(Empty(QVariant::fromValue(core::Money::fromCents(1))));
    // An empty list is not Empty: emptiness is judged only for simple values such as numbers,
    // texts and dates.
    EXPECT_FALSE(Empty(QVariant(QStringList())));
}

class UtilsRegional : public ::testing::Test
{
protected:
    void TearDown() override { core::RegionalFormat::current() = saved; }
    // Copied before each test, because dataAmericana changes the shared format as a side effect.
    core::RegionalFormat saved = core::RegionalFormat::current();
};

TEST_F(UtilsRegional, FormatarPrecos)
{
    // The result has two decimals and a dot between thousands. A half is rounded up, so 0,005
    // becomes 0,01.
    EXPECT_EQ(FormatarPrecos(QStringLiteral("1234,5")), QStringLiteral("1.234,50"));
    EXPECT_EQ(FormatarPrecos(QStringLiteral("0,005")), QStringLiteral("0,01"));
    EXPECT_EQ(FormatarPrecos(QStringLiteral("-1")), QStringLiteral("-1,00"));
    EXPECT_THROW(FormatarPrecos(QStringLiteral("abc")), Erro);
}

TEST_F(UtilsRegional, DatesAndTheSideEffectOfDataAmericana)
{
    auto &rf = core::RegionalFormat::current();
    rf.dateSeparator = u'-';
    rf.shortDateFormat = QStringLiteral("yyyy-mm-dd");
    const QDate d(2024, 3, 7);
    // formataData uses the separator in force but its own day-first order, and leaves the short
    // format alone.
    EXPECT_EQ(formataData(d), QStringLiteral("07-03-2024"));
    EXPECT_EQ(rf.shortDateFormat, QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(dataAmericana(d), QStringLiteral("03-07-2024"));
    // dataAmericana leaves a day-first short format behind, which changes what formatDate returns
    // from then on. The slashes in it are replaced by the separator in force, hence the dashes in
    // the next check.
    EXPECT_EQ(rf.shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(rf.formatDate(d), QStringLiteral("07-03-2024"));
}

TEST(UtilsSenha, PasswordOfTheDay)
{
    // Clears both sources of the prefix first, so that prefixoSenha() returns the built-in
    // default.
    setPrefixoSenha(QString());
    qunsetenv("QUILLOTRA_PREFIXO_SENHA");
    const QString padrao = prefixoSenha();
    ASSERT_EQ(padrao.size(), 10);
    // month * (day + year)
    const struct { int y, m, d; qint64 n; } cases[] = {
        {2026, 12, 17, 12 * (17 + 2026)}, {2027, 1, 1, 2028}, {2000, 2, 29, 2 * 2029},
    };
    // For 17 December 2026 the number is 12 * (17 + 2026) = 24516, appended to the prefix without
    // padding.
    for (const auto &c : cases)
        EXPECT_EQ(geraSenha(QDate(c.y, c.m, c.d)), padrao + QString::number(c.n)) << c.y << c.m << c.d;
    EXPECT_EQ(geraSenha(), geraSenha(QDate::currentDate()));

    // The prefix is a setting: the environment, then the program's own choice.
    qputenv("QUILLOTRA_PREFIXO_SENHA", "abcdefghij");
    EXPECT_EQ(geraSenha(QDate(2027, 1, 1)), QStringLiteral("abcdefghij2028"));
    qputenv("QUILLOTRA_PREFIXO_SENHA", "curta");   // not ten letters: the default
    EXPECT_EQ(prefixoSenha(), padrao);
    setPrefixoSenha(QStringLiteral("zyxwvutsrq"));
    EXPECT_EQ(geraSenha(QDate(2027, 1, 1)), QStringLiteral("zyxwvutsrq2028"));
    // A bad prefix from the program throws, while a bad one in the environment is passed over. The
    // choice made before stays in force.
    EXPECT_THROW(setPrefixoSenha(QStringLiteral("ABCDEFGHIJ")), Erro);
    EXPECT_EQ(prefixoSenha(), QStringLiteral("zyxwvutsrq"));
    // The prefix and the environment belong to the whole process, so both are cleared for later
    // tests.
    setPrefixoSenha(QString());
    qunsetenv("QUILLOTRA_PREFIXO_SENHA");
}
