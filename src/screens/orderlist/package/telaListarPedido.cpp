// Package _OrderListScreen: the orders that may still be sent, with marks;
// send, new, edit, preview and delete.
#include "foundation/utils/PackageAbi.h"
#include "screens/orderlist/view/TFrmListarPedidos.h"

#include <QApplication>

namespace {

void criaInterfaceTelaListarPedido(const QVariant &argumento)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    screens::OrderListPresenter presenter(screens::OrderListPresenter::Tela::Listar, argumento);
    screens::TFrmListarPedidos form(presenter);
    QApplication::restoreOverrideCursor();
    form.executarModal();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.27.2.13")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    criaInterfaceTelaListarPedido(*call.in);
}
