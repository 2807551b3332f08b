// Package _OrderReportScreen: one order's report in the print preview.
#include "foundation/utils/PackageAbi.h"
#include "screens/orderreport/presenter/RelatorioPedido.h"
#include "screens/report/ReportOutput.h"

#include <QApplication>

namespace {

// Carry the entry's argument from IniciarProcesso to criaInterface; each call overwrites both.
int gCodPedido = 0;
int gTipoOrdenacao = 1;

void criaInterface()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Cursor
    {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    screens::exibeRelatorio(gCodPedido, gTipoOrdenacao, [](const report::Document &doc) {
        // Override cursors stack. The wait cursor is taken off while the preview is open and put
        // back afterwards, so the destructor of cursor finds exactly one to remove.
        QApplication::restoreOverrideCursor();
        report::preview(doc);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.22.2.12")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    // Both globals must be set before criaInterface reads them.
    const screens::ArgumentoRelatorio a = screens::ArgumentoRelatorio::fromText(call.in->toString());
    gCodPedido = a.codPedido;
    gTipoOrdenacao = a.ordenacao;
    criaInterface();
}
