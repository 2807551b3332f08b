// Package _OrderListReportScreen: picks a billed order and the sort of its report.
#include "foundation/utils/PackageAbi.h"
#include "screens/orderview/listreport/TFrmListarPedidosRelat.h"

#include <QApplication>

namespace {

void criaInterfaceListarPedidoRelat()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    screens::OrderPickerPresenter presenter;
    screens::TFrmListarPedidosRelat form(presenter);
    QApplication::restoreOverrideCursor();
    form.exec();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.24.2.13")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    criaInterfaceListarPedidoRelat();
}
