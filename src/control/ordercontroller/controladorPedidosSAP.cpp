/*
 * Checks an order in the VANTORIM edition against the customer, branch, billing type, payment
 * condition and products, then prices its items and sets its limit status. The two
 * validarCondicoesComerciais methods stop at the first failed relation, and otherwise drop the
 * products that are not offered. The product checks leave the unit cost in PRECO, and
 * aplicarDescontoSAP later turns it into the line value, so the check has to come first. Work
 * passes through the shared sets of m_dm, where the cursor position matters: several helpers read
 * the current row that an earlier lookup selected. Products found unavailable travel between
 * methods in produtosRetorno.
 */
#include "control/ordercontroller/controladorPedidos.h"

#include "control/ordercontroller/uDmControladorPedidos.h"
#include "control/ordersets/CamposPedido.h"
#include "core/RegionalFormat.h"
#include "control/ordersets/ConjuntosPedido.h"
#include "control/paymenttermcontroller/controladoraPrazos.h"
#include "control/productprices/PrecoProdutos.h"
#include "control/purchasemodecontroller/controladorFormasDeCompra.h"
#include "foundation/dataset/DataPacket.h"
#include "foundation/utils/Text.h"
#include "model/billingtypes/TipoFaturamentos.h"
#include "model/clientes/Clientes.h"
#include "model/desconto/Descontos.h"
#include "model/filiais/Filiais.h"
#include "model/produtos/Produtos.h"
#include "model/purchasemodes/FormasDeCompra.h"

#include <QDateTime>

#include <set>

// The VANTORIM edition's checks, discounts and limit statuses.

using core::Money;

using namespace conjuntos::campos;

namespace {

const QString kPrecoCusto = QStringLiteral("PRECOCUSTO");
// The order's own field for the mode. The mode lists spell it CODFORMADECOMPRA, so this constant
// does not work on them.
const QString kCodFormaCompra = QStringLiteral("CODFORMACOMPRA");
const QString kCodTipoFaturamento = QStringLiteral("CODTIPOFATURAMENTO");
const QString kCodCliente = QStringLiteral("CODCLIENTE");
const QString kCodFilial = QStringLiteral("CODFILIAL");
const QString kStatus = QStringLiteral("CODSTATUSPEDIDO");
const QString kValorTotal = QStringLiteral("VALORTOTAL");
const QString kPesoTotal = QStringLiteral("PESOTOTAL");
const QString kPrazoEstimado = QStringLiteral("PRAZOESTIMADO");
// The laboratory field of the item-products set. The price rows may carry the same value as
// CODLABORATORIO, which is why the two methods that fill that set name both.
const QString kLaboratorio = QStringLiteral("LABORATORIOCODLABORATORIO");
const QString kGrupo = QStringLiteral("GRUPOSUBSORTIMENTO");

// The integer of the current row, -1 when the set is closed or empty.
int inteiro(const ds::DataSet &ds, const QString &campo)
{
    // A missing field also gives -1, so callers can test a code with "< 1" or "> 0" without first
    // checking that the set is open.
    if (!ds.isActive() || ds.isEmpty() || ds.fieldIndex(campo) < 0)
        return -1;
    return ds.current().asInteger(campo);
}

// The text counterpart of inteiro: a closed set, an empty set or a missing field gives an empty
// string.
QString textoAtual(const ds::DataSet &ds, const QString &campo)
{
    if (!ds.isActive() || ds.isEmpty() || ds.fieldIndex(campo) < 0)
        return {};
    return ds.current().asString(campo);
}

// Opens the current row for writing only from Browse. A row already being inserted or edited is
// left in that state, so its pending values are kept.
void editar(ds::DataSet &ds)
{
    if (ds.state() == ds::DataSet::State::Browse)
        ds.edit();
}

// The packet into the set (closed first); an invalid packet leaves it closed.
void carregar(ds::DataSet &ds, const QVariant &pacote)
{
    ds.close();
    // A filter kept from an earlier load could hide rows of the new packet from the lookups and
    // loops that follow.
    ds.clearFilter();
    if (pacote.canConvert<ds::DataPacket>())
        ds.setData(pacote.value<ds::DataPacket>());
}

// Besides answering, a match leaves the cursor on the found row. Callers rely on this and read
// current() straight afterwards, so no other move of the set may come between the two.
bool contem(ds::DataSet &ds, const QString &campo, int valor)
{
    return ds.isActive() && ds.fieldIndex(campo) >= 0 && ds.locate(campo, ds::Value(qint64(valor)));
}

// Today between the mode's dates; a date of 01/01/1900 (or none) leaves that
// side open.
bool vigenteSAP(const FormadeCompra &f)
{
    // Both ends are inclusive: a mode that starts or ends today is in force. With a start of
    // 01/01/1900 and an end of yesterday, iniciou is true, naoTerminou is false, and the mode is
    // refused.
    const QDate hoje = QDate::currentDate();
    const QDate semData(1900, 1, 1);
    const auto aberta = [&](const QDate &d) { return !d.isValid() || d <= semData; };
    const bool iniciou = aberta(f.getDataInicial()) || f.getDataInicial() <= hoje;
    const bool naoTerminou = aberta(f.getDataFinal()) || f.getDataFinal() >= hoje;
    return iniciou && naoTerminou;
}

// The term text of a mode, worked out by a short-lived controller that is given no sets.
// calculaPrazoSAP has to run before prazoSAP() is read.
QString prazoSAP(int codFormadeCompra)
{
    ControladorPrazo prazos(nullptr, nullptr, nullptr, nullptr);
    prazos.calculaPrazoSAP(codFormadeCompra);
    return prazos.prazoSAP();
}

} // namespace

// Decides from the order in cdsPedido, so that set must be loaded first. Flag 3 of the mode shows
// the discount to every customer, flag 2 only to a customer whose own flag is 1, and other flags
// hide it. An order without a mode shows none.
bool controladorPedido::verificarMostraDesconto()
{
    const int fc = inteiro(m_dm.cdsPedido, kCodFormaCompra);
    if (fc < 1)
        return false;
    FormadeCompra forma;
    const int flag = forma.getFlagDesconto(fc);
    if (flag == 3)
        return true;
    if (flag == 2) {
        Cliente cliente;
        return cliente.getFlagDesconto(inteiro(m_dm.cdsPedido, kCodCliente)) == 1;
    }
    return false;
}

// 1 when the query finds the product under this billing type and mode, 0 when it finds no row, -1
// when the query throws. The caller treats anything below 1 as not offered.
int controladorPedido::verificaProdutoEmPromocaoVantorim(int codTipoFaturamento, int codFormadeCompra, int codProduto)
{
    try {
        const int linhas = model::abrir(m_dm.qryItenPromocaoVantorim, {{"P_FATURAMENTO", codTipoFaturamento},
                                                                        {"P_FORMACOMPRA", codFormadeCompra},
                                                                        {"P_CODPRODUTO", codProduto}});
        m_dm.qryItenPromocaoVantorim.cds.close();
        return linhas > 0 ? 1 : 0;
    } catch (const std::exception &) {
        return -1;
    }
}

// Unlike verificaProdutoEmPromocaoVantorim, a found row is not enough: the answer is the value of
// its RETORNO column. No row gives 0 and an exception gives -1.
int controladorPedido::verificaProdutoDescontoPrazoUnico(int codTipoFaturamento, int codFormadeCompra, int codProduto)
{
    try {
        const model::Triplo &q = m_dm.qryVerificaProdutoDescontoPrazoUnico;
        const int linhas = model::abrir(q, {{"P_CODFORMADECOPRA", codFormadeCompra},
                                            {"P_CODTIPOFATURAMENTO", codTipoFaturamento},
                                            {"P_CODPRODUTO", codProduto}});
        // Read before the close below, because the row is gone once the set is closed.
        const int retorno = linhas > 0 ? q.cds.current().asInteger(QStringLiteral("RETORNO")) : 0;
        q.cds.close();
        return retorno;
    } catch (const std::exception &) {
        return -1;
    }
}

// Runs one price query per item. Items that are found get their cost, weight and discount; the
// others stay in the set and are only listed in produtosRetorno, for the caller to remove. Returns
// 0 when all were found or there are no items, and -7 when at least one is missing.
int controladorPedido::verificaProdutoemPromocaoSAP_OTIMIZADO(const QString &estadoCliente, const QString &ctgListaPreco,
                                                              const QString &estadoFilial, int codCliente,
                                                              int codFormadeCompra, int semCondicao, int promocao)
{
    ds::DataSet &itensSAP = m_dm.cdsItemPedidoProdutoSAP;
    // Closed before the early return, so an order without items does not keep the item-products
    // rows of the order checked before it.
    itensSAP.close();
    ds::DataSet &itens = m_dm.cdsItemPedido;
    if (!itens.isActive() || itens.isEmpty())
        return 0;
    produtosRetorno.clear();

    // Without a condition only the price is looked up: that query takes no P_PROMOCAO parameter,
    // and the discount stays zero throughout.
    const bool soPreco = semCondicao == 1;
    const model::Triplo &consulta = soPreco ? m_dm.qryBuscaPrecoSAP : m_dm.qryBuscaDescontoSAP;
    model::Parametros parametros{{"I_ESTADOCLIENTE", estadoCliente}, {"I_CTGLISTAPRECO", ctgListaPreco},
                                 {"I_ESTADOFILIAL", estadoFilial},   {"I_CODCLIENTE", codCliente},
                                 {"I_CODFORMADECOMPRA", codFormadeCompra}};
    if (!soPreco)
        parametros.emplace_back("P_PROMOCAO", promocao);
    // Asked once, since the answer depends on the order and not on the item.
    const bool mostraDesconto = !soPreco && verificarMostraDesconto();

    int indisponiveis = 0;
    for (itens.first(); !itens.eof(); itens.next()) {
        const ds::Row item = itens.current();
        const int codProduto = item.asInteger(kCodProduto);
        const int quantidade = item.asInteger(kQuantidade);
        // A fresh copy for each item, so that one P_CODPRODUTO is added to the common parameters
        // instead of one more on each pass.
        model::Parametros p = parametros;
        p.emplace_back("P_CODPRODUTO", codProduto);
        if (model::abrir(consulta, p) <= 0) {
            Produto produto;
            produto.dadosProdutoOriginal(codProduto);
            mensagensRetorno << QStringLiteral("O produto ") + produto.getDescricao()
                    + QStringLiteral(" não está disponivel para as condições comerciais informadas no pedido, o produto foi"
                                     " removido ou desativado!");
            produtosRetorno << QString::number(codProduto);
            ++indisponiveis;
            continue;
        }
        const ds::Row preco = consulta.cds.current();
        const Money custo = preco.asMoney(kPrecoCusto);
        const Money descontoLinha = soPreco ? Money() : preco.asMoney(kDesconto);
        // The unit cost stays in PRECO; the line value is made once, when
        // the discounts are applied.
        editar(itens);
        // The item shows the discount only when it may be seen. The item-products row below
        // receives descontoLinha either way.
        itens.fieldByName(kDesconto).setMoney(mostraDesconto ? descontoLinha : Money());
        // The query's weight is for one unit: 2.50 with a quantity of 4 stores 10.00.
        itens.fieldByName(kPeso).setMoney(preco.asMoney(kPeso) * quantidade);
        itens.fieldByName(kPreco).setMoney(custo);
        itens.fieldByName(kDataAtualizacao).setDateTime(QDateTime::currentDateTime());
        itens.post();
        if (gerarItensProdutoSAP) {
            // Created with the first product found, so the set stays closed when no product is
            // available or gerarItensProdutoSAP is off.
            if (!itensSAP.isActive())
                conjuntos::criaItemPedidoProdutoSAP(itensSAP);
            itensSAP.append();
            itensSAP.fieldByName(kCodItemPedido).setValue(item.value(kCodItemPedido));
            itensSAP.fieldByName(kCodProduto).setInteger(codProduto);
            itensSAP.fieldByName(kLaboratorio).setValue(preco.value(QStringLiteral("CODLABORATORIO")));
            itensSAP.fieldByName(kGrupo).setValue(preco.value(kGrupo));
            itensSAP.fieldByName(kPreco).setMoney(custo);
            itensSAP.fieldByName(kQuantidade).setInteger(quantidade);
            // The value before the discount, beside PRECOFINAL, which has it taken off: 3 units at
            // 10.00 give 30.00 here.
            itensSAP.fieldByName(QStringLiteral("PRECOQUANTIDADE")).setMoney(custo * quantidade);
            itensSAP.fieldByName(kDesconto).setMoney(descontoLinha);
            itensSAP.fieldByName(QStringLiteral("PRECOFINAL")).setMoney(valorItemComDesconto(quantidade, descontoLinha, custo));
            itensSAP.post();
        }
    }
    consulta.cds.close();
    // The loop ends past the last row; this puts the cursor back on a real item for whoever reads
    // the set next.
    itens.first();
    if (indisponiveis < 1)
        return 0;
    mensagensRetorno << QString::number(indisponiveis)
            + QStringLiteral(" produto(s) não estão disponíveis para as condições informadas no pedido.");
    return -7;
}

// Reprices the caller's own order and items under another condition, and then writes term, totals
// and status. Here PRECO receives the line value at once, not the unit cost. As that value is
// built from the query's cost and the quantity, a repeated call does not multiply it again.
int controladorPedido::verificaProdutoemPromocaoSAP_OUTRASCONDICOES(ds::DataSet *pedido, ds::DataSet *itens,
                                                                    const QString &estadoCliente,
                                                                    const QString &ctgListaPreco,
                                                                    const QString &estadoFilial, int codCliente,
                                                                    int codFormadeCompra, int promocao)
{
    // verificarMostraDesconto and the term below read the mode from cdsPedido, so the caller's
    // order is copied there first. With no open order the set stays closed and no discount is
    // shown.
    carregar(m_dm.cdsPedido, pedido && pedido->isActive() ? QVariant::fromValue(pedido->data()) : QVariant());
    const bool mostraDesconto = verificarMostraDesconto();
    const model::Triplo &consulta = m_dm.qryProdutoOutraCondicao;
    const model::Parametros parametros{{"I_ESTADOCLIENTE", estadoCliente}, {"I_CTGLISTAPRECO", ctgListaPreco},
                                       {"I_ESTADOFILIAL", estadoFilial},   {"I_CODCLIENTE", codCliente},
                                       {"I_CODFORMADECOMPRA", codFormadeCompra}, {"P_PROMOCAO", promocao}};
    if (itens && itens->isActive()) {
        for (itens->first(); !itens->eof(); itens->next()) {
            model::Parametros p = parametros;
            p.emplace_back("P_CODPRODUTO", itens->current().asInteger(kCodProduto));
            // An item with no price under this condition keeps the price and discount it had. It
            // is not reported, and the result is still 0.
            if (model::abrir(consulta, p) <= 0)
                continue;
            const ds::Row preco = consulta.cds.current();
            const Money desconto = mostraDesconto ? preco.asMoney(kDesconto) : Money();
            editar(*itens);
            itens->fieldByName(kPreco).setMoney(
                valorItemComDesconto(itens->current().asInteger(kQuantidade), desconto, preco.asMoney(kPrecoCusto)));
            itens->fieldByName(kDesconto).setMoney(desconto);
            itens->post();
        }
        consulta.cds.close();
    }
    if (pedido && pedido->isActive() && !pedido->isEmpty()) {
        editar(*pedido);
        pedido->fieldByName(kPrazoEstimado).setString(prazoSAP(inteiro(m_dm.cdsPedido, kCodFormaCompra)));
        // The starting status; the limit check at the end replaces it when a limit is broken.
        pedido->fieldByName(kStatus).setInteger(1);
        if (itens) {
            pedido->fieldByName(kPesoTotal).setMoney(conjuntos::pesoTotal(*itens));
            pedido->fieldByName(kValorTotal).setMoney(conjuntos::valorTotalItens(*itens));
        }
        pedido->post();
    }
    // Has to come last, because it compares the VALORTOTAL written just above with the limits.
    atualizaStatusPedidoSAP(pedido, itens);
    return 0;
}

// Finds the limits by the order's distributor mode code and writes the status of the first one
// broken, in the order minimum value, maximum value, minimum lines, maximum lines. With no limits
// found, or none broken, the status the order already had is written back.
void controladorPedido::atualizaStatusPedidoSAP(ds::DataSet *pedido, ds::DataSet *itens)
{
    if (!pedido || !pedido->isActive() || pedido->isEmpty())
        return;
    int status = inteiro(*pedido, kStatus);
    int quantidadeMinima = 0;
    int quantidadeMaxima = 0;
    Money valorMinimo;
    Money valorMaximo;
    Desconto desconto;
    if (desconto.retornaValorQuantidadeMimMaxSAP(textoAtual(*pedido, QStringLiteral("CODFORMADECOMPRAFORNEC")),
                                                 quantidadeMinima, quantidadeMaxima, valorMinimo, valorMaximo)
        == 1) {
        const Money valor = pedido->current().asMoney(kValorTotal);
        // Counts item rows, not units: one product with a quantity of 50 is a single line.
        const int linhas = itens && itens->isActive() ? itens->recordCount() : 0;
        // A value equal to a limit passes, and a maximum of zero means no maximum. With a minimum
        // of 100.00 and a maximum of 0, a total of 80.00 gives 101, while 100.00 goes on to the
        // line counts. An order that breaks both a value and a line limit shows only the value
        // status.
        if (valor < valorMinimo)
            status = 101;
        else if (valorMaximo > Money() && valor > valorMaximo)
            status = 102;
        else if (linhas < quantidadeMinima)
            status = 103;
        else if (quantidadeMaxima > 0 && linhas > quantidadeMaxima)
            status = 104;
    }
    editar(*pedido);
    pedido->fieldByName(kStatus).setInteger(status);
    pedido->post();
}

// Loads the two packets into the shared sets and turns unit costs into line values, by one of two
// paths. When discounts are shown, values come from the item-products set; otherwise each item is
// cost times quantity. The item-products set is not loaded here: a product check with
// gerarItensProdutoSAP on builds it. Returns 0.
int controladorPedido::aplicarDescontoSAP(const QVariant &pedido, const QVariant &itens)
{
    ds::DataSet &cdsPedido = m_dm.cdsPedido;
    ds::DataSet &cdsItens = m_dm.cdsItemPedido;
    carregar(cdsPedido, pedido);
    carregar(cdsItens, itens);
    const int fc = inteiro(cdsPedido, kCodFormaCompra);
    QString prazo;
    Money valorTotal;
    if (verificarMostraDesconto()) {
        ds::DataSet &itensSAP = m_dm.cdsItemPedidoProdutoSAP;
        {
            // The inner scope ends this controller before the sets it was given are read below.
            controladorFormaDeCompra descontos(&cdsPedido, &cdsItens, &m_dm.cdsItemPromocao, &itensSAP);
            descontos.aplicaDescontoSAP(textoAtual(cdsPedido, QStringLiteral("CODFORMADECOMPRAFORNEC")));
        }
        prazo = prazoSAP(fc);
        if (itensSAP.isActive() && cdsItens.isActive()) {
            for (itensSAP.first(); !itensSAP.eof(); itensSAP.next()) {
                const ds::Row r = itensSAP.current();
                // Rows are matched by product code, not by item key, and a product no longer among
                // the items is passed over.
                if (!cdsItens.locate(kCodProduto, r.value(kCodProduto)))
                    continue;
                editar(cdsItens);
                cdsItens.fieldByName(kDesconto).setMoney(r.asMoney(kDesconto));
                cdsItens.fieldByName(kPreco).setMoney(r.asMoney(QStringLiteral("PRECOFINAL")));
                cdsItens.post();
            }
        }
        valorTotal = conjuntos::valorTotalItens(itensSAP);
    } else {
        if (fc > 0)
            prazo = prazoSAP(fc);
        if (cdsItens.isActive()) {
            // Discounts not shown: the unit cost left by the check becomes
            // the line value here, once.
            for (cdsItens.first(); !cdsItens.eof(); cdsItens.next()) {
                const ds::Row r = cdsItens.current();
                editar(cdsItens);
                cdsItens.fieldByName(kDesconto).setMoney(Money());
                // Expects the unit cost in PRECO: 10.00 with a quantity of 3 becomes 30.00.
                // Passing the result in again would give 90.00, so the packet must come from a
                // check and not from an earlier run of this method.
                cdsItens.fieldByName(kPreco).setMoney(r.asMoney(kPreco) * r.asInteger(kQuantidade));
                cdsItens.post();
            }
        }
        valorTotal = conjuntos::valorTotalItens(cdsItens);
    }
    if (cdsPedido.isActive() && !cdsPedido.isEmpty()) {
        editar(cdsPedido);
        cdsPedido.fieldByName(kPesoTotal).setMoney(conjuntos::pesoTotal(cdsItens));
        cdsPedido.fieldByName(kValorTotal).setMoney(valorTotal);
        // At most 60 characters of the term text are stored.
        cdsPedido.fieldByName(kPrazoEstimado).setString(prazo.left(60));
        cdsPedido.post();
    }
    return 0;
}

namespace {

// The order's items whose product is in the list are deleted: how many.
int removeItens(ds::DataSet &itens, const QStringList &produtos)
{
    if (produtos.isEmpty() || !itens.isActive())
        return 0;
    // The list holds codes as text, so each item's code is turned into text before the lookup.
    // Repeated codes in the list collapse in the set.
    const std::set<QString> codigos(produtos.begin(), produtos.end());
    int removidos = 0;
    itens.first();
    while (!itens.eof()) {
        if (codigos.count(QString::number(itens.current().asInteger(kCodProduto)))) {
            // After a removal the following row is current, so next() is called only in the other
            // branch. Calling it here too would skip the second of two neighbouring rows that are
            // both listed.
            itens.remove();
            ++removidos;
        } else {
            itens.next();
        }
    }
    itens.first();
    return removidos;
}

// Rewrites the order's value and weight from the items left in the set. The order needs a current
// row, which is not checked here.
void totaisDoPedido(ds::DataSet &pedido, const ds::DataSet &itens)
{
    editar(pedido);
    pedido.fieldByName(kValorTotal).setMoney(conjuntos::valorTotalItens(itens));
    pedido.fieldByName(kPesoTotal).setMoney(conjuntos::pesoTotal(itens));
    pedido.post();
}

} // namespace

// Checks the order against the SAP data in a fixed sequence: customer, branch, billing type,
// condition, products. The first four end with -1 and a text in mensagem. The customer and branch
// steps also supply the states and price category that the product query needs.
int controladorPedido::validarCondicoesComerciaisVantorimSAP(QString &mensagem)
{
    limparRetorno();
    mensagem.clear();
    ds::DataSet &pedido = m_dm.cdsPedido;
    ds::DataSet &itens = m_dm.cdsItemPedido;
    const int cliente = inteiro(pedido, kCodCliente);
    const int filial = inteiro(pedido, kCodFilial);
    const int tipoFaturamento = inteiro(pedido, kCodTipoFaturamento);
    const int formaDeCompra = inteiro(pedido, kCodFormaCompra);
    const auto falha = [&](const char *texto) {
        mensagem = QString::fromUtf8(texto);
        return -1;
    };

    // Customer: state, price-list category and, without a mode, its condition.
    Cliente clientes;
    carregar(m_dm.cdsClientesSAP, clientes.getClientesSAP(cliente));
    if (!contem(m_dm.cdsClientesSAP, kCodCliente, cliente))
        return falha("Cliente do pedido não disponível.");
    const ds::Row dadosCliente = m_dm.cdsClientesSAP.current();
    const QString estadoCliente = dadosCliente.asString(QStringLiteral("ESTADO"));
    const QString categoria = dadosCliente.asString(QStringLiteral("CATEGORIALISTAPRECO"));
    // The customer's own condition, used for pricing only when the order has no mode. It stays -1
    // when that condition is not found or is out of its dates.
    int condicao = -1;
    if (formaDeCompra <= 0) {
        const int codigo = dadosCliente.asInteger(QStringLiteral("CONDICAOPAGAMENTO"));
        FormadeCompra forma;
        // The order of the two tests matters: dadosFormadeCompra loads the dates that vigenteSAP
        // then reads.
        if (forma.dadosFormadeCompra(codigo) == 1 && vigenteSAP(forma))
            condicao = codigo;
    }

    // Branch and its state.
    QVariant pacote;
    carregarFilial(cliente, pacote);
    carregar(m_dm.cdsFilial, pacote);
    if (!contem(m_dm.cdsFilial, kCodFilial, filial))
        return falha("Filial do pedido não disponível.");
    // Reads the row on which contem has just stopped, the order's branch.
    const QString estadoFilial = m_dm.cdsFilial.current().asString(QStringLiteral("UF"));

    // Billing type.
    QVariant tipos;
    carregarClasseDeCondicao(cliente, filial, tipos);
    ds::DataSet classes;
    carregar(classes, tipos);
    if (!contem(classes, kCodTipoFaturamento, tipoFaturamento))
        return falha("Classe de condição do pedido não disponível");

    // Payment condition.
    bool promocao = false;
    if (formaDeCompra < 1) {
        // An order may go without a mode code, but not without any condition: the text typed in
        // FORMADECOMPRA must then be more than blanks.
        if (textoAtual(pedido, QStringLiteral("FORMADECOMPRA")).trimmed().isEmpty())
            return falha("Condição de pagamento do pedido não foi informada durante a criação do pedido!");
    } else {
        FormadeCompra formas;
        int quantidade = 0;
        ds::DataSet lista;
        carregar(lista, formas.listaPromocoesVantorimSAP(cliente, tipoFaturamento, quantidade));
        if (!contem(lista, QStringLiteral("CODFORMADECOMPRA"), formaDeCompra))
            return falha("Condição de pagamento do pedido não disponível.");
        // Type 2 in the row just found marks a promotional mode, and this is passed to the product
        // query as P_PROMOCAO.
        promocao = lista.current().asInteger(QStringLiteral("CODTIPOFORMADECOMPRA")) == 2;
    }

    // Products.
    verificaProdutoemPromocaoSAP_OTIMIZADO(estadoCliente, categoria, estadoFilial, cliente,
                                           formaDeCompra > 0 ? formaDeCompra : condicao, formaDeCompra <= 0 ? 1 : 0,
                                           promocao ? 1 : 0);
    // The product check's result is not used; what counts is the list it left in produtosRetorno.
    // Losing some items sets mensagem but still returns 0, so a caller has to look at the text as
    // well as the code. Losing all of them returns -1.
    if (removeItens(itens, produtosRetorno) > 0) {
        mensagem = QStringLiteral("Um ou mais produtos não fazem parte das condições comerciais do pedido.");
        if (itens.isEmpty())
            return -1;
    }
    if (itens.isActive() && !itens.isEmpty())
        totaisDoPedido(pedido, itens);
    return 0;
}

// Follows the same sequence as the SAP variant, but with other lookups and product rules, and adds
// a minimum value at the end. Removed products are described in mensagensRetorno as
// "code|description" lines. Items may already have been removed from the shared set when the
// result is -1.
int controladorPedido::validarCondicoesComerciaisVantorim(QString &mensagem)
{
    limparRetorno();
    mensagem.clear();
    ds::DataSet &pedido = m_dm.cdsPedido;
    ds::DataSet &itens = m_dm.cdsItemPedido;
    const int cliente = inteiro(pedido, kCodCliente);
    const int filial = inteiro(pedido, kCodFilial);
    const int tipoFaturamento = inteiro(pedido, kCodTipoFaturamento);
    const int formaDeCompra = inteiro(pedido, kCodFormaCompra);
    const auto falha = [&](const char *texto) {
        mensagem = QString::fromUtf8(texto);
        return -1;
    };

    Cliente clientes;
    if (clientes.recuperarCliente(cliente) <= 0)
        return falha("Cliente do pedido não disponível.");

    Filial filiais;
    filiais.dadosFilialPorCliente(cliente, false);
    ds::DataSet listaFiliais;
    carregar(listaFiliais, filiais.getDataClienteFilial());
    if (!contem(listaFiliais, kCodFilial, filial))
        return falha("Filial do pedido não disponível.");

    TipoFaturamento tipos;
    tipos.exibirTipoFaturamentoClienteFilial(cliente, filial);
    ds::DataSet classes;
    carregar(classes, tipos.getData());
    if (!contem(classes, kCodTipoFaturamento, tipoFaturamento))
        return falha("Classe de condição do pedido não disponível");

    if (formaDeCompra < 1) {
        if (textoAtual(pedido, QStringLiteral("FORMADECOMPRA")).trimmed().isEmpty())
            return falha("Condição de pagamento do pedido não disponível.");
    } else {
        FormadeCompra forma;
        forma.dadosFormadeCompra(formaDeCompra);
        // The text after the "*" in the mode's description serves as the destination: "A*B" gives
        // "B". The list below is fetched for that destination, and the mode must appear in it.
        const QString destino = Utils::pegaStrDelimitada(u'*', forma.getDescricao(), QStringLiteral("AFTER")).trimmed();
        FormadeCompra formas;
        formas.listaPromocoesPorFilialDestino(filial, cliente, tipoFaturamento, destino);
        ds::DataSet lista;
        carregar(lista, formas.getDataListaPorFilialDestino());
        if (!contem(lista, QStringLiteral("CODFORMADECOMPRA"), formaDeCompra))
            return falha("Condição de pagamento do pedido não disponível.");
    }

    // Products: each checked by the setting's rule, or the price list.
    if (tipoFaturamento > 0 && formaDeCompra > 0) {
        // The setting picks the query: 0 the promotion check, 1 the single-term check. With
        // another value r stays 0, and each product is listed for removal.
        const int modo = eDescontoPrazoUnico();
        if (itens.isActive()) {
            for (itens.first(); !itens.eof(); itens.next()) {
                const int produto = itens.current().asInteger(kCodProduto);
                int r = 0;
                if (modo == 0)
                    r = verificaProdutoEmPromocaoVantorim(tipoFaturamento, formaDeCompra, produto);
                else if (modo == 1)
                    r = verificaProdutoDescontoPrazoUnico(tipoFaturamento, formaDeCompra, produto);
                if (r < 1)
                    produtosRetorno << QString::number(produto);
            }
        }
    } else {
        PrecoProduto precos;
        // The price list is prepared before the product check that follows. A result below 1 ends
        // the method with -1 and an empty mensagem, so callers cannot count on a text for each
        // failure.
        if (precos.PrepararPrecoProduto(filial, cliente, false) < 1)
            return -1;
        verificaProdutoemPromocao();
    }
    // Lines left by the product check are dropped, because the loop below writes its own, one for
    // each item removed.
    mensagensRetorno.clear();
    if (!produtosRetorno.isEmpty() && itens.isActive()) {
        const std::set<QString> codigos(produtosRetorno.begin(), produtosRetorno.end());
        itens.first();
        while (!itens.eof()) {
            const ds::Row item = itens.current();
            const int codProduto = item.asInteger(kCodProduto);
            if (!codigos.count(QString::number(codProduto))) {
                itens.next();
                continue;
            }
            Produto produto;
            if (produto.dadosProduto(codProduto) > 0)
                mensagensRetorno << produto.getCodProdutoFornec() + u'|' + produto.getDescricao().trimmed();
            else
                mensagensRetorno << item.asString(QStringLiteral("CODPRODUTOFORNEC")) + QStringLiteral("|Produto desconhecido");
            itens.remove();
        }
        itens.first();
    }

    if (formaDeCompra > 0) {
        // Checked after the removals, so only the remaining items count towards the minimum. With
        // a minimum of 500.00, items worth 499.99 fail and 500.00 pass.
        const Money minimo = getValorMinimo(formaDeCompra, tipoFaturamento);
        if (minimo > conjuntos::valorTotalItens(itens)) {
            mensagem = QStringLiteral("O pedido abaixo do valor mínimo de ") + core::RegionalFormat::current().formatCurrency(minimo)
                + QStringLiteral(" para compra.");
            return -1;
        }
    }
    return 0;
}

// Does the work of the _OTIMIZADO variant by another route: the price list is loaded once and each
// item is looked up in it. It also fills PRAZO. The results are the same, 0 or -7, with the
// missing products in produtosRetorno.
int controladorPedido::verificaProdutoemPromocaoSAP(const QString &estadoCliente, const QString &ctgListaPreco,
                                                    const QString &estadoFilial, int codCliente, int codFormadeCompra,
                                                    int semCondicao, int promocao)
{
    m_dm.cdsItemPedidoProdutoSAP.close();
    ds::DataSet &itens = m_dm.cdsItemPedido;
    if (!itens.isActive() || itens.isEmpty())
        return 0;
    produtosRetorno.clear();
    PrecoProduto precos;
    ds::DataSet &lista = m_dm.cdsPrecoProdutoSAP;
    carregar(lista, precos.buscarPrecoProdutosSAP(2, estadoCliente, ctgListaPreco, estadoFilial, codCliente,
                                                  codFormadeCompra, -1, QDateTime(), QDateTime(), QStringLiteral("%"),
                                                  QString(), QString(), 0, 0, {}, semCondicao, QString(), promocao));
    const bool mostraDesconto = verificarMostraDesconto();
    int indisponiveis = 0;
    for (itens.first(); !itens.eof(); itens.next()) {
        const int codProduto = itens.current().asInteger(kCodProduto);
        const int quantidade = itens.current().asInteger(kQuantidade);
        if (!contem(lista, kCodProduto, codProduto)) {
            Produto produto;
            produto.dadosProdutoOriginal(codProduto);
            mensagensRetorno << QStringLiteral("O produto ") + produto.getDescricao()
                    + QStringLiteral(" não está disponivel para as condições comerciais informadas no pedido, o produto foi"
                                     " removido ou desativado!");
            produtosRetorno << QString::number(codProduto);
            ++indisponiveis;
            continue;
        }
        const ds::Row preco = lista.current();
        editar(itens);
        itens.fieldByName(kDesconto).setMoney(mostraDesconto ? preco.asMoney(kDesconto) : Money());
        itens.fieldByName(QStringLiteral("PRAZO")).setInteger(preco.asInteger(QStringLiteral("PRAZO")));
        // The list's weight taken as a whole number.
        itens.fieldByName(kPeso).setMoney(preco.asMoney(kPeso).rounded(0, Money::Rounding::HalfEven) * quantidade);
        itens.fieldByName(kPreco).setMoney(preco.asMoney(kPrecoCusto));
        itens.fieldByName(kDataAtualizacao).setDateTime(QDateTime::currentDateTime());
        itens.post();
        if (gerarItensProdutoSAP)
            montarItemPedidoProdutoSAP();
    }
    itens.first();
    if (indisponiveis < 1)
        return 0;
    mensagensRetorno << QString::number(indisponiveis)
            + QStringLiteral(" produto(s) não estão disponíveis para as condições informadas no pedido.");
    return -7;
}

// Adds one item-products row from the current item and the current price-list row. Both cursors
// must be on the same product, which is not checked here. When either set is closed or empty,
// nothing is added.
void controladorPedido::montarItemPedidoProdutoSAP()
{
    ds::DataSet &itensSAP = m_dm.cdsItemPedidoProdutoSAP;
    const ds::DataSet &itens = m_dm.cdsItemPedido;
    const ds::DataSet &lista = m_dm.cdsPrecoProdutoSAP;
    if (!itens.isActive() || itens.isEmpty() || !lista.isActive() || lista.isEmpty())
        return;
    if (!itensSAP.isActive())
        conjuntos::criaItemPedidoProdutoSAP(itensSAP);
    const ds::Row item = itens.current();
    const ds::Row preco = lista.current();
    const int quantidade = item.asInteger(kQuantidade);
    const Money precoQuantidade = preco.asMoney(kPrecoCusto) * quantidade;
    itensSAP.append();
    itensSAP.fieldByName(kCodItemPedido).setValue(item.value(kCodItemPedido));
    itensSAP.fieldByName(kCodProduto).setValue(item.value(kCodProduto));
    // The price list may name the laboratory in either way; the item-products name is tried first.
    itensSAP.fieldByName(kLaboratorio).setValue(preco.value(lista.fieldIndex(kLaboratorio) >= 0 ? kLaboratorio
                                                                                                : QStringLiteral("CODLABORATORIO")));
    if (lista.fieldIndex(kGrupo) >= 0)
        itensSAP.fieldByName(kGrupo).setValue(preco.value(kGrupo));
    itensSAP.fieldByName(kPreco).setMoney(item.asMoney(kPreco));
    itensSAP.fieldByName(kQuantidade).setInteger(quantidade);
    itensSAP.fieldByName(QStringLiteral("PRECOQUANTIDADE")).setMoney(precoQuantidade);
    // No discount is written to this row, so the final value starts equal to the full one: 3 units
    // at 10.00 put 30.00 in both fields. The _OTIMIZADO check, by contrast, already stores the
    // discounted value.
    itensSAP.fieldByName(QStringLiteral("PRECOFINAL")).setMoney(precoQuantidade);
    itensSAP.post();
}
