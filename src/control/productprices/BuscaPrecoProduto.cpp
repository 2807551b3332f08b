/*
 * Turns a Busca into SQL text and parameter values for the price lists. A static table maps each
 * Ramo to a condition; montar() joins the conditions a search names, adds the filters its list
 * needs and puts them behind the shared columns and the list's joins. vincular() then fills the
 * provider's parameters, so it has to run after the statement has been set. The two halves meet
 * only through parameter names, including the _INICIO suffix and the numbered P_LISTA_ names, and
 * a name changed on one side must change on the other.
 */
#include "control/productprices/BuscaPrecoProduto.h"

#include "foundation/connection/Erro.h"

#include <QSet>

#include <algorithm>

namespace precos {

namespace {

// How a prefix parameter's value is bound.
enum class Caixa { ComoDigitada, Maiuscula };

struct Prefixo
{
    QString parametro;
    Caixa caixa;
};

// A condition may use only the table aliases that origem() supplies for its list: P everywhere, I,
// D and PD in the promotion joins, F in the band join. It may also hold the {LISTA} mark, which
// montar() replaces.
struct Definicao
{
    Ramo ramo;
    Lista lista;
    bool generico;   // a sub-branch of the group search
    QString condicao;
};

// The prefix parameters met while the table is written, with their case.
QList<Prefixo> &prefixos()
{
    // Filled as a side effect of building the table, which happens once. vincular() looks a
    // parameter up here by name alone, so a name registered as a prefix gets the "%" treatment in
    // every search and cannot also serve an equality condition.
    static QList<Prefixo> lista;
    return lista;
}

// COLUMN LIKE the value followed by any characters ("%" and "_" of the
// value keep their meaning); the STARTING WITH twin carries the value's
// literal start so the column's index is read.
QString prefixo(const char *coluna, const char *parametro, Caixa caixa = Caixa::ComoDigitada)
{
    // Registering the name is what makes vincular() append the "%" and fill the _INICIO twin; a
    // LIKE condition written by hand in the table would get neither.
    prefixos().append({QLatin1String(parametro), caixa});
    return QStringLiteral("(P.%1 STARTING WITH :%2_INICIO AND P.%1 LIKE :%2)")
        .arg(QLatin1String(coluna), QLatin1String(parametro));
}

QString igual(const char *coluna, const char *parametro)
{
    return QStringLiteral("P.%1 = :%2").arg(QLatin1String(coluna), QLatin1String(parametro));
}

QString entre(const char *coluna, const char *de, const char *ate)
{
    return QStringLiteral("P.%1 BETWEEN :%2 AND :%3")
        .arg(QLatin1String(coluna), QLatin1String(de), QLatin1String(ate));
}

QString e(const QString &a, const QString &b)
{
    return a + QStringLiteral(" AND ") + b;
}

// The list of codes, written as one parameter per code where it is used.
const QString ListaCategorias = QStringLiteral("P.CODCATEGORIA IN ({LISTA})");
const QString ListaProdutos = QStringLiteral("P.CODPRODUTO IN ({LISTA})");

// P_PROMOCAO is compared with a purchase mode code here, whereas the group search and the
// consultation list compare the same name with the PROMOCAO column of the product row.
const QString Condicao = QStringLiteral(
    "PD.CODFORMADECOMPRA = :P_PROMOCAO AND PD.CODTIPOFATURAMENTO = :P_FATURAMENTO AND P.CODGRUPOPRECO = :P_CODGRUPOPRECO");

const std::vector<Definicao> &definicoes()
{
    // Built on the first call and kept for the life of the process, so prefixo() registers each of
    // its names once rather than at every search.
    static const std::vector<Definicao> tabela = [] {
        using R = Ramo;
        using L = Lista;
        // A row's list must be the one its searches run on, or montar() refuses it. In the
        // promotion rows the prefix values are upper-cased before binding; the price and
        // consultation rows use them as typed.
        std::vector<Definicao> t = {
            {R::Vendidos, L::Preco, false, QStringLiteral("P.QUANTIDADE > :P_QUANTIDADE_MAIOR_UNICO")},
            {R::AlteracaoPreco, L::Preco, false,
             entre("DATAATUALIZACAOPRECO", "P_DATA_INICIAL_UNICO", "P_DATA_FINAL_UNICO")},
            {R::Relatorio, L::Preco, false,
             e(entre("DATACADASTRO", "P_DATA_INICIAL_RELATORIO", "P_DATA_FINAL_RELATORIO"),
               igual("CODGRUPOPRECO", "P_CODGRUPOPRECO_RELATORIO"))},
            {R::Grupo, L::Preco, false, igual("CODGRUPOPRECO", "P_CODGRUPOPRECO_UNICO")},
            {R::Todos, L::Preco, false, QStringLiteral("1 = 1")},
            {R::Produto, L::Preco, false, igual("CODPRODUTO", "P_CODPRODUTO_UNICO")},
            {R::Categoria, L::Preco, false, igual("CODCATEGORIA", "P_CODCATEGORIA_UNICO")},
            {R::DescontoMix, L::Preco, false, QStringLiteral("P.DESCONTOQUORVELMIX >= :P_DESCONTOQUORVELMIX_MAIOR")},
            {R::Similar, L::Preco, false, igual("CODSIMILAR", "P_CODSIMILAR_UNICO")},
            {R::GrupoPromocao, L::Preco, false,
             e(igual("CODGRUPOPRECO", "P_CODGRUPOPRECO_PROMOCAO"), igual("PROMOCAO", "P_PROMOCAO_FILIAL"))},
            {R::CodigoLaboratorio, L::Preco, false,
             e(prefixo("CODPRODUTOFORNEC", "P_CODPRODUTOFORNEC_LUNICO"), igual("CODLABORATORIO", "P_CODLABORATORIO_LUNICO"))},
            {R::GrupoProdutos, L::Preco, false, e(igual("CODGRUPOPRECO", "P_CODGRUPOPRECO_UNICO"), ListaProdutos)},

            {R::GQuantidade, L::Preco, true, QStringLiteral("P.QUANTIDADE > :P_QUANTIDADE_G_MAIOR")},
            {R::GDataCadastro, L::Preco, true, entre("DATACADASTRO", "P_DTCAD_INICIAL", "P_DTCAD_FINAL")},
            {R::GDescricaoDataCadastro, L::Preco, true,
             e(prefixo("DESCRICAO", "P_DESCRICAO_LIKEDATACAD"),
               entre("DATACADASTRO", "P_DTCAD_INICIAL_LIKE", "P_DTCAD_FINAL_LIKE"))},
            {R::GCodigoDataCadastro, L::Preco, true,
             e(prefixo("CODPRODUTOFORNEC", "P_CODPRODUTOFORNEC_LIKEDATACAD"),
               entre("DATACADASTRO", "P_DTCAD_INICIAL_LIKE_CODPRODUTOFORNEC", "P_DTCAD_FINAL_LIKE_CODPRODUTOFORNEC"))},
            {R::GCodigo, L::Preco, true, igual("CODPRODUTOFORNEC", "P_CODPRODUTOFORNEC_G")},
            {R::GLaboratorio, L::Preco, true, igual("CODLABORATORIO", "P_CODLABORATORIO_G")},
            {R::GCategoria, L::Preco, true, igual("CODCATEGORIA", "P_CODCATEGORIA_GENERICO")},
            {R::GMix, L::Preco, true,
             e(QStringLiteral("P.DESCONTOQUORVELMIX >= :P_DESCONTOQUORVELMIX"), igual("QUORVELMIX", "P_QUORVELMIX"))},
            {R::GDescricaoLaboratorio, L::Preco, true,
             e(prefixo("DESCRICAO", "P_DESCRICAO_LIKE_G"), igual("CODLABORATORIO", "P_CODLABORATORIO_LIKE_G"))},
            {R::GCodigoLaboratorio, L::Preco, true,
             e(prefixo("CODPRODUTOFORNEC", "P_CODPRODUTOFORNEC_LIKE_G"),
               igual("CODLABORATORIO", "P_CODLABORATORIO_LIKE_CODPRODUTOFORNEC"))},
            {R::GCodigoCategoria, L::Preco, true,
             e(prefixo("CODPRODUTOFORNEC", "P_CODPRODUTOFORNEC_LIKE_G_CATEGORIA"), igual("CODCATEGORIA", "P_CODCATEGORIA_LIKE_G"))},
            {R::GCodigoPrefixo, L::Preco, true, prefixo("CODPRODUTOFORNEC", "P_CODPRODUTOFORNEC_LIKE_G_UNICO")},
            {R::GDescricaoCategoria, L::Preco, true,
             e(prefixo("DESCRICAO", "P_DESCRICAO_G_CATEGORIA"), igual("CODCATEGORIA", "P_CODCATEGORIA_G_LIKE"))},
            {R::GDescricao, L::Preco, true, prefixo("DESCRICAO", "P_DESCRICAO_G_UNICO")},
            {R::GEanCategoria, L::Preco, true,
             e(prefixo("CODEAN13", "P_CODEAN13_G_CATEGORIA"), igual("CODCATEGORIA", "P_CODCATEGORIA_G"))},
            {R::GEan, L::Preco, true, prefixo("CODEAN13", "P_CODEAN13_G")},
            {R::GListaCategorias, L::Preco, true, ListaCategorias},
            {R::GDescricaoListaCategorias, L::Preco, true,
             e(prefixo("DESCRICAO", "P_DESCRICAO_LISTA"), ListaCategorias)},
            {R::GCodigoListaCategorias, L::Preco, true,
             e(prefixo("CODPRODUTOFORNEC", "P_CODPRODUTOFORNEC_LISTA"), ListaCategorias)},

            {R::PCondicao, L::Promocao, false, Condicao},
            {R::PCodigo, L::Promocao, false, igual("CODPRODUTOFORNEC", "P_PRODUTOFORNEC_PROMOCAO")},
            {R::PProduto, L::Promocao, false, igual("CODPRODUTO", "P_PRODUTO_PROMOCAO")},
            {R::PCategoria, L::Promocao, false, igual("CODCATEGORIA", "P_CATEGORIA_PROMOCAO")},
            {R::PEanCategoria, L::Promocao, false,
             e(igual("CODCATEGORIA", "P_CODCATEGORIA"), prefixo("CODEAN13", "P_LIKE_CODEAN13", Caixa::Maiuscula))},
            {R::PDescricaoCategoria, L::Promocao, false,
             e(igual("CODCATEGORIA", "P_CODCATEGORIA_DESC"), prefixo("DESCRICAO", "P_LIKE_DESCRICAO", Caixa::Maiuscula))},
            {R::PDescricaoLaboratorio, L::Promocao, false,
             e(igual("CODLABORATORIO", "P_CODLABORATORIO"), prefixo("DESCRICAO", "P_LIKE_DESCRICAO_LAB", Caixa::Maiuscula))},
            {R::PCodigoLaboratorio, L::Promocao, false,
             e(igual("CODLABORATORIO", "P_CODLABORATORIO_CODPRODFORNEC"),
               prefixo("CODPRODUTOFORNEC", "P_LIKE_PRODUTOFORNEC_LAB", Caixa::Maiuscula))},
            {R::PEan, L::Promocao, false, prefixo("CODEAN13", "P_LIKE_CODEAN13_FILIAL", Caixa::Maiuscula)},
            {R::PLaboratorio, L::Promocao, false, igual("CODLABORATORIO", "P_CODLABORATORIO_FILIAL")},
            {R::PDescricao, L::Promocao, false, prefixo("DESCRICAO", "P_LIKE_DESCRICAO_FILIAL", Caixa::Maiuscula)},
            {R::PCodigoPrefixo, L::Promocao, false,
             prefixo("CODPRODUTOFORNEC", "P_LIKE_PRODUTOFORNEC_FILIAL", Caixa::Maiuscula)},
            {R::PCodigoCategoria, L::Promocao, false,
             e(prefixo("CODPRODUTOFORNEC", "P_LIKE_PRODUTOFORNEC_CATEGORIA", Caixa::Maiuscula),
               igual("CODCATEGORIA", "P_CODCATEGORIA_PRODUTOFORNEC"))},
            {R::PDesconto, L::Promocao, false, QStringLiteral("D.DESCONTO >= :P_DESCONTO_MAIOR")},
            {R::PDescontoFinanceiro, L::Promocao, false, QStringLiteral("D.DESCONTOFINANCEIRO >= :P_DESCONTOFINANCEIRO_MAIOR")},
            {R::PMix, L::Promocao, false, QStringLiteral("P.QUORVELMIX = UPPER(CAST(:P_QUORVELMIX AS CHAR(1)))")},
            {R::PTodos, L::Promocao, false, QStringLiteral("1 = 1")},

            {R::FCondicao, L::Faixa, false,
             QStringLiteral("(%1) AND (P.QUORVELMIX = :P_QUORVELMIX OR F.DESCONTOFINANCEIRO >= :P_DESCONTO"
                            " OR F.DESCONTO >= :P_DESCONTOFINANCEIRO)").arg(Condicao)},

            {R::VCondicao, L::Verificacao, false, Condicao},
            {R::VProdutos, L::Verificacao, false, ListaProdutos},

            {R::CDescricao, L::Consulta, false, prefixo("DESCRICAO", "P_DESCRICAO")},
            {R::CCodigo, L::Consulta, false, prefixo("CODPRODUTOFORNEC", "P_CODPRODUTOFORNEC")},
            {R::CEan, L::Consulta, false, prefixo("CODEAN13", "P_CODEAN13")},
            {R::CPromocao, L::Consulta, false, igual("PROMOCAO", "P_PROMOCAO")},
            {R::CPromocaoProdutos, L::Consulta, false, e(igual("PROMOCAO", "P_PROMOCAO"), ListaProdutos)},
        };
        return t;
    }();
    return tabela;
}

const Definicao &definicao(Ramo ramo)
{
    for (const Definicao &d : definicoes()) {
        if (d.ramo == ramo)
            return d;
    }
    // Reached when a Ramo value has no row in the table; the compiler does not notice such a gap,
    // so a new value needs its row added by hand.
    throw entity::Erro(QStringLiteral("Ramo de busca desconhecido"));
}

QString origem(Lista lista)
{
    // These are inner joins without DISTINCT: a product with no discount item drops out, and one
    // that matches through two discounts comes back as two rows.
    const QString promocao = QStringLiteral(
        " FROM PRECOPRODUTO P"
        " JOIN ITEMDESCONTO I ON I.CODPRODUTO = P.CODPRODUTO"
        " JOIN DESCONTO D ON D.CODDESCONTO = I.CODDESCONTO"
        " JOIN PESQUISADESCONTO PD ON PD.CODDESCONTO = D.CODDESCONTO");
    switch (lista) {
    case Lista::Promocao:
    case Lista::Verificacao:
        return promocao;
    case Lista::Faixa:
        // Multiplies the rows once more, giving one for each band of the discount item; items
        // without a band disappear.
        return promocao + QStringLiteral(" JOIN INTERVALODESCONTOITEM F ON F.CODITEMDESCONTO = I.CODITEMDESCONTO");
    case Lista::Preco:
    case Lista::Consulta:
        break;
    }
    return QStringLiteral(" FROM PRECOPRODUTO P");
}

// Three codes give ":P_LISTA_0, :P_LISTA_1, :P_LISTA_2", numbered from 0 exactly as vincular()
// names them when binding.
QString listaDeCodigos(size_t quantos)
{
    if (quantos == 0)
        return QStringLiteral("NULL");   // nothing is IN an empty list
    QStringList marcas;
    for (size_t i = 0; i < quantos; ++i)
        marcas << QStringLiteral(":P_LISTA_%1").arg(i);
    return marcas.join(QStringLiteral(", "));
}

} // namespace

QString colunasLista()
{
    // Every list selects these columns in this order, which lets rows read from one search be
    // appended by position to the result of another.
    static const char *const colunas[] = {
        "CODPRECOPRODUTO", "CODPRECO", "PRECOCUSTO", "PRECOCUSTOANTERIOR", "PRECOVENDA", "PRECOVENDAANTERIOR",
        "CODGRUPOPRECO", "DATAATUALIZACAOPRECO", "CODPRODUTO", "CODCATEGORIA", "DESCRICAO", "CODEAN13",
        "CODPRODUTOFORNEC", "DATADESATIVACAO", "ESTADOATIVACAO", "ESTADOPRECOPRODUTO", "PESO", "ESTOQUE",
        "SITUACAOESTOQUE", "DATAATUALIZACAOPRODUTO", "CODLABORATORIO", "QUANTIDADE", "DESCRICAOLABORATORIO",
        "CODSIMILAR", "COREXIBICAO", "PRECOFINAL", "DESCONTO", "QUORVELMIX", "DESCONTOQUORVELMIX", "FLAGKIT",
        "PRAZO", "PISCOFINS", "PERCENTUAL", "DATACADASTRO"};
    QStringList lista;
    for (const char *c : colunas)
        lista << QStringLiteral("P.") + QLatin1String(c);
    // The line total after the percentage discount: a price of 10 with quantity 3 and discount 10
    // gives 30 - 3 = 27.0000. A null in any of the three columns makes the result null.
    lista << QStringLiteral(
        "CAST(P.PRECOVENDA * P.QUANTIDADE - P.PRECOVENDA * P.QUANTIDADE * P.DESCONTO / 100 AS NUMERIC(18,4))"
        " AS PRECOFINAL_CALC");
    return lista.join(QStringLiteral(", "));
}

QString inicioLiteral(const QString &padrao)
{
    // Starts at the full length, so a pattern without wildcards is returned whole.
    qsizetype fim = padrao.size();
    for (QChar c : {QChar(u'%'), QChar(u'_')}) {
        const qsizetype i = padrao.indexOf(c);
        // The nearer wildcard wins: in "AB_C%" the "%" gives 4 and the "_" gives 2, so the result
        // is "AB". A pattern that starts with a wildcard has an empty start.
        if (i >= 0)
            fim = std::min(fim, i);
    }
    return padrao.left(fim);
}

std::pair<QDate, QDate> janelaLancamento(int meses, const QDate &hoje)
{
    // From 10 May, one month ahead is 10 June, 31 days away, so the window opens on 9 April. Month
    // ends are clamped by addMonths: from 31 January of a common year the step is 28 days and the
    // window opens on 3 January.
    return {hoje.addDays(-hoje.daysTo(hoje.addMonths(meses))), hoje};
}

std::optional<int> regraAbertaFechada(int tipoFormaDeCompra, int codFormaDeCompra)
{
    // The type is tested before the code, so types 7 and 6 give the same answer even when the code
    // is -1.
    if (tipoFormaDeCompra == 7)
        return std::nullopt;
    if (tipoFormaDeCompra == 6)
        return 1;
    return codFormaDeCompra != -1 ? 1 : 0;
}

QString montar(const Busca &busca)
{
    // Collects one parenthesised condition per branch, then wraps the joined text in the filters
    // of the list. The values themselves never enter the text; only parameter names do.
    QStringList alternativas;
    bool generico = false;
    for (Ramo ramo : busca.ramos) {
        const Definicao &d = definicao(ramo);
        // The branch's condition may use aliases that this list's joins do not define, so the mix
        // is rejected before any SQL reaches the engine.
        if (d.lista != busca.lista)
            throw entity::Erro(QStringLiteral("Ramo de busca de outra lista"));
        generico = generico || d.generico;
        QString condicao = d.condicao;
        // Works on a copy of the table's text, because the number of codes changes from search to
        // search. Two list branches in one search would share the same codes.
        condicao.replace(QStringLiteral("{LISTA}"), listaDeCodigos(busca.lista_codigos.size()));
        alternativas << QStringLiteral("(") + condicao + QStringLiteral(")");
    }
    // No branches means a condition that is false for every row, so the statement returns the
    // usual columns and no records.
    QString onde = alternativas.isEmpty() ? QStringLiteral("1 = 0") : alternativas.join(QStringLiteral(" OR "));
    if (busca.lista == Lista::Verificacao && alternativas.size() > 1)
        onde = alternativas.join(QStringLiteral(" AND "));   // the condition and the products
    if (generico) {
        // The inner parentheses keep an OR between branches from escaping the price group filter,
        // since AND binds tighter than OR.
        onde = QStringLiteral("P.CODGRUPOPRECO = :P_CODGRUPOPRECO_GENERICO AND (") + onde + u')';
        // The test is on the optional, not on its value: a rule of 0 still adds the filter and
        // keeps only rows whose PROMOCAO is 0.
        if (busca.promocao)
            onde += QStringLiteral(" AND P.PROMOCAO = :P_PROMOCAO");
    }
    // Same wrapping for the consultation list, under its own parameter name; with no branches it
    // encloses the false condition.
    if (busca.lista == Lista::Consulta)
        onde = QStringLiteral("P.CODGRUPOPRECO = :P_CODGRUPOPRECO AND (") + onde + u')';
    return QStringLiteral("SELECT ") + colunasLista() + origem(busca.lista) + QStringLiteral(" WHERE ") + onde;
}

void vincular(ds::Provider &dsp, const Busca &busca)
{
    definicoes();   // the prefix parameters are known once the table is written
    dsp.clearParameters();
    const auto definir = [&](const QString &nome, const ds::Value &valor) {
        // Names the statement does not use are passed over silently. That lets callers supply
        // values for parts montar() left out, but a misspelt name also goes by without an error
        // and leaves its parameter unset.
        if (dsp.params().contains(nome))
            dsp.setParam(nome, valor);
    };
    for (const model::Parametro &p : busca.parametros) {
        const auto prefixo = std::find_if(prefixos().cbegin(), prefixos().cend(),
                                          [&](const Prefixo &x) { return x.parametro == p.nome; });
        // Ordinary values are bound unchanged, and so is a null prefix, which gets neither a "%"
        // nor a literal start.
        if (prefixo == prefixos().cend() || ds::isNull(p.valor)) {
            definir(p.nome, p.valor);
            continue;
        }
        QString padrao = ds::toText(p.valor);
        if (prefixo->caixa == Caixa::Maiuscula)
            padrao = padrao.toUpper();
        // With "dip" in an upper-cased row, LIKE receives "DIP%" and the _INICIO twin receives
        // "DIP". With "a%b" typed as is, they receive "a%b%" and "a".
        definir(p.nome, padrao + u'%');
        definir(p.nome + QStringLiteral("_INICIO"), inicioLiteral(padrao));
    }
    // Bound after the named parameters, so the rule's value replaces any P_PROMOCAO given among
    // them.
    if (busca.promocao)
        definir(QStringLiteral("P_PROMOCAO"), qint64(*busca.promocao));
    for (size_t i = 0; i < busca.lista_codigos.size(); ++i)
        definir(QStringLiteral("P_LISTA_%1").arg(i), qint64(busca.lista_codigos[i]));
}

std::vector<ds::SortField> ordenacao(const QString &ordem)
{
    std::vector<ds::SortField> campos;
    QSet<QString> vistos;
    for (const QString &nome : ordem.split(u';', Qt::SkipEmptyParts)) {
        // Upper case makes "descricao" and "DESCRICAO" count as one field and matches the spelling
        // of the selected columns.
        const QString campo = nome.trimmed().toUpper();
        // "dataAtualizacaoPreco;descricao;dataAtualizacaoPreco" becomes two sort fields, the date
        // first; the later mention has no effect.
        if (!vistos.contains(campo)) {   // a field named twice sorts once
            vistos.insert(campo);
            campos.push_back({campo});
        }
    }
    return campos;
}

} // namespace precos
