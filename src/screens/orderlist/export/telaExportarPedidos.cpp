// Package _OrderExportScreen: chosen orders written to an order XML file.
#include "foundation/utils/PackageAbi.h"
#include "screens/orderlist/view/TFrmListarPedidos.h"

#include <QApplication>

namespace {

// The wait cursor covers construction and is restored before the modal loop, or it would stay
// while the user works. The form, declared after its presenter, is destroyed first.
void criaInterfaceTelaExportarPedidos()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    screens::OrderListPresenter presenter(screens::OrderListPresenter::Tela::Exportar);
    screens::TFrmExportarPedidos form(presenter);
    QApplication::restoreOverrideCursor();
    form.executarModal();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.8.2.11")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    criaInterfaceTelaExportarPedidos();
}
