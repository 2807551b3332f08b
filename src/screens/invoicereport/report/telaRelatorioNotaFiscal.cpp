// Package _InvoiceReportScreen: the invoice report of an argument
// "<selection>|<key>|<sort>|<date>" in the print preview.
#include "foundation/utils/PackageAbi.h"
#include "screens/invoicereport/presenter/RelatorioNotaFiscal.h"
#include "screens/report/ReportOutput.h"

Q_PACKAGE_VERSION("z8VERSAO=1.22.2.12")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    screens::exibeRelatorioNotaFiscal(call.in->toString(), [](const report::Document &doc) { report::preview(doc); });
}
