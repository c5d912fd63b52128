// Recurring templates as the running program meets them: tasks and templates
// in the real tables, instances made by the application object's timer pass,
// and the rows the tree is built from.
#include "data/NexusDbHandler.h"
#include "data/TodoAppHandler.h"
#include "data/TodoFilter.h"
#include "library/core/Clock.h"
#include "tests/data/AppHandlerTestSupport.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestDates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const QString Live = QLatin1String(TodoTable::Live);
const QString Archive = QLatin1String(TodoTable::Archive);

// Tuesday 10 March 2026; templates due daily from 09:00 show three days ahead.
const TDateTime Today9 = At(2026, 3, 10, 9);

class TemplateTimerPass : public testing::Test {
protected:
    TemplateTimerPass()
    {
        Host.Program = Folders.Program();
        App = TTodoAppHandler::Create(Host, Services.Services());
        Options().ViewTemplates = false;
    }

    TTdAppOptions& Options() { return App->FOptions->Options; }

    // A task of the list shown, written to its table, under parent when given.
    TTodo& Add(const QString& title, TTodo* parent = nullptr, const std::function<void(TTodo&)>& change = {})
    {
        TTodo& task = *App->FTodos->List().AddNew();
        task.Title = title;
        task.StatusID = TodoStatus::Open;
        if (parent) {
            task.ParentID = parent->ID;
            parent->Children.Append(&task);
        }
        if (change)
            change(task);
        App->FTodos->DbInsert(task, App->FTodos->GetTableName(), true);
        App->FTodos->List().Reindex(task);
        return task;
    }

    // A daily template that is due today and has made nothing yet.
    TTodo& AddTemplate(const QString& title, TTodo* parent = nullptr, bool singleInstance = false)
    {
        return Add(title, parent, [singleInstance](TTodo& t) {
            t.SetIsTemplate(true);
            t.SetSingleInstance(singleInstance);
            t.TemplateDueMode = 0;
            t.TemplateDueFactor = 1;
            t.TemplateShowFactor = 0;
            t.TemplateFirstDate = Today9;
            t.TemplateLastDate = At(2027, 1, 1);
        });
    }

    TTodo& TemplateNamed(const QString& title) const
    {
        for (const auto& task : App->FTodos->List().Tasks())
            if (task->Title == title && task->GetIsTemplate())
                return *task;
        throw std::runtime_error("no such template");
    }

    std::vector<TTodo*> Instances(const QString& title) const
    {
        std::vector<TTodo*> found;
        for (const auto& task : App->FTodos->List().Tasks())
            if (task->Title == title && !task->GetIsTemplate())
                found.push_back(task.get());
        return found;
    }

    int RowsIn(const QString& table)
    {
        TDbQuery count = App->FNexusDb->Query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        return count.Next() ? count.ColumnInt(0) : -1;
    }

    std::int32_t TemplateReferenceOf(const QString& table, std::int32_t id)
    {
        TDbQuery row = App->FNexusDb->Query(
            QStringLiteral("SELECT nTdoClonedFromTemplateID FROM %1 WHERE nTdoID=?").arg(table));
        row.Bind(id);
        return row.Next() ? row.ColumnInt(0) : -1;
    }

    // What the tree shows of a tab: its rows, each indented by its depth, as
    // the tree builds them from the view and the children; a row the filter
    // hides takes its whole branch with it.
    std::vector<QString> ShownRows(TGroupMode mode, std::int32_t groupID)
    {
        TTodoHandler& todos = *App->FTodos;
        std::vector<QString> rows;
        const std::function<void(TTodo&, int)> walk = [&](TTodo& task, int depth) {
            if (!TodoMatchesFilter(task, Options()))
                return;
            rows.push_back(QString(depth * 2, QLatin1Char(' ')) + task.Title);
            for (int i = 0; i < todos.ChildCount(task, mode, groupID, Options().ExtraAllTab); ++i)
                walk(*todos.GetChild(task, mode, groupID, i, Options().ExtraAllTab), depth + 1);
        };
        const int count = todos.BuildView(mode, groupID, Options().ExtraAllTab, Options().ViewTemplates);
        for (int i = 0; i < count; ++i)
            walk(*todos.GetViewTodo(i), 0);
        return rows;
    }

    Clock::Pinned Clock{Today9};
    AppFolders Folders;
    FakeAppHost Host;
    FakeAppServices Services;
    std::unique_ptr<TTodoAppHandler> App;
};

} // namespace

TEST_F(TemplateTimerPass, TasksUnderHiddenTemplatesShowAtTheirNearestShownAncestor)
{
    TTodo& project = Add(QStringLiteral("Project"));
    TTodo& weekly = AddTemplate(QStringLiteral("Weekly review"));
    AddTemplate(QStringLiteral("Daily stand-up"), &weekly);
    TTodo& checklist = AddTemplate(QStringLiteral("Checklist"), &project);
    Add(QStringLiteral("Dragged under a template"), &checklist);

    App->TimerTick();
    ASSERT_EQ(Instances(QStringLiteral("Daily stand-up")).size(), 1u);
    EXPECT_EQ(Instances(QStringLiteral("Daily stand-up"))[0]->ParentID, weekly.ID) << "hangs under the outer template";
    EXPECT_EQ(Host.TreeRefreshes, 1);

    // Templates hidden: nothing that passes the filter is lost with them.
    EXPECT_THAT(ShownRows(GroupMode::None, 0),
                ElementsAre("Project", "  Dragged under a template", "  Checklist", "Weekly review",
                            "Daily stand-up"));
    EXPECT_THAT(ShownRows(GroupMode::Status, TodoStatus::Open),
                ElementsAre("Project", "  Dragged under a template", "  Checklist", "Weekly review",
                            "Daily stand-up"));

    // In another group than the ancestor it shows under, it is a row of its own group's tab.
    TTodo& dragged = *Instances(QStringLiteral("Dragged under a template"))[0];
    dragged.StatusID = TodoStatus::Created;
    EXPECT_THAT(ShownRows(GroupMode::Status, TodoStatus::Created), ElementsAre("Dragged under a template"));
    EXPECT_THAT(ShownRows(GroupMode::Status, TodoStatus::Open),
                ElementsAre("Project", "  Checklist", "Weekly review", "Daily stand-up"));
    dragged.StatusID = TodoStatus::Open;

    // Templates shown: every task sits under its own parent again.
    Options().ViewTemplates = true;
    EXPECT_THAT(ShownRows(GroupMode::None, 0),
                ElementsAre("Project", "  Checklist", "    Dragged under a template", "  Checklist",
                            "Weekly review", "  Daily stand-up", "  Daily stand-up", "Weekly review"));
}

TEST_F(TemplateTimerPass, ATemplateArchivedAndRestoredKeepsTheTasksItMade)
{
    // Live and archive identifiers part ways.
    for (const char* errand : {"Post a letter", "Buy bread", "Book a table"})
        Add(QString::fromUtf8(errand));
    TTodo& templ = AddTemplate(QStringLiteral("Pay the rent"), nullptr, true);
    App->TimerTick();
    ASSERT_EQ(Instances(QStringLiteral("Pay the rent")).size(), 1u);
    const std::int32_t openInstance = Instances(QStringLiteral("Pay the rent"))[0]->ID;

    // A second template's finished instance goes to the archive beside it.
    TTodo& other = AddTemplate(QStringLiteral("Water the plants"));
    App->TimerTick();
    TTodo& finished = *Instances(QStringLiteral("Water the plants"))[0];
    for (TTodo* done : {&templ, &other, &finished}) {
        done->SetStatus(TodoStatus::OK);
        App->FTodos->DbUpdate(*done);
    }
    ASSERT_EQ(App->ArchiveDoneTasks(), 3);

    App->SwitchArchiveView(true);
    TTodo& archivedTemplate = TemplateNamed(QStringLiteral("Pay the rent"));
    EXPECT_EQ(TemplateReferenceOf(Live, openInstance), archivedTemplate.ID) << "follows its template into the archive";
    App->FTodos->RestoreTask(archivedTemplate);
    App->FTodos->RestoreTask(TemplateNamed(QStringLiteral("Water the plants")));
    App->SwitchArchiveView(false);

    TTodo& restored = TemplateNamed(QStringLiteral("Pay the rent"));
    restored.SetStatus(TodoStatus::Open);
    App->FTodos->DbUpdate(restored);
    EXPECT_EQ(TemplateReferenceOf(Live, openInstance), restored.ID);
    const std::int32_t restoredOther = TemplateNamed(QStringLiteral("Water the plants")).ID;
    App->SwitchArchiveView(true);
    ASSERT_EQ(App->FTodos->List().Count(), 1);
    EXPECT_EQ(App->FTodos->List().Items(0)->ClonedFromTemplateID, restoredOther) << "the archived instance follows too";
    App->SwitchArchiveView(false);

    // The next day: the open instance still holds the single-instance template back.
    Clock.set(Today9 + 1.0);
    App->TimerTick();
    EXPECT_EQ(Instances(QStringLiteral("Pay the rent")).size(), 1u);
}

TEST_F(TemplateTimerPass, TemplatesMakeTasksInTheLiveListOnlyWhateverIsShown)
{
    TTodo& archivedTemplate = AddTemplate(QStringLiteral("Old routine"));
    archivedTemplate.TemplateFirstDate = Today9 + 30.0; // nothing due before it is archived
    archivedTemplate.SetStatus(TodoStatus::OK);
    App->FTodos->DbUpdate(archivedTemplate);
    ASSERT_EQ(App->ArchiveDoneTasks(), 1);
    AddTemplate(QStringLiteral("Water the plants"));

    App->SwitchArchiveView(true);
    // Reopened in the archive view: it is kept for the record and makes nothing.
    TTodo& reopened = TemplateNamed(QStringLiteral("Old routine"));
    reopened.TemplateFirstDate = Today9;
    reopened.SetStatus(TodoStatus::Open);
    App->FTodos->DbUpdate(reopened);
    Host.TreeRefreshes = 0;

    App->TimerTick();
    Clock.set(Today9 + 1.0);
    App->TimerTick();

    EXPECT_EQ(RowsIn(Archive), 1);
    EXPECT_EQ(App->FTodos->List().Count(), 1);
    EXPECT_EQ(Host.TreeRefreshes, 0) << "the archive shown has not changed";

    App->SwitchArchiveView(false);
    EXPECT_EQ(Instances(QStringLiteral("Water the plants")).size(), 2u) << "the live template went on meanwhile";
    EXPECT_THAT(Instances(QStringLiteral("Old routine")), IsEmpty());
}

TEST_F(TemplateTimerPass, WhileTheArchiveIsShownUnfinishedSingleInstancesStillHoldTheirTemplatesBack)
{
    AddTemplate(QStringLiteral("Pay the rent"), nullptr, true);
    AddTemplate(QStringLiteral("Feed the cat"), nullptr, true);
    AddTemplate(QStringLiteral("Water the plants"), nullptr, true);
    AddTemplate(QStringLiteral("Daily stand-up"));
    TTodo& cancelled = AddTemplate(QStringLiteral("Old routine"));
    cancelled.SetStatus(TodoStatus::Cancelled);
    App->FTodos->DbUpdate(cancelled);
    App->TimerTick();
    const struct {
        const char* title;
        std::int32_t status;
    } answers[] = {{"Pay the rent", TodoStatus::Open}, {"Feed the cat", TodoStatus::Cancelled},
                   {"Water the plants", TodoStatus::OK}, {"Daily stand-up", TodoStatus::Open}};
    for (const auto& answer : answers) {
        const std::vector<TTodo*> made = Instances(QString::fromUtf8(answer.title));
        ASSERT_EQ(made.size(), 1u) << answer.title;
        made[0]->SetStatus(answer.status);
        App->FTodos->DbUpdate(*made[0]);
    }

    App->SwitchArchiveView(true);
    Clock.set(Today9 + 1.0);
    App->TimerTick();
    App->SwitchArchiveView(false);

    EXPECT_EQ(Instances(QStringLiteral("Pay the rent")).size(), 1u) << "an open instance holds it back";
    EXPECT_EQ(Instances(QStringLiteral("Feed the cat")).size(), 1u) << "so does a cancelled one";
    EXPECT_EQ(Instances(QStringLiteral("Water the plants")).size(), 2u) << "a done one lets the next come";
    EXPECT_EQ(Instances(QStringLiteral("Daily stand-up")).size(), 2u) << "not single: nothing holds it back";
    EXPECT_THAT(Instances(QStringLiteral("Old routine")), IsEmpty());
}

// A fault that fails every pass the same way is reported once; once a pass
// has gone through, the same fault is news again.
TEST_F(TemplateTimerPass, ALastingFaultGivesOneMessageOverManyPasses)
{
    AddTemplate(QStringLiteral("Pay the rent"));
    const QString refuse = QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Todos "
                                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    App->FNexusDb->Exec(refuse);
    for (int pass = 0; pass < 4; ++pass)
        App->TimerTick();
    ASSERT_EQ(Host.Errors.size(), 1u);
    EXPECT_TRUE(Host.Errors[0].contains(QLatin1String("disk full"))) << Host.Errors[0].toStdString();
    EXPECT_THAT(Instances(QStringLiteral("Pay the rent")), IsEmpty());

    App->FNexusDb->Exec(QStringLiteral("DROP TRIGGER Refuse"));
    App->TimerTick();
    EXPECT_EQ(Instances(QStringLiteral("Pay the rent")).size(), 1u);
    EXPECT_EQ(Host.Errors.size(), 1u);

    Clock.set(Today9 + 1.0);
    App->FNexusDb->Exec(refuse);
    App->TimerTick();
    App->TimerTick();
    EXPECT_EQ(Host.Errors.size(), 2u);
}

// A template's reminder settings serve its instances: the template raises no
// window of its own, whatever its hidden reminder time, so no answer can
// switch the series' reminders off; each instance has its own reminder.
TEST_F(TemplateTimerPass, ATemplatesReminderServesItsInstancesAndRaisesNoWindowOfItsOwn)
{
    Options().UseDTReminder = true;
    TTodo& templ = AddTemplate(QStringLiteral("Pay the rent"));
    templ.SetReminderActivated(true);
    templ.Reminder = Today9 - 1.0;
    App->FTodos->DbUpdate(templ);
    // Every window is answered "OK, I've got it", as the reminder window stores it.
    Host.OnReminder = [this](TTodo& task) {
        task.SetReminderActivated(false);
        task.SetReminderAccepted(true);
        task.Reminder = Clock::Now();
        App->FTodos->DbUpdate(task);
    };

    App->TimerTick();
    Clock.set(Today9 + 1.0 / TDateTime::MinutesPerDay);
    App->TimerTick();

    ASSERT_EQ(Instances(QStringLiteral("Pay the rent")).size(), 1u);
    const TTodo& instance = *Instances(QStringLiteral("Pay the rent"))[0];
    ASSERT_EQ(Host.Reminders.size(), 1u) << "the instance's reminder, and no window for the template";
    EXPECT_EQ(Host.Reminders[0].Todo, &instance);

    EXPECT_TRUE(templ.GetReminderActivated());
    EXPECT_FALSE(templ.GetReminderAccepted());
    TTodoHandler stored(*App->FNexusDb);
    stored.LoadAll();
    const TTodo* const storedTemplate = stored.List().FindByID(templ.ID);
    ASSERT_NE(storedTemplate, nullptr);
    EXPECT_TRUE(storedTemplate->GetReminderActivated());
    EXPECT_FALSE(storedTemplate->GetReminderAccepted());

    // The next day's instance is made with its reminder, too.
    Clock.set(Today9 + 1.0);
    App->TimerTick();
    ASSERT_EQ(Instances(QStringLiteral("Pay the rent")).size(), 2u);
    const TTodo& next = *Instances(QStringLiteral("Pay the rent"))[1];
    EXPECT_TRUE(next.GetReminderActivated());
    EXPECT_EQ(next.Reminder, next.Due);
    EXPECT_GT(next.Due, instance.Due);
}
