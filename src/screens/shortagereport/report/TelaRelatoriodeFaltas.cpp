// Package _ShortageReportScreen: the response, shortage or billed report of
// an argument "<kind>|<selection>|<key>|<sort>|<date>" in the print preview.
#include "foundation/utils/PackageAbi.h"
#include "screens/report/ReportOutput.h"
#include "screens/shortagereport/presenter/RelatorioFaltas.h"

#include <QApplication>

Q_PACKAGE_VERSION("z8VERSAO=1.22.2.12")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    screens::exibeRelatorioFaltas(call.in->toString(), [](const report::Document &doc) { report::preview(doc); });
}
