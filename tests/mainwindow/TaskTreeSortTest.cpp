/*
 * Checks how the task tree orders its rows: the column comparer on single pairs of tasks, the
 * three sort levels stored in the options as applied by ApplySort and RefreshSortedRootNodes, and
 * header clicks made through the view or the model. Each test fills the fixture's task list,
 * builds the root nodes, sorts, and reads the row IDs back through the model. Around the header
 * clicks it also checks the selection, the filter, the scroll position, the saved options and the
 * error handler. The broadest test uses std::stable_sort over TTodoComparer::CompareColumn as the
 * expected answer for every column in both directions.
 */
#include "mainwindow/TaskTreeSort.h"
#include "mainwindow/TaskTreeView.h"
#include "tests/mainwindow/TaskTreeFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

// Adds to the shared task tree fixture a way to read the row order as task IDs and a way to make a
// comparer from the options as they stand.
class TaskTreeSortTest : public testing::Test, protected TaskTreeFixture {
protected:
    // Identifiers of the rows under parent, in row order.
    std::vector<int> RowIDs(const QModelIndex& parent = {}) const
    {
        // Only column 0 is read; with the default parent these are the top-level rows, and a
        // branch's children need that branch's index.
        std::vector<int> ids;
        for (int row = 0; row < Model.rowCount(parent); ++row)
            ids.push_back(Model.TodoOfIndex(Model.index(row, 0, parent))->ID);
        return ids;
    }

    // A comparer is built afresh at each call from the fixture's Options and the context's
    // lookups, so a test that changes options or the default locale should call this after the
    // change.
    TTodoComparer Comparer() { return TTodoComparer(Options, Context().Lookups); }
};

using TChange = std::function<void(TTodo&)>;

// Sets the due date together with the title; due defaults to an empty TDateTime, so every Title
// change also clears any due date on the task.
TChange Title(const char* title, TDateTime due = {})
{
    return [=](TTodo& t) {
        t.Title = QString::fromUtf8(title);
        t.Due = due;
    };
}

} // namespace

TEST_F(TaskTreeSortTest, EachColumnComparesItsOwnWay)
{
    // Zeta is added before Alpha, so the list order and the alphabetical order disagree; the
    // "category by list order" case expects zeta first (-1), which only list order gives.
    TAuxHandler& categories = Lookup(TLookupKind::Category);
    const int zeta = categories.Add(QStringLiteral("Zeta"), 0).ID;
    const int alpha = categories.Add(QStringLiteral("Alpha"), 0).ID;
    // Switches the reminder on and sets its time; the "reminders off" case sets a time without
    // switching it on and expects a tie.
    const auto reminder = [](TDateTime when) {
        return [=](TTodo& t) {
            t.SetReminderActivated(true);
            t.Reminder = when;
        };
    };
    // Leaves the default-constructed task as it is, so the other operand alone decides.
    const TChange nothing = [](TTodo&) {};

    struct Case {
        const char* what;
        int column;
        TChange x;
        TChange y;
        // The sign CompareColumn should give for (x, y) ascending: -1 puts x first, 0 is a tie, 1
        // puts y first.
        int expected;
    };
    // Worth noting: ID 3 against -1 gives -1, so -1 counts as a large number; equal IDs give 1
    // rather than 0; creation times 0.004 of a day apart tie, while 0.006 apart do not; a column
    // number out of range, or -1, always ties.
    const Case cases[] = {
        {"done", TodoColumn::Done, [](TTodo& t) { t.StatusID = TodoStatus::OK; }, nothing, 1},
        {"cancelled is not done", TodoColumn::Done, [](TTodo& t) { t.StatusID = TodoStatus::Cancelled; }, nothing, 0},
        {"ID unsigned", TodoColumn::ID, [](TTodo& t) { t.ID = 3; }, [](TTodo& t) { t.ID = -1; }, -1},
        {"ID never ties", TodoColumn::ID, [](TTodo& t) { t.ID = 5; }, [](TTodo& t) { t.ID = 5; }, 1},
        {"title", TodoColumn::Title, Title("apple"), Title("Banana"), -1},
        {"title case", TodoColumn::Title, Title("Apple"), Title("aPPLE"), 0},
        {"title due date", TodoColumn::Title, Title("%DUEDATE%", At(2024, 9, 1)), Title("5 things"), 1},
        {"category by list order", TodoColumn::Category, [=](TTodo& t) { t.CatID = zeta; },
         [=](TTodo& t) { t.CatID = alpha; }, -1},
        {"category not found", TodoColumn::Category, [](TTodo& t) { t.CatID = 99; }, nothing, -1},
        {"created", TodoColumn::Created, [](TTodo& t) { t.Created = At(2024, 1, 1); },
         [](TTodo& t) { t.Created = At(2024, 1, 2); }, -1},
        {"changed equal", TodoColumn::Changed, nothing, nothing, 0},
        {"template first", TodoColumn::Due, [](TTodo& t) { t.SetIsTemplate(true); },
         [](TTodo& t) { t.Due = At(2020, 1, 1); }, -1},
        {"no due first", TodoColumn::Due, nothing, [](TTodo& t) { t.Due = At(2020, 1, 1); }, -1},
        {"two templates", TodoColumn::Due, [](TTodo& t) { t.SetIsTemplate(true); },
         [](TTodo& t) {
             // Two templates tie on the Due column even though only one of them has a date.
             t.SetIsTemplate(true);
             t.Due = At(2020, 1, 1);
         },
         0},
        {"status", TodoColumn::Status, [](TTodo& t) { t.StatusID = TodoStatus::OK; },
         [](TTodo& t) { t.StatusID = TodoStatus::Open; }, 1},
        {"percent", TodoColumn::Percent, [](TTodo& t) { t.Percent = 30; }, [](TTodo& t) { t.Percent = 20; }, 1},
        {"completed", TodoColumn::Completed, nothing, [](TTodo& t) { t.Completed = At(2024, 1, 1); }, -1},
        {"link", TodoColumn::Link, [](TTodo& t) { t.Association = QStringLiteral("a"); }, nothing, 0},
        {"notes", TodoColumn::Notes, [](TTodo& t) { t.Notes = QStringLiteral("a"); }, nothing, 0},
        {"reminder on", TodoColumn::Reminder, reminder(At(2025, 1, 1)), [](TTodo& t) { t.Reminder = At(2020, 1, 1); },
         1},
        {"reminder times", TodoColumn::Reminder, reminder(At(2025, 1, 1)), reminder(At(2024, 1, 1)), 1},
        {"reminders off", TodoColumn::Reminder, [](TTodo& t) { t.Reminder = At(2025, 1, 1); }, nothing, 0},
        {"red flag", TodoColumn::RedFlag, [](TTodo& t) { t.RedFlag = true; }, nothing, 1},
        {"green flag", TodoColumn::GreenFlag, nothing, [](TTodo& t) { t.GreenFlag = true; }, -1},
        {"blue flag", TodoColumn::BlueFlag, [](TTodo& t) { t.BlueFlag = true; }, nothing, 1},
        {"days gone close", TodoColumn::DaysGone, [](TTodo& t) { t.Created = At(2024, 5, 1); },
         [](TTodo& t) { t.Created = At(2024, 5, 1) + 0.004; }, 0},
        {"days gone", TodoColumn::DaysGone, [](TTodo& t) { t.Created = At(2024, 5, 1); },
         [](TTodo& t) { t.Created = At(2024, 5, 1) + 0.006; }, 1},
        {"days left", TodoColumn::DaysLeft, [](TTodo& t) { t.Due = At(2024, 6, 1); },
         [](TTodo& t) { t.Due = At(2024, 7, 1); }, -1},
        {"recurring", TodoColumn::Recurring, [](TTodo& t) { t.SetFromTemplate(true); }, nothing, 1},
        {"outside the columns", TodoColumnCount, [](TTodo& t) { t.ID = 1; }, [](TTodo& t) { t.ID = 2; }, 0},
        {"no column", -1, [](TTodo& t) { t.ID = 1; }, [](TTodo& t) { t.ID = 2; }, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from two default tasks and a new comparer, so no case depends on
        // another.
        TTodo x, y;
        c.x(x);
        c.y(y);
        TTodoComparer comparer = Comparer();
        // With swapped operands and descending order the result must equal the ascending one, so
        // descending is exactly the mirror even where a column never ties.
        EXPECT_EQ(comparer.CompareColumn(c.column, x, y, true), c.expected) << c.what;
        // Descending swaps the operands.
        EXPECT_EQ(comparer.CompareColumn(c.column, y, x, false), c.expected) << c.what << " (descending)";
    }
}

TEST_F(TaskTreeSortTest, ThreeLevelsSortEveryBranchAndKeepFullTiesInViewOrder)
{
    TAuxHandler& categories = Lookup(TLookupKind::Category);
    const int zeta = categories.Add(QStringLiteral("Zeta"), 0).ID;
    const int alpha = categories.Add(QStringLiteral("Alpha"), 0).ID;
    const TDateTime d1 = At(2024, 1, 1), d2 = At(2024, 1, 2);
    // Tasks 1, 3, 4 and 5 have titles that differ only in case; creation time and then category
    // have to separate them.
    Add(TaskBuilder().id(1).title(QStringLiteral("beta")).created(d2).category(zeta));
    Add(TaskBuilder()
            .id(2)
            .title(QStringLiteral("Alpha"))
            .created(d1)
            .child(TaskBuilder().id(21).title(QStringLiteral("z")))
            .child(TaskBuilder().id(22).title(QStringLiteral("y"))));
    Add(TaskBuilder().id(3).title(QStringLiteral("BETA")).created(d1).category(zeta));
    Add(TaskBuilder().id(4).title(QStringLiteral("beta")).created(d2).category(alpha));
    Add(TaskBuilder().id(5).title(QStringLiteral("Beta")).created(d2).category(zeta));
    // A build without a sort keeps the order in which the tasks were added, as the assertion
    // checks.
    Model.RefreshRootNodes(-1);
    ASSERT_THAT(RowIDs(), ElementsAre(1, 2, 3, 4, 5));

    // Title, then creation time, then category by its place in the list.
    Model.ApplySort(false);
    // Trace: Alpha (2) sorts first by title; among the betas, 3 has the earlier creation time; 1,
    // 4 and 5 tie on time; by category, zeta (1, 5) comes before alpha (4); 1 and 5 tie fully and
    // keep their view order.
    EXPECT_THAT(RowIDs(), ElementsAre(2, 3, 1, 5, 4));
    // The children are sorted by the same levels: y (22) before z (21).
    EXPECT_THAT(RowIDs(Model.IndexOfTodo(Task(QStringLiteral("Alpha")))), ElementsAre(22, 21));

    Options.SortElement1 = TodoColumn::Created;
    Options.SortAsc1 = false;
    Options.SortElement2 = -1;
    Model.ApplySort(false);
    // Created descending as the only level: the 2 January tasks come first, in the order they had
    // before this sort (1, 5, 4), then 2 and 3.
    EXPECT_THAT(RowIDs(), ElementsAre(1, 5, 4, 2, 3));

    // Without levels only a resort puts the rows back in view order.
    Options.SortElement1 = -1;
    Model.ApplySort(false);
    // With no level set, ApplySort(false) leaves the rows where the last sort put them.
    EXPECT_THAT(RowIDs(), ElementsAre(1, 5, 4, 2, 3));
    Model.ApplySort(true);
    // ApplySort(true) puts the top-level rows and the children back in the order the tasks were
    // added.
    EXPECT_THAT(RowIDs(), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(RowIDs(Model.IndexOfTodo(Task(QStringLiteral("Alpha")))), ElementsAre(21, 22));
}

TEST_F(TaskTreeSortTest, HeaderClicksFlipTheDirectionAndAreSavedAsTheOnlyLevel)
{
    // The titles and creation times are chosen so that the title order (3, 1, 2) and the creation
    // order (2, 3, 1) differ.
    Add(TaskBuilder().id(1).title(QStringLiteral("b")).created(At(2024, 1, 3)));
    Add(TaskBuilder().id(2).title(QStringLiteral("c")).created(At(2024, 1, 1)));
    Add(TaskBuilder().id(3).title(QStringLiteral("a")).created(At(2024, 1, 2)));
    TTaskTreeView view(Model);
    view.RefreshRootNodes(-1);
    // The default levels sort by title, giving 3, 1, 2.
    view.ApplySort(false);
    ASSERT_THAT(RowIDs(), ElementsAre(3, 1, 2));
    EXPECT_EQ(Model.HeaderSortColumn(), -1);

    // The first click shows the column ascending, the next one (on any
    // column) descending.
    view.HeaderClick(TodoColumn::Created);
    EXPECT_THAT(RowIDs(), ElementsAre(2, 3, 1));
    EXPECT_EQ(Model.HeaderSortColumn(), TodoColumn::Created);
    EXPECT_EQ(view.header()->sortIndicatorSection(), TodoColumn::Created);
    EXPECT_EQ(view.header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // Each click hands the options to SetOptions once; SetOptionsCalls counts those calls in the
    // fixture.
    EXPECT_EQ(SetOptionsCalls, 1);
    EXPECT_EQ(Options.SortElement1, TodoColumn::Created);
    EXPECT_TRUE(Options.SortAsc1);
    EXPECT_EQ(Options.SortElement2, -1);
    EXPECT_EQ(Options.SortElement3, -1);

    view.HeaderClick(TodoColumn::Title);
    // Title descending: c (2), b (1), a (3); the direction flipped although the column changed.
    EXPECT_THAT(RowIDs(), ElementsAre(2, 1, 3));
    EXPECT_EQ(view.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Options.SortElement1, TodoColumn::Title);
    EXPECT_FALSE(Options.SortAsc1);

    // The saved level keeps the order and ends the header sort.
    Model.ApplySort(false);
    // Applying the saved level Title descending leaves the rows as the header sort had them, and
    // the header sort and its indicator are cleared (-1).
    EXPECT_THAT(RowIDs(), ElementsAre(2, 1, 3));
    EXPECT_EQ(Model.HeaderSortColumn(), -1);
    EXPECT_EQ(view.header()->sortIndicatorSection(), -1);

    // Not saved: the levels stay as they were.
    Options.HeaderClickSortSaved = false;
    // Because ApplySort ended the header sort, this click starts again at ascending, giving
    // Created ascending (2, 3, 1); SetOptions is still called, but the levels keep Title.
    view.HeaderClick(TodoColumn::Created);
    EXPECT_EQ(SetOptionsCalls, 2);
    EXPECT_EQ(Options.SortElement1, TodoColumn::Title);
    EXPECT_THAT(RowIDs(), ElementsAre(2, 3, 1));
}

TEST_F(TaskTreeSortTest, AClickOnTheHeaderSortsAndKeepsSelectionAndFilter)
{
    Options.FilterOn = true;
    // With the filter set to NotSet, the flagged task is expected to be hidden before and after
    // the sort.
    Options.FilterFlagMode = TdFilterMode::NotSet;
    Add(TaskBuilder().id(1).title(QStringLiteral("b")));
    Add(TaskBuilder().id(2).title(QStringLiteral("flagged")).with([](TTodo& t) { t.RedFlag = true; }));
    Add(TaskBuilder().id(3).title(QStringLiteral("a")));
    TTaskTreeView view(Model);
    view.resize(400, 200);
    view.show();
    view.RefreshRootNodes(-1);
    view.SelectTodo(Task(QStringLiteral("b")));

    // The middle of the Title section in the header viewport's own coordinates, so a real mouse
    // click goes through the header's click handling.
    const QRect section(view.header()->sectionViewportPosition(TodoColumn::Title), 0,
                        view.header()->sectionSize(TodoColumn::Title), view.header()->height());
    QTest::mouseClick(view.header()->viewport(), Qt::LeftButton, {}, section.center());
    // A real click sorts ascending by title: a (3), b (1), then flagged (2), which stays hidden.
    EXPECT_THAT(RowIDs(), ElementsAre(3, 1, 2));
    EXPECT_EQ(view.FirstSelectedTodo(), Task(QStringLiteral("b")));
    EXPECT_FALSE(view.IsShown(Model.IndexOfTodo(Task(QStringLiteral("flagged")))));
    EXPECT_TRUE(view.IsShown(Model.IndexOfTodo(Task(QStringLiteral("a")))));
}

TEST_F(TaskTreeSortTest, AFailureDuringAHeaderClickGoesToTheErrorHandler)
{
    Add(TaskBuilder().title(QStringLiteral("b")));
    Add(TaskBuilder().title(QStringLiteral("a")));
    TTaskTreeContext context = Context();
    // Every save of the options throws, so the header click fails partway.
    context.SetOptions = [](const TTdAppOptions&) { throw std::runtime_error("settings are read-only"); };
    std::vector<std::string> errors;
    // Rethrowing the exception_ptr is how the message is read; only std::exception types are
    // caught here.
    context.HandleError = [&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    };
    TTaskTreeModel model(context);
    TTaskTreeView view(model);
    view.resize(400, 200);
    view.show();
    view.RefreshRootNodes(-1);

    const QRect section(view.header()->sectionViewportPosition(TodoColumn::Title), 0,
                        view.header()->sectionSize(TodoColumn::Title), view.header()->height());
    QTest::mouseClick(view.header()->viewport(), Qt::LeftButton, {}, section.center());
    // The failure reaches HandleError exactly once instead of escaping the mouse event.
    EXPECT_EQ(errors, std::vector<std::string>{"settings are read-only"});
    // The rows are sorted all the same: "a" moved to the top from second place.
    EXPECT_EQ(model.TodoOfIndex(model.index(0, 0))->Title, QStringLiteral("a"));
}

TEST_F(TaskTreeSortTest, TheThirdLevelSortsWhenTheSecondIsUnset)
{
    TAuxHandler& categories = Lookup(TLookupKind::Category);
    const int zeta = categories.Add(QStringLiteral("Zeta"), 0).ID;
    const int alpha = categories.Add(QStringLiteral("Alpha"), 0).ID;
    // Two tasks tie on title and differ only in category, with alpha added before zeta.
    Add(TaskBuilder().id(1).title(QStringLiteral("same")).category(alpha));
    Add(TaskBuilder().id(2).title(QStringLiteral("same")).category(zeta));
    Add(TaskBuilder().id(3).title(QStringLiteral("first")).category(alpha));
    Options.SortElement1 = TodoColumn::Title;
    Options.SortElement2 = -1;
    Options.SortElement3 = TodoColumn::Category;
    Model.RefreshRootNodes(-1);

    Model.ApplySort(false);
    // "first" (3) leads by title; of the two "same" tasks, zeta (2) comes before alpha (1) by list
    // order, so the unset second level is passed over and the chain goes on.
    EXPECT_THAT(RowIDs(), ElementsAre(3, 2, 1));
    TTodo zetaTask, alphaTask;
    zetaTask.CatID = zeta;
    alphaTask.CatID = alpha;
    // CompareLevels runs through all the levels; two tasks that differ only in category give -1
    // for zeta before alpha.
    EXPECT_EQ(Comparer().CompareLevels(zetaTask, alphaTask), -1);
}

TEST_F(TaskTreeSortTest, TitlesSortIgnoringCaseUnderEveryLocale)
{
    // Three bananas that differ only in case, with distinct creation times, plus titles on both
    // sides of them.
    Add(TaskBuilder().id(1).title(QStringLiteral("banana")).created(At(2024, 1, 1)));
    Add(TaskBuilder().id(2).title(QStringLiteral("Cherry")).created(At(2024, 1, 1)));
    Add(TaskBuilder().id(3).title(QStringLiteral("apple")).created(At(2024, 1, 1)));
    Add(TaskBuilder().id(4).title(QStringLiteral("Banana")).created(At(2024, 1, 2)));
    Add(TaskBuilder().id(5).title(QStringLiteral("BANANA")).created(At(2023, 1, 1)));
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        // A default-constructed QLocale is the current default, kept here so it can be set back at
        // the end of each pass.
        const QLocale previous;
        QLocale::setDefault(locale);
        // Every sort starts from keys made under this locale.
        TTaskTreeModel model(Context());
        // A new model is built under each locale.
        model.RefreshRootNodes(-1);
        model.ApplySort(false);
        std::vector<int> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.push_back(model.TodoOfIndex(model.index(row, 0))->ID);
        // Titles that differ only in case go by creation time.
        EXPECT_THAT(ids, ElementsAre(3, 5, 1, 4, 2)) << locale.name().toStdString();

        TTodo lower, upper;
        lower.Title = QStringLiteral("apple");
        upper.Title = QStringLiteral("Banana");
        // Lower-case "apple" sorts before "Banana" under every locale, so an upper-case first
        // letter does not pull a title ahead.
        EXPECT_EQ(Comparer().CompareColumn(TodoColumn::Title, lower, upper, true), -1) << locale.name().toStdString();
        QLocale::setDefault(previous);
    }
}

// Sorting by each column, through both directions of the header and as a
// stored level, puts the rows where comparing them two by two puts them.
TEST_F(TaskTreeSortTest, EverySortAgreesWithTheColumnComparison)
{
    // Every other field is derived from the id. For example, id 4 gets percent 28, priority 5,
    // creation on 2 January (4 % 3 = 1) and a reminder on 1 March (4 % 2 = 0). A due of 0 means no
    // due date, and only done tasks get a completion date.
    const auto task = [](int id, const char* title, int status, double due, bool flag, bool reminder, bool isTemplate) {
        return TaskBuilder()
            .id(id)
            .title(QString::fromUtf8(title))
            .status(status)
            .percent(static_cast<std::uint8_t>(id * 7 % 100))
            .priority(1 + id % 5)
            .created(At(2024, 1, 1) + id % 3)
            .with([=](TTodo& t) {
                t.Due = due == 0 ? TDateTime() : At(2024, 6, 1) + due;
                t.RedFlag = t.BlueFlag = flag;
                t.SetReminderActivated(reminder);
                t.Reminder = At(2024, 3, 1) + id % 2;
                t.SetIsTemplate(isTemplate);
                t.Completed = status == TodoStatus::OK ? At(2024, 2, 1) + id % 2 : TDateTime();
            });
    };
    // The six tasks mix title pairs that differ only in case, a %DUEDATE% title, templates, a
    // cancelled task, flags and reminders, so every column has ties and special cases.
    Add(task(1, "pear", TodoStatus::OK, 3, true, true, false));
    Add(task(2, "Apple", TodoStatus::Open, 0, false, false, true));
    Add(task(3, "apple", TodoStatus::OK, 1, true, true, false));
    Add(task(4, "%DUEDATE% plum", TodoStatus::Open, 2, false, true, false));
    Add(task(5, "Fig", TodoStatus::Cancelled, 0, false, false, false));
    Add(task(6, "fig", TodoStatus::Open, 3, true, false, true));
    Model.RefreshRootNodes(-1);
    // The unsorted order, taken once, is where every sort by a stored level starts.
    const std::vector<int> viewOrder = RowIDs();

    for (int column = 0; column < TodoColumnCount; ++column) {
        for (const bool ascending : {true, false}) {
            std::vector<TTodo*> expected;
            // Expected result for a level: a stable sort of the view order with the column
            // comparison, so ties keep their view order.
            for (const int id : viewOrder)
                expected.push_back(Todos.List().FindByID(id));
            TTodoComparer comparer = Comparer();
            std::stable_sort(expected.begin(), expected.end(), [&](const TTodo* a, const TTodo* b) {
                return comparer.CompareColumn(column, *a, *b, ascending) < 0;
            });
            std::vector<int> expectedIDs;
            for (const TTodo* todo : expected)
                expectedIDs.push_back(todo->ID);

            Options.SortElement1 = static_cast<std::int8_t>(column);
            Options.SortAsc1 = ascending;
            Options.SortElement2 = Options.SortElement3 = -1;
            // The rebuild with sorting starts from the view order again, whatever the previous
            // column left.
            Model.RefreshSortedRootNodes(-1);
            EXPECT_EQ(RowIDs(), expectedIDs) << "level, column " << column << (ascending ? " ascending" : " descending");
        }
        for (int click = 0; click < 2; ++click) {
            std::vector<TTodo*> expected;
            // A header click sorts the rows as they now stand, so the expected order starts from
            // the current rows and not from the view order.
            for (const int id : RowIDs())
                expected.push_back(Todos.List().FindByID(id));
            // Where HeaderSortOrder reports ascending before the click, the expected order is the
            // negated descending comparison, which is the ascending one; the test thus expects the
            // order reported before a click to be the order that click applies.
            const int direction = Model.HeaderSortOrder() == Qt::AscendingOrder ? -1 : 1;
            TTodoComparer comparer = Comparer();
            std::stable_sort(expected.begin(), expected.end(), [&](const TTodo* a, const TTodo* b) {
                return direction * comparer.CompareColumn(column, *a, *b, false) < 0;
            });
            std::vector<int> expectedIDs;
            for (const TTodo* todo : expected)
                expectedIDs.push_back(todo->ID);
            Model.HeaderClick(column);
            EXPECT_EQ(RowIDs(), expectedIDs) << "header, column " << column << " click " << click;
        }
    }
}

TEST_F(TaskTreeSortTest, AHeaderClickKeepsTheCurrentRowInSight)
{
    // Many rows, the current one near the top; a sort takes it to the bottom.
    for (int id = 1; id <= 200; ++id)
        Add(TaskBuilder().id(id).title(QStringLiteral("task %1").arg(id, 3, 10, QLatin1Char('0'))));
    TTaskTreeView view(Model);
    view.resize(400, 200);
    view.show();
    view.RefreshRootNodes(-1);
    view.SelectTodo(Task(QStringLiteral("task 002")));
    // The precondition asks only that the row be partly in sight; the check after each click asks
    // that it be wholly in sight.
    ASSERT_TRUE(view.viewport()->rect().intersects(view.visualRect(view.currentIndex())));

    for (const int click : {1, 2}) {
        SCOPED_TRACE(click);
        view.HeaderClick(TodoColumn::Title);
        EXPECT_EQ(view.FirstSelectedTodo(), Task(QStringLiteral("task 002")));
        EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(view.currentIndex())))
            << view.visualRect(view.currentIndex()).y();
    }
}
