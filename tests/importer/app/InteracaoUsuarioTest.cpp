/*
 * Drives InteracaoUsuario with its message boxes, restart function and worker factory handed in as
 * fakes, and reads its state back through visao() and the getters. A full run is formCreate, then
 * formActivate, then QSignalSpy::wait, whose event loop lets timers and the worker's end be
 * handled until encerrar or abortar brings the exit code. The worker reports through ProgressPort
 * from its own thread, so the runs check their result after that signal. Recorders and flags are
 * declared before the window that uses them, so they outlive it.
 */
#include "Fakes.h"
#include "importer/app/InteracaoUsuario.h"
#include "support/TempDir.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace importerapp;
using importertest::CaixasGravadas;
using testsupport::TempDir;

namespace {

// The fifth value is the one that comes back as arquivoRegras() in the external load mode.
Argumentos argumentos(const QString &modo)
{
    return {QStringLiteral("u"), QStringLiteral("s"), QStringLiteral("/db/Q.FDB"), QStringLiteral("NULL"),
            QStringLiteral("/r/QUILLOTRA.SQL"), modo};
}

// Shortens the waits to a few milliseconds so that a whole run fits in a test; fields not set here
// keep their defaults.
Timings rapido()
{
    Timings t;
    t.mainProgramCheckMs = 1;
    t.activationPauseMs = 5;
    t.tickMs = 5;
    return t;
}

// Notes each restart as "folder mode code" instead of starting a program. The returned function
// keeps a pointer to this object, so the object must stay in place for as long as the window may
// call it.
struct Reinicios
{
    QStringList feitos;
    InteracaoUsuario::Reinicio funcao()
    {
        return [this](const QString &pasta, const QString &modo, int codigo) {
            feitos << pasta + u' ' + modo + u' ' + QString::number(codigo);
        };
    }
};

// A worker that records `codigo` through the port (from its own thread).
InteracaoUsuario::FabricaWorker workerQueGrava(int codigo, int *criados = nullptr)
{
    // The port is kept by reference and used on the worker's thread, so the window behind it must
    // live until the thread has ended.
    return [codigo, criados](importador::ProgressPort &port) -> QThread * {
        if (criados)
            ++*criados;
        // QThread::create returns a thread that is not running yet; starting it is left to the
        // window that asked for it. Its deletion is tied to finished, so callers must not delete
        // it as well.
        return importertest::autoLiberado(QThread::create([&port, codigo] {
            port.setTituloModulo(QStringLiteral("Importando"));
            port.setRetorno(codigo);
        }));
    };
}

} // namespace

// The steps share one window and run in order, each starting from the state the previous one left.
// Repeating the current step name adds 10 to the progress, while a new name sets it back to 0 and
// counts as another step, so PRODUTO three times and CLIENTE once make 2 steps. Setting the total
// clears that count.
TEST(ImporterWindow, ProgressAndStepOperations)
{
    CaixasGravadas caixas;
    Reinicios r;
    InteracaoUsuario p(argumentos(QStringLiteral("IMPCARGAEXTERNAL")), QStringLiteral("/p"), caixas, {}, r.funcao(),
                       rapido());
    struct Step
    {
        std::function<void()> op;
        int progresso;
        QString percentual;
    };
    // Going past 100 caps the bar but leaves the text alone: 95 plus 10 shows a bar of 100 and
    // still "95". After an exact 100, adding 1 changes neither.
    const Step steps[] = {
        {[&] { p.zerarProgresso(); }, 0, "0"},
        {[&] { p.incrementarProgresso(30); }, 30, "30"},
        {[&] { p.incrementarProgresso(70); }, 100, "100"},
        {[&] { p.incrementarProgresso(1); }, 100, "100"},
        {[&] { p.zerarProgresso(); }, 0, "0"},
        {[&] { p.incrementarProgresso(95); }, 95, "95"},
        {[&] { p.incrementarProgresso(10); }, 100, "95"}, // past 100: only the bar moves
        {[&] { p.iniciarEtapa(QStringLiteral("PRODUTO"), 92); }, 0, "0"},
        {[&] { p.iniciarEtapa(QStringLiteral("PRODUTO"), 92); }, 10, "10"},
        {[&] { p.iniciarEtapa(QStringLiteral("PRODUTO"), 92); }, 20, "20"},
        {[&] { p.iniciarEtapa(QStringLiteral("CLIENTE"), 92); }, 0, "0"},
    };
    int i = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(i++);
        s.op();
        EXPECT_EQ(p.visao().progresso, s.progresso);
        EXPECT_EQ(p.visao().percentualTexto, s.percentual);
    }
    EXPECT_EQ(p.etapaAtual(), QStringLiteral("CLIENTE"));
    EXPECT_EQ(p.visao().tituloProcesso, QStringLiteral("Processando CLIENTE"));
    EXPECT_EQ(p.visao().subTituloProcesso, QString());
    EXPECT_EQ(p.etapasFeitas(), 2);
    p.setTotalEtapas(92);
    EXPECT_EQ(p.totalEtapas(), 92);
    EXPECT_EQ(p.etapasFeitas(), 0);
}

TEST(ImporterWindow, MessagesByKindAndLogFailuresKeptApartFromTheResult)
{
    CaixasGravadas caixas;
    Reinicios r;
    InteracaoUsuario p(argumentos(QStringLiteral("IMPCARGAEXTERNAL")), QStringLiteral("/p"), caixas, {}, r.funcao(),
                       rapido());
    for (const char *kind : {"W", "E", "I", "X", "w", ""})
        p.exibirMensagem(QStringLiteral("texto ") + kind, QString::fromLatin1(kind), QStringLiteral("t"));
    ASSERT_EQ(caixas.caixas.size(), 3);
    for (const Caixa &c : caixas.caixas) {
        EXPECT_TRUE(c.comCancelar);
        EXPECT_EQ(c.icone, Caixa::Icone::Nenhum);
    }
    EXPECT_EQ(caixas.caixas[2].texto, QStringLiteral("texto I"));

    p.setRetorno(0);
    p.registrarFalhaLog(801);
    p.registrarFalhaLog(805);
    EXPECT_EQ(p.retorno(), 0);
    EXPECT_EQ(p.falhasLog(), (QList<int>{801, 805}));
}

// With both pictures present splash.jpg wins, and Sistemasplash.jpg is used only when it is alone.
// The waiting title and the rules file are set for the external load, while APAGARBD leaves them
// empty.
TEST(ImporterWindow, CreationReadsTheLoadModeAndTheSplashPicture)
{
    struct Case
    {
        QString modo;
        QStringList pictures;
        QString logo;
        QString titulo;
        QString regras;
    };
    const Case cases[] = {
        {"IMPCARGAEXTERNAL", {"splash.jpg", "Sistemasplash.jpg"}, "splash.jpg",
         "Aguardando término do processo do Quillotra de Pedidos", "/r/QUILLOTRA.SQL"},
        {"IMPCARGAEXTERNAL", {"Sistemasplash.jpg"}, "Sistemasplash.jpg",
         "Aguardando término do processo do Quillotra de Pedidos", "/r/QUILLOTRA.SQL"},
        {"APAGARBD", {}, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.modo.toStdString() + " " + c.logo.toStdString());
        TempDir dir;
        for (const QString &f : c.pictures)
            testsupport::writeFile(dir.file(f), "jpg");
        CaixasGravadas caixas;
        Reinicios r;
        InteracaoUsuario p(argumentos(c.modo), dir.path(), caixas, {}, r.funcao(), rapido());
        p.formCreate();
        EXPECT_EQ(p.visao().logo, c.logo.isEmpty() ? QString() : dir.file(c.logo));
        EXPECT_EQ(p.visao().tituloModulo, c.titulo);
        EXPECT_EQ(p.arquivoRegras(), c.regras);
        EXPECT_EQ(p.visao().altura, 249);
        EXPECT_EQ(p.retorno(), 0);
    }
}

// A code recorded by the worker, such as 427, passes through to the restart and the exit code
// without a box. A factory that throws gives two boxes and 102, yet the load mode still restarts
// the main program. IMPCARGA and OUTRO end with 102 even though their factory would give a worker
// that records 0; of these two only IMPCARGA restarts.
TEST(ImporterWindow, RunsByModeEndWithTheRightBoxesRestartAndExitCode)
{
    const auto falha = [](importador::ProgressPort &) -> QThread * { throw std::runtime_error("sem memória"); };
    struct Case
    {
        QString modo;
        InteracaoUsuario::FabricaWorker fabrica;
        QStringList caixas;
        QStringList reinicios;
        int saida;
    };
    const Case cases[] = {
        {"IMPCARGAEXTERNAL", workerQueGrava(0), {}, {"/p/ IMPCARGAEXTERNAL 0"}, 0},
        {"IMPCARGAEXTERNAL", workerQueGrava(427), {}, {"/p/ IMPCARGAEXTERNAL 427"}, 427},
        {"IMPCARGAEXTERNAL", workerQueGrava(103), {}, {"/p/ IMPCARGAEXTERNAL 103"}, 103},
        {"IMPCARGAEXTERNAL", falha, {"Erro inicializando importação", "Erro executando importação"},
         {"/p/ IMPCARGAEXTERNAL 102"}, 102},
        {"IMPCARGA", workerQueGrava(0), {"Erro executando importação"}, {"/p/ IMPCARGA 102"}, 102},
        {"OUTRO", workerQueGrava(0), {"Erro executando importação"}, {}, 102},
        {"APAGARBD", workerQueGrava(0), {}, {}, 0},
        {"EXPDUMP", workerQueGrava(601), {}, {}, 601},
        {"IMPDUMP", workerQueGrava(0), {}, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.modo.toStdString() + " " + c.reinicios.join(',').toStdString());
        CaixasGravadas caixas;
        Reinicios r;
        InteracaoUsuario p(argumentos(c.modo), QStringLiteral("/p"), caixas, c.fabrica, r.funcao(), rapido());
        // The spy must exist before the run begins. Its wait counts only signals that arrive
        // during the wait, so encerrar has to come from the event loop and not from inside
        // formActivate.
        QSignalSpy fim(&p, &InteracaoUsuario::encerrar);
        p.formCreate();
        p.formActivate();
        ASSERT_TRUE(fim.wait(5000));
        EXPECT_EQ(fim.at(0).at(0).toInt(), c.saida);
        EXPECT_EQ(caixas.titulos(), c.caixas);
        for (const Caixa &cx : caixas.caixas)
            EXPECT_EQ(cx.icone, Caixa::Icone::Erro);
        EXPECT_EQ(r.feitos, c.reinicios);
        // Creation leaves the height at 249; the run is what brings it to 399 and makes the
        // elapsed time visible.
        EXPECT_EQ(p.visao().altura, 399);
        EXPECT_TRUE(p.visao().tempoVisivel);
        EXPECT_FALSE(p.relogioAtivo());
        // The finished worker is only queued for deletion, so the queue is emptied here instead of
        // waiting for a later event loop.
        importertest::liberarPendentes();
    }
}

TEST(ImporterWindow, ClosesOnlyAfterTheWorkerEndedAndActivatesOnce)
{
    CaixasGravadas caixas;
    Reinicios r;
    // Read on the worker's thread and written on the test's thread, hence atomic.
    std::atomic<bool> liberar{false};
    int criados = 0;
    const auto fabrica = [&](importador::ProgressPort &port) -> QThread * {
        ++criados;
        return importertest::autoLiberado(QThread::create([&] {
            while (!liberar)
                QThread::msleep(1);
            port.setRetorno(0);
        }));
    };
    InteracaoUsuario p(argumentos(QStringLiteral("IMPCARGAEXTERNAL")), QStringLiteral("/p"), caixas, fabrica,
                       r.funcao(), rapido());
    QSignalSpy fim(&p, &InteracaoUsuario::encerrar);
    p.formCreate();
    p.formActivate();
    p.formActivate(); // restored after minimising
    // EXPECT and not ASSERT until the flag is released: returning early would leave the worker
    // looping on a variable that no longer exists.
    EXPECT_FALSE(fim.wait(100));
    EXPECT_TRUE(p.workerAtivo());
    // The counter goes up by timer tick and not by real seconds, so 100 ms at 5 ms a tick is ample
    // for 2.
    EXPECT_GE(p.tempoDecorrido(), 2);
    EXPECT_TRUE(r.feitos.isEmpty());
    liberar = true;
    ASSERT_TRUE(fim.wait(5000));
    EXPECT_EQ(criados, 1);
    EXPECT_EQ(r.feitos, QStringList{"/p/ IMPCARGAEXTERNAL 0"});
    // The displayed time treats the counter as seconds: a count of 20 reads 00:00:20.
    EXPECT_EQ(p.visao().tempoTexto,
              QTime(0, 0).addSecs(p.tempoDecorrido()).toString(QStringLiteral("HH:mm:ss")));
    importertest::liberarPendentes();
}

// The restart function throws after the worker has recorded 0. The window must turn that into
// abortar, because encerrar is expected not to be emitted at all; waiting on abortar also keeps
// the exception from ending the test program.
TEST(ImporterWindow, AnErrorInAWindowHandlerEndsAtOnceWithoutRestart)
{
    CaixasGravadas caixas;
    const auto reinicio = [](const QString &, const QString &, int) { throw std::runtime_error("falhou"); };
    InteracaoUsuario p(argumentos(QStringLiteral("IMPCARGAEXTERNAL")), QStringLiteral("/p"), caixas,
                       workerQueGrava(0), reinicio, rapido());
    QSignalSpy fim(&p, &InteracaoUsuario::encerrar);
    QSignalSpy aborto(&p, &InteracaoUsuario::abortar);
    p.formCreate();
    p.formActivate();
    ASSERT_TRUE(aborto.wait(5000));
    EXPECT_EQ(aborto.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(fim.isEmpty());
    importertest::liberarPendentes();
}
