#pragma once

#include "model/categorias/uDmCategorias.h"
#include "model/common/EntidadeModelo.h"

// The columns of CATEGORIA.
#define Q_CATEGORIA_COLUMNS(X)                       \
    X(CODCATEGORIA, CodCategoria, Inteiro)           \
    X(CODCATEGORIAFORNEC, CodCategoriaFornec, Texto) \
    X(NOMECATEGORIA, NomeCategoria, Texto)           \
    X(DESCRICAO, Descricao, Texto)                   \
    X(REMOVIDO, Removido, Inteiro)                   \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A product category; -1 "Todos os produtos" is the placeholder. A load
// line that does not convert is skipped and the load goes on.
class Categoria : public model::Entidade<Categoria, CriaDmCategorias>
{
    Q_MODEL_COLUMNS(Categoria, "CATEGORIA", Q_CATEGORIA_COLUMNS)

public:
    using model::Entidade<Categoria, CriaDmCategorias>::setAtributo;

    Categoria();                            // key -1
    explicit Categoria(int codCategoria);   // loads that category

    // Every live category, by code, as the entity's current list; the
    // count; errors reach the caller.
    int exibirCategoria();
    // The same list, not made current.
    int quantidadeCategoria();
    // Live categories whose name is not "Desconto" in any case: the count.
    int exibirCategoriasDiferentesDesconto();
    // The category of that code, removed ones too, into the object: the count.
    int recuperaCategoria(int codCategoria);
    // Live categories whose name contains the text in any case; the object
    // is not filled. The count.
    int recuperaCategoria(const QString &texto);
    // Rows of the open list; 0 when it is empty or closed.
    int quantidade();
    // The open list's last CODCATEGORIA + 1; 0 when it is empty; -1 on error.
    int proximoCodigo();
    // 0, also while the list is being inserted or edited; -1 on error.
    int adicionarCategoria();
    // The object into the row of its code: the rows found (0: nothing
    // saved); -1 on error.
    int alterarCategoria();
    // 0, also when there is nothing to remove; -1 on error.
    int removerCategoria();
    void getData(QVariant &pacote);

    // Object -> current row of the list, only while it is inserted or edited.
    void setAtributo() override;
};
