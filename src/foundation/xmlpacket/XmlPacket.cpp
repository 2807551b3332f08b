/*
 * Converts a set of rows, with at most one nested set of detail rows, to an XML packet and back.
 * The write side checks names, parameters and owners before it produces a byte, then writes the
 * field definitions followed by the rows, each nested row inside its outer row. The read side
 * makes one forward pass over the XML: the field definitions build lookup tables, the two data
 * sets are opened from them, and each row's attributes are converted and appended. A nested row is
 * tied to its outer row by a zero-based index in a list that runs parallel to the nested rows.
 * Both sides share the name and character rules, and refusals come out as PacketError.
 */
#include "foundation/xmlpacket/XmlPacket.h"

#include "foundation/dataset/DataSet.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace xmlpacket {

using ds::FieldType;

// The text is kept as a QString beside the UTF-8 copy that what() returns, so nothing has to be
// converted back for display.
PacketError::PacketError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

namespace {

// Marks a FIELD that holds a whole set. It is not in kTypes, so readFields has to test for it
// before it calls typeFromName, which would report an unknown type.
const QString kNested = QStringLiteral("nested");

// One row of the type table. The subtype is null where fieldtype alone settles the type; only the
// two bin.hex rows need it.
struct TypeName
{
    FieldType type;
    const char *fieldtype;
    const char *subtype;
};

// What the writer writes; the reader also takes the aliases below.
constexpr TypeName kTypes[] = {
    {FieldType::Integer, "i4", nullptr},     {FieldType::Int64, "i8", nullptr},
    {FieldType::Money, "fixed", nullptr},    {FieldType::Double, "r8", nullptr},
    {FieldType::Text, "string", nullptr},    {FieldType::Boolean, "boolean", nullptr},
    {FieldType::Date, "date", nullptr},      {FieldType::Time, "time", nullptr},
    {FieldType::DateTime, "dateTime", nullptr}, {FieldType::Memo, "bin.hex", "Text"},
    {FieldType::Blob, "bin.hex", "Binary"},
};

// Returns a reference into the static table, so it stays valid. A type missing from the table
// throws, which makes kTypes the list of types that can be written.
const TypeName &typeName(FieldType t)
{
    for (const TypeName &n : kTypes)
        if (n.type == t)
            return n;
    throw PacketError(QStringLiteral("Field type %1 has no XML form").arg(ds::fieldTypeName(t)));
}

// The reverse of typeName, for text from a packet. Names are compared with case, so "i4" gives
// Integer and "I4" gives nothing.
std::optional<FieldType> typeFromName(QStringView fieldtype, QStringView subtype)
{
    // Memo and Blob share this name, so it must be settled before the loop below, which would
    // return Memo for both. A missing or different subtype is refused, not guessed.
    if (fieldtype == u"bin.hex") {
        if (subtype == u"Text")
            return FieldType::Memo;
        if (subtype == u"Binary")
            return FieldType::Blob;
        return std::nullopt;
    }
    for (const TypeName &n : kTypes)
        if (fieldtype == QLatin1String(n.fieldtype))
            return n.type;
    // From here on the names are accepted but not written: a field read as "i2" becomes Integer
    // and is written back as "i4".
    if (fieldtype == u"string.uni")
        return FieldType::Text;
    if (fieldtype == u"i2")
        return FieldType::Integer;
    if (fieldtype == u"fixedFMT")
        return FieldType::Money;
    if (fieldtype == u"SQLdateTime")
        return FieldType::DateTime;
    return std::nullopt;
}

// Accepts a narrow ASCII part of what XML allows: 1 to 128 characters, no colon and no accented
// letters. "a-1" passes, "9a" fails for its first character, and "XmlCode" fails because XML
// reserves names that begin with "xml" in any case.
bool isXmlName(QStringView s)
{
    if (s.isEmpty() || s.size() > 128)
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool other = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
        if (!letter && (i == 0 || !other))
            return false;
    }
    return !s.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

// Characters XML 1.0 can carry (tab, line feed, carriage return, the rest
// from blank on, surrogates only in pairs, not U+FFFE and U+FFFF).
bool xmlText(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD)
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= s.size() || !QChar::isLowSurrogate(s[i + 1].unicode()))
                return false;
            // Steps over the low half of the pair. Without this the next turn would see it as a
            // lone low surrogate and refuse valid text.
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// Pads with zeros on the left but does not cut: 7 in width 2 gives "07", 123 in width 2 stays
// "123".
QString digits(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// Gives eight digits without separators, so 5 March 2024 becomes "20240305". The year limits keep
// the year at exactly four digits, which parseDate relies on.
QString dateText(const QDate &d)
{
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        throw PacketError(QStringLiteral("Date %1 is outside the years 1 to 9999").arg(d.toString(Qt::ISODate)));
    return digits(d.year(), 4) + digits(d.month(), 2) + digits(d.day(), 2);
}

// The milliseconds follow the seconds with no separator: 14:05:09 and 30 ms becomes "14:05:09030".
// parseTime expects exactly these 11 characters.
QString timeText(const QTime &t)
{
    return digits(t.hour(), 2) + u':' + digits(t.minute(), 2) + u':' + digits(t.second(), 2) + digits(t.msec(), 3);
}

// The shortest exact decimal with '.': "12.5", "-0.0001", "3".
QString moneyText(core::Money m)
{
    // Reader::convert parses with the same '.' and QChar() arguments, so a change here needs the
    // same change there.
    QString s = m.toString(core::Money::Decimals, u'.', QChar());
    // The decimal point stops this loop, so "100.00" shrinks to "100." and then to "100", not to
    // "1".
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

// Works from the declared field type, not from what the value happens to hold. Nulls must be
// filtered out first, as writeRow does; writeRow also turns a DataSetError raised here into a
// PacketError that names the field.
QString valueText(const ds::Value &v, const ds::FieldDef &def)
{
    switch (def.type) {
    case FieldType::Integer:
    case FieldType::Int64:
        return QString::number(ds::toInt64(v));
    case FieldType::Money:
        return moneyText(ds::toMoney(v));
    case FieldType::Double: {
        const double d = ds::toDouble(v);
        // Infinity and NaN are refused here because convert refuses them on the way back.
        if (!std::isfinite(d))
            throw PacketError(QStringLiteral("Field %1: a value that is not a finite number").arg(def.name));
        // Seventeen significant digits are enough for every double to be read back as the same
        // value; 0.1 is written as 0.10000000000000001.
        return QString::number(d, 'g', 17);
    }
    case FieldType::Text: {
        const QString s = ds::toText(v);
        if (!xmlText(s))
            throw PacketError(QStringLiteral("Field %1: a character XML cannot carry").arg(def.name));
        return s;
    }
    case FieldType::Boolean:
        return ds::toBoolean(v) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Date:
        return dateText(ds::toDate(v));
    case FieldType::Time:
        return timeText(ds::toTime(v));
    case FieldType::DateTime: {
        const QDateTime dt = ds::toDateTime(v);
        // 8 date characters, 'T' and 11 time characters make the 20 that convert checks for. No
        // time zone is written.
        return dateText(dt.date()) + u'T' + timeText(dt.time());
    }
    case FieldType::Memo:
        // Base64 over UTF-8 lets a memo hold control characters that XML text cannot carry, so
        // there is no xmlText check as there is for Text.
        return QString::fromLatin1(ds::toText(v).toUtf8().toBase64());
    case FieldType::Blob:
        return QString::fromLatin1(ds::toBytes(v).toBase64());
    }
    return {};
}

// Field names become attribute names of a row element, and XML allows an attribute name only once
// per element, hence the check for duplicates. The comparison is exact, so "Code" and "CODE" count
// as two fields. A null nestedName means there is no nested set to check.
void checkFields(const QList<ds::FieldDef> &defs, const QString &nestedName)
{
    QSet<QString> names;
    for (const ds::FieldDef &f : defs) {
        if (!isXmlName(f.name))
            throw PacketError(QStringLiteral("Field name '%1' is not an XML name").arg(f.name));
        if (names.contains(f.name))
            throw PacketError(QStringLiteral("Field %1 is defined twice").arg(f.name));
        names.insert(f.name);
    }
    // The nested set is declared in the same FIELDS list as the outer fields, so its name must not
    // clash with theirs; readFields refuses such a clash too.
    if (!nestedName.isNull() && (!isXmlName(nestedName) || names.contains(nestedName)))
        throw PacketError(QStringLiteral("Nested set name '%1' is not a free XML name").arg(nestedName));
}

// Leaves out sizes of zero. The reader takes a missing WIDTH or DECIMALS as 0, so "no limit given"
// survives the round trip.
void writeFieldDefs(QXmlStreamWriter &w, const QList<ds::FieldDef> &defs)
{
    for (const ds::FieldDef &f : defs) {
        const TypeName &n = typeName(f.type);
        // Attributes written after writeEmptyElement still belong to that element until the next
        // element is written, so no end call is needed here.
        w.writeEmptyElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), f.name);
        w.writeAttribute(QStringLiteral("fieldtype"), QLatin1String(n.fieldtype));
        if (n.subtype)
            w.writeAttribute(QStringLiteral("SUBTYPE"), QLatin1String(n.subtype));
        if (f.type == FieldType::Text && f.size > 0)
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.size));
        if (f.type == FieldType::Money && f.precision > 0)
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.precision));
        if (f.type == FieldType::Money && f.scale > 0)
            w.writeAttribute(QStringLiteral("DECIMALS"), QString::number(f.scale));
        if (f.required)
            w.writeAttribute(QStringLiteral("required"), QStringLiteral("true"));
    }
}

// Leaves the element open so that the caller can put the nested set inside it; every call must be
// matched by a writeEndElement.
void writeRow(QXmlStreamWriter &w, const QString &element, const ds::Row &row)
{
    w.writeStartElement(element);
    for (int f = 0; f < row.fieldCount(); ++f) {
        const ds::Value &v = row.value(f);
        // Null is expressed by leaving the attribute out. A value that is not null but has empty
        // text still gets its attribute, which keeps the two apart in the packet.
        if (ds::isNull(v))
            continue;
        try {
            w.writeAttribute(row.fieldDef(f).name, valueText(v, row.fieldDef(f)));
        } catch (const ds::DataSetError &e) {
            throw PacketError(QStringLiteral("Field %1: %2").arg(row.fieldDef(f).name, e.message()));
        }
    }
}

} // namespace

// All names, parameters and owners are checked before the XML is started. Values are checked only
// as they are written, but since the bytes are returned at the very end, an exception never hands
// out half a packet.
QByteArray write(const Document &doc)
{
    const QList<ds::FieldDef> &defs = doc.rows.fieldDefs();
    const Nested *nested = doc.nested ? &*doc.nested : nullptr;
    checkFields(defs, nested ? nested->name : QString());
    if (nested) {
        checkFields(nested->rows.fieldDefs(), QString());
        // owner runs parallel to the nested rows and counts deleted ones too, so the sizes must
        // match before it is indexed below.
        if (nested->owner.size() != size_t(nested->rows.rowCount()))
            throw PacketError(QStringLiteral("Nested set %1: every row needs its owner").arg(nested->name));
    }
    for (const auto &p : doc.params)
        if (!isXmlName(p.first) || !xmlText(p.second))
            throw PacketError(QStringLiteral("PARAMS attribute '%1' cannot be written").arg(p.first));

    // The nested rows of each outer row, in their order.
    std::vector<std::vector<int>> children(size_t(doc.rows.rowCount()));
    // Sorts the nested rows by owner in one pass, so the writing loop need not search for them.
    // Owners 0, 2, 0 with three outer rows give the lists {0, 2}, {} and {1}.
    if (nested) {
        for (int i = 0; i < nested->rows.rowCount(); ++i) {
            const int o = nested->owner[size_t(i)];
            if (o < 0 || o >= doc.rows.rowCount())
                throw PacketError(QStringLiteral("Nested set %1: row %2 has no owner").arg(nested->name).arg(i));
            // A deleted nested row is dropped only after its owner has passed the range check.
            // Nested rows of a deleted outer row do land in a list, but the writing loop skips
            // that outer row and its list with it.
            if (nested->rows.rowStatus(i) != ds::RowStatus::Deleted)
                children[size_t(o)].push_back(i);
        }
    }

    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    writeFieldDefs(w, defs);
    if (nested) {
        // The nested set is a FIELD that contains its own FIELDS and PARAMS, placed after the
        // plain fields.
        w.writeStartElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), nested->name);
        w.writeAttribute(QStringLiteral("fieldtype"), kNested);
        w.writeStartElement(QStringLiteral("FIELDS"));
        writeFieldDefs(w, nested->rows.fieldDefs());
        w.writeEndElement();
        w.writeEmptyElement(QStringLiteral("PARAMS"));
        w.writeEndElement();
    }
    w.writeEndElement(); // FIELDS
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    // These attributes attach to the empty PARAMS just written, so the loop must come before any
    // other element call.
    for (const auto &p : doc.params)
        w.writeAttribute(p.first, p.second);
    w.writeEndElement(); // METADATA
    w.writeStartElement(QStringLiteral("ROWDATA"));
    // A nested set called Items has rows called ROWItems. The reader accepts this name and plain
    // ROW.
    const QString nestedRow = nested ? QStringLiteral("ROW") + nested->name : QString();
    for (int r = 0; r < doc.rows.rowCount(); ++r) {
        if (doc.rows.rowStatus(r) == ds::RowStatus::Deleted)
            continue;
        writeRow(w, QStringLiteral("ROW"), doc.rows.row(r));
        if (nested) {
            // Written even when the outer row has no nested rows; the reader accepts an empty
            // element as well as none.
            w.writeStartElement(nested->name);
            for (int i : children[size_t(r)]) {
                writeRow(w, nestedRow, nested->rows.row(i));
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        // Closes the ROW that writeRow left open, now that the nested set is inside it.
        w.writeEndElement();
    }
    w.writeEndElement(); // ROWDATA
    w.writeEndElement(); // DATAPACKET
    w.writeEndDocument();
    if (w.hasError())
        throw PacketError(QStringLiteral("The XML could not be written"));
    return out;
}

// The packet is complete in memory before the file is opened, so a failure in write leaves the
// path untouched. QSaveFile replaces an existing file only in commit(), so a failed open or a
// short write keeps the old content.
void writeFile(const Document &doc, const QString &path)
{
    const QByteArray xml = write(doc);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size() || !f.commit())
        throw PacketError(QStringLiteral("Could not write %1: %2").arg(path, f.errorString()));
}

namespace {

// The fields of one set in definition order, with a map from name to position. Both must grow
// together: the position also selects the slot in the value list that readValues hands to the data
// set.
struct Level
{
    QList<ds::FieldDef> defs;
    QHash<QString, int> index;
};

// Parses one packet from start to end and serves for a single run: the stream moves only forward
// and run() moves the owner list out. Each method expects the stream at a certain token and leaves
// it at the last one it consumed.
class Reader
{
public:
    Reader(const QByteArray &xml, const ReadOptions &o) : m_xml(xml), m_o(o)
    {
        // Without namespace processing, names are compared just as they are written, through
        // qualifiedName(), and no prefix is resolved.
        m_xml.setNamespaceProcessing(false);
    }

    Document run();

private:
    // Adds the current position of the stream, so call it before moving on. Being noreturn, it
    // lets the cases in next() end without a break.
    [[noreturn]] void fail(const QString &why) const
    {
        throw PacketError(QStringLiteral("Not a valid data packet (line %1, column %2): %3")
                              .arg(m_xml.lineNumber())
                              .arg(m_xml.columnNumber())
                              .arg(why));
    }

    // The next token that matters: whitespace and comments are skipped;
    // DTDs, entity references, processing instructions and text are refused.
    QXmlStreamReader::TokenType next()
    {
        for (;;) {
            const auto t = m_xml.readNext();
            // Checked after each token, so malformed or truncated XML ends here and callers see
            // only tokens that parsed.
            if (m_xml.hasError())
                fail(m_xml.errorString());
            switch (t) {
            case QXmlStreamReader::Comment:
                // Continues the outer loop, not the switch: the token is dropped and the next one
                // is read.
                continue;
            case QXmlStreamReader::Characters:
                if (m_xml.isWhitespace())
                    continue;
                fail(QStringLiteral("text where none is allowed"));
            case QXmlStreamReader::DTD:
                fail(QStringLiteral("a DOCTYPE is not allowed"));
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("entity references are not allowed"));
            case QXmlStreamReader::ProcessingInstruction:
                fail(QStringLiteral("processing instructions are not allowed"));
            case QXmlStreamReader::StartElement:
                // Done here for every element, so the length limit holds before a caller copies or
                // decodes a value.
                checkAttributes();
                return t;
            default:
                return t;
            }
        }
    }

    // The limit counts UTF-16 units of the text as it stands in the XML. For Base64 that is four
    // characters for every three bytes of content.
    void checkAttributes()
    {
        for (const QXmlStreamAttribute &a : m_xml.attributes())
            if (a.value().size() > m_o.maxValueChars)
                fail(QStringLiteral("attribute %1 is longer than %2 characters").arg(a.qualifiedName()).arg(m_o.maxValueChars));
    }

    // t has to be the token read last, since the name compared is that of the stream's current
    // element.
    bool isStart(QXmlStreamReader::TokenType t, QStringView name) const
    {
        return t == QXmlStreamReader::StartElement && m_xml.qualifiedName() == name;
    }

    void expectStart(QStringView name)
    {
        if (!isStart(next(), name))
            fail(QStringLiteral("%1 missing").arg(name));
    }

    // Qt reports a start and an end for "<PARAMS/>" just as for "<PARAMS></PARAMS>", so one check
    // covers both forms and also refuses child elements.
    void expectEnd(QStringView name)
    {
        const auto t = next();
        if (t != QXmlStreamReader::EndElement || m_xml.qualifiedName() != name)
            fail(QStringLiteral("end of %1 expected").arg(name));
    }

    // Skips the rest of an element with no children (PARAMS).
    void endOfEmpty(QStringView name) { expectEnd(name); }

    // Copies the current element's attributes, so it must run before the next token is read. It
    // applies the rules write() has for parameters, so what is kept here can be written again.
    QList<QPair<QString, QString>> attributes() const
    {
        QList<QPair<QString, QString>> l;
        for (const QXmlStreamAttribute &a : m_xml.attributes()) {
            if (!isXmlName(a.qualifiedName()) || !xmlText(a.value()))
                fail(QStringLiteral("PARAMS attribute '%1' cannot be kept").arg(a.qualifiedName().left(40)));
            l.append({a.qualifiedName().toString(), a.value().toString()});
        }
        return l;
    }

    // FIELD elements up to the end of FIELDS; a nested field (outer level
    // only) fills `nested` and `nestedName`.
    void readFields(Level &level, Level *nested, QString *nestedName);
    void readRows(const Level &outer, const Level *nested, const QString &nestedName);
    std::vector<ds::Value> readValues(const Level &level, int row);
    ds::Value convert(const ds::FieldDef &def, QStringView text, int row);
    void append(ds::DataSet &set, const std::vector<ds::Value> &values, int row);
    void checkKeys(const ds::DataPacket &p, const QStringList &keys, const QString &what) const;

    QXmlStreamReader m_xml;
    // A reference, so the options must outlive the reader.
    const ReadOptions &m_o;
    ds::DataSet m_outer;
    ds::DataSet m_nested;
    // The zero-based outer row of each nested row, in the order of m_nested; one entry is added
    // for each row appended there.
    std::vector<int> m_owner;
    // Counts outer and nested rows together against maxRows.
    int m_rows = 0;
};

// Fills one level and returns with the end of FIELDS consumed. For the nested set it calls itself
// with null pointers, and those nulls are what refuse a second level inside it.
void Reader::readFields(Level &level, Level *nested, QString *nestedName)
{
    for (;;) {
        const auto t = next();
        if (t == QXmlStreamReader::EndElement && m_xml.qualifiedName() == u"FIELDS")
            return;
        if (!isStart(t, u"FIELD"))
            fail(QStringLiteral("FIELD expected"));
        const QXmlStreamAttributes a = m_xml.attributes();
        const QString name = a.value(QStringLiteral("attrname")).toString();
        const QString fieldtype = a.value(QStringLiteral("fieldtype")).toString();
        if (!isXmlName(name))
            fail(QStringLiteral("field name '%1' is not an XML name").arg(name));
        // Each level has its own index, so a nested field may share its name with an outer one.
        // The second test catches an outer field that repeats the name of a nested set declared
        // before it.
        if (level.index.contains(name) || (nestedName && *nestedName == name))
            fail(QStringLiteral("field %1 is defined twice").arg(name));
        // Tested before the field is added: with a limit of 3, a fourth field is refused. The two
        // levels are counted apart.
        if (level.defs.size() + 1 > m_o.maxFields)
            fail(QStringLiteral("more than %1 fields").arg(m_o.maxFields));
        if (fieldtype == kNested) {
            if (!nested)
                fail(QStringLiteral("field %1: only one nested level is read").arg(name));
            if (!nestedName->isNull())
                fail(QStringLiteral("field %1: only one nested set is read").arg(name));
            *nestedName = name;
            expectStart(u"FIELDS");
            readFields(*nested, nullptr, nullptr);
            // PARAMS is optional after the nested FIELDS, and its attributes are not kept.
            auto t2 = next();
            if (isStart(t2, u"PARAMS")) {
                endOfEmpty(u"PARAMS");
                t2 = next();
            }
            if (t2 != QXmlStreamReader::EndElement || m_xml.qualifiedName() != u"FIELD")
                fail(QStringLiteral("end of FIELD expected"));
            continue;
        }
        const auto type = typeFromName(fieldtype, a.value(QStringLiteral("SUBTYPE")));
        if (!type)
            fail(QStringLiteral("field %1 has the unknown type '%2'").arg(name, fieldtype));
        ds::FieldDef def{name, *type};
        // A missing or empty attribute gives 0. Text that is not a number, overflow, a negative
        // number or one above max is refused, so WIDTH="-5" fails.
        const auto number = [&](const char *attr, int max) {
            const QStringView v = a.value(QLatin1String(attr));
            if (v.isEmpty())
                return 0;
            bool ok = false;
            const int n = v.toInt(&ok);
            if (!ok || n < 0 || n > max)
                fail(QStringLiteral("field %1: bad %2 '%3'").arg(name, QLatin1String(attr), v));
            return n;
        };
        // WIDTH is read only for Text and Money; on other types it is ignored.
        if (def.type == FieldType::Text)
            def.size = number("WIDTH", m_o.maxValueChars);
        if (def.type == FieldType::Money) {
            def.precision = number("WIDTH", 18);
            def.scale = number("DECIMALS", core::Money::Decimals);
        }
        const QStringView required = a.value(QStringLiteral("required"));
        // "true" in any case sets the flag; any other value, or none, leaves the field optional.
        def.required = required.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        // The size before the append is the position of the new field, so the index must be
        // updated first.
        level.index.insert(name, int(level.defs.size()));
        level.defs.append(def);
        expectEnd(u"FIELD");
    }
}

// Guards toLongLong by accepting only an optional minus and digits: "+5", " 5", "-" and empty text
// fail. Twenty characters is the length of the smallest 64-bit number, -9223372036854775808;
// longer text is refused, and overflow within that length is left to the conversion.
bool plainInteger(QStringView s)
{
    qsizetype i = s.startsWith(u'-') ? 1 : 0;
    if (i >= s.size() || s.size() > 20)
        return false;
    for (; i < s.size(); ++i)
        if (!s[i].isDigit() || s[i].unicode() > 127)
            return false;
    return true;
}

// Needs digits on both sides of a point, so ".5" and "5." fail while "-0.5" and "12" pass. Too
// many decimals are refused rather than rounded.
bool plainDecimal(QStringView s)
{
    const qsizetype dot = s.indexOf(u'.');
    if (dot < 0)
        return plainInteger(s);
    const QStringView frac = s.mid(dot + 1);
    if (frac.isEmpty() || frac.size() > core::Money::Decimals || !plainInteger(s.left(dot)))
        return false;
    for (QChar c : frac)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Fixed-width digit groups of a date or time text.
std::optional<int> field(QStringView s, qsizetype at, qsizetype n)
{
    // A group that runs past the end gives nothing, so short text needs no separate check: the
    // group at 4 with length 2 in "20240305" gives 3.
    if (at + n > s.size())
        return std::nullopt;
    int v = 0;
    for (qsizetype i = at; i < at + n; ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return std::nullopt;
        v = v * 10 + (s[i].unicode() - u'0');
    }
    return v;
}

// Looks at the first eight characters only, so callers must make sure there are no more.
// Impossible days such as "20230229" are refused.
std::optional<QDate> parseDate(QStringView s)
{
    const auto y = field(s, 0, 4), m = field(s, 4, 2), d = field(s, 6, 2);
    if (!y || !m || !d || *y < 1 || !QDate::isValid(*y, *m, *d))
        return std::nullopt;
    return QDate(*y, *m, *d);
}

// Splits "14:05:09030" into 14, 5, 9 and 30; the milliseconds start right after the seconds, at
// index 8. QTime refuses hour 24 and second 60.
std::optional<QTime> parseTime(QStringView s)
{
    if (s.size() != 11 || s[2] != u':' || s[5] != u':')
        return std::nullopt;
    const auto h = field(s, 0, 2), m = field(s, 3, 2), sec = field(s, 6, 2), ms = field(s, 8, 3);
    if (!h || !m || !sec || !ms || !QTime::isValid(*h, *m, *sec, *ms))
        return std::nullopt;
    return QTime(*h, *m, *sec, *ms);
}

// Turns one attribute text into a value of the field's type or fails with the row and field. row
// counts from 1 and serves only the messages.
ds::Value Reader::convert(const ds::FieldDef &def, QStringView text, int row)
{
    // Has a return type only so that the cases can say "return wrong()"; fail() throws before
    // anything is returned.
    const auto wrong = [&]() -> ds::Value {
        fail(QStringLiteral("row %1, field %2: '%3' is not a valid %4 value")
                 .arg(row)
                 .arg(def.name, text.left(40), ds::fieldTypeName(def.type)));
    };
    switch (def.type) {
    case FieldType::Integer:
    case FieldType::Int64: {
        bool ok = false;
        // When the text is not plain, ok stays false and the next test refuses it. 3000000000 is
        // accepted for Int64 but is out of range for Integer.
        const qint64 v = plainInteger(text) ? text.toLongLong(&ok) : 0;
        if (!ok || (def.type == FieldType::Integer && (v < INT32_MIN || v > INT32_MAX)))
            return wrong();
        return ds::Value(v);
    }
    case FieldType::Money: {
        const auto m = plainDecimal(text) ? core::Money::parse(text, u'.', QChar()) : std::nullopt;
        if (!m)
            return wrong();
        return ds::Value(*m);
    }
    case FieldType::Double: {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return wrong();
        return ds::Value(d);
    }
    case FieldType::Text:
        if (!xmlText(text))
            return wrong();
        // A size of 0 means no limit. This has its own message because the text is valid but too
        // long.
        if (def.size > 0 && text.size() > def.size)
            fail(QStringLiteral("row %1, field %2: longer than %3 characters").arg(row).arg(def.name).arg(def.size));
        return ds::Value(text.toString());
    case FieldType::Boolean:
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return ds::Value(true);
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return ds::Value(false);
        return wrong();
    case FieldType::Date: {
        // The length is checked here because parseDate would ignore anything after the eighth
        // character.
        const auto d = text.size() == 8 ? parseDate(text) : std::nullopt;
        if (!d)
            return wrong();
        return ds::Value(*d);
    }
    case FieldType::Time: {
        const auto t = parseTime(text);
        if (!t)
            return wrong();
        return ds::Value(*t);
    }
    case FieldType::DateTime: {
        const auto d = text.size() == 20 && text[8] == u'T' ? parseDate(text.left(8)) : std::nullopt;
        // The time is parsed only if the date was good, so testing t alone covers both and *d is
        // set whenever *t is.
        const auto t = d ? parseTime(text.mid(9)) : std::nullopt;
        if (!t)
            return wrong();
        return ds::Value(QDateTime(*d, *t));
    }
    case FieldType::Memo:
    case FieldType::Blob: {
        // With the abort flag, a character outside the Base64 alphabet is an error instead of
        // being skipped. The length test also demands the padding: "QQ==" is accepted, "QQ" is
        // not.
        const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || text.size() % 4 != 0)
            return wrong();
        if (def.type == FieldType::Blob)
            return ds::Value(*decoded);
        // Stateless makes a multi-byte character cut off at the end count as an error, not as the
        // start of more input.
        auto toUtf16 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString s = toUtf16(*decoded);
        // The decoding runs when its result is assigned to s, so the error flag means something
        // only after that line.
        if (toUtf16.hasError())
            return wrong();
        return ds::Value(s);
    }
    }
    return wrong();
}

// Places each value by field position, so the attributes may come in any order. A field without an
// attribute keeps a default-constructed Value.
std::vector<ds::Value> Reader::readValues(const Level &level, int row)
{
    if (++m_rows > m_o.maxRows)
        fail(QStringLiteral("more than %1 rows").arg(m_o.maxRows));
    std::vector<ds::Value> values(size_t(level.defs.size()));
    for (const QXmlStreamAttribute &a : m_xml.attributes()) {
        const QString name = a.qualifiedName().toString();
        if (name == u"RowState")
            fail(QStringLiteral("rows with a change log are not read"));
        const auto it = level.index.constFind(name);
        // An unknown attribute stops the read, so data without a definition is not dropped
        // silently.
        if (it == level.index.constEnd())
            fail(QStringLiteral("row %1: unknown field %2").arg(row).arg(name));
        values[size_t(*it)] = convert(level.defs.at(*it), a.value(), row);
    }
    return values;
}

// Rewrites an error from the data set as a PacketError with the row and the place in the XML.
void Reader::append(ds::DataSet &set, const std::vector<ds::Value> &values, int row)
{
    try {
        set.appendRecord(values);
    } catch (const ds::DataSetError &e) {
        fail(QStringLiteral("row %1: %2").arg(row).arg(e.message()));
    }
}

// Reads rows until the end of ROWDATA, which it consumes. Each outer row is appended before its
// nested set is read, since its position becomes the owner of the rows that follow.
void Reader::readRows(const Level &outer, const Level *nested, const QString &nestedName)
{
    const QString nestedRow = QStringLiteral("ROW") + nestedName;
    int row = 0;
    int nestedCount = 0;
    for (;;) {
        auto t = next();
        if (t == QXmlStreamReader::EndElement && m_xml.qualifiedName() == u"ROWDATA")
            return;
        if (!isStart(t, u"ROW"))
            fail(QStringLiteral("ROW expected"));
        ++row;
        // The values are attributes of the current token, so they must be taken before next()
        // moves on.
        append(m_outer, readValues(outer, row), row);
        t = next();
        // The nested element is optional, and a second one in the same ROW fails at the end-of-ROW
        // test below.
        if (nested && isStart(t, nestedName)) {
            for (;;) {
                t = next();
                if (t == QXmlStreamReader::EndElement && m_xml.qualifiedName() == nestedName)
                    break;
                if (!isStart(t, nestedRow) && !isStart(t, u"ROW"))
                    fail(QStringLiteral("%1 expected").arg(nestedRow));
                // Runs on through the whole packet: if outer row 1 has three nested rows, the
                // first one of row 2 is number 4 and gets owner 1.
                ++nestedCount;
                // A copy: the reader's own text changes with the next token.
                const QString element = m_xml.qualifiedName().toString();
                append(m_nested, readValues(*nested, nestedCount), nestedCount);
                m_owner.push_back(row - 1);
                expectEnd(element);
            }
            t = next();
        }
        if (t != QXmlStreamReader::EndElement || m_xml.qualifiedName() != u"ROW")
            fail(QStringLiteral("end of ROW expected"));
    }
}

// Refuses rows that repeat a key; an empty key list means no check. It throws directly instead of
// through fail(), since the stream position says nothing about a row already read.
void Reader::checkKeys(const ds::DataPacket &p, const QStringList &keys, const QString &what) const
{
    if (keys.isEmpty())
        return;
    std::vector<int> at;
    for (const QString &k : keys) {
        int i = -1;
        // Key names match field names in any case, unlike the exact matching of attributes.
        for (int f = 0; f < p.fieldDefs().size(); ++f)
            if (p.fieldDefs().at(f).name.compare(k, Qt::CaseInsensitive) == 0)
                i = f;
        if (i < 0)
            throw PacketError(QStringLiteral("Not a valid data packet: %1 has no key field %2").arg(what, k));
        at.push_back(i);
    }
    QSet<QString> seen;
    for (int r = 0; r < p.rowCount(); ++r) {
        QStringList parts;
        for (int i : at)
            parts << ds::toText(p.row(r).value(i));
        // The separator keeps ("ab", "c") and ("a", "bc") apart. A Text field cannot contain it,
        // because xmlText refuses that character.
        const QString key = parts.join(QChar(0x1f));
        if (seen.contains(key))
            throw PacketError(QStringLiteral("Not a valid data packet: %1 row %2 repeats the key %3")
                                  .arg(what)
                                  .arg(r + 1)
                                  .arg(parts.join(u',')));
        seen.insert(key);
    }
}

// Follows the fixed order of the packet; any element out of place fails. The data sets can be
// opened only after all of METADATA is read, and the keys are checked once the XML has ended.
Document Reader::run()
{
    if (next() != QXmlStreamReader::StartDocument)
        fail(QStringLiteral("no XML declaration"));
    const QStringView encoding = m_xml.documentEncoding();
    // A declaration that names no encoding is accepted, and "utf-8" in any case.
    if (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("encoding %1 is not UTF-8").arg(encoding));
    expectStart(u"DATAPACKET");
    const QStringView version = m_xml.attributes().value(QStringLiteral("Version"));
    // A packet without a Version is accepted; only a different one is refused.
    if (!version.isEmpty() && version != u"2.0")
        fail(QStringLiteral("DATAPACKET version %1 is not 2.0").arg(version));
    expectStart(u"METADATA");
    expectStart(u"FIELDS");
    Level outer, nested;
    QString nestedName;
    // nestedName stays null when no nested FIELD is found, and the steps below use that as the
    // sign that there is no nested set.
    readFields(outer, &nested, &nestedName);
    Document doc;
    auto t = next();
    if (isStart(t, u"PARAMS")) {
        // Must come before endOfEmpty, which moves the stream past these attributes.
        doc.params = attributes();
        endOfEmpty(u"PARAMS");
        t = next();
    }
    if (t != QXmlStreamReader::EndElement || m_xml.qualifiedName() != u"METADATA")
        fail(QStringLiteral("end of METADATA expected"));
    // Checked before ROWDATA, so a packet without the set is refused before its rows are read. The
    // name must match in case.
    if (!m_o.requiredNested.isEmpty() && nestedName != m_o.requiredNested)
        fail(QStringLiteral("the nested set %1 is missing").arg(m_o.requiredNested));

    m_outer.setFieldDefs(outer.defs);
    m_outer.open();
    if (!nestedName.isNull()) {
        m_nested.setFieldDefs(nested.defs);
        m_nested.open();
    }
    expectStart(u"ROWDATA");
    readRows(outer, nestedName.isNull() ? nullptr : &nested, nestedName);
    expectEnd(u"DATAPACKET");
    if (next() != QXmlStreamReader::EndDocument)
        fail(QStringLiteral("content after DATAPACKET"));

    // The appended rows are merged before data() hands them over, here and for the nested set.
    m_outer.mergeChangeLog();
    doc.rows = m_outer.data();
    checkKeys(doc.rows, m_o.keyFields, QStringLiteral("the outer set"));
    if (!nestedName.isNull()) {
        m_nested.mergeChangeLog();
        doc.nested = Nested{nestedName, m_nested.data(), std::move(m_owner)};
        checkKeys(doc.nested->rows, m_o.nestedKeyFields, QStringLiteral("the nested set ") + nestedName);
    } else if (!m_o.nestedKeyFields.isEmpty()) {
        // Asking for nested keys when the packet has no nested set is an error, so the check is
        // not skipped unnoticed.
        fail(QStringLiteral("no nested set to check keys in"));
    }
    return doc;
}

} // namespace

// The size limit is applied before parsing begins. The reader is a temporary, so its reference to
// options ends within this call.
Document read(const QByteArray &xml, const ReadOptions &options)
{
    if (xml.size() > options.maxBytes)
        throw PacketError(QStringLiteral("Not a valid data packet: larger than %1 bytes").arg(options.maxBytes));
    return Reader(xml, options).run();
}

Document readFile(const QString &path, const ReadOptions &options)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw PacketError(QStringLiteral("Could not open %1: %2").arg(path, f.errorString()));
    // Tested before readAll so that a file over the limit is not loaded; read() tests the bytes
    // actually obtained once more.
    if (f.size() > options.maxBytes)
        throw PacketError(QStringLiteral("Not a valid data packet: %1 is larger than %2 bytes").arg(path).arg(options.maxBytes));
    return read(f.readAll(), options);
}

} // namespace xmlpacket
