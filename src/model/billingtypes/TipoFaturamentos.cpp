/*
 * Runs the billing type look-ups, the count and the hand-over of lists as packets. Look-ups that
 * fill the object go through lista, which closes the open lists, opens one query with its
 * parameters and turns an empty result into -1. Because of that closing, a new look-up ends the
 * list of the one before, and getData without a kind, which takes the first open list, depends on
 * what ran last. Stepping with proximo concerns the simple list alone.
 */
#include "model/billingtypes/TipoFaturamentos.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_BillingTypes", "z8VERSAO=1.30.2.11")

TipoFaturamento::TipoFaturamento()
{
    m_DataAtualizacao = QDateTime::currentDateTime();
    setImportacao(m_dm.qryTipoFaturamentoImportacao, "TIPOFATURAMENTO");
    usar(m_dm.sqlTipoFaturamento);
}

TipoFaturamento::TipoFaturamento(int cod)
    : TipoFaturamento()
{
    recuperarTipoFaturamento(cod);
}

int TipoFaturamento::lista(const model::Triplo &t, const model::Parametros &p)
{
    return entity::capturando("TipoFaturamento", [&] {
        fechaClientDataSetsAtivos(&m_dm);
        const int n = pesquisar(t, p);
        return n > 0 ? n : -1;
    });
}

int TipoFaturamento::recuperarTipoFaturamento(int cod)
{
    return lista(m_dm.sqlTipoFaturamento, {{"P_CODTIPOFATURAMENTO", cod}});
}

int TipoFaturamento::exibirTipoFaturamento()
{
    return lista(m_dm.sqlTipoFaturamento, {{"P_TODOS", model::Sim}});
}

int TipoFaturamento::exibirTipoFaturamentoClienteFilial(int cliente, int filial)
{
    // The literal true selects the bool overload; an int in its place would select the overload
    // that takes a billing type code.
    return exibirTipoFaturamentoClienteFilial(cliente, filial, true);
}

int TipoFaturamento::exibirTipoFaturamentoClienteFilial(int cliente, int filial, int tipoFaturamento)
{
    if (cliente == -1 || filial == -1)
        return exibirTipoFaturamento();
    // Without P_SENTINELA the placeholder branch stays off; the extra type comes in by its code
    // and needs no link to the customer or the branch.
    return lista(m_dm.sqlTipoFaturamentoClienteFilial,
                 {{"P_CODCLIENTE", cliente}, {"P_CODFILIAL", filial}, {"P_CODTIPOFATURAMENTO", tipoFaturamento}});
}

int TipoFaturamento::exibirTipoFaturamentoClienteFilial(int cliente, int filial, bool comSentinela)
{
    if (cliente == -1 || filial == -1)
        return exibirTipoFaturamento();
    model::Parametros p{{"P_CODCLIENTE", cliente}, {"P_CODFILIAL", filial}};
    if (comSentinela)
        p.push_back({"P_SENTINELA", model::Sim});
    return lista(m_dm.sqlTipoFaturamentoClienteFilial, p);
}

int TipoFaturamento::buscarTipoFaturamentoPorClienteFilial(int cliente, int filial)
{
    return lista(m_dm.sqlTipoFaturamentoClienteFilial,
                 {{"P_CODCLIENTE", cliente}, {"P_CODFILIAL", filial}, {"P_SENTINELA", model::Sim}});
}

int TipoFaturamento::exibirTipoFaturamentoPorFormadeCompra(int cod)
{
    return lista(m_dm.sqlTipoFaturamentoFormadeCompra, {{"P_CODFORMADECOMPRA", cod}});
}

int TipoFaturamento::TipoFaturamentoContratoOperador(int cod)
{
    return exibirTipoFaturamentoPorFormadeCompra(cod);
}

int TipoFaturamento::exibirTipoFaturamentoPorClienteFilialFormadeCompra(int cliente, int filial, int cod)
{
    // The mode goes in as P_CFFT_FORMADECOMPRA, which leaves P_CODFORMADECOMPRA unset; otherwise
    // types linked to the mode alone would join the result.
    return lista(m_dm.sqlTipoFaturamentoFormadeCompra,
                 {{"P_CODCLIENTE", cliente}, {"P_CODFILIAL", filial}, {"P_CFFT_FORMADECOMPRA", cod}});
}

int TipoFaturamento::RecuperarTipoFaturamentoDiferente(int cod)
{
    return lista(m_dm.sqlTipoFaturamento, {{"P_DIFERENTE", cod}});
}

int TipoFaturamento::BuscarTipoFaturamentoTelaConsultas()
{
    return entity::capturando("TipoFaturamento::BuscarTipoFaturamentoTelaConsultas", [&] {
        fechaClientDataSetsAtivos(&m_dm);
        // Opened directly instead of through lista: the result has two columns only, the object's
        // fields stay as they are, and an empty result remains 0.
        return model::abrir(m_dm.sqlTipoFaturamentoConsulta);
    });
}

int TipoFaturamento::quantidade()
{
    return entity::capturando("TipoFaturamento::quantidade", [&] {
        // The count closes the lists too, so a list still being read must be opened again
        // afterwards.
        fechaClientDataSetsAtivos(&m_dm);
        model::abrir(m_dm.qryQuantidade);
        return m_dm.qryQuantidade.cds.current().asInteger(QStringLiteral("QUANTIDADE"));
    });
}

int TipoFaturamento::quantidadeTipoFaturamento()
{
    return quantidade();
}

int TipoFaturamento::adicionarTipoFaturamento()
{
    return adicionarEm(m_dm.sqlTipoFaturamento);
}

int TipoFaturamento::proximo()
{
    // Only the list moves; the row is not copied into the object.
    ds::DataSet &cds = m_dm.sqlTipoFaturamento.cds;
    if (cds.isActive() && !cds.isEmpty())
        cds.next();
    return 0;
}

QVariant TipoFaturamento::getData()
{
    for (const model::Triplo *t : {&m_dm.sqlTipoFaturamento, &m_dm.sqlTipoFaturamentoClienteFilial,
                                   &m_dm.sqlTipoFaturamentoFormadeCompra, &m_dm.sqlTipoFaturamentoConsulta})
        if (t->cds.isActive())
            return model::pacote(*t);
    return {};
}

QVariant TipoFaturamento::getData(int tipo)
{
    const model::Triplo *const listas[] = {&m_dm.sqlTipoFaturamento, &m_dm.qryQuantidade,
                                           &m_dm.sqlTipoFaturamentoConsulta, &m_dm.sqlTipoFaturamentoClienteFilial,
                                           &m_dm.sqlTipoFaturamentoFormadeCompra, &m_dm.qryTipoFaturamentoImportacao};
    if (tipo < 1 || tipo > 6)
        return {};
    // Kinds start at 1 and the array at 0: kind 4 reads listas[3], the customer and branch list.
    // The order of the array is therefore part of the interface.
    return model::pacote(*listas[tipo - 1]);
}

QVariant TipoFaturamento::RetornaCdsTipoFaturamentoSimples()
{
    return model::pacote(m_dm.sqlTipoFaturamento);
}

ds::DataSet *TipoFaturamento::getClientDataSet()
{
    return &m_dm.sqlTipoFaturamento.cds;
}

QStringList TipoFaturamento::getListDataSourceProgramas()
{
    QStringList nomes;
    for (const auto &f : m_dm.fontesDeDados())
        nomes << f.first;
    return nomes;
}
