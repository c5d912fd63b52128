/*
 * Lists the printers for the print wizard and sets a QPrinter's page up for the report. The
 * catalogue takes names and paper sizes from QPrinterInfo and appends the PDF file printer. It
 * builds high-resolution QPrinter objects with the job name set. ApplyPageSetup sets paper,
 * orientation and source, then converts the report's margins from units to millimetres and raises
 * each one to the printer's minimum. PageHasRoom and PrintableSizeInUnits read the resulting
 * layout back in whole report units, the size the report is prepared against.
 */
#include "dialogs/ReportPrinters.h"

#include "dialogs/ReportModel.h"
#include "library/core/Folders.h"

#include <QDir>
#include <QPrinterInfo>

#include <algorithm>

namespace {

const QString PdfPrinter = QLatin1String(PdfPrinterName);

// The paper sizes most offices use, for the file printer.
QList<QPageSize> CommonPaperSizes()
{
    QList<QPageSize> sizes;
    for (const QPageSize::PageSizeId id :
         {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::A6, QPageSize::B4, QPageSize::B5,
          QPageSize::Letter, QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid, QPageSize::EnvelopeDL,
          QPageSize::EnvelopeC5})
        sizes << QPageSize(id);
    return sizes;
}

QString DefaultPdfFileName()
{
    // With no documents folder, the home folder plus a slash stands in. The file is named after
    // the print job, with ".pdf".
    const QString folder = DocumentsFolder.isEmpty() ? QDir::homePath() + QLatin1Char('/') : DocumentsFolder;
    return folder + QLatin1String(PrintJobName) + QStringLiteral(".pdf");
}

double UnitsToMillimetres(int units)
{
    // For example, 36 units are 10 mm.
    return units / ReportUnitsPerMillimetre;
}

} // namespace

QStringList TSystemPrinterCatalogue::PrinterNames() const
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // Removing the name first keeps the file printer in the list once, and last, even if the
    // system offers a printer of that name.
    names.removeAll(PdfPrinter);
    names << PdfPrinter;
    return names;
}

QString TSystemPrinterCatalogue::DefaultPrinterName() const
{
    const QString name = QPrinterInfo::defaultPrinterName();
    // A desktop without a default printer falls back to the file printer.
    return name.isEmpty() ? PdfPrinter : name;
}

QList<QPageSize> TSystemPrinterCatalogue::PaperSizes(const QString& printer) const
{
    if (printer == PdfPrinter)
        return CommonPaperSizes();
    return QPrinterInfo::printerInfo(printer).supportedPageSizes();
}

QList<TPaperSource> TSystemPrinterCatalogue::PaperSources(const QString&) const
{
    // Every printer gets an empty list of paper sources.
    return {};
}

std::unique_ptr<QPrinter> TSystemPrinterCatalogue::CreatePrinter(const QString& printer) const
{
    std::unique_ptr<QPrinter> result;
    if (printer == PdfPrinter) {
        result = std::make_unique<QPrinter>(QPrinter::HighResolution);
        result->setOutputFormat(QPrinter::PdfFormat);
        result->setOutputFileName(DefaultPdfFileName());
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
        // A name the printing system does not know yields null instead of a printer.
        if (info.isNull())
            return nullptr;
        result = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    result->setDocName(QLatin1String(PrintJobName));
    result->setCreator(QLatin1String(PrintJobName));
    return result;
}

bool ApplyPageSetup(QPrinter& printer, const TReportPageSetup& setup)
{
    // Not full page: the painter's origin is the top left of the printable area, which is where
    // the prepared report's coordinates start.
    printer.setFullPage(false);
    printer.setPageSize(setup.PaperSize);
    printer.setPageOrientation(setup.Orientation);
    if (setup.Source)
        printer.setPaperSource(*setup.Source);

    // No margins counts as zero on each side, which the maximum below raises to the printer's
    // minimum.
    const QMargins wanted = setup.Margins.value_or(QMargins());
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF minimum = layout.minimumMargins();
    // A wanted left margin of 36 units is 10 mm and beats a minimum of 4.2 mm. A wanted 0 gives
    // the 4.2 mm.
    const QMarginsF margins(std::max(minimum.left(), UnitsToMillimetres(wanted.left())),
                            std::max(minimum.top(), UnitsToMillimetres(wanted.top())),
                            std::max(minimum.right(), UnitsToMillimetres(wanted.right())),
                            std::max(minimum.bottom(), UnitsToMillimetres(wanted.bottom())));
    // The printer refuses margins wider than the paper without a word and
    // keeps its own; margins that only meet leave a page of nothing.
    const QSizeF paper = layout.fullRect().size();
    // On 210 mm wide paper, margins of 110 and 100 mm already meet, so the page is refused.
    if (margins.left() + margins.right() >= paper.width() || margins.top() + margins.bottom() >= paper.height())
        return false;
    // The printer may still refuse the margins. Even once it accepts them, the area left must hold
    // at least one whole unit each way.
    return printer.setPageMargins(margins, QPageLayout::Millimeter) && PageHasRoom(printer);
}

bool PageHasRoom(const QPrinter& printer)
{
    // A printable area 0.2 mm wide is 0.72 units, which rounds down to 0 whole units, so that page
    // counts as having no room.
    return !PrintableSizeInUnits(printer).isEmpty();
}

QString NoRoomMessage(const QPageSize& paper, QPageLayout::Orientation orientation)
{
    QSizeF size = paper.size(QPageSize::Millimeter);
    // In landscape the sizes swap, so the message names the width and height as the paper lies.
    if (orientation == QPageLayout::Landscape)
        size.transpose();
    return QStringLiteral("The margins leave no room to print on the paper, which is %1 mm wide and %2 mm high.")
        .arg(QString::number(size.width(), 'g', 4), QString::number(size.height(), 'g', 4));
}

QSize PrintableSizeInUnits(const QPrinter& printer)
{
    // A printable area 190 mm wide becomes 684 units.
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    return {MillimetresToWholeUnits(area.width()), MillimetresToWholeUnits(area.height())};
}
