/*
 * Drives the settings presenter without a window: a test sets its public fields as the screen
 * would, calls gravar() and then looks at the INI file, the configuration table, the recorded
 * messages and the fake dial-up backend. aberto() gives a presenter that has already loaded the
 * devices and the stored settings. Presenter and tests share one settings object through cfg, so
 * values left there by one presenter are seen by the next. A refused save returns false and names
 * the page, and for some fields the control, to go back to.
 */
#include "SettingsFixture.h"

#include "platform/dialup/U_Cipher.h"

#include <functional>

using screens::SettingsPresenter;

namespace {

using configtest::Mensagem;

// Common ending of the mask message, kept apart so the long text is written once. The line breaks
// are part of the compared text.
const QString Rodape = QStringLiteral("\r\nFavor informar um valor válido para máscara ou escolha em Layout\r\na opção: "
                                      "NENHUM LAYOUT SELECIONADO (Isto cancelará a alteração feita)");

class SettingsPresenterTest : public settingstest::SettingsTest
{
};

TEST_F(SettingsPresenterTest, ReadsTheStoredSettingsIntoTheScreen)
{
    auto p = aberto();
    // The backend reports two devices, but the VPN adapter is not of the modem type and stays out
    // of the list. The one modem left is also the one chosen.
    EXPECT_EQ(p->modems, QStringList{QStringLiteral("Modem A")});
    EXPECT_EQ(p->modemEscolhido, QStringLiteral("Modem A"));
    // ACCESSMODE 4: internet is the default kind although a modem exists.
    EXPECT_EQ(p->conexao, SettingsPresenter::Internet);
    EXPECT_FALSE(p->grupoModemVisivel);
    EXPECT_TRUE(p->paginaAutomaticaVisivel);
    EXPECT_EQ(p->servidor, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(p->telefone, QStringLiteral("1133334444"));
    EXPECT_FALSE(p->regra);
    EXPECT_EQ(p->intervalo, QStringLiteral("120"));
    // Row 0 stands for "no layout" with code 0, and the two stored layouts follow it. Code 7 is
    // therefore row 1 and code 9 is row 2.
    ASSERT_EQ(p->layouts.size(), 3);
    EXPECT_EQ(p->layouts.at(0).nome, SettingsPresenter::NenhumLayout);
    EXPECT_EQ(p->layouts.at(0).codigo, 0);
    EXPECT_EQ(p->layouts.at(1).nome, QStringLiteral("PEDIDO ALFA"));
    EXPECT_EQ(p->layoutIndice, 2);   // CODLAYOUT 9
    EXPECT_TRUE(p->envioRapidoHabilitado);
    EXPECT_EQ(p->mascara, QStringLiteral("*.PED"));

    // A stored dialling rule: the first character is the digit.
    cfg->get()->PABX = QStringLiteral("sim");
    cfg->get()->PHONE = QStringLiteral("0-1133334444");
    // Access mode 2 is dial-up: the modem group appears and the page for automatic responses goes
    // away, the reverse of mode 4 above.
    cfg->get()->ACCESSMODE = 2;
    p->lerConfiguracao();
    EXPECT_TRUE(p->regra);
    EXPECT_EQ(p->digito, QStringLiteral("0"));
    EXPECT_EQ(p->telefone, QStringLiteral("1133334444"));
    EXPECT_TRUE(p->digitoHabilitado);
    EXPECT_EQ(p->conexao, SettingsPresenter::Discada);
    EXPECT_TRUE(p->grupoModemVisivel);
    EXPECT_FALSE(p->paginaAutomaticaVisivel);
}

TEST_F(SettingsPresenterTest, RefusalsShowTheirMessageAndWriteNothing)
{
    const QString mascara = QStringLiteral("Uma máscara para recuperar os arquivos deve ser definida!") + Rodape;
    const QString diretorio = QStringLiteral("O diretorio informado esta incorreto ou não existe!\r\nFavor informar um "
                                             "diretorio válido ou escolha em Layout\r\na opção: NENHUM LAYOUT "
                                             "SELECIONADO (Isto cancelará a alteração feita)");
    // Each case spoils one thing in a screen that could otherwise be saved, so a single message is
    // expected. The changes are functions because some must go through setters that adjust other
    // fields. They get the existing folder as an argument, since a lambda in this table has no
    // access to the fixture.
    const struct Caso
    {
        const char *nome;
        std::function<void(SettingsPresenter &, const QString &pasta)> mudar;
        Mensagem esperada;
        // The page the presenter must turn to, so that the user sees the field that was refused.
        int pagina;
    } casos[] = {
        {"interval below the range",
         [](SettingsPresenter &p, const QString &) { p.setRetornoAutomatico(true); p.intervalo = QStringLiteral("10"); },
         {QStringLiteral("AVIS"), QStringLiteral("O intervalo de conexão automatica de Retorno esta incorreto!\r Favor "
                                                 "informar um valor entre 60 Min e 1440 Min"), QStringLiteral("Configurações")},
         SettingsPresenter::PgConexoes},
        {"interval above the range",
         [](SettingsPresenter &p, const QString &) { p.setRetornoAutomatico(true); p.intervalo = QStringLiteral("1441"); },
         {QStringLiteral("AVIS"), QStringLiteral("O intervalo de conexão automatica de Retorno esta incorreto!\r Favor "
                                                 "informar um valor entre 60 Min e 1440 Min"), QStringLiteral("Configurações")},
         SettingsPresenter::PgConexoes},
        {"interval not a number",
         [](SettingsPresenter &p, const QString &) { p.setRetornoAutomatico(true); p.intervalo.clear(); },
         {QStringLiteral("AVIS"), QStringLiteral("O valor quillotra não é válido! \r Favor informar um valor entre 60 Min e 1440"),
          QStringLiteral("Atenção")},
         SettingsPresenter::PgConexoes},
        {"layout with a blank mask",
         [](SettingsPresenter &p, const QString &pasta) { p.escolherLayout(1); p.mascara = QStringLiteral("  "); p.pastaPedido = pasta; },
         {QStringLiteral("AVIS"), mascara, QStringLiteral("Envio rápido de pedidos")}, SettingsPresenter::PgEnvioRapido},
        {"layout with a missing folder",
         [](SettingsPresenter &p, const QString &pasta) { p.escolherLayout(1); p.pastaPedido = pasta + QStringLiteral("/nada"); },
         {QStringLiteral("AVIS"), diretorio, QStringLiteral("Envio rápido de pedidos")}, SettingsPresenter::PgEnvioRapido},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto p = aberto();
        // Opening the presenter may leave messages of its own; clearing them makes the count below
        // refer to gravar() alone.
        sink.mensagens.clear();
        // A new server address is the trace to look for: if a refused save wrote anything,
        // SERVERIP in the file would no longer be 10.0.0.1. Login and password are filled because
        // they are required too and would otherwise be able to cause the refusal.
        p->servidor = QStringLiteral("192.168.0.9");
        p->login = QStringLiteral("farmacia");
        p->senha = QStringLiteral("x");
        c.mudar(*p, pasta);
        EXPECT_FALSE(p->gravar());
        ASSERT_EQ(sink.mensagens.size(), 1);
        EXPECT_EQ(sink.mensagens[0].tipo, c.esperada.tipo);
        EXPECT_EQ(sink.mensagens[0].texto, c.esperada.texto);
        EXPECT_EQ(sink.mensagens[0].titulo, c.esperada.titulo);
        EXPECT_EQ(p->pagina, c.pagina);
        EXPECT_TRUE(p->naoGravado);
        EXPECT_EQ(iniValor(QStringLiteral("SERVERIP")), QStringLiteral("10.0.0.1"));
        // F10 then drops what the refused save left in the shared object.
        p->fechar();
        // fechar() comes first and fechando() after it, as in closing the form. After both, the
        // shared object holds the stored address again, so the next case starts from the same
        // settings.
        p->fechando();
        EXPECT_EQ(cfg->get()->SERVERIP, QStringLiteral("10.0.0.1"));
    }
}

TEST_F(SettingsPresenterTest, LoginAndPasswordAreRequired)
{
    // One of the two fields is empty in each case. A login of blanks counts as empty.
    const struct
    {
        QString login, senha, mensagem, foco;
    } casos[] = {
        {QStringLiteral("  "), QStringLiteral("x"), QStringLiteral("Campo Login obrigatorio!"), QStringLiteral("edLogin")},
        {QStringLiteral("farmacia"), QString(), QStringLiteral("Campo Senha obrigatorio!"), QStringLiteral("edSenha")},
    };
    for (const auto &c : casos) {
        auto p = aberto();
        sink.mensagens.clear();
        // Starts on the other page, so the check on PgConexoes proves that the refusal turned the
        // page back to the login fields.
        p->pagina = SettingsPresenter::PgEnvioRapido;
        p->login = c.login;
        p->senha = c.senha;
        p->servidor = QStringLiteral("192.168.0.9");
        EXPECT_FALSE(p->gravar());
        ASSERT_EQ(sink.mensagens.size(), 1);
        EXPECT_EQ(sink.mensagens[0].texto, c.mensagem);
        EXPECT_EQ(p->pagina, SettingsPresenter::PgConexoes);
        // The focus is given by the name of the control, which the screen can look up.
        EXPECT_EQ(p->foco, c.foco);
        EXPECT_EQ(iniValor(QStringLiteral("SERVERIP")), QStringLiteral("10.0.0.1"));
    }
}

TEST_F(SettingsPresenterTest, InternetSaveWritesEveryValue)
{
    auto p = aberto();
    p->servidor = QStringLiteral("192.168.0.9");
    p->login = QStringLiteral("farmacia");
    p->senha = QStringLiteral("x");
    p->setRetornoAutomatico(true);
    // 60 is the lower limit itself and is accepted; the limits belong to the range.
    p->intervalo = QStringLiteral("60");
    p->escolherLayout(0);    // row 0: no fast sending
    // Edited although row 0 is chosen, to show that the edit is not stored: the table still has
    // *.PED after the save.
    p->mascara = QStringLiteral("*.NOVA");
    p->nivelLeitura = 2;
    p->separarPedidos = true;
    EXPECT_TRUE(p->gravar());
    EXPECT_TRUE(sink.mensagens.isEmpty());
    EXPECT_FALSE(p->naoGravado);
    EXPECT_EQ(iniValor(QStringLiteral("SERVERIP")), QStringLiteral("192.168.0.9"));
    EXPECT_EQ(iniValor(QStringLiteral("ACCESSMODE")), QStringLiteral("4"));
    EXPECT_EQ(tabelaValor(QStringLiteral("RETORNOAUTOMATICO")), QStringLiteral("SIM"));
    EXPECT_EQ(tabelaValor(QStringLiteral("INTERVALORETORNOAUTOMATICO")), QStringLiteral("60"));
    // Choosing row 0 stores layout code 0 and, with it, a 0 for ignoring registered information.
    EXPECT_EQ(tabelaValor(QStringLiteral("CODLAYOUT")), QStringLiteral("0"));
    EXPECT_EQ(tabelaValor(QStringLiteral("IGNORARINFORMACOESCADASTRADAS")), QStringLiteral("0"));
    // Row 0 leaves mask and folder as stored.
    EXPECT_EQ(tabelaValor(QStringLiteral("ULTIMOFILTROARQUIVOIMPORTACAO")), QStringLiteral("*.PED"));
    EXPECT_EQ(tabelaValor(QStringLiteral("NIVELLEITURABANCO")), QStringLiteral("2"));
    EXPECT_EQ(tabelaValor(QStringLiteral("SEPARARPEDIDOS")), QStringLiteral("1"));
    // No dial-up rewrite on the internet kind.
    EXPECT_TRUE(fake.operations.isEmpty());
    EXPECT_TRUE(fake.setEntryCalls.isEmpty());

    // A layout with mask and folder.
    p->escolherLayout(1);
    EXPECT_TRUE(p->ignorar);
    p->mascara = QStringLiteral("*.TXT");
    p->pastaPedido = pasta;
    EXPECT_TRUE(p->gravar());
    EXPECT_EQ(tabelaValor(QStringLiteral("CODLAYOUT")), QStringLiteral("7"));
    EXPECT_EQ(tabelaValor(QStringLiteral("IGNORARINFORMACOESCADASTRADAS")), QStringLiteral("1"));
    EXPECT_EQ(tabelaValor(QStringLiteral("ULTIMOFILTROARQUIVOIMPORTACAO")), QStringLiteral("*.TXT"));
    EXPECT_EQ(tabelaValor(QStringLiteral("ULTIMODIRETORIOSELECIONADO")), pasta);
}

TEST_F(SettingsPresenterTest, FullLoadOnlyWhenConfirmed)
{
    // A stored load date is needed first; otherwise its removal by a confirmed full load could not
    // be seen.
    cfg->get()->DATAATUCARGA = QStringLiteral("01/03/2024");
    cfg->get()->Gravar();
    // The refusal runs first because the confirmed run leaves its request stored. The check after
    // the loop relies on that order: it opens a presenter that finds the full load already
    // requested.
    for (const bool sim : {false, true}) {
        SCOPED_TRACE(sim);
        auto p = aberto();
        sink.sim = sim;
        sink.perguntas.clear();
        p->login = QStringLiteral("farmacia");
        p->senha = QStringLiteral("x");
        p->cargaCompleta = true;
        // Answering no drops just the full load. The save itself still succeeds, with APAGARDB at
        // 0 and the date kept.
        EXPECT_TRUE(p->gravar());
        ASSERT_EQ(sink.perguntas.size(), 1);
        EXPECT_EQ(sink.perguntas[0].texto, QStringLiteral("Você receberá todos os dados novamente.\rDeseja realmente "
                                                          "efetuar carga completa no Zentaro Vantorim ?"));
        EXPECT_EQ(sink.perguntas[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(iniValor(QStringLiteral("APAGARDB")), sim ? QStringLiteral("1") : QStringLiteral("0"));
        // The date must be empty exactly when the user confirmed, so one comparison covers both
        // answers.
        EXPECT_EQ(tabelaValor(QStringLiteral("DATAATUCARGA")).isEmpty(), sim);
    }
    // Requested already: shown checked and locked.
    auto p = aberto();
    EXPECT_TRUE(p->cargaCompleta);
    EXPECT_FALSE(p->cargaCompletaHabilitada);
}

TEST_F(SettingsPresenterTest, DialUpSaveStoresTheRuleAndRewritesTheEntryInPlace)
{
    // An entry with another number and modem is already in the phone book, so the test can tell a
    // rewrite from an entry left alone.
    fake.entries.insert(QStringLiteral("Sorvane"),
                        {QStringLiteral("999"), QStringLiteral("Modem velho"), QStringLiteral("modem"), false, false});
    auto p = aberto();
    p->SetConexao(SettingsPresenter::Discada);
    p->login = QStringLiteral("farmacia");
    p->senha = QStringLiteral("x");
    p->setRegra(true);
    p->digito = QStringLiteral("0");
    // Brackets, blank and hyphen are removed before the number is stored. With the rule on, the
    // digit goes in front: 0 and 1133334444 give 01133334444 in the file.
    p->telefone = QStringLiteral("(11) 3333-4444");   // ten digits
    EXPECT_TRUE(p->gravar());
    EXPECT_TRUE(sink.mensagens.isEmpty()) << sink.mensagens.value(0).texto.toStdString();
    EXPECT_EQ(iniValor(QStringLiteral("PHONE")), QStringLiteral("01133334444"));
    EXPECT_EQ(iniValor(QStringLiteral("PABX")), QStringLiteral("SIM"));
    EXPECT_EQ(iniValor(QStringLiteral("ACCESSMODE")), QStringLiteral("2"));
    // Dial-up turns the automatic retrieval of responses off in the table.
    EXPECT_EQ(tabelaValor(QStringLiteral("RETORNOAUTOMATICO")), QStringLiteral("NAO"));

    // Plain credentials became the communication client's enciphered form.
    EXPECT_EQ(iniValor(QStringLiteral("RASLOGIN")), QString());
    EXPECT_EQ(iniValor(QStringLiteral("RASPASSWORD")), QString());
    // Enciphered text is compared by deciphering it with the same key, here the name of the INI
    // section. The plain keys must be empty by now, so the credentials are kept in one form.
    EXPECT_EQ(U_Cipher::DecryptText(iniValor(QStringLiteral("CRIPTRASLOGIN")), QStringLiteral("VANTORIM")),
              QStringLiteral("fulano"));
    EXPECT_EQ(U_Cipher::DecryptText(iniValor(QStringLiteral("CRIPTRASPASSWORD")), QStringLiteral("VANTORIM")),
              QStringLiteral("segredo"));

    const auto e = fake.entries.value(QStringLiteral("Sorvane"));
    // The phone book gets the dial string, with a w between digit and number, while the INI file
    // has the digits alone.
    EXPECT_EQ(e.localPhoneNumber, QStringLiteral("0w1133334444"));
    EXPECT_EQ(e.deviceName, QStringLiteral("Modem A"));
    EXPECT_TRUE(e.tcpIpOnly);
    EXPECT_TRUE(e.ppp);
    // The dial-up user and password come from the stored RAS credentials, not from the login and
    // password typed on the screen.
    EXPECT_EQ(fake.dialParams.value(QStringLiteral("Sorvane")),
              qMakePair(QStringLiteral("fulano"), QStringLiteral("segredo")));
    // The order matters: the old entry is read, then written under the same name, and its
    // credentials are set last. No delete takes place, so a failure in between cannot leave the
    // phone book without the entry.
    EXPECT_EQ(fake.operations, (QStringList{QStringLiteral("read Sorvane"), QStringLiteral("create Sorvane"),
                                            QStringLiteral("params Sorvane")}));
}

TEST_F(SettingsPresenterTest, AFailedEntryWriteKeepsTheOldEntry)
{
    const platform::dialup::EntryProperties antiga{QStringLiteral("999"), QStringLiteral("Modem velho"),
                                                   QStringLiteral("modem"), false, false};
    fake.entries.insert(QStringLiteral("Sorvane"), antiga);
    // Makes the backend refuse to write the entry, while the settings file and the table remain
    // writable.
    fake.createFails = true;
    auto p = aberto();
    p->SetConexao(SettingsPresenter::Discada);
    p->login = QStringLiteral("farmacia");
    p->senha = QStringLiteral("x");
    EXPECT_TRUE(p->gravar());   // the settings are written; the form closes
    ASSERT_EQ(sink.mensagens.size(), 1);
    EXPECT_EQ(sink.mensagens[0].texto, QStringLiteral("Falha na Alteraçao!"));
    // The old number 999 is still there, so the failed write did not cost the user a working
    // entry.
    EXPECT_EQ(fake.entries.value(QStringLiteral("Sorvane")).localPhoneNumber, antiga.localPhoneNumber);
    EXPECT_FALSE(fake.operations.join(u' ').contains(QStringLiteral("delete")));
    EXPECT_EQ(iniValor(QStringLiteral("PHONE")), QStringLiteral("1133334444"));

    // Older Windows: one call writes the entry, nothing is deleted before.
    fake.windowsFamily = platform::dialup::WindowsFamily::Win9x;
    // Forgets the calls of the first save, so the empty list at the end speaks for the Win9x path
    // alone. That path goes through setEntryCalls and is not stopped by createFails, which is
    // still set.
    fake.operations.clear();
    EXPECT_TRUE(p->gravar());
    ASSERT_EQ(fake.setEntryCalls.size(), 1);
    const auto &c = fake.setEntryCalls[0];
    EXPECT_EQ(c.entry, QStringLiteral("Sorvane"));
    EXPECT_EQ(c.flag, 1);
    // With no dialling rule stored, the number goes out as plain digits, without prefix or w.
    EXPECT_EQ(c.phone, QStringLiteral("1133334444"));
    EXPECT_EQ(c.device, QStringLiteral("Modem A"));
    EXPECT_EQ(c.user, QStringLiteral("fulano"));
    EXPECT_TRUE(c.script.isEmpty());
    EXPECT_TRUE(fake.operations.isEmpty());
}

TEST_F(SettingsPresenterTest, DialUpRefusals)
{
    auto p = aberto();
    p->SetConexao(SettingsPresenter::Discada);
    p->login = QStringLiteral("farmacia");
    p->senha = QStringLiteral("x");
    p->telefone.clear();
    // The first save stops at the empty phone and sets the focus on that control. The same
    // presenter is then used again with a number, so the refusal must not block later saves.
    EXPECT_FALSE(p->gravar());
    ASSERT_EQ(sink.mensagens.size(), 1);
    EXPECT_EQ(sink.mensagens[0].texto, QStringLiteral("Falta o número do telefone"));
    EXPECT_EQ(p->foco, QStringLiteral("MedtTelefone"));
    EXPECT_EQ(iniValor(QStringLiteral("PHONE")), QString());   // written before the check

    // No credentials anywhere: no entry is touched.
    cfg->get()->RASLOGIN.clear();
    cfg->get()->RASPASSWORD.clear();
    cfg->get()->Gravar();
    sink.mensagens.clear();
    p->telefone = QStringLiteral("1133334444");
    // The result is true because the settings were saved; the message concerns just the phone book
    // entry, which is left as it was.
    EXPECT_TRUE(p->gravar());
    ASSERT_EQ(sink.mensagens.size(), 1);
    EXPECT_TRUE(sink.mensagens[0].texto.startsWith(QStringLiteral("Não foi possível encontrar o usuário ou senha da Dial-up.")));
    EXPECT_TRUE(fake.operations.isEmpty());
    EXPECT_TRUE(fake.setEntryCalls.isEmpty());
}

// textoDiscagem() is a function of the fields, so the presenter is used without criar() or
// loading. The first row adds 0w because the rule is on. In the last one the zero is part of the
// typed number, so (01133) 3344-44 becomes 01133334444 with no w after the zero.
TEST_F(SettingsPresenterTest, DialString)
{
    const struct
    {
        bool regra;
        QString telefone, esperado;
    } casos[] = {
        {true, QStringLiteral("1133334444"), QStringLiteral("0w1133334444")},
        {false, QStringLiteral("1133334444"), QStringLiteral("1133334444")},
        {false, QStringLiteral("(01133) 3344-44"), QStringLiteral("01133334444")},
    };
    SettingsPresenter p([](const QString &) { return QString(); });
    for (const auto &c : casos) {
        p.regra = c.regra;
        p.telefone = c.telefone;
        EXPECT_EQ(p.textoDiscagem(), c.esperado) << c.telefone.toStdString();
    }
}

TEST_F(SettingsPresenterTest, DevicesDecideTheKinds)
{
    auto p = aberto();
    EXPECT_TRUE(p->definirPadraoHabilitado);
    // The stored kind is internet; choosing the dial-up row by hand brings up the modem group,
    // which is enabled because a modem exists.
    p->selecionarLinha(SettingsPresenter::Discada);
    EXPECT_TRUE(p->grupoModemVisivel);
    EXPECT_TRUE(p->modemHabilitado);

    // The modem disappears from the device text, and dial-up is set before reloading so that the
    // fall back to internet can be seen. Reloading returns 0, locks the modem controls and the
    // choice of default, and explains it in one notice.
    fake.deviceText = {QStringLiteral("VPN")};
    sink.mensagens.clear();
    p->SetConexao(SettingsPresenter::Discada);
    EXPECT_EQ(p->CarregarDispositivos(), 0);
    EXPECT_EQ(p->conexao, SettingsPresenter::Internet);
    EXPECT_FALSE(p->definirPadraoHabilitado);
    EXPECT_FALSE(p->modemHabilitado);
    EXPECT_EQ(p->modemEscolhido, SettingsPresenter::Nenhum);
    ASSERT_EQ(sink.mensagens.size(), 1);
    EXPECT_EQ(sink.mensagens[0].texto, QStringLiteral("Esse computador não possui nenhum modem instalado. A configuração "
                                                      "será feita para internet dedicada."));

    // A result other than zero from the backend means the list could not be read. It also returns
    // 0, but the message is of the error kind, which keeps it apart from a machine without a
    // modem.
    fake.devicesResult = 633;
    sink.mensagens.clear();
    EXPECT_EQ(p->CarregarDispositivos(), 0);
    ASSERT_EQ(sink.mensagens.size(), 1);
    EXPECT_EQ(sink.mensagens[0].tipo, QStringLiteral("ERRO"));
    EXPECT_EQ(sink.mensagens[0].texto, QStringLiteral("Erro recuperando a lista de dispositivos do sistema, certifique-se "
                                                      "de que a rede dial-up está corretamente instalada."));
}

TEST_F(SettingsPresenterTest, FolderButtons)
{
    auto p = aberto();
    p->mascara = QStringLiteral("*.PED");
    p->pastaPedido = QStringLiteral("/nao/existe");
    // An empty answer from the picker means the user cancelled, and the field keeps its old text.
    respostaPasta.clear();
    p->escolherPastaPedido();
    EXPECT_EQ(p->pastaPedido, QStringLiteral("/nao/existe"));   // cancelled
    p->pastaPedido = pasta;
    respostaPasta = QStringLiteral("C:\\PEDIDOS");
    p->escolherPastaPedido();
    EXPECT_EQ(p->pastaPedido, QStringLiteral("C:\\PEDIDOS"));

    // The picker still answers C:\PEDIDOS. The first call covers an empty field; the folder is
    // then set again so the second call has a starting point to pass on. The dictionary folder
    // gets a closing backslash, which the order folder above does not.
    p->dirDicionario.clear();
    p->escolherPastaDicionario();
    p->dirDicionario = pasta;
    p->escolherPastaDicionario();
    EXPECT_EQ(p->dirDicionario, QStringLiteral("C:\\PEDIDOS\\"));
    // The arguments in call order. A start folder is passed when it exists: /nao/existe is left
    // out of the first one, and the empty dictionary folder gives an empty argument in the third.
    // Mask and folder are joined with nothing between them.
    EXPECT_EQ(pedidosDePasta, (QStringList{QStringLiteral("EXTENSAO=*.PED"),
                                           QStringLiteral("EXTENSAO=*.PEDDIRETORIO=") + pasta, QString(),
                                           QStringLiteral("DIRETORIO=") + pasta}));
}

// The arguments are the key, the text already in the box and its maximum length. A digit is taken
// while there is room, so 7 fits an empty box of one but not a full one. Backspace passes even
// when the box is full, otherwise its content could not be corrected. A letter is refused even
// with room left.
TEST(SettingsKeys, DigitBoxesTakeDigitsAndBackspace)
{
    EXPECT_TRUE(SettingsPresenter::aceitaTecla(u'7', QString(), 1));
    EXPECT_FALSE(SettingsPresenter::aceitaTecla(u'7', QStringLiteral("1"), 1));
    EXPECT_TRUE(SettingsPresenter::aceitaTecla(u'\b', QStringLiteral("1"), 1));
    EXPECT_FALSE(SettingsPresenter::aceitaTecla(u'a', QString(), 5));
    EXPECT_FALSE(SettingsPresenter::aceitaTecla(u'1', QStringLiteral("12345"), 5));
}

} // namespace
