// The rows in sight look as their tasks stand now: a row that falls overdue
// takes the height of its new font, and rows scrolled into sight long after
// a fitting show their whole text.

#include "mainwindow/TaskTreeView.h"
#include "tests/mainwindow/TaskTreeFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class TaskTreeRowsInSightTest : public testing::Test, protected TaskTreeFixture {
protected:
    TaskTreeRowsInSightTest() { View.resize(600, 300); }

    void Show()
    {
        View.show();
        View.RefreshRootNodes(-1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    }

    QModelIndex TitleCell(const QString& title) const { return Model.IndexOfTodo(Task(title), TodoColumn::Title); }

    // The rows the user sees, top to bottom.
    std::vector<QModelIndex> RowsInSight() const
    {
        std::vector<QModelIndex> rows;
        for (QModelIndex row = View.indexAt(QPoint(1, 1)).siblingAtColumn(TodoColumn::Title);
             row.isValid() && View.visualRect(row).top() < View.viewport()->height();
             row = View.indexBelow(row).siblingAtColumn(TodoColumn::Title))
            rows.push_back(row);
        return rows;
    }

    // Whether the cell shows its whole text: the style elides a text wider
    // than the cell less its margins.
    bool ShowsWholeText(const QModelIndex& cell) const
    {
        const int margin = View.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &View) + 1;
        const QFontMetrics metrics(cell.data(Qt::FontRole).value<QFont>());
        return metrics.horizontalAdvance(cell.data().toString()) + 2 * margin <= View.visualRect(cell).width();
    }

    TTaskTreeView View{Model};
};

} // namespace

TEST_F(TaskTreeRowsInSightTest, ARowThatFallsOverdueTakesTheHeightOfItsNewFontAtTheNextPaint)
{
    Options.OverDueFont.Size = 20;
    // The clock stands at 10:30.
    Add(TaskBuilder().title(QStringLiteral("Pay the rent")).due(At(2024, 5, 14, 11, 0)));
    Add(TaskBuilder().title(QStringLiteral("Water the plants")));
    Show();
    const QModelIndex rent = TitleCell(QStringLiteral("Pay the rent"));
    const auto heightOfFont = [](const QModelIndex& cell) { return cell.data(Qt::FontRole).value<QFont>().pointSize() + 10; };
    ASSERT_EQ(View.visualRect(rent).height(), heightOfFont(rent));
    ASSERT_LT(heightOfFont(rent), 30);

    Now.set(At(2024, 5, 14, 11, 1));
    // Any paint, such as the pointer passing over the row, shows the new look.
    View.viewport()->repaint();

    EXPECT_EQ(heightOfFont(rent), 30);
    EXPECT_EQ(View.visualRect(rent).height(), 30);
    // The row below makes room.
    EXPECT_EQ(View.visualRect(TitleCell(QStringLiteral("Water the plants"))).top(), View.visualRect(rent).bottom() + 1);
}

TEST_F(TaskTreeRowsInSightTest, RowsScrolledIntoSightFarBelowTheRowsAFittingMeasuresShowTheirWholeTitle)
{
    Options.AutoFitColumns = true;
    Options.UrgentFont.Size = 20;
    constexpr int PlainRows = 1240, UrgentRows = 40;
    for (int row = 0; row < PlainRows; ++row)
        Add(TaskBuilder().title(QStringLiteral("Row %1").arg(row)).priority(1));
    for (int row = 0; row < UrgentRows; ++row)
        Add(TaskBuilder().title(QStringLiteral("An urgent task with a long title %1").arg(row)).priority(5));
    Show();
    ASSERT_LT(View.header()->resizeContentsPrecision(), PlainRows);

    QScrollBar& bar = *View.verticalScrollBar();
    struct Case {
        const char* how;
        std::function<void()> scroll;
    };
    const Case cases[] = {
        {"thumb dragged to the bottom", [&] { bar.setSliderPosition(bar.maximum()); }},
        {"End key", [&] { QTest::keyClick(&View, Qt::Key_End); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        bar.setValue(0);
        // As after a rebuild of the rows.
        View.AutoFitColumns();
        const int fitted = View.columnWidth(TodoColumn::Title);

        c.scroll();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();

        const std::vector<QModelIndex> rows = RowsInSight();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back().data().toString(), QStringLiteral("An urgent task with a long title 39"));
        for (const QModelIndex& row : rows)
            EXPECT_TRUE(ShowsWholeText(row)) << row.data().toString() << " in " << View.columnWidth(TodoColumn::Title);
        EXPECT_GT(View.columnWidth(TodoColumn::Title), fitted);
    }

    // A column the user made wider than any title stays as wide.
    bar.setValue(0);
    View.AutoFitColumns();
    View.setColumnWidth(TodoColumn::Title, 800);
    bar.setSliderPosition(bar.maximum());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(View.columnWidth(TodoColumn::Title), 800);
}
