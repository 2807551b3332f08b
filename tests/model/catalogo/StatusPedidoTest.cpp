/*
 * Exercises StatusPedido against a real STATUSPEDIDO table: each test seeds rows with SQL helpers,
 * calls the object, then compares its return values and getters with the table read back. The data
 * sets live in the module returned by CriaDmStatusPedido(), not in the object, so a set opened
 * through the module is visible to any StatusPedido. For that reason several tests also check
 * which sets are left open or closed after a call.
 */
#include "CatalogoTestFixture.h"

#include "model/orderstatus/StatusPedido.h"

namespace {

class StatusPedidos : public catalogotest::CatalogoTest
{
protected:
    // Flattens each row to "code=description@date" so that one list comparison covers content,
    // order and row count. The CAST drops the time of day, which leaves for example
    // "101=...@1900-01-01".
    QStringList tabela()
    {
        return column(QStringLiteral("SELECT CODSTATUSPEDIDO || '=' || DESCRICAO || '@' || CAST(DATAATUALIZACAO AS DATE)"
                                     " FROM STATUSPEDIDO ORDER BY CODSTATUSPEDIDO"));
    }
    void status(int codigo, const QString &descricao)
    {
        insert(QStringLiteral("STATUSPEDIDO"), {{QStringLiteral("CODSTATUSPEDIDO"), codigo}, {QStringLiteral("DESCRICAO"), descricao}});
    }
};

TEST_F(StatusPedidos, LocalStatusesAreCreatedOnceAndExistingOnesKept)
{
    StatusPedido s;
    EXPECT_EQ(s.criaStatusDefault(), 0);
    // The date is part of the expectation: rows created by criaStatusDefault carry 1900-01-01, not
    // the day of the run.
    const QStringList quatro{QStringLiteral("101=Abaixo valor mínimo@1900-01-01"),
                             QStringLiteral("102=Acima valor máximo@1900-01-01"),
                             QStringLiteral("103=Abaixo da qtde. mínima@1900-01-01"),
                             QStringLiteral("104=Acima da qtde. máxima@1900-01-01")};
    EXPECT_EQ(tabela(), quatro);
    EXPECT_EQ(s.criaStatusDefault(), 0);   // nothing more the second time
    EXPECT_EQ(tabela(), quatro);
    EXPECT_FALSE(CriaDmStatusPedido().qryDefault.cds.isActive());

    EXPECT_EQ(s.recuperaCodigoStatus(104), 1);
    EXPECT_EQ(s.getCodStatusPedido(), 104);
    EXPECT_EQ(s.getDescricao(), QStringLiteral("Acima da qtde. máxima"));
}

TEST_F(StatusPedidos, ARowOfALocalCodeKeepsItsDescription)
{
    status(1, QStringLiteral("Novo"));
    // 102 is one of the four default codes, so this row must survive with its own text while 101,
    // 103 and 104 are added around it. Code 1 lies outside the defaults and must stay as it is.
    status(102, QStringLiteral("Outro texto"));
    StatusPedido s;
    EXPECT_EQ(s.criaStatusDefault(), 0);
    EXPECT_EQ(column(QStringLiteral("SELECT CODSTATUSPEDIDO || '=' || DESCRICAO FROM STATUSPEDIDO ORDER BY CODSTATUSPEDIDO")),
              QStringList({QStringLiteral("1=Novo"), QStringLiteral("101=Abaixo valor mínimo"), QStringLiteral("102=Outro texto"),
                           QStringLiteral("103=Abaixo da qtde. mínima"), QStringLiteral("104=Acima da qtde. máxima")}));
}

TEST_F(StatusPedidos, ARefusedInsertReachesTheCaller)
{
    // Another process adds 101 between the read and the insert.
    testsupport::immediate(banco(), QStringLiteral("CREATE EXCEPTION E_TESTE 'recusado'"));
    // The trigger refuses code 103 alone, so reading the table still works and the failure comes
    // from the insert itself.
    testsupport::immediate(banco(), QStringLiteral("CREATE TRIGGER T_TESTE FOR STATUSPEDIDO BEFORE INSERT AS"
                                                   " BEGIN IF (NEW.CODSTATUSPEDIDO = 103) THEN EXCEPTION E_TESTE; END"));
    StatusPedido s;
    EXPECT_THROW(s.criaStatusDefault(), std::exception);
    // The module outlives the failed call, so its working set has to be closed on the exception
    // path as well as after a normal return.
    EXPECT_FALSE(CriaDmStatusPedido().qryDefault.cds.isActive());
    EXPECT_EQ(s.recuperaCodigoStatus(103), 0);
}

TEST_F(StatusPedidos, LookUpClosesTheStatusDataSet)
{
    status(1, QStringLiteral("Novo"));
    StatusPedido s;
    // -1 is the code of an object that has loaded nothing, and the failed look-up of 9 below must
    // leave it there.
    EXPECT_EQ(s.getCodStatusPedido(), -1);
    EXPECT_EQ(s.recuperaCodigoStatus(9), 0);
    EXPECT_EQ(s.getCodStatusPedido(), -1);
    EXPECT_EQ(s.recuperaCodigoStatus(1), 1);
    EXPECT_EQ(s.getDescricao(), QStringLiteral("Novo"));
    EXPECT_FALSE(CriaDmStatusPedido().sqlStatusPedido.cds.isActive());
    EXPECT_EQ(s.dadosStatusPedido(), 0);   // closed again

    // Opened through the module, without any StatusPedido. The new object then loads code 1 from
    // the shared set's current row, whereas the call above returned 0 because that set was closed.
    model::abrir(CriaDmStatusPedido().sqlStatusPedido, {{"P_CODSTATUSPEDIDO", 1}});
    StatusPedido outro;
    EXPECT_EQ(outro.dadosStatusPedido(), 1);
    EXPECT_EQ(outro.getDescricao(), QStringLiteral("Novo"));
}

TEST_F(StatusPedidos, EveryStatusAsAPacketInCodeOrder)
{
    // Seeded as 7 before 1, so finding 1 in the first row of the packet proves sorting and not
    // insertion order.
    status(7, QStringLiteral("Aguardando"));
    status(1, QStringLiteral("Novo"));
    StatusPedido s;
    model::abrir(CriaDmStatusPedido().sqlStatusPedido, {{"P_CODSTATUSPEDIDO", 1}});
    EXPECT_EQ(s.getTodosStatusPedidos(), 2);
    EXPECT_FALSE(CriaDmStatusPedido().sqlStatusPedido.cds.isActive());   // the module's other lists are closed
    QVariant pacote;
    s.getData(pacote);
    const ds::DataPacket dados = pacote.value<ds::DataPacket>();
    // The packet is loaded into an independent data set, so the rows checked come from the packet
    // and not from a list still held by the module.
    ds::DataSet lido;
    lido.setData(dados);
    ASSERT_EQ(lido.recordCount(), 2);
    EXPECT_EQ(lido.rowAt(0).asInteger(QStringLiteral("CODSTATUSPEDIDO")), 1);
    EXPECT_EQ(lido.rowAt(1).asString(QStringLiteral("DESCRICAO")), QStringLiteral("Aguardando"));

    testsupport::exec(banco(), QStringLiteral("DELETE FROM STATUSPEDIDO"));
    EXPECT_EQ(s.getTodosStatusPedidos(), 0);
}

TEST_F(StatusPedidos, DataSourcesOfTheModule)
{
    StatusPedido s;
    const auto fontes = s.getListDataSourceProgramas();
    ASSERT_EQ(fontes.size(), 1);
    EXPECT_EQ(fontes[0].first, QStringLiteral("DSStatusPedido"));
    // Addresses are compared: the entry must point at the module's own data set, not at a copy of
    // it.
    EXPECT_EQ(fontes[0].second, &CriaDmStatusPedido().sqlStatusPedido.cds);
}

} // namespace
