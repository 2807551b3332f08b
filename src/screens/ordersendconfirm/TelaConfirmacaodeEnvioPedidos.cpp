// Package _OrderSendConfirmScreen: confirmation before sending orders.
#include "foundation/utils/PackageAbi.h"
#include "screens/dialogs/FrmConfirmacaodeEnvioPedidos.h"
#include "screens/dialogs/OrderSendConfirmPresenter.h"

namespace {

// These two globals carry the input and the answer past criaInterface(), which takes no arguments.
// Just the value 1 becomes "S" at the end; any other becomes "N".
QString gNumPedidos;
int gEnviarPedido = 0;

void criaInterface()
{
    screens::OrderSendConfirmPresenter presenter(gNumPedidos);
    {
        // The inner block destroys the form before its presenter, to which it was handed.
        screens::TFrmConfirmacaodeEnvioPedidos form(presenter);
        form.exec();
    }
    gEnviarPedido = presenter.enviarPedido();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.20.2.12")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    gNumPedidos = call.in->toString();
    gEnviarPedido = 0;
    criaInterface();
    *call.outText = gEnviarPedido == 1 ? QStringLiteral("S") : QStringLiteral("N");
}
