// Package _InvoiceReportBuilderScreen: the filter of the invoice report; F9
// runs _InvoiceReportScreen.
#include "foundation/utils/PackageAbi.h"
#include "screens/invoicereport/presenter/FiltroNotaFiscal.h"
#include "screens/common/ScreenDialog.h"
#include "screens/reportfilter/TFrmFiltroRelatorio.h"

#include <QApplication>

namespace {

void criaInterfaceGerarRelatorioNotaFiscal()
{
    // Shows the wait cursor while the lists load; solta() ends it before the dialog takes input.
    screens::Ampulheta cursor;
    screens::FiltroNotaFiscal presenter;
    // The presenter is filled before the form is built on it, and mostraListas() then puts the
    // lists on screen. The result is not needed, as the dialog opens even with empty lists.
    presenter.carregar();
    // The form is declared after the presenter and is therefore destroyed before it.
    screens::filtro::TFrmFiltroRelatorio form(
        presenter, {QStringLiteral("FrmGerarRelatoriodeNotaFiscal"), QStringLiteral("Relatório de Nota Fiscal"),
                    QStringLiteral("Número do &Pedido: "), QStringLiteral("Número da &nota fiscal :"),
                    QStringLiteral("DtpData"), QStringLiteral("spbRelatorioOk"), QStringLiteral("spbFechar"),
                    {QStringLiteral("Descrição do produto"), QStringLiteral("Fabricante")}});
    form.mostraListas();
    cursor.solta();
    form.exec();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.23.2.12")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    criaInterfaceGerarRelatorioNotaFiscal();
}
