#pragma once

#include "foundation/dataset/Provider.h"
#include "model/common/ModuloDados.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The searches over PRECOPRODUTO as data: every condition a search may use
// is one row of a table (its list, whether it belongs to the group search,
// its SQL with named parameters); a search names the rows it uses and their
// values, and one builder writes the statement. Only the rows named reach
// the statement, so a search reads the indexes of its own columns.
namespace precos {

// The statements the searches fill, each a data set of the price module.
enum class Lista {
    Preco,        // PRECOPRODUTO
    Promocao,     // PRECOPRODUTO x ITEMDESCONTO x DESCONTO x PESQUISADESCONTO
    Faixa,        // the promotion join with the item's INTERVALODESCONTOITEM rows
    Verificacao,  // the promotion join kept to one condition and price group
    Consulta,     // PRECOPRODUTO of one price group
};

enum class Ramo {
    // Price list
    Vendidos, AlteracaoPreco, Relatorio, Grupo, Todos, Produto, Categoria, DescontoMix, Similar,
    GrupoPromocao, CodigoLaboratorio, GrupoProdutos,
    // Group search (price group P_CODGRUPOPRECO_GENERICO and the open/closed rule)
    GQuantidade, GDataCadastro, GDescricaoDataCadastro, GCodigoDataCadastro, GCodigo, GLaboratorio,
    GCategoria, GMix, GDescricaoLaboratorio, GCodigoLaboratorio, GCodigoCategoria, GCodigoPrefixo,
    GDescricaoCategoria, GDescricao, GEanCategoria, GEan, GListaCategorias, GDescricaoListaCategorias,
    GCodigoListaCategorias,
    // Promotion join: the condition, or one of the others
    PCondicao, PCodigo, PProduto, PCategoria, PEanCategoria, PDescricaoCategoria,
    PDescricaoLaboratorio, PCodigoLaboratorio, PEan, PLaboratorio, PDescricao, PCodigoPrefixo,
    PCodigoCategoria, PDesconto, PDescontoFinanceiro, PMix, PTodos,
    // Band join
    FCondicao,
    // Promotion check (with the condition), optionally of listed products
    VCondicao, VProdutos,
    // Consultation list (price group P_CODGRUPOPRECO and one of these)
    CDescricao, CCodigo, CEan, CPromocao, CPromocaoProdutos,
};

struct Busca
{
    Lista lista = Lista::Preco;
    // Alternatives joined with OR (one, except where a list ORs the
    // condition with a text branch).
    std::vector<Ramo> ramos;
    model::Parametros parametros;
    // PROMOCAO the open/closed rule keeps in a group search; none: every row.
    std::optional<int> promocao;
    // Codes of a category list (or a product list for VProdutos,
    // GrupoProdutos and CPromocaoProdutos), each bound as a parameter of its own.
    std::vector<int> lista_codigos;
    // Field names separated by ";", ascending.
    QString ordem;
};

// The statement of a search.
QString montar(const Busca &busca);
// Its parameters into the provider (cleared first). A prefix parameter also
// gives the literal start of its pattern (up to the first "%" or "_") to
// the STARTING WITH twin that lets the engine read an index.
void vincular(ds::Provider &dsp, const Busca &busca);
// Sort fields of an ordering text ("descricao;desconto").
std::vector<ds::SortField> ordenacao(const QString &ordem);

// The start of a LIKE pattern that holds no wildcard.
QString inicioLiteral(const QString &padrao);

// The PROMOCAO the open/closed rule keeps for a purchase mode's type and
// code: type 7 every row; type 6 promotions; others promotions when a
// purchase mode is set, else the rows of no promotion.
std::optional<int> regraAbertaFechada(int tipoFormaDeCompra, int codFormaDeCompra);

// The launch window of `meses` months ending on `hoje`, both days included:
// as many days back as there are from `hoje` to the same day `meses`
// calendar months later.
std::pair<QDate, QDate> janelaLancamento(int meses, const QDate &hoje);

// The columns every list returns.
QString colunasLista();

} // namespace precos
