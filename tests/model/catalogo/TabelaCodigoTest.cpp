// The three response code tables, one package each on the shared template:
// every test runs over the table of packages below.
#include "CatalogoTestFixture.h"

#include "model/responseitemstatus/StatusItemRetorno.h"
#include "model/responsestatus/StatusRetorno.h"
#include "model/responsetypes/TipoRetorno.h"

namespace {

// A code-table package: its table and its operations under their own names.
template<typename E> struct Pacote;

// Maps one package to compile-time constants so that the tests can use the same names for all
// three. #TABELA turns the table into text and the adjacent literals join, so TIPORETORNO gives
// the key column "CODTIPORETORNO"; ##E pastes the class name, so recuperar becomes
// &TipoRetorno::recuperarTipoRetorno. LISTA and COPIA are passed in because those names do not
// follow the pattern. A member that is renamed breaks the build here.
#define Q_TEST_CODIGO(E, TABELA, LISTA, COPIA)                                          \
    template<> struct Pacote<E>                                                         \
    {                                                                                   \
        static constexpr const char *tabela = #TABELA;                                  \
        static constexpr const char *chave = "COD" #TABELA;                             \
        static constexpr auto cria = &CriaDm##E;                                        \
        static constexpr auto lista = &Tdm##E::LISTA;                                   \
        static constexpr auto copia = COPIA;                                            \
        static constexpr auto recuperar = &E::recuperar##E;                             \
        static constexpr auto dados = &E::dados##E;                                     \
        static constexpr auto adicionar = &E::adicionar##E;                             \
        static constexpr auto atualizar = &E::atualizar##E;                             \
        static constexpr auto remover = &E::remover##E;                                 \
        static constexpr auto fontes = &E::getListDataSource##E;                        \
        static constexpr auto getChave = &E::getCod##E;                                 \
        static constexpr auto setChave = &E::setCod##E;                                 \
    };

// The object-to-row copy: the generic setAtributo, or StatusRetorno's own setAtributos.
template<typename E> constexpr auto setAtributo = static_cast<void (E::*)()>(&E::setAtributo);

// The cast inside setAtributo fixes the type to a void member without arguments, which picks that
// overload if there are several. StatusRetorno passes its differently named member directly.
Q_TEST_CODIGO(TipoRetorno, TIPORETORNO, qryTipoRetorno, setAtributo<TipoRetorno>)
Q_TEST_CODIGO(StatusItemRetorno, STATUSITEMRETORNO, sqlStatusItemRetorno, setAtributo<StatusItemRetorno>)
Q_TEST_CODIGO(StatusRetorno, STATUSRETORNO, sqlStatusRetorno2, &StatusRetorno::setAtributos)

template<typename E>
class TabelasDeCodigo : public catalogotest::CatalogoTest
{
protected:
    using P = Pacote<E>;

    // Writes the row straight to the table, so look-ups are tested without relying on the object's
    // own adding code.
    void linha(int codigo, const QString &descricao)
    {
        insert(QLatin1String(P::tabela), {{QLatin1String(P::chave), codigo}, {QStringLiteral("DESCRICAO"), descricao}});
    }
    QStringList tabela()
    {
        // ORDER BY 1 sorts on the first selected column, which here is the joined text and not the
        // number: "10=..." would come before "2=...". The single-digit codes used below are not
        // affected.
        return column(QStringLiteral("SELECT %1 || '=' || DESCRICAO FROM %2 ORDER BY 1").arg(QLatin1String(P::chave),
                                                                                           QLatin1String(P::tabela)));
    }
    // Fills the object only; nothing reaches the data set or the table until an operation such as
    // adicionar is called. The key setter goes through P because its name differs by package.
    static void preenche(E &e, int codigo, const QString &descricao)
    {
        (e.*P::setChave)(codigo);
        e.setDescricao(descricao);
        e.setDataAtualizacao(catalogotest::Carga);
    }
};

using Tipos = ::testing::Types<TipoRetorno, StatusItemRetorno, StatusRetorno>;
// Each test below is instantiated once per type in Tipos. The fixture is then a dependent base
// class, which is why the bodies reach its members through this-> and declare P again.
TYPED_TEST_SUITE(TabelasDeCodigo, Tipos);

TYPED_TEST(TabelasDeCodigo, LookUpByKey)
{
    using P = Pacote<TypeParam>;
    this->linha(1, QStringLiteral("Um"));
    this->linha(2, QStringLiteral("Dois"));
    TypeParam e;
    EXPECT_EQ((e.*P::getChave)(), -1);
    EXPECT_EQ((e.*P::recuperar)(2), 1);
    EXPECT_EQ((e.*P::getChave)(), 2);
    EXPECT_EQ(e.getDescricao(), QStringLiteral("Dois"));
    EXPECT_EQ(e.getDataAtualizacao(), QDateTime(QDate(2020, 1, 1), QTime(12, 0)));
    EXPECT_EQ((e.*P::dados)(), 1);

    // No such code: 0, the object as it was.
    EXPECT_EQ((e.*P::recuperar)(9), 0);
    // After the miss the object still holds code 2 while the list behind it is empty, so dados has
    // no row to copy and returns 0. Object and list can therefore disagree after a failed look-up.
    EXPECT_EQ((e.*P::getChave)(), 2);
    EXPECT_EQ(e.getDescricao(), QStringLiteral("Dois"));
    EXPECT_EQ((e.*P::dados)(), 0);

    // Every row with P_TODOS, in the module's list.
    const model::Triplo &lista = P::cria().*P::lista;
    // The list is reopened through the module, not through e, yet getCurrentCds still gives the
    // same data set because the object only refers to it.
    EXPECT_EQ(model::abrir(lista, {{"P_TODOS", model::Sim}}), 2);
    EXPECT_EQ(e.getCurrentCds(), &lista.cds);
}

TYPED_TEST(TabelasDeCodigo, AddUpdateAndRemove)
{
    using P = Pacote<TypeParam>;
    TypeParam e;
    // Adding needs an open list. The look-up of 5 that follows finds no row, but it leaves the
    // list open, and that is what lets the next adicionar succeed.
    EXPECT_EQ((e.*P::adicionar)(), -1);   // nothing opened the list
    (e.*P::recuperar)(5);
    this->preenche(e, 5, QStringLiteral("Cinco"));
    EXPECT_EQ((e.*P::adicionar)(), 0);
    EXPECT_EQ((e.*P::adicionar)(), -1);   // the key exists
    EXPECT_EQ(this->tabela(), QStringList{QStringLiteral("5=Cinco")});

    e.setDescricao(QStringLiteral("Outro"));
    // The return values follow different conventions: atualizar gives the number of rows changed,
    // while adicionar gives 0 on success and -1 on refusal.
    EXPECT_EQ((e.*P::atualizar)(), 1);
    EXPECT_EQ(this->tabela(), QStringList{QStringLiteral("5=Outro")});
    (e.*P::setChave)(6);
    EXPECT_EQ((e.*P::atualizar)(), 0);   // no such row: nothing saved
    EXPECT_EQ(this->tabela(), QStringList{QStringLiteral("5=Outro")});

    // remover returns 0 for a missing key and for a real deletion alike, so only the table
    // contents show that 5 is gone.
    EXPECT_EQ((e.*P::remover)(6), 0);
    EXPECT_EQ((e.*P::remover)(5), 0);
    EXPECT_TRUE(this->tabela().isEmpty());
}

TYPED_TEST(TabelasDeCodigo, AddWhileInsertingDoesNothing)
{
    using P = Pacote<TypeParam>;
    TypeParam e;
    (e.*P::recuperar)(5);
    this->preenche(e, 5, QStringLiteral("Cinco"));
    // append puts the data set in insert state, where adicionar returns 0 without adding a row of
    // its own. Cancelling drops the pending row, so applyUpdate has nothing to send and the table
    // stays empty.
    e.getCurrentCds()->append();
    EXPECT_EQ((e.*P::adicionar)(), 0);
    e.getCurrentCds()->cancel();
    EXPECT_EQ(e.applyUpdate(), 0);
    EXPECT_TRUE(this->tabela().isEmpty());
}

TYPED_TEST(TabelasDeCodigo, ObjectGoesIntoTheRowOnlyWhileEditing)
{
    using P = Pacote<TypeParam>;
    this->linha(1, QStringLiteral("Um"));
    TypeParam e;
    ASSERT_EQ((e.*P::recuperar)(1), 1);
    e.setDescricao(QStringLiteral("Mudado"));
    (e.*P::copia)();   // browsing: the row is not touched
    EXPECT_EQ(e.getCurrentCds()->current().asString(QStringLiteral("DESCRICAO")), QStringLiteral("Um"));
    // The copy takes effect only between edit and post, and the table changes only at applyUpdate;
    // leaving out any of these steps would keep "Um" in the table.
    e.getCurrentCds()->edit();
    (e.*P::copia)();
    e.getCurrentCds()->post();
    EXPECT_EQ(e.applyUpdate(), 0);
    EXPECT_EQ(this->tabela(), QStringList{QStringLiteral("1=Mudado")});
}

TYPED_TEST(TabelasDeCodigo, TheModuleHasNoDataSource)
{
    using P = Pacote<TypeParam>;
    TypeParam e;
    EXPECT_TRUE((e.*P::fontes)().isEmpty());
    TypeParam outro;
    // Two objects share one module, so a list opened or moved through one of them is seen by the
    // other.
    EXPECT_EQ(e.getCurrentDm(), outro.getCurrentDm());   // one module per package
}

} // namespace
