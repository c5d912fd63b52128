#include "dialogs/ReportBuilder.h"
#include "dialogs/ReportPrinters.h"
#include "dialogs/ReportPrintout.h"
#include "tests/dialogs/PdfText.h"
#include "tests/dialogs/ReportTestSupport.h"
#include "tests/support/QStringPrinter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

// A title of 150 characters in words, as a user types a long one.
QString LongTitle()
{
    QString title = QStringLiteral("Renew the insurance of the car and the house before the end of the month");
    while (title.size() < 150)
        title += QStringLiteral(" and check");
    return title.left(150);
}

// Every column code, in code order (Notes among them prints in its own band).
std::vector<int> EveryColumn()
{
    std::vector<int> codes;
    for (int code = 1; code <= PrintColumnKindCount; ++code)
        codes.push_back(code);
    return codes;
}

// The printable area, in report units, of the file printer set up so.
QSize PrintableArea(const TReportPageSetup& setup)
{
    const std::unique_ptr<QPrinter> printer =
        TSystemPrinterCatalogue().CreatePrinter(QLatin1String(PdfPrinterName));
    EXPECT_TRUE(ApplyPageSetup(*printer, setup));
    return PrintableSizeInUnits(*printer);
}

// Where an object lands on the paper, in report units of the printable area.
QRectF OnPaper(const TPreparedReport& report, const QRect& bounds)
{
    const double scale = report.Scale;
    return {bounds.left() * scale, bounds.top() * scale, bounds.width() * scale, bounds.height() * scale};
}

bool Inside(const QRectF& object, QSize page)
{
    // Half a unit of slack for the scaling's rounding.
    constexpr double slack = 0.5;
    return object.left() >= -slack && object.top() >= -slack && object.right() <= page.width() + slack &&
           object.bottom() <= page.height() + slack;
}

class ReportPageFit : public testing::Test, protected ReportFixture {
protected:
    // Enough rows for several pages, also with every column on.
    static constexpr int ExtraRows = 300;

    ReportPageFit()
    {
        Milk->Title = LongTitle();
        for (int number = 1; number <= ExtraRows; ++number)
            TaskBuilder().title(QStringLiteral("Task number %1").arg(number)).priority(3).build(Tasks);
    }

    std::vector<TReportRow> ManyRows() const
    {
        std::vector<TReportRow> rows = Rows();
        for (int number = 1; number <= ExtraRows; ++number)
            rows.push_back({Tasks.findByTitle(QStringLiteral("Task number %1").arg(number)), 0});
        return rows;
    }

    static TTdAppOptions WithColumns(const std::vector<int>& codes)
    {
        TTdAppOptions options = Options({});
        for (std::size_t place = 0; place < codes.size(); ++place)
            options.PrintColumn[place] = static_cast<std::uint8_t>(codes[place]);
        return options;
    }
};

// The layouts a user prints most, and the ones that leave a row little room
// under the page header, each checked on its laid-out pages: every selected
// column's header inside the printable area of every page, every row's title
// printed whole, and no object anywhere off the page.
TEST_F(ReportPageFit, EverySelectedColumnAndRowPrintsInsideThePage)
{
    struct Case {
        const char* name;
        std::vector<int> columns;
        TReportPageSetup page;
        bool useMargins;
        int rowFontSize = 0; // 0 keeps the default
    };
    const TReportPageSetup a4{QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Portrait, std::nullopt};
    const TReportPageSetup a4Margins15{QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Portrait,
                                       QMargins(54, 54, 54, 54)};
    const TReportPageSetup a4Landscape{QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Landscape, std::nullopt};
    const TReportPageSetup letter{QPageSize(QPageSize::Letter), std::nullopt, QPageLayout::Portrait, std::nullopt};
    const Case cases[] = {
        {"default columns, A4 portrait", {pcTitle, pcDone}, a4, false},
        {"every column, 15 mm margins", EveryColumn(), a4Margins15, true},
        {"every column, A4 landscape", EveryColumn(), a4Landscape, false},
        {"every column, Letter", EveryColumn(), letter, false},
        {"default columns, Letter landscape",
         {pcTitle, pcDone},
         {QPageSize(QPageSize::Letter), std::nullopt, QPageLayout::Landscape, std::nullopt},
         false},
        {"a 200 pt row font, A6 landscape",
         {pcTitle, pcDone},
         {QPageSize(QPageSize::A6), std::nullopt, QPageLayout::Landscape, std::nullopt},
         false,
         200},
        {"top and bottom margins of 140 mm, A4",
         {pcTitle, pcDone},
         {QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Portrait, QMargins(0, 504, 0, 504)},
         true},
    };
    const std::vector<TReportRow> rows = ManyRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTdAppOptions options = WithColumns(c.columns);
        options.UseMargins = c.useMargins;
        if (c.rowFontSize > 0)
            options.PrintNormalFont.Size = c.rowFontSize;
        const QSize printable = PrintableArea(c.page);
        ASSERT_GT(printable.width(), 0);
        TPrintReport report(options, *App, rows, &Images.VTreeImages);
        const TPreparedReport prepared = report.Prepare(printable);

        // The columns that print side by side, each under its own header cell.
        int columns = 0;
        for (const int code : c.columns)
            columns += code == pcNotes ? 0 : 1;
        ASSERT_GE(prepared.Pages.size(), 2u) << "scale " << prepared.Scale;
        QStringList titleLines;
        for (std::size_t page = 0; page < prepared.Pages.size(); ++page) {
            int headers = 0;
            QStringList outside;
            for (const TPreparedObject& object : prepared.Pages[page].Objects) {
                const QRectF paper = OnPaper(prepared, object.Bounds);
                if (!Inside(paper, printable))
                    outside << QStringLiteral("'%1' at %2,%3 %4x%5")
                                   .arg(object.Name)
                                   .arg(paper.left())
                                   .arg(paper.top())
                                   .arg(paper.width())
                                   .arg(paper.height());
                if (object.Name.isEmpty())
                    ++headers;
                if (object.Name == QString::number(pcTitle))
                    titleLines << object.Lines;
            }
            EXPECT_EQ(outside, QStringList()) << "page " << page + 1 << " of " << printable.width() << "x"
                                              << printable.height();
            EXPECT_EQ(headers, columns) << "page " << page + 1;
        }
        // A narrow title column breaks long words too: the letters count, not where the lines break.
        const QString printed = titleLines.join(QString()).remove(QLatin1Char(' '));
        qsizetype from = 0;
        for (const TReportRow& row : rows) {
            QString title = QString(QStringLiteral("--")).repeated(row.NestingLevel) + row.Todo->Title;
            title.remove(QLatin1Char(' '));
            const qsizetype found = printed.indexOf(title, from);
            EXPECT_GE(found, 0) << "row " << title.toStdString();
            from = found >= 0 ? found + title.size() : from;
        }
    }
}

// The title gives up its width before anything else; only columns that do
// not fit even then make the report smaller.
TEST_F(ReportPageFit, TheTitleNarrowsFirstAndTheReportScalesOnlyWhenThatIsNotEnough)
{
    const QSize a4 = PrintableArea({QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Portrait, std::nullopt});
    TPrintReport fewColumns(WithColumns({pcTitle, pcDone, pcPriorityText}), *App, Rows(), &Images.VTreeImages);
    const TPreparedReport narrowed = fewColumns.Prepare(a4);
    EXPECT_DOUBLE_EQ(narrowed.Scale, 1.0);
    const TPreparedObject* title = nullptr;
    for (const TPreparedObject& object : narrowed.Pages.front().Objects)
        if (object.Name == QString::number(pcTitle) && !title)
            title = &object;
    ASSERT_NE(title, nullptr);
    EXPECT_GT(title->Lines.size(), 1) << "the long title wraps in the narrower column";
    EXPECT_EQ(title->Lines.join(QLatin1Char(' ')), LongTitle());

    TPrintReport everyColumn(WithColumns(EveryColumn()), *App, Rows(), &Images.VTreeImages);
    const TPreparedReport scaled = everyColumn.Prepare(a4);
    EXPECT_LT(scaled.Scale, 1.0);
    EXPECT_EQ(std::lround(scaled.PageSize.width() * scaled.Scale), a4.width());
    EXPECT_LE(scaled.PageSize.height() * scaled.Scale, a4.height());
}

// What a reader of a PDF file printed from the report gets.
class ReportPageFitPdf : public ReportPageFit {
protected:
    // A PDF file as its reader gets it, beside the pages it was painted
    // from and where on the paper, in points, their printable area lies.
    struct TPrintedPdf {
        TPdfText Text;
        TPreparedReport Pages;
        QRectF Printable;
    };

    // The print dialog's choices are made by setUp.
    TPrintedPdf PrintAndRead(const TTdAppOptions& options, const std::vector<TReportRow>& rows,
                             const std::function<void(QPrinter&)>& setUp = {})
    {
        const std::unique_ptr<QPrinter> printer =
            TSystemPrinterCatalogue().CreatePrinter(QLatin1String(PdfPrinterName));
        printer->setOutputFileName(Folder.filePath(QStringLiteral("report.pdf")));
        EXPECT_TRUE(
            ApplyPageSetup(*printer, {QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Portrait, std::nullopt}));
        if (setUp)
            setUp(*printer);
        TPrintReport report(options, *App, rows, &Images.VTreeImages);
        TReportPrintout printout(report);
        EXPECT_TRUE(printout.Print(*printer));
        return {ReadPdfText(printer->outputFileName()), printout.Pages(*printer),
                printer->pageLayout().paintRect(QPageLayout::Point)};
    }

    TPdfText PrintToPdf(const TTdAppOptions& options, const std::vector<TReportRow>& rows,
                        const std::function<void(QPrinter&)>& setUp = {})
    {
        return PrintAndRead(options, rows, setUp).Text;
    }

    QTemporaryDir Folder;
};

// Notes as the only column print across the page, a note to a line, rather
// than a letter to a line down page after empty page.
TEST_F(ReportPageFitPdf, NotesPrintedAloneTakeThePrintableWidth)
{
    std::vector<TReportRow> rows;
    QStringList noteWords;
    constexpr std::size_t wordsPerNote = 9;
    for (int number = 1; number <= 30; ++number) {
        const QString note = QStringLiteral("Call the garage about the brakes of car %1").arg(number);
        rows.push_back({TaskBuilder().title(QStringLiteral("Car %1").arg(number)).notes(note).build(Tasks), 0});
        noteWords << note.split(QLatin1Char(' '));
    }
    ASSERT_EQ(static_cast<std::size_t>(noteWords.size()), rows.size() * wordsPerNote);
    const TPdfText pdf = PrintToPdf(WithColumns({pcNotes}), rows);
    ASSERT_TRUE(pdf.Error.isEmpty()) << pdf.Error.toStdString();
    EXPECT_EQ(pdf.Pages.size(), 1u);
    ASSERT_EQ(pdf.Texts(), noteWords);
    for (std::size_t word = 0; word < pdf.Words.size(); ++word) {
        const TPdfWord& first = pdf.Words[word - word % wordsPerNote];
        EXPECT_NEAR(pdf.Words[word].Box.top(), first.Box.top(), 0.5) << "each note on one line";
        EXPECT_LE(pdf.Words[word].Box.right(), pdf.Pages.front().width());
    }
}

// A tab in a title or a note prints as spacing, and the text after it
// prints too, wherever the tab stands and whatever else the row shows.
TEST_F(ReportPageFitPdf, TextAfterATabPrints)
{
    struct Placement {
        const char* name;
        QString text;
        QStringList words;
    };
    const Placement placements[] = {
        {"in the middle", QStringLiteral("Phone:\t555-0000"), {QStringLiteral("Phone:"), QStringLiteral("555-0000")}},
        {"at the start", QStringLiteral("\t555-0000"), {QStringLiteral("555-0000")}},
        {"twice", QStringLiteral("Fax\t\t555-0001\tlate"),
         {QStringLiteral("Fax"), QStringLiteral("555-0001"), QStringLiteral("late")}},
    };
    struct Field {
        const char* name;
        int code;
    };
    const Field fields[] = {{"notes", pcNotes}, {"title", pcTitle}};
    struct Layout {
        const char* name;
        std::vector<int> columns; // the field's own column is added
    };
    const Layout layouts[] = {{"alone", {}}, {"with other columns", {pcPriorityText, pcDateDue, pcStatusText}}};

    // Checks one case; a failed assertion ends only that case.
    const auto printsEveryWord = [this](const Placement& placement, const Field& field, const Layout& layout) {
        TaskBuilder task;
        task.title(QStringLiteral("Plain")).priority(3);
        if (field.code == pcNotes)
            task.notes(placement.text);
        else
            task.title(placement.text);
        std::vector<int> columns = layout.columns;
        columns.insert(columns.begin(), field.code);
        const TPdfText pdf = PrintToPdf(WithColumns(columns), {{task.build(Tasks), 0}});
        ASSERT_TRUE(pdf.Error.isEmpty()) << pdf.Error.toStdString();

        // Each word in its place, left to right on one line, on the paper.
        const TPdfWord* previous = nullptr;
        for (const QString& text : placement.words) {
            const auto word = std::find_if(pdf.Words.begin(), pdf.Words.end(),
                                           [&text](const TPdfWord& w) { return w.Text == text; });
            ASSERT_NE(word, pdf.Words.end()) << text << " in " << pdf.Texts().join(QLatin1Char(' '));
            EXPECT_LE(word->Box.right(), pdf.Pages.front().width()) << text;
            if (previous) {
                EXPECT_GT(word->Box.left(), previous->Box.right()) << text << " after a tab's spacing";
                EXPECT_NEAR(word->Box.top(), previous->Box.top(), 0.5) << text << " on the same line";
            }
            previous = &*word;
        }
    };
    for (const Placement& placement : placements)
        for (const Field& field : fields)
            for (const Layout& layout : layouts) {
                SCOPED_TRACE(std::string(field.name) + " with a tab " + placement.name + ", " + layout.name);
                printsEveryWord(placement, field, layout);
            }
}

// An outline of tabs and words printed where a cell is narrower than its
// deeper indentations, in the notes band under a short title and in a title
// column held to its header's width: every word prints whole, in its order,
// inside the cell.
TEST_F(ReportPageFitPdf, AnIndentedOutlinePrintsEveryWordWholeInsideItsCell)
{
    const QStringList outline = {QStringLiteral("Agenda:"), QStringLiteral("\tBudget"), QStringLiteral("\t\t\tHotel"),
                                 QStringLiteral("\t\t\t\tWindow seat"), QStringLiteral("\t\tFlights")};
    const QStringList outlineWords = {QStringLiteral("Agenda:"), QStringLiteral("Budget"), QStringLiteral("Hotel"),
                                      QStringLiteral("Window"),  QStringLiteral("seat"),   QStringLiteral("Flights")};
    struct Case {
        const char* name;
        std::vector<int> columns;
        std::vector<TReportRow> rows;
        TTdFontSettings TTdAppOptions::*font; // of the outline
        QStringList words;                    // after the header
    };
    std::vector<TReportRow> titles;
    for (const QString& line : outline)
        titles.push_back({TaskBuilder().title(line).build(Tasks), 0});
    const Case cases[] = {
        {"notes",
         {pcTitle, pcNotes},
         {{TaskBuilder().title(QStringLiteral("Trip")).notes(outline.join(QLatin1Char('\n'))).build(Tasks), 0}},
         &TTdAppOptions::PrintNotesFont,
         QStringList{QStringLiteral("Trip")} + outlineWords},
        {"titles", {pcTitle}, titles, &TTdAppOptions::PrintNormalFont, outlineWords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTdAppOptions options = WithColumns(c.columns);
        options.MaxWidthTitle = 1;
        const TPrintedPdf printed = PrintAndRead(options, c.rows);
        ASSERT_TRUE(printed.Text.Error.isEmpty()) << printed.Text.Error.toStdString();
        EXPECT_EQ(printed.Text.Texts(), QStringList{QStringLiteral("Title")} + c.words);

        // The one column, and the notes band as wide as it, end where its header does.
        const std::vector<TPreparedObject>& objects = printed.Pages.Pages.front().Objects;
        const auto header = std::find_if(objects.begin(), objects.end(),
                                         [](const TPreparedObject& object) { return object.Name.isEmpty(); });
        ASSERT_NE(header, objects.end());
        const double pointsPerUnit = 72.0 / ReportUnitsPerInch * printed.Pages.Scale;
        const double left = printed.Printable.left() + header->Bounds.left() * pointsPerUnit;
        const double right = printed.Printable.left() + (header->Bounds.right() + 1) * pointsPerUnit;
        const QString deepest = TextLines(outline[3]).front();
        ASSERT_GT(TReportMetrics().Metrics(options.*c.font).horizontalAdvance(deepest.left(deepest.indexOf('W'))),
                  header->Bounds.width())
            << "the deepest indentation alone is wider than the cell";
        for (const TPdfWord& word : printed.Text.Words) {
            EXPECT_GE(word.Box.left(), left - 0.5) << word.Text;
            EXPECT_LE(word.Box.right(), right + 0.5) << word.Text;
        }
    }
}

// The words of each page of a PDF file, a page to a text.
std::vector<QString> PageTexts(const TPdfText& pdf)
{
    std::vector<QString> pages(pdf.Pages.size());
    for (const TPdfWord& word : pdf.Words)
        pages[static_cast<std::size_t>(word.Page)] += word.Text + QLatin1Char(' ');
    return pages;
}

// The PDF file holds as many copies as the print dialog asked for, of the
// pages it chose, collated or page by page, in the order chosen.
TEST_F(ReportPageFitPdf, CopiesPrintAsAsked)
{
    const TTdAppOptions options = WithColumns({pcTitle, pcPriorityText});
    const std::vector<QString> single = PageTexts(PrintToPdf(options, ManyRows()));
    ASSERT_GE(single.size(), 3u);
    std::vector<int> everyPageTwice;
    for (int copy = 0; copy < 2; ++copy)
        for (int page = 0; page < static_cast<int>(single.size()); ++page)
            everyPageTwice.push_back(page);

    struct Case {
        const char* name;
        int copies;
        bool collate;
        int from, to; // 0, 0 for every page
        QPrinter::PageOrder order;
        std::vector<int> pages; // indexes into single
    };
    const Case cases[] = {
        {"one copy of pages 1 to 3", 1, true, 1, 3, QPrinter::FirstPageFirst, {0, 1, 2}},
        {"two collated copies of every page", 2, true, 0, 0, QPrinter::FirstPageFirst, everyPageTwice},
        {"three collated copies", 3, true, 1, 3, QPrinter::FirstPageFirst, {0, 1, 2, 0, 1, 2, 0, 1, 2}},
        {"two copies page by page", 2, false, 1, 3, QPrinter::FirstPageFirst, {0, 0, 1, 1, 2, 2}},
        {"two collated copies, last page first", 2, true, 2, 3, QPrinter::LastPageFirst, {2, 1, 2, 1}},
        {"two copies page by page, last page first", 2, false, 2, 3, QPrinter::LastPageFirst, {2, 2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPdfText pdf = PrintToPdf(options, ManyRows(), [&c](QPrinter& printer) {
            printer.setCopyCount(c.copies);
            printer.setCollateCopies(c.collate);
            if (c.from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(c.from, c.to);
            }
            printer.setPageOrder(c.order);
        });
        ASSERT_TRUE(pdf.Error.isEmpty()) << pdf.Error.toStdString();
        std::vector<QString> expected;
        for (const int page : c.pages)
            expected.push_back(single[static_cast<std::size_t>(page)]);
        EXPECT_EQ(PageTexts(pdf), expected);
    }
}

// A report that every column makes too wide is scaled down whole; its titles
// keep the width they were given rather than wrapping a word to a line.
TEST_F(ReportPageFitPdf, AScaledReportKeepsItsTitlesAtTheirWidth)
{
    TTdAppOptions options = WithColumns(EveryColumn());
    options.MaxWidthTitle = 60;
    const TPdfText pdf = PrintToPdf(options, Rows());
    ASSERT_TRUE(pdf.Error.isEmpty()) << pdf.Error.toStdString();

    // The title's first line in a column 60 mm wide, padding taken off.
    const QStringList firstLine =
        TReportMetrics()
            .BreakLines(options.PrintNormalFont, LongTitle(), MillimetresToUnits(60) - 2 * ReportTextPadding)
            .front()
            .split(QLatin1Char(' '));
    ASSERT_GE(firstLine.size(), 4);
    const auto start = std::find_if(pdf.Words.begin(), pdf.Words.end(),
                                    [](const TPdfWord& word) { return word.Text == QLatin1String("Renew"); });
    ASSERT_NE(start, pdf.Words.end());
    QStringList onItsLine;
    for (const TPdfWord& word : pdf.Words)
        if (std::abs(word.Box.top() - start->Box.top()) < 0.5)
            onItsLine << word.Text;
    for (const QString& word : firstLine)
        EXPECT_TRUE(onItsLine.contains(word))
            << word.toStdString() << " in " << onItsLine.join(QLatin1Char(' ')).toStdString();
}

// The scaled report as a reader of the PDF file sees it: the headers of the
// rightmost columns are there, and no word lies off the paper.
TEST_F(ReportPageFit, AScaledReportKeepsEveryWordOnThePaperOfItsPdfFile)
{
    QTemporaryDir folder;
    const std::unique_ptr<QPrinter> printer =
        TSystemPrinterCatalogue().CreatePrinter(QLatin1String(PdfPrinterName));
    printer->setOutputFileName(folder.filePath(QStringLiteral("every-column.pdf")));
    ASSERT_TRUE(
        ApplyPageSetup(*printer, {QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Portrait, std::nullopt}));
    TPrintReport report(WithColumns(EveryColumn()), *App, Rows(), &Images.VTreeImages);
    TReportPrintout printout(report);
    ASSERT_LT(printout.Pages(*printer).Scale, 1.0);
    ASSERT_TRUE(printout.Print(*printer));

    const TPdfText pdf = ReadPdfText(printer->outputFileName());
    ASSERT_TRUE(pdf.Error.isEmpty()) << pdf.Error.toStdString();
    ASSERT_EQ(pdf.Pages.size(), 1u);
    const QSizeF page = pdf.Pages.front();
    EXPECT_NEAR(page.width(), 595, 1);
    for (const TPdfWord& word : pdf.Words) {
        EXPECT_GE(word.Box.left(), 0) << word.Text.toStdString();
        EXPECT_LE(word.Box.right(), page.width()) << word.Text.toStdString();
        EXPECT_LE(word.Box.bottom(), page.height()) << word.Text.toStdString();
    }
    const QStringList words = pdf.Texts();
    // The headers at the right end of the row: "Days Left", "Type" and "Re".
    for (const char* header : {"Left", "Type", "Re", "Title", "Anna"})
        EXPECT_TRUE(words.contains(QLatin1String(header))) << header;
}

} // namespace
