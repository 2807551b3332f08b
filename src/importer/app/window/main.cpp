/*
 * Starts the importer: it gathers arguments and environment, lets iniciar() decide whether a
 * window is needed, then wires the job, presenter and form together and runs the event loop. The
 * presenter gets a factory for the worker thread and a callback for restarting the main program.
 * The exit code comes from iniciar() or from the presenter's signals.
 */
#include "importer/app/InteracaoUsuario.h"
#include "importer/app/Principal.h"
#include "importer/app/Tz8Thread.h"
#include "importer/app/window/PassosBiblioteca.h"
#include "importer/app/window/TfrmInteracaoUsuario.h"
#include "platform/Paths.h"
#include "platform/TerminationSignals.h"
#include "screens/common/Aparencia.h"

#include <QApplication>
#include <QProcessEnvironment>

#include <cstdlib>

using namespace importerapp;

int main(int argc, char **argv)
{
    // The arguments as given, before Qt looks at them.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Must follow the copy into args, because iniciar() works from that copy and not from argv.
    ocultarSenha(argc, argv);

    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The credentials are read once; the restarted main program does not inherit them.
    qunsetenv("ISC_PASSWORD");
    // Both variables are cleared after env was taken, so iniciar() can still read them there.
    qunsetenv("ISC_USER");

    QApplication app(argc, argv);
    screens::prepararAplicacao();
    QApplication::setApplicationName(QStringLiteral("Importador"));
    CaixasDeMensagem caixas;
    const QString folder = platform::programFolder();
    const Inicio inicio = iniciar(args, env, folder, caixas);
    if (!inicio.abrirJanela)
        return inicio.codigoSaida;

    const Argumentos &a = inicio.argumentos;
    const Timings timings = Timings::fromEnvironment();
    Trabalho trabalho;
    trabalho.modo = modoDe(a.modo);
    trabalho.ambiente = importador::Ambiente{folder, a.banco, a.usuario, a.senha, timings.replacementPauseMs};
    trabalho.argumento4 = a.argumento4;
    trabalho.argumento5 = a.argumento5;

    // Captures trabalho and timings by reference, so both must outlive the presenter that keeps
    // this factory.
    const auto fabrica = [&](importador::ProgressPort &port) -> QThread * {
        return new Tz8Thread(trabalho, std::make_unique<PassosBiblioteca>(), port,
                             [folder] { return principalEmExecucao(folder); }, timings);
    };
    const auto reinicio = [](const QString &pasta, const QString &modo, int codigo) {
        reiniciarPrincipal(pasta, modo, codigo);
    };
    InteracaoUsuario presenter(a, folder, caixas, fabrica, reinicio, timings);
    // Queued, so a code emitted before app.exec() still counts; a direct exit() without a running
    // loop would have no effect.
    QObject::connect(&presenter, &InteracaoUsuario::encerrar, &app, [](int code) { QCoreApplication::exit(code); },
                     Qt::QueuedConnection);
    QObject::connect(&presenter, &InteracaoUsuario::abortar, &app, [](int code) { QCoreApplication::exit(code); },
                     Qt::QueuedConnection);

    TfrmInteracaoUsuario form(presenter);
    // SIGTERM, SIGINT, SIGHUP: as if the window were closed.
    platform::TerminationSignals sinais;
    QObject::connect(&sinais, &platform::TerminationSignals::terminationRequested, &form, &QWidget::close);
    presenter.formCreate();
    form.show();
    // The exit status keeps the low 8 bits of the code; the restart carried it whole.
    const int code = app.exec();
    // Ends without running destructors, since destroying a QThread that is still running aborts
    // the program.
    if (presenter.workerAtivo())
        std::_Exit(code);
    return code;
}
