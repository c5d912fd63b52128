/*
 * Drives the print wizard's preview button on a real display and checks that the preview window
 * first shows the top of the first page. The wizard and then the preview each run a modal event
 * loop that blocks the test body, so nested zero-delay timers do the clicking. The outer timer
 * runs once the wizard is modal. The inner timer runs inside the preview's loop, measures what the
 * view shows and closes the preview. The wizard is then rejected so the test can check the two
 * flags.
 */
#include "dialogs/PrintWizard.h"
#include "library/ui/PreviewWindow.h"
#include "tests/dialogs/ReportTestSupport.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Gives the wizard one A4 printer as the default and sends its output to a file in a temporary
// directory owned by the fixture.
class PrintPreviewOnDisplay : public testing::Test, protected ReportFixture {
protected:
    PrintPreviewOnDisplay()
    {
        Printers.Printers = {{QStringLiteral("Office Laser"), {QPageSize(QPageSize::A4)}, {}}};
        Printers.DefaultName = Printers.Printers.front().Name;
        Printers.OutputFile = Output.filePath(QStringLiteral("preview.pdf"));
    }

    QTemporaryDir Output;
    FakePrinterCatalogue Printers;
    TReportRowList Tree{Rows()};
};

// The user's first preview, at the stored defaults (a 400 by 400 window at
// 100 percent): the window opens on the report at the top of its first
// page, not on the blank middle of the page.
TEST_F(PrintPreviewOnDisplay, ThePreviewOpensOnTheTopOfTheReport)
{
    TTdAppOptions options = Options({pcTitle, pcDone});
    options.PrinterName = Printers.DefaultName;
    options.PaperName = QPageSize(QPageSize::A4).name();
    ASSERT_EQ(options.PreviewWindowWidth, 400);
    ASSERT_EQ(options.PreviewZoomMode, 1);
    bool previewed = false;
    bool topShown = false;
    QTimer::singleShot(0, [&] {
        auto* const wizard = qobject_cast<TPrintWizardDialog*>(QApplication::activeModalWidget());
        if (!wizard)
            return;
        // Queued before the click, so it runs inside the preview's modal loop that the click
        // starts, and that loop returns only once the preview is closed.
        QTimer::singleShot(0, [&] {
            auto* const preview = qobject_cast<TFrPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            previewed = QTest::qWaitForWindowActive(preview);
            auto* const view = preview->PreviewPanel()->findChild<QGraphicsView*>();
            QRectF firstPage;
            // The first page is the top-level scene item with the smallest top edge; child items
            // are skipped because they lie inside a page.
            for (const QGraphicsItem* item : view->scene()->items())
                if (!item->parentItem() && (firstPage.isNull() || item->sceneBoundingRect().top() < firstPage.top()))
                    firstPage = item->sceneBoundingRect();
            const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
            // The probe point sits near the page's top left corner: on a page 600 by 800 scene
            // units it is 60 in and 40 down, so a view centred on the middle of the page misses
            // it.
            topShown = shown.contains(firstPage.topLeft() + QPointF(firstPage.width() / 10, firstPage.height() / 20));
            preview->close();
        });
        QTest::mouseClick(wizard->findChild<QPushButton*>(QStringLiteral("CmdPreview")), Qt::LeftButton);
        // By now the preview's loop has returned, and rejecting the wizard lets
        // ExecutePrintWizardDialog return so the checks below run.
        wizard->reject();
    });
    ExecutePrintWizardDialog(options, *App, Tree, &Printers);
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(topShown);
}

} // namespace
