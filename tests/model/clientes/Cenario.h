/*
 * Gives tests a base fixture whose helpers each build the column map of one table and pass it to
 * inserir, which stamps the update date and writes to the fixture's database. Callers name only
 * the columns that matter to them; the rest get fixed values. No helper creates the rows its codes
 * refer to, so a test that follows a link inserts both ends itself, as well as the link.
 */
#pragma once

#include "model/common/ModelTestFixture.h"

#include <QDate>
#include <QDateTime>

namespace clientestest {

// Rows of the customer, branch and condition tables with their required
// columns filled, for the tests of this area.
class Cenario : public modeltest::ModelTest
{
protected:
    // Takes the map by value because it adds a column before writing. The stamp replaces any
    // DATAATUALIZACAO the caller supplied, and it is fixed so that results do not depend on the
    // day of the run.
    void inserir(const QString &tabela, QVariantMap valores)
    {
        valores.insert(QStringLiteral("DATAATUALIZACAO"), QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
        testsupport::insert(banco(), tabela, valores);
    }

    // The supplier code is derived from cod, so cliente(2, ...) can be found as "C2". A row with
    // removido = 1 stays in the table and is only marked as removed.
    void cliente(int cod, const QString &nome, int removido = 0, QVariantMap extra = {})
    {
        QVariantMap v{{QStringLiteral("CODCLIENTE"), cod},
                      {QStringLiteral("CODCLIENTEFORNEC"), QStringLiteral("C%1").arg(cod)},
                      {QStringLiteral("NOME"), nome},
                      {QStringLiteral("CNPJ"), QStringLiteral("0")},
                      {QStringLiteral("ENDERECO"), QStringLiteral("Rua")},
                      {QStringLiteral("NUMERO"), QStringLiteral("1")},
                      {QStringLiteral("CIDADE"), QStringLiteral("Cidade")},
                      {QStringLiteral("BAIRRO"), QStringLiteral("Centro")},
                      {QStringLiteral("ESTADO"), QStringLiteral("SP")},
                      {QStringLiteral("CODCOMPANY"), 1},
                      {QStringLiteral("REDE"), 9999},
                      {QStringLiteral("REMOVIDO"), removido}};
        // extra is applied last so that it wins over the defaults: {REDE, 20} replaces 9999. Keys
        // are matched exactly, so a name in another letter case would become a second entry
        // instead of replacing the first.
        for (auto i = extra.cbegin(); i != extra.cend(); ++i)
            v.insert(i.key(), i.value());
        inserir(QStringLiteral("CLIENTE"), v);
    }

    // The supplier code is digits only, "3" for branch 3, without the letter prefix used for
    // customers. Company, price group and stock group are all 1, and no row is created for them
    // here.
    void filial(int cod, const QString &nome, const QString &uf = QStringLiteral("SP"))
    {
        inserir(QStringLiteral("FILIAL"), {{QStringLiteral("CODFILIAL"), cod},
                                           {QStringLiteral("CODFILIALFORNEC"), QString::number(cod)},
                                           {QStringLiteral("CODCOMPANY"), 1},
                                           {QStringLiteral("NOME"), nome},
                                           {QStringLiteral("SISTEMAFATURAMENTO"), 1},
                                           {QStringLiteral("UF"), uf},
                                           {QStringLiteral("CODGRUPOPRECO"), 1},
                                           {QStringLiteral("CODGRUPOESTOQUE"), 1}});
    }

    // The codes come in the order link, customer, branch: clienteFilial(2, 1, 4, 1) is link 2 from
    // customer 1 to branch 4, marked as the default. Nothing here prevents a second default for
    // the same customer.
    void clienteFilial(int cod, int cliente, int filial, int padrao = 0)
    {
        inserir(QStringLiteral("CLIENTEFILIAL"), {{QStringLiteral("CODCLIENTEFILIAL"), cod},
                                                  {QStringLiteral("CODCLIENTE"), cliente},
                                                  {QStringLiteral("CODFILIAL"), filial},
                                                  {QStringLiteral("FILIALPADRAO"), padrao},
                                                  {QStringLiteral("CODCLIENTEFILIALFORNEC"), QString::number(cod)}});
    }

    // A purchase mode; dates as given (01/01/1900 for none).
    void forma(int cod, const QString &descricao, int tipo = 2, QDate inicial = QDate(1900, 1, 1),
               QDate final_ = QDate(1900, 1, 1), QVariantMap extra = {})
    {
        QVariantMap v{{QStringLiteral("CODFORMADECOMPRA"), cod},
                      {QStringLiteral("CODFORMADECOMPRAFORNEC"), QStringLiteral("F%1").arg(cod)},
                      {QStringLiteral("DESCRICAO"), descricao},
                      {QStringLiteral("CODTIPOFORMADECOMPRA"), tipo},
                      {QStringLiteral("DESCONTOMAXCOMERCIAL"), 0},
                      {QStringLiteral("DESCONTOMAXFINANCEIRO"), 0},
                      {QStringLiteral("DATAINICIAL"), inicial},
                      {QStringLiteral("DATAFINAL"), final_},
                      {QStringLiteral("TIPODESCONTO"), 1}};
        // As in cliente, extra comes last and overrides the defaults, including values given
        // through the named parameters.
        for (auto i = extra.cbegin(); i != extra.cend(); ++i)
            v.insert(i.key(), i.value());
        inserir(QStringLiteral("FORMADECOMPRA"), v);
    }

    // A billing type; DATADESATIVACAO 01/01/1900 (active) unless given.
    void tipo(int cod, const QString &descricao, QVariant desativacao = QDate(1900, 1, 1))
    {
        // desativacao is a QVariant and not a QDate so that a test can also store a null by
        // passing QVariant().
        inserir(QStringLiteral("TIPOFATURAMENTO"), {{QStringLiteral("CODTIPOFATURAMENTO"), cod},
                                                    {QStringLiteral("CODTIPOFATURAMENTOFORNEC"), QStringLiteral("T%1").arg(cod)},
                                                    {QStringLiteral("DESCRICAO"), descricao},
                                                    {QStringLiteral("DATADESATIVACAO"), desativacao}});
    }

    // Writes only the key and the stamp. Needed when a test wants the group itself to exist, since
    // filial merely refers to group 1.
    void grupoPreco(int cod)
    {
        inserir(QStringLiteral("GRUPOPRECO"), {{QStringLiteral("CODGRUPOPRECO"), cod}});
    }

    // A row of a two-code link table.
    void ligar(const QString &tabela, const QString &chave, int cod, const QString &primeiro, int a, const QString &segundo,
               int b)
    {
        // a belongs to the column primeiro and b to segundo; swapping only the values would link
        // the wrong pair. inserir adds the stamp, so the table must have a DATAATUALIZACAO column.
        inserir(tabela, {{chave, cod}, {primeiro, a}, {segundo, b}});
    }

    // The rate is given in whole hundredths to keep fractions out of the tests: 1750 becomes
    // "17.50" and 1700 becomes "17.00". QString::number writes a point whatever the locale.
    void estado(int cod, const QString &uf, const QString &categoria, int icmsCentesimos)
    {
        inserir(QStringLiteral("ESTADOALIQUOTAICMS"),
                {{QStringLiteral("CODESTADOALIQUOTAICMS"), cod},
                 {QStringLiteral("ESTADO"), uf},
                 {QStringLiteral("CATEGORIALISTAPRECO"), categoria},
                 {QStringLiteral("ICMS"), QString::number(icmsCentesimos / 100.0, 'f', 2)}});
    }

    int contar(const QString &tabela) { return testsupport::count(banco(), tabela); }

    // Tests build their dates relative to this day, so a permit meant to be valid does not expire
    // as time passes.
    static QDate hoje() { return QDate::currentDate(); }
};

} // namespace clientestest
