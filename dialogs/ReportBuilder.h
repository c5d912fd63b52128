#pragma once

#include "data/AppOptions.h"
#include "data/PrintColumns.h"
#include "dialogs/ReportCellValues.h"
#include "dialogs/ReportEngine.h"
#include "dialogs/ReportRows.h"

#include <array>
#include <optional>
#include <vector>

class TImageList;
class TTodoAppHandler;

// Per-column measures in report units, indexed by the column's position in
// the selected list (unused entries 0).
struct TColumnMeasures {
    std::array<int, PrintColumnKindCount> Heights{};
    std::array<int, PrintColumnKindCount> Widths{};
    std::array<int, PrintColumnKindCount> HeaderWidths{};
    // The header cells hold one line of the header font, whatever the rows hold.
    int HeaderHeight = 0;
};

// The task list report: builds the layout from the print settings, then
// serves as its data while it is prepared, walking the rows given at
// construction and giving each cell its value, row colour and picture.
//
// Layout: the page header holds one header cell per column at top 20 from
// x = 20; the master data band one cell per column at top 120; with the Notes
// column selected, a child band "NotesBand" at top 220 holds the notes, as
// wide as the other columns together (the page's width when Notes is the only
// column), after every row that has notes. Notes never takes a place among
// the columns.
class TPrintReport : public IReportData {
public:
    static constexpr int Left = 20;
    static constexpr int HeaderTop = 20;
    static constexpr int DataTop = 120;
    static constexpr int NotesTop = 220;
    static constexpr int NotesHeight = 20;
    static constexpr int CheckBoxHeight = 24;
    static constexpr int CheckBoxWidth = 16;   // plus the gap
    static constexpr int PictureHeight = 20;
    static constexpr int PictureWidth = 26;    // plus the gap
    static constexpr int TextExtraHeight = 4;
    static constexpr int TextExtraWidth = 10;  // plus the gap

    // images: the tree images; without them pictures print empty.
    TPrintReport(const TTdAppOptions& options, const TTodoAppHandler& app, std::vector<TReportRow> rows,
                 const TImageList* images);

    // The options' column codes, up to the first empty place.
    const std::vector<int>& SelectedColumns() const { return m_columns; }
    // The header caption of each code (index code - 1): the short caption,
    // or its letters when short column names are on.
    const std::array<QString, PrintColumnKindCount>& HeaderCaptions() const { return m_headerCaptions; }

    TColumnMeasures CalcColumnWidths();
    // The layout of the measured columns for a page of that width: when the
    // title column can give up enough width (down to its header's) for the
    // columns to fit, it does; otherwise it keeps its width, up to the page's.
    TReportLayout BuildLayout(int pageWidth);
    // The layout prepared into pages of the given printable size. Every
    // column and every row prints whole inside the page: a report too wide
    // for it, or whose page header and tallest line or picture do not fit
    // under each other, is scaled down until it fits.
    TPreparedReport Prepare(QSize pageSize);

    const TReportMetrics& Metrics() const { return m_metrics; }

    // The report's data, as the engine walks it.
    void First() override;
    void Next() override;
    bool Eof() const override;
    std::optional<QString> GetValue(const QString& name) override;
    void BeforePrint(TPreparedObject& object, TReportBandKind band) override;

private:
    const TReportRow* CurrentRow() const;
    void MakeHeaderCaptions();
    void MeasureData(int position, TColumnMeasures& measures);
    void FitHeadersToData(TColumnMeasures& measures) const;
    void NarrowTitleToFit(TColumnMeasures& measures, int width) const;
    // The width the columns other than Notes take side by side.
    int ColumnsWidth(const TColumnMeasures& measures) const;

    const TTdAppOptions m_options;
    const TPrintCellValues m_values;
    const std::vector<TReportRow> m_rows;
    const TImageList* const m_images;
    const TReportMetrics m_metrics;
    const int m_gap;
    std::vector<int> m_columns;
    std::array<QString, PrintColumnKindCount> m_headerCaptions;
    std::size_t m_rowIndex = 0;
};
