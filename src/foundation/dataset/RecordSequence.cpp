/*
 * Keeps record ids in order in chunks, with the lookups needed to go from position to id and back.
 * Reads by position descend the Fenwick tree to a chunk; reads by id start from m_chunkOf and add
 * the chunk's start to the offset inside it. A change within a chunk adjusts the tree along one
 * path, while adding or dropping a chunk renumbers m_indexOf and rebuilds the tree. The two must
 * follow m_order at every such change, or positions come out wrong.
 */
#include "foundation/dataset/RecordSequence.h"

#include <algorithm>

namespace ds::detail {

// Descends the tree by halving steps, skipping chunks while their sizes still fit into pos. For
// sizes 3, 2, 4 the tree holds 3, 5, 4: pos 5 takes step 2 (sum 5), refuses step 1 (sum 9), and
// yields index 2 with start 5.
size_t RecordSequence::chunkIndexAt(int pos, int &start) const
{
    // The number of leading chunks that end at or before pos.
    const size_t count = m_order.size();
    size_t k = 0;
    int sum = 0;
    size_t step = 1;
    while (step * 2 <= count)
        step *= 2;
    for (; step > 0; step /= 2) {
        if (k + step <= count && sum + m_tree[k + step] <= pos) {
            k += step;
            sum += m_tree[k];
        }
    }
    start = sum;
    return k;
}

// Adds the sizes of the chunks before index. The expression i & (~i + 1) is the lowest set bit of
// i, so index 3 adds entries 3 and 2.
int RecordSequence::startOf(size_t index) const
{
    int sum = 0;
    for (size_t i = index; i > 0; i -= i & (~i + 1))
        sum += m_tree[i];
    return sum;
}

void RecordSequence::addToSize(size_t index, int delta)
{
    for (size_t i = index + 1; i < m_tree.size(); i += i & (~i + 1))
        m_tree[i] += delta;
}

void RecordSequence::rebuildTree()
{
    const size_t count = m_order.size();
    m_tree.assign(count + 1, 0);
    // Entry i is complete when the loop reaches it, so passing its sum on to one parent builds the
    // tree in linear time.
    for (size_t i = 1; i <= count; ++i) {
        m_tree[i] += int(m_chunks[size_t(m_order[i - 1])].size());
        const size_t parent = i + (i & (~i + 1));
        if (parent <= count)
            m_tree[parent] += m_tree[i];
    }
}

int RecordSequence::at(int pos) const
{
    int start = 0;
    const size_t k = chunkIndexAt(pos, start);
    return m_chunks[size_t(m_order[k])][size_t(pos - start)];
}

int RecordSequence::positionOf(int id) const
{
    const int c = chunkOf(id);
    if (c < 0)
        return -1;
    const std::vector<int> &ids = m_chunks[size_t(c)];
    // The search is linear but stays within one chunk.
    const auto it = std::find(ids.begin(), ids.end(), id);
    return startOf(size_t(m_indexOf[size_t(c)])) + int(it - ids.begin());
}

int RecordSequence::newChunk()
{
    // A freed chunk is already empty, as eraseAt frees it only after its last id is gone.
    if (!m_free.empty()) {
        const int c = m_free.back();
        m_free.pop_back();
        return c;
    }
    m_chunks.emplace_back();
    m_indexOf.push_back(-1);
    return int(m_chunks.size()) - 1;
}

void RecordSequence::reindex(size_t fromIndex)
{
    for (size_t k = fromIndex; k < m_order.size(); ++k)
        m_indexOf[size_t(m_order[k])] = int(k);
}

void RecordSequence::insert(int pos, int id)
{
    // At least doubling the table keeps rising ids from causing a resize at each insertion.
    if (size_t(id) >= m_chunkOf.size())
        m_chunkOf.resize(std::max(size_t(id) + 1, m_chunkOf.size() * 2), -1);
    if (m_order.empty()) {
        const int c = newChunk();
        m_order.push_back(c);
        m_indexOf[size_t(c)] = 0;
        m_tree = {0, 0};
    }
    size_t k;
    size_t offset;
    // Appending needs its own branch: for pos equal to the size, chunkIndexAt would return an
    // index past the last chunk.
    if (pos >= m_size) {
        k = m_order.size() - 1;
        offset = m_chunks[size_t(m_order[k])].size();
    } else {
        int start = 0;
        k = chunkIndexAt(pos, start);
        offset = size_t(pos - start);
    }
    const int c = m_order[k];
    std::vector<int> &ids = m_chunks[size_t(c)];
    ids.insert(ids.begin() + std::ptrdiff_t(offset), id);
    m_chunkOf[size_t(id)] = c;
    addToSize(k, 1);
    ++m_size;
    if (ids.size() > SplitAbove)
        split(k);
}

void RecordSequence::split(size_t index)
{
    const int c = m_order[index];
    // This must come before the references below are taken, since a new chunk can reallocate
    // m_chunks.
    const int upper = newChunk();
    std::vector<int> &ids = m_chunks[size_t(c)];
    // A chunk that has reached 1025 ids keeps 512 and moves 513.
    const size_t keep = ids.size() / 2;
    std::vector<int> &moved = m_chunks[size_t(upper)];
    moved.assign(ids.begin() + std::ptrdiff_t(keep), ids.end());
    ids.resize(keep);
    for (int id : moved)
        m_chunkOf[size_t(id)] = upper;
    m_order.insert(m_order.begin() + std::ptrdiff_t(index + 1), upper);
    reindex(index + 1);
    rebuildTree();
}

void RecordSequence::eraseAt(size_t index, size_t offset)
{
    const int c = m_order[index];
    std::vector<int> &ids = m_chunks[size_t(c)];
    m_chunkOf[size_t(ids[offset])] = -1;
    ids.erase(ids.begin() + std::ptrdiff_t(offset));
    addToSize(index, -1);
    --m_size;
    if (!ids.empty())
        return;
    // Empty chunks leave the order, so each chunk in it holds at least one id.
    m_order.erase(m_order.begin() + std::ptrdiff_t(index));
    m_indexOf[size_t(c)] = -1;
    m_free.push_back(c);
    reindex(index);
    rebuildTree();
}

void RecordSequence::erase(int pos)
{
    int start = 0;
    const size_t k = chunkIndexAt(pos, start);
    eraseAt(k, size_t(pos - start));
}

bool RecordSequence::eraseId(int id)
{
    const int c = chunkOf(id);
    if (c < 0)
        return false;
    const std::vector<int> &ids = m_chunks[size_t(c)];
    const size_t offset = size_t(std::find(ids.begin(), ids.end(), id) - ids.begin());
    eraseAt(size_t(m_indexOf[size_t(c)]), offset);
    return true;
}

void RecordSequence::clear()
{
    m_chunks.clear();
    m_free.clear();
    m_order.clear();
    m_indexOf.clear();
    m_tree.clear();
    m_chunkOf.clear();
    m_size = 0;
}

void RecordSequence::assign(const std::vector<int> &ids)
{
    clear();
    if (ids.empty())
        return;
    int maxId = 0;
    for (int id : ids)
        maxId = std::max(maxId, id);
    m_chunkOf.assign(size_t(maxId) + 1, -1);
    // Chunks start half full, leaving room for insertions before a split: 1200 ids make chunks of
    // 512, 512 and 176.
    for (size_t from = 0; from < ids.size(); from += Fill) {
        const size_t to = std::min(ids.size(), from + Fill);
        const int c = newChunk();
        m_chunks[size_t(c)].assign(ids.begin() + std::ptrdiff_t(from), ids.begin() + std::ptrdiff_t(to));
        for (size_t i = from; i < to; ++i)
            m_chunkOf[size_t(ids[i])] = c;
        m_indexOf[size_t(c)] = int(m_order.size());
        m_order.push_back(c);
    }
    m_size = int(ids.size());
    rebuildTree();
}

std::vector<int> RecordSequence::toVector() const
{
    std::vector<int> out;
    out.reserve(size_t(m_size));
    forEach([&](int id) { out.push_back(id); });
    return out;
}

} // namespace ds::detail
