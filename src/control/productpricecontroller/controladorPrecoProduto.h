#pragma once

#include "core/Money.h"

#include <QString>

// Price-list operations one call each: every method creates the object it
// needs, calls one operation and frees it.
class controladorPrecoProduto
{
public:
    int quantidade(int codGrupoPreco);
    int quantidadePrecoProdutosVendidos(int codGrupoPreco, int);
    int exibirListaPrecoProduto(int codGrupoPreco, int);
    int exibirListaPrecoProdutosVendidos(int codGrupoPreco, int);
    // The price list of the customer and branch when there are prices; else 0.
    int carregarPrecoProduto(int codCliente, int codFilial, int);
    int excluirPrecoProduto();
    // The text search without category; the value search with the value as
    // money and as text, without category.
    int buscarPrecoProduto(const QString &texto, int modo, int codGrupoPreco);
    int buscarPrecoProduto(int valor, int modo, int codGrupoPreco);
    // The count of branches or categories, listed when above 0.
    int exibirFiliais();
    int exibirCategorias();
    // Name and code of branch 1.
    QString nomeFilial();
    int codFilial();
    // The category list's current record.
    int codCategoria();
    QString nomeCategoria();
    // The price list's current record.
    int codProduto();
    int quantidadePrecoProduto();
    QString descricaoProduto();
    core::Money preco_Produto();
    // Nothing beyond creating and freeing the object.
    void criarPrecoProduto();
    void apagarPrecoProduto();
    void incluirProduto(int, int);
    void selectionPrecoProduto(int);
    void gerarPedido();
};
