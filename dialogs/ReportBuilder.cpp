/*
 * Turns the options' printed columns and a list of rows into a report layout, then into a prepared
 * report scaled to the paper. The constructor keeps the column codes in order and picks the header
 * captions. Prepare measures every column over all rows, narrows the title if the columns are too
 * wide, and builds a page header, a data band and, when notes are printed, a notes child band.
 * During preparation the same object serves as the data source: First, Next and Eof move the row
 * cursor m_rowIndex, GetValue gives each cell's text, and BeforePrint sets row colours and
 * pictures for the current row.
 */
#include "dialogs/ReportBuilder.h"

#include "library/ui/ColorConvert.h"
#include "library/ui/CommonModule.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The decimal column code is the object's name, and GetValue and BeforePrint read it back with
// toInt; code 5 gives "5" and the placeholder "[5]".
QString FieldName(int code)
{
    return QString::number(code);
}

QString Placeholder(int code)
{
    return QLatin1Char('[') + FieldName(code) + QLatin1Char(']');
}

// The right edge of the rightmost object of any band.
int RightEdge(const TReportLayout& layout)
{
    // QRect::right() is left + width - 1, so 1 is added back: a cell at x 10 with width 20 reaches
    // edge 30.
    int right = 0;
    const auto reach = [&](const TReportBand& band) {
        for (const TReportObject& object : band.Objects)
            right = std::max(right, object.Bounds.right() + 1);
    };
    reach(layout.PageHeader);
    reach(layout.MasterData);
    if (layout.Child)
        reach(*layout.Child);
    return right;
}

// Codes start at 1, so code 1 reads index 0; the caller passes only valid codes.
const QString& Caption(const std::array<QString, PrintColumnKindCount>& captions, int code)
{
    return captions[static_cast<std::size_t>(code - 1)];
}

} // namespace

TPrintReport::TPrintReport(const TTdAppOptions& options, const TTodoAppHandler& app, std::vector<TReportRow> rows,
                           const TImageList* images)
    : m_options(options), m_values(app), m_rows(std::move(rows)), m_images(images),
      m_gap(MillimetresToUnits(options.ExtraGap))
{
    // The list ends at the first zero, and codes that are not column codes are skipped.
    for (const std::uint8_t code : m_options.PrintColumn) {
        if (code == 0)
            break;
        if (IsPrintColumnCode(code))
            m_columns.push_back(code);
    }
    MakeHeaderCaptions();
}

void TPrintReport::MakeHeaderCaptions()
{
    // Each column starts with its short caption; with ShortColumnNames, a column whose letter code
    // is not empty uses it instead.
    m_headerCaptions = PrintColumnShortCaptions;
    if (!m_options.ShortColumnNames)
        return;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        // A letter code can depend on the column that follows; the last column passes 0.
        const int next = i + 1 < m_columns.size() ? m_columns[i + 1] : 0;
        const QString letters = PrintColumnLetterCode(m_columns[i], next);
        if (!letters.isEmpty())
            m_headerCaptions[static_cast<std::size_t>(m_columns[i] - 1)] = letters;
    }
}

TColumnMeasures TPrintReport::CalcColumnWidths()
{
    TColumnMeasures measures;
    const QFontMetrics header = m_metrics.Metrics(m_options.PrintHeaderFont);
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        measures.HeaderWidths[i] =
            TextExtent(header, Caption(m_headerCaptions, m_columns[i])).width() + TextExtraWidth + m_gap;
    // The header's height is the header font's line height, measured on an empty text.
    measures.HeaderHeight = TextExtent(header, QString()).height() + TextExtraHeight;

    // Moves the row cursor back to the first row.
    First();
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        MeasureData(static_cast<int>(i), measures);
    FitHeadersToData(measures);
    return measures;
}

void TPrintReport::MeasureData(int position, TColumnMeasures& measures)
{
    const auto i = static_cast<std::size_t>(position);
    const int code = m_columns[i];
    int& height = measures.Heights[i];
    int& width = measures.Widths[i];
    switch (PrintColumnObjectKind(code)) {
    case TPrintObjectKind::CheckBox:
        // A check box has a fixed size whatever the rows hold.
        height = CheckBoxHeight;
        width = m_gap + CheckBoxWidth;
        return;
    case TPrintObjectKind::Picture:
        // Without rows, a picture column is left as the measures already hold it.
        if (!m_rows.empty()) {
            height = PictureHeight;
            width = m_gap + PictureWidth;
        }
        return;
    case TPrintObjectKind::Text: break;
    }
    const QFontMetrics normal = m_metrics.Metrics(m_options.PrintNormalFont);
    for (const TReportRow& row : m_rows) {
        const QSize extent = TextExtent(normal, m_values.Text(code, row));
        height = std::max(height, extent.height() + TextExtraHeight);
        width = std::max(width, extent.width() + TextExtraWidth + m_gap);
    }
    // Only the title is capped, at MaxWidthTitle millimetres, because its text wraps.
    if (code == pcTitle)
        width = std::min(width, MillimetresToUnits(m_options.MaxWidthTitle));
}

void TPrintReport::FitHeadersToData(TColumnMeasures& m) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        // A second pair cell whose header width an earlier pass set to 0 is skipped, so it is not
        // widened again.
        if (m.HeaderWidths[i] <= 0)
            continue;
        // With cells 20 and 30 and a header of 70, the cells total 50, which is less than 70, so
        // the second cell grows to 50. With a header of 40, the header grows to 50 instead.
        if (i + 1 < m_columns.size() && IsImageTextPair(m_columns[i], m_columns[i + 1])) {
            // The pair's first header spans both cells; the second is empty and takes no room.
            if (m.Widths[i] + m.Widths[i + 1] >= m.HeaderWidths[i])
                m.HeaderWidths[i] = m.Widths[i] + m.Widths[i + 1];
            else
                m.Widths[i + 1] = m.HeaderWidths[i] - m.Widths[i];
            m.HeaderWidths[i + 1] = 0;
        } else {
            // An ordinary column becomes as wide as the wider of its header and its data.
            m.Widths[i] = m.HeaderWidths[i] = std::max(m.Widths[i], m.HeaderWidths[i]);
        }
    }
}

int TPrintReport::ColumnsWidth(const TColumnMeasures& m) const
{
    // Notes are left out because they print below the row, not beside it.
    int width = 0;
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] != pcNotes)
            width += m.Widths[i];
    return width;
}

void TPrintReport::NarrowTitleToFit(TColumnMeasures& m, int width) const
{
    // Example: columns 600 wide on 500 of room give an excess of 100, and a title 250 wide shrinks
    // to 150 if its header needs 80. A title 150 wide would need to go down to 50, below 80, so it
    // keeps 150 and Prepare scales the report instead.
    const int excess = ColumnsWidth(m) - width;
    const auto title = std::find(m_columns.begin(), m_columns.end(), int(pcTitle));
    if (excess <= 0 || title == m_columns.end())
        return;
    const auto i = static_cast<std::size_t>(title - m_columns.begin());
    // The title's text wraps at any width; its header stays whole.
    const int narrowest =
        TextExtent(m_metrics.Metrics(m_options.PrintHeaderFont), Caption(m_headerCaptions, pcTitle)).width() +
        TextExtraWidth + m_gap;
    // A report that is scaled down anyway keeps its titles readable, a few
    // words to a line rather than one, though never wider than the page.
    const int narrowed = m.Widths[i] - excess;
    const int kept = std::max(narrowest, std::min(m.Widths[i], width));
    m.Widths[i] = m.HeaderWidths[i] = narrowed >= narrowest ? narrowed : kept;
}

TReportLayout TPrintReport::BuildLayout(int pageWidth)
{
    TColumnMeasures m = CalcColumnWidths();
    // The room is the page width right of the left edge.
    NarrowTitleToFit(m, pageWidth - Left);
    // The notes print in a band of their own, so their height sets no row's height.
    int bandHeight = 0;
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] != pcNotes)
            bandHeight = std::max(bandHeight, m.Heights[i]);
    // Notes printed alone have no columns to be as wide as: they take the
    // page's width, under a page header without cells.
    const int columnsWidth = ColumnsWidth(m);
    const bool notesAlone = columnsWidth == 0;
    const int notesWidth = notesAlone ? pageWidth - Left : columnsWidth;
    const int bandWidth = std::accumulate(m.Widths.begin(), m.Widths.end(), 0);

    TReportLayout layout;
    // When the notes print alone, the page header gets no height.
    layout.PageHeader.Bounds = QRect(Left, HeaderTop, bandWidth, notesAlone ? 0 : m.HeaderHeight);
    layout.PageHeader.Stretched = true;
    layout.MasterData.Bounds = QRect(Left, DataTop, bandWidth, bandHeight);
    layout.MasterData.Stretched = true;

    int headerX = Left;
    int dataX = Left;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const int code = m_columns[i];
        if (code == pcNotes)
            continue;
        // The second cell of an image-text pair gets no caption; its header width is 0.
        const int previous = i > 0 ? m_columns[i - 1] : -1;
        TReportObject header;
        header.Text = IsImageTextPair(previous, code) ? QString() : Caption(m_headerCaptions, code);
        header.Font = m_options.PrintHeaderFont;
        header.Bounds = QRect(headerX, HeaderTop, m.HeaderWidths[i], m.HeaderHeight);
        header.Stretched = true;
        layout.PageHeader.Objects.push_back(header);
        headerX += m.HeaderWidths[i];

        TReportObject cell;
        cell.Kind = PrintColumnObjectKind(code);
        cell.Name = FieldName(code);
        cell.Bounds = QRect(dataX, DataTop, m.Widths[i], m.Heights[i]);
        // A picture cell has no placeholder text; BeforePrint gives it its icon.
        if (cell.Kind != TPrintObjectKind::Picture)
            cell.Text = Placeholder(code);
        if (cell.Kind == TPrintObjectKind::Text) {
            cell.Font = m_options.PrintNormalFont;
            cell.Stretched = true;
        }
        layout.MasterData.Objects.push_back(cell);
        dataX += m.Widths[i];
    }

    // The notes get a child band only when pcNotes is among the printed columns.
    if (std::find(m_columns.begin(), m_columns.end(), int(pcNotes)) != m_columns.end()) {
        TReportBand notes;
        notes.Kind = TReportBandKind::Child;
        notes.Name = QStringLiteral("NotesBand");
        notes.Bounds = QRect(Left, NotesTop, notesWidth, NotesHeight);
        notes.Stretched = true;
        // A row without notes is not followed by an empty band.
        notes.SkipWhenEmpty = true;
        TReportObject text;
        text.Name = FieldName(pcNotes);
        text.Bounds = notes.Bounds;
        text.Text = Placeholder(pcNotes);
        text.Font = m_options.PrintNotesFont;
        text.Stretched = true;
        notes.Objects.push_back(text);
        layout.Child = std::move(notes);
    }
    return layout;
}

TPreparedReport TPrintReport::Prepare(QSize pageSize)
{
    const TReportLayout layout = BuildLayout(pageSize.width());
    const int right = RightEdge(layout);
    // The least height the page needs for the layout.
    const int least = LeastPageHeight(layout, m_metrics);
    // Columns that do not fit even with a narrow title, and rows that do not
    // fit under the page header, print smaller rather than off the paper or
    // cut: the report is laid out on a page as large as they need, which is
    // scaled down onto the paper.
    double scale = 1.0;
    QSize page = pageSize;
    // An empty page size skips scaling altogether.
    if (!pageSize.isEmpty() && (right > pageSize.width() || least > pageSize.height())) {
        // Example: a 1000×1400 page with right 1250 and least 1000 gives scale min(0.8, 1.4) =
        // 0.8. The page becomes 1250×1750, the paper's shape at the larger size, and never smaller
        // than either need.
        scale = std::min(static_cast<double>(pageSize.width()) / right,
                         static_cast<double>(pageSize.height()) / least);
        page = QSize(std::max(right, static_cast<int>(std::floor(pageSize.width() / scale))),
                     std::max(least, static_cast<int>(std::floor(pageSize.height() / scale))));
    }
    TPreparedReport report = PrepareReport(layout, m_metrics, page, *this);
    report.Scale = scale;
    return report;
}

void TPrintReport::First()
{
    m_rowIndex = 0;
}

void TPrintReport::Next()
{
    // Next stops at the end, so Eof stays true after the last row.
    if (m_rowIndex < m_rows.size())
        ++m_rowIndex;
}

bool TPrintReport::Eof() const
{
    return m_rowIndex >= m_rows.size();
}

const TReportRow* TPrintReport::CurrentRow() const
{
    return Eof() ? nullptr : &m_rows[m_rowIndex];
}

// Gives nothing past the last row and for a name that is not a number, is not a column code, or
// names a picture column.
std::optional<QString> TPrintReport::GetValue(const QString& name)
{
    const TReportRow* const row = CurrentRow();
    bool isNumber = false;
    const int code = name.toInt(&isNumber);
    if (!row || !isNumber || !IsPrintColumnCode(code) || PrintColumnObjectKind(code) == TPrintObjectKind::Picture)
        return std::nullopt;
    return m_values.Text(code, *row);
}

void TPrintReport::BeforePrint(TPreparedObject& object, TReportBandKind band)
{
    const TReportRow* const row = CurrentRow();
    if (!row)
        return;
    // Page header objects keep their fill. Other cells take the row colour: index 0 is row 1,
    // which is odd, and gets BackColorOdd. Pictures get no fill.
    if (band != TReportBandKind::PageHeader) {
        if (object.Kind == TPrintObjectKind::Picture)
            object.Fill.reset();
        else
            object.Fill = BgrToQColor((m_rowIndex + 1) % 2 == 1 ? m_options.BackColorOdd : m_options.BackColorEven);
    }
    if (object.Kind != TPrintObjectKind::Picture)
        return;
    bool isNumber = false;
    const int code = object.Name.toInt(&isNumber);
    if (!isNumber || PrintColumnObjectKind(code) != TPrintObjectKind::Picture)
        return;
    const int image = m_values.ImageIndex(code, *row);
    // The picture is cleared first, so it stays empty when there is no image list or the index is
    // out of range.
    object.Picture = QIcon();
    if (m_images && image >= 0 && image < m_images->Count())
        object.Picture = m_images->Icon(image);
}
