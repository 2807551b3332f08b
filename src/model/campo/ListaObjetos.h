#pragma once

#include <QtGlobal>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace model {

// An owning list of tree nodes: the items are freed with the list or when
// it is cleared; an item is reached typed as the list's item class.
template<typename T>
class ListaObjetos
{
public:
    ListaObjetos() = default;
    ListaObjetos(const ListaObjetos &) = delete;
    ListaObjetos &operator=(const ListaObjetos &) = delete;

    // Appends the item, which the list now owns: its index.
    int Add(std::unique_ptr<T> item)
    {
        m_itens.push_back(std::move(item));
        return int(m_itens.size()) - 1;
    }
    // The item at the index; an index out of range throws std::out_of_range.
    T &GetItem(int indice) const { return *m_itens.at(size_t(checado(indice))); }
    // Replaces (and frees) the item at the index.
    void SetItem(int indice, std::unique_ptr<T> item) { m_itens.at(size_t(checado(indice))) = std::move(item); }
    int Count() const { return int(m_itens.size()); }
    void Clear() { m_itens.clear(); }

    auto begin() const { return m_itens.begin(); }
    auto end() const { return m_itens.end(); }

private:
    int checado(int indice) const
    {
        if (indice < 0 || indice >= Count())
            throw std::out_of_range("list index out of bounds");
        return indice;
    }

    std::vector<std::unique_ptr<T>> m_itens;
};

} // namespace model
