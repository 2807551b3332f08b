// Package _KitListScreen: the products of the kit a product belongs to.
#include "foundation/utils/PackageAbi.h"
#include "screens/kitviewer/package/TFrmVisualizarKit.h"

namespace {

// Set by the entry point before criaInterfaceKit reads them; each call overwrites both.
int tamanhoFonte = 0;
int codProduto = 0;

void criaInterfaceKit()
{
    // Declared before the form, which keeps a reference to it, so it is destroyed after the form.
    screens::KitViewerPresenter presenter({tamanhoFonte, codProduto});
    screens::TFrmVisualizarKit form(presenter);
    form.exec();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.20.2.12")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    const screens::ArgumentoKit argumento = screens::ArgumentoKit::parse(call.in->toString());
    tamanhoFonte = argumento.tamanhoFonte;
    codProduto = argumento.codProduto;
    criaInterfaceKit();
}
