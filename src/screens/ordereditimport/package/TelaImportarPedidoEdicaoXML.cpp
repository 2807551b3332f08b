// Package _OrderEditXmlImportScreen: the outcome of re-importing the orders in
// edition after a full load. It returns nothing.
#include "foundation/utils/PackageAbi.h"
#include "screens/ordereditimport/package/TfrmPedidosEdicao.h"

#include <memory>

namespace {

bool boCriado = false;

void criaInterfaceXML(const QVariant &pedidos, const QVariant &produtos)
{
    if (boCriado)
        return;
    std::unique_ptr<screens::PedidosEdicaoPresenter> presenter;
    std::unique_ptr<screens::TfrmPedidosEdicao> form;
    {
        screens::Ampulheta ampulheta;
        presenter = std::make_unique<screens::PedidosEdicaoPresenter>(pedidos, produtos);
        form = std::make_unique<screens::TfrmPedidosEdicao>(*presenter);
    }
    boCriado = true;
    form->exec();
    form.reset();
    boCriado = false;
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.0.2.1")

// The orders packet in, the removed products' packet in the second argument.
Q_PACKAGE_ENTRY(IniciarProcesso)
{
    const QVariant produtos = *call.out;
    criaInterfaceXML(*call.in, produtos);
}
