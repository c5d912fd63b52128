#include "data/Reminders.h"

#include "data/TodoAppHandler.h"
#include "data/TodoAppHost.h"
#include "library/core/Clock.h"

#include <QScopedValueRollback>

#include <stdexcept>
#include <string>
#include <utility>

bool ReminderIsDue(const TTodo& todo, TDateTime now)
{
    // A template's reminder settings serve the tasks it makes: it raises no
    // window of its own, so no answer can switch the series' reminders off.
    return todo.GetReminderActivated() && !todo.GetReminderAccepted() && now > todo.Reminder
           && !todo.IsCompleted() && !todo.GetIsTemplate();
}

void TTodoAppHandler::TimerTick() noexcept
{
    if (FBusy || !FStarted)
        return;
    // The flag stays set while an error is shown, so no pass runs under it.
    const QScopedValueRollback<bool> busy(FBusy, true);
    try {
        CheckReminders();
        CreateDueTemplateInstances();
        FTimerFault.clear();
    } catch (const std::exception& error) {
        ReportTimerFault(error);
    } catch (...) {
        ReportTimerFault(std::runtime_error("An unknown error ended the timer pass."));
    }
}

void TTodoAppHandler::ReportTimerFault(const std::exception& error) noexcept
{
    // A lasting fault fails every pass the same way: the user hears of it
    // once, and again only after a pass has gone through or the fault changed.
    try {
        std::string fault = error.what();
        if (fault == FTimerFault)
            return;
        FTimerFault = std::move(fault);
    } catch (...) {
    }
    ReportError(error);
}

void TTodoAppHandler::CreateDueTemplateInstances()
{
    if (FTodos->GetTableName() == QLatin1String(TodoTable::Live)) {
        if (FTodos->CreateDueTemplateInstances() > 0)
            FHost.RefreshTree();
        return;
    }
    // Templates make their instances in the live task list only. While the
    // archive is shown the live tasks are not held: the pass reads what it
    // needs of them, and the instances reach the window when it shows the
    // live tasks again, which reads them anew.
    TTodoHandler live(*FNexusDb);
    live.LoadTemplatePassTasks();
    live.CreateDueTemplateInstances();
}

void TTodoAppHandler::CheckReminders()
{
    if (!FOptions->Options.UseDTReminder)
        return;
    // Reading the clock looks at the system's time-zone file, too dear to do
    // for every task: it is read once for the pass and again after each
    // reminder window, which may have stayed open for minutes.
    TDateTime now = Clock::Now();
    // The list is asked for its length at every step: a reminder window runs
    // a message loop of its own, during which the list may change.
    for (int i = 0; i < FTodos->List().Count(); ++i) {
        TTodo& todo = *FTodos->List().Items(i);
        if (!ReminderIsDue(todo, now))
            continue;
        // In memory only; the reminder window stores the task with its answer.
        todo.SetReminderGiven(true);
        FHost.ShowReminder(*FTodos, todo, FOptions->Options.DefaultRepeatReminderInMins);
        now = Clock::Now();
    }
}
