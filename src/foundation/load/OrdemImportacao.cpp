/*
 * Holds the fixed table of load entries and its split into passes, and decides whether a file
 * belongs to an entry. Entries can be walked by pass or by 1-based index, and arquivoDaEntrada
 * reduces a file path to its prefix before comparing it with an entry's name. Both tables are
 * constant and last for the whole run, so the returned spans and references stay valid.
 */
#include "foundation/load/OrdemImportacao.h"

#include "foundation/load/TableNames.h"

#include <stdexcept>

namespace load {

namespace {

// A row's position is its index: inserting or moving one shifts those after it, and rows of one
// pass must stay together to match the ranges in passos. Names keep their _D ending because
// prefixoArquivoCarga leaves it in.
constexpr EntradaOrdemImportacao ordem[] = {
    {1, "Company"},
    {1, "Categoria_D"},
    {1, "ConnectionType"},
    {1, "Consulta_D"},
    {1, "Estatistica"},
    {1, "GrupoPreco_D"},
    {1, "Filial_D"},
    {1, "Layout"},
    {1, "Laboratorio_D"},
    {1, "ProdutoNaoEncontrado_D"},
    {1, "PrazoValidadeItem_D"},
    {1, "Programa_D"},
    {1, "Relatorio_D"},
    {1, "Relacionamento"},
    {1, "StatusPedido_D"},
    {1, "StatusRetorno_D"},
    {1, "StatusItemRetorno_D"},
    {1, "SorvaneUserLevel"},
    {1, "Similar_D"},
    {1, "TipoFaturamento_D"},
    {1, "TipoRetorno_D"},
    {1, "TipoFormadeCompra_D"},
    {1, "UptimeLog"},
    {1, "Usuario_D"},
    {1, "Representante_D"},
    {2, "Arquivo"},
    {2, "Cliente_D"},
    {2, "Config"},
    {2, "ConnectionCompany"},
    {2, "FormadeCompra_D"},
    {2, "FilialConfig"},
    {2, "FilialTipoFaturamento_D"},
    {2, "Layoutcompany"},
    {2, "LevelCompany"},
    {2, "Produto_D"},
    {2, "SorvaneUserGroup"},
    {3, "ClienteFormadeCompra_D"},
    {3, "ClienteTipoFaturamento_D"},
    {3, "ClienteFilial_D"},
    {3, "Estoque_D"},
    {3, "FormadeCompraTipoFaturamento_D"},
    {3, "FilialFormadeCompra_D"},
    {3, "ItemPromocao_D"},
    {3, "Kit_D"},
    {3, "Pedido_D"},
    {3, "Preco_D"},
    {3, "Registro"},
    {3, "SorvaneUser"},
    {3, "Titulo_D"},
    {3, "Desconto_D"},
    {3, "Prazo_D"},
    {4, "Campo"},
    {4, "ClienteSorvaneUser"},
    {4, "Connection"},
    {4, "ItemPedido_D"},
    {4, "NaoVenda_D"},
    {4, "Retorno_D"},
    {4, "SorvaneUserFormadeCompra"},
    {4, "ItemDesconto_D"},
    {4, "ItemPrazo_D"},
    {5, "PesquisaDesconto_D"},
    {5, "PesquisaPrazo_D"},
    {5, "ConnectionObject"},
    {5, "FileTransfered"},
    {5, "ItemRetorno_D"},
    {5, "IntervaloDescontoItem_D"},
    {5, "IntervaloItemPrazo_D"},
    {5, "Log"},
    {5, "CategoriaDesconto_D"},
    {5, "CategoriaPrazo_D"},
    {5, "LaboratorioDesconto_D"},
    {5, "LaboratorioPrazo_D"},
    {5, "LinhaPrazo_D"},
    {5, "LinhaDesconto_D"},
    {5, "ClienteFilialGrupoPreco_D"},
    {5, "Alvara_D"},
};
// Stops the build when the rows and the index bounds disagree. It checks only the count, so the
// ranges below must be adjusted by hand.
static_assert(std::size(ordem) == OrdemImportacaoUltima - OrdemImportacaoPrimeira + 1);

// Ranges are inclusive and 1-based: pass 2 runs from 26 to 36, which is 11 rows.
constexpr PassoImportacao passos[] = {{1, 1, 25}, {2, 26, 36}, {3, 37, 51}, {4, 52, 60}, {5, 61, 76}};

} // namespace

const EntradaOrdemImportacao &OrdemImportacaoArquivos(int indice)
{
    if (indice < OrdemImportacaoPrimeira || indice > OrdemImportacaoUltima)
        throw std::out_of_range("OrdemImportacaoArquivos: index out of range");
    // Index 1 reads element 0 and index 76 reads element 75.
    return ordem[indice - OrdemImportacaoPrimeira];
}

std::span<const EntradaOrdemImportacao> ordemImportacaoArquivos()
{
    return ordem;
}

std::span<const PassoImportacao> passosImportacao()
{
    return passos;
}

QString prefixoArquivoCarga(const QString &arquivo)
{
    QString nome = arquivo;
    nome.replace(u'\\', u'/');
    nome = nome.section(u'/', -1);
    // Blanks go before the chop, so the 22 characters are counted without them. A name left with
    // 22 or fewer becomes empty and matches no entry.
    nome.remove(u' ');
    nome.chop(LoadFileSuffixLength);
    return nome;
}

bool arquivoDaEntrada(const QString &arquivo, const EntradaOrdemImportacao &entrada)
{
    return prefixoArquivoCarga(arquivo).compare(QLatin1StringView(entrada.nome), Qt::CaseInsensitive) == 0;
}

} // namespace load
