#include "model/pedidos/Pedidos.h"

#include "core/Win1252.h"
#include "model/produtos/Produtos.h"

#include "foundation/connection/DataModule.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/connection/Erro.h"
#include "foundation/db/Statement.h"
#include "foundation/utils/Globals.h"
#include "model/common/Catalogo.h"
#include "model/common/Pacotes.h"


#include <map>
#include <vector>

Q_MODEL_PACKAGE("_Pedidos", "z8VERSAO=1.31.2.11")

namespace {

using model::Parametros;
using model::Sim;

// Status sets of the order-list selectors, in the order they are bound.
const std::map<int, std::vector<int>> &selecoes()
{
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
    for (size_t i = 0; i < status.size() && i < std::size(nomesStatus); ++i)
        p.push_back({nomesStatus[i], status[i]});
    if (!ramoPorQuantidade)
        return;
    p.push_back({"P_STATUS_VARIOS", Sim});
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


} // namespace

Pedido::Pedido()
{
    setDefault();
    setImportacao(m_dm.qryPedidoImportacao, "PEDIDO");
    usar(m_dm.qryPedido);
}

Pedido::Pedido(int codPedido)
    : Pedido()
{
    dadoPedido(codPedido);
}

Pedido::~Pedido() = default;

void Pedido::setStatPed(StatusPedido *status)
{
    m_statPed.reset(status);
}

void Pedido::setDefault()
{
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
    const QDateTime agora = QDateTime::currentDateTime();
    m_Data = agora.date();
    m_HoraInicial = m_HoraFinal = agora.time();
    m_DataAtualizacao = agora;
    m_statPed = std::make_unique<StatusPedido>();
}

// Look-ups

void Pedido::fecharListas()
{
    // Every data set of the module but the write buffer, whose posted
    // changes wait for their apply.
    for (const model::Triplo *t : {&m_dm.qryPedido, &m_dm.qryPedido_Retorno, &m_dm.qryPedido_Temp, &m_dm.qryPedidoXML,
                                   &m_dm.qryRelatorioPedidoCompleto, &m_dm.qryPreencheLookup, &m_dm.qryPedidoFaltas,
                                   &m_dm.qryPedidoPorTipoRetorno, &m_dm.qryApagarPedidoSemItens,
                                   &m_dm.qryPedidoImportacao})
        t->cds.close();
}

int Pedido::abrirLista(const Parametros &parametros, bool copia)
{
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
    if (auto s = selecoes().find(selector); s != selecoes().end()) {
        status = s->second;
    } else if (auto doCodigo = statusDoCodigo(selector)) {
        status = *doCodigo;
    } else {
        return -1;
    }
    Parametros p;
    statusNaLista(p, status, !status.empty());
    return abrirLista(p, false);
}

int Pedido::recuperaPedidosStatus(int selector, int, int)
{
    std::vector<int> status;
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
    if (Utils::CompanyStr.compare(u"QUORVELDA", Qt::CaseInsensitive) == 0)
        p.push_back({"P_CODLICENCA", getCodLicencaUtils()});
    else
        p.push_back({"P_TODOS", Sim});
    return abrirOutra(m_dm.qryPreencheLookup, p);
}

int Pedido::buscaPedidosXML(const QString &codigos)
{
    // Codes only as integers, each bound as a value.
    std::vector<qint64> lista;
    for (const QString &parte : codigos.split(u',')) {
        bool ok = false;
        const int codigo = parte.trimmed().toInt(&ok);
        if (!ok)
            return -1;
        lista.push_back(codigo);
    }
    if (lista.empty())
        return -1;
    return entity::capturando("Pedido::buscaPedidosXML", [&] {
        fecharListas();
        const model::Triplo &t = m_dm.qryPedidoXML;
        t.dsp.setSql(TdmPedidos::sqlPedidoXML(int(lista.size())));
        t.dsp.clearParameters();
        for (size_t i = 0; i < lista.size(); ++i)
            t.dsp.setParam(QStringLiteral("P_COD%1").arg(i + 1), ds::Value(lista[i]));
        usar(t);
        entity::reopen(t.cds);
        return t.cds.recordCount();
    });
}

int Pedido::getRelatorioPedidoCompleto(int codPedido, int)
{
    fecharListas();
    usar(m_dm.qryRelatorioPedidoCompleto);
    const int linhas = model::abrir(m_dm.qryRelatorioPedidoCompleto, {{"P_CODPEDIDO", codPedido}});
    return linhas > 0 ? linhas : -1;
}

int Pedido::verificaCodigo(int codPedido)
{
    return entity::capturando("Pedido::verificaCodigo", [&] {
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
        lista.prior();
        return lista.recNo();
    });
}

int Pedido::quantidade()
{
    const ds::DataSet &lista = m_dm.qryPedido.cds;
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
    return entity::capturando("Pedido::setConteudoData", [&] {
        ds::DataSet &lista = m_dm.qryPedido.cds;
        if (lista.isActive())
            lista.emptyDataSet();
        else
            model::abrir(m_dm.qryPedido);   // every branch unset: the structure, no row
        if (!origem || !origem->isActive())
            return 0;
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
    return &m_dm.qryPedidoXML.cds;
}

// Writers

void Pedido::abrirBuffer()
{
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
    const int registro = lista.recNo();
    buffer.close();
    buffer.setData(lista.data());
    buffer.setRecNo(registro);
}

int Pedido::adicionarPedido()
{
    return entity::capturando("Pedido::adicionarPedido", [&] {
        abrirBuffer();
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
    if (!buffer.isActive())
        return;
    usar(m_dm.qryPedidoADD);
    entity::DataModule::applyUpdates(buffer, m_dm.qryPedidoADD.dsp);
}

int Pedido::aplicar(const QVariant &pacote, bool recriar)
{
    return entity::capturando("Pedido::aplicar", [&] {
        if (!pacote.canConvert<ds::DataPacket>())
            throw entity::Erro(QStringLiteral("O valor não é um pacote de dados"));
        ds::DataSet &buffer = m_dm.qryPedidoADD.cds;
        if (recriar)
            buffer.close();
        buffer.setData(pacote.value<ds::DataPacket>());
        applyUpdate();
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
            carregarBuffer();
            lista.remove();
        }
        ds::DataSet &buffer = m_dm.qryPedidoADD.cds;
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
        if (lista.isActive() && !lista.isEmpty())
            lista.remove();
        return 0;
    });
}

void Pedido::apagarPedido()
{
    fecharListas();
    if (pesquisar(m_dm.qryPedido, {{"P_UM_PEDIDO", Sim}, {"P_CODPEDIDO2", m_CodPedido}}) <= 0)
        return;
    ds::DataSet &lista = m_dm.qryPedido.cds;
    lista.edit();
    lista.fieldByName(QStringLiteral("CODSTATUSPEDIDO")).setInteger(3);
    lista.post();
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
        m_dm.qryApagarPedido.executar({{"P_CODPEDIDO", codPedido}});
        return 0;
    });
}

void Pedido::removerPedidosSemItens()
{
    const model::Triplo &t = m_dm.qryApagarPedidoSemItens;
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
        novoEmEdicao();
        return adicionarPedido();
    });
}

int Pedido::copiarPedido(int numPedido)
{
    const int origem = m_CodPedido;
    std::vector<ds::Value> antes;
    for (const model::Coluna<Pedido> &c : colunas())
        antes.push_back(c.valor(*this));
    const bool propria = !DmQuillotra::instance().inTransaction();
    int novo = -1;
    const int resultado = entity::capturando("Pedido::copiarPedido", [&] {
        if (propria)
            iniciaTransacao();
        novoEmEdicao();
        novo = m_CodPedido;
        m_NumPedido = numPedido;
        if (adicionarPedido() != 0)
            throw entity::Erro(QStringLiteral("Erro ao copiar o pedido"));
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
        db::Statement q(tr.get(), QStringLiteral("INSERT INTO ITEMPEDIDO (CODITEMPEDIDO, CODPEDIDO, ") + colunasItem
                                      + QStringLiteral(") SELECT :P_BASE + ROW_NUMBER() OVER (ORDER BY CODITEMPEDIDO),"
                                                       " :P_DESTINO, ")
                                      + colunasItem + QStringLiteral(" FROM ITEMPEDIDO WHERE CODPEDIDO = :P_ORIGEM"));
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
    return clonarItens(codPedidoOrigem, m_CodPedido);
}

int Pedido::atualizarTexto(const char *coluna, const QString &texto)
{
    return entity::capturando("Pedido::atualizarTexto", [&] {
        ds::DataSet &buffer = m_dm.qryPedidoADD.cds;
        if (!buffer.isActive() || buffer.isEmpty())
            return 0;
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

// Item list in memory

namespace {

QByteArray descricaoDoProduto(int codProduto)
{
    Produto produto(codProduto);
    return core::toWin1252(produto.getDescricao());
}

} // namespace

void Pedido::adicionaItem(ItemPedido *item)
{
    std::unique_ptr<ItemPedido> novo(item);
    if (!m_itens) {
        m_itens = std::make_unique<std::vector<std::unique_ptr<ItemPedido>>>();
        m_itens->push_back(std::move(novo));
        return;
    }
    const QByteArray descricao = descricaoDoProduto(novo->getCodProduto());
    auto onde = m_itens->end();
    for (auto it = m_itens->begin(); it != m_itens->end(); ++it) {
        if (descricaoDoProduto((*it)->getCodProduto()) > descricao) {
            onde = it;
            break;
        }
    }
    m_itens->insert(onde, std::move(novo));
}

void Pedido::removeItem(int index)
{
    if (m_itens && index >= 0 && index < int(m_itens->size()))
        m_itens->erase(m_itens->begin() + index);
}

std::unique_ptr<ItemPedido> Pedido::removeItem(ItemPedido *item)
{
    if (!m_itens || !item)
        return nullptr;
    for (auto it = m_itens->begin(); it != m_itens->end(); ++it) {
        if ((*it)->getCodProduto() == item->getCodProduto()) {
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
    if (!alvo || alvo == item)
        return;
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
    if (!m_itens)
        return QStringLiteral("Sem ítens no pedido.");
    QString texto;
    for (const auto &i : *m_itens)
        texto += QString::number(i->getCodProduto()) + u' ' + QString::number(i->getQuantidade()) + u' ';
    return texto;
}
