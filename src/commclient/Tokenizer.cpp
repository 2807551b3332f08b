/*
 * Cuts command lines, lists and option strings into parts, and cleans up text, in single passes
 * without shared state. Malformed quoting is never an error: each splitter takes what is left as
 * its last part. The three splitters protect their separators differently, so one can't stand in
 * for another.
 */
#include "commclient/Tokenizer.h"

namespace commclient {

QStringList splitTokens(QStringView s)
{
    QStringList out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && s[i] == u' ')
            ++i;
        if (i >= n)
            break;
        QString token;
        if (s[i] == u'"') {
            const qsizetype close = s.indexOf(u'"', i + 1);
            if (close < 0) {
                out << s.mid(i + 1).toString();
                break;
            }
            // The quotes go only when a blank or the end follows: "a b" gives a b, but "a b"c
            // keeps both quotes and goes on collecting below.
            if (close + 1 == n || s[close + 1] == u' ') {
                out << s.mid(i + 1, close - i - 1).toString();
                i = close + 1;
                continue;
            }
            token = s.mid(i, close - i + 1).toString();
            i = close + 1;
        }
        while (i < n && s[i] != u' ') {
            if (s[i] == u'"') {
                const qsizetype close = s.indexOf(u'"', i + 1);
                // Unlike an unclosed quote at the start of a token, this one stays in the text.
                if (close < 0) {
                    token += s.mid(i + 1);
                    i = n;
                    break;
                }
                token += s.mid(i, close - i + 1);
                i = close + 1;
            } else {
                // A run of ordinary characters at once.
                qsizetype end = i;
                while (end < n && s[end] != u' ' && s[end] != u'"')
                    ++end;
                token += s.mid(i, end - i);
                i = end;
            }
        }
        out << token;
    }
    return out;
}

QStringList splitList(QStringView text, QChar separator, bool dropEmpty)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    auto push = [&] {
        QString e = cur;
        // The size test keeps a lone quote from counting as both ends. A blank outside the quotes,
        // as in a, "b", leaves them in place.
        if (e.size() >= 2 && e.startsWith(u'"') && e.endsWith(u'"'))
            e = e.mid(1, e.size() - 2);
        if (!(dropEmpty && e.isEmpty()))
            out << e;
        cur.clear();
    };
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        if (c == separator && !quoted)
            push();
        else
            cur += c;
    }
    // No separator follows the last element, so it is pushed here; empty text thus gives one empty
    // element unless dropEmpty is set.
    push();
    return out;
}

QStringList splitOptions(QStringView text)
{
    QStringList out;
    QString cur;
    bool protectedRun = false;
    // Each blank toggles the protection: a;b c;d e;f gives a, then b c;d e, then f.
    for (const QChar c : text) {
        if (c == u' ')
            protectedRun = !protectedRun;
        if (c == u';' && !protectedRun) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Only an empty last part is dropped: a;; gives a and one empty part.
    if (!cur.isEmpty())
        out << cur;
    return out;
}

QString removeBlanks(const QString &text, int *count)
{
    QString out;
    out.reserve(text.size());
    int removed = 0;
    for (const QChar c : text) {
        if (c == u' ')
            ++removed;
        else
            out += c;
    }
    if (count)
        *count = removed;
    return out;
}

QString oneLine(QString text)
{
    // Only the pair is replaced; a lone CR or LF stays in the text.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return text;
}

} // namespace commclient
