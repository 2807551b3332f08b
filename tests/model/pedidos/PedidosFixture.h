/*
 * Stores the rows that orders depend on and gives tests short helpers to write orders and items
 * straight into the tables, without the model classes under test. The set-up runs before each
 * test; then pedido() has to come before the item() calls that name its code. Results are read
 * back in two ways: contar() asks the database, while coluna() reads the rows a dataset holds in
 * memory.
 */
#pragma once

// Orders over a copy of the reference database: one customer, branch,
// category, laboratory, products 1 to 3 and every order status.
#include "model/common/ModelTestFixture.h"
#include "model/pedidos/Pedidos.h"

namespace pedidostest {

class Pedidos : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        modeltest::ModelTest::SetUp();
        testsupport::insert(banco(), QStringLiteral("CLIENTE"),
                            {{"CODCLIENTE", 1}, {"CODCLIENTEFORNEC", "C1"}, {"NOME", "Drogaria"}, {"CIDADE", "Lins"},
                             {"CNPJ", "123"}, {"ENDERECO", "Rua A"}, {"NUMEROALVARA", "AV9"}});
        testsupport::insert(banco(), QStringLiteral("FILIAL"), {{"CODFILIAL", 1}, {"NOME", "Filial Um"}});
        // Category and laboratory come before the products, which refer to both.
        testsupport::insert(banco(), QStringLiteral("CATEGORIA"), {{"CODCATEGORIA", 1}});
        testsupport::insert(banco(), QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 1}, {"DESCRICAO", "Lab"}});
        for (int p : {1, 2, 3})
            testsupport::insert(banco(), QStringLiteral("PRODUTO"),
                                {{"CODPRODUTO", p}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1},
                                 {"DESCRICAO", QStringLiteral("Produto %1").arg(p)},
                                 {"CODPRODUTOFORNEC", QStringLiteral("F%1").arg(p)}});
        // The copied database may already hold some of these statuses, so only the absent ones are
        // added; storing a code twice would clash.
        for (int s : {0, 1, 2, 3, 4, 6, 7, 101, 102, 103, 104})
            if (testsupport::count(banco(), QStringLiteral("STATUSPEDIDO"), QStringLiteral("CODSTATUSPEDIDO = %1").arg(s)) == 0)
                testsupport::insert(banco(), QStringLiteral("STATUSPEDIDO"), {{"CODSTATUSPEDIDO", s}, {"DESCRICAO", QStringLiteral("S%1").arg(s)}});
    }

    // The order number is ten times the code, so order 7 has number 70, and a test can tell key
    // and number apart.
    void pedido(int cod, int status, QVariantMap extra = {})
    {
        QVariantMap v{{"CODPEDIDO", cod}, {"CODSTATUSPEDIDO", status}, {"CODCLIENTE", 1}, {"CODFILIAL", 1},
                      {"NUMPEDIDO", cod * 10}, {"DATA", QDate(2024, 3, 1)}, {"HORAINICIAL", QTime(9, 0)},
                      {"HORAFINAL", QTime(10, 0)}, {"CODLICENCA", 5}};
        // insert() replaces the value of a key already present, so extra can override a default as
        // well as add columns. The names must be written exactly alike, in capitals.
        for (auto i = extra.cbegin(); i != extra.cend(); ++i)
            v.insert(i.key(), i.value());
        testsupport::insert(banco(), QStringLiteral("PEDIDO"), v);
    }

    // The order and the product must exist already; products 1 to 3 do. The price is given in
    // cents, so 1000 stands for 10.00.
    void item(int cod, int pedido, int produto, QVariantMap extra = {})
    {
        QVariantMap v{{"CODITEMPEDIDO", cod}, {"CODPEDIDO", pedido}, {"CODPRODUTO", produto}, {"QUANTIDADE", 2},
                      {"PRECO", QVariant::fromValue(core::Money::fromCents(1000))}};
        for (auto i = extra.cbegin(); i != extra.cend(); ++i)
            v.insert(i.key(), i.value());
        testsupport::insert(banco(), QStringLiteral("ITEMPEDIDO"), v);
    }

    // The default condition is true for every row, so without a second argument the whole table is
    // counted.
    int contar(const QString &tabela, const QString &onde = QStringLiteral("1 = 1"))
    {
        return testsupport::count(banco(), tabela, onde);
    }

    // The column of every row of the order list, in list order.
    static QList<int> coluna(const char *nome, const model::Triplo &t = CriaDmPedidos().qryPedido)
    {
        QList<int> r;
        // Rows are taken by index, from 0 up to the record count, so an empty list gives an empty
        // result.
        for (int i = 0; i < t.cds.recordCount(); ++i)
            r << t.cds.rowAt(i).asInteger(QLatin1String(nome));
        return r;
    }
};

} // namespace pedidostest
