/*
 * Reads the price groups of customer-branch pairs from one statement over the whole table, which
 * both the listing and the copy of the current row share.
 */
#include "model/customerbranchpricegroup/ClienteFilialGrupoPreco.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_CustomerBranchPriceGroup", "z8VERSAO=1.5.2.11")

ClienteFilialGrupoPrecos::ClienteFilialGrupoPrecos()
{
    Default();
    setImportacao(m_dm.qryClienteFilialGrupoPrecoImportacao, "CLIENTEFILIALGRUPOPRECO");
    usar(m_dm.sqlClienteFilialGrupoPreco);
}

void ClienteFilialGrupoPrecos::Default()
{
    m_CodClienteFilialGrupoPreco = 0;
    m_CodClienteFilial = 0;
    m_CodGrupoPreco = 0;
    m_DataAtualizacao = QDateTime(QDate::currentDate(), QTime(0, 0));
}

// The argument has no name because no filter exists: code 7 and code 0 give the same list.
int ClienteFilialGrupoPrecos::dadosClienteFilialGrupoPreco(int)
{
    return listarClienteFilialGrupoPreco();
}

int ClienteFilialGrupoPrecos::listarClienteFilialGrupoPreco()
{
    return entity::capturando("ClienteFilialGrupoPrecos::listar", [&] {
        const int n = pesquisar(m_dm.sqlClienteFilialGrupoPreco);
        // An empty table becomes -1, so callers cannot tell it from a failure.
        return n > 0 ? n : -1;
    });
}

int ClienteFilialGrupoPrecos::dadosClienteFilialGrupoPreco()
{
    return entity::capturando("ClienteFilialGrupoPrecos::dados", [&] {
        const model::Triplo &t = m_dm.sqlClienteFilialGrupoPreco;
        registroAtual(t);
        return t.cds.recordCount();
    });
}
