// ClientSetup: started by the installation package; writes the company
// section of the configuration file and asks the rest in a wizard.
// Exit codes: table CodigoSaida (7: the wizard was cancelled).
#include "foundation/utils/Messages.h"
#include "platform/TerminationSignals.h"
#include "screens/common/Aparencia.h"
#include "screens/common/QtMessageSink.h"
#include "tools/clientsetup/Assistente.h"
#include "tools/clientsetup/Inicio.h"
#include "tools/clientsetup/TFrmPrincipal.h"

#include <QApplication>
#include <QFile>

namespace {

// An unattended run (Q_MAINTENANCE_BOXES names a file) records its boxes,
// one line "<caption>|<text>" each, and answers questions with No.
class CaixasEmArquivo : public Utils::MessageSink
{
public:
    explicit CaixasEmArquivo(QString arquivo) : m_arquivo(std::move(arquivo)) {}
    void show(const QString &, const QString &text, const QString &caption) override
    {
        QFile f(m_arquivo);
        if (f.open(QIODevice::Append))
            f.write((caption + u'|' + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\\n")) + u'\n').toUtf8());
    }
    bool askYesNo(const QString &text, const QString &caption) override
    {
        show(QString(), text, caption);
        return false;
    }

private:
    QString m_arquivo;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    screens::prepararAplicacao();
    QApplication::setApplicationName(clientsetup::tituloAplicacao());
    const QString caixas = qEnvironmentVariable("Q_MAINTENANCE_BOXES");
    CaixasEmArquivo registro(caixas);
    if (caixas.isEmpty())
        screens::installQtMessageSink();
    else
        Utils::setMessageSink(&registro);

    clientsetup::Inicio inicio;
    const int codigo = clientsetup::iniciar(clientsetup::Argumentos::ler(QApplication::arguments().mid(1)), inicio);
    if (codigo != clientsetup::Concluido)
        return codigo;

    clientsetup::ArquivoConfiguracao ini(clientsetup::caminhoNativo(inicio.args.ini));
    clientsetup::Assistente assistente(inicio, ini, &TFrmPrincipal::escolherPasta);
    const int aberto = assistente.abrir();
    if (aberto != clientsetup::Concluido)
        return aberto;
    TFrmPrincipal janela(assistente);
    // SIGTERM, SIGINT, SIGHUP: as if the wizard's window were closed.
    platform::TerminationSignals sinais;
    QObject::connect(&sinais, &platform::TerminationSignals::terminationRequested, &janela, &QWidget::close);
    janela.exec();
    return assistente.concluido() ? clientsetup::Concluido : clientsetup::Cancelado;
}
