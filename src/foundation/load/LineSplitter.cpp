/*
 * Cuts a load line into fields with a character-by-character state machine. The state and the
 * partly built field carry over from one character to the next, and endField strips the quotes,
 * stores the field and resets it. For example, 12|'A|B'| gives 12, A| and B.
 */
#include "foundation/load/LineSplitter.h"

namespace load {

namespace {

// Dead has no way out: its first bar stores what was gathered and later bars store empty fields,
// so the field count still follows the bars.
enum class State { Between, Quoted, Value, Dead };

inline bool startsValue(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'-' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

inline void endField(QStringList &out, QString &field)
{
    field.remove(u'\'');
    out.append(field);
    field.clear();
}

} // namespace

QStringList splitLoadLine(QStringView line)
{
    QStringList out;
    QString field;
    State state = State::Between;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = line[i];
        const bool bar = ch == u'|';
        switch (state) {
        case State::Between:
            if (bar) {
                endField(out, field);
            } else if (i == 0) {
                if (ch == u'\'') {
                    field += ch;
                    state = State::Quoted;
                } else if (startsValue(ch)) {
                    field += ch;
                    state = State::Value;
                }
                // any other first character is dropped
            } else {
                field += ch;
                if (ch == u'\'')
                    state = State::Quoted;
                else if (startsValue(ch))
                    state = State::Value;
                else if (ch != u' ')
                    state = State::Dead;
            }
            break;
        case State::Quoted:
            if (bar) {
                field += ch;
                endField(out, field);
            } else {
                field += ch;
                // A quote closes the field only when a bar comes next; Between then stores the
                // field on reading that bar.
                if (ch == u'\'' && i + 1 < n && line[i + 1] == u'|')
                    state = State::Between;
            }
            break;
        case State::Value:
            if (bar) {
                endField(out, field);
                state = State::Between;
            } else {
                field += ch;
            }
            break;
        case State::Dead:
            if (bar)
                endField(out, field);
            break;
        }
    }
    // Stores a last field that has no bar after it. The test runs before quotes are stripped, so a
    // lone quote still yields an empty field.
    if (!field.isEmpty())
        endField(out, field);
    return out;
}

} // namespace load
