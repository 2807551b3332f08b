// Restaurador: backups of the Sistema folder and their restore, with a
// window or silently ("backup", "restore <archive> [s|n]", "atalhos",
// "gravarversao"). Exit code 0, or 1 when the operation failed.

#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "screens/common/Aparencia.h"
#include "tools/restorer/Backup.h"
#include "tools/restorer/JanelaRestaurador.h"
#include "tools/restorer/Restaurador.h"

#include <QApplication>

// Without arguments the window runs; otherwise the first argument picks one silent operation. The
// silent modes need QApplication too, since InterfaceSilenciosa may show a box.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    screens::prepararAplicacao();
    const QStringList args = app.arguments().mid(1);
    const QString titulo = restaurador::tituloJanela();
    restaurador::InterfaceSilenciosa silenciosa;

    platform::SingleInstance instancia(QStringLiteral("TfrmPrincipal"), titulo);
    // Taken before any folder is touched, so the cleanup below cannot disturb a restore running in
    // another instance.
    if (!instancia.tryAcquire()) {
        silenciosa.mostrar({restaurador::Caixa::Icone::Informacao, QStringLiteral("Atenção"),
                            QStringLiteral("Já existe uma instância ativa do \"") + titulo
                                + QStringLiteral("\" em execução!")});
        instancia.activateOther();
        return 1;
    }
    const QString programa = platform::programFolder();
    const QString primeiro = args.value(0);
    // Leaves before the environment is built and before the cleanup: this mode only writes the
    // version key.
    if (primeiro.compare(QLatin1String("gravarversao"), Qt::CaseInsensitive) == 0)
        return restaurador::gravarVersao(maintenance::Diretorios::programaNaRaiz(programa)) == 0 ? 0 : 1;

    restaurador::Restaurador r(restaurador::Ambiente::daInstalacao(programa), silenciosa);
    // Goes before gravarVersao(), because it may put back the Sistema folder that holds the
    // configuration.
    restaurador::limparRestauracaoInterrompida(r.ambiente().pastas.sistema);
    restaurador::gravarVersao(r.ambiente().pastas);

    if (args.isEmpty()) {
        r.setInterativo(true);
        restaurador::JanelaRestaurador janela(r);
        // SIGTERM, SIGINT, SIGHUP: as if the window were closed.
        platform::TerminationSignals sinais;
        QObject::connect(&sinais, &platform::TerminationSignals::terminationRequested, &janela, &QWidget::close);
        // From here r's messages go to the window. r keeps a plain pointer to it, so r must not be
        // used once janela is gone.
        r.setInterface(janela);
        QObject::connect(&instancia, &platform::SingleInstance::activationRequested, &janela, [&janela] {
            janela.raise();
            janela.activateWindow();
        });
        janela.show();
        app.exec();
        // The exit code ignores failed operations here, as the window has already reported them.
        return 0;
    }
    // An unknown word, or "restore" without an archive, leaves -1 and ends with exit code 1.
    int resultado = -1;
    if (primeiro == QLatin1String("backup")) {
        resultado = r.fazerBackup();
    } else if (primeiro == QLatin1String("restore") && !args.value(1).isEmpty()) {
        // ambiente() gives read-only access, so a changed copy feeds a second Restaurador.
        // "restore A.ZIP s" sets "s"; without a third argument it is "n".
        restaurador::Ambiente amb = r.ambiente();
        amb.argumentoRestore = args.value(2, QStringLiteral("n"));
        restaurador::Restaurador restauracao(amb, silenciosa);
        resultado = restauracao.restaurarBackup(args.value(1));
    } else if (primeiro == QLatin1String("atalhos")) {
        resultado = r.criarAtalhos();
    }
    return resultado == 0 ? 0 : 1;
}
