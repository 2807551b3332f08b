#pragma once

#include "screens/report/Report.h"

class QPagedPaintDevice;
class QWidget;

namespace report {

// Paints every page on the device (its page layout becomes the document's).
void render(const Document &doc, QPagedPaintDevice &device);
// Writes the document as a PDF file; false when the file cannot be written.
bool writePdf(const Document &doc, const QString &path);
// The print preview: modal and maximised; its print button opens the
// platform's printer dialog.
void preview(const Document &doc, QWidget *parent = nullptr);

} // namespace report
