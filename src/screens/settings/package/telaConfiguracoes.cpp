// Package _SettingsScreen: how the installation connects, where files are
// exchanged, automatic responses, full reload, fast sending, reading level
// and order split.
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageAbi.h"
#include "screens/settings/package/TFrmTelaConfiguracoes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {

// True while a settings form is open; the package entry tests it to refuse a second one.
bool criado = false;

void criaInterfaceConfiguracoes()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared before the form, which keeps a reference to it, and therefore destroyed after it.
    screens::SettingsPresenter presenter;
    screens::TFrmTelaConfiguracoes form(presenter);
    try {
        presenter.criar();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    // Set only once criar has succeeded, so a throw there leaves the next call free to try again.
    criado = true;
    try {
        const QScreen *tela = QGuiApplication::primaryScreen();
        if (!tela)
            throw Utils::Erro(QStringLiteral("sem tela"));
        // On a screen 768 high the limit is 758: a form 700 high is resized, one of 758 keeps its
        // height.
        if (form.height() < tela->geometry().height() - 10)
            form.resize(form.width(), form.maximumHeight());
    } catch (const std::exception &) {
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Não foi possível resgatar a resolução do monitor e configurar o tamanho da tela "
                                       "de Configurações.\r\nSerá utilizado o tamanho padrão!"),
                        QStringLiteral("Atenção"));
    }
    QApplication::restoreOverrideCursor();
    struct Fim
    {
        // Runs however exec ends, exceptions included; a flag left true would block every later
        // opening.
        ~Fim() { criado = false; }
    } fim;
    form.exec();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.14.2.10")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    if (criado)
        return;
    criaInterfaceConfiguracoes();
}
