/*
 * Tests how TTodoHandler sorts tasks into group tabs and counts them, each test on a handler over
 * an empty table in a temporary folder with the clock pinned. One fixture adds tasks one at a
 * time. A derived fixture loads a shared sample of parent tasks with children, then walks each
 * built view row and every child shown below it. The tests cover child lists per grouping mode,
 * the due-date caption lists around month and year ends, and the removers and counters that drop
 * or label tabs. They also check the first and last dates the handler reports.
 */
#include "data/AppOptions.h"
#include "tests/support/TestDates.h"
#include "data/NexusDbHandler.h"
#include "data/TodoHandler.h"
#include "library/core/Clock.h"
#include "tests/data/GroupingSample.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace {

// The caption column of a group list, so whole lists of tab names can be compared at once.
QStringList NamesOf(const TNamedValueList& strings)
{
    QStringList names;
    for (const TNamedValue& item : strings)
        names << item.Name;
    return names;
}

// The id column of a group list, compared apart from the captions.
QList<int> ValuesOf(const TNamedValueList& strings)
{
    QList<int> values;
    for (const TNamedValue& item : strings)
        values << item.Value;
    return values;
}

// A handler on an empty table in a temporary folder.
class TaskGroups : public testing::Test {
protected:
    // Returns the new task so a test can set more fields, such as flags, templates or other dates.
    // The due date defaults to the zero date.
    TTodo* Add(const QString& title, std::int32_t status, TDateTime due = {})
    {
        TTodo* task = handler.NewTodo();
        task->Title = title;
        task->StatusID = status;
        task->Due = due;
        return task;
    }

    Clock::Pinned clock{GroupingSample::Now()};
    // Members are built in declaration order, and these depend on it: the database opens in dir's
    // path and the handler is built over the database, so dir must precede db and db must precede
    // handler.
    QTemporaryDir dir;
    TNexusDbHandler db{dir.path()};
    TTodoHandler handler{db};
};

class TaskGroupsOnSample : public TaskGroups {
protected:
    void SetUp() override
    {
        // Each sample task arrives as a unique_ptr and is moved into the handler.
        GroupingSample::AddTo([this](std::unique_ptr<TTodo> task) { handler.AddTodo(std::move(task)); });
    }

    // Finds a sample task by title; a title not in the list throws, which fails the test instead
    // of returning a bad reference.
    TTodo& Task(const QString& title)
    {
        for (const auto& task : handler.List().Tasks())
            if (task->Title == title)
                return *task;
        throw std::out_of_range("no such task");
    }

    // How often each task shows on the tab of a group: as a row or below one.
    void CountShown(TGroupMode mode, std::int32_t group, std::map<QString, int>& shown)
    {
        // Rebuilds the view for this one group tab with the extra All tab off, so the rows are the
        // tasks that tab shows at its top level.
        handler.BuildView(mode, group, false, false);
        for (int row = 0; row < handler.GetViewCount(); ++row)
            CountShownBelow(*handler.GetViewTodo(row), mode, group, shown);
    }

    // Counts the task and then, recursively, each child the handler shows below it on the same
    // tab, so a child that also appeared as a row would be counted twice.
    void CountShownBelow(const TTodo& task, TGroupMode mode, std::int32_t group, std::map<QString, int>& shown)
    {
        ++shown[task.Title];
        for (int i = 0; i < handler.ChildCount(task, mode, group, false); ++i)
            CountShownBelow(*handler.GetChild(task, mode, group, i, false), mode, group, shown);
    }
};

} // namespace

TEST_F(TaskGroupsOnSample, ChildrenShowUnderTheirParentWhenTheyShareItsGroup)
{
    struct Case {
        TGroupMode mode;
        std::int32_t group;
        bool extraAllTab;
        QStringList childrenOfA;
    };
    // On status tab 3 only A1 stays under A, and on priority tab 2 only A2, while the All tab
    // keeps both. The row with mode 11 expects no children at all.
    const Case cases[] = {
        {GroupMode::None, 0, false, {"A1", "A2"}},
        {GroupMode::Status, AllGroupID, true, {"A1", "A2"}},
        {GroupMode::Status, 3, false, {"A1"}},
        {GroupMode::Priority, 2, false, {"A2"}},
        {GroupMode::Category, 1, false, {"A1", "A2"}},
        {GroupMode::DueDay, 0, false, {"A1"}},
        {GroupMode::DueWeekday, 0, false, {"A1"}},
        {GroupMode::DueWeek, 0, false, {"A1", "A2"}},
        {GroupMode::DueMonth, 0, false, {"A1", "A2"}},
        {GroupMode::DueYear, 0, false, {"A1", "A2"}},
        {11, 0, false, {}},
    };
    const TTodo& a = Task("A");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        // A wrong count ends the test here, before the loop below asks for children by index.
        ASSERT_EQ(handler.ChildCount(a, c.mode, c.group, c.extraAllTab), c.childrenOfA.size());
        QStringList children;
        for (int i = 0; i < c.childrenOfA.size(); ++i)
            children << handler.GetChild(a, c.mode, c.group, i, c.extraAllTab)->Title;
        EXPECT_EQ(children, c.childrenOfA);
        // Asking for the child one past the last must give nullptr rather than a task.
        EXPECT_EQ(handler.GetChild(a, c.mode, c.group, static_cast<int>(c.childrenOfA.size()), c.extraAllTab),
                  nullptr);
    }
}

TEST_F(TaskGroupsOnSample, EveryTaskShowsOnExactlyOneTabOfEveryGrouping)
{
    // One caption list per due mode, indexed by mode minus DueDay, so DueDay through Last must map
    // to 0 to 4 in the order day, weekday, week, month, year. The lists have no All entry, so each
    // task is counted on its own tab only.
    TNamedValueList dueGroups[5];
    TTodoHandler::FillDueDayGroups(dueGroups[0], false);
    TTodoHandler::FillDueWeekdayGroups(dueGroups[1], TodoFormatSettings(), false);
    TTodoHandler::FillDueWeekGroups(dueGroups[2], false);
    TTodoHandler::FillDueMonthGroups(dueGroups[3], false);
    TTodoHandler::FillDueYearGroups(dueGroups[4], false);

    for (TGroupMode mode = GroupMode::Status; mode <= GroupMode::Last; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        std::map<QString, int> shown;
        // Lookup modes before DueDay are walked over ids 1 to 7. Due modes are walked over each
        // caption's id, with Later and Overdue included.
        if (mode < GroupMode::DueDay) {
            for (std::int32_t id = 1; id <= 7; ++id)
                CountShown(mode, id, shown);
        } else {
            for (const TNamedValue& group : dueGroups[mode - GroupMode::DueDay])
                CountShown(mode, group.Value, shown);
        }
        // Each of the six sample tasks must appear exactly once across the mode's tabs: never on
        // two tabs, never lost.
        EXPECT_EQ(shown, (std::map<QString, int>{{"A", 1}, {"A1", 1}, {"A2", 1}, {"B", 1}, {"B1", 1}, {"C", 1}}));
    }
}

TEST_F(TaskGroups, DueDateCaptionsRunFromTodayAcrossMonthAndYearEnds)
{
    clock.set(At(2024, 1, 25, 23, 30)); // a Thursday
    TNamedValueList days;
    TTodoHandler::FillDueDayGroups(days, true);
    // 34 captions: All, 31 day tabs with ids 0 to 30, then Later (31) and Overdue (32). Day id 30
    // is 25 January plus 30 days, which is 24 February, as the check below expects.
    ASSERT_EQ(days.size(), 34);
    EXPECT_EQ(days.first(), (TNamedValue{"All", AllGroupID}));
    EXPECT_EQ(NamesOf(days).mid(1, 9), (QStringList{"25", "26", "27", "28", "29", "30", "31", "1", "2"}));
    EXPECT_EQ(days[31], (TNamedValue{"24", 30}));
    EXPECT_EQ(NamesOf(days).mid(32), (QStringList{"Later", "Overdue"}));
    EXPECT_EQ(ValuesOf(days).mid(1), [] {
        QList<int> ids;
        for (int id = 0; id <= 32; ++id)
            ids << id;
        return ids;
    }());

    TNamedValueList weekdays;
    TTodoHandler::FillDueWeekdayGroups(weekdays, TodoFormatSettings(), false);
    // Weekday captions have no All: 14 days with ids 0 to 13, running from Thursday 25 January to
    // Wednesday 7 February, then Later (14) and Overdue (15).
    ASSERT_EQ(weekdays.size(), 16);
    EXPECT_EQ(weekdays[0], (TNamedValue{"Thursday 25", 0}));
    EXPECT_EQ(weekdays[7], (TNamedValue{"Thursday 1", 7}));
    EXPECT_EQ(weekdays[13], (TNamedValue{"Wednesday 7", 13}));
    EXPECT_EQ(weekdays[14], (TNamedValue{"Later", 14}));
    EXPECT_EQ(weekdays[15], (TNamedValue{"Overdue", 15}));

    // Same date with German locale settings, to show that the weekday names follow the settings
    // passed in.
    TTodoFormatSettings german = TodoFormatSettings();
    german.Locale = QLocale(QLocale::German, QLocale::Germany);
    TNamedValueList germanWeekdays;
    TTodoHandler::FillDueWeekdayGroups(germanWeekdays, german, false);
    EXPECT_EQ(germanWeekdays[0].Name, QStringLiteral("Donnerstag 25")) << "names come from the given settings";

    // On 31 January twelve month tabs are followed by Later and Overdue, so Overdue gets id 13.
    clock.set(At(2024, 1, 31, 8, 0));
    TNamedValueList months;
    TTodoHandler::FillDueMonthGroups(months, false);
    EXPECT_EQ(NamesOf(months), (QStringList{"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M10", "M11",
                                            "M12", "Later", "Overdue"}));
    EXPECT_EQ(months.last().Value, 13);

    clock.set(At(2024, 12, 24, 8, 0)); // 31 December 2024 is in week 1 of 2025
    TNamedValueList weeks;
    TTodoHandler::FillDueWeekGroups(weeks, false);
    // 52 week tabs from the current week, then Later and Overdue at index 53. W1 follows W52
    // directly because 31 December falls in week 1 of the next year.
    ASSERT_EQ(weeks.size(), 54);
    EXPECT_EQ(NamesOf(weeks).mid(0, 3), (QStringList{"W52", "W1", "W2"}));
    EXPECT_EQ(weeks[53], (TNamedValue{"Overdue", 53}));

    TNamedValueList years;
    // With the flag true, All comes first, then ten year tabs from the current year 2024 to 2033.
    TTodoHandler::FillDueYearGroups(years, true);
    EXPECT_EQ(NamesOf(years), (QStringList{"All", "Y2024", "Y2025", "Y2026", "Y2027", "Y2028", "Y2029", "Y2030",
                                           "Y2031", "Y2032", "Y2033", "Later", "Overdue"}));
}

TEST_F(TaskGroups, LookupTabCountsAndRemoversKeepTheImagesInStep)
{
    // Four tasks: two Created, one of them red-flagged; one OK; and one Open template.
    Add(QStringLiteral("created"), TodoStatus::Created);
    Add(QStringLiteral("created, red"), TodoStatus::Created)->RedFlag = true;
    Add(QStringLiteral("done"), TodoStatus::OK);
    Add(QStringLiteral("template"), TodoStatus::Open)->SetIsTemplate(true);
    TTdAppOptions options;
    options.FilterOn = true;
    options.FilterFlagMode = TdFilterMode::NotSet; // tasks without the red flag
    const TTodoFilterTest withoutRedFlag = OptionsFilterTest(options);
    // Tab captions with their ids, All's being -1. The images run in step with the names, with -1
    // for All.
    const TNamedValueList tabs{{"All", -1}, {"-- unknown --", 1}, {"Created", 2}, {"Open", 3}, {"OK", 7}};
    const QVector<int> tabImages{-1, 20, 21, 22, 23};

    struct Case {
        bool includeTemplates;
        bool keepFirst;
        QStringList names;
        QVector<int> images;
    };
    // With the red task filtered out, Created keeps one task and OK its one. Unknown (1) holds
    // nothing, and Open holds only the template, so Open survives only when templates count.
    // keepFirst decides whether All survives.
    const Case cases[] = {
        {false, true, {"All", "Created", "OK"}, {-1, 21, 23}},
        {true, true, {"All", "Created", "Open", "OK"}, {-1, 21, 22, 23}},
        {false, false, {"Created", "OK"}, {21, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "templates " << c.includeTemplates << ", keep first " << c.keepFirst);
        TNamedValueList names = tabs;
        QVector<int> images = tabImages;
        // Names and images are trimmed together, so each image still sits at the same index as its
        // caption.
        handler.RemoveEmptyGroups(withoutRedFlag, TodoLookupKind::Status, names, images, c.includeTemplates,
                                  c.keepFirst);
        EXPECT_EQ(NamesOf(names), c.names);
        EXPECT_EQ(images, c.images);
    }

    TNamedValueList counted = tabs;
    handler.AppendGroupCounts(withoutRedFlag, TodoLookupKind::Status, counted, false);
    // The three non-template tasks give All (3). Created (1) leaves out the red-flagged task.
    EXPECT_EQ(NamesOf(counted), (QStringList{"All (3)", "-- unknown -- (0)", "Created (1)", "Open (0)", "OK (1)"}))
        << "All counts every task, filtered out or done; a lookup tab only those the filter lets through";
    // An empty filter test counts both Created tasks, the red-flagged one included.
    EXPECT_EQ(handler.CountInGroup({}, TodoLookupKind::Status, TodoStatus::Created, false), 2) << "no filter";
}

TEST_F(TaskGroups, DueTabCountsLeaveCompletedTasksOut)
{
    // The bounds checked in a later test imply that the sample's now is 14 May 2024 at 10:00, so
    // the due captions read 14 for today and M5 for this month.
    const TDateTime today = GroupingSample::Now();
    Add(QStringLiteral("overdue"), TodoStatus::Open, today - 2);
    Add(QStringLiteral("overdue, done"), TodoStatus::OK, today - 2);
    Add(QStringLiteral("soon, cancelled"), TodoStatus::Cancelled, today + 2);
    Add(QStringLiteral("template"), TodoStatus::Open, today)->SetIsTemplate(true);

    struct Case {
        bool includeTemplates;
        bool keepFirst;
        QStringList names;
    };
    // Without templates only Overdue survives besides All: the done overdue task and the cancelled
    // task two days ahead are not counted. With templates, the template due today keeps tab 14.
    const Case cases[] = {
        {false, true, {"All", "Overdue"}},
        {true, true, {"All", "14", "Overdue"}},
        {false, false, {"Overdue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "templates " << c.includeTemplates << ", keep first " << c.keepFirst);
        TNamedValueList days;
        TTodoHandler::FillDueDayGroups(days, true);
        handler.RemoveEmptyDueDayGroups(days, c.includeTemplates, c.keepFirst);
        EXPECT_EQ(NamesOf(days), c.names);
    }

    TNamedValueList months;
    TTodoHandler::FillDueMonthGroups(months, true);
    handler.RemoveEmptyDueMonthGroups(months, true, true);
    handler.AppendDueMonthCounts(months, true);
    // All (4) counts all four tasks with templates on. M5 holds only the template, because the
    // open overdue task goes to Overdue.
    EXPECT_EQ(NamesOf(months), (QStringList{"All (4)", "M5 (1)", "Overdue (1)"}));
    // Id 32 is the Overdue day tab, where only the open overdue task counts.
    EXPECT_EQ(handler.CountInDueDay(32, false), 1);
    // Day id 2 is two days ahead and holds only the cancelled task, which is left out.
    EXPECT_EQ(handler.CountInDueDay(2, false), 0);
    // With templates, year id 0 holds a single task: the template due today.
    EXPECT_EQ(handler.CountInDueYear(0, true), 1);
}

TEST_F(TaskGroups, DateBoundsWithoutCompletedTasks)
{
    // The table is empty, so no task has either completed status.
    EXPECT_FALSE(handler.AnyCancelled());
    EXPECT_FALSE(handler.AnyOK());
    // One year after now + 1000 days, and one year after now + 1 day.
    EXPECT_EQ(handler.GetFirstCompletedDate(), At(2028, 2, 8, 10, 0));
    EXPECT_EQ(handler.GetLastCompletedDate(), At(2025, 5, 15, 10, 0));
    // With no tasks the last due date is the zero date.
    EXPECT_EQ(handler.GetLastDueDate(), TDateTime());

    TTodo* open = Add(QStringLiteral("open with a stray completion time"), TodoStatus::Open);
    open->Completed = At(2020, 1, 1);
    EXPECT_EQ(handler.GetLastCompletedDate(), At(2025, 5, 15, 10, 0)) << "only completed tasks count";
    EXPECT_EQ(handler.GetLastDueDate(), TDateTime());
}

TEST_F(TaskGroups, DateBoundsSpanTheTasks)
{
    // Every date of the early task precedes the matching date of the late one, so each first bound
    // must come from early and each last bound from late.
    TTodo* early = Add(QStringLiteral("early"), TodoStatus::OK, At(2024, 6, 1));
    early->Created = At(2023, 3, 1);
    early->Completed = At(2024, 2, 2);
    early->Reminder = At(2024, 5, 30);
    TTodo* late = Add(QStringLiteral("late"), TodoStatus::Cancelled, At(2024, 9, 1));
    late->Created = At(2024, 4, 1);
    late->Completed = At(2024, 4, 4);
    late->Reminder = At(2024, 8, 30);

    // The completed bounds take the OK task's date as first and the Cancelled task's as last, so
    // both statuses count as completed.
    EXPECT_TRUE(handler.AnyCancelled());
    EXPECT_TRUE(handler.AnyOK());
    EXPECT_EQ(handler.GetFirstCreatedDate(), At(2023, 3, 1));
    EXPECT_EQ(handler.GetLastCreatedDate(), At(2024, 4, 1));
    EXPECT_EQ(handler.GetFirstDueDate(), At(2024, 6, 1));
    EXPECT_EQ(handler.GetLastDueDate(), At(2024, 9, 1));
    EXPECT_EQ(handler.GetFirstCompletedDate(), At(2024, 2, 2));
    EXPECT_EQ(handler.GetLastCompletedDate(), At(2024, 4, 4));
    EXPECT_EQ(handler.GetFirstReminderDate(), At(2024, 5, 30));
    EXPECT_EQ(handler.GetLastReminderDate(), At(2024, 8, 30));

    // A task with no dates: its unset due and reminder times are the zero date, which the first
    // bounds then take.
    Add(QStringLiteral("no dates"), TodoStatus::Open);
    EXPECT_EQ(handler.GetFirstDueDate(), TDateTime()) << "a task without a due date makes the bound 0";
    EXPECT_EQ(handler.GetFirstReminderDate(), TDateTime());
    // All three added tasks are counted, none of them being a template.
    EXPECT_EQ(handler.Count(false), 3);
}
