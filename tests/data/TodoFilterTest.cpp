#include "data/TodoFilter.h"
#include "tests/support/TestDates.h"

#include "library/core/Clock.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Functions, not constants: the calendar epoch behind TDateTime is itself a
// static of another file and may not exist yet while this file's statics are built.
// The bounds the filter dialog stores for whole days: 1 March to 31 March 2026.
TDateTime rangeFirst()
{
    // Midnight at the start of 1 March: the lower bound, which the created-range cases hit
    // exactly.
    return At(2026, 3, 1);
}

TDateTime rangeLast()
{
    // The last millisecond of 31 March, so 23:59:59 on that day still lies inside, while midnight
    // on 1 April already lies outside.
    return At(2026, 3, 31, 23, 59, 59, 999);
}

TDateTime inside()
{
    // Midday on 15 March lies inside the range. It is also the pinned now of the test loop, which
    // makes it the creation time of every fresh task.
    return At(2026, 3, 15, 12);
}

TDateTime outside()
{
    // 2 April, after the range closes; used for due, completion and reminder times that must fail
    // their range.
    return At(2026, 4, 2, 9);
}

// Puts one date range in force over the whole of March.
void inMarch(bool& inForce, TDateTime& first, TDateTime& last)
{
    // Takes the switch and both bounds by reference, so one helper serves the created, due,
    // completed and reminder fields of the options alike.
    inForce = true;
    first = rangeFirst();
    last = rangeLast();
}

using OptionsSetter = std::function<void(TTdAppOptions&)>;
using TodoSetter = std::function<void(TTodo&)>;

// One table row: a label shown on failure, a setter for the options, a setter for the task, and
// whether the task must pass.
struct Case {
    const char* what;
    OptionsSetter filter;
    TodoSetter todo;
    bool passes;
};

// Task setter for cases that judge the plain task exactly as the loop builds it.
void none(TTodo&) {}

void makeTemplate(TTodo& t)
{
    t.SetIsTemplate(true);
}

// The completed range judges only tasks with status OK, so the status and the completion time are
// set together.
void completeOK(TTodo& t, TDateTime when)
{
    t.StatusID = TodoStatus::OK;
    t.Completed = when;
}

} // namespace

TEST(TodoFilter, DecidesByTemplateSettingFieldsAndDateRanges)
{
    // Every task starts plain: category, resource, priority and type 1, status
    // Created, no flags, no notes, created at the pinned now, no dates set.
    const Case cases[] = {
        // Templates, with and without the filter
        {"template hidden, filter off", [](TTdAppOptions& o) { o.ViewTemplates = false; o.FilterOn = false; },
         makeTemplate, false},
        {"template hidden, filter on", [](TTdAppOptions& o) { o.ViewTemplates = false; }, makeTemplate, false},
        {"template shown passes like any task", [](TTdAppOptions&) {}, makeTemplate, true},
        {"template shown is filtered like any task", [](TTdAppOptions& o) { o.FilterStatus = {3}; },
         makeTemplate, false},
        {"hidden templates do not hide other tasks", [](TTdAppOptions& o) { o.ViewTemplates = false; }, none,
         true},

        // The switch off lets every task through, whatever the filter holds
        {"filter off ignores every part",
         [](TTdAppOptions& o) {
             // With the switch on, each value below would reject the plain task on its own: red
             // wanted set, an unknown notes mode, ids listed nowhere, and a created range of a
             // single instant.
             o.FilterOn = false;
             o.FilterFlagMode = 1;
             o.FilterNotesMode = 9;
             o.FilterStatus = {99};
             o.FilterCategoryIncl = {99};
             o.FilterCreatedDates = true;
             o.FilterCreatedFirst = rangeFirst();
             // Equal bounds make the range hold only midnight on 1 March, while the task was
             // created at the pinned now on 15 March.
             o.FilterCreatedLast = rangeFirst();
         },
         none, true},
        {"nothing set", [](TTdAppOptions&) {}, none, true},

        // Flags and notes
        {"red set, wanted set", [](TTdAppOptions& o) { o.FilterFlagMode = 1; }, [](TTodo& t) { t.RedFlag = true; },
         true},
        {"red clear, wanted set", [](TTdAppOptions& o) { o.FilterFlagMode = 1; }, none, false},
        {"red set, wanted clear", [](TTdAppOptions& o) { o.FilterFlagMode = 2; },
         [](TTodo& t) { t.RedFlag = true; }, false},
        {"red clear, wanted clear", [](TTdAppOptions& o) { o.FilterFlagMode = 2; }, none, true},
        {"unknown red mode, flag set", [](TTdAppOptions& o) { o.FilterFlagMode = 3; },
         [](TTodo& t) { t.RedFlag = true; }, false},
        {"unknown red mode, flag clear", [](TTdAppOptions& o) { o.FilterFlagMode = -1; }, none, false},
        {"green set, wanted clear", [](TTdAppOptions& o) { o.FilterGreenFlagMode = 2; },
         [](TTodo& t) { t.GreenFlag = true; }, false},
        {"green judged by its own flag", [](TTdAppOptions& o) { o.FilterGreenFlagMode = 1; },
         [](TTodo& t) { t.RedFlag = true; t.BlueFlag = true; }, false},
        {"blue set, wanted set", [](TTdAppOptions& o) { o.FilterBlueFlagMode = 1; },
         [](TTodo& t) { t.BlueFlag = true; }, true},
        {"notes wanted, has notes", [](TTdAppOptions& o) { o.FilterNotesMode = 1; },
         [](TTodo& t) { t.Notes = QStringLiteral("x"); }, true},
        {"notes wanted, none", [](TTdAppOptions& o) { o.FilterNotesMode = 1; }, none, false},
        {"no notes wanted, has notes", [](TTdAppOptions& o) { o.FilterNotesMode = 2; },
         [](TTodo& t) { t.Notes = QStringLiteral("x"); }, false},
        {"unknown notes mode", [](TTdAppOptions& o) { o.FilterNotesMode = 3; }, none, false},

        // Lookup lists
        {"priority listed", [](TTdAppOptions& o) { o.FilterPriority = {2, 4}; },
         [](TTodo& t) { t.PriorityID = 4; }, true},
        {"priority not listed", [](TTdAppOptions& o) { o.FilterPriority = {2, 4}; }, none, false},
        {"type not listed", [](TTdAppOptions& o) { o.FilterType = {2}; }, none, false},
        {"status listed", [](TTdAppOptions& o) { o.FilterStatus = {2, 3}; }, none, true},
        {"status not listed", [](TTdAppOptions& o) { o.FilterStatus = {3, 7}; }, none, false},
        {"negative id matches no identifier", [](TTdAppOptions& o) { o.FilterStatus = {0xFFFFFFFFu}; },
         [](TTodo& t) { t.StatusID = -1; }, false},

        // Include and exclude lists
        {"category in include and exclude: include decides",
         [](TTdAppOptions& o) { o.FilterCategoryIncl = {4}; o.FilterCategoryExcl = {4}; },
         [](TTodo& t) { t.CatID = 4; }, true},
        {"category not in include, exclude ignored",
         [](TTdAppOptions& o) { o.FilterCategoryIncl = {4}; o.FilterCategoryExcl = {5}; },
         [](TTodo& t) { t.CatID = 6; }, false},
        {"category excluded", [](TTdAppOptions& o) { o.FilterCategoryExcl = {5}; },
         [](TTodo& t) { t.CatID = 5; }, false},
        {"category not excluded", [](TTdAppOptions& o) { o.FilterCategoryExcl = {5}; }, none, true},
        {"resource excluded", [](TTdAppOptions& o) { o.FilterResourceExcl = {2}; },
         [](TTodo& t) { t.ResID = 2; }, false},
        {"resource included", [](TTdAppOptions& o) { o.FilterResourceIncl = {3}; o.FilterResourceExcl = {3}; },
         [](TTodo& t) { t.ResID = 3; }, true},
        {"resource lists judge the resource, not the category",
         [](TTdAppOptions& o) { o.FilterResourceIncl = {3}; }, [](TTodo& t) { t.CatID = 3; }, false},

        // Created range, both bounds included, full time compared
        {"created at the first bound",
         [](TTdAppOptions& o) { inMarch(o.FilterCreatedDates, o.FilterCreatedFirst, o.FilterCreatedLast); },
         [](TTodo& t) { t.Created = rangeFirst(); }, true},
        {"created at the last bound",
         [](TTdAppOptions& o) { inMarch(o.FilterCreatedDates, o.FilterCreatedFirst, o.FilterCreatedLast); },
         [](TTodo& t) { t.Created = rangeLast(); }, true},
        {"created 23:59:59 on the last day",
         [](TTdAppOptions& o) { inMarch(o.FilterCreatedDates, o.FilterCreatedFirst, o.FilterCreatedLast); },
         [](TTodo& t) { t.Created = At(2026, 3, 31, 23, 59, 59); }, true},
        {"created midnight after the last day",
         [](TTdAppOptions& o) { inMarch(o.FilterCreatedDates, o.FilterCreatedFirst, o.FilterCreatedLast); },
         [](TTodo& t) { t.Created = At(2026, 4, 1); }, false},
        {"created before the first bound",
         [](TTdAppOptions& o) { inMarch(o.FilterCreatedDates, o.FilterCreatedFirst, o.FilterCreatedLast); },
         [](TTodo& t) { t.Created = At(2026, 2, 28, 23, 59, 59); }, false},
        {"range bounds without their switch",
         [](TTdAppOptions& o) { o.FilterCreatedFirst = rangeFirst(); o.FilterCreatedLast = rangeFirst(); },
         [](TTodo& t) { t.Created = outside(); }, true},

        // Due range
        {"no due date, range from March",
         [](TTdAppOptions& o) { inMarch(o.FilterDueDates, o.FilterDueFirst, o.FilterDueLast); },
         none, false},
        {"no due date, range from the zero date",
         [](TTdAppOptions& o) {
             // Sets the switch and the March bounds; the next line then replaces only the first
             // bound.
             inMarch(o.FilterDueDates, o.FilterDueFirst, o.FilterDueLast);
             // With the first bound at the zero date, a task whose due date was never set (itself
             // the zero date) lies within the range and passes, while the March range of the case
             // before rejects the same task.
             o.FilterDueFirst = TDateTime();
         },
         none, true},
        {"due inside",
         [](TTdAppOptions& o) { inMarch(o.FilterDueDates, o.FilterDueFirst, o.FilterDueLast); },
         [](TTodo& t) { t.Due = inside(); }, true},

        // Completed range judges only tasks completed as OK
        {"open task passes the completed range",
         [](TTdAppOptions& o) { inMarch(o.FilterCompletedDates, o.FilterCompletedFirst, o.FilterCompletedLast); },
         none, true},
        {"cancelled task passes the completed range",
         [](TTdAppOptions& o) { inMarch(o.FilterCompletedDates, o.FilterCompletedFirst, o.FilterCompletedLast); },
         [](TTodo& t) { t.StatusID = TodoStatus::Cancelled; t.Completed = outside(); }, true},
        {"OK task completed outside",
         [](TTdAppOptions& o) { inMarch(o.FilterCompletedDates, o.FilterCompletedFirst, o.FilterCompletedLast); },
         [](TTodo& t) { completeOK(t, outside()); }, false},
        {"OK task completed inside",
         [](TTdAppOptions& o) { inMarch(o.FilterCompletedDates, o.FilterCompletedFirst, o.FilterCompletedLast); },
         [](TTodo& t) { completeOK(t, inside()); }, true},

        // Reminder range, whether the reminder is switched on or not
        {"inactive reminder inside",
         [](TTdAppOptions& o) { inMarch(o.FilterReminderDates, o.FilterReminderFirst, o.FilterReminderLast); },
         [](TTodo& t) { t.Reminder = inside(); }, true},
        {"active reminder outside",
         [](TTdAppOptions& o) { inMarch(o.FilterReminderDates, o.FilterReminderFirst, o.FilterReminderLast); },
         [](TTodo& t) { t.Reminder = outside(); t.SetReminderActivated(true); }, false},
        {"no reminder time",
         [](TTdAppOptions& o) { inMarch(o.FilterReminderDates, o.FilterReminderFirst, o.FilterReminderLast); },
         none, false},

        // Field tests and ranges must all pass
        {"fields pass, a range fails",
         [](TTdAppOptions& o) {
             // Status 2 is the Created status the loop gives every task, so the field test passes
             // and only the due range can fail the task.
             o.FilterStatus = {2};
             inMarch(o.FilterDueDates, o.FilterDueFirst, o.FilterDueLast);
         },
         [](TTodo& t) { t.Due = outside(); }, false},
    };

    // Pinned for the loop's lifetime, so every new task gets inside() as its creation time and the
    // created-range cases that leave Created alone give the same verdict on every run.
    const Clock::Pinned clock(inside());
    for (const Case& c : cases) {
        // Fresh options for each case; only FilterOn is forced, and every other field keeps its
        // default unless the case's setter changes it.
        TTdAppOptions options;
        options.FilterOn = true;
        c.filter(options);
        TTodo todo;
        todo.StatusID = TodoStatus::Created;
        c.todo(todo);
        // The label goes into the failure message, because all rows share one test and a line
        // number alone would not show which row failed.
        EXPECT_EQ(TodoMatchesFilter(todo, options), c.passes) << c.what;
    }
}
