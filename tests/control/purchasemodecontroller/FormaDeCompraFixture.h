/*
 * Builds the database rows and order sets that the discount tests run on, and reads the results
 * back. regra turns one Regra into a rule row, a search row for its billing type and purchase
 * mode, and its detail rows; pedidoCom creates the order, its items and their unit prices;
 * controladorFdc hands the sets to a new controller. Rules and order have to be in place before
 * that last step, since tests read the rule list right after construction. dinheiros and coluna
 * then walk the same sets the controller wrote to.
 */
#pragma once

#include "control/ordersets/ConjuntosPedido.h"
#include "control/paymenttermcontroller/PrazoFixture.h"
#include "control/purchasemodecontroller/controladorFormasDeCompra.h"

#include <map>
#include <memory>
#include <vector>

namespace fdctest {

// "12.34": the texts of these tests use "." as the database does.
inline core::Money dinheiro(const char *texto)
{
    return core::Money::parse(QString::fromLatin1(texto), u'.', QChar()).value();
}

// One order item: product, units, unit price.
struct Item
{
    int produto;
    int quantidade;
    const char *unitario;
};

// A product row of a rule (granularity 2 or 3), with its quantity bands.
struct LinhaProduto
{
    int produto;
    // Units the item needs for granularity 2: a row asking for 6 is not reached by an item of 5.
    int quantidadeMinima;
    // Units the item needs for granularity 3. One product short of it, say 5 units against 6,
    // stops the whole rule in Z8SOFTWARE, so the other products get nothing from it either.
    int quantidadeMinimaObrigatoria;
    const char *desconto;
    // The band reached replaces the row's own discount. With 15 and the bands 3 -> 18 and 6 -> 25,
    // 5 units get 18; below the first band the row's discount stays.
    std::vector<std::pair<int, const char *>> faixas = {}; // from quantity, discount
};

// A category or laboratory row of a rule (granularity 4 or 5).
struct LinhaGrupo
{
    int codigo;
    int quantidadeMinima;
    const char *desconto;
};

// A discount rule attached to the pair (billing type 1, purchase mode -1).
struct Regra
{
    // Also breaks ties: of two rules with the same priority the lower code comes first, whatever
    // the order of insertion.
    int cod;
    int prioridade;
    // As the tests use it: 1 reaches every item, 2 product rows one by one, 3 a product list that
    // Z8SOFTWARE wants complete, 4 categories, 5 laboratories, 7 groups whose rows a test inserts
    // itself.
    int granularidade;
    const char *desconto = "0";
    // Compared with the number of item rows, not units: a minimum of 3 fails for 2 rows holding 5
    // + 2 units.
    int quantidadeMinima = 0;
    const char *valorMinimo = "0";
    std::vector<LinhaProduto> produtos = {};
    std::vector<LinhaGrupo> grupos = {}; // categories (4) or laboratories (5)
    const char *descontoFinanceiro = "0";
};

// The term fixture (products 1-4: categories 1, 2, 1, 2; laboratories 1,
// 2, 2, 1; purchase modes -1, 5 and 6 of type 4) with the order sets of
// the discount controller. Purchase mode -1 gives commercial discounts.
class FormaDeCompraTest : public prazotest::PrazoTest
{
protected:
    void SetUp() override
    {
        // The base has to run first, because the UPDATE in tipoDesconto changes just the purchase
        // modes that are already in the table.
        PrazoTest::SetUp();
        tipoDesconto(1);
    }

    void tipoDesconto(int tipo)
    {
        // There is no WHERE, so the kind and the colour go to all modes present. A mode inserted
        // later by a test does not get them.
        testsupport::immediate(banco(), {QStringLiteral("UPDATE FORMADECOMPRA SET TIPODESCONTO = %1,"
                                                        " COREXIBICAO = 'clVerde'").arg(tipo)});
    }

    void regra(const Regra &r, int tf = 1, int fc = -1)
    {
        insere("DESCONTO", {{"CODDESCONTO", r.cod}, {"PRIORIDADE", r.prioridade}, {"GRANULARIDADE", r.granularidade},
                            {"DESCONTO", r.desconto}, {"DESCONTOFINANCEIRO", r.descontoFinanceiro},
                            {"QUANTIDADEMINIMA", r.quantidadeMinima}, {"VALORMINIMO", r.valorMinimo}});
        // A rule without a search row is not tied to any billing type and purchase mode. Further
        // pairs can be added by calling pesquisaDesconto again.
        pesquisaDesconto(r.cod, tf, fc);
        for (const LinhaProduto &p : r.produtos) {
            // One counter numbers the detail rows of four tables. The key is kept because the
            // bands refer to it: from 0, a product with two bands takes 1, 2 and 3, and the next
            // product 4.
            const int cod = ++m_linhas;
            insere("ITEMDESCONTO", {{"CODITEMDESCONTO", cod}, {"CODDESCONTO", r.cod}, {"CODPRODUTO", p.produto},
                                    {"QUANTIDADEMINIMA", p.quantidadeMinima},
                                    {"QUANTIDADEMINIMAOBRIGATORIA", p.quantidadeMinimaObrigatoria},
                                    {"DESCONTO", p.desconto}, {"DESCONTOFINANCEIRO", "0"}});
            for (const auto &[de, desconto] : p.faixas)
                insere("INTERVALODESCONTOITEM", {{"CODINTERVALODESCONTOITEM", ++m_linhas}, {"CODITEMDESCONTO", cod},
                                                 {"QUANTIDADEMINIMA", de}, {"DESCONTO", desconto},
                                                 {"DESCONTOFINANCEIRO", "0"}});
        }
        for (const LinhaGrupo &g : r.grupos) {
            // Groups under a granularity other than 4 are written as laboratories, so grupos has
            // to stay empty for rules that have none.
            if (r.granularidade == 4)
                insere("CATEGORIADESCONTO", {{"CODCATEGORIADESCONTO", ++m_linhas}, {"CODDESCONTO", r.cod},
                                             {"CODCATEGORIA", g.codigo}, {"QUANTIDADEMINIMA", g.quantidadeMinima},
                                             {"DESCONTO", g.desconto}, {"DESCONTOFINANCEIRO", "0"}});
            else
                insere("LABORATORIODESCONTO", {{"CODLABORATORIODESCONTO", ++m_linhas}, {"CODDESCONTO", r.cod},
                                               {"CODLABORATORIO", g.codigo}, {"QUANTIDADEMINIMA", g.quantidadeMinima},
                                               {"DESCONTO", g.desconto}, {"DESCONTOFINANCEIRO", "0"}});
        }
    }

    // No rule left.
    void limpa()
    {
        // Detail and search rows go before the rules they refer to, and bands before their
        // ITEMDESCONTO rows. The key counters are not reset, so later rows get new keys.
        for (const char *t : {"INTERVALODESCONTOITEM", "ITEMDESCONTO", "CATEGORIADESCONTO", "LABORATORIODESCONTO",
                              "GRUPOSUBSORTIMENTODESCONTO", "PESQUISADESCONTO", "ITEMDESCONTOPRAZO",
                              "PESQUISADESCONTOPRAZO", "DESCONTOPRAZO", "DESCONTO"})
            testsupport::exec(banco(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    void pesquisaDesconto(int codDesconto, int tf, int fc)
    {
        insere("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", ++m_pesquisas}, {"CODTIPOFATURAMENTO", tf},
                                    {"CODFORMADECOMPRA", fc}, {"CODDESCONTO", codDesconto}});
    }

    // The order, its items (PRECO = units x unit price) and their item
    // products (unit prices).
    void pedidoCom(const std::vector<Item> &lista, int fc = -1, int tf = 1)
    {
        conjuntos::criaPedido(pedidoSet);
        pedidoSet.append();
        pedidoSet.fieldByName(QStringLiteral("CODPEDIDO")).setInteger(1);
        pedidoSet.fieldByName(QStringLiteral("CODFORMACOMPRA")).setInteger(fc);
        pedidoSet.fieldByName(QStringLiteral("CODTIPOFATURAMENTO")).setInteger(tf);
        pedidoSet.fieldByName(QStringLiteral("CODCLIENTE")).setInteger(1);
        pedidoSet.post();
        conjuntos::criaItemPedido(itens);
        conjuntos::criaItemPedidoProduto(produtos);
        // Raised before use, so the first item is 101. The item and its product row share the
        // number, which links the two sets.
        qint64 cod = 100;
        for (const Item &i : lista) {
            ++cod;
            itens.append();
            itens.fieldByName(QStringLiteral("CODITEMPEDIDO")).setInteger(cod);
            itens.fieldByName(QStringLiteral("CODPEDIDO")).setInteger(1);
            itens.fieldByName(QStringLiteral("CODPRODUTO")).setInteger(i.produto);
            itens.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(i.quantidade);
            // The line value, 5 x 10.00 = 50.00, while the product row below holds the unit price
            // 10.00. From that unit price the undiscounted value can be worked out again after
            // PRECO was overwritten.
            itens.fieldByName(QStringLiteral("PRECO")).setMoney(dinheiro(i.unitario) * i.quantidade);
            itens.fieldByName(QStringLiteral("DESCONTO")).setMoney({});
            itens.fieldByName(QStringLiteral("PRAZO")).setInteger(0);
            itens.post();
            produtos.append();
            produtos.fieldByName(QStringLiteral("CODITEMPEDIDO")).setInteger(cod);
            produtos.fieldByName(QStringLiteral("CODPRODUTO")).setInteger(i.produto);
            produtos.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(i.quantidade);
            produtos.fieldByName(QStringLiteral("PRECO")).setMoney(dinheiro(i.unitario));
            produtos.post();
        }
        // Callers edit the first item without moving to it.
        itens.first();
    }

    std::unique_ptr<controladorFormaDeCompra> controladorFdc(bool semLista = false)
    {
        // The controller gets pointers to members of the fixture, so it must not be used after the
        // test object is gone.
        return std::make_unique<controladorFormaDeCompra>(&pedidoSet, &itens, &alocacao, &produtos, semLista);
    }

    // A column of the items, in order, as texts ("10" for 10.00).
    std::vector<QString> coluna(ds::DataSet &ds, const char *campo)
    {
        // The walk ends at eof. A test that edits a row afterwards has to call first() again.
        std::vector<QString> v;
        for (ds.first(); !ds.eof(); ds.next())
            v.push_back(ds.fieldByName(QLatin1String(campo)).asString());
        return v;
    }
    std::vector<core::Money> dinheiros(ds::DataSet &ds, const char *campo)
    {
        std::vector<core::Money> v;
        for (ds.first(); !ds.eof(); ds.next())
            v.push_back(ds.fieldByName(QLatin1String(campo)).asMoney());
        return v;
    }
    static std::vector<core::Money> valores(std::initializer_list<const char *> textos)
    {
        std::vector<core::Money> v;
        for (const char *t : textos)
            v.push_back(dinheiro(t));
        return v;
    }

    ds::DataSet produtos;
    int m_linhas = 0;
    int m_pesquisas = 0;
};

} // namespace fdctest

namespace core {
// Readable money in test failures.
inline void PrintTo(const Money &m, std::ostream *os) { *os << m.toString(4, u'.', QChar()).toStdString(); }
} // namespace core
