// The conditions cascade under the policies of the order screen, the
// fast-sending dialog and the conditions form for imported files.
#include "CascataFalsa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace cascatateste;
using condicoes::CascataCondicoes;
using condicoes::PoliticaCascata;

// "customer/destination/branch/class/payment", the focused box (and
// whether its list is open), the disabled boxes and the typed box.
QString estado(const CascataCondicoes &c, const VisaoFalsa &v)
{
    // Gives the whole state as one line, so that a case needs a single comparison. A key of -1 is
    // a box on its placeholder: "7/1/3/5/-1" has customer, destination, branch and class chosen
    // and the payment still open.
    QString s = QStringLiteral("%1/%2/%3/%4/%5")
                    .arg(c.chave(Caixa::Cliente))
                    .arg(c.chave(Caixa::FilialDestino))
                    .arg(c.chave(Caixa::Filial))
                    .arg(c.chave(Caixa::ClasseCondicao))
                    .arg(c.chave(Caixa::CondicaoPagamento));
    // "aberta" is added only when the open list belongs to the focused box; a list open elsewhere
    // does not show in the text.
    if (v.foco)
        s += QStringLiteral(" foco=") + nomeCaixa(*v.foco) + (v.aberta == v.foco ? QStringLiteral(" aberta") : QString());
    QStringList desabilitadas;
    for (Caixa b : v.desabilitadas)
        desabilitadas << nomeCaixa(b);
    // Sorted by name so that the text does not depend on the order in which the boxes were
    // disabled.
    std::sort(desabilitadas.begin(), desabilitadas.end());
    s += QStringLiteral(" desab=") + desabilitadas.join(u',');
    // A hidden typed box leaves no trace, while a visible empty one gives "digitada=" with nothing
    // after it.
    if (!v.ocultas.contains(Caixa::CondicaoDigitada))
        s += QStringLiteral(" digitada=") + v.digitado;
    return s;
}

// One cascade with its own fake view and source. Lists and stored choices are set on it first, and
// carregar then runs the load from the customers down.
struct Execucao
{
    explicit Execucao(const PoliticaCascata &p) : cascata(p, visao, fonte)
    {
        // The typed box starts hidden, so it appears in the state only if the cascade itself shows
        // it.
        visao.ocultas.insert(Caixa::CondicaoDigitada);
    }
    QString carregar()
    {
        cascata.carregaClientes();
        return estado(cascata, visao);
    }
    // The view and the source are declared before the cascade because members are built in this
    // order and its constructor receives both.
    VisaoFalsa visao;
    FonteFalsa fonte;
    CascataCondicoes cascata;
};

// The order matters: politicas[i] is checked against esperado[i] in the first test.
const PoliticaCascata *const politicas[] = {&condicoes::politicaTelaPedido(), &condicoes::politicaEnvioRapido(),
                                            &condicoes::politicaArquivosImportados()};

// Two-row lists all the way down: the placeholder and one choice.
void listasCurtas(FonteFalsa &f)
{
    // With a single real choice per list the cascade walks down unaided to 1, 3 and 2. The payment
    // list has -2, the row for typing a code, as its only choice, so the load ends on the typed
    // box.
    f.listaDestinos.linhas = {{-1, "SELECIONE", -1}, {1, "NORMAL", 1}};
    f.listaFiliais.linhas = {{-1, "SELECIONE", -1}, {3, "SP", 1}};
    f.listaClasses.linhas = {{-1, "SELECIONE"}, {2, "PRAZO"}};
    f.listaCondicoes.linhas = {{-1, -1, "SELECIONE"}, {-2, -2, "DIGITAR"}};
}

TEST(CascataCondicoes, EachFormPicksItsRowsFromTheListsAndTheStoredChoices)
{
    struct Caso
    {
        const char *nome;
        std::function<void(Execucao &)> prepara;
        const char *esperado[3];   // order screen, fast sending, imported files
    };
    const Caso casos[] = {
        {"nothing stored", [](Execucao &) {},
         {"7/-1/-1/-1/-1 foco=FilialDestino aberta desab=Cliente",
          "7/1/3/5/-1 foco=CondicaoPagamento aberta desab=Cliente,Filial",
          "7/-1/-1/-1/-1 foco=FilialDestino aberta desab=Cliente"}},
        {"stored customer, branch of the other kind, class and condition",
         [](Execucao &e) {
             // Customer 7, branch 4, class 2, payment 16 and no typed code. No destination is
             // stored: it comes from the kind of the branch, 0 for branch 4 in `tipos`. The order
             // screen ignores the stored branch, class and payment here, fast sending keeps the
             // branch but goes to class 5 with the payment open, and the imported files form takes
             // them all.
             e.cascata.preferencias = {7, 4, 2, 16, QString()};
             e.fonte.tipos = {{4, 0}};
         },
         {"7/-1/-1/-1/-1 foco=FilialDestino aberta desab=Cliente",
          "7/0/4/5/-1 foco=CondicaoPagamento aberta desab=Cliente,Filial",
          "7/0/4/2/16 foco=CondicaoPagamento desab=Cliente"}},
        {"two-row lists and a stored typed code",
         [](Execucao &e) {
             // The stored text goes into the typed box and the payment rests on -2. The forms
             // differ only in the destination, which the imported files form leaves enabled.
             listasCurtas(e.fonte);
             e.cascata.preferencias.condicaoTextual = QStringLiteral("Z005");
         },
         {"7/1/3/2/-2 foco=CondicaoDigitada desab=Cliente,Filial,FilialDestino digitada=Z005",
          "7/1/3/2/-2 foco=CondicaoDigitada desab=Cliente,Filial,FilialDestino digitada=Z005",
          "7/1/3/2/-2 foco=CondicaoDigitada desab=Cliente,Filial digitada=Z005"}},
        {"three payment rows",
         [](Execucao &e) {
             // The rows are now -1, -2 and 15, so typing is no longer the only choice. The first
             // two forms stop on the placeholder with the list open, while the imported files form
             // moves on to 15.
             listasCurtas(e.fonte);
             e.fonte.listaCondicoes.linhas.push_back({15, 15, "30 DIAS"});
         },
         {"7/1/3/2/-1 foco=CondicaoPagamento aberta desab=Cliente,Filial,FilialDestino",
          "7/1/3/2/-1 foco=CondicaoPagamento aberta desab=Cliente,Filial,FilialDestino",
          "7/1/3/2/15 foco=CondicaoPagamento desab=Cliente,Filial"}},
        {"stored class other than FIXA, three customers",
         [](Execucao &e) {
             // With a second real customer the box is no longer locked. The order screen waits for
             // a choice, and the other two take the stored customer 8. Fast sending still ends on
             // class 5 although 2 is stored.
             e.fonte.listaClientes.linhas.push_back({8, "8 - DROGARIA"});
             e.cascata.preferencias = {8, 0, 2, 0, QString()};
         },
         {"-1/-1/-1/-1/-1 foco=Cliente aberta desab=",
          "8/1/3/5/-1 foco=CondicaoPagamento aberta desab=Filial",
          "8/-1/-1/-1/-1 foco=FilialDestino aberta desab="}},
    };
    for (const Caso &c : casos) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string(c.nome) + " / " + politicas[i]->nome);
            // A fresh cascade for each form, since `prepara` changes the lists and the stored
            // choices.
            Execucao e(*politicas[i]);
            c.prepara(e);
            EXPECT_EQ(e.carregar().toStdString(), c.esperado[i]);
        }
    }
}

TEST(CascataCondicoes, ThePlaceholderPaymentRowAndTheResetsDifferByForm)
{
    struct Caso
    {
        const PoliticaCascata *politica;
        const char *marcador;   // after choosing the payment placeholder
        int destinoAposReset3;  // remembered destination after a reset of level 3
    };
    const Caso casos[] = {
        {&condicoes::politicaTelaPedido(), "foco=CondicaoPagamento aberta digitada=0", 1},
        {&condicoes::politicaEnvioRapido(), "foco=CondicaoDigitada digitada=1", -1},
        {&condicoes::politicaArquivosImportados(), "foco=CondicaoPagamento aberta digitada=0", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.politica->nome);
        Execucao e(*c.politica);
        listasCurtas(e.fonte);
        // Two real conditions beside the placeholder and the typing row, so the test can go to a
        // real one and back.
        e.fonte.listaCondicoes.linhas.push_back({15, 15, "30 DIAS"});
        e.fonte.listaCondicoes.linhas.push_back({16, 16, "60 DIAS"});
        e.carregar();
        // A real condition first, then the placeholder.
        e.cascata.cdsTv.locate(QStringLiteral("CODFORMADECOMPRA"), ds::Value(qint64(15)));
        // Moving the row stands for the user's pick in the list, and this call reports it to the
        // cascade, so the two go in this order.
        e.cascata.escolhido(Caixa::CondicaoPagamento);
        e.cascata.cdsTv.first();
        e.cascata.escolhido(Caixa::CondicaoPagamento);
        // Here "digitada" is 1 or 0 for whether the typed box is visible, unlike in `estado`,
        // where it is the text in the box.
        const QString foco = QStringLiteral("foco=") + nomeCaixa(*e.visao.foco)
                             + (e.visao.aberta == e.visao.foco ? QStringLiteral(" aberta") : QString())
                             + QStringLiteral(" digitada=") + QString::number(!e.visao.ocultas.contains(Caixa::CondicaoDigitada));
        EXPECT_EQ(foco, QString::fromUtf8(c.marcador));

        // The remembered keys are set by hand so that each reset starts from known values,
        // whatever the choices above left behind.
        e.cascata.destinoSel = 1;
        e.cascata.filialSel = 3;
        // A reset at the class closes the class list but leaves the levels above it, destination 1
        // and branch 3, remembered in every form.
        e.cascata.setUltimosSelecionados(condicoes::NivelClasse);
        EXPECT_EQ(e.cascata.destinoSel, 1);
        EXPECT_EQ(e.cascata.filialSel, 3);
        EXPECT_FALSE(e.cascata.cdsTipoFaturamento.isActive());
        // One level higher the forms part: fast sending forgets the destination as well, and the
        // other two keep 1.
        e.cascata.setUltimosSelecionados(condicoes::NivelFilial);
        EXPECT_EQ(e.cascata.destinoSel, c.destinoAposReset3);
        // Set again because the reset before may have cleared them; otherwise the -1 expected
        // below would prove nothing.
        e.cascata.filialSel = 3;
        e.cascata.destinoSel = 1;
        e.cascata.setUltimosSelecionados(condicoes::NivelDestino);
        EXPECT_EQ(e.cascata.filialSel, -1);
        EXPECT_EQ(e.cascata.destinoSel, -1);
    }
}

// The order screen's cascade editing a stored order (emEdicao) or not.
class CascataDaTela : public CascataCondicoes
{
public:
    using CascataCondicoes::CascataCondicoes;
    // Has to be set before carregaClientes, as the mode decides which stored choices the load
    // takes.
    bool edicao = false;

protected:
    bool emEdicao() const override { return edicao; }
};

TEST(CascataCondicoes, TheOrderScreenTakesTheStoredOrderOnlyInEdition)
{
    // The second case stores payment 0 and no text: the cascade takes that as a typed code, goes
    // to -2 and shows the typed box empty, hence the bare "digitada=" at the end.
    const struct
    {
        const char *caso;
        bool edicao;
        condicoes::Preferencias preferencias;
        const char *esperado;
    } casos[] = {
        // Customer, branch and class first, the destination of the branch's
        // kind; only the destination and the branch are locked.
        {"in edition", true, {7, 4, 2, 16, QString()}, "7/0/4/2/16 foco=CondicaoPagamento desab=Filial,FilialDestino"},
        {"in edition, a typed code stored", true, {7, 4, 2, 0, QString()},
         "7/0/4/2/-2 foco=CondicaoDigitada desab=Filial,FilialDestino digitada="},
        {"a new order", false, {7, 4, 2, 16, QString()}, "7/-1/-1/-1/-1 foco=FilialDestino aberta desab=Cliente"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Built by hand instead of through Execucao, which holds a plain CascataCondicoes and
        // could not answer emEdicao from the flag.
        VisaoFalsa visao;
        visao.ocultas.insert(Caixa::CondicaoDigitada);
        FonteFalsa fonte;
        // Branch 4 is of kind 0, which gives the destination 0 in the two edition cases.
        fonte.tipos = {{4, 0}};
        CascataDaTela cascata(condicoes::politicaTelaPedido(), visao, fonte);
        cascata.edicao = c.edicao;
        cascata.preferencias = c.preferencias;
        cascata.carregaClientes();
        EXPECT_EQ(estado(cascata, visao).toStdString(), c.esperado);
        EXPECT_EQ(visao.linhas, 8);
    }
}

TEST(CascataCondicoes, TheSameClassAgainAndTheRememberedConditionDifferByForm)
{
    struct Caso
    {
        const PoliticaCascata *politica;
        int condicaoAposReset5;   // remembered payment condition after a reset of level 5
        int classeDeNovo;         // remembered class after the same class is chosen again
    };
    const Caso casos[] = {
        {&condicoes::politicaTelaPedido(), 15, -1},
        {&condicoes::politicaEnvioRapido(), -1, 2},
        {&condicoes::politicaArquivosImportados(), -1, 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.politica->nome);
        Execucao e(*c.politica);
        listasCurtas(e.fonte);
        e.fonte.listaCondicoes.linhas.push_back({15, 15, "30 DIAS"});
        e.fonte.listaCondicoes.linhas.push_back({16, 16, "60 DIAS"});
        e.carregar();
        e.cascata.cdsTv.locate(QStringLiteral("CODFORMADECOMPRA"), ds::Value(qint64(15)));
        e.cascata.escolhido(Caixa::CondicaoPagamento);
        // The checks below look for a condition being kept or lost, so they mean something only if
        // 15 was really remembered first.
        ASSERT_EQ(e.cascata.condicaoSel, 15);

        // The same class again: the order screen drops the payment list
        // down on its placeholder and forgets the class; the others load
        // the list again, which starts on its placeholder.
        e.cascata.escolhido(Caixa::ClasseCondicao);
        EXPECT_EQ(e.cascata.classeSel, c.classeDeNovo);
        EXPECT_EQ(e.cascata.chave(Caixa::CondicaoPagamento), -1);
        // Uses the last list opened, so it holds whether the list was dropped down again or loaded
        // again.
        EXPECT_EQ(e.visao.ultimaAberta, Caixa::CondicaoPagamento);

        // The step above left the payment on its placeholder. Both the row and the remembered key
        // go back to 15, so the reset starts from the same state in each form.
        e.cascata.cdsTv.locate(QStringLiteral("CODFORMADECOMPRA"), ds::Value(qint64(15)));
        e.cascata.condicaoSel = 15;
        e.cascata.setUltimosSelecionados(condicoes::NivelCondicao);
        EXPECT_EQ(e.cascata.condicaoSel, c.condicaoAposReset5);
        EXPECT_FALSE(e.cascata.cdsTv.isActive());
        // A reset one level higher clears the condition in the order screen too, which had kept 15
        // through the reset of the payment level.
        e.cascata.setUltimosSelecionados(condicoes::NivelClasse);
        EXPECT_EQ(e.cascata.condicaoSel, -1);
    }
}

TEST(CascataCondicoes, ChecksRefuseInOrderAndTheTypedCodeIsNormalised)
{
    // Nothing loaded.
    {
        // With no customers loaded the check stops at the customer, and the single warning shows
        // that the later boxes were not reported.
        Execucao e(condicoes::politicaEnvioRapido());
        EXPECT_FALSE(e.cascata.verificarOpcoes());
        EXPECT_EQ(e.visao.avisos, QStringList{QStringLiteral("Nenhum cliente disponível!")});
    }
    struct Caso
    {
        const PoliticaCascata *politica;
        const char *digitado;
        bool aceito;
        const char *aviso;   // empty: none
        int condicao;        // stored payment condition
        const char *armazenado;
    };
    // A typed number is padded to three digits after a "Z": "1" becomes "Z001" and "12" becomes
    // "Z012". "Z000" is refused without a warning, yet it stays in the choices. The two forms word
    // the empty-code warning differently, in the case of one letter.
    const Caso casos[] = {
        {&condicoes::politicaEnvioRapido(), "", false, "Digite um valor para a Condição de pagamento!", -1, ""},
        {&condicoes::politicaEnvioRapido(), "1", true, "", -1, "Z001"},
        {&condicoes::politicaEnvioRapido(), "Z000", false, "", -1, "Z000"},
        {&condicoes::politicaArquivosImportados(), "", false, "Digite um valor para a condição de pagamento!", -1, ""},
        {&condicoes::politicaArquivosImportados(), "12", true, "", -1, "Z012"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.politica->nome) + " '" + c.digitado + "'");
        Execucao e(*c.politica);
        e.cascata.preferencias = {7, 4, 2, 0, QString()};
        e.fonte.tipos = {{4, 0}};
        // The source knows the codes in their short form, without the "Z" or the padding.
        e.fonte.validas = {QStringLiteral("1"), QStringLiteral("12")};
        e.carregar();
        // Only the row moves and escolhido is not called, so verificarOpcoes has to go by the
        // current row. On the placeholder it turns to the typed text.
        e.cascata.cdsTv.first();   // the placeholder
        e.visao.digitado = QString::fromUtf8(c.digitado);
        EXPECT_EQ(e.cascata.verificarOpcoes(), c.aceito);
        EXPECT_EQ(e.visao.avisos.join(u'|'), QString::fromUtf8(c.aviso));
        const condicoes::Escolhas x = e.cascata.escolhas();
        // Fast sending typing "1" gives "7/4/5/-1/Z001": it loads class 5 in spite of the stored
        // 2, while the imported files form keeps 2. The payment stays -1 because the code is held
        // apart from it.
        EXPECT_EQ(QStringLiteral("%1/%2/%3/%4/%5").arg(x.cliente).arg(x.filial).arg(x.classe).arg(x.condicao).arg(x.condicaoDigitada),
                  QStringLiteral("7/4/%1/%2/%3").arg(c.politica == &condicoes::politicaEnvioRapido() ? 5 : 2).arg(c.condicao)
                      .arg(QString::fromUtf8(c.armazenado)));
    }

    // A branch placeholder is refused before the payment; reading the
    // payment from the file skips its check.
    Execucao e(condicoes::politicaArquivosImportados());
    e.cascata.preferencias = {7, 4, 2, 0, QString()};
    e.fonte.tipos = {{4, 0}};
    e.carregar();
    e.cascata.lerCondicaoDoArquivo = true;
    // The payment list is closed altogether, so this call can pass only if the payment is left out
    // of the check.
    e.cascata.cdsTv.close();
    EXPECT_TRUE(e.cascata.verificarOpcoes());
    e.cascata.cdsFilial.first();
    EXPECT_FALSE(e.cascata.verificarOpcoes());
    // Comparing the whole list also shows that the accepted call before it gave no warning.
    EXPECT_EQ(e.visao.avisos, QStringList{QStringLiteral("Selecione uma filial!")});
    // A refusal takes the user to the box at fault, focused and with its list open.
    EXPECT_EQ(e.visao.foco, Caixa::Filial);
    EXPECT_EQ(e.visao.aberta, Caixa::Filial);
}

} // namespace
