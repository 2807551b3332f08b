#include "foundation/dataset/DataSet.h"

#include "foundation/dataset/Provider.h"

#include <algorithm>
#include <iterator>

namespace ds {

static_assert(std::is_nothrow_move_constructible_v<Value>);

namespace {

QString closedText() { return QStringLiteral("Cannot perform this operation on a closed dataset"); }
QString notEditingText() { return QStringLiteral("Dataset not in edit or insert mode"); }

bool sameValue(const Value &a, const Value &b)
{
    return a.index() == b.index() && compareValues(a, b) == 0;
}

} // namespace

// Field

const FieldDef &Field::def() const
{
    return m_ds->m_t.fields->defs.at(m_index);
}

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

DataSet::~DataSet()
{
    notify([](DataSetObserver *o) { o->dataSetDestroyed(); });
}

template<typename F>
void DataSet::notify(F f) const
{
    if (m_observers.empty())
        return;
    const std::vector<DataSetObserver *> observers = m_observers;
    for (DataSetObserver *o : observers)
        f(o);
}

void DataSet::addObserver(DataSetObserver *o)
{
    if (std::find(m_observers.begin(), m_observers.end(), o) == m_observers.end())
        m_observers.push_back(o);
}

void DataSet::removeObserver(DataSetObserver *o)
{
    std::erase(m_observers, o);
}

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
    if (m_state == State::Insert || m_state == State::Edit)
        return Row(m_t.fields.get(), m_buffer.data());
    if (m_pos < 0)
        return Row(m_t.fields.get(), m_nulls.data());
    return Row(m_t.fields.get(), m_t.record(m_view[size_t(m_pos)]));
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
    return m_t.record(m_view[size_t(m_pos)])[field];
}

void DataSet::setFieldValue(int field, const Value &v)
{
    checkActive();
    if (m_state != State::Insert && m_state != State::Edit)
        throw DataSetError(notEditingText());
    m_buffer[size_t(field)] = coerce(v, m_t.fields->defs.at(field));
    m_modified = true;
    if (m_state == State::Edit)
        notify([this](DataSetObserver *o) { o->rowChanged(m_pos); });
}

Value DataSet::oldFieldValue(int field) const
{
    checkActive();
    if (m_state == State::Insert || m_pos < 0)
        return {};
    const int rid = m_view[size_t(m_pos)];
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
    if (m_provider) {
        m_provider->open(*this);
        return;
    }
    discardAll();
    loadEnd();
}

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

void DataSet::refresh()
{
    close();
    open();
}

void DataSet::discardAll()
{
    m_t.cells.clear();
    m_t.meta.clear();
    m_t.originals.clear();
    m_order.clear();
    m_buffer.clear();
    m_modified = false;
    m_seq = 0;
}

void DataSet::emptyDataSet()
{
    checkActive();
    m_state = State::Browse;
    discardAll();
    rebuildView(-1);
}

DataPacket DataSet::data() const
{
    if (!isActive())
        return DataPacket();
    std::vector<int> live;
    live.reserve(m_order.size());
    for (int rid : m_order) {
        if (!m_t.meta[size_t(rid)].dead)
            live.push_back(rid);
    }
    return packetOf(live);
}

DataPacket DataSet::delta() const
{
    if (!isActive())
        return DataPacket();
    return packetOf(pendingRecords());
}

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
    m_t = *packet.d;
    m_nulls.assign(size_t(fieldCount()), Value());
    if (packet.isNull())
        return;
    m_order.resize(m_t.meta.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = int(i);
    m_seq = 0;
    for (const auto &m : m_t.meta)
        m_seq = std::max(m_seq, m.seq + 1);
    loadEnd();
}

// Cursor

int DataSet::recordCount() const
{
    checkActive();
    return int(m_view.size());
}

int DataSet::recNo() const
{
    if (m_state == State::Inactive || m_state == State::Insert)
        return 0;
    return m_pos + 1;
}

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
    if (recNo < 1 || recNo > int(m_view.size()))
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
    setPos(int(m_view.size()) - 1);
    setEdges(m_view.empty(), true);
}

void DataSet::next()
{
    checkBrowseMode();
    if (m_eof)
        return;
    setEdges(false, false);
    if (m_pos + 1 < int(m_view.size()))
        setPos(m_pos + 1);
    else
        m_eof = true;
}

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

DataSet::Bookmark DataSet::bookmark() const
{
    if (m_state == State::Inactive || m_pos < 0)
        return -1;
    return m_view[size_t(m_pos)];
}

bool DataSet::gotoBookmark(Bookmark b)
{
    checkBrowseMode();
    const auto it = std::find(m_view.begin(), m_view.end(), b);
    if (it == m_view.end())
        return false;
    setPos(int(it - m_view.begin()));
    setEdges(false, false);
    return true;
}

// Editing

void DataSet::beginNew(bool appending)
{
    checkBrowseMode();
    m_buffer.assign(size_t(fieldCount()), Value());
    m_modified = false;
    m_insertBefore = (!appending && m_pos >= 0) ? m_view[size_t(m_pos)] : -1;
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

void DataSet::edit()
{
    checkActive();
    if (m_state == State::Insert || m_state == State::Edit)
        return;
    if (m_view.empty()) {
        insert();
        return;
    }
    const Value *rec = m_t.record(m_view[size_t(m_pos)]);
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

void DataSet::post()
{
    checkActive();
    if (m_state != State::Insert && m_state != State::Edit)
        throw DataSetError(notEditingText());
    checkRequired(m_buffer);
    const int n = fieldCount();

    if (m_state == State::Edit) {
        const int rid = m_view[size_t(m_pos)];
        Value *rec = m_t.record(rid);
        bool changed = false;
        for (int i = 0; i < n && !changed; ++i)
            changed = !sameValue(rec[i], m_buffer[size_t(i)]);
        if (changed) {
            auto &meta = m_t.meta[size_t(rid)];
            if (meta.status == RowStatus::Unmodified) {
                m_t.originals[rid].assign(rec, rec + n);
                meta.status = RowStatus::Modified;
                meta.seq = m_seq++;
            }
            std::move(m_buffer.begin(), m_buffer.end(), rec);
        }
        m_buffer.clear();
        m_modified = false;
        m_state = State::Browse;
        if (changed)
            placeAfterChange(rid);
        else
            notify([this](DataSetObserver *o) { o->rowChanged(m_pos); });
        return;
    }

    const int rid = m_t.recordCount();
    m_t.cells.insert(m_t.cells.end(), std::make_move_iterator(m_buffer.begin()),
                     std::make_move_iterator(m_buffer.end()));
    m_t.meta.push_back({RowStatus::Inserted, false, m_seq++});
    m_buffer.clear();
    m_modified = false;
    m_state = State::Browse;
    if (m_insertBefore >= 0)
        m_order.insert(m_order.begin() + naturalIndex(m_insertBefore), rid);
    else
        m_order.push_back(rid);
    if (!accepts(rid))
        return;
    int pos;
    if (!m_sortKeys.empty())
        pos = sortedPosition(rid);
    else if (m_insertBefore >= 0 && m_pos >= 0 && m_view[size_t(m_pos)] == m_insertBefore)
        pos = m_pos;
    else
        pos = int(m_view.size());
    viewInsert(pos, rid);
    setPos(pos, true);
    setEdges(false, false);
}

void DataSet::cancel()
{
    checkActive();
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
    if (m_state == State::Edit) {
        m_buffer.clear();
        m_modified = false;
        m_state = State::Browse;
    }
    const int pos = m_pos;
    const int rid = m_view[size_t(pos)];
    auto &meta = m_t.meta[size_t(rid)];
    switch (meta.status) {
    case RowStatus::Inserted: {
        meta.dead = true;
        m_order.erase(m_order.begin() + naturalIndex(rid));
        Value *rec = m_t.record(rid);
        std::fill(rec, rec + fieldCount(), Value());
        break;
    }
    case RowStatus::Unmodified: {
        const Value *rec = m_t.record(rid);
        m_t.originals[rid].assign(rec, rec + fieldCount());
        meta.status = RowStatus::Deleted;
        meta.seq = m_seq++;
        break;
    }
    case RowStatus::Modified:
        meta.status = RowStatus::Deleted;
        break;
    case RowStatus::Deleted:
        break;
    }
    viewRemove(pos);
    const int size = int(m_view.size());
    setPos(size == 0 ? -1 : std::min(pos, size - 1), true);
    setEdges(size == 0, size == 0);
}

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
    int n = 0;
    for (int rid : m_order) {
        const auto &m = m_t.meta[size_t(rid)];
        n += (!m.dead && m.status != RowStatus::Unmodified) ? 1 : 0;
    }
    return n;
}

RowStatus DataSet::updateStatus() const
{
    checkActive();
    if (m_state == State::Insert)
        return RowStatus::Inserted;
    if (m_pos < 0)
        return RowStatus::Unmodified;
    return m_t.meta[size_t(m_view[size_t(m_pos)])].status;
}

std::vector<int> DataSet::pendingRecords() const
{
    std::vector<int> out;
    for (int rid : m_order) {
        const auto &m = m_t.meta[size_t(rid)];
        if (!m.dead && m.status != RowStatus::Unmodified)
            out.push_back(rid);
    }
    std::stable_sort(out.begin(), out.end(), [this](int a, int b) {
        return m_t.meta[size_t(a)].seq < m_t.meta[size_t(b)].seq;
    });
    return out;
}

void DataSet::mergeRecord(int rid)
{
    auto &meta = m_t.meta[size_t(rid)];
    if (meta.status == RowStatus::Deleted) {
        meta.dead = true;
        Value *rec = m_t.record(rid);
        std::fill(rec, rec + fieldCount(), Value());
    }
    meta.status = RowStatus::Unmodified;
    m_t.originals.erase(rid);
}

void DataSet::dropDead()
{
    std::erase_if(m_order, [this](int rid) { return m_t.meta[size_t(rid)].dead; });
}

void DataSet::mergeChangeLog()
{
    checkBrowseMode();
    for (int rid : m_order)
        mergeRecord(rid);
    dropDead();
}

void DataSet::restoreOriginal(int rid)
{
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
    for (int rid : m_order) {
        auto &meta = m_t.meta[size_t(rid)];
        if (meta.status == RowStatus::Inserted) {
            meta.dead = true;
            Value *rec = m_t.record(rid);
            std::fill(rec, rec + fieldCount(), Value());
        } else if (meta.status != RowStatus::Unmodified) {
            restoreOriginal(rid);
        }
    }
    dropDead();
    rebuildView(keep >= 0 && !m_t.meta[size_t(keep)].dead ? keep : -1);
}

void DataSet::revertRecord()
{
    checkActive();
    cancel();
    if (m_pos < 0)
        return;
    const int pos = m_pos;
    const int rid = m_view[size_t(pos)];
    auto &meta = m_t.meta[size_t(rid)];
    if (meta.status == RowStatus::Inserted) {
        meta.dead = true;
        m_order.erase(m_order.begin() + naturalIndex(rid));
        viewRemove(pos);
        const int size = int(m_view.size());
        setPos(size == 0 ? -1 : std::min(pos, size - 1), true);
        setEdges(size == 0, size == 0);
    } else if (meta.status == RowStatus::Modified) {
        restoreOriginal(rid);
        placeAfterChange(rid);
    }
}

int DataSet::applyUpdates(int maxErrors)
{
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

bool DataSet::accepts(int rid) const
{
    const auto &m = m_t.meta[size_t(rid)];
    if (m.dead || m.status == RowStatus::Deleted)
        return false;
    return !m_filter || m_filter(Row(m_t.fields.get(), m_t.record(rid)));
}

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
    const Value *rec = m_t.record(rid);
    const auto it = std::upper_bound(m_view.begin(), m_view.end(), rid, [&](int, int other) {
        return compareRecords(rec, m_t.record(other)) < 0;
    });
    return int(it - m_view.begin());
}

void DataSet::rebuildView(int keepRecord)
{
    // Built aside first: a failing filter or sort field changes nothing.
    std::vector<SortKey> keys = resolveSortKeys();
    std::swap(m_sortKeys, keys);
    std::vector<int> view;
    try {
        view.reserve(m_order.size());
        for (int rid : m_order) {
            if (accepts(rid))
                view.push_back(rid);
        }
        if (!m_sortKeys.empty()) {
            std::stable_sort(view.begin(), view.end(), [this](int a, int b) {
                return compareRecords(m_t.record(a), m_t.record(b)) < 0;
            });
        }
    } catch (...) {
        std::swap(m_sortKeys, keys);
        throw;
    }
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
    m_view = std::move(view);
    m_pos = pos;
    setEdges(m_view.empty() || !kept, m_view.empty());
    notify([](DataSetObserver *o) { o->reset(); });
    notify([pos](DataSetObserver *o) { o->currentChanged(pos); });
}

void DataSet::viewInsert(int pos, int rid)
{
    notify([pos](DataSetObserver *o) { o->aboutToInsertRow(pos); });
    m_view.insert(m_view.begin() + pos, rid);
    if (m_pos >= pos)
        ++m_pos;
    notify([pos](DataSetObserver *o) { o->rowInserted(pos); });
}

void DataSet::viewRemove(int pos)
{
    notify([pos](DataSetObserver *o) { o->aboutToRemoveRow(pos); });
    m_view.erase(m_view.begin() + pos);
    if (m_pos > pos || m_pos >= int(m_view.size()))
        --m_pos;
    notify([pos](DataSetObserver *o) { o->rowRemoved(pos); });
}

// Keeps a changed visible record where the filter and the sort want it.
void DataSet::placeAfterChange(int rid)
{
    const auto it = std::find(m_view.begin(), m_view.end(), rid);
    if (it == m_view.end())
        return;
    const int pos = int(it - m_view.begin());
    const bool wasCurrent = pos == m_pos;
    if (!accepts(rid)) {
        viewRemove(pos);
        const int size = int(m_view.size());
        if (wasCurrent) {
            setPos(size == 0 ? -1 : std::min(pos, size - 1), true);
            setEdges(size == 0, size == 0);
        }
        return;
    }
    if (!m_sortKeys.empty()) {
        const Value *rec = m_t.record(rid);
        const bool afterPrev = pos == 0 || compareRecords(m_t.record(m_view[size_t(pos - 1)]), rec) <= 0;
        const bool beforeNext = pos + 1 == int(m_view.size())
                                || compareRecords(rec, m_t.record(m_view[size_t(pos + 1)])) <= 0;
        if (!afterPrev || !beforeNext) {
            viewRemove(pos);
            const int to = sortedPosition(rid);
            viewInsert(to, rid);
            if (wasCurrent)
                setPos(to, true);
            return;
        }
    }
    notify([pos](DataSetObserver *o) { o->rowChanged(pos); });
}

int DataSet::naturalIndex(int rid) const
{
    const auto it = std::find(m_order.begin(), m_order.end(), rid);
    return int(it - m_order.begin());
}

void DataSet::setFilter(Filter filter)
{
    if (isActive())
        checkBrowseMode();
    m_filter = std::move(filter);
    if (isActive())
        rebuildView(bookmark());
}

void DataSet::clearFilter()
{
    setFilter({});
}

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
    struct Key { int field; bool text; Value value; QString textValue; };
    std::vector<Key> keys;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int f = m_t.fields->require(fields[i]);
        const FieldDef &def = m_t.fields->defs[f];
        const bool text = def.type == FieldType::Text || def.type == FieldType::Memo;
        const Value &v = values[size_t(i)];
        if (text && !ds::isNull(v))
            keys.push_back({f, true, Value(), toText(v)});
        else
            keys.push_back({f, false, coerce(v, def), QString()});
    }
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (size_t pos = 0; pos < m_view.size(); ++pos) {
        const Value *rec = m_t.record(m_view[pos]);
        bool match = true;
        for (const Key &k : keys) {
            const Value &cell = rec[k.field];
            if (k.text) {
                const QString *s = std::get_if<QString>(&cell);
                match = s && (options.partialKey ? s->startsWith(k.textValue, cs)
                                                 : s->compare(k.textValue, cs) == 0);
            } else {
                match = sameValue(cell, k.value);
            }
            if (!match)
                break;
        }
        if (match) {
            setPos(int(pos));
            setEdges(false, false);
            return true;
        }
    }
    return false;
}

bool DataSet::locate(const QString &field, const Value &value, LocateOptions options)
{
    return locate(QStringList{field}, std::vector<Value>{value}, options);
}

// Aggregates

Value DataSet::sum(const QString &field) const
{
    checkActive();
    const int f = m_t.fields->require(field);
    switch (m_t.fields->defs[f].type) {
    case FieldType::Money:
        return sumMoney(field);
    case FieldType::Integer:
    case FieldType::Int64: {
        qint64 total = 0;
        for (int rid : m_view) {
            if (const auto *v = std::get_if<qint64>(&m_t.record(rid)[f]))
                total += *v;
        }
        return total;
    }
    case FieldType::Double: {
        double total = 0;
        for (int rid : m_view) {
            if (const auto *v = std::get_if<double>(&m_t.record(rid)[f]))
                total += *v;
        }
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
    for (int rid : m_view) {
        if (const auto *v = std::get_if<core::Money>(&m_t.record(rid)[f]))
            total += *v;
    }
    return total;
}

int DataSet::count(const QString &field) const
{
    checkActive();
    const int f = m_t.fields->require(field);
    int n = 0;
    for (int rid : m_view)
        n += ds::isNull(m_t.record(rid)[f]) ? 0 : 1;
    return n;
}

Value DataSet::min(const QString &field) const
{
    checkActive();
    const int f = m_t.fields->require(field);
    const Value *best = nullptr;
    for (int rid : m_view) {
        const Value &v = m_t.record(rid)[f];
        if (!ds::isNull(v) && (!best || compareValues(v, *best) < 0))
            best = &v;
    }
    return best ? *best : Value();
}

Value DataSet::max(const QString &field) const
{
    checkActive();
    const int f = m_t.fields->require(field);
    const Value *best = nullptr;
    for (int rid : m_view) {
        const Value &v = m_t.record(rid)[f];
        if (!ds::isNull(v) && (!best || compareValues(v, *best) > 0))
            best = &v;
    }
    return best ? *best : Value();
}

// Grid access

const Value &DataSet::valueAt(int row, int field) const
{
    checkActive();
    if (row < 0 || row >= int(m_view.size()) || field < 0 || field >= fieldCount())
        throw DataSetError(QStringLiteral("Row %1, field %2 out of range").arg(row).arg(field));
    if (m_state == State::Edit && row == m_pos)
        return m_buffer[size_t(field)];
    return m_t.record(m_view[size_t(row)])[field];
}

Row DataSet::rowAt(int row) const
{
    checkActive();
    if (row < 0 || row >= int(m_view.size()))
        throw DataSetError(QStringLiteral("Row %1 out of range").arg(row));
    if (m_state == State::Edit && row == m_pos)
        return Row(m_t.fields.get(), m_buffer.data());
    return Row(m_t.fields.get(), m_t.record(m_view[size_t(row)]));
}

// Provider's bulk load

void DataSet::loadBegin(QList<FieldDef> defs)
{
    close();
    setFieldDefs(std::move(defs));
    discardAll();
}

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
