/*
 * Reads and edits INI files as a list of parsed lines that keep their original text, so comments,
 * blank lines and unknown lines survive an edit. Reads go through a Snapshot, an immutable
 * document loaded in one go; the read methods of IniFile take a fresh one per call. Writes go
 * through modify(), which holds a separate lock file while the document is loaded again, changed
 * and written back. Names compare without regard to case, and where a key is repeated the first
 * one counts.
 */
#include "core/IniFile.h"

#include "core/FileLock.h"

#include "core/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace core {

namespace {

constexpr int kNewFileMode = 0600;
constexpr auto kLockTimeout = std::chrono::seconds(10);

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == u'\v' || u == u'\f' || u == 0x1A;
}

// Returns a view into the argument, which must outlive it.
QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Takes off one matching outer pair only: "a' stays as it is, and so does a lone quote, since the
// length must be at least 2.
QString unquote(QStringView v)
{
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2).toString();
    return v.toString();
}

// text is what gets written back; the other members are only its parsed reading. A line is
// therefore changed by parsing new text, never by setting name or value alone.
struct Line
{
    enum Kind { Other, Section, Key };
    QString text;
    Kind kind = Other;
    QString name;        // section or key name, trimmed
    QString value;       // key value, trimmed, quotes still on
    bool truncated = false;   // section header without "]"
};

Line parseLine(QString text)
{
    Line line;
    line.text = std::move(text);
    // The view must be taken from line.text, because the parameter has just been moved from.
    const QStringView t = trimBlanks(line.text);
    if (t.isEmpty() || t.front() == u';')
        return line;
    if (t.front() == u'[') {
        // The last bracket closes the name, so "[a]b]" names the section "a]b". Without one, the
        // rest of the line is the name and the header is marked truncated.
        const qsizetype close = t.lastIndexOf(u']');
        line.kind = Line::Section;
        line.truncated = close < 0;
        line.name = trimBlanks(close < 0 ? t.mid(1) : t.mid(1, close - 1)).toString();
        return line;
    }
    // Splits at the first "=", so "a=b=c" is key "a" with value "b=c". A line with no "=", or with
    // nothing before it, stays Other and is kept but never read as a key.
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return line;
    const QStringView key = trimBlanks(t.left(eq));
    if (key.isEmpty())
        return line;
    line.kind = Line::Key;
    line.name = key.toString();
    line.value = trimBlanks(t.mid(eq + 1)).toString();
    return line;
}

// Picks the encoding from the bytes: a UTF-8 mark decides at once, otherwise text with bytes above
// 0x7F counts as UTF-8 only if all of it decodes without error. The rest is read as Windows-1252,
// which gives the same result for plain ASCII.
QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return fromWin1252(bytes);
}

// Delphi's integer reading of profile values: optional sign, decimal or
// hexadecimal after "$" or "0x"; anything else fails.
std::optional<int> parseInteger(QStringView s)
{
    qsizetype i = 0;
    bool negative = false;
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X'))
        i = 2;
    else {
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            negative = s[i++] == u'-';
    }
    // i is 2 only after a "0x" prefix, since a sign moves it to 1 at most. So "-$FF" gives -255,
    // while "-0x10" fails at the "x".
    bool hex = i == 2;
    if (!hex && i < s.size() && s[i] == u'$') {
        hex = true;
        ++i;
    }
    if (i >= s.size())
        return std::nullopt;
    quint64 v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return std::nullopt;
        v = v * (hex ? 16 : 10) + quint64(d);
        // Checked after each digit, so v never exceeds 32 bits before the next multiplication and
        // the 64-bit sum cannot overflow.
        if (v > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (hex) {
        const qint64 wrapped = qint32(quint32(v));   // "$FFFFFFFF" is -1
        return int(negative ? -wrapped : wrapped);
    }
    // Decimals do not wrap as hexadecimals do: "-2147483648" is accepted, "2147483648" is refused.
    const qint64 signedValue = negative ? -qint64(v) : qint64(v);
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(signedValue);
}

// Such a character inside a name or value would split or spoil the line when the file is loaded
// again.
bool hasLineBreakOrNul(const QString &s)
{
    for (QChar c : s) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return true;
    }
    return false;
}

bool validSection(const QString &section)
{
    return !trimBlanks(section).isEmpty() && !hasLineBreakOrNul(section) && !section.contains(u']');
}

// Refuses names that would parse back as something else: "=" would end the key early, a leading
// ";" makes a comment and a leading "[" a section header.
bool validKey(const QString &key)
{
    const QStringView k = trimBlanks(key);
    return !k.isEmpty() && !hasLineBreakOrNul(key) && !k.contains(u'=') && k.front() != u';'
        && k.front() != u'[';
}

// The text that reads back as `value`.
QString storedValue(const QString &value)
{
    // Parsing trims the value and unquote() removes one pair of quotes, so both kinds of text get
    // an extra pair. A value that is itself "abc" with quotes is stored as ""abc"" and reads back
    // with its own quotes intact.
    const bool outerBlank = !value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()));
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front();
    return (outerBlank || quoted) ? u'"' + value + u'"' : value;
}

// The lock name and the written file both derive from this path, so a writer coming through a link
// and one naming its target use the same lock, and the link itself is not what gets written.
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() && !info.symLinkTarget().isEmpty())
        return info.symLinkTarget();
    return path;
}

} // namespace

struct IniFile::Document
{
    std::vector<Line> lines;
    bool existed = false;

    // Loads the file; false when it exists but cannot be read.
    static bool load(const QString &path, Document &doc)
    {
        QFile f(path);
        // A missing file is an empty document and not an error, which lets the first write create
        // it. existed stays false to tell the two apart.
        if (!f.exists())
            return true;
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return false;
        doc.existed = true;
        for (QString &l : splitLines(decode(bytes)))
            doc.lines.push_back(parseLine(std::move(l)));
        return true;
    }

    // Ends every line with CRLF, the last one included, whatever breaks the loaded file had.
    QByteArray serialize() const
    {
        QString text;
        for (const Line &l : lines) {
            text += l.text;
            text += QStringLiteral("\r\n");
        }
        const QByteArray out = toWin1252(text);
        // Windows-1252 bytes that are also valid UTF-8 ("Ã§") would read
        // back as other text: such a file is written as UTF-8.
        return decode(out) == fromWin1252(out) ? out : text.toUtf8();
    }

    // Calls f(index) for every key line of every section named `section`.
    template<typename F>
    void forKeys(QStringView section, F f) const
    {
        // Set anew at each header, so sections that repeat a name are read as one, and keys before
        // the first header belong to none. f returns false to stop the walk.
        bool inside = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line &l = lines[i];
            if (l.kind == Line::Section)
                inside = sameName(l.name, section);
            else if (inside && l.kind == Line::Key && !f(i))
                return;
        }
    }

    // The pointer leads into lines and is valid only until that vector changes.
    const Line *findKey(QStringView section, QStringView key) const
    {
        const Line *found = nullptr;
        forKeys(section, [&](size_t i) {
            if (!sameName(lines[i].name, key))
                return true;
            found = &lines[i];
            return false;
        });
        return found;
    }

    bool hasSection(QStringView section) const
    {
        for (const Line &l : lines) {
            if (l.kind == Line::Section && sameName(l.name, section))
                return true;
        }
        return false;
    }

    // A repeated section is listed once, in the spelling of its first header.
    QStringList sections() const
    {
        QStringList out;
        for (const Line &l : lines) {
            if (l.kind == Line::Section && !out.contains(l.name, Qt::CaseInsensitive))
                out.append(l.name);
        }
        return out;
    }

    QList<QPair<QString, QString>> values(QStringView section) const
    {
        QList<QPair<QString, QString>> out;
        QStringList seen;
        forKeys(section, [&](size_t i) {
            // Later duplicates are skipped, so the listing shows the same value that findKey()
            // would find.
            if (!seen.contains(lines[i].name, Qt::CaseInsensitive)) {
                seen.append(lines[i].name);
                out.append({lines[i].name, unquote(lines[i].value)});
            }
            return true;
        });
        return out;
    }

    // Tries three places in turn: the first matching key, which is the one findKey() reads; then
    // the first section of that name; then a new section at the end.
    void setValue(const QString &section, const QString &key, const QString &stored)
    {
        bool done = false;
        forKeys(section, [&](size_t i) {
            if (!sameName(lines[i].name, key))
                return true;
            Line &l = lines[i];
            // The key keeps the spelling it has in the file; only the value part is replaced.
            l = parseLine(l.name + u'=' + stored);
            done = true;
            return false;
        });
        if (done)
            return;

        for (size_t h = 0; h < lines.size(); ++h) {
            Line &header = lines[h];
            if (header.kind != Line::Section || !sameName(header.name, section))
                continue;
            // Closes a header that lacked its "]", so the section is well formed once a key is
            // added to it.
            if (header.truncated)
                header = parseLine(u'[' + header.name + u']');
            // Ends just behind the section's last key, so blank lines and comments that follow
            // stay below. With the header at 0, keys at 1 and 2 and a blank line at 3, the new key
            // goes in at 3. A section without keys gets it right under the header.
            size_t at = h + 1;
            for (size_t i = h + 1; i < lines.size() && lines[i].kind != Line::Section; ++i) {
                if (lines[i].kind == Line::Key)
                    at = i + 1;
            }
            lines.insert(lines.begin() + qsizetype(at), parseLine(key + u'=' + stored));
            return;
        }

        appendSection(section);
        lines.push_back(parseLine(key + u'=' + stored));
    }

    // A new "[section]" at the end, after a blank line.
    void appendSection(const QString &section)
    {
        if (!lines.empty() && !trimBlanks(lines.back().text).isEmpty())
            lines.push_back(parseLine(QString()));
        lines.push_back(parseLine(u'[' + section + u']'));
    }

    // Drops every duplicate, also in repeated sections; removing only the first would make the
    // next one the value that is read.
    void removeKey(QStringView section, QStringView key)
    {
        bool inside = false;
        std::vector<Line> kept;
        kept.reserve(lines.size());
        for (Line &l : lines) {
            if (l.kind == Line::Section)
                inside = sameName(l.name, section);
            else if (inside && l.kind == Line::Key && sameName(l.name, key))
                continue;
            kept.push_back(std::move(l));
        }
        lines = std::move(kept);
    }

    // Removes each section of that name from its header up to the next header with another name,
    // comments and blank lines included.
    void removeSection(QStringView section)
    {
        bool inside = false;
        std::vector<Line> kept;
        kept.reserve(lines.size());
        for (Line &l : lines) {
            if (l.kind == Line::Section)
                inside = sameName(l.name, section);
            if (!inside)
                kept.push_back(std::move(l));
        }
        lines = std::move(kept);
    }
};

namespace {

// Read, change and replace the file under its lock.
template<typename Change>
bool modify(const QString &path, Change change)
{
    // The change loads the file itself while the lock is held, so another writer's finished edit
    // is not lost. If the lock is not obtained within kLockTimeout, nothing is read or written and
    // the result is false.
    const QString target = resolvedPath(path);
    FileLock lock;
    lock.lock(target + QStringLiteral(".lock"), kLockTimeout, kNewFileMode);
    return lock.locked() && change(target);
}

} // namespace

// ---- Snapshot

IniFile::Snapshot::Snapshot() : m_doc(std::make_shared<const Document>()) {}

bool IniFile::Snapshot::fileExisted() const
{
    return m_doc->existed;
}

// The default stands in only for a missing key; a key with nothing after "=" gives an empty
// string.
QString IniFile::Snapshot::readString(const QString &section, const QString &key, const QString &def) const
{
    const Line *l = m_doc->findKey(trimBlanks(section), trimBlanks(key));
    return l ? unquote(l->value) : def;
}

// The default also covers a value that is no integer or is out of range. Quotes come off first, so
// "12" in quotes reads as 12.
int IniFile::Snapshot::readInteger(const QString &section, const QString &key, int def) const
{
    const Line *l = m_doc->findKey(trimBlanks(section), trimBlanks(key));
    if (!l)
        return def;
    return parseInteger(unquote(l->value)).value_or(def);
}

bool IniFile::Snapshot::sectionExists(const QString &section) const
{
    return m_doc->hasSection(trimBlanks(section));
}

bool IniFile::Snapshot::valueExists(const QString &section, const QString &key) const
{
    return m_doc->findKey(trimBlanks(section), trimBlanks(key)) != nullptr;
}

QStringList IniFile::Snapshot::readSections() const
{
    return m_doc->sections();
}

QStringList IniFile::Snapshot::readSection(const QString &section) const
{
    QStringList out;
    for (const auto &kv : m_doc->values(trimBlanks(section)))
        out.append(kv.first);
    return out;
}

QList<QPair<QString, QString>> IniFile::Snapshot::readSectionValues(const QString &section) const
{
    return m_doc->values(trimBlanks(section));
}

// ---- IniFile

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::path() const
{
    return m_path;
}

bool IniFile::exists() const
{
    return QFileInfo::exists(m_path);
}

IniFile::Snapshot IniFile::snapshot() const
{
    auto doc = std::make_shared<Document>();
    // A file that cannot be read gives the same empty snapshot as a missing one, so the reads
    // return their defaults.
    if (!Document::load(m_path, *doc))
        doc = std::make_shared<Document>();
    Snapshot s;
    s.m_doc = std::move(doc);
    return s;
}

// Loads the whole file on each call. Values that must belong together should come from one
// snapshot(), since a writer may change the file between two calls.
QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    return snapshot().readString(section, key, def);
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    return snapshot().readInteger(section, key, def);
}

bool IniFile::sectionExists(const QString &section) const
{
    return snapshot().sectionExists(section);
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return snapshot().valueExists(section, key);
}

QStringList IniFile::readSections() const
{
    return snapshot().readSections();
}

QStringList IniFile::readSection(const QString &section) const
{
    return snapshot().readSection(section);
}

QList<QPair<QString, QString>> IniFile::readSectionValues(const QString &section) const
{
    return snapshot().readSectionValues(section);
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Checked before the lock is taken, so a refused name or value touches no file.
    if (!validSection(section) || !validKey(key) || hasLineBreakOrNul(value))
        return false;
    const QString s = trimBlanks(section).toString();
    const QString k = trimBlanks(key).toString();
    const QString stored = storedValue(value);
    return modify(m_path, [&](const QString &target) {
        Document doc;
        // Giving up here matters: going on with an empty document would replace an unreadable file
        // by this one key.
        if (!Document::load(target, doc))
            return false;
        // Compared in serialized form, so a file that differs only in its line ends is not
        // rewritten when the value stays the same. A missing file is written in any case.
        const QByteArray before = doc.serialize();
        doc.setValue(s, k, stored);
        const QByteArray after = doc.serialize();
        return (doc.existed && after == before) || writeFileAtomic(target, after, kNewFileMode);
    });
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    const QString s = trimBlanks(section).toString();
    const QString k = trimBlanks(key).toString();
    if (s.isEmpty() || k.isEmpty())
        return false;
    return modify(m_path, [&](const QString &target) {
        Document doc;
        if (!Document::load(target, doc))
            return false;
        const size_t before = doc.lines.size();
        doc.removeKey(s, k);
        // An unchanged line count means there was no such key, which counts as success and leaves
        // the file alone.
        return doc.lines.size() == before || writeFileAtomic(target, doc.serialize(), kNewFileMode);
    });
}

bool IniFile::addSection(const QString &section)
{
    if (!validSection(section))
        return false;
    const QString s = trimBlanks(section).toString();
    return modify(m_path, [&](const QString &target) {
        Document doc;
        if (!Document::load(target, doc))
            return false;
        // Adding a section that is already there succeeds without a write.
        if (doc.hasSection(s))
            return true;
        doc.appendSection(s);
        return writeFileAtomic(target, doc.serialize(), kNewFileMode);
    });
}

bool IniFile::eraseSection(const QString &section)
{
    const QString s = trimBlanks(section).toString();
    if (s.isEmpty())
        return false;
    return modify(m_path, [&](const QString &target) {
        Document doc;
        if (!Document::load(target, doc))
            return false;
        const size_t before = doc.lines.size();
        doc.removeSection(s);
        // As in deleteKey, having nothing to remove is success and causes no write.
        return doc.lines.size() == before || writeFileAtomic(target, doc.serialize(), kNewFileMode);
    });
}

} // namespace core
