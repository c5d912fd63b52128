/*
 * Tests the export of tasks to a CSV file: semicolon-separated quoted fields ending in a CRLF
 * line, a set of columns chosen by option switches, category, resource, priority, status and type
 * identifiers written as the names held by five lookup handlers, UTF-8 text, and error messages
 * for targets that cannot be written. The fixture builds a database in a temporary folder, adds
 * the lookup items the samples point to, and inserts tasks through one handler. Export then
 * reloads them through a fresh handler before writing, so each check sees what the database
 * stored.
 */
#include "data/TodoExport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestDates.h"

#include "data/AppOptions.h"
#include "data/AuxHandler.h"
#include "data/NexusDbHandler.h"
#include "data/TodoHandler.h"
#include "library/core/Clock.h"
#include "library/core/FileHelpers.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <memory>

namespace {

// Every field switch of the options set to one value.
TTdAppOptions AllSwitches(bool on)
{
    // Fields other than the thirteen switches below keep their defaults, so every test starts from
    // the same base and changes only what it names.
    TTdAppOptions options;
    for (bool TTdAppOptions::*field :
         {&TTdAppOptions::UseNotes, &TTdAppOptions::UsePriority, &TTdAppOptions::UseType, &TTdAppOptions::UseCategory,
          &TTdAppOptions::UseResource, &TTdAppOptions::UsePercent, &TTdAppOptions::UseDTDue,
          &TTdAppOptions::UseDTDueTime, &TTdAppOptions::UseDTReminder, &TTdAppOptions::UseAssociation,
          &TTdAppOptions::UseFlagged, &TTdAppOptions::UseGreenFlag, &TTdAppOptions::UseBlueFlag})
        options.*field = on;
    return options;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields a marker text, so a comparison against expected bytes
    // fails instead of matching an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteBytes(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // ASSERT in a helper ends only this helper; the failure is still recorded and the calling test
    // runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class TodoExportTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each lookup is loaded before items are added to it.
        for (std::unique_ptr<TAuxHandler>* handler : {&categories, &resources, &priorities, &status, &types})
            (*handler)->Load();
        // The tasks below use category and resource 2, so these checks stop the test if the new
        // items get any other identifier.
        ASSERT_EQ(categories->Add(QStringLiteral("Work"), 0).ID, 2);
        ASSERT_EQ(resources->Add(QStringLiteral("Anna"), 0).ID, 2);
        writer.LoadAll();
    }

    // Writes a task to the live table; the rest of its fields keep the
    // defaults of a new task made at the pinned time.
    void Insert(const std::function<void(TTodo&)>& fill)
    {
        TTodo task;
        fill(task);
        // Tasks get identifiers 1, 2, 3 in insertion order, as the expected outputs show; the
        // child's ParentID 1 relies on this.
        writer.DbInsert(task, QLatin1String(TodoTable::Live), true);
    }

    // A completed task with every field set, a cancelled child of it without
    // due date or reminder, and an open template whose completion time is set.
    void InsertSample()
    {
        Insert([](TTodo& t) {
            t.Title = QStringLiteral("Write report");
            t.Notes = QStringLiteral("Outline\nDraft");
            t.CatID = 2;
            t.ResID = 2;
            // Priority 4 exports as "High", type 12 as "Write" and reminder type 6 as "Beep &
            // Sound" in the all-columns test.
            t.PriorityID = 4;
            t.StatusID = TodoStatus::OK;
            t.TypID = 12;
            t.Percent = 100;
            t.Created = At(2024, 5, 1, 9, 0);
            t.Due = At(2024, 5, 10, 17, 0);
            t.Completed = At(2024, 5, 9, 16, 45);
            t.RedFlag = true;
            t.GreenFlag = true;
            t.ReminderSoundPath = QStringLiteral("/home/me/bell.wav");
            t.ReminderType = 6;
            t.Reminder = At(2024, 5, 10, 8, 0);
            t.Flags = TTodoFlag::ReminderActivated;
            t.Association = QStringLiteral("https://example.org/report");
        });
        Insert([](TTodo& t) {
            t.Title = QStringLiteral("Proofread");
            t.ParentID = 1;
            t.StatusID = TodoStatus::Cancelled;
            t.Completed = At(2024, 5, 9, 18, 0);
            t.BlueFlag = true;
        });
        Insert([](TTodo& t) {
            // The placeholder is exported as written, not filled in.
            t.Title = QStringLiteral("Pay rent by %DUEDATE%");
            t.SetIsTemplate(true);
            t.PriorityID = 2;
            t.StatusID = TodoStatus::Open;
            t.Due = At(2024, 6, 1);
            // The expected outputs write this open task's completion as empty, while the
            // completion times of the OK and cancelled tasks are written.
            t.Completed = At(2024, 5, 2, 7, 0);
        });
    }

    // Exports the live table as a fresh start loads it; gives the file's bytes.
    QByteArray Export(const TTdAppOptions& options)
    {
        // A new handler reads from the database, so the export cannot use values that only the
        // writer's memory holds.
        TTodoHandler loaded(db);
        loaded.LoadAll();
        ExportToCsv(target, loaded.List(), lookups, options);
        return ReadBytes(target);
    }

    // Pinned to 10:30:45; exported times show minutes only, so unset creation times appear as
    // "5/14/24 10:30 AM". The clock is declared first because members are built in declaration
    // order, so it is pinned before any task is made.
    Clock::Pinned clock{At(2024, 5, 14, 10, 30) + 45.0 / TDateTime::SecondsPerDay};
    // The folder must come before target and db, which both take paths from it.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("tasks.csv"));
    TNexusDbHandler db{dir.path()};
    std::unique_ptr<TAuxHandler> categories = CreateLookupHandler(db, TLookupKind::Category);
    std::unique_ptr<TAuxHandler> resources = CreateLookupHandler(db, TLookupKind::Resource);
    std::unique_ptr<TAuxHandler> priorities = CreateLookupHandler(db, TLookupKind::Priority);
    std::unique_ptr<TAuxHandler> status = CreateLookupHandler(db, TLookupKind::Status);
    std::unique_ptr<TAuxHandler> types = CreateLookupHandler(db, TLookupKind::Type);
    // Declared after the five handlers it refers to, so they exist when it is built.
    const TTodoExportLookups lookups{*categories, *resources, *priorities, *status, *types};
    TTodoHandler writer{db};
};

} // namespace

TEST_F(TodoExportTest, EverySwitchOffWritesTheFiveFixedColumns)
{
    InsertSample();
    // The second and third tasks were never given a creation time, so they show the pinned clock
    // time.
    EXPECT_EQ(Export(AllSwitches(false)),
              QByteArray("\"ID\";\"Title\";\"Status\";\"Created\";\"Completed\";\r\n"
                         "\"1\";\"Write report\";\"OK\";\"5/1/24 9:00 AM\";\"5/9/24 4:45 PM\";\r\n"
                         "\"2\";\"Proofread\";\"Cancelled\";\"5/14/24 10:30 AM\";\"5/9/24 6:00 PM\";\r\n"
                         "\"3\";\"Pay rent by %DUEDATE%\";\"Open\";\"5/14/24 10:30 AM\";\"\";\r\n"));
}

TEST_F(TodoExportTest, EverySwitchOnWritesEveryColumnAndReplacesTheOldFile)
{
    // A longer file already at the target; the expected bytes contain none of its 4096 'x' bytes,
    // so the export replaces it rather than writing over its start.
    WriteBytes(target, QByteArray(4096, 'x'));
    InsertSample();
    // A task without due date or reminder writes the first day of the calendar.
    EXPECT_EQ(Export(AllSwitches(true)),
              QByteArray("\"ID\";\"Category\";\"Resource\";\"Title\";\"Notes\";\"Priority\";\"Status\";\"Type\";"
                         "\"Percent\";\"Created\";\"Due\";\"Completed\";\"ReminderActivated\";\"ReminderPath\";"
                         "\"ReminderType\";\"ReminderDateTime\";\"Red Flag\";\"Green Flag\";\"Blue Flag\";"
                         "\"Association\";\r\n"
                         "\"1\";\"Work\";\"Anna\";\"Write report\";\"Outline\nDraft\";\"High\";\"OK\";\"Write\";"
                         "\"100%\";\"5/1/24 9:00 AM\";\"5/10/24 5:00 PM\";\"5/9/24 4:45 PM\";\"1\";"
                         "\"/home/me/bell.wav\";\"Beep & Sound\";\"5/10/24 8:00 AM\";\"1\";\"1\";\"0\";"
                         "\"https://example.org/report\";\r\n"
                         "\"2\";\"-- unknown --\";\"-- unknown --\";\"Proofread\";\"\";\"-- unknown --\";"
                         "\"Cancelled\";\"-- unknown --\";\"0%\";\"5/14/24 10:30 AM\";\"12/30/99 12:00 AM\";"
                         "\"5/9/24 6:00 PM\";\"0\";\"\";\"\";\"12/30/99 12:00 AM\";\"0\";\"0\";\"1\";\"\";\r\n"
                         "\"3\";\"-- unknown --\";\"-- unknown --\";\"Pay rent by %DUEDATE%\";\"\";\"Low\";"
                         "\"Open\";\"-- unknown --\";\"0%\";\"5/14/24 10:30 AM\";\"6/1/24 12:00 AM\";\"\";\"0\";"
                         "\"\";\"\";\"12/30/99 12:00 AM\";\"0\";\"0\";\"0\";\"\";\r\n"));
}

TEST_F(TodoExportTest, EachSwitchBringsInItsOwnColumns)
{
    struct Case {
        bool TTdAppOptions::*Switch;
        QStringList Headers;
    };
    // Switched columns go to fixed places between these, not always at the end; the due-time
    // switch alone adds no column.
    const QStringList fixed = {"ID", "Title", "Status", "Created", "Completed"};
    const Case cases[] = {
        {&TTdAppOptions::UseCategory, {"ID", "Category", "Title", "Status", "Created", "Completed"}},
        {&TTdAppOptions::UseResource, {"ID", "Resource", "Title", "Status", "Created", "Completed"}},
        {&TTdAppOptions::UseNotes, {"ID", "Title", "Notes", "Status", "Created", "Completed"}},
        {&TTdAppOptions::UsePriority, {"ID", "Title", "Priority", "Status", "Created", "Completed"}},
        {&TTdAppOptions::UseType, {"ID", "Title", "Status", "Type", "Created", "Completed"}},
        {&TTdAppOptions::UsePercent, {"ID", "Title", "Status", "Percent", "Created", "Completed"}},
        {&TTdAppOptions::UseDTDue, {"ID", "Title", "Status", "Created", "Due", "Completed"}},
        {&TTdAppOptions::UseDTDueTime, fixed},
        {&TTdAppOptions::UseDTReminder,
         fixed + QStringList{"ReminderActivated", "ReminderPath", "ReminderType", "ReminderDateTime"}},
        {&TTdAppOptions::UseFlagged, fixed + QStringList{"Red Flag"}},
        {&TTdAppOptions::UseGreenFlag, fixed + QStringList{"Green Flag"}},
        {&TTdAppOptions::UseBlueFlag, fixed + QStringList{"Blue Flag"}},
        {&TTdAppOptions::UseAssociation, fixed + QStringList{"Association"}},
    };
    for (const Case& c : cases) {
        TTdAppOptions options = AllSwitches(false);
        // Exactly one switch is on for each case.
        options.*c.Switch = true;
        // For example, {"ID","Title"} becomes "ID";"Title"; followed by CRLF, with a separator
        // after the last field too.
        const QString expected = '"' + c.Headers.join(QStringLiteral("\";\"")) + QStringLiteral("\";\r\n");
        // An empty list writes the header line alone.
        EXPECT_EQ(QString::fromUtf8(Export(options)), expected);
    }
}

TEST_F(TodoExportTest, QuotesInsideFieldsAreDoubled)
{
    Insert([](TTodo& t) {
        // The semicolon sits inside the quoted field, so doubling the quotes keeps it from
        // splitting the field.
        t.Title = QStringLiteral("a\";\"b");
        t.Notes = QStringLiteral("say \"hi\"");
        t.Association = QStringLiteral("\"");
    });
    TTdAppOptions options = AllSwitches(false);
    options.UseNotes = true;
    options.UseAssociation = true;
    EXPECT_EQ(Export(options),
              QByteArray("\"ID\";\"Title\";\"Notes\";\"Status\";\"Created\";\"Completed\";\"Association\";\r\n"
                         "\"1\";\"a\"\";\"\"b\";\"say \"\"hi\"\"\";\"-- unknown --\";\"5/14/24 10:30 AM\";\"\";"
                         "\"\"\"\";\r\n"));
}

TEST_F(TodoExportTest, AnIdentifierWithoutItemExportsAnEmptyName)
{
    Insert([](TTodo& t) {
        t.Title = QStringLiteral("Orphan");
        t.CatID = 99;
        t.ResID = 98;
        t.PriorityID = 97;
        t.StatusID = 96;
        t.TypID = 95;
    });
    TTdAppOptions options = AllSwitches(false);
    options.UseCategory = options.UseResource = options.UsePriority = options.UseType = true;
    EXPECT_EQ(Export(options),
              QByteArray("\"ID\";\"Category\";\"Resource\";\"Title\";\"Priority\";\"Status\";\"Type\";\"Created\";"
                         "\"Completed\";\r\n"
                         "\"1\";\"\";\"\";\"Orphan\";\"\";\"\";\"\";\"5/14/24 10:30 AM\";\"\";\r\n"));
}

TEST_F(TodoExportTest, TextIsWrittenAsUtf8WithoutByteOrderMark)
{
    // Index 1 is the "Work" item added in SetUp with identifier 2, which the task below points to.
    TAux& work = categories->Items(1);
    work.Name = QStringLiteral("Büro");
    categories->Update(work);
    Insert([](TTodo& t) {
        t.Title = QStringLiteral("Grüße — 日本 😀");
        t.CatID = 2;
    });
    TTdAppOptions options = AllSwitches(false);
    options.UseCategory = true;
    // The output starts with a quote byte, so no byte order mark comes before the header.
    EXPECT_EQ(Export(options),
              QByteArray("\"ID\";\"Category\";\"Title\";\"Status\";\"Created\";\"Completed\";\r\n"
                         "\"1\";\"B\xC3\xBCro\";\"Gr\xC3\xBC\xC3\x9F"
                         "e \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\";\"-- unknown --\";"
                         "\"5/14/24 10:30 AM\";\"\";\r\n"));
}

TEST_F(TodoExportTest, AnUnwritableTargetIsNamedAndTheOldFileStaysWhole)
{
    InsertSample();
    TTodoHandler loaded(db);
    loaded.LoadAll();
    const auto errorOf = [&](const QString& fileName) {
        try {
            ExportToCsv(fileName, loaded.List(), lookups, AllSwitches(true));
        } catch (const EOwnHandledError& error) {
            return error.message();
        }
        return QStringLiteral("<none>");
    };

    const QString noFolder = dir.filePath(QStringLiteral("gone/tasks.csv"));
    // A missing parent folder is reported with the target path and the system's reason.
    EXPECT_EQ(errorOf(noFolder),
              QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(noFolder));

    const QString folder = dir.filePath(QStringLiteral("folder.csv"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Only the prefix is checked for a folder in the target's place; the second call runs only to
    // print the message when the check fails.
    EXPECT_TRUE(errorOf(folder).startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(folder)))
        << errorOf(folder);

    // The disk fills up while the new content is written.
    const QByteArray old = "old export";
    WriteBytes(target, old);
    // Taken after the old file is written, so the list must be unchanged after the failed export.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
    QString diskFull;
    {
        // The header line alone is well over 64 bytes, so writing fails before the export is done;
        // the block ends the limit before the files are read back.
        const TFileSizeLimit limit(64);
        diskFull = errorOf(target);
    }
    EXPECT_TRUE(diskFull.startsWith(QStringLiteral("Cannot write file \"%1\". ").arg(target))) << diskFull;
    // The old content must survive whole, so a failed write may not cut the target short.
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore) << "a temporary file was left behind";
}
