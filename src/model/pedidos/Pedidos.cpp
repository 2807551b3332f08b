/*
 * Loads, edits, copies, deletes, imports and exports orders for a Pedido object, which holds the
 * fields of one order at a time. The list look-ups bind named parameters to a query of m_dm after
 * closing the lists opened before. Edits travel from the members through setAtributo into a
 * separate write buffer, qryPedidoADD, and reach the database when applyUpdate sends the buffer's
 * posted changes. ImportaCarga gathers the records of a text bundle in import data sets, passes
 * them through temporary tables and merges these table by table. The object also owns an item list
 * in memory, sorted by product description, which the database methods here do not read.
 */
#include "model/pedidos/Pedidos.h"

#include "core/Win1252.h"
#include "model/produtos/Produtos.h"

#include "foundation/connection/DataModule.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/connection/Erro.h"
#include "foundation/db/Statement.h"
#include "foundation/files/LineReader.h"
#include "foundation/load/ImportLock.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "model/common/Catalogo.h"
#include "model/common/Exportacao.h"
#include "model/common/Pacotes.h"
#include "model/responseitems/ItemRetornos.h"
#include "model/retornos/Retornos.h"

#include "core/ErrorText.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <stdexcept>

#include <map>
#include <vector>

Q_MODEL_PACKAGE("_Pedidos", "z8VERSAO=1.31.2.11")

namespace {

using model::Parametros;
using model::Sim;

// Status sets of the order-list selectors, in the order they are bound.
const std::map<int, std::vector<int>> &selecoes()
{
    // The position in each inner vector decides the parameter name: the first status becomes
    // P_STATUS1, the second P_STATUS2. A set may hold at most nine statuses, because statusNaLista
    // has nine names and drops what goes beyond them; 112 and 113 already use all nine.
    static const std::map<int, std::vector<int>> s{
        {1, {1}},
        {2, {2}},
        {4, {4}},
        {8, {1, 4, 2, 7}},
        {9, {1, 2, 7}},
        {10, {1, 4, 6, 2, 7}},
        {111, {1, 2, 7, 101, 102, 103, 104}},
        {112, {1, 4, 6, 2, 7, 101, 102, 103, 104}},
        {113, {1, 4, 0, 2, 7, 101, 102, 103, 104}},
    };
    return s;
}

const char *const nomesStatus[] = {"P_STATUS1", "P_STATUS2", "P_STATUS3", "P_STATUS4", "P_STATUS5",
                                   "P_STATUS6", "P_STATUS7", "P_STATUS8", "P_STATUS9"};

// P_STATUS1.. with the statuses, and the branch that reads that many.
void statusNaLista(Parametros &p, const std::vector<int> &status, bool ramoPorQuantidade)
{
    // Stops at the shorter of the two lists, so a longer set is cut and never read past the names.
    for (size_t i = 0; i < status.size() && i < std::size(nomesStatus); ++i)
        p.push_back({nomesStatus[i], status[i]});
    if (!ramoPorQuantidade)
        return;
    p.push_back({"P_STATUS_VARIOS", Sim});
    // The flags add up with P_STATUS_VARIOS. Selector 10 has five statuses and sets that one
    // alone, 111 has seven and adds P_STATUS_VARIOSSAP, 112 has nine and adds P_STATUS_VARIOSSAP2
    // instead.
    if (status.size() > 7)
        p.push_back({"P_STATUS_VARIOSSAP2", Sim});
    else if (status.size() > 5)
        p.push_back({"P_STATUS_VARIOSSAP", Sim});
}

// A selector outside the tables: the orders of the status of that code when
// STATUSPEDIDO has it, none when it has not; nullopt on error.
std::optional<std::vector<int>> statusDoCodigo(int selector)
{
    StatusPedido status;
    const int achado = status.recuperaCodigoStatus(selector);
    if (achado < 0)
        return std::nullopt;
    return achado > 0 ? std::vector<int>{selector} : std::vector<int>{};
}


// Codes written as integers; nullopt when one is not.
std::optional<std::vector<qint64>> codigosInteiros(const QStringList &textos)
{
    std::vector<qint64> lista;
    for (const QString &parte : textos) {
        bool ok = false;
        // Blanks around a code are accepted, but the number must fit a 32-bit int although the
        // list holds 64-bit values: " 12" gives 12, while an empty piece or "2147483648" rejects
        // the whole list.
        const int codigo = parte.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        lista.push_back(codigo);
    }
    return lista;
}

// Opens the triple over the orders of the codes, each bound: the row count.
int abrirCodigos(const model::Triplo &t, const std::vector<qint64> &codigos)
{
    // The statement has as many placeholders as there are codes, so it is set anew on each call
    // and the parameters of the previous call are cleared before binding. Codes 12 and 15 become
    // P_COD1 and P_COD2. The list must not be empty; the callers check that.
    t.dsp.setSql(TdmPedidos::sqlPedidoXML(int(codigos.size())));
    t.dsp.clearParameters();
    for (size_t i = 0; i < codigos.size(); ++i)
        t.dsp.setParam(QStringLiteral("P_COD%1").arg(i + 1), ds::Value(codigos[i]));
    entity::reopen(t.cds);
    return t.cds.recordCount();
}

} // namespace

// The members get their defaults first; then the import data set is tied to the PEDIDO table, and
// qryPedido becomes the current data set.
Pedido::Pedido()
{
    setDefault();
    setImportacao(m_dm.qryPedidoImportacao, "PEDIDO");
    usar(m_dm.qryPedido);
}

Pedido::Pedido(int codPedido)
    : Pedido()
{
    // The row count is dropped here. A caller who must know whether the order exists calls
    // dadoPedido itself and looks at the result.
    dadoPedido(codPedido);
}

Pedido::~Pedido() = default;

void Pedido::setStatPed(StatusPedido *status)
{
    // Takes ownership of the pointer and destroys the status object held before.
    m_statPed.reset(status);
}

void Pedido::setDefault()
{
    // Nulls every mapped column first; the assignments after the loop then set the fields whose
    // default is not null. In the reverse order the loop would wipe them.
    for (const model::Coluna<Pedido> &c : colunas())
        c.atribuir(*this, ds::Value());
    m_CodPedido = -1;
    m_CodStatusPedido = 1;
    m_CodTipoFaturamento = -1;
    m_CodFormaCompra = -1;
    m_CodCliente = -1;
    m_CodFilial = -1;
    m_CodUsuario = -1;
    m_NumPedido = 1;
    m_CodClienteFornec = QStringLiteral("-1");
    m_ValorTotal = m_PesoTotal = m_DescontoTotal = m_Imp_UnidadesPedida = core::Money();
    m_CodFormadeCompraFornec.clear();
    m_CodTipoDesconto = 0;
    // One reading of the clock feeds the date, both hours and the update stamp, so they agree even
    // when the call runs across midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    m_Data = agora.date();
    m_HoraInicial = m_HoraFinal = agora.time();
    m_DataAtualizacao = agora;
    m_statPed = std::make_unique<StatusPedido>();
}

// Look-ups

void Pedido::fecharListas(bool importacaoTambem)
{
    // Every data set of the module but the write buffer, whose posted
    // changes wait for their apply.
    for (const model::Triplo *t : {&m_dm.qryPedido, &m_dm.qryPedido_Retorno, &m_dm.qryPedido_Temp, &m_dm.qryPedidoXML,
                                   &m_dm.qryRelatorioPedidoCompleto, &m_dm.qryPreencheLookup, &m_dm.qryPedidoFaltas,
                                   &m_dm.qryPedidoPorTipoRetorno, &m_dm.qryApagarPedidoSemItens})
        t->cds.close();
    // Closing this one would drop the records ImportaCarga has parsed but not yet stored, which is
    // why the look-up made during an import passes false.
    if (importacaoTambem)
        m_dm.qryPedidoImportacao.cds.close();
}

int Pedido::abrirLista(const Parametros &parametros, bool copia)
{
    // With copia set, pesquisar runs the query and also brings the found order into the members.
    // Without it the list is only opened and the members keep their values until a navigation call
    // loads a record.
    return entity::capturando("Pedido::abrirLista", [&] {
        fecharListas();
        if (copia)
            return pesquisar(m_dm.qryPedido, parametros);
        usar(m_dm.qryPedido);
        return model::abrir(m_dm.qryPedido, parametros);
    });
}

int Pedido::abrirOutra(const model::Triplo &t, const Parametros &parametros)
{
    // Opens a list other than qryPedido and makes it current. The navigation methods and
    // quantidade read qryPedido, which has just been closed, so they do not walk this list.
    return entity::capturando("Pedido::abrirOutra", [&] {
        fecharListas();
        usar(t);
        return model::abrir(t, parametros);
    });
}

int Pedido::recuperaPedidosStatus(int selector, int)
{
    if (selector == 0)
        return abrirLista({{"P_TODOS_PEDIDOS", Sim}}, false);
    std::vector<int> status;
    // The fixed sets come first; only a selector missing from them costs a look-up in
    // STATUSPEDIDO. Selector 3 is such a case: it gives {3} when that status exists and an empty
    // set when it does not.
    if (auto s = selecoes().find(selector); s != selecoes().end()) {
        status = s->second;
    } else if (auto doCodigo = statusDoCodigo(selector)) {
        status = *doCodigo;
    } else {
        return -1;
    }
    Parametros p;
    // An empty set turns on no branch of the query, so the list opens with its structure and no
    // row. An unknown status is therefore an empty list, while -1 is kept for a failed look-up.
    statusNaLista(p, status, !status.empty());
    return abrirLista(p, false);
}

int Pedido::recuperaPedidosStatus(int selector, int, int)
{
    std::vector<int> status;
    // The same selector means another set here than in the overload with two arguments: 8 is {1,
    // 4} here and {1, 4, 2, 7} there. Selectors 1 to 5 are taken as statuses without asking
    // STATUSPEDIDO.
    if (selector >= 1 && selector <= 5)
        status = {selector};
    else if (selector == 8)
        status = {1, 4};
    else if (selector == 9)
        status = {1, 2};
    else if (selector == 10)
        status = {1, 4, 6};
    else if (auto doCodigo = statusDoCodigo(selector))
        status = *doCodigo;
    else
        return -1;
    // Only the installation's own orders, selector 10 included.
    Parametros p{{"P_CODLICENCA2", getCodLicencaUtils()}};
    // The licence parameter already chooses the branch, so the statuses go in without the
    // P_STATUS_VARIOS flags, however many there are.
    statusNaLista(p, status, false);
    return abrirLista(p, false);
}

int Pedido::dadoPedido(int codPedido)
{
    return abrirLista({{"P_UM_PEDIDO", Sim}, {"P_CODPEDIDO2", codPedido}}, true);
}

int Pedido::dadoPedidoPorNumPedido(int numPedido)
{
    return abrirLista({{"P_UM_NUMERO", Sim}, {"P_NUMPEDIDO", numPedido}}, true);
}

int Pedido::dadoPedidoPorImpCodPedido(const QString &impCodPedido)
{
    return abrirLista({{"P_IMP_PEDIDO", Sim}, {"P_IMP_CODPEDIDO", impCodPedido}, {"P_IMP_STATUS1", 1}, {"P_IMP_STATUS2", 4}},
                      true);
}

int Pedido::recuperaPedidosPorData(const QDateTime &data, const QDateTime &hora)
{
    // The same time is bound twice because the query names it at two places.
    return abrirLista({{"P_DATA_HORA", Sim}, {"P_DATA", data.date()}, {"P_HORA", hora.time()}, {"P_HORA2", hora.time()}},
                      true);
}

int Pedido::dadosPedido()
{
    Parametros p;
    statusNaLista(p, {1, 4}, true);
    return abrirLista(p, false);
}

int Pedido::BuscaPedidosFaturados()
{
    return abrirLista({{"P_TODOS", Sim}, {"P_CODSTATUSPEDIDO", 4}}, false);
}

int Pedido::BuscaPedidosFaturados(int, int)
{
    // Both arguments are ignored; the list is the same as without them.
    return BuscaPedidosFaturados();
}

int Pedido::BuscaPedidosComRetorno()
{
    return abrirOutra(m_dm.qryPedido_Retorno, {{"P_CODSTATUSPEDIDO1", 4}, {"P_CODSTATUSPEDIDO2", 1}});
}

int Pedido::BuscaPedidosComRetorno(int codUsuario, int codLicenca)
{
    return abrirOutra(m_dm.qryPedido_Retorno, {{"P_CODUSUARIO", codUsuario},
                                               {"P_CODLICENCA", codLicenca},
                                               {"P_CODSTATUSPEDIDO3", 4},
                                               {"P_CODSTATUSPEDIDO4", 1}});
}

int Pedido::buscarPedidosComFaltas()
{
    return abrirOutra(m_dm.qryPedidoFaltas, {{"P_FALTAS", Sim}});
}

int Pedido::buscarPedidosFaturados()
{
    return abrirOutra(m_dm.qryPedidoFaltas, {{"P_FATURADOS", Sim}});
}

int Pedido::buscarPedidosPorTipoRetorno(int codTipoRetorno)
{
    return abrirOutra(m_dm.qryPedidoPorTipoRetorno, {{"P_TIPORETORNO", codTipoRetorno}});
}

int Pedido::getPreenchimentoLookup(int codTipoRetorno)
{
    Parametros p{{"P_CODTIPORETORNO", codTipoRetorno}};
    // For this one value of CompanyStr, in upper or lower case, the list is limited to the
    // installation's own licence; for other values it covers all licences.
    if (Utils::CompanyStr.compare(u"QUORVELDA", Qt::CaseInsensitive) == 0)
        p.push_back({"P_CODLICENCA", getCodLicencaUtils()});
    else
        p.push_back({"P_TODOS", Sim});
    return abrirOutra(m_dm.qryPreencheLookup, p);
}

int Pedido::buscaPedidosXML(const QString &codigos)
{
    // Codes only as integers, each bound as a value.
    const auto lista = codigosInteiros(codigos.split(u','));
    // An empty text splits into one empty piece, which is no integer, so it ends here with -1 too
    // and the lists already open stay as they are.
    if (!lista || lista->empty())
        return -1;
    return entity::capturando("Pedido::buscaPedidosXML", [&] {
        fecharListas();
        usar(m_dm.qryPedidoXML);
        return abrirCodigos(m_dm.qryPedidoXML, *lista);
    });
}

int Pedido::getRelatorioPedidoCompleto(int codPedido, int)
{
    // Runs outside entity::capturando, so an exception from closing or opening reaches the caller.
    // An order without rows gives -1 rather than 0.
    fecharListas();
    usar(m_dm.qryRelatorioPedidoCompleto);
    const int linhas = model::abrir(m_dm.qryRelatorioPedidoCompleto, {{"P_CODPEDIDO", codPedido}});
    return linhas > 0 ? linhas : -1;
}

int Pedido::verificaCodigo(int codPedido)
{
    return entity::capturando("Pedido::verificaCodigo", [&] {
        // Uses its own data set and neither closes the lists nor changes the current one, so a
        // code can be checked in the middle of browsing or editing.
        return model::abrir(m_dm.qryPedido_Temp, {{"P_CODPEDIDO", codPedido}, {"P_PEDIDO", Sim}});
    });
}

int Pedido::criarPedidosTemp()
{
    return entity::capturando("Pedido::criarPedidosTemp", [&] { return model::abrir(m_dm.qryPedido_Temp); });
}

// Navigation

int Pedido::dadoPedido()
{
    const ds::DataSet &lista = m_dm.qryPedido.cds;
    // Gives 0 when the list is closed or a record is being edited. Otherwise the record under the
    // cursor is loaded without moving it.
    if (lista.state() != ds::DataSet::State::Browse)
        return 0;
    return registroAtual(m_dm.qryPedido);
}

int Pedido::primeiro()
{
    return entity::capturando("Pedido::primeiro", [&] { return navegar(m_dm.qryPedido, model::Movimento::Primeiro); });
}

int Pedido::proximo()
{
    return entity::capturando("Pedido::proximo", [&] { return navegar(m_dm.qryPedido, model::Movimento::Proximo); });
}

int Pedido::pedProximo()
{
    return entity::capturando("Pedido::pedProximo", [&] {
        ds::DataSet &lista = m_dm.qryPedido.cds;
        // Tells the two cases apart: -1 for a list that is not open for browsing, 0 for an open
        // list without records.
        if (lista.state() != ds::DataSet::State::Browse)
            return -1;
        if (lista.isEmpty())
            return 0;
        lista.next();
        return registroAtual(m_dm.qryPedido);
    });
}

int Pedido::pedAnterior()
{
    return entity::capturando("Pedido::pedAnterior", [&] {
        ds::DataSet &lista = m_dm.qryPedido.cds;
        if (lista.state() != ds::DataSet::State::Browse)
            return -1;
        // Moves back and returns the record number, but does not load the record as pedProximo
        // does. The members still hold the former order until dadoPedido() is called.
        lista.prior();
        return lista.recNo();
    });
}

int Pedido::quantidade()
{
    const ds::DataSet &lista = m_dm.qryPedido.cds;
    // -1 stands for a list that is closed or under edit, so that it cannot be confused with an
    // open list of 0 orders.
    return lista.state() == ds::DataSet::State::Browse ? lista.recordCount() : -1;
}

int Pedido::getQtdePedidosCDS()
{
    return model::contar(m_dm.qryPedido);
}

void Pedido::limpaCDS()
{
    if (m_dm.qryPedido.cds.isActive())
        m_dm.qryPedido.cds.emptyDataSet();
}

int Pedido::setConteudoData(ds::DataSet *origem)
{
    // Replaces the rows of the list with those of origem, which must be another data set because
    // the list is emptied before the copy. A null or closed origem leaves the list open and empty,
    // with result 0.
    return entity::capturando("Pedido::setConteudoData", [&] {
        ds::DataSet &lista = m_dm.qryPedido.cds;
        if (lista.isActive())
            lista.emptyDataSet();
        else
            model::abrir(m_dm.qryPedido);   // every branch unset: the structure, no row
        if (!origem || !origem->isActive())
            return 0;
        // Fields are paired by position, not by name, so both data sets need the same column
        // order. With 30 fields in the list and 28 in origem, the last two stay at the empty
        // Value; extra fields of origem are dropped.
        const int campos = std::min(lista.fieldCount(), origem->fieldCount());
        for (int r = 0; r < origem->recordCount(); ++r) {
            std::vector<ds::Value> valores(size_t(lista.fieldCount()));
            for (int f = 0; f < campos; ++f)
                valores[size_t(f)] = origem->valueAt(r, f);
            lista.appendRecord(valores);
        }
        return 0;
    });
}

// Packets

void Pedido::getDataCdsPedido(QVariant &pacote)
{
    // Packs the first active list in this order. Since the list look-ups close the others before
    // opening, that is the one opened last. When none is active the caller's pacote keeps its old
    // value.
    for (const model::Triplo *t : {&m_dm.qryPedido, &m_dm.qryPedido_Retorno, &m_dm.qryPedidoXML,
                                   &m_dm.qryRelatorioPedidoCompleto, &m_dm.qryPreencheLookup, &m_dm.qryPedidoFaltas,
                                   &m_dm.qryPedidoPorTipoRetorno})
        if (t->cds.isActive()) {
            pacote = model::pacote(*t);
            return;
        }
}

void Pedido::getDataCdsPedidoXML(QVariant &pacote)
{
    pacote = model::pacote(m_dm.qryPedidoXML);
}

ds::DataSet *Pedido::retornaCDSPedidoXML()
{
    // The data set still belongs to the data module; the caller must not delete it, and the next
    // look-up closes it.
    return &m_dm.qryPedidoXML.cds;
}

// Writers

void Pedido::abrirBuffer()
{
    // Drops whatever the buffer held, so an order posted by adicionarPedido has to be sent by
    // applyUpdate before the next one is added.
    ds::DataSet &buffer = m_dm.qryPedidoADD.cds;
    if (buffer.isActive())
        buffer.emptyDataSet();
    else
        model::abrir(m_dm.qryPedidoADD);   // no P_CODPEDIDO: the structure, no row
}

void Pedido::carregarBuffer()
{
    ds::DataSet &lista = m_dm.qryPedido.cds;
    ds::DataSet &buffer = m_dm.qryPedidoADD.cds;
    // The position is read before the load and set again after it, so that the buffer stands on
    // the same order as the list. Without that, the following edit or remove could hit another
    // order.
    const int registro = lista.recNo();
    buffer.close();
    buffer.setData(lista.data());
    buffer.setRecNo(registro);
}

int Pedido::adicionarPedido()
{
    return entity::capturando("Pedido::adicionarPedido", [&] {
        abrirBuffer();
        // setAtributo writes the members into the current data set, so the buffer has to be made
        // current before it runs. The record is only posted here; applyUpdate writes it to the
        // database.
        usar(m_dm.qryPedidoADD);
        m_dm.qryPedidoADD.cds.append();
        setAtributo();
        m_dm.qryPedidoADD.cds.post();
        return 0;
    });
}

int Pedido::atualizarPedido()
{
    return entity::capturando("Pedido::atualizarPedido", [&] {
        const ds::DataSet &lista = m_dm.qryPedido.cds;
        // An open list with rows is the source of the record to change. Without one, the record
        // already in the buffer is edited, for example one that came in a packet.
        if (lista.isActive() && !lista.isEmpty())
            carregarBuffer();
        ds::DataSet &buffer = m_dm.qryPedidoADD.cds;
        if (!buffer.isActive() || buffer.isEmpty())
            throw entity::Erro(QStringLiteral("Nenhum pedido para alterar"));
        usar(m_dm.qryPedidoADD);
        buffer.edit();
        setAtributo();
        buffer.post();
        return 0;
    });
}

void Pedido::applyUpdate()
{
    ds::DataSet &buffer = m_dm.qryPedidoADD.cds;
    // With no buffer open there is nothing to send, and the call ends quietly.
    if (!buffer.isActive())
        return;
    usar(m_dm.qryPedidoADD);
    entity::DataModule::applyUpdates(buffer, m_dm.qryPedidoADD.dsp);
}

void Pedido::gravarPedidos(const QVariant &pacote)
{
    // Exceptions pass through to the caller here, while aplicar turns them into a result code.
    aplicarPacote(pacote, true);
}

void Pedido::aplicarPacote(const QVariant &pacote, bool recriar)
{
    // Checked before the buffer is touched, so a value of another kind leaves the pending changes
    // in place.
    if (!pacote.canConvert<ds::DataPacket>())
        throw entity::Erro(QStringLiteral("O valor não é um pacote de dados"));
    ds::DataSet &buffer = m_dm.qryPedidoADD.cds;
    // With recriar the buffer is closed and rebuilt from the packet; without it the packet goes
    // into the buffer as it stands.
    if (recriar)
        buffer.close();
    buffer.setData(pacote.value<ds::DataPacket>());
    applyUpdate();
}

int Pedido::aplicar(const QVariant &pacote, bool recriar)
{
    return entity::capturando("Pedido::aplicar", [&] {
        aplicarPacote(pacote, recriar);
        return 0;
    });
}

int Pedido::adicionarPedido(const QVariant &pacote)
{
    return aplicar(pacote, true);
}

int Pedido::atualizarPedido(const QVariant &pacote)
{
    return aplicar(pacote, false);
}

int Pedido::removerPedido()
{
    return entity::capturando("Pedido::removerPedido", [&] {
        ds::DataSet &lista = m_dm.qryPedido.cds;
        if (lista.isActive() && !lista.isEmpty()) {
            // The buffer is loaded before the record leaves the list; the other way round it would
            // no longer hold the order to delete.
            carregarBuffer();
            lista.remove();
        }
        ds::DataSet &buffer = m_dm.qryPedidoADD.cds;
        // Also reached with no list open, and then deletes the order already in the buffer. A
        // record still under edit is left alone, since only the Browse state passes.
        if (buffer.state() == ds::DataSet::State::Browse && !buffer.isEmpty()) {
            buffer.remove();
            applyUpdate();
        }
        return 0;
    });
}

int Pedido::removerPedidoCds()
{
    return entity::capturando("Pedido::removerPedidoCds", [&] {
        ds::DataSet &lista = m_dm.qryPedido.cds;
        // Takes the order out of the list in memory only; neither the buffer nor the database is
        // touched.
        if (lista.isActive() && !lista.isEmpty())
            lista.remove();
        return 0;
    });
}

void Pedido::apagarPedido()
{
    // Does not delete the row but gives the order status 3, unlike the overload with a code, which
    // runs qryApagarPedido. An order that is not found ends the call without any message.
    fecharListas();
    if (pesquisar(m_dm.qryPedido, {{"P_UM_PEDIDO", Sim}, {"P_CODPEDIDO2", m_CodPedido}}) <= 0)
        return;
    ds::DataSet &lista = m_dm.qryPedido.cds;
    lista.edit();
    lista.fieldByName(QStringLiteral("CODSTATUSPEDIDO")).setInteger(3);
    lista.post();
    // pesquisar has just loaded the stored status into the member, and setAtributo below copies
    // the members into the buffer. Without this line the old status would overwrite the 3.
    m_CodStatusPedido = 3;
    carregarBuffer();
    ds::DataSet &buffer = m_dm.qryPedidoADD.cds;
    usar(m_dm.qryPedidoADD);
    buffer.edit();
    setAtributo();
    buffer.post();
    applyUpdate();
}

int Pedido::apagarPedido(int codPedido)
{
    return entity::capturando("Pedido::apagarPedido", [&] {
        // Runs at once on the database and does not pass through the write buffer, so no
        // applyUpdate is needed.
        m_dm.qryApagarPedido.executar({{"P_CODPEDIDO", codPedido}});
        return 0;
    });
}

void Pedido::removerPedidosSemItens()
{
    const model::Triplo &t = m_dm.qryApagarPedidoSemItens;
    // The list is closed on both ways out, and an error is passed on to the caller after that.
    // Orders deleted before the error are not restored here.
    try {
        model::abrir(t);
        for (t.cds.first(); !t.cds.eof(); t.cds.next())
            // Still without items and editable: an item saved since the list was
            // read keeps its order.
            m_dm.qryApagarPedidoVazio.executar({{"P_CODPEDIDO", t.cds.current().asInteger(QStringLiteral("CODPEDIDO"))}});
    } catch (...) {
        t.cds.close();
        throw;
    }
    t.cds.close();
}

void Pedido::novoEmEdicao()
{
    // Turns the loaded order into a new one by changing only its key, status and times; the other
    // members stay and become the content of the copy. The code is fetched first, so a failure
    // leaves the members unchanged.
    const int codigo = proximoCodPedido();
    if (codigo < 0)
        throw entity::Erro(QStringLiteral("Erro ao obter o próximo código de pedido"));
    m_CodPedido = codigo;
    m_CodStatusPedido = 1;
    const QDateTime agora = QDateTime::currentDateTime();
    m_Data = agora.date();
    m_HoraInicial = m_HoraFinal = agora.time();
    m_DataAtualizacao = agora;
}

int Pedido::copiarPedido()
{
    return entity::capturando("Pedido::copiarPedido", [&] {
        // Copies the order without its items and keeps the order number. The copy waits in the
        // buffer until applyUpdate is called.
        novoEmEdicao();
        return adicionarPedido();
    });
}

int Pedido::copiarPedido(int numPedido)
{
    // Must be kept before novoEmEdicao replaces m_CodPedido, because clonarItens needs the
    // source's code.
    const int origem = m_CodPedido;
    // A snapshot of each mapped column, used to put the members back when the copy fails.
    std::vector<ds::Value> antes;
    for (const model::Coluna<Pedido> &c : colunas())
        antes.push_back(c.valor(*this));
    // When a transaction is already running, the copy joins it and leaves commit and rollback to
    // whoever began it. Only a transaction started here is ended here.
    const bool propria = !DmQuillotra::instance().inTransaction();
    // Stays at -1 until a code has been drawn, so the clean-up after a failure knows whether there
    // can be a copy to delete.
    int novo = -1;
    const int resultado = entity::capturando("Pedido::copiarPedido", [&] {
        if (propria)
            iniciaTransacao();
        novoEmEdicao();
        novo = m_CodPedido;
        m_NumPedido = numPedido;
        if (adicionarPedido() != 0)
            throw entity::Erro(QStringLiteral("Erro ao copiar o pedido"));
        // The order is written before its items, which are inserted directly by SQL under its code
        // and do not pass through the buffer.
        applyUpdate();
        if (clonarItens(origem, novo) != 0)
            throw entity::Erro(QStringLiteral("Erro ao copiar os itens do pedido"));
        if (propria)
            comitTransacao();
        return 0;
    });
    if (resultado == 0)
        return 0;
    // Nothing of the copy stays; the source was never written.
    if (propria)
        entity::capturando("Pedido::copiarPedido", [&] { rollBackTransacao(); return 0; });
    else if (novo > 0)
        apagarPedido(novo);
    // The snapshot was filled in the order of colunas(), so one running index pairs each column
    // with its own value again.
    size_t i = 0;
    for (const model::Coluna<Pedido> &c : colunas())
        c.atribuir(*this, antes[i++]);
    return -1;
}

int Pedido::clonarItens(int origem, int destino)
{
    return entity::capturando("Pedido::clonarItens", [&] {
        TransacaoCorrente tr;
        // Every column of ITEMPEDIDO but the two keys, as the table has them now.
        QStringList nomes;
        {
            // The names come from the database catalogue, so a column added to ITEMPEDIDO is
            // copied without a change here. Firebird pads these names with blanks, which TRIM
            // removes so that the comparison with the two keys works.
            db::Statement q(tr.get(), QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS"
                                                     " WHERE RDB$RELATION_NAME = 'ITEMPEDIDO' ORDER BY RDB$FIELD_POSITION"));
            q.execute();
            while (q.next()) {
                const QString nome = q.toTrimmedString(0);
                if (nome != u"CODITEMPEDIDO" && nome != u"CODPEDIDO")
                    nomes << model::identificador(nome);
            }
            q.close();
        }
        // With no items in the table COALESCE gives 0, and the first key becomes 1.
        int base = 0;
        {
            db::Statement q(tr.get(), QStringLiteral("SELECT COALESCE(MAX(CODITEMPEDIDO), 0) FROM ITEMPEDIDO"));
            q.execute();
            if (q.next())
                base = q.value(0).toInt();
            q.close();
        }
        // Consecutive keys above every existing one, in the source's key order.
        const QString colunasItem = nomes.join(QStringLiteral(", "));
        // The same column list serves the INSERT and the SELECT, so values and columns cannot get
        // out of step. A source without items inserts nothing and still counts as success.
        db::Statement q(tr.get(), QStringLiteral("INSERT INTO ITEMPEDIDO (CODITEMPEDIDO, CODPEDIDO, ") + colunasItem
                                      + QStringLiteral(") SELECT :P_BASE + ROW_NUMBER() OVER (ORDER BY CODITEMPEDIDO),"
                                                       " :P_DESTINO, ")
                                      + colunasItem + QStringLiteral(" FROM ITEMPEDIDO WHERE CODPEDIDO = :P_ORIGEM"));
        // With 500 as the highest key and source items 31, 40 and 52, ROW_NUMBER gives 1, 2 and 3
        // and the copies get 501, 502 and 503.
        q.bind(QStringLiteral("P_BASE"), base);
        q.bind(QStringLiteral("P_DESTINO"), destino);
        q.bind(QStringLiteral("P_ORIGEM"), origem);
        q.execute();
        q.close();
        tr.commit();
        return 0;
    });
}

int Pedido::copiarItens(int codPedidoOrigem)
{
    // The order now in the members is the destination. Its own items stay, and the copies are
    // added to them.
    return clonarItens(codPedidoOrigem, m_CodPedido);
}

int Pedido::atualizarTexto(const char *coluna, const QString &texto)
{
    return entity::capturando("Pedido::atualizarTexto", [&] {
        ds::DataSet &buffer = m_dm.qryPedidoADD.cds;
        // With no record in the buffer the text goes nowhere and the result is still 0, so the
        // buffer must be filled first, by adicionarPedido or atualizarPedido.
        if (!buffer.isActive() || buffer.isEmpty())
            return 0;
        // A record already being edited or inserted is continued; edit is called only from the
        // Browse state. The change is posted to the buffer, and the matching member is not
        // updated.
        if (buffer.state() == ds::DataSet::State::Browse)
            buffer.edit();
        buffer.fieldByName(QLatin1String(coluna)).setString(texto);
        buffer.post();
        return 0;
    });
}

int Pedido::updateTipoFaturamento(const QString &texto)
{
    return atualizarTexto("TIPOFATURAMENTO", texto);
}

int Pedido::updateFormadeCompra(const QString &texto)
{
    return atualizarTexto("FORMADECOMPRA", texto);
}

int Pedido::setaEstadoPedido(int codStatus)
{
    StatusPedido status;
    // A status that is not in STATUSPEDIDO, or a look-up that failed: -1,
    // the order unchanged.
    if (status.recuperaCodigoStatus(codStatus) != 1)
        return -1;
    // The member has to change first because atualizarPedido copies the members into the buffer.
    // The former value is kept so that a failed update does not leave the object with a status
    // that was not posted. The database changes only with applyUpdate.
    const int anterior = m_CodStatusPedido;
    m_CodStatusPedido = codStatus;
    if (atualizarPedido() != 0) {
        m_CodStatusPedido = anterior;
        return -1;
    }
    return 0;
}

int Pedido::gravaPedidoConsulta(ds::DataSet *origem)
{
    if (!origem || !origem->isActive())
        return -1;
    // The start has its own guard: when no transaction could be begun the method leaves here, and
    // the rollback below is not run for one that does not exist.
    if (entity::capturando("Pedido::gravaPedidoConsulta", [&] { iniciaTransacao(); return 0; }) != 0)
        return -1;
    const int resultado = entity::capturando("Pedido::gravaPedidoConsulta", [&] {
        // The first refused change raises and stops the apply.
        entity::DataModule::applyUpdates(*origem, m_dm.qryPedidoADD.dsp);
        comitTransacao();
        return 0;
    });
    if (resultado != 0)
        entity::capturando("Pedido::gravaPedidoConsulta", [&] { rollBackTransacao(); return 0; });
    return resultado;
}

int Pedido::adicionarPedido(const QString &campos, const QString &valores)
{
    return entity::capturando("Pedido::adicionarPedido", [&] {
        TransacaoCorrente tr;
        // Only a successful insert reaches the commit; otherwise tr goes out of scope without one.
        if (model::inserirDeTexto(tr.get(), QStringLiteral("PEDIDO"), campos, valores) != 0)
            return -1;
        tr.commit();
        return 0;
    });
}

int Pedido::proximoCodPedido()
{
    return model::proximoCodigo(m_dm.qryMaxPedido);
}

void Pedido::ImportaPedidoArquivo(const QString &, const QString &)
{
}

// Order bundle and order text export

namespace {

// The record's field paired by position with the name (exact) in the header.
std::optional<QString> campoNomeado(const QString &cabecalho, const QString &valores, QStringView nome)
{
    // Pairs names and values by position, with case respected. Header "numPedido|codCliente" and
    // record "'12'|'7'" give 7 for codCliente. An unknown name gives nullopt, while a record too
    // short for the position gives an empty text.
    const qsizetype k = cabecalho.split(u'|').indexOf(nome);
    if (k < 0)
        return std::nullopt;
    const QStringList campos = valores.split(u'|');
    return k < campos.size() ? QString(campos.at(k)).remove(u'\'') : QString();
}

QString semBrancos(QString texto)
{
    // Removes blanks inside the text as well as around it, so "1 234" can be read as 1234.
    texto.removeIf([](QChar ch) { return ch.isSpace(); });
    return texto;
}

// Names of line 1 of the order text export, in the order of the order line.
const char *const camposPedidoExportados[] = {
    "interestadual", "imp_unidadesPedida", "codFormaCompra", "numPedido", "imp_numItens", "codStatusPedido",
    "codLayout", "codFormadeCompraFornec", "codUsuario", "codPedidoFornec", "codFilial", "codTipoFaturamento",
    "horaInicial", "pesoTotal", "codClienteFornec", "formadeCompra", "tipoDesconto", "codLicenca", "data",
    "prazoEstimado", "imp_codPedido", "codTipoFaturamentoFornec", "codFilialFornec", "tipoFaturamento", "horaFinal",
    "codCliente", "valorTotal", "dataAtualizacao", "descontoTotal",
};

QString linhaPedidoExportada(const ds::Row &r)
{
    QStringList valores;
    // The header line of the export is built from this same array, so a name added or moved there
    // shifts header and values together.
    for (const char *nome : camposPedidoExportados) {
        const QString coluna = QString::fromLatin1(nome).toUpper();
        const int i = r.fieldIndex(coluna);
        QString valor = model::valorExportado(r, i);
        // Orders in edition outside the condition's limits leave as new ones.
        if (coluna == u"CODSTATUSPEDIDO" && !ds::isNull(r.value(i))) {
            const qint64 status = ds::toInteger(r.value(i));
            if (status >= 101 && status <= 104)
                valor = QStringLiteral("1");
        }
        valores << u'\'' + valor + u'\'';
    }
    // Values are put between apostrophes and parted by commas after the mark, as in
    // PEDIDO_D,'1','20'. A status of 103 leaves as '1', a status of 4 as '4'.
    return QStringLiteral("PEDIDO_D,") + valores.join(u',');
}

// The four tables of the bundle, in the order they are filled and merged.
enum Tipo { TipoPedido, TipoItemPedido, TipoRetorno, TipoItemRetorno, QuatroTipos };
// Must follow the order of the enum, which indexes this array and the entity list of ImportaCarga.
// The names are also the marks at the start of the bundle's lines.
const char *const nomesTipos[QuatroTipos] = {"PEDIDO", "ITEMPEDIDO", "RETORNO", "ITEMRETORNO"};

void esvaziaImportacao(EntidadeGenerica &e)
{
    // This call makes the import data set the current one, which getCurrentCds then returns; it
    // has to come first, or another data set might be emptied.
    e.getDataSetImportacao();
    if (ds::DataSet *cds = e.getCurrentCds(); cds && cds->isActive())
        cds->emptyDataSet();
}

} // namespace

QString Pedido::getValueFromItemPedido(const QString &cabecalho, const QString &valores, const QString &nome)
{
    // A missing name and an empty value both come back as an empty text, so the caller has to
    // check the content itself.
    return campoNomeado(cabecalho, valores, nome).value_or(QString()).trimmed();
}

int Pedido::encontraNumPedido(const QString &cabecalho, const QString &valores)
{
    // All three values must be whole numbers; a missing or unreadable one gives -1 before any
    // query runs. Afterwards the result is the order's code, or 0 when no order has this number,
    // client and licence.
    int chave[3] = {};
    const char16_t *const nomes[3] = {u"numPedido", u"codCliente", u"codLicenca"};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        chave[i] = semBrancos(campoNomeado(cabecalho, valores, nomes[i]).value_or(QString())).toInt(&ok);
        if (!ok)
            return -1;
    }
    return entity::capturando("Pedido::encontraNumPedido", [&] {
        // The bundle's rows wait in the import data set: it stays open.
        fecharListas(false);
        const int linhas = pesquisar(m_dm.qryPedido, {{"P_PEDIDO_CLIENTE_LICENCA", Sim},
                                                      {"P_NUMPEDIDO2", chave[0]},
                                                      {"P_CODCLIENTE", chave[1]},
                                                      {"P_CODLICENCA", chave[2]}});
        // pesquisar has loaded the found order into the members, so the code is read from there.
        // The call thus replaces the order this object held.
        return linhas > 0 ? m_CodPedido : 0;
    });
}

int Pedido::ImportaCarga(const QString &arquivo, Utils::ProgressSink *painel, Utils::ProgressSink *barraGradiente,
                         Utils::ProgressSink *barra)
{
    ItemPedido itens;
    Retorno retornos;
    ItemRetorno itensRetorno;
    // Indexed by Tipo: the same number picks the entity, its table name and its record mark.
    EntidadeGenerica *const entidades[QuatroTipos] = {this, &itens, &retornos, &itensRetorno};
    for (EntidadeGenerica *e : entidades)
        e->getIniDefs(true);
    // Has to run before QUANTIDADEPEDIDOS is read on the next line, which decides whether records
    // are matched with stored orders and items or are all numbered as new.
    readSysParams();
    const bool casaPedidos = QUANTIDADEPEDIDOS > 0;
    // An empty name or a missing file ends with 0 before the lock is taken, so a caller cannot
    // tell this from a finished import.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile())
        return 0;

    // Captured by reference in logErro, so it has to be kept up to date at each step for the log
    // to name the table being worked on.
    QString tabela = QString::fromLatin1(nomesTipos[TipoPedido]);   // the last record's
    const auto logErro = [&](const QString &mensagem) {
        Utils::gravarLog(QStringLiteral("[ERRO][") + RetornasubClassName() + QStringLiteral("] [IMPORTACARGA] TABELA: ")
                         + tabela + QStringLiteral(" - ") + mensagem);
    };
    // Two imports of one database would share the TMP_ tables.
    const load::ImportLock trava(DmQuillotra::instance().database().path());
    if (!trava.isHeld()) {
        logErro(QStringLiteral("IMPORTACAO RECUSADA: ") + trava.error());
        return -1;
    }
    files::LineReader leitor;
    if (!leitor.open(arquivo)) {
        logErro(leitor.errorString());
        return -1;
    }
    Utils::gravarLog(QStringLiteral("[IMPORTACAO][") + RetornasubClassName() + u']');
    Utils::PainelEBarra progresso(painel, barraGradiente ? barraGradiente : barra);

    bool lido = false;   // rows may wait in the import data sets
    try {
        const int total = leitor.countLines();
        if (total < 0)
            throw std::runtime_error(leitor.errorString().toStdString());
        // At least 1, because the percentage below divides by it.
        const int maximo = std::max(total, 1);
        progresso.setMaximum(maximo);
        progresso.update();

        // The first four lines name the fields, one line for each record type. Orders are read
        // with the first and items with the second. Records follow, so record n stands on line n +
        // 4 of the file.
        QString cabecalhos[4];
        for (QString &cabecalho : cabecalhos) {
            if (!leitor.readLine(cabecalho))
                break;
        }

        // The table names have to be set before criaTabelaTemporaria runs in the loop below.
        itens.setnomeTabelas(QStringLiteral("ITEMPEDIDO"), QStringLiteral("TMP_ITEMPEDIDO"));
        retornos.setnomeTabelas(QStringLiteral("RETORNO"), QStringLiteral("TMP_RETORNO"));
        itensRetorno.setnomeTabelas(QStringLiteral("ITEMRETORNO"), QStringLiteral("TMP_ITEMRETORNO"));
        setNomeTabelaTemporaria(QStringLiteral("TMP_PEDIDO"));
        SetaNomeTabela(QStringLiteral("PEDIDO"));
        for (int t = 0; t < QuatroTipos; ++t) {
            tabela = QString::fromLatin1(nomesTipos[t]);
            if (entidades[t]->criaTabelaTemporaria() < 0)
                return -1;
            // Rows left by an import that failed are not this file's.
            esvaziaImportacao(*entidades[t]);
        }
        // From here until the rows are stored, a failure has to empty the import data sets; the
        // handler at the end looks at this flag.
        lido = true;

        // Read once and then counted up in memory. The new orders are not in PEDIDO until the
        // merge, so asking again would give the same code twice.
        int proximoPedido = proximoCodPedido();
        if (proximoPedido < 0)
            throw std::runtime_error("MAX(CODPEDIDO) não pôde ser lido");
        int proximoItem = itens.proximoCodItemPedido(true);
        // The code of the last order read. Items and responses carry no order code of their own
        // and get this one, so the sequence of lines in the file matters.
        int pedido = 0;
        bool temPedido = false;
        int n = 0;
        int ultimoPercentual = -1;
        QString linha;
        while (!leitor.atEnd()) {
            if (!leitor.readLine(linha))
                break;
            ++n;
            const QString maiusculas = linha.toUpper();
            // The text before the first bar is the mark; what follows is kept, and the keys go in
            // front. "PEDIDO|'55'|'7'" read as order 121 becomes "121|'55'|'7'". A line without a
            // bar gives an empty record.
            const qsizetype barraVertical = linha.indexOf(u'|');
            const QString registro = barraVertical < 0 ? QString() : linha.mid(barraVertical + 1);
            int tipo = QuatroTipos;
            for (int t = 0; t < QuatroTipos; ++t) {
                // None of the four names begins with another, so the order of the tests does not
                // matter. A new name must keep to that or be tested before the shorter one.
                if (maiusculas.startsWith(QLatin1StringView(nomesTipos[t]))) {
                    tipo = t;
                    break;
                }
            }
            if (tipo != QuatroTipos)
                tabela = QString::fromLatin1(nomesTipos[tipo]);
            if ((tipo == TipoItemPedido || tipo == TipoRetorno) && !temPedido) {
                // It belongs to no order: under key 0 it would break the merge of its whole table.
                Utils::gravarLog(QStringLiteral("[ALERTA][") + RetornasubClassName()
                                 + QStringLiteral("] [IMPORTACARGA] TABELA: ") + tabela
                                 + QStringLiteral(" - REGISTRO ANTES DE QUALQUER PEDIDO IGNORADO, LINHA ")
                                 + QString::number(n + 4));
                tipo = QuatroTipos;
            }
            switch (tipo) {
            case TipoPedido: {
                pedido = casaPedidos ? encontraNumPedido(cabecalhos[0], registro) : 0;
                // An order not found (0) and a key that could not be read (-1) are treated alike:
                // the record is imported as a new order.
                if (pedido <= 0)
                    pedido = proximoPedido++;
                temPedido = true;
                importaPARSER(QString::number(pedido) + u'|' + registro);
                break;
            }
            case TipoItemPedido: {
                const QString texto = getValueFromItemPedido(cabecalhos[1], registro, QStringLiteral("codProduto"));
                bool ok = false;
                const int produto = texto.toInt(&ok);
                // A bad product code stops the whole import, not just this line, before anything
                // has been stored from the import data sets.
                if (!ok)
                    throw std::runtime_error(QStringLiteral("'%1' não é um código de produto válido (linha %2)")
                                                 .arg(texto)
                                                 .arg(n + 4)
                                                 .toStdString());
                int item = 0;
                // An item of the same product in the same order keeps its key, so the merge meets
                // the stored row; otherwise the next free key is used.
                if (casaPedidos && itens.recuperarUmItemPedido(produto, pedido) > 0)
                    item = itens.getCodItemPedido();
                else
                    item = proximoItem++;
                itens.ItemPedidoImportaPARSER(QString::number(pedido) + u'|' + QString::number(item) + u'|' + registro);
                break;
            }
            case TipoRetorno:
                retornos.RetornoImportaPARSER(QString::number(pedido) + u'|' + registro);
                break;
            case TipoItemRetorno:
                // Passed on as it came, with no key in front, which is why response items are not
                // held back when no order has been read.
                itensRetorno.ItemRetornoImportaPARSER(registro);
                break;
            default:
                break;
            }
            // The product is taken in 64 bits, since n * 100 leaves the 32-bit range above about
            // 21 million lines.
            const int percentual = int(qint64(n) * 100 / maximo);
            // Draws once for each tenth: several lines can share 10 percent, and the last value
            // drawn keeps the others from repeating it.
            if (percentual % 10 == 0 && percentual != ultimoPercentual) {
                ultimoPercentual = percentual;
                progresso.setPosition(n);
                progresso.setText(QStringLiteral("Gravando ") + tabela + u' ' + QString::number(percentual) + u'%');
                progresso.update();
            }
        }
        // The loop ends in the same way at the end of the file and on a read error; only this test
        // keeps a half-read file from being stored.
        if (leitor.failed())
            throw std::runtime_error(leitor.errorString().toStdString());
        // The maximum counts the four header lines too but n does not: a file of 104 lines ends at
        // 100, or 96 percent, and this fills the rest.
        progresso.setPosition(maximo);
        progresso.update();

        tabela = QString::fromLatin1(nomesTipos[TipoPedido]);
        persisteRegistros();
        tabela = QString::fromLatin1(nomesTipos[TipoItemPedido]);
        itens.ItemPedidoPersisteRegistros();
        tabela = QString::fromLatin1(nomesTipos[TipoRetorno]);
        retornos.RetornoPersisteRegistros();
        tabela = QString::fromLatin1(nomesTipos[TipoItemRetorno]);
        itensRetorno.ItemRetornoPersisteRegistros();
        // The rows have left the import data sets, so a later error has nothing to empty there.
        lido = false;

        // Each table only after every one before it was stored: items need
        // their orders, response items their responses.
        int resultado = 0;
        for (EntidadeGenerica *e : entidades) {
            int r = e->criaIndicePrimario();
            if (r == 0)
                r = e->atualizaRegistros();
            // Runs even when the merge of this table failed, so its temporary table does not stay
            // behind. The merge's error has priority: r = -1 with apagou = 0 returns -1, and
            // apagou counts only when r is 0.
            const int apagou = e->apagaTabelaTemporaria();
            resultado = r != 0 ? r : apagou;
            if (resultado != 0)
                break;
        }
        return resultado;
    } catch (const std::exception &e) {
        logErro(core::errorText(e));
        // An error raised before the import data sets were prepared leaves them as they were.
        if (lido) {
            for (EntidadeGenerica *entidade : entidades)
                esvaziaImportacao(*entidade);
        }
        return -1;
    }
}

void Pedido::exportaPedidoTxt(const QString &arquivo, const QStringList &codigos)
{
    QStringList nomes;
    for (const char *nome : camposPedidoExportados)
        nomes << QLatin1String(nome);
    ItemPedido itens;
    QString camposItem;
    itens.BuscacamposItem(camposItem);
    QStringList linhas{nomes.join(u','), camposItem};

    // The old file goes before the codes are checked and the orders are read, so an error further
    // down leaves no earlier export under this name.
    if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
        throw entity::Erro(QStringLiteral("Não foi possível apagar o arquivo ") + arquivo);
    const auto lista = codigosInteiros(codigos);
    if (!lista)
        throw entity::Erro(QStringLiteral("Código de pedido inválido na lista: ") + codigos.join(u','));
    // Without codes there is no query to build, and the file gets just its two header lines.
    if (!lista->empty()) {
        const model::Triplo &t = m_dm.qryPedidoExportacao;
        struct Fecha
        {
            // The destructor closes the data set also when an exception leaves the loop over the
            // orders.
            ds::DataSet &cds;
            ~Fecha() { cds.close(); }
        } fecha{t.cds};
        abrirCodigos(t, *lista);
        for (t.cds.first(); !t.cds.eof(); t.cds.next()) {
            const ds::Row r = t.cds.current();
            linhas << linhaPedidoExportada(r);
            // 0 is an order without items, and its line stands alone; a negative count is a failed
            // read and stops the export.
            const int quantos = itens.BuscaItemPedido_Temp(int(r.asInteger(QStringLiteral("CODPEDIDO"))));
            if (quantos < 0)
                throw entity::Erro(QStringLiteral("Não foi possível ler os itens do pedido ")
                                   + r.asString(QStringLiteral("CODPEDIDO")));
            for (int i = 0; i < quantos; ++i) {
                QString linhaItem;
                // Reads the item under the cursor, so it has to come before the step to the next
                // one.
                itens.DadoPedidoCdsItemPedido_Temp(linhaItem);
                linhas << linhaItem;
                itens.ProximoCdsItemPedido_Temp();
            }
        }
    }
    // Everything is written at once after the last order was read, so a read error cannot leave a
    // file with part of the orders.
    if (!core::writeWin1252Lines(arquivo, linhas))
        throw entity::Erro(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo);
}

// Item list in memory

namespace {

QByteArray descricaoDoProduto(int codProduto)
{
    // Builds a product from its code on each call, so adicionaItem does this once for the new item
    // and again for each item it passes. The result is in Windows-1252 bytes, and the order
    // follows the byte values: "Água" comes after "Zinco".
    Produto produto(codProduto);
    return core::toWin1252(produto.getDescricao());
}

} // namespace

void Pedido::adicionaItem(ItemPedido *item)
{
    // The list takes ownership from the first line on, so the item is freed even if a look-up
    // below throws. The pointer must not be null, and the caller must not delete it.
    std::unique_ptr<ItemPedido> novo(item);
    if (!m_itens) {
        m_itens = std::make_unique<std::vector<std::unique_ptr<ItemPedido>>>();
        m_itens->push_back(std::move(novo));
        return;
    }
    const QByteArray descricao = descricaoDoProduto(novo->getCodProduto());
    auto onde = m_itens->end();
    for (auto it = m_itens->begin(); it != m_itens->end(); ++it) {
        // The place is before the first item with a greater description. Equal descriptions do not
        // stop the search, so a new item goes behind those already there; with none greater it
        // goes to the end.
        if (descricaoDoProduto((*it)->getCodProduto()) > descricao) {
            onde = it;
            break;
        }
    }
    m_itens->insert(onde, std::move(novo));
}

void Pedido::removeItem(int index)
{
    // An index outside the list is ignored. Erasing destroys the item, so pointers to it obtained
    // from buscaItem are no longer valid.
    if (m_itens && index >= 0 && index < int(m_itens->size()))
        m_itens->erase(m_itens->begin() + index);
}

std::unique_ptr<ItemPedido> Pedido::removeItem(ItemPedido *item)
{
    if (!m_itens || !item)
        return nullptr;
    for (auto it = m_itens->begin(); it != m_itens->end(); ++it) {
        // Compares product codes, not addresses: the item handed back may be another object than
        // the one passed in. With the same product twice, the first one goes.
        if ((*it)->getCodProduto() == item->getCodProduto()) {
            // Moved out before the erase, which would otherwise destroy the item; the caller now
            // owns it.
            std::unique_ptr<ItemPedido> fora = std::move(*it);
            m_itens->erase(it);
            return fora;
        }
    }
    return nullptr;
}

void Pedido::atualizaItem(ItemPedido *item)
{
    ItemPedido *alvo = buscaItem(item);
    // Nothing to do when the product is not in the list or when the caller already changed the
    // listed object itself.
    if (!alvo || alvo == item)
        return;
    // The product code is not copied: it is what matched the two, and the sorted position depends
    // on it.
    alvo->setPeso(item->getPeso());
    alvo->setPreco(item->getPreco());
    alvo->setflagNovoItem(item->flagNovoItem);
    alvo->setalocadoEmPromocao(item->alocadoEmPromocao);
    alvo->setQuantidade(item->getQuantidade());
    alvo->setDesconto(item->getDesconto());
    alvo->setPrazo(item->getPrazo());
}

ItemPedido *Pedido::buscaItem(int codProduto) const
{
    if (!m_itens)
        return nullptr;
    for (const auto &i : *m_itens) {
        if (i->getCodProduto() == codProduto)
            return i.get();
    }
    return nullptr;
}

ItemPedido *Pedido::buscaItem(ItemPedido *item) const
{
    return item ? buscaItem(item->getCodProduto()) : nullptr;
}

QString Pedido::toString() const
{
    // This text appears only while no item was ever added. A list emptied by removeItem still
    // exists and gives an empty text.
    if (!m_itens)
        return QStringLiteral("Sem ítens no pedido.");
    QString texto;
    for (const auto &i : *m_itens)
        texto += QString::number(i->getCodProduto()) + u' ' + QString::number(i->getQuantidade()) + u' ';
    return texto;
}
