#pragma once

#include "dialogs/ReportModel.h"

#include <optional>

// What the report asks of its data while it is prepared: a walk over the
// rows, the value of each placeholder in the current row, and a last look at
// every object before it prints.
class IReportData {
public:
    virtual ~IReportData() = default;

    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    // The text of a "[name]" placeholder; nothing prints as an empty text.
    virtual std::optional<QString> GetValue(const QString& name) = 0;
    virtual void BeforePrint(TPreparedObject& object, TReportBandKind band) = 0;
};

// Prints the layout into pages of the given printable size: on each page the
// page header first, at the height the layout gives it, then the master data
// band for each row with its child band, the bands stacked downwards. A band
// that no longer fits starts a new page; a band taller than a whole page
// carries the text lines that do not fit onto the next.
TPreparedReport PrepareReport(const TReportLayout& layout, const TReportMetrics& metrics, QSize pageSize,
                              IReportData& data);

// The least page height on which every row prints whole: the page header,
// then the tallest part of a band that cannot go on over the next page (a
// picture, a check box or one line of text).
int LeastPageHeight(const TReportLayout& layout, const TReportMetrics& metrics);
