/*
 * Drives the real form and its presenter with a fake worker and checks that worker calls show up
 * in the widgets. The factory hands the presenter a thread that sets some progress and then stays
 * alive until liberar is set, so the form can be examined in the middle of a run. Timings are cut
 * to a few milliseconds, and the checks poll because the updates arrive through the event loop.
 */
#include "Fakes.h"
#include "importer/app/InteracaoUsuario.h"
#include "importer/app/window/TfrmInteracaoUsuario.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace importerapp;

TEST(ImporterForm, MirrorsThePresenterAndActivatesTheWorkerOnce)
{
    importertest::CaixasGravadas caixas;
    std::atomic<bool> liberar{false};
    int criados = 0;
    const auto fabrica = [&](importador::ProgressPort &port) -> QThread * {
        ++criados;
        return importertest::autoLiberado(QThread::create([&] {
            port.setTituloProcesso(QStringLiteral("Processando PRODUTO"));
            port.incrementarProgresso(30);
            port.setSubTituloVisivel(false);
            // Keeps the worker unfinished while the labels are checked and the form is hidden and
            // shown again.
            while (!liberar)
                QThread::msleep(1);
        }));
    };
    Timings t;
    t.activationPauseMs = 5;
    t.tickMs = 5;
    const Argumentos args{"u", "s", "/db/Q.FDB", "NULL", "/r/QUILLOTRA.SQL", "IMPCARGAEXTERNAL"};
    InteracaoUsuario p(args, QStringLiteral("/p"), caixas, fabrica, [](const QString &, const QString &, int) {}, t);
    TfrmInteracaoUsuario form(p);
    p.formCreate();
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.height(), 249);
    form.show();
    const auto label = [&](const char *name) { return form.findChild<QLabel *>(QString::fromLatin1(name)); };
    QTRY_COMPARE_WITH_TIMEOUT(form.height(), 399, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(form.findChild<QProgressBar *>(QStringLiteral("z8Progress"))->value(), 30, 5000);
    // The worker never sets a module title, so the waiting text must still be there.
    EXPECT_EQ(label("lbTituloModulo")->text(), QStringLiteral("Aguardando término do processo do Quillotra de Pedidos"));
    EXPECT_EQ(label("lbTituloProcesso")->text(), QStringLiteral("Processando PRODUTO"));
    EXPECT_EQ(label("lbPercentual")->text(), QStringLiteral("30"));
    // Sent after the progress: it may arrive a moment later.
    QTRY_VERIFY_WITH_TIMEOUT(label("lbSubTituloProcesso")->isHidden(), 5000);
    EXPECT_FALSE(label("lbTempo")->isHidden());
    // A second show must not activate again; criados, checked at the end, would then be 2.
    form.hide();
    form.show();
    // Attached before the worker is released, so the closing signal cannot pass unseen.
    QSignalSpy fim(&p, &InteracaoUsuario::encerrar);
    liberar = true;
    ASSERT_TRUE(fim.wait(5000));
    EXPECT_EQ(criados, 1);
    importertest::liberarPendentes();
}
