/*
 * Keeps a table of records in memory, with a cursor, an edit buffer, a change log, and a filtered
 * and sorted view. A record's id is its index in m_t; m_order lists the ids in natural order,
 * m_view the visible ones, and m_log those with changes not yet merged. Edits go into m_buffer and
 * reach the table in post(), which logs the record, then puts it where filter and sort want it.
 * Most operations first call checkBrowseMode(), so an edit in progress is posted or dropped before
 * the cursor or the view moves. Observers hear of each step through notify().
 */
#include "foundation/dataset/DataSet.h"

#include "foundation/dataset/Provider.h"

#include <algorithm>
#include <iterator>

namespace ds {

// std::vector moves its elements when it grows only if the move cannot throw; otherwise it copies
// them. post() also moves the buffer over a stored record, where a throw halfway would leave a
// mixed row.
static_assert(std::is_nothrow_move_constructible_v<Value>);

namespace {

QString closedText() { return QStringLiteral("Cannot perform this operation on a closed dataset"); }
QString notEditingText() { return QStringLiteral("Dataset not in edit or insert mode"); }

// The held types must agree too: an integer 1 and a double 1.0 count as different here, whatever
// compareValues() makes of them.
bool sameValue(const Value &a, const Value &b)
{
    return a.index() == b.index() && compareValues(a, b) == 0;
}

} // namespace

// Field

const FieldDef &Field::def() const
{
    // A Field holds the data set and an index, not a definition: after new definitions are set,
    // the same index reads the new list.
    return m_ds->m_t.fields->defs.at(m_index);
}

// The reference leads into the buffer, the table or the row of empty values. Copy the value before
// posting, moving data or closing.
const Value &Field::value() const
{
    return m_ds->currentValue(m_index);
}

Value Field::oldValue() const
{
    return m_ds->oldFieldValue(m_index);
}

void Field::setValue(const Value &v)
{
    m_ds->setFieldValue(m_index, v);
}

// DataSet

DataSet::DataSet() = default;

DataSet::DataSet(QList<FieldDef> defs)
{
    setFieldDefs(std::move(defs));
}

// Observers are told while the members still exist, before any of them is destroyed.
DataSet::~DataSet()
{
    notify([](DataSetObserver *o) { o->dataSetDestroyed(); });
}

template<typename F>
void DataSet::notify(F f) const
{
    if (m_observers.empty())
        return;
    // Iterates over a copy, so a callback may add or remove observers without invalidating the
    // loop; one that is added hears from the next event on.
    const std::vector<DataSetObserver *> observers = m_observers;
    for (DataSetObserver *o : observers)
        f(o);
}

// Adding the same observer twice has no further effect, so it is called once per event. Only the
// pointer is kept.
void DataSet::addObserver(DataSetObserver *o)
{
    if (std::find(m_observers.begin(), m_observers.end(), o) == m_observers.end())
        m_observers.push_back(o);
}

void DataSet::removeObserver(DataSetObserver *o)
{
    std::erase(m_observers, o);
}

// Only a closed set may change its fields, because the cells are laid out in runs of fieldCount()
// values. A new Fields object is made instead of altering the old one, which packets handed out
// earlier may still share. m_nulls is the row shown when there is no current record.
void DataSet::setFieldDefs(QList<FieldDef> defs)
{
    if (isActive())
        throw DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_t.fields = std::make_shared<detail::Fields>(std::move(defs));
    m_nulls.assign(size_t(fieldCount()), Value());
}

Field DataSet::fieldByName(const QString &name)
{
    return Field(this, m_t.fields->require(name));
}

Field DataSet::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw DataSetError(QStringLiteral("Field index %1 out of range").arg(index));
    return Field(this, index);
}

Row DataSet::current() const
{
    checkActive();
    // The buffer must be tested before m_pos: during an insert m_pos still points at the record
    // the cursor was on. The Row only points at the values, so it holds until they next change.
    if (m_state == State::Insert || m_state == State::Edit)
        return Row(m_t.fields.get(), m_buffer.data());
    if (m_pos < 0)
        return Row(m_t.fields.get(), m_nulls.data());
    return Row(m_t.fields.get(), m_t.record(currentRecord()));
}

const Value &DataSet::currentValue(int field) const
{
    checkActive();
    if (field < 0 || field >= fieldCount())
        throw DataSetError(QStringLiteral("Field index %1 out of range").arg(field));
    if (m_state == State::Insert || m_state == State::Edit)
        return m_buffer[size_t(field)];
    if (m_pos < 0)
        return m_nulls[size_t(field)];
    return m_t.record(currentRecord())[field];
}

void DataSet::setFieldValue(int field, const Value &v)
{
    checkActive();
    if (m_state != State::Insert && m_state != State::Edit)
        throw DataSetError(notEditingText());
    // The value is converted to the field's type before it enters the buffer; the stored record
    // stays untouched until post().
    m_buffer[size_t(field)] = coerce(v, m_t.fields->defs.at(field));
    m_modified = true;
    // A record being inserted has no row in the view yet, so there is no row to report.
    if (m_state == State::Edit)
        notify([this](DataSetObserver *o) { o->rowChanged(m_pos); });
}

// The value as read, not as last posted. A cell read as 5, posted as 7 and now being edited to 9
// gives 5, from the saved originals. An unmodified record is its own original, and an inserted one
// has no old value.
Value DataSet::oldFieldValue(int field) const
{
    checkActive();
    if (m_state == State::Insert || m_pos < 0)
        return {};
    const int rid = currentRecord();
    if (m_t.meta[size_t(rid)].status == RowStatus::Inserted)
        return {};
    const auto it = m_t.originals.find(rid);
    const Value *values = it == m_t.originals.end() ? m_t.record(rid) : it->second.data();
    return values[field];
}

void DataSet::checkActive() const
{
    if (m_state == State::Inactive)
        throw DataSetError(closedText());
}

// Ends an edit or insert: with changes it is posted, untouched it is dropped, so an insert nobody
// filled in leaves no record. post() can throw, for instance on an empty required field; the
// caller's operation then does not take place and the edit goes on.
void DataSet::checkBrowseMode()
{
    checkActive();
    if (m_state == State::Insert || m_state == State::Edit) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

// Life cycle

void DataSet::open()
{
    if (isActive())
        return;
    // With a provider the opening is left to it; without one the set opens empty, with the fields
    // already defined.
    if (m_provider) {
        m_provider->open(*this);
        return;
    }
    discardAll();
    loadEnd();
}

// Drops an edit in progress and all pending changes without posting them; the field definitions
// stay. aboutToReset goes out while the rows are still there, reset once they are gone.
void DataSet::close()
{
    if (!isActive())
        return;
    notify([](DataSetObserver *o) { o->aboutToReset(); });
    discardAll();
    m_view.clear();
    m_state = State::Inactive;
    m_pos = -1;
    setEdges(true, true);
    notify([](DataSetObserver *o) { o->reset(); });
    notify([](DataSetObserver *o) { o->currentChanged(-1); });
}

// Loads again from the start, so pending changes are lost. A set without a provider comes back
// empty.
void DataSet::refresh()
{
    close();
    open();
}

// Leaves m_view, m_pos and m_state alone. A caller whose view is not already empty must clear or
// rebuild it next, because it still lists ids of records that no longer exist. Ids and sequence
// numbers start again from 0.
void DataSet::discardAll()
{
    m_t.cells.clear();
    m_t.meta.clear();
    m_t.originals.clear();
    m_order.clear();
    m_log.clear();
    m_buffer.clear();
    m_modified = false;
    m_seq = 0;
    ++m_version;
}

// The set stays open and the rows go without being logged as deletions, so nothing is left
// pending.
void DataSet::emptyDataSet()
{
    checkActive();
    m_state = State::Browse;
    discardAll();
    rebuildView(-1);
}

// Records come in natural order whatever the filter and sort, pending deletions included, so
// setData() can restore the change log from them. Values still in the edit buffer are not part of
// it.
DataPacket DataSet::data() const
{
    if (!isActive())
        return DataPacket();
    std::vector<int> live;
    live.reserve(size_t(m_order.size()));
    m_order.forEach([&](int rid) {
        if (!m_t.meta[size_t(rid)].dead)
            live.push_back(rid);
    });
    return packetOf(live);
}

DataPacket DataSet::delta() const
{
    if (!isActive())
        return DataPacket();
    return packetOf(pendingRecords());
}

// Records are renumbered by their place in the list, so the originals need new keys: for records 4
// and 7 the new ids are 0 and 1, and the originals of 7 are filed under 1. Status and sequence
// number travel along in the meta data.
DataPacket DataSet::packetOf(const std::vector<int> &records) const
{
    auto t = std::make_shared<detail::Table>();
    t->fields = m_t.fields;
    const int n = fieldCount();
    t->cells.reserve(records.size() * size_t(n));
    t->meta.reserve(records.size());
    for (int rid : records) {
        const int id = int(t->meta.size());
        const Value *rec = m_t.record(rid);
        t->cells.insert(t->cells.end(), rec, rec + n);
        t->meta.push_back(m_t.meta[size_t(rid)]);
        if (const auto it = m_t.originals.find(rid); it != m_t.originals.end())
            t->originals.emplace(id, it->second);
    }
    return DataPacket(std::move(t));
}

void DataSet::setData(const DataPacket &packet)
{
    close();
    // Copies the packet's rows, so editing here does not touch the packet or others that share it.
    m_t = *packet.d;
    m_nulls.assign(size_t(fieldCount()), Value());
    if (packet.isNull())
        return;
    std::vector<int> order;
    order.reserve(m_t.meta.size());
    m_log.clear();
    m_seq = 0;
    for (size_t i = 0; i < m_t.meta.size(); ++i) {
        const auto &m = m_t.meta[i];
        if (m.dead)
            continue;
        order.push_back(int(i));
        // Numbering goes on after the highest one found: with pending changes 3 and 5, m_seq
        // becomes 6, so a new change cannot collide with a log entry.
        m_seq = std::max(m_seq, m.seq + 1);
        if (m.status != RowStatus::Unmodified)
            m_log.emplace(m.seq, int(i));
    }
    m_order.assign(order);
    ++m_version;
    loadEnd();
}

// Cursor

int DataSet::recordCount() const
{
    checkActive();
    return m_view.size();
}

// Counts from 1. A closed set, an insert and a missing current record (m_pos is -1) all give 0.
int DataSet::recNo() const
{
    if (m_state == State::Inactive || m_state == State::Insert)
        return 0;
    return m_pos + 1;
}

// force announces a change of record under an unchanged position: when row 2 of five is removed,
// the next record slides into position 2.
void DataSet::setPos(int pos, bool force)
{
    if (pos == m_pos && !force)
        return;
    m_pos = pos;
    notify([pos](DataSetObserver *o) { o->currentChanged(pos); });
}

void DataSet::setRecNo(int recNo)
{
    checkBrowseMode();
    // Tested after checkBrowseMode(), because posting can change the number of visible rows. A
    // number out of range leaves the cursor where it is.
    if (recNo < 1 || recNo > m_view.size())
        return;
    setPos(recNo - 1);
    setEdges(false, false);
}

void DataSet::first()
{
    checkBrowseMode();
    setPos(m_view.empty() ? -1 : 0);
    setEdges(true, m_view.empty());
}

void DataSet::last()
{
    checkBrowseMode();
    // An empty view gives -1, the position that means no current record.
    setPos(m_view.size() - 1);
    setEdges(m_view.empty(), true);
}

// m_eof is set by the attempt to step past the last row, not by reaching it. With three rows and
// the cursor on position 2, next() leaves it there and sets m_eof; a further call returns at once.
// A loop that runs until m_eof thus still handles the last row.
void DataSet::next()
{
    checkBrowseMode();
    if (m_eof)
        return;
    setEdges(false, false);
    if (m_pos + 1 < m_view.size())
        setPos(m_pos + 1);
    else
        m_eof = true;
}

// Mirror of next(): m_bof is set by a step back from the first row, not by arriving there.
void DataSet::prior()
{
    checkBrowseMode();
    if (m_bof)
        return;
    setEdges(false, false);
    if (m_pos > 0)
        setPos(m_pos - 1);
    else
        m_bof = true;
}

// The record's id and not its position, so it survives a new sort or filter. Loading again hands
// out ids from 0, and older bookmarks then lose their meaning.
DataSet::Bookmark DataSet::bookmark() const
{
    if (m_state == State::Inactive || m_pos < 0)
        return -1;
    return currentRecord();
}

bool DataSet::gotoBookmark(Bookmark b)
{
    checkBrowseMode();
    // A record hidden by the filter or deleted has no position, and the cursor stays where it was.
    const int pos = m_view.positionOf(b);
    if (pos < 0)
        return false;
    setPos(pos);
    setEdges(false, false);
    return true;
}

// Editing

void DataSet::beginNew(bool appending)
{
    checkBrowseMode();
    m_buffer.assign(size_t(fieldCount()), Value());
    m_modified = false;
    // The id is kept because post() needs the place of this record both in m_order and in m_view,
    // where its positions can differ. -1 means at the end: an append, or no current record.
    m_insertBefore = (!appending && m_pos >= 0) ? currentRecord() : -1;
    m_state = State::Insert;
}

void DataSet::insert()
{
    beginNew(false);
}

void DataSet::append()
{
    beginNew(true);
}

// Works on a copy of the record, so cancel() only has to drop the buffer. On an empty view it
// starts an insert instead, and during an edit or insert it does nothing.
void DataSet::edit()
{
    checkActive();
    if (m_state == State::Insert || m_state == State::Edit)
        return;
    if (m_view.empty()) {
        insert();
        return;
    }
    const Value *rec = m_t.record(currentRecord());
    m_buffer.assign(rec, rec + fieldCount());
    m_modified = false;
    m_state = State::Edit;
}

void DataSet::checkRequired(const std::vector<Value> &values) const
{
    const auto &defs = m_t.fields->defs;
    for (int i = 0; i < defs.size(); ++i) {
        if (defs[i].required && ds::isNull(values[size_t(i)]))
            throw DataSetError(QStringLiteral("Field '%1' must have a value").arg(defs[i].name));
    }
}

// Stores the buffer as a changed or a new record. The required fields are checked before anything
// is altered, so a failure there leaves the edit open with its values.
void DataSet::post()
{
    checkActive();
    if (m_state != State::Insert && m_state != State::Edit)
        throw DataSetError(notEditingText());
    checkRequired(m_buffer);
    const int n = fieldCount();

    if (m_state == State::Edit) {
        const int rid = currentRecord();
        Value *rec = m_t.record(rid);
        bool changed = false;
        // Posting equal values does not count as a change: the record keeps its status and gets no
        // log entry.
        for (int i = 0; i < n && !changed; ++i)
            changed = !sameValue(rec[i], m_buffer[size_t(i)]);
        if (changed) {
            auto &meta = m_t.meta[size_t(rid)];
            // Only the first change saves the original and takes a sequence number. Later ones
            // keep both, so the original remains the row as read; an inserted record stays
            // Inserted and needs no original.
            if (meta.status == RowStatus::Unmodified) {
                m_t.originals[rid].assign(rec, rec + n);
                meta.status = RowStatus::Modified;
                meta.seq = m_seq++;
                logAdd(rid);
            }
            std::move(m_buffer.begin(), m_buffer.end(), rec);
        }
        // Back to Browse before observers are called, so that they read the stored record and not
        // the emptied buffer.
        m_buffer.clear();
        m_modified = false;
        m_state = State::Browse;
        if (changed) {
            stored(rid);
            placeAfterChange(rid);
        } else
            notify([this](DataSetObserver *o) { o->rowChanged(m_pos); });
        return;
    }

    // The new id is the next index of the table, so the cells and the meta entry must be appended
    // together.
    const int rid = m_t.recordCount();
    m_t.cells.insert(m_t.cells.end(), std::make_move_iterator(m_buffer.begin()),
                     std::make_move_iterator(m_buffer.end()));
    m_t.meta.push_back({RowStatus::Inserted, false, m_seq++});
    logAdd(rid);
    m_buffer.clear();
    m_modified = false;
    m_state = State::Browse;
    // Natural order: before the record the insert started on, or at the end. This place is kept
    // even if a sort shows the record elsewhere.
    const int before = m_insertBefore >= 0 ? m_order.positionOf(m_insertBefore) : -1;
    m_order.insert(before >= 0 ? before : m_order.size(), rid);
    stored(rid);
    // A new record the filter rejects is stored and logged but gets no row; the cursor stays where
    // it was.
    if (!accepts(rid))
        return;
    int pos;
    // The sort decides first. Without one, the record goes in front of the row the insert started
    // on, if the cursor is still there, else to the end.
    if (!m_sortKeys.empty())
        pos = sortedPosition(rid);
    else if (m_insertBefore >= 0 && m_pos >= 0 && currentRecord() == m_insertBefore)
        pos = m_pos;
    else
        pos = m_view.size();
    viewInsert(pos, rid);
    setPos(pos, true);
    setEdges(false, false);
}

void DataSet::cancel()
{
    checkActive();
    // The state is kept aside because it must be Browse before rowChanged goes out, or observers
    // would read the emptied buffer.
    const State was = m_state;
    if (was != State::Insert && was != State::Edit)
        return;
    m_buffer.clear();
    m_modified = false;
    m_state = State::Browse;
    if (was == State::Edit)
        notify([this](DataSetObserver *o) { o->rowChanged(m_pos); });
}

void DataSet::remove()
{
    checkActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_view.empty())
        throw DataSetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // The edit is dropped, not posted: an empty required field must not prevent the deletion.
    if (m_state == State::Edit) {
        m_buffer.clear();
        m_modified = false;
        m_state = State::Browse;
    }
    const int pos = m_pos;
    const int rid = currentRecord();
    auto &meta = m_t.meta[size_t(rid)];
    // An inserted record vanishes without leaving a pending change. An unmodified one saves its
    // values and enters the log. A modified one is already logged under its first change and keeps
    // its saved original, so only the status changes.
    switch (meta.status) {
    case RowStatus::Inserted:
        kill(rid);
        break;
    case RowStatus::Unmodified: {
        const Value *rec = m_t.record(rid);
        m_t.originals[rid].assign(rec, rec + fieldCount());
        meta.status = RowStatus::Deleted;
        meta.seq = m_seq++;
        logAdd(rid);
        break;
    }
    case RowStatus::Modified:
        meta.status = RowStatus::Deleted;
        break;
    case RowStatus::Deleted:
        break;
    }
    stored(rid);
    removeFromView(pos);
}

// When the current row goes, the cursor takes the row that moves into its place, or the new last
// one: removing position 4 of five gives min(4, 3) = 3. If another row goes, viewRemove() has
// already kept the cursor on its record.
void DataSet::removeFromView(int pos)
{
    const bool wasCurrent = pos == m_pos;
    viewRemove(pos);
    if (!wasCurrent)
        return;
    const int size = m_view.size();
    setPos(size == 0 ? -1 : std::min(pos, size - 1), true);
    setEdges(size == 0, size == 0);
}

// The slot stays in the table, emptied, because removing it would shift the ids of all later
// records. logDrop() must run first: it ignores records that are dead or Unmodified, and its entry
// would stay behind.
void DataSet::kill(int rid)
{
    auto &meta = m_t.meta[size_t(rid)];
    if (meta.dead)
        return;
    logDrop(rid);
    meta.dead = true;
    meta.status = RowStatus::Unmodified;
    m_order.eraseId(rid);
    m_t.originals.erase(rid);
    Value *rec = m_t.record(rid);
    std::fill(rec, rec + fieldCount(), Value());
}

// Needs meta.seq to be set already, as it is the key of the entry.
void DataSet::logAdd(int rid)
{
    m_log.emplace(m_t.meta[size_t(rid)].seq, rid);
}

// Call it while the record still has its pending status; once that is reset, nothing is removed.
void DataSet::logDrop(int rid)
{
    const auto &meta = m_t.meta[size_t(rid)];
    if (meta.status == RowStatus::Unmodified || meta.dead)
        return;
    const auto it = m_log.find(meta.seq);
    if (it != m_log.end() && it->second == rid)
        m_log.erase(it);
}

// Follows a change to a record's stored values or status. kill() and restoreOriginal() do not
// announce themselves, so their callers do it here or rebuild the view.
void DataSet::stored(int rid)
{
    ++m_version;
    notify([rid](DataSetObserver *o) { o->recordStored(rid); });
}

// Fields beyond the given values stay empty. If a value or the post fails, the insert is cancelled
// so that no half-filled record stays in the buffer.
void DataSet::appendRecord(const std::vector<Value> &values)
{
    if (int(values.size()) > fieldCount())
        throw DataSetError(QStringLiteral("More values than fields"));
    append();
    try {
        for (size_t i = 0; i < values.size(); ++i)
            setFieldValue(int(i), values[i]);
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

// Change log

int DataSet::changeCount() const
{
    if (!isActive())
        return 0;
    // One per record, however often it was changed. An edit not yet posted does not count.
    return int(m_log.size());
}

RowStatus DataSet::updateStatus() const
{
    checkActive();
    if (m_state == State::Insert)
        return RowStatus::Inserted;
    if (m_pos < 0)
        return RowStatus::Unmodified;
    return m_t.meta[size_t(currentRecord())].status;
}

// A copy of the ids, because mergeRecord(), kill() and restoreOriginal() remove log entries while
// their callers loop over the result.
std::vector<int> DataSet::pendingRecords() const
{
    std::vector<int> out;
    out.reserve(m_log.size());
    for (const auto &[seq, rid] : m_log)
        out.push_back(rid);
    return out;
}

// Makes the current state the new starting point: a deletion becomes final, and other records keep
// their values, lose their original and become Unmodified. The view needs no change, since a
// deleted record has already left it.
void DataSet::mergeRecord(int rid)
{
    auto &meta = m_t.meta[size_t(rid)];
    if (meta.dead || meta.status == RowStatus::Unmodified)
        return;
    if (meta.status == RowStatus::Deleted) {
        kill(rid);
    } else {
        logDrop(rid);
        meta.status = RowStatus::Unmodified;
        m_t.originals.erase(rid);
    }
    stored(rid);
}

void DataSet::mergeChangeLog()
{
    checkBrowseMode();
    for (int rid : pendingRecords())
        mergeRecord(rid);
}

// Brings back the values as read, for modified and deleted records. Inserted ones have no original
// and are killed by the callers instead. The view is left to the caller.
void DataSet::restoreOriginal(int rid)
{
    logDrop(rid);
    const auto it = m_t.originals.find(rid);
    if (it != m_t.originals.end()) {
        std::move(it->second.begin(), it->second.end(), m_t.record(rid));
        m_t.originals.erase(it);
    }
    m_t.meta[size_t(rid)].status = RowStatus::Unmodified;
}

void DataSet::cancelUpdates()
{
    checkActive();
    cancel();
    const int keep = bookmark();
    for (int rid : pendingRecords()) {
        if (m_t.meta[size_t(rid)].status == RowStatus::Inserted)
            kill(rid);
        else
            restoreOriginal(rid);
    }
    // The record under the cursor may have been an insert that is now dead; the cursor then goes
    // to the first row. Deleted records reappear in their old natural place, because m_order never
    // gave them up.
    rebuildView(keep >= 0 && !m_t.meta[size_t(keep)].dead ? keep : -1);
}

void DataSet::revertRecord()
{
    checkActive();
    cancel();
    if (m_pos < 0)
        return;
    // Position and id are taken before kill(), and the view is corrected after it. A deleted
    // record is never current, so only two states need handling.
    const int pos = m_pos;
    const int rid = currentRecord();
    const RowStatus status = m_t.meta[size_t(rid)].status;
    if (status == RowStatus::Inserted) {
        kill(rid);
        stored(rid);
        removeFromView(pos);
    } else if (status == RowStatus::Modified) {
        restoreOriginal(rid);
        stored(rid);
        placeAfterChange(rid);
    }
}

int DataSet::applyUpdates(int maxErrors)
{
    // Posts an edit in progress first, so that its values are among the updates.
    checkBrowseMode();
    if (!m_provider)
        throw DataSetError(QStringLiteral("The data set has no provider"));
    return m_provider->applyUpdates(*this, maxErrors);
}

// Views

std::vector<DataSet::SortKey> DataSet::resolveSortKeys() const
{
    std::vector<SortKey> keys;
    for (const SortField &f : m_sortFields)
        keys.push_back({m_t.fields->require(f.field), f.descending, f.caseInsensitive});
    return keys;
}

// The filter sees the stored record, not the buffer, so a row does not disappear while it is being
// typed in.
bool DataSet::accepts(int rid) const
{
    const auto &m = m_t.meta[size_t(rid)];
    if (m.dead || m.status == RowStatus::Deleted)
        return false;
    return !m_filter || m_filter(Row(m_t.fields.get(), m_t.record(rid)));
}

// The first key that differs decides, and descending turns its sign. With A ascending and B
// descending, (1, 5) comes before (1, 3): A ties, and B gives 1, turned into -1.
int DataSet::compareRecords(const Value *a, const Value *b) const
{
    for (const SortKey &k : m_sortKeys) {
        const int c = compareValues(a[k.field], b[k.field], k.caseInsensitive);
        if (c != 0)
            return k.descending ? -c : c;
    }
    return 0;
}

int DataSet::sortedPosition(int rid) const
{
    // After the records that sort equal to it.
    const Value *rec = m_t.record(rid);
    // Binary search in a sorted view that must not contain the record itself. For 20 in 10, 20,
    // 20, 30: mid 2 is equal, so lo becomes 3; mid 3 is greater, so hi becomes 3; the result is 3.
    int lo = 0, hi = m_view.size();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (compareRecords(rec, m_t.record(m_view.at(mid))) < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int DataSet::viewPositionFor(int rid) const
{
    if (!m_sortKeys.empty())
        return sortedPosition(rid);
    // Before the next record in natural order that is visible.
    const int from = m_order.positionOf(rid);
    if (from >= 0) {
        const int next = m_order.findFrom(from + 1, [this](int other) { return m_view.contains(other); });
        if (next >= 0)
            return m_view.positionOf(m_order.at(next));
    }
    return m_view.size();
}

void DataSet::rebuildView(int keepRecord)
{
    // Built aside first: a failing filter or sort field changes nothing.
    std::vector<SortKey> keys = resolveSortKeys();
    // compareRecords() reads m_sortKeys, so the new keys must be in place while sorting; on
    // failure the old ones are swapped back.
    std::swap(m_sortKeys, keys);
    std::vector<int> view;
    try {
        view.reserve(size_t(m_order.size()));
        m_order.forEach([&](int rid) {
            if (accepts(rid))
                view.push_back(rid);
        });
        if (!m_sortKeys.empty()) {
            // Stable, so records with equal keys stay in natural order.
            std::stable_sort(view.begin(), view.end(), [this](int a, int b) {
                return compareRecords(m_t.record(a), m_t.record(b)) < 0;
            });
        }
    } catch (...) {
        std::swap(m_sortKeys, keys);
        throw;
    }
    // The cursor stays on keepRecord if that is still visible, otherwise it goes to the first row
    // with m_bof set.
    int pos = view.empty() ? -1 : 0;
    bool kept = false;
    if (keepRecord >= 0) {
        const auto it = std::find(view.begin(), view.end(), keepRecord);
        if (it != view.end()) {
            pos = int(it - view.begin());
            kept = true;
        }
    }
    notify([](DataSetObserver *o) { o->aboutToReset(); });
    m_view.assign(view);
    // Set directly and not through setPos(), so that currentChanged comes after reset, when
    // observers see the new rows.
    m_pos = pos;
    ++m_version;
    setEdges(m_view.empty() || !kept, m_view.empty());
    notify([](DataSetObserver *o) { o->reset(); });
    notify([pos](DataSetObserver *o) { o->currentChanged(pos); });
}

void DataSet::viewInsert(int pos, int rid)
{
    notify([pos](DataSetObserver *o) { o->aboutToInsertRow(pos); });
    m_view.insert(pos, rid);
    // Keeps the cursor on its record: at position 3, an insert at 1 moves it to 4.
    if (m_pos >= pos)
        ++m_pos;
    notify([pos](DataSetObserver *o) { o->rowInserted(pos); });
}

void DataSet::viewRemove(int pos)
{
    notify([pos](DataSetObserver *o) { o->aboutToRemoveRow(pos); });
    m_view.erase(pos);
    // The second test covers the removal of the last row under the cursor; with a single row, 0
    // becomes -1.
    if (m_pos > pos || m_pos >= m_view.size())
        --m_pos;
    notify([pos](DataSetObserver *o) { o->rowRemoved(pos); });
}

// Keeps a changed visible record where the filter and the sort want it.
void DataSet::placeAfterChange(int rid)
{
    const int pos = m_view.positionOf(rid);
    if (pos < 0)
        return;
    const bool wasCurrent = pos == m_pos;
    if (!accepts(rid)) {
        removeFromView(pos);
        return;
    }
    // Equal neighbours are no reason to move. In 10, 20, 30, changing 20 to 25 only reports the
    // row; changing it to 35 takes it out of position 1 and puts it back at 2.
    if (!m_sortKeys.empty()) {
        const Value *rec = m_t.record(rid);
        const bool afterPrev = pos == 0 || compareRecords(m_t.record(m_view.at(pos - 1)), rec) <= 0;
        const bool beforeNext = pos + 1 == m_view.size()
                                || compareRecords(rec, m_t.record(m_view.at(pos + 1))) <= 0;
        if (!afterPrev || !beforeNext) {
            // Taken out first, because the binary search needs the remaining rows in order.
            viewRemove(pos);
            const int to = sortedPosition(rid);
            viewInsert(to, rid);
            // viewRemove() left the cursor on a neighbour; this brings it back to the moved
            // record.
            if (wasCurrent)
                setPos(to, true);
            return;
        }
    }
    notify([pos](DataSetObserver *o) { o->rowChanged(pos); });
}

void DataSet::setFilter(Filter filter)
{
    if (isActive())
        checkBrowseMode();
    m_filter = std::move(filter);
    // Keeps the cursor on its record if the new filter still shows it.
    if (isActive())
        rebuildView(bookmark());
}

void DataSet::clearFilter()
{
    setFilter({});
}

// An unknown field or failing rebuild puts the previous sort back. A closed set only has the names
// checked, and without definitions not even that until it opens.
void DataSet::setSort(std::vector<SortField> fields)
{
    if (isActive())
        checkBrowseMode();
    std::swap(m_sortFields, fields);
    try {
        if (isActive())
            rebuildView(bookmark());
        else if (!fieldDefs().isEmpty())
            resolveSortKeys();
    } catch (...) {
        std::swap(m_sortFields, fields);
        throw;
    }
}

bool DataSet::locate(const QStringList &fields, const std::vector<Value> &values, LocateOptions options)
{
    checkBrowseMode();
    if (fields.size() != qsizetype(values.size()) || fields.isEmpty())
        throw DataSetError(QStringLiteral("Locate needs one value per field"));
    std::vector<int> fieldIndexes;
    std::vector<Value> keys;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int f = m_t.fields->require(fields[i]);
        const FieldDef &def = m_t.fields->defs[f];
        const bool text = def.type == FieldType::Text || def.type == FieldType::Memo;
        const Value &v = values[size_t(i)];
        fieldIndexes.push_back(f);
        // Keys take the type the field stores, because sameValue() also compares types.
        keys.push_back(text && !ds::isNull(v) ? Value(toText(v)) : coerce(v, def));
    }
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto matches = [&](const Value *rec) {
        for (size_t i = 0; i < keys.size(); ++i) {
            const Value &cell = rec[fieldIndexes[i]];
            // A partial key matches the start of the text: "Mar" finds "Maria" but not "Omar". An
            // empty cell does not match a text key.
            if (const QString *key = std::get_if<QString>(&keys[i])) {
                const QString *s = std::get_if<QString>(&cell);
                if (!s || !(options.partialKey ? s->startsWith(*key, cs) : s->compare(*key, cs) == 0))
                    return false;
            } else if (!sameValue(cell, keys[i])) {
                return false;
            }
        }
        return true;
    };
    int pos = locateSorted(fieldIndexes, keys, matches, options);
    // -2 means the sort could not be used, so the rows are scanned from the top; -1 is already a
    // definite miss. On a miss the cursor does not move.
    if (pos == -2)
        pos = m_view.findFrom(0, [&](int rid) { return matches(m_t.record(rid)); });
    if (pos < 0)
        return false;
    setPos(pos);
    setEdges(false, false);
    return true;
}

// Locate by binary search when the fields are the first keys of the sort:
// the records that can match then lie together. -2 when the sort does not
// serve (other fields, a case-sensitive sort searched ignoring case, or a
// partial text key before the last sort key searched).
int DataSet::locateSorted(const std::vector<int> &fields, const std::vector<Value> &keys,
                          const std::function<bool(const Value *)> &matches, LocateOptions options) const
{
    const size_t n = fields.size();
    if (n > m_sortKeys.size())
        return -2;
    // The fields may be named in another order than the sort: searching B, A in a set sorted by A,
    // B gives keyOf = 1, 0.
    std::vector<size_t> keyOf(n); // sort key i -> index into fields/keys
    for (size_t i = 0; i < n; ++i) {
        const auto it = std::find(fields.begin(), fields.end(), m_sortKeys[i].field);
        if (it == fields.end())
            return -2;
        keyOf[i] = size_t(it - fields.begin());
        const bool text = std::holds_alternative<QString>(keys[keyOf[i]]);
        if (text && options.caseInsensitive && !m_sortKeys[i].caseInsensitive)
            return -2;
        if (text && options.partialKey && i + 1 < n)
            return -2;
    }
    // Orders a record against the keys as the sort does; a partial text key
    // compares with the record's text cut to the key's length.
    auto order = [&](const Value *rec) {
        for (size_t i = 0; i < n; ++i) {
            const SortKey &k = m_sortKeys[i];
            const Value &key = keys[keyOf[i]];
            const Value &cell = rec[k.field];
            int c;
            const QString *text = std::get_if<QString>(&key);
            const QString *s = std::get_if<QString>(&cell);
            if (text && s && options.partialKey) {
                // Cutting the text makes all rows with the prefix compare equal and so form one
                // block: for "Mar", "Maria" is cut to "Mar" and gives 0.
                c = QStringView(*s).left(text->size()).compare(*text, k.caseInsensitive ? Qt::CaseInsensitive
                                                                                      : Qt::CaseSensitive);
                c = c < 0 ? -1 : (c > 0 ? 1 : 0);
            } else {
                c = compareValues(cell, key, k.caseInsensitive);
            }
            if (c != 0)
                return k.descending ? -c : c;
        }
        return 0;
    };
    // Finds the first row not sorted before the keys, where sortedPosition() finds the place after
    // the equal ones: for 20 in 10, 20, 20, 30 this ends at 1, not 3.
    int lo = 0, hi = m_view.size();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (order(m_t.record(m_view.at(mid))) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Among the records that sort equal to the keys, the first that matches
    // (they all do unless a sort that ignores case is searched with case).
    for (int pos = lo; pos < m_view.size(); ++pos) {
        const Value *rec = m_t.record(m_view.at(pos));
        if (order(rec) != 0)
            break;
        if (matches(rec))
            return pos;
    }
    return -1;
}

bool DataSet::locate(const QString &field, const Value &value, LocateOptions options)
{
    return locate(QStringList{field}, std::vector<Value>{value}, options);
}

// Aggregates

Value DataSet::sum(const QString &field) const
{
    // Like the other aggregates, covers the visible rows with their stored values, not an edit in
    // progress. Empty cells are skipped, so a view without values sums to 0 and not to an empty
    // value.
    checkActive();
    const int f = m_t.fields->require(field);
    switch (m_t.fields->defs[f].type) {
    case FieldType::Money:
        return sumMoney(field);
    case FieldType::Integer:
    case FieldType::Int64: {
        qint64 total = 0;
        m_view.forEach([&](int rid) {
            if (const auto *v = std::get_if<qint64>(&m_t.record(rid)[f]))
                total += *v;
        });
        return total;
    }
    case FieldType::Double: {
        double total = 0;
        m_view.forEach([&](int rid) {
            if (const auto *v = std::get_if<double>(&m_t.record(rid)[f]))
                total += *v;
        });
        return total;
    }
    default:
        throw DataSetError(QStringLiteral("Field '%1' cannot be summed").arg(field));
    }
}

core::Money DataSet::sumMoney(const QString &field) const
{
    checkActive();
    const int f = m_t.fields->require(field);
    if (m_t.fields->defs[f].type != FieldType::Money)
        throw DataSetError(QStringLiteral("Field '%1' is not a money field").arg(field));
    core::Money total;
    m_view.forEach([&](int rid) {
        if (const auto *v = std::get_if<core::Money>(&m_t.record(rid)[f]))
            total += *v;
    });
    return total;
}

// Counts the visible records that have a value in this field, not the rows.
int DataSet::count(const QString &field) const
{
    checkActive();
    const int f = m_t.fields->require(field);
    int n = 0;
    m_view.forEach([&](int rid) { n += ds::isNull(m_t.record(rid)[f]) ? 0 : 1; });
    return n;
}

Value DataSet::min(const QString &field) const
{
    checkActive();
    const int f = m_t.fields->require(field);
    // Points into the table, which does not change during the loop; the value is copied only on
    // return. Without any value the result is an empty Value.
    const Value *best = nullptr;
    m_view.forEach([&](int rid) {
        const Value &v = m_t.record(rid)[f];
        if (!ds::isNull(v) && (!best || compareValues(v, *best) < 0))
            best = &v;
    });
    return best ? *best : Value();
}

Value DataSet::max(const QString &field) const
{
    checkActive();
    const int f = m_t.fields->require(field);
    const Value *best = nullptr;
    m_view.forEach([&](int rid) {
        const Value &v = m_t.record(rid)[f];
        if (!ds::isNull(v) && (!best || compareValues(v, *best) > 0))
            best = &v;
    });
    return best ? *best : Value();
}

// Grid access

const Value &DataSet::valueAt(int row, int field) const
{
    checkActive();
    if (row < 0 || row >= m_view.size() || field < 0 || field >= fieldCount())
        throw DataSetError(QStringLiteral("Row %1, field %2 out of range").arg(row).arg(field));
    // The row being edited shows the buffer, so a grid displays what is typed before it is posted.
    // A record being inserted has no row here.
    if (m_state == State::Edit && row == m_pos)
        return m_buffer[size_t(field)];
    return m_t.record(m_view.at(row))[field];
}

Row DataSet::rowAt(int row) const
{
    checkActive();
    if (row < 0 || row >= m_view.size())
        throw DataSetError(QStringLiteral("Row %1 out of range").arg(row));
    if (m_state == State::Edit && row == m_pos)
        return Row(m_t.fields.get(), m_buffer.data());
    return Row(m_t.fields.get(), m_t.record(m_view.at(row)));
}

// Provider's bulk load

void DataSet::loadBegin(QList<FieldDef> defs)
{
    // Order matters: setFieldDefs() refuses an open set, and close() does nothing on a closed one,
    // so discardAll() clears leftovers laid out for the old field count. Then comes one loadRow()
    // per record and finally loadEnd().
    close();
    setFieldDefs(std::move(defs));
    discardAll();
}

// The caller fills the returned cells in place; with three fields, record 2 has cells 6 to 8. The
// next call may move the storage, so the pointer holds only until then. The record starts
// Unmodified and is not logged.
Value *DataSet::loadRow()
{
    const int rid = m_t.recordCount();
    m_t.cells.resize(m_t.cells.size() + size_t(fieldCount()));
    m_t.meta.push_back({});
    m_order.push_back(rid);
    return m_t.record(rid);
}

void DataSet::loadEnd()
{
    // Active before the view is built, because observers may read rows as soon as reset reaches
    // them. If a filter or sort field fails, the set ends closed and without rows.
    m_state = State::Browse;
    try {
        rebuildView(-1);
    } catch (...) {
        m_state = State::Inactive;
        discardAll();
        throw;
    }
}

} // namespace ds
