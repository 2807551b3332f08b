/*
 * Runs the searches of PrecoProduto and works on the record they leave current. Nearly every
 * search describes itself as a Busca, often through grupo() or promocao(), and hands it to
 * buscar(), which closes the open lists, fills one data set of m_dm and leaves it on its first
 * row. dadosPrecoProduto(), getData() and the update methods then act on whichever list is open,
 * so a search has to come before them. The object's purchase mode steers several searches: -1
 * means none and leads to the price list, other codes to the promotion join.
 */
#include "control/productprices/PrecoProdutos.h"

#include "foundation/connection/DmQuillotra.h"

#include <algorithm>

using precos::Busca;
using precos::Lista;
using precos::Ramo;

namespace {

const QString PorDescricao = QStringLiteral("DESCRICAO");
const QString PorCodigo = QStringLiteral("CODPRODUTOFORNEC");

// Keeps the time of day, so the price update filter compares full timestamps; the launch report
// binds plain dates instead.
ds::Value data(const QDateTime &d)
{
    return ds::Value(d);
}

// Ties the window to today's date, read anew at each search.
std::pair<QDate, QDate> janelaLancamento(int meses)
{
    return precos::janelaLancamento(meses, QDate::currentDate());
}

// A search that selects nothing on a list (its lists closed all the same).
Busca nenhuma(Lista lista = Lista::Preco)
{
    // Having no branches, it makes montar() write a false condition. The list is still reopened,
    // so an earlier result does not stay visible behind a count of 0.
    Busca b;
    b.lista = lista;
    return b;
}

} // namespace

// The common path of the searches: afterwards the chosen list is the one open, sorted, and on its
// first row. The return value is its row count.
int PrecoProduto::buscar(const Busca &busca)
{
    const model::Triplo &t = m_dm.lista(busca.lista);
    fechaClientDataSetsAtivos(&m_dm);
    t.cds.close();
    // The sort of the previous search would otherwise stay on the data set, and a search without
    // an ordering would inherit it.
    t.cds.clearSort();
    // The statement has to be in place before vincular(), which only fills parameters the provider
    // already knows.
    t.dsp.setSql(precos::montar(busca));
    precos::vincular(t.dsp, busca);
    entity::reopen(t.cds);
    if (!busca.ordem.isEmpty())
        t.cds.setSort(precos::ordenacao(busca.ordem));
    // Comes after the sort, so the current record is the first in the requested order, the one
    // dadosPrecoProduto() will read.
    t.cds.first();
    usar(t);
    return t.cds.recordCount();
}

// Meant for the G branches only. For any other branch montar() adds neither the price group filter
// nor the promotion rule, and vincular() drops the unused group value without a word.
Busca PrecoProduto::grupo(Ramo ramo, int codGrupoPreco, model::Parametros parametros, QString ordem)
{
    Busca b;
    b.ramos = {ramo};
    b.parametros = std::move(parametros);
    b.parametros.emplace_back("P_CODGRUPOPRECO_GENERICO", codGrupoPreco);
    // The rule comes from the object's purchase mode at this moment, so the mode has to be set
    // before the search is built.
    b.promocao = precos::regraAbertaFechada(m_tipoFormaDeCompra, m_codFormaDeCompra);
    b.ordem = std::move(ordem);
    return b;
}

// The branches in outros are joined to the purchase condition with OR, so they add rows to those
// of the condition rather than narrowing them.
Busca PrecoProduto::promocao(int codGrupoPreco, std::vector<Ramo> outros, model::Parametros parametros, QString ordem)
{
    Busca b;
    b.lista = Lista::Promocao;
    b.ramos = {Ramo::PCondicao};
    b.ramos.insert(b.ramos.end(), outros.begin(), outros.end());
    b.parametros = std::move(parametros);
    // Here P_PROMOCAO carries the purchase mode's code, not the 0 or 1 that a group search binds
    // under the same name.
    b.parametros.emplace_back("P_PROMOCAO", m_codFormaDeCompra);
    b.parametros.emplace_back("P_FATURAMENTO", m_codTipoFaturamento);
    b.parametros.emplace_back("P_CODGRUPOPRECO", codGrupoPreco);
    b.ordem = std::move(ordem);
    return b;
}

int PrecoProduto::recuperarListaPrecoProduto(int codGrupoPreco)
{
    // Takes the whole price group: the Grupo branch is outside the group search, so the purchase
    // mode's promotion rule does not apply.
    return contar(buscar({Lista::Preco, {Ramo::Grupo}, {{"P_CODGRUPOPRECO_UNICO", codGrupoPreco}}, {}, {}, PorDescricao}));
}

int PrecoProduto::exibirListaPrecoProduto(int codGrupoPreco)
{
    return recuperarListaPrecoProduto(codGrupoPreco);
}

int PrecoProduto::quantidadePrecoProduto(int codGrupoPreco)
{
    // The rows are really fetched and then counted, so on a large group this costs as much as
    // listing it. No ordering is given because nobody sees the rows.
    const int linhas = contar(buscar({Lista::Preco, {Ramo::Grupo}, {{"P_CODGRUPOPRECO_UNICO", codGrupoPreco}}}));
    // The count is taken before closing; afterwards there is no current record for
    // dadosPrecoProduto() to read.
    m_dm.sqlPrecoProduto.cds.close();
    return linhas;
}

int PrecoProduto::quantidadePrecoProdutosVendidos(int codGrupoPreco)
{
    // Strictly more than 0, so rows with quantity 0 are left out. Being a group search, it also
    // follows the promotion rule, unlike quantidadePrecoProduto().
    const int linhas = contar(buscar(grupo(Ramo::GQuantidade, codGrupoPreco, {{"P_QUANTIDADE_G_MAIOR", 0}})));
    m_dm.sqlPrecoProduto.cds.close();
    return linhas;
}

int PrecoProduto::exibirListaPrecoProdutosVendidos(int codGrupoPreco)
{
    m_quantidadeVendidos = buscar(grupo(Ramo::GQuantidade, codGrupoPreco, {{"P_QUANTIDADE_G_MAIOR", 0}}, PorDescricao));
    return m_quantidadeVendidos;
}

int PrecoProduto::ativarPrecoProdutoVendidos()
{
    // Rows with a quantity above 0 in all price groups, whatever the promotion rule says.
    return buscar({Lista::Preco, {Ramo::Vendidos}, {{"P_QUANTIDADE_MAIOR_UNICO", 0}}, {}, {}, PorDescricao});
}

int PrecoProduto::filtroDataAtualizacao(const QDateTime &de, const QDateTime &ate, int ordem, bool porGrupo)
{
    static const QString ordens[] = {
        QStringLiteral("descricaoLaboratorio;descricao;dataAtualizacaoPreco"),
        QStringLiteral("descricao;descricaoLaboratorio;dataAtualizacaoPreco"),
        QStringLiteral("pisCofins;descricao;descricaoLaboratorio;dataAtualizacaoPreco"),
        QStringLiteral("dataAtualizacaoPreco;descricao;descricaoLaboratorio;dataAtualizacaoPreco"),
    };
    // The two choices exclude each other: by group, the object's whole price group is listed and
    // the period is not applied; otherwise the period applies across all groups.
    Busca b = porGrupo ? Busca{Lista::Preco, {Ramo::Grupo}, {{"P_CODGRUPOPRECO_UNICO", m_codGrupoPreco}}}
                       : Busca{Lista::Preco, {Ramo::AlteracaoPreco},
                               {{"P_DATA_INICIAL_UNICO", data(de)}, {"P_DATA_FINAL_UNICO", data(ate)}}};
    // Values outside 0 to 2 take the last ordering, so -1 and 5 both sort by update date and the
    // index stays inside the array. That ordering names the date twice; ordenacao() keeps the
    // first mention.
    b.ordem = ordens[ordem >= 0 && ordem <= 2 ? ordem : 3];
    return contar(buscar(b));
}

int PrecoProduto::filtroCategoria(int codGrupoPreco, int codCategoria)
{
    return contar(buscar(grupo(Ramo::GCategoria, codGrupoPreco, {{"P_CODCATEGORIA_GENERICO", codCategoria}}, PorDescricao)));
}

int PrecoProduto::filtroLaboratorio(int codLaboratorio, int codGrupoPreco)
{
    return contar(buscar(grupo(Ramo::GLaboratorio, codGrupoPreco, {{"P_CODLABORATORIO_G", codLaboratorio}}, PorDescricao)));
}

int PrecoProduto::filtroSimilar(int codSimilar)
{
    return buscar({Lista::Preco, {Ramo::Similar}, {{"P_CODSIMILAR_UNICO", codSimilar}}, {}, {}, PorDescricao});
}

int PrecoProduto::filtroDescontoQuorvelMix()
{
    // The limit is inclusive: a mix discount of exactly 1 is listed and 0.5 is not. No price group
    // is applied.
    return contar(buscar({Lista::Preco, {Ramo::DescontoMix},
                          {{"P_DESCONTOQUORVELMIX_MAIOR", ds::Value(core::Money::fromInteger(1))}}}));
}

int PrecoProduto::buscaPrecoProduto(int codProduto)
{
    // Matches the product in any price group, so more than one row can come back; the object's
    // fields are then loaded from the first. With no row they keep their earlier values.
    const int linhas = contar(buscar({Lista::Preco, {Ramo::Produto}, {{"P_CODPRODUTO_UNICO", codProduto}}}));
    if (linhas > 0)
        dadosPrecoProduto();
    return linhas;
}

namespace {

// A column of the product's row in the price list; the default when absent.
template<typename T, typename Ler>
T doProduto(ds::DataSet &cds, int linhas, Ler ler)
{
    // Relies on the search having left the first row current. The row is not touched when there is
    // none, and the caller gets 0.
    return linhas > 0 ? ler(cds.current()) : T{};
}

} // namespace

int PrecoProduto::buscarQuantidade(int codProduto)
{
    ds::DataSet &cds = m_dm.sqlPrecoProduto.cds;
    const int linhas = buscar({Lista::Preco, {Ramo::Produto}, {{"P_CODPRODUTO_UNICO", codProduto}}});
    const int quantidade = doProduto<int>(cds, linhas, [](const ds::Row &r) { return r.asInteger(QStringLiteral("QUANTIDADE")); });
    // The value is copied out first, since closing discards the row. The term and discount lookups
    // below leave the list open on the product instead.
    cds.close();
    return quantidade;
}

int PrecoProduto::buscarPrazo(int codProduto)
{
    const int linhas = buscar({Lista::Preco, {Ramo::Produto}, {{"P_CODPRODUTO_UNICO", codProduto}}});
    return doProduto<int>(m_dm.sqlPrecoProduto.cds, linhas,
                          [](const ds::Row &r) { return r.asInteger(QStringLiteral("PRAZO")); });
}

core::Money PrecoProduto::buscarDesconto(int codProduto)
{
    const int linhas = buscar({Lista::Preco, {Ramo::Produto}, {{"P_CODPRODUTO_UNICO", codProduto}}});
    return doProduto<core::Money>(m_dm.sqlPrecoProduto.cds, linhas,
                                  [](const ds::Row &r) { return r.asMoney(QStringLiteral("DESCONTO")); });
}

core::Money PrecoProduto::buscarDescontoQuorvelMix(int codProduto)
{
    const int linhas = buscar({Lista::Preco, {Ramo::Produto}, {{"P_CODPRODUTO_UNICO", codProduto}}});
    return doProduto<core::Money>(m_dm.sqlPrecoProduto.cds, linhas,
                                  [](const ds::Row &r) { return r.asMoney(QStringLiteral("DESCONTOQUORVELMIX")); });
}

core::Money PrecoProduto::buscarPrecoCustoProduto(int codProduto)
{
    // The other lists stay open: only the price list is rewritten.
    const model::Triplo &t = m_dm.sqlPrecoProduto;
    // Repeats the core of buscar() without closing the other lists. The price list ends up open on
    // this product, and since abertaEntre() is asked for it first, getData() and
    // dadosPrecoProduto() will read it ahead of a promotion list that is still open.
    const Busca b{Lista::Preco, {Ramo::Produto}, {{"P_CODPRODUTO_UNICO", codProduto}}};
    t.cds.close();
    t.cds.clearSort();
    t.dsp.setSql(precos::montar(b));
    precos::vincular(t.dsp, b);
    entity::reopen(t.cds);
    return doProduto<core::Money>(t.cds, t.cds.recordCount(),
                                  [](const ds::Row &r) { return r.asMoney(QStringLiteral("PRECOCUSTO")); });
}

int PrecoProduto::recuperarDadosPrecoProduto(const QString &codProdutoFornec, int codGrupoPreco)
{
    // An exact match on the supplier's code, unlike the prefix searches on the same column, and
    // limited to the price group and its promotion rule.
    const int linhas = contar(buscar(grupo(Ramo::GCodigo, codGrupoPreco, {{"P_CODPRODUTOFORNEC_G", codProdutoFornec}})));
    if (linhas > 0)
        dadosPrecoProduto();
    return linhas;
}

int PrecoProduto::recuperarLancamentoPrecoProduto(int codGrupoPreco, int, const QDateTime &de, const QDateTime &ate)
{
    // Only the date part of each limit is bound, so the times passed in have no influence. The
    // promotion rule is not applied here.
    const int linhas = buscar({Lista::Preco, {Ramo::Relatorio},
                               {{"P_DATA_INICIAL_RELATORIO", ds::Value(de.date())},
                                {"P_DATA_FINAL_RELATORIO", ds::Value(ate.date())},
                                {"P_CODGRUPOPRECO_RELATORIO", codGrupoPreco}}});
    if (linhas > 0)
        dadosPrecoProduto();
    return linhas;
}

int PrecoProduto::buscarProdutosLancados(int meses, int codGrupoPreco)
{
    const auto [de, ate] = janelaLancamento(meses);
    return contar(buscar(grupo(Ramo::GDataCadastro, codGrupoPreco, {{"P_DTCAD_INICIAL", de}, {"P_DTCAD_FINAL", ate}},
                               PorDescricao)));
}

int PrecoProduto::buscarProdutosLancados(int modo, const QString &texto, int meses, int codGrupoPreco)
{
    const auto [de, ate] = janelaLancamento(meses);
    // Mode 0 reads the text as the start of a description and mode 1 as the start of a supplier
    // code, each within the launch window. Any other mode ends in an empty list.
    if (modo == 0)
        return contar(buscar(grupo(Ramo::GDescricaoDataCadastro, codGrupoPreco,
                                   {{"P_DESCRICAO_LIKEDATACAD", texto}, {"P_DTCAD_INICIAL_LIKE", de}, {"P_DTCAD_FINAL_LIKE", ate}},
                                   PorDescricao)));
    if (modo == 1)
        return contar(buscar(grupo(Ramo::GCodigoDataCadastro, codGrupoPreco,
                                   {{"P_CODPRODUTOFORNEC_LIKEDATACAD", texto},
                                    {"P_DTCAD_INICIAL_LIKE_CODPRODUTOFORNEC", de},
                                    {"P_DTCAD_FINAL_LIKE_CODPRODUTOFORNEC", ate}},
                                   PorDescricao)));
    return contar(buscar(nenhuma()));
}

// The overloads of this name differ in argument order and in what modo means: here 1 is the
// supplier code, while in the overload that begins with the text it is the EAN. Swapped integers
// compile without complaint.
int PrecoProduto::buscarPrecoProduto(int modo, const QString &texto, int codGrupoPreco)
{
    // An empty text would become the pattern "%", so it is answered with an empty list instead of
    // nearly the whole group.
    if (texto.isEmpty() || (modo != 0 && modo != 1))
        return contar(buscar(nenhuma()));
    return contar(buscar(modo == 0 ? grupo(Ramo::GDescricao, codGrupoPreco, {{"P_DESCRICAO_G_UNICO", texto}}, PorDescricao)
                                   : grupo(Ramo::GCodigoPrefixo, codGrupoPreco, {{"P_CODPRODUTOFORNEC_LIKE_G_UNICO", texto}},
                                           PorDescricao)));
}

int PrecoProduto::buscarPrecoProduto(int modo, const QString &texto, int codLaboratorio, int codGrupoPreco)
{
    // Same guard as above; the laboratory alone is not enough to search by in this overload,
    // filtroLaboratorio() does that.
    if (texto.isEmpty() || (modo != 0 && modo != 1))
        return contar(buscar(nenhuma()));
    return contar(buscar(modo == 0 ? grupo(Ramo::GDescricaoLaboratorio, codGrupoPreco,
                                           {{"P_DESCRICAO_LIKE_G", texto}, {"P_CODLABORATORIO_LIKE_G", codLaboratorio}},
                                           PorDescricao)
                                   : grupo(Ramo::GCodigoLaboratorio, codGrupoPreco,
                                           {{"P_CODPRODUTOFORNEC_LIKE_G", texto},
                                            {"P_CODLABORATORIO_LIKE_CODPRODUTOFORNEC", codLaboratorio}},
                                           PorDescricao)));
}

int PrecoProduto::buscarPrecoProduto(const QString &codEan13, int codGrupoPreco)
{
    return contar(buscar(grupo(Ramo::GEan, codGrupoPreco, {{"P_CODEAN13_G", codEan13}}, PorDescricao)));
}

int PrecoProduto::buscarPrecoProduto(const QString &texto, int modo, int codCategoria, int codGrupoPreco)
{
    // Returns before any search, so the list from the previous one stays open and current. A
    // caller must not take 0 here to mean that the list is empty.
    if (texto.isEmpty())
        return 0;
    const bool ean = modo == 1;
    const bool categoria = codCategoria != -1;
    const QString ordem = ean ? QStringLiteral("codEAN13") : PorDescricao;
    // Without a purchase mode the price list is searched with the text as typed; with one, the
    // promotion join is searched with the text in upper case. For modo 1, category 5 and no
    // purchase mode, the branch is GEanCategoria with P_CODCATEGORIA_G = 5.
    if (m_codFormaDeCompra == -1) {
        if (ean)
            return contar(buscar(categoria ? grupo(Ramo::GEanCategoria, codGrupoPreco,
                                                   {{"P_CODEAN13_G_CATEGORIA", texto}, {"P_CODCATEGORIA_G", codCategoria}}, ordem)
                                           : grupo(Ramo::GEan, codGrupoPreco, {{"P_CODEAN13_G", texto}}, ordem)));
        return contar(buscar(categoria ? grupo(Ramo::GDescricaoCategoria, codGrupoPreco,
                                               {{"P_DESCRICAO_G_CATEGORIA", texto}, {"P_CODCATEGORIA_G_LIKE", codCategoria}}, ordem)
                                       : grupo(Ramo::GDescricao, codGrupoPreco, {{"P_DESCRICAO_G_UNICO", texto}}, ordem)));
    }
    if (ean)
        return contar(buscar(categoria ? promocao(codGrupoPreco, {Ramo::PEanCategoria},
                                                  {{"P_CODCATEGORIA", codCategoria}, {"P_LIKE_CODEAN13", texto}}, ordem)
                                       : promocao(codGrupoPreco, {Ramo::PEan}, {{"P_LIKE_CODEAN13_FILIAL", texto}}, ordem)));
    return contar(buscar(categoria ? promocao(codGrupoPreco, {Ramo::PDescricaoCategoria},
                                              {{"P_CODCATEGORIA_DESC", codCategoria}, {"P_LIKE_DESCRICAO", texto}}, ordem)
                                   : promocao(codGrupoPreco, {Ramo::PDescricao}, {{"P_LIKE_DESCRICAO_FILIAL", texto}}, ordem)));
}

int PrecoProduto::buscarPrecoProduto(int codProduto, int codLaboratorio, int codGrupoPreco)
{
    // The number is compared as text with the start of CODPRODUTOFORNEC, not with CODPRODUTO: 12
    // finds "12", "120" and "1234".
    const QString codigo = QString::number(codProduto);
    // Without a purchase mode the search covers the laboratory in all price groups; codGrupoPreco
    // only takes part in the promotion search.
    if (m_codFormaDeCompra == -1)
        return contar(buscar({Lista::Preco, {Ramo::CodigoLaboratorio},
                              {{"P_CODPRODUTOFORNEC_LUNICO", codigo}, {"P_CODLABORATORIO_LUNICO", codLaboratorio}},
                              {}, {}, PorCodigo}));
    return contar(buscar(promocao(codGrupoPreco, {Ramo::PCodigoLaboratorio},
                                  {{"P_CODLABORATORIO_CODPRODFORNEC", codLaboratorio}, {"P_LIKE_PRODUTOFORNEC_LAB", codigo}},
                                  PorCodigo)));
}

int PrecoProduto::buscarPrecoProduto(core::Money valor, int modo, int codGrupoPreco, int codCategoria, const QString &texto)
{
    // Applies to mode 2 as well, although that mode compares valor and never uses the text. The
    // open list is left as it was.
    if (texto.isEmpty())
        return 0;
    if (modo == 1) {
        if (m_codFormaDeCompra == -1) {
            Busca b = codCategoria != -1
                          ? grupo(Ramo::GCodigoCategoria, codGrupoPreco,
                                  {{"P_CODPRODUTOFORNEC_LIKE_G_CATEGORIA", texto}, {"P_CODCATEGORIA_LIKE_G", codCategoria}}, PorCodigo)
                          : grupo(Ramo::GCodigoPrefixo, codGrupoPreco, {{"P_CODPRODUTOFORNEC_LIKE_G_UNICO", texto}}, PorCodigo);
            return contar(buscar(b));
        }
        // A code below -1 matches neither test and falls through to the empty search at the end.
        if (m_codFormaDeCompra >= 0)
            return contar(buscar(codCategoria >= 0
                                     ? promocao(codGrupoPreco, {Ramo::PCodigoCategoria},
                                                {{"P_LIKE_PRODUTOFORNEC_CATEGORIA", texto},
                                                 {"P_CODCATEGORIA_PRODUTOFORNEC", codCategoria}},
                                                PorCodigo)
                                     : promocao(codGrupoPreco, {Ramo::PCodigoPrefixo},
                                                {{"P_LIKE_PRODUTOFORNEC_FILIAL", texto}}, PorCodigo)));
    }
    if (modo == 2) {
        // Mode 2 treats valor as the lowest mix discount accepted and ignores the category.
        if (m_codFormaDeCompra == -1)
            return contar(buscar(grupo(Ramo::GMix, codGrupoPreco,
                                       {{"P_DESCONTOQUORVELMIX", ds::Value(valor)}, {"P_QUORVELMIX", "S"}},
                                       QStringLiteral("descontoQuorvelMix"))));
        // With a purchase mode, the discount is searched only at granularity 1 or 2. Any other
        // value, including the 0 returned when nothing is found, ends in an empty list.
        const int granularidade = BuscaGranularidade(m_codFormaDeCompra);
        if (granularidade == 1 || granularidade == 2) {
            // The financial threshold sorts like the commercial one: the
            // list has no column of the discount's financial value.
            const bool comercial = BuscaTipoDesconto(m_codFormaDeCompra) == 1;
            return contar(buscar(comercial ? promocao(codGrupoPreco, {Ramo::PDesconto},
                                                      {{"P_DESCONTO_MAIOR", ds::Value(valor)}}, QStringLiteral("descricao;desconto"))
                                           : promocao(codGrupoPreco, {Ramo::PDescontoFinanceiro},
                                                      {{"P_DESCONTOFINANCEIRO_MAIOR", ds::Value(valor)}},
                                                      QStringLiteral("descricao;desconto"))));
        }
    }
    return contar(buscar(nenhuma()));
}

int PrecoProduto::buscarPrecoProduto(int modo, const QString &texto, const std::vector<int> &categorias,
                                     int codGrupoPreco, int codCategoria)
{
    const bool semTexto = texto.trimmed().isEmpty();
    Busca b;
    // With a blank text the category list decides alone, even if a single category was passed too.
    if (semTexto && !categorias.empty()) {
        b = grupo(Ramo::GListaCategorias, codGrupoPreco, {}, PorDescricao);
    } else if (!categorias.empty() && codCategoria == -1) {
        // The branch and its parameter name must be chosen by the same test on modo. A mismatched
        // pair would leave the condition's parameter unset, because vincular() skips unknown
        // names.
        b = grupo(modo == 1 ? Ramo::GCodigoListaCategorias : Ramo::GDescricaoListaCategorias, codGrupoPreco,
                  {{modo == 1 ? "P_CODPRODUTOFORNEC_LISTA" : "P_DESCRICAO_LISTA", texto}}, PorDescricao);
    } else if (modo == 1) {
        b = grupo(Ramo::GCodigoCategoria, codGrupoPreco,
                  {{"P_CODPRODUTOFORNEC_LIKE_G_CATEGORIA", texto}, {"P_CODCATEGORIA_LIKE_G", codCategoria}}, PorDescricao);
    } else {
        b = grupo(Ramo::GDescricaoCategoria, codGrupoPreco,
                  {{"P_DESCRICAO_G_CATEGORIA", texto}, {"P_CODCATEGORIA_G_LIKE", codCategoria}}, PorDescricao);
    }
    // Set before the search, as montar() writes one parameter per code: categories 3 and 8 become
    // IN (:P_LISTA_0, :P_LISTA_1). In the single-category branches the codes have no place in the
    // statement and are skipped.
    b.lista_codigos = categorias;
    return contar(buscar(b));
}

int PrecoProduto::buscarPrecoProdutoFilial(int codGrupoPreco)
{
    // Derives the 0 or 1 from the purchase mode's code alone, so type 7 does not lift the filter
    // here as it does in a group search.
    return contar(buscar({Lista::Preco, {Ramo::GrupoPromocao},
                          {{"P_CODGRUPOPRECO_PROMOCAO", codGrupoPreco}, {"P_PROMOCAO_FILIAL", m_codFormaDeCompra != -1 ? 1 : 0}}}));
}

int PrecoProduto::recuperarListaPrecoProdutoPromocao(int codGrupoPreco, int promocao)
{
    return contar(buscar({Lista::Consulta, {Ramo::CPromocao},
                          {{"P_CODGRUPOPRECO", codGrupoPreco}, {"P_PROMOCAO", promocao}}, {}, {}, PorDescricao}));
}

bool PrecoProduto::temPrecoProduto(int codGrupoPreco, std::optional<int> promocao)
{
    // A scalar query answers without rewriting any list, so the open one keeps its position. Only
    // the presence of a value counts, not what it is.
    if (promocao)
        return m_dm.qryTemPromocao.escalar({{"P_CODGRUPOPRECO", codGrupoPreco}, {"P_PROMOCAO", *promocao}}).isValid();
    return m_dm.qryTemPreco.escalar({{"P_CODGRUPOPRECO", codGrupoPreco}}).isValid();
}

int PrecoProduto::precosDosProdutos(int codGrupoPreco, std::optional<int> promocao, const std::vector<int> &produtos,
                                    ds::DataSet &destino)
{
    // Closed at once, so that every path that finds nothing leaves destino closed instead of
    // holding old rows.
    destino.close();
    // A block costs about as much per product as 15 rows of the whole list:
    // with that many products, the whole list is read once.
    readSysParams();
    // With QUANTIDADEPRECOPRODUTO at 30000, 2000 products reach the limit and the whole list is
    // read, while 1999 give 29985 and go in blocks. The max() keeps a negative count from turning
    // into a huge unsigned number; with 0 the whole list is read.
    if (produtos.size() * 15 >= size_t(std::max(QUANTIDADEPRECOPRODUTO, 0))) {
        const int linhas = promocao ? recuperarListaPrecoProdutoPromocao(codGrupoPreco, *promocao)
                                    : recuperarListaPrecoProduto(codGrupoPreco);
        // This path returns the whole group or promotion, not just the requested products, so the
        // caller still has to pick its rows out.
        if (linhas > 0)
            destino.setData(getData().value<ds::DataPacket>());
        return linhas;
    }
    // The engine takes at most 1 500 values in one IN list, and a list costs
    // more per value the longer it is.
    constexpr size_t PorBusca = 100;
    // 250 products make blocks of 100, 100 and 50. An empty vector runs no block and the result is
    // 0. A code repeated inside one block brings its row once, but repeated in two blocks it
    // brings it twice.
    for (size_t i = 0; i < produtos.size(); i += PorBusca) {
        Busca b = promocao ? Busca{Lista::Consulta, {Ramo::CPromocaoProdutos},
                                   {{"P_CODGRUPOPRECO", codGrupoPreco}, {"P_PROMOCAO", *promocao}}, {}, {}, PorDescricao}
                           : Busca{Lista::Preco, {Ramo::GrupoProdutos}, {{"P_CODGRUPOPRECO_UNICO", codGrupoPreco}},
                                   {}, {}, PorDescricao};
        b.lista_codigos.assign(produtos.begin() + qsizetype(i), produtos.begin() + qsizetype(std::min(produtos.size(), i + PorBusca)));
        if (buscar(b) < 1)
            continue;
        const ds::DataSet &lidas = m_dm.lista(b.lista).cds;
        // The first block with rows supplies both the structure and the data as one packet; later
        // blocks are appended to it row by row.
        if (!destino.isActive()) {
            destino.setData(model::pacote(m_dm.lista(b.lista)).value<ds::DataPacket>());
            continue;
        }
        // Values are copied by position, which works because both searches select the same columns
        // in the same order.
        std::vector<ds::Value> valores(size_t(lidas.fieldCount()));
        for (int r = 0; r < lidas.recordCount(); ++r) {
            for (int c = 0; c < lidas.fieldCount(); ++c)
                valores[size_t(c)] = lidas.valueAt(r, c);
            destino.appendRecord(valores);
        }
        // Merges the appended rows into the base data, so they do not remain as pending
        // insertions.
        destino.mergeChangeLog();
    }
    // The module's list holds just the last block at this point; the complete result is in
    // destino, which is not sorted as a whole here.
    return contar(destino.isActive() ? destino.recordCount() : 0);
}

int PrecoProduto::buscarPrecoProdutoConsulta(TTipoBuscaConsulta tipo, const QString &texto, int codGrupoPreco)
{
    // Reopens the consultation list itself as empty, so a view on that list shows no rows.
    if (texto.isEmpty())
        return contar(buscar(nenhuma(Lista::Consulta)));
    const Ramo ramo = tipo == TTipoBuscaConsulta::bEAN      ? Ramo::CEan
                      : tipo == TTipoBuscaConsulta::bCodigo ? Ramo::CCodigo
                                                            : Ramo::CDescricao;
    // Has to follow the same cases as the branch above, or the text would be bound to a name the
    // statement lacks. Any type other than the EAN and the code searches by description.
    const char *parametro = tipo == TTipoBuscaConsulta::bEAN      ? "P_CODEAN13"
                            : tipo == TTipoBuscaConsulta::bCodigo ? "P_CODPRODUTOFORNEC"
                                                                  : "P_DESCRICAO";
    return contar(buscar({Lista::Consulta, {ramo}, {{"P_CODGRUPOPRECO", codGrupoPreco}, {parametro, texto}}, {}, {},
                          PorDescricao}));
}

int PrecoProduto::filtroPromocao(int codFormaDeCompra, int, int codTipoFaturamento, int codGrupoPreco)
{
    // The purchase mode stays in the object after the call, so later searches of the same object
    // go to the promotion join when it is not -1.
    m_codFormaDeCompra = codFormaDeCompra;
    Busca b = promocao(codGrupoPreco, {}, {}, PorDescricao);
    // Replaces the parameters promocao() filled in, because the billing type must be the one
    // passed here; the object's own m_codTipoFaturamento is neither used nor changed.
    b.parametros = {{"P_PROMOCAO", codFormaDeCompra}, {"P_FATURAMENTO", codTipoFaturamento}, {"P_CODGRUPOPRECO", codGrupoPreco}};
    return contar(buscar(b));   // the search leaves the first row current
}

int PrecoProduto::verificarProdutoemPromocao(const std::vector<int> &produtos, int, int, int codGrupoPreco)
{
    Busca b{Lista::Verificacao, {Ramo::VCondicao},
            {{"P_PROMOCAO", m_codFormaDeCompra}, {"P_FATURAMENTO", m_codTipoFaturamento}, {"P_CODGRUPOPRECO", codGrupoPreco}}};
    // On this list the branches are joined with AND, so the products narrow the condition. Without
    // products, every row that meets the condition is returned.
    if (!produtos.empty()) {
        b.ramos.push_back(Ramo::VProdutos);
        b.lista_codigos = produtos;
    }
    // Counts rows, not products: one that matches through two discounts counts twice. The list
    // stays open for LocateProdutoemPromocao().
    return buscar(b);
}

int PrecoProduto::LocateProdutoemPromocao(int codProduto)
{
    ds::DataSet &cds = m_dm.sqlVerificaPromocao.cds;
    // Before verificarProdutoemPromocao() with a product list has been run, or when it found
    // nothing, the answer is 0.
    if (!cds.isActive() || cds.isEmpty())
        return 0;
    // A match also moves the check list to that product's row.
    return cds.locate(QStringLiteral("CODPRODUTO"), ds::Value(qint64(codProduto))) ? 1 : 0;
}

int PrecoProduto::verificarProdutoemPromocao(int codProduto, int, int)
{
    Busca b = promocao(-1, {Ramo::PProduto}, {{"P_PRODUTO_PROMOCAO", codProduto}});
    // The -1 is only a placeholder. With the price group left unset the purchase condition has no
    // group to match, so in the OR the product branch alone brings rows: those of the product in
    // any discount the joins reach.
    std::erase_if(b.parametros, [](const model::Parametro &p) { return p.nome == QLatin1String("P_CODGRUPOPRECO"); });
    return buscar(b);
}

int PrecoProduto::BuscaGranularidade(int codFormaDeCompra)
{
    const QVariant v = m_dm.qryGranularidade.escalar({{"P_CODFORMADECOMPRA", codFormaDeCompra}});
    // No result becomes 0, which the discount search treats as a granularity it does not handle.
    return v.isValid() ? v.toInt() : 0;
}

int PrecoProduto::BuscaTipoDesconto(int codFormaDeCompra)
{
    const QVariant v = m_dm.qryTipoDesconto.escalar({{"P_CODFORMADECOMPRA", codFormaDeCompra}});
    // No result becomes 0; since the caller tests only for 1, the financial discount is then used.
    return v.isValid() ? v.toInt() : 0;
}

// The order of the argument is the order of preference when more than one list is open. The
// pointer leads into the module, so it is not the caller's to free.
const model::Triplo *PrecoProduto::abertaEntre(std::initializer_list<Lista> listas) const
{
    for (Lista l : listas) {
        const model::Triplo &t = m_dm.lista(l);
        if (t.cds.isActive())
            return &t;
    }
    return nullptr;
}

QVariant PrecoProduto::getData()
{
    // Includes the consultation list, which precosDosProdutos() needs when it copies a whole
    // promotion. The check list is never returned, and with nothing open the result is an invalid
    // QVariant.
    const model::Triplo *t = abertaEntre({Lista::Preco, Lista::Promocao, Lista::Faixa, Lista::Consulta});
    return t ? model::pacote(*t) : QVariant();
}

void PrecoProduto::dadosPrecoProduto()
{
    // The consultation list is left out, so a row found there does not reach the object's fields.
    const model::Triplo *t = abertaEntre({Lista::Preco, Lista::Promocao, Lista::Faixa});
    if (!t) {
        // With no list open just the kit mark is cleared; the other fields keep the last product
        // read.
        m_kit = false;
        return;
    }
    // An open but empty list changes nothing, not even the kit mark.
    if (t->cds.isEmpty())
        return;
    model::lerColunas(*this, t->cds.current());
    // Derived from the FLAGKIT value just read, so it has to follow lerColunas().
    m_kit = m_FlagKit != 0;
}

// Copies the product's data but not the purchase mode, billing type, price group or m_FlagKit, so
// this object goes on searching under its own settings. The return value is the kit mark, not a
// sign of success.
bool PrecoProduto::clonar(const PrecoProduto &outro)
{
    m_CodProduto = outro.m_CodProduto;
    m_CodProdutoFornec = outro.m_CodProdutoFornec;
    m_Quantidade = outro.m_Quantidade;
    m_PrecoCusto = outro.m_PrecoCusto;
    m_PrecoCustoAnterior = outro.m_PrecoCustoAnterior;
    m_PrecoVenda = outro.m_PrecoVenda;
    m_PrecoVendaAnterior = outro.m_PrecoVendaAnterior;
    m_Descricao = outro.m_Descricao;
    m_Desconto = outro.m_Desconto;
    m_CodSimilar = outro.m_CodSimilar;
    m_CodCategoria = outro.m_CodCategoria;
    m_SituacaoEstoque = outro.m_SituacaoEstoque;
    m_Estoque = outro.m_Estoque;
    m_Peso = outro.m_Peso;
    m_Prazo = outro.m_Prazo;
    m_DescontoQuorvelMix = outro.m_DescontoQuorvelMix;
    m_DataCadastro = outro.m_DataCadastro;
    m_kit = outro.m_kit;
    return m_kit;
}

ds::DataSet *PrecoProduto::edicao()
{
    ds::DataSet &cds = m_dm.sqlPrecoProduto.cds;
    // Also refuses a record already in edit or insertion. The update methods below do not post, so
    // the record must be back in Browse before the next of them can take effect.
    if (!cds.isActive() || cds.state() != ds::DataSet::State::Browse || cds.isEmpty())
        return nullptr;
    cds.edit();
    return &cds;
}

int PrecoProduto::atualizaDescontoeQuantidade(core::Money desconto, int quantidade)
{
    // Acts on the price list alone; after a promotion search that list is closed and nothing is
    // written. The 0 comes back either way and does not tell whether a row changed.
    if (ds::DataSet *cds = edicao()) {
        cds->fieldByName(QStringLiteral("DESCONTO")).setMoney(desconto);
        cds->fieldByName(QStringLiteral("QUANTIDADE")).setInteger(quantidade);
    }
    return 0;
}

int PrecoProduto::atualizaDescontoeQuantidadePrazo(core::Money desconto, int quantidade, int prazo)
{
    if (ds::DataSet *cds = edicao()) {
        cds->fieldByName(QStringLiteral("DESCONTO")).setMoney(desconto);
        cds->fieldByName(QStringLiteral("QUANTIDADE")).setInteger(quantidade);
        cds->fieldByName(QStringLiteral("PRAZO")).setInteger(prazo);
    }
    return 0;
}

void PrecoProduto::atualizaDescontodaConsultadePrecos(core::Money desconto)
{
    if (ds::DataSet *cds = edicao())
        cds->fieldByName(QStringLiteral("DESCONTO")).setMoney(desconto);
}

void PrecoProduto::AnulaDescontoOperador(int percentual)
{
    // Writes the given percentage as the discount, so 15 sets 15; it clears the discount only when
    // 0 is passed.
    if (ds::DataSet *cds = edicao())
        cds->fieldByName(QStringLiteral("DESCONTO")).setMoney(core::Money::fromInteger(percentual));
}

void PrecoProduto::AnulaQuantidade(int)
{
    // Puts back the quantity last loaded into the object and ignores the argument. The object must
    // therefore have been read from the row that is current now, or another product's quantity is
    // written.
    if (ds::DataSet *cds = edicao())
        cds->fieldByName(QStringLiteral("QUANTIDADE")).setInteger(m_Quantidade);
}

void PrecoProduto::AnulaPrazoOperador(int)
{
    // Same restoring for the term, from the value in m_Prazo.
    if (ds::DataSet *cds = edicao())
        cds->fieldByName(QStringLiteral("PRAZO")).setInteger(m_Prazo);
}

void PrecoProduto::atualizaPrazo(int prazo)
{
    if (ds::DataSet *cds = edicao())
        cds->fieldByName(QStringLiteral("PRAZO")).setInteger(prazo);
}
