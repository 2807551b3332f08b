/*
 * Starts the client either without a window, as a service, or with one, and turns the end of the
 * session into the exit code of the process. The switches are copied first, then the secrets in
 * argv are masked, and the application object follows because its type depends on a switch.
 */
#include "commclient/window/MainWindow.h"
#include "commclient/Session.h"
#include "commclient/Startup.h"
#include "platform/TerminationSignals.h"
#include "screens/common/Aparencia.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <cstring>
#include <memory>

using namespace commclient;

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // Passwords given as switches are kept out of the process list.
    for (const int i : secretArgumentIndexes(args)) {
        // args leaves out argv[0], so its index i is argv[i + 1]. Text such as x=abc becomes
        // x=***, while args keeps the real value.
        char *value = std::strchr(argv[i + 1], '=');
        if (value)
            std::memset(value + 1, '*', std::strlen(value + 1));
    }

    const bool service = parseSwitches(args).servico == QLatin1String("SIM");
    std::unique_ptr<QCoreApplication> app;
    if (service)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ferrolo Windows"));
    screens::prepararAplicacao();

    Session session(args, Timings::fromEnvironment());
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<WidgetUi> ui;
    if (!service) {
        window = std::make_unique<TfrmMain>(session);
        ui = std::make_unique<WidgetUi>(window.get(), session.context().timings.secondMs);
        session.setUi(ui.get());
        window->show();
    }
    // SIGTERM, SIGINT, SIGHUP: the window is closed; without one the session
    // is cancelled and ends with its code.
    platform::TerminationSignals sinais;
    QObject::connect(&sinais, &platform::TerminationSignals::terminationRequested, &session, [&] {
        if (window)
            window->close();
        else
            session.cancel();
    });
    // Queued, so exit() is called after the code that emitted ended() has returned.
    QObject::connect(&session, &Session::ended, app.get(), [](int code) { QCoreApplication::exit(code); },
                     Qt::QueuedConnection);
    // The zero timer delays start() until exec() is running.
    QTimer::singleShot(0, &session, &Session::start);
    const int code = app->exec();
    // The window refers to the session, so it goes first.
    window.reset();
    return code;
}
