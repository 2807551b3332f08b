/*
 * Checks the status part of the main window's logic without any widgets: load age, response timer,
 * clock, tabs and layout. The tests set values in cfg, or the state of visao, which takes the
 * place of the window, call one method of principal and read the plain fields it leaves behind.
 * Timers do not run here; their handlers are called directly. The layout is a pure calculation
 * from measures to positions.
 */
#include "JanelaFixture.h"

#include "core/RegionalFormat.h"

namespace janelatest {
namespace {

using Idade = Principal::IdadeCarga;

class StatusTest : public JanelaTest
{
};

TEST_F(StatusTest, IdadeDaCargaPeloIntervaloDiaCarga)
{
    struct Caso
    {
        int dias;   // load date = today - dias
        QList<int> intervalo;
        Idade idade;
    };
    // The first two values of the interval are upper limits, both inclusive. With {3, 7}, 3 days
    // is still OK, 7 is Velha and 8 is MuitoVelha. With {0, 1, 4}, 2 days is already MuitoVelha,
    // so the third value does not move the limit. A load dated tomorrow (-1) counts as OK.
    const QList<Caso> casos = {
        {0, {0, 1, 4}, Idade::OK},         {1, {0, 1, 4}, Idade::Velha},     {2, {0, 1, 4}, Idade::MuitoVelha},
        {-1, {0, 1, 4}, Idade::OK},        {3, {3, 7}, Idade::OK},           {7, {3, 7}, Idade::Velha},
        {8, {3, 7}, Idade::MuitoVelha},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dias);
        cfg->DATAATUCARGA = hoje(-c.dias);
        cfg->INTERVALODIACARGA = c.intervalo;
        principal->statusCarga();
        EXPECT_EQ(principal->idadeCarga, c.idade);
        EXPECT_EQ(principal->rotuloCarga,
                  QStringLiteral("Atualizado em: ")
                      + QDate::currentDate().addDays(-c.dias).toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(principal->rotuloUsuario, QStringLiteral("Usuário: fulano"));
    }
    // Without a load date there is no age to compute; the load gets the worst level and its own
    // text.
    cfg->DATAATUCARGA.clear();
    principal->statusCarga();
    EXPECT_EQ(principal->idadeCarga, Idade::MuitoVelha);
    EXPECT_EQ(principal->rotuloCarga, QStringLiteral("Banco vazio!"));
}

TEST_F(StatusTest, TimerDeRetornoAutomatico)
{
    struct Caso
    {
        int acesso;
        const char *automatico;
        bool comCarga;
        int intervalo;
        bool ativo;
    };
    // The first row fulfils all four conditions and each later row breaks exactly one: access
    // mode, setting, load present, interval above zero.
    const QList<Caso> casos = {
        {4, "SIM", true, 30, true}, {1, "SIM", true, 30, false}, {4, "NAO", true, 30, false},
        {4, "SIM", false, 30, false}, {4, "SIM", true, 0, false},
    };
    for (const Caso &c : casos) {
        cfg->ACCESSMODE = c.acesso;
        cfg->RETORNOAUTOMATICO = QString::fromLatin1(c.automatico);
        cfg->DATAATUCARGA = c.comCarga ? hoje(0) : QString();
        cfg->INTERVALORETORNOAUTOMATICO = c.intervalo;
        // All rows use the same object, so the second row also proves that a timer left on by the
        // first is switched off.
        principal->configurarTimerRetorno();
        EXPECT_EQ(principal->timerRetornoAtivo, c.ativo) << c.acesso << c.automatico << c.comCarga << c.intervalo;
        if (c.ativo) {
            // Minutes to milliseconds: 30 * 60000 = 1800000. In the inactive rows the interval has
            // no meaning and is not checked.
            EXPECT_EQ(principal->intervaloTimerRetorno, c.intervalo * 60000);
        }
    }
}

TEST_F(StatusTest, TimerTentaDeNovoACada10sEnquantoOutraJanelaEstaAberta)
{
    cfg->ACCESSMODE = 4;
    cfg->RETORNOAUTOMATICO = QStringLiteral("SIM");
    cfg->INTERVALORETORNOAUTOMATICO = 15;
    principal->configurarTimerRetorno();
    visao.outraJanela = true;
    // Two rounds show that the short retry repeats for as long as the other window is open,
    // instead of falling back to 15 minutes.
    for (int i = 0; i < 2; ++i) {
        principal->disparouTimerRetorno();
        EXPECT_EQ(principal->intervaloTimerRetorno, 10000);
        EXPECT_TRUE(principal->timerRetornoAtivo);
    }
    EXPECT_TRUE(msgs->perguntas.isEmpty());

    visao.outraJanela = false;
    for (const bool resposta : {false, true}) {
        // Set back by hand so that the second round, too, has to restore the normal interval of 15
        // * 60000 = 900000.
        principal->intervaloTimerRetorno = 10000;
        msgs->respostas = {resposta};
        principal->disparouTimerRetorno();
        EXPECT_TRUE(principal->timerRetornoAtivo);
        // The answer makes no difference to the timer: it stays active after NO as well as YES.
        EXPECT_EQ(principal->intervaloTimerRetorno, 15 * 60000) << resposta;
    }
    const QString pergunta = QStringLiteral("O Sistema irá verificar se existe retornos dos pedidos enviados!") + QL
        + QStringLiteral("Deseja continuar?");
    EXPECT_EQ(msgs->perguntas, (QList<QStringList>{{pergunta, QStringLiteral("Atenção")},
                                                    {pergunta, QStringLiteral("Atenção")}}));
}

TEST_F(StatusTest, Relogio)
{
    principal->disparouRelogio();
    const QString esperado = QStringLiteral("Hoje: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + u' ';
    EXPECT_TRUE(principal->rotuloHora.startsWith(esperado)) << principal->rotuloHora.toStdString();
    // The time itself moves on between the call and the check, so only its length is compared.
    EXPECT_EQ(principal->rotuloHora.size(), esperado.size() + 8);   // hh:mm:ss
}

TEST_F(StatusTest, PaginasEAbas)
{
    EXPECT_EQ(principal->larguraTabBar(), 120);
    struct Caso
    {
        int pagina;
        const char *arquivo, *mensagem;
        // Width with this tab and all earlier ones visible, so the rows depend on their order: 120
        // + 85 = 205, + 83 = 288, + 82 = 370.
        int largura;
    };
    const QList<Caso> casos = {
        {1, "retornos.html", "Nenhum resumo foi encontrado!", 205},
        {2, "espelhos.html", "Nenhum espelho foi encontrado!", 288},
        {3, "notas.html", "Nenhua nota fiscal foi encontrada!", 370},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pagina);
        msgs->mostradas.clear();
        // The second argument decides what happens when the file is missing: false keeps quiet,
        // true shows the message. The tab stays hidden either way.
        principal->exibirPagina(c.pagina, false);
        EXPECT_TRUE(msgs->mostradas.isEmpty());
        principal->exibirPagina(c.pagina, true);
        EXPECT_EQ(msgs->mostradas, (QList<QStringList>{{QStringLiteral("AVIS"), QString::fromUtf8(c.mensagem),
                                                         principal->caption}}));
        EXPECT_FALSE(principal->abas.at(c.pagina).visivel);

        testsupport::writeFile(programa + QStringLiteral("html/") + QString::fromLatin1(c.arquivo), "<p>ok</p>");
        principal->exibirPagina(c.pagina, true);
        EXPECT_TRUE(principal->abas.at(c.pagina).visivel);
        // The two attempts without a file did not count as loads.
        EXPECT_EQ(principal->abas.at(c.pagina).carregamentos, 1);
        EXPECT_EQ(principal->abaSelecionada, c.pagina);
        EXPECT_EQ(principal->larguraTabBar(), c.largura);
    }
    // The menu items show the pages too.
    principal->executarMenu(QStringLiteral("ltimoretornoHTML1"));
    EXPECT_EQ(principal->abaSelecionada, 1);
    // A page that is already open is loaded again, so a newer file gets displayed.
    EXPECT_EQ(principal->abas.at(1).carregamentos, 2);

    principal->fecharAba(0);   // Comunicado stays
    EXPECT_TRUE(principal->abas.at(0).visivel);
    EXPECT_EQ(principal->larguraTabBar(), 370);
    principal->fecharAba(1);
    EXPECT_FALSE(principal->abas.at(1).visivel);
    // The closed tab was the selected one, so the selection falls back to tab 0.
    EXPECT_EQ(principal->abaSelecionada, 0);
    // 370 - 85 = 285; closing tab 3 then takes off another 82 and leaves 203.
    EXPECT_EQ(principal->larguraTabBar(), 285);
    principal->fecharAba(3);
    EXPECT_EQ(principal->larguraTabBar(), 203);
}

TEST_F(StatusTest, Layout)
{
    Principal::Medidas m;
    m.largura = 1024;
    m.altura = 768;
    m.larguraCliente = 1016;
    m.alturaCliente = 714;
    m.topoUsuario = 650;
    m.larguraImgCarga = 32;
    m.larguraLblCarga = 141;
    m.larguraImgHorario = 33;
    m.larguraLblHora = 150;
    m.esquerdaConectar = 24;
    m.larguraConectar = 101;
    m.alturaTabBar = 22;
    Principal::Posicoes p = Principal::calcularLayout(m);
    EXPECT_EQ(p.topoImagensCarga, 650);
    EXPECT_EQ(p.esquerdaUsuario, 32);
    // User position plus the extra gap of 50 plus 138 gives 220. The clock image follows at 220 +
    // 50 + 160 = 430.
    EXPECT_EQ(p.esquerdaImgCarga, 32 + 50 + 138);
    EXPECT_EQ(p.esquerdaImgHorario, 220 + 50 + 160);
    EXPECT_EQ(p.esquerdaLblUsuario, 4);
    // The label is centred under its image with integer halves: 32 / 2 = 16 and 141 / 2 = 70, so
    // 220 + 16 - 70 = 166.
    EXPECT_EQ(p.esquerdaLblCarga, 220 + 16 - 70);
    EXPECT_EQ(p.esquerdaLblHora, 430 + 16 - 75);
    EXPECT_EQ(p.cabecalhoTopo, 4);        // 0.6 % of 714
    EXPECT_EQ(p.cabecalhoEsquerda, 10);   // 1 % of 1016
    EXPECT_EQ(p.cabecalhoLargura, 274);   // 27 % of 1016
    // Percentages are cut off, not rounded: 14 % of 714 is 99.96 and must give 99.
    EXPECT_EQ(p.cabecalhoAltura, 99);     // 14 % of 714
    // The panels go by the full window, not the client area: 1024 / 2 - 250 = 262 and 768 / 3 =
    // 256. The small window agrees with 150 and 200.
    EXPECT_EQ(p.paineisEsquerda, 262);
    EXPECT_EQ(p.paineisTopo, 256);
    EXPECT_EQ(p.topoRotulos, (QList<int>{107, 157, 207, 257, 307, 357, 407}));
    EXPECT_EQ(p.tabBarEsquerda, 24 + 101 + 25);
    EXPECT_EQ(p.tabBarTopo, 112);
    EXPECT_EQ(p.pageListEsquerda, 150);
    // Directly below the tab bar: 112 + 22 = 134. Height and width of the page list are what the
    // client area leaves after fixed margins.
    EXPECT_EQ(p.pageListTopo, 134);
    EXPECT_EQ(p.pageListAltura, 714 - 134 - 70);
    EXPECT_EQ(p.pageListLargura, 1016 - 150 - 13);

    // A small window: no extra gap, the short step.
    m.largura = 800;
    // Only the four window sizes change; the other measures are kept, so the differences below
    // come from the size alone.
    m.altura = 600;
    m.larguraCliente = 792;
    m.alturaCliente = 546;
    p = Principal::calcularLayout(m);
    EXPECT_EQ(p.esquerdaImgCarga, 170);
    EXPECT_EQ(p.esquerdaImgHorario, 330);
    // The labels are 38 apart here, against 50 in the large window.
    EXPECT_EQ(p.topoRotulos, (QList<int>{81, 119, 157, 195, 233, 271, 309}));
    EXPECT_EQ(p.tabBarEsquerda, 24 + 101 + 10);
    EXPECT_EQ(p.paineisEsquerda, 150);
    EXPECT_EQ(p.paineisTopo, 200);
}

} // namespace
} // namespace janelatest
