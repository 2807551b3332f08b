/*
 * Pins down how command lines are cut into tokens, lists and options, and how macro expressions in
 * them are expanded. The splitting tests compare plain results. The macro tests go through
 * expand(), which answers lookups from a fixed table, and they separate an empty result, which is
 * valid, from a missing one, which means the expansion was refused.
 */
#include "QtPrinters.h"
#include "commclient/MacroExpander.h"
#include "commclient/Tokenizer.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace commclient;

namespace {

struct TokenCase
{
    const char *line;
    QStringList tokens;
};

class TokenizerTest : public ::testing::TestWithParam<TokenCase>
{
};

// Quotes protect blanks, but are removed only when they enclose the whole token: x"a b"y keeps
// them. An unclosed quote runs to the end of the line and is dropped, so x"a b gives xa b. A
// quoted empty text counts as a token, while an empty line has none.
TEST_P(TokenizerTest, Splits)
{
    EXPECT_EQ(splitTokens(QString::fromLatin1(GetParam().line)), GetParam().tokens) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TokenizerTest,
    ::testing::Values(TokenCase{"222 ECHO abc", {"222", "ECHO", "abc"}},
                      TokenCase{"  222   ECHO  ", {"222", "ECHO"}},
                      TokenCase{"", {}},
                      TokenCase{"222 ECHO \"a b c\"", {"222", "ECHO", "a b c"}},
                      TokenCase{"222 ECHO \"a b\" x", {"222", "ECHO", "a b", "x"}},
                      TokenCase{"222 ECHO x\"a b\"y z", {"222", "ECHO", "x\"a b\"y", "z"}},
                      TokenCase{"222 ECHO \"a b\"c d", {"222", "ECHO", "\"a b\"c", "d"}},
                      TokenCase{"222 ECHO \"a b", {"222", "ECHO", "a b"}},
                      TokenCase{"222 ECHO x\"a b", {"222", "ECHO", "xa b"}},
                      TokenCase{"222 WRITEINI f s k \"\"", {"222", "WRITEINI", "f", "s", "k", ""}}));

TEST(ListSplit, QuotesProtectSeparators)
{
    EXPECT_EQ(splitList(u"a,\"b,c\",,d", u',', true), (QStringList{"a", "b,c", "d"}));
    EXPECT_EQ(splitList(u"a,,b", u',', false), (QStringList{"a", "", "b"}));
    EXPECT_EQ(splitList(u"10.0.0.1, 10.0.0.2", u',', true), (QStringList{"10.0.0.1", " 10.0.0.2"}));
}

TEST(OptionSplit, BlankProtectsSemicolons)
{
    EXPECT_EQ(splitOptions(u"OPERACAO=PEDIDO;LISTAUSUARIOS=x.txt"),
              (QStringList{"OPERACAO=PEDIDO", "LISTAUSUARIOS=x.txt"}));
    // The blanks act here like a pair of quotes: the one after B starts the protection and the one
    // after D ends it, so the semicolon before F splits again.
    EXPECT_EQ(splitOptions(u"A;B C;D E;F"), (QStringList{"A", "B C;D E", "F"}));
}

// All three blanks count: leading, inner and trailing. In oneLine a CR LF pair becomes one blank,
// even at the end, while a lone CR stays.
TEST(Blanks, AreCountedAndRemoved)
{
    int n = 0;
    EXPECT_EQ(removeBlanks(QStringLiteral(" 12 34 "), &n), QStringLiteral("1234"));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(oneLine(QStringLiteral("a\r\nb\rc\r\n")), QStringLiteral("a b\rc "));
}

// ---------------------------------------------------------------- macros

QMap<QString, QString> &config()
{
    // Keys are section, slash and key in upper case, as expand() builds them. The section "-"
    // serves expressions with an empty section, such as ${,KEY}. LOOP yields itself, and GROW
    // yields two copies of itself, so neither ever settles.
    static QMap<QString, QString> c = {
        {"SORVANE/VERSION", "2.00.13"},      {"SORVANE/MODEL", "WIN32"},
        {"TESTE/DIR1", "C:\\Q\\Upload\\"},   {"TESTE/NESTED", "${SORVANE,MODEL}"},
        {"TESTE/LOOP", "${TESTE,LOOP}"},     {"-/KEY", "dash"},
        {"TESTE/GROW", "x${TESTE,GROW}${TESTE,GROW}"},
    };
    return c;
}

// Upper-casing makes lookups ignore case. A missing key gives empty text, not a refusal.
std::optional<QString> expand(const QString &line)
{
    return UArqIni::ExpandeMacros(
        [](const QString &s, const QString &k) { return config().value(s.toUpper() + u'/' + k.toUpper()); }, line);
}

// An empty result is expected where arguments are missing or unusable, such as a division by zero.
struct MacroCase
{
    const char *line;
    const char *result;
};

class MacroTest : public ::testing::TestWithParam<MacroCase>
{
};

TEST_P(MacroTest, Expands)
{
    const auto r = expand(QString::fromLatin1(GetParam().line));
    // Stops here on a refusal, since r may not be dereferenced without a value.
    ASSERT_TRUE(r.has_value()) << GetParam().line;
    EXPECT_EQ(*r, QString::fromLatin1(GetParam().result)) << GetParam().line;
}

// Arithmetic is 32 bits wide: 2147483647 * 2 wraps to -2, a shift by 33 acts as one by 1, and -1
// shifted right by 28 fills with zeros and gives 15. &IF compares as numbers where it can, so 10<9
// is false although it would be true as text. &TRANS takes the last matching pair, and &SUB and
// &POS count from 1. Inside an expression \, is a literal comma; outside, the backslash stays.
INSTANTIATE_TEST_SUITE_P(
    Lines, MacroTest,
    ::testing::Values(
        MacroCase{"222 ECHO ${SORVANE,MODEL}", "222 ECHO WIN32"},
        MacroCase{"${&UPPER,abc}", "ABC"},
        MacroCase{"${&LOWER,A,B}", "ab"},
        MacroCase{"${&LEN,${SORVANE,VERSION}}", "7"},
        MacroCase{"${&IF,${&LEN,abc}=3,yes,no}", "yes"},
        MacroCase{"${&IF,${&LEN,abc}=4,yes}", ""},
        MacroCase{"${&IF,${&LEN,abc}=3,yes}", ""},  // no else part: empty even when true
        MacroCase{"${&IF,1,a}", ""},
        MacroCase{"${&IF,1}", ""},
        MacroCase{"${&IF,1,a,}", "a"},              // an empty else part is still there
        MacroCase{"${&IF,0,a,}", ""},
        MacroCase{"${&IF,1,a,b}", "a"},
        MacroCase{"${&IF,0,a,b}", "b"},
        MacroCase{"${&IF,10<9,a,b}", "b"},          // numbers
        MacroCase{"${&IF,b<a,a,b}", "b"},           // texts
        MacroCase{"${&IF,2>=2,a,b}", "a"},
        MacroCase{"${&IF,x<>y,a,b}", "a"},
        MacroCase{"${&TRANS,B,A,1,B,2}", "2"},
        MacroCase{"${&TRANS,C,A,1,B,2}", ""},
        MacroCase{"${&TRANS,B,A,1,B,2,C}", ""},
        MacroCase{"${&TRANS,B,B,1,B,2}", "2"},
        MacroCase{"${&+,2,3}", "5"},
        MacroCase{"${&-,2,3}", "-1"},
        MacroCase{"${&*,2147483647,2}", "-2"},
        MacroCase{"${&/,7,2}", "3"},
        MacroCase{"${&/,-7,2}", "-3"},
        MacroCase{"${&%,7,3}", "1"},
        MacroCase{"${&/,7,0}", ""},
        MacroCase{"${&<,1,33}", "2"},
        MacroCase{"${&>,-1,28}", "15"},
        MacroCase{"${&M,1,2}", "NaN"},
        MacroCase{"${&m,1,2}", "NaN"},
        MacroCase{"${&\\&,6,3}", "2"},
        MacroCase{"${&|,6,3}", "7"},
        MacroCase{"${&^,6,3}", "5"},
        MacroCase{"${&+,2}", ""},
        MacroCase{"${&+,a,2}", ""},
        MacroCase{"${&CRC,ab,cd}", "abcd"},
        MacroCase{"${&FORMATTIME,x,y}", "y"},
        MacroCase{"${&FORMAT,1,2,3,a,b}", "ab"},
        MacroCase{"${&SUB,abcdef,2,3}", "bcd"},
        MacroCase{"${&SUB,abcdef,0,3}", ""},
        MacroCase{"${&POS,cd,abcdef}", "3"},
        MacroCase{"${&POS,,abc}", "0"},
        MacroCase{"${&STRIPDIR,${TESTE,DIR1}x.txt}", "x.txt"},
        MacroCase{"${&TRIM,  a b  }", "a b"},
        MacroCase{"${&REPL,ab,3}", "ababab"},
        MacroCase{"${&OTHER,SORVANE,MODEL}", "WIN32"},
        MacroCase{"${,KEY}", "dash"},
        MacroCase{"${SORVANE}", ""},
        MacroCase{"${SORVANE,MISSING}", ""},
        MacroCase{"${TESTE,NESTED}", "WIN32"},
        MacroCase{"a\\,b\\x", "a\\,b\\x"},
        MacroCase{"${&UPPER,a\\,b}", "A,B"},
        MacroCase{"${SORVANE,MODEL} \\${SORVANE,VERSION}", "WIN32 2.00.13"},
        MacroCase{"\\${SORVANE,VERSION}", "\\${SORVANE,VERSION}"},
        MacroCase{"x ${", "x ${"},
        MacroCase{"${&UPPER,x&", "X&"}));

TEST(Macro, EscapedExpressionWaitsOnePass)
{
    // One pass: the plain expression is expanded, the escaped one loses its backslash.
    int passes = 0;
    const auto r = UArqIni::ExpandeMacros(
        [&passes](const QString &, const QString &k) {
            ++passes;
            return k == u"MODEL" ? QStringLiteral("WIN32") : QStringLiteral("2.00.13");
        },
        QStringLiteral("${SORVANE,MODEL} \\${SORVANE,VERSION}"));
    EXPECT_EQ(*r, QStringLiteral("WIN32 2.00.13"));
    // Counts lookups: MODEL in the first pass, then VERSION once its backslash is gone. With no
    // plain expression beside it, an escaped one stays untouched.
    EXPECT_EQ(passes, 2);
}

// Each line breaks a different bound: endless passes, text that doubles with every pass, a single
// result of almost 600 million characters, and nesting 500 levels deep. The missing closing braces
// aren't the reason for the last refusal, since an unclosed &UPPER is otherwise accepted.
TEST(Macro, RunawayExpansionsAreRefused)
{
    EXPECT_FALSE(expand(QStringLiteral("222 ECHO ${TESTE,LOOP}")).has_value());
    EXPECT_FALSE(expand(QStringLiteral("222 ECHO ${TESTE,GROW}")).has_value());
    EXPECT_FALSE(expand(QStringLiteral("222 ECHO ${&REPL,abcdef,99999999}")).has_value());
    QString deep;
    for (int i = 0; i < 500; ++i)
        deep += QStringLiteral("${&UPPER,");
    EXPECT_FALSE(expand(deep + QStringLiteral("x")).has_value());
    // Within the bounds the same shapes work.
    EXPECT_EQ(*expand(QStringLiteral("${&UPPER,${&UPPER,${&UPPER,x}}}")), QStringLiteral("X"));
}

} // namespace
