// Package _XmlImportScreen: the result of an order XML import; "1" when the
// user chose to send the imported orders.
#include "foundation/utils/PackageAbi.h"
#include "screens/xmlimport/package/TFrmImportarXML.h"

#include <memory>

namespace {

bool boCriado = false;
QString boRetorno;

void criaInterfaceXML(const QVariant &pacote)
{
    if (boCriado)
        return;
    std::unique_ptr<screens::XmlImportPresenter> presenter;
    std::unique_ptr<screens::TFrmImportarXML> form;
    {
        screens::Ampulheta ampulheta;   // while the form is built
        presenter = std::make_unique<screens::XmlImportPresenter>(pacote);
        form = std::make_unique<screens::TFrmImportarXML>(*presenter);
    }
    boCriado = true;
    form->exec();
    form.reset();
    boCriado = false;
    boRetorno = presenter->retorno();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.0.2.1")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    criaInterfaceXML(*call.in);
}

Q_PACKAGE_ENTRY(IniciarProcesso2)
{
    boRetorno = QStringLiteral("0");
    *call.outText = boRetorno;
    criaInterfaceXML(*call.in);
    *call.outText = boRetorno;
}
