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
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <limits>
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

namespace {

// Every row of a task table as "id ^parent >template title", in identifier order.
QStringList StoredLinks(TNexusDbHandler& db, const QString& table)
{
    QStringList rows;
    TDbQuery query = db.Query(
        QStringLiteral("SELECT nTdoID,nTdoParentID,nTdoClonedFromTemplateID,sTdoTitle FROM %1 ORDER BY nTdoID")
            .arg(table));
    while (query.Next())
        rows << QStringLiteral("%1 ^%2 >%3 %4")
                    .arg(query.ColumnInt(0))
                    .arg(query.ColumnInt(1))
                    .arg(query.ColumnInt(2))
                    .arg(query.ColumnString(3));
    return rows;
}

// Both task tables with the given rows, under their own identifiers.
void WriteTables(TNexusDbHandler& db, const std::vector<std::unique_ptr<TTodo>>& live,
                 const std::vector<std::unique_ptr<TTodo>>& archived)
{
    TTodoHandler writer(db);
    writer.CreateTable();
    TArchiveHandler(db).CreateTable();
    for (const auto& task : live)
        writer.DbInsertWithID(*task, Live);
    for (const auto& task : archived)
        writer.DbInsertWithID(*task, Archive);
}

int UserVersion(TNexusDbHandler& db)
{
    TDbQuery version = db.Query(QStringLiteral("PRAGMA user_version"));
    return version.Next() ? version.ColumnInt(0) : -1;
}

} // namespace

// The carry-over of a database whose archive numbered its rows on its own:
// the live rows keep their identifiers, the colliding archived ones get new
// ones above every identifier given, and the links follow them. It runs
// whole or not at all, and once.
TEST(TemplateLinksCarryOver, ArchivedRowsThatShareALiveIdentifierAreRenumberedWithTheirLinks)
{
    const auto isTemplate = [](TTodo& t) { t.SetIsTemplate(true); };
    std::vector<std::unique_ptr<TTodo>> live;
    Row(live, 1, QStringLiteral("Weekly"), TodoStatus::Open, isTemplate);
    Row(live, 2, QStringLiteral("Weekly"), TodoStatus::Open, InstanceOf(1)); // the live template 1
    Row(live, 3, QStringLiteral("Errand"), TodoStatus::Open);
    Row(live, 4, QStringLiteral("Quarterly"), TodoStatus::Open, InstanceOf(3)); // live 3 is no template
    std::vector<std::unique_ptr<TTodo>> archived;
    Row(archived, 1, QStringLiteral("Monthly"), TodoStatus::OK, isTemplate);
    Row(archived, 2, QStringLiteral("Monthly"), TodoStatus::OK, InstanceOf(1)); // the archived template 1
    Row(archived, 3, QStringLiteral("Quarterly"), TodoStatus::OK, isTemplate);
    Row(archived, 5, QStringLiteral("Step"), TodoStatus::OK, [](TTodo& t) { t.ParentID = 1; });

    QTemporaryDir dir;
    TNexusDbHandler db(dir.path());
    WriteTables(db, live, archived);
    const QStringList liveBefore = StoredLinks(db, Live);
    const QStringList archiveBefore = StoredLinks(db, Archive);

    // A failure halfway leaves the database as it was, to be carried over at the next start.
    db.Exec(QStringLiteral("CREATE TRIGGER Sabotage BEFORE DELETE ON ArchivedTodos WHEN OLD.sTdoTitle='Quarterly' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(TTodoHandler(db).LoadAll(), EDatabaseError);
    EXPECT_EQ(StoredLinks(db, Live), liveBefore);
    EXPECT_EQ(StoredLinks(db, Archive), archiveBefore);
    EXPECT_EQ(UserVersion(db), 0);
    db.Exec(QStringLiteral("DROP TRIGGER Sabotage"));

    TTodoHandler(db).LoadAll();

    // The highest identifier given was the archive's 5: the colliding rows 1, 2 and 3 become 6, 7 and 8.
    EXPECT_EQ(StoredLinks(db, Live),
              QStringList({"1 ^0 >0 Weekly", "2 ^0 >1 Weekly", "3 ^0 >0 Errand", "4 ^0 >8 Quarterly"}));
    const QStringList carriedOver = {"5 ^6 >0 Step", "6 ^0 >0 Monthly", "7 ^0 >6 Monthly", "8 ^0 >0 Quarterly"};
    EXPECT_EQ(StoredLinks(db, Archive), carriedOver);

    TTodo added;
    TTodoHandler(db).DbInsert(added, Live, true);
    TArchiveHandler(db).LoadAll();
    EXPECT_EQ(StoredLinks(db, Archive), carriedOver) << "carried over once";
    EXPECT_EQ(StoredLinks(db, Live).last(), "9 ^0 >0 ") << "a new task takes the next identifier of both tables";
}

// The carry-over takes identifiers that no row has, whatever the sequences
// say: near the limit it takes free ones below it rather than refuse the
// tasks, and a sequence row that is missing or behind the largest
// identifier moves no row onto a live one. A new task then takes the next
// identifier of both tables, or at the limit the lowest free one.
TEST(TemplateLinksCarryOver, RenumberedRowsTakeFreeIdentifiersWhateverTheSequencesSay)
{
    constexpr std::int32_t NearLimit = std::numeric_limits<std::int32_t>::max() - 1;
    const struct {
        const char* Name;
        std::vector<std::int32_t> LiveIDs;
        const char* Edit;
        QStringList Archived; // after the carry-over
        std::int32_t Added;   // the next new task's identifier
    } cases[] = {
        {"one live row near the limit", {1, 2, 3, NearLimit}, "",
         {"4 ^2147483647 >0 Step", "5 ^0 >0 Other", "2147483647 ^0 >0 Project"}, 6},
        {"the live sequence row missing", {1, 2, 3, 4, 5}, "DELETE FROM sqlite_sequence WHERE name='Todos'",
         {"6 ^0 >0 Project", "7 ^6 >0 Step", "8 ^0 >0 Other"}, 9},
        {"the live sequence behind", {1, 2, 3, 4, 5}, "UPDATE sqlite_sequence SET seq=1 WHERE name='Todos'",
         {"6 ^0 >0 Project", "7 ^6 >0 Step", "8 ^0 >0 Other"}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<TTodo>> live;
        for (const std::int32_t id : c.LiveIDs)
            Row(live, id, QStringLiteral("Live %1").arg(id), TodoStatus::Open);
        std::vector<std::unique_ptr<TTodo>> archived;
        Row(archived, 1, QStringLiteral("Project"), TodoStatus::OK);
        Row(archived, 2, QStringLiteral("Step"), TodoStatus::OK, [](TTodo& t) { t.ParentID = 1; });
        Row(archived, 3, QStringLiteral("Other"), TodoStatus::OK);

        QTemporaryDir dir;
        TNexusDbHandler db(dir.path());
        WriteTables(db, live, archived);
        if (*c.Edit)
            db.Exec(QLatin1String(c.Edit));
        const QStringList liveBefore = StoredLinks(db, Live);

        TTodoHandler todos(db);
        try {
            todos.LoadAll();
        } catch (const EDatabaseError& error) {
            ADD_FAILURE() << "the tasks were refused: " << error.Message().toStdString();
            continue;
        }
        TArchiveHandler archive(db);
        archive.LoadAll();

        EXPECT_EQ(StoredLinks(db, Live), liveBefore);
        EXPECT_EQ(StoredLinks(db, Archive), c.Archived);
        EXPECT_EQ(todos.List().Count(), static_cast<int>(c.LiveIDs.size()));
        EXPECT_EQ(archive.List().Count(), 3);
        EXPECT_EQ(UserVersion(db), 1);

        TTodo added;
        todos.DbInsert(added, Live, true);
        EXPECT_EQ(added.ID, c.Added);
    }
}

// Near the limit, after the carry-over has taken free identifiers from the
// lowest up, every road that gives a task a new identifier takes them too,
// rather than refuse the task while about 2^31 identifiers are free. None
// takes one that a row has or a link names, nor one that a deleted task
// kept for undo will want back; the two tables never share one.
TEST(TemplateLinksCarryOver, NearTheLimitEveryNewTaskTakesTheLowestFreeIdentifier)
{
    constexpr std::int32_t NearLimit = std::numeric_limits<std::int32_t>::max() - 1;
    const Clock::Pinned clock(Today9);
    // Live: two errands, a daily template due today, one task near the
    // limit. Archive, numbered on its own: three tasks, carried over to
    // 2147483647, 4 and 5. The lowest identifier no row has and no link
    // names is then 6.
    const auto prepare = [](TNexusDbHandler& db) {
        std::vector<std::unique_ptr<TTodo>> live;
        Row(live, 1, QStringLiteral("Post a letter"), TodoStatus::Open);
        Row(live, 2, QStringLiteral("Buy bread"), TodoStatus::Open);
        Row(live, 3, Plants, TodoStatus::Open, [](TTodo& t) {
            SingleInstanceTemplate(t);
            t.TemplateLastDueDateCreated = TDateTime();
        });
        Row(live, NearLimit, QStringLiteral("Far up"), TodoStatus::Open);
        std::vector<std::unique_ptr<TTodo>> archived;
        Row(archived, 1, QStringLiteral("Project"), TodoStatus::OK);
        Row(archived, 2, QStringLiteral("Step"), TodoStatus::OK, [](TTodo& t) { t.ParentID = 1; });
        Row(archived, 3, QStringLiteral("Other"), TodoStatus::OK);
        WriteTables(db, live, archived);
    };
    const auto addTask = [](TTodoHandler& handler) {
        TTodo task;
        task.Title = QStringLiteral("New");
        handler.DbInsert(task, Live, true);
    };
    // As the timer pass does: it reads the live templates on a handler of its own.
    const auto makeInstanceWhileTheArchiveIsShown = [](TArchiveHandler& archive) {
        TTodoHandler pass(archive.Db());
        pass.LoadTemplatePassTasks();
        EXPECT_EQ(pass.CreateDueTemplateInstances(), 1);
    };
    const auto find = [](TTodoHandler& handler, const char* title) -> TTodo& {
        for (const auto& task : handler.List().Tasks())
            if (task->Title == QLatin1String(title))
                return *task;
        throw std::runtime_error(std::string("no such task: ") + title);
    };
    const QStringList liveBefore = {"1 ^0 >0 Post a letter", "2 ^0 >0 Buy bread", "3 ^0 >0 " + Plants,
                                    "2147483646 ^0 >0 Far up"};
    const QStringList archiveBefore = {"4 ^2147483647 >0 Step", "5 ^0 >0 Other", "2147483647 ^0 >0 Project"};
    const auto with = [](QStringList rows, const QStringList& added) {
        rows << added;
        std::sort(rows.begin(), rows.end(), [](const QString& a, const QString& b) {
            return a.section(QLatin1Char(' '), 0, 0).toLongLong() < b.section(QLatin1Char(' '), 0, 0).toLongLong();
        });
        return rows;
    };
    struct TRoad {
        const char* Name;
        std::function<void(TTodoHandler& todos, TArchiveHandler& archive)> Take;
        QStringList Live;
        QStringList Archive;
    };
    const TRoad roads[] = {
        {"a task added", [&](TTodoHandler& todos, TArchiveHandler&) { addTask(todos); },
         with(liveBefore, {"6 ^0 >0 New"}), archiveBefore},
        {"a template's instance",
         [](TTodoHandler& todos, TArchiveHandler&) { EXPECT_EQ(todos.CreateDueTemplateInstances(), 1); },
         with(liveBefore, {"6 ^0 >3 " + Plants}), archiveBefore},
        {"a template's instance while the archive is shown",
         [&](TTodoHandler&, TArchiveHandler& archive) { makeInstanceWhileTheArchiveIsShown(archive); },
         with(liveBefore, {"6 ^0 >3 " + Plants}), archiveBefore},
        {"a deleted task brought back after a task was added",
         [&](TTodoHandler& todos, TArchiveHandler&) {
             todos.DeleteTask(find(todos, "Post a letter"));
             addTask(todos);
             ASSERT_NE(todos.PopUndo(), nullptr);
         },
         with(liveBefore, {"6 ^0 >0 New"}), archiveBefore},
        // The pass cannot know what the archive's undo keeps: the task comes back under a new identifier.
        {"a task deleted in the archive and brought back after the pass made an instance",
         [&](TTodoHandler&, TArchiveHandler& archive) {
             archive.DeleteTask(find(archive, "Other"));
             makeInstanceWhileTheArchiveIsShown(archive);
             ASSERT_NE(archive.PopUndo(), nullptr);
         },
         with(liveBefore, {"5 ^0 >3 " + Plants}),
         {"4 ^2147483647 >0 Step", "6 ^0 >0 Other", "2147483647 ^0 >0 Project"}},
        {"a task restored from the archive after a task was added",
         [&](TTodoHandler& todos, TArchiveHandler& archive) {
             addTask(todos);
             archive.RestoreTask(find(archive, "Other"));
         },
         with(liveBefore, {"5 ^0 >0 Other", "6 ^0 >0 New"}),
         {"4 ^2147483647 >0 Step", "2147483647 ^0 >0 Project"}},
    };
    for (const TRoad& road : roads) {
        SCOPED_TRACE(road.Name);
        QTemporaryDir dir;
        TNexusDbHandler db(dir.path());
        prepare(db);
        TTodoHandler todos(db);
        todos.LoadAll();
        TArchiveHandler archive(db);
        archive.LoadAll();
        ASSERT_EQ(StoredLinks(db, Live), liveBefore);
        ASSERT_EQ(StoredLinks(db, Archive), archiveBefore);

        try {
            road.Take(todos, archive);
        } catch (const EDatabaseError& error) {
            ADD_FAILURE() << "refused: " << error.Message().toStdString();
            continue;
        }

        EXPECT_EQ(StoredLinks(db, Live), road.Live);
        EXPECT_EQ(StoredLinks(db, Archive), road.Archive);
    }
}
