// Every entity of every data-model package against its column list: each
// column is in the entity's look-up, is a column of its table in the system
// tables with a type its kind accepts, a decimal column is held as Money,
// and what the entity writes reads back through a fresh look-up.
#include "model/common/ModelTestFixture.h"
#include "model/common/Pacotes.h"
#include "model/company/Company.h"
#include "model/consultas/Consultas.h"
#include "model/programas/Programas.h"
#include "model/relacionamento/Relacionamento.h"
#include "model/usuarios/Usuarios.h"
// Terms
#include "model/categoryterm/CategoriaPrazos.h"
#include "model/itemvalidityterm/PrazoValidadeItens.h"
#include "model/laboratoryterm/LaboratorioPrazos.h"
#include "model/prazos/Prazos.h"
#include "model/termitems/ItemPrazos.h"
#include "model/termline/LinhaPrazos.h"
#include "model/termrangeitems/IntervaloItemPrazos.h"
#include "model/termsearch/PesquisaPrazos.h"
// Discounts: discount rules, items, search, bands, lines, discount-term tables, category and laboratory discounts
#include "model/categorydiscount/CategoriaDesconto.h"
#include "model/desconto/Descontos.h"
#include "model/discountitems/ItemDescontos.h"
#include "model/discountline/LinhaDesconto.h"
#include "model/discountrangeitems/IntervaloDescontoItens.h"
#include "model/discountsearch/PesquisaDescontos.h"
#include "model/laboratorydiscount/LaboratorioDesconto.h"
#include "model/termdiscount/DescontoPrazo.h"
#include "model/termdiscountitems/ItemDescontoPrazo.h"
#include "model/termdiscountsearch/PesquisaDescontoPrazo.h"
// Products, prices, price groups, stock, representatives, permits
#include "model/alvaras/Alvaras.h"
#include "model/estoques/Estoques.h"
#include "model/precos/Precos.h"
#include "model/pricegroup/GrupoPrecos.h"
#include "model/produtos/Produtos.h"
#include "model/representantes/Representantes.h"
// Catalogue: statuses, laboratories, categories, response codes, kits, similars
#include "model/categorias/Categorias.h"
#include "model/kits/Kits.h"
#include "model/laboratorios/Laboratorios.h"
#include "model/orderstatus/StatusPedido.h"
#include "model/responseitemstatus/StatusItemRetorno.h"
#include "model/responsestatus/StatusRetorno.h"
#include "model/responsetypes/TipoRetorno.h"
#include "model/similares/Similares.h"
// Customers, branches, purchase modes, billing types, condition links
#include "model/branchbillingtypes/FiliaisTiposFaturamentos.h"
#include "model/branchpurchasemodes/FiliaisFormasdeCompras.h"
#include "model/customerbillingtypes/ClientesTiposFaturamentos.h"
#include "model/customerbranchpricegroup/ClienteFilialGrupoPreco.h"
#include "model/customerpurchasemodes/ClientesFormasdeCompras.h"
#include "model/purchasemodebillingtypes/FormasdeComprasTiposFaturamentos.h"
#include "model/billingtypes/TipoFaturamentos.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "model/purchasemodetypes/TipoFormasdeCompras.h"
#include "model/clientes/Clientes.h"
#include "model/customerbranches/ClientesFiliais.h"
#include "model/customercontroller/controladorCliente.h"
// Responses
#include "model/responseitems/ItemRetornos.h"
#include "model/retornos/Retornos.h"
#include "model/filiais/Filiais.h"
// Orders
#include "model/pedidos/Pedidos.h"
#include "model/servicos/Servicos.h"
// Order items
#include "model/orderitemproducts/ItemPedidoProduto.h"
#include "model/orderitems/ItemPedido.h"
// Bills
#include "model/titulos/Titulos.h"
// Order-file layouts
#include "model/arquivo/Arquivo.h"
#include "model/campo/Campo.h"
#include "model/companylayout/LayoutCompany.h"
#include "model/registro/Registro.h"

#include <functional>
#include <map>

namespace {

using model::Familia;
using Valores = std::map<QString, ds::Value>;

// Carries the part of a model::Coluna<E> that doesn't depend on E. Dropping the typed getters and
// setters lets entities of different classes sit in one vector; the typed half of the work stays
// inside Entidade::idaEVolta.
struct ColunaDaLista
{
    QString nome;
    // The kind the entity declares for the column. It picks both the database types that
    // compativel() accepts and the sample value that amostra() makes.
    Familia familia;
    // True when the entity declares the column as money. The test looks at it just for columns
    // that decimal() recognises, so a set flag on an integer or text column is not examined.
    bool dinheiro;
};

// One entity of the table: its look-up of every row, the write of an object
// and the read of the written row into a fresh one, and the columns whose
// value the database sets or the look-up needs.
struct Entidade
{
    // Compared as text with the names given by model::pacotes(), so it must match the registered
    // spelling exactly, leading underscore included.
    const char *pacote;
    // Serves as the trace label in failure messages. Two rows may therefore use the same class
    // under different labels, as Cliente and controladorCliente do.
    const char *nome;
    // Used as the value of RDB$RELATION_NAME in the system-table query, so it has to be the bare
    // table name as the database stores it.
    QString tabela;
    std::vector<ColunaDaLista> colunas;
    // A function instead of a stored reference, so that the data module is reached when the test
    // runs the entity and not while the list is being built. It returns a reference because the
    // test opens the query and then inspects the fields of that same object.
    std::function<const model::Triplo &()> consulta;
    // Parameters for the opening that checks the field definitions, before anything is written for
    // this entity. The parameter names differ from query to query, which is why they are kept per
    // entity.
    model::Parametros todos;
    // Takes one value for each column of the entity and returns what came back for the same
    // columns. A column absent from the input makes the inner at() throw std::out_of_range.
    std::function<Valores(const Valores &)> idaEVolta;
    // Laid over the generated samples once all of them exist, so a value here replaces the sample
    // for its column and leaves the samples of the other columns as they were.
    Valores fixos = {};       // values the look-up needs to see the row
    // For these columns the test asks just for a non-null value after the read. A sample is still
    // assigned to the object before the write, but it isn't compared with the result.
    QStringList doBanco = {}; // filled by the database, not by the entity
};

// Gives the readers the key they look up, taken from the very values that were written. The column
// must be present in the map, since at() throws otherwise.
int chave(const Valores &v, const char *coluna)
{
    return ds::toInteger(v.at(QLatin1String(coluna)));
}

// Turns a typed entity class into an untyped Entidade. Callers name E explicitly, which is what
// lets plain lambdas convert to the std::function parameters. The contract for the two callbacks
// is that gravar returns 0 when the row is stored and ler returns 1, for exactly one row found.
template<typename E>
Entidade entidade(const char *pacote, const char *nome, std::function<const model::Triplo &()> consulta, model::Parametros todos,
                  std::function<int(E &)> gravar, std::function<int(E &, const Valores &)> ler)
{
    // The last brace leaves idaEVolta empty until it is assigned below; fixos and doBanco take
    // their default empty values and are filled by the caller through lista.back().
    Entidade e{pacote, nome, QLatin1String(E::tabela()), {}, std::move(consulta), std::move(todos), {}};
    for (const model::Coluna<E> &c : E::colunas())
        e.colunas.push_back({QLatin1String(c.nome), c.familia, c.dinheiro});
    // gravar and ler are captured by copy because they are parameters of this function and the
    // closure runs long after it has returned.
    e.idaEVolta = [gravar, ler](const Valores &valores) {
        {
            // The written object lives in a block of its own and is gone before the read starts,
            // so no field value can pass from it to the object that reads.
            E escrito;
            for (const model::Coluna<E> &c : E::colunas())
                c.atribuir(escrito, valores.at(QLatin1String(c.nome)));
            // EXPECT is needed here instead of ASSERT: a GoogleTest ASSERT returns without a
            // value, which doesn't compile in a lambda that returns Valores. The read is therefore
            // attempted even after a failed write.
            EXPECT_EQ(gravar(escrito), 0);
        }
        E lido;
        // A count other than 1 is a failure: 0 means the look-up doesn't see the row just written,
        // and more than 1 means its key also matches other rows.
        EXPECT_EQ(ler(lido, valores), 1);
        Valores out;
        // Goes through the same column list as the write, so the result has an entry for each
        // column of E even when the reader found nothing and the object still holds its initial
        // values.
        for (const model::Coluna<E> &c : E::colunas())
            out[QLatin1String(c.nome)] = c.valor(lido);
        return out;
    };
    return e;
}

// Builds descriptions and touches no database: the query, write and read lambdas run later, one
// entity after another in list order, inside a single test body. Rows written by earlier entities
// can thus still be there for later ones, which is why parents are inserted after a check and some
// keys are fixed by hand. Lambdas stored in the list must own their captures, because the locals
// here are gone by then.
std::vector<Entidade> entidades()
{
    // Shared by the look-ups whose switch is called P_TODOS. Queries with another switch, such as
    // C_TODOS or P_TODOS_LIKE, spell out their own parameters.
    const model::Parametros todos{{"P_TODOS", model::Sim}};
    std::vector<Entidade> lista;
    lista.push_back(entidade<Usuario>(
        "_Usuarios", "Usuario", []() -> const model::Triplo & { return CriaDmUsuarios().sqlUsuario; }, todos,
        [](Usuario &u) { u.exibirUsuario(); return u.adicionarUsuario(); },
        [](Usuario &u, const Valores &v) { return u.dadosUsuario(chave(v, "CODUSUARIO")); }));
    // Without this the column would get its generated integer, which is above 100, and
    // dadosUsuario() would not return the row.
    lista.back().fixos = {{QStringLiteral("REMOVIDO"), qint64(0)}};   // only live users are looked up

    lista.push_back(entidade<Company>(
        "_Company", "Company", []() -> const model::Triplo & { return CriaDmCompany().sqlCompany; }, todos,
        [](Company &c) { c.recuperarCompany(c.getCodCompany()); return c.adicionarCompany(); },
        [](Company &c, const Valores &v) { return c.recuperarCompany(chave(v, "CODCOMPANY")); }));

    lista.push_back(entidade<Consulta>(
        "_Consultas", "Consulta", []() -> const model::Triplo & { return CriaDmConsultas().qryConsulta; }, todos,
        [](Consulta &c) { return c.adicionar(); },
        [](Consulta &c, const Valores &) {
            // No key is passed to this reader, so the look-up is opened here first and
            // dadosConsulta() then works on the open list. The result must still be 1.
            model::abrir(CriaDmConsultas().qryConsulta, {{"P_TODOS", model::Sim}});
            return c.dadosConsulta();
        }));
    lista.back().fixos = {{QStringLiteral("CODCONSULTA"), qint64(1)}};   // the next key of an empty table
    lista.back().doBanco = {QStringLiteral("DATAHORACONSULTA")};

    // The switch of this query is named C_TODOS, so the shared parameter set can't be used.
    lista.push_back(entidade<Programa>(
        "_Programas", "Programa", []() -> const model::Triplo & { return CriaDmProgramas().sqlPrograma; },
        {{"C_TODOS", model::Sim}},
        [](Programa &p) { p.listarProgramas(); return p.adicionarPrograma(); },
        [](Programa &p, const Valores &v) { return p.dadosPrograma(chave(v, "CODPROGRAMA")); }));

    // quantidade() is called for its effect before the add and its result is dropped; the order of
    // the two calls is the writer's only preparation.
    lista.push_back(entidade<Relacionamento>(
        "_Relacionamento", "Relacionamento",
        []() -> const model::Triplo & { return CriaDmRelacionamento().sqlRelacionamento; }, todos,
        [](Relacionamento &r) { r.quantidade(); return r.adicionar(); },
        [](Relacionamento &r, const Valores &v) { return r.dadoRelacionamento(chave(v, "CODRELACIONAMENTO")); }));

    // Terms: term rules, items, bands, search, category and line terms, retention periods, laboratory terms.
    // The rows they point at have codes 9100 and up; the term item of the bands names product 9101.
    // Parents are made when missing; an entity with no writer is written by the test's own SQL.
    const auto pais = [] {
        // The handle is fetched inside the lambda, so it is taken at the moment a writer runs and
        // not when the list is built.
        const db::Database banco = DmQuillotra::instance().database();
        // Inserts a parent row unless one with that code exists. For PRAZO and 9100 it counts rows
        // where CODPRAZO = 9100 and inserts on a count of 0. The other columns come in by value,
        // so the code can be added to the map without touching the caller's.
        const auto pai = [&](const char *tabela, const char *coluna, int codigo, QVariantMap outros) {
            // Makes the whole helper repeatable. Several writers call it in the same test, and
            // from the second call on the rows are already there and must not be inserted again.
            if (testsupport::count(banco, QLatin1String(tabela), QStringLiteral("%1 = %2").arg(QLatin1String(coluna)).arg(codigo)) > 0)
                return;
            outros.insert(QLatin1String(coluna), codigo);
            testsupport::insert(banco, QLatin1String(tabela), outros);
        };
        // The order of these calls matters from here down: term, category and laboratory come
        // first because the products and the term item below carry their codes.
        pai("PRAZO", "CODPRAZO", 9100, {});
        pai("CATEGORIA", "CODCATEGORIA", 9100, {});
        pai("LABORATORIO", "CODLABORATORIO", 9100, {});
        // Product 9100 is for the rows under test, and 9101 is kept for the parent term item. Both
        // point at the category and laboratory made just above.
        for (int produto : {9100, 9101})
            pai("PRODUTO", "CODPRODUTO", produto, {{"CODCATEGORIA", 9100}, {"CODLABORATORIO", 9100}});
        // Uses product 9101 on purpose. The ItemPrazo entity is written with term 9100 and product
        // 9100 and read back by that pair; a parent item with the same pair would make two rows
        // match where the test expects one.
        pai("ITEMPRAZO", "CODITEMPRAZO", 9100, {{"CODPRAZO", 9100}, {"CODPRODUTO", 9101}});
        pai("TIPOFATURAMENTO", "CODTIPOFATURAMENTO", 9100, {});
        pai("FORMADECOMPRA", "CODFORMADECOMPRA", 9100, {});
    };
    // Writes any entity through its column list, for classes that have no writer of their own. It
    // holds a copy of pais, since it is itself copied into closures that outlive this function.
    const auto porSql = [pais](const auto &e) {
        using E = std::decay_t<decltype(e)>;
        // Parents go in before the entity's row, so the codes 9100 that its fixed values name
        // already exist.
        pais();
        QVariantMap valores;
        for (const model::Coluna<E> &c : E::colunas()) {
            // A text column is always passed to the database as text, even if the object hands out
            // a number: CODLINHA fixed at 7 is bound as "7". Null is let through unconverted so
            // that it stays null instead of becoming a text.
            const ds::Value v = c.valor(e);
            valores.insert(QLatin1String(c.nome), c.familia == Familia::Texto && !ds::isNull(v) ? QVariant(ds::toText(v))
                                                                                               : ds::toVariant(v));
        }
        testsupport::insert(DmQuillotra::instance().database(), QLatin1String(E::tabela()), valores);
        // Meets the success value that the caller of gravar expects. The insert has no result that
        // could be passed on here.
        return 0;
    };
    // The opening for the field check asks for term 0, as this query is opened by term code. The
    // read afterwards uses the sampled code of the written term.
    lista.push_back(entidade<Prazo>(
        "_Prazos", "Prazo", []() -> const model::Triplo & { return criaDmPrazos().sqlPrazo; }, {{"P_CODPRAZO", 0}},
        [porSql](Prazo &p) { return porSql(p); },
        [](Prazo &p, const Valores &v) { return p.dadosPrazo(chave(v, "CODPRAZO")); }));

    lista.push_back(entidade<ItemPrazo>(
        "_TermItems", "ItemPrazo", []() -> const model::Triplo & { return criaDmItemPrazos().sqlItemPrazo; },
        {{"P_TODOSITEM", model::Sim}},
        [pais](ItemPrazo &i) {
            // Parents first, then the list, then the add. The list is opened straight through
            // model::abrir instead of a look-up method of the object, so the values under test
            // stay in its fields.
            pais();
            model::abrir(criaDmItemPrazos().sqlItemPrazo);   // the list open, the object untouched
            return i.adicionar();
        },
        [](ItemPrazo &i, const Valores &) { return i.buscarItemPrazo(9100, 9100); }));
    // Must agree with the literal 9100, 9100 in the reader above. Changing one without the other
    // makes the look-up return 0 rows.
    lista.back().fixos = {{QStringLiteral("CODPRAZO"), qint64(9100)}, {QStringLiteral("CODPRODUTO"), qint64(9100)}};

    // The reader asks for the bands of term item 9100, which is the item that pais() creates, so
    // the band under test has to be that item's single band.
    lista.push_back(entidade<IntervaloItemPrazo>(
        "_TermRangeItems", "IntervaloItemPrazo",
        []() -> const model::Triplo & { return criaDMIntervaloItemPrazos().sqlIntervaloItemPrazo; }, {{"P_TODOS", model::Sim}},
        [porSql](IntervaloItemPrazo &b) { return porSql(b); },
        [](IntervaloItemPrazo &b, const Valores &) { return b.buscarIntervaloItemPrazo(9100); }));
    lista.back().fixos = {{QStringLiteral("CODITEMPRAZO"), qint64(9100)}};

    lista.push_back(entidade<PesquisaPrazo>(
        "_TermSearch", "PesquisaPrazo", []() -> const model::Triplo & { return criaDmPesquisaPrazos().sqlPesquisaPrazo; },
        {{"P_TODOS", model::Sim}}, [porSql](PesquisaPrazo &s) { return porSql(s); },
        [](PesquisaPrazo &s, const Valores &v) { return s.dadosPesquisaPrazo(chave(v, "CODPESQUISAPRAZO")); }));
    // These three codes are references to rows that pais() makes. The search row's own key isn't
    // fixed and keeps its sample, which the reader takes from the written values.
    lista.back().fixos = {{QStringLiteral("CODTIPOFATURAMENTO"), qint64(9100)},
                          {QStringLiteral("CODFORMADECOMPRA"), qint64(9100)},
                          {QStringLiteral("CODPRAZO"), qint64(9100)}};

    // This look-up is opened by term, so the opening parameter names the same term 9100 that the
    // fixed values put into the row. The reader then goes by the row's own key.
    lista.push_back(entidade<CategoriaPrazo>(
        "_CategoryTerm", "CategoriaPrazo",
        []() -> const model::Triplo & { return CriaDmCategoriaPrazos().sqlCategoriaPrazo; }, {{"P_CODPRAZO", 9100}},
        [pais](CategoriaPrazo &c) {
            pais();
            model::abrir(CriaDmCategoriaPrazos().sqlCategoriaPrazo);   // the list open, the object untouched
            return c.adicionar();
        },
        [](CategoriaPrazo &c, const Valores &v) { return c.dadosCategoriaPrazo(chave(v, "CODCATEGORIAPRAZO")); }));
    // Both codes point at parents made by pais(). With generated codes the row would name a
    // category and a term that nothing here creates.
    lista.back().fixos = {{QStringLiteral("CODCATEGORIA"), qint64(9100)}, {QStringLiteral("CODPRAZO"), qint64(9100)}};

    // Read back by a fixed code of 9100, the term in the fixed values below, and not by the row's
    // own key.
    lista.push_back(entidade<LinhaPrazos>(
        "_TermLine", "LinhaPrazos", []() -> const model::Triplo & { return criaDmLinhaPrazos().sqlLinhaPrazo; }, todos,
        [porSql](LinhaPrazos &l) { return porSql(l); },
        [](LinhaPrazos &l, const Valores &) { return l.buscarLinhaPrazo(9100); }));
    // CODLINHA is a text column holding an integer.
    lista.back().fixos = {{QStringLiteral("CODLINHA"), qint64(7)}, {QStringLiteral("CODPRAZO"), qint64(9100)}};

    // Neither the opening nor the reader takes a key, so the expected count of 1 holds as long as
    // the row written here is the one row the look-up returns.
    lista.push_back(entidade<PrazoValidadeItem>(
        "_ItemValidityTerm", "PrazoValidadeItem",
        []() -> const model::Triplo & { return CriaDmPrazoValidadeItens().sqlPrazoValidadeItem; }, {},
        [](PrazoValidadeItem &r) {
            model::abrir(CriaDmPrazoValidadeItens().sqlPrazoValidadeItem);
            return r.adicionarPrazoValidade();
        },
        [](PrazoValidadeItem &r, const Valores &) { return r.recuperarPrazoValidade(); }));

    // The reader's 9100 has to match the fixed values below, which name the laboratory and the
    // term that pais() creates with that same code.
    lista.push_back(entidade<LaboratorioPrazo>(
        "_LaboratoryTerm", "LaboratorioPrazo",
        []() -> const model::Triplo & { return CriaDmLaboratorioPrazos().sqlLaboratorioPrazo; }, todos,
        [porSql](LaboratorioPrazo &l) { return porSql(l); },
        [](LaboratorioPrazo &l, const Valores &) { return l.buscarLaboratorioPrazo(9100); }));
    lista.back().fixos = {{QStringLiteral("CODLABORATORIO"), qint64(9100)}, {QStringLiteral("CODPRAZO"), qint64(9100)}};
    // Discounts: discount rules, items, search, bands, lines, discount-term tables, category and laboratory discounts.
    // Only ItemDesconto writes; the others are written here through SQL, after the rows they point at.
    {
        // A function and not a stored handle: the connection is asked for when a writer runs. The
        // closures below copy this small lambda, which has no captures of its own.
        const auto banco = [] { return DmQuillotra::instance().database(); };
        // Same check-then-insert idea as the parent helper for terms, but the code is often the
        // sampled one. If an object's CODDESCONTO is 102, the row DESCONTO 102 is made before the
        // object's own row is written.
        const auto garantir = [banco](const char *tabela, const char *coluna, int cod, QVariantMap extra = {}) {
            const QString t = QLatin1String(tabela), c = QLatin1String(coluna);
            // Skipping an existing row lets different entities ask for the same parent, such as
            // discount 1 or a billing type, in whatever order they run.
            if (testsupport::count(banco(), t, QStringLiteral("%1 = %2").arg(c).arg(cod)) == 0) {
                extra.insert(c, cod);
                testsupport::insert(banco(), t, extra);
            }
        };
        // The category and laboratory with code 1 are put in place before the product, so the
        // order of these three calls should be kept.
        const auto produto = [garantir](int cod) {
            garantir("CATEGORIA", "CODCATEGORIA", 1);
            garantir("LABORATORIO", "CODLABORATORIO", 1);
            garantir("PRODUTO", "CODPRODUTO", cod);
        };
        // A discount-term rule is made with TIPOPRAZO set to 1 as well as its key. The item and
        // search entities call this with the rule code they hold.
        const auto regraPrazo = [garantir](int cod) {
            garantir("DESCONTOPRAZO", "CODDESCONTOPRAZO", cod, {{QStringLiteral("TIPOPRAZO"), 1}});
        };
        // Hides the outer porSql until the end of this block. It differs in two ways: it creates
        // no parents, so each writer must do that before calling it, and it passes values in the
        // type the object gives, with no conversion for text columns.
        const auto porSql = [banco](const auto &e) {
            using E = std::decay_t<decltype(e)>;
            QVariantMap valores;
            for (const model::Coluna<E> &c : E::colunas())
                valores.insert(QLatin1String(c.nome), ds::toVariant(c.valor(e)));
            testsupport::insert(banco(), QLatin1String(E::tabela()), valores);
            return 0;
        };
        // An object opened on a rule keeps its rows: its fields are copied into the object read.
        const auto copiar = [](const auto &de, auto &para) {
            using E = std::decay_t<decltype(para)>;
            // Copies field by field through the column list instead of assigning the object, so
            // just the mapped columns move and the rows held by the opened object stay with it.
            for (const model::Coluna<E> &c : E::colunas())
                c.atribuir(para, c.valor(de));
        };

        // A discount names no parent here, so the SQL write stands alone. The reader goes by the
        // sampled CODDESCONTO.
        lista.push_back(entidade<Desconto>(
            "_Desconto", "Desconto", []() -> const model::Triplo & { return CriaDmDesconto().sqlDesconto; }, {},
            [porSql](Desconto &d) { return porSql(d); },
            [](Desconto &d, const Valores &v) { return d.dadosDesconto(chave(v, "CODDESCONTO")); }));

        lista.push_back(entidade<ItemDesconto>(
            "_DiscountItems", "ItemDesconto", []() -> const model::Triplo & { return CriaDmItemDescontos().qryItemDesconto; },
            {},
            [garantir, produto](ItemDesconto &i) {
                // The sampled discount and product codes are turned into real rows first, then the
                // list is opened, and only then is the item added through its own writer.
                garantir("DESCONTO", "CODDESCONTO", i.getCodDesconto());
                produto(i.getCodProduto());
                i.listarItemDesconto();
                return i.adicionar();
            },
            [](ItemDesconto &i, const Valores &v) { return i.dadosItemDesconto(chave(v, "CODITEMDESCONTO")); }));

        lista.push_back(entidade<PesquisaDesconto>(
            "_DiscountSearch", "PesquisaDesconto",
            []() -> const model::Triplo & { return CriaDmPesquisaDescontos().sqlQryPesquisaDesconto; }, {},
            [garantir, porSql](PesquisaDesconto &p) {
                // Creates the three rows that the search row refers to, from the codes the object
                // already holds. All three must be there before porSql() inserts the row.
                garantir("DESCONTO", "CODDESCONTO", p.getCodDesconto());
                garantir("TIPOFATURAMENTO", "CODTIPOFATURAMENTO", p.getCodTipoFaturamento());
                garantir("FORMADECOMPRA", "CODFORMADECOMPRA", p.getCodFormaDeCompra());
                return porSql(p);
            },
            [](PesquisaDesconto &p, const Valores &v) { return p.dadosPesquisaDesconto(chave(v, "CODPESQUISADESCONTO")); }));

        lista.push_back(entidade<IntervaloDescontoItem>(
            "_DiscountRangeItems", "IntervaloDescontoItem",
            []() -> const model::Triplo & { return CriaDmIntervaloDescontoItens().sqlQryIntervaloDescontoItem; }, {},
            [garantir, produto, porSql](IntervaloDescontoItem &b) {
                // The band points at an item, so one is made under the sampled item code. Discount
                // 1 and product 1 are put in before that item. The read below goes by the item
                // code, not by the band's own key.
                garantir("DESCONTO", "CODDESCONTO", 1);
                produto(1);
                garantir("ITEMDESCONTO", "CODITEMDESCONTO", b.getCodItemDesconto());
                return porSql(b);
            },
            [](IntervaloDescontoItem &b, const Valores &v) { return b.recuperarDesconto(chave(v, "CODITEMDESCONTO")); }));

        lista.push_back(entidade<LinhaDescontos>(
            "_DiscountLine", "LinhaDescontos", []() -> const model::Triplo & { return CriaDmLinhaDesconto().sqlLinhaDesconto; },
            {},
            [garantir, porSql](LinhaDescontos &l) {
                // The sampled discount code serves twice: as the parent row made here and as the
                // key the reader uses, so the line must be the only one of that discount.
                garantir("DESCONTO", "CODDESCONTO", l.getCodDesconto());
                return porSql(l);
            },
            [](LinhaDescontos &l, const Valores &v) { return l.buscarLinhaDesconto(chave(v, "CODDESCONTO")); }));
        lista.back().fixos = {{QStringLiteral("CODLINHA"), qint64(42)}};   // a number held in a text column

        // The rule is written directly, without regraPrazo(), because here the rule itself is the
        // row under test and a parent row with the same code would collide with it.
        lista.push_back(entidade<DescontoPrazo>(
            "_TermDiscount", "DescontoPrazo", []() -> const model::Triplo & { return CriaDmDescontoPrazo().qryDescontoPrazo; },
            {}, [porSql](DescontoPrazo &d) { return porSql(d); },
            [](DescontoPrazo &d, const Valores &v) { return d.getDescontoPrazo(chave(v, "CODDESCONTOPRAZO")); }));

        lista.push_back(entidade<ItemDescontoPrazo>(
            "_TermDiscountItems", "ItemDescontoPrazo",
            []() -> const model::Triplo & { return CriaDmItemDescontoPrazo().qryItemDescontoPrazo; }, {},
            [regraPrazo, porSql](ItemDescontoPrazo &i) {
                regraPrazo(i.getCodDescontoPrazo());
                return porSql(i);
            },
            [](ItemDescontoPrazo &i, const Valores &v) {
                // Two steps: the first call returns the number of rows, and getAtributo() then
                // brings the current row into the object's fields. The count is saved before that,
                // as it is what the test checks.
                const int n = i.getItemDescontoPrazo(chave(v, "CODDESCONTOPRAZO"));
                i.getAtributo();
                return n;
            }));

        lista.push_back(entidade<PesquisaDescontoPrazo>(
            "_TermDiscountSearch", "PesquisaDescontoPrazo",
            []() -> const model::Triplo & { return CriaDmPesquisaDescontoPrazo().qryPesquisaDescontoPrazo; }, {},
            [garantir, regraPrazo, porSql](PesquisaDescontoPrazo &p) {
                // The search row refers to a rule, a billing type and a purchase mode; all three
                // are made from the object's own codes before the insert.
                regraPrazo(p.getCodDescontoPrazo());
                garantir("TIPOFATURAMENTO", "CODTIPOFATURAMENTO", p.getCodTipoFaturamento());
                garantir("FORMADECOMPRA", "CODFORMADECOMPRA", p.getCodFormaDeCompra());
                return porSql(p);
            },
            [](PesquisaDescontoPrazo &p, const Valores &v) {
                // The row is looked up by the pair purchase mode and billing type, in that
                // argument order; swapping them would search for the wrong codes. primeiro() then
                // loads the first row into the fields that are compared.
                const int n = p.getPesquisaDescontoPrazo(chave(v, "CODFORMADECOMPRA"), chave(v, "CODTIPOFATURAMENTO"));
                p.primeiro();
                return n;
            }));

        lista.push_back(entidade<CategoriaDesconto>(
            "_CategoryDiscount", "CategoriaDesconto",
            []() -> const model::Triplo & { return CriaDmCategoriaDesconto().sqlCategoriaDesconto; }, {},
            [garantir, porSql](CategoriaDesconto &c) {
                // Discount and category are created from the sampled codes, after which the link
                // row between them can go in through SQL.
                garantir("DESCONTO", "CODDESCONTO", c.getCodDesconto());
                garantir("CATEGORIA", "CODCATEGORIA", c.getCodCategoria());
                return porSql(c);
            },
            [copiar](CategoriaDesconto &c, const Valores &v) {
                // The rows are opened by the constructor that takes a discount code, so the read
                // happens on a second object. Its fields are copied into the one the test
                // inspects, and its row count is returned as the result.
                const CategoriaDesconto aberta(chave(v, "CODDESCONTO"));
                copiar(aberta, c);
                return aberta.quantidade();
            }));

        lista.push_back(entidade<LaboratorioDesconto>(
            "_LaboratoryDiscount", "LaboratorioDesconto",
            []() -> const model::Triplo & { return CriaDmLaboratorioDesconto().sqlLaboratorioDesconto; }, {},
            [garantir, porSql](LaboratorioDesconto &l) {
                // Same shape as the category discount: both ends of the link are created first,
                // with the codes the object holds.
                garantir("DESCONTO", "CODDESCONTO", l.getCodDesconto());
                garantir("LABORATORIO", "CODLABORATORIO", l.getCodLaboratorio());
                return porSql(l);
            },
            [copiar](LaboratorioDesconto &l, const Valores &v) {
                // As with the category discount, the object opened on the rule has the rows, and
                // the caller's object receives just the mapped fields.
                const LaboratorioDesconto aberto(chave(v, "CODDESCONTO"));
                copiar(aberto, l);
                return aberto.quantidade();
            }));
    }
    // Products, prices, price groups, stock, representatives, permits
    {
        // The row that a key names, added through the test's own SQL when missing.
        const auto garante = [](const QString &tabela, const char *coluna, int codigo, QVariantMap outros = {}) {
            const db::Database b = DmQuillotra::instance().database();
            if (testsupport::count(b, tabela, QStringLiteral("%1 = %2").arg(QLatin1String(coluna)).arg(codigo)) > 0)
                return;
            outros.insert(QLatin1String(coluna), codigo);
            testsupport::insert(b, tabela, outros);
        };
        // An entity's fields as the columns of a row.
        const auto linhaDe = [](const auto &e) {
            QVariantMap linha;
            for (const auto &c : std::decay_t<decltype(e)>::colunas())
                linha.insert(QLatin1String(c.nome), ds::toVariant(c.valor(e)));
            return linha;
        };
        // Gives a price or stock row the product it refers to, with category 1 and laboratory 1
        // made ahead of it. The three calls are safe to repeat within the test because garante()
        // skips rows that exist.
        const auto produtoMinimo = [garante](int codigo) {
            garante(QStringLiteral("CATEGORIA"), "CODCATEGORIA", 1);
            garante(QStringLiteral("LABORATORIO"), "CODLABORATORIO", 1);
            garante(QStringLiteral("PRODUTO"), "CODPRODUTO", codigo);
        };

        lista.push_back(entidade<Produto>(
            "_Produtos", "Produto",
            []() -> const model::Triplo & { return CriaDmProdutos().produtos(TdmProdutos::Ramo::Todos); },
            {{"P_TODOS_LIKE", model::Sim}},
            [garante](Produto &p) {
                // Category, laboratory and similar are created under the sampled codes before the
                // product is added.
                garante(QStringLiteral("CATEGORIA"), "CODCATEGORIA", p.getCodCategoria());
                garante(QStringLiteral("LABORATORIO"), "CODLABORATORIO", p.getCodLaboratorio());
                // The quotes are part of the identifier: SIMILAR is a reserved word in SQL and
                // can't be used bare as a table name.
                garante(QStringLiteral("\"SIMILAR\""), "CODSIMILAR", p.getCodSimilar());
                // The result is kept because the UPDATE that follows must run after the row
                // exists, while the writer still has to report the outcome of the add. That UPDATE
                // puts in the sampled CODLINHA, without which the comparison for that column would
                // fail.
                const int r = p.adicionarProdutos();
                // CODLINHA is written by the load only.
                testsupport::exec(DmQuillotra::instance().database(),
                                  QStringLiteral("UPDATE PRODUTO SET CODLINHA = :L WHERE CODPRODUTO = :C"),
                                  {{QStringLiteral("L"), p.getCodLinha()}, {QStringLiteral("C"), p.getCodProduto()}});
                return r;
            },
            [](Produto &p, const Valores &v) { return p.dadosProdutoOriginal(chave(v, "CODPRODUTO")); }));

        lista.push_back(entidade<Preco>(
            "_Precos", "Preco",
            []() -> const model::Triplo & { return CriaDmPrecos().precos(TdmPrecos::Ramo::Grupo); },
            {{"P_TODOS_FILIAL", model::Sim}},
            [=](Preco &p) {
                // Product and price group are created first from the sampled codes; the row itself
                // goes in through SQL below.
                produtoMinimo(p.getCodProduto());
                garante(QStringLiteral("GRUPOPRECO"), "CODGRUPOPRECO", p.getCodGrupoPreco());
                QVariantMap linha = linhaDe(p);
                // A column of PRECO that is added by hand on top of the mapped ones. Its value
                // isn't compared, since the comparison covers the columns of the list.
                linha.insert(QStringLiteral("CODPRECOFORNEC"), QStringLiteral("P"));
                testsupport::insert(DmQuillotra::instance().database(), QStringLiteral("PRECO"), linha);
                return 0;
            },
            [](Preco &p, const Valores &v) { return p.dadosPreco(chave(v, "CODGRUPOPRECO"), chave(v, "CODPRODUTO")); }));

        // The writer opens the shared list through a temporary object, because looking up through
        // g itself could replace the sampled fields that are about to be stored.
        lista.push_back(entidade<GrupoPrecos>(
            "_PriceGroup", "GrupoPrecos", []() -> const model::Triplo & { return CriaDmGrupoPrecos().sqlGrupoPreco; },
            todos,
            [](GrupoPrecos &g) {
                GrupoPrecos().dadosGrupoPreco(g.getCodGrupoPreco());   // opens the list
                return g.adcionarGrupoPreco();
            },
            [](GrupoPrecos &g, const Valores &v) { return g.dadosGrupoPreco(chave(v, "CODGRUPOPRECO")); }));

        lista.push_back(entidade<Estoque>(
            "_Estoques", "Estoque",
            []() -> const model::Triplo & { return CriaDmEstoques().estoques(TdmEstoques::Ramo::Todos); },
            {{"P_TODOS_ESTOQUES", model::Sim}},
            [=](Estoque &e) {
                // A stock row names a product, so that product is made from the sampled code
                // before the row is inserted.
                produtoMinimo(e.getCodProduto());
                testsupport::insert(DmQuillotra::instance().database(), QStringLiteral("ESTOQUE"), linhaDe(e));
                return 0;
            },
            [](Estoque &e, const Valores &v) {
                // The return value of recuperarEstoque() isn't used. primeiro() loads the row into
                // the object, and the count handed to the test is taken from the opened query
                // itself.
                e.recuperarEstoque(chave(v, "CODESTOQUE"));
                e.primeiro();
                return model::contar(CriaDmEstoques().sqlEstoque);
            }));

        lista.push_back(entidade<Representante>(
            "_Representantes", "Representante",
            []() -> const model::Triplo & { return CriaDmRepresentantes().sqlRepresentante; }, todos,
            [](Representante &r) {
                r.buscarRepresentante();   // opens the list
                return r.adicionar();
            },
            [](Representante &r, const Valores &v) { return r.buscarRepresentante(chave(v, "CODREPRESENTANTE")); }));
        lista.back().doBanco = {QStringLiteral("DATAATUALIZACAO")};   // the time of the insert

        // A permit is read back by the code of its customer, not by a key of its own, so the
        // customer made in the writer must have just this one permit.
        lista.push_back(entidade<Alvara>(
            "_Alvaras", "Alvara", []() -> const model::Triplo & { return CriaDmAlvaras().sqlAlvara; }, todos,
            [garante](Alvara &a) {
                garante(QStringLiteral("CLIENTE"), "CODCLIENTE", a.getCodCliente());
                return a.adicionar();
            },
            [](Alvara &a, const Valores &v) { return a.buscarAlvara(chave(v, "CODCLIENTE")); }));
    }
    // Catalogue: statuses, laboratories, categories, response codes, kits, similars
    {
        const auto banco = [] { return DmQuillotra::instance().database(); };
        lista.push_back(entidade<StatusPedido>(
            "_OrderStatus", "StatusPedido", []() -> const model::Triplo & { return CriaDmStatusPedido().qryTodosStatusPedido; },
            {},
            [banco](StatusPedido &s) {   // no writer of its own
                // Names the columns one by one instead of going through the column list, so a
                // column added to the entity has to be added here too or its comparison will fail.
                testsupport::insert(banco(), QStringLiteral("STATUSPEDIDO"),
                                    {{QStringLiteral("CODSTATUSPEDIDO"), s.getCodStatusPedido()},
                                     {QStringLiteral("DESCRICAO"), s.getDescricao()}});
                return 0;
            },
            [](StatusPedido &s, const Valores &v) { return s.recuperaCodigoStatus(chave(v, "CODSTATUSPEDIDO")); }));

        lista.push_back(entidade<Laboratorio>(
            "_Laboratorios", "Laboratorio", []() -> const model::Triplo & { return criaDmLaboratorios().sqlLaboratorio; }, todos,
            [banco](Laboratorio &l) {   // its writers do nothing
                // Every value but REMOVIDO comes from the object. REMOVIDO is stored as 0 whatever
                // the object holds. A newly mapped column must be added to this list by hand.
                testsupport::insert(banco(), QStringLiteral("LABORATORIO"),
                                    {{QStringLiteral("CODLABORATORIO"), l.getCodLaboratorio()},
                                     {QStringLiteral("DESCRICAO"), l.getDescricao()},
                                     {QStringLiteral("DATAATUALIZACAO"), l.getDataAtualizacao()},
                                     {QStringLiteral("CODLABORATORIOFORNEC"), l.getCodLaboratorioFornec()},
                                     {QStringLiteral("REMOVIDO"), 0}});
                return 0;
            },
            [](Laboratorio &l, const Valores &v) { return l.dadosLaboratorio(chave(v, "CODLABORATORIO")); }));

        // exibirCategoria() runs before the add, in keeping with the other writers here that open
        // their list first.
        lista.push_back(entidade<Categoria>(
            "_Categorias", "Categoria", []() -> const model::Triplo & { return CriaDmCategorias().sqlQryCategoria; }, todos,
            [](Categoria &c) { c.exibirCategoria(); return c.adicionarCategoria(); },
            [](Categoria &c, const Valores &v) { return c.recuperaCategoria(chave(v, "CODCATEGORIA")); }));

        // For this and the two code tables after it, the look-up is called with the object's own
        // sampled code before the add, and the same look-up then serves as the reader.
        lista.push_back(entidade<TipoRetorno>(
            "_ResponseTypes", "TipoRetorno", []() -> const model::Triplo & { return CriaDmTipoRetorno().qryTipoRetorno; }, todos,
            [](TipoRetorno &t) { t.recuperarTipoRetorno(t.getCodTipoRetorno()); return t.adicionarTipoRetorno(); },
            [](TipoRetorno &t, const Valores &v) { return t.recuperarTipoRetorno(chave(v, "CODTIPORETORNO")); }));
        lista.push_back(entidade<StatusItemRetorno>(
            "_ResponseItemStatus", "StatusItemRetorno",
            []() -> const model::Triplo & { return CriaDmStatusItemRetorno().sqlStatusItemRetorno; }, todos,
            [](StatusItemRetorno &t) {
                t.recuperarStatusItemRetorno(t.getCodStatusItemRetorno());
                return t.adicionarStatusItemRetorno();
            },
            [](StatusItemRetorno &t, const Valores &v) { return t.recuperarStatusItemRetorno(chave(v, "CODSTATUSITEMRETORNO")); }));
        lista.push_back(entidade<StatusRetorno>(
            "_ResponseStatus", "StatusRetorno", []() -> const model::Triplo & { return CriaDmStatusRetorno().sqlStatusRetorno2; },
            todos,
            [](StatusRetorno &t) { t.recuperarStatusRetorno(t.getCodStatusRetorno()); return t.adicionarStatusRetorno(); },
            [](StatusRetorno &t, const Valores &v) { return t.recuperarStatusRetorno(chave(v, "CODSTATUSRETORNO")); }));

        lista.push_back(entidade<kit>(
            "_Kits", "kit", []() -> const model::Triplo & { return criaDmKits().sqlQryKit; },
            {{"P_PRODUTOKIT", model::Sim}},
            [banco](kit &k) {   // the component product first, with the rows it points at
                // Captures by reference, which is sound because it is called within this one run
                // of the writer and isn't stored anywhere.
                const auto garante = [&](const char *tabela, const char *coluna, int cod) {
                    const QString t = QLatin1String(tabela), c = QLatin1String(coluna);
                    if (testsupport::count(banco(), t, QStringLiteral("%1 = %2").arg(c).arg(cod)) == 0)
                        testsupport::insert(banco(), t, {{c, cod}});
                };
                garante("CATEGORIA", "CODCATEGORIA", 1);
                garante("LABORATORIO", "CODLABORATORIO", 1);
                // The component product comes after the category and laboratory. The kit's look-up
                // follows, and the add comes last.
                garante("PRODUTO", "CODPRODUTO", k.getCodProduto());
                k.recuperaKitProdutos(k.getCodProdutoKit());
                return k.adicionarKit();
            },
            [](kit &k, const Valores &v) {
                // The number of rows is saved first, because getAtributo() is called afterwards
                // just to move the current row into the fields that the test compares.
                const int linhas = k.recuperaKitProdutos(chave(v, "CODPRODUTOKIT"));
                k.getAtributo();
                return linhas;
            }));

        lista.push_back(entidade<Similar>(
            "_Similares", "Similar", []() -> const model::Triplo & { return CriaDmSimilares().sqlQrySimilar; }, todos,
            [](Similar &s) { s.dadosSimilar(s.getCodSimilar()); return s.adicionarSimilar(); },
            [](Similar &s, const Valores &v) { return s.dadosSimilar(chave(v, "CODSIMILAR")); }));
        lista.back().doBanco = {QStringLiteral("DATAATUALIZACAO")};   // the time of the insert
    }

    // Customers, branches, purchase modes, billing types, condition links.
    // The link tables have no writer: the row goes in through SQL, after
    // rows 1 of the tables its codes point at.
    {
        // Creates row 1 of each named table from a fixed template. The order of the names is the
        // order of insertion, so a table has to come after the ones it refers to, as CLIENTEFILIAL
        // comes after CLIENTE and FILIAL.
        const auto pais = [](const QStringList &tabelas) {
            db::Database b = DmQuillotra::instance().database();
            // A fixed moment instead of the current time, so the parent rows are the same on each
            // run.
            const QDateTime agora(QDate(2024, 3, 1), QTime(12, 0));
            // Holds whole rows, keyed by table name. A parent row can decide whether a joined
            // look-up returns the link row, so change these values with the readers below in mind.
            const std::map<QString, QVariantMap> linhas{
                {QStringLiteral("CLIENTE"),
                 {{"CODCLIENTE", 1}, {"CODCLIENTEFORNEC", "C1"}, {"NOME", "C"}, {"CNPJ", "0"}, {"ENDERECO", "R"},
                  {"NUMERO", "1"}, {"CIDADE", "X"}, {"BAIRRO", "B"}, {"ESTADO", "SP"}, {"CODCOMPANY", 1},
                  {"REMOVIDO", 0}, {"DATAATUALIZACAO", agora}}},
                {QStringLiteral("FILIAL"),
                 {{"CODFILIAL", 1}, {"CODFILIALFORNEC", "1"}, {"CODCOMPANY", 1}, {"NOME", "F"},
                  {"SISTEMAFATURAMENTO", 1}, {"CODGRUPOPRECO", 1}, {"CODGRUPOESTOQUE", 1}, {"DATAATUALIZACAO", agora}}},
                {QStringLiteral("CLIENTEFILIAL"),
                 {{"CODCLIENTEFILIAL", 1}, {"CODCLIENTE", 1}, {"CODFILIAL", 1}, {"FILIALPADRAO", 1},
                  {"CODCLIENTEFILIALFORNEC", "1"}, {"DATAATUALIZACAO", agora}}},
                {QStringLiteral("FORMADECOMPRA"),
                 {{"CODFORMADECOMPRA", 1}, {"CODFORMADECOMPRAFORNEC", "F1"}, {"DESCRICAO", "F"},
                  {"CODTIPOFORMADECOMPRA", 2}, {"DESCONTOMAXCOMERCIAL", 0}, {"DESCONTOMAXFINANCEIRO", 0},
                  {"DATAINICIAL", QDate(1900, 1, 1)}, {"DATAFINAL", QDate(1900, 1, 1)}, {"TIPODESCONTO", 1},
                  {"DATAATUALIZACAO", agora}}},
                {QStringLiteral("TIPOFATURAMENTO"),
                 {{"CODTIPOFATURAMENTO", 1}, {"CODTIPOFATURAMENTOFORNEC", "T1"}, {"DESCRICAO", "T"},
                  {"DATAATUALIZACAO", agora}}},
                {QStringLiteral("GRUPOPRECO"), {{"CODGRUPOPRECO", 1}, {"DATAATUALIZACAO", agora}}},
            };
            // Relies on the naming rule that a table's key is COD plus the table name: for FILIAL
            // the condition reads CODFILIAL = 1. A name without a template makes linhas.at()
            // throw.
            for (const QString &t : tabelas)
                if (testsupport::count(b, t, QStringLiteral("COD") + t + QStringLiteral(" = 1")) == 0)
                    testsupport::insert(b, t, linhas.at(t));
        };
        // The object's columns as a row of its table, through SQL.
        const auto porSql = [](const auto &e, QVariantMap v = {}) {
            using E = std::remove_cvref_t<decltype(e)>;
            // insert() replaces an existing entry, so if a column is both in the extra map and in
            // the entity, the object's value wins.
            for (const auto &c : E::colunas())
                v.insert(QLatin1String(c.nome), ds::toVariant(c.valor(e)));
            testsupport::insert(DmQuillotra::instance().database(), QLatin1String(E::tabela()), v);
            return 0;
        };
        // The two ends of a link both point at row 1, the code that pais() gives to its templates.
        // With generated codes the link would refer to rows that aren't created.
        const auto um = [](const char *a, const char *b) {
            return Valores{{QLatin1String(a), qint64(1)}, {QLatin1String(b), qint64(1)}};
        };
        // Adds one row for a link entity, since the five link classes differ just in type, query,
        // key names and parent tables. The pointer argument is null and serves to carry the type
        // E; it isn't dereferenced. The outer lambda may capture by reference because it is called
        // at once, but those it stores use copies.
        const auto ligacao = [&](auto *tipo, const char *pacote, const char *nome, auto consulta, const char *a,
                                 const char *b, QStringList tabelas) {
            using E = std::remove_pointer_t<decltype(tipo)>;
            lista.push_back(entidade<E>(
                pacote, nome, consulta, {},
                [=](E &e) { pais(tabelas); return porSql(e); },
                [](E &e, const Valores &v) {
                    // The key is the first column in the entity's own list, so the order of
                    // colunas() matters here: moving another column to the front changes what is
                    // searched. primeiro() loads the row, and the count comes from the data set.
                    e.porChave(chave(v, E::colunas()[0].nome));
                    e.primeiro();
                    return e.getCurrentCds()->recordCount();
                }));
            // Applies to the row pushed just above, so nothing may be added to the list between
            // the two statements.
            lista.back().fixos = um(a, b);
        };
        // The two column names get the fixed code 1, and the two table names say which parents to
        // create; both pairs have to describe the same two tables.
        ligacao(static_cast<FormadeCompraTipoFaturamento *>(nullptr), "_PurchaseModeBillingTypes",
                "FormadeCompraTipoFaturamento",
                []() -> const model::Triplo & { return CriaDmFormasdeComprasTiposFaturamentos().sqlLigacao; },
                "CODFORMADECOMPRA", "CODTIPOFATURAMENTO", {"FORMADECOMPRA", "TIPOFATURAMENTO"});
        ligacao(static_cast<ClienteTipoFaturamento *>(nullptr), "_CustomerBillingTypes", "ClienteTipoFaturamento",
                []() -> const model::Triplo & { return CriaDmClientesTiposFaturamentos().sqlLigacao; },
                "CODCLIENTE", "CODTIPOFATURAMENTO", {"CLIENTE", "TIPOFATURAMENTO"});
        ligacao(static_cast<ClienteFormadeCompra *>(nullptr), "_CustomerPurchaseModes", "ClienteFormadeCompra",
                []() -> const model::Triplo & { return CriaDmClientesFormasdeCompras().sqlLigacao; },
                "CODCLIENTE", "CODFORMADECOMPRA", {"CLIENTE", "FORMADECOMPRA"});
        ligacao(static_cast<FilialTipoFaturamento *>(nullptr), "_BranchBillingTypes", "FilialTipoFaturamento",
                []() -> const model::Triplo & { return CriaDmFiliaisTiposFaturamentos().sqlLigacao; },
                "CODFILIAL", "CODTIPOFATURAMENTO", {"FILIAL", "TIPOFATURAMENTO"});
        ligacao(static_cast<FilialFormadeCompra *>(nullptr), "_BranchPurchaseModes", "FilialFormadeCompra",
                []() -> const model::Triplo & { return CriaDmFiliaisFormasdeCompras().sqlLigacao; },
                "CODFILIAL", "CODFORMADECOMPRA", {"FILIAL", "FORMADECOMPRA"});
        lista.push_back(entidade<ClienteFilialGrupoPrecos>(
            "_CustomerBranchPriceGroup", "ClienteFilialGrupoPrecos",
            []() -> const model::Triplo & { return CriaDmClienteFilialGrupoPreco().sqlClienteFilialGrupoPreco; }, {},
            [=](ClienteFilialGrupoPrecos &e) { pais({"CLIENTE", "FILIAL", "CLIENTEFILIAL", "GRUPOPRECO"}); return porSql(e); },
            [](ClienteFilialGrupoPrecos &e, const Valores &) { return e.listarClienteFilialGrupoPreco(); }));
        // The reader takes no key, so the link has to be the one row its list returns. The codes
        // match the rows 1 that the writer creates.
        lista.back().fixos = um("CODCLIENTEFILIAL", "CODGRUPOPRECO");

        lista.push_back(entidade<FormadeCompra>(
            "_PurchaseModes", "FormadeCompra", []() -> const model::Triplo & { return CriaDmFormasDeCompra().sqlFormadeCompra; },
            {{"P_DIFERENTE", 0}},
            [](FormadeCompra &f) { f.dadosFormadeCompra(f.getCodFormadeCompra()); return f.adicionarFormadeCompra(); },
            [](FormadeCompra &f, const Valores &v) { return f.dadosFormadeCompra(chave(v, "CODFORMADECOMPRA")); }));
        // The list is opened with code -1 before the add. Samples start at 101, so -1 can't be the
        // key of the row about to be written.
        lista.push_back(entidade<TipoFaturamento>(
            "_BillingTypes", "TipoFaturamento",
            []() -> const model::Triplo & { return CriaDmTipoFaturamentos().sqlTipoFaturamento; }, todos,
            [](TipoFaturamento &t) { t.recuperarTipoFaturamento(-1); return t.adicionarTipoFaturamento(); },
            [](TipoFaturamento &t, const Valores &v) { return t.recuperarTipoFaturamento(chave(v, "CODTIPOFATURAMENTO")); }));
        // The generated date would fall in 2024, on or after 2 February, and the look-up would not
        // treat such a billing type as active.
        lista.back().fixos = {{QStringLiteral("DATADESATIVACAO"), QDate(1900, 1, 1)}};   // active
        lista.push_back(entidade<TipoFormadeCompra>(
            "_PurchaseModeTypes", "TipoFormadeCompra",
            []() -> const model::Triplo & { return CriaDmTipoFormasdeCompras().sqlTipoFormaCompra; }, todos,
            [](TipoFormadeCompra &t) { t.recuperaTipoFormaCompra(); return t.adicionarTipoFormasdeCompras(); },
            [](TipoFormadeCompra &t, const Valores &v) {
                return t.recuperaTipoFormaCompra(chave(v, "CODTIPOFORMADECOMPRA"));
            }));
        lista.push_back(entidade<Cliente>(
            "_Clientes", "Cliente", []() -> const model::Triplo & { return CriaDmClientes().sqlCliente; }, todos,
            [](Cliente &c) { c.recuperarCliente(c.getCodCliente()); return c.adicionarCliente(); },
            [](Cliente &c, const Valores &v) { return c.recuperarCliente(chave(v, "CODCLIENTE")); }));
        // Replaces the generated integer, which is above 100; with that value the row would be
        // stored but not found by the reader.
        lista.back().fixos = {{QStringLiteral("REMOVIDO"), qint64(0)}};   // the look-ups read active customers
        // The facade reads through its own customer.
        lista.push_back(entidade<Cliente>(
            "_CustomerController", "controladorCliente", []() -> const model::Triplo & { return CriaDmClientes().sqlCliente; },
            todos, [](Cliente &c) { c.recuperarCliente(c.getCodCliente()); return c.adicionarCliente(); },
            [](Cliente &c, const Valores &v) {
                // A new facade object does the look-up, and its customer's columns are then copied
                // into c, which is the object the test compares. The row count comes from the
                // facade's call.
                controladorCliente k;
                const int n = k.recuperarCliente(chave(v, "CODCLIENTE"));
                for (const model::Coluna<Cliente> &col : Cliente::colunas())
                    col.atribuir(c, col.valor(k.cliente()));
                return n;
            }));
        // Samples depend on a column's position, so this entry would generate the same CODCLIENTE
        // as the Cliente entry before it. The fixed code 500 keeps the two rows apart in the
        // shared table.
        lista.back().fixos = {{QStringLiteral("REMOVIDO"), qint64(0)}, {QStringLiteral("CODCLIENTE"), qint64(500)}};
        lista.push_back(entidade<Filial>(
            "_Filiais", "Filial", []() -> const model::Triplo & { return CriaDmFiliais().sqlFilial; }, todos,
            [](Filial &f) { f.dadosFilial(f.getCodFilial()); return f.adcionarFilial(); },
            [](Filial &f, const Valores &v) { return f.dadosFilial(chave(v, "CODFILIAL")); }));
        // This link has a key of its own, by which it is read, unlike the five link tables above
        // that are searched by their first column.
        lista.push_back(entidade<ClienteFilial>(
            "_CustomerBranches", "ClienteFilial", []() -> const model::Triplo & { return CriaDmClientesFiliais().sqlLigacao; },
            {},
            [=](ClienteFilial &e) {
                pais({"CLIENTE", "FILIAL"});
                // Adds two columns of CLIENTEFILIAL that the caller supplies itself, next to those
                // taken from the object through the column list.
                return porSql(e, {{"FILIALPADRAO", 0}, {"CODCLIENTEFILIALFORNEC", "x"}});
            },
            [](ClienteFilial &e, const Valores &v) {
                e.recuperarClienteFilial(chave(v, "CODCLIENTEFILIAL"));
                e.primeiro();
                return e.getCurrentCds()->recordCount();
            }));
        lista.back().fixos = um("CODCLIENTE", "CODFILIAL");
    }

    // Orders: the header is posted and applied; its customer is row 1.
    lista.push_back(entidade<Pedido>(
        "_Pedidos", "Pedido", []() -> const model::Triplo & { return CriaDmPedidos().qryPedido; },
        {{"P_TODOS_PEDIDOS", model::Sim}},
        [](Pedido &p) {
            // Customer 1 may already have been made by an earlier entity, so it is inserted just
            // when the count is 0.
            const db::Database b = DmQuillotra::instance().database();
            if (testsupport::count(b, QStringLiteral("CLIENTE"), QStringLiteral("CODCLIENTE = 1")) == 0)
                testsupport::insert(b, QStringLiteral("CLIENTE"), {{"CODCLIENTE", 1}});
            // Any result other than 0 becomes -1, which fails the expectation on the writer. The
            // apply step is then skipped, as there is no posted header to send.
            if (p.adicionarPedido() != 0)
                return -1;
            // The add alone only posts the header to the data set; this call sends it to the
            // database. It must come before the read, which asks for the order by its sampled
            // code.
            p.applyUpdate();
            return 0;
        },
        [](Pedido &p, const Valores &v) { return p.dadoPedido(chave(v, "CODPEDIDO")); }));
    lista.back().fixos = {{QStringLiteral("CODCLIENTE"), qint64(1)}};
    // The facade lists the same orders as filled objects.
    lista.push_back(lista.back());
    lista.back().pacote = "_Servicos";
    lista.back().nome = "Servico";
    {
        // Saves the order's round trip before the member is overwritten. The new closure must hold
        // this copy; referring to lista.back().idaEVolta from inside it would make it call itself.
        auto gravarELer = lista.back().idaEVolta;
        lista.back().idaEVolta = [gravarELer](const Valores &valores) {
            // The same sample row as the order's: written again.
            testsupport::exec(DmQuillotra::instance().database(), QStringLiteral("DELETE FROM PEDIDO WHERE CODPEDIDO = :C"),
                              {{QStringLiteral("C"), chave(valores, "CODPEDIDO")}});
            // The returned values are ignored, but the expectations inside still run, so the write
            // and the plain read are checked once more. The comparison for this entity uses what
            // the facade returns below.
            gravarELer(valores);
            Servico s;
            // The facade returns a list of orders, not a single one, so the order just written has
            // to be picked out by its code in the loop below.
            const auto pedidos = s.recuperaPedidosStatus(0);
            Valores out;
            for (const auto &p : pedidos)
                if (p->getCodPedido() == chave(valores, "CODPEDIDO"))
                    for (const model::Coluna<Pedido> &c : Pedido::colunas())
                        out[QLatin1String(c.nome)] = c.valor(*p);
            // An empty map means that the order was not in the list. This reports it plainly
            // before the caller's at() throws for the first column.
            EXPECT_FALSE(out.empty());
            return out;
        };
    }
    // Order items
    {
        // The order and product an item names, through the test's own SQL.
        const auto pais = [](int codPedido, int codProduto) {
            const db::Database b = DmQuillotra::instance().database();
            // Works because the key of each of these tables is COD plus its name: CATEGORIA gives
            // the condition CODCATEGORIA = 1.
            for (const char *t : {"CATEGORIA", "LABORATORIO", "CLIENTE"})
                if (testsupport::count(b, QLatin1String(t), QStringLiteral("COD%1 = 1").arg(QLatin1String(t))) == 0)
                    testsupport::insert(b, QLatin1String(t), {{QStringLiteral("COD") + QLatin1String(t), 1}});
            if (testsupport::count(b, QStringLiteral("PRODUTO"), QStringLiteral("CODPRODUTO = %1").arg(codProduto)) == 0)
                testsupport::insert(b, QStringLiteral("PRODUTO"), {{QStringLiteral("CODPRODUTO"), codProduto}});
            if (testsupport::count(b, QStringLiteral("PEDIDO"), QStringLiteral("CODPEDIDO = %1").arg(codPedido)) == 0)
                testsupport::insert(b, QStringLiteral("PEDIDO"), {{QStringLiteral("CODPEDIDO"), codPedido}});
        };
        lista.push_back(entidade<ItemPedido>(
            "_OrderItems", "ItemPedido", []() -> const model::Triplo & { return CriaDmItemPedidos().qryItemPedido; },
            {{"P_PEDIDO", model::Sim}},
            [=](ItemPedido &i) {
                pais(i.getCodPedido(), i.getCodProduto());
                if (i.adicionarItemPedido() != 0)
                    return -1;
                // The inner lambda returns 0 because applyUpdate() has no result that is used
                // here. What capturando() returns becomes the writer's result, and the test
                // requires that to be 0.
                return entity::capturando("gravar", [&] { i.applyUpdate(); return 0; });
            },
            [](ItemPedido &i, const Valores &v) { return i.recuperarUmItemPedido(chave(v, "CODITEMPEDIDO")); }));
        lista.push_back(entidade<ItemPedidoProduto>(
            "_OrderItemProducts", "ItemPedidoProduto",
            []() -> const model::Triplo & { return criaDmItemPedidoProdutos().qryItemPedidoProduto; }, {},
            [=](ItemPedidoProduto &e) {
                // The item is stored under product 1, which isn't taken from the entity; the order
                // code is the sampled one. Both have to exist before the item row goes in.
                pais(e.getCodPedido(), 1);
                testsupport::insert(DmQuillotra::instance().database(), QStringLiteral("ITEMPEDIDO"),
                                    {{QStringLiteral("CODITEMPEDIDO"), e.getCodItemPedido()},
                                     {QStringLiteral("CODPEDIDO"), e.getCodPedido()},
                                     {QStringLiteral("QUANTIDADE"), e.getQuantidade()},
                                     {QStringLiteral("CODPRODUTO"), 1}});
                return 0;
            },
            [](ItemPedidoProduto &e, const Valores &v) {
                // A temporary object fills the shared list for the sampled order, after which e
                // reads its own fields from that list. The order of the two lines can't be
                // swapped.
                ItemPedidoProduto(chave(v, "CODPEDIDO")).recuperaItemPedidoProdutos();   // the list is shared
                return e.dadosItemPedidoProduto();
            }));
        // the list view shows items with a quantity; a key of its own
        lista.back().fixos = {{QStringLiteral("QUANTIDADE"), qint64(2)}, {QStringLiteral("CODITEMPEDIDO"), qint64(9001)}};
    }
    // Bills: of customer 9200, made when missing; the dates are held as short date texts.
    lista.push_back(entidade<Titulo>(
        "_Titulos", "Titulo", []() -> const model::Triplo & { return CriaDmTitulos().sqlQryTitulo; },
        {{"P_TODOSTITULO", model::Sim}},
        [](Titulo &t) {
            // The customer that the fixed values name must exist before the bill is added.
            const db::Database banco = DmQuillotra::instance().database();
            if (testsupport::count(banco, QStringLiteral("CLIENTE"), QStringLiteral("CODCLIENTE = 9200")) == 0)
                testsupport::insert(banco, QStringLiteral("CLIENTE"), {{QStringLiteral("CODCLIENTE"), 9200}});
            // Runs before the add, like the opening calls in the other writers.
            t.buscarTitulos();
            return t.adicionarTitulos();
        },
        [](Titulo &t, const Valores &v) { return t.buscaCodTitulo(chave(v, "CODTITULO")); }));
    // Each date is different, from 03/02 to 07/02, so two date columns swapped in the entity's
    // mapping would show up in the comparison.
    lista.back().fixos = {{QStringLiteral("CODCLIENTE"), qint64(9200)},
                          {QStringLiteral("DATAVENCIMENTO"), QStringLiteral("03/02/2024")},
                          {QStringLiteral("DATAEMISSAO"), QStringLiteral("04/02/2024")},
                          {QStringLiteral("DATAPAGAMENTO"), QStringLiteral("05/02/2024")},
                          {QStringLiteral("DATAEMISAOCREDITO"), QStringLiteral("06/02/2024")},
                          {QStringLiteral("DATAATUALIZACAO"), QStringLiteral("07/02/2024")}};
    // Responses: a response of order 9120 (customer 9120) with type 9120, made through SQL first.
    {
        // Creates the parents shared by responses and their items, with 9120 as the code in all
        // three tables.
        const auto paisResposta = [] {
            db::Database b = DmQuillotra::instance().database();
            // The code is fixed at 9120 in both the check and the insert, so callers pass just the
            // table, its key column and any further columns.
            const auto pai = [&](const char *tabela, const char *coluna, QVariantMap outros) {
                if (testsupport::count(b, QLatin1String(tabela), QStringLiteral("%1 = 9120").arg(QLatin1String(coluna))) > 0)
                    return;
                outros.insert(QLatin1String(coluna), 9120);
                testsupport::insert(b, QLatin1String(tabela), outros);
            };
            // Customer first, because the order below carries its code; the response type doesn't
            // depend on either of them.
            pai("CLIENTE", "CODCLIENTE", {});
            pai("PEDIDO", "CODPEDIDO", {{"CODCLIENTE", 9120}});
            pai("TIPORETORNO", "CODTIPORETORNO", {{"DESCRICAO", "T"}});
        };
        lista.push_back(entidade<Retorno>(
            "_Retornos", "Retorno", []() -> const model::Triplo & { return CriaDmRetornos().qryRetorno; },
            {{"P_TODOS_RETORNOS", model::Sim}},
            [paisResposta](Retorno &r) {
                paisResposta();
                // The list has to be open before the add. The add's result isn't passed on, so a
                // response that was not stored shows in the reader's count and in the compared
                // values.
                r.recuperarRetornoNotasFiscais();   // the main list open
                r.adicionarRetorno();
                return 0;
            },
            [](Retorno &r, const Valores &v) { return r.recuperarRetorno(chave(v, "CODRETORNO")); }));
        // Points the response at the order and type made by paisResposta(). Its own key stays the
        // sample and is what the reader searches for.
        lista.back().fixos = {{QStringLiteral("CODPEDIDO"), qint64(9120)}, {QStringLiteral("CODTIPORETORNO"), qint64(9120)}};

        // An item of response 9121 (made through SQL) for product 9121.
        const auto paisItem = [paisResposta] {
            // Needed first because response 9121 below names order 9120 and type 9120.
            paisResposta();
            db::Database b = DmQuillotra::instance().database();
            const auto pai = [&](const char *tabela, const char *coluna, QVariantMap outros) {
                if (testsupport::count(b, QLatin1String(tabela), QStringLiteral("%1 = 9121").arg(QLatin1String(coluna))) > 0)
                    return;
                outros.insert(QLatin1String(coluna), 9121);
                testsupport::insert(b, QLatin1String(tabela), outros);
            };
            pai("CATEGORIA", "CODCATEGORIA", {});
            pai("LABORATORIO", "CODLABORATORIO", {{"DESCRICAO", "L"}});
            pai("PRODUTO", "CODPRODUTO", {{"CODCATEGORIA", 9121}, {"CODLABORATORIO", 9121}});
            pai("RETORNO", "CODRETORNO", {{"CODPEDIDO", 9120}, {"CODTIPORETORNO", 9120}});
        };
        lista.push_back(entidade<ItemRetorno>(
            "_ResponseItems", "ItemRetorno", []() -> const model::Triplo & { return CriaDmItemRetornos().qryItemRetorno; },
            {{"P_TODOS", model::Sim}},
            [paisItem](ItemRetorno &i) {
                paisItem();
                return i.adicionar();
            },
            [](ItemRetorno &i, const Valores &) {
                // The first call opens the items of response 9121 and its result isn't used.
                // primeiro() loads the first item, and its return value is what the test expects
                // to be 1.
                i.exibirItenRetorno(9121);
                return i.primeiro();
            }));
        lista.back().fixos = {{QStringLiteral("CODRETORNO"), qint64(9121)}, {QStringLiteral("CODPRODUTO"), qint64(9121)}};
    }
    // Order-file layouts: layout 9100 with its file 9100 (type 1) and record 9100; company 9100.
    {
        // The flag decides whether file 9100 is created too. Records need it as their parent. For
        // the file and company-layout entities it is left out: the first writes a file of its own,
        // and the second refers just to a layout and a company.
        const auto paisLayout = [](bool arquivo) {
            const db::Database banco = DmQuillotra::instance().database();
            const auto pai = [&](const char *tabela, const char *coluna, QVariantMap valores) {
                if (testsupport::count(banco, QLatin1String(tabela), QStringLiteral("%1 = 9100").arg(QLatin1String(coluna))) > 0)
                    return;
                valores.insert(QLatin1String(coluna), 9100);
                testsupport::insert(banco, QLatin1String(tabela), valores);
            };
            // The layout comes before the file, whose row carries its code.
            pai("LAYOUT", "CODLAYOUT", {});
            pai("COMPANY", "CODCOMPANY", {});
            if (arquivo)
                pai("ARQUIVO", "CODARQUIVO", {{"CODLAYOUT", 9100}, {"TIPOARQUIVO", 1}});
        };
        // Here porSql is the first one defined in this function, since the versions inside the
        // later blocks are out of scope. It also creates the term parents, which does no harm as
        // existing rows are skipped.
        lista.push_back(entidade<Arquivo>(
            "_Arquivo", "Arquivo", []() -> const model::Triplo & { return criaDmArquivo().qryArquivo; },
            {{"P_TIPOARQUIVO", 1}}, [paisLayout, porSql](Arquivo &a) { paisLayout(false); return porSql(a); },
            [](Arquivo &a, const Valores &v) { return a.dadosArquivos(chave(v, "CODARQUIVO")); }));
        lista.back().fixos = {{QStringLiteral("CODLAYOUT"), qint64(9100)}};

        // Opening and reading use the same pair, layout 9100 and file type 1, which are the values
        // paisLayout(true) gives to file 9100. The record reaches that pair through its fixed
        // CODARQUIVO.
        lista.push_back(entidade<Registro>(
            "_Registro", "Registro", []() -> const model::Triplo & { return criaDmRegistro().qryRegistroArquivo; },
            {{"P_CODLAYOUT", 9100}, {"P_TIPOARQUIVO", 1}},
            [paisLayout, porSql](Registro &r) { paisLayout(true); return porSql(r); },
            [](Registro &r, const Valores &) { return r.buscaRegistros(9100, 1); }));
        lista.back().fixos = {{QStringLiteral("CODARQUIVO"), qint64(9100)}};

        // Fields are looked up by the record they belong to, so the opening parameter, the
        // reader's argument and the fixed CODREGISTRO all have to be the same 9100.
        lista.push_back(entidade<Campo>(
            "_Campo", "Campo", []() -> const model::Triplo & { return criaDmCampo().qryCampoRegistro; },
            {{"P_CODREGISTRO", 9100}}, [porSql](Campo &c) { return porSql(c); },
            [](Campo &c, const Valores &) { return c.buscaCampos(9100); }));
        lista.back().fixos = {{QStringLiteral("CODREGISTRO"), qint64(9100)}};

        // The look-up takes neither parameters nor a key, so it must return just the one link
        // between layout 9100 and company 9100.
        lista.push_back(entidade<LayoutCompanys>(
            "_CompanyLayout", "LayoutCompanys",
            []() -> const model::Triplo & { return CriaDmLayoutCompany().sqlLayoutCompany; }, {},
            [paisLayout, porSql](LayoutCompanys &l) { paisLayout(false); return porSql(l); },
            [](LayoutCompanys &l, const Valores &) { return l.buscarLayoutCompany(); }));
        lista.back().fixos = {{QStringLiteral("CODLAYOUT"), qint64(9100)}, {QStringLiteral("CODCOMPANY"), qint64(9100)}};
    }
    return lista;
}

// A column as the system tables describe it.
struct ColunaDoBanco
{
    // Zero, the initial value, equals none of the type codes listed below, so a default object is
    // rejected by compativel() for each kind.
    int tipo = 0;      // RDB$FIELD_TYPE
    int subtipo = 0;
    // The number of decimals with its sign turned round: NUMERIC(15,2) has -2 here. Zero stands
    // for a whole number.
    int escala = 0;    // negative for NUMERIC/DECIMAL
    // Zero when the system table has no length for the column, which amostra() takes to mean that
    // the text needs no cutting.
    int tamanho = 0;   // characters of a CHAR/VARCHAR
};

// Codes that Firebird stores in RDB$FIELD_TYPE. NUMERIC and DECIMAL have no code of their own in
// this list: they appear as one of the integer types with a negative scale.
enum : int { Smallint = 7, Integer = 8, Float = 10, Char = 14, Date = 12, Time = 13, Bigint = 16, Double = 27,
             Timestamp = 35, Varchar = 37, Blob = 261 };

// Reads one table's description from the system tables. A table that doesn't exist gives an empty
// map and no error, which the test turns into a failure of its own.
std::map<QString, ColunaDoBanco> colunasDoBanco(db::Database banco, const QString &tabela)
{
    std::map<QString, ColunaDoBanco> out;
    // The name is trimmed because system names may come padded with blanks, and a padded key would
    // not be found in the map. Type and length are taken from RDB$FIELDS, where Firebird keeps
    // them, with the relation field giving just the link. COALESCE turns nulls into 0 so the
    // conversions below have a number.
    const QList<QVariantList> linhas = testsupport::rows(
        banco,
        QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0),"
                       " COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$CHARACTER_LENGTH, 0)"
                       " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
                       " WHERE RF.RDB$RELATION_NAME = :TABELA"),
        {{QStringLiteral("TABELA"), tabela}});
    // Depends on the order of the SELECT: name, type, subtype, scale, length, with the last four
    // matching the order of the struct's members.
    for (const QVariantList &l : linhas)
        out[l[0].toString()] = {l[1].toInt(), l[2].toInt(), l[3].toInt(), l[4].toInt()};
    return out;
}

// Tells how the value is stored, not whether it is whole: a NUMERIC(15,2) kept as BIGINT passes
// too. Callers have to look at the scale as well.
bool inteiro(const ColunaDoBanco &c)
{
    return c.tipo == Smallint || c.tipo == Integer || c.tipo == Bigint;
}

// Counts FLOAT and DOUBLE PRECISION as decimal although compativel() accepts them for no kind. A
// column of those types therefore also gets the money checks, besides failing the type check.
bool decimal(const ColunaDoBanco &c)
{
    return (inteiro(c) && c.escala < 0) || c.tipo == Float || c.tipo == Double;
}

// Decides by storage type alone and doesn't compare lengths or precision. There is no default
// branch, so a new Familia value without a case falls through to the false at the end.
bool compativel(Familia f, const ColunaDoBanco &c)
{
    switch (f) {
    // A NUMERIC declared with no decimals is accepted here, because its scale is 0 and it is
    // stored as an integer.
    case Familia::Inteiro: return inteiro(c) && c.escala == 0;
    case Familia::Decimal: return inteiro(c) && c.escala < 0;   // never FLOAT or DOUBLE PRECISION
    // A BLOB counts as text just with subtype 1, which is Firebird's text subtype; a binary one is
    // refused.
    case Familia::Texto: return c.tipo == Char || c.tipo == Varchar || (c.tipo == Blob && c.subtipo == 1);
    // The match is exact for the three date and time kinds: a DATE column isn't accepted for a
    // date with time, nor a TIMESTAMP for a plain date.
    case Familia::DataHora: return c.tipo == Timestamp;
    case Familia::Data: return c.tipo == Date;
    case Familia::Hora: return c.tipo == Time;
    }
    return false;
}

// A value for the n-th column that fits it and differs from the others.
ds::Value amostra(const QString &nome, Familia f, const ColunaDoBanco &c, int n)
{
    switch (f) {
    // The first column gets 101, the second 102. Values this small fit in a SMALLINT as well.
    case Familia::Inteiro: return qint64(100 + n);
    // With scale -2 and n = 1 this is 123457 hundredths, or 1234.57. Taking the scale from the
    // column means that no digit is lost on storing. The column must be able to hold at least
    // 123456 + n units.
    case Familia::Decimal: return core::Money::fromScaled(123456 + n, -c.escala);
    case Familia::Texto: {
        QString texto = QStringLiteral("é-") + nome.toLower();   // a character outside ASCII too
        // A CHAR is filled to its full length, so blank padding by the database can't change the
        // text: in a CHAR(6), "é-uf" becomes "é-ufxx". A VARCHAR is just cut to size. Texts longer
        // than the column are shortened in both cases.
        if (c.tamanho > 0)
            texto = c.tipo == Char ? texto.leftJustified(c.tamanho, u'x', true) : texto.left(c.tamanho);
        return texto;
    }
    // Column 1 gets 2 February 2024, 10:01:30. The day rolls over into March by itself at n = 29,
    // but n is also the minute, so it has to stay below 60 for the time to be valid.
    case Familia::DataHora: return QDateTime(QDate(2024, 2, 1).addDays(n), QTime(10, n, 30));
    case Familia::Data: return QDate(2024, 2, 1).addDays(n);
    case Familia::Hora: return QTime(10, n, 30);
    }
    // Reached just for a Familia value with no case above; the result is then a default value.
    return {};
}

// For failure messages: writes a null visibly, so it can be told from an empty text.
QString texto(const ds::Value &v)
{
    return ds::isNull(v) ? QStringLiteral("<null>") : ds::toText(v);
}

using Conformidade = modeltest::ModelTest;

// Runs in two stages. It first compares the package names of the list with the registered ones,
// then takes each entity through the field checks and the round trip. An ASSERT that fails in the
// body ends the whole test, including the entities still to come, while an EXPECT records the
// failure and goes on.
TEST_F(Conformidade, EveryColumnIsSelectedStoredCompatiblyAndReadsBackAsWritten)
{
    const std::vector<Entidade> lista = entidades();
    // Every linked package has its entities here.
    QStringList linkados, listados;
    for (const model::Pacote &p : model::pacotes())
        linkados << p.nome;
    // A package may have more than one entity row, so its name is added just the first time it is
    // met.
    for (const Entidade &e : lista)
        if (!listados.contains(QLatin1String(e.pacote)))
            listados << QLatin1String(e.pacote);
    // Comparing two QStringLists also compares their order, while the rows above are listed by
    // subject. The sort brings both into the same order.
    listados.sort(Qt::CaseInsensitive);   // as pacotes()
    // Worked out before the assertion since they are part of its message: the names on one side
    // without a partner on the other, in both directions.
    QStringList semLinha, semPacote;
    for (const QString &p : linkados)
        if (!listados.contains(p))
            semLinha << p;
    for (const QString &p : listados)
        if (!linkados.contains(p))
            semPacote << p;
    // Stops here because a package without a row would otherwise go unchecked without notice, and
    // everything below covers just what the list contains.
    ASSERT_EQ(listados, linkados) << "linked without a row: " << semLinha.join(u' ').toStdString()
                                  << "; rows without a linked package: " << semPacote.join(u' ').toStdString();
    for (const Entidade &e : lista) {
        SCOPED_TRACE(e.nome);
        const std::map<QString, ColunaDoBanco> tabela = colunasDoBanco(banco(), e.tabela);
        // Catches a wrong table name at once, instead of reporting each of its columns as absent.
        ASSERT_FALSE(tabela.empty()) << "no table " << e.tabela.toStdString();
        // Bound by reference because the next line opens this very query and the loop then reads
        // its field definitions.
        const model::Triplo &consulta = e.consulta();
        // Has to come before the column loop, which asks the opened data set for its fields. Rows
        // aren't needed at this point, so an empty table will do.
        model::abrir(consulta, e.todos);

        Valores valores;
        // Starts again for each entity, so the sample of a column depends on its place in the
        // entity's list.
        int n = 0;
        for (const ColunaDaLista &c : e.colunas) {
            SCOPED_TRACE(c.nome.toStdString());
            const int i = consulta.cds.fieldIndex(c.nome);
            // An ASSERT, because the index is used further down to reach into fieldDefs(), where a
            // negative one would be out of bounds.
            ASSERT_GE(i, 0) << "not in the look-up's SELECT";
            const auto banco = tabela.find(c.nome);
            // Also an ASSERT: the iterator is dereferenced in the lines that follow, which isn't
            // allowed for end(). Within this loop body the name banco is the iterator and hides
            // the fixture's banco().
            ASSERT_NE(banco, tabela.end()) << "not a column of " << e.tabela.toStdString();
            EXPECT_TRUE(compativel(c.familia, banco->second)) << "database type " << banco->second.tipo;
            // Checked for each column and not just for decimals, so a calculated or converted
            // field that comes out of the SELECT as floating point is caught too.
            EXPECT_NE(consulta.cds.fieldDefs()[i].type, ds::FieldType::Double);
            // Judged by the database type and not by what the entity declares. A NUMERIC column
            // declared as an integer thus fails here as well as in the type check.
            if (decimal(banco->second)) {
                EXPECT_TRUE(c.dinheiro) << "a decimal column not held as Money";
                EXPECT_EQ(consulta.cds.fieldDefs()[i].type, ds::FieldType::Money);
            }
            // The counter moves on for each column, including those that a fixed value will
            // replace, so adding an entry to fixos doesn't shift the samples of the others.
            valores[c.nome] = amostra(c.nome, c.familia, banco->second, ++n);
        }
        // Has to follow the sampling loop, or the samples would overwrite the fixed values.
        for (const auto &[coluna, valor] : e.fixos)
            valores[coluna] = valor;

        // Performs the write and the read. Its own expectations run under the entity's trace, so a
        // failure inside still names the entity.
        const Valores lidos = e.idaEVolta(valores);
        for (const ColunaDaLista &c : e.colunas) {
            // at() throws if the round trip returned no entry for the column, which can happen for
            // the order facade when its order isn't in the list.
            const ds::Value &lido = lidos.at(c.nome);
            // Such a value can't be predicted, the time of an insert for example, so being
            // non-null is enough. The remaining columns must compare equal to what was assigned,
            // with both texts shown on failure.
            if (e.doBanco.contains(c.nome))
                EXPECT_FALSE(ds::isNull(lido)) << c.nome.toStdString();
            else
                EXPECT_EQ(ds::compareValues(lido, valores.at(c.nome)), 0)
                    << c.nome.toStdString() << ": wrote " << texto(valores.at(c.nome)).toStdString() << ", read "
                    << texto(lido).toStdString();
        }
    }
}

} // namespace
