/*
 * Searches the laboratories, walks through them and packs them for the caller, with or without a
 * count of their products. The plain searches share the list sqlLaboratorio and its cursor, so
 * exibirLaboratorio or a search has to open it before proximo or getData is of use. The product
 * counts run on queries of their own and hand back a null package instead of an empty one.
 */
#include "model/laboratorios/Laboratorios.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Laboratorios", "z8VERSAO=1.30.2.11")

namespace {

QVariant pacoteOuNulo(const model::Triplo &t)
{
    return t.cds.isActive() && !t.cds.isEmpty() ? model::pacote(t) : QVariant();
}

} // namespace

Laboratorio::Laboratorio()
{
    m_CodLaboratorio = -1;
    setImportacao(m_dm.qryLaboratorioImportacao, "LABORATORIO");
    usar(m_dm.sqlLaboratorio);
}

// dadosLaboratorio is not wrapped in entity::capturando, so a failing query throws out of this
// constructor.
Laboratorio::Laboratorio(int codLaboratorio)
    : Laboratorio()
{
    dadosLaboratorio(codLaboratorio);
}

int Laboratorio::exibirLaboratorio()
{
    return entity::capturando("Laboratorio::exibirLaboratorio", [&] {
        usar(m_dm.sqlLaboratorio);
        return model::abrir(m_dm.sqlLaboratorio, {{"P_TODOS", model::Sim}});
    });
}

int Laboratorio::quantidadeLaboratorio()
{
    return exibirLaboratorio();
}

int Laboratorio::dadosLaboratorio(int codLaboratorio)
{
    return pesquisar(m_dm.sqlLaboratorio, {{"P_CODLABORATORIO", codLaboratorio}});
}

int Laboratorio::dadosLaboratorio()
{
    return registroAtual(m_dm.sqlLaboratorio);
}

int Laboratorio::proximo()
{
    ds::DataSet &cds = m_dm.sqlLaboratorio.cds;
    if (!cds.isActive() || cds.isEmpty() || cds.eof())
        return 0;
    cds.next();
    // The end shows after stepping past the last row: with two rows, the calls from row 1 give 2,
    // then 0, and the object keeps row 2.
    if (cds.eof())
        return 0;
    return registroAtual(m_dm.sqlLaboratorio);
}

int Laboratorio::buscarLaboratorio(const QString &descricao)
{
    ds::DataSet &cds = m_dm.sqlLaboratorio.cds;
    if (descricao.isEmpty()) {
        entity::reopen(cds);
        return 0;
    }
    const int linhas = exibirLaboratorio();
    if (linhas <= 0)
        return linhas;
    // The result of locate is not used, as a miss leaves the cursor on row 1. With ALFA and BETA
    // listed, "beta" gives 2, but "bet" gives 1 because a part of the name does not match; 1 alone
    // does not tell a hit from a miss.
    cds.locate(QStringLiteral("DESCRICAO"), ds::Value(descricao), ds::LocateOptions{true, false});
    return cds.recNo();
}

int Laboratorio::adicionarLaboratorio()
{
    return 0;
}

int Laboratorio::removerLaboratorio()
{
    return 0;
}

ds::DataSet *Laboratorio::getClientDataSet()
{
    return &m_dm.sqlLaboratorio.cds;
}

void Laboratorio::getData(QVariant &pacote)
{
    pacote = model::pacote(m_dm.sqlLaboratorio);
}

void Laboratorio::getLaboratorioSAP(QVariant &pacote)
{
    model::abrir(m_dm.qryLaboratorioSAP);
    pacote = model::pacote(m_dm.qryLaboratorioSAP);
}

void Laboratorio::getQuantidadeProdutoPorLaboratorio(int promocao, QVariant &pacote)
{
    const model::Triplo &t = m_dm.sqlQuantidadeProdutosPorLaboratorio;
    t.dsp.setParam(QStringLiteral("P_TODOS"), model::Sim);
    if (promocao == 0 || promocao == 1)
        t.dsp.setParam(QStringLiteral("P_PROMOCAO"), qint64(promocao));
    // The parameters set above take effect when the query runs again.
    entity::reopen(t.cds);
    pacote = pacoteOuNulo(t);
}

void Laboratorio::getQuantidadeProdutoPorLaboratorioSAP(const QString &estadoCliente, const QString &ctgListaPreco,
                                                        const QString &estadoFilial, const QString &todos, int codCliente,
                                                        int codFormaDeCompra, int promocao, int modo, int codGrupoEstoque,
                                                        int filtrarEstoque, QVariant &pacote)
{
    fechaClientDataSetsAtivos(&m_dm);
    const bool digitada = modo == 1;
    const model::Triplo &t =
        digitada ? m_dm.qryQuantidadeProdutosPorLaboratorioSAP : m_dm.qryQuantidadeProdutosPorLaboratorioSAP_PROMOCAO;
    model::Parametros parametros{{"P_ESTADOCLIENTE", estadoCliente},
                                 {"P_CTGLISTAPRECO", ctgListaPreco},
                                 {"P_ESTADOFILIAL", estadoFilial},
                                 {"P_TODOS", todos},
                                 {"P_CODCLIENTE", codCliente},
                                 {"P_CODFORMADECOMPRA", codFormaDeCompra},
                                 {"P_PROMOCAO", promocao},
                                 {"P_CODGRUPOESTOQUE", codGrupoEstoque},
                                 {"P_FILTRARESTOQUE", filtrarEstoque}};
    // Mode 1 compares promocao with PRECOPRODUTO.PROMOCAO, and its flag lets a typed-condition
    // category count without a price. In the other modes promocao 0 lifts the promotion test,
    // while 1 counts the products that LISTA_DESCONTOS covers.
    if (digitada)
        parametros.push_back({"F_CONDDIGITADA", model::Sim});
    else if (promocao == 0)
        parametros.push_back({"P_TODOSPRODUTO", model::Sim});
    model::abrir(t, parametros);
    pacote = pacoteOuNulo(t);
    // Closed after packing: pacoteOuNulo gives null for a closed list, so the reverse order would
    // lose the rows.
    t.cds.close();
}

void Laboratorio::setAtributo()
{
    // The list accepts values while a row is being inserted or edited; in other states the call
    // does nothing.
    const auto estado = m_dm.sqlLaboratorio.cds.state();
    if (estado == ds::DataSet::State::Insert || estado == ds::DataSet::State::Edit)
        model::Entidade<Laboratorio, criaDmLaboratorios>::setAtributo();
}
