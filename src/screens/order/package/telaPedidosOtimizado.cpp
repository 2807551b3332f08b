// Package _OrderScreen: the order screen, for a new order or an order to edit.
#include "foundation/config/ChavesConfiguracao.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/PackageAbi.h"
#include "screens/order/package/TfrmPedidosOtimizadoVantorim.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace {

int codPedidoParam = 0;
int flagEnviarPedido = 0;

// The hourglass for the lifetime of the object.
class CursorEspera
{
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

// Creates the form over the screen's work area, shows it modally and frees it.
void abreFormulario()
{
    std::unique_ptr<pedidotela::TfrmPedidosOtimizadoVantorim> form;
    {
        CursorEspera espera;
        form = std::make_unique<pedidotela::TfrmPedidosOtimizadoVantorim>(codPedidoParam);
    }
    form->hide();
    QRect area(0, 0, 1024, 768);
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        area = tela->availableGeometry();
    form->setGeometry(0, 0, area.width(), area.height());
    form->arranjaControles(area.height(), area.width());
    form->exec();
    flagEnviarPedido = form->flagEnviarPedido();
}

// Empty or "0": a new order; any other text must be the code of an order.
int iniciarProcesso(const QVariant &argumento)
{
    CursorEspera espera;
    flagEnviarPedido = 0;
    const QString texto = argumento.toString();
    if (!texto.isEmpty() && texto != QLatin1String("0")) {
        const std::optional<int> codigo = config::inteiroEstrito(texto);
        if (!codigo)
            throw Utils::Erro(config::erroInteiro(texto));
        codPedidoParam = *codigo;
    } else {
        codPedidoParam = 0;
    }
    abreFormulario();
    return flagEnviarPedido;
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.24.2.17")

Q_PACKAGE_ENTRY(IniciarProcesso4)
{
    call.result = iniciarProcesso(*call.in);
}

Q_PACKAGE_ENTRY(IniciarProcesso5)
{
    *call.outText = QString::number(iniciarProcesso(*call.in));
}

Q_PACKAGE_ENTRY(criaInterfacePedidoOtimizado)
{
    abreFormulario();
}
