/*
 * Passes price-list, branch and category requests to short-lived domain objects, adding a few
 * guards and default arguments. Nothing is kept in the controller or in those objects between
 * calls, so what a listing leaves for a later getter has to live outside them. A list is therefore
 * shown or searched first, and the single-value getters then read its current record through
 * atual() or categoriaAtual().
 */
#include "control/productpricecontroller/controladorPrecoProduto.h"

#include "control/productprices/PrecoProdutos.h"
#include "model/categorias/Categorias.h"
#include "model/common/Pacotes.h"
#include "model/filiais/Filiais.h"
#include "model/precos/Precos.h"

Q_MODEL_PACKAGE("_productPriceController", "z8VERSAO=1.29.2.11")

namespace {

// The category list's current record, when there is one, in a new object.
Categoria *categoriaAtual(Categoria &c)
{
    // An absent, closed or empty list skips the read, so the getters return what a newly built
    // Categoria holds.
    if (const ds::DataSet *cds = c.getCurrentCds(); cds && cds->isActive() && cds->recordCount() > 0)
        c.getAtributo();
    // The pointer is to the caller's own local object and must not outlive the calling method.
    return &c;
}

// The price list's current record in a new object.
PrecoProduto *atual(PrecoProduto &p)
{
    // With no open list or an empty one this loads no columns, and the getter then returns the new
    // object's initial value.
    p.dadosPrecoProduto();
    return &p;
}

} // namespace

int controladorPrecoProduto::quantidade(int codGrupoPreco)
{
    PrecoProduto p;
    // Counting reopens the price list and closes it again, so a list on display has to be loaded
    // anew afterwards.
    return p.quantidadePrecoProduto(codGrupoPreco);
}

int controladorPrecoProduto::quantidadePrecoProdutosVendidos(int codGrupoPreco, int)
{
    PrecoProduto p;
    return p.quantidadePrecoProdutosVendidos(codGrupoPreco);
}

int controladorPrecoProduto::exibirListaPrecoProduto(int codGrupoPreco, int)
{
    PrecoProduto p;
    return p.exibirListaPrecoProduto(codGrupoPreco);
}

int controladorPrecoProduto::exibirListaPrecoProdutosVendidos(int codGrupoPreco, int)
{
    PrecoProduto p;
    return p.exibirListaPrecoProdutosVendidos(codGrupoPreco);
}

int controladorPrecoProduto::carregarPrecoProduto(int codCliente, int codFilial, int)
{
    Preco precos;
    // Without any prices the list is not loaded at all.
    if (precos.quantidade() <= 0)
        return 0;
    PrecoProduto p;
    // The branch goes first here, the reverse of this method's own parameter order.
    return p.carregarPrecoProduto(codFilial, codCliente);
}

int controladorPrecoProduto::excluirPrecoProduto()
{
    PrecoProduto p;
    return p.excluirPrecoProduto();
}

int controladorPrecoProduto::buscarPrecoProduto(const QString &texto, int modo, int codGrupoPreco)
{
    PrecoProduto p;
    // The -1 switches the category filter off; an empty text returns 0 without running a search.
    return p.buscarPrecoProduto(texto, modo, -1, codGrupoPreco);
}

int controladorPrecoProduto::buscarPrecoProduto(int valor, int modo, int codGrupoPreco)
{
    PrecoProduto p;
    // Both forms are passed because modo decides which one is used: with 12, mode 1 looks for
    // supplier codes starting with "12", while mode 2 takes 12 as the lowest discount.
    return p.buscarPrecoProduto(core::Money::fromInteger(valor), modo, codGrupoPreco, -1, QString::number(valor));
}

int controladorPrecoProduto::exibirFiliais()
{
    Filial f;
    const int n = f.quantidade();
    // The result is what the listing returns, not the count tested before it.
    return n > 0 ? f.exibirFiliais() : 0;
}

int controladorPrecoProduto::exibirCategorias()
{
    Categoria c;
    const int n = c.quantidadeCategoria();
    return n > 0 ? c.exibirCategoria() : 0;
}

QString controladorPrecoProduto::nomeFilial()
{
    Filial f(1);
    return f.getNome();
}

int controladorPrecoProduto::codFilial()
{
    Filial f(1);
    return f.getCodFilial();
}

int controladorPrecoProduto::codCategoria()
{
    Categoria c;
    return categoriaAtual(c)->getCodCategoria();
}

QString controladorPrecoProduto::nomeCategoria()
{
    Categoria c;
    return categoriaAtual(c)->getDescricao();
}

int controladorPrecoProduto::codProduto()
{
    PrecoProduto p;
    return atual(p)->getCodProduto();
}

int controladorPrecoProduto::quantidadePrecoProduto()
{
    PrecoProduto p;
    return atual(p)->getQuantidade();
}

QString controladorPrecoProduto::descricaoProduto()
{
    PrecoProduto p;
    return atual(p)->getDescricao();
}

core::Money controladorPrecoProduto::preco_Produto()
{
    PrecoProduto p;
    return atual(p)->getPrecoVenda();
}

void controladorPrecoProduto::criarPrecoProduto()
{
    PrecoProduto p;
}

void controladorPrecoProduto::apagarPrecoProduto()
{
    PrecoProduto p;
}

void controladorPrecoProduto::incluirProduto(int, int)
{
    PrecoProduto p;
}

void controladorPrecoProduto::selectionPrecoProduto(int)
{
    PrecoProduto p;
}

void controladorPrecoProduto::gerarPedido()
{
    PrecoProduto p;
}
