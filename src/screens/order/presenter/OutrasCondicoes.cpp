// Products of other (promotional) payment conditions: the basket marks, F12,
// the split of the order at F9 and the saving of the split orders.
#include "screens/order/presenter/TelaPedido.h"

#include "control/ordercontroller/controladorPedidos.h"
#include "control/productprices/PrecoProdutos.h"
#include "core/ErrorText.h"
#include "foundation/config/Configuracao.h"
#include "model/clientes/Clientes.h"
#include "model/pedidos/Pedidos.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "model/usuarios/Usuarios.h"
#include "screens/order/search/BuscaProdutos.h"
#include "screens/order/search/uDmBuscaProdutos.h"

#include <QSet>

#include <exception>
#include <vector>

namespace pedidotela {

namespace {

// Turns a UTF-8 literal into a QString; the accented texts and the field names of this code both
// pass through it.
QString s(const char *texto) { return QString::fromUtf8(texto); }

// Stored in COREXIBICAO of a marked basket row. Readers only test whether the field is blank, so
// clearing a mark means writing empty text.
const QString kCorOutraCondicao = QStringLiteral("00FF0000");
const QString kAguarde = QStringLiteral("Aguarde o processamento...");
// Joins a general error text to the exception's own text. Both the split and the saving of the
// split orders use it, so the wording has to fit either failure.
const QString kMotivo = QStringLiteral("\r\r\nClique no botão \"F10 Fechar\" e edite ou crie um novo pedido novamente!"
                                       "\r\r\nMotivo: ");

// A current row can be read only when both tests hold. The order matters: isEmpty() is asked only
// of an active set.
bool aberto(const ds::DataSet &d)
{
    return d.isActive() && !d.isEmpty();
}

// Reads the current row, so the caller must have placed the cursor and, where the set may be
// closed or empty, checked aberto() first.
QString textoDe(ds::DataSet &d, const char *campo)
{
    return d.fieldByName(s(campo)).asString();
}

int inteiroDe(ds::DataSet &d, const char *campo)
{
    return d.fieldByName(s(campo)).asInteger();
}

// Puts back the standing hint after a progress message; every path that shows kAguarde needs it,
// or the screen would go on asking the user to wait.
void statusPadrao(VisaoPedido &v)
{
    v.exibeInformacao(s("Informe a descrição ou o código do produto!"), Icone::Informacao,
                      s("Atenção: O valor real do pedido após o faturamento pode não ser o valor calculado pelo "
                        "Quillotra!"));
}

// Opens `d` empty with the structure of `modelo`.
void vazioComo(ds::DataSet &d, const ds::DataSet &modelo)
{
    // The structure is set while the set is closed, the same order criaVazio() keeps in the main
    // presenter code.
    d.close();
    d.setFieldDefs(modelo.fieldDefs());
    d.open();
}

// Leaves the set open and without rows whichever state it was in. An inactive set is opened with
// the field definitions it already has.
void vazio(ds::DataSet &d)
{
    if (d.isActive())
        d.emptyDataSet();
    else
        d.open();
}

// Appends to `destino` the values of the fields of `origem` it has too.
void anexar(ds::DataSet &destino, const ds::Row &origem)
{
    // All values are read before append(), so the source row is no longer needed once the
    // destination starts to change.
    std::vector<std::pair<int, ds::Value>> valores;
    for (int i = 0; i < destino.fieldCount(); ++i) {
        // Fields are matched by name, so the two structures may differ in order and content. A
        // field only the source has, such as FCOMPRA_CODFORMADECOMPRA when a condition row becomes
        // an order item, is never visited.
        const int j = origem.fieldIndex(destino.fieldDefs().at(i).name);
        if (j >= 0)
            valores.emplace_back(i, origem.value(j));
    }
    destino.append();
    for (const auto &[i, v] : valores)
        destino.field(i).setValue(v);
    destino.post();
}

// The customer's state and price-list category and the branch's state that
// the prices of an order depend on.
struct Estados
{
    QString cliente, categoriaCliente, filial;
};

// The customer's data comes from a query by code, the branch's from the list already loaded in
// cdsFilial. What can't be found stays empty text: a customer code of 0 or less, a query without
// rows, or a branch missing from the list.
Estados estadosDe(TelaPedido &t, int codCliente, int codFilial)
{
    Estados e;
    if (codCliente > 0 && t.cliente) {
        ds::DataSet sap;
        sap.setData(t.cliente->getClientesSAP(codCliente).value<ds::DataPacket>());
        if (aberto(sap)) {
            e.cliente = sap.current().asString(s("ESTADO"));
            e.categoriaCliente = sap.current().asString(s("CATEGORIALISTAPRECO"));
        }
    }
    // The -1 for a closed list or a missing field keeps the loop below from running at all.
    const int iCod = t.cdsFilial.isActive() ? t.cdsFilial.fieldIndex(s("CODFILIAL")) : -1;
    for (int i = 0; iCod >= 0 && i < t.cdsFilial.recordCount(); ++i) {
        const ds::Row r = t.cdsFilial.rowAt(i);
        if (r.asInteger(iCod) == codFilial) {
            e.filial = r.asString(s("UF"));
            break;
        }
    }
    return e;
}

// Closes the split's lists of the search module however the split ends.
struct ListasDaSeparacao
{
    TdmBuscaProdutos &m;
    // The guard is created before the try block, so this runs on every return and also after an
    // exception. The filter on the chosen condition is lifted before its set is closed, so it
    // can't hide rows from the next split.
    ~ListasDaSeparacao()
    {
        m.qryOutrasCondicoesProdutos.cds.close();
        m.cdsItemPedidoCondicaoPagamento.clearFilter();
        m.cdsItemPedidoCondicaoPagamento.close();
        m.cdsOutrasCondicoesPagamento.close();
    }
};

} // namespace

// Decides whether the selected class takes part in this feature at all. It finds classeSel in the
// billing types and compares the description, not the code: " Negociada " is trimmed and
// upper-cased to NEGOCIADA and gives true. Renaming a class in the data therefore changes the
// result.
bool TelaPedido::classeOutrasCondicoes() const
{
    // A class not chosen yet is held as -1, so anything up to 0 ends here.
    if (classeSel <= 0 || !cdsTipoFaturamento.isActive())
        return false;
    const int iCod = cdsTipoFaturamento.fieldIndex(s("CODTIPOFATURAMENTO"));
    const int iDescricao = cdsTipoFaturamento.fieldIndex(s("DESCRICAO"));
    for (int i = 0; iCod >= 0 && iDescricao >= 0 && i < cdsTipoFaturamento.recordCount(); ++i) {
        const ds::Row r = cdsTipoFaturamento.rowAt(i);
        if (r.asInteger(iCod) != classeSel)
            continue;
        const QString classe = r.asString(iDescricao).trimmed().toUpper();
        return classe == QLatin1String("FIXA") || classe == QLatin1String("NEGOCIADA");
    }
    return false;
}

// A row outside the list, including a negative one, answers false, so callers can pass
// currentRow() without checking it. A null or blank PRODUTOOUTRACONDICAO also counts as not
// marked.
bool TelaPedido::linhaProdutoEmOutraCondicao(int linha) const
{
    if (!cdsPrecoProduto.isActive() || linha < 0 || linha >= cdsPrecoProduto.recordCount())
        return false;
    const int campo = cdsPrecoProduto.fieldIndex(s("PRODUTOOUTRACONDICAO"));
    return campo >= 0 && !ds::isNull(cdsPrecoProduto.valueAt(linha, campo))
           && !ds::toText(cdsPrecoProduto.valueAt(linha, campo)).trimmed().isEmpty();
}

// Works out the mark of each basket row again and writes only the differences. It runs the row's
// product through the search module, so its cost grows with the basket when the class takes part.
void TelaPedido::colorirProdutosOutrasCondicoes()
{
    ds::DataSet &cesta = cdsItemPedidoProduto;
    if (!aberto(cesta) || !aberto(cdsPedido) || cesta.fieldIndex(s("COREXIBICAO")) < 0)
        return;
    // The loop below moves the basket's own cursor, so the grid is disabled until the guard
    // enables it again.
    visao.setHabilitado(Controle::GradeCesta, false);
    visao.exibeInformacao(s("Verificando os itens comprados se estão em outras Condições de pagamento..."),
                          Icone::Verificando, kAguarde);
    // Local guard: on a normal end or an exception the cursor goes to the last row, the grid is
    // enabled and the standing hint returns. Without it a failed lookup would leave the basket
    // disabled.
    struct Reabilita
    {
        TelaPedido &t;
        ~Reabilita()
        {
            if (t.cdsItemPedidoProduto.isActive())
                t.cdsItemPedidoProduto.last();
            t.visao.setHabilitado(Controle::GradeCesta, true);
            statusPadrao(t.visao);
        }
    } reabilita{*this};

    // Asked once before the loop. When it is false the && below skips the lookup and every row
    // gets empty text, which clears marks left from an earlier class.
    const bool classe = classeOutrasCondicoes();
    const QString fornec = textoDe(cdsPedido, "CODFORMADECOMPRAFORNEC");
    const int codCliente = inteiroDe(cdsPedido, "CODCLIENTE");
    for (cesta.first(); !cesta.eof(); cesta.next()) {
        const bool marcado = classe
                             && buscador->produtoEmOutraCondicao(fornec, codCliente,
                                                                  cesta.fieldByName(s("CODPRODUTO")).asInteger());
        const QString cor = marcado ? kCorOutraCondicao : QString();
        // Avoids a post for rows that are already right. With the class no longer taking part, a
        // marked row differs from the empty text and is cleared, while an unmarked one is skipped,
        // since a null QString equals an empty one.
        if (textoDe(cesta, "COREXIBICAO") == cor)
            continue;
        cesta.edit();
        cesta.fieldByName(s("COREXIBICAO")).setString(cor);
        cesta.post();
    }
}

// F12 follows the current product row: both the class and the row's own mark must allow it.
void TelaPedido::linhaProdutosAlterada()
{
    visao.setHabilitado(Controle::F12,
                        classeOutrasCondicoes() && linhaProdutoEmOutraCondicao(cdsPrecoProduto.currentRow()));
}

// The counterpart of linhaProdutosAlterada() for the basket. While the product list is open that
// list decides about F12, so a basket move must not overwrite its answer.
void TelaPedido::linhaCestaAlterada()
{
    if (cdsPrecoProduto.isActive())
        return;
    const ds::DataSet &cesta = cdsItemPedidoProduto;
    const bool marcada = aberto(cesta) && cesta.fieldIndex(s("COREXIBICAO")) >= 0
                         && !cesta.current().asString(s("COREXIBICAO")).trimmed().isEmpty();
    visao.setHabilitado(Controle::F12, classeOutrasCondicoes() && marcada);
}

// Shows the discounts of the marked product under the cursor. The enabled state of F12 is tested
// here too, so a call while it is disabled does nothing.
void TelaPedido::spbVerCondicoesClick()
{
    if (!visao.habilitado(Controle::F12) || !aberto(cdsPedido))
        return;
    const QString fornec = textoDe(cdsPedido, "CODFORMADECOMPRAFORNEC");
    const int codCliente = inteiroDe(cdsPedido, "CODCLIENTE");
    // The product list has priority. If it is closed, or its current row is not marked, the
    // basket's current row is tried below; the description field has a different name in each set.
    if (aberto(cdsPrecoProduto) && linhaProdutoEmOutraCondicao(cdsPrecoProduto.currentRow())) {
        buscador->buscaDescontos(fornec, codCliente, inteiroDe(cdsPrecoProduto, "CODPRODUTO"),
                                 textoDe(cdsPrecoProduto, "DESCRICAO"));
        return;
    }
    ds::DataSet &cesta = cdsItemPedidoProduto;
    if (aberto(cesta) && cesta.fieldIndex(s("COREXIBICAO")) >= 0 && !textoDe(cesta, "COREXIBICAO").trimmed().isEmpty())
        buscador->buscaDescontos(fornec, codCliente, inteiroDe(cesta, "CODPRODUTO"),
                                 textoDe(cesta, "PRODUTODESCRICAO"));
}

// Puts the current row of pedidoLinha under another payment condition, found by its supplier code.
// Both the internal and the supplier codes are replaced together, because reprecificar() reads
// CODFORMACOMPRA as well as CODFORMADECOMPRAFORNEC from the row. The row must exist, as it is
// edited and not appended.
void TelaPedido::tomarCondicao(ds::DataSet &pedidoLinha, const QString &codFormaDeCompraFornec)
{
    // Outputs of the lookup. Whatever it leaves untouched is written to the order as -1 or empty
    // text.
    int codFormaDeCompra = -1;
    int codTipoFaturamento = -1;
    QString formaFornec;
    QString tipoFornec;
    buscador->buscaCodigoCondicaoPagamentoOriginal(codFormaDeCompraFornec, codFormaDeCompra, formaFornec,
                                                   codTipoFaturamento, tipoFornec);
    pedidoLinha.edit();
    pedidoLinha.fieldByName(s("CODTIPOFATURAMENTO")).setInteger(codTipoFaturamento);
    pedidoLinha.fieldByName(s("CODTIPOFATURAMENTOFORNEC")).setString(tipoFornec);
    pedidoLinha.fieldByName(s("CODFORMACOMPRA")).setInteger(codFormaDeCompra);
    pedidoLinha.fieldByName(s("CODFORMADECOMPRAFORNEC")).setString(formaFornec);
    // The two descriptions belonged to the former condition, so they are emptied rather than left
    // beside the new codes.
    pedidoLinha.fieldByName(s("FORMADECOMPRA")).setString(QString());
    pedidoLinha.fieldByName(s("TIPOFATURAMENTO")).setString(QString());
    pedidoLinha.post();
}

// Runs the price check over all of itens for the condition that pedidoLinha holds now. When the
// condition changes, tomarCondicao() must therefore come first, or the old condition would be
// used.
void TelaPedido::reprecificar(ds::DataSet &pedidoLinha, ds::DataSet &itens)
{
    const int codCliente = inteiroDe(pedidoLinha, "CODCLIENTE");
    const int codFormaCompra = inteiroDe(pedidoLinha, "CODFORMACOMPRA");
    // The discount list is built for this condition and customer before the price check starts. It
    // lives in the shared precoProduto, so each order of a split needs its own call.
    precoProduto->montarListaDescontoSAP(textoDe(pedidoLinha, "CODFORMADECOMPRAFORNEC"), codCliente);
    FormadeCompra forma;
    // 1 only when the condition was found and is of the product-list type. The type is read after
    // dadosFormadeCompra() has returned a positive value; a condition not found gives 0.
    const int propria = forma.dadosFormadeCompra(codFormaCompra) > 0
                                && forma.getTipoFormaDeCompra() == tfcListaProdutos
                            ? 1
                            : 0;
    const Estados e = estadosDe(*this, codCliente, inteiroDe(pedidoLinha, "CODFILIAL"));
    controladorPedido precificador;
    precificador.verificaProdutoemPromocaoSAP_OUTRASCONDICOES(&pedidoLinha, &itens, e.cliente, e.categoriaCliente,
                                                              e.filial, codCliente, codFormaCompra, propria);
}

// Offers to move the basket's products that belong to another condition, then changes the whole
// order or builds a second one. True covers nothing to split, a refusal and a finished split;
// false means an exception was caught and shown. Callers learn from _flagDividirPedido whether
// something was changed, and salvarPedidoseFecharTela() can then store the rows left in cdsPedido
// and cdsItemPedido.
bool TelaPedido::separaProdutosOutrasCondicoes()
{
    // An answer already given stands: the user isn't asked again, and _flagDividirPedido keeps the
    // value of the earlier run.
    if (estadoSeparacao == SeparacaoFeita || estadoSeparacao == SeparacaoRecusada)
        return true;
    _flagDividirPedido = false;
    TdmBuscaProdutos &m = buscador->modulo();
    ds::DataSet &oferecidas = m.cdsOutrasCondicoesPagamento;
    ds::DataSet &itensCondicao = m.cdsItemPedidoCondicaoPagamento;
    ds::DataSet &doProduto = m.qryOutrasCondicoesProdutos.cds;
    ListasDaSeparacao fechar{m};
    // Item posts from here on are the program's own.
    struct PostsDoPrograma
    {
        bool &marca;
        explicit PostsDoPrograma(bool &m) : marca(m) { marca = true; }
        ~PostsDoPrograma() { marca = false; }
    } proprios(postsDoPrograma);
    try {
        vazio(oferecidas);
        vazio(itensCondicao);
        // This exit leaves estadoSeparacao as it was, so a later call checks again, for instance
        // after the class has changed.
        if (!classeOutrasCondicoes() || Configuracao::Ref()->SEPARARPEDIDOS != 1)
            return true;

        atualizaCestaItensProdutos();
        visao.exibeInformacao(s("Verificando se existem produtos na cesta de compra que pertencem à outras "
                                "Condições de pagamento..."),
                              Icone::Verificando, kAguarde);
        const QString fornec = textoDe(cdsPedido, "CODFORMADECOMPRAFORNEC");
        const int codCliente = inteiroDe(cdsPedido, "CODCLIENTE");
        // One timestamp for all copied items, so they don't differ by the time the lookups take.
        const QDateTime agora = QDateTime::currentDateTime();
        bool algumItem = false;
        bool noxJ = false;
        // Collects one itensCondicao row per item and condition, and one oferecidas row per
        // condition. With item 10 found in conditions 5 and 7 and item 11 in 7, the first gets
        // (10,5), (10,7) and (11,7), the second just 5 and 7.
        for (int i = 0; cdsItemPedido.isActive() && i < cdsItemPedido.recordCount(); ++i) {
            const ds::Row item = cdsItemPedido.rowAt(i);
            if (!buscador->buscaOutraCondicaoProduto(fornec, codCliente, item.asInteger(s("CODPRODUTO"))))
                continue;
            algumItem = true;
            for (doProduto.first(); !doProduto.eof(); doProduto.next()) {
                const ds::Row condicao = doProduto.current();
                const int cod = condicao.asInteger(s("FCOMPRA_CODFORMADECOMPRA"));
                itensCondicao.append();
                const auto campo = [&](const char *nome) { return itensCondicao.fieldByName(s(nome)); };
                campo("FCOMPRA_CODFORMADECOMPRA").setInteger(cod);
                for (const char *nome : {"CODITEMPEDIDO", "PESO", "CODPRODUTO", "QUANTIDADE", "CODPRODUTOFORNEC",
                                         "PRAZO", "CODPRODUTOCLIENTE", "CODUNIDADEVENDA", "FATORESTOQUE",
                                         "FATORPRECO", "FLAGINDICERELACAOVENDAESTOQUE"})
                    campo(nome).setValue(item.value(s(nome)));
                // Price and order code are placeholders in this list. The moved items get their
                // order code once codSegundo is known, and reprecificar() runs over them after
                // that.
                campo("PRECO").setMoney(core::Money());
                // The discount comes from the condition, unlike the fields copied above, which
                // come from the item.
                campo("DESCONTO").setValue(condicao.value(s("DESCONTO")));
                campo("CODPEDIDO").setInteger(0);
                campo("DATAATUALIZACAO").setDateTime(agora);
                itensCondicao.post();
                // A condition already offered is not added again, so its description and flag are
                // those of the first product that brought it in.
                if (!oferecidas.locate(s("FCOMPRA_CODFORMADECOMPRA"), ds::Value(qint64(cod)))) {
                    const int flag = condicao.asInteger(s("FLAGNOXJ"));
                    oferecidas.appendRecord({qint64(cod), condicao.value(s("FCOMPRA_CODFORMADECOMPRAFORNEC")),
                                             condicao.value(s("FCOMPRA_DESCRICAO")), qint64(flag)});
                    noxJ = noxJ || flag == 1;
                }
            }
            // The set is shared by all items and filled anew by each lookup, so it is closed
            // before the next one.
            doProduto.close();
        }
        statusPadrao(visao);
        // The "NOX J" conditions win.
        if (noxJ) {
            // The for has no step of its own: remove() is relied on to make the following row
            // current, and calling next() as well would skip it. Flags 0, 1, 0 give remove, next,
            // remove, and the middle row stays.
            for (oferecidas.first(); !oferecidas.eof();) {
                if (oferecidas.fieldByName(s("FLAGNOXJ")).asInteger() == 1)
                    oferecidas.next();
                else
                    oferecidas.remove();
            }
        }
        oferecidas.first();
        // The choice comes back through the cursor: perguntarSeparacao gets the set on its first
        // row, and the row current afterwards is the chosen condition. No item found, no callback
        // set and a "no" all count as a refusal.
        if (!algumItem || !perguntarSeparacao || !perguntarSeparacao(oferecidas)) {
            estadoSeparacao = SeparacaoRecusada;
            return true;
        }

        estadoSeparacao = SeparacaoFeita;
        const int escolhida = inteiroDe(oferecidas, "FCOMPRA_CODFORMADECOMPRA");
        const QString escolhidaFornec = textoDe(oferecidas, "FCOMPRA_CODFORMADECOMPRAFORNEC");
        const QString escolhidaDescricao = textoDe(oferecidas, "FCOMPRA_DESCRICAO");
        // From here recordCount() and rowAt() are meant to see just the rows of the chosen
        // condition. The code and the field index are captured by value, so moving the cursor of
        // oferecidas later doesn't affect the filter.
        itensCondicao.setFilter([escolhida, iCod = itensCondicao.fieldIndex(s("FCOMPRA_CODFORMADECOMPRA"))](
                                    const ds::Row &r) { return r.asInteger(iCod) == escolhida; });
        // An item found twice in the chosen condition moves once.
        QSet<int> itensDaCondicao;
        for (int i = 0; i < itensCondicao.recordCount(); ++i)
            itensDaCondicao.insert(itensCondicao.rowAt(i).asInteger(s("CODITEMPEDIDO")));

        // Compares distinct items with the items of the order. Rows for items 10, 10 and 11 give
        // 2: an order of two items changes condition as a whole, while one of three is split.
        if (itensDaCondicao.size() == cdsItemPedido.recordCount()) {
            visao.ExibeMensagem(s("AVIS"),
                                s("A condição de pagamento do pedido atual será alterada para \"") + escolhidaDescricao
                                    + s("\", pois todos os produtos\r\nda cesta de compras pertencem a esta condição."
                                        "\r\r\nObservação: O pedido não será separado!"),
                                visao.legenda());
            tomarCondicao(cdsPedido, escolhidaFornec);
            reprecificar(cdsPedido, cdsItemPedido);
        } else {
            // The second order starts as a copy of the current one, so customer, branch and dates
            // carry over. Codes, number and condition are replaced further down.
            vazioComo(cdsPedidoOutrasCondicoes, cdsPedido);
            anexar(cdsPedidoOutrasCondicoes, cdsPedido.current());
            vazioComo(cdsItemPedidoOutrasCondicoes, cdsItemPedido);
            QSet<int> movidos;
            for (int i = 0; i < itensCondicao.recordCount(); ++i) {
                const int codItem = itensCondicao.rowAt(i).asInteger(s("CODITEMPEDIDO"));
                if (movidos.contains(codItem))
                    continue;
                movidos.insert(codItem);
                anexar(cdsItemPedidoOutrasCondicoes, itensCondicao.rowAt(i));
                // The item is found by its old CODITEMPEDIDO, so this must happen before the new
                // item codes are given out below. Appending and removing in the same step keeps
                // each item in exactly one of the two orders.
                if (cdsItemPedido.locate(s("CODITEMPEDIDO"), ds::Value(qint64(codItem))))
                    cdsItemPedido.remove();
            }

            // The order keeps its condition.
            if (inteiroDe(cdsPedido, "CODFORMACOMPRA") < 1) {
                // Without a condition there is nothing to price by, so only the totals are taken
                // again. The moved items are already gone from cdsItemPedido, so they no longer
                // count.
                cdsPedido.edit();
                cdsPedido.fieldByName(s("PESOTOTAL")).setMoney(pesoTotalItens());
                cdsPedido.fieldByName(s("VALORTOTAL")).setMoney(valorTotalItens());
                cdsPedido.fieldByName(s("PRAZOESTIMADO")).setString(QString());
                cdsPedido.post();
            } else {
                reprecificar(cdsPedido, cdsItemPedido);
            }

            // Codes of the second order: the next ones, or one further when
            // the order itself has not been stored and holds the next code.
            const int proximoCod = pedido->proximoCodPedido();
            // Called before the next number is read, as iniciarPedidoNovo() also does.
            usuario->exibirUsuario();
            const int proximoNumero = usuario->getNumProxPedido();
            // With 120 as the next code and the order itself holding 120, the second order gets
            // 121 and the number after the next. If the order is stored as 118, the second takes
            // 120 and the next number as it is.
            const bool naoGravado = proximoCod == inteiroDe(cdsPedido, "CODPEDIDO");
            const int codSegundo = naoGravado ? proximoCod + 1 : proximoCod;
            cdsPedidoOutrasCondicoes.edit();
            cdsPedidoOutrasCondicoes.fieldByName(s("CODPEDIDO")).setInteger(codSegundo);
            cdsPedidoOutrasCondicoes.fieldByName(s("NUMPEDIDO")).setInteger(naoGravado ? proximoNumero + 1
                                                                                     : proximoNumero);
            cdsPedidoOutrasCondicoes.fieldByName(s("FORMADECOMPRA")).setString(QString());
            cdsPedidoOutrasCondicoes.fieldByName(s("TIPOFATURAMENTO")).setString(QString());
            cdsPedidoOutrasCondicoes.post();
            for (cdsItemPedidoOutrasCondicoes.first(); !cdsItemPedidoOutrasCondicoes.eof();
                 cdsItemPedidoOutrasCondicoes.next()) {
                cdsItemPedidoOutrasCondicoes.edit();
                cdsItemPedidoOutrasCondicoes.fieldByName(s("CODPEDIDO")).setInteger(codSegundo);
                // New item codes come from the counter that ativar() set, and each use advances
                // it. The old codes belonged to the rows removed from the first order.
                cdsItemPedidoOutrasCondicoes.fieldByName(s("CODITEMPEDIDO")).setInteger(proximoCodItemPedido++);
                cdsItemPedidoOutrasCondicoes.post();
            }
            // The condition is set before the prices, since reprecificar() reads it from this row.
            tomarCondicao(cdsPedidoOutrasCondicoes, escolhidaFornec);
            reprecificar(cdsPedidoOutrasCondicoes, cdsItemPedidoOutrasCondicoes);

            // Both orders are saved together.
            anexar(cdsPedido, cdsPedidoOutrasCondicoes.current());
            // Items of both orders now share cdsItemPedido and are told apart by CODPEDIDO alone,
            // which is why that field had to be filled first.
            for (int i = 0; i < cdsItemPedidoOutrasCondicoes.recordCount(); ++i)
                anexar(cdsItemPedido, cdsItemPedidoOutrasCondicoes.rowAt(i));
        }
        itensCondicao.clearFilter();
        // Set only after all steps have succeeded, and in both outcomes: also when the whole order
        // changed condition and no second one exists.
        _flagDividirPedido = true;
        return true;
    } catch (const std::exception &e) {
        visao.ExibeMensagem(s("ERRO"),
                            s("Erro ao separar os produtos em outras Condições de pagamento num novo pedido!") + kMotivo
                                + core::errorText(e),
                            visao.legenda());
        return false;
    }
}

// Stores all rows of cdsPedido and cdsItemPedido in one call and closes the screen. The last
// argument of gravarPedidos() is the row count while the order is unsaved, so 2 after a split, and
// 1 for an order already stored.
bool TelaPedido::salvarPedidoseFecharTela()
{
    const QString naoFinalizado = s("\r\nPedido não finalizado!");
    try {
        // A stored order advances the number once: for the second order, or
        // (kept as it always was) for nothing when the whole order moved.
        gravarPedidos(cdsPedido, cdsItemPedido, pedidoNaoGravado ? cdsPedido.recordCount() : 1);
        // Reached only when gravarPedidos() has returned without an exception. The flag below also
        // makes podeFechar() agree without asking.
        pedidoNaoGravado = false;
        flagEnviarPedido = 1;
    } catch (const FalhaGravacao &falha) {
        QString texto;
        // The failed stage picks the text. Confirmacao leaves it empty, which leads to the general
        // message with the exception's own text.
        switch (falha.etapa) {
        case EtapaGravacao::Pedido:
            texto = s("Não foi possível gravar o pedido no banco de dados!") + naoFinalizado;
            break;
        case EtapaGravacao::Itens:
            texto = s("Não foi possível gravar os itens do pedido no banco de dados!") + naoFinalizado;
            break;
        case EtapaGravacao::Numero:
            texto = s("Não foi possível incrementar o número do próximo pedido na base de dados!") + naoFinalizado;
            break;
        case EtapaGravacao::Confirmacao:
            break;
        }
        if (texto.isEmpty())
            visao.ExibeMensagem(s("ERRO"),
                                s("Erro ao finalizar o pedido em outras Condições de pagamento!") + kMotivo
                                    + QString::fromStdString(falha.what()),
                                visao.legenda());
        else
            visao.ExibeMensagem(s("ERRO"), texto, s("Pedidos"));
    } catch (const std::exception &e) {
        visao.ExibeMensagem(s("ERRO"),
                            s("Erro ao finalizar o pedido em outras Condições de pagamento!") + kMotivo
                                + core::errorText(e),
                            visao.legenda());
    }
    // The screen closes after a failure too, and the result then tells the caller whether the
    // orders were stored.
    visao.fechar();
    return flagEnviarPedido == 1;
}

} // namespace pedidotela
