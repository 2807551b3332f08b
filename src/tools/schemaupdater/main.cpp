// SchemaUpdater: brings the database to the current schema version; with
// "RESTOREFDB" puts the reference copy's database file in place; with
// "gravarversao" writes its version into FERROLO.INI.

#include "foundation/db/Database.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "screens/common/Aparencia.h"
#include "tools/maintenance/Diretorios.h"
#include "tools/maintenance/TSplash.h"
#include "tools/maintenance/Utilitarios.h"
#include "tools/schemaupdater/Atualizacao.h"
#include "tools/schemaupdater/JanelaAtualizacao.h"
#include "tools/schemaupdater/RestauracaoFdb.h"

#include "foundation/utils/Messages.h"

#include <QApplication>
#include <QScreen>

namespace {

// The shared units' boxes (the database module's) go to the window.
class CaixasNaJanela : public Utils::MessageSink
{
public:
    explicit CaixasNaJanela(schemaupdater::Tela &tela) : m_tela(tela) {}
    void show(const QString &kind, const QString &text, const QString &caption) override
    {
        using I = schemaupdater::Caixa::Icone;
        m_tela.mostrar({kind == QLatin1String("ERRO") ? I::Erro : kind == QLatin1String("AVIS") ? I::Aviso : I::Informacao,
                        caption, text});
    }
    bool askYesNo(const QString &, const QString &) override { return false; }

private:
    schemaupdater::Tela &m_tela;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    screens::prepararAplicacao();
    QApplication::setApplicationName(QStringLiteral("Atualizador de Banco de Dados"));
    const QString argumento = app.arguments().value(1);
    const maintenance::Diretorios pastas = maintenance::Diretorios::programaEmSistema(platform::programFolder());
    db::configureEmbeddedRoot(pastas.sistema + QStringLiteral("firebird"));
    const QString titulo = schemaupdater::tituloJanela();
    schemaupdater::JanelaAtualizacao janela(titulo);
    CaixasNaJanela caixas(janela);
    Utils::setMessageSink(&caixas);

    platform::SingleInstance instancia(QStringLiteral("TfrmPrincipal"), titulo);
    if (!instancia.tryAcquire()) {
        janela.mostrar({schemaupdater::Caixa::Icone::Informacao, QStringLiteral("Atenção"),
                        QStringLiteral("Já existe uma instância ativa do \"") + titulo
                            + QStringLiteral("\" em execução!")});
        instancia.activateOther();
        return 1;
    }
    QObject::connect(&instancia, &platform::SingleInstance::activationRequested, &janela, [&janela] {
        janela.raise();
        janela.activateWindow();
    });

    if (argumento.compare(QLatin1String("gravarversao"), Qt::CaseInsensitive) == 0)
        return schemaupdater::gravarVersao(pastas) == 0 ? 0 : 1;
    if (argumento.compare(QLatin1String("RESTOREFDB"), Qt::CaseInsensitive) == 0) {
        const QString edicao = maintenance::edicaoInstalacao(pastas.sistema, pastas.sistema);
        return schemaupdater::restaurarBancoFDB(edicao, pastas.db, janela);
    }

    // SIGTERM, SIGINT, SIGHUP: as if the window were closed (refused while the update runs).
    platform::TerminationSignals sinais;
    QObject::connect(&sinais, &platform::TerminationSignals::terminationRequested, &janela, &QWidget::close);

    // The window goes right under the splash.
    TSplash splash;
    splash.show();
    splash.presenter().step(QStringLiteral("Aguarde!"));
    janela.show();
    const QRect tela = splash.screen() ? splash.screen()->availableGeometry() : QRect();
    const maintenance::Posicao pos = maintenance::posicionarJanela(tela.height(), splash.y(), splash.x(), splash.height(),
                                                                   janela.height(), 107);
    splash.move(splash.x(), pos.splashTop);
    janela.move(pos.windowLeft, pos.windowTop);
    schemaupdater::Atualizacao atualizacao(pastas, janela);
    janela.setAoFechar([&atualizacao] { atualizacao.fechar(); });
    janela.setPodeFechar(false);
    const bool fim = atualizacao.executar(argumento);
    janela.setPodeFechar(true);
    if (fim)
        return atualizacao.sucesso() ? 0 : 1;
    // A failed run: the window stays with its log until it is closed, and
    // closing it restores the backup that predates the run.
    janela.mostrarLog();
    if (!schemaupdater::RegistroCaixas::arquivo().isEmpty())
        janela.close();
    else
        app.exec();
    return 1;
}
