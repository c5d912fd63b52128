#include "data/AuxHandler.h"
#include "data/DbTransaction.h"
#include "data/NexusDbHandler.h"
#include "data/OldDataReader.h"
#include "data/TodoHandler.h"
#include "library/core/Clock.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// The older version wrote -1 for "no image"; its low 16 bits, 65535, become image 0.
std::uint16_t ConvertedImageIndex(std::int32_t value)
{
    const auto index = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
    return index == 0xFFFF ? 0 : index;
}

// A date-time the tables can hold: a finite value in the years 1 to 9999.
// The bounds on the value keep the calendar arithmetic in range.
bool IsValidDateTime(TDateTime value)
{
    const double days = value.value();
    if (!std::isfinite(days) || days < -700000.0 || days > 3000000.0)
        return false;
    const int year = value.date().year();
    return year >= 1 && year <= 9999;
}

// The tables keep date-times to the minute, so the seconds go on the write;
// what is checked here is that every date can be written at all. A reminder
// that cannot becomes "no reminder time"; any other date stops the conversion.
void CheckDates(TTodo& task, const QString& fileName)
{
    if (!IsValidDateTime(task.Reminder))
        task.Reminder = TDateTime();
    for (const TDateTime date : {task.Created, task.Changed, task.Due, task.Completed, task.TemplateFirstDate,
                                 task.TemplateLastDate, task.TemplateLastDueDateCreated})
        if (!IsValidDateTime(date))
            throw EOldDataError(QStringLiteral("Cannot convert %1, the task \"%2\" has an invalid date")
                                    .arg(fileName, task.Title));
}

// The older version stored texts of any length. The insert cuts titles and
// notes to their columns; the sound path and the link are cut here the same
// way, since the tables refuse longer ones. Windows-1252 text has no
// surrogate pairs to split.
void FitTexts(TTodo& task)
{
    task.ReminderSoundPath.truncate(TodoTextLength::ReminderSoundPath);
    task.Association.truncate(TodoTextLength::Association);
}

std::vector<std::unique_ptr<TTodo>> ReadOldTasks(const QString& fileName)
{
    // Every new task takes its template dates from the clock: one reading
    // gives all of them the same time of the conversion.
    const Clock::Pinned now(Clock::Now());
    TOldDataReader stream = TOldDataReader::FromFile(fileName);
    stream.Skip(OldDataSize::TaskFileHeader);
    const int count = stream.ReadCount(OldDataSize::TaskRecordMin);
    std::vector<std::unique_ptr<TTodo>> tasks;
    tasks.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto task = std::make_unique<TTodo>();
        task->ReadFromOldStream(stream);
        tasks.push_back(std::move(task));
    }
    return tasks;
}

// Gives the tasks, in list order, the identifiers ids (one each) and sort
// indexes 1, 2, 3 ..., and points parent and template links at the new
// identifiers. A link to an identifier that no task of the file had, or a
// task's link to itself, becomes 0. Of tasks sharing an old identifier the
// first one is linked to.
void Renumber(std::vector<std::unique_ptr<TTodo>>& tasks, const std::vector<std::int32_t>& ids)
{
    std::unordered_map<std::int32_t, std::int32_t> newIds;
    newIds.reserve(tasks.size());
    for (std::size_t p = 0; p < tasks.size(); ++p)
        newIds.emplace(tasks[p]->ID, ids[p]);
    const auto relink = [&](std::int32_t oldId, std::int32_t ownId) {
        if (oldId == 0)
            return 0;
        const auto found = newIds.find(oldId);
        return found == newIds.end() || found->second == ownId ? 0 : found->second;
    };
    for (std::size_t p = 0; p < tasks.size(); ++p) {
        TTodo& task = *tasks[p];
        task.ID = ids[p];
        task.SortIndex = static_cast<std::int32_t>(p + 1);
        task.ParentID = relink(task.ParentID, task.ID);
        task.ClonedFromTemplateID = relink(task.ClonedFromTemplateID, task.ID);
    }
}

} // namespace

void TAuxHandler::ConvertFromFile(const QString& fileName)
{
    if (m_db.TableExists(TableName))
        throw EOldDataError(
            QStringLiteral("Cannot convert %1, new table %2 already exists").arg(fileName, TableName));
    TOldDataReader stream = TOldDataReader::FromFile(fileName);
    stream.ReadInt32(); // not used
    const int count = stream.ReadCount(HasImages ? OldDataSize::LookupItemWithImage : OldDataSize::LookupItem);

    // The list takes the converted items only once they are all written.
    TAuxList previous;
    previous.swap(m_list);
    try {
        TDbTransaction transaction(m_db);
        // The plain table: old data never brings the built-in types,
        // priorities or statuses. A file without items still needs the
        // "-- unknown --" row 1 that every default and every reset points at.
        TAuxHandler::CreateTable(count == 0);
        // The items get identifiers 1, 2, 3 ... in file order, which is what
        // the shift of the old identifiers in the task records expects.
        for (int k = 1; k <= count; ++k) {
            TAux& item = NewItem();
            item.Name = stream.ReadString();
            item.ImageIndex = HasImages ? ConvertedImageIndex(stream.ReadInt32()) : 0;
            item.SortIndex = k;
            Insert(item);
        }
        transaction.Commit();
    } catch (...) {
        m_list.swap(previous);
        throw;
    }
}

void TTodoHandler::ImportOldFile(const QString& fileName)
{
    const QString table = GetTableName();
    if (FDb.TableExists(table))
        throw EOldDataError(QStringLiteral("Cannot convert %1, new table already exists").arg(fileName));

    std::vector<std::unique_ptr<TTodo>> tasks = ReadOldTasks(fileName);
    // Unsigned, as the older version compared them: -1 comes last.
    std::stable_sort(tasks.begin(), tasks.end(), [](const auto& a, const auto& b) {
        return static_cast<std::uint32_t>(a->ID) < static_cast<std::uint32_t>(b->ID);
    });
    for (const auto& task : tasks) {
        CheckDates(*task, fileName);
        FitTexts(*task);
    }

    TDbTransaction transaction(FDb);
    CreateTable();
    // The archive, converted after the live tasks, numbers its tasks on from theirs.
    Renumber(tasks, NewTaskIDs(tasks.size()));
    for (const auto& task : tasks)
        DbInsertWithID(*task, table);
    transaction.Commit();
}
