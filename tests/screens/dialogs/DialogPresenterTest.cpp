/*
 * Checks the dialogs' text and answer logic without any window. Each presenter gets its input when
 * it is built or through its answer methods, and the tests read back the texts and the current
 * answer. Answers can be changed repeatedly and the last one counts.
 */
#include "screens/dialogs/ConfirmMessagePresenter.h"
#include "screens/dialogs/MessageBoxPresenter.h"
#include "screens/dialogs/OrderSendConfirmPresenter.h"

#include <gtest/gtest.h>

using namespace screens;

TEST(ConfirmMessagePresenter, SplitsTheText)
{
    // Parts that are missing stay empty, and only an empty caption gets a default. A bar at the
    // very end closes the last part instead of opening a new one: "Título|C|P|" has no lines,
    // "Título|C|P||" has one empty line, and "a||b" keeps the empty line in the middle.
    const struct { const char *text, *caption, *header, *question; QStringList lines; } cases[] = {
        {"|Cabeçalho|Pergunta?|linha 1|linha 2", "Atenção", "Cabeçalho", "Pergunta?",
         {QStringLiteral("linha 1"), QStringLiteral("linha 2")}},
        {"Título|C|P", "Título", "C", "P", {}},
        {"Título|C|P|", "Título", "C", "P", {}},
        {"Título|C|P||", "Título", "C", "P", {QString()}},
        {"T|C|P|a||b", "T", "C", "P", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"só", "só", "", "", {}},
        {"||", "Atenção", "", "", {}},
    };
    for (const auto &c : cases) {
        const ConfirmMessagePresenter p(QString::fromUtf8(c.text));
        EXPECT_TRUE(p.shouldShow()) << c.text;
        EXPECT_EQ(p.caption(), QString::fromUtf8(c.caption)) << c.text;
        EXPECT_EQ(p.header(), QString::fromUtf8(c.header)) << c.text;
        EXPECT_EQ(p.question(), QString::fromUtf8(c.question)) << c.text;
        EXPECT_EQ(p.lines(), c.lines) << c.text;
        // Until someone answers, the result is a refusal.
        EXPECT_EQ(p.answer(), QStringLiteral("nao"));
    }
}

TEST(ConfirmMessagePresenter, Answers)
{
    // Braces are needed: with parentheses this would declare a function.
    ConfirmMessagePresenter empty{QString()};
    EXPECT_FALSE(empty.shouldShow());
    EXPECT_EQ(empty.answer(), QStringLiteral("nao"));

    ConfirmMessagePresenter p(QStringLiteral("|C|P"));
    p.answerYes();
    EXPECT_EQ(p.answer(), QStringLiteral("sim"));
    p.answerNo();
    EXPECT_EQ(p.answer(), QStringLiteral("nao"));
}

TEST(OrderSendConfirmPresenter, QuestionAndAnswer)
{
    OrderSendConfirmPresenter p(QStringLiteral("3"));
    EXPECT_EQ(p.question(), QStringLiteral("Confirma o envio de 3 pedido(s) selecionado(s)?"));
    EXPECT_EQ(p.answer(), QStringLiteral("N"));
    p.confirm();
    EXPECT_EQ(p.enviarPedido(), 1);
    EXPECT_EQ(p.answer(), QStringLiteral("S"));
    p.cancel();
    EXPECT_EQ(p.answer(), QStringLiteral("N"));
}

TEST(MessageBoxPresenter, Answers)
{
    using B = MessageBoxPresenter::Botao;
    // Ok and Sim give 0, Cancelar and Nao give 1. The order alternates between the two on a single
    // presenter, so each press has to overwrite the answer before it.
    const struct { B button; int answer; } cases[] = {{B::Cancelar, 1}, {B::Ok, 0}, {B::Nao, 1}, {B::Sim, 0}};
    MessageBoxPresenter p;
    EXPECT_EQ(p.resposta, 0);
    for (const auto &c : cases) {
        p.responder(c.button);
        EXPECT_EQ(p.resposta, c.answer);
    }
}
