#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/precos/uDmPrecos.h"

// The columns of PRECO the entity holds (DATAALTERACAO and CODPRECOFORNEC
// are not kept).
#define Q_PRECO_COLUMNS(X)                                  \
    X(PRECOCUSTO, PrecoCusto, Dinheiro)                     \
    X(PRECOCUSTOANTERIOR, PrecoCustoAnterior, Dinheiro)     \
    X(PRECOVENDA, PrecoVenda, Dinheiro)                     \
    X(PRECOVENDAANTERIOR, PrecoVendaAnterior, Dinheiro)     \
    X(PISCOFINS, PisCofins, Dinheiro)                       \
    X(DESCONTO, Desconto, Dinheiro)                         \
    X(CODPRECO, CodPreco, Inteiro)                          \
    X(CODPRODUTO, CodProduto, Inteiro)                      \
    X(CODGRUPOPRECO, CodGrupoPreco, Inteiro)                \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// One price of one product in one price group. Only the load writes prices.
class Preco : public model::Entidade<Preco, CriaDmPrecos>
{
    Q_MODEL_COLUMNS(Preco, "PRECO", Q_PRECO_COLUMNS)

public:
    Preco();

    // The price group recuperarListaPreco lists; 0 = every price.
    int getCodGrupoPrecoLista() const { return m_codGrupoPrecoLista; }
    void setCodGrupoPrecoLista(int codGrupoPreco) { m_codGrupoPrecoLista = codGrupoPreco; }

    // Lists the prices of the list group (the argument is not used): 0, also
    // on error (the list is then closed).
    int recuperarListaPreco(int naoUsado = 0);
    // The product's price in the group into the object: the count; -1 when
    // none or on error.
    int dadosPreco(int codGrupoPreco, int codProduto);
    // 0 when the list group has no prices; otherwise the price of that key
    // into the object when found, and the count. -1 on error.
    int dadosPreco(int codPreco);
    // Lists as recuperarListaPreco: the count; -1 when empty or on error.
    int quantidade();

    // While the list holds rows: move and copy the row. 0.
    int primeiro();
    int proximo();
    int anterior();
    int Ultimo();

    // Prices are written only by the load: nothing is done. 0.
    int adicionarPreco();
    int atualizarPreco();

private:
    int m_codGrupoPrecoLista = 0;
};
