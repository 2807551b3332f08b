/*
 * Paints a laid out document on a paged device. render does the drawing for both outputs: writePdf
 * gives it a PDF writer, and preview gives it the printer each time the dialog asks for a repaint.
 * It only reads the document, so it can run repeatedly on the same one.
 */
#include "screens/report/ReportOutput.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace report {

namespace {

constexpr int PdfDpi = 300;

} // namespace

void render(const Document &doc, QPagedPaintDevice &device)
{
    // Set before the painter starts, so the first page already has this layout.
    device.setPageLayout(doc.layout);
    QPainter painter(&device);
    // The painter's origin is the printable area's corner; one unit = 1 mm.
    const double escala = device.logicalDpiX() / 25.4;
    const double escalaY = device.logicalDpiY() / 25.4;
    painter.scale(escala, escalaY);
    QPen pen(Qt::black);
    // The pen is scaled with the painter, so this is 0.2 mm on paper.
    pen.setWidthF(0.2);
    painter.setPen(pen);
    for (size_t n = 0; n < doc.pages.size(); ++n) {
        // Called between pages only; a call after the last would add a blank sheet.
        if (n > 0)
            device.newPage();
        for (const PlacedBand &pb : doc.pages[n].bands) {
            painter.save();
            painter.translate(0, pb.topMm);
            for (const QLineF &rule : pb.band.rules)
                painter.drawLine(rule);
            painter.restore();
            // Texts in device pixels at their real size: laid out in a tiny
            // font under the millimetre scale they would come out wider.
            painter.save();
            // This drops the millimetre scale as well as the band's offset, so both are applied by
            // hand below: x = 51 mm becomes 602 at 300 dpi.
            painter.resetTransform();
            for (const Text &t : pb.band.texts) {
                painter.setFont(face(t.points, t.bold));
                const QRectF lugar = t.mm.translated(0, pb.topMm);
                painter.drawText(QRectF(lugar.x() * escala, lugar.y() * escalaY, lugar.width() * escala,
                                        lugar.height() * escalaY),
                                 int(t.align) | Qt::TextSingleLine, t.text);
            }
            painter.restore();
        }
    }
}

bool writePdf(const Document &doc, const QString &path)
{
    QFile arquivo(path);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter pdf(&arquivo);
    pdf.setResolution(PdfDpi);
    pdf.setTitle(doc.title);
    pdf.setCreator(doc.title);
    render(doc, pdf);
    return true;
}

void preview(const Document &doc, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(doc.layout);
    printer.setDocName(doc.title);
    QPrintPreviewDialog dialogo(&printer, parent);
    dialogo.setObjectName(QStringLiteral("PreviewRelatorio"));
    dialogo.setWindowTitle(doc.title);
    // Capturing doc by reference works because exec blocks until the dialog closes, within the
    // caller's reference.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&doc](QPrinter *p) { render(doc, *p); });
    dialogo.setWindowState(Qt::WindowMaximized);
    dialogo.exec();
}

} // namespace report
