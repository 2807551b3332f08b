/*
 * Checks an order's commercial conditions and totals, tests it against the limits of its payment
 * condition, and writes header and items in one database transaction. The two key handlers and the
 * automatic save all pass through pedidoOK, which refreshes the header before checking it. From
 * there the save goes down through gravarPedidos, which owns the transaction and the undo of the
 * data sets, to gravarPedidosNaTransacao, which runs the steps. Failures travel up as
 * FalhaGravacao carrying the failed step, and salvarPedidoAutomatico turns them into a message.
 * The flags pedidoValidado and pedidoNaoGravado carry state between calls, so the order in which
 * they are set matters.
 */
#include "screens/order/presenter/TelaPedido.h"

#include "control/ordercontroller/controladorPedidos.h"
#include "core/ErrorText.h"
#include "core/RegionalFormat.h"
#include "foundation/config/Configuracao.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/dataset/DataPacket.h"
#include "foundation/dataset/Provider.h"
#include "foundation/utils/PackageAbi.h"
#include "model/desconto/Descontos.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "model/usuarios/Usuarios.h"

namespace pedidotela {

namespace {

const QString kFecharEEditar =
    QStringLiteral("Clique no botão \"F10 Fechar\" e edite ou crie um novo pedido novamente!");
// Used both when the number update reports a nonzero result and when that step throws, so the user
// sees one text for either case.
const QString kNumeroNaoAvancado =
    QStringLiteral("Não foi possível incrementar o número do próximo pedido na base de dados!");

bool comLinhas(const ds::DataSet &d) { return d.isActive() && !d.isEmpty(); }

ds::Field campo(ds::DataSet &d, const char *nome) { return d.fieldByName(QString::fromLatin1(nome)); }

// Key of the list's current row; -1 when the list is closed, empty or the key null.
int chaveAtual(const ds::DataSet &lista, const char *nome)
{
    // A closed or empty list has no current row to read, so this test must come before current().
    if (!comLinhas(lista))
        return -1;
    const int c = lista.fieldIndex(QString::fromLatin1(nome));
    const ds::Row r = lista.current();
    // A missing column gives a negative index; the short circuit keeps it from reaching isNull or
    // asInteger.
    return c < 0 || r.isNull(c) ? -1 : r.asInteger(c);
}

// A data set as it was: rows, change log and current record.
class Retrato
{
public:
    // Keeps a reference, so the data set must outlive the snapshot. A data set that is closed here
    // is remembered as closed, and restaura then leaves it alone.
    explicit Retrato(ds::DataSet &d) : m_d(d), m_ativo(d.isActive())
    {
        if (m_ativo) {
            m_pacote = d.data();
            m_recNo = d.recNo();
        }
    }
    void restaura()
    {
        if (!m_ativo)
            return;
        // Rows go back before the position, because the record number only has meaning within the
        // restored rows.
        m_d.setData(m_pacote);
        m_d.setRecNo(m_recNo);
    }

private:
    ds::DataSet &m_d;
    bool m_ativo;
    ds::DataPacket m_pacote;
    int m_recNo = 0;
};

// Applies the data set's pending changes in the transaction; a refused change throws.
void aplicar(ds::Provider &provedor, ds::DataSet &dados, db::Transaction &transacao)
{
    // A closed data set counts as having nothing to write, not as an error.
    if (!dados.isActive())
        return;
    ds::Resolver &r = provedor.resolver();
    r.setOnUpdateError(ds::Resolver::raiseError());
    // The screen is the only writer of its order while it is open.
    r.setUpdateMode(ds::UpdateMode::WhereKeyOnly);
    r.applyUpdates(dados, transacao, 0);
}

// Ending for a message that already holds the number: 1 gives "1 item da fatura.", while 5 gives
// "5 itens da fatura.".
QString terminacaoItens(int limite)
{
    return limite == 1 ? QStringLiteral(" item da fatura.") : QStringLiteral(" itens da fatura.");
}

} // namespace

// True when the payment condition has no key of its own and so must be text. A loaded list decides
// by its current row, where a null key comes back as -1. Otherwise the order header decides, and
// there zero and negative codes count as typed too. With neither available the answer is true.
bool TelaPedido::condicaoDigitadaEscolhida() const
{
    if (comLinhas(cdsTV))
        return chaveAtual(cdsTV, "CODFORMADECOMPRA") < 0;
    // Conditions not loaded: the order's own.
    if (!comLinhas(cdsPedido))
        return true;
    const int c = cdsPedido.fieldIndex(QStringLiteral("CODFORMACOMPRA"));
    const ds::Row r = cdsPedido.current();
    return c < 0 || r.isNull(c) || r.asInteger(c) <= 0;
}

// ---- Required conditions and header totals -----------------------------------

bool TelaPedido::pedidoOK(const QString &verbo)
{
    // The refresh can throw as well as the checks; both end in a message and false, so callers
    // need no handling of their own.
    try {
        // Without an order the result is false and no message appears.
        if (!comLinhas(cdsPedido))
            return false;
        // Must run before the checks, which read the header fields as this call leaves them.
        atualizaInformacoesPedido();
        QString falta;
        // Only the first missing condition is reported, in the order client, branch, class,
        // payment. A payment condition passes with a positive code or with nonblank text, so a
        // typed one stored as code -1 plus its text is accepted.
        if (campo(cdsPedido, "CODCLIENTE").asInteger() <= 0)
            falta = QStringLiteral("É necessário selecionar um Cliente antes de ");
        else if (campo(cdsPedido, "CODFILIAL").asInteger() <= 0)
            falta = QStringLiteral("É necessário selecionar uma Filial antes de ");
        else if (campo(cdsPedido, "CODTIPOFATURAMENTO").asInteger() <= 0)
            falta = QStringLiteral("É necessário selecionar uma Classe de condição antes de ");
        else if (campo(cdsPedido, "CODFORMACOMPRA").asInteger() <= 0
                 && campo(cdsPedido, "FORMADECOMPRA").asString().trimmed().isEmpty())
            falta = QStringLiteral("É necessário selecionar ou digitar uma Condição de pagamento antes de ");
        if (falta.isEmpty())
            return true;
        visao.ExibeMensagem(QStringLiteral("AVIS"), falta + verbo + QStringLiteral(" o pedido!"), visao.legenda());
        return false;
    } catch (const std::exception &e) {
        visao.ExibeMensagem(QStringLiteral("ERRO"),
                            QStringLiteral("Erro ao ") + verbo + QStringLiteral(" as Condições comerciais do pedido!")
                                + QStringLiteral("\r\r\n") + kFecharEEditar + QStringLiteral("\r\r\nMotivo: ")
                                + core::errorText(e),
                            visao.legenda());
        return false;
    }
}

// Brings the header totals in line with the product rows. When the basket has no rows, totals and
// delivery text are cleared, so that no figures from removed items stay behind.
void TelaPedido::atualizaInformacoesPedido()
{
    if (!comLinhas(cdsPedido))
        return;
    if (comLinhas(cdsItemPedidoProduto)) {
        setCondicoesComerciaisNoPedido();
        cdsPedido.edit();
        campo(cdsPedido, "PESOTOTAL").setMoney(pesoTotalItens());
        campo(cdsPedido, "VALORTOTAL").setMoney(cdsItemPedidoProduto.sumMoney(QStringLiteral("PRECOFINAL")));
        // At most 60 characters are kept; a text of 75 loses its last 15.
        campo(cdsPedido, "PRAZOESTIMADO").setString(visao.texto(Controle::Prazo).left(60));
    } else {
        cdsPedido.edit();
        campo(cdsPedido, "VALORTOTAL").setMoney(core::Money());
        campo(cdsPedido, "PESOTOTAL").setMoney(core::Money());
        campo(cdsPedido, "PRAZOESTIMADO").setString(QString());
    }
    cdsPedido.post();
}

// ---- Limits of the payment condition ------------------------------------------

bool TelaPedido::passouValorMinimo(bool mostrarMensagens)
{
    // The outcome of the limits goes into this status, not into the return value: 1 means no limit
    // was found broken, 101 and 102 value too low or too high, 103 and 104 too few or too many
    // items. The method returns false only when there is nothing to validate.
    int status = 1;
    bool resultado = true;
    const auto aviso = [&](const QString &texto) {
        if (mostrarMensagens)
            visao.ExibeMensagem(QStringLiteral("AVIS"), texto, visao.legenda());
    };
    // Is -1 for a typed condition, which then skips the limit check and keeps status 1 without a
    // message.
    const int condicao = chaveAtual(cdsTV, "CODFORMADECOMPRA");
    if (!cdsTV.isActive() || !comLinhas(cdsItemPedido) || !comLinhas(cdsPedido)) {
        if (mostrarMensagens)
            visao.ExibeMensagem(QStringLiteral("INFO"),
                                QStringLiteral("Não é possível validar o pedido, pois nenhum produto foi adicionado a "
                                               "cesta de compras!"),
                                visao.legenda());
        resultado = false;
    } else if (condicao > 0) {
        int qMin = 0, qMax = 0;
        core::Money vMin, vMax;
        const QString fornec =
            formaDeCompra->dadosFormadeCompra(condicao) > 0 ? formaDeCompra->getCodFormadeCompraFornec() : QString();
        // A result below 1 means no limits are known for this condition; the user is told and the
        // status stays 1.
        if (desconto->retornaValorQuantidadeMimMaxSAP(fornec, qMin, qMax, vMin, vMax) < 1) {
            aviso(QStringLiteral("Não foram definidas as informações de quantidade e valores mínimos e máximos da "
                                 "condição de pagamento!\r\r\nDúvidas, entre em contato com o responsável pelo suporte "
                                 "técnico!"));
        } else {
            const core::RegionalFormat &rf = core::RegionalFormat::current();
            const core::Money valor = campo(cdsPedido, "VALORTOTAL").asMoney();
            // Counts rows, not quantities: two rows of ten pieces each are 2.
            const int itens = cdsItemPedido.recordCount();
            QString falha;
            // The first broken limit wins, values before item counts. With a minimum of 500 and a
            // maximum of 0, an order of 450 gets 101, while one of 800 goes on to the item checks,
            // because a maximum of zero means no upper limit. The same holds for a qMax below 1.
            if (valor < vMin) {
                status = 101;
                falha = QStringLiteral("O valor do pedido é inferior ao valor mínimo da fatura que é de ")
                        + rf.formatCurrency(vMin) + u'.';
            } else if (vMax > core::Money() && valor > vMax) {
                status = 102;
                falha = QStringLiteral("O valor do pedido é superior ao valor máximo da fatura que é de ")
                        + rf.formatCurrency(vMax) + u'.';
            } else if (itens < qMin) {
                status = 103;
                falha = QStringLiteral("A quantidade de itens do pedido é inferior a quantidade mínima de ")
                        + QString::number(qMin) + terminacaoItens(qMin);
            } else if (qMax >= 1 && itens > qMax) {
                status = 104;
                falha = QStringLiteral("A quantidade de itens do pedido é superior a quantidade máxima de ")
                        + QString::number(qMax) + terminacaoItens(qMax);
            }
            if (status != 1)
                aviso(falha + QStringLiteral("\r\nO pedido poderá ser recusado pelo faturamento e os descontos e os "
                                             "prazos não serão válidos."));
            else
                aviso(QStringLiteral("O pedido atende a quantidade e valores mínimos e máximos da condição de "
                                     "pagamento!\r\nOs descontos e os prazos do pedido serão válidos!"));
        }
    }
    // The status is stored even when messages are off, which is what the automatic save relies on.
    if (comLinhas(cdsPedido)) {
        cdsPedido.edit();
        campo(cdsPedido, "CODSTATUSPEDIDO").setInteger(status);
        cdsPedido.post();
    }
    return resultado;
}

// ---- F11 and F9 -----------------------------------------------------------------

void TelaPedido::F11()
{
    // pedidoOK is asked only when the key is enabled, so a disabled key shows no message.
    if (!visao.habilitado(Controle::F11) || !pedidoOK(QStringLiteral("validar")))
        return;
    visao.pararTimerPesquisa();
    visao.setHabilitado(Controle::F12, false);
    salvarCacheQuantidades();
    prepararPesquisa();
    atualizaCestaItensProdutos();
    // Totals must be refreshed after the basket is rebuilt and before passouValorMinimo, which
    // compares the stored VALORTOTAL.
    atualizaInformacoesPedido();
    aplicarDescontoPrazo(3);
    passouValorMinimo(true);
    // Set even if a limit was broken: it records that the user has seen the result, and F9 then
    // skips its reminder. itensAlteradosPeloUsuario clears it again.
    pedidoValidado = true;
}

void TelaPedido::F9()
{
    if (!visao.habilitado(Controle::F9))
        return;
    fecharResultado();
    // The split by other conditions is tried only on an order that passed the check, and a false
    // from either one ends F9 before anything is saved.
    if (!pedidoOK(QStringLiteral("finalizar")) || !separaProdutosOutrasCondicoes())
        return;
    // A divided order has its own way of saving and closing, so none of the steps below run for
    // it.
    if (_flagDividirPedido) {
        salvarPedidoseFecharTela();
        return;
    }
    salvarCacheQuantidades();
    visao.pararTimerPesquisa();
    visao.setHabilitado(Controle::F12, false);
    // With F11 disabled the reminder would be pointless, since F11() returns at once in that
    // state.
    if (!pedidoValidado && visao.habilitado(Controle::F11)) {
        Configuracao::Ref configuracao;
        if (configuracao->MOSTRARMENSAGEMVALIDACAO == QLatin1String("S")) {
            QString mostrar;
            const bool validar = visao.lembreteValidacao(mostrar);
            // The answer may be a text of this package: the settings keep a copy.
            configuracao->MOSTRARMENSAGEMVALIDACAO = Utils::detail::ownedCopy(mostrar);
            configuracao->Gravar();
            if (validar)
                F11();
        }
    }
    if (!comLinhas(cdsItemPedido)) {
        visao.ExibeMensagem(QStringLiteral("INFO"), QStringLiteral("Nenhum produto adicionado a cesta de compras!"),
                            visao.legenda());
        return;
    }
    prepararPesquisa();
    atualizaQuantidadeProdutos(true);
    atualizaInformacoesPedido();
    atualizaCestaItensProdutos();
    // The send flag is set before closing and only after a true result; on false the form stays
    // open with the order in it.
    if (salvarPedidoAutomatico()) {
        flagEnviarPedido = 1;
        visao.fechar();
    }
}

// ---- Saving ---------------------------------------------------------------------

void TelaPedido::gravarPedidosNaTransacao(ds::DataSet &pedidos, ds::DataSet &itens, int pedidosNovos)
{
    DmQuillotra &conexao = DmQuillotra::instance();
    // Runs one step and labels whatever fails in it. The hook is called inside the try, so an
    // exception from it is charged to the step it announces.
    const auto etapa = [this](EtapaGravacao e, const std::function<void()> &corpo) {
        try {
            if (aoIniciarEtapa)
                aoIniciarEtapa(e);
            // A FalhaGravacao raised by the body passes through unchanged; wrapping it again would
            // replace its own step and text.
            corpo();
        } catch (const FalhaGravacao &) {
            throw;
        } catch (const std::exception &x) {
            throw FalhaGravacao(e, e == EtapaGravacao::Numero ? kNumeroNaoAvancado : core::errorText(x));
        }
    };
    etapa(EtapaGravacao::Pedido, [&] {
        db::Transaction *transacao = conexao.transaction();
        if (!transacao)
            throw std::logic_error("the order is written only inside the connection's transaction");
        aplicar(*dspPedido, pedidos, *transacao);
    });
    // Runs between header and items within the same start and commit. Zero, as for an order
    // already stored, leaves the next number untouched.
    if (pedidosNovos > 0) {
        etapa(EtapaGravacao::Numero, [&] {
            if (usuario->atualizaProximoNumeropedido(pedidosNovos) != 0)
                throw FalhaGravacao(EtapaGravacao::Numero, kNumeroNaoAvancado);
        });
    }
    etapa(EtapaGravacao::Itens, [&] { aplicar(*dspItemPedido, itens, *conexao.transaction()); });
}

// Either everything is written or both data sets return to their state before the call, pending
// changes included, so the save can be tried again. Each failure leaves as FalhaGravacao.
void TelaPedido::gravarPedidos(ds::DataSet &pedidos, ds::DataSet &itens, int pedidosNovos)
{
    DmQuillotra &conexao = DmQuillotra::instance();
    // Taken before the transaction starts, because applying the updates works on these same data
    // sets.
    Retrato antesPedidos(pedidos), antesItens(itens);
    try {
        conexao.startTransaction();
    } catch (const std::exception &e) {
        // Nothing was applied yet, so there is neither a rollback nor a restore to do.
        throw FalhaGravacao(EtapaGravacao::Pedido, core::errorText(e));
    }
    try {
        gravarPedidosNaTransacao(pedidos, itens, pedidosNovos);
        if (aoIniciarEtapa)
            aoIniciarEtapa(EtapaGravacao::Confirmacao);
        conexao.commit();
    } catch (const std::exception &e) {
        try {
            conexao.rollback();
        } catch (const std::exception &) {
            // A failed rollback leaves the engine's transaction rolled back too.
        }
        antesPedidos.restaura();
        antesItens.restaura();
        // Step failures keep their label; anything else caught here comes from the hook or the
        // commit and is reported as Confirmacao.
        if (const auto *falha = dynamic_cast<const FalhaGravacao *>(&e))
            throw *falha;
        throw FalhaGravacao(EtapaGravacao::Confirmacao, core::errorText(e));
    }
}

bool TelaPedido::gravarAposAlteracaoCesta()
{
    return salvarPedidoAutomatico();
}

void TelaPedido::itensAlteradosPeloUsuario()
{
    // Changed items make an earlier validation stale, and the split state goes back to its
    // starting value.
    pedidoValidado = false;
    estadoSeparacao = SeparacaoNaoPerguntada;
}

// False means the save was refused or failed. True also covers the cases where nothing was
// written, so callers may read it as leave to continue, not as proof of a write.
bool TelaPedido::salvarPedidoAutomatico()
{
    // A new order still waiting for its first item is not stored while its basket is empty.
    if (aguardandoPrimeiroItem && cdsItemPedido.isActive() && cdsItemPedido.isEmpty())
        return true;
    if (!pedidoOK(QStringLiteral("salvar")))
        return true;
    const bool digitada = condicaoDigitadaEscolhida();
    const QString codigo = condicaoDigitadaNormalizada();
    // Only typed text is checked with the controller; a condition picked from the list skips this.
    if (digitada
        && !controlador->verificaCondicaoPagamentoValida(campo(cdsPedido, "CODCLIENTE").asInteger(), codigo, false)) {
        visao.ExibeMensagem(QStringLiteral("AVIS"),
                            QStringLiteral("Favor utilizar uma condição de pagamento válida (valores diferentes de "
                                           "\"Z000\" e \"Z001\")"),
                            QStringLiteral("Atenção"));
        return false;
    }

    // Copied now because the member is cleared after the write, and the value is still needed for
    // numbering.
    const bool novo = pedidoNaoGravado;
    try {
        // Only a changed header gets new times and status. The write below runs regardless, so
        // changes made to items alone are stored too.
        if (cdsPedido.changeCount() > 0) {
            passouValorMinimo(false);
            const QDateTime agora = QDateTime::currentDateTime();
            cdsPedido.edit();
            campo(cdsPedido, "HORAFINAL").setTime(agora.time());
            campo(cdsPedido, "DATAATUALIZACAO").setDateTime(agora);
            if (digitada) {
                campo(cdsPedido, "FORMADECOMPRA").setString(codigo);
                // Code and text exclude each other: a typed condition is stored as -1 with its
                // text, while a picked one such as code 12 keeps 12 and has its text emptied
                // below.
                campo(cdsPedido, "CODFORMACOMPRA").setInteger(-1);
                campo(cdsPedido, "CODFORMADECOMPRAFORNEC").setString(QString());
            }
            if (campo(cdsPedido, "CODFORMACOMPRA").asInteger() > 0)
                campo(cdsPedido, "FORMADECOMPRA").setString(QString());
            cdsPedido.post();
        }
        // A new order with one header row passes 1 and advances the number by one; an order stored
        // before passes 0.
        gravarPedidos(cdsPedido, cdsItemPedido, novo ? cdsPedido.recordCount() : 0);
    } catch (const std::exception &e) {
        visao.ExibeMensagem(QStringLiteral("ERRO"),
                            QStringLiteral("Erro ao salvar o pedido no banco de dados\r\r\n") + kFecharEEditar
                                + QStringLiteral("\r\r\nMotivo: ") + core::errorText(e),
                            visao.legenda());
        // The flags below stay as they were, so a new order is still treated as new on the next
        // attempt.
        return false;
    }
    // Stored: the number is taken; the order is in PEDIDO.
    if (novo)
        numeroAvancado = true;
    pedidoNaoGravado = false;
    aguardandoPrimeiroItem = false;
    trabalhandoNoPedido = false;
    return true;
}

} // namespace pedidotela
