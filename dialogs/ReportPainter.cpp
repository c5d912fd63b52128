#include "dialogs/ReportPainter.h"

#include "library/ui/ColorConvert.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int CheckBoxSize = 12;

// Device pixels per report unit, the report's own scale included.
double UnitScale(const TPreparedReport& report, int deviceDpi)
{
    return deviceDpi / ReportUnitsPerInch * report.Scale;
}

void PaintText(QPainter& painter, const TPreparedObject& object, const TReportMetrics& metrics)
{
    const QFontMetrics measured = metrics.Metrics(object.Font);
    painter.setFont(metrics.PaintFont(object.Font, painter.device()->logicalDpiY()));
    painter.setPen(BgrToQColor(object.Font.Color));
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
    const QRectF target(object.Bounds.left() + ReportTextPadding, object.Bounds.top() + ReportTextPadding, 16, 16);
    // Drawn from the icon at the device's own size, so printed pictures stay sharp.
    const QRectF onDevice = painter.transform().mapRect(target);
    const QSize pixels(std::max(1, static_cast<int>(std::lround(onDevice.width()))),
                       std::max(1, static_cast<int>(std::lround(onDevice.height()))));
    const QPixmap pixmap = object.Picture.pixmap(pixels);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

void PaintCheckBox(QPainter& painter, const TPreparedObject& object)
{
    const QRectF box(object.Bounds.left() + ReportTextPadding,
                     object.Bounds.top() + (object.Bounds.height() - CheckBoxSize) / 2.0, CheckBoxSize, CheckBoxSize);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    if (!object.Checked)
        return;
    painter.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[] = {box.topLeft() + QPointF(2.5, 6.0), box.topLeft() + QPointF(5.0, 9.0),
                            box.topLeft() + QPointF(9.5, 3.0)};
    painter.drawPolyline(tick, 3);
}

} // namespace

void PaintReportPage(QPainter& painter, const TPreparedReport& report, int pageIndex, const TReportMetrics& metrics)
{
    if (pageIndex < 0 || pageIndex >= static_cast<int>(report.Pages.size()))
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const TPreparedObject& object : report.Pages[static_cast<std::size_t>(pageIndex)].Objects) {
        painter.save();
        painter.setClipRect(object.Bounds.intersected(QRect(QPoint(0, 0), report.PageSize)));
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
    // Pages count from 1 in the print dialog's range.
    int first = 1;
    int last = static_cast<int>(report.Pages.size());
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    // The printer leaves the order of the pages to whoever paints them.
    const bool reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    for (int printed = 0; printed <= last - first; ++printed) {
        if (printed > 0 && !printer.newPage())
            return false;
        painter.resetTransform();
        painter.scale(scale, scale);
        PaintReportPage(painter, report, reverse ? last - 1 - printed : first - 1 + printed, metrics);
    }
    return painter.end();
}

QImage RenderReportPage(const TPreparedReport& report, int pageIndex, const TReportMetrics& metrics, int dpi)
{
    const double scale = UnitScale(report, dpi);
    QImage image(static_cast<int>(std::ceil(report.PageSize.width() * scale)),
                 static_cast<int>(std::ceil(report.PageSize.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    PaintReportPage(painter, report, pageIndex, metrics);
    return image;
}
