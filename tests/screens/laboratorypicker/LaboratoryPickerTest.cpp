/*
 * Drives the laboratory picker's presenter without a window: it loads the laboratories, merges
 * those whose names differ only in case or trailing spaces, adds their product counts and returns
 * the chosen code as text. The ten values of the order screen become a ParametrosLaboratorio, and
 * mostraLaboratorios() or setExibirQuantidade() then fills the list. Searching, arrow keys and
 * confirmar() all work on the cursor of that one list. resultado() is "0" until confirmar()
 * succeeds and becomes "0" again after fechar().
 */
#include "LaboratoryFixture.h"

#include "foundation/utils/Erro.h"
#include "screens/laboratorypicker/presenter/LaboratoryPickerPresenter.h"

#include <Qt>

using screens::LaboratoryPickerPresenter;
using screens::ParametrosLaboratorio;

namespace {

// "code=DESCRICAO:count" of each row the grid shows.
QStringList visiveis(LaboratoryPickerPresenter &p)
{
    QStringList out;
    // The limit is the number of visible rows, so a laboratory hidden for its count of zero does
    // not appear in the result.
    for (int i = 0; i < p.linhasVisiveis(); ++i) {
        const ds::Row r = p.lista().rowAt(i);
        out << QStringLiteral("%1=%2:%3")
                   .arg(r.asInteger(QStringLiteral("CODLABORATORIO")))
                   .arg(r.asString(QStringLiteral("DESCRICAO")))
                   .arg(r.asInt64(QStringLiteral("QUANTIDADEPRODUTO")));
    }
    return out;
}

QString atual(LaboratoryPickerPresenter &p)
{
    return p.lista().current().asString(QStringLiteral("DESCRICAO"));
}

class LaboratoryPicker : public labtest::LaboratoryTest
{
protected:
    // The default works only because argumentos() is static: a default argument cannot call a
    // member that needs an object.
    ParametrosLaboratorio parametros(const QVariantList &v = argumentos())
    {
        return ParametrosLaboratorio::fromVariant(QVariant(v));
    }
};

TEST_F(LaboratoryPicker, WithoutCountsEveryLaboratoryOnceAndItsCode)
{
    LaboratoryPickerPresenter p(parametros());
    p.mostraLaboratorios(false);
    EXPECT_TRUE(p.habilitado());
    EXPECT_FALSE(p.colunaQuantidadeVisivel());
    EXPECT_FALSE(p.incluirSemProdutosVisivel());
    // ALFA, "ALFA " and alfa are one row under the first code.
    EXPECT_EQ(visiveis(p), QStringList({QStringLiteral("1=ALFA:0"), QStringLiteral("4=BETA:0"), QStringLiteral("5=CAXIAS:0")}));
    EXPECT_EQ(p.lista().current().asString(QStringLiteral("CODLABORATORIOFORNEC")), QStringLiteral("L1"));
    // Having a current row is not yet a choice; the code appears only after confirmar().
    EXPECT_EQ(p.resultado(), QStringLiteral("0"));
    p.lista().last();
    EXPECT_TRUE(p.confirmar());
    EXPECT_EQ(p.resultado(), QStringLiteral("5"));
    p.fechar();
    EXPECT_EQ(p.resultado(), QStringLiteral("0"));
}

TEST_F(LaboratoryPicker, CountsAreAddedAndZeroRowsHiddenUntilAsked)
{
    LaboratoryPickerPresenter p(parametros());
    p.mostraLaboratorios(false);
    p.setExibirQuantidade(true);
    EXPECT_TRUE(p.colunaQuantidadeVisivel());
    EXPECT_TRUE(p.incluirSemProdutosVisivel());
    EXPECT_FALSE(p.incluirSemProdutos());
    // The merged row adds up its three laboratories, 3 + 4 + 0 = 7. BETA has no products and stays
    // hidden.
    EXPECT_EQ(visiveis(p), QStringList({QStringLiteral("1=ALFA:7"), QStringLiteral("5=CAXIAS:2")}));

    p.setIncluirSemProdutos(true);
    EXPECT_EQ(visiveis(p), QStringList({QStringLiteral("1=ALFA:7"), QStringLiteral("4=BETA:0"), QStringLiteral("5=CAXIAS:2")}));
    p.setIncluirSemProdutos(false);
    EXPECT_EQ(visiveis(p).size(), 2);

    // Ticking the first box again unticks the second one.
    p.setIncluirSemProdutos(true);
    // The box is already ticked at this point, so even a repeated true reloads the list and resets
    // the other option.
    p.setExibirQuantidade(true);
    EXPECT_FALSE(p.incluirSemProdutos());
    EXPECT_EQ(visiveis(p).size(), 2);

    // Without counts each row carries 0, yet none is hidden: the zero rule applies only while the
    // counts are shown.
    p.setExibirQuantidade(false);
    EXPECT_FALSE(p.incluirSemProdutosVisivel());
    EXPECT_EQ(visiveis(p), QStringList({QStringLiteral("1=ALFA:0"), QStringLiteral("4=BETA:0"), QStringLiteral("5=CAXIAS:0")}));
}

TEST_F(LaboratoryPicker, TheTenArgumentsSelectTheCounts)
{
    // Replaces one of the ten values by position: 1 is the customer's state, 6 the discount list,
    // 8 the stock group and 9 the stock filter.
    const auto com = [](int i, const QVariant &v) {
        QVariantList a = argumentos();
        a[i] = v;
        return a;
    };
    // Each case narrows the same data. The discount list holds only product 1, so ALFA drops from
    // 7 to 1; only product 8 has stock in group 1, so CAXIAS drops from 2 to 1 and group 2 leaves
    // nothing.
    const struct
    {
        const char *caso;
        QVariantList argumentos;
        QStringList esperado;
    } casos[] = {
        {"priced for SP", argumentos(), {QStringLiteral("1=ALFA:7"), QStringLiteral("5=CAXIAS:2")}},
        {"customer of another state", com(1, QStringLiteral("MG")), {}},
        {"in the discount list", com(6, 1), {QStringLiteral("1=ALFA:1")}},
        {"with stock of group 1", com(9, 1), {QStringLiteral("5=CAXIAS:1")}},
        {"with stock of group 2", [&] {
             QVariantList a = com(9, 1);
             a[8] = 2;
             return a;
         }(), {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        LaboratoryPickerPresenter p(parametros(c.argumentos));
        p.setExibirQuantidade(true);
        EXPECT_EQ(visiveis(p), c.esperado);
        EXPECT_TRUE(p.habilitado());   // the list has rows, shown or not
        // With every row hidden the list stays enabled, but there is nothing to confirm.
        EXPECT_EQ(p.confirmar(), !c.esperado.isEmpty());
    }
}

TEST_F(LaboratoryPicker, ArgumentsAreReadInOrderAndCheckedForIntegers)
{
    // The purchase mode arrives as the text "4" and is still read as a number, whereas "nove"
    // further down throws. Nine values, or a plain string instead of a list, throw as well.
    const ParametrosLaboratorio p = parametros({10, QStringLiteral("SP"), QStringLiteral("Z1"), QStringLiteral("RJ"), 9,
                                                QStringLiteral("4"), 1, 0, 3, 1});
    EXPECT_EQ(p.tamanhoFonte, 10);
    EXPECT_EQ(p.estadoCliente, QStringLiteral("SP"));
    EXPECT_EQ(p.ctgListaPreco, QStringLiteral("Z1"));
    EXPECT_EQ(p.estadoFilial, QStringLiteral("RJ"));
    EXPECT_EQ(p.codCliente, 9);
    EXPECT_EQ(p.codFormaDeCompra, 4);
    EXPECT_EQ(p.promocao, 1);
    EXPECT_EQ(p.modo, 0);
    EXPECT_EQ(p.codGrupoEstoque, 3);
    EXPECT_EQ(p.filtrarEstoque, 1);

    QVariantList curta = argumentos();
    curta.removeLast();
    EXPECT_THROW(parametros(curta), Utils::Erro);
    QVariantList texto = argumentos();
    texto[4] = QStringLiteral("nove");
    EXPECT_THROW(parametros(texto), Utils::Erro);
    EXPECT_THROW(ParametrosLaboratorio::fromVariant(QVariant(QStringLiteral("8|SP"))), Utils::Erro);
}

TEST_F(LaboratoryPicker, IncrementalSearchIsACaseSensitivePrefix)
{
    LaboratoryPickerPresenter p(parametros());
    p.mostraLaboratorios(false);
    // The cases share one presenter and depend on their order: "be" and "Z" match nothing and stay
    // on the BETA row that the search before them reached, while an empty text goes back to the
    // first row.
    const struct
    {
        const char *texto;
        const char *linha;
    } casos[] = {
        {"CA", "CAXIAS"}, {"B", "BETA"}, {"", "ALFA"}, {"BETA", "BETA"},
        {"be", "BETA"},   // no match: the cursor stays
        {"Z", "BETA"},    {"A", "ALFA"},
    };
    for (const auto &c : casos) {
        p.pesquisar(QString::fromUtf8(c.texto));
        EXPECT_EQ(atual(p), QString::fromUtf8(c.linha)) << c.texto;
    }
    // A reload clears the search.
    p.setExibirQuantidade(true);
    EXPECT_EQ(p.textoPesquisa(), QString());
}

TEST_F(LaboratoryPicker, KeysOfTheSearchBoxAndTheHintShownOnce)
{
    using Acao = LaboratoryPickerPresenter::Acao;
    LaboratoryPickerPresenter p(parametros());
    p.mostraLaboratorios(false);
    // Down moves the cursor from ALFA to BETA and also asks the caller to focus the grid. The
    // later Down and Up go to CAXIAS and back, so BETA is current again.
    EXPECT_EQ(p.teclaPesquisa(Qt::Key_Down), Acao::FocarGrade);
    EXPECT_EQ(atual(p), QStringLiteral("BETA"));
    EXPECT_TRUE(p.consumirDica());
    EXPECT_EQ(p.teclaPesquisa(Qt::Key_Down), Acao::FocarGrade);
    EXPECT_EQ(p.teclaPesquisa(Qt::Key_Up), Acao::FocarGrade);
    EXPECT_FALSE(p.consumirDica());
    EXPECT_EQ(atual(p), QStringLiteral("BETA"));
    EXPECT_EQ(p.teclaPesquisa(Qt::Key_A), Acao::Nenhuma);
    // Return and Enter only report that the choice should be confirmed; the caller still has to
    // call confirmar() to set the result.
    EXPECT_EQ(p.teclaPesquisa(Qt::Key_Return), Acao::Confirmar);
    EXPECT_EQ(p.teclaPesquisa(Qt::Key_Enter), Acao::Confirmar);
    EXPECT_TRUE(p.confirmar());
    EXPECT_EQ(p.resultado(), QStringLiteral("4"));
}

TEST_F(LaboratoryPicker, NoLaboratoryDisablesTheList)
{
    testsupport::exec(banco(), QStringLiteral("UPDATE LABORATORIO SET REMOVIDO = 1"));
    LaboratoryPickerPresenter p(parametros());
    // An empty list has to hold up with and without counts: Return asks for nothing, a search does
    // no harm and the result stays "0".
    for (bool comQuantidade : {false, true}) {
        p.mostraLaboratorios(comQuantidade);
        EXPECT_FALSE(p.habilitado());
        EXPECT_EQ(p.linhasVisiveis(), 0);
        EXPECT_EQ(p.teclaPesquisa(Qt::Key_Return), LaboratoryPickerPresenter::Acao::Nenhuma);
        p.pesquisar(QStringLiteral("A"));
        EXPECT_FALSE(p.confirmar());
        EXPECT_EQ(p.resultado(), QStringLiteral("0"));
    }
}

TEST_F(LaboratoryPicker, FontsAndColumnWidths)
{
    // The information font is one size smaller but not below 7: 12 gives 11, while 6 and 8 both
    // give 7. Only size 10 is bold, not the larger 12.
    const struct
    {
        int tamanho;
        bool negrito;
        int informacao;
    } casos[] = {{10, true, 9}, {6, false, 7}, {8, false, 7}, {9, false, 8}, {12, false, 11}};
    for (const auto &c : casos) {
        QVariantList a = argumentos();
        a[0] = c.tamanho;
        LaboratoryPickerPresenter p(parametros(a));
        EXPECT_EQ(p.tamanhoFonte(), c.tamanho);
        EXPECT_EQ(p.negrito(), c.negrito) << c.tamanho;
        EXPECT_EQ(p.tamanhoFonteInformacao(), c.informacao) << c.tamanho;
    }
    LaboratoryPickerPresenter p(parametros());
    // The name column takes the grid width less 5: 500 - 5 = 495. Once the counts are shown their
    // 90 comes off too, which leaves 405.
    EXPECT_EQ(p.larguraColunaNome(500, 90), 495);
    p.setExibirQuantidade(true);
    EXPECT_EQ(p.larguraColunaNome(500, 90), 405);
}

} // namespace
