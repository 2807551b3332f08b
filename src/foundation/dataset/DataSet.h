#pragma once

#include "foundation/dataset/DataPacket.h"
#include "foundation/dataset/RecordSequence.h"

#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace ds {

class DataSet;
class DataSetMirror;
class Provider;
class Resolver;

// Reads and writes one field of a DataSet's current record. Writing needs
// the insert or edit state.
class Field
{
public:
    Field(DataSet *ds, int index) : m_ds(ds), m_index(index) {}

    int index() const { return m_index; }
    const FieldDef &def() const;
    QString name() const { return def().name; }
    FieldType type() const { return def().type; }

    const Value &value() const;
    bool isNull() const { return ds::isNull(value()); }
    qint32 asInteger() const { return toInteger(value()); }
    qint64 asInt64() const { return toInt64(value()); }
    core::Money asMoney() const { return toMoney(value()); }
    core::Money asMoney(core::Money::Rounding r) const { return toMoney(value(), r); }
    double asDouble() const { return toDouble(value()); }
    QString asString() const { return toText(value()); }
    bool asBoolean() const { return toBoolean(value()); }
    QDate asDate() const { return toDate(value()); }
    QTime asTime() const { return toTime(value()); }
    QDateTime asDateTime() const { return toDateTime(value()); }
    QByteArray asBytes() const { return toBytes(value()); }
    // The value as read, before the record's pending change.
    Value oldValue() const;

    void setValue(const Value &v);
    void setValue(const QString &s) { setValue(Value(s)); }
    void clear() { setValue(Value()); }
    void setInteger(qint64 v) { setValue(Value(v)); }
    void setMoney(core::Money v) { setValue(Value(v)); }
    void setDouble(double v) { setValue(Value(v)); }
    void setString(const QString &v) { setValue(Value(v)); }
    void setBoolean(bool v) { setValue(Value(v)); }
    void setDate(const QDate &v) { setValue(Value(v)); }
    void setTime(const QTime &v) { setValue(Value(v)); }
    void setDateTime(const QDateTime &v) { setValue(Value(v)); }
    void setBytes(const QByteArray &v) { setValue(Value(v)); }

private:
    DataSet *m_ds;
    int m_index;
};

struct SortField
{
    QString field;
    bool descending = false;
    bool caseInsensitive = false;
};

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false; // texts match when they begin with the value
};

// Told of every change to what a DataSet shows (rows are 0-based positions
// among the visible records). "About to" calls come before the change.
class DataSetObserver
{
public:
    virtual ~DataSetObserver() = default;
    virtual void aboutToReset() {}
    virtual void reset() {}
    virtual void aboutToInsertRow(int /*row*/) {}
    virtual void rowInserted(int /*row*/) {}
    virtual void aboutToRemoveRow(int /*row*/) {}
    virtual void rowRemoved(int /*row*/) {}
    virtual void rowChanged(int /*row*/) {}
    virtual void currentChanged(int /*row*/) {}   // -1 when there is no current record
    // A record's stored values or change-log status changed (post, delete,
    // revert, merge), before the visible rows and the cursor follow; the
    // record may be gone for good. Resets are not reported here.
    virtual void recordStored(int /*bookmark*/) {}
    virtual void dataSetDestroyed() {}
};

// An in-memory table with a cursor and a change log, in the manner of a
// client dataset. Record numbers count from 1 among the visible records
// (those not deleted and accepted by the filter, in the order of the sort).
class DataSet
{
public:
    enum class State { Inactive, Browse, Insert, Edit };
    using Filter = std::function<bool(const Row &)>;
    using Bookmark = int;

    DataSet();
    explicit DataSet(QList<FieldDef> defs);
    ~DataSet();
    DataSet(const DataSet &) = delete;
    DataSet &operator=(const DataSet &) = delete;

    // Structure
    void setFieldDefs(QList<FieldDef> defs); // while inactive
    const QList<FieldDef> &fieldDefs() const { return m_t.fields->defs; }
    int fieldCount() const { return m_t.fieldCount(); }
    int fieldIndex(const QString &name) const { return m_t.fields->indexOf(name); } // -1 when absent
    Field fieldByName(const QString &name);  // DataSetError when absent
    Field field(int index);
    // The current record as read-only values (the edit buffer while editing);
    // all null on an empty data set.
    Row current() const;

    // Life cycle. With a provider, open() fetches through it; without one it
    // makes an empty in-memory table of the field definitions.
    void setProvider(Provider *provider) { m_provider = provider; }
    Provider *provider() const { return m_provider; }
    void open();
    void close(); // discards rows and change log
    void refresh(); // close and open
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    void emptyDataSet(); // removes every record and the change log

    DataPacket data() const;  // rows and change log
    DataPacket delta() const; // pending changes only
    void setData(const DataPacket &packet); // replaces structure, rows and change log; opens

    // Cursor (Delphi rules: first() sets bof, last() sets eof, next() on the
    // last record sets eof and stays, prior() on the first sets bof)
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const; // 1-based; 0 when empty or while inserting
    void setRecNo(int recNo); // out of range: no move
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();
    void prior();
    // A record's identity, valid until the data set is closed or reloaded;
    // -1 when there is no current record.
    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark b); // false when the record is not visible

    // Editing. Moving the cursor while editing posts first (a record left
    // untouched in insert is cancelled), as do locate and applyUpdates.
    void insert();  // a new record before the current one
    void append();  // a new record at the end
    void edit();    // on an empty data set: insert
    void post();
    void cancel();
    void remove();  // the current record; in insert: cancel
    void appendRecord(const std::vector<Value> &values); // append, set each field in order, post
    bool isModified() const { return m_modified; }

    // Change log
    int changeCount() const;
    RowStatus updateStatus() const; // of the current record
    void mergeChangeLog();
    void cancelUpdates();
    void revertRecord(); // undoes the pending change of the current record
    int applyUpdates(int maxErrors = -1); // through the provider; failures counted

    // Views
    void setFilter(Filter filter);
    void clearFilter();
    bool isFiltered() const { return bool(m_filter); }
    void setSort(std::vector<SortField> fields);
    void clearSort() { setSort({}); }
    const std::vector<SortField> &sort() const { return m_sortFields; }
    bool locate(const QStringList &fields, const std::vector<Value> &values, LocateOptions options = {});
    bool locate(const QString &field, const Value &value, LocateOptions options = {});

    // Aggregates over the visible records; nulls are skipped.
    Value sum(const QString &field) const; // Money, qint64 or double after the field's type
    core::Money sumMoney(const QString &field) const;
    int count(const QString &field) const;
    Value min(const QString &field) const;
    Value max(const QString &field) const;

    // Visible records by 0-based position, for grids.
    const Value &valueAt(int row, int field) const;
    Row rowAt(int row) const;
    int currentRow() const { return m_pos; }

    void addObserver(DataSetObserver *o);
    void removeObserver(DataSetObserver *o);

private:
    friend class Field;
    friend class DataSetMirror;
    friend class PacketReader;
    friend class Provider;
    friend class Resolver;
    struct SortKey { int field; bool descending; bool caseInsensitive; };

    void checkActive() const;
    void checkBrowseMode();
    const Value &currentValue(int field) const;
    void setFieldValue(int field, const Value &v);
    Value oldFieldValue(int field) const;
    void beginNew(bool appending);
    void checkRequired(const std::vector<Value> &values) const;

    // Provider's bulk load
    void loadBegin(QList<FieldDef> defs);
    Value *loadRow();
    void loadEnd();

    // Resolver's access to the change log
    std::vector<int> pendingRecords() const; // in the order of their first change
    void mergeRecord(int rid);

    void logAdd(int rid);  // a record that got a pending change
    void logDrop(int rid); // before a record leaves the change log
    void stored(int rid);
    void kill(int rid);    // gone for good: out of the natural order and the change log
    int currentRecord() const { return m_view.at(m_pos); }
    int viewPositionFor(int rid) const; // where a visible record not in the view goes
    void removeFromView(int pos);       // and moves the cursor as a deletion does
    int locateSorted(const std::vector<int> &fields, const std::vector<Value> &keys,
                     const std::function<bool(const Value *)> &matches, LocateOptions options) const;
    DataPacket packetOf(const std::vector<int> &records) const; // with their original values
    std::vector<SortKey> resolveSortKeys() const;
    bool accepts(int rid) const;
    int compareRecords(const Value *a, const Value *b) const;
    int sortedPosition(int rid) const; // among the view without rid
    void rebuildView(int keepRecord);
    void viewInsert(int pos, int rid);
    void viewRemove(int pos);
    void placeAfterChange(int rid);
    void setPos(int pos, bool force = false);
    void setEdges(bool bof, bool eof) { m_bof = bof; m_eof = eof; }
    void restoreOriginal(int rid);
    void discardAll();
    template<typename F> void notify(F f) const;

    detail::Table m_t;
    detail::RecordSequence m_order; // every record not dead, deleted ones too, in natural order
    detail::RecordSequence m_view;  // visible records in display order
    std::map<quint32, int> m_log;   // records with a pending change, by the order of their first change
    quint64 m_version = 0;          // counts changes of the stored records
    State m_state = State::Inactive;
    int m_pos = -1;           // index into m_view
    bool m_bof = true;
    bool m_eof = true;
    quint32 m_seq = 0;

    std::vector<Value> m_nulls;  // the values of "no record"
    std::vector<Value> m_buffer; // record being inserted or edited
    bool m_modified = false;
    int m_insertBefore = -1;     // record the new one goes before; -1 at the end

    Filter m_filter;
    std::vector<SortField> m_sortFields;
    std::vector<SortKey> m_sortKeys;

    Provider *m_provider = nullptr;
    std::vector<DataSetObserver *> m_observers;
};

} // namespace ds
