// Package _ShortageReportBuilderScreen: the filter of the response (0),
// shortage (1) and billed (2) reports; F9 runs _ShortageReportScreen.
#include "foundation/utils/Erro.h"
#include "foundation/utils/PackageAbi.h"
#include "screens/common/ScreenDialog.h"
#include "screens/reportfilter/TFrmFiltroRelatorio.h"
#include "screens/shortagereport/presenter/FiltroFaltas.h"

#include <QApplication>

namespace {

void criaInterfaceGerarRelatorioFaltas(int tipo)
{
    screens::Ampulheta cursor;
    screens::FiltroFaltas presenter(tipo);
    // Nothing to choose at all: the dialog closes by itself.
    if (!presenter.carregar())
        return;
    screens::filtro::TFrmFiltroRelatorio form(
        presenter, {QStringLiteral("FrmGerarRelatoriodeFaltas"), presenter.titulo(), QStringLiteral("Número do &pedido:"),
                    QStringLiteral("Número da &nota fiscal: "), QStringLiteral("jvData"),
                    QStringLiteral("BitRelatorioOk"), QStringLiteral("BitFechar"),
                    {QStringLiteral("Descrição do produto"), QStringLiteral("Fabricante"),
                     QStringLiteral("Motivo da falta")}});
    form.mostraListas();
    cursor.solta();
    form.exec();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.23.2.12")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    criaInterfaceGerarRelatorioFaltas(Utils::StrToInt(call.in->toString()));
}
