// Atualizador: installs the staged files, then starts the schema updater and
// the main program.
#include "foundation/utils/Messages.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "screens/common/Aparencia.h"
#include "screens/common/QtMessageSink.h"
#include "tools/maintenance/TSplash.h"
#include "tools/updater/Atualizacao.h"
#include "tools/updater/TfrmPrincipal.h"

#include <QApplication>

// Exit code 0 means the main program was started, the version was recorded, or another instance
// was already running. Other outcomes give a non-zero code.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    screens::prepararAplicacao();
    QApplication::setApplicationName(QStringLiteral("Atualizador"));
    const QStringList args = QApplication::arguments();
    const QString arg = args.size() > 1 ? args.at(1) : QString();
    const QString pasta = platform::programFolder();

    // Handled before the instance check, so recording the version opens no window and works while
    // another updater is running.
    if (arg.compare(QLatin1String("gravarversao"), Qt::CaseInsensitive) == 0)
        return updater::gravarVersaoAtualizador(pasta) == 0 ? 0 : 1;

    screens::installQtMessageSink();
    platform::SingleInstance instancia(QStringLiteral("TfrmPrincipal"), updater::titulo());
    if (!instancia.tryAcquire()) {
        Utils::ExibeMsg(QStringLiteral("INFO"),
                        QStringLiteral("Já existe uma instância ativa do \"%1\" em execução!").arg(updater::titulo()),
                        QStringLiteral("Atenção"));
        instancia.activateOther();
        return 0;
    }

    TSplash splash;
    splash.show();
    // The splash is declared before the window, and the window before the run, so each outlives
    // the object that points to it.
    TfrmPrincipal janela(&splash);
    QObject::connect(&instancia, &platform::SingleInstance::activationRequested, &janela, [&janela] {
        janela.raise();
        janela.activateWindow();
    });
    updater::Atualizacao atualizacao(pasta, arg == QLatin1String("finalize"), janela);
    const updater::Resultado r = atualizacao.executarAtualizacao();
    // By default Qt leaves exec() when the last visible window closes. With the splash gone,
    // closing the updater's window is enough to end the program.
    splash.close();
    if (r.fim == updater::Fim::JanelaAberta) {
        // SIGTERM, SIGINT, SIGHUP: as if the window were closed.
        platform::TerminationSignals sinais;
        // The signal object exists only in this block, so it covers just the wait for the user to
        // close the window.
        QObject::connect(&sinais, &platform::TerminationSignals::terminationRequested, &janela, &QWidget::close);
        janela.show();
        app.exec();
    }
    return r.codigoSaida;
}
