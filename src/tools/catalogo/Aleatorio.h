#pragma once

#include <QtGlobal>

#include <span>

namespace catalogo {

// A seeded generator whose sequence is fixed by this code alone (splitmix64),
// so a seed gives the same files on every machine and library.
class Aleatorio
{
public:
    explicit Aleatorio(quint64 semente) : m_estado(semente) {}

    quint64 proximo()
    {
        quint64 z = (m_estado += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // lo..hi, both included.
    int entre(int lo, int hi) { return lo + int(proximo() % quint64(qint64(hi) - lo + 1)); }
    qint64 entre64(qint64 lo, qint64 hi) { return lo + qint64(proximo() % quint64(hi - lo + 1)); }
    bool chance(int porCento) { return entre(1, 100) <= porCento; }
    template<typename T>
    const T &um(std::span<const T> lista) { return lista[size_t(entre(0, int(lista.size()) - 1))]; }

private:
    quint64 m_estado;
};

} // namespace catalogo
