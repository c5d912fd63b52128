/*
 * Checks how a task list becomes a printed report: millimetre-to-unit conversion, header captions,
 * the value each column prints per row, column measures and cell placement, row fills and notes
 * bands, page breaks, the printer's printable area and PDF output with its page range and order.
 * Most tests build a TPrintReport from the fixture's options and rows, lay it out with Prepare on
 * a page size in report units, then look up the laid-out objects by their name, the decimal column
 * code, or find the unnamed header cells. The printing tests go on to paint the prepared pages to
 * a PDF file and read the file or a rendered page image back. The last test takes rows from a
 * QTreeView instead of the fixture.
 */
#include "dialogs/ReportBuilder.h"
#include "dialogs/ReportPainter.h"
#include "tests/dialogs/PdfText.h"
#include "tests/dialogs/ReportTestSupport.h"
#include "tests/support/QStringPrinter.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <numeric>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Default page for Prepare, in report units: at the 3.6 units per millimetre the units test
// checks, about 556 by 1111 mm.
constexpr QSize LargePage(2000, 4000);

class Report : public testing::Test, protected ReportFixture {
protected:
    // Rows are moved into the report; every report here draws its pictures from the fixture's tree
    // images, so picture tests can compare against those same images.
    TPrintReport Make(const TTdAppOptions& options, std::vector<TReportRow> rows)
    {
        return TPrintReport(options, *App, std::move(rows), &Images.VTreeImages);
    }

    // Lays out the fixture's standard rows, so the row order seen by the tests below is that of
    // Rows().
    TPreparedReport Prepare(const TTdAppOptions& options, QSize page = LargePage)
    {
        return Make(options, Rows()).Prepare(page);
    }

    // Gathers a column's cells from every page, page by page in object order. The pointers point
    // into the report, which must outlive the result.
    static std::vector<const TPreparedObject*> Named(const TPreparedReport& report, int code)
    {
        std::vector<const TPreparedObject*> found;
        for (const TPreparedPage& page : report.Pages)
            for (const TPreparedObject& object : page.Objects)
                if (object.Name == QString::number(code))
                    found.push_back(&object);
        return found;
    }

    // One entry per object, a multi-line cell joined with newlines, so a wrapped cell still counts
    // as one value.
    static QStringList Texts(const std::vector<const TPreparedObject*>& objects)
    {
        QStringList texts;
        for (const TPreparedObject* object : objects)
            texts << object->Lines.join(QLatin1Char('\n'));
        return texts;
    }

    // The header cells of the first page, left to right.
    static std::vector<const TPreparedObject*> Headers(const TPreparedReport& report)
    {
        // The test on HeaderTop keeps only unnamed objects on the header line of the page.
        std::vector<const TPreparedObject*> headers;
        for (const TPreparedObject& object : report.Pages.front().Objects)
            if (object.Name.isEmpty() && object.Bounds.top() == TPrintReport::HeaderTop)
                headers.push_back(&object);
        return headers;
    }

    // The pixmap's cache key identifies the image itself, so pictures are compared by identity
    // rather than pixel by pixel.
    qint64 ImageKey(int index) const { return Images.VTreeImages.Icon(index).cacheKey(); }
};

// Units are 3.6 per millimetre, rounded to the nearest: 1 mm is 3.6 and gives 4, 7 mm is 25.2 and
// gives 25, -2 mm is -7.2 and gives -7.
TEST(ReportUnits, MillimetresConvertAtEighteenFifthsRounded)
{
    const std::pair<int, int> cases[] = {{0, 0},    {1, 4},     {3, 11},     {5, 18},  {7, 25},
                                         {10, 36},  {210, 756}, {1000, 3600}, {-2, -7}};
    for (const auto& [millimetres, units] : cases)
        EXPECT_EQ(MillimetresToUnits(millimetres), units) << millimetres;
    // The whole-unit form truncates: 297 mm is 1069.2 and gives 1069, and 209.99 mm is 755.96 and
    // gives 755.
    EXPECT_EQ(MillimetresToWholeUnits(210.0), 756);
    EXPECT_EQ(MillimetresToWholeUnits(297.0), 1069);
    EXPECT_EQ(MillimetresToWholeUnits(209.99), 755);
}

// Codes 3 and 4, 1 and 2, and 14 and 15 print under one caption in either order, the second cell
// empty; short names swap captions for letters, where a column has one. Code 17 prints no header,
// so four codes give three captions.
TEST_F(Report, HeadersShareOnePairCaptionAndTakeLettersForShortNames)
{
    struct Case {
        std::initializer_list<int> columns;
        bool shortNames;
        QStringList headers;
    };
    const Case cases[] = {
        {{3, 4}, false, {"Category", ""}},
        {{3, 4}, true, {"Category", ""}},
        {{4, 3}, true, {"Category", ""}},
        {{3}, true, {"C"}},
        {{3}, false, {"Category"}},
        {{24}, false, {"RF"}},
        {{24}, true, {"RF"}},
        {{32}, true, {"R"}},
        {{32}, false, {"Re"}},
        {{19, 20, 22}, true, {"Priority", "", "S"}},
        {{30, 31, 25, 26}, true, {"Type", "", "GF", "BF"}},
        {{16, 17, 5, 18}, false, {"Title", "OK", "%"}},
        {{2, 1, 15, 14}, false, {"Link", "", "Reminder", ""}},
    };
    // Indexed so a failure names its case.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        TTdAppOptions options = Options(cases[i].columns);
        options.ShortColumnNames = cases[i].shortNames;
        EXPECT_EQ(Texts(Headers(Prepare(options))), cases[i].headers) << "case " << i;
    }
}

TEST_F(Report, EveryTextColumnPrintsItsValueForEachRow)
{
    struct Case {
        int code;
        QStringList texts;
    };
    // Anna's title holds the due-date placeholder, which the title column below prints with her
    // due date filled in.
    Anna->Title = QStringLiteral("Call Anna by %DUEDATE%");
    const Case cases[] = {
        {pcID, {"1", "2", "3", "4"}},
        {pcTitle, {"Buy milk", "--Pick cheese", "Pay rent %DUEDATE%", "Call Anna by 3/6/26"}},
        {pcDateDue, {"3/10/26", "-", "TEMPLATE", "3/6/26"}},
        {pcDateTimeDue, {"3/10/26 12:00 PM", "-", "TEMPLATE", "3/6/26 7:00 AM"}},
        {pcDateCompleted, {"3/3/26", "-", "-", "-"}},
        {pcDateTimeCompleted, {"3/3/26 5:45 PM", "-", "-", "-"}},
        {pcDateCreated, {"3/1/26", "3/4/26", "2/1/26", "3/5/26"}},
        {pcDateTimeCreated, {"3/1/26 9:30 AM", "3/4/26 10:00 AM", "2/1/26 8:00 AM", "3/5/26 7:00 AM"}},
        {pcDateChanged, {"3/2/26", "3/4/26", "2/1/26", "3/5/26"}},
        {pcDateTimeChanged, {"3/2/26 8:15 AM", "3/4/26 10:00 AM", "2/1/26 8:00 AM", "3/5/26 7:00 AM"}},
        {pcReminderText, {"-", "-", "3/31/26 6:00 PM", "-"}},
        {pcPercent, {"100", "0", "0", "0"}},
        {pcPriorityText, {"Urgent", "Low", "Medium", "High"}},
        {pcResource, {"-- unknown --", "-- unknown --", "-- unknown --", "-- unknown --"}},
        {pcStatusText, {"OK", "Open", "Created", "Created"}},
        {pcCategoryText, {"Home", "-- unknown --", "-- unknown --", "-- unknown --"}},
        {pcTypeText, {"-- unknown --", "-- unknown --", "-- unknown --", "Call"}},
        {pcLinkText, {"/home/me/shopping", "", "", ""}},
        {pcDaysGone, {"7.1", "4.1", "35.2", "3.2"}},
        {pcDaysLeft, {"2.0", "-", "23.9", "-2.2"}},
    };
    // Each column printed alone, four values per column because the fixture gives four rows; a
    // nested row's title carries a "--" per level.
    for (const Case& c : cases)
        EXPECT_EQ(Texts(Named(Prepare(Options({c.code})), c.code)), c.texts) << "code " << c.code;

    // The check-box column prints no text; its state is read from Checked instead.
    std::vector<bool> checked;
    // The objects belong to the prepared report: it must outlive the loop.
    const TPreparedReport withBoxes = Prepare(Options({pcDone}));
    for (const TPreparedObject* box : Named(withBoxes, pcDone))
        checked.push_back(box->Checked);
    EXPECT_THAT(checked, ElementsAre(true, false, false, false));
}

TEST_F(Report, EveryPictureColumnShowsItsTreeImageAndNoFill)
{
    struct Case {
        int code;
        std::vector<int> images;
    };
    const Case cases[] = {
        {pcLinkImage, {57, 0, 0, 0}},       {pcCategoryImage, {8, 0, 0, 0}},
        {pcReminderImage, {0, 0, 12, 0}},   {pcPriorityImage, {4, 1, 2, 3}},
        {pcStatusImage, {30, 29, 26, 26}},  {pcRedFlag, {5, 0, 0, 0}},
        {pcGreenFlag, {0, 0, 0, 56}},       {pcBlueFlag, {0, 0, 0, 55}},
        {pcTypeImage, {0, 0, 0, 35}},       {pcRecurring, {0, 0, 54, 54}},
    };
    for (const Case& c : cases) {
        TTdAppOptions options = Options({c.code});
        // An odd-row colour is set so that a fill on a picture cell would show; none must appear.
        options.BackColorOdd = 0x00FFFF;
        std::vector<qint64> keys;
        const TPreparedReport prepared = Prepare(options);
        for (const TPreparedObject* picture : Named(prepared, c.code)) {
            keys.push_back(picture->Picture.cacheKey());
            EXPECT_FALSE(picture->Fill.has_value()) << "code " << c.code;
        }
        std::vector<qint64> expected;
        for (const int image : c.images)
            expected.push_back(ImageKey(image));
        EXPECT_EQ(keys, expected) << "code " << c.code;
    }

    // A reminder kind without an image prints no picture at all.
    Rent->ReminderType = 0;
    // The third row is the one whose reminder kind is cleared here.
    EXPECT_TRUE(Named(Prepare(Options({pcReminderImage})), pcReminderImage)[2]->Picture.isNull());
}

// The measures of the columns, worked out from the header and row fonts the
// way the layout promises: a unit is a pixel of a 96-dpi screen.
TEST_F(Report, ColumnsAreMeasuredFromTheirWidestCellAndLineUpWithTheirHeaders)
{
    // The image column and the text column of codes 3 and 4 make a pair that shares one header.
    TTdAppOptions options = Options({pcCategoryImage, pcCategoryText, pcTitle, pcDone, pcRedFlag});
    options.MaxWidthTitle = 30; // 108 units
    Milk->Title = QStringLiteral("Buy milk, butter, eggs, flour and a large bag of oranges");
    TPrintReport report = Make(options, Rows());
    const TColumnMeasures m = report.CalcColumnWidths();

    const TReportMetrics metrics;
    const QFontMetrics header = metrics.Metrics(options.PrintHeaderFont);
    const QFontMetrics normal = metrics.Metrics(options.PrintNormalFont);
    const int gap = 36;
    // A text column is its widest cell plus 10 of padding and a 36 gap; with "-- unknown --" wider
    // than "Home" that text sets the width.
    const int categoryText = std::max(normal.horizontalAdvance(QStringLiteral("Home")),
                                      normal.horizontalAdvance(QStringLiteral("-- unknown --"))) + 10 + gap;
    const int categoryHeader = header.horizontalAdvance(QStringLiteral("Category")) + 10 + gap;
    // The pair's two cells together must hold the shared "Category" caption; the 62-wide image
    // cell keeps its width and the text cell takes the rest.
    const int pairWidth = std::max(62 + categoryText, categoryHeader);
    const int rowHeight = normal.height() + 4;

    // One height per column slot: 20 for image cells, text height plus 4 for text cells, 24 for
    // the check box, 0 for unused slots.
    EXPECT_THAT(m.Heights, ElementsAreArray({20, rowHeight, rowHeight, 24, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             0,  0,         0,         0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m.Widths[0], 62);
    EXPECT_EQ(m.Widths[1], pairWidth - 62);
    EXPECT_EQ(m.HeaderWidths[0], pairWidth);
    EXPECT_EQ(m.HeaderWidths[1], 0);
    // The title column is the 108 units of its 30 mm limit unless its caption needs more.
    EXPECT_EQ(m.Widths[2], std::max(108, header.horizontalAdvance(QStringLiteral("Title")) + 10 + gap));
    EXPECT_EQ(m.Widths[3], std::max(gap + 16, header.horizontalAdvance(QStringLiteral("OK")) + 10 + gap));
    EXPECT_EQ(m.Widths[4], std::max(62, header.horizontalAdvance(QStringLiteral("RF")) + 10 + gap));
    for (int i : {2, 3, 4})
        EXPECT_EQ(m.HeaderWidths[i], m.Widths[i]) << i;

    // Cells follow each other from x = 20; the pair's header spans both its cells.
    const TReportLayout layout = report.BuildLayout(LargePage.width());
    std::vector<int> headerLefts, dataLefts;
    for (const TReportObject& object : layout.PageHeader.Objects)
        headerLefts.push_back(object.Bounds.left());
    for (const TReportObject& object : layout.MasterData.Objects)
        dataLefts.push_back(object.Bounds.left());
    const int title = 20 + pairWidth;
    // The pair's empty second header sits at the title's left edge with width 0, so two header
    // lefts equal title, while the data cells sit at 20 and 20 + 62 = 82.
    EXPECT_THAT(headerLefts, ElementsAre(20, title, title, title + m.Widths[2], title + m.Widths[2] + m.Widths[3]));
    EXPECT_THAT(dataLefts, ElementsAre(20, 82, title, title + m.Widths[2], title + m.Widths[2] + m.Widths[3]));
    EXPECT_EQ(layout.MasterData.Objects[3].Kind, TPrintObjectKind::CheckBox);
    EXPECT_EQ(layout.MasterData.Objects[3].Text, QStringLiteral("[5]"));
    EXPECT_EQ(layout.MasterData.Objects[2].Text, QStringLiteral("[16]"));
    EXPECT_EQ(layout.MasterData.Bounds, QRect(20, 120, std::accumulate(m.Widths.begin(), m.Widths.end(), 0), 24));
    // With no notes column chosen there is no child band.
    EXPECT_FALSE(layout.Child.has_value());

    // The cut title wraps inside its width and its row grows to hold it.
    const TPreparedReport prepared = report.Prepare(LargePage);
    const TPreparedObject& longTitle = *Named(prepared, pcTitle).front();
    EXPECT_GT(longTitle.Lines.size(), 1);
    EXPECT_EQ(longTitle.Lines.join(QLatin1Char(' ')), Milk->Title);
    for (const QString& line : longTitle.Lines)
        EXPECT_LE(normal.horizontalAdvance(line), m.Widths[2] - 4) << line;
    // A QRect's bottom is its last row, so the next row starts one unit below it.
    EXPECT_EQ(Named(prepared, pcTitle)[1]->Bounds.top(), longTitle.Bounds.bottom() + 1);
}

TEST_F(Report, RowsAlternateTheirColoursAndEachIsFollowedByItsNotes)
{
    TTdAppOptions options = Options({pcPriorityImage, pcTitle, pcNotes, pcDone});
    // Colours are read with the low byte as red, so 0x0000FF is red and 0xFF0000 blue.
    options.BackColorOdd = 0x0000FF;  // red
    options.BackColorEven = 0xFF0000; // blue
    TPrintReport report = Make(options, Rows());
    const TColumnMeasures m = report.CalcColumnWidths();
    const TPreparedReport prepared = report.Prepare(LargePage);

    std::vector<QColor> titleFills, boxFills, notesFills;
    for (const TPreparedObject* title : Named(prepared, pcTitle))
        titleFills.push_back(title->Fill.value_or(Qt::transparent));
    for (const TPreparedObject* box : Named(prepared, pcDone))
        boxFills.push_back(box->Fill.value_or(Qt::transparent));
    for (const TPreparedObject* notes : Named(prepared, pcNotes))
        notesFills.push_back(notes->Fill.value_or(Qt::transparent));
    const QColor red(Qt::red), blue(Qt::blue);
    EXPECT_THAT(titleFills, ElementsAre(red, blue, red, blue));
    EXPECT_THAT(boxFills, ElementsAre(red, blue, red, blue));
    // The notes belong to the second row, whose fill is the even colour, blue.
    EXPECT_THAT(notesFills, ElementsAre(blue));
    for (const TPreparedObject& object : prepared.Pages.front().Objects) {
        if (object.Name.isEmpty()) {
            EXPECT_FALSE(object.Fill.has_value()) << "header cells stay without fill";
        }
    }

    // The cells of a row end on one line; pictures keep their own height.
    const auto titles = Named(prepared, pcTitle);
    // Text cells stretch to the tallest cell of the row, the 24-unit check box, while the 20-unit
    // picture does not.
    for (const TPreparedObject* title : titles)
        EXPECT_EQ(title->Bounds.height(), 24) << "as high as the row's check box";
    EXPECT_EQ(Named(prepared, pcPriorityImage).front()->Bounds.height(), 20);

    // Only a row with notes is followed by the notes band, which spans the
    // other columns from x = 20.
    const auto notes = Named(prepared, pcNotes);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(Texts(notes), QStringList{"Ask for Gouda\nor Edam"});
    EXPECT_EQ(notes[0]->Bounds.left(), 20);
    // Notes take no column slot; the band spans the widths of slots 0, 1 and 3, the three columns
    // that print side by side.
    EXPECT_EQ(notes[0]->Bounds.width(), m.Widths[0] + m.Widths[1] + m.Widths[3]);
    EXPECT_EQ(notes[0]->Bounds.top(), titles[1]->Bounds.bottom() + 1);
    EXPECT_GT(notes[0]->Bounds.height(), 20) << "two lines of notes stretch the band";
    // The notes band sits between its row and the next, each one unit below the one before.
    EXPECT_EQ(titles[2]->Bounds.top(), notes[0]->Bounds.bottom() + 1);
    EXPECT_EQ(titles[1]->Bounds.top(), titles[0]->Bounds.bottom() + 1);
}

TEST_F(Report, NotesNeverTakesAPlaceAmongTheColumns)
{
    // Notes listed first still leave the title as the first column at x = 20.
    const TPreparedReport prepared = Prepare(Options({pcNotes, pcTitle}));
    EXPECT_EQ(Texts(Headers(prepared)), QStringList{"Title"});
    EXPECT_EQ(Named(prepared, pcTitle).front()->Bounds.left(), 20);
    EXPECT_EQ(Named(prepared, pcNotes).size(), 1u);
}

TEST_F(Report, EmptyTreeMeasuresColumnsByTheirHeadersAndPrintsTheHeaderAlone)
{
    const TTdAppOptions options = Options({pcTitle, pcCategoryImage, pcDone});
    TPrintReport report = Make(options, {});
    const TColumnMeasures m = report.CalcColumnWidths();
    // Without rows the title and category image heights are 0; only the check box keeps its 24.
    EXPECT_THAT(std::vector<int>(m.Heights.begin(), m.Heights.begin() + 3), ElementsAre(0, 0, 24));
    const QFontMetrics header = TReportMetrics().Metrics(options.PrintHeaderFont);
    EXPECT_EQ(m.Widths[0], header.horizontalAdvance(QStringLiteral("Title")) + 46);
    EXPECT_EQ(m.Widths[1], header.horizontalAdvance(QStringLiteral("Category")) + 46);

    const TPreparedReport prepared = report.Prepare(LargePage);
    ASSERT_EQ(prepared.Pages.size(), 1u);
    // Three columns give exactly three header cells and nothing else on the page.
    EXPECT_EQ(prepared.Pages.front().Objects.size(), 3u);
    for (const TPreparedObject& object : prepared.Pages.front().Objects)
        EXPECT_GE(object.Bounds.height(), header.height()) << "a header stays readable";
}

TEST_F(Report, LongListsBreakIntoPagesThatEachStartWithTheHeader)
{
    TTdAppOptions options = Options({pcID, pcTitle, pcNotes});
    options.BackColorOdd = 0x0000FF;
    // The cheese notes are rebuilt as 150 numbered lines; chop drops the last newline so no empty
    // line follows.
    Cheese->Notes.clear();
    for (int line = 1; line <= 150; ++line)
        Cheese->Notes += QStringLiteral("Note line %1\n").arg(line);
    Cheese->Notes.chop(1);
    // Sixty milk rows with the nested cheese row inserted at 30 give 61 title cells.
    std::vector<TReportRow> rows(60, TReportRow{Milk, 0});
    rows.insert(rows.begin() + 30, TReportRow{Cheese, 1});
    // An A4 page in units, the size the page setup test gives for A4 portrait.
    const QSize page(756, 1069);
    const TPreparedReport prepared = Make(options, rows).Prepare(page);

    ASSERT_GE(prepared.Pages.size(), 3u);
    int titleCells = 0;
    QStringList noteLines;
    for (const TPreparedPage& sheet : prepared.Pages) {
        ASSERT_FALSE(sheet.Objects.empty());
        EXPECT_TRUE(sheet.Objects.front().Name.isEmpty());
        EXPECT_EQ(sheet.Objects.front().Bounds.top(), 20) << "the header heads every page";
        for (const TPreparedObject& object : sheet.Objects) {
            // Every object, notes cut across pages included, ends on the page's last unit row or
            // above it.
            EXPECT_LE(object.Bounds.bottom(), page.height() - 1) << object.Name.toStdString();
            // Names "16" and "17" are the title and notes column codes.
            if (object.Name == QLatin1String("16"))
                ++titleCells;
            if (object.Name == QLatin1String("17"))
                for (const QString& line : object.Lines)
                    if (!line.isEmpty())
                        noteLines << line;
        }
    }
    EXPECT_EQ(titleCells, 61);
    // Notes longer than a page go on over the next, every line once, in order.
    ASSERT_EQ(noteLines.size(), 150);
    EXPECT_EQ(noteLines.front(), QStringLiteral("Note line 1"));
    EXPECT_EQ(noteLines.back(), QStringLiteral("Note line 150"));
}

TEST_F(Report, PageSetupGivesThePrintableAreaInUnits)
{
    // The PDF printer of the system catalogue, the same one the printing tests use.
    TSystemPrinterCatalogue printers;
    const std::unique_ptr<QPrinter> printer = printers.CreatePrinter(QLatin1String(PdfPrinterName));
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->docName(), QStringLiteral("Vantrel"));

    struct Case {
        TReportPageSetup setup;
        QSize units;
    };
    // Margins are in report units: 756 less 36 twice gives 684, 1069 less 72 twice gives 925.
    // Letter is 215.9 by 279.4 mm, 777.2 and 1005.8 units, truncated.
    const Case cases[] = {
        {{QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Portrait, std::nullopt}, {756, 1069}},
        {{QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Landscape, std::nullopt}, {1069, 756}},
        {{QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Portrait, QMargins(36, 72, 36, 72)}, {684, 925}},
        {{QPageSize(QPageSize::Letter), std::nullopt, QPageLayout::Portrait, std::nullopt}, {777, 1005}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ApplyPageSetup(*printer, c.setup));
        EXPECT_EQ(PrintableSizeInUnits(*printer), c.units) << c.setup.PaperSize.name().toStdString();
    }

    // Margins that leave nothing of the paper to print on are refused, not
    // dropped for the printer's own: one wider than the paper, or two that
    // meet across it, the way the paper is turned.
    const TReportPageSetup refused[] = {
        {QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Portrait, QMargins(900, 36, 36, 36)},
        {QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Portrait, QMargins(36, 540, 36, 540)},
        {QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Portrait, QMargins(378, 36, 378, 36)},
        {QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Landscape, QMargins(36, 378, 36, 378)},
    };
    for (const TReportPageSetup& setup : refused)
        EXPECT_FALSE(ApplyPageSetup(*printer, setup))
            << setup.Margins->left() << " " << setup.Margins->top() << " " << setup.Orientation;
}

TEST_F(Report, PrintsToAPdfFileWhosePagesShowTheRows)
{
    QTemporaryDir folder;
    TTdAppOptions options = Options({pcPriorityImage, pcTitle, pcDateDue, pcStatusText, pcDone, pcNotes});
    // Read low byte first, 0xC0FFFF is the colour 0xFF, 0xFF, 0xC0 checked below.
    options.BackColorOdd = 0xC0FFFF; // light yellow
    options.UseMargins = true;
    TSystemPrinterCatalogue printers;
    const std::unique_ptr<QPrinter> printer = printers.CreatePrinter(QLatin1String(PdfPrinterName));
    const QString pdf = folder.filePath(QStringLiteral("tasks.pdf"));
    printer->setOutputFileName(pdf);
    ASSERT_TRUE(ApplyPageSetup(*printer, {QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Portrait,
                                          QMargins(36, 36, 36, 36)}));

    TPrintReport report = Make(options, Rows());
    const TPreparedReport prepared = report.Prepare(PrintableSizeInUnits(*printer));
    // Paints the prepared pages with the report's own metrics so text matches the widths measured
    // in layout.
    ASSERT_TRUE(PrintPreparedReport(*printer, prepared, report.Metrics()));

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.startsWith("%PDF-"));
    EXPECT_GT(content.size(), 2000);

    // The same page as an image, for a check of the first row's fill.
    const QImage page = RenderReportPage(prepared, 0, report.Metrics(), 150);
    const TPreparedObject& firstTitle = *Named(prepared, pcTitle).front();
    const double scale = 150 / ReportUnitsPerInch;
    // A point inside the first title cell near its bottom-right corner, meant to show the row fill
    // rather than text.
    const QPoint blank((firstTitle.Bounds.right() - 3) * scale, (firstTitle.Bounds.bottom() - 2) * scale);
    EXPECT_EQ(page.pixelColor(blank), QColor(0xFF, 0xFF, 0xC0));
    // The page corner lies outside every cell and stays white.
    EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::white));
}

// The pages come out as the print dialog asked: the range chosen, and the
// last page first when the order is reversed.
TEST_F(Report, PrintingKeepsToThePrintersPageRangeAndOrder)
{
    QTemporaryDir folder;
    TSystemPrinterCatalogue printers;
    std::vector<TReportRow> rows;
    // 120 one-line rows fill exactly three pages of the printer's default printable area, as the
    // assertion below requires.
    for (int number = 1; number <= 120; ++number)
        rows.push_back({TaskBuilder().title(QStringLiteral("Row %1").arg(number)).build(Tasks), 0});
    TPrintReport report = Make(Options({pcTitle}), rows);

    struct Case {
        QPrinter::PrintRange range;
        int from;
        int to;
        QPrinter::PageOrder order;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {QPrinter::AllPages, 0, 0, QPrinter::FirstPageFirst, {1, 2, 3}},
        {QPrinter::AllPages, 0, 0, QPrinter::LastPageFirst, {3, 2, 1}},
        {QPrinter::PageRange, 2, 3, QPrinter::FirstPageFirst, {2, 3}},
        {QPrinter::PageRange, 2, 3, QPrinter::LastPageFirst, {3, 2}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::unique_ptr<QPrinter> printer = printers.CreatePrinter(QLatin1String(PdfPrinterName));
        printer->setOutputFileName(folder.filePath(QStringLiteral("pages%1.pdf").arg(i)));
        // Prepared per case on a fresh printer so each PDF holds only that case's pages.
        const TPreparedReport prepared = report.Prepare(PrintableSizeInUnits(*printer));
        ASSERT_EQ(prepared.Pages.size(), 3u);
        // Each page known by the first row it prints.
        QStringList firstRows;
        // The expected first rows are collected in the order the case says the pages come out.
        for (const int page : c.pages)
            for (const TPreparedObject& object : prepared.Pages[static_cast<std::size_t>(page - 1)].Objects)
                if (object.Name == QString::number(pcTitle)) {
                    firstRows << object.Lines.front();
                    break;
                }

        printer->setPrintRange(c.range);
        printer->setFromTo(c.from, c.to);
        printer->setPageOrder(c.order);
        ASSERT_TRUE(PrintPreparedReport(*printer, prepared, report.Metrics()));
        const TPdfText pdf = ReadPdfText(printer->outputFileName());
        ASSERT_TRUE(pdf.Error.isEmpty()) << pdf.Error.toStdString();
        // One slot per PDF page, so a page too many or too few fails the comparison.
        QStringList printed(static_cast<qsizetype>(pdf.Pages.size()));
        // Stops one short of the end so the number after "Row" always exists; only the first "Row"
        // of each page is kept.
        for (std::size_t word = 0; word + 1 < pdf.Words.size(); ++word) {
            const TPdfWord& row = pdf.Words[word];
            QString& first = printed[row.Page];
            if (first.isEmpty() && row.Text == QLatin1String("Row"))
                first = row.Text + QLatin1Char(' ') + pdf.Words[word + 1].Text;
        }
        EXPECT_EQ(printed, firstRows) << "case " << i;
    }
}

TEST_F(Report, PrintingToAnUnwritableFileFails)
{
    TSystemPrinterCatalogue printers;
    const std::unique_ptr<QPrinter> printer = printers.CreatePrinter(QLatin1String(PdfPrinterName));
    // A file in a folder that does not exist cannot be opened, and printing must report failure.
    printer->setOutputFileName(QStringLiteral("/nonexistent-folder/tasks.pdf"));
    TPrintReport report = Make(Options({pcTitle}), Rows());
    EXPECT_FALSE(PrintPreparedReport(*printer, report.Prepare(PrintableSizeInUnits(*printer)), report.Metrics()));
}

TEST(ReportRows, TreeViewGivesItsVisibleRowsInDisplayOrder)
{
    TaskOwner owner;
    TaskBuilder()
        .title("A")
        .child(TaskBuilder().title("A1").child(TaskBuilder().title("A1x")))
        .child(TaskBuilder().title("A2"))
        .build(owner);
    TaskBuilder().title("B").child(TaskBuilder().title("B1")).build(owner);
    TaskBuilder().title("C").build(owner);

    QStandardItemModel model;
    std::function<void(QStandardItem*, TTodo&)> add = [&](QStandardItem* parent, TTodo& task) {
        // Each item keeps a pointer to its task; QStandardItem::setData stores it under
        // Qt::UserRole + 1, the role the row source reads back below.
        auto* const item = new QStandardItem(task.Title);
        item->setData(QVariant::fromValue(static_cast<void*>(&task)));
        parent->appendRow(item);
        // Children are added recursively, so the model mirrors the task tree: A with A1 (holding
        // A1x) and A2, B with B1, and C.
        for (std::int32_t i = 0; i < task.Children.Count; ++i)
            add(item, *task.Children.Items[static_cast<std::size_t>(i)]);
    };
    for (const char* title : {"A", "B", "C"})
        add(model.invisibleRootItem(), *owner.findByTitle(QLatin1String(title)));
    QTreeView tree;
    tree.setModel(&model);
    tree.expandAll();
    // Collapsing hides A1's child while A1 itself still shows.
    tree.collapse(model.index(0, 0, model.index(0, 0)));  // A1 closed: A1x not shown
    tree.setRowHidden(1, model.index(0, 0), true);          // A2 filtered out
    tree.setRowHidden(0, model.index(1, 0), true);          // B1 filtered out

    const TTreeViewRowSource source(
        tree, [](const QModelIndex& index) { return static_cast<const TTodo*>(index.data(Qt::UserRole + 1).value<void*>()); },
        [&](const TTodo& task) {
            int level = 0;
            for (const TTodo* parent = owner.find(task.ParentID); parent; parent = owner.find(parent->ParentID))
                ++level;
            return level;
        });
    QStringList shown;
    for (const TReportRow& row : source.VisibleRows())
        shown << QStringLiteral("%1:%2").arg(row.Todo->Title).arg(row.NestingLevel);
    // Only shown rows print, in display order, each with its depth: A1x under the collapsed A1 and
    // the hidden A2 and B1 are left out.
    EXPECT_EQ(shown, (QStringList{"A:0", "A1:1", "B:0", "C:0"}));
}

} // namespace
