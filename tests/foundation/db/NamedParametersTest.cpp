/*
 * Runs SQL texts through db::toPositional and compares both results: the text with each :name
 * replaced by a question mark, and the list of names in the order of those marks. Literals, quoted
 * identifiers and comments must come through unchanged.
 */
#include "foundation/db/NamedParameters.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *sql;
    const char *expected;
    // One entry per question mark in the result, in upper case. A mark already present in the
    // input gets an empty name, so "X = ? AND Y = :N" gives two entries and positions still line
    // up.
    QStringList markers;
};

TEST(NamedParameters, MapsNamesToMarkersOutsideLiteralsAndComments)
{
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = :A", "SELECT * FROM T WHERE A = ?", {"A"}},
        {"SELECT * FROM BUSCADESCRICAO(:P_TABELA);", "SELECT * FROM BUSCADESCRICAO(?);", {"P_TABELA"}},
        // one name used twice: two markers with the same name
        {"WHERE (:p_todos = 1 OR X = :P_TODOS) AND Y=:y2", "WHERE (? = 1 OR X = ?) AND Y=?",
         {"P_TODOS", "P_TODOS", "Y2"}},
        {"VALUES (:A,:B)", "VALUES (?,?)", {"A", "B"}},
        {"X = ? AND Y = :N", "X = ? AND Y = ?", {"", "N"}},
        {"WHERE A = ':NOT' AND B = 'it''s :no' AND C = :YES", "WHERE A = ':NOT' AND B = 'it''s :no' AND C = ?", {"YES"}},
        {"SELECT \"A:B\", \"x\"\":y\" FROM T WHERE Z = :Z", "SELECT \"A:B\", \"x\"\":y\" FROM T WHERE Z = ?", {"Z"}},
        {"SELECT 1 -- :COMMENT\nFROM T WHERE A = :A", "SELECT 1 -- :COMMENT\nFROM T WHERE A = ?", {"A"}},
        {"SELECT /* :X\n :Y */ A FROM T", "SELECT /* :X\n :Y */ A FROM T", {}},
        {"SELECT q'{it's :NOT}' , Q'(a:b)' FROM T WHERE A=:A", "SELECT q'{it's :NOT}' , Q'(a:b)' FROM T WHERE A=?", {"A"}},
        // "::" is one literal colon; a colon not followed by a name stays
        {"SELECT '10' || '::' FROM T WHERE X = 'a::b' AND Y = ::Z", "SELECT '10' || '::' FROM T WHERE X = 'a::b' AND Y = :Z", {}},
        {"A : B", "A : B", {}},
        {"WHERE A = :A$1_x", "WHERE A = ?", {"A$1_X"}},
        // unterminated literal or comment: copied to the end, nothing mapped
        {"SELECT 'open :A", "SELECT 'open :A", {}},
        {"SELECT /* open :A", "SELECT /* open :A", {}},
        {"SELECT ação FROM T WHERE B=:ç", "SELECT ação FROM T WHERE B=?", {"Ç"}},
    };
    for (const Case &c : cases) {
        // Names the failing SQL, since all cases share the same two checks.
        SCOPED_TRACE(c.sql);
        // Decoding as UTF-8 makes ç one letter, so the last case also checks that names may hold
        // accented letters and are upper-cased to Ç.
        const db::PositionalSql p = db::toPositional(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.sql, QString::fromUtf8(c.expected));
        EXPECT_EQ(p.markers, c.markers);
    }
}

} // namespace
