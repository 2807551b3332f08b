/*
 * Seeds the catalogue tables for the tests built on it and reads them back. SetUp lays down the
 * base rows first; derived fixtures then add products, price groups, prices and clients, whose
 * helpers all end in insere, and coluna returns the rows of a query as texts. Groups and products
 * have to be added before the prices that name them. semBanco alters the shared connection, so
 * seeding comes before it.
 */
#pragma once

#include "model/common/ModelTestFixture.h"

#include <QDate>
#include <QVariantMap>

namespace produtostest {

// inline gives the test files that include this header one common object instead of a copy each.
inline const QDate SemData(1900, 1, 1);

// The model fixture with category 1, laboratory 1 and similar group 0 in
// place, and rows of the catalogue tables added through the test's own SQL.
class Catalogo : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        insere(QStringLiteral("CATEGORIA"), {{QStringLiteral("CODCATEGORIA"), 1}});
        insere(QStringLiteral("LABORATORIO"), {{QStringLiteral("CODLABORATORIO"), 1}});
        // SIMILAR is a reserved word in Firebird, so the table name has to carry its own quotes.
        insere(QStringLiteral("\"SIMILAR\""), {{QStringLiteral("CODSIMILAR"), 0}});
    }

    void insere(const QString &tabela, const QVariantMap &valores) { testsupport::insert(banco(), tabela, valores); }

    // An available product unless the extra columns say otherwise.
    void produto(int codigo, const QString &fornec, QVariantMap outros = {})
    {
        // The map is a copy, so the caller's stays as it was. The two arguments overwrite equal
        // keys in it, whereas DESCRICAO is filled only when absent: code 1 gets P1.
        outros.insert(QStringLiteral("CODPRODUTO"), codigo);
        outros.insert(QStringLiteral("CODPRODUTOFORNEC"), fornec);
        if (!outros.contains(QStringLiteral("DESCRICAO")))
            outros.insert(QStringLiteral("DESCRICAO"), QStringLiteral("P%1").arg(codigo));
        insere(QStringLiteral("PRODUTO"), outros);
    }

    void grupoPreco(int codigo)
    {
        insere(QStringLiteral("GRUPOPRECO"), {{QStringLiteral("CODGRUPOPRECO"), codigo},
                                              {QStringLiteral("CODGRUPOPRECOFORNEC"), QStringLiteral("G%1").arg(codigo)}});
    }

    void preco(int codigo, int grupo, int produto, const QString &venda)
    {
        // One amount serves as both sale and cost price, and the supplier code follows from the
        // key: 12 gives PR12.
        insere(QStringLiteral("PRECO"), {{QStringLiteral("CODPRECO"), codigo},
                                         {QStringLiteral("CODPRECOFORNEC"), QStringLiteral("PR%1").arg(codigo)},
                                         {QStringLiteral("CODGRUPOPRECO"), grupo},
                                         {QStringLiteral("CODPRODUTO"), produto},
                                         {QStringLiteral("PRECOVENDA"), venda},
                                         {QStringLiteral("PRECOCUSTO"), venda},
                                         {QStringLiteral("PISCOFINS"), 0}});
    }

    void cliente(int codigo, QVariantMap outros = {})
    {
        outros.insert(QStringLiteral("CODCLIENTE"), codigo);
        insere(QStringLiteral("CLIENTE"), outros);
    }

    QStringList coluna(const QString &sql) { return testsupport::column(banco(), sql); }

    // The shared connection pointed at a database that does not exist:
    // every statement from now on fails.
    void semBanco()
    {
        // Disconnecting comes first, so that the next use has to open a connection with the new
        // settings. The path lies in the test's own directory, where no such file was made.
        DmQuillotra::instance().disconnect();
        DmQuillotra::instance().configure(dir.file(QStringLiteral("nao-existe.fdb")), QStringLiteral("SYSDBA"),
                                          QStringLiteral("masterkey"));
    }
};

} // namespace produtostest
