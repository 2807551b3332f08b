/*
 * Rewrites SQL with named parameters into the positional form the engine prepares. One pass looks
 * at the current and next character, copies quoted text and comments whole, and records a marker
 * for each "?" it emits. The order of the markers is therefore the order of the engine's
 * parameters.
 */
#include "foundation/db/NamedParameters.h"

namespace db {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Closing delimiter of a q'<open>...<close>' literal.
QChar qClose(QChar open)
{
    switch (open.unicode()) {
    case u'(': return u')';
    case u'[': return u']';
    case u'{': return u'}';
    case u'<': return u'>';
    default: return open;
    }
}

} // namespace

PositionalSql toPositional(const QString &sql)
{
    PositionalSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;

    // Copies from i up to and including the end of a delimited run.
    auto copyUntil = [&](qsizetype end) {
        out.sql += QStringView(sql).mid(i, end - i);
        i = end;
    };

    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();

        if (c == u'\'' || c == u'"') {
            // Doubled quotes inside are escapes; they just reopen the run.
            qsizetype j = i + 1;
            while (j < n && sql[j] != c)
                ++j;
            // An unclosed literal runs to the end of the text; qMin keeps the copy inside it.
            copyUntil(qMin(j + 1, n));
        } else if ((c == u'q' || c == u'Q') && next == u'\'' && i + 2 < n
                   && (i == 0 || !isNameChar(sql[i - 1]))) {
            // In q'[it's]' only "]'" ends the run, so the inner quote stays text. The check on the
            // preceding character keeps a name that ends in q from starting a literal.
            const QChar close = qClose(sql[i + 2]);
            qsizetype j = i + 3;
            while (j + 1 < n && !(sql[j] == close && sql[j + 1] == u'\''))
                ++j;
            copyUntil(qMin(j + 2, n));
        } else if (c == u'-' && next == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            copyUntil(j < 0 ? n : j + 1);
        } else if (c == u'/' && next == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            copyUntil(j < 0 ? n : j + 2);
        } else if (c == u':' && next == u':') {
            out.sql += u':';
            i += 2;
        } else if (c == u':' && isNameChar(next)) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // "A = :cod" becomes "A = ?" with marker "COD"; a name used twice adds two markers.
            out.markers << sql.mid(i + 1, j - i - 1).toUpper();
            out.sql += u'?';
            i = j;
        } else {
            // The empty marker keeps the list in step with the engine's parameter count.
            if (c == u'?')
                out.markers << QString();
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace db
