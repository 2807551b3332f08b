// The wizard's presenter: pages and navigation, the finish's checks and keys,
// the dial-up entry and the cancel.
#include "Fixture.h"

#include "cipher/Criptografa.h"
#include "platform/dialup/U_Cipher.h"

#include <QDir>
#include <QFile>

#include <functional>

using clientsetup::Assistente;
using clientsetuptest::ClientSetupTest;

namespace {

// Packs the navigation into one text: the page, F or A for a button that finishes or advances, and
// < when going back is offered. "Pabx F <" is the PABX page as the last one, with a way back.
QString estado(const Assistente &a)
{
    // Indexed by the page's value, so the names must stay in the order of the presenter's page
    // enumeration.
    static const char *const nomes[] = {"DialUp", "Diretorios", "Usuarios", "Pabx", "ConexaoAutomatica"};
    return QString::fromLatin1(nomes[a.pagina]) + (a.textoAvancar == Assistente::Finalizar ? QStringLiteral(" F")
                                                                                          : QStringLiteral(" A"))
        + (a.voltarVisivel ? QStringLiteral(" <") : QString());
}

} // namespace

// Each case opens the wizard anew, plays the letters of acoes and records the state after the
// opening and after each letter, so estados holds one entry more than acoes has letters.
TEST_F(ClientSetupTest, PageNavigationPerEditionOptionAndDeviceCount)
{
    struct Caso
    {
        const char *nome;
        int modems;
        QStringList args;
        // Further keys of the case, set after the common ones and before the opening. It may be
        // empty.
        std::function<void(ClientSetupTest &)> preparar;
        QString acoes;        // A forward, V back, I internet, D dial-up
        QStringList estados;  // after opening, then after each action
    };
    // Offers the automatic connection, which adds its page at the end, in the place of the PABX
    // page.
    auto retorno = [](ClientSetupTest &t) {
        t.definir("RETORNOAUTOMATICO", "SIM");
        t.definir("MINIMORETORNOAUTOMATICO", "5");
        t.definir("MAXIMORETORNOAUTOMATICO", "60");
    };
    // A log-in and a dial-up log-in already present hide both groups of the Usuários page, and
    // with them the page itself.
    auto semUsuarios = [](ClientSetupTest &t) {
        t.definir("LOGIN", "138ABC");
        t.definir("RASLOGIN", "discador");
    };
    const QStringList ferrolo{QStringLiteral("-ferrolo")}, quillotra{QStringLiteral("-quillotra")};
    const QList<Caso> casos = {
        {"one modem: the PABX page finishes", 1, ferrolo, {}, QStringLiteral("AAAV"),
         {"DialUp A", "Diretorios A <", "Usuarios A <", "Pabx F <", "Usuarios A <"}},
        {"no modem: the Usuários page finishes", 0, ferrolo, {}, QStringLiteral("AV"),
         {"Diretorios A", "Usuarios F <", "Diretorios A"}},
        {"no modem, no folders page", 0, quillotra, {}, QString(), {"Usuarios F"}},
        {"folders page switched off", 0, ferrolo, [](ClientSetupTest &t) { t.definir("CONFIGURARDIRETORIOS", "nao"); },
         QString(), {"Usuarios F"}},
        {"no modem, automatic connection", 0, ferrolo, retorno, QStringLiteral("AAV"),
         {"Diretorios A", "Usuarios A <", "ConexaoAutomatica F <", "Usuarios A <"}},
        {"internet option without Usuários page bounces back from PABX", 2, quillotra, semUsuarios, QStringLiteral("IADA"),
         {"DialUp A", "DialUp A", "DialUp F", "DialUp A", "Pabx F <"}},
        {"internet option with automatic connection skips PABX", 2, quillotra,
         [&](ClientSetupTest &t) { retorno(t); semUsuarios(t); }, QStringLiteral("IAV"),
         {"DialUp A", "DialUp A", "ConexaoAutomatica F <", "DialUp A"}},
        {"no modem and no Usuários page: PABX first", 0, quillotra, semUsuarios, QString(), {"Pabx F"}},
        {"no modem and no Usuários page, automatic connection", 0, quillotra,
         [&](ClientSetupTest &t) { retorno(t); semUsuarios(t); }, QString(), {"ConexaoAutomatica F"}},
    };
    // No case presses A while the button shows F, as that would start the finish instead of moving
    // between pages.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Nothing of the previous case may survive: a LOGIN left behind would hide a group, and a
        // RETORNOAUTOMATICO would add a page.
        QFile::remove(ini);
        chaves.clear();
        definir("DIALUPNAME", "REDE");
        definir("PHONE", "1");
        if (c.preparar)
            c.preparar(*this);
        // Emptied before the modems of the case are set, so that their number is that of this case
        // alone.
        dialup.deviceTypes.clear();
        comModems(c.modems);
        // The wizard is used right after, so a failed opening ends the whole test and not only the
        // case.
        ASSERT_EQ(abrir(c.args), clientsetup::Concluido);
        QStringList vistos{estado(*assistente)};
        for (const QChar acao : c.acoes) {
            if (acao == u'A')
                assistente->avancar();
            else if (acao == u'V')
                assistente->voltar();
            else
                assistente->escolherOpcao(acao == u'I' ? Assistente::Internet : Assistente::LinhaTelefonica);
            vistos << estado(*assistente);
        }
        EXPECT_EQ(vistos, c.estados);
    }
}

TEST_F(ClientSetupTest, OpeningHidesGroupsFromTheKeysFound)
{
    secao = QStringLiteral("TELVANO");
    // Group 3 gets only a tag here and is shown; group 4 gets only a default folder and stays
    // hidden.
    definir("DIRTAG3", "Cadastros");
    definir("DIR1", "/envio/");
    definir("DEFAULTDIR2", "/recepcao/");
    definir("DEFAULTDIR4", "/relat/");
    definir("MASKPED", "*.PED");
    // Lower case counts as yes as well: this value hides the Dial-Up group below.
    definir("RADIUS", "sim");
    definir("PABX", "SIM");
    comModems(2);
    ASSERT_EQ(abrir(), clientsetup::Concluido);
    const Assistente &a = *assistente;
    EXPECT_EQ(a.modems, (QStringList{QStringLiteral("Modem 1"), QStringLiteral("Modem 2")}));
    EXPECT_EQ(a.modem, QString());   // two modems: none chosen yet
    EXPECT_EQ(a.pastas[0], QStringLiteral("/envio/"));
    // No DIR2 is set here, so the default folder takes its place.
    EXPECT_EQ(a.pastas[1], QStringLiteral("/recepcao/"));
    EXPECT_EQ(a.grupoVisivel, (std::array<bool, 4>{true, true, true, false}));
    EXPECT_TRUE(a.mascaraVisivel);
    EXPECT_EQ(a.mascara, QStringLiteral("*.PED"));
    EXPECT_FALSE(a.grupoDialupVisivel);   // RADIUS
    EXPECT_TRUE(a.grupoSorvaneVisivel);
    EXPECT_TRUE(a.pabx);
    // PABX is on without an outside line being given here, and the box then starts at 0.
    EXPECT_EQ(a.linhaExterna, QStringLiteral("0"));
    EXPECT_TRUE(a.linhaExternaHabilitada);
    EXPECT_FALSE(a.retornoOferecido);
}

// Runs the finish with one typed interval per case. Both limits belong to the range: 5 and 60
// pass, 3 and 61 do not, and 0 passes when both limits are 0.
TEST_F(ClientSetupTest, TheIntervalMustLieInItsRange)
{
    struct Caso
    {
        int minimo, maximo;
        QString digitado;
        bool marcado;
        bool concluido;
        QString intervalo, retorno, caixa;
    };
    // What ler gives for a key that is not there, as distinct from a key that is present but
    // blank.
    const QString nenhum = QStringLiteral("<nenhum>");
    const QString fora = QStringLiteral("AVIS|Buscar retorno automaticamente|Intervalo de conexões fora dos limites "
                                        "permitidos!\r\n\r\nInforme um valor entre 5 e 60 minutos.");
    // Blank text gets the range message, while "1x", which is no number, gets the other one. With
    // the option unmarked the 3 is not checked: the finish goes through, writes NAO and leaves the
    // interval out. A refused finish leaves the interval unwritten and RETORNOAUTOMATICO at SIM.
    const QList<Caso> casos = {
        {0, 0, "0", true, true, "0", "SIM", {}},
        {5, 60, "5", true, true, "5", "SIM", {}},
        {5, 60, "60", true, true, "60", "SIM", {}},
        {5, 60, "3", true, false, nenhum, "SIM", fora},
        {5, 60, "61", true, false, nenhum, "SIM", fora},
        {5, 60, "", true, false, nenhum, "SIM", fora},
        {5, 60, "1x", true, false, nenhum, "SIM",
         "ERRO|Buscar retorno automaticamente|Digite um valor válido para a opção \"Intervalo de Conexões (minutos)\""},
        {5, 60, "3", false, true, nenhum, "NAO", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString() + (c.marcado ? " checked" : " unchecked"));
        QFile::remove(ini);
        definir("RETORNOAUTOMATICO", "SIM");
        chaves.insert(QStringLiteral("MINIMORETORNOAUTOMATICO"), QString::number(c.minimo));
        chaves.insert(QStringLiteral("MAXIMORETORNOAUTOMATICO"), QString::number(c.maximo));
        ASSERT_EQ(abrir(), clientsetup::Concluido);
        // The box opens with the minimum already filled in.
        EXPECT_EQ(assistente->intervalo, QString::number(c.minimo));
        // Filled so that the log-in checks cannot stop the finish and only the interval decides.
        assistente->usuario = QStringLiteral("u");
        assistente->senha = QStringLiteral("s");
        // Two steps without modems: from Diretórios to Usuários and on to the automatic
        // connection, which is the last page.
        assistente->avancar();
        assistente->avancar();
        ASSERT_EQ(assistente->pagina, Assistente::ConexaoAutomatica);
        assistente->marcarRetorno(c.marcado);
        assistente->intervalo = c.digitado;
        // The opening has already warned that there is no modem. Without this the comparison of
        // the whole list would include that box.
        caixas.mostradas.clear();
        // On the last page this is the finish itself.
        assistente->avancar();
        EXPECT_EQ(assistente->concluido(), c.concluido);
        EXPECT_EQ(ler(QStringLiteral("INTERVALORETORNOAUTOMATICO")), c.intervalo);
        EXPECT_EQ(ler(QStringLiteral("RETORNOAUTOMATICO")), c.retorno);
        // Only a refusal has its box compared. A finish that goes through may show boxes of its
        // own.
        if (!c.caixa.isEmpty()) {
            EXPECT_EQ(caixas.mostradas, QStringList{c.caixa});
            EXPECT_EQ(assistente->foco, QStringLiteral("intervalo"));
        }
    }
}

// Shows which log-in problems stop the finish and which are only put right: a missing user or
// password stops it, blanks in the user are removed with a warning and the finish goes on.
TEST_F(ClientSetupTest, TheLogInChecksAndBlankRemoval)
{
    struct Caso
    {
        const char *nome;
        std::function<void(ClientSetupTest &)> preparar;
        QString usuario, senha;
        QString caixa;            // the first box of the finish
        QString login, password;  // deciphered; empty: not written
    };
    // The user " jo ao" has one blank in front and one inside, hence the 2 in the text and "joao"
    // as the result.
    const QString avisoLogin = QStringLiteral("AVIS|Configuração|Foram encontrados 2 caracteres de espaço no campo: "
                                              "Login. \r\nE os mesmos foram já removidos.\r\nAgora o campo Login está correto.");
    const QList<Caso> casos = {
        {"no user", {}, "", "s", "AVIS|Usuário inválido|O campo \"Usuário\" não foi preenchido. Favor preencher com o seu "
                                 "usuário de conexão.", {}, {}},
        {"no password", {}, "u", "", "AVIS|Senha inválida|O campo \"Senha\" não foi preenchido. Favor preencher com o sua "
                                     "senha de conexão.", {}, {}},
        {"blanks removed", {}, " jo ao", "pw", avisoLogin, "joao", "pw"},
        {"password box hidden: not required",
         [](ClientSetupTest &t) { t.secao = QStringLiteral("QUORVELDA"); }, "u", "",
         "INFO|Configuração|Instalação concluída com sucesso!", "u", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(ini);
        // Set again for each case, because the last one moves to another section. The section also
        // serves as the key when the values are deciphered below.
        secao = QStringLiteral("SORVANENET");
        if (c.preparar)
            c.preparar(*this);
        ASSERT_EQ(abrir(), clientsetup::Concluido);
        assistente->avancar();   // Diretórios -> Usuários (finishes)
        assistente->usuario = c.usuario;
        assistente->senha = c.senha;
        // Drops the warning of the opening, since the first box left is the one compared.
        caixas.mostradas.clear();
        assistente->avancar();
        ASSERT_FALSE(caixas.mostradas.isEmpty());
        EXPECT_EQ(caixas.mostradas.first(), c.caixa);
        const Criptografa cifra;
        // The cases that must stop: the page stays and no log-in is written. A case that expects
        // no log-in but finishes all the same is not skipped here and goes on to the checks below.
        if (c.login.isEmpty() && !assistente->concluido()) {
            EXPECT_EQ(assistente->pagina, Assistente::Usuarios);
            EXPECT_EQ(ler(QStringLiteral("LOGIN")), QStringLiteral("<nenhum>"));
            continue;
        }
        EXPECT_TRUE(assistente->concluido());
        const QString login = ler(QStringLiteral("LOGIN"));
        // The log-in is stored as 138 followed by the ciphered user. Asserted because the next
        // step cuts off those three characters; the password has no such prefix.
        ASSERT_TRUE(login.startsWith(QStringLiteral("138")));
        EXPECT_EQ(cifra.Decifrar(login.mid(3), secao), c.login);
        EXPECT_EQ(cifra.Decifrar(ler(QStringLiteral("PASSWORD")), secao), c.password);
    }
}

TEST_F(ClientSetupTest, ALogInAlreadyPresentIsNotAskedAgain)
{
    // Only its presence matters to the wizard. The text is never deciphered and must come out of
    // the finish unchanged.
    definir("LOGIN", "138ABC");
    comModems(1);
    ASSERT_EQ(abrir(), clientsetup::Concluido);
    EXPECT_FALSE(assistente->grupoSorvaneVisivel);
    EXPECT_TRUE(assistente->visivel(Assistente::Usuarios));   // the Dial-Up group is shown
    assistente->usuarioDialup = QStringLiteral("ras");
    assistente->senhaDialup = QStringLiteral("segredo");
    // With one modem the pages are DialUp, Diretórios, Usuários and PABX: three steps to the last
    // page, and the fourth finishes.
    for (int i = 0; i < 4; ++i)
        assistente->avancar();
    EXPECT_TRUE(assistente->concluido());
    EXPECT_EQ(ler(QStringLiteral("LOGIN")), QStringLiteral("138ABC"));
    // The dial-up values go through U_Cipher, not through the Criptografa that LOGIN and PASSWORD
    // use.
    EXPECT_EQ(U_Cipher::DecryptText(ler(QStringLiteral("CRIPTRASLOGIN")), secao), QStringLiteral("ras"));
}

TEST_F(ClientSetupTest, AChosenModemGetsItsEntryWrittenOverTheOldOne)
{
    definir("PABX", "SIM");
    definir("RASLOGIN", "lido");
    comModems(1);
    // An entry of the name the finish writes to, with another number and device, so that the
    // overwriting shows.
    dialup.entries.insert(QStringLiteral("REDE"), {QStringLiteral("999"), QStringLiteral("Antigo"), {}, false, false});
    ASSERT_EQ(abrir(), clientsetup::Concluido);
    // A single modem is chosen by itself; with two the choice stays open.
    EXPECT_EQ(assistente->modem, QStringLiteral("Modem 1"));
    EXPECT_FALSE(assistente->grupoDialupVisivel);   // RASLOGIN present
    assistente->usuario = QStringLiteral("u");
    assistente->senha = QStringLiteral("s");
    // PABX stays marked while its outside line is blank, and the finish accepts that.
    assistente->linhaExterna.clear();
    for (int i = 0; i < 4; ++i)
        assistente->avancar();
    ASSERT_TRUE(assistente->concluido());

    EXPECT_EQ(ler(QStringLiteral("PHONE")), QStringLiteral("03133334444"));
    // The entry is overwritten in place. Deleting it first would leave nothing to dial with if the
    // new one could not be written.
    EXPECT_FALSE(dialup.operations.join(u' ').contains(QStringLiteral("delete")));
    const platform::dialup::EntryProperties e = dialup.entries.value(QStringLiteral("REDE"));
    EXPECT_EQ(e.localPhoneNumber, QStringLiteral("03133334444"));
    EXPECT_EQ(e.deviceName, QStringLiteral("Modem 1"));
    EXPECT_EQ(e.deviceType, QStringLiteral("modem"));
    // The user read from RASLOGIN goes into the entry's dial parameters. No password was set, so
    // that half stays empty.
    EXPECT_EQ(dialup.dialParams.value(QStringLiteral("REDE")), qMakePair(QStringLiteral("lido"), QString()));
    // The plain dial-up user moves to its ciphered key, and the plain keys stay in the file with a
    // blank value.
    EXPECT_EQ(U_Cipher::DecryptText(ler(QStringLiteral("CRIPTRASLOGIN")), secao), QStringLiteral("lido"));
    EXPECT_EQ(ler(QStringLiteral("RASLOGIN")), QString());
    EXPECT_EQ(ler(QStringLiteral("RASPASSWORD")), QString());
    // The dial-up path does not write this key; the internet path sets it to 4.
    EXPECT_EQ(ler(QStringLiteral("ACCESSMODE")), QStringLiteral("<nenhum>"));
}

TEST_F(ClientSetupTest, AFailedEntryKeepsTheOldOneAndTheFinishGoesOn)
{
    comModems(1);
    // Makes the fake layer refuse the entry, while the modem itself is still listed.
    dialup.createFails = true;
    dialup.entries.insert(QStringLiteral("REDE"), {QStringLiteral("999"), QStringLiteral("Antigo"), {}, false, false});
    ASSERT_EQ(abrir(), clientsetup::Concluido);
    assistente->usuario = QStringLiteral("u");
    assistente->senha = QStringLiteral("s");
    assistente->usuarioDialup = QStringLiteral("ras");
    assistente->senhaDialup = QStringLiteral("pw");
    for (int i = 0; i < 4; ++i)
        assistente->avancar();
    EXPECT_TRUE(assistente->concluido());
    // Searched for among all the boxes, because the finish goes on and this one need not be the
    // last.
    EXPECT_TRUE(caixas.mostradas.contains(QStringLiteral("ERRO|Configuração|Falha na inclusão da DialUp!")));
    EXPECT_EQ(dialup.entries.value(QStringLiteral("REDE")).deviceName, QStringLiteral("Antigo"));
    // The keys are written even though the entry failed, so the typed password is not lost.
    EXPECT_EQ(U_Cipher::DecryptText(ler(QStringLiteral("CRIPTRASPASSWORD")), secao), QStringLiteral("pw"));
}

TEST_F(ClientSetupTest, WithoutModemsTheInternetPathIsTaken)
{
    // The value has a blank in it, and the opening must copy it to SERVERIP without that blank.
    definir("IP_ADSL", "10.0.0. 1");
    definir("RASLOGIN", "antigo");
    definir("RASPASSWORD", "senha");
    ASSERT_EQ(abrir(), clientsetup::Concluido);
    EXPECT_EQ(caixas.mostradas.first(), QStringLiteral("AVIS|Configuração|Esse computador não possui nenhum modem "
                                                       "instalado. A configuração será feita para internet dedicada."));
    // Checked before any step is taken: this key is written by the opening, not by the finish.
    EXPECT_EQ(ler(QStringLiteral("SERVERIP")), QStringLiteral("10.0.0.1"));
    EXPECT_FALSE(assistente->visivel(Assistente::DialUp));
    EXPECT_EQ(assistente->opcao, Assistente::Internet);
    assistente->avancar();
    assistente->usuario = QStringLiteral("u");
    assistente->senha = QStringLiteral("s");
    assistente->avancar();
    ASSERT_TRUE(assistente->concluido());
    EXPECT_EQ(ler(QStringLiteral("ACCESSMODE")), QStringLiteral("4"));
    // The internet path must leave the dial-up layer alone: no operation on entries and no attempt
    // to set one.
    EXPECT_TRUE(dialup.operations.isEmpty());
    EXPECT_TRUE(dialup.setEntryCalls.isEmpty());
    // The old dial-up values are ciphered and their plain keys blanked on this path too, although
    // no entry is made.
    EXPECT_EQ(U_Cipher::DecryptText(ler(QStringLiteral("CRIPTRASLOGIN")), secao), QStringLiteral("antigo"));
    EXPECT_EQ(ler(QStringLiteral("RASLOGIN")), QString());
}

TEST_F(ClientSetupTest, ModemsThatCannotBeListedEndTheRun)
{
    // A failing list is not the same as an empty one: no modems leads to the internet path, while
    // this ends the run before any page.
    dialup.devicesResult = platform::dialup::NotAvailable;
    EXPECT_EQ(abrir(), clientsetup::ErroDispositivos);
    EXPECT_EQ(caixas.mostradas, QStringList{QStringLiteral("ERRO|ClientSetup|") + clientsetup::mensagemSaida(8)});
}

TEST_F(ClientSetupTest, ACancelPutsBackEveryKeyTheWizardWrote)
{
    // Overwritten with the value of IP_ADSL as soon as the wizard opens, so the cancel has a
    // change of the opening to undo as well.
    definir("SERVERIP", "antigo");
    definir("IP_ADSL", "1.2.3.4");
    definir("RETORNOAUTOMATICO", "SIM");
    definir("MAXIMORETORNOAUTOMATICO", "60");
    ASSERT_EQ(abrir({QStringLiteral("-quillotra")}), clientsetup::Concluido);
    // Taken after the opening and before the finish changes the folder, as the value to compare
    // with after the cancel.
    const QString dir1 = ler(QStringLiteral("DIR1"));
    EXPECT_EQ(ler(QStringLiteral("SERVERIP")), QStringLiteral("1.2.3.4"));

    // With the question answered by no, fechar returns false and the wizard stays open.
    caixas.resposta = false;
    EXPECT_FALSE(assistente->fechar());
    EXPECT_EQ(caixas.perguntas, QStringList{QStringLiteral("Configuração|Caso a instalação seja cancelada, o programa não "
                                                           "será instalado corretamente. Deseja cancelar?")});

    // A finish that stops at the folders has written the interval already.
    QFile(pasta.file(QStringLiteral("arquivo"))).open(QIODevice::WriteOnly);
    assistente->usuario = QStringLiteral("u");
    assistente->senha = QStringLiteral("s");
    assistente->avancar();
    assistente->marcarRetorno(true);
    assistente->intervalo = QStringLiteral("30");
    // The name "arquivo" belongs to a plain file created above, so no folder can be made beneath
    // it and the finish has to stop there.
    assistente->pastas[0] = pasta.file(QStringLiteral("arquivo/envio/"));
    assistente->avancar();
    ASSERT_FALSE(assistente->concluido());
    // The failure brings up the folders page, although the steps of this edition do not pass
    // through it.
    EXPECT_EQ(assistente->pagina, Assistente::Diretorios);
    EXPECT_EQ(caixas.mostradas.last(), QStringLiteral("ERRO|Configuração|Erro: criando subdiretórios\r\nSelecione "
                                                      "novamente os subdiretórios"));
    // Shows that the stopped finish did leave something behind, without which the cancel below
    // would prove little.
    EXPECT_EQ(ler(QStringLiteral("INTERVALORETORNOAUTOMATICO")), QStringLiteral("30"));

    caixas.perguntas.clear();
    // The fake still answers no, so a question here would keep the wizard open.
    EXPECT_TRUE(assistente->fechar());
    EXPECT_TRUE(caixas.perguntas.isEmpty());   // no question once a finish has begun
    EXPECT_TRUE(assistente->cancelado());
    // A key that did not exist before is removed again, not left blank.
    EXPECT_EQ(ler(QStringLiteral("INTERVALORETORNOAUTOMATICO")), QStringLiteral("<nenhum>"));
    EXPECT_EQ(ler(QStringLiteral("RETORNOAUTOMATICO")), QStringLiteral("SIM"));
    EXPECT_EQ(ler(QStringLiteral("DIR1")), dir1);
    EXPECT_EQ(ler(QStringLiteral("SERVERIP")), QStringLiteral("antigo"));
    EXPECT_EQ(ler(QStringLiteral("DISCADOR_PRG")), inicio.pastaCurta + QStringLiteral("Main"));   // start-up keys stay
}

TEST_F(ClientSetupTest, ControlRules)
{
    secao = QStringLiteral("QUORVELDA");
    comModems(1);
    // The answer of the folder choice; without a value it stands for a choice given up. The lambda
    // holds it by reference, so the reset further down changes the next answer.
    std::optional<QString> resposta = QStringLiteral("/escolhida/");
    QStringList pedidos;
    escolha = [&](const QString &titulo, const QString &atual) {
        pedidos << titulo + u'|' + atual;
        return resposta;
    };
    definir("DIR1", "/envio/");
    ASSERT_EQ(abrir(), clientsetup::Concluido);
    Assistente &a = *assistente;

    // Each pair is a box and the control that Enter leads to. The last box of each page leads to
    // the advance button.
    const QList<QPair<QString, QString>> enter = {{"usuario", "senha"}, {"senha", "usuarioDialup"},
                                                  {"usuarioDialup", "senhaDialup"}, {"senhaDialup", "avancar"},
                                                  {"linhaExterna", "avancar"}};
    for (const auto &[caixa, alvo] : enter)
        EXPECT_EQ(a.focoAposEnter(caixa), alvo) << caixa.toStdString();

    EXPECT_TRUE(a.confirmacaoVisivel);
    a.senha = QStringLiteral("abc");
    a.confirmacao = QStringLiteral("abd");
    // Differing passwords return false and show a box; equal ones let the user leave.
    EXPECT_FALSE(a.sairConfirmacao());
    EXPECT_EQ(caixas.mostradas.last(), QStringLiteral("ERRO|Senha Incorreta|Senha não foi confirmada, favor digitar novamente"));
    a.confirmacao = QStringLiteral("abc");
    EXPECT_TRUE(a.sairConfirmacao());

    // Marking PABX fills in 0 and moves the focus to the outside line; unmarking it empties the
    // box and disables it.
    a.marcarPabx(true);
    EXPECT_EQ(a.linhaExterna, QStringLiteral("0"));
    EXPECT_EQ(a.foco, QStringLiteral("linhaExterna"));
    a.marcarPabx(false);
    EXPECT_EQ(a.linhaExterna, QString());
    EXPECT_FALSE(a.linhaExternaHabilitada);

    // The first choice returns a folder and replaces the sending one. The second returns none, so
    // the receiving folder keeps its value, here an empty one, which is also what the request
    // shows after the bar.
    a.alterarPasta(Assistente::Envio);
    resposta.reset();
    a.alterarPasta(Assistente::Recepcao);
    EXPECT_EQ(pedidos, (QStringList{QStringLiteral("Diretório de envio|/envio/"), QStringLiteral("Diretório de recepção|")}));
    EXPECT_EQ(a.pastas[0], QStringLiteral("/escolhida/"));
    EXPECT_EQ(a.pastas[1], QString());

    // The box takes five characters: with four in it a digit still fits, with five it is refused.
    // A letter is refused at once, and the backspace is accepted even when the box is full, so
    // that it can be corrected.
    a.intervalo = QStringLiteral("1234");
    EXPECT_TRUE(a.aceitaTeclaIntervalo(u'5'));
    EXPECT_FALSE(a.aceitaTeclaIntervalo(u'x'));
    a.intervalo = QStringLiteral("12345");
    EXPECT_FALSE(a.aceitaTeclaIntervalo(u'6'));
    EXPECT_TRUE(a.aceitaTeclaIntervalo(u'\b'));
}

TEST_F(ClientSetupTest, TheSystemDialupLayerListsNoModems)
{
    // Takes the fixture's fake away, so the opening asks the system's own layer.
    platform::dialup::setBackend(nullptr);
    // That layer must answer with an empty list, not an error, since an error would end the run as
    // in the test of modems that cannot be listed.
    ASSERT_EQ(abrir(), clientsetup::Concluido);
    EXPECT_TRUE(assistente->modems.isEmpty());
    EXPECT_EQ(assistente->opcao, Assistente::Internet);
    EXPECT_FALSE(assistente->visivel(Assistente::DialUp));
}
