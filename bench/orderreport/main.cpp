// The order report of one order of N items (2 000 by default): laid out by
// the banded engine and written to a PDF, against the same detail lines
// painted directly with QPainter into a PDF (one text per line, a new page
// when the page is full), in the same process.
//
// Prints the median of the runs of both, their ratio and the page counts.
//
//   bench_orderreport [items=2000] [runs=7]

#include "core/Money.h"
#include "core/RegionalFormat.h"
#include "screens/orderreport/presenter/RelatorioPedido.h"
#include "screens/report/ReportOutput.h"

#include "BenchSupport.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

screens::RelatorioPedido pedido(int itens)
{
    screens::RelatorioPedido r;
    r.cabecalho = {57, QStringLiteral("Duplicata"), QStringLiteral("30 dias"), QStringLiteral("01/03/2024"),
                   QStringLiteral("C1 - Drogaria Central"), QStringLiteral("Rua A, 100"), QStringLiteral("12.345.678/0001-90"),
                   QStringLiteral("AV9"), QStringLiteral("Lins"), QStringLiteral("Filial Um")};
    for (int i = 1; i <= itens; ++i) {
        const core::Money liquido = core::Money::fromCents(1000 + i % 5000);
        const qint64 quantidade = 1 + i % 12;
        r.itens.push_back({QStringLiteral("F%1").arg(i), QStringLiteral("PRODUTO %1 COMPRIMIDOS 20MG").arg(i),
                           QStringLiteral("LABORATORIO %1").arg(i % 40), liquido + core::Money::fromCents(100), quantidade,
                           core::Money::fromCents(500), liquido, liquido * quantidade});
    }
    return r;
}

// The hand-written report: each item as one text line, 5 mm apart, on
// landscape A4 with 10 mm margins.
int pintaDireto(const screens::RelatorioPedido &r, const QString &arquivo)
{
    const core::RegionalFormat &f = core::RegionalFormat::current();
    QPdfWriter pdf(arquivo);
    pdf.setResolution(300);
    pdf.setPageLayout(report::a4(QPageLayout::Landscape, 10));
    QPainter painter(&pdf);
    const double mm = pdf.logicalDpiY() / 25.4;
    const double altura = pdf.pageLayout().paintRect(QPageLayout::Millimeter).height();
    QFont fonte = painter.font();
    fonte.setPointSizeF(8);
    painter.setFont(fonte);
    double y = 0;
    int paginas = 1;
    for (const screens::ItemRelatorio &i : r.itens) {
        if (y + 5 > altura) {
            pdf.newPage();
            ++paginas;
            y = 0;
        }
        const QString linha = i.codigo + u' ' + i.descricao + u' ' + i.fabricante + u' ' + f.formatMoney(i.custo) + u' '
                              + QString::number(i.quantidade) + u' ' + f.formatMoney(i.desconto) + u' '
                              + f.formatMoney(i.liquido) + u' ' + f.formatMoney(i.total);
        painter.drawText(QRectF(0, y * mm, 277 * mm, 5 * mm), Qt::AlignLeft | Qt::AlignVCenter, linha);
        y += 5;
    }
    return paginas;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int itens = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int rodadas = argc > 2 ? std::atoi(argv[2]) : 7;
    const screens::RelatorioPedido r = pedido(itens);
    QTemporaryDir dir;

    std::vector<double> motor, direto;
    int paginasMotor = 0, paginasDireto = 0;
    for (int n = 0; n < rodadas; ++n) {
        motor.push_back(bench::timed([&] {
                            const report::Document doc = screens::montarRelatorio(r);
                            paginasMotor = doc.pageCount();
                            report::writePdf(doc, dir.filePath(QStringLiteral("motor.pdf")));
                        }).wall);
        direto.push_back(bench::timed([&] { paginasDireto = pintaDireto(r, dir.filePath(QStringLiteral("direto.pdf"))); }).wall);
    }
    const double m = bench::median(motor), d = bench::median(direto);
    std::printf("order report, %d items, median of %d runs\n", itens, rodadas);
    std::printf("  banded engine (layout + PDF): %8.3f s  %d pages\n", m, paginasMotor);
    std::printf("  direct QPainter text lines:   %8.3f s  %d pages\n", d, paginasDireto);
    std::printf("  ratio engine / direct:        %8.2f\n", d > 0 ? m / d : 0.0);
    return 0;
}
