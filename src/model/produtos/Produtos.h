#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/produtos/uDmProdutos.h"

#include <unordered_map>
#include <utility>
#include <vector>

// The 17 loaded columns of PRODUTO, in load order. CODLINHA holds a whole
// number written as its decimal text; FLAGKIT is kept as loaded (kit() is
// the flag).
#define Q_PRODUTO_COLUMNS(X)                                \
    X(CODPRODUTO, CodProduto, Inteiro)                      \
    X(CODCATEGORIA, CodCategoria, Inteiro)                  \
    X(DESCRICAO, Descricao, Texto)                          \
    X(CODEAN13, CodEan13, Texto)                            \
    X(CODPRODUTOFORNEC, CodProdutoFornec, Texto)            \
    X(CODLINHA, CodLinha, Texto)                            \
    X(DATADESATIVACAO, DataDesativacao, Data)               \
    X(DATACADASTRO, DataCadastro, Data)                     \
    X(ESTADOATIVACAO, EstadoAtivacao, Inteiro)              \
    X(ESTADOPRECOPRODUTO, EstadoPrecoProduto, Inteiro)      \
    X(PESO, Peso, Dinheiro)                                 \
    X(CODLABORATORIO, CodLaboratorio, Inteiro)              \
    X(CODSIMILAR, CodSimilar, Inteiro)                      \
    X(COREXIBICAO, CorExibicao, Texto)                      \
    X(FLAGKIT, FlagKit, Inteiro)                            \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)           \
    X(REMOVIDO, Removido, Inteiro)

// A product of the distributor's catalogue. Available: ESTADOATIVACAO 1,
// REMOVIDO 0 and DATADESATIVACAO after today or 01/01/1900. The look-ups
// copy the first row found into the object.
class Produto : public model::Entidade<Produto, CriaDmProdutos>
{
    Q_MODEL_COLUMNS(Produto, "PRODUTO", Q_PRODUTO_COLUMNS)

public:
    using model::Entidade<Produto, CriaDmProdutos>::setAtributo;

    Produto();
    explicit Produto(int codProduto);   // as dadosProduto

    bool kit() const { return m_FlagKit != 0; }

    // The available product of that code: the count (0 = none); -1 on error.
    int dadosProduto(int codProduto);
    // The product of that code whatever its state: the count; -1 on error.
    int dadosProdutoOriginal(int codProduto);
    // Available products whose distributor code begins with the prefix: the
    // count; -1 on error.
    int dadosProdutoporCodCliente(const QString &prefixo);
    // The available product whose distributor code is that text: the count;
    // -1 when none or on error.
    int getProduto(const QString &codProdutoFornec);
    // Available products registered from..to (whole days, both included):
    // the count; -1 when none or on error.
    int filtrarProdutos(const QDateTime &de, const QDateTime &ate);
    // Every available product: the count; -1 when none or on error.
    int recuperaTodosProdutos();
    // The category and laboratory of each available product among the codes
    // (codes absent or unavailable are left out), read a few hundred codes
    // to a statement: the products found; -1 on error.
    int categoriaELaboratorio(const std::vector<int> &codigos,
                              std::unordered_map<int, std::pair<int, int>> &porProduto);
    void getData(QVariant &pacote);

    // Recomputes ESTADOATIVACAO of every product not removed: 0, -1 on error.
    int desativarProdutos();
    // The object as a new row: 0; -1 on error.
    int adicionarProdutos();
    // The object into the row of its key: rows found (0: nothing saved); -1 on error.
    int alterarProdutos();
    // Removes the available product of that code: 0 (also when not found); -1 on error.
    int removerProdutos(int codProduto);

    // Object -> record: every column but CODLINHA, which only the load writes.
    void setAtributo() override;

private:
    int lista(TdmProdutos::Ramo ramo, const model::Parametros &parametros, bool nenhumErro);
};
