// The presenters of the order screen's dialogs, without a window.
#include "screens/order/form/DialogosPedido.h"

#include <gtest/gtest.h>

using namespace pedidotela;

// The kind is a four-letter text, and each row lists the full state it must give: one icon, and
// either the close button or the yes/no pair. One column, simNao, stands for both answer buttons
// because they appear together.
TEST(MensagemInformacao, KindsChooseIconsAndButtons)
{
    struct Caso { const char *tipo; bool aviso, info, erro, pergunta, fechar, simNao; };
    const Caso casos[] = {
        {"ERRO", false, false, true, false, true, false},
        {"AVIS", true, false, false, false, true, false},
        {"INFO", false, true, false, false, true, false},
        {"PERG", false, false, false, true, false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        MensagemInformacao m;
        m.ExibeMensagem(QString::fromLatin1(c.tipo), QStringLiteral("texto"), QStringLiteral("Pedido"));
        EXPECT_EQ(m.mensagem, QStringLiteral("texto"));
        EXPECT_EQ(m.legenda, QStringLiteral("Pedido"));
        EXPECT_EQ(m.iconeAviso, c.aviso);
        EXPECT_EQ(m.iconeInformacao, c.info);
        EXPECT_EQ(m.iconeErro, c.erro);
        EXPECT_EQ(m.iconePergunta, c.pergunta);
        EXPECT_EQ(m.botaoFechar, c.fechar);
        EXPECT_EQ(m.botaoSim, c.simNao);
        EXPECT_EQ(m.botaoNao, c.simNao);
    }
}

TEST(MensagemInformacao, OtherKindKeepsIconsButShowsClose)
{
    // Both calls go to the same object on purpose: the second must leave the question icon from
    // the first, yet swap the yes/no pair for the close button. An empty caption falls back to
    // "Atenção".
    MensagemInformacao m;
    m.ExibeMensagem(QStringLiteral("PERG"), QStringLiteral("?"), QString());
    m.ExibeMensagem(QStringLiteral("OUTRO"), QStringLiteral("!"), QString());
    EXPECT_TRUE(m.iconePergunta);
    EXPECT_TRUE(m.botaoFechar);
    EXPECT_FALSE(m.botaoSim);
    EXPECT_FALSE(m.botaoNao);
    EXPECT_EQ(m.legenda, QStringLiteral("Atenção"));
}

TEST(MensagemInformacao, AnswersByKey)
{
    struct Caso { const char *tipo; int tecla; const char *resposta; bool fecha; };
    const Caso casos[] = {
        {"PERG", Qt::Key_Escape, "N", true},
        {"PERG", Qt::Key_F11, "N", true},
        {"PERG", Qt::Key_F8, "S", true},
        {"INFO", Qt::Key_F8, "N", false}, // "F8 &Sim" hidden: nothing
        {"INFO", Qt::Key_Escape, "N", true},
        {"PERG", Qt::Key_Return, "N", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        MensagemInformacao m;
        m.ExibeMensagem(QString::fromLatin1(c.tipo), QStringLiteral("Deseja?"), QString());
        // sim() leaves "S" in resposta, so the rows that expect "N" pass only if aoMostrar()
        // resets the answer at each showing.
        m.sim(); // an answer left from an earlier showing
        m.aoMostrar();
        bool fechou = false;
        // tecla() only classifies the key. The caller records the answer with sim() and does the
        // closing, so Fechar keeps the "N" set by aoMostrar().
        switch (m.tecla(c.tecla)) {
        case MensagemInformacao::Tecla::Sim: m.sim(); fechou = true; break;
        case MensagemInformacao::Tecla::Fechar: fechou = true; break;
        case MensagemInformacao::Tecla::Nada: break;
        }
        EXPECT_EQ(m.resposta, QString::fromLatin1(c.resposta));
        EXPECT_EQ(fechou, c.fecha);
    }
}

TEST(MensagemInformacao, SizeAndCentring)
{
    // The text size grows by 80 in width and by the button height plus 60 in height: 600 + 80 =
    // 680 and 40 + 28 + 60 = 128.
    EXPECT_EQ(MensagemInformacao::tamanho(QSize(600, 40), 28), QSize(680, 128));
    EXPECT_EQ(MensagemInformacao::tamanho(QSize(100, 15), 25), QSize(180, 100));
    EXPECT_EQ(centralizar(QRect(0, 0, 800, 600), QSize(200, 100)), QPoint(300, 250));
    // Odd sizes fix the rounding: each half is cut on its own, so x is 100 + 512 - 90 = 522.
    // Halving the difference (1024 - 181 = 843) would give 421 and x = 521.
    EXPECT_EQ(centralizar(QRect(100, 50, 1024, 768), QSize(181, 101)), QPoint(100 + 512 - 90, 50 + 384 - 50));
}

TEST(MensagemPedidos, F11AndEscClose)
{
    EXPECT_TRUE(MensagemPedidos::fecha(Qt::Key_F11));
    EXPECT_TRUE(MensagemPedidos::fecha(Qt::Key_Escape));
    EXPECT_FALSE(MensagemPedidos::fecha(Qt::Key_F8));
}

TEST(MensagemValidacao, ResultAndSetting)
{
    struct Caso { int tecla; bool marcado; bool validar; const char *valor; };
    const Caso casos[] = {
        {Qt::Key_F9, false, true, "S"},
        {Qt::Key_F9, true, true, "N"},
        {Qt::Key_F11, true, false, "N"},
        {Qt::Key_Escape, false, false, "S"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tecla);
        MensagemValidacao m;
        m.aoMostrar();
        EXPECT_EQ(m.valor, QStringLiteral("N"));
        const auto t = MensagemValidacao::tecla(c.tecla);
        ASSERT_NE(t, MensagemValidacao::Tecla::Nada);
        // The key and the check box are independent: the key decides validar, the box decides
        // valor. Unmarked must actively write "S", since aoMostrar() started from "N".
        m.fechar(t == MensagemValidacao::Tecla::Validar, c.marcado);
        EXPECT_EQ(m.validar, c.validar);
        EXPECT_EQ(m.valor, QString::fromLatin1(c.valor));
    }
    EXPECT_EQ(MensagemValidacao::tecla(Qt::Key_F8), MensagemValidacao::Tecla::Nada);
    EXPECT_EQ(MensagemValidacao::titulo, QStringLiteral("Você não validou o pedido antes de enviar!"));
    EXPECT_TRUE(MensagemValidacao::texto.startsWith(QStringLiteral("  É importante efetuar a validação")));
    EXPECT_TRUE(MensagemValidacao::texto.endsWith(QStringLiteral("botão \"Finalizar\".")));
}
