/*
 * Finds the branches of FILIAL, alone or through a customer's links in CLIENTEFILIAL, and holds
 * one of them as an object. The queries live in the data module m_dm; lista opens one and copies
 * its first row, and the navigation methods then move along sqlFilial and copy again. Object and
 * cursor are separate state, so a row located in the list reaches the object when it is copied.
 * The getData methods pack a list as it stands, so its search has to run first.
 */
#include "model/filiais/Filiais.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Filiais", "z8VERSAO=1.30.2.11")

Filial::Filial()
{
    setImportacao(m_dm.qryFilialImportacao, "FILIAL");
    usar(m_dm.sqlFilial);
}

Filial::Filial(int cod)
    : Filial()
{
    dadosFilial(cod);
}

void Filial::getAtributo()
{
    Entidade::getAtributo();
    const ds::Row r = getCurrentCds()->current();
    // Rows of sqlFilial have no FILIALPADRAO column; reading one leaves m_FilialPadrao as the last
    // customer row or the setter left it.
    const int i = r.fieldIndex(QStringLiteral("FILIALPADRAO"));
    if (i >= 0)
        m_FilialPadrao = r.asInteger(i);
}

void Filial::setAtributo()
{
    Entidade::setAtributo();
    ds::DataSet &cds = *getCurrentCds();
    const int i = cds.fieldIndex(QStringLiteral("DATAATUALIZACAO"));
    if (i >= 0)
        cds.field(i).setDateTime(QDateTime::currentDateTime());
}

int Filial::lista(const model::Triplo &t, const model::Parametros &p)
{
    return pesquisar(t, p);
}

int Filial::dadosFilial(int cod)
{
    return lista(m_dm.sqlFilial, {{"P_CODFILIAL", cod}});
}

int Filial::exibirFiliais()
{
    return lista(m_dm.sqlFilial, {{"P_TODOS", model::Sim}});
}

int Filial::quantidade()
{
    return entity::capturando("Filial::quantidade", [&] { return exibirFiliais(); });
}

int Filial::dadosFilial(unsigned short fonte)
{
    const model::Triplo *const listas[] = {&m_dm.sqlFilial, &m_dm.sqlFiliaisCliente, &m_dm.sqlClienteFilial};
    // Checked before the subtraction below, where 0 would give index -1. The argument's type picks
    // this overload: dadosFilial(2) with a plain int literal searches for branch 2 instead of
    // reading list 2.
    if (fonte < 1 || fonte > 3)
        return 0;
    return registroAtual(*listas[fonte - 1]);
}

int Filial::dadosFilialPorCliente(int cliente, bool comSentinela)
{
    // getData packs the first open list and tries sqlFilial first, so a branch list left open
    // would hide this customer's.
    fechaClientDataSetsAtivos(&m_dm);
    model::Parametros p{{"P_CODCLIENTE", cliente}};
    if (comSentinela)
        p.push_back({"P_SENTINELA", model::Sim});
    return lista(m_dm.sqlFiliaisCliente, p);
}

int Filial::dadosFilialPorCliente(int cliente)
{
    return dadosFilialPorCliente(cliente, false);
}

int Filial::dadosFilialPorCliente(int cliente, int filial)
{
    return lista(m_dm.sqlClienteFilial, {{"P_CODCLIENTE", cliente}, {"P_CODFILIAL", filial}});
}

QVariant Filial::getData()
{
    for (const model::Triplo *t : {&m_dm.sqlFilial, &m_dm.sqlClienteFilial, &m_dm.sqlFiliaisCliente})
        if (t->cds.isActive())
            return model::pacote(*t);
    return {};
}

QVariant Filial::getDataClienteFilial()
{
    return model::pacote(m_dm.sqlFiliaisCliente);
}

QVariant Filial::getDataClienteFilialSemDistinct()
{
    return model::pacote(m_dm.sqlClienteFilial);
}

QVariant Filial::buscaFilialPadrao(int cliente)
{
    model::abrir(m_dm.sqlFilialPadrao, {{"P_CODCLIENTE", cliente}});
    return model::pacote(m_dm.sqlFilialPadrao);
}

int Filial::retornaSeEFilialPadrao(int cliente, int filial)
{
    const QVariant v = m_dm.qryRetornaSeEFilialPadrao.escalar({{"P_CODCLIENTE", cliente}, {"P_CODFILIAL", filial}});
    // An invalid value means no row; it becomes -1 because 0 already says linked but not the
    // default.
    return v.isValid() ? v.toInt() : -1;
}

int Filial::adcionarFilial()
{
    return entity::capturando("Filial::adcionarFilial", [&] {
        usar(m_dm.sqlFilial);
        // Qualified because this class overrides adicionar to return 0 without adding; the plain
        // name would reach that override.
        return EntidadeGenerica::adicionar();
    });
}

int Filial::exibirFiliaisDiferentes(int cod)
{
    return lista(m_dm.sqlFilial, {{"P_DIFERENTE", cod}});
}

bool Filial::dadoFilial(int cod)
{
    exibirFiliais();
    // Moves the cursor; the object still has the first row from exibirFiliais until
    // CdsFilialDadosFilial copies the one found.
    return m_dm.sqlFilial.cds.locate(QStringLiteral("CODFILIAL"), qint64(cod));
}

int Filial::primeira()
{
    return navegar(m_dm.sqlFilial, model::Movimento::Primeiro);
}

int Filial::proxima()
{
    ds::DataSet &cds = m_dm.sqlFilial.cds;
    if (!cds.isActive() || cds.isEmpty())
        return 0;
    // With three rows, primeira gives 1, then proxima gives 2, 3 and 0; on 0 the object keeps row
    // 3.
    cds.next();
    return cds.eof() ? 0 : registroAtual(m_dm.sqlFilial);
}

bool Filial::Eof()
{
    const ds::DataSet &cds = m_dm.sqlFilial.cds;
    return !cds.isActive() || cds.eof();
}

int Filial::quantidadeBuscada()
{
    return model::contar(m_dm.sqlFilial);
}

ds::DataSet *Filial::getClientDataSet()
{
    return &m_dm.sqlFilial.cds;
}

void Filial::setFilial()
{
    const ds::DataSet::State s = m_dm.sqlFilial.cds.state();
    if (s == ds::DataSet::State::Insert || s == ds::DataSet::State::Edit)
        model::gravarColunas(*this, m_dm.sqlFilial.cds);
}

void Filial::CdsFilialDadosFilial()
{
    registroAtual(m_dm.sqlFilial);
}

QStringList Filial::setDataSourceFiliais()
{
    QStringList nomes;
    for (const auto &f : m_dm.fontesDeDados())
        nomes << f.first;
    return nomes;
}
