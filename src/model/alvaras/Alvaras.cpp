/*
 * Keeps one object in step with a list of permits: a search opens sqlAlvara with a single
 * parameter, and the navigation calls then move within that same list. Writing goes through the
 * list as well, so setAtributos and remover act on the row it stands on at that moment. An update
 * instead sets its own key first and does not depend on the last search.
 */
#include "model/alvaras/Alvaras.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Alvaras", "z8VERSAO=1.30.2.12")

Alvara::Alvara()
{
    setImportacao(m_dm.qryAlvaraImportacao, "ALVARA");
    usar(m_dm.sqlAlvara);
}

Alvara::Alvara(int codCliente)
    : Alvara()
{
    buscarAlvara(codCliente);
}

int Alvara::buscarAlvara()
{
    return pesquisar(m_dm.sqlAlvara, {{"P_TODOS", model::Sim}});
}

int Alvara::buscarAlvara(int codCliente)
{
    return pesquisar(m_dm.sqlAlvara, {{"P_CODCLIENTE", codCliente}});
}

int Alvara::buscaAlvarasVencidos()
{
    return entity::capturando("Alvara::buscaAlvarasVencidos",
                              [&] { return pesquisar(m_dm.sqlAlvara, {{"P_VENCIDOS", model::Sim}}); });
}

int Alvara::dadoAlvara()
{
    const ds::DataSet::State estado = m_dm.sqlAlvara.cds.state();
    if (estado != ds::DataSet::State::Browse && estado != ds::DataSet::State::Edit)
        return 0;
    return registroAtual(m_dm.sqlAlvara);
}

int Alvara::quantidade()
{
    return model::contar(m_dm.sqlAlvara);
}

int Alvara::primeiro()
{
    return entity::capturando("Alvara::primeiro", [&] { return navegar(m_dm.sqlAlvara, model::Movimento::Primeiro); });
}

int Alvara::proximo()
{
    return entity::capturando("Alvara::proximo", [&] { return navegar(m_dm.sqlAlvara, model::Movimento::Proximo); });
}

void Alvara::setAtributos()
{
    // In other states nothing is written and nothing is reported, so the caller has to put the
    // list into insert or edit first.
    const ds::DataSet::State estado = m_dm.sqlAlvara.cds.state();
    if (estado == ds::DataSet::State::Insert || estado == ds::DataSet::State::Edit)
        model::gravarColunas(*this, m_dm.sqlAlvara.cds);
}

int Alvara::adicionar()
{
    // The list must be open to take a row: open it on the object's key.
    if (!m_dm.sqlAlvara.cds.isActive())
        model::abrir(m_dm.sqlAlvara, {{"P_CODALVARA", m_CodAlvara}});
    usar(m_dm.sqlAlvara);
    return EntidadeGenerica::adicionar();
}

int Alvara::atualizar()
{
    const model::Triplo &t = m_dm.sqlAlvara;
    // The branches of the query are joined by OR: a P_CODCLIENTE or P_TODOS left by an earlier
    // search would bring in other permits next to the one wanted.
    t.dsp.clearParameters();
    t.dsp.setParam(QStringLiteral("P_CODALVARA"), qint64(m_CodAlvara));
    usar(t);
    return alterar();
}

int Alvara::remover()
{
    usar(m_dm.sqlAlvara);
    return EntidadeGenerica::remover();
}
