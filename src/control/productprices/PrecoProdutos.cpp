/*
 * Keeps the local price list PRECOPRODUTO filled and puts the current condition's discounts and
 * terms into it, with the heavy work left to stored procedures. PrepararPrecoProduto is the way
 * in: it compares the wanted price and stock groups with the key kept in the system parameters,
 * and calls carregarPrecoProduto when they differ or the list is empty. The discount and term
 * updates share executarCondicao, and send the purchase mode and billing type held by the object,
 * so both setters must run before them.
 */
#include "control/productprices/PrecoProdutos.h"

#include "core/ErrorText.h"
#include "foundation/config/Configuracao.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/utils/Messages.h"
#include "model/common/Pacotes.h"
#include "model/purchasemodes/FormasDeCompra.h"

Q_MODEL_PACKAGE("_ProductPrices", "z8VERSAO=1.30.2.11")

namespace {

const QString MensagemGrupoPreco = QStringLiteral(
    "Erro ao recuperar a informação de preços, possivelmente\r\n"
    "existe mais de um grupo de preço válido para a condição comercial selecionada!\r\n\r\nMotivo: ");

// Runs at the end of the scope, also when it is left by an exception.
template<typename F>
struct AoSair
{
    // Runs inside a destructor, which is noexcept by default: an exception that leaves f ends the
    // program, so the callable has to catch its own.
    F f;
    ~AoSair() { f(); }
};
// The deduction guide lets AoSair x{lambda} compile in C++17, where an aggregate does not deduce F
// by itself.
template<typename F>
AoSair(F) -> AoSair<F>;

} // namespace

PrecoProduto::PrecoProduto()
{
    usar(m_dm.sqlPrecoProduto);
}

void PrecoProduto::setCodFormadeCompra(int codFormaDeCompra)
{
    m_codFormaDeCompra = codFormaDeCompra;
    FormadeCompra forma;
    forma.dadosFormadeCompra(codFormaDeCompra);
    const int tipo = int(forma.getTipoFormaDeCompra());
    m_tipoFormaDeCompra = tipo == -1 ? 255 : tipo;
}

int PrecoProduto::getCodGrupoPreco(int codCliente, int codFilial)
{
    try {
        // The member is assigned after the call has returned, so a failed query leaves the group
        // of the last successful one in place.
        const QVariant grupo = m_dm.spBuscaCodGrupoPrecoValido.escalar(
            {{"P_CODCLIENTE", codCliente}, {"P_CODFILIAL", codFilial}});
        m_codGrupoPreco = grupo.isValid() ? grupo.toInt() : -1;
    } catch (const std::exception &e) {
        throw entity::Erro(MensagemGrupoPreco + core::errorText(e) + QStringLiteral("\r\n\r\n")
                           + QStringLiteral("Entre em contato com o responsável pelo suporte técnico!"));
    }
    return m_codGrupoPreco;
}

int PrecoProduto::PrepararPrecoProduto(int codFilial, int codCliente, bool avisar)
{
    // Every exit leaves the branch and compaction in the configuration.
    const AoSair salvarConfiguracao{[codFilial] {
        try {
            Configuracao::Ref configuracao;
            configuracao->FILIAL = codFilial;
            configuracao->COMPACTAR = QStringLiteral("SIM");
            configuracao->Gravar();
        } catch (const std::exception &e) {
            Utils::gravarLog(QStringLiteral("[ERRO] PrecoProduto::PrepararPrecoProduto: ") + core::errorText(e));
        }
    }};

    const int grupo = getCodGrupoPreco(codCliente, codFilial);
    readSysParams();
    // The list also carries the stock of one stock group: a branch of the
    // same price group with another stock group does not reuse it.
    const auto grupoEstoque = [&](int filial, int cliente) {
        return m_dm.spBuscaGrupoEstoqueValido.escalar({{"P_CODFILIAL", filial}, {"P_CODCLIENTE", cliente}});
    };
    // FILIAL and CLIENTE are here the pair the list was last built for, which is why this
    // comparison has to follow readSysParams and come before they are overwritten below.
    const bool outroEstoque = grupoEstoque(codFilial, codCliente) != grupoEstoque(FILIAL, CLIENTE);
    // With group 3 wanted and 3 cached, 1200 rows counted and the same stock group, the list is
    // reused. A cached group of 2, a count of 0 or another stock group leads to a rebuild.
    if (GRUPOPRECO != grupo || QUANTIDADEPRECOPRODUTO <= 0 || outroEstoque) {
        carregarPrecoProduto(codFilial, codCliente);
        // The key is written after the rebuild has succeeded. A failed one throws before this
        // line, and the count it sets to 0 makes the next call rebuild.
        defaultSysParams();
        GRUPOPRECO = grupo;
        CLIENTE = codCliente;
        FILIAL = codFilial;
        writeSysParams();
    }
    readSysParams();
    int resultado = QUANTIDADEPRECOPRODUTO;
    // Without avisar an empty list gives its plain count and no message, so callers have to test
    // for <= 0 and not for -1.
    if (resultado <= 0 && avisar) {
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Nenhum produto disponível para a condição comercial selecionada!"),
                        QStringLiteral("Aviso"));
        resultado = -1;
    }
    return resultado;
}

int PrecoProduto::carregarPrecoProduto(int codFilial, int codCliente)
{
    FormadeCompra mix;
    // The row count doubles as the existence flag sent to the procedure: 1 sends the mode's own
    // code and 1, while 0 sends -1 and 0.
    const int linhas = mix.dadosFormadeCompra(mix.codigoQuorvelMix());
    try {
        m_dm.spAtualizaPrecoProduto.executar({{"P_CODCLIENTE", codCliente},
                                              {"P_CODFILIAL", codFilial},
                                              {"P_CODFORMADECOMPRA", linhas > 0 ? mix.getCodFormadeCompra() : -1},
                                              {"P_EXISTEQUORVELMIX", linhas},
                                              {"P_TIPODESCONTO", mix.getTipoDesconto()}});
    } catch (const std::exception &e) {
        // Taken before the recovery steps, whose own failures are just logged, so the caller gets
        // the reason of the failed rebuild.
        const QString motivo = core::errorText(e);
        // Never a list the cache could trust: empty, counted 0, indexes on.
        for (const model::Comando *passo : {&m_dm.spPreparaIndices, &m_dm.qryEsvaziaPrecoProduto, &m_dm.qryZeraQuantidade}) {
            // Caught per step, so that a failure to switch the indexes on does not keep the list
            // from being emptied or its count from being zeroed.
            try {
                passo->executar(passo == &m_dm.spPreparaIndices ? model::Parametros{{"P_FLAG", 2}} : model::Parametros{});
            } catch (const std::exception &falha) {
                Utils::gravarLog(QStringLiteral("[ERRO] PrecoProduto::carregarPrecoProduto: ") + core::errorText(falha));
            }
        }
        Utils::ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("Não foi possível atualizar a informação de estoque!"),
                        QStringLiteral("Atenção"));
        throw entity::Erro(motivo);
    }
    // The count is the one stored in the system parameters; the list itself is not counted here.
    const int lidas = readSysParams();
    return lidas > 0 ? QUANTIDADEPRECOPRODUTO : 0;
}

int PrecoProduto::atualizaPrecoProdutoSAP()
{
    try {
        iniciaTransacao();
        m_dm.spAtualizaPrecoProdutoSAP.executar();
        comitTransacao();
    } catch (const std::exception &e) {
        // Read before the rollback, whose own error is swallowed so that it cannot replace the
        // first one.
        const QString motivo = core::errorText(e);
        try {
            rollBackTransacao();
        } catch (const std::exception &) {
        }
        throw entity::Erro(motivo);
    }
    return 0;
}

int PrecoProduto::montarListaDescontoSAP(const QString &codFormaDeCompraFornec, int codCliente)
{
    // A failure is shown here and turned into -1, where the neighbouring updates throw; callers
    // must test the result.
    try {
        m_dm.spCarregaDescontosPedidos.executar(
            {{"I_CODCLIENTE", codCliente}, {"I_CODFORMADECOMPRAFORNEC", codFormaDeCompraFornec}});
        return 0;
    } catch (const std::exception &e) {
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível recuperar os descontos da condição de pagamento do pedido!Motivo: ")
                            + core::errorText(e),
                        QStringLiteral("Atenção"));
        return -1;
    }
}

void PrecoProduto::executarCondicao(const QString &procedimento, model::Parametros extra)
{
    // The placeholders are built from the parameter names in the order given, so two parameters A
    // and B give "EXECUTE PROCEDURE X(:A, :B)". A procedure takes its arguments by position, hence
    // callers must list them in the order it declares.
    QStringList marcas;
    model::Parametros parametros = std::move(extra);
    for (const model::Parametro &p : parametros)
        marcas << u':' + p.nome;
    try {
        iniciaTransacao();
        model::Comando(QStringLiteral("EXECUTE PROCEDURE ") + procedimento + u'(' + marcas.join(QStringLiteral(", ")) + u')')
            .executar(parametros);
        comitTransacao();
    } catch (const std::exception &e) {
        const QString motivo = core::errorText(e);
        try {
            rollBackTransacao();
        } catch (const std::exception &) {
        }
        throw entity::Erro(motivo);
    }
}

int PrecoProduto::atualizaDescontoPrecoProduto()
{
    executarCondicao(QStringLiteral("ATUALIZADESCONTOPRECOPRODUTO"),
                     {{"P_CODFORMADECOMPRA", m_codFormaDeCompra}, {"P_CODTIPOFATURAMENTO", m_codTipoFaturamento}});
    return 0;
}

int PrecoProduto::atualizaPrazoPrecoProduto()
{
    executarCondicao(QStringLiteral("ATUALIZAPRAZOPRECOPRODUTO"),
                     {{"P_CODFORMADECOMPRA", m_codFormaDeCompra}, {"P_CODTIPOFATURAMENTO", m_codTipoFaturamento}});
    return 0;
}

int PrecoProduto::atualizaDescontoePrazoJuntos()
{
    executarCondicao(QStringLiteral("ATUPRAZODESCONTOPRECOPRODUTO"),
                     {{"P_CODFORMADECOMPRA", m_codFormaDeCompra}, {"P_CODTIPOFATURAMENTO", m_codTipoFaturamento}});
    return 0;
}

int PrecoProduto::atualizaDescontoApontador(int nivelCliente)
{
    executarCondicao(QStringLiteral("APLICA_DESCONTO_APONTADOR"), {{"P_NIVEL_CLIENTE", nivelCliente},
                                                                  {"P_CODTIPOFATURAMENTO", m_codTipoFaturamento},
                                                                  {"P_CODFORMADECOMPRA", m_codFormaDeCompra}});
    return 0;
}

void PrecoProduto::atualizaDescontoPrazoUnico()
{
    executarCondicao(QStringLiteral("ATUDESCONTOPRAZOUNICO"),
                     {{"P_CODFORMADECOMPRA", m_codFormaDeCompra}, {"P_CODTIPOFATURAMENTO", m_codTipoFaturamento}});
}

int PrecoProduto::atualizaDescontoPrazoUnicoSAP(int codCliente)
{
    executarCondicao(QStringLiteral("ATUDESCONTOPRAZOUNICO_SAP"), {{"P_CODCLIENTE", codCliente},
                                                                  {"P_CODFORMADECOMPRA", m_codFormaDeCompra},
                                                                  {"P_CODTIPOFATURAMENTO", m_codTipoFaturamento}});
    return 0;
}

int PrecoProduto::excluirPrecoProduto()
{
    removerTabela(QStringLiteral("PrecoProduto"));
    return excluirPrecoProdutoTEMP();
}

int PrecoProduto::excluirPrecoProdutoTEMP()
{
    removerTabela(QStringLiteral("PrecoProdutoTemp"));
    return 0;
}

// Hands a table the catalogue knows to the load-table removal, which drops
// load tables (TMP_) only and refuses any other name with a log line.
void PrecoProduto::removerTabela(const QString &tabela)
{
    if (buscaDescricao(tabela) <= 0)
        return;
    // The removal takes no argument and works on the name set here, so this call has to come
    // first.
    setNomeTabelaTemporaria(tabela);
    apagaTabelaTemporaria();
}
