/*
 * Builds, once per task count, a database of generated tasks in a temporary folder, and hands out
 * its folder, its database handler or a handler with every task loaded. Folder, Database and
 * LoadedHandler all go through generate, so the first call for a count pays for the generation and
 * later calls return the same cached objects. The cache is a function-static map that lives for
 * the whole process, so a change one benchmark makes to a table or a loaded handler is seen by
 * every later benchmark of that count.
 */
#include "bench/support/TaskDatabaseGenerator.h"

#include "data/DbTransaction.h"
#include "data/NexusDbHandler.h"
#include "data/TodoHandler.h"
#include "library/core/Clock.h"

#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace TaskDatabaseGenerator {
namespace {

// Every run generates the same tasks.
constexpr std::uint32_t Seed = 20240514;

// Titles and notes are built from these words, joined by single spaces.
const QStringList Words = {
    "call",    "review",  "budget",  "report", "meeting", "invoice", "garden", "update", "draft",  "plan",
    "order",   "repair",  "email",   "client", "backup",  "prepare", "check",  "submit", "tax",    "travel",
    "renew",   "insurance", "dentist", "quarterly", "slides", "print", "notes", "team",  "school", "paint",
};

class TGenerator {
public:
    // Dates are offsets from today, so the seed fixes the offsets while the calendar dates move
    // with the day of the run.
    explicit TGenerator(std::uint32_t seed) : m_random(seed), m_today(Clock::Today()) {}

    void Fill(TTodoHandler& handler, int taskCount)
    {
        std::vector<std::int32_t> roots;
        std::vector<std::int32_t> children;
        for (int i = 0; i < taskCount; ++i) {
            TTodo task;
            task.SortIndex = i;
            // About 40% of tasks are roots, 35% children and 25% grandchildren once both lists
            // have entries; the first task is always a root. The order of the random draws here
            // and in FillValues fixes every later task, so adding or moving a draw changes the
            // whole table.
            const int level = Pick(100) < 40 || roots.empty() ? 0 : (Pick(100) < 58 || children.empty() ? 1 : 2);
            if (level == 1)
                task.ParentID = Recent(roots);
            else if (level == 2)
                task.ParentID = Recent(children);
            FillValues(task, i);
            handler.DbInsert(task, QLatin1String(TodoTable::Live), true);
            (level == 0 ? roots : level == 1 ? children : m_grandchildren).push_back(task.ID);
        }
    }

private:
    // Pick returns 0 to below-1, so below must be at least 1; Between includes both ends.
    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_random); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int percent) { return Pick(100) < percent; }

    // A parent among the last few of its level, so trees grow as a user would add them.
    std::int32_t Recent(const std::vector<std::int32_t>& ids)
    {
        // Fill only calls this on a non-empty list. With 120 ids and Pick(50) returning 3, the
        // parent is ids[116].
        const int window = std::min<int>(static_cast<int>(ids.size()), 50);
        return ids[ids.size() - 1 - static_cast<std::size_t>(Pick(window))];
    }

    QString Text(int minLength, int maxLength)
    {
        const int length = Between(minLength, maxLength);
        QString text;
        text.reserve(length + 12);
        // Whole words are added until the length is reached, then the text is cut to exactly that
        // length. For length 10: "call", then "call review" (11), cut to "call revie". The longest
        // word plus its space is 10 characters, which the reserve covers.
        while (text.size() < length) {
            if (!text.isEmpty())
                text += QLatin1Char(' ');
            text += Words[Pick(static_cast<int>(Words.size()))];
        }
        text.truncate(length);
        return text;
    }

    // Whole days plus a fraction for the hour: Between returning 5 and hour 14 give today + 5 +
    // 0.583.
    TDateTime DayFromToday(int low, int high, int hour) { return m_today + Between(low, high) + hour / 24.0; }

    void FillValues(TTodo& task, int index)
    {
        task.Title = Text(10, 80);
        // One task in 2000 (indexes 7, 2007, ...) gets the placeholder in its title.
        if (index % 2000 == 7)
            task.Title += QStringLiteral(" due %DUEDATE%");
        task.Notes = Chance(40) ? Text(50, 800) : QString();
        task.CatID = Between(1, 8);
        task.ResID = Between(1, 5);
        task.PriorityID = Between(1, 5);
        task.TypID = Between(1, 4);
        task.Created = DayFromToday(-730, 0, Between(7, 20));
        task.Changed = task.Created + Between(0, 30);
        // One task in five has no due date; the others fall between 60 days ago and 400 days
        // ahead.
        task.Due = Chance(20) ? TDateTime() : DayFromToday(-60, 400, Between(8, 22));
        static const int statuses[] = {1, 2, 2, 3, 3, 3, 4, 5, 6, 7, 7, 7};
        task.StatusID = statuses[Pick(static_cast<int>(std::size(statuses)))];
        if (task.IsCompleted()) {
            task.Percent = 100;
            task.Completed = task.Changed;
        } else {
            // Open tasks get 0 to 90 percent in steps of 10.
            task.Percent = static_cast<std::uint8_t>(Pick(10) * 10);
        }
        task.RedFlag = Chance(10);
        task.GreenFlag = Chance(5);
        task.BlueFlag = Chance(5);
        task.Flags = TTodoFlag::SingleInstance;
        if (Chance(15)) {
            task.SetReminderActivated(true);
            task.ReminderType = Between(1, 7);
            // The reminder lies one day before the due date, or 1 to 60 days ahead at 9:00 when
            // there is none.
            task.Reminder = task.Due.isSet() ? task.Due - 1 : DayFromToday(1, 60, 9);
            task.ReminderSoundPath = QStringLiteral("/usr/share/sounds/alarm.oga");
        }
        if (Chance(3))
            task.Association = QStringLiteral("/home/user/Documents/") + Text(5, 30) + QStringLiteral(".odt");
        // One template per 500 tasks: indexes 250, 750, ...
        if (index % 500 == 250)
            MakeTemplate(task);
    }

    // A rule whose next instance lies weeks ahead, or whose last date has passed.
    void MakeTemplate(TTodo& task)
    {
        task.SetIsTemplate(true);
        task.StatusID = TodoStatus::Open;
        task.Percent = 0;
        task.Completed = TDateTime();
        task.TemplateDueMode = Pick(3);
        task.TemplateDueFactor = Between(1, 3);
        task.TemplateDueFlags = task.TemplateDueMode == 1 ? 0x15 : task.TemplateDueMode == 2 ? 0x4001 : 0;
        task.TemplateShowFactor = 3;
        task.TemplateFirstDate = DayFromToday(-300, -100, 9);
        task.TemplateLastDueDateCreated = DayFromToday(40, 60, 9);
        task.TemplateLastDate = Chance(20) ? DayFromToday(-30, -1, 0) : DayFromToday(365, 730, 0);
    }

    std::mt19937 m_random;
    TDateTime m_today;
    std::vector<std::int32_t> m_grandchildren;
};

// Members are destroyed in reverse order, so both handlers go before the temporary folder is
// removed.
struct TGenerated {
    QTemporaryDir Dir;
    std::unique_ptr<TNexusDbHandler> Db;
    std::unique_ptr<TTodoHandler> Loaded;
};

std::map<int, TGenerated>& generated()
{
    // References into a std::map stay valid as other counts are added, which the returned
    // references rely on.
    static std::map<int, TGenerated> databases;
    return databases;
}

TGenerated& generate(int taskCount)
{
    auto found = generated().find(taskCount);
    if (found != generated().end())
        return found->second;
    TGenerated& database = generated()[taskCount];
    database.Db = std::make_unique<TNexusDbHandler>(database.Dir.path());
    TTodoHandler writer(*database.Db);
    writer.LoadAll();
    // All inserts share one transaction, committed only after the last task.
    TDbTransaction transaction(*database.Db);
    TGenerator(Seed).Fill(writer, taskCount);
    transaction.Commit();
    return database;
}

} // namespace

QString Folder(int taskCount)
{
    return generate(taskCount).Dir.path();
}

TNexusDbHandler& Database(int taskCount)
{
    return *generate(taskCount).Db;
}

TTodoHandler& LoadedHandler(int taskCount)
{
    TGenerated& database = generate(taskCount);
    if (!database.Loaded) {
        // A second handler loaded once from the finished table; the writer used during generation
        // does not outlive generate.
        database.Loaded = std::make_unique<TTodoHandler>(*database.Db);
        database.Loaded->LoadAll();
    }
    return *database.Loaded;
}

} // namespace TaskDatabaseGenerator
