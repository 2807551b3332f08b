// Quillotra: the order-taking program. One instance per user; while the
// importer replaces the database a start without arguments is refused; the
// importer restarts it with "<mode> <code>"; "gravarversao" stores the
// program's version and ends.
#include "app/janela/TFrmPrincipal.h"
#include "core/ErrorText.h"
#include "foundation/config/Configuracao.h"
#include "foundation/db/Database.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "screens/common/Aparencia.h"
#include "screens/common/QtMessageSink.h"
#include "tools/maintenance/Programas.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Unattended runs (Q_MAINTENANCE_BOXES names a file): every box and question
// becomes a line "<caption>|<text>" (line breaks as "\n"); questions are
// answered "no".
class CaixasEmArquivo : public Utils::MessageSink
{
public:
    // Takes the target path only; nothing is opened until the first box arrives, so an unwritable
    // path shows up nowhere but in missing lines.
    explicit CaixasEmArquivo(QString arquivo) : m_arquivo(std::move(arquivo)) {}
    void show(const QString &, const QString &text, const QString &caption) override { gravar(caption, text); }
    bool askYesNo(const QString &text, const QString &caption) override
    {
        // The question is recorded first, then answered "no", so an unattended run never waits for
        // input.
        gravar(caption, text);
        return false;
    }

private:
    // Opens and closes the file for each box, so a line is already written out when the program
    // ends early. A file that cannot be opened drops the box silently.
    void gravar(const QString &caption, QString text)
    {
        QFile f(m_arquivo);
        if (!f.open(QIODevice::Append))
            return;
        // Only CR LF pairs are escaped, which keeps a box whose text uses them on one line of the
        // file. The text is taken by value because it is changed here.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
        f.write((caption + u'|' + text + u'\n').toUtf8());
    }
    QString m_arquivo;
};

bool importadorEmExecucao(const QString &pastaPrograma)
{
    // The importer of this installation (the one that replaces its database).
    const auto importador = maintenance::programaPorNome(QStringLiteral("importador.exe"));
    // An unknown program name counts as "not running"; the first test also guards the dereference.
    return importador && maintenance::programaEmExecucao(*importador, pastaPrograma);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication aplicacao(argc, argv);
    screens::prepararAplicacao();
    // Drops the program's own path, so an empty list means a start without arguments.
    const QStringList argumentos = aplicacao.arguments().mid(1);
    const QString pasta = platform::programFolder();
    db::configureEmbeddedRoot(pasta + QStringLiteral("firebird"));

    const QString registro = qEnvironmentVariable("Q_MAINTENANCE_BOXES");
    // Built in both cases but installed only when the variable is set. The sink is registered by
    // address, so the object has to live as long as main does.
    CaixasEmArquivo caixas(registro);
    if (registro.isEmpty())
        screens::installQtMessageSink();
    else
        Utils::setMessageSink(&caixas);

    const QString titulo = app::Principal::tituloCompleto();
    platform::SingleInstance instancia(QStringLiteral("TFrmPrincipal"), titulo);
    // The message sink must be in place by now, because both refusals below already show a box.
    // They return before the main form exists.
    if (!instancia.tryAcquire()) {
        Utils::ExibeMsg(QStringLiteral("INFO"),
                        QStringLiteral("Já existe uma instância ativa do \"") + titulo + QStringLiteral("\" em execução!"),
                        QStringLiteral("Atenção"));
        instancia.activateOther();
        return 0;
    }

    // The test for arguments lets the importer's own restart through even while the importer is
    // still running.
    if (argumentos.isEmpty() && importadorEmExecucao(pasta)) {
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Está sendo feita a atualização da base de dados, espere o término do processo!")
                            + CRLF + QStringLiteral("O ") + titulo + QStringLiteral(" será aberto automaticamente!"),
                        titulo);
        return 0;
    }

    QApplication::setApplicationName(app::Principal::Titulo);
    app::TFrmPrincipal janela(argumentos);
    // A plain pointer to a local object: it is valid only until main returns and is cleared after
    // the event loop.
    Utils::pFormPrincipal = &janela;
    app::Principal &principal = janela.principal();
    try {
        principal.FormCreate();
    } catch (const Configuracao::Encerramento &e) {
        // Encerramento is a requested end that brings its own exit code, so it shows no box here;
        // other standard exceptions are shown and give 1.
        return e.exitCode();
    } catch (const std::exception &e) {
        Utils::ExibeMsg(QStringLiteral("ERRO"), core::errorText(e), app::Principal::Titulo);
        return 1;
    }
    // FormCreate can also ask for the end without throwing; the window is then never shown and the
    // event loop never starts.
    if (principal.encerrarProcesso)
        return principal.codigoSaida;
    janela.setWindowTitle(principal.caption);

    // value(0) gives an empty string when there are no arguments, and lowering the case accepts
    // "GravarVersao" too. This path never reaches FormClose, so it closes the database itself.
    if (argumentos.value(0).toLower() == u"gravarversao") {
        principal.gravarVersaoPrograma();
        principal.FecharBanco();
        return 0;
    }

    // SIGTERM, SIGINT, SIGHUP: closed as if by its window's close button.
    platform::TerminationSignals sinais;
    QObject::connect(&sinais, &platform::TerminationSignals::terminationRequested, &janela, &QWidget::close);
    QObject::connect(&instancia, &platform::SingleInstance::activationRequested, &janela, [&janela] {
        // show() does nothing for a window that is already visible, so raising and activating are
        // separate steps.
        janela.show();
        janela.raise();
        janela.activateWindow();
    });
    janela.show();
    // Delayed until the event loop runs, because QApplication::exit has no effect before exec().
    // The exception is caught inside the lambda since Qt does not support exceptions passing
    // through its event loop.
    QTimer::singleShot(0, &janela, [&principal] {
        try {
            principal.FormActivate();
        } catch (const Configuracao::Encerramento &e) {
            QApplication::exit(e.exitCode());
        }
    });
    const int codigo = aplicacao.exec();
    // Runs after the loop has ended, whether by closing the window or by the exit call above. The
    // global pointers are cleared next, before the objects they point to are destroyed.
    principal.FormClose();
    Utils::pFormPrincipal = nullptr;
    Utils::setMessageSink(nullptr);
    return codigo;
}
