// Package _ImportInfoScreen: the notice shown while the database is closed
// for a load.
#include "foundation/config/Configuracao.h"
#include "foundation/utils/PackageAbi.h"
#include "screens/importinfo/package/TfrmTelaInformacaoImportacao.h"

#include <QApplication>

#include <memory>

namespace {

bool boCriado = false;
// The box's state when the notice last closed: true, not to be shown again.
bool exibirNovamente = false;

void criaTelaInformacaoImportacao()
{
    if (boCriado)
        return;
    struct Ampulheta
    {
        Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~Ampulheta() { QApplication::restoreOverrideCursor(); }
    };
    auto ampulheta = std::make_unique<Ampulheta>();
    Configuracao::Ref cfg;
    screens::TfrmTelaInformacaoImportacao form(*cfg, screens::ImportInfoTimings::fromEnvironment());
    boCriado = true;
    ampulheta.reset();
    form.exec();
    exibirNovamente = form.naoExibirNovamente();
    boCriado = false;
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.0.2.1")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    criaTelaInformacaoImportacao();
}
