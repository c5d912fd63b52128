/*
 * Tests the tree operations of the live and archive task handlers: status propagation,
 * reparenting, delete with undo, archive and restore, and rollback when a statement fails.
 * TTaskStore writes trees built with TaskBuilder into both tables of a temporary database, then
 * loads each table with its own handler. Tests act through those handlers and usually call Reload,
 * so that the checks read what reached the database. The results are compared as strings from
 * shapeOf, memoryOf and Rows. The clock is pinned to Built, Edited or Acted, so a task's Changed
 * stamp tells which step last wrote it.
 */
#include "data/NexusDbHandler.h"
#include "data/TodoHandler.h"
#include "library/core/Clock.h"
#include "library/core/FileHelpers.h"
#include "tests/support/TaskBuilder.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

namespace {

// Table names as QString for the helpers and for the SQL built from them.
const QString LiveTable = QString::fromLatin1(TodoTable::Live);
const QString ArchiveTable = QString::fromLatin1(TodoTable::Archive);

TDateTime at(int hour, int minute = 0)
{
    // All test times fall on one day and differ only by hour and minute.
    return TDateTime::fromDateTime(QDate(2026, 3, 2), QTime(hour, minute));
}
const TDateTime Built = at(9);    // when the stored tasks were written
const TDateTime Edited = at(9, 30); // when a test changes a task as a command would
const TDateTime Acted = at(10);   // when the operation under test runs

TaskBuilder node(const char* title, std::int32_t status = TodoStatus::Open)
{
    // A node is open unless a status is given.
    return TaskBuilder().title(QString::fromLatin1(title)).status(status);
}

// "P(C1(D),C2)": a task with its children, as the list links them.
QString shapeOf(const TTodo& task)
{
    // Leaves print only their title. Children appear in the order of the in-memory Children links,
    // which after Reload is the stored order.
    QStringList children;
    for (const TTodo* child : task.Children)
        children << shapeOf(*child);
    return children.isEmpty() ? task.Title : task.Title + '(' + children.join(',') + ')';
}

// Every top-level task with its subtree, in list order.
QString shapeOf(const TTodoHandler& handler)
{
    QStringList roots;
    // Only tasks with ParentID 0 count as roots, so a task whose parent identifier names no loaded
    // task is left out of the shape.
    for (const auto& task : handler.List().Tasks())
        if (task->ParentID == 0)
            roots << shapeOf(*task);
    return roots.join(' ');
}

// Everything the tree operations may change in memory, for before/after comparisons.
QString memoryOf(const TTodoHandler& handler)
{
    QStringList tasks;
    // Times print as day fractions with six decimals, which is fine enough to tell Built, Edited
    // and Acted apart.
    for (const auto& task : handler.List().Tasks())
        tasks << QStringLiteral("%1 #%2 ^%3 s%4 %5% c%6 d%7")
                     .arg(task->Title)
                     .arg(task->ID)
                     .arg(task->ParentID)
                     .arg(task->StatusID)
                     .arg(task->Percent)
                     .arg(task->Changed.value(), 0, 'f', 6)
                     .arg(task->Completed.value(), 0, 'f', 6);
    // The undo count is included, so an operation that left a copy in the ring shows up as a
    // difference.
    return tasks.join(QStringLiteral("; ")) + QStringLiteral(" | ") + shapeOf(handler) +
           QStringLiteral(" | undo %1").arg(handler.UndoCount());
}

// The live and the archive table, each loaded by its own handler.
struct TTaskStore {
    // The archived trees get identifiers from 100 on, so an identifier
    // carried over unchanged from the other table names no row.
    explicit TTaskStore(std::initializer_list<TaskBuilder> live, std::initializer_list<TaskBuilder> archived = {})
    {
        // Every row written here gets Built as its change time. The pin ends with the constructor,
        // so each test sets its own clock afterwards.
        const Clock::Pinned clock(Built);
        // Live identifiers start at 1 and archived ones at 100, so the two ranges cannot meet in
        // these small trees.
        write(live, LiveTable, 1);
        write(archived, ArchiveTable, 100);
        Reload();
    }

    void Reload()
    {
        // Fresh handlers drop all in-memory state, including the undo ring, so checks made after
        // Reload see only what was stored.
        Live = std::make_unique<TTodoHandler>(Db);
        Live->LoadAll();
        Archived = std::make_unique<TArchiveHandler>(Db);
        Archived->LoadAll();
    }

    // Lookups go by title and return the first match, so each title must be unique within its
    // table.
    TTodo& Task(const QString& title) const { return find(*Live, title); }
    TTodo& ArchivedTask(const QString& title) const { return find(*Archived, title); }

    // Every row of a table, in identifier order.
    QStringList Rows(const QString& table)
    {
        QStringList rows;
        // The table name is pasted into the SQL, so only the two fixed table names are passed.
        TDbQuery query = Db.Query(QStringLiteral("SELECT nTdoID,nTdoParentID,sTdoTitle,nTdoStatusID,nTdoPercent,"
                                                 "dTdoCompleted,dTdoChanged,nTdoSortIndex FROM %1 ORDER BY nTdoID")
                                      .arg(table));
        // Each row becomes one string with its completion and change times at six decimals and its
        // sort index, so a failure message shows the whole row.
        while (query.Next())
            rows << QStringLiteral("#%1 ^%2 %3 s%4 %5% d%6 c%7 i%8")
                        .arg(query.ColumnInt(0))
                        .arg(query.ColumnInt(1))
                        .arg(query.ColumnString(2))
                        .arg(query.ColumnInt(3))
                        .arg(query.ColumnInt(4))
                        .arg(query.ColumnDateTime(5).value(), 0, 'f', 6)
                        .arg(query.ColumnDateTime(6).value(), 0, 'f', 6)
                        .arg(query.ColumnInt(7));
        return rows;
    }

    QTemporaryDir Dir;
    TNexusDbHandler Db{Dir.path()};
    std::unique_ptr<TTodoHandler> Live;
    std::unique_ptr<TArchiveHandler> Archived;

private:
    static TTodo& find(const TTodoHandler& handler, const QString& title)
    {
        for (const auto& task : handler.List().Tasks())
            if (task->Title == title)
                return *task;
        // An unknown title throws, which fails the test instead of returning a dangling reference.
        throw std::runtime_error("no task titled " + title.toStdString());
    }

    void write(std::initializer_list<TaskBuilder> roots, const QString& table, std::int32_t firstID)
    {
        // The owner hands out identifiers from firstID as each builder builds its task and
        // subtree.
        TaskOwner owner;
        owner.NextID = firstID;
        for (const TaskBuilder& root : roots)
            root.build(owner);
        // Both tables must exist before the insert, whichever of them is being written.
        TArchiveHandler tables(Db);
        tables.LoadAll(); // creates "ArchivedTodos"
        TTodoHandler writer(Db);
        writer.LoadAll(); // creates "Todos"
        // Inserting with the builder's identifiers keeps the 1 and 100 ranges and the parent links
        // between the rows.
        for (const auto& task : owner.Tasks)
            writer.DbInsertWithID(*task, table);
    }
};

// --- status propagation --------------------------------------------------------------

// The tree G(P(C1(D),C2,C3),U); statuses are listed in this order.
const std::array<const char*, 7> PropagationTitles = {"G", "P", "C1", "D", "C2", "C3", "U"};
using TStatuses = std::array<std::int32_t, 7>;

// One propagation case. Before and After hold statuses in PropagationTitles order, and Target is
// the title of the task whose status changes.
struct TPropagationCase {
    const char* Name;
    TStatuses Before;
    const char* Target;
    std::int32_t NewStatus;
    // One of PropagateDirection's Up, Down or Both.
    int Direction;
    TStatuses After;
    QStringList Written; // the rows the propagation wrote
};

TEST(TodoTreePropagation, CarriesTheStatusByItsRulesAndWritesEveryTaskItSets)
{
    using namespace PropagateDirection;
    // The statuses used are 2, 3, 5, 6 and 7. Going by the case names, 3 is open, 6 cancelled and
    // 7 finished, while 2 and 5 change only the target.
    const std::vector<TPropagationCase> cases = {
        {"ticking a parent finishes its subtree, cancelled children too, and the grandparent whose other "
         "children are finished",
         {3, 3, 2, 3, 6, 3, 6}, "P", 7, Both, {7, 7, 7, 7, 7, 7, 6}, {"G", "C1", "D", "C2", "C3"}},
        {"ticking a parent leaves the grandparent that has another open child",
         {3, 3, 2, 3, 6, 3, 3}, "P", 7, Both, {3, 7, 7, 7, 7, 7, 3}, {"C1", "D", "C2", "C3"}},
        {"reopening a grandchild reopens every ancestor whatever its status; its children keep theirs",
         {6, 7, 7, 7, 7, 7, 7}, "C1", 3, Both, {3, 3, 3, 7, 7, 7, 7}, {"P", "G"}},
        {"an open task reopens its ancestors also going down only, writing an ancestor that is open already",
         {3, 7, 7, 7, 7, 7, 7}, "D", 3, Down, {3, 3, 3, 3, 7, 7, 7}, {"C1", "P", "G"}},
        {"status 2 carries nothing", {3, 3, 3, 3, 7, 7, 3}, "C1", 2, Both, {3, 3, 2, 3, 7, 7, 3}, {}},
        {"status 5 carries nothing", {3, 3, 3, 3, 6, 6, 3}, "C1", 5, Both, {3, 3, 5, 3, 6, 6, 3}, {}},
        {"cancelling the last open child leaves a parent whose other children are OK; the finished subtree "
         "is cancelled",
         {3, 3, 3, 7, 7, 7, 3}, "C1", 6, Both, {3, 3, 6, 6, 7, 7, 3}, {"D"}},
        {"checking off the last open child finishes a parent whose other children are cancelled",
         {3, 3, 3, 3, 6, 6, 3}, "C1", 7, Both, {3, 7, 7, 7, 6, 6, 3}, {"D", "P"}},
        {"cancelling a child whose siblings are all cancelled cancels the parent, and so on upwards",
         {3, 3, 3, 3, 6, 6, 6}, "C1", 6, Both, {6, 6, 6, 6, 6, 6, 6}, {"D", "P", "G"}},
        {"going down only leaves the parent", {3, 3, 3, 3, 7, 7, 3}, "C1", 7, Down, {3, 3, 7, 7, 7, 7, 3}, {"D"}},
        {"going up only leaves the children", {3, 3, 3, 3, 7, 7, 3}, "C1", 7, Up, {3, 7, 7, 3, 7, 7, 3}, {"P"}},
    };

    for (const TPropagationCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Unpacks Before in the same order as PropagationTitles.
        const auto [g, p, c1, d, c2, c3, u] = c.Before;
        TTaskStore store({node("G", g).child(node("P", p)
                                                 .child(node("C1", c1).child(node("D", d)))
                                                 .child(node("C2", c2))
                                                 .child(node("C3", c3)))
                              .child(node("U", u))});
        // The target's own status is stored at Edited and the propagation runs at Acted. A Changed
        // of Acted therefore marks exactly the rows the propagation wrote, and no case lists the
        // target itself in Written.
        Clock::Pinned clock(Edited);
        TTodo& target = store.Task(QString::fromLatin1(c.Target));
        target.SetStatus(c.NewStatus);
        // The new status is stored before propagating, as a command would.
        store.Live->DbUpdateStatus(target);

        clock.set(Acted);
        store.Live->PropagateStatus(target, c.Direction);

        // Reloading proves that both the statuses and the change times reached the table.
        store.Reload();
        for (std::size_t i = 0; i < PropagationTitles.size(); ++i) {
            const QString title = QString::fromLatin1(PropagationTitles[i]);
            SCOPED_TRACE(title.toStdString());
            const TTodo& task = store.Task(title);
            EXPECT_EQ(task.StatusID, c.After[i]);
            // The check holds both ways: every listed row was written at Acted, and no other row
            // was.
            EXPECT_EQ(task.Changed == Acted, c.Written.contains(title));
            // A status set by the propagation brings its completion time along.
            if (title != QLatin1String(c.Target) && c.After[i] != c.Before[i]) {
                // A task whose status the propagation changed gets Acted as its completion time if
                // its new status counts as completed, and an unset time otherwise.
                EXPECT_EQ(task.Completed, task.IsCompleted() ? Acted : TDateTime());
            }
        }
    }
}

// --- parents ---------------------------------------------------------------------------

TEST(TodoTreeParents, SetParentMovesTheTaskAndBothParentsFollowTheirChildren)
{
    // Statuses of the moved task and of the sibling left under A, with the statuses A and B must
    // have afterwards.
    struct TCase {
        const char* Name;
        std::int32_t Moved, StaysBehind;
        std::int32_t OldParentAfter, NewParentAfter;
    };
    const TCase cases[] = {
        {"an open task leaves finished siblings behind and reopens its new parent", 3, 7, 7, 3},
        {"a finished task under a finished sibling finishes its new parent", 7, 7, 7, 7},
        {"an open sibling left behind keeps the old parent open", 7, 3, 3, 7},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A holds A1 and X, and B holds B1 (7). X moves from A to B.
        TTaskStore store({node("A").child(node("A1", c.StaysBehind)).child(node("X", c.Moved)),
                          node("B").child(node("B1", 7))});
        Clock::Pinned clock(Acted);

        store.Live->SetParent(store.Task("X"), store.Task("B"));

        // In memory, the moved task is appended after the new parent's existing children.
        EXPECT_EQ(shapeOf(*store.Live), "A(A1) B(B1,X)");
        store.Reload();
        // Loaded back in stored order, where X stands before B1.
        EXPECT_EQ(shapeOf(*store.Live), "A(A1) B(X,B1)");
        // Only X's own row is checked for the move's change time.
        EXPECT_EQ(store.Task("X").Changed, Acted);
        EXPECT_EQ(store.Task("A").StatusID, c.OldParentAfter);
        EXPECT_EQ(store.Task("B").StatusID, c.NewParentAfter);
    }
}

TEST(TodoTreeParents, SetParentUnderTheSameParentKeepsOneEntry)
{
    // Moving C1 under the parent it already has must not add a second link.
    TTaskStore store({node("P").child(node("C1")).child(node("C2"))});

    store.Live->SetParent(store.Task("C1"), store.Task("P"));

    const TTodo& parent = store.Task("P");
    EXPECT_EQ(parent.Children.Count, 2);
    // The repeated move still places C1 at the end of the children.
    EXPECT_EQ(shapeOf(*store.Live), "P(C2,C1)");
}

TEST(TodoTreeParents, SetParentRefusesACycleAndChangesNothing)
{
    TTaskStore store({node("G").child(node("P").child(node("C"))), node("Other")});
    // Snapshots of the rows and of the memory, to prove that a refused move changes neither.
    const QStringList rows = store.Rows(LiveTable);
    const QString memory = memoryOf(*store.Live);
    Clock::Pinned clock(Acted);

    // Putting a task under itself or under any of its descendants would close a loop.
    const std::pair<const char*, const char*> refused[] = {{"G", "G"}, {"G", "P"}, {"G", "C"}, {"P", "C"}};
    for (const auto& [task, newParent] : refused) {
        SCOPED_TRACE(std::string(task) + " under " + newParent);
        // Each refusal throws EOwnHandledError, and the lists, the undo count and the rows all
        // stay as they were.
        EXPECT_THROW(store.Live->SetParent(store.Task(task), store.Task(newParent)), EOwnHandledError);
        EXPECT_EQ(memoryOf(*store.Live), memory);
        EXPECT_EQ(store.Rows(LiveTable), rows);
    }

    // A move between the branches is not a cycle.
    store.Live->SetParent(store.Task("Other"), store.Task("C"));
    // Moving Other under C joins two separate trees, which is allowed.
    EXPECT_EQ(shapeOf(*store.Live), "G(P(C(Other)))");
}

TEST(TodoTreeParents, ReleaseMakesTheTaskTopLevelAndTheOldParentFollowsTheSiblingsLeft)
{
    // P has one finished child C. Q has an open Q1 and a finished Q2.
    TTaskStore store({node("P").child(node("C", 7)), node("Q").child(node("Q1")).child(node("Q2", 7))});
    Clock::Pinned clock(Acted);

    // The only child: no sibling, so the parent stays as it is.
    store.Live->ReleaseFromParent(store.Task("C"));
    // Q1 was Q's only open child.
    store.Live->ReleaseFromParent(store.Task("Q1"));

    store.Reload();
    // After reload the released tasks stand as roots in stored order, which here is identifier
    // order, so C follows P and Q1 follows Q.
    EXPECT_EQ(shapeOf(*store.Live), "P C Q(Q2) Q1");
    EXPECT_EQ(store.Task("C").Changed, Acted);
    EXPECT_EQ(store.Task("P").StatusID, 3);
    // P's row was not rewritten at all: its change time is still the build time.
    EXPECT_EQ(store.Task("P").Changed, Built);
    // With Q1 gone, Q's only child Q2 is finished, so Q becomes finished too.
    EXPECT_EQ(store.Task("Q").StatusID, 7);
}

TEST(TodoTreeParents, NestingLevelCountsTheAncestorsThatExist)
{
    // The chain G, P, C, D: D has three ancestors.
    TTaskStore store({node("G").child(node("P").child(node("C").child(node("D"))))});
    const TTodoHandler& todos = *store.Live;
    EXPECT_EQ(todos.NestingLevel(store.Task("G")), 0);
    EXPECT_EQ(todos.NestingLevel(store.Task("D")), 3);

    // 999 names no task, so counting stops at C. D then counts only C, and C counts nothing.
    store.Task("C").ParentID = 999;
    EXPECT_EQ(todos.NestingLevel(store.Task("D")), 1);
    EXPECT_EQ(todos.NestingLevel(store.Task("C")), 0);

    // A damaged chain that loops still gives an answer.
    store.Task("C").ParentID = store.Task("D").ID;
    EXPECT_LE(todos.NestingLevel(store.Task("D")), todos.List().Count());
}

// --- delete and undo ---------------------------------------------------------------------

TEST(TodoTreeUndo, DeleteReleasesTheChildrenAndKeepsACopy)
{
    // Deleting X must keep its children, release them to the top level, and leave X in the undo
    // ring.
    TTaskStore store({node("P").child(node("X").child(node("X1")).child(node("X2"))).child(node("Y"))});
    Clock::Pinned clock(Acted);

    store.Live->DeleteTask(store.Task("X"));

    EXPECT_EQ(shapeOf(*store.Live), "P(Y) X1 X2");
    EXPECT_EQ(store.Live->UndoCount(), 1);
    EXPECT_EQ(store.Live->LastDeletedTitle(), "X");
    store.Reload();
    EXPECT_EQ(shapeOf(*store.Live), "P(Y) X1 X2");
    // Each released child is rewritten with the time of the deletion.
    EXPECT_EQ(store.Task("X1").Changed, Acted);
}

TEST(TodoTreeUndo, UndoBringsTheTaskBackWithItsIdentifierUnderItsParentAcrossARestart)
{
    TTaskStore store({node("P").child(node("X").with([](TTodo& t) { t.Notes = QStringLiteral("kept"); }))
                          .child(node("Y"))});
    const std::int32_t id = store.Task("X").ID;
    const std::int32_t parentID = store.Task("P").ID;
    store.Live->DeleteTask(store.Task("X"));

    // PopUndo gives the restored task, or nullptr when the ring is empty.
    const TTodo* restored = store.Live->PopUndo();

    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->ID, id);
    // The returned pointer is the very task now held in the live list.
    EXPECT_EQ(store.Live->List().FindByID(id), restored);
    EXPECT_EQ(store.Live->UndoCount(), 0);
    // The restored task is appended after the parent's remaining child.
    EXPECT_EQ(shapeOf(*store.Live), "P(Y,X)");
    store.Reload();
    const TTodo& reloaded = store.Task("X");
    EXPECT_EQ(reloaded.ID, id);
    EXPECT_EQ(reloaded.ParentID, parentID);
    EXPECT_EQ(reloaded.Notes, "kept");
    // After the reload, X is linked under P again, not only pointing at it through ParentID.
    EXPECT_GE(store.Task("P").Children.IndexOf(&reloaded), 0);
}

TEST(TodoTreeUndo, UndoUnderAParentThatIsGoneRestoresAtTheTopLevel)
{
    TTaskStore store({node("P", 7).child(node("X", 7)).child(node("Y", 7))});
    store.Live->DeleteTask(store.Task("X"));
    // Archiving the finished P moves P and its remaining child Y, two rows, so X's parent leaves
    // the live table.
    ASSERT_EQ(store.Live->ArchiveTask(store.Task("P")), 2);

    // The copy still names P, but P has no live row, so X must come back as a root.
    store.Live->PopUndo();

    store.Reload();
    EXPECT_EQ(shapeOf(*store.Live), "X");
    EXPECT_EQ(store.Task("X").ParentID, 0);
}

TEST(TodoTreeUndo, TheRingHoldsTheLastTenDeletedTasks)
{
    // Identifiers are given in order from 1, so Ti has identifier i.
    TTaskStore store({node("T1"), node("T2"), node("T3"), node("T4"), node("T5"), node("T6"), node("T7"),
                      node("T8"), node("T9"), node("T10"), node("T11")});
    for (int i = 1; i <= 11; ++i)
        store.Live->DeleteTask(store.Task(QStringLiteral("T%1").arg(i)));
    // Eleven deletions overflow the ring, so the oldest copy, T1, is dropped.
    EXPECT_EQ(store.Live->UndoCount(), TTodoHandler::UndoRingSize);
    EXPECT_EQ(store.Live->LastDeletedTitle(), "T11");

    // Copies come back newest first, from T11 down to T2, each with its own identifier.
    for (int i = 11; i >= 2; --i) {
        const TTodo* restored = store.Live->PopUndo();
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->Title, QStringLiteral("T%1").arg(i));
        EXPECT_EQ(restored->ID, i);
    }
    // Once the ring is empty, PopUndo returns nullptr and no last deleted title is left.
    EXPECT_EQ(store.Live->PopUndo(), nullptr);
    EXPECT_EQ(store.Live->LastDeletedTitle(), QString());
    store.Reload();
    EXPECT_EQ(store.Live->List().Count(), 10);
    // T1 was dropped from the ring, so nothing brings it back.
    EXPECT_EQ(store.Live->List().FindByID(1), nullptr);
}

// Near the identifier limit a new task takes a free identifier below it. A
// deleted task kept for undo names its template and its parent again when
// it comes back: the new task takes none of their identifiers either, or it
// would become the template or the parent of a task it has nothing to do with.
TEST(TodoTreeUndo, NearTheLimitANewTaskTakesNoIdentifierThatACopyKeptForUndoLinksTo)
{
    struct TCase {
        const char* Name;
        std::initializer_list<TaskBuilder> Live;
        // Leaves the linked task without a row and the linking task as a copy in the live ring.
        std::function<void(TTaskStore&)> Remove;
        const char* Linking;
        // Points at the field in the linking task that holds the linked identifier.
        std::int32_t TTodo::*Link;
    };
    const auto fillers = [](TTaskStore& store) {
        for (int i = 1; i <= 9; ++i)
            store.Live->DeleteTask(store.Task(QStringLiteral("F%1").arg(i)));
    };
    const TCase cases[] = {
        {"a template link: the template's own copy has left the ring",
         {node("T").asTemplate(), node("I").with([](TTodo& t) { t.ClonedFromTemplateID = 1; }), node("F1"),
          node("F2"), node("F3"), node("F4"), node("F5"), node("F6"), node("F7"), node("F8"), node("F9")},
         [&fillers](TTaskStore& store) {
             store.Live->DeleteTask(store.Task(QStringLiteral("T")));
             store.Live->DeleteTask(store.Task(QStringLiteral("I")));
             fillers(store);
         },
         "I", &TTodo::ClonedFromTemplateID},
        {"a parent link: the parent was archived and deleted there",
         {node("P", TodoStatus::OK).child(node("C", TodoStatus::OK))},
         [](TTaskStore& store) {
             store.Live->DeleteTask(store.Task(QStringLiteral("C")));
             // C's copy stays in the ring. Archiving the finished P moves its one remaining row.
             ASSERT_EQ(store.Live->ArchiveTask(store.Task(QStringLiteral("P"))), 1);
             // A fresh archive handler is needed to load the row that has just been moved there,
             // so that it can be deleted.
             store.Archived = std::make_unique<TArchiveHandler>(store.Db);
             store.Archived->LoadAll();
             store.Archived->DeleteTask(store.ArchivedTask(QStringLiteral("P")));
         },
         "C", &TTodo::ParentID},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTaskStore store(c.Live);
        // The linked identifier is read through the member pointer, so both cases share the checks
        // below.
        const std::int32_t linked = store.Task(QString::fromLatin1(c.Linking)).*c.Link;
        ASSERT_EQ(linked, 1);
        store.Db.Exec(QStringLiteral("UPDATE sqlite_sequence SET seq=2147483647 WHERE name='Todos'"));
        c.Remove(store);
        // No live task holds the linked identifier any more, yet the copy in the ring still names
        // it.
        ASSERT_FALSE(store.Live->TaskIDInUse(linked));

        // As the add command does.
        auto task = std::make_unique<TTodo>();
        task->Title = QStringLiteral("New");
        store.Live->DbInsert(*task, LiveTable, true);
        const TTodo& added = *store.Live->AddTodo(std::move(task));
        // Every copy is brought back, including the linking one, so a clash with the new
        // identifier would show.
        while (store.Live->UndoCount() > 0)
            store.Live->PopUndo();

        EXPECT_NE(added.ID, linked);
        EXPECT_NE(store.Task(QString::fromLatin1(c.Linking)).*c.Link, added.ID)
            << "the copy came back linked to the new task";
        // The new task must not have become the parent of a returning copy.
        EXPECT_FALSE(shapeOf(*store.Live).contains(QStringLiteral("New("))) << shapeOf(*store.Live).toStdString();
    }
}

// --- archive and restore ------------------------------------------------------------------

TEST(TodoTreeArchive, OnlyAFinishedTopLevelTreeIsArchived)
{
    struct TCase {
        const char* Name;
        TaskBuilder Tree;
        const char* Target;
    };
    // None of these may be archived: a root with an open grandchild, a finished task that has a
    // parent, and an open root.
    const TCase cases[] = {
        {"an open grandchild", node("R", 7).child(node("A", 7).child(node("A1", 3))), "R"},
        {"a completed child task", node("R").child(node("A", 7)), "A"},
        {"an open task", node("R"), "R"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTaskStore store({c.Tree});
        const QString memory = memoryOf(*store.Live);

        // Refusal returns 0 moved tasks and changes neither the list nor the archive table.
        EXPECT_EQ(store.Live->ArchiveTask(store.Task(c.Target)), 0);

        EXPECT_EQ(memoryOf(*store.Live), memory);
        EXPECT_TRUE(store.Rows(ArchiveTable).isEmpty());
    }
}

TEST(TodoTreeArchive, AnArchivedTreeStaysATreeAndIsRestoredWhole)
{
    // Status 6 counts as finished here as well: R's tree mixes 6 and 7 and is still archived. Old
    // is already in the archive with identifier 100.
    TTaskStore store({node("R", 7).child(node("A", 6).child(node("A1", 7)).child(node("A2", 6))).child(node("B", 7)),
                      node("Open")},
                     {node("Old", 7)});
    // The result counts tasks, not trees: R with A, A1, A2 and B.
    EXPECT_EQ(store.Live->ArchiveTask(store.Task("R")), 5);

    EXPECT_EQ(shapeOf(*store.Live), "Open");
    store.Reload();
    EXPECT_EQ(shapeOf(*store.Live), "Open");
    // The moved rows keep their identifiers (1 to 5), which order them before "Old" (100) at equal sort indexes.
    EXPECT_EQ(shapeOf(*store.Archived), "R(A(A1,A2),B) Old");
    EXPECT_EQ(store.ArchivedTask("A").StatusID, 6);
    // The moved rows get new sort indexes, the root 0 and B, the last of the five, 4.
    EXPECT_EQ(store.ArchivedTask("R").SortIndex, 0);
    EXPECT_EQ(store.ArchivedTask("B").SortIndex, 4);

    // Restoring the root brings its whole subtree back to the live table with the statuses it had.
    store.Archived->RestoreTask(store.ArchivedTask("R"));

    EXPECT_EQ(shapeOf(*store.Archived), "Old");
    store.Reload();
    EXPECT_EQ(shapeOf(*store.Archived), "Old");
    EXPECT_EQ(shapeOf(*store.Live), "R(A(A1,A2),B) Open");
    EXPECT_EQ(store.Task("A2").StatusID, 6);
}

TEST(TodoTreeArchive, RestoringAChildWhoseParentStaysArchivedBringsItBackAtTheTopLevel)
{
    TTaskStore store({}, {node("R", 7).child(node("A", 7).child(node("A1", 7))).child(node("B", 7))});

    // Restoring A takes A1 along. The archived parent R stays, with only B left under it.
    store.Archived->RestoreTask(store.ArchivedTask("A"));

    EXPECT_EQ(shapeOf(*store.Archived), "R(B)");
    store.Reload();
    EXPECT_EQ(shapeOf(*store.Archived), "R(B)");
    EXPECT_EQ(shapeOf(*store.Live), "A(A1)");
}

TEST(TodoTreeArchive, ArchiveAllCompletedMovesEveryFinishedTreeWhereverItsTasksStand)
{
    // R1 is stored last, so its child stands first in the list, before every top-level task.
    TTaskStore store({node("R1", 7).with([](TTodo& t) { t.SortIndex = 10; }).child(node("R1a", 7)),
                      node("N").child(node("N1", 7)), node("R2", 6), node("R3", 7).child(node("R3a", 3)),
                      node("R4", 7)});
    // Checks the precondition the test needs: a child stands first, before every top-level task.
    ASSERT_EQ(store.Live->List().Items(0)->Title, "R1a");

    // Four tasks are moved: R1 with R1a, R2 and R4. N1 is finished but has a parent, and R3 has an
    // open child.
    EXPECT_EQ(store.Live->ArchiveAllCompleted(), 4);

    EXPECT_EQ(shapeOf(*store.Live), "N(N1) R3(R3a)");
    store.Reload();
    EXPECT_EQ(shapeOf(*store.Live), "N(N1) R3(R3a)");
    // In the archive, R1's larger sort index still puts it after R2 and R4.
    EXPECT_EQ(shapeOf(*store.Archived), "R2 R4 R1(R1a)");
    EXPECT_EQ(store.Live->ArchiveAllCompleted(), 0);
}

TEST(TodoTreeArchive, ArchivingNeedsTheLiveHandlerAndRestoringTheArchiveHandler)
{
    TTaskStore store({node("L", 7)}, {node("A", 7)});
    // Each handler refuses the other's operation with std::logic_error, and the reload shows both
    // tables unchanged.
    EXPECT_THROW(store.Archived->ArchiveTask(store.ArchivedTask("A")), std::logic_error);
    EXPECT_THROW(store.Live->RestoreTask(store.Task("L")), std::logic_error);
    EXPECT_THROW(store.Live->List().RestoreTaskTree(*store.Live, store.Task("L")), std::logic_error);
    store.Reload();
    EXPECT_EQ(shapeOf(*store.Live), "L");
    EXPECT_EQ(shapeOf(*store.Archived), "A");
}

// --- failures ----------------------------------------------------------------------------

// A statement that fails halfway through an operation leaves both tables,
// the lists and the undo ring exactly as they were.
TEST(TodoTreeFailure, AFailedStatementLeavesTablesAndListsAsTheyWere)
{
    struct TCase {
        const char* Name;
        const char* Sabotage; // SQL that makes a later statement fail
        // Run after the sabotage; it must throw EDatabaseError.
        std::function<void(TTaskStore&)> Operation;
    };
    // Builds a trigger that aborts the chosen statement for the row with the given title. DELETE
    // triggers can see only OLD and the others NEW, hence the choice of prefix.
    auto failOn = [](const char* event, const char* table, const char* title) {
        return QStringLiteral("CREATE TRIGGER Sabotage BEFORE %1 ON %2 WHEN %3 = '%4' "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
            .arg(QLatin1String(event), QLatin1String(table),
                 QLatin1String(QByteArray(event) == "DELETE" ? "OLD.sTdoTitle" : "NEW.sTdoTitle"),
                 QLatin1String(title))
            .toStdString();
    };
    // The strings live here because each case keeps only a pointer to their text.
    const std::string archiveMidTree = failOn("INSERT", "ArchivedTodos", "A2");
    const std::string archiveSecondTree = failOn("INSERT", "ArchivedTodos", "S");
    const std::string restoreMidTree = failOn("INSERT", "Todos", "T1");
    const std::string propagateMidTree = failOn("UPDATE", "Todos", "O2");
    const std::string setParentLastWrite = failOn("UPDATE", "Todos", "S");
    const std::string deleteRow = failOn("DELETE", "Todos", "Other");
    const std::vector<TCase> cases = {
        {"archiving a tree", archiveMidTree.c_str(), [](TTaskStore& s) { s.Live->ArchiveTask(s.Task("R")); }},
        {"archiving every finished tree", archiveSecondTree.c_str(),
         [](TTaskStore& s) { s.Live->ArchiveAllCompleted(); }},
        {"archiving without an archive table", "DROP TABLE ArchivedTodos",
         [](TTaskStore& s) { s.Live->ArchiveTask(s.Task("R")); }},
        {"restoring a tree", restoreMidTree.c_str(),
         [](TTaskStore& s) { s.Archived->RestoreTask(s.ArchivedTask("T")); }},
        {"propagating a status", propagateMidTree.c_str(),
         [](TTaskStore& s) { s.Live->PropagateStatus(s.Task("Other"), PropagateDirection::Both); }},
        {"moving a task under another", setParentLastWrite.c_str(),
         [](TTaskStore& s) { s.Live->SetParent(s.Task("O1"), s.Task("S")); }},
        {"deleting a task", deleteRow.c_str(), [](TTaskStore& s) { s.Live->DeleteTask(s.Task("Other")); }},
    };

    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh store for each case, so one sabotage cannot leak into the next.
        TTaskStore store({node("R", 7).child(node("A", 7).child(node("A1", 7)).child(node("A2", 7))),
                          node("S", 7), node("Other", 6).child(node("O1").child(node("O2")))},
                         {node("T", 7).child(node("T1", 7))});
        const QStringList liveRows = store.Rows(LiveTable);
        const QStringList archiveRows = store.Rows(ArchiveTable);
        const QString liveMemory = memoryOf(*store.Live);
        const QString archiveMemory = memoryOf(*store.Archived);
        // The sabotage goes in after the snapshots, so the snapshots show the state before the
        // operation.
        store.Db.Exec(QString::fromLatin1(c.Sabotage));
        Clock::Pinned clock(Acted);

        EXPECT_THROW(c.Operation(store), EDatabaseError);

        // Memory comparison includes the undo count, so a failed delete must not leave a copy in
        // the ring either.
        EXPECT_EQ(memoryOf(*store.Live), liveMemory);
        EXPECT_EQ(memoryOf(*store.Archived), archiveMemory);
        EXPECT_EQ(store.Rows(LiveTable), liveRows);
        // The archive table is compared only if it still exists, since one case drops it.
        if (store.Db.TableExists(ArchiveTable)) {
            EXPECT_EQ(store.Rows(ArchiveTable), archiveRows);
        }
    }
}

} // namespace
