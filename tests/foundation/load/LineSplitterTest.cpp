#include "foundation/load/LineSplitter.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

struct SplitCase
{
    const char16_t *line;
    QStringList fields;
};

class LineSplitterTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(LineSplitterTest, SplitsAsTheStateMachineSays)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(load::splitLoadLine(QString::fromUtf16(c.line)), c.fields) << QString::fromUtf16(c.line).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSplitterTest,
    ::testing::Values(
        // quotes removed; a "|" inside quotes ends the field and stays in it
        SplitCase{u"1|'abc'|'d|e'|-2.5", {"1", "abc", "d|", "e", "-2.5"}},
        SplitCase{u"1||3|", {"1", "", "3"}},                 // "||" is an empty field; no field after a final "|"
        SplitCase{u"|1", {"", "1"}},                         // a line starting with "|"
        SplitCase{u"abc", {"abc"}},
        SplitCase{u"", {}},
        SplitCase{u"1|", {"1"}},
        SplitCase{u"1|2|", {"1", "2"}},
        SplitCase{u"1|2||", {"1", "2", ""}},
        // a field beginning with "." or an accented capital keeps that one
        // character; the later fields are empty and the last one is lost
        SplitCase{u"1|.5|x|y", {"1", ".", ""}},
        SplitCase{u"1|\u00c1gua|x|y", {"1", "\u00c1", ""}},
        SplitCase{u"1|.5|", {"1", "."}},
        // any other first character of the line is dropped
        SplitCase{u".5|2", {"5", "2"}},
        SplitCase{u"\u00c1gua|2", {"gua", "2"}},
        SplitCase{u" 1|2", {"1", "2"}},
        // blanks before a value stay in it; a blank field stays a blank
        SplitCase{u"1| 2|3", {"1", " 2", "3"}},
        SplitCase{u"1| |3", {"1", " ", "3"}},
        // a quoted field runs to a quote followed by "|"
        SplitCase{u"'it''s'|2", {"its", "2"}},
        SplitCase{u"'a'b'|2", {"ab", "2"}},
        SplitCase{u"'x|y|z'|1", {"x|", "y|", "z", "1"}},
        SplitCase{u"'abc", {"abc"}},                         // unterminated quote at the end of the line
        SplitCase{u"''|1", {"", "1"}},
        // an unquoted field keeps quotes out and everything else in
        SplitCase{u"a'b|c d|1.5e3", {"ab", "c d", "1.5e3"}},
        SplitCase{u"-|1", {"-", "1"}},
        SplitCase{u"1|2|'abc'", {"1", "2", "abc"}},
        SplitCase{u"01/02/2020 10:00:00|x", {"01/02/2020 10:00:00", "x"}}));

// Outside input of any shape: the splitter never reads past the line and
// never yields more fields than the line has separators plus one.
TEST(LineSplitterFuzz, AnyLineGivesABoundedList)
{
    const QString alphabet = QStringLiteral("|'a1-. \u00e9\u00c1xZ9");
    QRandomGenerator rng(12345);
    for (int i = 0; i < 20000; ++i) {
        QString line;
        const int n = int(rng.bounded(40));
        for (int k = 0; k < n; ++k)
            line += alphabet.at(int(rng.bounded(alphabet.size())));
        const QStringList fields = load::splitLoadLine(line);
        ASSERT_LE(fields.size(), line.count(u'|') + 1) << line.toStdString();
        for (const QString &f : fields)
            ASSERT_FALSE(f.contains(u'\'')) << line.toStdString();
    }
}

} // namespace
