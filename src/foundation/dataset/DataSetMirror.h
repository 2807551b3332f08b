#pragma once

#include "foundation/dataset/DataSet.h"

#include <vector>

namespace ds {

// Keeps a target data set a copy of a source's records and change log, as
// target.setData(source.data()) makes it, but after the first copy one
// record at a time: copyRecord() for each DataSetObserver::recordStored()
// of the source. The target keeps its own filter and sort. When either data
// set changed in a way the mirror did not follow (a reset, a change made to
// the target, a stored record not passed on), the next call copies all.
class DataSetMirror
{
public:
    void copyAll(const DataSet &source, DataSet &target);
    void copyRecord(const DataSet &source, DataSet &target, DataSet::Bookmark record);

private:
    bool inStep(const DataSet &source, const DataSet &target) const;
    void remember(const DataSet &source, const DataSet &target);

    const DataSet *m_source = nullptr;
    const DataSet *m_target = nullptr;
    quint64 m_sourceVersion = 0;
    quint64 m_targetVersion = 0;
    std::vector<int> m_targetOf; // source record -> target record, -1 when none
};

} // namespace ds
