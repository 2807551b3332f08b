#pragma once

#include "screens/reportfilter/FiltroRelatorio.h"

namespace screens {

// The filter of the invoice report: orders with an invoice by order number,
// every invoice response, the customers; its argument
// "<selection>|<key>|<sort>|<date>" for _InvoiceReportScreen.
class FiltroNotaFiscal : public filtro::FiltroRelatorio
{
public:
    explicit FiltroNotaFiscal(filtro::AbreRelatorio abre = {});

    // The lists, sort 0 and the preselection; false when there is nothing
    // to choose (the dialog stays open all the same).
    bool carregar();
};

} // namespace screens
