// The product search of the order form: which engine search runs for each
// situation, the filter, group and sub-category lists, the laboratory picker
// and kit viewer, the result information and the packet timer.
#include "screens/order/presenter/TelaPedido.h"

#include "core/ErrorText.h"
#include "foundation/config/Configuracao.h"
#include "model/categorias/Categorias.h"
#include "model/clientes/Clientes.h"
#include "model/filiais/Filiais.h"
#include "model/laboratorios/Laboratorios.h"
#include "screens/order/search/BuscaProdutos.h"

#include <QDate>
#include <QStringList>

#include <exception>

namespace pedidotela {

namespace {

const QString kRotuloBusca = QStringLiteral("&Busca de Produtos:");
const QString kTodosProdutos = QStringLiteral(" Todos os produtos ");
const QString kInformeProduto = QStringLiteral("Informe a descrição ou o código do produto!");
const QString kRodapePadrao =
    QStringLiteral("Atenção: O valor real do pedido após o faturamento pode não ser o valor calculado pelo Quillotra!");
// Compared with group names that carregarCategoria has put in upper case, so this text must be
// upper case too.
const QString kPerfumaria = QStringLiteral("PERFUMARIA");

// CODFILTRO values of the rows made by carregarFiltro, also used by the search tables and by
// verificarFiltro. The -1 matches the default of codigoAtual, so a closed or empty filter list
// acts as "all products".
constexpr int kFiltroTodos = -1;
constexpr int kFiltroLaboratorios = 1;
constexpr int kFiltroLancamentos = 2;
constexpr int kFiltroCategorias = 3;

// Milliseconds. With both packet sizes at 100, a result of 350 rows shows 100 at once; the second
// packet is due 2000 ms later and the others 500 ms apart, plus reading time.
constexpr int kIntervaloPrimeiroPacote = 2000;
constexpr int kIntervaloDemaisPacotes = 500;
constexpr int kBalaoMs = 5000;

// Packet sizes and the typed-search minimum; a packet size below 1 would
// never read a row, so it falls back to the default.
struct Pacotes
{
    int primeira = 100;
    int demais = 100;
};

Pacotes pacotesConfigurados()
{
    // Read at each search and each tick, so a changed setting counts from the next packet.
    // Example: PRIMEIRABUSCA 50 and DEMAISBUSCAS 0 give 50 and 100.
    Configuracao::Ref cfg;
    Pacotes p;
    if (cfg->PRIMEIRABUSCA > 0)
        p.primeira = cfg->PRIMEIRABUSCA;
    if (cfg->DEMAISBUSCAS > 0)
        p.demais = cfg->DEMAISBUSCAS;
    return p;
}

// The value of a field in the current row of a list; `padrao` when the list
// is closed or empty.
int codigoAtual(const ds::DataSet &lista, const QString &campo, int padrao = -1)
{
    if (!lista.isActive() || lista.isEmpty())
        return padrao;
    return lista.current().asInteger(campo);
}

QString textoAtual(const ds::DataSet &lista, const QString &campo)
{
    if (!lista.isActive() || lista.isEmpty())
        return {};
    return lista.current().asString(campo);
}

// Moves a list's cursor to the row of the key; false when absent.
bool posicionar(ds::DataSet &lista, const QString &campo, int codigo)
{
    // The key is wrapped as qint64, the same type used when these lists are filled. On success the
    // cursor stays on the found row, which is what the callers rely on.
    return lista.isActive() && lista.locate(campo, ds::Value(qint64(codigo)));
}

// The commercial conditions a search is priced for.
struct Condicoes
{
    QString estadoCliente;
    QString ctgCliente;   // the customer's price-list category
    QString ufFilial;
    QString ctgFilial;    // the branch's price-list category
    int codGrupoEstoque = 0;
    int codFormaDeCompra = -1;
    int condicaoDigitada = 1;   // 1 while no purchase mode is chosen
    int listaDaCondicao = 0;    // 1: the purchase mode's own list, or all its products
};

Condicoes condicoesDe(TelaPedido &t)
{
    // Starts from the defaults, and each source that is absent (customer, branch row, chosen
    // condition) simply leaves its fields at them.
    Condicoes c;
    if (t.clienteSel > 0 && t.cliente) {
        ds::DataSet sap;
        sap.setData(t.cliente->getClientesSAP(t.clienteSel).value<ds::DataPacket>());
        if (!sap.isEmpty()) {
            c.estadoCliente = sap.current().asString(QStringLiteral("ESTADO"));
            c.ctgCliente = sap.current().asString(QStringLiteral("CATEGORIALISTAPRECO"));
        }
    }
    // The chosen branch's row, read without moving the combo's cursor.
    if (t.cdsFilial.isActive()) {
        const int iCod = t.cdsFilial.fieldIndex(QStringLiteral("CODFILIAL"));
        // Testing iCod in the loop condition skips the loop when the list lacks the field. The
        // loop ends at the first row matching filialSel; without a match the state stays empty and
        // the stock group 0.
        for (int i = 0; iCod >= 0 && i < t.cdsFilial.recordCount(); ++i) {
            const ds::Row r = t.cdsFilial.rowAt(i);
            if (r.asInteger(iCod) != t.filialSel)
                continue;
            c.ufFilial = r.asString(QStringLiteral("UF"));
            c.codGrupoEstoque = r.asInteger(QStringLiteral("CODGRUPOESTOQUE"));
            // This field is optional in the branch list; when it is absent, ctgFilial stays empty.
            if (r.fieldIndex(QStringLiteral("CATEGORIALISTAPRECO")) >= 0)
                c.ctgFilial = r.asString(QStringLiteral("CATEGORIALISTAPRECO"));
            break;
        }
    }
    const bool escolhida = t.condicaoSel > 0;
    // Example: condicaoSel 12 gives mode 12 and condicaoDigitada 0; condicaoSel 0 with a customer
    // default of 7 gives mode 7 and condicaoDigitada 1.
    c.codFormaDeCompra = escolhida ? t.condicaoSel : t.condicaoPadraoCliente;
    c.condicaoDigitada = escolhida ? 0 : 1;
    // A check box that is marked but hidden does not count, so a mark left from another condition
    // has no effect while the box is out of sight.
    const bool exibirTodos = t.visao.visivel(Controle::ExibirTodos) && t.visao.marcado(Controle::ExibirTodos);
    c.listaDaCondicao = (t.listaPropria || exibirTodos) ? 1 : 0;
    return c;
}

// Engine search types of a typed search (kind 0), by filter and by what the
// text is.
struct TiposDigitados
{
    int filtro;
    quint8 ean, numerico, texto;
};
// The first row doubles as the fallback for an unknown filter. Example under "all products": "123"
// gives type 3 and "dipirona" type 2, while a marked EAN box gives 4 for either; under
// laboratories the three are 9, 8 and 16.
constexpr TiposDigitados kTiposDigitados[] = {
    {kFiltroTodos, 4, 3, 2},
    {kFiltroLaboratorios, 16, 9, 8},
    {kFiltroLancamentos, 17, 13, 12},
};
// The category filter: the whole group (sub-category "all") or one category.
constexpr TiposDigitados kTiposGrupo = {kFiltroCategorias, 18, 15, 14};
constexpr TiposDigitados kTiposCategoria = {kFiltroCategorias, 19, 11, 10};

// Engine search types of the other kinds (1 laboratory .. 5 initial list;
// kind 0 goes by the tables above).
constexpr quint8 kTiposPorTipo[] = {0, 8, 12, 10, 14, 2};

// Launches: from today less the days between today and the same day three
// months later, up to today.
std::pair<QDate, QDate> periodoLancamentos()
{
    const QDate hoje = QDate::currentDate();
    // The span is counted forward and applied backward, so the start can differ from the same day
    // three months ago. On 1 September, 1 December is 91 days away, and the period starts on 2
    // June.
    return {hoje.addDays(-hoje.daysTo(hoje.addMonths(3))), hoje};
}

} // namespace

// ---- Search ---------------------------------------------------------------

int TelaPedido::getMinimoBuscaProdutos()
{
    Configuracao::Ref cfg;
    return cfg->MINIMOBUSCAPRODUTOS;
}

void TelaPedido::buscaProdutos(int tipo)
{
    // Runs one search of the given kind: 0 typed text, 1 laboratory, 2 launches, 3 one category, 4
    // whole group, 5 initial list. A failure is kept in erro and shown only at the end, after the
    // result, cursor and panel are back in a consistent state.
    const Pacotes pacotesBusca = pacotesConfigurados();
    QString erro;
    bool falhou = false;
    // Must precede the new search: closing saves the quantities typed in the old result, which the
    // new rows would replace.
    if (cdsPrecoProduto.isActive())
        fecharResultado();
    buscador->setResultado(&cdsPrecoProduto);
    try {
        buscador->setTamanhoPacote(pacotesBusca.primeira);
        // Marks the result as new, so that getInformacoesProdutos goes to its first row and starts
        // the packet timer.
        _buscou = true;
        // Stopped before processarEventos below, where a pending tick could otherwise ask for a
        // packet in the middle of this search.
        visao.pararTimerPesquisa();

        prepararPesquisa();
        visao.cursorEspera(true);
        visao.setTexto(Controle::Informacao, QString());
        visao.exibeInformacao(QStringLiteral("Buscando produtos..."), Icone::Carregando,
                              QStringLiteral("Aguarde o processamento..."));
        // Lets the "Buscando produtos..." panel be painted before the search call blocks the
        // thread.
        visao.processarEventos();

        const Condicoes c = condicoesDe(*this);
        // Only the typed search uses the search box; the other kinds ignore what is left in it and
        // run with "%" as the description.
        const QString texto = tipo == 0 ? visao.texto(Controle::Pesquisa) : QString();
        const auto [lancInicio, lancFim] = periodoLancamentos();
        const int codCategoria = codigoAtual(cdsSubCategoria, QStringLiteral("CODSUBCATEGORIA"));
        const bool grupoInteiro = codCategoria == -1;   // sub-category "Todos os produtos"

        quint8 tipoBusca = 2;
        if (tipo == 0) {
            const int filtro = codigoAtual(cdsFiltro, QStringLiteral("CODFILTRO"));
            TiposDigitados tipos = kTiposDigitados[0];
            if (filtro == kFiltroCategorias) {
                tipos = grupoInteiro ? kTiposGrupo : kTiposCategoria;
            } else {
                for (const TiposDigitados &t : kTiposDigitados)
                    if (t.filtro == filtro)
                        tipos = t;
            }
            // toInt accepts only a whole text that fits an int, so "12345" is numeric and "12a" is
            // not. A 13-digit code exceeds int and takes the text type unless the EAN box is
            // marked, which is tested first.
            bool numerico = false;
            texto.toInt(&numerico);
            tipoBusca = visao.marcado(Controle::BuscaEAN13) ? tipos.ean : numerico ? tipos.numerico : tipos.texto;
        } else if (tipo > 0 && tipo < int(std::size(kTiposPorTipo))) {
            tipoBusca = kTiposPorTipo[tipo];
        }

        const QString descricao = texto.isEmpty() ? QStringLiteral("%") : texto;
        // Kind 5 asks for the condition's list whatever the check box or listaPropria say.
        const int promocao = tipo == 5 ? 1 : c.listaDaCondicao;
        buscador->buscarPrecoProdutosSAP(tipoBusca, c.estadoCliente, c.ctgCliente, c.ufFilial, clienteSel,
                                         c.codFormaDeCompra, c.codGrupoEstoque, lancInicio, lancFim, descricao,
                                         texto, texto, codLaboratorio, codCategoria, listaCategorias,
                                         c.condicaoDigitada, descricaoLaboratorio, promocao);
    } catch (const std::exception &e) {
        falhou = true;
        erro = core::errorText(e);
    }

    try {
        // A failed or empty search has no packets left to fetch, so it is closed here;
        // getInformacoesProdutos then finds no rows and shows the "Nenhum produto encontrado!"
        // panel.
        if (falhou || (cdsPrecoProduto.isActive() && cdsPrecoProduto.isEmpty()))
            buscador->fecharBusca();
    } catch (const std::exception &) {
        cdsPrecoProduto.close();   // the first error is the one shown
    }
    // The cursor and texts are restored on success and on failure alike, and before the error
    // message, so the user doesn't answer it under the hourglass.
    visao.cursorEspera(false);
    visao.setTexto(Controle::Informacao, QString());
    getInformacoesProdutos();
    visao.arranjarColunas();
    if (falhou)
        visao.ExibeMensagem(QStringLiteral("ERRO"), erro, visao.legenda());
}

void TelaPedido::getInformacoesProdutos()
{
    // Called after a search and after each packet. Without rows there is nothing to fetch or
    // highlight, so the timer stops and the focus returns to the search box for another try.
    if (!cdsPrecoProduto.isActive() || cdsPrecoProduto.isEmpty()) {
        visao.pararTimerPesquisa();
        visao.destacarLinha(Controle::GradeProdutos, -1);
        visao.exibeInformacao(QStringLiteral("Nenhum produto encontrado!"), Icone::Informacao, kRodapePadrao);
        visao.focar(Controle::Pesquisa);
        return;
    }
    // Done once for each search: clearing _buscou keeps the later packets from moving the user's
    // cursor back to the first row.
    if (_buscou) {
        visao.exibeInformacao(QString(), Icone::Informacao, QString());
        cdsPrecoProduto.first();
        visao.destacarLinha(Controle::GradeProdutos, 0);
        visao.focarColunaQuantidade(Controle::GradeProdutos);
        visao.iniciarTimerPesquisa(kIntervaloPrimeiroPacote);
        _buscou = false;
    }
    // The count covers the rows read so far and grows with each packet. Zero was handled above, so
    // "less than 2" means exactly one.
    const int linhas = cdsPrecoProduto.recordCount();
    visao.setTexto(Controle::Informacao, linhas < 2 ? QStringLiteral(" 1 produto encontrado")
                                                    : u' ' + QString::number(linhas)
                                                          + QStringLiteral(" produtos encontrados"));
}

void TelaPedido::tickPesquisa()
{
    const auto editando = [](const ds::DataSet &d) {
        return d.state() == ds::DataSet::State::Edit || d.state() == ds::DataSet::State::Insert;
    };
    // Reading rows while a quantity is being edited could disturb the edit, so the tick leaves the
    // timer as it is and does nothing. tickEmAndamento turns away a tick that arrives while
    // another is still running.
    if (tickEmAndamento || editando(cdsPrecoProduto) || cdsItemPedidoProduto.state() == ds::DataSet::State::Edit)
        return;
    tickEmAndamento = true;
    // Clears the flag on each way out, including the early returns and an exception; a flag left
    // set would block the later ticks.
    struct Fim
    {
        bool &flag;
        ~Fim() { flag = false; }
    } fim{tickEmAndamento};

    if (!cdsPrecoProduto.isActive() || cdsPrecoProduto.isEmpty()) {
        visao.pararTimerPesquisa();
        return;
    }
    try {
        const bool leu = buscador->buscarProximoPacote(pacotesConfigurados().demais);
        // Nothing read, or no more rows after this packet: the stopped timer also tells the last
        // lines of this method not to start it again.
        if (!leu || !buscador->temMaisLinhas())
            visao.pararTimerPesquisa();
    } catch (const std::exception &e) {
        // The timer stops first, so no tick finds the result half closed; the message comes last,
        // when the screen already shows the empty state.
        visao.pararTimerPesquisa();
        fecharResultado();
        getInformacoesProdutos();
        visao.ExibeMensagem(QStringLiteral("ERRO"), core::errorText(e), visao.legenda());
        return;
    }
    getInformacoesProdutos();
    // Moves from the longer first wait to the 500 ms one, counted from the end of this read and
    // not from its start.
    if (visao.timerPesquisaAtivo())
        visao.iniciarTimerPesquisa(kIntervaloDemaisPacotes);
}

void TelaPedido::fecharResultado()
{
    // The quantity cache is saved when an open result closes.
    if (cdsPrecoProduto.isActive()) {
        // Must run while the rows are still open. A failure is reported but doesn't stop the
        // closing, so the caller can go on with its new search.
        try {
            salvarCacheQuantidades();
        } catch (const std::exception &e) {
            visao.ExibeMensagem(QStringLiteral("ERRO"), core::errorText(e), visao.legenda());
        }
    }
    try {
        buscador->fecharBusca();
    } catch (const std::exception &) {
        cdsPrecoProduto.close();   // a lost cursor: the result goes anyway
    }
    // These texts and the F12 key belong to a product row that no longer exists.
    visao.setTexto(Controle::Estoque, QString());
    visao.setTexto(Controle::Informacao, QString());
    visao.setHabilitado(Controle::F12, false);
}

// ---- Search box -------------------------------------------------------------

void TelaPedido::pesquisaEnter()
{
    visao.cancelarBalao(Controle::Pesquisa);
    const QString texto = visao.texto(Controle::Pesquisa).trimmed();
    // The trimmed text goes back into the box because buscaProdutos reads it from there; the caret
    // is then put at its end.
    visao.setTexto(Controle::Pesquisa, texto);
    visao.editarCaret(Controle::Pesquisa, int(texto.size()));
    const int minimo = getMinimoBuscaProdutos();
    // The minimum applies only to a text that isn't empty. With a minimum of 3, "ab" shows the
    // balloon, while an empty box passes and searches with "%".
    if (!texto.isEmpty() && texto.size() < minimo) {
        visao.mostrarBalao(Controle::Pesquisa,
                           QStringLiteral("Favor informar pelo menos ") + QString::number(minimo)
                               + QStringLiteral(" caracteres quando buscar um produto específico!"),
                           QStringLiteral("Atenção"), kBalaoMs);
        return;
    }
    buscaProdutos(0);
}

void TelaPedido::entrarPesquisa()
{
    if (!visao.habilitado(Controle::GradeCesta))
        visao.setHabilitado(Controle::GradeCesta, true);
    // The first entry into the search box starts the work on the order and enables F9; the flag
    // keeps later entries from enabling it again.
    if (!trabalhandoNoPedido) {
        visao.setHabilitado(Controle::F9, true);
        trabalhandoNoPedido = true;
    }
    visao.cancelarBalao(Controle::CondicaoDigitada);
    visao.exibeInformacao(kInformeProduto, Icone::Informacao, kRodapePadrao);
    visao.destacarLinha(Controle::GradeCesta, -1);
    visao.pararTimerPesquisa();
}

void TelaPedido::buscaEAN13Clicado()
{
    visao.focar(Controle::Pesquisa);
}

void TelaPedido::exibirTodosClicado()
{
    // Without a chosen condition the click changes neither the setting nor the result.
    if (!cdsTV.isActive() || cdsTV.isEmpty() || condicaoSel <= 0)
        return;
    visao.pararTimerPesquisa();
    Configuracao::Ref cfg;
    // Marking stores the choice and searches at once; unmarking only stores it, and the rows on
    // screen stay until the next search.
    if (visao.marcado(Controle::ExibirTodos)) {
        cfg->EXIBIRPRODUTOSPROMOCAO = 1;
        buscaProdutos(5);
    } else {
        cfg->EXIBIRPRODUTOSPROMOCAO = 0;
    }
}

void TelaPedido::filtroEstoqueClicado()
{
    // Hands the choice to the searcher and starts no search here; the user goes on from the search
    // box.
    buscador->setFiltroEstoque(visao.marcado(Controle::FiltroEstoque) ? 1 : 0);
    visao.focar(Controle::Pesquisa);
}

void TelaPedido::setTipoInformacaoEstoque()
{
    QString texto;
    if (cdsPrecoProduto.isActive() && !cdsPrecoProduto.isEmpty() && clienteSel > 0 && cliente) {
        // The customer is loaded only when the object holds another one, which spares a reload for
        // each product row visited.
        if (cliente->getCodCliente() != clienteSel)
            cliente->recuperarCliente(clienteSel);
        const ds::Row r = cdsPrecoProduto.current();
        // The customer's setting decides what is shown: 1 the situation text, 2 the quantity, with
        // a blank one shown as "0". Other values leave the text empty.
        if (cliente->getExibirEstoque() == 1) {
            texto = r.asString(QStringLiteral("SITUACAOESTOQUE"));
        } else if (cliente->getExibirEstoque() == 2) {
            texto = r.asString(QStringLiteral("ESTOQUE"));
            if (texto.isEmpty())
                texto = QStringLiteral("0");
        }
    }
    visao.setTexto(Controle::Estoque, texto);
}

void TelaPedido::LoadListarKits()
{
    // The order of the tests matters: current() is read only once the result is known to have a
    // row.
    if (!cdsPrecoProduto.isActive() || cdsPrecoProduto.isEmpty()
        || cdsPrecoProduto.current().asInteger(QStringLiteral("FLAGKIT")) != 1)
        return;
    // Font size and product code in one text: size 10 and product 4567 give "10|4567".
    const QString argumento = QString::number(visao.tamanhoFonte()) + u'|'
        + QString::number(cdsPrecoProduto.current().asInteger(QStringLiteral("CODPRODUTO")));
    visao.cursorEspera(true);
    QString erro;
    try {
        pacotes.mostrarKit(argumento);
    } catch (const std::exception &e) {
        erro = core::errorText(e);
    }
    // The error waits in a string so that the hourglass is gone before the message appears;
    // afterwards the focus returns to the quantity column in either case.
    visao.cursorEspera(false);
    if (!erro.isEmpty())
        visao.ExibeMensagem(QStringLiteral("ERRO"), erro, visao.legenda());
    visao.focarColunaQuantidade(Controle::GradeProdutos);
}

// ---- Filter, group and sub-category ---------------------------------------

void TelaPedido::setInformacaoTipoFiltro(const QString &texto)
{
    // An empty text means no filter: the default caption without highlight. Other texts are
    // trimmed and padded with one space on each side.
    if (texto.isEmpty()) {
        visao.setTexto(Controle::TextoFiltro, kTodosProdutos);
        visao.setTextoFiltroDestacado(false);
        return;
    }
    visao.setTexto(Controle::TextoFiltro, u' ' + texto.trimmed() + u' ');
    visao.setTextoFiltroDestacado(true);
}

void TelaPedido::carregarFiltro()
{
    // The list is closed before its fields are defined again, so a second call rebuilds it instead
    // of adding the rows twice.
    cdsFiltro.close();
    cdsFiltro.setFieldDefs({{QStringLiteral("CODFILTRO"), ds::FieldType::Integer},
                            {QStringLiteral("DESCRICAOFILTRO"), ds::FieldType::Text, 40}});
    cdsFiltro.open();
    const std::pair<int, const char16_t *> linhas[] = {
        {kFiltroTodos, u"Todos os Produtos"},
        {kFiltroLaboratorios, u"Laboratórios"},
        {kFiltroLancamentos, u"Lançamentos"},
        {kFiltroCategorias, u"Categorias"},
    };
    for (const auto &[cod, descricao] : linhas)
        cdsFiltro.appendRecord({ds::Value(qint64(cod)), ds::Value(QString::fromUtf16(descricao))});
    cdsFiltro.first();
    visao.vincularLista(Controle::Filtro, &cdsFiltro, QStringLiteral("CODFILTRO"), QStringLiteral("DESCRICAOFILTRO"));
    visao.listaAlterada(Controle::Filtro);
    carregarCategoria();
}

void TelaPedido::carregarCategoria()
{
    categoria->exibirCategoria();
    QVariant pacote;
    categoria->getData(pacote);
    ds::DataSet todas;
    todas.setData(pacote.value<ds::DataPacket>());
    // This order also decides the group codes, which are given out as new names turn up below.
    // They hold only for this load and are not the codes of the category table.
    todas.setSort({{QStringLiteral("DESCRICAO")}, {QStringLiteral("CODCATEGORIA")}});

    cdsCategoria.close();
    cdsCategoria.clearSort();
    cdsCategoria.setFieldDefs({{QStringLiteral("CODCATEGORIA"), ds::FieldType::Integer},
                               {QStringLiteral("CODFILTRO"), ds::FieldType::Integer},
                               {QStringLiteral("DESCRICAOCATEGORIA"), ds::FieldType::Text, 130}});
    cdsCategoria.open();
    cdsSubCategoria.close();
    // The filter and sort of an earlier load are dropped first; otherwise the new rows would be
    // filtered by the old group.
    cdsSubCategoria.clearFilter();
    cdsSubCategoria.clearSort();
    cdsSubCategoria.setFieldDefs({{QStringLiteral("CODSUBCATEGORIA"), ds::FieldType::Integer},
                                  {QStringLiteral("CODCATEGORIA"), ds::FieldType::Integer},
                                  {QStringLiteral("DESCRICAOSUBCATEGORIA"), ds::FieldType::Text, 130}});
    cdsSubCategoria.open();
    cdsSubCategoria.appendRecord({ds::Value(qint64(-1)), ds::Value(qint64(-1)), ds::Value(QStringLiteral("Todos os produtos"))});

    QStringList grupos;   // group names; code = position + 1
    for (todas.first(); !todas.eof(); todas.next()) {
        const ds::Row r = todas.current();
        const int cod = r.asInteger(QStringLiteral("CODCATEGORIA"));
        if (cod == -1)
            continue;
        // Names differing only in case or in the word "TOTAL" become one group: "Total Perfumaria"
        // and "PERFUMARIA" both give "PERFUMARIA".
        const QString nome =
            r.asString(QStringLiteral("NOMECATEGORIA")).toUpper().remove(QStringLiteral("TOTAL")).trimmed();
        // Position 0 gives code 1. A name already in the list reuses its code, so the group is
        // added once and its categories share it.
        qsizetype g = grupos.indexOf(nome);
        if (g < 0) {
            grupos << nome;
            g = grupos.size() - 1;
            cdsCategoria.appendRecord({ds::Value(qint64(g + 1)), ds::Value(qint64(kFiltroCategorias)), ds::Value(nome)});
        }
        cdsSubCategoria.appendRecord({ds::Value(qint64(cod)), ds::Value(qint64(g + 1)),
                                      ds::Value(r.asString(QStringLiteral("DESCRICAO")))});
    }
    // Sorted after filling, so the first group shown need not have code 1; the filter below
    // therefore takes its code from the current row.
    cdsCategoria.setSort({{QStringLiteral("DESCRICAOCATEGORIA")}});
    cdsCategoria.first();
    cdsSubCategoria.setSort({{QStringLiteral("CODSUBCATEGORIA")}});
    const int grupo = codigoAtual(cdsCategoria, QStringLiteral("CODCATEGORIA"));
    // The group is captured by value, so the filter doesn't follow the cursor;
    // filtrarSubCategorias has to set a new one when the group changes.
    cdsSubCategoria.setFilter([grupo](const ds::Row &r) {
        const int g = r.asInteger(QStringLiteral("CODCATEGORIA"));
        return g == grupo || g == -1;
    });
    cdsSubCategoria.first();

    visao.vincularLista(Controle::Grupo, &cdsCategoria, QStringLiteral("CODCATEGORIA"),
                        QStringLiteral("DESCRICAOCATEGORIA"));
    visao.vincularLista(Controle::SubCategoria, &cdsSubCategoria, QStringLiteral("CODSUBCATEGORIA"),
                        QStringLiteral("DESCRICAOSUBCATEGORIA"));
    visao.listaAlterada(Controle::Grupo);
    visao.listaAlterada(Controle::SubCategoria);
}

void TelaPedido::atualizarStringCategorias()
{
    QStringList codigos;
    if (cdsSubCategoria.isActive()) {
        const int grupo = codigoAtual(cdsCategoria, QStringLiteral("CODCATEGORIA"));
        for (int i = 0; i < cdsSubCategoria.recordCount(); ++i) {
            const ds::Row r = cdsSubCategoria.rowAt(i);
            const int cod = r.asInteger(QStringLiteral("CODSUBCATEGORIA"));
            if (cod != -1 && r.asInteger(QStringLiteral("CODCATEGORIA")) == grupo)
                codigos << QString::number(cod);
        }
    }
    listaCategorias = codigos.join(QStringLiteral(", "));
}

namespace {

// The sub-category list shows the rows of the group and the row -1.
void filtrarSubCategorias(TelaPedido &t)
{
    if (!t.cdsSubCategoria.isActive())
        return;
    const int grupo = codigoAtual(t.cdsCategoria, QStringLiteral("CODCATEGORIA"));
    // Replaces the filter that held the previous group's code; the combo is then told that its
    // rows changed.
    t.cdsSubCategoria.setFilter([grupo](const ds::Row &r) {
        const int g = r.asInteger(QStringLiteral("CODCATEGORIA"));
        return g == grupo || g == -1;
    });
    t.visao.listaAlterada(Controle::SubCategoria);
}

// The chosen sub-category into the list text and the filter text: the whole
// group for the row -1, else that category alone.
void aplicarSubCategoria(TelaPedido &t, bool codigoNaLista)
{
    const int sub = codigoAtual(t.cdsSubCategoria, QStringLiteral("CODSUBCATEGORIA"));
    if (sub == -1) {
        t.atualizarStringCategorias();
        t.setInformacaoTipoFiltro(textoAtual(t.cdsCategoria, QStringLiteral("DESCRICAOCATEGORIA")));
    } else {
        // codigoNaLista is false when the category filter has just been chosen and no search
        // follows, and true when the user picks a group or sub-category.
        t.listaCategorias = codigoNaLista ? QString::number(sub) : QString();
        t.setInformacaoTipoFiltro(textoAtual(t.cdsSubCategoria, QStringLiteral("DESCRICAOSUBCATEGORIA")));
    }
}

} // namespace

void TelaPedido::verificarFiltro()
{
    prepararPesquisa();
    const int filtro = codigoAtual(cdsFiltro, QStringLiteral("CODFILTRO"));

    // Back to every product: no laboratory, no category, no search.
    const auto semFiltro = [this] {
        visao.setTexto(Controle::RotuloBusca, kRotuloBusca);
        visao.focar(Controle::Pesquisa);
        filtroSel = kFiltroTodos;
        listaCategorias.clear();
        visao.setHabilitado(Controle::Grupo, false);
        visao.setHabilitado(Controle::SubCategoria, false);
        setInformacaoTipoFiltro(QString());
    };

    switch (filtro) {
    case kFiltroLaboratorios: {
        const Condicoes c = condicoesDe(*this);
        // The picker reads these by position, so the order must be kept. It gets the branch's
        // price-list category, whereas the product search gets the customer's.
        const QVariantList argumentos{visao.tamanhoFonte(),
                                      c.estadoCliente,
                                      c.ctgFilial,
                                      c.ufFilial,
                                      clienteSel,
                                      c.codFormaDeCompra,
                                      c.listaDaCondicao,
                                      c.condicaoDigitada,
                                      c.codGrupoEstoque,
                                      visao.marcado(Controle::FiltroEstoque) ? 1 : 0};
        QString resposta;
        try {
            resposta = pacotes.escolherLaboratorio(argumentos);
        } catch (const std::exception &e) {
            visao.ExibeMensagem(QStringLiteral("ERRO"), core::errorText(e), visao.legenda());
            resposta.clear();
        }
        // The combo has already moved to "Laboratórios", so it is put back on filtroSel, the last
        // filter that took effect.
        if (resposta.isEmpty()) {   // the picker could not run: the filter stays
            posicionar(cdsFiltro, QStringLiteral("CODFILTRO"), filtroSel);
            visao.listaAlterada(Controle::Filtro);
            return;
        }
        // A reply that isn't a number becomes 0, so it counts like "0" or a negative code: no
        // laboratory chosen, back to all products.
        const int cod = resposta.trimmed().toInt();
        if (cod < 1) {
            codLaboratorio = -1;
            descricaoLaboratorio.clear();
            semFiltro();
            posicionar(cdsFiltro, QStringLiteral("CODFILTRO"), kFiltroTodos);
            visao.listaAlterada(Controle::Filtro);
            return;
        }
        // Loaded before getDescricao() is read; code and description must both be set before the
        // search, which passes them on.
        laboratorio->dadosLaboratorio(cod);
        codLaboratorio = cod;
        descricaoLaboratorio = laboratorio->getDescricao();
        setInformacaoTipoFiltro(QStringLiteral("Laboratório ") + descricaoLaboratorio);
        buscaProdutos(1);
        filtroSel = kFiltroLaboratorios;
        listaCategorias.clear();
        visao.setHabilitado(Controle::Grupo, false);
        visao.setHabilitado(Controle::SubCategoria, false);
        return;
    }
    case kFiltroLancamentos:
        visao.setTexto(Controle::RotuloBusca, kRotuloBusca);
        buscaProdutos(2);
        setInformacaoTipoFiltro(textoAtual(cdsFiltro, QStringLiteral("DESCRICAOFILTRO")));
        filtroSel = kFiltroLancamentos;
        listaCategorias.clear();
        visao.setHabilitado(Controle::Grupo, false);
        visao.setHabilitado(Controle::SubCategoria, false);
        return;
    case kFiltroCategorias:
        // No search runs here: the combos are prepared and the focus goes to the group, whose
        // choice starts the search in verificarCategoria.
        visao.setTexto(Controle::RotuloBusca, kRotuloBusca);
        visao.setHabilitado(Controle::Grupo, true);
        filtrarSubCategorias(*this);
        visao.listaAlterada(Controle::Grupo);
        aplicarSubCategoria(*this, false);
        visao.focar(Controle::Grupo);
        filtroSel = kFiltroCategorias;
        return;
    default:
        semFiltro();
        return;
    }
}

void TelaPedido::verificarCategoria()
{
    prepararPesquisa();
    // Only this group lets the user choose a sub-category; the others are searched whole as soon
    // as they are picked.
    const bool perfumaria = textoAtual(cdsCategoria, QStringLiteral("DESCRICAOCATEGORIA")) == kPerfumaria;
    visao.setHabilitado(Controle::SubCategoria, perfumaria);
    if (perfumaria)
        visao.focar(Controle::SubCategoria);
    filtrarSubCategorias(*this);
    // Comes after the new filter and returns to the row -1, so a sub-category of the previous
    // group doesn't remain chosen.
    posicionar(cdsSubCategoria, QStringLiteral("CODSUBCATEGORIA"), -1);
    aplicarSubCategoria(*this, true);
    // PERFUMARIA waits for the sub-category. An empty list means the group has no categories, so
    // there is nothing to search for.
    if (!perfumaria && codigoAtual(cdsSubCategoria, QStringLiteral("CODSUBCATEGORIA")) == -1
        && !listaCategorias.isEmpty()) {
        buscaProdutos(4);
        // The search highlights row 0; this takes the highlight off again.
        visao.destacarLinha(Controle::GradeProdutos, -1);
    }
}

void TelaPedido::verificarSubCategoria()
{
    prepararPesquisa();
    visao.destacarLinha(Controle::GradeProdutos, -1);
    const bool grupo = codigoAtual(cdsSubCategoria, QStringLiteral("CODSUBCATEGORIA")) == -1;
    aplicarSubCategoria(*this, true);
    // The row -1 searches the whole group with kind 4, engine type 14; another row searches that
    // category alone with kind 3, engine type 10.
    buscaProdutos(grupo ? 4 : 3);
}

} // namespace pedidotela
