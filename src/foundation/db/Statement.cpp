/*
 * Prepares one SQL statement, sends its bound values and reads its rows by column. The constructor
 * maps names to positions and records the layout of parameters and columns; bind() only stores
 * variants, and execute() converts them into the input message. A select then opens a cursor,
 * while another statement with output fills the row buffer at once; next() makes either kind of
 * row current. The readers decode straight from that single buffer, so they need a preceding
 * next() that returned true. An open cursor is registered with the shared transaction state, which
 * can close it.
 */
#include "foundation/db/Statement.h"

#include "foundation/db/Decimal.h"
#include "foundation/db/NamedParameters.h"
#include "foundation/db/detail/Engine.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

namespace db {

using namespace Firebird;
using detail::Status;

namespace {

// Character set ids as the engine reports them in message metadata.
constexpr unsigned CharsetNone = 0;
constexpr unsigned CharsetUtf8 = 4;
constexpr unsigned CharsetFss = 3;
// A VARCHAR's upper limit in bytes, not characters; its two-byte length word comes on top.
constexpr unsigned MaxVarcharBytes = 32765;
constexpr unsigned BlobSegment = 32768;

// The widest character of the set, used to turn a declared byte length back into characters.
unsigned bytesPerChar(unsigned charset)
{
    switch (charset) {
    case CharsetUtf8: return 4;
    case CharsetFss: return 3;
    default: return 1;
    }
}

QString decodeText(const char *data, qsizetype size, unsigned charset)
{
    // Other sets are read as Latin-1, which maps each byte to one character and so cannot fail on
    // odd bytes.
    if (charset == CharsetUtf8 || charset == CharsetFss)
        return QString::fromUtf8(data, size);
    return QString::fromLatin1(data, size);
}

// Copies instead of casting the pointer, because a plain byte buffer gives no typed object to
// point at and an offset need not suit T's alignment.
template<typename T>
T readAt(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template<typename T>
void writeAt(unsigned char *p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

QDate decodeDate(ISC_DATE value)
{
    unsigned y = 0, m = 0, d = 0;
    detail::util()->decodeDate(value, &y, &m, &d);
    return QDate(int(y), int(m), int(d));
}

QTime decodeTime(ISC_TIME value)
{
    unsigned h = 0, m = 0, s = 0, f = 0;
    detail::util()->decodeTime(value, &h, &m, &s, &f);
    // The engine counts fractions in ten-thousandths of a second and QTime in milliseconds: 1234
    // becomes 123 ms, dropping the last digit. encodeTime() multiplies by 10 for the way back.
    return QTime(int(h), int(m), int(s), int(f / 10));
}

ISC_DATE encodeDate(const QDate &d)
{
    return detail::util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME encodeTime(const QTime &t)
{
    return detail::util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                      unsigned(t.msec()) * 10);
}

// Gives 1 for n of zero or less; 10^18 is the largest power that fits in qint64.
qint64 pow10(int n)
{
    qint64 v = 1;
    while (n-- > 0)
        v *= 10;
    return v;
}

// NUMERIC and DECIMAL columns stored as scaled integers pass this test too, so a caller that wants
// whole numbers must also look at the scale.
bool isIntegerType(unsigned t)
{
    return t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64;
}

bool isFloatType(unsigned t)
{
    return t == SQL_FLOAT || t == SQL_DOUBLE || t == SQL_D_FLOAT;
}

// The layout of one item of a message.
struct Slot
{
    unsigned type = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    int subType = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

Slot describe(IMessageMetadata *meta, unsigned i)
{
    using detail::call;
    Slot s;
    // The lowest bit of an SQL type code is the nullable flag. Clearing it turns 449 into 448,
    // SQL_VARYING, so that the comparisons elsewhere need only one constant per type.
    s.type = call([&](auto w) { return meta->getType(w, i); }) & ~1u;
    s.scale = call([&](auto w) { return meta->getScale(w, i); });
    s.length = call([&](auto w) { return meta->getLength(w, i); });
    s.charset = call([&](auto w) { return meta->getCharSet(w, i); });
    s.subType = call([&](auto w) { return meta->getSubType(w, i); });
    s.offset = call([&](auto w) { return meta->getOffset(w, i); });
    s.nullOffset = call([&](auto w) { return meta->getNullOffset(w, i); });
    return s;
}

// How one item of an input message is declared.
struct Shape
{
    unsigned type = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    int subType = 0;
    bool operator==(const Shape &) const = default;
};

// One parameter value converted for the input message. Scalars live in
// `scalar`; texts in `bytes` (a VARCHAR without its length word).
struct Input
{
    bool null = false;
    Shape shape;
    unsigned char scalar[sizeof(ISC_TIMESTAMP) > sizeof(qint64) ? sizeof(ISC_TIMESTAMP) : sizeof(qint64)] = {};
    unsigned scalarSize = 0;
    QByteArray bytes;

    // Sets type and length but leaves scale, character set and subtype alone. convert() clears the
    // shape beforehand and fills those in afterwards where they matter.
    template<typename T>
    void put(unsigned type, T v)
    {
        static_assert(sizeof(T) <= sizeof scalar);
        shape.type = type;
        shape.length = sizeof(T);
        std::memcpy(scalar, &v, sizeof v);
        scalarSize = sizeof(T);
    }
};

// The declared length of a VARCHAR item: the parameter's own length when the
// text fits, else a power of two, so that texts of varying lengths keep one
// message layout.
unsigned textLength(unsigned size, const Slot &target)
{
    // A 5-byte text for a 20-byte parameter is declared with 20. If it has 40 bytes it is declared
    // with 64, and one of 20000 bytes would round to 32768 and is capped at 32765. The minimum of
    // 1 avoids a zero-length item.
    if ((target.type == SQL_VARYING || target.type == SQL_TEXT) && size <= target.length)
        return qMax(1u, target.length);
    unsigned n = 32;
    while (n < size)
        n *= 2;
    return qMin(n, MaxVarcharBytes);
}

QString parameterLabel(int index, const QString &name)
{
    // Positions are counted from 0 inside and from 1 in messages, so index 0 without a name reads
    // "parameter 1".
    return name.isEmpty() ? QStringLiteral("parameter %1").arg(index + 1)
                          : QStringLiteral("parameter %1").arg(name);
}

} // namespace

// Everything behind a Statement. It holds the transaction state by shared_ptr, so that state
// outlives the statement, while the state points back with a plain pointer in its cursor list;
// closing the cursor must therefore take this object off the list.
struct Statement::Impl final : detail::CursorOwner
{
    std::shared_ptr<detail::TxState> tx;
    IStatement *statement = nullptr;
    unsigned type = 0;
    QStringList markers;
    std::vector<QVariant> values;
    IMessageMetadata *inMeta = nullptr;
    IMessageMetadata *outMeta = nullptr;
    std::vector<Slot> inSlots;
    std::vector<Slot> outSlots;
    std::vector<ColumnInfo> columns;
    std::vector<unsigned char> row;
    IResultSet *cursor = nullptr;
    // rowPending marks a row that came with execute() and has not been handed out by next(); onRow
    // says that the buffer holds a row the readers may use.
    bool rowPending = false;
    bool onRow = false;
    mutable qint64 affected = -1;
    mutable bool affectedPending = false; // asked of the engine when first wanted
    QHash<QString, std::vector<int>> byName; // upper-cased marker -> positions

    // What execute() reuses: the converted values, the input message's
    // declaration and buffer, a status.
    const int moneyType = qMetaTypeId<core::Money>();
    std::vector<Input> inputs;
    std::vector<Shape> shapes;
    std::vector<unsigned> offsets;
    std::vector<unsigned> nullOffsets;
    std::vector<unsigned char> messageBuffer;
    IMessageMetadata *message = nullptr;
    Status status;

    ~Impl() override
    {
        // The cursor goes first, since it depends on the statement and on tx, which is still alive
        // while this body runs.
        closeCursorQuietly();
        detail::release(message);
        detail::release(outMeta);
        detail::release(inMeta);
        if (statement) {
            Status st;
            // A successful free() also gives up the interface; only after a failure is release()
            // still due. Cursors and blobs follow the same rule with close().
            statement->free(st.get());
            if (st.failed())
                statement->release();
            statement = nullptr;
        }
    }

    void closeCursorQuietly() override
    {
        // The flags are cleared even when no cursor is open, so that a row left over from a
        // statement with output is dropped as well. Errors of the close are swallowed because
        // destructors come through here.
        onRow = false;
        rowPending = false;
        if (!cursor)
            return;
        Status st;
        cursor->close(st.get());
        if (st.failed())
            cursor->release();
        cursor = nullptr;
        auto &list = tx->cursors;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    bool selects() const { return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd; }

    IAttachment *attachment() const
    {
        // The pointer is looked up on each use, as Connection can lose its attachment while this
        // statement still exists.
        IAttachment *att = tx->connection->attachment;
        if (!att)
            throw Error(QStringLiteral("the database is not attached"));
        return att;
    }

    void checkColumn(int index) const
    {
        if (index < 0 || index >= int(columns.size()))
            throw Error(QStringLiteral("column %1 out of range").arg(index));
    }

    // The common gate of the column readers: it checks the index and then that a row is current,
    // and only then gives access to the slot.
    const Slot &current(int index) const
    {
        checkColumn(index);
        if (!onRow)
            throw Error(QStringLiteral("no current row"));
        return outSlots[size_t(index)];
    }

    // A separate short in the row tells null from value; any nonzero content means null, and the
    // data bytes then have no meaning.
    bool nullAt(const Slot &s) const { return readAt<short>(row.data() + s.nullOffset) != 0; }
    const unsigned char *data(const Slot &s) const { return row.data() + s.offset; }

    [[noreturn]] void wrongKind(int index, const char *what) const
    {
        throw Error(QStringLiteral("column %1 cannot be read as %2").arg(columns[size_t(index)].name, QLatin1String(what)));
    }

    // Returns the stored integer without applying the scale: 12.34 in a NUMERIC(9,2) comes back as
    // 1234. Types other than SHORT and LONG are read as 64 bits, so callers check isIntegerType()
    // first.
    qint64 scaledValue(const Slot &s) const
    {
        switch (s.type) {
        case SQL_SHORT: return readAt<qint16>(data(s));
        case SQL_LONG: return readAt<qint32>(data(s));
        default: return readAt<qint64>(data(s));
        }
    }

    QByteArray rawText(const Slot &s) const
    {
        const auto *p = reinterpret_cast<const char *>(data(s));
        // A VARCHAR has its two-byte length in front and only that many bytes count. A CHAR has no
        // length word and fills its whole declared length, padding included.
        if (s.type == SQL_VARYING)
            return QByteArray(p + 2, readAt<quint16>(data(s)));
        return QByteArray(p, qsizetype(s.length));
    }

    QByteArray readBlob(const Slot &s) const
    {
        // The row holds only the blob's id. The content is fetched now, which needs the
        // transaction to be active still.
        ISC_QUAD id = readAt<ISC_QUAD>(data(s));
        Status st;
        IBlob *blob = attachment()->openBlob(st.get(), tx->require(), &id, 0, nullptr);
        if (st.failed()) {
            detail::release(blob);
            throw st.error();
        }
        QByteArray out;
        std::vector<char> buffer(BlobSegment);
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(st.get(), unsigned(buffer.size()), buffer.data(), &got);
            if (st.failed()) {
                blob->release();
                throw st.error();
            }
            // Append before testing for the end, using the count actually delivered. A segment may
            // come in several pieces or be shorter than the buffer, so a short read alone does not
            // end the loop.
            out.append(buffer.data(), got);
            if (r == IStatus::RESULT_NO_DATA)
                break;
        }
        blob->close(st.get());
        if (st.failed()) {
            blob->release();
            throw st.error();
        }
        return out;
    }

    ISC_QUAD writeBlob(const QByteArray &bytes) const
    {
        // The engine fills in the id when it creates the blob, and the caller puts that id into
        // the message in place of the content.
        ISC_QUAD id{};
        Status st;
        IBlob *blob = attachment()->createBlob(st.get(), tx->require(), &id, 0, nullptr);
        if (st.failed()) {
            detail::release(blob);
            throw st.error();
        }
        // 70000 bytes go out as 32768, 32768 and 4464. Empty input skips the loop and leaves an
        // empty blob, which is not the same as null.
        for (qsizetype at = 0; at < bytes.size(); at += BlobSegment) {
            const auto n = unsigned(qMin<qsizetype>(BlobSegment, bytes.size() - at));
            blob->putSegment(st.get(), n, bytes.constData() + at);
            if (st.failed()) {
                blob->release();
                throw st.error();
            }
        }
        blob->close(st.get());
        if (st.failed()) {
            blob->release();
            throw st.error();
        }
        return id;
    }

    // Converts the value bound to parameter `index` into `in` (reused
    // between executes, so a text keeps its buffer).
    void convert(int index, const QVariant &v, Input &in) const
    {
        const Slot &target = inSlots[size_t(index)];
        // A zero scalarSize later tells inputMessage() that the value is in bytes, so a number
        // left from the previous execute must not survive here.
        in.scalarSize = 0;
        in.bytes.clear();

        const int typeId = v.metaType().id();
        // A variant holding an invalid date or time is itself valid, so it needs this test of its
        // own to be sent as NULL.
        const bool invalidTemporal = (typeId == QMetaType::QDate && !v.toDate().isValid())
            || (typeId == QMetaType::QTime && !v.toTime().isValid())
            || (typeId == QMetaType::QDateTime && !v.toDateTime().isValid());
        if (!v.isValid() || v.isNull() || invalidTemporal) {
            in.null = true;
            // A null takes the parameter's own declaration. If it is part of the first layout, it
            // then describes the item the way the engine expects it.
            in.shape = {target.type, qMax(1u, target.length), target.scale, target.charset, target.subType};
            if (target.type == SQL_NULL) // "? IS NULL" has no type of its own
                in.shape = {SQL_TEXT, 1, 0, CharsetNone, 0};
            return;
        }
        in.null = false;
        in.shape = {};

        // Text for a blob parameter is written to a new blob each time convert() runs, and only
        // the id travels in the message. For any other target it is declared as VARCHAR and the
        // engine does the conversion.
        auto asText = [&](QByteArray bytes, unsigned charset) {
            if (target.type == SQL_BLOB) {
                in.put(SQL_BLOB, writeBlob(bytes));
                in.shape.subType = target.subType;
                in.shape.charset = target.charset;
                return;
            }
            // The limit applies to encoded bytes: 20000 letters of two UTF-8 bytes each make 40000
            // and are refused, though a blob parameter would take them.
            if (unsigned(bytes.size()) > MaxVarcharBytes)
                throw Error(QStringLiteral("%1: text too long").arg(parameterLabel(index, markers.value(index))));
            in.shape = {SQL_VARYING, textLength(unsigned(bytes.size()), target), 0, charset, 0};
            in.bytes = std::move(bytes);
        };

        // Handled before the switch because moneyType is a value known only at run time and cannot
        // be a case label.
        if (typeId == moneyType) {
            const auto money = v.value<core::Money>();
            try {
                // For an integer-based target the amount is rounded here, half to even, to the
                // parameter's own number of decimals. A target of scale -2 thus gets an integer
                // count of hundredths. Other targets receive all of Money's decimals and the
                // engine converts.
                if (isIntegerType(target.type) && target.scale <= 0) {
                    in.put(SQL_INT64, money.toScaled(-target.scale, core::Money::Rounding::HalfEven));
                    in.shape.scale = target.scale;
                } else {
                    in.put(SQL_INT64, money.raw());
                    in.shape.scale = -core::Money::Decimals;
                }
            } catch (const std::exception &) {
                // Whatever the conversion throws is reported as a db::Error that names the
                // parameter, so callers have one exception type to catch.
                throw Error(QStringLiteral("%1: value out of range").arg(parameterLabel(index, markers.value(index))));
            }
            return;
        }

        switch (typeId) {
        case QMetaType::Bool:
            // Columns that keep flags as numbers get 1 or 0 instead of a BOOLEAN.
            if (target.type == SQL_BOOLEAN)
                in.put(SQL_BOOLEAN, static_cast<FB_BOOLEAN>(v.toBool() ? FB_TRUE : FB_FALSE));
            else
                in.put(SQL_LONG, qint32(v.toBool() ? 1 : 0));
            break;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            // The declaration follows the value and not the parameter, so the engine converts and
            // does its own range check when the column is narrower.
            in.put(SQL_LONG, qint32(v.toInt()));
            break;
        case QMetaType::UInt:
        case QMetaType::LongLong:
            // Unsigned int needs the wider type: 4294967295 does not fit in 32 signed bits.
            in.put(SQL_INT64, qint64(v.toLongLong()));
            break;
        case QMetaType::ULongLong: {
            const qulonglong u = v.toULongLong();
            // Above 9223372036854775807 the cast would turn the number negative, so it is refused.
            if (u > qulonglong(std::numeric_limits<qint64>::max()))
                throw Error(QStringLiteral("%1: value out of range").arg(parameterLabel(index, markers.value(index))));
            in.put(SQL_INT64, qint64(u));
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            // Refusing here keeps binary fractions out of exact NUMERIC columns, where the
            // rounding would happen unnoticed.
            if (!isFloatType(target.type))
                throw Error(QStringLiteral("%1: a floating value binds only to FLOAT or DOUBLE PRECISION; "
                                           "use core::Money or an integer")
                                .arg(parameterLabel(index, markers.value(index))));
            in.put(SQL_DOUBLE, v.toDouble());
            break;
        case QMetaType::QDate:
            // typeId has already settled what the variant holds, so the stored object is read in
            // place without a conversion.
            in.put(SQL_TYPE_DATE, encodeDate(*static_cast<const QDate *>(v.constData())));
            break;
        case QMetaType::QTime:
            in.put(SQL_TYPE_TIME, encodeTime(*static_cast<const QTime *>(v.constData())));
            break;
        case QMetaType::QDateTime: {
            const auto &dt = *static_cast<const QDateTime *>(v.constData());
            // Date and time are taken as the value shows them; no time zone is stored or
            // converted.
            in.put(SQL_TIMESTAMP, ISC_TIMESTAMP{encodeDate(dt.date()), encodeTime(dt.time())});
            break;
        }
        case QMetaType::QString:
            asText(static_cast<const QString *>(v.constData())->toUtf8(), CharsetUtf8);
            break;
        case QMetaType::QByteArray:
            // Raw bytes are declared with character set NONE, so they are not announced as UTF-8.
            asText(v.toByteArray(), CharsetNone);
            break;
        default:
            throw Error(QStringLiteral("%1: values of type %2 cannot be bound")
                            .arg(parameterLabel(index, markers.value(index)), QLatin1String(v.typeName())));
        }
    }

    // Fills the input message for the bound values. Its layout is built once
    // and rebuilt only when a value needs another declaration than before
    // (a null keeps the declaration in use). Null when there are no parameters.
    IMessageMetadata *inputMessage()
    {
        using detail::call;
        const size_t count = inSlots.size();
        if (count == 0)
            return nullptr;
        inputs.resize(count);
        bool sameShape = message != nullptr;
        for (size_t i = 0; i < count; ++i) {
            Input &in = inputs[i];
            convert(int(i), values[i], in);
            // Without this a null would bring back the parameter's own shape and force a new
            // layout whenever nulls and values alternate.
            if (in.null && message)
                in.shape = shapes[i];
            // On the first run shapes is still empty; sameShape is false then, and the short
            // circuit keeps shapes[i] from being touched. The loop never stops early because each
            // value has to be converted anyway.
            sameShape = sameShape && in.shape == shapes[i];
        }
        if (!sameShape)
            layOutMessage();

        unsigned char *buffer = messageBuffer.data();
        for (size_t i = 0; i < count; ++i) {
            const Input &in = inputs[i];
            // -1 marks null. The indicator is written on each run, since the buffer still holds
            // the previous one.
            writeAt<short>(buffer + nullOffsets[i], in.null ? -1 : 0);
            if (in.null)
                continue;
            unsigned char *p = buffer + offsets[i];
            if (in.scalarSize) {
                std::memcpy(p, in.scalar, in.scalarSize);
            } else {
                // "abc" is stored as the length 3 followed by three bytes. Older bytes behind it
                // may remain, as the length word excludes them.
                writeAt<quint16>(p, quint16(in.bytes.size()));
                std::memcpy(p + 2, in.bytes.constData(), size_t(in.bytes.size()));
            }
        }
        return message;
    }

    // Declares the input message after the shapes of `inputs`.
    void layOutMessage()
    {
        using detail::call;
        const unsigned count = unsigned(inputs.size());
        // Starting from the prepared input metadata gives a builder with the right number of
        // items; each is then overridden with the shape of its value.
        detail::Ref<IMetadataBuilder> builder(call([&](auto w) { return inMeta->getBuilder(w); }));
        for (unsigned i = 0; i < count; ++i) {
            const Shape &sh = inputs[i].shape;
            call([&](auto w) { builder->setType(w, i, sh.type); });
            call([&](auto w) { builder->setLength(w, i, sh.length); });
            call([&](auto w) { builder->setScale(w, i, sh.scale); });
            call([&](auto w) { builder->setCharSet(w, i, sh.charset); });
            call([&](auto w) { builder->setSubType(w, i, sh.subType); });
        }
        detail::Ref<IMessageMetadata> meta(call([&](auto w) { return builder->getMetadata(w); }));
        shapes.resize(count);
        offsets.resize(count);
        nullOffsets.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            shapes[i] = inputs[i].shape;
            // Offsets are known only once the metadata is built, because the engine decides on
            // order and alignment.
            offsets[i] = call([&](auto w) { return meta->getOffset(w, i); });
            nullOffsets[i] = call([&](auto w) { return meta->getNullOffset(w, i); });
        }
        messageBuffer.assign(call([&](auto w) { return meta->getMessageLength(w); }), 0);
        // The former layout is let go only when the new one and its buffer are ready.
        detail::release(message);
        message = meta.take();
    }

    ColumnInfo columnInfo(unsigned i, const Slot &s) const
    {
        using detail::call;
        ColumnInfo c;
        c.field = QString::fromUtf8(call([&](auto w) { return outMeta->getField(w, i); }));
        c.name = QString::fromUtf8(call([&](auto w) { return outMeta->getAlias(w, i); }));
        c.relation = QString::fromUtf8(call([&](auto w) { return outMeta->getRelation(w, i); }));
        c.nullable = call([&](auto w) { return outMeta->isNullable(w, i); });
        // An expression or column without an alias falls back to its field name; this name is the
        // one columnIndex() searches.
        if (c.name.isEmpty())
            c.name = c.field;
        c.length = int(s.length);
        switch (s.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // The engine's scale is a negative power of ten, so -2 is reported as Decimal with
            // scale 2.
            c.type = s.scale < 0 ? ColumnType::Decimal : ColumnType::Integer;
            c.scale = -s.scale;
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: c.type = ColumnType::Float; break;
        case SQL_TEXT:
        case SQL_VARYING:
            c.type = ColumnType::Text;
            c.fixed = s.type == SQL_TEXT;
            // Metadata gives bytes. A CHAR(10) in UTF8 has length 40, and 40 / 4 gives back 10
            // characters; text() relies on this figure to cut the padding.
            c.length = int(s.length / bytesPerChar(s.charset));
            break;
        case SQL_TYPE_DATE: c.type = ColumnType::Date; break;
        case SQL_TYPE_TIME: c.type = ColumnType::Time; break;
        case SQL_TIMESTAMP: c.type = ColumnType::Timestamp; break;
        case SQL_BLOB: c.type = s.subType == 1 ? ColumnType::TextBlob : ColumnType::Blob; break;
        case SQL_BOOLEAN: c.type = ColumnType::Boolean; break;
        default: c.type = ColumnType::Other;
        }
        return c;
    }

    // The text of a CHAR/VARCHAR column. Under a UTF8 connection the engine
    // pads CHAR(n) to its byte length; the padding past n characters is cut.
    QString text(int index, const Slot &s) const
    {
        const QByteArray raw = rawText(s);
        QString t = decodeText(raw.constData(), raw.size(), s.charset);
        const qsizetype chars = columns[size_t(index)].length;
        // A CHAR(3) holding "ab" arrives in UTF8 as 12 bytes, "ab" and ten spaces, and is cut to
        // "ab ". Only spaces are removed, so text whose QString is longer than the column, as with
        // surrogate pairs, keeps all its characters.
        if (s.type == SQL_TEXT && t.size() > chars) {
            qsizetype end = t.size();
            while (end > chars && t[end - 1] == u' ')
                --end;
            t.truncate(end);
        }
        return t;
    }
};

Statement::Statement(Transaction &transaction, const QString &sql)
    : d(std::make_unique<Impl>())
{
    // Sharing the state, not the Transaction object, lets the statement notice later that the
    // transaction has ended.
    d->tx = transaction.d;
    if (!d->tx)
        throw Error(QStringLiteral("the transaction is not active"));
    ITransaction *tra = d->tx->require();
    const PositionalSql mapped = toPositional(sql);
    d->markers = mapped.markers;
    const QByteArray text = mapped.sql.toUtf8();

    Status st;
    // The 3 is the SQL dialect. Each handle is stored in the Impl at once, so its destructor
    // releases them if a later step of this constructor throws.
    d->statement = d->attachment()->prepare(st.get(), tra, unsigned(text.size()), text.constData(), 3,
                                            IStatement::PREPARE_PREFETCH_METADATA);
    if (st.failed()) {
        detail::release(d->statement);
        throw st.error();
    }
    using detail::call;
    d->type = call([&](auto w) { return d->statement->getType(w); });
    d->inMeta = call([&](auto w) { return d->statement->getInputMetadata(w); });
    d->outMeta = call([&](auto w) { return d->statement->getOutputMetadata(w); });
    // Ending the transaction by SQL would bypass TxState, which would go on treating it as active
    // and keep its cursors registered.
    if (d->type == isc_info_sql_stmt_start_trans || d->type == isc_info_sql_stmt_commit
        || d->type == isc_info_sql_stmt_rollback)
        throw Error(QStringLiteral("transactions are controlled through db::Transaction, not SQL"));

    const unsigned inCount = call([&](auto w) { return d->inMeta->getCount(w); });
    const unsigned outCount = call([&](auto w) { return d->outMeta->getCount(w); });
    // If the text scan and the engine disagree on the number of parameters, values would land in
    // the wrong places, so the statement is refused.
    if (inCount != unsigned(d->markers.size()))
        throw Error(QStringLiteral("the statement has %1 parameters but %2 markers were found")
                        .arg(inCount).arg(d->markers.size()));
    for (unsigned i = 0; i < inCount; ++i)
        d->inSlots.push_back(describe(d->inMeta, i));
    d->values.resize(inCount);
    // For ":A + :B + :A" the entry A gets positions 0 and 2, and B gets 1. Plain "?" markers stay
    // out of the table and can be bound by index only.
    for (qsizetype i = 0; i < d->markers.size(); ++i)
        if (!d->markers[i].isEmpty())
            d->byName[d->markers[i]].push_back(int(i));
    for (unsigned i = 0; i < outCount; ++i) {
        d->outSlots.push_back(describe(d->outMeta, i));
        d->columns.push_back(d->columnInfo(i, d->outSlots.back()));
    }
    const unsigned rowSize = call([&](auto w) { return d->outMeta->getMessageLength(w); });
    // One buffer serves all rows; each fetch overwrites the one before.
    d->row.assign(rowSize, 0);
}

Statement::~Statement() = default;
// A move hands over the Impl pointer and not its content, so the address kept in the transaction's
// cursor list stays valid.
Statement::Statement(Statement &&) noexcept = default;
Statement &Statement::operator=(Statement &&) noexcept = default;

int Statement::parameterCount() const
{
    return int(d->markers.size());
}

QStringList Statement::parameterNames() const
{
    QStringList names;
    // Lists each name once, in order of first appearance, so the result can be shorter than
    // parameterCount().
    for (const QString &m : d->markers)
        if (!m.isEmpty() && !names.contains(m))
            names << m;
    return names;
}

bool Statement::hasParameter(const QString &name) const
{
    return d->markers.contains(name.toUpper());
}

void Statement::bind(int index, const QVariant &value)
{
    // The index counts every marker from 0, so a name that occurs twice has two indexes and this
    // sets only one of them.
    if (index < 0 || index >= int(d->values.size()))
        throw Error(QStringLiteral("parameter %1 out of range").arg(index));
    d->values[size_t(index)] = value;
}

void Statement::bind(const QString &name, const QVariant &value)
{
    // The name is tried as given first, which spares the upper-casing when the caller already
    // writes it in capitals.
    auto it = d->byName.constFind(name);
    if (it == d->byName.cend())
        it = d->byName.constFind(name.toUpper());
    if (it == d->byName.cend())
        throw Error(QStringLiteral("no parameter named %1").arg(name));
    for (const int i : *it)
        d->values[size_t(i)] = value;
}

void Statement::clearBindings()
{
    // An invalid variant is sent as NULL. The same holds for a parameter never bound, while bound
    // values stay in place from one execute() to the next.
    for (QVariant &v : d->values)
        v = QVariant();
}

void Statement::execute()
{
    ITransaction *tra = d->tx->require();
    // The earlier result is dropped before anything new starts, so a failed run leaves no old row
    // to read.
    d->closeCursorQuietly();
    d->affected = -1;
    d->affectedPending = false;

    // Must come before the buffer's address is taken, because a new layout can reallocate it.
    IMessageMetadata *inMessage = d->inputMessage();
    unsigned char *input = inMessage ? d->messageBuffer.data() : nullptr;
    Status &st = d->status;
    st.reset();
    if (d->selects()) {
        d->cursor = d->statement->openCursor(st.get(), tra, inMessage, input, d->outMeta, 0);
        // Registered only after success, so the transaction state never tries to close a cursor
        // that did not open.
        if (!st.failed())
            d->tx->cursors.push_back(d.get());
    } else {
        // Statements such as EXECUTE PROCEDURE or INSERT with RETURNING deliver their row together
        // with the execution, without a cursor.
        const bool output = !d->columns.empty();
        d->statement->execute(st.get(), tra, inMessage, input,
                              output ? d->outMeta : nullptr, output ? d->row.data() : nullptr);
        if (!st.failed()) {
            d->rowPending = output;
            d->affectedPending = true;
        }
    }
    if (st.failed()) {
        detail::release(d->cursor);
        d->rowPending = false;
        throw st.error();
    }
}

bool Statement::next()
{
    d->tx->require();
    // The row is already in the buffer and is given out once; as there is no cursor, the following
    // call returns false.
    if (d->rowPending) {
        d->rowPending = false;
        d->onRow = true;
        return true;
    }
    if (!d->cursor) {
        d->onRow = false;
        return false;
    }
    Status st;
    const int r = d->cursor->fetchNext(st.get(), d->row.data());
    if (st.failed()) {
        d->onRow = false;
        throw st.error();
    }
    if (r == IStatus::RESULT_OK) {
        d->onRow = true;
        return true;
    }
    // The end of the rows closes the cursor and clears onRow, so the last row can't be read any
    // more and further calls keep returning false.
    d->closeCursorQuietly();
    return false;
}

void Statement::close()
{
    d->closeCursorQuietly();
}

qint64 Statement::rowsAffected() const
{
    // The count costs a call to the engine, so it is fetched on the first request and then
    // remembered. The result is -1 before any execute, after a select, and when the engine can't
    // tell.
    if (d->affectedPending) {
        d->affectedPending = false;
        Status st;
        const ISC_UINT64 n = d->statement->getAffectedRecords(st.get());
        d->affected = st.failed() ? -1 : qint64(n);
    }
    return d->affected;
}

bool Statement::isSelect() const
{
    return d->selects();
}

int Statement::columnCount() const
{
    return int(d->columns.size());
}

ColumnInfo Statement::column(int index) const
{
    d->checkColumn(index);
    return d->columns[size_t(index)];
}

QString Statement::columnName(int index) const
{
    return column(index).name;
}

int Statement::columnIndex(const QString &name) const
{
    // Case is ignored and the first match wins, so of two columns with the same name the second
    // can be reached by index only.
    for (size_t i = 0; i < d->columns.size(); ++i)
        if (d->columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int Statement::indexOf(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("no column named %1").arg(name));
    return i;
}

bool Statement::isNull(int index) const
{
    return d->nullAt(d->current(index));
}

QVariant Statement::value(int index) const
{
    const Slot &s = d->current(index);
    if (d->nullAt(s))
        return {};
    switch (d->columns[size_t(index)].type) {
    case ColumnType::Integer:
        // Narrow integers become int and 64-bit ones qlonglong, so the variant's type follows the
        // column and not the size of the value.
        if (s.type == SQL_INT64)
            return QVariant(qlonglong(d->scaledValue(s)));
        return QVariant(int(d->scaledValue(s)));
    // Uses the exact reader, so a column with more decimals than Money holds throws here.
    case ColumnType::Decimal: return QVariant::fromValue(toMoney(index));
    case ColumnType::Float: return toDouble(index);
    case ColumnType::Text:
    case ColumnType::TextBlob: return toString(index);
    case ColumnType::Date: return toDate(index);
    case ColumnType::Time: return toTime(index);
    case ColumnType::Timestamp: return toDateTime(index);
    case ColumnType::Blob: return toBytes(index);
    case ColumnType::Boolean: return readAt<FB_BOOLEAN>(d->data(s)) != FB_FALSE;
    case ColumnType::Other: break;
    }
    d->wrongKind(index, "a value");
}

qint64 Statement::toInt64(int index) const
{
    const Slot &s = d->current(index);
    // A scaled column is refused, since 12.34 would otherwise come out as 1234. The type is
    // checked before null, so a wrong call fails on every row and not just on those with a value.
    if (!isIntegerType(s.type) || s.scale != 0)
        d->wrongKind(index, "an integer");
    return d->nullAt(s) ? 0 : d->scaledValue(s);
}

int Statement::toInt(int index) const
{
    const qint64 v = toInt64(index);
    // toInt64() has read the full width, so a value that does not fit is reported and not cut off.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw Error(QStringLiteral("column %1: value out of range").arg(d->columns[size_t(index)].name));
    return int(v);
}

core::Money Statement::toMoney(int index) const
{
    const Slot &s = d->current(index);
    // Without a stated rounding a binary value has no exact amount, so the caller must choose the
    // overload that takes one.
    if (isFloatType(s.type))
        throw Error(QStringLiteral("column %1 is FLOAT or DOUBLE PRECISION: cast it to NUMERIC in the SQL "
                                   "or read it with a named rounding")
                        .arg(d->columns[size_t(index)].name));
    if (!isIntegerType(s.type) || s.scale > 0 || s.scale < -core::Money::Decimals)
        d->wrongKind(index, "money");
    return toMoney(index, core::Money::Rounding::HalfEven); // exact: no digit past the 4th decimal
}

core::Money Statement::toMoney(int index, core::Money::Rounding r) const
{
    const Slot &s = d->current(index);
    const QString &name = d->columns[size_t(index)].name;
    if (isFloatType(s.type)) {
        if (d->nullAt(s))
            return {};
        // The two overloads differ: a FLOAT goes through its shortest decimal and a DOUBLE through
        // 15 digits, so a FLOAT must not be widened first.
        const auto m = s.type == SQL_FLOAT ? moneyFromDecimal(readAt<float>(d->data(s)), r)
                                           : moneyFromDecimal(readAt<double>(d->data(s)), r);
        if (!m)
            throw Error(QStringLiteral("column %1: value out of range").arg(name));
        return *m;
    }
    if (!isIntegerType(s.type) || s.scale > 0)
        d->wrongKind(index, "money");
    if (d->nullAt(s))
        return {};
    try {
        // The stored 12345 with scale -3 stands for 12.345. Decimals beyond those Money keeps are
        // rounded with r.
        return core::Money::fromScaled(d->scaledValue(s), -s.scale, r);
    } catch (const std::exception &) {
        throw Error(QStringLiteral("column %1: value out of range").arg(name));
    }
}

double Statement::toDouble(int index) const
{
    const Slot &s = d->current(index);
    if (d->nullAt(s)) {
        // The null branch checks the type too, so that reading a text column as a number fails
        // even when it is null.
        if (!isFloatType(s.type) && !isIntegerType(s.type))
            d->wrongKind(index, "a number");
        return 0.0;
    }
    switch (s.type) {
    case SQL_FLOAT: {
        // The float's own decimal, so that a stored 2.675 does not widen to 2.67499995.
        const QByteArray text = decimalText(readAt<float>(d->data(s))).toLatin1();
        double v = 0;
        std::from_chars(text.constData(), text.constData() + text.size(), v);
        return v;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return readAt<double>(d->data(s));
    case SQL_SHORT:
    case SQL_LONG:
    // 1234 with scale -2 gives 1234 / 100 = 12.34, as near as a double can hold it.
    case SQL_INT64: return double(d->scaledValue(s)) / double(pow10(-s.scale));
    default: d->wrongKind(index, "a number");
    }
}

QDate Statement::toDate(int index) const
{
    const Slot &s = d->current(index);
    if (s.type != SQL_TYPE_DATE && s.type != SQL_TIMESTAMP)
        d->wrongKind(index, "a date");
    if (d->nullAt(s))
        return {};
    return decodeDate(readAt<ISC_DATE>(d->data(s))); // a timestamp starts with its date
}

QTime Statement::toTime(int index) const
{
    const Slot &s = d->current(index);
    if (s.type != SQL_TYPE_TIME && s.type != SQL_TIMESTAMP)
        d->wrongKind(index, "a time");
    if (d->nullAt(s))
        return {};
    // The date comes first in a timestamp, so the time is taken from its own member and not from
    // the start of the data.
    if (s.type == SQL_TIMESTAMP)
        return decodeTime(readAt<ISC_TIMESTAMP>(d->data(s)).timestamp_time);
    return decodeTime(readAt<ISC_TIME>(d->data(s)));
}

QDateTime Statement::toDateTime(int index) const
{
    const Slot &s = d->current(index);
    if (s.type != SQL_TYPE_DATE && s.type != SQL_TIMESTAMP)
        d->wrongKind(index, "a date and time");
    if (d->nullAt(s))
        return {};
    // A plain date becomes midnight at its start.
    if (s.type == SQL_TYPE_DATE)
        return QDateTime(decodeDate(readAt<ISC_DATE>(d->data(s))), QTime(0, 0));
    const auto ts = readAt<ISC_TIMESTAMP>(d->data(s));
    return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
}

QString Statement::toString(int index) const
{
    const Slot &s = d->current(index);
    // Only blobs of subtype 1 are text; the others have to be read with toBytes().
    if (s.type != SQL_TEXT && s.type != SQL_VARYING && !(s.type == SQL_BLOB && s.subType == 1))
        d->wrongKind(index, "text");
    if (d->nullAt(s))
        return {};
    if (s.type == SQL_BLOB) {
        const QByteArray raw = d->readBlob(s);
        return decodeText(raw.constData(), raw.size(), s.charset);
    }
    return d->text(index, s);
}

QString Statement::toTrimmedString(int index) const
{
    QString t = toString(index);
    qsizetype end = t.size();
    // Removes spaces at the end only, as CHAR padding leaves them; leading spaces, tabs and line
    // breaks stay.
    while (end > 0 && t[end - 1] == u' ')
        --end;
    t.truncate(end);
    return t;
}

QByteArray Statement::toBytes(int index) const
{
    const Slot &s = d->current(index);
    if (s.type != SQL_BLOB && s.type != SQL_TEXT && s.type != SQL_VARYING)
        d->wrongKind(index, "bytes");
    if (d->nullAt(s))
        return {};
    // Bytes are returned undecoded, so a CHAR keeps all the padding that toString() would cut.
    return s.type == SQL_BLOB ? d->readBlob(s) : d->rawText(s);
}

} // namespace db
