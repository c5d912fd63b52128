#pragma once

#include "dialogs/ReportModel.h"

#include <QSize>
#include <QString>

#include <optional>

class QPrinter;
class TPrintReport;

// The report as the preview shows it and prints it: laid out for the
// printable area of the printer it goes to, and laid out again whenever that
// area changed, since the print dialog may switch the paper, its orientation
// or the margins. Preview and print therefore always show the same pages.
class TReportPrintout {
public:
    explicit TReportPrintout(TPrintReport& report) : m_report(report) {}

    // The pages for the printer's page layout as it is now.
    const TPreparedReport& Pages(const QPrinter& printer);
    // Paints those pages onto the printer; false when it cannot be painted on.
    bool Print(QPrinter& printer);
    // Why nothing can be printed on the printer's page as it is set up now,
    // in the words the print wizard uses; empty when the page has room.
    static QString Refusal(const QPrinter& printer);

private:
    TPrintReport& m_report;
    std::optional<TPreparedReport> m_pages;
    QSize m_preparedFor;
};
