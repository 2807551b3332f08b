/*
 * Lists, sums, adds and deletes the recorded price look-ups. Row-by-row work goes through
 * qryConsulta, whose changes wait in its data set until they are applied, while the totals have a
 * triple of their own and apagarConsultas runs its DELETE directly. The retrieving methods first
 * close the module's open data sets, and getResultSet relies on this to tell which result to
 * return.
 */
#include "model/consultas/Consultas.h"

#include "foundation/connection/DmQuillotra.h"
#include "foundation/load/Conversions.h"
#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Consultas", "z8VERSAO=1.30.2.11")

Consulta::Consulta()
{
    usar(m_dm.qryConsulta);
}

void Consulta::setAtributos()
{
    ds::DataSet &cds = m_dm.qryConsulta.cds;
    // In any other state there is no record to write to, and the call does nothing.
    if (cds.state() == ds::DataSet::State::Insert || cds.state() == ds::DataSet::State::Edit)
        model::gravarColunas(*this, cds);
}

void Consulta::setAtributo()
{
    setAtributos();
}

namespace {

QTime hora(const QString &texto)
{
    return load::toTime(texto);
}

} // namespace

int Consulta::recuperarConsultas(const QDate &data, int grupoPreco, const QString &horaInicial,
                                 const QString &horaFinal)
{
    fechaClientDataSetsAtivos(&m_dm);
    usar(m_dm.qryConsulta);
    return model::abrir(m_dm.qryConsulta, {{"P_GRUPOPRECO", grupoPreco},
                                           {"P_HORAINICIAL", hora(horaInicial)},
                                           {"P_HORAFINAL", hora(horaFinal)},
                                           {"P_DATA", data}});
}

int Consulta::recuperarConsultasQuantidadeAgrupada(const QDate &data, int grupoPreco, const QString &horaInicial,
                                                   const QString &horaFinal, bool filtroGrupo, bool todos)
{
    // Closing qryConsulta matters here: left open, getResultSet would return its rows instead of
    // these totals.
    fechaClientDataSetsAtivos(&m_dm);
    model::Parametros p;
    if (filtroGrupo)
        p.push_back({"P_GRUPOPRECO", grupoPreco});
    else
        p.push_back({"P_NAO_FILTRO_GRUPO", model::Sim});
    if (todos) {
        p.push_back({"P_TODOS", model::Sim});
    } else {
        p.push_back({"P_HORAINICIAL", hora(horaInicial)});
        p.push_back({"P_HORAFINAL", hora(horaFinal)});
        p.push_back({"P_DATA", data});
        p.push_back({"P_FILTRO", model::Sim});
    }
    return model::abrir(m_dm.qryConsultaAgrupamento, p);
}

int Consulta::apagarConsultas(const QString &codProdutoFornec, const QDate &data, int grupoPreco,
                              const QString &horaInicial, const QString &horaFinal, bool filtroGrupo)
{
    fechaClientDataSetsAtivos(&m_dm);
    // P_FILTRO is set whatever the arguments, so the delete stays within the date and time window;
    // filtroGrupo false only widens it to all price groups.
    model::Parametros p{{"P_CODPRODUTOFORNEC", codProdutoFornec},
                        {"P_HORAINICIAL", hora(horaInicial)},
                        {"P_HORAFINAL", hora(horaFinal)},
                        {"P_DATA", data},
                        {"P_FILTRO", model::Sim}};
    if (filtroGrupo)
        p.push_back({"P_GRUPOPRECO", grupoPreco});
    else
        p.push_back({"P_NAO_FILTRO_GRUPO", model::Sim});
    m_dm.qryRemover.executar(p);
    return 0;
}

int Consulta::primeiro()
{
    return navegar(m_dm.qryConsulta, model::Movimento::Primeiro);
}

int Consulta::proximo()
{
    return navegar(m_dm.qryConsulta, model::Movimento::Proximo);
}

int Consulta::dadosConsulta()
{
    return registroAtual(m_dm.qryConsulta);
}

int Consulta::quantidadeConsultas()
{
    const ds::DataSet &cds = m_dm.qryConsulta.cds;
    const auto estado = cds.state();
    // A list in Insert state counts as 0, as does a closed one.
    return estado == ds::DataSet::State::Browse || estado == ds::DataSet::State::Edit ? cds.recordCount() : 0;
}

int Consulta::adicionar()
{
    const model::Triplo &t = m_dm.qryConsulta;
    usar(t);
    if (!t.cds.isActive())
        model::abrir(t);   // no parameter set: the columns and no row
    // CODCONSULTA is the table's key and nothing else fills it.
    const int codigo = model::proximoCodigo(m_dm.qryConsultaPK);
    if (codigo < 0)
        throw entity::Erro(QStringLiteral("Não foi possível obter o código da consulta"));
    // The key must be in the object before setAtributos copies the fields into the new record.
    m_CodConsulta = codigo;
    entity::editando(t.cds, [&] {
        // The append comes first because setAtributos writes only in Insert or Edit state.
        t.cds.append();
        setAtributos();
        t.cds.post();
    });
    aplicarAlteracoes();
    // Reached only after the row is applied; it also drops any rows that were loaded before the
    // call.
    t.cds.emptyDataSet();
    return 0;
}

int Consulta::remover()
{
    const model::Triplo &t = m_dm.qryConsulta;
    if (t.cds.state() != ds::DataSet::State::Browse)
        return 0;
    return entity::capturando("Consulta::remover", [&] {
        usar(t);
        // Each removal shortens the list, so the loop takes the first row until none is left; the
        // deletions are then applied together.
        while (!t.cds.isEmpty()) {
            t.cds.first();
            t.cds.remove();
        }
        aplicarAlteracoes();
        return 0;
    });
}

int Consulta::gravaProdutosConsultados(const QVariant &pacote)
{
    ds::DataSet &cds = m_dm.qryConsulta.cds;
    if (cds.isActive())
        cds.close();
    // The caller's packet gets a data set of its own, so its change log never mixes with that of
    // cdsConsulta.
    ds::DataSet alteracoes;
    alteracoes.setData(pacote.value<ds::DataPacket>());
    ds::Provider &dsp = m_dm.qryConsulta.dsp;
    DmQuillotra::instance().bind(dsp);
    // The 0 is the number of errors tolerated.
    return dsp.applyUpdates(alteracoes, 0);
}

QVariant Consulta::getResultSet()
{
    // An open qryConsulta wins even if the totals are open too.
    const model::Triplo &t = m_dm.qryConsulta.cds.isActive() ? m_dm.qryConsulta : m_dm.qryConsultaAgrupamento;
    return model::pacote(t);
}
