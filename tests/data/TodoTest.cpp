/*
 * Unit tests of TTodo and its helpers. They cover constructor defaults, what SetStatus does to
 * completion, percent and reminder flags, the status predicates and flag accessors, and Assign.
 * Further tests check that many tasks made and freed keep their fields, along with overdue and day
 * counts, due-group indexes across weeks, years and daylight saving, and the reminder type
 * encoding. Most tests pin the clock so that the stamps and indexes worked out from now are fixed.
 * The last tests cover the column name list, the format settings and the TaskBuilder helper that
 * other tests use to build task trees.
 */
#include "data/Todo.h"
#include "tests/support/TestDates.h"
#include "library/core/Clock.h"
#include "tests/support/TaskBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One second as a fraction of a day, since TDateTime counts in days.
constexpr double OneSecond = 1.0 / TDateTime::SecondsPerDay;

} // namespace

TEST(TTodo, NewTaskHasTheDocumentedDefaults)
{
    const TDateTime now = At(2026, 5, 4, 9, 30);
    Clock::Pinned clock(now);
    const TTodo task;

    EXPECT_EQ(task.ID, 0);
    EXPECT_EQ(task.ParentID, 0);
    EXPECT_EQ(task.CatID, 1);
    EXPECT_EQ(task.ResID, 1);
    EXPECT_EQ(task.PriorityID, 1);
    EXPECT_EQ(task.StatusID, 1);
    EXPECT_EQ(task.TypID, 1);
    EXPECT_EQ(task.Flags, 0x40);
    EXPECT_TRUE(task.GetSingleInstance());
    EXPECT_EQ(task.TemplateDueFactor, 1);
    EXPECT_EQ(task.TemplateShowFactor, 3);
    // Created, Changed and both template dates are each stamped with the pinned now at
    // construction.
    EXPECT_EQ(task.Created, now);
    EXPECT_EQ(task.Changed, now);
    EXPECT_EQ(task.TemplateFirstDate, now);
    EXPECT_EQ(task.TemplateLastDate, now);
    EXPECT_FALSE(task.Due.isSet());
    EXPECT_FALSE(task.Completed.isSet());
    EXPECT_FALSE(task.TemplateLastDueDateCreated.isSet());
    EXPECT_EQ(task.Children.Count, 0);
    EXPECT_EQ(task.Children.Items.size(), 2u);
    EXPECT_EQ(task.Children.Delta, 2);
}

TEST(TTodo, SetStatusStampsAndClearsCompletion)
{
    Clock::Pinned clock(At(2026, 5, 4, 9, 30));
    TTodo task;
    task.StatusID = TodoStatus::Created;
    // Two bits with no named meaning are set beside the reminder bits, so the test can check that
    // SetStatus leaves them alone.
    task.Flags = 0x01 | 0x80 | TTodoFlag::ReminderActivated | TTodoFlag::ReminderGiven | TTodoFlag::ReminderAccepted;

    // Moving to OK stamps Completed with now and sets Percent to 100. It switches
    // ReminderActivated off but keeps the given and accepted bits.
    task.SetStatus(TodoStatus::OK);
    EXPECT_EQ(task.StatusID, TodoStatus::OK);
    EXPECT_EQ(task.Completed, Clock::Now());
    EXPECT_EQ(task.Percent, 100);
    EXPECT_FALSE(task.GetReminderActivated());
    EXPECT_TRUE(task.GetReminderGiven());
    EXPECT_TRUE(task.GetReminderAccepted());
    EXPECT_EQ(task.Flags & (0x01 | 0x80), 0x01 | 0x80) << "bits without meaning are kept";

    const TDateTime completed = task.Completed;
    // A day later, a repeated OK must keep the first stamp, while switching to Cancelled must take
    // the new now.
    clock.advance(1.0);
    task.SetStatus(TodoStatus::OK);
    EXPECT_EQ(task.Completed, completed) << "the same status again changes nothing";

    task.SetStatus(TodoStatus::Cancelled);
    EXPECT_EQ(task.Completed, Clock::Now()) << "one completed status to the other stamps anew";
    EXPECT_TRUE(task.IsCancelled());

    task.Percent = 40;
    // Going back to an open status clears Completed and resets Percent from 40 to 0.
    task.SetStatus(TodoStatus::Open);
    EXPECT_FALSE(task.Completed.isSet());
    EXPECT_EQ(task.Percent, 0);
    EXPECT_FALSE(task.IsCompleted());
}

TEST(TTodo, StatusTests)
{
    struct Case {
        std::int32_t status;
        bool completed;
        bool cancelled;
        bool ok;
    };
    // Among these values only Cancelled and OK count as completed, and only OK as OK. IsDone must
    // agree with IsCompleted, and IsStatusOK with IsOK, in every case.
    const Case cases[] = {
        {TodoStatus::Unknown, false, false, false}, {TodoStatus::Created, false, false, false},
        {TodoStatus::Open, false, false, false},    {4, false, false, false},
        {TodoStatus::Cancelled, true, true, false}, {TodoStatus::OK, true, false, true},
        {8, false, false, false},
    };
    for (const Case& c : cases) {
        TTodo task;
        task.StatusID = c.status;
        EXPECT_EQ(task.IsCompleted(), c.completed) << c.status;
        EXPECT_EQ(task.IsDone(), c.completed) << c.status;
        EXPECT_EQ(task.IsCancelled(), c.cancelled) << c.status;
        EXPECT_EQ(task.IsOK(), c.ok) << c.status;
        EXPECT_EQ(task.IsStatusOK(), c.ok) << c.status;
    }
}

TEST(TTodo, FlagPropertiesTouchOnlyTheirBit)
{
    struct Flag {
        std::int32_t bit;
        bool (TTodo::*get)() const;
        void (TTodo::*set)(bool);
    };
    const Flag flags[] = {
        {TTodoFlag::ReminderGiven, &TTodo::GetReminderGiven, &TTodo::SetReminderGiven},
        {TTodoFlag::ReminderAccepted, &TTodo::GetReminderAccepted, &TTodo::SetReminderAccepted},
        {TTodoFlag::IsTemplate, &TTodo::GetIsTemplate, &TTodo::SetIsTemplate},
        {TTodoFlag::FromTemplate, &TTodo::GetFromTemplate, &TTodo::SetFromTemplate},
        {TTodoFlag::SingleInstance, &TTodo::GetSingleInstance, &TTodo::SetSingleInstance},
        {TTodoFlag::ReminderActivated, &TTodo::GetReminderActivated, &TTodo::SetReminderActivated},
    };
    // Each flag is tried with all other bits clear and with all of them set, so a setter that
    // touches a neighbour shows up either way.
    for (const std::int32_t others : {0, ~0}) {
        for (const Flag& f : flags) {
            TTodo task;
            task.Flags = others & ~f.bit;
            (task.*f.set)(true);
            EXPECT_TRUE((task.*f.get)()) << f.bit;
            // Switching ReminderActivated on also clears the given and accepted bits. With all
            // other bits set, the expected value therefore loses those two as well, and switching
            // off does not bring them back.
            const std::int32_t expectedOthers =
                f.bit == TTodoFlag::ReminderActivated
                    ? others & ~(TTodoFlag::ReminderGiven | TTodoFlag::ReminderAccepted | f.bit)
                    : others & ~f.bit;
            EXPECT_EQ(task.Flags & ~f.bit, expectedOthers) << f.bit;
            (task.*f.set)(false);
            EXPECT_FALSE((task.*f.get)()) << f.bit;
            EXPECT_EQ(task.Flags, expectedOthers) << f.bit;
        }
    }
}

TEST(TTodo, AssignCopiesAllButSortIndexAndChildren)
{
    TaskOwner owner;
    TTodo* source = TaskBuilder()
                        .id(40)
                        .title(QStringLiteral("Source"))
                        .notes(QStringLiteral("n"))
                        .status(TodoStatus::OK)
                        .due(At(2026, 6, 1, 12))
                        .flags(0x81 | TTodoFlag::FromTemplate)
                        .with([](TTodo& t) {
                            t.SortIndex = 5;
                            t.ParentID = 9;
                            t.Association = QStringLiteral("/tmp/x");
                            t.ReminderType = 7;
                            t.ClonedFromTemplateID = 12;
                            t.TemplateLastDueDateCreated = TDateTime(46000);
                        })
                        .child(TaskBuilder())
                        .child(TaskBuilder())
                        .child(TaskBuilder())
                        .build(owner);

    TTodo target;
    TTodo ownChild;
    target.SortIndex = 2;
    target.Children.Append(&ownChild);
    // The target has its own sort index and child before Assign, so the test can check that both
    // survive it.
    target.Assign(*source);

    EXPECT_EQ(target.ID, 40);
    EXPECT_EQ(target.ParentID, 9);
    EXPECT_EQ(target.Title, QStringLiteral("Source"));
    EXPECT_EQ(target.Notes, QStringLiteral("n"));
    EXPECT_EQ(target.StatusID, TodoStatus::OK);
    // Assign copies StatusID directly rather than through SetStatus, so no completion stamp is
    // made.
    EXPECT_FALSE(target.Completed.isSet()) << "status copied without SetStatus";
    EXPECT_EQ(target.Due, source->Due);
    EXPECT_EQ(target.Flags, source->Flags);
    EXPECT_EQ(target.Association, source->Association);
    EXPECT_EQ(target.ReminderType, 7);
    EXPECT_EQ(target.ClonedFromTemplateID, 12);
    EXPECT_EQ(target.TemplateLastDueDateCreated, source->TemplateLastDueDateCreated);
    // The target keeps its own SortIndex and its one child, and the source keeps its three
    // children.
    EXPECT_EQ(target.SortIndex, 2);
    EXPECT_EQ(target.Children.Count, 1);
    EXPECT_EQ(target.Children[0], &ownChild);
    EXPECT_EQ(source->Children.Count, 3);
}

// Tasks are made and freed by the ten thousand (loading, the archive view):
// records freed in between leave the others whole and are made anew.
TEST(TTodo, ManyMadeAndFreedKeepTheirFields)
{
    Clock::Pinned clock(At(2026, 5, 4, 9, 30));
    std::vector<std::unique_ptr<TTodo>> tasks;
    // IDs and titles are taken from the vector's size after each push, so a fresh run numbers from
    // 1 upward.
    const auto make = [&tasks](int count) {
        for (int i = 0; i < count; ++i) {
            tasks.push_back(std::make_unique<TTodo>());
            tasks.back()->ID = static_cast<std::int32_t>(tasks.size());
            tasks.back()->Title = QString::number(tasks.size());
            tasks.back()->BlueFlag = true;
        }
    };
    make(30000);
    // Frees every third task (indices 0, 3, 6 and so on), taking 30000 down to 20000. The erase
    // then drops the empty slots.
    for (std::size_t i = 0; i < tasks.size(); i += 3)
        tasks[i].reset();
    std::erase(tasks, nullptr);
    // Renumbers the survivors 1 to 20000, so the 15000 made next continue at 20001 and the check
    // can expect i + 1 throughout.
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        tasks[i]->ID = static_cast<std::int32_t>(i + 1);
        tasks[i]->Title = QString::number(i + 1);
    }
    make(15000);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        ASSERT_EQ(tasks[i]->ID, static_cast<std::int32_t>(i + 1));
        ASSERT_EQ(tasks[i]->Title, QString::number(i + 1));
        ASSERT_TRUE(tasks[i]->BlueFlag);
        // Flags was never written, so each task must still hold only the single-instance default.
        ASSERT_EQ(tasks[i]->Flags, TTodoFlag::SingleInstance);
    }
}

TEST(TTodo, OverdueAndDayCounts)
{
    Clock::Pinned clock(At(2026, 5, 4, 12));
    TTodo task;
    EXPECT_FALSE(task.IsOverdue()) << "no due date";
    // A task with no due date counts as overdue by nothing, yet its DaysLeft is negative.
    EXPECT_LT(task.DaysLeft(), 0.0) << "no due date counts as long past";

    task.Due = Clock::Now();
    EXPECT_FALSE(task.IsOverdue()) << "at the due time itself";
    clock.advance(OneSecond);
    EXPECT_TRUE(task.IsOverdue());

    // A due value of 0.4 days rounds to day 0 and is treated as unset, so it is not overdue.
    task.Due = TDateTime(0.4);
    EXPECT_FALSE(task.IsOverdue()) << "rounds to day 0, so not set";

    task.Due = At(2026, 5, 3, 0);
    task.Created = At(2026, 5, 4, 6);
    clock.set(At(2026, 5, 4, 12));
    // Due at 00:00 on the 3rd with now at 12:00 on the 4th gives -1.5 days. Created at 06:00 on
    // the 4th gives 0.25 days gone.
    EXPECT_DOUBLE_EQ(task.DaysLeft(), -1.5);
    EXPECT_DOUBLE_EQ(task.DaysGone(), 0.25);

    task.Created = At(2026, 5, 5);
    EXPECT_EQ(task.DaysGone(), 0.0) << "a creation time ahead of the clock is not negative";
}

TEST(TTodo, DueGroupIndexes)
{
    struct Case {
        const char* name;
        TDateTime now;
        TDateTime due;
        int day, weekday, week, month, year;
    };
    // The day index counts whole calendar days and stops at 31, while the weekday index stops at
    // 14 (30 days give 14). The week index stops at 52 and the month index at 12, but the year
    // index still reaches 10. A past or missing due date gets the same values in every group.
    const Case cases[] = {
        {"due later today", At(2026, 5, 6, 8), At(2026, 5, 6, 23, 59), 0, 0, 0, 0, 0},
        {"due earlier today", At(2026, 5, 6, 23), At(2026, 5, 6, 1), 0, 0, 0, 0, 0},
        {"due yesterday", At(2026, 5, 6, 8), At(2026, 5, 5, 23, 59), 32, 15, 53, 13, 11},
        {"no due date", At(2026, 5, 6, 8), TDateTime(), 32, 15, 53, 13, 11},
        {"13 days", At(2026, 5, 6), At(2026, 5, 19), 13, 13, 2, 0, 0},
        {"14 days", At(2026, 5, 6), At(2026, 5, 20), 14, 14, 2, 0, 0},
        {"30 days", At(2026, 5, 6), At(2026, 6, 5), 30, 14, 4, 1, 0},
        {"31 days", At(2026, 5, 6), At(2026, 6, 6), 31, 14, 4, 1, 0},
        // Weeks run Monday to Sunday.
        {"Sunday to next Monday", At(2026, 5, 10, 20), At(2026, 5, 11), 1, 1, 1, 0, 0},
        {"Monday to Sunday", At(2026, 5, 4), At(2026, 5, 10, 23), 6, 6, 0, 0, 0},
        {"50 weeks and 6 days", At(2026, 1, 5), At(2026, 12, 27), 31, 14, 50, 11, 0},
        {"51 weeks", At(2026, 1, 5), At(2026, 12, 28), 31, 14, 51, 11, 0},
        {"52 weeks", At(2026, 1, 5), At(2027, 1, 4), 31, 14, 52, 12, 1},
        {"60 weeks", At(2026, 1, 5), At(2027, 3, 1), 31, 14, 52, 12, 1},
        // 31 December 2023 is a Sunday: the first full week of January is next week.
        {"Sunday 31 Dec to 1 Jan", At(2023, 12, 31, 18), At(2024, 1, 1), 1, 1, 1, 1, 1},
        {"Sunday 31 Dec to 7 Jan", At(2023, 12, 31), At(2024, 1, 7), 7, 7, 1, 1, 1},
        {"Sunday 31 Dec to 8 Jan", At(2023, 12, 31), At(2024, 1, 8), 8, 8, 2, 1, 1},
        // 31 December 2026 is a Thursday: the week of New Year spans both years,
        // and the first full week of January is two weeks after the last Sunday.
        {"Thursday 31 Dec to 1 Jan", At(2026, 12, 31, 22), At(2027, 1, 1, 1), 1, 1, 0, 1, 1},
        {"last Sunday to 1 Jan", At(2026, 12, 27), At(2027, 1, 1), 5, 5, 1, 1, 1},
        {"last Sunday to first full week", At(2026, 12, 27), At(2027, 1, 4), 8, 8, 2, 1, 1},
        {"12 months", At(2026, 5, 31), At(2027, 5, 1), 31, 14, 48, 12, 1},
        {"11 months", At(2026, 5, 31), At(2027, 4, 30), 31, 14, 48, 11, 1},
        {"9 years", At(2026, 12, 31), At(2035, 1, 1), 31, 14, 52, 12, 9},
        {"10 years", At(2026, 1, 1), At(2036, 1, 1), 31, 14, 52, 12, 10},
        // Daylight saving in Berlin: the 23-hour 29 March and 25-hour 25 October
        // 2026 (both Sundays) are one day each.
        {"into the short day", At(2026, 3, 28, 23, 30), At(2026, 3, 29, 0, 30), 1, 1, 0, 0, 0},
        {"across the short day", At(2026, 3, 29, 0), At(2026, 3, 30, 0), 1, 1, 1, 0, 0},
        {"short day to next week", At(2026, 3, 29, 3, 30), At(2026, 4, 5, 23), 7, 7, 1, 1, 0},
        {"across the long day", At(2026, 10, 25, 0), At(2026, 10, 26, 0), 1, 1, 1, 0, 0},
        {"long day, repeated hour", At(2026, 10, 25, 2, 30), At(2026, 10, 25, 23, 59), 0, 0, 0, 0, 0},
        {"into the long day", At(2026, 10, 24, 23), At(2026, 10, 25, 1), 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Pinned anew for each case and released at the end of each pass through the loop.
        Clock::Pinned clock(c.now);
        TTodo task;
        task.Due = c.due;
        EXPECT_EQ(task.DueDayIndex(), c.day) << c.name;
        EXPECT_EQ(task.DueWeekdayIndex(), c.weekday) << c.name;
        EXPECT_EQ(task.DueWeekIndex(), c.week) << c.name;
        EXPECT_EQ(task.DueMonthIndex(), c.month) << c.name;
        EXPECT_EQ(task.DueYearIndex(), c.year) << c.name;
    }
}

TEST(TTodo, DueGroupIndexesFollowTheRealClockAcrossDaylightSaving)
{
    // Now taken from a zone-aware instant one hour after the spring change.
    const QDateTime instant = QDateTime(QDate(2026, 3, 29), QTime(3, 0)).addSecs(3600);
    ASSERT_EQ(instant.time(), QTime(4, 0));
    Clock::Pinned clock(TDateTime::fromDateTime(instant));
    TTodo task;
    task.Due = At(2026, 3, 30, 0, 30);
    EXPECT_EQ(task.DueDayIndex(), 1);
    EXPECT_EQ(task.DueWeekIndex(), 1);
    // From 04:00 to 00:30 the next day is 20.5 hours, so DaysLeft is 20.5/24 within one second.
    EXPECT_NEAR(task.DaysLeft(), 20.5 / 24.0, OneSecond);
}

TEST(TTodo, ReminderTypes)
{
    struct Case {
        TReminderType type;
        const char* text;
        bool beep, sound, speech;
    };
    // Each type pairs its text with its beep, sound and speech parts. ReminderTypeFromFlags must
    // turn those three parts back into the same type.
    const Case cases[] = {
        {0, "", false, false, false},
        {1, "Beep", true, false, false},
        {2, "Sound", false, true, false},
        {3, "Speech", false, false, true},
        {4, "Beep & Speech", true, false, true},
        {5, "Sound & Speech", false, true, true},
        {6, "Beep & Sound", true, true, false},
        {7, "Beep, Sound & Speech", true, true, true},
    };
    for (const Case& c : cases) {
        TTodo task;
        task.ReminderType = c.type;
        EXPECT_EQ(task.ReminderTypeText(), QString::fromLatin1(c.text)) << c.type;
        EXPECT_EQ(TTodo::ReminderHasBeep(c.type), c.beep) << c.type;
        EXPECT_EQ(TTodo::ReminderHasSound(c.type), c.sound) << c.type;
        EXPECT_EQ(TTodo::ReminderHasSpeech(c.type), c.speech) << c.type;
        EXPECT_EQ(TTodo::ReminderTypeFromFlags(c.beep, c.sound, c.speech), c.type) << c.type;
    }
    // Values below 0 and above 7 give empty text and no parts.
    for (const TReminderType outside : {-1, 8}) {
        EXPECT_TRUE(TTodo::ReminderTypeText(outside).isEmpty()) << outside;
        EXPECT_FALSE(TTodo::ReminderHasBeep(outside) || TTodo::ReminderHasSound(outside) ||
                     TTodo::ReminderHasSpeech(outside))
            << outside;
    }
}

TEST(TodoColumns, FillColumnNames)
{
    TNamedValueList withNone;
    FillColumnNames(withNone, true);
    // The list with the none entry has 23 items: the none entry with value -1 first, then the
    // column names from 0.
    ASSERT_EQ(withNone.size(), 23);
    EXPECT_EQ(withNone.front(), (TNamedValue{QStringLiteral("-- None -- "), -1}));
    EXPECT_EQ(withNone[1], (TNamedValue{QStringLiteral("OK"), 0}));

    TNamedValueList plain;
    FillColumnNames(plain, false);
    ASSERT_EQ(plain.size(), TodoColumnCount);
    for (int id = 0; id < TodoColumnCount; ++id) {
        EXPECT_EQ(plain[id].Value, id);
        EXPECT_EQ(plain[id].Name, TodoColumnNames[id]);
    }
    EXPECT_EQ(plain[TodoColumn::Completed].Name, QStringLiteral("OK"));
    EXPECT_EQ(plain[TodoColumn::Percent].Name, QStringLiteral("%"));
    EXPECT_EQ(plain[TodoColumn::DaysLeft].Name, QStringLiteral("Days Left"));
    EXPECT_EQ(plain[TodoColumn::Recurring].Name, QStringLiteral("Re"));
}

TEST(TodoFormatSettings, LongTimesUseTheShortFormat)
{
    // The settings are initialised before they are read.
    InitTodoFormatSettings();
    const TTodoFormatSettings& settings = TodoFormatSettings();
    EXPECT_EQ(settings.Locale.name(), QStringLiteral("en_US"));
    EXPECT_EQ(settings.ShortDateFormat, QLocale::system().dateFormat(QLocale::ShortFormat));
    // The long time format is the short one, so program times never show seconds, unlike the
    // system's long format.
    EXPECT_EQ(settings.LongTimeFormat, settings.ShortTimeFormat);
    EXPECT_FALSE(settings.LongTimeFormat.contains(QLatin1Char('s')));
    EXPECT_NE(QLocale::system().timeFormat(QLocale::LongFormat), settings.LongTimeFormat)
        << "the system long format carries seconds, the program's does not";
}

TEST(TaskBuilder, BuildsALinkedTree)
{
    TaskOwner owner;
    // The root A has children B and D, with C under B, and D takes the explicit ID 10. E is built
    // on its own afterwards into the same owner.
    TTodo* root = TaskBuilder()
                      .title(QStringLiteral("A"))
                      .status(TodoStatus::Open)
                      .child(TaskBuilder().title(QStringLiteral("B")).child(TaskBuilder().title(QStringLiteral("C"))))
                      .child(TaskBuilder().id(10).title(QStringLiteral("D")))
                      .build(owner);
    TTodo* next = TaskBuilder().title(QStringLiteral("E")).build(owner);

    ASSERT_EQ(owner.Tasks.size(), 5u);
    TTodo* b = owner.findByTitle(QStringLiteral("B"));
    TTodo* c = owner.findByTitle(QStringLiteral("C"));
    TTodo* d = owner.find(10);
    ASSERT_TRUE(b && c && d);
    // Automatic IDs start at 1, and each child's ParentID points to the task it was passed to.
    EXPECT_EQ(root->ID, 1);
    EXPECT_EQ(root->StatusID, TodoStatus::Open);
    EXPECT_EQ(root->ParentID, 0);
    EXPECT_EQ(b->ParentID, root->ID);
    EXPECT_EQ(c->ParentID, b->ID);
    EXPECT_EQ(d->ParentID, root->ID);
    EXPECT_EQ(next->ID, 11) << "automatic IDs continue above an explicit one";
    EXPECT_EQ(std::vector<TTodo*>(root->Children.begin(), root->Children.end()), (std::vector<TTodo*>{b, d}));
    EXPECT_EQ(b->Children.IndexOf(c), 0);
    // E, the fifth task built into owner, is expected at SortIndex 4.
    EXPECT_EQ(next->SortIndex, 4);
}
