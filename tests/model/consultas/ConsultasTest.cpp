/*
 * Checks Consulta against the CONSULTA table: adding, looking up, summing, deleting and applying a
 * caller's changes. Rows go in by direct insert, a method of Consulta runs, and the outcome is
 * read back with plain SQL or from the packet of getResultSet, so the class is not used to prepare
 * its own data. A look-up leaves a list open, and the calls that walk, export or remove rows work
 * on that list, so they have to follow it. Apart from the test of new keys, the tests start from
 * the rows of exemplo.
 */
#include "model/consultas/Consultas.h"

#include "model/common/ModelTestFixture.h"

#include <map>

namespace {

const QDate dia(2024, 3, 1);

class Consultas : public modeltest::ModelTest
{
protected:
    void consulta(int codigo, const QString &produto, int grupo, int quantidade, const QDateTime &quando)
    {
        testsupport::insert(banco(), QStringLiteral("CONSULTA"),
                        {{QStringLiteral("CODCONSULTA"), codigo}, {QStringLiteral("CODPRODUTOFORNEC"), produto},
                         {QStringLiteral("CODGRUPOPRECO"), grupo}, {QStringLiteral("QUANTIDADE"), quantidade},
                         {QStringLiteral("DATAHORACONSULTA"), quando}});
    }

    // For this day, group 5 and 10:00 to 12:00, only rows 1 and 2 fit: row 3 has group 6, row 4 is
    // a day later and row 5 is one second past the window. The quantities add up to 17. The counts
    // and sums expected below depend on these five rows.
    void exemplo()
    {
        consulta(1, QStringLiteral("P1"), 5, 2, QDateTime(dia, QTime(10, 0)));
        consulta(2, QStringLiteral("P2"), 5, 3, QDateTime(dia, QTime(10, 30)));
        consulta(3, QStringLiteral("P1"), 6, 4, QDateTime(dia, QTime(10, 15)));
        consulta(4, QStringLiteral("P1"), 5, 1, QDateTime(dia.addDays(1), QTime(10, 0)));
        consulta(5, QStringLiteral("P1"), 5, 7, QDateTime(dia, QTime(12, 0, 1)));
    }

    QStringList codigos()
    {
        return testsupport::column(banco(), QStringLiteral("SELECT CODCONSULTA FROM CONSULTA ORDER BY CODCONSULTA"));
    }

    // Assigns instead of adding, so it relies on the packet having one row per product. With two
    // rows of a product the last would win, which is why the caller checks the row count as well.
    static std::map<QString, int> somas(const QVariant &pacote)
    {
        const ds::DataPacket p = pacote.value<ds::DataPacket>();
        std::map<QString, int> out;
        for (int i = 0; i < p.rowCount(); ++i)
            out[p.row(i).asString(QStringLiteral("CODPRODUTOFORNEC"))] = p.row(i).asInteger(QStringLiteral("QUANTIDADE"));
        return out;
    }
};

TEST_F(Consultas, AddTakesTheNextKeyAndTheDatabaseTime)
{
    Consulta c;
    c.setCodProdutoFornec(QStringLiteral("P9"));
    c.setCodGrupoPreco(5);
    c.setQuantidade(3);
    c.setDataHoraConsulta(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));   // the database's own time wins
    // A minute of slack for the difference between the test's clock and the stamp the database
    // writes. The year 2000 set above would fall far below it.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-60);
    EXPECT_EQ(c.adicionar(), 0);
    EXPECT_EQ(c.getCodConsulta(), 1);   // an empty table starts at 1
    // The same object is added again with its fields untouched, so the only change is the key,
    // from 1 to 2.
    EXPECT_EQ(c.adicionar(), 0);
    EXPECT_EQ(c.getCodConsulta(), 2);
    EXPECT_EQ(codigos(), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_GE(testsupport::scalar(banco(), QStringLiteral("SELECT MIN(DATAHORACONSULTA) FROM CONSULTA")).toDateTime(), antes);
    EXPECT_EQ(c.quantidadeConsultas(), 0);   // emptied after applying
}

TEST_F(Consultas, LookUpsOfAGroupDateAndWindow)
{
    exemplo();
    Consulta c;
    EXPECT_EQ(c.primeiro(), 0);
    EXPECT_EQ(c.recuperarConsultas(dia, 5, QStringLiteral("10:00"), QStringLiteral("12:00")), 2);
    EXPECT_EQ(c.quantidadeConsultas(), 2);
    // Positions count from 1, which leaves 0 to mean that there is no row, as in the call before
    // the look-up.
    EXPECT_EQ(c.primeiro(), 1);
    const QString primeiro = c.getCodProdutoFornec();
    EXPECT_EQ(c.proximo(), 2);
    EXPECT_EQ(c.proximo(), 2);   // stays on the last
    EXPECT_EQ(c.dadosConsulta(), 2);
    // Compared as a set, so the order of the two rows is left open.
    EXPECT_EQ(QSet<QString>({primeiro, c.getCodProdutoFornec()}), QSet<QString>({"P1", "P2"}));
    EXPECT_EQ(c.getCodGrupoPreco(), 5);
    EXPECT_EQ(c.getResultSet().value<ds::DataPacket>().recordCount(), 2);

    // Row 5 is stamped exactly 12:00:01, so the start of the window is inclusive and seconds are
    // accepted in the text.
    EXPECT_EQ(c.recuperarConsultas(dia, 5, QStringLiteral("12:00:01"), QStringLiteral("23:59:59")), 1);
    EXPECT_EQ(c.recuperarConsultas(dia, 7, QStringLiteral("00:00"), QStringLiteral("23:59:59")), 0);
    EXPECT_EQ(c.dadosConsulta(), 0);
    // A text that is no time of day raises an exception instead of giving an empty list.
    EXPECT_THROW(c.recuperarConsultas(dia, 5, QStringLiteral("25:99"), QStringLiteral("12:00")), std::exception);
}

TEST_F(Consultas, QuantitiesSummedPerProduct)
{
    exemplo();
    Consulta c;
    // The first flag limits the sum to the group, the second lifts both the day and the window.
    // For P1: 2 from row 1 alone, 2 + 4 = 6 with group 6, 2 + 1 + 7 = 10 for group 5 at any time,
    // and 14 with neither limit.
    const struct
    {
        bool filtroGrupo;
        bool todos;
        std::map<QString, int> esperado;
    } casos[] = {
        {true, false, {{"P1", 2}, {"P2", 3}}},
        {false, false, {{"P1", 6}, {"P2", 3}}},
        {true, true, {{"P1", 10}, {"P2", 3}}},
        {false, true, {{"P1", 14}, {"P2", 3}}},
    };
    for (const auto &k : casos) {
        EXPECT_EQ(c.recuperarConsultasQuantidadeAgrupada(dia, 5, QStringLiteral("10:00"), QStringLiteral("12:00"),
                                                         k.filtroGrupo, k.todos),
                  int(k.esperado.size()));
        EXPECT_EQ(somas(c.getResultSet()), k.esperado) << k.filtroGrupo << k.todos;   // cdsConsulta is closed
    }
}

TEST_F(Consultas, DeleteTheLookUpsOfAProduct)
{
    exemplo();
    Consulta c;
    // With true only group 5 is touched, so row 1 goes. With false, below, row 3 of group 6 goes
    // too, while rows 4 and 5 stay because the day and the window still apply.
    EXPECT_EQ(c.apagarConsultas(QStringLiteral("P1"), dia, 5, QStringLiteral("10:00"), QStringLiteral("12:00"), true), 0);
    EXPECT_EQ(codigos(), QStringList({"2", "3", "4", "5"}));
    EXPECT_EQ(c.apagarConsultas(QStringLiteral("P1"), dia, 5, QStringLiteral("10:00"), QStringLiteral("12:00"), false), 0);
    EXPECT_EQ(codigos(), QStringList({"2", "4", "5"}));
}

TEST_F(Consultas, RemoveEveryRowOfTheOpenList)
{
    exemplo();
    Consulta c;
    EXPECT_EQ(c.remover(), 0);   // nothing open
    EXPECT_EQ(codigos().size(), 5);
    ASSERT_EQ(c.recuperarConsultas(dia, 5, QStringLiteral("10:00"), QStringLiteral("12:00")), 2);
    EXPECT_EQ(c.remover(), 0);
    EXPECT_EQ(codigos(), QStringList({"3", "4", "5"}));
}

TEST_F(Consultas, CallersChangeLogAllOrNothing)
{
    exemplo();
    Consulta c;
    ASSERT_EQ(c.recuperarConsultas(dia, 5, QStringLiteral("10:00"), QStringLiteral("12:00")), 2);
    ds::DataSet alteracoes;
    alteracoes.setData(c.getResultSet().value<ds::DataPacket>());
    alteracoes.first();
    alteracoes.edit();
    alteracoes.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(99);
    alteracoes.post();
    alteracoes.append();
    alteracoes.fieldByName(QStringLiteral("CODCONSULTA")).setInteger(3);   // exists: refused
    alteracoes.fieldByName(QStringLiteral("CODPRODUTOFORNEC")).setString(QStringLiteral("P3"));
    alteracoes.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(1);
    alteracoes.post();
    // The edit to 99 is valid by itself, but the refused insert must take it back too, so the sum
    // stays at 2 + 3 + 4 + 1 + 7 = 17.
    EXPECT_EQ(c.gravaProdutosConsultados(QVariant::fromValue(alteracoes.data())), 1);
    EXPECT_FALSE(CriaDmConsultas().qryConsulta.cds.isActive());
    const QString soma = QStringLiteral("SELECT SUM(QUANTIDADE) FROM CONSULTA");
    EXPECT_EQ(testsupport::scalar(banco(), soma).toInt(), 17);   // nothing applied

    // The appended row is the last one. Giving it the free key 6 makes the same change log
    // acceptable, and the edit and the insert are then applied together.
    alteracoes.last();
    alteracoes.edit();
    alteracoes.fieldByName(QStringLiteral("CODCONSULTA")).setInteger(6);   // edit of the pending insert
    alteracoes.post();
    EXPECT_EQ(c.gravaProdutosConsultados(QVariant::fromValue(alteracoes.data())), 0);
    EXPECT_EQ(codigos().size(), 6);
}

} // namespace
