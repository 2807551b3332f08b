/*
 * Maps table names to factories for their load entities, so that a data load can work from a table
 * name without knowing the entity classes. A caller either walks the whole table through
 * tabelasCarga or looks up one entry with tabelaCarga, then calls its factory to get an entity of
 * its own. The table is constant and holds only names and function pointers, so no entity exists
 * until a factory is called. textoTempo separately builds the prefix of the timing message for a
 * table.
 */
#include "exchange/loadentities/EntidadesCarga.h"

#include "exchange/layouttranslator/uLayoutTradutor.h"
#include "model/alvaras/Alvaras.h"
#include "model/arquivo/Arquivo.h"
#include "model/billingtypes/TipoFaturamentos.h"
#include "model/branchbillingtypes/FiliaisTiposFaturamentos.h"
#include "model/branchpurchasemodes/FiliaisFormasdeCompras.h"
#include "model/campo/Campo.h"
#include "model/categorias/Categorias.h"
#include "model/categorydiscount/CategoriaDesconto.h"
#include "model/categoryterm/CategoriaPrazos.h"
#include "model/clientes/Clientes.h"
#include "model/company/Company.h"
#include "model/companylayout/LayoutCompany.h"
#include "model/customerbillingtypes/ClientesTiposFaturamentos.h"
#include "model/customerbranches/ClientesFiliais.h"
#include "model/customerbranchpricegroup/ClienteFilialGrupoPreco.h"
#include "model/customerpurchasemodes/ClientesFormasdeCompras.h"
#include "model/desconto/Descontos.h"
#include "model/discountitems/ItemDescontos.h"
#include "model/discountline/LinhaDesconto.h"
#include "model/discountrangeitems/IntervaloDescontoItens.h"
#include "model/discountsearch/PesquisaDescontos.h"
#include "model/estoques/Estoques.h"
#include "model/filiais/Filiais.h"
#include "model/itemvalidityterm/PrazoValidadeItens.h"
#include "model/kits/Kits.h"
#include "model/laboratorios/Laboratorios.h"
#include "model/laboratorydiscount/LaboratorioDesconto.h"
#include "model/laboratoryterm/LaboratorioPrazos.h"
#include "model/orderitems/ItemPedido.h"
#include "model/orderstatus/StatusPedido.h"
#include "model/pedidos/Pedidos.h"
#include "model/prazos/Prazos.h"
#include "model/precos/Precos.h"
#include "model/pricegroup/GrupoPrecos.h"
#include "model/produtos/Produtos.h"
#include "model/programas/Programas.h"
#include "model/purchasemodebillingtypes/FormasdeComprasTiposFaturamentos.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "model/purchasemodetypes/TipoFormasdeCompras.h"
#include "model/registro/Registro.h"
#include "model/relacionamento/Relacionamento.h"
#include "model/representantes/Representantes.h"
#include "model/responseitems/ItemRetornos.h"
#include "model/responseitemstatus/StatusItemRetorno.h"
#include "model/responsestatus/StatusRetorno.h"
#include "model/responsetypes/TipoRetorno.h"
#include "model/similares/Similares.h"
#include "model/termitems/ItemPrazos.h"
#include "model/termline/LinhaPrazos.h"
#include "model/termrangeitems/IntervaloItemPrazos.h"
#include "model/termsearch/PesquisaPrazos.h"
#include "model/titulos/Titulos.h"
#include "model/usuarios/Usuarios.h"

namespace loadentities {

namespace {

// Gives every entity class a factory of the same signature, which is what lets their addresses
// share one array. E must be default-constructible and convertible to EntidadeGenerica; each call
// makes a new object owned by the caller.
template<typename E>
std::unique_ptr<EntidadeGenerica> cria()
{
    return std::make_unique<E>();
}

// To add a table, include the header of its entity, add a row here and raise the count asserted
// below. Names must be unique without regard to case, since tabelaCarga returns the first match
// and a second row would never be found. tabelasCarga exposes the rows in this order.
constexpr TabelaCarga tabelas[] = {
    {"ARQUIVO", cria<IArquivo>},
    {"CAMPO", cria<ICampo>},
    {"COMPANY", cria<ICompany>},
    {"LAYOUT", cria<ILayout>},
    {"LAYOUTCOMPANY", cria<LayoutCompanys>},
    {"REGISTRO", cria<IRegistro>},
    {"RELACIONAMENTO", cria<Relacionamento>},
    {"ALVARA", cria<Alvara>},
    {"CATEGORIA", cria<Categoria>},
    {"CATEGORIADESCONTO", cria<CategoriaDesconto>},
    {"CATEGORIAPRAZO", cria<CategoriaPrazo>},
    {"CLIENTE", cria<Cliente>},
    {"CLIENTEFILIAL", cria<ClienteFilial>},
    {"CLIENTEFORMADECOMPRA", cria<ClienteFormadeCompra>},
    {"CLIENTETIPOFATURAMENTO", cria<ClienteTipoFaturamento>},
    {"DESCONTO", cria<Desconto>},
    {"ESTOQUE", cria<Estoque>},
    {"FILIAL", cria<Filial>},
    {"FILIALFORMADECOMPRA", cria<FilialFormadeCompra>},
    {"FILIALTIPOFATURAMENTO", cria<FilialTipoFaturamento>},
    {"FORMADECOMPRA", cria<FormadeCompra>},
    {"FORMADECOMPRATIPOFATURAMENTO", cria<FormadeCompraTipoFaturamento>},
    {"INTERVALODESCONTOITEM", cria<IntervaloDescontoItem>},
    {"INTERVALOITEMPRAZO", cria<IntervaloItemPrazo>},
    {"ITEMDESCONTO", cria<ItemDesconto>},
    {"ITEMPEDIDO", cria<ItemPedido>},
    {"ITEMPRAZO", cria<ItemPrazo>},
    {"ITEMRETORNO", cria<ItemRetorno>},
    {"KIT", cria<kit>},
    {"LABORATORIO", cria<Laboratorio>},
    {"LABORATORIODESCONTO", cria<LaboratorioDesconto>},
    {"LABORATORIOPRAZO", cria<LaboratorioPrazo>},
    {"PEDIDO", cria<Pedido>},
    {"PESQUISADESCONTO", cria<PesquisaDesconto>},
    {"PESQUISAPRAZO", cria<PesquisaPrazo>},
    {"PRAZO", cria<Prazo>},
    {"PRAZOVALIDADEITEM", cria<PrazoValidadeItem>},
    {"PRECO", cria<Preco>},
    {"PRODUTO", cria<Produto>},
    {"PROGRAMA", cria<Programa>},
    {"REPRESENTANTE", cria<Representante>},
    {"SIMILAR", cria<Similar>},
    {"STATUSITEMRETORNO", cria<StatusItemRetorno>},
    {"STATUSPEDIDO", cria<StatusPedido>},
    {"STATUSRETORNO", cria<StatusRetorno>},
    {"TIPOFATURAMENTO", cria<TipoFaturamento>},
    {"TIPOFORMADECOMPRA", cria<TipoFormadeCompra>},
    {"TIPORETORNO", cria<TipoRetorno>},
    {"TITULO", cria<Titulo>},
    {"USUARIO", cria<Usuario>},
    {"LINHAPRAZO", cria<LinhaPrazos>},
    {"LINHADESCONTO", cria<LinhaDescontos>},
    {"GRUPOPRECO", cria<GrupoPrecos>},
    {"CLIENTEFILIALGRUPOPRECO", cria<ClienteFilialGrupoPrecos>},
};
// Stops the build when a row is added or lost without the count being changed too; it doesn't
// detect a name paired with the wrong class.
static_assert(std::size(tabelas) == 54);

} // namespace

// The span refers to the static array itself, so it stays valid for the whole run and copies
// nothing.
std::span<const TabelaCarga> tabelasCarga()
{
    return tabelas;
}

// Compares whole names, ignoring case: "cliente" finds CLIENTE and not CLIENTEFILIAL. An unknown
// or empty name gives nullptr, which the caller must test before using the factory. The pointer
// refers to the static array and must not be deleted.
const TabelaCarga *tabelaCarga(const QString &tabela)
{
    for (const TabelaCarga &t : tabelas)
        if (tabela.compare(QLatin1StringView(t.tabela), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The name is upper-cased first, so the comparison with STATUSRETORNO, which has a label of its
// own, works for any spelling. For "cliente" the result is "[TEMPO DE IMPORTACAO] TABELA:
// CLIENTE[TEMPO TOTAL]: ", with no space after the name and one at the end, ready for the time to
// be appended.
QString textoTempo(const QString &tabela)
{
    const QString nome = tabela.toUpper();
    return QStringLiteral("[TEMPO DE IMPORTACAO] TABELA: ") + nome
           + (nome == QLatin1String("STATUSRETORNO") ? QStringLiteral("[FITEMPO TOTALM]: ")
                                                      : QStringLiteral("[TEMPO TOTAL]: "));
}

} // namespace loadentities
