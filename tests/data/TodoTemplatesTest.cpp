/*
 * Tests TTodoHandler::CreateDueTemplateInstances end to end on a database in a temporary folder.
 * For each template whose show date has come, a pass inserts instance tasks and advances
 * TemplateLastDueDateCreated. The tests cover single-instance blocking, rules that yield no due
 * date, the fields an instance inherits across a reload, and rollback when the insert fails. The
 * TemplatePass fixture pins the clock and loads a handler. AddTemplate writes a daily template
 * from today 09:00, shown three days ahead, that each test adjusts through a callback before the
 * insert. Reload opens a second handler on the same database, so what reached the table is checked
 * apart from memory.
 */
#include "data/NexusDbHandler.h"
#include "tests/support/TestDates.h"
#include "data/Todo.h"
#include "data/TodoHandler.h"
#include "library/core/Clock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compares dates to the second without the weekday, which is enough as every time here falls on
// the minute.
std::string text(TDateTime value)
{
    return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
}

// Tuesday 10 March 2026, mid-morning; every time in these tests is on the
// minute, as the table stores it.
const TDateTime Now = At(2026, 3, 10, 10, 30);
const TDateTime Today9 = At(2026, 3, 10, 9);

// A task table in a fresh folder, with the clock pinned.
class TemplatePass : public testing::Test {
protected:
    // Runs after all members are initialised, so the clock is pinned and the database open before
    // the load.
    TemplatePass() { Handler->LoadAll(); }

    // A template written to the table: daily from today 09:00, shown three days ahead.
    TTodo& AddTemplate(const std::function<void(TTodo&)>& change = {})
    {
        TTodo& t = *Handler->List().AddNew();
        t.Title = QStringLiteral("Water the plants");
        t.SetIsTemplate(true);
        t.TemplateDueMode = 0;
        t.TemplateDueFactor = 1;
        t.TemplateShowFactor = 3;
        t.TemplateFirstDate = Today9;
        t.TemplateLastDate = At(2027, 1, 1);
        if (change)
            change(t);
        // The callback has already run, so the changed fields are the ones written to the table.
        Insert(t);
        return t;
    }

    void Insert(TTodo& task)
    {
        Handler->DbInsert(task, QString::fromLatin1(TodoTable::Live), true);
        // Reindexes after the insert has given the task its ID, so FindByID answers under the new
        // value.
        Handler->List().Reindex(task);
    }

    // An instance is a non-template task whose ClonedFromTemplateID is the template's ID. Results
    // come in the handler's list order, and the tests read back() as the latest one made.
    std::vector<TTodo*> InstancesOf(const TTodoHandler& handler, const TTodo& templ) const
    {
        std::vector<TTodo*> found;
        for (const auto& task : handler.List().Tasks())
            if (task->ClonedFromTemplateID == templ.ID && !task->GetIsTemplate())
                found.push_back(task.get());
        return found;
    }

    std::vector<TTodo*> InstancesOf(const TTodo& templ) const { return InstancesOf(*Handler, templ); }

    std::vector<std::string> DueDates(const std::vector<TTodo*>& tasks) const
    {
        std::vector<std::string> dates;
        for (const TTodo* task : tasks)
            dates.push_back(text(task->Due));
        return dates;
    }

    // A second handler on the same database, loaded from the table.
    std::unique_ptr<TTodoHandler> Reload()
    {
        auto handler = std::make_unique<TTodoHandler>(Db);
        handler->LoadAll();
        return handler;
    }

    // Members are built in declaration order: the clock is pinned first, and Dir exists before Db
    // takes its path. Handler is last, because it needs Db.
    Clock::Pinned Clock{Now};
    QTemporaryDir Dir;
    TNexusDbHandler Db{Dir.path()};
    std::unique_ptr<TTodoHandler> Handler = std::make_unique<TTodoHandler>(Db);
};

} // namespace

TEST_F(TemplatePass, CatchesUpEveryShowDateThatHasCome)
{
    // Worked example: factor 2 and now 10:30 on the 10th. Due 10th 09:00 shows on the 7th and due
    // 12th 09:00 on the 9th, so both are made. Due 14th shows on the 11th, which has not come yet.
    // Single instance is off, so both may stay open at once.
    TTodo& templ = AddTemplate([](TTodo& t) {
        t.TemplateDueFactor = 2;
        t.SetSingleInstance(false);
    });

    // Due today and in two days (shown yesterday); the one in four days shows tomorrow.
    EXPECT_EQ(Handler->CreateDueTemplateInstances(), 2);
    EXPECT_EQ(DueDates(InstancesOf(templ)),
              (std::vector<std::string>{text(Today9), text(At(2026, 3, 12, 9))}));
    EXPECT_EQ(text(templ.TemplateLastDueDateCreated), text(At(2026, 3, 12, 9)));
    // A second pass finds the next show date still in the future and makes nothing.
    EXPECT_EQ(Handler->CreateDueTemplateInstances(), 0);

    // One day on, the 11th has come, so the instance due on the 14th is made.
    Clock.advance(1);
    EXPECT_EQ(Handler->CreateDueTemplateInstances(), 1);
    EXPECT_EQ(DueDates(InstancesOf(templ)).back(), text(At(2026, 3, 14, 9)));

    // The progress is in the table: a restart goes on from it.
    auto reloaded = Reload();
    // The reloaded handler sees all three instances and the progress saved on the template, so it
    // makes none again.
    EXPECT_EQ(InstancesOf(*reloaded, templ).size(), 3u);
    EXPECT_EQ(reloaded->CreateDueTemplateInstances(), 0);
}

TEST_F(TemplatePass, OpenSingleInstanceBlocksTheNext)
{
    TTodo& templ = AddTemplate([](TTodo& t) { t.TemplateDueFactor = 2; });
    // Single instance is on by default, which the callback leaves as it is.
    ASSERT_TRUE(templ.GetSingleInstance());

    EXPECT_EQ(Handler->CreateDueTemplateInstances(), 1);
    ASSERT_EQ(InstancesOf(templ).size(), 1u);
    TTodo& first = *InstancesOf(templ).front();
    EXPECT_EQ(text(first.Due), text(Today9));

    // Cancelled still blocks here, although IsCompleted is true for it. Of the statuses tried,
    // only OK lets the next instance through.
    for (const std::int32_t status : {TodoStatus::Unknown, TodoStatus::Open, TodoStatus::Cancelled}) {
        SCOPED_TRACE(status);
        first.SetStatus(status);
        EXPECT_EQ(Handler->CreateDueTemplateInstances(), 0);
    }

    // Done at last: the next due date (two days on) is made, one per pass.
    first.SetStatus(TodoStatus::OK);
    // The next due date, the 12th, shows on the 9th, which has passed, and only that one is made
    // in the pass.
    EXPECT_EQ(Handler->CreateDueTemplateInstances(), 1);
    EXPECT_EQ(text(InstancesOf(templ).back()->Due), text(At(2026, 3, 12, 9)));
}

TEST_F(TemplatePass, RulesWithoutADueDateMakeNothing)
{
    // Each change leaves the template with no due date shown by now. For example, a first date of
    // the 14th at 09:00 is shown on the 11th, after now. The factor 0 case presets progress so the
    // pass starts from a run it has already made.
    const std::vector<std::pair<const char*, std::function<void(TTodo&)>>> cases = {
        {"factor 0", [](TTodo& t) { t.TemplateDueFactor = 0; t.TemplateLastDueDateCreated = At(2026, 3, 9, 9); }},
        {"weekly, empty mask", [](TTodo& t) { t.TemplateDueMode = 1; t.TemplateDueFlags = 0; }},
        {"monthly, empty mask", [](TTodo& t) { t.TemplateDueMode = 2; t.TemplateDueFlags = 0; }},
        {"cancelled template", [](TTodo& t) { t.StatusID = TodoStatus::Cancelled; }},
        {"last valid date yesterday", [](TTodo& t) { t.TemplateLastDate = At(2026, 3, 9, 23, 59); }},
        {"shown tomorrow", [](TTodo& t) { t.TemplateFirstDate = At(2026, 3, 14, 9); }},
        {"not a template", [](TTodo& t) { t.SetIsTemplate(false); }},
    };
    std::vector<TTodo*> templates;
    for (const auto& [name, change] : cases)
        templates.push_back(&AddTemplate(change));

    EXPECT_EQ(Handler->CreateDueTemplateInstances(), 0);
    // The list holds only the templates, so no instance was inserted.
    EXPECT_EQ(Handler->List().Count(), static_cast<int>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        // No pass moved any progress: the factor 0 template keeps its preset value and the others
        // stay at 0.0.
        EXPECT_EQ(templates[i]->TemplateLastDueDateCreated.value(), i == 0 ? At(2026, 3, 9, 9).value() : 0.0);
    }

    // A last valid date of today (any time of it) still allows today's due date.
    templates[4]->TemplateLastDate = At(2026, 3, 10);
    EXPECT_EQ(Handler->CreateDueTemplateInstances(), 1);
}

TEST_F(TemplatePass, InstanceSurvivesAReloadWithItsFields)
{
    TTodo& parent = *Handler->List().AddNew();
    parent.Title = QStringLiteral("Garden");
    Insert(parent);
    const TDateTime templateReminder = At(2026, 1, 5, 7);
    TTodo& reminded = AddTemplate([&](TTodo& t) {
        t.ParentID = parent.ID;
        t.Notes = QStringLiteral("The ones by the window");
        t.CatID = 3;
        t.RedFlag = true;
        t.ReminderType = 1;
        t.Reminder = templateReminder;
        t.SetReminderActivated(true);
        // With a reminder factor of 1, the instance's reminder is its due date less one day: 10th
        // 09:00 gives 9th 09:00.
        t.TemplateReminderFactor = 1;
    });
    // The template is linked under the parent by hand, so the test can check that the instance
    // joins the same child list after it.
    parent.Children.Append(&reminded);
    TTodo& silent = AddTemplate([&](TTodo& t) { t.Reminder = templateReminder; });

    ASSERT_EQ(Handler->CreateDueTemplateInstances(), 2);
    const std::int32_t instanceID = InstancesOf(reminded).front()->ID;
    // The instance is inserted after both templates were written, so its ID is above the second
    // template's.
    EXPECT_GT(instanceID, silent.ID);
    EXPECT_EQ(Handler->List().FindByID(instanceID), InstancesOf(reminded).front());
    EXPECT_EQ(parent.Children.Count, 2);
    EXPECT_EQ(parent.Children[1], InstancesOf(reminded).front());

    auto reloaded = Reload();
    const TTodo* instance = reloaded->List().FindByID(instanceID);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->GetFromTemplate());
    EXPECT_FALSE(instance->GetIsTemplate());
    EXPECT_TRUE(instance->GetReminderActivated());
    EXPECT_EQ(instance->ClonedFromTemplateID, reminded.ID);
    EXPECT_EQ(instance->Title, reminded.Title);
    EXPECT_EQ(instance->Notes, reminded.Notes);
    EXPECT_EQ(instance->CatID, 3);
    EXPECT_TRUE(instance->RedFlag);
    EXPECT_EQ(instance->ReminderType, 1);
    EXPECT_EQ(text(instance->Due), text(Today9));
    EXPECT_EQ(text(instance->Reminder), text(At(2026, 3, 9, 9)));
    // Created and Changed are both stamped with the pinned now when the instance is made.
    EXPECT_EQ(text(instance->Created), text(Now));
    EXPECT_EQ(text(instance->Changed), text(Now));
    // The instance carries its own due date as TemplateLastDueDateCreated, the same value written
    // to the template.
    EXPECT_EQ(text(instance->TemplateLastDueDateCreated), text(Today9));
    EXPECT_EQ(instance->ParentID, parent.ID);
    const TTodo* reloadedParent = reloaded->List().FindByID(parent.ID);
    ASSERT_NE(reloadedParent, nullptr);
    // The reloaded parent links the instance as a child, built from the ParentID read from the
    // table.
    EXPECT_NE(reloadedParent->Children.IndexOf(instance), -1);

    const TTodo* reloadedTemplate = reloaded->List().FindByID(reminded.ID);
    ASSERT_NE(reloadedTemplate, nullptr);
    EXPECT_EQ(text(reloadedTemplate->TemplateLastDueDateCreated), text(Today9));

    // Without the template's reminder switched on, the reminder time is inherited as it is.
    const std::vector<TTodo*> silentInstances = InstancesOf(*reloaded, silent);
    ASSERT_EQ(silentInstances.size(), 1u);
    EXPECT_EQ(text(silentInstances.front()->Reminder), text(templateReminder));
}

TEST_F(TemplatePass, FailedInsertLeavesTemplateAndListAsTheyWere)
{
    TTodo& templ = AddTemplate();
    const TDateTime changedBefore = templ.Changed;
    // One minute on, so a Changed stamp written during the failed pass would differ from
    // changedBefore.
    Clock.advance(1.0 / TDateTime::MinutesPerDay);
    Db.Exec(QStringLiteral("CREATE TRIGGER RefuseInsert BEFORE INSERT ON Todos "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));

    // The error reaches the caller, and the list, progress and Changed stamp must all be as they
    // were before the pass.
    EXPECT_THROW(Handler->CreateDueTemplateInstances(), EDatabaseError);
    EXPECT_EQ(Handler->List().Count(), 1);
    EXPECT_FALSE(templ.TemplateLastDueDateCreated.isSet());
    EXPECT_EQ(templ.Changed, changedBefore);
    {
        // Scoped so the second handler is gone before the trigger is dropped and the pass is
        // retried.
        auto reloaded = Reload();
        EXPECT_EQ(reloaded->List().Count(), 1);
        EXPECT_FALSE(reloaded->List().FindByID(templ.ID)->TemplateLastDueDateCreated.isSet());
        EXPECT_EQ(text(reloaded->List().FindByID(templ.ID)->Changed), text(changedBefore));
    }

    // The occurrence is not lost: once inserts work again it is made.
    Db.Exec(QStringLiteral("DROP TRIGGER RefuseInsert"));
    EXPECT_EQ(Handler->CreateDueTemplateInstances(), 1);
    EXPECT_EQ(DueDates(InstancesOf(templ)), std::vector<std::string>{text(Today9)});
}
