// The wizard's window driven with keys and clicks, offscreen.
#include "Fixture.h"

#include "cipher/Criptografa.h"
#include "tools/clientsetup/TFrmPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using clientsetup::Assistente;

namespace {

class JanelaTest : public clientsetuptest::ClientSetupTest
{
protected:
    void TearDown() override
    {
        // The window was built on a reference to the wizard, so it must go before the base class
        // destroys that wizard.
        janela.reset();
        ClientSetupTest::TearDown();
    }
    void mostrar()
    {
        janela = std::make_unique<TFrmPrincipal>(*assistente);
        janela->show();
        janela->activateWindow();
        // Focus checks need an active window, since QApplication::focusWidget() gives null without
        // one. A failed assertion here ends only this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }
    // The default type is enough for focus, visibility and enabled state; text, echo mode and page
    // index need the concrete class. A wrong name or type is reported with the name asked for.
    template <typename T = QWidget> T *w(const char *nome) const
    {
        T *c = janela->findChild<T *>(QLatin1String(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    void clicar(const char *nome) { QTest::mouseClick(w<QPushButton>(nome), Qt::LeftButton); }
    QWidget *focado() const { return QApplication::focusWidget(); }

    std::unique_ptr<TFrmPrincipal> janela;
};

} // namespace

TEST_F(JanelaTest, KeysWalkTheLogInAndTheAutomaticConnectionToTheFinish)
{
    definir("RETORNOAUTOMATICO", "SIM");
    definir("MINIMORETORNOAUTOMATICO", "5");
    definir("MAXIMORETORNOAUTOMATICO", "60");
    ASSERT_EQ(abrir(), clientsetup::Concluido);
    mostrar();
    auto *paginas = w<QStackedWidget>("paginas");
    // No modem was set up, so the wizard opens at the folders and skips the dial-up page. Being
    // the first page, it shows no back button.
    EXPECT_EQ(paginas->currentIndex(), Assistente::Diretorios);
    EXPECT_FALSE(w("voltar")->isVisible());

    clicar("avancar");
    ASSERT_EQ(paginas->currentIndex(), Assistente::Usuarios);
    EXPECT_FALSE(w("usuarioDialup")->isVisible());
    w("usuario")->setFocus();
    QTest::keyClicks(w("usuario"), QStringLiteral("jose"));
    // Enter moves the focus from the user to the password and then to the advance button.
    QTest::keyClick(w("usuario"), Qt::Key_Return);
    EXPECT_EQ(focado(), w("senha"));
    EXPECT_EQ(w<QLineEdit>("senha")->echoMode(), QLineEdit::Password);
    QTest::keyClicks(w("senha"), QStringLiteral("pw"));
    QTest::keyClick(w("senha"), Qt::Key_Return);
    EXPECT_EQ(focado(), w("avancar"));
    EXPECT_EQ(paginas->currentIndex(), Assistente::Usuarios);   // Enter does not press the button

    clicar("avancar");
    ASSERT_EQ(paginas->currentIndex(), Assistente::ConexaoAutomatica);
    EXPECT_EQ(w<QPushButton>("avancar")->text(), Assistente::Finalizar);
    EXPECT_FALSE(w("intervalo")->isEnabled());
    // A click goes to the widget's centre by default, which can miss a check box wider than its
    // label; (5, 5) falls on the box itself.
    QTest::mouseClick(w<QCheckBox>("retorno"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w("intervalo")->isEnabled());
    EXPECT_EQ(focado(), w("intervalo"));
    w<QLineEdit>("intervalo")->selectAll();
    // The typed text replaces the selection. The letter, the minus and the space are dropped and
    // the field stops at five digits, so 3, 0, 1, 2, 3 stay and the final 4 and 5 are lost. Three
    // backspaces then leave 30, inside the 5 to 60 range set above.
    QTest::keyClicks(w("intervalo"), QStringLiteral("3a-0 12345"));
    EXPECT_EQ(w<QLineEdit>("intervalo")->text(), QStringLiteral("30123"));
    QTest::keyClick(w("intervalo"), Qt::Key_Backspace);
    QTest::keyClick(w("intervalo"), Qt::Key_Backspace);
    QTest::keyClick(w("intervalo"), Qt::Key_Backspace);

    clicar("avancar");
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(ler(QStringLiteral("INTERVALORETORNOAUTOMATICO")), QStringLiteral("30"));
    // The stored login has three characters ahead of the encrypted part; they are skipped before
    // decrypting with the section name as key.
    EXPECT_EQ(Criptografa().Decifrar(ler(QStringLiteral("LOGIN")).mid(3), secao), QStringLiteral("jose"));
    EXPECT_EQ(caixas.mostradas.last(), QStringLiteral("INFO|Configuração|Instalação concluída com sucesso!"));
}

TEST_F(JanelaTest, EscapeAsksAndACancelRestoresTheConfiguration)
{
    definir("IP_ADSL", "1.2.3.4");
    ASSERT_EQ(abrir(), clientsetup::Concluido);
    // Opening the wizard has already copied IP_ADSL to SERVERIP in the file, which gives the
    // cancel something to undo.
    EXPECT_EQ(ler(QStringLiteral("SERVERIP")), QStringLiteral("1.2.3.4"));
    mostrar();
    // The first answer is no, so Escape must leave the window open; the second is yes, given to
    // the cancel button.
    caixas.resposta = false;
    QTest::keyClick(janela.get(), Qt::Key_Escape);
    EXPECT_TRUE(janela->isVisible());
    caixas.resposta = true;
    clicar("cancelar");
    EXPECT_FALSE(janela->isVisible());
    // One question for Escape and one for the button: both ways out ask first.
    EXPECT_EQ(caixas.perguntas.size(), 2);
    EXPECT_TRUE(assistente->cancelado());
    // SERVERIP didn't exist before the wizard opened, so restoring means removing the key, not
    // emptying it.
    EXPECT_EQ(ler(QStringLiteral("SERVERIP")), QStringLiteral("<nenhum>"));
}

TEST_F(JanelaTest, ThePabxBoxAndTheModemList)
{
    comModems(2);
    ASSERT_EQ(abrir(), clientsetup::Concluido);
    mostrar();
    auto *paginas = w<QStackedWidget>("paginas");
    // With modems present the wizard starts at the dial-up page, not at the folders.
    EXPECT_EQ(paginas->currentIndex(), Assistente::DialUp);
    clicar("avancar");
    EXPECT_EQ(assistente->pagina, Assistente::Diretorios);   // no modem chosen yet: the finish will ask for one
    clicar("voltar");
    // Choosing the internet option disables the modem list, and going back to dial-up enables it
    // again.
    QTest::mouseClick(w("opcaoInternet"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(w("modems")->isEnabled());
    EXPECT_FALSE(w("usuarioDialup")->isVisibleTo(janela.get()));
    QTest::mouseClick(w("opcaoDialup"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w("modems")->isEnabled());
    clicar("avancar");
    clicar("avancar");
    clicar("avancar");
    // Three steps from the dial-up page lead to the PABX page, which the run without a modem did
    // not pass through.
    ASSERT_EQ(paginas->currentIndex(), Assistente::Pabx);
    EXPECT_FALSE(w("linhaExterna")->isEnabled());
    QTest::mouseClick(w<QCheckBox>("pabx"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w("linhaExterna")->isEnabled());
    // Ticking the box enables the field, which then holds 0 and takes the focus, ready to be
    // changed.
    EXPECT_EQ(w<QLineEdit>("linhaExterna")->text(), QStringLiteral("0"));
    EXPECT_EQ(focado(), w("linhaExterna"));
    QTest::keyClick(w("linhaExterna"), Qt::Key_Return);
    EXPECT_EQ(focado(), w("avancar"));
}

TEST_F(JanelaTest, KeypadMinusReachesTheMaskAndALeftConfirmationIsChecked)
{
    secao = QStringLiteral("TELVANO");
    comModems(1);
    ASSERT_EQ(abrir(), clientsetup::Concluido);
    mostrar();
    clicar("avancar");
    ASSERT_EQ(w<QStackedWidget>("paginas")->currentIndex(), Assistente::Diretorios);
    EXPECT_TRUE(w("mascara")->isVisible());
    w("alterar1")->setFocus();
    // The keypad modifier marks this as the numeric pad's minus. It moves the focus to the mask,
    // whose text stays *.* with no minus typed into it.
    QTest::keyClick(w("alterar1"), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(focado(), w("mascara"));
    EXPECT_EQ(w<QLineEdit>("mascara")->text(), QStringLiteral("*.*"));

    // abrir replaces the wizard this window refers to, so the window is destroyed first. Removing
    // the file keeps the first company's section out of the second run.
    janela.reset();
    QFile::remove(ini);
    secao = QStringLiteral("QUORVELDA");
    ASSERT_EQ(abrir(), clientsetup::Concluido);
    mostrar();
    clicar("avancar");
    clicar("avancar");
    ASSERT_EQ(w<QStackedWidget>("paginas")->currentIndex(), Assistente::Usuarios);
    ASSERT_TRUE(w("confirmacao")->isVisible());
    w("senha")->setFocus();
    QTest::keyClicks(w("senha"), QStringLiteral("abc"));
    w("confirmacao")->setFocus();
    // One letter differs from the password abc, so the confirmation must fail.
    QTest::keyClicks(w("confirmacao"), QStringLiteral("abd"));
    caixas.mostradas.clear();
    // Leaving the confirmation field triggers the check; no button is pressed.
    w("usuarioDialup")->setFocus();
    EXPECT_EQ(caixas.mostradas, QStringList{QStringLiteral("ERRO|Senha Incorreta|Senha não foi confirmada, favor digitar novamente")});
    // The focus may return only after pending events are handled, so the test waits up to a second
    // instead of looking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focado() == w("confirmacao"); }, 1000));
}
