/*
 * Paints prepared report pages, either onto a printer or into an image. PrintPreparedReport opens
 * a painter on the printer and works out which page indexes to paint, and in what order. Before
 * each page it resets the transform to device pixels per report unit, then calls PaintReportPage.
 * RenderReportPage does the same into a white image sized to the printable area. PaintReportPage
 * clips each object to its bounds within the page and paints its fill. It then hands the object to
 * the text, picture or check box painter by kind, saving and restoring painter state around each
 * object.
 */
#include "dialogs/ReportPainter.h"

#include "library/ui/ColorConvert.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int CheckBoxSize = 12;

// Device pixels per report unit, the report's own scale included.
double UnitScale(const TPreparedReport& report, int deviceDpi)
{
    // With a 600 dpi printer and 91.44 units per inch (25.4 × 3.6), one unit is about 6.56 pixels.
    // A report prepared at Scale 0.5 gets about 3.28.
    return deviceDpi / ReportUnitsPerInch * report.Scale;
}

void PaintText(QPainter& painter, const TPreparedObject& object, const TReportMetrics& metrics)
{
    // Line positions come from the screen metrics in units, while the font set on the painter is
    // the one sized for the device. Text therefore lands where the layout measured it on any
    // resolution.
    const QFontMetrics measured = metrics.Metrics(object.Font);
    painter.setFont(metrics.PaintFont(object.Font, painter.device()->logicalDpiY()));
    painter.setPen(BgrToQColor(object.Font.Color));
    // The first baseline sits one ascent below the top padding. With a top of 10 and an ascent of
    // 12 it is at 24, and each further line goes one line spacing lower. Lines below the bounds
    // are cut off by the clip PaintReportPage sets.
    double baseline = object.Bounds.top() + ReportTextPadding + measured.ascent();
    for (const QString& line : object.Lines) {
        painter.drawText(QPointF(object.Bounds.left() + ReportTextPadding, baseline), line);
        baseline += measured.lineSpacing();
    }
}

void PaintPicture(QPainter& painter, const TPreparedObject& object)
{
    if (object.Picture.isNull())
        return;
    // A picture always occupies a 16 by 16 unit square inside the padding, whatever the object's
    // size.
    const QRectF target(object.Bounds.left() + ReportTextPadding, object.Bounds.top() + ReportTextPadding, 16, 16);
    // Drawn from the icon at the device's own size, so printed pictures stay sharp.
    const QRectF onDevice = painter.transform().mapRect(target);
    // At about 6.56 pixels per unit the square is about 105 pixels wide, so the icon is asked for
    // at that size rather than scaled up from a small one. The floor of 1 keeps the requested size
    // non-empty.
    const QSize pixels(std::max(1, static_cast<int>(std::lround(onDevice.width()))),
                       std::max(1, static_cast<int>(std::lround(onDevice.height()))));
    const QPixmap pixmap = object.Picture.pixmap(pixels);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

void PaintCheckBox(QPainter& painter, const TPreparedObject& object)
{
    // Vertically centred: in an object 20 units high starting at 0, the 12-unit box starts at 4.
    const QRectF box(object.Bounds.left() + ReportTextPadding,
                     object.Bounds.top() + (object.Bounds.height() - CheckBoxSize) / 2.0, CheckBoxSize, CheckBoxSize);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    // An unchecked box is the empty frame only; the tick is drawn over it when Checked is set.
    if (!object.Checked)
        return;
    painter.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[] = {box.topLeft() + QPointF(2.5, 6.0), box.topLeft() + QPointF(5.0, 9.0),
                            box.topLeft() + QPointF(9.5, 3.0)};
    painter.drawPolyline(tick, 3);
}

// The indexes of the pages to paint, one after the other: the printer's
// page range in its page order, each copy whole after the other when the
// copies are collated, else each page as often as there are copies. A
// printer that makes its copies itself gets the pages once.
std::vector<int> PrintedPages(const QPrinter& printer, int pageCount)
{
    // Pages count from 1 in the print dialog's range.
    int first = 1;
    // A toPage of 0 leaves the end at the last page. A range starting past the last page yields no
    // pages at all, so nothing is painted.
    int last = pageCount;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    // The printer leaves the order of the pages to whoever paints them.
    const bool reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    std::vector<int> range;
    for (int page = first; page <= last; ++page)
        range.push_back(page - 1);
    if (reverse)
        std::reverse(range.begin(), range.end());

    // The PDF writer, for one, leaves the copies to the program.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> pages;
    pages.reserve(range.size() * static_cast<std::size_t>(copies));
    // With 2 copies the indexes 3, 2, 1 become 3, 2, 1, 3, 2, 1 when collated and 3, 3, 2, 2, 1, 1
    // when not.
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            pages.insert(pages.end(), range.begin(), range.end());
    } else {
        for (const int page : range)
            pages.insert(pages.end(), static_cast<std::size_t>(copies), page);
    }
    return pages;
}

} // namespace

void PaintReportPage(QPainter& painter, const TPreparedReport& report, int pageIndex, const TReportMetrics& metrics)
{
    // An index outside the pages paints nothing, without an error.
    if (pageIndex < 0 || pageIndex >= static_cast<int>(report.Pages.size()))
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const TPreparedObject& object : report.Pages[static_cast<std::size_t>(pageIndex)].Objects) {
        painter.save();
        // The clip keeps each object, including its grown text and fill, inside both its own
        // bounds and the printable area.
        painter.setClipRect(object.Bounds.intersected(QRect(QPoint(0, 0), report.PageSize)));
        // The fill goes first, so the content is drawn over it.
        if (object.Fill)
            painter.fillRect(object.Bounds, *object.Fill);
        switch (object.Kind) {
        case TPrintObjectKind::Text: PaintText(painter, object, metrics); break;
        case TPrintObjectKind::Picture: PaintPicture(painter, object); break;
        case TPrintObjectKind::CheckBox: PaintCheckBox(painter, object); break;
        }
        painter.restore();
    }
}

bool PrintPreparedReport(QPrinter& printer, const TPreparedReport& report, const TReportMetrics& metrics)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double scale = UnitScale(report, printer.resolution());
    const std::vector<int> pages = PrintedPages(printer, static_cast<int>(report.Pages.size()));
    for (std::size_t printed = 0; printed < pages.size(); ++printed) {
        // The painter's begin already opened the first page, so a new page is started only between
        // pages. A failing newPage ends the job with false.
        if (printed > 0 && !printer.newPage())
            return false;
        // The transform is set afresh for each page so that no state from the previous page
        // carries over.
        painter.resetTransform();
        painter.scale(scale, scale);
        PaintReportPage(painter, report, pages[printed], metrics);
    }
    return painter.end();
}

QImage RenderReportPage(const TPreparedReport& report, int pageIndex, const TReportMetrics& metrics, int dpi)
{
    const double scale = UnitScale(report, dpi);
    // Rounded up so the last partial pixel is kept. At 96 dpi a page 700 units wide scales by
    // about 1.05 to 734.9, giving 735 pixels.
    QImage image(static_cast<int>(std::ceil(report.PageSize.width() * scale)),
                 static_cast<int>(std::ceil(report.PageSize.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    // 96 dpi gives 3780 dots per metre. The image then reports that resolution as its logical dpi,
    // which PaintText passes to PaintFont to size the fonts.
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new image's pixels are not initialised, so it is whitened before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    PaintReportPage(painter, report, pageIndex, metrics);
    return image;
}
