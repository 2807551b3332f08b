// Runs an order file through the layout detection and import of a database
// and prints the import log: for support, and for the tests.
//   VerificaPedido <database> <order file> [layout code] [edition]
// The database user and password come from ISC_USER and ISC_PASSWORD.
#include "exchange/orderimport/Controladorimportarpedidos.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/utils/Globals.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout), err(stderr);
    if (args.size() < 3 || args.size() > 5) {
        err << "uso: VerificaPedido <banco> <arquivo de pedido> [código do layout] [edição]\n";
        return 2;
    }
    const int layout = args.size() > 3 ? args[3].toInt() : -1;
    if (args.size() > 4)
        Utils::CompanyStr = args[4].toUpper();
    DmQuillotra &banco = DmQuillotra::instance();
    banco.configure(args[1], qEnvironmentVariable("ISC_USER"), qEnvironmentVariable("ISC_PASSWORD"));
    if (!banco.connect()) {
        err << "não foi possível abrir o banco: " << banco.errorText() << "\n";
        return 2;
    }
    int resultado = 0;
    {
        ControladorImportarPedido controlador(nullptr);
        resultado = controlador.realizaImportacao(args[2], layout);
        for (const QString &linha : controlador.textosLog())
            out << linha << "\n";
    }
    out << "resultado=" << resultado << "\n";
    out.flush();
    banco.disconnect();
    return resultado == 1 ? 0 : 1;
}
