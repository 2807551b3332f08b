/*
 * Ties the order screen to the cascade of commercial choices, which runs from customer through
 * branches and condition class to payment condition. Small adapters turn the cascade's boxes into
 * screen controls and its list requests into controller calls, while the loading and checking
 * methods of the screen forward to the cascade. The payment condition comes back to the screen,
 * which handles either a listed purchase mode or a typed code. Choices raise change flags on the
 * screen; prepararPesquisa later consumes them, copying the choices into the order row and
 * rechecking the items. The flags must therefore be raised before it runs.
 */
#include "screens/order/presenter/TelaPedido.h"

#include "control/ordercontroller/controladorPedidos.h"
#include "control/paymenttermcontroller/controladoraPrazos.h"
#include "control/productprices/PrecoProdutos.h"
#include "control/purchasemodecontroller/controladorFormasDeCompra.h"
#include "core/RegionalFormat.h"
#include "foundation/dataset/DataPacket.h"
#include "foundation/utils/Text.h"
#include "model/desconto/Descontos.h"
#include "model/filiais/Filiais.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "screens/order/presenter/CondicoesTela.h"
#include "screens/order/search/BuscaProdutos.h"

#include <optional>

namespace pedidotela {

namespace {

const QString kRodape = QStringLiteral("Atenção: O valor real do pedido após o faturamento pode não ser o valor "
                                       "calculado pelo Quillotra!");
const QString kAtencao = QStringLiteral("Atenção");
const QString kSuporte = QStringLiteral("Dúvidas, entre em contato com o responsável pelo suporte técnico!");
const int kMsBalao = 5000;

QString nome(const char *n) { return QString::fromLatin1(n); }

// Key of the list's current row; -1 when the list is closed or empty.
int chaveAtual(const ds::DataSet &lista, const char *campo)
{
    if (!lista.isActive() || lista.isEmpty())
        return -1;
    const int c = lista.fieldIndex(nome(campo));
    const ds::Row r = lista.current();
    // A missing column or a null key also gives -1, so callers treat these cases just like a
    // closed or empty list.
    return c < 0 || r.isNull(c) ? -1 : r.asInteger(c);
}

// The visible row whose key is `cod`.
std::optional<ds::Row> linhaDe(const ds::DataSet &lista, const char *campo, int cod)
{
    if (!lista.isActive())
        return std::nullopt;
    const int c = lista.fieldIndex(nome(campo));
    if (c < 0)
        return std::nullopt;
    // Scans by index and stops at the first match, so with duplicate keys the earliest row wins.
    for (int i = 0; i < lista.recordCount(); ++i) {
        const ds::Row r = lista.rowAt(i);
        if (!r.isNull(c) && r.asInteger(c) == cod)
            return r;
    }
    return std::nullopt;
}

// An absent row, an unknown column and a null value all become an empty string. The column index
// is looked up in `lista`, so `r` has to be a row of that same list.
QString texto(const std::optional<ds::Row> &r, const ds::DataSet &lista, const char *campo)
{
    if (!r)
        return {};
    const int c = lista.fieldIndex(nome(campo));
    return c < 0 || r->isNull(c) ? QString() : r->asString(c);
}

// A variant that holds no packet closes the list instead of leaving the previous rows in it;
// chaveAtual then gives -1 and vazio gives true.
void carregaPacote(ds::DataSet &lista, const QVariant &pacote)
{
    // Cleared first, so that a filter set for the old rows can't hide some of the new ones.
    lista.clearFilter();
    if (pacote.canConvert<ds::DataPacket>())
        lista.setData(pacote.value<ds::DataPacket>());
    else
        lista.close();
}

// The active test comes first, so a closed list counts as empty without being asked for its rows.
bool vazio(const ds::DataSet &lista) { return !lista.isActive() || lista.isEmpty(); }

} // namespace

// ---- The cascade's adapters -----------------------------------------------------

namespace {

using condicoes::Caixa;

// There is no default label, which lets compilers warn when a new Caixa is left unmapped.
// CondicaoDigitada leaves the switch and shares the final return, so every path yields a control.
Controle controleDe(Caixa c)
{
    switch (c) {
    case Caixa::Cliente: return Controle::Cliente;
    case Caixa::FilialDestino: return Controle::FilialDestino;
    case Caixa::Filial: return Controle::Filial;
    case Caixa::ClasseCondicao: return Controle::ClasseCondicao;
    case Caixa::CondicaoPagamento: return Controle::CondicaoPagamento;
    case Caixa::CondicaoDigitada: break;
    }
    return Controle::CondicaoDigitada;
}

// Inverse of controleDe except for the typed box, which gives nullopt along with the controls
// outside the cascade. A typed code reaches the screen through condicaoDigitadaEnter, not through
// escolhido.
std::optional<Caixa> caixaDe(Controle c)
{
    switch (c) {
    case Controle::Cliente: return Caixa::Cliente;
    case Controle::FilialDestino: return Caixa::FilialDestino;
    case Controle::Filial: return Caixa::Filial;
    case Controle::ClasseCondicao: return Caixa::ClasseCondicao;
    case Controle::CondicaoPagamento: return Caixa::CondicaoPagamento;
    default: return std::nullopt;
    }
}

} // namespace

void VisaoCondicoesTela::setHabilitado(Caixa c, bool habilitado) { m_tela.visao.setHabilitado(controleDe(c), habilitado); }
void VisaoCondicoesTela::setVisivel(Caixa c, bool visivel) { m_tela.visao.setVisivel(controleDe(c), visivel); }
void VisaoCondicoesTela::focar(Caixa c) { m_tela.visao.focar(controleDe(c)); }
void VisaoCondicoesTela::abrirLista(Caixa c) { m_tela.visao.abrirLista(controleDe(c)); }
void VisaoCondicoesTela::listaAlterada(Caixa c) { m_tela.visao.listaAlterada(controleDe(c)); }
void VisaoCondicoesTela::setLinhasLista(Caixa c, int linhas) { m_tela.visao.setLinhasLista(controleDe(c), linhas); }
QString VisaoCondicoesTela::textoDigitado() const { return m_tela.visao.texto(Controle::CondicaoDigitada); }
void VisaoCondicoesTela::setTextoDigitado(const QString &t) { m_tela.visao.setTexto(Controle::CondicaoDigitada, t); }
void VisaoCondicoesTela::aviso(const QString &t) { m_tela.visao.ExibeMensagem(QStringLiteral("AVIS"), t, kAtencao); }

// Customers, branches and classes arrive as a packet in a variant and are unpacked by
// carregaPacote; destinations and conditions are instead requested by handing the dataset itself
// to the controller.
void FonteCondicoesTela::clientes(ds::DataSet &lista)
{
    QVariant pacote;
    m_tela.controlador->carregarClientesConcatenado(pacote);
    carregaPacote(lista, pacote);
}

void FonteCondicoesTela::destinos(ds::DataSet &lista, int cliente)
{
    // The branch isn't an argument from the cascade: it is read from the screen's filialSel, so
    // the result depends on the selection at the time of the call.
    m_tela.controlador->carregarFilialDestino(&lista, cliente, m_tela.filialSel);
}

void FonteCondicoesTela::filiais(ds::DataSet &lista, int cliente)
{
    QVariant pacote;
    m_tela.controlador->carregarFilial(cliente, pacote);
    carregaPacote(lista, pacote);
}

void FonteCondicoesTela::classes(ds::DataSet &lista, int cliente, int filial)
{
    QVariant pacote;
    m_tela.controlador->carregarClasseDeCondicao(cliente, filial, pacote);
    carregaPacote(lista, pacote);
}

void FonteCondicoesTela::condicoes(ds::DataSet &lista, int cliente, int filial, int classe, const QString &destino)
{
    m_tela.controlador->carregarCondicaoPagamento(&lista, cliente, filial, classe, destino);
}

int FonteCondicoesTela::filialPadrao(int cliente, int filial)
{
    return m_tela.filial->retornaSeEFilialPadrao(cliente, filial);
}

bool FonteCondicoesTela::condicaoValida(int cliente, const QString &codigo)
{
    return m_tela.controlador->verificaCondicaoPagamentoValida(cliente, codigo, true);
}

// ---- The order screen on the cascade --------------------------------------------

CondicoesTela::CondicoesTela(TelaPedido &tela)
    : AdaptadoresCondicoes(tela)
    , condicoes::CascataCondicoes(condicoes::politicaTelaPedido(), visaoCondicoes, fonteCondicoes)
    , m_tela(tela)
{
}

bool CondicoesTela::emEdicao() const
{
    return m_tela.emEdicaoSemTrabalho();
}

void CondicoesTela::aoPedirEscolha(Caixa caixa)
{
    QString texto;
    switch (caixa) {
    case Caixa::Cliente: texto = QStringLiteral("Selecione um Cliente!"); break;
    case Caixa::FilialDestino: texto = QStringLiteral("Selecione uma Filial de destino!"); break;
    case Caixa::Filial: texto = QStringLiteral("Selecione uma Filial!"); break;
    case Caixa::ClasseCondicao: texto = QStringLiteral("Selecione uma Classe de Condição!"); break;
    case Caixa::CondicaoPagamento: texto = QStringLiteral("Selecione uma Condição de pagamento!"); break;
    // The typed box has no message here; its prompts come from verificarCondicaoPagamento and from
    // the balloon of mostrarDicaCondicao.
    case Caixa::CondicaoDigitada: return;
    }
    m_tela.visao.exibeInformacao(texto, Icone::Aviso, kRodape);
}

// Shows the prompt for the loaded box, then refreshes the preferred keys from the order row.
void CondicoesTela::aoCarregar(Caixa caixa)
{
    aoPedirEscolha(caixa);
    // The label's shortcut goes back to the combo, because verificarCondicaoPagamento points it at
    // the typed box when key -2 is chosen.
    if (caixa == Caixa::CondicaoPagamento)
        m_tela.visao.setAtalhoRotulo(Controle::RotuloCondicao, Controle::CondicaoPagamento);
    // The order being edited is where the stored choices come from.
    ds::DataSet &p = m_tela.cdsPedido;
    // Without an order row, preferencias keeps the values it already had.
    if (p.isActive() && !p.isEmpty()) {
        const auto f = [&p](const char *n) { return p.fieldByName(nome(n)).asInteger(); };
        // The values are positional: customer, branch, billing type, purchase mode, and a text
        // left empty.
        preferencias = {f("CODCLIENTE"), f("CODFILIAL"), f("CODTIPOFATURAMENTO"), f("CODFORMACOMPRA"), QString()};
    }
}

// Records what a choice changed, for prepararPesquisa to act on later. A payment condition needs
// no case here, since verificarCondicaoPagamento raises its flags itself.
void CondicoesTela::aoEscolher(Caixa caixa, int chave)
{
    switch (caixa) {
    case Caixa::Cliente:
        m_tela.atualizaVisibilidadeDesconto();
        // A cleared customer (key 0 or below) doesn't count as a change to the order, but the
        // default condition is still marked for a new lookup on the next line.
        if (chave > 0)
            m_tela.marcaClienteFilialAlterado = true;
        m_tela.marcaCondicaoPadrao = true;
        break;
    case Caixa::Filial:
        if (chave > 0) {
            m_tela.marcaClienteFilialAlterado = true;
            const ds::Row r = cdsFilial.current();
            // Compared as text: "0" or " 0 " triggers the warning, while a null value or a missing
            // column reads as empty and doesn't.
            if (texto(r, cdsFilial, "CATEGORIALISTAPRECO").trimmed() == QLatin1String("0")) {
                m_tela.visao.ExibeMensagem(QStringLiteral("AVIS"),
                                           QStringLiteral("Não existe categoria lista de preços cadastrada para a "
                                                          "filial \r\r\n")
                                               + texto(r, cdsFilial, "NOME") + QStringLiteral("\r\r\n") + kSuporte,
                                           kAtencao);
            }
        }
        break;
    case Caixa::ClasseCondicao:
        m_tela.marcaCondicaoAlterada = true;
        break;
    default:
        break;
    }
}

// A reset of any level also empties the product search.
void CondicoesTela::aoReiniciar(int)
{
    VisaoPedido &v = m_tela.visao;
    // Closing a list and telling the view go together; otherwise the combo could go on showing
    // rows that are gone.
    const auto fecha = [&v](ds::DataSet &lista, Controle combo) {
        lista.close();
        v.listaAlterada(combo);
    };
    // With items already in the basket the search keeps its current state instead of being
    // disabled.
    if (vazio(m_tela.cdsItemPedidoProduto))
        v.setHabilitado(Controle::Pesquisa, false);
    v.setHabilitado(Controle::GradeCesta, false);
    // Closing cdsFiltro also matters later: the condition handlers call carregarFiltro when they
    // find it empty, so the next condition reloads it.
    fecha(m_tela.cdsFiltro, Controle::Filtro);
    fecha(m_tela.cdsCategoria, Controle::Grupo);
    fecha(m_tela.cdsSubCategoria, Controle::SubCategoria);
    v.setTexto(Controle::TextoFiltro, QStringLiteral(" Todos os produtos "));
    v.setTexto(Controle::LimiteItens, QStringLiteral("0 / 0"));
    v.setTexto(Controle::LimiteValor, QStringLiteral("0,00 / 0,00"));
    v.setTexto(Controle::Prazo, QString());
    v.setDica(Controle::Prazo, QString());
    // Copies the state of the search box, so it has to come after the step that may disable that
    // box.
    v.setHabilitado(Controle::BuscaEAN13, v.habilitado(Controle::Pesquisa));
}

// Last level of the cascade: control returns to the screen, which owns the handling of conditions.
void CondicoesTela::verificarCondicaoPagamento()
{
    m_tela.verificarCondicaoPagamento();
}

// ---- Loading, choices and resets go through the cascade --------------------------

void TelaPedido::carregarClientes() { cascataCondicoes->carregaClientes(); }
void TelaPedido::carregarFilialDestino() { cascataCondicoes->carregaFilialDestino(); }
void TelaPedido::carregarFiliais() { cascataCondicoes->carregaFilial(); }
void TelaPedido::carregarClassedeCondicao() { cascataCondicoes->carregaClasseDeCondicao(); }
void TelaPedido::carregarCondicaoPagamento() { cascataCondicoes->carregarCondicaoPagamento(); }
void TelaPedido::verificarCliente() { cascataCondicoes->verificaCliente(); }
void TelaPedido::verificarFilialDestino() { cascataCondicoes->verificaFilialDestino(); }
void TelaPedido::verificarFilial() { cascataCondicoes->verificaFilial(); }
void TelaPedido::verificarClassedeCondicao() { cascataCondicoes->verificarClasseDeCondicao(); }
void TelaPedido::setUltimosSelecionados(int nivel) { cascataCondicoes->setUltimosSelecionados(nivel); }

// Cascade boxes are tried first, then the three product filters. Any other control, the typed box
// included, is ignored.
void TelaPedido::escolhido(Controle combo)
{
    if (const std::optional<Caixa> caixa = caixaDe(combo)) {
        cascataCondicoes->escolhido(*caixa);
        return;
    }
    switch (combo) {
    case Controle::Filtro: verificarFiltro(); break;
    case Controle::Grupo: verificarCategoria(); break;
    case Controle::SubCategoria: verificarSubCategoria(); break;
    default: break;
    }
}

namespace {

void limitesZerados(VisaoPedido &v)
{
    v.setTexto(Controle::LimiteItens, QStringLiteral("0 / 0"));
    v.setTexto(Controle::LimiteValor, QStringLiteral("0,00 / 0,00"));
}

void statusPadrao(VisaoPedido &v)
{
    v.exibeInformacao(QStringLiteral("Informe a descrição ou o código do produto!"), Icone::Informacao, kRodape);
}

} // namespace

// Compares the list's key with condicaoSel and takes one of three paths: nothing new, typed code
// (-2), or a purchase mode of the list. For example, key 7 with condicaoSel 7 just repeats the
// search, while key 7 after -1 runs the whole setup.
void TelaPedido::verificarCondicaoPagamento()
{
    const int c = chaveAtual(cdsTV, "CODFORMADECOMPRA");
    const int r = condicaoSel;
    // -2 is excluded from the "same as before" case, so choosing the typed entry again still shows
    // and processes its box.
    if (c == -1 || (c == r && r != -2)) {
        // No condition at all: the selection is forgotten, and condicaoMudouDesdeDigitada makes
        // the next typed code count as new even if its text is the same.
        if (c == -1) {
            visao.setHabilitado(Controle::F11, false);
            listaPropria = false;
            atualizaVisibilidadeDesconto();
            visao.setHabilitado(Controle::ExibirTodos, false);
            condicaoSel = -1;
            condicaoMudouDesdeDigitada = true;
        } else if (c > 0) {
            buscaProdutos(5);
            visao.setHabilitado(Controle::Pesquisa, true);
            visao.setHabilitado(Controle::BuscaEAN13, true);
            // A reset may have closed the filter list although the condition stayed the same.
            if (vazio(cdsFiltro))
                carregarFiltro();
        }
        return;
    }

    visao.setHabilitado(Controle::ExibirTodos, false);
    atualizaVisibilidadeDesconto();
    // Skipped when -2 is chosen again, so the typed text alone then decides whether something
    // changed.
    if (c != r) {
        marcaCondicaoAlterada = true;
        condicaoMudouDesdeDigitada = true;
    }
    condicaoSel = c;
    listaPropria = false;
    // Withdrawing the applied mark makes the next prepararPesquisa recheck the items.
    if (emEdicaoSemTrabalho())
        marcaCondicoesAplicadas = false;

    // Key -2 swaps the combo for the typed box, whose text then stands for the condition.
    if (c == -2) {
        visao.setHabilitado(Controle::F11, false);
        visao.setAtalhoRotulo(Controle::RotuloCondicao, Controle::CondicaoDigitada);
        visao.setVisivel(Controle::CondicaoPagamento, false);
        visao.setVisivel(Controle::CondicaoDigitada, true);
        visao.focar(Controle::CondicaoDigitada);
        limitesZerados(visao);
        visao.setTexto(Controle::Prazo, QString());
        visao.setDica(Controle::Prazo, QString());
        // Text already in the box is processed at once, as if Enter had been pressed. Any balloon
        // that raises is then cancelled and the usual status text restored.
        if (!visao.texto(Controle::CondicaoDigitada).isEmpty()) {
            condicaoDigitadaEnter();
            visao.cancelarBalao(Controle::CondicaoDigitada);
            statusPadrao(visao);
        }
        // A blank box leads to a prompt when work on the order is under way, or when an existing
        // order has no stored code. Otherwise the stored code is put in the box and entered; if
        // that is blank too, as with codPedidoParam 0 and no code, condicaoDigitadaEnter shows its
        // balloon.
        const bool caixaVazia = visao.texto(Controle::CondicaoDigitada).trimmed().isEmpty();
        const QString armazenada = cdsPedido.isActive() && !cdsPedido.isEmpty()
                                       ? cdsPedido.fieldByName(QStringLiteral("FORMADECOMPRA")).asString().trimmed()
                                       : QString();
        if (trabalhandoNoPedido && caixaVazia) {
            visao.exibeInformacao(QStringLiteral("Informe uma Condição de pagamento!"), Icone::Aviso, kRodape);
        } else if (codPedidoParam > 0 && armazenada.isEmpty() && caixaVazia) {
            visao.exibeInformacao(QStringLiteral("Informe uma Condição de pagamento!"), Icone::Aviso, kRodape);
        } else if (caixaVazia) {
            visao.setTexto(Controle::CondicaoDigitada, armazenada);
            condicaoDigitadaEnter();
        }
        return;
    }

    // A purchase mode of the list.
    if (vazio(cdsFiltro))
        carregarFiltro();
    visao.setHabilitado(Controle::ExibirTodos, true);
    // The getters below read the record this call loads, so it must come first. When nothing is
    // found the setup goes on with an empty supplier code and listaPropria false.
    const bool achou = formaDeCompra->dadosFormadeCompra(c) > 0;
    const bool propria = achou && formaDeCompra->getTipoFormaDeCompra() == tfcListaProdutos;
    listaPropria = propria;
    visao.setMarcado(Controle::ExibirTodos, propria);
    const QString fornec = achou ? formaDeCompra->getCodFormadeCompraFornec() : QString();

    // Shown before the discount list is built and replaced by the usual status text right after
    // it.
    visao.exibeInformacao(QStringLiteral("Carregando os descontos para a condição de pagamento selecionada..."),
                          Icone::Carregando, QStringLiteral("Aguarde o processamento..."));
    precoProduto->montarListaDescontoSAP(fornec, clienteSel);
    statusPadrao(visao);

    // Created on first use and kept for later conditions.
    if (!controladorPrazo)
        controladorPrazo = std::make_unique<ControladorPrazo>(nullptr, nullptr, nullptr, nullptr);
    // Must run before prazoSAP is read, which supplies both the text and the hint.
    controladorPrazo->calculaPrazoSAP(c);
    visao.setTexto(Controle::Prazo, controladorPrazo->prazoSAP());
    visao.setDica(Controle::Prazo, controladorPrazo->prazoSAP());

    int qMin = 0, qMax = 0;
    core::Money vMin, vMax;
    // A result of zero or less means no limits to show. Otherwise quantities 5 and 100, for
    // instance, appear as "5 / 100", and the money values are formatted with the current regional
    // settings.
    if (desconto->retornaValorQuantidadeMimMaxSAP(fornec, qMin, qMax, vMin, vMax) <= 0) {
        limitesZerados(visao);
    } else {
        const core::RegionalFormat &rf = core::RegionalFormat::current();
        visao.setTexto(Controle::LimiteItens, QStringLiteral("%1 / %2").arg(qMin).arg(qMax));
        visao.setTexto(Controle::LimiteValor, Utils::FormatarPrecos(rf.formatMoney(vMin)) + QStringLiteral(" / ")
                                                  + Utils::FormatarPrecos(rf.formatMoney(vMax)));
    }
    // Enabled before it is focused, since a disabled control can't normally take the focus.
    visao.setHabilitado(Controle::Pesquisa, true);
    visao.setHabilitado(Controle::BuscaEAN13, true);
    visao.focar(Controle::Pesquisa);
    buscaProdutos(5);
    visao.setHabilitado(Controle::F11, true);
}

// ---- Typed condition code ---------------------------------------------------

QString TelaPedido::condicaoDigitadaNormalizada() const
{
    // Trimmed and upper-cased before the correction, so " ab " and "AB" give the same code. The
    // same form is used to detect a change and to fill the order row.
    const QString t = visao.texto(Controle::CondicaoDigitada).trimmed().toUpper();
    return t.isEmpty() ? QString() : Utils::acertaFormadeCompraDigitada(t);
}

namespace {

// The box's hint for a text too short to take; false when none applies.
bool mostrarDicaCondicao(VisaoPedido &v)
{
    const QString t = v.texto(Controle::CondicaoDigitada).trimmed();
    // Length is taken after trimming, so "A " counts as one character and still gets the hint.
    if (t.size() >= 2)
        return false;
    v.mostrarBalao(Controle::CondicaoDigitada,
                   t.isEmpty() ? QStringLiteral("Digite a Condição de pagamento e pressione a tecla \"Enter\"")
                               : QStringLiteral("A Condição de pagamento deve ter dois ou quatro dígitos."),
                   kAtencao, kMsBalao);
    return true;
}

} // namespace

// Accepts the typed code. A text that is too short shows the balloon, zeroes the limits and stops,
// leaving the last accepted code as it was.
void TelaPedido::condicaoDigitadaEnter()
{
    if (mostrarDicaCondicao(visao)) {
        limitesZerados(visao);
        return;
    }
    if (vazio(cdsFiltro))
        carregarFiltro();
    const QString codigo = condicaoDigitadaNormalizada();
    // Entering the same code twice merely enables and focuses the search again, unless the list's
    // condition changed in between.
    if (condicaoMudouDesdeDigitada || codigo != ultimaCondicaoDigitada) {
        marcaCondicaoAlterada = true;
        if (emEdicaoSemTrabalho())
            marcaCondicoesAplicadas = false;
        const bool cestaComItens = !vazio(cdsItemPedidoProduto);
        // With neither plain editing nor basket items the preparation is put off;
        // marcaCondicaoAlterada stays raised until prepararPesquisa runs.
        const bool preparar = emEdicaoSemTrabalho() || cestaComItens;
        condicaoMudouDesdeDigitada = false;
        // Remembered even when the preparation is put off, so a repeated Enter isn't taken for a
        // new code.
        ultimaCondicaoDigitada = codigo;
        if (preparar)
            prepararPesquisa();
    }
    visao.setHabilitado(Controle::Pesquisa, true);
    visao.setHabilitado(Controle::BuscaEAN13, true);
    visao.focar(Controle::Pesquisa);
}

void TelaPedido::entrarCondicaoDigitada()
{
    // The result is ignored because entering the box merely offers the hint and processes nothing.
    mostrarDicaCondicao(visao);
}

void TelaPedido::sairCondicaoDigitada()
{
    visao.cancelarBalao(Controle::CondicaoDigitada);
    if (vazio(cdsFiltro))
        carregarFiltro();
}

// ---- Default condition, order row, search preparation -----------------------

void TelaPedido::verificarCliente_CondicaoDefault()
{
    // Runs once for each customer choice, which raises the flag. While a listed condition is
    // selected the flag stays raised, so the lookup is postponed rather than dropped.
    if (!marcaCondicaoPadrao || chaveAtual(cdsTV, "CODFORMADECOMPRA") > 0)
        return;
    marcaCondicaoPadrao = false;
    condicaoPadraoCliente = -1;
    // Looked up by clienteSel, so the result doesn't depend on which row of the list is current.
    const std::optional<ds::Row> r = linhaDe(cdsCliente, "CODCLIENTE", clienteSel);
    if (!r)
        return;
    const int c = cdsCliente.fieldIndex(QStringLiteral("CONDICAOPAGAMENTO"));
    // A null or missing default counts as 0 and so falls into the warning below.
    const int padrao = c < 0 || r->isNull(c) ? 0 : r->asInteger(c);
    if (padrao < 1) {
        visao.ExibeMensagem(QStringLiteral("AVIS"),
                            QStringLiteral("A condição de pagamento padrão para o cliente \"")
                                + texto(r, cdsCliente, "NOMECONCATENADO").trimmed()
                                + QStringLiteral("\" não foi definida!\r\n") + kSuporte,
                            kAtencao);
        return;
    }
    // A local object, so the member formaDeCompra keeps the record loaded for the selected
    // condition. The default is accepted once its record is found; otherwise condicaoPadraoCliente
    // stays -1.
    FormadeCompra forma;
    if (forma.dadosFormadeCompra(padrao) > 0)
        condicaoPadraoCliente = padrao;
}

void TelaPedido::setCondicoesComerciaisNoPedido()
{
    if (vazio(cdsPedido))
        return;
    const auto f = [this](const char *n) { return cdsPedido.fieldByName(nome(n)); };
    // Writes one choice as a pair, its key and its supplier code. A closed or empty list writes -1
    // and an empty text, clearing what the order held.
    const auto par = [&](ds::DataSet &lista, const char *chave, const char *fornec, const char *campoPedido,
                         const char *campoFornec) {
        const int cod = chaveAtual(lista, chave);
        f(campoPedido).setInteger(cod);
        f(campoFornec).setString(vazio(lista) ? QString() : texto(lista.current(), lista, fornec));
    };
    // All fields change between this edit and the final post, so they go into the row as a single
    // update.
    cdsPedido.edit();
    par(cdsCliente, "CODCLIENTE", "CODCLIENTEFORNEC", "CODCLIENTE", "CODCLIENTEFORNEC");
    par(cdsFilial, "CODFILIAL", "CODFILIALFORNEC", "CODFILIAL", "CODFILIALFORNEC");
    par(cdsTipoFaturamento, "CODTIPOFATURAMENTO", "CODTIPOFATURAMENTOFORNEC", "CODTIPOFATURAMENTO",
        "CODTIPOFATURAMENTOFORNEC");
    const int condicao = chaveAtual(cdsTV, "CODFORMADECOMPRA");
    // Without a listed condition the typed code is what identifies it: key -2 with "ab" in the box
    // stores -1 as key, an empty supplier code and the normalized text.
    if (condicao <= 0) {
        f("CODFORMACOMPRA").setInteger(-1);
        f("CODFORMADECOMPRAFORNEC").setString(QString());
        f("FORMADECOMPRA").setString(condicaoDigitadaNormalizada());
    } else {
        f("CODFORMACOMPRA").setInteger(condicao);
        FormadeCompra forma;
        if (forma.dadosFormadeCompra(condicao) > 0)
            f("CODFORMADECOMPRAFORNEC").setString(forma.getCodFormadeCompraFornec());
    }
    f("DATAATUALIZACAO").setDateTime(QDateTime::currentDateTime());
    cdsPedido.post();
}

// Brings the order and its items in line with the current choices. The steps depend on their
// order: default condition, order row, search under other conditions, then the recheck.
void TelaPedido::prepararPesquisa()
{
    verificarCliente_CondicaoDefault();
    if (marcaCondicoesAplicadas || marcaClienteFilialAlterado || marcaCondicaoAlterada) {
        setCondicoesComerciaisNoPedido();
        // Reads back the fields just written by setCondicoesComerciaisNoPedido, so the two calls
        // can't be swapped.
        if (!vazio(cdsPedido))
            buscador->buscarProdutosOutrasCondicoes(
                cdsPedido.fieldByName(QStringLiteral("CODFORMADECOMPRAFORNEC")).asString(),
                cdsPedido.fieldByName(QStringLiteral("CODCLIENTE")).asInteger());
    }
    // Becomes true when the conditions weren't applied yet, or were applied and something changed
    // since. Applied and unchanged conditions skip the recheck.
    bool reverificar = false;
    if (marcaCondicoesAplicadas) {
        if (marcaClienteFilialAlterado || marcaCondicaoAlterada) {
            if (visao.habilitado(Controle::Pesquisa))
                visao.focar(Controle::Pesquisa);
            reverificar = true;
        }
    } else {
        marcaCondicoesAplicadas = true;
        reverificar = true;
    }
    // Lowered after both tests above have used them; lowering them earlier would lose the change.
    marcaClienteFilialAlterado = false;
    marcaCondicaoAlterada = false;
    // Built for listed conditions, and rebuilt on each recheck so that it starts from the updated
    // order. With a typed code an existing controller is left in place.
    if ((!controladorDesconto || reverificar) && chaveAtual(cdsTV, "CODFORMADECOMPRA") > 0)
        controladorDesconto = std::make_unique<controladorFormaDeCompra>(&cdsPedido, &cdsItemPedido, nullptr,
                                                                          &cdsItemPedidoProduto);
    // Items are checked before the products are coloured, and after the discount controller has
    // been renewed.
    if (reverificar) {
        verificaItensNasCondicoes();
        colorirProdutosOutrasCondicoes();
    }
}

} // namespace pedidotela
