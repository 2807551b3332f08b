// Package _LaboratoryScreen: picks the laboratory that filters the order
// screen's product search.
#include "foundation/utils/PackageAbi.h"
#include "screens/laboratorypicker/package/TfrmTelaLaboratoriosOtimizado.h"

namespace {

QVariant pLab;
int tamanhoFonte = 0;
QString codLab;

void criaInterfaceTelaLaboratoriosOtimizado(const QVariant &params)
{
    const screens::ParametrosLaboratorio parametros = screens::ParametrosLaboratorio::fromVariant(params);
    tamanhoFonte = parametros.tamanhoFonte;
    screens::LaboratoryPickerPresenter presenter(parametros);
    {
        // The inner scope destroys the form while the presenter still exists; the result is read
        // afterwards.
        screens::TfrmTelaLaboratoriosOtimizado form(presenter);
        form.exec();
    }
    codLab = presenter.resultado();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.22.2.13")

Q_PACKAGE_ENTRY(IniciarProcesso2)
{
    pLab = *call.in;
    // codLab is static and would otherwise keep the previous call's choice until the dialog ends.
    codLab = QStringLiteral("0");
    criaInterfaceTelaLaboratoriosOtimizado(pLab);
    *call.outText = codLab;
}
