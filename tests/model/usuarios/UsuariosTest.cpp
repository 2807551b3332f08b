/*
 * Checks how a user table is loaded, searched and updated, against a test database. Rows enter by
 * direct insert, by a load file or through the object's own setters; results are read back through
 * the getters, by plain SQL and in Utils::codLicenca, which exibirUsuario() fills. Objects share
 * one set of open data, so a call on one can move what another reads, and adicionarUsuario() works
 * only once a query has opened that data.
 */
#include "model/usuarios/Usuarios.h"

#include "model/common/ModelTestFixture.h"

namespace {

class Usuarios : public modeltest::ModelTest
{
protected:
    // The defaults give a row that counts as valid as long as licenca and proximo are above zero.
    // Passing an empty QVariant as removido stores NULL, which is a different case from 0.
    void usuario(int codigo, int licenca, int proximo, const QVariant &removido = 0, const QVariant &layout = QVariant(),
                 const QVariant &mascara = QVariant())
    {
        testsupport::insert(banco(), QStringLiteral("USUARIO"),
                        {{QStringLiteral("CODUSUARIO"), codigo},
                         {QStringLiteral("NOMEUSUARIO"), QStringLiteral("U%1").arg(codigo)},
                         {QStringLiteral("CODLICENCA"), licenca},
                         {QStringLiteral("NUMPROXPEDIDO"), proximo},
                         {QStringLiteral("REMOVIDO"), removido},
                         {QStringLiteral("CODLAYOUT"), layout},
                         {QStringLiteral("MASCARAARQUIVOPEDIDO"), mascara}});
    }

    // Reads the number by SQL, past any Usuario object, so a test can tell a change in memory from
    // one that reached the table.
    int proximoGravado(int codigo)
    {
        return testsupport::scalar(banco(), QStringLiteral("SELECT NUMPROXPEDIDO FROM USUARIO WHERE CODUSUARIO = %1").arg(codigo))
            .toInt();
    }
};

TEST_F(Usuarios, LoadFileThroughImportaCarga)
{
    usuario(1, 77, 50);   // stored before the load with a greater next number
    // The first line fills its last field with text and the second leaves it empty; both load. The
    // second also has a date without a time and arrives already marked as removed.
    const QString arquivo = arquivoCarga(
        QStringLiteral("Usuario_D"),
        {QStringLiteral("1|Ana|segredo|2|01/03/2024 09:30:00|77|41|0|C:/Pedidos/Ana|C:/Retornos/Ana|sobra"),
         QStringLiteral("2|Bia||1|01/03/2024|78|5|1|||")});
    Usuario u;
    ASSERT_EQ(importa(u, arquivo), 0) << logImportacao().toStdString();

    const QList<QVariantList> linhas = testsupport::rows(
        banco(), QStringLiteral("SELECT CODUSUARIO, NOMEUSUARIO, SENHA, TIPOUSUARIO, DATAATUALIZACAO, CODLICENCA,"
                                " NUMPROXPEDIDO, REMOVIDO, DIRETORIOPEDIDO FROM USUARIO ORDER BY CODUSUARIO"));
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0][1].toString(), QStringLiteral("Ana"));
    EXPECT_EQ(linhas[0][2].toString(), QStringLiteral("segredo"));
    EXPECT_EQ(linhas[0][3].toInt(), 2);
    EXPECT_EQ(linhas[0][4].toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
    EXPECT_EQ(linhas[0][6].toInt(), 50);   // the greater of stored and loaded
    EXPECT_EQ(linhas[0][8].toString(), QStringLiteral("C:/Pedidos/Ana"));
    EXPECT_EQ(linhas[1][6].toInt(), 5);
    EXPECT_EQ(linhas[1][7].toInt(), 1);

    // Only the first is valid; its folders are held with "\".
    EXPECT_EQ(u.exibirUsuario(), 1);
    EXPECT_EQ(u.getCodUsuario(), 1);
    EXPECT_EQ(u.getNumProxPedido(), 50);
    EXPECT_EQ(u.getDiretorioPedido(), QStringLiteral("C:\\Pedidos\\Ana"));
    EXPECT_EQ(u.getDiretorioRetornos(), QStringLiteral("C:\\Retornos\\Ana"));
    // The licence comes from user 1, the only valid one, not from the 78 of the last line loaded.
    EXPECT_EQ(Utils::codLicenca, 77);
}

TEST_F(Usuarios, ALineThatDoesNotConvertStopsTheLoad)
{
    // The X stands where the user type, a number, is expected.
    const QString arquivo = arquivoCarga(QStringLiteral("Usuario_D"),
                                         {QStringLiteral("1|Ana||1|01/03/2024|77|41|0|||"),
                                          QStringLiteral("2|Bia||X|01/03/2024|78|5|0|||"),
                                          QStringLiteral("3|Cid||1|01/03/2024|79|5|0|||")});
    Usuario u;
    EXPECT_EQ(importa(u, arquivo), -1);
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODUSUARIO FROM USUARIO")), QStringList{QStringLiteral("1")});
}

TEST_F(Usuarios, ValidUsersAndTheFirstOneReturned)
{
    Usuario u;
    EXPECT_EQ(u.exibirUsuario(), 0);
    EXPECT_EQ(Utils::codLicenca, 0);
    usuario(5, 90, 10);
    usuario(3, 91, 20);
    // Invisible: next number 0, removed, no licence, removal unknown.
    usuario(6, 92, 0);
    usuario(7, 93, 1, 1);
    usuario(8, 0, 1);
    // In SQL, NULL = 0 is not true, so a row with unknown removal drops out just like a removed
    // one.
    usuario(9, 94, 1, QVariant());
    EXPECT_EQ(u.exibirUsuario(), 2);
    EXPECT_EQ(u.quantidadeUsuario(), 2);
    // Without ORDER BY the database chooses which valid row comes first. The expected licence is
    // therefore asked with the same condition instead of assuming 90 or 91.
    const int primeiro = testsupport::scalar(banco(), QStringLiteral("SELECT FIRST 1 CODLICENCA FROM USUARIO WHERE"
                                                                 " NUMPROXPEDIDO > 0 AND CODLICENCA > 0 AND REMOVIDO = 0"))
                             .toInt();
    EXPECT_EQ(Utils::codLicenca, primeiro);
    EXPECT_EQ(u.getCodLicenca(), primeiro);
    for (int invisivel : {6, 7, 8, 9})
        EXPECT_EQ(u.dadosUsuario(invisivel), 0) << invisivel;
    EXPECT_EQ(u.dadosUsuario(3), 1);
    EXPECT_EQ(u.getNumProxPedido(), 20);
    // The constructor that takes a code loads that row at once; a Usuario built without one holds
    // code -1.
    Usuario carregado(5);
    EXPECT_EQ(carregado.getCodLicenca(), 90);
    EXPECT_EQ(Usuario().getCodUsuario(), -1);
}

TEST_F(Usuarios, TwoObjectsShareTheCursor)
{
    usuario(1, 90, 10);
    usuario(2, 91, 20);
    Usuario a, b;
    EXPECT_EQ(a.getCurrentDm(), b.getCurrentDm());
    ASSERT_EQ(a.exibirUsuario(), 2);
    EXPECT_EQ(a.next(), 2);
    EXPECT_EQ(b.dadosUsuario(1), 1);
    EXPECT_EQ(a.getRecordCount(), 1);   // the look-up of b reopened what a reads
    // a had moved on with next(), yet now stands on record 1 without a call of its own. Code that
    // walks the users must not look one up through another object on the way.
    EXPECT_EQ(a.getCurrentCds()->recNo(), 1);
}

TEST_F(Usuarios, NextOrderNumber)
{
    usuario(1, 77, 41);
    Usuario u;
    ASSERT_EQ(u.exibirUsuario(), 1);
    EXPECT_EQ(u.proximoNumeroPedido(), 42);   // memory only
    u.incrementaNumProxPedido();
    EXPECT_EQ(u.getNumProxPedido(), 43);
    // Two steps in memory, 41 to 42 to 43, leave the table at 41.
    EXPECT_EQ(proximoGravado(1), 41);

    // The argument is added to the stored number, not to the 43 in memory: 41 + 1 = 42, then 43,
    // then 43 + 3 = 46, and the decrement gives 45. Starting from memory, the first call would
    // already have stored 44.
    EXPECT_EQ(u.atualizaProximoNumeropedido(1), 0);
    EXPECT_EQ(u.atualizaProximoNumeropedido(1), 0);   // each call reloads the stored number
    EXPECT_EQ(proximoGravado(1), 43);
    EXPECT_EQ(u.atualizaProximoNumeropedido(3), 0);
    EXPECT_EQ(proximoGravado(1), 46);
    EXPECT_EQ(u.decrementaProximoNumeroPedido(), 0);
    EXPECT_EQ(proximoGravado(1), 45);
    EXPECT_FALSE(CriaDmUsuarios().sqlUsuario.cds.isActive());   // the module's data sets are closed

    // With its only user removed, the table has no valid row; both updates report -1 and the
    // number stays at 45.
    testsupport::exec(banco(), QStringLiteral("UPDATE USUARIO SET REMOVIDO = 1"));
    EXPECT_EQ(u.atualizaProximoNumeropedido(1), -1);
    EXPECT_EQ(u.decrementaProximoNumeroPedido(), -1);
    EXPECT_EQ(proximoGravado(1), 45);
}

TEST_F(Usuarios, LayoutAndMaskOfTheFirstValidUser)
{
    Usuario u;
    // The starting values 9 and "x" show that both outputs are overwritten even when there is no
    // valid user.
    int layout = 9;
    QString mascara = QStringLiteral("x");
    u.getLayoutMascara(layout, mascara);
    EXPECT_EQ(layout, 0);
    EXPECT_TRUE(mascara.isEmpty());

    // Null columns give the same 0 and empty text as a missing user, so a caller cannot tell the
    // two apart.
    usuario(1, 77, 41);   // CODLAYOUT and the mask null
    u.getLayoutMascara(layout, mascara);
    EXPECT_EQ(layout, 0);
    EXPECT_TRUE(mascara.isEmpty());

    testsupport::exec(banco(), QStringLiteral("UPDATE USUARIO SET CODLAYOUT = 4, MASCARAARQUIVOPEDIDO = '*.PED'"));
    u.getLayoutMascara(layout, mascara);
    EXPECT_EQ(layout, 4);
    EXPECT_EQ(mascara, QStringLiteral("*.PED"));
}

TEST_F(Usuarios, AddedUserIsLiveAndCanBeRemoved)
{
    Usuario u;
    u.setCodUsuario(12);
    u.setNomeUsuario(QStringLiteral("Novo"));
    u.setTipoUsuario(1);
    u.setCodLicenca(55);
    u.setNumProxPedido(1);
    u.setDataAtualizacao(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(u.adicionarUsuario(), -1);   // nothing opened the data set
    // The query finds nobody but leaves the data set open, which is what lets the next add
    // succeed.
    EXPECT_EQ(u.exibirUsuario(), 0);
    EXPECT_EQ(u.adicionarUsuario(), 0);
    EXPECT_EQ(u.adicionarUsuario(), -1);   // the key exists
    Usuario outro;
    // No setter touched the removal mark. The look-up skips rows where it is null or 1, so finding
    // user 12 shows that the add stored it as 0.
    EXPECT_EQ(outro.dadosUsuario(12), 1);
    EXPECT_EQ(outro.getNomeUsuario(), QStringLiteral("Novo"));

    EXPECT_EQ(outro.removerUsuario(), 0);
    // The row is really deleted, not just marked in REMOVIDO.
    EXPECT_EQ(testsupport::scalar(banco(), QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toInt(), 0);
    EXPECT_EQ(outro.removerUsuario(), 0);   // nothing left to remove

    QVariant pacote;
    outro.exibirUsuario();
    outro.getData(pacote);
    EXPECT_EQ(pacote.value<ds::DataPacket>().recordCount(), 0);
}

} // namespace
