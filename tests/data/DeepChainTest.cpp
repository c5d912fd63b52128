// Every walk of the task tree at any depth: a chain of nested tasks, one
// under the other, is valid data however long it is. Each walk runs on a
// thread with a small stack, so a walk that calls itself once per level
// crashes at every depth above a few thousand.
#include "data/NexusDbHandler.h"
#include "data/TodoHandler.h"
#include "tests/support/SmallStack.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString Live = QLatin1String(TodoTable::Live);
const QString Archive = QLatin1String(TodoTable::Archive);

// The chain "Level 1" (identifier 1, top-level) over "Level 2" over ... over
// "Level N", all open, and the open top-level task "Other" (N + 1). Built
// once per depth in a run; every test works on a copy of it.
class TChainDatabase {
public:
    static QString FileFor(int depth)
    {
        static std::map<int, std::unique_ptr<QTemporaryDir>> built;
        auto& folder = built[depth];
        if (!folder) {
            folder = std::make_unique<QTemporaryDir>();
            build(folder->path(), depth);
        }
        return folder->filePath(QLatin1String(DbFile::Database));
    }

private:
    static void build(const QString& folder, int depth)
    {
        TNexusDbHandler db(folder);
        TTodoHandler(db).LoadAll();
        TArchiveHandler(db).LoadAll();
        db.Exec(QStringLiteral("PRAGMA user_version=1"));
        TTodoHandler writer(db);
        for (const auto& [id, title] : {std::pair{1, QStringLiteral("Level 1")}, {depth + 1, QStringLiteral("Other")}}) {
            TTodo task;
            task.ID = id;
            task.Title = title;
            task.StatusID = TodoStatus::Open;
            writer.DbInsertWithID(task, Live);
        }
        // Every further level a copy of the first, one below the one before.
        QStringList columns;
        QStringList values;
        TDbQuery info = db.Query(QStringLiteral("PRAGMA table_info(Todos)"));
        while (info.Next()) {
            const QString name = info.ColumnString(1);
            columns << name;
            if (name == QLatin1String("nTdoID") || name == QLatin1String("nTdoSortIndex"))
                values << QStringLiteral("n.i");
            else if (name == QLatin1String("nTdoParentID"))
                values << QStringLiteral("n.i-1");
            else if (name == QLatin1String("sTdoTitle"))
                values << QStringLiteral("'Level '||n.i");
            else
                values << QStringLiteral("t.") + name;
        }
        db.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i+1 FROM n WHERE i<?) "
                               "INSERT INTO Todos(%1) SELECT %2 FROM n, Todos t WHERE t.nTdoID=1 AND n.i<=?")
                    .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                depth, depth);
    }
};

// A copy of the chain database, with the task handler of each table.
struct TChainStore {
    explicit TChainStore(int depth) : Depth(depth)
    {
        QFile::copy(TChainDatabase::FileFor(depth), Dir.filePath(QLatin1String(DbFile::Database)));
        Db = std::make_unique<TNexusDbHandler>(Dir.path());
    }

    void Load()
    {
        Live = std::make_unique<TTodoHandler>(*Db);
        Live->LoadAll();
        Archived = std::make_unique<TArchiveHandler>(*Db);
        Archived->LoadAll();
    }

    int Count(const QString& sql)
    {
        TDbQuery query = Db->Query(sql);
        return query.Next() ? query.ColumnInt(0) : -1;
    }

    // The chain's rows in a table with a given status, linked one under the other.
    int ChainRows(const QString& table, std::int32_t status)
    {
        return Count(QStringLiteral("SELECT count(*) FROM %1 WHERE sTdoTitle LIKE 'Level %' AND nTdoStatusID=%2 "
                                    "AND nTdoParentID=nTdoID-1")
                         .arg(table)
                         .arg(status));
    }

    // The chain's tasks in memory with a given status.
    static int ChainTasks(const TTodoHandler& handler, std::int32_t status)
    {
        int count = 0;
        for (const auto& task : handler.List().Tasks())
            if (task->Title.startsWith(QLatin1String("Level ")) && task->StatusID == status)
                ++count;
        return count;
    }

    TTodo& Top() const { return *Live->List().FindByID(1); }
    TTodo& Bottom() const { return *Live->List().FindByID(Depth); }
    TTodo& Other() const { return *Live->List().FindByID(Depth + 1); }

    const int Depth;
    QTemporaryDir Dir;
    std::unique_ptr<TNexusDbHandler> Db;
    std::unique_ptr<TTodoHandler> Live;
    std::unique_ptr<TArchiveHandler> Archived;
};

struct TWalk {
    const char* Name;
    // SQL that puts the chain in the state the walk starts from.
    std::vector<const char*> Prepare;
    // Runs on the small stack.
    std::function<void(TChainStore&)> Walk;
    std::function<void(TChainStore&)> Check;
};

const std::vector<TWalk>& Walks()
{
    static const std::vector<TWalk> walks = {
        {"ArchiveTheFinishedChain", {"UPDATE Todos SET nTdoStatusID=7 WHERE sTdoTitle LIKE 'Level %'"},
         [](TChainStore& s) { EXPECT_EQ(s.Live->ArchiveTask(s.Top()), s.Depth); },
         [](TChainStore& s) {
             EXPECT_EQ(s.Live->List().Count(), 1);
             EXPECT_EQ(s.ChainRows(Archive, TodoStatus::OK), s.Depth);
             EXPECT_EQ(s.Count(QStringLiteral("SELECT count(*) FROM Todos")), 1);
         }},
        {"ArchiveEveryFinishedTree", {"UPDATE Todos SET nTdoStatusID=7"},
         [](TChainStore& s) { EXPECT_EQ(s.Live->ArchiveAllCompleted(), s.Depth + 1); },
         [](TChainStore& s) {
             EXPECT_EQ(s.Live->List().Count(), 0);
             EXPECT_EQ(s.ChainRows(Archive, TodoStatus::OK), s.Depth);
         }},
        {"RestoreTheChain",
         {"INSERT INTO ArchivedTodos SELECT * FROM Todos WHERE sTdoTitle LIKE 'Level %'",
          "DELETE FROM Todos WHERE sTdoTitle LIKE 'Level %'"},
         [](TChainStore& s) { s.Archived->RestoreTask(*s.Archived->List().FindByID(1)); },
         [](TChainStore& s) {
             EXPECT_EQ(s.Archived->List().Count(), 0);
             EXPECT_EQ(s.ChainRows(Live, TodoStatus::Open), s.Depth);
             EXPECT_EQ(s.Count(QStringLiteral("SELECT count(*) FROM ArchivedTodos")), 0);
         }},
        {"TickTheTop", {},
         [](TChainStore& s) { s.Live->ChangeStatus(s.Top(), TodoStatus::OK); },
         [](TChainStore& s) {
             EXPECT_EQ(s.ChainTasks(*s.Live, TodoStatus::OK), s.Depth);
             EXPECT_EQ(s.ChainRows(Live, TodoStatus::OK), s.Depth);
         }},
        {"TickTheBottom", {},
         [](TChainStore& s) { s.Live->ChangeStatus(s.Bottom(), TodoStatus::OK); },
         [](TChainStore& s) {
             EXPECT_EQ(s.ChainTasks(*s.Live, TodoStatus::OK), s.Depth);
             EXPECT_EQ(s.ChainRows(Live, TodoStatus::OK), s.Depth);
         }},
        {"ReopenTheBottom", {"UPDATE Todos SET nTdoStatusID=7"},
         [](TChainStore& s) { s.Live->ChangeStatus(s.Bottom(), TodoStatus::Open); },
         [](TChainStore& s) {
             EXPECT_EQ(s.ChainTasks(*s.Live, TodoStatus::Open), s.Depth);
             EXPECT_EQ(s.ChainRows(Live, TodoStatus::Open), s.Depth);
         }},
        {"CancelTheTop", {"UPDATE Todos SET nTdoStatusID=6 WHERE nTdoID=1"},
         [](TChainStore& s) { s.Live->PropagateStatus(s.Top(), PropagateDirection::Both); },
         [](TChainStore& s) {
             EXPECT_EQ(s.ChainTasks(*s.Live, TodoStatus::Cancelled), s.Depth);
             EXPECT_EQ(s.ChainRows(Live, TodoStatus::Cancelled), s.Depth);
         }},
        {"HangAnOpenTaskUnderTheFinishedBottom", {"UPDATE Todos SET nTdoStatusID=7 WHERE sTdoTitle LIKE 'Level %'"},
         [](TChainStore& s) { s.Live->SetParent(s.Other(), s.Bottom()); },
         [](TChainStore& s) {
             EXPECT_EQ(s.ChainTasks(*s.Live, TodoStatus::Open), s.Depth);
             EXPECT_EQ(s.ChainRows(Live, TodoStatus::Open), s.Depth);
             EXPECT_EQ(s.Live->NestingLevel(s.Other()), s.Depth);
         }},
        {"AskWhetherEveryDescendantIsFinished", {"UPDATE Todos SET nTdoStatusID=7"},
         [](TChainStore& s) {
             EXPECT_TRUE(s.Live->AllChildrenCompleted(s.Top()));
             s.Bottom().StatusID = TodoStatus::Open;
             EXPECT_EQ(s.Live->AllChildrenCompleted(s.Top()), s.Depth == 1);
             EXPECT_EQ(s.Live->NestingLevel(s.Bottom()), s.Depth - 1);
         },
         [](TChainStore&) {}},
        // The done box of the top with the bottom's write refused: nothing changes, in memory or in the table.
        {"TickTheTopWithTheBottomRefused",
         {"CREATE TRIGGER Refuse BEFORE UPDATE ON Todos WHEN NEW.nTdoID=(SELECT max(nTdoID)-1 FROM Todos) "
          "BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
         [](TChainStore& s) { EXPECT_THROW(s.Live->ChangeStatus(s.Top(), TodoStatus::OK), EDatabaseError); },
         [](TChainStore& s) {
             EXPECT_EQ(s.ChainTasks(*s.Live, TodoStatus::Open), s.Depth);
             EXPECT_EQ(s.ChainRows(Live, TodoStatus::Open), s.Depth);
         }},
    };
    return walks;
}

class DeepChain : public testing::TestWithParam<std::tuple<std::size_t, int>> {};

TEST_P(DeepChain, WalksTheWholeChainWithoutCallingItselfPerLevel)
{
    const TWalk& walk = Walks()[std::get<0>(GetParam())];
    TChainStore store(std::get<1>(GetParam()));
    for (const char* statement : walk.Prepare)
        store.Db->Exec(QLatin1String(statement));

    RunOnSmallStack([&] {
        store.Load();
        walk.Walk(store);
    });
    walk.Check(store);
    // What the walk wrote loads back as the same tree.
    RunOnSmallStack([&] { store.Load(); });
    walk.Check(store);
}

std::string WalkName(const testing::TestParamInfo<DeepChain::ParamType>& info)
{
    return std::string(Walks()[std::get<0>(info.param)].Name) + "_Depth" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Walks, DeepChain,
                         testing::Combine(testing::Range<std::size_t>(0, Walks().size()), testing::Values(1, 30000, 100000)),
                         WalkName);

} // namespace
