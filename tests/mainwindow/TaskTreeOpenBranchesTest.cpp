// Branches open to the user whether or not the view has laid out their rows
// yet: counted, printed, fitted and kept closed exactly as if laid out.

#include "dialogs/ReportRows.h"
#include "tests/mainwindow/DeepBranchesFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TaskTreeOpenBranchesTest : public testing::Test, protected DeepBranchesFixture {
protected:
    TaskTreeOpenBranchesTest()
    {
        View.resize(600, 200);
        AddDeepBranches();
        View.show();
    }

    QStringList PrintedTitles() const
    {
        const TTreeViewRowSource source(
            View, [this](const QModelIndex& index) { return Model.TodoOfIndex(index); },
            [](const TTodo&) { return 0; }, [this](const QModelIndex& index) { return View.IsBranchOpen(index); });
        QStringList titles;
        for (const TReportRow& row : source.VisibleRows())
            titles << row.Todo->Title;
        return titles;
    }

    // Scrolls page by page to the bottom, as a user would, and gives the
    // titles of the rows the view then lays out, top to bottom.
    QStringList ScrolledTitles()
    {
        QScrollBar& bar = *View.verticalScrollBar();
        for (int step = 0; step < 1000 && bar.value() < bar.maximum(); ++step)
            bar.setValue(bar.value() + bar.pageStep());
        QStringList titles;
        for (QModelIndex row = Model.index(0, 0); row.isValid(); row = View.indexBelow(row))
            titles << Model.TodoOfIndex(row)->Title;
        return titles;
    }

    QString TopTitle() const { return Model.TodoOfIndex(View.indexAt(QPoint(1, 1)))->Title; }

    bool InSight(const QString& title) const
    {
        return View.viewport()->rect().contains(View.visualRect(Row(title).siblingAtColumn(TodoColumn::Title)).center());
    }
};

} // namespace

TEST_F(TaskTreeOpenBranchesTest, RowsOfBranchesNotYetInSightAreCountedPrintedAndReachedByScrolling)
{
    View.RefreshRootNodes(-1);
    // The last branch is open to the user though far below the rows in sight.
    ASSERT_FALSE(View.isExpanded(Row(Title("Top", 39))));
    EXPECT_TRUE(View.IsBranchOpen(Row(Title("Top", 39))));

    EXPECT_EQ(View.ShownRowCount(), 3 * TopRows);
    EXPECT_EQ(PrintedTitles(), TitlesInOrder());
    EXPECT_EQ(ScrolledTitles(), TitlesInOrder());
    EXPECT_EQ(View.ShownRowCount(), 3 * TopRows);
}

TEST_F(TaskTreeOpenBranchesTest, ABranchTheUserClosedStaysClosedUntilTheNextRebuild)
{
    View.RefreshRootNodes(-1);
    View.collapse(Row(Title("Top", 2)));

    EXPECT_EQ(View.ShownRowCount(), 3 * TopRows - 2);
    EXPECT_EQ(PrintedTitles(), TitlesInOrder({2}));
    // Scrolling it out of sight and back does not open it again.
    EXPECT_EQ(ScrolledTitles(), TitlesInOrder({2}));
    View.verticalScrollBar()->setValue(0);
    EXPECT_FALSE(View.isExpanded(Row(Title("Top", 2))));
    EXPECT_FALSE(View.IsBranchOpen(Row(Title("Top", 2))));

    // Opening it again opens it for every question.
    View.expand(Row(Title("Top", 2)));
    EXPECT_EQ(View.ShownRowCount(), 3 * TopRows);
    EXPECT_EQ(PrintedTitles(), TitlesInOrder());

    View.collapse(Row(Title("Top", 2)));
    View.RefreshRootNodes(-1);
    EXPECT_TRUE(View.isExpanded(Row(Title("Top", 2))));
    EXPECT_EQ(View.ShownRowCount(), 3 * TopRows);
}

TEST_F(TaskTreeOpenBranchesTest, ABranchOpenedWholeOpensTheLevelsTheUserClosedInside)
{
    Options.AutoFullExpandHier = false;
    View.RefreshRootNodes(-1);
    View.collapse(Row(Title("Child", 1)));
    View.collapse(Row(Title("Top", 1)));
    ASSERT_EQ(View.ShownRowCount(), 3 * TopRows - 2);

    // As the asterisk key does.
    View.setCurrentIndex(Row(Title("Top", 1)));
    QTest::keyClick(&View, Qt::Key_Asterisk);
    EXPECT_TRUE(View.isExpanded(Row(Title("Child", 1))));
    EXPECT_EQ(View.ShownRowCount(), 3 * TopRows);
    EXPECT_EQ(PrintedTitles(), TitlesInOrder());
}

TEST_F(TaskTreeOpenBranchesTest, RowsTheFilterHidesInBranchesNotYetInSightAreLeftOutWithTheirBranch)
{
    for (const auto& task : Todos.List().Tasks())
        task->RedFlag = task->Title != Title("Child", 20) && task->Title != Title("Grand", 39);
    Options.FilterOn = true;
    Options.FilterFlagMode = TdFilterMode::Set;
    View.RefreshRootNodes(-1);
    ASSERT_FALSE(View.isExpanded(Row(Title("Top", 39))));

    QStringList expected = TitlesInOrder();
    expected.removeOne(Title("Child", 20));
    expected.removeOne(Title("Grand", 20));
    expected.removeOne(Title("Grand", 39));
    EXPECT_EQ(View.ShownRowCount(), expected.size());
    EXPECT_EQ(PrintedTitles(), expected);
    EXPECT_EQ(ScrolledTitles(), expected);

    Options.FilterOn = false;
    View.ApplyFilter();
    EXPECT_EQ(View.ShownRowCount(), 3 * TopRows);
    EXPECT_EQ(PrintedTitles(), TitlesInOrder());
}

TEST_F(TaskTreeOpenBranchesTest, WithoutTheExpandOptionOnlyTheBranchesOpenedAreOpen)
{
    Options.InitialExpandHiers = false;
    Options.AutoFullExpandHier = false;
    View.RefreshRootNodes(-1);
    EXPECT_EQ(View.ShownRowCount(), TopRows);
    EXPECT_FALSE(View.IsBranchOpen(Row(Title("Top", 39))));

    View.expand(Row(Title("Top", 39)));
    EXPECT_EQ(View.ShownRowCount(), TopRows + 1);
    QStringList printed = PrintedTitles();
    EXPECT_EQ(printed.mid(TopRows - 1), (QStringList{Title("Top", 39), Title("Child", 39)}));
}

TEST_F(TaskTreeOpenBranchesTest, FittingMeasuresRowsOfOpenBranchesBelowTheRowsInSight)
{
    View.RefreshRootNodes(-1);
    View.FitColumns();
    const int narrow = View.columnWidth(TodoColumn::Title);

    Task(Title("Grand", 39))->Title = QStringLiteral("A title far wider than any other in the tree, at the very bottom");
    View.RefreshRootNodes(-1);
    ASSERT_FALSE(View.isExpanded(Row(Title("Child", 39))));
    View.FitColumns();
    EXPECT_GT(View.columnWidth(TodoColumn::Title), narrow + 100);
}

TEST_F(TaskTreeOpenBranchesTest, SelectingARowDeepInABranchNotYetInSightRevealsItWithoutFittingAgain)
{
    Options.AutoFitColumns = true;
    View.RefreshRootNodes(-1);
    ASSERT_FALSE(View.isExpanded(Row(Title("Child", 39))));
    // A width the user set stays: to the user no branch opens.
    View.setColumnWidth(TodoColumn::Title, 400);

    View.SelectTodo(Task(Title("Grand", 39)));
    EXPECT_EQ(Model.TodoOfIndex(View.currentIndex()), Task(Title("Grand", 39)));
    const QRect title = View.visualRect(View.currentIndex().siblingAtColumn(TodoColumn::Title));
    EXPECT_TRUE(View.viewport()->rect().contains(title.center())) << title.y();
    EXPECT_EQ(View.columnWidth(TodoColumn::Title), 400);
    EXPECT_EQ(View.ShownRowCount(), 3 * TopRows);

    // Selecting a row inside a branch the user closed opens that branch again.
    View.collapse(Row(Title("Top", 38)));
    ASSERT_EQ(View.ShownRowCount(), 3 * TopRows - 2);
    View.SelectTodo(Task(Title("Grand", 38)));
    EXPECT_EQ(Model.TodoOfIndex(View.currentIndex()), Task(Title("Grand", 38)));
    EXPECT_TRUE(View.IsBranchOpen(Row(Title("Top", 38))));
    EXPECT_EQ(View.ShownRowCount(), 3 * TopRows);
}

TEST_F(TaskTreeOpenBranchesTest, TheScrollBarCoversEveryRowAndOneMoveShowsTheRowItStandsOn)
{
    View.RefreshRootNodes(-1);
    QScrollBar& bar = *View.verticalScrollBar();
    for (const QList<int>& closed : {QList<int>{}, QList<int>{2, 39}}) {
        for (const int top : closed)
            View.collapse(Row(Title("Top", top)));
        const QStringList titles = TitlesInOrder(closed);
        // One step per row, as with every branch laid out.
        EXPECT_EQ(bar.maximum() + bar.pageStep(), titles.size());
        // Each move is one jump of the thumb, far into rows never laid out.
        for (const int value : {bar.maximum(), 61, 7, bar.maximum() / 2, 0, bar.maximum()}) {
            bar.setValue(value);
            EXPECT_EQ(TopTitle(), titles.at(value)) << value;
        }
        EXPECT_TRUE(InSight(titles.last()));
        EXPECT_EQ(bar.maximum() + bar.pageStep(), titles.size());
    }
}
