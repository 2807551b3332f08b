/*
 * Prepares the database for the discount tests and gives them short helpers to insert, count, read
 * and run SQL. SetUp adds the rows that discounts refer to, and the helpers then build rules,
 * search rows and item rows on top, so a test only states the columns it cares about. Rows go
 * straight to the tables through testsupport, without the model classes.
 */
#pragma once

#include "model/common/ModelTestFixture.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace descontostest {

// The model fixture with the rows the discount tables point at: category 1,
// laboratory 1, products 1 and 2, billing types -1 and 5, purchase modes
// -1 and 12, customer 1.
class DescontosTest : public modeltest::ModelTest
{
protected:
    // The base fixture comes first, because the inserts below go through banco().
    void SetUp() override
    {
        modeltest::ModelTest::SetUp();
        inserir(QStringLiteral("CATEGORIA"), {{QStringLiteral("CODCATEGORIA"), 1}});
        inserir(QStringLiteral("LABORATORIO"), {{QStringLiteral("CODLABORATORIO"), 1}});
        produto(1);
        produto(2);
        tipoFaturamento(-1);
        tipoFaturamento(5);
        formaDeCompra(-1);
        formaDeCompra(12);
        inserir(QStringLiteral("CLIENTE"), {{QStringLiteral("CODCLIENTE"), 1}});
    }

    void inserir(const QString &tabela, const QVariantMap &valores) { testsupport::insert(banco(), tabela, valores); }
    // The default condition is always true, so without one the whole table is counted.
    int contar(const QString &tabela, const QString &onde = QStringLiteral("1 = 1"))
    {
        return testsupport::count(banco(), tabela, onde);
    }
    QStringList coluna(const QString &sql) { return testsupport::column(banco(), sql); }
    void executar(const QString &sql) { testsupport::exec(banco(), sql); }

    void produto(int cod) { inserir(QStringLiteral("PRODUTO"), {{QStringLiteral("CODPRODUTO"), cod}}); }
    // Inserts only when the key is not there yet, so pesquisa can call it for a type that already
    // exists.
    void tipoFaturamento(int cod)
    {
        if (contar(QStringLiteral("TIPOFATURAMENTO"), QStringLiteral("CODTIPOFATURAMENTO = %1").arg(cod)) == 0)
            inserir(QStringLiteral("TIPOFATURAMENTO"), {{QStringLiteral("CODTIPOFATURAMENTO"), cod}});
    }
    void formaDeCompra(int cod, const QString &fornec = QStringLiteral("FC"))
    {
        inserir(QStringLiteral("FORMADECOMPRA"),
                {{QStringLiteral("CODFORMADECOMPRA"), cod}, {QStringLiteral("CODFORMADECOMPRAFORNEC"), fornec}});
    }
    // A rule; `extra` adds or replaces columns.
    void regra(int cod, int prioridade, int granularidade = 1, QVariantMap extra = {})
    {
        extra.insert(QStringLiteral("CODDESCONTO"), cod);
        extra.insert(QStringLiteral("PRIORIDADE"), prioridade);
        extra.insert(QStringLiteral("GRANULARIDADE"), granularidade);
        inserir(QStringLiteral("DESCONTO"), extra);
    }
    // A search row attaching the rule to (billing type, purchase mode).
    void pesquisa(int cod, int tipoFat, int forma, int desconto)
    {
        tipoFaturamento(tipoFat);
        inserir(QStringLiteral("PESQUISADESCONTO"),
                {{QStringLiteral("CODPESQUISADESCONTO"), cod}, {QStringLiteral("CODTIPOFATURAMENTO"), tipoFat},
                 {QStringLiteral("CODFORMADECOMPRA"), forma}, {QStringLiteral("CODDESCONTO"), desconto}});
    }
    void itemDesconto(int cod, int desconto, int produto, QVariantMap extra = {})
    {
        extra.insert(QStringLiteral("CODITEMDESCONTO"), cod);
        extra.insert(QStringLiteral("CODDESCONTO"), desconto);
        extra.insert(QStringLiteral("CODPRODUTO"), produto);
        inserir(QStringLiteral("ITEMDESCONTO"), extra);
    }

    // Amounts in the tests are whole cents, so centavos(1050) is 10.50 with no rounding of a
    // binary fraction.
    static core::Money centavos(qint64 c) { return core::Money::fromCents(c); }
    static QDateTime hoje() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }
};

} // namespace descontostest
