/*
 * Exercises TTodoList's ID index and its view. FindByID consults an index that Add, AddNew, Remove
 * and RemoveAll keep current. When a task's ID is changed by hand, the index learns of it only
 * through Reindex, so each test that edits an ID calls Reindex before looking it up. The tests
 * cover duplicate, negative and far-out IDs, the index after a real insert through TTodoHandler on
 * a temporary database, and the rows BuildView yields for each grouping mode. The view tests use a
 * fixture that fills the list from GroupingSample with the clock pinned.
 */
#include "data/NexusDbHandler.h"
#include "data/TodoHandler.h"
#include "data/TodoList.h"
#include "library/core/Clock.h"
#include "tests/data/GroupingSample.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

namespace {

// Builds a task with only ID and title set, leaving every other field at its constructor default;
// the list takes ownership through Add.
std::unique_ptr<TTodo> TaskWithID(std::int32_t id, const QString& title = {})
{
    auto task = std::make_unique<TTodo>();
    task->ID = id;
    task->Title = title;
    return task;
}

// Reads the rows of the list's current view in order, so it reflects the latest BuildView together
// with any Remove done since.
QStringList ViewTitles(const TTodoList& list)
{
    QStringList titles;
    for (const TTodo* task : list.View())
        titles << task->Title;
    return titles;
}

} // namespace

TEST(TodoList, FindsTasksByIdentifierThroughAddRemoveAndReindex)
{
    TTodoList list;
    TTodo* first = list.Add(TaskWithID(7, QStringLiteral("first")));
    TTodo* second = list.Add(TaskWithID(8, QStringLiteral("second")));
    // AddNew yields a task that has not yet been written, whose ID is 0, and it is indexed under 0
    // until its ID is changed and reindexed.
    TTodo* unsaved = list.AddNew();
    EXPECT_EQ(list.FindByID(7), first);
    EXPECT_EQ(list.FindByID(8), second);
    EXPECT_EQ(list.FindByID(0), unsaved) << "a task not yet written is found by its ID 0";
    EXPECT_EQ(list.FindByID(9), nullptr);

    // The ID is changed in place, but the index is still keyed by the old value 0, so 9 is not
    // found until Reindex runs.
    unsaved->ID = 9;
    EXPECT_EQ(list.FindByID(9), nullptr) << "the index learns of a new ID only through Reindex";
    list.Reindex(*unsaved);
    EXPECT_EQ(list.FindByID(9), unsaved);
    EXPECT_EQ(list.FindByID(0), nullptr);

    // Items is positional: once first is removed, second moves to slot 0 and the count drops from
    // 3 to 2.
    list.Remove(first);
    EXPECT_EQ(list.FindByID(7), nullptr);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0), second);

    // stranger carries second's ID 8 but is a separate object the list never held. Remove and
    // Reindex on it must change neither the count nor which task 8 finds.
    TTodo stranger;
    stranger.ID = 8;
    list.Remove(&stranger);
    list.Reindex(stranger);
    EXPECT_EQ(list.Count(), 2) << "a task that is not in the list is left alone";
    EXPECT_EQ(list.FindByID(8), second);
}

TEST(TodoList, ASharedIdentifierPassesToTheNextTaskWhenTheFirstGoes)
{
    // Only a damaged table holds two rows with one ID; the list still answers sensibly.
    TTodoList list;
    TTodo* first = list.Add(TaskWithID(5, QStringLiteral("first")));
    TTodo* second = list.Add(TaskWithID(5, QStringLiteral("second")));
    TTodo* third = list.Add(TaskWithID(5, QStringLiteral("third")));
    // With three tasks under ID 5, the one added first answers. After it goes, the index passes to
    // the next in adding order, second, not to third.
    EXPECT_EQ(list.FindByID(5), first);
    list.Remove(first);
    EXPECT_EQ(list.FindByID(5), second);
    // Once third moves to 6, second is the only holder of 5, so removing second leaves 5 with no
    // task at all.
    third->ID = 6;
    list.Reindex(*third);
    list.Remove(second);
    EXPECT_EQ(list.FindByID(5), nullptr);
    EXPECT_EQ(list.FindByID(6), third);
}

TEST(TodoList, RemovingManyAtOnceLeavesTheListItsViewAndASharedIdentifierWithTheTasksThatStay)
{
    // Both removal orders are run, because dropping second before first must still leave ID 5 to
    // third.
    for (const bool firstLeavesFirst : {true, false}) {
        SCOPED_TRACE(firstLeavesFirst ? "first, then second" : "second, then first");
        TTodoList list;
        TTodo* first = list.Add(TaskWithID(5, QStringLiteral("first")));
        TTodo* other = list.Add(TaskWithID(6, QStringLiteral("other")));
        TTodo* second = list.Add(TaskWithID(5, QStringLiteral("second")));
        TTodo* third = list.Add(TaskWithID(5, QStringLiteral("third")));
        // The view is built before RemoveAll, so the test also checks that removed tasks leave an
        // already built view.
        list.BuildView(GroupMode::None, 0, false, true);

        list.RemoveAll(firstLeavesFirst ? std::vector<TTodo*>{first, second} : std::vector<TTodo*>{second, first});

        EXPECT_EQ(list.FindByID(5), third);
        EXPECT_EQ(list.FindByID(6), other);
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(ViewTitles(list), QStringList({"other", "third"}));
    }
}

// IDs are nearly always 1, 2, 3 ...; a hand-edited table may hold any
// value, and an ID far out when filed may later fall among the usual ones.
TEST(TodoList, FindsTasksWhateverTheirIdentifiers)
{
    // The first IDs are spread out: small values, 3000, the largest int32, -5 and 1500. The loop
    // below then fills 4 to 3003, so the far-out 3000 comes to lie among the usual IDs.
    TTodoList list;
    std::map<std::int32_t, TTodo*> byID;
    for (const std::int32_t id : {1, 2, 3000, std::numeric_limits<std::int32_t>::max(), -5, 1500})
        byID[id] = list.Add(TaskWithID(id));
    // IDs already present (1500 and 3000) are skipped, so each ID is held once. That makes 3000
    // filled values plus 1, 2, -5 and the maximum, 3004 tasks in all.
    for (std::int32_t id = 4; id <= 3003; ++id)
        if (!byID.contains(id))
            byID[id] = list.Add(TaskWithID(id));
    for (const auto& [id, task] : byID)
        ASSERT_EQ(list.FindByID(id), task) << id;
    // 3004 is one past the filled range and -4 sits next to -5; neither was ever added.
    EXPECT_EQ(list.FindByID(3004), nullptr);
    EXPECT_EQ(list.FindByID(-4), nullptr);

    list.Remove(byID[3000]);
    list.Remove(byID[-5]);
    EXPECT_EQ(list.FindByID(3000), nullptr);
    EXPECT_EQ(list.FindByID(-5), nullptr);
    // The task at 1500 is moved onto the freed ID 3000, then onto the freed -5. Each move must
    // make the new ID findable and leave the old one empty.
    TTodo* moved = byID[1500];
    moved->ID = 3000;
    list.Reindex(*moved);
    EXPECT_EQ(list.FindByID(3000), moved);
    EXPECT_EQ(list.FindByID(1500), nullptr);
    moved->ID = -5;
    list.Reindex(*moved);
    EXPECT_EQ(list.FindByID(-5), moved);
    EXPECT_EQ(list.FindByID(3000), nullptr);
    // The neighbours of the moved and removed IDs, and the maximum, must still find their own
    // tasks.
    for (const std::int32_t id : {1, 2, 1499, 1501, 2999, 3001, std::numeric_limits<std::int32_t>::max()})
        EXPECT_EQ(list.FindByID(id), byID[id]) << id;
}

TEST(TodoList, RemoveAlsoDropsTheTaskFromTheView)
{
    TTodoList list;
    TTodo* a = list.Add(TaskWithID(1, QStringLiteral("A")));
    list.Add(TaskWithID(2, QStringLiteral("B")));
    // BuildView returns the number of rows it produced, here both tasks.
    EXPECT_EQ(list.BuildView(GroupMode::None, 0, false, true), 2);
    list.Remove(a);
    EXPECT_EQ(ViewTitles(list), QStringList{"B"});
}

TEST(TodoList, InsertsFileTheTaskUnderItsIdentifier)
{
    QTemporaryDir dir;
    TNexusDbHandler db(dir.path());
    TTodoHandler handler(db);
    handler.LoadAll();
    TTodo* task = handler.NewTodo();
    // The insert gives the task its table ID, and FindByID must find it under that ID with no
    // Reindex call, while 0 no longer answers.
    handler.DbInsert(*task, QLatin1String(TodoTable::Live), true);
    ASSERT_NE(task->ID, 0);
    EXPECT_EQ(handler.List().FindByID(task->ID), task);
    EXPECT_EQ(handler.List().FindByID(0), nullptr);

    // A deleted task brought back with its old ID, copied in by Assign.
    TTodo copy;
    copy.Assign(*task);
    handler.DbDelete(*task, QLatin1String(TodoTable::Live));
    handler.List().Remove(task);
    TTodo* restored = handler.NewTodo();
    restored->Assign(copy);
    // DbInsertWithID writes the task under the ID it already has, which Assign copied from copy,
    // so the index must answer under that old ID.
    handler.DbInsertWithID(*restored, QLatin1String(TodoTable::Live));
    EXPECT_EQ(handler.List().FindByID(copy.ID), restored);
}

class TodoListView : public testing::Test {
protected:
    void SetUp() override
    {
        // Adds every task of the shared grouping sample to the list before each test.
        GroupingSample::AddTo([this](std::unique_ptr<TTodo> task) { list.Add(std::move(task)); });
    }

    // Declared before list, so the clock is pinned before any sample task exists and is released
    // only after the list is gone.
    Clock::Pinned clock{GroupingSample::Now()};
    TTodoList list;
};

TEST_F(TodoListView, BuildsTheRowsOfEveryGroupingMode)
{
    struct Case {
        TGroupMode mode;
        std::int32_t group;
        bool extraAllTab;
        bool viewTemplates;
        QStringList rows;
    };
    // Each case gives the BuildView arguments and the titles expected, in order. The last two pass
    // raw mode numbers and expect no rows.
    const Case cases[] = {
        {GroupMode::None, 0, false, false, {"A", "B", "C"}},
        {GroupMode::None, 5, false, true, {"A", "B", "T", "C"}},
        {GroupMode::Status, AllGroupID, true, false, {"A", "B", "C"}},
        {GroupMode::Status, AllGroupID, false, true, {}},
        // A1 shows under A; A2 is in another status than A and is a row of its own.
        {GroupMode::Status, 3, false, false, {"A"}},
        {GroupMode::Status, 3, false, true, {"A", "T"}},
        {GroupMode::Status, 2, false, false, {"A2", "B"}},
        {GroupMode::Status, 7, false, false, {"C"}},
        {GroupMode::Status, 4, false, false, {}},
        {GroupMode::Priority, 2, false, false, {"A", "C"}},
        {GroupMode::Priority, 3, false, false, {"A1"}},
        {GroupMode::Category, 1, false, false, {"A", "B", "C"}},
        {GroupMode::DueDay, 0, false, false, {"A"}},
        {GroupMode::DueDay, 3, false, false, {"A2"}},
        {GroupMode::DueDay, 31, false, false, {"C"}},
        {GroupMode::DueDay, 32, false, false, {"B"}},
        {GroupMode::DueWeekday, 3, false, false, {"A2"}},
        {GroupMode::DueWeek, 0, false, true, {"A", "T"}},
        {GroupMode::DueWeek, 5, false, false, {"C"}},
        {GroupMode::DueMonth, 0, false, false, {"A"}},
        {GroupMode::DueMonth, 1, false, false, {"C"}},
        {GroupMode::DueMonth, 13, false, false, {"B"}},
        {GroupMode::DueYear, 0, false, false, {"A", "C"}},
        {GroupMode::DueYear, AllGroupID, true, false, {"A", "B", "C"}},
        {11, 0, false, false, {}},
        {-1, 0, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", group " << c.group << ", all tab "
                                        << c.extraAllTab << ", templates " << c.viewTemplates);
        // The return value must equal the row count as well as the titles matching.
        EXPECT_EQ(list.BuildView(c.mode, c.group, c.extraAllTab, c.viewTemplates), c.rows.size());
        EXPECT_EQ(ViewTitles(list), c.rows);
    }
}
