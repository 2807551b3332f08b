#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/kits/uDmKits.h"

// The columns of KIT. The component's CODPRODUTOFORNEC and DESCRICAO come
// from PRODUTO and are read with them.
#define Q_KIT_COLUMNS(X)                          \
    X(CODKIT, CodKit, Inteiro)                    \
    X(CODPRODUTO, CodProduto, Inteiro)            \
    X(CODPRODUTOKIT, CodProdutoKit, Inteiro)      \
    X(CODKITFORNEC, CodKitFornec, Texto)          \
    X(QUANTIDADE, Quantidade, Inteiro)            \
    X(DESCONTO, Desconto, Dinheiro)               \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// One component of a kit: CODPRODUTO is the component, CODPRODUTOKIT the
// kit's own product.
class kit : public model::Entidade<kit, criaDmKits>
{
    Q_MODEL_COLUMNS(kit, "KIT", Q_KIT_COLUMNS)

public:
    using model::Entidade<kit, criaDmKits>::setAtributo;

    kit();                            // key -1
    explicit kit(int codProdutoKit);  // lists that kit's components

    QString getCodProdutoFornec() const { return m_CodProdutoFornec; }
    QString getDescricao() const { return m_Descricao; }

    // The components of a kit as the current list: the count, 0 for none.
    int recuperaKitProdutos(int codProdutoKit);
    // The rows holding the product as a component (the kits that contain
    // it) as the current list: the count, 0 for none.
    int recuperaKit(int codProduto);
    // Rows of the kit list.
    int quantProdKit();
    // 0, also while the list is being inserted or edited; -1 on error.
    int adicionarKit();
    // The object into the row of its CODKIT: the rows found (0: nothing
    // saved); -1 on error.
    int alterarKit();
    // Removes every component of the kit: 0 (also when there is none); -1
    // on error.
    int removerKit(int codProdutoKit);
    void getData(QVariant &pacote);

    // Current row of the kit list -> object, the component's code and name too.
    void getAtributo() override;
    // Object -> current row of the kit list, only while it is inserted or edited.
    void setAtributo() override;

private:
    QString m_CodProdutoFornec;
    QString m_Descricao;
};
