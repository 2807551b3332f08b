/*
 * Checks representatives and customer permits, two models whose lists live in shared data modules
 * and not in the objects. An object copies one row at a time from the open list, so the tests move
 * through the list, close it or open another one and then look at what the object sees. Both
 * fixtures add customers that the lists must leave out, such as removed ones. Writers are checked
 * by reading the tables directly.
 */
#include "CatalogoFixture.h"

#include "model/alvaras/Alvaras.h"
#include "model/representantes/Representantes.h"

namespace {

using produtostest::SemData;

class Representantes : public produtostest::Catalogo
{
protected:
    void representante(int codigo, const QString &nome)
    {
        insere(QStringLiteral("REPRESENTANTE"), {{QStringLiteral("CODREPRESENTANTE"), codigo},
                                                 {QStringLiteral("CODREPRESENTANTEFORNEC"), QStringLiteral("R%1").arg(codigo)},
                                                 {QStringLiteral("NOME"), nome}});
    }

    // Every customer gets the same credit figures, so the balance expected in the report is always
    // 1000.50 - 250.25 = 750.25.
    void clienteDe(int codigo, int representante, int removido = 0)
    {
        cliente(codigo, {{QStringLiteral("CODCLIENTEFORNEC"), QStringLiteral("C%1").arg(codigo)},
                         {QStringLiteral("RAZAOSOCIAL"), QStringLiteral("Farmácia %1").arg(codigo)},
                         {QStringLiteral("CODREPRESENTANTE"), representante},
                         {QStringLiteral("LIMITECREDITO"), QStringLiteral("1000.50")},
                         {QStringLiteral("CREDITOUTILIZADO"), QStringLiteral("250.25")},
                         {QStringLiteral("REMOVIDO"), removido}});
    }

    // "NOME|CODCLIENTEFORNEC[|SALDO]" of each row of a list, sorted.
    static QStringList linhas(const QVariant &pacote, bool comSaldo)
    {
        ds::DataSet cds;
        cds.setData(pacote.value<ds::DataPacket>());
        QStringList out;
        for (int i = 0; i < cds.recordCount(); ++i) {
            const ds::Row r = cds.rowAt(i);
            QString l = r.asString(QStringLiteral("NOME")) + u'|' + r.asString(QStringLiteral("CODCLIENTEFORNEC"));
            // The amount is written with two decimals and a fixed dot, so the expected texts can
            // be plain literals.
            if (comSaldo)
                l += u'|' + r.asMoney(QStringLiteral("SALDO")).toString(2, u'.', QChar());
            out << l;
        }
        // Sorting makes the comparison independent of the order in which the query returns its
        // rows.
        out.sort();
        return out;
    }
};

// A new object already carries the values of the placeholder row, key -1 and "Nenhum", so it can
// be added without setting a field.
TEST_F(Representantes, ThePlaceholderAsTheStartUpMaintenanceAddsIt)
{
    Representante r;
    EXPECT_EQ(r.getCodRepresentante(), -1);
    EXPECT_EQ(r.getCodRepresentanteFornec(), QStringLiteral("-1"));
    EXPECT_EQ(r.getNome(), QStringLiteral("Nenhum"));
    EXPECT_EQ(r.getEmail(), QStringLiteral("Nenhum"));
    EXPECT_EQ(r.getTelefone(), QStringLiteral("Nenhum"));
    EXPECT_EQ(r.nomeTabela(), QStringLiteral("Representante"));
    EXPECT_TRUE(r.nomeTabelaTemporaria().isEmpty());

    // This look-up finds no row but leaves the list open, which adicionar() needs: with the list
    // closed it gives -1, as the end of the test shows.
    ASSERT_EQ(r.buscarRepresentante(-1), 0);
    EXPECT_EQ(r.adicionar(), 0);
    Representante lido(-1);
    EXPECT_EQ(lido.getNome(), QStringLiteral("Nenhum"));
    EXPECT_TRUE(lido.getDataAtualizacao().isValid());
    EXPECT_EQ(r.adicionar(), -1);   // refused: the key exists

    DmQuillotra::instance().closeAllDataSets();
    // Key 5 is free, so the -1 that follows cannot come from a duplicate key.
    r.setCodRepresentante(5);
    EXPECT_EQ(r.adicionar(), -1);   // the list is closed
}

TEST_F(Representantes, ListsAndNavigation)
{
    // The rows are inserted in reverse key order, so Ana coming first later on shows that the list
    // sorts by key.
    representante(2, QStringLiteral("Bia"));
    representante(1, QStringLiteral("Ana"));
    Representante r;
    // buscarRepresentante() only opens the list and counts it, leaving the object with its initial
    // key -1. listarRepresentante() also copies the first row.
    EXPECT_EQ(r.buscarRepresentante(), 2);
    EXPECT_EQ(r.getCodRepresentante(), -1);   // nothing copied
    EXPECT_EQ(r.quantidade(), 2);
    EXPECT_EQ(r.listarRepresentante(), 2);
    EXPECT_EQ(r.getNome(), QStringLiteral("Ana"));   // by key
    // Moving the data set does not change the object. dadosRepresentante() is what copies the row
    // now current.
    r.getClientDataSet()->next();
    EXPECT_EQ(r.dadosRepresentante(), 2);
    EXPECT_EQ(r.getNome(), QStringLiteral("Bia"));
    EXPECT_EQ(Representante(7).getCodRepresentante(), 0);
    EXPECT_EQ(r.quantidade(), 0);   // that look-up closed the lists first, and found none
}

TEST_F(Representantes, CustomersByRepresentative)
{
    // This row gives customers without a representative a name to be listed under; customer 11
    // depends on it.
    representante(-1, QStringLiteral("Nenhum"));
    representante(1, QStringLiteral("Ana"));
    representante(2, QStringLiteral("Sem clientes"));
    clienteDe(-1, 1);      // the placeholder customer
    clienteDe(10, 1);
    clienteDe(11, -1);
    clienteDe(12, 99);     // no such representative
    clienteDe(13, 1, 1);   // removed

    Representante r;
    // With no list open the result is an invalid QVariant, not an empty packet.
    EXPECT_EQ(r.getData(), QVariant());   // no list open
    // Two of the five customers remain: the placeholder, the one with an unknown representative
    // and the removed one drop out. Representative 2 has no customers and gives no row either.
    EXPECT_EQ(r.buscarRepresentanteCliente(), 2);
    EXPECT_EQ(linhas(r.GetCdsRepresentanteCliente(), false),
              QStringList({QStringLiteral("Ana|C10"), QStringLiteral("Nenhum|C11")}));
    EXPECT_EQ(linhas(r.getData(), false), linhas(r.GetCdsRepresentanteCliente(), false));

    EXPECT_EQ(r.getRelatorioCliente(), 2);
    // The report differs from the list above: customer 11 keeps its row, but the name of the
    // placeholder representative is blank instead of "Nenhum".
    EXPECT_EQ(linhas(QVariant::fromValue(CriaDmRepresentantes().sqlRelatorioCliente.cds.data()), true),
              QStringList({QStringLiteral("Ana|C10|750.25"), QStringLiteral("|C11|750.25")}));

    r.listarRepresentante();
    EXPECT_EQ(r.getData().value<ds::DataPacket>().recordCount(), 3);   // the representatives come first

    // With every customer removed the report is empty, which gives 0 and not an error code.
    testsupport::exec(banco(), QStringLiteral("UPDATE CLIENTE SET REMOVIDO = 1"));
    EXPECT_EQ(r.getRelatorioCliente(), 0);
}

// Customer 7 holds four permits around the expiry boundary, and removed customer 8 holds one that
// would count as expired. The customers are inserted before the permits that refer to them.
class Alvaras : public produtostest::Catalogo
{
protected:
    void SetUp() override
    {
        Catalogo::SetUp();
        cliente(7);
        cliente(8, {{QStringLiteral("REMOVIDO"), 1}});
        const QDate hoje = QDate::currentDate();
        alvara(1, 7, hoje);               // expires today: still valid
        alvara(2, 7, hoje.addDays(-1));   // expired yesterday
        alvara(3, 7, SemData);            // no date: expired
        alvara(4, 7, hoje.addDays(30));
        alvara(5, 8, SemData);            // of a removed customer
    }

    void alvara(int codigo, int cliente, const QDate &vencimento)
    {
        insere(QStringLiteral("ALVARA"), {{QStringLiteral("CODALVARA"), codigo},
                                          {QStringLiteral("CODCLIENTE"), cliente},
                                          {QStringLiteral("CODALVARAFORNEC"), QStringLiteral("A%1").arg(codigo)},
                                          {QStringLiteral("NOME"), QStringLiteral("Alvará %1").arg(codigo)},
                                          {QStringLiteral("DATAVENCIMENTO"), vencimento}});
    }
};

TEST_F(Alvaras, ExpiredPermitsOfLiveCustomers)
{
    Alvara a;
    // Of the five permits only 2 and 3 qualify: permit 1 is valid through today, 4 has 30 days
    // left, and 5 belongs to the removed customer.
    EXPECT_EQ(a.buscaAlvarasVencidos(), 2);
    EXPECT_EQ(a.getCodAlvara(), 2);
    // The return value is the position in the list, here the second row, and the object is
    // refilled from that row.
    EXPECT_EQ(a.proximo(), 2);
    EXPECT_EQ(a.getCodAlvara(), 3);
    EXPECT_EQ(a.getDataVencimento(), SemData);

    // Without a customer key the list takes in the permits of all live customers, expired or not,
    // so only permit 5 is missing.
    EXPECT_EQ(a.buscarAlvara(), 4);
    EXPECT_EQ(a.getCodAlvara(), 1);
    EXPECT_EQ(a.quantidade(), 4);
    // The constructor takes a customer key, not a permit key. Customer 8 is removed, so its list
    // is empty and the object keeps key 0.
    EXPECT_EQ(Alvara(8).quantidade(), 0);
    EXPECT_EQ(Alvara(8).getCodAlvara(), 0);

    semBanco();
    EXPECT_EQ(a.buscaAlvarasVencidos(), -1);
}

TEST_F(Alvaras, NavigationAndWriters)
{
    Alvara a(7);
    EXPECT_EQ(a.getCodAlvara(), 1);
    EXPECT_EQ(a.proximo(), 2);
    EXPECT_EQ(a.primeiro(), 1);
    // The cursor is moved in the shared data set, past the object, so that dadoAlvara() has to
    // copy the row it finds there.
    CriaDmAlvaras().sqlAlvara.cds.last();
    EXPECT_EQ(a.dadoAlvara(), 4);
    EXPECT_EQ(a.getNome(), QStringLiteral("Alvará 4"));

    a.setNome(QStringLiteral("Renovado"));
    a.setDataVencimento(QDate(2031, 1, 31));
    EXPECT_EQ(a.atualizar(), 1);
    EXPECT_EQ(coluna(QStringLiteral("SELECT NOME || '|' || DATAVENCIMENTO FROM ALVARA WHERE CODALVARA = 4")),
              QStringList{QStringLiteral("Renovado|2031-01-31")});
    a.setCodAlvara(99);
    // The update goes by the key in the object, not by the current row of the list. No permit has
    // key 99, so 0 rows change.
    EXPECT_EQ(a.atualizar(), 0);

    DmQuillotra::instance().closeAllDataSets();   // adicionar opens the list itself
    // Fields that are not set again keep the values of permit 4, among them the customer. That is
    // why customer 7 has five permits after the insert.
    a.setCodAlvara(6);
    a.setCodAlvaraFornec(QStringLiteral("A6"));
    a.setDataAtualizacao(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(a.adicionar(), 0);
    EXPECT_EQ(Alvara(7).quantidade(), 5);

    // The look-up puts the object back on permit 1, the first of the list, so remover() deletes
    // that one and not permit 6, added just before.
    ASSERT_EQ(a.buscarAlvara(7), 5);
    EXPECT_EQ(a.remover(), 0);
    EXPECT_EQ(coluna(QStringLiteral("SELECT CODALVARA FROM ALVARA ORDER BY CODALVARA")),
              QStringList({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                           QStringLiteral("6")}));

    DmQuillotra::instance().closeAllDataSets();
    // On a closed list, moving, reading and removing give 0 rather than -1.
    EXPECT_EQ(a.primeiro(), 0);
    EXPECT_EQ(a.dadoAlvara(), 0);
    EXPECT_EQ(a.remover(), 0);
}

} // namespace
