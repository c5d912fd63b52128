// A program killed at any moment loses nothing it reported as written: real
// child processes write to a real database and are killed without warning.

#include "data/DatabaseFiles.h"
#include "data/DbTransaction.h"
#include "data/NexusDbHandler.h"
#include "data/TodoHandler.h"
#include "tests/data/AppHandlerTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/KillAfterFileChange.h"
#include "tests/support/QStringPrinter.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>

namespace {

const QString Live = QLatin1String(TodoTable::Live);

// What the writing child does to each task, in this order; every third task
// is deleted at the end. A step is acknowledged ("ack <step> <id>") once the
// handler returned from writing it.
enum class TStep { Inserted, Edited, Deleted };
const QString StepNames[] = {QStringLiteral("inserted"), QStringLiteral("edited"), QStringLiteral("deleted")};
constexpr int BatchSize = 3;

const QString WriterChildTest = QStringLiteral("CrashChild.MakesTaskWrites");
const QString WriterRole = QStringLiteral("task-writer");
const QString MoverChildTest = QStringLiteral("CrashChild.MovesTheDatabase");
const QString MoverRole = QStringLiteral("database-mover");

QString MovedFolder(const QString& root)
{
    return root + QStringLiteral("moved/");
}

// The acknowledged state the parent collects from the reports of its children.
struct TAcknowledged {
    std::map<int, TStep> Tasks;
    std::set<int> Batches;

    void Add(const QStringList& reports)
    {
        for (const QString& report : reports) {
            const QStringList parts = report.split(QLatin1Char(' '));
            if (parts.size() != 3)
                continue;
            if (parts[1] == QLatin1String("batch"))
                Batches.insert(parts[2].toInt());
            for (int step = 0; step < 3; ++step)
                if (parts[1] == StepNames[step])
                    Tasks[parts[2].toInt()] = static_cast<TStep>(step);
        }
    }
};

QString IntegrityCheck(TNexusDbHandler& db)
{
    TDbQuery query = db.Query(QStringLiteral("PRAGMA integrity_check"));
    QStringList lines;
    while (query.Next())
        lines << query.ColumnString(0);
    return lines.join(QLatin1Char('\n'));
}

// The database as the next start finds it.
class TStoredTasks {
public:
    explicit TStoredTasks(const QString& folder) : m_db(folder) {}

    QString IntegrityCheck() { return ::IntegrityCheck(m_db); }

    // Title by identifier, batches apart.
    std::map<int, QString> Titles()
    {
        std::map<int, QString> titles;
        TDbQuery query = m_db.Query(QStringLiteral("SELECT nTdoID, sTdoTitle FROM Todos"));
        while (query.Next())
            titles[query.ColumnInt(0)] = query.ColumnString(1);
        return titles;
    }

private:
    TNexusDbHandler m_db;
};

// Every acknowledged step is in the database; a step begun but not yet
// acknowledged may be there too. A batch is there whole or not at all.
void ExpectAcknowledgedWritesHeld(const TAcknowledged& acknowledged, std::map<int, QString> titles)
{
    std::map<int, int> batchRows;
    for (auto it = titles.begin(); it != titles.end();) {
        if (it->second.startsWith(QLatin1String("batch "))) {
            ++batchRows[it->second.mid(6).toInt()];
            it = titles.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [batch, rows] : batchRows)
        EXPECT_EQ(rows, BatchSize) << "batch " << batch << " is there in part";
    for (const int batch : acknowledged.Batches)
        EXPECT_EQ(batchRows[batch], BatchSize) << "acknowledged batch " << batch << " is missing";

    for (const auto& [id, step] : acknowledged.Tasks) {
        const auto row = titles.find(id);
        const bool deletedLater = id % 3 == 0;
        switch (step) {
        case TStep::Inserted:
            ASSERT_NE(row, titles.end()) << "acknowledged insert of task " << id << " is missing";
            EXPECT_TRUE(row->second == QLatin1String("new") || row->second == QLatin1String("edited")) << id;
            break;
        case TStep::Edited:
            if (row == titles.end())
                EXPECT_TRUE(deletedLater) << "acknowledged edit of task " << id << " is missing";
            else
                EXPECT_EQ(row->second, QStringLiteral("edited")) << "acknowledged edit of task " << id << " is lost";
            break;
        case TStep::Deleted:
            EXPECT_EQ(row, titles.end()) << "acknowledged delete of task " << id << " is undone";
            break;
        }
    }
}

} // namespace

// Killed at random moments while it writes tasks, one by one and in
// transactions: after every kill the database is whole and holds every
// write that was acknowledged.
TEST(CrashSafety, KilledWhileWritingTasksLosesNoAcknowledgedWrite)
{
    QTemporaryDir folder;
    TAcknowledged acknowledged;
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE(QStringLiteral("seed %1").arg(seed).toStdString());

    constexpr int Kills = 5;
    for (int kill = 1; kill <= Kills; ++kill) {
        SCOPED_TRACE(QStringLiteral("kill %1").arg(kill).toStdString());
        const int writes = random.bounded(1, 60);
        {
            ChildProcess::TChild writer(WriterChildTest, WriterRole, folder.path());
            ASSERT_TRUE(writer.WaitForReports(QStringLiteral("ack"), writes)) << writer.Output().toStdString();
            writer.Crash();
            acknowledged.Add(writer.Reports(QStringLiteral("ack")));
        }

        TStoredTasks stored(folder.path());
        ASSERT_EQ(stored.IntegrityCheck(), QStringLiteral("ok"));
        ExpectAcknowledgedWritesHeld(acknowledged, stored.Titles());
    }
    EXPECT_GE(acknowledged.Tasks.size(), static_cast<std::size_t>(Kills));
}

// Killed right after it moved the database, before any normal exit could
// write the settings: the next start opens the moved database.
TEST(CrashSafety, KilledAfterAMoveTheNextStartFindsTheTasks)
{
    AppFolders folders;
    FakeAppHost host;
    host.Program = folders.Program();
    FakeAppServices services;
    {
        auto app = TTodoAppHandler::Create(host, services.Services());
        for (const char* title : {"Pay rent", "Call Anna"}) {
            TTodo task;
            task.Title = QLatin1String(title);
            app->FTodos->DbInsert(task, Live, true);
        }
    }

    {
        ChildProcess::TChild mover(MoverChildTest, MoverRole, folders.Root());
        ASSERT_EQ(mover.WaitForReport(QStringLiteral("moved")), QStringLiteral("moved"))
            << mover.Output().toStdString();
        mover.Crash();
    }

    auto app = TTodoAppHandler::Create(host, services.Services());
    EXPECT_TRUE(SameFolder(app->FNexusDb->Folder(), MovedFolder(folders.Root())));
    QStringList titles;
    for (const auto& task : app->FTodos->List().Tasks())
        titles << task->Title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Pay rent"), QStringLiteral("Call Anna")}));
}

namespace {

// A start of the program in the folders, as the main window makes it.
class TProgramStart {
public:
    explicit TProgramStart(const AppFolders& folders) { m_host.Program = folders.Program(); }
    std::unique_ptr<TTodoAppHandler> Start() { return TTodoAppHandler::Create(m_host, m_services.Services()); }

private:
    FakeAppHost m_host;
    FakeAppServices m_services;
};

// The titles a session reports as stored, one a line, in a file outside the
// folders it writes to; the report of a title is written only once the task
// is stored.
class TAcknowledgedTitles {
public:
    QString File() const { return m_folder.filePath(QStringLiteral("acknowledged")); }

    void Add(const QString& title) const
    {
        const int fd = ::open(QFile::encodeName(File()).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        const QByteArray line = title.toUtf8() + '\n';
        if (fd < 0 || ::write(fd, line.constData(), size_t(line.size())) != ssize_t(line.size()))
            std::abort();
        ::close(fd);
    }

    QStringList Read() const
    {
        QFile file(File());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_folder;
};

} // namespace

// A start killed right after any one of its disk writes or syncs - on an
// empty home, as the very first start makes the database, or in a session
// that changes tasks - never keeps the next start out: the next start opens
// a whole database that holds every task reported as stored.
TEST(CrashSafety, AStartKilledAfterAnyDiskWriteNeverKeepsTheNextStartOut)
{
    struct Case {
        const char* Name;
        bool FirstStartBefore; // else the home is empty
        int Tasks;             // stored, each reported, before the session ends
    };
    const Case cases[] = {
        {"the first start on an empty home", false, 0},
        {"a session that stores tasks", true, 3},
    };
    for (const Case& c : cases) {
        for (int write = 1;; ++write) {
            SCOPED_TRACE(
                QStringLiteral("%1, killed after disk write %2").arg(QLatin1String(c.Name)).arg(write).toStdString());
            AppFolders folders;
            TProgramStart program(folders);
            if (c.FirstStartBefore) {
                ASSERT_TRUE(program.Start()->Started());
            }
            const TAcknowledgedTitles acknowledged;
            const auto session = [&] {
                auto app = program.Start();
                for (int i = 1; i <= c.Tasks; ++i) {
                    TTodo task;
                    task.Title = QStringLiteral("Task %1").arg(i);
                    app->FTodos->DbInsert(task, Live, true);
                    acknowledged.Add(task.Title);
                }
                return app->Started();
            };
            const KillAfterFileChange::TEnd end = KillAfterFileChange::Run(
                session, folders.Root(), write, KillAfterFileChange::TCalls::NamesAndWrites);
            ASSERT_NE(end, KillAfterFileChange::TEnd::Failed);

            std::unique_ptr<TTodoAppHandler> next;
            try {
                next = program.Start();
            } catch (const std::exception& error) {
                FAIL() << "the next start is refused: " << error.what();
            }
            ASSERT_TRUE(next->Started());
            EXPECT_EQ(IntegrityCheck(*next->FNexusDb), QStringLiteral("ok"));
            QStringList stored;
            for (const auto& task : next->FTodos->List().Tasks())
                stored << task->Title;
            for (const QString& title : acknowledged.Read())
                EXPECT_TRUE(stored.contains(title)) << "the stored task " << title.toStdString() << " is lost";
            if (end == KillAfterFileChange::TEnd::Finished)
                break;
        }
    }
}

// --- the children ---------------------------------------------------------------

TEST(CrashChild, MakesTaskWrites)
{
    if (ChildProcess::Role() != WriterRole)
        GTEST_SKIP() << "runs only as the child of another test";
    ChildProcess::ReportHome();
    TNexusDbHandler db(ChildProcess::Folder());
    TTodoHandler todos(db);
    todos.LoadAll();
    const auto acknowledge = [](const QString& step, int id) {
        ChildProcess::Report(QStringLiteral("ack %1 %2").arg(step).arg(id));
    };
    for (;;) {
        TTodo task;
        task.Title = QStringLiteral("new");
        todos.DbInsert(task, Live, true);
        acknowledge(StepNames[0], task.ID);
        task.Title = QStringLiteral("edited");
        todos.DbUpdate(task);
        acknowledge(StepNames[1], task.ID);
        if (task.ID % 3 == 0) {
            todos.DbDelete(task, Live);
            acknowledge(StepNames[2], task.ID);
        }
        // Named after the task just written, whose identifier is never reused.
        const int batch = task.ID;
        TDbTransaction transaction(db);
        for (int i = 0; i < BatchSize; ++i) {
            TTodo member;
            member.Title = QStringLiteral("batch %1").arg(batch);
            todos.DbInsert(member, Live, true);
        }
        transaction.Commit();
        acknowledge(QStringLiteral("batch"), batch);
    }
}

TEST(CrashChild, MovesTheDatabase)
{
    if (ChildProcess::Role() != MoverRole)
        GTEST_SKIP() << "runs only as the child of another test";
    ChildProcess::ReportHome();
    const QString root = ChildProcess::Folder();
    AppFolders folders(root);
    FakeAppHost host;
    host.Program = folders.Program();
    FakeAppServices services;
    auto app = TTodoAppHandler::Create(host, services.Services());
    const TDatabasePlace old = app->FOptions->Options.DatabasePlace();
    app->FOptions->Options.SetDatabasePlace({true, MovedFolder(root)});
    app->MoveDatabase(old);
    ChildProcess::Report(QStringLiteral("moved"));
    // Waits for the kill; a normal exit would write the settings.
    for (;;)
        QThread::sleep(1);
}
