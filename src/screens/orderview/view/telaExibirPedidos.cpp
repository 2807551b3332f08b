// Package _OrderViewScreen_EXE: the local orders with marks; copy, delete,
// new and edit.
#include "foundation/utils/PackageAbi.h"
#include "screens/orderview/view/TFrmExibirPedidos.h"

#include <QApplication>

namespace {

int tela = 0;

void criaInterfaceExibirPedidos(int modo)
{
    tela = modo;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    screens::OrderViewPresenter presenter(tela);
    screens::TFrmExibirPedidos form(presenter);
    QApplication::restoreOverrideCursor();
    form.exec();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.24.2.13")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    criaInterfaceExibirPedidos(Utils::StrToInt(call.in->toString()));
}
