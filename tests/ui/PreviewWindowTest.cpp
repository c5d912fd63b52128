/*
 * Tests the report preview dialog TFrPreviewDialog, built on a PDF printer that writes into a
 * temporary folder. The fixture's Open creates the dialog with a paint callback that draws
 * numbered pages and counts each call in Paints, then shows the dialog and waits until it is
 * active. The tests use QTest to click toolbar buttons, send keys and switch windows, then read
 * back the zoom, the current page, widget geometry and the printed file. Printing goes either
 * through the PreviewPrinting::SetPrintDialog hook, which the fixture destructor resets, or
 * through the platform dialog driven by PrintDialogUser. The program's own message boxes are
 * captured with TScopedMessageBoxFunction.
 */
#include "library/ui/MessageBoxes.h"
#include "library/ui/PreviewWindow.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Pages numbered in large print, so the preview has something to show.
bool PaintNumberedPages(QPrinter& printer, int pages)
{
    // Returns false when painting cannot begin on the printer. Otherwise it returns whether the
    // painter ended cleanly.
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int page = 1; page <= pages; ++page) {
        // newPage is called only between pages, because the first page already exists once begin
        // succeeds.
        if (page > 1)
            printer.newPage();
        const QRect area = painter.viewport();
        painter.setPen(QPen(Qt::darkBlue, area.width() / 100));
        // The frame is inset on every side by a tenth of the page width, and the pen is a
        // hundredth of that width.
        painter.drawRect(area.adjusted(area.width() / 10, area.width() / 10, -area.width() / 10, -area.width() / 10));
        QFont font = painter.font();
        font.setPointSize(72);
        painter.setFont(font);
        painter.drawText(area, Qt::AlignCenter, QString::number(page));
    }
    return painter.end();
}

// Pages of a PDF file, -1 when it is no PDF.
int PdfPageCount(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps each byte to one character, so the binary streams inside a PDF survive the
    // conversion.
    const QString content = QString::fromLatin1(file.readAll());
    if (!content.startsWith(QLatin1String("%PDF-")))
        return -1;
    // The pattern counts "/Type /Page" objects; the [^s] keeps it from also counting the "/Pages"
    // tree node.
    return static_cast<int>(content.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

class PreviewWindow : public testing::Test {
protected:
    // PDF output into the temporary folder turns each print into a file the test can check.
    PreviewWindow()
    {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Folder.filePath(QStringLiteral("report.pdf")));
    }
    ~PreviewWindow() override
    {
        // Resets the hook to an empty function, so a later test does not inherit this test's fake
        // dialog.
        PreviewPrinting::SetPrintDialog({});
    }

    // The zoom mode is set before show, because the dialog applies it on opening. The paint
    // callback captures this fixture, so the window must not outlive it.
    std::unique_ptr<TFrPreviewDialog> Open(int zoomMode, bool showPrint = true, int pages = 3)
    {
        auto window = std::make_unique<TFrPreviewDialog>(
            Printer,
            [this, pages](QPrinter& printer) {
                ++Paints;
                return PaintNumberedPages(printer, pages);
            },
            showPrint);
        window->resize(640, 480);
        window->ZoomMode = zoomMode;
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // Looks up a child by object name; a missing button is reported by name.
    static QToolButton& Tool(QWidget& window, const char* name)
    {
        auto* const button = window.findChild<QToolButton*>(QLatin1String(name));
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    static QPushButton& Push(QWidget& window, const char* name)
    {
        auto* const button = window.findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    // The flags are listed in zoom mode order: fit (0), 100 percent (1), page width (2).
    static std::vector<bool> ZoomButtonsDown(QWidget& window)
    {
        return {Tool(window, "btnZoomToFit").isChecked(), Tool(window, "btnZoomTo100").isChecked(),
                Tool(window, "btnZoomToWidth").isChecked()};
    }

    QTemporaryDir Folder;
    QPrinter Printer{QPrinter::HighResolution};
    int Paints = 0;
};

TEST_F(PreviewWindow, OpensWithTheCallersZoomAndKeepsTheLastChosen)
{
    struct Case {
        int zoomMode;
        std::vector<bool> down;
        QPrintPreviewWidget::ZoomMode previewZoom;
    };
    // Mode 0 maps to fit in view, mode 1 to a custom zoom at 100 percent, and mode 2 to fit to
    // width.
    const Case cases[] = {
        {0, {true, false, false}, QPrintPreviewWidget::FitInView},
        {1, {false, true, false}, QPrintPreviewWidget::CustomZoom},
        {2, {false, false, true}, QPrintPreviewWidget::FitToWidth},
    };
    for (const Case& c : cases) {
        const auto window = Open(c.zoomMode);
        EXPECT_EQ(ZoomButtonsDown(*window), c.down) << c.zoomMode;
        EXPECT_EQ(window->PreviewPanel()->zoomMode(), c.previewZoom) << c.zoomMode;
        EXPECT_EQ(window->ZoomMode, c.zoomMode);
    }

    const auto window = Open(0);
    QTest::mouseClick(&Tool(*window, "btnZoomTo100"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(window->PreviewPanel()->zoomFactor(), 1.0);
    EXPECT_EQ(window->ZoomMode, 1);
    QTest::mouseClick(&Tool(*window, "btnZoomToWidth"), Qt::LeftButton);
    EXPECT_EQ(window->ZoomMode, 2);
    EXPECT_EQ(ZoomButtonsDown(*window), (std::vector<bool>{false, false, true}));
    // Coming back to the window (after the print dialog, say) applies the zoom chosen last.
    window->PreviewPanel()->setZoomFactor(3.0);
    window->clearFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(window->PreviewPanel()->zoomMode(), QPrintPreviewWidget::FitToWidth);
}

TEST_F(PreviewWindow, AnUnknownZoomModeAppliesNoZoomOfItsOwn)
{
    // Mode 7 is outside 0..2: the 100 percent button shows as down, but no zoom is applied, and
    // ZoomMode keeps 7 until a button is chosen.
    const auto window = Open(7);
    EXPECT_EQ(ZoomButtonsDown(*window), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(window->ZoomMode, 7);
    // The preview keeps its own default view; 100 percent would be a custom zoom.
    EXPECT_EQ(window->PreviewPanel()->zoomMode(), QPrintPreviewWidget::FitInView);
    QTest::mouseClick(&Tool(*window, "btnZoomToFit"), Qt::LeftButton);
    EXPECT_EQ(window->ZoomMode, 0);
}

TEST_F(PreviewWindow, ButtonsSitOnTheToolbarWithOrWithoutPrint)
{
    for (const bool showPrint : {true, false}) {
        const auto window = Open(1, showPrint);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Preview"));
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // The toolbar is 33 pixels high and holds 24-pixel buttons 4 pixels from the top. The zoom
        // group starts at x=4 and the page group at x=88. The same places hold when Print is
        // hidden.
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("pnlToolBar"))->height(), 33);
        const std::pair<const char*, QRect> places[] = {
            {"btnZoomTo100", {4, 4, 24, 24}},   {"btnZoomToFit", {28, 4, 24, 24}}, {"btnZoomToWidth", {52, 4, 24, 24}},
            {"btnFirst", {88, 4, 24, 24}},      {"btnPrev", {112, 4, 24, 24}},     {"btnNext", {136, 4, 24, 24}},
            {"btnLast", {160, 4, 24, 24}},      {"btnPrint", {192, 4, 57, 24}},    {"btnClose", {252, 4, 57, 24}},
        };
        for (const auto& [name, place] : places)
            EXPECT_EQ(window->findChild<QWidget*>(QLatin1String(name))->geometry(), place) << name;
        EXPECT_EQ(Push(*window, "btnPrint").isVisible(), showPrint);
        EXPECT_EQ(Tool(*window, "btnZoomToWidth").toolTip(), QStringLiteral("Zoom to page width"));
        EXPECT_EQ(Tool(*window, "btnPrev").toolTip(), QStringLiteral("Previous page"));
    }
}

TEST_F(PreviewWindow, PageButtonsAndKeysTurnThePages)
{
    const auto window = Open(0);
    QPrintPreviewWidget& preview = *window->PreviewPanel();
    // Open paints three pages by default.
    ASSERT_EQ(preview.pageCount(), 3);
    std::vector<int> pages;
    const auto click = [&](const char* name) {
        QTest::mouseClick(&Tool(*window, name), Qt::LeftButton);
        pages.push_back(preview.currentPage());
    };
    click("btnNext");
    click("btnNext");
    click("btnNext");
    click("btnFirst");
    click("btnPrev");
    click("btnLast");
    // Next goes from page 1 to 2 and 3, then stays at 3. First goes to 1, Previous stays at 1, and
    // Last goes to 3.
    EXPECT_EQ(pages, (std::vector<int>{2, 3, 3, 1, 1, 3}));

    // The window sees the keys before the preview's own scrolling does.
    QWidget* const view = preview.findChildren<QWidget*>().value(0);
    ASSERT_NE(view, nullptr);
    // From page 3, Page Up goes to page 2.
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_EQ(preview.currentPage(), 2);
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(preview.currentPage(), 1);
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(preview.currentPage(), 3);
}

TEST_F(PreviewWindow, PrintAsksForThePrinterThenPaintsTheReportOnIt)
{
    std::vector<QString> errors;
    // Every error message box is recorded instead of shown, and answered with Ok.
    const TScopedMessageBoxFunction recordErrors([&](const TMessageRequest& message) {
        errors.push_back(message.Text);
        return QMessageBox::Ok;
    });
    bool answer = false;
    int asked = 0;
    // The fake dialog checks that it was handed the dialog's own printer; answer decides between
    // cancel (false) and print (true).
    PreviewPrinting::SetPrintDialog([&](QPrinter& printer, QWidget*) {
        ++asked;
        EXPECT_EQ(&printer, &Printer);
        return answer;
    });
    const auto window = Open(0);
    // Paints made while opening the preview are recorded, so a paint made for printing shows up as
    // an increase.
    const int previewPaints = Paints;

    QTest::mouseClick(&Push(*window, "btnPrint"), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(Printer.outputFileName())) << "a cancelled print dialog prints nothing";

    answer = true;
    QTest::mouseClick(&Push(*window, "btnPrint"), Qt::LeftButton);
    EXPECT_GT(Paints, previewPaints);
    EXPECT_EQ(PdfPageCount(Printer.outputFileName()), 3);
    EXPECT_TRUE(errors.empty());

    // A file that cannot be written is reported, not passed over.
    Printer.setOutputFileName(QStringLiteral("/nonexistent-folder/report.pdf"));
    QTest::mouseClick(&Push(*window, "btnPrint"), Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors.front().contains(QStringLiteral("/nonexistent-folder/report.pdf")));
    EXPECT_TRUE(window->isVisible());
}

// Works the platform's own print dialog as a user would, for as long as it
// lives: presses Print, gives Answer to each question the dialog asks and
// cancels the dialog when it stays open after a No.
class PrintDialogUser {
public:
    // The first step is scheduled on construction and runs once the test's event loop spins, for
    // example inside a modal dialog.
    PrintDialogUser() { Watch(); }

    QMessageBox::StandardButton Answer = QMessageBox::No;
    QStringList Questions;

private:
    // A fresh single shot each time: a timer does not fire again while its
    // own handler waits in a modal window.
    void Watch()
    {
        // m_context is the timer's context object, so a pending step is dropped when this object
        // is destroyed.
        QTimer::singleShot(0, &m_context, [this] { Step(); });
    }

    void Step()
    {
        // Re-arms before acting, because a click here may start a nested modal loop in which the
        // next step must run.
        Watch();
        QWidget* const modal = QApplication::activeModalWidget();
        if (auto* const question = qobject_cast<QMessageBox*>(modal)) {
            Questions << question->text();
            // After a No the platform print dialog stays open; the flag makes the next step reject
            // it.
            m_cancel = Answer == QMessageBox::No;
            question->button(Answer)->click();
        } else if (auto* const dialog = qobject_cast<QPrintDialog*>(modal)) {
            // std::exchange reads the flag and clears it in one step, so the cancel applies to a
            // single dialog only.
            if (std::exchange(m_cancel, false)) {
                dialog->reject();
                return;
            }
            auto* const buttons = dialog->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            // Presses the first button with the accept role, as the user's Print press would.
            for (QAbstractButton* const button : buttons->buttons())
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    button->click();
                    return;
                }
        }
    }

    QObject m_context;
    bool m_cancel = false;
};

// Printing to a file that is there already asks once whether to replace it:
// the print dialog asks, and nothing asks again after it.
TEST_F(PreviewWindow, PrintingToAnExistingFileAsksOnceBeforeReplacingIt)
{
    std::vector<QString> ownQuestions;
    // Records any question the program itself asks; none is expected, because the print dialog
    // already asks.
    const TScopedMessageBoxFunction answers([&](const TMessageRequest& question) {
        ownQuestions.push_back(question.Text);
        return QMessageBox::Yes;
    });
    const QString file = Printer.outputFileName();
    const auto write = [&](const QByteArray& content) {
        QFile existing(file);
        return existing.open(QIODevice::WriteOnly) && existing.write(content) == content.size();
    };
    const auto content = [&] {
        QFile existing(file);
        return existing.open(QIODevice::ReadOnly) ? existing.readAll() : QByteArray();
    };
    // The file exists with the user's own text before the first print.
    ASSERT_TRUE(write("my own notes"));
    const auto window = Open(0);
    PrintDialogUser user;

    QTest::mouseClick(&Push(*window, "btnPrint"), Qt::LeftButton);
    // One question naming the file; answering No must leave the text unchanged.
    ASSERT_EQ(user.Questions.size(), 1);
    EXPECT_TRUE(user.Questions.back().contains(file)) << user.Questions.back().toStdString();
    EXPECT_EQ(content(), QByteArray("my own notes")) << "No keeps the file";

    user.Answer = QMessageBox::Yes;
    // Yes replaces the file with the three-page PDF, after a second question.
    QTest::mouseClick(&Push(*window, "btnPrint"), Qt::LeftButton);
    EXPECT_EQ(user.Questions.size(), 2);
    EXPECT_EQ(PdfPageCount(file), 3) << "Yes replaces it";

    // A file that is not there yet is written without a question.
    ASSERT_TRUE(QFile::remove(file));
    // With the file gone, printing must not ask anything, so the question count stays at 2.
    QTest::mouseClick(&Push(*window, "btnPrint"), Qt::LeftButton);
    EXPECT_EQ(user.Questions.size(), 2);
    EXPECT_EQ(PdfPageCount(file), 3);
    EXPECT_EQ(ownQuestions, std::vector<QString>()) << "the print dialog asked already";
}

TEST_F(PreviewWindow, ThePageRangeOrderAndCopiesChosenHoldForThePrintOnly)
{
    // The fake dialog chooses pages 2 to 3, last page first, and two copies.
    PreviewPrinting::SetPrintDialog([&](QPrinter& printer, QWidget*) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        printer.setPageOrder(QPrinter::LastPageFirst);
        printer.setCopyCount(2);
        return true;
    });
    struct Paint {
        int from;
        int to;
        QPrinter::PageOrder order;
        int copies;
    };
    std::vector<Paint> paints;
    TFrPreviewDialog window(
        Printer,
        [&](QPrinter& printer) {
            paints.push_back({printer.fromPage(), printer.toPage(), printer.pageOrder(), printer.copyCount()});
            return PaintNumberedPages(printer, 4);
        },
        true);
    window.show();
    // Drops the preview's paints from opening, so only the print and what follows it are recorded.
    paints.clear();
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    // At least two paints are expected: the print first, then the preview's repaint.
    ASSERT_GE(paints.size(), 2u);
    EXPECT_EQ(std::pair(paints.front().from, paints.front().to), std::pair(2, 3)) << "the print gets the range";
    EXPECT_EQ(paints.front().order, QPrinter::LastPageFirst) << "and the order";
    EXPECT_EQ(paints.front().copies, 2) << "and the copies";
    // After printing, the shared printer is back to all pages.
    EXPECT_EQ(Printer.printRange(), QPrinter::AllPages);
    // A from and to page of 0 means no range is set, so the preview shows every page again.
    EXPECT_EQ(std::pair(paints.back().from, paints.back().to), std::pair(0, 0))
        << "the preview shows every page again";
    EXPECT_EQ(paints.back().order, QPrinter::FirstPageFirst) << "from the first";
    EXPECT_EQ(paints.back().copies, 1) << "once";
    EXPECT_EQ(window.PreviewPanel()->pageCount(), 4);
}

// The preview opens on a page, not on the blank middle of one: whatever the
// zoom, the top of the first page, where the report begins, is in view.
TEST_F(PreviewWindow, OpensShowingTheTopOfTheFirstPage)
{
    // Each zoom mode gets a fresh 400 by 400 window with two pages.
    for (const int zoomMode : {0, 1, 2}) {
        auto window = std::make_unique<TFrPreviewDialog>(
            Printer, [](QPrinter& printer) { return PaintNumberedPages(printer, 2); }, true);
        window->resize(400, 400);
        window->ZoomMode = zoomMode;
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        auto* const view = window->PreviewPanel()->findChild<QGraphicsView*>();
        ASSERT_NE(view, nullptr);
        QRectF firstPage;
        // The top-level scene item nearest the top is taken as the first page.
        for (const QGraphicsItem* item : view->scene()->items())
            if (!item->parentItem() && (firstPage.isNull() || item->sceneBoundingRect().top() < firstPage.top()))
                firstPage = item->sceneBoundingRect();
        ASSERT_FALSE(firstPage.isNull());
        // Maps the viewport rectangle into scene coordinates to get the part of the scene on
        // screen.
        const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
        // The page's top left corner (a tenth of its size in) is on screen.
        const QPointF corner = firstPage.topLeft() + QPointF(firstPage.width() / 10, firstPage.height() / 10);
        EXPECT_TRUE(shown.contains(corner)) << "zoom mode " << zoomMode << ": shown " << shown.top() << ".."
                                            << shown.bottom() << ", page from " << firstPage.top();
        // Only fit-in-view must also show the page centre; the other modes just need the top-left
        // corner.
        if (zoomMode == 0) {
            EXPECT_TRUE(shown.contains(firstPage.center())) << "the whole page";
        }
    }
}

// However small the user drags the window, or the stored size makes it, its
// buttons stay whole and none covers another.
TEST_F(PreviewWindow, TheButtonsAreWholeAtEverySizeTheWindowTakes)
{
    // 120 by 90 is far below any usable size; the buttons must still not break or overlap.
    const QSize sizes[] = {{450, 346}, {700, 520}, {120, 90}};
    for (const bool showPrint : {true, false}) {
        for (const QSize& size : sizes) {
            const auto window = Open(1, showPrint, 1);
            window->resize(size);
            // Lets the layout process the resize before it is inspected.
            QCoreApplication::processEvents();
            EXPECT_THAT(LayoutFaults::Of(*window), testing::IsEmpty())
                << size.width() << "x" << size.height() << (showPrint ? " with Print" : "");
            EXPECT_EQ(Push(*window, "btnPrint").isVisible(), showPrint);
            EXPECT_TRUE(Push(*window, "btnClose").isVisible());
        }
    }
}

// The size kept from the last preview may be from a screen with more room,
// or a smaller scale factor: the window opens whole on the screen.
TEST_F(PreviewWindow, AKeptSizeLargerThanTheScreenShrinksToIt)
{
    // The usable area of the primary screen, without task bars.
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    const struct Case {
        const char* name;
        QSize kept;
    } cases[] = {
        {"smaller than the screen", area.size() - QSize(200, 100)},
        {"wider than the screen", area.size() + QSize(400, -100)},
        {"taller than the screen", area.size() + QSize(-200, 300)},
        {"larger both ways", area.size() * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFrPreviewDialog window(Printer, [](QPrinter& printer) { return PaintNumberedPages(printer, 1); }, true);
        window.resize(c.kept);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // frameGeometry includes the window decorations, which must also fit on the screen.
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(area.contains(frame));
        EXPECT_EQ(frame.center(), area.center());
        // A window that fits keeps its size.
        const QSize margins = frame.size() - window.size();
        EXPECT_EQ(frame.size(), (c.kept + margins).boundedTo(area.size()));
    }
}

TEST_F(PreviewWindow, CloseEndsTheModalShowingAndTheSizeReadsBack)
{
    auto window = std::make_unique<TFrPreviewDialog>(
        Printer, [](QPrinter& printer) { return PaintNumberedPages(printer, 1); }, true);
    window->resize(500, 420);
    window->ZoomMode = 1;
    // The single shot runs once exec's modal loop is running: it resizes the window, picks width
    // zoom, then presses Close.
    QTimer::singleShot(0, [&] {
        window->resize(700, 520);
        QTest::mouseClick(&Tool(*window, "btnZoomToWidth"), Qt::LeftButton);
        QTest::mouseClick(&Push(*window, "btnClose"), Qt::LeftButton);
    });
    // Close must end the modal run with Accepted; the size and zoom chosen during the run are read
    // back afterwards.
    EXPECT_EQ(window->exec(), QDialog::Accepted);
    EXPECT_EQ(window->size(), QSize(700, 520));
    EXPECT_EQ(window->ZoomMode, 2);
}

} // namespace
