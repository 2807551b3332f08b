// Package _ResponseReportScreen: the response report form, shown modally
// and centred on the main form. Callers that fill and prepare the report
// link q_responsereport and use TFrmTelaRelatorioRetorno.
#include "foundation/utils/PackageAbi.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/responsereport/presenter/TFrmTelaRelatorioRetorno.h"

namespace {

// The form lives for the call only: no Qt object of a package outlives it.
void criaInterfaceTelaRetornos()
{
    screens::TFrmTelaRelatorioRetorno form(Utils::mainForm());
    if (QWidget *principal = Utils::mainForm())
        form.move(principal->geometry().center() - form.rect().center());
    form.exec();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.22.2.12")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    criaInterfaceTelaRetornos();
}
