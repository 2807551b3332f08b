/*
 * Copies the records and change log of one data set into another, either wholesale or one record
 * at a time. A full copy numbers the target's records afresh and fills a table from source record
 * to target record, which later single copies look up and extend. Both paths end by noting the
 * version counters of the two sides, and a single copy goes ahead only when those counters show
 * that nothing else happened in between.
 */
#include "foundation/dataset/DataSetMirror.h"

#include <algorithm>

namespace ds {

void DataSetMirror::copyAll(const DataSet &source, DataSet &target)
{
    // Until remember() runs again the mirror counts as out of step, so a copy that throws midway
    // leads to another full copy next time.
    m_source = nullptr;
    target.setData(source.data());
    // data() keeps the records that are not gone, in natural order.
    m_targetOf.assign(size_t(source.m_t.recordCount()), -1);
    // Target records are numbered in packet order: with a natural order of 2, 0, 1 in the source,
    // record 2 maps to 0, record 0 to 1 and record 1 to 2.
    int next = 0;
    source.m_order.forEach([&](int rid) {
        if (!source.m_t.meta[size_t(rid)].dead)
            m_targetOf[size_t(rid)] = next++;
    });
    remember(source, target);
}

bool DataSetMirror::inStep(const DataSet &source, const DataSet &target) const
{
    // Exactly one source change may have passed since the last copy: after noting version 7, 8 is
    // accepted, while 9 means a record was missed.
    return m_source == &source && m_target == &target && source.m_version == m_sourceVersion + 1
           && target.m_version == m_targetVersion && source.isActive() && target.isActive()
           && target.m_state == DataSet::State::Browse && target.m_t.fields == source.m_t.fields;
}

void DataSetMirror::remember(const DataSet &source, const DataSet &target)
{
    m_source = &source;
    m_target = &target;
    m_sourceVersion = source.m_version;
    m_targetVersion = target.m_version;
}

void DataSetMirror::copyRecord(const DataSet &source, DataSet &target, DataSet::Bookmark record)
{
    if (!inStep(source, target) || record < 0 || record >= source.m_t.recordCount()) {
        copyAll(source, target);
        return;
    }
    if (size_t(record) >= m_targetOf.size())
        m_targetOf.resize(size_t(record) + 1, -1);
    int t = m_targetOf[size_t(record)];
    const detail::RecordMeta &meta = source.m_t.meta[size_t(record)];

    if (meta.dead) {
        if (t >= 0) {
            // The view position is looked up before the record is killed, because the cursor is
            // moved from it afterwards.
            const int pos = target.m_view.positionOf(t);
            target.kill(t);
            target.stored(t);
            if (pos >= 0)
                target.removeFromView(pos);
            m_targetOf[size_t(record)] = -1;
        }
        remember(source, target);
        return;
    }

    const int n = source.fieldCount();
    const Value *values = source.m_t.record(record);
    const auto original = source.m_t.originals.find(record);
    const bool hasOriginal = original != source.m_t.originals.end();
    if (t < 0) {
        // A new record: in natural order before the copy of the source's next one.
        t = target.m_t.recordCount();
        target.m_t.cells.insert(target.m_t.cells.end(), values, values + n);
        target.m_t.meta.push_back(meta);
        if (hasOriginal)
            target.m_t.originals.emplace(t, original->second);
        // Stays -1, meaning the end, when the source record is last or its successor has no copy
        // yet.
        int before = -1;
        const int at = source.m_order.positionOf(record);
        if (at >= 0 && at + 1 < source.m_order.size()) {
            const int next = source.m_order.at(at + 1);
            if (size_t(next) < m_targetOf.size() && m_targetOf[size_t(next)] >= 0)
                before = target.m_order.positionOf(m_targetOf[size_t(next)]);
        }
        target.m_order.insert(before >= 0 ? before : target.m_order.size(), t);
        m_targetOf[size_t(record)] = t;
    } else {
        // The old log entry has to go while the record still carries its old metadata, which is
        // overwritten below.
        target.logDrop(t);
        std::copy(values, values + n, target.m_t.record(t));
        target.m_t.meta[size_t(t)] = meta;
        if (hasOriginal)
            target.m_t.originals[t] = original->second;
        else
            target.m_t.originals.erase(t);
    }
    if (meta.status != RowStatus::Unmodified)
        target.logAdd(t);
    // Keeps the counter past the copied number: with 4 here and a copied 9 it becomes 10.
    target.m_seq = std::max(target.m_seq, meta.seq + 1);
    target.stored(t);

    if (target.m_view.contains(t)) {
        target.placeAfterChange(t);
    } else if (target.accepts(t)) {
        target.viewInsert(target.viewPositionFor(t), t);
        if (target.m_pos < 0) {
            target.setPos(0, true);
            target.setEdges(true, false);
        }
    }
    remember(source, target);
}

} // namespace ds
