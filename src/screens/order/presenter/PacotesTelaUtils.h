#pragma once

#include "screens/order/presenter/TelaPedido.h"

namespace pedidotela {

// The packages of the order screen as the loader opens them: the laboratory
// picker from the configured package folder, the kit viewer as a registered
// load that is unloaded again at once.
class PacotesTelaUtils : public PacotesTela
{
public:
    // Empty text when the package could not be opened (the loader has shown
    // why). Errors of the call itself raise, with the package closed.
    QString escolherLaboratorio(const QVariantList &argumentos) override;
    // Raises the loader's error; the package is unloaded in every case.
    void mostrarKit(const QString &argumento) override;
};

} // namespace pedidotela
