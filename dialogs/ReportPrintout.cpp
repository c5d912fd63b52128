/*
 * Keeps one prepared report together with the printable size it was laid out for. Pages lays the
 * report out again only when the printer's printable size differs, and Print paints exactly those
 * pages.
 */
#include "dialogs/ReportPrintout.h"

#include "dialogs/ReportBuilder.h"
#include "dialogs/ReportPainter.h"
#include "dialogs/ReportPrinters.h"

const TPreparedReport& TReportPrintout::Pages(const QPrinter& printer)
{
    const QSize printable = PrintableSizeInUnits(printer);
    // The first call always prepares, since no pages are held yet.
    if (!m_pages || printable != m_preparedFor) {
        m_pages = m_report.Prepare(printable);
        m_preparedFor = printable;
    }
    return *m_pages;
}

bool TReportPrintout::Print(QPrinter& printer)
{
    return PrintPreparedReport(printer, Pages(printer), m_report.Metrics());
}

QString TReportPrintout::Refusal(const QPrinter& printer)
{
    if (PageHasRoom(printer))
        return {};
    const QPageLayout page = printer.pageLayout();
    return NoRoomMessage(page.pageSize(), page.orientation());
}
