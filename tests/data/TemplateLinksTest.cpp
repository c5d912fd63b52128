// The link from a template's instance to its template names one template,
// whichever table each of them is in, on a database written before the two
// task tables shared their identifiers: its archive numbered its rows on its
// own, so archived and live identifiers collide.
#include "data/NexusDbHandler.h"
#include "data/TodoAppHandler.h"
#include "library/core/Clock.h"
#include "tests/data/AppHandlerTestSupport.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestDates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

using testing::UnorderedElementsAreArray;

namespace {

const QString Live = QLatin1String(TodoTable::Live);
const QString Archive = QLatin1String(TodoTable::Archive);

const TDateTime Today9 = At(2026, 3, 10, 9);
const QString Plants = QStringLiteral("Water the plants");
const QString Rent = QStringLiteral("Pay the rent");
const QString Routine = QStringLiteral("Old routine");

// A row of the database as an earlier version left it.
TTodo& Row(std::vector<std::unique_ptr<TTodo>>& rows, std::int32_t id, const QString& title, std::int32_t status,
           const std::function<void(TTodo&)>& change = {})
{
    auto task = std::make_unique<TTodo>();
    task->ID = id;
    task->Title = title;
    task->SetStatus(status);
    task->Created = Today9;
    if (change)
        change(*task);
    rows.push_back(std::move(task));
    return *rows.back();
}

// A daily single-instance template that made its instance due today.
void SingleInstanceTemplate(TTodo& t)
{
    t.SetIsTemplate(true);
    t.SetSingleInstance(true);
    t.TemplateDueMode = 0;
    t.TemplateDueFactor = 1;
    t.TemplateShowFactor = 0;
    t.TemplateFirstDate = Today9;
    t.TemplateLastDate = At(2027, 1, 1);
    t.TemplateLastDueDateCreated = Today9;
}

std::function<void(TTodo&)> InstanceOf(std::int32_t templateID)
{
    return [templateID](TTodo& t) {
        t.SetFromTemplate(true);
        t.SetSingleInstance(true);
        t.ClonedFromTemplateID = templateID;
        t.Due = Today9;
    };
}

class TemplateLinks : public testing::Test {
public:
    TemplateLinks()
    {
        Host.Program = Folders.Program();
        // The first start makes the settings and the empty tables.
        const QString folder = TTodoAppHandler::Create(Host, Services.Services())->FOptions->Options.DatabaseFolder;
        WriteEarlierDatabase(folder);
        App = TTodoAppHandler::Create(Host, Services.Services());
    }

    // Live: two errands, the templates "Water the plants" (3) and "Pay the
    // rent" (4), a finished instance of the first (5), an open one of the
    // second (6), and an open instance (7) of an archived template.
    // Archive, numbered on its own: that template "Old routine" (1) and a
    // finished instance of it (2). Archiving the next task there would
    // give it 3, the live number of "Water the plants".
    static void WriteEarlierDatabase(const QString& folder)
    {
        std::vector<std::unique_ptr<TTodo>> live;
        Row(live, 1, QStringLiteral("Post a letter"), TodoStatus::Open);
        Row(live, 2, QStringLiteral("Buy bread"), TodoStatus::Open);
        Row(live, 3, Plants, TodoStatus::Open, SingleInstanceTemplate);
        Row(live, 4, Rent, TodoStatus::Open, SingleInstanceTemplate);
        Row(live, 5, Plants, TodoStatus::OK, InstanceOf(3));
        Row(live, 6, Rent, TodoStatus::Open, InstanceOf(4));
        Row(live, 7, Routine, TodoStatus::Open, InstanceOf(1));
        std::vector<std::unique_ptr<TTodo>> archived;
        Row(archived, 1, Routine, TodoStatus::OK, SingleInstanceTemplate);
        Row(archived, 2, Routine, TodoStatus::OK, InstanceOf(1));

        TNexusDbHandler db(folder);
        TTodoHandler writer(db);
        for (const auto& task : live)
            writer.DbInsertWithID(*task, Live);
        for (const auto& task : archived)
            writer.DbInsertWithID(*task, Archive);
        db.Exec(QStringLiteral("PRAGMA user_version=0"));
    }

    // Every instance in either table with the templates its link names,
    // as "title@table -> title@table"; more than one template shows as a
    // list, none as "nothing".
    std::vector<QString> Links()
    {
        TNexusDbHandler& db = *App->FNexusDb;
        std::vector<QString> links;
        for (const QString& table : {Live, Archive}) {
            TDbQuery instances = db.Query(
                QStringLiteral("SELECT sTdoTitle,nTdoClonedFromTemplateID FROM %1 "
                               "WHERE nTdoClonedFromTemplateID<>0 AND (nTdoFlags & 16)=0")
                    .arg(table));
            while (instances.Next()) {
                QStringList named;
                for (const QString& templateTable : {Live, Archive}) {
                    TDbQuery templ = db.Query(
                        QStringLiteral("SELECT sTdoTitle FROM %1 WHERE nTdoID=? AND (nTdoFlags & 16)<>0")
                            .arg(templateTable));
                    templ.Bind(instances.ColumnInt(1));
                    while (templ.Next())
                        named << templ.ColumnString(0) + QLatin1Char('@') + templateTable;
                }
                links.push_back(instances.ColumnString(0) + QLatin1Char('@') + table + QStringLiteral(" -> ") +
                                (named.isEmpty() ? QStringLiteral("nothing") : named.join(QLatin1Char('|'))));
            }
        }
        return links;
    }

    TTodo& Task(const QString& title, bool isTemplate) const
    {
        for (const auto& task : App->FTodos->List().Tasks())
            if (task->Title == title && task->GetIsTemplate() == isTemplate)
                return *task;
        throw std::runtime_error("no such task: " + title.toStdString());
    }

    int InstancesOf(const QString& title) const
    {
        const auto& tasks = App->FTodos->List().Tasks();
        return static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [&](const auto& task) {
            return task->Title == title && !task->GetIsTemplate();
        }));
    }

    Clock::Pinned Clock{Today9};
    AppFolders Folders;
    FakeAppHost Host;
    FakeAppServices Services;
    std::unique_ptr<TTodoAppHandler> App;
};

QString Link(const QString& instance, const QString& instanceTable, const QString& templ, const QString& templateTable)
{
    return instance + QLatin1Char('@') + instanceTable + QStringLiteral(" -> ") + templ + QLatin1Char('@') +
           templateTable;
}

} // namespace

// Each step is a user's action, then the links as stored, then the next
// day's timer pass: a single-instance template makes a task there unless
// an open instance names it.
TEST_F(TemplateLinks, ArchivingAndRestoringATemplateKeepsEveryInstanceOnItsOwnTemplate)
{
    struct TStep {
        const char* Name;
        std::function<void(TemplateLinks&)> Action;
        std::vector<QString> Links;
        std::map<QString, int> MadeNextDay;
    };
    const QString oldRoutineLinks[] = {Link(Routine, Live, Routine, Archive), Link(Routine, Archive, Routine, Archive)};
    const std::vector<TStep> steps = {
        {"archive the finished template \"Pay the rent\"",
         [](TemplateLinks& t) {
             TTodo& rent = t.Task(Rent, true);
             rent.SetStatus(TodoStatus::OK);
             t.App->FTodos->DbUpdate(rent);
             ASSERT_EQ(t.App->FTodos->ArchiveTask(rent), 1);
         },
         {Link(Plants, Live, Plants, Live), Link(Rent, Live, Rent, Archive), oldRoutineLinks[0], oldRoutineLinks[1]},
         {{Plants, 1}, {Rent, 0}}},
        {"restore \"Pay the rent\" and open it again",
         [](TemplateLinks& t) {
             t.App->SwitchArchiveView(true);
             t.App->FTodos->RestoreTask(t.Task(Rent, true));
             t.App->SwitchArchiveView(false);
             TTodo& rent = t.Task(Rent, true);
             rent.SetStatus(TodoStatus::Open);
             t.App->FTodos->DbUpdate(rent);
         },
         {Link(Plants, Live, Plants, Live), Link(Plants, Live, Plants, Live), Link(Rent, Live, Rent, Live),
          oldRoutineLinks[0], oldRoutineLinks[1]},
         {{Plants, 0}, {Rent, 0}}},
        {"finish the instance of \"Pay the rent\" and archive every finished task",
         [](TemplateLinks& t) {
             TTodo& instance = t.Task(Rent, false);
             instance.SetStatus(TodoStatus::OK);
             t.App->FTodos->DbUpdate(instance);
             ASSERT_EQ(t.App->ArchiveDoneTasks(), 2);
         },
         {Link(Plants, Archive, Plants, Live), Link(Plants, Live, Plants, Live), Link(Rent, Archive, Rent, Live),
          oldRoutineLinks[0], oldRoutineLinks[1]},
         {{Plants, 0}, {Rent, 1}}},
    };

    TDateTime day = Today9;
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Action(*this);

        EXPECT_THAT(Links(), UnorderedElementsAreArray(step.Links));
        std::map<QString, int> before;
        for (const auto& [title, made] : step.MadeNextDay)
            before[title] = InstancesOf(title);
        day = day + 1.0;
        Clock.set(day);
        App->TimerTick();
        for (const auto& [title, made] : step.MadeNextDay)
            EXPECT_EQ(InstancesOf(title) - before[title], made) << "made by " << title.toStdString();
    }
}
