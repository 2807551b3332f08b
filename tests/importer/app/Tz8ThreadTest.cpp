/*
 * Runs the worker thread against recorded steps and a recorded window, and checks how it waits,
 * which step it picks and what it reports. The executar helper builds the job, starts the thread
 * and pumps events until it ends, so calls made through PortaGui on the worker reach PortaGravada
 * on the test's thread. The results gather in an Execucao that the tests read only after the
 * worker has finished. The last test covers the wait times and their scale factor alone, without a
 * thread.
 */
#include "Fakes.h"
#include "importer/app/PortaGui.h"
#include "importer/app/Tz8Thread.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace importerapp;
using importertest::PassosGravados;

namespace {

// The window side: every call with the thread it ran on.
struct PortaGravada : importador::ProgressPort
{
    // Both lists grow together, so entry i of threads is the thread that made call i of chamadas.
    void anotar(const QString &call)
    {
        chamadas << call;
        threads << QThread::currentThread();
    }
    void setTituloModulo(const QString &t) override { anotar("modulo:" + t); }
    void incrementarProgresso(int n) override { anotar("incrementa:" + QString::number(n)); }
    void setRetorno(int code) override
    {
        anotar("retorno:" + QString::number(code));
        // Overwritten by each call, so it ends as the last code reported, while chamadas keeps
        // them all.
        retorno = code;
    }
    void registrarFalhaLog(int code) override { anotar("falhaLog:" + QString::number(code)); }
    QStringList chamadas;
    QList<QThread *> threads;
    int retorno = 0;
};

// Shortens only the pause between checks to 1 ms; the number of checks stays at its default, which
// the thirty-check test depends on.
Timings rapido()
{
    Timings t;
    t.mainProgramCheckMs = 1;
    return t;
}

struct Execucao
{
    QStringList passos;
    int consultas = 0;
    PortaGravada porta;
};

// Runs a worker to its end with the GUI thread pumping events.
void executar(Execucao &e, Modo modo, int encontradoVezes, std::unique_ptr<PassosGravados> passos)
{
    QObject contexto;
    PortaGui gui(&contexto, e.porta);
    // The steps record into the caller's list through this pointer, so the Execucao has to outlive
    // the worker.
    passos->chamadas = &e.passos;
    Trabalho t;
    t.modo = modo;
    t.ambiente.banco = QStringLiteral("/db/Q.FDB");
    t.argumento4 = QStringLiteral("/b/DUMP.SQL");
    t.argumento5 = QStringLiteral("/r/QUILLOTRA.SQL");
    // Atomic because the worker increments it while the test's thread owns it.
    std::atomic<int> consultas{0};
    // The check answers "still running" for the first encontradoVezes calls: with 9, calls 1 to 9
    // return true and the 10th returns false.
    auto *worker = new Tz8Thread(
        t, std::move(passos), gui, [&] { return ++consultas <= encontradoVezes; }, rapido());
    QSignalSpy fim(worker, &QThread::finished);
    worker->start();
    // Waiting spins an event loop, which delivers the calls queued for the window; blocking on the
    // thread itself would leave them undelivered.
    ASSERT_TRUE(fim.wait(10000));
    // Deferred deletions are not handled by an ordinary pass over posted events here, so they are
    // flushed by name before the helper returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    e.consultas = consultas;
}

} // namespace

TEST(ImporterWorker, WaitsForTheMainProgramThirtyChecksAtMost)
{
    struct Case
    {
        int encontrado; // checks at which the main program is still running
        int consultas;
        bool importa;
        int retorno;
    };
    // The limit falls between 29 and 30: with 29 the 30th check finds the program gone and the
    // step runs, with 30 every check finds it running and the worker gives up with 103.
    const Case cases[] = {
        {0, 1, true, 7},
        {9, 10, true, 7}, // gone at the 10th check: the import starts at once
        {29, 30, true, 7},
        {30, 30, false, 103},
        {1000, 30, false, 103},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encontrado);
        Execucao e;
        auto passos = std::make_unique<PassosGravados>();
        passos->codigo = 7;
        executar(e, Modo::CargaExterna, c.encontrado, std::move(passos));
        EXPECT_EQ(e.consultas, c.consultas);
        EXPECT_EQ(e.passos.size(), c.importa ? 1 : 0);
        EXPECT_EQ(e.porta.retorno, c.retorno);
    }
}

TEST(ImporterWorker, EachModeRunsItsStepWithItsArguments)
{
    struct Case
    {
        Modo modo;
        QString passo;
        int consultas;
    };
    const Case cases[] = {
        {Modo::CargaExterna, "cargaExterna|/db/Q.FDB|/r/QUILLOTRA.SQL", 1},
        // The dump and erase modes never wait: their caller is still running.
        {Modo::ExportarDump, "exportarDump|/db/Q.FDB|/b/DUMP.SQL", 0},
        {Modo::ImportarDump, "importarDump|/db/Q.FDB|/b/DUMP.SQL|/r/QUILLOTRA.SQL", 0},
        {Modo::ApagarBanco, "apagarBanco|/db/Q.FDB", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.passo.toStdString());
        Execucao e;
        auto passos = std::make_unique<PassosGravados>();
        passos->codigo = 603;
        // For the modes that do not wait, the check would answer "running" 1000 times, so a wait
        // added by mistake would end in 103 instead of 603.
        executar(e, c.modo, c.modo == Modo::CargaExterna ? 0 : 1000, std::move(passos));
        EXPECT_EQ(e.passos, QStringList{c.passo});
        EXPECT_EQ(e.consultas, c.consultas);
        EXPECT_EQ(e.porta.retorno, 603);
    }
}

TEST(ImporterWorker, WindowCallsRunOnTheGuiThreadInStepOrder)
{
    Execucao e;
    auto passos = std::make_unique<PassosGravados>();
    passos->antes = [](importador::ProgressPort &p) {
        p.setTituloModulo(QStringLiteral("Importando"));
        p.incrementarProgresso(10);
        p.setRetorno(421);
        p.registrarFalhaLog(805);
    };
    passos->codigo = 421;
    executar(e, Modo::CargaExterna, 0, std::move(passos));
    // The step itself makes the first four calls; the fifth is the worker reporting the step's
    // result, even though the same code was already set.
    EXPECT_EQ(e.porta.chamadas, (QStringList{"modulo:Importando", "incrementa:10", "retorno:421", "falhaLog:805",
                                             "retorno:421"}));
    for (QThread *t : e.porta.threads)
        EXPECT_EQ(t, QThread::currentThread());
}

TEST(ImporterWorker, AnErrorEscapingAStepKeepsTheCodeRecordedLast)
{
    Execucao e;
    auto passos = std::make_unique<PassosGravados>();
    passos->antes = [](importador::ProgressPort &p) {
        p.setRetorno(427);
        throw std::runtime_error("falhou");
    };
    executar(e, Modo::CargaExterna, 0, std::move(passos));
    EXPECT_EQ(e.porta.retorno, 427);
    // A single entry: a step that throws has no result, so no further code is reported over the
    // 427.
    EXPECT_EQ(e.porta.chamadas, QStringList{"retorno:427"});
}

TEST(ImporterTimings, WaitsShrinkOnlyThroughTheScaleFactor)
{
    struct Case
    {
        const char *scale;
        int checkMs;
        int pauseMs;
        int tickMs;
        int replacementMs;
    };
    // A factor of 0.5 halves each wait. At 0.01 the tick would be 10 ms but stops at 100, while
    // the others have no such floor at this scale. Empty, 0, 2 and unreadable text leave the
    // defaults, so waits cannot be lengthened.
    const Case cases[] = {
        {"", 2000, 3000, 1000, 5000},     {"0.5", 1000, 1500, 500, 2500}, {"0.01", 20, 30, 100, 50},
        {"2", 2000, 3000, 1000, 5000},    {"0", 2000, 3000, 1000, 5000},  {"x", 2000, 3000, 1000, 5000},
    };
    const QByteArray saved = qgetenv("Q_IMPORTER_TIMING_SCALE");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        qputenv("Q_IMPORTER_TIMING_SCALE", c.scale);
        const Timings t = Timings::fromEnvironment();
        EXPECT_EQ(t.mainProgramChecks, 30);
        EXPECT_EQ(t.mainProgramCheckMs, c.checkMs);
        EXPECT_EQ(t.activationPauseMs, c.pauseMs);
        EXPECT_EQ(t.tickMs, c.tickMs);
        EXPECT_EQ(t.replacementPauseMs, c.replacementMs);
    }
    // A variable that was unset comes back as empty, which gives the same default timings, as the
    // first case shows.
    qputenv("Q_IMPORTER_TIMING_SCALE", saved);
}
