/*
 * Carries out what the user starts from the main window and keeps its labels, timers, tabs and
 * positions up to date. A menu click goes through executarMenu to a table of functions and a label
 * click through clicarRotulo; both show any error an action raises. Order actions first pass
 * numbered gates, which may offer a connection and then refuse the action. The screens themselves
 * are packages that are loaded or opened, run and released again inside comFinal, so that window,
 * tag and package are restored after an error too. Most methods read the configuration through
 * cfg(), which throws while none is loaded.
 */
#include "app/principal/Principal.h"
#include "app/principal/VisaoPrincipal.h"

#include "core/ErrorText.h"
#include "core/RegionalFormat.h"
#include "exchange/importexport/ImportarExportar.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageLoader.h"
#include "model/usuarios/Usuarios.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace app {

namespace {

const QString QL = QStringLiteral("\r\n");
const QString kSuporte = QStringLiteral("Dúvidas, entre em contato como responsável pelo suporte técnico!");
const QString kSuporteErro =
    QStringLiteral("Dúvidas, favor entrar em contato com o responsável pelo suporte técnico!");
const QString kPergunta = QStringLiteral("Deseja efetuar nova conexão neste momento?");
const QString kCargaCompleta = QStringLiteral("\"Receber carga completa na próxima conexão\"");
// Matches only names containing an underscore, so "Pedido.ped" is not covered and envioRapido
// removes it separately.
const QString kMascaraEnvioRapido = QStringLiteral("*_*.*");

// Runs corpo, then final whatever happens (a failure of final while an
// error is on its way is dropped: the first error is the one reported).
template <typename Corpo, typename Final>
void comFinal(Corpo &&corpo, Final &&final)
{
    try {
        corpo();
    } catch (...) {
        try {
            final();
        } catch (...) {
        }
        throw;
    }
    // Outside the try on purpose: a failure of final after a successful corpo reaches the caller,
    // and final is not run a second time.
    final();
}

bool perguntar(const QString &texto, const QString &titulo)
{
    return Utils::messageSink().askYesNo(texto, titulo);
}

// DATAATUCARGA ("yyyy-mm-dd"); nullopt when blank or not a date.
std::optional<QDate> dataCarga(const QString &texto)
{
    // Accepts just this one format, so a date written day first is treated like a blank one.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

using Acao = void (*)(Principal &);

// A screen that leaves the main window visible; its package is unloaded after it.
void tela(Principal &p, const QString &nome, const std::optional<QVariant> &argumento = std::nullopt)
{
    // The package is unloaded even when loading it throws, so callers need no cleanup of their
    // own.
    comFinal(
        [&] {
            // Tests whether an argument was given, not its value: QVariant(0), as MenuItem7
            // passes, still selects the overload with an argument.
            if (argumento)
                p.pacotes->carregar(nome, *argumento);
            else
                p.pacotes->carregar(nome);
        },
        [&] { p.pacotes->descarregar(nome); });
}

// A screen hidden behind ocultarFormPrincipal (only on the version code 8).
void telaOcultando(Principal &p, const QString &nome)
{
    // Hidden before comFinal begins, and shown again only after tela has unloaded the package.
    // Both calls do nothing on other version codes.
    p.ocultarFormPrincipal(false);
    comFinal([&] { tela(p, nome); }, [&] { p.ocultarFormPrincipal(true); });
}

// Maps a menu component to its action. The lambdas capture nothing and receive the window as a
// parameter, so one table built on first use serves any window. A component missing here is
// ignored by executarMenu.
const QHash<QString, Acao> &acoesMenu()
{
    static const QHash<QString, Acao> acoes = {
        {QStringLiteral("mnuAtualizarDicionarios"),
         [](Principal &p) {
             // efetuarConexao takes no argument, so the mode has to be in the member before the
             // call.
             p.modoConexao = QStringLiteral("dicionario");
             p.efetuarConexao();
         }},
        {QStringLiteral("BuscarRetorno1"), [](Principal &p) { p.buscarRetorno(); }},
        {QStringLiteral("mnuConectar"), [](Principal &p) { p.conectar(); }},
        {QStringLiteral("mnuExibirConfig"), [](Principal &p) { p.exibirConfiguracoes(); }},
        {QStringLiteral("mnuFaleConosco"),
         [](Principal &p) {
             p.ocultarFormPrincipal(false);
             comFinal(
                 [&] {
                     try {
                         p.pacotes->carregar(QStringLiteral("_ContactUs"));
                     } catch (const std::exception &) {
                         // Replaces whatever the package raised with one fixed text, which
                         // executarMenu then shows; the original reason is not passed on.
                         throw Utils::Erro(QStringLiteral("Erro fazendo load no fale Conosco."));
                     }
                 },
                 [&] {
                     // The package goes first and the window comes back second, the same order as
                     // in telaOcultando.
                     p.pacotes->descarregar(QStringLiteral("_ContactUs"));
                     p.ocultarFormPrincipal(true);
                 });
         }},
        {QStringLiteral("Importarcargatxt1"), [](Principal &p) { p.importarArquivosCargaZip(); }},
        {QStringLiteral("Importarbancodedados1"), [](Principal &p) { p.importarBancoDeDados(); }},
        {QStringLiteral("mnuCargaCompleta"), [](Principal &p) { p.cargaCompleta(); }},
        {QStringLiteral("mnuSair"), [](Principal &p) { p.fecharJanela(); }},
        {QStringLiteral("mnuTransmitir"), [](Principal &p) { p.enviarPedidos(); }},
        {QStringLiteral("mnuImportacaorapida"), [](Principal &p) { p.envioRapido(); }},
        {QStringLiteral("mnuCopiarPedido"), [](Principal &p) { p.copiarExcluirPedido(3); }},
        {QStringLiteral("mnuAlterar"), [](Principal &p) { p.editarPedido(); }},
        {QStringLiteral("mnuArquivar"), [](Principal &p) { p.copiarExcluirPedido(2); }},
        {QStringLiteral("MenuItem2"), [](Principal &p) { p.exportarPedidos(); }},
        {QStringLiteral("mnuNovo"), [](Principal &p) { p.novoPedido(); }},
        {QStringLiteral("OutrosLayouts1"),
         [](Principal &p) { p.pedidoDeOutraTela(QStringLiteral("_OrderImportScreen"), true, true); }},
        {QStringLiteral("LayoutQuillotra1"), [](Principal &p) { p.importarLayoutXml(); }},
        {QStringLiteral("mnuGerarPedidoConsulta"),
         [](Principal &p) { p.pedidoDeOutraTela(QStringLiteral("_QueryScreen"), false, false); }},
        {QStringLiteral("mnuGerarPedidodeFaltas"),
         [](Principal &p) { p.pedidoDeOutraTela(QStringLiteral("_ResponseScreen"), true, false); }},
        {QStringLiteral("Dicionriodepreos1"),
         [](Principal &p) { tela(p, QStringLiteral("_PriceDictionaryExportScreen")); }},
        {QStringLiteral("Faltas1"),
         [](Principal &p) { tela(p, QStringLiteral("_ShortageReportBuilderScreen"), QVariant(1)); }},
        {QStringLiteral("Pedidos1"),
         [](Principal &p) { tela(p, QStringLiteral("_ShortageReportBuilderScreen"), QVariant(2)); }},
        {QStringLiteral("MenuItem6"), [](Principal &p) { tela(p, QStringLiteral("_InvoiceReportBuilderScreen")); }},
        {QStringLiteral("MenuItem7"),
         [](Principal &p) { tela(p, QStringLiteral("_ShortageReportBuilderScreen"), QVariant(0)); }},
        {QStringLiteral("tulosAbertos1"), [](Principal &p) { tela(p, QStringLiteral("_CustomerBills")); }},
        {QStringLiteral("ltimoEspelho1"), [](Principal &p) { p.exibirPagina(2, true); }},
        {QStringLiteral("ltimaNotaFiscal1"), [](Principal &p) { p.exibirPagina(3, true); }},
        {QStringLiteral("ltimoretornoHTML1"), [](Principal &p) { p.exibirPagina(1, true); }},
        {QStringLiteral("MenuItem5"), [](Principal &p) { tela(p, QStringLiteral("_CustomerReportScreen")); }},
        {QStringLiteral("MenuItem3"), [](Principal &p) { telaOcultando(p, QStringLiteral("_CustomerScreen")); }},
        {QStringLiteral("MenuItem4"), [](Principal &p) { telaOcultando(p, QStringLiteral("_BillsScreen")); }},
        {QStringLiteral("LanamentosdeProdutos1"),
         [](Principal &p) { tela(p, QStringLiteral("_ProductEntryScreen")); }},
        {QStringLiteral("mnuSobre"), [](Principal &p) { p.exibirSobre(); }},
    };
    return acoes;
}

} // namespace

// ---- menu ---------------------------------------------------------------

const QList<Principal::ItemMenu> &Principal::menuPadrao()
{
    // {component, caption, top menu, sub-menu, visible, enabled, separator before}
    // The top menus' component names are our own.
    static const QList<ItemMenu> itens = [] {
        const QString sis = QStringLiteral("Sistema"), fat = QStringLiteral("Faturamento"),
                      vis = QStringLiteral("Visualizar"), aju = QStringLiteral("Ajuda"),
                      sob = QStringLiteral("Sobre");
        // The parameters are not in the order of the fields: visivel comes before pai, so an item
        // below a sub-menu must state its visibility too. Enabled starts as true for each item,
        // and aplicarFuncionalidades switches items off later.
        auto i = [](const char *comp, const QString &cap, const QString &menu, bool visivel = true,
                    const char *pai = "", bool separador = false) {
            return ItemMenu{QString::fromLatin1(comp), cap, menu, QString::fromLatin1(pai), visivel, true, separador};
        };
        const bool oculto = false;
        // A top menu is referred to by its caption (sis, fat and so on), but a sub-menu by its
        // component name. An item keeps its own visible flag even below a hidden parent:
        // Importarcargatxt1 is marked visible while mnuImportarCargaBanco is hidden.
        return QList<ItemMenu>{
            i("mmuSistema", sis, {}),
            i("mmuFaturamento", fat, {}),
            i("mmuVisualizar", vis, {}),
            i("mmuAjuda", aju, {}, oculto),
            i("mmuSobre", sob, {}),

            i("mnuAtualizarDicionarios", QStringLiteral("Atualizar &Dicionários"), sis),
            i("BuscarRetorno1", QStringLiteral("Buscar Retorno"), sis),
            i("mnuConectar", QStringLiteral("Conectar"), sis),
            i("mnuExibirConfig", QStringLiteral("&Configurações..."), sis),
            i("mnuFaleConosco", QStringLiteral("Fale conosco..."), sis),
            i("mnuImportarCargaBanco", QStringLiteral("&Importar"), sis, oculto),
            i("Importarcargatxt1", QStringLiteral("Importar arquivos de &carga (*.atu)"), sis, true,
              "mnuImportarCargaBanco"),
            i("Importarbancodedados1", QStringLiteral("Importar &banco de dados"), sis, true, "mnuImportarCargaBanco"),
            i("mnuCargaCompleta", QStringLiteral("C&arga Completa"), sis, oculto),
            i("mnuSair", QStringLiteral("Sair"), sis, true, "", true),

            i("mnuTransmitir", QStringLiteral("Enviar..."), fat),
            i("mnuImportacaorapida", QStringLiteral("Envio rápido de pedidos..."), fat),
            i("mnuCopiarPedido", QStringLiteral("Copiar..."), fat),
            i("mnuAlterar", QStringLiteral("Editar..."), fat),
            i("mnuArquivar", QStringLiteral("Excluir..."), fat),
            i("MenuItem2", QStringLiteral("Exportar..."), fat),
            i("mnuNovo", QStringLiteral("Novo..."), fat),
            i("mnuPedidoCompra", QStringLiteral("Pedido de compra"), fat, oculto),
            i("MnuImportar", QStringLiteral("Importar"), fat, oculto),
            i("OutrosLayouts1", QStringLiteral("Outros Layouts"), fat, oculto, "MnuImportar"),
            i("LayoutQuillotra1", QStringLiteral("Importar Layout VANTORIMEXA..."), fat, true, "", true),
            i("mnuGerarCompra", QStringLiteral("Gerar compra"), fat, oculto),
            i("mnuGerarPedidoConsulta", QStringLiteral("A partir de consultas"), fat, true, "mnuGerarCompra"),
            i("mnuGerarPedidodeFaltas", QStringLiteral("A partir de faltas"), fat, true, "mnuGerarCompra"),
            i("mnuExportar", QStringLiteral("Exportar"), fat, oculto, "", true),
            i("Dicionriodepreos1", QStringLiteral("Dicionário de preços"), fat, true, "mnuExportar"),
            i("mnuConsultaPreco", QStringLiteral("Simulador de Troco"), fat, oculto, "", true),

            i("Faltas1", QStringLiteral("Relatório de Faltas..."), vis),
            i("Pedidos1", QStringLiteral("Relatório de Faturados..."), vis),
            i("MenuItem6", QStringLiteral("Relatório de Nota Fiscal..."), vis),
            i("MenuItem7", QStringLiteral("Relatório de Retorno..."), vis),
            i("tulosAbertos1", QStringLiteral("Títulos Abertos..."), vis, oculto),
            i("ltimoEspelho1", QStringLiteral("Último Espelho"), vis, true, "", true),
            i("ltimaNotaFiscal1", QStringLiteral("Última Nota Fiscal"), vis),
            i("ltimoretornoHTML1", QStringLiteral("Último Resumo"), vis),
            i("MenuItem5", QStringLiteral("Clientes"), vis, oculto),
            i("MenuItem3", QStringLiteral("Clientes"), vis, oculto),
            i("MenuItem4", QStringLiteral("Títulos"), vis, oculto),
            i("mnuRelatorio", QStringLiteral("Relatórios"), vis, oculto),
            i("LanamentosdeProdutos1", QStringLiteral("Lançamentos de Produtos"), vis, oculto),

            i("mnuConteudo", QStringLiteral("Conteúdo do quillotra"), aju, oculto),

            i("mnuSobre", QStringLiteral("Sobre"), sob),
        };
    }();
    return itens;
}

Principal::ItemMenu *Principal::itemMenu(const QString &componente)
{
    // The pointer returned leads into the list itself, so it must not be kept across a change to
    // menu.
    for (ItemMenu &item : menu) {
        if (item.componente == componente)
            return &item;
    }
    return nullptr;
}

const QList<Principal::RotuloAcao> &Principal::rotulosAcao()
{
    // These names must match the comparisons in clicarRotulo, and calcularLayout computes exactly
    // seven positions, one for each entry. A new label needs a change in all three places.
    static const QList<RotuloAcao> rotulos = {
        {QStringLiteral("lblConectar"), QStringLiteral("Conectar")},
        {QStringLiteral("lblNovoPedido"), QStringLiteral("Novo Pedido")},
        {QStringLiteral("lblEditarPedido"), QStringLiteral("Editar Pedido")},
        {QStringLiteral("lblBuscarRetorno"), QStringLiteral("Buscar Retorno")},
        {QStringLiteral("lblAtualizarDicionario"), QStringLiteral("Atualizar Dicionários")},
        {QStringLiteral("lblEnvioRapido"), QStringLiteral("Envio Rápido de Pedidos")},
        {QStringLiteral("lblSair"), QStringLiteral("Sair")},
    };
    return rotulos;
}

void Principal::executarMenu(const QString &componente)
{
    const ItemMenu *item = itemMenu(componente);
    // Tests enabled but not visible, so a hidden item can still be run by its name. This also
    // covers the labels that are routed through here.
    if (!item || !item->habilitado)
        return;
    const auto acao = acoesMenu().constFind(componente);
    if (acao == acoesMenu().cend())
        return;   // items without an action
    try {
        (*acao)(*this);
    } catch (const std::exception &e) {
        Utils::ExibeMsg(QStringLiteral("ERRO"), core::errorText(e), caption);
    }
}

void Principal::clicarRotulo(const QString &componente)
{
    // The flag doubles as a lock: it is cleared while an action runs, so a click arriving in the
    // meantime is dropped instead of starting a second action.
    if (!acoesHabilitadas)
        return;
    rotuloRealcado.clear();
    acoesHabilitadas = false;
    m_visao.atualizar();
    try {
        // Two labels go through executarMenu and so obey the enabled state of their menu item; the
        // others call their method directly and do not consult it.
        if (componente == u"lblConectar")
            conectar();
        else if (componente == u"lblNovoPedido")
            novoPedido();
        else if (componente == u"lblEditarPedido")
            editarPedido();
        else if (componente == u"lblBuscarRetorno")
            buscarRetorno();
        else if (componente == u"lblAtualizarDicionario")
            executarMenu(QStringLiteral("mnuAtualizarDicionarios"));
        else if (componente == u"lblEnvioRapido")
            executarMenu(QStringLiteral("mnuImportacaorapida"));
        else if (componente == u"lblSair")
            fecharJanela();
    } catch (const std::exception &e) {
        Utils::ExibeMsg(QStringLiteral("ERRO"), core::errorText(e), caption);
    }
    // Also reached after a reported error; without this the labels would stay dead after the first
    // failure.
    acoesHabilitadas = true;
    m_visao.atualizar();
}

void Principal::passarSobreRotulo(const QString &componente)
{
    // Mouse movement within one label arrives many times; returning here saves a refresh for each.
    if (rotuloRealcado == componente)
        return;
    rotuloRealcado = componente;
    m_visao.atualizar();
}

void Principal::sairDosRotulos()
{
    if (rotuloRealcado.isEmpty())
        return;
    rotuloRealcado.clear();
    m_visao.atualizar();
}

void Principal::fecharJanela()
{
    m_visao.fechar();
}

// ---- gates --------------------------------------------------------------

Configuracao &Principal::cfg() const
{
    // Turns a missing configuration into an error that can be shown instead of a null dereference.
    // Code that must go on without one tests the pointer itself.
    if (!configuracao)
        throw Utils::Erro(QStringLiteral("As configurações não foram carregadas."));
    return *configuracao;
}

// Gates 1 and 2 read their flag inside a guard: a failure to read it is
// reported and lets the action go on. The question and the connection it
// offers run outside the guard; the action is refused either way.
bool Principal::verificaErroConexaoPedido()
{
    bool erro = false;
    try {
        erro = cfg().ERROCONEXAOPEDIDO == 1;
    } catch (const std::exception &e) {
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível identificar se a última conexão teve sucesso!") + QL
                            + QStringLiteral("Motivo: ") + core::errorText(e) + QL + kSuporteErro,
                        caption);
        return true;
    }
    if (!erro)
        return true;
    const QString texto =
        QStringLiteral("A última conexão para envio de pedidos não foi bem sucedida, será necessário efetuar uma nova")
        + QL + QStringLiteral("conexão para buscar retornos antes de criar um novo pedido!") + QL + QL
        + QStringLiteral("Se você escolher não efetuar nova conexão para buscar retornos, clique posteriormente no "
                         "botão \"Buscar Retorno\"!")
        + QL + kSuporte + QL + QL + kPergunta;
    // The refused action is not resumed after the connection; the user has to start it again.
    if (perguntar(texto, caption))
        buscarRetorno();
    return false;
}

bool Principal::verificaApagarBanco()
{
    bool pendente = false;
    bool atualizacao = false;
    try {
        const Configuracao &c = cfg();
        // Only APAGARDB decides whether the gate asks. The update flag merely selects the wording,
        // which in the update case also warns that unsent orders will be discarded.
        pendente = c.APAGARDB == u"1";
        atualizacao = c.APAGARBANCOATUALIZACAOAUTOMATICA != 0;
    } catch (const std::exception &e) {
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível identificar opção ") + kCargaCompleta + QL
                            + QStringLiteral("Motivo: ") + core::errorText(e) + QL + kSuporteErro,
                        caption);
        return true;
    }
    if (!pendente)
        return true;
    // The closing part is common to both texts, so it is built once.
    const QString fim = QStringLiteral("Se você escolher não efetuar nova conexão para atualizar a base de dados, "
                                       "clique posteriormente no botão \"Conectar\"!")
        + QL + kSuporte + QL + QL + kPergunta;
    const QString texto = atualizacao
        ? QStringLiteral("Foi identificada a atualização do Zentaro Vantorim para uma versão mais recente. Será "
                         "necessário efetuar uma nova")
            + QL + QStringLiteral("conexão para atualizar a base de dados!") + QL + QL
            + QStringLiteral("Atenção: Os pedidos que não foram enviados serão descartados!") + QL + QL + fim
        : QStringLiteral("Foi selecionada a opção ") + kCargaCompleta
            + QStringLiteral(", será necessário efetuar uma nova") + QL
            + QStringLiteral("conexão para atualizar a base de dados!") + QL + QL + fim;
    if (perguntar(texto, caption))
        conectar();
    return false;
}

bool Principal::verificaCargaExpirada()
{
    // Not const, as cargaExpirada may change the configuration. Unlike in gates 1 and 2 there is
    // no guard, so a missing configuration stops the action with an error.
    Configuracao &c = cfg();
    const bool perguntou = c.cargaExpirada();
    // Read after cargaExpirada. The labels are refreshed before connecting, so the window shows
    // the new state while the connection runs.
    if (c.cargaCompletaAceita) {
        statusCarga();
        conectar();
    }
    // The gate opens only if nothing was asked. Once a question appeared the action is refused,
    // whether the user accepted or declined.
    return !perguntou;
}

bool Principal::verificaCargaRecomendada()
{
    const Configuracao &c = cfg();
    // Refuses without a message unless APAGARDB is exactly "0" and no update is pending; the case
    // "1" has its question in gate 2, which runs earlier in the lists that include this gate.
    if (c.APAGARDB != u"0" || c.APAGARBANCOATUALIZACAOAUTOMATICA != 0)
        return false;
    const std::optional<QDate> data = dataCarga(c.DATAATUCARGA);
    // A load dated today or later passes without a question. A blank or unreadable date gives no
    // value and leads to the question.
    if (data && *data >= QDate::currentDate())
        return true;
    const QString texto =
        QStringLiteral("A Vantorim recomenda que você atualize a carga do VANTORIMEXA antes do envio de qualquer "
                       "pedido.")
        + QL + QString(39, u' ') + QStringLiteral("Os descontos exibidos podem estar desatualizados.") + QL + QL
        + kPergunta;
    // This is only a recommendation: answering no lets the action go on, while in gates 1 to 3 a
    // question always ends in refusal.
    if (!perguntar(texto, caption))
        return true;
    // Both flags apply just to this connection. They are set before it and put back by the final
    // step, so an error in conectar cannot leave them changed for the next one.
    perguntarPedidosAoConectar = false;
    conectarAoIniciar = true;
    comFinal([&] { conectar(); },
             [&] {
                 perguntarPedidosAoConectar = true;
                 conectarAoIniciar = false;
             });
    return false;
}

bool Principal::verificaUsuario()
{
    Usuario usuario;
    if (usuario.exibirUsuario() > 0)
        return true;
    Utils::ExibeMsg(QStringLiteral("AVIS"),
                    QStringLiteral("Usuário não está cadastrado no banco de dados!") + QL
                        + QStringLiteral("Entre em contato com o responsável pelo suporte técnico."),
                    QStringLiteral("Atenção"));
    return false;
}

// Runs the gates in the order given and stops at the first refusal, so later gates do not ask
// their questions. A number without a case counts as passed.
bool Principal::passarPortoes(std::initializer_list<int> portoes)
{
    for (const int portao : portoes) {
        bool passa = true;
        switch (portao) {
        case 1: passa = verificaErroConexaoPedido(); break;
        case 2: passa = verificaApagarBanco(); break;
        case 3: passa = verificaCargaExpirada(); break;
        case 4: passa = verificaCargaRecomendada(); break;
        case 5: passa = verificaUsuario(); break;
        default: break;
        }
        if (!passa)
            return false;
    }
    return true;
}

QList<int> Principal::portoesDaAcao(const QString &componente)
{
    // The order within a list is the order of the questions. Creating an order needs all five
    // gates, while sending leaves out the recommendation and the user check. A component not
    // listed gets an empty list and passes freely, so a new order action must be entered here to
    // be checked.
    static const QHash<QString, QList<int>> portoes = {
        {QStringLiteral("mnuNovo"), {1, 2, 3, 4, 5}},
        {QStringLiteral("mnuAlterar"), {1, 2, 3, 4}},
        {QStringLiteral("mnuCopiarPedido"), {1, 2, 3, 4}},
        {QStringLiteral("mnuArquivar"), {1, 2, 3, 4}},
        {QStringLiteral("LayoutQuillotra1"), {1, 2, 3, 4}},
        {QStringLiteral("OutrosLayouts1"), {1, 2, 3, 4}},
        {QStringLiteral("mnuGerarPedidoConsulta"), {1, 2, 3, 4}},
        {QStringLiteral("mnuGerarPedidodeFaltas"), {1, 2, 3, 4}},
        {QStringLiteral("mnuTransmitir"), {1, 2, 3}},
        {QStringLiteral("MenuItem2"), {1, 3}},
        {QStringLiteral("mnuImportacaorapida"), {1, 2}},
    };
    return portoes.value(componente);
}

bool Principal::passarPortoesDaAcao(const QString &componente)
{
    // passarPortoes takes an initializer_list, which cannot be built from a list known only at run
    // time, so the gates are passed to it singly. The first refusal still ends the loop.
    for (const int portao : portoesDaAcao(componente)) {
        if (!passarPortoes({portao}))
            return false;
    }
    return true;
}

// ---- screens in place of the window -------------------------------------

void Principal::noLugarDaJanela(const std::function<void()> &corpo)
{
    // Hides the window while corpo runs and brings it back afterwards, also after an error. Calls
    // must not be nested: the inner one would show the window and reset tag to 0 while the outer
    // body was still running.
    m_visao.cursorEspera(true);
    tag = 1;
    m_visao.mostrar(false);
    comFinal(corpo, [&] {
        m_visao.mostrar(true);
        // Done after showing the window, since another screen may have held the role of main
        // window in the meantime.
        m_visao.tornarJanelaPrincipal();
        tag = 0;
        m_visao.cursorEspera(false);
    });
}

void Principal::abrirListaEnvio(const QVariant &argumento, bool processarSempre)
{
    const QString lista = QStringLiteral("_OrderListScreen");
    // Records whether the screen ended without an error, because the final step below runs in both
    // cases.
    bool carregou = false;
    comFinal(
        [&] {
            noLugarDaJanela([&] {
                // The package is unloaded inside the inner step, while the window is still hidden;
                // the window returns only after that.
                comFinal([&] { pacotes->carregar(lista, argumento); }, [&] { pacotes->descarregar(lista); });
            });
            carregou = true;
        },
        [&] {
            // After a normal end the import always runs; after an error it runs only with
            // processarSempre. In the error case a failure of the import itself is dropped by
            // comFinal and the screen's error is the one reported.
            if (carregou || processarSempre)
                importarCargaComunicacao();
        });
}

void Principal::enviarPedidos()
{
    if (passarPortoesDaAcao(QStringLiteral("mnuTransmitir")))
        abrirListaEnvio(QVariant(QString()), false);
}

void Principal::editarPedido()
{
    if (passarPortoesDaAcao(QStringLiteral("mnuAlterar")))
        abrirListaEnvio(QVariant(1), false);
}

void Principal::copiarExcluirPedido(int modo)
{
    // Mode 3 copies and uses the gates of mnuCopiarPedido; any other mode uses those of
    // mnuArquivar, which calls with 2.
    if (!passarPortoesDaAcao(modo == 3 ? QStringLiteral("mnuCopiarPedido") : QStringLiteral("mnuArquivar")))
        return;
    // Inside this method the local name tela hides the function tela, so the package has to be
    // loaded through pacotes directly.
    const QString base = QStringLiteral("_OrderListReportScreen"), tela = QStringLiteral("_OrderViewScreen_EXE");
    noLugarDaJanela([&] {
        comFinal(
            [&] {
                // The base package must be in place before the screen that is loaded on top of it.
                pacotes->carregarBase(base);
                pacotes->carregar(tela, QVariant(modo));
            },
            [&] {
                // Released in reverse order, so the screen is gone before the base it was loaded
                // on.
                pacotes->descarregar(tela);
                pacotes->descarregar(base);
            });
    });
    // Only the mode used by mnuArquivar is followed by the import. It runs after the window is
    // back, and not at all if the screen threw.
    if (modo == 2)
        importarCargaComunicacao();
}

void Principal::exportarPedidos()
{
    if (!passarPortoesDaAcao(QStringLiteral("MenuItem2")))
        return;
    const QString base = QStringLiteral("_OrderListScreen"), tela = QStringLiteral("_OrderExportScreen");
    noLugarDaJanela([&] {
        comFinal(
            [&] {
                // Same order as in copiarExcluirPedido: the base first here, and last when
                // unloading. In this case the base is the order list screen, which abrirListaEnvio
                // loads as a screen of its own.
                pacotes->carregarBase(base);
                pacotes->carregar(tela);
            },
            [&] {
                pacotes->descarregar(tela);
                pacotes->descarregar(base);
            });
    });
}

void Principal::abrirTelaPedido(const QString &codigo)
{
    // May give null; then no screen runs, resultado stays without a value and the order list is
    // not opened.
    void *pacote = pacotes->abrir(QStringLiteral("_OrderScreen"));
    std::optional<int> resultado;
    // Hides the window by hand instead of calling noLugarDaJanela, because the final step must
    // close the package too. The cursor is left to the caller.
    tag = 1;
    m_visao.mostrar(false);
    comFinal(
        [&] {
            if (pacote)
                resultado = pacotes->executarInteiro(pacote, QVariant(codigo), QStringLiteral("IniciarProcesso4"));
        },
        [&] {
            m_visao.mostrar(true);
            m_visao.tornarJanelaPrincipal();
            tag = 0;
            if (pacote)
                pacotes->fechar(pacote);
        });
    // A missing value compares unequal to 1, so a screen that did not run ends here. With true as
    // the second argument, the import after the list runs even if the list screen fails.
    if (resultado == 1)
        abrirListaEnvio(QVariant(QString()), true);
}

void Principal::novoPedido()
{
    if (!passarPortoesDaAcao(QStringLiteral("mnuNovo")))
        return;
    m_visao.cursorEspera(true);
    // The window is disabled as well as hidden, which is why the final step has to enable it again
    // even after an error.
    m_visao.habilitar(false);
    comFinal([&] { abrirTelaPedido(QString()); },
             [&] {
                 m_visao.cursorEspera(false);
                 m_visao.habilitar(true);
                 // Sets each item's enabled state afresh from the feature table, as the last step
                 // of the restoring.
                 habilitarMenuPelaTabela();
             });
}

void Principal::pedidoDeOutraTela(const QString &nomePacote, bool ocultar, bool aceitaMenosDois)
{
    // The gates are filed under menu components, so the package name is translated first. Any name
    // other than the first two gets the gates of mnuGerarPedidodeFaltas.
    const QString componente = nomePacote == u"_OrderImportScreen" ? QStringLiteral("OutrosLayouts1")
        : nomePacote == u"_QueryScreen"                              ? QStringLiteral("mnuGerarPedidoConsulta")
                                                                     : QStringLiteral("mnuGerarPedidodeFaltas");
    if (!passarPortoesDaAcao(componente))
        return;
    // Stays empty when the package cannot be opened, and an empty result opens no order below.
    QString resultado;
    void *pacote = pacotes->abrir(nomePacote);
    if (ocultar)
        ocultarFormPrincipal(false);
    comFinal(
        [&] {
            if (pacote)
                pacotes->executar(pacote, QString(), QStringLiteral("IniciarProcesso2"), resultado);
        },
        [&] {
            if (pacote)
                pacotes->fechar(pacote);
            if (ocultar)
                ocultarFormPrincipal(true);
        });
    // "-2" asks for an order connection instead of an order, and counts only for callers that
    // allow it; for the others it fails the test for a positive number below.
    if (aceitaMenosDois && resultado == u"-2") {
        modoConexao = QStringLiteral("pedido");
        efetuarConexao();
        return;
    }
    bool numero = false;
    const int codigo = resultado.trimmed().toInt(&numero);
    // Opens an order only for a positive whole number: "15" does, while "0", "|", "abc" and an
    // empty result do nothing. The text itself is passed on, not the converted number.
    if (resultado != u"0" && !resultado.isEmpty() && resultado != u"|" && numero && codigo > 0)
        abrirTelaPedido(resultado);
}

void Principal::importarLayoutXml()
{
    if (!passarPortoesDaAcao(QStringLiteral("LayoutQuillotra1")))
        return;
    const QString arquivo = m_visao.escolherArquivo(QStringLiteral("Documento XML|*.xml"), QString());
    // An empty name means that the user left the dialog without choosing a file.
    if (arquivo.isEmpty())
        return;
    // Every way out of the block below has to hide this panel again: the early return, the success
    // path and the catch.
    m_visao.mostrarPainelImportar(true);
    QString resultado;
    try {
        Importar importar(arquivo);
        if (importar.importarPedidos() != 0) {
            m_visao.mostrarPainelImportar(false);
            Utils::ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("Não foi possível importar o(s) pedido(s) corretamente!"),
                            QStringLiteral("Erro"));
            return;
        }
        // Hidden before the result screen opens, so the panel does not stay up behind it.
        m_visao.mostrarPainelImportar(false);
        QVariant erros;
        importar.getDataCdsErros(erros);
        // The screen runs inside the try as well, so an error raised there is reported with the
        // same message as one from reading the file.
        noLugarDaJanela([&] {
            void *pacote = pacotes->abrir(QStringLiteral("_XmlImportScreen"));
            comFinal(
                [&] {
                    if (pacote)
                        pacotes->executarVariant(pacote, erros, QStringLiteral("IniciarProcesso2"), resultado);
                },
                [&] {
                    if (pacote)
                        pacotes->fechar(pacote);
                });
        });
    } catch (const std::exception &) {
        m_visao.mostrarPainelImportar(false);
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível importar o(s) pedido(s)!") + QL
                            + QStringLiteral("Verifique se o arquivo \"") + arquivo
                            + QStringLiteral("\" foi aberto por outro programa em modo exclusivo!"),
                        QStringLiteral("Erro"));
        return;
    }
    // Placed after the try, so that an error while sending is not reported as a failed import.
    // enviarPedidos runs its own gates again.
    if (resultado == u"1")
        enviarPedidos();
}

// Returns an empty string when nothing is left to remove, or the path of the first file that could
// not be deleted. It stops there, so files later in name order remain.
QString Principal::removerArquivosEnvioRapido(const QString &pasta)
{
    // An empty path would make QDir stand for the current folder, and files there would be
    // deleted.
    if (pasta.trimmed().isEmpty())
        return {};
    const QDir dir(pasta);
    if (!dir.exists())
        return {};
    // Hidden and system entries are asked for explicitly, because a listing leaves them out by
    // default and they would stay behind unnoticed.
    const QFileInfoList entradas =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entrada : entradas) {
        if (!platform::matchesWindowsMask(entrada.fileName(), kMascaraEnvioRapido))
            continue;
        // A link is removed as a name of the folder; what it points to stays.
        if (!entrada.isSymLink() && !entrada.isFile())
            continue;
        const QString caminho = dir.absoluteFilePath(entrada.fileName());
        if (!QFile::remove(caminho))
            return caminho;
    }
    return {};
}

void Principal::envioRapido()
{
    if (!passarPortoesDaAcao(QStringLiteral("mnuImportacaorapida")))
        return;
    const QString atencao = QStringLiteral("Atenção");
    const QString dir1 = platform::toNative(cfg().DIR1);
    // With no files waiting, the question is not asked. Answering no keeps the files and still
    // goes on to the quick sending.
    if (contaArquivosOpcao() > 0
        && perguntar(QStringLiteral("Deseja remover os arquivos de pedidos não enviados na última conexão?"), atencao)) {
        const QString falha = removerArquivosEnvioRapido(dir1);
        if (!falha.isEmpty()) {
            Utils::ExibeMsg(
                QStringLiteral("AVIS"),
                QStringLiteral("Não foi possível remover os arquivos de pedidos!") + QL + QL
                    + QStringLiteral("Verifique as permissões do seu usuário para os diretórios de instalação deste "
                                     "programa.")
                    + QL + QL
                    + QStringLiteral("Você poderá apagar manualmente os arquivos, porém, antes, entre em contato "
                                     "com o responsável pelo suporte técnico!")
                    + QL + QL + QStringLiteral("Motivo: ")
                    + QStringLiteral("Não foi possível remover o arquivo de pedido: ") + falha,
                caption);
            // A failed removal does not end the action by itself; the user decides whether to go
            // on with the old files still there.
            if (!perguntar(QStringLiteral("Deseja continuar com Envio rápido de pedidos"), atencao))
                return;
        }
    }
    // Only marks the window as busy with another screen; unlike noLugarDaJanela, it leaves the
    // window visible.
    tag = 1;
    comFinal(
        [&] {
            QString resultado;
            void *pacote = pacotes->abrir(QStringLiteral("_CommercialTermsScreen"));
            comFinal(
                [&] {
                    if (pacote)
                        pacotes->executar(pacote, QStringLiteral("2"), QStringLiteral("IniciarProcesso2"), resultado);
                },
                [&] {
                    if (pacote)
                        pacotes->fechar(pacote);
                });
            // Leaves just the inner function, so the final step still resets tag. A package that
            // could not be opened ends here as well, since its result stays empty.
            if (resultado != u"1")
                return;
            // The mask used above does not match this name, so an old copy is looked for
            // separately, in any case of letters. Failing to remove it causes only a warning.
            const QString pedido = platform::findFileCaseInsensitive(dir1, QStringLiteral("Pedido.ped"));
            if (!pedido.isEmpty()) {
                QFile arquivo(pedido);
                if (!arquivo.remove())
                    Utils::ExibeMsg(QStringLiteral("AVIS"),
                                    QStringLiteral("Não foi possível remover o arquivo de pedidos antigo do quillotra "
                                                   "de pedidos em: ")
                                        + pedido + QL + QStringLiteral("Motivo: ") + arquivo.errorString(),
                                    caption);
            }
            if (perguntar(QStringLiteral("Os arquivos foram disponibilizados para envio com sucesso.") + QL
                              + QStringLiteral("Deseja enviar os arquivos de pedidos agora?"),
                          atencao)) {
                modoConexao = QStringLiteral("pedido");
                efetuarConexao();
            }
        },
        [&] { tag = 0; });
}

void Principal::exibirConfiguracoes()
{
    comFinal(
        [&] {
            const std::optional<QString> digitada =
                m_visao.pedirTexto(QStringLiteral("Autenticação"), QStringLiteral("Informe a senha do dia:"));
            // No value means that the dialog was cancelled, which ends without a message; an empty
            // entry is treated as a wrong password instead.
            if (!digitada)
                return;
            const QString senha = senhaDoDia();
            // An empty password of the day refuses entry too, so a missing one can never be
            // matched by an empty entry.
            if (digitada->isEmpty() || senha.isEmpty() || *digitada != senha) {
                Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Senha incorreta!"),
                                QStringLiteral("Configurações - Senha do dia"));
                return;
            }
            tela(*this, QStringLiteral("_SettingsScreen"));
        },
        [&] {
            // Runs after a cancelled or refused entry too; both calls merely recompute from the
            // configuration, so nothing changes in that case.
            statusCarga();
            configurarTimerRetorno();
        });
}

void Principal::exibirSobre()
{
    const VisaoPrincipal::Geometria g = m_visao.geometria();
    // Height comes before width: a window at 10, 20 that is 800 wide and 600 high gives
    // "10,20,600,800".
    const QString argumento = QStringLiteral("%1,%2,%3,%4").arg(g.esquerda).arg(g.topo).arg(g.altura).arg(g.largura);
    tela(*this, QStringLiteral("_AboutScreen"), QVariant(argumento));
}

// ---- feature table ------------------------------------------------------

void Principal::aplicarFuncionalidades()
{
    // Only switches items off; one that is already disabled stays so, even if the table allows it.
    // habilitarMenuPelaTabela sets the state in both directions.
    for (ItemMenu &item : menu) {
        if (!Utils::funcionalidadeAtiva(QStringLiteral("FrmPrincipal"), item.componente, tipoPrograma))
            item.habilitado = false;
    }
    m_visao.atualizar();
}

void Principal::habilitarMenuPelaTabela()
{
    for (ItemMenu &item : menu)
        item.habilitado = Utils::funcionalidadeAtiva(QStringLiteral("FrmPrincipal"), item.componente, tipoPrograma);
    m_visao.atualizar();
}

// ---- load status and timers ---------------------------------------------

void Principal::statusCarga()
{
    const Configuracao &c = cfg();
    rotuloUsuario = QStringLiteral("Usuário: ") + c.LOGIN;
    if (const std::optional<QDate> data = dataCarga(c.DATAATUCARGA)) {
        // Whole days since the load. With limits of 3 and 7, an age of 3 is OK, 5 is Velha and 8
        // is MuitoVelha. A future date gives a negative age and falls below any limit that is not
        // negative.
        const qint64 idade = data->daysTo(QDate::currentDate());
        const QList<int> &faixas = c.INTERVALODIACARGA;
        // The sizes are tested before reading, so a list that lacks limits leads to MuitoVelha and
        // not to a read past its end.
        if (!faixas.isEmpty() && idade <= faixas.at(0))
            idadeCarga = IdadeCarga::OK;
        else if (faixas.size() > 1 && idade <= faixas.at(1))
            idadeCarga = IdadeCarga::Velha;
        else
            idadeCarga = IdadeCarga::MuitoVelha;
        rotuloCarga = QStringLiteral("Atualizado em: ") + core::RegionalFormat::current().formatDate(*data);
    } else {
        // A blank or unreadable date is treated as if no load had ever arrived.
        idadeCarga = IdadeCarga::MuitoVelha;
        rotuloCarga = QStringLiteral("Banco vazio!");
    }
    m_visao.atualizar();
}

void Principal::configurarTimerRetorno()
{
    const Configuracao &c = cfg();
    // From minutes to milliseconds: 5 becomes 300000.
    const int intervalo = c.INTERVALORETORNOAUTOMATICO * 60000;
    // An interval of 0 would fire without pause: such a timer stays off.
    timerRetornoAtivo = c.ACCESSMODE == 4 && c.RETORNOAUTOMATICO == u"SIM" && !c.DATAATUCARGA.trimmed().isEmpty()
        && intervalo > 0;
    // When the timer stays off, the previous interval is left as it was; timerRetornoAtivo alone
    // says whether it counts.
    if (timerRetornoAtivo)
        intervaloTimerRetorno = intervalo;
    m_visao.atualizar();
}

void Principal::disparouTimerRetorno()
{
    // The question must not appear over another open window. The timer stays active and tries
    // again after 10 seconds.
    if (m_visao.outraJanelaAberta()) {
        intervaloTimerRetorno = 10000;
        m_visao.atualizar();
        return;
    }
    // Switched off while the question and the connection run; otherwise it could fire again and
    // ask a second time over the first question.
    timerRetornoAtivo = false;
    m_visao.atualizar();
    comFinal(
        [&] {
            const bool sim = perguntar(QStringLiteral("O Sistema irá verificar se existe retornos dos pedidos "
                                                      "enviados!")
                                           + QL + QStringLiteral("Deseja continuar?"),
                                       QStringLiteral("Atenção"));
            // The configured interval comes back after NO too: a retry's 10 s
            // would otherwise ask again every 10 s.
            intervaloTimerRetorno = cfg().INTERVALORETORNOAUTOMATICO * 60000;
            if (sim)
                buscarRetorno();
        },
        [&] {
            // Also runs after an error, so one failed connection does not end the automatic
            // checks. If the configured interval has become 0 in the meantime, the timer stays
            // off.
            timerRetornoAtivo = intervaloTimerRetorno > 0;
            m_visao.atualizar();
        });
}

void Principal::disparouRelogio()
{
    // Date and time come from a single reading, so they cannot fall on different sides of
    // midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    const core::RegionalFormat &f = core::RegionalFormat::current();
    rotuloHora = QStringLiteral("Hoje: ") + f.formatDate(agora.date()) + u' ' + f.formatTime(agora.time());
    m_visao.atualizar();
}

// ---- pages and tabs -----------------------------------------------------

QList<Principal::Aba> Principal::abasPadrao()
{
    // The position is the page number: exibirPagina uses 1 to 3, exibirComunicado uses 0, and
    // larguraTabBar and the messages for missing pages follow the same order. Reordering the tabs
    // means changing all of them.
    return {
        {QStringLiteral("Comunicado"), QStringLiteral("index.htm"), true, 0},
        {QStringLiteral("Resumo"), QStringLiteral("retornos.html"), false, 0},
        {QStringLiteral("Espelho"), QStringLiteral("espelhos.html"), false, 0},
        {QStringLiteral("Nota     "), QStringLiteral("notas.html"), false, 0},
    };
}

QString Principal::pastaHtml()
{
    const QString achada = platform::findFileCaseInsensitive(platform::programFolder(), QStringLiteral("html"));
    // Falls back to the usual name when no folder is found, without creating it. The result always
    // ends in a slash, so a file name can be appended directly.
    return (achada.isEmpty() ? platform::programFolder() + QStringLiteral("html") : achada) + u'/';
}

void Principal::exibirPagina(int pagina, bool avisar)
{
    // The first entry is an empty filler that lets the page number serve as index.
    static const QStringList faltando = {
        QString(),
        QStringLiteral("Nenhum resumo foi encontrado!"),
        QStringLiteral("Nenhum espelho foi encontrado!"),
        QStringLiteral("Nenhua nota fiscal foi encontrada!"),
    };
    // Page 0 is left out because exibirComunicado handles it; the limits also keep both lists from
    // being read outside their range.
    if (pagina < 1 || pagina > 3)
        return;
    Aba &aba = abas[pagina];
    // Checked on each call, since the file may have appeared since the last one. With avisar
    // false, a missing file is passed over in silence and the selected tab stays.
    if (platform::findFileCaseInsensitive(pastaHtml(), aba.arquivo).isEmpty()) {
        if (avisar)
            Utils::ExibeMsg(QStringLiteral("AVIS"), faltando.at(pagina), caption);
        return;
    }
    aba.visivel = true;
    ++aba.carregamentos;
    abaSelecionada = pagina;
    m_visao.atualizar();
}

void Principal::fecharAba(int indice)
{
    if (indice < 0 || indice >= abas.size())
        return;
    Aba &aba = abas[indice];
    // Recognised by its title, not its position. This tab cannot be closed, so there is always one
    // to fall back on when another closes.
    if (aba.titulo.trimmed().toUpper() == u"COMUNICADO")
        return;
    aba.visivel = false;
    // Closing a tab that is not in front leaves the selection alone.
    if (abaSelecionada == indice)
        abaSelecionada = 0;
    m_visao.atualizar();
}

int Principal::larguraTabBar() const
{
    // Added width for each tab beyond the first, whose share is in the 120. With all four showing,
    // the result is 120 + 85 + 83 + 82 = 370. The test for i < 4 keeps the loop inside this array.
    static const int extra[] = {0, 85, 83, 82};
    int largura = 120;
    for (int i = 1; i < abas.size() && i < 4; ++i) {
        if (abas.at(i).visivel)
            largura += extra[i];
    }
    return largura;
}

// ---- layout -------------------------------------------------------------

Principal::Posicoes Principal::calcularLayout(const Medidas &m)
{
    Posicoes p;
    // Exactly 800 still counts as narrow. The left edges of user, load and time come out as 32,
    // 170 and 330 when narrow, and as 32, 220 and 430 when wide.
    const bool larga = m.largura > 800;
    const int w = larga ? 50 : 0;
    p.topoImagensCarga = m.topoUsuario;
    p.esquerdaUsuario = 32;
    p.esquerdaImgCarga = p.esquerdaUsuario + w + 138;
    p.esquerdaImgHorario = p.esquerdaImgCarga + w + 160;
    p.esquerdaLblUsuario = 4;
    // Centres the label on its image: an image at 170 that is 16 wide and a label 100 wide give
    // 170 + 8 - 50 = 128. The hour label is placed the same way.
    p.esquerdaLblCarga = p.esquerdaImgCarga + m.larguraImgCarga / 2 - m.larguraLblCarga / 2;
    p.esquerdaLblHora = p.esquerdaImgHorario + m.larguraImgHorario / 2 - m.larguraLblHora / 2;

    // Multiplied before dividing, because 6 / 1000 alone would be 0 in whole numbers; a client
    // height of 600 gives 3.
    p.cabecalhoTopo = m.alturaCliente * 6 / 1000;
    p.cabecalhoEsquerda = m.larguraCliente / 100;
    p.cabecalhoLargura = m.larguraCliente * 27 / 100;
    p.cabecalhoAltura = m.alturaCliente * 14 / 100;

    // Puts the left edge 250 to the left of the middle, which centres a panel 500 wide: a window
    // 1000 wide gives 250.
    p.paineisEsquerda = m.largura / 2 - 250;
    p.paineisTopo = m.altura / 3;

    // The step depends on the height of the window, the start on that of the client area. A client
    // height of 600 starts at 90, and with a step of 50 the seventh label is at 390.
    const int passo = m.altura > 600 ? 50 : 38;
    int topo = m.alturaCliente * 15 / 100;
    for (int i = 0; i < 7; ++i, topo += passo)
        p.topoRotulos << topo;

    p.tabBarEsquerda = m.esquerdaConectar + m.larguraConectar + (larga ? 25 : 10);
    // Tied to the first label, so the loop above must have run before this.
    p.tabBarTopo = p.topoRotulos.at(0) + 5;
    p.pageListEsquerda = p.tabBarEsquerda;
    p.pageListTopo = p.tabBarTopo + m.alturaTabBar;
    // What is left below the tab bar, less a margin of 70: a client height of 600 with the pages
    // starting at 120 leaves 410.
    p.pageListAltura = m.alturaCliente - p.pageListTopo - 70;
    p.pageListLargura = m.larguraCliente - p.pageListEsquerda - 13;
    return p;
}

// ---- packages -----------------------------------------------------------

Principal::Pacotes &Principal::pacotesPadrao()
{
    // One object shared by all callers and created on first use.
    static Pacotes pacotes;
    return pacotes;
}

void Principal::Pacotes::carregar(const QString &nome)
{
    Utils::LoadBpl(nome);
}

void Principal::Pacotes::carregar(const QString &nome, const QVariant &argumento)
{
    Utils::LoadBpl(nome, argumento);
}

void Principal::Pacotes::descarregar(const QString &nome)
{
    Utils::unLoadBpl(nome);
}

void Principal::Pacotes::carregarBase(const QString &nome)
{
    // The result is kept under its name in the shared list that FormCreate empties at the start.
    Utils::stlObj.append({nome, Utils::LoadBpl_inherit(nome)});
}

void *Principal::Pacotes::abrir(const QString &nome)
{
    // Depends on diretorioBpl, which FormCreate takes from the configuration, so no package should
    // be opened before that. The callers in this class test the result for null before using or
    // closing it.
    return Utils::AbreBpl(nome, Utils::diretorioBpl);
}

void Principal::Pacotes::fechar(void *pacote)
{
    Utils::fechardBpl(pacote);
}

void Principal::Pacotes::executar(void *pacote, const QString &argumento, const QString &exportacao,
                                  QString &resultado)
{
    Utils::ExecutaBpl(pacote, argumento, exportacao, resultado);
}

void Principal::Pacotes::executarVariant(void *pacote, const QVariant &argumento, const QString &exportacao,
                                         QString &resultado)
{
    Utils::ExecutaBplVariant(pacote, argumento, exportacao, resultado);
}

std::optional<int> Principal::Pacotes::executarInteiro(void *pacote, const QVariant &argumento,
                                                      const QString &exportacao)
{
    // An optional result keeps "no number came back" apart from a real 0.
    return Utils::ExecutaBplInteiro(pacote, argumento, exportacao);
}

} // namespace app
