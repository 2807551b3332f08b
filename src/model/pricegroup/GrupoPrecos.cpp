/*
 * Reads, adds and edits price groups through one data set, opened for one code or for every group.
 * The look-ups leave their rows there, and the dadosGrupoPreco without a code, adcionarGrupoPreco
 * and setGrupoPreco work on what the last one left.
 */
#include "model/pricegroup/GrupoPrecos.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_PriceGroup", "z8VERSAO=1.5.2.11")

GrupoPrecos::GrupoPrecos()
{
    setImportacao(m_dm.qryGrupoPrecoImportacao, "GRUPOPRECO");
    usar(m_dm.sqlGrupoPreco);
    Default();
}

void GrupoPrecos::Default()
{
    m_CodGrupoPreco = 0;
    m_CodGrupoPrecoFornec.clear();
    m_Aliquota = core::Money();
    m_DataAtualizacao = QDateTime(QDate::currentDate(), QTime(0, 0));
}

int GrupoPrecos::dadosGrupoPreco(int codGrupoPreco)
{
    const int linhas = pesquisar(m_dm.sqlGrupoPreco, {{"P_CODGRUPOPRECO", codGrupoPreco}});
    return linhas > 0 ? linhas : -1;
}

int GrupoPrecos::dadosGrupoPreco()
{
    return entity::capturando("GrupoPrecos::dadosGrupoPreco", [&] {
        registroAtual(m_dm.sqlGrupoPreco);
        return model::contar(m_dm.sqlGrupoPreco);
    });
}

int GrupoPrecos::listarGrupoPreco()
{
    const int linhas = pesquisar(m_dm.sqlGrupoPreco, {{"P_TODOS", model::Sim}});
    return linhas > 0 ? linhas : -1;
}

int GrupoPrecos::adcionarGrupoPreco()
{
    const ds::DataSet &cds = m_dm.sqlGrupoPreco.cds;
    // Unlike Produto::adicionarProdutos, this does not open the list itself: a look-up or listing
    // must have done so before.
    if (cds.state() == ds::DataSet::State::Inactive)
        return -1;
    return adicionarEm(m_dm.sqlGrupoPreco);
}

void GrupoPrecos::setGrupoPreco()
{
    const ds::DataSet::State estado = m_dm.sqlGrupoPreco.cds.state();
    // The caller puts the data set in edit or insert first; in another state the call returns
    // without writing and without a sign of it.
    if (estado == ds::DataSet::State::Insert || estado == ds::DataSet::State::Edit)
        model::gravarColunas(*this, m_dm.sqlGrupoPreco.cds);
}
