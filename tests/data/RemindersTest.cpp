/*
 * Tests when a task's reminder is due and how the application handler's reminder pass shows due
 * tasks through a fake host. ReminderIsDue is checked on its own against given times. The fixture
 * builds a started TTodoAppHandler over fake folders, host and services, writes tasks with
 * activated reminders to the live table, and then drives CheckReminders or TimerTick while the
 * host records each window. The host's OnReminder and OnError callbacks run while a window is
 * open, which lets tests move the clock, change the list, re-enter the timer or throw in the
 * middle of a pass.
 */
#include "data/Reminders.h"
#include "data/TodoAppHandler.h"
#include "library/core/Clock.h"
#include "tests/data/AppHandlerTestSupport.h"
#include "tests/support/QStringPrinter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Every test time falls on one fixed day, so cases differ only in the time of day.
TDateTime At(int hour, int minute, int second = 0)
{
    return TDateTime::fromDateTime(QDate(2026, 3, 10), QTime(hour, minute, second));
}

const TDateTime ReminderTime = At(14, 10);

// A started application object with the clock pinned one second after the reminder time.
class Reminders : public testing::Test {
protected:
    Reminders()
    {
        Host.Program = Folders.Program();
        App = TTodoAppHandler::Create(Host, Services.Services());
        // Each shown window records this as DefaultMinutes, so the 45 checked later proves the
        // option reaches the host.
        App->FOptions->Options.DefaultRepeatReminderInMins = 45;
    }

    // A task with an activated reminder at ReminderTime, written to the table.
    TTodo& AddReminder(const QString& title, const std::function<void(TTodo&)>& change = {})
    {
        TTodo& task = *App->FTodos->List().AddNew();
        task.Title = title;
        task.StatusID = TodoStatus::Open;
        task.Reminder = ReminderTime;
        task.SetReminderActivated(true);
        if (change)
            change(task);
        // The task is written with a new identifier and then reindexed, so the pass sees it as a
        // stored task in the list.
        App->FTodos->DbInsert(task, QLatin1String(TodoTable::Live), true);
        App->FTodos->List().Reindex(task);
        return task;
    }

    std::vector<QString> ShownTitles() const
    {
        std::vector<QString> titles;
        for (const auto& shown : Host.Reminders)
            titles.push_back(shown.Title);
        return titles;
    }

    // Clock is declared first, so it is pinned before the handler is built. 1.0 / SecondsPerDay is
    // one second in TDateTime's day units, so the default time is 14:10:01 and an unchanged
    // reminder is already due.
    Clock::Pinned Clock{ReminderTime + 1.0 / TDateTime::SecondsPerDay};
    AppFolders Folders;
    FakeAppHost Host;
    FakeAppServices Services;
    std::unique_ptr<TTodoAppHandler> App;
};

} // namespace

TEST(ReminderIsDue, OnlyAnActivatedUnacceptedOpenReminderWhoseTimeHasPassed)
{
    const struct {
        const char* name;
        std::function<void(TTodo&)> change;
        TDateTime now;
        bool due;
    } cases[] = {
        {"one second after", {}, At(14, 10, 1), true},
        {"at the reminder time to the second", {}, At(14, 10), false},
        {"before", {}, At(14, 9, 59), false},
        {"switched off", [](TTodo& t) { t.SetReminderActivated(false); }, At(15, 0), false},
        {"accepted", [](TTodo& t) { t.SetReminderAccepted(true); }, At(15, 0), false},
        {"given but not answered", [](TTodo& t) { t.SetReminderGiven(true); }, At(15, 0), true},
        {"cancelled", [](TTodo& t) { t.StatusID = TodoStatus::Cancelled; }, At(15, 0), false},
        {"done", [](TTodo& t) { t.StatusID = TodoStatus::OK; }, At(15, 0), false},
        // A template's reminder serves its instances.
        {"a template", [](TTodo& t) { t.SetIsTemplate(true); }, At(15, 0), false},
    };
    for (const auto& c : cases) {
        TTodo task;
        task.StatusID = TodoStatus::Open;
        task.Reminder = ReminderTime;
        task.SetReminderActivated(true);
        if (c.change)
            c.change(task);
        EXPECT_EQ(ReminderIsDue(task, c.now), c.due) << c.name;
    }
}

TEST_F(Reminders, DueOneSecondAfterTheReminderTimeNotAtIt)
{
    TTodo& task = AddReminder(QStringLiteral("Call the bank"));
    // At exactly 14:10:00 nothing is shown and the task is not marked as given.
    Clock.set(ReminderTime);
    App->CheckReminders();
    EXPECT_THAT(Host.Reminders, IsEmpty());
    EXPECT_FALSE(task.GetReminderGiven());

    Clock.advance(1.0 / TDateTime::SecondsPerDay);
    App->CheckReminders();
    ASSERT_EQ(Host.Reminders.size(), 1u);
    EXPECT_EQ(Host.Reminders[0].Todo, &task);
    // The window must carry the task handler, so that the answer given in it reaches the task
    // table.
    EXPECT_EQ(Host.Reminders[0].Handler, App->FTodos.get());
    EXPECT_EQ(Host.Reminders[0].DefaultMinutes, 45);
    EXPECT_TRUE(task.GetReminderGiven());
}

TEST_F(Reminders, DueTasksShowOneWindowEachInListOrder)
{
    AddReminder(QStringLiteral("first"));
    // The done task and the template are written but must be skipped by the pass.
    AddReminder(QStringLiteral("done"), [](TTodo& t) { t.StatusID = TodoStatus::OK; });
    AddReminder(QStringLiteral("template"), [](TTodo& t) { t.SetIsTemplate(true); });
    AddReminder(QStringLiteral("second"));

    App->CheckReminders();
    EXPECT_THAT(ShownTitles(), ElementsAre("first", "second"));

    // Neither accepted nor snoozed: they come back at the next pass.
    App->CheckReminders();
    // Two windows from the first pass plus the same two again, since neither window accepted or
    // snoozed its task.
    EXPECT_EQ(Host.Reminders.size(), 4u);
}

TEST_F(Reminders, ATaskThatFallsDueWhileAWindowIsOpenIsShownInTheSamePass)
{
    AddReminder(QStringLiteral("first"));
    // 5.0 / MinutesPerDay is five minutes, so this reminder is at 14:15. The next task's reminder
    // is a whole day later.
    AddReminder(QStringLiteral("later"), [](TTodo& t) { t.Reminder = ReminderTime + 5.0 / TDateTime::MinutesPerDay; });
    AddReminder(QStringLiteral("not yet"), [](TTodo& t) { t.Reminder = ReminderTime + 1.0; });
    // The user leaves the first window open for ten minutes.
    Host.OnReminder = [this](TTodo&) { Clock.advance(10.0 / TDateTime::MinutesPerDay); };

    // The pass starts at 14:10:01 and shows "first". That window moves the clock to 14:20:01, past
    // 14:15, so the pass sees "later" as due too, but not the task a day away.
    App->CheckReminders();

    EXPECT_THAT(ShownTitles(), ElementsAre("first", "later"));
}

TEST_F(Reminders, ThePassReadsTheClockOnceAndAgainAfterEachWindowWhateverTheLength)
{
    // Reading the clock looks at the system's time-zone file, so every task
    // reading it again would stall a long list.
    for (int i = 0; i < 20; ++i)
        AddReminder(QStringLiteral("later %1").arg(i), [](TTodo& t) { t.Reminder = ReminderTime + 1.0; });
    AddReminder(QStringLiteral("due"));
    AddReminder(QStringLiteral("switched off"), [](TTodo& t) { t.SetReminderActivated(false); });

    int readings = 0;
    {
        const Clock::Pinned counted(Clock::Now());
        // The counting source always returns the same time, so the count depends only on how often
        // the clock is read.
        Clock::setSource([&readings, now = Clock::Now()] {
            ++readings;
            return now;
        });
        App->CheckReminders();
    }

    EXPECT_THAT(ShownTitles(), ElementsAre("due"));
    // 22 tasks but only two readings. A reading per task would give far more than two.
    EXPECT_EQ(readings, 2) << "once for the pass, once after the window";
}

TEST_F(Reminders, NothingIsRaisedWithTheReminderFieldSwitchedOff)
{
    AddReminder(QStringLiteral("due"));
    // With the reminder field off, the pass raises nothing even though the task is due.
    App->FOptions->Options.UseDTReminder = false;
    App->CheckReminders();
    EXPECT_THAT(Host.Reminders, IsEmpty());
}

TEST_F(Reminders, TheListMayChangeWhileAWindowIsOpen)
{
    AddReminder(QStringLiteral("first"));
    AddReminder(QStringLiteral("second"));
    AddReminder(QStringLiteral("third"));

    // The first window's loop lets the last two tasks go and a new due one come.
    Host.OnReminder = [this](TTodo& shown) {
        if (shown.Title != QLatin1String("first"))
            return;
        TTodoList& list = App->FTodos->List();
        // Index 2 is removed before index 1, so the first removal does not shift the second task's
        // index.
        list.Remove(list.Items(2));
        list.Remove(list.Items(1));
        AddReminder(QStringLiteral("added"));
    };
    App->CheckReminders();
    // "second" and "third" are gone before the pass reaches them, and the task added during the
    // window is still found in the same pass.
    EXPECT_THAT(ShownTitles(), ElementsAre("first", "added"));

    Host.Reminders.clear();
    Host.OnReminder = [this](TTodo&) {
        TTodoList& list = App->FTodos->List();
        // This window empties the whole list, including the task it is showing.
        while (list.Count() > 0)
            list.Remove(list.Items(0));
    };
    AddReminder(QStringLiteral("last"));
    App->CheckReminders();
    EXPECT_EQ(Host.Reminders.size(), 1u) << "the pass ends with the emptied list";
}

TEST_F(Reminders, TimerPassHoldsTheBusyFlagAndKeepsNestedPassesOut)
{
    AddReminder(QStringLiteral("due"));
    std::vector<bool> busyDuringWindow;
    Host.OnReminder = [&](TTodo&) {
        busyDuringWindow.push_back(App->FBusy);
        // Re-entering TimerTick while the window is open must neither show the task again nor
        // clear FBusy early.
        App->TimerTick(); // a timer event delivered by the window's own loop
    };

    App->TimerTick();

    EXPECT_THAT(busyDuringWindow, ElementsAre(true));
    EXPECT_EQ(Host.Reminders.size(), 1u);
    EXPECT_FALSE(App->FBusy);

    // When a caller already holds FBusy, the tick skips its reminder pass altogether.
    App->FBusy = true; // a task editor is open
    App->TimerTick();
    EXPECT_EQ(Host.Reminders.size(), 1u);
}

TEST_F(Reminders, AnErrorEndsThePassGoesToTheHostAndTheNextPassRuns)
{
    AddReminder(QStringLiteral("due"));
    Host.OnReminder = [](TTodo&) { throw std::runtime_error("window failed"); };
    std::vector<bool> busyDuringError;
    Host.OnError = [&] { busyDuringError.push_back(App->FBusy); };

    // TimerTick catches the error and passes it to the host, so it never escapes the timer event.
    EXPECT_NO_THROW(App->TimerTick());

    EXPECT_THAT(Host.Errors, ElementsAre("window failed"));
    EXPECT_THAT(busyDuringError, ElementsAre(true)) << "no second pass while the error is shown";
    EXPECT_FALSE(App->FBusy);

    Host.OnReminder = nullptr;
    App->TimerTick();
    // The failed window was still recorded, so a working second pass makes two in all.
    EXPECT_EQ(Host.Reminders.size(), 2u);
}

TEST_F(Reminders, TemplateInstancesRefreshTheTreeOnlyWhenSomeWereMade)
{
    // With no templates, a tick makes no instances and so does not refresh the tree.
    App->TimerTick();
    EXPECT_EQ(Host.TreeRefreshes, 0);

    TTodo& templ = *App->FTodos->List().AddNew();
    templ.Title = QStringLiteral("Water the plants");
    templ.SetIsTemplate(true);
    templ.TemplateFirstDate = At(9, 0);
    // TDateTime counts in days, so the template runs from 09:00, before the pinned time, to 300
    // days later.
    templ.TemplateLastDate = At(9, 0) + 300;
    App->FTodos->DbInsert(templ, QLatin1String(TodoTable::Live), true);
    App->FTodos->List().Reindex(templ);

    App->TimerTick();
    EXPECT_EQ(Host.TreeRefreshes, 1);
    // The template made at least one instance, so the list holds more than the template itself.
    EXPECT_GT(App->FTodos->List().Count(), 1);
    App->TimerTick();
    EXPECT_EQ(Host.TreeRefreshes, 1) << "nothing new, the tree is left alone";
}
