/*
 * Reads prices through one shared data set whose statement is switched before each query. The
 * listing uses the group set beforehand, and the moves walk whatever rows that data set holds, so
 * a look-up by key replaces the list being walked.
 */
#include "model/precos/Precos.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Precos", "z8VERSAO=1.30.2.11")

using Ramo = TdmPrecos::Ramo;

Preco::Preco()
{
    setImportacao(m_dm.qryPrecoImportacao, "PRECO");
    usar(m_dm.sqlPreco);
}

int Preco::recuperarListaPreco(int)
{
    const model::Triplo &t = m_dm.precos(Ramo::Grupo);
    usar(t);
    try {
        // Group 0 passes only the flag for every price; group 7 would pass only the key 7.
        if (m_codGrupoPrecoLista == 0)
            model::abrir(t, {{"P_TODOS_FILIAL", model::Sim}});
        else
            model::abrir(t, {{"P_CODGRUPOPRECO", m_codGrupoPrecoLista}});
    } catch (const std::exception &) {
        // The error ends here and the result is still 0, so the state of the data set is what
        // tells a failed listing from an opened one.
        t.cds.close();
    }
    return 0;
}

int Preco::dadosPreco(int codGrupoPreco, int codProduto)
{
    return entity::capturando("Preco::dadosPreco", [&] {
        const int linhas = pesquisar(m_dm.precos(Ramo::ProdutoGrupo),
                                     {{"P1_CODGRUPOPRECO", codGrupoPreco}, {"P_CODPRODUTO", codProduto}});
        return linhas > 0 ? linhas : -1;
    });
}

int Preco::dadosPreco(int codPreco)
{
    return entity::capturando("Preco::dadosPreco", [&] {
        // The list is opened only to learn whether the group has prices. The look-up below then
        // switches the same data set to Ramo::Codigo, whose condition does not name the group.
        recuperarListaPreco();
        if (model::contar(m_dm.sqlPreco) == 0)
            return 0;
        return pesquisar(m_dm.precos(Ramo::Codigo), {{"P_CODPRECO", codPreco}});
    });
}

int Preco::quantidade()
{
    return entity::capturando("Preco::quantidade", [&] {
        recuperarListaPreco();
        const int linhas = model::contar(m_dm.sqlPreco);
        return linhas > 0 ? linhas : -1;
    });
}

int Preco::primeiro()
{
    navegar(m_dm.sqlPreco, model::Movimento::Primeiro);
    return 0;
}

int Preco::proximo()
{
    navegar(m_dm.sqlPreco, model::Movimento::Proximo);
    return 0;
}

int Preco::anterior()
{
    navegar(m_dm.sqlPreco, model::Movimento::Anterior);
    return 0;
}

int Preco::Ultimo()
{
    navegar(m_dm.sqlPreco, model::Movimento::Ultimo);
    return 0;
}

int Preco::adicionarPreco()
{
    return 0;
}

int Preco::atualizarPreco()
{
    return 0;
}
