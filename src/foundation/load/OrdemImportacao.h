#pragma once

#include <QString>

#include <span>

namespace load {

// One entry of the load driver's table order: the load-file prefix of a
// table and the pass in which it is visited.
struct EntradaOrdemImportacao
{
    qint32 grupo;
    const char *nome; // at most 99 characters
};

// The fixed order in which the load driver visits the load files, so that
// every table is loaded after the tables its rows refer to. Indexed from
// OrdemImportacaoPrimeira to OrdemImportacaoUltima; pass n covers the index
// range of passosImportacao()[n - 1] and every entry carries its pass.
inline constexpr int OrdemImportacaoPrimeira = 1;
inline constexpr int OrdemImportacaoUltima = 76;
const EntradaOrdemImportacao &OrdemImportacaoArquivos(int indice); // std::out_of_range outside the range
std::span<const EntradaOrdemImportacao> ordemImportacaoArquivos(); // the same entries, from index 1 on

struct PassoImportacao
{
    qint32 grupo;
    int primeira;
    int ultima;
};
std::span<const PassoImportacao> passosImportacao(); // passes 1 to 5

// The name a load file is matched on: the file name (without folder) with
// every blank removed and without the 22 characters the server appends.
QString prefixoArquivoCarga(const QString &arquivo);
// Whether a load file belongs to an entry (its prefix equals the entry's
// name, any case).
bool arquivoDaEntrada(const QString &arquivo, const EntradaOrdemImportacao &entrada);

} // namespace load
