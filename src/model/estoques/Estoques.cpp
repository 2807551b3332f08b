/*
 * Reads stock rows by code, product or stock group and walks them. The look-ups go through
 * lista(), which takes the list with the branch's statement and opens it; since the result is 0
 * with or without rows, the list itself tells what was found. Navigation moves through whatever
 * the last look-up left.
 */
#include "model/estoques/Estoques.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Estoques", "z8VERSAO=1.5.2.11")

using Ramo = TdmEstoques::Ramo;

Estoque::Estoque()
{
    setImportacao(m_dm.qryEstoqueImportacao, "ESTOQUE");
    usar(m_dm.sqlEstoque);
}

int Estoque::lista(Ramo ramo, const model::Parametros &parametros)
{
    const model::Triplo &t = m_dm.estoques(ramo);
    usar(t);
    try {
        model::abrir(t, parametros);
    } catch (const std::exception &) {
        // The error stops here, and closing keeps an earlier look-up's rows from passing for this
        // one's.
        t.cds.close();
    }
    return 0;
}

int Estoque::recuperarEstoque(int codEstoque)
{
    if (codEstoque == 0)
        return lista(Ramo::Todos, {{"P_TODOS_ESTOQUES", model::Sim}});
    return lista(Ramo::Codigo, {{"P_CODESTOQUE", codEstoque}});
}

int Estoque::recuperarEstoque(int codGrupoEstoque, int codProduto)
{
    return lista(Ramo::GrupoProduto, {{"P1_CODGRUPOESTOQUE", codGrupoEstoque}, {"P1_CODPRODUTO", codProduto}});
}

int Estoque::recuperarListaEstoqueFilial(int codGrupoEstoque)
{
    if (codGrupoEstoque == 0)
        return lista(Ramo::Todos, {{"P_TODAS_FILIAIS", model::Sim}});
    return lista(Ramo::Grupo, {{"P_CODGRUPOESTOQUE", codGrupoEstoque}});
}

int Estoque::recuperarListaEstoqueProduto(int codProduto)
{
    if (codProduto == 0)
        return lista(Ramo::Todos, {{"P_TODOS_PRODUTOS", model::Sim}});
    return lista(Ramo::Produto, {{"P_CODPRODUTO", codProduto}});
}

int Estoque::quantidade()
{
    recuperarEstoque(0);
    // Counted from the list because recuperarEstoque() does not return a count. Rows of an earlier
    // look-up are gone by now.
    const int linhas = model::contar(m_dm.sqlEstoque);
    return linhas > 0 ? linhas : -1;
}

int Estoque::primeiro()
{
    navegar(m_dm.sqlEstoque, model::Movimento::Primeiro);
    return 0;
}

int Estoque::proximo()
{
    navegar(m_dm.sqlEstoque, model::Movimento::Proximo);
    return 0;
}

int Estoque::anterior()
{
    navegar(m_dm.sqlEstoque, model::Movimento::Anterior);
    return 0;
}

int Estoque::ultimo()
{
    navegar(m_dm.sqlEstoque, model::Movimento::Ultimo);
    return 0;
}

int Estoque::adicionarEstoque()
{
    return 0;
}

int Estoque::atualizarEstoque()
{
    return 0;
}
