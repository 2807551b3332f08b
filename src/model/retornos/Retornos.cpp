/*
 * Searches, edits and reports the responses of table RETORNO through statements held in the data
 * module. The recuperar methods load the main list, qryRetorno, which navigation and the writers
 * share, so a new search replaces the rows they work on. The report methods open an items
 * statement and a headers statement, and the GetDataRelatorio methods then pack one of the two,
 * chosen by a type number. Another part copies refused units into a different order as new items.
 * Many methods run inside entity::capturando; the others have no such guard of their own.
 */
#include "model/retornos/Retornos.h"

#include "core/RegionalFormat.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/connection/Erro.h"
#include "foundation/utils/Globals.h"
#include "model/common/Pacotes.h"

#include <optional>

Q_MODEL_PACKAGE("_Retornos", "z8VERSAO=1.30.2.11")

namespace {

bool edicaoQuorvelda(const QString &edicao)
{
    return edicao == QLatin1String("QUORVELDA");
}

} // namespace

Retorno::Retorno()
{
    m_CODRETORNO = -1;
    setImportacao(m_dm.qryRetornoImportacao, "RETORNO");
    usar(m_dm.qryRetorno);
}

// Main list

int Retorno::recuperarRetornos(int codPedido)
{
    return entity::capturando("Retorno::recuperarRetornos", [&] {
        usar(m_dm.qryRetorno);
        const int linhas = model::abrir(m_dm.qryRetorno, {{"P_TODOS", model::Sim}, {"P_CODPEDIDO", codPedido}});
        // The cursor goes to the first row, but the object is not filled here; dadoRetorno does
        // that for the current row.
        if (linhas > 0)
            m_dm.qryRetorno.cds.first();
        return linhas;
    });
}

int Retorno::recuperarRetorno(int codRetorno)
{
    return entity::capturando("Retorno::recuperarRetorno", [&] {
        // Each search sends its own switch together with its key, so the switch decides which
        // condition of the shared statement applies.
        return pesquisar(m_dm.qryRetorno, {{"P_TODOS_RETORNO", model::Sim}, {"P_CODRETORNO", codRetorno}});
    });
}

int Retorno::recuperarDadosRetorno(const QString &numeroNota)
{
    return entity::capturando("Retorno::recuperarDadosRetorno", [&] {
        return pesquisar(m_dm.qryRetorno, {{"P_TODOS_NOTA", model::Sim}, {"P_NUMERONOTA", numeroNota}});
    });
}

int Retorno::recuperarDadosRetornoCodCliente(int codCliente)
{
    return entity::capturando("Retorno::recuperarDadosRetornoCodCliente", [&] {
        return pesquisar(m_dm.qryRetorno, {{"P_TODOS_CLIENTE", model::Sim}, {"P_CODCLIENTE", codCliente}});
    });
}

int Retorno::recuperarDadosRetornoCodClienteData(int codCliente, const QDateTime &data)
{
    return entity::capturando("Retorno::recuperarDadosRetornoCodClienteData", [&] {
        // Only the day is compared: 14:30 on some day is sent as that day alone. This search has
        // its own customer parameter, P_CODCLIENTE2, apart from the P_CODCLIENTE of the search by
        // customer.
        return pesquisar(m_dm.qryRetorno,
                         {{"P_TODOS_DATA", model::Sim}, {"P_CODCLIENTE2", codCliente}, {"P_DATA", data.date()}});
    });
}

int Retorno::recuperarRetornoFaltas(int modo)
{
    return entity::capturando("Retorno::recuperarRetornoFaltas", [&] {
        fechaClientDataSetsAtivos(&m_dm);
        model::Parametros p;
        // Mode 1 asks for shortages and mode 0 for responses; any other mode sends no switch at
        // all.
        if (modo == 1)
            p.emplace_back("P_TODOS_FALTAS", model::Sim);
        else if (modo == 0)
            p.emplace_back("P_TODOS_RETORNOS", model::Sim);
        return pesquisar(m_dm.qryRetorno, p);
    });
}

int Retorno::recuperarRetornoNotasFiscais()
{
    return entity::capturando("Retorno::recuperarRetornoNotasFiscais", [&] {
        return pesquisar(m_dm.qryRetorno, {{"P_TODOS_NOTAS", model::Sim}});
    });
}

int Retorno::prepararRelatorioNotaFiscal(int codigo, int tipo)
{
    model::Parametros p;
    // Type 0 takes the code as an order and type 1 as a response key. With another type the
    // statement opens without parameters. No rows gives -1, not 0.
    if (tipo == 0)
        p = {{"P_TODOS_PEDIDONOTAS", model::Sim}, {"P_CODPEDIDO2", codigo}};
    else if (tipo == 1)
        p = {{"P_TODOS_RETORNO", model::Sim}, {"P_CODRETORNO", codigo}};
    usar(m_dm.qryRetorno);
    const int linhas = model::abrir(m_dm.qryRetorno, p);
    return linhas > 0 ? linhas : -1;
}

int Retorno::prepararRelatorioNotaFiscal(int codCliente, const QString &data)
{
    const QDate dia = model::dataDoTexto(data);
    usar(m_dm.qryRetorno);
    const int linhas =
        model::abrir(m_dm.qryRetorno, {{"P_TODOS_DATA", model::Sim}, {"P_CODCLIENTE2", codCliente}, {"P_DATA", dia}});
    return linhas > 0 ? linhas : -1;
}

int Retorno::recuperarRetornoOuFaltas(int modo, int codTipoRetorno)
{
    return entity::capturando("Retorno::recuperarRetornoOuFaltas", [&] {
        fechaClientDataSetsAtivos(&m_dm);
        model::Parametros p{{"P_TIPORETORNO", codTipoRetorno}};
        // Modes 0 and 2 select the same branch. The response type is bound in every mode.
        if (modo == 0 || modo == 2)
            p.emplace_back("P_RETORNO", model::Sim);
        else if (modo == 1)
            p.emplace_back("P_FALTAS", model::Sim);
        const model::Triplo &t = m_dm.qryRetronoOuFaltas;
        const int linhas = model::abrir(t, p);
        if (linhas > 0) {
            // The rows come from a separate statement but are moved into the main list, so that
            // navigation and the object work on them as after any other search. The packet has to
            // be taken before its source closes, and the main list is closed before it receives
            // the new data. Without rows the main list is not loaded.
            const ds::DataPacket dados = t.cds.data();
            t.cds.close();
            usar(m_dm.qryRetorno);
            m_dm.qryRetorno.cds.close();
            m_dm.qryRetorno.cds.setData(dados);
            m_dm.qryRetorno.cds.first();
            getAtributo();
        }
        return linhas;
    });
}

int Retorno::dadoRetorno()
{
    const ds::DataSet &cds = m_dm.qryRetorno.cds;
    // A closed list, or one with a row being inserted or edited, gives 0 and leaves the object
    // unchanged.
    if (!cds.isActive() || cds.state() != ds::DataSet::State::Browse)
        return 0;
    return registroAtual(m_dm.qryRetorno);
}

// Moves only the cursor and returns the record number; unlike ItemRetorno::primeiro it does not
// read the row into the object. The same holds for proximo.
int Retorno::primeiro()
{
    ds::DataSet &cds = m_dm.qryRetorno.cds;
    if (!cds.isActive() || cds.state() != ds::DataSet::State::Browse || cds.isEmpty())
        return 0;
    cds.first();
    return cds.recNo();
}

int Retorno::proximo()
{
    ds::DataSet &cds = m_dm.qryRetorno.cds;
    if (!cds.isActive() || cds.state() != ds::DataSet::State::Browse || cds.isEmpty())
        return 0;
    cds.next();
    return cds.recNo();
}

int Retorno::quantidade()
{
    return model::contar(m_dm.qryRetorno);
}

void Retorno::getDataRetorno(QVariant &pacote)
{
    pacote = model::pacote(m_dm.qryRetorno);
}

ds::DataSet &Retorno::getClientDataSetRetorno()
{
    return m_dm.qryRetorno.cds;
}

// Writers

void Retorno::adicionarRetorno()
{
    usar(m_dm.qryRetorno);
    // Rows already in an active buffer are kept; opening it again would discard them.
    if (!m_dm.qryRetorno.cds.isActive())
        model::abrir(m_dm.qryRetorno);   // a closed buffer opens empty
    adicionar();
}

int Retorno::atualizarRetorno()
{
    return entity::capturando("Retorno::atualizarRetorno", [&] {
        const model::Triplo &t = m_dm.qryRetorno;
        usar(t);
        // The row is read again by the object's key, and the object keeps its values because abrir
        // gets only the statement and the parameters. edit() has to come before setAtributos,
        // which writes nothing in Browse state. A key without a row changes nothing and returns
        // the count.
        const int linhas = model::abrir(t, {{"P_TODOS_RETORNO", model::Sim}, {"P_CODRETORNO", m_CODRETORNO}});
        if (linhas > 0) {
            t.cds.edit();
            setAtributos();
            t.cds.post();
            applyUpdate();
        }
        return linhas;
    });
}

int Retorno::removerRetorno()
{
    return entity::capturando("Retorno::removerRetorno", [&] {
        usar(m_dm.qryRetorno);
        return remover();
    });
}

void Retorno::setAtributos()
{
    const auto estado = m_dm.qryRetorno.cds.state();
    // Writes straight to the main list, whichever list usar selected last. In any other state the
    // call has no effect.
    if (estado == ds::DataSet::State::Insert || estado == ds::DataSet::State::Edit)
        model::gravarColunas(*this, m_dm.qryRetorno.cds);
}

int Retorno::applyUpdate()
{
    usar(m_dm.qryRetorno);
    return EntidadeGenerica::applyUpdate();
}

// Reports

int Retorno::prepara(const model::Triplo &itens, const model::Parametros &pItens, const model::Triplo &cabecalhos,
                     const model::Parametros &pCabecalhos)
{
    // Items are opened first, and without any the headers are not opened, so they may still hold
    // the rows of an earlier report. The result counts headers: 12 items under 1 header give 1.
    if (model::abrir(itens, pItens) <= 0)
        return -1;
    const int linhas = model::abrir(cabecalhos, pCabecalhos);
    return linhas > 0 ? linhas : -1;
}

int Retorno::PreparaRelatorioRetorno(int codPedido)
{
    // The two statements name their parameters differently: the items need just the key, while the
    // headers also need the switch for their branch.
    return prepara(m_dm.qryRelatorioRetornoItens, {{"P_CODPEDIDO", codPedido}}, m_dm.qryRelatorioRetorno,
                   {{"P_TODOS", model::Sim}, {"P_CODPEDIDO", codPedido}});
}

int Retorno::PreparaRelatorioRetorno(int codCliente, const QDateTime &data)
{
    const QDate dia = data.date();
    // Here even the customer and date names differ, with P_CODCLIENTE3 and P_DATA2 in the headers
    // statement. Both must carry the same values, or items and headers would belong to different
    // responses.
    return prepara(m_dm.qryRelatorioRetornoItens, {{"P_CODCLIENTE", codCliente}, {"P_DATA", dia}},
                   m_dm.qryRelatorioRetorno,
                   {{"P_TODOS_RETORNO_DATA", model::Sim}, {"P_CODCLIENTE3", codCliente}, {"P_DATA2", dia}});
}

int Retorno::PreparaRelatorioRetornoPorNota(int codRetorno)
{
    return prepara(m_dm.qryRelatorioRetornoItens, {{"P_CODRETORNO", codRetorno}}, m_dm.qryRelatorioRetorno,
                   {{"P_TODOS_RETORNO", model::Sim}, {"P_CODRETORNO", codRetorno}});
}

int Retorno::PreparaRelatorioRetorno(const QString &numeroNota)
{
    return prepara(m_dm.qryRelatorioRetornoItens, {{"P_NUMERONOTA", numeroNota}}, m_dm.qryRelatorioRetorno,
                   {{"P_TODOS_NOTA", model::Sim}, {"P_NUMERONOTA", numeroNota}});
}

int Retorno::PreparaRelatorioFaltas(int codPedido)
{
    const model::Parametros p{{"P_CODPEDIDO", codPedido}};
    return prepara(m_dm.qryRelatorioFaltasItens, p, m_dm.qryRelatorioFaltas, p);
}

int Retorno::PreparaRelatorioFaltas(const QString &chave)
{
    bool ok = false;
    // The text is a response key here, while the QString overload of PreparaRelatorioRetorno takes
    // an invoice number. " 42 " gives 42; an empty text or "12A" throws before any statement is
    // opened.
    const int codRetorno = chave.trimmed().toInt(&ok);
    if (!ok)
        throw entity::Erro(QStringLiteral("'%1' não é um código de retorno").arg(chave));
    const model::Parametros p{{"P_CODRETORNO", codRetorno}};
    return prepara(m_dm.qryRelatorioFaltasItens, p, m_dm.qryRelatorioFaltas, p);
}

int Retorno::PreparaRelatorioFaltas(int codCliente, const QDateTime &data)
{
    const model::Parametros p{{"P_CODCLIENTE", codCliente}, {"P_DATA", data.date()}};
    return prepara(m_dm.qryRelatorioFaltasItens, p, m_dm.qryRelatorioFaltas, p);
}

int Retorno::preparaRetornoFaturados(int tipo, int codigo, const QDateTime &data)
{
    fechaClientDataSetsAtivos(&m_dm);
    model::Parametros p;
    // The code is an order for type 0, a response for type 1 and a customer for type 2, the only
    // type that uses the date.
    if (tipo == 0)
        p = {{"P_CODPEDIDO", codigo}};
    else if (tipo == 1)
        p = {{"P_CODRETORNO", codigo}};
    else if (tipo == 2)
        p = {{"P_CODCLIENTE", codigo}, {"P_DATA", data.date()}};
    const int itens = model::abrir(m_dm.qryRetornoFaturadosItens, p);
    const int cabecalhos = model::abrir(m_dm.qryRetornoFaturados, p);
    // Success is 0 here, not a row count as in the other report methods. Both statements are
    // opened even when the first one has no rows.
    return itens > 0 && cabecalhos > 0 ? 0 : -1;
}

const model::Triplo &Retorno::relatorio(int tipo, bool itens) const
{
    // These type numbers name the report: 0 responses, 1 shortages, 2 invoiced. They are not the
    // type of preparaRetornoFaturados, which tells what its code means.
    switch (tipo) {
    case 0: return itens ? m_dm.qryRelatorioRetornoItens : m_dm.qryRelatorioRetorno;
    case 1: return itens ? m_dm.qryRelatorioFaltasItens : m_dm.qryRelatorioFaltas;
    case 2: return itens ? m_dm.qryRetornoFaturadosItens : m_dm.qryRetornoFaturados;
    }
    throw entity::Erro(QStringLiteral("Tipo de relatório desconhecido: %1").arg(tipo));
}

void Retorno::GetDataRelatorioRetorno(int tipo, QVariant &pacote)
{
    // Set first, so that the caller finds -1 in the package if the type is unknown and relatorio
    // throws.
    pacote = -1;
    pacote = model::pacote(relatorio(tipo, false));
}

void Retorno::GetDataRelatorioRetornoItens(int tipo, QVariant &pacote)
{
    pacote = -1;
    pacote = model::pacote(relatorio(tipo, true));
}

// Shortages and the invoice report

int Retorno::BuscarFaltas()
{
    // The result is a flag, 1 or -1, and not the number of shortages.
    return model::abrir(m_dm.qryFaltas) > 0 ? 1 : -1;
}

void Retorno::getDataFaltas(QVariant &pacote)
{
    pacote = -1;
    // Opens the statement again, so the package holds current rows and BuscarFaltas need not have
    // run before.
    model::abrir(m_dm.qryFaltas);
    pacote = model::pacote(m_dm.qryFaltas);
}

int Retorno::insertFaltasIntoNewPedido(int numPedido, int codPedidoNovo)
{
    return entity::capturando("Retorno::insertFaltasIntoNewPedido", [&] {
        const model::Triplo &t = m_dm.qryInsertFaltasIntoPedido;
        // An order without refused items is no error: nothing is written and the result is 1, as
        // after a successful copy.
        if (model::abrir(t, {{"P_NUMEROPEDIDO", numPedido}}) <= 0) {
            t.cds.close();
            return 1;
        }
        DmQuillotra &conexao = DmQuillotra::instance();
        // A transaction that is already open belongs to the caller. This method then neither
        // commits nor rolls back, and an error leaves that decision to the caller.
        const bool propria = !conexao.inTransaction();
        if (propria)
            conexao.startTransaction();
        try {
            // The key is read once and then counted up locally: starting at 500, three lines get
            // 500, 501 and 502. A negative value means the read failed, and throwing here reaches
            // the rollback below.
            int chave = model::proximoCodigo(m_dm.qryProximoItemPedido);
            if (chave < 0)
                throw entity::Erro(QStringLiteral("Erro lendo o próximo código de item de pedido"));
            for (t.cds.first(); !t.cds.eof(); t.cds.next()) {
                const ds::Row r = t.cds.current();
                // The line total is the new item's price, in cents as the column holds it.
                const core::Money preco = r.asMoney(QStringLiteral("PRECOTOTAL")).rounded(2, core::Money::Rounding::HalfUp);
                // The refused units become the ordered quantity of the new item. The price is
                // already rounded half up, so 12.345 is stored as 12.35; weight, discount, product
                // and term are passed on as read.
                m_dm.qryInsereItemPedido.executar({{"P_CODITEMPEDIDO", chave++},
                                                   {"P_PESO", r.value(QStringLiteral("PESO"))},
                                                   {"P_PRECO", ds::Value(preco)},
                                                   {"P_DESCONTO", r.value(QStringLiteral("DESCONTO"))},
                                                   {"P_CODPRODUTO", r.value(QStringLiteral("CODPRODUTO"))},
                                                   {"P_QUANTIDADE", r.value(QStringLiteral("QUANTIDADEREJEITADA"))},
                                                   {"P_CODPEDIDO", codPedidoNovo},
                                                   {"P_CODPRODUTOFORNEC", r.value(QStringLiteral("CODPRODUTOFORNEC"))},
                                                   {"P_PRAZO", r.value(QStringLiteral("PRAZO"))}});
            }
            if (propria)
                conexao.commit();
        } catch (...) {
            // Undoes the items inserted so far, so that the new order does not get only part of
            // them. The error then goes on to capturando.
            if (propria)
                conexao.rollback();
            t.cds.close();
            throw;
        }
        t.cds.close();
        return 1;
    });
}

int Retorno::getPreenchimentoLookup()
{
    return entity::capturando("Retorno::getPreenchimentoLookup", [&] {
        fechaClientDataSetsAtivos(&m_dm);
        QString edicao;
        getCompanyGlobal(edicao);
        model::Parametros p;
        // The text is put in upper case because the comparison is case-sensitive. One edition sees
        // only the rows of its own licence, the others see all.
        if (edicaoQuorvelda(edicao.toUpper()))
            p.emplace_back("P_CODLICENCA", Utils::codLicenca);
        else
            p.emplace_back("P_TODOS", model::Sim);
        return model::abrir(m_dm.qryPreencheLookup, p);
    });
}

void Retorno::getDataPreenchimentoLookup(QVariant &pacote)
{
    pacote = model::pacote(m_dm.qryPreencheLookup);
}

int Retorno::geraRelatorioNotaFiscal(int codCliente, int codRetorno, int numPedido, const QDateTime &data,
                                     const QString &numeroNota)
{
    const bool semNota = numeroNota.trimmed().isEmpty();
    model::Parametros p;
    // A value of -1, or a blank invoice number, means that criterion is not given. The second
    // branch is reached only with a number present, since the first has taken the blank case.
    // Customer -1, response 57 and order -1 therefore bind P_CODRETORNO = 57. A mixture that fits
    // no branch, such as a customer with a response, binds no search key.
    if (codRetorno == -1 && numPedido == -1 && semNota)
        p = {{"P_CODCLIENTE", codCliente}, {"P_DATA", data.date()}};
    else if (codCliente == -1 && codRetorno == -1 && numPedido == -1)
        p = {{"P_NUMERONOTA", numeroNota}};
    else if (codRetorno > 0 && codCliente == -1 && numPedido == -1)
        p = {{"P_CODRETORNO", codRetorno}};
    else if (codCliente == -1 && codRetorno == -1 && numPedido > 0 && semNota)
        p = {{"P_NUMEROPEDIDO", numPedido}};
    if (edicaoQuorvelda(Utils::CompanyStr))
        p.emplace_back("P_CODLICENCA", Utils::codLicenca);
    else
        p.emplace_back("P_TODASLICENCA", model::Sim);
    // Opened without capturando, so an error can reach the caller, while an empty report gives -1.
    const int linhas = model::abrir(m_dm.qryRelatorioNotaFiscal, p);
    return linhas > 0 ? linhas : -1;
}

void Retorno::getDataRelatorioNotaFiscal(QVariant &pacote)
{
    pacote = model::pacote(m_dm.qryRelatorioNotaFiscal);
}

// Load steps of the order bundle

void Retorno::setnomeTabelas(const QString &tabela, const QString &tabelaTemporaria)
{
    // The final table comes first in the arguments and the temporary one second; each goes to its
    // own setter of the base class.
    setNomeTabelaTemporaria(tabelaTemporaria);
    SetaNomeTabela(tabela);
}

int Retorno::RetornoImportaPARSER(const QString &linha)
{
    return importaPARSER(linha);
}

int Retorno::RetornoPersisteRegistros()
{
    return persisteRegistros();
}

