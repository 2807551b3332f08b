// The six condition link tables, once over a table of their packages.
#include "Cenario.h"

#include "model/branchbillingtypes/FiliaisTiposFaturamentos.h"
#include "model/branchpurchasemodes/FiliaisFormasdeCompras.h"
#include "model/customerbillingtypes/ClientesTiposFaturamentos.h"
#include "model/customerbranchpricegroup/ClienteFilialGrupoPreco.h"
#include "model/customerpurchasemodes/ClientesFormasdeCompras.h"
#include "model/purchasemodebillingtypes/FormasdeComprasTiposFaturamentos.h"

#include <functional>
#include <memory>

namespace {

using Entidade = std::unique_ptr<EntidadeGenerica>;

// One link package: its table, its codes for the test rows, and its named
// operations reached through the object.
struct Caso
{
    // Label for SCOPED_TRACE, so a failure inside a loop over the cases names its package.
    const char *pacote;
    // Table and column names used to build the SQL and the load file name: the key column, then
    // the columns of the first and second code.
    QString tabela, chave, primeiro, segundo;
    // Two codes on each side let three rows overlap: two share the first code x and two share the
    // second code u, so each filter has something to keep and something to drop.
    int x, y;   // first codes
    int u, v;   // second codes
    std::function<Entidade()> novo;
    // Reads the key held by the object itself, which may differ from the row under the cursor
    // until a copy is made.
    std::function<int(EntidadeGenerica &)> chaveDoObjeto;
    // Only the five two-code links:
    std::function<int(EntidadeGenerica &, int)> porChave, porPrimeiro, porSegundo;
    // Takes the second code before the first, following the argument order of the classes.
    std::function<int(EntidadeGenerica &, int, int)> porPar;
    std::function<int(EntidadeGenerica &)> quantidade, vaiPrimeiro, vaiProximo, vaiUltimo, copia, adicionar, atualizar;
    bool segundoConta = false;   // the list by second code returns its count and copies
};

// An unchecked downcast: the object must be of the class the case was built for, so a case may
// only be given entities made by its own novo.
template<typename E>
E &como(EntidadeGenerica &e)
{
    return static_cast<E &>(e);
}

// Builds the part shared by all six packages. Table and key column come from the entity's own
// layout, whose first column has to be the key. The operations are left as empty functions, and
// the tests skip a case by checking porChave.
template<typename E>
Caso base(const char *pacote, const char *primeiro, const char *segundo, int x, int y, int u, int v)
{
    Caso c{pacote, QLatin1String(E::tabela()), QLatin1String(E::colunas()[0].nome), QLatin1String(primeiro),
           QLatin1String(segundo), x, y, u, v};
    c.novo = [] { return std::make_unique<E>(); };
    // Goes through the layout's accessor for the first column, so no key getter has to be named
    // for each class.
    c.chaveDoObjeto = [](EntidadeGenerica &e) { return int(ds::toInteger(E::colunas()[0].valor(como<E>(e)))); };
    return c;
}

// Adds the operations of a two-code link to a base case. The classes name them differently, so
// they are passed as member pointers. Some cases give the same name twice; the parameter types
// int(int) and int(int, int) choose the overload.
template<typename E>
Caso ligacao(const char *pacote, const char *primeiro, const char *segundo, int x, int y, int u, int v,
             int (E::*chave)(int), int (E::*par)(int, int), int (E::*listaPrimeiro)(int), int (E::*listaSegundo)(int),
             void (E::*copia)(), int (E::*adicionar)(), int (E::*atualizar)(), bool segundoConta = false)
{
    Caso c = base<E>(pacote, primeiro, segundo, x, y, u, v);
    c.porChave = [chave](EntidadeGenerica &e, int cod) { return (como<E>(e).*chave)(cod); };
    c.porPar = [par](EntidadeGenerica &e, int s, int p) { return (como<E>(e).*par)(s, p); };
    c.porPrimeiro = [listaPrimeiro](EntidadeGenerica &e, int cod) { return (como<E>(e).*listaPrimeiro)(cod); };
    c.porSegundo = [listaSegundo](EntidadeGenerica &e, int cod) { return (como<E>(e).*listaSegundo)(cod); };
    // The count and the three moves have the same names in all five classes and can be called
    // directly.
    c.quantidade = [](EntidadeGenerica &e) { return como<E>(e).quantidade(); };
    c.vaiPrimeiro = [](EntidadeGenerica &e) { return como<E>(e).primeiro(); };
    c.vaiProximo = [](EntidadeGenerica &e) { return como<E>(e).proximo(); };
    c.vaiUltimo = [](EntidadeGenerica &e) { return como<E>(e).ultimo(); };
    // The copy returns nothing, so the wrapper supplies 0. That result proves nothing by itself; a
    // test has to look at the object afterwards.
    c.copia = [copia](EntidadeGenerica &e) { (como<E>(e).*copia)(); return 0; };
    c.adicionar = [adicionar](EntidadeGenerica &e) { return (como<E>(e).*adicionar)(); };
    c.atualizar = [atualizar](EntidadeGenerica &e) { return (como<E>(e).*atualizar)(); };
    c.segundoConta = segundoConta;
    return c;
}

// Each case names four codes, and SetUp must have created a row for every one of them. Where modes
// are linked, the placeholder -1 is one of the codes, so negative codes go through the same
// checks.
std::vector<Caso> casos()
{
    using FT = FormadeCompraTipoFaturamento;
    using CT = ClienteTipoFaturamento;
    using CF = ClienteFormadeCompra;
    using LT = FilialTipoFaturamento;
    using LF = FilialFormadeCompra;
    return {
        ligacao<FT>("_PurchaseModeBillingTypes", "CODFORMADECOMPRA", "CODTIPOFATURAMENTO", 7, -1, 5, 6,
                    &FT::recuperarFormadeCompraTipoFaturamento, &FT::recuperarFormadeCompraTipoFaturamento,
                    &FT::recuperarListaFormadeCompra, &FT::recuperarListaTipoFaturamento, &FT::setAtributos,
                    &FT::adicionarFormadeCompraTipoFaturamento, &FT::atualizarFormadeCompraTipoFaturamento, true),
        ligacao<CT>("_CustomerBillingTypes", "CODCLIENTE", "CODTIPOFATURAMENTO", 1, 2, 5, 6,
                    &CT::recuperarClienteTipoFaturamento, &CT::recuperarClienteTipoFaturamento,
                    &CT::recuperarListaCliente, &CT::recuperarListaTipoFaturamento, &CT::setAtributo,
                    &CT::adicionarClienteTipoFaturamento, &CT::atualizarClienteTipoFaturamento),
        ligacao<CF>("_CustomerPurchaseModes", "CODCLIENTE", "CODFORMADECOMPRA", 1, 2, 7, -1,
                    &CF::recuperarClienteFormadeCompra, &CF::recuperarClienteFormadeCompra, &CF::recuperarListaCliente,
                    &CF::recuperarListaFormadeCompra, &CF::setAtributo, &CF::adicionarClienteFormadeCompra,
                    &CF::atualizarClienteFormadeCompra),
        ligacao<LT>("_BranchBillingTypes", "CODFILIAL", "CODTIPOFATURAMENTO", 3, 4, 5, 6,
                    &LT::recuperarFilialTipoFaturamento, &LT::recuperarFilialTipoFaturamento, &LT::recuperarListaFilial,
                    &LT::recuperarListaTipoFaturamento, &LT::setAtributos, &LT::adicionarFilialTipoFaturamento,
                    &LT::atualizarFilialTipoFaturamento),
        ligacao<LF>("_BranchPurchaseModes", "CODFILIAL", "CODFORMADECOMPRA", 3, 4, 7, -1,
                    &LF::recuperarFilialFormadeCompra, &LF::recuperarFilialFormadeCompra, &LF::recuperarListaFilial,
                    &LF::recuperarListaFormadeCompra, &LF::setAtributos, &LF::adicionarFilialFormadeCompra,
                    &LF::atualizarFilialFormadeCompra),
        base<ClienteFilialGrupoPrecos>("_CustomerBranchPriceGroup", "CODCLIENTEFILIAL", "CODGRUPOPRECO", 10, 11, 5, 6),
    };
}

// Creates the rows that the links of all six packages refer to. A new case with other codes needs
// its parents added here.
class Ligacoes : public clientestest::Cenario
{
protected:
    void SetUp() override
    {
        // Has to run first: the helpers called after it belong to Cenario and work on the database
        // it prepares.
        Cenario::SetUp();
        cliente(1, QStringLiteral("Um"));
        cliente(2, QStringLiteral("Dois"));
        filial(3, QStringLiteral("Tres"));
        filial(4, QStringLiteral("Quatro"));
        forma(7, QStringLiteral("Sete"));
        forma(-1, QStringLiteral("SELECIONE UMA CONDIÇÃO DE PAGAMENTO"), -1);
        tipo(5, QStringLiteral("Cinco"));
        tipo(6, QStringLiteral("Seis"));
        // Customer-branch links 10 and 11 and price groups 5 and 6 are the codes of the price
        // group case; the five other cases do not name them.
        clienteFilial(10, 1, 3);
        clienteFilial(11, 2, 4);
        grupoPreco(5);
        grupoPreco(6);
    }

    // Keys 1..3: (x, u), (x, v), (y, u); the second line carries a field
    // past the layout.
    int carrega(const Caso &c, EntidadeGenerica &e)
    {
        // With codes 7, -1, 5, 6 the lines begin 1|7|5, 2|7|6 and 3|-1|5. The third date has no
        // time, so both date forms are loaded.
        const QString arquivo =
            arquivoCarga(c.tabela + QStringLiteral("_D"),
                         {QStringLiteral("1|%1|%2|01/03/2024 10:00:00").arg(c.x).arg(c.u),
                          QStringLiteral("2|%1|%2|02/03/2024 10:00:00|sobra").arg(c.x).arg(c.v),
                          QStringLiteral("3|%1|%2|03/03/2024").arg(c.y).arg(c.u)});
        return importa(e, arquivo);
    }

    // Collects the keys of the entity's current list by index, without moving its cursor. A closed
    // list also gives an empty result, so an empty answer does not show which of the two it was.
    QList<int> chavesDaLista(EntidadeGenerica &e, const Caso &c)
    {
        QList<int> out;
        ds::DataSet *cds = e.getCurrentCds();
        if (!cds->isActive())
            return out;
        for (int i = 0; i < cds->recordCount(); ++i)
            out << cds->rowAt(i).asInteger(c.chave);
        return out;
    }
};

TEST_F(Ligacoes, LoadThroughImportaCargaStoresEveryLine)
{
    for (const Caso &c : casos()) {
        SCOPED_TRACE(c.pacote);
        Entidade e = c.novo();
        ASSERT_EQ(carrega(c, *e), 0) << logImportacao().toStdString();
        // Sorting by the key lets row i be compared with key i + 1 and with line i of the expected
        // codes.
        const QList<QVariantList> linhas = testsupport::rows(
            banco(), QStringLiteral("SELECT %1, %2, %3, DATAATUALIZACAO FROM %4 ORDER BY 1")
                         .arg(c.chave, c.primeiro, c.segundo, c.tabela));
        ASSERT_EQ(linhas.size(), 3);
        const int esperado[3][2] = {{c.x, c.u}, {c.x, c.v}, {c.y, c.u}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(linhas[i][0].toInt(), i + 1);
            EXPECT_EQ(linhas[i][1].toInt(), esperado[i][0]);
            EXPECT_EQ(linhas[i][2].toInt(), esperado[i][1]);
        }
        // The day comes first: 02/03/2024 10:00:00 is 2 March. This is the row whose line had a
        // field too many, so the surplus did not disturb the date.
        EXPECT_EQ(linhas[1][3].toDateTime(), QDateTime(QDate(2024, 3, 2), QTime(10, 0)));
    }
}

TEST_F(Ligacoes, ALetterInACodeStopsTheLoadOfThatTable)
{
    for (const Caso &c : casos()) {
        SCOPED_TRACE(c.pacote);
        Entidade e = c.novo();
        const QString arquivo = arquivoCarga(c.tabela + QStringLiteral("_D"),
                                             {QStringLiteral("1|%1|%2|01/03/2024").arg(c.x).arg(c.u),
                                              QStringLiteral("2|X%1|%2|01/03/2024").arg(c.x).arg(c.v),
                                              QStringLiteral("3|%1|%2|01/03/2024").arg(c.y).arg(c.u)});
        EXPECT_EQ(importa(*e, arquivo), -1);
        EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT %1 FROM %2").arg(c.chave, c.tabela)),
                  QStringList{QStringLiteral("1")});
    }
}

// Runs the look-ups one after another on the same object, so that a parameter left over from one
// call would show in the next. Apart from the list by second code in one package, they return 0
// for success and not a count.
TEST_F(Ligacoes, LookUpsClearEveryParameterAndReturnTheirResult)
{
    for (const Caso &c : casos()) {
        // The price group case has no such operations; calling its empty functions would throw.
        if (!c.porChave)
            continue;
        SCOPED_TRACE(c.pacote);
        Entidade e = c.novo();
        // An empty table is reported as -1, not 0.
        EXPECT_EQ(c.quantidade(*e), -1);   // empty table
        ASSERT_EQ(carrega(c, *e), 0);

        EXPECT_EQ(c.porChave(*e, 2), 0);
        EXPECT_EQ(chavesDaLista(*e, c), (QList<int>{2}));
        // Key 0 means no filter, so all three rows come back.
        EXPECT_EQ(c.porChave(*e, 0), 0);
        EXPECT_EQ(chavesDaLista(*e, c), (QList<int>{1, 2, 3}));

        // Second code u with first code x is row 1 alone.
        EXPECT_EQ(c.porPar(*e, c.u, c.x), 0);
        EXPECT_EQ(chavesDaLista(*e, c), (QList<int>{1}));
        // The list must still hold row 1 from the call before. If 0 worked as a wildcard here,
        // code v would have brought up row 2.
        EXPECT_EQ(c.porPar(*e, c.v, 0), 0);   // one code 0: nothing is done
        EXPECT_EQ(chavesDaLista(*e, c), (QList<int>{1}));
        EXPECT_EQ(c.porPar(*e, 0, c.y), 0);
        EXPECT_EQ(chavesDaLista(*e, c), (QList<int>{1}));
        EXPECT_EQ(c.porPar(*e, c.u, c.y), 0);
        EXPECT_EQ(chavesDaLista(*e, c), (QList<int>{3}));

        EXPECT_EQ(c.porPrimeiro(*e, c.x), 0);
        EXPECT_EQ(chavesDaLista(*e, c), (QList<int>{1, 2}));
        // The first-code parameter of the look-up before is cleared.
        EXPECT_EQ(c.porSegundo(*e, c.u), c.segundoConta ? 2 : 0);
        EXPECT_EQ(chavesDaLista(*e, c), (QList<int>{1, 3}));
        // This package also copies the first row of the list into the object, hence key 1.
        if (c.segundoConta) {
            EXPECT_EQ(c.chaveDoObjeto(*e), 1);
        }
        EXPECT_EQ(c.porSegundo(*e, 0), c.segundoConta ? 3 : 0);
        EXPECT_EQ(c.porPrimeiro(*e, 0), 0);
        EXPECT_EQ(chavesDaLista(*e, c), (QList<int>{1, 2, 3}));
        EXPECT_EQ(c.quantidade(*e), 3);
        // Both calls return 0 without storing anything: the table still has its three rows
        // afterwards.
        EXPECT_EQ(c.adicionar(*e), 0);
        EXPECT_EQ(c.atualizar(*e), 0);
        EXPECT_EQ(contar(c.tabela), 3);
    }
}

// Checks that a move changes the object and not only the cursor. The moves return 0 in every case
// here, even with nothing open, so the object's key is the real evidence. A new object starts with
// key -1.
TEST_F(Ligacoes, MovesCopyTheRowIntoTheObject)
{
    for (const Caso &c : casos()) {
        if (!c.porChave)
            continue;
        SCOPED_TRACE(c.pacote);
        Entidade e = c.novo();
        EXPECT_EQ(c.chaveDoObjeto(*e), -1);
        EXPECT_EQ(c.vaiPrimeiro(*e), 0);   // nothing open: nothing moves
        EXPECT_EQ(c.chaveDoObjeto(*e), -1);
        ASSERT_EQ(carrega(c, *e), 0);
        // Code 0 opens the full list in key order, which makes 3 the last row, 1 the first and 2
        // the next.
        c.porChave(*e, 0);
        EXPECT_EQ(c.vaiUltimo(*e), 0);
        EXPECT_EQ(c.chaveDoObjeto(*e), 3);
        EXPECT_EQ(c.vaiPrimeiro(*e), 0);
        EXPECT_EQ(c.chaveDoObjeto(*e), 1);
        EXPECT_EQ(c.vaiProximo(*e), 0);
        EXPECT_EQ(c.chaveDoObjeto(*e), 2);
        // This object has made no look-up of its own, yet the copy gives it key 2, where the other
        // object left the cursor.
        Entidade outro = c.novo();   // one module: the row under the shared cursor
        EXPECT_EQ(c.copia(*outro), 0);
        EXPECT_EQ(c.chaveDoObjeto(*outro), 2);
    }
}

// Two links share type 5, one with mode -1 and one with mode 7. Only 0 leaves a look-up undone; -1
// has to be searched for as it stands. Taken as "any mode" it would return both rows instead of
// the first.
TEST_F(Ligacoes, APurchaseModeMinusOneIsAnExactCode)
{
    ligar(QStringLiteral("FORMADECOMPRATIPOFATURAMENTO"), QStringLiteral("CODFORMADECOMPRATIPOFAT"), 1,
          QStringLiteral("CODFORMADECOMPRA"), -1, QStringLiteral("CODTIPOFATURAMENTO"), 5);
    ligar(QStringLiteral("FORMADECOMPRATIPOFATURAMENTO"), QStringLiteral("CODFORMADECOMPRATIPOFAT"), 2,
          QStringLiteral("CODFORMADECOMPRA"), 7, QStringLiteral("CODTIPOFATURAMENTO"), 5);
    FormadeCompraTipoFaturamento l;
    l.recuperarFormadeCompraTipoFaturamento(5, -1);
    // Asserted first because reading the current row makes sense only if there is one.
    ASSERT_EQ(l.getCurrentCds()->recordCount(), 1);
    EXPECT_EQ(l.getCurrentCds()->current().asInteger(QStringLiteral("CODFORMADECOMPRATIPOFAT")), 1);
}

// This class differs from the other five: a new object has key 0 instead of -1, and its look-up by
// code returns the number of rows in the table, or -1 when it is empty.
TEST_F(Ligacoes, PriceGroupOfACustomerBranchReadsTheWholeTable)
{
    ClienteFilialGrupoPrecos g;
    EXPECT_EQ(g.getCodClienteFilialGrupoPreco(), 0);
    EXPECT_EQ(g.getDataAtualizacao().date(), QDate::currentDate());
    EXPECT_EQ(g.listarClienteFilialGrupoPreco(), -1);
    EXPECT_EQ(g.dadosClienteFilialGrupoPreco(99), -1);
    // Inserted out of order so that finding key 1 first shows the list is sorted. Only key 2 gets
    // price group 6, which makes it recognisable after the move below.
    for (int cod : {3, 1, 2})
        inserir(QStringLiteral("CLIENTEFILIALGRUPOPRECO"), {{QStringLiteral("CODCLIENTEFILIALGRUPOPRECO"), cod},
                                                            {QStringLiteral("CODCLIENTEFILIAL"), 10},
                                                            {QStringLiteral("CODGRUPOPRECO"), cod == 2 ? 6 : 5}});
    EXPECT_EQ(g.dadosClienteFilialGrupoPreco(99), 3);   // the argument is not used
    EXPECT_EQ(g.getCodClienteFilialGrupoPreco(), 1);
    EXPECT_EQ(g.getCodClienteFilial(), 10);
    // Moves the cursor to key 2. The call without an argument then copies that row into the
    // object, while its result is still the row count.
    g.next();
    EXPECT_EQ(g.dadosClienteFilialGrupoPreco(), 3);
    EXPECT_EQ(g.getCodGrupoPreco(), 6);
    // Sets the codes in the object back to 0. The stored rows are untouched, as the listing of
    // three shows.
    g.Default();
    EXPECT_EQ(g.getCodGrupoPreco(), 0);
    EXPECT_EQ(g.getCodClienteFilial(), 0);
    EXPECT_EQ(g.listarClienteFilialGrupoPreco(), 3);

    // Rows go with the customer-branch link they name.
    testsupport::exec(banco(), QStringLiteral("DELETE FROM CLIENTEFILIAL WHERE CODCLIENTEFILIAL = 10"));
    // All three rows name customer-branch 10, so deleting that one link empties the table.
    EXPECT_EQ(contar(QStringLiteral("CLIENTEFILIALGRUPOPRECO")), 0);
}

} // namespace
