/*
 * Checks the task tree view widget on top of the fixture's model. The tests cover filtering, which
 * hides rows together with their branches, the expand options, typing to search, the done box and
 * the title edit (both reported as signals and never written to the task), columns driven by the
 * display options, painted colours, row heights and grid lines, and column fitting. The fitting
 * tests follow changed titles, fonts, lookup names and the clock, and a very deep chain of tasks.
 * Most tests add tasks, build the rows with RefreshRootNodes, and then query the view or an image
 * grabbed from it.
 */
#include "library/ui/ColorConvert.h"
#include "mainwindow/TaskTreeView.h"
#include "tests/mainwindow/TaskTreeFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Fixture with one view over the fixture's model, sized the same for every test so geometry checks
// are repeatable.
class TaskTreeViewTest : public testing::Test, protected TaskTreeFixture {
protected:
    TaskTreeViewTest() { View.resize(700, 300); }

    QModelIndex Row(const char* title, int column = 0) const
    {
        // Finds the row by the title of its task; column picks the cell in that row.
        return Model.IndexOfTodo(Task(QString::fromUtf8(title)), column);
    }
    // Hidden is only the row's own flag, while Shown (IsShown) is false as well under a hidden
    // ancestor, as the Flagged child check shows.
    bool Hidden(const char* title) const { return View.isRowHidden(Row(title).row(), Row(title).parent()); }
    bool Shown(const char* title) const { return View.IsShown(Row(title)); }
    TTodo* Current() const { return Model.TodoOfIndex(View.currentIndex()); }

    // Two branches: Parent (no flag) with a flagged and a plain child; Flagged
    // (flag) with a plain child and a flagged grandchild under it.
    void AddBranches()
    {
        // Only the red flag is set, which the flag filter mode tests.
        const auto flagged = [](TTodo& t) { t.RedFlag = true; };
        Add(TaskBuilder()
                .title(QStringLiteral("Parent"))
                .child(TaskBuilder().title(QStringLiteral("Flagged child")).with(flagged))
                .child(TaskBuilder().title(QStringLiteral("Plain child"))));
        Add(TaskBuilder()
                .title(QStringLiteral("Flagged"))
                .with(flagged)
                .child(TaskBuilder()
                           .title(QStringLiteral("Plain under flagged"))
                           .child(TaskBuilder().title(QStringLiteral("Deep flagged")).with(flagged))));
    }

    TTaskTreeView View{Model};
};

} // namespace

TEST_F(TaskTreeViewTest, RowsFailingTheFilterAreHiddenWithTheirBranch)
{
    AddBranches();
    Options.FilterOn = true;
    Options.FilterFlagMode = TdFilterMode::Set;
    View.RefreshRootNodes(-1);

    EXPECT_TRUE(Hidden("Parent"));
    EXPECT_FALSE(Hidden("Flagged child"));
    // Shown("Flagged child") is false although the child is not hidden, because Parent is hidden.
    EXPECT_FALSE(Shown("Flagged child")); // passes, but its parent does not
    EXPECT_TRUE(Shown("Flagged"));
    EXPECT_TRUE(Hidden("Plain under flagged"));
    EXPECT_FALSE(Shown("Deep flagged"));

    // Re-initialising a changed task filters its row again.
    Task(QStringLiteral("Parent"))->RedFlag = true;
    // Called on the child's index, this re-filters Parent, which is now flagged, as well, so the
    // child comes into sight.
    View.ReinitNodeAndParents(Row("Flagged child"));
    EXPECT_TRUE(Shown("Flagged child"));
    // Plain child is still unflagged and stays hidden.
    EXPECT_TRUE(Hidden("Plain child"));

    // Selecting a hidden row changes nothing.
    View.SelectTodo(Task(QStringLiteral("Flagged")));
    View.SelectTodo(Task(QStringLiteral("Deep flagged")));
    // Deep flagged is under a hidden row, so the current row stays Flagged.
    EXPECT_EQ(Current(), Task(QStringLiteral("Flagged")));

    Options.FilterOn = false;
    // With the filter off, ApplyFilter brings every row back into sight.
    View.ApplyFilter();
    EXPECT_TRUE(Shown("Deep flagged"));
}

TEST_F(TaskTreeViewTest, BranchesOpenAsTheExpandOptionsSay)
{
    AddBranches();
    View.show();
    View.RefreshRootNodes(-1);
    // Under the default options every branch is open after a build, down to the deepest level.
    EXPECT_TRUE(View.isExpanded(Row("Flagged")));
    EXPECT_TRUE(View.isExpanded(Row("Plain under flagged")));

    Options.InitialExpandHiers = false;
    Options.AutoFullExpandHier = false;
    View.RefreshRootNodes(-1);
    EXPECT_FALSE(View.isExpanded(Row("Flagged")));
    View.expand(Row("Flagged"));
    // With both options off, opening one branch leaves the branches below it closed.
    EXPECT_FALSE(View.isExpanded(Row("Plain under flagged")));

    // Opening a branch opens every level below it, and the columns fit the
    // opened rows.
    Options.AutoFullExpandHier = true;
    // Closing the branch first makes the next expand a real opening; the width of 10 makes any
    // fitting easy to see.
    View.collapse(Row("Flagged"));
    View.setColumnWidth(TodoColumn::Title, 10);
    View.expand(Row("Flagged"));
    EXPECT_TRUE(View.isExpanded(Row("Plain under flagged")));
    EXPECT_GT(View.columnWidth(TodoColumn::Title), 50);

    // Selecting a row inside closed branches opens them.
    Options.AutoFullExpandHier = false;
    View.collapseAll();
    // Selecting a row inside closed branches opens each of its ancestors, even with full expansion
    // off.
    View.SelectTodo(Task(QStringLiteral("Deep flagged")));
    EXPECT_TRUE(View.isExpanded(Row("Flagged")));
    EXPECT_TRUE(View.isExpanded(Row("Plain under flagged")));
    EXPECT_EQ(Current(), Task(QStringLiteral("Deep flagged")));
    EXPECT_EQ(View.FirstSelectedTodo(), Task(QStringLiteral("Deep flagged")));
}

TEST_F(TaskTreeViewTest, TypingSelectsTheNextTitleThatStartsAlike)
{
    // The only title starting with "ab" apart from Abbey is abacus, inside Zebra, and that branch
    // is closed at the start.
    Add(TaskBuilder().title(QStringLiteral("Zebra")).child(TaskBuilder().title(QStringLiteral("abacus"))));
    Add(TaskBuilder().title(QStringLiteral("Abbey")).with([](TTodo& t) { t.RedFlag = true; }));
    Add(TaskBuilder().title(QStringLiteral("a")));
    Add(TaskBuilder().title(QString()));
    Add(TaskBuilder().title(QStringLiteral("Zoo")));
    Options.InitialExpandHiers = false;
    Options.AutoFullExpandHier = false;
    View.show();
    View.RefreshRootNodes(-1);
    QSignalSpy focused(&View, &TTaskTreeView::FocusedTodoChanged);

    // From the top, through closed branches; case is ignored.
    EXPECT_TRUE(View.IncrementalSearch(QStringLiteral("AB")));
    // The search reaches into the closed branch, opens Zebra and emits one FocusedTodoChanged
    // carrying the task.
    EXPECT_EQ(Current(), Task(QStringLiteral("abacus")));
    EXPECT_TRUE(View.isExpanded(Row("Zebra")));
    ASSERT_EQ(focused.count(), 1);
    EXPECT_EQ(focused.at(0).at(0).value<TTodo*>(), Task(QStringLiteral("abacus")));

    // The focused row itself is a candidate; only the common length counts.
    EXPECT_TRUE(View.IncrementalSearch(QStringLiteral("ab")));
    EXPECT_EQ(Current(), Task(QStringLiteral("abacus")));
    EXPECT_TRUE(View.IncrementalSearch(QStringLiteral("abb")));
    EXPECT_EQ(Current(), Task(QStringLiteral("Abbey")));
    EXPECT_TRUE(View.IncrementalSearch(QStringLiteral("aX")));
    // Trace: "aX" against "a" compares one character, the shorter length, and matches; against
    // "Abbey" it compares "aX" with "Ab" and fails.
    EXPECT_EQ(Current(), Task(QStringLiteral("a")));

    // Hidden rows are passed over, the search wraps round, and an empty
    // title matches nothing.
    Options.FilterOn = true;
    // NotSet hides the flagged Abbey.
    Options.FilterFlagMode = TdFilterMode::NotSet;
    View.ApplyFilter();
    View.setCurrentIndex(Row("abacus"));
    EXPECT_TRUE(View.IncrementalSearch(QStringLiteral("abb")));
    // From abacus, "abb" fails on "aba", passes over the hidden Abbey and matches "a" on its one
    // common character.
    EXPECT_EQ(Current(), Task(QStringLiteral("a")));
    EXPECT_TRUE(View.IncrementalSearch(QStringLiteral("ze")));
    // From a, the empty title and Zoo fail, and the search wraps round to Zebra.
    EXPECT_EQ(Current(), Task(QStringLiteral("Zebra")));
    EXPECT_FALSE(View.IncrementalSearch(QStringLiteral("q")));
    // A failed search returns false and leaves the current row where it was.
    EXPECT_EQ(Current(), Task(QStringLiteral("Zebra")));

    // Keys typed in quick succession search together: "z" finds Zoo, "ze" Zebra.
    View.setFocus();
    View.setCurrentIndex(Row("a"));
    QTest::keyClicks(&View, QStringLiteral("ze"));
    EXPECT_EQ(Current(), Task(QStringLiteral("Zebra")));
}

TEST_F(TaskTreeViewTest, AClickOnTheDoneBoxIsReportedAndNeverWritesTheTask)
{
    Add(TaskBuilder().title(QStringLiteral("Open task")).status(TodoStatus::Open));
    Add(TaskBuilder().title(QStringLiteral("Done task")).status(TodoStatus::OK));
    View.show();
    View.RefreshRootNodes(-1);
    View.FitColumns();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));

    // The command rebuilds the tree at once, as the real one may.
    std::vector<std::pair<TTodo*, bool>> clicks;
    // The handler rebuilds the rows inside the signal, so the click handling also meets a model
    // reset that happens during the signal.
    QObject::connect(&Model, &TTaskTreeModel::CheckClicked, [&](TTodo* todo, bool checked) {
        clicks.emplace_back(todo, checked);
        View.RefreshRootNodes(-1);
    });
    const auto clickBox = [&](const char* title) {
        const QModelIndex cell = Row(title, TodoColumn::Done);
        // The option is filled in the way an item view does, so that the style gives the check
        // box's rectangle inside the cell.
        QStyleOptionViewItem option;
        option.initFrom(&View);
        option.rect = View.visualRect(cell);
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = View.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &View);
        QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, box.center());
        // Processing the events delivers the handling of the click before the next step.
        QCoreApplication::processEvents();
    };
    clickBox("Open task");
    clickBox("Done task");
    ASSERT_EQ(clicks.size(), 2u);
    // The reported flag is the state the click asks for: true for the open task, false for the
    // done one.
    EXPECT_EQ(clicks[0], std::make_pair(Task(QStringLiteral("Open task")), true));
    EXPECT_EQ(clicks[1], std::make_pair(Task(QStringLiteral("Done task")), false));
    EXPECT_EQ(Task(QStringLiteral("Open task"))->StatusID, TodoStatus::Open);
    // The task keeps its status and the box stays unchecked; only the signal reports the click.
    EXPECT_EQ(Row("Open task", TodoColumn::Done).data(Qt::CheckStateRole), Qt::Unchecked);

    // An edited title is reported the same way, as typed.
    QSignalSpy edits(&Model, &TTaskTreeModel::TitleEdited);
    EXPECT_TRUE(Model.setData(Row("Open task", TodoColumn::Title), QStringLiteral("Renamed")));
    QCoreApplication::processEvents();
    ASSERT_EQ(edits.count(), 1);
    // The second argument of TitleEdited is the text as typed, and the task's title is not
    // changed.
    EXPECT_EQ(edits.at(0).at(1).toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(Task(QStringLiteral("Open task"))->Title, QStringLiteral("Open task"));
    Model.SetTitleEditable(false);
    // Once the title is made not editable, the cell's flags no longer include ItemIsEditable.
    EXPECT_FALSE(Model.flags(Row("Open task", TodoColumn::Title)) & Qt::ItemIsEditable);
}

TEST_F(TaskTreeViewTest, ColumnsFollowTheDisplayOptions)
{
    Add(TaskBuilder().title(QStringLiteral("A task with a rather long title")));
    View.RefreshRootNodes(-1);
    Options.DisplayID = true;
    Options.DisplayCategory = false;
    Options.ShortColumnNames = true;
    Options.DisplayTextPriority = false;
    Options.ColHeaderFont.Size = 12;
    View.ApplyTreeOptions();
    EXPECT_FALSE(View.isColumnHidden(TodoColumn::ID));
    EXPECT_TRUE(View.isColumnHidden(TodoColumn::Category));
    EXPECT_FALSE(View.isColumnHidden(TodoColumn::Title));
    // With short column names, the Priority header reads "P".
    EXPECT_EQ(Model.headerData(TodoColumn::Priority, Qt::Horizontal).toString(), QStringLiteral("P"));
    EXPECT_EQ(View.header()->height(), 22);
    // The branch lines go in the Done column while it is shown.
    EXPECT_EQ(View.treePosition(), TodoColumn::Done);

    // Without the done column the branches move to the leftmost column shown.
    Options.DisplayDone = false;
    View.ApplyTreeOptions();
    // The tree position follows the leftmost column shown in the header's visual order, as moving
    // Title to visual 0 then shows.
    EXPECT_EQ(View.treePosition(), TodoColumn::ID);
    View.header()->moveSection(View.header()->visualIndex(TodoColumn::Title), 0);
    EXPECT_EQ(View.treePosition(), TodoColumn::Title);

    View.setColumnWidth(TodoColumn::Title, 40);
    Options.AutoFitColumns = false;
    View.AutoFitColumns();
    // With the option off, AutoFitColumns leaves the width at 40; with it on, the column widens to
    // fit the title.
    EXPECT_EQ(View.columnWidth(TodoColumn::Title), 40);
    Options.AutoFitColumns = true;
    View.AutoFitColumns();
    EXPECT_GT(View.columnWidth(TodoColumn::Title), 100);
}

TEST_F(TaskTreeViewTest, RendersRowColoursSelectionAndGridLines)
{
    Options.DisplayImageDTReminder = true;
    Options.DisplayDTCreated = true;
    Options.UrgentFont.Size = 12;
    Options.CompletedFont.Size = 10;
    // A lookup entry named Work, added with 40 as its second argument.
    const int work = Lookup(TLookupKind::Category).Add(QStringLiteral("Work"), 40).ID;
    Add(TaskBuilder()
            .title(QStringLiteral("Release %DUEDATE%"))
            .priority(5)
            .category(work)
            .status(TodoStatus::Open)
            .due(At(2024, 6, 1, 18, 0))
            .created(At(2024, 5, 2, 9, 0))
            .with([](TTodo& t) {
                t.SetReminderActivated(true);
                t.ReminderType = 3;
                t.Reminder = At(2024, 5, 31, 9, 0);
            })
            .child(TaskBuilder()
                       .title(QStringLiteral("Write notes"))
                       .priority(3)
                       .status(TodoStatus::OK)
                       .created(At(2024, 5, 3)))
            .child(TaskBuilder()
                       .title(QStringLiteral("Late review"))
                       .priority(4)
                       .due(At(2024, 5, 10))
                       .created(At(2024, 5, 4))));
    Add(TaskBuilder().title(QStringLiteral("Monthly report")).asTemplate().created(At(2024, 1, 1)));
    Add(TaskBuilder()
            .title(QStringLiteral("Buy <milk> & bread"))
            .priority(2)
            .created(At(2024, 5, 13))
            .with([](TTodo& t) { t.RedFlag = true; }));

    // The options are applied before the build so that fonts and columns hold when the rows are
    // first measured.
    View.ApplyTreeOptions();
    View.show();
    View.RefreshRootNodes(-1);
    View.ApplySort(false);
    View.FitColumns();
    View.SelectTodo(Task(QStringLiteral("Write notes")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));

    // The grab is in widget coordinates, so each point in the viewport is mapped to the widget
    // before its pixel is read.
    const QImage image = View.grab().toImage();

    // Colours a little right of the title text's end, inside each row.
    const auto backgroundAt = [&](const char* title) {
        const QRect cell = View.visualRect(Row(title, TodoColumn::Title));
        const QPoint inViewport(cell.right() - 3, cell.center().y());
        return image.pixelColor(View.viewport()->mapTo(&View, inViewport));
    };
    // The stored colours go through BgrToQColor before they are compared with the painted pixels.
    EXPECT_EQ(backgroundAt("Release %DUEDATE%"), BgrToQColor(Options.UrgentBkColor));
    EXPECT_EQ(backgroundAt("Write notes"), BgrToQColor(Options.SelectedBkColor));
    EXPECT_EQ(backgroundAt("Monthly report"), BgrToQColor(Options.NoneBkColor));
    // The row height is the font's point size plus 10: 12 + 10 = 22 for the urgent row and 10 + 10
    // = 20 for the done one.
    EXPECT_EQ(View.visualRect(Row("Release %DUEDATE%")).height(), 22);
    EXPECT_EQ(View.visualRect(Row("Write notes")).height(), 20);

    // The grid line along the bottom of a row has the grid colour.
    const QRect first = View.visualRect(Row("Release %DUEDATE%", TodoColumn::Title));
    // Counts the pixels of the grid colour along the row's bottom line; the check asks for more
    // than a quarter of the cell's width, not for every pixel.
    int gridPixels = 0;
    for (int x = first.left(); x < first.right(); ++x)
        gridPixels += image.pixelColor(View.viewport()->mapTo(&View, QPoint(x, first.bottom()))) ==
                      BgrToQColor(Options.GridColor);
    EXPECT_GT(gridPixels, first.width() / 4);
}

// Widths measured once are kept between fittings; whatever changes what a
// cell shows has the column fitted to the new content.
TEST_F(TaskTreeViewTest, FittedColumnsFollowChangedTasksFontsAndLookupNames)
{
    TAuxHandler& categories = Lookup(TLookupKind::Category);
    const int home = categories.Add(QStringLiteral("Home"), 0).ID;
    Add(TaskBuilder().title(QStringLiteral("Short")).category(home));
    Add(TaskBuilder().title(QStringLiteral("Tiny")).category(home));
    View.show();
    View.RefreshRootNodes(-1);
    View.FitColumns();
    const int titleWidth = View.columnWidth(TodoColumn::Title);
    const int categoryWidth = View.columnWidth(TodoColumn::Category);
    View.FitColumns();
    // A second fitting with nothing changed gives the same width.
    EXPECT_EQ(View.columnWidth(TodoColumn::Title), titleWidth);

    struct Case {
        const char* what;
        std::function<void()> change;
        int column;
    };
    // The cases run in order on the same tasks, so each must widen its column beyond the width the
    // case before it left.
    const Case cases[] = {
        {"title", [this] { Task(QStringLiteral("Tiny"))->Title = QStringLiteral("A title far longer than before"); },
         TodoColumn::Title},
        {"font", [this] { Options.NoneFont.Size = 20; }, TodoColumn::Title},
        {"category name", [&] { categories.Items(categories.IndexOfID(home)).Name = QStringLiteral("Household chores"); },
         TodoColumn::Category},
    };
    for (const Case& c : cases) {
        const int before = View.columnWidth(c.column);
        c.change();
        // Each change is followed by a rebuild and a fitting.
        View.RefreshRootNodes(-1);
        View.FitColumns();
        EXPECT_GT(View.columnWidth(c.column), before) << c.what;
    }
    // The category column ends up wider than at the first fitting.
    EXPECT_GT(View.columnWidth(TodoColumn::Category), categoryWidth);
}

// A row whose look changes only with the time (it falls overdue) is
// measured again without any change to its task.
TEST_F(TaskTreeViewTest, FittedColumnsFollowARowThatFallsOverdue)
{
    Options.OverDueFont.Size = 20;
    Add(TaskBuilder().title(QStringLiteral("Pay the rent")).due(At(2024, 5, 15)));
    View.show();
    View.RefreshRootNodes(-1);
    View.FitColumns();
    const int before = View.columnWidth(TodoColumn::Title);

    // The clock stands a day past the due date, so the row falls overdue with its task unchanged
    // and takes the 20-point overdue font.
    const Clock::Pinned later(At(2024, 5, 16));
    // No rebuild comes between the two fittings; the time alone makes the row be measured again.
    View.FitColumns();
    EXPECT_GT(View.columnWidth(TodoColumn::Title), before);
}

// The indentation of a very deep chain fills the tree column; the other
// columns stay within reach of the horizontal scroll bar.
TEST_F(TaskTreeViewTest, AVeryDeepChainLeavesTheOtherColumnsWithinReach)
{
    // Deep enough for an indentation many times the view's width.
    constexpr int Levels = 500;
    TTodo* parent = nullptr;
    for (int level = 0; level < Levels; ++level) {
        // The chain is built by hand, with each task linked to the one before it through ParentID
        // and Children.
        auto task = std::make_unique<TTodo>();
        task->ID = level + 1;
        task->SortIndex = level;
        task->Title = QStringLiteral("Level %1").arg(level);
        if (parent) {
            task->ParentID = parent->ID;
            parent->Children.Append(task.get());
        }
        parent = task.get();
        Todos.AddTodo(std::move(task));
    }
    View.show();
    View.RefreshRootNodes(-1);
    // Selecting the deepest task opens every level above it before the fitting.
    View.SelectTodo(parent);
    View.FitColumns();

    const int treeColumn = View.treePosition();
    // Five hundred levels of indentation must not make the tree column wider than the viewport.
    EXPECT_LE(View.columnWidth(treeColumn), View.viewport()->width());
    // The rightmost column shown can be scrolled into sight.
    int rightmost = -1;
    // Walks the visual positions from the right and maps each one to its logical column, stopping
    // at the first column shown.
    for (int visual = View.header()->count() - 1; visual >= 0 && rightmost < 0; --visual)
        if (!View.isColumnHidden(View.header()->logicalIndex(visual)))
            rightmost = View.header()->logicalIndex(visual);
    ASSERT_GE(rightmost, 0);
    View.horizontalScrollBar()->setValue(View.horizontalScrollBar()->maximum());
    // Scrolled fully to the right, the rightmost column shown must overlap the viewport.
    EXPECT_GE(View.columnViewportPosition(rightmost) + View.columnWidth(rightmost), 0);
    EXPECT_LE(View.columnViewportPosition(rightmost), View.viewport()->width());
}
