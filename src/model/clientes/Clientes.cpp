/*
 * Looks up, walks and edits customers, and reads related lists: networks, representatives, returns
 * and the branch, purchase mode and billing type links. Customer searches reopen one list in the
 * data module, and navigation, counting and edits then work on that list. The other lists are
 * opened by their own methods and must be open before their packet or current row is read. Methods
 * run inside entity::capturando report an error as -1.
 */
#include "model/clientes/Clientes.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Clientes", "z8VERSAO=1.30.2.11")

Cliente::Cliente()
{
    // Until a customer is loaded, the object is a placeholder to show in a choice list, with code
    // -1 and filler values instead of empty texts.
    m_CodCliente = -1;
    m_Nome = QStringLiteral("Escolha o Cliente");
    for (QString *t : {&m_CodClienteFornec, &m_Cnpj, &m_InscricaoEstadual, &m_Endereco, &m_Numero, &m_Bairro, &m_Cidade,
                       &m_CEP, &m_Telefone, &m_RamoAtividade, &m_Descricao})
        *t = QStringLiteral("-1");
    m_NumeroAlvara = m_Complemento = m_Estado = QStringLiteral("0");
    m_CodRepresentante = -1;
    m_Rede = 9999;
    m_DataAlvaraPsicotropico = m_DataAlvaraEntorpecente = QDate::currentDate();
    setImportacao(m_dm.qryClienteImportacao, "CLIENTE");
    usar(m_dm.sqlCliente);
}

Cliente::Cliente(int cod)
    : Cliente()
{
    recuperarCliente(cod);
}

void Cliente::getAtributo()
{
    Entidade::getAtributo();
    const ds::Row r = getCurrentCds()->current();
    // SALDOUTILIZADO is looked up by name because not every list has to carry it; without the
    // column the previous balance stays.
    const int i = r.fieldIndex(QStringLiteral("SALDOUTILIZADO"));
    if (i >= 0)
        m_SaldoUtilizado = r.asMoney(i);
}

void Cliente::setAtributo()
{
    ds::DataSet &cds = *getCurrentCds();
    if (cds.state() != ds::DataSet::State::Insert && cds.state() != ds::DataSet::State::Edit)
        return;
    Entidade::setAtributo();
    // The stamp follows the general copy, which would otherwise overwrite it with the object's own
    // date. It holds today at 00:00, so two changes on one day get the same value.
    const int i = cds.fieldIndex(QStringLiteral("DATAATUALIZACAO"));
    if (i >= 0)
        cds.field(i).setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

int Cliente::dadosCliente()
{
    return registroAtual(m_dm.sqlCliente);
}

int Cliente::lista(const model::Parametros &p)
{
    return entity::capturando("Cliente", [&] { return pesquisar(m_dm.sqlCliente, p); });
}

int Cliente::recuperarCliente(int cod)
{
    return lista({{"P_CODCLIENTE", cod}, {"P_TODOS_CLIENTE", model::Sim}});
}

int Cliente::recuperarListaClientes(bool comSentinela)
{
    // The list starts at code -1 with the sentinel and at 0 without it; -1 is the placeholder's
    // code.
    return lista({{"P_INICIOCODCLIENTE", comSentinela ? -1 : 0}, {"P_TODOS", model::Sim}});
}

QVariant Cliente::getData()
{
    // The first open list wins in this order, so an open customer list hides the other three. With
    // none open the result is an empty QVariant.
    for (const model::Triplo *t : {&m_dm.sqlCliente, &m_dm.sqlClienteRepresentante, &m_dm.sqlClientesRetorno, &m_dm.sqlRedes})
        if (t->cds.isActive())
            return model::pacote(*t);
    return {};
}

QVariant Cliente::getClientesConcatenado()
{
    const model::Triplo &t = m_dm.sqlClientesConcatenado;
    model::abrir(t);
    const QVariant p = model::pacote(t);
    // The packet is taken before closing, since it is built from the open list.
    t.cds.close();
    return p;
}

QVariant Cliente::getClientesSAP(int cod)
{
    const model::Triplo &t = m_dm.sqlClientesSAP;
    model::abrir(t, {{"P_CODCLIENTE", cod}});
    const QVariant p = model::pacote(t);
    t.cds.close();
    return p;
}

int Cliente::getFlagDesconto(int cod)
{
    // An empty QVariant converts to 0, so a missing value and a flag of 0 look the same to the
    // caller.
    return m_dm.qryFlagDesconto.escalar({{"P_CODCLIENTE", cod}}).toInt();
}

int Cliente::adicionarCliente()
{
    return adicionarEm(m_dm.sqlCliente);
}

int Cliente::removerCliente(int cod)
{
    return entity::capturando("Cliente::removerCliente", [&] {
        const model::Triplo &t = m_dm.sqlCliente;
        // The customer is made current before the removal, which acts on the current row. Nothing
        // found, a failed search or a list not browsing all end in 0.
        if (pesquisar(t, {{"P_CODCLIENTE", cod}, {"P_TODOS_CLIENTE", model::Sim}}) <= 0
            || t.cds.state() != ds::DataSet::State::Browse)
            return 0;
        return remover();
    });
}

int Cliente::alterar()
{
    return entity::capturando("Cliente::alterar", [&] {
        const model::Triplo &t = m_dm.sqlCliente;
        // Old parameters are cleared so that a filter from an earlier search cannot decide which
        // rows the update sees.
        t.dsp.clearParameters();
        t.dsp.setParam(QStringLiteral("P_CODCLIENTE"), qint64(m_CodCliente));
        t.dsp.setParam(QStringLiteral("P_TODOS_CLIENTE"), model::Sim);
        usar(t);
        return EntidadeGenerica::alterar();
    });
}

int Cliente::recontarQtdeCliente()
{
    // Reopening brings in rows changed elsewhere since the last search; quantidade counts without
    // doing so.
    entity::reopen(m_dm.sqlCliente.cds);
    return m_dm.sqlCliente.cds.recordCount();
}

int Cliente::quantidade()
{
    return model::contar(m_dm.sqlCliente);
}

int Cliente::buscarClienteFilialFCompraTFat(int cod)
{
    const int n = model::abrir(m_dm.sqlClienteFilialFCompraTFat, {{"P_CODCLIENTE", cod}});
    // The customer is loaded only when it has links; the value returned is still the number of
    // links, not of customers.
    if (n > 0)
        recuperarCliente(cod);
    return n;
}

int Cliente::buscarClienteRepresentantes(int ordem)
{
    return entity::capturando("Cliente::buscarClienteRepresentantes", [&] {
        return pesquisar(m_dm.sqlClienteRepresentante, {{"P_ORDEM1", ordem}, {"P_ORDEM2", ordem}});
    });
}

int Cliente::buscarClienteporRepresentante(int, int ordem)
{
    // Exactly one of the two order parameters is 1: an ordem of 0 gives 0 and 1, an ordem of 5
    // gives 1 and 0.
    return pesquisar(m_dm.sqlClienteRepresentante, {{"P_ORDEM1", ordem != 0 ? 1 : 0}, {"P_ORDEM2", ordem != 0 ? 0 : 1}});
}

QVariant Cliente::getDataClienteRepresentante()
{
    return model::pacote(m_dm.sqlClienteRepresentante);
}

int Cliente::recuperarClienteCodFornecedor(const QString &cod)
{
    return lista({{"P_CODCLIENTE_FORNEC", cod}, {"P_TODOS_FORNECEDOR", model::Sim}});
}

int Cliente::buscarClientesRetorno()
{
    return model::abrir(m_dm.sqlClientesRetorno);
}

int Cliente::alvarasVencidos()
{
    const QDate hoje = QDate::currentDate();
    const model::Triplo &t = m_dm.sqlCliente;
    usar(t);
    // Both date parameters take the same day, read once so they cannot differ around midnight.
    const int n = model::abrir(t, {{"P_DATA", hoje}, {"P_DATA_2", hoje}, {"P_TODOS_ALVARA", model::Sim}});
    if (n > 0) {
        t.cds.next();
        getAtributo();
    }
    return n;
}

int Cliente::listarRedes()
{
    return model::abrir(m_dm.sqlRedes);
}

QVariant Cliente::getDataRede()
{
    return model::pacote(m_dm.sqlRedes);
}

int Cliente::informacaoRede()
{
    return entity::capturando("Cliente::informacaoRede", [&] {
        const ds::DataSet &cds = m_dm.sqlRedes.cds;
        // The network is read from the row the list stands on, so listarRedes comes first; a
        // closed or empty list gives 0.
        if (cds.state() != ds::DataSet::State::Browse || cds.isEmpty())
            return 0;
        return cds.current().asInteger(QStringLiteral("REDE"));
    });
}

int Cliente::setaRede()
{
    return entity::capturando("Cliente::setaRede", [&] {
        // This only moves the network list back to its first row; the customer object is not
        // touched.
        m_dm.sqlRedes.cds.first();
        return 0;
    });
}

int Cliente::buscaClientesRede(int rede)
{
    return model::abrir(m_dm.sqlClientesRede, {{"P_REDE", rede}});
}

QVariant Cliente::getDataTitulo()
{
    return model::pacote(m_dm.sqlClientesRede);
}

int Cliente::atualizarClienteFilialFCompraTFat()
{
    return entity::capturando("Cliente::atualizarClienteFilialFCompraTFat", [&] {
        // The table name is passed as a parameter value, not built into the statement text.
        m_dm.qryAtualizarClienteFilialFCompraTFat.executar({{"P_NAMETABLE", "ClienteFilialFCompraTFat"}});
        return 0;
    });
}

int Cliente::mover(model::Movimento m)
{
    return navegar(m_dm.sqlCliente, m);
}

int Cliente::primeiro()
{
    return mover(model::Movimento::Primeiro);
}

int Cliente::proximo()
{
    return mover(model::Movimento::Proximo);
}

void Cliente::anterior()
{
    mover(model::Movimento::Anterior);
}

int Cliente::buscarCliente(const QString &nome, int modo)
{
    ds::DataSet &cds = m_dm.sqlCliente.cds;
    if (modo != 0 || cds.state() != ds::DataSet::State::Browse)
        return 0;
    // An empty name reloads the list instead of searching, and returns 0.
    if (nome.isEmpty()) {
        entity::reopen(cds);
        return 0;
    }
    ds::LocateOptions opcoes;
    // With a partial key the start of a name is enough: "Mar" can stop at "Maria".
    opcoes.partialKey = true;
    cds.locate(QStringLiteral("NOME"), nome, opcoes);
    // This is the position where the list now stands; the object is not filled, so dadosCliente
    // has to follow if its values are needed.
    return cds.recNo();
}

ds::DataSet *Cliente::getClientDataSet()
{
    // The caller gets the data module's own list, not a copy, so moving it also moves the row used
    // here.
    return &m_dm.sqlCliente.cds;
}
