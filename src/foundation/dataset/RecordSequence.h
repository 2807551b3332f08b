#pragma once

#include <cstddef>
#include <vector>

namespace ds::detail {

using std::size_t;

// An ordered sequence of distinct record ids (small non-negative integers)
// with the id at a position, the position of an id, and insertion and
// removal at a position, none of which walks the whole sequence: the ids
// live in chunks of a few hundred, a Fenwick tree over the chunks' sizes
// gives where each chunk starts, and each id knows its chunk.
class RecordSequence
{
public:
    int size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    int at(int pos) const;             // 0 <= pos < size()
    int positionOf(int id) const;      // -1 when absent
    bool contains(int id) const { return chunkOf(id) >= 0; }
    void insert(int pos, int id);      // 0 <= pos <= size(); id not present
    void push_back(int id) { insert(m_size, id); }
    void erase(int pos);
    bool eraseId(int id);              // false when absent
    void assign(const std::vector<int> &ids);
    void clear();
    std::vector<int> toVector() const;

    // Calls f(id) in order.
    template<typename F> void forEach(F f) const
    {
        for (int c : m_order)
            for (int id : m_chunks[size_t(c)])
                f(id);
    }
    // Position of the first id for which f(id) holds, from `from` on; -1 if none.
    template<typename F> int findFrom(int from, F f) const
    {
        if (from >= m_size)
            return -1;
        int pos = 0;
        size_t k = chunkIndexAt(from, pos);
        for (; k < m_order.size(); ++k) {
            const std::vector<int> &ids = m_chunks[size_t(m_order[k])];
            for (int id : ids) {
                if (pos >= from && f(id))
                    return pos;
                ++pos;
            }
        }
        return -1;
    }

private:
    static constexpr size_t SplitAbove = 1024;
    static constexpr size_t Fill = 512;

    int chunkOf(int id) const
    {
        return id >= 0 && size_t(id) < m_chunkOf.size() ? m_chunkOf[size_t(id)] : -1;
    }
    // Index in m_order of the chunk holding pos (< size()), and where it starts.
    size_t chunkIndexAt(int pos, int &start) const;
    int startOf(size_t index) const;
    void addToSize(size_t index, int delta);
    void rebuildTree();
    int newChunk();
    void reindex(size_t fromIndex);
    void split(size_t index);
    void eraseAt(size_t index, size_t offset);

    std::vector<std::vector<int>> m_chunks; // by chunk number
    std::vector<int> m_free;                // chunk numbers not in use
    std::vector<int> m_order;               // chunk numbers in sequence order
    std::vector<int> m_indexOf;             // chunk number -> index in m_order
    std::vector<int> m_tree;                // Fenwick tree (1-based) of the sizes of the chunks in m_order
    std::vector<int> m_chunkOf;             // id -> chunk number, -1 when absent
    int m_size = 0;
};

} // namespace ds::detail
