// Dragging the scroll bar's thumb reaches every row of a tree whose
// branches the view lays out only as they come into sight.

#include "tests/mainwindow/DeepBranchesFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ScrollBarDragOnDisplayTest : public testing::Test, protected DeepBranchesFixture {
protected:
    ScrollBarDragOnDisplayTest()
    {
        View.resize(600, 200);
        AddDeepBranches();
        View.show();
        View.RefreshRootNodes(-1);
    }

    // Drags the thumb with the mouse from where it stands to the given
    // height of the bar (past its ends for the ends), in one move.
    void DragThumbTo(int y)
    {
        QScrollBar& bar = *View.verticalScrollBar();
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        option.singleStep = bar.singleStep();
        option.pageStep = bar.pageStep();
        const QPoint thumb =
            bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar).center();
        const QPoint target(thumb.x(), y);
        QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(&bar, (thumb + target) / 2);
        QTest::mouseMove(&bar, target);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, target);
    }

    bool InSight(const QString& title) const
    {
        return View.viewport()->rect().contains(View.visualRect(Row(title).siblingAtColumn(TodoColumn::Title)).center());
    }
};

} // namespace

TEST_F(ScrollBarDragOnDisplayTest, OneDragToTheBottomShowsTheLastRowAndOneBackTheFirst)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    ASSERT_FALSE(View.isExpanded(Row(Title("Child", 39))));

    DragThumbTo(View.verticalScrollBar()->height() + 50);
    EXPECT_EQ(View.verticalScrollBar()->value(), View.verticalScrollBar()->maximum());
    EXPECT_TRUE(InSight(Title("Grand", 39)));
    EXPECT_TRUE(InSight(Title("Child", 39)));

    DragThumbTo(-50);
    EXPECT_EQ(View.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(InSight(Title("Top", 0)));
    EXPECT_TRUE(InSight(Title("Grand", 0)));
}
