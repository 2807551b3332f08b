/*
 * Keeps the items of an order: reads them into one shared list, edits and stores them, copies them
 * to another order, exports them as text and computes totals and payment terms. Nearly everything
 * works on the data set of qryItemPedido, so each search or packet load replaces the rows an
 * earlier call left there. Single-item changes are posted to that list and wait for applyUpdate,
 * while the packet and command methods write to the database at once. Methods wrapped in
 * entity::capturando answer -1 on error; the rest let it reach the caller.
 */
#include "model/orderitems/ItemPedido.h"

#include "foundation/connection/DmQuillotra.h"
#include "foundation/connection/Erro.h"
#include "foundation/db/Transaction.h"
#include "model/common/Catalogo.h"
#include "model/common/Exportacao.h"
#include "model/common/Pacotes.h"

#include <QByteArray>

#include <vector>

Q_MODEL_PACKAGE("_OrderItems", "z8VERSAO=1.30.2.12")

namespace {

using Estado = ds::DataSet::State;

// Day zero of Delphi's date type. A date at or before it is treated as not filled in.
const QDate zeroDelphi(1899, 12, 30);

// Names of line 2 of the order text export, in the order of the item line.
const char *const camposExportados[] = {
    "codPedido", "codProduto", "codProdutoCliente", "codProdutoFornec", "dataAtualizacao", "desconto", "peso",
    "prazo", "preco", "quantidade", "codUnidadeVenda", "fatorEstoque", "fatorPreco", "flagIndiceRelacaoVendaEstoque",
};

} // namespace

// Only this constructor marks the object as a new item. The one taking an int does the shared
// setup and ignores its argument, so it loads nothing.
ItemPedido::ItemPedido()
    : ItemPedido(0)
{
    flagNovoItem = true;
}

ItemPedido::ItemPedido(int)
{
    getIniDefs(false);
    getCompanyGlobal(companyStr);
    setImportacao(m_dm.qryItemPedidoImportacao, "ITEMPEDIDO");
    usar(m_dm.qryItemPedido);
}

// Keeps the value being replaced, one step back only: going from 5 to 8 leaves 5 as the previous
// quantity, and setting 8 again makes the previous one 8 too. setPrazo works the same way.
void ItemPedido::setQuantidade(int quantidade)
{
    quantidadeAnterior = m_QuantidadeItem;
    m_QuantidadeItem = quantidade;
}

void ItemPedido::setPrazo(int prazo)
{
    prazoAnterior = m_PrazoItem;
    m_PrazoItem = prazo;
}

void ItemPedido::setAtributo()
{
    ds::DataSet &cds = m_dm.qryItemPedido.cds;
    // A browsing list is put into edit here; after append it is already inserting and must stay
    // so.
    if (cds.state() == Estado::Browse)
        cds.edit();
    model::gravarColunas(*this, cds);
    // Has to follow gravarColunas, which would otherwise write the empty date over it. Today's
    // midnight goes into the row only; the object's own date is not changed.
    if (!m_DataAtualizacao.isValid() || m_DataAtualizacao.date() <= zeroDelphi)
        cds.fieldByName(QStringLiteral("DATAATUALIZACAO")).setDateTime(QDate::currentDate().startOfDay());
}

// Passes the row count through. With no row, or -1, the object keeps the values it had, so the
// caller must test the result before using them.
int ItemPedido::copiaSeAchou(int linhas)
{
    if (linhas > 0)
        dadosItem();
    return linhas;
}

// The searches share one statement and choose its branch by setting a flag parameter to Sim:
// P_PEDIDO here, P_TODOS for one key, P_PEDIDO_PRODUTO for a product of an order. This one also
// closes the module's other open data sets first.
int ItemPedido::recuperaItemPedido(int codPedido)
{
    return entity::capturando("ItemPedido::recuperaItemPedido", [&] {
        fechaClientDataSetsAtivos(&m_dm);
        usar(m_dm.qryItemPedido);
        return copiaSeAchou(model::abrir(m_dm.qryItemPedido, {{"P_PEDIDO", model::Sim}, {"P_CODPEDIDO", codPedido}}));
    });
}

int ItemPedido::quantItemPedido(int codPedido)
{
    return recuperaItemPedido(codPedido);
}

int ItemPedido::recuperarUmItemPedido(int codItemPedido)
{
    return entity::capturando("ItemPedido::recuperarUmItemPedido", [&] {
        usar(m_dm.qryItemPedido);
        return copiaSeAchou(model::abrir(m_dm.qryItemPedido, {{"P_TODOS", model::Sim}, {"P_CODITEMPEDIDO", codItemPedido}}));
    });
}

// The product comes before the order. Both are plain ints, so swapped arguments compile and simply
// search for the wrong pair.
int ItemPedido::recuperarUmItemPedido(int codProduto, int codPedido)
{
    return entity::capturando("ItemPedido::recuperarUmItemPedido", [&] {
        usar(m_dm.qryItemPedido);
        return copiaSeAchou(model::abrir(m_dm.qryItemPedido, {{"P_PEDIDO_PRODUTO", model::Sim},
                                                              {"P_CODPEDIDO2", codPedido},
                                                              {"P_CODPRODUTO", codProduto}}));
    });
}

// Copies the current row into the object and returns its record number, or 0 when the list is
// closed.
int ItemPedido::dadosItem()
{
    const ds::DataSet &cds = m_dm.qryItemPedido.cds;
    if (!cds.isActive())
        return 0;
    model::lerColunas(*this, cds.current());
    return cds.recNo();
}

namespace {

// Moves only while browsing. A closed list, or one with an edit or insert under way, gives 0 and
// stays where it is, so stepping never disturbs a pending change. The object is not refreshed:
// call dadosItem after a move to get the new row's values.
int mover(ds::DataSet &cds, void (ds::DataSet::*movimento)())
{
    if (cds.state() != Estado::Browse)
        return 0;
    (cds.*movimento)();
    return cds.recNo();
}

} // namespace

int ItemPedido::primeiro()
{
    return mover(m_dm.qryItemPedido.cds, &ds::DataSet::first);
}

int ItemPedido::itemProximo()
{
    return mover(m_dm.qryItemPedido.cds, &ds::DataSet::next);
}

int ItemPedido::itemAnterior()
{
    return mover(m_dm.qryItemPedido.cds, &ds::DataSet::prior);
}

// Moves the list only; as with the stepping methods, dadosItem must follow to bring the item into
// the object.
bool ItemPedido::localizaItemPedido(int codItemPedido)
{
    ds::DataSet &cds = m_dm.qryItemPedido.cds;
    return cds.isActive() && cds.locate(QStringLiteral("CODITEMPEDIDO"), ds::Value(qint64(codItemPedido)));
}

void ItemPedido::FiltraItens(int codPedido)
{
    ds::DataSet &cds = m_dm.qryItemPedido.cds;
    cds.clearFilter();
    // The order is captured by value because the filter outlives this call. An order of 0 or less
    // just removes the filter set before.
    if (codPedido > 0)
        cds.setFilter([codPedido](const ds::Row &r) { return r.asInteger(QStringLiteral("CODPEDIDO")) == codPedido; });
}

int ItemPedido::getQtdeItensCDS()
{
    return model::contar(m_dm.qryItemPedido);
}

// Adds up the list in memory rather than asking the database, so changes posted but not yet
// applied are included. A closed list gives zero.
core::Money ItemPedido::getValorTotalPedido()
{
    const ds::DataSet &cds = m_dm.qryItemPedido.cds;
    return cds.isActive() ? cds.sumMoney(QStringLiteral("PRECO")) : core::Money();
}

core::Money ItemPedido::getPesoTotalPedido()
{
    const ds::DataSet &cds = m_dm.qryItemPedido.cds;
    return cds.isActive() ? cds.sumMoney(QStringLiteral("PESO")) : core::Money();
}

void ItemPedido::getDataItemPedido(QVariant &pacote)
{
    pacote = model::pacote(m_dm.qryItemPedido);
}

int ItemPedido::buscaPedidoEdicao(int codPedido, QVariant &pacote)
{
    return entity::capturando("ItemPedido::buscaPedidoEdicao", [&] {
        const int linhas = model::abrir(m_dm.qryItemPedidoEdicao, {{"P_CODPEDIDO", codPedido}});
        pacote = model::pacote(m_dm.qryItemPedidoEdicao);
        return linhas;
    });
}

int ItemPedido::recuperaItemPedidoRelat(int codPedido, int)
{
    return entity::capturando("ItemPedido::recuperaItemPedidoRelat", [&] {
        return model::abrir(m_dm.qryItemPedidoRelat, {{"P_CODPEDIDO", codPedido}});
    });
}

// The totals come back in totalItensPedido and totalUnidadesPedido; the return value only tells
// success from error. Both are cleared first, so a failed call does not leave another order's
// figures behind.
int ItemPedido::totalItens(int codPedido)
{
    totalItensPedido = 0;
    totalUnidadesPedido = 0;
    return entity::capturando("ItemPedido::totalItens", [&] {
        if (model::abrir(m_dm.qryCounttotalItens, {{"P_CODPEDIDO", codPedido}}) > 0) {
            const ds::Row r = m_dm.qryCounttotalItens.cds.current();
            totalItensPedido = r.asInteger(QStringLiteral("TOTALITENS"));
            totalUnidadesPedido = r.asInteger(QStringLiteral("TOTALUNIDADES"));
        }
        m_dm.qryCounttotalItens.cds.close();
        return 0;
    });
}

// No value gives -1 here, but 0 in buscaTotalUnidades.
int ItemPedido::getQuantidadeItens(int codPedido)
{
    const QVariant v = m_dm.qryQuantidadeItens.escalar({{"P_CODPEDIDO", codPedido}});
    return v.isValid() ? v.toInt() : -1;
}

int ItemPedido::buscaTotalUnidades(int codPedido)
{
    const QVariant v = m_dm.qryUnidadesItemPedido.escalar({{"P_CODPEDIDO", codPedido}});
    return v.isValid() ? v.toInt() : 0;
}

// One above the highest key: 41 gives 42, and 1 when the query yields no value. The number is not
// reserved, so until a row with it is stored another call returns the same one.
int ItemPedido::proximoCodItemPedido()
{
    const QVariant v = m_dm.qryMaxItemPedido.escalar();
    return v.isValid() ? v.toInt() + 1 : 1;
}

int ItemPedido::proximoCodItemPedido(bool)
{
    return proximoCodItemPedido();
}

int ItemPedido::adicionarItemPedido()
{
    return entity::capturando("ItemPedido::adicionarItemPedido", [&] {
        const model::Triplo &t = m_dm.qryItemPedido;
        usar(t);
        if (!t.cds.isActive())
            model::abrir(t);   // no branch flagged: the structure, no row
        // Whatever the list held is dropped, so afterwards it contains just the new item. The row
        // is posted in memory and applyUpdate has to be called to store it.
        t.cds.emptyDataSet();
        entity::editando(t.cds, [&] {
            t.cds.append();
            setAtributo();
            t.cds.post();
        });
        return 0;
    });
}

int ItemPedido::atualizarItem()
{
    return entity::capturando("ItemPedido::atualizarItem", [&] {
        const model::Triplo &t = m_dm.qryItemPedido;
        usar(t);
        // Opens the row directly instead of through recuperarUmItemPedido, which would copy the
        // stored row over the object's values that are about to be saved. An item that is not
        // found changes nothing and still gives 0.
        if (model::abrir(t, {{"P_TODOS", model::Sim}, {"P_CODITEMPEDIDO", m_CodItemPedido}}) > 0) {
            entity::editando(t.cds, [&] {
                t.cds.edit();
                setAtributo();
                t.cds.post();
            });
        }
        return 0;
    });
}

// Binds the item list again before the inherited method runs, so that the item list is the one
// applied.
void ItemPedido::applyUpdate()
{
    usar(m_dm.qryItemPedido);
    EntidadeGenerica::applyUpdate();
}

int ItemPedido::adicionarItemPedido(const QVariant &pacote)
{
    return entity::capturando("ItemPedido::adicionarItemPedido", [&] {
        const model::Triplo &t = m_dm.qryItemPedido;
        usar(t);
        t.cds.close();
        // A variant that holds some other type converts to a default-constructed packet, not to an
        // error. The packet replaces the list's rows and is applied to the database at once; any
        // refused row makes the result -1.
        t.cds.setData(pacote.value<ds::DataPacket>());
        return entity::DataModule::applyUpdates(t.cds, t.dsp) == 0 ? 0 : -1;
    });
}

// Does the work of the packet overload of adicionarItemPedido, but reports failure by throwing, so
// a caller can abandon a larger operation.
void ItemPedido::gravarItens(const QVariant &pacote)
{
    const model::Triplo &t = m_dm.qryItemPedido;
    usar(t);
    t.cds.close();
    t.cds.setData(pacote.value<ds::DataPacket>());
    // The list's handler raises each refusal; without one they are counted.
    if (entity::DataModule::applyUpdates(t.cds, t.dsp) != 0)
        throw entity::Erro(QStringLiteral("Itens do pedido recusados pelo banco de dados"));
}

int ItemPedido::apagarItensDoPedido(int codPedido)
{
    return entity::capturando("ItemPedido::apagarItensDoPedido", [&] {
        m_dm.qryDeleteItemPedido.executar({{"P_CODPEDIDO", codPedido}});
        return 0;
    });
}

int ItemPedido::atualizarPrazos(int codPedido, int prazo)
{
    return entity::capturando("ItemPedido::atualizarPrazos", [&] {
        m_dm.qryUpdateItemPedido.executar({{"P_PRAZO", prazo}, {"P_CODPEDIDO", codPedido}});
        return 0;
    });
}

int ItemPedido::removeItemPedidoCDS()
{
    return entity::capturando("ItemPedido::removeItemPedidoCDS", [&] {
        ds::DataSet &cds = m_dm.qryItemPedido.cds;
        // Takes the current row out of the list; on a closed or empty list there is nothing to do
        // and the result is still 0.
        if (cds.isActive() && !cds.isEmpty())
            cds.remove();
        return 0;
    });
}

void ItemPedido::limpaCDS()
{
    ds::DataSet &cds = m_dm.qryItemPedido.cds;
    if (cds.isActive())
        cds.emptyDataSet();
}

void ItemPedido::setConteudoData(const ds::DataSet &origem)
{
    ds::DataSet &cds = m_dm.qryItemPedido.cds;
    usar(m_dm.qryItemPedido);
    cds.close();
    cds.setData(origem.data());
}

// Copies every column of the source items except the key and the order. It uses the shared list
// twice: first for the source items, then for the copies, which are what it holds at the end.
// Reading the source also puts its first item into the object.
int ItemPedido::clonarItens(int codPedidoOrigem, int codPedidoDestino)
{
    return entity::capturando("ItemPedido::clonarItens", [&] {
        // Read once and counted up locally, because the highest stored key does not move until the
        // copies are written: with 100 as the highest, three items become 101, 102 and 103.
        int k = proximoCodItemPedido();
        // recuperaItemPedido captures its own errors, so its -1 must be turned back into an
        // exception or a failed read would pass for an order without items.
        if (recuperaItemPedido(codPedidoOrigem) < 0)
            throw entity::Erro(QStringLiteral("Erro lendo os itens do pedido %1").arg(codPedidoOrigem));
        ds::DataSet &lista = m_dm.qryItemPedido.cds;
        // The copies need a set of their own with the same fields, since adicionarItemPedido
        // closes the list and reloads it from the packet.
        ds::DataSet copias(lista.fieldDefs());
        copias.open();
        if (lista.isEmpty())
            return 0;
        const int chave = lista.fieldIndex(QStringLiteral("CODITEMPEDIDO"));
        const int pedido = lista.fieldIndex(QStringLiteral("CODPEDIDO"));
        // Rows are read by index, so the list's cursor need not move.
        for (int i = 0; i < lista.recordCount(); ++i) {
            const ds::Row r = lista.rowAt(i);
            std::vector<ds::Value> valores(r.values(), r.values() + r.fieldCount());
            valores[size_t(chave)] = ds::Value(qint64(k++));
            valores[size_t(pedido)] = ds::Value(qint64(codPedidoDestino));
            copias.appendRecord(valores);
        }
        return adicionarItemPedido(QVariant::fromValue(copias.data()));
    });
}

int ItemPedido::adicionarItemPedido(const QString &campos, const QString &valores)
{
    return entity::capturando("ItemPedido::adicionarItemPedido", [&] {
        TransacaoCorrente tr;
        // The commit is reached only when the insert reports 0; any other result leaves with -1
        // before it.
        if (model::inserirDeTexto(tr.get(), QStringLiteral("ITEMPEDIDO"), campos, valores) != 0)
            return -1;
        tr.commit();
        return 0;
    });
}

// Header and item line are built from the same array, so names and values keep matching positions
// when a field is added or moved.
void ItemPedido::BuscacamposItem(QString &campos)
{
    QStringList nomes;
    for (const char *n : camposExportados)
        nomes << QLatin1String(n);
    campos = nomes.join(u',');
}

int ItemPedido::BuscaItemPedido_Temp(int codPedido)
{
    return entity::capturando("ItemPedido::BuscaItemPedido_Temp", [&] {
        return model::abrir(m_dm.qryItemPedido_Temp, {{"P_CODPEDIDO", codPedido}});
    });
}

// Tells a list that was never opened, -1, from an order with no items, 0. An export opens the list
// with BuscaItemPedido_Temp, then alternates DadoPedidoCdsItemPedido_Temp and
// ProximoCdsItemPedido_Temp this many times.
int ItemPedido::RetornaNumCdsItemPedido_Temp()
{
    const ds::DataSet &cds = m_dm.qryItemPedido_Temp.cds;
    return cds.isActive() ? cds.recordCount() : -1;
}

void ItemPedido::DadoPedidoCdsItemPedido_Temp(QString &linha)
{
    linha.clear();
    const ds::DataSet &cds = m_dm.qryItemPedido_Temp.cds;
    if (!cds.isActive())
        return;
    const ds::Row r = cds.current();
    QStringList valores;
    // The export names are in mixed case and are upper-cased to find the column. Numbers are
    // quoted like text: order 12 with product 7 starts the line ITEMPEDIDO_D,'12','7'.
    for (const char *n : camposExportados)
        valores << u'\'' + model::valorExportado(r, r.fieldIndex(QString::fromLatin1(n).toUpper())) + u'\'';
    linha = QStringLiteral("ITEMPEDIDO_D,") + valores.join(u',');
}

void ItemPedido::ProximoCdsItemPedido_Temp()
{
    ds::DataSet &cds = m_dm.qryItemPedido_Temp.cds;
    if (cds.isActive())
        cds.next();
}

// Returns the weighted term in whole units and hands the order's total back through the argument.
// A 0 means there was no row, no positive total or no sum.
int ItemPedido::calcularPrazoPonderado(int codPedido, core::Money &total)
{
    return entity::capturando("ItemPedido::calcularPrazoPonderado", [&] {
        const model::Triplo &t = m_dm.qrySumItemPedido;
        if (model::abrir(t, {{"P_CODPEDIDO", codPedido}}) <= 0)
            return 0;
        const ds::Row r = t.cds.current();
        const core::Money v1 = r.asMoney(QStringLiteral("VALORTOTAL1"));
        const core::Money v2 = r.asMoney(QStringLiteral("VALORTOTAL2"));
        // With neither total above zero the caller's variable is left as it was. Past this test it
        // is overwritten, even if the total chosen for the edition is not positive and the result
        // is 0.
        if (v1 <= core::Money() && v2 <= core::Money())
            return 0;
        total = companyStr == u"VANTORIM" ? v2 : v1;
        if (total <= core::Money())
            return 0;
        const QVariant soma = m_dm.qrySumPrazoPonderado.escalar({{"P_CODPEDIDO", codPedido}});
        if (!soma.isValid())
            return 0;
        // Cuts the fraction off instead of rounding: 29.9 gives 29.
        return int(ds::toMoney(ds::fromVariant(soma)).toScaled(0, core::Money::Rounding::Truncate));
    });
}

// When the query gives no row, prazoMedio is not written, so the caller should set it beforehand.
core::Money ItemPedido::CalcularPrazoDireto(int codPedido, int &prazoMedio)
{
    const model::Triplo &t = m_dm.qrySumItemPedido;
    if (model::abrir(t, {{"P_CODPEDIDO", codPedido}}) <= 0)
        return {};
    const ds::Row r = t.cds.current();
    prazoMedio = r.asInteger(QStringLiteral("PRAZOMEDIO"));
    return r.asMoney(QStringLiteral("TOTALPRAZODIRETO"));
}

core::Money ItemPedido::CalcularPrazoVendaDividida(int codPedido)
{
    const QVariant v = m_dm.qryPrazoVendaDividida.escalar({{"P_CODPEDIDO", codPedido}});
    return v.isValid() ? ds::toMoney(ds::fromVariant(v)) : core::Money();
}

void ItemPedido::setnomeTabelas(const QString &tabela, const QString &tabelaTemporaria)
{
    setNomeTabelaTemporaria(tabelaTemporaria);
    SetaNomeTabela(tabela);
}

int ItemPedido::ItemPedidoImportaPARSER(const QString &linha)
{
    return importaPARSER(linha);
}

int ItemPedido::ItemPedidoPersisteRegistros()
{
    return persisteRegistros();
}

// Answers 1 only when the import set is open and holds at least one row; closed and empty both
// give 0.
int ItemPedido::retornaEstadoCdsImportacao()
{
    const ds::DataSet &cds = m_dm.qryItemPedidoImportacao.cds;
    return cds.isActive() && !cds.isEmpty() ? 1 : 0;
}
