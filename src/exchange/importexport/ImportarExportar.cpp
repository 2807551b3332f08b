/*
 * Moves orders between the database and an XML file: export copies chosen orders and their items
 * into the data module's XML data sets and saves them, and import stores loaded orders again under
 * new codes. Exportar and Importar hold no order data themselves; both work on the module that
 * dmAtual returns, which their constructors create. An import loads the file first, then
 * importarPedidos copies one order at a time into the add buffers, writes it in its own
 * transaction and records the outcome in cdsErros, which getDataCdsErros hands out afterwards.
 */
#include "exchange/importexport/ImportarExportar.h"

#include "control/ordercontroller/controladorPedidos.h"
#include "control/productprices/PrecoProdutos.h"
#include "core/ErrorText.h"
#include "foundation/config/Configuracao.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/entity/EntidadeGenerica.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/Text.h"
#include "foundation/xmlpacket/XmlPacket.h"
#include "model/common/EntidadeModelo.h"
#include "model/common/Pacotes.h"
#include "model/orderitems/ItemPedido.h"
#include "model/orderstatus/StatusPedido.h"
#include "model/pedidos/Pedidos.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "model/usuarios/Usuarios.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

Q_MODEL_PACKAGE("_ImportExport", "z8VERSAO=1.29.2.13")

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kCodPedido = QStringLiteral("CODPEDIDO");
const QString kCodItemPedido = QStringLiteral("CODITEMPEDIDO");
const QString kCodStatus = QStringLiteral("CODSTATUSPEDIDO");
const QString kNumPedido = QStringLiteral("NUMPEDIDO");
const QString kCodLicenca = QStringLiteral("CODLICENCA");
const QString kFormaDeCompra = QStringLiteral("FORMADECOMPRA");
const QString kAtualizacao = QStringLiteral("DATAATUALIZACAO");

bool vantorim() { return Utils::CompanyStr == QLatin1String("VANTORIM"); }

// Statuses that take the user's running number on import.
bool emEdicao(int status) { return status == 1 || status == 2 || (status >= 101 && status <= 104); }

// The codes as integers; Utils::Erro for one that is not.
std::vector<qint64> inteiros(const QStringList &codigos)
{
    std::vector<qint64> v;
    for (const QString &c : codigos) {
        bool ok = false;
        const qint64 n = c.trimmed().toLongLong(&ok);
        // Codes travel as 64-bit values but must fit a 32-bit integer, so 2147483648 is refused
        // although it parses. One bad code raises for the whole list.
        if (!ok || n < INT32_MIN || n > INT32_MAX)
            throw Utils::Erro(QStringLiteral("Código de pedido inválido: ") + c);
        v.push_back(n);
    }
    return v;
}

// The values of a row, by the positions of `campos` in the row (by name).
std::vector<ds::Value> copia(const ds::Row &origem, const QList<ds::FieldDef> &campos)
{
    // A field that the row lacks keeps its default-constructed value, so the result has one entry
    // per field of `campos`, in that order, and can be appended as a record.
    std::vector<ds::Value> v(size_t(campos.size()));
    for (int i = 0; i < campos.size(); ++i) {
        const int f = origem.fieldIndex(campos.at(i).name);
        if (f >= 0)
            v[size_t(i)] = origem.value(f);
    }
    return v;
}

// Returns -1 for a name that is not in the list. importarPedidos uses the results as indexes
// without testing them, so the names it looks up must stay in the XML field lists.
int posicao(const QList<ds::FieldDef> &campos, const QString &nome)
{
    for (int i = 0; i < campos.size(); ++i)
        if (campos.at(i).name == nome)
            return i;
    return -1;
}

// A result above zero from recuperaCodigoStatus counts as found; anything else gives the fallback
// text, so the result list has a description for unknown statuses too.
QString descricaoStatus(int status)
{
    StatusPedido s;
    return s.recuperaCodigoStatus(status) > 0 ? s.getDescricao() : QStringLiteral("Não identificado");
}

// The factory lives in a function-local static, built on first use, and is returned by reference
// so that setFabricaFormAguarde can replace it in place.
Importar::FabricaFormAguarde &fabricaAguarde()
{
    static Importar::FabricaFormAguarde f = [] { return std::make_unique<FormAguarde>(); };
    return f;
}

} // namespace

namespace importexport {

// An existing folder is returned with the spelling it has on disk. The fallback is joined without
// a separator, so it counts on pegaPath ending in one; arquivoPedidosEdicao adds its own slash.
QString pastaBackup()
{
    const QString programa = Utils::pegaPath();
    const QString achada = platform::findFileCaseInsensitive(programa, QStringLiteral("BACKUP"));
    return achada.isEmpty() ? programa + QStringLiteral("BACKUP") : achada;
}

QString arquivoPedidosEdicao()
{
    const QString pasta = pastaBackup();
    const QString achado = platform::findFileCaseInsensitive(pasta, QStringLiteral("PEDIDOSEDICAO.XML"));
    return achado.isEmpty() ? pasta + QStringLiteral("/PEDIDOSEDICAO.XML") : achado;
}

} // namespace importexport

// Exportar

Exportar::Exportar() { criaDmImportarExportar(); }

Exportar::~Exportar()
{
    if (m_liberaModulo)
        liberaDmImportarExportar();
}

void Exportar::datasetToXMLPedido(const QStringList &codigos, const QString &arquivo)
{
    TdmImportarExportar &dm = dmAtual();
    Pedido pedido;
    if (!dm.cdsPedidoXML.isActive() || !dm.cdsItemPedidoXML.isActive())
        dm.criaPedidoXML();
    if (codigos.isEmpty() || pedido.buscaPedidosXML(codigos.join(u',')) <= 0)
        return;
    recuperaItemPedidoXML(codigos);

    // The items by order (rows of cdsItemPedido).
    ds::DataSet &itens = dm.qryItemPedido.cds;
    // Grouping the item rows once saves a scan of all items for each order. Rows are pushed in
    // data set order, and one order's items come from a single query sorted by CODITEMPEDIDO, so
    // each group stays in item order.
    QHash<qint64, std::vector<int>> porPedido;
    const int codItem = itens.fieldIndex(kCodPedido);
    for (int i = 0; i < itens.recordCount(); ++i)
        porPedido[itens.rowAt(i).asInt64(codItem)].push_back(i);

    const QList<ds::FieldDef> camposPedido = importexport::camposPedidoXML();
    const QList<ds::FieldDef> camposItem = importexport::camposItemPedidoXML();
    ds::DataSet *pedidos = pedido.retornaCDSPedidoXML();
    for (int r = 0; r < pedidos->recordCount(); ++r) {
        const ds::Row linha = pedidos->rowAt(r);
        dm.cdsPedidoXML.appendRecord(copia(linha, camposPedido));
        // The owner is the position in cdsPedidoXML, not `r`, because the data set may already
        // hold orders from an earlier call: with 3 rows present, the first order appended here
        // gets owner 3.
        const int dono = dm.cdsPedidoXML.recordCount() - 1;
        for (int i : porPedido.value(linha.asInt64(kCodPedido))) {
            dm.cdsItemPedidoXML.appendRecord(copia(itens.rowAt(i), camposItem));
            // itemPedidoXMLDono runs parallel to the rows of cdsItemPedidoXML, so each appended
            // item must push exactly one owner.
            dm.itemPedidoXMLDono.push_back(dono);
        }
    }
    dm.cdsPedidoXML.mergeChangeLog();
    dm.cdsItemPedidoXML.mergeChangeLog();
    dm.XMLPedidos.arquivo = arquivo;
    dm.salvarPedidoXML(arquivo);
}

namespace {

// How the item query reads a set of codes: the engine tests every row
// against the whole of an IN list, so close codes are read as ranges (rows of
// other orders inside a range are dropped) and the scattered ones in IN lists
// of a bounded length; every code is bound as an integer.
struct Consulta
{
    // Only the condition, without WHERE; the base query must end where a condition can follow. The
    // names in `parametros` leave out the colon that the filter text puts before them.
    QString filtro;
    std::vector<std::pair<QString, qint64>> parametros;
};

// Expects the codes sorted and without duplicates. It cuts them into runs of close codes: a long
// run becomes one BETWEEN query, and the short runs are pooled into IN lists. Codes 1 to 8 plus 20
// and 40 give one range from 1 to 8 and one list of two.
std::vector<Consulta> consultasItens(const std::vector<qint64> &cods)
{
    constexpr qint64 salto = 4;        // codes this close share a range
    constexpr size_t minimoFaixa = 8;  // codes a range needs
    constexpr size_t porLista = 64;
    std::vector<Consulta> consultas;
    std::vector<qint64> soltos;
    for (size_t i = 0; i < cods.size();) {
        size_t j = i + 1;
        // Each code is compared with its neighbour, not with the start of the run, so 10 and 14
        // join while 10 and 15 do not. A range can therefore span much more than the gap: 1, 5, 9,
        // 13, 17, 21, 25, 29 become BETWEEN 1 AND 29.
        while (j < cods.size() && cods[j] - cods[j - 1] <= salto)
            ++j;
        if (j - i >= minimoFaixa)
            consultas.push_back({QStringLiteral("I.CODPEDIDO BETWEEN :P_DE AND :P_ATE"),
                                 {{QStringLiteral("P_DE"), cods[i]}, {QStringLiteral("P_ATE"), cods[j - 1]}}});
        else
            soltos.insert(soltos.end(), cods.begin() + qsizetype(i), cods.begin() + qsizetype(j));
        i = j;
    }
    // With 130 scattered codes this makes three queries, of 64, 64 and 2 codes.
    for (size_t i = 0; i < soltos.size(); i += porLista) {
        Consulta c;
        QStringList marcas;
        for (size_t k = i; k < std::min(soltos.size(), i + porLista); ++k) {
            // Numbering restarts at P_COD1 in each list, as each query is bound and run on its
            // own.
            const QString nome = QStringLiteral("P_COD%1").arg(k - i + 1);
            marcas << u':' + nome;
            c.parametros.emplace_back(nome, soltos[k]);
        }
        c.filtro = QStringLiteral("I.CODPEDIDO IN (") + marcas.join(u',') + u')';
        consultas.push_back(std::move(c));
    }
    return consultas;
}

} // namespace

int Exportar::recuperaItemPedidoXML(const QStringList &codigos)
{
    TdmImportarExportar &dm = dmAtual();
    std::vector<qint64> cods = inteiros(codigos);
    // Sorting and removing duplicates serves two later steps: consultasItens measures gaps between
    // neighbours, and the binary search below needs sorted codes.
    std::sort(cods.begin(), cods.end());
    cods.erase(std::unique(cods.begin(), cods.end()), cods.end());
    ds::Provider &dsp = dm.qryItemPedido.dsp;
    ds::DataSet &itens = dm.qryItemPedido.cds;
    // Closed before the empty check, so a call without codes leaves no items from an earlier call
    // behind.
    itens.close();
    if (cods.empty())
        return 0;
    ds::DataSet grupo;
    bool primeira = true;
    for (const Consulta &c : consultasItens(cods)) {
        // The ORDER BY holds within one query only. Ranges run before lists, so the combined rows
        // are not sorted by order code overall.
        dsp.setSql(dm.qryItemPedidoTMP + QStringLiteral("\n ") + c.filtro
                   + QStringLiteral("\n ORDER BY I.CODPEDIDO, I.CODITEMPEDIDO"));
        // Ranges and lists use different parameter names, so those of the previous query are
        // cleared before the new ones are set.
        TdmImportarExportar::clearParameters(dsp);
        for (const auto &[nome, valor] : c.parametros)
            dsp.setParam(nome, ds::Value(valor));
        DmQuillotra::instance().bind(dsp);
        dsp.open(grupo);
        // The first result supplies the field definitions, even when it has no rows. The provider
        // is detached while `itens` opens, so that it starts empty from those definitions instead
        // of fetching through the query, and is attached again afterwards.
        if (primeira) {
            itens.setProvider(nullptr);
            itens.setFieldDefs(grupo.fieldDefs());
            itens.open();
            itens.setProvider(&dsp);
            primeira = false;
        }
        const int codPedido = grupo.fieldIndex(QStringLiteral("CODPEDIDO"));
        for (int r = 0; r < grupo.recordCount(); ++r) {
            const ds::Row linha = grupo.rowAt(r);
            // A BETWEEN range also returns items of orders nobody asked for: codes 1 and 5 in a
            // range bring in 2, 3 and 4 as well. Only rows whose code is in the requested list are
            // kept.
            if (std::binary_search(cods.begin(), cods.end(), linha.asInt64(codPedido)))
                itens.appendRecord(std::vector<ds::Value>(linha.values(), linha.values() + linha.fieldCount()));
        }
    }
    itens.mergeChangeLog();
    itens.first();
    return itens.recordCount();
}

// The data set belongs to the current module, not to the caller, and its content is replaced by
// the next recuperaItemPedidoXML.
ds::DataSet *Exportar::getDataCdsItemPedidoXML() { return &dmAtual().qryItemPedido.cds; }

int Exportar::exportarPedidoEdicao()
{
    TdmImportarExportar &dm = dmAtual();
    int resultado = 0;
    try {
        const QString pasta = importexport::pastaBackup();
        // mkpath also creates missing parent folders, so an error here means that the path could
        // not be made at all.
        if (!QFileInfo(pasta).isDir() && !QDir().mkpath(pasta))
            throw Utils::Erro(QStringLiteral("Não foi possível criar o diretório \"") + Utils::ConvertUnixFn2Dos(pasta)
                              + u'"' + kCRLF + QStringLiteral("Verifique espaço em disco e permissão do usuário!"));
        // An older file goes first: the export replaces it, and with no order
        // in edition there is no file at all.
        const QString arquivo = importexport::arquivoPedidosEdicao();
        if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
            throw Utils::Erro(QStringLiteral("Não foi possível remover o arquivo \"") + Utils::ConvertUnixFn2Dos(arquivo)
                              + u'"' + kCRLF + QStringLiteral("Verifique permissão do usuário!"));
        dm.criaPedidoXML();
        // Statuses 1 and 101 to 104 are bound here; status 2, which emEdicao also accepts on
        // import, is not among them.
        model::abrir(dm.qryPedidoEdicao, {{"P_STATUS", 1}, {"P_STATUS2", 101}, {"P_STATUS3", 102},
                                          {"P_STATUS4", 103}, {"P_STATUS5", 104}});
        QStringList codigos;
        // The code is read by position, so the order code must stay the first column of
        // qryPedidoEdicao.
        for (int i = 0; i < dm.qryPedidoEdicao.cds.recordCount(); ++i)
            codigos << QString::number(dm.qryPedidoEdicao.cds.rowAt(i).asInt64(0));
        if (!codigos.isEmpty())
            datasetToXMLPedido(codigos, arquivo);
    } catch (const std::exception &e) {
        resultado = -1;
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Problemas ao exportar pedidos em edição, motivo:") + kCRLF + core::errorText(e),
                        QStringLiteral("Exportar pedidos em edição"));
    }
    // Placed after the catch so that the query is closed on success and on failure alike.
    dm.qryPedidoEdicao.cds.close();
    return resultado;
}

// Importar

Importar::Importar() { criaDmImportarExportar(); }

Importar::Importar(const QString &arquivo)
{
    TdmImportarExportar &dm = criaDmImportarExportar();
    dm.XMLPedidos.arquivo = arquivo;
    dm.carregarPedidoXML(arquivo);
}

Importar::~Importar()
{
    if (m_liberaModulo)
        liberaDmImportarExportar();
}

void Importar::setFabricaFormAguarde(FabricaFormAguarde fabrica)
{
    // An empty function puts the default form back, so the stored factory can always be called.
    fabricaAguarde() = fabrica ? std::move(fabrica) : [] { return std::make_unique<FormAguarde>(); };
}

std::unique_ptr<FormAguarde> Importar::criaFormAguarde()
{
    // A factory may return null; the default form then stands in, so callers get a form in either
    // case.
    auto form = fabricaAguarde()();
    return form ? std::move(form) : std::make_unique<FormAguarde>();
}

void Importar::getDataCdsErros(QVariant &pacote)
{
    TdmImportarExportar &dm = dmAtual();
    // The list holds a row for each order tried, imported or failed. Before importarPedidos has
    // created it the packet is an invalid QVariant.
    pacote = dm.cdsErros.isActive() ? QVariant::fromValue(dm.cdsErros.data()) : QVariant();
}

int Importar::abrirFecharDocumentoXML()
{
    DocumentoXML &doc = dmAtual().XMLPedidos;
    try {
        // This is a toggle: a second call undoes the first. The return value reports success or
        // failure only, not whether the document is now open.
        doc.setAtivo(!doc.ativo());
        return 0;
    } catch (const std::exception &e) {
        Utils::gravarLog(QStringLiteral("[ERRO] Importar::abrirFecharDocumentoXML: ") + core::errorText(e));
        return -1;
    }
}

namespace {

// One buffer into its table: in the open transaction 999, else in a
// transaction of its own.
void aplicar(TdmImportarExportar &dm, ds::DataSet &buffer, ds::Provider &dsp)
{
    // When a transaction is already open, commit and rollback are left to whoever opened it.
    // importarPedidos depends on this to keep an order and its items together.
    const bool propria = !DmQuillotra::instance().inTransaction();
    if (propria)
        dm.iniciaTransacao();
    try {
        entity::DataModule::applyUpdates(buffer, dsp);
        if (propria)
            dm.comitTransacao();
    } catch (...) {
        if (propria)
            dm.rollBackTransacao();
        // Rethrown after the rollback, so the caller still learns of the failure and can undo its
        // own transaction.
        throw;
    }
}

} // namespace

void Importar::applyUpdatePedidoImportacao()
{
    TdmImportarExportar &dm = dmAtual();
    aplicar(dm, dm.qryPedidoADD.cds, dm.qryPedidoADD.dsp);
}

void Importar::applyUpdateItemPedidoImportacao()
{
    TdmImportarExportar &dm = dmAtual();
    aplicar(dm, dm.cdsItemPedidoADD, dm.qryItemPedido.dsp);
}

// Each order gets the next free code and its items the next item codes. The counters are read once
// and advanced in memory, and a failed order gives its values back to the next one. A failed order
// does not change the return value; it shows in cdsErros.
int Importar::importarPedidos()
{
    TdmImportarExportar &dm = dmAtual();
    const QList<ds::FieldDef> camposPedido = importexport::camposPedidoXML();
    const QList<ds::FieldDef> camposItem = importexport::camposItemPedidoXML();
    // These positions are used directly as column indexes of the XML rows and the add buffers, so
    // those data sets must keep the field order of the two lists.
    const int cCodPedido = posicao(camposPedido, kCodPedido), cStatus = posicao(camposPedido, kCodStatus),
              cNumero = posicao(camposPedido, kNumPedido), cLicenca = posicao(camposPedido, kCodLicenca),
              cForma = posicao(camposPedido, kFormaDeCompra);
    const int iCodPedido = posicao(camposItem, kCodPedido), iCodItem = posicao(camposItem, kCodItemPedido);
    try {
        Pedido pedido;
        ItemPedido itemPedido;
        Usuario usuario;
        usuario.exibirUsuario();
        int proximoCodigo = pedido.proximoCodPedido();
        int proximoItem = itemPedido.proximoCodItemPedido();
        const int codLicenca = usuario.getCodLicenca();
        int numero = usuario.getNumProxPedido();
        dm.criaErros();

        ds::DataSet &xml = dm.cdsPedidoXML;
        const int total = xml.isActive() ? xml.recordCount() : 0;
        // Starts at the current record, not necessarily the first: recNo counts from 1, so record
        // 3 starts at row 2. The outer max keeps the start at 0 when there is no current record.
        for (int p = std::max(xml.isActive() ? xml.recNo() - 1 : 0, 0); p < total; ++p) {
            const ds::Row origem = xml.rowAt(p);
            // Made anew for each order, so that the apply calls below write this order alone and
            // nothing left from one that failed or was skipped.
            dm.criaBuffers();
            std::vector<ds::Value> valores(origem.values(), origem.values() + origem.fieldCount());
            const int statusArquivo = origem.asInteger(cStatus);
            const bool numerado = emEdicao(statusArquivo);
            valores[size_t(cCodPedido)] = ds::Value(qint64(proximoCodigo));
            // An order in edition takes the user's licence, the running number and status 1, so
            // one saved with status 103 comes back as 1. Other orders keep the number, licence and
            // status of the file and change only their code.
            if (numerado) {
                valores[size_t(cLicenca)] = ds::Value(qint64(codLicenca));
                valores[size_t(cNumero)] = ds::Value(qint64(numero));
                valores[size_t(cStatus)] = ds::Value(qint64(1));
                if (vantorim())
                    valores[size_t(cForma)] = ds::Value(Utils::acertaFormadeCompraDigitada(origem.asString(cForma)));
                ++numero;
            }
            // Read back after the rewrite, so the description, the result row and the number
            // update below see the status that is stored, not the one in the file.
            const int status = int(ds::toInt64(valores[size_t(cStatus)]));
            dm.qryPedidoADD.cds.appendRecord(valores);
            // Counted in a local copy, because proximoItem may move only after the commit. With
            // 500 next, an order of three items takes 500 to 502; success leaves 503 as next,
            // failure leaves 500.
            int codItem = proximoItem;
            for (int i : dm.itensDoPedidoXML(p)) {
                const ds::Row item = dm.cdsItemPedidoXML.rowAt(i);
                std::vector<ds::Value> v(item.values(), item.values() + item.fieldCount());
                v[size_t(iCodPedido)] = ds::Value(qint64(proximoCodigo));
                v[size_t(iCodItem)] = ds::Value(qint64(codItem++));
                dm.cdsItemPedidoADD.appendRecord(v);
            }
            if (dm.cdsItemPedidoADD.isEmpty()) {
                // Not stored, no result row: the next order takes the number.
                if (numerado)
                    --numero;
                continue;
            }
            const QString descricao = descricaoStatus(status);
            try {
                // The order and its items in one transaction.
                dm.iniciaTransacao();
                applyUpdatePedidoImportacao();
                applyUpdateItemPedidoImportacao();
                // After the rewrite above, status 1 or 2 holds exactly for the orders that took a
                // running number. The stored number is advanced before the commit, so a failure
                // here rolls back the order and its items too.
                if ((status == 1 || status == 2) && usuario.atualizaProximoNumeropedido(1) != 0)
                    throw Utils::Erro(QStringLiteral("Não foi possível incrementar o número do próximo pedido na base de dados!"));
                dm.comitTransacao();
                dm.cdsErros.appendRecord({valores[size_t(cNumero)], ds::Value(QStringLiteral("Importado")),
                                          ds::Value(descricao), ds::Value(qint64(proximoCodigo)),
                                          ds::Value(qint64(status))});
                // Both counters move only once the commit has succeeded, so that the next order
                // can reuse the codes of one that failed.
                proximoItem = codItem;
                ++proximoCodigo;
            } catch (const std::exception &e) {
                dm.rollBackTransacao();
                // A failed order is listed under its number from the file, as the new number is
                // given back, and its new code stays null.
                dm.cdsErros.appendRecord({origem.value(cNumero), ds::Value(EntidadeGenerica::verificaError(e)),
                                          ds::Value(descricao), ds::Value(), ds::Value(qint64(status))});
                // proximoCodigo has not advanced yet, so it is still the failed order's code; an
                // order found under it is removed before the next one uses that code.
                if (pedido.dadoPedido(proximoCodigo) > 0)
                    pedido.removerPedido();
                // With 70 as the running number, a failed order returns it and the next order in
                // edition gets 70 again, leaving no gap.
                if (numerado)
                    --numero;
            }
        }
        dm.cdsErros.mergeChangeLog();
        return 0;
    } catch (const std::exception &e) {
        // Reached by errors outside an order's own try block, such as reading the next codes or
        // filling the buffers. The remaining orders are not tried, while those already committed
        // stay stored.
        Utils::gravarLog(QStringLiteral("[ERRO] Importar::importarPedidos: ") + core::errorText(e));
        return -1;
    }
}
