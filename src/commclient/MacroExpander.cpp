/*
 * Expands the macros of a line by scanning it from left to right, then scanning the result again
 * while it still holds an expression. ExpandeMacros() makes a fresh Pass for each round; run()
 * copies plain text and hands "${" to expression(), which descends through arguments(),
 * condition() and functionBody(), all of them moving the shared cursor m_i. With the arguments
 * expanded, call() computes a function or plain() asks the Lookup. Breaking a bound on length or
 * depth throws Failed, which comes out as nullopt.
 */
#include "commclient/MacroExpander.h"

#include "commclient/Limits.h"

#include <QRandomGenerator>
#include <QStringList>

#include <limits>

namespace UArqIni {

namespace {

using commclient::MaxExpandedChars;
using commclient::MaxMacroDepth;
using commclient::MaxMacroPasses;

// Gives up the whole expansion from inside nested calls. It carries no data, since the answer is
// nullopt whichever bound was hit.
struct Failed
{
};

// Reads 64 bits first, so a value just outside the 32-bit range is refused and not cut:
// "2147483648" gives nullopt. Blanks around the number are accepted; empty text is no number.
std::optional<qint32> toInt32(const QString &text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(v);
}

// Strips every code unit up to and including the blank (0x20), so tabs and line ends go too. Text
// made of nothing else becomes empty.
QString trimControls(const QString &s, bool left, bool right)
{
    qsizetype b = 0, e = s.size();
    if (left)
        while (b < e && s[b].unicode() <= u' ')
            ++b;
    if (right)
        while (e > b && s[e - 1].unicode() <= u' ')
            --e;
    return s.mid(b, e - b);
}

bool isNumericText(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!(c.isDigit() || c == u'-' || c == u'.'))
            return false;
    return true;
}

// Holds references to the lookup and the line, so both must outlive it. The cursor moves forward
// and is not reset, so one object serves one run().
class Pass
{
public:
    Pass(const Lookup &lookup, const QString &line) : m_lookup(lookup), m_s(line), m_n(line.size()) {}

    QString run()
    {
        QString out;
        while (m_i < m_n) {
            const QChar c = m_s[m_i];
            if (c == u'$' && m_i + 2 < m_n && m_s[m_i + 1] == u'{') {
                m_i += 2;
                ++m_expressions;
                append(out, expression(1));
            } else if (c == u'\\' && m_i + 1 < m_n) {
                // Outside an expression '\$' loses its backslash, while another pair is copied
                // whole. Both characters are stepped over together, so the second one is not
                // examined again in this pass.
                if (m_s[m_i + 1] == u'$') {
                    append(out, QStringLiteral("$"));
                } else {
                    append(out, m_s.mid(m_i, 2));
                }
                m_i += 2;
            } else {
                append(out, QString(c));
                ++m_i;
            }
        }
        return out;
    }

private:
    // Measures before growing, so partial results obey the limit too. Text of exactly
    // MaxExpandedChars still passes.
    static void append(QString &to, const QString &what)
    {
        if (to.size() + what.size() > MaxExpandedChars)
            throw Failed{};
        to += what;
    }

    bool atOpen() const { return m_i + 1 < m_n && m_s[m_i] == u'$' && m_s[m_i + 1] == u'{'; }

    // After "${".
    QString expression(int depth)
    {
        // run() starts at depth 1 and each nested "${" or '&' adds one, so this bounds the
        // recursion and the stack it needs.
        if (depth > MaxMacroDepth)
            throw Failed{};
        if (m_i < m_n && m_s[m_i] == u'&' && m_i + 1 < m_n) {
            ++m_i;
            return functionBody(depth);
        }
        return plain(arguments(depth, false));
    }

    // After "&": the name, then its arguments up to the closing brace.
    QString functionBody(int depth)
    {
        if (depth > MaxMacroDepth)
            throw Failed{};
        QString name;
        // The name is taken as written: a "${" inside it is not expanded. An escaped '$', '&', ','
        // or '}' joins the name without its backslash.
        while (m_i < m_n && m_s[m_i] != u',' && m_s[m_i] != u'}') {
            if (m_s[m_i] == u'\\' && m_i + 1 < m_n) {
                const QChar d = m_s[m_i + 1];
                if (d == u'$' || d == u'&' || d == u',' || d == u'}')
                    name += d;
                else
                    name += m_s.mid(m_i, 2);
                m_i += 2;
            } else {
                name += m_s[m_i++];
            }
        }
        QStringList args;
        if (m_i < m_n && m_s[m_i] == u'}') {
            ++m_i;
        } else if (m_i < m_n) {
            ++m_i; // the comma after the name
            // For IF alone the first argument is parsed as a condition; to the other functions
            // '<', '=' and '>' are plain text.
            args = arguments(depth, name.toUpper() == QLatin1String("IF"));
        }
        return call(name.toUpper(), args);
    }

    // Arguments up to and including the closing brace (or the end of the line).
    QStringList arguments(int depth, bool firstIsCondition)
    {
        QStringList args;
        QString cur;
        if (firstIsCondition) {
            cur = condition(depth);
            // condition() stops on the separator without taking it, so three outcomes are told
            // apart here: end of the line, closing brace, or a comma with more arguments behind
            // it.
            if (m_i >= m_n) {
                args << cur;
                return args;
            }
            if (m_s[m_i] == u'}') {
                ++m_i;
                args << cur;
                return args;
            }
            ++m_i; // ','
            args << cur;
            cur.clear();
        }
        while (m_i < m_n) {
            const QChar c = m_s[m_i];
            if (atOpen()) {
                m_i += 2;
                append(cur, expression(depth + 1));
            } else if (c == u'&' && cur.isEmpty() && m_i + 1 < m_n) {
                // '&' opens a nested function only at the start of an argument, so "A&B" stays
                // text. functionBody() takes the closing brace of that function itself.
                ++m_i;
                append(cur, functionBody(depth + 1));
            } else if (c == u'\\' && m_i + 1 < m_n) {
                const QChar d = m_s[m_i + 1];
                if (d == u'$' || d == u'&' || d == u',' || d == u'}')
                    append(cur, QString(d));
                else
                    append(cur, m_s.mid(m_i, 2));
                m_i += 2;
            } else if (c == u',') {
                // Empty arguments count: "A,,B}" gives three, which keeps the positions call()
                // relies on.
                args << cur;
                cur.clear();
                ++m_i;
            } else if (c == u'}') {
                ++m_i;
                args << cur;
                return args;
            } else {
                append(cur, QString(c));
                ++m_i;
            }
        }
        // The line ended without a closing brace; what was gathered is the last argument, as if
        // the brace were there.
        args << cur;
        return args;
    }

    // The condition of IF, up to the next ',' or '}' (not consumed).
    QString condition(int depth)
    {
        QString left, right, op;
        // The operand being filled. It moves to the right side at the first operator, and later
        // operator characters are plain text: "a=b=c" compares "a" with "b=c".
        QString *side = &left;
        while (m_i < m_n && m_s[m_i] != u',' && m_s[m_i] != u'}') {
            const QChar c = m_s[m_i];
            if (atOpen()) {
                m_i += 2;
                append(*side, expression(depth + 1));
            } else if (c == u'\\' && m_i + 1 < m_n) {
                const QChar d = m_s[m_i + 1];
                if (d == u'$')
                    append(*side, QStringLiteral("$"));
                else
                    append(*side, m_s.mid(m_i, 2));
                m_i += 2;
            } else if (op.isEmpty() && (c == u'<' || c == u'=' || c == u'>')) {
                op = c;
                ++m_i;
                if (m_i < m_n && c != u'=') {
                    const QChar d = m_s[m_i];
                    if (d == u'=' || (c == u'<' && d == u'>')) {
                        op += d;
                        ++m_i;
                    }
                }
                side = &right;
            } else {
                append(*side, QString(c));
                ++m_i;
            }
        }
        // Without an operator the text itself is the condition; call() takes it as true when it
        // reads as a non-zero integer.
        if (op.isEmpty())
            return left;
        bool result = false;
        if (op == u"=") {
            result = left == right;
        } else {
            int cmp = 0;
            // The left side alone chooses between numbers and text. "9<10" gives 1 as numbers,
            // though as text "9" sorts after "10"; a right side that is no number counts as 0.
            if (isNumericText(left)) {
                const double a = left.toDouble(), b = right.trimmed().toDouble();
                cmp = a < b ? -1 : (a > b ? 1 : 0);
            } else {
                cmp = QString::compare(left, right, Qt::CaseSensitive);
                cmp = cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
            }
            if (op == u"<")
                result = cmp < 0;
            else if (op == u"<=")
                result = cmp <= 0;
            else if (op == u">")
                result = cmp > 0;
            else if (op == u">=")
                result = cmp >= 0;
            else
                result = cmp != 0; // "<>"
        }
        return result ? QStringLiteral("1") : QStringLiteral("0");
    }

    QString plain(const QStringList &args) const
    {
        if (args.size() < 2 || args.at(1).isEmpty())
            return {};
        const QString section = args.at(0).isEmpty() ? QStringLiteral("-") : args.at(0);
        return m_lookup ? m_lookup(section, args.at(1)) : QString();
    }

    // Expects the name in upper case and the arguments already expanded. An unknown name falls
    // through to plain(), which takes the first two arguments as section and key and drops the
    // name.
    QString call(const QString &name, const QStringList &a) const
    {
        if (name == u"TRANS") {
            // One value followed by pairs, so an even count gives the empty text. The loop goes on
            // after a match, so the last one wins: a,a,1,a,2 gives 2.
            if (a.isEmpty() || (a.size() - 1) % 2 != 0)
                return {};
            QString result;
            for (qsizetype k = 1; k + 1 < a.size(); k += 2)
                if (a.at(k) == a.at(0))
                    result = a.at(k + 1);
            return result;
        }
        if (name == u"SUB") {
            const QString text = a.value(0);
            const auto start = toInt32(a.value(1));
            const auto count = toInt32(a.value(2));
            if (text.isEmpty() || !start || *start < 1 || !count || *count < 0)
                return {};
            // Positions count from 1: "ABCDE",2,3 gives "BCD". mid() shortens a count that runs
            // past the end.
            return text.mid(*start - 1, *count);
        }
        if (name == u"IF") {
            // Without its else part IF gives the empty text, whatever the condition.
            if (a.size() < 3)
                return {};
            // A condition that is no integer is false. Both branches were expanded before this
            // point, so a lookup in the unused one has run as well.
            const auto c = toInt32(a.value(0));
            return (c && *c != 0) ? a.value(1) : a.value(2);
        }
        if (name == u"LEN")
            return QString::number(a.value(0).size());
        if (name == u"STRIPDIR") {
            const QString p = a.value(0);
            const qsizetype cut = std::max({p.lastIndexOf(u'\\'), p.lastIndexOf(u':'), p.lastIndexOf(u'/')});
            return p.mid(cut + 1);
        }
        if (name == u"UPPER")
            return a.join(QString()).toUpper();
        if (name == u"LOWER")
            return a.join(QString()).toLower();
        if (name == u"POS") {
            const QString part = a.value(0);
            // indexOf() would find the empty text at 0 and the answer would be 1; here 0 means not
            // found.
            if (part.isEmpty())
                return QStringLiteral("0");
            return QString::number(a.value(1).indexOf(part) + 1);
        }
        if (name == u"REPL") {
            const QString text = a.value(0);
            const auto n = toInt32(a.value(1));
            if (text.isEmpty() || !n || *n <= 0)
                return {};
            // Measured in 64 bits before building, so the product cannot overflow and an oversized
            // text is not allocated.
            if (text.size() * static_cast<qint64>(*n) > MaxExpandedChars)
                throw Failed{};
            return text.repeated(*n);
        }
        if (name == u"TRIM")
            return trimControls(a.value(0), true, true);
        if (name == u"TRIMR")
            return trimControls(a.value(0), false, true);
        if (name == u"TRIML")
            return trimControls(a.value(0), true, false);
        if (name == u"RAND") {
            const auto n = toInt32(a.value(0));
            if (!n || *n <= 0)
                return QStringLiteral("0");
            return QString::number(QRandomGenerator::global()->bounded(*n));
        }
        if (name == u"CRYPT" || name == u"ENCRYPT" || name == u"DECRYPT" || name == u"TIME" || name == u"CONV"
            || name == u"CRC" || name == u"BUILDBS")
            return a.join(QString());
        if (name == u"FORMATTIME")
            return a.mid(1).join(QString());
        if (name == u"FORMAT") {
            if (!toInt32(a.value(0)) || !toInt32(a.value(1)) || !toInt32(a.value(2)))
                return {};
            return a.mid(3).join(QString());
        }
        if (name == u"M")
            return QStringLiteral("NaN");
        if (name == u"!")
            return {};
        if (name.size() == 1 && QStringLiteral("%&*+-/<>^|").contains(name))
            return op(name.at(0), a);
        return plain(a);
    }

    // Works in 64 bits and folds the result to 32, so 2147483647 + 1 gives -2147483648. An operand
    // that is missing or no 32-bit integer gives the empty text.
    static QString op(QChar o, const QStringList &a)
    {
        if (a.size() < 2)
            return {};
        const auto x = toInt32(a.at(0));
        const auto y = toInt32(a.at(1));
        if (!x || !y)
            return {};
        const qint64 p = *x, q = *y;
        auto wrap = [](qint64 v) { return static_cast<qint32>(static_cast<quint32>(v)); };
        const auto ux = static_cast<quint32>(*x);
        switch (o.unicode()) {
        case u'%':
            return q == 0 ? QString() : QString::number(wrap(p % q));
        case u'&':
            return QString::number(*x & *y);
        case u'*':
            return QString::number(wrap(p * q));
        case u'+':
            return QString::number(wrap(p + q));
        case u'-':
            return QString::number(wrap(p - q));
        case u'/':
            return q == 0 ? QString() : QString::number(wrap(p / q));
        case u'<':
            // The count is masked to 0..31, so shifting by 32 changes nothing. '<' prints signed
            // and '>' unsigned: 1 by 31 to the left gives -2147483648, -1 by 28 to the right gives
            // 15.
            return QString::number(static_cast<qint32>(ux << (static_cast<quint32>(*y) & 31u)));
        case u'>':
            return QString::number(ux >> (static_cast<quint32>(*y) & 31u));
        case u'^':
            return QString::number(*x ^ *y);
        case u'|':
            return QString::number(*x | *y);
        default:
            return {};
        }
    }

public:
    // Expressions met by run() itself, nested ones not counted; tells an expression that expands
    // to itself from plain text.
    int m_expressions = 0;

private:
    const Lookup &m_lookup;
    const QString &m_s;
    const qsizetype m_n;
    qsizetype m_i = 0;
};

// A "${" at the start is tested apart because no character precedes it; elsewhere a backslash just
// before it means it does not count.
bool holdsExpression(const QString &s)
{
    if (s.startsWith(QLatin1String("${")))
        return true;
    for (qsizetype i = 1; i + 1 < s.size(); ++i)
        if (s[i] == u'$' && s[i + 1] == u'{' && s[i - 1] != u'\\')
            return true;
    return false;
}

} // namespace

std::optional<QString> ExpandeMacros(const Lookup &lookup, const QString &line)
{
    QString s = line;
    // A looked-up value may hold expressions itself, hence the loop. Values that keep referring to
    // each other end at MaxMacroPasses with nullopt.
    for (int pass = 0; holdsExpression(s); ++pass) {
        if (pass >= MaxMacroPasses)
            return std::nullopt;
        QString next;
        Pass p(lookup, s);
        try {
            next = p.run();
        } catch (const Failed &) {
            return std::nullopt;
        }
        if (next == s) {
            // Nothing left that could start an expression; or one that expands to itself.
            if (p.m_expressions > 0)
                return std::nullopt;
            break;
        }
        s = std::move(next);
    }
    return s;
}

} // namespace UArqIni
