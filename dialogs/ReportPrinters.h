#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The printers the print wizard offers, with their papers and paper
// sources. The installed printers come first; a file printer that writes PDF
// comes last, so a machine without printers can still preview and save.

inline constexpr char PdfPrinterName[] = "Print to File (PDF)";
// The document name every print job carries.
inline constexpr char PrintJobName[] = "Vantrel";

struct TPaperSource {
    QString Name;
    QPrinter::PaperSource Code = QPrinter::Auto;
};

class IPrinterCatalogue {
public:
    virtual ~IPrinterCatalogue() = default;

    virtual QStringList PrinterNames() const = 0;
    // The printer that stands in when none is chosen.
    virtual QString DefaultPrinterName() const = 0;
    // Each paper by its name as the printer gives it.
    virtual QList<QPageSize> PaperSizes(const QString& printer) const = 0;
    virtual QList<TPaperSource> PaperSources(const QString& printer) const = 0;
    // A printer object for the name (the file printer writes PDF), with the
    // print job named. Null when the name is not in the list.
    virtual std::unique_ptr<QPrinter> CreatePrinter(const QString& printer) const = 0;
};

// The desktop's printers (through the printing system) and the file printer.
// The printing system tells nothing of the paper sources of a printer here,
// so every printer has none; the file printer offers the common paper sizes.
class TSystemPrinterCatalogue : public IPrinterCatalogue {
public:
    QStringList PrinterNames() const override;
    QString DefaultPrinterName() const override;
    QList<QPageSize> PaperSizes(const QString& printer) const override;
    QList<TPaperSource> PaperSources(const QString& printer) const override;
    std::unique_ptr<QPrinter> CreatePrinter(const QString& printer) const override;
};

// The paper, source, orientation and margins of the report's pages.
struct TReportPageSetup {
    QPageSize PaperSize{QPageSize::A4};
    std::optional<QPrinter::PaperSource> Source;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    // The page's own margins in report units; without them the report
    // starts at the printer's printable area.
    std::optional<QMargins> Margins;
};

// Sets the printer's page up; margins smaller than the printer can print
// grow to its printable area. False when the margins leave no room to print
// on the paper: nothing can be printed on that page.
[[nodiscard]] bool ApplyPageSetup(QPrinter& printer, const TReportPageSetup& setup);

// Whether the printer's page, as it is set up now, leaves room to print on.
bool PageHasRoom(const QPrinter& printer);

// What the user is told of a page without room, naming the paper as it lies.
QString NoRoomMessage(const QPageSize& paper, QPageLayout::Orientation orientation);

// The printer's printable area in whole report units.
QSize PrintableSizeInUnits(const QPrinter& printer);
