/*
 * Drives the order screen through its chain of choices, customer, destination branch, branch,
 * class and payment condition, and checks what each choice selects, enables, shows and stores.
 * Each test first seeds the database, because abre() already runs the chain as far as it can go
 * without the user. The tests then act through escolhido(), condicaoDigitadaEnter() or
 * setUltimosSelecionados(), and prepararPesquisa() is the step that copies the chosen condition
 * into cdsPedido. Results are read from the selection codes of the screen object and from visao,
 * which keeps recording messages, balloons and dropped lists until a test clears it.
 */
#include "TelaFixture.h"

using namespace telatest;

namespace {

class CondicoesTest : public TelaTest
{
protected:
    // The base set-up runs first because these updates only change existing rows; on missing ones
    // they would silently do nothing. The codes C1, F1 and T1 are the supplier codes that
    // TypedConditionCode later expects in the order.
    void SetUp() override
    {
        TelaTest::SetUp();
        exec("UPDATE CLIENTE SET CODCLIENTEFORNEC = 'C1' WHERE CODCLIENTE = 1");
        exec("UPDATE FILIAL SET CODFILIALFORNEC = 'F1' WHERE CODFILIAL = 1");
        exec("UPDATE TIPOFATURAMENTO SET CODTIPOFATURAMENTOFORNEC = 'T1' WHERE CODTIPOFATURAMENTO = 1");
    }

    // Returns the texts in the order shown, so a test can compare one kind of message and ignore
    // the rest. It covers everything since visao was last reset.
    QStringList mensagensDoTipo(const char *tipo) const
    {
        QStringList r;
        for (const auto &m : visao.mensagens)
            if (m.tipo == QLatin1String(tipo))
                r << m.texto;
        return r;
    }

    // Two modes of the customer: 7 (kind 3) and 9 (kind 2, its own product
    // list, with limits and a term).
    void duasCondicoes()
    {
        condicaoDoCliente(7, "Z007", "A PRAZO");
        condicaoDoCliente(9, "Z009", "LISTA", 2);
        // The discount hangs on mode 19, whose code extends Z009, while the term below hangs on
        // mode 9 itself. PurchaseModeChosenFromTheList expects both to show up when mode 9 is
        // chosen.
        formaDeCompra(19, "Z009_1", "REGRA");
        // These numbers are checked as screen text: quantities 2 and 40 become "2 / 40", and the
        // values become "1.500,00 / 99,90", which covers both the thousands dot and the decimal
        // comma.
        insere("DESCONTO", {{"CODDESCONTO", 1}, {"PRIORIDADE", 1}, {"QUANTIDADEMINIMA", 2}, {"QUANTIDADEMAXIMA", 40},
                            {"VALORMINIMO", "1500.00"}, {"VALORMAXIMO", "99.90"}});
        insere("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 1}, {"CODTIPOFATURAMENTO", -1}, {"CODFORMADECOMPRA", 19},
                                    {"CODDESCONTO", 1}});
        // The two steps 30 and 60 are expected on the screen as "30 / 60 dia(s)".
        insere("PRAZO", {{"CODPRAZO", 1}, {"PRAZOINICIAL", 30}, {"PRAZO2", 60}});
        insere("PESQUISAPRAZO", {{"CODPESQUISAPRAZO", 1}, {"CODTIPOFATURAMENTO", -1}, {"CODFORMADECOMPRA", 9},
                                 {"CODPRAZO", 1}});
    }

    // Imitates a user's pick: the list's cursor moves to the row first, then the screen is told
    // which combo changed. A failed ASSERT_TRUE leaves only this helper, so the calling test goes
    // on without the choice having been made.
    void escolhe(Controle combo, ds::DataSet &lista, const char *campo, int cod)
    {
        ASSERT_TRUE(lista.locate(QString::fromLatin1(campo), ds::Value(qint64(cod))));
        tela->escolhido(combo);
    }

    // Gives -99 for a closed or empty list, so that case can't be mistaken for -1, the placeholder
    // row, or -2, the typed-condition row.
    int chave(const ds::DataSet &lista, const char *campo)
    {
        return lista.isActive() && !lista.isEmpty() ? lista.current().asInteger(QString::fromLatin1(campo)) : -99;
    }
};

const QString kSuporte = QStringLiteral("Dúvidas, entre em contato com o responsável pelo suporte técnico!");

} // namespace

// The placeholder and one customer: that customer is taken, checked and
// locked; with two customers the list drops down on the placeholder.
TEST_F(CondicoesTest, CustomerListSelection)
{
    struct Caso { int clientes; int escolhido; bool travado; bool aberto; };
    // The order of the cases matters: the customer added for the second one stays in the database,
    // so the single-customer case has to run first.
    for (const Caso c : {Caso{1, 1, true, false}, Caso{2, -1, false, true}}) {
        if (c.clientes == 2)
            cliente(2);
        visao = {};
        TelaGravando &t = abre();
        EXPECT_EQ(visao.linhasLista[Controle::Cliente], 8);
        EXPECT_EQ(chave(t.cdsCliente, "CODCLIENTE"), c.escolhido) << c.clientes;
        EXPECT_EQ(t.clienteSel, c.escolhido);
        EXPECT_EQ(visao.habilitado(Controle::Cliente), !c.travado);
        EXPECT_EQ(visao.aberturas.contains(Controle::Cliente), c.aberto);
        // The list of the next step is open only when a customer was taken; while the placeholder
        // is current the chain stops here.
        EXPECT_EQ(t.cdsPromocao.isActive(), c.travado);
        if (c.aberto) {
            EXPECT_TRUE(visao.temFoco(Controle::Cliente));
            EXPECT_EQ(visao.ultimoStatus(), QStringLiteral("Selecione um Cliente!"));
        }
    }
}

// One customer, its default branch and one class without modes: the
// cascade runs down to the typed-condition row and shows the code box; a
// branch without price-list category warns on the way.
TEST_F(CondicoesTest, CascadeDownToTypedCondition)
{
    struct Caso { const char *uf; bool aviso; };
    for (const Caso c : {Caso{"", true}, Caso{"AC", false}}) {
        // The branch's UF decides the warning: with an empty one the price-list category isn't
        // found, with "AC" no warning appears. The chain is expected to reach the typed condition
        // in both cases.
        exec("UPDATE FILIAL SET UF = :UF WHERE CODFILIAL = 1", {{"UF", QString::fromLatin1(c.uf)}});
        visao = {};
        TelaGravando &t = abre();
        EXPECT_EQ(t.clienteSel, 1);
        EXPECT_EQ(t.destinoSel, 1);
        EXPECT_EQ(t.filialSel, 1);
        EXPECT_EQ(t.classeSel, 1);
        EXPECT_EQ(t.condicaoSel, -2);
        EXPECT_EQ(t.cdsFilial.recordCount(), 2); // the placeholder and the default branch
        for (Controle k : {Controle::Cliente, Controle::FilialDestino, Controle::Filial, Controle::F11})
            EXPECT_FALSE(visao.habilitado(k));
        EXPECT_TRUE(visao.visivel(Controle::CondicaoDigitada));
        EXPECT_FALSE(visao.visivel(Controle::CondicaoPagamento));
        EXPECT_TRUE(visao.temFoco(Controle::CondicaoDigitada));
        // The label's shortcut has to follow the swap of controls, otherwise it would lead to the
        // hidden combo.
        EXPECT_EQ(visao.atalhos[Controle::RotuloCondicao], Controle::CondicaoDigitada);
        EXPECT_EQ(visao.ultimoStatus(), QStringLiteral("Informe uma Condição de pagamento!"));
        const QStringList esperado = c.aviso ? QStringList{QStringLiteral("Não existe categoria lista de preços "
                                                                          "cadastrada para a filial \r\r\nFILIAL 1\r\r\n")
                                                           + kSuporte}
                                             : QStringList{};
        EXPECT_EQ(mensagensDoTipo("AVIS"), esperado) << c.uf;
    }
}

// The typed code: a short text shows a hint for 5 s; two characters or more
// are taken, normalised, and written into the order by the search
// preparation.
TEST_F(CondicoesTest, TypedConditionCode)
{
    // Exactly one of dica and formaDeCompra is set in each case: a refused text has a hint, an
    // accepted one has the normalised code.
    struct Caso { const char *texto; const char *dica; const char *formaDeCompra; };
    // Length is judged without the outer blanks, so " 7 " counts as one character and is refused.
    // Accepted texts become Z plus three digits: "05" is padded to Z005, "123" gives Z123, and
    // "z001" only has its letter raised.
    const Caso casos[] = {
        {"5", "A Condição de pagamento deve ter dois ou quatro dígitos.", nullptr},
        {" 7 ", "A Condição de pagamento deve ter dois ou quatro dígitos.", nullptr},
        {"", "Digite a Condição de pagamento e pressione a tecla \"Enter\"", nullptr},
        {"05", nullptr, "Z005"},
        {"123", nullptr, "Z123"},
        {"z001", nullptr, "Z001"},
    };
    TelaGravando &t = abre();
    for (const Caso &c : casos) {
        visao.baloes.clear();
        // One screen serves all the cases, so the search box and the limits are first set to
        // values the handler must change. Without this, a result left by the previous case could
        // pass as the new one.
        visao.setHabilitado(Controle::Pesquisa, false);
        visao.setTexto(Controle::LimiteItens, "9 / 9");
        visao.setTexto(Controle::CondicaoDigitada, QString::fromLatin1(c.texto));
        t.condicaoDigitadaEnter();
        if (c.dica) {
            ASSERT_EQ(visao.baloes.size(), 1) << c.texto;
            EXPECT_EQ(visao.baloes[0].controle, Controle::CondicaoDigitada);
            EXPECT_EQ(visao.baloes[0].texto, QString::fromUtf8(c.dica));
            EXPECT_EQ(visao.baloes[0].ms, 5000);
            EXPECT_EQ(visao.texto(Controle::LimiteItens), QStringLiteral("0 / 0"));
            EXPECT_FALSE(visao.habilitado(Controle::Pesquisa));
            continue;
        }
        EXPECT_TRUE(visao.baloes.isEmpty()) << c.texto;
        EXPECT_TRUE(visao.habilitado(Controle::Pesquisa));
        EXPECT_TRUE(visao.temFoco(Controle::Pesquisa));
        // Enter only accepts the code; the order's fields are checked after this call because it
        // is what writes them.
        t.prepararPesquisa();
        const auto f = [&](const char *n) { return t.cdsPedido.fieldByName(QString::fromLatin1(n)).asString(); };
        EXPECT_EQ(f("FORMADECOMPRA"), QString::fromLatin1(c.formaDeCompra));
        EXPECT_EQ(t.condicaoDigitadaNormalizada(), QString::fromLatin1(c.formaDeCompra));
        const QStringList valores{f("CODCLIENTE"), f("CODCLIENTEFORNEC"), f("CODFILIAL"), f("CODFILIALFORNEC"),
                                  f("CODTIPOFATURAMENTO"), f("CODTIPOFATURAMENTOFORNEC"), f("CODFORMACOMPRA"),
                                  f("CODFORMADECOMPRAFORNEC")};
        // A typed condition lives in FORMADECOMPRA alone: the mode code stays -1 and its supplier
        // code empty, while customer, branch and billing type carry both of their codes.
        EXPECT_EQ(valores, QStringList({"1", "C1", "1", "F1", "1", "T1", "-1", ""}));
    }
    // The customer has no default condition: said once for this customer.
    EXPECT_EQ(mensagensDoTipo("AVIS").filter("padrão"),
              QStringList{QStringLiteral("A condição de pagamento padrão para o cliente \"C1 - CLIENTE 1\" não foi "
                                         "definida!\r\n")
                          + kSuporte});

    // Entering the box shows the same hint; leaving it cancels it.
    visao.baloes.clear();
    visao.setTexto(Controle::CondicaoDigitada, QString());
    t.entrarCondicaoDigitada();
    ASSERT_EQ(visao.baloes.size(), 1);
    EXPECT_EQ(visao.baloes[0].texto, QStringLiteral("Digite a Condição de pagamento e pressione a tecla \"Enter\""));
    t.sairCondicaoDigitada();
    EXPECT_EQ(visao.baloesCancelados.last(), Controle::CondicaoDigitada);
}

// A mode from the list: own-list mark, discount list, term and limits, the
// initial search; the same mode again only searches again; -1 clears.
TEST_F(CondicoesTest, PurchaseModeChosenFromTheList)
{
    duasCondicoes();
    TelaGravando &t = abre();
    // The two modes plus the placeholder (-1) and the typed-condition row (-2). With real modes to
    // pick from, the screen drops the list down and stays on -1.
    EXPECT_EQ(t.cdsTV.recordCount(), 4);
    EXPECT_TRUE(visao.aberturas.contains(Controle::CondicaoPagamento));
    EXPECT_EQ(t.condicaoSel, -1);

    struct Caso { int cod; bool propria; const char *itens; const char *valores; const char *prazo; };
    // Mode 9 comes first so that mode 7, which has no discount or term, also proves that the
    // earlier limits, term and own-list mark are cleared.
    const Caso casos[] = {
        {9, true, "2 / 40", "1.500,00 / 99,90", "30 / 60 dia(s)"},
        {7, false, "0 / 0", "0,00 / 0,00", ""},
    };
    for (const Caso &c : casos) {
        visao.status.clear();
        t.buscas.clear();
        escolhe(Controle::CondicaoPagamento, t.cdsTV, "CODFORMADECOMPRA", c.cod);
        EXPECT_EQ(t.condicaoSel, c.cod);
        EXPECT_EQ(t.listaPropria, c.propria);
        EXPECT_EQ(visao.marcado(Controle::ExibirTodos), c.propria);
        EXPECT_TRUE(visao.habilitado(Controle::ExibirTodos));
        EXPECT_EQ(visao.texto(Controle::LimiteItens), QString::fromLatin1(c.itens));
        EXPECT_EQ(visao.texto(Controle::LimiteValor), QString::fromLatin1(c.valores));
        EXPECT_EQ(visao.texto(Controle::Prazo), QString::fromUtf8(c.prazo));
        EXPECT_EQ(visao.dicas[Controle::Prazo], QString::fromUtf8(c.prazo));
        // Two status texts are expected: the wait notice while the discounts load, then the prompt
        // for a product. Their presence is what tells a full load from a plain new search further
        // down.
        ASSERT_EQ(visao.status.size(), 2);
        EXPECT_EQ(visao.status[0].texto, QStringLiteral("Carregando os descontos para a condição de pagamento selecionada..."));
        EXPECT_EQ(visao.status[0].rodape, QStringLiteral("Aguarde o processamento..."));
        EXPECT_EQ(visao.status[1].texto, QStringLiteral("Informe a descrição ou o código do produto!"));
        EXPECT_TRUE(visao.habilitado(Controle::F11));
        EXPECT_TRUE(visao.temFoco(Controle::Pesquisa));
        EXPECT_EQ(t.buscas, QList<int>{5});
        EXPECT_TRUE(t.marcaCondicaoAlterada);
    }

    visao.status.clear();
    // Cleared by hand because the loop left it true; it must stay false when the same mode is
    // picked again.
    t.marcaCondicaoAlterada = false;
    escolhe(Controle::CondicaoPagamento, t.cdsTV, "CODFORMADECOMPRA", 7);
    EXPECT_TRUE(visao.status.isEmpty()); // the discount list is not built again
    // The loop cleared the searches before mode 7, so the first 5 is from that choice and the
    // second from this repeat.
    EXPECT_EQ(t.buscas, QList<int>({5, 5}));
    EXPECT_FALSE(t.marcaCondicaoAlterada);

    escolhe(Controle::CondicaoPagamento, t.cdsTV, "CODFORMADECOMPRA", -1);
    EXPECT_EQ(t.condicaoSel, -1);
    EXPECT_FALSE(visao.habilitado(Controle::F11));
    EXPECT_FALSE(visao.habilitado(Controle::ExibirTodos));
    EXPECT_FALSE(t.listaPropria);

    // The search preparation takes the mode into the order and makes the
    // discount controller once there is a mode.
    escolhe(Controle::CondicaoPagamento, t.cdsTV, "CODFORMADECOMPRA", 9);
    t.prepararPesquisa();
    EXPECT_EQ(t.cdsPedido.fieldByName("CODFORMACOMPRA").asInteger(), 9);
    EXPECT_EQ(t.cdsPedido.fieldByName("CODFORMADECOMPRAFORNEC").asString(), QStringLiteral("Z009"));
    EXPECT_NE(t.controladorDesconto, nullptr);
    EXPECT_TRUE(mensagensDoTipo("AVIS").filter("padrão").isEmpty()); // a mode is chosen: no default needed
}

// The same class chosen again: with the two placeholder rows the typed row
// is taken again; with a longer list it drops down and the class is
// forgotten.
TEST_F(CondicoesTest, SameClassChosenAgain)
{
    struct Caso { bool comModos; int classe; int condicao; bool aberta; };
    for (const Caso c : {Caso{false, 1, -2, false}, Caso{true, -1, -1, true}}) {
        if (c.comModos)
            duasCondicoes();
        visao = {};
        TelaGravando &t = abre();
        // Opening the screen may already have dropped the list down, so those records are removed
        // to see only what the repeated choice does.
        visao.aberturas.clear();
        // No row is located first: the class list still stands on the class taken at opening,
        // which makes this a repeat of the same choice.
        t.escolhido(Controle::ClasseCondicao);
        EXPECT_EQ(t.classeSel, c.classe) << c.comModos;
        EXPECT_EQ(chave(t.cdsTV, "CODFORMADECOMPRA"), c.condicao);
        EXPECT_EQ(visao.aberturas.contains(Controle::CondicaoPagamento), c.aberta);
        EXPECT_EQ(visao.visivel(Controle::CondicaoDigitada), !c.aberta);
        if (c.aberta) {
            EXPECT_TRUE(visao.temFoco(Controle::CondicaoPagamento));
            EXPECT_EQ(visao.ultimoStatus(), QStringLiteral("Selecione uma Condição de pagamento!"));
        }
    }
}

// Each reset level forgets its step and every later one.
TEST_F(CondicoesTest, ResetsByLevel)
{
    duasCondicoes();
    // At level 3, for example, customer and destination keep code 1, while branch, class and
    // condition go back to -1.
    for (int nivel = 1; nivel <= 5; ++nivel) {
        visao = {};
        TelaGravando &t = abre();
        escolhe(Controle::CondicaoPagamento, t.cdsTV, "CODFORMADECOMPRA", 9);
        // Shown on purpose, since choosing mode 9 leaves the combo in use; the reset must hide the
        // box and bring the combo back.
        visao.setVisivel(Controle::CondicaoDigitada, true);
        t.setUltimosSelecionados(nivel);
        EXPECT_EQ(t.clienteSel, nivel <= 1 ? -1 : 1) << nivel;
        EXPECT_EQ(t.destinoSel, nivel <= 2 ? -1 : 1) << nivel;
        EXPECT_EQ(t.filialSel, nivel <= 3 ? -1 : 1) << nivel;
        EXPECT_EQ(t.classeSel, nivel <= 4 ? -1 : 1) << nivel;
        // Level 5 closes the list of conditions but keeps the chosen code, so 9 survives there and
        // is lost at levels 1 to 4.
        EXPECT_EQ(t.condicaoSel, nivel < 5 ? -1 : 9) << nivel;
        // A list closes together with the selection made from it, so at level 3 cdsPromocao stays
        // open while cdsFilial and cdsTipoFaturamento are closed.
        EXPECT_EQ(t.cdsPromocao.isActive(), nivel > 2) << nivel;
        EXPECT_EQ(t.cdsFilial.isActive(), nivel > 3) << nivel;
        EXPECT_EQ(t.cdsTipoFaturamento.isActive(), nivel > 4) << nivel;
        EXPECT_FALSE(t.cdsTV.isActive());
        EXPECT_FALSE(visao.visivel(Controle::CondicaoDigitada));
        EXPECT_TRUE(visao.visivel(Controle::CondicaoPagamento));
        EXPECT_FALSE(visao.habilitado(Controle::Pesquisa));
        EXPECT_FALSE(visao.habilitado(Controle::BuscaEAN13));
        EXPECT_EQ(visao.texto(Controle::TextoFiltro), QStringLiteral(" Todos os produtos "));
        EXPECT_EQ(visao.texto(Controle::LimiteItens), QStringLiteral("0 / 0"));
        EXPECT_EQ(visao.texto(Controle::LimiteValor), QStringLiteral("0,00 / 0,00"));
        EXPECT_EQ(visao.texto(Controle::Prazo), QString());
    }
}

// After the conditions were applied, the items are checked again only when
// the customer, branch or condition changed since the last preparation.
TEST_F(CondicoesTest, ItemsCheckedAgainWhenTheConditionChanges)
{
    duasCondicoes();
    insere("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 2}, {"DESCRICAO", "BOLETO"}});
    condicaoDoCliente(8, "Z008", "BOLETO 30", 3, 1, 2);
    TelaGravando &t = abre();
    EXPECT_TRUE(visao.aberturas.contains(Controle::ClasseCondicao)); // two classes: the user chooses
    escolhe(Controle::ClasseCondicao, t.cdsTipoFaturamento, "CODTIPOFATURAMENTO", 1);
    escolhe(Controle::CondicaoPagamento, t.cdsTV, "CODFORMADECOMPRA", 7);
    struct Passo { const char *acao; int reverificacoes; int formaCompra; };
    // The first preparation checks the items once and the second finds nothing changed. Choosing
    // class 2 and then condition 8 leaves the count at 1 and the order on mode 7 until the next
    // preparation, which raises the count to 2 and stores 8. Picking 8 again changes nothing, so
    // the last preparation leaves it at 2.
    const Passo passos[] = {
        {"preparar", 1, 7},
        {"preparar", 1, 7},
        {"classe 2", 1, 7},
        {"condicao 8", 1, 7},
        {"preparar", 2, 8},
        {"condicao 8", 2, 8}, // the same condition again
        {"preparar", 2, 8},
    };
    for (const Passo &p : passos) {
        const QString acao = QString::fromLatin1(p.acao);
        if (acao == u"preparar")
            t.prepararPesquisa();
        else if (acao == u"classe 2")
            escolhe(Controle::ClasseCondicao, t.cdsTipoFaturamento, "CODTIPOFATURAMENTO", 2);
        else
            escolhe(Controle::CondicaoPagamento, t.cdsTV, "CODFORMADECOMPRA", 8);
        EXPECT_EQ(t.reverificacoes, p.reverificacoes) << p.acao;
        EXPECT_EQ(t.cdsPedido.fieldByName("CODFORMACOMPRA").asInteger(), p.formaCompra) << p.acao;
    }
    // The new class reaches the order too, by the same preparation that stored mode 8.
    EXPECT_EQ(t.cdsPedido.fieldByName("CODTIPOFATURAMENTO").asInteger(), 2);
}
