#pragma once

#include "dialogs/ReportModel.h"

class QPainter;
class QPrinter;

// Paints one prepared page with a painter that already maps report units
// onto its device, the origin at the top left of the printable area.
void PaintReportPage(QPainter& painter, const TPreparedReport& report, int pageIndex,
                     const TReportMetrics& metrics);

// Paints the pages onto the printer (one printer page each, all of them or
// the printer's page range, in the printer's page order, as many copies as
// the printer asks for and does not make itself, collated or not as it
// asks), mapping the units by the printer's resolution. The printer's page
// layout must be the one the report was prepared for. False when the
// printer cannot be painted on (an output file that cannot be written, for
// one).
bool PrintPreparedReport(QPrinter& printer, const TPreparedReport& report, const TReportMetrics& metrics);

// The printable area of one page as a white image at the given resolution.
QImage RenderReportPage(const TPreparedReport& report, int pageIndex, const TReportMetrics& metrics, int dpi);
