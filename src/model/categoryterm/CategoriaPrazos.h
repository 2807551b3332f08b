#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/categoryterm/uDmCategoriaPrazo.h"

// The columns of CATEGORIAPRAZO.
#define Q_CATEGORIAPRAZO_COLUMNS(X)                  \
    X(CODCATEGORIAPRAZO, CodCategoriaPrazo, Inteiro) \
    X(CODCATEGORIA, CodCategoria, Inteiro)           \
    X(CODPRAZO, CodPrazo, Inteiro)                   \
    X(INTERVALO, Intervalo, Inteiro)                 \
    X(PRAZOINICIAL, PrazoInicial, Inteiro)           \
    X(TOTALPARCELAS, TotalParcelas, Inteiro)         \
    X(TIPOPRAZO, TipoPrazo, Inteiro)                 \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// The instalment plan one product category earns under a term of
// granularity 4.
class CategoriaPrazo : public model::Entidade<CategoriaPrazo, CriaDmCategoriaPrazos>
{
    Q_MODEL_COLUMNS(CategoriaPrazo, "CATEGORIAPRAZO", Q_CATEGORIAPRAZO_COLUMNS)

public:
    CategoriaPrazo();
    explicit CategoriaPrazo(int codPrazo);   // buscarCategoriaPrazo

    // The rows of the term, by key, the first into the object: the count (0
    // for none); -1 on error.
    int buscarCategoriaPrazo(int codPrazo);
    // The row of that key into the object: the count; -1 on error.
    int dadosCategoriaPrazo(int codCategoriaPrazo);
    // The current row into the object: its record number (0 when the list is
    // closed or empty); -1 on error.
    int dadosCategoriaPrazo();
    // The list on its first row of that category, into the object; false
    // when there is none or on error.
    bool localizarCategoria(int codCategoria);
    // Rows of the current list (0 when it is closed); -1 on error.
    int quantidade();
    // The description of the current row's category, cut to 30 characters,
    // every pair of consecutive blanks deleted; empty when there is none.
    QString getCategoria();

    // To the first or next row and into the object while browsing: 0; -1 on
    // error.
    int primeiro();
    int proximo();

    // Inserts the object into the open list and applies it: 0; errors (a
    // closed list, a row the database refuses) reach the caller.
    int adicionar() override;
    // The row of the object's CODCATEGORIAPRAZO takes the object's values: 0
    // (also when there is none); -1 on error.
    int alterar() override;
    // Deletes the row of that key: 0 (also when there is none); -1 on error.
    int remover(int codCategoriaPrazo);

private:
    int mover(model::Movimento movimento);
};
