#pragma once

#include "data/PrintColumns.h"
#include "library/core/FontSettings.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The printed report in two stages: a layout of bands holding objects placed
// by coordinates, and the prepared report, the layout repeated for every row
// and broken into pages, every object with its final text, picture and fill.
//
// Every length is in report units. A unit is a pixel of a 96-dpi screen for
// text and a 3.6th of a millimetre on paper; millimetre settings convert at
// 18/5 units per millimetre.

inline constexpr double ReportUnitsPerMillimetre = 18.0 / 5.0;
inline constexpr double ReportUnitsPerInch = 25.4 * ReportUnitsPerMillimetre;

// Millimetres × 18 / 5, rounded to the nearest whole unit.
int MillimetresToUnits(int millimetres);
// The unit count that fits in a paper length, whole units only.
int MillimetresToWholeUnits(double millimetres);

// The room a text object leaves between its edges and its text.
inline constexpr int ReportTextPadding = 2;

// One object of a band. Its text may hold "[name]" placeholders, which the
// report's data fill in as each row is printed; a check box's text is the
// placeholder that gives "1" for checked.
struct TReportObject {
    TPrintObjectKind Kind = TPrintObjectKind::Text;
    QString Name;
    QRect Bounds; // page coordinates of the layout
    QString Text;
    TFontSettings Font;
    // Grows downwards when its text needs more lines than its height holds,
    // and in a stretched band down to the band's bottom, so the cells of a
    // row end on one line.
    bool Stretched = false;
};

enum class TReportBandKind { PageHeader, MasterData, Child };

struct TReportBand {
    TReportBandKind Kind = TReportBandKind::MasterData;
    QString Name;
    QRect Bounds;
    // Grows to hold its objects once they have grown.
    bool Stretched = false;
    // Left out for a row in which every text of the band is empty.
    bool SkipWhenEmpty = false;
    std::vector<TReportObject> Objects;
};

// The page header repeats at the top of each page; the master data band
// prints once per row, and the child band, when there is one, after it.
struct TReportLayout {
    TReportBand PageHeader{.Kind = TReportBandKind::PageHeader, .Name = {}, .Bounds = {}, .Objects = {}};
    TReportBand MasterData;
    std::optional<TReportBand> Child;
};

// One object as it prints on its page.
struct TPreparedObject {
    TPrintObjectKind Kind = TPrintObjectKind::Text;
    QString Name;
    QRect Bounds; // from the top left of the page's printable area
    QStringList Lines;
    TFontSettings Font;
    bool Checked = false;
    std::optional<QColor> Fill;
    QIcon Picture;
};

struct TPreparedPage {
    std::vector<TPreparedObject> Objects;
};

struct TPreparedReport {
    // The printable area in the report's own units: when the columns are
    // wider than the paper, the report is laid out on a larger page that
    // prints scaled down by Scale onto the paper.
    QSize PageSize;
    double Scale = 1.0;
    std::vector<TPreparedPage> Pages;
};

// Measures text in report units: fonts are sized for a 96-dpi screen, so a
// pixel of that screen is one unit wherever the report prints.
class TReportMetrics {
public:
    static constexpr int ScreenDpi = 96;

    TReportMetrics();

    QFont Font(const TFontSettings& font) const;
    QFontMetrics Metrics(const TFontSettings& font) const;
    // The font that keeps its size in units on a device of that logical
    // resolution, once the painter maps units onto the device.
    QFont PaintFont(const TFontSettings& font, int deviceDpi) const;

    // The text broken into lines that fit width: at line ends first, then
    // after the blanks between words; only a word that no line holds breaks
    // between its characters. An indentation shrinks to leave its first word
    // room. An empty text is one empty line.
    QStringList BreakLines(const TFontSettings& font, const QString& text, int width) const;

private:
    QImage m_screen;
    // A report uses a few fonts for many cells: their metrics are made once.
    mutable std::vector<std::pair<TFontSettings, QFontMetrics>> m_metrics;
};

// The lines of a text: each paragraph one line, carriage returns dropped,
// each tab turned into blanks up to the next stop of eight characters as
// the user sees them.
QStringList TextLines(const QString& text);
// Width of the widest line and height of all lines; an empty text is one
// line high and 0 wide.
QSize TextExtent(const QFontMetrics& metrics, const QString& text);
// Height a text object needs for lineCount lines, padding included.
int TextObjectHeight(const QFontMetrics& metrics, int lineCount);
